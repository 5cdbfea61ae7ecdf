// Initial spring forces from the in-situ stress: hand-computed forces for a
// uniaxial and a gradient field, and the rules that skip or mark springs.
// A spring without facet takes the traction on its contact area
// A = p1 res s L / 3 (1.42 x 0.5 x s x L / 3); a closed joint without facet
// the strain rule.

#include "SpringTestModel.h"

#include "core/FlatJoint.h"
#include "core/JointProp.h"
#include "core/SpringML.h"
#include "core/SpringSB.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace morvellattice;
using springtest::TestModel;

namespace {

// K = 10 GPa, G = 6 GPa: nu = 0.25, f = 1.42 / (3 (1 - 2 nu)) = 0.94667
// (the strain rule of a closed joint); resolution 0.5.
struct StressModel : TestModel {
    StressModel() : TestModel({}, 2) {
        global.geometry().resolution = 0.5;
        for (int i = 0; i < 2; ++i) {
            material(i).bulkModulus() = 10e9;
            material(i).shearModulus() = 6e9;
        }
    }
};

// A node with a pore pressure, as the sub-lattice's nodes carry one.
class PorousNode : public Node {
public:
    double porePressure() const override { return pressure; }
    double pressure = 0.0;
};

Spring::StressField uniaxial(double szz) {
    Spring::StressField f;
    f.stress[2] = szz;
    return f;
}

void expectForce(const DVect3& expected, const DVect3& actual, double relTol = 1e-12) {
    const double tol = relTol * expected.mag();
    EXPECT_NEAR(expected.x(), actual.x(), tol);
    EXPECT_NEAR(expected.y(), actual.y(), tol);
    EXPECT_NEAR(expected.z(), actual.z(), tol);
}

} // namespace

TEST(SpringInitialStress, uniaxialStressOnAVerticalSpringWithoutFacet) {
    StressModel m;
    Node& a = m.addNode({0.0, 0.0, -100.0});
    Node& b = m.addNode({0.0, 0.0, -100.5});
    std::unique_ptr<SpringML> s(new SpringML);
    // -25/24 A Szz with A = 1.42 x 0.5 x 1 x 0.5 / 3: half the force the
    // strain rule gives along a uniaxial stress, with no pull across it.
    s->applyInitialStress(m.global, a, b, uniaxial(-1e7));
    expectForce({0.0, 0.0, 1232638.888888889}, s->normalForceRef());
    EXPECT_EQ(1, a.springCount_);
    EXPECT_EQ(1, b.springCount_);
    EXPECT_FALSE(s->hasFlag(Spring::REGION_STRESS));
}

// Under a compressive stress whose least value is below nu / (1 + nu) of the
// sum (20 of 115 MPa), the strain rule would pull a spring along the least
// stress; the traction compresses every contact, by A (n . S n) along n.
TEST(SpringInitialStress, everyContactIsCompressedUnderACompressiveStress) {
    StressModel m;
    Spring::StressField field;
    field.stress[0] = 2e7; // xx, the least
    field.stress[1] = 4.5e7;
    field.stress[2] = 5e7;
    const DVect3 directions[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, -2, 3}};
    for (const DVect3& direction : directions) {
        const DVect3 u = direction.unit();
        Node& a = m.addNode(u * 0.5);
        Node& b = m.addNode({0.0, 0.0, 0.0});
        std::unique_ptr<SpringML> s(new SpringML);
        s->applyInitialStress(m.global, a, b, field);
        const double nSn = 2e7 * u.x() * u.x() + 4.5e7 * u.y() * u.y() + 5e7 * u.z() * u.z();
        const double area = 1.42 * 0.5 * 0.5 / 3.0;
        EXPECT_NEAR(-25.0 / 24.0 * area * nSn, s->normalForceRef().dot(u), 1e-9 * area * nSn)
            << direction.x() << " " << direction.y() << " " << direction.z();
    }
}

