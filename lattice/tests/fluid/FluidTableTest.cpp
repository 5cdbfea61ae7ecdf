/*
 * Checks how a model's fluid descriptions become SI records and how the table built from them
 * selects, blends and refuses fluids. The tests edit a small ModelData, call build on a FluidTable
 * and read the outcome through its records, indexes and blended values. Several build the same
 * table twice, because a table carries state between builds: a refused build leaves the earlier
 * records and selection in place, and a two-fluid selection stays once it is made.
 */
#include "fluid/FluidTable.h"

#include "model/MaterialRecords.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

using namespace morvellattice;

namespace {

// The flow behavior index and consistency index keep their defaults, 1 and 0, so the flow
// coefficient follows from the viscosity alone.
FluidProperty newtonianFluid(double density, double viscosity) {
    FluidProperty p;
    p.density = density;
    p.viscosity = viscosity;
    p.bulkModulus = 2e9;
    return p;
}

// A model carrying Water (1000, 1 cP) and Gel (1100, 50 cP), SI.
ModelData twoFluidModel() {
    // Records are indexed in name order, so Gel is 0 and Water is 1 whatever the order of
    // insertion. The high viscosity name is already filled in, so a test switches to two fluids
    // just by replacing the base name NONE.
    ModelData m;
    m.fluids["Water"] = newtonianFluid(1000.0, 0.001);
    m.fluids["Gel"] = newtonianFluid(1100.0, 0.05);
    m.fluid.fluidType = "Water";
    m.fluid.baseFluidType = "NONE";
    m.fluid.highViscosityFluidType = "Gel";
    return m;
}

// Only Exception is caught; another exception type escapes and fails the test in the framework. A
// call that returns is recorded as a failure without ending the test.
void expectMessage(const std::function<void()>& call, const std::string& expected) {
    try {
        call();
        ADD_FAILURE() << "no exception, expected: " << expected;
    } catch (const Exception& e) {
        EXPECT_EQ(expected, e.what());
    }
}

} // namespace

TEST(FluidRecord, convertsFieldUnitsToSIAndCopiesTheRest) {
    // A fresh record holds the table defaults.
    const FluidRecord r;
    EXPECT_TRUE(r.name.empty());
    EXPECT_EQ(r.behaviorIndex, 1.0);
    EXPECT_EQ(r.viscosity, 0.001);
    EXPECT_TRUE(r.newtonian);
    for (double v : {r.density, r.flowCoefficient, r.bulkModulus, r.thermalConductivity, r.specificHeat,
                     r.convectionCoefficient, r.thermalCalibrationFactor, r.thermalExpansion, r.consistencyIndex,
                     r.lowerViscosity, r.upperViscosity, r.inertialFactor, r.carterCoefficient, r.spurtCoefficient})
        EXPECT_EQ(v, 0.0);

    // Each number is different, so a value that lands in the wrong field shows up.
    FluidProperty p;
    p.density = 8.0;
    p.bulkModulus = 300000.0;
    p.thermalConductivity = 0.35;
    p.specificHeat = 1.0;
    p.convectionCoefficient = 176.0;
    p.thermalCalibrationFactor = 0.7;
    p.thermalExpansion = 2e-4;
    p.flowConsistencyIndex = 0.01;
    p.flowBehaviorIndex = 0.6;
    p.lowerBoundViscosity = 2.0;
    p.upperBoundViscosity = 500.0;
    p.viscosity = 20.0;
    p.inertialFactor = 3.0;
    p.newtonian = false;
    p.carterLeakOff = 1e-4;
    p.carterSpurtLoss = 2e-3;
    p.flowConsistencyIndexStdDev = 9.0;

    // The record of a description holding p, read through the unit border.
    auto recordOf = [&p](bool field) {
        // Both unit systems get the same numbers; the flag alone decides whether they are
        // converted.
        ModelData model;
        model.useFieldUnits = field;
        model.fluids["Slick"] = p;
        return FluidRecord::fromProperty("Slick", ModelInSI::fluidsOf(model).at("Slick"));
    };
    const FluidRecord si = recordOf(false);
    EXPECT_EQ(si.name, "Slick");
    EXPECT_EQ(si.density, 8.0);
    EXPECT_EQ(si.viscosity, 20.0);
    EXPECT_EQ(si.consistencyIndex, 0.01);

    const FluidRecord f = recordOf(true);
    // Near double precision, so a conversion factor with fewer digits would fail. Large values
    // scale it by their size; for values below 1 it serves as an absolute bound.
    const double rel = 1e-15;
    EXPECT_NEAR(f.density, 8.0 * 119.826427, rel * f.density);
    EXPECT_NEAR(f.bulkModulus, 300000.0 * 6894.757, rel * f.bulkModulus);
    EXPECT_NEAR(f.thermalConductivity, 0.35 * 1.73074, rel);
    EXPECT_NEAR(f.specificHeat, 4186.8, rel * 4186.8);
    EXPECT_NEAR(f.convectionCoefficient, 176.0 * 5.6782633411, rel * 1000.0);
    EXPECT_NEAR(f.thermalExpansion, 2e-4 * 1.8, rel); // per F -> per C
    EXPECT_NEAR(f.consistencyIndex, 0.01 * 47.88025898, rel);
    EXPECT_NEAR(f.lowerViscosity, 0.002, rel);
    EXPECT_NEAR(f.upperViscosity, 0.5, rel);
    EXPECT_NEAR(f.viscosity, 0.02, rel);
    EXPECT_NEAR(f.inertialFactor, 3.0 * 0.3048, rel);
    EXPECT_NEAR(f.carterCoefficient, 1e-4 * 0.3048, rel);
    EXPECT_NEAR(f.spurtCoefficient, 2e-3 * 0.3048, rel);
    // Copied as stored.
    EXPECT_EQ(f.thermalCalibrationFactor, 0.7);
    EXPECT_EQ(f.behaviorIndex, 0.6);
    EXPECT_FALSE(f.newtonian);
    // The power-law coefficient from the converted K.
    const double k = 0.01 * 47.88025898;
    // The form is n / (2 (2n + 1) (2K)^(1/n)); with n = 0.6 the middle factor is 2.2. Using the
    // unconverted K of 0.01 would give a far larger result.
    EXPECT_NEAR(f.flowCoefficient, 0.6 / (2.0 * 2.2 * std::pow(2.0 * k, 1.0 / 0.6)), 1e-14 * f.flowCoefficient);
}

