// The items over the springs of the sub-lattice's zones, on the fixture's
// zones (zone 1: 20 springs, zone 0: 4, some cut by the joint at z = -0.4
// m; zone 2 inactive without springs): the microcrack disks, the joint
// traces, the pore pressures and the spring forces with their filters,
// captions, mouse-over lines and plot blocks.

#include "PickedTarget.h"
#include "SubLatticeFixture.h"
#include "plotitems/sublattice/PlotItemSbJointTrace.h"
#include "plotitems/sublattice/PlotItemSbMicroCracks.h"
#include "plotitems/sublattice/PlotItemSbSpringForce.h"
#include "plotitems/sublattice/PlotItemSbSpringPressure.h"

#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

#include "core/INode.h"

#include "gorsk/Format.h"

#include <QSignalSpy>

#include <cmath>

namespace {

using sublatticetest::refuses;

// Draws the spring items over a small sub-lattice whose springs each test breaks, loads or gives
// flat joints, then compares what the items recorded with values taken from the same springs. A
// test first changes the fixture and the item's filters and then calls generate or render, because
// records, disks, points and labels describe the last generation. Records run through zone 0's 4
// springs before zone 1's 20, so the expected positions and numbers depend on that order. The
// block tests save an item or write its bytes by hand and read them into a fresh one.
struct SbSprings : ::testing::Test {
    // Runs before each test of the suite, so broken states, forces and deactivated zones set in
    // one test don't reach the next.
    void SetUp() override { fixture.build(); }
    // The unit vector from the spring's second end node to its first.
    DVect3 along(int zone, size_t k) {
        const morvellattice::ISpring& s = fixture.spring(zone, k);
        // First end minus second end fixes the sign that the force tests count on: a force of 5
        // along this vector reads as tension, one of -3 as compression.
        const DVect3 d = fixture.grid().node(int32_t(s.end1()))->position(false) -
                         fixture.grid().node(int32_t(s.end2()))->position(false);
        // Needs two distinct end nodes, as the length is the divisor.
        return d / d.mag();
    }
    // The zone's springs that a joint cuts.
    size_t jointSprings(int zone) {
        size_t n = 0;
        for (const morvellattice::ISpring* s : fixture.zone(zone).springs())
            n += s->hasJointProp() ? 1 : 0;
        return n;
    }
    sublatticetest::SubLatticeFixture fixture;
};

// Uses the main-lattice fixture in place of the suite's own, whose SetUp would build a
// sub-lattice.
TEST(SbSpringItemsWithoutSubLattice, drawNothing) {
    plotitemtest::PlotItemFixture plain;
    plain.build();
    PlotItemSbMicroCracks cracks;
    PlotItemSbJointTrace traces;
    PlotItemSbSpringPressure pressures;
    PlotItemSbSpringForce forces;
    // Type 0 lists springs whatever their force, zeros included, so an empty result can't come
    // from the default filter on tension.
    forces.setForceType(0);
    for (morvel3d::PlotItem* item : std::initializer_list<morvel3d::PlotItem*>{&cracks, &traces, &pressures, &forces})
        item->generate(nullptr);
    // The sizes are unsigned and can't cancel out, so a sum of 0 means that all four lists are
    // empty.
    EXPECT_EQ(0u,
              cracks.records().size() + traces.records().size() + pressures.records().size() + forces.records().size());
    // Asks for the first of one picked object while the item holds no record: the answer is no
    // lines.
    EXPECT_TRUE(mouseOver(cracks, 0, 1).isEmpty());
}

TEST_F(SbSprings, microcracksAreDisksAtTheBrokenSpringsNumberedAcrossZones) {
    // One broken spring in zone 0 and two in zone 1 show that the sequence runs on from zone to
    // zone: 1, then 2 and 3.
    fixture.spring(0, 1).setBrokenState(1);
    fixture.spring(1, 3).setBrokenState(1);
    fixture.spring(1, 7).setBrokenState(1);
    fixture.model.useFieldUnits = true;
    PlotItemSbMicroCracks item;
    item.generate(nullptr);
    ASSERT_EQ(3u, item.records().size());
    ASSERT_EQ(3, item.disks()->size());
    const int64_t ids[] = {fixture.spring(0, 1).id(), fixture.spring(1, 3).id(), fixture.spring(1, 7).id()};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(n + 1, item.records()[size_t(n)].sequence);
        // The record keeps the spring's id as it is, while the mouse-over line below shows it plus
        // 1.
        EXPECT_EQ(uint32_t(ids[n]), item.records()[size_t(n)].springId);
        // the sub-lattice resolution in feet, facing along the spring
        EXPECT_NEAR(0.1 * 3.280839895013123, item.disks()->getRadius(n), 1e-12);
        // The normal has length 1 although the nodes' distance doesn't, so it was scaled before it
        // reached the disk.
        EXPECT_NEAR(1.0, item.disks()->getNormal(n).mag(), 1e-12);
        EXPECT_EQ(0, item.disks()->getColorIndex(n)); // the empty label
    }
    // Disk 0 belongs to zone 0's spring 1, the first in the sequence, so its end nodes give the
    // expected text.
    const morvellattice::ISpring& s = fixture.spring(0, 1);
    const DVect3 p1 = fixture.grid().node(int32_t(s.end1()))->position(true);
    const DVect3 p2 = fixture.grid().node(int32_t(s.end2()))->position(true);
    // the ends as the shortest text of their single-precision values
    EXPECT_EQ((QStringList{QStringLiteral("Spring id = %1 ").arg(ids[0] + 1),
                           qformatPercent("End1 (%1,%2,%3) End2 (%4,%5,%6)", float(p1.x()), float(p1.y()),
                                          float(p1.z()), float(p2.x()), float(p2.y()), float(p2.z()))}),
              mouseOver(item, 0, 3));
    EXPECT_EQ(QStringLiteral("Joint Type: all"), testsupport::captionOf(item).last());
    // flat joints only: these springs have none
    item.setJointType(1);
    item.generate(nullptr);
    EXPECT_EQ(0u, item.records().size());
    // Type 2 is the opposite choice, springs without a flat joint, and brings all three back.
    item.setJointType(2);
    item.generate(nullptr);
    EXPECT_EQ(3u, item.records().size());
    // Label 0 is the empty label that all three disks carry. Switching it off takes away their
    // records as well as their disks.
    item.disks()->getAttList()->setBool(0, false);
    item.generate(nullptr);
    EXPECT_EQ(0u, item.records().size());
}

