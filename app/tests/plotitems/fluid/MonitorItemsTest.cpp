// The fluid-network monitor items over the shared model (50 open fluid
// joints on two horizontal joints, no pipes until a test adds them): what
// each draws, its pick records and mouse-over lines, its legend lines and
// its block.

#include "FluidItemsProbe.h"

#include "plotitems/fluid/PlotItemConnectedPipes.h"
#include "plotitems/fluid/PlotItemFJGroup.h"
#include "plotitems/fluid/PlotItemFJointUpstream.h"
#include "plotitems/fluid/PlotItemFluidTemperature.h"
#include "plotitems/fluid/PlotItemGap.h"
#include "plotitems/fluid/PlotitemCarterLeakoff.h"
#include "plotitems/fluid/PlotitemFluidNodeFines.h"

#include "cassel/SaveBlock.h"

#include "fluid/FJointGroup.h"

#include <QSignalSpy>

#include <cmath>
#include <limits>

using namespace fluiditemtest;
using plotitemtest::PlotItemFixture;

namespace {

// Comparisons with NaN are false, so a plain "below the limit" test would let it through. The
// tests use it to show that the items handle it explicitly.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(CarterLeakoff, marksOpenJointsWithStartTimeOrVolumeInTheDisplayUnit) {
    PlotItemFixture f;
    f.build();
    // Joint 0 gets a volume but no start time, and joint 1 a start time, so the two display types
    // can be told apart: by initial time joint 0 reads -1, by volume 2.
    f.joint(0).editLeakoff().leakoffVolume = 2.0;
    f.joint(1).leakoffStartTime() = 30.0;
    // Closing joint 2 makes record index and joint id part ways: 50 - 1 = 49 records remain, and
    // index 2 holds joint 3.
    f.closeJoint(2);
    PlotitemCarterLeakoff item(nullptr);
    item.generate(nullptr);
    const auto& r = item.records();
    ASSERT_EQ(49u, r.size()) << "the closed joint gets no marker";
    EXPECT_EQ(1u, r[0].number);
    EXPECT_EQ(0, r[0].jointId);
    EXPECT_EQ(-1.f, r[0].value) << "leak-off not started";
    EXPECT_EQ(30.f, r[1].value);
    EXPECT_EQ(3, r[2].jointId) << "joint 2 was skipped";
    // The text shows the id plus one, so joint 0 reads as 1.
    EXPECT_EQ(QStringList{"Id = 1, Initial time -1.000e+00"}, item.pickLines(0));
    EXPECT_EQ("initial time (secs)", captionTail(item, 1));

    struct Case {
        bool field;
        float volume;
        const char* caption;
    } cases[] = {{false, 2.f, "volume (m3)"}, {true, float(2.0 * 35.31466672148859), "volume (ft3)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        f.model.useFieldUnits = c.field;
        item.setDisplayType(PlotitemCarterLeakoff::Volume);
        item.generate(nullptr);
        // In field units the 2 m3 become 2 x 35.31466672148859, about 70.63 ft3.
        EXPECT_FLOAT_EQ(c.volume, item.records()[0].value);
        ASSERT_EQ(49, item.markers().size());
        EXPECT_FLOAT_EQ(c.volume, float(item.markers().getValue(0)));
        // The marker's size meets positions: the mean pipe length in ft in field units.
        const double unit = c.field ? 3.280839895013123 : 1.0;
        // The size is the joint's average length divided by 1.5, brought to the unit of the
        // positions. Left in metres beside positions in feet, the marker would come out more than
        // three times too small.
        EXPECT_DOUBLE_EQ(f.joint(0).getAverageLength() / 1.5 * unit, item.markers().getSize(0));
        EXPECT_DOUBLE_EQ(f.joint(0).getPosition(c.field).z(), item.markers().getVertex(0).z());
        EXPECT_EQ(c.caption, captionTail(item, 1));
        EXPECT_EQ(QStringList{QStringLiteral("Id = 1, Volume %1").arg(double(c.volume), 0, 'e', 3)}, item.pickLines(0));
    }
}

TEST(CarterLeakoff, settersSignalOnceAndBlocksOutsideTheListAreRefused) {
    PlotitemCarterLeakoff item(nullptr);
    QSignalSpy type(&item, &PlotitemCarterLeakoff::displayTypeChanged);
    item.setDisplayType(1);
    // The second call sets the value already held and must not signal again, hence the count of 1.
    item.setDisplayType(1);
    EXPECT_EQ(1, type.count());

    PlotitemCarterLeakoff back(nullptr);
    item.setUsesSameSize(false);
    roundTrip(item, back);
    EXPECT_EQ(1, back.displayType());
    EXPECT_FALSE(back.usesSameSize());

    // A damaged file: display type 7.
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        static_cast<const morvel3d::PlotItem&>(item).PlotItem::save(out);
        morvel3d::SaveBlock block(out, 0, QStringLiteral("PlotitemCarterLeakoff"));
        // The block holds the same-size switch first and then the display type. The switch is
        // written as true although the item holds false, so a restore that kept the first field
        // before refusing the second would be found out below.
        out << true << qint32(7);
    }
    QDataStream in(bytes);
    EXPECT_ANY_THROW(back.restore(in));
    EXPECT_EQ(1, back.displayType()) << "the refused block leaves the item as it was";
    EXPECT_FALSE(back.usesSameSize());
}

