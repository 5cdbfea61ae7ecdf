// Joint preparation before the first time step, Carter leak-off into the
// rock, the clusters' aperture statistics and the sink monitoring of the
// fluid network.

#include "fluid/FluidJoint.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidPassSupport.h"
#include "fluid/LeakOff.h"
#include "fluid/SimplifiedLogic.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <mpi.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvellattice {

// One leak-off pass over the joints (FluidJoint::beginLeakoff, applied by
// applyLeakoff or in the step's front chain).
struct LeakoffPass {
    // The reset fields are filled by beginLeakoff or applySimplifiedLeakoff before the blocks
    // start. After that the blocks only read them, so one pass can be shared by several threads.
    FluidJoint* network;
    Global* model;
    const Lattice* lattice;
    // When false, the pass still runs, but it only clears the joints' flow sums and leak-off
    // rates.
    bool active;
    double time;
    double dt;
    // Read only by leakoffBlock; the simplified pass sets it to 0 and derives its area from volume
    // and aperture.
    double areaFactor;
    std::vector<FluidJoint::LeakoffShare>* shares; // per block
};

namespace {

using fluidpass::modelOf;

// The pressure a joint must exceed to leak off: the pore pressure of the
// rock around its spring. Not matrixPressureRef(), which follows the joint's
// own pressure once the spring is coupled to it.
double leakoffReferencePressure(const SpringData& spring) { return spring.relativeMatrixPressureValue(); }

bool eitherEndOutsideCluster(const Lattice& lattice, const SpringData& spring) {
    return !lattice.nodeAt(spring.end1()).hasState(Node::InCluster) ||
           !lattice.nodeAt(spring.end2()).hasState(Node::InCluster);
}

// Per joint: flow sums zeroed; g = A 2 C / sqrt(tau) (A spurt / dt at
// tau = 0) leaves a joint 10 kPa above its spring's reference pressure.
// The owned joints' volumes g dt are listed for their clusters, in joint
// order within the block.
void leakoffBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const LeakoffPass& pass = *static_cast<const LeakoffPass*>(data);
    const FJointArray& joints = pass.network->joints();
    FJoint* const* element = joints.data();
    BlockLocal<std::vector<FluidJoint::LeakoffShare>> local(pass.shares[block]);
    std::vector<FluidJoint::LeakoffShare>& shares = local.value;
    // The vectors are kept between passes, so without this the previous pass's volumes would be
    // booked on the clusters again.
    shares.clear();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (joints.isGhost(&j) || !j.isOpen()) continue;
        j.flowRate_.reset();
        j.inflowRate_.reset();
        j.outflowRate_.reset();
        // With the option off, a rate left by an earlier pass must still drop to zero. The
        // accumulated leakoffVolume is kept.
        if (!pass.active) {
            if (j.hasLeakoff()) j.editLeakoff().leakoffRate = 0.0;
            continue;
        }
        FJointLeakoff& leakoff = j.editLeakoff();
        leakoff.leakoffRate = 0.0;

        const SpringML& spring = *j.spring_;
        // A negative start time means not started. The clock is set once and never reset here,
        // even if the cluster later becomes inactive. Pressure plays no part in it: a joint
        // started at 100 that first passes the pressure test at 400 begins to leak with tau = 300.
        if (leakoff.leakoffStartTime < 0.0 && eitherEndOutsideCluster(*pass.lattice, spring) && j.cluster_ &&
            j.cluster_->active_)
            leakoff.leakoffStartTime = pass.time;
        // The negated comparison also turns away a NaN aperture. Pressure is tested anew in each
        // pass, so a started joint stops leaking while it is below the limit and resumes later
        // with its old start time.
        if (leakoff.leakoffStartTime < 0.0 || !(j.aperture_ > 0.0) ||
            j.pressure_ < leakoffReferencePressure(spring) + LeakOff::pressureMargin)
            continue;

        double C = 0.0, spurt = 0.0;
        LeakOff::carterLeakoffParameters(*pass.model, spring, C, spurt);
        const double area = fluidpass::storageArea(j, pass.areaFactor);
        const double g = LeakOff::rate(area, C, spurt, pass.time - leakoff.leakoffStartTime, pass.dt);
        // Negative because the fluid leaves the joint. This sets the sum instead of adding to it,
        // so flows from other sources have to be accumulated after this pass.
        j.flowRate_.fromDouble(-g);
        leakoff.leakoffRate = g;
        // With A = 2, C = 1e-5 and tau = 100, g = 2 * 2e-5 / 10 = 4e-6; a dt of 10 then adds 4e-5.
        leakoff.leakoffVolume += g * pass.dt;
        // Only the owning process lists the volume, so the sum over processes counts each joint
        // once. A joint without a cluster still keeps its own total.
        if (j.cluster_ && j.isOwnedHere()) shares.push_back({j.cluster_, g * pass.dt});
    }
}

} // namespace

