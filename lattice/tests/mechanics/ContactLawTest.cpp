// Force-displacement law of plain and Voronoi springs: elastic loading,
// shear stiffness, tensile failure, microcracks opening and closing and the
// pressure exchange of a crack with its fluid joint.

#include "ContactTestSupport.h"

#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "mechanics/ContactLaw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace contacttest;

namespace {

constexpr double rel = 1e-12;

// Spring end 1 at (1, 0, 0), end 2 at the origin: n = (1, 0, 0) and a
// positive relative normal velocity opens the spring.
struct SpringPair : HandModel {
    ContactLawSettings settings;
    SpringWorkRecord base;
    SpringML* spring = nullptr;
    std::vector<SpringBreakCandidate> candidates;

    explicit SpringPair(double voronoiArea = 0.0) {
        node({1, 0, 0});
        node({0, 0, 0});
        spring = &join(0, 1);
        spring->area_ = voronoiArea;
        settings.timeStep = 1e-4;
        base.spring = spring;
        base.normal = {1, 0, 0};
        base.length = 1.0;
        base.normalStiffness = 3e9; // N/m
        base.contactArea = 0.01;    // m2
        base.tensileLimit = 1e300;
        base.toughnessLimit = 1e300;
    }
    // One step at relative velocity v; the force is stored on the spring
    // as the force workers do when the law returns true.
    bool step(const DVect3& v, bool unitStep = false) {
        SpringWorkRecord r = base;
        r.relativeVelocity = v;
        const bool apply = ContactLaw::apply(settings, lattice->nodes_, r, unitStep, &candidates, nullptr);
        if (apply) spring->normalForce_ = r.normal * r.normalForce + r.shearForce;
        last = r;
        return apply;
    }
    double normalForce() const { return spring->normalForce_.x(); }
    DVect3 shear() const { return DVect3(0, spring->normalForce_.y(), spring->normalForce_.z()); }
    SpringWorkRecord last;
};

void expectRel(double expected, double actual, const char* what) {
    EXPECT_NEAR(expected, actual, rel * std::fabs(expected)) << what;
}

} // namespace

