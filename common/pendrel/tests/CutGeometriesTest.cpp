// The one-, two- and three-plane cut geometries: which parts of vertices,
// edges, faces and solids lie in front of, behind or on the cut, against
// hand-computed answers (positions, areas; 1e-12).

#include "CPOctant.h"
#include "CPSimple.h"
#include "CPWedge.h"
#include "FaceMeasures.h"
#include "NearVector.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace morvel3d;
using testsupport::areaOf;
using testsupport::centroidOf;
using testsupport::expectNear;

constexpr double tol = 1e-12;

// The square [-1, 1]^2 in the plane z = z0, counter-clockwise about +z.
CPFace square(double z0, QVariant tag) {
    CPFace f(tag);
    // With the corners in this order the area vector points along +z, which the sums of signed
    // areas below rely on. Each vertex carries its x as its data value.
    for (DVect3 p : {DVect3(-1, -1, z0), DVect3(1, -1, z0), DVect3(1, 1, z0), DVect3(-1, 1, z0)})
        f.addVertex(CPVertex(p, p.x()));
    return f;
}

// The cube [-1, 1]^3, outward faces tagged 0..5.
CPFaceArray cube() {
    // Corners 0 to 3 are the bottom and 4 to 7 the top, each directly above its counterpart four
    // places earlier.
    const DVect3 c[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                         {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // The corners of each face run counter-clockwise when seen from outside. The bottom is 0, 3,
    // 2, 1, for example, so that its normal is -z.
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {2, 3, 7, 6}, {1, 2, 6, 5}, {0, 4, 7, 3}};
    CPFaceArray solid;
    for (int i = 0; i < 6; ++i) {
        // The tags run from 100 to 105, which keeps them apart from the 0 that a section polygon
        // gets.
        CPFace f{QVariant(100 + i)};
        for (int k : faces[i])
            f.addVertex(CPVertex(c[k]));
        solid.push_back(f);
    }
    return solid;
}

CPEdge edge(const DVect3& a, const DVect3& b, quint32 flags = 0) {
    CPEdge e{CPVertex(a), CPVertex(b)};
    e.flags = flags;
    return e;
}

// Covers the normals a geometry starts with, the directions derived from them, and how
// initialize() replaces both.
TEST(CutGeometries, BuiltNormalsAndPlacementFromTheView) {
    CPSimple simple;
    CPWedge wedge;
    CPOctant octant;
    EXPECT_EQ(simple.getNormal(0), DVect3(0, 0, 1));
    EXPECT_EQ(wedge.getNormal(0), DVect3(1, 0, 0));
    EXPECT_EQ(wedge.getNormal(1), DVect3(0, 1, 0));
    // The axis is N1 x N0: y cross x gives -z here. After initialize() the normals are y and z,
    // and z cross y gives the -x expected further down.
    expectNear({0, 0, -1}, wedge.axis01(), "wedge axis", tol);
    expectNear({0, 1, 0}, wedge.inward01(), "within plane 0 towards the front of plane 1", tol);
    expectNear({1, 0, 0}, wedge.inward10(), "within plane 1 towards the front of plane 0", tol);
    // Each plane of the octant has two inward directions, used to clip it to its quarter. Neither
    // may point behind any of the three planes, so no product with a normal may be negative.
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 3; ++j)
                EXPECT_GE(octant.inward(i, k).dot(octant.getNormal(j)), -tol) << i << k << j;

    // The vector a has length 2, and the normals must still come out with length 1. The product a
    // x b is (0, 2, 0), which becomes (0, 1, 0).
    const DVect3 o(1, 2, 3), a(0, 0, 2), b(1, 0, 0);
    simple.initialize(o, a, b);
    wedge.initialize(o, a, b);
    octant.initialize(o, a, b);
    EXPECT_EQ(simple.getOrigin(), o);
    expectNear({0, 0, 1}, simple.getNormal(0), "simple N0 = a", tol);
    expectNear({0, 1, 0}, wedge.getNormal(0), "wedge N0 = a x b", tol);
    expectNear({0, 0, 1}, wedge.getNormal(1), "wedge N1 = a", tol);
    expectNear({-1, 0, 0}, wedge.axis01(), "axis follows the normals", tol);
    expectNear({0, 0, 1}, octant.getNormal(0), "octant N0 = a", tol);
    expectNear({1, 0, 0}, octant.getNormal(1), "octant N1 = b", tol);
    expectNear({0, 1, 0}, octant.getNormal(2), "octant N2 = a x b", tol);
    // Plane 1 now has the normal z, so it is level and its dip is 0. Plane 0 has the normal y, so
    // it is upright with a dip of a quarter turn in radians.
    EXPECT_NEAR(wedge.getOrientation(1).getDip(), 0.0, tol);
    EXPECT_NEAR(wedge.getOrientation(7).getDip(), M_PI / 2, tol) << "any other index is plane 0";
}

