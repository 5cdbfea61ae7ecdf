#pragma once
// The run options of one batch step, its times in seconds, and how its
// lattice reset is applied.

#include "batch/LatticeResetRun.h"
#include "cycle/SimulationOptions.h"
#include "study/BatchSimulation.h"

#include <cstdint>

namespace morvellattice {

// A step's time in seconds by its unit: 0 s, 1 min, 2 days (others as s).
double stepSeconds(double time, int32_t unit);

// Options of step; fieldUnits gives its equilibrium times in minutes. A step
// cycling mechanics and fluid together runs without thermal-mechanical
// equilibria (frequency and times 0).
SimulationOptions stepOptions(const BatchSimulationData& step, bool fieldUnits);

// The reset of step: its values in field units when fieldUnits; its fluid
// time-step factor applied when the step runs full fluid flow.
LatticeResetSettings stepResetSettings(const BatchSimulationData& step, bool fieldUnits);

} // namespace morvellattice
