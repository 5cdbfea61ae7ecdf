#pragma once
// The springs a region operation tests: those listed in a set of spring
// cells, in a fixed order (spring id, then end nodes) so that the order of
// the lists filled from them does not depend on memory addresses; and the
// end nodes of such a spring, checked against the node array.

#include "cells/SpringBucket.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

namespace morvellattice {

// Cell numbers outside the cell space are ignored.
inline std::vector<SpringML*> springsInCells(const SpringBucket& bucket, const std::unordered_set<int>& cells) {
    std::vector<SpringML*> springs;
    const int count = bucket.cellCount();
    for (const int c : cells) {
        if (c < 0 || c >= count) continue;
        for (Spring* s : bucket.cell(c))
            springs.push_back(static_cast<SpringML*>(s));
    }
    std::sort(springs.begin(), springs.end(), [](const SpringML* a, const SpringML* b) {
        return std::make_tuple(a->id_, a->end1(), a->end2()) < std::make_tuple(b->id_, b->end1(), b->end2());
    });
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
