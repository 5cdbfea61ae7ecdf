// The zone-stress items over the fixture's zone grid (2 x 2 x 2 zones of
// 0.5 m) after its short run: the principal stresses and components of a
// known tensor, the contour's values against the tensor field's arrows,
// the reference and the unit system, the arrow window and the Sigma
// switches, captions, mouse-over lines and the plot blocks with their
// older versions.

#include "FieldItemTestSupport.h"
#include "PlotItemFixture.h"
#include "fields/PlotItemStressContour.h"
#include "fields/PlotItemStressTensor.h"
#include "fields/ZoneStress.h"

#include "plotitems/attributes/OverrideRefMinStress.h"

#include "support/QtPrinters.h"

#include "cassel/CutPlaneInformation.h"

#include "CutPlaneObjectSimple.h"

#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "core/SpringData.h"
#include "zones/IGrid.h"
#include "zones/IZone.h"
#include "zones/IZoneData.h"
#include "zones/IZoneExport.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace morvellattice;
using fieldtest::ownCaption;

namespace {

// Psi in one pascal: 2.5e6 Pa is about 362.6 psi.
constexpr double psi = 0.0001450377438972831;

TEST(ZoneStressComponents, principalStressesRiseAndComponentsFollowTheListOrder) {
    // xx = yy = -2, xy = 1, zz = -2.5: principal -3 along (1,-1,0), -2.5
    // along z, -1 along (1,1,0)
    const SymTensor t(-2.0, -2.0, -2.5, 1.0, 0.0, 0.0);
    // In the xy plane the principal values are -2 - 1 = -3 and -2 + 1 = -1, and zz = -2.5 falls
    // between them. The out-of-plane value thus has to be sorted into the middle, together with
    // its axis.
    const ZoneStress::Principal p = ZoneStress::principal(t);
    const double tol = 1e-12;
    EXPECT_NEAR(-3.0, p.s[0], tol);
    EXPECT_NEAR(-2.5, p.s[1], tol);
    EXPECT_NEAR(-1.0, p.s[2], tol);
    const double r = std::sqrt(0.5);
    // A principal axis is fixed up to its sign, so the absolute dot product is compared with 1.
    EXPECT_NEAR(1.0, std::abs(p.axis[0].dot(DVect3(r, -r, 0))), tol);
    EXPECT_NEAR(1.0, std::abs(p.axis[1].z()), tol);
    EXPECT_NEAR(1.0, std::abs(p.axis[2].dot(DVect3(r, r, 0))), tol);
    // Component 0 is the root of the summed squares of the principal stresses, sqrt(16.25) or
    // about 4.03. Components 1 to 3 run from the largest to the least, opposite to the rising
    // order of principal. Components 4 to 9 are the upper triangle of the tensor, row by row.
    const double expected[] = {std::sqrt(9.0 + 6.25 + 1.0), -1.0, -2.5, -3.0, -2.0, 1.0, 0.0, -2.0, 0.0, -2.5};
    for (int c = 0; c < 10; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(expected[c], PlotItemStressContour::component(t, c), tol);
    }
    // Numbers on either side of the list give 0 and must not read past it.
    EXPECT_EQ(0.0, PlotItemStressContour::component(t, 10));
    EXPECT_EQ(0.0, PlotItemStressContour::component(t, -1));
}

struct StressItems : ::testing::Test {
    void SetUp() override {
        fixture.model.gridEdge = 0.5;
        fixture.model.overrideMinStressReference = 2.5; // MPa
        // This fixture runs the model where the matrix tests only build it, because the zone
        // stresses come from spring forces. The zone grid is built after the run.
        fixture.run();
        fixture.global()->buildZoneGrid(&fixture.model);
        ASSERT_EQ(8, fixture.global()->getZoneGrid()->zoneCount());
    }
    // The value drawn for zone i (its first face's first corner).
    static double cellValue(PlotItemStressContour& c, int zone) {
        const morvel3d::DI2ContoursVertex* d = c.getContourDisplay();
        // Six faces per zone in grid order put the first face of zone 2 at object 12. That holds
        // for a contour without cut or limits; otherwise the index would reach another zone's face
        // or go past the end.
        return d->getVertexValue(d->getObject(6 * zone).first);
    }
    plotitemtest::PlotItemFixture fixture;
};

TEST_F(StressItems, theContourAndTheTensorFieldShowTheSamePrincipalStressesWithTheReference) {
    PlotItemStressTensor tensor;
    tensor.generate(nullptr);
    // Three arrows for each of 8 zones. The loops below index records by 3 * zone + k without
    // further checks, so a different size must stop the test here.
    ASSERT_EQ(24u, tensor.records().size());
    bool stressed = false;
    for (int z = 0; z < 8; ++z) {
        SCOPED_TRACE(z);
        // Tags start at 2 and count on through the zones: zone 0 has 2, 3 and 4, zone 7 has 23, 24
        // and 25.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(int64_t(2 + 3 * z + k), tensor.records()[size_t(3 * z + k)].tag);
        const float s1 = tensor.records()[size_t(3 * z)].value, s2 = tensor.records()[size_t(3 * z + 1)].value,
                    s3 = tensor.records()[size_t(3 * z + 2)].value;
        EXPECT_LE(s1, s2);
        EXPECT_LE(s2, s3);
        // A zone without stress shows the reference three times. 2.5e6 is exact in a float, so the
        // comparison is sound. If every zone were like that, the contour and the arrows would
        // agree whatever they computed.
        if (s1 != 2.5e6f || s3 != 2.5e6f) stressed = true;
        // each arrow as long as its stress, at the zone's centre
        const DVect3 centre = fixture.global()->getZoneGrid()->zone(z)->extent().centre();
        for (int k = 0; k < 3; ++k) {
            const int n = 3 * z + k;
            // The record holds a float and the display's vector has double precision, hence the
            // relative tolerance. The length includes the reference.
            const double length = tensor.getVectorDisplay()->getValue(n).mag();
            EXPECT_NEAR(std::abs(tensor.records()[size_t(n)].value), length, 1e-6 * length);
            EXPECT_NEAR(0.0, (tensor.getVectorDisplay()->getPosition(n) - centre).mag(), 1e-12);
        }
    }
    EXPECT_TRUE(stressed) << "the run left no zone stressed: the test shows nothing";

    // component 1 the largest, 2 the intermediate, 3 the least
    const int ofComponent[4] = {-1, 2, 1, 0};
    for (int c = 1; c <= 3; ++c) {
        SCOPED_TRACE(c);
        PlotItemStressContour contour;
        contour.setComponent(c);
        contour.generate(nullptr);
        ASSERT_EQ(48u, contour.getCellZones().size());
        for (int z = 0; z < 8; ++z)
            EXPECT_NEAR(tensor.records()[size_t(3 * z + ofComponent[c])].value, cellValue(contour, z),
                        1e-6 * std::abs(cellValue(contour, z)));
    }
    // a variable other than stress: the reference alone
    PlotItemStressContour other;
    // The value is the reference with nothing added, so it can be compared exactly.
    other.setContourBy(1);
    other.generate(nullptr);
    for (int z = 0; z < 8; ++z)
        EXPECT_EQ(2.5e6, cellValue(other, z));
}

TEST_F(StressItems, inFieldUnitsStressesAreInPsiWithTheReferenceUnchangedAndCentresInFeet) {
    PlotItemStressTensor si;
    si.generate(nullptr);
    PlotItemStressContour siContour;
    siContour.setComponent(4);
    siContour.generate(nullptr);
    // The same run and the same grid are read again in the other unit system, so differences can
    // come from the conversion alone.
    fixture.model.useFieldUnits = true;
    fixture.model.overrideMinStressReference = 2.5; // psi now
    PlotItemStressTensor field;
    field.generate(nullptr);
    PlotItemStressContour fieldContour;
    fieldContour.setComponent(4);
    fieldContour.generate(nullptr);
    ASSERT_EQ(si.records().size(), field.records().size());
    for (size_t n = 0; n < si.records().size(); ++n) {
        // The reference is taken off on both sides, since it is 2.5e6 in one system and 2.5 in the
        // other and does not convert. A stress of 1e6 Pa is recorded as 3.5e6 in SI and as about
        // 145.04 + 2.5 = 147.54 in field units.
        const double pa = double(si.records()[n].value) - 2.5e6;
        // Near 2.5e6 neighbouring floats are 0.25 Pa apart, so taking off the reference leaves a
        // small rounding error even where the stress is close to 0. The fixed 1e-3 psi covers
        // that; the relative part covers large stresses.
        EXPECT_NEAR(pa * psi, double(field.records()[n].value) - 2.5, 1e-6 * std::abs(pa * psi) + 1e-3);
        EXPECT_NEAR(0.0,
                    (field.getVectorDisplay()->getPosition(int(n)) -
                     si.getVectorDisplay()->getPosition(int(n)) * 3.280839895013123)
                        .mag(),
                    1e-12);
    }
    // The tolerance scales with the shown value in Pa, reference included: at 2.5e6 Pa it is
    // 0.0025 psi.
    for (int z = 0; z < 8; ++z)
        EXPECT_NEAR((cellValue(siContour, z) - 2.5e6) * psi, cellValue(fieldContour, z) - 2.5,
                    1e-9 * std::abs(cellValue(siContour, z)));
    EXPECT_EQ(
        (QStringList{"Contour of stress (psi)- xx-stress", "8 zones", "Stress (psi)", "Ref. Min. Pressure 2.5 psi"}),
        ownCaption(fieldContour, 4));
    EXPECT_EQ((QStringList{"Stress (psi)", "Ref. Min. Pressure 2.5 psi"}), ownCaption(field, 2));
}

TEST_F(StressItems, theWindowKeepsArrowsAsLongAsItsBoundsAndTheSigmaSwitchesPickTheArrows) {
    PlotItemStressTensor tensor;
    // The setters count the switches from 1, with component 2 the intermediate stress. 16 records
    // remain, 2 for each of 8 zones.
    tensor.setPlotComponent2(false);
    tensor.generate(nullptr);
    ASSERT_EQ(16u, tensor.records().size());
    // the least and the largest of each zone are left, tags still counting on
    EXPECT_EQ(2, tensor.records()[0].tag);
    EXPECT_EQ(3, tensor.records()[1].tag);
    EXPECT_LE(tensor.records()[0].value, tensor.records()[1].value);

    tensor.setPlotComponent2(true);
    tensor.setPlotComponent1(false);
    tensor.setPlotComponent3(false);
    tensor.generate(nullptr);
    ASSERT_EQ(8u, tensor.records().size());
    // The starting values lie beyond the expected lengths at either end, so the first arrow
    // replaces both.
    double shortest = 1e300, longest = 0.0;
    for (int n = 0; n < 8; ++n) {
        shortest = std::min(shortest, tensor.getVectorDisplay()->getValue(n).mag());
        longest = std::max(longest, tensor.getVectorDisplay()->getValue(n).mag());
    }
    // With equal lengths the second and third cases would contradict themselves, as one arrow
    // would have to be both drawn and left out.
    ASSERT_LT(shortest, longest);
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double minimum, maximum;
        bool shortestDrawn, longestDrawn;
    };
    // Bounds equal to a length keep the arrow. nextafter moves a bound by the smallest step a
    // double allows, which is enough to drop the shortest arrow in the second row and the longest
    // in the third.
    const Case cases[] = {{shortest, longest, true, true},
                          {std::nextafter(shortest, inf), longest, false, true},
                          {shortest, std::nextafter(longest, 0.0), true, false},
                          {-1e30, 1e30, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << " .. " << c.maximum);
        tensor.setMinVal(c.minimum);
        tensor.setMaxVal(c.maximum);
        tensor.generate(nullptr);
        bool shortSeen = false, longSeen = false;
        for (int n = 0; n < tensor.getVectorDisplay()->size(); ++n) {
            // Exact equality works because the same unchanged stresses are computed again and give
            // the same lengths.
            shortSeen |= tensor.getVectorDisplay()->getValue(n).mag() == shortest;
            longSeen |= tensor.getVectorDisplay()->getValue(n).mag() == longest;
        }
        EXPECT_EQ(c.shortestDrawn, shortSeen);
        EXPECT_EQ(c.longestDrawn, longSeen);
        // An arrow outside the window must lose its record too, or the records after it would
        // belong to the wrong arrows.
        EXPECT_EQ(size_t(tensor.getVectorDisplay()->size()), tensor.records().size());
    }
}

