#pragma once
// What the model pumps now: the schedule row of the current stage and the
// rate and proppant fraction interpolated for the step. Kept by the model
// (Global) beside the stage table; reset at every cycle start
// (Global::markCycleStart) and rewritten by every fluid step
// (Global::updateActiveStages).

#include "model/WellRecords.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

struct StageRecord;

struct PumpingState {
    // row with times in s, values in m3/s (rate rows) or Pa (pressure rows)
    // and concentrations in kg/m3: converted from min, bbl/min, psi and
    // lb/gal with fieldUnits, else as stored.
    static InjectionRate rowInSI(const InjectionRate& row, bool fieldUnits);

    // The description's schedule rows of every well (wells and rows in
    // order), in SI: read at the stage set-up and again when a schedule is
    // rebuilt (Global::readPumpingRows); the stage activation reads these.
    std::vector<std::vector<InjectionRate>> wellRows;

    // The row being pumped, in SI (s, m3/s or Pa, kg/m3); all zero, kind
    // rate and empty texts when none is.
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
