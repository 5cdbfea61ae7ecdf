// Grid sizing shared by the node and zone cell spaces.

#include "CellTestSupport.h"

#include "cells/HexhedronBucket.h"
#include "cells/NodeBucket.h"
#include "cells/TarqaBlockModelBucket.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvellattice;

namespace {

// Input box and node volume, followed by the grid they must give. The name also becomes part of
// the test's name.
struct SizingCase {
    const char* name;
    DVect3 min, max;
    double nodeVolume;
    int32_t nx, ny, nz;
    double cellSize;
    DVect3 origin;
};

const SizingCase sizingCases[] = {
    {"unitBox", {0, 0, 0}, {1, 1, 1}, 0.001, 4, 4, 4, 0.2625, {0, 0, 0}},
    {"doubleLength", {0, 0, 0}, {2, 1, 1}, 0.001, 9, 4, 4, 0.2625, {-0.13125, 0, 0}},
    {"flatBoxTakesLargestExtent", {0, 0, 0}, {1, 1, 0}, 0.001, 4, 4, 4, 0.2625, {0, 0, 0}},
    {"shiftedUnitBox", {-3, 2, 5}, {-2, 3, 6}, 0.001, 4, 4, 4, 0.2625, {-3, 2, 5}},
    {"longBar", {0, 0, 0}, {10, 1, 1}, 0.001, 48, 4, 4, 0.2625, {-1.05, 0, 0}},
    {"threeDistinctCounts", {0, 0, 0}, {3, 2, 1}, 0.0005, 18, 12, 6, 0.175, {0, 0, 0}},
    {"coarseNodeVolumeGivesOneCell", {0, 0, 0}, {1, 1, 1}, 1.0, 1, 1, 1, 1.05, {0, 0, 0}},
    // Thin boxes: the short axes get one cell and the cells stay within the
    // target of 115, 1 and 1 (not 48 x 48, 100 and 1000 x 1000).
    {"thinPlate", {0, 0, 0}, {10, 10, 0.01}, 0.001, 10, 10, 1, 1.05, {0, 0, -0.51975}},
    {"needle", {0, 0, 0}, {10, 0.01, 0.01}, 0.001, 1, 1, 1, 10.5, {0, -5.24475, -5.24475}},
    {"film", {0, 0, 0}, {1, 1, 1e-9}, 0.001, 1, 1, 1, 1.05, {0, 0, -0.525 + 0.525e-9}},
};

class BucketSizing : public ::testing::TestWithParam<SizingCase> {};

TEST_P(BucketSizing, matchesWorkedExample) {
    const SizingCase& c = GetParam();
    NodeBucket b;
    b.setup(c.nodeVolume, c.min, c.max);
    EXPECT_EQ(b.nx(), c.nx);
    EXPECT_EQ(b.ny(), c.ny);
    EXPECT_EQ(b.nz(), c.nz);
    EXPECT_EQ(b.cellTotal(), c.nx * c.ny * c.nz);
    EXPECT_NEAR(b.cellSize(), c.cellSize, 1e-12);
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(b.origin()[a], c.origin[a], 1e-12) << "axis " << a;
    // The cells cover the enlarged box.
    for (int a = 0; a < 3; ++a) {
        // The same 5 % enlargement as in the table. An axis without extent has nothing to cover
        // and is skipped.
        const double e = (c.max[a] - c.min[a]) * 1.05;
        if (e > 0) {
            EXPECT_GE(b.cellSize() * b.grid().count(a) + 1e-12, e);
        }
    }
}

// GoogleTest wants these names unique and made of letters, digits and underscores, so a new row
// needs such a name.
INSTANTIATE_TEST_SUITE_P(Examples, BucketSizing, ::testing::ValuesIn(sizingCases),
                         [](const ::testing::TestParamInfo<SizingCase>& info) { return info.param.name; });

TEST(BucketSetup, everyKindMakesOneEmptyCellPerGridCell) {
    NodeBucket nodes;
    HexhedronBucket hex;
    TarqaBlockModelBucket tarqa;
    EXPECT_FALSE(nodes.hasCells());
    EXPECT_EQ(hex.cellCount(), 0);
    nodes.setup(0.001, {0, 0, 0}, {2, 1, 1});
    hex.setup(0.001, {0, 0, 0}, {2, 1, 1});
    tarqa.setup(0.001, {0, 0, 0}, {2, 1, 1});
    EXPECT_TRUE(nodes.hasCells());
    // The doubleLength box of the table: 9 x 4 x 4 = 144 cells, the same for each kind of bucket.
    EXPECT_EQ(hex.cellCount(), 144);
    EXPECT_EQ(tarqa.cellCount(), 144);
    EXPECT_EQ(hex.grid().nx, nodes.nx());
    EXPECT_DOUBLE_EQ(tarqa.origin().x(), nodes.origin().x());
}

TEST(BucketSetup, boxWithoutExtentGetsOneCellAroundIt) {
    NodeBucket b;
    b.setup(0.001, {1, 2, 3}, {1, 2, 3});
    EXPECT_EQ(b.cellTotal(), 1);
    // With no extent to divide, the cell takes the target edge itself, the cube root of ten node
    // volumes, and is centred on the point.
    const double h = std::cbrt(0.01);
    EXPECT_NEAR(b.cellSize(), h, 1e-15);
    EXPECT_NEAR(b.origin().x(), 1 - h / 2, 1e-15);
    EXPECT_NEAR(b.origin().z(), 3 - h / 2, 1e-15);
    celltest::OwnedNodes n;
    for (const DVect3& p : {DVect3(1, 2, 3), DVect3(50, -50, 0)})
        b.addNode(n.add(p), p);
    int out[4];
    // The second point lies far outside the cell yet is counted too, so a node beyond the grid is
    // still kept and found.
    EXPECT_EQ(b.findNodesInRange(n.nodes, -1.0, {1, 2, 3}, 0.0, out, 4), 2);
}

TEST(BucketSetup, refusesUnusableInputAndKeepsThePreviousGrid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Only the node volume and the upper corner vary; the lower corner is the origin throughout.
    struct Bad {
        double nodeVolume;
        DVect3 max;
    } bad[] = {{0.0, {1, 1, 1}},
               {-0.001, {1, 1, 1}},
               {nan, {1, 1, 1}},
               {0.001, {inf, 1, 1}},
               {0.001, {1, nan, 1}},
               {1e-30, {1000, 1000, 1000}},
               // a volume that underflows: degenerate, not a grid of 2^31 cells per axis
               {0.001, {1e-110, 1e-110, 1e-110}},
               {1e-300, {1e-110, 1e-110, 1e-110}},
               // finite corners an infinite extent apart
               {0.001, {1.7e308, 1, 1}}};
    for (const Bad& c : bad) {
        NodeBucket b;
        // Each bad input meets a fresh bucket with a valid grid of 4 x 4 x 4 = 64 cells. The
        // checks after the throw see that grid unchanged, so setup() must refuse before it alters
        // any state.
        b.setup(0.001, {0, 0, 0}, {1, 1, 1});
        EXPECT_THROW(b.setup(c.nodeVolume, {0, 0, 0}, c.max), Exception) << c.nodeVolume;
        EXPECT_EQ(b.cellTotal(), 64);
        EXPECT_NEAR(b.cellSize(), 0.2625, 1e-12);
        EXPECT_TRUE(b.hasCells());
    }
}

} // namespace
