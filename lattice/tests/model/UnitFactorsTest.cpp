/*
 * Guards the unit conversion constants and the helpers that apply them where values enter or leave
 * in field units. The first tests pin the numbers themselves by exact comparison. The others use
 * the constants in conversions and temperature formulas, in helpers that choose a factor by unit
 * system, and in scales that multiply or divide. EXPECT_EQ marks results that must not move by a
 * single rounding; EXPECT_NEAR marks round trips and reciprocal pairs, where rounding is accepted.
 */
#include "model/UnitFactors.h"

#include "core/OutputUnits.h"
#include "gorsk/Vector.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvellattice;

// The two psi factors are separate roundings: 6894.757 scaled by 1e-6 is 0.006894757, not
// 0.00689475. Deriving one from the other would shift results by about one part in a million.
TEST(UnitFactors, keepTheExactFactors) {
    EXPECT_EQ(units::feetPerMetre, 3.280839895013123);
    EXPECT_EQ(units::psiPerPascal, 0.0001450377438972831);
    EXPECT_EQ(units::bblPerMinPerCubicMetrePerSecond, 377.38864623);
    EXPECT_EQ(units::poundPerCubicFootPerKgPerCubicMetre, 0.062427961);
    EXPECT_EQ(units::metresPerFoot, 0.3048);
    EXPECT_EQ(units::pascalPerPsi, 6894.757);
    EXPECT_EQ(units::megapascalPerPsi, 0.00689475);
}

