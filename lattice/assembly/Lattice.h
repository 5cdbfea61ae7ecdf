#pragma once
// The model's rock mass: owns every node, spring, joint property, lattice
// borehole and perforation cluster (these two through its
// PerforationClusters part), the acoustic-emission event store, the
// per-material parameter table and the two cell spaces. The generation,
// mechanics, fluid and save-state operations that fill and change it are
// members too; they live with their subsystems.
//
// Construction: empty containers (nodes, springs and tension events with
// chunk size 200), the process-wide cluster id counter reset to 0 (so the
// first cluster gets id 1), changeCounter 1, spin true, everything else 0,
// false or null, no parts (createLatticeParts, cycle/LatticeParts.h, makes
// them where the lattice is made). Under an initialised process domain the
// containers take the domain and a two-double MPI datatype is committed for
// cluster exchanges.
//
// Destruction reports progress (code -1 opens a line, 0..100 updates it, 101
// closes it): "Deleting node array", "Deleting nodes" with an update every
// 100000 nodes, "Deleting springs" (through the run control's output when it
// has one) with an update every 250000 springs against nextSpringId (1
// when 0; capped at 100), "Finishing deleting lattice"; then the material
// table, calibration record, joint properties, cell spaces, brick records,
// boreholes and clusters go, the back-links written into the model
// description are cleared, and the events are dropped.
//
// Built, changed and destroyed on the thread that drives the model. Workers
// of the entity containers lock only the guarded members (each with its
// own spin lock); stats_.brokenSpringCount changes by atomic increments only.

#include "assembly/LatticeFailures.h"
#include "assembly/LatticeRunSettings.h"
#include "assembly/LatticeStatistics.h"
#include "assembly/LatticeStores.h"
#include "assembly/LatticeWells.h"
#include "core/Borehole.h"
#include "core/ILattice.h"
#include "core/ILatticeParts.h"
#include "core/JointProp.h"
#include "core/LatticeMaterial.h"
#include "core/MultiContainer.h"
#include "core/NodeArray.h"
#include "core/OwnedPart.h"
#include "core/RunControl.h"
#include "core/SpringList.h"

#include "gorsk/CheapSpinLock.h"
#include "gorsk/Vector.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QVector>
#include <mpi.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class AEContainer;
struct BrickRecords;
class Global;
class NodeBucket;
class PerfTunnelGeo;
class Archive;
class FJoint;
class CadLayers;
class CadLayersView;
class ClusterPressuresView;
class CrackConnectivityView;
class LawOfMotionView;
class PluggingView;
class ClusterPlugging;
class ClusterPressures;
class CrackConnectivity;
class LatticeServices;
class LawOfMotion;
class MatrixFlow;
class ThermalStep;
class CrackTransfer;
class Excavation;
class FluidNodeLoads;
class ResetServices;
class SetupPasses;
class LatticeSection;
class PerforationClusters;
class MechanicalTimeStep;
class FaceConditions;
class JointCutting;
class ZoneData;
class Hexahedron;
class FluidJoint;
class ForcePass;
class ForcePassView;
class ISpringQueries;
class SpringQueries;
class SourceElement;
struct SpringWorkRecord;
struct ResolutionSpecification;
struct ClusterKey;
class ZoneSB;

class Lattice : public ILattice {
public:
    // Stimulated-area sums by layer and by cluster (mechanics/StimulatedArea.h,
    // assembly/LatticeStatistics.h).
    using LayerValues = LatticeLayerValues;
    using ClusterValues = LatticeClusterValues;
    // A break of the latency list and the list with its lock (assembly/LatticeFailures.h).
    using FailureRecord = LatticeFailureRecord;
    using GuardedFailures = ::morvellattice::GuardedFailures;
    // output: progress and message sink, not owned; may be null.
    explicit Lattice(morvel::IKernelOutput* output);
    ~Lattice() override;
    Lattice(const Lattice&) = delete;
    Lattice& operator=(const Lattice&) = delete;