TEST_F(StressItems, behindTheCutPlaneNoArrowAndNoRecordAndCurrentMinusStoredReadsOtherForces) {
    morvel3d::CutPlaneObjectSimple plane;
    // The plane x = -0.5 m lies between the two layers of zones, so it parts the centres four and
    // four. One side is switched on, which leaves 4 zones x 3 arrows = 12.
    plane.setOrigin(DVect3(-0.5, 0.0, -0.5));
    plane.setNormal(0, DVect3(1, 0, 0));
    PlotItemStressTensor tensor;
    tensor.setCutPlaneInformation(morvel3d::CutPlaneInformation(&plane, true, false, true, false));
    tensor.generate(nullptr);
    // the zone centres on one side of x = -0.5 m only
    EXPECT_EQ(12u, tensor.records().size());
    EXPECT_EQ(size_t(tensor.getVectorDisplay()->size()), tensor.records().size());

    // a stored (shear) force, half its force, on a spring of zone 0
    // (the strongest one whose end nodes move: a fixed end carries no share)
    const ILattice* lattice = fixture.global()->getLattice();
    const auto moves = [&](int64_t node) { return (lattice->node(node)->stateWord() & 0x80070000ULL) == 0; };
    const ISpring* spring = nullptr;
    // Both end nodes have to pass the test above, and the largest normal force wins, so that the
    // stored half of it changes the zone stress clearly. The pointer stays null until a first
    // spring qualifies.
    for (const ISpring* s : fixture.global()->getZoneGrid()->zone(0)->springs())
        if (moves(s->end1()) && moves(s->end2()) &&
            (!spring || s->normalForce(false).mag() > spring->normalForce(false).mag()))
            spring = s;
    ASSERT_NE(nullptr, spring);
    // The zone hands out its springs as const, so the cast is needed to store a force in the live
    // data that the contours read. With normal force F the stored force is 0.5 F, and current
    // minus stored leaves F.
    const_cast<SpringData*>(static_cast<const SpringData*>(spring->spring()))
        ->setShearForce(spring->normalForce(false) * 0.5);
    PlotItemStressContour current, delta;
    delta.setDeltaCurrentStored(true);
    // Both contours are generated after the force is stored, from the same state, so the flag is
    // the one thing that differs between them.
    current.generate(nullptr);
    delta.generate(nullptr);
    // the zones that list the spring read its normal force alone, the others what they read
    for (int z = 0; z < 8; ++z) {
        const std::vector<const ISpring*>& listed = fixture.global()->getZoneGrid()->zone(z)->springs();
        const bool lists = std::find(listed.begin(), listed.end(), spring) != listed.end();
        // Checked in both directions: a zone that lists the spring must differ, and one that does
        // not must give exactly the same value. More than one zone may list it.
        EXPECT_EQ(lists, cellValue(current, z) != cellValue(delta, z)) << z;
    }
}