TEST(SpringInitialStress, gradientStressIsTakenAtTheMeanElevation) {
    StressModel m;
    // Lithostatic-like gradient only: Szz = -22500 zm at zm = -1000.25.
    Node& a = m.addNode({0.0, 0.0, -1000.0});
    Node& b = m.addNode({0.0, 0.0, -1000.5});
    Spring::StressField field;
    field.gradient[2] = 22500.0;
    std::unique_ptr<SpringML> s(new SpringML);
    s->applyInitialStress(m.global, a, b, field);
    expectForce({0.0, 0.0, -2774130.859375}, s->normalForceRef());

    // A full tensor with gradients on an oblique spring of mean size 1.25:
    // -25/24 A (S n), A = 1.42 x 0.5 x 1.25 x sqrt(0.5) / 3.
    Node& c = m.addNode({1.0, 2.0, -200.0});
    Node& d = m.addNode({0.6, 1.7, -200.5});
    d.sizeFactor() = 1.5;
    Spring::StressField full;
    const double s0[6] = {-5e6, -6e6, -1e6, 1e5, 2e5, 3e5}; // xx yy zz xy yz xz
    const double g[6] = {1.2e4, 1.4e4, 2.4e4, 100, 200, 300};
    for (int i = 0; i < 6; ++i) {
        full.stress[i] = s0[i];
        full.gradient[i] = g[i];
    }
    std::unique_ptr<SpringML> oblique(new SpringML);
    oblique->applyInitialStress(m.global, c, d, full);
    expectForce({253539.95225694447, 243728.14670138888, -653004.3185763889}, oblique->normalForceRef());

    // With a facet the force is -25/24 area (S n), whatever the moduli.
    std::unique_ptr<SpringML> facet(new SpringML);
    facet->setArea(0.02);
    facet->applyInitialStress(m.global, c, d, full);
    expectForce({24240.651656464084, 23302.55666008993, -62432.96204747699}, facet->normalForceRef());
}

TEST(SpringInitialStress, springsThatKeepTheirForce) {
    StressModel m;
    Node& a = m.addNode({0.0, 0.0, -100.0});
    Node& b = m.addNode({0.0, 0.0, -100.5});
    const DVect3 before(1.0, 2.0, 3.0);
    JointProp joint;
    joint.normal_ = {0.0, 0.0, 1.0};
    struct Case {
        const char* name;
        double area;
        bool jointed;
        double aperture;
        uint32_t flags;
    };
    const Case cases[] = {
        {"Voronoi spring cut by a joint", 0.02, true, 0.0, 0},
        {"open joint", 0.0, true, 1e-4, 0},
        {"given its force by a region", 0.0, false, 0.0, Spring::REGION_STRESS},
    };
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<SpringML> s(new SpringML);
        s->normalForceRef() = before;
        s->setArea(c.area);
        s->setJointProp(c.jointed ? &joint : nullptr);
        s->setAperture(c.aperture);
        s->setFlags(c.flags);
        s->applyInitialStress(m.global, a, b, uniaxial(-1e7));
        EXPECT_EQ(before, s->normalForceRef());
        // Counted on its nodes all the same.
        ++count;
        EXPECT_EQ(count, a.springCount_);
        EXPECT_EQ(count, b.springCount_);
        s->setJointProp(nullptr);
    }

    // The moduli do not enter the traction: nu = 0.5 (G = 0) carries the
    // stress as nu = 0.25 does.
    for (int i = 0; i < 2; ++i)
        m.material(i).shearModulus() = 0.0;
    std::unique_ptr<SpringML> s(new SpringML);
    s->normalForceRef() = before;
    s->applyInitialStress(m.global, a, b, uniaxial(-1e7));
    expectForce({0.0, 0.0, 1232638.888888889}, s->normalForceRef());
}

TEST(SpringInitialStress, jointNormalReplacesTheSpringDirection) {
    StressModel m;
    Node& a = m.addNode({0.0, 0.0, -100.0});
    Node& b = m.addNode({0.0, 0.0, -100.5});
    JointProp joint;
    joint.normal_ = {0.0, 0.0, -1.0}; // turned towards u = +z
    std::unique_ptr<SpringML> s(new SpringML);
    s->setJointProp(&joint);
    s->applyInitialStress(m.global, a, b, uniaxial(-1e7));
    expectForce({0.0, 0.0, 2465277.777777778}, s->normalForceRef());
    // Across the spring the uniaxial z stress acts through nu (e = -nu Szz,
    // T = -0.25 x the vertical force), and a normal with n . u = 0 is negated.
    joint.normal_ = {1.0, 0.0, 0.0};
    s->applyInitialStress(m.global, a, b, uniaxial(-1e7));
    expectForce({0.25 * 2465277.777777778, 0.0, 0.0}, s->normalForceRef());
    s->setJointProp(nullptr);
}

