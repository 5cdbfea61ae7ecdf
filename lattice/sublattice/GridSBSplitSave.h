#pragma once
// Saving the sub-lattice grid's section in a run split over processes.
// Every process hands over what it owns: its nodes, the contact lists of
// those nodes and, zone by zone, the springs with an end node in its box
// (a spring joining two boxes comes from both), each keyed by global id
// with node references as global ids. Rank 0 writes them in the layout one
// process writes: nodes in ascending global id, every node reference the
// node's record position, spring ids their positions in their zone's
// block, the spring counter one past the springs written.
//
// The constructor makes every collective call, so that writing is local to
// rank 0; a failure on any process (a missing global id, a gather refused,
// two elements under one key, a contact or spring end that names a node no
// process saved) throws an Exception on every process before anything is
// written.

#include "core/MPIElementBuffer.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace morvelxd {
class IMPIDomain;
}

namespace morvellattice {

class Archive;
class GridSB;

class GridSBSplitSave {
public:
    GridSBSplitSave(GridSB& grid, const morvelxd::IMPIDomain& domain);

    bool rankZero() const { return nodeBuffer_.rank() == 0; }
    // Rank 0: the whole section; pumpEvents once per zone.
    void write(Archive& ar, const std::function<void()>& pumpEvents) const;

private:
    using RecordMap = std::map<int64_t, MPIElementBuffer::Record>;
    // Rank 0: the position of a node by its global id; Exception naming
    // what refers to it when no process saved it.
    int64_t position(int64_t node, const char* referrer, int64_t id) const;

    GridSB& grid_;
    MPIElementBuffer nodeBuffer_, contactBuffer_;
    std::vector<std::unique_ptr<MPIElementBuffer>> springBuffers_; // one per zone
    RecordMap nodes_, contacts_;
    std::vector<RecordMap> springs_; // per zone
    uint64_t springCount_ = 0;
};

} // namespace morvellattice
