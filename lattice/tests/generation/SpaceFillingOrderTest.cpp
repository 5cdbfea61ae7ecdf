// Curve order of generated lattices: Morton keys, the node orders along the
// curve and in rows, the renumbering by a node order and the spring sort,
// and Voronoi and refined lattices as the model build leaves them.

#include "RefinedTestSupport.h"
#include "generation/NodeBrick.h"

#include "core/SpringML.h"
#include "generation/ExclusionRegions.h"
#include "generation/NodeGeneration.h"
#include "generation/SpaceFillingOrder.h"
#include "generation/SpringGeneration.h"
#include "generation/VoronoiSprings.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <tuple>
#include <vector>

using namespace refinedtest;

namespace {

std::vector<int64_t> identity(size_t n) {
    std::vector<int64_t> v(n);
    std::iota(v.begin(), v.end(), int64_t(0));
    return v;
}

// A shuffled nx x ny x nz grid of points 0.5 apart from corner, with a
// second point (at offset) in every cell whose index sum is a multiple of
// every.
std::vector<DVect3> shuffledGrid(int nx, int ny, int nz, const DVect3& corner, const DVect3& offset, int every,
                                 unsigned seed) {
    std::vector<DVect3> points;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            for (int k = 0; k < nz; ++k) {
                const DVect3 p = corner + DVect3(0.5 * i, 0.5 * j, 0.5 * k);
                points.push_back(p);
                if ((i + j + k) % every == 0) points.push_back(p + offset);
            }
    std::shuffle(points.begin(), points.end(), std::mt19937(seed));
    return points;
}

// order is a permutation of count entries whose keys never fall, and
// entries with equal keys keep their input order.
template <class Key> void expectOrderedByKey(const std::vector<int64_t>& order, size_t count, const Key& key) {
    std::vector<int64_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(identity(count), sorted);
    for (size_t k = 1; k < order.size(); ++k) {
        ASSERT_LE(key(order[k - 1]), key(order[k])) << k;
        if (key(order[k - 1]) == key(order[k])) {
            EXPECT_LT(order[k - 1], order[k]) << k;
        }
    }
}

} // namespace

TEST(SpaceFillingOrder, mortonKeyInterleavesTheAxisBits) {
    const uint32_t m = SpaceFillingOrder::maxCell;
    struct Case {
        uint32_t x, y, z;
        uint64_t key;
    } cases[] = {
        {0, 0, 0, 0},
        {1, 0, 0, 1},
        {0, 1, 0, 2},
        {0, 0, 1, 4},
        {2, 0, 0, 8},
        {3, 5, 6, 427}, // levels (x y z): 1 1 0, 1 0 1, 0 1 1 -> 3 + 5 * 8 + 6 * 64
        {m, 0, 0, 0x1249249249249249ull},
        {0, 0, m, 0x1249249249249249ull << 2},
        {m, m, m, 0x7fffffffffffffffull},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.key, SpaceFillingOrder::mortonKey(c.x, c.y, c.z)) << c.x << " " << c.y << " " << c.z;
}

TEST(SpaceFillingOrder, cellOfClampsToTheGrid) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double coordinate, origin, spacing;
        uint32_t cell;
    } cases[] = {
        {0.99, 0.0, 1.0, 0}, {1.0, 0.0, 1.0, 1},  {2.5, 0.5, 0.5, 4},
        {-5.0, 0.0, 1.0, 0}, {nan, 0.0, 1.0, 0},  {1e30, 0.0, 1.0, SpaceFillingOrder::maxCell},
        {-0.0, 0.0, 0.2, 0}, {0.6, -0.4, 0.2, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.cell, SpaceFillingOrder::cellOf(c.coordinate, c.origin, c.spacing)) << c.coordinate;
}

