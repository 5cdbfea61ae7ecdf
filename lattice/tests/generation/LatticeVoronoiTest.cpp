// Voronoi springs: one spring per face shared by two cells, with the face's
// area and centroid; overlapped coarse nodes and nodes outside the model
// extent removed.

#include "EventCheckScope.h"
#include "cycle/LatticeParts.h"
#include "generation/NodeBrick.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/SpringBucket.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "generation/ExclusionRegions.h"
#include "generation/NodeGeneration.h"
#include "generation/VoronoiSprings.h"
#include "model/DomainRecords.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <voro++/voro++.hh>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace morvellattice;

namespace {

constexpr uint64_t outsideBit = Node::bit(Node::OutsideInnerBox);

// A model with "use voronoi" holding a lattice whose nodes a test places.
struct VoronoiModel {
    ModelData model; // outlives the Global and its lattice
    Global global{nullptr};
    Lattice* lattice = nullptr;

    VoronoiModel(double resolution, const DVect3& extentMin, const DVect3& extentMax, const DVect3& boxMin,
                 const DVect3& boxMax) {
        model.modelResolution = resolution * 100.0; // cm
        model.useVoronoi = true;
        global.geometry().useVoronoi = true;
        global.geometry().resolution = resolution;
        global.geometry().modelMin = extentMin;
        global.geometry().modelMax = extentMax;
        for (int a = 0; a < 3; ++a) {
            global.geometry().exclusionBox[a].min = boxMin[a];
            global.geometry().exclusionBox[a].max = boxMax[a];
        }
        lattice = newLattice(nullptr);
        global.adoptLattice(lattice);
        lattice->bindModelData(&model);
    }
    // Nodes outside the closed model extent carry the outside bit, as node
    // generation gives them.
    int64_t add(const DVect3& p, double sizeFactor = 1.0, bool regionNode = false) {
        Node* n = new Node;
        n->pos() = p;
        n->sizeFactor() = sizeFactor;
        n->regionFlag_ = regionNode ? 1 : 0;
        const DVect3& lo = global.geometry().modelMin;
        const DVect3& hi = global.geometry().modelMax;
        for (int a = 0; a < 3; ++a)
            if (p[a] < lo[a] || p[a] > hi[a]) n->state() |= outsideBit;
        lattice->nodeArray().push_back(n);
        return int64_t(lattice->nodeArray().size()) - 1;
    }
    const DVect3& position(int64_t i) const { return lattice->nodeArray()[size_t(i)]->pos(); }
};

struct SpringRecord {
    int64_t id, end1, end2;
    double area;
    DVect3 contact;
    bool operator==(const SpringRecord& o) const {
        return id == o.id && end1 == o.end1 && end2 == o.end2 && area == o.area && contact.x() == o.contact.x() &&
               contact.y() == o.contact.y() && contact.z() == o.contact.z();
    }
};

std::vector<SpringRecord> springsOf(const Lattice& lattice) {
    std::vector<SpringRecord> out;
    for (const SpringML* s : lattice.springs())
        out.push_back({s->id_, s->end1(), s->end2(), s->area_, s->contactPoint()});
    return out;
}

// The face areas of every cell of the points by neighbour id, computed
// with the library directly.
std::vector<std::map<int, double>> referenceFaces(const std::vector<DVect3>& points, const DVect3& lo,
                                                  const DVect3& hi) {
    voro::container con(lo.x(), hi.x(), lo.y(), hi.y(), lo.z(), hi.z(), 3, 3, 3, false, false, false, 8);
    for (size_t i = 0; i < points.size(); ++i)
        con.put(int(i), points[i].x(), points[i].y(), points[i].z());
    std::vector<std::map<int, double>> faces(points.size());
    voro::c_loop_all loop(con);
    voro::voronoicell_neighbor cell;
    std::vector<int> neighbours;
    std::vector<double> areas;
    if (loop.start()) do {
            if (!con.compute_cell(cell, loop)) continue;
            cell.neighbors(neighbours);
            cell.face_areas(areas);
            for (size_t f = 0; f < neighbours.size(); ++f)
                if (neighbours[f] >= 0) faces[size_t(loop.pid())][neighbours[f]] = areas[f];
        } while (loop.inc());
    return faces;
}

std::vector<DVect3> randomCloud(unsigned seed, size_t count, const DVect3& lo, const DVect3& hi) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<DVect3> out;
    for (size_t i = 0; i < count; ++i)
        out.emplace_back(lo.x() + u(rng) * (hi.x() - lo.x()), lo.y() + u(rng) * (hi.y() - lo.y()),
                         lo.z() + u(rng) * (hi.z() - lo.z()));
    return out;
}

