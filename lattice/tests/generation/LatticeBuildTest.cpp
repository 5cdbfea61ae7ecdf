#include "LatticeBuildSupport.h"

#include "../core/RockCubeSupport.h"
#include "assembly/InitializationReport.h"
#include "cycle/ModelBuild.h"
#include "generation/Exclude.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace buildtest;

namespace {

bool inside(const DVect3& p, const DVect3& lo, const DVect3& hi) {
    for (int a = 0; a < 3; ++a)
        if (p[a] < lo[a] || p[a] > hi[a]) return false;
    return true;
}

double volume(const DVect3& lo, const DVect3& hi) { return (hi.x() - lo.x()) * (hi.y() - lo.y()) * (hi.z() - lo.z()); }

} // namespace

// 10 m cube at 50 cm: the nodes fill the model extent at the brick's
// volume per node (resolution^3) within 3 percent, carry the roller
// fixity near the faces, and every pair closer than the search radius, and
// no other, is joined (checked against all pairs).
TEST(CubeLattice, nodesFillTheExtentAndSpringsJoinExactlyTheNeighboursWithinTheSearchRadius) {
    CubeModel cube(10.0, 50.0, false);
    const Lattice& lattice = *cube.lattice;
    const Global::Geometry& s = cube.global.geometry();
    const double c = cube.resolution();
    EXPECT_NEAR(0.4652673, c, 1e-6); // cbrt(0.0064459571) x 2.5

    const size_t n = lattice.nodeArray().size();
    const double expected = volume(s.modelMin, s.modelMax) / (c * c * c);
    EXPECT_NEAR(1.0, double(n) / expected, 0.03) << n << " nodes for " << expected;

    for (const Node* node : lattice.nodeArray()) {
        ASSERT_TRUE(inside(node->pos(), s.modelMin, s.modelMax));
        EXPECT_FALSE(node->hasState(Node::OutsideInnerBox));
        // Rollers fix nodes within one resolution of a face.
        const DVect3& p = node->pos();
        const bool nearFace =
            p.x() < -10.0 + c || p.x() > -c || p.y() < -5.0 + c || p.y() > 5.0 - c || p.z() < -10.0 + c || p.z() > -c;
        EXPECT_EQ(nearFace ? Exclude::fixedAll : 0u, node->state() & Exclude::fixedAll);
    }

    const double R = cube.searchRadius();
    std::set<std::pair<int64_t, int64_t>> springs;
    for (const SpringML* sp : lattice.springs()) {
        ASSERT_LT(sp->end1(), sp->end2());
        EXPECT_TRUE(springs.emplace(sp->end1(), sp->end2()).second) << "duplicate spring";
    }
    std::set<std::pair<int64_t, int64_t>> neighbours;
    double closest = 1e300;
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            const double d = (lattice.nodeArray()[b]->pos() - lattice.nodeArray()[a]->pos()).mag();
            closest = std::min(closest, d);
            if (d < R) neighbours.emplace(int64_t(a), int64_t(b));
        }
    EXPECT_EQ(neighbours, springs);
    // The brick is a packing of spheres that do not overlap, radius at least
    // 0.0943 brick units against 0.1861 per node: no two nodes closer than c.
    EXPECT_GT(closest, c);
}

// With Voronoi springs the nodes fill the generation box (3 resolutions
// wider on every side) and exactly those outside the extent carry bit 45.
TEST(CubeLattice, voronoiNodesFillTheGenerationBoxAndMarkThoseOutsideTheExtent) {
    CubeModel cube(10.0, 50.0, true);
    const Global::Geometry& s = cube.global.geometry();
    const DVect3 lo(s.exclusionBox[0].min, s.exclusionBox[1].min, s.exclusionBox[2].min);
    const DVect3 hi(s.exclusionBox[0].max, s.exclusionBox[1].max, s.exclusionBox[2].max);
    EXPECT_DOUBLE_EQ(-10.2 - 1.5, lo.x());
    EXPECT_DOUBLE_EQ(0.2 + 1.5, hi.z());

    const double c = cube.resolution();
    const size_t n = cube.lattice->nodeArray().size();
    EXPECT_NEAR(1.0, double(n) / (volume(lo, hi) / (c * c * c)), 0.03);
    size_t outside = 0;
    for (const Node* node : cube.lattice->nodeArray()) {
        ASSERT_TRUE(inside(node->pos(), lo, hi));
        const bool out = !inside(node->pos(), s.modelMin, s.modelMax);
        EXPECT_EQ(out, node->hasState(Node::OutsideInnerBox));
        outside += out;
    }
    EXPECT_NEAR(1.0 - volume(s.modelMin, s.modelMax) / volume(lo, hi), double(outside) / double(n), 0.03);
    EXPECT_TRUE(cube.lattice->springs().empty());
}

namespace {

// Initialises the 10 m cube at 50 cm (no Voronoi) through the model
// build, going past stages whose subsystem is not in this build.
struct Initialised {
    InitializationReport report;
    LatticeSnapshot lattice;
};

Initialised initialiseCube() {
    RecordingOutput output;
    ModelData model;
    rockcube::describeOneRockCube(model);
    describeCube(model, 10.0, 50.0, false);
    Initialised out;
    out.report.continuePastMissing = true;
    Global global(&output);
    try {
        ModelBuild(global).initialize(global.runControl(), &model, false, QString(), {}, true, &out.report);
    } catch (const Exception&) {
        // Only an initialisation that waits for missing subsystems may end
        // here; anything else is a failure of the build.
        if (out.report.waitingStages().isEmpty()) throw;
    }
    if (global.L()) out.lattice = LatticeSnapshot::of(*global.L());
    return out;
}

} // namespace

// The model build runs node and spring generation as its own stages.
TEST(CubeLatticeInitialisation, buildsTheBaseLatticeAtItsStages) {
    const Initialised first = initialiseCube();
    const QStringList ran = first.report.ranStages();
    EXPECT_TRUE(ran.contains(QStringLiteral("Lattice::createNodesFromBricks")));
    EXPECT_TRUE(ran.contains(QStringLiteral("Lattice::addLatticeSprings")));
    EXPECT_GT(first.lattice.nodes.size(), 9000u);
    EXPECT_GT(first.lattice.springs.size(), 4 * first.lattice.nodes.size());
}

// Initialising the same description twice, and with 1 or 8 pool threads,
// gives the same lattice.
TEST(CubeLatticeInitialisation, sameDescriptionGivesTheSameLatticeAtAnyThreadCount) {
    const bool hadPool = morvel::ThreadPool::global_ != nullptr;
    const uint32_t threads = hadPool ? morvel::ThreadPool::global_->getNumberOfThreads() : 0;

    morvel::ThreadPool::createGlobal(1);
    const Initialised one = initialiseCube();
    const Initialised again = initialiseCube();
    morvel::ThreadPool::createGlobal(8);
    const Initialised eight = initialiseCube();

    if (hadPool)
        morvel::ThreadPool::createGlobal(threads);
    else
        morvel::ThreadPool::destroyGlobal();

    ASSERT_FALSE(one.lattice.nodes.empty());
    EXPECT_TRUE(one.lattice == again.lattice);
    EXPECT_TRUE(one.lattice == eight.lattice);
}
