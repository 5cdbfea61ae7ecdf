/*
 * Builds the faces of the wedge between a central and an inclined perforation tunnel and checks
 * their points, normals and ownership. buildFaces() takes two tunnels, a normal and a sign that
 * decides which tunnel plays which role, and appends five faces per call. The tests compare one
 * wedge with hand-made coordinates, then use it as the reference for other signs.
 */
#include "model/ZedEredFullExcavation.h"
#include "model/PerfTunnelGeo.h"

#include "../geometry/VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvellattice;

namespace {
constexpr double kTol = 1e-12;
// The inclined tunnel rises 0.5 at 30 degrees from the vertical, so it meets the central one at x
// = 0.5 * 0.57735, about 0.2887.
const double kTip = 0.5 * std::tan(30.0 * M_PI / 180.0);

const PerfTunnelGeo kCentral({0, 0, -101}, {1, 0, -101}, PerfTunnelGeo::FirstInPlane, 0.1, 0.08);
const PerfTunnelGeo kForward({0, 0, -101.5}, {kTip, 0, -101}, PerfTunnelGeo::Inclined, 0.05, 0.05);
const DVect3 kNormal(0, -1, 0);

bool sameFaces(const ZedEredFullExcavation& a, const ZedEredFullExcavation& b) {
    if (a.faces().size() != b.faces().size()) return false;
    for (int i = 0; i < a.faces().size(); ++i) {
        const PerfTunnelFace &f = a.faces()[i], &g = b.faces()[i];
        if (f.size() != g.size() || f.normal() != g.normal()) return false;
        // All four point slots are compared, also for triangles, whose unused fourth slot is
        // expected to be zero.
        for (int k = 0; k < 4; ++k)
            if (f.points()[k] != g.points()[k]) return false;
    }
    return true;
}
} // namespace

TEST(ZedEredFaces, forwardWedgeHasThreeSidesAndTwoCapsWithInwardNormals) {
    ZedEredFullExcavation exc;
    exc.buildFaces(&kForward, &kCentral, kNormal, -1.0);
    ASSERT_EQ(5, exc.faces().size());
    const int sizes[5] = {4, 4, 4, 3, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sizes[i], exc.faces()[i].size()) << "face " << i;

    // Tip half-width comes from the central tunnel's tip radius (0.08).
    const PerfTunnelFace& side = exc.faces()[1];
    EXPECT_TRUE(pointsNear(std::vector<DVect3>(side.points(), side.points() + 4),
                           {{0, 0.05, -101.5}, {0, -0.05, -101.5}, {kTip, -0.08, -101}, {kTip, 0.08, -101}}, kTol));
    const PerfTunnelFace& cap = exc.faces()[3];
    EXPECT_TRUE(pointsNear(std::vector<DVect3>(cap.points(), cap.points() + 4),
                           {{0, 0.1, -101}, {0, 0.05, -101.5}, {kTip, 0.08, -101}, {0, 0, 0}}, kTol));

    // The wedge's centroid lies on the inner side of every face.
    const DVect3 centroid(kTip / 3, 0, (-101 - 101.5 - 101) / 3);
    for (const PerfTunnelFace& f : exc.faces())
        EXPECT_GT((centroid - f.points()[0]).dot(f.normal()), 0.0);
}

TEST(ZedEredFaces, anySignOtherThanOneSwapsTheRolesAsMinusOneDoes) {
    ZedEredFullExcavation reference;
    reference.buildFaces(&kForward, &kCentral, kNormal, -1.0);
    // NaN equals nothing, and 0.5 is positive without being 1, so a test for a positive sign would
    // treat 0.5 differently.
    for (const double sign : {0.5, std::numeric_limits<double>::quiet_NaN(), 0.0}) {
        ZedEredFullExcavation exc;
        exc.buildFaces(&kForward, &kCentral, kNormal, sign);
        EXPECT_TRUE(sameFaces(reference, exc)) << "sign " << sign;
    }
    ZedEredFullExcavation plus;
    plus.buildFaces(&kForward, &kCentral, kNormal, 1.0);
    EXPECT_FALSE(sameFaces(reference, plus));
    // sign +1: X is the first tunnel, so face 1 starts at its root.
    EXPECT_TRUE(vectorNear(plus.faces()[0].points()[0], {0, 0.05, -101.5}, kTol));
}

TEST(ZedEredFaces, furtherCallsAppendAndCopiesKeepTheirOwnFaces) {
    PerfTunnelGeo geo = kForward;
    geo.zedEredExc().buildFaces(&kForward, &kCentral, kNormal, -1.0);
    const PerfTunnelGeo copy = geo;
    geo.zedEredExc().buildFaces(&kForward, &kCentral, kNormal, 1.0);
    // The second call adds five faces to the first five. The copy was made between the calls and
    // keeps its own five; the tolerance of 0.0 below requires that the first face's normal did not
    // change at all.
    ASSERT_EQ(10, geo.zedEredExc().faces().size());
    EXPECT_EQ(5, copy.zedEredExc()->faces().size());
    EXPECT_TRUE(vectorNear(geo.zedEredExc().faces()[0].normal(), copy.zedEredExc()->faces()[0].normal(), 0.0));
}
