#pragma once
// The model's pumping: the stage table, the pumping schedule in SI and the
// pumping state, with the per-step stage activation and the schedule
// interpolation. Owned by the model (Global), which forwards its members of
// the same names here and hands each call what it needs of the model.

#include "fluid/PumpingState.h"
#include "fluid/StageRecord.h"
#include "fluid/WellSchedules.h"

#include <cstdint>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Lattice;
class ModelData;
class RunControl;

// What a stage update reads of the model.
struct StageStep {
    Lattice* lattice = nullptr;              // its clusters are switched; needed when there are stages
    double time = 0.0;                       // model time, s
    int64_t stepCount = 0;                   // the step counter
    bool simplifiedLogic = false;            // the simplified regime is on
    morvel::IKernelOutput* output = nullptr; // abort messages (may be null)
    RunControl* run = nullptr;               // told of an abort
};

class StagePumping {
public:
    // Global::stages
    std::vector<StageRecord>& stages() { return stages_; }
    const std::vector<StageRecord>& stages() const { return stages_; }
    // Global::pumping
    PumpingState& state() { return state_; }
    const PumpingState& state() const { return state_; }
    const WellSchedules& schedule() const { return schedule_; }

    // Global::readPumpingRows: the schedule of model in SI, the one
    // conversion of its rows.
    void readSchedule(const ModelData& model) { schedule_ = WellSchedules::fromModel(model); }

    // Global::markCycleStart: cycle start time = time, last active step =
    // stepCount, no stage change.
    void markCycleStart(double time, int64_t stepCount);

    // Global::updateActiveStages: the first schedule row (wells in order,
    // rows in order) holding the model time whose key "W-name" names a stage
    // with clusters makes that stage the only active one; clusters follow
    // their stage. False when the run was aborted: a pressure row under the
    // simplified regime, or no active stage for more than 250 steps under it
    // (error through the output, RunControl::setAborted). Exception of
    // Clust::setActive propagates. In a split run the answer is agreed
    // (collective): every process goes on only when all do, and an
    // Exception leaves only after the agreement.
    bool updateActiveStages(const StageStep& step);

    // Global::interpolateSchedule: currentRate, currentFraction (over
    // proppantDensity, kg/m3) at the step's midpoint time + dt / 2, linear in
    // the row from start to its end (extrapolated beyond it); 0 for a row of
    // no length or a midpoint before start. Nothing without an active stage.
    void interpolateSchedule(double time, double dt, double start, double proppantDensity);
    // Global::injectStageFluid: books dt x rate (0 for a pressure row) on the
    // current stage; false without an active current stage.
    bool injectStageFluid(double dt, double time, double proppantDensity);
    // Global::injectStageProppant: books the proppant volume of the step,
    // interpolated from the later of the row's start and the cycle start;
    // false without an active current stage.
    bool injectStageProppant(double dt, double time, double proppantDensity);
    // Global::scheduleTimeStepLimit: dt := 0.002 activeVol / rate at model
    // time (1e30 without rate or volume, never above 1e30); unchanged without
    // an active current stage.
    void scheduleTimeStepLimit(double& dt, double time, double proppantDensity);

private:
    bool selectStage(const StageStep& step);

    std::vector<StageRecord> stages_;
    WellSchedules schedule_;
    PumpingState state_;
};

} // namespace morvellattice
