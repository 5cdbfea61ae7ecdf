#include "RefinedTestSupport.h"

#include "generation/Exclude.h"
#include "generation/ExcludeContainer.h"
#include "generation/ExclusionRegions.h"
#include "generation/NodeGeneration.h"
#include "generation/SpringGeneration.h"
#include "geometry/Util.h"
#include "model/UnitFactors.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace refinedtest;

namespace {

constexpr uint64_t outsideBit = uint64_t(1) << 45;

std::string seamFailure(GridModel& m) {
    try {
        NodeGeneration().createSeamNodes(NodeGeneration::Target::of(*m.lattice), m.global, m.model);
    } catch (const Exception& e) {
        return e.what();
    }
    return std::string();
}

bool onGrid(double v, double spacing) { return std::fabs(v / spacing - std::round(v / spacing)) < 1e-9; }

} // namespace

// A seam's own resolution R must lie in [c / 20, 5 c] for the lattice
// resolution c, both limits accepted; a seam after an accepted one fails
// without taking that one's nodes.
TEST(SeamNodes, resolutionOutsideOneTwentiethToFiveLatticeResolutionsIsRefused) {
    struct Case {
        double resolutionCm; // c = 0.5 m
        bool accepted;
    };
    const Case cases[] = {{250.0, true}, {250.001, false}, {2.5, true}, {2.49999, false}, {50.0, true}};
    for (const Case& c : cases) {
        GridModel m({-1, -1, -1}, {1, 1, 1});
        m.global.geometry().resolution = 0.5;
        m.model.modelResolution = 50.0;
        m.addSeam(Seam::ClosedVolume, Seam::Rectangular, 10.0).setThickness(0.3); // an accepted seam first
        m.model.seams[0]->setLength(1.0);
        m.model.seams[0]->setWidth(1.0);
        Seam& plane = m.addSeam(Seam::InfinitePlane, Seam::Rectangular, c.resolutionCm);
        plane.setThickness(0.1);
        plane.setOrigin(DVect3(0, 0, -1)); // through the grid's first layer at any spacing
        const std::string failure = seamFailure(m);
        EXPECT_EQ(c.accepted ? std::string() : std::string("Unreasonable seam resolution"), failure)
            << c.resolutionCm << " cm";
        EXPECT_FALSE(m.nodesOf(0).empty()) << c.resolutionCm << " cm";
        EXPECT_EQ(c.accepted, !m.nodesOf(1).empty()) << c.resolutionCm << " cm";
    }
}

// Seam nodes carry the seam's index, no region flag, material 0 and size
// factor R / model resolution; a seam on the default resolution and a kind
// without a filler get none and do not count as filled.
TEST(SeamNodes, carryTheSeamIndexAndSizeFactorWithoutTheRegionFlag) {
    GridModel m({-1, -1, -1}, {1, 1, 1});
    m.model.modelResolution = 100.0;
    m.addSeam(Seam::InfinitePlane, Seam::Rectangular, 50.0).setUsesDefaultResolution(true);
    m.addSeam(Seam::Excavation, Seam::Rectangular, 50.0);
    EXPECT_FALSE(NodeGeneration().createSeamNodes(NodeGeneration::Target::of(*m.lattice), m.global, m.model));
    EXPECT_EQ(0u, m.lattice->nodeArray().size());

    m.addSeam(Seam::InfinitePlane, Seam::Rectangular, 50.0).setThickness(0.2);
    EXPECT_TRUE(NodeGeneration().createSeamNodes(NodeGeneration::Target::of(*m.lattice), m.global, m.model));
    const std::vector<const Node*> nodes = m.nodesOf(2);
    ASSERT_EQ(m.lattice->nodeArray().size(), nodes.size());
    EXPECT_EQ(25u, nodes.size()); // the plane z = 0 of a 0.5 m grid over [-1, 1]^2
    for (const Node* n : nodes) {
        EXPECT_EQ(0, n->regionFlag_);
        EXPECT_DOUBLE_EQ(0.5, n->sizeFactor());
        EXPECT_EQ(0, n->material());
        EXPECT_EQ(0.0, n->pos().z());
    }
}

