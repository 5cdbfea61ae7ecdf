#pragma once
// The springs of a model's fluid joints that a force pass beside a
// companion (SpringForceWorkers.h) would otherwise run beside it: those of
// an intact plain or intact Voronoi kind, which read the joint the
// companion's fluid sub-steps write. Kept from pass to pass, made again
// only when something it is made from moved: the network, the joints of
// its list (compared entry by entry), a joint's spring link
// (fluid/FJointSpringLinks.h), the spring store, its kind edits
// (SpringStore::kindEdits) or the spring count.

#include "mechanics/IntactPlainSprings.h"
#include "mechanics/IntactVoronoiSprings.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class FJoint;
class FluidJoint;
class SpringList;

class CompanionJointSprings {
public:
    // The kinds a companion's work leaves alone: intact plain and intact
    // Voronoi springs (but for those of fluid joints, listed here).
    static bool runsBeside(uint8_t kind) {
        return IntactPlainSprings::isIntactPlain(kind) || IntactVoronoiSprings::isIntactVoronoi(kind);
    }
    // The indices in springs (bound) of the springs of the network's joints
    // of a kind that runs beside a companion, ascending, each once; empty
    // without a network. Valid until the next call.
    const std::vector<int64_t>& of(const FluidJoint* network, SpringList& springs);
    // The same made afresh, without the kept list.
    static void find(const FluidJoint* network, const SpringList& springs, std::vector<int64_t>& out);
    // Times the list was made again (for tests).
    uint64_t builds() const { return builds_; }

private:
    // What the list was made from, but for the joints' list; a count of -1
    // while no list is made.
    struct Key {
        const FluidJoint* network = nullptr;
        uint64_t store = 0, kindEdits = 0, linkEdits = 0;
        int64_t count = -1;
        bool operator==(const Key& o) const {
            return network == o.network && store == o.store && kindEdits == o.kindEdits && linkEdits == o.linkEdits &&
                   count == o.count;
        }
    };
    std::vector<int64_t> springs_;
    std::vector<const FJoint*> joints_; // the network's list as it was
    Key key_;
    uint64_t builds_ = 0;
};

} // namespace morvellattice
