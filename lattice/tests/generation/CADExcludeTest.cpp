/*
 * Builds a cube with an inner crack triangle as DXF text, reads it back, and checks which points
 * the region made from it keeps, which boundary bits it gives them and which normal it reports.
 * Each test pairs the drawing with a layer table: the drawing supplies geometry by layer name, and
 * the table decides what kind of boundary that geometry is. Most tests call build and then query
 * the region directly. The last two go through ExclusionRegions, which also sets the model's
 * extent and places the region in the global list.
 */
#include "../dxf/DXFTestSupport.h"

#include "assembly/Global.h"
#include "generation/CADExclude.h"
#include "generation/ExcludeContainer.h"
#include "generation/ExclusionRegions.h"
#include "gorsk/Exception.h"
#include "model/CADData.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace morvellattice;

namespace {

constexpr uint64_t freeBit = 0x100000000;
// The three roller bits together: 0x10000 + 0x20000 + 0x40000 = 0x70000, so a fixed facet holds a
// node along x, y and z.
constexpr uint64_t fixAll = 0x70000;
constexpr uint64_t rollX = 0x10000;
constexpr uint64_t rollY = 0x20000;
constexpr uint64_t rollZ = 0x40000;

std::string num(double v) { return std::to_string(v); }

// A 3DFACE on layer with corners a, b, c, d (split along a-c into facets).
std::string face(const std::string& layer, const DVect3& a, const DVect3& b, const DVect3& c, const DVect3& d) {
    std::string t = "0 3DFACE 8 " + layer;
    const DVect3 corners[4] = {a, b, c, d};
    // The corner index is the second digit of the DXF group code, so the third corner (k = 2) is
    // written under codes 12, 22 and 32.
    for (int k = 0; k < 4; ++k)
        t += " 1" + std::to_string(k) + " " + num(corners[k].x()) + " 2" + std::to_string(k) + " " +
             num(corners[k].y()) + " 3" + std::to_string(k) + " " + num(corners[k].z());
    // The closing blank keeps the last coordinate apart from the next face's leading 0, since the
    // faces are joined without a separator.
    return t + " ";
}

// The cube [0, 10]^3, one layer per face, and a layer CRACK holding one
// triangle in the plane x = 5 that reaches up to z = 20.
std::string cubeDrawing() {
    const double s = 10.0;
    std::string t;
    // Corner order matters twice. The a-c split puts the shared diagonal of this face on x = y,
    // and the order a, b, c sets the facet normal: (10, 0, 0) x (10, 10, 0) points along +z, into
    // the cube.
    t += face("BASE", {0, 0, 0}, {s, 0, 0}, {s, s, 0}, {0, s, 0});
    t += face("TOP", {0, 0, s}, {s, 0, s}, {s, s, s}, {0, s, s});
    t += face("WEST", {0, 0, 0}, {0, s, 0}, {0, s, s}, {0, 0, s});
    t += face("EAST", {s, 0, 0}, {s, s, 0}, {s, s, s}, {s, 0, s});
    t += face("SOUTH", {0, 0, 0}, {s, 0, 0}, {s, 0, s}, {0, 0, s});
    t += face("NORTH", {0, s, 0}, {s, s, 0}, {s, s, s}, {0, s, s});
    // Repeating the third corner turns the quad into a triangle. Its second half, a-c-d, has no
    // area, and the counts of 13 facets further down rely on it adding none.
    t += face("CRACK", {5, 2, 2}, {5, 8, 2}, {5, 5, 20}, {5, 5, 20});
    return dxftest::entitiesFile(t);
}

CADLayer layer(const char* name, int kind) {
    CADLayer l;
    l.name = name;
    l.kind = kind;
    return l;
}

// Base fixed, top free, both x walls roller x, south roller y, north
// roller z; CRACK of the given kind.
CADData cubeLayers(int crackKind = CADLayer::SeamLayer) {
    CADData cad;
    cad.layers = {layer("BASE", CADLayer::Fixed),    layer("TOP", CADLayer::Free),
                  layer("WEST", CADLayer::RollerX),  layer("EAST", CADLayer::RollerX),
                  layer("SOUTH", CADLayer::RollerY), layer("NORTH", CADLayer::RollerZ),
                  layer("CRACK", crackKind)};
    return cad;
}

class CubeDrawingTest : public ::testing::Test {
protected:
    // gtest makes a new fixture for each test, so every test reads its own drawing and cannot see
    // changes made by another.
    void SetUp() override { dxftest::readText(drawing, cubeDrawing()); }

