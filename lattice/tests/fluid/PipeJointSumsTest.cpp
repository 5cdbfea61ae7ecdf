// The conductance and flow passes add every pipe's flows to its joints in
// the joint phase, each joint taking its pipes in set order: the joints'
// sums are the same bits at any thread count. So are the clusters' sums of
// the flow and leak-off passes: the drops exact, the others added in
// element order.

#include "../core/PoolScope.h"
#include "FlowNetworkSupport.h"
#include "fluid/FluidNetworkBuilder.h"
#include "fluid/PerforationClusters.h"

#include "core/FixedSum.h"
#include "fluid/Clust.h"
#include "fluid/FJointGroup.h"
#include "fluid/JointBlocks.h"
#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace morvellattice;
using flowtest::FlowModel;
using pooltest::PoolScope;

namespace {

// A joint's flow-pass sums: inflow, outflow, net flow, sum C, sum C L.
void pushFlowSums(const FJoint& j, std::vector<double>& out) {
    for (const morvel::CompactAccumulator* sum :
         {&j.inflowRate_, &j.outflowRate_, &j.flowRate_, &j.unitRate_, &j.maxRate_})
        out.push_back(sum->toDouble());
}

// Every sum of every joint after a conductance pass and a flow pass over a
// 30 x 30 grid of uneven pressures and apertures.
std::vector<double> jointSums(uint32_t poolThreads) {
    PoolScope::use(poolThreads);
    FlowModel m;
    const int n = 30;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            m.addJoint(DVect3(i, j, 0.1 * ((i * j) % 7)), 1e-4 * (1 + (i * 7 + j * 3) % 5),
                       1e6 * ((i * 13 + j * 5) % 11) + 1234.5 * j);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            if (i + 1 < n) m.connect(m.joint(size_t(i * n + j)), m.joint(size_t((i + 1) * n + j)), 2e-4, 1.0);
            if (j + 1 < n) m.connect(m.joint(size_t(i * n + j)), m.joint(size_t(i * n + j + 1)), 3e-4, 0.7);
        }
    m.prepare();
    m.network->computeConductances();
    std::vector<double> out;
    for (const FJoint* j : m.network->joints()) {
        out.push_back(j->unitRate_.toDouble());
        out.push_back(j->maxRate_.toDouble());
    }
    m.network->computeFlowRates(false, true);
    for (const FJoint* j : m.network->joints()) {
        pushFlowSums(*j, out);
        out.push_back(j->proppant().proppantExchange.toDouble());
        out.push_back(j->twoFluid().volumeChange);
    }
    return out;
}

// Entries of a and b (of one size) whose bits differ.
size_t differingBits(const std::vector<double>& a, const std::vector<double>& b) {
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::memcmp(&a[i], &b[i], sizeof(double)) != 0) ++differing;
    return differing;
}

} // namespace

TEST(PipeJointSums, areTheSameAtOneTwoAndEightThreads) {
    PoolScope restorePool;
    const std::vector<double> one = jointSums(0);
    for (uint32_t poolThreads : {1u, 7u}) {
        SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
        const std::vector<double> more = jointSums(poolThreads);
        ASSERT_EQ(one.size(), more.size());
        EXPECT_EQ(differingBits(one, more), 0u);
    }
}

