// Node cell space: filling, searching, emptying, saving.

#include "CellTestSupport.h"
#include "cycle/LatticeParts.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"

#include "gorsk/Exception.h"

#include <QtGlobal>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace morvellattice;
using celltest::OwnedNodes;

namespace {

// Compared with what() character for character, so the spaces around the line breaks count as much
// as the words.
const char* const corruptionText = "A model corruption has occurred \n Reset model, this may be the result of \n a "
                                   "lattice too coarse. Try \n decreasing the lattice resolution ";

// Runs one search and trims the buffer to the count returned, keeping the order in which the
// entries were found. The buffer holds at least one element even for capacity 0, while the search
// is told the capacity as given.
std::vector<int> search(const NodeBucket& b, const NodeArray& nodes, const DVect3& c, double hw, double minSize = -1.0,
                        int capacity = 1000) {
    std::vector<int> out(size_t(std::max(capacity, 1)));
    const int n = b.findNodesInRange(nodes, minSize, c, hw, out.data(), capacity);
    out.resize(size_t(n));
    return out;
}

// 4 x 4 x 4 cells of 0.25 over the unit cube; cell (i, j, k) centre.
class ExactGrid : public ::testing::Test {
protected:
    void SetUp() override { celltest::exactGrid(bucket, 0.25, {0, 0, 0}, 4, 4, 4); }
    // With cells of 0.25 from the origin, cell 2 of an axis has its centre at 0.125 + 0.5 = 0.625.
    // Quarters and eighths are exact in binary, so tests on cell faces suffer no rounding.
    static DVect3 centre(int i, int j, int k) { return {0.125 + 0.25 * i, 0.125 + 0.25 * j, 0.125 + 0.25 * k}; }
    // Enters the node under the index the node array gave it, so array and cells agree. Tests that
    // need a stale or negative index call bucket.addNode directly instead.
    int addAt(const DVect3& p, double sizeFactor = 1.0) {
        const int i = nodes.add(p, sizeFactor);
        bucket.addNode(i, p);
        return i;
    }
    NodeBucket bucket;
    OwnedNodes nodes;
};

// The first node of a cell is held inline and stays in front; later ones go to the head of the
// chain. Adding 0, 1, 2 therefore lists 0, 2, 1.
TEST_F(ExactGrid, cellChainListsFirstThenNewestFirst) {
    addAt(centre(1, 2, 3));
    addAt(centre(1, 2, 3) + DVect3(0.01));
    addAt(centre(1, 2, 3) - DVect3(0.01));
    EXPECT_EQ(search(bucket, nodes.nodes, centre(1, 2, 3), 0.0), (std::vector<int>{0, 2, 1}));
}

// The nodes are added in the reverse of the visiting order, so insertion order cannot produce the
// expected list. The cube spans 0.15 to 0.35 on each axis and so takes in cells 0 and 1 of all
// three.
TEST_F(ExactGrid, cellsAreVisitedWithXOutermostAndZInnermost) {
    const int a = addAt(centre(1, 0, 0));
    const int b = addAt(centre(0, 1, 0));
    const int c = addAt(centre(0, 0, 1));
    const int d = addAt(centre(0, 0, 0));
    EXPECT_EQ(search(bucket, nodes.nodes, {0.25, 0.25, 0.25}, 0.1), (std::vector<int>{d, c, b, a}));
}

TEST_F(ExactGrid, sizeFilterAppliesToChainEntriesOnly) {
    addAt(centre(2, 2, 2), 1.0); // inline entry: always returned
    addAt(centre(2, 2, 2), 1.0);
    addAt(centre(2, 2, 2), 3.0);
    addAt(centre(2, 2, 2), 2.0);
    // Unfiltered, the cell lists 0, 3, 2, 1, with sizes 1, 2, 3, 1. A limit of 2.0 keeps node 3,
    // whose size equals it, and drops node 1; 2.5 drops node 3 as well; 5.0 leaves the inline node
    // alone.
    struct {
        double minSize;
        std::vector<int> expected;
    } cases[] = {{-1.0, {0, 3, 2, 1}}, {0.0, {0, 3, 2, 1}}, {2.0, {0, 3, 2}}, {2.5, {0, 2}}, {5.0, {0}}};
    for (const auto& c : cases)
        EXPECT_EQ(search(bucket, nodes.nodes, centre(2, 2, 2), 0.0, c.minSize), c.expected) << c.minSize;
}

// The node array holds two nodes, so chain entry 7 is left out. The inline entry gets no such
// check: index 9 comes back although no node has it, and a caller must be ready for that.
TEST_F(ExactGrid, chainEntriesBeyondTheNodeCountAreSkipped) {
    nodes.add(centre(0, 0, 0));
    nodes.add(centre(0, 0, 0));
    bucket.addNode(0, centre(0, 0, 0));
    bucket.addNode(7, centre(0, 0, 0)); // stale chain entry
    bucket.addNode(1, centre(0, 0, 0));
    bucket.addNode(9, centre(3, 3, 3)); // stale inline entry is taken as it is
    EXPECT_EQ(search(bucket, nodes.nodes, centre(0, 0, 0), 0.0), (std::vector<int>{0, 1}));
    EXPECT_EQ(search(bucket, nodes.nodes, centre(3, 3, 3), 0.0), (std::vector<int>{9}));
}

// The negative index comes first, when the cell is still empty, so it would have had the chance to
// take the inline place.
TEST_F(ExactGrid, negativeIndexIsNotEntered) {
    bucket.addNode(-1, centre(0, 0, 0));
    addAt(centre(0, 0, 0));
    EXPECT_EQ(search(bucket, nodes.nodes, centre(0, 0, 0), 0.0), (std::vector<int>{0}));
}

// A search fails on meeting one more entry than the buffer holds, not on filling it: two entries
// in a buffer of two pass. The capacity test comes before the check of the index, so entry 50,
// which would have been skipped, still fails a full buffer.
TEST_F(ExactGrid, fullBufferFailsWhenAnotherEntryIsMet) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, DVect3>> entries;
        int capacity;
        bool fails;
    };
    // The two cells are neighbours along z. The half width of 0.3 about a reaches z = 0.675,
    // inside the cell of b, which starts at 0.5.
    const DVect3 a = centre(1, 1, 1);
    const DVect3 b = centre(1, 1, 2);
    const Case cases[] = {
        {"exactFit", {{0, a}, {1, a}}, 2, false},
        {"oneChainEntryTooMany", {{0, a}, {1, a}, {2, a}}, 2, true},
        {"entryThatWouldBeSkipped", {{0, a}, {50, a}}, 1, true},
        {"secondCellInlineEntry", {{0, a}, {1, b}}, 1, true},
        {"zeroCapacity", {{0, a}}, 0, true},
    };
    for (const Case& c : cases) {
        NodeBucket bk;
        celltest::exactGrid(bk, 0.25, {0, 0, 0}, 4, 4, 4);
        // Three nodes make indices 0 to 2 valid and 50 stale. All stand at a, even the one entered
        // at b, because the cell follows from the position passed to addNode.
        OwnedNodes n;
        for (int i = 0; i < 3; ++i)
            n.add(a);
        for (const auto& e : c.entries)
            bk.addNode(e.first, e.second);
        // Four elements exceed the largest capacity of two, so the element just past the stated
        // capacity can be read; it must still hold -2 after a failure.
        std::vector<int> out(4, -2);
        if (c.fails) {
            // Caught by hand rather than with EXPECT_THROW because the message text is checked
            // too.
            try {
                bk.findNodesInRange(n.nodes, -1.0, a, 0.3, out.data(), c.capacity);
                ADD_FAILURE() << c.name << ": no failure";
            } catch (const Exception& e) {
                EXPECT_STREQ(e.what(), corruptionText) << c.name;
            }
            EXPECT_EQ(out[size_t(c.capacity)], -2) << c.name << ": wrote past the buffer";
        } else {
            EXPECT_EQ(bk.findNodesInRange(n.nodes, -1.0, a, 0.3, out.data(), c.capacity), c.capacity) << c.name;
        }
    }
}

