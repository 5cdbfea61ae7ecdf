// Flat-joint contact law: element forces from prescribed relative motion
// (translation and node rotation), one failure per pass, and failed
// elements as frictional cracks. Element failure in tension and shear at
// the strength runs from case files in LawCasesTest.

#include "LawTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace contacttest;

namespace {

constexpr double tol = 1e-12; // relative

void expectVec(const DVect3& expected, const DVect3& actual, const char* what) {
    const double scale = std::max(expected.mag(), 1e-300);
    EXPECT_NEAR(expected.x(), actual.x(), tol * scale) << what;
    EXPECT_NEAR(expected.y(), actual.y(), tol * scale) << what;
    EXPECT_NEAR(expected.z(), actual.z(), tol * scale) << what;
}

TEST(FlatJointLaw, TranslationLoadsEveryElementWithItsShareOfTheStiffness) {
    Joint4 j;
    // v = (1e-6, 2e-6, 0) m/s: Fn = 1e5 x 1e-6 = 0.1 N, Fs = (0, 0.2, 0) N per element.
    const SpringWorkRecord r = j.step({1e-6, 2e-6, 0});
    for (int32_t i = 0; i < 4; ++i)
        expectVec({0.1, 0.2, 0}, j.element(i).force_, "element force");
    expectVec({-0.4, -0.8, 0}, r.nodeForce1, "node force 1");
    expectVec({0.4, 0.8, 0}, r.nodeForce2, "node force 2");
    expectVec({0.4, 0.8, 0}, j.spring->normalForceRef(), "total force");
    // Sum of -b1 x F and +b2 x F over the disk: (0, 0, 0.4) N m on both ends.
    expectVec({0, 0, 0.4}, r.nodeMoment1, "moment 1");
    expectVec({0, 0, 0.4}, r.nodeMoment2, "moment 2");

    // A second step adds the same increment to the stored forces.
    j.step({1e-6, 2e-6, 0});
    expectVec({0.2, 0.4, 0}, j.element(0).force_, "accumulated");
}

TEST(FlatJointLaw, NodeRotationBendsTheDiskAndSpinOffIgnoresIt) {
    {
        Joint4 j;
        // w1 = (0, 0, 1e-6) rad/s: w1 x b1 = (-w y, -0.5 w, 0), so the element at
        // y = +r closes (Fn = -1e5 x 2e-7 = -0.02 N) and the one at y = -r opens.
        j.nodeAt(0).angularVelocity() = {0, 0, 1e-6};
        const SpringWorkRecord r = j.step({0, 0, 0});
        expectVec({-0.02, -0.05, 0}, j.element(0).force_, "element at +r");
        expectVec({0.02, -0.05, 0}, j.element(1).force_, "element at -r");
        expectVec({0, -0.05, 0}, j.element(2).force_, "element at +z");
        expectVec({0, -0.2, 0}, j.spring->normalForceRef(), "total force");
        // Moments: -sum b1 x F = (0, 0, -(0.1 + 0.008)), sum b2 x F = (0, 0, 0.1 - 0.008).
        expectVec({0, 0, -0.108}, r.nodeMoment1, "moment 1");
        expectVec({0, 0, -0.092}, r.nodeMoment2, "moment 2");
    }

    Joint4 off;
    off.settings.spin = false;
    off.nodeAt(0).angularVelocity() = {0, 0, 1e-6};
    const SpringWorkRecord ro = off.step({1e-6, 0, 0});
    for (int32_t i = 0; i < 4; ++i)
        expectVec({0.1, 0, 0}, off.element(i).force_, "spin off");
    EXPECT_EQ(DVect3(), ro.nodeMoment1);
    EXPECT_EQ(DVect3(), ro.nodeMoment2);
}

TEST(FlatJointLaw, SpringWithoutElementsCarriesNoForce) {
    Joint4 j(0);
    j.spring->normalForceRef() = {5, 5, 5};
    const SpringWorkRecord r = j.step({1e-3, 1e-3, 0});
    EXPECT_FALSE(j.broke);
    EXPECT_EQ(DVect3(), r.nodeForce1);
    EXPECT_EQ(DVect3(), r.nodeForce2);
    EXPECT_EQ(DVect3(), j.spring->normalForceRef());
}

TEST(FlatJointLaw, ElementsFailOnePerStepAndTheLastBreaksTheSpring) {
    Joint4 j;
    j.base.tensileLimit = 400.0;
    j.load({100.5, 0, 0}); // every element above t = 100 N
    for (int32_t stepNo = 1; stepNo <= 4; ++stepNo) {
        j.step({0, 0, 0});
        EXPECT_EQ(stepNo, j.failedCount()) << "step " << stepNo;
        EXPECT_EQ(stepNo == 4, j.broke) << "step " << stepNo;
        // Failed elements carry nothing in tension, intact ones keep their load.
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(i < stepNo ? 0.0 : 100.5, j.element(i).force_.x()) << "step " << stepNo << " element " << i;
    }
    EXPECT_EQ(1, j.spring->brokenState());
    EXPECT_EQ(12.5, j.spring->breakTime());
    EXPECT_EQ(1, j.breaks.load());
    EXPECT_EQ(9, j.nodeAt(0).connectionCount());
    EXPECT_EQ(9, j.nodeAt(1).connectionCount());

    // A broken spring is not broken again.
    j.step({0, 0, 0});
    EXPECT_FALSE(j.broke);
    EXPECT_EQ(1, j.breaks.load());
    EXPECT_EQ(9, j.nodeAt(0).connectionCount());
}

// Failed elements as cracks without fluid joint (pm = 0, mu = 0.5).
TEST(FlatJointLaw, FailedElementIsAFrictionalCrack) {
    Joint4 j;
    for (int32_t i = 0; i < 4; ++i)
        j.element(i).state_ = 1;

    // Closed in compression: Fn = -1e5 x 1e-6 = -0.1 N; trial shear 1e5 x 1e-5 = 1 N
    // is limited to mu |Fn| = 0.05 N.
    j.step({-1e-6, 1e-5, 0});
    expectVec({-0.1, 0.05, 0}, j.element(0).force_, "closed with friction");
    EXPECT_EQ(0.0, j.element(0).contactValue_);

    // Below the friction limit the shear stays elastic: 0.05 + 1e5 x 1e-7 = 0.06 N <= mu 0.2 N.
    j.step({-1e-6, 1e-7, 0});
    expectVec({-0.2, 0.06, 0}, j.element(0).force_, "stick");

    // Pulled into tension it opens with gap Fn / kn and carries -pm a = 0.
    j.load(DVect3());
    j.step({1e-6, 0, 0});
    EXPECT_NEAR(0.1 / 4e9, j.element(0).contactValue_, 1e-12 * 0.1 / 4e9);
    EXPECT_EQ(DVect3(), j.element(0).force_);

    // Open, it widens with vn dt and carries the matrix pressure share -pm Ap / 4.
    j.spring->matrixPressureRef() = 1e4;
    j.step({2e-6, 0, 0});
    EXPECT_NEAR(0.1 / 4e9 + 2e-10, j.element(0).contactValue_, 1e-24);
    EXPECT_NEAR(-25.0, j.element(0).force_.x(), 1e-12);
    EXPECT_FALSE(j.broke);

    // Closing past zero: the gap becomes 0 and the element keeps its previous force.
    j.step({-1e-5, 0, 0});
    EXPECT_EQ(0.0, j.element(0).contactValue_);
    EXPECT_NEAR(-25.0, j.element(0).force_.x(), 1e-12);
}

// Failed elements of a broken spring with a fluid joint at p = 1e4 Pa, not
// packed (w = 1); element pressure area a = Ap / 4 = 2.5e-3 m2.
TEST(FlatJointLaw, SimplifiedExchangeCarriesTheJointPressureAndMovesItsVolume) {
    Joint4 j;
    Clust& c0 = j.cluster(true);
    Clust& c1 = j.cluster(true);
    (void)c0;
    j.settings.contact.allowApertureChange = true;
    j.base.fluidActive = true;
    j.base.simplifiedRegime = true;
    j.spring->setBrokenState(1);
    for (int32_t i = 0; i < 4; ++i) {
        j.element(i).state_ = 1;
        j.element(i).contactValue_ = 1e-9; // open
    }
    FJoint& joint = j.jointOn(*j.spring);
    joint.cluster_ = &c1;
    joint.pressure_ = 1e4;
    joint.aperture_ = 1e-4;
    joint.averageLength_.fromDouble(0.5);
    joint.volume_ = M_PI * 0.25 * 1e-4 * 1.18;
    WorkerClusterLogs logs(1);

    // vn = 1e-6 m/s: each element widens by vn dt = 1e-10 m and moves the
    // joint aperture by dt vn / 4, 1e-10 m in all; each carries -p a = -25 N.
    const SpringWorkRecord r = j.step({1e-6, 0, 0}, &logs[0]);
    std::vector<double> sums(2, 0.0);
    SpringOrderScratch order;
    sumInSpringOrder(logs, order, sums);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(1.1e-9, j.element(i).contactValue_, 1e-21);
        EXPECT_NEAR(-25.0, j.element(i).force_.x(), 25.0 * tol);
    }
    expectVec({100.0, 0, 0}, r.nodeForce1, "joint pressure pushes end 1 away");
    EXPECT_NEAR(1e-4 + 1e-10, joint.aperture_, 1e-18);
    EXPECT_NEAR(M_PI * 0.25 * (1e-4 + 1e-10) * 1.18, joint.volume_, 1e-18);
    EXPECT_EQ(0.0, sums[0]);
    EXPECT_NEAR(M_PI * 0.25 * 1e-10 * 1.18, sums[1], 1e-20);
    EXPECT_EQ(1e4, j.spring->matrixPressureRef());
}

