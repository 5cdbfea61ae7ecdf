#pragma once
// Conversion factors between SI and oil-field units. The values are exact
// as given: project files written in one unit system and read in the other
// must reproduce the same numbers.
//
// The table conversion (SI -> field) multiplies by the factors of
// `Conversion` below and converts back by dividing by the same factor, so a
// value survives SI -> field -> SI to rounding. The record accessors
// (field -> SI) of seams use their own factors: metresPerFoot and
// pascalPerPsi agree with the table's to rounding, megapascalPerPsi
// (0.00689475) differs from pascalPerPsi / 1e6 by about 1e-6 relative.

namespace morvellattice {
namespace units {

// SI -> field units
constexpr double feetPerMetre = 3.280839895013123;
constexpr double psiPerPascal = 0.0001450377438972831;
constexpr double bblPerMinPerCubicMetrePerSecond = 377.38864623;
constexpr double poundPerCubicFootPerKgPerCubicMetre = 0.062427961;

// field -> SI, as the record accessors apply them
constexpr double metresPerFoot = 0.3048;
constexpr double metresPerCentimetre = 0.01;
constexpr double pascalPerPsi = 6894.757;
constexpr double pascalPerMegapascal = 1000000.0;
constexpr double megapascalPerPsi = 0.00689475;
constexpr double metresPerInch = 0.0254;
// joint stiffness: psi/ft -> Pa/m, and GPa/m -> Pa/m
constexpr double pascalPerMetrePerPsiPerFoot = 22620.5709;
constexpr double pascalPerMetrePerGigapascalPerMetre = 1e9;

// SI -> field units on output
constexpr double inchesPerMetre = 39.37007874015748;

// angles
constexpr double degreesToRadians = 0.017453292519943295;

// A linear conversion: field = si * factor, si = field / factor.
struct Conversion {
    double factor;
    constexpr double toField(double si) const { return si * factor; }
    constexpr double toSI(double field) const { return field / factor; }
};

constexpr Conversion length{feetPerMetre};                         // m -> ft
constexpr Conversion pressure{psiPerPascal};                       // Pa -> psi
constexpr Conversion flowRate{bblPerMinPerCubicMetrePerSecond};    // m3/s -> bbl/min
constexpr Conversion density{poundPerCubicFootPerKgPerCubicMetre}; // kg/m3 -> lb/ft3

// degrees Celsius <-> Fahrenheit: F = 1.8 C + 32
constexpr double celsiusToFahrenheit(double c) { return 1.8 * c + 32.0; }
constexpr double fahrenheitToCelsius(double f) { return (f - 32.0) / 1.8; }

} // namespace units
} // namespace morvellattice
