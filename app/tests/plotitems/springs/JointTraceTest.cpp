// The joint trace over the fixture's two joints after a short run: a point
// on every joint spring at the joint plane or the spring's centre, the
// labels of each property, the filters, the slipped and open joint areas in
// either unit system, captions and mouse-over lines, and records that
// outlive a reset without naming freed springs.

#include "SpringItemsProbe.h"
#include "plotitems/springs/PlotItemsJointTrace.h"

#include "support/QtPrinters.h"

#include "core/IJointProp.h"
#include "core/Spring.h"
#include "fluid/FJoint.h"
#include "fluid/IFJoint.h"

#include <vector>

using namespace morvellattice;
using springtest::over;
using springtest::ownCaption;

namespace {

constexpr uint32_t slipped = Spring::JOINT_SLIPPED;
constexpr uint32_t open = Spring::JOINT_OPEN;

struct JointTrace : ::testing::Test {
    void SetUp() override {
        fixture.run();
        lattice = fixture.global()->getLattice();
        for (int64_t i = 0; i < lattice->springCount(); ++i) {
            // The run may have set these flags; clearing them makes slip and opening come only
            // from what a test sets, which is why the areas in the mouse-over test are 0.
            springtest::springAt(lattice, i).clearFlags(slipped | open);
            // jointed keeps the lattice indices of the springs with a joint property in rising
            // order, the order in which the item is expected to record them.
            if (lattice->spring(i)->jointProp()) jointed.push_back(i);
        }
        // A failure here also keeps the test body from running, so the tests can use jointed[0]
        // and jointed[1] unchecked.
        ASSERT_GT(jointed.size(), 4u);
    }
    // The joint springs that pass keep, in order.
    template <class Keep> std::vector<int64_t> jointedWhere(Keep keep) const {
        std::vector<int64_t> out;
        for (int64_t i : jointed)
            if (keep(lattice->spring(i))) out.push_back(i);
        return out;
    }
    std::vector<int64_t> traced(const PlotItemsJointTrace& item) const {
        std::vector<int64_t> out;
        for (const springitems::JointTraceRecord& r : item.records())
            out.push_back(r.springIndex);
        return out;
    }
    plotitemtest::PlotItemFixture fixture;
    // Borrowed from the kernel's model, so it must not be used after resetModel().
    ILattice* lattice = nullptr;
    std::vector<int64_t> jointed;
};

QStringList labels(const morvel3d::AttList* list) {
    QStringList out;
    for (int i = 0; i < list->size(); ++i)
        out << list->getLabel(i);
    return out;
}

TEST_F(JointTrace, aPointOnEveryJointSpringAtTheJointPlaneOrTheCentre) {
    PlotItemsJointTrace item;
    item.generate(nullptr);
    // This has to be fatal, because the loop below reads records() at every index of jointed.
    ASSERT_EQ(jointed, traced(item));
    EXPECT_EQ(QStringList{"Joint Set 1"}, labels(item.points().getAttList()));
    for (size_t k = 0; k < jointed.size(); ++k) {
        const ISpring* s = lattice->spring(jointed[k]);
        const springitems::JointTraceRecord& r = item.records()[k];
        EXPECT_EQ(int32_t(k + 1), r.sequence);
        EXPECT_EQ(s->id(), r.springId);
        EXPECT_EQ(0, r.label);
        const DVect3 p1 = lattice->nodePosition(s->end1(), false), p2 = lattice->nodePosition(s->end2(), false);
        EXPECT_NEAR(0.0, (item.points().getVertex(int(k)) - s->pointAlong(p1, p2)).mag(), 1e-12);
    }
    EXPECT_EQ((QStringList{QStringLiteral("%1 Uniform joints").arg(jointed.size()),
                           "Displayed at Joint/Spring intersection"}),
              ownCaption(item, 2));
    // 1 selects the spring's centre, the mean of its two end positions, which is checked after the
    // next generate().
    item.getIntersect()->setIntersectAt(1);
    item.generate(nullptr);
    const ISpring* s = lattice->spring(jointed[0]);
    EXPECT_NEAR(0.0,
                (item.points().getVertex(0) -
                 (lattice->nodePosition(s->end1(), false) + lattice->nodePosition(s->end2(), false)) * 0.5)
                    .mag(),
                1e-12);
    EXPECT_EQ("Displayed at spring Center", ownCaption(item, 1)[0]);
    // the one label off empties the plot
    item.points().getAttList()->setBool(0, false);
    item.generate(nullptr);
    EXPECT_TRUE(item.records().empty());
    EXPECT_EQ(QStringLiteral("0 Uniform joints"), ownCaption(item, 2)[0]);
}

TEST_F(JointTrace, theStatePropertiesLabelSlipAndOpeningAndTheAreasAddUp) {
    // joint 0's spring slipped and open with 0.5 m2 of joint, joint 1's open only
    FJoint& a = fixture.joint(0);
    FJoint& b = fixture.joint(1);
    // The area of a joint is its volume over its aperture: 5e-4 / 1e-3 = 0.5 m2 for a and 5e-4 /
    // 2e-3 = 0.25 m2 for b. Only a has slipped but both are open, so the slipped area is 0.5 and
    // the open area 0.75.
    a.setAperture(1e-3);
    a.setVolume(5e-4);
    b.setAperture(2e-3);
    b.setVolume(5e-4);
    const_cast<Spring*>(a.getSpring()->spring())->addFlags(slipped | open);
    const_cast<Spring*>(b.getSpring()->spring())->addFlags(open);
    struct Case {
        const char* what;
        int property;
        bool field;
        QStringList labels;
        double slippedArea, openArea;
    };
    // Feet per metre squared, about 10.764, so the expected 0.5 and 0.75 m2 become 5.38 and 8.07
    // ft2.
    const double ft2 = 3.280839895013123 * 3.280839895013123;
    // Both areas are expected whichever property is shown. In labels the unset state comes first,
    // as the lookup by 0 or 1 below needs.
    const Case cases[] = {
        {"open state", 2, false, {"Closed", "Open"}, 0.5, 0.75},
        {"slip state, field units", 1, true, {"Has not slipped", "Has slipped"}, 0.5 * ft2, 0.75 * ft2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture.model.useFieldUnits = c.field;
        PlotItemsJointTrace item;
        item.setProperty(c.property);
        item.generate(nullptr);
        ASSERT_EQ(jointed, traced(item));
        QStringList seen = labels(item.points().getAttList());
        seen.sort();
        // Sorting a copy keeps c.labels in its own order for the lookup below. Both sides are
        // sorted, so the order in which the item lists the two states is left open.
        QStringList wanted = c.labels;
        wanted.sort();
        EXPECT_EQ(wanted, seen);
        EXPECT_NEAR(c.slippedArea, item.getSlippedArea(), 1e-12);
        EXPECT_NEAR(c.openArea, item.getOpenArea(), 1e-12);
        for (size_t k = 0; k < jointed.size(); ++k) {
            const uint32_t flags = lattice->spring(jointed[k])->flagWord();
            const bool on = (flags & (c.property == 2 ? open : slipped)) != 0;
            EXPECT_EQ(c.labels[on ? 1 : 0], item.points().getAttList()->getLabel(item.points().getColorIndex(int(k))));
        }
        const QStringList lines = over(item, 0);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(QStringLiteral("Slipped joint area = %1 %3, open joint area = %2 %3")
                      .arg(c.slippedArea, 0, 'e', 5)
                      .arg(c.openArea, 0, 'e', 5)
                      .arg(c.field ? "ft2" : "m2"),
                  lines.back());
    }
    // the example of a field-units line: 0.5 m2 open shows as 5.38196e+00 ft2
    EXPECT_EQ("5.38196e+00", QString::number(0.5 * ft2, 'e', 5));
    // an aperture of 1e-10 m or less adds no area
    a.setAperture(1e-10);
    // The last case left field units on, which would turn the 0.25 expected below into 2.69.
    fixture.model.useFieldUnits = false;
    PlotItemsJointTrace item;
    item.generate(nullptr);
    // Joint 0 drops out of both sums, where 5e-4 / 1e-10 would have added 5e6 m2; the open area is
    // joint 1's 0.25 m2 alone.
    EXPECT_NEAR(0.0, item.getSlippedArea(), 1e-15);
    EXPECT_NEAR(0.25, item.getOpenArea(), 1e-12);
}

TEST_F(JointTrace, theFiltersKeepConnectedOrPermeableJointSprings) {
    // every other fluid joint's spring becomes impermeable
    bool flag = true;
    for (int64_t i : jointed) {
        ISpring* s = const_cast<ISpring*>(lattice->spring(i));
        // Springs without a fluid element are passed over before flag turns, so the alternation
        // runs over the fluid joints alone, starting with a flagged one.
        if (!s->fluidElement()) continue;
        if (flag) s->spring()->addFlags(Spring::IMPERMEABLE_JOINT);
        flag = !flag;
    }
    struct Case {
        const char* what;
        bool connected, permeable;
        std::vector<int64_t> kept;
        QString caption;
    };
    // The expected lists are worked out here, after the flags are set. A spring without a fluid
    // element counts as permeable. In the last row hasActiveFluidJoint() is asked first, so that
    // fluidElement() is followed only for springs that pass it.
    const Case cases[] = {
        {"connected", true, false, jointedWhere([&](const ISpring* s) { return lattice->hasActiveFluidJoint(s); }),
         "Connected"},
        {"permeable", false, true,
         jointedWhere([](const ISpring* s) { return !s->fluidElement() || !s->fluidElement()->isSpringFlagged(); }),
         "Permeable"},
        {"both", true, true, jointedWhere([&](const ISpring* s) {
             return lattice->hasActiveFluidJoint(s) && !s->fluidElement()->isSpringFlagged();
         }),
         "Connected,Permeable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemsJointTrace item;
        item.setConnectedOnly(c.connected);
        item.setPermeableOnly(c.permeable);
        item.generate(nullptr);
        EXPECT_EQ(c.kept, traced(item));
        // Shows that the filter took something away; equal lists alone would also fit a fixture
        // where nothing is filtered.
        EXPECT_LT(c.kept.size(), jointed.size());
        EXPECT_EQ(c.caption, ownCaption(item, 3)[0]);
    }
}

TEST_F(JointTrace, jointNamesColourTheUniformPropertyAndAPropertyChangeClearsTheLabels) {
    PlotItemsJointTrace item;
    item.setUsesColor(true);
    item.generate(nullptr);
    QStringList names;
    for (int64_t i : jointed) {
        const QString name = QString::fromStdString(lattice->spring(i)->jointProp()->name());
        // Names are collected in the order the springs first show them, and the label list is
        // expected in that same order.
        if (!names.contains(name)) names << name;
    }
    EXPECT_EQ(names, labels(item.points().getAttList()));
    for (size_t k = 0; k < jointed.size(); ++k)
        EXPECT_EQ(QString::fromStdString(lattice->spring(jointed[k])->jointProp()->name()),
                  item.points().getAttList()->getLabel(item.points().getColorIndex(int(k))));
    // the colour switch keeps the labels listed, the property empties the list
    item.setUsesColor(false);
    item.generate(nullptr);
    // The uniform label is added behind the names already there, while setProperty() empties the
    // list at once, without a generate().
    EXPECT_EQ(names + QStringList{"Joint Set 1"}, labels(item.points().getAttList()));
    item.setProperty(2);
    EXPECT_EQ(0, item.points().getAttList()->size());
}

TEST_F(JointTrace, theMouseNamesTheSpringWhileItLives) {
    PlotItemsJointTrace item;
    item.generate(nullptr);
    const ISpring* s = lattice->spring(jointed[1]);
    // Both lines are built before the reset below, because s must not be read once the springs are
    // gone.
    const QString springLine = QStringLiteral("Spring Id %1 Joint %2-%3")
                                   .arg(s->id())
                                   .arg(QString::fromStdString(s->jointProp()->name()))
                                   .arg(s->jointNumber());
    const QString areaLine =
        QStringLiteral("Slipped joint area = %1 m2, open joint area = %2 m2").arg(0.0, 0, 'e', 5).arg(0.0, 0, 'e', 5);
    EXPECT_EQ((QStringList{springLine, areaLine}), over(item, 1));
    EXPECT_TRUE(over(item, unsigned(jointed.size())).isEmpty());
    fixture.kernel->resetModel();
    EXPECT_TRUE(over(item, 1).isEmpty()); // no spring to name, no description for the areas
    fixture.kernel->setModelData(&fixture.model);
    // The description is back but its springs are not, so the areas are shown again and the line
    // naming the spring stays away, although item still holds its old records.
    EXPECT_EQ(QStringList{areaLine}, over(item, 1));
    item.generate(nullptr); // no model: nothing drawn
    EXPECT_TRUE(item.records().empty());
    EXPECT_EQ(QStringLiteral("0 Uniform joints"), ownCaption(item, 2)[0]);
}

} // namespace
