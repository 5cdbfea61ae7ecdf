#pragma once
// The whole description of one model: rock, stresses and dimensions, fluids
// and proppant, joint sets and seams, wells with their stages and clusters,
// resolution and depletion domains, histories, simulation sequences, the
// resource tables the interface offers, and every solver setting.
//
// Values are stored as entered, in the model's unit system: SI (m, MPa or
// Pa as noted, s, C) or, with useFieldUnits, field units (ft, psi, min, F);
// the resource tables hold SI until the table conversion turns them into
// field units. The lattice library converts when it builds a model.
//
// Ownership: jointSets and seams own their objects (deleted through the
// virtual destructor by clear and by the destructor); a copy of a model
// clones them, so no two models share a joint set or seam. cadData's layer
// list is implicitly shared between copies until one is changed. dxfData
// is not owned.
//
// clear() resets the record for a new project but keeps fluids,
// flowCalibrationFactors, clusterColors, preserveInnerClusterSpringIntact,
// userNotes, fileInformation, the limit range and the block model. A new
// record differs from a cleared one in: springModel (empty vs "Default
// Model"), implicitConvergenceCriterion (0.0001 vs 0.05), reservedValue2
// (4 vs 0), substepActive (true vs false), subgridResolution (20 vs 1).

#include "model/CADData.h"
#include "model/DesignRecords.h"
#include "model/DomainRecords.h"
#include "model/History.h"
#include "model/JointSet.h"
#include "model/MaterialRecords.h"
#include "model/ModelSettings.h"
#include "model/OwnedPointerVector.h"
#include "model/Seam.h"
#include "model/SimSequence.h"
#include "model/WellGeometry.h"
#include "model/WellRecords.h"

#include "gorsk/Vector.h"

#include <QMap>
#include <QString>
#include <QVector>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace morvellattice {

class DXFData;

class ModelData {
public:
    static constexpr const char* defaultSpringModel = "Default Model";
    // The MPI classes a project file names when its items are empty.
    static constexpr const char* defaultMpiDomain = "SimpleRectangularDomain";
    static constexpr const char* defaultMpiDomainCommunicator = "DomainInterCommunicatorGhostNodes";

    ModelData();
    // Deep copies: joint sets and seams are cloned as their own kinds;
    // dxfData is copied as the same (not owned) pointer.
    ModelData(const ModelData&) = default;
    ModelData& operator=(const ModelData&) = default;
    ModelData(ModelData&&) = default;
    ModelData& operator=(ModelData&&) = default;

    // Deletes the joint sets and seams; does not touch dxfData, which may
    // already be gone.
    virtual ~ModelData();
    virtual void setLimitRangeVectFrom(const DVect3& v);
    virtual void setLimitRangeVectTo(const DVect3& v);
    virtual void setLimitRangeVectBool(bool v);

    // Reset for a new project (see the header comment for what stays); asks
    // dxfData, when set, to clear its layers.
    void clear();

    // The excavation state of every seam and every CAD layer.
    void setExcavationState(int value);

    // A readable label for a cluster key "b-s-c" (1-based borehole, segment
    // and cluster numbers): the borehole's name (or b) and the stage name of
    // the segment or cluster, e.g. "W1-S5-2-3", short form "W1-S5". A key
    // naming no borehole, or with fewer than three parts, comes back
    // unchanged.
    QString clusterLabel(const QString& key, bool shortForm) const;

    // Replaces the statistical joint sets by copies of the given ones
    // (first, in order), keeping clones of all other joint sets after them.
    void replaceStatisticalJointSets(const std::vector<JointSetStat>& sets);