TEST(CutGeometries, VerticesOnAPlaneAreInFrontAndListsCrossPlaneByPlane) {
    CPSimple simple;
    CPWedge wedge;
    CPOctant octant;
    struct Case {
        const CPPlane* g;
        DVect3 onPlane;
    };
    // Each point lies on at least one plane and behind none, and the last is the corner where all
    // three planes of the octant meet. Being on a plane counts as being in front.
    const Case cases[] = {{&simple, {3, -2, 0}}, {&wedge, {0, 1, -4}}, {&wedge, {2, 0, 1}}, {&octant, {0, 1, 1}},
                          {&octant, {1, 0, 2}},  {&octant, {3, 1, 0}}, {&octant, {0, 0, 0}}};
    for (const Case& c : cases) {
        // The number of planes, 1 to 3, names the geometry in a failure message.
        SCOPED_TRACE(c.g->planeCount());
        EXPECT_TRUE(c.g->isVertexOnFrontside(CPVertex(c.onPlane)));
        EXPECT_FALSE(c.g->isVertexOnBackside(CPVertex(c.onPlane)));
        EXPECT_EQ(c.g->shortestDistance(CPVertex(c.onPlane)), 0.0);
        // It takes two vertices on different sides to cross, so neither an empty list nor a single
        // vertex does, wherever it lies.
        CPVertexArray none, one;
        EXPECT_FALSE(c.g->doesVertexListCrossSurface(none));
        one.push_back(CPVertex(DVect3(-1, -1, -1)));
        EXPECT_FALSE(c.g->doesVertexListCrossSurface(one));
    }
    EXPECT_TRUE(octant.isVertexOnFrontside(CPVertex(DVect3(0, 2, 3))));
    // The side is decided without a tolerance: as little as 1e-9 behind one plane puts the vertex
    // outside.
    EXPECT_FALSE(octant.isVertexOnFrontside(CPVertex(DVect3(1, 2, -1e-9))));
    // The result is the smallest of the signed distances to the planes, not the smallest in size.
    // The point (4, 2, 3) gives 2, and (-3, 2, 0) gives -3 for the wedge although plane 1 is
    // nearer.
    EXPECT_NEAR(octant.shortestDistance(CPVertex(DVect3(4, 2, 3))), 2.0, tol);
    EXPECT_NEAR(wedge.shortestDistance(CPVertex(DVect3(-3, 2, 0))), -3.0, tol);

    // both behind plane 0, on either side of plane 1: the whole plane counts
    CPVertexArray pair;
    pair.push_back(CPVertex(DVect3(-1, -1, 0)));
    pair.push_back(CPVertex(DVect3(-1, 1, 0)));
    EXPECT_TRUE(wedge.doesVertexListCrossSurface(pair));
    CPVertexArray same;
    // Both vertices are behind both planes, so no plane separates them.
    same.push_back(CPVertex(DVect3(-1, -1, 0)));
    same.push_back(CPVertex(DVect3(-2, -3, 5)));
    EXPECT_FALSE(wedge.doesVertexListCrossSurface(same));
}

