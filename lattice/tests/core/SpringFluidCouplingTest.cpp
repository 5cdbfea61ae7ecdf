// A spring's coupling to the fluid network: hydraulic start value, matrix
// flow, fluid values and fracture permeability.

#include "SpringTestModel.h"

#include "core/JointProp.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHContainer.h"

#include "gorsk/Exception.h"
#include "gorsk/SymTensor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace morvellattice;
using springtest::TestModel;

namespace {

std::unique_ptr<SpringML> springBetween(int64_t a, int64_t b) {
    std::unique_ptr<SpringML> s(new SpringML);
    s->setEnd1(a);
    s->setEnd2(b);
    return s;
}

// A fluid joint of aperture 1 mm with the model's aperture cap of 0.9 mm
// (its effective aperture) and a borehole network whose proppant
// permeability is 5 at every stress: conductivity 5 x the capped aperture.
struct TypicalElement {
    FJoint element{0};
    explicit TypicalElement(TestModel& m) {
        m.global.fluid().allowApertureChange = true;
        m.global.fluid().apertureCapMode = 1;
        m.global.fluid().fixedApertureCap = 9e-4;
        auto* boreholes = new FluidBHContainer(1000.0);
        boreholes->conductivityStressTable_ = {{5.0, 0.0, 0.0}, {5.0, 1.0, 0.0}};
        m.global.adoptBoreholeNetwork(boreholes);
        element.pressure_ = 1e6;
        element.saturation_ = 0.4;
        element.proppantConcentration_ = 0.2;
        element.aperture_ = 1e-3;
        element.editProppant().proppantStress = 7.0;
    }
};

void expectTensor(const SymTensor& expected, const SymTensor& actual, double tol) {
    EXPECT_NEAR(expected.xx(), actual.xx(), tol);
    EXPECT_NEAR(expected.yy(), actual.yy(), tol);
    EXPECT_NEAR(expected.zz(), actual.zz(), tol);
    EXPECT_NEAR(expected.xy(), actual.xy(), tol);
    EXPECT_NEAR(expected.xz(), actual.xz(), tol);
    EXPECT_NEAR(expected.yz(), actual.yz(), tol);
}

} // namespace

TEST(SpringHydraulicStart, facetOrSizeStiffnessOverTheScaledArea) {
    TestModel m({{1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}}, 2);
    m.global.geometry().resolution = 0.2;
    m.global.constants().latticeConstantG = 2.0;
    m.node(1).sizeFactor() = 2.0;
    m.node(1).material() = 1;
    m.material(0).bulkModulus() = 1e10;
    m.material(1).bulkModulus() = 3e10;
    m.editTerms(0, [&](LatticeMaterial& row) { row.normalStiffness = 1e8; });
    m.editTerms(1, [&](LatticeMaterial& row) { row.normalStiffness = 3e8; });
    std::unique_ptr<SpringML> s = springBetween(0, 1);
    // kn / (g res^2 s^2) with g res^2 s^2 = 2 x 0.04 x 2.25 = 0.18.
    // Without facet kn = s 0.5 j (kn1 + kn2) = 1.5 x 0.5 x 4e8.
    EXPECT_NEAR(3e8 / 0.18, s->hydraulicStartValue(m.global, *m.lattice, m.node(0), m.node(1)), 1e-3);
    // With a facet kn = p1 mean(K) area / L = 1.42 x 2e10 x 0.01 / 1.
    s->setArea(0.01);
    EXPECT_NEAR(2.84e8 / 0.18, s->hydraulicStartValue(m.global, *m.lattice, m.node(0), m.node(1)), 1e-3);
    // Coincident nodes fall back to the size stiffness instead of dividing by 0.
    EXPECT_NEAR(3e8 / 0.18, s->hydraulicStartValue(m.global, *m.lattice, m.node(1), m.node(2)), 1e-3);
}

