/*
 * Pins down which points the Util membership checks accept, shape by shape: half-space and sphere,
 * cylinder and cone, box, prism, slab, rectangle and closed triangle surface. Where there are many
 * cases, a test walks a table of points with known answers and prints the failing one. Whether a
 * boundary belongs to the shape differs from check to check, so many points sit on a boundary or
 * just beside it. The sector, box and slab checks run level first and then at dip 30 degrees to
 * the east, with points built from hand-written strike, down-dip and normal vectors. The cube
 * surfaces come from cubeFacets.
 */
#include "geometry/StlFacet.h"
#include "geometry/Util.h"

#include "VectorExpect.h"
#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QList>
#include <cmath>
#include <vector>

using morvellattice::StlFacet;
using morvellattice::Util;

namespace {
constexpr double kDeg = M_PI / 180.0;
} // namespace

TEST(UtilPrimitiveTests, planeSideSignedDistanceAndSphere) {
    const DVect3 a(1, 0, 0), b(0, 1, 0), p(0, 0, 1); // (p - a) x (p - b) = (1, 1, 1)
    // The answer follows the sign of that cross product against the given direction: 3 for (1, 1,
    // 1), -3 for its opposite and 1 - 1 = 0 for (1, -1, 0).
    EXPECT_TRUE(Util::checkPlane(p, a, b, {1, 1, 1}));
    EXPECT_FALSE(Util::checkPlane(p, a, b, {-1, -1, -1}));
    EXPECT_TRUE(Util::checkPlane(p, a, b, {1, -1, 0})); // zero counts

    // Signed and scaled by |normal|.
    EXPECT_DOUBLE_EQ(Util::distanceToPlane({0, 0, 2}, {0, 0, 1}, {5, 5, 4}), 6.0);
    // The normal comes first, then a point of the plane: 2 * (4 - 1) = 6 above and 2 * (0 - 1) =
    // -2 here. A caller that wants a true distance must pass a unit normal.
    EXPECT_DOUBLE_EQ(Util::distanceToPlane({0, 0, 2}, {0, 0, 1}, {0, 0, 0}), -2.0);

    EXPECT_TRUE(Util::checkInsideSphere({3, 2, 2}, {1, 2, 2}, 2.0)); // on the surface
    EXPECT_FALSE(Util::checkInsideSphere({3.0001, 2, 2}, {1, 2, 2}, 2.0));
}

TEST(UtilCylinder, endZonesAndMantle) {
    struct Case {
        DVect3 p;
        // Both checks answer with a code, not a yes or no: 0 outside, 1 between the end planes, 2
        // on an end plane or beyond it within the margin.
        int cylinder; // radius 1, margin 1
        int cone;     // radii 2 .. 1, margin 0.5
    };
    // The margin lengthens both shapes but widens only the cone. At (1, 0, 5) the cylinder gives
    // 0, because a distance equal to the radius is outside. The cone's limit there is 2, so 1
    // passes and (2, 0, 5) does not.
    const Case cases[] = {
        {{0, 0, 5}, 1, 1},     {{0, 0, 0}, 2, 2},    {{0, 0, -1}, 2, 0}, {{0, 0, -0.5}, 2, 2},
        {{0, 0, -1.01}, 0, 0}, {{0, 0, 10}, 2, 2},   {{0, 0, 11}, 2, 0}, {{0, 0, 11.01}, 0, 0},
        {{1, 0, 5}, 0, 1},     {{0.99, 0, 5}, 1, 1}, {{2, 0, 5}, 0, 0}, // cone radius at z 5: 2 + 0.5 - 0.5
        {{1.9, 0, 1}, 0, 1},   {{1.7, 0, 9}, 0, 0},                     // cone radius at z 9: 1.6
    };
    const DVect3 s(0, 0, 0), e(0, 0, 10);
    for (const Case& k : cases) {
        EXPECT_EQ(Util::checkInsideCylinder(k.p, s, e, 1.0, 1.0), k.cylinder) << describe(k.p);
        EXPECT_EQ(Util::checkInsideConicalCylinder(k.p, s, e, 2.0, 1.0, 0.5), k.cone) << describe(k.p);
    }
    // Oblique axis: the same answers in a turned frame.
    const DVect3 u = DVect3(1, 2, 2) / 3.0, o(4, -1, 7), side = DVect3(2, -1, 0).unit();
    // u has length 1 and side is perpendicular to it (2 - 2 + 0 = 0), so 5 is the position along
    // the axis and 0.9 the distance from it.
    EXPECT_EQ(Util::checkInsideCylinder(o + u * 5.0 + side * 0.9, o, o + u * 10.0, 1.0, 1.0), 1);
    EXPECT_EQ(Util::checkInsideCylinder(o + u * 10.5 + side * 0.9, o, o + u * 10.0, 1.0, 1.0), 2);
    EXPECT_EQ(Util::checkInsideCylinder(o + u * 5.0 + side * 1.1, o, o + u * 10.0, 1.0, 1.0), 0);
    // A zero-length axis contains nothing.
    EXPECT_EQ(Util::checkInsideCylinder({0, 0, 0}, s, s, 1.0, 1.0), 0);
    EXPECT_EQ(Util::checkInsideConicalCylinder({0, 0, 0}, s, s, 2.0, 1.0, 0.5), 0);
}