TEST_F(StressItems, theZonesFractureDataReadAfterTheStressItemsIsWhole) {
    IGrid* grid = fixture.global()->getZoneGrid();
    // Asks the zones for their fracture data through the export interface, which the grid's zone
    // type has to be cast to, and collects the crack count of each in grid order.
    const auto cracks = [&] {
        std::vector<double> counts;
        for (int z = 0; z < 8; ++z)
            counts.push_back(
                dynamic_cast<IZoneExport*>(grid->zone(z))
                    ->fractureData(fixture.global()->getLattice(), false, false, nullptr, false, false, false)
                    ->crackCount());
        return counts;
    };
    // Clearing the zone data first makes the reference counts come from a fresh computation and
    // not from records left by the set-up.
    grid->resetZoneData();
    const std::vector<double> fresh = cracks();
    double all = 0.0;
    for (double c : fresh)
        all += c;
    ASSERT_GT(all, 0.0) << "the fixture's zones hold no crack: the test shows nothing";
    // the records computed already, then the tensor field (which keeps the grid) recomputes the stress
    PlotItemStressTensor tensor;
    // This computes the stresses on the grid whose fracture records already exist. If that emptied
    // or added to those records, the second set of counts would differ from the first.
    tensor.generate(nullptr);
    EXPECT_EQ(fresh, cracks());
}

