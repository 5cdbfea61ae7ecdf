// Geometry of the process boxes without MPI: the automatic split, the
// placement of points and fine-cell keys, neighbour ranks and the three
// classification rules.
#include "decomposition/ProcessBoxes.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

using morvelxd::BoxBounds;
using morvelxd::ProcessBoxes;
using morvelxd::ProcessSplit;
using morvelxd::RankList;

namespace {

// The model box of a model of the given extents, as the lattice places it.
ProcessBoxes boxesOf(ProcessSplit split, const DVect3& size) {
    return ProcessBoxes(split, DVect3(-size.x(), -size.y() / 2.0, -size.z()), DVect3(0.0, size.y() / 2.0, 0.0));
}

std::vector<int32_t> ranksOf(const RankList& list) { return list.toVector(); }

} // namespace

TEST(ProcessBoxesSplit, leastBoxSurfaceWithTiesToTheEarliestTriple) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int32_t processes;
        DVect3 size;
        ProcessSplit expected;
    } cases[] = {
        {2, DVect3(100.0), {1, 1, 2}},               // a cube: all three cost the same
        {4, DVect3(400.0, 100.0, 100.0), {4, 1, 1}}, // long along x
        {8, DVect3(100.0), {2, 2, 2}},
        {6, DVect3(100.0), {1, 2, 3}},
        {1, DVect3(100.0), {1, 1, 1}}, // one process
        {4, DVect3(0.0), {1, 1, 1}},   // no extent: nothing beats the bound
        {4, DVect3(nan, 100.0, 100.0), {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.processes);
        EXPECT_EQ(ProcessBoxes::automaticSplit(c.processes, c.size), c.expected);
    }
    std::vector<ProcessSplit> listed;
    ProcessBoxes::automaticSplit(4, DVect3(1.0), &listed);
    const std::vector<ProcessSplit> expected{{1, 1, 4}, {1, 2, 2}, {1, 4, 1}, {2, 1, 2}, {2, 2, 1}, {4, 1, 1}};
    EXPECT_EQ(listed, expected);
    ProcessBoxes::automaticSplit(1, DVect3(1.0), &listed);
    EXPECT_TRUE(listed.empty());
}