// ---- Joint preparation ----

void FluidJoint::prepareJoints() {
    for (FJoint* j : fjoints_) {
        j->pipeCount_ = 0;
        j->averageLength_.reset();
        j->unitRate_.reset();
        j->maxRate_.reset();
        // Must come before the floor below, after which no aperture equals zero any more.
        if (j->aperture_ == 0.0) j->inactive_ = true;
        j->aperture_ = std::max(j->aperture_, 1e-6);
        // Injecting joints get the higher floor: 3e-5 becomes 1e-4, while 2e-4 stays as it is.
        if (j->injectionRate_ != 0.0) j->aperture_ = std::max(j->aperture_, 1e-4);
    }
}

// Builds on the sums and counts zeroed by prepareJoints. Half of each pipe's length goes to the
// joint at either end, so pipes of 4 and 6 give a joint 2 + 3 = 5 with a count of 2.
void FluidJoint::accumulatePipeLengths() {
    for (Pipe* p : pipes_) {
        if (pipes_.isGhost(p)) continue;
        for (FJoint* j : {p->fjoint1_, p->fjoint2_}) {
            if (!j) continue;
            j->lock_.acquire();
            j->averageLength_.accumulate(0.5 * p->length_);
            ++j->pipeCount_;
            j->lock_.release();
        }
    }
}

// Turns the sum into a mean in place, 5 over 2 pipes becoming 2.5. Call it once per accumulation,
// as a second call would divide again and give 1.25. Joints without pipes keep their zero.
void FluidJoint::averagePipeLengths() {
    for (FJoint* j : fjoints_)
        if (j->pipeCount_ > 0) j->averageLength_.fromDouble(j->averageLength_.toDouble() / j->pipeCount_);
}

// ---- Leak-off ----

void FluidJoint::applyLeakoff() {
    // The blocks write only to their own share lists, so no cluster is touched until they have all
    // finished.
    JointBlocks::run(beginLeakoff(), morvel::ThreadPool::global_, frontPoolBound());
    addLeakoffShares(false);
}

JointBlocks::Phase FluidJoint::beginLeakoff() {
    Global& model = modelOf(model_, "FluidJoint::applyLeakoff");
    // Done ahead of the blocks, which edit this group from pool threads. With the option off they
    // touch only joints that already have it.
    if (model.fluid().carterLeakoffOption) ensureColdGroups(FJoint::leakoffGroup);
    // The returned phase holds a raw pointer to this object, so it belongs to the network and
    // outlives this call. The next call overwrites it, so a phase must have run by then.
    if (!leakoffPass_) leakoffPass_ = std::make_shared<LeakoffPass>();
    *leakoffPass_ = LeakoffPass{this,
                                &model,
                                model.L(),
                                model.fluid().carterLeakoffOption,
                                model.clock().time,
                                stepLength(model),
                                model.fluid().fluidVolumeFactor,
                                nullptr};
    // Has to follow the assignment above, which sets shares to null.
    planLeakoffShares(*leakoffPass_);
    return {&frontJointBlocks_, &leakoffBlock, leakoffPass_.get()};
}

// Gives each block its own share list. The outer vector may grow only here, before the blocks run,
// since growing it later would invalidate pass.shares. It never shrinks: after plans of 12 and
// then 8 blocks, lists 8 to 11 hold old entries, and leakoffShareBlocks_ keeps them from being
// read.
void FluidJoint::planLeakoffShares(LeakoffPass& pass) {
    const size_t blocks = frontJointBlocks_.plan(uint64_t(fjoints_.size()));
    if (leakoffShares_.size() < blocks) leakoffShares_.resize(blocks);
    leakoffShareBlocks_ = blocks;
    pass.shares = leakoffShares_.data();
}

// Books the listed volumes on the clusters. With stageToo they also go to carterIncVol_, otherwise
// only to the running total.
void FluidJoint::addLeakoffShares(bool stageToo) {
    const Global* model = model_;
    const Lattice* lattice = model ? model->L() : nullptr;
    static const std::vector<Clust*> none;
    const std::vector<Clust*>& clusters = lattice ? lattice->clusters() : none;
    clusterLeakoff_.assign(clusters.size(), FixedSum());
    for (size_t b = 0; b < leakoffShareBlocks_; ++b)
        for (const LeakoffShare& share : leakoffShares_[b]) {
            const size_t c = size_t(std::find(clusters.begin(), clusters.end(), share.cluster) - clusters.begin());
            if (c < clusters.size()) {
                clusterLeakoff_[c].add(share.volume);
                continue;
            }
            // a cluster the lattice does not list: this process's
            if (stageToo) share.cluster->carterIncVol_ += share.volume;
            share.cluster->totalCarterLeakoff_ += share.volume;
        }
    // The reduction works by index, so every process needs the same clusters in the same order. It
    // is entered even with no local shares, because other processes wait in it.
    if (splitRun() && mpiAvailable() && model && model->fluid().carterLeakoffOption)
        FixedSum::allReduce(clusterLeakoff_.data(), clusterLeakoff_.size());
    for (size_t c = 0; c < clusters.size(); ++c) {
        if (clusterLeakoff_[c].isZero()) continue;
        const double v = clusterLeakoff_[c].value();
        if (stageToo) clusters[c]->carterIncVol_ += v;
        clusters[c]->totalCarterLeakoff_ += v;
    }
}

