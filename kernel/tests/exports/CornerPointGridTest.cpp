// The corner-point grid: elevations of its boundary surfaces, the build over
// a box (plan spacing, zones per layer, levels), the block file and the zone
// file against golden files, and the writers' failures.

#include "exports/CornerPointGrid.h"
#include "ExportGolden.h"
#include "exports/BoundarySurface.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace morvellattice;

namespace {

// Each plane faces straight up and passes through (0, 0, z), so it has the same elevation in every
// column. The tests list the heights from the top down, and the layer counts they expect follow
// that order.
BoundarySurfaces horizontalPlanes(std::initializer_list<double> heights) {
    BoundarySurfaces list;
    for (double z : heights)
        list.push_back(BoundarySurface::plane(DVect3(0.0, 0.0, 1.0), DVect3(0.0, 0.0, z)));
    return list;
}

// Hands back the writer's message when there is one and the text it wrote otherwise, so one string
// comparison serves both the golden and the refusal tests. After a failed write the rows already
// in the buffer are not seen through this helper, which is why the cancel test keeps a buffer of
// its own.
QString written(CornerPointGrid& grid, GridProgressCallback callback = nullptr) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    const QString result = grid.writeBlockFile(buffer, callback);
    return result.isEmpty() ? QString::fromUtf8(buffer.data()) : result;
}

} // namespace

TEST(BoundarySurface, planeElevationAndVerticalPlane) {
    // z = 1 + x / 2 through (0, 0, 1)
    const DVect3 n = DVect3(-0.5, 0.0, 1.0) / std::sqrt(1.25);
    // The normal comes from writing the plane as -x / 2 + z = 1; its length is sqrt(0.25 + 1),
    // hence the division by sqrt(1.25).
    auto plane = BoundarySurface::plane(n, DVect3(0.0, 0.0, 1.0));
    // At x = 4 the plane stands at 1 + 4 / 2 = 3. The y of 7 must have no influence, and the
    // starting z of 0 is overwritten by the answer.
    DVect3 p(4.0, 7.0, 0.0);
    ASSERT_TRUE(plane->elevationAt(p));
    EXPECT_NEAR(3.0, p.z(), 1e-12);

    // A normal without a z part gives no single elevation over a plan position. The query must
    // return false and leave z at the 5.0 it came with.
    auto vertical = BoundarySurface::plane(DVect3(1.0, 0.0, 0.0), DVect3(0.0, 0.0, 0.0));
    DVect3 q(1.0, 1.0, 5.0);
    EXPECT_FALSE(vertical->elevationAt(q));
    EXPECT_EQ(5.0, q.z());
}

TEST(BoundarySurface, triangleAnswersInsideAndOnEdgesOnly) {
    // z = x + 2 y over the triangle (0,0) (4,0) (0,4)
    auto surface = BoundarySurface::triangulated();
    // The corner heights fit z = x + 2 y: 4 at (4, 0) and 8 at (0, 4).
    ASSERT_NE(nullptr, surface->addTriangle(DVect3(0, 0, 0), DVect3(4, 0, 4), DVect3(0, 4, 8)));
    struct Case {
        double x, y;
        bool inside;
    };
    const Case cases[] = {
        {1.0, 1.0, true},
        {2.0, 0.0, true},
        {2.0, 2.0, true},
        {0.0, 0.0, true},
        {3.0, 3.0, false}, // beyond the hypotenuse, inside the rectangle: the third weight is
                           // negative
        {5.0, 1.0, false},
        {-0.1, 1.0, false},
    };
    for (const Case& c : cases) {
        // -99 lies on no part of the triangle, so it shows whether a miss left z alone. A hit at
        // (1, 1) must give 1 + 2 * 1 = 3.
        DVect3 p(c.x, c.y, -99.0);
        EXPECT_EQ(c.inside, surface->elevationAt(p)) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(c.inside ? c.x + 2.0 * c.y : -99.0, p.z()) << c.x << "," << c.y;
    }
    // the same triangle wound the other way answers the same
    auto reversed = BoundarySurface::triangulated();
    // Reversing the corners flips the sign of the triangle's area in plan, so an inside test that
    // relied on one sign would swap its answers here.
    reversed->addTriangle(DVect3(0, 4, 8), DVect3(4, 0, 4), DVect3(0, 0, 0));
    DVect3 outside(3.0, 3.0, 0.0), inside(1.0, 1.0, 0.0);
    EXPECT_FALSE(reversed->elevationAt(outside));
    EXPECT_TRUE(reversed->elevationAt(inside));
    EXPECT_DOUBLE_EQ(3.0, inside.z());
}

