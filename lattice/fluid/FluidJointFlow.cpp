// The conductance pass and the flow pass of the fluid network: the pipe
// flow law (PipeFlow) applied to every pipe in fixed blocks
// (fluid/JointBlocks.h), proppant and second-fluid transport along the pipes
// and the grouping of saturated wide joints; then the joint phase adds every
// computed pipe's flows into both its joints' sums. The pipe phase writes
// only its pipe (the values of the pass and its stamp) and its block's
// record, the joint phase only its joint, taking the joint's pipes in their
// set order: no joint lock, and the same sums whatever the number of
// threads. The crossed clusters' pressure drops and the viscosity terms are
// listed per block and added in pipe order after the pipe phase.

#include "fluid/FluidJoint.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidPassSupport.h"
#include "fluid/NetworkFluids.h"
#include "fluid/PipeFlow.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace morvellattice {

namespace {

// Per-block results of one pass, reduced by the driver in block order.
struct FlowBlockRecord {
    double maxFlow = 0.0;
    int64_t computedPipes = 0;                                   // stamped by the pipe phase
    int64_t pipeEnds = 0;                                        // summed by the joint phase
    std::vector<FluidJoint::PressureDropShare>* drops = nullptr; // the block's crossed-cluster shares
    std::vector<double>* viscosityTerms = nullptr;               // the block's apparent viscosities, in pipe order
};

// A block's record and its lists on its worker's stack while the block
// runs (BlockLocal); the local record points at the local lists.
class LocalRecord {
public:
    explicit LocalRecord(FlowBlockRecord& shared)
        : record_(shared), drops_(record_.value.drops), terms_(record_.value.viscosityTerms), record(record_.value) {
        // The pass's counts start here, on the worker, not on the driver:
        // the record's line comes from the core that last wrote it once.
        record.maxFlow = 0.0;
        record.computedPipes = 0;
        record.pipeEnds = 0;
        if (drops_.shared()) record.drops = &drops_.value;
        if (terms_.shared()) record.viscosityTerms = &terms_.value;
    }
    ~LocalRecord() {
        record.drops = drops_.shared();
        record.viscosityTerms = terms_.shared();
    }
    LocalRecord(const LocalRecord&) = delete;
    LocalRecord& operator=(const LocalRecord&) = delete;

private:
    BlockLocal<FlowBlockRecord> record_;
    BlockLocal<std::vector<FluidJoint::PressureDropShare>> drops_;
    BlockLocal<std::vector<double>> terms_;

public:
    FlowBlockRecord& record;
};

// Everything a pipe worker reads besides the pipe and its joints.
struct FlowPass {
    FluidJoint* network = nullptr;
    NetworkFluids fluids;
    PipeFlow::Settings law;
    bool flowPass = false; // false: conductance pass
    bool updateConductance = true;
    bool apertureFollowsJoints = false;
    bool groupOption = false;
    double groupAperture = 0.0; // the fixed cap: saturated joints group through pipes this wide
    bool proppant = false;      // proppant settings exist (a borehole network)
    double particleDiameter = 0.0;
    double screenOutRatio = 1.0;
    double settlingGravity = 9.81;
    const std::vector<DVect3>* settlingTable = nullptr;
    double dt = 0.0;
    uint64_t stamp = 0;                      // this pass, on the pipes it computed
    FlowBlockRecord* pipeRecords = nullptr;  // one per block of pipes
    FlowBlockRecord* jointRecords = nullptr; // one per block of joints
};

using fluidpass::isWellbore;

Global& modelOf(Global* model, const char* operation) {
    if (!model) throw Exception("%1 needs a model", operation);
    return *model;
}

// Joints ahead whose pipe lists, and then pipes, the joint phase fetches.
constexpr ptrdiff_t jointSumsAhead = 8;
constexpr ptrdiff_t pipesAhead = 4;

// Joint phase: the sums of every pipe of the joint that the pass computed.
// Conductance pass: C and C L. Flow pass: q into fjoint1_ (-q into
// fjoint2_) as inflow or outflow by its sign and as flow rate; with a new
// conductance C and C L; the proppant volume u (-u); the second-fluid
// volume t as a change of fraction t / V (-t / V); the group number
// cleared where the pipe says so.
void jointSums(size_t block, uint64_t begin, uint64_t end, void* data) {
    const FlowPass& pass = *static_cast<const FlowPass*>(data);
    FJoint* const* element = pass.network->joints().data();
    const uint64_t n = uint64_t(pass.network->joints().size());
    LocalRecord local(pass.jointRecords[block]);
    int64_t& ends = local.record.pipeEnds;
    for (uint64_t i = begin; i < end; ++i) {
        // The joints' pipe lists come cold, and the pipes after the pipe
        // phase only partly cached: the list first, its pipes once it is in
        // (past the block's end too: the blocks are short).
        if (n - i > uint64_t(jointSumsAhead)) __builtin_prefetch(element[i + jointSumsAhead]->pipes().begin());
        if (n - i > uint64_t(pipesAhead))
            for (const Pipe* pipe : element[i + pipesAhead]->pipes()) {
                __builtin_prefetch(&pipe->passStamp_);
                __builtin_prefetch(&pipe->flowRate_);
            }
        FJoint& j = *element[i];
        for (const Pipe* pipe : j.pipes()) {
            if (pipe->passStamp_ != pass.stamp) continue;
            const double C = pipe->conductance_;
            const double CL = C * pipe->length_;
            for (int end = 1; end <= 2; ++end) {
                if ((end == 1 ? pipe->fjoint1_ : pipe->fjoint2_) != &j) continue;
                ++ends;
                if (!pass.flowPass) {
                    j.unitRate_.accumulate(C);
                    j.maxRate_.accumulate(CL);
                    continue;
                }
                if (pipe->clearsGroupNumbers_) j.setAuxValue(0.0);
                const double sign = end == 1 ? 1.0 : -1.0;
                const double q = pipe->flowRate_;
                if ((q > 0.0) == (end == 1))
                    j.inflowRate_.accumulate(sign * q);
                else
                    j.outflowRate_.accumulate(sign * q);
                j.flowRate_.accumulate(sign * q);
                if (pass.updateConductance) {
                    j.unitRate_.accumulate(C);
                    j.maxRate_.accumulate(CL);
                }
                // (without proppant the transfer is 0, which leaves the sum's bits)
                if (pass.proppant) j.editProppant().proppantExchange.accumulate(sign * pipe->proppantTransfer_);
                const double t = pipe->fractionTransfer_;
                if (t != 0.0 && j.volume_ > 0.0) j.editTwoFluid().volumeChange += sign * t / j.volume_;
            }
        }
    }
}

// A joint's share of the second fluid where the density reads it: a single
// fluid's density ignores it, and the share sits in a cold group.
double fluidFraction(const NetworkFluids& f, const FJoint& j) { return f.single ? 0.0 : j.twoFluid().fluidFraction; }

// Fluid values of one pipe: mu, phi and n of the current fluid, or the
// two-fluid mix at the joints' mean fraction (power-law viscosities from
// the last-but-one flow).
void pipeFluid(const FlowPass& pass, const Pipe& pipe, double w, double& mu, double& phi, double& n) {
    const NetworkFluids& f = pass.fluids;
    if (f.single || pass.law.initialisation) {
        mu = f.current.viscosity;
        phi = f.current.flowCoefficient;
        n = f.current.behaviorIndex;
        return;
    }
    const double K = f.current.consistencyIndex;
    const double muBase = PipeFlow::apparentViscosity(f.base, K, w, pipe.length_, pipe.previousFlowRate_);
    const double muHigh = PipeFlow::apparentViscosity(f.high, K, w, pipe.length_, pipe.previousFlowRate_);
    const double fraction = 0.5 * (pipe.fjoint1_->twoFluid().fluidFraction + pipe.fjoint2_->twoFluid().fluidFraction);
    PipeFlow::mixFluids(muBase, muHigh, f.base.behaviorIndex, f.high.behaviorIndex, fraction, mu, phi, n);
}

// The flow law for one pipe; in the flow pass also the share of a crossed
// cluster's perforation pressure drop and the apparent-viscosity sum.
PipeFlow::Result pipeConductance(const FlowPass& pass, Pipe& pipe, double dH, double mu, double phi, double n, double w,
                                 double rhoA, double rhoB, FlowBlockRecord& record) {
    const FJoint& a = *pipe.fjoint1_;
    const FJoint& b = *pipe.fjoint2_;
    const NetworkFluids& f = pass.fluids;

    PipeFlow::Channel ch;
    ch.aperture = pipe.aperture_;
    ch.effectiveAperture = w;
    ch.length = pipe.length_;
    ch.flowRate = pipe.flowRate_;
    ch.pipeCountSum = a.pipeCount_ + b.pipeCount_;
    ch.meanConcentration = 0.5 * (a.proppantConcentration_ + b.proppantConcentration_);
    ch.meanProppantStress = 0.5 * (a.proppant().proppantStress + b.proppant().proppantStress);
    ch.pluggedWithFines = a.pluggedWithFines_ || b.pluggedWithFines_;
    ch.headDifference = dH;
    ch.inertialDensity = f.current.density;
    if (Clust* c = pipe.boundaryCluster_) {
        if (pass.flowPass && c->pipeCount_ > 0) record.drops->push_back({c, std::fabs(dH) / c->pipeCount_, &pipe});
        if (c->perfFrictionCoefficient_ != 0.0) {
            const double rho = 0.5 * (rhoA + rhoB);
            ch.perforationTerm = c->perfFrictionCoefficient_ * rho * double(c->pipeCount_) * double(c->pipeCount_);
        }
    }

    const bool singleNonNewtonian = f.single && f.current.behaviorIndex != 1.0;
    const PipeFlow::Result r = PipeFlow::conductance(ch, pass.law, mu, phi, n, singleNonNewtonian, f.current);
    if (!r.throughPack) pipe.flowCorrection_ = r.inertialCorrection;
    if (pass.flowPass && !pass.law.initialisation)
        record.viscosityTerms->push_back(r.conductance != 0.0 ? r.apertureTerm / (12.0 * r.conductance)
                                                              : f.current.viscosity);
    return r;
}

// Merges the groups of two saturated joints, on the calling thread (a
// grouping flow pass runs its pipes serially): a joint without a group
// joins the other's; of two groups the list head survives, else the first
// joint's; two ungrouped joints start a new group.
void groupJoints(FluidJoint& network, FJoint& a, FJoint& b) {
    FJgroup* ga = a.group_;
    FJgroup* gb = b.group_;
    if (!ga && !gb) {
        FJgroup* g = network.createGroup();
        g->addMember(a);
        g->addMember(b);
    } else if (!ga) {
        gb->addMember(a);
    } else if (!gb) {
        ga->addMember(b);
    } else if (ga != gb) {
        if (gb == network.groups_)
            FJgroup::merge(gb, ga, network.groups_);
        else
            FJgroup::merge(ga, gb, network.groups_);
    }
}

void conductanceWorker(size_t block, uint64_t begin, uint64_t end, void* data) {
    FlowPass& pass = *static_cast<FlowPass*>(data);
    const PipeArray& pipes = pass.network->pipes();
    Pipe* const* element = pipes.data();
    const NetworkFluids& f = pass.fluids;
    const double g = pass.law.gravity;
    LocalRecord local(pass.pipeRecords[block]);
    FlowBlockRecord& record = local.record;
    for (uint64_t i = begin; i < end; ++i) {
        Pipe& pipe = *element[i];
        if (pipes.isGhost(&pipe) || !pipe.isOpen() || pipe.aperture_ <= 0.0) continue;
        FJoint& a = *pipe.fjoint1_;
        FJoint& b = *pipe.fjoint2_;
        if (isWellbore(a) && isWellbore(b)) continue;

        // dH = (p2 + rho2 g z2) - (p1 + rho1 g z1)
        const double rhoA = f.density(fluidFraction(f, a));
        const double rhoB = f.density(fluidFraction(f, b));
        const double dH = PipeFlow::headDifference(PipeFlow::head(a.pressure_, rhoA, g, a.position_.z()),
                                                   PipeFlow::head(b.pressure_, rhoB, g, b.position_.z()), a.saturation_,
                                                   b.saturation_);
        const double w =
            PipeFlow::effectiveAperture(pipe.aperture_, pass.law.capMode, pass.law.clusterCapFactor,
                                        pipe.cluster_ ? &pipe.cluster_->avgAperture_ : nullptr, pass.law.fixedCap);
        double mu = 0.0, phi = 0.0, n = 1.0;
        pipeFluid(pass, pipe, w, mu, phi, n);
        const double C = pipeConductance(pass, pipe, dH, mu, phi, n, w, rhoA, rhoB, record).conductance;

        // C and C L go to both ends in the joint phase.
        pipe.conductance_ = C;
        pipe.passStamp_ = pass.stamp;
        ++record.computedPipes;
    }
}

// A pipe's values lie up to four links away (the pipe, its joints, their
// cold groups, the proppant and second-fluid records), each in a block of
// its own and the joints' last written by the sub-steps' thread: the pass
// fetches the links of the pipes a few places ahead a stage at a time,
// each stage reading what the one before fetched (past the block's end
// too: the blocks are short).
constexpr size_t flowAhead = 3;

void prefetchLines(const void* from, const void* to) {
    for (const char* p = static_cast<const char*>(from); p < static_cast<const char*>(to) + 1; p += 64)
        __builtin_prefetch(p);
}

void prefetchJointRecord(const FJoint& j) { prefetchLines(&j.position_, reinterpret_cast<const char*>(&j + 1) - 1); }

void prefetchFlowPipe(Pipe* const* element, size_t i, size_t n) {
    if (i + 4 * flowAhead < n) {
        const Pipe* pipe = element[i + 4 * flowAhead];
        prefetchLines(&pipe->fjoint1_, &pipe->fromDryEnd_);
    }
    if (i + 3 * flowAhead < n) {
        const Pipe& pipe = *element[i + 3 * flowAhead];
        if (pipe.fjoint1_) prefetchJointRecord(*pipe.fjoint1_);
        if (pipe.fjoint2_) prefetchJointRecord(*pipe.fjoint2_);
    }
    if (i + 2 * flowAhead < n) {
        const Pipe& pipe = *element[i + 2 * flowAhead];
        if (pipe.fjoint1_) __builtin_prefetch(&pipe.fjoint1_->coldGroups());
        if (pipe.fjoint2_) __builtin_prefetch(&pipe.fjoint2_->coldGroups());
    }
    if (i + flowAhead < n) {
        const Pipe& pipe = *element[i + flowAhead];
        for (const FJoint* j : {pipe.fjoint1_, pipe.fjoint2_}) {
            if (!j) continue;
            __builtin_prefetch(&j->proppant());
            __builtin_prefetch(&j->twoFluid());
        }
    }
}

void flowWorker(size_t block, uint64_t begin, uint64_t end, void* data) {
    FlowPass& pass = *static_cast<FlowPass*>(data);
    const PipeArray& pipes = pass.network->pipes();
    Pipe* const* element = pipes.data();
    const NetworkFluids& f = pass.fluids;
    const double g = pass.law.gravity;
    const double dt = pass.dt;
    LocalRecord local(pass.pipeRecords[block]);
    FlowBlockRecord& record = local.record;
    record.drops->clear();
    record.viscosityTerms->clear();
    const size_t n = pipes.size();
    for (uint64_t i = begin; i < end; ++i) {
        prefetchFlowPipe(element, size_t(i), n);
        Pipe& pipe = *element[i];
        pipe.fromDryEnd_ = false;
        if (pipes.isGhost(&pipe) || !pipe.isOpen() || pipe.isImpermeable() || pipe.aperture_ <= 0.0) continue;
        FJoint& a = *pipe.fjoint1_;
        FJoint& b = *pipe.fjoint2_;
        const bool wellboreA = isWellbore(a);
        const bool wellboreB = isWellbore(b);
        if (wellboreA && wellboreB) continue;

        // dH = (p2 + rho2 g z2) - (p1 + rho1 g z1), none drawn from a dry joint
        const double rhoA = f.density(fluidFraction(f, a));
        const double rhoB = f.density(fluidFraction(f, b));
        const double headA = PipeFlow::head(a.pressure_, rhoA, g, a.position_.z());
        const double headB = PipeFlow::head(b.pressure_, rhoB, g, b.position_.z());
        const double dH = PipeFlow::headDifference(headA, headB, a.saturation_, b.saturation_);
        pipe.fromDryEnd_ = dH == 0.0 && headB != headA;

        if (pass.updateConductance && pass.apertureFollowsJoints)
            pipe.aperture_ = wellboreA ? b.aperture_ : (wellboreB ? a.aperture_ : 0.5 * (a.aperture_ + b.aperture_));
        const double w =
            PipeFlow::effectiveAperture(pipe.aperture_, pass.law.capMode, pass.law.clusterCapFactor,
                                        pipe.cluster_ ? &pipe.cluster_->avgAperture_ : nullptr, pass.law.fixedCap);
        double mu = 0.0, phi = 0.0, n = 1.0;
        pipeFluid(pass, pipe, w, mu, phi, n);

        double C = pipe.conductance_;
        pipe.clearsGroupNumbers_ = false;
        if (pass.updateConductance) {
            C = pipeConductance(pass, pipe, dH, mu, phi, n, w, rhoA, rhoB, record).conductance;
            pipe.conductance_ = C;
            if (pass.groupOption && a.saturation_ > 0.999 && b.saturation_ > 0.999) {
                pipe.clearsGroupNumbers_ = true; // in the joint phase
                // Wide enough: the fixed cap, x sqrt(mu / mu_high) with two fluids.
                const double wide = f.single || !(f.high.viscosity > 0.0)
                                        ? pass.groupAperture
                                        : pass.groupAperture * std::sqrt(mu / f.high.viscosity);
                if (a.saturation_ > 0.999 && b.saturation_ > 0.999 && pipe.aperture_ >= wide)
                    groupJoints(*pass.network, a, b);
            }
        }

        // q = C dH (3 - 2 s) s^2, s the saturation of the joint it comes from
        pipe.previousFlowRate_ = pipe.flowRate_;
        double q = C * dH;
        const double s = q > 0.0 ? b.saturation_ : (q < 0.0 ? a.saturation_ : 0.0);
        q *= PipeFlow::saturationWeight(s);
        pipe.flowRate_ = q;
        pipe.stepLevel_ = 0;
        record.maxFlow = std::max(record.maxFlow, std::fabs(q));

        // Proppant carried by the flow and settling along z, u; second fluid t.
        double u = 0.0;
        double t = 0.0;
        if (pass.proppant && !pass.law.initialisation) {
            const double d = pass.particleDiameter;
            const double drho = pass.law.particleDensity - 0.5 * (rhoA + rhoB);
            const double vs = mu != 0.0 ? drho * -pass.settlingGravity * d * d / (18.0 * mu) : 0.0;
            double v = 0.0;
            if (vs < 0.0) {
                const double c = 0.5 * (a.proppantConcentration_ + b.proppantConcentration_);
                const double h = pass.settlingTable ? PipeFlow::settlingFactor(*pass.settlingTable, c) : 1.0;
                v = pipe.aperture_ * vs * (a.position_.z() - b.position_.z()) * h;
            }
            const double U = (v + q) * dt;
            const bool plugged = a.pluggedWithFines_ || b.pluggedWithFines_;
            const double screen = pass.particleDiameter * pass.screenOutRatio;
            auto accepts = [&](const FJoint& to) {
                return to.proppant().proppantStress == 0.0 && pass.law.maxConcentration > to.proppantConcentration_ &&
                       screen < to.aperture_ && !plugged;
            };
            if (v + q > 0.0)
                u = std::min(accepts(a) ? U * b.proppantConcentration_ : 0.0,
                             0.5 * b.proppantConcentration_ * b.volume_);
            else
                u = std::max(accepts(b) ? U * a.proppantConcentration_ : 0.0,
                             -0.5 * a.proppantConcentration_ * a.volume_);
            if (!f.single) {
                if (q > 0.0)
                    t = std::min(a.twoFluid().fluidFraction < 1.0 ? q * dt * b.twoFluid().fluidFraction : 0.0,
                                 0.5 * b.twoFluid().fluidFraction * b.volume_);
                else
                    t = std::max(b.twoFluid().fluidFraction < 1.0 ? q * dt * a.twoFluid().fluidFraction : 0.0,
                                 -0.5 * a.twoFluid().fluidFraction * a.volume_);
            }
        }

        // Into fjoint1 +q, into fjoint2 -q: in the joint phase.
        pipe.proppantTransfer_ = u;
        pipe.fractionTransfer_ = t;
        pipe.passStamp_ = pass.stamp;
        ++record.computedPipes;
    }
}

FlowPass preparePass(FluidJoint& network, const Global& model, bool initialisation) {
    FlowPass pass = FlowPass(); // padding zeroed too: passes compare as bytes
    pass.network = &network;
    pass.fluids = NetworkFluids::of(network);
    PipeFlow::Settings& law = pass.law;
    law.calibration = network.flowCalibrationFactor_;
    law.gravity = model.mechanics().gravity;
    law.initialisation = initialisation;
    law.capMode = model.fluid().apertureCapMode;
    law.clusterCapFactor = model.fluid().clusterCapFactor;
    law.fixedCap = model.fluid().fixedApertureCap;
    law.maxConcentration = model.proppant().maxPackingFraction;
    law.packingFraction = model.proppant().viscosityConcentrationLimit;
    law.packedPipeOption = model.proppant().allowScreenOut;
    law.permeabilityMethod = model.proppant().permeabilityMethod;
    law.slurryEffect = model.proppant().slurryViscosityEffect;
    law.particleDensity = model.proppant().particleDensity;
    pass.particleDiameter = model.proppant().particleDiameter;
    pass.screenOutRatio = model.proppant().screenOutRatio;
    if (const FluidBHContainer* bh = model.boreholeNetwork()) {
        pass.proppant = true;
        law.particleDensity = bh->particleDensity_;
        law.slurryEffect = bh->slurryViscosityEffect_;
        pass.screenOutRatio = bh->screenOutRatio_;
    }
    pass.settlingGravity = model.mechanics().gravity != 0.0 ? model.mechanics().gravity : 9.81;
    const Lattice* lattice = model.L();
    if (lattice && lattice->runSettings().modelData)
        pass.settlingTable = &lattice->runSettings().modelData->proppant.settlingVelocityVsConcentration;
    pass.dt = network.stepLength(model);
    pass.groupAperture = model.fluid().fixedApertureCap;
    return pass;
}

// Both ends of every computed pipe must have been summed: a joint missing
// from the network's joint list would lose its flows.
void checkEveryEndSummed(const FlowBlockRecord* pipeRecords, size_t pipeBlocks, const FlowBlockRecord* jointRecords,
                         size_t jointBlocks) {
    int64_t pipes = 0, ends = 0;
    for (size_t b = 0; b < pipeBlocks; ++b)
        pipes += pipeRecords[b].computedPipes;
    for (size_t b = 0; b < jointBlocks; ++b)
        ends += jointRecords[b].pipeEnds;
    if (ends != 2 * pipes)
        throw Exception("The flow pass reached %1 pipe ends of %2 computed pipes: a pipe joint is missing from the "
                        "network's joint list",
                        ends, pipes);
}

// to := from, writing only the cache lines that differ: the pool's cores
// hold the pass of the step before, and most of it is unchanged.
void copyChangedLines(FlowPass& to, const FlowPass& from) {
    static_assert(std::is_trivially_copyable<FlowPass>::value, "FlowPass is copied as bytes");
    constexpr size_t line = 64;
    unsigned char* t = reinterpret_cast<unsigned char*>(&to);
    const unsigned char* f = reinterpret_cast<const unsigned char*>(&from);
    for (size_t at = 0; at < sizeof(FlowPass); at += line) {
        const size_t n = std::min(line, sizeof(FlowPass) - at);
        if (std::memcmp(t + at, f + at, n) != 0) std::memcpy(t + at, f + at, n);
    }
}

} // namespace