TEST_F(StressItems, captionsAndMouseOverLines) {
    PlotItemStressContour contour;
    contour.generate(nullptr);
    EXPECT_EQ((QStringList{"Contour of stress- principal magnitude", "8 zones", "Stress (Pa)",
                           "Ref. Min. Pressure 2.5e+06 Pa"}),
              ownCaption(contour, 4));
    contour.setContourBy(1);
    contour.generate(nullptr);
    // Four lines are taken and the first two compared, so the stress and reference lines after
    // them are left unchecked here.
    EXPECT_EQ((QStringList{"Contour of ", "8 zones"}), ownCaption(contour, 4).mid(0, 2));

    PlotItemStressTensor tensor;
    tensor.generate(nullptr);
    ASSERT_EQ(24u, tensor.records().size());
    // Record 5 is the largest stress of zone 1, since 5 = 3 * 1 + 2. The text has three decimals
    // in exponent form, so 2.5e6 would read 2.500e+06.
    EXPECT_EQ((QStringList{QStringLiteral("Stress:  %1").arg(double(tensor.records()[5].value), 0, 'e', 3)}),
              fieldtest::over(tensor, 5, 24));
    // Indices end at 23 for 24 records. 24 is the first one past the end, and it must give no text
    // here and no position below.
    EXPECT_TRUE(fieldtest::over(tensor, 24, 25).isEmpty());
    DVect3 at;
    EXPECT_TRUE(tensor.getSurfacePosition(nullptr, QPoint(), 23, &at));
    EXPECT_FALSE(tensor.getSurfacePosition(nullptr, QPoint(), 24, &at));
}

