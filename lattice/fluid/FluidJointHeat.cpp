// Heat transport in the fluid network: thermal step levels, upwind
// advection along the pipes and heat exchange of the fluid joints with the
// rock around their springs.

#include "fluid/FluidJoint.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FluidPassSupport.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <unordered_set>

namespace morvellattice {

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int32_t maxLevel = 4;
constexpr uint64_t levelChunkSize = 1000;

using fluidpass::modelOf;

bool multistepping(const Global& model) {
    const ModelData* description = model.L()->runSettings().modelData;
    return description && description->thermalMultisteppingActive;
}

// min(4, trunc(log2(floor(x)))), the most negative int32 when floor(x) < 1.
int32_t levelOf(double localStep, double divisor, double advectionStep) {
    const double ratio = std::floor(localStep / divisor / advectionStep);
    if (!(ratio >= 1.0)) return std::numeric_limits<int32_t>::min();
    return std::min(maxLevel, int32_t(std::trunc(std::log2(std::min(ratio, 1e300)))));
}

// The array filed under a level (elements of negative level run with level 0).
template <typename Array>
Array& levelArray(std::map<int32_t, Array>& levels, int32_t level, morvelxd::IMPIDomain* owner) {
    auto it = levels.find(std::max(0, level));
    if (it != levels.end()) return it->second;
    Array& array = levels[std::max(0, level)];
    array.setChunkSize(levelChunkSize);
    if (owner) array.setOwner(owner);
    return array;
}

// Runs f(array, factor) for every level due on this step, or once over all
// elements with factor 1 without multistepping (or before levels exist).
template <typename Array, typename F>
void forDueLevels(std::map<int32_t, Array>& levels, Array& all, bool multi, uint32_t step, F f) {
    if (!multi || levels.empty()) {
        f(all, 1.0);
        return;
    }
    for (auto& [level, array] : levels) {
        if (level < 0 || level > maxLevel) continue;
        if (step % (1u << level) != 0) continue;
        f(array, double(1u << level));
    }
}

// ---- Advection ----
// Pipe phase: every open, owned pipe of the due levels leaves its H on
// itself. Joint phase: every joint adds H / V of its stamped pipes in pipe
// order. No joint is written by two threads, and its sum does not depend on
// the thread count.

struct AdvectionPass {
    const PipeArray* pipes;
    double dt;
    double factor;
    uint64_t stamp;
};

void advectPipes(PipeArray::Iterator& first, PipeArray::Iterator& last, uint32_t, uint32_t, void* data) {
    const AdvectionPass& p = *static_cast<const AdvectionPass*>(data);
    for (PipeArray::Iterator it = first; it != last; ++it) {
        Pipe* pipe = *it;
        if (!pipe || p.pipes->isGhost(pipe) || !pipe->isOpen()) continue;
        // H = f q dt T_up, q > 0 from fjoint2 into fjoint1
        const double q = pipe->flowRate_;
        const double T = q > 0.0 ? pipe->fjoint2_->temperature_ : pipe->fjoint1_->temperature_;
        pipe->heatTransfer_ = p.factor * q * p.dt * T;
        pipe->passStamp_ = p.stamp;
    }
}

// fjoint1_ gains H / V1, fjoint2_ loses H / V2; an end without volume gets nothing.
void advectJoints(FJointArray::Iterator& first, FJointArray::Iterator& last, uint32_t, uint32_t, void* data) {
    const uint64_t stamp = static_cast<const AdvectionPass*>(data)->stamp;
    for (FJointArray::Iterator it = first; it != last; ++it) {
        FJoint* j = *it;
        if (!j || !(j->volume_ > 0.0)) continue;
        morvel::CompactAccumulator& exchange = j->editThermal().heatExchange;
        for (const Pipe* pipe : j->pipes()) {
            if (pipe->passStamp_ != stamp) continue;
            if (pipe->fjoint1_ == j) exchange.accumulate(pipe->heatTransfer_ / j->volume_);
            if (pipe->fjoint2_ == j) exchange.accumulate(-pipe->heatTransfer_ / j->volume_);
        }
    }
}

// ---- Exchange ----

struct ExchangePass {
    const FluidJoint* network;
    const Global* model;
    const Lattice* lattice;
    const FJointArray* joints;
    double dt;
    double factor;
    double areaFactor;
    double convection;
    double beta;
    double thermalTime;
    double density;      // fluid, kg/m3
    double specificHeat; // fluid, J/(kg C)
    double injectedTemperature;
    bool sinkHistories;
    FixedSum* sinkSums; // per block: the sink's power and energy terms
};

void exchangeBlock(size_t block, uint64_t begin, uint64_t end, void* data) {
    const ExchangePass& p = *static_cast<const ExchangePass*>(data);
    FJoint* const* element = p.joints->data();
    FixedSum* sink = p.sinkSums + 2 * block;
    for (uint64_t i = begin; i < end; ++i) {
        FJoint& j = *element[i];
        if (p.joints->isGhost(&j) || !j.isOpen()) continue;
        const SpringML& s = *j.spring_;
        const MaterialRecord& m1 = p.model->material(p.lattice->nodeAt(s.end1()).material());
        const MaterialRecord& m2 = p.model->material(p.lattice->nodeAt(s.end2()).material());
        const double rho = 0.5 * (m1.density + m2.density);
        const double c = 0.5 * (m1.specificHeat + m2.specificHeat);
        const double k = 0.5 * (m1.thermalConductivity + m2.thermalConductivity);
        const double h = FluidJoint::heatTransferCoefficient(p.convection, p.beta, p.thermalTime, rho, c, k);

        // Q = (T_r - T) 2 h A f dt, A = pi a^2 (area factor)
        const double a = j.averageLength_.toDouble();
        const double area = pi * a * a * p.areaFactor;
        const double T = j.temperature_;
        const double Q = (s.temperatureValue() - T) * 2.0 * h * area * p.factor * p.dt;
        FJointThermal& heat = j.editThermal();
        if (p.specificHeat > 0.0 && j.volume_ > 0.0)
            heat.heatExchange.accumulate(Q / (p.density * p.specificHeat) / j.volume_);
        heat.heatTotal.accumulate(Q);
        heat.rockHeat.accumulate(Q);

        if (!Clust::ofSpring(s) && !(j.stateFlags_ & SinkRecord::sinkJointBit)) {
            // T' = dT + T - F T f dt / V
            double next = heat.heatExchange.toDouble() + T;
            if (j.volume_ > 0.0) next -= j.flowRate_.toDouble() * T * p.factor * p.dt / j.volume_;
            j.setTemperature(next);
            if (p.sinkHistories)
                p.network->sinkNeighbourFlux(j, j.temperature_, p.density, p.specificHeat, p.injectedTemperature, true,
                                             sink);
        }
        heat.heatExchange.reset();
    }
}

} // namespace

