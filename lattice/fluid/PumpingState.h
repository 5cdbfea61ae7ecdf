#pragma once
// What the model pumps now: the schedule row of the current stage and the
// rate and proppant fraction interpolated for the step. Kept by the model's
// pumping (StagePumping) beside the stage table; reset at every cycle start
// (StagePumping::markCycleStart) and rewritten by every fluid step
// (StagePumping::updateActiveStages).

#include "model/WellRecords.h"

#include <cstdint>

namespace morvellattice {

struct StageRecord;

struct PumpingState {
    // The row being pumped, in SI (s, m3/s, kg/m3; see WellSchedules); all
    // zero, kind rate and empty texts when none is.
    InjectionRate currentRow;
    double currentRate = 0.0;     // m3/s, interpolated at the step's midpoint
    double currentFraction = 0.0; // proppant volume fraction, interpolated
    // A record of the stage table, or null; cleared whenever the table is
    // rebuilt.
    StageRecord* currentStage = nullptr;
    double cycleStartTime = 0.0; // model time at the start of the cycle, s
    int32_t lastActiveStep = 0;  // step counter when a stage was last active
    bool stageChanged = false;   // a stage became active in the last update
};

} // namespace morvellattice
