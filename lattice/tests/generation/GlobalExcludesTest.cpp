/*
 * Turns a model's faces, seams and finer resolution domains into exclusion regions and checks
 * which points a lattice may then use for its nodes. buildExclusionRegions stores the model box,
 * the outer box, the exclusion box and six rollers in the Global, and links the rollers and the
 * finer domains' regions into one list. isExcluded walks that list from its head, so the order of
 * the regions affects both its answer and the fixity bits it adds. A query may name an owner,
 * which is matched with a region by the address of a resolution record. The seam and resolution
 * tests call the factories of Exclude directly and need no list.
 */
#include "ExcludeCubeSupport.h"

#include "assembly/Global.h"
#include "generation/ArcExclude.h"
#include "generation/ExcludeContainer.h"
#include "generation/ExclusionRegions.h"
#include "generation/InfinitePlaneExclude.h"
#include "generation/InfiniteRollerExclude.h"
#include "generation/RectExclude.h"
#include "generation/TriangExclude.h"
#include "geometry/Util.h"
#include "model/DomainRecords.h"
#include "model/ModelData.h"
#include "model/Seam.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace morvellattice;

namespace {

// Three fixity bits together: 0x10000, 0x20000 and 0x40000. An ordinary roller band sets all
// three, while the far-field case below expects just two of them.
constexpr uint64_t fixAll = 0x70000;
// Set on a point that lies in a finer domain's region, whether the point is then kept or rejected,
// so it must be checked apart from the return value.
constexpr uint64_t own = 0x8000000000;
constexpr double deg = 0.017453292519943295;
constexpr double ft = 0.3048;

// The point passed as centre becomes the origin of the box. The box is centred on it in x but
// starts there in y: origin y = 0 and size 4 give y from 0 to 4, which is why the probes below use
// y = 1 or 2.
ResolutionSpecification boxDomain(double localResolution, const DVect3& centre, double size) {
    ResolutionSpecification s;
    s.seamType = ResolutionSpecification::ClosedVolume;
    s.shape = ResolutionSpecification::Rectangular;
    s.origin = centre;
    s.length = s.width = s.thickness = size;
    s.localResolution = localResolution;
    return s;
}

// Copies the linked list in walking order, head first. The pointers stay owned elsewhere and go
// stale once the list is cleared; a Global without a container gives an empty vector.
std::vector<Exclude*> listOf(const Global& g) {
    std::vector<Exclude*> out;
    if (g.excludes())
        for (Exclude* r = g.excludes()->head(); r; r = r->next)
            out.push_back(r);
    return out;
}

// A cube model 100 x 50 x 40 m at 20 cm resolution; lattice resolution 0.5 m.
class CubeModelTest : public ::testing::Test {
protected:
    CubeModelTest() : global(nullptr) { excludecube::describeCube(model, global, false); }
    // Clears bits first, because isExcluded leaves bits that are already set in place and a second
    // probe would otherwise show the first one's result. A null owner asks on behalf of the main
    // lattice.
    bool excluded(const DVect3& p, uint64_t& bits, const void* owner = nullptr, bool useModelBox = true) {
        bits = 0;
        return ExclusionRegions::isExcluded(global, p, bits, 1.0, owner, useModelBox);
    }

    ModelData model;
    Global global;
    // Regions refer to these records by address, so the vector must not grow or be reordered
    // between a build and a query that passes &working[i].
    std::vector<ResolutionSpecification> working;
};

} // namespace

