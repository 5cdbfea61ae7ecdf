// Heat transport in the fluid network: thermal step levels, the fluid-rock
// heat-transfer coefficient, advection and exchange against known answers,
// the joints that keep their temperature, sink power and results at
// different thread counts.

#include "../core/PoolScope.h"
#include "FlowNetworkSupport.h"

#include "fluid/Clust.h"
#include "fluid/SinkRecord.h"
#include "history/HistContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using namespace morvellattice;
using flowtest::expectSameBitsAtOneAndEightThreads;
using flowtest::FlowModel;

namespace {

constexpr double rhoF = 1000.0, cF = 4000.0, hC = 500.0; // fluid: kg/m3, J/(kg C), W/(m2 C)

// A network with a heat-carrying fluid and one rock material.
struct HeatModel : FlowModel {
    explicit HeatModel(double specificHeat = cF, double beta = 0.0) {
        FluidProperty& f = model.fluids["Water"];
        f.specificHeat = specificHeat;
        f.convectionCoefficient = hC;
        f.thermalCalibrationFactor = beta;
        network->buildFluidTable(model);
        MaterialRecord& rock = global.material(0);
        rock.density = 2600.0;
        rock.specificHeat = 900.0;
        rock.thermalConductivity = 2.5;
        global.fluid().fluidVolumeFactor = 1.0;
        global.clock().stepCount = 1;
        network->advectionTimeStep_ = 0.1;
    }

    // A joint of volume V and radius a whose spring is at the rock temperature.
    FJoint& heatJoint(const DVect3& p, double volume, double radius, double temperature, double rock) {
        FJoint& j = addJoint(p, 1e-4);
        j.volume_ = volume;
        j.averageLength_.fromDouble(radius);
        j.temperature_ = temperature;
        j.spring_->setTemperature(rock);
        return j;
    }

    void multistep(bool on) { model.thermalMultisteppingActive = on; }
};

constexpr int32_t noLevel = std::numeric_limits<int32_t>::min();

} // namespace

TEST(FluidHeat, stepLevelsAndConvectionLimitFollowTheExamples) {
    // Levels: min(4, trunc(log2(floor(local / 1.2 / advection)))); the
    // coefficient: min(h_c, sqrt(rho c k) / (sqrt(t) Beta)), h_c when Beta
    // or t is 0.
    const double rockTerm = std::sqrt(2600.0 * 900.0 * 2.5); // sqrt(rho c k)
    struct Case {
        const char* name;
        bool level;   // a level case, else a coefficient case
        double a;     // local step / advection step, or Beta
        double b;     // thermal time (coefficient cases)
        double value; // expected level or h
    };
    const Case cases[] = {
        {"20 x the smallest step: capped at 4", true, 20.0, 0, 4},
        {"1.2 x: level 0", true, 1.2, 0, 0},
        {"3 x 1.2: floor 3, level 1", true, 3.6, 0, 1},
        {"below 1.2 x: negative", true, 1.0, 0, double(noLevel)},
        {"no local step: negative", true, 0.0, 0, double(noLevel)},
        {"Beta 0: h_c", false, 0.0, 100.0, hC},
        {"thermal time 0: h_c", false, 2.0, 0.0, hC},
        {"rock term limits", false, 2.0, 1e4, rockTerm / (100.0 * 2.0)},
        {"rock term above h_c", false, 0.01, 1.0, hC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.level) {
            HeatModel m;
            FJoint& j = m.heatJoint(DVect3(), 1e-3, 0.5, 20.0, 20.0);
            j.localTimeStep_ = c.a * m.network->advectionTimeStep_;
            m.network->assignStepLevels();
            EXPECT_EQ(j.stepLevel_, int32_t(c.value));
            // Filed under its level, a negative one under 0.
            ASSERT_EQ(m.network->jointLevels_.size(), 1u);
            EXPECT_EQ(m.network->jointLevels_.begin()->first, std::max(0, int32_t(c.value)));
        } else {
            EXPECT_NEAR(FluidJoint::heatTransferCoefficient(hC, c.a, c.b, 2600.0, 900.0, 2.5), c.value,
                        1e-12 * c.value);
        }
    }
}