// A shuffled 8 x 8 x 8 grid with a second point in some cells: the order is
// a permutation whose keys never fall, and points of one cell keep their
// input order.
TEST(SpaceFillingOrder, alongCurveFollowsTheKeysAndKeepsTiesInInputOrder) {
    const std::vector<DVect3> points = shuffledGrid(8, 8, 8, DVect3(0.1, 0.1, 0.1), DVect3(0.2, 0.1, 0.3), 5, 5);
    const DVect3 origin(0.0, 0.0, 0.0);
    const double spacing = 0.5;
    const std::vector<int64_t> order = SpaceFillingOrder::alongCurve(points.data(), points.size(), origin, spacing);

    expectOrderedByKey(order, points.size(), [&](int64_t i) {
        const DVect3& p = points[size_t(i)];
        return SpaceFillingOrder::mortonKey(SpaceFillingOrder::cellOf(p.x(), 0.0, spacing),
                                            SpaceFillingOrder::cellOf(p.y(), 0.0, spacing),
                                            SpaceFillingOrder::cellOf(p.z(), 0.0, spacing));
    });
    // The curve starts with the two points of cell (0,0,0), then (1,0,0),
    // (0,1,0), (1,1,0), (0,0,1).
    const uint32_t first[][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {0, 0, 1}};
    for (size_t k = 0; k < 6; ++k) {
        const DVect3& p = points[size_t(order[k])];
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ(first[k][a], SpaceFillingOrder::cellOf(p[a], 0.0, spacing)) << k << " " << a;
    }

    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity()})
        EXPECT_THROW(SpaceFillingOrder::alongCurve(points.data(), points.size(), origin, bad), Exception) << bad;
}

// A shuffled 6 x 5 x 4 grid with a second point in some cells: the order is
// a permutation by z, then y, then x cell, and points of one cell keep their
// input order.
TEST(SpaceFillingOrder, inRowsRunsXFastestThenYThenZAndKeepsTiesInInputOrder) {
    const std::vector<DVect3> points = shuffledGrid(6, 5, 4, DVect3(1.1, 2.1, 3.1), DVect3(0.2, 0.1, 0.3), 4, 7);
    const DVect3 origin(1.0, 2.0, 3.0);
    const double spacing = 0.5;
    const std::vector<int64_t> order = SpaceFillingOrder::inRows(points.data(), points.size(), origin, spacing);

    const auto cell = [&](int64_t i) {
        const DVect3& p = points[size_t(i)];
        return std::make_tuple(SpaceFillingOrder::cellOf(p.z(), origin.z(), spacing),
                               SpaceFillingOrder::cellOf(p.y(), origin.y(), spacing),
                               SpaceFillingOrder::cellOf(p.x(), origin.x(), spacing));
    };
    expectOrderedByKey(order, points.size(), cell);
    // (z, y, x) of the first cells: the two points of (0, 0, 0), then along
    // x to the end of the first row, then the second row.
    const std::tuple<uint32_t, uint32_t, uint32_t> first[] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3},
                                                              {0, 0, 4}, {0, 0, 4}, {0, 0, 5}, {0, 1, 0}};
    for (size_t k = 0; k < std::size(first); ++k)
        EXPECT_EQ(first[k], cell(order[k])) << k;

    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(SpaceFillingOrder::inRows(points.data(), points.size(), origin, bad), Exception) << bad;
    EXPECT_TRUE(SpaceFillingOrder::inRows(points.data(), 0, origin, spacing).empty());
}

