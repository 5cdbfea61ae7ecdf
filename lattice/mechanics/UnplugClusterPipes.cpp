// Taking the plugging balls out of the clusters' pipes.

#include "mechanics/ClusterPlugging.h"

#include "fluid/FluidJoint.h"
#include "mechanics/ClusterPipeMaps.h"

namespace morvellattice {

bool ClusterPlugging::unplugClusterPipes(const PluggingParts& parts) const {
    const FluidJoint* network = parts.network;
    if (!network || network->pipes().empty()) return false;
    ClusterPipeMaps maps;
    collectClusterPipes(parts, maps, false);
    // Every pipe touching a cluster's joint: besides the exit pipes, a pipe
    // between two clusters was plugged as an exit pipe of one of them
    // while the other was fully plugged.
    for (Pipe* pipe : network->pipes())
        if (pipe && (maps.clusterOf(pipe->fjoint1_) >= 0 || maps.clusterOf(pipe->fjoint2_) >= 0))
            pipe->plugged_ = false;
    return true;
}

} // namespace morvellattice