TEST_F(CubeModelTest, rollersBoundTheModelAndAreListedSixthFirst) {
    // Set before the build, since the rollers are expected to carry the flag once they are built.
    global.calibration().calibrationMode = true;
    ExclusionRegions::buildExclusionRegions(global, model, working);

    struct Expected {
        int axis;
        double position;
        bool upper;
    };
    // Roller i lies on axis i / 2, lower face first. The sizes 100, 50 and 40 give x from -100 to
    // 0, y from -25 to 25 and z from -40 to 0.
    const Expected expected[6] = {{0, -100, false}, {0, 0, true},    {1, -25, false},
                                  {1, 25, true},    {2, -40, false}, {2, 0, true}};
    ASSERT_EQ(6u, global.geometry().rollerExcludes.size());
    const std::vector<Exclude*> list = listOf(global);
    ASSERT_EQ(6u, list.size());
    for (int i = 0; i < 6; ++i) {
        auto* r = dynamic_cast<InfiniteRollerExclude*>(global.geometry().rollerExcludes[i]);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(expected[i].axis, r->axis) << i;
        EXPECT_DOUBLE_EQ(expected[i].position, r->position) << i;
        EXPECT_EQ(expected[i].upper, r->upperSide) << i;
        EXPECT_EQ(0.5, r->bandWidth);
        EXPECT_TRUE(r->calibrationMode);
        EXPECT_FALSE(r->rollerFarField);
        EXPECT_EQ(Exclude::Roller, r->kind);
        // Each roller sits ahead of the one before it, so roller 5 is the head and roller 0 the
        // tail.
        EXPECT_EQ(r, list[5 - i]);
    }

    EXPECT_EQ(DVect3(-100, -25, -40), global.geometry().modelMin);
    EXPECT_EQ(DVect3(0, 25, 0), global.geometry().modelMax);
    // Without Voronoi the exclusion box is the outer box.
    const double outer[3][2] = {{-102, 2}, {-26, 26}, {-40.8, 0.8}};
    // The margin is 2 percent of each size: 100 gives 2, 50 gives 1 and 40 gives 0.8, hence x from
    // -102 to 2 and z from -40.8 to 0.8.
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(outer[i][0], global.geometry().outerMin[i]);
        EXPECT_DOUBLE_EQ(outer[i][1], global.geometry().outerMax[i]);
        EXPECT_EQ(global.geometry().outerMin[i], global.geometry().exclusionBox[i].min);
        EXPECT_EQ(global.geometry().outerMax[i], global.geometry().exclusionBox[i].max);
    }
}

TEST_F(CubeModelTest, voronoiAndFieldUnitsWidenAndScaleTheBoxes) {
    model.useVoronoi = true;
    ExclusionRegions::buildExclusionRegions(global, model, working);
    // Voronoi adds three model resolutions on each side of the outer box: 2 + 3 x 0.2 = 2.6.
    EXPECT_NEAR(2.6, global.geometry().exclusionBox[0].max, 1e-12); // 3 x 0.2 m
    EXPECT_NEAR(-40.8 - 0.6, global.geometry().exclusionBox[2].min, 1e-12);
    // Empties the list so that the second build starts without the first one's rollers.
    global.excludes()->clear();

    model.useFieldUnits = true;
    model.modelResolution = 1.0; // ft
    ExclusionRegions::buildExclusionRegions(global, model, working);
    EXPECT_NEAR(-100 * ft, global.geometry().modelMin.x(), 1e-12);
    EXPECT_NEAR(-40 * ft, dynamic_cast<InfiniteRollerExclude*>(global.geometry().rollerExcludes[4])->position, 1e-12);
    // Half the width plus its margin is 0.52 x 50 = 26 ft, and three resolutions of 1 ft make 29
    // ft, or 8.8392 m. Sizes are entered in feet, but the Global holds metres.
    EXPECT_NEAR(0.52 * 50 * ft + 3 * ft, global.geometry().exclusionBox[1].max, 1e-12);
}

TEST_F(CubeModelTest, mainLatticeKeepsTheMarginAndFixesTheFaces) {
    ExclusionRegions::buildExclusionRegions(global, model, working);
    struct Case {
        DVect3 p;
        bool useModelBox;
        bool excluded;
        uint64_t bits;
    };
    // The band reaches 0.5 m inwards from a face, so x = -0.2, y = 24.6 and z = -39.6 are fixed
    // while the interior point is not. With the model box in use, points up to the exclusion box
    // are kept; without it, the roller's plane is the limit.
    const Case cases[] = {
        {{-50, 0, -20}, true, false, 0},       // interior
        {{-0.2, 0, -20}, true, false, fixAll}, // band of the x = 0 face
        {{-50, 24.6, -20}, true, false, fixAll}, {{-50, 0, -39.6}, true, false, fixAll},
        {{1.0, 0, -20}, true, false, fixAll},  // margin beyond the face
        {{2.0, 26, 0.8}, true, false, fixAll}, // corner of the closed box
        {{2.01, 0, -20}, true, true, 0},       // outside the exclusion box
        {{1.0, 0, -20}, false, true, 0},       // the roller's own plane
        {{0.0, 0, -20}, false, false, fixAll}, // on the plane
    };
    for (const Case& c : cases) {
        uint64_t bits = 0;
        EXPECT_EQ(c.excluded, excluded(c.p, bits, nullptr, c.useModelBox)) << c.p.x() << " " << c.p.y();
        // The bits are compared for kept points alone, as a rejected point gets no node to fix.
        if (!c.excluded) {
            EXPECT_EQ(c.bits, bits) << c.p.x() << " " << c.p.y();
        }
    }

    // The rollers take this flag when they are built, so the list is cleared and built again. Each
    // far-field roller then fixes one direction instead of three.
    model.rollerFarFieldBoundary = true;
    global.excludes()->clear();
    ExclusionRegions::buildExclusionRegions(global, model, working);
    uint64_t bits = 0;
    // The point is 0.2 m from both the x = 0 and the y = 25 face but far from any z face, so two
    // rollers add one bit each: 0x10000 | 0x20000 = 0x30000.
    excluded(DVect3(-0.2, 24.8, -20), bits);
    EXPECT_EQ(0x30000u, bits);
}