TEST(SpaceFillingOrder, byEndsSortsByLowThenHighEndAndKeepsEqualPairsInOrder) {
    struct Case {
        const char* what;
        std::vector<int64_t> low, high;
        std::vector<int64_t> order;
    } cases[] = {
        {"none", {}, {}, {}},
        {"already sorted", {0, 0, 1}, {1, 2, 2}, {0, 1, 2}},
        {"reversed", {2, 1, 0}, {3, 3, 3}, {2, 1, 0}},
        {"high end decides within a low end", {1, 0, 1, 0}, {4, 3, 2, 1}, {3, 1, 2, 0}},
        {"equal pairs in input order", {1, 0, 1, 1}, {2, 5, 2, 2}, {1, 0, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.order, SpaceFillingOrder::byEnds(c.low.data(), c.high.data(), c.low.size(), 6)) << c.what;

    struct Bad {
        int64_t low, high;
    } bad[] = {{-1, 2}, {0, 6}, {3, 2}};
    for (const Bad& b : bad)
        EXPECT_THROW(SpaceFillingOrder::byEnds(&b.low, &b.high, 1, 6), Exception) << b.low << " " << b.high;
}

namespace {

// Three nodes on a line in reverse curve order, joined by springs whose
// ids are not in list order; nodes of 1 m on a 1 m grid from the origin.
struct LineLattice : BareModel {
    LineLattice() {
        setBoxes(DVect3(0, 0, 0), DVect3(4, 1, 1), false);
        setCells(1.0, DVect3(0, 0, 0), DVect3(4, 1, 1));
        global.geometry().resolution = 1.0;
        addNode(DVect3(2.5, 0.5, 0.5), 7); // 0: third along the curve
        addNode(DVect3(1.5, 0.5, 0.5), 8); // 1: second
        addNode(DVect3(0.5, 0.5, 0.5), 9); // 2: first
        spring(5, 0, 1);
        spring(9, 1, 2);
        spring(2, 0, 2);
    }
    void spring(int64_t id, int64_t a, int64_t b) {
        SpringML* s = new SpringML;
        s->id_ = id;
        s->setEnd1(a);
        s->setEnd2(b);
        s->setArea(double(id));
        lattice->springs().push_back(s);
    }
};

} // namespace

// Nodes travel with their state; every spring joins the same two nodes,
// lower index first, sorted by its ends, and takes the ids in their order;
// the node cell space answers with the new indices.
TEST(LatticeCurveOrder, renumbersSpringEndsAndHandsOutTheIdsInOrder) {
    LineLattice m;
    m.lattice->statistics().nextSpringId = 10;
    SpaceFillingOrder::orderLattice(m.lattice->nodeArray(), m.lattice->springs(), m.lattice->nodeCells(), m.global);

    const NodeArray& nodes = m.lattice->nodeArray();
    ASSERT_EQ(3u, nodes.size());
    const double x[] = {0.5, 1.5, 2.5};
    const uint64_t state[] = {9, 8, 7};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(x[i], nodes[i]->pos().x()) << i;
        EXPECT_EQ(state[i], nodes[i]->state()) << i;
        int found[8];
        const int n = m.lattice->nodeCells()->findNodesInRange(nodes, -1.0, nodes[i]->pos(), 0.1, found, 8);
        EXPECT_NE(found + n, std::find(found, found + n, int(i))) << i;
    }
    // (id, end1, end2, area): areas tell the old springs 2 (0-2), 5 (0-1), 9 (1-2) apart.
    const std::vector<std::tuple<int64_t, int64_t, int64_t, double>> expected = {
        {2, 0, 1, 9.0}, {5, 0, 2, 2.0}, {9, 1, 2, 5.0}};
    std::vector<std::tuple<int64_t, int64_t, int64_t, double>> springs;
    for (const SpringML* s : m.lattice->springs())
        springs.emplace_back(s->id_, s->end1(), s->end2(), s->area_);
    EXPECT_EQ(expected, springs);
    EXPECT_EQ(10, m.lattice->statistics().nextSpringId);
}

TEST(LatticeCurveOrder, refusesABrokenLatticeBeforeChangingIt) {
    struct Case {
        const char* what;
        int64_t end;
        double resolution;
    } cases[] = {
        {"spring end beyond the nodes", 3, 1.0},
        {"negative spring end", -1, 1.0},
        {"no resolution", 1, 0.0},
    };
    for (const Case& c : cases) {
        LineLattice m;
        m.spring(11, 2, c.end);
        m.global.geometry().resolution = c.resolution;
        const LatticeSnapshot before = LatticeSnapshot::of(*m.lattice);
        EXPECT_THROW(SpaceFillingOrder::orderLattice(m.lattice->nodeArray(), m.lattice->springs(),
                                                     m.lattice->nodeCells(), m.global),
                     Exception)
            << c.what;
        EXPECT_TRUE(before == LatticeSnapshot::of(*m.lattice)) << c.what;
    }
}

// An order that is not a permutation of the nodes leaves the lattice as it was.
TEST(LatticeCurveOrder, applyNodeOrderRefusesAnOrderThatIsNoPermutation) {
    struct Case {
        const char* what;
        std::vector<int64_t> order;
    } cases[] = {
        {"too short", {0, 1}},
        {"too long", {0, 1, 2, 0}},
        {"a node twice", {0, 2, 2}},
        {"a negative index", {0, -1, 2}},
        {"an index beyond the nodes", {0, 1, 3}},
    };
    for (const Case& c : cases) {
        LineLattice m;
        const LatticeSnapshot before = LatticeSnapshot::of(*m.lattice);
        EXPECT_THROW(SpaceFillingOrder::applyNodeOrder(m.lattice->nodeArray(), m.lattice->springs(),
                                                       m.lattice->nodeCells(), c.order),
                     Exception)
            << c.what;
        EXPECT_TRUE(before == LatticeSnapshot::of(*m.lattice)) << c.what;
    }
}

namespace {

// A cube built by the generation stages of model initialisation from the
// node brick at 50 cm: optionally "use voronoi", a 25 cm box region and a
// 25 cm seam. ordered runs the last spring pass through its model-build
// stage (which orders the lattice), otherwise through the Lattice member
// alone, which leaves the order of generation.
struct BuiltCube : BareModel {
    std::vector<ResolutionSpecification> working;

    BuiltCube(double size, bool voronoi, bool region, bool seam, bool ordered) {
        describeCube(model, size, 50.0, voronoi);
        if (region) model.resolutionSpecifications = {boxSpecification(DVect3(-2, -0.75, -2), 1.5, 1.5, 1.5, 25.0)};
        if (seam) {
            Seam* s = new Seam;
            s->setSeamType(Seam::InfinitePlane);
            s->setUsesDefaultResolution(false);
            s->setSeamResolution(25.0);
            s->setThickness(0.3);
            s->setOrigin(DVect3(0, 0, -0.5));
            model.seams.push_back(s);
        }
        working = model.resolutionSpecifications;
        global.geometry().useVoronoi = voronoi;
        const double scale = 0.5 / 0.2;
        global.geometry().resolution =
            std::cbrt(readPBrick(lattice->nodeBrickSlot(), QString(), lattice->runSettings().output)) * scale;
        ExclusionRegions::buildExclusionRegions(global, model, working);
        generation::setupNodeCellSpace(lattice->nodeCellsSlot(), lattice->runSettings().modelData, global, voronoi);
        NodeGeneration().createNodesFromBricks(*lattice, global, 0, scale);
        if (!voronoi) SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(*lattice), global);
        const bool seams = NodeGeneration().createSeamNodes(NodeGeneration::Target::of(*lattice), global, model);
        buildtest::createVarResNodes(*lattice, global, model, 0, working);
        if (voronoi)
            ordered ? generation::addVoronoiSprings(*lattice, global)
                    : VoronoiSprings().addVoronoiSprings(*lattice, global);
        else if (seams)
            ordered ? generation::addSeamSprings(*lattice, global, model)
                    : (void)SpringGeneration().addSeamSprings(SpringGeneration::Target::of(*lattice), global, model,
                                                              lattice->runSettings().specificationResolutions);
        else
            ordered ? generation::addVarResSprings(*lattice, global, model, working)
                    : (void)SpringGeneration().addVarResSprings(SpringGeneration::Target::of(*lattice), global, model,
                                                                working);
    }

    double meanStep() const {
        const NodeArray& n = lattice->nodeArray();
        double sum = 0.0;
        for (size_t i = 1; i < n.size(); ++i)
            sum += (n[i]->pos() - n[i - 1]->pos()).mag();
        return sum / double(n.size() - 1);
    }
};

using NodeKey = std::tuple<double, double, double, uint64_t, int32_t, double>;
NodeKey keyOf(const Node& n) {
    return {n.pos().x(), n.pos().y(), n.pos().z(), n.state(), n.regionNumber_, n.sizeFactor()};
}
using Position = std::tuple<double, double, double>;
Position at(const Lattice& l, int64_t i) {
    const DVect3& p = l.nodeArray()[size_t(i)]->pos();
    return {p.x(), p.y(), p.z()};
}

// Springs by the positions of their ends (in position order): contact
// area, contact point and spring model.
using SpringsByPlace = std::map<std::pair<Position, Position>, std::tuple<double, double, double, double, const void*>>;
SpringsByPlace springsByPlace(const Lattice& l) {
    SpringsByPlace out;
    for (const SpringML* s : l.springs()) {
        Position a = at(l, s->end1()), b = at(l, s->end2());
        if (b < a) std::swap(a, b);
        out[{a, b}] = {s->area_, s->contactPoint().x(), s->contactPoint().y(), s->contactPoint().z(),
                       s->getSpringModel()};
    }
    return out;
}

struct CubeCase {
    const char* what;
    double size;
    bool voronoi, region, seam;
};
const CubeCase cubeCases[] = {
    {"Voronoi cube", 5.0, true, false, false},
    {"Voronoi cube with a refined region", 4.0, true, true, false},
    {"refined region", 4.0, false, true, false},
    {"refined seam and region (seam pass)", 4.0, false, true, true},
};

// What the comparisons read of a built cube (one Global lives at a time).
struct Summary {
    std::vector<NodeKey> nodes; // in array order
    SpringsByPlace springs;
    std::vector<int64_t> ids; // in list order
    int32_t nextSpringId = 0;
    double meanStep = 0.0; // m
    double resolution = 0.0;

    explicit Summary(const CubeCase& c, bool ordered) {
        const BuiltCube m(c.size, c.voronoi, c.region, c.seam, ordered);
        const Lattice& l = *m.lattice;
        for (const Node* n : l.nodeArray())
            nodes.push_back(keyOf(*n));
        springs = springsByPlace(l);
        for (const SpringML* s : l.springs())
            ids.push_back(s->id_);
        nextSpringId = l.statistics().nextSpringId;
        meanStep = m.meanStep();
        resolution = m.global.geometry().resolution;
        if (!ordered) return;

        for (size_t k = 0; k < l.springs().size(); ++k) {
            const SpringML& s = *l.springs()[k];
            EXPECT_LT(s.end1(), s.end2()) << k;
            if (k == 0) continue;
            const SpringML& p = *l.springs()[k - 1];
            EXPECT_LT(std::make_pair(p.end1(), p.end2()), std::make_pair(s.end1(), s.end2())) << k;
        }
        // The node cell space holds the new indices.
        int found[1000];
        for (size_t i = 0; i < l.nodeArray().size(); ++i) {
            const int n =
                l.nodeCells()->findNodesInRange(l.nodeArray(), -1.0, l.nodeArray()[i]->pos(), 1e-6, found, 1000);
            EXPECT_NE(found + n, std::find(found, found + n, int(i))) << i;
        }
    }
};

} // namespace