TEST(StressItemsWithoutModel, drawNothingAndSaySoWithoutAUnitLine) {
    plotitemtest::PlotItemFixture fixture; // no model built, no description bound
    PlotItemStressTensor tensor;
    // Generating without a zone grid has to end normally, with the caption saying why nothing is
    // drawn.
    tensor.generate(nullptr);
    EXPECT_TRUE(tensor.records().empty());
    EXPECT_EQ((QStringList{"No zones to show"}), ownCaption(tensor, 1));
    EXPECT_TRUE(testsupport::captionOf(tensor).filter(QStringLiteral("Stress (")).isEmpty());
    PlotItemStressContour contour;
    contour.generate(nullptr);
    EXPECT_TRUE(contour.getCellZones().empty());
    // With no model to supply a reference the contour shows 0 Pa, and the notice about the zones
    // comes after that line.
    EXPECT_EQ((QStringList{"Contour of stress- principal magnitude", "Ref. Min. Pressure 0 Pa", "No zones to show"}),
              ownCaption(contour, 3));
}

TEST(StressItemBlocks, theContourReadsItsBlockAndTheOlderOnesAndRefusesADamagedOneWhole) {
    PlotItemStressContour written;
    written.setComponent(5);
    written.setLowerLimit(-3.0);
    written.setDeltaCurrentStored(true);
    written.getRefMinStress()->setValue(4e6);
    const QByteArray current = testsupport::saved(written);
    // the grid contour's block as written, then an older stress block
    const auto older = [&](quint32 version) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The qualified call writes the grid contour's part in its present form; just the stress
        // block after it is old. Component 5 and the lower limit -3 therefore come back in the
        // older cases too.
        written.PlotItemGridContour::save(out);
        morvel3d::SaveBlock block(out, version, QStringLiteral("PlotItemStressContour"));
        if (version >= 2) out << true;
        return bytes;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted, delta;
        double reference;
    };
    // No model is bound in this test, so a reference that the block lacks reads as 0 and not as
    // the 2.5 MPa of the fixture tests.
    const Case cases[] = {
        {"current", current, true, true, 4e6},
        {"version 1: neither the flag nor the reference", older(1), true, false, 0.0},
        {"version 2: the flag, not the reference", older(2), true, true, 0.0},
        {"truncated", current.left(current.size() - 4), false, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemStressContour item;
        EXPECT_EQ(c.accepted, fieldtest::restored(item, c.bytes));
        EXPECT_EQ(c.delta, item.getDeltaCurrentStored());
        EXPECT_EQ(c.reference, item.getRefMinStress()->getValue());
        // The truncated data lacks its last 4 bytes, after the grid contour's fields. Those could
        // still be read, yet the component and the limit must keep their defaults: a restore takes
        // effect whole or not at all.
        EXPECT_EQ(c.accepted ? 5 : 0, item.getComponent());
        EXPECT_EQ(c.accepted ? -3.0 : -1e30, item.getLowerLimit());
    }
}

