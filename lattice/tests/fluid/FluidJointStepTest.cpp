// The explicit fluid step: stable time step, pressure and volume update,
// their balance over many steps, Carter leak-off integrated by the step,
// and results at different thread counts.

#include "FlowNetworkSupport.h"
#include "fluid/PerforationClusters.h"

#include "cycle/ModelCycle.h"
#include "fluid/Clust.h"
#include "fluid/LeakOff.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cmath>
#include <vector>

using namespace morvellattice;
using flowtest::expectSameBitsAtOneAndEightThreads;
using flowtest::FlowModel;

namespace {

constexpr double bulk = 2e9; // Pa, the test fluid's bulk modulus

// One explicit fluid step as the step driver runs it: flow pass (new
// conductances on the first step), time step on the first step, pressure
// update with mechanical coupling, time advance. Returns dt.
double explicitStep(FlowModel& m, bool first) {
    m.network->computeFlowRates(false, first);
    if (first)
        m.network->computeTimeStep();
    else
        m.network->resetRateAccumulators();
    m.network->updatePressures({}, true, false, false);
    ++m.network->fluidStepCount_;
    const double dt = m.network->timeStep_;
    m.global.clock().time += dt;
    return dt;
}

// Stored fluid of the network: V (s + p / K) over every joint.
double storedVolume(FlowModel& m) {
    double v = 0.0;
    for (FJoint* j : m.network->fjoints_)
        v += j->volume_ * (j->saturation_ + j->pressure_ / bulk);
    return v;
}

} // namespace