TEST(UtilCylinder, sectorMeasuredFromStrikeTowardsNormal) {
    // Axis north from the origin (dip 0, dip direction 0), length 2, radius 1;
    // the angle runs from east towards up.
    struct Case {
        DVect3 p;
        double angle;
        bool inside;
    };
    // (0.5, 1, 0.1) lies 11.3 degrees round from east, (-0.5, 1, 0.1) 168.7 and (0.5, 1, -0.1)
    // 348.7, so sectors of 90, 180 and 360 degrees take them in one after another. The far end
    // belongs to the shape: y = 2 passes, y = 2.01 does not.
    const Case cases[] = {
        {{0.5, 1, 0.1}, M_PI / 2, true},     {{-0.5, 1, 0.1}, M_PI / 2, false},    {{0.5, 1, 0.1}, M_PI, true},
        {{-0.5, 1, 0.1}, M_PI, true},        {{0.5, 1, -0.1}, M_PI, false},        {{0.5, 1, -0.1}, 2 * M_PI, true},
        {{0.5, 2.01, 0.1}, 2 * M_PI, false}, {{0.5, -0.01, 0.1}, 2 * M_PI, false}, {{0.5, 2, 0.1}, M_PI, true},
        {{0.8, 1, 0.7}, 2 * M_PI, false}, // 1.063 from the axis
    };
    // This overload takes dip, dip direction, start point, length, sector angle and radius, with
    // angles in radians, and answers yes or no instead of a code.
    for (const Case& k : cases)
        EXPECT_EQ(Util::checkInsideCylinder(k.p, 0, 0, {0, 0, 0}, 2, k.angle, 1), k.inside)
            << describe(k.p) << " angle " << k.angle;

    // Dipping 30 degrees to the east: axis along g, angle from strike (south) towards n.
    const double dip = 30 * kDeg, dd = 90 * kDeg;
    // k x g = n, the same handedness as east, north and up in the level case; a frame of the other
    // hand would mirror the sector.
    const DVect3 g(std::cos(dip), 0, -std::sin(dip)), n(std::sin(dip), 0, std::cos(dip)), k(0, -1, 0);
    const DVect3 c(10, 10, 10);
    EXPECT_TRUE(Util::checkInsideCylinder(c + g * 1.0 + k * 0.5 + n * 0.1, dip, dd, c, 2, M_PI / 2, 1));
    // Only the sign along k changes, which moves the point from 11.3 to 168.7 degrees and so out
    // of the quarter sector.
    EXPECT_FALSE(Util::checkInsideCylinder(c + g * 1.0 - k * 0.5 + n * 0.1, dip, dd, c, 2, M_PI / 2, 1));
    // With the full sector only the start plane can reject this point, which lies 0.01 behind it.
    EXPECT_FALSE(Util::checkInsideCylinder(c - g * 0.01 + k * 0.5, dip, dd, c, 2, 2 * M_PI, 1));
    EXPECT_FALSE(Util::checkInsideCylinder(c, dip, dd, c, 0, 2 * M_PI, 1)); // no length
}