TEST_F(CubeModelTest, finerDomainsAreListedCoarsestFirstAheadOfTheRollers) {
    working.push_back(boxDomain(10.0, DVect3(-50, 0, -20), 4));
    working.push_back(boxDomain(20.0, DVect3(-30, 0, -20), 4)); // as fine as the model: none
    working.push_back(boxDomain(5.0, DVect3(-70, 0, -20), 4));
    working.push_back(boxDomain(19.999, DVect3(-10, 0, -20), 4));
    ExclusionRegions::buildExclusionRegions(global, model, working);

    // The build sorts the caller's vector finest first: 5, 10, 19.999, 20. The list runs the other
    // way and leaves out 20, which is not finer than the model, so three regions and six rollers
    // make nine entries.
    ASSERT_EQ(4u, working.size());
    EXPECT_EQ(5.0, working[0].localResolution);
    EXPECT_EQ(20.0, working[3].localResolution);
    const std::vector<Exclude*> list = listOf(global);
    ASSERT_EQ(9u, list.size());
    EXPECT_EQ(&working[2], list[0]->owner);
    EXPECT_EQ(&working[1], list[1]->owner);
    EXPECT_EQ(&working[0], list[2]->owner);
    for (int i = 3; i < 9; ++i)
        EXPECT_EQ(Exclude::Roller, list[i]->kind);
    EXPECT_EQ(global.geometry().rollerExcludes[5], list[3]);
}

TEST_F(CubeModelTest, ownLatticeIsBuiltOnlyInsideItsOwnRegion) {
    working.push_back(boxDomain(5.0, DVect3(-50, 0, -20), 4));  // y from 0 to 4
    working.push_back(boxDomain(10.0, DVect3(-49, 0, -20), 4)); // overlaps the first
    ExclusionRegions::buildExclusionRegions(global, model, working);
    const void* fine = &working[0];
    const void* coarse = &working[1];

    uint64_t bits = 0;
    // In x the fine box spans -52 to -48 and the coarse one -51 to -47, so -51.5 is in the fine
    // box alone and -50 is in both.
    const DVect3 onlyFine(-51.5, 2, -20), both(-50, 2, -20);
    EXPECT_TRUE(excluded(onlyFine, bits));
    EXPECT_EQ(own, bits);
    EXPECT_FALSE(excluded(onlyFine, bits, fine));
    EXPECT_EQ(own, bits);
    EXPECT_TRUE(excluded(onlyFine, bits, coarse));
    // In the overlap each lattice is stopped by the other's region, even though the point is
    // inside its own.
    EXPECT_TRUE(excluded(both, bits, fine));
    EXPECT_TRUE(excluded(both, bits, coarse));
    // This point is in neither box and is kept even for the fine owner: a domain's region rejects
    // points inside it for other owners and does not reject points outside it.
    EXPECT_FALSE(excluded(DVect3(-40, 2, -20), bits, fine));

    // The walk stops at the first decisive region: the rollers behind it
    // add no fixity; when the region passes, they do.
    global.excludes()->removeByOwner(coarse);
    working.clear();
    // The new box spans x from -3 to 1, so the probe at x = -0.2 is inside it and also in the band
    // of the x = 0 roller.
    working.push_back(boxDomain(5.0, DVect3(-1, 0, -20), 4));
    ExclusionRegions::addResolutionExcludes(global, model, working);
    EXPECT_TRUE(excluded(DVect3(-0.2, 1, -20), bits));
    EXPECT_EQ(own, bits);
    EXPECT_FALSE(excluded(DVect3(-0.2, 1, -20), bits, &working[0]));
    EXPECT_EQ(own | fixAll, bits);

    // A region that removes nodes removes them for every lattice.
    auto* cut = new RectExclude;
    // The owner is the very lattice probed next, for which the same point was kept just above. A
    // matching owner therefore does not exempt a point from this kind of region.
    cut->setGeometry(0.0, 0.0, DVect3(-0.5, 0, -20), 1.0, 4.0, 1.0, false, &working[0]);
    global.excludes()->pushFront(cut);
    EXPECT_TRUE(excluded(DVect3(-0.2, 1, -20), bits, &working[0]));
}