TEST(SpringInitialStress, regionRuleMarksOnlySpringsTouchingTheRegion) {
    StressModel m;
    Node& a = m.addNode({0.0, 0.0, -1000.0});
    Node& b = m.addNode({0.0, 0.0, -1000.5});
    Spring::StressField field;
    field.gradient[2] = 22500.0;
    a.regionNumber_ = 3;
    b.regionNumber_ = 4;

    std::unique_ptr<SpringML> other(new SpringML);
    other->applyRegionInitialStress(m.global, a, b, -1000.0, 5, field);
    EXPECT_EQ(DVect3(), other->normalForceRef());
    EXPECT_FALSE(other->hasFlag(Spring::REGION_STRESS));

    // Elevation from the region's reference: zm = -0.25, Szz = 5625.
    std::unique_ptr<SpringML> s(new SpringML);
    s->applyRegionInitialStress(m.global, a, b, -1000.0, 4, field);
    expectForce({0.0, 0.0, -693.359375}, s->normalForceRef());
    EXPECT_TRUE(s->hasFlag(Spring::REGION_STRESS));
    EXPECT_EQ(0, a.springCount_);
    // The lattice-wide rule then only counts it.
    s->applyInitialStress(m.global, a, b, field);
    expectForce({0.0, 0.0, -693.359375}, s->normalForceRef());
    EXPECT_EQ(1, a.springCount_);

    // An open joint is left alone and not marked.
    JointProp joint;
    std::unique_ptr<SpringML> open(new SpringML);
    open->setJointProp(&joint);
    open->setAperture(1e-4);
    open->applyRegionInitialStress(m.global, a, b, -1000.0, 4, field);
    EXPECT_FALSE(open->hasFlag(Spring::REGION_STRESS));
    open->setJointProp(nullptr);
}

TEST(SpringInitialStress, subLatticeSpringAddsThePorePressureTerm) {
    StressModel m;
    m.material(0).biotCoefficient = 0.8;
    m.material(1).biotCoefficient = 0.8;
    PorousNode* a = new PorousNode;
    PorousNode* b = new PorousNode;
    a->pos() = {0.0, 0.0, -100.0};
    b->pos() = {0.0, 0.0, -100.5};
    a->pressure = 2e6;
    b->pressure = 4e6;
    m.lattice->nodeArray().push_back(a);
    m.lattice->nodeArray().push_back(b);
    std::unique_ptr<SpringSB> s(new SpringSB);
    s->setFlags(Spring::SUB_LATTICE);
    s->matrixPressureRef() = 5e6;
    // alpha p A with A = L res s 1.42 / 2.73 = 0.5 x 0.5 x 1.42 / 2.73.
    s->applyInitialStress(m.global, *a, *b, uniaxial(-1e7));
    expectForce({0.0, 0.0, 1232638.888888889 + 312087.91208791203}, s->normalForceRef());
    EXPECT_DOUBLE_EQ(2e6, s->matrixPressureRef());

    // With a facet A = 0.941 area.
    std::unique_ptr<SpringSB> facet(new SpringSB);
    facet->setFlags(Spring::SUB_LATTICE);
    facet->setArea(0.02);
    facet->applyInitialStress(m.global, *a, *b, Spring::StressField());
    expectForce({0.0, 0.0, 0.8 * 3e6 * 0.02 * 0.941}, facet->normalForceRef());
}

TEST(SpringInitialStress, flatJointContactsShareTheNormalForce) {
    StressModel m;
    Node& a = m.addNode({0.0, 0.0, -100.0});
    Node& b = m.addNode({0.3, 0.4, -100.5});
    std::unique_ptr<SpringML> s(new SpringML);
    s->setFlatJoint(new FlatJoint);
    s->getFlatJoint()->createContacts(4);
    s->applyInitialStress(m.global, a, b, uniaxial(-1e7));
    DVect3 total;
    for (int i = 0; i < 4; ++i)
        total += s->flatJoint()->element(i)->force(false);
    expectForce(s->normalForceRef(), total);
    expectForce(s->normalForceRef() / 4.0, s->flatJoint()->element(3)->force(false));

    // None to share with.
    s->getFlatJoint()->createContacts(0);
    s->applyInitialStress(m.global, a, b, uniaxial(-1e7));
    EXPECT_EQ(0, s->flatJoint()->elementCount());
}
