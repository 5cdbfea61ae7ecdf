// The radial fracture's notch in full flow, at a size that runs in seconds:
// a 0.6 m notch (full at 5e-5 m where it is cut) at the centre of a 4 m
// cube at 20 cm, water of 0.1 mPa s pumped at 1e-3 m3/s into the cluster's
// joints at its centre, the pipes calibrated by 1.
//
// The network gains exactly what the wells deliver, and the fluid leaves the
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
    // Porosity 0, no leak-off: gained = delivered to round-off.
    EXPECT_EQ(0.0, s.drawn);
    EXPECT_EQ(0.0, s.leakedOff);
    EXPECT_EQ(0.0, s.shortfall);
    EXPECT_NEAR(s.taken, s.held - start.held, 1e-9 * s.taken);
    // A share has left the cluster's sphere by pipes (measured 0.17; 0
    // without conducting pipes).
    EXPECT_GT(s.heldOutsideCluster - start.heldOutsideCluster, 0.1 * s.taken);
    // The notch fills at the cavitation floor before it pressurises (-0.86
    // MPa measured; 3.9 MPa without conducting pipes).
    EXPECT_LT(s.pressure, 0.0);
}