// The cell of an axis is the floor of position over cell size, clamped to 0..3: 0.75 gives 3, and
// 1.0 gives 4, which becomes 3. For 1e300 the quotient is far outside the int range, so it has to
// be clamped before it is converted.
TEST_F(ExactGrid, pointsOnCellFacesAndOutsideGoToTheRuleCell) {
    struct {
        DVect3 p;
        int i, j, k;
    } cases[] = {
        {{0.25, 0.5, 0.75}, 1, 2, 3},       // faces belong to the upper cell
        {{0.0, 0.0, 0.0}, 0, 0, 0},         // grid corner
        {{1.0, 1.0, 1.0}, 3, 3, 3},         // far corner clamps to the last cell
        {{-5.0, 0.5, 0.99}, 0, 2, 3},       // below the box
        {{100.0, -100.0, 0.2499}, 3, 0, 0}, // beyond the box on two axes
        {{1e300, -1e300, 0.5}, 3, 0, 2},    // far beyond, no overflow
    };
    for (const auto& c : cases) {
        NodeBucket bk;
        celltest::exactGrid(bk, 0.25, {0, 0, 0}, 4, 4, 4);
        bk.addNode(0, c.p);
        OwnedNodes n;
        n.add(c.p);
        // A half width of zero at the cell centre visits that one cell, so finding the node proves
        // which cell it went to.
        EXPECT_EQ(search(bk, n.nodes, centre(c.i, c.j, c.k), 0.0), std::vector<int>{0})
            << c.p.x() << " " << c.p.y() << " " << c.p.z();
    }
}