// Every factor as written in the files it replaced: results and stored
// values depend on the last digit, so each must compare equal bit for bit.
TEST(UnitFactors, everyFactorHasTheValueItReplaced) {
    struct Case {
        const char* name;
        double factor;
        double literal;
    };
    // Similar names may hold different values on purpose of this table: 100 times feetPerMetre is
    // about 328.08399, while 100 times feetPerMetreVelocity is 328.084. Merging such a pair makes
    // a row fail.
    const Case cases[] = {
        {"feetPerMetre", units::feetPerMetre, 3.280839895013123},
        {"feetPerMetreVelocity", units::feetPerMetreVelocity, 3.28084},
        {"inchesPerMetre", units::inchesPerMetre, 39.37007874015748},
        {"cubicFeetPerCubicMetre", units::cubicFeetPerCubicMetre, 35.31466672148859},
        {"poundForcePerNewton", units::poundForcePerNewton, 0.2248089},
        {"psiPerPascal", units::psiPerPascal, 0.0001450377438972831},
        {"psiPerMegapascal", units::psiPerMegapascal, 145.0378911491},
        {"megapascalPerPascal", units::megapascalPerPascal, 1e-6},
        {"bblPerMinPerCubicMetrePerSecond", units::bblPerMinPerCubicMetrePerSecond, 377.38864623},
        {"poundPerCubicFootPerKgPerCubicMetre", units::poundPerCubicFootPerKgPerCubicMetre, 0.062427961},
        {"poundPerGallonPerKgPerCubicMetre", units::poundPerGallonPerKgPerCubicMetre, 0.0083454045},
        {"poundPerSquareFootPerKgPerSquareMetre", units::poundPerSquareFootPerKgPerSquareMetre, 0.20481614362252176},
        {"millidarcyPerSquareMetre", units::millidarcyPerSquareMetre, 1.013249966e15},
        {"centipoisePerPascalSecond", units::centipoisePerPascalSecond, 1000.0},
        {"poundForcePerSquareFootPerPascal", units::poundForcePerSquareFootPerPascal, 0.02088543423},
        {"psiRootInchPerPascalRootMetre", units::psiRootInchPerPascalRootMetre, 0.0009100477437},
        {"btuPerHourFootFahrenheitPerWattPerMetreKelvin", units::btuPerHourFootFahrenheitPerWattPerMetreKelvin,
         0.577789},
        {"btuPerPoundFahrenheitPerJoulePerKgKelvin", units::btuPerPoundFahrenheitPerJoulePerKgKelvin, 2.38846e-4},
        {"btuPerHourSquareFootFahrenheitPerWattPerSquareMetreKelvin",
         units::btuPerHourSquareFootFahrenheitPerWattPerSquareMetreKelvin, 0.1761101837},
        {"metresPerFoot", units::metresPerFoot, 0.3048},
        {"metresPerInch", units::metresPerInch, 0.0254},
        {"inchesPerFoot", units::inchesPerFoot, 12.0},
        {"metresPerCentimetre", units::metresPerCentimetre, 0.01},
        {"metresPerMillimetre", units::metresPerMillimetre, 0.001},
        {"cubicMetresPerCubicFoot", units::cubicMetresPerCubicFoot, 0.028316846592},
        {"pascalPerPsi", units::pascalPerPsi, 6894.757},
        {"pascalPerMegapascal", units::pascalPerMegapascal, 1e6},
        {"megapascalPerPsi", units::megapascalPerPsi, 0.00689475},
        {"cubicMetresPerSecondPerBblPerMin", units::cubicMetresPerSecondPerBblPerMin, 0.0026497882},
        {"kgPerCubicMetrePerPoundPerCubicFoot", units::kgPerCubicMetrePerPoundPerCubicFoot, 16.0184633},
        {"kgPerCubicMetrePerPoundPerGallon", units::kgPerCubicMetrePerPoundPerGallon, 119.826427},
        {"kgPerSquareMetrePerPoundPerSquareFoot", units::kgPerSquareMetrePerPoundPerSquareFoot, 4.882427636383049},
        {"squareMetresPerMillidarcy", units::squareMetresPerMillidarcy, 9.869233e-16},
        {"pascalSecondPerCentipoise", units::pascalSecondPerCentipoise, 0.001},
        {"pascalPerMetrePerPsiPerFoot", units::pascalPerMetrePerPsiPerFoot, 22620.5709},
        {"pascalPerMetrePerGigapascalPerMetre", units::pascalPerMetrePerGigapascalPerMetre, 1e9},
        {"pascalPerPoundForcePerSquareFoot", units::pascalPerPoundForcePerSquareFoot, 47.88025898},
        {"pascalRootMetrePerPsiRootInch", units::pascalRootMetrePerPsiRootInch, 1098.843447},
        {"wattPerMetreKelvinPerBtuPerHourFootFahrenheit", units::wattPerMetreKelvinPerBtuPerHourFootFahrenheit,
         1.73074},
        {"joulePerKgKelvinPerBtuPerPoundFahrenheit", units::joulePerKgKelvinPerBtuPerPoundFahrenheit, 4186.8},
        {"wattPerSquareMetreKelvinPerBtuPerHourSquareFootFahrenheit",
         units::wattPerSquareMetreKelvinPerBtuPerHourSquareFootFahrenheit, 5.6782633411},
        {"fahrenheitPerCelsiusDegree", units::fahrenheitPerCelsiusDegree, 1.8},
        {"secondsPerMinute", units::secondsPerMinute, 60.0},
        // The angle factors replaced literals written to more digits and pi / 180.
        {"degreesToRadians", units::degreesToRadians, 0.017453292519943295769236907684886},
        {"degreesToRadians (pi / 180)", units::degreesToRadians, 3.14159265358979323846 / 180.0},
        {"radiansToDegrees", units::radiansToDegrees, 57.295779513082320876798154814105},
        {"angle::degreesToRadians", angle::degreesToRadians, units::degreesToRadians},
        {"angle::radiansToDegrees", angle::radiansToDegrees, units::radiansToDegrees},
        // The output names forward to the same values.
        {"outunits::feetPerMetre", outunits::feetPerMetre, units::feetPerMetre},
        {"outunits::feetPerMetreVelocity", outunits::feetPerMetreVelocity, 3.28084},
        {"outunits::inchesPerMetre", outunits::inchesPerMetre, units::inchesPerMetre},
        {"outunits::poundForcePerNewton", outunits::poundForcePerNewton, 0.2248089},
        {"outunits::psiPerPascal", outunits::psiPerPascal, units::psiPerPascal},
        {"outunits::megapascalPerPascal", outunits::megapascalPerPascal, 1e-6},
        {"outunits::bblPerMinPerCubicMetrePerSecond", outunits::bblPerMinPerCubicMetrePerSecond,
         units::bblPerMinPerCubicMetrePerSecond},
    };
    // EXPECT_EQ does not stop the loop, so one run reports all rows that differ, with the name
    // telling which constant it was.
    for (const Case& c : cases)
        EXPECT_EQ(c.factor, c.literal) << c.name;
}