TEST(SpringHydraulicStart, createFluidJointDoesNothingWithoutNetworkOrForAJoint) {
    TestModel m({{1.0, 0.0, 0.0}, {0.0, 0.0, 0.0}});
    m.global.geometry().resolution = 0.2;
    std::unique_ptr<SpringML> s = springBetween(0, 1);
    s->normalForceRef() = {1.0, 2.0, 3.0};
    s->createFluidJoint(m.node(0), m.node(1), false, 0.0);
    EXPECT_EQ(DVect3(1.0, 2.0, 3.0), s->normalForceRef());
    EXPECT_EQ(0.0, s->getHydraulicStart());
    JointProp joint;
    s->setJointProp(&joint);
    s->createFluidJoint(m.node(0), m.node(1), false, 0.0);
    EXPECT_EQ(DVect3(1.0, 2.0, 3.0), s->normalForceRef());
    s->setJointProp(nullptr);
}

TEST(SpringMatrixFlow, pressureDifferenceTimesPermeabilityAlongTheSpring) {
    TestModel m({{1.0, 0.0, 0.0}, {0.5, 0.0, 0.0}, {0.5, 0.5, 0.0}, {0.0, 0.0, 0.0}}, 2);
    for (int i : {0, 2}) {
        m.node(i).valueSum_ = 6e6; // mean 3e6 over two contributions
        m.node(i).sumCount_ = 2;
    }
    for (int i : {1, 3}) {
        m.node(i).valueSum_ = 1e6;
        m.node(i).sumCount_ = 1;
    }
    m.editTerms(0, [&](LatticeMaterial& row) { row.permeability = 2e-12; });
    m.node(1).material() = 1;
    m.editTerms(1, [&](LatticeMaterial& row) { row.permeability = 4e-12; });
    const double f = 1e3;

    // Isotropic: K = (2e-12 + 4e-12) x 0.5; q = 2e6 x 12 x 1e3 x 3e-12 / 0.5.
    std::unique_ptr<SpringML> s = springBetween(0, 1);
    EXPECT_NEAR(0.144, s->matrixFlowRate(false, f), 1e-15);
    EXPECT_NEAR(0.144 * 377.38864623, s->matrixFlowRate(true, f), 1e-12);
    // Reversed ends reverse the flow.
    EXPECT_NEAR(-0.144, springBetween(1, 0)->matrixFlowRate(false, f), 1e-15);

    // Anisotropic: u^T T u along (1, 1, 0) / sqrt 2 = 0.5 Txx + 0.5 Tyy + Txy = 2e-12.
    SymTensor t(1e-12, 2e-12, 3e-12, 0.5e-12, 0.2e-12, 0.1e-12);
    m.editTerms(0, [&](LatticeMaterial& row) {
        row.anisotropic = true;
        row.permeabilityTensor = t;
    });
    m.editTerms(1, [&](LatticeMaterial& row) { row.permeabilityTensor = t; });
    std::unique_ptr<SpringML> oblique = springBetween(2, 3);
    EXPECT_NEAR(2e6 * 12.0 * f * 2e-12 / std::sqrt(0.5), oblique->matrixFlowRate(false, f), 1e-15);

    // Same mean pressure, no contributions, or coincident nodes: no flow.
    m.node(1).valueSum_ = 3e6;
    EXPECT_EQ(0.0, s->matrixFlowRate(false, f));
    m.node(0).sumCount_ = 0;
    m.node(1).sumCount_ = 0;
    EXPECT_EQ(0.0, s->matrixFlowRate(false, f));
    m.node(0).pos() = m.node(1).pos();
    EXPECT_EQ(0.0, springBetween(0, 1)->matrixFlowRate(false, f));
    // Without a fluid network there is no active fluid and no flow.
    EXPECT_EQ(0.0, oblique->matrixFlowRate(false));
}

