// The well's shares handed to the clusters' fluid joints, and the cluster
// pressures of a split run summed over all processes.

#include "core/MpiReduce.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"

#include "morvel/IKernelOutput.h"
#include "worrin/Accumulator.h"
#include "worrin/Timer.h"

#include <mpi.h>

#include <cmath>
#include <vector>

namespace morvellattice {

namespace {

constexpr double pi = 3.14159265358979323846;

bool fedDirectly(int32_t kind) { return kind == Clust::OpenHole || kind == Clust::PerforationTunnel; }

} // namespace

// Gives each node the mean pressure of its cluster's inside joints, summed over the processes. The
// early return leaves the previous pressures standing. Past it the reduction is collective, so the
// processes must agree on the node list and on the accumulation mode.
void FluidBorehole::exchangeClusterPressures(const FlowContext& ctx) {
    if (activeNodeCount_ == 0 || !ctx.mpiOn || nodes_.empty()) return;
    morvel::ScopedTimer comm("FJoint comm time");
    // Slot i belongs to node i + 1, as the first node takes no part; the empty test above keeps
    // this subtraction from wrapping round.
    const size_t count = nodes_.size() - 1;
    std::vector<double> local(count, 0.0);
    std::vector<double> total(count, 0.0);
    if (morvel::Accumulator::config_.deterministicType != 0) {
        // The sum one process makes of all the inside joints (Clust::updatePressure).
        OrderFreeSums sums(count);
        for (size_t i = 0; i < count; ++i) {
            const FluidBHNode& x = *nodes_[i + 1];
            if (!x.cluster_ || !inStage(x, ctx.time)) continue;
            // Single joint pressures go in, not a subtotal per process, because rounded subtotals
            // would depend on how the joints are split. The ownership test keeps a joint held by
            // several processes from entering more than once.
            for (const IFJoint* reader : x.cluster_->fJointsIn_)
                if (static_cast<const FJoint*>(reader)->isOwnedHere()) sums.add(i, reader->getPressure(false));
        }
        morvel::ScopedTimer reduce("Borehole logic-all-reduce");
        total = sums.sums(true);
    } else {
        for (size_t i = 0; i < count; ++i) {
            const FluidBHNode& x = *nodes_[i + 1];
            // A node without a cluster or outside its stage leaves 0.0 in its slot, so the array
            // keeps the same length on every process.
            if (x.cluster_ && inStage(x, ctx.time)) local[i] = x.cluster_->sumOwnedPressure();
        }
        morvel::ScopedTimer reduce("Borehole logic-all-reduce");
        mpiCheck(MPI_Allreduce(local.data(), total.data(), int(count), MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD),
                 "MPI_Allreduce");
    }
    for (size_t i = 0; i < count; ++i) {
        FluidBHNode& x = *nodes_[i + 1];
        if (!x.cluster_) {
            x.clusterPressure_ = 0.0;
            continue;
        }
        const int32_t c = x.cluster_->globalFluidJointCount_;
        // A total of 3.0e7 Pa over 3 joints gives 1.0e7 Pa; a cluster without joints gets 0
        // instead of a division by zero.
        const double mean = c != 0 ? total[i] / c : 0.0;
        x.clusterPressure_ = mean;
        x.cluster_->pressure_ = mean;
    }
}

void FluidBorehole::applyClusterInjection(double dt, const FlowContext& ctx) {
    for (size_t i = 1; i < nodes_.size(); ++i) {
        const FluidBHNode& x = *nodes_[i];
        Clust* cluster = x.cluster_;
        if (!cluster) continue;
        const bool in = inStage(x, ctx.time);

        if (!fedDirectly(cluster->kind_)) {
            // Kind 0: the share spread evenly over the inside joints.
            const int32_t c = cluster->globalFluidJointCount_;
            // A rate of 0.06 over 12 joints gives 0.005 each. Outside the stage the share is 0,
            // which also wipes the rate of an earlier stage.
            const double share = c != 0 && in ? x.clusterRate_ / c : 0.0;
            bool every = true;
            for (IFJoint* reader : cluster->fJointsIn_) {
                auto* joint = static_cast<FJoint*>(reader);
                if (!joint->isGhost_)
                    joint->injectionRate_ = share;
                else
                    every = false;
            }
            Clust::InsideRate& kept = cluster->insideRate_;
            kept.rate = share;
            // The count is stored only if every inside joint took the share; a single ghost makes
            // it -1.
            kept.count = every ? int32_t(cluster->fJointsIn_.size()) : -1;
            ++kept.writes;
            if (!in)
                for (IFJoint* reader : cluster->fJointsInOut_) {
                    auto* joint = static_cast<FJoint*>(reader);
                    if (!joint->isGhost_) joint->injectionRate_ = 0.0;
                }
            continue;
        }

        // Kinds 1 and 2: the well volume of the cluster takes the inflow
        // directly, dp = ((Q + F) dt - V) K_f / (pi r^2 L).
        double sums[2] = {0.0, 0.0}; // F, V
        for (IFJoint* reader : cluster->fJointsIn_) {
            auto* joint = static_cast<FJoint*>(reader);
            if (ctx.mpiOn && joint->isGhost_) continue;
            sums[0] += joint->flowRate_.toDouble();
            // Taking the value also zeroes it in the joint, so a volume is subtracted in one step
            // only.
            sums[1] += joint->takeReservedValue1();
        }
        if (ctx.mpiOn) {
            double total[2] = {0.0, 0.0};
            // Stands before the empty test below, so that a process holding none of the cluster's
            // joints still joins the collective call; otherwise the others would wait for it.
            mpiCheck(MPI_Allreduce(sums, total, 2, MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce");
            sums[0] = total[0];
            sums[1] = total[1];
        }
        if (cluster->fJointsIn_.isEmpty()) continue;
        const double length = (cluster->axisEnd_ - cluster->axisStart_).mag();
        const double volume = pi * cluster->radius_ * cluster->radius_ * length;
        // Written as a negated comparison so that a NaN volume is caught along with zero.
        if (!(volume > 0.0)) {
            // No well volume to take the flow: no increment, reported once.
            if (reportedEmptyClusters_.insert(cluster->id_).second && ctx.output)
                ctx.output->warning(QStringLiteral("Cluster %1 of borehole %2 has no well volume (radius %3 m, axis "
                                                   "length %4 m); its pressure is not raised by the injection.")
                                        .arg(cluster->getPrintableIndex(), name_)
                                        .arg(cluster->radius_)
                                        .arg(length));
            continue;
        }
        // With Q + F = 0.006 m3/s, dt = 0.5 s and V = 0.001 m3, the excess is 0.002 m3; at K_f =
        // 2e9 Pa and a well volume of 4 m3 the pressure rises by 1e6 Pa.
        const double dp = ((x.clusterRate_ + sums[0]) * dt - sums[1]) * ctx.bulkModulus / volume;
        for (IFJoint* reader : cluster->fJointsIn_) {
            auto* joint = static_cast<FJoint*>(reader);
            if (!joint->isGhost_) joint->pressure_ += dp;
        }
    }
}

} // namespace morvellattice
