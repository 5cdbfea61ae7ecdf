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

void StepTiles::build(const SpringIncidence& incidence, int64_t springs, int64_t nodes, uint32_t participants) {
    const int64_t* const offsets = incidence.offsets();
    const uint32_t* const entries = incidence.entries();
    // Two segments a participant, each of whole tiles; one for a lone caller.
    const int64_t tiles = (springs + tileSprings - 1) / tileSprings;
    const int64_t count = std::max<int64_t>(1, std::min<int64_t>(tiles, participants > 1 ? 2 * participants : 1));
    segments_.assign(size_t(count), Segment());
    for (int64_t g = 0; g < count; ++g) {
        segments_[size_t(g)].springBegin = tiles * g / count * tileSprings;
        segments_[size_t(g)].springEnd = std::min(springs, tiles * (g + 1) / count * tileSprings);
    }
    auto segmentOf = [&](int64_t k) {
        const auto it = std::upper_bound(segments_.begin(), segments_.end(), k,
                                         [](int64_t v, const Segment& s) { return v < s.springBegin; });
        return size_t(it - segments_.begin()) - 1;
    };
    // Runs of consecutive nodes of one segment (or of none), in node order.
    std::vector<std::vector<Run>> interior(segments_.size());
    border_.clear();
    interiorNodes_ = 0;
    constexpr size_t none = ~size_t(0);
    size_t open = none; // the segment of the run being built, none for the border
    Run run;
    auto close = [&](int64_t end) {
        if (end <= run.first) return;
        run.last = int32_t(end);
        if (open == none)
            border_.push_back(run);
        else
            interior[open].push_back(run);
    };
    run.first = 0;
    for (int64_t j = 0; j < nodes; ++j) {
        size_t g = none;
        int64_t last = 0;
        if (offsets[j + 1] > offsets[j]) {
            const int64_t first = SpringIncidence::spring(entries[offsets[j]]);
            last = SpringIncidence::spring(entries[offsets[j + 1] - 1]);
            const size_t s = segmentOf(first);
            if (last < segments_[s].springEnd) g = s;
        }
        if (g != open || j - run.first >= runNodes) {
            close(j);
            open = g;
            run.first = int32_t(j);
            run.readyAt = 0;
        }
        if (g != none) {
            run.readyAt = std::max(run.readyAt, last + 1);
            ++interiorNodes_;
        }
    }
    close(nodes);
    // Each segment's runs by readiness (ready ones first).
    runs_.clear();
    for (size_t g = 0; g < segments_.size(); ++g) {
        std::stable_sort(interior[g].begin(), interior[g].end(),
                         [](const Run& a, const Run& b) { return a.readyAt < b.readyAt; });
        segments_[g].runBegin = uint32_t(runs_.size());
        runs_.insert(runs_.end(), interior[g].begin(), interior[g].end());
        segments_[g].runEnd = uint32_t(runs_.size());
    }
    moved_.assign(segments_.size(), 0);
    planBuild_ = incidence.builds();
    planSprings_ = springs;
    planNodes_ = nodes;
    planParticipants_ = participants;
}

bool StepTiles::prepare(Lattice& lattice, Global& model, SpringList& springs, NodeArray& nodes,
                        const SpringIncidence& incidence, uint32_t participants) {
    prepared_ = false;
    candidates_ = nullptr;
    areaSprings_ = nullptr;
    gather_ = nullptr;
    if (!allowed()) return false;
    springs.bind();
    nodes.bind();
    const int64_t springCount = int64_t(springs.size()), nodeCount = int64_t(nodes.size());
    if (springCount == 0 || nodeCount == 0 || !incidence.isCurrent(springCount, nodeCount)) return false;
    EndsCheck check;
    check.list = &*springs.begin();
    check.links = springs.store().link.data();
    check.noted = incidence.notedEnds();
    check.count = springCount;
    runOnPool(check, participants);
    if (check.differs.load(std::memory_order_relaxed)) return false;
    if (planBuild_ != incidence.builds() || planSprings_ != springCount || planNodes_ != nodeCount ||
        planParticipants_ != participants)
        build(incidence, springCount, nodeCount, participants);
    if (!motion_.begin(lattice, model, participants)) return false;
    participants_ = participants;
    std::fill(moved_.begin(), moved_.end(), 0);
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

void StepTiles::run(Springs springs, void* pass) {
    struct Unit : morvel::ThreadObject {
        StepTiles* tiles = nullptr;
        Springs springs = nullptr;
        void* pass = nullptr;
        std::atomic<size_t> next{0};
        void run(uint32_t thread, uint32_t) override {
            StepTiles& t = *tiles;
            for (;;) {
                const size_t g = next.fetch_add(1, std::memory_order_relaxed);
                if (g >= t.segments_.size()) return;
                const Segment& seg = t.segments_[g];
                uint32_t r = seg.runBegin;
                bool moving = true;
                for (int64_t k0 = seg.springBegin; k0 < seg.springEnd; k0 += tileSprings) {
                    const int64_t k1 = std::min(seg.springEnd, k0 + tileSprings);
                    springs(k0, k1, thread, pass);
                    moving = moving && t.mayMove(thread);
                    for (; moving && r < seg.runEnd && t.runs_[r].readyAt <= k1; ++r)
                        t.motion_.move(t.runs_[r].first, t.runs_[r].last, thread);
                }
                t.moved_[g] = r;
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
    left_ = border_;
    for (size_t g = 0; g < segments_.size(); ++g)
        left_.insert(left_.end(), runs_.begin() + moved_[g], runs_.begin() + segments_[g].runEnd);
    nodesLeft_ = 0;
    for (const Run& r : left_)
        nodesLeft_ += r.last - r.first;
    struct Unit : morvel::ThreadObject {
        const std::vector<Run>* runs = nullptr;
        const MotionRanges* motion = nullptr;
        std::atomic<size_t> next{0};
        void run(uint32_t thread, uint32_t) override {
            constexpr size_t claim = 16;
            for (;;) {
                const size_t first = next.fetch_add(claim, std::memory_order_relaxed);
                if (first >= runs->size()) return;
                const size_t last = std::min(runs->size(), first + claim);
                for (size_t i = first; i < last; ++i)
                    motion->move((*runs)[i].first, (*runs)[i].last, thread);
            }
        }
    } unit;
    unit.runs = &left_;
    unit.motion = &motion_;
    if (!left_.empty()) runOnPool(unit, participants_);
    motion_.end();
    prepared_ = false;
    ++tiledSteps_;
}

void StepTiles::abandon() { prepared_ = false; }

} // namespace morvellattice