size_t springsInCells(const SpringBucket& cells) {
    size_t n = 0;
    for (int32_t i = 0; i < cells.cellCount(); ++i)
        n += cells.cell(i).size();
    return n;
}

} // namespace

// Simple cubic nodes at spacing s: every cell is a cube, so each spring
// joins two nodes s apart, has area s^2 and its contact at the face centre.
// The outer layer of nodes lies outside the model extent and goes. The
// facets' pressure-area scale is 1.
TEST(VoronoiSprings, simpleCubicGivesOneSquareFacePerNeighbourPair) {
    const double s = 0.5;
    const int n = 6;
    const DVect3 origin(-3.7, 1.3, -2.9);
    const DVect3 last = origin + DVect3(n - 1, n - 1, n - 1) * s;
    VoronoiModel m(s, origin + DVect3(0.75, 0.75, 0.75) * s, last - DVect3(0.75, 0.75, 0.75) * s,
                   origin - DVect3(0.5, 0.5, 0.5) * s, last + DVect3(0.5, 0.5, 0.5) * s);
    std::vector<DVect3> inner;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                const DVect3 p = origin + DVect3(i, j, k) * s;
                m.add(p);
                if (i > 0 && j > 0 && k > 0 && i < n - 1 && j < n - 1 && k < n - 1) inner.push_back(p);
            }

    VoronoiSprings().addVoronoiSprings(*m.lattice, m.global);

    // The inner nodes stay, in their order, and none is marked outside.
    ASSERT_EQ(m.lattice->nodeArray().size(), inner.size());
    for (size_t i = 0; i < inner.size(); ++i) {
        EXPECT_EQ((m.position(int64_t(i)) - inner[i]).mag(), 0.0) << i;
        EXPECT_FALSE(m.lattice->nodeArray()[i]->state() & outsideBit);
    }

    const int inside = n - 2;
    const std::vector<SpringRecord> springs = springsOf(*m.lattice);
    ASSERT_EQ(springs.size(), size_t(3 * inside * inside * (inside - 1)));
    std::set<std::pair<int64_t, int64_t>> pairs;
    int64_t lastId = -1;
    for (const SpringRecord& r : springs) {
        ASSERT_LT(r.end1, r.end2);
        ASSERT_LT(r.end2, int64_t(inner.size()));
        EXPECT_TRUE(pairs.insert({r.end1, r.end2}).second) << "pair made twice";
        EXPECT_GT(r.id, lastId); // creation order, with gaps where outside springs went
        lastId = r.id;
        const DVect3 a = m.position(r.end1), b = m.position(r.end2);
        EXPECT_NEAR((b - a).mag(), s, 1e-12 * s);
        EXPECT_NEAR(r.area, s * s, 1e-12 * s * s);
        EXPECT_NEAR((r.contact - (a + b) * 0.5).mag(), 0.0, 1e-12 * s);
    }
    EXPECT_GT(m.lattice->statistics().nextSpringId, lastId);
    // Square facets of s^2 on springs of s: a pressure area of the full contact area.
    EXPECT_NEAR(VoronoiSprings().facetPressureAreaScale(*m.lattice, s), 1.0, 1e-12);

    // Both cell spaces are current: every spring is listed once.
    ASSERT_TRUE(m.lattice->springCells());
    EXPECT_EQ(springsInCells(*m.lattice->springCells()), springs.size());
}

