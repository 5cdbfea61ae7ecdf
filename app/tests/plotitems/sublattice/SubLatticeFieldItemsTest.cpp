// The sub-lattice's node arrows and zone contours on the fixture: the
// displacement and velocity of the nodes of the active zones (the inactive
// zone's nodes carry bit 31 and are left out) with the threshold, the
// caption, the mouse-over and the plot block; the stress and microcrack
// contours over the sub-lattice's zone grid with their lists, values,
// threshold and plot blocks.

#include "PickedTarget.h"
#include "SubLatticeFixture.h"
#include "plotitems/sublattice/PlotItemSbDisplacementField.h"
#include "plotitems/sublattice/PlotItemSbStressContour.h"
#include "plotitems/sublattice/PlotItemSbVelocityField.h"
#include "plotitems/sublattice/PlotItemsSbMicroCracksContour.h"

#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

#include "core/IGlobal.h"
#include "zones/IGrid.h"

#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using sublatticetest::refuses;

// The caption's "Contour of" line, after the display's bands.
QString contourLine(PlotItemGridContour& item) {
    // value(0) gives an empty string when no line matches, so a missing line fails the comparison
    // instead of reading past the list.
    return testsupport::captionOf(item).filter(QStringLiteral("Contour of ")).value(0);
}

// As each test has its own fixture, node movements and unit switches made in one test do not reach
// the next.
struct SbFields : ::testing::Test {
    void SetUp() override { fixture.build(); }
    sublatticetest::SubLatticeFixture fixture;
};