// Normal force = kn x normal displacement, shear force = r kn x shear
// displacement with r = 0.1 (plain) or 1 (Voronoi), times the
// reduce-matrix-stiffness factor; with no further motion the forces stay.
TEST(ContactLaw, intactSpringCarriesStiffnessTimesDisplacement) {
    struct Case {
        const char* what;
        double voronoiArea;
        bool reduce;
        double shearRatio;
    };
    const Case cases[] = {
        {"plain", 0.0, false, 0.1},
        {"Voronoi", 0.5, false, 1.0},
        {"plain, reduced matrix stiffness", 0.0, true, 0.05},
        {"Voronoi, reduced matrix stiffness", 0.5, true, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpringPair m(c.voronoiArea);
        m.settings.reduceMatrixStiffness = c.reduce;
        m.settings.matrixStiffnessFactor = 0.5;
        const DVect3 v(2e-3, -1e-3, 4e-3); // m/s
        const int steps = 10;
        for (int i = 0; i < steps; ++i)
            ASSERT_TRUE(m.step(v));
        const double t = steps * m.settings.timeStep;
        expectRel(3e9 * 2e-3 * t, m.normalForce(), "normal force, N");
        expectRel(c.shearRatio * 3e9 * -1e-3 * t, m.shear().y(), "shear force y, N");
        expectRel(c.shearRatio * 3e9 * 4e-3 * t, m.shear().z(), "shear force z, N");
        const DVect3 held = m.spring->normalForce_;
        for (int i = 0; i < 5; ++i)
            m.step({0, 0, 0});
        EXPECT_EQ(held, m.spring->normalForce_);
        EXPECT_TRUE(m.candidates.empty());
    }
}

// Unit steps of 2 N against a limit of 6 N: a force equal to the limit
// stays intact, the next step fails once; the matrix pressure adds pm Q.
TEST(ContactLaw, springFailsOnlyAboveItsStrength) {
    struct Case {
        const char* what;
        double voronoiArea;
        bool toughness;        // the toughness limit is the one at 6 N
        double matrixPressure; // Pa
        int failingStep;       // 1-based; 0 = never within 6 steps
    };
    const Case cases[] = {
        {"plain, tensile limit", 0.0, false, 0.0, 4},
        {"Voronoi, tensile limit", 0.5, false, 0.0, 4},
        {"Voronoi, toughness limit", 0.5, true, 0.0, 4},
        {"plain spring ignores the toughness limit", 0.0, true, 0.0, 0},
        // Q = contact area 0.01 m2: pm Q = 2 N.
        {"plain, matrix pressure", 0.0, false, 200.0, 3},
        // Q = Voronoi area 0.5 m2: pm Q = 2 N.
        {"Voronoi, matrix pressure", 0.5, false, 4.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpringPair m(c.voronoiArea);
        m.base.normalStiffness = 2.0;
        (c.toughness ? m.base.toughnessLimit : m.base.tensileLimit) = 6.0;
        m.spring->matrixPressure_ = c.matrixPressure;
        int failedAt = 0;
        for (int i = 1; i <= 6 && failedAt == 0; ++i)
            if (!m.step({1, 0, 0}, true)) failedAt = i;
        EXPECT_EQ(c.failingStep, failedAt);
        if (c.failingStep == 0) continue;
        ASSERT_EQ(1u, m.candidates.size());
        EXPECT_EQ(m.spring, m.candidates[0].spring);
        EXPECT_DOUBLE_EQ(2.0 * c.failingStep + (c.matrixPressure > 0 ? 2.0 : 0.0),
                         m.candidates[0].record.effectiveTensileForce);
        // The failing spring keeps last step's force on its nodes.
        EXPECT_DOUBLE_EQ(2.0 * (c.failingStep - 1), m.normalForce());
    }
}

TEST(ContactLaw, protectedSpringsNeverFail) {
    struct Case {
        const char* what;
        bool elastic;
        bool unbreakable;
        int32_t intactSprings; // of end node 2; criterion 2
        bool fails;
    };
    const Case cases[] = {
        {"ordinary", false, false, 10, true},
        {"elastic mode", true, false, 10, false},
        {"unbreakable", false, true, 10, false},
        {"end node at the loose-node criterion", false, false, 2, false},
        {"end node just above the criterion", false, false, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpringPair m;
        m.settings.elasticMode = c.elastic;
        m.settings.looseNodeCriterion = 2;
        if (c.unbreakable) m.spring->flags_ |= Spring::UNBREAKABLE;
        m.nodeAt(1).connectionCount() = c.intactSprings;
        m.base.tensileLimit = 1.0;
        m.step({1, 0, 0});
        EXPECT_EQ(c.fails, !m.candidates.empty());
    }
}

// With the prevent-micro-cracking option in elastic mode the normal force
// of a loaded spring settles at 0.9 (T - pm Q).
TEST(ContactLaw, elasticEquilibriumHoldsTheForceBelowTheLimit) {
    SpringPair m;
    m.settings.elasticMode = true;
    m.settings.preventMicrocracking = true;
    m.base.tensileLimit = 1000.0;
    m.spring->matrixPressure_ = 1e4; // pm Q = 100 N
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(m.step({1e-3, 0, 0}));
    expectRel(0.9 * (1000.0 - 100.0), m.normalForce(), "held normal force, N");
    EXPECT_TRUE(m.candidates.empty());
}

// A spring taken out by the breakage step (broken byte set, as
// Lattice::breakSpring does) is a microcrack: compression only, opening
// into an aperture under tension, closing again, never queued again.
TEST(ContactLaw, microcrackOpensUnderTensionAndClosesUnderCompression) {
    SpringPair m;
    m.base.normalStiffness = 1e9;
    m.base.tensileLimit = 50.0;
    m.base.toughnessLimit = 50.0;
    ASSERT_FALSE(m.step({1e-3, 0, 0}));
    m.spring->brokenState_ = 1;
    m.spring->normalForce_ = DVect3();
    const DVect3 push(-1e-3, 5e-3, 0), pull(1e-3, 5e-3, 0); // dFn = -+100 N per step
    struct Expect {
        const DVect3* v;
        double normalForce; // N
        double aperture;    // m
    };
    const Expect sequence[] = {
        {&push, -100, 0}, {&push, -200, 0}, {&pull, -100, 0}, {&pull, 0, 0},    {&pull, 0, 1e-7},
        {&pull, 0, 2e-7}, {&push, 0, 1e-7}, {&push, 0, 0},    {&push, -100, 0},
    };
    int i = 0;
    for (const Expect& e : sequence) {
        SCOPED_TRACE(i++);
        EXPECT_TRUE(m.step(*e.v));
        EXPECT_NEAR(e.normalForce, m.normalForce(), 1e-9);
        EXPECT_NEAR(e.aperture, m.spring->aperture_, 1e-20);
        EXPECT_EQ(DVect3(), m.shear());
    }
    EXPECT_EQ(1u, m.candidates.size());
}

// An open crack without fluid joint carries the matrix pressure: -pm Ap,
// with Ap = 0.39 x contact area for a Voronoi spring.
TEST(ContactLaw, openCrackCarriesTheMatrixPressure) {
    for (const double area : {0.0, 0.5}) {
        SCOPED_TRACE(area);
        SpringPair m(area);
        m.spring->brokenState_ = 1;
        m.spring->aperture_ = 1e-4;
        m.spring->matrixPressure_ = 1e6;
        m.step({1e-3, 0, 0});
        const double Ap = (area > 0 ? 0.39 : 1.0) * 0.01;
        expectRel(-1e6 * Ap, m.normalForce(), "normal force, N");
        expectRel(1e-4 + 1e-7, m.spring->aperture_, "aperture, m");
    }
}

// Full coupling: a closed crack whose joint pressure p pushes it open gets
// a = p Ap / kn and carries -p Ap; the joint keeps p and the matrix
// pressure follows it.
TEST(ContactLaw, jointPressureOpensAClosedCrack) {
    SpringPair m;
    m.base.normalStiffness = 1e9;
    m.base.fluidActive = true;
    m.spring->brokenState_ = 1;
    FJoint& j = m.jointOn(*m.spring);
    j.pressure_ = 2e6;
    m.step({0, 0, 0});
    expectRel(2e6 * 0.01 / 1e9, m.spring->aperture_, "aperture, m");
    expectRel(-2e6 * 0.01, m.normalForce(), "normal force, N");
    EXPECT_EQ(2e6, j.pressure_);
    EXPECT_EQ(2e6, m.spring->matrixPressure_);
    // Balanced: the next step changes nothing.
    m.step({0, 0, 0});
    expectRel(2e6 * 0.01 / 1e9, m.spring->aperture_, "aperture after a balanced step, m");
    expectRel(-2e6 * 0.01, m.normalForce(), "normal force after a balanced step, N");
}

// Opening a crack lowers its joint's pressure by dFn / Ap; without a
// cavitation pressure it stops at 0.
TEST(ContactLaw, jointPressureStaysNonNegativeWithoutCavitationPressure) {
    struct Case {
        double cavitation;
        double expected; // Pa
    };
    // dFn = 1e9 x 1e-4 x 1 = 1e5 N over Ap = 0.01 m2: p drops by 1e7 Pa.
    for (const Case& c : {Case{0.0, 0.0}, Case{-1e5, 1e6 - 1e7}}) {
        SCOPED_TRACE(c.cavitation);
        SpringPair m;
        m.settings.cavitationPressure = c.cavitation;
        m.base.normalStiffness = 1e9;
        m.base.fluidActive = true;
        m.spring->brokenState_ = 1;
        m.spring->normalForce_ = {-1e6, 0, 0};
        FJoint& j = m.jointOn(*m.spring);
        j.pressure_ = 1e6;
        m.step({1.0, 0, 0});
        EXPECT_NEAR(c.expected, j.pressure_, 1e-6);
    }
}

// A packed joint passes to the crack only the share w = kn / (Ep Ap / ja +
// kn) of the pressure difference.
TEST(ContactLaw, packedJointPassesOnlyItsShareOfThePressure) {
    SpringPair m;
    m.base.normalStiffness = 1e9;
    m.base.fluidActive = true;
    m.spring->brokenState_ = 1;
    m.spring->normalForce_ = {-1e5, 0, 0};
    FJoint& j = m.jointOn(*m.spring);
    j.pressure_ = 2e6;
    j.aperture_ = 1e-3;
    j.proppantConcentration_ = 0.6; // at the limit
    m.settings.proppantLimit = 0.6;
    m.settings.proppantPackModulus = 1e10;
    m.step({0, 0, 0});
    const double w = 1e9 / (1e10 / 1e-3 * 0.01 + 1e9);
    expectRel(-1e5 - 2e6 * 0.01 * w, m.normalForce(), "normal force, N");
    EXPECT_EQ(0.0, m.spring->aperture_);
}

// With aperture change allowed the joint aperture follows the crack and
// the joint volume pi l^2 ja f changes the worker's sum of its cluster.
TEST(ContactLaw, jointVolumeChangeGoesToTheClusterSum) {
    SpringPair m;
    Clust& c0 = m.cluster(true);
    Clust& c1 = m.cluster(true);
    (void)c0;
    m.settings.allowApertureChange = true;
    m.base.simplifiedRegime = true;
    m.base.fluidActive = true;
    m.spring->brokenState_ = 1;
    FJoint& j = m.jointOn(*m.spring);
    j.cluster_ = &c1;
    j.aperture_ = 1e-3;
    j.averageLength_.fromDouble(0.2);
    j.volume_ = M_PI * 0.04 * 1e-3 * 1.18;
    std::vector<double> sums(2, 0.0);
    SpringWorkRecord r = m.base;
    r.relativeVelocity = {1.0, 0, 0}; // ja grows by 1e-4 m
    ASSERT_TRUE(ContactLaw::apply(m.settings, m.lattice->nodes_, r, false, &m.candidates, &sums));
    expectRel(1.1e-3, j.aperture_, "joint aperture, m");
    expectRel(M_PI * 0.04 * 1.1e-3 * 1.18, j.volume_, "joint volume, m3");
    EXPECT_EQ(0.0, sums[0]);
    expectRel(M_PI * 0.04 * 1e-4 * 1.18, sums[1], "cluster volume change, m3");
}

// End to end with the spring preparation: end 1 moves away from end 2 at
// a prescribed velocity; after N steps the spring carries kn x the opening,
// kn from the materials (plain: 0.5 (kn1 + kn2) with the default
// multiplier; Voronoi: 0.5 x 1.42 x (K1 + K2) A / L), and it fails once the
// opening passes the prepared tensile limit.
TEST(ContactLaw, preparedSpringCarriesTheMaterialStiffnessTimesItsOpening) {
    struct Case {
        const char* what;
        double voronoiArea; // m2
        double expectedKn;  // N/m
        double expectedT;   // N
    };
    const Case cases[] = {
        {"plain", 0.0, 0.5 * (2e9 + 4e9), 0.5 * (1e5 + 3e5)},
        {"Voronoi", 0.5, 0.5 * 1.42 * (1e10 + 2e10) * 0.5, 0.5 * (2e6 + 4e6) * 0.5 * 1.15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpringPair m(c.voronoiArea);
        m.global.resetMaterialTable(2);
        m.global.material(0).bulkModulus() = 1e10;
        m.global.material(1).bulkModulus() = 2e10;
        m.global.material(0).tensileStrength = 2e6;
        m.global.material(1).tensileStrength = 4e6;
        m.lattice->materials_.assign(2, LatticeMaterial());
        m.lattice->materials_[0].normalStiffness = 2e9;
        m.lattice->materials_[1].normalStiffness = 4e9;
        m.lattice->materials_[0].tensileStrength = 1e5;
        m.lattice->materials_[1].tensileStrength = 3e5;
        m.nodeAt(0).material() = 0;
        m.nodeAt(1).material() = 1;
        m.nodeAt(0).vel() = {1e-3, 0, 0};
        m.lattice->spin_ = false;

        auto step = [&]() {
            SpringWorkRecord r;
            r.spring = m.spring;
            r.halfStiffnessMultiplier = 0.5;
            r.areaScale = 0.01;
            EXPECT_TRUE(m.lattice->prepareSpring(r, m.global));
            const bool apply = ContactLaw::apply(m.settings, m.lattice->nodes_, r, false, &m.candidates, nullptr);
            if (apply) m.spring->normalForce_ = r.normal * r.normalForce + r.shearForce;
            m.last = r;
            return apply;
        };
        const double opening = 1e-3 * m.settings.timeStep; // m per step
        ASSERT_TRUE(step());
        EXPECT_NEAR(c.expectedKn, m.last.normalStiffness, rel * c.expectedKn);
        EXPECT_NEAR(c.expectedT, m.last.tensileLimit, rel * c.expectedT);
        const int steps = int(c.expectedT / (c.expectedKn * opening) * 0.999);
        for (int i = 1; i < steps; ++i)
            ASSERT_TRUE(step()) << i;
        expectRel(c.expectedKn * opening * steps, m.normalForce(), "normal force, N");
        int more = 0;
        while (step() && more < 10)
            ++more;
        EXPECT_LE(more, 2);
        EXPECT_EQ(1u, m.candidates.size());
    }
}

// The step's temperature change dT contracts the spring by L dT alpha:
// dFn = -kn L dT alpha, once (the change is consumed).
TEST(ContactLaw, temperatureChangeLoadsTheSpringOnce) {
    SpringPair m;
    m.base.thermalActive = true;
    m.base.expansionCoefficient = 1e-5; // 1/K
    m.spring->thermalValue_ = 10.0;     // K
    m.step({0, 0, 0});
    expectRel(-3e9 * 1.0 * 10.0 * 1e-5, m.normalForce(), "normal force, N");
    m.step({0, 0, 0});
    expectRel(-3e9 * 1.0 * 10.0 * 1e-5, m.normalForce(), "normal force a step later, N");
}