// A few nodes in a box: the spring carries the area and centroid of the
// bisecting face, clipped by the walls; wall faces make no spring.
TEST(VoronoiSprings, faceAreaAndCentroidMatchTheClippedBisector) {
    struct Case {
        const char* what;
        DVect3 boxMax;
        DVect3 a, b;
        double area;
        DVect3 centroid;
    };
    const Case cases[] = {
        {"square face off the nodes' midpoint", {2, 1, 1}, {0.5, 0.2, 0.5}, {1.5, 0.2, 0.5}, 1.0, {1.0, 0.5, 0.5}},
        {"hexagonal face across the cube's diagonal",
         {1, 1, 1},
         {0.1, 0.1, 0.1},
         {0.9, 0.9, 0.9},
         3.0 * std::sqrt(3.0) / 4.0,
         {0.5, 0.5, 0.5}},
        {"triangular face cut off a corner",
         {1, 1, 1},
         {0.1, 0.1, 0.1},
         {0.5, 0.5, 0.5},
         std::sqrt(3.0) / 4.0 * 2.0 * 0.81,
         {0.3, 0.3, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoronoiModel m(0.2, DVect3(), c.boxMax, DVect3(), c.boxMax);
        m.add(c.a);
        m.add(c.b);
        VoronoiSprings().addVoronoiSprings(*m.lattice, m.global);
        const std::vector<SpringRecord> springs = springsOf(*m.lattice);
        ASSERT_EQ(springs.size(), 1u);
        EXPECT_EQ(springs[0].id, 0);
        EXPECT_EQ(springs[0].end1, 0);
        EXPECT_EQ(springs[0].end2, 1);
        EXPECT_NEAR(springs[0].area, c.area, 1e-12 * c.area);
        EXPECT_NEAR((springs[0].contact - c.centroid).mag(), 0.0, 1e-12);
        EXPECT_EQ(m.lattice->statistics().nextSpringId, 1);
    }
}

// A third node cuts a corner off the square face of two others, leaving a
// pentagon whose fan triangles differ in area: the contact point is the
// area-weighted centroid. On x = 1, C = (1, 0.95, 0.95) is nearer than A
// and B where y + z > d = (2 x 0.95^2 - 0.75) / 0.9.
TEST(VoronoiSprings, contactIsTheAreaWeightedCentroidOfThePentagonalFace) {
    const DVect3 box(2, 1, 1);
    VoronoiModel m(0.2, DVect3(), box, DVect3(), box);
    m.add(DVect3(0.5, 0.5, 0.5));
    m.add(DVect3(1.5, 0.5, 0.5));
    m.add(DVect3(1.0, 0.95, 0.95));
    VoronoiSprings().addVoronoiSprings(*m.lattice, m.global);

    const double d = (2.0 * 0.95 * 0.95 - 0.75) / 0.9;
    const double cut = (2.0 - d) * (2.0 - d) / 2.0; // corner triangle of the unit square
    const double area = 1.0 - cut;
    const double yz = (0.5 - cut * (1.0 + d) / 3.0) / area;
    const std::vector<SpringRecord> springs = springsOf(*m.lattice);
    ASSERT_EQ(springs.size(), 3u);
    const auto ab =
        std::find_if(springs.begin(), springs.end(), [](const SpringRecord& r) { return r.end1 == 0 && r.end2 == 1; });
    ASSERT_NE(ab, springs.end());
    EXPECT_NEAR(ab->area, area, 1e-12 * area);
    EXPECT_NEAR((ab->contact - DVect3(1.0, yz, yz)).mag(), 0.0, 1e-12);
}

// A random cloud with a shell outside the model extent: the springs are
// exactly the faces of the whole tessellation between two kept nodes, each
// once, with positive area; each contact point lies on its face (as near to
// both ends as to any node of the whole cloud).
TEST(VoronoiSprings, randomCloudGivesOneSpringPerSharedFace) {
    const DVect3 lo(-1.0, -1.0, -1.0), hi(1.0, 1.0, 1.0);
    const DVect3 extentMin(-0.7, -0.7, -0.7), extentMax(0.7, 0.7, 0.7);
    const std::vector<DVect3> cloud = randomCloud(7, 400, lo, hi);
    VoronoiModel m(0.2, extentMin, extentMax, lo, hi);
    std::vector<int64_t> renumber;
    int64_t kept = 0;
    for (const DVect3& p : cloud) {
        const int64_t i = m.add(p);
        renumber.push_back((m.lattice->nodeArray()[size_t(i)]->state() & outsideBit) ? -1 : kept++);
    }
    ASSERT_GT(kept, 50);
    ASSERT_LT(kept, int64_t(cloud.size()));

    VoronoiSprings().addVoronoiSprings(*m.lattice, m.global);
    ASSERT_EQ(int64_t(m.lattice->nodeArray().size()), kept);

    const std::vector<std::map<int, double>> faces = referenceFaces(cloud, lo, hi);
    std::map<std::pair<int64_t, int64_t>, double> expected; // new indices -> area
    for (size_t i = 0; i < faces.size(); ++i)
        for (const auto& f : faces[i]) {
            // The neighbour relation is symmetric, with the same face area.
            ASSERT_TRUE(faces[size_t(f.first)].count(int(i))) << i << " " << f.first;
            EXPECT_NEAR(faces[size_t(f.first)].at(int(i)), f.second, 1e-12);
            const int64_t a = renumber[i], b = renumber[size_t(f.first)];
            if (a >= 0 && b >= 0 && a < b) expected[{a, b}] = f.second;
        }

    std::map<std::pair<int64_t, int64_t>, int> made;
    for (const SpringRecord& r : springsOf(*m.lattice)) {
        ASSERT_GE(r.end1, 0);
        ASSERT_LT(r.end1, r.end2);
        ASSERT_LT(r.end2, kept);
        ++made[{r.end1, r.end2}];
        EXPECT_GT(r.area, 0.0);
        const auto e = expected.find({r.end1, r.end2});
        ASSERT_NE(e, expected.end()) << "no such face: " << r.end1 << " " << r.end2;
        EXPECT_NEAR(r.area, e->second, 1e-12); // of a 2 m box: faces may be tiny, rounding is not

        const double da = (r.contact - m.position(r.end1)).mag();
        const double db = (r.contact - m.position(r.end2)).mag();
        EXPECT_NEAR(da, db, 1e-12);
        for (const DVect3& p : cloud)
            EXPECT_GE((r.contact - p).mag(), da - 1e-12);
    }
    EXPECT_EQ(made.size(), expected.size());
    for (const auto& p : made)
        EXPECT_EQ(p.second, 1) << p.first.first << " " << p.first.second;
}

// The tessellation runs on the worker pool; 1 and 8 threads give the same
// springs, bit for bit.
TEST(VoronoiSprings, sameSpringsAtOneAndEightThreads) {
    const bool hadPool = morvel::ThreadPool::global_ != nullptr;
    const uint32_t threads = hadPool ? morvel::ThreadPool::global_->getNumberOfThreads() : 0;
    const DVect3 lo(0, 0, 0), hi(3, 2, 2);
    const std::vector<DVect3> cloud = randomCloud(11, 4000, lo, hi);
    auto build = [&](uint32_t poolThreads) {
        morvel::ThreadPool::createGlobal(poolThreads);
        VoronoiModel m(0.1, DVect3(0.2, 0.2, 0.2), DVect3(2.8, 1.8, 1.8), lo, hi);
        for (const DVect3& p : cloud)
            m.add(p);
        VoronoiSprings().addVoronoiSprings(*m.lattice, m.global);
        return springsOf(*m.lattice);
    };
    const std::vector<SpringRecord> one = build(0);
    const std::vector<SpringRecord> eight = build(7);
    if (hadPool)
        morvel::ThreadPool::createGlobal(threads);
    else
        morvel::ThreadPool::destroyGlobal();

    ASSERT_GT(one.size(), 10000u);
    EXPECT_TRUE(one == eight);
}

// Trimming marks and removes the coarser of two overlapping nodes, scanning
// from region nodes only; c = 1 m, overlap below 0.8 c min(size factors).
TEST(OverlappedNodeTrimming, removesTheCoarserOfTwoOverlappingNodes) {
    struct N {
        DVect3 p;
        double size;
        bool region;
    };
    struct Case {
        const char* what;
        std::vector<N> nodes;
        std::vector<int> kept;
    };
    const Case cases[] = {
        {"region node after the coarse node", {{{0, 0, 0}, 1.0, false}, {{0.3, 0, 0}, 0.5, true}}, {1}},
        {"region node before the coarse node", {{{0.3, 0, 0}, 0.5, true}, {{0, 0, 0}, 1.0, false}}, {0}},
        {"beyond the overlap distance", {{{0, 0, 0}, 1.0, false}, {{0.45, 0, 0}, 0.5, true}}, {0, 1}},
        {"equal sizes, however close", {{{0, 0, 0}, 0.5, true}, {{0.01, 0, 0}, 0.5, true}}, {0, 1}},
        {"seam nodes do not scan", {{{0, 0, 0}, 1.0, false}, {{0.3, 0, 0}, 0.5, false}}, {0, 1}},
        {"base lattice only",
         {{{0, 0, 0}, 1.0, false}, {{0.1, 0, 0}, 1.0, false}, {{0.2, 0, 0}, 1.0, false}},
         {0, 1, 2}},
        {"nested regions: the coarser region node goes",
         {{{0, 0, 0}, 0.5, true}, {{0.15, 0, 0}, 0.25, true}, {{2, 0, 0}, 1.0, false}},
         {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VoronoiModel m(1.0, DVect3(-3, -3, -3), DVect3(3, 3, 3), DVect3(-4, -4, -4), DVect3(4, 4, 4));
        for (const N& n : c.nodes)
            m.add(n.p, n.size, n.region);
        VoronoiSprings().trimOverlappedNodes(m.lattice->nodeArray(), m.lattice->nodeCellsSlot(), m.lattice->springs(),
                                             m.lattice->runSettings().modelData, m.lattice->runControl(), m.global);
        ASSERT_EQ(m.lattice->nodeArray().size(), c.kept.size());
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ((m.position(int64_t(i)) - c.nodes[size_t(c.kept[i])].p).mag(), 0.0) << i;
    }
}

TEST(OverlappedNodeTrimming, refusesCoincidentNodesAndStaleSprings) {
    {
        VoronoiModel m(1.0, DVect3(-3, -3, -3), DVect3(3, 3, 3), DVect3(-4, -4, -4), DVect3(4, 4, 4));
        m.add(DVect3(0, 0, 0), 1.0);
        m.add(DVect3(0, 0, 0), 0.5, true);
        try {
            VoronoiSprings().trimOverlappedNodes(m.lattice->nodeArray(), m.lattice->nodeCellsSlot(),
                                                 m.lattice->springs(), m.lattice->runSettings().modelData,
                                                 m.lattice->runControl(), m.global);
            FAIL() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "Coincident nodes!");
        }
    }
    {
        VoronoiModel m(1.0, DVect3(-3, -3, -3), DVect3(3, 3, 3), DVect3(-4, -4, -4), DVect3(4, 4, 4));
        m.add(DVect3(0, 0, 0));
        m.add(DVect3(1, 0, 0));
        SpringML* s = new SpringML;
        s->setEnd1(0);
        s->setEnd2(1);
        m.lattice->springs().push_back(s);
        EXPECT_THROW(VoronoiSprings().trimOverlappedNodes(m.lattice->nodeArray(), m.lattice->nodeCellsSlot(),
                                                          m.lattice->springs(), m.lattice->runSettings().modelData,
                                                          m.lattice->runControl(), m.global),
                     Exception);
        EXPECT_EQ(m.lattice->nodeArray().size(), 2u);
    }
}

// A stop request ends the step with "Cancel by user!".
TEST(VoronoiSprings, cancelEndsTheStep) {
    VoronoiModel m(0.2, DVect3(), DVect3(1, 1, 1), DVect3(), DVect3(1, 1, 1));
    for (const DVect3& p : randomCloud(3, 50, DVect3(), DVect3(1, 1, 1)))
        m.add(p);
    gentest::EventCheckScope cancelled([] { return false; }, *m.lattice);
    try {
        VoronoiSprings().addVoronoiSprings(*m.lattice, m.global);
        FAIL() << "no exception";
    } catch (const InterruptException& e) {
        EXPECT_STREQ(e.what(), "Cancel by user!");
    }
}

// A cube model from the node brick, as model initialisation builds it: the
// nodes left lie inside the model extent and every spring is a face shared
// by two of them (its contact as near to both ends as to any node).
TEST(VoronoiSprings, brickCubeModelKeepsOnlyInnerNodesJoinedByFaces) {
    ModelData model;
    model.modelType = 1;
    model.length = model.width = model.height = 5.0;
    model.modelResolution = 50.0; // cm
    model.useVoronoi = true;
    Global global(nullptr);
    global.geometry().useVoronoi = true;
    global.adoptLattice(newLattice(nullptr));
    Lattice& lattice = *global.L();
    lattice.bindModelData(&model);
    const double scale = 0.5 / 0.2;
    global.geometry().resolution =
        std::cbrt(readPBrick(lattice.nodeBrickSlot(), QString(), lattice.runSettings().output)) * scale;
    std::vector<ResolutionSpecification> none;
    ExclusionRegions::buildExclusionRegions(global, model, none);
    generation::setupNodeCellSpace(lattice.nodeCellsSlot(), lattice.runSettings().modelData, global, true);
    NodeGeneration().createNodesFromBricks(lattice, global, 0, scale);
    const size_t generated = lattice.nodeArray().size();

    VoronoiSprings().addVoronoiSprings(lattice, global);

    const DVect3& lo = global.geometry().modelMin;
    const DVect3& hi = global.geometry().modelMax;
    const size_t count = lattice.nodeArray().size();
    ASSERT_GT(count, 500u);
    ASSERT_LT(count, generated);
    std::vector<DVect3> positions;
    for (const Node* n : lattice.nodeArray()) {
        positions.push_back(n->pos());
        EXPECT_FALSE(n->state() & (outsideBit | Node::bit(Node::Overlapped)));
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(n->pos()[a], lo[a]);
            EXPECT_LE(n->pos()[a], hi[a]);
        }
    }

    std::set<std::pair<int64_t, int64_t>> pairs;
    for (const SpringML* s : lattice.springs()) {
        ASSERT_LT(s->end1(), s->end2());
        ASSERT_LT(s->end2(), int64_t(count));
        EXPECT_TRUE(pairs.insert({s->end1(), s->end2()}).second);
        EXPECT_GT(s->area_, 0.0);
        const double da = (s->contactPoint() - positions[size_t(s->end1())]).mag();
        EXPECT_NEAR(da, (s->contactPoint() - positions[size_t(s->end2())]).mag(), 1e-9);
        for (const DVect3& p : positions)
            ASSERT_GE((s->contactPoint() - p).mag(), da - 1e-9);
    }
    const double facesPerNode = 2.0 * double(pairs.size()) / double(count);
    EXPECT_GT(facesPerNode, 10.0);
    EXPECT_LT(facesPerNode, 16.0);
}