TEST(SpringFluidValues, kindsReadTheElementWithTheImperialFlag) {
    TestModel m({{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}});
    TypicalElement typical(m);
    FJoint& element = typical.element;
    std::unique_ptr<SpringML> s(new SpringML);
    const double aperture = 2e-3;
    EXPECT_EQ(0.0, s->fluidValue(false, aperture, 7)); // no element

    s->setFluidElement(&element);
    struct Case {
        int kind;
        double si;
        double imperial;
    };
    // Imperial: m -> in, Pa -> psi; conductivity of 2e-3 in (capped by the
    // aperture only in SI) in mD ft.
    const double inches = 39.37007874015748, psi = 1.450377438972831e-4;
    const Case cases[] = {{0, 1e-3, 1e-3 * inches},
                          {1, 5e-3, element.getConductivity(true, aperture)},
                          {2, 0.2, 0.2},
                          {3, 9e-4, 9e-4},
                          {4, 1e6, 1e6 * psi},
                          {5, 7.0, 7.0},
                          {6, 0.4, 0.4},
                          {7, 1.0, 1.0},
                          {8, 0.0, 0.0},
                          {-1, 0.0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_DOUBLE_EQ(c.si, s->fluidValue(false, aperture, c.kind));
        EXPECT_DOUBLE_EQ(c.imperial, s->fluidValue(true, aperture, c.kind));
    }
    EXPECT_GT(element.getConductivity(true, aperture), 0.0);
    EXPECT_EQ(static_cast<const IFJoint*>(&element), s->fluidElement());
    s->setFluidElement(nullptr);
}

TEST(SpringPermeability, addsKTimesTheProjectionAcrossTheSpring) {
    TestModel m({{0.0, 0.0, 0.0}, {0.6, 0.8, 0.0}});
    m.global.geometry().resolution = 0.2; // spring radius r = 0.2
    TypicalElement typical(m);
    FJoint& element = typical.element;
    std::unique_ptr<SpringML> s = springBetween(0, 1);
    const double aperture = 2e-3;
    // I - n n for n = (0.6, 0.8, 0): xx 0.64, yy 0.36, zz 1, xy -0.48.
    const SymTensor projection(0.64, 0.36, 1.0, -0.48, 0.0, 0.0);

    SymTensor sum(1.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    EXPECT_FALSE(s->addPermeability(m.lattice, &sum, aperture, true)); // no element
    expectTensor(SymTensor(1.0, 0.0, 0.0, 0.0, 0.0, 0.0), sum, 0.0);

    s->setFluidElement(&element);
    EXPECT_TRUE(s->addPermeability(m.lattice, nullptr, aperture, true));

    // Proppant stress present: k = conductivity(2e-3) r^2 = 5e-3 x 0.04.
    sum = SymTensor();
    EXPECT_TRUE(s->addPermeability(m.lattice, &sum, aperture, false));
    expectTensor(projection.mul(2e-4), sum, 1e-18);

    // No proppant stress: cubic law w^3 r^2 / 12 with the effective aperture, else 0.
    element.editProppant().proppantStress = 0.0;
    sum = SymTensor();
    EXPECT_TRUE(s->addPermeability(m.lattice, &sum, aperture, true));
    expectTensor(projection.mul(std::pow(9e-4, 3) * 0.04 / 12.0), sum, 1e-24);
    sum = SymTensor();
    EXPECT_TRUE(s->addPermeability(m.lattice, &sum, aperture, false));
    expectTensor(SymTensor(), sum, 0.0);
    s->setFluidElement(nullptr);
}

TEST(SpringEndNodes, stateBit32OnEitherEndNode) {
    TestModel m({{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}});
    std::unique_ptr<SpringML> s = springBetween(0, 1);
    EXPECT_FALSE(s->endNodeHasStateBit32(*m.lattice));
    m.node(1).state() = Node::bit(32);
    EXPECT_TRUE(s->endNodeHasStateBit32(*m.lattice));
    m.node(1).state() = Node::bit(33) | Node::bit(31);
    EXPECT_FALSE(s->endNodeHasStateBit32(*m.lattice));
    m.node(0).state() = Node::bit(32);
    EXPECT_TRUE(s->endNodeHasStateBit32(*m.lattice));
}
