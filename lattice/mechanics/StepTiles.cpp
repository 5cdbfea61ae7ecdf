#include "mechanics/StepTiles.h"

#include "core/NodeArray.h"
#include "core/SpringList.h"
#include "mechanics/BrokenSprings.h"
#include "mechanics/IntactPlainSprings.h"
#include "mechanics/IntactVoronoiSprings.h"
#include "mechanics/SpringGather.h"
#include "mechanics/SpringIncidence.h"

#include "worrin/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace morvellattice {

namespace {

std::atomic<bool> tilesAllowed{false};

// Runs unit on the pool (or alone on the caller without one).
void runOnPool(morvel::ThreadObject& unit, uint32_t participants) {
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    if (pool && participants > 1 && pool->getNumberOfThreads() > 0)
        pool->runRegion(unit);
    else
        unit.run(0, 1);
}

// The kinds whose laws read and write their spring and its two end nodes
// alone (and the logs the breakage and the clusters take after the pass).
bool tileable(uint8_t kind) {
    return IntactPlainSprings::isIntactPlain(kind) || IntactVoronoiSprings::isIntactVoronoi(kind) ||
           BrokenSprings::isBroken(kind);
}

// Whether every spring is empty or of a tileable kind and has the ends the
// incidence noted for it, chunk by chunk on the pool.
struct EndsCheck : morvel::ThreadObject {
    static constexpr int64_t chunk = 1 << 16;
    SpringML* const* list = nullptr;
    const SpringStore::Link* links = nullptr;
    const int32_t* noted = nullptr;
    int64_t count = 0;
    std::atomic<int64_t> next{0};
    std::atomic<bool> differs{false};

    void run(uint32_t, uint32_t) override {
        for (;;) {
            const int64_t first = next.fetch_add(chunk, std::memory_order_relaxed);
            if (first >= count || differs.load(std::memory_order_relaxed)) return;
            const int64_t last = std::min(count, first + chunk);
            bool same = true;
            for (int64_t k = first; k < last; ++k) {
                const bool present = list[k] != nullptr;
                const int32_t e1 = present ? links[k].end1 : -1, e2 = present ? links[k].end2 : -1;
                same &= noted[2 * k] == e1 && noted[2 * k + 1] == e2 && (!present || tileable(links[k].kind));
            }
            if (!same) differs.store(true, std::memory_order_relaxed);
        }
    }
};

} // namespace

void StepTiles::allow(bool allowed) { tilesAllowed.store(allowed, std::memory_order_relaxed); }

bool StepTiles::allowed() { return tilesAllowed.load(std::memory_order_relaxed); }

void StepTiles::build(const SpringIncidence& incidence, int64_t springs, int64_t nodes) {
    const uint32_t* const offsets = incidence.offsets();
    const uint32_t* const entries = incidence.entries();
    // Runs of consecutive nodes, each ready once its nodes' last springs are
    // done; a node without springs is ready from the start.
    runs_.clear();
    runs_.reserve(size_t((nodes + runNodes - 1) / runNodes));
    for (int64_t first = 0; first < nodes; first += runNodes) {
        Run run;
        run.first = int32_t(first);
        run.last = int32_t(std::min(nodes, first + runNodes));
        for (int64_t j = first; j < run.last; ++j)
            if (offsets[j + 1] > offsets[j])
                run.readyAt = std::max(run.readyAt, SpringIncidence::spring(entries[offsets[j + 1] - 1]) + 1);
        runs_.push_back(run);
    }
    std::stable_sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.readyAt < b.readyAt; });
    planBuild_ = incidence.builds();
    planSprings_ = springs;
    planNodes_ = nodes;
}

bool StepTiles::prepare(const LatticeRunSettings& run, const CalibrationState& calibration, const Global& model,
                        SpringList& springs, NodeArray& nodes, const SpringIncidence& incidence,
                        uint32_t participants) {
    prepared_ = false;
    candidates_ = nullptr;
    areaSprings_ = nullptr;
    gather_ = nullptr;
    if (!allowed()) return false;
    springs.bind();
    nodes.bind();
    const int64_t springCount = int64_t(springs.size()), nodeCount = int64_t(nodes.size());
    if (springCount == 0 || nodeCount == 0 || !incidence.isCurrent(springCount, nodeCount)) return false;
    // The ends and kinds are checked again only after an edit of the store
    // (a new store for a list edited otherwise), a new incidence or counts.
    const SpringEndsKey now = SpringEndsKey::of(springs.store(), incidence, springCount, nodeCount);
    if (!(now == checked_)) {
        EndsCheck check;
        check.list = &*springs.begin();
        check.links = springs.store().link.data();
        check.noted = incidence.notedEnds();
        check.count = springCount;
        runOnPool(check, participants);
        checked_ = now;
        checkedTileable_ = !check.differs.load(std::memory_order_relaxed);
        ++endChecks_;
    }
    if (!checkedTileable_) return false;
    if (planBuild_ != incidence.builds() || planSprings_ != springCount || planNodes_ != nodeCount)
        build(incidence, springCount, nodeCount);
    if (!motion_.begin(nodes, run, calibration, model, participants)) return false;
    participants_ = participants;
    springCount_ = springCount;
    tileCount_ = (springCount + tileSprings - 1) / tileSprings;
    if (doneCapacity_ < tileCount_) {
        done_.reset(new std::atomic<uint8_t>[size_t(tileCount_)]);
        doneCapacity_ = tileCount_;
    }
    for (int64_t t = 0; t < tileCount_; ++t)
        done_[size_t(t)].store(0, std::memory_order_relaxed);
    nextTile_.store(0, std::memory_order_relaxed);
    watermark_.store(0, std::memory_order_relaxed);
    nextRun_.store(0, std::memory_order_relaxed);
    hold_.store(false, std::memory_order_relaxed);
    prepared_ = true;
    return true;
}