TEST(FlatJointLaw, FullCouplingLeavesTheJointPressureToTheNetwork) {
    Joint4 j;
    j.base.fluidActive = true;
    j.element(0).state_ = 1; // closed failed element; the other three intact
    FJoint& joint = j.jointOn(*j.spring);
    joint.pressure_ = 1e4;
    j.spring->matrixPressureRef() = 1e4; // dp = 0

    // vn = -1e-6: dFn = -0.1 N per element. The closed crack element feels
    // p a + Fn = 25 - 0.1 N > 0: it opens by (p a + Fn) / kn and carries
    // -p a; the joint's pressure stays the network's.
    const SpringWorkRecord r = j.step({-1e-6, 0, 0});
    EXPECT_NEAR(24.9 / 4e9, j.element(0).contactValue_, 1e-24);
    EXPECT_NEAR(-25.0, j.element(0).force_.x(), 1e-9);
    EXPECT_NEAR(-0.1, j.element(1).force_.x(), 1e-13);
    EXPECT_EQ(1e4, joint.pressure_);
    EXPECT_EQ(1e4, j.spring->matrixPressureRef());
    // Crack stiffness per area: 1 / 4 x kn / Ap.
    EXPECT_NEAR(1e11, j.spring->crackStiffnessPerArea(), 1e-1);
    EXPECT_NEAR(25.0 + 0.3, r.nodeForce1.x(), 1e-9);
}

} // namespace
