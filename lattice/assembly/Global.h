#pragma once
// The model: one model's whole computational state (lattice, sub-lattice,
// fluid network, borehole network, histories, zone grids, material table and
// the run parameters, lattice constants and run state in records by role).
//
// At most one Global exists per process. The constructor refuses a second
// one with an Exception and leaves the first untouched; instance() reaches
// the live one (null when there is none). Readers outside the library see
// the model only through IGlobal.
//
// Everything here runs on the thread that drives the model; nothing is
// locked. While an operation rebuilds or restores the model it clears the
// model-ready flag and sets it again on every exit, throwing included.
//
// Destruction, in this order, with progress lines (code -1) on the output:
// "Deleting Lattice" (lattice), "Deleting Excludes" (exclusion regions),
// "Deleting Histories" (histories, regions), the material table,
// "Deleting Fluid Joint" (fluid network, borehole network), the zone grid
// is cleared, "Deleting Sub-lattice" (only when one exists), the sub-lattice
// zone grid; then progress 101 closes the line.

#include "core/IGlobal.h"
#include "core/MaterialRecord.h"
#include "core/NeighboringNode.h"
#include "core/OwnedPart.h"
#include "core/RunControl.h"
#include "model/WellRecords.h"

#include <QString>
#include <QVector>
#include <atomic>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace morvel {
class IKernelOutput;
}
namespace morvelxd {
class IMPIDomain;
}
class QElapsedTimer;
struct SimulationOptions;

namespace morvellattice {

class Archive;
class Exclude;
class ExcludeContainer;
class FluidBHContainer;
class FluidJoint;
class Grid;
class HistContainer;
class IHistoryContainer;
class History;
class Lattice;
class Pipe;
class ProgressReporter;
class RegionContainer;
class SBLattice;
class StagePumping;
struct PumpingState;
struct SimplifiedLogic;
struct StageRecord;
class HeatTransfer;
struct ResolutionSpecification;
class Clust;
class ISpring;
class SpringML;
class Spring; // Carter leak-off block
class ModelData;
struct Segment;
struct BoreholeFlowPass;
struct InitializationReport;

class Global : public IGlobal {
public:
    // A (min, max) pair along one axis.
    struct Range {
        double min = 0.0;
        double max = 0.0;
    };

    // The run parameters, lattice constants and run state, in records by
    // role. Times in s, lengths in m, pressures and stresses in Pa,
    // temperatures in degrees C. Values marked "Voronoi" are replaced by
    // initialisation for Voronoi lattices. The state file order of the
    // fields is Global::archive's, not the order here.

    // Spring model properties: the unit-spring scales of the material
    // table and the spring laws' own constants.
    struct SpringModel {
        double springProperty1 = 1.42;        // Voronoi 2.634; stiffness scale, spring model property 1
        double springProperty2 = 1.15;        // Voronoi 1.15; tensile scale, property 2
        double springProperty3 = 2.82;        // Voronoi 1.7; toughness scale, property 3
        double anisotropyCoefficient = 0.175; // spring model property 4
        double permeabilityCoefficient = 0.215;
        double springSearchFactor = 1.2874; // connection distance in resolutions
        // Voronoi pressure-area scale: a Voronoi spring's pressure area per
        // contact area; set from the facets by initialisation of a Voronoi
        // lattice (about 0.35 for the built-in brick).
        double jointLengthFactor = 0.39;
        // Flat-joint model settings, copied from the model and saved.
        bool flatJointActive = false;
        int32_t flatJointContactPoints = 3;
        double flatJointDiskRadiusMultiplier = 0.5;
    };

    // Lattice constants. F: matrix permeability scale (x spacing^2);
    // G: spring contact area scale (x resolution^2), turning spring
    // stiffness into fluid pressure; H: thermal conductance scale
    // (x spacing^2); J: stiffness multiplier, spring normal stiffness =
    // J x mean of the end nodes' stiffnesses; D: pressure-area scale of a
    // plain spring (pressure area = D x contact area), set by initialisation
    // of a plain lattice from its brick (NodeBrick::pressureAreaScale: 1 for
    // a simple cubic brick, about 0.52 for the built-in packing; 1 in state
    // files written before it was). B, C, E, I and K are kept in the state
    // file only.
    struct LatticeConstants {
        double latticeConstantB = 1.4;
        double latticeConstantC = 1.2;
        double latticeConstantD = 1.0;
        double latticeConstantE = 10.0;
        double latticeConstantF = 0.56; // Voronoi 0.32
        double latticeConstantG = 1.0;
        double latticeConstantH = 2.84;
        double latticeConstantI = 0.25;
        double latticeConstantJ = 1.0;
        double latticeConstantK = 0.1;
    };

    // Node spacing and the boxes of node generation.
    struct Geometry {
        double resolution = 0.0;   // node spacing; spring model property 5
        DVect3 modelMin, modelMax; // model box
        DVect3 outerMin, outerMax; // model box widened for node generation
        Range exclusionBox[3];     // x, y, z; outer box widened under Voronoi
        // The six roller regions of a cube model; the exclusion container
        // owns them.
        std::vector<Exclude*> rollerExcludes;
        bool useVoronoi = true;
        double longestSpringLength = 0.0; // recorded by the spring save and restore
    };