    // ---- queries (ModelDataQueries.cpp); the tables change their unit
    // system through the project's table schemas (schema::convertTableUnits) ----
    // Metres: the smallest of the model resolution and every domain's local
    // resolution, read as ft (fieldUnits) or cm.
    double smallestResolution(bool fieldUnits) const;
    // The smallest rock-table "youngs modulus", in the table's unit; 0 for
    // an empty table.
    double smallestYoungsModulusFromRockProps() const;
    // Pa. With simplifiedUsesSmallestYoungsModulus: the smallest modulus of
    // the main rock (the reference modulus when its material is not in the
    // table) and of the seams whose material is; otherwise the reference
    // modulus. Read as psi in field units.
    double smallestYoungsModulusFromModel() const;

    // ---- state compatibility (ModelDataChecks.cpp) ----
    // True when other has the same width, height, length, principal
    // stresses and seam stresses (exact comparison; NaN always differs).
    // Otherwise false with error = "Files have different values for %1."
    // listing, joined by ",": width, height, length, stress, then "number of
    // seams" or each "stress on seam index %1" (1-based). error is left
    // alone on success. Throws Exception for a null other.
    bool checkGeometryandStress(const ModelData* other, QString& error) const;

    // ---- well design (ModelDataClusters.cpp, ModelDataResolution.cpp) ----
    // Places the clusters of every stage (sorted by measuredDepth) on the
    // segments of borehole, which is not yet in boreholes. A segment whose
    // start has measured depth m and length L takes the depths e in
    // [m - 0.0001, m + L + 0.0001]; the cluster sits at distance
    // e - m + 0.0001 from its start. Clusters follow at the stage design's
    // spacing; the segment cursor only moves forward. Each cluster is a copy
    // of its cluster design's prototype; as the design asks it also gets
    // histories (flow rate, pressure, pressure drop, fracture area, volume,
    // keyed "b-s-c" with b = boreholes.size() + 1), a joint set through it
    // normal to the segment (owned by the model), and a piece of well of
    // +-spacing about it under its stage name in resolutionSegments.
    // Returns the number of clusters placed; a shortfall against the designs
    // is reported and still returned. Returns -1 after reporting a stage or
    // cluster design missing from its table; what earlier stages added
    // stays. Messages go to out->information (none for a null out).
    int createBoreholeClusters(morvel::IKernelOutput* out, const std::string& boreholeName,
                               QVector<StageMeasureDepth> stages, ResolutionSegmentMap& resolutionSegments,
                               HfBorehole& borehole);
    // One rectangular closed-volume domain per stage whose design installs
    // variable resolution, over the piece of well from the start of its
    // first short segment to the end of its last (turned counter-clockwise
    // by the model azimuth), named "<well>-<stage or design name>", plus its
    // nested layers when the design asks (those also go to every simulation
    // sequence). Throws Exception, before changing anything, when a design
    // named in the map is not in the stage-design table.
    void createResolutionDomain(const QString& wellName, ResolutionSegmentMap& resolutionSegments,
                                bool usesGlobalCoordinate);
    // Appends to out up to layers copies of base, layer i grown by
    // c_i = firstDimension (1 + i dimensionFactor) on each side (length,
    // width, thickness + 2 c_i, origin moved c_i up-dip) at resolution
    // base.localResolution * resolutionFactor^(i+1); stops before the first
    // layer coarser than the model resolution (compared as stored).
    void addNestDomains(std::vector<ResolutionSpecification>& out, const ResolutionSpecification& base,
                        const double& resolutionFactor, const double& dimensionFactor, const int& layers,
                        const double& firstDimension) const;
    // Appends a copy of domain to the variable-resolution list of every
    // simulation sequence.
    void appendToSimSequences(const ResolutionSpecification& domain);
    // Removes entry index from every sequence's variable-resolution list
    // that has it. Throws Exception for a negative index.
    void deleteVARFromSimSequences(int index);
    // Drops from every well trajectory the stage entries that use the stage
    // design (exact name); boreholes and domains built from them stay.
    void deleteWellGeometryStageRecords(const QString& stageDesignName);

    // Name the lattice builders use for the model resolution.
    double& resolution() { return modelResolution; }
    const double& resolution() const { return modelResolution; }

