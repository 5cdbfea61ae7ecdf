#pragma once
// What the plugging-ball operations know of the clusters' pipes for one
// call (ClusterPlugging::collectClusterPipes): per cluster of the lattice's list
// (by position) whether it is considered, the flow sum of its inside fluid
// joints and its exit pipes; per inside fluid joint the cluster it belongs
// to. Built on the calling thread and dropped at the end of the call.

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace morvellattice {

class IFJoint;
class Pipe;

struct ClusterPipeMaps {
    std::vector<uint8_t> considered;
    // m3/s: sum of the flow rates of fJointsIn (net inflow, negative for an
    // injecting cluster); 0 for a cluster not considered.
    std::vector<double> flowSums;
    // Fluid joint -> position of the last considered cluster whose
    // fJointsIn holds it.
    std::unordered_map<const IFJoint*, int32_t> jointClusters;
    // Pipes with exactly one end in jointClusters, in pipe-list order, filed
    // under that end's cluster.
    std::vector<std::vector<Pipe*>> exitPipes;

    // The cluster position of joint; -1 when it is in no considered cluster.
    int32_t clusterOf(const IFJoint* joint) const {
        const auto it = jointClusters.find(joint);
        return it == jointClusters.end() ? -1 : it->second;
    }
};

} // namespace morvellattice
