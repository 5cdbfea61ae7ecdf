// Cluster links of the pipes: the cluster of a pipe's joints and the
// boundary pipes on which the flow law charges a cluster's perforation
// friction.

#include "fluid/FluidJoint.h"

#include "assembly/Global.h"
#include "core/ILattice.h"
#include "fluid/Clust.h"

#include "gorsk/Exception.h"

#include <set>
#include <unordered_map>

namespace morvellattice {

void FluidJoint::assignPipeClusters() {
    Global* model = model_;
    if (!model || !model->L()) throw Exception("FluidJoint::assignPipeClusters needs a model with a lattice");

    // Inside joint -> cluster; a joint listed twice keeps the later cluster.
    std::unordered_map<const IFJoint*, Clust*> inside;
    std::set<const Clust*> recounted;
    for (Clust* c : model->getLattice()->clusters()) {
        if (!c || c->kind_ != 0) continue;
        for (const IFJoint* j : c->fJointsIn_)
            inside[j] = c;
        c->pipeCount_ = 0;
        recounted.insert(c);
    }

    auto clusterOf = [&inside](const FJoint* j) -> Clust* {
        if (!j) return nullptr;
        const auto it = inside.find(j);
        return it == inside.end() ? nullptr : it->second;
    };
    for (Pipe* pipe : pipes_) {
        if (pipes_.isGhost(pipe)) continue;
        Clust* c1 = clusterOf(pipe->fjoint1_);
        Clust* c2 = clusterOf(pipe->fjoint2_);
        if (!c1 && !c2) {
            // Old links into a recounted cluster would not match its count.
            if (recounted.count(pipe->boundaryCluster_)) pipe->boundaryCluster_ = nullptr;
            if (recounted.count(pipe->cluster_)) pipe->cluster_ = nullptr;
            continue;
        }
        Clust* c = c1 ? c1 : c2;
        pipe->cluster_ = c;
        if (c1 && c2) {
            pipe->boundaryCluster_ = nullptr;
        } else {
            pipe->boundaryCluster_ = c;
            ++c->pipeCount_;
        }
    }
}

} // namespace morvellattice
