// The flat-joint law of a sub-lattice spring: two elements on the disk at
// the midpoint of two nodes 0.2 m apart along x, moved by the nodes'
// relative motion and rotation, against forces worked out by hand; the
// elements fail one per pass, the spring when the last one has failed, and
// only where the sub-lattice lets its springs fail.

#include "../core/MaterialTerms.h"
#include "SBLatticeTestSupport.h"

#include "core/FlatJoint.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace sbtest;

namespace {

// kn = 1000 N/m (material path, s = 1), dt = 0.1 s: k = dt kn / W = 50 N/m
// per element for W = 2. n = unit(p1 - p2) = (-1, 0, 0). Element 0 at
// (0.5, 0.55, 0.5), element 1 at (0.5, 0.45, 0.5).
struct FlatPair {
    SubModel m{4.0, 1000.0, 0.1};
    SpringSB* spring = nullptr;
    FlatJoint* joint = nullptr;

    explicit FlatPair(double tensileStrength = 1e9, bool spin = false) {
        materialterms::edit(*m.main, 0,
                            [&](LatticeMaterial& row) { row.tensileStrength = tensileStrength; }); // T, t = T / 2
        m.sub->setSpin(spin);
        m.zones(1);
        m.activate(0);
        m.node(0, DVect3(0.4, 0.5, 0.5));
        m.node(0, DVect3(0.6, 0.5, 0.5));
        spring = &m.spring(0, 0, 1);
        joint = new FlatJoint;
        joint->createContacts(2);
        const double dy[2] = {0.05, -0.05};
        for (int i = 0; i < 2; ++i) {
            joint->contacts_[i].offsetFromEnd1_ = DVect3(0.1, dy[i], 0.0);
            joint->contacts_[i].offsetFromEnd2_ = DVect3(-0.1, dy[i], 0.0);
        }
        spring->setFlatJoint(joint);
        m.sub->stepsSinceActivation_ = 100; // past the grace iterations
    }
    // One force pass from cleared node sums.
    void step() {
        for (int i = 0; i < 2; ++i)
            for (int a = 0; a < 3; ++a) {
                m.nodeAt(i).forceSum()[a].reset();
                m.nodeAt(i).momentSum()[a].reset();
            }
        m.sub->forceDisplacement(m.global);
    }
    DVect3 force(int node) {
        auto& f = m.nodeAt(node).forceSum();
        return DVect3(f[0].toDouble(), f[1].toDouble(), f[2].toDouble());
    }
    DVect3 moment(int node) {
        auto& f = m.nodeAt(node).momentSum();
        return DVect3(f[0].toDouble(), f[1].toDouble(), f[2].toDouble());
    }
};

void expectNear(const DVect3& expected, const DVect3& actual, const char* what) {
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(expected[a], actual[a], 1e-9 * (1.0 + std::fabs(expected[a]))) << what << ", component " << a;
}

} // namespace

