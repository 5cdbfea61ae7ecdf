// Flat-joint contact law: element forces from prescribed relative motion
// (translation and node rotation), element failure in tension and shear at
// the strength, one failure per pass, and failed elements as frictional
// cracks.

#include "ContactTestSupport.h"

#include "core/FlatJoint.h"
#include "mechanics/FlatJointLaw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace contacttest;

namespace {

constexpr double tol = 1e-12;  // relative
constexpr double radius = 0.2; // m, disk radius

void expectVec(const DVect3& expected, const DVect3& actual, const char* what) {
    const double scale = std::max(expected.mag(), 1e-300);
    EXPECT_NEAR(expected.x(), actual.x(), tol * scale) << what;
    EXPECT_NEAR(expected.y(), actual.y(), tol * scale) << what;
    EXPECT_NEAR(expected.z(), actual.z(), tol * scale) << what;
}

// End 1 at (1, 0, 0), end 2 at the origin, n = (1, 0, 0); four elements on
// a disk of radius 0.2 m around (0.5, 0, 0) at (0.5, +-r, 0), (0.5, 0, +-r).
// kn = 4e9 N/m, dt = 1e-4 s: element stiffness k = dt kn / 4 = 1e5 N/m.
struct Joint4 : HandModel {
    FlatJointLawSettings settings;
    SpringWorkRecord base;
    SpringML* spring = nullptr;
    std::atomic<int32_t> breaks{0};
    bool broke = false;