namespace {

// Carter leak-off on with coefficient C and spurt loss, storage area factor 1.18.
void leakOff(FlowModel& m, double C, double spurt) {
    m.model.fluids["Water"].carterLeakOff = C;
    m.model.fluids["Water"].carterSpurtLoss = spurt;
    m.network->buildFluidTable(m.model);
    m.global.fluid().carterLeakoffOption = true;
    m.global.fluid().fluidVolumeFactor = 1.18;
}

Clust* addCluster(FlowModel& m) {
    return m.lattice->perforationClusters().addCluster(nullptr, DVect3(), 1.0, 1, false, 1, 0.01, 0.8, 1.0,
                                                       Clust::ClusterRecord, 0, DVect3(), DVect3(), QString());
}

// Every third pipe of the network crosses one of three clusters, which
// take |dH| / pipeCount_ from each (no gravity: dH = p2 - p1): after a flow
// pass the drops are the exact sums of the shares rounded once, to the bit.
void expectExactDrops(FlowModel& m, Clust* const (&clusters)[3]) {
    const int32_t counts[3] = {7, 11, 13};
    FixedSum expected[3];
    for (size_t i = 0; i < m.network->pipes().size(); ++i) {
        if (i % 3 != 0) continue;
        Pipe& p = m.pipe(i);
        const size_t k = (i / 3) % 3;
        p.boundaryCluster_ = clusters[k];
        clusters[k]->pipeCount_ = counts[k];
        expected[k].add(std::fabs(p.fjoint2_->pressure_ - p.fjoint1_->pressure_) / counts[k]);
    }
    m.network->computeFlowRates(false, true);
    for (size_t k = 0; k < 3; ++k)
        EXPECT_EQ(clusters[k]->pressureDrop_, expected[k].value()) << "cluster " << k;
}

} // namespace

TEST(ClusterSums, pressureDropsAreTheExactSumsOfTheSharesAtAnyThreadCount) {
    // A 30 x 30 grid, its drops as expectExactDrops says.
    PoolScope restorePool;
    for (uint32_t poolThreads : {0u, 1u, 7u}) {
        SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
        PoolScope::use(poolThreads);
        FlowModel m;
        m.addGrid(30, 1e5, 1.37e5);
        m.prepare();
        Clust* const clusters[3] = {addCluster(m), addCluster(m), addCluster(m)};
        expectExactDrops(m, clusters);
    }
}

TEST(ClusterSums, pressureDropsFollowThePipesAsTheNetworkGrows) {
    // A flow pass over 180 pipes (one block), then over 1079 (five blocks,
    // the blocks' lists moved): every third pipe crosses one of three
    // clusters, and each pass's drops are the exact sums of the shares of
    // the pipes it has.
    PoolScope restorePool;
    for (uint32_t poolThreads : {0u, 7u}) {
        SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
        PoolScope::use(poolThreads);
        FlowModel m;
        m.addGrid(10, 1e5, 1.37e5);
        Clust* const clusters[3] = {addCluster(m), addCluster(m), addCluster(m)};
        auto expectDrops = [&] {
            m.prepare();
            expectExactDrops(m, clusters);
        };
        expectDrops();
        for (int k = 0; k < 900; ++k) {
            FJoint& joint = m.addJoint(DVect3(20.0 + k, 0.0, 0.0), 2e-4, 1e5 + 977.0 * (k % 13));
            if (k > 0) m.connect(m.joint(m.network->joints().size() - 2), joint, 2e-4, 1.0);
        }
        ASSERT_EQ(m.network->pipes().size(), 1079u);
        expectDrops();
    }
}