// A pipe is drawn once from each of its open ends. Pipe 0-1 gives two records running in opposite
// directions and pipe 2-3 one, because joint 2 is closed.
TEST(ConnectedPipes, eachOpenEndDrawsItsPipesWithTheMeanAperture) {
    PlotItemFixture f;
    f.build();
    f.joint(0).aperture_ = 1e-3;
    f.joint(1).aperture_ = 3e-3;
    f.pipe(0, 1);
    f.pipe(2, 3);
    f.closeJoint(2);
    PlotItemConnectedPipes item(nullptr);
    item.generate(nullptr);
    const auto& r = item.records();
    ASSERT_EQ(3u, r.size()) << "0-1 from both ends, 2-3 only from the open joint 3";
    const DVect3 p0 = f.joint(0).getPosition(false), p1 = f.joint(1).getPosition(false);
    // The mean of the two end apertures: (1e-3 + 3e-3) / 2 = 2e-3 m.
    EXPECT_FLOAT_EQ(2e-3f, r[0].value);
    // The array holds both end points one after the other: index 2 is z of the first end and index
    // 5 is z of the second.
    EXPECT_FLOAT_EQ(float(p0.z()), r[0].ends[2]);
    EXPECT_FLOAT_EQ(float(p1.z()), r[1].ends[2]) << "the second copy starts at joint 1";
    EXPECT_FLOAT_EQ(float(p0.z()), r[1].ends[5]);
    EXPECT_EQ(3u, r[2].number);
    EXPECT_EQ(2u, item.pickLines(1).size());
    EXPECT_EQ("Aperture 0.002 ", item.pickLines(0).value(0));
    EXPECT_EQ(QStringLiteral("End1 (-0.92,-0.42,-0.22) End2 (-0.92,-0.42,-0.42)"), item.pickLines(1).value(1));
    EXPECT_TRUE(item.pickLines(3).isEmpty());
    EXPECT_EQ("Aperture (m)", captionTail(item, 1));

    f.model.useFieldUnits = true;
    item.generate(nullptr);
    // Two units meet in one record: the aperture turns into inches, 2e-3 x 39.37 = 0.0787, while
    // the end points turn into feet.
    EXPECT_FLOAT_EQ(float(2e-3 * 39.37007874015748), item.records()[0].value);
    EXPECT_FLOAT_EQ(float(p0.z() * 3.280839895013123), item.records()[0].ends[2]);
    EXPECT_EQ("Aperture (in)", captionTail(item, 1));
}

// Two groups are made in turn, the older with joints 4 and 5, the newer with joint 7. The records
// must come as 7, 4, 5 under the numbers 1, 2, 3.
TEST(FluidJointGroups, numbersRunOnAcrossGroupsNewestFirst) {
    PlotItemFixture f;
    f.build();
    PlotItemFJGroup item(nullptr);
    item.generate(nullptr);
    EXPECT_TRUE(item.records().empty());
    EXPECT_EQ("Fluid node Groups(0)", captionTail(item, 1));

    morvellattice::FluidJoint* network = morvellattice::Global::instance()->fluidNetwork();
    morvellattice::FJgroup* older = network->createGroup();
    older->addMember(f.joint(4));
    older->addMember(f.joint(5));
    morvellattice::FJgroup* newer = network->createGroup();
    newer->addMember(f.joint(7));
    item.generate(nullptr);
    const auto& r = item.records();
    ASSERT_EQ(3u, r.size());
    EXPECT_FLOAT_EQ(float(f.joint(7).getPosition(false).x()), r[0].position[0]) << "the newest group first";
    EXPECT_EQ(2u, r[1].number) << "the older group goes on from the newer's last number";
    EXPECT_EQ(QStringList{"Node Index = 3, -9.200e-01 -2.000e-02 -2.200e-01"}, item.pickLines(2));
    // The number in the legend counts members, not groups: two groups with three joints give 3.
    EXPECT_EQ("Fluid node Groups(3)", captionTail(item, 1));
    // The groups were made by this test on the network of the global instance, so the test deletes
    // them itself.
    network->deleteGroups();
}

