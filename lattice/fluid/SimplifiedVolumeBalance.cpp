// Volume balance of the simplified toughness-dominated regime: each active
// stage turns its unbalanced volume into a pressure change through the
// rock's Young's modulus, and its clusters take the stage pressure less a
// perforation friction drop.

#include "fluid/SimplifiedLogic.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidPassSupport.h"
#include "fluid/StagePumping.h"
#include "fluid/StageRecord.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"
#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace morvellattice {

namespace {

using fluidpass::modelOf;

// n / (n - plugged); 1 without a perforation count (nothing to plug).
double openPerforationRatio(const Clust& c) {
    const int32_t open = c.perforationCount_ - c.ballsPlugged_;
    return c.perforationCount_ > 0 && open > 0 ? double(c.perforationCount_) / double(open) : 1.0;
}

// The Carter leak-off of each active stage since the last balance, taken
// from its clusters (which every process holds whole: addLeakoffShares).
std::vector<double> takeStageLeakoff(std::vector<StageRecord>& stages) {
    std::vector<double> leakoff(stages.size(), 0.0);
    for (size_t i = 0; i < stages.size(); ++i)
        if (stages[i].active) leakoff[i] = StagePumping::takeCarterIncrements(stages[i]);
    return leakoff;
}

// ---- Booked fracture volumes ----

// The joints the cluster volumes count (FluidJoint::updateClusterVolumes):
// open, owned here, of a cluster; with the approximate gradient a joint
// without an upstream link only in its cluster's path set.
bool countedInCluster(const FJoint& j, bool pathSetOnly) {
    const Clust* c = j.cluster_;
    if (!c || !j.isOpen() || !j.isOwnedHere()) return false;
    return !pathSetOnly || j.upstream_ || c->fluidJointSet_.count(const_cast<FJoint*>(&j));
}

struct BaselinePass {
    FJointArray* joints;
};

void baselineBlock(size_t, uint64_t begin, uint64_t end, void* data) {
    FJoint* const* element = static_cast<const BaselinePass*>(data)->joints->data();
    for (uint64_t i = begin; i < end; ++i)
        element[i]->editStageBalance().balancedVolume = element[i]->volume_;
}

struct BookingPass {
    FJointArray* joints;
    const std::vector<char>* booked;
    bool pathSetOnly;
    size_t clusters;
    double* sums; // blocks x clusters
    // In the deterministic modes: per block, the changes as terms of slot c.
    std::vector<std::vector<SlotTerm>>* terms;
};

void bookingBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const BookingPass& pass = *static_cast<const BookingPass*>(data);
    FJoint* const* element = pass.joints->data();
    double* sums = pass.sums + block * pass.clusters;
    std::vector<SlotTerm>* terms = pass.terms ? &(*pass.terms)[block] : nullptr;
    if (terms) terms->clear();
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (!countedInCluster(j, pass.pathSetOnly)) continue;
        const size_t c = size_t(j.cluster_->listIndex_);
        if (j.cluster_->listIndex_ < 0 || c >= pass.clusters)
            throw Exception("Fluid joint %1 belongs to a cluster that is not in the lattice's cluster list", j.seq_);
        if (!(*pass.booked)[c]) continue;
        FJointStageBalance& balance = j.editStageBalance();
        if (terms)
            terms->push_back({uint32_t(c), j.volume_ - balance.balancedVolume});
        else
            sums[c] += j.volume_ - balance.balancedVolume;
        balance.balancedVolume = j.volume_;
    }
}

} // namespace

void FluidJoint::startVolumeBalance() {
    jointBlocks_.plan(uint64_t(fjoints_.size()));
    ensureColdGroups(FJoint::stageBalanceGroup);
    BaselinePass pass{&fjoints_};
    jointBlocks_.run(&baselineBlock, &pass, morvel::ThreadPool::global_);
}

std::vector<double> FluidJoint::takeClusterVolumeChanges(const std::vector<char>& booked) {
    Global& model = modelOf(model_, "FluidJoint::takeClusterVolumeChanges");
    const size_t clusters = model.L()->clusters().size();
    if (booked.size() != clusters)
        throw Exception("FluidJoint::takeClusterVolumeChanges: %1 flags for %2 clusters", uint64_t(booked.size()),
                        uint64_t(clusters));
    std::vector<double> change(clusters, 0.0);
    const size_t blocks = jointBlocks_.plan(uint64_t(fjoints_.size()));
    // In the deterministic modes the sums one process makes of every joint,
    // however the joints are spread over the processes.
    const bool orderFree = morvel::Accumulator::config_.deterministicType != 0;
    if (orderFree && blockTerms_.size() < blocks) blockTerms_.resize(blocks);
    if (clusters > 0 && blocks > 0) {
        std::vector<double> sums(orderFree ? 0 : blocks * clusters, 0.0);
        const SimplifiedLogic& logic = model.simplifiedLogic();
        ensureColdGroups(FJoint::stageBalanceGroup);
        BookingPass pass{&fjoints_, &booked,     logic.active && logic.approximatePressureGradient,
                         clusters,  sums.data(), orderFree ? &blockTerms_ : nullptr};
        jointBlocks_.run(&bookingBlock, &pass, morvel::ThreadPool::global_);
        for (size_t b = 0; !orderFree && b < blocks; ++b)
            for (size_t c = 0; c < clusters; ++c)
                change[c] += sums[b * clusters + c];
    }
    if (orderFree && clusters > 0) {
        // Collective when split: every process has the same cluster list.
        if (!(splitRun() && mpiAvailable())) return orderFreeSlotSums(blockTerms_, blocks, clusters, false);
        morvel::ScopedTimer timer("FJoint comm time");
        return orderFreeSlotSums(blockTerms_, blocks, clusters, true);
    }
    if (splitRun() && clusters > 0) {
        morvel::Timer::start("FJoint comm time");
        mpiSumInPlace(change.data(), int(change.size()));
        morvel::Timer::stop("FJoint comm time");
    }
    return change;
}

