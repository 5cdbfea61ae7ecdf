/*
 * Exercises two lattice services on springs laid out by hand. One closes the fluid joints of
 * springs whose ends have moved too far, judged by the nodes' disp; the other rebuilds spring
 * forces from totalDisp and the material data. Each test sets node and spring state first, makes
 * one call over the whole spring list and then reads the apertures or forces, so several springs
 * in one model also show that the pass tells them apart. Expected forces are worked out from the
 * stiffness formulas in the tests.
 */
#include "../core/MaterialTerms.h"
#include "ServicesTestSupport.h"

#include "core/JointProp.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "mechanics/LatticeServices.h"

#include <gtest/gtest.h>

namespace {

using namespace morvellattice;
using namespace servicestest;

// Compares by component with an absolute tolerance, so callers scale it by the stiffness; a
// tolerance of 0.0 asks for unchanged values.
void expectVector(const DVect3& expected, const DVect3& actual, double tolerance) {
    EXPECT_NEAR(expected.x(), actual.x(), tolerance);
    EXPECT_NEAR(expected.y(), actual.y(), tolerance);
    EXPECT_NEAR(expected.z(), actual.z(), tolerance);
}

// The length of each end's displacement is compared on its own and must exceed the distance. In
// the second case no component passes 0.1 but the length does. In the third both ends sit exactly
// at 0.1, which does not close the joint, nor do the two add up. In the fourth the components sum
// to 0.15 but the length is only 0.087.
TEST(DisplacedFluidJoints, closeWhenAnEndMovedFartherThanTheDistance) {
    contacttest::HandModel m;
    const double D = 0.1; // m
    struct Case {
        DVect3 u1, u2; // node displacements, m
        bool closes;
    };
    const Case cases[] = {
        {{0.11, 0.0, 0.0}, {}, true},
        {{}, {0.0, -0.08, 0.08}, true}, // |u| = 0.113
        {{0.1, 0.0, 0.0}, {0.0, 0.1, 0.0}, false},
        {{0.05, 0.05, 0.05}, {}, false},
    };
    std::vector<FJoint*> joints;
    for (const Case& c : cases) {
        SpringML& s = addSegment(*m.lattice, {}, {1.0, 0.0, 0.0});
        m.nodeAt(s.end1()).disp() = c.u1;
        m.nodeAt(s.end2()).disp() = c.u2;
        FJoint& j = m.jointOn(s);
        // Starts non-zero, so a closed joint (0) differs from one left alone.
        j.aperture_ = 1e-3;
        joints.push_back(&j);
    }
    // A spring without fluid joint far out is passed over.
    SpringML& dry = addSegment(*m.lattice, {}, {1.0, 0.0, 0.0});
    m.nodeAt(dry.end1()).disp() = DVect3(5.0, 0.0, 0.0);

    m.lattice->services().zeroDisplacedFluidJointApertures(m.lattice->springs(), m.lattice->nodeArray(), D);
    // Joints were stored in case order, so one index serves both lists.
    for (size_t i = 0; i < joints.size(); ++i)
        EXPECT_EQ(cases[i].closes ? 0.0 : 1e-3, joints[i]->aperture_) << "case " << i;
}

// The end moves ten times the distance, so the spring meets the displacement condition and only
// the absence of a joint ends its treatment. The pass must not demand a fluid network before it
// has found a joint.
TEST(DisplacedFluidJoints, needNoFluidNetworkWithoutFluidJoints) {
    contacttest::HandModel m;
    SpringML& s = addSegment(*m.lattice, {}, {1.0, 0.0, 0.0});
    m.nodeAt(s.end1()).disp() = DVect3(1.0, 0.0, 0.0);
    EXPECT_NO_THROW(
        m.lattice->services().zeroDisplacedFluidJointApertures(m.lattice->springs(), m.lattice->nodeArray(), 0.1));
}

// Two materials (bulk moduli K, lattice unit normal stiffnesses kn) and a
// spring from p1 to p2 = origin; stiffness scale c, stiffness multiplier B.
struct ForceModel {
    // Bulk moduli live in the global records and unit stiffnesses in the lattice's table. Springs
    // with a Voronoi area draw on the first and jointed springs on the second, so both are filled.
    contacttest::HandModel m;
    double K[2] = {1.0e10, 3.0e10}; // Pa
    double kn[2] = {2.0e9, 4.0e9};  // N/m
    double c = 2.634;
    double B = 1.0;
    // Springs are handed its address, so it lives as long as the model. It has no effect until a
    // test attaches it.
    JointProp joint;