// SI -> field -> SI and field -> SI -> field, within 1e-12 relative.
TEST(UnitFactors, valuesRoundTripBetweenUnitSystems) {
    const units::Conversion conversions[] = {units::length, units::pressure, units::flowRate, units::density};
    // The values cover both signs and magnitudes from 2.5e-7 to 3e7, so an error that shows at one
    // scale is not hidden at another.
    const double values[] = {1.0, -2.5e-7, 3.0e7, 123456.789, 0.1};
    for (const units::Conversion& c : conversions) {
        for (double v : values) {
            // The tolerance follows the size of v: 3e-5 for 3e7, but 2.5e-19 for -2.5e-7. Without
            // std::abs a negative v would give a negative tolerance, which no difference can meet.
            EXPECT_NEAR(c.toSI(c.toField(v)), v, 1e-12 * std::abs(v)) << c.factor;
            EXPECT_NEAR(c.toField(c.toSI(v)), v, 1e-12 * std::abs(v)) << c.factor;
        }
    }
    // The accessors' field -> SI factors agree with the table's SI -> field ones.
    EXPECT_NEAR(units::pressure.toField(units::pascalPerPsi), 1.0, 1e-12);
    EXPECT_NEAR(units::length.toField(units::metresPerFoot), 1.0, 1e-12);
    // The reciprocal is computed here because the table's field to SI constant is rounded:
    // 0.0026497882 * 377.38864623 is about 0.99999998, far outside 1e-12.
    EXPECT_NEAR(units::flowRate.toField(1.0 / 377.38864623), 1.0, 1e-12);
    EXPECT_NEAR(units::length.toSI(1.0), 0.3048, 1e-12 * 0.3048);

    // At 0 degrees a purely relative tolerance would be zero, so std::max keeps it at 1e-12 or
    // more.
    for (double c : {-40.0, 0.0, 37.0, 250.5}) {
        EXPECT_NEAR(units::fahrenheitToCelsius(units::celsiusToFahrenheit(c)), c, 1e-12 * std::max(1.0, std::abs(c)));
    }
    // Worked through, 100 * 1.8 + 32 = 212 and -40 * 1.8 + 32 = -40, the point where both scales
    // read the same. A missing or misplaced offset of 32 breaks these.
    EXPECT_EQ(units::celsiusToFahrenheit(100.0), 212.0);
    EXPECT_EQ(units::celsiusToFahrenheit(-40.0), -40.0);
    EXPECT_EQ(outunits::fahrenheit(100.0), 212.0);
    // Temperatures at the border: shown in F and entered in F only in field units.
    EXPECT_EQ(units::shownTemperature(100.0, true), 212.0);
    EXPECT_EQ(units::shownTemperature(100.0, false), 100.0);
    // The flag names the unit system of the number passed in. With false, 212 is already in
    // Celsius and passes through unchanged.
    EXPECT_EQ(units::temperatureToSI(212.0, true), 100.0);
    EXPECT_EQ(units::temperatureToSI(212.0, false), 212.0);
}