TEST(FluidHeat, pipeTakesTheLevelOfTheEndMetFirst) {
    // Visited from fjoint1 (level 3): the pipe takes 3 although fjoint2 has
    // level 1; visited from fjoint2 first (level 1): min(level of fjoint1, 1).
    HeatModel m;
    FJoint& a = m.heatJoint(DVect3(0, 0, 0), 1e-3, 0.5, 20, 20);
    FJoint& b = m.heatJoint(DVect3(1, 0, 0), 1e-3, 0.5, 20, 20);
    FJoint& c = m.heatJoint(DVect3(2, 0, 0), 1e-3, 0.5, 20, 20);
    const double adv = m.network->advectionTimeStep_;
    a.localTimeStep_ = 10.0 * adv; // floor 8: level 3
    b.localTimeStep_ = 3.0 * adv;  // floor 2: level 1
    c.localTimeStep_ = 10.0 * adv;
    Pipe& ab = m.connect(a, b, 1e-4, 1.0); // fjoint1 = a, met first from a
    Pipe& cb = m.connect(c, b, 1e-4, 1.0); // fjoint1 = c, met first from b
    Pipe& bc = m.connect(b, c, 1e-4, 1.0); // fjoint1 = b
    m.network->assignStepLevels();
    EXPECT_EQ(ab.stepLevel_, 3);
    EXPECT_EQ(cb.stepLevel_, 1);
    EXPECT_EQ(bc.stepLevel_, 1);
    EXPECT_EQ(m.network->pipeLevels_.at(3).size(), 1u);
    EXPECT_EQ(m.network->pipeLevels_.at(1).size(), 2u);
    EXPECT_EQ(m.network->jointLevels_.at(3).size(), 2u);
}

TEST(FluidHeat, exchangeMatchesTheKnownStepAndConservesHeat) {
    // One joint, no flow: dT = (T_r - T) 2 h pi a^2 dt / (rho c V) exactly,
    // heatTotal = rho c V dT. With multistepping, a joint of level 2 runs
    // only on every 4th step, with four times the contribution.
    for (bool multi : {false, true}) {
        SCOPED_TRACE(multi ? "level 2" : "single level");
        HeatModel m;
        const double V = 2e-3, a = 0.4, dt = m.network->advectionTimeStep_;
        FJoint& j = m.heatJoint(DVect3(), V, a, 20.0, 80.0);
        m.multistep(multi);
        double f = 1.0;
        if (multi) {
            j.localTimeStep_ = 5.0 * dt; // floor 4: level 2
            m.network->assignStepLevels();
            f = 4.0;
            m.global.clock().stepCount = 6; // not a multiple of 4: nothing
            m.network->exchangeHeat();
            EXPECT_EQ(j.temperature_, 20.0);
            m.global.clock().stepCount = 8;
        }
        m.network->exchangeHeat();
        const double Q = 60.0 * 2.0 * hC * M_PI * a * a * f * dt;
        EXPECT_NEAR(j.temperature_, 20.0 + Q / (rhoF * cF * V), 1e-12);
        EXPECT_NEAR(j.thermal().heatTotal.toDouble(), Q, 1e-9 * Q);
        EXPECT_NEAR(rhoF * cF * V * (j.temperature_ - 20.0), j.thermal().heatTotal.toDouble(), 1e-6 * Q);
        EXPECT_EQ(j.thermal().heatExchange.toDouble(), 0.0);
        // The rock loses the same heat at its next conduction sub-step.
        EXPECT_NEAR(j.thermal().rockHeat.toDouble(), Q, 1e-9 * Q);
    }
}

TEST(FluidHeat, throughFlowRelaxesToTheUpstreamTemperature) {
    // q from b into a, no heat exchange: T_a - T_b decays by (1 - q dt / V)
    // per sub-step (upwind advection with the net-inflow term), T_b stays.
    HeatModel m;
    m.model.fluids["Water"].convectionCoefficient = 0.0;
    m.network->buildFluidTable(m.model);
    const double V = 1e-3, q = 2e-4, dt = m.network->advectionTimeStep_;
    FJoint& a = m.heatJoint(DVect3(0, 0, 0), V, 0.5, 20.0, 20.0);
    FJoint& b = m.heatJoint(DVect3(1, 0, 0), V, 0.5, 90.0, 20.0);
    Pipe& p = m.connect(a, b, 1e-4, 1.0);
    p.flowRate_ = q;
    a.flowRate_.fromDouble(q);
    b.flowRate_.fromDouble(-q);
    const int steps = 25;
    for (int s = 0; s < steps; ++s) {
        m.network->advectHeat();
        m.network->exchangeHeat();
    }
    EXPECT_NEAR(a.temperature_ - 90.0, (20.0 - 90.0) * std::pow(1.0 - q * dt / V, steps), 1e-10);
    EXPECT_NEAR(b.temperature_, 90.0, 1e-12);
}

