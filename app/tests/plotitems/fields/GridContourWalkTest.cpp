// The grid contour's walk over the fixture's zone grid (the 1 m cube in
// 2 x 2 x 2 zones of 0.5 m): which zones a value and the limits let
// through, the faces and their corners in either unit system, the cell
// index from the centre in metres, and the sections on a cut plane.

#include "fields/GridContourWalk.h"
#include "PlotItemFixture.h"

#include "CutPlaneObjectSimple.h"

#include "zones/IGrid.h"
#include "zones/IZone.h"

#include <cmath>
#include <limits>
#include <set>
#include <vector>

using namespace morvellattice;

namespace {

struct Recorded : GridContourWalk::Sink {
    struct Face {
        std::array<DVect3, 4> corners;
        double value;
        int64_t cell;
    };
    struct Section {
        std::vector<DVect3> corners;
        double value;
        int64_t cell;
    };
    void addFace(const std::array<DVect3, 4>& c, double v, int64_t cell) override { faces.push_back({c, v, cell}); }
    void addSection(const morvel3d::CPFace& p, double v, int64_t cell) override {
        Section s{{}, v, cell};
        for (const morvel3d::CPVertex& c : p.vertices)
            s.corners.push_back(c.position);
        sections.push_back(s);
    }
    std::set<int64_t> cells() const {
        std::set<int64_t> all;
        for (const Face& f : faces)
            all.insert(f.cell);
        for (const Section& s : sections)
            all.insert(s.cell);
        return all;
    }
    std::vector<Face> faces;
    std::vector<Section> sections;
};

struct GridWalk : ::testing::Test {
    void SetUp() override {
        fixture.model.gridEdge = 0.5;
        fixture.build();
        fixture.global()->buildZoneGrid(&fixture.model);
        grid = fixture.global()->getZoneGrid();
        ASSERT_EQ(8, grid->zoneCount());
    }
    // The zone's number as its value, NaN for zone 5.
    static double byZone(const IGrid* grid, const IZone* zone) {
        for (int32_t i = 0; i < grid->zoneCount(); ++i)
            if (grid->zone(i) == zone) return i == 5 ? std::numeric_limits<double>::quiet_NaN() : double(i);
        return -1.0;
    }
    Recorded walk(double lower, double upper, bool fieldUnits = false,
                  const GridContourWalk::Drawing& drawing = GridContourWalk::Drawing()) {
        Recorded r;
        const IGrid* g = grid;
        GridContourWalk::run(
            fixture.global(), false, fieldUnits, lower, upper, drawing,
            [g](const ILattice*, const IZone* z) { return byZone(g, z); }, r);
        return r;
    }
    plotitemtest::PlotItemFixture fixture;
    IGrid* grid = nullptr;
};

TEST_F(GridWalk, limitsLetThroughValuesWithinThemBoundsIncludedAndNeverNaN) {
    struct Case {
        double lower, upper;
        std::set<int64_t> cells;
    };
    const Case cases[] = {
        {-1e30, 1e30, {0, 1, 2, 3, 4, 6, 7}}, // every finite value, zone 5 (NaN) never
        {2.0, 4.0, {2, 3, 4}},                // both limits drawn
        {4.0, 4.0, {4}},
        {6.5, 1e30, {7}},
        {3.0, 2.0, {}},
        {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), {0, 1, 2, 3, 4, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower << " .. " << c.upper);
        const Recorded r = walk(c.lower, c.upper);
        EXPECT_EQ(c.cells, r.cells());
        EXPECT_EQ(6 * c.cells.size(), r.faces.size());
        EXPECT_TRUE(r.sections.empty());
        for (const Recorded::Face& f : r.faces)
            EXPECT_EQ(double(f.cell), f.value); // the zone's index is its cell index
    }
}

TEST_F(GridWalk, facesCloseTheZoneBoxInMetresOrFeetWhileTheCellComesFromMetres) {
    for (const bool field : {false, true}) {
        SCOPED_TRACE(field ? "field units" : "SI");
        const double scale = field ? 3.280839895013123 : 1.0;
        const Recorded r = walk(0.0, 0.0, field);
        ASSERT_EQ(6u, r.faces.size());
        const DCube box = grid->zone(0)->extent();
        DVect3 lo(1e300, 1e300, 1e300), hi(-1e300, -1e300, -1e300);
        for (const Recorded::Face& f : r.faces) {
            EXPECT_EQ(0, f.cell);
            // each face lies in one side plane of the box: one coordinate shared by its four corners
            int flat = 0;
            for (int a = 0; a < 3; ++a)
                flat += (f.corners[0][a] == f.corners[1][a] && f.corners[0][a] == f.corners[2][a] &&
                         f.corners[0][a] == f.corners[3][a]);
            EXPECT_EQ(1, flat);
            for (const DVect3& p : f.corners)
                for (int a = 0; a < 3; ++a) {
                    lo[a] = std::min(lo[a], p[a]);
                    hi[a] = std::max(hi[a], p[a]);
                }
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_DOUBLE_EQ(box.lower()[a] * scale, lo[a]);
            EXPECT_DOUBLE_EQ(box.upper()[a] * scale, hi[a]);
        }
    }
    // the corner numbering: bit 0 upper y, bit 1 upper x, bit 2 upper z
    const DCube unit(DVect3(0, 0, 0), DVect3(1, 2, 3));
    const GridContourWalk::Corners c = GridContourWalk::corners(unit, 1.0, 7.0);
    EXPECT_EQ(DVect3(0, 2, 0), c[1].position);
    EXPECT_EQ(DVect3(1, 0, 0), c[2].position);
    EXPECT_EQ(DVect3(0, 0, 3), c[4].position);
    EXPECT_EQ(DVect3(1, 2, 3), c[7].position);
    EXPECT_EQ(7.0, c[7].value());
}

TEST_F(GridWalk, anOnPlaneCutDrawsTheSectionsOfTheZonesItCrossesOnly) {
    morvel3d::CutPlaneObjectSimple plane;
    plane.setOrigin(DVect3(-0.5, 0.0, -0.25));
    plane.setNormal(0, DVect3(0, 0, 1));
    struct Case {
        bool onPlane, front, back;
        size_t faces, sections;
    };
    const Case cases[] = {
        {true, false, false, 0, 3}, // the upper zones but zone 5 (NaN), one square each
        {true, true, false, 42, 3}, // sections and the cells of every value
        {false, true, true, 42, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.onPlane << c.front << c.back);
        const Recorded r = walk(-1e30, 1e30, false, GridContourWalk::drawing(&plane, c.onPlane, c.front, c.back));
        EXPECT_EQ(c.faces, r.faces.size());
        ASSERT_EQ(c.sections, r.sections.size());
        for (const Recorded::Section& s : r.sections) {
            EXPECT_GE(s.cell, 4); // upper layer
            ASSERT_EQ(4u, s.corners.size());
            for (const DVect3& p : s.corners)
                EXPECT_NEAR(-0.25, p.z(), 1e-12);
        }
    }
    // no active plane: whole cells only
    const GridContourWalk::Drawing none = GridContourWalk::drawing(nullptr, true, false, false);
    EXPECT_TRUE(none.cells);
    EXPECT_FALSE(none.sections);
}

TEST(GridWalkWithoutModel, drawsNothing) {
    Recorded r;
    GridContourWalk::run(
        nullptr, false, false, -1e30, 1e30, GridContourWalk::Drawing(),
        [](const ILattice*, const IZone*) { return 1.0; }, r);
    EXPECT_TRUE(r.faces.empty());
}

} // namespace
