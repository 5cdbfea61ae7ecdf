#pragma once
// The springs of a model's fluid joints that a force pass beside a
// companion (SpringForceWorkers.h) would otherwise run beside it: those of
// an intact plain or intact Voronoi kind, which read the joint the
// companion's fluid sub-steps write. Kept from pass to pass. The springs of
// the joints, whatever their kind, are found again only when something
// they are found from moved: the network, the spring store, its edits
// (SpringStore::edits), the spring count, the joints of its list (compared
// entry by entry) or a joint's spring link (fluid/FJointSpringLinks.h);
// joints appended to the list while every other joint keeps its spring
// add their springs to those found. The kinds are read again from those
// when anything moved; after breaks alone (SpringStore::kindEdits moved,
// its edits not) only the springs listed, since a break takes a spring out
// and puts none in.

#include "mechanics/IntactPlainSprings.h"
#include "mechanics/IntactVoronoiSprings.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class FJoint;
class FluidJoint;
class SpringList;
class SpringML;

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
    // Times the list was made again, and times the joints' springs were
    // found again for it, all of them or those of appended joints (for tests).
    uint64_t builds() const { return builds_; }
    uint64_t finds() const { return finds_; }
    uint64_t appends() const { return appends_; }

private:
    // What the joints' springs were found from, but for the joints' list
    // and their links; a count of -1 while none are found.
    struct Key {
        const FluidJoint* network = nullptr;
        uint64_t store = 0, edits = 0;
        int64_t count = -1;
        bool operator==(const Key& o) const {
            return network == o.network && store == o.store && edits == o.edits && count == o.count;
        }
    };
    std::vector<int64_t> springs_;
    std::vector<FJoint*> joints_;             // the network's list as it was
    std::vector<const SpringML*> jointLinks_; // each joint's spring then
    std::vector<int64_t> added_;              // the springs of appended joints
    std::vector<int64_t> merged_;             // scratch of a merge of those
    Key key_;
    uint64_t linkEdits_ = 0, kindEdits_ = 0;
    uint64_t builds_ = 0, finds_ = 0, appends_ = 0;
};

} // namespace morvellattice