TEST(FluidHeat, aJointBetweenColdInflowAndHotRockStaysBetweenThemAtTheNetworksStep) {
    // Joint b (V = pi a^2 w) on rock at 80 C, fed with water at 20 C from a
    // (a joint that keeps its temperature) and draining into c at the same
    // rate q, or without flow. At the network's own advection step every
    // sub-step mixes: T_b stays within [20, 80] and settles at
    // (q 20 + kappa 80) / (q + kappa), kappa = 2 h pi a^2 / (rho c).
    for (const double q : {0.0, 2e-4}) {
        SCOPED_TRACE(q);
        HeatModel m;
        const double a = 0.5, w = 1e-4, V = M_PI * a * a * w;
        FJoint& in = m.heatJoint(DVect3(0, 0, 0), V, a, 20.0, 20.0);
        FJoint& b = m.heatJoint(DVect3(1, 0, 0), V, a, 20.0, 80.0);
        FJoint& out = m.heatJoint(DVect3(2, 0, 0), V, a, 20.0, 20.0);
        in.stateFlags_ |= SinkRecord::sinkJointBit;
        out.stateFlags_ |= SinkRecord::sinkJointBit;
        m.connect(b, in, 1e-4, 1.0).flowRate_ = q;  // from in into b
        m.connect(out, b, 1e-4, 1.0).flowRate_ = q; // from b into out
        b.inflowRate_.fromDouble(q);
        b.outflowRate_.fromDouble(-q);
        in.outflowRate_.fromDouble(-q);
        out.inflowRate_.fromDouble(q);
        in.flowRate_.fromDouble(-q);
        out.flowRate_.fromDouble(q);
        m.network->computeAdvectionTimeStep(1.0);
        double previous = b.temperature_;
        for (int s = 0; s < 60; ++s) {
            m.network->advectHeat();
            m.network->exchangeHeat();
            ASSERT_GE(b.temperature_, 20.0) << "sub-step " << s;
            ASSERT_LE(b.temperature_, 80.0) << "sub-step " << s;
            EXPECT_GE(b.temperature_, previous) << "sub-step " << s;
            previous = b.temperature_;
        }
        const double kappa = 2.0 * hC * M_PI * a * a / (rhoF * cF);
        EXPECT_NEAR(b.temperature_, (q * 20.0 + kappa * 80.0) / (q + kappa), 1e-9);
    }
}

TEST(FluidHeat, jointsThatKeepTheirTemperature) {
    // No heat capacity: heat goes to the rock's total, temperature only by
    // advection. Cluster and sink joints keep theirs; every heat sum is reset.
    {
        HeatModel none(0.0);
        FJoint& j = none.heatJoint(DVect3(), 1e-3, 0.5, 20.0, 80.0);
        none.network->exchangeHeat();
        EXPECT_EQ(j.temperature_, 20.0);
        EXPECT_GT(j.thermal().heatTotal.toDouble(), 0.0);
    }

    HeatModel m;
    auto cluster = std::make_unique<Clust>(nullptr, DVect3(), 1.0, 1, false, 0, 0.0, 0.0, 0.0, 0, 0, DVect3(), DVect3(),
                                           QString(), 0);
    FJoint& inCluster = m.heatJoint(DVect3(0, 0, 0), 1e-3, 0.5, 20.0, 80.0);
    FJoint& sink = m.heatJoint(DVect3(1, 0, 0), 1e-3, 0.5, 20.0, 80.0);
    inCluster.spring_->setFluidLink(cluster.get());
    sink.stateFlags_ |= SinkRecord::sinkJointBit;
    inCluster.editThermal().heatExchange.fromDouble(5.0);
    m.network->exchangeHeat();
    inCluster.spring_->setFluidLink(nullptr);
    for (FJoint* k : {&inCluster, &sink}) {
        EXPECT_EQ(k->temperature_, 20.0);
        EXPECT_EQ(k->thermal().heatExchange.toDouble(), 0.0);
        EXPECT_GT(k->thermal().heatTotal.toDouble(), 0.0);
    }
}

