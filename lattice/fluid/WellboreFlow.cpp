// Wellbore flow: the head's rate from its constant rate or schedule, the
// equal split over the clusters of the current stage and its relaxation
// toward equal well and cluster pressures.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBHSegment.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidTable.h"
#include "fluid/PumpingState.h"
#include "fluid/WellSchedules.h"
#include "model/ModelData.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {

void setNodeActivity(const FluidBorehole& well, FluidBHNode& node, bool active) {
    FluidBorehole::setActivity(node.cluster_, active, well.modelLattice());
}

} // namespace

// Without a model only time and mpiOn are set; without a fluid network the fluid values and
// stepSpan keep the defaults of FlowContext.
FluidBorehole::FlowContext FluidBHContainer::flowContext(double time) const {
    FluidBorehole::FlowContext ctx;
    ctx.time = time;
    ctx.mpiOn = splitRun() && mpiAvailable();
    const Global* model = model_;
    if (!model) return ctx;
    ctx.output = model->output();
    ctx.proppantFraction = model->pumping().currentFraction;
    if (const FluidJoint* network = model->fluidNetwork()) {
        ctx.singleFluid = network->isSingleFluid();
        const FluidRecord& fluid = network->fluidTable_.current();
        ctx.behaviorIndex = fluid.behaviorIndex;
        ctx.bulkModulus = fluid.bulkModulus;
        const Lattice* lattice = model->L();
        const ModelData* data = lattice ? lattice->runSettings().modelData : nullptr;
        ctx.secondFluid = !network->isSingleFluid() && data && data->fluid.fluidType != data->fluid.baseFluidType;
        ctx.stepSpan = network->explicitStepSpan();
    }
    return ctx;
}

void FluidBHContainer::initializeFlow() {
    const FluidBorehole::FlowContext ctx = flowContext(model_ ? model_->clock().time : 0.0);
    for (const auto& borehole : boreholes_)
        borehole->initializeFlow(ctx);
}

// The rate comes before the relaxation because RelaxStep shares out the flow that
// calcWellboreFlowRate sets for this time.
void FluidBHContainer::stepWellboreFlow(double time, double dt) {
    const FluidBorehole::FlowContext ctx = flowContext(time);
    for (const auto& borehole : boreholes_) {
        borehole->calcWellboreFlowRate(ctx, dt);
        borehole->RelaxStep(fluidPressureGradient_, dt, ctx);
    }
}

void FluidBorehole::initializeFlow(const FlowContext& ctx) {
    const double t = ctx.time;
    activeNodeCount_ = 0;
    for (const auto& node : nodes_) {
        if (!node->cluster_) continue;
        const bool in = inStage(*node, t);
        setNodeActivity(*this, *node, in);
        if (in) ++activeNodeCount_;
    }
    const size_t count = nodes_.size();
    if (wellPressures_.size() != count) wellPressures_.resize(count, 0.0);
    if (pressureDrops_.size() != (count ? count - 1 : 0)) pressureDrops_.resize(count ? count - 1 : 0, 0.0);
    if (nodes_.empty()) return;

    FluidBHNode& head = *nodes_.front();
    if (!head.rateControlled_) return;
    zeroRates(true);
    FluidBHNode* first = firstInStage(t);
    if (!first) return;

    if (head.fixedRate_ != 0.0) {
        head.flowRate_ = head.fixedRate_;
    } else if (head.schedule_ && !head.schedule_->empty()) {
        const std::vector<InjectionRate>& rows = *head.schedule_;
        if (size_t(head.scheduleIndex_) >= rows.size()) {
            zeroRates(true);
            deactivateAll();
            return;
        }
        const InjectionRate& row = rows[size_t(head.scheduleIndex_)];
        head.proppantConcentration_ = row.initialProppantConcentration;
        head.fluidFraction_ = 0.0;
        // A row that starts from zero makes the share 0. The first node's clusterRate_ then stays
        // 0, which RelaxStep takes as its sign to split the rate once flow sets in.
        head.flowRate_ = row.initialValue;
        // Later rows need no name here, since calcWellboreFlowRate stores it before calling this
        // method.
        if (head.scheduleIndex_ == 0) stageName_ = row.stageName;
    }

    // Equal shares; an in-stage node without cluster takes one too. Without
    // an active cluster node there is nothing to share.
    const double share = activeNodeCount_ > 0 ? head.flowRate_ / activeNodeCount_ : 0.0;
    size_t i = 1;
    for (; nodes_[i].get() != first; ++i) {
        nodes_[i]->flowRate_ = 0.0;
        nodes_[i]->clusterRate_ = 0.0;
        setNodeActivity(*this, *nodes_[i], false);
    }
    first->flowRate_ = head.flowRate_;
    first->clusterRate_ = share;
    setNodeActivity(*this, *first, true);
    if (activeNodeCount_ < 2) return;

    // Down the well, each node gets what its predecessor did not take.
    size_t last = 0;
    for (++i; i < count; ++i) {
        FluidBHNode& x = *nodes_[i];
        const FluidBHNode& p = *nodes_[i - 1];
        const bool in = inStage(x, t);
        x.flowRate_ = p.flowRate_ - p.clusterRate_;
        x.clusterRate_ = in ? share : 0.0;
        setNodeActivity(*this, x, in);
        if (in) last = i;
    }
    if (last == 0) return;
    // The last in-stage node takes the remainder.
    FluidBHNode& l = *nodes_[last];
    l.clusterRate_ = l.flowRate_;
    setNodeActivity(*this, l, inStage(l, t));
    if (last + 1 < count) {
        FluidBHNode& after = *nodes_[last + 1];
        setNodeActivity(*this, after, inStage(after, t));
        after.flowRate_ = 0.0;
    }
}

