// The simplified toughness-dominated regime: the stage volume balance and
// perforation drops, the joints' pressures (direct and along the
// approximate gradient), the pressure ramp, the fluid step, the repeated
// mechanical steps and the proppant passes.

#include "../core/PoolScope.h"
#include "SimplifiedTestModel.h"

#include "core/SpringML.h"
#include "cycle/ModelBuild.h"
#include "fluid/PumpingState.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace simplifiedtest;

namespace {

constexpr double rel = 1e-12; // relative tolerance of the hand-computed values

void expectClose(double expected, double actual, const char* what) {
    EXPECT_NEAR(expected, actual, rel * std::fabs(expected) + 1e-300) << what;
}

} // namespace

// One injection-pass balance worked by hand. Stage: unbalVol 1e-5,
// injected 4e-5, Carter leak-off 1e-5 + 0.5e-5 m3, activeVol 2e-3 m3,
// relaxation 0.5, E = 20 GPa, so dV = 3.5e-5 m3 and
//   dp = 3.5e-5 x (0.5 x 1e-6 x 2e10) / 2e-3 = 175 Pa  (from 1 MPa).
// Clusters at q = 0.02 m3/s, t = 0.1, k = 1e6, rho = 1000:
//   A: 10 perforations, 2 plugged (r = 1.25), a = 3e-4 m3, old drop 1000 Pa
//      q = 3e-4 x 0.02 / 4e-4 = 0.015, k rho q^2 r^2 = 351562.5 Pa,
//      drop = 0.1 x 351562.5 + 0.9 x 1000 = 36056.25 Pa;
//   B: no perforation data (r = 1), a = 1e-4: q = 0.005, 25000 Pa, drop 2500;
//   C: fully plugged, a = 5e-4: neither counted nor changed (drop 777).
TEST(SimplifiedVolumeBalance, stagePressureAndPerforationDropsMatchTheHandBalance) {
    SimplifiedModel m;
    m.logic().relaxationFactor = 0.5;
    m.global.fluid().carterLeakoffOption = true;
    m.global.fluid().pressureDropRelaxation = 0.1;
    Clust& a = m.cluster(10, 1e6);
    Clust& b = m.cluster(0, 1e6);
    Clust& c = m.cluster(4, 1e6);
    a.ballsPlugged_ = 2;
    c.ballsPlugged_ = 4;
    a.accVolumeChange_ = 3e-4;
    b.accVolumeChange_ = 1e-4;
    c.accVolumeChange_ = 5e-4;
    a.pressureDrop_ = 1000.0;
    c.pressureDrop_ = 777.0;
    a.carterIncVol_ = 1e-5;
    b.carterIncVol_ = 0.5e-5;
    const size_t s = m.stage({&a, &b, &c});
    StageRecord& st = m.stageAt(s);
    st.pres = 1e6;
    st.unbalVol = 1e-5;
    st.incInjFluid = 4e-5;
    st.activeVol = 2e-3;
    st.injRate = 0.02;
    FJoint& inA = m.clusterJoint(a, DVect3(0, 0, 0), 1e-3, 5.0, true);
    FJoint& outA = m.clusterJoint(a, DVect3(1, 0, 0), 1e-3, 5.0, false);
    FJoint& outC = m.clusterJoint(c, DVect3(2, 0, 0), 1e-3, 5.0, false);

    double dt = 1.0;
    bool allZero = true;
    m.logic().balanceVolumes(dt, true, allZero);

    const double pres = 1e6 + 175.0;
    EXPECT_FALSE(allZero);
    expectClose(3.5e-5, st.unbalVol, "unbalanced volume, m3");
    expectClose(175.0, st.pressureIncrement, "pressure increment, Pa");
    expectClose(pres, st.pres, "stage pressure, Pa");
    expectClose(36056.25, a.pressureDrop_, "drop of A, Pa");
    expectClose(2500.0, b.pressureDrop_, "drop of B, Pa");
    EXPECT_EQ(777.0, c.pressureDrop_);
    for (const Clust* cl : {&a, &b, &c}) {
        EXPECT_TRUE(cl->active_);
        EXPECT_EQ(pres, cl->pressure_);
        EXPECT_EQ(0.0, cl->carterIncVol_);
    }
    // Direct pressures: the path set at the cluster pressure, the rest of
    // the fracture less the drop, a fully plugged cluster's joints unchanged.
    EXPECT_EQ(pres, inA.pressure_);
    expectClose(pres - 36056.25, outA.pressure_, "joint outside A's path set, Pa");
    EXPECT_EQ(5.0, outC.pressure_);
}