TEST_F(SbFields, nodeArrowsLeaveOutTheInactiveZonesNodesAndThoseAboveTheThreshold) {
    // node 4 (zone 1) moves 3 mm along x, in both displacement kinds
    fixture.node(4).vel() = DVect3(0.5, 0, 0);
    // The relative and total displacements differ, 3 mm against 4 mm, so a mix-up of the two kinds
    // shows in the arrow's length.
    fixture.node(4).disp() = DVect3(0.003, 0, 0);
    fixture.node(4).totalDisp() = DVect3(0.004, 0, 0);
    struct Case {
        const char* what;
        std::function<PlotItemSbNodeField*()> make;
        double threshold;
        size_t arrows;
        double length; // of node 4's arrow
    };
    // The threshold is an upper limit and inclusive: 0.003 still draws the arrow of length 0.003,
    // while 0.0029 drops it and leaves 11 of 12. The length -1.0 in the last case is a filler that
    // no arrow is compared with, since node 4's arrow is the one left out.
    const Case cases[] = {
        {"relative", [] { return new PlotItemSbDisplacementField; }, 1e30, 12, 0.003},
        {"total",
         [] {
             auto* item = new PlotItemSbDisplacementField;
             item->setDispType(1);
             return item;
         },
         1e30, 12, 0.004},
        {"velocity", [] { return new PlotItemSbVelocityField; }, 1e30, 12, 0.5},
        {"threshold equal to the length passes", [] { return new PlotItemSbDisplacementField; }, 0.003, 12, 0.003},
        {"threshold below it", [] { return new PlotItemSbDisplacementField; }, 0.0029, 11, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<PlotItemSbNodeField> item(c.make());
        item->setThreshold(c.threshold);
        item->generate(nullptr);
        // This must be an ASSERT, because the loop below indexes the records up to the expected
        // count.
        ASSERT_EQ(c.arrows, item->records().size());
        for (size_t n = 0; n < c.arrows; ++n) {
            const SbVectorRecord& r = item->records()[n];
            // Records carry IDs that start at 1, so grid node 4 appears as 5, and the twelve nodes
            // of the active zones end at 12. A higher ID would belong to the inactive zone.
            ASSERT_LE(r.node, 12u);
            const double length = std::sqrt(double(r.x * r.x + r.y * r.y + r.z * r.z));
            // The other nodes stand still but keep an arrow of length zero, which is why they are
            // part of the counts above.
            EXPECT_NEAR(r.node == 5 ? c.length : 0.0, length, 1e-7) << r.node;
        }
    }
    PlotItemSbDisplacementField item;
    item.generate(nullptr);
    EXPECT_EQ(QStringList{"Node ID 5 Displacement 3.000e-03"}, mouseOver(item, 4, 12));
    EXPECT_EQ(QStringLiteral(" Relative (m)"), testsupport::captionOf(item).last());
    // The label switch takes effect at the next generate(), which then finds the single label off
    // and keeps no arrow.
    item.vectors()->getAttList()->setBool(0, false);
    item.generate(nullptr);
    EXPECT_EQ(0u, item.records().size());
    fixture.model.useFieldUnits = true;
    PlotItemSbVelocityField velocity;
    velocity.generate(nullptr);
    // The 0.5 m/s of node 4 becomes 0.5 / 0.3048 = 1.640 ft/s. The units are switched before this
    // item generates.
    EXPECT_EQ(QStringList{"Node ID 5 Velocity 1.640e+00"}, mouseOver(velocity, 4, 12));
    EXPECT_EQ(QStringLiteral(" (ft/s)"), testsupport::captionOf(velocity).last());
}

TEST_F(SbFields, nodeArrowsRestoreTheirBlocksAndRefuseADamagedOneWhole) {
    PlotItemSbDisplacementField written;
    written.setThreshold(0.25);
    written.setDispType(1);
    const QByteArray bytes = testsupport::saved(written);
    PlotItemSbDisplacementField item;
    EXPECT_FALSE(refuses(item, bytes));
    EXPECT_EQ(0.25, item.threshold());
    EXPECT_EQ(1, item.dispType());
    PlotItemSbDisplacementField other;
    // The threshold of 0.25 lies before the cut and could still be read, yet the item keeps its
    // default of 1e30: a refused block changes nothing.
    EXPECT_TRUE(refuses(other, bytes.chopped(2)));
    EXPECT_EQ(1e30, other.threshold());
    // the velocity's block is its own
    PlotItemSbVelocityField velocity;
    EXPECT_TRUE(refuses(velocity, bytes));
    // copy takes the threshold and the type
    PlotItemSbDisplacementField copied;
    copied.copy(&written);
    EXPECT_EQ(0.25, copied.threshold());
    EXPECT_EQ(1, copied.dispType());
}

TEST_F(SbFields, theStressContourColoursTheSubLatticeZonesByAComponent) {
    morvellattice::IGrid* grid = fixture.global()->getSubLatticeZoneGrid();
    ASSERT_GE(grid->zoneCount(), 1);
    // The contour keeps one cell for each of a zone's six faces, also where two zones share a
    // face.
    const int faces = 6 * grid->zoneCount();
    PlotItemSbStressContour item;
    item.generate(nullptr);
    EXPECT_EQ(size_t(faces), item.getCellZones().size());
    // The display's bands come first in the caption and vary in number, so the comparison takes
    // the last three lines.
    EXPECT_EQ((QStringList{"Contour of stress- principal magnitude", QStringLiteral("%1 zones").arg(grid->zoneCount()),
                           "Stress (Pa)"}),
              testsupport::captionOf(item).mid(testsupport::captionOf(item).size() - 3));
    fixture.model.useFieldUnits = true;
    // Component 4 is the xx-stress. The unit appears in two places, in the "Contour of" line and
    // in the last line, and both have to follow the field units.
    item.setComponent(4);
    item.generate(nullptr);
    EXPECT_EQ(QStringLiteral("Stress (psi)"), testsupport::captionOf(item).last());
    EXPECT_EQ(QStringLiteral("Contour of stress (psi)- xx-stress"), contourLine(item));
    // no variable but stress: every zone shows 0
    item.setContourBy(1);
    // A zone below the lower limit is left out, so a tiny positive limit removes the zones whose
    // value is exactly 0 and the cell count shows that all of them were.
    item.setLowerLimit(1e-12);
    item.generate(nullptr);
    EXPECT_EQ(0u, item.getCellZones().size());
    PlotItemSbStressContour restored;
    item.setDeltaCurrentStored(true);
    // The saved item still has the lower limit set above, which makes it a value that differs from
    // the default and can prove the restore.
    EXPECT_FALSE(refuses(restored, testsupport::saved(item)));
    EXPECT_TRUE(restored.deltaCurrentStored());
    EXPECT_EQ(1e-12, restored.getLowerLimit());
}

TEST(SbStressComponents, principalValuesComeLargestFirstAndTheMagnitudeIsTheirLength) {
    const SymTensor t(3.0, -2.0, 1.0, 0.0, 0.0, 0.0);
    // Index 0 is the magnitude, sqrt(9 + 4 + 1) = sqrt(14); 1 to 3 are the principal values sorted
    // 3, 1, -2; 4, 7 and 9 are the diagonal entries in the order given, 3, -2, 1. The remaining
    // entries are 0 for this tensor.
    const double expected[] = {std::sqrt(14.0), 3.0, 1.0, -2.0, 3.0, 0.0, 0.0, -2.0, 0.0, 1.0, 0.0};
    for (int c = 0; c <= 10; ++c)
        EXPECT_NEAR(expected[c], PlotItemSbStressContour::component(t, c), 1e-12) << c;
    // The first tensor has no shear, so it cannot tell components 5, 6 and 8 apart; three distinct
    // values show which constructor argument each one returns.
    const SymTensor shear(0.0, 0.0, 0.0, 2.0, 5.0, 7.0);
    EXPECT_EQ(2.0, PlotItemSbStressContour::component(shear, 5));
    EXPECT_EQ(5.0, PlotItemSbStressContour::component(shear, 6));
    EXPECT_EQ(7.0, PlotItemSbStressContour::component(shear, 8));
}

TEST_F(SbFields, theMicrocrackContourKeepsItsThresholdInRangeAndShowsZeroWithoutConnectedCracks) {
    PlotItemsSbMicroCracksContour item;
    QSignalSpy thresholds(&item, &PlotItemsSbMicroCracksContour::connectivityThresholdChanged);
    struct Case {
        double typed, kept;
    };
    // The kept value is limited to -1 to 1, but the signal reports the value as typed: -5 is kept
    // as -1 and signalled as -5. A listener that needs the effective threshold has to ask the
    // item.
    for (const Case& c : {Case{-5.0, -1.0}, Case{3.0, 1.0}, Case{0.25, 0.25}}) {
        item.setConnectivityThreshold(c.typed);
        EXPECT_EQ(c.kept, item.connectivityThreshold());
        EXPECT_EQ(c.typed, thresholds.last().at(0).toDouble());
    }
    // the sub-lattice's springs carry no fluid element: no zone has a counted crack
    item.generate(nullptr);
    const size_t faces = 6 * size_t(fixture.global()->getSubLatticeZoneGrid()->zoneCount());
    EXPECT_EQ(faces, item.getCellZones().size());
    // With the default limit the zones are drawn although their value is 0; the smallest positive
    // limit takes them all away, which proves the zero.
    item.setLowerLimit(1e-30);
    item.generate(nullptr);
    EXPECT_EQ(0u, item.getCellZones().size());
    EXPECT_EQ(QStringLiteral("Contour of density (#of cracks)"), contourLine(item));
    // The caption follows the chosen variable at once, without another generate().
    item.setContourBy(2);
    EXPECT_EQ(QStringLiteral("Contour of permeability tensor(m2)- principal magnitude"), contourLine(item));
    // no form: the use-cap control is disabled
    QSignalSpy enabled(&item, &PlotItemsSbMicroCracksContour::useThisCapEnabled);
    // The request is for true, but the emitted signal carries the outcome after the form has been
    // looked for, which is false here.
    item.setUseThisCapEnabled(true);
    EXPECT_FALSE(enabled.last().at(0).toBool());
}

// A microcrack-contour block of version after a grid-contour block.
QByteArray crackBlocks(const PlotItemsSbMicroCracksContour& base, quint32 version) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The qualified call writes the grid contour's part alone, without the microcrack block that
    // the item's own save would add.
    base.PlotItemGridContour::save(out);
    morvel3d::SaveBlock block(out, version, QStringLiteral("PlotItemsSbMicroCracksContour"));
    out << true << true << 0.002;
    // The values differ from the defaults of a new item, a threshold of 0.5 and open fractures
    // off, so a field that was read can be told from one that was missing.
    if (version >= 1) out << -1.0;
    if (version >= 2) out << true;
    return bytes;
}

