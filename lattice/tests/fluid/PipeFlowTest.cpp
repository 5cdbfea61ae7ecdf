// The pipe flow law on its own: conductance, aperture cap, slurry, power
// law, friction terms and the settling table.

#include "fluid/PipeFlow.h"
#include "fluid/LeakOff.h"

#include <gtest/gtest.h>

#include <cmath>

using morvellattice::LeakOff;
using morvellattice::PipeFlow;

namespace {

PipeFlow::Fluid water() {
    PipeFlow::Fluid f;
    f.density = 1000.0;
    f.viscosity = 0.001;
    f.flowCoefficient = 1.0 / (12.0 * f.viscosity);
    return f;
}

PipeFlow::Channel channel(double w, double length, int32_t n) {
    PipeFlow::Channel ch;
    ch.aperture = w;
    ch.effectiveAperture = w;
    ch.length = length;
    ch.pipeCountSum = n;
    return ch;
}

PipeFlow::Result newtonian(const PipeFlow::Channel& ch, const PipeFlow::Settings& s, const PipeFlow::Fluid& f) {
    return PipeFlow::conductance(ch, s, f.viscosity, f.flowCoefficient, 1.0, false, f);
}

} // namespace

TEST(PipeFlowLaw, newtonianConductanceIsParallelPlateSharedByPipeCount) {
    const PipeFlow::Fluid f = water();
    PipeFlow::Settings s;
    s.calibration = 1.7;
    for (double length : {0.1, 2.0}) {
        const PipeFlow::Result r = newtonian(channel(2e-4, length, 5), s, f);
        // C = 8 G w^3 / (12 mu N), whatever the length
        const double expected = 8.0 * 1.7 * 8e-12 / (12.0 * 0.001 * 5);
        EXPECT_NEAR(r.conductance, expected, 1e-12 * expected) << length;
        EXPECT_NEAR(r.apertureTerm, 1.7 * 8.0 * 8e-12 / 60.0, 1e-24);
    }
    EXPECT_EQ(PipeFlow::apertureTerm(1.0, 1e-3, 0), 0.0);
}

TEST(PipeFlowLaw, apertureCapAppliesOnlyWithAPositiveLimit) {
    const double average = 1e-3;
    struct Case {
        int32_t mode;
        double factor;
        const double* cluster;
        double fixedCap;
        double expected;
    } cases[] = {
        {0, 2.0, &average, 1e-4, 5e-3}, // no cap
        {1, 0.0, nullptr, 1e-4, 1e-4},  // fixed cap
        {1, 0.0, nullptr, 0.0, 5e-3},   // fixed cap 0: uncapped
        {2, 2.0, &average, 0.0, 2e-3},  // cluster average x factor
        {2, 0.0, &average, 1e-4, 5e-3}, // factor 0: uncapped
        {2, 2.0, nullptr, 1e-4, 5e-3},  // no cluster: uncapped
        {2, 10.0, &average, 0.0, 5e-3}, // cap above the aperture
    };
    for (const Case& c : cases)
        EXPECT_EQ(PipeFlow::effectiveAperture(5e-3, c.mode, c.factor, c.cluster, c.fixedCap), c.expected)
            << "mode " << c.mode << " factor " << c.factor;
}