    // The lattice of the current model. caller names the operation in the
    // Exception raised when there is no model or it has no lattice.
    static Lattice& ofModel(const char* caller);
    // The model the lattice belongs to (not owned; null until a model
    // adopts it, Global::adoptLattice and adoptSubLattice). The slots that
    // need the model read this one.
    void bindModel(Global* model) { model_ = model; }
    Global* model() const { return model_; }
    // The run control of the lattice's run (not owned; set by its model);
    // until one is attached the lattice keeps a quiet one of its own. Its
    // output, when set, gets "Deleting springs" (else the lattice's own).
    void attachRunControl(RunControl& run) { runControl_ = &run; }
    // Back to the lattice's own quiet run control (before the attached one goes).
    void detachRunControl() { runControl_ = &quietRunControl_; }
    RunControl& runControl() const { return *runControl_; }
    // Next id of the process-wide cluster id counter (atomic; 1 after construction).
    static int32_t nextClusterId();
    // Ids handed out after this call are above id (a restored cluster's).
    static void keepClusterIdsAbove(int32_t id);

    // Node i; std::out_of_range at or beyond the count or for a null entry.
    const Node& nodeAt(int64_t i) const;
    Node& nodeAt(int64_t i);

    // The periodic node brick (generation/Pbrick.h), read by readPBrick
    // (generation/NodeBrick.h); made empty with the lattice's parts.
    BrickRecords& nodeBrick() { return *stores_.brick.get(); }
    const BrickRecords& nodeBrick() const { return *stores_.brick.get(); }

    // ---- Lattice generation ----
    // Nodes, springs and Voronoi springs are made by the generation objects
    // handed the lattice: NodeGeneration (generation/NodeGeneration.h),
    // SpringGeneration (generation/SpringGeneration.h) and VoronoiSprings
    // (generation/VoronoiSprings.h).

    // ---- Save state ----
    //
    // The lattice section of the state file is the lattice's LatticeSection
    // (cycle/LatticeSection.h, section()); the joint-property table, which
    // the sub-lattice's section shares, is archiveJointProps (core/JointProp.h).
    // stores_.springIndex = every spring by its id (a later spring of an id
    // wins); a restore's lookup of spring references.
    void indexSpringsById(int expectedCount);

    // ---- Boreholes and perforation clusters (fluid/PerforationClusters.h) ----
    //
    // The lattice's PerforationClusters (perforationClusters()) owns the
    // lists, makes, marks, searches, connects and relinks them, and deletes
    // them with the lattice; wells() reads them.
    // Adds to cells every non-empty spring cell overlapping the box of
    // a +- r and b +- r widened by the spring cells' margin
    // (cells/SpringCandidates.h); nothing without spring cells.
    void springCellsNearSegment(std::unordered_set<int>& cells, double r, const DVect3& a, const DVect3& b) const;

    // ---- Joint sets (generation/JointCutting.h) ----
    //
    // The joint-set passes, handed jointCuttingTarget() per call; the
    // ILattice joint slots forward to them.
    JointCutting& jointCutting() const { return *jointCutting_.get(); }
    // What a pass reads and writes of this lattice: its model, description,
    // joint properties, output and run control (core/ILatticeParts.h).
    JointCuttingTarget jointCuttingTarget();

    // ---- CAD joint and excavation layers: mechanics/CadLayers.h ----

    // ---- Excavation and core removal: mechanics/Excavation.h ----

    // ---- Law of motion and calibration mode: mechanics/LawOfMotion.h ----

    // ---- Crack connectivity: mechanics/CrackConnectivity.h ----

