/*
 * Computes orders for nodes and springs and rewrites a lattice into them. An order is a list whose
 * entry k is the old index of the element that moves to place k. orderLattice sorts the nodes by
 * the grid cell they lie in, along a curve that interleaves the cell bits, and hands the list to
 * applyNodeOrder. That moves the nodes, renumbers the spring ends through the inverse list, sorts
 * the springs by their ends and refills the node cells. A bad lattice or order is refused before
 * anything is moved.
 */
#include "generation/SpaceFillingOrder.h"

#include "assembly/Global.h"
#include "assembly/LatticeStores.h"
#include "cells/NodeBucket.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace morvellattice {

namespace {

// The 21 low bits of v, spread to every third bit.
uint64_t spread(uint32_t v) {
    uint64_t x = v & SpaceFillingOrder::maxCell;
    // Each step copies the groups of bits upward and masks out the overlap, halving the group size
    // until two empty bits follow each bit. For v = 3 the early steps change nothing and the last
    // turns binary 11 into 1001, which is 9.
    x = (x | x << 32) & 0x001f00000000ffffull;
    x = (x | x << 16) & 0x001f0000ff0000ffull;
    x = (x | x << 8) & 0x100f00f00f00f00full;
    x = (x | x << 4) & 0x10c30c30c30c30c3ull;
    x = (x | x << 2) & 0x1249249249249249ull;
    return x;
}

// One stable counting pass over the entries in (all of 0 .. out.size() - 1
// in order when in is null): out gets them ordered by key, keys in
// [0, range).
void countingPass(const int64_t* key, size_t range, const std::vector<int64_t>* in, std::vector<int64_t>& out,
                  std::vector<int64_t>& start) {
    const size_t count = out.size();
    const auto entry = [in](size_t k) { return in ? (*in)[k] : int64_t(k); };
    // The caller reuses start for its second pass, and placing entries moves its values, so it has
    // to be cleared each time. It needs range + 1 slots.
    std::fill(start.begin(), start.end(), 0);
    for (size_t k = 0; k < count; ++k)
        ++start[size_t(key[entry(k)]) + 1];
    // Counts were stored one slot up, so the running sum makes start[k] the first place for key k.
    // Keys 1, 0, 1 give start 0, 1, 3 and then out 1, 0, 2.
    for (size_t k = 1; k <= range; ++k)
        start[k] += start[k - 1];
    for (size_t k = 0; k < count; ++k) {
        const int64_t i = entry(k);
        out[size_t(start[size_t(key[i])]++)] = i;
    }
}

// Exception for an empty entry, a spring end outside the node array, or
// more nodes than the node cell space indexes.
void checkLattice(const NodeArray& nodes, const SpringList& springs) {
    const size_t nodeCount = nodes.size();
    // The cell space takes node indices as int, which applyNodeOrder casts to without a further
    // test.
    if (nodeCount > size_t(INT32_MAX))
        throw Exception("Too many nodes (%1) for the node cell space", int64_t(nodeCount));
    for (const Node* n : nodes)
        if (!n) throw Exception("The node array of a lattice of %1 nodes holds an empty entry", int64_t(nodeCount));
    for (const SpringML* s : springs)
        if (!s) throw Exception("The spring list of a lattice of %1 nodes holds an empty entry", int64_t(nodeCount));
    for (const SpringML* s : springs)
        if (s->end1() < 0 || s->end1() >= int64_t(nodeCount) || s->end2() < 0 || s->end2() >= int64_t(nodeCount))
            throw Exception("Spring %1 joins nodes %2 and %3 of a lattice of %4 nodes", s->id_, s->end1(), s->end2(),
                            int64_t(nodeCount));
}

} // namespace

uint64_t SpaceFillingOrder::mortonKey(uint32_t x, uint32_t y, uint32_t z) {
    // x takes the lowest bit of each group of three: cell (3, 0, 1) gives 9 | 4 = 13.
    return spread(x) | spread(y) << 1 | spread(z) << 2;
}