    // ---- tables and lists ----
    std::map<int, std::string> distributions; // 1-based position -> name
    QMap<QString, StageDesign> stageDesigns;
    std::map<std::string, MaterialProperty> materials;
    QMap<QString, QVector<ConductivityCurve>> conductivityCurves;
    std::map<std::string, FluidProperty> fluids;
    std::vector<std::pair<double, double>> flowCalibrationFactors;
    std::map<std::string, PumpingSchedule> pumpingSchedules;
    std::map<std::string, ClusterDesign> clusterDesigns;
    std::map<std::string, WellGeometry> wellGeometries;
    QMap<QString, SimSequence> simSequenceTable;
    QVector<SimSequence> simSequences;

    // ---- main rock ----
    int modelType = 0; // 1 "cube", 2 "lop bench", 0 otherwise
    QString mpiDomain;
    QString mpiDomainCommunicator;
    bool reservedFlag = false;
    DVect3 referencePoint; // global coordinates of the model origin
    DVect3 reservedPoint;
    QString springModel;
    std::string material; // key of materials

    OwnedPointerVector<JointSet> jointSets;
    OwnedPointerVector<Seam> seams;
    std::vector<History> histories;
    std::vector<HfBorehole> boreholes;
    std::vector<std::string> jointConditions;
    std::vector<ResolutionSpecification> resolutionSpecifications;
    std::vector<DepletionSpecification> depletionSpecifications;

    // ---- stress and dimensions ----
    DVect3 stressTop; // xx, yy, zz at the top, MPa or psi
    DVect3 stress;    // xx, yy, zz at the bottom
    DVect3 sigma1;    // (magnitude, dip direction, dip angle)
    DVect3 sigma2;
    DVect3 sigma3;
    double sigma1Gradient = 0.0;
    double sigma2Gradient = 0.0;
    double sigma3Gradient = 0.0;
    double length = 0.0;
    double height = 0.0;
    double width = 0.0;
    double azimuth = 0.0; // degrees
    double reservedValue = 0.0;