TEST_F(SbSprings, flatJointSpringsWithBrokenContactsAreCracksLabelledByTheirShare) {
    // Three contacts, one of them broken: 1 / 3 appears in the label as 33.33 %.
    fixture.giveFlatJoint(1, 2, 3, 1, DVect3());
    fixture.giveFlatJoint(1, 4, 4, 0, DVect3()); // none broken: no crack
    // An ordinary broken spring next to the flat joints. It gets the empty label, which tells the
    // two kinds apart in the cases below.
    fixture.spring(1, 5).setBrokenState(1);
    struct Case {
        int type;
        QStringList labels; // of the disks, in order
    };
    // Type 0 takes both kinds, 1 the flat joints, 2 the others and 3 nothing. With type 0 the flat
    // joint comes first because spring 2 precedes spring 5.
    const Case cases[] = {{0, {"FJ 33.33 % broken", ""}}, {1, {"FJ 33.33 % broken"}}, {2, {""}}, {3, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PlotItemSbMicroCracks item;
        item.setJointType(c.type);
        item.generate(nullptr);
        QStringList labels;
        for (int n = 0; n < item.disks()->size(); ++n)
            labels << item.disks()->getAttList()->getLabel(item.disks()->getColorIndex(n));
        EXPECT_EQ(c.labels, labels);
        EXPECT_EQ(size_t(c.labels.size()), item.records().size());
    }
    // a label switched off hides its disks and gives them no records
    PlotItemSbMicroCracks item;
    // The share's label enters the list during generation, so a first pass is needed before it can
    // be found by name and switched off.
    item.generate(nullptr);
    item.disks()->getAttList()->setBool(item.disks()->getAttList()->findLabel(QStringLiteral("FJ 33.33 % broken")),
                                        false);
    item.generate(nullptr);
    // Spring 2 drops out with its label and spring 5, under the empty label, remains.
    ASSERT_EQ(1u, item.records().size());
    EXPECT_EQ(uint32_t(fixture.spring(1, 5).id()), item.records()[0].springId);
}

TEST_F(SbSprings, aFlatJointSpringsForceIsTheSumOfItsContactsInPoundsForceInFieldUnits) {
    const DVect3 n = along(1, 2);
    // Four contacts of 2.5 N each along the spring give 10 N, which is 2.248089 lbf.
    fixture.giveFlatJoint(1, 2, 4, 0, n * 2.5);
    // Had the item read the spring's own force, the value would be about 224.8 lbf instead.
    fixture.setForce(1, 2, n * 1000.0); // not the flat joint's
    fixture.model.useFieldUnits = true;
    PlotItemSbSpringForce item;
    item.generate(nullptr);
    // The other springs carry no force, and the default type records tension above zero, so one
    // record is left.
    ASSERT_EQ(1u, item.records().size());
    EXPECT_NEAR(10.0 * 0.2248089, item.records()[0].value, 1e-6);
    EXPECT_EQ(QStringLiteral("Force: normal tension (lbf)"), testsupport::captionOf(item).last());
}

// The limit forces are the spring's tensile and toughness strengths, from
// the main lattice's material terms (the sub-lattice keeps none).
TEST_F(SbSprings, theLimitForcesAreTheSpringsStrengthsFromTheMainLatticesMaterials) {
    double tensile = 0.0, toughness = 0.0;
    // Asks the spring itself for both strengths, so the test holds no material numbers of its own.
    fixture.spring(1, 0).computeStrength(tensile, toughness);
    for (const int type : {3, 4}) {
        SCOPED_TRACE(type);
        PlotItemSbSpringForce item;
        item.setForceType(type);
        PickedTarget target;
        // Render generates the records itself and leaves a failure as text in getGenerateError, so
        // the next check comes before the counts.
        item.render(&target, false, 0);
        EXPECT_EQ(QString(), item.getGenerateError());
        // Zone 0 gives 4 records and zone 1 gives 20, which puts zone 1's first spring at index 4.
        ASSERT_EQ(24u, item.records().size());
        // The record holds a single-precision value. Rounding the strength to float first makes an
        // exact comparison possible.
        EXPECT_EQ(float(type == 3 ? tensile : toughness), item.records()[4].value); // zone 1's first
    }
}

// A target that counts the switches to sketch mode.
struct SketchTarget : PlanTarget {
    // Counts the calls that switch sketch mode on; switching it off leaves the count as it is.
    int sketchOn = 0;
    void setSketchMode(bool on) override { sketchOn += on ? 1 : 0; }
};

// The switch is shared by all items of the class, not kept per item or per target. Neither a's
// second call nor b's call on another target adds one, so the two counts sum to 1.
TEST(SbMicroCracksInitialize, onlyTheFirstItemOfTheRunSwitchesItsTargetToSketchMode) {
    SketchTarget first, second;
    PlotItemSbMicroCracks a, b;
    a.initialize(&first);
    a.initialize(&first);
    b.initialize(&second);
    EXPECT_EQ(1, first.sketchOn + second.sketchOn);
    // reset sets the joint type back to all without a signal
    a.setJointType(2);
    // The spy starts after the joint type was set to 2, so it counts signals from the reset alone.
    // The type goes from 2 to 0 and the count stays 0.
    QSignalSpy types(&a, &PlotItemSbMicroCracks::jointTypeChanged);
    a.reset(&first);
    EXPECT_EQ(0, a.jointType());
    EXPECT_EQ(0, types.count());
}

TEST_F(SbSprings, microcracksRestoreTheJointTypeAndRefuseADamagedBlockWhole) {
    PlotItemSbMicroCracks written;
    // A value other than the default 0, so that a restored 2 can only come from the block.
    written.setJointType(2);
    const QByteArray bytes = testsupport::saved(written);
    PlotItemSbMicroCracks item;
    EXPECT_FALSE(refuses(item, bytes));
    EXPECT_EQ(2, item.jointType());
    PlotItemSbMicroCracks other;
    // With its last two bytes missing the block is refused, and the item still has the default 0,
    // not a partly read value.
    EXPECT_TRUE(refuses(other, bytes.chopped(2)));
    EXPECT_EQ(0, other.jointType());
}

TEST_F(SbSprings, jointTracesMarkTheMiddleOfEveryJointSpring) {
    fixture.model.useFieldUnits = true;
    PlotItemSbJointTrace item;
    item.generate(nullptr);
    // Zone 2 has no springs, so zones 0 and 1 give the whole number.
    const size_t joints = jointSprings(0) + jointSprings(1);
    // With fewer than two joint springs the checks on numbering and on the last point would show
    // little.
    ASSERT_GE(joints, 2u);
    ASSERT_EQ(joints, item.records().size());
    for (size_t n = 0; n < joints; ++n) {
        EXPECT_EQ(int(n) + 1, item.records()[n].sequence);
        EXPECT_EQ(0, item.records()[n].label);
        // the joint at z = -0.4 m, half way between the node layers
        EXPECT_NEAR(-0.4 * 3.280839895013123, item.points()->getVertex(int(n)).z(), 1e-9);
    }
    EXPECT_EQ(QStringLiteral("Joint Set 1"), item.points()->getAttList()->getLabel(0));
    // Picks the last point, whose sequence is at least 2. The line still says 1, so the number
    // shown is not the sequence.
    EXPECT_EQ(QStringList{"Joint 1"}, mouseOver(item, unsigned(joints - 1), unsigned(joints)));
    // a switched-off label still gets its points and records
    item.points()->getAttList()->setBool(0, false);
    item.generate(nullptr);
    EXPECT_EQ(joints, item.records().size());
    PlotItemSbJointTrace restored;
    // Set just before saving, so that the restored item shows the colour switch went through the
    // block.
    item.setUsesColor(true);
    EXPECT_FALSE(refuses(restored, testsupport::saved(item)));
    EXPECT_TRUE(restored.usesColor());
}

TEST_F(SbSprings, porePressuresAreDrawnAboveTheThresholdByState) {
    fixture.spring(1, 2).setBrokenState(1);
    struct Case {
        int state;
        double threshold;
        size_t points;
    };
    // every pressure is 0
    const Case cases[] = {{0, -1e30, 24}, {1, -1e30, 1}, {2, -1e30, 23}, {0, 0.0, 0}, {5, -1.0, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.threshold);
        PlotItemSbSpringPressure item;
        item.setSpringState(c.state);
        item.setPressureThreshold(c.threshold);
        item.generate(nullptr);
        EXPECT_EQ(c.points, item.records().size());
    }
    PlotItemSbSpringPressure item;
    item.setSpringState(1);
    item.generate(nullptr);
    // The broken spring is the single record, and its id is shown plus 1.
    EXPECT_EQ((QStringList{QStringLiteral("Id = %1, Pressure 0.000e+00").arg(fixture.spring(1, 2).id() + 1)}),
              mouseOver(item, 0, 1));
    EXPECT_EQ(QStringLiteral("Broken springs, Pressure (Pa)"), testsupport::captionOf(item).last());
    PlotItemSbSpringPressure restored;
    item.setPressureThreshold(3.5);
    EXPECT_FALSE(refuses(restored, testsupport::saved(item)));
    EXPECT_EQ(3.5, restored.pressureThreshold());
    EXPECT_EQ(1, restored.springState());
}

TEST_F(SbSprings, springForcesShowTheNormalTensionOfTheActiveZonesByDefault) {
    const DVect3 n = along(1, 0);
    fixture.setForce(1, 0, n * 5.0);            // tension
    fixture.setForce(1, 1, along(1, 1) * -3.0); // compression
    PlotItemSbSpringForce item;
    item.generate(nullptr);
    // The compressed spring and those without force are left out, as the default type takes
    // positive normal forces.
    ASSERT_EQ(1u, item.records().size());
    EXPECT_NEAR(5.0, item.lines()->getValue(0), 1e-12);
    // This item's record already holds the id plus 1, unlike the microcracks' record, so the
    // mouse-over line prints it unchanged.
    EXPECT_EQ(uint32_t(fixture.spring(1, 0).id()) + 1, item.records()[0].id);
    const QStringList lines = mouseOver(item, 0, 1);
    ASSERT_EQ(2, lines.size());
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ID = %1 Pos=").arg(item.records()[0].id)));
    EXPECT_EQ(QStringLiteral("Force 5.000e+00"), lines[1]);
    EXPECT_EQ(QStringLiteral("Force: normal tension (N)"), testsupport::captionOf(item).last());
    item.setForceType(0);
    item.generate(nullptr);
    EXPECT_EQ(24u, item.records().size()); // every spring, zeros included
}

TEST_F(SbSprings, springForceFiltersKeepZonesByActivationAndLimitsOnTheNormalForce) {
    fixture.deactivate(0); // its 4 springs stay, the zone inactive
    struct Case {
        bool active, inactive;
        size_t springs;
    };
    // Both switches off draws the same as both on, all 24 springs. One switch alone gives its own
    // zones: 20 in the active zone 1 or 4 in the inactive zone 0.
    const Case cases[] = {{true, false, 20}, {true, true, 24}, {false, true, 4}, {false, false, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << c.inactive);
        PlotItemSbSpringForce item;
        item.setForceType(0);
        item.setPlotActive(c.active);
        item.setPlotInactive(c.inactive);
        item.generate(nullptr);
        EXPECT_EQ(c.springs, item.records().size());
    }
    // shear of a spring whose normal force lies outside the limits is not drawn
    const DVect3 n = along(1, 0);
    // Picks an axis across the spring: z for a spring along x, x for one along z. The expected
    // shear of 100 needs that axis square to the spring, since any part along it would go into the
    // normal force.
    const DVect3 side = std::abs(n.z()) < 0.5 ? DVect3(0, 0, 1) : DVect3(1, 0, 0);
    fixture.setForce(1, 0, n * 2.0 + side * 100.0);
    PlotItemSbSpringForce item;
    item.setForceType(2);
    // The normal force is 2, so a lower limit of 1 lets the spring through and the 3 set further
    // on shuts it out, though the shear drawn is 100 both times.
    item.setLowerLimit(1.0);
    item.generate(nullptr);
    ASSERT_EQ(1u, item.records().size());
    EXPECT_NEAR(100.0, item.records()[0].value, 1e-3);
    item.setLowerLimit(3.0);
    item.generate(nullptr);
    EXPECT_EQ(0u, item.records().size());
    // joint springs only, intact only
    PlotItemSbSpringForce joints;
    joints.setForceType(0);
    joints.setHasJoint(true);
    joints.generate(nullptr);
    // Zone 0 is still inactive and this item has the default switches, so its joint springs don't
    // count.
    EXPECT_EQ(jointSprings(1), joints.records().size());
    fixture.spring(1, 0).setBrokenState(1);
    joints.setHasJoint(false);
    joints.setExcludeBrokenSprings(true);
    joints.generate(nullptr);
    // Zone 1's 20 springs less the one just broken.
    EXPECT_EQ(19u, joints.records().size());
}

TEST_F(SbSprings, aJointSpringsForceIsTakenAlongItsNormalTurnedAlongTheSpring) {
    // Relies on the joint cutting at least one spring of zone 1, as the search ends at the first
    // one it meets.
    size_t k = 0;
    while (!fixture.spring(1, k).hasJointProp())
        ++k;
    const DVect3 j = fixture.spring(1, k).jointNormal();
    const DVect3 n = along(1, k);
    // the normal the item uses points along p1 - p2
    const DVect3 used = n.dot(j) > 0.0 ? j : j * -1.0;
    fixture.setForce(1, k, used * 4.0);
    PlotItemSbSpringForce item;
    item.setHasJoint(true);
    item.generate(nullptr);
    ASSERT_EQ(1u, item.records().size());
    EXPECT_NEAR(4.0, item.records()[0].value, 1e-6);
}

// A spring-force block of version (the activation switches from 1).
QByteArray forceBlock(const PlotItemSbSpringForce& base, quint32 version, qint32 type, bool active, bool inactive) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    morvel3d::SaveBlock block(out, version, QStringLiteral("PlotItemSbSpringForce"));
    // The qualified call writes the base class's part alone. The item's own fields follow by hand,
    // which lets a test choose the version and leave out the later ones.
    base.morvel3d::PlotItem::save(out);
    out << type << true << false << -2.0 << 2.0 << true;
    // For version 0 the two arguments have no effect on the bytes.
    if (version >= 1) out << active << inactive;
    return bytes;
}

