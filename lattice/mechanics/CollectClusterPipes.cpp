// The clusters' inside fluid joints, flow sums and exit pipes for the
// plugging-ball operations.

#include "mechanics/ClusterPlugging.h"

#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "mechanics/ClusterPipeMaps.h"

namespace morvellattice {

// Refills each map from scratch, so one ClusterPipeMaps can be used again. The joints of all
// clusters are entered before the pipes are looked at, because a pipe's two ends may lie in
// different clusters.
void ClusterPlugging::collectClusterPipes(const PluggingParts& parts, ClusterPipeMaps& maps, bool unpluggedOnly) const {
    const std::vector<Clust*>& clusters = parts.clusterList();
    const size_t n = clusters.size();
    maps.considered.assign(n, 0);
    maps.flowSums.assign(n, 0.0);
    maps.jointClusters.clear();
    maps.exitPipes.assign(n, std::vector<Pipe*>());
    for (size_t c = 0; c < n; ++c) {
        const Clust* cluster = clusters[c];
        if (!cluster || (unpluggedOnly && cluster->isFullyPlugged())) continue;
        maps.considered[c] = 1;
        double sum = 0.0;
        for (const IFJoint* joint : cluster->fJointsIn()) {
            if (!joint) continue;
            sum += joint->getFlowRate(false);
            // Overwrites an earlier cluster's entry for a shared joint, while the flow sums of
            // both clusters keep its flow.
            maps.jointClusters[joint] = int32_t(c);
        }
        maps.flowSums[c] = sum;
    }

    const FluidJoint* network = parts.network;
    if (!network) return;
    for (Pipe* pipe : network->pipes()) {
        if (!pipe) continue;
        const int32_t a = maps.clusterOf(pipe->fjoint1_);
        const int32_t b = maps.clusterOf(pipe->fjoint2_);
        // Ends in clusters 2 and -1 file the pipe under 2; ends in 0 and 3 are both inside, so
        // that pipe is skipped.
        if ((a < 0) == (b < 0)) continue; // both ends inside, or neither
        maps.exitPipes[size_t(a >= 0 ? a : b)].push_back(pipe);
    }
}

} // namespace morvellattice