TEST(UtilRectangularVolume, closedBoxOfCubeVertices) {
    const DVect3 c(10, 20, 30);
    // c is the middle of the face where the box begins, not the box's centre: the level box spans
    // x 9 .. 11, y 20 .. 24 and z 27 .. 33.
    EXPECT_TRUE(Util::checkInsideRectangularVolume(c, 0, 0, c, 2, 4, 6));
    EXPECT_TRUE(Util::checkInsideRectangularVolume({11, 24, 33}, 0, 0, c, 2, 4, 6));
    // No tolerance is added: missing the starting face by 1e-9 is already outside.
    EXPECT_FALSE(Util::checkInsideRectangularVolume({10, 19.999999999, 30}, 0, 0, c, 2, 4, 6));
    EXPECT_FALSE(Util::checkInsideRectangularVolume({10, 22, 33.000001}, 0, 0, c, 2, 4, 6));

    // Dipping 30 degrees east: local (x, y, z) along strike, down dip, normal.
    const double dip = 30 * kDeg, dd = 90 * kDeg;
    const DVect3 g(std::cos(dip), 0, -std::sin(dip)), n(std::sin(dip), 0, std::cos(dip)), k(0, -1, 0);
    struct Case {
        double along, down, up;
        bool inside;
    };
    // The limits are -1 .. 1 along strike, 0 .. 4 down dip and -3 .. 3 along the normal. Rounding
    // in the turned frame would decide a point exactly on a limit, so the cases stay off them.
    const Case cases[] = {
        {0.9, 2, 2.9, true},  {-0.9, 3.9, -2.9, true}, {1.1, 2, 0, false},
        {0, -0.01, 0, false}, {0, 4.01, 0, false},     {0, 2, -3.1, false},
    };
    for (const Case& q : cases)
        EXPECT_EQ(Util::checkInsideRectangularVolume(c + k * q.along + g * q.down + n * q.up, dip, dd, c, 2, 4, 6),
                  q.inside)
            << q.along << " " << q.down << " " << q.up;

    // A flat box (no height) accepts every offset along the normal.
    EXPECT_TRUE(Util::checkInsideRectangularVolume(c + n * 100.0 + g * 1.0, dip, dd, c, 2, 4, 0));
}

TEST(UtilTriangularVolume, prismBelowCounterClockwiseTriangle) {
    const DVect3 p1(0, 0, 0), p2(1, 0, 0), p3(0, 1, 0);
    struct Case {
        DVect3 p;
        bool inside;
    };
    // At dip 90 degrees the body reaches straight down from the triangle by the thickness 1, so z
    // runs from -1 to 0, both ends included. (0.6, 0.6) fails because x + y = 1.2 is beyond the
    // slanted edge x + y = 1.
    const Case cases[] = {
        {{0.2, 0.2, -0.5}, true},    {{0.2, 0.2, 0}, true},        {{0.2, 0.2, -1}, true},
        {{0.2, 0.2, 0.0001}, false}, {{0.2, 0.2, -1.0001}, false}, {{0.6, 0.6, -0.5}, false},
        {{-0.01, 0.2, -0.5}, false}, {{0.2, -0.01, -0.5}, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Util::checkInsideTriangularVolume(k.p, M_PI / 2, 0, p1, p2, p3, 1), k.inside) << describe(k.p);
        // Swapping p2 and p3 reverses the winding, and then even points within the prism are
        // refused. The corners must run counter-clockwise seen from the side away from the body.
        EXPECT_FALSE(Util::checkInsideTriangularVolume(k.p, M_PI / 2, 0, p1, p3, p2, 1)) << describe(k.p);
    }
}

TEST(UtilInfinitePlaneSeam, openSlabAboutPlane) {
    // The last argument is the reach to each side of the plane, so this slab is 2 thick.
    EXPECT_TRUE(Util::checkInsideInfinitePlaneSeam({5, -7, 0.99}, 0, 0, {0, 0, 0}, 1.0));
    EXPECT_TRUE(Util::checkInsideInfinitePlaneSeam({5, -7, -0.99}, 0, 0, {0, 0, 0}, 1.0));
    EXPECT_FALSE(Util::checkInsideInfinitePlaneSeam({5, -7, 1.0}, 0, 0, {0, 0, 0}, 1.0)); // faces are outside

    const double dip = 30 * kDeg, dd = 90 * kDeg;
    const DVect3 n(std::sin(dip), 0, std::cos(dip)), q(1, 2, 3);
    // The shift by 100 runs along strike, where n has no component, so the distance to the plane
    // stays 0.99.
    EXPECT_TRUE(Util::checkInsideInfinitePlaneSeam(q + n * 0.99 + DVect3(0, 100, 0), dip, dd, q, 1.0));
    EXPECT_FALSE(Util::checkInsideInfinitePlaneSeam(q - n * 1.01, dip, dd, q, 1.0));
}

