#pragma once
// Read interface of one flow borehole: a chain of flow nodes from the
// wellhead along the well, joined by a parallel chain of segments. Readers
// call these operations by virtual slot; the order is fixed.

namespace morvellattice {

class IFluidBHNode;
class IFluidBHSegment;

class IFluidBorehole {
public:
    // The head (wellhead) node; null while the borehole has no node.
    virtual const IFluidBHNode* getFirstNode() const = 0;
    // The first segment; null while the borehole has fewer than two nodes.
    virtual const IFluidBHSegment* getFirstSegment() const = 0;

protected:
    ~IFluidBorehole() = default;
};

} // namespace morvellattice