// One step from rest: element forces k (v . n) n + k v_t, summed; node 1
// takes minus the sum. With spin, w1 = (0, 0, 1): element 0 moves by w1 x
// b1 = (-0.05, 0.1, 0), element 1 by (0.05, 0.1, 0), so f0 = (-2.5, 5, 0),
// f1 = (2.5, 5, 0); moments -sum b1 x f = (0, 0, -1.25) on node 1 and sum
// b2 x f = (0, 0, -0.75) on node 2.
TEST(SBFlatJointLaw, elementForcesInTensionCompressionShearAndRotation) {
    struct Case {
        const char* what;
        DVect3 v1, w1;
        bool spin;
        DVect3 force1, moment1, moment2;
    };
    const Case cases[] = {
        {"tension", DVect3(-1, 0, 0), DVect3(), false, DVect3(100, 0, 0), DVect3(), DVect3()},
        {"compression", DVect3(1, 0, 0), DVect3(), false, DVect3(-100, 0, 0), DVect3(), DVect3()},
        {"shear", DVect3(0, 1, 0), DVect3(), false, DVect3(0, -100, 0), DVect3(), DVect3()},
        {"rotation of node 1", DVect3(), DVect3(0, 0, 1), true, DVect3(0, -10, 0), DVect3(0, 0, -1.25),
         DVect3(0, 0, -0.75)},
        {"rotation without spin moves nothing", DVect3(), DVect3(0, 0, 1), false, DVect3(), DVect3(), DVect3()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlatPair p(1e9, c.spin);
        p.m.nodeAt(0).vel() = c.v1;
        p.m.nodeAt(0).angularVelocity() = c.w1;
        p.step();
        expectNear(c.force1, p.force(0), "force on node 1");
        expectNear(-c.force1, p.force(1), "force on node 2");
        expectNear(c.moment1, p.moment(0), "moment on node 1");
        expectNear(c.moment2, p.moment(1), "moment on node 2");
        expectNear(-c.force1, p.spring->normalForceRef(), "the spring's total force");
        EXPECT_EQ(0, p.spring->brokenState());
        // The elements keep their forces: a second step at rest changes nothing.
        p.m.nodeAt(0).vel() = DVect3();
        p.m.nodeAt(0).angularVelocity() = DVect3();
        p.step();
        expectNear(c.force1, p.force(0), "held force on node 1");
    }
}

// T = 60 N, t = 30 N per element: the first pass pulls both elements to 50
// N; element 0 fails (its force drops to 0), element 1 is not tested in that
// pass. The second pass opens element 0 (gap Fn / kn = 0.05 m, no force)
// and fails element 1: the spring breaks with its break time. The same in
// shear (R = 0: shear strength t) keeps the failing element's force.
TEST(SBFlatJointLaw, elementsFailOnePerPassAndTheLastBreaksTheSpring) {
    struct Case {
        const char* what;
        DVect3 v1;
        DVect3 firstForce1; // on node 1 after the first pass
    };
    const Case cases[] = {
        {"tension", DVect3(-1, 0, 0), DVect3(50, 0, 0)},
        {"shear", DVect3(0, 1, 0), DVect3(0, -100, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlatPair p(60.0);
        p.m.global.clock().time = 2.5;
        p.m.nodeAt(0).vel() = c.v1;
        p.step();
        EXPECT_EQ(1, p.joint->contacts_[0].state_);
        EXPECT_EQ(0, p.joint->contacts_[1].state_);
        EXPECT_EQ(0, p.spring->brokenState());
        expectNear(c.firstForce1, p.force(0), "first pass");
        p.step();
        EXPECT_EQ(1, p.joint->contacts_[1].state_);
        EXPECT_EQ(1, p.spring->brokenState());
        EXPECT_EQ(2.5, p.spring->breakTime());
        if (c.v1.x() != 0.0) {
            EXPECT_NEAR(0.05, p.joint->contacts_[0].contactValue_, 1e-12) << "the open crack's gap";
            expectNear(DVect3(), p.force(0), "second pass");
        }
        // A broken spring is skipped.
        p.step();
        expectNear(DVect3(), p.force(0), "after the break");
    }
}

// Overloaded elements do not fail within the grace iterations after an
// activation, at a driven end or in elastic mode.
TEST(SBFlatJointLaw, elementsHoldWhereSubLatticeSpringsMayNotFail) {
    struct Case {
        const char* what;
        int32_t iterations;
        bool driven, elastic;
    };
    const Case cases[] = {
        {"50 iterations after an activation", 50, false, false},
        {"driven end", 100, true, false},
        {"elastic mode", 100, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlatPair p(60.0);
        p.m.sub->stepsSinceActivation_ = c.iterations;
        if (c.driven) p.m.nodeAt(1).state() |= Node::bit(44);
        p.m.global.run().runOptionFlags[0] = c.elastic;
        p.m.nodeAt(0).vel() = DVect3(-1, 0, 0);
        for (int i = 0; i < 3; ++i)
            p.step();
        EXPECT_EQ(0, p.joint->contacts_[0].state_ + p.joint->contacts_[1].state_);
        EXPECT_EQ(0, p.spring->brokenState());
        expectNear(DVect3(300, 0, 0), p.force(0), "both elements at 150 N");
    }
}
