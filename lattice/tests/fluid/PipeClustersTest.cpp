// Cluster links of the pipes and the joints' mixture density.

#include "ClusterFinesSupport.h"

#include "fluid/FluidBHContainer.h"
#include "fluid/FluidNetworkBuilder.h"
#include "fluid/SimplifiedLogic.h"
#include "gorsk/Exception.h"

#include <gtest/gtest.h>

using namespace morvellattice;
using namespace flowtest;

namespace {

// Checks how assignPipeClusters links pipes to the clusters that list their joints, and how a
// joint's mixture density follows from the selected fluids. A pipe gets a cluster when at least
// one end is listed as inside, and also a boundary cluster when only one end is; the boundary
// pipes make up the cluster's count. Later tests cover ghost pipes, networks without a model, and
// parts that must use their own model instead of the process's current one.
TEST(PipeClusters, marksPipesThatCrossAClusterBoundaryAndCountsThem) {
    FlowModel m;
    Clust& a = addCluster(m);
    Clust& b = addCluster(m);
    Clust& tunnel = addCluster(m, 2);
    // The preset count of 5 shows whether a cluster of this other kind is left out of the recount.
    tunnel.pipeCount_ = 5;
    FJoint& inA1 = clusterJoint(m, &a, 1e-4, 0.0, true);
    FJoint& inA2 = clusterJoint(m, &a, 1e-4, 0.0, true);
    FJoint& inB = clusterJoint(m, &b, 1e-4, 0.0, true);
    FJoint& inBoth = clusterJoint(m, &a, 1e-4, 0.0, true);
    b.fJointsIn_.push_back(&inBoth); // listed by a, then b: b's
    FJoint& inTunnel = clusterJoint(m, &tunnel, 1e-4, 0.0, true);
    FJoint& out1 = clusterJoint(m, nullptr, 1e-4, 0.0);
    FJoint& out2 = clusterJoint(m, nullptr, 1e-4, 0.0);

    struct Case {
        const char* name;
        FJoint* first;
        FJoint* second;
        Clust* cluster;
        Clust* boundary;
    } cases[] = {
        {"both inside one cluster", &inA1, &inA2, &a, nullptr},
        {"first inside", &inA1, &out1, &a, &a},
        {"second inside", &out1, &inA2, &a, &a},
        {"inside two clusters: the first joint's", &inA1, &inB, &a, nullptr},
        {"listed twice: the later cluster", &inBoth, &out2, &b, &b},
        {"other kinds are not mapped", &inTunnel, &out1, nullptr, nullptr},
        {"no joint inside", &out1, &out2, nullptr, nullptr},
    };
    // Pipes are connected in table order, so the pipe index equals the case index in the checks
    // below.
    for (const Case& c : cases)
        m.connect(*c.first, *c.second, 1e-4, 1.0);
    // A stale boundary link on a pipe inside a cluster goes.
    m.pipe(0).boundaryCluster_ = &b;

    m.network->assignPipeClusters();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].cluster, m.pipe(i).cluster_);
        EXPECT_EQ(cases[i].boundary, m.pipe(i).boundaryCluster_);
    }
    // Only boundary pipes count: cases 1 and 2 for a, and case 4 for b. The pipe between a and b
    // has both ends inside, so it adds to neither.
    EXPECT_EQ(2, a.pipeCount_);
    EXPECT_EQ(1, b.pipeCount_);
    EXPECT_EQ(5, tunnel.pipeCount_) << "clusters of other kinds keep their count";

    // A second run counts afresh and drops links into a recounted cluster.
    a.fJointsIn_.clear();
    m.network->assignPipeClusters();
    EXPECT_EQ(0, a.pipeCount_);
    EXPECT_EQ(nullptr, m.pipe(1).cluster_);
    EXPECT_EQ(nullptr, m.pipe(1).boundaryCluster_);
    EXPECT_EQ(&b, m.pipe(3).boundaryCluster_) << "its other end is now outside every cluster";
    // Pipe 3 now has only its b end inside and joins pipe 4, so the count rises from 1 to 2.
    EXPECT_EQ(2, b.pipeCount_);
}

