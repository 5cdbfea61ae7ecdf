#pragma once
// Clusters for the hand-built flow model: a cluster of the lattice's list
// with a kind, an activity, perforations closed by balls and a fines budget.

#include "FlowNetworkSupport.h"
#include "fluid/PerforationClusters.h"

#include "fluid/Clust.h"

namespace flowtest {

inline Clust& addCluster(FlowModel& m, int32_t kind = 0, bool active = true, double finesBudget = 1e9,
                         int32_t perforations = 0, int32_t ballsPlugged = 0) {
    Clust* c = m.lattice->perforationClusters().addCluster(nullptr, DVect3(), 1.0, Lattice::nextClusterId(), false,
                                                           perforations, 0.0, 0.0, 0.0, kind, 0, DVect3(), DVect3(),
                                                           QString());
    c->active_ = active;
    c->ballsPlugged_ = ballsPlugged;
    c->finesVolume_ = finesBudget;
    return *c;
}

// A joint of the model attached to cluster (listed inside it when inside).
inline FJoint& clusterJoint(FlowModel& m, Clust* cluster, double aperture, double volume, bool inside = false) {
    FJoint& j = m.addJoint(DVect3(double(m.network->getNumberFJoints()), 0.0, 0.0), aperture);
    j.volume_ = volume;
    j.cluster_ = cluster;
    if (cluster && inside) cluster->fJointsIn_.push_back(&j);
    return j;
}

} // namespace flowtest