// Both ends of the cube are turned into cells and clamped, and the cells between them are visited.
// From 0.2 to 0.8 that is x cells 0 to 3. A cube wholly outside clamps to a border layer at both
// ends. A half width of -0.2 about 0.125 swaps the ends, giving low cell 1 and high cell 0, so
// nothing is visited.
TEST_F(ExactGrid, searchCubeCoversTouchedCellsAndBoundaryLayerOutside) {
    for (int i = 0; i < 4; ++i)
        addAt(centre(i, 0, 0)); // nodes 0..3 along x
    addAt(centre(3, 3, 3));     // node 4
    struct {
        const char* name;
        DVect3 c;
        double hw;
        std::vector<int> expected;
    } cases[] = {
        {"faceTouchIncludesNextCell", centre(0, 0, 0), 0.125, {0, 1}},
        {"insideOneCell", centre(1, 0, 0), 0.1, {1}},
        {"spansThreeCells", {0.5, 0.125, 0.125}, 0.3, {0, 1, 2, 3}},
        {"wholeGrid", {0.5, 0.5, 0.5}, 10.0, {0, 1, 2, 3, 4}},
        {"whollyBelowVisitsFirstLayer", {-10, 0.1, 0.1}, 0.01, {0}},
        {"whollyBeyondVisitsLastLayer", {10, 10, 10}, 0.5, {4}},
        {"negativeHalfWidthInsideOneCell", centre(2, 0, 0), -0.01, {2}},
        {"negativeHalfWidthAcrossCellsFindsNothing", centre(0, 0, 0), -0.2, {}},
        {"nanCentreFindsNothing", {std::nan(""), 0.1, 0.1}, 0.1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(search(bucket, nodes.nodes, c.c, c.hw), c.expected) << c.name;
}

// Without cells, additions are dropped and searches return 0, both before setup and after clear.
// As clear leaves the cell total at 64, hasCells is the test for usable cells, not cellTotal.
TEST(NodeBucketEmptySpace, findsNothingAndIgnoresAdditions) {
    OwnedNodes n;
    n.add({0.5, 0.5, 0.5});
    NodeBucket b;
    b.addNode(0, {0.5, 0.5, 0.5});
    EXPECT_TRUE(search(b, n.nodes, {0.5, 0.5, 0.5}, 1.0).empty());
    int out[2];
    EXPECT_EQ(b.findNodesInRange(-1.0, {0.5, 0.5, 0.5}, 1.0, out, 2), 0); // no model needed
    b.setup(0.001, {0, 0, 0}, {1, 1, 1});
    b.addNode(0, {0.5, 0.5, 0.5});
    b.clear();
    EXPECT_FALSE(b.hasCells());
    EXPECT_EQ(b.cellTotal(), 64); // geometry stays
    b.addNode(0, {0.5, 0.5, 0.5});
    EXPECT_TRUE(search(b, n.nodes, {0.5, 0.5, 0.5}, 1.0).empty());
}

// A seeded cloud over a 2 x 1.5 x 1 box, sized like the lattice does it.
struct Cloud {
    OwnedNodes nodes;
    NodeBucket bucket;
    // The first setup argument is the box volume per node: 2 x 1.5 x 1 = 3, divided by the count.
    // The fixed seed repeats the same cloud on every run, so a failing query can be run again.
    explicit Cloud(int count, unsigned seed = 12345) {
        std::mt19937 rng(seed);
        const DVect3 lo(0, 0, 0), hi(2, 1.5, 1);
        bucket.setup(3.0 / count, lo, hi);
        std::uniform_real_distribution<double> size(0.5, 2.0);
        for (int i = 0; i < count; ++i)
            nodes.add(celltest::randomPoint(rng, lo, hi), size(rng));
        fill();
    }
    // Adds in rising index order, so the inline node of each cell is its lowest index; bruteForce
    // relies on this. Empty the cells before calling it again, or every node is entered twice.
    void fill() {
        for (int i = 0; i < int(nodes.nodes.size()); ++i)
            bucket.addNode(i, nodes.position(i));
    }
};

// Nodes of the cells that overlap the closed cube [c - hw, c + hw]; cell k
// of an axis covers [o + k h, o + (k + 1) h).
std::set<int> bruteForce(const Cloud& cloud, const DVect3& c, double hw, double minSize) {
    std::set<int> expected;
    const NodeBucket& b = cloud.bucket;
    const double h = b.cellSize();
    for (int i = 0; i < int(cloud.nodes.nodes.size()); ++i) {
        bool overlaps = true;
        for (int a = 0; a < 3; ++a) {
            // Finds the cell from the position alone, without the search's own range arithmetic,
            // so that the two can disagree.
            const double k = std::floor((cloud.nodes.position(i)[a] - b.origin()[a]) / h);
            const double cellLo = b.origin()[a] + k * h;
            // The uneven comparisons follow from cells that include their lower face but not their
            // upper one. With h = 0.25, a cube ending at 0.25 touches the cell starting there,
            // while a cube starting at 0.5 misses the cell that ends there.
            overlaps = overlaps && cellLo <= c[a] + hw && cellLo + h > c[a] - hw;
        }
        if (overlaps) expected.insert(i);
    }
    if (minSize > 0) {
        // Chain entries fall to the size filter; the first node of each cell stays.
        std::set<int> firsts;
        std::set<int32_t> seen;
        // The insertion succeeds just for the first node met in a cell, and in rising order that
        // is the inline one.
        for (int i = 0; i < int(cloud.nodes.nodes.size()); ++i)
            if (seen.insert(b.grid().cellOf(cloud.nodes.position(i))).second) firsts.insert(i);
        // Erasing invalidates the iterator, so the loop continues from the one erase returns.
        for (auto it = expected.begin(); it != expected.end();)
            it = (!firsts.count(*it) && cloud.nodes.nodes[size_t(*it)]->sizeFactor() < minSize) ? expected.erase(it)
                                                                                                : std::next(it);
    }
    return expected;
}

// Every third query filters at 1.2, within the cloud's sizes of 0.5 to 2.0, so both sides of the
// filter are met. The capacity of 100000 is far above the 4000 nodes, so no query fails on a full
// buffer.
TEST(NodeBucketSearch, matchesBruteForceOnSeededCloud) {
    Cloud cloud(4000);
    std::mt19937 rng(99);
    std::uniform_real_distribution<double> width(0.0, 0.35);
    for (int q = 0; q < 300; ++q) {
        const DVect3 c = celltest::randomPoint(rng, {0, 0, 0}, {2, 1.5, 1});
        const double hw = width(rng);
        const double minSize = q % 3 == 0 ? 1.2 : -1.0;
        const std::vector<int> found = search(cloud.bucket, cloud.nodes.nodes, c, hw, minSize, 100000);
        const std::set<int> foundSet(found.begin(), found.end());
        // The set would hide a node returned twice, so its size is compared with that of the list
        // first.
        ASSERT_EQ(foundSet.size(), found.size()) << "duplicates, query " << q;
        ASSERT_EQ(foundSet, bruteForce(cloud, c, hw, minSize)) << "query " << q;
        // Every node of the cube itself is there.
        for (int i = 0; i < int(cloud.nodes.nodes.size()); ++i) {
            const DVect3 d = cloud.nodes.position(i) - c;
            const bool inCube = std::max({std::abs(d.x()), std::abs(d.y()), std::abs(d.z())}) <= hw;
            // Demands only the nodes the search must return. An inline node below the size limit
            // may be found as well, which is no error here.
            if (inCube && (minSize < 0 || cloud.nodes.nodes[size_t(i)]->sizeFactor() >= minSize)) {
                ASSERT_TRUE(foundSet.count(i)) << "node " << i << " missing, query " << q;
            }
        }
    }
}

TEST(NodeBucketSearch, concurrentSearchesGiveTheSingleThreadAnswers) {
    Cloud cloud(20000);
    std::mt19937 rng(7);
    std::vector<DVect3> centres;
    for (int q = 0; q < 2000; ++q)
        centres.push_back(celltest::randomPoint(rng, {0, 0, 0}, {2, 1.5, 1}));
    std::vector<std::vector<int>> expected;
    for (const DVect3& c : centres)
        expected.push_back(search(cloud.bucket, cloud.nodes.nodes, c, 0.1));
    // One counter per thread, so no two threads write the same element; the test thread does the
    // checking once all have finished.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (size_t q = 0; q < centres.size(); ++q)
                if (search(cloud.bucket, cloud.nodes.nodes, centres[q], 0.1) != expected[q]) ++mismatches[size_t(t)];
        });
    // Joining must come before the counters are read, and before the cloud and centres the threads
    // refer to are destroyed.
    for (std::thread& th : threads)
        th.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
}

