// The zone items of the cracks over the fixture's zone grid (2 x 2 x 2
// zones of 0.5 m) with broken springs on the horizontal joints: the
// average-orientation disks, the microcrack contour with its exceeding
// volume, and the permeability arrows; their pick texts, captions and
// plot blocks.

#include "CrackFixture.h"

#include "plotitems/cracks/PlotItemsMicroCracksAverageOrientation.h"
#include "plotitems/cracks/PlotItemsMicroCracksContour.h"
#include "plotitems/cracks/PlotItemsMicroCracksPermTensorField.h"

#include "support/QtPrinters.h"

#include "cassel/SaveBlock.h"

#include "zones/IGrid.h"
#include "zones/IZone.h"
#include "zones/IZoneData.h"
#include "zones/IZoneExport.h"

#include "gorsk/SymTensor.h"

#include <QDataStream>

#include <cmath>
#include <memory>
#include <set>

using namespace morvellattice;

namespace {

// Breaks springs in a small lattice, lets the three zone items draw the result, and checks their
// disks, contour faces and arrows against figures worked out again from the zones' springs and
// data. The fixture prepares the broken lattice and its zone grid for the tests; cracksOf supplies
// the expected count and centre. Settings go in before generate, and the geometry, records, pick
// texts and captions are read after it. Later tests write plot blocks, some by hand, and check
// which settings a restore changes. The zone volume used throughout is 0.5 x 0.5 x 0.5 = 0.125 m3.
constexpr double zoneVolume = 0.125; // m3

struct ZoneCracks : ::testing::Test {
    void SetUp() override {
        // The edge length has to be in the model before buildZoneGrid reads that model.
        f.model.gridEdge = 0.5;
        f.build();
        f.global()->buildZoneGrid(&f.model);
        grid = f.global()->getZoneGrid();
        // The tests index zones 0 to 7 directly. A failed assertion here makes GoogleTest skip the
        // test body, so no zone beyond the grid is asked for.
        ASSERT_EQ(8, grid->zoneCount());
        // every jointed spring with a fluid element breaks, and one rock spring
        for (int64_t i : f.fluidSprings()) {
            f.breakSpring(i, 0.01);
            f.spring(i)->fluidElement()->setAperture(1e-3);
        }
        // This spring is broken as well but has no fluid element, so cracksOf passes over it and
        // the items must do the same.
        f.breakSpring(f.rockSprings().at(0), 0.01);
    }
    // Per zone: the broken springs with fluid elements and their midpoints' mean.
    struct ZoneCracksOf {
        int count = 0;
        DVect3 centre{0, 0, 0};
    };
    // Works out the expected figures without the items: the ends of each counted spring are
    // averaged to its midpoint, then the midpoints to the centre. Midpoints at x = 0.1 and x = 0.3
    // give a centre at 0.2. With field set, the positions come back in field units, so the flag
    // must match the model's.
    ZoneCracksOf cracksOf(int32_t zone, bool field = false) {
        ZoneCracksOf z;
        for (const ISpring* s : grid->zone(zone)->springs()) {
            if (!s->brokenState() || !s->fluidElement()) continue;
            ++z.count;
            z.centre +=
                (f.lattice()->nodePosition(s->end1(), field) + f.lattice()->nodePosition(s->end2(), field)) * 0.5;
        }
        // Without cracks there is nothing to divide by; the centre stays at the origin and means
        // nothing, so callers look at the count first.
        if (z.count) z.centre /= double(z.count);
        return z;
    }
    cracktest::CrackFixture f;
    // Borrowed from the fixture's global object, not owned; it is set anew in SetUp for each test.
    IGrid* grid = nullptr;
};

TEST_F(ZoneCracks, eachCrackedZoneGetsADiskAtItsCracksFacingTheirMeanPlane) {
    for (const bool field : {false, true}) {
        SCOPED_TRACE(field ? "field units" : "SI");
        f.model.useFieldUnits = field;
        PlotItemsMicroCracksAverageOrientation item;
        item.setIncludeOpenFractures(true);
        item.generate(nullptr);
        // Counts cracked zones, not zones. Disks are packed in zone order with uncracked zones
        // left out: if zone 0 had no cracks and zone 1 had some, zone 1 would own disk 0.
        int n = 0;
        for (int32_t z = 0; z < 8; ++z) {
            const ZoneCracksOf cracks = cracksOf(z, field);
            if (!cracks.count) continue;
            SCOPED_TRACE(z);
            // Stops the test before a missing disk is indexed below.
            ASSERT_LT(n, item.disks().size());
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(cracks.centre[a], item.disks().getVertex(n)[a], 1e-12);
            // horizontal joints: the disks lie flat, coloured by cracks per m3
            EXPECT_NEAR(1.0, std::abs(item.disks().getNormal(n).z()), 1e-12);
            // Five cracks in a zone would give 5 / 0.125 = 40. The expected density stays per m3
            // in the field-unit pass too, unlike the centre and the radius.
            EXPECT_DOUBLE_EQ(cracks.count / zoneVolume, item.disks().getValue(n));
            // the joints' springs are one spacing (0.2 m) long
            EXPECT_NEAR(0.2 * (field ? 3.280839895013123 : 1.0), item.disks().getRadius(n), 1e-12);
            // Ordinals count from 1 while the records are indexed from 0.
            EXPECT_EQ(uint64_t(n + 1), item.records()[size_t(n)].ordinal);
            ++n;
        }
        EXPECT_GT(n, 0);
        // The loop proves a disk for each cracked zone; this proves there are no others.
        EXPECT_EQ(n, item.disks().size());
        EXPECT_EQ((QStringList{"Dip (0) DipDirection (0)"}), cracktest::over(item, 0, unsigned(n)));
        // Index n is one past the last disk, so there is no record to describe and the text must
        // be empty.
        EXPECT_TRUE(cracktest::over(item, unsigned(n), unsigned(n) + 1).isEmpty());
        // The radius is settled during generate, so the item is generated again before the radius
        // is compared with the density.
        item.setUsesDensityAsRadius(true);
        item.generate(nullptr);
        EXPECT_DOUBLE_EQ(item.disks().getValue(0), item.disks().getRadius(0));
    }
}

TEST_F(ZoneCracks, zonesWhoseBrokenSpringsLackFluidElementsGetNoDiskNorArrow) {
    // Mends the springs that have fluid elements. The rock spring broken in SetUp stays broken, so
    // the items still meet a crack and must leave it out.
    for (int64_t i : f.fluidSprings())
        f.spring(i)->setBrokenState(0);
    PlotItemsMicroCracksAverageOrientation disks;
    disks.generate(nullptr);
    EXPECT_EQ(0, disks.disks().size());
    PlotItemsMicroCracksPermTensorField arrows;
    arrows.generate(nullptr);
    EXPECT_EQ(0, arrows.vectors().size());
    EXPECT_TRUE(arrows.records().empty());
}

TEST_F(ZoneCracks, theContourValuesArePerZoneVolumeAndTheThresholdSumsZones) {
    PlotItemsMicroCracksContour item;
    EXPECT_EQ(2, item.getContourBy()); // a new contour shows the permeability
    struct Case {
        int variable;
        std::function<double(const IZoneData&)> value;
    };
    // Variable 2 stands last on purpose: the item keeps the last case's settings, and the
    // threshold checks after the loop need the permeability contour.
    const Case cases[] = {
        {0, [](const IZoneData& d) { return d.crackCount() / zoneVolume; }},
        {1, [](const IZoneData& d) { return d.fractureVolume() / zoneVolume; }},
        {3, [](const IZoneData& d) { return d.fluidVolume() / zoneVolume; }},
        {2, [](const IZoneData& d) { return d.permeabilitySum().getEigenInfo().x() / zoneVolume; }}, // maximum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variable);
        item.setContourBy(c.variable);
        // Matters for the permeability, where component 1 is compared with the x() eigenvalue; the
        // other expected values are plain scalars.
        item.setComponent(1);
        item.generate(nullptr);
        // Eight zones with six faces each.
        ASSERT_EQ(48u, item.getCellZones().size());
        for (int32_t z = 0; z < 8; ++z) {
            auto* zone = dynamic_cast<IZoneExport*>(grid->zone(z));
            const double cap = 999.99;
            // The expected value is asked of the zone itself, so these flags and the cap must
            // select the same cracks as the item, whose own options this test leaves at their
            // defaults.
            const IZoneData* data = zone->fractureData(f.lattice(), false, false, &cap, false, false, false);
            // the contour's six faces of that zone carry its value
            const int face = 6 * z;
            EXPECT_DOUBLE_EQ(c.value(*data),
                             item.getContourDisplay()->getVertexValue(item.getContourDisplay()->getObject(face).first));
        }
    }
    EXPECT_GT(item.getContourDisplay()->getVertexValue(0) + 1.0, 0.0);
    // the default threshold 0: every zone counts, the whole model box
    EXPECT_DOUBLE_EQ(1.0, item.exceedingVolume());
    // The volume text ends the mouse-over, so it is read from the back and the number of lines
    // before it does not matter.
    QStringList lines = cracktest::over(item, 0, 48);
    EXPECT_EQ((QStringList{"Volume exceeding threshold premeability = 1.00000e+00 m3",
                           "Linear dimension of volume in X,Y,Z direction (m) X,Y,Z = 1, 1, 1"}),
              lines.mid(lines.size() - 2));
    // zones outside the limits still count; none reaches a huge threshold
    item.setLowerLimit(1e30);
    item.generate(nullptr);
    EXPECT_TRUE(item.getCellZones().empty());
    EXPECT_DOUBLE_EQ(1.0, item.exceedingVolume());
    item.setPermThreshold(1e30);
    item.generate(nullptr);
    // No zone is summed now, so there is no extent to measure either, and the text shows -inf on
    // each axis.
    EXPECT_EQ(0.0, item.exceedingVolume());
    lines = cracktest::over(item, 0, 48);
    EXPECT_EQ("Linear dimension of volume in X,Y,Z direction (m) X,Y,Z = -inf, -inf, -inf",
              lines.value(lines.size() - 1));
    // field units: ft3 and ft
    f.model.useFieldUnits = true;
    // The lower limit is still 1e30, so this also shows that the volume in field units does not
    // depend on drawn faces: 1 m3 is 35.3147 ft3.
    item.setPermThreshold(0.0);
    item.generate(nullptr);
    lines = cracktest::over(item, 0, 48);
    EXPECT_EQ("Volume exceeding threshold premeability = 3.53147e+01 ft3", lines.value(lines.size() - 2));
    // the density adds no volume lines; a reset contour shows the density
    item.setContourBy(0);
    // There is no generate after the switch, so the volume lines must follow the variable chosen
    // at the time of the mouse-over.
    EXPECT_EQ(0, cracktest::over(item, 0, 48).filter("Volume exceeding").size());
    // Moves the variable away from 0 first, so that the 0 below can only come from the reset. A
    // new item starts at 2, a reset one at 0.
    item.setContourBy(2);
    item.reset(nullptr);
    EXPECT_EQ(0, item.getContourBy());
}

TEST_F(ZoneCracks, theContourBlockAndItsOlderVersions) {
    PlotItemsMicroCracksContour from;
    from.setIncludeNaturalFractures(true);
    from.setIncludeOpenFractures(true);
    from.setIncludeOnlySlippingJoints(true);
    from.setApertureCap(0.5);
    from.setPermThreshold(1e-12);
    PlotItemsMicroCracksContour to;
    cracktest::roundTrip(from, to);
    EXPECT_TRUE(to.includeNaturalFractures());
    EXPECT_TRUE(to.includeOpenFractures());
    EXPECT_TRUE(to.includeOnlySlippingJoints());
    EXPECT_EQ(0.5, to.apertureCap());
    EXPECT_EQ(1e-12, to.permThreshold());
    // The version to write and the settings expected after restoring it over an item that already
    // holds the values of from.
    struct Block {
        quint32 version;
        bool natural, slipping, open;
        double cap, threshold;
    };
    // version 2 reads the natural-fracture flag only; version 4 keeps the threshold
    for (const Block& b : {Block{2, false, true, true, 0.5, 1e-12}, Block{4, false, false, false, 0.25, 1e-12}}) {
        SCOPED_TRACE(b.version);
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            PlotItemsMicroCracksContour plain;
            // The qualified call bypasses virtual dispatch and writes the base part alone, so the
            // handmade block can take the place of the class's own.
            plain.PlotItemGridContour::save(out);
            morvel3d::SaveBlock block(out, b.version, QStringLiteral("PlotItemsMicroCracksContour"));
            out << false;
            if (b.version >= 3) out << false << 0.25;
            if (b.version >= 4) out << false;
        }
        PlotItemsMicroCracksContour item;
        // Gives the item the values of from first; a field absent from the older block then shows
        // up as kept.
        cracktest::roundTrip(from, item);
        QDataStream in(bytes);
        item.restore(in);
        EXPECT_EQ(b.natural, item.includeNaturalFractures());
        EXPECT_EQ(b.slipping, item.includeOnlySlippingJoints());
        EXPECT_EQ(b.open, item.includeOpenFractures());
        EXPECT_EQ(b.cap, item.apertureCap());
        EXPECT_EQ(b.threshold, item.permThreshold());
    }
}

