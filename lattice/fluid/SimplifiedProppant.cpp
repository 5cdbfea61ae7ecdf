// Proppant of the simplified toughness-dominated regime, spread over the
// clusters' fractures after the mechanical steps: along the pipes from a
// stage bucket (approximate pressure gradient), or as a uniform share of
// the stage's injected proppant.

#include "fluid/SimplifiedLogic.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidPassSupport.h"
#include "fluid/PipeFlow.h"
#include "fluid/StageRecord.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"

#include <algorithm>
#include <vector>

namespace morvellattice {

namespace {

using fluidpass::modelOf;

// Proppant settings: the borehole network's, else the model's defaults.
struct SimplifiedProppantSettings {
    double particleDensity = 0.0;  // kg/m3
    double particleDiameter = 0.0; // m
    double screenOutRatio = 1.0;
    std::vector<DVect3> settlingTable; // (hindered-settling factor, concentration, 0)
};

// With a borehole network the settling table comes from that network alone, even when it has no
// rows; the run description's table is read only when there is no network.
SimplifiedProppantSettings proppantSettings(const Global& model) {
    SimplifiedProppantSettings p;
    p.particleDensity = model.proppant().particleDensity;
    p.particleDiameter = model.proppant().particleDiameter;
    p.screenOutRatio = model.proppant().screenOutRatio;
    if (const FluidBHContainer* bh = model.boreholeNetwork()) {
        p.particleDensity = bh->particleDensity_;
        p.particleDiameter = bh->particleDiameter_;
        p.screenOutRatio = bh->screenOutRatio_;
        for (const FluidBHContainer::TableRow& row : bh->settlingVelocityTable_)
            p.settlingTable.push_back(DVect3(row.value, row.key, row.third));
    } else if (const ModelData* description = model.L()->runSettings().modelData) {
        p.settlingTable = description->proppant.settlingVelocityVsConcentration;
    }
    return p;
}

// ---- Transport along the pipes of one cluster ----
// Pipe phase: every pipe leaves the volume it moves into fjoint1_ on
// itself. Joint phase: every joint of the cluster outside the path set adds
// its stamped pipes' shares per unit volume in pipe order (no locks; the
// same sums at any thread count).

struct TransportPass {
    FluidJoint* network;
    const Clust* cluster;
    double dt;
    double viscosity;        // Pa s
    double velocityFactor;   // the regime's fluid velocity factor
    double settlingVelocity; // m/s, Stokes; applied when negative
    double screen;           // Dp B, m
    double maxConcentration;
    const std::vector<DVect3>* settlingTable;
    // Marks the pipes written in the current pass, so transfers left on other pipes by earlier
    // passes or clusters are ignored without being cleared.
    uint64_t stamp;
    double* out; // per block: proppant leaving the path set, m3
};

// Reads the joints and writes only to its own pipes and its own out slot, so blocks can run in any
// order; concentrations stay unchanged until applyBlock.
void transportBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const TransportPass& pass = *static_cast<const TransportPass*>(data);
    const PipeArray& pipes = pass.network->pipes();
    Pipe* const* element = pipes.data();
    const std::set<FJoint*>& pathSet = pass.cluster->fluidJointSet_;
    double out = 0.0;
    for (uint64_t i = begin; i < end; ++i) {
        Pipe& pipe = *element[i];
        if (pipes.isGhost(&pipe) || !pipe.isOpen() || pipe.isImpermeable()) continue;
        FJoint* a = pipe.fjoint1_;
        FJoint* b = pipe.fjoint2_;
        if (!a || !b || a->cluster_ != pass.cluster || b->cluster_ != pass.cluster) continue;
        // t the lower-pressure end (the second on a tie), v the other.
        FJoint& t = a->pressure_ < b->pressure_ ? *a : *b;
        FJoint& v = &t == a ? *b : *a;
        // A path-set joint at the lower-pressure end is skipped because applyBlock gives it the
        // bucket concentration instead of a transported amount.
        if (pathSet.count(&t)) continue;
        // Written as negated comparisons so that NaN is rejected too; the joint phase later
        // divides by these volumes.
        if (!(t.volume_ > 0.0) || !(v.volume_ > 0.0)) continue;

        // Q = w^3 f (p_v - p_t) / (12 mu) + settling (z_t - z_v) v_s w h
        const double w = 0.5 * (v.aperture_ + t.aperture_);
        // Both factors are negative when t lies below v, so settling then adds to the flow towards
        // t: a height difference of -2 m, v_s = -0.01 m/s, w = 0.004 m and h = 1 give 8e-5 m3/s.
        double settling = 0.0;
        if (pass.settlingVelocity < 0.0) {
            const double c = 0.5 * (v.proppantConcentration_ + t.proppantConcentration_);
            const double h = PipeFlow::settlingFactor(*pass.settlingTable, c);
            settling = (t.position_.z() - v.position_.z()) * pass.settlingVelocity * w * h;
        }
        const double Q =
            w * w * w * pass.velocityFactor * (v.pressure_ - t.pressure_) / (12.0 * pass.viscosity) + settling;

        const double cv = v.proppantConcentration_;
        const double ct = t.proppantConcentration_;
        const bool plugged = v.pluggedWithFines_ || t.pluggedWithFines_;
        double H = 0.0;
        if (Q > 0.0) {
            // The receiving end takes proppant only while it carries no proppant stress, is below
            // the packing limit, is less concentrated than the giving end and is wider than the
            // screen-out aperture.
            const bool takes = t.proppant().proppantStress == 0.0 && pass.maxConcentration > ct && cv > ct &&
                               pass.screen < t.aperture_ && !plugged;
            // One pipe moves at most half of the giver's proppant in a step. With cv = 0.2 and a
            // volume of 0.01 m3 the cap is 0.001 m3: Q dt = 0.002 m3 moves 0.0004, while Q dt =
            // 0.01 m3 would move 0.002 and is cut to 0.001.
            H = std::min(0.5 * cv * v.volume_, takes ? Q * pass.dt * cv : 0.0);
        } else {
            const bool takes = v.proppant().proppantStress == 0.0 && cv < pass.maxConcentration && cv < ct &&
                               pass.screen < v.aperture_ && !plugged;
            // Mirror case with v receiving: Q and H are zero or negative, so max picks the smaller
            // amount. Q = 0 also lands here and gives H = 0.
            H = std::max(-0.5 * ct * t.volume_, takes ? Q * pass.dt * ct : 0.0);
        }
        // Leaving before the stamp is set is what keeps the pipe, and any older transfer on it,
        // out of the joint phase.
        if (H == 0.0) continue;
        // t gains H, v loses it (nothing taken from the path set: it leaves)
        pipe.proppantTransfer_ = &t == a ? H : -H;
        pipe.passStamp_ = pass.stamp;
        // H is negative when settling carries proppant back into a path-set joint, which lowers
        // the outflow accordingly.
        if (pathSet.count(&v)) out += H;
    }
    pass.out[block] = out;
}

// Must run after the whole pipe phase. Each joint is handled by one block and writes only its own
// exchange, reading the transfer with a plus sign as fjoint1_ and a minus sign as fjoint2_.
void transportJointBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    const TransportPass& pass = *static_cast<const TransportPass*>(data);
    FJoint* const* element = pass.network->joints().data();
    const std::set<FJoint*>& pathSet = pass.cluster->fluidJointSet_;
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (j.cluster_ != pass.cluster) continue;
        morvel::CompactAccumulator* exchange = nullptr; // taken at the first pipe of the pass
        for (const Pipe* pipe : j.pipes()) {
            if (pipe->passStamp_ != pass.stamp) continue;
            if (!exchange) {
                if (pathSet.count(&j) != 0) break;
                exchange = &j.editProppant().proppantExchange;
            }
            // Dividing by the joint volume turns m3 into a concentration change: 0.0004 m3 into
            // 0.01 m3 adds 0.04.
            if (pipe->fjoint1_ == &j) *exchange += pipe->proppantTransfer_ / j.volume_;
            if (pipe->fjoint2_ == &j) *exchange += -pipe->proppantTransfer_ / j.volume_;
        }
    }
}