TEST(ModelExclusions, withoutRegionsOnlyTheClosedBoxCounts) {
    Global global(nullptr);
    const Global::Range box[3] = {{-1, 1}, {-2, 2}, {-3, 0}};
    for (int i = 0; i < 3; ++i)
        global.geometry().exclusionBox[i] = box[i];
    struct Case {
        DVect3 p;
        bool excluded;
    };
    const Case cases[] = {{{0, 0, -1}, false},    {{1, 2, 0}, false},      {{-1, -2, -3}, false},
                          {{1.001, 0, -1}, true}, {{0, -2.001, -1}, true}, {{0, 0, 0.001}, true}};
    // A Global with no container and one with an empty container must give the same answers.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) global.adoptExcludes(new ExcludeContainer);
        for (const Case& c : cases) {
            // Starts with a bit set to show that a query without regions neither adds nor clears
            // bits.
            uint64_t bits = 0x1;
            EXPECT_EQ(c.excluded, ExclusionRegions::isExcluded(global, c.p, bits, 1.0, nullptr, true)) << pass;
            EXPECT_EQ(0x1u, bits);
        }
    }
}

namespace {

class SeamRegionTest : public ::testing::Test {
protected:
    SeamRegionTest() {
        model.width = 50.0;
        model.height = 40.0;
        seam.setSeamType(Seam::ClosedVolume);
        seam.setOrigin(DVect3(1, 2, 3));
        seam.setThickness(2.0);
        seam.setLength(6.0);
        seam.setWidth(8.0);
    }
    // The factory returns a new region that the caller owns, or null when the seam gives none, so
    // a test must check the result before using it.
    std::unique_ptr<Exclude> region() { return std::unique_ptr<Exclude>(Exclude::createFromSeam(model, seam)); }

    ModelData model;
    Seam seam;
};

} // namespace

TEST_F(SeamRegionTest, typeAndShapeChooseTheRegion) {
    struct Case {
        int32_t type, shape;
        bool defaultResolution;
        int kind; // -1: no region
        bool ownResolution;
    };
    // An infinite plane with the default resolution gives no region, while a closed volume still
    // gives a box, just without its own resolution. The prism has no resolution of its own even
    // when the seam does not use the default.
    const Case cases[] = {
        {Seam::DxfSeam, 0, false, -1, false},
        {Seam::InfinitePlane, 0, true, -1, false},
        {Seam::InfinitePlane, 0, false, Exclude::Plane, true},
        {Seam::ClosedVolume, 0, true, Exclude::Box, false},
        {Seam::Excavation, 0, false, Exclude::Box, true},
        {Seam::ClosedVolume, 1, false, Exclude::Arc, true},
        {Seam::Excavation, 2, false, Exclude::Prism, false},
        {Seam::ClosedVolume, 7, false, -1, false},
        {9, 0, false, -1, false},
    };
    for (const Case& c : cases) {
        seam.setSeamType(c.type);
        seam.setShape(c.shape);
        seam.setUsesDefaultResolution(c.defaultResolution);
        seam.setExcavationState(1);
        std::unique_ptr<Exclude> r = region();
        // The state goes from 1 to 2 in every case, including those that give no region, so the
        // call changes the seam it is given.
        EXPECT_EQ(2, seam.excavationState());
        if (c.kind < 0) {
            EXPECT_EQ(nullptr, r) << c.type << " " << c.shape;
            continue;
        }
        ASSERT_NE(nullptr, r) << c.type << " " << c.shape;
        EXPECT_EQ(c.kind, r->kind);
        EXPECT_EQ(c.ownResolution, r->ownResolution) << c.type << " " << c.shape;
        EXPECT_EQ(nullptr, r->owner);
    }
}