TEST_F(ZoneCracks, threeArrowsPerCrackedZoneAlongThePrincipalPermeabilities) {
    PlotItemsMicroCracksPermTensorField item;
    item.setIncludeOpenFractures(true);
    item.generate(nullptr);
    int zones = 0;
    for (int32_t z = 0; z < 8; ++z) {
        const ZoneCracksOf cracks = cracksOf(z);
        if (!cracks.count) continue;
        SCOPED_TRACE(z);
        for (int k = 0; k < 3; ++k) {
            // Three arrows follow one another for each cracked zone, so the second cracked zone
            // owns arrows 3, 4 and 5.
            const int n = 3 * zones + k;
            ASSERT_LT(n, item.vectors().size());
            // Tags start at 2, so arrow 0 carries tag 2.
            EXPECT_EQ(int64_t(2 + n), item.records()[size_t(n)].tag);
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(cracks.centre[a], item.vectors().getPosition(n)[a], 1e-12);
        }
        // smallest first: across the horizontal cracks nothing flows
        const int first = 3 * zones;
        EXPECT_LE(item.records()[size_t(first)].value, item.records()[size_t(first + 1)].value);
        EXPECT_LE(item.records()[size_t(first + 1)].value, item.records()[size_t(first + 2)].value);
        EXPECT_GT(item.records()[size_t(first + 2)].value, 0.0f);
        ++zones;
    }
    EXPECT_GT(zones, 0);
    EXPECT_EQ(3 * zones, item.vectors().size());
    // Record 2 is the largest principal value of the first cracked zone. It is copied while the
    // model is still in SI, for the comparison in field units below.
    const float value = item.records()[2].value;
    EXPECT_EQ((QStringList{QStringLiteral("Principal permeability:  %1").arg(double(value), 0, 'e', 3)}),
              cracktest::over(item, 2, unsigned(3 * zones)));
    EXPECT_EQ("(m2)", cracktest::captionTail(item, 1).value(0));
    f.model.useFieldUnits = true;
    // The caption follows the unit flag at once, whereas the record values are compared only after
    // a new generate.
    EXPECT_EQ("(mD)", cracktest::captionTail(item, 1).value(0));
    item.generate(nullptr);
    // Records hold floats, so the conversion from m2 to mD is compared with a relative tolerance
    // of one millionth.
    EXPECT_NEAR(value * 1.013249966e15, item.records()[2].value, 1e-6 * value * 1.013249966e15);

    PlotItemsMicroCracksPermTensorField to;
    cracktest::roundTrip(item, to);
    EXPECT_TRUE(to.includeOpenFractures());
}