    // ---- Intact counts ----
    //
    // Node::connectionCount_ counts the springs that hold a node intact: a
    // spring counts while it has no joint and is not broken. An operation
    // that takes a spring out lowers its end nodes' counts by one only when
    // countsAsIntact held for it before the change (atomic decrements). The
    // set-up passes after the joints (seams, in-situ stress, spring models,
    // loose nodes, fluid storage stiffness): mechanics/SetupPasses.h.
    static bool countsAsIntact(const SpringData& spring) {
        return spring.getJointProp() == nullptr && spring.brokenState() == 0;
    }

    // ---- Cluster pressures and area queries: mechanics/ClusterPressures.h ----
    // ---- Lattice services: mechanics/LatticeServices.h ----

    // ---- Crack transfer onto a rebuilt lattice: mechanics/CrackTransfer.h ----

    // ---- Matrix flow and heat conduction: mechanics/MatrixFlow.h, mechanics/ThermalStep.h ----

    // ---- Spring search (assembly/LatticeFindClosestSpring.cpp) ----
    //
    // The critical time step and the velocities of a change of step are the
    // lattice's MechanicalTimeStep (cycle/MechanicalTimeStep.h), the fixed
    // face values its FaceConditions (fluid/FaceConditions.h).
    //
    // Among the springs of the spring cells covering the point (the cell
    // range of point widened by the cells' margin), the one whose midpoint
    // (between its end nodes) is nearest; kind 0 any spring, 1 springs with
    // a fluid joint, 2 springs without one, other kinds none; in a split run
    // only own springs (id below the domain's local id bound). Ties go to
    // the smaller id, so the answer does not depend on the cells' order.
    // Null for none or without spring cells.
    SpringML* findClosestSpring(const DVect3& point, int kind) const;

    // ---- Depletion, proppant and imported fluid nodes: mechanics/FluidNodeLoads.h ----
    // ---- Reset services and queries: mechanics/ResetServices.h ----

    // ---- Seams ----
    //
    // The seams (SetupPasses::applySeams), as the sub-lattice build, which
    // does not see SetupPasses, applies them.
    const ISeamPasses& seamPasses() const { return *setupPasses_.view(); }
    // Index of the first material of the current model's table named
    // exactly name; Exception "Unknown seam property name" for none
    // (assembly/LatticePartSlots.cpp).
    int32_t materialIndex(const std::string& name) const;

