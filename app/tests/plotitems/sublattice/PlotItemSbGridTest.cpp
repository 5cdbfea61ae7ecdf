// The sub-lattice grid item over the fixture's three zones (0 and 1
// active, 2 inactive): the boxes and faces it draws with their labels and
// records, the label switches, the cut-plane sections, the caption, the
// mouse-over line and its plot block.

#include "plotitems/sublattice/PlotItemSbGrid.h"
#include "PickedTarget.h"
#include "SubLatticeFixture.h"

#include "support/QtPrinters.h"

#include "cassel/CutPlaneInformation.h"
#include "cassel/SaveBlock.h"

#include "CutPlaneObjectSimple.h"

#include <QSignalSpy>

#include <cmath>

namespace {

using sublatticetest::refuses;

struct SbGrid : ::testing::Test {
    // The zones come from build alone; these tests need no run.
    void SetUp() override { fixture.build(); }
    sublatticetest::SubLatticeFixture fixture;
};

// This fixture is built but has no sub-lattice. The pick falls inside the item's range of object
// numbers, yet there is no record behind it.
TEST(SbGridWithoutSubLattice, drawsNothingAndSaysNothingUnderTheMouse) {
    plotitemtest::PlotItemFixture plain;
    plain.build();
    PlotItemSbGrid item;
    item.generate(nullptr);
    EXPECT_EQ(0, item.polygons()->size());
    EXPECT_EQ(0u, item.records().size());
    EXPECT_TRUE(mouseOver(item, 0, 1).isEmpty());
}

TEST_F(SbGrid, drawsSixPolygonsPerZoneInZoneOrderLabelledByActivation) {
    // Both display types must give the same count, order and labels, so one set of checks serves
    // for the two.
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type == 0 ? "zone display" : "face display");
        PlotItemSbGrid item;
        item.setDisplayType(type);
        item.generate(nullptr);
        ASSERT_EQ(18, item.polygons()->size());
        ASSERT_EQ(18u, item.records().size());
        for (int n = 0; n < 18; ++n) {
            const SbZoneRecord& r = item.records()[size_t(n)];
            // Integer division turns the polygon into its zone: 0 to 5 give zone 0, 6 to 11 zone 1
            // and 12 to 17 zone 2.
            EXPECT_EQ(uint64_t(n / 6), r.zone);
            // The zones lie in one row along i, so i equals the zone number while j and k stay 0.
            EXPECT_EQ((QList<int>{n / 6, 0, 0}), (QList<int>{r.i, r.j, r.k}));
            EXPECT_EQ(n < 12 ? item.activeLabel() : item.inactiveLabel(), item.polygons()->getColorIndex(n));
            EXPECT_EQ(4, item.polygons()->getObject(n).count);
        }
    }
}

TEST_F(SbGrid, zoneBoxesTakeTheZonesCornersInFeetInFieldUnits) {
    fixture.model.useFieldUnits = true;
    PlotItemSbGrid item;
    item.generate(nullptr);
    // The zone's own box stays in metres; only what is drawn is converted.
    const DCube box = fixture.zone(1).extent();
    DCube drawn;
    // Polygons 6 to 11 are the six faces of zone 1. The box around all their corners must match
    // the zone's on each side, so a corner lying outside it would show.
    for (int n = 6; n < 12; ++n) {
        const morvel3d::DI2Vertex::Object o = item.polygons()->getObject(n);
        for (int k = 0; k < o.count; ++k)
            drawn.expand(item.polygons()->getVertex(o.first + k));
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(box.lower()[a] * 3.280839895013123, drawn.lower()[a], 1e-12);
        EXPECT_NEAR(box.upper()[a] * 3.280839895013123, drawn.upper()[a], 1e-12);
    }
    EXPECT_EQ(QStringLiteral("zone (ft)"), testsupport::captionOf(item).value(testsupport::captionOf(item).size() - 1));
}

TEST_F(SbGrid, aLabelSwitchedOffHidesItsZones) {
    struct Case {
        bool active, inactive;
        int polygons;
    };
    // Two active zones of six polygons make 12 and the inactive one makes 6, so each switch can be
    // told from its count.
    const Case cases[] = {{true, true, 18}, {true, false, 12}, {false, true, 6}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.active << c.inactive);
        PlotItemSbGrid item;
        // Both labels exist as soon as the item does, so they can be switched before the first
        // generate.
        item.polygons()->getAttList()->setBool(item.activeLabel(), c.active);
        item.polygons()->getAttList()->setBool(item.inactiveLabel(), c.inactive);
        item.generate(nullptr);
        EXPECT_EQ(c.polygons, item.polygons()->size());
        EXPECT_EQ(size_t(c.polygons), item.records().size());
    }
}