TEST_F(ZoneCracks, theOrientationBlockAndItsVersionZero) {
    PlotItemsMicroCracksAverageOrientation from;
    from.setUsesDensityAsRadius(true);
    from.setIncludeOpenFractures(true);
    PlotItemsMicroCracksAverageOrientation to;
    // Leaves both flags true in the target, so the version 0 block below shows which one it
    // overwrites.
    cracktest::roundTrip(from, to);
    EXPECT_TRUE(to.usesDensityAsRadius());
    EXPECT_TRUE(to.includeOpenFractures());
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        PlotItemsMicroCracksAverageOrientation plain;
        plain.PlotItem::save(out);
        morvel3d::SaveBlock block(out, 0, QStringLiteral("PlotItemsMicroCracksAverageOrientation"));
        out << false;
    }
    QDataStream in(bytes);
    to.restore(in);
    EXPECT_FALSE(to.usesDensityAsRadius());
    EXPECT_TRUE(to.includeOpenFractures()); // not in a version-0 block
    // blocks cut short are refused and leave each item as it was
    PlotItemsMicroCracksPermTensorField arrowsFrom, arrows;
    arrowsFrom.setIncludeOpenFractures(true);
    PlotItemsMicroCracksContour contourFrom, contour;
    contourFrom.setPermThreshold(5.0);
    for (morvel3d::PlotItem* item : std::initializer_list<morvel3d::PlotItem*>{&from, &arrowsFrom, &contourFrom}) {
        QByteArray cut = testsupport::saved(*item);
        // Removes the last five bytes, so the block starts properly and then breaks off.
        cut.chop(5);
        QDataStream shortIn(cut);
        // Each target differs from its source in at least one setting, so a half-applied restore
        // would change its saved bytes.
        morvel3d::PlotItem* target = item == &from         ? static_cast<morvel3d::PlotItem*>(&to)
                                     : item == &arrowsFrom ? static_cast<morvel3d::PlotItem*>(&arrows)
                                                           : &contour;
        // Comparing saved bytes covers whatever the item writes, the base's part included.
        const QByteArray before = testsupport::saved(*target);
        EXPECT_ANY_THROW(target->restore(shortIn)) << item->getTypeName().toStdString();
        EXPECT_EQ(before, testsupport::saved(*target)) << item->getTypeName().toStdString();
    }
}

