#pragma once
// The volume changes (m3) a force pass makes to the fluid joints of the
// perforation clusters, kept per worker and added up in spring order.
//
// A worker appends (spring index, cluster list index, dV) to its own log
// while it runs the laws, without a lock; after the pass the logs are
// merged by spring index and added per cluster in that order. The totals
// are then the sums one worker going through the springs in order makes,
// at any thread count and whichever worker took which chunk.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvellattice {

struct ClusterVolumeChange {
    int64_t spring;   // index in the lattice's spring list
    uint32_t cluster; // Clust::listIndex_
    double change;    // m3
};

// On cache lines of its own: a worker notes every spring of its laws here
// while the others note theirs in the logs beside it.
class alignas(64) ClusterVolumeLog {
public:
    // The spring whose law runs next: the changes that follow are its own.
    void setSpring(int64_t k) { spring_ = k; }
    void add(size_t cluster, double change) {
        if (!changes_.empty() && spring_ < changes_.back().spring) runStarts_.push_back(changes_.size());
        changes_.push_back({spring_, uint32_t(cluster), change});
    }
    // Empties the log; its storage is kept for the next pass.
    void clear() {
        changes_.clear();
        runStarts_.clear();
    }
    void reserve(size_t n) { changes_.reserve(n); }
    const std::vector<ClusterVolumeChange>& changes() const { return changes_; }
    // Where the runs of ascending springs after the first begin: the
    // changes whose spring is below the one before.
    const std::vector<size_t>& runStarts() const { return runStarts_; }

private:
    int64_t spring_ = -1;
    std::vector<ClusterVolumeChange> changes_;
    std::vector<size_t> runStarts_;
};

// One log per pool participant.
using WorkerClusterLogs = std::vector<ClusterVolumeLog>;

// The working list of the spring-order sums, kept by the caller between
// passes: a run of ascending springs in one log, index its place among the
// runs of the joined logs.
struct SpringOrderScratch {
    struct Run {
        const ClusterVolumeChange* begin;
        const ClusterVolumeChange* end;
        size_t index;
    };
    std::vector<Run> runs;
};

// The logs' runs, in the joined order, into scratch.runs.
void listRuns(const WorkerClusterLogs& logs, SpringOrderScratch& scratch);

// visit(change) for the changes of all logs in the order of a stable sort
// by spring of the logs joined in worker order, read from the logs where
// they stand; returns the number of pieces they were read in. A log is a
// few runs of ascending springs (a worker's claims, each in list order):
// the runs are merged piece by piece, a piece as long as its run stays
// ahead of the others, so runs that follow one another are a piece each.
template <class Visit>
size_t forEachInSpringOrder(const WorkerClusterLogs& logs, SpringOrderScratch& scratch, Visit visit) {
    using Run = SpringOrderScratch::Run;
    listRuns(logs, scratch);
    std::vector<Run>& runs = scratch.runs;
    // The runs by their next change's (spring, run index), the first on
    // top: a change comes before another of the same spring in a later
    // run, as in the stable sort. The top run's changes ahead of the next
    // run's first one go as a piece; the rest of the run goes back in.
    const auto later = [](const Run& a, const Run& b) {
        return a.begin->spring > b.begin->spring || (a.begin->spring == b.begin->spring && a.index > b.index);
    };
    std::make_heap(runs.begin(), runs.end(), later);
    size_t pieces = 0;
    while (!runs.empty()) {
        std::pop_heap(runs.begin(), runs.end(), later);
        Run top = runs.back();
        runs.pop_back();
        ++pieces;
        if (runs.empty()) {
            for (const ClusterVolumeChange* c = top.begin; c != top.end; ++c)
                visit(*c);
            break;
        }
        const int64_t next = runs.front().begin->spring;
        const bool first = top.index < runs.front().index; // ahead of the next run at equal springs
        const ClusterVolumeChange* c = top.begin;
        do {
            visit(*c);
            ++c;
        } while (c != top.end && (c->spring < next || (first && c->spring == next)));
        if (c == top.end) continue;
        top.begin = c;
        runs.push_back(top);
        std::push_heap(runs.begin(), runs.end(), later);
    }
    return pieces;
}

// totals[c] = the changes of cluster c over all logs, added from 0 in spring
// order (the changes of one spring in the order its law made them).
// totals keeps its size, the cluster count; changes of a cluster beyond it
// are left out.
void sumInSpringOrder(const WorkerClusterLogs& logs, SpringOrderScratch& scratch, std::vector<double>& totals);

// The working lists of sumOrderFree, kept by the caller between passes.
struct OrderFreeLogScratch {
    std::vector<double> largest, counts, scale;
    std::vector<int64_t> units;
};

// totals[c] = the changes of cluster c over all logs as OrderFreeSums adds
// them on one process in a deterministic mode (fixed point, in any order),
// read from the logs where they stand. False, totals untouched, when a
// change (of any cluster) is not finite: those sums are then plain ones.
bool sumOrderFree(const WorkerClusterLogs& logs, OrderFreeLogScratch& scratch, std::vector<double>& totals);

} // namespace morvellattice