TEST_F(SbGrid, aDisplayTypeOutsideItsListDrawsNothingAndNamesNoDisplay) {
    PlotItemSbGrid item;
    // The known types are 0 and 1. The value is accepted and leaves the drawing empty, while the
    // caption keeps the unit behind an empty name.
    item.setDisplayType(2);
    item.generate(nullptr);
    EXPECT_EQ(0, item.polygons()->size());
    EXPECT_EQ(QStringLiteral(" (m)"), testsupport::captionOf(item).last());
}

TEST_F(SbGrid, onACutPlaneOnlyTheSectionsOfTheZonesItCrossesAreDrawn) {
    morvel3d::CutPlaneObjectSimple plane;
    plane.setOrigin(DVect3(-0.5, 0.0, -0.4));
    plane.setNormal(0, DVect3(1, 0, 0)); // x = -0.5: inside zone 1 only
    PlotItemSbGrid item;
    // The item is given the plane by its address; the plane is declared first and so outlives the
    // item.
    item.setCutPlaneInformation(morvel3d::CutPlaneInformation(&plane, true, true, false, false));
    item.generate(nullptr);
    // The number of pieces a section is cut into is left open; what counts is one record for each
    // piece.
    ASSERT_GE(item.polygons()->size(), 1);
    ASSERT_EQ(size_t(item.polygons()->size()), item.records().size());
    for (int n = 0; n < item.polygons()->size(); ++n) {
        EXPECT_EQ(1u, item.records()[size_t(n)].zone);
        const morvel3d::DI2Vertex::Object o = item.polygons()->getObject(n);
        // Every corner must lie on the plane x = -0.5, which a whole zone face would not satisfy.
        for (int k = 0; k < o.count; ++k)
            EXPECT_NEAR(-0.5, item.polygons()->getVertex(o.first + k).x(), 1e-12);
    }
}

TEST_F(SbGrid, theMouseOverNamesTheZoneAndItsPlaceZoneZeroIncluded) {
    PlotItemSbGrid item;
    item.generate(nullptr);
    EXPECT_EQ(QStringList{"Zone (0) - IJK = (0,0,0)"}, mouseOver(item, 0, 18));
    // Object 17 is the last polygon, and 17 / 6 gives zone 2.
    EXPECT_EQ(QStringList{"Zone (2) - IJK = (2,0,0)"}, mouseOver(item, 17, 18));
    // With 19 objects claimed the pick is inside the item's range but one past its last record, so
    // the item has to check its records too.
    EXPECT_TRUE(mouseOver(item, 18, 19).isEmpty());
    DVect3 p;
    EXPECT_TRUE(item.getSurfacePosition(nullptr, QPoint(), 17, &p));
    // The same bound holds here: index 17 is the last with a position, and 18 is turned down.
    EXPECT_FALSE(item.getSurfacePosition(nullptr, QPoint(), 18, &p));
}

TEST_F(SbGrid, restoresItsBlockAndRefusesADamagedOneWhole) {
    PlotItemSbGrid written;
    written.setDisplayType(1);
    const QByteArray bytes = testsupport::saved(written);
    PlotItemSbGrid item;
    // The spy is attached before the restore so that it sees the signal the restore sends.
    QSignalSpy changes(&item, &PlotItemSbGrid::displayTypeChanged);
    EXPECT_FALSE(refuses(item, bytes));
    EXPECT_EQ(1, item.displayType());
    EXPECT_EQ(1, changes.count());
    EXPECT_FALSE(refuses(item, bytes)); // the same value: no signal
    EXPECT_EQ(1, changes.count());
    PlotItemSbGrid other;
    // Two bytes short, the block ends too early. The display type must then still be the initial
    // 0, not the 1 held in the block.
    EXPECT_TRUE(refuses(other, bytes.left(bytes.size() - 2)));
    EXPECT_EQ(0, other.displayType());
    // copy takes the display type without a signal
    PlotItemSbGrid copied;
    QSignalSpy copies(&copied, &PlotItemSbGrid::displayTypeChanged);
    copied.copy(&written);
    EXPECT_EQ(1, copied.displayType());
    // Unlike the restore above, which signalled the same change from 0 to 1 once.
    EXPECT_EQ(0, copies.count());
}

} // namespace