// ---- Exchange into the joints ----

struct ExchangePass {
    const FJointArray* joints;
    double threshold;
    bool approximate;
    bool regimeActive;
};

// Overwrites the exchange instead of adding to it, so nothing from an earlier step remains; joints
// narrower than the threshold get zero.
void stageShareBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    const ExchangePass& pass = *static_cast<const ExchangePass*>(data);
    FJoint* const* element = pass.joints->data();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (!j.isOpen() || !j.isOwnedHere()) continue;
        const Clust* c = j.cluster_;
        j.editProppant().proppantExchange.fromDouble(
            c && c->active_ && j.aperture_ >= pass.threshold ? c->stagePropConcInc_ : 0.0);
    }
}

void applyBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    const ExchangePass& pass = *static_cast<const ExchangePass*>(data);
    // Outside the regime both the concentrations and the pending exchanges are left as they are.
    if (!pass.regimeActive) return;
    FJoint* const* element = pass.joints->data();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        const Clust* c = j.cluster_;
        if (!c || !c->active_ || !j.isOpen() || !j.isOwnedHere()) continue;
        if (pass.approximate && c->fluidJointSet_.count(&j)) {
            // The cluster of the joint's own spring takes precedence over the one recorded on the
            // joint, which serves as the fallback when there is no spring or no cluster for it.
            const Clust* own = j.spring_ ? Clust::ofSpring(*j.spring_) : nullptr;
            j.proppantConcentration_ = std::max(0.0, (own ? own : c)->bucketPropConc_);
        } else {
            j.proppantConcentration_ =
                std::max(0.0, j.proppantConcentration_ + j.proppant().proppantExchange.toDouble());
        }
        // The joint phase adds to the exchange, so it has to start the next pass from zero.
        if (j.hasProppant()) j.editProppant().proppantExchange.reset();
    }
}

} // namespace

