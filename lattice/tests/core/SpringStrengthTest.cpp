// Breaking strengths, joint assignment and elastic energy of a spring.

#include "SpringTestModel.h"

#include "core/JointProp.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace morvellattice;
using springtest::TestModel;

namespace {

// Two materials; the spring runs from node 0 (x = 1, size 1, material 0)
// to node 1 (origin, size 2, material 1): s = 1.5, u = +x.
struct StrengthModel : TestModel {
    StrengthModel() : TestModel({{1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}}, 2) {
        global.geometry().resolution = 0.2;
        node(1).sizeFactor() = 2.0;
        node(1).material() = 1;
        material(0).tensileStrength = 5e6;
        material(1).tensileStrength = 7e6;
        material(0).fractureToughness = 1e6;
        material(1).fractureToughness = 2e6;
        editTerms(0, [&](LatticeMaterial& row) { row.tensileStrength = 100.0; });
        editTerms(1, [&](LatticeMaterial& row) { row.tensileStrength = 300.0; });
        editTerms(0, [&](LatticeMaterial& row) { row.toughness = 10.0; });
        editTerms(1, [&](LatticeMaterial& row) { row.toughness = 30.0; });
        spring->setEnd1(0);
        spring->setEnd2(1);
    }
    std::pair<double, double> strengths() const {
        double t = 0.0, k = 0.0;
        spring->computeStrength(t, k);
        return {t, k};
    }
    std::unique_ptr<SpringML> spring{new SpringML};
};

} // namespace

TEST(SpringStrength, voronoiSpringUsesItsFacetAndOthersTheLatticeTerms) {
    StrengthModel m;
    JointProp joint;
    struct Case {
        const char* name;
        double area;
        JointProp* joint;
        uint8_t broken;
        double tensile;
        double toughness;
    };
    // Facet: area mean(T) p2, area mean(KIc) p2 / (p3 sqrt(s res)).
    // Terms: mean(tensile term) s^2, mean(toughness term) s sqrt(s).
    const double facetTensile = 0.01 * 6e6 * 1.15;
    const double facetToughness = 11168.10179310179;
    const double termTensile = 200.0 * 2.25;
    const double termToughness = 20.0 * 1.5 * std::sqrt(1.5);
    const Case cases[] = {
        {"intact Voronoi spring", 0.01, nullptr, 0, facetTensile, facetToughness},
        {"Voronoi spring cut by a joint", 0.01, &joint, 0, termTensile, termToughness},
        {"broken Voronoi spring", 0.01, nullptr, 1, termTensile, termToughness},
        {"spring without facet", 0.0, nullptr, 0, termTensile, termToughness},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.spring->setArea(c.area);
        m.spring->setJointProp(c.joint);
        m.spring->setBrokenState(c.broken);
        const auto [t, k] = m.strengths();
        EXPECT_NEAR(c.tensile, t, 1e-9 * c.tensile);
        EXPECT_NEAR(c.toughness, k, 1e-9 * c.toughness);
    }
    m.spring->setJointProp(nullptr);
}

