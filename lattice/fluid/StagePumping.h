#pragma once
// The model's pumping: the stage table, the pumping schedule in SI and the
// pumping state, with the stage set-up and activation, the schedule
// interpolation, the stage totals and the stage section of the state file.
// Owned by the model (Global::stagePumping); each call is handed what it
// needs of the model. The stage table and state are also read through
// Global::stages and Global::pumping.

#include "fluid/PumpingState.h"
#include "fluid/StageRecord.h"
#include "fluid/WellSchedules.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Archive;
class Clust;
class FluidBHContainer;
class FluidJoint;
class Global;
class Lattice;
class ModelData;
class RunControl;
struct Segment;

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
    // conversion of its rows; by setupStages, the borehole set-up and
    // rebuildInjectionSchedule, after a change of schedule.
    void readSchedule(const ModelData& model) { schedule_ = WellSchedules::fromModel(model); }
    // Global::rebuildInjectionSchedule: reads model's schedule again (with a
    // model description) and rebuilds the injection schedule of borehole
    // boreholeIndex of boreholes (nothing more without borehole network;
    // Exception without description when there is one).
    void rebuildInjectionSchedule(const ModelData* model, FluidBHContainer* boreholes, int boreholeIndex);

    // ---- The stage table (Stages.cpp) ----
    // Global::setupStages: rebuilds the table from the wells of model, one
    // record per (well, stage name) in ascending key order ("10-A" before
    // "2-A"), each with the clusters of lattice of that stage (Exception
    // "Unable to setup stages. Unable to find cluster %1. ..." for a cluster
    // name without a cluster; the stages built before it stay), after
    // reading the schedule. The current stage becomes the first record whose
    // well has a schedule row holding time and naming it. Exception without
    // lattice.
    void setupStages(const ModelData& model, const Lattice* lattice, double time);
    // Global::tunnelVolumeAndNames: perforation-tunnel volume (m3) of a
    // type-2 segment in SI (ModelInSI::wellsOf; 0 for other types): pi ri^2
    // Lt per inclined tunnel, pi rt^2 Lt per other tunnel; appends "W-S-n"
    // for the n-th main tunnel.
    static double tunnelVolumeAndNames(const Segment& segment, int32_t wellIndex, int32_t segmentIndex,
                                       QStringList& names);
    // Global::findStageByName: first record whose name equals name or
    // contains it (any case) and whose clusters hold cluster; null when none.
    static StageRecord* findStageByName(std::vector<StageRecord>& table, const QString& name, const Clust* cluster);
    // Global::copyActiveFlags: each record of previous hands its active flag
    // to the record of the same name in table (the last one when names
    // repeat).
    static void copyActiveFlags(std::vector<StageRecord>& table, const std::vector<StageRecord>& previous);
    // Global::updateStageVolumes: stage fluid volumes from the cluster sums
    // of network (threshold aperture 0): feVol and activeVol of active
    // stages, 0 for the others. With setChange chFeVol of each active stage
    // = the fracture volume its unplugged clusters gained since they last
    // booked it (FluidJoint::takeClusterVolumeChanges; collective in a split
    // run), 0 for the others. With updateLatticeFirst the clusters of
    // lattice keep their volume as old volume first. Nothing without a
    // fluid network.
    // clusterFlowHistories: the model records the clusters' flow rates (the
    // old volumes then kept with the step volumes).
    void updateStageVolumes(Lattice* lattice, FluidJoint* network, bool updateLatticeFirst, bool setChange,
                            bool clusterFlowHistories = false);
    // Global::updateStagePressures: pres := mean pressure of the unplugged
    // clusters of each stage; nothing without a fluid network.
    void updateStagePressures(const FluidJoint* network);
    // Global::takeCarterIncrements: sum of the clusters' Carter increments
    // (m3), each set to 0.
    static double takeCarterIncrements(StageRecord& stage);
    // Global::stageTotalCarterLeakoff: sum of the clusters' Carter leak-off.
    static double stageTotalCarterLeakoff(const StageRecord& stage);
    // Global::archiveStages: the stage section of the state file: int32
    // count, then the stored fields of each record (from minor 37 also the
    // regime's volumes and pressure step: feVol, chFeVol,
    // pressureIncrement; vol is the set-up's). A restore first rebuilds the
    // table from model (setupStages with lattice and time; emptied without
    // a model) and reads the records into it; more records than stages is a
    // damaged file (Exception, the table as rebuilt).
    void archiveStages(const ModelData* model, Archive& archive, const Lattice* lattice, double time);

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
    // Global::updateActiveStages: updateActiveStages(step) with the step of
    // model (its lattice, clock, simplified regime, output and run control).
    bool updateActiveStages(Global& model);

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
    // Global::foldClusterAreasOnStageChange: after a change of stage, the
    // opened springs of lattice connected, the cluster sums of network
    // recomputed and pending area increments folded into the areas; the
    // crack paths with model's settings (defaults for a null model).
    // Exception without lattice.
    void foldClusterAreasOnStageChange(Lattice* lattice, FluidJoint* network, const Global* model);

private:
    bool selectStage(const StageStep& step);

    std::vector<StageRecord> stages_;
    WellSchedules schedule_;
    PumpingState state_;
    std::vector<char> wasActive_; // selectStage's, kept from step to step
    // selectStage's last answer per stage whether its name is the key of a
    // well's row name: the texts it was given (held, so that a changed text
    // no longer shares them) and the well.
    struct StageKeyAnswer {
        QString name;
        QString rowName;
        size_t well = size_t(-1);
        bool match = false;
    };
    std::vector<StageKeyAnswer> keys_;
};

} // namespace morvellattice
