// Proppant and second-fluid transport along the well: advection between
// the in-stage nodes with the well's flow, mixing of each node with its
// cluster's fluid joints, and the nodes' values taken back from the
// clusters at a run start or after a rebuild of the fluid network.

#include "assembly/Global.h"
#include "core/MpiReduce.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"

#include <mpi.h>

#include <algorithm>

namespace morvellattice {

namespace {

using Value = double FluidBHNode::*;

FluidBorehole::FlowContext modelContext(const FluidBHContainer& container) {
    const Global* model = container.model();
    return container.flowContext(model ? model->clock().time : 0.0);
}

// One quantity c (volume fraction, its pending change in increment) moved
// between the consecutive in-stage nodes u -> d by the flow q arriving at d
// over dt, at most half of the giving node's content.
void advect(FluidBHNode& u, FluidBHNode& d, bool uIsHead, double q, double dt, Value c, Value increment) {
    double m;
    if (q > 0.0)
        m = std::min(0.5 * (u.*c) * u.volume_, q * (u.*c) * dt);
    else
        m = std::max(-0.5 * (d.*c) * d.volume_, q * (d.*c) * dt);
    if (!uIsHead) u.*increment -= m / u.volume_;
    d.*increment += m / d.volume_;
}

// Volume, proppant and second-fluid content of the cluster's joints of both
// lists; owned joints only in a split run, then summed over all processes.
struct Content {
    double volume = 0.0;
    double proppant = 0.0;
    double fluid = 0.0;
};

Content clusterContent(const Clust& cluster, const FluidBorehole::FlowContext& ctx) {
    double sums[3] = {0.0, 0.0, 0.0};
    for (const QVector<IFJoint*>* list : {&cluster.fJointsIn_, &cluster.fJointsInOut_})
        for (const IFJoint* reader : *list) {
            const auto* j = static_cast<const FJoint*>(reader);
            if (ctx.mpiOn && j->isGhost_) continue;
            sums[0] += j->volume_;
            sums[1] += j->proppantConcentration_ * j->volume_;
            if (!ctx.singleFluid) sums[2] += j->twoFluid().fluidFraction * j->volume_;
        }
    if (ctx.mpiOn) mpiCheck(MPI_Allreduce(MPI_IN_PLACE, sums, 3, MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce");
    return {sums[0], sums[1], sums[2]};
}

// Writes the concentrations into every joint of both lists, ghosts included.
void writeCluster(const Clust& cluster, double proppant, bool withFluid, double fluid) {
    for (const QVector<IFJoint*>* list : {&cluster.fJointsIn_, &cluster.fJointsInOut_})
        for (IFJoint* reader : *list) {
            auto* j = static_cast<FJoint*>(reader);
            j->proppantConcentration_ = proppant;
            if (withFluid) j->setFluidFraction(fluid);
        }
}

} // namespace

void FluidBHContainer::transportProppant(double dt) {
    const FluidBorehole::FlowContext ctx = modelContext(*this);
    for (const auto& borehole : boreholes_)
        borehole->transportProppant(ctx, dt);
}

void FluidBHContainer::mixWithClusters() {
    const FluidBorehole::FlowContext ctx = modelContext(*this);
    for (const auto& borehole : boreholes_)
        borehole->mixWithClusters(ctx);
}

void FluidBHContainer::pullClusterConcentrations() {
    const FluidBorehole::FlowContext ctx = modelContext(*this);
    for (const auto& borehole : boreholes_)
        borehole->pullClusterConcentrations(ctx);
}

void FluidBHContainer::resetConcentrationsFromClusters() {
    const FluidBorehole::FlowContext ctx = modelContext(*this);
    for (const auto& borehole : boreholes_)
        borehole->resetConcentrationsFromClusters(ctx);
}

void FluidBorehole::transportProppant(const FlowContext& ctx, double dt) {
    if (applyProppantIntoClusters_ || nodes_.size() < 2) return;
    FluidBHNode* head = nodes_.front().get();
    FluidBHNode* u = head;
    for (size_t i = 1; i < nodes_.size(); ++i) {
        FluidBHNode& d = *nodes_[i];
        if (!inStage(d, ctx.time)) continue;
        const double q = d.flowRate_;
        // A node without volume can hold nothing to give or take.
        if (q != 0.0 && u->volume_ > 0.0 && d.volume_ > 0.0) {
            const bool uIsHead = u == head;
            advect(*u, d, uIsHead, q, dt, &FluidBHNode::proppantConcentration_, &FluidBHNode::proppantIncrement_);
            if (!ctx.singleFluid)
                advect(*u, d, uIsHead, q, dt, &FluidBHNode::fluidFraction_, &FluidBHNode::fluidFractionIncrement_);
        }
        u = &d;
    }
}

void FluidBorehole::mixWithClusters(const FlowContext& ctx) {
    const bool withFluid = !ctx.singleFluid;
    for (size_t i = 1; i < nodes_.size(); ++i) {
        FluidBHNode& x = *nodes_[i];
        if (applyProppantIntoClusters_) {
            // The pumped fraction reaches the clusters without travelling the well.
            if (x.cluster_) writeCluster(*x.cluster_, ctx.proppantFraction, withFluid, x.fluidFraction_);
        } else {
            // c = (c_X V_X + sum c_j V_j) / (V_X + sum V_j), increments folded in.
            const double v = x.volume_;
            const double p = (x.proppantConcentration_ + x.proppantIncrement_) * v;
            const double f = withFluid ? (x.fluidFraction_ + x.fluidFractionIncrement_) * v : 0.0;
            const Content c = x.cluster_ ? clusterContent(*x.cluster_, ctx) : Content();
            const double total = v + c.volume;
            if (total > 0.0) {
                x.proppantConcentration_ = (p + c.proppant) / total;
                if (withFluid) x.fluidFraction_ = (f + c.fluid) / total;
                if (x.cluster_) writeCluster(*x.cluster_, x.proppantConcentration_, withFluid, x.fluidFraction_);
            }
        }
        x.proppantIncrement_ = 0.0;
        x.fluidFractionIncrement_ = 0.0;
    }
}

void FluidBorehole::pullClusterConcentrations(const FlowContext& ctx) {
    for (size_t i = 1; i < nodes_.size(); ++i) {
        FluidBHNode& x = *nodes_[i];
        if (!x.cluster_) continue;
        const Content c = clusterContent(*x.cluster_, ctx);
        if (!(c.volume > 0.0)) continue;
        x.proppantConcentration_ = c.proppant / c.volume;
        if (!ctx.singleFluid) x.fluidFraction_ = c.fluid / c.volume;
    }
}

void FluidBorehole::resetConcentrationsFromClusters(const FlowContext& ctx) {
    const bool withFluid = !ctx.singleFluid;
    for (size_t i = 1; i < nodes_.size(); ++i) {
        FluidBHNode& x = *nodes_[i];
        if (const Clust* cluster = x.cluster_) {
            double proppant = 0.0;
            double fluid = 0.0;
            int count = 0;
            for (const QVector<IFJoint*>* list : {&cluster->fJointsIn_, &cluster->fJointsInOut_})
                for (const IFJoint* reader : *list) {
                    const auto* j = static_cast<const FJoint*>(reader);
                    proppant += j->proppantConcentration_;
                    fluid += j->twoFluid().fluidFraction;
                    ++count;
                }
            if (count > 0) {
                x.proppantConcentration_ = proppant / count;
                if (withFluid) x.fluidFraction_ = fluid / count;
            }
        }
        x.proppantIncrement_ = 0.0;
        if (withFluid) x.fluidFractionIncrement_ = 0.0;
    }
}

} // namespace morvellattice
