#pragma once
// How many fluid sub-steps one step of the time loop takes.

#include <cstdint>

namespace morvellattice {

// n = trunc(dtRef / dt x factor) / 2 (integer division), then at most twice
// previous, then at least 1, then at most maximum (and never below 1). A
// quotient that is not a positive number counts as 0.
int32_t fluidSubStepCount(double dtRef, double dt, double factor, int32_t previous, int32_t maximum);

} // namespace morvellattice