double FluidJoint::heatTransferCoefficient(double convection, double beta, double thermalTime, double rockDensity,
                                           double rockSpecificHeat, double rockConductivity) {
    if (beta == 0.0 || thermalTime == 0.0) return convection;
    return std::min(convection,
                    std::sqrt(rockDensity * rockSpecificHeat * rockConductivity) / (std::sqrt(thermalTime) * beta));
}

void FluidJoint::assignStepLevels() {
    // Joint levels from the local and the smallest advection step.
    for (FJoint* j : fjoints_)
        if (j) j->stepLevel_ = levelOf(j->localTimeStep_, timeStepDivisor_, advectionTimeStep_);
    fileStepLevels();
}

void FluidJoint::fileStepLevels() {
    jointLevels_.clear();
    pipeLevels_.clear();
    morvelxd::IMPIDomain* owner = fjoints_.owner();
    std::unordered_set<const Pipe*> placed;
    placed.reserve(pipes_.size());
    for (FJoint* j : fjoints_) {
        if (!j) continue;
        levelArray(jointLevels_, j->stepLevel_, owner).add(j);
        for (Pipe* pipe : j->pipes()) {
            if (!pipe || !placed.insert(pipe).second) continue;
            // From the first end met: min(level of fjoint1, level of this joint).
            const int32_t first = pipe->fjoint1_ ? pipe->fjoint1_->stepLevel_ : j->stepLevel_;
            pipe->stepLevel_ = std::min(first, j->stepLevel_);
            levelArray(pipeLevels_, pipe->stepLevel_, pipes_.owner()).add(pipe);
        }
    }
}