TEST(FluidNodeFines, everyOpenJointIsAPointWithItsIdShownPlusOne) {
    PlotItemFixture f;
    f.build();
    f.closeJoint(0);
    PlotitemFluidNodeFines item(nullptr);
    item.generate(nullptr);
    // The second label appears once a plugged joint has been met, so the list has one entry here
    // and two after joint 3 is marked and the item generated again.
    ASSERT_EQ(1, item.points().getAttList()->size());
    EXPECT_EQ("Fluid Node", item.points().getAttList()->getLabel(0).toStdString()) << "no joint is plugged yet";
    f.joint(3).pluggedWithFines_ = true;
    item.generate(nullptr);
    EXPECT_EQ(2, item.points().getAttList()->size());
    ASSERT_EQ(49u, item.records().size());
    EXPECT_EQ(1, item.records()[0].jointId);
    EXPECT_EQ(QStringList{"Fluid node id 2"}, item.pickLines(0));
    EXPECT_EQ("Fluid nodes (49)", captionTail(item, 1));
    EXPECT_EQ(49, item.points().size());

    morvel3d::AttList* labels = item.points().getAttList();
    // Switching the label off removes joint 3 from the records, the points and the legend's count
    // alike: 49 - 1 = 48.
    labels->setBool(labels->findLabel(QStringLiteral("Plugged with fines")), false);
    item.generate(nullptr);
    EXPECT_EQ(48u, item.records().size()) << "the plugged joint's label is off";
    EXPECT_EQ(48, item.points().size());
    EXPECT_EQ("Fluid nodes (48)", captionTail(item, 1));
}

TEST(FluidJointUpstream, vectorsPointUpstreamScaledByPressure) {
    PlotItemFixture f;
    f.build();
    f.joint(0).upstream_ = &f.joint(1); // 0.2 m above
    f.joint(0).pressure_ = 2e6;
    // A joint that is its own upstream has no direction, and normalising a zero distance would
    // give NaN. The record must stay, with a zero vector.
    f.joint(4).upstream_ = &f.joint(4); // the same position
    f.joint(6).upstream_ = &f.joint(7);
    // Joint 6 has an upstream joint but is closed, so of the three links set here the records of
    // joints 0 and 4 remain.
    f.closeJoint(6);
    PlotItemFJointUpstream item(nullptr);
    item.generate(nullptr);
    ASSERT_EQ(2u, item.records().size()) << "closed joints and joints without upstream get none";
    EXPECT_EQ(QStringList{"FJ 1 to 2"}, item.pickLines(0));
    // The upstream joint lies straight above, so the direction is +z and its length is the
    // pressure, 2e6 Pa.
    EXPECT_NEAR(2e6, item.vectors().getValue(0).z(), 1e-6);
    EXPECT_EQ(0.0, item.vectors().getValue(1).mag()) << "an upstream joint at the same place: the zero vector";
    EXPECT_EQ("Upstream nodes (2)\nPressure (Pa)", captionTail(item, 2));

    item.setUseScale(false);
    item.generate(nullptr);
    // Without scaling the vector keeps its direction at length 1.
    EXPECT_NEAR(1.0, item.vectors().getValue(0).z(), 1e-12);
    f.model.useFieldUnits = true;
    item.setUseScale(true);
    item.generate(nullptr);
    // The scaled length follows the display unit of the pressure: 2e6 x 0.0001450377438972831 is
    // about 290.08.
    EXPECT_NEAR(2e6 * 0.0001450377438972831, item.vectors().getValue(0).z(), 1e-9);
}

