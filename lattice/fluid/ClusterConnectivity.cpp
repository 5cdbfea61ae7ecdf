// Connectivity path of the perforation clusters and the per-cluster
// exchanges and volume bookkeeping between steps.

#include "assembly/ModelBuildStages.h"
#include "cells/SpringCandidates.h"
#include "core/IMPIDomain.h"
#include "core/NodeArray.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/PerforationClusters.h"

#include "core/MpiReduce.h"
#include "morvel/IKernelOutput.h"
#include "worrin/Timer.h"

#include <mpi.h>

#include <vector>

namespace morvellattice {

// Seeding covers the whole list before the exchange, because setCluster leaves each joint's
// cross-section in areaIncrement_ and exchangeClusterValues then folds those shares into area_. In
// a split run both steps are collective, so every process has to pass the same clusters in the
// same order.
void PerforationClusters::initializeConnectivityPath(const std::vector<Clust*>& clusters, const NodeArray& nodes,
                                                     morvel::IKernelOutput* output) const {
    if (output) output->progress(-1, QStringLiteral("Initializing Connectivity Path."));
    for (Clust* cluster : clusters)
        buildClusterPath(nodes, *cluster, cluster->springsIn_);
    exchangeClusterValues(clusters);
    if (output) output->progress(101, QString());
}

int32_t PerforationClusters::buildClusterPath(const NodeArray& nodes, Clust& cluster,
                                              const QVector<ISpring*>& springs) const {
    const bool parallel = splitRun();
    for (ISpring* s : springs) {
        SpringML& spring = static_cast<SpringML&>(s->spring()->dataPart("Seeding a cluster path"));
        // Clusters of cluster records start their path only at cracks and
        // at permeable joints; the others at every inside spring.
        const bool intact = spring.brokenState() == 0;
        const bool closed = !spring.getJointProp() || spring.hasFlag(Spring::IMPERMEABLE_JOINT);
        if (intact && closed && cluster.kind_ == Clust::ClusterRecord) continue;

        const auto ends = springEnds(nodes, spring);
        for (Node* node : {ends.first, ends.second}) {
            node->setPathDistance(1);
            // Plain assignment: where springs of two clusters share a node, the cluster built last
            // keeps it.
            node->boreholeLink_ = &cluster;
        }
        if (FJoint* joint = spring.getFluidElement()) {
            // setCluster adds the joint's area only when the joint had no cluster yet, so building
            // the path again does not count it twice.
            joint->setCluster(&cluster);
            // Joints owned elsewhere stay out of the set in a split run, so the sum below counts
            // each joint once: 3 owned here and 2 on another process give 5 on both.
            if (!parallel || joint->isOwnedHere()) cluster.fluidJointSet_.insert(joint);
        }
    }

    int count = int(cluster.fluidJointSet_.size());
    if (parallel && mpiAvailable()) {
        int total = 0;
        mpiCheck(MPI_Allreduce(&count, &total, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce");
        count = total;
    }
    cluster.fluidJointCount_ = count;
    return count;
}

bool PerforationClusters::exchangeClusterValues(const std::vector<Clust*>& clusters) const {
    if (!splitRun()) return false;
    if (clusters.empty()) return true;

    // The exact sums of every process's shares: one process's bits.
    std::vector<FixedSum> sum(clusters.size());
    for (size_t i = 0; i < clusters.size(); ++i) {
        Clust& cluster = *clusters[i];
        // FJoint::setCluster adds to areaIncrement_ under this same lock; the copy keeps the lock
        // from being held during the reduction.
        cluster.lock_.acquire();
        sum[i] = cluster.areaIncrement_;
        cluster.lock_.release();
    }
    {
        morvel::ScopedTimer timer("Cluster comm time");
        if (mpiAvailable()) FixedSum::allReduce(sum.data(), sum.size());
    }

    for (size_t i = 0; i < clusters.size(); ++i) {
        Clust& cluster = *clusters[i];
        // The old area is taken before the sum goes in: area 2.0 with shares 0.3 and 0.2 ends as
        // area_ 2.5 and oldArea_ 2.0.
        cluster.oldArea_ = cluster.area_;
        cluster.area_ += sum[i].value();
        // Left in place, this share would be added again by the next exchange.
        cluster.areaIncrement_.clear();
    }
    return true;
}

void PerforationClusters::resetClusterSums(const std::vector<Clust*>& clusters, double value) const {
    for (Clust* cluster : clusters) {
        cluster->propVolume_ = value;
        cluster->placedProppant_ = value;
        cluster->volume_ = value;
    }
}

void PerforationClusters::resetClusterVolumeChange(const std::vector<Clust*>& clusters, double value) const {
    for (Clust* cluster : clusters)
        cluster->volumeInc_ = value;
}

// Adds the whole of volume_ at each call, so a repeated call within a step would count that volume
// twice.
void PerforationClusters::accumulateClusterStepVolumes(const std::vector<Clust*>& clusters,
                                                       bool flowRateHistory) const {
    if (!flowRateHistory) return;
    for (Clust* cluster : clusters)
        cluster->flowVolumeSum_ += cluster->volume_;
}

// Has to run before resetClusterSums, which overwrites the volume_ read here.
void PerforationClusters::keepOldClusterVolumes(const std::vector<Clust*>& clusters, bool flowRateHistory) const {
    for (Clust* cluster : clusters) {
        cluster->oldVolume_ = cluster->volume_;
        if (flowRateHistory) cluster->oldFlowVolumeSum_ += cluster->volume_;
    }
}

} // namespace morvellattice