// The border helpers: SI values are shown unchanged (or by the SI factor),
// field values by the field factor; description values come in the same
// way. Results are bit-identical to the products they replace, and a value
// shown in field units and read back returns to within rounding.
TEST(UnitFactors, borderHelpersPickTheFactorOfTheUnitSystem) {
    struct Case {
        double si;
        double fieldFactor;
        double siFactor;
        double backFactor; // field -> SI
    };
    // The first two rows share a pressure and differ in the SI factor: 2.5e7 Pa is shown as itself
    // or as 25 MPa, while the field value is about 3625.94 psi in both.
    const Case cases[] = {
        {2.5e7, units::psiPerPascal, 1.0, units::pascalPerPsi},
        {2.5e7, units::psiPerPascal, units::megapascalPerPascal, units::pascalPerPsi},
        {123.456, units::feetPerMetre, 1.0, units::metresPerFoot},
        {-0.0125, units::inchesPerMetre, 1.0, units::metresPerInch},
        {0.04, units::bblPerMinPerCubicMetrePerSecond, 1.0, units::cubicMetresPerSecondPerBblPerMin},
        {0.0, units::feetPerMetre, 1.0, units::metresPerFoot},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(units::shown(c.si, false, c.fieldFactor, c.siFactor), c.si * c.siFactor) << c.fieldFactor;
        EXPECT_EQ(units::shown(c.si, true, c.fieldFactor, c.siFactor), c.si * c.fieldFactor) << c.fieldFactor;
        // The SI factor is left out here, as it plays no part in the field result. For 0.04 cubic
        // metres per second this gives about 15.0955 bbl/min, and the way back lands about 7.4e-10
        // below 0.04, inside the allowed 4e-9. The row with 0.0 has a tolerance of zero and must
        // return exactly.
        const double field = units::shown(c.si, true, c.fieldFactor);
        // With the flag false the field factor must be ignored, so the number comes back untouched
        // although a factor was passed.
        EXPECT_EQ(units::toSI(field, false, c.backFactor), field);
        // The field -> SI factors are rounded (bbl/min to 8 digits).
        EXPECT_NEAR(units::toSI(field, true, c.backFactor), c.si, 1e-7 * std::abs(c.si)) << c.fieldFactor;
    }
    // Without a third argument the SI side has the factor 1. When one is given, as for centimetres
    // below, it replaces that 1 and leaves the field side alone.
    EXPECT_EQ(units::factorFor(false, units::metresPerFoot), 1.0);
    EXPECT_EQ(units::factorFor(true, units::metresPerFoot), 0.3048);
    EXPECT_EQ(units::factorFor(false, units::metresPerFoot, units::metresPerCentimetre), 0.01);
    // The order is flag, field factor, SI factor. Both factors are plain doubles, so swapping them
    // would still compile and show MPa numbers as psi.
    EXPECT_EQ(units::shownFactor(true, units::psiPerPascal, units::megapascalPerPascal), units::psiPerPascal);
    EXPECT_EQ(units::shownFactor(false, units::psiPerPascal, units::megapascalPerPascal), 1e-6);
    EXPECT_EQ(units::shownFactor(false, units::feetPerMetre), 1.0);
    // SI input on its own scale: MPa and cm of the description.
    EXPECT_EQ(units::toSI(3.0, false, units::pascalPerPsi, units::pascalPerMegapascal), 3.0e6);
    // The flag decides how the same entry is read: 3 psi is 20684.271 Pa, but 3 MPa is 3,000,000
    // Pa.
    EXPECT_EQ(units::toSI(3.0, true, units::pascalPerPsi, units::pascalPerMegapascal), 3.0 * 6894.757);
    // The expected value is written as a product so that it takes the same rounding as the helper;
    // 25 cm comes out as 0.25 m.
    EXPECT_EQ(units::toSI(25.0, false, units::metresPerFoot, units::metresPerCentimetre), 25.0 * 0.01);

    // Vectors convert component by component, the stored value untouched.
    const DVect3 p(1.0, -2.0, 0.5);
    // The components differ in size and one is negative, so a swapped component or a lost sign
    // shows: the result is about (3.2808, -6.5617, 1.6404).
    const DVect3 shownField = units::shown(p, true, units::feetPerMetre);
    EXPECT_EQ(shownField.x(), 1.0 * units::feetPerMetre);
    EXPECT_EQ(shownField.y(), -2.0 * units::feetPerMetre);
    EXPECT_EQ(shownField.z(), 0.5 * units::feetPerMetre);
    const DVect3 shownSI = units::shown(p, false, units::feetPerMetre);
    EXPECT_EQ(shownSI.x(), 1.0);
    EXPECT_EQ(shownSI.y(), -2.0);
    EXPECT_EQ(shownSI.z(), 0.5);
}

