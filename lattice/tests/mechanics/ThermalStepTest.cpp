// Heat conduction through the rock: the thermal sub-step (the thermal
// set-up is tested with cycle/).

#include "MatrixTestSupport.h"

#include "assembly/ModelBuildStages.h"

#include "fluid/FJoint.h"
#include "mechanics/ThermalStep.h"

#include <gtest/gtest.h>

using namespace morvellattice;
using matrixtest::Chain;

namespace {

// Unit conductance (W m/K) and node heat capacity (J/K) of the test rock.
constexpr double lambda = 2.0;
constexpr double heatCapacity = 1e3;

void setRock(LatticeMaterial& m) {
    m.conductivityTerm = lambda;
    m.heatCapacityTerm = heatCapacity;
}

void fixTemperature(SpringML& s, double t) {
    s.addFlags(Spring::FIXED_TEMPERATURE);
    s.setTemperature(t);
}

} // namespace

// Ten springs between two held at 20 C and 110 C, stepped at the
// conduction time step: the free springs settle on the straight line.
// Tolerance 1e-9 C.
TEST(ThermalStep, temperatureBetweenTwoFixedSpringsReachesTheLinearSteadyProfile) {
    constexpr int springs = 10;
    Chain chain(springs, DVect3(0, 1, 0));
    chain.editTerms(0, setRock);
    fixTemperature(chain.spring(0), 20.0);
    fixTemperature(chain.spring(springs - 1), 110.0);
    mechanics::computeConductionTimestep(chain.lattice->nodeArray(), chain.lattice->springs(),
                                         chain.lattice->runSettings(), chain.lattice->statistics(), chain.global);
    const double dt = chain.lattice->statistics().stepClocks[1];
    for (int step = 0; step < 3000; ++step)
        chain.lattice->thermalStep().thermalStep(chain.lattice->springs(), chain.lattice->nodeArray(),
                                                 chain.lattice->runSettings(), chain.lattice->forcePass(),
                                                 chain.lattice->runControl(), dt);
    for (int j = 0; j < springs; ++j)
        EXPECT_NEAR(chain.spring(j).temperatureValue(), 20.0 + 10.0 * j, 1e-9) << "spring " << j;
}

// A single broken spring at 100 C between nodes of size factors 1 and 2
// (s = 1.5), 2 m long: broken springs add nothing to the node sums, so both
// averages are 0 and q = -2 T (lambda1 + lambda2) s^2 / L; then
// dT = q dt / ((C1 + C2) s^3 / 2), also added to the step's change.
TEST(ThermalStep, brokenSpringConductsTowardsNodesWithoutIntactSprings) {
    Chain chain(1, DVect3(2, 0, 0));
    chain.editTerms(0, setRock);
    chain.node(1).sizeFactor() = 2.0;
    SpringML& s = chain.spring(0);
    s.setBrokenState(1);
    s.setTemperature(100.0);
    s.setThermalValue(0.5);
    const double dt = 0.1, sf = 1.5;
    chain.lattice->thermalStep().thermalStep(chain.lattice->springs(), chain.lattice->nodeArray(),
                                             chain.lattice->runSettings(), chain.lattice->forcePass(),
                                             chain.lattice->runControl(), dt);
    const double q = -2.0 * 100.0 * 2.0 * lambda * sf * sf / 2.0;
    const double dT = q * dt / (heatCapacity * sf * sf * sf);
    EXPECT_EQ(0, chain.node(0).sumCount_);
    EXPECT_EQ(0, chain.node(1).sumCount_);
    EXPECT_NEAR(s.temperatureValue(), 100.0 + dT, 1e-12);
    EXPECT_NEAR(s.thermalValue(), 0.5 + dT, 1e-12);
}

// Heat the fluid took from the rock: q -= H / dt and the joint's sum is taken;
// a joint that governs its spring's temperature, or a fixed-temperature
// spring, keeps T although the heat is still taken.
TEST(ThermalStep, fluidJointHeatExchangeChangesTheSpringUnlessTheFluidGovernsIt) {
    struct Case {
        const char* name;
        bool governs, fixed;
        double dT;
    };
    // One spring whose ends see only itself: conduction q = 0; H = 50 J over
    // dt = 0.5 s: q = -100 W, dT = -100 x 0.5 / (2 C / 2) = -0.05 C.
    const Case cases[] = {
        {"free", false, false, -0.05}, {"governed by fluid", true, false, 0.0}, {"fixed", false, true, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain(1, DVect3(1, 0, 0));
        chain.editTerms(0, setRock);
        FJoint j(0);
        j.editThermal().rockHeat.fromDouble(50.0);
        j.governsTemperature_ = c.governs;
        SpringML& s = chain.spring(0);
        s.setFluidElement(&j);
        s.setTemperature(60.0);
        if (c.fixed) s.addFlags(Spring::FIXED_TEMPERATURE);
        chain.lattice->thermalStep().thermalStep(chain.lattice->springs(), chain.lattice->nodeArray(),
                                                 chain.lattice->runSettings(), chain.lattice->forcePass(),
                                                 chain.lattice->runControl(), 0.5);
        s.setFluidElement(nullptr);
        EXPECT_NEAR(s.temperatureValue(), 60.0 + c.dT, 1e-12);
        EXPECT_EQ(j.thermal().rockHeat.toDouble(), 0.0);
    }
}