// Moves the schedule on to the row that holds the time and sets the head from it. A row applies
// for startTime < t <= finishTime: with rows ending at 10 s and 20 s, t = 10 still uses the first
// and t = 10.5 the second. The index is only advanced here, so time must not run backwards between
// calls.
void FluidBorehole::calcWellboreFlowRate(const FlowContext& ctx, double dt) {
    if (nodes_.empty()) return;
    const double t = ctx.time;
    FluidBHNode& head = *nodes_.front();
    if (!head.rateControlled_ && head.fixedRate_ == 0.0 && !head.schedule_) return;

    if (head.fixedRate_ != 0.0) {
        // Empty pressureDrops_ tells that a well of two or more nodes has not been initialized.
        // Later calls renew the first in-stage node's inflow and leave the relaxed shares alone.
        if (pressureDrops_.empty()) initializeFlow(ctx);
        if (FluidBHNode* first = firstInStage(t)) first->flowRate_ = head.fixedRate_;
        return;
    }
    if (!head.schedule_) {
        zeroRates(true);
        return;
    }
    const std::vector<InjectionRate>& rows = *head.schedule_;
    if (rows.empty() || size_t(head.scheduleIndex_) >= rows.size()) return;

    // One call can pass several short rows. The end test must follow each increment, because the
    // loop condition reads the row at the new index.
    while (t > rows[size_t(head.scheduleIndex_)].finishTime) {
        ++head.scheduleIndex_;
        if (size_t(head.scheduleIndex_) == rows.size()) {
            zeroRates(true);
            deactivateAll();
            return;
        }
    }
    const InjectionRate& row = rows[size_t(head.scheduleIndex_)];
    if (t <= row.startTime) {
        // This name is a marker: RelaxStep stops on it when several nodes share the stage, and a
        // following row with another name sets off initializeFlow when pumping resumes.
        stageName_ = QString::fromLatin1(inactiveStageName);
        zeroRates(true);
        setClustersActive(false);
        return;
    }
    // Successive rows with the same stage name keep the shares reached by relaxation; a new name
    // brings back the equal split. The name has to be stored, or the test would hold again at the
    // next sub-step of a later row.
    if (row.stageName != stageName_) {
        stageName_ = row.stageName;
        initializeFlow(ctx);
    }

    const double duration = row.finishTime - row.startTime;
    if (duration > 0.0) {
        // Linear in time, taken at the middle of the sub-step.
        const double tau = 0.5 * dt + t - row.startTime;
        // For a row from 0 to 100 s that rises from 0 to 0.02 m3/s, t = 50 and dt = 2 give tau =
        // 51 and a rate of 0.0102. A row of another type than Rate gives no flow, yet its proppant
        // concentration is still followed.
        head.flowRate_ = tau > 0.0 && row.boundaryConditionType == InjectionRate::Rate
                             ? alongRow(row.initialValue, row.finalValue, tau, duration)
                             : 0.0;
        head.proppantConcentration_ =
            alongRow(row.initialProppantConcentration, row.finalProppantConcentration, tau, duration);
        head.fluidFraction_ = ctx.secondFluid ? 1.0 : 0.0;
    }
}