    // ---- ILattice ----
    const Lattice* lattice() const override { return this; }
    bool isSubLattice() const override { return false; }
    const ISpring* spring(int64_t i) const override;
    int64_t springCount() const override { return int64_t(stores_.springs.size()); }
    int32_t brokenSpringCount() const override { return stats_.brokenSpringCount.load(); }
    const std::vector<Clust*>& clusters() const override { return wells().clusters; }
    int64_t nodeCount() const override { return int64_t(stores_.nodes.size()); }
    DVect3 nodePosition(int64_t i, bool fieldUnits) const override;
    bool bothInCluster(int64_t i, int64_t j) const override;
    bool crossesClusterBoundary(int64_t i, int64_t j) const override;
    bool bothOnClusterBoundary(int64_t i, int64_t j) const override;
    const INode* node(int64_t i) const override;
    int32_t tensionEventCount() const override { return acousticEmission_.view()->tensionEventCount(); }
    int32_t slipEventCount() const override { return acousticEmission_.view()->slipEventCount(); }
    const AETensionEvent* tensionEvent(const int& i) const override;
    const AESlipJoint* slipEvent(const int& i) const override;
    double localSpringTensor(const double& gate, const ISpring* spring, const double& radius) const override;
    double springRadius(const ISpring* spring) const override;
    double springArea(const ISpring* spring) const override;
    double springAreaValue(const ISpring* spring) const override;
    double springFluidFlag(const ISpring* spring) const override;
    // Answered by the spring queries (mechanics/SpringQueries.h), in
    // LatticeSpringQueries.cpp: accumulateSpringStress, hasActiveFluidJoint
    // and springStimulatedArea.
    bool accumulateSpringStress(const ISpring* spring, int endSelection, double* tensorSums, double* volumeSum,
                                bool normalOnly) const override;
    // The law of motion's with the given model (assembly/Lattice.cpp).
    void applyCalibrationVelocity(const IGlobal* model, const DVect3& velocity) override;
    const double& nodeMaterialMass(int32_t node) const override;
    const double& nodeMaterialStiffness(int32_t node) const override;
    bool hasActiveFluidJoint(const ISpring* spring) const override;
    // Forwarded with the lattice's model to the lattice's parts through their
    // views (assembly/LatticePartSlots.cpp): removeCore, removeCoreFromBoreholes and
    // installLiner to Excavation; applyProppantFines,
    // applyProppantConcentration, applyProppantAreaConcentration,
    // setFluidNodeAperture, applyDepletion and applyDepletionFile to
    // FluidNodeLoads; reinstallJointStrength, initializeReferencePressure,
    // jointStressNear, importTarqaBlockModel, healMicrocracks and
    // setSegmentTemperatures to ResetServices; the joint slots below to
    // JointCutting.
    void removeCore(bool openHole, bool tunnels) override;
    void removeCoreFromBoreholes(ModelData* model) override;
    void installLiner(const QString& casingMaterial, const QString& cementMaterial, int& segments, int& innerSprings,
                      int& interfaces, bool resetCasingTemperature, bool resetCementTemperature,
                      double casingTemperature, double cementTemperature) override;
    // ClusterPlugging's with the lattice's model (assembly/Lattice.cpp).
    bool applyPluggingBalls(int balls, QStringList& lines) override;
    bool combineMicroseismicEvents(QStringList& messages, int magnitudeWindow) override;
    // ClusterPlugging's with the lattice's model (assembly/Lattice.cpp).
    bool removeDiversionBalls(QStringList& lines) override;
    bool applyProppantFines(double volume, QString& text) override;
    uint32_t reinstallJointStrength(int unused) override;
    bool applyProppantConcentration(bool allSprings, const QString& jointLabels, double volumeFraction,
                                    QString& text) override;
    bool applyProppantAreaConcentration(bool allSprings, const QString& jointLabels, double concentration,
                                        bool clusterSpringsOnly, QString& text) override;
    bool setFluidNodeAperture(bool unused, const QString& jointLabels, double aperture, QString& text) override;
    const int32_t& changeCounter() const override { return stats_.changeCounter; }
    void incrementChangeCounter() override { ++stats_.changeCounter; }
    QString applyDepletion() override;
    QString applyDepletionFile(double initialPressure, const QVector<QPair<Hexahedron, double>>& zones, int nx, int ny,
                               int nz, double dx, double dy, double dz, const DCube& gridExtent,
                               const DCube& filterExtent, double x0, double y0, double z0, const DVect3& translation,
                               bool uniformGrid) override;
    void initializeReferencePressure() override;
    void jointStressNear(const ISpring* spring, double radius, double& normalStress, DVect3& shearStress) override;
    // Stimulated area of the spring (m2), mechanics/StimulatedArea.h.
    double springStimulatedArea(const ISpring* spring) const override;
    QString importTarqaBlockModel(QString& resultText, bool globalCoordinates) override;
    void healMicrocracks() override;
    // HeatTransfer::setSegmentTemperatures with the lattice's model.
    void setSegmentTemperatures(ModelData* model, const QStringList& segmentTemperatures) override;
    double matrixTimeStep() const override { return run_.matrixTimeStep; }
    const uint64_t& nodeStateWord(int64_t i) const override { return nodeAt(i).state(); }
    const NodeArray& nodeArray() const override { return stores_.nodes; }
    NodeArray& nodeArray() override { return stores_.nodes; }
    void applyStatisticalJointSet(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes,
                                  std::vector<JointCandidate>& candidates, const JointSetStat& set, int32_t totalJoints,
                                  int32_t jointNumber, std::vector<JointSetStat>& generatedJoints,
                                  const int32_t& jointIdSource) override;
    void applyTriangleJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetDFN& set, int32_t totalJoints,
                               int32_t setNumber, bool progress, bool noSpringVector) override;
    void applyDxfJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetDXF& set, int32_t totalJoints,
                          int32_t setNumber, bool progress, bool noSpringVector) override;
    void applyFracmanJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetFracman& set, int32_t totalJoints,
                              int32_t setNumber, bool progress, bool noSpringVector) override;
    void applyRectangularJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetRect& set, int32_t totalJoints,
                                  int32_t setNumber, bool progress, bool noSpringVector) override;
    bool passesSeamFilter(const DVect3& point, const JointSet& set) const override;
    void applyDiskJoint(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes,
                        std::vector<JointCandidate>& candidates, const DVect3& centre, const DVect3& normal,
                        const Distribution& radius, double areaRatio, JointProp* joint,
                        std::vector<JointSetStat>& generatedJoints, const JointSetStat& set, double dip,
                        double dipDirection) override;
    void applyRectangleJoint(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes,
                             const DVect3& centre, const DVect3& normal, double length, double width, JointProp* joint,
                             std::vector<JointSetStat>& generatedJoints, const JointSetStat& set, double dip,
                             double dipDirection) override;
    void applyFacetJoint(SpringBucket& cells, NodeArray& nodes, const DVect3& v1, const DVect3& v2, const DVect3& v3,
                         const DVect3& e1, const DVect3& e2, JointProp* joint, double aperture, double normalStiffness,
                         double shearStiffness, bool impermeable, bool excludeFromSubLattice,
                         bool noSpringVector) override;
    void applyFractureJoint(SpringBucket& cells, NodeArray& nodes, const JointFracture& fracture, const JointSet& set,
                            const QString& name, int32_t jointId, int32_t jointNumber, int32_t fractureNumber,
                            bool noSpringVector) override;

    // ---- State ----
    // The data, grouped by role; member bodies use the records directly,
    // everything else reaches them through the accessors below.

    // Nodes, springs and joint properties with their indices and the two
    // cell spaces (assembly/LatticeStores.h).
    using Stores = LatticeStores;
    // The perforation clusters and lattice boreholes (assembly/LatticeWells.h),
    // owned by perforationClusters().
    using GuardedSprings = ::morvellattice::GuardedSprings;
    using Wells = LatticeWells;
    // The springs broken in the force pass and the latency list of the
    // recent breaks (assembly/LatticeFailures.h).
    using Failures = LatticeFailures;
    // Counters and the sums the passes collect (assembly/LatticeStatistics.h).
    using Statistics = LatticeStatistics;
    // What the run set: model link, output, time steps, material table and
    // calibration source (assembly/LatticeRunSettings.h).
    using RunSettings = LatticeRunSettings;

    // The whole stores, read-only; every file reaches a record by name below
    // (the lattice's own members use stores_).
    const Stores& stores() const { return stores_; }
    // ---- The records of the stores by name ----
    // The mutable forms are for the passes that write the record.
    // Owned springs (the nodes are nodeArray()).
    SpringList& springs() { return stores_.springs; }
    const SpringList& springs() const { return stores_.springs; }
    // The cell spaces (cells/): null until set up; made and dropped through
    // their slots.
    NodeBucket* nodeCells() { return stores_.nodeCells.get(); }
    const NodeBucket* nodeCells() const { return stores_.nodeCells.get(); }
    SpringBucket* springCells() { return stores_.springCells.get(); }
    const SpringBucket* springCells() const { return stores_.springCells.get(); }
    OwnedPart<NodeBucket>& nodeCellsSlot() { return stores_.nodeCells; }
    OwnedPart<SpringBucket>& springCellsSlot() { return stores_.springCells; }
    // The joint properties (owned) and every spring by its id (indexSpringsById).
    QVector<JointProp*>& jointProps() { return stores_.jointProps; }
    const QVector<JointProp*>& jointProps() const { return stores_.jointProps; }
    SpringIdIndex& springIndex() { return stores_.springIndex; }
    const SpringIdIndex& springIndex() const { return stores_.springIndex; }
    // Whether the periodic node brick is made (nodeBrick()).
    bool hasNodeBrick() const { return bool(stores_.brick); }
    // Global spring id -> number in the state file of a split run (written
    // by the lattice section on rank 0, LatticeSection::savedSpringIds);
    // empty for a lattice without its parts.
    const SavedSpringIds& savedSpringIds() const {
        static const SavedSpringIds none;
        return section_ ? section_.view()->savedSpringIds() : none;
    }
    // Empty lists for a lattice without parts.
    const Wells& wells() const;
    Failures& failures() { return failures_; }
    const Failures& failures() const { return failures_; }
    Statistics& statistics() { return stats_; }
    const Statistics& statistics() const { return stats_; }
    const RunSettings& runSettings() const { return run_; }
    // ---- Run settings by writer ----
    // Everyone reads the run settings through runSettings(); each group is
    // written only through its writer's entry here.
    // The model link and output: the model build (ModelDataLink), a restore
    // and the sub-lattice build, which takes its main lattice's.
    void bindModelData(ModelData* model) { run_.modelData = model; }
    void bindOutput(morvel::IKernelOutput* output) { run_.output = output; }
    // The rotation switch of the spring laws, from the model description.
    void setSpin(bool spin) { run_.spin = spin; }
    // The mechanical time step (s): the model build's first estimate, the
    // coupled step and the model's time-step control.
    void setMechanicalTimeStep(double dt) { run_.timeStepEstimate = dt; }
    // The matrix-flow time step (s), mechanics/MatrixFlow.h.
    void setMatrixTimeStep(double dt) { run_.matrixTimeStep = dt; }
    // The per-material records from the model's material table and spring
    // model; fillFacetTerms the rows' facet terms and the facet scales alone
    // (after a restore, whose file does not hold them).
    void buildMaterialTable(const Global& global);
    void fillFacetTerms(const Global& global);
    // A table given whole (a lattice set up in code); the material count
    // follows it. Rows stay where they were when the row count does not grow.
    void setMaterialTable(const std::vector<LatticeMaterial>& materials);
    void setMaterialTable(const std::vector<LatticeMaterial>& materials, const FacetScales& scales);
    // The resolutions of the node generation's resolution specifications, by index.
    void setSpecificationResolutions(std::vector<double> resolutions) {
        run_.specificationResolutions = std::move(resolutions);
    }
    // The calibration test's velocity source (taken over; null for none) and
    // the two vectors the state-file section carries: a lattice set up in
    // code (a restore reads them with the section).
    template <typename Source> void setSourceElement(Source* source) { run_.sourceElement.reset(source); }
    void setSectionVectors(const DVect3& a, const DVect3& b) {
        run_.vectorA = a;
        run_.vectorB = b;
    }
    // The whole record to the writer and reader of the lattice's state-file
    // section only (cycle/LatticeSection.h), which alone can make the key.
    class SectionKey {
        friend class LatticeSection;
        SectionKey() = default;
    };
    RunSettings& archivedRunSettings(const SectionKey&) { return run_; }
    // Delete every node or every spring, with progress ("Deleting nodes",
    // "Deleting springs"); a restore empties the lattice so before it reads.
    void destroyNodes();
    void destroySprings();
    // Acoustic-emission events: the microseismicity switch, the recorded
    // kinds and both event lists (events/AEContainer.h); acousticEvents()
    // is what the folders below events/ see of them.
    AEContainer& acousticEmission() { return *acousticEmission_.get(); }
    const AEContainer& acousticEmission() const { return *acousticEmission_.get(); }
    IAcousticEvents& acousticEvents() { return *acousticEmission_.view(); }
    const IAcousticEvents& acousticEvents() const { return *acousticEmission_.view(); }
    // The lattice's operation parts in mechanics/ (their headers there),
    // each handed the lattice and the model parts of every call.
    const CrackTransfer& crackTransfer() const { return *crackTransfer_.get(); }
    const Excavation& excavation() const { return *excavation_.get(); }
    const FluidNodeLoads& fluidNodeLoads() const { return *fluidNodeLoads_.get(); }
    const ResetServices& resetServices() const { return *resetServices_.get(); }
    const SetupPasses& setupPasses() const { return *setupPasses_.get(); }
    // The boreholes' and clusters' operations (fluid/PerforationClusters.h).
    PerforationClusters& perforationClusters() { return *perforationClusters_.get(); }
    const PerforationClusters& perforationClusters() const { return *perforationClusters_.get(); }
    // The writer and reader of the lattice section of the state file (cycle/LatticeSection.h).
    const LatticeSection& section() const { return *section_.get(); }
    LatticeSection& section() { return *section_.get(); }
    // The force-displacement step, spring breakage, latency lists and the
    // clusters' bookkeeping of the step, with the gather, incidence and
    // spring-value buffers of the gathering passes (mechanics/ForceDisplacement.h).
    ForcePass& forcePass() { return *forcePass_.get(); }
    const ForcePass& forcePass() const { return *forcePass_.get(); }
    // The critical time step and the velocities of a change of step (cycle/MechanicalTimeStep.h).
    const MechanicalTimeStep& timeStep() const { return *timeStep_.get(); }
    // The fixed values at the model's faces (fluid/FaceConditions.h).
    const FaceConditions& faceConditions() const { return *faceConditions_.get(); }
    // The step parts in mechanics/ (their headers there), each handed the
    // lattice and the model parts of every call; the folders below
    // mechanics/ reach some through their views (core/LatticeStepViews.h).
    // The law of motion with the calibration record and calibration mode.
    LawOfMotion& motion() const { return *motion_.get(); }
    LawOfMotionView& motionView() const { return *motion_.view(); }
    const MatrixFlow& matrixFlow() const { return *matrixFlow_.get(); }
    const ThermalStep& thermalStep() const { return *thermalStep_.get(); }
    const ClusterPressures& clusterPressures() const { return *clusterPressures_.get(); }
    const ClusterPressuresView& clusterPressuresView() const { return *clusterPressures_.view(); }
    const CrackConnectivity& crackConnectivity() const { return *crackConnectivity_.get(); }
    const CrackConnectivityView& crackConnectivityView() const { return *crackConnectivity_.view(); }
    // Displaced fluid joints and the spring-force recomputation.
    const LatticeServices& services() const { return *services_.get(); }
    // The CAD joint and excavation layers.
    const CadLayers& cadLayers() const { return *cadLayers_.get(); }
    const CadLayersView& cadLayersView() const { return *cadLayers_.view(); }
    // The diversion balls (mechanics/ClusterPlugging.h).
    const ClusterPlugging& plugging() const { return *plugging_.get(); }
    // Progress to sink when it is set: code -1 opens a line with text, 0..100
    // updates it, 101 closes it.
    void progress(morvel::IKernelOutput* sink, int code, const QString& text) const;

