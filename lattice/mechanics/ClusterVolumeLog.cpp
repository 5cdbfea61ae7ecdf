#include "mechanics/ClusterVolumeLog.h"

#include <algorithm>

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

} // namespace morvellattice