    ForceModel() {
        m.global.resetMaterialTable(2);
        // The rows must exist before the loop edits them.
        m.lattice->setMaterialTable(std::vector<LatticeMaterial>(2, LatticeMaterial()));
        for (int i = 0; i < 2; ++i) {
            m.global.material(i).bulkModulus() = K[i];
            materialterms::edit(*m.lattice, i, [&](LatticeMaterial& row) { row.normalStiffness = kn[i]; });
        }
        m.global.springModel().springProperty1 = c;
        m.global.constants().latticeConstantJ = B;
    }
    // End 2 lies at the origin and gets material 1; end 1 keeps its initial material, which the
    // expected values take as 0. The different values per material show whether both ends enter
    // the mean.
    SpringML& spring(const DVect3& p1, double area, const DVect3& u1, const DVect3& u2) {
        SpringML& s = addSegment(*m.lattice, p1, {});
        s.setArea(area);
        Node& a = m.nodeAt(s.end1());
        Node& b = m.nodeAt(s.end2());
        b.material() = 1;
        a.totalDisp() = u1;
        b.totalDisp() = u2;
        return s;
    }
};

TEST(SpringForceRecomputation, voronoiSpringTakesNormalAndShearOfTheRelativeDisplacement) {
    ForceModel f;
    // L = 2 m along x, A = 0.5 m2: k = 0.5 c (K1 + K2) A / L; F = F0 + k u (normal and shear).
    const DVect3 u(1e-4, 2e-5, -3e-5);
    // Both ends share a shift of 1e-5 along x, which has to cancel: only u may produce force.
    SpringML& s = f.spring({2.0, 0.0, 0.0}, 0.5, u + DVect3(1e-5, 0.0, 0.0), {1e-5, 0.0, 0.0});
    s.normalForceRef() = DVect3(1.0, 2.0, 3.0);
    f.m.lattice->services().recomputeSpringForces(f.m.lattice->springs(), f.m.lattice->nodeArray(),
                                                  f.m.lattice->runSettings().materials, f.m.global);
    const double k = 0.5 * f.c * (f.K[0] + f.K[1]) * 0.5 / 2.0; // 1.317e10 N/m
    expectVector(DVect3(1.0, 2.0, 3.0) + u * k, s.normalForceRef(), 1e-6 * k * u.mag());
}

TEST(SpringForceRecomputation, brokenVoronoiSpringTakesTheNormalTermOnly) {
    ForceModel f;
    const DVect3 u(1e-4, 2e-5, -3e-5);
    // The spring lies along y, so of u only 2e-5 is normal to the facet. The force is 1.317e10 x
    // 2e-5 = 263400 N, and the x and z parts must vanish.
    SpringML& s = f.spring({0.0, 2.0, 0.0}, 0.5, u, {});
    s.setBrokenState(1);
    f.m.lattice->services().recomputeSpringForces(f.m.lattice->springs(), f.m.lattice->nodeArray(),
                                                  f.m.lattice->runSettings().materials, f.m.global);
    const double k = 0.5 * f.c * (f.K[0] + f.K[1]) * 0.5 / 2.0;
    expectVector(DVect3(0.0, k * 2e-5, 0.0), s.normalForceRef(), 1e-9 * k);
}

TEST(SpringForceRecomputation, jointedSpringActsAlongTheJointNormalTurnedTowardsEndOne) {
    ForceModel f;
    // Joint normal against p1 - p2 (p1 - p2 along +x): m = (0.6, 0.8, 0);
    // k = 0.5 (s1 + s2) 0.5 B (kn1 + kn2), no shear term.
    f.joint.normal_ = DVect3(-0.6, -0.8, 0.0);
    const DVect3 u(1e-4, 0.0, 5e-5);
    // The area of 0.3 does not enter the expected stiffness; for a jointed spring the size factors
    // take its place.
    SpringML& s = f.spring({1.0, 0.0, 0.0}, 0.3, u, {});
    s.setJointProp(&f.joint);
    // The other end stays at 1, which gives the 1.5 in the stiffness below.
    f.m.nodeAt(s.end2()).sizeFactor() = 0.5;
    f.m.lattice->services().recomputeSpringForces(f.m.lattice->springs(), f.m.lattice->nodeArray(),
                                                  f.m.lattice->runSettings().materials, f.m.global);
    const double k = 0.5 * 1.5 * 0.5 * f.B * (f.kn[0] + f.kn[1]); // 2.25e9 N/m
    const DVect3 m(0.6, 0.8, 0.0);
    // u along m is 6e-5 m, so the force is 135000 N, or (81000, 108000, 0). The z part of u is
    // perpendicular to m and adds nothing.
    expectVector(m * (k * u.dot(m)), s.normalForceRef(), 1e-9 * k);
}

TEST(SpringForceRecomputation, openAndPlainLatticeSpringsKeepTheirForce) {
    ForceModel f;
    const DVect3 u(1e-3, 1e-3, 1e-3);
    SpringML& open = f.spring({1.0, 0.0, 0.0}, 0.5, u, {});
    open.setAperture(1e-6);
    // With neither area nor joint there is no facet to recompute, so the force stays.
    SpringML& plain = f.spring({1.0, 0.0, 0.0}, 0.0, u, {});
    SpringML& closed = f.spring({1.0, 0.0, 0.0}, 0.5, u, {});
    closed.setAperture(-1e-6); // a closed gap counts as not open
    for (SpringML* s : {&open, &plain, &closed})
        s->normalForceRef() = DVect3(4.0, 5.0, 6.0);
    f.m.lattice->services().recomputeSpringForces(f.m.lattice->springs(), f.m.lattice->nodeArray(),
                                                  f.m.lattice->runSettings().materials, f.m.global);
    expectVector(DVect3(4.0, 5.0, 6.0), open.normalForceRef(), 0.0);
    expectVector(DVect3(4.0, 5.0, 6.0), plain.normalForceRef(), 0.0);
    // Here k is 2.634e10 N/m, and 1e-3 m of opening gives about 2.6e7 N, far above both the bound
    // and the starting 4 N.
    EXPECT_GT(closed.normalForceRef().x(), 1e6);
}

TEST(SpringForceRecomputation, refusesAMaterialWithoutRecord) {
    ForceModel f;
    SpringML& s = f.spring({1.0, 0.0, 0.0}, 0.5, {}, {});
    // Two records make 0 and 1 the valid indices, so 2 is the first without one.
    f.m.nodeAt(s.end2()).material() = 2;
    EXPECT_THROW(f.m.lattice->services().recomputeSpringForces(f.m.lattice->springs(), f.m.lattice->nodeArray(),
                                                               f.m.lattice->runSettings().materials, f.m.global),
                 Exception);
}

} // namespace