TEST(UtilPointRectangle, closedRectangleByMidLineDistances) {
    const std::vector<DVect3> corners = {{-1, -2, 0}, {1, -2, 0}, {1, 2, 0}, {-1, 2, 0}};
    struct Case {
        DVect3 p;
        bool inside;
    };
    // A point need not lie in the rectangle's plane. (0.5, 0.5, 0.5) is 0.71 from both mid lines,
    // within the half sizes 1 and 2, while (0.5, 0.5, 2.1) is 2.16 from both.
    const Case cases[] = {
        {{1, 2, 0}, true},      {{0, 0, 0}, true},       {{1.01, 0, 0}, false},
        {{0, -2.01, 0}, false}, {{0.5, 0.5, 0.5}, true}, {{0.5, 0.5, 2.1}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Util::pointRectangleIntersect(k.p, corners), k.inside) << describe(k.p);

    // Turned rectangle from the corner builder.
    const std::vector<DVect3> tilted = Util::calculateRectangleVertices(2, 4, {3, 3, 3}, 40 * kDeg, 120 * kDeg);
    EXPECT_TRUE(Util::pointRectangleIntersect((tilted[0] + tilted[2]) * 0.5, tilted));
    // The weights sum to 1, which keeps the point in the tilted plane: 0.99 stops just short of
    // corner 2 on the diagonal, and 1.01 below steps just past it.
    EXPECT_TRUE(Util::pointRectangleIntersect(tilted[2] * 0.99 + tilted[0] * 0.01, tilted));
    EXPECT_FALSE(Util::pointRectangleIntersect(tilted[2] * 1.01 - tilted[0] * 0.01, tilted));

    EXPECT_THROW(Util::pointRectangleIntersect({0, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), Exception);
}

namespace {
// Closed cube [lo, hi]^3 of 12 triangles, each face split along one of its
// two diagonals.
QList<StlFacet> cubeFacets(double lo, double hi, bool otherDiagonal) {
    QList<StlFacet> f;
    // The corners go round a face counter-clockwise seen from outside. Both branches keep that
    // order, so the normals point out of the cube whether the triangles share the diagonal a-c or
    // b-d.
    auto quad = [&](DVect3 a, DVect3 b, DVect3 c, DVect3 d) {
        if (otherDiagonal) {
            f.append(StlFacet(b, c, d));
            f.append(StlFacet(d, a, b));
        } else {
            f.append(StlFacet(a, b, c));
            f.append(StlFacet(c, d, a));
        }
    };
    const double l = lo, h = hi;
    quad({l, l, l}, {l, h, l}, {h, h, l}, {h, l, l}); // bottom
    quad({l, l, h}, {h, l, h}, {h, h, h}, {l, h, h}); // top
    quad({l, l, l}, {h, l, l}, {h, l, h}, {l, l, h}); // south
    quad({l, h, l}, {l, h, h}, {h, h, h}, {h, h, l}); // north
    quad({l, l, l}, {l, l, h}, {l, h, h}, {l, h, l}); // west
    quad({h, l, l}, {h, h, l}, {h, h, h}, {h, l, h}); // east
    return f;
}

// The parameter goes to cubeFacets as otherDiagonal; the answers must not depend on how a face is
// split.
class UtilClosedSurface : public testing::TestWithParam<bool> {};
} // namespace

TEST_P(UtilClosedSurface, cubeInteriorFacesEdgesAndCorners) {
    const QList<StlFacet> facets = cubeFacets(1, 3, GetParam());
    const DCube box({1, 1, 1}, {3, 3, 3});
    struct Case {
        DVect3 p;
        bool inside;
    };
    // Points within a face count as inside, but edges and corners follow no single rule: (1, 1, 2)
    // and (1, 1, 1) are outside while (3, 3, 3) is inside. From (2, 2, 2) the axis rays meet the
    // faces at their centres, on the shared diagonal for either split, and the answer must still
    // be inside.
    const Case cases[] = {
        {{2, 2, 2}, true},      {{1.001, 2, 2}, true},  {{1.5, 2.5, 2.9}, true}, {{1, 2, 2}, true},  {{3, 2, 2}, true},
        {{2, 1, 2}, true},      {{2, 2, 3}, true},      {{1, 1, 2}, false},      {{1, 1, 1}, false}, {{3, 3, 3}, true},
        {{0.999, 2, 2}, false}, {{2, 2, 3.001}, false}, {{2, 2, 0}, false},      {{5, 5, 5}, false},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Util::IsInVolume(box, facets, k.p), k.inside) << describe(k.p);
}

TEST_P(UtilClosedSurface, toleranceDependsOnSignOfCoordinates) {
    const QList<StlFacet> facets = cubeFacets(-3, -1, GetParam());
    const DCube box({-3, -3, -3}, {-1, -1, -1});
    EXPECT_TRUE(Util::IsInVolume(box, facets, {-2, -2, -2}));
    // Compared with the cube 1 .. 3 the corners swap: the lower one is now inside and the upper
    // one outside. In both cubes the accepted corner is the one farther from the origin.
    EXPECT_TRUE(Util::IsInVolume(box, facets, {-3, -3, -2}));
    EXPECT_TRUE(Util::IsInVolume(box, facets, {-3, -3, -3}));
    EXPECT_FALSE(Util::IsInVolume(box, facets, {-1, -1, -1}));
}

INSTANTIATE_TEST_SUITE_P(BothDiagonals, UtilClosedSurface, testing::Bool());

TEST(UtilClosedSurfaceZ, countsAlongZWithoutBox) {
    const QList<StlFacet> cube = cubeFacets(1, 3, false);
    // Upwards from z = 2 the ray meets only the top face, and an odd count means inside; from z =
    // 0 it meets the bottom face as well.
    EXPECT_TRUE(Util::IsInVolumeZ(cube, {2, 2, 2}));
    EXPECT_FALSE(Util::IsInVolumeZ(cube, {2, 2, 0})); // two crossings
    // One open triangle above the point: odd count, no box to reject it.
    const QList<StlFacet> roof = {StlFacet({0, 0, 5}, {4, 0, 5}, {0, 4, 5})};
    // From z = 0 the triangle at z = 5 lies ahead of the ray. From z = 6 it lies behind and does
    // not count.
    EXPECT_TRUE(Util::IsInVolumeZ(roof, {1, 1, 0}));
    EXPECT_FALSE(Util::IsInVolumeZ(roof, {1, 1, 6}));
    // Just outside the edge x + y = 4: within the edge tolerance (sine of the
    // angle seen from a corner below 1.19e-6) the crossing still counts.
    EXPECT_TRUE(Util::IsInVolumeZ(roof, {2 + 1e-6, 2, 0}));  // sine 2.5e-7
    EXPECT_FALSE(Util::IsInVolumeZ(roof, {2 + 1e-5, 2, 0})); // sine 2.5e-6

    // A nearly vertical facet (0, 0, 0), (0, 4, 0), (w, 2, 4) has |n.z| ~ w/4:
    // ignored below 1.19e-6 although the ray from (w/4, 2, -1) passes through it.
    for (double w : {4e-6, 8e-6}) {
        // The ray meets the wall at height 4 * (w/4) / w = 1 for either w, so only the tilt
        // decides: |n.z| is 1e-6 for w = 4e-6 and 2e-6 for w = 8e-6.
        const QList<StlFacet> wall = {StlFacet({0, 0, 0}, {0, 4, 0}, {w, 2, 4})};
        EXPECT_EQ(Util::IsInVolumeZ(wall, {w / 4, 2, -1}), w > 5e-6) << "w " << w;
    }
    // The z ray does cross the roof here, but this form also looks along x and y, so one odd count
    // is not enough.
    EXPECT_FALSE(Util::IsInVolume(DCube({0, 0, 0}, {4, 4, 5}), roof, {1, 1, 0})); // x and y rays: none
}

TEST(UtilClosedSurfaceBox, emptyBoxOrNoFacetsIsOutside) {
    const QList<StlFacet> cube = cubeFacets(1, 3, false);
    // The point is in the middle of the cube, so the empty box alone causes the refusal. In the
    // next check the box holds the point but there is no facet to cross.
    EXPECT_FALSE(Util::IsInVolume(DCube(), cube, {2, 2, 2}));
    EXPECT_FALSE(Util::IsInVolume(DCube({1, 1, 1}, {3, 3, 3}), {}, {2, 2, 2}));
}
