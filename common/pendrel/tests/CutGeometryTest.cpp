// Clipping of faces and edges by a plane and the list operations of the
// cut-plane geometry base, against hand-computed answers (areas, crossing
// points, interpolated data; 1e-12).

#include "cassel/CPPlane.h"

#include "FaceMeasures.h"
#include "HalfSpace.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace morvel3d;
using testsupport::areaOf;
using testsupport::HalfSpace;

constexpr double tol = 1e-12;

// The unit square in z = 0, counter-clockwise about +z, each corner's
// value its x.
CPFace square(double z = 0.0, QVariant tag = QVariant()) {
    CPFace f(tag);
    // The corner values are equal to x, so linear interpolation must give any new corner its own x
    // as well.
    for (DVect3 p : {DVect3(0, 0, z), DVect3(1, 0, z), DVect3(1, 1, z), DVect3(0, 1, z)})
        f.addVertex(CPVertex(p, p.x()));
    return f;
}

// The six outward faces of the unit cube.
CPFaceArray unitCube() {
    // Corners 0 to 3 lie at z = 0 and 4 to 7 directly above them at z = 1.
    const DVect3 c[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    CPFaceArray solid;
    for (int i = 0; i < 6; ++i) {
        CPFace f{QVariant(i)};
        for (int k : faces[i])
            f.addVertex(CPVertex(c[k], c[k].x()));
        solid.push_back(f);
    }
    return solid;
}

TEST(CutPlaneClipping, FacesKeepTheirPartInFrontWithInterpolatedData) {
    struct Case {
        // The origin is any point of the plane, and the normal points to the side that is kept.
        DVect3 origin, normal;
        bool kept;
        // The corners left in the output, also when the call returns false: a face that touches
        // the plane with one side leaves two, too few for a face.
        std::size_t corners;
        double area;
    };
    // For the corner's triangle the plane is x + y = 1.5. It cuts the sides at (1, 0.5) and (0.5,
    // 1), leaving a right triangle with legs of 0.5 and an area of 0.125.
    const Case cases[] = {
        {{0.5, 0, 0}, {1, 0, 0}, true, 4, 0.5},
        {{0.25, 0, 0}, {-2, 0, 0}, true, 4, 0.25},    // the direction need not be of unit length
        {{0.75, 0.75, 0}, {1, 1, 0}, true, 3, 0.125}, // a corner's triangle left
        {{0.5, 0.5, 0}, {1, 1, 0}, true, 3, 0.5},     // through two corners: each once
        {{0, 0, 0}, {1, 0, 0}, true, 4, 1.0},         // corners on the plane are in front
        {{1, 0, 0}, {1, 0, 0}, false, 2, 0.0},        // only the side on the plane is left
        {{2, 0, 0}, {1, 0, 0}, false, 0, 0.0},
        {{9, 9, 9}, {0, 0, 0}, true, 4, 1.0}, // a zero direction keeps everything
    };
    for (const Case& c : cases) {
        CPFace out;
        EXPECT_EQ(CPPlane::isFaceOnPlaneFrontside(c.origin, c.normal, square(), &out), c.kept) << c.normal.x();
        EXPECT_EQ(out.size(), c.corners) << c.normal.x();
        // The z component is signed, so a clipped face that came out turned over would fail as
        // well.
        EXPECT_NEAR(areaOf(out).z(), c.area, tol) << "orientation kept, " << c.normal.x();
        for (const CPVertex& v : out.vertices)
            EXPECT_NEAR(v.value(), v.position.x(), tol);
    }
}

TEST(CutPlaneClipping, EdgesAndCrossings) {
    // The value rises by 5 for each unit of x, from 10 to 30, so the crossing at x = 3 must carry
    // 25.
    CPEdge e(CPVertex(DVect3(0, 0, 0), 10.0), CPVertex(DVect3(4, 0, 0), 30.0));
    e.flags = 7;
    struct Case {
        double at; // plane x = at, normal +x
        bool kept;
        DVect3 first, second;
        quint32 flags;
    };
    // An edge is either returned whole or rebuilt from its kept end to the crossing. A rebuilt
    // edge has no flags, even when it has shrunk to the one point at x = 4.
    const Case cases[] = {
        {-1, true, {0, 0, 0}, {4, 0, 0}, 7}, // whole, its flags with it
        {1, true, {4, 0, 0}, {1, 0, 0}, 0},  // the kept end first
        {4, true, {4, 0, 0}, {4, 0, 0}, 0},
        {5, false, {}, {}, 0},
    };
    for (const Case& c : cases) {
        CPEdge out;
        EXPECT_EQ(CPPlane::isEdgeOnPlaneFrontside({c.at, 0, 0}, {1, 0, 0}, e, &out), c.kept) << c.at;
        // For an edge that is not kept, nothing is asked of the output.
        if (!c.kept) continue;
        EXPECT_EQ(out.first.position, c.first) << c.at;
        EXPECT_EQ(out.second.position, c.second) << c.at;
        EXPECT_EQ(out.flags, c.flags) << c.at;
    }
    CPVertex x;
    // The normal points the other way here, which makes no difference to where the edge crosses.
    ASSERT_TRUE(CPPlane::isEdgeOnPlane({3, 0, 0}, {-1, 0, 0}, e, &x));
    EXPECT_NEAR(x.position.x(), 3.0, tol);
    EXPECT_NEAR(x.value(), 25.0, tol);
    // Such an edge has no single crossing point, so it counts as not crossing.
    EXPECT_FALSE(CPPlane::isEdgeOnPlane({0, 0, 0}, {0, 0, 1}, e, &x)) << "an edge lying in the plane";
    EXPECT_FALSE(CPPlane::isEdgeOnPlane({5, 0, 0}, {1, 0, 0}, e, &x));
}

TEST(CutPlaneClipping, SectionsOfASolidAreClosedPolygonsTurnedByTheNormal) {
    const CPFaceArray cube = unitCube();
    // Runs the same section with the normal up and then down. The polygon must turn with it, so
    // its signed area is 1 and then -1.
    for (const double sense : {1.0, -1.0}) {
        CPEdgeArray edges;
        // The four side faces give one edge each, while the bottom and the top don't reach z =
        // 0.25.
        ASSERT_TRUE(CPPlane::isFaceListOnPlane({0, 0, 0.25}, {0, 0, sense}, cube, &edges));
        EXPECT_EQ(edges.size(), 4u);
        CPFaceArray sections;
        CPPlane::createFacesFromEdges(edges, {0, 0, sense}, &sections);
        ASSERT_EQ(sections.size(), 1u);
        const CPFace& s = sections[0];
        EXPECT_EQ(s.tag, QVariant(0));
        EXPECT_EQ(s.size(), 4u);
        EXPECT_NEAR(areaOf(s).z(), sense, tol);
        for (const CPVertex& v : s.vertices)
            EXPECT_NEAR(v.position.z(), 0.25, tol);
    }
    // two cells side by side give two sections, numbered in order
    CPFaceArray two = unitCube();
    // The second cube is shifted by 3, which leaves a gap of 2. The eight edges therefore share no
    // ends and must be joined into two separate polygons.
    for (const CPFace& f : unitCube()) {
        CPFace moved(f.tag);
        for (const CPVertex& v : f.vertices)
            moved.addVertex(CPVertex(v.position + DVect3(3, 0, 0)));
        two.push_back(moved);
    }
    CPEdgeArray edges;
    CPPlane::isFaceListOnPlane({0, 0, 0.5}, {0, 0, 1}, two, &edges);
    CPFaceArray sections;
    CPPlane::createFacesFromEdges(edges, {0, 0, 1}, &sections);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[1].tag, QVariant(1));
    EXPECT_FALSE(CPPlane::isFaceListOnPlane({0, 0, 2}, {0, 0, 1}, two, &edges));
}

