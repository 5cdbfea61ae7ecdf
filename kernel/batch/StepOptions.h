#pragma once
// The run options of one batch step, its times in seconds.

#include "cycle/SimulationOptions.h"
#include "study/BatchSimulation.h"

#include <cstdint>

namespace morvellattice {

// A step's time in seconds by its unit: 0 s, 1 min, 2 days (others as s).
double stepSeconds(double time, int32_t unit);

// Options of step; fieldUnits gives the mechanical equilibrium time in minutes.
SimulationOptions stepOptions(const BatchSimulationData& step, bool fieldUnits);

} // namespace morvellattice
