#pragma once
// Read interface of one borehole segment between two flow nodes. Readers
// call these operations by virtual slot; the order is fixed.

namespace morvellattice {

class IFluidBHNode;

class IFluidBHSegment {
public:
    // Upstream end.
    virtual const IFluidBHNode* getNode1() const = 0;
    // Downstream end.
    virtual const IFluidBHNode* getNode2() const = 0;
    // The next segment down the well; null for the last.
    virtual const IFluidBHSegment* getNext() const = 0;

protected:
    ~IFluidBHSegment() = default;
};

} // namespace morvellattice
