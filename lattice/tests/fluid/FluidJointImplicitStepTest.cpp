// The implicit pressure solver: joints held during the solve, diffusion
// along a chain against the analytic solution, volume balance, agreement
// with the explicit step as the step shrinks, and results at different
// thread counts and on a worker team.

#include "FlowNetworkSupport.h"
#include "fluid/PerforationClusters.h"

#include "fluid/Clust.h"
#include "fluid/FJointGroup.h"

#include "worrin/WorkerTeam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

using namespace morvellattice;
using flowtest::expectSameBitsAtOneAndEightThreads;
using flowtest::FlowModel;
using pooltest::PoolScope;

namespace {

constexpr double bulk = 2e9; // Pa, the test fluid's bulk modulus

// A chain of n joints 1 m apart along x, all pipes 1e-4 m wide, with
// conductances and volumes from the fluid initialisation's passes.
void buildChain(FlowModel& m, int n, double pressure) {
    m.global.fluid().fluidVolumeFactor = 1.18;
    m.global.fluid().fluidResolution = 1.0;
    for (int i = 0; i < n; ++i)
        m.addJoint(DVect3(i, 0, 0), 1e-4, pressure);
    for (int i = 0; i + 1 < n; ++i)
        m.connect(m.joint(size_t(i)), m.joint(size_t(i + 1)), 1e-4, 1.0);
    m.prepare();
    m.network->computeConductances();
    m.network->computeTimeStep(); // volumes and reference apertures
}

// One implicit substep as the fluid step runs it: flow pass at the old
// heads, the solve, the pressure update (which leaves pressures alone).
int32_t implicitStep(FlowModel& m, double dt) {
    m.global.fluid().fluidTimeStepFactor = 2.0;
    m.network->timeStep_ = dt;
    m.network->computeFlowRates(false, false);
    const int32_t sweeps = m.network->solveImplicitPressures(false);
    m.network->updatePressures({}, true, false, false);
    m.global.clock().time += dt;
    return sweeps;
}

// The fluid joints 1 to n - 1 of a chain hold, c = V s (1 + p / K).
double heldFluid(FlowModel& m, int n) {
    double fluid = 0.0;
    for (int i = 1; i < n; ++i) {
        const FJoint& j = m.joint(size_t(i));
        fluid += j.volume_ * j.saturation_ * (1.0 + j.pressure_ / bulk);
    }
    return fluid;
}

void explicitStep(FlowModel& m, double dt) {
    m.global.fluid().fluidTimeStepFactor = 1.0;
    m.network->timeStep_ = dt;
    m.network->computeFlowRates(false, false);
    m.network->updatePressures({}, true, false, false);
    m.global.clock().time += dt;
}

} // namespace

TEST(ImplicitSolverHeldJoints, heldJointKeepsItsPressureAndItsHeadFeedsTheFreeNeighbour) {
    // Joint 0 is held (fixed, grouped or on an open-hole cluster) at 2 MPa,
    // joint 1 free at 1 MPa. Its balance (V / K) (h' - h1) / dt = C (h0 - h')
    // solved for h' in one sweep: h' = (C h0 c + h1) / (C c + 1), c = K dt / V
    // (no injection or leak-off; the old heads' flux takes no part).
    enum Hold { Fixed, Grouped, Wellbore };
    struct Case {
        const char* name;
        Hold hold;
    };
    const Case cases[] = {{"fixed pressure", Fixed}, {"grouped", Grouped}, {"wellbore", Wellbore}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        buildChain(m, 2, 1e6);
        FJoint& held = m.joint(0);
        FJoint& free = m.joint(1);
        held.pressure_ = 2e6;
        if (c.hold == Fixed) held.pressureFree_ = false;
        if (c.hold == Grouped) {
            FJgroup* g = m.network->createGroup();
            g->addMember(held);
            g->groupValues_[0] = 2e6;
            held.pressure_ = 0.0; // the set-up takes the group's pressure
        }
        Clust* cluster = nullptr;
        if (c.hold == Wellbore) {
            cluster = m.lattice->perforationClusters().addCluster(nullptr, DVect3(50, 50, 50), 0.1, 1, false, 1, 0.01,
                                                                  0.8, 1.0, Clust::ClusterRecord, 0, DVect3(), DVect3(),
                                                                  QString());
            cluster->kind_ = Clust::OpenHole;
            held.spring_->setFluidLink(cluster);
        }
        m.global.fluid().minIterations = 1;
        m.global.fluid().maxIterations = 1;
        const double dt = 1e-3, C = m.pipe(0).conductance_, V = free.volume_;
        m.network->timeStep_ = dt;
        m.network->computeFlowRates(false, false);
        EXPECT_EQ(m.network->solveImplicitPressures(false), 1);
        const double cc = bulk * dt / V;
        const double expected = (C * 2e6 * cc + 1e6) / (C * cc + 1.0);
        EXPECT_NEAR(free.pressure_, expected, 1e-9 * expected);
        EXPECT_EQ(held.pressure_, 2e6);
        if (cluster) held.spring_->setFluidLink(nullptr);
    }
}