TEST(CutPlaneGeometry, ListOperationsOfTheBase) {
    HalfSpace cut;
    // Cuts the unit cube in half at x = 0.5 and keeps the side of larger x.
    cut.initialize({0.5, 0, 0}, {1, 0, 0}, {});
    const CPFaceArray cube = unitCube();
    CPFaceArray front, back;
    EXPECT_TRUE(cut.isSolidOnFrontside(cube, &front));
    EXPECT_TRUE(cut.isSolidOnBackside(cube, &back));
    // The front has the whole face at x = 1 and halves of the four faces that the plane crosses.
    // The back has the same with the face at x = 0.
    EXPECT_EQ(front.size(), 5u) << "the face at x = 0 lies behind";
    EXPECT_EQ(back.size(), 5u);
    // The lengths of the area vectors are added, because the faces point in different directions
    // and the vectors themselves would partly cancel.
    double frontArea = 0;
    for (const CPFace& f : front)
        frontArea += areaOf(f).mag();
    EXPECT_NEAR(frontArea, 3.0, tol); // four half faces and the whole x = 1 face
    EXPECT_EQ(front[0].tag, QVariant(0)) << "pieces keep their face's tag";

    CPFaceArray sections;
    EXPECT_TRUE(cut.isSolidOnSurface(cube, &sections));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_NEAR(areaOf(sections[0]).x(), 1.0, tol);

    CPFace polyline;
    // Builds the points (0, 0), (1, 0) and (1, 1): the third has the same x as the second and gets
    // y = 1 because two points are already there.
    for (double x : {0.0, 1.0, 1.0})
        polyline.addVertex(CPVertex(DVect3(x, x == 1.0 && polyline.size() == 2 ? 1 : 0, 0)));
    CPEdgeArray pieces;
    EXPECT_TRUE(cut.isOpenFaceOnFrontside(polyline, &pieces));
    // The first segment is halved and the second is kept whole. A closing segment back to the
    // start would add a third piece here and a second crossing point below.
    EXPECT_EQ(pieces.size(), 2u) << "two segments; the polyline is not closed";
    CPVertexArray points;
    EXPECT_TRUE(cut.isOpenFaceOnSurface(polyline, &points));
    EXPECT_EQ(points.size(), 1u);

    CPVertexArray corners;
    corners.push_back(CPVertex(DVect3(0.6, 0, 0)));
    EXPECT_FALSE(cut.doesVertexListCrossSurface(corners));
    corners.push_back(CPVertex(DVect3(0.4, 0, 0)));
    // The corners at x = 0.6 and 0.4 lie on either side of the plane at 0.5.
    EXPECT_TRUE(cut.doesVertexListCrossSurface(corners));
    EXPECT_NEAR(cut.shortestDistance(CPVertex(DVect3(0.5, 7, 7))), 0.0, tol);
    EXPECT_TRUE(cut.isVertexOnFrontside(CPVertex(DVect3(0.5, 7, 7))));
    EXPECT_TRUE(cut.isVertexOnBackside(CPVertex(DVect3(0.4, 0, 0))));
}

