// Spring cell space: filling by midpoint, the radius search, cell ranges.

#include "../core/PoolScope.h"
#include "CellTestSupport.h"
#include "EventCheckScope.h"

#include "assembly/ModelBuildStages.h"
#include "cells/SpringBucket.h"
#include "core/RunControl.h"
#include "core/SpringList.h"
#include "core/SpringML.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <mutex>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

using namespace morvellattice;
using celltest::OwnedNodes;

namespace {

struct OwnedSprings {
    std::vector<Spring*> springs;
    OwnedSprings() = default;
    OwnedSprings(const OwnedSprings&) = delete;
    OwnedSprings& operator=(const OwnedSprings&) = delete;
    ~OwnedSprings() {
        for (Spring* s : springs)
            delete s;
    }
    Spring* add(int64_t a, int64_t b) {
        SpringML* s = new SpringML;
        s->setEnd1(a);
        s->setEnd2(b);
        springs.push_back(s);
        return s;
    }
};

DVect3 midpoint(const OwnedNodes& n, const Spring* s) {
    return (n.position(int(s->end1())) + n.position(int(s->end2()))) * 0.5;
}

int64_t enteredSprings(const SpringBucket& b) {
    int64_t total = 0;
    for (int32_t c = 0; c < b.cellCount(); ++c)
        total += int64_t(b.cell(c).size());
    return total;
}

// 3000 random nodes in a 2 x 1.5 x 1 m box, their cell space (one node per
// cell on average) and springs between random pairs of them.
struct RandomSprings {
    std::mt19937 rng;
    OwnedNodes nodes;
    NodeBucket nodeCells;
    OwnedSprings springs;

