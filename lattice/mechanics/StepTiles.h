#pragma once
// The mechanical step's spring phase and law of motion in one pool region,
// as a wavefront, so that a node's slots and records are still cached when
// it moves. The participants take tiles of springs in increasing index
// order from one counter, so together they work inside one window of the
// spring list; the lowest tile not yet done (the watermark) tells which
// nodes have all their springs done (each node's last spring index, from
// the spring incidence), and runs of such nodes are taken in the same
// increasing order from a second counter and moved. Once some tile has a
// break candidate, a stimulated-area spring or a spring with a second
// moment, no further run moves in the region: the breakage may change those
// springs' forces and their ends' intact counts, and the runs left move
// after it (finish). No spring reads a moved node, since a node moves only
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
// noted). Both are checked on the pool when the spring store was edited
// (SpringStore::edits), the incidence rebuilt or the counts changed since
// the last check, not every step. The plan is rebuilt when the incidence is.

#include "mechanics/LawOfMotion.h"
#include "mechanics/SpringForceWorkers.h"
#include "mechanics/SpringIncidence.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace morvellattice {

struct CalibrationState;
class Global;
struct LatticeRunSettings;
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

    // Whether steps may run tiled at all; for every lattice of the process.
    static void allow(bool allowed);
    static bool allowed();

    // Whether this step runs tiled, with participants participants, for a
    // step of one process that runs the springs' own loops with no recent
    // break in the latency list (the caller's part of the conditions
    // above); then the plan is current and the motion prepared. springs,
    // nodes, incidence and run: the lattice's; calibration: its law of
    // motion's record.
    bool prepare(const LatticeRunSettings& run, const CalibrationState& calibration, const Global& model,
                 SpringList& springs, NodeArray& nodes, const SpringIncidence& incidence, uint32_t participants);
    // The lists a participant's candidates and stimulated-area springs go to.
    void watch(const BreakCandidateLists* candidates, const StimulatedAreaLists* areaSprings,
               const SpringGather* gather);
    void run(Springs springs, void* pass) override;
    // After the breakage: moves the nodes left, then ends the motion.
    void finish();
    // Drops a prepared motion without moving (the pass failed).
    void abandon();

    // The plan's figures: its runs, the nodes of the last step left for
    // finish, the nodes moved inside the region over all steps, the steps
    // run tiled so far and the checks of every spring's ends and kind made
    // so far.
    size_t runCount() const { return runs_.size(); }
    int64_t nodesLeft() const { return nodesLeft_; }
    int64_t nodesMovedInRegion() const { return movedInRegion_; }
    int64_t tiledSteps() const { return tiledSteps_; }
    int64_t endChecks() const { return endChecks_; }

private:
    struct Run {
        int64_t readyAt = 0; // springs below this index done
        int32_t first = 0, last = 0;
    };
    void build(const SpringIncidence& incidence, int64_t springs, int64_t nodes);
    bool mayMove(uint32_t thread) const;
    // Raises the watermark over the tiles done.
    void raiseWatermark();
    // Moves the runs the watermark readies, in order, while no tile holds
    // them back; returns how many it moved.
    int64_t moveReady(uint32_t thread);

    std::vector<Run> runs_; // every node, in runs by readiness
    uint64_t planBuild_ = ~uint64_t(0);
    int64_t planSprings_ = -1, planNodes_ = -1;
    SpringEndsKey checked_; // what the last check of the ends and kinds saw
    bool checkedTileable_ = false;
    int64_t nodesLeft_ = 0, movedInRegion_ = 0, tiledSteps_ = 0, endChecks_ = 0;
    uint32_t participants_ = 1;
    MotionRanges motion_;
    bool prepared_ = false;
    const BreakCandidateLists* candidates_ = nullptr;
    const StimulatedAreaLists* areaSprings_ = nullptr;
    const SpringGather* gather_ = nullptr;
    // The region's state.
    int64_t springCount_ = 0, tileCount_ = 0;
    std::unique_ptr<std::atomic<uint8_t>[]> done_; // per tile
    int64_t doneCapacity_ = 0;
    std::atomic<int64_t> nextTile_{0}, watermark_{0};
    std::atomic<size_t> nextRun_{0};
    std::atomic<bool> hold_{false};
};

} // namespace morvellattice
