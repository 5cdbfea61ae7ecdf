// The shape primitives of the model sketch: face counts, corner counts and
// the placement the sketch relies on (tolerance 1e-12 on unit sizes).

#include "plotitems/sketch/SketchShapes.h"

#include "cassel/DI2Polygons.h"

#include <gtest/gtest.h>

#include <QVector>
#include <cmath>
#include <functional>

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double tol = 1e-12;

void expectNear(const DVect3& expected, const DVect3& actual) {
    EXPECT_NEAR(expected.x(), actual.x(), tol);
    EXPECT_NEAR(expected.y(), actual.y(), tol);
    EXPECT_NEAR(expected.z(), actual.z(), tol);
}

// One row of the table below: draw fills an empty polygon set, faces is the count it must leave
// there, and cornersOfFirst is read only when faces is not 0.
struct Case {
    const char* name;
    std::function<void(SketchShapes&)> draw;
    int faces;
    int cornersOfFirst;
};

TEST(SketchShapes, facesAndCornersOfEachPrimitive) {
    const DVect3 o(0, 0, 0);
    // A full turn of 24 segments makes steps of 15 degrees, and 100 / 15 = 6.67 comes to 7 faces.
    // The quarter cap has 90 / 15 = 6 steps, so 7 ring corners plus the centre at both ends, 9.
    // The rows pass 3 as the element number; addSphere takes it last, the others first.
    const Case cases[] = {
        {"box", [&](SketchShapes& s) { s.addBox(3, o, DVect3(2, 2, 2)); }, 6, 4},
        {"cylinder of 20 sides", [&](SketchShapes& s) { s.addCylinder(3, o, DVect3(0, 0, 1), 1, 1, 20); }, 20, 4},
        {"cylinder of no side", [&](SketchShapes& s) { s.addCylinder(3, o, DVect3(0, 0, 1), 1, 1, 0); }, 0, 0},
        {"side over 100 degrees: 7 steps of 15",
         [&](SketchShapes& s) { s.addCylinderSide(3, o, DVect3(1, 0, 0), 2, 24, 0, 0, 100); }, 7, 4},
        {"side over 360 degrees", [&](SketchShapes& s) { s.addCylinderSide(3, o, DVect3(1, 0, 0), 2, 24, 0, 0, 360); },
         24, 4},
        {"side over 0 degrees", [&](SketchShapes& s) { s.addCylinderSide(3, o, DVect3(1, 0, 0), 2, 24, 0, 0, 0); }, 0,
         0},
        {"full cap: a ring of n + 1 corners",
         [&](SketchShapes& s) { s.addCap(3, o, DVect3(1, 0, 0), 1, 24, 0, 0, 360); }, 1, 25},
        {"quarter cap: centre, 7 ring corners, centre",
         [&](SketchShapes& s) { s.addCap(3, o, DVect3(1, 0, 0), 1, 24, 0, 0, 90); }, 1, 9},
        {"disc", [&](SketchShapes& s) { s.addDisc(3, o, DVect3(-1, 0, 0), 1, 16); }, 1, 16},
        {"rectangle", [&](SketchShapes& s) { s.addRectangle(3, o, 0.3, 0.2, 2, 4); }, 1, 4},
        {"sphere: 24 + 240 + 24 faces", [&](SketchShapes& s) { s.addSphere(o, 1, 3); }, 288, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        morvel3d::DI2Polygons polygons;
        SketchShapes shapes(polygons);
        c.draw(shapes);
        // A wrong count ends the whole test here, the later cases included, because front() below
        // must not be called on an empty set.
        ASSERT_EQ(c.faces, polygons.polygons().size());
        if (c.faces == 0) continue;
        EXPECT_EQ(c.cornersOfFirst, polygons.polygons().front().corners.size());
        for (const auto& p : polygons.polygons())
            EXPECT_EQ(3u, p.object) << "every face is tied to its element";
    }
}

TEST(SketchShapes, boxEndsAtItsCornerInXAndZAndIsCentredInY) {
    morvel3d::DI2Polygons polygons;
    // The point passed is the high end in x and z but the middle in y: size 2 from (0, 0, 0) spans
    // -2 to 0, -1 to 1 and -2 to 0.
    SketchShapes(polygons).addBox(0, DVect3(0, 0, 0), DVect3(2, 2, 2));
    DCube extent = polygons.getExtent();
    expectNear(DVect3(-2, -1, -2), extent.lower());
    expectNear(DVect3(0, 1, 0), extent.upper());
    // the first face lies at the low y side, corners as listed
    const auto& first = polygons.polygons().front().corners;
    expectNear(DVect3(-2, -1, -2), first[0]);
    expectNear(DVect3(0, -1, -2), first[1]);
    expectNear(DVect3(0, -1, 0), first[2]);
    expectNear(DVect3(-2, -1, 0), first[3]);
}

TEST(SketchShapes, cylinderRingStartsAndTurnsAsItsAxisSays) {
    struct Axis {
        // start is the direction of the first ring corner and toward that of a quarter turn later;
        // both are unit vectors, scaled by the radius 2 in the checks.
        DVect3 axis, start, toward;
    };
    const Axis axes[] = {{DVect3(0, 0, 1), DVect3(0, -1, 0), DVect3(1, 0, 0)},
                         {DVect3(1, 0, 0), DVect3(0, 0, -1), DVect3(0, 1, 0)}};
    for (const Axis& a : axes) {
        morvel3d::DI2Polygons polygons;
        // With 4 sides one step is 90 degrees, so the first quad alone shows where the ring starts
        // and which way it turns.
        SketchShapes(polygons).addCylinder(0, DVect3(0, 0, 0), a.axis * 5.0, 2, 2, 4);
        const auto& quad = polygons.polygons().front().corners;
        // corners: a + r offset(1), a + r offset(0), b + r offset(0), b + r offset(1)
        expectNear(a.start * 2.0, quad[1]);
        expectNear(a.toward * 2.0, quad[0]);
        expectNear(a.start * 2.0 + a.axis * 5.0, quad[2]);
    }
}

TEST(SketchShapes, frustumNarrowsToItsEndRadius) {
    morvel3d::DI2Polygons polygons;
    SketchShapes(polygons).addCylinder(0, DVect3(0, 0, 0), DVect3(10, 0, 0), 4, 2, 20);
    for (const auto& quad : polygons.polygons()) {
        // Corner 0 lies on the starting ring, centred on the origin, so its length is the radius
        // there; corner 2 lies on the end ring and is measured from (10, 0, 0).
        EXPECT_NEAR(4.0, quad.corners[0].mag(), tol);
        EXPECT_NEAR(2.0, (quad.corners[2] - DVect3(10, 0, 0)).mag(), tol);
    }
}

TEST(SketchShapes, cylinderSideReturnsItsLastGeneratorAtBothEnds) {
    // dip 0: the rings' plane normal m is (0, 0, 1); along east w = m x u
    // is north, and a quarter sweep ends at m
    morvel3d::DI2Polygons polygons;
    const DVect3 a(0, 0, 0), b(3, 0, 0);
    // The returned pair holds the point at b first, then the one at a. The 2 is a diameter, as the
    // distance of 1 checked below shows, and 90 degrees in steps of 360 / 24 = 15 make the 6
    // faces.
    const auto [atB, atA] = SketchShapes(polygons).addCylinderSide(0, a, b, 2, 24, 0, 0, 90);
    ASSERT_EQ(6, polygons.polygons().size());
    const auto& last = polygons.polygons().back().corners;
    expectNear(last[3], atB);
    expectNear(last[0], atA);
    EXPECT_NEAR(1.0, (atA - a).mag(), tol);
    expectNear(DVect3(0, std::cos(pi / 2), std::sin(pi / 2)), atA);
    expectNear(b + DVect3(0, 0, 1), atB);
}

TEST(SketchShapes, discOfAnEastNormalLiesInTheNorthUpPlane) {
    morvel3d::DI2Polygons polygons;
    SketchShapes(polygons).addDisc(0, DVect3(5, 0, 0), DVect3(-1, 0, 0), 2, 16);
    for (const DVect3& c : polygons.polygons().front().corners) {
        EXPECT_NEAR(5.0, c.x(), tol);
        EXPECT_NEAR(2.0, (c - DVect3(5, 0, 0)).mag(), tol);
    }
}

TEST(SketchShapes, sphereCornersLieOnItsSurfaceFromPoleToPole) {
    morvel3d::DI2Polygons polygons;
    const DVect3 centre(1, 2, 3);
    SketchShapes(polygons).addSphere(centre, 0.5, 0);
    const DCube extent = polygons.getExtent();
    // Reaching 0.5 from the centre on all six sides shows that the sphere is whole; the distance
    // check below would also pass for a part of it.
    expectNear(DVect3(0.5, 1.5, 2.5), extent.lower());
    expectNear(DVect3(1.5, 2.5, 3.5), extent.upper());
    for (const auto& face : polygons.polygons())
        for (const DVect3& c : face.corners)
            EXPECT_NEAR(0.5, (c - centre).mag(), tol);
}

} // namespace
