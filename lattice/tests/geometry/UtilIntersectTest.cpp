/*
 * Checks where lines, segments and planes meet, against answers worked out by hand. The early
 * tests cover single results: the line parameter, the sides on which two ends lie, the nearest
 * point, a projection and a squared distance. The last two cover the polygon that a plane cuts
 * from a box, first point by point and then, for an oblique cut, through its properties: on the
 * plane, within the box and turning one way. Parallel input is an outcome of its own, so the
 * tables hold it beside the crossings.
 */
#include "geometry/Util.h"

#include "VectorExpect.h"

#include <gtest/gtest.h>

#include <QVector>
#include <algorithm>

using morvellattice::Util;

namespace {
constexpr double kTol = 1e-12;
} // namespace

// The parameter solves n . (start + t d - q) = 0, so t = n . (q - start) / (n . d): 5 / 2 = 2.5 in
// the first case and 5 / -1 = -5 where the line runs away from the plane.
TEST(UtilLinePlane, parameterOfCrossingAndParallelLimit) {
    struct Case {
        DVect3 normal, direction;
        bool crosses;
        double t;
    };
    // Plane through (0, 0, 5); line from (0, 0, 0).
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 2}, true, 2.5},
        {{0, 0, -3}, {0, 0, 2}, true, 2.5},  // the normal's length and sign cancel
        {{0, 0, 1}, {3, 4, -1}, true, -5.0}, // behind the start
        {{0, 1e-8, 1}, {1, 0, 0}, false, 0}, // |d . n| < 1e-7 is parallel
        {{2e-7, 0, 1}, {1, 0, 0}, true, 2.5e7},
    };
    for (const Case& k : cases) {
        // No case expects this value, so a write on the parallel path shows up.
        double t = -123.0;
        EXPECT_EQ(Util::linePlaneIntersect({0, 0, 5}, k.normal, {0, 0, 0}, k.direction, t), k.crosses)
            << describe(k.normal) << " " << describe(k.direction);
        // The allowed error grows with t, because near 2.5e7 neighbouring doubles are already
        // about 3.7e-9 apart and a fixed 1e-9 would demand an exact match.
        EXPECT_NEAR(t, k.crosses ? k.t : -123.0, 1e-9 * std::max(1.0, std::fabs(k.t))); // untouched when parallel
    }
}

TEST(UtilLinePlane, endsOnOppositeSidesOrOnPlane) {
    const DVect3 q(0, 0, 5), n(0, 0, 2);
    // The ends are judged by n . (p - q): -2 and 2 cross, -2 and -1 do not. An end on the plane
    // gives 0 and counts, as with 0 and 4 in the last check.
    EXPECT_TRUE(Util::linePlaneIntersection(q, n, {1, 1, 4}, {-1, 3, 6}));
    EXPECT_FALSE(Util::linePlaneIntersection(q, n, {1, 1, 4}, {-1, 3, 4.5}));
    EXPECT_FALSE(Util::linePlaneIntersection(q, n, {1, 1, 6}, {-1, 3, 7}));
    EXPECT_TRUE(Util::linePlaneIntersection(q, n, {1, 1, 5}, {-1, 3, 7}));
}

TEST(UtilLineLine, crossingOnFirstSegment) {
    struct Case {
        DVect3 p0, p1, q0, q1;
        bool crosses;
        DVect3 crossing;
    };
    // Only the first line is bounded: the crossing must fall between p0 and p1, ends included, so
    // x = 2 passes and x = 2.5 does not. In the skew case the lines are 3 apart and the result is
    // the point on the first line.
    const Case cases[] = {
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, true, {1, 0, 0}},
        {{0, 0, 0}, {2, 0, 0}, {1, -1, 3}, {1, 1, 3}, true, {1, 0, 0}},      // skew: nearest point
        {{0, 0, 0}, {2, 0, 0}, {1, 5, 0}, {1, 7, 0}, true, {1, 0, 0}},       // second extent not tested
        {{0, 0, 0}, {2, 0, 0}, {2, -1, 0}, {2, 1, 0}, true, {2, 0, 0}},      // at the end point
        {{0, 0, 0}, {2, 0, 0}, {2.5, -1, 0}, {2.5, 1, 0}, false, {0, 0, 0}}, // beyond the first segment
        {{0, 0, 0}, {2, 0, 0}, {-0.1, -1, 0}, {-0.1, 1, 0}, false, {0, 0, 0}},
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {4, 1, 0}, false, {0, 0, 0}}, // parallel
    };
    for (const Case& k : cases) {
        const DVect3 line1[2] = {k.p0, k.p1}, line2[2] = {k.q0, k.q1};
        // The point is compared only after a crossing, so code that uses it should test the
        // returned flag first.
        DVect3 x(-9, -9, -9);
        EXPECT_EQ(Util::lineLineIntersect(line1, line2, x), k.crosses) << describe(k.q0);
        if (k.crosses) {
            EXPECT_TRUE(vectorNear(x, k.crossing, kTol)) << describe(k.q0);
        }
    }
}

TEST(UtilProjectPointOnLine, scalesWithDirection) {
    EXPECT_TRUE(vectorNear(Util::projectPointOnLine({1, 1, 1}, {0, 1, 0}, {5, 4, -2}), {1, 4, 1}, kTol));
    // The direction is not normalised: (1, 1, 0) . (0, 2, 0) = 2, and 2 * (0, 2, 0) = (0, 4, 0),
    // whereas the foot of the perpendicular is (0, 1, 0). Only a unit direction gives the foot.
    EXPECT_TRUE(vectorNear(Util::projectPointOnLine({0, 0, 0}, {0, 2, 0}, {1, 1, 0}), {0, 4, 0}, kTol));
}