TEST(NodeBucketEmptyCells, refillingReusesLinksAndGivesTheSameAnswers) {
    Cloud cloud(5000);
    const DVect3 probes[] = {{0.3, 0.3, 0.3}, {1.9, 1.4, 0.9}, {1.0, 0.75, 0.5}};
    std::vector<std::vector<int>> before;
    for (const DVect3& p : probes)
        before.push_back(search(cloud.bucket, cloud.nodes.nodes, p, 0.2));
    const int64_t links = cloud.bucket.linkCount();
    // Without any chain links, the comparisons of link counts below would hold trivially.
    ASSERT_GT(links, 0);

    // Drops the entries but keeps the links, so filling again with the same nodes leaves the link
    // count unchanged. Order is compared too, since a reused link must land where a new one would.
    cloud.bucket.emptyCells();
    for (const DVect3& p : probes)
        EXPECT_TRUE(search(cloud.bucket, cloud.nodes.nodes, p, 0.2).empty());
    cloud.fill();
    EXPECT_EQ(cloud.bucket.linkCount(), links);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(search(cloud.bucket, cloud.nodes.nodes, probes[i], 0.2), before[i]);

    // A new setup over the same box keeps the links for reuse as well.
    cloud.bucket.setup(3.0 / 5000, {0, 0, 0}, {2, 1.5, 1});
    cloud.fill();
    EXPECT_EQ(cloud.bucket.linkCount(), links);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(search(cloud.bucket, cloud.nodes.nodes, probes[i], 0.2), before[i]);
}