TEST(ClusterSums, carterLeakoffTotalsAreTheExactSumsAtAnyThreadCount) {
    // 900 joints (four blocks) of three active clusters, each 10 kPa or more
    // above its spring's 1e5 Pa with its leak-off clock running, so that
    // all leak off g dt (uneven faces and times). Each cluster's total grows by
    // the exact sum of its joints' volumes rounded once, to the bit.
    PoolScope restorePool;
    for (uint32_t poolThreads : {0u, 1u, 7u}) {
        SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
        PoolScope::use(poolThreads);
        FlowModel m;
        leakOff(m, 1e-5, 2e-4);
        m.network->timeStep_ = 0.01;
        m.global.clock().time = 3.0;
        Clust* clusters[3] = {addCluster(m), addCluster(m), addCluster(m)};
        const double initial[3] = {1e-3, 2e-3, 0.0};
        FixedSum volumes[3];
        for (size_t k = 0; k < 3; ++k) {
            clusters[k]->active_ = true;
            clusters[k]->totalCarterLeakoff_ = initial[k];
        }
        for (int i = 0; i < 900; ++i) {
            FJoint& j = m.addJoint(DVect3(i % 30, i / 30, 0.0), 1e-3, 2e5 + 1e3 * (i % 7));
            j.cluster_ = clusters[(i * 7) % 3];
            j.averageLength_.fromDouble(0.3 + 0.013 * (i % 17));
            j.editLeakoff().leakoffStartTime = 0.1 * (i % 5); // tau from 2.6 to 3 s
            j.spring_->setRelativeMatrixPressure(1e5);
        }
        m.network->applyLeakoff();
        for (int i = 0; i < 900; ++i)
            volumes[(i * 7) % 3].add(m.joint(size_t(i)).leakoff().leakoffVolume);
        for (size_t k = 0; k < 3; ++k) {
            EXPECT_EQ(clusters[k]->totalCarterLeakoff_, initial[k] + volumes[k].value()) << "cluster " << k;
            EXPECT_GT(clusters[k]->totalCarterLeakoff_, initial[k]);
        }
    }
}