// One flow pass: its settings and per-block records.
struct FlowPassRun {
    alignas(64) FlowPass pass;
    FlowBlockRecord pipeRecords[JointBlocks::maxBlocks];
    FlowBlockRecord jointRecords[JointBlocks::maxBlocks];
    size_t pipeBlocks = 0;
    size_t jointBlocks = 0;
    // The list tables the first linkedBlocks pipe records point into.
    const void* linkedDrops = nullptr;
    const void* linkedTerms = nullptr;
    size_t linkedBlocks = 0;
};

void FluidJoint::computeConductances() {
    const Global& model = modelOf(model_, "FluidJoint::computeConductances");
    FlowPass pass = preparePass(*this, model, false);
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    FlowBlockRecord pipeRecords[JointBlocks::maxBlocks];
    FlowBlockRecord jointRecords[JointBlocks::maxBlocks];
    pass.pipeRecords = pipeRecords;
    pass.jointRecords = jointRecords;
    pass.stamp = fluidpass::nextPassStamp();
    const size_t pipeBlocks = frontPipeBlocks_.plan(uint64_t(pipes_.size()));
    const size_t jointBlocks = frontJointBlocks_.plan(uint64_t(fjoints_.size()));
    frontPipeBlocks_.run(&conductanceWorker, &pass, pool, frontPoolBound());
    frontJointBlocks_.run(&jointSums, &pass, pool, frontPoolBound());
    checkEveryEndSummed(pipeRecords, pipeBlocks, jointRecords, jointBlocks);
}

