#include "LatticeBuildSupport.h"

#include "generation/Exclude.h"
#include "generation/ExcludeContainer.h"
#include "generation/NodeGeneration.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

using namespace buildtest;

namespace {

constexpr int32_t acrossX = PbrickNode::across(0), acrossY = PbrickNode::across(1), acrossZ = PbrickNode::across(2);
constexpr int32_t plusX = PbrickNode::positive(0), plusY = PbrickNode::positive(1);

std::vector<DVect3> positions(const Lattice& lattice) {
    std::vector<DVect3> out;
    for (const Node* n : lattice.nodeArray())
        out.push_back(n->pos());
    return out;
}

void sortPoints(std::vector<DVect3>& v) {
    std::sort(v.begin(), v.end(), [](const DVect3& a, const DVect3& b) {
        return std::make_tuple(a.x(), a.y(), a.z()) < std::make_tuple(b.x(), b.y(), b.z());
    });
}

void expectSamePoints(std::vector<DVect3> expected, std::vector<DVect3> actual) {
    ASSERT_EQ(expected.size(), actual.size());
    sortPoints(expected);
    sortPoints(actual);
    for (size_t i = 0; i < expected.size(); ++i)
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(expected[i][a], actual[i][a], 1e-12) << "point " << i;
}

} // namespace

// n = floor(length / edge) + 1 per axis; replicas with i outermost and k
// innermost, placed from the box minimum at the brick's scaled minimum.
TEST(BrickReplicas, countsAndOrderFollowTheBoxOverTheScaledBrickEdge) {
    struct Case {
        double brickLo, brickHi, scale;
        DVect3 length;
        std::array<int, 3> replicas;
    };
    const Case cases[] = {
        {0.0, 1.0, 1.0, {3.0, 2.999, 0.5}, {4, 3, 1}}, // k whole edges: k + 1; just short: k; short of one: 1
        {0.0, 1.0, 1.0, {1.0, 1.0, 1.0}, {2, 2, 2}},
        {0.0, 1.0, 1.0, {0.999, 0.999, 0.999}, {1, 1, 1}},
        {-0.5, 0.5, 2.0, {4.0, 3.9, 2.0}, {3, 2, 2}}, // scaled edge 2 m
    };
    for (const Case& c : cases) {
        BareModel m;
        const DVect3 lo(-5.0, 1.0, 2.0);
        const DVect3 hi = lo + c.length;
        m.setBoxes(lo, hi, false);
        m.setBrick(c.brickLo, c.brickHi, {{0, DVect3(c.brickLo, c.brickLo, c.brickLo)}});
        m.setCells(1.0, lo, hi);
        NodeGeneration().createNodesFromBricks(*m.lattice, m.global, 3, c.scale);

        const double edge = (c.brickHi - c.brickLo) * c.scale;
        std::vector<DVect3> expected;
        for (int i = 0; i < c.replicas[0]; ++i)
            for (int j = 0; j < c.replicas[1]; ++j)
                for (int k = 0; k < c.replicas[2]; ++k)
                    expected.push_back(lo + DVect3(i, j, k) * edge);
        const std::vector<DVect3> actual = positions(*m.lattice);
        ASSERT_EQ(expected.size(), actual.size()) << "length " << c.length.x() << " " << c.length.y();
        for (size_t n = 0; n < expected.size(); ++n) {
            for (int a = 0; a < 3; ++a)
                EXPECT_NEAR(expected[n][a], actual[n][a], 1e-12) << "node " << n;
            EXPECT_EQ(3, m.node(n).material());
            EXPECT_EQ(0u, m.node(n).state());
        }
    }
}