TEST(ImplicitSolverDiffusion, chainFollowsTheAnalyticSineMode) {
    // Ends fixed at p0, inside p0 + P sin(pi x / l), l = (n - 1) m. The
    // balance V/K dp/dt = C (p[i+1] - 2 p[i] + p[i-1]) is diffusion with
    // D = K C L^2 / V: P(t) = P exp(-D (pi / l)^2 t). The sine is an exact
    // mode of the chain, C (p[i+1] - 2 p[i] + p[i-1]) = -lambda p[i] with
    // lambda = 4 C sin^2(pi / (2 l)), and each backward Euler step
    // (V / K) (p' - p) / dt = -lambda p' multiplies it by 1 / (1 + K dt
    // lambda / V). Steps of 5 % of the decay time, over 10 times the explicit
    // limit; within 1 % of that closed form after one decay time, which is
    // 2.5 % above exp(-D (pi / l)^2 t).
    const int n = 41;
    const double p0 = 1e6, P = 1e5, l = n - 1;
    FlowModel m;
    buildChain(m, n, p0);
    m.joint(0).pressureFree_ = false;
    m.joint(size_t(n - 1)).pressureFree_ = false;
    for (int i = 1; i + 1 < n; ++i)
        m.joint(size_t(i)).pressure_ = p0 + P * std::sin(M_PI * i / l);
    // The law gives the end pipes (fewer pipes at the fixed joint) more
    // conductance; one C along the whole chain keeps the mode pure.
    const FJoint& mid = m.joint(size_t(n / 2));
    const double C = m.pipe(size_t(n / 2)).conductance_, V = mid.volume_;
    for (Pipe* p : m.network->pipes())
        p->conductance_ = C;
    const double rate = bulk * C / V * (M_PI / l) * (M_PI / l);
    const double explicitLimit = V / (bulk * 2.0 * C);
    const double dt = 0.05 / rate;
    ASSERT_GT(dt, 10.0 * explicitLimit);
    m.global.fluid().convergenceCriterion = 1e-13;
    m.global.fluid().maxIterations = 5000;
    for (int step = 0; step < 20; ++step)
        EXPECT_LT(implicitStep(m, dt), 5000);
    const double lambda = 4.0 * C * std::pow(std::sin(M_PI / (2.0 * l)), 2);
    const double decay = std::pow(1.0 + bulk * dt * lambda / V, -20.0);
    for (int i = 1; i + 1 < n; ++i) {
        const double expected = P * std::sin(M_PI * i / l) * decay;
        EXPECT_NEAR(m.joint(size_t(i)).pressure_ - p0, expected, 0.01 * P * decay) << i;
    }
}