TEST(NodeBucketArchive, roundTripKeepsGeometryAndGivesEmptyCells) {
    NodeBucket saved;
    saved.setup(0.001, {0, 0, 0}, {2, 1, 1});
    saved.addNode(0, {0.5, 0.5, 0.5});
    std::stringstream ss;
    Archive out(&ss, true, true, false);
    saved.archive(out, 1);
    // Four doubles, the cell size and the origin, and four 32-bit integers, the three counts and
    // their total, make 32 + 16 = 48 bytes. The added node contributes nothing: contents are not
    // saved, and the cells must be filled again after a restore.
    EXPECT_EQ(ss.str().size(), 4 * 8 + 4 * 4u);

    NodeBucket restored;
    ss.seekg(0);
    Archive in(&ss, false, true, false);
    restored.archive(in, 3);
    EXPECT_EQ(restored.cellSize(), saved.cellSize());
    EXPECT_EQ(restored.origin(), saved.origin());
    EXPECT_EQ(restored.nx(), 9);
    EXPECT_EQ(restored.ny(), 4);
    EXPECT_EQ(restored.nz(), 4);
    EXPECT_EQ(restored.cellTotal(), 144);
    ASSERT_TRUE(restored.hasCells());
    OwnedNodes n;
    n.add({0.5, 0.5, 0.5});
    EXPECT_TRUE(search(restored, n.nodes, {0.5, 0.5, 0.5}, 0.1).empty());
    restored.addNode(0, {0.5, 0.5, 0.5});
    EXPECT_EQ(search(restored, n.nodes, {0.5, 0.5, 0.5}, 0.1), std::vector<int>{0});
}

