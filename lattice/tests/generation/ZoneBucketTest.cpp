// Zone cell spaces: hexahedral zones by their corners, block-model zones by
// one point.

#include "CellTestSupport.h"

#include "cells/HexhedronBucket.h"
#include "cells/TarqaBlockModelBucket.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using namespace morvellattice;

namespace {

// Whether the cell holding p (clamped to the grid) overlaps the closed cube
// [c - hw, c + hw] on every axis.
bool cellOverlaps(const ZoneBucket& b, const DVect3& p, const DVect3& c, double hw) {
    const double h = b.cellSize();
    for (int a = 0; a < 3; ++a) {
        double k = std::floor((p[a] - b.origin()[a]) / h);
        // Clamping mirrors how the cell space files outside points: one below the origin counts as
        // in cell 0, one past the far side as in the last cell.
        k = std::min(std::max(k, 0.0), double(b.grid().count(a) - 1));
        const double lo = b.origin()[a] + k * h;
        // Cells are half open, hence one inclusive and one strict comparison. With h = 0.25, a
        // cube ending at exactly 0.25 reaches the cell starting there, while a cube starting at
        // 0.25 misses the cell [0, 0.25).
        if (!(lo <= c[a] + hw && lo + h > c[a] - hw)) return false;
    }
    return true;
}

std::vector<DVect3> boxCorners(const DVect3& lo, double edge) {
    std::vector<DVect3> corners;
    // The three low bits of i pick the far side on x, y and z: i = 5 is binary 101 and gives lo +
    // (edge, 0, edge).
    for (int i = 0; i < 8; ++i)
        corners.push_back(lo + DVect3((i & 1) * edge, ((i >> 1) & 1) * edge, ((i >> 2) & 1) * edge));
    return corners;
}

TEST(ZoneBucketSearch, bothKindsMatchBruteForceOnSeededZones) {
    std::mt19937 rng(31);
    const DVect3 lo(0, 0, 0), hi(3, 2, 1);
    HexhedronBucket hex;
    TarqaBlockModelBucket tarqa;
    hex.setup(0.002, lo, hi);
    tarqa.setup(0.002, lo, hi);
    std::vector<std::vector<DVect3>> hexCorners;
    std::vector<DVect3> blockCentres;
    for (int z = 0; z < 1500; ++z) {
        // Some zones reach outside the box and land in its boundary cells.
        hexCorners.push_back(boxCorners(celltest::randomPoint(rng, {-0.2, -0.2, -0.2}, hi), 0.15));
        hex.addZone(hexCorners.back(), z);
        blockCentres.push_back(celltest::randomPoint(rng, {-0.1, -0.1, -0.1}, hi + DVect3(0.1)));
        tarqa.addZone(blockCentres.back(), z);
    }
    std::uniform_real_distribution<double> width(0.0, 0.3);
    for (int q = 0; q < 200; ++q) {
        // Centres stay inside the box so that no cube lies wholly outside it. Such a cube is
        // answered from the nearest boundary layer, which cellOverlaps does not model.
        const DVect3 c = celltest::randomPoint(rng, lo, hi);
        const double hw = width(rng);
        ZoneBucket::ZoneSet expectedHex, expectedTarqa, gotHex, gotTarqa;
        for (int z = 0; z < 1500; ++z) {
            // One corner in a touched cell is enough to expect the zone, and the set folds further
            // matching corners into one entry. The zone's body between its corners plays no part.
            for (const DVect3& p : hexCorners[size_t(z)])
                if (cellOverlaps(hex, p, c, hw)) expectedHex.insert(z);
            if (cellOverlaps(tarqa, blockCentres[size_t(z)], c, hw)) expectedTarqa.insert(z);
        }
        // The search answers by whole cells, so a zone may be returned though its points lie
        // outside the cube. The sets must match exactly, with neither missing nor extra zones.
        hex.findZonesNear(c, hw, gotHex);
        tarqa.findZonesNear(c, hw, gotTarqa);
        ASSERT_EQ(gotHex, expectedHex) << "query " << q;
        ASSERT_EQ(gotTarqa, expectedTarqa) << "query " << q;
    }
}

TEST(ZoneBucketSearch, addsToWhatTheCallerHolds) {
    TarqaBlockModelBucket b;
    b.setup(0.001, {0, 0, 0}, {1, 1, 1});
    b.addZone({0.1, 0.1, 0.1}, 4);
    b.addZone({0.1, 0.1, 0.1}, 4);
    ZoneBucket::ZoneSet out{99};
    // A half width of zero still visits the cell holding the centre. Zone 4, added twice, comes
    // out once, and the 99 already in the set survives.
    b.findZonesNear({0.1, 0.1, 0.1}, 0.0, out);
    EXPECT_EQ(out, (ZoneBucket::ZoneSet{4, 99}));
    // A cube wholly outside visits the nearest boundary layer.
    out.clear();
    b.findZonesNear({-3, 0.1, 0.1}, 0.05, out);
    EXPECT_EQ(out, ZoneBucket::ZoneSet{4});
}

// The node volume of a zone space: the zones' own where they fill the box,
// raised where they are few over a large box, so that the cells never
// outnumber maxCellsPerZone per zone.
TEST(ZoneBucketSizing, cellsNeverOutnumberEightPerZone) {
    // In the first case 1000 unit zones fill a volume of 1000, so their own volume serves. The
    // flat box has no volume at all yet must still be raised, so its extent along x and y has to
    // count.
    const struct Case {
        const char* name;
        double zoneVolume;
        DVect3 lo, hi;
        size_t zones;
        bool raised;
    } cases[] = {
        {"a 10 x 10 x 10 grid of unit zones", 1.0, DVect3(0.0), DVect3(10.0), 1000, false},
        {"two unit zones 1 km apart", 1.0, DVect3(0.0), DVect3(1001.0), 2, true},
        {"one zone in a flat 10 km box", 1.0, DVect3(0.0), DVect3(1e4, 1e4, 0.0), 1, true},
        {"no zones", 1.0, DVect3(0.0), DVect3(1e4), 0, false},
        {"a box without extent", 1.0, DVect3(5.0), DVect3(5.0), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double v = HexhedronBucket::nodeVolumeFor(c.zoneVolume, c.lo, c.hi, c.zones);
        // Together with the next check, this means the volume comes back unchanged wherever raised
        // is false.
        EXPECT_EQ(c.raised, v > c.zoneVolume);
        EXPECT_GE(v, c.zoneVolume);
        // Without zones the limit below would be zero cells, so this case checks only the returned
        // volume.
        if (c.zones == 0) continue;
        HexhedronBucket b;
        b.setup(v, c.lo, c.hi);
        EXPECT_LE(b.cellTotal(), int64_t(c.zones) * HexhedronBucket::maxCellsPerZone);
    }
}

TEST(ZoneBucketLifecycle, setupAndClearDropTheZones) {
    HexhedronBucket b;
    ZoneBucket::ZoneSet out;
    b.addZone(boxCorners({0.4, 0.4, 0.4}, 0.1), 1); // before setup: ignored
    b.findZonesNear({0.5, 0.5, 0.5}, 1.0, out);
    EXPECT_TRUE(out.empty());

    b.setup(0.001, {0, 0, 0}, {1, 1, 1});
    b.addZone(boxCorners({0.4, 0.4, 0.4}, 0.1), 1);
    b.findZonesNear({0.5, 0.5, 0.5}, 1.0, out);
    EXPECT_EQ(out, ZoneBucket::ZoneSet{1});

    // The arguments repeat those of the first setup, so zone 1 must vanish even when the grid
    // stays the same.
    b.setup(0.001, {0, 0, 0}, {1, 1, 1});
    // Searches add to the set, so zone 1 from the previous one has to be removed before the result
    // means anything.
    out.clear();
    b.findZonesNear({0.5, 0.5, 0.5}, 1.0, out);
    EXPECT_TRUE(out.empty());

    b.addZone(boxCorners({0.4, 0.4, 0.4}, 0.1), 2);
    b.clear();
    EXPECT_EQ(b.cellCount(), 0);
    // The total comes from the geometry, 4 x 4 x 4 cells, which clear keeps, while cellCount
    // follows the cells held and drops to zero.
    EXPECT_EQ(b.cellTotal(), 64);
    b.findZonesNear({0.5, 0.5, 0.5}, 1.0, out);
    b.addZone(boxCorners({0.4, 0.4, 0.4}, 0.1), 3);
    EXPECT_TRUE(out.empty());
}

} // namespace