namespace {

// The front of a fluid step (bulk factors, leak-off, the flow pass and the
// time step) over a 24 x 24 grid: three clusters crossed by every third
// pipe and leaking off, every tenth joint dry and every other fifth part
// full (pipes that would draw from a dry joint carry nothing), Newtonian water or a
// power-law fluid (n = 0.6); every fourth spring without a bulk factor.
// With onPool the passes may take the pool (as
// FluidStepRun::begin lets them), else they stay on the calling thread.
// Beside the values: how many joints leak off, how many pipes draw from a
// dry end, and how many values the groups gave.
struct FrontValues {
    std::vector<double> values;
    size_t leaking = 0;
    size_t dry = 0;
    size_t groupEntries = 0;
};

// How the front runs: its passes one by one, the values of the flow pass
// taken before the time step (Passes) or after it (PassesThenStep,
// PassesThenReset: the rate reset in its place); or as one chain
// (FluidJoint::runStepFront) with the time step or the reset. Then a
// second flow pass: after the passes with the time step (PassesThenPass)
// or after the chain whose cluster sums still wait (ChainThenPass).
enum class Front {
    Passes,
    PassesThenStep,
    PassesThenReset,
    ChainThenStep,
    ChainThenReset,
    PassesThenPass,
    ChainThenPass
};

FrontValues frontValues(uint32_t poolThreads, bool onPool, bool powerLaw, bool grouping = false,
                        Front how = Front::Passes) {
    PoolScope::use(poolThreads);
    FlowModel m;
    if (grouping) {
        // saturated joints joined by pipes 2e-4 m wide or more merge into groups
        m.global.fluid().apertureCapMode = 1;
        m.global.fluid().apertureCapEffect = 1;
        m.global.fluid().fixedApertureCap = 2e-4;
    }
    if (powerLaw) {
        FluidProperty& f = m.model.fluids["Water"];
        f.newtonian = false;
        f.flowBehaviorIndex = 0.6;
        f.flowConsistencyIndex = 0.05;
    }
    leakOff(m, 1e-5, 2e-4);
    m.global.fluid().fluidTimeStepFactor = 1.0;
    m.global.fluid().simplifiedMaxTimeStep = 1.0;
    m.global.clock().time = 3.0;
    m.network->timeStep_ = 0.01;
    m.addGrid(24, 2e5, 1.37e4);
    m.prepare();
    Clust* clusters[3] = {addCluster(m), addCluster(m), addCluster(m)};
    for (size_t k = 0; k < 3; ++k) {
        clusters[k]->active_ = true;
        clusters[k]->pipeCount_ = int32_t(7 + 4 * k);
    }
    for (size_t i = 0; i < m.network->joints().size(); ++i) {
        FJoint& j = m.joint(i);
        j.cluster_ = clusters[(i * 7) % 3];
        j.editLeakoff().leakoffStartTime = 0.1 * double(i % 5);
        j.spring_->setRelativeMatrixPressure(1e5 + 1e4 * double(i % 3));
        // bulk factors of 0 (the fluid's modulus) and 1 to 3e14 Pa/m
        j.spring_->setHydraulicStart(1e14 * double(i % 4));
        if (i % 10 == 0)
            j.saturation_ = 0.0;
        else if (i % 5 == 0)
            j.saturation_ = 0.4 + 0.1 * double(i % 4);
    }
    for (size_t i = 0; i < m.network->pipes().size(); i += 3)
        m.pipe(i).boundaryCluster_ = clusters[(i / 3) % 3];
    m.network->computeConductances();
    m.network->computeTimeStep();

    m.network->frontOnPool_ = onPool;
    FrontValues front;
    std::vector<double>& out = front.values;
    if (how == Front::ChainThenStep || how == Front::ChainThenReset || how == Front::ChainThenPass) {
        m.network->runStepFront(true, how != Front::ChainThenReset);
    } else {
        m.network->takeStepBulkFactors();
        m.network->computeFlowRates(false, true);
        if (how == Front::PassesThenStep || how == Front::PassesThenPass) out.push_back(m.network->computeTimeStep());
        if (how == Front::PassesThenReset) m.network->resetRateAccumulators();
    }
    if (how == Front::ChainThenStep || how == Front::ChainThenPass) out.push_back(m.network->timeStep1_);
    if (how == Front::PassesThenPass || how == Front::ChainThenPass) m.network->computeFlowRates(false, true);
    for (const FJoint* j : m.network->joints()) {
        pushFlowSums(*j, out);
        out.push_back(j->leakoff().leakoffRate);
        out.push_back(j->leakoff().leakoffVolume);
        if (j->leakoff().leakoffRate > 0.0) ++front.leaking;
    }
    for (const Pipe* p : m.network->pipes()) {
        out.push_back(p->flowRate_);
        out.push_back(p->conductance_);
        out.push_back(p->fromDryEnd_ ? 1.0 : 0.0);
        if (p->fromDryEnd_) ++front.dry;
    }
    if (how == Front::Passes) out.push_back(m.network->computeTimeStep());
    m.network->dropStepBulkFactors();
    m.network->frontOnPool_ = false;
    if (how == Front::ChainThenStep || how == Front::ChainThenReset) {
        // the chain leaves the clusters' sums, the largest flow and the
        // viscosity to finishStepFront, once and only once
        for (Clust* c : clusters)
            EXPECT_EQ(c->totalCarterLeakoff_, 0.0);
        EXPECT_EQ(m.global.fluid().apparentViscosity, 0.0);
        m.network->finishStepFront();
        m.network->finishStepFront();
    }
    for (const FJoint* j : m.network->joints()) {
        out.push_back(j->volume_);
        out.push_back(j->pressure_);
        out.push_back(j->saturation_);
    }
    for (Clust* c : clusters) {
        out.push_back(c->pressureDrop_);
        out.push_back(c->totalCarterLeakoff_);
    }
    out.push_back(m.network->timeStep_);
    out.push_back(m.network->explicitTimeStep_);
    out.push_back(m.network->compressibilityDiagnostic_);
    out.push_back(m.network->maxFlowRate_);
    out.push_back(m.global.fluid().apparentViscosity);
    // each group: its members' places in the joint list, in the group's order
    std::map<const FJoint*, double> place;
    for (size_t i = 0; i < m.network->joints().size(); ++i)
        place[&m.joint(i)] = double(i);
    const size_t beforeGroups = out.size();
    for (const FJgroup* g = m.network->groups_; g; g = g->next_) {
        out.push_back(-1.0);
        for (const FJoint* j : g->members())
            out.push_back(place[j]);
    }
    front.groupEntries = out.size() - beforeGroups;
    return front;
}

} // namespace