TEST_F(SbSprings, springForcesRestoreOlderBlocksAndRefuseADamagedOneWhole) {
    PlotItemSbSpringForce base;
    {
        PlotItemSbSpringForce item;
        // Set away from its default before reading, so that finding it still true shows the old
        // block left the switch alone.
        item.setPlotInactive(true);
        EXPECT_FALSE(refuses(item, forceBlock(base, 0, 2, false, false)));
        EXPECT_EQ(2, item.forceType());
        EXPECT_TRUE(item.hasJoint());
        EXPECT_EQ(-2.0, item.lowerLimit());
        EXPECT_TRUE(item.excludeBrokenSprings());
        EXPECT_TRUE(item.plotActive()); // version 0 keeps the switches
        EXPECT_TRUE(item.plotInactive());
    }
    PlotItemSbSpringForce item;
    EXPECT_FALSE(refuses(item, forceBlock(base, 1, 3, false, true)));
    EXPECT_FALSE(item.plotActive());
    EXPECT_TRUE(item.plotInactive());
    PlotItemSbSpringForce other;
    // The lost byte is at the very end, after the type 3 and the active switch. Both still hold
    // their defaults afterwards, so nothing read before the failure was applied.
    EXPECT_TRUE(refuses(other, forceBlock(base, 1, 3, false, true).chopped(1)));
    EXPECT_EQ(1, other.forceType());
    EXPECT_TRUE(other.plotActive());
    // copy takes the activation switches without regenerating
    PlotItemSbSpringForce copied;
    copied.copy(&item);
    EXPECT_EQ(3, copied.forceType());
    EXPECT_FALSE(copied.plotActive());
}

} // namespace
