// The radial fracture at a size that runs in seconds: its notch in full
// flow, and the cracked area its elements and history give.
//
// The notch in full flow:
// a 0.6 m notch (full at 5e-5 m where it is cut) at the centre of a 4 m
// cube at 20 cm, water of 0.1 mPa s pumped at 1e-3 m3/s into the cluster's
// joints at its centre, the pipes calibrated by 1.
//
// The network gains exactly what the wells deliver and what the notch's
// joints took from the rock to start at rest, and the fluid leaves the
// cluster's joints into the rest of the notch. The case once had no
// calibration table, so a factor of 0: no pipe conducted, the delivered
// fluid stayed in the few joints at the cluster, whose pressure rose without
// bound and pushed the notch open around them (6 m cube, 0.1 s: 32 MPa, 82
// of the 90 joints of the cluster dry, the volume the faces opened 2.6
// times the delivered one).

#include "RadialFractureModel.h"

#include <gtest/gtest.h>

TEST(RadialFullFlow, theNotchTakesTheDeliveredFluidAndHoldsNoMore) {
    radialtest::RadialCase c;
    c.boxEdge = 4.0;
    c.simplified = false;
    c.viscosity = 1e-4;
    c.simplifiedMaxTimeStep = 1.5e-5;
    radialtest::RadialFractureModel m(c);
    ASSERT_EQ(nullptr, m.build());
    const radialtest::Snapshot start = m.snapshot();
    ASSERT_GT(start.held, 0.0);
    ASSERT_EQ(nullptr, m.runTo(0.01));
    const radialtest::Snapshot s = m.snapshot();

    // Delivered from the first fluid step on: q t within one step.
    EXPECT_NEAR(c.rate * 0.01, s.taken, c.rate * 2.0 * c.simplifiedMaxTimeStep);
    // Porosity 0, no leak-off: gained = delivered + what the notch's joints
    // took from the rock at rest, to round-off. At rest the joints the
    // cluster holds open at 1e-4 m are full at the rock's pressure, the rest
    // shrink to their faces' opening (1e-6 m): 5.9e-5 m3 drawn.
    EXPECT_GT(s.drawn, 0.0);
    EXPECT_EQ(0.0, s.leakedOff);
    EXPECT_EQ(0.0, s.shortfall);
    EXPECT_NEAR(s.taken + s.drawn, s.held - start.held, 1e-9 * s.taken);
    // A share has left the cluster's sphere by pipes (measured 0.17; 0
    // without conducting pipes).
    EXPECT_GT(s.heldOutsideCluster - start.heldOutsideCluster, 0.1 * s.taken);
    // The notch starts full and pressurises at once (1.66 MPa measured; it
    // filled at the cavitation floor, -0.86 MPa, while its held-open joints
    // started with the fluid of their joint set's aperture).
    EXPECT_GT(s.pressure, 0.0);
}

// A crack element's area is the share of the crack's plane it stands for,
// so that the cluster's fracture-area history and the fluid-element
// table's areas of a radial crack give its cracked area.
//
// The simplified toughness-dominated case of scripts/validate.sh radial in
// a 4 m cube at 20 cm (a 0.6 m notch, T = 2.5 MPa, water at 1e-3 m3/s),
// the history sampled every 10 steps: the history and the cluster's open
// elements' areas (FJoint::crackPlaneShare, as the table writes them)
// against the sum over the same elements of their pressure areas
// projected on the crack's plane, D G res^2 s^2 |n_z|, the plane's area
// they cover (lattice_sneddon_tests), within 5 %. Measured at 0.5 and 1 s:
// history 0.993 and 0.997, elements 1.023 and 1.028 (the table's elements
// are the open ones at the end, whose ends' jumps stand for their
// normals). Before, each element counted pi (s / 2)^2, times the joint's
// area factor for a notch spring and a quarter of it for a broken one,
// about 0.4 of the cracked area. pi R^2 with R from the broken springs'
// midpoints (the microcrack table's positions) as an annulus from the
// notch's edge reads 1.22 and 1.12 of the projected area: a crack just out
// of a 24-sided notch is no full annulus (printed, not checked).

TEST(RadialFractureArea, theElementsAreasSumToTheCrackedArea) {
    radialtest::RadialCase c;
    c.boxEdge = 4.0;
    c.tensileStrength = 2.5e6;
    c.fractureAreaHistory = true;
    radialtest::RadialFractureModel m(c);
    ASSERT_EQ(nullptr, m.build());
    for (double t : {0.5, 1.0}) {
        SCOPED_TRACE(testing::Message() << "t = " << t << " s");
        ASSERT_EQ(nullptr, m.runTo(t));
        const radialtest::Snapshot s = m.snapshot();
        const double circle = radialtest::pi * s.crackRadius * s.crackRadius; // printed only
        std::printf("t %.2f broken %zu elements %.4f projected %.4f history %.4f pi R^2 %.4f (R %.3f) all open %.4f\n",
                    t, s.broken, s.elementArea, s.elementProjected, s.fractureArea, circle, s.crackRadius, s.area);
        ASSERT_GT(s.broken, 30u) << "the crack has left its notch";
        EXPECT_NEAR(1.0, s.elementArea / s.elementProjected, 0.05);
        EXPECT_NEAR(1.0, s.fractureArea / s.elementProjected, 0.05);
    }
}
