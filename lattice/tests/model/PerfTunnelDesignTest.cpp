/*
 * Checks how a perforated segment is laid out as tunnels and, with the zedEred option, as inclined
 * tunnels with wedges of removed rock. The helpers build a segment and pass it to
 * PerfTunnelDesign, which returns a flat list: station by station, then around the ring, each
 * central tunnel followed by its two inclined ones if it has them. The tests rely on that order
 * when they index the list. Coordinates are compared in metres to 1e-12.
 */
#include "model/PerfTunnelDesign.h"
#include "model/WellRecords.h"

#include "../geometry/VectorExpect.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvellattice;

namespace {
constexpr double kTol = 1e-12; // coordinates of order 100 m
const double kR3 = std::sqrt(3.0) / 2.0;
const double kTan30 = std::tan(30.0 * M_PI / 180.0);

// A vertical segment going down from z = -100, with tunnels that point
// east at the first station.
Segment downwardSegment(double length, double perLength, int perPlane) {
    Segment s;
    s.type = Segment::PerforationTunnel;
    s.start = DVect3(0, 0, -100);
    s.end = DVect3(0, 0, -100 - length);
    // The spacing is 1 / perLength and the first station lies half a spacing from the start. With
    // 0.5 per metre, stations fall 1, 3, 5 m down, at z = -101, -103, -105.
    s.tunnelsPerLength = perLength;
    s.tunnelLength = 1.0;
    s.tunnelPhasing = 60.0;
    // For this vertical well the angle acts like a compass bearing: 90 points along +x, and a
    // further 60 of phasing gives (sin 150, cos 150) = (0.5, -0.866).
    s.tunnelInitialOrientation = 90.0;
    s.tunnelRadius = 0.1;
    s.tunnelRadiusAtTip = 0.08;
    s.tunnelsPerPlane = perPlane;
    return s;
}

// Central tunnel from C = (0, 0, -101) along +x (radius 0.1, tip radius
// 0.08) with its inclined tunnels 0.5 m up and down the well, at 30 degrees.
Segment zedEredSegment(bool removeMaterial) {
    // The length passed here is replaced by the next two lines. Stations are 1 m apart from z =
    // -101, and the next, at -102, lies beyond the end at -101.6, which leaves a single central
    // tunnel.
    Segment s = downwardSegment(1.1, 1.0, 1);
    s.start = DVect3(0, 0, -100.5);
    s.end = DVect3(0, 0, -101.6);
    s.zedEredActive = true;
    s.zedEredRemoveMaterial = removeMaterial;
    s.zedEredDistance = 0.5;
    s.zedEredAngle = 30.0;
    s.zedEredInclinedRadius = 0.05;
    return s;
}

QVector<PerfTunnelGeo> tunnelsOf(const Segment& s, bool feet = false) {
    return PerfTunnelDesign().calculatePerforatedTunnels(&s, feet);
}
} // namespace

TEST(PerfTunnelStations, ringsOfTunnelsTurnByThePhasingFromStationToStation) {
    const QVector<PerfTunnelGeo> t = tunnelsOf(downwardSegment(10.0, 0.5, 2));
    // Five stations fit into 10 m at 2 m spacing, with two tunnels each.
    ASSERT_EQ(10, t.size());
    for (int k = 0; k < 5; ++k) {
        const DVect3 station(0, 0, -101.0 - 2.0 * k);
        for (int i = 0; i < 2; ++i) {
            const PerfTunnelGeo& g = t[2 * k + i];
            EXPECT_TRUE(vectorNear(g.start(), station, kTol)) << "station " << k;
            EXPECT_EQ(i == 0 ? PerfTunnelGeo::FirstInPlane : PerfTunnelGeo::OtherInPlane, g.type());
            EXPECT_DOUBLE_EQ(0.1, g.radius());
            EXPECT_DOUBLE_EQ(0.08, g.radiusTip());
            EXPECT_NEAR(1.0, (g.end() - g.start()).mag(), kTol);
            EXPECT_TRUE(g.zedEredExc()->faces().isEmpty());
        }
    }
    EXPECT_TRUE(vectorNear(t[0].end(), {1, 0, -101}, kTol));
    // Two tunnels per plane are half a turn apart.
    EXPECT_TRUE(vectorNear(t[1].end(), {-1, 0, -101}, kTol));
    EXPECT_TRUE(vectorNear(t[2].end(), {0.5, -kR3, -103}, kTol));
    EXPECT_TRUE(vectorNear(t[3].end(), {-0.5, kR3, -103}, kTol));
    EXPECT_TRUE(vectorNear(t[4].end(), {-0.5, -kR3, -105}, kTol));
}