// Shares the head's rate among the in-stage clusters. A single active node takes all of it; with
// several, well pressures are built from friction and elevation, flowCorrection shifts the shares
// by them, and the flows are passed down the well again.
void FluidBorehole::RelaxStep(double gradient, double dt, const FlowContext& ctx) {
    if (nodes_.empty()) return;
    const double t = ctx.time;
    const size_t count = nodes_.size();
    if (wellPressures_.size() < count) wellPressures_.resize(count, 0.0);
    if (pressureDrops_.size() < count - 1) pressureDrops_.resize(count - 1, 0.0);
    FluidBHNode& head = *nodes_.front();

    // Has to run before the pressures are read: in an MPI run refresh leaves clusterPressure_
    // alone, so the mean rests on the values present after this exchange.
    exchangeClusterPressures(ctx);
    const int32_t n = activeNodeCount_;
    auto refresh = [&ctx](FluidBHNode& x) {
        if (!ctx.mpiOn) x.clusterPressure_ = x.cluster_ ? x.cluster_->updatePressure() : 0.0;
    };

    if (n == 1) {
        for (size_t i = 1; i < count; ++i) {
            FluidBHNode& x = *nodes_[i];
            refresh(x);
            if (inStage(x, t))
                x.flowRate_ = x.clusterRate_ = head.flowRate_;
            else
                x.clusterRate_ = x.flowRate_;
        }
        applyClusterInjection(dt, ctx);
        return;
    }
    if (n <= 0) {
        for (size_t i = 1; i < count; ++i) {
            nodes_[i]->clusterPressure_ = 0.0;
            nodes_[i]->clusterRate_ = 0.0;
        }
        applyClusterInjection(dt, ctx);
        return;
    }
    if (head.schedule_ && stageName_ == QLatin1String(inactiveStageName)) return;

    // Mean cluster pressure of the stage.
    double sum = 0.0;
    for (size_t i = 1; i < count; ++i) {
        FluidBHNode& x = *nodes_[i];
        if (!inStage(x, t)) continue;
        refresh(x);
        sum += x.clusterPressure_;
    }
    const double mean = sum / n;

    // Switch-on: the stage's first sub-step with flow splits it equally.
    FluidBHNode* first = firstInStage(t);
    if (first) {
        first->flowRate_ = head.flowRate_;
        // Flow in the head while the first node's cluster takes nothing marks the switch-on.
        // Pressures do not affect the shares in this sub-step. Nodes outside the stage are bridged
        // through previous, and the last in-stage node takes what is left.
        if (head.flowRate_ != 0.0 && first->clusterRate_ == 0.0) {
            const double q = head.flowRate_ / n;
            size_t from = 1;
            while (nodes_[from].get() != first)
                ++from;
            for (size_t i = from; i < count; ++i)
                nodes_[i]->clusterRate_ = inStage(*nodes_[i], t) ? q : 0.0;
            FluidBHNode* previous = first;
            for (size_t i = from + 1; i < count; ++i) {
                FluidBHNode& x = *nodes_[i];
                if (!inStage(x, t)) {
                    x.flowRate_ = 0.0;
                    continue;
                }
                x.flowRate_ = std::max(0.0, previous->flowRate_ - previous->clusterRate_);
                previous = &x;
            }
            previous->clusterRate_ = previous->flowRate_;
            applyClusterInjection(dt, ctx);
            return;
        }
    }

    // Pressure drops between successive in-stage nodes: friction R Q^n of
    // the well since the previous one, less the hydrostatic gain Z g_f.
    double r = 0.0;
    double z = 0.0;
    double weighted = 0.0;
    size_t drops = 0;
    const FluidBHSegment* segment = segments_.size() > 1 ? segments_[1].get() : nullptr;
    for (size_t i = 1; i < count && segment; ++i, segment = segment->next_) {
        // Both sums keep growing across nodes outside the stage, so a drop covers the segments
        // passed since the last in-stage node. The segment pointer advances in step with i.
        r += segment->resistance_;
        z += segment->elevationDrop_;
        const FluidBHNode& x = *nodes_[i];
        if (!inStage(x, t)) continue;
        const double q = x.flowRate_;
        // The sign is split off because std::pow of a negative base with a fractional exponent
        // gives NaN; friction thus keeps the direction of the flow.
        const double friction = ctx.behaviorIndex == 1.0 || q == 0.0
                                    ? r * q
                                    : r * (q > 0.0 ? 1.0 : -1.0) * std::pow(std::fabs(q), ctx.behaviorIndex);
        const double d = friction - z * gradient;
        pressureDrops_[drops] = d;
        ++drops;
        weighted += double(drops) * d;
        r = 0.0;
        z = 0.0;
    }
    if (drops == 0) {
        zeroRates(true);
        applyClusterInjection(dt, ctx);
        return;
    }

    // Well pressures at the in-stage nodes, upward from the deepest, so that
    // their mean is the mean cluster pressure.
    wellPressures_[drops] = mean - weighted / n;
    for (size_t j = drops; j >= 1; --j)
        wellPressures_[j - 1] = wellPressures_[j] + pressureDrops_[j - 1];

    flowCorrection(ctx);

    // What an in-stage node does not take flows on down the well.
    size_t last = 0;
    for (size_t i = 1; i < count; ++i) {
        const FluidBHNode& x = *nodes_[i];
        if (!inStage(x, t)) continue;
        last = i;
        if (i + 1 < count) nodes_[i + 1]->flowRate_ = x.flowRate_ - x.clusterRate_;
    }
    if (last != 0) {
        // Replaces the correction just made for the deepest in-stage node: it takes all that
        // arrives, leaving nothing for the node below.
        nodes_[last]->clusterRate_ = nodes_[last]->flowRate_;
        if (last + 1 < count) nodes_[last + 1]->flowRate_ = 0.0;
    }
    applyClusterInjection(dt, ctx);
}