// The model build leaves Voronoi and refined lattices in curve order: the
// same nodes and the same springs between the same places as the order of
// generation, relabelled so that consecutive nodes lie about one
// resolution apart, springs sorted by their ends (checked in Summary) and
// the ids rising along the list.
TEST(LatticeCurveOrder, voronoiAndRefinedLatticesComeOutInCurveOrder) {
    for (const CubeCase& c : cubeCases) {
        SCOPED_TRACE(c.what);
        const Summary generated(c, false);
        const Summary ordered(c, true);
        ASSERT_GT(ordered.nodes.size(), 500u);

        EXPECT_NE(generated.nodes, ordered.nodes); // the order did change
        std::vector<NodeKey> a = generated.nodes, b = ordered.nodes;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);
        EXPECT_TRUE(generated.springs == ordered.springs);

        const double c0 = ordered.resolution;
        const double before = generated.meanStep / c0, after = ordered.meanStep / c0;
        EXPECT_LT(after, 2.0) << "mean step " << after << " resolutions, before " << before;
        EXPECT_LT(after, 0.5 * before) << "mean step " << after << " resolutions, before " << before;

        std::vector<int64_t> ids = generated.ids;
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, ordered.ids);
        EXPECT_EQ(generated.nextSpringId, ordered.nextSpringId);
    }
}

