// Cluster pressures and the area queries of the fracture-area histories.

#include "mechanics/ClusterPressures.h"

#include "assembly/LatticeStatistics.h"
#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <mpi.h>

namespace morvellattice {

namespace {

// Positions of the layer sums in Statistics::layerSums (mechanics/StimulatedArea.h).
constexpr int tensionConnected = 0; // broken springs, fluid joint active
constexpr int tensionPropped = 1;   // broken springs, fluid joint conductive
constexpr int shearConnected = 2;   // slipped joints, fluid joint active
constexpr int shearPropped = 3;     // slipped joints, fluid joint conductive
// Positions of the per-cluster maps in Statistics::clusterAreas.
constexpr int crackAreaMap = 0;
constexpr int jointAreaMap = 1;

// Entry j of a sum, 0 beyond its end.
double entry(const QVector<double>& values, int32_t j) { return j >= 0 && j < values.size() ? values[j] : 0.0; }

// Adds in index order from 0, so an empty vector gives 0.
double sumOf(const QVector<double>& values) {
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return sum;
}

} // namespace

// Sums first and divides afterwards, by one of two routes: order-free sums gathered for all
// clusters at once, or a plain sum with its own reduce per cluster. Both take the same joints:
// inside the cluster, in its path set and, in a split run, owned here.
void ClusterPressures::updateClusterPressures(const std::vector<Clust*>& clusters) const {
    const bool split = splitRun();
    // A split run without MPI available keeps the local sums and makes no collective call.
    const bool reduce = split && mpiAvailable();
    // In the deterministic modes the sums one process makes, whatever the split.
    const bool orderFree = morvel::Accumulator::config_.deterministicType != 0;
    // Sized 0 on the plain route, where nothing is added to it.
    OrderFreeSums sums(orderFree ? clusters.size() : 0);
    // A cluster without a path set (not activated yet) sums nothing.
    for (size_t c = 0; orderFree && c < clusters.size(); ++c) {
        if (clusters[c]->fluidJointSet_.empty()) continue;
        for (IFJoint* reader : clusters[c]->fJointsIn_) {
            FJoint* joint = static_cast<FJoint*>(reader);
            // Without the ownership test a joint present on two processes would add its pressure
            // twice to the reduced sum.
            if (!joint || (split && !joint->isOwnedHere())) continue;
            if (clusters[c]->fluidJointSet_.count(joint) != 0) sums.add(c, joint->getPressure(false));
        }
    }
    // Reached on the deterministic route even by a process that added nothing, since the reduction
    // inside needs every process to take part.
    const std::vector<double> orderFreeSums = orderFree ? sums.sums(reduce) : std::vector<double>();
    for (size_t c = 0; c < clusters.size(); ++c) {
        Clust* cluster = clusters[c];
        // p = sum(p_j over inside joints in the path set, owned here) / path count.
        double sum = 0.0;
        if (orderFree) {
            sum = orderFreeSums[c];
        } else if (!cluster->fluidJointSet_.empty()) {
            for (IFJoint* reader : cluster->fJointsIn_) {
                FJoint* joint = static_cast<FJoint*>(reader);
                if (!joint) continue;
                if (split && !joint->isOwnedHere()) continue;
                if (cluster->fluidJointSet_.count(joint) == 0) continue;
                sum += joint->getPressure(false);
            }
        }
        // This stays outside the path set test above: a process with an empty path set still has
        // to join with a sum of 0, or its reduces would pair up with those of other clusters.
        if (reduce && !orderFree) {
            double total = 0.0;
            mpiCheck(MPI_Allreduce(&sum, &total, 1, MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce");
            sum = total;
        }
        const int32_t pathCount = cluster->fluidJointCount_;
        // The divisor is the stored path count, not the number of joints summed. Two inside joints
        // at 2 and 4 MPa with a path count of 3 give 6 / 3 = 2 MPa.
        cluster->pressure_ = pathCount != 0 ? sum / double(pathCount) : 0.0;
    }
}

void ClusterPressures::resetClusterPressureDrops(const std::vector<Clust*>& clusters) const {
    for (Clust* cluster : clusters)
        cluster->pressureDrop_ = 0.0;
}

double ClusterPressures::stimulatedArea(const LatticeStatistics& stats, int32_t typeCode, int32_t kind, bool single,
                                        int32_t index) const {
    // Rejecting unknown codes here lets the flags below be set by exclusion: once 21 to 23 is
    // certain, "not 22" means 21 or 23.
    if (typeCode < 21 || typeCode > 23 || kind < 0 || kind > 2) return 0.0;
    const QVector<double>& tc = stats.layerSums[tensionConnected].values;
    const QVector<double>& tp = stats.layerSums[tensionPropped].values;
    const QVector<double>& sc = stats.layerSums[shearConnected].values;
    const QVector<double>& sp = stats.layerSums[shearPropped].values;
    const bool tension = typeCode != 22;
    const bool shear = typeCode != 21;
    const bool connected = kind != 1;
    const bool propped = kind != 0;
    // Adds the chosen sums for one layer. Type 23 with kind 0 takes tc and sc; type 21 with kind 2
    // takes tc and tp, so its connected and propped areas are added together.
    auto at = [&](int32_t j) {
        double v = 0.0;
        if (tension && connected) v += entry(tc, j);
        if (tension && propped) v += entry(tp, j);
        if (shear && connected) v += entry(sc, j);
        if (shear && propped) v += entry(sp, j);
        return v;
    };
    if (single) return at(index);
    double sum = 0.0;
    // The first sum sets the layer count even when it is not among those chosen; a shorter sum
    // reads 0 through entry for the layers it lacks.
    for (int32_t j = 0; j < tc.size(); ++j)
        sum += at(j);
    return sum;
}

// The cluster pointer serves as a map key alone and is never dereferenced here. With both flags
// off the result is 0.
double ClusterPressures::clusterFractureArea(const LatticeStatistics& stats, bool single, int32_t index,
                                             const Clust* cluster, bool withJoints, bool withCracks) const {
    double area = 0.0;
    const QMap<const Clust*, QVector<double>>& cracks = stats.clusterAreas[crackAreaMap].values;
    const QMap<const Clust*, QVector<double>>& joints = stats.clusterAreas[jointAreaMap].values;
    if (withCracks) {
        // constFind leaves the statistics untouched when the cluster is missing, so a query adds
        // no empty entry.
        const auto it = cracks.constFind(cluster);
        if (it != cracks.constEnd()) area += single ? entry(it.value(), index) : sumOf(it.value());
    }
    if (withJoints) {
        const auto it = joints.constFind(cluster);
        if (it != joints.constEnd()) area += single ? entry(it.value(), index) : sumOf(it.value());
    }
    return area;
}

} // namespace morvellattice