TEST(ImplicitSolverDiffusion, closedChainStoresExactlyTheInjectedVolume) {
    // No fixed joint: sum V dp / K equals the injected volume I t, to
    // round-off whether the sweeps converge or stop after one or three: the
    // fluid follows from the fluxes of the final heads, which each pipe
    // gives one end and takes from the other. Converged, the step may be
    // far beyond the explicit limit V / (K sum C); a few sweeps leave the
    // highest modes as an explicit step would, stable up to about twice
    // that limit (here 1.5 times).
    struct Case {
        const char* name;
        int32_t minimum, maximum;
        double criterion;
        double explicitLimits; // dt in explicit limits, 0 for 2e-3 s
    } cases[] = {{"converged", 1, 20000, 1e-15, 0.0}, {"one sweep", 1, 1, 0.0, 1.5}, {"three sweeps", 3, 3, 0.0, 1.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = 30;
        FlowModel m;
        buildChain(m, n, 1e6);
        m.joint(3).injectionRate_ = 1e-6;
        std::vector<double> before;
        for (FJoint* j : m.network->joints())
            before.push_back(j->pressure_);
        m.global.fluid().convergenceCriterion = c.criterion;
        m.global.fluid().minIterations = c.minimum;
        m.global.fluid().maxIterations = c.maximum;
        const FJoint& mid = m.joint(size_t(n / 2));
        const double limit = mid.volume_ / (bulk * 2.0 * m.pipe(size_t(n / 2)).conductance_);
        const double dt = c.explicitLimits > 0.0 ? c.explicitLimits * limit : 2e-3;
        if (c.explicitLimits == 0.0) {
            ASSERT_GT(dt, 10.0 * limit);
        }
        for (int step = 0; step < 20; ++step)
            implicitStep(m, dt);
        double stored = 0.0;
        for (size_t i = 0; i < before.size(); ++i) {
            stored += m.joint(i).volume_ * (m.joint(i).pressure_ - before[i]) / bulk;
            EXPECT_GE(m.joint(i).pressure_, 1e6 * (1.0 - 1e-12)) << i; // no joint drained below its start
        }
        const double injected = 1e-6 * 20 * dt;
        EXPECT_NEAR(stored, injected, 1e-10 * injected);
        EXPECT_NEAR(m.network->balance_.injected, injected, 1e-12 * injected);
        if (c.maximum > 1) {
            EXPECT_GT(m.joint(n - 1).pressure_, 1e6); // the pulse reached the far end
        }
    }
}

TEST(ImplicitSolverDiffusion, approachesTheExplicitSolutionAsTheStepShrinks) {
    // Injection at one end of a chain, fixed far end, to t = 400 stable
    // explicit steps. Both solvers run at the stable step and at 1/4 and
    // 1/16 of it: their largest pressure difference shrinks with the step
    // and is under 1 % of the pressure rise already at the stable step.
    const int n = 30;
    auto run = [&](bool implicitSolve, double stepFactor, double& rise) {
        FlowModel m;
        buildChain(m, n, 1e6);
        m.joint(0).injectionRate_ = 1e-6;
        m.joint(size_t(n - 1)).pressureFree_ = false;
        const double dt = m.network->timeStep_ * stepFactor;
        const int steps = int(std::lround(400.0 / stepFactor));
        m.global.fluid().convergenceCriterion = 1e-13;
        m.global.fluid().maxIterations = 5000;
        for (int step = 0; step < steps; ++step)
            implicitSolve ? void(implicitStep(m, dt)) : explicitStep(m, dt);
        std::vector<double> p;
        for (FJoint* j : m.network->joints())
            p.push_back(j->pressure_);
        rise = p[0] - 1e6;
        return p;
    };
    std::vector<double> differences;
    double stableRise = 0.0;
    for (double factor : {1.0, 0.25, 0.0625}) {
        double rise = 0.0, unused = 0.0;
        const std::vector<double> e = run(false, factor, rise);
        const std::vector<double> i = run(true, factor, unused);
        if (factor == 1.0) stableRise = rise;
        double d = 0.0;
        for (size_t k = 0; k < e.size(); ++k)
            d = std::max(d, std::fabs(e[k] - i[k]));
        differences.push_back(d);
    }
    ASSERT_GT(stableRise, 1e4);
    EXPECT_LT(differences[0], 0.01 * stableRise);
    EXPECT_GT(differences[0], differences[1]);
    EXPECT_GT(differences[1], differences[2]);
}

// A chain of 30 joints at 1 MPa, the first held at 2 MPa, one substep at
// 1e8 explicit steps: the backward Euler balance (V / K) (h' - h) / dt =
// sum C (h'_j - h') leaves a storage term 1 / c of about 1e-8 of the
// conductances, so every head settles at the held one, 2 MPa, to about
// 1e-5. The sweeps cut the error by at most c S / (c S + 1) per sweep
// (c S ~ 8e7 here) and would stall near the start while their change
// already passes the criterion; the solve takes conjugate gradients,
// reaches the balance in about an iteration per joint, and the fluid the
// chain gains is what the held joint gave (its pipe's flux at the final
// heads), to round-off.
TEST(ImplicitSolverConjugateGradients, farBeyondTheSweepsLimitTheChainReachesItsBalance) {
    constexpr int n = 30;
    FlowModel m;
    buildChain(m, n, 1e6);
    FJoint& held = m.joint(0);
    held.pressure_ = 2e6;
    held.pressureFree_ = false;
    const double explicitLimit = m.network->timeStep_;
    double before = 0.0;
    for (int i = 1; i < n; ++i)
        before += m.joint(size_t(i)).volume_ * (1.0 + 1e6 / bulk);
    m.network->computeConductances();
    const double C = m.pipe(0).conductance_;
    const double dt = 1e8 * explicitLimit;
    const int32_t iterations = implicitStep(m, dt);
    EXPECT_LE(iterations, 2 * n);
    EXPECT_LE(m.global.fluid().implicitRelativeChange, 1e-4);
    double after = 0.0;
    for (int i = 1; i < n; ++i) {
        const FJoint& j = m.joint(size_t(i));
        EXPECT_NEAR(2e6, j.pressure_, 1e-4 * 1e6) << i;
        after += j.volume_ * (1.0 + j.pressure_ / bulk);
    }
    // The held joint's pipe carries C (h0 - h1) at the final heads.
    const double given = dt * C * (2e6 - m.joint(1).implicitValues_[0]);
    EXPECT_NEAR(given, after - before, 1e-9 * given);
}

TEST(ImplicitSolverHeldJoints, eachSolveTakesTheNetworkAsItStandsThen) {
    // A chain held at 2 MPa at joint 0 fills joints 1 and 2 in a first
    // solve; then the pipe from joint 0 is plugged, or joint 2 is held. The
    // second solve must see that: with the pipe plugged joints 1 and 2 only
    // trade fluid (their sum stays), a held joint 2 keeps its pressure.
    enum Change { Plugged, Held };
    struct Case {
        const char* name;
        Change change;
    };
    const Case cases[] = {{"pipe plugged", Plugged}, {"joint held", Held}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        buildChain(m, 3, 1e6);
        m.joint(0).pressure_ = 2e6;
        m.joint(0).pressureFree_ = false;
        const double dt = 10.0 * m.network->timeStep_;
        implicitStep(m, dt);
        ASSERT_GT(m.joint(2).pressure_, 1e6);
        if (c.change == Plugged) m.pipe(0).plugged_ = true;
        if (c.change == Held) m.joint(2).pressureFree_ = false;
        const auto fluid = [&m](size_t i) {
            const FJoint& j = m.joint(i);
            return j.volume_ * j.saturation_ * (1.0 + j.pressure_ / bulk);
        };
        const double before = fluid(1) + fluid(2), heldPressure = m.joint(2).pressure_;
        implicitStep(m, dt);
        if (c.change == Plugged) {
            EXPECT_NEAR(fluid(1) + fluid(2), before, 1e-12 * before);
        }
        if (c.change == Held) {
            EXPECT_EQ(m.joint(2).pressure_, heldPressure);
        }
    }
}

TEST(ImplicitSolverDesaturation, aDesaturatedJointFedFarBeyondTheExplicitLimitNeitherRingsNorRunsAway) {
    // A chain of 6 joints: joint 0 held at 20 MPa feeds joint 1, half full
    // at the cavitation floor (-1 MPa), the others full at 1 MPa; or feeds
    // joints 1 to 4 at the floor, 0.5, 0.05, 0.3 and 0.9 full, so that the
    // partly full joints feed one another. At 5 and 1e4 explicit steps
    // (sweeps and conjugate gradients) no head passes the held one, none
    // that rose above 0 falls back to the floor, and the chain holds exactly
    // the fluid the held joint's pipe gave at the final heads, with no
    // shortfall booked; at 5 explicit steps all are within 1 % of the held
    // head at the end. The heads may pass the held one by the solve's
    // residual, 1e-6 at c S ~ 2e4.
    constexpr int n = 6;
    constexpr double held = 20e6, cavitation = -1e6;
    struct Case {
        double factor; // explicit steps
        int steps;
        std::vector<double> saturations; // of joints 1, 2, ...
    };
    const Case cases[] = {
        {5.0, 400, {0.5}}, {1e4, 40, {0.5}}, {5.0, 2000, {0.5, 0.05, 0.3, 0.9}}, {1e4, 40, {0.5, 0.05, 0.3, 0.9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        SCOPED_TRACE(c.saturations.size());
        FlowModel m;
        buildChain(m, n, 1e6);
        m.global.fluid().cavitationPressure = -cavitation;
        m.global.fluid().convergenceCriterion = 1e-10;
        m.global.fluid().maxIterations = 5000;
        m.joint(0).pressure_ = held;
        m.joint(0).pressureFree_ = false;
        for (size_t i = 0; i < c.saturations.size(); ++i) {
            m.joint(i + 1).pressure_ = cavitation;
            m.joint(i + 1).saturation_ = c.saturations[i];
        }
        const double dt = c.factor * m.network->timeStep_;
        auto content = [&] { return heldFluid(m, n); };
        const double before = content();
        double given = 0.0;
        std::vector<bool> rose(n, false);
        for (int step = 0; step < c.steps; ++step) {
            implicitStep(m, dt);
            given += dt * m.pipe(0).conductance_ * (held - m.joint(1).implicitValues_[0]);
            for (int i = 1; i < n; ++i) {
                const double p = m.joint(size_t(i)).pressure_;
                EXPECT_LE(p, held * (1.0 + 1e-6)) << step << " " << i;
                if (rose[size_t(i)]) {
                    EXPECT_GT(p, cavitation) << step << " " << i;
                }
                rose[size_t(i)] = rose[size_t(i)] || p > 0.0;
            }
        }
        for (int i = 1; i < n && c.factor < 10.0; ++i)
            EXPECT_NEAR(m.joint(size_t(i)).pressure_, held, 0.01 * held) << i;
        EXPECT_NEAR(content() - before, given, 1e-9 * given);
        EXPECT_EQ(m.network->shortfall_, 0.0);
    }
}

TEST(ImplicitSolverDesaturation, aJointAtTheFloorFillsBeforeItPassesFluidOn) {
    // A chain of 5 joints: joint 0 held at 20 MPa, joint 1 half full at the
    // cavitation floor (-1 MPa), the others full at 1 MPa. One step of 50
    // explicit steps brings joint 1 about half its missing fluid: it stays
    // at the floor and takes what the held joint gives and what its full
    // neighbour drains into it, which falls from 1 MPa; the full joints
    // beyond take nothing. The same by the sweeps and, with 20 iterations
    // at most, by the conjugate gradients; the chain holds exactly what the
    // held joint's pipe gave at the final heads.
    constexpr int n = 5;
    constexpr double held = 20e6, cavitation = -1e6, full = 1e6;
    for (const int32_t maxIterations : {5000, 20}) {
        SCOPED_TRACE(maxIterations);
        FlowModel m;
        buildChain(m, n, full);
        m.global.fluid().cavitationPressure = -cavitation;
        m.global.fluid().convergenceCriterion = 1e-10;
        m.global.fluid().maxIterations = maxIterations;
        m.joint(0).pressure_ = held;
        m.joint(0).pressureFree_ = false;
        m.joint(1).pressure_ = cavitation;
        m.joint(1).saturation_ = 0.5;
        auto content = [&] { return heldFluid(m, n); };
        const double before = content();
        const double dt = 50.0 * m.network->timeStep_;
        implicitStep(m, dt);
        const double given = dt * m.pipe(0).conductance_ * (held - m.joint(1).implicitValues_[0]);
        EXPECT_EQ(m.joint(1).pressure_, cavitation);
        EXPECT_GT(m.joint(1).saturation_, 0.6);
        EXPECT_LT(m.joint(1).saturation_, 1.0);
        EXPECT_LT(m.joint(2).pressure_, full);
        EXPECT_GT(m.joint(2).pressure_, cavitation);
        for (int i = 3; i < n; ++i)
            EXPECT_LE(m.joint(size_t(i)).pressure_, full * (1.0 + 1e-9)) << i;
        EXPECT_NEAR(content() - before, given, 1e-9 * given);
        EXPECT_EQ(m.network->shortfall_, 0.0);
    }
}

TEST(ImplicitSolverThreads, headsAndSweepsAreIdenticalAtOneAndEightThreads) {
    // A 40 x 40 grid with uneven apertures and pressures, a corner injecting
    // and the opposite corner fixed, 5 implicit substeps at 10 explicit steps
    // (sweeps) and at 1e4 (conjugate gradients).
    for (const double factor : {10.0, 1e4}) {
        SCOPED_TRACE(factor);
        expectSameBitsAtOneAndEightThreads([factor] {
            FlowModel m;
            m.global.fluid().fluidVolumeFactor = 1.18;
            m.global.fluid().fluidResolution = 1.0;
            m.addGrid(40, 1e6, 1e5);
            m.injectFirstHoldLast();
            m.network->computeTimeStep();
            const double dt = factor * m.network->timeStep_;
            std::vector<double> out;
            for (int step = 0; step < 5; ++step)
                out.push_back(implicitStep(m, dt));
            for (FJoint* j : m.network->joints())
                out.push_back(j->pressure_);
            out.push_back(m.global.fluid().implicitRelativeChange);
            return out;
        });
    }
}

namespace {

// The grid of the thread test; steps gives its pressures after 5 substeps
// at factor times the explicit step.
struct ImplicitGrid {
    FlowModel m;
    ImplicitGrid() {
        m.global.fluid().fluidVolumeFactor = 1.18;
        m.global.fluid().fluidResolution = 1.0;
        m.addGrid(40, 1e6, 1e5);
        m.injectFirstHoldLast();
        m.network->computeTimeStep();
    }
    std::vector<double> steps(double factor) {
        const double dt = factor * m.network->timeStep_;
        std::vector<double> out;
        for (int step = 0; step < 5; ++step)
            out.push_back(implicitStep(m, dt));
        for (FJoint* j : m.network->joints())
            out.push_back(j->pressure_);
        out.push_back(m.global.fluid().implicitRelativeChange);
        out.push_back(m.network->balance_.injected);
        return out;
    }
};

// run on the calling thread of a pool region as the leader of a team that
// the region's pool threads help, as beside the force pass (run opens no
// pool region); helpers: how many there were when run began.
std::vector<double> onTeam(const std::function<std::vector<double>()>& run, uint32_t& helpers) {
    struct Region : morvel::ThreadObject {
        morvel::WorkerTeam team;
        const std::function<std::vector<double>()>* work = nullptr;
        std::vector<double> out;
        uint32_t helpers = 0;
        std::atomic<bool> opened{false};
        void run(uint32_t thread, uint32_t threads) override {
            const auto start = std::chrono::steady_clock::now();
            const auto waited = [&start](int seconds) {
                return std::chrono::steady_clock::now() > start + std::chrono::seconds(seconds);
            };
            if (thread != 0) {
                // help leaves a team not yet open: wait for the leader
                while (!opened.load() && !waited(60))
                    std::this_thread::yield();
                return team.help();
            }
            morvel::WorkerTeam::Lead lead(team);
            opened = true;
            // all helpers, or after a second at least one (a loaded or
            // sanitized run can take seconds to start its threads; the
            // minute only keeps a broken team from hanging the test)
            while (team.helpers() + 1 < threads && !(team.helpers() > 0 && waited(1)) && !waited(60))
                std::this_thread::yield();
            helpers = team.helpers();
            out = (*work)();
        }
    } region;
    region.work = &run;
    morvel::ThreadPool::global_->runRegion(region);
    helpers = region.helpers;
    return region.out;
}

} // namespace

TEST(ImplicitSolverThreads, headsSweepsAndBookedFluidAreTheSameOnAWorkerTeam) {
    // The grid's 1,600 joints stay on the calling thread at any thread
    // count; on a team their solve is shared out in its finer blocks.
    for (const double factor : {10.0, 1e4}) {
        SCOPED_TRACE(factor);
        PoolScope restore;
        PoolScope::use(0);
        const std::vector<double> alone = ImplicitGrid().steps(factor);
        PoolScope::use(7);
        ImplicitGrid grid;
        uint32_t helpers = 0;
        const std::vector<double> team = onTeam([&grid, factor] { return grid.steps(factor); }, helpers);
        EXPECT_GT(helpers, 0u);
        ASSERT_EQ(alone.size(), team.size());
        for (size_t i = 0; i < alone.size(); ++i)
            EXPECT_EQ(alone[i], team[i]) << i;
    }
}
