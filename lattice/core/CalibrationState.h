#pragma once
// Calibration-mode record of a lattice: the platen nodes and how they move.
// Created zeroed on first use; its node list can be released on its own.

#include <cstdint>
#include <vector>

namespace morvellattice {

struct CalibrationState {
    int32_t direction = 0;     // 0, 1, 2: the platen moves along x, y or z
    double velocity = 0.0;     // m/s
    double pulsePeriod = 0.0;  // s; 0 for a constant velocity
    std::vector<int64_t> nodes; // indices into the lattice's nodes
    double platenForce = 0.0;   // N, reaction of the platens in the last law-of-motion pass
};

} // namespace morvellattice