TEST(StressItemBlocks, theTensorReadsItsBlockAndTheOlderOnesAndRefusesADamagedOneWhole) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PlotItemStressTensor written;
    written.setDeltaCurrentStored(true);
    written.setPlotComponent2(false);
    written.setMaxVal(5e6);
    written.setMinVal(1e5);
    written.getRefMinStress()->setValue(3e6);
    written.getMap()->setOffset(DVect3(1, 2, 3));
    const QByteArray current = testsupport::saved(written);
    // Writes the tensor's fields as far as the given version goes: the flag, from version 1 the
    // map and the three switches, from version 2 the window with the maximum before the minimum.
    // The reference is in none of them, so those cases expect 0.
    const auto older = [&](quint32 version, double maximum, double minimum) {
        return fieldtest::block(written, "PlotItemStressTensor", version, [&](QDataStream& out) {
            out << true;
            if (version >= 1) {
                written.getMap()->save(out);
                out << true << false << true;
            }
            if (version >= 2) out << maximum << minimum;
        });
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted, sigma2;
        double maximum, minimum, reference;
        DVect3 offset;
    };
    // A bound that is NaN counts as none by itself: in the version 2 row the maximum becomes 1e30
    // while the minimum of 7 is kept. Version 0 has no switches, so the intermediate arrow keeps
    // its default, on.
    const Case cases[] = {
        {"current", current, true, false, 5e6, 1e5, 3e6, DVect3(1, 2, 3)},
        {"version 0: the flag alone", older(0, 0, 0), true, true, 1e30, -1e30, 0.0, DVect3(0, 0, 0)},
        {"version 1 keeps the window", older(1, 0, 0), true, false, 1e30, -1e30, 0.0, DVect3(1, 2, 3)},
        {"version 2 keeps the reference; NaN bounds are none", older(2, nan, 7.0), true, false, 1e30, 7.0, 0.0,
         DVect3(1, 2, 3)},
        {"truncated", current.left(current.size() - 4), false, true, 1e30, -1e30, 0.0, DVect3(0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemStressTensor item;
        EXPECT_EQ(c.accepted, fieldtest::restored(item, c.bytes));
        // The accepted rows were written with the flag on and a new item has it off, so accepted
        // also serves as the expected flag.
        EXPECT_EQ(c.accepted, item.getDeltaCurrentStored());
        EXPECT_TRUE(item.getPlotComponent(0));
        // getPlotComponent counts from 0 where the setters count from 1: index 1 is the switch set
        // by setPlotComponent2.
        EXPECT_EQ(c.sigma2, item.getPlotComponent(1));
        EXPECT_EQ(c.maximum, item.getMaxVal());
        EXPECT_EQ(c.minimum, item.getMinVal());
        EXPECT_EQ(c.reference, item.getRefMinStress()->getValue());
        EXPECT_EQ(c.offset, item.getMap()->getOffset());
    }
}

TEST(StressItemBlocks, copiesTakeTheFlagAndTheReferenceButNotTheSigmaSwitchesOrTheWindow) {
    PlotItemStressTensor source;
    source.setDeltaCurrentStored(true);
    source.setPlotComponent3(false);
    source.setMaxVal(9.0);
    source.getRefMinStress()->setValue(1e6);
    PlotItemStressTensor copy;
    copy.copy(&source);
    EXPECT_TRUE(copy.getDeltaCurrentStored());
    EXPECT_EQ(1e6, copy.getRefMinStress()->getValue());
    // Index 2 is the switch that the source turned off with setPlotComponent3. The copy still has
    // it on, and its maximum is still the 1e30 of a new item and not 9.
    EXPECT_TRUE(copy.getPlotComponent(2));
    EXPECT_EQ(1e30, copy.getMaxVal());

    PlotItemStressContour contour;
    contour.setDeltaCurrentStored(true);
    // The contour's limit is copied, unlike the tensor's window above, so code that handles both
    // items cannot treat their bounds alike.
    contour.setUpperLimit(8.0);
    contour.getRefMinStress()->setValue(2e6);
    PlotItemStressContour other;
    other.copy(&contour);
    EXPECT_TRUE(other.getDeltaCurrentStored());
    EXPECT_EQ(8.0, other.getUpperLimit());
    EXPECT_EQ(2e6, other.getRefMinStress()->getValue());
}

} // namespace