void FluidJoint::computeFlowRates(bool initialisation, bool updateConductance) {
    Global& model = modelOf(model_, "FluidJoint::computeFlowRates");
    finishStepFront();
    clearPressureDrops(model);
    applyLeakoff();
    FlowPassRun& run = beginFlowPass(model, initialisation, updateConductance);
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    // Groups merge in the order their pipes are met: in pipe order, here.
    const uint64_t pipesOnPoolFrom = run.pass.groupOption ? std::numeric_limits<uint64_t>::max() : frontPoolBound();
    frontPipeBlocks_.run(&flowWorker, &run.pass, pool, pipesOnPoolFrom);
    frontJointBlocks_.run(&jointSums, &run.pass, pool, frontPoolBound());
    finishFlowPass(model);
}

bool FluidJoint::frontChains() const {
    const Global* model = model_;
    if (!model || splitRun()) return false;
    return !groupsSaturated(*model);
}

bool FluidJoint::groupsSaturated(const Global& model) const {
    return !groups_ && model.fluid().apertureCapMode == 1 && model.fluid().apertureCapEffect == 1;
}

void FluidJoint::runStepFront(bool updateConductance, bool timeStepDue) {
    Global& model = modelOf(model_, "FluidJoint::runStepFront");
    if (!frontChains()) throw Exception("FluidJoint::runStepFront: the front of this run cannot be chained");
    finishStepFront();
    JointBlocks::Phase phases[3];
    phases[0] = beginBulkFactors();
    const JointBlocks::Phase leakoff = beginLeakoff();
    phases[0].then = leakoff.first;
    phases[0].thenData = leakoff.firstData;
    FlowPassRun& run = beginFlowPass(model, false, updateConductance);
    // The pipes read none of the joints' flow sums, leak-off records and
    // bulk factors that the first phase writes: their blocks run beside it.
    phases[1] = {&frontPipeBlocks_, &flowWorker, &run.pass};
    phases[1].besidePrevious = true;
    phases[2] = {&frontJointBlocks_, &jointSums, &run.pass};
    const JointBlocks::Phase step = timeStepDue ? beginTimeStep() : beginRateReset();
    phases[2].then = step.first;
    phases[2].thenData = step.firstData;
    JointBlocks::runChain(phases, 3, morvel::ThreadPool::global_, frontPoolBound());
    // The chain's records are checked with its sums: their lines come from
    // the pool's cores once, where the tail may run beside the force pass.
    frontTailPending_ = true;
    if (timeStepDue) finishTimeStep();
}