    RandomSprings(unsigned seed, int springCount) : rng(seed) {
        const DVect3 lo(0, 0, 0), hi(2, 1.5, 1);
        for (int i = 0; i < 3000; ++i)
            nodes.add(celltest::randomPoint(rng, lo, hi));
        nodeCells.setup(3.0 / 3000, lo, hi);
        std::uniform_int_distribution<int> pick(0, 2999);
        for (int i = 0; i < springCount; ++i)
            springs.add(pick(rng), pick(rng));
    }
};

TEST(SpringBucketSearch, matchesBruteForceAfterNodesMoveWithinTheMargin) {
    RandomSprings field(2024, 6000);
    std::mt19937& rng = field.rng;
    OwnedNodes& nodes = field.nodes;
    OwnedSprings& springs = field.springs;

    const double margin = 0.05;
    SpringBucket cells;
    RunControl run;
    cells.fill(springs.springs, field.nodeCells, nodes.nodes, margin, true, run);
    ASSERT_EQ(enteredSprings(cells), 6000);

    // Nodes move by up to the margin per axis, so midpoints do as well.
    std::uniform_real_distribution<double> shift(-margin, margin);
    for (Node* n : nodes.nodes)
        n->pos() += DVect3(shift(rng), shift(rng), shift(rng));

    std::uniform_real_distribution<double> radius(0.0, 0.3);
    for (int q = 0; q < 200; ++q) {
        const DVect3 p = celltest::randomPoint(rng, {-0.2, -0.2, -0.2}, {2.2, 1.7, 1.2});
        const double r = radius(rng);
        SpringBucket::SpringSet found;
        cells.findSpringsNear(nodes.nodes, p, r, found);
        std::set<Spring*> expected;
        for (Spring* s : springs.springs)
            if ((midpoint(nodes, s) - p).mag2() < r * r) expected.insert(s);
        ASSERT_EQ(std::set<Spring*>(found.begin(), found.end()), expected) << "query " << q;
    }
}

class SpringCells : public ::testing::Test {
protected:
    void SetUp() override { celltest::exactGrid(nodeCells, 0.25, {0, 0, 0}, 4, 4, 4); }
    // A spring whose midpoint is m (ends m -/+ (0.01, 0, 0)).
    Spring* springAt(const DVect3& m) {
        const int a = nodes.add(m - DVect3(0.01, 0, 0));
        const int b = nodes.add(m + DVect3(0.01, 0, 0));
        return springs.add(a, b);
    }
    NodeBucket nodeCells;
    OwnedNodes nodes;
    OwnedSprings springs;
    SpringBucket cells;
    RunControl run;
};

TEST_F(SpringCells, searchRadiusIsStrict) {
    nodes.add({0, 0, 0});
    nodes.add({1, 0, 0});
    Spring* s = springs.add(0, 1); // midpoint (0.5, 0, 0)
    cells.fill(springs.springs, nodeCells, nodes.nodes, 0.0, false, run);
    struct {
        double radius;
        bool found;
    } cases[] = {{0.25, false}, {0.2500000001, true}, {0.0, false}, {-1.0, false}};
    for (const auto& c : cases) {
        SpringBucket::SpringSet out;
        cells.findSpringsNear(nodes.nodes, {0.5, 0.25, 0}, c.radius, out);
        EXPECT_EQ(out.count(s) == 1, c.found) << c.radius;
        EXPECT_LE(out.size(), 1u);
    }
}

TEST_F(SpringCells, eachSpringIsEnteredOnceAtTheCellOfItsMidpoint) {
    Spring* a = springAt({0.1, 0.1, 0.1});
    Spring* b = springAt({0.6, 0.9, 0.3});
    Spring* c = springAt({5.0, -1.0, 0.6}); // outside: nearest boundary cell
    SpringList list;
    for (Spring* s : springs.springs)
        list.push_back(static_cast<SpringML*>(s));
    cells.fill(list, nodeCells, nodes.nodes, 0.1, true, run);
    EXPECT_EQ(cells.cellCount(), 64);
    EXPECT_EQ(cells.margin(), 0.1);
    EXPECT_EQ(cells.cellSize(), 0.25);
    EXPECT_EQ(enteredSprings(cells), 3);
    EXPECT_EQ(cells.cell(0).count(a), 1u);
    EXPECT_EQ(cells.cell(nodeCells.grid().cellNumber(2, 3, 1)).count(b), 1u);
    EXPECT_EQ(cells.cell(nodeCells.grid().cellNumber(3, 0, 2)).count(c), 1u);

    // Refilling over matching cells keeps what is there without doubling it.
    cells.fill(springs.springs, nodeCells, nodes.nodes, 0.1, true, run);
    EXPECT_EQ(enteredSprings(cells), 3);
    // After clear only the new springs are listed.
    cells.clear();
    EXPECT_EQ(cells.cellCount(), 0);
    EXPECT_EQ(cells.nx(), 4); // geometry stays
    cells.fill(std::vector<Spring*>{b}, nodeCells, nodes.nodes, 0.1, true, run);
    EXPECT_EQ(enteredSprings(cells), 1);
    // A node space with another cell count replaces the sets.
    NodeBucket coarse;
    celltest::exactGrid(coarse, 0.5, {0, 0, 0}, 2, 2, 2);
    cells.fill(std::vector<Spring*>{a}, coarse, nodes.nodes, 0.1, true, run);
    EXPECT_EQ(cells.cellCount(), 8);
    EXPECT_EQ(enteredSprings(cells), 1);
    EXPECT_EQ(cells.cell(0).count(a), 1u);
}

TEST_F(SpringCells, insertedSpringsFollowTheFilledOnesOfTheirCellOnce) {
    Spring* a = springAt({0.1, 0.1, 0.1});
    Spring* b = springAt({0.15, 0.1, 0.1});
    cells.fill(std::vector<Spring*>{a, b}, nodeCells, nodes.nodes, 0.1, true, run);
    Spring* c = springAt({0.2, 0.1, 0.1}); // cell (0, 0, 0)
    Spring* d = springAt({0.6, 0.1, 0.1}); // cell (2, 0, 0)
    for (Spring* s : {c, c, a, d})
        cells.insert(s, nodes.nodes);
    auto listed = [&](int32_t number) {
        const SpringBucket::CellView v = cells.cell(number);
        return std::vector<Spring*>(v.begin(), v.end());
    };
    const int32_t third = nodeCells.grid().cellNumber(2, 0, 0);
    EXPECT_EQ(listed(0), (std::vector<Spring*>{a, b, c}));
    EXPECT_EQ(listed(third), std::vector<Spring*>{d});
    EXPECT_EQ(enteredSprings(cells), 4);
    SpringBucket::SpringSet out;
    cells.findSpringsNear(nodes.nodes, {0.3, 0.1, 0.1}, 0.35, out);
    EXPECT_EQ(out, (SpringBucket::SpringSet{a, b, c, d}));

    // A refill over the same cells keeps what is listed, in its order, and
    // appends only the springs not listed yet.
    Spring* e = springAt({0.05, 0.1, 0.1});
    cells.fill(std::vector<Spring*>{e, c, a, e}, nodeCells, nodes.nodes, 0.1, true, run);
    EXPECT_EQ(listed(0), (std::vector<Spring*>{a, b, c, e}));
    EXPECT_EQ(listed(third), std::vector<Spring*>{d});
    EXPECT_EQ(enteredSprings(cells), 5);
}

TEST_F(SpringCells, endNodesOutsideTheNodeArrayRaiseOutOfRange) {
    nodes.add({0.1, 0.1, 0.1});
    nodes.add({0.2, 0.1, 0.1});
    for (auto ends : {std::pair<int64_t, int64_t>{0, 2}, {-1, 1}, {5, 0}}) {
        OwnedSprings bad;
        bad.add(ends.first, ends.second);
        SpringBucket b;
        EXPECT_THROW(b.fill(bad.springs, nodeCells, nodes.nodes, 0.1, true, run), std::out_of_range) << ends.first;
    }
    // A node array that lost nodes after filling.
    Spring* s = springs.add(0, 1);
    cells.fill(springs.springs, nodeCells, nodes.nodes, 0.1, true, run);
    OwnedNodes fewer;
    fewer.add({0.1, 0.1, 0.1});
    SpringBucket::SpringSet out;
    EXPECT_THROW(cells.findSpringsNear(fewer.nodes, {0.15, 0.1, 0.1}, 0.2, out), std::out_of_range);
    cells.findSpringsNear(nodes.nodes, {0.15, 0.1, 0.1}, 0.2, out);
    EXPECT_EQ(out.count(s), 1u);
}

int checkCalls = 0;
bool cancelOnSecondCheck() { return ++checkCalls < 2; }

TEST_F(SpringCells, cancelCheckRunsEveryTenThousandSprings) {
    nodes.add({0.1, 0.1, 0.1});
    nodes.add({0.9, 0.9, 0.9});
    for (int i = 0; i < 10001; ++i)
        springs.add(0, 1);
    gentest::EventCheckScope cancel(cancelOnSecondCheck);

    checkCalls = 0;
    std::vector<Spring*> first(springs.springs.begin(), springs.springs.begin() + 10000);
    cells.fill(first, nodeCells, nodes.nodes, 0.1, true, cancel.scope.facade.runControl());
    EXPECT_EQ(checkCalls, 1);
    EXPECT_EQ(enteredSprings(cells), 10000);

    cells.clear();
    checkCalls = 0;
    try {
        cells.fill(springs.springs, nodeCells, nodes.nodes, 0.1, true, cancel.scope.facade.runControl());
        ADD_FAILURE() << "no cancel";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Cancel by user");
    }
    EXPECT_EQ(checkCalls, 2);
    EXPECT_EQ(enteredSprings(cells), 10000); // entered before the cancel stay

    cells.clear();
    checkCalls = 0;
    cells.fill(springs.springs, nodeCells, nodes.nodes, 0.1, false, cancel.scope.facade.runControl());
    // Without the check the events are still pumped, but a cancel does not
    // stop the fill.
    EXPECT_GT(checkCalls, 2);
    EXPECT_EQ(enteredSprings(cells), 10001);
}

TEST_F(SpringCells, cellRangeGrowsByTheMarginAndCollectsOccupiedCells) {
    springAt({0.1, 0.1, 0.1}); // cell (0, 0, 0)
    springAt({0.4, 0.1, 0.1}); // cell (1, 0, 0)
    springAt({0.9, 0.3, 0.9}); // cell (3, 1, 3)
    springAt({0.6, 0.6, 0.6}); // cell (2, 2, 2): outside the range below
    cells.fill(springs.springs, nodeCells, nodes.nodes, 0.1, true, run);
    const CellGrid& g = nodeCells.grid();

    int mn[3] = {INT_MAX, INT_MAX, INT_MAX};
    int mx[3] = {INT_MIN, INT_MIN, INT_MIN};
    std::unordered_set<int> out;
    cells.collectOccupiedCells(mn, mx, out);
    EXPECT_TRUE(out.empty()) << "unset range";

    cells.extendCellRange({0.3, 0.3, 0.3}, mn, mx);
    EXPECT_EQ((std::vector<int>{mn[0], mn[1], mn[2], mx[0], mx[1], mx[2]}), (std::vector<int>{0, 0, 0, 1, 1, 1}));
    cells.extendCellRange({0.9, 0.1, 0.95}, mn, mx); // reaches past the grid: clamped
    EXPECT_EQ((std::vector<int>{mn[0], mn[1], mn[2], mx[0], mx[1], mx[2]}), (std::vector<int>{0, 0, 0, 3, 1, 3}));
    cells.extendCellRange({-5, -5, -5}, mn, mx); // far outside: boundary cell, range unchanged
    EXPECT_EQ((std::vector<int>{mn[0], mn[1], mn[2], mx[0], mx[1], mx[2]}), (std::vector<int>{0, 0, 0, 3, 1, 3}));

    cells.collectOccupiedCells(mn, mx, out);
    EXPECT_EQ(out, (std::unordered_set<int>{g.cellNumber(0, 0, 0), g.cellNumber(1, 0, 0), g.cellNumber(3, 1, 3)}));

    struct {
        const char* name;
        int mn[3], mx[3];
        size_t expected;
    } ranges[] = {
        {"cutToTheGrid", {-3, -3, -3}, {10, 10, 10}, 4},    {"minimumAtIntMin", {INT_MIN, 0, 0}, {3, 3, 3}, 0},
        {"maximumAtIntMax", {0, 0, 0}, {3, INT_MAX, 3}, 0}, {"xMaximumBelowMinimum", {2, 0, 0}, {1, 3, 3}, 0},
        {"whollyOutside", {5, 0, 0}, {8, 3, 3}, 0},
    };
    for (const auto& r : ranges) {
        std::unordered_set<int> got;
        cells.collectOccupiedCells(r.mn, r.mx, got);
        EXPECT_EQ(got.size(), r.expected) << r.name;
    }
}

TEST(SpringBucketEmptySpace, answersNothing) {
    OwnedNodes nodes;
    nodes.add({0.5, 0.5, 0.5});
    OwnedSprings springs;
    springs.add(0, 0);
    SpringBucket cells;
    RunControl run;
    SpringBucket::SpringSet found;
    cells.findSpringsNear(nodes.nodes, {0.5, 0.5, 0.5}, 1.0, found);
    int mn[3] = {INT_MAX, INT_MAX, INT_MAX};
    int mx[3] = {INT_MIN, INT_MIN, INT_MIN};
    cells.extendCellRange({0.5, 0.5, 0.5}, mn, mx);
    EXPECT_EQ(mn[0], INT_MAX);
    std::unordered_set<int> occupied;
    const int zero[3] = {0, 0, 0};
    cells.collectOccupiedCells(zero, zero, occupied);
    cells.insert(springs.springs[0], nodes.nodes);
    // A node space never set up gives no cells to fill either.
    NodeBucket unset;
    cells.fill(springs.springs, unset, nodes.nodes, 0.1, true, run);
    cells.findSpringsNear(nodes.nodes, {0.5, 0.5, 0.5}, 1.0, found);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(occupied.empty());
    EXPECT_EQ(cells.cellCount(), 0);
}

} // namespace

