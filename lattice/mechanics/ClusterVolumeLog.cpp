#include "mechanics/ClusterVolumeLog.h"

#include "core/MpiReduce.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

size_t arrangeInSpringOrder(const WorkerClusterLogs& logs, SpringOrderScratch& scratch) {
    using Run = SpringOrderScratch::Run;
    std::vector<Run>& runs = scratch.runs;
    std::vector<SpringOrderScratch::Piece>& pieces = scratch.pieces;
    runs.clear();
    pieces.clear();
    for (const ClusterVolumeLog& log : logs) {
        const std::vector<ClusterVolumeChange>& changes = log.changes();
        const ClusterVolumeChange* const begin = changes.data();
        const size_t n = changes.size();
        size_t first = 0;
        for (size_t i = 1; i < n; ++i)
            if (begin[i].spring < begin[i - 1].spring) {
                runs.push_back({begin + first, begin + i, runs.size()});
                first = i;
            }
        if (n > 0) runs.push_back({begin + first, begin + n, runs.size()});
    }
    // The runs by their next change's (spring, run index), the first on
    // top: a change comes before another of the same spring in a later run,
    // as in the stable sort. The top run's changes go ahead of the next
    // run's first one as a piece; the rest of the run goes back in.
    const auto later = [](const Run& a, const Run& b) {
        return a.begin->spring > b.begin->spring || (a.begin->spring == b.begin->spring && a.index > b.index);
    };
    std::make_heap(runs.begin(), runs.end(), later);
    while (!runs.empty()) {
        std::pop_heap(runs.begin(), runs.end(), later);
        Run top = runs.back();
        runs.pop_back();
        if (runs.empty()) {
            pieces.push_back({top.begin, top.end});
            break;
        }
        const int64_t next = runs.front().begin->spring;
        const ClusterVolumeChange* c = top.begin + 1;
        if (top.index < runs.front().index)
            while (c != top.end && c->spring <= next)
                ++c;
        else
            while (c != top.end && c->spring < next)
                ++c;
        pieces.push_back({top.begin, c});
        if (c == top.end) continue;
        top.begin = c;
        runs.push_back(top);
        std::push_heap(runs.begin(), runs.end(), later);
    }
    return pieces.size();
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
            if (!std::isfinite(c.change)) return false;
            if (c.cluster >= n) continue;
            scratch.largest[c.cluster] = std::max(scratch.largest[c.cluster], std::fabs(c.change));
            scratch.counts[c.cluster] += 1.0;
        }
    scratch.scale.assign(n, 0.0);
    for (size_t s = 0; s < n; ++s)
        scratch.scale[s] = orderFreeScale(scratch.largest[s], scratch.counts[s]);
    scratch.units.assign(n, 0);
    for (const ClusterVolumeLog& log : logs)
        for (const ClusterVolumeChange& c : log.changes())
            if (c.cluster < n && scratch.scale[c.cluster] > 0.0)
                scratch.units[c.cluster] += orderFreeUnits(c.change, scratch.scale[c.cluster]);
    for (size_t s = 0; s < n; ++s)
        totals[s] = scratch.scale[s] > 0.0 ? double(scratch.units[s]) / scratch.scale[s] : 0.0;
    return true;
}

} // namespace morvellattice
