/*
 * Checks the functions that turn a dip and dip direction into vectors and corner points. kFrames
 * lists the down-dip, normal and strike vectors of five orientations, and the vector, box and
 * rectangle tests compare their results with it. The other tests use single worked corners or, for
 * tilted polygons, general properties. Points are compared by index, so the order of the corners
 * is part of the contract. Angles are in radians, except the base turn of getDipDDVect, which is
 * in degrees.
 */
#include "geometry/Util.h"

#include "VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using morvellattice::Util;

namespace {
constexpr double kDeg = M_PI / 180.0;
constexpr double kTol = 1e-12; // arithmetic on values of order 10
constexpr double kTol5 = 5e-6; // reference values quoted to five decimals

// Frame vectors of a plane orientation, as known answers.
struct Frame {
    // Dip direction runs clockwise from +y: down dip is (cos dip sin dd, cos dip cos dd, -sin dip)
    // and strike is (cos dd, -sin dd, 0). For 30/90 that gives (0.866, 0, -0.5) and (0, -1, 0).
    // Strike x down dip is the normal.
    double dipDeg, ddDeg;
    DVect3 downDip, normal, strike;
};
const double h = std::sqrt(0.5);
const double r3 = std::sqrt(3.0) / 2.0;
const Frame kFrames[] = {
    {0, 0, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},
    {90, 0, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    {30, 90, {r3, 0, -0.5}, {0.5, 0, r3}, {0, -1, 0}},
    {45, 225, {-0.5, -0.5, -h}, {-0.5, -0.5, h}, {-h, h, 0}},
    {60, 180, {0, -0.5, -r3}, {0, -r3, 0.5}, {-1, 0, 0}},
};
} // namespace

TEST(UtilRotate, turnsCounterClockwiseAndInverseTurnsBack) {
    const double s = std::sin(0.3), c = std::cos(0.3);
    struct Case {
        bool aboutZ, inverse;
        DVect3 expected;
    };
    const Case cases[] = {
        {true, false, {0.3642960758029269, 2.2061931849125513, 3}},
        {true, true, {1.546376902448285, 1.6151527715898724, 3}},
        {false, false, {1, 1.0241123582671934, 3.4570498806994974}},
        {false, true, {1, 2.7972335982352305, 2.274969054054139}},
    };
    for (const Case& k : cases) {
        // The vector is turned in place, so each case needs a fresh one.
        DVect3 v(1, 2, 3);
        k.aboutZ ? Util::rotateZ(s, c, v, k.inverse) : Util::rotateX(s, c, v, k.inverse);
        EXPECT_TRUE(vectorNear(v, k.expected, kTol)) << "aboutZ " << k.aboutZ << " inverse " << k.inverse;
        // Flipping the flag undoes the turn with the same sine and cosine; a caller must not
        // negate the sine as well.
        k.aboutZ ? Util::rotateZ(s, c, v, !k.inverse) : Util::rotateX(s, c, v, !k.inverse);
        EXPECT_TRUE(vectorNear(v, {1, 2, 3}, kTol));
    }
}

TEST(UtilDipDDVect, endIsTurnedBasePlusDownDipTimesLength) {
    for (const Frame& f : kFrames) {
        DVect3 start, end;
        Util::getDipDDVect(2.5, f.dipDeg * kDeg, f.ddDeg * kDeg, DVect3(0, 0, 0), 0.0, start, end);
        EXPECT_TRUE(vectorNear(end, f.downDip * 2.5, kTol)) << f.dipDeg << "/" << f.ddDeg;
    }
    // The base turns about z by the angle in degrees; the start stays at the base.
    DVect3 start, end;
    // The base (1, 0, 5) turned by 90 degrees is (0, 1, 5), and 2 * (0, 1, 0) down dip makes it
    // (0, 3, 5). As start is not turned, end - start is the down-dip vector only when the turn
    // leaves the base in place.
    Util::getDipDDVect(2.0, 0.0, 0.0, DVect3(1, 0, 5), 90.0, start, end);
    EXPECT_TRUE(vectorNear(start, {1, 0, 5}, 0.0));
    EXPECT_TRUE(vectorNear(end, {0, 3, 5}, kTol));
}

TEST(UtilFindPerp, givesUnitPerpendicularOrZero) {
    EXPECT_TRUE(vectorNear(Util::findPerp({1, 0, 0}), {0, 0, 1}, kTol));
    EXPECT_TRUE(vectorNear(Util::findPerp({-1, 0, 0}), {0, 0, 1}, kTol));
    EXPECT_TRUE(vectorNear(Util::findPerp({0, 0, 1}), {1, 0, 0}, kTol));
    EXPECT_TRUE(vectorNear(Util::findPerp({0, 0, 0}), {0, 0, 0}, 0.0));
    // A perpendicular is not unique, so for general directions only unit length and the right
    // angle are required, while the axis directions above pin the exact vector.
    for (const DVect3& v :
         {DVect3(0.95, 0.1, 0.3).unit(), DVect3(0.89, -0.4, 0.2).unit(), DVect3(-0.2, 0.3, -0.9).unit()}) {
        const DVect3 p = Util::findPerp(v);
        EXPECT_NEAR(p.mag(), 1.0, kTol) << describe(v);
        EXPECT_NEAR(p.dot(v), 0.0, kTol) << describe(v);
    }
}

TEST(UtilCubeVertices, levelBoxHangsFromCentreFace) {
    // The given point is the middle of the face y = 20, so the box spans y 20 .. 24 but x 10 -/+ 1
    // and z 30 -/+ 3. The four corners on the low side of the normal come first, then the high
    // side in the same order.
    const std::initializer_list<DVect3> expected = {{9, 20, 27}, {11, 20, 27}, {11, 24, 27}, {9, 24, 27},
                                                    {9, 20, 33}, {11, 20, 33}, {11, 24, 33}, {9, 24, 33}};
    for (double dd : {0.0, 1e-14, -1e-14}) { // no turn about z unless |dip direction| exceeds 1e-14
        std::vector<DVect3> out;
        Util::calculateCubeVertices(2, 4, 6, {10, 20, 30}, 0, dd, out);
        EXPECT_TRUE(pointsNear(out, expected, kTol)) << "dip direction " << dd;
    }
    // A negative dip direction turns like its positive equivalent.
    std::vector<DVect3> negative, positive;
    Util::calculateCubeVertices(2, 4, 6, {10, 20, 30}, 0, -0.4, negative);
    Util::calculateCubeVertices(2, 4, 6, {10, 20, 30}, 0, 2 * M_PI - 0.4, positive);
    // Without this check, a negative angle wrongly treated as no turn would show only in the
    // comparison with its positive equivalent.
    EXPECT_FALSE(pointsNear(negative, expected, kTol));
    for (size_t i = 0; i < negative.size(); ++i)
        EXPECT_TRUE(vectorNear(negative[i], positive[i], 1e-9));
    // Dip turns about x: the first corner.
    std::vector<DVect3> out{{7, 7, 7}};
    Util::calculateCubeVertices(2, 4, 6, {10, 20, 30}, 0.3, 0, out);
    ASSERT_EQ(out.size(), 9u); // appended, not cleared
    EXPECT_TRUE(vectorNear(out[0], {7, 7, 7}, 0.0));
    // The local corner (-1, 0, -3) turns to y = -3 sin 0.3 = -0.88656 and z = -3 cos 0.3 =
    // -2.86601, which are then added to (10, 20, 30).
    EXPECT_TRUE(vectorNear(out[1], {9, 19.11344, 27.13399}, kTol5));
}

TEST(UtilCubeVertices, turnAboutZStartsJustAboveThreshold) {
    std::vector<DVect3> at, above;
    Util::calculateCubeVertices(2, 4, 6, {0, 0, 0}, 0, 1e-14, at);
    Util::calculateCubeVertices(2, 4, 6, {0, 0, 0}, 0, 2e-14, above);
    EXPECT_EQ(at[0].y(), 0.0);
    // The tolerance has to lie far below 2e-14; kTol would accept an unturned corner too.
    EXPECT_NEAR(above[0].y(), 2e-14, 1e-28); // corner (-1, 0, -3) turned by -2e-14
}

TEST(UtilCubeVertices, edgesFollowStrikeDownDipAndNormal) {
    const DVect3 centre(5, -3, 2);
    for (const Frame& f : kFrames) {
        std::vector<DVect3> c;
        Util::calculateCubeVertices(2, 4, 6, centre, f.dipDeg * kDeg, f.ddDeg * kDeg, c);
        SCOPED_TRACE(testing::Message() << f.dipDeg << "/" << f.ddDeg);
        // Width 2 and height 6 are halved about the centre, but the length 4 is not: no down-dip
        // term appears here, because the box starts at the centre and runs down dip from it.
        EXPECT_TRUE(vectorNear(c[0], centre - f.strike - f.normal * 3.0, kTol));
        EXPECT_TRUE(vectorNear(c[1] - c[0], f.strike * 2.0, kTol));
        EXPECT_TRUE(vectorNear(c[3] - c[0], f.downDip * 4.0, kTol));
        EXPECT_TRUE(vectorNear(c[4] - c[0], f.normal * 6.0, kTol));
        EXPECT_TRUE(vectorNear(c[6], c[0] + f.strike * 2.0 + f.downDip * 4.0 + f.normal * 6.0, kTol));
    }
}

TEST(UtilRectangleVertices, centredRectangleOnStrikeAndDownDip) {
    EXPECT_TRUE(pointsNear(Util::calculateRectangleVertices(2, 4, {1, 2, 3}, 0, 1e-15),
                           {{0, 0, 3}, {2, 0, 3}, {2, 4, 3}, {0, 4, 3}}, kTol));
    const auto negative = Util::calculateRectangleVertices(2, 4, {1, 2, 3}, 0, -0.4);
    const auto positive = Util::calculateRectangleVertices(2, 4, {1, 2, 3}, 0, 2 * M_PI - 0.4);
    ASSERT_EQ(negative.size(), positive.size());
    for (size_t i = 0; i < negative.size(); ++i)
        EXPECT_TRUE(vectorNear(negative[i], positive[i], 1e-9));
    const DVect3 centre(1, 2, 3);
    for (const Frame& f : kFrames) {
        const std::vector<DVect3> c = Util::calculateRectangleVertices(2, 4, centre, f.dipDeg * kDeg, f.ddDeg * kDeg);
        ASSERT_EQ(c.size(), 4u);
        SCOPED_TRACE(testing::Message() << f.dipDeg << "/" << f.ddDeg);
        // Unlike the box, the rectangle is centred both ways, so the first corner is also moved
        // back by half the length, 4 / 2 = 2, against the dip.
        EXPECT_TRUE(vectorNear(c[0], centre - f.strike - f.downDip * 2.0, kTol));
        EXPECT_TRUE(vectorNear(c[1] - c[0], f.strike * 2.0, kTol));
        EXPECT_TRUE(vectorNear(c[2] - c[1], f.downDip * 4.0, kTol));
        EXPECT_TRUE(vectorNear(c[3] - c[0], f.downDip * 4.0, kTol));
    }
}

TEST(UtilPrismVertices, copiesCornersThenOffsetsByThicknessDownDip) {
    std::vector<DVect3> out;
    // The triangle's own corners are not turned; the orientation acts only on the offset, 2 *
    // (sin(-0.4), cos(-0.4), 0) at dip 0.
    Util::calculateTriangulePrismVertices(2, {1, 2, 3}, {5, 2, 3}, {1, 6, 3}, 0, -0.4, out);
    const DVect3 off(-0.77884, 1.84212, 0); // a negative dip direction still turns g
    EXPECT_TRUE(pointsNear(
        out, {{1, 2, 3}, {5, 2, 3}, {1, 6, 3}, DVect3(1, 2, 3) + off, DVect3(5, 2, 3) + off, DVect3(1, 6, 3) + off},
        kTol5));
}

TEST(UtilInfPlaneSeamVertices, levelSlab) {
    // B = centre + 3 (0, 1, 1) - 2 (1, 0, 0) = (8, 23, 33)
    std::vector<DVect3> out;
    // The sizes map differently from calculateCubeVertices: in this level case 2 runs along y, 4
    // along x and 6 along z. The corner order differs too, stepping along y before x.
    Util::calculateCubeVerticesInfPlaneSeam(2, 4, 6, {10, 20, 30}, 0, 0, out);
    EXPECT_TRUE(pointsNear(
        out,
        {{8, 23, 27}, {8, 25, 27}, {12, 25, 27}, {12, 23, 27}, {8, 23, 33}, {8, 25, 33}, {12, 25, 33}, {12, 23, 33}},
        kTol));
}

TEST(UtilCreatePoligon, pointsRunCounterClockwiseAboutNormal) {
    struct Case {
        DVect3 normal;
        std::initializer_list<DVect3> expected;
    };
    // With 4 points the step is 90 degrees. The first point lies towards +x for the normal +z and
    // towards +z for both x normals, so reversing the normal changes only the direction of travel.
    const Case cases[] = {
        {{0, 0, 1}, {{3, 2, 3}, {1, 4, 3}, {-1, 2, 3}, {1, 0, 3}}},
        {{1, 0, 0}, {{1, 2, 5}, {1, 0, 3}, {1, 2, 1}, {1, 4, 3}}},
        {{-1, 0, 0}, {{1, 2, 5}, {1, 4, 3}, {1, 2, 1}, {1, 0, 3}}},
    };
    for (const Case& k : cases) {
        QVector<DVect3> out{{9, 9, 9}}; // replaced, not appended to
        Util::createPoligon(out, {1, 2, 3}, k.normal, 2.0, 4);
        EXPECT_TRUE(pointsNear(out, k.expected, kTol)) << describe(k.normal);
    }
    // A tilted normal: every point at the radius, in the plane, turning about the normal.
    const DVect3 n = DVect3(0.3, -0.5, 0.8).unit();
    QVector<DVect3> out;
    Util::createPoligon(out, {1, 2, 3}, n, 1.5, 7);
    ASSERT_EQ(out.size(), 7);
    // The modulo closes the ring, so the step from the last point back to the first is checked for
    // direction as well.
    for (int i = 0; i < 7; ++i) {
        const DVect3 a = out[i] - DVect3(1, 2, 3), b = out[(i + 1) % 7] - DVect3(1, 2, 3);
        EXPECT_NEAR(a.mag(), 1.5, kTol);
        EXPECT_NEAR(a.dot(n), 0.0, kTol);
        EXPECT_GT(a.cross(b).dot(n), 0.0);
    }
    // A count of zero still replaces the content: the 7 points of the previous call must be gone.
    Util::createPoligon(out, {1, 2, 3}, n, 1.5, 0);
    EXPECT_TRUE(out.isEmpty());
}
