// Force-displacement law of plain and Voronoi springs: the elastic
// equilibrium, microcracks opening and closing, the pressure exchange of a
// crack with its fluid joint and the thermal load. Elastic loading, tensile
// failure and the open crack run from case files in LawCasesTest.

#include "LawTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace contacttest;

namespace {

constexpr double rel = 1e-12;

void expectRel(double expected, double actual, const char* what) {
    EXPECT_NEAR(expected, actual, rel * std::fabs(expected)) << what;
}

} // namespace

// With the prevent-micro-cracking option in elastic mode the normal force
// of a loaded spring settles at 0.9 (T - pm Q).
TEST(ContactLaw, elasticEquilibriumHoldsTheForceBelowTheLimit) {
    SpringPair m;
    m.settings.elasticMode = true;
    m.settings.preventMicrocracking = true;
    m.base.tensileLimit = 1000.0;
    m.spring->matrixPressureRef() = 1e4; // pm Q = 100 N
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
    m.spring->setBrokenState(1);
    m.spring->normalForceRef() = DVect3();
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
        EXPECT_NEAR(e.aperture, m.spring->apertureValue(), 1e-20);
        EXPECT_EQ(DVect3(), m.shear());
    }
    EXPECT_EQ(1u, m.candidates.size());
}

// A closed crack without fluid joint under matrix pressure pm (pushing its
// faces apart with pm Ap, Ap the plain pressure-area scale x contact area)
// opens by what its contact would stretch beyond zero contact force,
// (Fn + pm Ap) / kn, and carries -pm Ap from then on; pulled it widens with
// the motion, pushed it closes and takes compression from zero aperture.
TEST(ContactLaw, matrixPressureOpensAClosedDryCrack) {
    SpringPair m;
    m.base.normalStiffness = 1e9;
    m.settings.plainPressureAreaScale = 0.5; // Ap = 0.005 m2
    m.spring->setBrokenState(1);
    m.spring->matrixPressureRef() = 2e6; // pm Ap = 1e4 N
    m.spring->normalForceRef() = {-4e4, 0, 0};
    const DVect3 rest(0, 0, 0), pull(2e-1, 0, 0), push(-2e-1, 0, 0); // kn dt vn = +-2e4 N
    struct Expect {
        const DVect3* v;
        double normalForce; // N
        double aperture;    // m
    };
    // Contact force Fn + pm Ap: -3e4, -1e4, then +1e4 N would be tension:
    // open by 1e4 N / kn; widens, narrows, closes keeping its force, then
    // takes compression from zero aperture.
    const Expect sequence[] = {
        {&rest, -4e4, 0},    {&pull, -2e4, 0},    {&pull, -1e4, 1e-5}, {&rest, -1e4, 1e-5},
        {&pull, -1e4, 3e-5}, {&push, -1e4, 1e-5}, {&push, -1e4, 0},    {&push, -3e4, 0},
    };
    int i = 0;
    for (const Expect& e : sequence) {
        SCOPED_TRACE(i++);
        EXPECT_TRUE(m.step(*e.v));
        EXPECT_NEAR(e.normalForce, m.normalForce(), 1e-9);
        EXPECT_NEAR(e.aperture, m.spring->apertureValue(), 1e-18);
    }
}

// Full coupling: a closed crack whose joint pressure p pushes it open gets
// a = p Ap / kn and carries -p Ap; the joint keeps p and the matrix
// pressure follows it.
TEST(ContactLaw, jointPressureOpensAClosedCrack) {
    SpringPair m;
    m.base.normalStiffness = 1e9;
    m.base.fluidActive = true;
    m.spring->setBrokenState(1);
    FJoint& j = m.jointOn(*m.spring);
    j.pressure_ = 2e6;
    m.step({0, 0, 0});
    expectRel(2e6 * 0.01 / 1e9, m.spring->apertureValue(), "aperture, m");
    expectRel(-2e6 * 0.01, m.normalForce(), "normal force, N");
    EXPECT_EQ(2e6, j.pressure_);
    EXPECT_EQ(2e6, m.spring->matrixPressureRef());
    // Balanced: the next step changes nothing.
    m.step({0, 0, 0});
    expectRel(2e6 * 0.01 / 1e9, m.spring->apertureValue(), "aperture after a balanced step, m");
    expectRel(-2e6 * 0.01, m.normalForce(), "normal force after a balanced step, N");
}

// A packed joint passes to the crack only the share w = kn / (Ep Ap / ja +
// kn) of the pressure difference.
TEST(ContactLaw, packedJointPassesOnlyItsShareOfThePressure) {
    SpringPair m;
    m.base.normalStiffness = 1e9;
    m.base.fluidActive = true;
    m.spring->setBrokenState(1);
    m.spring->normalForceRef() = {-1e5, 0, 0};
    FJoint& j = m.jointOn(*m.spring);
    j.pressure_ = 2e6;
    j.aperture_ = 1e-3;
    j.proppantConcentration_ = 0.6; // at the limit
    m.settings.proppantLimit = 0.6;
    m.settings.proppantPackModulus = 1e10;
    m.step({0, 0, 0});
    const double w = 1e9 / (1e10 / 1e-3 * 0.01 + 1e9);
    expectRel(-1e5 - 2e6 * 0.01 * w, m.normalForce(), "normal force, N");
    EXPECT_EQ(0.0, m.spring->apertureValue());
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
    m.spring->setBrokenState(1);
    FJoint& j = m.jointOn(*m.spring);
    j.cluster_ = &c1;
    j.aperture_ = 1e-3;
    j.averageLength_.fromDouble(0.2);
    j.volume_ = M_PI * 0.04 * 1e-3 * 1.18;
    WorkerClusterLogs logs(1);
    SpringWorkRecord r = m.base;
    r.relativeVelocity = {1.0, 0, 0}; // ja grows by 1e-4 m
    ASSERT_TRUE(ContactLaw::apply(m.settings, m.lattice->nodeArray(), r, false, &m.candidates, &logs[0]));
    std::vector<double> sums(2, 0.0);
    SpringOrderScratch order;
    sumInSpringOrder(logs, order, sums);
    expectRel(1.1e-3, j.aperture_, "joint aperture, m");
    expectRel(M_PI * 0.04 * 1.1e-3 * 1.18, j.volume_, "joint volume, m3");
    EXPECT_EQ(0.0, sums[0]);
    expectRel(M_PI * 0.04 * 1e-4 * 1.18, sums[1], "cluster volume change, m3");
}

// The step's temperature change dT contracts the spring by L dT alpha:
// dFn = -kn L dT alpha, once (the change is consumed).
TEST(ContactLaw, temperatureChangeLoadsTheSpringOnce) {
    SpringPair m;
    m.base.thermalActive = true;
    m.base.expansionCoefficient = 1e-5; // 1/K
    m.spring->setThermalValue(10.0);    // K
    m.step({0, 0, 0});
    expectRel(-3e9 * 1.0 * 10.0 * 1e-5, m.normalForce(), "normal force, N");
    m.step({0, 0, 0});
    expectRel(-3e9 * 1.0 * 10.0 * 1e-5, m.normalForce(), "normal force a step later, N");
}