    // Fluid flow: network settings, aperture caps, the implicit solver and
    // what the last flow pass left.
    struct Fluid {
        double fluidResolution = 0.0; // resolution x the model's fluid resolution factor
        double cavitationPressure = 0.0;
        double fluidVolumeFactor = 1.18; // Voronoi 0.81
        int32_t fluidStepUpdateInterval = 1;
        double fluidTimeStepFactor = 1.0;
        double pressureDropRelaxation = 1e-4; // simplified regime
        double simplifiedMaxTimeStep = 1e50;
        bool fluidOptionFlag = false;
        double fluidOptionValue = 10.0;
        double shearVolumeThreshold = 0.0;
        int32_t apertureCapMode = 0; // 1 fixed, 2 cluster average
        double clusterCapFactor = 2.0;
        int32_t clusterAverageInterval = 10; // steps
        int32_t pressureDropInterval = 10;   // steps
        bool allowApertureChange = false;
        double fixedApertureCap = 0.0;
        int32_t apertureCapEffect = 0;
        int32_t minIterations = 3;   // implicit fluid solver
        int32_t maxIterations = 500; // implicit fluid solver
        double convergenceCriterion = 1e-4;
        bool carterLeakoffOption = false;
        double fluidValues[4] = {0.0, 0.0, 0.0, 0.0};
        // ---- Fluid flow pass and cluster hold (fluid/FluidJointFlow.cpp, fluid/InitialPressures.cpp) ----
        double apparentViscosity = 0.0;        // Pa s, mean of the last flow pass
        int32_t clusterHoldMode = 0;           // 0 release, 1 hold
        double clusterHoldPressure = 0.0;      // Pa
        double clusterHoldConcentration = 0.0; // proppant volume fraction
        std::vector<Clust*> heldClusters;      // not owned; empty: none held
        // ---- Implicit pressure solver (fluid/FluidJointImplicitStep.cpp) ----
        int32_t implicitIterations = 0;      // Jacobi sweeps of the last substep; 0 in explicit mode
        double implicitRelativeChange = 0.0; // largest |dh / h| of the last sweep
    };

    // Proppant transport and the packed proppant.
    struct Proppant {
        double packingBound = 1.0;       // the maximum packing fraction stays below 0.99 x this
        double particleDensity = 1500.0; // kg/m3
        double packedModulus = 1e10;     // confined modulus of packed proppant
        double maxPackingFraction = packingBound;
        double screenOutRatio = 1.0;
        bool allowScreenOut = true;
        double viscosityConcentrationLimit = 0.8;
        double particleDiameter = 0.0;
        int32_t slurryViscosityEffect = 0;
        double proppantStressLimit = std::numeric_limits<double>::max();
        int32_t permeabilityMethod = 0; // of the proppant pack
    };

    // Heat advection and rock conduction.
    struct Thermal {
        double injectedFluidTemperature = 0.0;
        int32_t advectionSteps = 0; // per conduction step, at most
        double rockTemperature = 0.0;
        double fluidStepsPerConduction = 0.0; // at most
        bool thermalActive = false;
        double advectionTimeStepFactor = 1.0;
        bool steadyStateFirstStep = true; // thermal-mechanical equilibrium
    };

    // The calibration test (platen loading of a sample).
    struct Calibration {
        double calibrationVelocity = 0.0; // m/s
        double calibrationConfinement = 0.0;
        double calibrationState[4] = {0.0, 0.0, 0.0, 0.0}; // platen loads per node
        bool calibrationMode = false;
        bool calibrationSymmetry = false;
        int32_t calibrationSetting = 0; // test kind 1..6
    };

    // Settings of the mechanical laws: body force, spring failure latency,
    // loose nodes, stimulated area and the in-situ reference stress.
    struct Mechanics {
        double gravity = 9.81; // m/s2; also the fluid's hydrostatic heads
        double latencyRadiusMultiplier = 10.0;
        double latencyStepMultiplier = 20.0;
        int32_t looseNodeCriterion = 2;
        double looseNodeApertureLimit = 0.02;
        double stimulatedAreaThreshold = 0.0; // conductivity threshold, m3
        bool stimulatedAreaOwnCap = false;
        double stimulatedAreaCap = 0.0;
        bool trackStimulatedArea = false;        // set by the history set-up
        bool trackClusterMicrocrackArea = false; // set by the history set-up
        bool keepClusterSprings = false;
        double referenceMinimumStress = 0.0;
    };

    // The current run, set by the time loop (and a results file's restore).
    struct Run {
        bool runStarted = false;       // set when a run starts
        bool resultsFile = false;      // restored from a results file: cannot be cycled
        int32_t injectionState = 0;    // 0, 1, 2
        bool fluidInitialised = false; // initial flow done
        int32_t simplifiedRegime = 0;  // 1 when the run's fluid mode is 1
        int32_t runFluidMode = 0;
        bool matrixFlow = false; // the run's "matrix flow option", set at every run start
        // Copied from the run's options at every run start.
        bool runOptionFlags[3] = {false, false, false};
        double runOptionValue = 0.0;
    };

    // The run clock: model time, the mechanical step and the fluid
    // sub-stepping; adaptive resolution carries it over (transferState).
    struct Clock {
        double time = 0.0;
        double timeStep = 0.0;         // current mechanical step
        uint32_t stepCount = 0;        // mechanical steps of the current cycle (a resumed one goes on counting)
        double computedTimeStep = 0.0; // 0 when the lattice gives no positive step
        double loopFactor = 1.0;
        double mechanicalStepFactor = 1.0;
        // (step length / mechanical step length x sub-step factor)^2, set by
        // the mechanical step driver before each step; 1 when they agree.
        double massScaleFactor = 1.0;
        bool substepActive = false;
        int32_t substepMaximum = 10;
        double substepFactor = 1.0;
        double substepState = 0.0; // fluid sub-steps of the last step
        // Reference fluid step of the sub-stepping (s per Pa s): the first
        // cycle with fluid flow sets it.
        double carriedValue = 0.0;
        double secondCarriedValue = 0.0;
        int32_t carriedCount = 0;
        double fluidStepMs = 0.0;      // wall time of the last fluid step
        double mechanicalStepMs = 0.0; // wall time of the last mechanical step
        // Simulated time since the last thermal-mechanical equilibrium.
        double sinceEquilibrium = 0.0;
    };

