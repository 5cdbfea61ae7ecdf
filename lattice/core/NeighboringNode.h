#pragma once
// Closest-neighbour records that carry a model's deformation onto a newly
// generated lattice: for every node of the new lattice, the nearest node of
// the old lattice in each of the eight octants around it.
//
// An entry names an old-lattice node by its index (noNeighbor when the
// octant holds none) and its distance from the new node (m; the largest
// finite double while empty). A list holds exactly eight entries after the
// build, sorted by ascending distance, so the empty ones come last.

#include "gorsk/Vector.h"

#include <QVector>
#include <cstdint>
#include <limits>
#include <vector>

namespace morvellattice {

class INeighboringNode {
public:
    virtual ~INeighboringNode() = default;
};

class NeighboringNode : public INeighboringNode {
public:
    // The 32-bit all-ones value: no old node.
    static constexpr uint64_t noNeighbor = 4294967295u;

    NeighboringNode() = default;
    NeighboringNode(uint64_t neighbor, double distance) : neighbor_(neighbor), distance_(distance) {}

    virtual uint64_t& neighbour() { return neighbor_; }
    virtual double& distance() { return distance_; }
    uint64_t neighbour() const { return neighbor_; }
    double distance() const { return distance_; }
    bool isEmpty() const { return neighbor_ == noNeighbor; }

private:
    uint64_t neighbor_ = noNeighbor;
    double distance_ = std::numeric_limits<double>::max();
};

static_assert(sizeof(void*) != 8 || sizeof(NeighboringNode) == 24, "a neighbour entry is 24 bytes");

// One list per node of the new lattice, in node order.
using NeighborLists = std::vector<QVector<NeighboringNode>>;

// Octant 0..7 of old node o seen from new node n. Quadrant: 2 when
// n.x < o.x and o.y > n.y, 1 when n.x < o.x otherwise, 3 when n.x >= o.x
// and o.y > n.y, 0 otherwise; plus 4 when n.z < o.z. A node at n itself
// falls in octant 0.
inline int neighborOctant(const DVect3& n, const DVect3& o) {
    int q;
    if (n.x() < o.x())
        q = o.y() > n.y() ? 2 : 1;
    else
        q = o.y() > n.y() ? 3 : 0;
    return n.z() < o.z() ? q + 4 : q;
}

} // namespace morvellattice