// Returns the volume leaked during dt and adds it to the joint's own total; booking it on the
// cluster is left to the caller. Each call adds again, so a joint should pass through here once
// per step.
double SimplifiedLogic::jointLeakoffVolume(FJoint& joint, const Node& node1, const Node& node2, double time, double dt,
                                           const Global& model) {
    if (!joint.spring_) return 0.0;
    Clust* cluster = joint.cluster_;
    const bool activeCluster = cluster && cluster->active_;
    const bool outside = !node1.hasState(Node::InCluster) || !node2.hasState(Node::InCluster);
    // Unlike leakoffBlock, the clock starts only once the pressure reaches the reference, and
    // without the margin.
    if (joint.leakoff().leakoffStartTime < 0.0 && joint.pressure_ >= leakoffReferencePressure(*joint.spring_) &&
        outside && activeCluster)
        joint.editLeakoff().leakoffStartTime = time;
    const double start = joint.leakoff().leakoffStartTime;
    if (start < 0.0 || !(joint.aperture_ > 0.0) || joint.pressure_ < 0.0) return 0.0;

    double C = 0.0, spurt = 0.0;
    LeakOff::carterLeakoffParameters(model, *joint.spring_, C, spurt);
    // Face A = V / w.
    const double area = joint.volume_ / joint.aperture_;
    const double v = LeakOff::rate(area, C, spurt, time - start, dt) * dt;
    // A nonzero result therefore implies a non-null, active cluster, which both callers rely on
    // when they use joint.cluster_ unchecked.
    if (!activeCluster) return 0.0;
    joint.editLeakoff().leakoffVolume += v;
    return v;
}

// Single-joint form of applySimplifiedLeakoff: it books straight on the cluster under its lock,
// without share lists or a reduction.
void SimplifiedLogic::jointLeakoff(Global& bound, FJoint& joint, const Node& node1, const Node& node2) {
    Global& model = modelOf(&bound, "SimplifiedLogic::jointLeakoff");
    const FluidJoint* network = model.fluidNetwork();
    if (!network || !joint.spring_) return;
    const double v = jointLeakoffVolume(joint, node1, node2, model.clock().time, network->timeStep_, model);
    if (v == 0.0) return;
    Clust* cluster = joint.cluster_;
    cluster->lock_.acquire();
    cluster->carterIncVol_ += v;
    cluster->totalCarterLeakoff_ += v;
    cluster->lock_.release();
}

namespace {

void simplifiedLeakoffBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const LeakoffPass& pass = *static_cast<const LeakoffPass*>(data);
    const FJointArray& joints = pass.network->joints();
    FJoint* const* element = joints.data();
    std::vector<FluidJoint::LeakoffShare>& shares = pass.shares[block];
    shares.clear();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (joints.isGhost(&j) || !j.isOpen() || !j.isOwnedHere()) continue;
        const SpringML& spring = *j.spring_;
        const double v =
            SimplifiedLogic::jointLeakoffVolume(j, pass.lattice->nodeAt(spring.end1()),
                                                pass.lattice->nodeAt(spring.end2()), pass.time, pass.dt, *pass.model);
        if (v != 0.0) shares.push_back({j.cluster_, v});
    }
}

} // namespace

void FluidJoint::applySimplifiedLeakoff() {
    Global& model = modelOf(model_, "FluidJoint::applySimplifiedLeakoff");
    if (!model.fluid().carterLeakoffOption) return;
    ensureColdGroups(FJoint::leakoffGroup);
    LeakoffPass pass{this, &model, model.L(), true, model.clock().time, timeStep_, 0.0, nullptr};
    planLeakoffShares(pass);
    frontJointBlocks_.run(&simplifiedLeakoffBlock, &pass, morvel::ThreadPool::global_, frontPoolBound());
    addLeakoffShares(true);
}

// ---- Cluster aperture statistics ----

void FluidJoint::accumulateClusterApertures() {
    for (FJoint* j : fjoints_) {
        if (!j->spring_ || !j->isOpen() || !j->isOwnedHere()) continue;
        Clust* c = Clust::ofSpring(*j->spring_);
        if (!c) continue;
        // avgAperture_ collects a plain sum here and is a mean only after division by
        // avgApertureCount_. All three values build on what the cluster already holds.
        c->lock_.acquire();
        c->maxAperture_ = std::max(c->maxAperture_, j->aperture_);
        c->avgAperture_ += j->aperture_;
        ++c->avgApertureCount_;
        c->lock_.release();
    }
}