// 40000 springs between random nodes, one list entry null and, in one case,
// one spring ending outside the node array three quarters down the list:
// the cells list the same springs in the same order at 1, 2 and 8 threads,
// and the bad spring raises the same error after the springs before it.
TEST(SpringBucketFill, sameCellsAtAnyThreadCount) {
    pooltest::PoolScope restorePool;
    RandomSprings field(77, 40000);
    for (const bool badEnd : {false, true}) {
        SCOPED_TRACE(badEnd ? "a bad end" : "all ends in range");
        std::vector<Spring*> list = field.springs.springs;
        list[123] = nullptr;
        SpringML outside;
        outside.setEnd1(5);
        outside.setEnd2(3000);
        if (badEnd) list[30000] = &outside;
        std::vector<std::vector<Spring*>> expected;
        std::string expectedError;
        for (const uint32_t poolThreads : {0u, 1u, 7u}) {
            SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
            pooltest::PoolScope::use(poolThreads);
            SpringBucket cells;
            RunControl run;
            std::string error;
            try {
                cells.fill(list, field.nodeCells, field.nodes.nodes, 0.05, true, run);
            } catch (const std::out_of_range& e) {
                error = e.what();
            }
            std::vector<std::vector<Spring*>> listed(size_t(cells.cellCount()));
            for (int32_t c = 0; c < cells.cellCount(); ++c)
                listed[size_t(c)].assign(cells.cell(c).begin(), cells.cell(c).end());
            if (poolThreads == 0) {
                expected = listed;
                expectedError = error;
                EXPECT_EQ(badEnd ? 29999 : 39999, enteredSprings(cells));
                EXPECT_EQ(badEnd, !error.empty());
                continue;
            }
            EXPECT_EQ(expectedError, error);
            EXPECT_TRUE(expected == listed);
        }
    }
}