TEST(PipeFlowLaw, slurryFactorFollowsTheChosenEffectAndNeverExceeds100) {
    // Effect 2: 1 / (1 - a)^(2.5 n), a = c / cmax = 0.5.
    const double packingRatioPower = std::pow(2.0, 2.5);
    // Effect 1 with c = 0.2, cmax = 0.6 (packing 0.8 keeps c): a = 1/3,
    // c / (1 - a) = 0.3, so root = 1 + 1.25 x 0.3 x 0.75 (e^(1.25 n) - 1) z
    // = 1 + 0.28125 (e^(1.25 n) - 1) z.
    //   n = 1: z = 1.
    //   n = 0.5: h = 3 |q| / (L w^2) = 3e-4 / (0.5 x 1e-6) = 600,
    //            z = exp(-0.001 x 0.5 x 600) = exp(-0.3).
    const double newtonianLoad = std::pow(1.0 + 0.28125 * (std::exp(1.25) - 1.0), 2);
    const double thinningLoad = std::pow(1.0 + 0.28125 * (std::exp(0.625) - 1.0) * std::exp(-0.3), 2);
    struct Case {
        int32_t effect;
        double c, cmax, packing, n, q, length, w;
        double expected;
    } cases[] = {
        {2, 0.3, 0.6, 1.0, 1.0, 0.0, 1.0, 1e-3, packingRatioPower},
        {2, 0.3, 0.6, 1.0, 0.5, 0.0, 1.0, 1e-3, std::pow(2.0, 1.25)},
        {2, 0.9, 0.6, 0.5, 1.0, 0.0, 1.0, 1e-3, packingRatioPower}, // clamped to packing x cmax
        {1, 0.2, 0.6, 0.8, 1.0, 1e-4, 0.5, 1e-3, newtonianLoad},
        {1, 0.2, 0.6, 0.8, 0.5, 1e-4, 0.5, 1e-3, thinningLoad},
        {2, 0.5999999, 0.6, 1.0, 1.0, 0.0, 1.0, 1e-3, 100.0}, // capped
        {2, 0.6, 0.6, 1.0, 1.0, 0.0, 1.0, 1e-3, 100.0},       // full pack: capped
        {0, 0.3, 0.6, 1.0, 1.0, 0.0, 1.0, 1e-3, 1.0},         // off
        {2, 0.0, 0.6, 1.0, 1.0, 0.0, 1.0, 1e-3, 1.0},         // no proppant
        {2, 0.3, 0.0, 1.0, 1.0, 0.0, 1.0, 1e-3, 1.0},         // no maximum
        {2, 0.3, 0.6, 1.0, 1.0, 0.0, 0.0, 1e-3, 1.0},         // zero length
        {2, 0.3, 0.6, 1.0, 1.0, 0.0, 1.0, 0.0, 1.0},          // zero aperture
        {3, 0.3, 0.6, 1.0, 1.0, 0.0, 1.0, 1e-3, 1.0},         // unknown effect
    };
    for (const Case& c : cases) {
        const double f = PipeFlow::slurryFactor(c.effect, c.c, c.cmax, c.packing, c.n, c.q, c.length, c.w);
        EXPECT_NEAR(f, c.expected, 1e-12 * c.expected) << "effect " << c.effect << " c " << c.c << " n " << c.n;
        EXPECT_LE(f, 100.0);
    }
}

TEST(PipeFlowLaw, slurryFactorDividesTheConductanceOutsideInitialisation) {
    const PipeFlow::Fluid f = water();
    PipeFlow::Settings s;
    s.slurryEffect = 2;
    s.maxConcentration = 0.6;
    PipeFlow::Channel ch = channel(1e-3, 1.0, 4);
    ch.meanConcentration = 0.3;
    const double plain = 8.0 * 1e-9 / (12.0 * 0.001 * 4);
    EXPECT_NEAR(newtonian(ch, s, f).conductance, plain / std::pow(2.0, 2.5), 1e-12 * plain); // a = 0.5
    s.initialisation = true;
    EXPECT_NEAR(newtonian(ch, s, f).conductance, plain, 1e-12 * plain);
}

TEST(PipeFlowLaw, powerLawScalesWithTheShearAndStaysWithinTheViscosityBounds) {
    PipeFlow::Fluid f = water();
    f.behaviorIndex = 0.5;
    PipeFlow::Settings s;
    PipeFlow::Channel ch = channel(1e-3, 0.5, 4);
    ch.headDifference = 2000.0;
    const double S = 8.0 * 1e-9 / 48.0;
    const double phi = 0.1;
    // C = 12 phi S |w dH / L|^(1/n - 1) = 12 phi S x 4
    PipeFlow::Result r = PipeFlow::conductance(ch, s, f.viscosity, phi, 0.5, true, f);
    EXPECT_NEAR(r.conductance, 12.0 * phi * S * 4.0, 1e-12 * r.conductance);
    EXPECT_NEAR(r.flowCoefficient, phi * 4.0, 1e-12);

    f.lowerViscosity = 0.5; // C <= S / 0.5 = 2 S
    r = PipeFlow::conductance(ch, s, f.viscosity, phi, 0.5, true, f);
    EXPECT_NEAR(r.conductance, 2.0 * S, 1e-12 * S);

    f.lowerViscosity = 0.0;
    ch.headDifference = 0.0; // no shear: no flow, unless an upper bound lifts it
    EXPECT_EQ(PipeFlow::conductance(ch, s, f.viscosity, phi, 0.5, true, f).conductance, 0.0);
    f.upperViscosity = 1.0;
    EXPECT_NEAR(PipeFlow::conductance(ch, s, f.viscosity, phi, 0.5, true, f).conductance, S, 1e-12 * S);
}

