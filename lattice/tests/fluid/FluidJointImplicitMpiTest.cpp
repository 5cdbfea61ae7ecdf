// Sweep counts and convergence of the implicit solver on every rank of a
// split run: each rank holds the same three-joint chain (fixed joint 0,
// free joints 1 and 2) and its own convergence criterion; all ranks must
// take the same number of sweeps.

#include "ExchangeLog.h"
#include "FlowNetworkSupport.h"

#include "../core/MpiRankDomain.h"

#include "core/FixedSum.h"
#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

using namespace morvellattice;
using flowtest::FlowModel;

namespace {

constexpr double bulk = 2e9; // Pa

} // namespace

TEST(ImplicitSolverSweeps, sweepCountsAndConvergenceOnEveryRank) {
    const int rank = mpitest::worldRank(), size = mpitest::worldSize();
    const double never = 0.0, always = 1e30;
    struct Case {
        const char* name;
        double p1, p2;              // Pa; joint 0 fixed at 2 MPa
        int32_t minimum, maximum;   // iterations
        double criterion, lastRank; // the last rank's criterion differs
        int32_t sweeps;             // expected on every rank
        bool checkFirstSweep;       // heads and change against the hand formula
    };
    const Case cases[] = {
        {"minimum = maximum = 1: one sweep", 1e6, 1e6, 1, 1, never, never, 1, true},
        {"old head 0 is not counted", 1e6, 0.0, 1, 1, never, never, 1, true},
        {"converged everywhere: the minimum", 1e6, 1e6, 3, 50, always, always, 3, false},
        {"unconverged everywhere: the maximum", 1e6, 1e6, 1, 12, never, never, 12, false},
        {"one rank unconverged keeps all iterating", 1e6, 1e6, 1, 9, always, never, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        m.global.fluid().fluidVolumeFactor = 1.18;
        m.global.fluid().fluidResolution = 1.0;
        FJoint& fixed = m.addJoint(DVect3(0, 0, 0), 1e-4, 2e6);
        FJoint& a = m.addJoint(DVect3(1, 0, 0), 1e-4, c.p1);
        FJoint& b = m.addJoint(DVect3(2, 0, 0), 1e-4, c.p2);
        m.connect(fixed, a, 1e-4, 1.0);
        m.connect(a, b, 1e-4, 1.0);
        m.prepare();
        fixed.pressureFree_ = false;
        m.network->computeConductances();
        m.network->computeTimeStep();
        const double dt = 1e-3, C = m.pipe(0).conductance_;
        m.network->timeStep_ = dt;
        m.network->computeFlowRates(false, false);
        m.global.fluid().minIterations = c.minimum;
        m.global.fluid().maxIterations = c.maximum;
        m.global.fluid().convergenceCriterion = rank == size - 1 ? c.lastRank : c.criterion;

        int32_t sweeps = 0;
        {
            mpitest::RankDomainScope split;
            flowtest::ExchangeLog driver;
            m.global.runControl().setListener(&driver);
            sweeps = m.network->solveImplicitPressures(false);
            m.global.runControl().setListener(nullptr);
        }

        EXPECT_EQ(sweeps, c.sweeps);
        EXPECT_EQ(m.global.fluid().implicitIterations, c.sweeps);
        EXPECT_EQ(fixed.pressure_, 2e6);
        if (c.checkFirstSweep) {
            // h' = (sum C h_j c + (Q + 2 I) c + h) / (sum C c + 1), c = K dt / (2 V)
            const double ca = bulk * dt / (2.0 * a.volume_), cb = bulk * dt / (2.0 * b.volume_);
            const double Qa = C * (2e6 - c.p1) + C * (c.p2 - c.p1), Qb = C * (c.p1 - c.p2);
            const double ha = (C * (2e6 + c.p2) * ca + Qa * ca + c.p1) / (2.0 * C * ca + 1.0);
            const double hb = (C * c.p1 * cb + Qb * cb + c.p2) / (C * cb + 1.0);
            EXPECT_NEAR(a.implicitValues_[0], ha, 1e-9 * std::fabs(ha));
            EXPECT_NEAR(b.implicitValues_[0], hb, 1e-9 * std::fabs(hb) + 1e-9);
            const double change = std::fabs((ha - c.p1) / c.p1);
            const double expected = c.p2 != 0.0 ? std::max(change, std::fabs((hb - c.p2) / c.p2)) : change;
            EXPECT_NEAR(m.global.fluid().implicitRelativeChange, expected, 1e-9 * expected);
        }
    }
}

// A ghost joint's head, which the exchanges keep current, enters its
// neighbour's sum; the ghost itself keeps its pressure. The copies of other
// processes' joints take their owners' set-up, then their neighbour sums
// after every sum of the sweeps, and the fluid each ends with.
TEST(ImplicitSolverSweeps, aGhostJointEntersItsNeighboursSumsThroughTheExchanges) {
    mpitest::RankDomainScope split;
    flowtest::ExchangeLog driver;
    FlowModel m;
    m.global.runControl().setListener(&driver);
    m.global.fluid().fluidVolumeFactor = 1.18;
    m.global.fluid().fluidResolution = 1.0;
    FJoint& fixed = m.addJoint(DVect3(0, 0, 0), 1e-4, 2e6);
    FJoint& a = m.addJoint(DVect3(1, 0, 0), 1e-4, 1e6);
    FJoint& ghost = m.addJoint(DVect3(2, 0, 0), 1e-4, 1e6);
    m.connect(fixed, a, 1e-4, 1.0);
    m.connect(a, ghost, 1e-4, 1.0);
    m.prepare();
    fixed.pressureFree_ = false;
    ghost.isGhost_ = true;
    m.network->computeConductances();
    m.network->computeTimeStep();
    m.network->timeStep_ = 1e-3;
    m.network->computeFlowRates(false, false);
    m.global.fluid().minIterations = m.global.fluid().maxIterations = 2;
    m.global.fluid().convergenceCriterion = 0.0; // two sweeps, no conjugate gradients
    ghost.implicitValues_[0] = 3e6;              // the head its owner sent
    const int32_t sweeps = m.network->solveImplicitPressures(false);
    m.global.runControl().setListener(nullptr);
    EXPECT_EQ(sweeps, 2);
    EXPECT_EQ(2e6, fixed.pressure_);
    EXPECT_EQ(1e6, ghost.pressure_);
    EXPECT_GT(a.pressure_, 1e6);
    using V = FluidJointValues;
    const std::vector<std::pair<V, int>> exchanges{{V::ImplicitSolve, 1012},
                                                   {V::Implicit, 1012},
                                                   {V::Implicit, 1012},
                                                   {V::ImplicitSolve, 1012},
                                                   {V::Implicit, 1012}};
    EXPECT_EQ(driver.exchanges, exchanges);
}

// The exact sum over the processes: each rank adds every size-th term; the
// total has the bits of one process adding them all.
TEST(ImplicitSolverSweeps, exactSumsOverTheProcessesHaveTheBitsOfOne) {
    const int rank = mpitest::worldRank(), size = mpitest::worldSize();
    ExactSum all, mine;
    for (int i = 0; i < 100; ++i) {
        const double x = std::ldexp(std::cos(0.9 * i), (i * 29) % 80 - 40) * (i % 4 == 1 ? -1.0 : 1.0);
        all.add(x);
        if (i % size == rank) mine.add(x);
    }
    mpitest::RankDomainScope split;
    mine.allReduce();
    const double one = all.value(), split_ = mine.value();
    EXPECT_EQ(0, std::memcmp(&one, &split_, sizeof one)) << one << " " << split_;
}

// Far beyond the sweeps' limit, conjugate gradients split over the ranks,
// each rank holding and owning the whole network (the directions and heads
// then in the joints, the dot products summed over the ranks: the same
// factor on both of each quotient), give the heads, the change and the
// iteration count of one process bit for bit.
TEST(ImplicitSolverConjugateGradients, aSplitSolveHasTheBitsOfOneProcess) {
    constexpr int n = 12;
    struct Result {
        std::vector<double> heads;
        double change = 0.0;
        int32_t iterations = 0;
    };
    const auto solve = [&](bool split) {
        FlowModel m;
        m.global.fluid().fluidVolumeFactor = 1.18;
        m.global.fluid().fluidResolution = 1.0;
        // a chain with a side branch, apertures and pressures uneven
        for (int i = 0; i < n; ++i)
            m.addJoint(DVect3(i, i % 3, 0), 1e-4 * (1.0 + 0.3 * std::sin(i)), 1e6 + 1e5 * std::cos(1.3 * i));
        for (int i = 0; i + 1 < n; ++i)
            m.connect(m.joint(size_t(i)), m.joint(size_t(i + 1)), 1e-4, 1.0);
        m.connect(m.joint(2), m.joint(9), 5e-5, 3.0);
        m.prepare();
        m.joint(0).pressureFree_ = false;
        m.network->computeConductances();
        m.network->computeTimeStep();
        m.network->timeStep_ *= 1e4;
        m.network->computeFlowRates(false, false);
        m.global.fluid().convergenceCriterion = 1e-12;
        m.global.fluid().minIterations = m.global.fluid().maxIterations = 8;
        Result r;
        {
            std::optional<mpitest::RankDomainScope> domain;
            if (split) domain.emplace();
            flowtest::ExchangeLog driver;
            m.global.runControl().setListener(&driver);
            r.iterations = m.network->solveImplicitPressures(false);
            m.global.runControl().setListener(nullptr);
        }
        for (int i = 0; i < n; ++i)
            r.heads.push_back(m.joint(size_t(i)).implicitValues_[0]);
        r.change = m.global.fluid().implicitRelativeChange;
        return r;
    };
    const Result one = solve(false), split = solve(true);
    EXPECT_EQ(one.iterations, 8);
    EXPECT_EQ(split.iterations, one.iterations);
    EXPECT_EQ(0, std::memcmp(&one.change, &split.change, sizeof one.change)) << one.change << " " << split.change;
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(0, std::memcmp(&one.heads[size_t(i)], &split.heads[size_t(i)], sizeof(double)))
            << "joint " << i << ": " << one.heads[size_t(i)] << " " << split.heads[size_t(i)];
    EXPECT_NE(one.heads[5], 1e6 + 1e5 * std::cos(1.3 * 5)); // the solve moved them
}