    explicit Joint4(int32_t count = 4) {
        node({1, 0, 0});
        node({0, 0, 0});
        spring = &join(0, 1);
        spring->flatJoint_ = new FlatJoint;
        spring->flatJoint_->createContacts(count);
        const DVect3 points[4] = {{0.5, radius, 0}, {0.5, -radius, 0}, {0.5, 0, radius}, {0.5, 0, -radius}};
        for (int32_t i = 0; i < count && i < 4; ++i) {
            element(i).offsetFromEnd1_ = points[i] - DVect3(1, 0, 0);
            element(i).offsetFromEnd2_ = points[i];
        }
        settings.contact.timeStep = 1e-4;
        settings.spin = true;
        settings.modelTime = 12.5;
        settings.breakCounter = &breaks;
        base.spring = spring;
        base.normal = {1, 0, 0};
        base.length = 1.0;
        base.normalStiffness = 4e9;
        base.contactArea = 0.01;
        base.tensileLimit = 1e300;
        base.toughnessLimit = 1e300;
        base.strengthRatio = 0.0;
    }
    FJcontact& element(int32_t i) { return spring->flatJoint_->contacts_[i]; }
    SpringWorkRecord step(const DVect3& v, std::vector<double>* clusterSums = nullptr) {
        SpringWorkRecord r = base;
        r.relativeVelocity = v;
        broke = FlatJointLaw::apply(settings, lattice->nodes_, r, false, clusterSums);
        return r;
    }
    // Every element carries force f.
    void load(const DVect3& f) {
        for (int32_t i = 0; i < 4; ++i)
            element(i).force_ = f;
    }
    int32_t failedCount() {
        int32_t c = 0;
        for (int32_t i = 0; i < 4; ++i)
            c += element(i).state_;
        return c;
    }
};

TEST(FlatJointLaw, TranslationLoadsEveryElementWithItsShareOfTheStiffness) {
    Joint4 j;
    // v = (1e-6, 2e-6, 0) m/s: Fn = 1e5 x 1e-6 = 0.1 N, Fs = (0, 0.2, 0) N per element.
    const SpringWorkRecord r = j.step({1e-6, 2e-6, 0});
    for (int32_t i = 0; i < 4; ++i)
        expectVec({0.1, 0.2, 0}, j.element(i).force_, "element force");
    expectVec({-0.4, -0.8, 0}, r.nodeForce1, "node force 1");
    expectVec({0.4, 0.8, 0}, r.nodeForce2, "node force 2");
    expectVec({0.4, 0.8, 0}, j.spring->normalForce_, "total force");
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
        expectVec({0, -0.2, 0}, j.spring->normalForce_, "total force");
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
    j.spring->normalForce_ = {5, 5, 5};
    const SpringWorkRecord r = j.step({1e-3, 1e-3, 0});
    EXPECT_FALSE(j.broke);
    EXPECT_EQ(DVect3(), r.nodeForce1);
    EXPECT_EQ(DVect3(), r.nodeForce2);
    EXPECT_EQ(DVect3(), j.spring->normalForce_);
}

// Element tensile strength t = T / 4, toughness g = G / 4 (Voronoi only),
// with the matrix pressure term pm Q / 4; equal to the strength holds.
TEST(FlatJointLaw, ElementFailsInTensionJustAboveItsStrength) {
    struct Case {
        const char* name;
        double voronoiArea, pm, T, G, Fn;
        bool fails;
    };
    // Plain spring: Q = Ap = 0.01 m2; pm = 1e4 Pa gives pm Q / 4 = 25 N.
    const Case cases[] = {
        {"at T / 4", 0.0, 0.0, 400.0, 1e300, 100.0, false},
        {"above T / 4", 0.0, 0.0, 400.0, 1e300, 100.0 * (1 + 1e-12), true},
        {"pressure term at limit", 0.0, 1e4, 400.0, 1e300, 75.0, false},
        {"pressure term above", 0.0, 1e4, 400.0, 1e300, 75.0 * (1 + 1e-12), true},
        {"plain ignores G", 0.0, 0.0, 400.0, 40.0, 100.0, false},
        {"Voronoi at G / 4", 0.02, 0.0, 400.0, 40.0, 10.0, false},
        {"Voronoi above G / 4", 0.02, 0.0, 400.0, 40.0, 10.0 * (1 + 1e-12), true},
    };
    for (const Case& c : cases) {
        Joint4 j;
        j.spring->area_ = c.voronoiArea;
        j.spring->matrixPressure_ = c.pm;
        j.base.tensileLimit = c.T;
        j.base.toughnessLimit = c.G;
        j.load({c.Fn, 0, 0});
        j.step({0, 0, 0});
        EXPECT_EQ(c.fails ? 1 : 0, j.failedCount()) << c.name;
        // A tensile failure drops the element's force; the others keep theirs.
        EXPECT_EQ(c.fails ? 0.0 : c.Fn, j.element(0).force_.x()) << c.name;
        EXPECT_EQ(c.Fn, j.element(1).force_.x()) << c.name;
        EXPECT_FALSE(j.broke) << c.name;
    }
}

// Shear strength s = t max(0.54 R - 1, 1): 4.4 t for R = 10, t for R <= 3.7.
TEST(FlatJointLaw, ElementFailsInShearJustAboveItsStrength) {
    struct Case {
        double R, factor;
    };
    const Case cases[] = {{10.0, 4.4}, {3.7, 1.0}, {0.0, 1.0}};
    for (const Case& c : cases) {
        for (const double over : {1 - 1e-9, 1 + 1e-9}) {
            Joint4 j;
            j.base.tensileLimit = 400.0; // t = 100 N
            j.base.strengthRatio = c.R;
            const DVect3 f(50.0, 0.0, 100.0 * c.factor * over);
            j.load(f);
            j.step({0, 0, 0});
            const bool fails = over > 1.0;
            EXPECT_EQ(fails ? 1 : 0, j.failedCount()) << "R " << c.R << " x " << over;
            // A shear failure keeps the element's force in this step.
            expectVec(f, j.element(0).force_, "shear failure keeps the force");
        }
    }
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
    EXPECT_EQ(1, j.spring->brokenState_);
    EXPECT_EQ(12.5, j.spring->breakTime_);
    EXPECT_EQ(1, j.breaks.load());
    EXPECT_EQ(9, j.nodeAt(0).connectionCount());
    EXPECT_EQ(9, j.nodeAt(1).connectionCount());

    // A broken spring is not broken again.
    j.step({0, 0, 0});
    EXPECT_FALSE(j.broke);
    EXPECT_EQ(1, j.breaks.load());
    EXPECT_EQ(9, j.nodeAt(0).connectionCount());
}

TEST(FlatJointLaw, NoFailureTestUnderElasticModeUnbreakableOrLooseNode) {
    for (int which = 0; which < 3; ++which) {
        Joint4 j;
        j.base.tensileLimit = 4.0;
        if (which == 0) j.settings.contact.elasticMode = true;
        if (which == 1) j.spring->flags_ |= Spring::UNBREAKABLE;
        if (which == 2) j.nodeAt(1).connectionCount() = j.settings.contact.looseNodeCriterion;
        j.load({100.0, 0, 0});
        j.step({1e-6, 0, 0});
        EXPECT_EQ(0, j.failedCount()) << which;
        EXPECT_NEAR(100.1, j.element(0).force_.x(), 1e-12) << which;
    }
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
    j.spring->matrixPressure_ = 1e4;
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
    j.spring->brokenState_ = 1;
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
    std::vector<double> sums(2, 0.0);

    // vn = 1e-6 m/s: each element widens by vn dt = 1e-10 m and moves the
    // joint aperture by dt vn / 4, 1e-10 m in all; each carries -p a = -25 N.
    const SpringWorkRecord r = j.step({1e-6, 0, 0}, &sums);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(1.1e-9, j.element(i).contactValue_, 1e-21);
        EXPECT_NEAR(-25.0, j.element(i).force_.x(), 25.0 * tol);
    }
    expectVec({100.0, 0, 0}, r.nodeForce1, "joint pressure pushes end 1 away");
    EXPECT_NEAR(1e-4 + 1e-10, joint.aperture_, 1e-18);
    EXPECT_NEAR(M_PI * 0.25 * (1e-4 + 1e-10) * 1.18, joint.volume_, 1e-18);
    EXPECT_EQ(0.0, sums[0]);
    EXPECT_NEAR(M_PI * 0.25 * 1e-10 * 1.18, sums[1], 1e-20);
    EXPECT_EQ(1e4, j.spring->matrixPressure_);
}