// A box seam of length and width 0 takes the model's height as its length
// (along strike, x here) and the model's width (down dip, y here).
TEST(SeamNodes, boxOfZeroLengthAndWidthSpansTheModelHeightAndWidth) {
    GridModel m({-4, -4, -4}, {4, 4, 4});
    m.model.height = 4.0;
    m.model.width = 2.0;
    m.addSeam(Seam::ClosedVolume, Seam::Rectangular, 50.0).setThickness(1.0);
    ASSERT_TRUE(NodeGeneration().createSeamNodes(NodeGeneration::Target::of(*m.lattice), m.global, m.model));
    DCube span;
    for (const Node* n : m.nodesOf(0))
        span.expand(n->pos());
    EXPECT_DOUBLE_EQ(4.0, span.size().x());
    EXPECT_DOUBLE_EQ(2.0, span.size().y());
    EXPECT_DOUBLE_EQ(1.0, span.size().z());
}

// Faces of a box belong to it; nodes outside the (closed) model extent
// carry bit 45.
TEST(RegionFillers, boxHoldsItsFacesAndMarksNodesOutsideTheModelExtent) {
    GridModel m({0, 0, 0}, {4, 4, 4});
    m.global.geometry().modelMax = DVect3(2.5, 4, 4);
    std::vector<DVect3> corners;
    Util::calculateCubeVertices(2.0, 2.0, 2.0, DVect3(2, 1, 2), 0.0, 0.0, corners); // [1, 3]^3
    NodeGeneration::RegionFill fill;
    fill.scale = GridModel::scaleFor(1.0);
    fill.regionNumber = Node::secondRegionFamily + 4;
    fill.sizeFactor = 0.25;
    fill.material = 2;
    EXPECT_EQ(27,
              NodeGeneration().createBoxRegionNodes(NodeGeneration::Target::of(*m.lattice), m.global, corners, fill));
    ASSERT_EQ(27u, m.lattice->nodeArray().size());
    for (const Node* n : m.lattice->nodeArray()) {
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(n->pos()[a], 1.0);
            EXPECT_LE(n->pos()[a], 3.0);
        }
        EXPECT_EQ(n->pos().x() > 2.5, (n->state() & outsideBit) != 0);
        EXPECT_EQ(Node::secondRegionFamily + 4, n->regionNumber_);
        EXPECT_EQ(1, n->regionFlag_);
        EXPECT_EQ(0.25, n->sizeFactor());
        EXPECT_EQ(2, n->material());
    }
}

// A sector spans the angles [0, alpha] about the axis from unit(axis x n)
// towards n, alpha included: 360 degrees the whole cylinder, 180 the half
// towards n; mantle and end caps are inside.
TEST(RegionFillers, cylinderSectorSpansTheAnglesFromTheStrikeSideTowardsTheNormal) {
    struct Case {
        double degrees;
        bool (*side)(const DVect3&); // with axis x, n = +z: u1 = -y, u2 = +z
    };
    const Case cases[] = {
        {360.0, [](const DVect3&) { return true; }},
        {180.0, [](const DVect3& p) { return p.z() >= 0.0; }},
        {90.0, [](const DVect3& p) { return p.z() >= 0.0 && p.y() <= 0.0; }},
    };
    for (const Case& c : cases) {
        GridModel m({-3, -3, -3}, {7, 3, 3});
        NodeGeneration::RegionFill fill;
        fill.scale = GridModel::scaleFor(0.5);
        fill.regionNumber = 3;
        const DVect3 a(0, 0, 0), b(4, 0, 0), n(0, 0, 2);
        NodeGeneration().createCylinderRegionNodes(NodeGeneration::Target::of(*m.lattice), m.global, a, b, 2.0, n,
                                                   c.degrees * 0.017453292519943295, fill);

        // Expected: the 0.5 m grid from (-2, -2, -2) inside the sector.
        size_t expected = 0;
        for (int i = 0; i <= 16; ++i)
            for (int j = 0; j <= 8; ++j)
                for (int k = 0; k <= 8; ++k) {
                    const DVect3 p(-2 + 0.5 * i, -2 + 0.5 * j, -2 + 0.5 * k);
                    if (p.x() >= 0 && p.x() <= 4 && p.y() * p.y() + p.z() * p.z() <= 4 && c.side(p)) ++expected;
                }
        EXPECT_EQ(expected, m.lattice->nodeArray().size()) << c.degrees;
        for (const Node* node : m.lattice->nodeArray()) {
            const DVect3& p = node->pos();
            EXPECT_TRUE(c.side(p) && p.y() * p.y() + p.z() * p.z() <= 4.0 + 1e-12) << c.degrees;
            EXPECT_TRUE(onGrid(p.x(), 0.5) && onGrid(p.y(), 0.5) && onGrid(p.z(), 0.5));
        }
    }
}

