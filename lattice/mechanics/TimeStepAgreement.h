#pragma once
// The agreement of the processes of a decomposed run on the clock.

#include "assembly/Global.h"

namespace morvellattice::mechanics {

// Global::synchronizeTimeSteps: in a decomposed run every process takes the
// smallest time step, simulation time and mechanical time step
// (computedTimeStep) of all (collective); nothing otherwise.
void synchronizeTimeSteps(Global::Clock& clock);

} // namespace morvellattice::mechanics
