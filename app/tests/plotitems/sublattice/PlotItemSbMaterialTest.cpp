// The sub-lattice material item over the fixture's zones: the nodes of the
// active zones in zone and face display with the face filter, the seam,
// material and excavation switches and labels, the mouse-over lines, the
// caption and its plot block with the older versions.

#include "plotitems/sublattice/PlotItemSbMaterial.h"
#include "PickedTarget.h"
#include "SubLatticeFixture.h"

#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

namespace {

using sublatticetest::refuses;

// gtest runs SetUp before the test body, so every test starts on a freshly built sub-lattice with
// zones 0 and 1 active. An ASSERT that fails inside build() keeps the body from running on a
// half-built model. The tests change nodes or model settings first and then call generate(), since
// records() and points() hold what the last generate() produced.
struct SbMaterial : ::testing::Test {
    void SetUp() override { fixture.build(); }
    sublatticetest::SubLatticeFixture fixture;
};

TEST_F(SbMaterial, zoneDisplayDrawsEveryNodeOfTheActiveZonesByMaterial) {
    PlotItemSbMaterial item;
    item.generate(nullptr);
    // zone 0 holds 4 nodes, zone 1 8; zone 2 is inactive
    ASSERT_EQ(12u, item.records().size());
    // Points and records run in parallel, one record for each drawn point, which is what lets the
    // mouse-over look a point up by its index.
    ASSERT_EQ(12, item.points()->size());
    for (size_t n = 0; n < 12; ++n) {
        const SbNodeRecord& r = item.records()[n];
        EXPECT_EQ(n < 4 ? 0 : 1, r.zone);
        // The records come zone by zone, and r.node counts within its zone: record 5 is zone 1,
        // node 1. That local number has to go through getNodeIndex before getNode takes it.
        EXPECT_EQ(int(n < 4 ? n : n - 4), r.node);
        EXPECT_EQ(QStringLiteral("rock"), r.material);
        const DVect3 p =
            fixture.zone(r.zone).getNode(uint32_t(fixture.zone(r.zone).getNodeIndex(r.node)))->position(false);
        EXPECT_FLOAT_EQ(float(p.x()), r.x);
        EXPECT_FLOAT_EQ(float(p.z()), r.z);
    }
    // All twelve points share one material, so the attribute list holds a single label rather than
    // one per zone.
    EXPECT_EQ(QStringList{"rock"}, QStringList{item.points()->getAttList()->getLabel(0)});
    EXPECT_EQ(1, item.points()->getAttList()->size());
}

TEST_F(SbMaterial, faceDisplayDrawsANodeOncePerFaceThatHoldsItFilteredByBoundary) {
    struct Case {
        int filter;
        size_t points;
    };
    // zone 0: sides of 4, 2, 2, 4 (x-max, towards zone 1), 2, 2 nodes;
    // zone 1: 8 (x-min, towards zone 0), 4, 4, 8, 4, 4
    const Case cases[] = {{0, 16 + 32}, {1, 12 + 24}, {2, 4 + 8}, {7, 16 + 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        PlotItemSbMaterial item;
        item.setDisplayType(1);
        item.setDisplayActive(c.filter);
        item.generate(nullptr);
        EXPECT_EQ(c.points, item.records().size());
    }
}

TEST_F(SbMaterial, theSwitchesSelectSeamMaterialAndExcavatedNodes) {
    // Grid indices 0 to 3 belong to zone 0, so 4 and 5 are the first two nodes of zone 1. The |=
    // keeps the other state bits of the node.
    fixture.node(4).state() |= 0x20000000ULL;                 // seam, zone 1
    fixture.node(5).state() |= 0x20000000ULL | 0x40000000ULL; // excavated seam
    struct Case {
        const char* what;
        bool seam, material, excavation;
        size_t points;
        QStringList labels;
    };
    // The twelve nodes split into ten plain ones, one seam node and one excavated seam node. The
    // excavated one answers to the excavation switch alone: it goes in the second case although
    // seams are on, and stays away from "seams only", which leaves node 4. A seam node keeps its
    // material's label.
    const Case cases[] = {
        {"all", true, true, true, 12, {"rock", "Excavation"}},
        {"no excavation: the excavated seam node goes", true, true, false, 11, {"rock"}},
        {"seams only", true, false, false, 1, {"rock"}},
        {"excavation only", false, false, true, 1, {"Excavation"}},
        {"nothing: no label either", false, false, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemSbMaterial item;
        item.setPlotSeam(c.seam);
        item.setPlotMaterial(c.material);
        item.setPlotExcavation(c.excavation);
        item.generate(nullptr);
        EXPECT_EQ(c.points, item.records().size());
        QStringList labels;
        for (int i = 0; i < item.points()->getAttList()->size(); ++i)
            labels << item.points()->getAttList()->getLabel(i);
        // Both lists are sorted because the order in which labels enter the attribute list is not
        // part of the expectation.
        labels.sort();
        QStringList expected = c.labels;
        expected.sort();
        EXPECT_EQ(expected, labels);
    }
}

TEST_F(SbMaterial, aMaterialTheLibraryLacksIsAnInvalidPropertyAndSwitchedOffLabelsHidePoints) {
    fixture.model.materials.clear();
    PlotItemSbMaterial item;
    item.generate(nullptr);
    ASSERT_EQ(12u, item.records().size());
    EXPECT_EQ(QStringLiteral("invalid Property"), item.records()[0].material);
    // The label's switch is read by generate() and survives it on the same item, so the second run
    // finds the label off and keeps no record.
    item.points()->getAttList()->setBool(0, false);
    item.generate(nullptr);
    EXPECT_EQ(0u, item.records().size());
}

TEST_F(SbMaterial, mouseOverGivesTheZoneNodeAndPositionInTheDisplayUnits) {
    // The units must be switched before generate(), because the records store positions already
    // converted; hence the comparison with position(true).
    fixture.model.useFieldUnits = true;
    PlotItemSbMaterial item;
    item.generate(nullptr);
    const SbNodeRecord& r = item.records()[0];
    const DVect3 p = fixture.zone(0).getNode(uint32_t(fixture.zone(0).getNodeIndex(0)))->position(true);
    EXPECT_FLOAT_EQ(float(p.x()), r.x);
    // The expected text is built from the record's own coordinates, not from p, so that rounding
    // in the stored values cannot make the strings differ.
    EXPECT_EQ((QStringList{"Zone 0, Node 0, rock", QStringLiteral("Position (%1, %2, %3)")
                                                       .arg(double(r.x), 0, 'g', -1)
                                                       .arg(double(r.y), 0, 'g', -1)
                                                       .arg(double(r.z), 0, 'g', -1)}),
              mouseOver(item, 0, 12));
    EXPECT_EQ(QStringLiteral("zone - all"), testsupport::captionOf(item).last());
    // The caption reads the display type directly, without a new generate(); a type without a name
    // leaves the part before the dash empty.
    item.setDisplayType(5);
    EXPECT_EQ(QStringLiteral(" - all"), testsupport::captionOf(item).last());
}

// A material block of version with the fields that version has.
QByteArray olderBlock(const PlotItemSbMaterial& base, quint32 version, bool seam, bool excavation, bool material,
                      qint32 type, qint32 filter) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The qualified call bypasses virtual dispatch and writes just the base class's part, so that
    // the hand-made block below can take the place of the item's own.
    base.morvel3d::PlotItem::save(out);
    morvel3d::SaveBlock block(out, version, QStringLiteral("PlotItemSbMaterial"));
    // The stream order is seam, excavation, material, and later versions append behind it. The
    // qint32 parameters fix the width of the numbers in the stream.
    out << seam << excavation << material;
    if (version >= 1) out << type;
    if (version >= 2) out << filter;
    return bytes;
}

TEST_F(SbMaterial, restoresItsBlockAndTheOlderOnesAndRefusesADamagedOneWhole) {
    PlotItemSbMaterial base;
    struct Case {
        const char* what;
        QByteArray bytes;
        bool refused;
        bool seam, excavation, material;
        int type, filter;
    };
    // Each block is offered type 1 and filter 2, but a version writes only the fields it has, and
    // the missing ones must come back as 0. The truncated block loses three bytes at its end,
    // after its intact false flags; the item still shows its true defaults, so nothing is applied
    // before the whole block has been read.
    const Case cases[] = {
        {"version 0: the flags only", olderBlock(base, 0, false, true, false, 1, 2), false, false, true, false, 0, 0},
        {"version 1: and the type", olderBlock(base, 1, true, false, true, 1, 2), false, true, false, true, 1, 0},
        {"version 2", olderBlock(base, 2, true, true, false, 1, 2), false, true, true, false, 1, 2},
        {"truncated", olderBlock(base, 2, false, false, false, 1, 2).chopped(3), true, true, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemSbMaterial item;
        EXPECT_EQ(c.refused, refuses(item, c.bytes));
        EXPECT_EQ((QList<bool>{c.seam, c.excavation, c.material}),
                  (QList<bool>{item.plotSeam(), item.plotExcavation(), item.plotMaterial()}));
        EXPECT_EQ(c.type, item.displayType());
        EXPECT_EQ(c.filter, item.displayActive());
    }
    // The round trip uses values that differ from the defaults, as a restore that did nothing
    // would otherwise pass.
    PlotItemSbMaterial written;
    written.setPlotSeam(false);
    written.setDisplayActive(1);
    PlotItemSbMaterial item;
    EXPECT_FALSE(refuses(item, testsupport::saved(written)));
    EXPECT_FALSE(item.plotSeam());
    EXPECT_EQ(1, item.displayActive());
}

} // namespace