// A zero-length axis holds nothing.
TEST(RegionFillers, cylinderWithoutLengthHoldsNothing) {
    GridModel m({-3, -3, -3}, {3, 3, 3});
    NodeGeneration::RegionFill fill;
    fill.scale = GridModel::scaleFor(0.5);
    EXPECT_EQ(0, NodeGeneration().createCylinderRegionNodes(NodeGeneration::Target::of(*m.lattice), m.global, DVect3(),
                                                            DVect3(), 1.0, DVect3(0, 0, 1), 7.0, fill));
}

// A point exactly half the thickness from the plane lies outside the slab;
// the slab spans the whole enlarged box.
TEST(RegionFillers, planeSlabExcludesPointsAtExactlyHalfItsThickness) {
    GridModel m({-2, -2, -2}, {2, 2, 2});
    NodeGeneration::RegionFill fill;
    fill.scale = GridModel::scaleFor(0.5);
    EXPECT_EQ(9 * 9 * 3, NodeGeneration().createPlaneRegionNodes(NodeGeneration::Target::of(*m.lattice), m.global,
                                                                 DVect3(), DVect3(0, 0, 1), 1.0, fill));
    for (const Node* n : m.lattice->nodeArray())
        EXPECT_LT(std::fabs(n->pos().z()), 1.0);
}

// Without Voronoi cells an excluded candidate is dropped; with them only
// one inside another region's own lattice (bits exactly 0x8000000000),
// so a cylinder candidate beyond the generation box stays, marked against
// the generation box when the region has an owner.
TEST(RegionFillers, voronoiKeepsExcludedCandidatesExceptThoseOfAnotherRegionsLattice) {
    for (bool voronoi : {false, true}) {
        GridModel m({-2, -2, -2}, {2, 2, 2}, voronoi);
        const ResolutionSpecification other = boxSpecification(DVect3(-1, -2, 0), 2.0, 4.0, 4.0, 25.0);
        ExclusionRegions::addResolutionExcludes(m.global, m.model, {other}); // x in [-2, 0]: other's own lattice
        ResolutionSpecification owner;
        NodeGeneration::RegionFill fill;
        fill.scale = GridModel::scaleFor(0.5);
        fill.owner = &owner;
        // Axis along x from -1 to 3, radius 1: x in [2, 3] is beyond the box.
        NodeGeneration().createCylinderRegionNodes(NodeGeneration::Target::of(*m.lattice), m.global, DVect3(-1, 0, 0),
                                                   DVect3(3, 0, 0), 1.0, DVect3(0, 0, 1), 2.0 * M_PI, fill);
        size_t beyond = 0;
        for (const Node* n : m.lattice->nodeArray()) {
            EXPECT_GT(n->pos().x(), 0.0) << voronoi; // none in the other region's lattice
            const bool outside = n->pos().x() > 2.0;
            beyond += outside;
            EXPECT_EQ(outside, (n->state() & outsideBit) != 0);
        }
        EXPECT_EQ(voronoi ? 2u * 13u : 0u, beyond) << voronoi; // x = 2.5, 3 with y^2 + z^2 <= 1
        EXPECT_FALSE(m.lattice->nodeArray().empty());
    }
}