TEST(FluidJointUpstream, aVersionZeroBlockKeepsTheScaleSwitch) {
    PlotItemFJointUpstream item(nullptr);
    // A new item scales, so false is the value that tells a kept switch from a reset one.
    item.setUseScale(false);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        PlotItemFJointUpstream writer(nullptr);
        static_cast<const morvel3d::PlotItem&>(writer).PlotItem::save(out);
        morvel3d::SaveBlock block(out, 0, QStringLiteral("PlotItemFJointUpstream"));
        // The version 0 block ends after the vectors and says nothing of the switch, so restore
        // has to leave it alone.
        writer.vectors().save(out);
    }
    QDataStream in(bytes);
    item.restore(in);
    EXPECT_FALSE(item.useScale());
    PlotItemFJointUpstream fresh(nullptr);
    // The current layout does hold the switch: a new item, which would scale, takes over false.
    roundTrip(item, fresh);
    EXPECT_FALSE(fresh.useScale());
}

TEST(FluidTemperature, drawsFromTheCutoffUpNeverNaNAndNoSinkJoints) {
    PlotItemFixture f;
    f.build();
    for (uint64_t i = 0; i < 50; ++i)
        f.joint(i).temperature_ = 20.0;
    // Four joints stand for the edges around the default cut-off of 0: one below it, one equal to
    // it, one NaN and one sink. Three of them drop out, so 50 - 3 = 47 remain.
    f.joint(0).temperature_ = -1.0;
    f.joint(1).temperature_ = 0.0;
    f.joint(2).temperature_ = notANumber;
    f.joint(3).stateFlags_ |= 1u << 25;
    PlotItemFluidTemperature item(nullptr);
    item.generate(nullptr);
    const auto& r = item.records();
    ASSERT_EQ(47u, r.size());
    EXPECT_EQ(1, r[0].jointId) << "a temperature equal to the cut-off is drawn";
    EXPECT_EQ(4, r[1].jointId) << "NaN and the sink joint are left out";
    EXPECT_EQ(QStringList{"ID = 2 temperature 0.000e+00"}, item.pickLines(0));
    EXPECT_EQ("Fluid nodes (47) Min. Cutoff=0\nTemperature (C)", captionTail(item, 2));

    item.setCutoffValue(notANumber);
    EXPECT_EQ(0.0, item.cutoffValue()) << "a NaN limit is refused";
    item.setCutoffValue(20.0);
    item.generate(nullptr);
    // At a cut-off of 20 the joint at 0.0 drops out too, while those at exactly 20 stay: 47 - 1 =
    // 46.
    EXPECT_EQ(46u, item.records().size());
}

TEST(FluidTemperature, connectedKeepsClusterJointsAndNaNLimitsReadAsUnset) {
    PlotItemFixture f;
    f.build();
    PlotItemFluidTemperature item(nullptr);
    item.setConnected(true);
    item.generate(nullptr);
    const morvellattice::ILattice* lattice = f.global()->getLattice();
    size_t expected = 0;
    // The expected count asks the lattice, through each joint's spring, whether it has an active
    // fluid joint, so it does not depend on the item's own filter.
    for (morvellattice::IFJoint* j : joints(f))
        expected += lattice->hasActiveFluidJoint(j->getSpring()) ? 1 : 0;
    EXPECT_EQ(expected, item.records().size());
    EXPECT_EQ("Connected Temperature (C)", captionTail(item, 1));

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        static_cast<const morvel3d::PlotItem&>(item).PlotItem::save(out);
        morvel3d::SaveBlock block(out, 0, QStringLiteral("PlotItemFluidTemperature"));
        // The block's two fields are the connected switch and the cut-off, here a NaN.
        out << false << notANumber;
    }
    // Set to 5 so that the 0 below can only come from the block. A NaN read back means no limit
    // and gives 0, whereas a NaN passed to the setter is refused and the old value stays.
    item.setCutoffValue(5.0);
    QDataStream in(bytes);
    item.restore(in);
    EXPECT_FALSE(item.connected());
    EXPECT_EQ(0.0, item.cutoffValue());
}