    DXFData drawing;
};

// The box holds min and max in turn for x, y and z, so component 5 is the highest z. Taking the
// array by reference makes a list of the wrong length fail to compile.
void expectBox(const CADExclude& region, const double (&expected)[6]) {
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(region.box[i], expected[i]) << "box component " << i;
}

} // namespace

TEST_F(CubeDrawingTest, boundaryLayersFillTheirClassesInFacetOrder) {
    CADExclude region(1.0);
    region.build(cubeLayers(), &drawing);

    EXPECT_EQ(region.freeCount, 2);
    EXPECT_EQ(region.fixedCount, 2);
    EXPECT_EQ(region.rollerXCount, 4); // two layers of one class share its set
    EXPECT_EQ(region.rollerYCount, 2);
    EXPECT_EQ(region.rollerZCount, 2);
    // Fatal on a mismatch, because the checks below index the facets up to 10.
    ASSERT_EQ(region.facets.size(), 12);
    // free (top), fixed (base), roller x (west, east), roller y, roller z
    const double firstZ[] = {10, 10, 0, 0};
    // Each layer gives two facets, so 0 and 1 are the top at z = 10 and 2 and 3 the base at z = 0.
    // The class decides this order, not the table, where BASE stands before TOP.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(region.facets[i].t1.z(), firstZ[i]) << i;
    EXPECT_EQ(region.facets[4].t1.x(), 0.0);
    EXPECT_EQ(region.facets[6].t1.x(), 10.0);
    EXPECT_EQ(region.facets[8].t1.y(), 0.0);
    EXPECT_EQ(region.facets[10].t1.y(), 10.0);
    // The crack is a seam here, so its tip at z = 20 must not stretch the box.
    expectBox(region, {0, 10, 0, 10, 0, 10});
    EXPECT_EQ(region.kind, Exclude::Cad);
    EXPECT_FALSE(region.ownResolution);
    EXPECT_EQ(region.owner, nullptr);
}