// An all-zero record is valid and replaces the existing cells with none. A zero cell size is
// refused only when the record also claims cells, as the next test shows.
TEST(NodeBucketArchive, spaceSavedBeforeSetupRestoresWithoutCells) {
    NodeBucket b;
    b.setup(0.001, {0, 0, 0}, {1, 1, 1});
    celltest::restoreGeometry(b, celltest::geometryRecord(0.0, {0, 0, 0}, 0, 0, 0, 0));
    EXPECT_FALSE(b.hasCells());
    EXPECT_EQ(b.cellTotal(), 0);
}

TEST(NodeBucketArchive, damagedGeometryIsRefusedAndTheSpaceKept) {
    const double inf = std::numeric_limits<double>::infinity();
    // Several records pass a careless check. Counts -4, -4, 4 do multiply to 64; 65536 x 65536 is
    // 2^32, which is 0 in 32 bits; 2048 x 1024 x 1024 is 2^31, one above the largest int32_t; 64 x
    // 64 x 64 agrees with its total and is refused for its size alone. The truncated record lacks
    // the last 8 of its 48 bytes.
    struct {
        const char* name;
        std::string record;
    } cases[] = {
        {"zeroCountWithCells", celltest::geometryRecord(0.25, {0, 0, 0}, 0, 4, 4, 16)},
        {"negativeCount", celltest::geometryRecord(0.25, {0, 0, 0}, -4, -4, 4, 64)},
        {"totalDisagrees", celltest::geometryRecord(0.25, {0, 0, 0}, 4, 4, 4, 65)},
        {"totalWrapsAround", celltest::geometryRecord(0.25, {0, 0, 0}, 65536, 65536, 1, 0)},
        {"tooManyCells", celltest::geometryRecord(0.25, {0, 0, 0}, 2048, 1024, 1024, 2147483648u)},
        {"moreCellsThanTheNodesJustify", celltest::geometryRecord(0.25, {0, 0, 0}, 64, 64, 64, 262144)},
        {"zeroCellSize", celltest::geometryRecord(0.0, {0, 0, 0}, 4, 4, 4, 64)},
        {"nanCellSize", celltest::geometryRecord(std::nan(""), {0, 0, 0}, 4, 4, 4, 64)},
        {"infiniteOrigin", celltest::geometryRecord(0.25, {0, inf, 0}, 4, 4, 4, 64)},
        {"truncated", celltest::geometryRecord(0.25, {0, 0, 0}, 4, 4, 4, 64).substr(0, 40)},
    };
    for (const auto& c : cases) {
        NodeBucket b;
        b.setup(0.001, {0, 0, 0}, {2, 1, 1});
        EXPECT_THROW(celltest::restoreGeometry(b, c.record), Exception) << c.name;
        // The 144 cells of the earlier setup must survive, so a restore may not overwrite the
        // geometry until the whole record has been read and checked.
        EXPECT_EQ(b.cellTotal(), 144) << c.name;
        EXPECT_TRUE(b.hasCells()) << c.name;
    }
}

