// The matrix contour (and through it the grid contour base) over the
// fixture's zone grid (2 x 2 x 2 zones of 0.5 m): what it draws, its
// caption lines, its limits, its pick texts and its plot block with the
// older versions.

#include "fields/PlotItemMatrixContour.h"
#include "PlotItemFixture.h"
#include "fields/PlotItemMatrixFlowRateField.h"

#include "plotitems/attributes/OverrideRefMinStress.h"

#include "support/EntityProbes.h"
#include "support/QtPrinters.h"

#include "cassel/CutPlaneInformation.h"
#include "cassel/SaveBlock.h"

#include "CutPlaneObjectSimple.h"
#include "PlanTarget.h"

#include "zones/IGrid.h"
#include "zones/IZone.h"

#include <QDataStream>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace morvellattice;

namespace {

// The item's own caption lines: the last count, after its display's.
QStringList ownCaption(morvel3d::PlotItem& item, int count) {
    const QStringList all = testsupport::captionOf(item);
    return all.mid(all.size() - count);
}

struct MatrixContour : ::testing::Test {
    void SetUp() override {
        fixture.model.gridEdge = 0.5;
        // The reference is a plain number read in the unit system in force: in SI it is 2.5 MPa
        // and shows as 2.5e+06 Pa, in field units the same 2.5 shows as 2.5 psi.
        fixture.model.overrideMinStressReference = 2.5; // MPa
        fixture.build();
        fixture.global()->buildZoneGrid(&fixture.model);
        // The tests count on eight zones, as in 48 faces = 8 x 6. A fatal failure here keeps the
        // test body from running on a grid of another size.
        ASSERT_EQ(8, fixture.global()->getZoneGrid()->zoneCount());
    }
    plotitemtest::PlotItemFixture fixture;
};

TEST_F(MatrixContour, drawsSixFacesPerZoneAndCountsEachZoneOnceInItsCaption) {
    struct Case {
        const char* what;
        bool field;
        int contourBy, component;
        QStringList caption;
    };
    // The unit of the variable appears in field units only, while the reference line names its
    // unit in both systems. The last row takes numbers outside both lists: the title then ends
    // after "Contour of " and the cells are still drawn.
    const Case cases[] = {
        {"flow rate, SI", false, 0, 0, {"Contour of flow rate- Magnitude", "8 zones", "Ref. Min. Pressure 2.5e+06 Pa"}},
        {"flow rate, field units",
         true,
         0,
         1,
         {"Contour of flow rate (Bbl/min)- X", "8 zones", "Ref. Min. Pressure 2.5 psi"}},
        {"pressure, SI", false, 1, 3, {"Contour of pressure- Z", "8 zones", "Ref. Min. Pressure 2.5e+06 Pa"}},
        {"no such variable", false, 4, 9, {"Contour of ", "8 zones", "Ref. Min. Pressure 2.5e+06 Pa"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The switch has to be set before generate, since both the values and the caption depend
        // on the unit system.
        fixture.model.useFieldUnits = c.field;
        PlotItemMatrixContour item;
        item.setContourBy(c.contourBy);
        item.setComponent(c.component);
        item.generate(nullptr);
        // One entry per drawn face, 8 zones x 6 faces = 48, whereas zoneCount counts a zone once
        // however many of its faces are drawn.
        ASSERT_EQ(48u, item.getCellZones().size());
        EXPECT_EQ(8, item.zoneCount());
        EXPECT_EQ(c.caption, ownCaption(item, c.caption.size()));
    }
}

TEST_F(MatrixContour, pressureCellsCarryTheReferenceAndLimitsKeepValuesEqualToThem) {
    PlotItemMatrixContour item;
    item.setContourBy(1);
    item.setComponent(7); // no such component: every cell has the reference alone
    struct Case {
        double lower, upper;
        size_t faces;
    };
    // Each cell has the value 2.5e6. Limits equal to it keep the 48 faces, so both bounds are
    // inclusive; a lower limit 1 Pa above it or an upper limit 1 Pa below it drops them all.
    const Case cases[] = {{2.5e6, 2.5e6, 48}, {2.5e6 + 1.0, 1e30, 0}, {-1e30, 2.5e6 - 1.0, 0}, {-1e30, 1e30, 48}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower << " .. " << c.upper);
        // The one item goes through the cases in turn, so a generation must also discard what the
        // previous one drew: the second case expects 0 faces after the first left 48.
        item.setLowerLimit(c.lower);
        item.setUpperLimit(c.upper);
        item.generate(nullptr);
        EXPECT_EQ(c.faces, item.getCellZones().size());
        // without a drawn cell the caption has no zone line
        EXPECT_EQ(c.faces ? 1 : 0, testsupport::captionOf(item).filter(QStringLiteral(" zones")).size());
    }
    // the flow rate is never shifted
    item.setContourBy(0);
    // With a lower limit of 1.0 the zones vanish because their flow rates lie below it. Were the
    // reference of 2.5e6 added as for the pressure, the faces would pass the limit and be drawn.
    item.setComponent(0);
    item.setLowerLimit(1.0);
    item.setUpperLimit(1e30);
    item.generate(nullptr);
    EXPECT_EQ(0u, item.getCellZones().size());
}

TEST_F(MatrixContour, withACutEachKeptPolygonKeepsItsCellAndTheCaptionCountsCellsOnce) {
    morvel3d::CutPlaneObjectSimple plane;
    // The plane z = -0.25 m runs through the middle of the upper layer of 0.5 m zones and misses
    // the lower layer. With a vertical normal the x and y of the origin have no effect.
    plane.setOrigin(DVect3(-0.5, 0.0, -0.25));
    plane.setNormal(0, DVect3(0, 0, 1));
    struct Case {
        const char* what;
        bool onPlane, front, back;
        int zones;
    };
    // In the second row a zone gives both a section and the part in front, yet the count stays 4
    // and not 8. In the third row the upper zones are split in two and still count once beside the
    // lower ones.
    const Case cases[] = {
        {"sections only: the four upper zones", true, false, false, 4},
        {"sections and the cells in front", true, true, false, 4},
        {"the cells on both sides", false, true, true, 8},
        {"no cut", false, false, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemMatrixContour item;
        // The first flag switches the cut on and is set when one of the other three is, so the
        // last row hands over a plane that is switched off.
        item.setCutPlaneInformation(
            morvel3d::CutPlaneInformation(&plane, c.onPlane || c.front || c.back, c.onPlane, c.front, c.back));
        item.generate(nullptr);
        const morvel3d::DI2ContoursVertex* display = item.getContourDisplay();
        // Under a cut a zone no longer has a fixed six polygons, so 6 * zone cannot find its
        // faces. The cell list must run parallel to the display, entry n naming the zone of
        // polygon n.
        ASSERT_EQ(size_t(display->size()), item.getCellZones().size());
        for (int n = 0; n < display->size(); ++n)
            EXPECT_EQ(quint64(item.getCellZones()[size_t(n)]), display->getID(n));
        EXPECT_EQ(c.zones, item.zoneCount());
        EXPECT_EQ(QStringLiteral("%1 zones").arg(c.zones), ownCaption(item, 2)[0]);
    }
}

TEST_F(MatrixContour, theFlowRateArrowsSitAtTheCentresOfTheContoursCells) {
    const IGrid* grid = fixture.global()->getZoneGrid();
    for (const bool field : {false, true}) {
        SCOPED_TRACE(field ? "field units" : "SI");
        fixture.model.useFieldUnits = field;
        // Feet in a metre, 1 / 0.3048. The grid stays in metres, so its centres are scaled before
        // they are compared with the drawn positions.
        const double scale = field ? 3.280839895013123 : 1.0;
        PlotItemMatrixFlowRateField arrows;
        arrows.generate(nullptr);
        PlotItemMatrixContour contour;
        contour.generate(nullptr);
        ASSERT_EQ(8u, arrows.records().size());
        ASSERT_EQ(8, arrows.getVectorDisplay()->size());
        for (int n = 0; n < 8; ++n) {
            // Records number the zones from 1, the grid's index starts at 0.
            EXPECT_EQ(uint64_t(n + 1), arrows.records()[size_t(n)].number);
            const DVect3 centre = grid->zone(n)->extent().centre() * scale;
            const DVect3 at = arrows.getVectorDisplay()->getPosition(n);
            // the mean of the zone's six drawn faces' corners
            DVect3 mean(0, 0, 0);
            // Six faces with four corners give 24 terms. Each of the box's 8 corners belongs to
            // three faces, so it counts three times and the mean is still the centre. The index 6
            // * n + f holds because neither a cut nor a limit removes a face here.
            for (int f = 0; f < 6; ++f)
                for (int k = 0; k < 4; ++k)
                    mean += contour.getContourDisplay()->getVertex(
                                contour.getContourDisplay()->getObject(6 * n + f).first + k) /
                            24.0;
            for (int a = 0; a < 3; ++a) {
                EXPECT_NEAR(centre[a], at[a], 1e-12);
                EXPECT_NEAR(centre[a], mean[a], 1e-12);
            }
        }
    }
}

// A grid contour whose value fails at the fourth zone.
class FailingContour : public PlotItemGridContour {
public:
    QString getTypeName() const override { return QStringLiteral("Failing Contour"); }
    PlotItem* getClone(QObject*) const override { return nullptr; }
    QString getVariableNames() const override { return QStringLiteral("v"); }
    QString getVariableNamesWithUnits(bool) const override { return getVariableNames(); }
    QString getComponentNames() const override { return QString(); }
    double getGridValue(const ILattice*, const IZone*) override {
        // The counter runs on after the throw. The first generation stops at call 4, and the next
        // one starts at call 5, so it gets through the eight zones.
        if (++calls == 4) throw std::runtime_error("zone data missing");
        return 1.0;
    }
    bool isComponentActive() const override { return false; }
    bool usesSubLatticeGrid() const override { return false; }
    int calls = 0;
};

TEST_F(MatrixContour, aFailingGenerationLeavesNeitherPolygonsNorCellsBehind) {
    FailingContour item;
    PlanTarget target;
    // render is used instead of generate because it keeps the exception's text for
    // getGenerateError and does not pass the exception on. Three zones had their value before the
    // failure, and their faces must be gone as well.
    item.render(&target, false, 0);
    EXPECT_EQ("zone data missing", item.getGenerateError());
    EXPECT_EQ(0, item.getContourDisplay()->size());
    EXPECT_TRUE(item.getCellZones().empty());
    EXPECT_EQ((QStringList{"Contour of v"}), ownCaption(item, 1)); // no zone line
    // the next generation that succeeds draws every zone
    item.regenerateRequired();
    item.render(&target, false, 0);
    EXPECT_EQ(QString(), item.getGenerateError());
    EXPECT_EQ(8, item.zoneCount());
}

// A matrix contour's plot data with a grid-contour block of version and
// the matrix block of matrixVersion (fields past their versions left out).
QByteArray olderBlocks(const PlotItemMatrixContour& base, quint32 version, qint32 contourBy, double lower, double upper,
                       quint32 matrixVersion, double reference) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The qualified call writes the PlotItem part alone, so that the two derived blocks can be
    // written by hand after it.
    base.morvel3d::PlotItem::save(out);
    {
        // The inner scope ends this block before the matrix block begins, so the two follow one
        // another and are not nested. Fields are added by version, and the component is fixed at
        // 2, which the older cases expect back.
        morvel3d::SaveBlock block(out, version, QStringLiteral("PlotItemGridContour"));
        out << contourBy << qint32(2);
        if (version >= 1) out << lower << upper;
        if (version >= 2) out << false << 0.0 << false;
    }
    morvel3d::SaveBlock block(out, matrixVersion, QStringLiteral("PlotItemMatrixContour"));
    if (matrixVersion >= 2) out << false << reference << false;
    return bytes;
}

TEST_F(MatrixContour, restoresItsBlockAndTheOlderOnesAndRefusesADamagedOneWhole) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    PlotItemMatrixContour written;
    // These values differ from a new item's, so a field that restore leaves out shows up as a
    // default.
    written.setContourBy(1);
    written.setComponent(3);
    written.setLowerLimit(-5.0);
    written.setUpperLimit(7.0);
    written.getRefMinStress()->setValue(1e6);
    struct Case {
        const char* what;
        QByteArray bytes;
        bool accepted;
        int contourBy, component;
        double lower, upper, reference;
    };
    const QByteArray current = testsupport::saved(written);
    // Limits of -1e30 and 1e30 mean none are set. Where the reference is missing or NaN, the item
    // falls back to the model's 2.5 MPa. The truncated row lacks its last 3 bytes and must leave
    // the item as new, including the fields that could still be read.
    const Case cases[] = {
        {"current", current, true, 1, 3, -5.0, 7.0, 1e6},
        {"version 0 keeps the limits", olderBlocks(written, 0, 1, 0, 0, 0, 0), true, 1, 2, -1e30, 1e30, 2.5e6},
        {"version 1 limits", olderBlocks(written, 1, 0, 1.0, 2.0, 2, 3e6), true, 0, 2, 1.0, 2.0, 3e6},
        {"NaN limits are unset", olderBlocks(written, 2, 0, nan, nan, 2, nan), true, 0, 2, -1e30, 1e30, 2.5e6},
        {"truncated", current.left(current.size() - 3), false, 0, 0, -1e30, 1e30, 2.5e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlotItemMatrixContour item;
        QDataStream in(c.bytes);
        bool thrown = false;
        try {
            item.restore(in);
        } catch (const std::exception&) {
            thrown = true;
        }
        EXPECT_EQ(!c.accepted, thrown);
        EXPECT_EQ(c.contourBy, item.getContourBy());
        EXPECT_EQ(c.component, item.getComponent());
        // Exact comparison is right here, as the doubles pass through the stream unchanged. A NaN
        // let through would also fail, since it equals nothing.
        EXPECT_EQ(c.lower, item.getLowerLimit());
        EXPECT_EQ(c.upper, item.getUpperLimit());
        EXPECT_EQ(c.reference, item.getRefMinStress()->getValue());
    }
}

} // namespace
