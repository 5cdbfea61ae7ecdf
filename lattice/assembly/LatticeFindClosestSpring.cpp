// The spring whose midpoint is nearest to a point, among the springs of the
// spring cells around it.

#include "assembly/Lattice.h"
#include "cells/SpringBucket.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

#include <climits>
#include <limits>
#include <unordered_set>

namespace morvellattice {

SpringML* Lattice::findClosestSpring(const DVect3& point, int kind) const {
    if (kind < 0 || kind > 2) return nullptr;
    const SpringBucket* cells = stores_.springCells.get();
    if (!cells || !cells->grid().hasCells()) return nullptr;
    // Only own springs in a split run (they have the lower local ids).
    const morvelxd::IMPIDomain* domain = splitDomain();
    const int64_t idBound = domain ? domain->localIdBound() : std::numeric_limits<int64_t>::max();

    int rangeMin[3] = {INT_MAX, INT_MAX, INT_MAX};
    int rangeMax[3] = {INT_MIN, INT_MIN, INT_MIN};
    cells->extendCellRange(point, rangeMin, rangeMax);
    std::unordered_set<int> occupied;
    cells->collectOccupiedCells(rangeMin, rangeMax, occupied);

    Node* const* nodes = stores_.nodes.data();
    const int64_t nodeCount = int64_t(stores_.nodes.size());
    SpringML* best = nullptr;
    double bestDistance = 1e20;
    for (int number : occupied) {
        for (Spring* p : cells->cell(number)) {
            SpringML* s = static_cast<SpringML*>(p);
            if (kind == 1 && !s->getFluidElement()) continue;
            if (kind == 2 && s->getFluidElement()) continue;
            if (s->id_ >= idBound) continue;
            if (s->end1() < 0 || s->end1() >= nodeCount || s->end2() < 0 || s->end2() >= nodeCount)
                throw Exception("Spring %1 has an end node outside the node list", s->id_);
            const DVect3 midpoint = (nodes[s->end1()]->pos() + nodes[s->end2()]->pos()) * 0.5;
            const double d2 = (midpoint - point).mag2();
            // Equal distances go to the smaller id: the cells are unordered.
            if (d2 < bestDistance || (d2 == bestDistance && best && s->id_ < best->id_)) {
                best = s;
                bestDistance = d2;
            }
        }
    }
    return best;
}

} // namespace morvellattice
