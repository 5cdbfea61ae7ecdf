// Plugging balls in the simplified toughness-dominated regime: the
// clusters holding most fluid take the balls first.

#include "mechanics/ClusterPlugging.h"

#include "assembly/Global.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "fluid/StagePumping.h"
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
} // namespace

bool ClusterPlugging::plugByIncrementalVolume(const PluggingParts& parts, int balls, QString& error) const {
    FluidJoint* network = parts.network;
    if (!network) {
        error = QStringLiteral("Fluid mode not initialized.");
        return false;
    }
    network->updateClusterVolumes(0.0);

    // Candidates by decreasing volume (list order among equal volumes).
    const std::vector<Clust*>& clusters = parts.clusterList();
    std::vector<std::pair<double, size_t>> candidates;
    for (size_t c = 0; c < clusters.size(); ++c) {
        const Clust& cluster = *clusters[c];
        if (cluster.perforationCount_ >= 1 && !cluster.isFullyPlugged()) candidates.emplace_back(cluster.volume_, c);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    ClusterPipeMaps maps;
    collectClusterPipes(parts, maps, true);

    int64_t left = balls;
    for (size_t i = 0; i < candidates.size() && left > 0; ++i) {
        const size_t c = candidates[i].second;
        Clust& cluster = *clusters[c];
        const int64_t perforations = cluster.perforationCount_;
        const int64_t plugged = cluster.ballsPlugged_;
        const int64_t open = std::max<int64_t>(0, perforations - plugged);
        std::vector<Pipe*>& exits = maps.exitPipes[c];
        if (left < open) {
            // The cluster stays open: the first share (P + B) / N of its
            // exit pipes closes, and the balls are spent.
            cluster.ballsPlugged_ = int32_t(plugged + left);
            const int64_t count = int64_t(exits.size()) * (plugged + left) / perforations;
            for (int64_t k = 0; k < count; ++k)
                plug(*exits[size_t(k)]);
            break;
        }
        for (Pipe* pipe : exits)
            plug(*pipe);
        cluster.ballsPlugged_ = int32_t(perforations);
        cluster.pluggedVolume_ = cluster.volume_;
        left -= open;
    }

    if (parts.model)
        parts.model->stagePumping().updateStageVolumes(parts.model->L(), parts.model->fluidNetwork(), false, false);
    return true;
}

} // namespace morvellattice
