#pragma once
// Entry points of the model build (Global::initialize) that belong to other
// subsystems: lattice generation (nodes, springs, seams, variable
// resolution, joint sets, clusters), the mechanics, the fluid network, the
// histories, the sub-lattice and the lattice facade. They are grouped by
// subsystem and take the arguments the build hands them.
//
// An entry point whose subsystem is not in this build throws
// StageUnavailable on entry, before it changes anything, so a caller can
// tell "not built yet" from a failure of the model itself. Every other
// failure is an ordinary Exception with the subsystem's own message.
//
// All of them run on the thread that drives the model.

#include "core/OwnedPart.h"

#include "gorsk/Exception.h"
#include "gorsk/Vector.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <vector>

namespace morvellattice {

class Archive;
class FluidJoint;
class Global;
class Grid;
class HistContainer;
class ILattice;
class Lattice;
struct LatticeRunSettings;
struct LatticeStatistics;
struct LatticeStores;
class ModelData;
class NodeArray;
class NodeBucket;
class SBLattice;
class Spring;
class SpringBucket;
class SpringList;
class SpringML;
class History;
class JointProp;
class JointSet;
struct ResolutionSpecification;

// An operation whose subsystem is not part of this build.
// Message: "<operation> is not available in this build (<subsystem>)".
class StageUnavailable : public Exception {
public:
    StageUnavailable(const char* operation, const char* subsystem)
        : Exception("%1 is not available in this build (%2)", operation, subsystem), operation_(operation),
          subsystem_(subsystem) {}
    const QString& operation() const { return operation_; }
    const QString& subsystem() const { return subsystem_; }

private:
    QString operation_;
    QString subsystem_;
};

// Subset of springs an operation is limited to; null means every spring.
using SpringFilter = std::vector<Spring*>;

// ---- Lattice generation ----
namespace generation {
constexpr const char* subsystem = "lattice generation";

// Sizes the lattice's node cell space (created on first use) over global's
// box (its exclusion box with useVoronoi). Cell edge e = 0.15 x resolution
// when the model description's smallest resolution s is positive and
// resolution / s > 20, else min(resolution, 3 s); node volume e^3.
// Exception without a model description, and for a non-positive edge
// (from the cell space).
void setupNodeCellSpace(OwnedPart<NodeBucket>& cells, const ModelData* model, const Global& global, bool useVoronoi);
// Voronoi-neighbour springs (generation/VoronoiSprings.h); nextSpringId
// starts at 0. Then the lattice is put in curve order
// (SpaceFillingOrder::orderLattice).
void addVoronoiSprings(Lattice& lattice, const Global& global);
// The springs of the refined nodes (generation/SpringGeneration.h; "No
// springs created!" when there are none); then the lattice is put in curve
// order, as after Voronoi springs.
void addSeamSprings(Lattice& lattice, const Global& global, const ModelData& model);
void addVarResSprings(Lattice& lattice, const Global& global, const ModelData& model,
                      const std::vector<ResolutionSpecification>& specifications);
// Joint sets of the CAD layers.
void addLayerJointSets(Lattice& lattice, SpringList& springs, const SpringFilter* filter, SpringBucket& springCells,
                       NodeArray& nodes);
} // namespace generation

// ---- Mechanics and lattice operations ----
namespace mechanics {
constexpr const char* subsystem = "mechanics";

// Joint sets (all of them when onlySet is null) applied to the springs
// inside the box (m).
void applyJointSetsToSprings(Lattice& lattice, const Global& global, SpringList& springs, const SpringFilter* filter,
                             NodeArray& nodes, double xMin, double xMax, double yMin, double yMax, double zMin,
                             double zMax, const JointSet* onlySet);
// In-situ stress on the springs, region by region, then spring by spring.
void assignJointProperties(Lattice& lattice, Global& global, ModelData& model, SpringList& springs,
                           const SpringFilter* filter, NodeArray& nodes, bool calibrationMode);
// The initial forces brought into static equilibrium at every node the law
// of motion moves (mechanics/InitialForceBalance.h); reports the imbalance
// before and after on the debug stream and warns through the model's output
// when the balance was not reached.
void balanceInitialForces(Lattice& lattice, const Global& global);
void computeMatrixTimeStep(Lattice& lattice, Global& global);
void prepareSeamHistories(Lattice& lattice, const Global& global, ModelData& model);
// Index of the node nearest position (m); negative when there is none.
int64_t findClosestNode(const ILattice& lattice, const DVect3& position, const History& definition);
// The thermal set-up of the lattice by the model's HeatTransfer
// (mechanics/HeatTransfer.h), from the lattice's model description (run).
void initializeTemperatures(const NodeArray& nodes, SpringList& springs, const LatticeRunSettings& run, Global& global);
void applyFaceTemperatures(Lattice& lattice, Global& global);
void computeConductionTimestep(const NodeArray& nodes, const SpringList& springs, const LatticeRunSettings& run,
                               LatticeStatistics& statistics, Global& global);
} // namespace mechanics

// ---- Fluid network ----
namespace fluidnetwork {
constexpr const char* subsystem = "fluid network";

// Constructs the empty fluid network and hands it to global.
void createFluidNetwork(Global& global);
// Fluid records of the model; the current one from its "Fluid Type".
void buildFluidTable(FluidJoint& network, ModelData& model);
// Fluid elements of the lattice; creationList gets the springs skipped.
void createFJoints(FluidJoint& network, ModelData& model, std::vector<SpringML*>& creationList);
// The value of the current fluid record that the model keeps as its fourth
// fluid value.
double currentFluidValue(const FluidJoint& network);
// Multiplies the network's pressure-drop weight (halved under Voronoi cells).
void scalePressureDropWeight(FluidJoint& network, double factor);
} // namespace fluidnetwork

// ---- Histories and acoustic emission ----
namespace history {
constexpr const char* subsystem = "histories";

enum class NodeHistoryKind { Velocity, Displacement, TotalDisplacement };

// The model-time history (class code 0), active, appended to the container.
void addTimeHistory(HistContainer& container, Global& global);
// A node history with its class code, active when node >= 0, appended.
void addNodeHistory(HistContainer& container, NodeHistoryKind kind, int32_t classCode, ILattice& lattice, int64_t node);
// The column of a definition that adds no history: an inactive
// broken-spring count, which records 0 and saves as that kind.
void addPlaceholder(HistContainer& container, Global& global);
} // namespace history

// ---- Sub-lattice ----
// Defined with the sub-lattice (sublattice/SBLatticeStages.cpp).
namespace sublattice {
constexpr const char* subsystem = "sub-lattice";

// The maker of a lattice's parts (cycle/LatticeParts.h createLatticeParts),
// which the sub-lattice takes where it is made.
using LatticePartsMaker = Lattice& (*)(Lattice&);
// Constructs the sub-lattice with global's output and its parts (makeParts),
// hands it to global and builds it from the model ("Creating Sub-Lattice");
// the node brick is read as the main lattice's (programDirectory, else the
// built-in copy).
void create(Global& global, ModelData& model, const QString& programDirectory, LatticePartsMaker makeParts);
bool isActive(const SBLattice& subLattice);
// The smallest stable step of its active nodes (s), unscaled.
double criticalTimeStep(SBLattice& subLattice, const Global& model);
// The process-wide step ratio the sub-lattice scaling reads (its inertia factor).
void setStepRatio(double ratio);
const double& resolution(const SBLattice& subLattice); // m
// Switches the zones met by box when box lies inside the grid's bounding
// box; false otherwise or when it meets none.
bool activateZonesInBox(SBLattice& subLattice, Global& global, bool active, const DCube& box);
void setZonesActive(SBLattice& subLattice, bool active);
// The export grid of the model's zone-grid spacing with the sub-lattice's springs.
void buildZoneExport(SBLattice& subLattice, Grid& grid, Global& global, const ModelData& model);
// The sub-lattice section of the state file. A model without sub-lattice
// stores an inactive, empty one; a restored one is kept when it is active
// or holds joint properties; a restored one gets its parts from makeParts.
void archiveSection(Global& global, ModelData* model, Archive& ar, LatticePartsMaker makeParts);
// The shared joint property of (jointNumber, jid), created when missing;
// index = its place in the sub-lattice's list. Never null.
JointProp* findOrCreateJointProp(SBLattice& subLattice, int32_t jointNumber, int32_t jid, int32_t& index);
// The main lattice's crack at centre asks for the zones of the cube with
// half edge halfEdge (m): their request counters go up (atomic).
void requestZones(SBLattice& subLattice, const DVect3& centre, double halfEdge);
} // namespace sublattice

// ---- Lattice section of the state file ----
// Defined with the lattice section (cycle/LatticeArchiveJointProps.cpp).
namespace latticesection {
// Lattice::archiveJointProps: a lattice's joint-property table (its
// stores().jointProps, owned), item 20 of the lattice section, which the
// sub-lattice's section shares. A restore replaces the table; a restored
// record is numbered by its place.
void archiveJointProps(QVector<JointProp*>& jointProps, Archive& ar);
} // namespace latticesection

} // namespace morvellattice
