#pragma once
// Read interface of a group of fluid joints that the flow pass merged.
// Read by virtual slot; the declaration order is a contract.

namespace morvellattice {

class IFJoint;

class IFJGroup {
public:
    // The next group of the network's list (older groups follow newer
    // ones); null at the end.
    virtual const IFJGroup* getNext() const = 0; // slot 0
    virtual int getNumberFJoints() const = 0;
    // Member at index, 0 <= index < getNumberFJoints(); not checked.
    virtual const IFJoint* getFJoint(int index) const = 0;

protected:
    ~IFJGroup() = default;
};

} // namespace morvellattice