void StepTiles::watch(const BreakCandidateLists* candidates, const StimulatedAreaLists* areaSprings,
                      const SpringGather* gather) {
    candidates_ = candidates;
    areaSprings_ = areaSprings;
    gather_ = gather;
}

bool StepTiles::mayMove(uint32_t thread) const {
    if (candidates_ && thread < candidates_->size() && !(*candidates_)[thread].empty()) return false;
    if (areaSprings_ && thread < areaSprings_->size() && !(*areaSprings_)[thread].empty()) return false;
    return !gather_ || !gather_->anySecondMoment();
}

void StepTiles::raiseWatermark() {
    // Every change of the watermark is a read-modify-write that acquires
    // the tile flags it passed: a participant that reads it sees those
    // tiles' slots and holds.
    int64_t w = watermark_.load(std::memory_order_acquire);
    while (w < tileCount_ && done_[size_t(w)].load(std::memory_order_acquire))
        if (watermark_.compare_exchange_weak(w, w + 1, std::memory_order_acq_rel, std::memory_order_acquire)) ++w;
}

int64_t StepTiles::moveReady(uint32_t thread) {
    int64_t moved = 0;
    for (;;) {
        const int64_t ready = std::min(springCount_, watermark_.load(std::memory_order_acquire) * tileSprings);
        if (hold_.load(std::memory_order_relaxed)) return moved;
        size_t r = nextRun_.load(std::memory_order_relaxed);
        if (r >= runs_.size() || runs_[r].readyAt > ready) return moved;
        if (!nextRun_.compare_exchange_weak(r, r + 1, std::memory_order_relaxed)) continue;
        motion_.move(runs_[r].first, runs_[r].last, thread);
        ++moved;
    }
}

void StepTiles::run(Springs springs, void* pass) {
    struct Unit : morvel::ThreadObject {
        StepTiles* tiles = nullptr;
        Springs springs = nullptr;
        void* pass = nullptr;
        void run(uint32_t thread, uint32_t) override {
            StepTiles& t = *tiles;
            for (;;) {
                // The ready runs first: the window behind the tiles stays short.
                t.moveReady(thread);
                const int64_t tile = t.nextTile_.fetch_add(1, std::memory_order_relaxed);
                if (tile >= t.tileCount_) break;
                const int64_t k0 = tile * tileSprings;
                try {
                    springs(k0, std::min(t.springCount_, k0 + tileSprings), thread, pass);
                } catch (...) {
                    // The tile is never done: the others stop waiting for it.
                    t.hold_.store(true, std::memory_order_relaxed);
                    throw;
                }
                if (!t.mayMove(thread)) t.hold_.store(true, std::memory_order_relaxed);
                t.done_[size_t(tile)].store(1, std::memory_order_release);
                t.raiseWatermark();
            }
            // The last tiles are in others' hands: their runs move as they
            // finish, unless held (then finish moves them).
            while (!t.hold_.load(std::memory_order_relaxed) &&
                   t.nextRun_.load(std::memory_order_relaxed) < t.runs_.size()) {
                t.raiseWatermark();
                if (t.moveReady(thread) == 0) std::this_thread::yield();
            }
        }
    } unit;
    unit.tiles = this;
    unit.springs = springs;
    unit.pass = pass;
    runOnPool(unit, participants_);
}

void StepTiles::finish() {
    if (!prepared_) return;
    const size_t first = nextRun_.load(std::memory_order_relaxed);
    nodesLeft_ = 0;
    for (size_t r = first; r < runs_.size(); ++r)
        nodesLeft_ += runs_[r].last - runs_[r].first;
    movedInRegion_ += planNodes_ - nodesLeft_;
    struct Unit : morvel::ThreadObject {
        const std::vector<Run>* runs = nullptr;
        const MotionRanges* motion = nullptr;
        std::atomic<size_t> next{0};
        void run(uint32_t thread, uint32_t) override {
            constexpr size_t claim = 16;
            for (;;) {
                const size_t a = next.fetch_add(claim, std::memory_order_relaxed);
                if (a >= runs->size()) return;
                const size_t b = std::min(runs->size(), a + claim);
                for (size_t i = a; i < b; ++i)
                    motion->move((*runs)[i].first, (*runs)[i].last, thread);
            }
        }
    } unit;
    unit.runs = &runs_;
    unit.motion = &motion_;
    unit.next.store(first, std::memory_order_relaxed);
    if (first < runs_.size()) runOnPool(unit, participants_);
    motion_.end();
    prepared_ = false;
    ++tiledSteps_;
}

void StepTiles::abandon() { prepared_ = false; }

} // namespace morvellattice