// Face records go into every replica; a skin record only into the first
// (minimum face) or last (maximum face) replica of each axis it crosses.
TEST(BrickReplicas, skinRecordsAreLaidOnlyOnTheOuterFacesOfTheBlock) {
    struct Record {
        int32_t flags;
        DVect3 position;
        // placed in replica (i, j, k) of 3 x 2 x 2?
        bool (*placed)(int i, int j, int k);
    };
    const Record records[] = {
        {0, {0.5, 0.5, 0.5}, [](int, int, int) { return true; }},
        {PbrickNode::Face | acrossX | plusX, {0.95, 0.5, 0.5}, [](int, int, int) { return true; }},
        {acrossX, {-0.05, 0.4, 0.4}, [](int i, int, int) { return i == 0; }},
        {acrossX | plusX, {1.05, 0.6, 0.6}, [](int i, int, int) { return i == 2; }},
        {acrossY | acrossZ | plusY, {0.3, 1.03, -0.03}, [](int, int j, int k) { return j == 1 && k == 0; }},
    };
    BareModel m;
    // Replicas over the enlarged box; extent and generation box wide enough
    // to keep every skin node.
    m.setBoxes({-1, -1, -1}, {4, 3, 3}, false);
    m.global.geometry().outerMin = {0, 0, 0};
    m.global.geometry().outerMax = {2.5, 1.5, 1.5};
    std::vector<std::pair<int32_t, DVect3>> brick;
    for (const Record& r : records)
        brick.emplace_back(r.flags, r.position);
    m.setBrick(0.0, 1.0, brick);
    m.setCells(1.0, {-1, -1, -1}, {4, 3, 3});
    NodeGeneration().createNodesFromBricks(*m.lattice, m.global, 0, 1.0);

    std::vector<DVect3> expected;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
            for (int k = 0; k < 2; ++k)
                for (const Record& r : records)
                    if (r.placed(i, j, k)) expected.push_back(r.position + DVect3(i, j, k));
    expectSamePoints(expected, positions(*m.lattice));
}

namespace {
// Keeps out x < cut and marks every other point with fixedY.
struct HalfSpaceExclude : Exclude {
    double cut = 0.0;
    bool testPoint(const DVect3& p, uint64_t& bits, double, bool) override {
        bits = Exclude::fixedY;
        return p.x() < cut;
    }
};
} // namespace

// Regions keep nodes out and give their bits to the nodes they let in;
// with Voronoi the generation box bounds the nodes and bit 45 marks the
// nodes outside the model extent.
TEST(BrickReplicas, exclusionRegionsAndTheModelExtentDecideWhereNodesStand) {
    for (bool voronoi : {false, true}) {
        BareModel m;
        // 6 replicas along x over the generation box [0, 5]; extent [1, 4].
        m.setBoxes({0, 0, 0}, {5, 0.5, 0.5}, voronoi);
        m.global.geometry().modelMin = {1, 0, 0};
        m.global.geometry().modelMax = {4, 0.5, 0.5};
        m.global.geometry().outerMin = {0.5, 0, 0};
        m.global.geometry().outerMax = {4.5, 0.5, 0.5};
        auto* region = new HalfSpaceExclude;
        region->cut = 2.0;
        m.global.adoptExcludes(new ExcludeContainer);
        m.global.excludes()->pushFront(region);
        m.setBrick(0.0, 1.0, {{0, DVect3(0, 0, 0)}});
        m.setCells(1.0, {0, 0, 0}, {5, 0.5, 0.5});
        NodeGeneration().createNodesFromBricks(*m.lattice, m.global, 0, 1.0);

        // Voronoi: replicas from 0 (generation box), x = 0..5, region keeps
        // out 0, 1; 5 outside the extent. Without: from 0.5 (enlarged box),
        // x = 0.5..4.5, region keeps out 0.5, 1.5; 4.5 outside the extent.
        const std::vector<double> expectedX = voronoi ? std::vector<double>{2, 3, 4, 5} : std::vector<double>{2.5, 3.5};
        ASSERT_EQ(expectedX.size(), m.lattice->nodeArray().size()) << "voronoi " << voronoi;
        for (size_t i = 0; i < expectedX.size(); ++i) {
            const Node& n = m.node(i);
            EXPECT_DOUBLE_EQ(expectedX[i], n.pos().x());
            const uint64_t outside = (n.pos().x() > 4.0) ? Node::bit(Node::OutsideInnerBox) : 0;
            EXPECT_EQ(Exclude::fixedY | outside, n.state()) << "x " << n.pos().x();
        }
    }
}