TEST_F(CubeDrawingTest, pointsInsideKeepTheirNodeAndNearOnesTakeTheFacetClass) {
    CADExclude region(1.0);
    region.build(cubeLayers(), &drawing);

    struct Case {
        DVect3 p;
        double scale;
        bool excluded;
        uint64_t bits;
        DVect3 normal; // expected boundaryNormal when bits are given
    };
    // A point takes a class when a facet lies within scale x resolution: 0.5 above the base is
    // within 1.0 x 1.0 but not within 0.4 x 1.0. Normals follow the corner order of the face, not
    // the outward side, which is why west and east both expect +x and south and north both expect
    // -y.
    const Case cases[] = {
        {{6, 4, 5}, 1.0, false, 0, {}},
        {{5, 5, 5}, 1.0, false, 0, {}}, // every ray passes a shared diagonal
        {{4, 3, 0.5}, 1.0, false, fixAll, {0, 0, 1}},
        {{4, 3, 0.5}, 0.4, false, 0, {}}, // beyond scale x resolution
        {{4, 3, 9.5}, 1.0, false, freeBit, {0, 0, 1}},
        {{0.5, 3, 6}, 1.0, false, rollX, {1, 0, 0}},
        {{9.5, 3, 6}, 1.0, false, rollX, {1, 0, 0}},
        {{4, 0.5, 6}, 1.0, false, rollY, {0, -1, 0}},
        {{4, 9.5, 6}, 1.0, false, rollZ, {0, -1, 0}},
        {{4, 9.5, 0.5}, 1.0, false, rollZ, {0, -1, 0}}, // fixed and roller z: roller z comes last
        {{4, 0.5, 0.5}, 1.0, false, rollY, {0, -1, 0}}, // fixed and roller y
        {{0, 3, 6}, 1.0, false, rollX, {1, 0, 0}},      // on the box face: x and y rays disagree, z decides
        {{11, 3, 6}, 1.0, true, 0, {}},
        {{-0.5, 3, 6}, 1.0, true, 0, {}},
        {{4, 3, -0.5}, 1.0, true, 0, {}}, // near the base, but outside
        {{4, 3, 0.0}, 1.0, false, fixAll, {0, 0, 1}},
        {{4, 4, 0.5}, 1.0, false, 0, {}}, // projects onto the base's diagonal: on no facet's inside
    };
    constexpr uint64_t earlier = 0x8; // bits already set stay set
    // Not a unit vector, so it cannot be mistaken for a facet normal. It is put back before each
    // case because testPoint writes to the region's own member.
    const DVect3 untouched(7, 7, 7);
    for (const Case& c : cases) {
        region.boundaryNormal = untouched;
        uint64_t bits = earlier;
        EXPECT_EQ(region.testPoint(c.p, bits, c.scale, true), c.excluded)
            << c.p.x() << " " << c.p.y() << " " << c.p.z();
        // New bits are added to the old ones: near the base 0x8 becomes 0x70008.
        EXPECT_EQ(bits, earlier | c.bits) << c.p.x() << " " << c.p.y() << " " << c.p.z();
        EXPECT_EQ(region.boundaryNormal, c.bits ? c.normal : untouched) << c.p.x() << " " << c.p.y() << " " << c.p.z();
    }
}

TEST_F(CubeDrawingTest, locateReportsTheClassAndLeavesTheNormalAloneWithoutOne) {
    CADExclude region(1.0);
    region.build(cubeLayers(), &drawing);

    // Starts at a value that is no expected answer, so the -1 below proves that locate wrote it.
    // Note the opposite sense of the results: locate returns true for a point inside, testPoint
    // returns true for one that is excluded.
    int32_t cls = 99;
    DVect3 normal(7, 7, 7);
    EXPECT_TRUE(region.locate({6, 4, 5}, cls, normal, 1.0));
    EXPECT_EQ(cls, -1);
    EXPECT_EQ(normal, DVect3(7, 7, 7));
    EXPECT_TRUE(region.locate({4, 3, 9.5}, cls, normal, 1.0));
    EXPECT_EQ(cls, CADExclude::FreeClass);
    EXPECT_EQ(normal, DVect3(0, 0, 1));
    // The previous call left FreeClass in cls, so this also shows that a point outside resets the
    // class even when a facet is only 0.5 away.
    EXPECT_FALSE(region.locate({4, 3, -0.5}, cls, normal, 1.0));
    EXPECT_EQ(cls, -1);
    EXPECT_TRUE(region.zRayInside({6, 4, 5}));
    EXPECT_FALSE(region.zRayInside({6, 4, 11}));
}

TEST_F(CubeDrawingTest, onlyBoundaryKindsContributeTriangles) {
    // The crack triangle at x = 5 reaches up to z = 20; (5.2, 4, 4) lies
    // 0.2 from it.
    struct Case {
        int kind;
        int facets;
        // The test point is at least 4 from every cube wall, far beyond the reach of 1.0, so a bit
        // set there can come from the crack alone.
        uint64_t bitsNearCrack;
        double maxZ;
    };
    const Case cases[] = {
        {CADLayer::SeamLayer, 12, 0, 10},   {CADLayer::ExcavationLayer, 12, 0, 10},
        {CADLayer::Fluid, 12, 0, 10},       {CADLayer::WaterTable, 12, 0, 10},
        {CADLayer::Domain, 12, 0, 10},      {CADLayer::ExcludeJoint, 12, 0, 10},
        {CADLayer::Joint, 12, 0, 10},       {CADLayer::None, 12, 0, 10},
        {CADLayer::Free, 13, freeBit, 20},  {CADLayer::Fixed, 13, fixAll, 20},
        {CADLayer::RollerZ, 13, rollZ, 20},
    };
    for (const Case& c : cases) {
        CADExclude region(1.0);
        region.build(cubeLayers(c.kind), &drawing);
        EXPECT_EQ(region.facets.size(), c.facets) << "kind " << c.kind;
        EXPECT_EQ(region.box[5], c.maxZ) << "kind " << c.kind;
        uint64_t bits = 0;
        EXPECT_FALSE(region.testPoint({5.2, 4, 4}, bits, 1.0, false)) << "kind " << c.kind;
        EXPECT_EQ(bits, c.bitsNearCrack) << "kind " << c.kind;
    }
}