TEST(PipeFlowLaw, apparentViscosityOfAPowerLawFluidUsesThePreviousFlow) {
    PipeFlow::Fluid f = water();
    f.behaviorIndex = 0.5;
    // mu = K (w^2 L / (6 |q|))^(1 - n) = 2 x (1e-6 x 0.6 / 6e-6)^0.5
    EXPECT_NEAR(PipeFlow::apparentViscosity(f, 2.0, 1e-3, 0.6, -1e-6), 2.0 * std::sqrt(0.1), 1e-14);
    EXPECT_EQ(PipeFlow::apparentViscosity(f, 2.0, 1e-3, 0.6, 0.0), 0.001);
    f.upperViscosity = 0.5;
    EXPECT_EQ(PipeFlow::apparentViscosity(f, 2.0, 1e-3, 0.6, -1e-6), 0.5);
    f.behaviorIndex = 1.0;
    f.lowerViscosity = 0.002;
    EXPECT_EQ(PipeFlow::apparentViscosity(f, 2.0, 1e-3, 0.6, -1e-6), 0.002);

    double mu = 0.0, phi = 0.0, n = 0.0;
    PipeFlow::mixFluids(0.001, 0.101, 1.0, 0.5, 0.25, mu, phi, n);
    EXPECT_NEAR(mu, 0.026, 1e-15);
    EXPECT_NEAR(phi, 1.0 / (12.0 * 0.026), 1e-12);
    EXPECT_NEAR(n, 0.875, 1e-15);
}

TEST(PipeFlowLaw, inertialAndPerforationTermsDivideTheConductance) {
    PipeFlow::Fluid f = water();
    f.inertialFactor = 3.0;
    PipeFlow::Settings s;
    PipeFlow::Channel ch = channel(1e-3, 0.5, 4);
    ch.flowRate = -2e-5;
    ch.inertialDensity = 1000.0;
    ch.perforationTerm = 5e9;
    const double C0 = 12.0 * f.flowCoefficient * 8.0 * 1e-9 / 48.0;
    // T = |w q / L| phi beta rho, t = |q| k rho npipes^2
    const double T = 1e-3 * 2e-5 / 0.5 * f.flowCoefficient * 3.0 * 1000.0;
    const double C1 = C0 / (1.0 + T);
    const double expected = C1 / (1.0 + 2e-5 * 5e9 * C1);
    const PipeFlow::Result r = newtonian(ch, s, f);
    EXPECT_NEAR(r.inertialCorrection, T, 1e-15);
    EXPECT_NEAR(r.conductance, expected, 1e-12 * expected);

    // A non-Newtonian mix carries no inertial term.
    EXPECT_EQ(PipeFlow::conductance(ch, s, f.viscosity, f.flowCoefficient, 0.9, false, f).inertialCorrection, 0.0);
}

namespace {
double packPermeability(const void* context, double c, double stress) {
    return *static_cast<const double*>(context) * c - 1e-20 * stress;
}
} // namespace

