#include "model/UnitFactors.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvellattice;

TEST(UnitFactors, keepTheExactFactors) {
    EXPECT_EQ(units::feetPerMetre, 3.280839895013123);
    EXPECT_EQ(units::psiPerPascal, 0.0001450377438972831);
    EXPECT_EQ(units::bblPerMinPerCubicMetrePerSecond, 377.38864623);
    EXPECT_EQ(units::poundPerCubicFootPerKgPerCubicMetre, 0.062427961);
    EXPECT_EQ(units::metresPerFoot, 0.3048);
    EXPECT_EQ(units::pascalPerPsi, 6894.757);
    EXPECT_EQ(units::megapascalPerPsi, 0.00689475);
}

// SI -> field -> SI and field -> SI -> field, within 1e-12 relative.
TEST(UnitFactors, valuesRoundTripBetweenUnitSystems) {
    const units::Conversion conversions[] = {units::length, units::pressure, units::flowRate, units::density};
    const double values[] = {1.0, -2.5e-7, 3.0e7, 123456.789, 0.1};
    for (const units::Conversion& c : conversions) {
        for (double v : values) {
            EXPECT_NEAR(c.toSI(c.toField(v)), v, 1e-12 * std::abs(v)) << c.factor;
            EXPECT_NEAR(c.toField(c.toSI(v)), v, 1e-12 * std::abs(v)) << c.factor;
        }
    }
    // The accessors' field -> SI factors agree with the table's SI -> field ones.
    EXPECT_NEAR(units::pressure.toField(units::pascalPerPsi), 1.0, 1e-12);
    EXPECT_NEAR(units::length.toField(units::metresPerFoot), 1.0, 1e-12);
    EXPECT_NEAR(units::flowRate.toField(1.0 / 377.38864623), 1.0, 1e-12);
    EXPECT_NEAR(units::length.toSI(1.0), 0.3048, 1e-12 * 0.3048);

    for (double c : {-40.0, 0.0, 37.0, 250.5}) {
        EXPECT_NEAR(units::fahrenheitToCelsius(units::celsiusToFahrenheit(c)), c, 1e-12 * std::max(1.0, std::abs(c)));
    }
    EXPECT_EQ(units::celsiusToFahrenheit(100.0), 212.0);
    EXPECT_EQ(units::celsiusToFahrenheit(-40.0), -40.0);
}