TEST(CutGeometries, EdgesOfTheWedgeAndTheOctant) {
    CPWedge wedge;
    CPOctant octant;
    struct Case {
        const char* what;
        const CPPlane* g;
        CPEdge e;
        bool front;
        // A piece starts at an end of the original edge and runs to the crossing, so it can point
        // against the original. A piece between two crossings starts at the one with the lower
        // plane number.
        std::vector<std::pair<DVect3, DVect3>> frontPieces;
        bool back;
        std::vector<std::pair<DVect3, DVect3>> backPieces;
    };
    // Two of the wedge cases differ only in where the edge passes the corner. On x + y = 1 it
    // meets the planes at (0, 1) and (1, 0), with a front piece between them and a back piece at
    // each end. On x + y = -0.5 it meets them at (0, -0.5) and (-0.5, 0), both outside the front,
    // so it stays one uncut back piece.
    const Case cases[] = {
        {"wholly inside the wedge, kept with its flags",
         &wedge,
         edge({1, 1, 0}, {2, 3, 5}, 0xabcd),
         true,
         {{{1, 1, 0}, {2, 3, 5}}},
         false,
         {}},
        {"both ends behind plane 1 of the octant",
         &octant,
         edge({1, -1, 1}, {2, -3, 1}),
         false,
         {},
         true,
         {{{1, -1, 1}, {2, -3, 1}}}},
        {"inside the octant to outside",
         &octant,
         edge({0.5, 0.5, 0.5}, {0.5, 0.5, -1}),
         true,
         {{{0.5, 0.5, 0.5}, {0.5, 0.5, 0}}},
         true,
         {{{0.5, 0.5, -1}, {0.5, 0.5, 0}}}},
        {"outside to inside the octant",
         &octant,
         edge({0.5, -1, 0.5}, {0.5, 0.5, 0.5}),
         true,
         {{{0.5, 0.5, 0.5}, {0.5, 0, 0.5}}},
         true,
         {{{0.5, -1, 0.5}, {0.5, 0, 0.5}}}},
        {"one end behind each wedge plane, through the front",
         &wedge,
         edge({-1, 2, 0}, {2, -1, 0}),
         true,
         {{{0, 1, 0}, {1, 0, 0}}},
         true,
         {{{-1, 2, 0}, {0, 1, 0}}, {{2, -1, 0}, {1, 0, 0}}}},
        {"one end behind each wedge plane, outside the front",
         &wedge,
         edge({-1, 0.5, 0}, {0.5, -1, 0}),
         false,
         {},
         true,
         {{{-1, 0.5, 0}, {0.5, -1, 0}}}},
        {"through the octant's corner", &octant, edge({-1, -1, -1}, {1, 1, 1}), false, {}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPEdgeArray front, back;
        EXPECT_EQ(c.g->isEdgeOnFrontside(c.e, &front), c.front);
        EXPECT_EQ(c.g->isEdgeOnBackside(c.e, &back), c.back);
        // Stops the test on a wrong number of pieces, since the loops below index the expected
        // lists by the size of the result.
        ASSERT_EQ(front.size(), c.frontPieces.size());
        ASSERT_EQ(back.size(), c.backPieces.size());
        for (std::size_t i = 0; i < front.size(); ++i) {
            expectNear(c.frontPieces[i].first, front[i].first.position, "front, first end", tol);
            expectNear(c.frontPieces[i].second, front[i].second.position, "front, second end", tol);
        }
        for (std::size_t i = 0; i < back.size(); ++i) {
            expectNear(c.backPieces[i].first, back[i].first.position, "back, first end", tol);
            expectNear(c.backPieces[i].second, back[i].second.position, "back, second end", tol);
        }
        // An edge kept whole keeps its flags. Only the first case sets any, so the flags of cut
        // pieces are not looked at here.
        if (c.e.flags && c.front) {
            EXPECT_EQ(front[0].flags, c.e.flags);
        }
    }
}

TEST(CutGeometries, FacesSplitIntoFrontAndOrderedBackPieces) {
    CPSimple simple;
    // The default normal is z, and the square in z = 0 would lie wholly in that plane. Turned to
    // x, the plane halves it.
    simple.setNormal(0, {1, 0, 0});
    CPWedge wedge;
    CPOctant octant;
    struct Case {
        const char* what;
        const CPPlane* g;
        double z;
        std::vector<DVect3> frontCentroids;
        std::vector<DVect3> backCentroids;
    };
    // The letters give the side of planes 0, 1 and 2 in turn, F for front and B for behind. "F B"
    // is in front of plane 0 and behind plane 1, so its centre is (0.5, -0.5). The order of the
    // back pieces is part of what is checked.
    const Case cases[] = {
        {"one plane", &simple, 0, {{0.5, 0, 0}}, {{-0.5, 0, 0}}},
        {"wedge: F B, B F, B B", &wedge, 0, {{0.5, 0.5, 0}}, {{0.5, -0.5, 0}, {-0.5, 0.5, 0}, {-0.5, -0.5, 0}}},
        {"octant above plane 2: F B F, B F F, B B F",
         &octant,
         0.5,
         {{0.5, 0.5, 0.5}},
         {{0.5, -0.5, 0.5}, {-0.5, 0.5, 0.5}, {-0.5, -0.5, 0.5}}},
        {"octant below plane 2: F F B, F B B, B F B, B B B",
         &octant,
         -0.5,
         {},
         {{0.5, 0.5, -0.5}, {0.5, -0.5, -0.5}, {-0.5, 0.5, -0.5}, {-0.5, -0.5, -0.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CPFace f = square(c.z, QVariant(7));
        CPFaceArray front, back;
        // Below plane 2 nothing is in front of the octant, so the call must return false and add
        // no piece.
        EXPECT_EQ(c.g->isFaceOnFrontside(f, &front), !c.frontCentroids.empty());
        EXPECT_TRUE(c.g->isFaceOnBackside(f, &back));
        ASSERT_EQ(front.size(), c.frontCentroids.size());
        ASSERT_EQ(back.size(), c.backCentroids.size());
        // The sum uses signed areas, so it also checks the orientation. Of four unit pieces, one
        // turned over would give 2 instead of 4.
        double area = 0;
        for (std::size_t i = 0; i < front.size(); ++i) {
            expectNear(c.frontCentroids[i], centroidOf(front[i]), "front piece", tol);
            EXPECT_EQ(front[i].tag, QVariant(7));
            area += areaOf(front[i]).z();
        }
        for (std::size_t i = 0; i < back.size(); ++i) {
            expectNear(c.backCentroids[i], centroidOf(back[i]), "back piece", tol);
            EXPECT_EQ(back[i].tag, QVariant(7));
            area += areaOf(back[i]).z();
        }
        EXPECT_NEAR(area, 4.0, tol) << "the pieces tile the face";
    }

    // a face inside the wedge's front region has no back, and says true
    CPFace inside(QVariant(1));
    // A triangle with x and y between 1 and 2, in front of both planes of the wedge and of the
    // single plane at x = 0.
    for (DVect3 p : {DVect3(1, 1, 0), DVect3(2, 1, 0), DVect3(2, 2, 0)})
        inside.addVertex(CPVertex(p));
    CPFaceArray back;
    EXPECT_TRUE(wedge.isFaceOnBackside(inside, &back));
    EXPECT_EQ(back.size(), 0u);
    CPFaceArray none;
    EXPECT_FALSE(simple.isFaceOnBackside(inside, &none)) << "the one plane says whether a piece was added";
}

TEST(CutGeometries, CutSurfaceMeetsFacesEdgesAndSolids) {
    CPWedge wedge;
    CPOctant octant;
    // the square in z = 0.5 meets the octant's planes 0 and 1 in half segments
    CPEdgeArray segments;
    // Plane 0 meets the square along x = 0 from y = -1 to 1. Only the half with y of at least 0
    // belongs to the octant's surface, so the length is 1 and not 2.
    EXPECT_TRUE(octant.isFaceOnSurface(square(0.5, QVariant()), &segments));
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_NEAR((segments[0].first.position - segments[0].second.position).mag(), 1.0, tol);
    EXPECT_NEAR(segments[0].first.position.x(), 0.0, tol) << "plane 0's segment first";
    EXPECT_NEAR(segments[1].first.position.y(), 0.0, tol);
    CPEdgeArray below;
    EXPECT_FALSE(octant.isFaceOnSurface(square(-0.5, QVariant()), &below)) << "below plane 2 it meets no quarter";

    CPVertexArray points;
    // Here the crossing points themselves are collected, in the order of the planes and not by
    // their place along the edge.
    EXPECT_TRUE(wedge.isEdgeOnSurface(edge({-1, 2, 0}, {2, -1, 0}), &points));
    ASSERT_EQ(points.size(), 2u);
    expectNear({0, 1, 0}, points[0].position, "plane 0 first", tol);
    expectNear({1, 0, 0}, points[1].position, "then plane 1", tol);
    CPVertexArray outside;
    // The edge meets x = 0 at (0, -2, 0), which is behind plane 1.
    EXPECT_FALSE(wedge.isEdgeOnSurface(edge({-1, -2, 0}, {1, -2, 0}), &outside))
        << "crosses plane 0 where it is no part of the wedge";

    // the cube centred on the origin under the default octant: three
    // quarter squares, in plane order x, y, z
    CPFaceArray quarters;
    // Each plane cuts the cube in a square of 2 by 2, and the two other planes leave a quarter of
    // it, with an area of 1.
    EXPECT_TRUE(octant.isSolidOnSurface(cube(), &quarters));
    ASSERT_EQ(quarters.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        DVect3 axis(0, 0, 0);
        axis[i] = 1;
        // The length of the area vector is the area and its direction is the side the polygon
        // faces, so one comparison checks both.
        expectNear(axis, areaOf(quarters[i]), "a unit quarter facing along its plane's normal", tol);
        for (const CPVertex& v : quarters[i].vertices) {
            EXPECT_NEAR(v.position[i], 0.0, tol);
            EXPECT_TRUE(octant.isVertexOnFrontside(v));
        }
        EXPECT_EQ(quarters[i].tag, QVariant(0)) << "the tag of its section polygon";
    }
    CPFaceArray halves;
    EXPECT_TRUE(wedge.isSolidOnSurface(cube(), &halves));
    ASSERT_EQ(halves.size(), 2u);
    // The wedge clips each section by just one other plane, so half of the area of 4 is left.
    EXPECT_NEAR(areaOf(halves[0]).mag(), 2.0, tol);
    CPSimple level;
    CPFaceArray section;
    EXPECT_TRUE(level.isSolidOnSurface(cube(), &section));
    ASSERT_EQ(section.size(), 1u);
    expectNear({0, 0, 4}, areaOf(section[0]), "the whole level section", tol);
}

TEST(CutGeometries, ParallelNormalsKeepEverythingInTheirClips) {
    CPWedge wedge;
    // Normalised, this equals the normal of plane 0, so the planes coincide and have no line of
    // intersection. The axis and the inward directions become zero vectors.
    wedge.setNormal(1, {2, 0, 0});
    EXPECT_EQ(wedge.axis01(), DVect3(0, 0, 0));
    EXPECT_EQ(wedge.inward01(), DVect3(0, 0, 0));
    CPEdgeArray segments;
    EXPECT_TRUE(wedge.isFaceOnSurface(square(0, QVariant()), &segments));
    // Clipping by a zero direction keeps everything, so the segment along x = 0 is reported whole
    // by each plane.
    EXPECT_EQ(segments.size(), 2u) << "each plane's whole segment";
    CPWedge copy;
    // Between two wedges a copy takes over the normals too, here the parallel ones set above.
    copy.copy(&wedge);
    EXPECT_EQ(copy.getNormal(1), DVect3(1, 0, 0));
    CPOctant other;
    other.setOrigin({5, 5, 5});
    // The octant has normals of its own, but the wedge must keep those it had and move only to the
    // new origin.
    copy.copy(&other);
    EXPECT_EQ(copy.getOrigin(), DVect3(5, 5, 5));
    EXPECT_EQ(copy.getNormal(1), DVect3(1, 0, 0)) << "another kind gives only its origin";
}

} // namespace
