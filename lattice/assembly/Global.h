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
#include "core/ThermalSettings.h"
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
class Lattice;
class Pipe;
class RegionContainer;
class SBLattice;
class StagePumping;
struct PumpingState;
struct SimplifiedLogic;
struct StageRecord;
class HeatTransfer;
struct ResolutionSpecification;
class Clust;
class ModelData;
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

        // The same options (not the duration), as the time loop compares them.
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
    // Heat advection and rock conduction: the settings of the heat
    // transfer part (heatTransfer()).
    ThermalSettings& thermal() { return *heat_.view(); }
    const ThermalSettings& thermal() const { return *heat_.view(); }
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
    // True when an active sink history needs the sink sums of a pass;
    // false without histories.
    bool sinkHistoriesNeeded() const;
    // True when a cluster flow-rate history needs the clusters' flow sums;
    // false without histories.
    bool clusterFlowHistoriesNeeded() const;
    Grid& zoneGrid() { return *zoneGrid_.get(); }
    SimplifiedLogic& simplifiedLogic() { return *simplifiedLogic_.get(); }
    const SimplifiedLogic& simplifiedLogic() const { return *simplifiedLogic_.get(); }

    // Each deletes the part held before and takes the new one; called where
    // the part's class is complete.
    // The adopted lattice runs with the model's run control; either lattice
    // is bound to this model (Lattice::bindModel).
    template <typename T> void adoptLattice(T* lattice) {
        lattice_.reset(lattice);
        if (lattice) {
            lattice->attachRunControl(*runControl_);
            lattice->bindModel(this);
        }
    }
    template <typename T> void adoptSubLattice(T* subLattice) {
        subLattice_.reset(subLattice);
        if (subLattice) subLattice->bindModel(this);
    }
    // Gives the sub-lattice up (the caller owns it, still bound to this
    // model until another adopts it); the model has none.
    SBLattice* releaseSubLattice() { return subLattice_.release(); }
    // Distinct for every model object of the process, never reused.
    uint64_t serial() const { return serial_; }
    // The adopted networks are bound to this model.
    template <typename T> void adoptFluidNetwork(T* network) {
        fluid_.reset(network);
        if (network) network->bindModel(this);
    }
    template <typename T> void adoptBoreholeNetwork(T* network) {
        boreholeNetwork_.reset(network);
        if (network) network->bindModel(this);
    }
    template <typename T> void adoptExcludes(T* excludes) { excludes_.reset(excludes); }
    template <typename T> void adoptRegions(T* regions) { regions_.reset(regions); }
    template <typename T> void adoptHistories(T* histories) { histories_.reset(histories); }
    // Deletes the exclusion regions (needed only while nodes are made).
    void dropExcludes() { excludes_.reset(); }

    // ---- Material table ----
    // Replaces the table by count default records (count < 0 is refused).
    void resetMaterialTable(int32_t count);
    MaterialRecord& material(int i);
    const MaterialRecord& material(int i) const;
    // Appends record as the table's last row (a restore's reading).
    void appendMaterial(MaterialRecord record);
    // Replaces the table by the model's rock materials in SI units (map
    // order) and checks the anisotropy of the materials in use (main rock
    // and seams), informing or warning through the output (GlobalMaterials.cpp).
    void buildMaterialTable(const ModelData* model);

    // ---- Stages, pumping schedule and pumping state ----
    // The model's StagePumping (fluid/StagePumping.h): the stage table, the
    // schedule in SI and the pumping state with their operations.
    StagePumping& stagePumping() const { return *pumping_.get(); }
    // The stage table: one record per (well, stage name) in ascending key
    // order ("10-A" before "2-A"), each with the clusters of that stage.
    std::vector<StageRecord>& stages();
    const std::vector<StageRecord>& stages() const;
    PumpingState& pumping();
    const PumpingState& pumping() const;
    // Well well's rows of the SI schedule (none for a well the schedule
    // does not have).
    const std::vector<InjectionRate>& scheduleRows(size_t well) const;

    // Takes over from's histories (from is left without; nothing when it
    // has none, or from itself).
    void takeHistories(Global& from);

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

    // ---- Time steps ----
    // critical step of the lattice x (0.9 reduced, else 1.08) x the
    // mechanical step factor; a positive step becomes the model's, the
    // lattice's and the computed step, otherwise the computed step is 0.
    // Returns the step.
    double computeTimestep(bool reduced);
    // The same from the active sub-lattice's critical step; it lowers the
    // model's step when finer and sets the sub-lattice step ratio. 0 without
    // an active sub-lattice.
    double computeSubLatticeTimestep(bool reduced);

    // The step's heat advection and conduction and the periodic
    // thermal-mechanical equilibrium: the model's HeatTransfer
    // (mechanics/HeatTransfer.h, also the lattice's thermal set-up).
    HeatTransfer& heatTransfer() const { return *heat_.get(); }

    // ---- Critical time step ----
    // The mechanical critical time step (s): set with the model's time step
    // by computeTimestep, then only lowered (atomic minimum).
    double tdelIntrinsic() const { return tdelIntrinsic_.load(); }
    void setTdelIntrinsic(double step) { tdelIntrinsic_.store(step); }
    // tdelIntrinsic := min(tdelIntrinsic, step); true (previous set to the
    // value replaced) when step was smaller.
    bool lowerTdelIntrinsic(double step, double& previous);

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
    void setFluidStepsPerConduction(const double& steps) override { heat_.view()->fluidStepsPerConduction = steps; }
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
    std::vector<MaterialRecord> materials_;
    OwnedPart<Grid, IGrid> zoneGrid_;
    OwnedPart<Grid, IGrid> subLatticeZoneGrid_;
    // Created by the constructor (assembly/ModelParts.h).
    OwnedPart<StagePumping> pumping_; // stages, schedule, pumping state
    OwnedPart<SimplifiedLogic> simplifiedLogic_;
    OwnedPart<HeatTransfer, ThermalSettings> heat_; // thermal settings, set-up and steps
    std::map<uint64_t, std::vector<Pipe*>> pipeIndex_;
    std::atomic<double> tdelIntrinsic_{0.0};
};

} // namespace morvellattice
