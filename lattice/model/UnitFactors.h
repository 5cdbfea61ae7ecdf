#pragma once
// The one home of the unit factors between SI and oil-field units, and of
// the helpers that apply them at the border of the computation: the model
// description is read into SI once, and what the user sees (messages,
// exports, tables, the read interfaces with a fieldUnits/imperial flag) is
// converted from SI on the way out. The lattice computes in SI only.
//
// The values are exact as given; each stands once. Results and stored files
// depend on every digit, so a factor is never re-derived from another
// (metresPerFoot x feetPerMetre is 1 only to rounding, and megapascalPerPsi
// 0.00689475 differs from pascalPerPsi / 1e6 by about 1e-6 relative).
//
// The table conversion (SI -> field) multiplies by the factors of
// `Conversion` below and converts back by dividing by the same factor, so a
// value survives SI -> field -> SI to rounding. The record accessors
// (field -> SI) apply the field -> SI factors.

#include "gorsk/Angle.h"

#include <type_traits>

namespace morvellattice {
namespace units {

// SI -> field units
constexpr double feetPerMetre = 3.280839895013123;
constexpr double feetPerMetreVelocity = 3.28084; // rounded; node velocities only
constexpr double inchesPerMetre = 39.37007874015748;
constexpr double cubicFeetPerCubicMetre = 35.31466672148859;
constexpr double squareFeetPerSquareMetre = 10.76391041670972;
constexpr double poundPerKilogram = 2.20462262;
constexpr double poundForcePerNewton = 0.2248089;
constexpr double psiPerPascal = 0.0001450377438972831;
constexpr double psiPerMegapascal = 145.0378911491;
constexpr double megapascalPerPascal = 1e-6;
constexpr double bblPerMinPerCubicMetrePerSecond = 377.38864623;
constexpr double poundPerCubicFootPerKgPerCubicMetre = 0.062427961;
constexpr double poundPerGallonPerKgPerCubicMetre = 0.0083454045;
constexpr double poundPerSquareFootPerKgPerSquareMetre = 0.20481614362252176;
constexpr double millidarcyPerSquareMetre = 1.013249966e15;
constexpr double centipoisePerPascalSecond = 1000.0;
// lbf s^n/ft2 per Pa s^n (power-law consistency)
constexpr double poundForcePerSquareFootPerPascal = 0.02088543423;
// psi in^0.5 per Pa m^0.5 (fracture toughness)
constexpr double psiRootInchPerPascalRootMetre = 0.0009100477437;
// BTU/(h ft F) per W/(m K)
constexpr double btuPerHourFootFahrenheitPerWattPerMetreKelvin = 0.577789;
// BTU/(lb F) per J/(kg K)
constexpr double btuPerPoundFahrenheitPerJoulePerKgKelvin = 2.38846e-4;
// BTU/(h ft2 F) per W/(m2 K)
constexpr double btuPerHourSquareFootFahrenheitPerWattPerSquareMetreKelvin = 0.1761101837;

// field -> SI, as the record accessors and the initialisation apply them
constexpr double metresPerFoot = 0.3048;
constexpr double metresPerInch = 0.0254;
constexpr double inchesPerFoot = 12.0;
constexpr double metresPerCentimetre = 0.01;
constexpr double metresPerMillimetre = 0.001;
constexpr double cubicMetresPerCubicFoot = 0.028316846592;
constexpr double pascalPerPsi = 6894.757;
constexpr double pascalPerMegapascal = 1000000.0;
constexpr double megapascalPerPsi = 0.00689475;
constexpr double cubicMetresPerSecondPerBblPerMin = 0.0026497882;
constexpr double kgPerCubicMetrePerPoundPerCubicFoot = 16.0184633;
constexpr double kgPerCubicMetrePerPoundPerGallon = 119.826427;
constexpr double kgPerSquareMetrePerPoundPerSquareFoot = 4.882427636383049;
constexpr double squareMetresPerMillidarcy = 9.869233e-16;
constexpr double pascalSecondPerCentipoise = 0.001;
// joint stiffness: psi/ft -> Pa/m, and GPa/m -> Pa/m
constexpr double pascalPerMetrePerPsiPerFoot = 22620.5709;
constexpr double pascalPerMetrePerGigapascalPerMetre = 1e9;
// Pa s^n per lbf s^n/ft2 (power-law consistency)
constexpr double pascalPerPoundForcePerSquareFoot = 47.88025898;
// Pa m^0.5 per psi in^0.5 (fracture toughness)
constexpr double pascalRootMetrePerPsiRootInch = 1098.843447;
// W/(m K) per BTU/(h ft F)
constexpr double wattPerMetreKelvinPerBtuPerHourFootFahrenheit = 1.73074;
// J/(kg K) per BTU/(lb F)
constexpr double joulePerKgKelvinPerBtuPerPoundFahrenheit = 4186.8;
// W/(m2 K) per BTU/(h ft2 F)
constexpr double wattPerSquareMetreKelvinPerBtuPerHourSquareFootFahrenheit = 5.6782633411;
// a temperature difference: 1 C = 1.8 F, so x/C = 1.8 x/F
constexpr double fahrenheitPerCelsiusDegree = 1.8;

// time and angles (the angle factors of gorsk/Angle.h)
constexpr double secondsPerMinute = 60.0;
constexpr double degreesToRadians = ::angle::degreesToRadians;
constexpr double radiansToDegrees = ::angle::radiansToDegrees;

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

// A stored SI value as the user sees it: si x fieldFactor in field units,
// si x siFactor otherwise (1 leaves it as stored; 1e-6 shows Pa as MPa).
// T is a number or a vector with a scalar product; the copy is converted,
// the stored value never.
template <class T> constexpr T shown(const T& si, bool fieldUnits, double fieldFactor, double siFactor = 1.0) {
    static_assert(!std::is_integral<T>::value, "a scaled integer would be truncated");
    return si * (fieldUnits ? fieldFactor : siFactor);
}

// The factor shown() applies, for a conversion spread over several values.
constexpr double shownFactor(bool fieldUnits, double fieldFactor, double siFactor = 1.0) {
    return fieldUnits ? fieldFactor : siFactor;
}

// The factor that takes a value of the model description to SI:
// fieldFactor when the model is in field units, siFactor otherwise (1 for
// values entered in SI; cm -> m, MPa -> Pa where the SI entry has its own
// scale).
constexpr double factorFor(bool fieldUnits, double fieldFactor, double siFactor = 1.0) {
    return fieldUnits ? fieldFactor : siFactor;
}

// A value of the model description in SI: value x factorFor(...). T is a
// number or a vector with a scalar product.
template <class T> constexpr T toSI(const T& value, bool fieldUnits, double fieldFactor, double siFactor = 1.0) {
    static_assert(!std::is_integral<T>::value, "a scaled integer would be truncated");
    return value * factorFor(fieldUnits, fieldFactor, siFactor);
}

// A factor applied by multiplication (times) or by division (per). x / k
// rounds differently from x * (1 / k), so a conversion defined by dividing
// keeps its division: per(inchesPerFoot) takes inches to feet.
struct Scale {
    double factor;
    bool divides;
    template <class T> constexpr T operator()(const T& x) const { return divides ? x / factor : x * factor; }
};
constexpr Scale times(double factor) { return {factor, false}; }
constexpr Scale per(double factor) { return {factor, true}; }

// A value in the model's unit system by the scale of that system: field in
// field units, si otherwise (x * 1 is x). For a change of unit within one
// system (in -> ft), neither to SI nor from it.
template <class T> constexpr T convert(const T& value, bool fieldUnits, Scale field, Scale si = times(1.0)) {
    static_assert(!std::is_integral<T>::value, "a scaled integer would be truncated");
    return fieldUnits ? field(value) : si(value);
}

// shown() with a scale each: Pa shown as psi (times psiPerPascal) or as MPa
// (per pascalPerMegapascal), m shown as ft per metresPerFoot.
template <class T> constexpr T shown(const T& si, bool fieldUnits, Scale field, Scale siScale = times(1.0)) {
    return convert(si, fieldUnits, field, siScale);
}

// A description value whose field unit is a product of two (md ft -> m2 m):
// (value x first) x second in field units, rounded after each factor as the
// conversion is defined (x * (first * second) rounds differently); value
// otherwise.
template <class T> constexpr T toSIChained(const T& value, bool fieldUnits, double first, double second) {
    static_assert(!std::is_integral<T>::value, "a scaled integer would be truncated");
    return fieldUnits ? value * first * second : value;
}

// degrees Celsius <-> Fahrenheit: F = 1.8 C + 32
constexpr double celsiusToFahrenheit(double c) { return 1.8 * c + 32.0; }
constexpr double fahrenheitToCelsius(double f) { return (f - 32.0) / 1.8; }

// A stored temperature (C) as the user sees it, and an entered one in C.
constexpr double shownTemperature(double celsius, bool fieldUnits) {
    return fieldUnits ? celsiusToFahrenheit(celsius) : celsius;
}
constexpr double temperatureToSI(double t, bool fieldUnits) { return fieldUnits ? fahrenheitToCelsius(t) : t; }

} // namespace units
} // namespace morvellattice