// The Part's edge cases, one model each.
TEST(SimplifiedLogic, edgeCasesOfTheRegime) {
    struct Case {
        const char* name;
        std::function<void(SimplifiedModel&)> check;
    };
    const Case cases[] = {
        {"all stage pressures at 0 after a balance: drops cleared, no friction",
         [](SimplifiedModel& m) {
             Clust& c = m.cluster(0, 1e6);
             c.pressureDrop_ = 500.0;
             c.accVolumeChange_ = 1e-3;
             const size_t s = m.stage({&c});
             m.stageAt(s).pres = 10.0;
             m.stageAt(s).unbalVol = -1.0;
             m.stageAt(s).activeVol = 1e-3;
             m.stageAt(s).injRate = 0.1;
             FJoint& j = m.clusterJoint(c, DVect3(1, 0, 0), 1e-3, 7.0, false);
             double dt = 1.0;
             bool allZero = false;
             m.logic().balanceVolumes(dt, true, allZero);
             EXPECT_TRUE(allZero);
             EXPECT_EQ(0.0, m.stageAt(s).pres);
             EXPECT_EQ(0.0, c.pressureDrop_);
             EXPECT_EQ(0.0, j.pressure_);
         }},
        {"a cluster with all perforations plugged keeps its joints' pressures",
         [](SimplifiedModel& m) {
             Clust& c = m.cluster(3);
             c.ballsPlugged_ = 3;
             c.active_ = true;
             c.pressure_ = 2e6;
             FJoint& inSet = m.clusterJoint(c, DVect3(0, 0, 0), 1e-3, 1.0, true);
             FJoint& out = m.clusterJoint(c, DVect3(1, 0, 0), 1e-3, 123.0, false);
             m.network->setClusterPressures(1.0);
             EXPECT_EQ(2e6, inSet.pressure_);
             EXPECT_EQ(123.0, out.pressure_);
         }},
        {"maxMechanicalSteps 1: the unbalance check never repeats a step",
         [](SimplifiedModel& m) {
             Clust& c = m.cluster();
             const size_t s = m.stage({&c});
             m.stageAt(s).totInjVol = 1.0;
             m.stageAt(s).unbalVol = 0.5; // ratio 0.5 > 0.05: unbalanced
             m.stageAt(s).pres = 1e6;
             for (int32_t limit : {1, 3}) {
                 m.logic().maxMechanicalSteps = limit;
                 int32_t calls = 0;
                 double dt = 1.0;
                 RunControl run;
                 EXPECT_EQ(limit, m.logic().repeatMechanicalSteps([&calls] { ++calls; }, dt, run));
                 EXPECT_EQ(limit, calls);
             }
         }},
        {"a stage without injected volume never makes the check fail",
         [](SimplifiedModel& m) {
             Clust& c = m.cluster();
             const size_t s = m.stage({&c});
             m.stageAt(s).unbalVol = 10.0;
             m.stageAt(s).pres = 1e6;
             double dt = 1.0, ratio = -1.0;
             EXPECT_TRUE(m.logic().checkUnbalance(dt, ratio));
             EXPECT_EQ(0.0, ratio);
             m.stageAt(s).totInjVol = 20.0; // ratio 0.5 now fails
             EXPECT_FALSE(m.logic().checkUnbalance(dt, ratio));
             EXPECT_DOUBLE_EQ(0.5, ratio);
         }},
        {"a cluster shared with a later stage that is not pumped stays on",
         [](SimplifiedModel& m) {
             Clust& shared = m.cluster();
             Clust& own = m.cluster();
             const size_t pumped = m.stage({&shared});
             m.stage({&shared, &own}, false);
             m.stageAt(pumped).pres = 3e5;
             own.active_ = true;
             FJoint& j = m.clusterJoint(shared, DVect3(0, 0, 0), 1e-3, 0.0, false);
             double dt = 1.0;
             bool allZero = true;
             m.logic().balanceVolumes(dt, true, allZero);
             EXPECT_TRUE(shared.active_);
             EXPECT_FALSE(own.active_);
             EXPECT_EQ(3e5, j.pressure_);
         }},
        {"a fluid velocity factor of 0 in the model description becomes 1",
         [](SimplifiedModel& m) {
             m.model.simplifiedFluidVelocityFactor = 0.0;
             ModelBuild(m.global).copyRunParameters(m.model, false, false);
             EXPECT_EQ(1.0, m.logic().fluidVelocityFactor);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimplifiedModel m;
        c.check(m);
    }
}

TEST(SimplifiedPressureRamp, newlyOpenedJointsReachTheTargetOverFiftySteps) {
    struct Case {
        const char* name;
        bool ramp;
        double time, dt, expected; // start 10 s at 1000 Pa, target 3000 Pa
    };
    const Case cases[] = {
        {"no ramp flag", false, 10.0, 1.0, 3000.0},  {"at the start", true, 10.0, 1.0, 1000.0},
        {"half way", true, 35.0, 1.0, 2000.0},       {"after 50 steps", true, 60.0, 1.0, 3000.0},
        {"no step length", true, 35.0, 0.0, 3000.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpringML spring;
        spring.setPressureRamp(c.ramp);
        spring.setRampStartTime(10.0);
        spring.setRampStartPressure(1000.0);
        EXPECT_DOUBLE_EQ(c.expected, SimplifiedLogic::rampPressure(c.time, c.dt, spring, 3000.0));
    }
}

// One joint j beside its upstream joint u, 1 m apart, both 1 mm wide:
// front velocity 0.01 m/s in water gives 12 mu v / w^2 = 120 Pa/m; the
// cluster's perforation drop is 1000 Pa.
TEST(SimplifiedGradient, jointPressureFallsFromItsUpstreamJoint) {
    struct Case {
        const char* name;
        bool uInPathSet, uHasUpstream, finesPlugged;
        double pu, increment, expected; // Pa; j starts at 5e5 Pa
        bool keepsLink;
    };
    const Case cases[] = {
        {"from the path set: Poiseuille and perforation drop", true, false, false, 1e6, 0.0, 1e6 - 1120.0, true},
        {"from a joint with its own upstream", false, true, false, 1e6, 0.0, 1e6 - 120.0, true},
        {"plugged with fines: 50 x the Poiseuille drop", false, true, true, 1e6, 0.0, 1e6 - 6000.0, true},
        {"never below 1 % of the upstream pressure", true, false, false, 1100.0, 0.0, 11.0, true},
        {"a zero upstream pressure leaves the joint alone", true, false, false, 0.0, 0.0, 5e5, true},
        {"moves at most 100 x the stage's increment", false, true, false, 1e6, 10.0, 5e5 + 1000.0, true},
        {"an upstream without a path loses the link", false, false, false, 1e6, 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimplifiedModel m;
        Clust& cl = m.cluster();
        cl.averageVelocity_ = 0.01;
        cl.pressureDrop_ = 1000.0;
        const size_t s = m.stage({&cl});
        m.stageAt(s).pressureIncrement = c.increment;
        FJoint& far = m.clusterJoint(cl, DVect3(-1, 0, 0), 1e-3, 0.0, false);
        FJoint& u = m.clusterJoint(cl, DVect3(0, 0, 0), 1e-3, c.pu, c.uInPathSet);
        FJoint& j = m.clusterJoint(cl, DVect3(1, 0, 0), 1e-3, 5e5, false);
        j.upstream_ = &u;
        j.pluggedWithFines_ = c.finesPlugged;
        u.upstream_ = c.uHasUpstream ? &far : nullptr;
        far.upstream_ = &u; // keeps far out of the check
        u.volume_ = 2e-6;
        m.network->propagateClusterPressure(m.stageAt(s), cl);
        EXPECT_NEAR(c.expected, j.pressure_, 1e-9 * c.expected + 1e-9);
        EXPECT_EQ(c.keepsLink ? &u : nullptr, j.upstream_);
        EXPECT_EQ(c.uInPathSet ? 2e-6 : 0.0, m.stageAt(s).buktVol);
    }
}

// Every joint reads the pressures of before the pass: in a chain path set
// -> j1 -> j2 the pressure needs one pass per joint to arrive, and a joint
// without upstream finds the path-set joint through its pipe first.
TEST(SimplifiedGradient, aChainTakesOnePassPerJointAndFindsMissingLinks) {
    SimplifiedModel m;
    Clust& cl = m.cluster();
    cl.averageVelocity_ = 0.01;
    cl.pressure_ = 1e6;
    const size_t s = m.stage({&cl});
    FJoint& set = m.clusterJoint(cl, DVect3(0, 0, 0), 1e-3, 1e6, true);
    FJoint& j1 = m.clusterJoint(cl, DVect3(1, 0, 0), 1e-3, 2e5, false);
    FJoint& j2 = m.clusterJoint(cl, DVect3(2, 0, 0), 1e-3, 1e5, false);
    m.connect(set, j1, 1e-3, 1.0);
    j2.upstream_ = &j1;

    m.network->propagateClusterPressure(m.stageAt(s), cl);
    EXPECT_EQ(&set, j1.upstream_);
    EXPECT_NEAR(1e6 - 120.0, j1.pressure_, 1e-6);
    EXPECT_NEAR(2e5 - 120.0, j2.pressure_, 1e-6); // j1's pressure before the pass
    m.network->propagateClusterPressure(m.stageAt(s), cl);
    EXPECT_NEAR(1e6 - 240.0, j2.pressure_, 1e-6);
}

// The step pumps 0.2 % of the stage's open volume (V = 0.1 m3 at
// q = 0.01 m3/s: 0.02 s), x the fluid time-step factor, at most the
// maximum fluid step; without a pumped stage the maximum step. It grows
// to at most 1.05 x the step the nodes moved with last (the critical step
// before the first) and falls at once.
TEST(SimplifiedFluidStep, timeStepAndInjectedVolumeOfTheStage) {
    struct Case {
        const char* name;
        bool pumped;
        double factor, maxStep, last, critical, dt;
    };
    const Case cases[] = {
        {"0.002 V / q", true, 1.0, 1e50, 0.0, 0.0, 0.02},
        {"times the fluid time-step factor", true, 0.5, 1e50, 0.0, 0.0, 0.01},
        {"at most the maximum fluid step", true, 1.0, 0.005, 0.0, 0.0, 0.005},
        {"no pumped stage: the maximum fluid step", false, 1.0, 3.0, 0.0, 0.0, 3.0},
        {"at most 1.05 x the last step", true, 1.0, 1e50, 0.01, 1e-4, 0.0105},
        {"at most 1.05 x the critical step before the first", true, 1.0, 1e50, 0.0, 0.004, 0.0042},
        {"down from a longer last step at once", true, 1.0, 1e50, 1.0, 1e-4, 0.02},
        {"no pumped stage: up to the maximum step gradually", false, 1.0, 3.0, 0.5, 1e-4, 0.525},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimplifiedModel m;
        m.global.fluid().fluidTimeStepFactor = c.factor;
        m.global.fluid().simplifiedMaxTimeStep = c.maxStep;
        m.global.clock().timeStep = c.last;
        m.global.clock().computedTimeStep = c.critical;
        Clust& cl = m.cluster();
        FJoint& j = m.clusterJoint(cl, DVect3(0, 0, 0), 1e-3, 0.0, true);
        j.volume_ = 0.1;
        const size_t s = m.stage({&cl}, c.pumped);
        if (c.pumped) {
            m.global.pumping().currentStage = &m.stageAt(s);
            m.global.pumping().currentRow.startTime = 0.0;
            m.global.pumping().currentRow.finishTime = 100.0;
            m.global.pumping().currentRow.initialValue = 0.01;
            m.global.pumping().currentRow.finalValue = 0.01;
        }
        m.logic().startCycle(true, false);
        double time = 1.0, dt = 0.0;
        m.logic().fluidStep(time, dt);
        EXPECT_NEAR(c.dt, dt, 1e-12 * c.dt);
        EXPECT_EQ(dt, m.network->timeStep_);
        if (c.pumped) {
            expectClose(0.1, m.stageAt(s).activeVol, "active volume, m3");
            expectClose(0.01 * dt, m.stageAt(s).incInjFluid, "injected volume, m3");
            expectClose(0.01 * dt, m.stageAt(s).totInjVol, "total injected volume, m3");
        }
    }
}

// The stage's books over a run of steps pumping 0.01 m3/s, each step's
// fluid step followed by a change of the fracture (what the mechanics
// does) and the unbalance check: the fracture volumes present at the start
// are the baseline, a joint that joins the cluster adds only what it
// gained since the start, a new crack all of its volume, a closing joint
// gives volume back, and the leak-off leaves the stage. After every step
//   injected = (fracture volume now - at start) + unbalanced + leaked off
// to round-off, the fracture volume being that of the joints the cluster
// counts (a new crack's start volume 0).
TEST(SimplifiedVolumeBalance, injectedIsTheFractureVolumeGainedPlusUnbalancedPlusLeakedOff) {
    SimplifiedModel m;
    m.global.fluid().carterLeakoffOption = true;
    m.global.fluid().simplifiedMaxTimeStep = 1e50;
    Clust& cl = m.cluster();
    FJoint& a = m.clusterJoint(cl, DVect3(0, 0, 0), 1e-3, 0.0, true);
    FJoint& b = m.clusterJoint(cl, DVect3(1, 0, 0), 1e-3, 0.0, false);
    FJoint& outside = m.addJoint(DVect3(2, 0, 0), 1e-3); // joins the cluster in step 2
    a.volume_ = 2e-3;
    b.volume_ = 1e-3;
    outside.volume_ = 5e-4;
    const size_t s = m.stage({&cl});
    StageRecord& st = m.stageAt(s);
    PumpingState& pumping = m.global.pumping();
    pumping.currentStage = &st;
    pumping.currentRow.finishTime = 100.0;
    pumping.currentRow.initialValue = pumping.currentRow.finalValue = 0.01;

    m.logic().startCycle(true, false);
    std::map<const FJoint*, double> start;
    // What the mechanics does after the fluid step of each step.
    const std::function<void()> mechanics[] = {
        [] {},
        [&] {
            a.volume_ += 3e-4;
            outside.cluster_ = &cl;
        },
        [&] {
            FJoint& crack = m.clusterJoint(cl, DVect3(3, 0, 0), 1e-3, 0.0, false);
            crack.volume_ = 4e-4;
            outside.volume_ += 1e-4;
            cl.carterIncVol_ = 1e-5; // taken by the next injection pass
        },
        [&] { b.volume_ -= 2e-4; },
    };
    double time = 0.0;
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step + 1);
        double dt = 0.0;
        m.logic().fluidStep(time, dt);
        if (step == 0)
            for (const FJoint* j : {&a, &b, &outside})
                start[j] = j->volume_;
        time += dt;
        mechanics[step]();
        double ratio = 0.0;
        m.logic().checkUnbalance(dt, ratio);
        if (step == 0) {
            EXPECT_EQ(0.0, st.chFeVol) << "the volumes at the start are no change";
        }

        double gained = 0.0;
        for (const FJoint* j : m.network->joints())
            if (j->cluster_ == &cl) gained += j->volume_ - (start.count(j) ? start[j] : 0.0);
        const double tolerance = 1e-12 * st.totInjVol;
        EXPECT_NEAR(gained, st.storedVol, tolerance);
        EXPECT_NEAR(st.totInjVol, gained + st.unbalVol + st.leakedOffVol, tolerance);
    }
    // 3e-4 + 1e-4 + 4e-4 - 2e-4 gained; the joining joint's 5e-4 is no gain.
    EXPECT_NEAR(6e-4, st.storedVol, 1e-15);
    EXPECT_DOUBLE_EQ(1e-5, st.leakedOffVol);
    EXPECT_GT(st.totInjVol, 0.0);
}

TEST(SimplifiedLogic, cycleStartClearsTheInjectionRatesOfClusterJoints) {
    SimplifiedModel m;
    Clust& cl = m.cluster();
    FJoint& in = m.addJoint(DVect3(0, 0, 0), 1e-3);
    FJoint& crossing = m.addJoint(DVect3(1, 0, 0), 1e-3);
    FJoint& other = m.addJoint(DVect3(2, 0, 0), 1e-3);
    cl.addFJointIn(in);
    cl.addFJointInOut(crossing);
    for (FJoint* j : {&in, &crossing, &other})
        j->injectionRate_ = 0.1;
    m.logic().startCycle(false, true);
    EXPECT_EQ(0.1, in.injectionRate_) << "inactive: nothing changes";
    EXPECT_TRUE(m.logic().approximatePressureGradient);
    m.logic().startCycle(true, false);
    EXPECT_EQ(0.0, in.injectionRate_);
    EXPECT_EQ(0.0, crossing.injectionRate_);
    EXPECT_EQ(0.1, other.injectionRate_);
}

// Proppant along one pipe from v (higher pressure) to t, both 1 mm wide,
// dp = 1e4 Pa in water: Q = w^3 (p_v - p_t) / (12 mu) = 1e-9 x 1e4 / 0.012
// = 8.333e-4 m3/s; dt = 0.01 s, c_v = 0.2: Q dt c_v = 1.6667e-6 m3.
TEST(SimplifiedProppant, transportAlongThePipesOfACluster) {
    struct Case {
        const char* name;
        double volumeV, stressT; // m3, Pa
        bool vInPathSet;
        double moved; // m3
    };
    const Case cases[] = {
        {"the flux carries Q dt c_v", 1e-4, 0.0, false, 1e-9 * 1e4 / 0.012 * 0.01 * 0.2},
        {"at most half the giver's proppant", 1e-5, 0.0, false, 0.5 * 0.2 * 1e-5},
        {"a packed receiver takes nothing", 1e-4, 1e5, false, 0.0},
        {"what leaves the path set is counted out", 1e-4, 0.0, true, 1e-9 * 1e4 / 0.012 * 0.01 * 0.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimplifiedModel m;
        m.global.proppant().maxPackingFraction = 0.6;
        m.network->timeStep_ = 0.01;
        Clust& cl = m.cluster();
        FJoint& v = m.clusterJoint(cl, DVect3(0, 0, 0), 1e-3, 2e4, c.vInPathSet);
        FJoint& t = m.clusterJoint(cl, DVect3(1, 0, 0), 1e-3, 1e4, false);
        m.connect(v, t, 1e-3, 1.0);
        v.volume_ = c.volumeV;
        t.volume_ = 2e-5;
        v.proppantConcentration_ = 0.2;
        t.editProppant().proppantStress = c.stressT;
        double out = 0.0;
        m.network->transportClusterProppant(cl, out);
        const double tol = 1e-9 * c.moved + 1e-30;
        EXPECT_NEAR(c.moved / 2e-5, t.proppant().proppantExchange.toDouble(), tol / 2e-5);
        EXPECT_NEAR(c.vInPathSet ? 0.0 : -c.moved / c.volumeV, v.proppant().proppantExchange.toDouble(),
                    tol / c.volumeV);
        EXPECT_NEAR(c.vInPathSet ? c.moved : 0.0, out, tol);
    }
}

// Without a borehole network the particle density and diameter are the
// model's (1500 kg/m3 by default): settling in water moves proppant down
// between joints of equal pressure, vs = g (rho_p - rho_f) Dp^2 / (-18 mu).
TEST(SimplifiedProppant, withoutABoreholeNetworkTheModelsProppantSettles) {
    SimplifiedModel m;
    ASSERT_EQ(nullptr, m.global.boreholeNetwork());
    m.global.mechanics().gravity = 9.81;
    m.global.proppant().particleDiameter = 1e-4;
    m.global.proppant().maxPackingFraction = 0.6;
    m.network->timeStep_ = 1.0;
    Clust& cl = m.cluster();
    FJoint& upper = m.clusterJoint(cl, DVect3(0, 0, 1), 1e-3, 1e4, false);
    FJoint& lower = m.clusterJoint(cl, DVect3(0, 0, 0), 1e-3, 1e4, false);
    m.connect(upper, lower, 1e-3, 1.0); // equal pressures: t is the second end
    upper.volume_ = lower.volume_ = 1e-3;
    upper.proppantConcentration_ = 0.2;
    double out = 0.0;
    m.network->transportClusterProppant(cl, out);
    const double vs = 9.81 * (1500.0 - 1000.0) * 1e-8 / (-18.0 * 1e-3);
    const double moved = (0.0 - 1.0) * vs * 1e-3 * 1.0 * 0.2; // G dt c_v, h = 1
    EXPECT_NEAR(moved / 1e-3, lower.proppant().proppantExchange.toDouble(), 1e-12);
    EXPECT_NEAR(-moved / 1e-3, upper.proppant().proppantExchange.toDouble(), 1e-12);
}

// Without the gradient the stage's injected proppant is spread over the
// proppant-carrying volume of all clusters: 2e-5 m3 over 1e-3 m3 gives
// +0.02 on every joint at least Dp B wide of an active cluster.
TEST(SimplifiedProppant, stageProppantSpreadsOverTheClustersVolume) {
    SimplifiedModel m;
    m.global.proppant().particleDiameter = 1e-3;
    m.global.proppant().screenOutRatio = 2.0; // joints narrower than 2 mm take none
    Clust& cl = m.cluster();
    cl.active_ = true;
    FJoint& wide = m.clusterJoint(cl, DVect3(0, 0, 0), 3e-3, 0.0, true);
    FJoint& narrow = m.clusterJoint(cl, DVect3(1, 0, 0), 1e-3, 0.0, false);
    wide.volume_ = 1e-3;
    narrow.volume_ = 1e-3;
    wide.proppantConcentration_ = 0.1;
    const size_t s = m.stage({&cl});
    m.stageAt(s).propVolInc = 2e-5;
    m.logic().distributeProppant();
    EXPECT_DOUBLE_EQ(1e-3, cl.propVolume_);
    EXPECT_DOUBLE_EQ(0.02, cl.stagePropConcInc_);
    EXPECT_DOUBLE_EQ(0.12, wide.proppantConcentration_);
    EXPECT_DOUBLE_EQ(0.0, narrow.proppantConcentration_);
    EXPECT_EQ(0.0, wide.proppant().proppantExchange.toDouble());
}

// A 30 x 30 grid of one cluster (every seventh joint in the path set) with
// uneven pressures, volumes and concentrations: every joint's exchange and
// the proppant out are the same bits at 1, 2 and 8 threads.
TEST(SimplifiedProppant, transportSumsAreTheSameBitsAtOneTwoAndEightThreads) {
    auto run = [](uint32_t poolThreads) {
        pooltest::PoolScope::use(poolThreads);
        SimplifiedModel m;
        m.global.proppant().maxPackingFraction = 0.6;
        m.network->timeStep_ = 0.01;
        Clust& cl = m.cluster();
        const int n = 30;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                FJoint& k =
                    m.clusterJoint(cl, DVect3(i, j, 0), 1e-3, 1e4 * (1 + (i * 13 + j * 5) % 11), (i * n + j) % 7 == 0);
                k.volume_ = 1e-5 * (1 + (i * 7 + j * 3) % 5);
                k.proppantConcentration_ = 0.05 * ((i + 2 * j) % 9);
            }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                FJoint& a = m.joint(size_t(i * n + j));
                if (i + 1 < n) m.connect(a, m.joint(size_t((i + 1) * n + j)), 1e-3, 1.0);
                if (j + 1 < n) m.connect(a, m.joint(size_t(i * n + j + 1)), 1e-3, 1.0);
            }
        double out = 0.0;
        m.network->transportClusterProppant(cl, out);
        std::vector<double> values;
        for (const FJoint* j : m.network->joints())
            values.push_back(j->proppant().proppantExchange.toDouble());
        values.push_back(out);
        return values;
    };
    pooltest::PoolScope restorePool;
    const std::vector<double> one = run(0);
    ASSERT_NE(one.back(), 0.0); // proppant leaves the path set
    for (uint32_t poolThreads : {1u, 7u}) {
        SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
        const std::vector<double> more = run(poolThreads);
        ASSERT_EQ(one.size(), more.size());
        EXPECT_EQ(std::memcmp(one.data(), more.data(), one.size() * sizeof(double)), 0);
    }
}