void SimplifiedLogic::distributeProppant() {
    Global& model = modelOf(model_, "SimplifiedLogic::distributeProppant");
    FluidJoint* network = model.fluidNetwork();
    if (!network) return;
    const SimplifiedProppantSettings settings = proppantSettings(model);
    const double threshold = settings.particleDiameter * settings.screenOutRatio;

    if (approximatePressureGradient) {
        for (StageRecord& s : model.stages()) {
            if (!s.active) continue;
            // The outflow subtracted here is the one stored by the previous call, as this call's
            // is known only after the transport below. A bucket of 0.5 m3 with 0.2 injected and
            // 0.05 lost holds 0.65 m3; in a bucket volume of 6.5 m3 that is a concentration of
            // 0.1.
            s.propBuktVol += s.propVolInc - s.propVolFrac;
            const double c = s.propBuktVol > 0.0 && s.buktVol > 0.0 ? s.propBuktVol / s.buktVol : 0.0;
            double out = 0.0;
            for (Clust* cluster : s.clusters) {
                // The new value reaches the path-set joints only in applyProppantExchange; the
                // transport that follows still works with the concentrations stored on the joints.
                cluster->bucketPropConc_ = c;
                network->transportClusterProppant(*cluster, out);
            }
            s.propVolFrac = out;
        }
    } else {
        // Refreshes the cluster volumes before S is summed from them, with the same threshold that
        // stageShareBlock later tests apertures against.
        network->updateClusterVolumes(threshold);
        double S = 0.0; // m3 that can take proppant
        for (const Clust* c : model.L()->clusters())
            S += c->isFullyPlugged() ? c->pluggedVolume_ : c->propVolume_;
        // Without any volume to take proppant the exchange and the apply pass are skipped as well,
        // so all concentrations stay unchanged.
        if (!(S > 0.0)) return;
        // S spans all clusters of the lattice, not just this stage's: 0.3 m3 injected with S = 6
        // m3 raises the concentration by 0.05.
        for (StageRecord& s : model.stages())
            for (Clust* c : s.clusters)
                c->stagePropConcInc_ = s.propVolInc / S;
    }

    // The exchange reads the copies' pressures, their owners' ones.
    model.runControl().exchangeFluidJoints(FluidJointValues::Pressure, 1011);
    network->applyProppantExchange(threshold, approximatePressureGradient);
}