TEST(FluidStepFront, onThePoolGivesTheSerialBitsAtAnyThreadCount) {
    PoolScope restorePool;
    for (int fluidCase = 0; fluidCase < 3; ++fluidCase) {
        const bool powerLaw = fluidCase == 1, grouping = fluidCase == 2;
        SCOPED_TRACE(powerLaw ? "power-law fluid" : (grouping ? "grouping" : "Newtonian fluid"));
        const FrontValues front = frontValues(0, false, powerLaw, grouping);
        const std::vector<double>& serial = front.values;
        // the fixture reaches what it means to check
        EXPECT_GT(front.leaking, 100u);
        EXPECT_GT(front.dry, 10u);
        if (grouping) {
            EXPECT_GT(front.groupEntries, 20u);
        }
        for (uint32_t poolThreads : {0u, 1u, 7u}) {
            SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
            const std::vector<double> pooled = frontValues(poolThreads, true, powerLaw, grouping).values;
            ASSERT_EQ(serial.size(), pooled.size());
            EXPECT_EQ(differingBits(serial, pooled), 0u);
        }
    }
}

// The front as one chain of block phases (bulk factors with leak-off, the
// pipes, the joints with the time step or the rate reset) gives the
// values of its passes run one by one on the calling thread, at any
// thread count; a grouping run keeps the passes.
TEST(FluidStepFront, asOneChainGivesTheBitsOfItsPassesInTurn) {
    PoolScope restorePool;
    for (bool powerLaw : {false, true}) {
        for (bool timeStep : {true, false}) {
            SCOPED_TRACE(std::string(powerLaw ? "power-law fluid" : "Newtonian fluid") +
                         (timeStep ? ", time step" : ", rate reset"));
            const FrontValues passes =
                frontValues(0, false, powerLaw, false, timeStep ? Front::PassesThenStep : Front::PassesThenReset);
            EXPECT_GT(passes.leaking, 100u);
            EXPECT_GT(passes.dry, 10u);
            for (uint32_t poolThreads : {0u, 1u, 7u}) {
                SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
                const std::vector<double> chained = frontValues(poolThreads, true, powerLaw, false,
                                                                timeStep ? Front::ChainThenStep : Front::ChainThenReset)
                                                        .values;
                ASSERT_EQ(passes.values.size(), chained.size());
                EXPECT_EQ(differingBits(passes.values, chained), 0u);
            }
        }
    }
    // a flow pass after the chain takes the sums the chain left first: the
    // clusters' leak-off totals of both passes, the drops of the second
    for (uint32_t poolThreads : {0u, 7u}) {
        SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads, a flow pass after the front");
        const std::vector<double> passes = frontValues(poolThreads, true, false, false, Front::PassesThenPass).values;
        const std::vector<double> chained = frontValues(poolThreads, true, false, false, Front::ChainThenPass).values;
        ASSERT_EQ(passes.size(), chained.size());
        EXPECT_EQ(differingBits(passes, chained), 0u);
    }
    FlowModel m;
    m.global.fluid().apertureCapMode = 1;
    m.global.fluid().apertureCapEffect = 1;
    EXPECT_FALSE(m.network->frontChains());
    EXPECT_THROW(m.network->runStepFront(true, true), Exception);
}