// Specifications strictly finer than the model are filled from the last to
// the first, each while the regions of those before it still keep their
// lattices clear, and lose their exclusion region once filled; their nodes
// carry 1000000 + k, the region flag, resolution / model resolution and
// the material passed in.
TEST(ResolutionRegionNodes, areFilledLastToFirstBehindTheRegionsBeforeThem) {
    GridModel m({-2, -2, -2}, {2, 2, 2});
    std::vector<ResolutionSpecification> specs = {
        boxSpecification(DVect3(-0.5, -1, 0), 1.0, 2.0, 2.0, 25.0), // x in [-1, 0]
        boxSpecification(DVect3(0.0, -1, 0), 2.0, 2.0, 2.0, 50.0),  // x in [-1, 1]
        boxSpecification(DVect3(0.0, -1, 0), 2.0, 2.0, 2.0, 100.0), // at the model resolution
    };
    ExclusionRegions::addResolutionExcludes(m.global, m.model, specs);
    ASSERT_TRUE(buildtest::createVarResNodes(*m.lattice, m.global, m.model, 6, specs));

    EXPECT_TRUE(m.nodesOf(Node::secondRegionFamily + 2).empty());
    const std::vector<const Node*> fine = m.nodesOf(Node::secondRegionFamily);
    const std::vector<const Node*> coarse = m.nodesOf(Node::secondRegionFamily + 1);
    ASSERT_EQ(fine.size() + coarse.size(), m.lattice->nodeArray().size());
    EXPECT_EQ(5u * 9u * 9u, fine.size());                      // x in [-1, 0] at 0.25 m
    EXPECT_EQ(2u * 5u * 5u, coarse.size());                    // x in {0.5, 1}: x <= 0 is the finer region's
    EXPECT_EQ(coarse.front(), m.lattice->nodeArray().front()); // the later specification comes first
    for (const Node* n : coarse) {
        EXPECT_GT(n->pos().x(), 0.0);
        EXPECT_DOUBLE_EQ(0.5, n->sizeFactor());
    }
    for (const Node* n : fine) {
        EXPECT_EQ(1, n->regionFlag_);
        EXPECT_EQ(6, n->material());
        EXPECT_DOUBLE_EQ(0.25, n->sizeFactor());
    }
    EXPECT_EQ(nullptr, m.global.excludes()->head());
    EXPECT_EQ((std::vector<double>{0.25, 0.5, 1.0}), m.lattice->runSettings().specificationResolutions);
}

// The progress title numbers a specification from 1 in list order.
TEST(ResolutionRegionNodes, progressTitleNumbersTheSpecificationFromOne) {
    GridModel m({-2, -2, -2}, {2, 2, 2});
    std::vector<ResolutionSpecification> specs(3, boxSpecification(DVect3(0, 0, 0), 1.0, 1.0, 1.0, 50.0));
    specs[1].seamType = ResolutionSpecification::InfinitePlane;
    specs[2].shape = ResolutionSpecification::Cylinder;
    specs[2].width = 360.0;
    buildtest::createVarResNodes(*m.lattice, m.global, m.model, 0, specs);
    std::vector<QString> titles;
    for (const auto& call : m.output.progressCalls)
        if (call.first == -1) titles.push_back(call.second);
    const std::vector<QString> expected = {
        "Making lattice array: Creating nodes within cylindrical variable-res region 3",
        "Making lattice array: Creating nodes within infinite plane variable-res region 2",
        "Making lattice array: Creating nodes within rectangular variable-res region 1"};
    EXPECT_EQ(expected, titles);
    EXPECT_EQ(101, m.output.progressCalls.back().first);
}

// Refusals before anything changes, and a cancel at a percent step.
TEST(ResolutionRegionNodes, refuseANonPositiveResolutionAndStopOnCancel) {
    {
        GridModel m({-2, -2, -2}, {2, 2, 2});
        const std::vector<ResolutionSpecification> specs = {boxSpecification(DVect3(), 1, 1, 1, 50.0),
                                                            boxSpecification(DVect3(), 1, 1, 1, 0.0)};
        EXPECT_THROW(buildtest::createVarResNodes(*m.lattice, m.global, m.model, 0, specs), Exception);
        EXPECT_EQ(0u, m.lattice->nodeArray().size());
    }
    {
        GridModel m({-2, -2, -2}, {2, 2, 2});
        EventCheckScope cancel([] { return false; }, *m.lattice);
        const std::vector<ResolutionSpecification> specs = {boxSpecification(DVect3(), 1, 1, 1, 50.0)};
        EXPECT_THROW(buildtest::createVarResNodes(*m.lattice, m.global, m.model, 0, specs), InterruptException);
    }
}

