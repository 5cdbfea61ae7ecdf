// Smooth-joint law of a jointed spring: an open joint moving and closing,
// Coulomb slip scaled back to the friction limit, dilation with accumulated
// slip, elastic mode and the release of a slip event. Series stiffness,
// opening in tension and the slip events run from case files in
// LawCasesTest.

#include "LawTestSupport.h"
#include "events/AEContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace contacttest;

namespace {

using namespace contacttest::jointlaw;

constexpr double rel = 1e-12;

void expectRel(double expected, double actual, const char* what) {
    EXPECT_NEAR(expected, actual, rel * std::fabs(expected) + 1e-9) << what;
}

TEST(JointSpringLaw, OpenJointMovesAndClosesUnderCompression) {
    JointedSpring j;
    j.step({1.0, 0.0, 0.0}); // opens with a = 1e-4 m
    ASSERT_NEAR(1e-4, j.spring->apertureValue(), 1e-16);
    j.step({0.5, 0.0, 0.0}); // widens by 0.5 dt
    EXPECT_NEAR(1.5e-4, j.spring->apertureValue(), 1e-16);
    EXPECT_EQ(0.0, j.last.normalForce);
    j.step({-2.0, 0.0, 0.0}); // closes past contact: a = -0.5e-4 m
    EXPECT_EQ(0.0, j.spring->apertureValue());
    expectRel(-0.5e-4 * kn, j.last.normalForce, "overlap loads the closed joint");
}

TEST(JointSpringLaw, ShearBeyondTheCoulombLimitSlidesAtTheFrictionForce) {
    // Fn = -1e5 N: P = 2.4 cj o + 1e5 mu = 25680 + 5e4 N; kS = 0.333 kn.
    const double kS = 0.333 * kn;
    JointedSpring j;
    j.compress(1e5);
    j.step({0.0, 7e4 / (kS * dt), 0.0}); // 7e4 N < P: sticks
    expectRel(7e4, j.last.shearForce.y(), "below the limit");
    EXPECT_TRUE(j.intact());
    EXPECT_FALSE(j.spring->hasFlag(Spring::JOINT_SLIPPED));

    j.step({0.0, 0.0, 1e5 / (kS * dt)}); // |Fs| = |(7e4, 1e5)| > P: slips
    EXPECT_TRUE(j.spring->hasFlag(Spring::JOINT_SLIPPED));
    EXPECT_FALSE(j.intact());
    EXPECT_EQ(0.0, j.spring->jointCohesion());
    EXPECT_EQ(0.0, j.spring->jointTensileStrength());
    expectRel(5e4, j.last.shearForce.mag(), "scaled to the friction force");
    expectRel(0.7 / std::hypot(0.7, 1.0), j.last.shearForce.y() / 5e4, "direction kept");
    expectRel(-1e5, j.last.normalForce, "no dilation");

    // Cohesion is gone: the next small push slides at the friction force.
    j.step({0.0, 1e3 / (kS * dt), 0.0});
    expectRel(5e4, j.last.shearForce.mag(), "friction only after the first slip");
}

TEST(JointSpringLaw, DilationUntilTheZeroDilationSlip) {
    // Every step slips by ds = 1e-4 m; dilation lowers Fn by kn ds tan = 3e4 N.
    const double v = 1.0; // m/s, ds = v dt
    struct Case {
        double limit;
        double slip[3];
        double normal[3];
    } cases[] = {
        {2.5e-4, {1e-4, 2e-4, 3e-4}, {-1.3e5, -1.6e5, -1.6e5}},
        {0.0, {0.0, 0.0, 0.0}, {-1.3e5, -1.6e5, -1.9e5}}, // no limit: always dilates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        JointedSpring j;
        j.joint->tanDilation_ = 0.1;
        j.joint->aperture_ = c.limit;
        j.spring->setJointCohesion(0.0);
        j.compress(1e5);
        double before = -1e5;
        for (int k = 0; k < 3; ++k) {
            j.step({0.0, v, 0.0}); // shear push kS ds = 99900 N: slips
            EXPECT_NEAR(c.slip[k], j.spring->accumulatedSlip(), 1e-16) << k;
            expectRel(c.normal[k], j.last.normalForce, "dilated normal force");
            // The friction limit is taken before the step's dilation.
            expectRel(-0.5 * before, j.last.shearForce.mag(), "friction force");
            before = j.last.normalForce;
        }
    }
}

TEST(JointSpringLaw, ElasticModeNeitherOpensNorSlips) {
    JointedSpring j;
    j.settings.elasticMode = true;
    j.spring->setJointCohesion(0.0);
    j.spring->setJointTensileStrength(0.0);
    j.step({1.0, 0.0, 0.0});
    expectRel(kn * dt, j.last.normalForce, "tension carried");
    j.compress(1e5);
    j.step({0.0, 50.0, 0.0});
    expectRel(0.333 * kn * 50.0 * dt, j.last.shearForce.mag(), "shear carried");
    EXPECT_TRUE(j.intact());
    EXPECT_FALSE(j.spring->hasFlag(Spring::JOINT_SLIPPED | Spring::JOINT_OPEN));
}

TEST(JointSpringLaw, StickingJointReleasesItsInactiveEvent) {
    JointedSpring j;
    AESlipJoint* open = recordSlipEvents(j, true);
    AEContainer& events = j.lattice->acousticEmission();
    j.settings.lattice = j.lattice;
    j.settings.microseismicity = true;
    j.compress(1e5);
    j.step({0.0, 0.1, 0.0}); // 9990 N: sticks, still within 0.01 s of its slip
    EXPECT_EQ(open, events.slipEventOfSpring_.value(j.spring));
    j.settings.modelTime = 0.02;
    j.step({0.0, 0.1, 0.0});
    EXPECT_TRUE(events.slipEventOfSpring_.isEmpty());
    EXPECT_FALSE(open->active_);
    EXPECT_EQ(0.0, open->slip_);
}

} // namespace