// A pipe whose joint is missing from the network's joint list would lose
// its flows: the front fails before it adds its sums, chained or in passes,
// on one thread and on the pool, and leaves nothing pending after it.
TEST(FluidStepFront, failsWhenAJointOfAPipeIsMissingFromTheList) {
    PoolScope restorePool;
    for (bool chained : {false, true})
        for (uint32_t poolThreads : {0u, 7u}) {
            SCOPED_TRACE(std::string(chained ? "chained" : "in passes") + ", " + std::to_string(poolThreads + 1) +
                         " threads");
            PoolScope::use(poolThreads);
            FlowModel m;
            m.addGrid(24, 2e5, 1.37e4);
            m.prepare();
            m.network->computeConductances();
            m.network->computeTimeStep();
            m.network->frontOnPool_ = true;
            FJoint* const missing = m.network->joints().back();
            FluidNetworkBuilder(*m.network).detach(*missing);
            if (chained) {
                EXPECT_THROW(
                    {
                        m.network->runStepFront(true, true);
                        m.network->finishStepFront();
                    },
                    Exception);
            } else {
                m.network->takeStepBulkFactors();
                EXPECT_THROW(m.network->computeFlowRates(false, true), Exception);
            }
            EXPECT_NO_THROW(m.network->finishStepFront());
            FluidNetworkBuilder(*m.network).append(missing);
        }
}

namespace {

// Chain fixture: phase 0 writes a[i] = i + 1, phase 1 b[i] = a[n - 1 - i]
// (a value of another block), phase 2 c[i] = b[i] + b[(i + 40) % n]; a
// block of phase 1 may throw.
struct ChainData {
    explicit ChainData(size_t n) : a(n, 0.0), b(n, 0.0), c(n, 0.0) {}
    std::vector<double> a, b, c;
    size_t throwingBlock = SIZE_MAX;
    size_t slowBlock = SIZE_MAX; // of chainWrite: 2 ms late
    std::atomic<int> laterBlocks{0};
};

// body() on the calling thread alone, with one and with seven pool threads.
template <class Body> void onEachPool(Body body) {
    PoolScope restorePool;
    for (uint32_t poolThreads : {0u, 1u, 7u}) {
        SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
        PoolScope::use(poolThreads);
        body();
    }
}

// Runs the chain of three phases and checks c[i] = expected(i); then runs it
// again with block `throwing` of the second phase failing: the exception
// reaches the caller and no block of the third phase runs.
template <class Expected>
void checkChainThenItsFailure(const JointBlocks::Phase (&phases)[3], ChainData& d, Expected expected, size_t throwing) {
    JointBlocks::runChain(phases, 3, morvel::ThreadPool::global_, 0);
    size_t wrong = 0;
    for (size_t i = 0; i < d.c.size(); ++i)
        if (d.c[i] != expected(i)) ++wrong;
    ASSERT_EQ(wrong, 0u);

    d.throwingBlock = throwing;
    d.laterBlocks = 0;
    EXPECT_THROW(JointBlocks::runChain(phases, 3, morvel::ThreadPool::global_, 0), Exception);
    EXPECT_EQ(d.laterBlocks.load(), 0);
}

void chainWrite(size_t block, uint64_t begin, uint64_t end, void* data) {
    ChainData& d = *static_cast<ChainData*>(data);
    if (block == d.slowBlock) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (uint64_t i = begin; i < end; ++i)
        d.a[i] = double(i + 1);
}

void chainMirror(size_t block, uint64_t begin, uint64_t end, void* data) {
    ChainData& d = *static_cast<ChainData*>(data);
    if (block == d.throwingBlock) throw Exception("block %1 fails", int(block));
    for (uint64_t i = begin; i < end; ++i)
        d.b[i] = d.a[d.a.size() - 1 - i];
}

void chainSum(size_t, uint64_t begin, uint64_t end, void* data) {
    ChainData& d = *static_cast<ChainData*>(data);
    d.laterBlocks.fetch_add(1);
    for (uint64_t i = begin; i < end; ++i)
        d.c[i] = d.b[i] + d.b[(i + 40) % d.b.size()];
}

} // namespace