TEST(NodeBucketModelSearch, checksAgainstTheMainLatticeNodes) {
    NodeBucket b;
    celltest::exactGrid(b, 0.25, {0, 0, 0}, 4, 4, 4);
    const DVect3 p(0.1, 0.1, 0.1);
    for (int i = 0; i < 4; ++i)
        b.addNode(i, p);
    int out[8];
    // This overload takes its nodes from the current model's main lattice. Once the space has
    // cells it throws when there is no model, whereas a space without cells returns 0.
    EXPECT_THROW(b.findNodesInRange(-1.0, p, 0.0, out, 8), Exception); // no model

    Global model(nullptr);
    model.adoptLattice(newLattice(nullptr));
    NodeArray& latticeNodes = model.L()->nodeArray();
    // Entry 3 lies in the chain but is past these three nodes, so it is skipped. With a limit of
    // 2.0, node 1 of size 1 goes too, leaving inline node 0 and node 2 of size 3.
    for (double size : {1.0, 1.0, 3.0}) { // node 3 does not exist
        Node* n = new Node;
        n->pos() = p;
        n->sizeFactor() = size;
        latticeNodes.push_back(n);
    }
    // Cell lists 0, 3, 2, 1.
    EXPECT_EQ(b.findNodesInRange(-1.0, p, 0.0, out, 8), 3);
    EXPECT_EQ((std::vector<int>(out, out + 3)), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(b.findNodesInRange(2.0, p, 0.0, out, 8), 2);
    EXPECT_EQ((std::vector<int>(out, out + 2)), (std::vector<int>{0, 2}));
}

// At namespace scope because a Qt message handler is a plain function and cannot carry a pointer
// to the test's own data.
std::vector<std::string> debugLines;
void captureDebug(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg) debugLines.push_back(text.toStdString());
}

TEST(NodeBucketStatistics, reportsTotalLargestAndSmallestCellCount) {
    NodeBucket b;
    // Two cells along x: 0.1 falls in the first and 0.9 in the second, giving counts of 3 and 1.
    celltest::exactGrid(b, 0.5, {0, 0, 0}, 2, 1, 1);
    for (int i = 0; i < 3; ++i)
        b.addNode(i, {0.1, 0.1, 0.1});
    b.addNode(3, {0.9, 0.1, 0.1});
    debugLines.clear();
    // The handler applies to the whole process, so the previous one is put back before the results
    // are checked.
    const QtMessageHandler previous = qInstallMessageHandler(captureDebug);
    b.printStatistics();
    // With no cells to count, the minimum is reported as 1000000 rather than 0.
    NodeBucket().printStatistics();
    qInstallMessageHandler(previous);
    EXPECT_EQ(debugLines, (std::vector<std::string>{" total contents count = 4 max = 3 min = 1",
                                                    " total contents count = 0 max = 0 min = 1000000"}));
}

} // namespace