TEST_F(SbFields, theMicrocrackContourRestoresOlderBlocksAndRefusesADamagedOneWhole) {
    PlotItemsSbMicroCracksContour base;
    struct Case {
        quint32 version;
        double threshold;
        bool open;
    };
    // Version 0 ends at the aperture cap and leaves the threshold at 0.5; version 1 brings -1.0;
    // version 2 also turns the open fractures on.
    for (const Case& c : {Case{0, 0.5, false}, Case{1, -1.0, false}, Case{2, -1.0, true}}) {
        SCOPED_TRACE(c.version);
        PlotItemsSbMicroCracksContour item;
        EXPECT_FALSE(refuses(item, crackBlocks(base, c.version)));
        EXPECT_TRUE(item.includeNaturalFractures());
        EXPECT_TRUE(item.useThisCap());
        EXPECT_EQ(0.002, item.apertureCap());
        EXPECT_EQ(c.threshold, item.connectivityThreshold());
        EXPECT_EQ(c.open, item.includeOpenFractures());
    }
    PlotItemsSbMicroCracksContour item;
    // One byte is missing at the end, behind the cap flag and the threshold, yet both keep their
    // defaults: the fields are applied together or not at all.
    EXPECT_TRUE(refuses(item, crackBlocks(base, 2).chopped(1)));
    EXPECT_FALSE(item.useThisCap());
    EXPECT_EQ(0.5, item.connectivityThreshold());
}

} // namespace