// A cancel at a percent step stops generation with the nodes made so far
// left out of the cell space; progress runs up to 50 and is closed by 101.
TEST(BrickReplicas, reportsProgressToHalfwayAndStopsOnCancel) {
    {
        CubeModel cube(4.0, 50.0, false, false);
        const std::vector<int> codes =
            cube.output.codesOfLine(QStringLiteral("Making lattice array: Creating model from pbricks .. "));
        ASSERT_GE(codes.size(), 3u);
        EXPECT_EQ(-1, codes.front());
        EXPECT_EQ(101, codes.back());
        EXPECT_EQ(50, codes[codes.size() - 2]);
        for (size_t i = 2; i + 1 < codes.size(); ++i)
            EXPECT_GT(codes[i], codes[i - 1]);
    }

    static int calls;
    calls = 0;
    BareModel m;
    EventCheckScope cancelOnSecondCheck([] { return ++calls < 2; }, *m.lattice);
    m.setBoxes({0, 0, 0}, {9.5, 0, 0}, false); // 10 replicas along x, each a 5 percent step
    m.setBrick(0.0, 1.0, {{0, DVect3(0, 0, 0)}});
    m.setCells(1.0, {0, 0, 0}, {10, 1, 1});
    try {
        NodeGeneration().createNodesFromBricks(*m.lattice, m.global, 0, 1.0);
        FAIL() << "no cancel";
    } catch (const InterruptException& e) {
        EXPECT_STREQ("Cancel by user", e.what());
    }
    // percent 5 checks before replica 1, percent 10 before replica 2
    ASSERT_EQ(1u, m.lattice->nodeArray().size());
    int found[4];
    EXPECT_EQ(0, m.lattice->nodeCells()->findNodesInRange(m.lattice->nodeArray(), -1.0, {0, 0, 0}, 20.0, found, 4));
}

// Generating again replaces the nodes, drops the springs that joined the
// old ones and leaves each node once in the cell space; without a cell
// space or with a useless scale nothing changes.
TEST(BrickReplicas, regenerationReplacesNodesAndBadArgumentsChangeNothing) {
    CubeModel cube(3.0, 50.0, false);
    const size_t nodes = cube.lattice->nodeArray().size();
    ASSERT_GT(cube.lattice->springs().size(), 0u);

    NodeGeneration().createNodesFromBricks(*cube.lattice, cube.global, 0, cube.scale);
    EXPECT_EQ(nodes, cube.lattice->nodeArray().size());
    EXPECT_TRUE(cube.lattice->springs().empty());
    std::vector<int> found(nodes + 1);
    const int n = cube.lattice->nodeCells()->findNodesInRange(cube.lattice->nodeArray(), -1.0, {-1.5, 0, -1.5}, 10.0,
                                                              found.data(), int(found.size()));
    EXPECT_EQ(int(nodes), n);
    std::sort(found.begin(), found.begin() + n);
    EXPECT_EQ(found.begin() + n, std::unique(found.begin(), found.begin() + n));

    for (double scale : {0.0, -1.0, std::nan("")})
        EXPECT_THROW(NodeGeneration().createNodesFromBricks(*cube.lattice, cube.global, 0, scale), Exception) << scale;
    cube.lattice->nodeCellsSlot().reset();
    EXPECT_THROW(NodeGeneration().createNodesFromBricks(*cube.lattice, cube.global, 0, cube.scale), Exception);
    EXPECT_EQ(nodes, cube.lattice->nodeArray().size());
}
