// The microcrack disks over the shared model with a few broken springs and
// a flat joint: which springs get a disk under each filter and with which
// label, where the disk sits and how large it is (spring radius, gap
// sizing, field units), the area and mouse-over lines, the captions, the
// cluster colours and the plot block with its older versions.

#include "CrackFixture.h"

#include "plotitems/cracks/PlotItemsMicroCracks.h"

#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

#include "core/INode.h"
#include "core/Kernel.h"

#include <QDataStream>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace morvellattice;

namespace {

// Four springs on the shared model, each different enough for a filter to single it out: rock
// broken at 0.01 s with counter 3, cluster at 0.02 s with counter 5, late at 0.03 s with counter
// 0, and flat with a flat joint. Only cluster carries a fluid element; the other three come from
// rockSprings, which leaves such springs out.
struct MicroCracks : ::testing::Test {
    void SetUp() override {
        // Must come first, since the spring lists below are read from the built lattice.
        f.build();
        cluster = f.fluidSprings(true).at(0); // on cluster 1-1-2's joint
        rock = f.rockSprings().at(0);
        late = f.rockSprings().at(1);
        flat = f.rockSprings().at(2);
        f.breakSpring(rock, 0.01, 3);
        f.breakSpring(cluster, 0.02, 5);
        f.breakSpring(late, 0.03);
        // The spring itself is not marked broken here; only 2 of the joint's 8 contacts are. That
        // is why it counts as a flat joint and not as a broken spring in the filters.
        f.giveFlatJoint(flat, 8, 2);
    }
    // The label of every disk, in drawing order.
    static QStringList labels(PlotItemsMicroCracks& item) {
        QStringList list;
        // Each disk holds an index into the attribute list, not its text, so the label has to be
        // looked up there.
        for (int n = 0; n < item.disks().size(); ++n)
            list << item.disks().getAttList()->getLabel(item.disks().getColorIndex(n));
        return list;
    }
    cracktest::CrackFixture f;
    int64_t cluster = -1, rock = -1, late = -1, flat = -1;
};

// Two ways of having nothing to draw: generate before any model is built, then on a built model
// whose springs are all unbroken. Both must end with empty disks rather than a failure.
TEST(MicroCracksEmpty, anItemWithoutModelOrCracksDrawsNothingAndSaysSo) {
    cracktest::CrackFixture f;
    PlotItemsMicroCracks item;
    item.generate(nullptr); // no model yet
    EXPECT_EQ(0, item.disks().size());
    EXPECT_TRUE(item.records().empty());
    f.build();
    item.generate(nullptr);
    EXPECT_EQ(0, item.disks().size());
    EXPECT_EQ(0.0, item.crackArea());
    EXPECT_EQ((QStringList{"Joint Type: all"}), cracktest::captionTail(item, 1));
    // The display number picked lies within the item's range, but there is no record behind it, so
    // the lookup has to check the records and not just the range.
    EXPECT_TRUE(cracktest::over(item, 0, 1).isEmpty());
}

TEST_F(MicroCracks, filtersChooseTheSpringsAndTheirPartsMakeTheLabels) {
    // 2 broken contacts of 8 give 25.00 %.
    const QString fj = QStringLiteral("FJ 25.00 % broken");
    struct Case {
        const char* what;
        std::function<void(PlotItemsMicroCracks&)> set;
        QStringList labels; // in spring order
    };
    // Each case starts from a new item, so a row lists just the settings that differ from the
    // defaults.
    const Case cases[] = {
        {"all", [](PlotItemsMicroCracks&) {}, {"Microcracks", "Microcracks", "Microcracks", fj}},
        {"flat joints", [](PlotItemsMicroCracks& i) { i.setJointType(1); }, {fj}},
        {"broken springs",
         [](PlotItemsMicroCracks& i) { i.setJointType(2); },
         {"Microcracks", "Microcracks", "Microcracks"}},
        {"window bounds are inclusive",
         [](PlotItemsMicroCracks& i) {
             // The window equals the break times of rock and cluster, so both bounds are tested
             // for inclusion. Late, at 0.03 s, falls outside, and the flat joint, which the
             // fixture gives no break time, is expected to drop out too.
             i.setLowerCreationTime(0.01);
             i.setUpperCreationTime(0.02);
         },
         {"Microcracks", "Microcracks"}},
        {"connected, by stage", [](PlotItemsMicroCracks& i) { i.setConnected(true); }, {"W1-Stage 1"}},
        {"connected, by cluster",
         [](PlotItemsMicroCracks& i) {
             // Only the cluster spring is connected, so one label remains. Grouping by cluster
             // extends the stage's name: "W1-Stage 1" becomes "W1-Stage 1-1-2".
             i.setConnected(true);
             i.setGroupBy(1);
         },
         {"W1-Stage 1-1-2"}},
        {"connected, no grouping",
         [](PlotItemsMicroCracks& i) {
             i.setConnected(true);
             i.setGroupBy(0);
         },
         {"Microcracks"}},
        {"counter and layer",
         [](PlotItemsMicroCracks& i) {
             // The parts are joined with hyphens. The counter takes the place of the plain
             // "Microcracks", while a flat joint keeps its percentage in front. Late was broken
             // without a counter and shows 0.
             i.setUsesResetCounter(true);
             i.setByLayer(true);
         },
         {"Counter 3-Main Rock", "Counter 5-Main Rock", "Counter 0-Main Rock", fj + "-Counter 0-Main Rock"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemsMicroCracks item;
        c.set(item);
        item.generate(nullptr);
        QStringList expected = c.labels;
        // spring order: the rock springs and the cluster spring by index
        QStringList got = labels(item);
        // Which of the springs has the lower index depends on the model, so both lists are sorted.
        // This compares the labels and how often each occurs, not their order.
        got.sort();
        expected.sort();
        EXPECT_EQ(expected, got);
        // Records run parallel to the disks, and mouse-over relies on that to find the record of a
        // picked disk. Ordinals count from 1.
        ASSERT_EQ(size_t(item.disks().size()), item.records().size());
        for (size_t n = 0; n < item.records().size(); ++n)
            EXPECT_EQ(n + 1, item.records()[n].ordinal);
    }
}

// Runs the same geometry in SI and in field units, where positions and radii are expected in feet.
TEST_F(MicroCracks, aDiskSitsAtTheCrackPointOrTheMidpointFacingAlongTheSpring) {
    const DVect3 point(-0.5, 0.1, -0.3);
    // Breaks late again, now with a stored crack point. The other two keep the zero point, which
    // stands for none, and so fall back to the midpoint.
    f.breakSpring(late, 0.03, 0, 0.0, point);
    for (const bool field : {false, true}) {
        SCOPED_TRACE(field ? "field units" : "SI");
        f.model.useFieldUnits = field;
        const double ft = field ? 3.280839895013123 : 1.0;
        PlotItemsMicroCracks item;
        // Leaves out the flat joint, so exactly the three broken springs remain.
        item.setJointType(2);
        item.generate(nullptr);
        ASSERT_EQ(3, item.disks().size());
        // the disks come in spring index order
        std::vector<int64_t> order{rock, late, cluster};
        // Sorted by index, so that disk n belongs to order[n] whatever indices the model gave.
        std::sort(order.begin(), order.end());
        for (int n = 0; n < 3; ++n) {
            const ISpring* s = f.lattice()->spring(order[size_t(n)]);
            const DVect3 p1 = f.lattice()->nodePosition(s->end1(), field);
            const DVect3 p2 = f.lattice()->nodePosition(s->end2(), field);
            // The crack point is stored in metres and is scaled here: x = -0.5 m becomes about
            // -1.64 ft. The node positions are already converted by nodePosition.
            const DVect3 centre = order[size_t(n)] == late ? point * ft : (p1 + p2) * 0.5;
            const DVect3 normal = (p2 - p1) / (p2 - p1).mag();
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(centre[a], item.disks().getVertex(n)[a], 1e-12);
                EXPECT_NEAR(normal[a], item.disks().getNormal(n)[a], 1e-12);
                // The records hold the ends as float, so the expected value is narrowed first and
                // can then be compared exactly.
                EXPECT_EQ(float(p1[a]), item.records()[size_t(n)].end1[a]);
                EXPECT_EQ(float(p2[a]), item.records()[size_t(n)].end2[a]);
            }
            // the radius in the position unit
            EXPECT_NEAR(f.lattice()->springRadius(s) * ft, item.disks().getRadius(n), 1e-12);
        }
    }
}

// With gap sizing a disk's radius is its gap times one common scale, and that scale is 0.2 divided
// by the largest gap after the cap.
TEST_F(MicroCracks, gapSizingMakesTheWidestCrackALatticeSpacingAcross) {
    f.breakSpring(rock, 0.01, 3, 5e-4);
    f.breakSpring(cluster, 0.02, 5, 2.5e-4);
    f.breakSpring(late, 0.03, 0, 1e-9); // too narrow for a disk
    PlotItemsMicroCracks item;
    item.setJointType(2);
    item.setUsesGap(true);
    item.generate(nullptr);
    // 0.2 / 5e-4 = 400, so the gaps of 5e-4 and 2.5e-4 give radii of 0.2 and 0.1.
    EXPECT_DOUBLE_EQ(0.2 / 5e-4, item.gapScale());
    ASSERT_EQ(2, item.disks().size());
    QList<double> radii{item.disks().getRadius(0), item.disks().getRadius(1)};
    std::sort(radii.begin(), radii.end());
    EXPECT_NEAR(0.1, radii[0], 1e-12);
    EXPECT_NEAR(0.2, radii[1], 1e-12);
    // the cap holds the largest gap: both disks as wide as the cap allows
    item.setMaxGapValue(1e-4);
    item.generate(nullptr);
    // Both gaps are clipped to 1e-4 before the scale is taken: 0.2 / 1e-4 = 2000, and 1e-4 times
    // 2000 gives 0.2 for each disk.
    EXPECT_DOUBLE_EQ(0.2 / 1e-4, item.gapScale());
    EXPECT_NEAR(0.2, item.disks().getRadius(0), 1e-12);
    EXPECT_NEAR(0.2, item.disks().getRadius(1), 1e-12);
    EXPECT_EQ("Max gap threshold 0.0001 m", cracktest::captionTail(item, 1).value(0));
    const QStringList lines = cracktest::over(item, 0, 2);
    // Gap sizing puts its line between the ends and the area. It shows the clipped gap, not the
    // spring's own.
    ASSERT_EQ(3, lines.size());
    EXPECT_EQ("Gap = 0.0001 (m)", lines[1]);
    // field units: the cap in inches, the gap shown in inches, radii in feet
    f.model.useFieldUnits = true;
    item.setMaxGapValue(1.0); // 0.0254 m: no cap
    item.generate(nullptr);
    // The scale stays in SI, so 400 comes back once the cap no longer bites; only the finished
    // radii are converted to feet.
    EXPECT_DOUBLE_EQ(0.2 / 5e-4, item.gapScale());
    QList<double> feet{item.disks().getRadius(0), item.disks().getRadius(1)};
    std::sort(feet.begin(), feet.end());
    EXPECT_NEAR(0.2 * 3.280839895013123, feet[1], 1e-12);
    EXPECT_EQ("Max gap threshold 1 in", cracktest::captionTail(item, 1).value(0));
}

TEST_F(MicroCracks, mouseOverGivesTheEndsAndTheAreaOfTheShownCracks) {
    IFJoint* joint = f.spring(cluster)->fluidElement();
    joint->setAperture(1e-3);
    // The area is the fluid element's volume over its aperture: 2e-5 / 1e-3 = 0.02 m2. Rock and
    // late have no fluid element and add nothing.
    joint->setVolume(2e-5); // 0.02 m2 of crack
    PlotItemsMicroCracks item;
    item.setJointType(2);
    item.generate(nullptr);
    EXPECT_DOUBLE_EQ(0.02, item.crackArea());
    // disk 0 is the crack of the lowest spring index
    const ISpring* s = f.lattice()->spring(std::min({rock, late, cluster}));
    const DVect3 p1 = f.lattice()->nodePosition(s->end1(), false), p2 = f.lattice()->nodePosition(s->end2(), false);
    const QStringList lines = cracktest::over(item, 0, 3);
    ASSERT_EQ(2, lines.size());
    // The coordinates are formatted from float, as the records store them; formatting the doubles
    // could give other digits.
    EXPECT_EQ(QStringLiteral("End1 (%1,%2,%3) End2 (%4,%5,%6)")
                  .arg(float(p1.x()))
                  .arg(float(p1.y()))
                  .arg(float(p1.z()))
                  .arg(float(p2.x()))
                  .arg(float(p2.y()))
                  .arg(float(p2.z())),
              lines[0]);
    EXPECT_EQ("Area of nodes (apert. above 0 m) 2.0000e-02 m2", lines[1]);
    EXPECT_TRUE(cracktest::over(item, 3, 3).isEmpty()); // past the records
    // a threshold above the aperture, and a label switched off, drop the area
    item.setApertThreshold(2e-3);
    item.generate(nullptr);
    EXPECT_EQ(0.0, item.crackArea());
    // Threshold back to zero, so that the next loss of area can only come from the label.
    item.setApertThreshold(0.0);
    // All three cracks share this label, so switching it off removes every disk and the area with
    // them.
    item.disks().getAttList()->setBool(item.disks().getAttList()->findLabel("Microcracks"), false);
    item.generate(nullptr);
    EXPECT_EQ(0, item.disks().size());
    EXPECT_EQ(0.0, item.crackArea());
    // field units: ft2
    item.disks().getAttList()->setBool(-1, true);
    f.model.useFieldUnits = true;
    item.generate(nullptr);
    // 0.02 m2 times 10.7639 is 0.21528 ft2, shown as 2.1528e-01.
    EXPECT_NEAR(0.02 * 10.76391041670972, item.crackArea(), 1e-12);
    EXPECT_EQ("Area of nodes (apert. above 0 in) 2.1528e-01 ft2", cracktest::over(item, 0, 3).value(1));
}

// The grouping line appears only for connected cracks: the first case has a group set but is not
// connected and shows the joint type alone.
TEST_F(MicroCracks, captionsNameTheGroupingAndTheJointType) {
    struct Case {
        bool connected;
        int group, type;
        QStringList lines;
    };
    const Case cases[] = {
        {false, 2, 0, {"Joint Type: all"}},
        {true, 2, 1, {"Connected microcracks by stage", "Joint Type: flat joints"}},
        {true, 1, 2, {"Connected microcracks by cluster", "Joint Type: broken springs"}},
        {true, 0, 5, {"Connected microcracks", "Joint Type: "}},
    };
    for (const Case& c : cases) {
        PlotItemsMicroCracks item;
        item.setConnected(c.connected);
        item.setGroupBy(c.group);
        item.setJointType(c.type);
        // Only the last lines are compared, as many as the case lists; captions before them are
        // not looked at.
        EXPECT_EQ(c.lines, cracktest::captionTail(item, c.lines.size()));
    }
}

// Colours pass both ways between the item and the model's clusterColors: a cluster already in the
// map lends its colour to the label, and one that is missing gets its label's colour written into
// the map.
TEST_F(MicroCracks, groupingByClusterTakesAndGivesTheDescriptionsClusterColours) {
    f.model.clusterColors.clear();
    morvellattice::ClusterColor red;
    red.red = 255;
    red.transparency = 255;
    f.model.clusterColors.insert(QStringLiteral("W1-Stage 1-1-1"), red);
    PlotItemsMicroCracks item;
    // Choosing the grouping is enough to build the labels and exchange the colours; generate is
    // not called in this test.
    item.setGroupBy(1);
    const morvel3d::AttList* list = item.disks().getAttList();
    ASSERT_EQ(2, list->size());
    EXPECT_EQ(QColor(255, 0, 0, 255), list->getColor(list->findLabel("W1-Stage 1-1-1")));
    ASSERT_TRUE(f.model.clusterColors.contains("W1-Stage 1-1-2"));
    const morvellattice::ClusterColor given = f.model.clusterColors.value("W1-Stage 1-1-2");
    EXPECT_EQ(list->getColor(list->findLabel("W1-Stage 1-1-2")),
              QColor(given.red, given.green, given.blue, given.transparency));
    // a colour from the main window recolours its label, an unknown one nothing
    item.regenerateClusterColors(Qt::blue, QStringLiteral("W1-Stage 1-1-2"));
    item.regenerateClusterColors(Qt::green, QStringLiteral("nowhere"));
    EXPECT_EQ(QColor(Qt::blue), list->getColor(list->findLabel("W1-Stage 1-1-2")));
    // The unknown name must not have been added as a new label.
    EXPECT_EQ(2, list->size());
}

// Saves and restores in three ways: the current block, an older block read over an item that
// already has settings, and a truncated block.
TEST_F(MicroCracks, theBlockKeepsTheSettingsAndOlderVersionsKeepLaterFields) {
    PlotItemsMicroCracks from;
    from.setUsesResetCounter(true);
    from.setUsesGap(true);
    from.setByLayer(true);
    from.setConnected(true);
    from.setJointType(2);
    from.setGroupBy(1);
    from.setLowerCreationTime(0.5);
    from.setUpperCreationTime(2.5);
    from.setMaxGapValue(0.01);
    from.setApertThreshold(1e-4);
    PlotItemsMicroCracks to;
    cracktest::roundTrip(from, to);
    EXPECT_TRUE(to.usesResetCounter());
    EXPECT_TRUE(to.usesGap());
    EXPECT_TRUE(to.byLayer());
    EXPECT_TRUE(to.connected());
    EXPECT_EQ(2, to.jointType());
    EXPECT_EQ(1, to.groupBy());
    EXPECT_EQ(0.5, to.lowerCreationTime());
    EXPECT_EQ(2.5, to.upperCreationTime());
    EXPECT_EQ(0.01, to.maxGapValue());
    EXPECT_EQ(1e-4, to.apertThreshold());
    // a copy takes the same settings
    PlotItemsMicroCracks copied;
    copied.copy(&from);
    // Comparing the saved bytes covers everything the block holds, including the disks' own
    // settings.
    EXPECT_EQ(testsupport::saved(from), testsupport::saved(copied));

    // a version-5 block: the fields from version 6 on keep their values
    QByteArray bytes;
    {
        // Written by hand in the order restore reads: the base class's part, then the block with
        // its version, the disks and six plain values. The inner scope ends the block and the
        // stream before bytes is read.
        QDataStream out(&bytes, QIODevice::WriteOnly);
        PlotItemsMicroCracks plain;
        plain.PlotItem::save(out);
        morvel3d::SaveBlock block(out, 5, QStringLiteral("PlotItemsMicroCracks"));
        plain.disks().save(out);
        out << false << false << 0.0 << false << false << false;
    }
    QDataStream in(bytes);
    // The target still holds the settings of the first round trip. Values the old block contains
    // are overwritten, such as connected going back to false, while joint type 2, group 1, the 0.5
    // s bound and the 0.01 cap must survive.
    to.restore(in);
    EXPECT_FALSE(to.usesResetCounter());
    EXPECT_FALSE(to.connected());
    EXPECT_EQ(2, to.jointType());
    EXPECT_EQ(1, to.groupBy());
    EXPECT_EQ(0.5, to.lowerCreationTime());
    EXPECT_EQ(0.01, to.maxGapValue());

    // a block cut short is refused and leaves the item as it was
    QByteArray cut = testsupport::saved(from);
    // Removes the last 12 bytes, so reading starts normally and runs out near the end.
    cut.chop(12);
    QDataStream shortIn(cut);
    PlotItemsMicroCracks kept;
    kept.setJointType(1);
    EXPECT_ANY_THROW(kept.restore(shortIn));
    EXPECT_EQ(1, kept.jointType());
    // The source had gap sizing on. Finding it off here shows that values read before the failure
    // were not applied to the item.
    EXPECT_FALSE(kept.usesGap());
}

TEST(MicroCracksIdentity, namesAndClone) {
    PlotItemsMicroCracks item;
    EXPECT_EQ("microCracks", item.getKeyword());
    EXPECT_EQ("Micro Cracks", item.getTypeName());
    ASSERT_EQ(1, item.getTreeNames().size());
    EXPECT_EQ("Micro Cracks/Disks", item.getTreeNames()[0].path);
    // The caller owns the clone, hence the unique_ptr. The cast checks that it has the item's own
    // class and not just the base.
    std::unique_ptr<morvel3d::PlotItem> clone(item.getClone(nullptr));
    EXPECT_NE(nullptr, qobject_cast<PlotItemsMicroCracks*>(clone.get()));
}

} // namespace
