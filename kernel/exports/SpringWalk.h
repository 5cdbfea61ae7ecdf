#pragma once
// The walk of the microcrack exports (the CSV table and the FracMan file):
// the springs of the main lattice by index, or of the sub-lattice zone by
// zone through its grid, each spring the caller picks handed on with the
// key a split run orders its rows by. In a split run a rank keeps the
// springs whose midpoint (model frame, m) it owns.
//
// Keys: main lattice (the index, 0; in a split run the spring's number in
// the state file the split restored, its place in the one-process order,
// and for a spring the file did not hold 2^62 + its global id, after
// those: -1 without a global id);
// sub-lattice (zone, rank << 40 + place in the zone's list), since a zone's
// list is the rank's own.
//
//   walkSprings(lattice, grid, ranks, domain, pause, pick,
//               [&](const ISpring* s, const INode* a, const INode* b, int64_t k1, int64_t k2) { ... },
//               brokenOnly);
//
// pause(index) is called before each spring index (main lattice) or zone
// (sub-lattice) of a walk that is not split; it answers go on, go on after
// events ran (they may have changed the lattice), or stop. pick(s) says
// what to do with a spring: skip it, take it, or stop the walk. visit
// receives the end nodes, null on the main lattice (the walk there reads
// positions through the lattice). walkSprings returns false when stopped.
// With brokenOnly (a pick that skips every spring whose broken state is 0)
// the main lattice's walk hands pick only the broken springs, found through
// nextBrokenSpring (assembly/LatticeModel.h) and looked for afresh after
// events ran.

#include "assembly/LatticeModel.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "exports/RankGather.h"
#include "zones/IGrid.h"
#include "zones/IZone.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

enum class SpringPick { Skip, Take, Stop };
enum class WalkPause { Go, Resumed, Stop };

// A split run's key of the main lattice's spring of local index i.
inline int64_t splitSpringKey(const morvelxd::IMPIDomain& domain, int64_t i) {
    const int64_t number = domain.springFileNumber(i);
    if (number >= 0) return number;
    const int64_t id = domain.globalSpringId(i);
    return id >= 0 ? (int64_t(1) << 62) + id : -1;
}

template <class Pause, class Pick, class Visit>
bool walkSprings(const ILattice* lattice, const IGrid* grid, const RankGather& ranks,
                 const morvelxd::IMPIDomain* domain, Pause&& pause, Pick&& pick, Visit&& visit,
                 bool brokenOnly = false) {
    if (!grid) {
        const int64_t n = lattice->springCount();
        int64_t broken = -1; // the next broken spring from i on, as last looked for
        for (int64_t i = 0; i < n; ++i) {
            if (!ranks.split()) {
                const WalkPause answer = pause(i);
                if (answer == WalkPause::Stop) return false;
                if (answer == WalkPause::Resumed) broken = -1;
            }
            if (brokenOnly) {
                if (broken < i) broken = nextBrokenSpring(*lattice->lattice(), i, n);
                if (broken > i) continue;
            }
            const ISpring* s = lattice->spring(i);
            if (!s) continue;
            const SpringPick p = pick(s);
            if (p == SpringPick::Stop) return false;
            if (p == SpringPick::Skip) continue;
            if (ranks.split()) {
                const DVect3 mid =
                    (lattice->nodePosition(s->end1(), false) + lattice->nodePosition(s->end2(), false)) * 0.5;
                if (!ranks.ownsPoint(mid)) continue;
            }
            visit(s, static_cast<const INode*>(nullptr), static_cast<const INode*>(nullptr),
                  ranks.split() ? splitSpringKey(*domain, i) : i, int64_t(0));
        }
        return true;
    }
    const int32_t zones = grid->zoneCount();
    for (int32_t z = 0; z < zones; ++z) {
        if (!ranks.split() && pause(z) == WalkPause::Stop) return false;
        const IZone* zone = grid->zone(z);
        if (!zone) continue;
        const std::vector<const ISpring*>& list = zone->springs();
        for (size_t k = 0; k < list.size(); ++k) {
            const ISpring* s = list[k];
            if (!s) continue;
            const SpringPick p = pick(s);
            if (p == SpringPick::Stop) return false;
            if (p == SpringPick::Skip) continue;
            const INode* a = lattice->node(s->end1());
            const INode* b = lattice->node(s->end2());
            if (!a || !b) continue;
            if (ranks.split() && !ranks.ownsPoint((a->position(false) + b->position(false)) * 0.5)) continue;
            visit(s, a, b, int64_t(z), (static_cast<int64_t>(ranks.rank()) << 40) + static_cast<int64_t>(k));
        }
    }
    return true;
}

} // namespace morvellattice
