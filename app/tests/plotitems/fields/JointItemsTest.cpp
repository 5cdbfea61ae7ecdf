// The joint items over the fixture's joint springs after a short run: the
// points they draw and the records behind them, the values in either unit
// system, the joint contour's search radius in the position unit, the
// displacement threshold, captions, pick texts and plot blocks.

#include "PlotItemFixture.h"
#include "fields/JointSpringWalk.h"
#include "fields/PlotItemJointContour.h"
#include "fields/PlotItemJointDisplacement.h"
#include "fields/PlotItemJointProps.h"
#include "fields/PlotItemJointShearDisplacement.h"

#include "support/EntityProbes.h"
#include "support/ModalAnswer.h"
#include "support/QtPrinters.h"

#include "core/IJointProp.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "core/Spring.h"
#include "fluid/IFJoint.h"

#include <QTimer>

#include <cmath>
#include <limits>
#include <vector>

using namespace morvellattice;

namespace {

// The item's own caption lines: the last count, after its display's.
QStringList ownCaption(morvel3d::PlotItem& item, int count) {
    // Counts from the end because the number of lines the display puts in front is not the tests'
    // concern: of seven lines, a count of 4 gives those from index 3 on.
    const QStringList all = testsupport::captionOf(item);
    return all.mid(all.size() - count);
}

// Each test gets a freshly run model, so flags or unit systems set in one do not reach the next.
// The indices in jointed rise in lattice order, and the tests compare them entry by entry with the
// items' records, which therefore have to come in that order too.
struct JointItems : ::testing::Test {
    void SetUp() override {
        fixture.run();
        lattice = fixture.global()->getLattice();
        for (int64_t i = 0; i < lattice->springCount(); ++i)
            if (lattice->spring(i)->jointProp()) jointed.push_back(i);
        // With no joint springs the loops over the records would pass without checking anything.
        ASSERT_FALSE(jointed.empty());
    }
    plotitemtest::PlotItemFixture fixture;
    ILattice* lattice = nullptr;
    std::vector<int64_t> jointed;
};

TEST_F(JointItems, theContourShowsForcesAndStressesWithTheRadiusTakenToMetres) {
    PlotItemJointContour item;
    EXPECT_DOUBLE_EQ(0.4, item.getRadius()); // twice the 20 cm resolution, in metres
    struct Case {
        const char* what;
        bool field;
        int property;
        double radius; // in the position unit
        QString propertyLine;
    };
    const double feet = 3.280839895013123;
    // Properties 0 and 1 are forces, 2 and 3 stresses. A radius of 0.25 m is given as about 0.82
    // in field units, and both have to average over the same springs.
    const Case cases[] = {
        {"normal force, SI", false, 0, 0.4, "Normal Force N"},
        {"shear force, field", true, 1, 0.4 * feet, "Shear Force (lbf)"},
        {"normal stress, SI", false, 2, 0.25, "Normal Stress Pa"},
        {"normal stress, field", true, 2, 0.25 * feet, "Normal Stress (psi)"},
        {"shear stress, SI", false, 3, 0.25, "Shear Stress mag. Pa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The radius carries no unit of its own: it is read in the system the model uses when the
        // item is generated, so the two are changed together.
        fixture.model.useFieldUnits = c.field;
        item.setProperty(c.property);
        item.setRadius(c.radius);
        item.generate(nullptr);
        // An assertion rather than an expectation, because the loop below indexes the records by
        // k.
        ASSERT_EQ(jointed.size(), item.records().size());
        for (size_t k = 0; k < jointed.size(); ++k) {
            const JointForceRecord& r = item.records()[k];
            // The number counts the drawn joints from 1, while springIndex stays the position in
            // the lattice, which also counts the springs without a joint.
            EXPECT_EQ(uint32_t(k + 1), r.number);
            EXPECT_EQ(jointed[k], r.springIndex);
            const ISpring* s = lattice->spring(jointed[k]);
            EXPECT_EQ(s->id(), r.springId);
            if (c.property >= 2) {
                // the lattice's mean over the radius in metres, whatever the unit system
                double sigma = 0.0;
                DVect3 tau;
                lattice->jointStressNear(s, 0.25, sigma, tau);
                EXPECT_DOUBLE_EQ(sigma, r.normalStress);
                EXPECT_DOUBLE_EQ(tau.mag(), r.shearStress.mag());
                EXPECT_EQ(0.0, r.normalForce);
            } else {
                // The split into normal and shear part depends on the joint's normal, but the
                // parts are perpendicular, so their hypotenuse must equal the whole force: 3 and 4
                // give 5. The 1.0 in the tolerance keeps it above zero for an unloaded spring.
                const DVect3 f = s->normalForce(c.field);
                EXPECT_NEAR(f.mag(), std::hypot(r.normalForce, r.shearForce.mag()), 1e-9 * (1.0 + f.mag()));
                // A record carries only the pair that was asked for; the other stays zero, as the
                // force does in the stress cases.
                EXPECT_EQ(0.0, r.normalStress);
            }
        }
        const QStringList caption = ownCaption(item, 4);
        EXPECT_EQ(QStringLiteral("%1 joints").arg(jointed.size()), caption[0]);
        EXPECT_EQ(QStringLiteral("Radius %1 %2").arg(c.radius, 0, 'g', -1).arg(c.field ? "(ft)" : "m"), caption[1]);
        EXPECT_EQ(c.propertyLine, caption[2]);
        EXPECT_EQ("Displayed at Joint/Spring intersection", caption[3]);
    }
    // the case is sharp: the radius in feet taken as metres would average over other springs
    int differ = 0;
    for (int64_t i : jointed) {
        double a = 0.0, b = 0.0;
        DVect3 ta, tb;
        lattice->jointStressNear(lattice->spring(i), 0.25, a, ta);
        lattice->jointStressNear(lattice->spring(i), 0.25 * feet, b, tb);
        differ += a != b ? 1 : 0;
    }
    EXPECT_GT(differ, 0);
}

TEST_F(JointItems, permeableOnlyLeavesOutTheSpringsOfImpermeableJointsAlone) {
    // every other joint spring with a fluid element becomes impermeable
    std::vector<int64_t> kept;
    // The flag flips only at springs with a fluid element, so the first, third and fifth of those
    // become impermeable. Joint springs without a fluid element are kept and do not disturb the
    // alternation.
    bool flag = true;
    for (int64_t i : jointed) {
        ISpring* s = const_cast<ISpring*>(lattice->spring(i));
        if (s->fluidElement() && flag) {
            s->spring()->addFlags(Spring::IMPERMEABLE_JOINT);
            // The flag is set on the spring but asked for through the fluid element; if the two
            // did not agree, the comparison below would rest on a wrong list.
            ASSERT_TRUE(s->fluidElement()->isSpringFlagged());
        } else {
            kept.push_back(i);
        }
        if (s->fluidElement()) flag = !flag;
    }
    // At least one spring must have been flagged, or an item that ignores the filter would pass as
    // well.
    ASSERT_LT(kept.size(), jointed.size());
    PlotItemJointContour contour;
    PlotItemJointDisplacement displacement;
    PlotItemJointShearDisplacement shear;
    contour.setPermeableOnly(true);
    displacement.setPermeableOnly(true);
    shear.setPermeableOnly(true);
    contour.generate(nullptr);
    displacement.generate(nullptr);
    shear.generate(nullptr);
    ASSERT_EQ(kept.size(), contour.records().size());
    ASSERT_EQ(kept.size(), displacement.records().size());
    ASSERT_EQ(kept.size(), shear.records().size());
    for (size_t k = 0; k < kept.size(); ++k) {
        EXPECT_EQ(kept[k], contour.records()[k].springIndex);
        EXPECT_EQ(kept[k], displacement.records()[k].springIndex);
        EXPECT_EQ(kept[k], shear.records()[k].springIndex);
    }
    // With the filter on, the contour's caption gains a line, third from the end.
    EXPECT_EQ("Permeable", ownCaption(contour, 3)[0]);
    // the properties item has no such filter
    PlotItemJointProps properties;
    properties.generate(nullptr);
    EXPECT_EQ(jointed.size(), properties.records().size());
}

TEST_F(JointItems, theStopButtonAsksAndAbortKeepsWhatWasDrawn) {
    struct Case {
        const char* button;
        size_t records;
    };
    for (const Case c : {Case{"Abort", 0}, Case{"Ignore", jointed.size()}}) {
        SCOPED_TRACE(c.button);
        PlotItemJointContour item;
        item.setStopLoading(true); // a request left from before is dropped when a generation starts
        // This complete run fills the records, so the 0 expected after Abort shows that the next
        // generation drops the old records before it starts and keeps only what it has drawn
        // itself. The stop comes before the first spring is drawn.
        item.generate(nullptr);
        EXPECT_EQ(jointed.size(), item.records().size());
        // the button pressed while the first event pass runs
        QTimer::singleShot(0, &item, [&item] { item.setStopLoading(true); });
        QString title, text;
        // The answer has to be armed before the generation starts, because the question is modal
        // and generate does not return until a button is pressed.
        const modal::Answer answer = modal::answer([&](QWidget* w) {
            title = w->windowTitle();
            text = modal::text(w);
            modal::press(w, QLatin1String(c.button));
        });
        item.generate(nullptr);
        EXPECT_EQ("Continue calculating joint forces?", title);
        // Compared letter for letter with the item's message, so a change of wording there has to
        // be made here too.
        EXPECT_TRUE(text.startsWith("Hit Ignore to continye or Abort to stop\n")) << text.toStdString();
        EXPECT_EQ(c.records, item.records().size());
        // Either button uses up the request, so it does not linger after the generation.
        EXPECT_FALSE(item.getStopLoading());
    }
}

TEST_F(JointItems, propertiesShowTheJointsAndSpringsValuesWithIdsPlusOne) {
    PlotItemJointProps item;
    struct Case {
        int valueType;
        bool field;
        QString line;
    };
    // Strength and cohesion change their unit with the model's system, and the captions say so.
    // Value type 6 lies one past the last quantity: the item still draws all joints, but with an
    // empty caption line and the value 0.
    const Case cases[] = {{0, false, "Friction angle"},           {1, false, "Tensile strength (MPa)"},
                          {1, true, "Tensile strength (PSI)"},    {2, true, "Cohesion (PSI)"},
                          {3, false, "Normal Stiffness GPa/m"},   {4, false, "Shear Stiffness GPa/m"},
                          {5, false, "Exclude from SB creation"}, {6, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        fixture.model.useFieldUnits = c.field;
        item.setValueType(c.valueType);
        item.generate(nullptr);
        ASSERT_EQ(jointed.size(), item.records().size());
        for (size_t k = 0; k < jointed.size(); ++k) {
            const ISpring* s = lattice->spring(jointed[k]);
            const IJointProp* j = s->jointProp();
            // Indexed by value type, so the order must match the item's numbering, with one entry
            // for each type from 0 to 6.
            const double expected[] = {j->frictionAngle(),
                                       j->tensileStrength(c.field),
                                       j->cohesion(c.field),
                                       s->normalStiffness(),
                                       s->shearStiffness(),
                                       s->isExcludedFromSubLattice() ? 1.0 : 0.0,
                                       0.0};
            // The expected double is narrowed to float as the record's value is, which makes exact
            // equality a fair test.
            EXPECT_EQ(float(expected[c.valueType]), item.records()[k].value);
            // The id shown here is one higher than the spring's own, unlike springId in the
            // contour's records, which is the plain id.
            EXPECT_EQ(s->id() + 1, item.records()[k].shownId);
        }
        EXPECT_EQ((QStringList{c.line, "Displayed at Joint/Spring intersection"}), ownCaption(item, 2));
    }
}

TEST_F(JointItems, displacementPartsInEitherUnitSystemAndTheThresholdOnTheWholeMovement) {
    PlotItemJointDisplacement item;
    const double inches = 39.37007874015748;
    // the largest relative movement of a joint spring, m
    double largest = 0.0;
    // Takes the length of the whole difference vector, not its normal or shear part, since that is
    // what the item holds against the threshold.
    for (int64_t i : jointed) {
        const ISpring* s = lattice->spring(i);
        largest = std::max(
            largest,
            (lattice->node(s->end1())->displacement(false) - lattice->node(s->end2())->displacement(false)).mag());
    }
    ASSERT_GT(largest, 0.0);
    struct Case {
        const char* what;
        bool field;
        int shear, type;
        double threshold; // m
        bool allDrawn;
        QString line;
    };
    // A threshold equal to the largest movement still draws every joint, so the limit itself is
    // included. At 0.999 of it at least the spring with that movement must drop out, in metres and
    // in inches alike.
    const Case cases[] = {
        {"normal, SI", false, 0, 0, 1e30, true, " Relative Normal (m)"},
        {"shear, field", true, 1, 0, 1e30, true, " Relative Shear (in)"},
        {"total", false, 0, 1, 1e30, true, " Total Normal (m)"},
        {"threshold at the largest movement", false, 0, 0, largest, true, " Relative Normal (m)"},
        {"threshold below it", false, 0, 0, largest * 0.999, false, " Relative Normal (m)"},
        {"threshold in inches", true, 0, 0, largest * 0.999, false, " Relative Normal (in)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture.model.useFieldUnits = c.field;
        item.setDisplayShearMag(c.shear);
        item.setDisplacementType(c.type);
        // The threshold is entered in the displacement unit: 0.001 m becomes about 0.0394 in field
        // units. The 1e30 that stands for no threshold is not a length and stays unscaled.
        item.setDisplacementThreshold(c.threshold * (c.field && c.threshold < 1e30 ? inches : 1.0));
        item.generate(nullptr);
        if (c.allDrawn)
            ASSERT_EQ(jointed.size(), item.records().size());
        else
            EXPECT_GT(jointed.size(), item.records().size());
        // Looks each spring up through its record, because once the threshold leaves some out the
        // k-th record no longer belongs to the k-th joint spring.
        for (const JointValueRecord& r : item.records()) {
            const ISpring* s = lattice->spring(r.springIndex);
            const bool total = c.type == 1;
            // Worked out in metres whatever the model's system, then converted in the comparison,
            // so the item's own conversion to inches is checked independently.
            const DVect3 delta = JointSpringWalk::relativeMovement(*lattice, *s, total, false);
            const JointSpringWalk::MovementParts parts = JointSpringWalk::splitMovement(
                delta, s->jointProp()->normal(), s->normalDirection(), lattice->nodePosition(s->end1(), false),
                lattice->nodePosition(s->end2(), false));
            const double si = c.shear ? parts.shear.mag() : parts.normal;
            // The slack follows the size of the value, as the record holds a float; the tiny
            // constant keeps the bound above zero when the part itself is zero.
            EXPECT_NEAR(si * (c.field ? inches : 1.0), double(r.value), 1e-6 * std::fabs(si) * inches + 1e-30);
        }
        EXPECT_EQ((QStringList{c.line, "Displayed at Joint/Spring intersection"}), ownCaption(item, 2));
    }
}

TEST_F(JointItems, theShearFieldKeepsMetresInItsRecordsAndItsThreshold) {
    PlotItemJointShearDisplacement item;
    // Both passes expect the same numbers in metres; only the unit in the caption changes. This
    // differs from the displacement item, whose records turn to inches.
    for (const bool field : {false, true}) {
        SCOPED_TRACE(field ? "field units" : "SI");
        fixture.model.useFieldUnits = field;
        item.generate(nullptr);
        ASSERT_EQ(jointed.size(), item.records().size());
        for (const JointValueRecord& r : item.records()) {
            const ISpring* s = lattice->spring(r.springIndex);
            const DVect3 delta = JointSpringWalk::relativeMovement(*lattice, *s, false, false);
            const JointSpringWalk::MovementParts parts = JointSpringWalk::splitMovement(
                delta, s->jointProp()->normal(), s->normalDirection(), lattice->nodePosition(s->end1(), false),
                lattice->nodePosition(s->end2(), false));
            EXPECT_FLOAT_EQ(float(parts.shear.mag()), r.value);
        }
        EXPECT_EQ((QStringList{field ? " Relative (in)" : " Relative (m)", "Displayed at Joint/Spring intersection"}),
                  ownCaption(item, 2));
    }
    // The model is still in field units from the loop's last pass. Any joint that moved at all
    // exceeds a zero threshold, so fewer records than joints must remain.
    item.setDisplacementThreshold(0.0); // metres: only springs whose ends did not move apart
    item.generate(nullptr);
    EXPECT_GT(jointed.size(), item.records().size());
}

} // namespace
