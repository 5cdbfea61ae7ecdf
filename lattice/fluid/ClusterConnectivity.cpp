// Connectivity path of the perforation clusters and the per-cluster
// exchanges and volume bookkeeping between steps.

#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/SpringCandidates.h"
#include "core/IMPIDomain.h"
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

namespace {

void progress(const Lattice& lattice, int code, const QString& text) {
    if (morvel::IKernelOutput* output = lattice.runSettings().output) output->progress(code, text);
}

} // namespace

void PerforationClusters::initializeConnectivityPath(Lattice& lattice) const {
    progress(lattice, -1, QStringLiteral("Initializing Connectivity Path."));
    for (Clust* cluster : lattice.wells().clusters)
        buildClusterPath(lattice, *cluster, cluster->springsIn_);
    exchangeClusterValues(lattice);
    progress(lattice, 101, QString());
}

int32_t PerforationClusters::buildClusterPath(Lattice& lattice, Clust& cluster,
                                              const QVector<ISpring*>& springs) const {
    const bool parallel = splitRun();
    for (ISpring* s : springs) {
        SpringML& spring = static_cast<SpringML&>(s->spring()->dataPart("Seeding a cluster path"));
        // Clusters of cluster records start their path only at cracks and
        // at permeable joints; the others at every inside spring.
        const bool intact = spring.brokenState() == 0;
        const bool closed = !spring.getJointProp() || spring.hasFlag(Spring::IMPERMEABLE_JOINT);
        if (intact && closed && cluster.kind_ == Clust::ClusterRecord) continue;

        const auto ends = springEnds(lattice.nodeArray(), spring);
        for (Node* node : {ends.first, ends.second}) {
            node->setPathDistance(1);
            node->boreholeLink_ = &cluster;
        }
        if (FJoint* joint = spring.getFluidElement()) {
            joint->setCluster(&cluster);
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

bool PerforationClusters::exchangeClusterValues(Lattice& lattice) const {
    std::vector<Clust*>& clusters = lattice.wells().clusters;
    if (!splitRun()) return false;
    if (clusters.empty()) return true;

    std::vector<double> local(clusters.size());
    for (size_t i = 0; i < clusters.size(); ++i) {
        Clust& cluster = *clusters[i];
        cluster.lock_.acquire();
        local[i] = cluster.areaIncrement_;
        cluster.lock_.release();
    }
    std::vector<double> sum = local;
    {
        morvel::ScopedTimer timer("Cluster comm time");
        if (mpiAvailable())
            mpiCheck(MPI_Allreduce(local.data(), sum.data(), int(local.size()), MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD),
                     "MPI_Allreduce");
    }

    for (size_t i = 0; i < clusters.size(); ++i) {
        Clust& cluster = *clusters[i];
        cluster.oldArea_ = cluster.area_;
        cluster.area_ += sum[i];
        cluster.areaIncrement_ = 0.0;
    }
    return true;
}

void PerforationClusters::resetClusterSums(Lattice& lattice, double value) const {
    for (Clust* cluster : lattice.wells().clusters) {
        cluster->propVolume_ = value;
        cluster->placedProppant_ = value;
        cluster->volume_ = value;
    }
}

void PerforationClusters::resetClusterVolumeChange(Lattice& lattice, double value) const {
    for (Clust* cluster : lattice.wells().clusters)
        cluster->volumeInc_ = value;
}

void PerforationClusters::accumulateClusterStepVolumes(Lattice& lattice, bool flowRateHistory) const {
    if (!flowRateHistory) return;
    for (Clust* cluster : lattice.wells().clusters)
        cluster->flowVolumeSum_ += cluster->volume_;
}

void PerforationClusters::keepOldClusterVolumes(Lattice& lattice, bool flowRateHistory) const {
    for (Clust* cluster : lattice.wells().clusters) {
        cluster->oldVolume_ = cluster->volume_;
        if (flowRateHistory) cluster->oldFlowVolumeSum_ += cluster->volume_;
    }
}

} // namespace morvellattice