TEST_F(CubeDrawingTest, layerKindOutsideTheTableIsRefused) {
    for (int kind : {13, -1, 1000}) {
        CADData cad = cubeLayers();
        // The bad entry names a layer that exists in the drawing and sits between valid ones, so
        // the refusal has to come from its kind.
        cad.layers.insert(1, layer("TOP", kind));
        CADExclude region(1.0);
        try {
            region.build(cad, &drawing);
            ADD_FAILURE() << "kind " << kind << " accepted";
        } catch (const Exception& e) {
            // The match is exact and includes the newline at the end of the message.
            EXPECT_STREQ(e.what(), "Invalid CAD layer boundary type\n");
        }
    }
}

TEST_F(CubeDrawingTest, surfacesThatEncloseNothingKeepNoNode) {
    // Unknown layer names, no layers, a null drawing, and one flat face
    // (its box has no depth, and rays in its plane never cross it).
    struct Case {
        const char* what;
        CADData cad;
        bool withDrawing;
    };
    CADData unknown;
    unknown.layers = {layer("NOSUCHLAYER", CADLayer::Fixed)};
    CADData flat;
    flat.layers = {layer("BASE", CADLayer::Fixed)};
    const Case cases[] = {
        {"unknown names", unknown, true},
        {"no layers", CADData(), true},
        {"no drawing", cubeLayers(), false},
        {"one flat face", flat, true},
    };
    for (const Case& c : cases) {
        CADExclude region(1.0);
        // build accepts a null drawing without throwing, whereas createCADExclude throws for one,
        // as the last test shows.
        region.build(c.cad, c.withDrawing ? &drawing : nullptr);
        // The second point lies on the flat face itself and must still be excluded without a
        // class. The origin would fall inside a box whose components were all zero, so it tells
        // such a box from an empty one.
        for (const DVect3& p : {DVect3(6, 4, 5), DVect3(4, 3, 0), DVect3(0, 0, 0)}) {
            uint64_t bits = 0;
            EXPECT_TRUE(region.testPoint(p, bits, 1.0, false)) << c.what;
            EXPECT_EQ(bits, 0u) << c.what;
        }
    }
}

TEST_F(CubeDrawingTest, openTubeIsInsideWhenXAndYRaysAgree) {
    // Walls only: the z ray would find no crossing, but it is not cast when
    // the x and y rays agree.
    CADData tube;
    tube.layers = {layer("WEST", CADLayer::RollerX), layer("EAST", CADLayer::RollerX),
                   layer("SOUTH", CADLayer::RollerY), layer("NORTH", CADLayer::RollerZ)};
    CADExclude region(1.0);
    region.build(tube, &drawing);
    // Shows that the z ray alone would give the wrong answer for this point, so the result below
    // must rest on the x and y rays.
    EXPECT_FALSE(region.zRayInside({6, 4, 5}));
    uint64_t bits = 0;
    EXPECT_FALSE(region.testPoint({6, 4, 5}, bits, 1.0, false));
    EXPECT_EQ(bits, 0u);
}