TEST(UtilSegmentDisk, crossingWithinRadiusOfLengthenedSegment) {
    struct Case {
        DVect3 p1, p2;
        // Lengthens the segment at either end: the first three cases stop 0.1 above the disk, and
        // 0.2 carries them through it whichever end is nearer. It does not help a segment that
        // lies in the plane or has no direction.
        double extension;
        bool crosses;
    };
    // Disk at the origin, normal (0, 0, 1), radius 1.
    const Case cases[] = {
        {{0.5, 0, 0.1}, {0.5, 0, 1}, 0.0, false},  {{0.5, 0, 0.1}, {0.5, 0, 1}, 0.2, true},
        {{0.5, 0, 1}, {0.5, 0, 0.1}, 0.2, true},   {{1, 0, -1}, {1, 0, 1}, 0.0, true},  // exactly at the radius
        {{1.01, 0, -1}, {1.01, 0, 1}, 0.0, false}, {{-2, 0, -1}, {2, 0, 1}, 0.0, true}, // oblique through the centre
        {{-2, 0, 0}, {2, 0, 0}, 1.0, false},                                            // in the disk's plane
        {{0, 0, 0}, {0, 0, 0}, 1.0, false},                                             // no direction
        {{0.3, 0.3, 0}, {0.3, 0.3, 2}, 0.0, true},                                      // one end on the disk
    };
    for (const Case& k : cases)
        EXPECT_EQ(Util::segmentDiskIntersect({0, 0, 0}, {0, 0, 1}, 1.0, k.p1, k.p2, k.extension), k.crosses)
            << describe(k.p1) << " " << describe(k.p2) << " ext " << k.extension;
}

TEST(UtilSegmentPointDistance, squaredDistanceToNearestPoint) {
    struct Case {
        DVect3 p, a, b;
        double d2;
    };
    // The nearest point is held between a and b: for (5, 1, 0) it is b, giving 9 + 1 = 10, and for
    // (-1, 2, 2) it is a, giving 1 + 4 + 4 = 9.
    const Case cases[] = {
        {{5, 1, 0}, {0, 0, 0}, {2, 0, 0}, 10}, // beyond b
        {{1, 1, 0}, {0, 0, 0}, {2, 0, 0}, 1},  // beside the segment
        {{-1, 2, 2}, {0, 0, 0}, {2, 0, 0}, 9}, // before a
        {{3, 4, 0}, {1, 1, 1}, {1, 1, 1}, 14}, // zero length: distance to a
        {{1, 2, 3}, {0, 0, 0}, {2, 4, 6}, 0},  // on the segment
    };
    for (const Case& k : cases)
        EXPECT_NEAR(Util::segmentPointDistance2(k.p, k.a, k.b), k.d2, kTol) << describe(k.p);
}

TEST(UtilCubePlanePolygon, orderedClockwiseAboutNormalFromFirstCrossing) {
    const DCube box({0, 0, 0}, {2, 4, 6});
    struct Case {
        DVect3 point, normal;
        std::initializer_list<DVect3> expected;
    };
    // Reversing the normal reverses the order but keeps the first point. The size is no count of
    // distinct corners: the cut through two box corners returns 8 entries for 4 points, with (0,
    // 0, 6) at both the start and the end.
    const Case cases[] = {
        {{1, 1, 3}, {0, 0, 1}, {{0, 0, 3}, {0, 4, 3}, {2, 4, 3}, {2, 0, 3}}},
        {{1, 1, 3}, {0, 0, -1}, {{0, 0, 3}, {2, 0, 3}, {2, 4, 3}, {0, 4, 3}}},
        {{1, 1, 3}, {1, 0, 0}, {{1, 0, 0}, {1, 0, 6}, {1, 4, 6}, {1, 4, 0}}},
        {{1, 1, 3}, {0, 0, 1e-8}, {}}, // normal below the parallel limit on every edge
        {{1, 1, 7}, {0, 0, 1}, {}},    // misses the box
        // x + y + z = 6 passes through the corners (0, 0, 6) and (2, 4, 0):
        // each edge through a corner adds it once.
        {{1, 2, 3},
         {1, 1, 1},
         {{0, 0, 6}, {0, 4, 2}, {2, 4, 0}, {2, 4, 0}, {2, 4, 0}, {2, 0, 4}, {0, 0, 6}, {0, 0, 6}}},
    };
    for (const Case& k : cases) {
        QVector<DVect3> polygon;
        Util::findIntersectCubePoints(k.point, k.normal, box, polygon);
        EXPECT_TRUE(pointsNear(polygon, k.expected, kTol)) << describe(k.point) << " " << describe(k.normal);
    }
}

TEST(UtilCubePlanePolygon, obliqueCutIsConvexAndOnPlane) {
    const DCube box({-1, 2, 0}, {3, 5, 4});
    // q is the centre of the box. n is not a unit vector, so the plane residual below is a
    // distance scaled by |n| = 0.91.
    const DVect3 q(1, 3.5, 2), n = DVect3(0.3, -0.7, 0.5);
    QVector<DVect3> polygon;
    Util::findIntersectCubePoints(q, n, box, polygon);
    // The index arithmetic modulo 6 relies on this count, so a mismatch has to end the test here.
    ASSERT_EQ(polygon.size(), 6);
    for (int i = 0; i < polygon.size(); ++i) {
        const DVect3& a = polygon[i];
        EXPECT_NEAR((a - q).dot(n), 0.0, kTol);
        EXPECT_TRUE(box.enlarged(kTol).contains(a));
        const DVect3 b = polygon[(i + 1) % 6], c = polygon[(i + 2) % 6];
        EXPECT_LT((b - a).cross(c - b).dot(n), 0.0) << "turn at point " << (i + 1) % 6; // clockwise
    }
}
