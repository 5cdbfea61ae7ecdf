#include "mechanics/ClusterVolumeLog.h"

#include "core/MpiReduce.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

bool arrangeInSpringOrder(const WorkerClusterLogs& logs, SpringOrderScratch& scratch) {
    // A log is a few runs of ascending springs (a worker's claims, each in
    // list order); runs of different workers mostly cover springs apart.
    std::vector<SpringOrderScratch::Run>& runs = scratch.runs;
    runs.clear();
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
    // By first spring, in the joined order among equal ones: the runs'
    // changes in turn are then the stable sort when each run's last spring
    // is below the next one's first, or equal to it with the run the
    // earlier in the joined logs.
    std::sort(runs.begin(), runs.end(), [](const SpringOrderScratch::Run& a, const SpringOrderScratch::Run& b) {
        return a.begin->spring < b.begin->spring || (a.begin->spring == b.begin->spring && a.index < b.index);
    });
    bool apart = true;
    for (size_t r = 1; r < runs.size() && apart; ++r) {
        const int64_t last = (runs[r - 1].end - 1)->spring, next = runs[r].begin->spring;
        apart = last < next || (last == next && runs[r - 1].index < runs[r].index);
    }
    if (apart) return true;

    // Overlapping runs: the joined logs merged pairwise, neighbour with
    // neighbour, each merge taking the left run's change first among equal
    // springs, in about log2(runs) passes instead of a sort.
    std::vector<ClusterVolumeChange>& order = scratch.order;
    std::vector<ClusterVolumeChange>& merged = scratch.merged;
    std::vector<size_t>& starts = scratch.starts;
    std::vector<size_t>& nextStarts = scratch.nextStarts;
    order.clear();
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
    return false;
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