TEST(Gap, springsWithAJointBelowTheThresholdAtTheirMidpoint) {
    PlotItemFixture f;
    f.build();
    PlotItemGap item(nullptr);
    item.generate(nullptr);
    const auto& r = item.records();
    ASSERT_EQ(50u, r.size()) << "every spring with a fluid joint";
    const morvellattice::ISpring* first = f.joint(0).getSpring();
    EXPECT_EQ(first->id(), r[0].springId);
    // The text shows the spring's id plus one, while the record keeps the id itself.
    EXPECT_EQ(QStringLiteral("Id = %1, Gap %2").arg(first->id() + 1).arg(double(r[0].aperture), 0, 'e', 3),
              item.pickLines(0).value(0));
    EXPECT_EQ("Gap (m)", captionTail(item, 1));

    // Taking the first spring's own gap as the threshold puts that spring exactly on the limit. It
    // must drop out, so fewer than 50 records remain.
    item.setGapThreshold(double(first->aperture(false)));
    item.generate(nullptr);
    EXPECT_LT(item.records().size(), 50u);
    for (const GapRecord& g : item.records())
        EXPECT_LT(double(g.aperture), first->aperture(false)) << "a gap equal to the threshold is not below it";
    item.setGapThreshold(notANumber);
    EXPECT_EQ(first->aperture(false), item.gapThreshold());

    PlotItemGap back(nullptr);
    roundTrip(item, back);
    EXPECT_EQ(item.gapThreshold(), back.gapThreshold());
}

TEST(MonitorFrame, theNumberUnderThePointerIndexesTheRecordsOfTheItemsWindow) {
    PlotItemFixture f;
    f.build();
    PlotitemCarterLeakoff item(nullptr);
    PickedTarget target;
    // A start other than 0 keeps display numbers and record indices apart. The item owns 100 to
    // 149, and the index is the number under the pointer minus 100.
    const unsigned first = 100;
    item.render(&target, false, first); // generates, and takes display numbers from 100 on
    ASSERT_EQ(50u, item.records().size());
    struct Case {
        const char* what;
        QList<unsigned> picked;
        QStringList lines;
    } cases[] = {
        {"the first marker: joint 0 shown as 1", {first}, {"Id = 1, Initial time -1.000e+00"}},
        {"the last marker", {first + 49}, {"Id = 50, Initial time -1.000e+00"}},
        {"a number past the item's window", {first + 50}, {}},
        {"another item's number", {first - 1}, {}},
        {"nothing under the pointer", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        target.picked = c.picked;
        EXPECT_EQ(c.lines, item.processMouseOver(&target, QPoint()));
    }
    DVect3 at;
    // This call takes the index within the item, not the display number: 49 is the last marker,
    // and 50 must return false.
    EXPECT_TRUE(item.getSurfacePosition(&target, QPoint(), 49, &at));
    EXPECT_DOUBLE_EQ(f.joint(49).getPosition(false).z(), at.z());
    EXPECT_FALSE(item.getSurfacePosition(&target, QPoint(), 50, &at));
}

// A walk that fails half-way: its records go with the display items the
// caller empties, and the failure reaches the caller; a refused block is
// read back from the state before it.
TEST(MonitorFrame, aFailedWalkTakesItsRecordsAlongAndARefusedBlockRestoresTheItem) {
    std::vector<int> records;
    // Leaves one record behind before it throws, so an empty vector afterwards proves that the
    // clean-up ran.
    auto failing = [&] {
        records.push_back(1);
        throw std::out_of_range("invalid vector subscript");
    };
    // The guard gets the walk and its clean-up as two callables. It must run the clean-up and
    // still let the exception through with its type.
    EXPECT_THROW(FluidItemGuard::generate(failing, [&] { records.clear(); }), std::out_of_range);
    EXPECT_TRUE(records.empty());

    PlotItemGap item(nullptr);
    item.setGapThreshold(0.5);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        static_cast<const morvel3d::PlotItem&>(item).PlotItem::save(out);
        morvel3d::SaveBlock block(out, 3, QStringLiteral("PlotItemGap")); // a newer version than the item reads
        // The threshold written differs from the 0.5 held, so a block read in spite of its version
        // would show.
        out << 2.0;
    }
    QDataStream in(bytes);
    EXPECT_ANY_THROW(item.restore(in));
    EXPECT_EQ(0.5, item.gapThreshold());
}

// No fixture is built here, so there is no model to walk. Generate, pickLines and the legend must
// all cope with that, the legend by leaving out the line that would name a unit.
TEST(MonitorFrame, withoutModelNothingIsDrawnAndNoUnitIsNamed) {
    PlotitemCarterLeakoff carter(nullptr);
    PlotItemGap gap(nullptr);
    carter.generate(nullptr);
    gap.generate(nullptr);
    EXPECT_TRUE(carter.records().empty());
    EXPECT_TRUE(gap.records().empty());
    EXPECT_TRUE(carter.pickLines(0).isEmpty());
    EXPECT_FALSE(testsupport::captionOf(gap).contains(QStringLiteral("Gap (m)")))
        << "no unit line without a description";
}
