#include "RefinedTestSupport.h"

#include "generation/Exclude.h"
#include "generation/ExcludeContainer.h"
#include "generation/ExclusionRegions.h"
#include "geometry/Util.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace refinedtest;

namespace {

constexpr uint64_t outsideBit = uint64_t(1) << 45;

std::string seamFailure(GridModel& m) {
    try {
        m.lattice->createSeamNodes(m.global, m.model);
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
    EXPECT_FALSE(m.lattice->createSeamNodes(m.global, m.model));
    EXPECT_EQ(0u, m.lattice->nodeArray().size());

    m.addSeam(Seam::InfinitePlane, Seam::Rectangular, 50.0).setThickness(0.2);
    EXPECT_TRUE(m.lattice->createSeamNodes(m.global, m.model));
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
    ASSERT_TRUE(m.lattice->createSeamNodes(m.global, m.model));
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
    Lattice::RegionFill fill;
    fill.scale = GridModel::scaleFor(1.0);
    fill.regionNumber = Node::secondRegionFamily + 4;
    fill.sizeFactor = 0.25;
    fill.material = 2;
    EXPECT_EQ(27, m.lattice->createBoxRegionNodes(m.global, corners, fill));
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
        Lattice::RegionFill fill;
        fill.scale = GridModel::scaleFor(0.5);
        fill.regionNumber = 3;
        const DVect3 a(0, 0, 0), b(4, 0, 0), n(0, 0, 2);
        m.lattice->createCylinderRegionNodes(m.global, a, b, 2.0, n, c.degrees * 0.017453292519943295, fill);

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
    Lattice::RegionFill fill;
    fill.scale = GridModel::scaleFor(0.5);
    EXPECT_EQ(0, m.lattice->createCylinderRegionNodes(m.global, DVect3(), DVect3(), 1.0, DVect3(0, 0, 1), 7.0, fill));
}

// A point exactly half the thickness from the plane lies outside the slab;
// the slab spans the whole enlarged box.
TEST(RegionFillers, planeSlabExcludesPointsAtExactlyHalfItsThickness) {
    GridModel m({-2, -2, -2}, {2, 2, 2});
    Lattice::RegionFill fill;
    fill.scale = GridModel::scaleFor(0.5);
    EXPECT_EQ(9 * 9 * 3, m.lattice->createPlaneRegionNodes(m.global, DVect3(), DVect3(0, 0, 1), 1.0, fill));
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
        Lattice::RegionFill fill;
        fill.scale = GridModel::scaleFor(0.5);
        fill.owner = &owner;
        // Axis along x from -1 to 3, radius 1: x in [2, 3] is beyond the box.
        m.lattice->createCylinderRegionNodes(m.global, DVect3(-1, 0, 0), DVect3(3, 0, 0), 1.0, DVect3(0, 0, 1),
                                             2.0 * M_PI, fill);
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
    ASSERT_TRUE(m.lattice->createVarResNodes(m.global, m.model, 6, specs));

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
    m.lattice->createVarResNodes(m.global, m.model, 0, specs);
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
        EXPECT_THROW(m.lattice->createVarResNodes(m.global, m.model, 0, specs), Exception);
        EXPECT_EQ(0u, m.lattice->nodeArray().size());
    }
    {
        GridModel m({-2, -2, -2}, {2, 2, 2});
        EventCheckScope cancel([] { return false; }, *m.lattice);
        const std::vector<ResolutionSpecification> specs = {boxSpecification(DVect3(), 1, 1, 1, 50.0)};
        EXPECT_THROW(m.lattice->createVarResNodes(m.global, m.model, 0, specs), InterruptException);
    }
}
