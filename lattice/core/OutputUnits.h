#pragma once
// The factors by which the entity read interfaces turn stored SI values
// into oil-field units on the way out, under the names those interfaces use.
// Every value is defined in model/UnitFactors.h; nothing is defined here.

#include "model/UnitFactors.h"

namespace morvellattice {
namespace outunits {

using units::bblPerMinPerCubicMetrePerSecond;
using units::feetPerMetre;
using units::feetPerMetreVelocity;
using units::inchesPerMetre;
using units::megapascalPerPascal;
using units::poundForcePerNewton;
using units::psiPerPascal;
using units::shown;
using units::shownTemperature;

constexpr double fahrenheit(double celsius) { return units::celsiusToFahrenheit(celsius); }

} // namespace outunits
} // namespace morvellattice
