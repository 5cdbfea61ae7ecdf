// The spring-force and spring-property items over the fixture after a short
// run: the value of every spring drawn for each force type and filter, in
// either unit system; the limits that test the normal force whatever the
// type; the flat joint's contact forces and the stored force; the area and
// length with their strict cut-offs; mouse-over lines and captions.

#include "SpringItemsProbe.h"
#include "plotitems/springs/PlotItemSpringForce.h"
#include "plotitems/springs/PlotItemSpringLength.h"

#include "support/QtPrinters.h"

#include "core/FlatJoint.h"
#include "core/Spring.h"

#include <QLocale>

#include <cmath>
#include <limits>
#include <vector>

using namespace morvellattice;
using springtest::over;
using springtest::ownCaption;

namespace {

// Feet in a metre. Lengths take the factor once and areas twice.
constexpr double feet = 3.280839895013123;
// Pounds-force in a newton.
constexpr double lbf = 0.2248089;

struct SpringValueItems : ::testing::Test {
    void SetUp() override {
        fixture.run();
        lattice = fixture.global()->getLattice();
        // The tests mark springs 20, 30 and 40 by index.
        ASSERT_GT(lattice->springCount(), 100);
    }
    plotitemtest::PlotItemFixture fixture;
    ILattice* lattice = nullptr;
};

// One line the item should draw: the spring's own id and the value that colours it.
struct Drawn {
    int64_t id;
    double value;
};

// What the force item should draw, spring by spring.
std::vector<Drawn> expectedForces(const ILattice* lattice, int type, bool jointOnly, bool intactOnly, bool delta,
                                  double lower, double upper, bool field) {
    std::vector<Drawn> out;
    // The factor goes into F before the limits are tested, so the limits are in the units shown.
    // The two strengths at the end are taken as computeStrength fills them.
    const double f = field ? lbf : 1.0;
    for (int64_t i = 0; i < lattice->springCount(); ++i) {
        const ISpring* s = lattice->spring(i);
        if (jointOnly && !s->hasJointProp()) continue;
        if (intactOnly && s->brokenState() != 0) continue;
        // Points from end 2 to end 1; the sign of the normal force rests on this direction.
        const DVect3 d = lattice->nodePosition(s->end1(), false) - lattice->nodePosition(s->end2(), false);
        // Two ends at the same place would divide by zero, so the zero vector is kept and N
        // becomes 0.
        DVect3 n = d.mag() > 0.0 ? d / d.mag() : d;
        // A joint spring uses the joint's normal, turned to the same side as the line from end 2
        // to end 1. Without the turn, the sign of N would depend on which way the joint's normal
        // happens to point.
        if (s->hasJointProp()) n = s->jointNormal().dot(n) > 0.0 ? s->jointNormal() : s->jointNormal() * -1.0;
        DVect3 F;
        // A flat joint's force is the sum over its contacts and replaces the spring's normal
        // force. The joint put on spring 30 below gives (1,2,3) + (-4,5,6) = (-3,7,9).
        if (const IFlatJoint* j = s->flatJoint())
            for (int k = 0; k < j->elementCount(); ++k)
                F += j->element(k)->force(false);
        else
            F = s->normalForce(false);
        // The stored force is the one set through setShearForce, so the difference is taken on
        // whole vectors before N is formed.
        if (delta) F -= s->shearForce(false);
        F = F * f;
        const double N = F.dot(n);
        // Tension is strictly positive: N = 0 is dropped for type 1 but kept for type 0.
        if (type == 1 && N <= 0.0) continue;
        // Both limits are inclusive. With -10 to 10, a spring with N = 12 and a shear of 3 is left
        // out even when the shear is what is drawn.
        if (N < lower || N > upper) continue;
        double t = 0.0, k = 0.0;
        s->computeStrength(t, k);
        // Indexed by the force type; 0 and 1 share N and differ only in the test above. Type 2 is
        // the part of F across the normal: F = (3,4,0) with n = (1,0,0) gives N = 3 and a shear of
        // 4.
        const double values[] = {N, N, (F - n * N).mag(), t, k};
        out.push_back({s->id(), values[type]});
    }
    return out;
}

TEST_F(SpringValueItems, theForceItemDrawsEachTypeAndFilter) {
    // a broken spring, a flat-joint spring with two loaded contacts and a stored force on a third
    springtest::springAt(lattice, 20).setBrokenState(1);
    auto* joint = new FlatJoint;
    joint->createContacts(2);
    // The contact forces are written straight into the joint, so the sum is known without another
    // run.
    joint->contacts_[0].force_ = DVect3(1, 2, 3);
    joint->contacts_[1].force_ = DVect3(-4, 5, 6);
    springtest::springAt(lattice, 30).setFlatJoint(joint);
    // Stores half the current force, so the difference on this spring is half its force: a current
    // (8,0,0) less a stored (4,0,0) leaves (4,0,0).
    springtest::springAt(lattice, 40).setShearForce(lattice->spring(40)->normalForce(false) * 0.5);
    struct Case {
        const char* what;
        int type;
        bool joint, intact, delta;
        double lower, upper;
        bool field;
    };
    const double none = PlotItemSpringForce::noLimit;
    // Columns: type, joint springs only, intact springs only, difference, lower and upper limit,
    // field units.
    const Case cases[] = {
        {"normal tension (default)", 1, false, false, false, -none, none, false},
        {"normal", 0, false, false, false, -none, none, false},
        {"normal, field units", 0, false, false, false, -none, none, true},
        {"shear, every spring", 2, false, false, false, -none, none, false},
        {"shear limited by the normal force", 2, false, false, false, -10.0, 10.0, false},
        {"limit force total", 3, false, false, false, -none, none, false},
        {"limit force difference, field", 4, false, false, false, -none, none, true},
        {"joint springs only", 0, true, false, false, -none, none, false},
        {"intact springs only", 0, false, true, false, -none, none, false},
        {"current minus stored", 0, false, false, true, -none, none, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The unit system belongs to the model, not to the item, so it is set for each case before
        // generate reads it.
        fixture.model.useFieldUnits = c.field;
        PlotItemSpringForce item;
        item.setForceType(c.type);
        item.setHasJoint(c.joint);
        item.setExcludeBrokenSprings(c.intact);
        item.setDeltaCurrentStored(c.delta);
        item.setLowerLimit(c.lower);
        item.setUpperLimit(c.upper);
        item.generate(nullptr);
        const std::vector<Drawn> expected =
            expectedForces(lattice, c.type, c.joint, c.intact, c.delta, c.lower, c.upper, c.field);
        // The sizes must agree before the loop, which indexes the records and lines by the
        // expected list.
        ASSERT_EQ(expected.size(), item.records().size());
        ASSERT_EQ(int(expected.size()), item.lines().size());
        // An empty expectation would let the loop below pass without comparing anything.
        ASSERT_FALSE(expected.empty());
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(expected[k].id, item.records()[k].id);
            // The tolerance grows with the value: 1e-9 near zero, about 1e-6 for a force of 1000.
            EXPECT_NEAR(expected[k].value, item.lines().getValue(int(k)), 1e-9 * (1.0 + std::abs(expected[k].value)));
            // The record keeps the line's value as a float, so it is compared after the same
            // narrowing, exactly.
            EXPECT_EQ(float(item.lines().getValue(int(k))), item.records()[k].value);
            // The line's ID is the spring's own id here, not its place in the drawing.
            EXPECT_EQ(quint64(expected[k].id), item.lines().getID(int(k)));
        }
    }
    // the cases are sharp: the filters and the flat joint change what is drawn
    EXPECT_LT(expectedForces(lattice, 1, false, false, false, -none, none, false).size(),
              size_t(lattice->springCount()));
    // Type 2 without limits or filters drops nothing, so the smaller count after this one comes
    // from the limits alone.
    EXPECT_EQ(size_t(lattice->springCount()),
              expectedForces(lattice, 2, false, false, false, -none, none, false).size());
    EXPECT_LT(expectedForces(lattice, 2, false, false, false, -10.0, 10.0, false).size(),
              size_t(lattice->springCount()));
}

TEST_F(SpringValueItems, theForceItemNamesTheSpringAndItsForce) {
    PlotItemSpringForce item;
    // Type 0 without filters draws every spring, so record k is lattice spring k in the loop
    // below.
    item.setForceType(0);
    item.map().setOffset(DVect3(10, 0, 0)); // the record keeps the unmapped midpoint
    item.generate(nullptr);
    ASSERT_GT(item.records().size(), 2u);
    for (unsigned k : {0u, 1u}) {
        const springitems::SpringForceRecord& r = item.records()[k];
        const ISpring* s = lattice->spring(int64_t(k));
        const DVect3 mid = (lattice->nodePosition(s->end1(), false) + lattice->nodePosition(s->end2(), false)) * 0.5;
        // the spring of id 0 is named too
        EXPECT_EQ((QStringList{QStringLiteral("ID = %1 Pos=%2,%3,%4")
                                   .arg(s->id() + 1)
                                   .arg(double(float(mid.x())), 0, 'e', 3)
                                   .arg(double(float(mid.y())), 0, 'e', 3)
                                   .arg(double(float(mid.z())), 0, 'e', 3),
                               QStringLiteral("Force %1").arg(double(r.value), 0, 'e', 3)}),
                  over(item, k));
        // The drawn line does carry the offset. Its midpoint is half the sum of two neighbouring
        // vertices, starting at the object's first, and lies 10 further along x than the spring's
        // own.
        EXPECT_NEAR(mid.x() + 10.0,
                    item.lines().getVertex(item.lines().getObject(int(k)).first).x() / 2.0 +
                        item.lines().getVertex(item.lines().getObject(int(k)).first + 1).x() / 2.0,
                    1e-12);
    }
    EXPECT_EQ(QStringList{"Force: normal (N)"}, ownCaption(item, 1));
    fixture.model.useFieldUnits = true;
    item.setForceType(1);
    // The caption follows the type and the model's units at once, without another generate.
    EXPECT_EQ(QStringList{"Force: normal tension (lbf)"}, ownCaption(item, 1));
    // With the model gone, generate has to empty the records left from before, and the caption
    // loses its unit and gains the line for an empty drawing.
    fixture.kernel->setModelData(nullptr);
    item.generate(nullptr);
    EXPECT_TRUE(item.records().empty());
    EXPECT_EQ((QStringList{"Force: normal tension", "No springs to show"}), ownCaption(item, 2));
}

TEST_F(SpringValueItems, aZeroStoredDifferenceIsNotATension) {
    // every spring's stored force equals its current one: N = 0 throughout
    for (int64_t i = 0; i < lattice->springCount(); ++i)
        springtest::springAt(lattice, i).setShearForce(lattice->spring(i)->normalForce(false));
    PlotItemSpringForce item;
    item.setDeltaCurrentStored(true);
    item.generate(nullptr);
    // The new item starts with normal tension, whose strict test turns away a difference of 0.
    EXPECT_EQ(0u, item.records().size());
    item.setForceType(0);
    item.generate(nullptr);
    // Type 0 has no sign test, so the same zero differences are now all drawn.
    ASSERT_EQ(size_t(lattice->springCount()), item.records().size());
    for (int k = 0; k < item.lines().size(); ++k)
        EXPECT_NEAR(0.0, item.lines().getValue(k), 1e-9);
}

TEST_F(SpringValueItems, thePropertyItemShowsAreaOrLengthWithinStrictCutoffs) {
    // a Voronoi area on every spring: 0.01 m2 times (1 + index % 3)
    for (int64_t i = 0; i < lattice->springCount(); ++i)
        springtest::springAt(lattice, i).setArea(0.01 * double(1 + i % 3));
    // Would have been 0.02 by the rule above. At 0 it fails even the lowest cut-off used, because
    // the minimum itself is excluded.
    springtest::springAt(lattice, 4).setArea(0.0);
    // Stands for no upper cut-off.
    const double largest = std::numeric_limits<double>::max();
    const double pi = 3.141592653589793;
    struct Case {
        const char* what;
        int property;
        bool voronoi, field;
        double minimum, maximum;
        QString unitsLine;
    };
    // Columns: property (0 area, 1 length), Voronoi, field units, the two cut-offs and the
    // caption's last line. The areas are 0.01, 0.02 and 0.03, so between cut-offs of 0.01 and 0.03
    // only the springs with 0.02 remain.
    const Case cases[] = {
        {"voronoi area", 0, true, false, 0.0, largest, "Voronoi - Area (m2)"},
        {"voronoi area, field units", 0, true, true, 0.0, largest, "Voronoi - Area (ft2)"},
        {"regular area", 0, false, false, 0.0, largest, "Regular spring - Area (m2)"},
        {"area between cut-offs", 0, true, false, 0.01, 0.03, "Voronoi - Area (m2)"},
        {"length", 1, true, false, 0.0, largest, "Voronoi - Length (m)"},
        {"length, field units", 1, false, true, 0.0, largest, "Regular spring - Length (ft)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both switches belong to the model and must be set before the item generates.
        fixture.model.useVoronoi = c.voronoi;
        fixture.model.useFieldUnits = c.field;
        PlotItemSpringLength item;
        item.setProperty(c.property);
        item.setMinCutoff(c.minimum);
        item.setMaxCutoff(c.maximum);
        item.generate(nullptr);
        const double unit = c.field ? feet : 1.0;
        size_t k = 0;
        for (int64_t i = 0; i < lattice->springCount(); ++i) {
            const ISpring* s = lattice->spring(i);
            // The ends are scaled first, so the length and the midpoint below are already in the
            // shown unit.
            const DVect3 p1 = lattice->nodePosition(s->end1(), false) * unit;
            const DVect3 p2 = lattice->nodePosition(s->end2(), false) * unit;
            const double r = lattice->springRadius(s);
            // A length needs no further factor, but an area takes the unit twice: 0.01 m2 becomes
            // about 0.1076 ft2.
            double v = c.property == 1 ? (p1 - p2).mag() : (c.voronoi ? s->areaRef() : pi * r * r / 4.0) * unit * unit;
            // The cut-offs are compared with the converted value. In this negated form a value
            // that is not a number would be skipped too.
            if (!(c.minimum < v && v < c.maximum)) continue;
            ASSERT_LT(k, item.records().size());
            EXPECT_NEAR(v, item.points().getValue(int(k)), 1e-12);
            EXPECT_NEAR(0.0, (item.points().getVertex(int(k)) - (p1 + p2) * 0.5).mag(), 1e-12);
            // Numbered by what is drawn, from 1; the spring's id plays no part.
            EXPECT_EQ(uint64_t(k + 1), item.records()[k].number);
            // The last of the six end coordinates is the z of end 2, in the shown unit and
            // narrowed to float.
            EXPECT_EQ(float(p2.z()), item.records()[k].ends[5]);
            ++k;
        }
        EXPECT_EQ(k, item.records().size());
        EXPECT_LT(0u, k);
        if (c.property == 0 && c.voronoi) { // the zero area is cut off
            EXPECT_LT(k, size_t(lattice->springCount()));
        }
        EXPECT_EQ((QStringList{QStringLiteral("Springs (%1)").arg(k), c.unitsLine}), ownCaption(item, 2));
        const QStringList lines = over(item, 0);
        ASSERT_EQ(2, lines.size());
        EXPECT_TRUE(lines[0].startsWith("End1 (")) << lines[0].toStdString();
        // The value is printed with the fewest digits that still read back as the same double, so
        // the expected text needs no chosen precision.
        EXPECT_EQ(QStringLiteral("%1 = %2")
                      .arg(c.property ? "Length" : "Area")
                      .arg(QString::number(item.points().getValue(0), 'g', QLocale::FloatingPointShortest)),
                  lines[1]);
    }
    fixture.kernel->setModelData(nullptr);
    PlotItemSpringLength item;
    item.generate(nullptr);
    EXPECT_EQ(0, item.points().size());
    // Without a model the caption leaves out the count line altogether instead of showing a count
    // of 0.
    EXPECT_TRUE(ownCaption(item, 2).filter("Springs").isEmpty());
}

} // namespace