private:
    Stores stores_;
    Failures failures_;
    Statistics stats_;
    RunSettings run_;
    RunControl quietRunControl_;
    RunControl* runControl_ = &quietRunControl_;
    Global* model_ = nullptr; // the model that adopted the lattice; not owned
    OwnedPart<AEContainer, IAcousticEvents> acousticEmission_;
    OwnedPart<ClusterPlugging, PluggingView> plugging_;   // the diversion-ball operations
    OwnedPart<JointCutting, IJointCutting> jointCutting_; // the joint-set passes
    OwnedPart<CrackTransfer> crackTransfer_;
    OwnedPart<Excavation, IExcavation> excavation_;
    OwnedPart<FluidNodeLoads, IFluidNodeLoads> fluidNodeLoads_;
    OwnedPart<ResetServices, IResetServices> resetServices_;
    OwnedPart<SetupPasses, ISeamPasses> setupPasses_;
    OwnedPart<PerforationClusters, IClusterStore> perforationClusters_;
    OwnedPart<LatticeSection, ISavedSpringIds> section_;
    OwnedPart<MechanicalTimeStep> timeStep_;
    OwnedPart<FaceConditions> faceConditions_;
    OwnedPart<ForcePass, ForcePassView> forcePass_;
    OwnedPart<SpringQueries, ISpringQueries> springQueries_; // the spring query slots (LatticeSpringQueries.cpp)

    // The step parts.
    OwnedPart<LawOfMotion, LawOfMotionView> motion_;
    OwnedPart<MatrixFlow> matrixFlow_;
    OwnedPart<ThermalStep> thermalStep_;
    OwnedPart<ClusterPressures, ClusterPressuresView> clusterPressures_;
    OwnedPart<CrackConnectivity, CrackConnectivityView> crackConnectivity_;
    OwnedPart<LatticeServices> services_;
    OwnedPart<CadLayers, CadLayersView> cadLayers_;

