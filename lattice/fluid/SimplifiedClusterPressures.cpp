// Joint pressures of the simplified toughness-dominated regime: the
// cluster pressure, less its perforation drop, on the joints of the
// cluster's fracture, either directly or along an approximate pressure
// gradient from the path set outwards. Joint passes run over fixed blocks
// (fluid/JointBlocks.h).

#include "fluid/SimplifiedLogic.h"

#include "assembly/Global.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidPassSupport.h"
#include "fluid/StageRecord.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {

// Ramp length counted in steps of the current dt, not in seconds, so a growing step stretches a
// ramp already under way.
constexpr double rampSteps = 50.0;

using fluidpass::modelOf;

double ramped(double time, double dt, const FJoint& j, double target) {
    return j.spring_ ? SimplifiedLogic::rampPressure(time, dt, *j.spring_, target) : target;
}

// ---- Direct cluster pressures ----

struct DirectPass {
    const FJointArray* joints;
    double time;
    double dt;
};

void directBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    const DirectPass& pass = *static_cast<const DirectPass*>(data);
    FJoint* const* element = pass.joints->data();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        const Clust* c = j.cluster_;
        if (!c || !c->active_ || !j.isOpen() || !j.isOwnedHere()) continue;
        // Path-set joints take the full cluster pressure without a ramp; the perforation drop is
        // charged to the joints beyond them. When the cluster is fully plugged, those outer joints
        // keep the pressure they had.
        if (c->fluidJointSet_.count(&j))
            j.pressure_ = c->pressure_;
        else if (!c->isFullyPlugged())
            j.pressure_ = ramped(pass.time, pass.dt, j, c->pressure_ - c->pressureDrop_);
    }
}

// ---- Approximate gradient ----

struct GradientPass {
    FluidJoint* network;
    const Clust* cluster;
    double time;
    double dt;
    double viscosity;                 // Pa s
    double stageIncrement;            // Pa, the stage's last pressure change
    // Each block writes its own slot here and its own list below, so the workers need no lock, and
    // totals taken in block order do not depend on the thread count.
    double* bucket;                   // per block: path-set volume, m3
    std::vector<FJoint*>* candidates; // per block: joints still without upstream
};

// Shared by the survey and the gradient pass so that both treat the same joints. Requiring
// ownership also keeps copies out of the volume later summed over the processes.
bool inGradientPass(const GradientPass& pass, const FJoint& j) {
    return j.cluster_ == pass.cluster && j.isOpen() && j.isOwnedHere();
}

// Path-set volume, and the joints that look for an upstream first.
void gradientSurveyBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const GradientPass& pass = *static_cast<const GradientPass*>(data);
    FJoint* const* element = pass.network->joints().data();
    const std::set<FJoint*>& pathSet = pass.cluster->fluidJointSet_;
    double volume = 0.0;
    std::vector<FJoint*>& candidates = pass.candidates[block];
    // The lists outlive the call; without this, joints of the cluster handled before would be
    // searched again for this one.
    candidates.clear();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (!inGradientPass(pass, j)) continue;
        if (pathSet.count(&j))
            volume += j.volume_;
        else if (!j.upstream_)
            candidates.push_back(&j);
    }
    pass.bucket[block] = volume;
}

// New pressures from the pressures before the pass, kept until every block
// has read them.
void gradientBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    // Reading old pressures makes the result independent of the block order, but a change moves
    // outwards by one joint per call: a neighbour of the path set feels a new cluster pressure
    // now, the next joint outwards in the following call.
    const GradientPass& pass = *static_cast<const GradientPass*>(data);
    FJoint* const* element = pass.network->joints().data();
    FluidJoint::GradientResult* result = pass.network->gradientResults_.data();
    const std::set<FJoint*>& pathSet = pass.cluster->fluidJointSet_;
    const double velocity = pass.cluster->averageVelocity_;
    // Largest pressure change of a joint in one pass: a stage increment of 0.01 MPa allows 1 MPa.
    // An increment of exactly 0 switches the limit off below; it does not freeze the joints.
    const double limit = 100.0 * std::fabs(pass.stageIncrement);
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        // Codes for the apply pass: 0 leaves the joint alone, 1 stores the pressure, 2 stores it
        // and drops the upstream link. The reset is needed because the array is reused from
        // cluster to cluster.
        result[i].action = 0;
        if (!inGradientPass(pass, j) || pathSet.count(&j)) continue;
        const FJoint* u = j.upstream_;
        const bool uInSet = u && pathSet.count(const_cast<FJoint*>(u)) != 0;
        if (!u || !(u->upstream_ || uInSet)) {
            // No link back towards the path set: the pressure goes to 0. The link is dropped in
            // the apply pass, not here, since other blocks may still be testing this joint's
            // upstream_; the next survey then lists the joint for a new search.
            result[i] = {0.0, 2};
            continue;
        }
        const double pu = u->pressure_;
        if (pu == 0.0) continue;
        // Poiseuille drop over the joint distance at the front velocity.
        const double w = 0.5 * (j.aperture_ + u->aperture_);
        // With 0.001 Pa s, 0.1 m/s and a mean aperture of 1 mm this is 1200 Pa/m. A zero aperture
        // gives no drop instead of a division by zero.
        const double gradient = w != 0.0 ? 12.0 * pass.viscosity * velocity / (w * w) : 0.0;
        double drop = gradient > 0.0 ? gradient * (j.position_ - u->position_).mag() : 0.0;
        if (j.pluggedWithFines_) drop *= 50.0;
        // Charged once, at the step out of the path set; joints further out inherit it through
        // their upstream's pressure.
        if (uInSet) drop += pass.cluster->pressureDrop_;
        // The cap keeps 1 % of the upstream pressure: 5 MPa with a drop of 8 MPa gives a target of
        // 0.05 MPa, not a negative one.
        double p = ramped(pass.time, pass.dt, j, pu - std::min(drop, 0.99 * pu));
        const double change = p - j.pressure_;
        if (limit != 0.0 && std::fabs(change) > limit) p = j.pressure_ + (change > 0.0 ? limit : -limit);
        result[i] = {p, 1};
    }
}

void gradientApplyBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    const GradientPass& pass = *static_cast<const GradientPass*>(data);
    FJoint* const* element = pass.network->joints().data();
    const FluidJoint::GradientResult* result = pass.network->gradientResults_.data();
    for (uint64_t i = begin; i < end; ++i) {
        if (result[i].action == 0) continue;
        FJoint& j = *element[i];
        j.pressure_ = result[i].pressure;
        if (result[i].action == 2) j.upstream_ = nullptr;
    }
}

} // namespace

double SimplifiedLogic::rampPressure(double time, double dt, const SpringML& spring, double target) {
    if (!spring.pressureRamp() || !(dt > 0.0)) return target;
    const double k = (time - spring.rampStartTime()) / dt;
    if (!(k < rampSteps)) return target;
    // From 2 MPa towards 12 MPa, 10 steps after the ramp start: 2 x 0.8 + 12 x 0.2 = 4 MPa.
    return spring.rampStartPressure() * (1.0 - k / rampSteps) + target * k / rampSteps;
}

void SimplifiedLogic::distributeByGradient() {
    Global& model = modelOf(model_, "SimplifiedLogic::distributeByGradient");
    FluidJoint* network = model.fluidNetwork();
    for (StageRecord& s : model.stages()) {
        if (!s.active) continue;
        // Zeroed before the cluster loop, since each propagateClusterPressure call adds its own
        // path-set volume.
        s.buktVol = 0.0;
        for (Clust* c : s.clusters) {
            for (FJoint* j : c->fluidJointSet_)
                j->pressure_ = c->pressure_;
            if (network && !c->isFullyPlugged()) network->propagateClusterPressure(s, *c);
        }
    }
}

void FluidJoint::setClusterPressures(double dt) {
    Global& model = modelOf(model_, "FluidJoint::setClusterPressures");
    jointBlocks_.plan(uint64_t(fjoints_.size()));
    DirectPass pass{&fjoints_, model.clock().time, dt};
    jointBlocks_.run(&directBlock, &pass, morvel::ThreadPool::global_);
    // The copies of the joints take their owners' new pressures before the
    // next force pass reads them.
    model.runControl().exchangeFluidJoints(FluidJointValues::Pressure, 1005);
}

void FluidJoint::propagateClusterPressure(StageRecord& stage, Clust& cluster) {
    Global& model = modelOf(model_, "FluidJoint::propagateClusterPressure");
    double bucket[JointBlocks::maxBlocks] = {};
    const size_t blocks = jointBlocks_.plan(uint64_t(fjoints_.size()));
    if (upstreamCandidates_.size() < blocks) upstreamCandidates_.resize(blocks);
    gradientResults_.resize(fjoints_.size());
    // Built after both resizes, as it holds a raw pointer into upstreamCandidates_ that a later
    // resize could invalidate.
    GradientPass pass{this,
                      &cluster,
                      model.clock().time,
                      timeStep_,
                      fluidTable_.current().viscosity,
                      stage.pressureIncrement,
                      bucket,
                      upstreamCandidates_.data()};

    jointBlocks_.run(&gradientSurveyBlock, &pass, morvel::ThreadPool::global_);
    // Missing upstream links, one joint after the other in sequence order.
    for (size_t b = 0; b < blocks; ++b)
        for (FJoint* j : upstreamCandidates_[b]) {
            bool reached = false;
            j->upstream_ = j->findUpstream(&cluster, reached, model.L());
        }
    jointBlocks_.run(&gradientBlock, &pass, morvel::ThreadPool::global_);
    jointBlocks_.run(&gradientApplyBlock, &pass, morvel::ThreadPool::global_);

    double volume = 0.0;
    for (size_t b = 0; b < blocks; ++b)
        volume += bucket[b];
    if (splitRun()) {
        morvel::Timer::start("FJoint comm time");
        morvel::Timer::start("Fluid time-step-all-reduce");
        // Collective: every process has to get here once per cluster, in the same cluster order,
        // even when it owns none of the joints.
        mpiSumInPlace(&volume, 1);
        morvel::Timer::stop("Fluid time-step-all-reduce");
        morvel::Timer::stop("FJoint comm time");
    }
    stage.buktVol += volume;
    model.runControl().exchangeFluidJoints(FluidJointValues::Pressure, 1005);
}

} // namespace morvellattice