    // The last cycle, as the state file carries it: the options it ran
    // with, the time it was asked to reach and whether it got there. A
    // restored model resumes that cycle (resumeCycle) when the next cycle
    // runs with the same options: the step count, the stage logic's cycle
    // start and the equilibrium clock go on, the fluid set-up of a cycle
    // start is not repeated, and the cycle ends at the saved end + its
    // duration (where one run of the summed duration would end; a cycle
    // that was stopped early ends its duration after the time it reached).
    struct CycleRecord {
        bool ran = false; // a cycle has run since the model was built
        bool reachedEnd = false;
        double end = 0.0; // s, the model time the cycle was asked to reach
        // The options; compared, never applied.
        bool mechanical = false, elastic = false, preventMicroCracking = false, reduceMatrixStiffness = false;
        bool fluid = false, approximatePressureGradient = false, thermal = false, matrixFlow = false;
        int32_t fluidMode = 0;
        double stiffnessValue = 0.0, equilibriumFrequency = 0.0, mechanicalEquilibriumTime = 0.0;
        double fluidSteadyStateTime = 0.0, equilibriumFluidTimeStepFactor = 0.0, convergenceFactor = 0.0;
        // Not saved: set by a restore of a state that holds this record.
        bool resume = false;

        // Copies the options of a cycle (not its duration).
        void take(const SimulationOptions& options, bool matrixFlow, double convergenceFactor);
        bool sameOptions(const CycleRecord& other) const;
    };

    // Values that are only saved and restored.
    struct Saved {
        bool reservedFlag = false;
        bool motionFlag = false;
        double cubeValue = 0.0;
        DVect3 reservedVector;
        uint32_t savedCount = 0;
    };

    // An empty model reporting to output (may be null: no output). Throws
    // Exception "Global is a singleton class, cannot be instanciated more
    // than once!" while another model exists.
    explicit Global(morvel::IKernelOutput* output);
    ~Global() override;
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;

    static Global* instance() { return instance_; }
    // Makes model the process-wide instance (null: none) without creating or
    // deleting a model; the lattice facade swaps models with it.
    static void setInstance(Global* model) { instance_ = model; }

    morvel::IKernelOutput* output() const { return output_; }
    void setOutput(morvel::IKernelOutput* output) { output_ = output; }
    // The run control the model and its lattice run with from now on (not
    // owned; it outlives the model or is replaced first). Until one is
    // attached the model keeps a quiet one of its own.
    void attachRunControl(RunControl& run);
    // Back to the model's own quiet run control (before the attached one goes).
    void detachRunControl() { attachRunControl(quietRunControl_); }
    RunControl& runControl() const { return *runControl_; }