// A project in field units gets the refined nodes and springs of its SI
// twin: the seam's and the resolution domain's lengths and resolutions, the
// model resolution and the reference point of a resolution domain in global
// coordinates reach the generation in SI. Positions agree to rounding of
// the unit factors (1e-12 m); every face lies 0.05 m or more off
// the grids.
TEST(RefinedNodes, aFieldUnitsProjectGetsTheNodesAndSpringsOfItsSITwin) {
    const double ft = units::feetPerMetre;
    const DVect3 reference(10.0, 20.0, 30.0);
    struct Built {
        std::vector<std::tuple<DVect3, int32_t, double>> nodes;
        std::set<std::pair<int64_t, int64_t>> pairs;
        std::vector<double> resolutions;
    };
    const auto build = [&](bool field) {
        const double f = field ? ft : 1.0;
        GridModel m({-2, -2, -2}, {2, 2, 2});
        m.model.useFieldUnits = field;
        m.model.modelResolution = field ? ft : 100.0; // 1 m
        m.model.referencePoint = reference * f;
        Seam& seam = m.addSeam(Seam::ClosedVolume, Seam::Rectangular, field ? 0.5 * ft : 50.0);
        seam.setOrigin(DVect3(0.1, -1.9, 0.1) * f); // x, z in [-0.7, 0.9], y in [-1.9, -0.3]
        seam.setLength(1.6 * f);
        seam.setWidth(1.6 * f);
        seam.setThickness(1.6 * f);
        // x, z in [-0.7, 0.9], y in [0.1, 1.7] in the model frame
        ResolutionSpecification spec = boxSpecification((DVect3(0.1, 0.1, 0.1) + reference) * f, 1.6 * f, 1.6 * f,
                                                        1.6 * f, field ? 0.25 * ft : 25.0);
        spec.usesGlobalCoordinate = true;
        const std::vector<ResolutionSpecification> specs = {spec};
        EXPECT_TRUE(NodeGeneration().createSeamNodes(NodeGeneration::Target::of(*m.lattice), m.global, m.model));
        EXPECT_TRUE(buildtest::createVarResNodes(*m.lattice, m.global, m.model, 0, specs));
        EXPECT_TRUE(SpringGeneration().addSeamSprings(SpringGeneration::Target::of(*m.lattice), m.global, m.model,
                                                      m.lattice->runSettings().specificationResolutions));
        Built b;
        for (const Node* n : m.lattice->nodeArray())
            b.nodes.emplace_back(n->pos(), n->regionNumber_, n->sizeFactor());
        b.pairs = m.pairs();
        b.resolutions = m.lattice->runSettings().specificationResolutions;
        return b;
    };
    const Built si = build(false);
    const Built field = build(true);
    ASSERT_EQ(si.nodes.size(), field.nodes.size());
    size_t seamNodes = 0, specificationNodes = 0;
    for (const auto& n : si.nodes)
        ++(std::get<1>(n) == 0 ? seamNodes : specificationNodes);
    EXPECT_EQ(3u * 3u * 3u, seamNodes);          // 0.5 m grid: x, z in {-0.5, 0, 0.5}, y in {-1.5, -1, -0.5}
    EXPECT_EQ(6u * 6u * 6u, specificationNodes); // 0.25 m grid: x, z in {-0.5 .. 0.75}, y in {0.25 .. 1.5}
    for (size_t i = 0; i < si.nodes.size(); ++i) {
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(std::get<0>(si.nodes[i])[a], std::get<0>(field.nodes[i])[a], 1e-12) << i;
        EXPECT_EQ(std::get<1>(si.nodes[i]), std::get<1>(field.nodes[i])) << i;
        EXPECT_NEAR(std::get<2>(si.nodes[i]), std::get<2>(field.nodes[i]), 1e-12) << i;
    }
    EXPECT_EQ(si.pairs, field.pairs);
    EXPECT_FALSE(si.pairs.empty());
    ASSERT_EQ(1u, field.resolutions.size());
    EXPECT_NEAR(0.25, field.resolutions[0], 1e-15);
    EXPECT_EQ(0.25, si.resolutions[0]);
}
