#pragma once
// The springs a region operation tests: the spring cells near a segment,
// the springs listed in a set of spring cells, in a fixed order (spring id,
// then end nodes) so that the order of the lists filled from them does not
// depend on memory addresses; and the end nodes of such a spring, checked
// against the node array.

#include "cells/SpringBucket.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

namespace morvellattice {

// Adds to cells every non-empty cell of bucket overlapping the box of a +- r
// and b +- r widened by the cells' margin.
inline void springCellsNearSegment(const SpringBucket& bucket, std::unordered_set<int>& cells, double r,
                                   const DVect3& a, const DVect3& b) {
    int lo[3] = {INT_MAX, INT_MAX, INT_MAX};
    int hi[3] = {INT_MIN, INT_MIN, INT_MIN};
    const DVect3 d(r, r, r);
    for (const DVect3& p : {a + d, a - d, b + d, b - d})
        bucket.extendCellRange(p, lo, hi);
    bucket.collectOccupiedCells(lo, hi, cells);
}

// Cell numbers outside the cell space are ignored.
inline std::vector<SpringML*> springsInCells(const SpringBucket& bucket, const std::unordered_set<int>& cells) {
    // The keys are read once per spring and sorted beside the pointers, so
    // the sort compares in a flat array instead of through the springs.
    struct Keyed {
        int64_t id, end1, end2;
        SpringML* spring;
    };
    std::vector<Keyed> keyed;
    const int count = bucket.cellCount();
    size_t listed = 0;
    for (const int c : cells)
        if (c >= 0 && c < count) listed += bucket.cell(c).size();
    keyed.reserve(listed);
    for (const int c : cells) {
        if (c < 0 || c >= count) continue;
        for (Spring* s : bucket.cell(c)) {
            SpringML* spring = static_cast<SpringML*>(s);
            keyed.push_back({spring->id_, spring->end1(), spring->end2(), spring});
        }
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return std::make_tuple(a.id, a.end1, a.end2) < std::make_tuple(b.id, b.end1, b.end2);
    });
    std::vector<SpringML*> springs;
    springs.reserve(keyed.size());
    for (const Keyed& k : keyed)
        springs.push_back(k.spring);
    return springs;
}

// Exception for an end index outside the array or a missing node.
inline std::pair<Node*, Node*> springEnds(const NodeArray& nodes, const SpringML& spring) {
    const int64_t n = int64_t(nodes.size());
    const int64_t a = spring.end1();
    const int64_t b = spring.end2();
    if (a < 0 || a >= n || b < 0 || b >= n || !nodes[size_t(a)] || !nodes[size_t(b)])
        throw Exception("Spring %1 names an end node outside the lattice (%2, %3 of %4 nodes)", spring.id_, a, b, n);
    return {nodes[size_t(a)], nodes[size_t(b)]};
}

} // namespace morvellattice