void SimplifiedLogic::balanceVolumes(double& dt, bool injectionPass, bool& allStagePressuresZero) {
    Global& model = modelOf(model_, "SimplifiedLogic::balanceVolumes");
    const Lattice& lattice = *model.L();
    FluidJoint* network = model.fluidNetwork();
    std::vector<StageRecord>& stages = model.stages();
    const double density = network ? network->fluidTable_.current().density : 0.0;
    const double t = model.fluid().pressureDropRelaxation;
    // Pa per unit volume strain of the bucket.
    const double stiffness = relaxationFactor * 1e-6 * youngsModulus;
    const std::vector<double> leakoff = injectionPass && model.fluid().carterLeakoffOption
                                            ? takeStageLeakoff(stages)
                                            : std::vector<double>(stages.size(), 0.0);

    // Clusters of stages not pumped go off first, so that a cluster shared
    // with a pumped stage stays on.
    for (const StageRecord& s : stages)
        if (!s.active)
            for (Clust* c : s.clusters)
                c->setActive(false, lattice);

    allStagePressuresZero = true;
    for (size_t i = 0; i < stages.size(); ++i) {
        StageRecord& s = stages[i];
        if (s.active) {
            const double d = injectionPass ? s.unbalVol + s.incInjFluid - leakoff[i] : s.unbalVol - s.chFeVol;
            s.unbalVol = d;
            if (injectionPass)
                s.leakedOffVol += leakoff[i];
            else
                s.storedVol += s.chFeVol;
            s.pressureIncrement = s.activeVol > 0.0 ? d * stiffness / s.activeVol : 0.0;
            s.pres += s.pressureIncrement;
            if (s.pres < 0.0)
                s.pres = 0.0;
            else
                allStagePressuresZero = false;
        } else {
            // Not pumped: the fluid the fractures have not taken up stays
            // in the stage's books until it is pumped again.
            continue;
        }

        double S = 0.0; // positive accumulated volume change of the counted clusters, m3
        int32_t counted = 0;
        for (Clust* c : s.clusters) {
            c->setActive(true, lattice);
            c->pressure_ = s.pres;
            if (c->isFullyPlugged()) continue;
            if (allStagePressuresZero) {
                c->pressureDrop_ = 0.0;
            } else {
                c->dropExceeded_ = false;
                ++counted;
                S += std::max(c->accVolumeChange_, 0.0);
            }
        }
        if (allStagePressuresZero || counted == 0) continue;

        // Perforation friction: dp = k rho q^2 r^2 for the cluster's share q
        // of the stage rate, relaxed by t and never above the stage pressure.
        for (Clust* c : s.clusters) {
            const double k = c->perfFrictionCoefficient_;
            if (c->isFullyPlugged() || c->dropExceeded_ || !(k > 0.0)) continue;
            const double a = c->accVolumeChange_;
            if (a > 0.0) {
                const double q = a * s.injRate / S;
                const double r = openPerforationRatio(*c);
                const double drop = k * density * q * q * r * r;
                c->pressureDrop_ = std::min(s.pres, t * drop + (1.0 - t) * c->pressureDrop_);
            } else {
                c->pressureDrop_ = 0.0;
            }
        }
    }

    if (!network) return;
    if (approximatePressureGradient)
        distributeByGradient();
    else
        network->setClusterPressures(dt);
}

bool SimplifiedLogic::checkUnbalance(double& dt, double& ratio) {
    ratio = 0.0;
    if (!active) return true;
    Global& model = modelOf(model_, "SimplifiedLogic::checkUnbalance");
    model.stagePumping().updateStageVolumes(model.L(), model.fluidNetwork(), false, true);
    bool allStagePressuresZero = true;
    balanceVolumes(dt, false, allStagePressuresZero);
    bool balanced = true;
    if (!allStagePressuresZero) {
        for (const StageRecord& s : model.stages()) {
            if (!s.active || s.totInjVol == 0.0) continue;
            ratio = std::fabs(s.unbalVol / s.totInjVol);
            if (ratio > maxUnbalancedVolume) {
                balanced = false;
                break;
            }
        }
    }
    // The answer ends the mechanical repetitions, which exchange data.
    return splitRun() ? mpiAllTrue(balanced) : balanced;
}

int32_t SimplifiedLogic::repeatMechanicalSteps(const std::function<void()>& subStep, double& dt, RunControl& run) {
    if (!active) {
        subStep();
        return 1;
    }
    const int32_t limit = std::max<int32_t>(1, maxMechanicalSteps);
    int32_t steps = 0;
    for (;;) {
        subStep();
        ++steps;
        double ratio = 0.0;
        if (checkUnbalance(dt, ratio) || steps >= limit) break;
        run.pollEvents();
    }
    distributeProppant();
    return steps;
}

} // namespace morvellattice
