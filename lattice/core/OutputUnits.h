#pragma once
// Factors by which the entity read interfaces turn stored SI values into
// oil-field units on the way out. The stored values never change; each
// factor is applied to a copy, component by component.

namespace morvellattice {
namespace outunits {

constexpr double feetPerMetre = 3.280839895013123;
// Node velocities use the rounded factor.
constexpr double feetPerMetreVelocity = 3.28084;
constexpr double inchesPerMetre = 39.37007874015748;
constexpr double poundForcePerNewton = 0.2248089;
constexpr double psiPerPascal = 0.0001450377438972831;
constexpr double megapascalPerPascal = 1e-6;
constexpr double bblPerMinPerCubicMetrePerSecond = 377.38864623;

constexpr double fahrenheit(double celsius) { return celsius * 1.8 + 32.0; }

} // namespace outunits
} // namespace morvellattice
