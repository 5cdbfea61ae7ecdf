// The radial fracture's notch in full flow with the implicit solve, at a
// factor that keeps the fluid step at its cap while the explicit limit
// falls far below it (the 2 s row of scripts/validate.sh fullflow-implicit
// needs that).
//
// A 0.6 m notch at the centre of a 4 m cube at 20 cm, water of 0.1 mPa s
// pumped at 3e-2 m3/s; the step cap 1.5e-5 s (the samples'). The notch
// fills and pressurises within 10 ms, and its opening grows: the explicit
// limit V / (K sum C), which falls with the cube of the opening, reaches
// 4.4e-8 s by 12 ms. At factor 100 the step follows it at 100 times
// (4.3e-6 s at 12 ms); at factor 10^4 it stays at the cap, 340 explicit
// limits. Backward Euler does not ring at any span, and the fluid a step
// books comes from the fluxes of the final heads: the run gives the
// factor-100 run's cluster pressure within 0.21 % (measured: 4.256 against
// 4.265 MPa), the same break and the same joint volume to 1e-4, in 801
// steps against 1,267.

#include "RadialFractureModel.h"

#include <gtest/gtest.h>

namespace {

struct ImplicitRun {
    radialtest::Snapshot start, end;
    double explicitLimit = 0.0; // s, the network's explicit stable step at the end
};

ImplicitRun runImplicit(double factor) {
    radialtest::RadialCase c;
    c.boxEdge = 4.0;
    c.simplified = false;
    c.viscosity = 1e-4;
    c.rate = 3e-2;
    c.simplifiedMaxTimeStep = 1.5e-5;
    c.fluidTimeStepFactor = factor;
    c.threads = 2;
    radialtest::RadialFractureModel m(c);
    ImplicitRun run;
    const char* failure = m.build();
    EXPECT_EQ(nullptr, failure);
    if (failure) return run;
    run.start = m.snapshot();
    failure = m.runTo(0.012);
    EXPECT_EQ(nullptr, failure);
    run.end = m.snapshot();
    run.explicitLimit = m.global().fluidNetwork()->explicitTimeStep_;
    return run;
}

} // namespace

TEST(RadialImplicitStep, farBeyondTheExplicitLimitTheStepAtItsCapGivesTheSmallerFactorsRun) {
    const double cap = 1.5e-5;
    const ImplicitRun small = runImplicit(100.0);
    const ImplicitRun large = runImplicit(1e4);

    // The smaller factor's step has left the cap; the larger one's has not,
    // though it spans hundreds of explicit limits.
    EXPECT_LT(small.end.fluidStep, 0.5 * cap);
    EXPECT_DOUBLE_EQ(cap, large.end.fluidStep);
    EXPECT_GT(large.end.fluidStep, 200.0 * large.explicitLimit);
    EXPECT_LT(large.end.fluidSteps, 0.75 * small.end.fluidSteps);

    // Both pressurised the notch and broke out of it alike.
    EXPECT_GT(small.end.pressure, 3e6);
    EXPECT_NEAR(small.end.pressure, large.end.pressure, 0.01 * small.end.pressure);
    EXPECT_GT(small.end.broken, 0u);
    EXPECT_EQ(small.end.broken, large.end.broken);
    EXPECT_NEAR(small.end.stored, large.end.stored, 1e-3 * small.end.stored);
    EXPECT_NEAR(small.end.mechanical, large.end.mechanical, 1e-3 * small.end.mechanical);

    // Porosity 0, no leak-off: each network gained what it took and what
    // its notch's joints took from the rock to start at rest, to round-off.
    EXPECT_GT(small.end.drawn, 0.0);
    EXPECT_NEAR(small.end.drawn, large.end.drawn, 1e-6 * small.end.drawn);
    for (const ImplicitRun* r : {&small, &large}) {
        EXPECT_EQ(0.0, r->end.leakedOff);
        EXPECT_EQ(0.0, r->end.shortfall);
        EXPECT_NEAR(r->end.taken + r->end.drawn, r->end.held - r->start.held, 1e-9 * r->end.taken);
    }
}