TEST(FluidTimeStep, stableStepFromTheJointModulusAndConductanceSum) {
    // One joint with sum C given: V = pi r^2 w f, dt = factor V / (K sum C) / 1.2,
    // K = springValue x w when the spring gives one; at most the maximum step.
    // The explicit update's step, V / (K sum C) / 1.2 at most the maximum
    // step, whatever the factor: the explicit steps a step spans.
    struct Case {
        const char* name;
        double springValue; // Pa/m; 0: the fluid's modulus
        double factor;
        double maxStep;
        double expected; // s, for V / sum C = vOverC
        double span;     // timeStep_ / explicitTimeStep_
    };
    const double w = 2e-4, r = 0.5, f = 1.18, sumC = 1e-12;
    const double V = M_PI * r * r * w * f;
    const double limit = V / (bulk * sumC) / 1.2;
    const Case cases[] = {
        {"fluid modulus", 0.0, 1.0, 1e50, limit, 1.0},
        {"spring modulus", 5e12, 0.5, 1e50, 0.5 * V / (5e12 * w * sumC) / 1.2, 0.5},
        {"capped", 0.0, 1.0, 1e-9, 1e-9, 1.0},
        {"implicit", 0.0, 100.0, 1e50, 100.0 * limit, 100.0},
        {"implicit, capped", 0.0, 100.0, 10.0 * limit, 10.0 * limit, 10.0},
        {"implicit, capped below the explicit step", 0.0, 100.0, 0.5 * limit, 0.5 * limit, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        FJoint& j = m.addJoint(DVect3(), w);
        j.averageLength_.fromDouble(r);
        j.unitRate_.fromDouble(sumC);
        j.maxRate_.fromDouble(sumC * 2.0 * r);
        j.spring_->setHydraulicStart(c.springValue);
        m.global.fluid().fluidVolumeFactor = f;
        m.global.fluid().fluidTimeStepFactor = c.factor;
        m.global.fluid().simplifiedMaxTimeStep = c.maxStep;
        const double fluidStep = m.network->computeTimeStep();
        EXPECT_NEAR(m.network->timeStep_, c.expected, 1e-12 * c.expected);
        EXPECT_NEAR(m.network->explicitStepSpan(), c.span, 1e-12 * c.span);
        EXPECT_LE(fluidStep, c.maxStep * (1.0 + 1e-15));
        EXPECT_NEAR(j.volume_, V, 1e-15 * V);
        EXPECT_EQ(j.referenceAperture_, w);
        EXPECT_EQ(j.unitRate_.toDouble(), 0.0); // consumed
        EXPECT_EQ(j.maxRate_.toDouble(), 0.0);
    }
}

TEST(FluidPressureUpdate, oneJointUpdateCases) {
    // A free joint of V = 1e-6 m3, K = 2e9 Pa, dt = 1e-3 s with net inflow Q.
    // With a cavitation pressure pc a full joint may go below zero pressure
    // down to -pc, where it desaturates holding the same fluid
    // c = V s (1 - pc / K); an unsaturated one sits at -pc and still takes
    // its inflow.
    struct Case {
        const char* name;
        double saturation, pressure, inflow; // -, Pa, m3/s
        double factor;                       // fluid time-step factor
        double cavitation;                   // Pa
        double expectSaturation, expectPressure;
    };
    const double V = 1e-6, dt = 1e-3;
    const Case cases[] = {
        {"saturated: p += K Q dt / V", 1.0, 1e5, 1e-6, 1.0, 0.0, 1.0, 1e5 + bulk * 1e-6 * dt / V},
        {"filling to the top turns the excess into pressure", 0.9995, 0.0, 1e-6, 1.0, 0.0, 1.0, bulk * 0.0005},
        {"negative pressure empties the joint", 1.0, 1e5, -2e-7, 1.0, 0.0, 1.0 + (1e5 - bulk * 2e-7 * dt / V) / bulk,
         0.0},
        {"implicit factor skips the explicit update", 1.0, 1e5, 1e-6, 2.0, 0.0, 1.0, 1e5},
        {"cavitation pressure: a full joint goes below zero", 1.0, 1e5, -2e-7, 1.0, 1e6, 1.0, 1e5 - 4e5},
        {"cavitation pressure: a full joint desaturates at -pc", 1.0, 1e5, -1e-6, 1.0, 1e6,
         (1.0 + 1e5 / bulk - 1e-6 * dt / V) / (1.0 - 1e6 / bulk), -1e6},
        {"cavitation pressure: an unsaturated joint fills at -pc", 0.5, 0.0, 1e-7, 1.0, 1e6,
         (0.5 + 1e-7 * dt / V) / (1.0 - 1e6 / bulk), -1e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        m.global.fluid().cavitationPressure = c.cavitation;
        FJoint& j = m.addJoint(DVect3(), 1e-4, c.pressure);
        j.saturation_ = c.saturation;
        j.volume_ = V;
        j.referenceAperture_ = 1e-4;
        j.flowRate_.fromDouble(c.inflow);
        m.network->timeStep_ = dt;
        m.global.fluid().fluidTimeStepFactor = c.factor;
        m.network->updatePressures({}, true, false, false);
        EXPECT_NEAR(j.saturation_, c.expectSaturation, 1e-12);
        EXPECT_NEAR(j.pressure_, c.expectPressure, 1e-6);
        EXPECT_EQ(j.spring_->matrixPressureRef(), j.pressure_); // coupled spring follows
        EXPECT_GT(j.localTimeStep_, 0.0);                       // advection step in every case
    }
}

TEST(FluidAdvectionStep, modelFactorSetsTheStepFromFlowAndHeatExchange) {
    // step = 1 / (|Q| / V + 2 h A / (c rho V)), A = pi a^2 x the area
    // factor, the rates of the exchange pass; a fluid without heat capacity
    // leaves only V / |Q|, no flow at all 1e30. The model's setter hands
    // its factor to the network: advectionTimeStep = factor / 1.2 x step.
    struct Case {
        const char* name;
        double inflow, outflow; // m3/s
        double specificHeat;    // J/(kg K); the fluid's h_c is 1000 W/(m2 K)
        double expected;        // s
    };
    const double V = 2e-6, w = 1e-4, rho = 1000.0, h = 1000.0, a = 0.08, A = M_PI * a * a * 1.18;
    const Case cases[] = {
        {"flow only", 1e-7, -4e-7, 0.0, V / 4e-7},
        {"flow and heat exchange", 1e-7, 0.0, 4000.0, 1.0 / (1e-7 / V + 2.0 * h * A / (4000.0 * rho * V))},
        {"neither", 0.0, 0.0, 0.0, 1e30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        m.model.fluids["Water"].specificHeat = c.specificHeat;
        m.model.fluids["Water"].convectionCoefficient = h;
        m.network->buildFluidTable(m.model);
        m.global.fluid().fluidVolumeFactor = 1.18;
        FJoint& j = m.addJoint(DVect3(), w);
        j.volume_ = V;
        j.averageLength_.fromDouble(a);
        j.inflowRate_.fromDouble(c.inflow);
        j.outflowRate_.fromDouble(c.outflow);
        IGlobal& model = m.global;
        model.setAdvectionTimeStepFactor(0.6);
        EXPECT_NEAR(j.localTimeStep_, c.expected, 1e-12 * c.expected);
        EXPECT_NEAR(m.network->advectionTimeStep_, 0.6 / 1.2 * c.expected, 1e-12 * c.expected);
    }
}

TEST(FluidPressureUpdate, groupMemberTakesTheGroupPressureAndFixedJointsTheirSaturation) {
    FlowModel m;
    FJoint& member = m.addJoint(DVect3(), 1e-4, 1e5);
    FJoint& fixedDry = m.addJoint(DVect3(1, 0, 0), 1e-4, 0.0);
    for (FJoint* j : {&member, &fixedDry}) {
        j->volume_ = 1e-6;
        j->referenceAperture_ = 1e-4;
    }
    fixedDry.pressureFree_ = false;
    FJgroup* g = m.network->createGroup();
    g->fjoints_.push_back(&member);
    member.group_ = g;
    g->groupValues_[0] = 3.5e6;
    member.flowRate_.fromDouble(1.0); // ignored in a group
    m.network->timeStep_ = 1e-3;
    m.network->updatePressures({}, false, false, false);
    EXPECT_EQ(member.pressure_, 3.5e6);
    EXPECT_EQ(fixedDry.pressure_, 0.0);
    EXPECT_EQ(fixedDry.saturation_, 0.0);
}

// A small network: an injecting joint, a fixed-pressure joint and a
// leaking joint on a loop of six joints with a branch, run 1000 steps.
// Injected = stored change + leak-off + outflow through the fixed joint,
// to 1e-9 of the injected volume, as the network's balance books it.
// With aperture change the apertures stay the mechanics': the inflow does
// not widen a joint.
TEST(FluidStepBalance, injectedVolumeEqualsStoredPlusLeakoffPlusOutflow) {
    for (const bool apertureChange : {false, true}) {
        SCOPED_TRACE(apertureChange ? "aperture change" : "fixed apertures");
        FlowModel m;
        m.global.fluid().allowApertureChange = apertureChange;
        m.model.fluids["Water"].carterLeakOff = 1e-7;
        m.model.fluids["Water"].carterSpurtLoss = 1e-9;
        m.network->buildFluidTable(m.model);
        m.global.fluid().carterLeakoffOption = true;
        m.global.fluid().fluidVolumeFactor = 1.18;
        m.global.fluid().fluidResolution = 1.0;
        Clust* cluster =
            m.lattice->perforationClusters().addCluster(nullptr, DVect3(50, 50, 50), 0.1, 1, false, 1, 0.01, 0.8, 1.0,
                                                        Clust::ClusterRecord, 0, DVect3(), DVect3(), QString());
        cluster->active_ = true;

        const DVect3 at[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {0, 1, 0}, {3, 0, 0}};
        for (const DVect3& p : at)
            m.addJoint(p, 1e-4, 1e5);
        const int links[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {1, 4}, {2, 6}};
        for (const auto& l : links)
            m.connect(m.joint(size_t(l[0])), m.joint(size_t(l[1])), 1e-4, 1.0);
        m.prepare();
        FJoint& injector = m.joint(0);
        injector.injectionRate_ = 1e-4;
        FJoint& outlet = m.joint(6);
        outlet.pressureFree_ = false;
        FJoint& leaking = m.joint(4);
        leaking.cluster_ = cluster; // an active cluster with end nodes outside it: leak-off starts

        m.network->computeConductances();
        double injected = 0.0, outflow = 0.0;
        const double stored0 = [&] {
            m.network->computeTimeStep(); // volumes
            return storedVolume(m);
        }();
        for (int step = 0; step < 1000; ++step) {
            const bool first = step == 0;
            m.network->computeFlowRates(false, first);
            const double q = outlet.flowRate_.toDouble(); // into the fixed joint this step
            if (first)
                m.network->computeTimeStep();
            else
                m.network->resetRateAccumulators();
            const double dt = m.network->timeStep_;
            m.network->updatePressures({}, true, false, false);
            ++m.network->fluidStepCount_;
            m.global.clock().time += dt;
            injected += injector.injectionRate_ * dt;
            outflow += q * dt;
        }
        const double leaked = leaking.leakoff().leakoffVolume;
        const double stored = storedVolume(m) - stored0;
        EXPECT_GT(leaked, 0.01 * injected);
        EXPECT_GT(outflow, 0.01 * injected);
        EXPECT_NEAR(injected, stored + leaked + outflow, 1e-9 * injected);
        EXPECT_NEAR(cluster->totalCarterLeakoff_, leaked, 1e-12 * leaked);
        EXPECT_NEAR(injected, m.network->balance_.injected, 1e-12 * injected);
        EXPECT_NEAR(leaked, m.network->balance_.carterLeakoff, 1e-12 * leaked);
        EXPECT_EQ(1e-4, injector.aperture_);
    }
}

// With the step multiplier a the fluid step integrates over timeStep_ x a
// (the modulus divided by a keeps it stable), and the model time advances
// by that same step: an injecting joint takes I x the time that passed, the
// wellbore and the balance alike.
TEST(FluidStepMultiplier, theModelTimeAdvancesByTheStepThePassesIntegrate) {
    for (const bool option : {false, true}) {
        SCOPED_TRACE(option ? "multiplier 10" : "no multiplier");
        FlowModel m;
        m.global.fluid().fluidVolumeFactor = 1.18;
        m.global.fluid().fluidResolution = 1.0;
        m.global.fluid().fluidOptionFlag = option;
        m.global.fluid().fluidOptionValue = 10.0;
        m.global.fluid().simplifiedMaxTimeStep = 1e-4;
        m.global.clock().computedTimeStep = 1e-5; // the mechanical step the fluid step replaces
        FJoint& a = m.addJoint(DVect3(0, 0, 0), 1e-4, 1e5);
        FJoint& b = m.addJoint(DVect3(1, 0, 0), 1e-4, 1e5);
        m.connect(a, b, 1e-4, 1.0);
        m.prepare();
        a.injectionRate_ = 1e-7;
        m.network->computeConductances();
        m.network->computeTimeStep(); // volumes
        const double before = m.network->heldVolume();
        QElapsedTimer timer;
        double elapsed = 0.0;
        for (int step = 0; step < 20; ++step) {
            double dtStep = 0.0;
            ASSERT_TRUE(ModelCycle(m.global).fluidStep(dtStep, 0.0, false, true, false, timer));
            EXPECT_EQ(dtStep, m.network->timeStep_ * (option ? 10.0 : 1.0));
            EXPECT_EQ(dtStep, m.global.clock().timeStep);
            m.global.clock().time += m.global.clock().timeStep;
            elapsed += dtStep;
        }
        EXPECT_GT(m.network->timeStep_, 0.0);
        EXPECT_NEAR(m.global.clock().time, elapsed, 1e-15);
        EXPECT_NEAR(1e-7 * elapsed, m.network->balance_.injected, 1e-12 * 1e-7 * elapsed);
        EXPECT_NEAR(1e-7 * elapsed, m.network->heldVolume() - before, 1e-9 * 1e-7 * elapsed);
    }
}

TEST(FluidStepLeakoff, fixedWidthJointLeaksOffAsTheCarterRateIntegrates) {
    // A fixed-pressure joint held 1 MPa above the rock: after the spurt
    // A spurt of the first step, rate A 2 C / sqrt(tau); cumulative
    // A spurt + 4 C A sqrt(t) within 2 % with dt = t / 10^4.
    FlowModel m;
    const double C = 1e-5, spurt = 2e-4;
    m.model.fluids["Water"].carterLeakOff = C;
    m.model.fluids["Water"].carterSpurtLoss = spurt;
    m.network->buildFluidTable(m.model);
    m.global.fluid().carterLeakoffOption = true;
    m.global.fluid().fluidVolumeFactor = 1.18;
    Clust* cluster =
        m.lattice->perforationClusters().addCluster(nullptr, DVect3(50, 50, 50), 0.1, 1, false, 1, 0.01, 0.8, 1.0,
                                                    Clust::ClusterRecord, 0, DVect3(), DVect3(), QString());
    cluster->active_ = true;
    FJoint& held = m.addJoint(DVect3(), 1e-3, 1e6);
    FJoint& other = m.addJoint(DVect3(1, 0, 0), 1e-3, 1e6);
    m.connect(held, other, 1e-3, 1.0);
    m.prepare();
    held.pressureFree_ = false;
    other.pressureFree_ = false;
    held.cluster_ = cluster;
    const double A = LeakOff::jointArea(0.5, 1.18);

    const int steps = 10000;
    const double t = 10.0, dt = t / steps;
    for (int step = 0; step < steps; ++step) {
        m.network->timeStep_ = dt;
        m.network->computeFlowRates(false, step == 0);
        m.network->updatePressures({}, true, false, false);
        m.global.clock().time += dt;
        if (step == 0) {
            EXPECT_NEAR(held.leakoff().leakoffVolume, A * spurt, 1e-12 * A * spurt);
        }
        if (step == 1) {
            EXPECT_NEAR(held.flowRate_.toDouble(), -A * 2.0 * C / std::sqrt(dt), 1e-9 * A * C / std::sqrt(dt));
        }
    }
    const double expected = A * spurt + 4.0 * C * A * std::sqrt(t);
    EXPECT_NEAR(held.leakoff().leakoffVolume, expected, 0.02 * expected);
    EXPECT_EQ(held.pressure_, 1e6);
    EXPECT_EQ(held.spring_->matrixPressureRef(), 1e6); // coupled, yet leak-off goes on against the rock
    EXPECT_EQ(other.leakoff().leakoffVolume, 0.0);     // no cluster: no clock
}

TEST(FluidStepThreads, pressuresAreIdenticalAtOneAndEightThreads) {
    // A 40 x 40 grid with uneven apertures and pressures, a corner injecting
    // and the opposite corner fixed, 50 explicit steps.
    expectSameBitsAtOneAndEightThreads([] {
        FlowModel m;
        m.addGrid(40, 1e6, 1e5);
        m.injectFirstHoldLast();
        for (int step = 0; step < 50; ++step)
            explicitStep(m, step == 0);
        std::vector<double> out;
        for (FJoint* j : m.network->fjoints_)
            out.push_back(j->pressure_);
        out.push_back(m.network->timeStep_);
        out.push_back(m.network->advectionTimeStep_);
        out.push_back(m.network->computeFlowTotals());
        out.push_back(m.network->totalVolume_);
        return out;
    });
}
