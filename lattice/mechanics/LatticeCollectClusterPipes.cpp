// The clusters' inside fluid joints, flow sums and exit pipes for the
// plugging-ball operations.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "mechanics/ClusterPipeMaps.h"

namespace morvellattice {

// Rebuilds maps from nothing, with the per-cluster vectors indexed like wells_.clusters. A cluster
// passed over keeps its place with considered 0, flow 0.0 and no pipes.
void Lattice::collectClusterPipes(ClusterPipeMaps& maps, bool unpluggedOnly) const {
    const size_t n = wells_.clusters.size();
    maps.considered.assign(n, 0);
    maps.flowSums.assign(n, 0.0);
    maps.jointClusters.clear();
    maps.exitPipes.assign(n, std::vector<Pipe*>());
    for (size_t c = 0; c < n; ++c) {
        const Clust* cluster = wells_.clusters[c];
        if (!cluster || (unpluggedOnly && cluster->isFullyPlugged())) continue;
        maps.considered[c] = 1;
        double sum = 0.0;
        for (const IFJoint* joint : cluster->fJointsIn()) {
            if (!joint) continue;
            sum += joint->getFlowRate(false);
            // A joint listed by two clusters adds its flow to both sums but stays mapped to the
            // later cluster.
            maps.jointClusters[joint] = int32_t(c);
        }
        maps.flowSums[c] = sum;
    }

    const Global* model = Global::instance();
    const FluidJoint* network = model ? model->fluidNetwork() : nullptr;
    // Without a fluid network the flow sums still stand and the pipe lists stay empty.
    if (!network) return;
    for (Pipe* pipe : network->pipes_) {
        if (!pipe) continue;
        const int32_t a = maps.clusterOf(pipe->fjoint1_);
        const int32_t b = maps.clusterOf(pipe->fjoint2_);
        if ((a < 0) == (b < 0)) continue; // both ends inside, or neither
        // Exactly one end has a cluster here: a = 3 and b = -1 files the pipe under cluster 3.
        maps.exitPipes[size_t(a >= 0 ? a : b)].push_back(pipe);
    }
}

} // namespace morvellattice
