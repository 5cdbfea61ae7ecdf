// Flow totals of the fixed-pressure joints, cluster volumes and path
// counts, and group averages.

#include "FlowNetworkSupport.h"
#include "fluid/PerforationClusters.h"

#include "fluid/Clust.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace morvellattice;
using flowtest::FlowModel;

namespace {

// A chain of joints, each with two pipes except the ends; volumes set.
void buildChain(FlowModel& m, int n) {
    for (int i = 0; i < n; ++i)
        m.addJoint(DVect3(i, 0.0, 0.0), 1e-4, 1e5);
    for (int i = 0; i + 1 < n; ++i)
        m.connect(m.joint(size_t(i)), m.joint(size_t(i + 1)), 1e-4, 1.0);
    m.prepare();
    for (FJoint* j : m.network->fjoints_)
        j->volume_ = 1e-6;
}

Clust* addCluster(FlowModel& m, const DVect3& at) {
    return m.lattice->perforationClusters().addCluster(nullptr, at, 0.5, int32_t(m.lattice->clusters().size()) + 1,
                                                       false, 1, 0.01, 0.8, 1.0, Clust::ClusterRecord, 0, DVect3(),
                                                       DVect3(), QString());
}

} // namespace

TEST(FlowTotals, imbalanceRatioOfTheFixedPressureJoints) {
    // Net flows of fixed joints: positive ones leave the network (outflow),
    // negative ones enter it (inflow).
    struct Case {
        const char* name;
        std::vector<double> fixedFlows; // m3/s
        double inflow, outflow, ratio;
    };
    const Case cases[] = {
        {"no fixed joints", {}, 0.0, 0.0, 0.0},         {"inflow only", {-3.0}, -3.0, 0.0, 1.0},
        {"outflow only", {2.0}, 0.0, 2.0, 1.0},         {"inflow -2, outflow 1", {-2.0, 1.0}, -2.0, 1.0, 0.5},
        {"balanced", {-1.5, 0.5, 1.0}, -1.5, 1.5, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        buildChain(m, 5);
        for (size_t i = 0; i < c.fixedFlows.size(); ++i) {
            FJoint& j = m.joint(i);
            j.pressureFree_ = false;
            j.flowRate_.fromDouble(c.fixedFlows[i]);
        }
        m.joint(4).flowRate_.fromDouble(7.0); // a free joint's flow is not counted
        EXPECT_DOUBLE_EQ(m.network->computeFlowTotals(), c.ratio);
        EXPECT_DOUBLE_EQ(m.network->totalInflow_, c.inflow);
        EXPECT_DOUBLE_EQ(m.network->totalOutflow_, c.outflow);
    }
}

TEST(FlowTotals, volumeCountsJointsWithTwoPipesBelow20MPa) {
    FlowModel m;
    buildChain(m, 5);             // joints 0 and 4 have one pipe
    m.joint(1).pressure_ = 2e7;   // at the limit: left out
    m.joint(2).pressure_ = 0.0;   // not above 0: left out
    m.joint(3).pressure_ = 1.9e7; // counted
    m.network->computeFlowTotals();
    EXPECT_DOUBLE_EQ(m.network->totalVolume_, 1e-6);
}

TEST(FlowTotals, matrixBoundaryFlowsStayOutOfTheFractureTotals) {
    // The network holds the matrix sub-step's flows; the fracture totals do
    // not include them, so fracture + matrix counts them once.
    FlowModel m;
    buildChain(m, 3);
    m.joint(0).pressureFree_ = false;
    m.joint(0).flowRate_.fromDouble(-2.0);
    m.network->matrixInflow_ = -0.25;
    m.network->matrixOutflow_ = 0.75;
    EXPECT_EQ(m.network->computeFlowTotals(), 1.0);
    EXPECT_EQ(m.network->totalInflow_, -2.0);
    EXPECT_EQ(m.network->totalOutflow_, 0.0);
}

TEST(ClusterVolumes, sumsOfTheClusterJointsAgainstTheThreshold) {
    FlowModel m;
    buildChain(m, 4);
    Clust* a = addCluster(m, DVect3(0, 0, 0));
    Clust* b = addCluster(m, DVect3(3, 0, 0));
    FJoint& wide = m.joint(0);
    FJoint& atThreshold = m.joint(1);
    FJoint& inB = m.joint(2);
    wide.cluster_ = a;
    atThreshold.cluster_ = a;
    inB.cluster_ = b;
    wide.aperture_ = 2e-3;
    wide.volume_ = 4e-6;
    wide.oldVolume_ = 3e-6;
    wide.proppantConcentration_ = 0.25;
    atThreshold.aperture_ = 1e-3;
    atThreshold.volume_ = 2e-6;
    atThreshold.oldVolume_ = 2.5e-6;
    inB.volume_ = 1e-6;
    for (int call = 0; call < 2; ++call) { // each call starts from zero
        m.network->updateClusterVolumes(1e-3);
        EXPECT_DOUBLE_EQ(a->volume_, 6e-6);
        EXPECT_NEAR(a->volumeInc_, 0.5e-6, 1e-20);
        EXPECT_DOUBLE_EQ(a->propVolume_, 4e-6); // the joint at the threshold is not wider
        EXPECT_DOUBLE_EQ(a->placedProppant_, 1e-6);
        EXPECT_DOUBLE_EQ(b->volume_, 1e-6);
        EXPECT_DOUBLE_EQ(b->propVolume_, 0.0); // 1e-4 m is below
    }

    // A cluster added later gets its own sums on the next call.
    Clust* c = addCluster(m, DVect3(4, 0, 0));
    m.joint(3).cluster_ = c;
    m.network->updateClusterVolumes(0.0);
    EXPECT_DOUBLE_EQ(c->volume_, 1e-6);
    EXPECT_DOUBLE_EQ(a->volume_, 6e-6);
}

TEST(ClusterVolumes, jointOfAClusterOutsideTheListIsAnError) {
    FlowModel m;
    buildChain(m, 2);
    Clust stray(nullptr, DVect3(), 1.0, 9, false, 1, 0.01, 0.8, 1.0, Clust::ClusterRecord, 0, DVect3(), DVect3(),
                QString(), 0);
    m.joint(1).cluster_ = &stray;
    EXPECT_THROW(m.network->updateClusterVolumes(0.0), Exception);
}

TEST(ClusterPathCounts, countAgainOnEveryCall) {
    FlowModel m;
    buildChain(m, 3);
    Clust* a = addCluster(m, DVect3(0, 0, 0));
    for (int i = 0; i < 3; ++i) {
        m.joint(size_t(i)).spring_->setFluidLink(a); // the cluster claimed the spring
        if (i < 2) a->fluidJointSet_.insert(&m.joint(size_t(i)));
    }
    a->fluidJointCount_ = 2; // as the path set-up leaves it
    m.network->countClusterFluidJoints();
    EXPECT_EQ(a->fluidJointCount_, 2);
    m.network->countClusterFluidJoints();
    EXPECT_EQ(a->fluidJointCount_, 2);
    for (int i = 0; i < 3; ++i)
        m.joint(size_t(i)).spring_->setFluidLink(nullptr);
}

TEST(GroupAverages, pressureFractionAndConcentrationOfEachGroup) {
    FlowModel m;
    buildChain(m, 4);
    m.network->timeStep_ = 1e-3;
    FJoint& a = m.joint(0);
    FJoint& b = m.joint(1);
    a.volume_ = 1e-6;
    b.volume_ = 3e-6;
    a.pressure_ = 1e6;
    b.pressure_ = 2e6;
    a.flowRate_.fromDouble(1e-6);
    b.injectionRate_ = 1e-6;
    a.proppantConcentration_ = 0.2;
    b.editProppant().proppantExchange.fromDouble(4e-7);
    b.editTwoFluid().fluidFraction = 0.5;
    b.editTwoFluid().volumeChange = 0.1;
    FJgroup* empty = m.network->createGroup(); // members without volume
    FJoint& dry1 = m.joint(2);
    FJoint& dry2 = m.joint(3);
    for (FJoint* j : {&dry1, &dry2}) {
        j->volume_ = 0.0;
        empty->fjoints_.push_back(j);
        j->group_ = empty;
    }
    empty->groupValues_[0] = 7e5;
    FJgroup* g = m.network->createGroup(); // head: number 1
    for (FJoint* j : {&a, &b}) {
        g->fjoints_.push_back(j);
        j->group_ = g;
    }
    m.network->updateGroupAverages(m.global, false);

    // p = (dt S_q + S_pv) / S_vm with one modulus K: mean p by volume + K dt S_q / S_v
    const double Sv = 4e-6;
    EXPECT_NEAR(g->groupValues_[0], (1e6 * 1e-6 + 2e6 * 3e-6) / Sv + 2e9 * 1e-3 * 2e-6 / Sv, 1e-6);
    EXPECT_NEAR(g->groupValues_[1], 0.6 * 3e-6 / Sv, 1e-15);
    EXPECT_NEAR(g->groupValues_[2], (0.2 * 1e-6 + 4e-7) / Sv, 1e-15);
    EXPECT_EQ(a.getAuxValue(), 1.0);
    EXPECT_EQ(dry1.getAuxValue(), 2.0);
    EXPECT_EQ(empty->groupValues_[0], 7e5); // no volume: kept, not NaN
    EXPECT_FALSE(std::isnan(empty->groupValues_[1]));

    m.network->removeJointsFromGroups({&a, &dry2});
    ASSERT_EQ(g->fjoints_.size(), 1u);
    EXPECT_EQ(g->fjoints_[0], &b);
    ASSERT_EQ(empty->fjoints_.size(), 1u);
    EXPECT_EQ(empty->fjoints_[0], &dry1);
}