TEST(FluidHeat, sinkPowerOnlyWithSinkHistories) {
    // A sink neighbour at 50 C sending q into a sink joint, injected fluid
    // at 10 C: power = (T - T_inj) q rho c, energy = power x the step.
    for (bool histories : {false, true}) {
        SCOPED_TRACE(histories ? "sink histories" : "none");
        HeatModel m;
        m.model.fluids["Water"].convectionCoefficient = 0.0;
        m.network->buildFluidTable(m.model);
        m.global.histories()->setSinkValuesNeeded(histories);
        m.global.thermal().injectedFluidTemperature = 10.0;
        m.global.clock().timeStep = 0.5;
        FJoint& n = m.heatJoint(DVect3(0, 0, 0), 1e-3, 0.5, 50.0, 50.0);
        FJoint& s = m.heatJoint(DVect3(1, 0, 0), 1e-3, 0.5, 50.0, 50.0);
        n.stateFlags_ |= SinkRecord::sinkNeighbourBit;
        s.stateFlags_ |= SinkRecord::sinkJointBit;
        m.network->sink_.active = true;
        m.network->sink_.power.fromDouble(7.0); // from an earlier pass
        const double q = 1e-4;
        Pipe& p = m.connect(s, n, 1e-4, 1.0); // into fjoint1 = the sink joint
        p.flowRate_ = q;
        n.flowRate_.fromDouble(-q);
        n.temperature_ = 50.0;
        m.network->exchangeHeat();
        // Without the advection pass the net-outflow term alone moves T;
        // the power uses the updated temperature.
        const double T = n.temperature_;
        const double power = histories ? (T - 10.0) * q * rhoF * cF : 0.0;
        EXPECT_NEAR(m.network->sink_.power.toDouble(), power, 1e-9 * std::max(1.0, power));
        EXPECT_NEAR(m.network->sink_.energy.toDouble(), 0.5 * power, 1e-9 * std::max(1.0, power));
    }
}

TEST(FluidHeat, resultsAreIdenticalAtOneAndEightThreads) {
    // A 30 x 30 grid with uneven flows, volumes and rock temperatures,
    // multistepping levels, 32 thermal sub-steps of advection and exchange.
    expectSameBitsAtOneAndEightThreads([] {
        HeatModel m(cF, 0.5);
        m.multistep(true);
        m.lattice->statistics().stepClocks[2] = 100.0;
        m.global.histories()->setSinkValuesNeeded(true);
        const int n = 30;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                FJoint& k = m.heatJoint(DVect3(i, j, 0), 1e-3 * (1 + (i * 7 + j * 3) % 5), 0.3 + 0.01 * (j % 7),
                                        20.0 + (i * 13 + j * 5) % 11, 60.0 + (i + j) % 9);
                k.localTimeStep_ = m.network->advectionTimeStep_ * (1.2 + 2.5 * ((i * 3 + j) % 13));
            }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                FJoint& a = m.joint(size_t(i * n + j));
                auto link = [&](FJoint& b, double q) {
                    Pipe& p = m.connect(a, b, 1e-4, 1.0);
                    p.flowRate_ = q;
                    a.flowRate_.accumulate(q);
                    b.flowRate_.accumulate(-q);
                };
                if (i + 1 < n) link(m.joint(size_t((i + 1) * n + j)), 1e-6 * (((i * 5 + j) % 7) - 3));
                if (j + 1 < n) link(m.joint(size_t(i * n + j + 1)), 1e-6 * (((i + j * 3) % 5) - 2));
            }
        m.joint(0).stateFlags_ |= SinkRecord::sinkJointBit;
        m.joint(1).stateFlags_ |= SinkRecord::sinkNeighbourBit;
        m.joint(size_t(n)).stateFlags_ |= SinkRecord::sinkNeighbourBit;
        m.network->sink_.active = true;
        m.global.clock().timeStep = 0.1;
        m.network->assignStepLevels();
        for (uint32_t step = 1; step <= 32; ++step) {
            m.global.clock().stepCount = step;
            m.network->advectHeat();
            m.network->exchangeHeat();
        }
        std::vector<double> out;
        for (FJoint* j : m.network->joints()) {
            out.push_back(j->temperature_);
            out.push_back(j->thermal().heatTotal.toDouble());
        }
        out.push_back(m.network->sink_.energy.toDouble());
        out.push_back(m.network->sink_.power.toDouble());
        return out;
    });
}