// Runs the pipe phase, then the joint phase, and adds the cluster's outflow to proppantOut. In a
// split run the sum is collective, so every process has to make these calls for the same clusters
// in the same order.
void FluidJoint::transportClusterProppant(Clust& cluster, double& proppantOut) {
    Global& model = modelOf(model_, "FluidJoint::transportClusterProppant");
    const SimplifiedProppantSettings settings = proppantSettings(model);
    const FluidRecord& fluid = fluidTable_.current();
    ensureColdGroups(FJoint::proppantGroup);
    // Zeroed so that the sum below is valid when zero viscosity skips both phases; the reduction
    // is still reached then.
    double out[JointBlocks::maxBlocks] = {};
    if (fluid.viscosity > 0.0) {
        // Zero model gravity falls back to 9.81, so settling does not vanish with it.
        const double g = model.mechanics().gravity != 0.0 ? model.mechanics().gravity : 9.81;
        const double Dp = settings.particleDiameter;
        // v_s = g (rho_p - rho_f) Dp^2 / (-18 mu), settling along -z.
        const double vs = g * (settings.particleDensity - fluid.density) * Dp * Dp / (-18.0 * fluid.viscosity);
        TransportPass pass{this,
                           &cluster,
                           timeStep_,
                           fluid.viscosity,
                           model.simplifiedLogic().fluidVelocityFactor,
                           Dp > 0.0 ? vs : 0.0,
                           Dp * settings.screenOutRatio,
                           model.proppant().maxPackingFraction,
                           &settings.settlingTable,
                           fluidpass::nextPassStamp(),
                           out};
        jointBlocks_.plan(uint64_t(pipes_.size()));
        jointBlocks_.run(&transportBlock, &pass, morvel::ThreadPool::global_);
        jointBlocks_.plan(uint64_t(fjoints_.size()));
        jointBlocks_.run(&transportJointBlock, &pass, morvel::ThreadPool::global_);
    }
    // The last plan may have been over the joints, while out is indexed by pipe blocks, so the
    // pipe plan is made again to get the matching block count.
    const size_t blocks = jointBlocks_.plan(uint64_t(pipes_.size()));
    double total = 0.0;
    for (size_t b = 0; b < blocks; ++b)
        total += out[b];
    if (splitRun()) {
        morvel::Timer::start("FJoint comm time");
        morvel::Timer::start("Fluid time-step-all-reduce");
        mpiSumInPlace(&total, 1);
        morvel::Timer::stop("Fluid time-step-all-reduce");
        morvel::Timer::stop("FJoint comm time");
    }
    // Added only after the reduction, so that what earlier clusters put into proppantOut is not
    // summed over the processes again.
    proppantOut += total;
}

// The stage shares have to be complete before applyBlock reads them; with the approximate gradient
// the exchanges were already filled by transportClusterProppant.
void FluidJoint::applyProppantExchange(double thresholdAperture, bool approximatePressureGradient) {
    Global& model = modelOf(model_, "FluidJoint::applyProppantExchange");
    ensureColdGroups(FJoint::proppantGroup);
    jointBlocks_.plan(uint64_t(fjoints_.size()));
    ExchangePass pass{&fjoints_, thresholdAperture, approximatePressureGradient, model.simplifiedLogic().active};
    if (!approximatePressureGradient) jointBlocks_.run(&stageShareBlock, &pass, morvel::ThreadPool::global_);
    jointBlocks_.run(&applyBlock, &pass, morvel::ThreadPool::global_);
}

} // namespace morvellattice
