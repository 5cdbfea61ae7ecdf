#pragma once
// Factors by which the entity read interfaces turn stored SI values into
// oil-field units on the way out. The stored values never change; each
// factor is applied to a copy, component by component.

#include "model/UnitFactors.h"

namespace morvellattice {
namespace outunits {

using units::feetPerMetre;
// Node velocities use the rounded factor.
constexpr double feetPerMetreVelocity = 3.28084;
using units::inchesPerMetre;
constexpr double poundForcePerNewton = 0.2248089;
using units::psiPerPascal;
constexpr double megapascalPerPascal = 1e-6;
using units::bblPerMinPerCubicMetrePerSecond;

constexpr double fahrenheit(double celsius) { return celsius * 1.8 + 32.0; }

} // namespace outunits
} // namespace morvellattice