TEST(FluidHeat, advectionAddsEveryPipesUpwindHeatPerUnitVolume) {
    // A star: c takes q = 2e-4 from a (fjoint1 = c, T_up = T_a = 80) and
    // gives q = 1e-4 to b (fjoint1 = b, T_up = T_c = 30); e, without volume,
    // sends 1e-4 at T_e = 90 into a. With dt = 0.1:
    //   dT_c = (2e-4 x 80 - 1e-4 x 30) x 0.1 / 1e-3 = 1.3
    //   dT_a = (-2e-4 x 80 + 1e-4 x 90) x 0.1 / 2e-3 = -0.35
    //   dT_b = 1e-4 x 30 x 0.1 / 5e-4 = 0.6
    // and e gets nothing.
    HeatModel m;
    FJoint& c = m.heatJoint(DVect3(0, 0, 0), 1e-3, 0.5, 30.0, 20.0);
    FJoint& a = m.heatJoint(DVect3(1, 0, 0), 2e-3, 0.5, 80.0, 20.0);
    FJoint& b = m.heatJoint(DVect3(0, 1, 0), 5e-4, 0.5, 10.0, 20.0);
    FJoint& e = m.heatJoint(DVect3(0, 0, 1), 0.0, 0.5, 90.0, 20.0);
    m.connect(c, a, 1e-4, 1.0).flowRate_ = 2e-4;  // into c
    m.connect(b, c, 1e-4, 1.0).flowRate_ = 1e-4;  // into b
    m.connect(e, a, 1e-4, 1.0).flowRate_ = -1e-4; // out of e
    m.network->advectHeat();
    EXPECT_NEAR(c.thermal().heatExchange.toDouble(), 1.3, 1e-12);
    EXPECT_NEAR(a.thermal().heatExchange.toDouble(), -0.35, 1e-12);
    EXPECT_NEAR(b.thermal().heatExchange.toDouble(), 0.6, 1e-12);
    EXPECT_EQ(e.thermal().heatExchange.toDouble(), 0.0);
}

TEST(FluidHeat, advectionSumsAreTheSameBitsAtOneTwoAndEightThreads) {
    // The heat sums of one advection pass per step over a 30 x 30 grid of
    // uneven flows, volumes and temperatures, on every level of a
    // multistepping run (steps 1 to 16: levels 0 to 4 all come due).
    auto run = [](uint32_t poolThreads) {
        pooltest::PoolScope::use(poolThreads);
        HeatModel m;
        m.multistep(true);
        const int n = 30;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                FJoint& k = m.heatJoint(DVect3(i, j, 0), 1e-3 * (1 + (i * 7 + j * 3) % 5), 0.3,
                                        20.0 + 0.37 * ((i * 13 + j * 5) % 11), 20.0);
                k.localTimeStep_ = m.network->advectionTimeStep_ * (1.2 + 2.5 * ((i * 3 + j) % 13));
            }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                FJoint& a = m.joint(size_t(i * n + j));
                if (i + 1 < n)
                    m.connect(a, m.joint(size_t((i + 1) * n + j)), 1e-4, 1.0).flowRate_ =
                        1.3e-6 * (((i * 5 + j) % 7) - 3);
                if (j + 1 < n)
                    m.connect(a, m.joint(size_t(i * n + j + 1)), 1e-4, 1.0).flowRate_ =
                        0.7e-6 * (((i + j * 3) % 5) - 2);
            }
        m.network->assignStepLevels();
        std::vector<double> out;
        for (uint32_t step = 1; step <= 16; ++step) {
            m.global.clock().stepCount = step;
            m.network->advectHeat();
            for (FJoint* j : m.network->joints())
                out.push_back(j->thermal().heatExchange.toDouble());
        }
        return out;
    };
    pooltest::PoolScope restorePool;
    const std::vector<double> one = run(0);
    for (uint32_t poolThreads : {1u, 7u}) {
        SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
        const std::vector<double> more = run(poolThreads);
        ASSERT_EQ(one.size(), more.size());
        EXPECT_EQ(std::memcmp(one.data(), more.data(), one.size() * sizeof(double)), 0);
    }
}