TEST(PerfTunnelStations, stationsLieStrictlyInsideTheSegment) {
    struct Case {
        const char* what;
        double length, perLength;
        int perPlane;
        int tunnels;
        double lastStationZ;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A station on the end of the segment does not count: with 3 m, the candidates are at 1 and 3
    // m and only the first stays. Rates that are zero, negative or infinite give no tunnels and no
    // exception.
    const Case cases[] = {
        {"shorter than half the spacing", 0.9, 0.5, 1, 0, 0},
        {"exactly half the spacing", 1.0, 0.5, 1, 0, 0},
        {"exactly k spacings", 6.0, 0.5, 1, 3, -105},
        {"station at exactly the end", 3.0, 0.5, 1, 1, -101},
        {"zero length", 0.0, 0.5, 1, 0, 0},
        {"zero tunnels per length", 10.0, 0.0, 1, 0, 0},
        {"negative tunnels per length", 10.0, -1.0, 1, 0, 0},
        {"infinite tunnels per length", 10.0, inf, 1, 0, 0},
        {"no tunnels per plane", 10.0, 0.5, 0, 0, 0},
        {"negative tunnels per plane", 10.0, 0.5, -2, 0, 0},
    };
    for (const Case& c : cases) {
        const QVector<PerfTunnelGeo> t = tunnelsOf(downwardSegment(c.length, c.perLength, c.perPlane));
        ASSERT_EQ(c.tunnels, t.size()) << c.what;
        for (const PerfTunnelGeo& g : t)
            EXPECT_EQ(PerfTunnelGeo::FirstInPlane, g.type()) << c.what;
        // back() needs a non-empty list, and the rows with no tunnels carry a placeholder 0 for
        // the last station.
        if (!t.isEmpty()) {
            EXPECT_NEAR(c.lastStationZ, t.back().start().z(), kTol) << c.what;
        }
    }
    EXPECT_TRUE(PerfTunnelDesign().calculatePerforatedTunnels(nullptr, false).isEmpty());
}

TEST(PerfTunnelStations, segmentAlongXTakesUpAsReferenceWhicheverWayItRuns) {
    for (const double direction : {1.0, -1.0}) {
        // Length 0 is a placeholder, as both ends are set below. Three metres at one station per
        // metre, with four tunnels each, give twelve; t[2] is half a turn from t[0].
        Segment s = downwardSegment(0, 1.0, 4);
        s.start = DVect3(10, 5, -50);
        s.end = DVect3(10 + 3 * direction, 5, -50);
        const QVector<PerfTunnelGeo> t = tunnelsOf(s);
        ASSERT_EQ(12, t.size());
        EXPECT_TRUE(vectorNear(t[0].start(), {10 + 0.5 * direction, 5, -50}, kTol));
        EXPECT_TRUE(vectorNear(t[0].end() - t[0].start(), {0, 0, 1}, kTol)) << "direction " << direction;
        EXPECT_TRUE(vectorNear(t[2].end() - t[2].start(), {0, 0, -1}, kTol)) << "direction " << direction;
    }
}

TEST(PerfTunnelStations, feetAreConvertedToMetres) {
    Segment s = downwardSegment(4.0, 0.5, 1); // z = -100 ft to -104 ft
    s.tunnelRadius = 0.5;
    s.tunnelRadiusAtTip = 0.25;
    // Stations lie at -101 and -103 ft, since the spacing of 2 ft is applied before conversion;
    // -101 * 0.3048 = -30.7848 m.
    const QVector<PerfTunnelGeo> t = tunnelsOf(s, true);
    ASSERT_EQ(2, t.size());
    EXPECT_TRUE(vectorNear(t[0].start(), {0, 0, -30.7848}, kTol));
    EXPECT_TRUE(vectorNear(t[1].start(), {0, 0, -30.48 - 3 * 0.3048}, kTol));
    EXPECT_NEAR(0.3048, (t[0].end() - t[0].start()).mag(), kTol);
    EXPECT_DOUBLE_EQ(0.1524, t[0].radius());
    EXPECT_DOUBLE_EQ(0.0762, t[0].radiusTip());
}

TEST(PerfTunnelStations, anAbsurdDesignIsRefusedInsteadOfExhaustingMemory) {
    // The first design asks for about 1e12 tunnels through its rate, the second for 10 stations
    // times 2147483647, about 2.1e10, through its ring. That product exceeds a 32-bit integer, so
    // a count wrapped to 32 bits could miss the limit.
    EXPECT_THROW(tunnelsOf(downwardSegment(1000.0, 1e9, 1)), Exception);
    EXPECT_THROW(tunnelsOf(downwardSegment(10.0, 1.0, std::numeric_limits<int32_t>::max())), Exception);
}

TEST(PerfTunnelZedEred, inclinedTunnelsFollowTheirCentralTunnelAndMeetOnIt) {
    const QVector<PerfTunnelGeo> t = tunnelsOf(zedEredSegment(false));
    ASSERT_EQ(3, t.size());
    const DVect3 c(0, 0, -101);
    // The angle is measured from the well axis: an inclined tunnel starting 0.5 m along the well
    // meets the central one at 0.5 * tan(30) = 0.2887 m out.
    const DVect3 tip = c + DVect3(0.5 * kTan30, 0, 0);
    EXPECT_NEAR(0.2887, tip.x(), 5e-5);

    EXPECT_EQ(PerfTunnelGeo::FirstInPlane, t[0].type());
    EXPECT_TRUE(vectorNear(t[0].end(), {1, 0, -101}, kTol));
    const DVect3 rootOf[2] = {c + DVect3(0, 0, 0.5), c - DVect3(0, 0, 0.5)}; // rear towards the start
    for (int k = 0; k < 2; ++k) {
        const PerfTunnelGeo& g = t[1 + k];
        EXPECT_EQ(PerfTunnelGeo::Inclined, g.type());
        EXPECT_TRUE(vectorNear(g.start(), rootOf[k], kTol));
        EXPECT_TRUE(vectorNear(g.end(), tip, kTol));
        EXPECT_DOUBLE_EQ(0.05, g.radius());
        // Inclined tunnels do not taper; their tip radius equals their radius, unlike the central
        // tunnel's 0.1 and 0.08.
        EXPECT_DOUBLE_EQ(0.05, g.radiusTip());
        EXPECT_TRUE(g.zedEredExc()->faces().isEmpty());
        EXPECT_TRUE(g.isInside({100, 100, 100})) << "no removal region: nothing excluded";
    }

    // Every central tunnel of a ring gets its own pair.
    Segment ring = zedEredSegment(false);
    ring.tunnelsPerPlane = 3;
    const QVector<PerfTunnelGeo> r = tunnelsOf(ring);
    ASSERT_EQ(9, r.size());
    const PerfTunnelGeo::TunnelType order[3] = {PerfTunnelGeo::FirstInPlane, PerfTunnelGeo::Inclined,
                                                PerfTunnelGeo::Inclined};
    for (int i = 0; i < 9; ++i) {
        // In groups of three, i - i % 3 is the index of the central tunnel. Only index 0 is
        // FirstInPlane; 3 and 6 are OtherInPlane.
        EXPECT_EQ(i < 3 ? order[i] : (i % 3 == 0 ? PerfTunnelGeo::OtherInPlane : PerfTunnelGeo::Inclined), r[i].type());
        if (i % 3 != 0) {
            const PerfTunnelGeo& central = r[i - i % 3];
            const DVect3 along = (central.end() - central.start()).unit();
            EXPECT_TRUE(vectorNear(r[i].end(), central.start() + along * (0.5 * kTan30), kTol));
        }
    }
}

TEST(PerfTunnelZedEred, removedRockIsTheWedgeBetweenEachInclinedTunnelAndItsCentralTunnel) {
    const QVector<PerfTunnelGeo> t = tunnelsOf(zedEredSegment(true));
    ASSERT_EQ(3, t.size());
    EXPECT_TRUE(t[0].zedEredExc()->faces().isEmpty());
    const PerfTunnelGeo& rear = t[1];
    const PerfTunnelGeo& forward = t[2];
    // Three sides and two caps close a wedge. The central tunnel carries no faces; each inclined
    // tunnel holds its own wedge.
    ASSERT_EQ(5, rear.zedEredExc()->faces().size());
    ASSERT_EQ(5, forward.zedEredExc()->faces().size());

    // The forward wedge spans (0, -101), (0, -101.5) and (0.2887, -101) in x, z.
    const PerfTunnelFace& first = forward.zedEredExc()->faces()[0];
    ASSERT_EQ(4, first.size());
    EXPECT_TRUE(pointsNear(std::vector<DVect3>(first.points(), first.points() + 4),
                           {{0, 0.1, -101}, {0, 0.05, -101.5}, {0, -0.05, -101.5}, {0, -0.1, -101}}, kTol));
    // The stored normal points into the wedge and has length 0.5, not 1, which matters for the
    // tolerance in isInside.
    EXPECT_TRUE(vectorNear(first.normal(), {0.5, 0, 0}, kTol));

    struct Probe {
        DVect3 p;
        bool inRear, inForward;
    };
    // At z = -101.2 the inclined tunnel is at x = 0.2887 * 0.3 / 0.5 = 0.1732, so x = 0.05 is
    // inside and 0.27 is not. The first two probes mirror each other about the central tunnel.
    const Probe probes[] = {{{0.05, 0, -101.2}, false, true},      {{0.05, 0, -100.8}, true, false},
                            {{0.05, 0.2, -101.2}, false, false},   // beyond the caps
                            {{-0.01, 0, -101.2}, false, false},    // behind the well axis
                            {{0.27, 0, -101.2}, false, false},     // beyond the inclined tunnel
                            {{0.02, 0.095, -101.01}, false, true}, // the cap tapers from 0.1 to 0.0976 here
                            {{0.02, 0.099, -101.01}, false, false}};
    for (const Probe& q : probes) {
        EXPECT_EQ(q.inRear, rear.isInside(q.p)) << describe(q.p);
        EXPECT_EQ(q.inForward, forward.isInside(q.p)) << describe(q.p);
    }

    const DCube box = forward.extent();
    EXPECT_TRUE(vectorNear(box.lower(), {0, -0.1, -101.5}, kTol));
    EXPECT_TRUE(vectorNear(box.upper(), {0.5 * kTan30, 0.1, -101}, kTol));
}

TEST(PerfTunnelGeoRegion, tunnelWithoutFacesContainsEverythingAndHasTheInvertedBox) {
    const PerfTunnelGeo g({0, 0, 0}, {1, 0, 0}, PerfTunnelGeo::FirstInPlane, 0.1, 0.1);
    // With no face to fail against, any point counts as inside, so this result alone does not mean
    // that rock is removed.
    EXPECT_TRUE(g.isInside({1e6, -1e6, 3}));
    // Lower above upper marks an empty box: taking the min and max with any other box returns that
    // box.
    const DCube box = g.extent();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(1.7976931348623157e308, box.lower()[k]);
        EXPECT_EQ(-1.7976931348623157e308, box.upper()[k]);
    }
}

TEST(PerfTunnelGeoRegion, faceToleranceIsInUnitsOfTheStoredNormal) {
    // Copied by value, because the list it is taken from is a temporary that ends with this
    // statement.
    const PerfTunnelGeo forward = tunnelsOf(zedEredSegment(true))[2];
    // Face 1 lies in x = 0 with normal (0.5, 0, 0): x = -1.5e-7 gives -0.75e-7.
    EXPECT_TRUE(forward.isInside({0, 0, -101.2}));
    // The limit lies between -0.75e-7, accepted here, and 0.5 * -2.5e-7 = -1.25e-7, rejected
    // below. With a unit normal this point would give -1.5e-7 and fall outside.
    EXPECT_TRUE(forward.isInside({-1.5e-7, 0, -101.2}));
    EXPECT_FALSE(forward.isInside({-2.5e-7, 0, -101.2}));
}