    // ---- solution settings ----
    double modelResolution = 0.0; // cm
    double fluidInitConvergenceFactor = 1.0;
    bool allowApertureChange = true;
    int applyApertureCap = 0; // 0 none, 1 fixed, 2 cluster-average factor
    double clusterAverageCapFactor = 0.0;
    int clusterAverageUpdateInterval = 10;
    int pressureDropUpdateInterval = 10;
    double fixedApertureCap = 0.0;
    int apertureCapEffect = 0; // 0 limit the flow rate, 1 no pressure drop
    double jointIntersectionToleranceAngle = 10.0;
    int fluidTimeStepUpdateInterval = 1;
    double fluidTimeStepFactor = 1.0;
    double simplifiedMaxTimeStep = 1.0;
    double simplifiedRelaxationFactor = 1.0;
    double simplifiedMaxUnbalancedVolume = 0.05;
    int simplifiedMaxMechanicalSteps = 5;
    double simplifiedFluidVelocityFactor = 1.0;
    bool simplifiedUsesSmallestYoungsModulus = true;
    bool hydraulicallyConnectedToIntersectedHF = true;
    double simplifiedReferenceYoungsModulus = 0.0;
    double simplifiedPressureDropRelaxationFactor = 0.0001;
    double advectionTimeStepFactor = 1.0;
    double jiModeTolerance = 0.0;
    int looseNodeCriterion = 2;
    double mechanicalTimestepFactor = 1.0;
    bool deleteInitialLooseNodes = true;
    double looseNodeApertureLimit = 0.02;
    int implicitMinIterations = 3;
    int implicitMaxIterations = 100;
    double implicitConvergenceCriterion = 0.0001;
    double calibrationVelocity = 0.0;
    double calibrationConfinementPressure = 0.0;
    bool calibrationMode = false;
    bool calibrationSymmetry = true;
    int calibrationTestType = 1;
    bool calibrationBendingTest = false;
    double calibrationAreaResolutionFactor = 1.0;
    double gridEdge = 0.0; // zone grid edge: m, ft in field units
    bool fluidFlowOption = false;
    bool matrixFlowOption = false;
    bool carterLeakOffOption = false;
    bool fluidTimeStepMultiplierActive = false;
    double fluidTimeStepMultiplier = 10.0;
    FluidSettings fluid;
    ProppantSettings proppant;
    double reservedValue2 = 4.0;
    bool spin = true;
    bool useVoronoi = true;
    bool preserveInnerClusterSpringIntact = false;
    bool thermalActive = false;
    bool thermalMultisteppingActive = false;
    bool fixNorthTemperature = false;
    bool fixSouthTemperature = false;
    bool fixEastTemperature = false;
    bool fixWestTemperature = false;
    bool fixTopTemperature = false;
    bool fixBottomTemperature = false;
    double temperatureBcNorth = 0.0; // C or F
    double temperatureBcSouth = 0.0;
    double temperatureBcEast = 0.0;
    double temperatureBcWest = 0.0;
    double temperatureBcTop = 0.0;
    double temperatureBcBottom = 0.0;
    bool applyRockTemperatureGradient = false;
    double rockTemperatureGradient = 0.0;
    double rockTemperatureGradientElevation = 0.0;
    bool applyFluidTemperatureGradient = false;
    double fluidTemperatureGradient = 0.0;
    double fluidTemperatureGradientElevation = 0.0;
    double initialRockTemperature = 0.0;
    double initialFluidTemperature = 0.0;
    double initialInjectedFluidTemperature = 0.0;
    double maxFluidStepsPerConductionStep = 0.0;
    int maxAdvectionStepsPerConductionStep = 0;
    int deterministicBehaviorType = 0;
    double avgPipeLengthAccumulatorLimit = 1000.0;
    double unbalancedFlowRateAccumulatorLimit = 1000.0;
    double maxFlowRateAccumulatorLimit = 1000.0;
    double flowRateAccumulatorLimit = 1000.0;
    double proppantConcIncrementAccumulatorLimit = 1000.0;
    double nodalForcesAccumulatorLimit = 1e20;
    double momentAccumulatorLimit = 1e20;
    CADData cadData;
    DXFData* dxfData = nullptr; // not owned
    double shearVolumeThreshold = 0.0;
    int microseismicityEventType = 0; // 0 shear, 1 tensile, 2 both
    double microseismicityMinMagnitude = -5.0;
    bool rollerFarFieldBoundary = false;
    double overrideMinStressReference = 0.0;
    int seamIdCounter = 0;
    int lastJointSetId = 0;
    double stimulatedAreaConductivityThreshold = 0.0;
    bool stimulatedAreaUseApertureCap = false;
    double stimulatedAreaApertureCap = 0.0;
    int historySamplingInterval = 500;
    bool useFieldUnits = false;
    bool flatJointModelActive = false;
    int flatJointContactPoints = 3;
    double flatJointDiskRadiusMultiplier = 0.5;
    double gravity = 9.81;
    int seedValue = 0;
    double springFailureLatencyRadiusMultiplier = 5.0;
    double springFailureLatencyTimeStepMultiplier = 5.0;
    bool substepActive = true;
    int substepMaxValue = 10;
    double substepFactor = 1.0;
    double interpolationGridFactor = 2.0;
    bool subgridActive = false;
    double subgridResolution = 20.0;
    bool subgridAddDxfSeamsWithNeighborInfo = true;
    DCube subgridExtent; // starts empty
    QMap<QString, ClusterColor> clusterColors;
    QString userNotes;
    QString fileInformation;
    DVect3 limitRangeVectFrom;
    DVect3 limitRangeVectTo;
    bool limitRangeVectBool = true; // true: no limit
    DCube blockModelExtent;         // empty: no block model
    std::vector<BlockModelZone> blockModelZones;
    bool blockModelUsesGlobalCoordinates = false;
};

} // namespace morvellattice