// ---- Sink monitoring ----

void FluidJoint::sinkPostStep() {
    // The threshold is judged on the sums stored by the previous call, since this call's sums are
    // formed further down. A negative jointCount means the joints have not been counted yet.
    if (sink_.pending && !sink_.active) {
        const Global& model = modelOf(model_, "FluidJoint::sinkPostStep");
        const ModelData* description = model.L()->runSettings().modelData;
        if (sink_.jointCount < 0.0) countSinkJoints();
        if (description && sink_.thresholdReached(*description)) {
            activateSink();
            return;
        }
    }
    if (sink_.active) return;
    // The open owned joints' pressures and every owned joint, reduced
    // together: the mean is the whole model's on every process.
    double sums[2] = {0.0, 0.0};
    for (FJoint* j : sink_.orderedJoints()) {
        if (!j->isOwnedHere()) continue;
        // Closed joints count but add no pressure: three open at 2e6 and one closed give 6e6 over
        // 4, a mean of 1.5e6.
        sums[1] += 1.0;
        if (j->isOpen()) sums[0] += j->pressure_;
    }
    if ((splitRun() && mpiAvailable()))
        mpiCheck(MPI_Allreduce(MPI_IN_PLACE, sums, 2, MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD), "MPI_Allreduce");
    sink_.pressureSum = sums[0];
    sink_.jointCount = sums[1];
}

void FluidJoint::countSinkJoints() {
    double count = 0.0;
    for (const FJoint* j : sink_.joints)
        if (j->isOwnedHere()) count += 1.0;
    if (splitRun() && mpiAvailable()) mpiSumInPlace(&count, 1);
    sink_.jointCount = count;
}

void FluidJoint::sumSinkInflow() {
    FixedSum inflow[2]; // q, q T
    for (FJoint* j : sink_.orderedJoints()) {
        // Sink joints are skipped because each inflow is taken from the neighbour's side of the
        // pipe.
        if (!j->isOwnedHere() || !j->isOpen() || (j->stateFlags_ & SinkRecord::sinkJointBit)) continue;
        if (j->spring_ && Clust::ofSpring(*j->spring_)) continue;
        sinkNeighbourFlux(*j, 0.0, 0.0, 0.0, 0.0, false, inflow);
    }
    if (splitRun() && mpiAvailable()) FixedSum::allReduce(inflow, 2);
    sink_.flowRate = inflow[0].value();
    // Flow-weighted mean: 2 at 50 degrees and 3 at 60 give 280 / 5 = 56. With no inflow the
    // divisor 1 avoids 0 / 0 and the result is 0.
    sink_.temperature = inflow[1].value() / (sink_.flowRate != 0.0 ? std::fabs(sink_.flowRate) : 1.0);
}

// Adds to two entries of sums: q and q T in flow mode, or e and e dt in heat mode. The temperature
// and factor arguments matter only in heat mode.
void FluidJoint::sinkNeighbourFlux(FJoint& joint, double temperature, double factor1, double factor2,
                                   double referenceTemperature, bool heatMode, FixedSum* sums) const {
    if (!joint.isOwnedHere() || !(joint.stateFlags_ & SinkRecord::sinkNeighbourBit) || !sink_.active) return;
    const double dt = model_ ? model_->clock().timeStep : 0.0;
    for (Pipe* p : joint.pipes_) {
        const FJoint* other = p->other(&joint);
        if (!other || !(other->stateFlags_ & SinkRecord::sinkJointBit)) continue;
        // Flow into the sink joint.
        double q = 0.0;
        // A positive flowRate_ runs towards fjoint1_. With the sink joint as fjoint2_, -0.3 counts
        // as an inflow of 0.3, while +0.3 leaves the sink and is ignored.
        if (other == p->fjoint1_ && p->flowRate_ > 0.0)
            q = p->flowRate_;
        else if (other == p->fjoint2_ && p->flowRate_ < 0.0)
            q = -p->flowRate_;
        if (q == 0.0) continue;
        if (!heatMode) {
            sums[0].add(q);
            sums[1].add(q * joint.temperature_);
        } else {
            // e = ((T + T_other) / 2 - T_ref) q f1 f2
            const double e = ((joint.temperature_ + temperature) / 2.0 - referenceTemperature) * q * factor1 * factor2;
            // For temperatures 60 and 40, a reference of 20, q = 2 and both factors 1, e = (50 -
            // 20) * 2 = 60; a dt of 5 makes the second entry 300.
            sums[0].add(e);
            sums[1].add(e * dt);
        }
    }
}

} // namespace morvellattice
