#pragma once
// Orders that keep entities which are near in space near in memory: nodes
// along a Morton (Z-order) curve over a grid or by the grid's cells in rows,
// springs by their end nodes.
//
// Both sorts are stable and run on the calling thread; a result depends on
// the input alone, never on the thread count or on memory addresses.

#include "gorsk/Vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvellattice {

class Global;
class NodeArray;
class NodeBucket;
class SpringList;

class SpaceFillingOrder {
public:
    static constexpr int bitsPerAxis = 21;
    static constexpr uint32_t maxCell = (uint32_t(1) << bitsPerAxis) - 1;

    // Morton key of grid cell (x, y, z), each below 2^21: bit b of x, y and
    // z becomes bit 3b, 3b + 1 and 3b + 2 of the key.
    static uint64_t mortonKey(uint32_t x, uint32_t y, uint32_t z);

    // Cell index floor((coordinate - origin) / spacing) along one axis,
    // clamped to [0, maxCell]; a coordinate that is not finite gives 0.
    // spacing (m) must be positive.
    static uint32_t cellOf(double coordinate, double origin, double spacing);

    // Permutation of the count positions (m) along the Morton curve of
    // their cells on the grid of spacing (m) anchored at origin: entry k is
    // the index of the position that comes k-th. Positions of one cell keep
    // their order. Exception for a spacing that is not finite and positive.
    static std::vector<int64_t> alongCurve(const DVect3* positions, size_t count, const DVect3& origin, double spacing);

    // Permutation of the count positions (m) by their cells on the grid of
    // spacing (m) anchored at origin, the cells in rows: x fastest, then y,
    // then z. Entry k is the index of the position that comes k-th;
    // positions of one cell keep their order. Exception for a spacing that
    // is not finite and positive.
    static std::vector<int64_t> inRows(const DVect3* positions, size_t count, const DVect3& origin, double spacing);

    // Permutation of count pairs sorted by (low, high), where low[i] <=
    // high[i] < nodeCount: entry k is the index of the pair that comes
    // k-th; equal pairs keep their order. Two counting passes, O(count +
    // nodeCount). Exception for an end outside [0, nodeCount) or a pair
    // whose low end is above its high end.
    static std::vector<int64_t> byEnds(const int64_t* low, const int64_t* high, size_t count, size_t nodeCount);

    // Puts a generated lattice's stores in curve order, for the model build once all
    // its nodes and springs exist: nodes along alongCurve() on the grid of
    // the lattice resolution anchored at the generation box's lower corner
    // (the exclusion box with "use voronoi", else the enlarged box); every
    // spring's ends renumbered, the lower index first; springs by their
    // ends (byEnds), keeping their set of ids, the k-th smallest id going to
    // the k-th spring. A node cell space with cells is refilled in the new
    // order. Spring cells hold springs, not indices, and stay as they are;
    // so do the next spring id and everything a spring or node carries besides.
    // Exception, before anything changes, for a spring end outside the node
    // array, more nodes than the node cell space indexes, or a resolution
    // that is not finite and positive.
    static void orderLattice(NodeArray& nodes, SpringList& springs, NodeBucket* nodeCells, const Global& global);

    // The renumbering of orderLattice for any node order: entry k of
    // nodeOrder is the index of the node that comes k-th. Exception, before
    // anything changes, for an order that is not a permutation of the nodes
    // and for the lattices orderLattice refuses.
    static void applyNodeOrder(NodeArray& nodes, SpringList& springs, NodeBucket* nodeCells,
                               const std::vector<int64_t>& nodeOrder);
};

} // namespace morvellattice
