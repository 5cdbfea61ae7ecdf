// A fluid joint and its pipes keep their own copy of the spring's state
// (open, impermeable, wellbore, on a cluster), which the fluid passes read: it follows
// every flag and fluid-link change of the spring, a new spring and a
// restore's relinking.

#include "FlowNetworkSupport.h"

#include "core/Spring.h"
#include "fluid/Clust.h"
#include "fluid/PerforationClusters.h"

#include <gtest/gtest.h>

namespace {

using namespace morvellattice;
using flowtest::FlowModel;

SpringML& springOf(FJoint& j) { return *j.spring_; }

TEST(FJointSpringState, FollowsTheSpringsFlags) {
    struct Case {
        const char* name;
        uint32_t flags;
        bool open;
        bool impermeable;
    };
    const Case cases[] = {
        {"none", 0u, true, false},
        {"skipped", Spring::SKIP_MECH, false, false},
        {"inactive", Spring::INACTIVE, false, false},
        {"impermeable", Spring::IMPERMEABLE_JOINT, true, true},
        {"skipped impermeable", Spring::SKIP_MECH | Spring::IMPERMEABLE_JOINT, false, true},
        {"another flag", Spring::CORE_EDGE | Spring::JOINT_OPEN, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        FJoint& a = m.addJoint({0, 0, 0}, 1e-4);
        FJoint& b = m.addJoint({1, 0, 0}, 1e-4);
        Pipe& p = m.connect(a, b, 1e-4, 1.0);
        ASSERT_TRUE(a.isOpen() && b.isOpen() && p.isOpen());
        ASSERT_FALSE(p.isImpermeable());

        springOf(a).addFlags(c.flags);
        EXPECT_EQ(a.isOpen(), c.open);
        EXPECT_EQ(a.isSpringFlagged(), c.impermeable);
        EXPECT_TRUE(b.isOpen());
        EXPECT_EQ(p.isOpen(), c.open);
        EXPECT_FALSE(p.isImpermeable()) << "one impermeable end leaves the pipe permeable";
        springOf(b).addFlags(c.flags);
        EXPECT_EQ(p.isImpermeable(), c.impermeable);

        // setFlags as a whole, as a restore and the ghost exchange write them.
        springOf(a).setFlags(0);
        springOf(b).setFlags(springOf(b).getFlags() & ~c.flags);
        EXPECT_TRUE(a.isOpen() && b.isOpen() && p.isOpen());
        EXPECT_FALSE(a.isSpringFlagged() || p.isImpermeable());
    }
}

TEST(FJointSpringState, FollowsTheJointsSpring) {
    FlowModel m;
    FJoint& a = m.addJoint({0, 0, 0}, 1e-4);
    FJoint& b = m.addJoint({1, 0, 0}, 1e-4);
    FJoint& c = m.addJoint({2, 0, 0}, 1e-4);
    Pipe& ab = m.connect(a, b, 1e-4, 1.0);
    Pipe& bc = m.connect(b, c, 1e-4, 1.0);
    SpringML* spring = b.spring_;

    b.setSpring(nullptr);
    EXPECT_FALSE(b.isOpen());
    EXPECT_FALSE(ab.isOpen() || bc.isOpen()) << "both pipes at the joint close";
    EXPECT_TRUE(a.isOpen() && c.isOpen());

    // The joint moves to a skipped spring, then back to its own.
    spring->addFlags(Spring::SKIP_MECH);
    b.setSpring(spring);
    EXPECT_FALSE(b.isOpen() || ab.isOpen());
    spring->clearFlags(Spring::SKIP_MECH);
    EXPECT_TRUE(b.isOpen() && ab.isOpen() && bc.isOpen());

    // A pipe whose end has no joint is closed.
    Pipe loose(99);
    loose.setJoints(&a, nullptr);
    EXPECT_FALSE(loose.isOpen());
    loose.setJoints(&a, &c);
    EXPECT_TRUE(loose.isOpen());
}

// The wellbore test of the passes reads the joint's copy: it follows the
// cluster that claims the spring, whether the joint or the claim came first.
TEST(FJointSpringState, FollowsTheClusterThatClaimsTheSpring) {
    struct Case {
        const char* name;
        int32_t kind; // -1: a link that is not a cluster
        bool wellbore;
        bool cluster;
    };
    const Case cases[] = {
        {"open hole", Clust::OpenHole, true, true},
        {"perforation tunnel", Clust::PerforationTunnel, true, true},
        {"cluster record", Clust::ClusterRecord, false, true},
        {"another kind of link", -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        morvel::ThingID other;
        morvel::ThingID* link = &other;
        if (c.kind >= 0)
            link = m.lattice->perforationClusters().addCluster(nullptr, DVect3(), 1.0, 1, false, 1, 0.01, 0.8, 1.0,
                                                               c.kind, 0, DVect3(), DVect3(), QString());
        FJoint& a = m.addJoint({0, 0, 0}, 1e-4);
        EXPECT_FALSE(a.isWellbore() || a.onCluster());
        springOf(a).setFluidLink(link);
        EXPECT_EQ(a.isWellbore(), c.wellbore);
        EXPECT_EQ(a.onCluster(), c.cluster);
        EXPECT_TRUE(a.springStateCurrent());

        // A joint made on a spring the cluster claimed before.
        SpringML* spring = a.spring_;
        a.setSpring(nullptr);
        EXPECT_FALSE(a.isWellbore());
        a.setSpring(spring);
        EXPECT_EQ(a.isWellbore(), c.wellbore);
        EXPECT_EQ(a.onCluster(), c.cluster);

        springOf(a).setFluidLink(nullptr);
        EXPECT_FALSE(a.isWellbore() || a.onCluster());
        EXPECT_TRUE(a.springStateCurrent());
    }
}

// A restore links pipes to their ends before it fills the ends' pipe sets:
// the network then takes every state again.
TEST(FJointSpringState, RefreshedAfterLinking) {
    FlowModel m;
    FJoint& a = m.addJoint({0, 0, 0}, 1e-4);
    FJoint& b = m.addJoint({1, 0, 0}, 1e-4);
    SpringML* spring = b.spring_;
    b.setSpring(nullptr);
    Pipe* p = m.network->makePipe(a, b); // closed: b has no spring yet
    b.setSpring(spring);                 // b's pipe set is still empty
    a.pipes_.insert(p);
    b.pipes_.insert(p);
    EXPECT_FALSE(p->open_) << "not told yet";
    m.network->refreshSpringStates();
    EXPECT_TRUE(p->isOpen());

    // A joint whose copy went stale is mended the same way.
    a.springState_ = 0;
    m.network->refreshSpringStates();
    EXPECT_TRUE(a.isOpen() && p->isOpen());
}

} // namespace