// The listed search gives findSpringsNear's springs once each, in the same
// order at 1, 2 and 8 threads, for cubes below and above the size that
// goes to the pool; a bad end raises out_of_range at any thread count.
TEST(SpringBucketSearch, listSameAtAnyThreadCount) {
    pooltest::PoolScope restorePool;
    RandomSprings field(91, 40000);
    SpringBucket cells;
    RunControl run;
    cells.fill(field.springs.springs, field.nodeCells, field.nodes.nodes, 0.05, true, run);
    struct Query {
        DVect3 point;
        double radius;
    };
    const Query queries[] = {{{1.0, 0.75, 0.5}, 0.2}, {{1.0, 0.75, 0.5}, 3.0}, {{0.3, 1.2, 0.1}, 0.9}};
    std::vector<std::vector<Spring*>> expected;
    for (const uint32_t poolThreads : {0u, 1u, 7u}) {
        SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
        pooltest::PoolScope::use(poolThreads);
        for (size_t q = 0; q < std::size(queries); ++q) {
            std::vector<Spring*> listed;
            cells.listSpringsNear(field.nodes.nodes, queries[q].point, queries[q].radius, listed);
            if (poolThreads == 0) {
                SpringBucket::SpringSet found;
                cells.findSpringsNear(field.nodes.nodes, queries[q].point, queries[q].radius, found);
                EXPECT_EQ(found.size(), listed.size()) << "query " << q;
                EXPECT_EQ(std::set<Spring*>(found.begin(), found.end()),
                          std::set<Spring*>(listed.begin(), listed.end()))
                    << "query " << q;
                expected.push_back(listed);
                continue;
            }
            EXPECT_TRUE(expected[q] == listed) << "query " << q;
        }
        EXPECT_EQ(40000u, expected[1].size());
        OwnedNodes fewer;
        for (int i = 0; i < 100; ++i)
            fewer.add(field.nodes.position(i));
        std::vector<Spring*> listed;
        EXPECT_THROW(cells.listSpringsNear(fewer.nodes, {1.0, 0.75, 0.5}, 3.0, listed), std::out_of_range);
    }
}

