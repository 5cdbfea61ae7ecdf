// The simplified regime on every rank of a split run: each rank holds its
// own copy of a small model, and the last rank differs; decisions that end
// a loop must come out the same on all ranks, and the stage sums must add
// the ranks' shares.

#include "ExchangeLog.h"
#include "SimplifiedTestModel.h"
#include "StageTestModel.h"

#include "../core/MpiRankDomain.h"

#include "assembly/ModelBuildStages.h"

#include "core/RunControl.h"

#include "fluid/StagePumping.h"
#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace morvellattice;
using flowtest::ExchangeLog;
using stagetest::abortCalls;
using stagetest::AbortWatch;

namespace {

bool lastRank() { return mpitest::worldRank() == mpitest::worldSize() - 1; }

} // namespace

TEST(SimplifiedSplitRun, stageActivationGoesOnOnlyWhenEveryRankDoes) {
    using stagetest::StageModel;
    struct Case {
        const char* name;
        int32_t lastRankKind;  // the others pump a rate row
        bool lastRankNoJoints; // the last rank's cluster has no inside joints
        bool goesOn;
    };
    const Case cases[] = {
        {"rate rows everywhere", InjectionRate::Rate, false, true},
        {"a pressure row on the last rank", InjectionRate::Pressure, false, false},
        {"an error on the last rank", InjectionRate::Rate, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageModel m;
        m.well(0).segments.push_back(StageModel::casedSegment({0, 0, 0}, {0, 0, 10}, {"A"}));
        Clust& cluster = m.cluster(0, 0, 0);
        m.global.stagePumping().setupStages(m.model, m.global.L(), m.global.clock().time);
        const int32_t kind = lastRank() ? c.lastRankKind : InjectionRate::Rate;
        m.well(0).injectionRates = {StageModel::row(0, 10, 1, 1, "A", kind)};
        m.global.stagePumping().readSchedule(m.model);
        if (lastRank() && c.lastRankNoJoints) cluster.globalFluidJointCount_ = 0;
        m.global.simplifiedLogic().active = true;
        m.global.clock().time = 1.0;
        AbortWatch watch(m.global);
        mpitest::RankDomainScope split;
        if (lastRank() && c.lastRankNoJoints) {
            EXPECT_THROW(m.global.stagePumping().updateActiveStages(m.global), Exception);
            EXPECT_EQ(0, abortCalls);
        } else {
            EXPECT_EQ(c.goesOn, m.global.stagePumping().updateActiveStages(m.global));
            EXPECT_EQ(c.goesOn ? 0 : 1, abortCalls);
        }
    }
}

// Only the last rank's stage is unbalanced (ratio 0.5 against 0.05): every
// rank fails the check and repeats the mechanical step to the limit. The
// check sets the clusters' joints to their pressures and hands them to
// the joints' copies on the other ranks before the next force pass reads
// them (once left to the pass after it, so that a copy's spring pushed with
// the pressure before).
TEST(SimplifiedSplitRun, unbalanceCheckAndRepetitionsAgree) {
    using simplifiedtest::SimplifiedModel;
    SimplifiedModel m;
    Clust& c = m.cluster();
    const size_t s = m.stage({&c});
    m.stageAt(s).pres = 1e6;
    m.stageAt(s).totInjVol = 1.0;
    m.stageAt(s).unbalVol = lastRank() ? 0.5 : 0.01;
    m.logic().maxMechanicalSteps = 4;
    mpitest::RankDomainScope split;
    ExchangeLog driver;
    m.global.runControl().setListener(&driver);
    double dt = 1.0, ratio = 0.0;
    EXPECT_FALSE(m.logic().checkUnbalance(dt, ratio));
    const std::vector<std::pair<FluidJointValues, int>> pressures{{FluidJointValues::Pressure, 1005}};
    EXPECT_EQ(driver.exchanges, pressures);
    int32_t calls = 0;
    RunControl run;
    EXPECT_EQ(4, m.logic().repeatMechanicalSteps([&calls] { ++calls; }, dt, run));
    m.global.runControl().setListener(nullptr);
    EXPECT_EQ(4, calls);
}

// Every rank's cluster holds the whole model's leak-off L (the leak-off
// passes add every rank's, FluidJoint::addLeakoffShares) and a path-set
// joint of (rank + 1) x 1e-6 m3: the stage balances L once, dp = (1e-3 -
// L) x (1e-6 x 2e10) / 1e-2, and its bucket holds the sum of the path-set
// volumes.
TEST(SimplifiedSplitRun, leakoffIsBalancedOnceAndBucketVolumeSummedOverTheRanks) {
    using simplifiedtest::SimplifiedModel;
    const int rank = mpitest::worldRank(), size = mpitest::worldSize();
    SimplifiedModel m;
    m.global.fluid().carterLeakoffOption = true;
    m.logic().approximatePressureGradient = true;
    Clust& c = m.cluster();
    const double ranks = size * (size + 1) / 2.0;
    c.carterIncVol_ = ranks * 1e-5;
    FJoint& j = m.clusterJoint(c, DVect3(0, 0, 0), 1e-3, 0.0, true);
    j.volume_ = (rank + 1) * 1e-6;
    const size_t s = m.stage({&c});
    m.stageAt(s).incInjFluid = 1e-3;
    m.stageAt(s).activeVol = 1e-2;
    mpitest::RankDomainScope split;
    ExchangeLog driver;
    m.global.runControl().setListener(&driver);
    double dt = 1.0;
    bool allZero = true;
    m.logic().balanceVolumes(dt, true, allZero);
    m.global.runControl().setListener(nullptr);
    // The pressures spread from the cluster reach the copies on the other ranks.
    const std::vector<std::pair<FluidJointValues, int>> pressures{{FluidJointValues::Pressure, 1005}};
    EXPECT_EQ(driver.exchanges, pressures);
    const double dp = (1e-3 - ranks * 1e-5) * 2e4 / 1e-2;
    EXPECT_NEAR(dp, m.stageAt(s).pres, 1e-12 * dp);
    EXPECT_EQ(m.stageAt(s).pres, j.pressure_);
    EXPECT_NEAR(ranks * 1e-6, m.stageAt(s).buktVol, 1e-18);
}