uint32_t SpaceFillingOrder::cellOf(double coordinate, double origin, double spacing) {
    const double c = std::floor((coordinate - origin) / spacing);
    if (!(c > 0.0)) return 0; // below the origin, or not a number
    // Coordinates past the grid share its last cell. Comparing as double comes first because
    // converting too large a value to uint32_t would be undefined. Coordinate 2.5 with origin 1
    // and spacing 0.5 gives cell 3.
    return c < double(maxCell) ? uint32_t(c) : maxCell;
}

std::vector<int64_t> SpaceFillingOrder::alongCurve(const DVect3* positions, size_t count, const DVect3& origin,
                                                   double spacing) {
    if (!(std::isfinite(spacing) && spacing > 0.0))
        throw Exception("A space-filling order needs a positive grid spacing, not %1 m", spacing);
    // (key, index): unique, so a plain sort keeps the order within a cell.
    std::vector<std::pair<uint64_t, int64_t>> keyed(count);
    for (size_t i = 0; i < count; ++i) {
        const DVect3& p = positions[i];
        keyed[i] = {mortonKey(cellOf(p.x(), origin.x(), spacing), cellOf(p.y(), origin.y(), spacing),
                              cellOf(p.z(), origin.z(), spacing)),
                    int64_t(i)};
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<int64_t> order(count);
    for (size_t k = 0; k < count; ++k)
        order[k] = keyed[k].second;
    return order;
}

std::vector<int64_t> SpaceFillingOrder::inRows(const DVect3* positions, size_t count, const DVect3& origin,
                                               double spacing) {
    if (!(std::isfinite(spacing) && spacing > 0.0))
        throw Exception("A node order in rows needs a positive grid spacing, not %1 m", spacing);
    std::vector<uint32_t> cells(3 * count);
    // The extents must be known for all nodes before any key can be formed, hence the two loops
    // over the positions. Starting at 1 keeps the factors nonzero.
    uint64_t rows[3] = {1, 1, 1}; // cells along each axis
    for (size_t i = 0; i < count; ++i)
        for (int k = 0; k < 3; ++k) {
            const uint32_t c = cellOf(positions[i][k], origin[k], spacing);
            cells[3 * i + size_t(k)] = c;
            rows[k] = std::max(rows[k], uint64_t(c) + 1);
        }
    // (key, index), the key (z rows[1] + y) rows[0] + x below 2^63: unique,
    // so a plain sort keeps the order within a cell.
    std::vector<std::pair<uint64_t, int64_t>> keyed(count);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t* c = &cells[3 * i];
        // x runs fastest, then y, then z. With 4 cells along x and 3 along y, cell (2, 1, 1) gets
        // (1 * 3 + 1) * 4 + 2 = 18.
        keyed[i] = {(uint64_t(c[2]) * rows[1] + c[1]) * rows[0] + c[0], int64_t(i)};
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<int64_t> order(count);
    for (size_t k = 0; k < count; ++k)
        order[k] = keyed[k].second;
    return order;
}

std::vector<int64_t> SpaceFillingOrder::byEnds(const int64_t* low, const int64_t* high, size_t count,
                                               size_t nodeCount) {
    // These three tests together bound both ends, which countingPass uses as indices unchecked.
    // Equal ends are accepted.
    for (size_t i = 0; i < count; ++i)
        if (low[i] < 0 || high[i] >= int64_t(nodeCount) || low[i] > high[i])
            throw Exception("Pair %1 joins %2 and %3, not two ends in order among %4 nodes", int64_t(i), low[i],
                            high[i], int64_t(nodeCount));
    // Stable by the high end, then stable by the low end: (low, high) order.
    std::vector<int64_t> byHigh(count);
    std::vector<int64_t> order(count);
    std::vector<int64_t> start(nodeCount + 1);
    // The less significant key goes first. Pairs (1,2), (0,3), (0,1) come out as 2, 0, 1 by the
    // high end and then 2, 1, 0 by the low end.
    countingPass(high, nodeCount, nullptr, byHigh, start);
    countingPass(low, nodeCount, &byHigh, order, start);
    return order;
}

void SpaceFillingOrder::orderLattice(NodeArray& nodes, SpringList& springs, NodeBucket* nodeCells,
                                     const Global& global) {
    const double spacing = global.geometry().resolution;
    if (!(std::isfinite(spacing) && spacing > 0.0))
        throw Exception("The node order needs a positive lattice resolution, not %1 m", spacing);
    const Global::Range* g = global.geometry().exclusionBox;
    // The grid starts at the lower corner of the exclusion box or at outerMin; nodes below the
    // origin on an axis fall into cell 0 there.
    const DVect3 origin =
        global.geometry().useVoronoi ? DVect3(g[0].min, g[1].min, g[2].min) : global.geometry().outerMin;
    // Needed before the positions are read through the node pointers. applyNodeOrder checks again
    // because it also takes orders from elsewhere.
    checkLattice(nodes, springs);
    std::vector<DVect3> positions(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        positions[i] = nodes[i]->pos();
    applyNodeOrder(nodes, springs, nodeCells, alongCurve(positions.data(), positions.size(), origin, spacing));
}

void SpaceFillingOrder::applyNodeOrder(NodeArray& nodes, SpringList& springs, NodeBucket* nodeCells,
                                       const std::vector<int64_t>& nodeOrder) {
    checkLattice(nodes, springs);
    const size_t nodeCount = nodes.size();
    const size_t springCount = springs.size();
    if (nodeOrder.size() != nodeCount)
        throw Exception("A node order of %1 entries for a lattice of %2 nodes", int64_t(nodeOrder.size()),
                        int64_t(nodeCount));
    // The inverse of nodeOrder, from old index to new: 2, 0, 1 gives 1, 2, 0. The -1 marks nodes
    // not named yet, so with equal sizes and no repeats every node is named exactly once.
    std::vector<int64_t> renumber(nodeCount, -1);
    for (size_t k = 0; k < nodeCount; ++k) {
        const int64_t from = nodeOrder[k];
        if (from < 0 || from >= int64_t(nodeCount) || renumber[size_t(from)] >= 0)
            throw Exception("Entry %1 of a node order of %2 nodes names node %3 twice or out of range", int64_t(k),
                            int64_t(nodeCount), from);
        renumber[size_t(from)] = int64_t(k);
    }

    {
        // The pointers are copied first because writing the new order in place would overwrite
        // entries still to be read.
        const std::vector<Node*> old(nodes.begin(), nodes.end());
        for (size_t k = 0; k < nodeCount; ++k)
            nodes[k] = old[size_t(nodeOrder[k])];
    }
    nodes.resetChunks();

    std::vector<int64_t> low(springCount), high(springCount), ids(springCount);
    for (size_t i = 0; i < springCount; ++i) {
        SpringML& s = *springs[i];
        const int64_t a = renumber[size_t(s.end1())];
        const int64_t b = renumber[size_t(s.end2())];
        // Renumbering can reverse a pair, and byEnds requires the lower index first.
        s.setEnd1(std::min(a, b));
        s.setEnd2(std::max(a, b));
        low[i] = s.end1();
        high[i] = s.end2();
        ids[i] = s.id_;
    }
    const std::vector<int64_t> springOrder = byEnds(low.data(), high.data(), springCount, nodeCount);
    // The same set of ids is dealt out again in rising order along the new list: 7, 4, 5 become 4,
    // 5, 7. No id is added or lost.
    std::sort(ids.begin(), ids.end());
    {
        const std::vector<SpringML*> old(springs.begin(), springs.end());
        for (size_t k = 0; k < springCount; ++k) {
            SpringML* s = old[size_t(springOrder[k])];
            s->id_ = ids[k];
            springs[k] = s;
        }
    }
    springs.resetChunks();

    if (nodeCells && nodeCells->hasCells()) {
        NodeBucket& cells = *nodeCells;
        // The cells hold the old node indices, so they are emptied and refilled once the nodes are
        // in their new places.
        cells.emptyCells();
        for (size_t i = 0; i < nodeCount; ++i)
            cells.addNode(int(i), nodes[i]->pos());
    }
}

} // namespace morvellattice