void FluidJoint::advectHeat() {
    Global& model = modelOf(model_, "FluidJoint::advectHeat");
    const bool multi = multistepping(model);
    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    const double dt = advectionTimeStep_;
    ensureColdGroups(FJoint::thermalGroup);
    const uint64_t stamp = fluidpass::nextPassStamp();
    bool any = false;
    forDueLevels(pipeLevels_, pipes_, multi, model.clock().stepCount, [&](PipeArray& pipes, double factor) {
        AdvectionPass pass{&pipes, dt, factor, stamp};
        pipes.run(&advectPipes, &pass, true, pool);
        any = any || !pipes.empty();
    });
    if (!any) return;
    AdvectionPass pass{&pipes_, dt, 1.0, stamp};
    fjoints_.run(&advectJoints, &pass, true, pool);
}

void FluidJoint::exchangeHeat() {
    Global& model = modelOf(model_, "FluidJoint::exchangeHeat");
    if (singleFluidIndex_ < 0) throw Exception("FluidJoint::exchangeHeat needs a current fluid");
    const FluidRecord& fluid = fluidTable_.current();
    const Lattice* lattice = model.L();
    ensureColdGroups(FJoint::thermalGroup);

    std::array<FixedSum, 2 * JointBlocks::maxBlocks> sinkSums;
    ExchangePass pass{};
    pass.network = this;
    pass.model = &model;
    pass.lattice = lattice;
    pass.dt = advectionTimeStep_;
    pass.areaFactor = model.fluid().fluidVolumeFactor;
    pass.convection = fluid.convectionCoefficient;
    pass.beta = fluid.thermalCalibrationFactor;
    pass.thermalTime = lattice->statistics().stepClocks[2];
    pass.density = fluid.density;
    pass.specificHeat = fluid.specificHeat;
    pass.injectedTemperature = model.thermal().injectedFluidTemperature;
    pass.sinkHistories = model.sinkHistoriesNeeded();
    pass.sinkSums = sinkSums.data();

    morvel::ThreadPool* pool = morvel::ThreadPool::global_;
    size_t used = 0;
    forDueLevels(jointLevels_, fjoints_, multistepping(model), model.clock().stepCount,
                 [&](FJointArray& joints, double factor) {
                     // Fixed blocks: each block's sink terms are summed
                     // exactly, and merged below.
                     JointBlocks blocks;
                     used = std::max(used, blocks.plan(uint64_t(joints.size())));
                     pass.joints = &joints;
                     pass.factor = factor;
                     blocks.run(&exchangeBlock, &pass, pool);
                 });

    // The step's power and energy: the exact sums of every joint's terms,
    // in a split run of every process's (collective), so that each process
    // holds the whole sink's, the one-process bits.
    FixedSum step[2];
    for (size_t b = 0; b < used; ++b) {
        step[0].merge(sinkSums[2 * b]);
        step[1].merge(sinkSums[2 * b + 1]);
    }
    if (pass.sinkHistories && splitRun() && mpiAvailable()) FixedSum::allReduce(step, 2);
    sink_.power.reset();
    sink_.power.accumulate(step[0].value());
    sink_.energy.accumulate(step[1].value());
}

} // namespace morvellattice
