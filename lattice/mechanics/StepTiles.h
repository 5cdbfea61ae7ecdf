#pragma once
// The mechanical step's spring phase and law of motion in one pool region,
// by tiles, so that a node's slots and records are still cached when it
// moves. The springs are cut into segments of contiguous indices, claimed
// by the participants one at a time; a participant runs its segment's
// springs in tiles and, after each tile, moves the nodes whose springs all
// lie in the segment and are all done (each node's last spring index, from
// the spring incidence). Nodes with springs in two segments, or none, move
// after the breakage (finish), with those a participant left once it had a
// break candidate or a stimulated-area spring of its own or some spring a
// second moment: the breakage may change their springs' forces and their
// intact counts. No spring reads a moved node, since a node moves only
// after all its springs; each spring's force and each node's sums and
// motion take the same inputs in the same order as the two passes one after
// the other, so the bits are those at any thread count and in every
// accumulation mode.
//
// A step runs tiled (prepare true), where allowed, in one process outside calibration mode,
// without a recent break in the latency list, when the pass runs the
// springs' own loops, every spring is empty or one of those loops' (intact
// plain, intact Voronoi, microcrack: laws of the spring and its ends) and the
// incidence is that of the pass's springs (each spring's ends as last
// noted: checked on the pool). The plan is rebuilt when the incidence is.

#include "mechanics/LawOfMotion.h"
#include "mechanics/SpringForceWorkers.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class Global;
class Lattice;
class NodeArray;
class SpringGather;
class SpringIncidence;
class SpringList;

class StepTiles : public SpringPassSchedule {
public:
    // Springs per tile and nodes per motion run (multiples of the plain
    // loop's block and of a slot line group).
    static constexpr int64_t tileSprings = 2048;
    static constexpr int64_t runNodes = 256;

    // Whether steps may run tiled at all (off by default: on this machine's
    // shared sittings the tiled step was not measurably faster); for every
    // lattice of the process.
    static void allow(bool allowed);
    static bool allowed();

    // Whether this step runs tiled, with participants participants, for a
    // step of one process that runs the springs' own loops with no recent
    // break in the latency list (the caller's part of the conditions
    // above); then the plan is current and the motion prepared. springs,
    // nodes and incidence: the lattice's.
    bool prepare(Lattice& lattice, Global& model, SpringList& springs, NodeArray& nodes,
                 const SpringIncidence& incidence, uint32_t participants);
    // The lists a participant's candidates and stimulated-area springs go to.
    void watch(const BreakCandidateLists* candidates, const StimulatedAreaLists* areaSprings,
               const SpringGather* gather);
    void run(Springs springs, void* pass) override;
    // After the breakage: moves the nodes left, then ends the motion.
    void finish();
    // Drops a prepared motion without moving (the pass failed).
    void abandon();

    // The plan's figures: segments, nodes moved inside the region by the
    // plan (the rest after it), and of the last step those left by a
    // participant.
    size_t segmentCount() const { return segments_.size(); }
    int64_t interiorNodes() const { return interiorNodes_; }
    int64_t nodesLeft() const { return nodesLeft_; }
    // Steps run tiled so far.
    int64_t tiledSteps() const { return tiledSteps_; }

private:
    struct Segment {
        int64_t springBegin = 0, springEnd = 0;
        uint32_t runBegin = 0, runEnd = 0; // its interior runs, by readiness
    };
    struct Run {
        int64_t readyAt = 0; // springs below this index done
        int32_t first = 0, last = 0;
    };
    void build(const SpringIncidence& incidence, int64_t springs, int64_t nodes, uint32_t participants);
    bool mayMove(uint32_t thread) const;

    std::vector<Segment> segments_;
    std::vector<Run> runs_;       // interior runs, segment after segment
    std::vector<Run> border_;     // moved after the region
    std::vector<uint32_t> moved_; // per segment: its runs moved up to here
    std::vector<Run> left_;       // the runs finish moves
    uint64_t planBuild_ = ~uint64_t(0);
    int64_t planSprings_ = -1, planNodes_ = -1;
    uint32_t planParticipants_ = 0;
    int64_t interiorNodes_ = 0, nodesLeft_ = 0, tiledSteps_ = 0;
    uint32_t participants_ = 1;
    MotionRanges motion_;
    bool prepared_ = false;
    const BreakCandidateLists* candidates_ = nullptr;
    const StimulatedAreaLists* areaSprings_ = nullptr;
    const SpringGather* gather_ = nullptr;
};

} // namespace morvellattice