TEST_F(SeamRegionTest, sizesComeFromTheSeamInMetres) {
    model.useFieldUnits = true;
    seam.setUsesDefaultResolution(false);

    seam.setSeamType(Seam::InfinitePlane);
    auto plane = region();
    // The plane stores half the seam's thickness of 2 ft, whereas the box below stores the full
    // thickness as its third edge.
    EXPECT_DOUBLE_EQ(1.0 * ft, static_cast<InfinitePlaneExclude&>(*plane).halfThickness);

    seam.setSeamType(Seam::ClosedVolume);
    seam.setShape(Seam::Cylinder);
    seam.setWidth(120.0); // sector angle, degrees
    auto arcRegion = region();
    auto& arc = static_cast<ArcExclude&>(*arcRegion);
    // For a cylinder the thickness is the diameter, the length runs along the axis and the width
    // is an angle, which must not be scaled from feet to metres.
    EXPECT_DOUBLE_EQ(1.0 * ft, arc.radius);
    EXPECT_DOUBLE_EQ(120 * deg, arc.angle);
    EXPECT_DOUBLE_EQ(6.0 * ft, (arc.axisEnd - arc.axisStart).mag());

    // A box of length 0 and width 0 spans the model's height and width.
    seam.setShape(Seam::Rectangular);
    seam.setLength(0.0);
    seam.setWidth(0.0);
    auto boxRegion = region();
    auto& box = static_cast<RectExclude&>(*boxRegion);
    EXPECT_DOUBLE_EQ(50 * ft, box.edge1.mag());
    EXPECT_DOUBLE_EQ(40 * ft, box.edge2.mag());
    EXPECT_DOUBLE_EQ(2 * ft, box.edge3.mag());
}

TEST_F(SeamRegionTest, globalCoordinatesShiftPositionsAndTurnOnlyTheDipDirection) {
    model.useFieldUnits = true;
    model.referencePoint = DVect3(100, 0, 0); // ft
    model.azimuth = 30.0;
    seam.setUsesGlobalCoordinate(true);
    seam.setOrigin(DVect3(110, 20, -30));
    seam.setDip(20.0);
    seam.setDipDirection(30.0);
    auto boxRegion = region();
    auto& box = static_cast<RectExclude&>(*boxRegion);

    std::vector<DVect3> c;
    // The expected box starts at (110, 20, -30) - (100, 0, 0) = (10, 20, -30) ft. Its dip
    // direction is 30 - 30 = 0 degrees, while the dip of 20 degrees is unaffected by the azimuth.
    Util::calculateCubeVertices(6 * ft, 8 * ft, 2 * ft, DVect3(10, 20, -30) * ft, 20 * deg, 0.0, c);
    for (int i = 0; i < 3; ++i) {
        // Vertex 3 is the region's corner; vertices 0 and 7 are the far ends of its first and
        // third edges.
        EXPECT_NEAR(c[3][i], box.corner[i], 1e-12);
        EXPECT_NEAR((c[0] - c[3])[i], box.edge1[i], 1e-12);
        EXPECT_NEAR((c[7] - c[3])[i], box.edge3[i], 1e-12);
    }
}

TEST(ResolutionRegion, ownedByItsSpecificationInMetres) {
    ModelData model;
    model.useFieldUnits = true;
    ResolutionSpecification spec;
    spec.origin = DVect3(10, 0, -10);
    spec.thickness = 2.0;
    spec.length = 5.0;
    spec.width = 90.0;

    struct Case {
        int32_t type, shape;
        int kind;
        bool ownResolution;
    };
    // Type 0 gives a plane whatever its shape, here 2. Types 1 and 2 choose by shape, and an
    // unknown shape or type gives null.
    const Case cases[] = {{0, 2, Exclude::Plane, true},  {1, 0, Exclude::Box, true}, {2, 1, Exclude::Arc, true},
                          {1, 2, Exclude::Prism, false}, {1, 3, -1, false},          {3, 0, -1, false}};
    for (const Case& c : cases) {
        spec.seamType = c.type;
        spec.shape = c.shape;
        std::unique_ptr<Exclude> r(Exclude::createFromResolution(model, spec));
        if (c.kind < 0) {
            EXPECT_EQ(nullptr, r);
            continue;
        }
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(c.kind, r->kind);
        EXPECT_EQ(c.ownResolution, r->ownResolution);
        // Unlike a region made from a seam, this one has an owner: the address of the
        // specification, which must stay in place as long as queries compare against it.
        EXPECT_EQ(&spec, r->owner);
    }

    spec.seamType = ResolutionSpecification::ClosedVolume;
    spec.shape = ResolutionSpecification::Cylinder;
    std::unique_ptr<Exclude> r(Exclude::createFromResolution(model, spec));
    auto& arc = static_cast<ArcExclude&>(*r);
    EXPECT_EQ(DVect3(10, 0, -10) * ft, arc.axisStart);
    EXPECT_DOUBLE_EQ(1.0 * ft, arc.radius);
    EXPECT_DOUBLE_EQ(90 * deg, arc.angle); // the width is an angle here
}