// A visited search hands every spring of the list to the visit exactly
// once, in pieces, at 1, 2 and 8 threads: for a few springs, for a cube of
// thousands that goes to the pool, and for the whole field, whose blocks
// of columns hold more springs than one piece.
TEST(SpringBucketSearch, visitTakesEachListedSpringOnce) {
    pooltest::PoolScope restorePool;
    RandomSprings field(4242, 40000);
    SpringBucket cells;
    RunControl run;
    cells.fill(field.springs.springs, field.nodeCells, field.nodes.nodes, 0.05, true, run);
    struct Visited {
        std::mutex lock;
        std::vector<Spring*> springs;
    };
    auto take = [](Spring* const* springs, size_t count, void* data) {
        Visited& v = *static_cast<Visited*>(data);
        std::lock_guard<std::mutex> hold(v.lock);
        v.springs.insert(v.springs.end(), springs, springs + count);
    };
    const struct {
        DVect3 point;
        double radius;
    } queries[] = {{{1.0, 0.75, 0.5}, 0.2}, {{0.3, 1.2, 0.1}, 0.9}, {{1.0, 0.75, 0.5}, 3.0}};
    for (const uint32_t poolThreads : {0u, 1u, 7u}) {
        pooltest::PoolScope::use(poolThreads);
        for (size_t q = 0; q < std::size(queries); ++q) {
            SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads, query " + std::to_string(q));
            std::vector<Spring*> listed;
            cells.listSpringsNear(field.nodes.nodes, queries[q].point, queries[q].radius, listed);
            Visited visited;
            std::vector<Spring*> out;
            cells.listSpringsNear(field.nodes.nodes, queries[q].point, queries[q].radius, out, take, &visited);
            std::sort(listed.begin(), listed.end());
            std::sort(visited.springs.begin(), visited.springs.end());
            EXPECT_TRUE(listed == visited.springs)
                << visited.springs.size() << " visited, " << listed.size() << " listed";
            if (q == 2) {
                EXPECT_EQ(40000u, visited.springs.size());
            }
        }
    }
}