TEST_F(CubeDrawingTest, rebuildReplacesTheEarlierTriangles) {
    CADExclude region(1.0);
    region.build(cubeLayers(CADLayer::Free), &drawing);
    // The first build leaves 3 free facets, 13 in total, and a box up to z = 20. Facets or bounds
    // carried over would show as 5, 25 or 20 in the checks.
    region.build(cubeLayers(), &drawing);
    EXPECT_EQ(region.freeCount, 2);
    EXPECT_EQ(region.facets.size(), 12);
    expectBox(region, {0, 10, 0, 10, 0, 10});
}

TEST_F(CubeDrawingTest, modelTakesItsExtentFromTheDrawingAndTheRegionLeadsTheList) {
    Global global(nullptr);
    global.geometry().resolution = 2.0;
    global.geometry().exclusionBox[0] = {-50, 50};
    global.geometry().exclusionBox[1] = {-50, 50};
    global.geometry().exclusionBox[2] = {-50, 50};
    auto* earlier = new Exclude; // gives nothing, excludes nothing
    // The container has to be in place before pushFront, which reaches it through
    // global.excludes(). The test itself deletes neither the container nor the region.
    global.adoptExcludes(new ExcludeContainer);
    global.excludes()->pushFront(earlier);

    ModelData model;
    model.cadData = cubeLayers();
    model.dxfData = &drawing;
    ExclusionRegions::createCADExclude(global, model);

    // The drawing's bounds include the crack up to z = 20.
    EXPECT_EQ(global.geometry().outerMin, DVect3(0, 0, 0));
    EXPECT_EQ(global.geometry().outerMax, DVect3(10, 10, 20));
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(global.geometry().modelMin[i], -3.1, 1e-12) << i; // 1.55 x resolution wider
        // For z this gives 20 + 1.55 x 2.0 = 23.1, so the margin goes on top of the crack's tip,
        // not the cube's top.
        EXPECT_NEAR(global.geometry().modelMax[i], global.geometry().outerMax[i] + 3.1, 1e-12) << i;
    }
    EXPECT_EQ(global.geometry().exclusionBox[2].max, 50.0);

    // The cast yields null if some other region leads the list, and the fatal check then stops the
    // test before the pointer is used.
    auto* region = dynamic_cast<CADExclude*>(global.excludes()->head());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->next, earlier);
    EXPECT_EQ(region->resolution, 2.0);
    EXPECT_EQ(region->facets.size(), 12);

    uint64_t bits = 0;
    // 1.5 above the base is within reach only because the region took the model's resolution of
    // 2.0; at 1.0 no bits would be set.
    EXPECT_FALSE(ExclusionRegions::isExcluded(global, {4, 3, 1.5}, bits, 1.0, nullptr, false));
    EXPECT_EQ(bits, fixAll);
    bits = 0;
    // z = 12 is within the drawing's bounds but above the cube. The seam does not enclose it, and
    // a point outside gets no bits although the top is just 2.0 away.
    EXPECT_TRUE(ExclusionRegions::isExcluded(global, {4, 3, 12}, bits, 1.0, nullptr, false));
    EXPECT_EQ(bits, 0u);
}

TEST_F(CubeDrawingTest, failedCreationLeavesTheModelAsItWas) {
    Global global(nullptr);
    global.geometry().resolution = 1.0;
    global.geometry().modelMin = DVect3(-1, -1, -1);

    ModelData model;
    model.cadData = cubeLayers(13);
    model.dxfData = &drawing;
    EXPECT_THROW(ExclusionRegions::createCADExclude(global, model), Exception);
    // Restores valid layers first, so that the second throw can come only from the null drawing.
    model.cadData = cubeLayers();
    model.dxfData = nullptr;
    EXPECT_THROW(ExclusionRegions::createCADExclude(global, model), Exception);

    EXPECT_EQ(global.geometry().modelMin, DVect3(-1, -1, -1));
    // Either outcome will do, no container at all or an empty one; what matters is that no
    // half-built region is left in the list.
    EXPECT_TRUE(!global.excludes() || !global.excludes()->head());
}
