/*
 * Turns the workers' logs of volume changes into one total per cluster, in two ways. One merges
 * the logs' ascending runs and adds in spring order, so the rounding does not depend on which
 * worker logged what. The other adds integer units, for which the order does not matter. Both read
 * the logs in place and use the caller's scratch, so the logs must not change meanwhile.
 */
#include "mechanics/ClusterVolumeLog.h"

#include "core/MpiReduce.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

void listRuns(const WorkerClusterLogs& logs, SpringOrderScratch& scratch) {
    std::vector<SpringOrderScratch::Run>& runs = scratch.runs;
    runs.clear();
    for (const ClusterVolumeLog& log : logs) {
        const ClusterVolumeChange* const changes = log.changes().data();
        size_t first = 0;
        for (const size_t start : log.runStarts()) {
            // Springs 5, 6, 2, 3 have one run start, at 2, which gives the runs [0, 2) and [2, 4).
            // The index grows through the logs in worker order and settles ties between equal
            // springs.
            runs.push_back({changes + first, changes + start, runs.size()});
            first = start;
        }
        // The last run has no start after it to close it; an empty log adds no run.
        if (first < log.changes().size())
            runs.push_back({changes + first, changes + log.changes().size(), runs.size()});
    }
}

void sumInSpringOrder(const WorkerClusterLogs& logs, SpringOrderScratch& scratch, std::vector<double>& totals) {
    std::fill(totals.begin(), totals.end(), 0.0);
    double* const t = totals.data();
    const size_t n = totals.size();
    forEachInSpringOrder(logs, scratch, [t, n](const ClusterVolumeChange& c) {
        if (c.cluster < n) t[c.cluster] += c.change;
    });
}

bool sumOrderFree(const WorkerClusterLogs& logs, OrderFreeLogScratch& scratch, std::vector<double>& totals) {
    const size_t n = totals.size();
    // Per cluster the largest magnitude and the number of changes, which
    // set the scale of its units (as OrderFreeSums::sums).
    scratch.largest.assign(n, 0.0);
    scratch.counts.assign(n, 0.0);
    for (const ClusterVolumeLog& log : logs)
        for (const ClusterVolumeChange& c : log.changes()) {
            // Tested before the cluster range and before totals is written, so a false return
            // leaves the old totals in place.
            if (!std::isfinite(c.change)) return false;
            if (c.cluster >= n) continue;
            scratch.largest[c.cluster] = std::max(scratch.largest[c.cluster], std::fabs(c.change));
            scratch.counts[c.cluster] += 1.0;
        }
    scratch.scale.assign(n, 0.0);
    // The scale needs the largest magnitude and count over all logs, hence a full pass before any
    // change is converted to units.
    for (size_t s = 0; s < n; ++s)
        scratch.scale[s] = orderFreeScale(scratch.largest[s], scratch.counts[s]);
    scratch.units.assign(n, 0);
    for (const ClusterVolumeLog& log : logs)
        for (const ClusterVolumeChange& c : log.changes())
            if (c.cluster < n && scratch.scale[c.cluster] > 0.0)
                scratch.units[c.cluster] += orderFreeUnits(c.change, scratch.scale[c.cluster]);
    // A cluster with scale 0 had no units added and gets 0, which also avoids dividing by zero.
    for (size_t s = 0; s < n; ++s)
        totals[s] = scratch.scale[s] > 0.0 ? double(scratch.units[s]) / scratch.scale[s] : 0.0;
    return true;
}

} // namespace morvellattice