public:
    // ---- Owner slots of the parts ----
    // Every part is made and set by createLatticeParts (cycle/LatticeParts.h)
    // where the lattice is made; a lattice without them has no operations.
    OwnedPart<AEContainer, IAcousticEvents>& acousticEmissionSlot() { return acousticEmission_; }
    OwnedPart<BrickRecords>& nodeBrickSlot() { return stores_.brick; }
    OwnedPart<JointCutting, IJointCutting>& jointCuttingSlot() { return jointCutting_; }
    OwnedPart<CrackTransfer>& crackTransferSlot() { return crackTransfer_; }
    OwnedPart<Excavation, IExcavation>& excavationSlot() { return excavation_; }
    OwnedPart<FluidNodeLoads, IFluidNodeLoads>& fluidNodeLoadsSlot() { return fluidNodeLoads_; }
    OwnedPart<ResetServices, IResetServices>& resetServicesSlot() { return resetServices_; }
    OwnedPart<SetupPasses, ISeamPasses>& setupPassesSlot() { return setupPasses_; }
    OwnedPart<PerforationClusters, IClusterStore>& perforationClustersSlot() { return perforationClusters_; }
    OwnedPart<LatticeSection, ISavedSpringIds>& sectionSlot() { return section_; }
    OwnedPart<MechanicalTimeStep>& timeStepSlot() { return timeStep_; }
    OwnedPart<FaceConditions>& faceConditionsSlot() { return faceConditions_; }
    OwnedPart<ForcePass, ForcePassView>& forcePassSlot() { return forcePass_; }
    OwnedPart<SpringQueries, ISpringQueries>& springQueriesSlot() { return springQueries_; }
    OwnedPart<ClusterPlugging, PluggingView>& pluggingSlot() { return plugging_; }
    OwnedPart<LawOfMotion, LawOfMotionView>& motionSlot() { return motion_; }
    OwnedPart<MatrixFlow>& matrixFlowSlot() { return matrixFlow_; }
    OwnedPart<ThermalStep>& thermalStepSlot() { return thermalStep_; }
    OwnedPart<ClusterPressures, ClusterPressuresView>& clusterPressuresSlot() { return clusterPressures_; }
    OwnedPart<CrackConnectivity, CrackConnectivityView>& crackConnectivitySlot() { return crackConnectivity_; }
    OwnedPart<LatticeServices>& servicesSlot() { return services_; }
    OwnedPart<CadLayers, CadLayersView>& cadLayersSlot() { return cadLayers_; }
};

} // namespace morvellattice