TEST(PipeClusters, skipsGhostPipesOfAProcessDomain) {
    FlowModel m;
    Clust& a = addCluster(m);
    FJoint& inside = clusterJoint(m, &a, 1e-4, 0.0, true);
    FJoint& outside = clusterJoint(m, nullptr, 1e-4, 0.0);
    Pipe& ghost = m.connect(inside, outside, 1e-4, 1.0);
    m.connect(outside, inside, 1e-4, 1.0);
    ghost.isGhost_ = true;
    // A stub domain that reports itself initialised and gives fixed answers, enough for the
    // network to run as one process's part.
    struct AnyDomain : morvelxd::IMPIDomain {
        bool isInitialized() const override { return true; }
        int64_t ownNodeCount() const override { return -1; }
        int32_t fjointOwnership(const double*, std::vector<int32_t>*, const double*) const override { return 1; }
    } domain;
    FluidNetworkBuilder(*m.network).setOwner(&domain);
    m.network->assignPipeClusters();
    // The domain is a local declared after the model and goes first, so the network must let go of
    // it before the test ends.
    FluidNetworkBuilder(*m.network).setOwner(nullptr);
    EXPECT_EQ(nullptr, ghost.cluster_);
    // The two pipes join the same joints in opposite directions; only the one that is not a ghost
    // is linked and counted.
    EXPECT_EQ(1, a.pipeCount_);
}

TEST(PipeClusters, needsAModelWithALattice) {
    FluidJoint orphan;
    EXPECT_THROW(orphan.assignPipeClusters(), Exception);
}

// The network, its borehole network and the simplified regime read the
// model that holds them, whichever model is the process's current one.
TEST(PipeClusters, partsReadTheModelThatHoldsThem) {
    FlowModel m;
    Clust& a = addCluster(m);
    FJoint& inside = clusterJoint(m, &a, 1e-4, 0.0, true);
    FJoint& outside = clusterJoint(m, nullptr, 1e-4, 0.0);
    m.connect(inside, outside, 1e-4, 1.0);
    auto* boreholes = new FluidBHContainer(1000.0);
    // The curve is flat at 3.0 from 0 to 1e9, so the lookup at 1e6 gives 3.0 without depending on
    // the interpolation.
    boreholes->conductivityCurves_.push_back({0.5, {{0.0, 3.0}, {1e9, 3.0}}});
    m.global.adoptBoreholeNetwork(boreholes);
    m.global.proppant().permeabilityMethod = 1; // the curves, not the empty stress table
    EXPECT_EQ(&m.global, m.network->model());
    EXPECT_EQ(&m.global, boreholes->model());
    EXPECT_EQ(&m.global, m.global.simplifiedLogic().model_);

    // With no current model, any part that still went through the global instance would fail here
    // or return something else.
    Global::setInstance(nullptr);
    EXPECT_NO_THROW(m.network->assignPipeClusters());
    EXPECT_EQ(&a, m.pipe(0).boundaryCluster_);
    EXPECT_EQ(3.0, boreholes->proppantPermeability(0.5, 1e6));
    // Restoring the instance makes the orphan check meaningful: it must throw although a current
    // model exists.
    Global::setInstance(&m.global);

    FluidJoint orphan; // held by no model while one is current
    EXPECT_THROW(orphan.assignPipeClusters(), Exception);
}

TEST(MixtureDensity, mixesTheTwoFluidsByTheSecondFluidsShare) {
    FlowModel m(0.001, 1000.0);
    FJoint& j = m.addJoint(DVect3(), 1e-4);
    EXPECT_DOUBLE_EQ(1000.0, j.mixtureDensity(*m.network)) << "single fluid";

    FluidRecord light, heavy;
    light.name = "light";
    light.density = 800.0;
    heavy.name = "heavy";
    heavy.density = 1200.0;
    // The order in the restored table fixes the indices used below: light is 0 and heavy is 1.
    m.network->fluidTable_.restore({light, heavy}, false, 0, 0, 1);
    m.network->singleFluid_ = false;
    m.network->fluidIndexA_ = 0;
    m.network->fluidIndexB_ = 1;
    // The fraction is the second fluid's share, so 0.25 gives 0.75 * 800 + 0.25 * 1200 = 900.
    const struct { double fraction, density; } cases[] = {{0.0, 800.0}, {1.0, 1200.0}, {0.25, 900.0}};
    for (const auto& c : cases) {
        j.editTwoFluid().fluidFraction = c.fraction;
        EXPECT_NEAR(c.density, j.mixtureDensity(*m.network), 1e-12) << "fraction " << c.fraction;
    }

    // The table has two records, so index 7 must raise an exception instead of reading past the
    // end.
    m.network->fluidIndexB_ = 7;
    EXPECT_THROW(j.mixtureDensity(*m.network), Exception) << "a selection outside the table";
}

} // namespace
