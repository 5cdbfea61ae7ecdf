// Plugging balls in the regular fluid regime: the clusters that push most
// fluid out of their joints take the balls first.

#include "mechanics/ClusterPlugging.h"

#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "mechanics/ClusterPipeMaps.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace morvellattice {

namespace {
void plug(Pipe& pipe) {
    pipe.flowRate_ = 0.0;
    pipe.plugged_ = true;
}
double flowOf(const FJoint* joint) { return joint ? joint->getFlowRate(false) : 0.0; }
} // namespace

bool ClusterPlugging::plugByInjectionRate(const PluggingParts& parts, int balls, QString& error) const {
    const FluidJoint* network = parts.network;
    if (!network) {
        error = QStringLiteral("Fluid mode not initialized.");
        return false;
    }
    if (network->pipes().empty()) {
        error = QStringLiteral("No balls were injected. No pipes were found on the model.");
        return false;
    }

    ClusterPipeMaps maps;
    collectClusterPipes(parts, maps, true);

    // Candidates by decreasing flow sum (list order among equal sums); the
    // last one injects most.
    const std::vector<Clust*>& clusters = parts.clusterList();
    std::vector<std::pair<double, size_t>> candidates;
    for (size_t c = 0; c < clusters.size(); ++c) {
        const Clust& cluster = *clusters[c];
        if (maps.considered[c] && cluster.perforationCount_ >= 1 && !cluster.isFullyPlugged())
            candidates.emplace_back(maps.flowSums[c], c);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    int64_t left = balls;
    while (left >= 1 && !candidates.empty()) {
        const size_t c = candidates.back().second;
        candidates.pop_back();
        Clust& cluster = *clusters[c];
        const int64_t perforations = cluster.perforationCount_;
        const int64_t open = std::max<int64_t>(0, perforations - cluster.ballsPlugged_);
        std::vector<Pipe*>& exits = maps.exitPipes[c];
        if (left < open) {
            // Every ball seats; the same share of the exit pipes closes,
            // those whose joints take the least flow (value = q1 + q2).
            cluster.ballsPlugged_ = int32_t(std::min(perforations, cluster.ballsPlugged_ + left));
            std::vector<std::pair<double, Pipe*>> values;
            values.reserve(exits.size());
            for (Pipe* pipe : exits)
                values.emplace_back(flowOf(pipe->fjoint1_) + flowOf(pipe->fjoint2_), pipe);
            std::stable_sort(values.begin(), values.end(),
                             [](const auto& a, const auto& b) { return a.first > b.first; });
            int64_t count = int64_t(exits.size()) * left / perforations;
            for (; count > 0 && !values.empty(); --count) {
                plug(*values.back().second);
                values.pop_back();
            }
            left = 0;
        } else {
            for (Pipe* pipe : exits)
                plug(*pipe);
            cluster.ballsPlugged_ = int32_t(perforations);
            left -= open;
        }
    }
    return true;
}

} // namespace morvellattice