TEST(FlatJointLaw, FullCouplingRaisesTheJointPressureUnderCompression) {
    Joint4 j;
    j.base.fluidActive = true;
    j.element(0).state_ = 1; // closed failed element; the other three intact
    FJoint& joint = j.jointOn(*j.spring);
    joint.pressure_ = 1e4;
    j.spring->matrixPressure_ = 1e4; // dp = 0

    // vn = -1e-6: dFn = -0.1 N per element; the crack element raises
    // p' = p - dFn / Ap = 1e4 + 10 Pa, opens by a p' / kn and carries -p' a.
    const SpringWorkRecord r = j.step({-1e-6, 0, 0});
    const double pNew = 1e4 + 10.0;
    EXPECT_NEAR(2.5e-3 * pNew / 4e9, j.element(0).contactValue_, 1e-24);
    EXPECT_NEAR(-2.5e-3 * pNew, j.element(0).force_.x(), 1e-9);
    EXPECT_NEAR(-0.1, j.element(1).force_.x(), 1e-13);
    EXPECT_NEAR(pNew, joint.pressure_, 1e-8);
    EXPECT_NEAR(pNew, j.spring->matrixPressure_, 1e-8);
    // Crack stiffness per area: 1 / 4 x kn / Ap.
    EXPECT_NEAR(1e11, j.spring->crackStiffnessPerArea_, 1e-1);
    EXPECT_NEAR(2.5e-3 * pNew + 0.3, r.nodeForce1.x(), 1e-9);
}

} // namespace