void FluidBorehole::flowCorrection(const FlowContext& ctx) {
    const int32_t n = activeNodeCount_;
    if (n <= 0 || nodes_.empty()) return;
    const double t = ctx.time;
    const FluidBHNode* first = firstInStage(t);
    const double q = first ? first->flowRate_ / n : 0.0;
    // The nudge is per explicit fluid step: a sub-step that spans s of them
    // (an implicit one) takes s nudges at once, so that the shares relax at
    // the same pace in simulated time whatever step the fluid takes, but
    // never more than the whole relative pressure gap at once (gain 1).
    const double gain = std::min(relaxationFactor_ * std::max(ctx.stepSpan, 0.0), std::max(relaxationFactor_, 1.0));
    size_t k = 0;
    for (size_t i = 1; i < nodes_.size(); ++i) {
        FluidBHNode& x = *nodes_[i];
        if (!inStage(x, t)) {
            x.clusterRate_ = 0.0;
            continue;
        }
        // dQ = (p_well - p_cluster) gain |q| / max(|p_well|, 1e5), bounded by the total.
        const double w = k < wellPressures_.size() ? wellPressures_[k] : 0.0;
        // A well pressure of 10 MPa against 9.8 MPa in the cluster, with q = 0.01 and gain 0.5,
        // adds 2e5 * 0.005 / 1e7 = 1e-4 m3/s. The floor of 1e5 keeps the divisor away from zero at
        // low well pressure.
        x.clusterRate_ += (w - x.clusterPressure_) * (gain * std::fabs(q)) / std::max(std::fabs(w), 1e5);
        if (std::fabs(x.clusterRate_) > std::fabs(q * n))
            x.clusterRate_ = (x.clusterRate_ / std::fabs(x.clusterRate_)) * q * n;
        ++k;
    }
}

} // namespace morvellattice