// Nodes moved by the whole margin along every axis (either way), so many
// midpoints sit on the edge of their cells' widened boxes: for radii from
// below a cell to the whole field, the listed search gives exactly the
// springs the spring-by-spring test finds, cell by cell in the cells'
// order, at 1 and 8 threads.
TEST(SpringBucketSearch, wholeCellsAgreeWithTheSpringTest) {
    pooltest::PoolScope restorePool;
    RandomSprings field(5150, 40000);
    const double margin = 0.05;
    SpringBucket cells;
    RunControl run;
    cells.fill(field.springs.springs, field.nodeCells, field.nodes.nodes, margin, true, run);
    std::bernoulli_distribution flip(0.5);
    for (Node* n : field.nodes.nodes)
        n->pos() += DVect3(flip(field.rng) ? margin : -margin, flip(field.rng) ? margin : -margin,
                           flip(field.rng) ? margin : -margin);

    const double radii[] = {0.04, 0.17, 0.35, 0.6, 1.1, 2.6};
    for (const uint32_t poolThreads : {0u, 7u}) {
        pooltest::PoolScope::use(poolThreads);
        std::mt19937 rng(poolThreads);
        for (int q = 0; q < 60; ++q) {
            const DVect3 p = celltest::randomPoint(rng, {-0.3, -0.3, -0.3}, {2.3, 1.8, 1.3});
            const double r = radii[q % std::size(radii)];
            std::vector<Spring*> expected;
            for (int32_t kx = 0; kx < cells.nx(); ++kx)
                for (int32_t ky = 0; ky < cells.ny(); ++ky)
                    for (int32_t kz = 0; kz < cells.nz(); ++kz)
                        for (Spring* s : cells.cell(cells.grid().cellNumber(kx, ky, kz)))
                            if ((midpoint(field.nodes, s) - p).mag2() < r * r) expected.push_back(s);
            std::vector<Spring*> listed;
            cells.listSpringsNear(field.nodes.nodes, p, r, listed);
            ASSERT_TRUE(expected == listed) << (poolThreads + 1) << " threads, query " << q << ", radius " << r << ": "
                                            << listed.size() << " listed, " << expected.size() << " expected";
        }
    }
}