TEST(ProcessBoxesPlacement, everyPointOfTheClosedModelBoxHasOneOwner) {
    // 2 x 3 x 2 boxes over 4 x 6 x 2 m: boxes of 2 x 2 x 1 m, x from -4 to 0,
    // y from -3 to 3, z from -2 to 0.
    const ProcessBoxes b = boxesOf({2, 3, 2}, DVect3(4.0, 6.0, 2.0));
    EXPECT_EQ(b.rankOfPoint(DVect3(-4.0, -3.0, -2.0)), 0); // lower corner
    EXPECT_EQ(b.rankOfPoint(DVect3(0.0, 3.0, 0.0)), 11);   // upper corner: the last box
    EXPECT_EQ(b.rankOfPoint(DVect3(-2.0, -3.0, -2.0)), 1); // an inner face: the upper box
    EXPECT_EQ(b.rankOfPoint(DVect3(0.0, -2.0, -1.5)), 1);  // the upper x face
    EXPECT_EQ(b.rankOfPoint(DVect3(0.1, 0.0, -1.0)), -1);  // outside
    EXPECT_EQ(b.rankOfPoint(DVect3(-1.0, 0.0, 0.5)), -1);
    // Every box's centre and corners map back into it or the box above.
    for (int32_t r = 0; r < b.boxCount(); ++r) {
        SCOPED_TRACE(r);
        const BoxBounds box = b.rankCellBox(r);
        const DVect3 centre((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2, (box.z0 + box.z1) / 2);
        EXPECT_EQ(b.rankOfPoint(centre), r);
        EXPECT_EQ(b.rankOfPoint(DVect3(box.x0, box.y0, box.z0)), r);
        EXPECT_NEAR(box.x1 - box.x0, 2.0, 1e-12);
        EXPECT_NEAR(box.y1 - box.y0, 2.0, 1e-12);
        EXPECT_NEAR(box.z1 - box.z0, 1.0, 1e-12);
    }
    EXPECT_DOUBLE_EQ(b.minCellSize(), 1.0);
    const BoxBounds none = b.rankCellBox(12);
    EXPECT_GT(none.x0, none.x1);
}

TEST(ProcessBoxesPlacement, fineCellKeysAreDistinctAcrossTheUpperFaces) {
    const ProcessBoxes b = boxesOf({1, 1, 1}, DVect3(2.0, 2.0, 2.0));
    const int64_t n = ProcessBoxes::fineCells;
    const double cell = 2.0 / double(n);
    EXPECT_EQ(b.cellIndexOfPoint(DVect3(-2.0, -1.0, -2.0)), 0);
    EXPECT_EQ(b.cellIndexOfPoint(DVect3(-2.0 + 1.5 * cell, -1.0, -2.0)), 1);
    // A point on the upper x face is the last cell of its row, not the first
    // cell of the next row.
    EXPECT_EQ(b.cellIndexOfPoint(DVect3(0.0, -1.0, -2.0)), n - 1);
    EXPECT_EQ(b.cellIndexOfPoint(DVect3(-2.0, -1.0 + 1.5 * cell, -2.0)), n);
    EXPECT_EQ(b.cellIndexOfPoint(DVect3(0.0, 1.0, 0.0)), (n - 1) + n * ((n - 1) + (n - 1) * n));
    EXPECT_EQ(b.cellIndexOfPoint(DVect3(0.5, 0.0, -1.0)), -1);
}

TEST(ProcessBoxesPlacement, neighbourRanksInTheirOrder) {
    const ProcessBoxes cube = boxesOf({2, 2, 2}, DVect3(1.0));
    EXPECT_EQ(ranksOf(cube.neighbourRanks(0)), (std::vector<int32_t>{4, 2, 6, 1, 5, 3, 7}));
    const ProcessBoxes big = boxesOf({3, 3, 3}, DVect3(1.0));
    const std::vector<int32_t> around = ranksOf(big.neighbourRanks(13));
    EXPECT_EQ(around.size(), 26u);
    std::set<int32_t> distinct(around.begin(), around.end());
    EXPECT_EQ(distinct.size(), 26u);
    EXPECT_EQ(distinct.count(13), 0u);
    const ProcessBoxes row = boxesOf({3, 1, 1}, DVect3(1.0));
    EXPECT_EQ(ranksOf(row.neighbourRanks(0)), (std::vector<int32_t>{1}));
    EXPECT_EQ(ranksOf(row.neighbourRanks(1)), (std::vector<int32_t>{0, 2}));
    EXPECT_TRUE(boxesOf({1, 1, 1}, DVect3(1.0)).neighbourRanks(0).empty());
}

TEST(ProcessBoxesRules, pointsAndPairsOfPoints) {
    // Two boxes along x: rank 0 x in [-2, -1), rank 1 x in [-1, 0].
    const ProcessBoxes b = boxesOf({2, 1, 1}, DVect3(2.0, 1.0, 1.0));
    const double margin = 0.25;
    const DVect3 own(-1.5, 0.0, -0.5), nearGhost(-0.9, 0.0, -0.5), far(-0.1, 0.0, -0.5);
    struct PointCase {
        DVect3 p;
        const double* margin;
        int32_t expected;
        std::vector<int32_t> ranks;
    } points[] = {
        {own, &margin, 1, {}},
        {nearGhost, &margin, 3, {1}},
        {nearGhost, nullptr, 0, {1}},
        {far, &margin, 0, {1}},
        {DVect3(5.0, 0.0, 0.0), &margin, 0, {}},
    };
    for (const PointCase& c : points) {
        SCOPED_TRACE(c.p.x());
        RankList ranks;
        ranks.append(99); // emptied first
        EXPECT_EQ(b.pointRule(c.p, 0, &ranks, c.margin), c.expected);
        EXPECT_EQ(ranksOf(ranks), c.ranks);
    }
    const double negative = -margin; // the margin counts by its size
    EXPECT_EQ(b.pointRule(nearGhost, 0, nullptr, &negative), 3);

    struct PairCase {
        DVect3 p1, p2;
        int32_t expected;
        std::vector<int32_t> ranks;
    } pairs[] = {
        {own, own + DVect3(0.1, 0.0, 0.0), 1, {}},
        {own, far, 2, {1}},
        {far, own, 2, {1}},
        {nearGhost, nearGhost + DVect3(0.05, 0.0, 0.0), 3, {}},
        {nearGhost, far, 0, {}},
    };
    for (const PairCase& c : pairs) {
        SCOPED_TRACE(c.p1.x() + 10.0 * c.p2.x());
        RankList ranks;
        EXPECT_EQ(b.twoPointRule(c.p1, c.p2, 0, &ranks, &margin), c.expected);
        EXPECT_EQ(ranksOf(ranks), c.ranks);
    }
}

TEST(ProcessBoxesRules, segmentsCrossingBoxes) {
    // Three boxes along x of 1 m: rank 0 [-3, -2), 1 [-2, -1), 2 [-1, 0].
    const ProcessBoxes b = boxesOf({3, 1, 1}, DVect3(3.0, 1.0, 1.0));
    const double margin = 0.2;
    struct Case {
        DVect3 p1, p2;
        int32_t me;
        int32_t expected;
        std::vector<int32_t> ranks;
    } cases[] = {
        {DVect3(-2.8, 0, -0.5), DVect3(-2.2, 0, -0.5), 0, 1, {}},
        {DVect3(-2.2, 0, -0.5), DVect3(-1.8, 0, -0.5), 0, 2, {1}},    // own end here
        {DVect3(-2.2, 0, -0.5), DVect3(-1.8, 0, -0.5), 1, 2, {0}},    // own end there
        {DVect3(-2.2, 0, -0.5), DVect3(-0.8, 0, -0.5), 1, 2, {0, 2}}, // passes through
        {DVect3(-1.9, 0, -0.5), DVect3(-1.5, 0, -0.5), 2, 0, {}},     // beyond the margin
        {DVect3(-0.9, 0, -0.5), DVect3(-0.85, 0, -0.5), 1, 3, {}},    // ghost within the margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.me) + " " + std::to_string(c.p1.x()) + " " + std::to_string(c.p2.x()));
        RankList ranks;
        const double* m = c.expected == 3 || c.expected == 0 ? &margin : nullptr;
        EXPECT_EQ(b.segmentRule(c.p1, c.p2, c.me, &ranks, m), c.expected);
        EXPECT_EQ(ranksOf(ranks), c.ranks);
    }
    // From the neighbouring box, the ghost is only a ghost within the margin.
    EXPECT_EQ(b.segmentRule(DVect3(-0.9, 0, -0.5), DVect3(-0.85, 0, -0.5), 1, nullptr, nullptr), 0);
}

TEST(ProcessBoxesRules, ambiguousSegmentsAreRefused) {
    // Two boxes along x of 1 m over y in [-0.5, 0.5].
    const ProcessBoxes two = boxesOf({2, 1, 1}, DVect3(2.0, 1.0, 1.0));
    struct Case {
        const ProcessBoxes* boxes;
        DVect3 p1, p2;
        const char* message;
    } cases[] = {
        // Into the neighbour and out of the model box: the far end's owner
        // (none) is not among the boxes it touches.
        {&two, DVect3(-1.2, 0.0, -0.5), DVect3(-0.6, 0.9, -0.5), "ambiguous intersection case 4"},
        {&two, DVect3(-0.6, 0.9, -0.5), DVect3(-1.2, 0.0, -0.5), "ambiguous intersection case 5"},
        // Out of the model box on the side without a neighbour.
        {&two, DVect3(-1.8, 0.0, -0.5), DVect3(-2.4, 0.0, -0.5), "ambiguous intersection case 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.boxes->segmentRule(c.p1, c.p2, 0, nullptr, nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    // A single box has no neighbour to share a segment with.
    const ProcessBoxes one = boxesOf({1, 1, 1}, DVect3(1.0));
    EXPECT_THROW(one.segmentRule(DVect3(-0.5, 0.0, -0.5), DVect3(-1.2, 0.0, -0.5), 0, nullptr, nullptr), Exception);
}

TEST(ProcessBoxesRankList, holdsManyRanksInOrder) {
    RankList list;
    for (int32_t r = 0; r < 40; ++r)
        list.append(r * 3);
    ASSERT_EQ(list.size(), 40u);
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i], int32_t(i) * 3);
    EXPECT_TRUE(list.contains(117));
    EXPECT_FALSE(list.contains(118));
    list.clear();
    EXPECT_TRUE(list.empty());
    list.append(5);
    EXPECT_EQ(list.toVector(), std::vector<int32_t>{5});
}