// The division and chained forms give the bits of the expressions they
// replace, in both unit systems: x / k is not x * (1 / k), and x * a * b is
// not x * (a * b), for values chosen where the roundings differ.
TEST(UnitFactors, scalesKeepTheirOperationAndOrder) {
    // Most of these have no exact binary form, so their roundings expose a changed operation. Zero
    // must pass through both operations as zero.
    const double values[] = {0.1, 0.3, 1.1, 7.0, 2.5e7, -3.3, 1.0 / 3.0, 0.0};
    for (double x : values) {
        // per(k) divides by k when the flag is true, so 7 inches become 7 / 12 = 0.58333 feet.
        // With false the scale is skipped.
        EXPECT_EQ(units::convert(x, true, units::per(units::inchesPerFoot)), x / 12.0) << x;
        EXPECT_EQ(units::convert(x, false, units::per(units::inchesPerFoot)), x) << x;
        EXPECT_EQ(units::shown(x, true, units::per(units::metresPerFoot)), x / 0.3048) << x;
        EXPECT_EQ(units::shown(x, false, units::per(units::metresPerFoot)), x) << x;
        // psi by a product, MPa by a division
        const units::Scale psi = units::times(units::psiPerPascal), mpa = units::per(units::pascalPerMegapascal);
        // Each side carries its own operation: 2.5e7 Pa is multiplied to give about 3625.94 psi,
        // or divided by 1e6 to give 25 MPa.
        EXPECT_EQ(units::shown(x, true, psi, mpa), x * units::psiPerPascal) << x;
        EXPECT_EQ(units::shown(x, false, psi, mpa), x / 1e6) << x;
        // The factors are applied one after the other, from left to right: 1.1 becomes about
        // 1.0856e-15 and then about 3.309e-16. In SI both are skipped.
        EXPECT_EQ(units::toSIChained(x, true, units::squareMetresPerMillidarcy, units::metresPerFoot),
                  (x * 9.869233e-16) * 0.3048)
            << x;
        EXPECT_EQ(units::toSIChained(x, false, units::squareMetresPerMillidarcy, units::metresPerFoot), x) << x;
    }
    // Values of the table where the rearrangements round differently.
    EXPECT_NE(0.3 / units::metresPerFoot, 0.3 * (1.0 / units::metresPerFoot));
    // These inequalities give the equalities above their force. If both forms rounded alike for
    // these values, a helper using the wrong one would pass unnoticed.
    EXPECT_NE(0.1 / units::pascalPerMegapascal, 0.1 * units::megapascalPerPascal);
    EXPECT_NE(7.0 / units::inchesPerFoot, 7.0 * (1.0 / units::inchesPerFoot));
    // The same check for grouping: multiplying the two factors together first changes the last
    // bits for 1.1.
    EXPECT_NE((1.1 * units::squareMetresPerMillidarcy) * units::metresPerFoot,
              1.1 * (units::squareMetresPerMillidarcy * units::metresPerFoot));
}