TEST(ZoneCrackItemsIdentity, namesAndClones) {
    PlotItemsMicroCracksAverageOrientation disks;
    PlotItemsMicroCracksContour contour;
    PlotItemsMicroCracksPermTensorField arrows;
    EXPECT_EQ("microcracksavgorientation", disks.getKeyword());
    EXPECT_EQ("Micro Cracks/Average Orientation", disks.getTreeNames().value(0).path);
    // The contour's keyword, type name and tree path speak of fluid nodes, unlike its class name;
    // the strings are compared exactly.
    EXPECT_EQ("fnodescontours", contour.getKeyword());
    EXPECT_EQ("Fluid Nodes Contours", contour.getTypeName());
    EXPECT_EQ("Contours/Fluid Nodes", contour.getTreeNames().value(0).path);
    EXPECT_EQ("mcpermtensorfield", arrows.getKeyword());
    EXPECT_EQ("Micro Cracks/Permeability Tensor Field", arrows.getTreeNames().value(0).path);
    for (morvel3d::PlotItem* item : std::initializer_list<morvel3d::PlotItem*>{&disks, &contour, &arrows}) {
        // The caller owns the clone. Comparing the class names through the meta object would
        // reveal a getClone that builds another class.
        std::unique_ptr<morvel3d::PlotItem> clone(item->getClone(nullptr));
        EXPECT_STREQ(item->metaObject()->className(), clone->metaObject()->className());
    }
}

} // namespace