TEST(SpringStrength, anisotropyScalesOnlyWhenBothMaterialsAreAnisotropic) {
    StrengthModel m;
    const double tensile = 450.0;
    const double toughness = 20.0 * 1.5 * std::sqrt(1.5);
    m.material(0).strengthAnisotropyRatio = 1.5;
    m.material(1).strengthAnisotropyRatio = 2.5;
    m.material(0).toughnessAnisotropyRatio = 3.0;
    m.material(1).toughnessAnisotropyRatio = 3.0;
    struct Case {
        const char* name;
        bool anisotropic0, anisotropic1;
        DVect3 normal0, normal1;
        double tensileFactor, toughnessFactor; // F(mean ratio) with c = 0.175
    };
    const Case cases[] = {
        // Mean normal (1, 1, 0) / sqrt 2 against the spring along x: cos^2 = 1/2.
        {"at 45 degrees", true, true, {1, 0, 0}, {0, 1, 0}, 1.6842105263157894, 2.368421052631578},
        {"along the normal", true, true, {1, 0, 0}, {1, 0, 0}, 2.736842105263157, 4.473684210526315},
        {"across the normal", true, true, {0, 0, 1}, {0, 0, 1}, 0.631578947368421, 0.26315789473684204},
        {"only one anisotropic", true, false, {1, 0, 0}, {1, 0, 0}, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.material(0).anisotropic = c.anisotropic0;
        m.material(1).anisotropic = c.anisotropic1;
        m.material(0).anisotropyNormal = c.normal0;
        m.material(1).anisotropyNormal = c.normal1;
        const auto [t, k] = m.strengths();
        EXPECT_NEAR(tensile * c.tensileFactor, t, 1e-9 * t);
        EXPECT_NEAR(toughness * c.toughnessFactor, k, 1e-9 * k);
    }
    // Isotropic ratios leave the strengths as they are.
    for (int i = 0; i < 2; ++i) {
        m.material(i).anisotropic = true;
        m.material(i).strengthAnisotropyRatio = 1.0;
        m.material(i).toughnessAnisotropyRatio = 1.0;
    }
    const auto [t, k] = m.strengths();
    EXPECT_NEAR(tensile, t, 1e-12 * tensile);
    EXPECT_NEAR(toughness, k, 1e-12 * toughness);
}

TEST(SpringStrength, needsAModelAndKnownMaterials) {
    std::unique_ptr<SpringML> lone(new SpringML);
    double t = 0.0, k = 0.0;
    EXPECT_THROW(lone->computeStrength(t, k), Exception);
    StrengthModel m;
    m.node(1).material() = 5;
    EXPECT_THROW(m.strengths(), Exception);
}

TEST(SpringJointAssignment, copiesTheJointAndFindsThePlaneCrossing) {
    StrengthModel m;
    JointProp joint;
    joint.normal_ = {1.0, 0.0, 0.0};
    joint.cohesion_ = 2e6;
    joint.tensileStrength_ = 1e6;
    m.spring->setFlags(Spring::IMPERMEABLE_JOINT);
    // Spring line from node 0 (x = 1) along +x meets the plane x = 0.25 at t = -0.75.
    EXPECT_TRUE(m.spring->assignJoint(&joint, {0.25, 5.0, -3.0}, 0.7, 3e10, 1e10, true, 2e-4, 2, true, *m.lattice));
    const SpringML& s = *m.spring;
    EXPECT_EQ(&joint, s.getJointProp());
    EXPECT_DOUBLE_EQ(-0.75, s.jointCrossing());
    EXPECT_EQ(0.7, s.jointValue());
    EXPECT_EQ(0.7, s.initialJointValue());
    EXPECT_EQ(3e10, s.normalStiffness());
    EXPECT_EQ(1e10, s.shearStiffness());
    EXPECT_EQ(2e6, s.jointCohesion());
    EXPECT_EQ(1e6, s.jointTensileStrength());
    EXPECT_EQ(2e-4, s.apertureValue());
    EXPECT_EQ(2e-4, s.initialAperture());
    EXPECT_EQ(2, s.jointFlag_);
    // Bit 0 of the joint flag is 0: the impermeable mark is cleared.
    EXPECT_EQ(uint32_t(Spring::INITIAL_CRACK_PROPAGATION | Spring::EXCLUDE_FROM_SUB_LATTICE), s.flagWord());

    // A later joint parallel to the line: no crossing, t kept, old marks kept.
    JointProp parallel;
    parallel.normal_ = {0.0, 1.0, 0.0};
    EXPECT_FALSE(m.spring->assignJoint(&parallel, {}, 0.0, 0.0, 0.0, false, 0.0, 1, false, *m.lattice));
    EXPECT_DOUBLE_EQ(-0.75, s.jointCrossing());
    EXPECT_EQ(&parallel, s.getJointProp());
    EXPECT_EQ(
        uint32_t(Spring::INITIAL_CRACK_PROPAGATION | Spring::EXCLUDE_FROM_SUB_LATTICE | Spring::IMPERMEABLE_JOINT),
        s.flagWord());
    m.spring->setJointProp(nullptr);
    EXPECT_THROW(m.spring->assignJoint(nullptr, {}, 0.0, 0.0, 0.0, false, 0.0, 1, false, *m.lattice), Exception);
}

TEST(SpringStrainEnergy, splitsTheForceAlongTheSpringOrItsJoint) {
    StrengthModel m;
    m.editTerms(0, [&](LatticeMaterial& row) { row.normalStiffness = 1e9; });
    m.editTerms(1, [&](LatticeMaterial& row) { row.normalStiffness = 1e9; });
    SpringML& s = *m.spring;
    // kn = 0.5 (1e9 + 1e9) = 1e9, ks = 0.1 kn without facet;
    // E = (3e3^2 / 1e9 + 4e3^2 / 1e8) / 2 = 0.0845 J.
    s.normalForceRef() = {3e3, 4e3, 0.0};
    EXPECT_EQ(0.0, s.updateStrainEnergy(*m.lattice, 0.5)); // first update: no change
    EXPECT_NEAR(0.0845, s.strainEnergy(), 1e-15);

    // A joint normal against u is turned around: the same split.
    JointProp joint;
    joint.normal_ = {-1.0, 0.0, 0.0};
    s.setJointProp(&joint);
    s.setArea(0.01); // facet: ks = kn
    const double e = 0.5 * (9e6 / 1e9 + 16e6 / 1e9);
    EXPECT_NEAR(e - 0.0845, s.updateStrainEnergy(*m.lattice, 0.5), 1e-15);
    EXPECT_NEAR(e, s.strainEnergy(), 1e-15);
    s.setJointProp(nullptr);

    // No force: 0 stored; the change is reported against the previous value.
    s.normalForceRef() = {};
    EXPECT_NEAR(-e, s.updateStrainEnergy(*m.lattice, 0.5), 1e-15);
    EXPECT_EQ(0.0, s.strainEnergy());
    EXPECT_EQ(0.0, s.updateStrainEnergy(*m.lattice, 0.5));
    // No stiffness: nothing stored instead of a division by zero.
    s.normalForceRef() = {1.0, 0.0, 0.0};
    EXPECT_EQ(0.0, s.updateStrainEnergy(*m.lattice, 0.0));
    EXPECT_EQ(0.0, s.strainEnergy());
}