void FluidJoint::finishStepFront() {
    if (!frontTailPending_) return;
    frontTailPending_ = false;
    // Every computed pipe's two ends summed, before the sums are taken.
    const FlowPassRun& done = *flowPassRun_;
    checkEveryEndSummed(done.pipeRecords, done.pipeBlocks, done.jointRecords, done.jointBlocks);
    // Nothing between the chain and here reads or writes the clusters'
    // drops: zeroed here, they take the same sums as zeroed before it.
    if (Global* model = model_) {
        clearPressureDrops(*model);
        addLeakoffShares(false);
        addFlowPassSums(*model);
    }
}

void FluidJoint::clearPressureDrops(Global& model) {
    if (Lattice* lattice = model.L())
        for (Clust* c : lattice->clusters())
            c->pressureDrop_ = 0.0;
}

FlowPassRun& FluidJoint::beginFlowPass(Global& model, bool initialisation, bool updateConductance) {
    advectionTimeStep_ = 1e50;
    if (!flowPassRun_) flowPassRun_ = std::make_shared<FlowPassRun>();
    FlowPassRun& run = *flowPassRun_;
    const Global::Fluid& st = model.fluid();
    FlowPass pass = preparePass(*this, model, initialisation);
    pass.flowPass = true;
    pass.updateConductance = updateConductance;
    if (pass.proppant) ensureColdGroups(FJoint::proppantGroup);
    if (!singleFluid_) ensureColdGroups(FJoint::twoFluidGroup);
    pass.apertureFollowsJoints = st.allowApertureChange && !initialisation;
    pass.groupOption = !initialisation && groupsSaturated(model);
    pass.pipeRecords = run.pipeRecords;
    pass.jointRecords = run.jointRecords;
    pass.stamp = fluidpass::nextPassStamp();
    copyChangedLines(run.pass, pass);
    run.pipeBlocks = frontPipeBlocks_.plan(uint64_t(pipes_.size()));
    run.jointBlocks = frontJointBlocks_.plan(uint64_t(fjoints_.size()));
    if (pressureDropShares_.size() < run.pipeBlocks) pressureDropShares_.resize(run.pipeBlocks);
    if (viscosityTerms_.size() < run.pipeBlocks) viscosityTerms_.resize(run.pipeBlocks);
    // The workers zero the counts (LocalRecord) and leave each record's
    // list pointers as they found them: the records are linked again only
    // when a list table moved or more blocks came, and their lines, which
    // the workers wrote last, are not read here otherwise.
    if (run.linkedDrops != pressureDropShares_.data() || run.linkedTerms != viscosityTerms_.data() ||
        run.linkedBlocks < run.pipeBlocks) {
        for (size_t b = 0; b < run.pipeBlocks; ++b) {
            FlowBlockRecord& record = run.pipeRecords[b];
            record.drops = &pressureDropShares_[b];
            record.viscosityTerms = &viscosityTerms_[b];
        }
        run.linkedDrops = pressureDropShares_.data();
        run.linkedTerms = viscosityTerms_.data();
        run.linkedBlocks = run.pipeBlocks;
    }
    return run;
}