    // ---- Run parameters, lattice constants and run state ----
    SpringModel& springModel() { return springModel_; }
    const SpringModel& springModel() const { return springModel_; }
    LatticeConstants& constants() { return constants_; }
    const LatticeConstants& constants() const { return constants_; }
    Geometry& geometry() { return geometry_; }
    const Geometry& geometry() const { return geometry_; }
    Fluid& fluid() { return fluidSettings_; }
    const Fluid& fluid() const { return fluidSettings_; }
    Proppant& proppant() { return proppant_; }
    const Proppant& proppant() const { return proppant_; }
    Thermal& thermal() { return thermal_; }
    const Thermal& thermal() const { return thermal_; }
    Calibration& calibration() { return calibration_; }
    const Calibration& calibration() const { return calibration_; }
    Mechanics& mechanics() { return mechanics_; }
    const Mechanics& mechanics() const { return mechanics_; }
    Run& run() { return run_; }
    const Run& run() const { return run_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    CycleRecord& lastCycle() { return lastCycle_; }
    const CycleRecord& lastCycle() const { return lastCycle_; }
    Saved& saved() { return saved_; }
    const Saved& saved() const { return saved_; }
    // Rows of the material table.
    int32_t materialCount() const { return materialCount_; }
    // Row of the first material named name; 0 when none is (the main rock's rule).
    int32_t materialRow(const std::string& name) const;

    // ---- Owned parts (null until created, except histories) ----
    Lattice* L() const { return lattice_.get(); }
    SBLattice* subLattice() const { return subLattice_.get(); }
    FluidJoint* fluidNetwork() const { return fluid_.get(); }
    FluidBHContainer* boreholeNetwork() const { return boreholeNetwork_.get(); }
    ExcludeContainer* excludes() const { return excludes_.get(); }
    RegionContainer* regions() const { return regions_.get(); }
    HistContainer* histories() const { return histories_.get(); }
    // True when an active sink history needs the sink sums of a pass
    // (history/HistContainer.cpp); false without histories.
    bool sinkHistoriesNeeded() const;
    // True when a cluster flow-rate history needs the clusters' flow sums
    // (history/HistContainer.cpp); false without histories.
    bool clusterFlowHistoriesNeeded() const;
    Grid& zoneGrid() { return *zoneGrid_.get(); }
    SimplifiedLogic& simplifiedLogic() { return *simplifiedLogic_.get(); }
    const SimplifiedLogic& simplifiedLogic() const { return *simplifiedLogic_.get(); }

    // Each deletes the part held before and takes the new one; called where
    // the part's class is complete.
    // The adopted lattice runs with the model's run control.
    template <typename T> void adoptLattice(T* lattice) {
        lattice_.reset(lattice);
        if (lattice) lattice->attachRunControl(*runControl_);
    }
    template <typename T> void adoptSubLattice(T* subLattice) { subLattice_.reset(subLattice); }
    // Gives the sub-lattice up (the caller owns it); the model has none.
    SBLattice* releaseSubLattice() { return subLattice_.release(); }
    // Distinct for every model object of the process, never reused.
    uint64_t serial() const { return serial_; }
    template <typename T> void adoptFluidNetwork(T* network) { fluid_.reset(network); }
    template <typename T> void adoptBoreholeNetwork(T* network) { boreholeNetwork_.reset(network); }
    template <typename T> void adoptExcludes(T* excludes) { excludes_.reset(excludes); }
    template <typename T> void adoptRegions(T* regions) { regions_.reset(regions); }

    // ---- Exclusion regions (generation/GlobalExcludes.cpp) ----
    // May a node stand at point? Walks the exclusion list from the head,
    // ORing every consulted region's bits into bits (never cleared here),
    // and stops at the first decisive region: without owner, one that
    // excludes or gives 0x8000000000; with owner, one that excludes, or gives
    // 0x8000000000 while owned by another record. Past the last region the
    // point is excluded exactly when it lies outside the closed exclusion
    // box. No list: only the box test.
    bool isExcluded(const DVect3& point, uint64_t& bits, double scale, const void* owner, bool useModelBox) const;
    // Six new rollers bounding x in [-length, 0], y in [-width/2, width/2],
    // z in [-height, 0] (m), band width = resolution, into
    // geometry().rollerExcludes (emptied first without deleting).
    void createRollerExcludes(double length, double height, double width, bool rollerFarField);
    // Pushes the rollers in vector order in front of the list (created on
    // first use), which owns them from then on.
    void linkRollerExcludes();
    // Pushes the region of every specification whose local resolution is
    // below the model's (as stored) in vector order; the resolution specifications
    // are the regions' owners and must not move while the regions exist.
    void addResolutionExcludes(const ModelData& model, const std::vector<ResolutionSpecification>& specifications);
    // The cube-model exclusion step of initialisation: for a cube model the
    // model, outer and exclusion boxes and the linked rollers; then, for
    // every model, sorts working by ascending local resolution and adds its
    // finer regions. Needs geometry().resolution and calibration().calibrationMode set.
    void buildExclusionRegions(const ModelData& model, std::vector<ResolutionSpecification>& working);
    // The CAD model (generation/GlobalCADExclude.cpp): a CADExclude built
    // from the model's CAD layers and drawing is pushed in front of the list;
    // the model box becomes the drawing's bounds widened by 1.55 x
    // resolution on every side, the outer box the bounds themselves; the
    // exclusion box is not changed. Needs geometry().resolution set. Throws
    // Exception without a drawing or for an invalid layer kind, changing
    // nothing.
    void createCADExclude(const ModelData& model);

    // ---- Material table ----
    // Replaces the table by count default records (count < 0 is refused).
    void resetMaterialTable(int32_t count);
    MaterialRecord& material(int i);
    const MaterialRecord& material(int i) const;
    // Replaces the table by the model's rock materials in SI units (map
    // order) and checks the anisotropy of the materials in use (main rock
    // and seams), informing or warning through the output (GlobalMaterials.cpp).
    void buildMaterialTable(const ModelData* model);

    // ---- Carter leak-off parameters (fluid/GlobalCarterLeakoff.cpp) ----
    // Carter coefficient (m/s^0.5) and spurt (m) of the fluid element on
    // spring: the means of the two end nodes' material records when either
    // end node carries state bit 25 (material leak-off), else the fluid
    // network's current fluid's. std::out_of_range for an end outside the
    // node vector; Exception without lattice, or without fluid network when
    // the fluid's values are needed.
    void carterLeakoffParameters(const Spring& spring, double& coefficient, double& spurt) const;

    // ---- Stages (fluid/Stages.cpp) ----
    // The stage table: one record per (well, stage name) in ascending key
    // order ("10-A" before "2-A"), each with the clusters of that stage.
    std::vector<StageRecord>& stages();
    const std::vector<StageRecord>& stages() const;
    // Rebuilds the table from the wells of model (Exception "Unable to setup
    // stages. Unable to find cluster %1. ..." for a cluster name without a
    // cluster; the stages built before it stay). The current stage becomes
    // the first record whose well has a schedule row holding the model time
    // and naming it. Needs the lattice.
    void setupStages(const ModelData& model);
    // The wells' schedule rows of model in SI (StagePumping::readSchedule);
    // by setupStages, setupBoreholes and rebuildInjectionSchedule, after a
    // change of schedule.
    void readPumpingRows(const ModelData& model);
    // Perforation-tunnel volume (m3) of a type-2 segment in SI
    // (ModelInSI::wellsOf; 0 for other types): pi ri^2 Lt per inclined
    // tunnel, pi rt^2 Lt per other tunnel; appends "W-S-n" for the n-th
    // main tunnel.
    static double tunnelVolumeAndNames(const Segment& segment, int32_t wellIndex, int32_t segmentIndex,
                                       QStringList& names);
    // First record whose name equals name or contains it (any case) and
    // whose clusters hold cluster; null when none.
    static StageRecord* findStageByName(std::vector<StageRecord>& table, const QString& name, const Clust* cluster);
    // Each record of previous hands its active flag to the record of the
    // same name in table (the last one when names repeat).
    static void copyActiveFlags(std::vector<StageRecord>& table, const std::vector<StageRecord>& previous);
    // Stage fluid volumes from the cluster sums (threshold aperture 0):
    // feVol and activeVol of active stages, 0 for the others. With setChange
    // chFeVol of each active stage = the fracture volume its unplugged
    // clusters gained since they last booked it (FluidJoint::
    // takeClusterVolumeChanges; collective in a split run), 0 for the
    // others. With updateLatticeFirst the clusters keep their volume as old
    // volume first. Nothing without a fluid network.
    void updateStageVolumes(bool updateLatticeFirst, bool setChange);
    // pres := mean pressure of the unplugged clusters of each stage.
    void updateStagePressures();
    // Sum of the clusters' Carter increments (m3), each set to 0.
    static double takeCarterIncrements(StageRecord& stage);
    static double stageTotalCarterLeakoff(const StageRecord& stage);
    // The stage section of the state file: int32 count, then the stored
    // fields of each record (from minor 37 also the regime's volumes and
    // pressure step: feVol, chFeVol, pressureIncrement; vol is the
    // set-up's). A restore first rebuilds the table from model
    // (emptied without one) and reads the records into it; more records
    // than stages is a damaged file (Exception, the table as rebuilt).
    void archiveStages(const ModelData* model, Archive& archive);

    // ---- Stage activation and pumping schedule (fluid/StagePumping.cpp) ----
    // The stage table, the schedule in SI and the pumping state are the
    // model's StagePumping; these members forward to it.
    PumpingState& pumping();
    const PumpingState& pumping() const;
    StagePumping& stagePumping() const;
    // Well well's rows of the SI schedule (none for a well the schedule
    // does not have).
    const std::vector<InjectionRate>& scheduleRows(size_t well) const;
    // Cycle start: cycle start time = model time, last active step = step
    // counter, no stage change.
    void markCycleStart();
    // Per fluid step: the first schedule row (wells in order, rows in order)
    // holding the model time whose key names a stage with clusters makes
    // that stage the only active one; clusters follow their stage. False
    // when the run was aborted: a pressure row under the simplified regime,
    // or no active stage for more than 250 steps under it (error through the
    // output, RunControl::setAborted). Exception of Clust::setActive
    // propagates.
    // In a split run the answer is agreed (collective): every process goes
    // on only when all do, one told to stop by another aborts the run too,
    // and an Exception leaves only after the agreement.
    bool updateActiveStages();
    // currentRate, currentFraction at the step's midpoint time + dt / 2,
    // linear in the row from start to its end (extrapolated beyond it); 0
    // for a row of no length or a midpoint before start. Nothing without an
    // active current stage.
    void interpolateSchedule(double time, double dt, double start);
    // Books dt x rate (0 for a pressure row) on the current stage; false
    // without an active current stage.
    bool injectStageFluid(double dt, double time);
    // Books the proppant volume of the step, interpolated from the later of
    // the row's start and the cycle start; false without an active stage.
    bool injectStageProppant(double dt, double time);
    // dt := 0.002 activeVol / rate (1e30 without rate or volume, never
    // above 1e30); unchanged without an active current stage.
    void scheduleTimeStepLimit(double& dt);
    // After a change of stage: opened springs connected, cluster sums
    // recomputed and pending area increments folded into the areas.
    void foldClusterAreasOnStageChange();

    // ---- Borehole flow set-up (fluid/GlobalBoreholes.cpp) ----
    // Turns every injecting borehole of the model (radius not 0, and a
    // pressure, a rate or a schedule) into a flow borehole of the borehole
    // network, which is created on first need from the density of the fluid
    // network's current fluid and the model's proppant settings: a head node
    // at the first segment's start and a node at every cluster location
    // along the segments (a tunnel segment's shot stations, an open hole's
    // midpoint, the cluster origins), each bound to the lattice's cluster
    // there (Lattice::findCluster). Clusters with too few fluid elements are
    // named in one warning through the output; set-up goes on. Returns the
    // network, null when no borehole qualifies. Exception for a null model,
    // and when a well qualifies without lattice or fluid network.
    FluidBHContainer* setupBoreholes(ModelData* model);
    // Attaches the cluster containing point (m, model frame) to the pass's
    // current node with initial pressure (head height - z) x gravity x
    // fluid density + head pressure - the reference stress; a point in no
    // cluster is skipped. Lists the node when the cluster is under-resourced.
    void addClusterNode(BoreholeFlowPass& pass, const DVect3& point);
    // A new node at point bound to cluster and joined to the current node by
    // a segment (it becomes the current node); at exactly the current node's
    // position the current node is bound instead, unless it already has a
    // cluster (then true at once). Marks the cluster's fluid elements, once
    // per pass: a second location in the same cluster does not register its
    // joints twice. True when the cluster has enough fluid elements: more
    // than 10 crossing springs for kinds 1 and 2, an inside count of at
    // least 3 otherwise.
    bool attachClusterNode(BoreholeFlowPass& pass, const DVect3& point, Clust& cluster, double pressure);
    // For a cluster of kind 0: every spring of elements (the cluster's
    // inside list, or its crossing list with crossing) that has a fluid
    // joint registers the joint with the cluster (Clust::addFJointIn, which
    // updates the inside count, or Clust::addFJointInOut) and gives it its
    // starting values: saturation 1, pressure (Pa), pressure free, injection
    // rate 0; both end nodes are marked (under their locks) and linked to
    // the cluster. With mechanics().keepClusterSprings every spring of the list
    // becomes unbreakable. Clusters of kinds 1 and 2 are left alone.
    // Exception for a spring that is not a lattice spring or names an end
    // node outside the lattice, raised before anything changes.
    void markClusterFluidNodes(double pressure, Clust& cluster, const QVector<ISpring*>& elements, bool crossing);

    // ---- Carrying a model over onto a new lattice (cycle/GlobalNeighbours.cpp) ----
    // Adaptive resolution and the initial-state replay build this model
    // with model initialisation, then take the old model's deformation and
    // run state over with these.
    //
    // lists gets one list per node of this model's lattice: the nearest old
    // node in each octant (core/NeighboringNode.h) within the cube of
    // half-width 1.05 x resolution around the node, searched in the old
    // lattice's node cell space. Runs over the worker pool.
    // Exception "'createClosetNeighborList()' buffer overflow!" when one
    // search meets 100000 old nodes or more; Exception without a lattice
    // here or without a node cell space in the old lattice.
    void createClosetNeighborList(NeighborLists& lists, const Lattice& oldLattice);
    // Total displacement of every new node: the mean of its neighbours'
    // total displacements weighted by 1 / distance (at most 1e4), leaving
    // out loose old nodes and, when the plain mean m is not zero, those
    // with |d| / |m| > 5; a node without such a neighbour keeps its value.
    // Progress "Displacement interpolation". The relaxation grid is not
    // read. Exception when lists does not hold one list per new node.
    void interpolateDisplacements(const Grid& relaxationGrid, const Lattice& oldLattice, const NeighborLists& lists);
    // Progress "Recreating fluid joints"; the lattice's fluid elements from
    // oldModel's (Lattice::transferCracksFromOldModel with the flags); data
    // is not used.
    void recreateFluidJoints(Global& oldModel, ModelData* data, bool flagA, bool flagB);
    // Progress "Recreating borehole nodes"; with a borehole network and a
    // fluid network, every flow node takes its concentrations back from its
    // cluster's new fluid joints
    // (FluidBHContainer::resetConcentrationsFromClusters).
    void recreateBoreholeNodes();
    // Interpolation, fluid elements (flags false, false), spring forces,
    // borehole nodes, bulk modulus, tension events copied over; the
    // interface is polled between steps (a cancel is the caller's to see).
    // The model-ready flag is false throughout and restored on every exit.
    void adaptResolution(const Grid& relaxationGrid, Global& oldModel, ModelData* data, const NeighborLists& lists);
    // Interpolation, fluid elements (true, flag), spring forces, bulk
    // modulus; model-ready flag as above.
    void replayInitialState(const Grid& relaxationGrid, Global& oldModel, ModelData* data, const NeighborLists& lists,
                            bool flag);
    // Copies the run state (step count, time step, time, carried values and
    // count, loop factor, computed step, substep state); with moveHistories
    // also moves the history container (oldModel is left without one), the
    // active flags of the stages (copyActiveFlags) and the thermal time covered by conduction steps,
    // and rebinds the histories to this model. Nothing from itself.
    void transferState(Global& oldModel, bool moveHistories);

    void setModelReady(bool ready) { modelReady_ = ready; }
    bool isSubLatticeActive() const;

    // A random point of the plane through point with normal n, inside the
    // model box: the coordinate of n's largest absolute component (z on a
    // tie with the larger of x and y; y over x only when strictly larger)
    // follows from the plane, the other two are uniform over the box. A
    // zero normal raises Exception.
    DVect3 randomPointOnPlane(const DVect3& point, const DVect3& n) const;

    // Resets the fluid network's pore pressures to uniform (Pa) or, with
    // applyGradient, to uniform + (elevation - z) gradient (Pa, Pa/m, m);
    // fieldUnits picks the units of the report. Empty text without network.
    QString resetPressure(bool fieldUnits, bool applyGradient, bool blend, unsigned nodeSelection,
                          bool initializeMatrixFlow, const QString& jointLabels, const double& gradient,
                          const double& uniform, const double& blendFactor, const double& elevation);
    // Reads the wells' schedule rows again for the stage activation (with a
    // model description) and rebuilds one borehole's injection schedule
    // (nothing more without borehole network; fluid/StagePumping.cpp).
    void rebuildInjectionSchedule(int boreholeIndex);
    // Activates (or deactivates) the sub-lattice zones inside the box; false
    // without sub-lattice or when the box is not inside the sub-lattice grid.
    bool activateSubLatticeZones(bool activate, double xMin, double xMax, double yMin, double yMax, double zMin,
                                 double zMax);
    // The fluid network's pipes by their entity id (ThingID), each group in
    // list order; pipes with id 0 are left out, so the index stays empty
    // (and is rebuilt on every call) while no pipe carries an id. Built when
    // empty and emptied at every initialisation: callers that delete pipes
    // clear it (clearPipeIndex). Empty without fluid network.
    const std::map<uint64_t, std::vector<Pipe*>>& pipeIndex();
    void clearPipeIndex() { pipeIndex_.clear(); }

    // Builds the model from its description under run (attached from now
    // on); returns a null text.
    QString initialize(RunControl& run, ModelData* model, bool calibrationMode, const QString& programDirectory,
                       const std::vector<ResolutionSpecification>& resolutions, bool skipSubLattice);
    // initialize with a stage report (may be null; assembly/InitializationReport.h).
    // Steps and conversions: cycle/GlobalInitialize.cpp. A cancel seen
    // before the lattice is created, or once its springs exist, returns the
    // null text at once and leaves the model as far as it got (no lattice;
    // a lattice without joint sets, spring set-up, fluid network or stages)
    // with its exclusion regions and the wait notice up: the caller knows
    // its cancel and resets the model. A cancel inside a generation stage
    // ends it with InterruptException "Cancel by user". Every other failure
    // is an Exception (StageUnavailable for a stage whose subsystem is not
    // in this build).
    QString initialize(RunControl& run, ModelData* model, bool calibrationMode, const QString& programDirectory,
                       const std::vector<ResolutionSpecification>& resolutions, bool skipSubLattice,
                       InitializationReport* report);
    // Copies the model's run parameters into the records and the simplified-logic
    // record, converted once to SI; "allow aperture change" only when
    // keepApertureFlag is false.
    void copyRunParameters(const ModelData& model, bool calibrationMode, bool keepApertureFlag);
    // Spring-model properties 1..5 = spring properties 1, 2, 3, the
    // anisotropy coefficient and the resolution, when the model's spring
    // model is loaded; nothing otherwise.
    void applySpringModelProperties(const ModelData& model);
    // critical step of the lattice x (0.9 reduced, else 1.08) x the
    // mechanical step factor; a positive step becomes the model's, the
    // lattice's and the computed step, otherwise the computed step is 0.
    // Returns the step.
    double computeTimestep(bool reduced);
    // The same from the active sub-lattice's critical step; it lowers the
    // model's step when finer and sets the sub-lattice step ratio. 0 without
    // an active sub-lattice.
    double computeSubLatticeTimestep(bool reduced);
    // One iteration of the active sub-lattice after the main lattice moved:
    // the update, then (some zone active) the velocity interpolation, its
    // force-displacement and law of motion (cycle/GlobalMechanicalStep.cpp).
    void subLatticeIteration(SBLattice& subLattice, Lattice& lattice);
    // Appends a cylinder domain along every cluster segment whose own
    // resolution is finer than the model's.
    void addSegmentResolutionDomains(const ModelData& model, std::vector<ResolutionSpecification>& resolutions) const;
    // Fluid network, fluid table, fluid elements, fluid resolution and
    // cavitation pressure, flow-calibration table.
    void setupFluidNetwork(ModelData& model);
    // Node histories and the histories of the model's definitions: one
    // column per definition (a placeholder where a definition adds none).
    void setupHistories(ModelData& model);
    // The history of definition index (types 7 to 77, other types return at
    // once), placed at its fluid element, pipe, spring, zone, cluster or
    // stage and added to the container; the placement, or why the history
    // will not be recorded, goes to the kernel output. Some types add
    // nothing (see history/GlobalCreateHistory.cpp).
    void createHistory(uint32_t index, const History& definition, ModelData& model);
    // mechanics().referenceMinimumStress: lowest principal stress above the
    // model's override value (Pa), lowered by stressed seams that hold a
    // borehole vertex.
    void computeReferenceMinimumStress(const ModelData& model);
    // Saves or restores the model; returns the restored major version.
    uint32_t archive(ModelData* model, Archive& archive);
    // The model section's last item (from minor 37): what a continued run
    // needs beyond the settings: the last cycle (CycleRecord), the clock's
    // equilibrium time, mass scale and carried count, the stage logic's
    // cycle start, idle step, change flag and interpolated rate and
    // fraction, the run's fluid mode and option copies, the implicit
    // solver's last figures, the steady-state flag and the critical time
    // step. A restore lets the next cycle resume the
    // saved one.
    void archiveRunState(Archive& archive);

    // ---- Time loop (cycle/, one file per operation) ----
    // Advances the model by options.duration seconds of simulated time: per
    // step the fluid step (sub-steps, implicit sweeps, matrix flow, well
    // flow), the thermal step, the periodic thermal-mechanical equilibrium,
    // the trace, the mechanical step, the time advance and the history
    // sample, under run (attached from now on). Ends at the end time, at a
    // cancel (seen by the run's event check) or at an abort of the stage logic; all three take the same end
    // (forced sample, event filter, timing report, cycleCompleted). A model
    // restored from a results file only gets the warning "Cannot cycle a
    // results file". The first cycle after a restore resumes the saved
    // cycle when the options are the same (CycleRecord). Exceptions of the
    // passes propagate.
    void cycle(RunControl& run, const double& convergenceFactor, bool matrixFlow, const SimulationOptions& options);
    // The step's fluid part; dtStep gets the step's fluid time (0 when the
    // step has none), which becomes the mechanical step at the mass scale
    // (dtStep / critical step)^2; under the simplified regime the node
    // velocities follow a change of it (Lattice::scaleNodeVelocities).
    // False when the stage logic aborted the run.
    bool fluidStep(double& dtStep, const double& dtRef, bool mechanical, bool fluid, bool matrixFlow,
                   QElapsedTimer& fluidTimer);
    // The step's heat advection and conduction and the periodic
    // thermal-mechanical equilibrium: the model's HeatTransfer
    // (mechanics/HeatTransfer.h, also the lattice's thermal set-up).
    HeatTransfer& heatTransfer() const;
    // Trace lines of the step (the facade's trace settings).
    void writeTrace(const SimulationOptions& options, const double& percentDone);
    // Force-displacement, breakage and law of motion (repeated under the
    // simplified regime); nothing unless mechanical.
    void mechanicalStep(double& dtStep, bool mechanical, bool fluid, QElapsedTimer& mechanicalTimer);
    // Mean, initial and peak pressure of every cluster from its owned fluid
    // joints; skipped under the simplified regime.
    void updateClusterAverages();
    // Takes the named timers of the phases and prints them (rank 0).
    void reportTimings(morvelxd::IMPIDomain* domain);

    // ---- Time-step agreement (mechanics/ForceDisplacement.cpp) ----
    // The mechanical critical time step (s): set with the model's time step
    // by computeTimestep, then only lowered (atomic minimum).
    double tdelIntrinsic() const { return tdelIntrinsic_.load(); }
    void setTdelIntrinsic(double step) { tdelIntrinsic_.store(step); }
    // tdelIntrinsic := min(tdelIntrinsic, step); true (previous set to the
    // value replaced) when step was smaller.
    bool lowerTdelIntrinsic(double step, double& previous);
    // Decomposed run: every process takes the smallest time step,
    // simulation time and mechanical time step (computedTimeStep) of all
    // (collective); nothing otherwise.
    void synchronizeTimeSteps();

    // ---- IGlobal ----
    ILattice* getLattice() override { return lattice_.view(); }
    ILattice* getSubLattice() override { return subLattice_.view(); }
    const double& resolution() const override { return geometry_.resolution; }
    const double& finestResolution() const override;
    const double& jointLengthFactor() const override { return springModel_.jointLengthFactor; }
    const double& fluidVolumeFactor() const override { return fluidSettings_.fluidVolumeFactor; }
    const double& maxPackingFraction() const override { return proppant_.maxPackingFraction; }
    double packedProppantModulus() const override;
    const double& cavitationPressure() const override { return fluidSettings_.cavitationPressure; }
    const int& looseNodeCriterion() const override { return mechanics_.looseNodeCriterion; }
    const double& looseNodeApertureLimit() const override { return mechanics_.looseNodeApertureLimit; }
    const double& time() const override { return clock_.time; }
    const DVect3& extentMin() const override { return geometry_.modelMin; }
    const DVect3& extentMax() const override { return geometry_.modelMax; }
    const char* materialName(int i) const override { return material(i).name(); }
    const double& materialTensileStrength(int i) const override { return material(i).tensileStrength; }
    const double& materialUCS(int i) const override { return material(i).ucs; }
    const double* materialElasticity(int i) const override { return material(i).moduli; }
    const double& materialToughness(int i) const override { return material(i).fractureToughness; }
    const double& materialDensity(int i) const override { return material(i).density; }
    IHistoryContainer* getHistories() override { return histories_.view(); }
    IFJointContainer* getFluidJoints() override { return fluid_.view(); }
    IFBoreholeContainer* getBoreholes() override { return boreholeNetwork_.view(); }
    const double& shearVolumeThreshold() const override { return fluidSettings_.shearVolumeThreshold; }
    double fluidDensity(bool fieldUnits) const override;
    bool isModelReady() const override { return modelReady_; }
    IGrid* getZoneGrid() override { return zoneGrid_.view(); }
    IGrid* getSubLatticeZoneGrid() override;
    const double& proppantStressLimit() const override { return proppant_.proppantStressLimit; }
    bool isMicroseismicityActive() const override;
    void setMicroseismicityActive(bool active) override;
    void buildZoneGrid(const ModelData* model) override;
    void setTime(const double& time) override { clock_.time = time; }
    void deactivateSubLatticeZones() override;
    void activateSubLattice(bool rebuild) override;
    void setFluidTimeStepFactor(const double& factor) override { fluidSettings_.fluidTimeStepFactor = factor; }
    void setSimplifiedMaxTimeStep(const double& step) override { fluidSettings_.simplifiedMaxTimeStep = step; }
    void setAdvectionTimeStepFactor(const double& factor) override;
    void setPressureDropRelaxationFactor(const double& factor) override {
        fluidSettings_.pressureDropRelaxation = factor;
    }
    void setSimplifiedRelaxationFactor(const double& factor) override;
    void setSimplifiedMaxMechanicalSteps(const double& steps) override;
    bool allowApertureChange() const override { return fluidSettings_.allowApertureChange; }
    void setImplicitConvergenceFactor(const double& factor) override { fluidSettings_.convergenceCriterion = factor; }
    void updateConductivityTable(const char* name) override;
    void setAllowApertureChange(bool allow) override { fluidSettings_.allowApertureChange = allow; }
    double toModelCoordinates(DVect3& p, const ModelData* model, bool apply) const override;
    void fromModelCoordinates(DVect3& p, const ModelData* model, bool apply) const override;
    void setFluidType(const char* name, ModelData* model) override;
    void resetFluidValues(const double& value) override;
    void setFluidStepsPerConduction(const double& steps) override { thermal_.fluidStepsPerConduction = steps; }
    QStringList initializeSink() override;
    void setProppantStressLimit(const double& limit) override { proppant_.proppantStressLimit = limit; }
    double ghostLayerWidth() const override;
    double longestSpringLength() const override;

private:
    void progress(int code, const QString& text) const;

    static Global* instance_;
    static uint64_t nextSerial_;

    const uint64_t serial_ = ++nextSerial_;
    morvel::IKernelOutput* output_ = nullptr;
    RunControl quietRunControl_;
    RunControl* runControl_ = &quietRunControl_;
    bool modelReady_ = true;

    SpringModel springModel_;
    LatticeConstants constants_;
    Geometry geometry_;
    Fluid fluidSettings_;
    Proppant proppant_;
    Thermal thermal_;
    Calibration calibration_;
    Mechanics mechanics_;
    Run run_;
    Clock clock_;
    CycleRecord lastCycle_;
    Saved saved_;
    int32_t materialCount_ = 0;

    OwnedPart<Lattice, ILattice> lattice_;
    OwnedPart<SBLattice, ILattice> subLattice_;
    OwnedPart<FluidJoint, IFJointContainer> fluid_;
    OwnedPart<FluidBHContainer, IFBoreholeContainer> boreholeNetwork_;
    OwnedPart<ExcludeContainer> excludes_;
    OwnedPart<RegionContainer> regions_;
    OwnedPart<HistContainer, IHistoryContainer> histories_;
    void createHistories(); // by the constructor (history/HistContainer.cpp)
    std::vector<MaterialRecord> materials_;
    OwnedPart<Grid, IGrid> zoneGrid_;
    OwnedPart<Grid, IGrid> subLatticeZoneGrid_;
    void createZoneGrid();            // by the constructor (zones/GlobalZoneGrid.cpp)
    OwnedPart<StagePumping> pumping_; // stages, schedule, pumping state
    void createPumping();             // by the constructor (fluid/StagePumping.cpp)
    OwnedPart<SimplifiedLogic> simplifiedLogic_;
    void createSimplifiedLogic();  // by the constructor (fluid/SimplifiedLogic.cpp)
    OwnedPart<HeatTransfer> heat_; // thermal set-up and steps
    void createHeatTransfer();     // by the constructor (mechanics/HeatTransfer.cpp)
    std::map<uint64_t, std::vector<Pipe*>> pipeIndex_;
    std::atomic<double> tdelIntrinsic_{0.0};
};

} // namespace morvellattice