TEST(PipeFlowLaw, aFullPackConductsThroughThePackOnly) {
    const PipeFlow::Fluid f = water();
    const double scale = 1e-10;
    PipeFlow::Settings s;
    s.maxConcentration = 0.6;
    s.packedPipeOption = true;
    s.calibration = 2.0;
    PipeFlow::Channel ch = channel(1e-3, 0.5, 4);
    ch.meanConcentration = 0.6;
    ch.meanProppantStress = 1e6;

    // Without proppant settings the pack is closed.
    EXPECT_EQ(newtonian(ch, s, f).conductance, 0.0);

    s.permeability = packPermeability;
    s.permeabilityContext = &scale;
    const double k = scale * 0.6 - 1e-14;
    EXPECT_NEAR(newtonian(ch, s, f).conductance, 1e-3 * k * 2.0 / (4 * 0.001), 1e-25);
    s.permeabilityMethod = 1; // conductivity of the areal mass w c rho_p
    const double kc = scale * 1e-3 * 0.6 * 1500.0 - 1e-14;
    EXPECT_NEAR(newtonian(ch, s, f).conductance, kc * 2.0 / (4 * 0.001), 1e-25);

    // The packed test is off during flow initialisation, fines plug always.
    s.initialisation = true;
    const double open = 8.0 * 2.0 * 1e-9 / (12.0 * 0.001 * 4);
    EXPECT_NEAR(newtonian(ch, s, f).conductance, open, 1e-12 * open);
    ch.pluggedWithFines = true;
    EXPECT_NEAR(newtonian(ch, s, f).conductance, kc * 2.0 / (4 * 0.001), 1e-25);
}

TEST(PipeFlowLaw, headsAndSaturationWeights) {
    EXPECT_DOUBLE_EQ(PipeFlow::head(1e5, 1000.0, 9.81, -10.0), 1e5 - 98100.0);
    EXPECT_EQ(PipeFlow::head(1e5, 1000.0, 0.0, -10.0), 1e5);
    // No head difference may draw from a dry joint.
    EXPECT_EQ(PipeFlow::headDifference(0.0, 10.0, 1.0, 0.0), 0.0);
    EXPECT_EQ(PipeFlow::headDifference(10.0, 0.0, 0.0, 1.0), 0.0);
    EXPECT_EQ(PipeFlow::headDifference(0.0, 10.0, 0.0, 1.0), 10.0);
    EXPECT_EQ(PipeFlow::headDifference(10.0, 0.0, 1.0, 0.0), -10.0);
    EXPECT_EQ(PipeFlow::saturationWeight(0.0), 0.0);
    EXPECT_EQ(PipeFlow::saturationWeight(1.0), 1.0);
    EXPECT_DOUBLE_EQ(PipeFlow::saturationWeight(0.5), 0.5);
}

TEST(PipeFlowLaw, settlingFactorInterpolatesByConcentration) {
    const std::vector<DVect3> table = {{1.0, 0.0, 9.0}, {0.5, 0.2, 9.0}, {0.1, 0.4, 9.0}};
    EXPECT_EQ(PipeFlow::settlingFactor(table, -1.0), 1.0);
    EXPECT_DOUBLE_EQ(PipeFlow::settlingFactor(table, 0.1), 0.75);
    EXPECT_DOUBLE_EQ(PipeFlow::settlingFactor(table, 0.3), 0.3);
    EXPECT_EQ(PipeFlow::settlingFactor(table, 0.9), 0.1);
    EXPECT_EQ(PipeFlow::settlingFactor({{0.4, 0.1, 0.0}}, 0.1), 1.0);
    EXPECT_EQ(PipeFlow::settlingFactor({}, 0.1), 1.0);
}

TEST(CarterLeakoff, firstStepRemovesTheSpurtThenDecaysWithRootTime) {
    const double area = LeakOff::jointArea(0.5, 1.18);
    EXPECT_NEAR(area, 3.14159265358979323846 * 0.25 * 1.18, 1e-15);
    const double dt = 0.01;
    EXPECT_NEAR(LeakOff::rate(area, 1e-5, 2e-4, 0.0, dt) * dt, area * 2e-4, 1e-18);
    EXPECT_NEAR(LeakOff::rate(area, 1e-5, 2e-4, 4.0, dt), area * 2e-5 / 2.0, 1e-18);
    EXPECT_EQ(LeakOff::rate(area, 1e-5, 2e-4, 0.0, 0.0), 0.0);
    EXPECT_EQ(LeakOff::rate(area, 1e-5, 2e-4, -1.0, dt), 0.0);
}
