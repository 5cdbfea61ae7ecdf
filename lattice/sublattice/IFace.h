#pragma once
// Read interface of a face between two zones of the sub-lattice grid.
// Readers call these operations by virtual slot; the order is fixed. Owners
// delete a face through its concrete class.

#include <cstdint>
#include <vector>

namespace morvellattice {

class INode;
class IZoneSB;

class IFace {
public:
    // True when exactly one of the face's zones is active.
    virtual bool isBoundary() const = 0;
    // Grid node indices near the face on zone's side; null when zone is on
    // neither side.
    virtual const std::vector<int32_t>* getSide(const IZoneSB& zone) const = 0;
    // Grid node index; std::out_of_range beyond the grid's nodes.
    virtual const INode* getNode(uint32_t index) const = 0;

protected:
    ~IFace() = default;
};

} // namespace morvellattice