TEST(FluidRecordFlowCoefficient, isThePowerLawFormReducingToOneOverTwelveMu) {
    // n = 1: 1/(12 mu) from the viscosity, K not used.
    EXPECT_DOUBLE_EQ(FluidRecord::computeFlowCoefficient(1.0, 5.0, 0.002), 1.0 / 0.024);
    // n = 0.5, K = 0.1: 0.5 / (2 x 2 x 0.2^2) = 3.125.
    EXPECT_NEAR(FluidRecord::computeFlowCoefficient(0.5, 0.1, 0.002), 3.125, 1e-13);
    // The power-law form tends to 1/(12 K) as n -> 1: the Newtonian limit
    // with mu = K.
    const double k = 0.004;
    // The viscosity argument is 1.0 to tell the two forms apart: the Newtonian form would give
    // 1/12 = 0.083, while 1/(12 K) is 20.83.
    for (double n : {1.0 - 1e-9, 1.0 + 1e-9})
        EXPECT_NEAR(FluidRecord::computeFlowCoefficient(n, k, 1.0), 1.0 / (12.0 * k), 1e-6 / (12.0 * k)) << n;
}

TEST(FluidTableBuild, recordsFollowTheFluidsInNameOrder) {
    ModelData m = twoFluidModel();
    FluidTable t;
    t.build(m);
    ASSERT_EQ(t.fluidCount(), 2);
    EXPECT_EQ(t.record(0).name, "Gel");
    EXPECT_EQ(t.record(1).name, "Water");
    EXPECT_DOUBLE_EQ(t.record(1).flowCoefficient, 1.0 / 0.012);
    EXPECT_TRUE(t.singleFluid());
    EXPECT_EQ(t.singleFluidIndex(), 1);
    EXPECT_EQ(t.current().density, 1000.0);
    // With the base fluid set to NONE the two-fluid indexes stay at -1, their unset value.
    EXPECT_EQ(t.fluidIndexA(), -1);
    EXPECT_EQ(t.fluidIndexB(), -1);
    EXPECT_THROW(t.record(2), std::out_of_range);
    EXPECT_THROW(t.record(-1), std::out_of_range);
}

TEST(FluidTableBuild, selectsTheFluidTypeWithoutRegardToCase) {
    ModelData m = twoFluidModel();
    // Both the fluid name and the word none are compared without case.
    m.fluid.fluidType = "wATER";
    m.fluid.baseFluidType = "none";
    FluidTable t;
    t.build(m);
    EXPECT_EQ(t.singleFluidIndex(), 1);
    EXPECT_TRUE(t.singleFluid());
}

TEST(FluidTableBuild, refusesAFluidTypeNamingNoFluidAndKeepsTheOldTable) {
    ModelData m = twoFluidModel();
    FluidTable fresh;
    m.fluid.fluidType = "Brine";
    expectMessage([&] { fresh.build(m); }, "Fluid Type 'Brine' matches none of the 2 fluids of the model");
    EXPECT_EQ(fresh.fluidCount(), 0);
    EXPECT_EQ(fresh.singleFluidIndex(), -1);
    EXPECT_THROW(fresh.current(), Exception);

    // A rebuild with a new table and an unknown name changes nothing.
    m.fluid.fluidType = "Water";
    FluidTable t;
    t.build(m);
    m.fluids["Acid"] = newtonianFluid(1050.0, 0.002); // would shift Water to index 2
    m.fluid.fluidType = "Brine";
    EXPECT_THROW(t.build(m), Exception);
    // The refused records would be Acid, Gel, Water, with Gel at index 1. Two records and Water as
    // current show that neither the records nor the selection moved.
    EXPECT_EQ(t.fluidCount(), 2);
    EXPECT_EQ(t.current().name, "Water");
}