// Each phase of a chain sees every block of the phase before done, on the
// pool as on the calling thread; a failing block ends the chain with its
// exception on the calling thread, and no later phase runs.
TEST(JointBlocksChain, eachPhaseReadsTheWholePhaseBeforeAndAFailureEndsIt) {
    const size_t n = 1000;
    onEachPool([&] {
        for (int round = 0; round < 20; ++round) {
            JointBlocks blocks(16);
            blocks.plan(n);
            ChainData d(n);
            const JointBlocks::Phase phases[3] = {
                {&blocks, &chainWrite, &d}, {&blocks, &chainMirror, &d}, {&blocks, &chainSum, &d}};
            checkChainThenItsFailure(
                phases, d, [&](size_t i) { return double(n - i) + double(n - (i + 40) % n); },
                size_t(round) % blocks.size());
        }
    });
}

namespace {

// Beside chainWrite: d[i] = 3 i, from nothing chainWrite touches.
void chainBeside(size_t block, uint64_t begin, uint64_t end, void* data) {
    ChainData& d = *static_cast<ChainData*>(data);
    if (block == d.throwingBlock) throw Exception("block %1 fails", int(block));
    for (uint64_t i = begin; i < end; ++i)
        d.b[i] = 3.0 * double(i);
}

// After both: c[i] = a[n - 1 - i] + b[(i + 40) % n], values of other blocks
// of either phase.
void chainBoth(size_t, uint64_t begin, uint64_t end, void* data) {
    ChainData& d = *static_cast<ChainData*>(data);
    d.laterBlocks.fetch_add(1);
    const size_t n = d.a.size();
    for (uint64_t i = begin; i < end; ++i)
        d.c[i] = d.a[n - 1 - i] + d.b[(i + 40) % n];
}

} // namespace

// A phase beside the one before it runs with it, on blocks of its own plan,
// and the phase after them sees every block of both done (also while a
// block of the first is late); a failing block of the phase beside ends
// the chain before the phase after.
TEST(JointBlocksChain, aPhaseBesideThePreviousOneRunsWithItAndTheNextWaitsForBoth) {
    const size_t n = 1000;
    onEachPool([&] {
        for (int round = 0; round < 20; ++round) {
            JointBlocks blocks(16), other(40);
            blocks.plan(n);
            other.plan(n);
            ChainData d(n);
            d.slowBlock = round < 3 ? 0 : SIZE_MAX;
            JointBlocks::Phase phases[3] = {
                {&blocks, &chainWrite, &d}, {&other, &chainBeside, &d}, {&blocks, &chainBoth, &d}};
            phases[1].besidePrevious = true;
            checkChainThenItsFailure(
                phases, d, [&](size_t i) { return double(n - i) + 3.0 * double((i + 40) % n); },
                size_t(round) % other.size());
        }
    });
}

namespace {

void chainTwice(size_t, uint64_t begin, uint64_t end, void* data) {
    ChainData& d = *static_cast<ChainData*>(data);
    for (uint64_t i = begin; i < end; ++i)
        d.c[i] = 2.0 * d.a[i];
}

} // namespace

// One phase on its own: its second function runs on each block after the
// first. A chain longer than maxPhases is refused before anything runs.
TEST(JointBlocksChain, aPhaseRunsBothFunctionsAndALongChainIsRefused) {
    const size_t n = 1000;
    onEachPool([&] {
        JointBlocks blocks(16);
        blocks.plan(n);
        ChainData d(n);
        JointBlocks::run({&blocks, &chainWrite, &d, &chainTwice, &d}, morvel::ThreadPool::global_, 0);
        size_t wrong = 0;
        for (size_t i = 0; i < n; ++i)
            if (d.c[i] != 2.0 * double(i + 1)) ++wrong;
        EXPECT_EQ(wrong, 0u);

        d.a.assign(n, 0.0);
        const JointBlocks::Phase write{&blocks, &chainWrite, &d};
        std::vector<JointBlocks::Phase> phases(JointBlocks::maxPhases + 1, write);
        EXPECT_THROW(JointBlocks::runChain(phases.data(), phases.size(), morvel::ThreadPool::global_, 0), Exception);
        EXPECT_EQ(std::count(d.a.begin(), d.a.end(), 0.0), std::ptrdiff_t(n));
    });
}