// The ordered lattice is the same, bit for bit, at 1 and 8 threads.
TEST(LatticeCurveOrder, sameOrderedLatticeAtOneAndEightThreads) {
    const bool hadPool = morvel::ThreadPool::global_ != nullptr;
    const uint32_t threads = hadPool ? morvel::ThreadPool::global_->getNumberOfThreads() : 0;
    using Record = std::tuple<int64_t, int64_t, int64_t, double, double, double, double>;
    const auto build = [](const CubeCase& c, uint32_t poolThreads) {
        morvel::ThreadPool::createGlobal(poolThreads);
        const BuiltCube m(c.size, c.voronoi, c.region, c.seam, true);
        std::vector<NodeKey> nodes;
        for (const Node* n : m.lattice->nodeArray())
            nodes.push_back(keyOf(*n));
        std::vector<Record> springs;
        for (const SpringML* s : m.lattice->springs())
            springs.emplace_back(s->id_, s->end1(), s->end2(), s->area_, s->contactPoint().x(), s->contactPoint().y(),
                                 s->contactPoint().z());
        return std::make_pair(nodes, springs);
    };
    for (const CubeCase& c : cubeCases) {
        const auto one = build(c, 0);
        const auto eight = build(c, 7);
        EXPECT_TRUE(one == eight) << c.what;
    }
    if (hadPool)
        morvel::ThreadPool::createGlobal(threads);
    else
        morvel::ThreadPool::destroyGlobal();
}
