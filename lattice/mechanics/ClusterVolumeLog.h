#pragma once
// The volume changes (m3) a force pass makes to the fluid joints of the
// perforation clusters, kept per worker and added up in spring order.
//
// A worker appends (spring index, cluster list index, dV) to its own log
// while it runs the laws, without a lock; after the pass the logs are
// merged by spring index and added per cluster in that order. The totals
// are then the sums one worker going through the springs in order makes,
// at any thread count and whichever worker took which chunk.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvellattice {

struct ClusterVolumeChange {
    int64_t spring;   // index in the lattice's spring list
    uint32_t cluster; // Clust::listIndex_
    double change;    // m3
};

class ClusterVolumeLog {
public:
    // The spring whose law runs next: the changes that follow are its own.
    void setSpring(int64_t k) { spring_ = k; }
    void add(size_t cluster, double change) { changes_.push_back({spring_, uint32_t(cluster), change}); }
    // Empties the log; its storage is kept for the next pass.
    void clear() { changes_.clear(); }
    void reserve(size_t n) { changes_.reserve(n); }
    const std::vector<ClusterVolumeChange>& changes() const { return changes_; }

private:
    int64_t spring_ = -1;
    std::vector<ClusterVolumeChange> changes_;
};

// One log per pool participant.
using WorkerClusterLogs = std::vector<ClusterVolumeLog>;

// The working lists of the spring-order sums, kept by the caller between
// passes.
struct SpringOrderScratch {
    // A run of ascending springs in one log; index: its place among the
    // runs of the joined logs.
    struct Run {
        const ClusterVolumeChange* begin;
        const ClusterVolumeChange* end;
        size_t index;
    };
    struct Piece {
        const ClusterVolumeChange* begin;
        const ClusterVolumeChange* end;
    };
    std::vector<Run> runs;
    std::vector<Piece> pieces;
};

// The changes of all logs in the order of a stable sort by spring of the
// logs joined in worker order, as scratch.pieces, read in turn from the
// logs where they stand; returns their number. A log is a few runs of
// ascending springs (a worker's claims or tiles, each in list order): the
// runs are merged piece by piece, a piece as long as its run stays ahead
// of the others, so runs that follow one another are a piece each.
size_t arrangeInSpringOrder(const WorkerClusterLogs& logs, SpringOrderScratch& scratch);

// visit(change) for the changes of all logs in spring order (as
// arrangeInSpringOrder).
template <class Visit>
void forEachInSpringOrder(const WorkerClusterLogs& logs, SpringOrderScratch& scratch, Visit visit) {
    arrangeInSpringOrder(logs, scratch);
    for (const SpringOrderScratch::Piece& piece : scratch.pieces)
        for (const ClusterVolumeChange* c = piece.begin; c != piece.end; ++c)
            visit(*c);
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
