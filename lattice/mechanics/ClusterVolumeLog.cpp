#include "mechanics/ClusterVolumeLog.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

void sumInSpringOrder(const WorkerClusterLogs& logs, std::vector<ClusterVolumeChange>& order,
                      std::vector<double>& totals) {
    std::fill(totals.begin(), totals.end(), 0.0);
    order.clear();
    for (const ClusterVolumeLog& log : logs)
        order.insert(order.end(), log.changes().begin(), log.changes().end());
    // A spring's changes all sit in one log, in the order they were made:
    // the stable sort keeps them so.
    std::stable_sort(order.begin(), order.end(),
                     [](const ClusterVolumeChange& a, const ClusterVolumeChange& b) { return a.spring < b.spring; });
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
    for (size_t s = 0; s < n; ++s) {
        if (scratch.largest[s] == 0.0) continue;
        // |sum| <= count x largest < 2^(e + k) <= 2^61 units.
        int e = 0, k = 0;
        std::frexp(scratch.largest[s], &e);
        std::frexp(scratch.counts[s], &k);
        scratch.scale[s] = std::ldexp(1.0, 61 - e - k);
    }
    scratch.units.assign(n, 0);
    for (const ClusterVolumeLog& log : logs)
        for (const ClusterVolumeChange& c : log.changes())
            if (c.cluster < n && scratch.scale[c.cluster] > 0.0)
                scratch.units[c.cluster] += int64_t(std::nearbyint(c.change * scratch.scale[c.cluster]));
    for (size_t s = 0; s < n; ++s)
        totals[s] = scratch.scale[s] > 0.0 ? double(scratch.units[s]) / scratch.scale[s] : 0.0;
    return true;
}

} // namespace morvellattice