TEST(FluidTableBuild, twoFluidNamesMatchByteForByte) {
    ModelData m = twoFluidModel();
    // Unlike the fluid type, a base name that differs only in case is refused.
    m.fluid.baseFluidType = "water";
    FluidTable t;
    expectMessage([&] { t.build(m); }, "Base fluid type 'water' matches none of the fluids of the model");
    m.fluid.baseFluidType = "Water";
    m.fluid.highViscosityFluidType = "GEL";
    expectMessage([&] { t.build(m); }, "High viscosity fluid type 'GEL' matches none of the fluids of the model");
    // The second refusal came after the base name had matched, yet the table is still in
    // single-fluid mode, so no half-made selection is left behind.
    EXPECT_TRUE(t.singleFluid());
    m.fluid.highViscosityFluidType = "Gel";
    t.build(m);
    EXPECT_FALSE(t.singleFluid());
    // A is the base fluid and B the high viscosity fluid.
    EXPECT_EQ(t.fluidIndexA(), 1);
    EXPECT_EQ(t.fluidIndexB(), 0);
}

TEST(FluidTableMixing, blendsBaseAndHighViscosityFluidsByTheJointFraction) {
    ModelData m = twoFluidModel();
    FluidTable single;
    single.build(m);
    EXPECT_EQ(single.value(&FluidRecord::density, 0.75), 1000.0); // one fluid: fraction ignored

    m.fluid.baseFluidType = "Water";
    FluidTable t;
    t.build(m);
    struct Case {
        double fraction, density, viscosity;
    };
    // The fraction weighs the high viscosity fluid: 0.25 gives 0.75 x 1000 + 0.25 x 1100 = 1025
    // for density and 0.01325 for viscosity.
    const Case cases[] = {{0.0, 1000.0, 0.001}, {1.0, 1100.0, 0.05}, {0.25, 1025.0, 0.75 * 0.001 + 0.25 * 0.05}};
    for (const Case& c : cases) {
        EXPECT_NEAR(t.value(&FluidRecord::density, c.fraction), c.density, 1e-12) << c.fraction;
        EXPECT_NEAR(t.value(&FluidRecord::viscosity, c.fraction), c.viscosity, 1e-17) << c.fraction;
    }
    // The current fluid stays the "Fluid Type" record.
    EXPECT_EQ(t.current().name, "Water");
}

TEST(FluidTableBuild, keepsTwoFluidSelectionAcrossRebuilds) {
    ModelData m = twoFluidModel();
    m.fluid.baseFluidType = "Water";
    FluidTable t;
    t.build(m);
    // Indexes already set are not searched again; the mode stays two-fluid.
    m.fluid.baseFluidType = "Gel";
    m.fluid.fluidType = "Gel";
    t.build(m);
    // A still points to Water although the base name now says Gel, while the fluid type is looked
    // up again on each build and moves to index 0.
    EXPECT_EQ(t.fluidIndexA(), 1);
    EXPECT_EQ(t.singleFluidIndex(), 0);
    m.fluid.baseFluidType = "NONE";
    t.build(m);
    EXPECT_FALSE(t.singleFluid());
}

TEST(FluidTableBuild, refusesASelectedFluidWithoutFiniteFlowCoefficient) {
    ModelData m = twoFluidModel();
    // Zero viscosity makes 1/(12 mu) infinite.
    m.fluids["Broken"] = newtonianFluid(1000.0, 0.0);
    FluidTable t;
    t.build(m); // an unselected fluid may be incomplete
    m.fluid.fluidType = "Broken";
    expectMessage([&] { t.build(m); },
                  "Fluid 'Broken' has no usable flow coefficient (viscosity 0 Pa s, flow behavior index 1, flow "
                  "consistency index 0 Pa s^n)");
    FluidProperty powerLaw = newtonianFluid(1000.0, 0.001);
    // With n = 0 the exponent 1/n is infinite and 0.6 raised to it is 0, so the power-law form
    // becomes 0/0, which is not a finite number either.
    powerLaw.flowBehaviorIndex = 0.0;
    powerLaw.flowConsistencyIndex = 0.3;
    m.fluids["Broken"] = powerLaw;
    EXPECT_THROW(t.build(m), Exception);
    // Both refused rebuilds left the selection of the first build in force.
    EXPECT_EQ(t.current().name, "Water");
}
