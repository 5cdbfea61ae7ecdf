#include "mechanics/ClusterVolumeLog.h"

#include "core/MpiReduce.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

void sumInSpringOrder(const WorkerClusterLogs& logs, std::vector<ClusterVolumeChange>& order,
                      std::vector<double>& totals) {
    std::fill(totals.begin(), totals.end(), 0.0);
    order.clear();
    // A log is a few runs of ascending springs (a worker's claims, each in
    // list order). The runs are found as the logs are joined and merged
    // pairwise, neighbour with neighbour, each merge taking the left run's
    // change first among equal springs: the order of a stable sort of the
    // joined logs, in about log2(runs) passes instead of a sort.
    thread_local std::vector<size_t> starts, nextStarts;
    thread_local std::vector<ClusterVolumeChange> merged;
    starts.clear();
    for (const ClusterVolumeLog& log : logs) {
        const std::vector<ClusterVolumeChange>& changes = log.changes();
        for (size_t i = 0; i < changes.size(); ++i)
            if (i == 0 || changes[i].spring < changes[i - 1].spring) starts.push_back(order.size() + i);
        order.insert(order.end(), changes.begin(), changes.end());
    }
    const auto bySpring = [](const ClusterVolumeChange& a, const ClusterVolumeChange& b) {
        return a.spring < b.spring;
    };
    while (starts.size() > 1) {
        merged.resize(order.size());
        nextStarts.clear();
        for (size_t r = 0; r < starts.size(); r += 2) {
            const size_t begin = starts[r];
            const size_t middle = r + 1 < starts.size() ? starts[r + 1] : order.size();
            const size_t end = r + 2 < starts.size() ? starts[r + 2] : order.size();
            nextStarts.push_back(begin);
            std::merge(order.begin() + std::ptrdiff_t(begin), order.begin() + std::ptrdiff_t(middle),
                       order.begin() + std::ptrdiff_t(middle), order.begin() + std::ptrdiff_t(end),
                       merged.begin() + std::ptrdiff_t(begin), bySpring);
        }
        order.swap(merged);
        starts.swap(nextStarts);
    }
    for (const ClusterVolumeChange& c : order)
        if (c.cluster < totals.size()) totals[c.cluster] += c.change;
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