// Two equal corners span no area, so there are no weights to interpolate with. The null return
// goes with an unchanged triangle list, and a surface without triangles answers no position.
TEST(BoundarySurface, triangleWithEqualCornersIsNotAdded) {
    auto surface = BoundarySurface::triangulated();
    EXPECT_EQ(nullptr, surface->addTriangle(DVect3(1, 1, 1), DVect3(1, 1, 1), DVect3(0, 4, 8)));
    EXPECT_TRUE(surface->triangles.empty());
    DVect3 p(0.5, 0.5, 0.0);
    EXPECT_FALSE(surface->elevationAt(p));
}

TEST(CornerPointGrid, buildSpacesPlanAndCountsZonesPerLayer) {
    struct Case {
        const char* name;
        std::initializer_list<double> planes;
        DVect3 lower, upper;
        int nx, ny;
        std::vector<int> layers;
    };
    // With an edge of 10, a plan width of 105 holds 10 zones and so 11 points, while a width of 5
    // holds none and leaves a single line of points. Layers count differently: depths of 4, 14 and
    // 15 give 1, 1 and 2 zones, so a layer is rounded to the nearest count but never drops below
    // one.
    const Case cases[] = {
        {"one surface at the top", {0.0}, {0, 0, -100}, {100, 50, 0}, 11, 6, {10}},
        {"width not whole edges", {0.0}, {0, 0, -10}, {105, 10, 0}, 11, 2, {1}},
        {"thin layers get one zone", {0.0, -4.0, -18.0, -33.0}, {0, 0, -33}, {10, 10, 0}, 2, 2, {1, 1, 2}},
        {"box narrower than an edge", {0.0}, {0, 0, -20}, {5, 10, 0}, 1, 2, {2}},
    };
    for (const Case& c : cases) {
        CornerPointGrid grid;
        EXPECT_EQ(QString(), grid.build(horizontalPlanes(c.planes), c.lower, c.upper, 10.0)) << c.name;
        EXPECT_EQ(c.nx, grid.nx) << c.name;
        EXPECT_EQ(c.ny, grid.ny) << c.name;
        EXPECT_EQ(c.layers, grid.zonesPerLayer) << c.name;
        // Neighbouring layers share the level between them, so the levels are all zones plus one:
        // {1, 1, 2} gives 5.
        int levels = 1;
        for (int n : c.layers)
            levels += n;
        EXPECT_EQ(levels, grid.nz) << c.name;
        EXPECT_EQ(grid.nx * grid.ny * grid.nz, int(grid.points.size())) << c.name;
    }
    CornerPointGrid wide;
    wide.build(horizontalPlanes({0.0}), DVect3(0, 0, -10), DVect3(105, 10, 0), 10.0);
    // The odd 5 is spread over the 10 zones, 105 / 10 = 10.5 each, instead of being left over at
    // the side. Comparing points 0 and 1 also relies on x running fastest in the point array.
    EXPECT_DOUBLE_EQ(10.5, wide.points[1].x() - wide.points[0].x());
}

TEST(CornerPointGrid, levelsFollowTheSurfacesInEachColumn) {
    // a plane dipping east: z = -50 + x / 10, between the top and the base
    BoundarySurfaces surfaces = horizontalPlanes({0.0});
    const DVect3 n = DVect3(-0.1, 0.0, 1.0) / std::sqrt(1.01);
    surfaces.push_back(BoundarySurface::plane(n, DVect3(50.0, 0.0, -45.0)));
    CornerPointGrid grid;
    ASSERT_EQ(QString(), grid.build(surfaces, DVect3(0, 0, -100), DVect3(100, 10, 0), 10.0));
    // The zone count of a layer is taken once, at the centre of the box, and used in every column:
    // 4.5 edges become 5 zones and 5.5 become 6. Zone heights therefore vary from column to
    // column.
    ASSERT_EQ((std::vector<int>{5, 6}), grid.zonesPerLayer); // 45 and 55 deep at the centre
    for (int i : {0, 10}) {
        // Column i stands at x = 10 i, so the seam is at -50 in column 0 and at -40 in column 10.
        // Level 5 must lie on it after the five upper zones, and level 1 a fifth of the way down,
        // at -10 and -8. Level 11 is the last one and stays on the flat base.
        const double seam = -50.0 + 10.0 * i / 10.0;
        EXPECT_DOUBLE_EQ(0.0, grid.points[size_t(grid.pointIndex(i, 0, 0))].z());
        EXPECT_NEAR(seam, grid.points[size_t(grid.pointIndex(i, 0, 5))].z(), 1e-9);
        EXPECT_NEAR(seam / 5.0, grid.points[size_t(grid.pointIndex(i, 0, 1))].z(), 1e-9);
        EXPECT_DOUBLE_EQ(-100.0, grid.points[size_t(grid.pointIndex(i, 1, 11))].z());
    }
}

