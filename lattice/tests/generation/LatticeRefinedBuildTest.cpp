#include "RefinedTestSupport.h"
#include "generation/NodeBrick.h"

#include "generation/Exclude.h"
#include "generation/ExcludeContainer.h"
#include "generation/ExclusionRegions.h"
#include "generation/NodeGeneration.h"
#include "generation/SpringGeneration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>
#include <vector>

using namespace refinedtest;

namespace {

// A 4 m cube at 50 cm built the way model initialisation does, with a
// 25 cm box region (x in [-2.75, -1.25], y in [-0.75, 0.75], z in [-2.75,
// -1.25]) and, optionally, a 25 cm horizontal seam at z = -0.5 m, 0.3 m
// thick, each pass through the model-build entry points.
struct RefinedCube : BareModel {
    std::vector<ResolutionSpecification> working;
    double brickVolume = 0.0; // brick units cubed per node

    explicit RefinedCube(bool withSeam) {
        describeCube(model, 4.0, 50.0, false);
        model.resolutionSpecifications = {boxSpecification(DVect3(-2, -0.75, -2), 1.5, 1.5, 1.5, 25.0)};
        if (withSeam) {
            Seam* seam = new Seam;
            seam->setSeamType(Seam::InfinitePlane);
            seam->setUsesDefaultResolution(false);
            seam->setSeamResolution(25.0);
            seam->setThickness(0.3);
            seam->setOrigin(DVect3(0, 0, -0.5));
            model.seams.push_back(seam);
        }
        working = model.resolutionSpecifications;
        global.geometry().useVoronoi = false;
        brickVolume = readPBrick(lattice->nodeBrickSlot(), QString(), lattice->runSettings().output);
        const double scale = 0.5 / 0.2;
        global.geometry().resolution = std::cbrt(brickVolume) * scale;
        ExclusionRegions::buildExclusionRegions(global, model, working);
        generation::setupNodeCellSpace(lattice->nodeCellsSlot(), lattice->runSettings().modelData, global, false);
        NodeGeneration().createNodesFromBricks(*lattice, global, 0, scale);
        SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(*lattice), global);
        baseSprings = lattice->springs().size();
        const bool seams = NodeGeneration().createSeamNodes(NodeGeneration::Target::of(*lattice), global, model);
        const bool regions = buildtest::createVarResNodes(*lattice, global, model, 0, working);
        EXPECT_EQ(withSeam, seams);
        EXPECT_TRUE(regions);
        if (seams)
            generation::addSeamSprings(*lattice, global, model);
        else
            generation::addVarResSprings(*lattice, global, model, working);
    }
    size_t baseSprings = 0;

    // Search radius of a node (m): the base lattice's or 25 cm's.
    double radius(const Node& n) const {
        const double f = global.springModel().springSearchFactor;
        return n.regionNumber_ == -1 ? global.geometry().resolution * f : 0.25 * f;
    }
};

bool inRegionBox(const DVect3& p, double margin) {
    return p.x() >= -2.75 - margin && p.x() <= -1.25 + margin && p.y() >= -0.75 - margin && p.y() <= 0.75 + margin &&
           p.z() >= -2.75 - margin && p.z() <= -1.25 + margin;
}

} // namespace

// The region holds the refined lattice and no base node; its node count
// matches the box volume per refined node; every pair with a refined end
// is joined exactly when closer than its limit; the region's exclusion
// region is gone.
TEST(RefinedCube, regionReplacesTheBaseLatticeAndIsJoinedByItsLimits) {
    RefinedCube m(false);
    const double K = m.global.geometry().resolution / 0.5;
    const NodeArray& nodes = m.lattice->nodeArray();
    size_t refined = 0;
    for (const Node* n : nodes) {
        if (n->regionNumber_ == -1) {
            EXPECT_FALSE(inRegionBox(n->pos(), -1e-9));
            continue;
        }
        ++refined;
        EXPECT_EQ(Node::secondRegionFamily, n->regionNumber_);
        EXPECT_TRUE(inRegionBox(n->pos(), 1e-9));
    }
    // Node volume of the region: the brick's volume per node at its scale.
    const double perNode = m.brickVolume * std::pow(0.25 / 0.2, 3);
    EXPECT_NEAR(1.5 * 1.5 * 1.5 / perNode, double(refined), 0.05 * double(refined));

    // The springs of the refined pass: those with a refined end (the base
    // pass ran before any refined node existed), found by their nodes
    // since the build leaves the lattice in curve order.
    std::set<std::pair<int64_t, int64_t>> springs;
    for (const SpringML* s : m.lattice->springs())
        if (nodes[s->end1()]->regionNumber_ != -1 || nodes[s->end2()]->regionNumber_ != -1)
            springs.emplace(s->end1(), s->end2());
    EXPECT_EQ(m.baseSprings + springs.size(), m.lattice->springs().size());
    std::set<std::pair<int64_t, int64_t>> expected;
    std::map<int64_t, int> degree;
    const int64_t count = int64_t(nodes.size());
    for (int64_t a = 0; a < count; ++a) {
        for (int64_t b = a + 1; b < count; ++b) {
            const Node& na = *nodes[a];
            const Node& nb = *nodes[b];
            if (na.regionNumber_ == -1 && nb.regionNumber_ == -1) continue;
            const double d = (nb.pos() - na.pos()).mag();
            const double limit =
                na.regionNumber_ == nb.regionNumber_ ? K * m.radius(na) : K * (m.radius(na) + m.radius(nb)) / 1.9;
            if (d < limit) expected.emplace(a, b);
        }
    }
    EXPECT_EQ(expected, springs);
    for (const auto& s : springs) {
        ++degree[s.first];
        ++degree[s.second];
    }
    for (int64_t a = 0; a < count; ++a) {
        if (nodes[a]->regionNumber_ != -1) {
            EXPECT_GT(degree[a], 0) << "refined node " << a;
        }
    }

    for (const Exclude* r = m.global.excludes()->head(); r; r = r->next)
        EXPECT_NE(&m.working[0], r->owner);
}

// With a seam and a region, the one pass that runs (the seam pass) joins
// the seam's nodes and the region's, each by its own resolution.
TEST(RefinedCube, seamPassJoinsSeamAndRegionNodesAlike) {
    RefinedCube m(true);
    // Every spring: those of the base pass join base nodes only.
    std::map<int64_t, int> degree;
    for (const SpringML* s : m.lattice->springs()) {
        ++degree[s->end1()];
        ++degree[s->end2()];
    }
    size_t seamNodes = 0, regionNodes = 0;
    for (size_t a = 0; a < m.lattice->nodeArray().size(); ++a) {
        const int32_t region = m.lattice->nodeArray()[a]->regionNumber_;
        if (region == -1) continue;
        (region == 0 ? seamNodes : regionNodes)++;
        EXPECT_GT(degree[int64_t(a)], 0) << "node " << a << " of region " << region;
    }
    EXPECT_GT(seamNodes, 100u);
    EXPECT_GT(regionNodes, 100u);
}

// The same description gives the same lattice.
TEST(RefinedCube, sameDescriptionGivesTheSameLattice) {
    const auto build = [] {
        RefinedCube m(true);
        std::vector<int32_t> regions;
        for (const Node* n : m.lattice->nodeArray())
            regions.push_back(n->regionNumber_);
        return std::make_pair(LatticeSnapshot::of(*m.lattice), regions);
    };
    const auto first = build();
    const auto second = build();
    EXPECT_TRUE(first.first == second.first);
    EXPECT_EQ(first.second, second.second);
}
