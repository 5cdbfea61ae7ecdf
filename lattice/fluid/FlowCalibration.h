#pragma once
// The flow calibration factor: the model's table of (x, factor) pairs in
// rising x, read at the fluid resolution factor ("fluid resolution dsb").
//
// - empty table: 0; one pair: its factor whatever the argument;
// - argument below the first x: the first factor;
// - otherwise the first pair i >= 1 with x_i > argument brackets it, and
//   factor = f_(i-1) + (f_i - f_(i-1)) (argument - x_(i-1)) / (x_i - x_(i-1));
//   Exception "Values are inconsistent on table 'flow calibration factor'"
//   when |x_i - x_(i-1)| < 1e-7;
// - argument at or above the last x (no such pair): the last factor.

#include <utility>
#include <vector>

namespace morvellattice {

using FlowCalibrationTable = std::vector<std::pair<double, double>>;

double flowCalibrationFactor(const FlowCalibrationTable& table, double argument);

} // namespace morvellattice