TEST(CutPlaneGeometry, NormalsAreUnitAndDirected) {
    HalfSpace cut;
    // The normal is stored with length 1, but its direction is kept.
    cut.setNormal(0, {0, 0, -4});
    EXPECT_EQ(cut.getNormal(0), DVect3(0, 0, -1));
    EXPECT_TRUE(cut.isVertexOnFrontside(CPVertex(DVect3(0, 0, -1)))) << "a downward normal keeps what is below";
    EXPECT_FALSE(cut.isVertexOnFrontside(CPVertex(DVect3(0, 0, 1))));
    cut.setNormal(1, {std::nan(""), 0, 0});
    // A vector that can't be normalised is stored as zero, so no NaN gets into later comparisons.
    EXPECT_EQ(cut.getNormal(1), DVect3(0, 0, 0));
    cut.setNormal(7, {1, 0, 0}); // no such plane: nothing changes
    EXPECT_EQ(cut.getNormal(0), DVect3(0, 0, -1));

    HalfSpace other;
    other.setOrigin({1, 2, 3});
    other.setNormal(0, {0, 1, 0});
    // Copying between two geometries of the same kind takes over the origin and the normals.
    cut.copy(&other);
    EXPECT_EQ(cut.getOrigin(), DVect3(1, 2, 3));
    EXPECT_EQ(cut.getNormal(0), DVect3(0, 1, 0));
}

TEST(CutPlaneFaces, ArraysGrowAndClear) {
    CPFaceArray faces;
    // Enough faces to outgrow the storage inside the array. Each face lies at z = i with the tag
    // i, so the last one shows that position and tag belong together after the growth.
    for (int i = 0; i < 33; ++i)
        appendCutPlaneFace(&faces, square(i, QVariant(i)));
    EXPECT_EQ(faces.size(), 33u);
    EXPECT_FALSE(faces.isInline());
    EXPECT_EQ(faces[32].tag, QVariant(32));
    EXPECT_EQ(faces[32].vertices[0].position.z(), 32.0);
    CPFace f = square();
    // Empties the face and resets its tag. The variable itself stays a valid face, which the next
    // two checks read.
    destroyCutPlaneFace(&f);
    EXPECT_EQ(f.size(), 0u);
    EXPECT_FALSE(f.tag.isValid());
    clearCutPlaneFaces(&faces);
    EXPECT_EQ(faces.size(), 0u);
    // Clearing also gives up the separate storage, so the array is back to its inline state and
    // not merely empty.
    EXPECT_TRUE(faces.isInline());
}

} // namespace