TEST(CornerPointGrid, buildRefusesAnEdgeThatIsNotPositive) {
    // NaN belongs in the list because every ordered comparison with it is false, so a check
    // written as edge <= 0 would let it through.
    for (double edge : {0.0, -10.0, std::nan("")}) {
        CornerPointGrid grid;
        EXPECT_EQ(QStringLiteral("Grid edge must be greater than 0"),
                  grid.build(horizontalPlanes({0.0}), DVect3(0, 0, -10), DVect3(10, 10, 0), edge));
        EXPECT_TRUE(grid.points.empty());
    }
}

TEST(CornerPointGrid, blockFileMatchesGolden) {
    CornerPointGrid grid;
    // The box gives 2 by 1 zones in plan and two layers of one zone each, the lower only 5 deep,
    // so the file holds 4 blocks.
    ASSERT_EQ(QString(), grid.build(horizontalPlanes({0.0, -10.0}), DVect3(-20, -5, -15), DVect3(0, 5, 0), 10.0));
    const QString text = written(grid);
    EXPECT_TRUE(exporttest::matchesGolden("corner-point-blocks.txt", text));
    // the first block is I = J = K = 1 and starts at the north-west top corner
    EXPECT_TRUE(text.startsWith(QStringLiteral("C GRID BLOCK: I = 1 , J = 1 , K = 1\n-20.000   5.000   0.000   ")));
}

TEST(CornerPointGrid, zoneFileMatchesGolden) {
    CornerPointGrid grid;
    ASSERT_EQ(QString(), grid.build(horizontalPlanes({0.0, -10.0}), DVect3(0, 0, -20), DVect3(10, 10, 0), 10.0));
    ASSERT_EQ(2, grid.nx);
    ASSERT_EQ(3, grid.nz);
    ASSERT_EQ((std::vector<int>{1, 1}), grid.zonesPerLayer);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("zones.t3grid"));
    ASSERT_EQ(QString(), grid.writeZoneFile(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(exporttest::matchesGolden("corner-point-zones.t3grid", text));
    // Points are numbered from 1 with four to a level. Both zones name points 5 to 8, the level
    // they share, and each number of zone 2 is that of zone 1 plus 4.
    EXPECT_TRUE(text.contains("Z B8 1 1 2 3 5 4 7 6 8\nZ B8 2 5 6 7 9 8 11 10 12\n"));
}

TEST(CornerPointGrid, writersReportWhatIsMissingOrFails) {
    CornerPointGrid empty;
    EXPECT_EQ(QStringLiteral("Grid point array not initialized"), written(empty));
    EXPECT_EQ(QStringLiteral("Grid point array not initialized"), empty.writeZoneFile(QStringLiteral("unused")));
    CornerPointGrid noLayers;
    // Sizes and one point get past the check on the point array, so the missing zone counts are
    // what is reported.
    noLayers.nx = noLayers.ny = noLayers.nz = 1;
    noLayers.points.resize(1);
    EXPECT_EQ(QStringLiteral("Array of number of zones, vertically, in each layer was not initialized"),
              written(noLayers));

    CornerPointGrid grid;
    grid.build(horizontalPlanes({0.0}), DVect3(0, 0, -10), DVect3(10, 10, 0), 10.0);
    EXPECT_EQ(QStringLiteral("bad file"), grid.writeZoneFile(QStringLiteral("/nonexistent-folder/zones.t3grid")));
    QFile full(QStringLiteral("/dev/full"));
    // On Linux this device opens normally but fails each write for lack of space, which reaches
    // the writer's own error path. Where it cannot be opened the check is skipped.
    if (full.open(QIODevice::WriteOnly | QIODevice::Text)) {
        EXPECT_EQ(QStringLiteral("Failed to write the grid file"), grid.writeBlockFile(full, nullptr));
    }
}

TEST(CornerPointGrid, cancelStopsAtARowAndKeepsTheRowsWritten) {
    CornerPointGrid grid;
    grid.build(horizontalPlanes({0.0}), DVect3(0, 0, -10), DVect3(20, 30, 0), 10.0); // 3 rows of 2 zones
    // Static variables let the lambda do without captures, which keeps it convertible to a plain
    // function pointer. They outlive a run of the test, so both are reset before use.
    static int calls;
    static QVector<int> progress;
    calls = 0;
    progress.clear();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    const QString result = grid.writeBlockFile(buffer, [](bool* cancel, int zones) {
        progress << zones;
        if (++calls == 3) *cancel = true;
    });
    EXPECT_EQ(QStringLiteral("Canceled by user"), result);
    // The callback gets the zones written so far before each row: 0, 2, then 4. The third call
    // cancels, so the last row is never written.
    EXPECT_EQ((QVector<int>{0, 2, 4}), progress);
    // A block takes a header and four corner lines, so the 4 zones of the two finished rows make
    // 20 lines.
    EXPECT_EQ(4 * 5, buffer.data().count('\n'));
}