void FluidJoint::finishFlowPass(Global& model) {
    const FlowPassRun& run = *flowPassRun_;
    checkEveryEndSummed(run.pipeRecords, run.pipeBlocks, run.jointRecords, run.jointBlocks);
    addFlowPassSums(model);
}

void FluidJoint::addFlowPassSums(Global& model) {
    const FlowPassRun& run = *flowPassRun_;
    addPressureDrops(model, run.pipeBlocks);

    double maxFlow = 0.0;
    double viscositySum = 0.0;
    int64_t count = 0;
    for (size_t b = 0; b < run.pipeBlocks; ++b) {
        maxFlow = std::max(maxFlow, run.pipeRecords[b].maxFlow);
        for (double term : viscosityTerms_[b])
            viscositySum += term;
        count += int64_t(viscosityTerms_[b].size());
    }
    maxFlowRate_ = maxFlow;
    model.fluid().apparentViscosity = viscositySum / double(count > 0 ? count : 1);
}

void FluidJoint::addPressureDrops(const Global& model, size_t blocks) {
    const bool split = splitRun();
    const Lattice* lattice = model.L();
    static const std::vector<Clust*> none;
    const std::vector<Clust*>& clusters = lattice ? lattice->clusters() : none;
    clusterDrops_.assign(clusters.size(), FixedSum());
    for (size_t b = 0; b < blocks; ++b) {
        for (const PressureDropShare& share : pressureDropShares_[b]) {
            // a pipe on two processes counts on its first joint's
            if (split && !(share.pipe->fjoint1_ && share.pipe->fjoint1_->isOwnedHere())) continue;
            const size_t c = size_t(std::find(clusters.begin(), clusters.end(), share.cluster) - clusters.begin());
            if (c < clusters.size())
                clusterDrops_[c].add(share.drop);
            else
                share.cluster->pressureDrop_ += share.drop; // a cluster the lattice does not list: this process's
        }
        pressureDropShares_[b].clear();
    }
    if (split) FixedSum::allReduce(clusterDrops_.data(), clusterDrops_.size());
    for (size_t c = 0; c < clusters.size(); ++c)
        clusters[c]->pressureDrop_ += clusterDrops_[c].value();
}

} // namespace morvellattice
