#pragma once
// The model's rock mass: owns every node, spring, joint property, lattice
// borehole and perforation cluster, the acoustic-emission event store, the
// per-material parameter table and the two cell spaces. The generation,
// mechanics, fluid and save-state operations that fill and change it are
// members too; they live with their subsystems.
//
// Construction: empty containers (nodes, springs and tension events with
// chunk size 200), the process-wide cluster id counter reset to 0 (so the
// first cluster gets id 1), changeCounter 1, spin true, everything else 0,
// false or null. Under an initialised process domain the containers take the
// domain and a two-double MPI datatype is committed for cluster exchanges.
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

#include "core/Borehole.h"
#include "core/CalibrationState.h"
#include "core/ILattice.h"
#include "core/JointProp.h"
#include "core/LatticeMaterial.h"
#include "core/MultiContainer.h"
#include "core/NodeArray.h"
#include "core/OwnedPart.h"
#include "core/RunControl.h"
#include "core/SpringList.h"
#include "events/AEContainer.h"
#include "generation/Pbrick.h"
#include "mechanics/BreakCandidateRecord.h"
#include "mechanics/ClusterVolumeLog.h"
#include "mechanics/SpringGather.h"
#include "mechanics/SpringIncidence.h"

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

class Global;
class NodeBucket;
class PerfTunnelGeo;
class Archive;
class FJoint;
class ClusterPlugging;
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
class SourceElement;
struct ResolutionSpecification;
struct SpringWorkRecord;
struct ClusterKey;
struct StimulatedAreaSettings;
class ZoneSB;

class Lattice : public ILattice {
public:
    // Stimulated-area sums by layer and by cluster (mechanics/StimulatedArea.h).
    struct LayerValues {
        QVector<double> values;
    };
    struct ClusterValues {
        QMap<const Clust*, QVector<double>> values;
    };
    struct FailureRecord {
        double time = 0.0; // s
        double value = 0.0;
        SpringML* spring = nullptr; // the spring that failed; not owned
    };
    struct GuardedFailures {
        CheapSpinLock lock;
        QList<FailureRecord> records;
    };
    struct GuardedSprings {
        CheapSpinLock lock;
        QSet<SpringML*> springs;
    };
    // output: progress and message sink, not owned; may be null.
    explicit Lattice(morvel::IKernelOutput* output);
    ~Lattice() override;
    Lattice(const Lattice&) = delete;
    Lattice& operator=(const Lattice&) = delete;

    // The lattice of the current model. caller names the operation in the
    // Exception raised when there is no model or it has no lattice.
    static Lattice& ofModel(const char* caller);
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

    // A borehole record (SI values) numbered after those before it, appended
    // to wells_.boreholes.
    Borehole* createBorehole(double radius, double pressure, double rate);
    // Reads the periodic node brick for directory (generation/NodeBrick.h)
    // into stores_.brickHeader and stores_.brickNodes, replacing both, and returns its
    // volume per distinct node in brick units cubed. On failure (Exception)
    // both stay as they were.
    double readPBrick(const QString& directory);
    // The pressure-area scale of a plain lattice tiled from that brick with
    // springs up to searchFactor spacings (NodeBrick::pressureAreaScale).
    double brickPressureAreaScale(double searchFactor) const;

    // ---- Base lattice: nodes from brick replicas, neighbour springs ----
    // (generation/LatticeNodes.cpp, generation/LatticeSprings.cpp)
    //
    // Deletes the nodes (and the springs joining them), then tiles a box
    // with replicas of the brick scaled by scale (m per brick unit): the
    // generation box with "use voronoi", else the enlarged box; per axis
    // n = floor(box length / scaled brick edge) + 1, i outermost, k
    // innermost, records in file order. A skin record (bits 1-3 without bit
    // 0) is placed only in the first or last replica along each axis it
    // crosses (bits 4-6 pick the last). A candidate excluded by
    // Global::isExcluded (size factor 1, no owner, model box) gets no node;
    // the others take the regions' state bits and material. Without
    // Voronoi a candidate outside the closed model extent gets no node;
    // with it such a node carries Node::OutsideInnerBox (bit 45). Then the
    // nodes enter the node cell space (emptied first) in array order.
    // Progress "Making lattice array: Creating model from pbricks .. " up to
    // 50 percent; a cancel at a percent step throws InterruptException
    // "Cancel by user" (the nodes made so far stay, outside the cell space).
    // Exception, before anything changes, without a node cell space or
    // for a scale or box that is not finite and positive.
    void createNodesFromBricks(Global& global, int32_t material, double scale);
    // Joins every pair of nodes closer than R = resolution x
    // springSearchFactor by one SpringML (first end the lower index, ids from
    // 1 in creation order), except where an end node is excavated (bit 30);
    // pairs exactly R apart stay unjoined. Springs take the loaded spring
    // model of the model's "spring model" name with a state block of their
    // own (none for the default model). Then the spring cell space (made on
    // first use) is filled with margin R. Progress "Making lattice array:
    // Adding springs between lattice nodes .. "; InterruptException "Cancel
    // by user!" at a percent step, "Cancel by user" while filling the cells.
    // Exception "Coincident nodes!" for two nodes less than 1e-10 m apart
    // (excavated or not), "A model corruption has occurred!" for 1000
    // candidates of one node; Exception without a current Global or node
    // cell space.
    void addLatticeSprings();

    // ---- Voronoi springs (generation/LatticeVoronoi.cpp) ----
    //
    // Connects every node (base and refined) by the faces of their Voronoi
    // cells, for models with "use voronoi": trimOverlappedNodes(); then the
    // ordinary (radius-free) tessellation of the nodes inside the generation
    // box, a non-periodic Voro++ container of about six nodes per block; one
    // SpringML per face shared by two cells, made from the cell of the lower
    // node index (first end), whose contact area is the face area (m2) and
    // whose contact point is the face centroid (area-weighted over the
    // triangles fanned out from the face's first vertex). Wall faces and
    // faces of zero area make no spring. Ids follow the cells in block
    // order (x fastest) and faces in the library's order, from 0; springs
    // touching a node outside the model extent (Node::OutsideInnerBox) are
    // dropped with that node, leaving gaps in the ids; stats_.nextSpringId ends
    // one above the last id given. Then the node cell space is rebuilt over
    // the model extent and the spring cell space filled with margin
    // resolution x springSearchFactor. Springs present before are deleted
    // first. Cells are computed on the worker pool; the result does not
    // depend on the thread count.
    // Progress "Making lattice array: Adding Voronoi cells and springs .. ";
    // InterruptException "Cancel by user!" (or "Cancel by user" from the
    // trimming scan and the cell-space fill). Exception for a generation
    // box that is not finite and positive, more nodes than 32-bit ids hold,
    // and the failures of trimOverlappedNodes().
    void addVoronoiSprings(Global& global);
    // The pressure area of a Voronoi spring per contact area (resolution^2
    // s^2) for which a plane takes, on average, the pressure times its area:
    // the facets' mean weighted by the springs' lengths (a spring crosses a
    // plane with a chance of its length),
    //   sum A L / sum (resolution^2 s^2 L)
    // over the springs of positive facet area A; 0 without any.
    double facetPressureAreaScale(double resolution) const;
    // Marks with Overlapped (bit 46) and deletes the coarser of every two
    // nodes of different size factor closer than 0.8 x resolution x the
    // smaller size factor, scanning from each region node (isRegionNode,
    // size factor below 0.99999999) the nodes of at least its size within
    // the cube of half-width 1.5 x resolution x its size factor. The node
    // cell space is rebuilt over the model extent before the scan and is
    // stale afterwards (addVoronoiSprings rebuilds it). Order of the kept
    // nodes is unchanged. Exception "Coincident nodes!" (closer than 1e-14
    // m), "trimOverlappedNodes() buffer overflow!" (10000 candidates),
    // without a current Global or model description, and while springs
    // exist (their end indices would go stale). InterruptException "Cancel
    // by user" during the scan, "Cancel by user!" after it.
    void trimOverlappedNodes();
    // Without "use voronoi" both do nothing. removeOutsideSprings deletes
    // the springs with an end node carrying Node::OutsideInnerBox;
    // removeOutsideNodes deletes those nodes and renumbers the spring ends
    // (Exception for a spring still ending at one, before anything changes).
    // Both keep the order of what remains; InterruptException "Cancel by
    // user!".
    void removeOutsideSprings();
    void removeOutsideNodes();

    // ---- Refined nodes of seams and resolution regions, and their springs ----
    // (generation/LatticeRefinedNodes.cpp, generation/LatticeRefinedSprings.cpp)
    //
    // A refined node carries its region in regionNumber_: the seam's index
    // in the model's seam list (0 .. secondRegionFamily - 1), or
    // Node::secondRegionFamily plus the index of its resolution
    // specification; regionFlag_ is set for the second kind only.
    // sizeFactor_ = region resolution / model resolution. Refined nodes are
    // appended to the node array and entered in the node cell space at once.
    //
    // Seams with a resolution R (m) of their own, in list order: material
    // 0, no owner. Exception "Unreasonable seam resolution" unless
    // resolution / 20 <= R <= 5 x resolution (seams before it keep their
    // nodes). A bounded box or cylinder seam or an infinite-plane seam is
    // filled; any other kind or shape is passed over. True when a seam was
    // filled (even when its filler placed no node).
    bool createSeamNodes(Global& global, const ModelData& model);
    // Resolution specifications strictly finer than the model (compared as
    // stored), from the last to the first, with material and the
    // specification as owner; after each such one its exclusion region
    // is removed from the model's list. Records every specification's
    // resolution (m) in run_.specificationResolutions. True when one was
    // filled. Exception for a specification resolution that is not
    // positive, before anything changes.
    bool createVarResNodes(Global& global, const ModelData& model, int32_t material,
                           const std::vector<ResolutionSpecification>& specifications);

    // How a filler tiles its region: brick replicas scaled by scale (m per
    // brick unit); new nodes take regionNumber, sizeFactor and material;
    // owner is handed to Global::isExcluded (null for seams); label is the
    // number the progress title shows. A candidate excluded by
    // Global::isExcluded is dropped (with "use voronoi" only when the bits
    // collected are exactly Exclude::ownLattice); a node outside the model
    // extent (closed) carries Node::OutsideInnerBox. Progress up to 50
    // percent; InterruptException "Cancel by user" at a percent step (the
    // nodes made so far stay). Each returns the number of nodes made.
    struct RegionFill {
        double scale = 0.0;
        int32_t regionNumber = -1;
        double sizeFactor = 1.0;
        int32_t material = 0;
        const void* owner = nullptr;
        int32_t label = 0;
    };
    // Box of the 8 corners of Util::calculateCubeVertices, faces inside;
    // replicas over the generation box widened to corner 7.
    int64_t createBoxRegionNodes(Global& global, const std::vector<DVect3>& corners, const RegionFill& fill);
    // Sector of the cylinder of axis a..b and radius r (ends and mantle
    // inside): angles in [0, sectorAngle] (radians, inclusive) measured
    // about the axis from unit(axis x n) towards n; replicas over the
    // cylinder's bounding box. With an owner the outside test is against
    // the generation box. A zero-length axis or a radius or n of zero
    // holds nothing.
    int64_t createCylinderRegionNodes(Global& global, const DVect3& a, const DVect3& b, double r, const DVect3& n,
                                      double sectorAngle, const RegionFill& fill);
    // Slab |(centre - P) . normal| < halfThickness (faces outside), unit
    // normal; replicas over the enlarged box.
    int64_t createPlaneRegionNodes(Global& global, const DVect3& centre, const DVect3& normal, double halfThickness,
                                   const RegionFill& fill);
    // Appends node (taking ownership), with Node::OutsideInnerBox when it
    // lies outside box (closed), and enters it in the node cell space.
    // Exception, leaving node to the caller, when the node array would
    // outgrow the cell space's 32-bit indices.
    void addRegionNode(Node* node, const DCube& box);

    // Springs of the refined nodes, for lattices without Voronoi springs,
    // run after both node passes. Every node a, in array order, is joined
    // to every node o > a of the cube of half-width w(a) around it when at
    // least one of them is refined and |o - a| < K w(a) for two nodes of the
    // same region, else < K (w(a) + w(o)) / 1.9; K = resolution / model
    // resolution (m). w is the region's resolution (m) x springSearchFactor,
    // the resolution x springSearchFactor for a base node. Ids continue
    // from stats_.nextSpringId, which ends one above the last; the springs enter
    // the spring cell space. True when a spring was made.
    //
    // Nodes are classified by regionNumber_ alone: seam nodes are looked up
    // in the model's seam list, specification nodes in the resolution specifications
    // (the seam pass uses run_.specificationResolutions, recorded by
    // createVarResNodes). A region number outside its list, any other
    // negative number, or a region without a positive resolution raises
    // Exception before any spring is made.
    //
    // Spring model: the region pass gives every spring the model's "spring
    // model". The seam pass takes the model of a's seam, else o's seam,
    // when loaded; a spring with an end in a resolution specification and
    // no seam model takes the model's; other springs none. Each spring
    // with a model gets its own state block.
    //
    // Progress "Making lattice array: Adding springs in variable-resolution
    // seams .. " or "Making lattice array: Adding springs in
    // variable-resolution regions.. ". Exception "addSeamSprings() buffer
    // overflow!" / "addVarResSprings() buffer overflow!" for 10000
    // candidates of one node (the cell space's own message beyond),
    // "Coincident nodes!" for two examined nodes less than 1e-10 m apart;
    // InterruptException "Cancel by user" (springs made so far stay).
    // Exception without a current Global or node cell space.
    bool addSeamSprings(const ModelData& model);
    bool addVarResSprings(const ModelData& model, const std::vector<ResolutionSpecification>& specifications);

    // ---- Save state ----
    //
    // The lattice section of the state file is the lattice's LatticeSection
    // (cycle/LatticeSection.h, section()); the joint-property table, which
    // the sub-lattice's section shares, is written and read here
    // (cycle/LatticeArchiveJointProps.cpp).
    void archiveJointProps(Archive& ar);
    // stores_.springIndex = every spring by its id (a later spring of an id
    // wins); a restore's lookup of spring references.
    void indexSpringsById(int expectedCount);

    // ---- Boreholes and perforation clusters (fluid/PerforationClusters.h) ----
    //
    // The lists are wells(); the lattice's PerforationClusters
    // (perforationClusters(), each call handed the lattice) makes, marks,
    // searches, connects and relinks them.
    //
    // Constructs a cluster (see Clust) with the next list index and appends
    // it (cycle/LatticeParts.cpp).
    Clust* addCluster(Borehole* owner, const DVect3& centre, double radius, int32_t id, bool withPressureDrop,
                      int32_t perforations, double perforationDiameter, double dischargeCoefficient,
                      double perforationFactor, int32_t kind, int32_t shape, const DVect3& axisStart,
                      const DVect3& axisEnd, const QString& stageName);
    // Adds to cells every non-empty spring cell overlapping the box of
    // a +- r and b +- r widened by the spring cells' margin.
    void springCellsNearSegment(std::unordered_set<int>& cells, double r, const DVect3& a, const DVect3& b) const;

    // ---- Joint sets (generation/JointCutting.h) ----
    //
    // The joint-set passes, handed this lattice per call; the ILattice joint
    // slots forward to them.
    JointCutting& jointCutting() const { return *jointCutting_.get(); }

    // ---- CAD joint and excavation layers (mechanics/LatticeCadLayers.cpp) ----
    //
    // Cuts the triangles of every "Joint" layer (kind 11) of the model's CAD
    // data, layers in list order, into the springs as facet joints: joint
    // number 0, fracture number = the facet's 1-based position in its layer,
    // JID = a running count over all joint layers; strength, aperture,
    // stiffnesses and flags from the layer's joint properties (model units).
    // cells and nodes are handed to applyFacetJoint. Progress ("Adding joints
    // sets", a share per layer, 101) only with progress on and an
    // initialised process domain. Nothing at all happens without CAD data.
    // Exception "Joint %1 does not have facets!" for a joint layer without
    // triangles, raised before any spring is cut.
    void addCadJointLayers(SpringBucket& cells, NodeArray& nodes, bool progress, bool noSpringVector);
    // Marks (state bit 30) every own node inside the closed surface of each
    // "Excavation" layer (kind 5) still to be dug (excavation state 1); a
    // layer that marked a node goes to state 2. Returns the number of marks
    // (a node inside two layers counts twice); 0 without CAD data.
    // Exception "Excavation does not have facets!" for a pending layer
    // without triangles; the marks of earlier layers stay.
    int32_t markExcavationNodes(ModelData& model);

    // ---- Excavation and core removal: mechanics/Excavation.h ----

    // ---- Law of motion (mechanics/LawOfMotion.cpp) ----
    //
    // One mechanical step of every own node (ghosts are the exchange's),
    // on the worker pool: a node whose intact spring count is at most the
    // loose-node criterion (and not in a removed core) becomes loose; nodes
    // with state bit 31 or 42 are left alone; the others get
    //   v += damped(F, v) dt / m,  m = massScale x nodeMass x sizeFactor,
    // damped(F, v) = F - 0.7 |F| sign(v) (F for v = 0), on every axis not
    // fixed by bits 16-18; u += v dt on all axes; then the force sums are
    // cleared and preloaded with gravity -g nodeMass sizeFactor^3 along z
    // (none in calibration mode) and, in calibration mode with a
    // confinement pressure, the side forces of bits 19-22. With spin the
    // angular velocity follows the moments the same way with
    // I = massScale nodeMass sizeFactor^2 0.1 res^2 (zero for loose nodes)
    // and the moment sums are cleared. In calibration mode the platen
    // force = 0.5 x sum of |Fz| over z-fixed nodes. dt = run_.timeStepEstimate.
    // Exception for a node whose material has no lattice record.
    void lawOfMotion(Global& model);
    // Velocity := 0 on every node with neither bit 16 nor bit 31.
    void resetNodeVelocities();
    // The calibration record, created zeroed on first use.
    CalibrationState& calibrationState();
    // ---- Calibration mode (mechanics/Calibration.cpp) ----
    // Replaces the calibration record and sets up the laboratory test of
    // the model's calibration settings: a compression test (top platen,
    // bottom fixed, sides free or confined) or, with the description's
    // "calibration bending test", a cantilever clamped at its -x end and
    // pushed down near its free end.
    void setupCalibration(Global& model);
    // The platen velocity is changed during a run through the ILattice
    // slot applyCalibrationVelocity (same file).

    // ---- Spring work record (mechanics/SpringPreparation.cpp) ----
    //
    // Fills record for record.spring from the spring and its end nodes
    // (mechanics/SpringWorkRecord.h); false when the spring is skipped this
    // pass. Draws the spring's missing variability factors once, from a
    // stream seeded by the spring id, so the draws do not depend on the
    // threads. Called by the force workers, one record per worker.
    bool prepareSpring(SpringWorkRecord& record, const Global& model);

    // ---- Crack connectivity (mechanics/CrackConnectivity.cpp) ----
    //
    // Carries path distance and path cluster across the crack spring and
    // attaches its fluid joint to the nearer usable cluster, with the
    // current model's settings (CrackConnectivity::update).
    void updateCrackConnectivity(SpringML& spring, bool markZones);
    // Threaded pass over every broken spring and every jointed spring whose
    // joint opened, with zone marking (CrackConnectivity::refresh).
    void refreshCrackConnectivity();

    // ---- Force-displacement step and breakage (mechanics/ForceDisplacement.cpp) ----
    //
    // One force-displacement step: every local spring's law on the worker
    // pool, then on the calling thread the break candidates in key order
    // (largest failing force first, then smaller id), each broken only when
    // both end nodes keep more than "loose node criterion" intact springs
    // and no recent break lies within its latency radius; every candidate's
    // force is applied. In a decomposed run rank 0 decides for all
    // processes. Then the clusters' bookkeeping of the step. Exception for a
    // selected spring that this rank cannot break.
    void forceDisplacementStep(Global& model, bool fluidFlow, bool simplifiedRegime, bool thermal,
                               bool approximatePressureGradient);
    // True when the spring may break now, and then records it in the
    // latency list; false when a recent break is too close.
    bool passesFailureLatency(const Global& model, SpringML& spring);
    // Drops latency entries older than the latency time-step multiplier x dt.
    void pruneLatencyLists(const Global& model);
    // Breaks r.spring (microcrack, tension event, fluid joint) unless an end
    // node has at most "loose node criterion" intact springs. With fluid
    // flow the crack starts at zero pressure with the fluid its joint draws
    // from the rock (startCrackFluid); without, its aperture is Fn / kn.
    void breakSpring(SpringWorkRecord& r, Global& model);
    // The first fluid of the joint a crack got when it broke: the spring
    // gets the bulk factor of a crack (bulkFactor) unless it has one, so
    // that its fluid stores against the stiffness the broken spring gave
    // up; the joint, empty, takes the pore fluid of the rock around it,
    //   D = min(V, phi (s d)^3 [+ pm / M with matrix flow]),
    // V the joint's volume, phi the mean porosity of the end materials,
    // (s d)^3 the rock volume the spring stands for, pm its matrix pore
    // pressure and M the matrix storage modulus of the matrix-flow step
    // (at least 0). The joint holds D at zero pressure; D is booked as
    // drawn from the matrix in the network's balance and, with matrix
    // flow, taken from the spring's matrix pressure at the next matrix
    // sub-step. The spring's pm and pressure at break follow the joint.
    // Nothing for a spring without fluid joint. Model thread only.
    void startCrackFluid(SpringML& spring, Global& model);
    // Lowers the model's tdelIntrinsic for the stiffness an intact Voronoi
    // spring takes off its nodes when it breaks.
    void reduceTimestep(Global& model, const SpringML& spring);
    // Simplified regime, after every mechanical step: cluster volume +=
    // volume increment (summed over the processes of a decomposed run).
    void updateClusterVolumes();
    // One empty cluster volume log for each of workers workers.
    void resetWorkerClusterSums(size_t workers);
    // Adds the workers' volume changes per cluster in spring order (the
    // sums of one worker at any thread count) to the clusters' accumulated
    // volume change and, outside the simplified regime, the pending area
    // increments into the areas (collective in a decomposed run with
    // clusters).
    void updateClustersAfterMechanicalStep(bool simplifiedRegime);
    // Creates the missing cluster exchange buffers of a decomposed run and
    // returns the cluster count (at least 1); 0 in a single process.
    int32_t allocateClusterExchangeBuffers();
    // Appends {time, spring} to the latency list under the lattice's lock.
    void appendLatencyEntry(double time, SpringML& spring);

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

    // ---- Stimulated-area sums (mechanics/StimulatedArea.cpp, StimulatedArea.h) ----
    //
    // Model initialisation: the four layer sums sized to seam count + 1
    // (kept values stay) when the stimulated area is tracked; with the
    // microcrack area tracked every cluster gets zeroed layer vectors in
    // both cluster maps and every spring with an owned fluid joint is
    // counted once (accumulateMicrocrackArea).
    void initStimulatedArea(const Global& model, const ModelData& description);
    // The stimulated-area sums of one own spring (slipped joints also add
    // their end nodes' volume); nothing unless the stimulated area is
    // tracked. Exception for a slipped or broken spring without fluid joint.
    void accumulateStimulatedAreaForces(const StimulatedAreaSettings& settings, SpringML& spring);
    // The per-cluster microcrack area of one own spring whose fluid joint is
    // attached to a cluster; nothing unless the microcrack area is tracked.
    void accumulateMicrocrackArea(const StimulatedAreaSettings& settings, SpringML& spring);
    // (4/3) pi (D / 2)^3 for every end node not yet counted (state bit 23).
    void accumulateStimulatedVolume(const StimulatedAreaSettings& settings, SpringML& spring);

    // ---- Lattice services (mechanics/ClusterPressures.cpp, mechanics/LatticeServices.cpp) ----
    //
    // Every cluster in list order: pressure = (sum of the pressures of the
    // inside fluid joints that are in its path set and, in a split run, owned
    // here; summed over all processes) / path count, 0 when the path count
    // is 0. Collective in a split run: one MPI_Allreduce per cluster, so all
    // processes must call it together with the same cluster list. Exception
    // when a cluster holds fluid joints and the fluid network gives no
    // element lookup.
    void updateClusterPressures();
    // Every cluster's pressure drop := 0.
    void resetClusterPressureDrops();
    // Value (m2) of a stimulated-area history from the four layer sums
    // (StimulatedArea.h): typeCode 21 tension (broken springs), 22 shear
    // (slipped joints), 23 both; kind 0 connected (fluid joint active), 1
    // propped (conductive), 2 both. single: the value at layer index;
    // otherwise the sum over the layers of the first sum. An unknown type
    // or kind, an index outside the sums and an entry a sum does not have
    // read 0.
    double stimulatedArea(int32_t typeCode, int32_t kind, bool single, int32_t index) const;
    // Value (m2) of a "Cluster Fracture Area" history: withCracks adds the
    // cluster's microcrack area, withJoints its jointed-spring area
    // (stats_.clusterAreas[0] and [1]); single: at layer index, otherwise the sum
    // over all layers. A cluster missing from a map and an index outside a
    // vector add 0.
    double clusterFractureArea(bool single, int32_t index, const Clust* cluster, bool withJoints,
                               bool withCracks) const;
    // Threaded: the fluid joint of every own spring whose end node moved
    // (|displacement|) farther than distance (m) gets aperture 0. Exception
    // when such a joint exists and the fluid network gives no aperture setter.
    void zeroDisplacedFluidJointApertures(double distance);
    // Threaded, after a rebuild: every own Voronoi spring (contact area A
    // not 0) that is not open (aperture <= 0) adds the force of its end
    // nodes' total displacements u = u1 - u2 to its total force:
    //   F += k (u . m) m + S
    // m = the joint normal turned towards p1 - p2 for a jointed spring
    // (k = s 0.5 B (kn1 + kn2), s the mean size factor, B the stiffness
    // multiplier, kn the lattice materials' unit normal stiffness), else
    // unit(p1 - p2) (k = 0.5 c (K1 + K2) A / L, c the stiffness scale, K the
    // end materials' bulk moduli, L = |p1 - p2|); S = k (u - (u . m) m) for
    // an intact spring without joint, else 0. Springs with coincident end
    // nodes are left alone. Exception for a material without record.
    void recomputeSpringForces(const Global& model);

    // ---- Crack transfer onto a rebuilt lattice: mechanics/CrackTransfer.h ----

    // ---- Matrix flow and heat conduction (mechanics/MatrixFlow.cpp, mechanics/ThermalStep.cpp) ----
    //
    // The rock matrix carries a pore pressure p (relativeMatrixPressure_,
    // Pa) and a temperature T (temperature_, C) on every spring; a node
    // only averages the springs around it: valueSum_ / sumCount_ for
    // p + rho g z, temperature_ / sumCount_ for T (a count of 0 taken as 1).
    // Both sub-steps: reset the sums of the nodes outside removed cores
    // (state bit 31), sum under each node's spin lock, exchange the sums
    // between process domains (RunControl::exchangeNodeSums), update every own
    // spring with both ends outside removed cores; interface events after
    // each pass (a cancel is the caller's to see). Springs with coincident
    // end nodes exchange nothing. Exception for a time step that is not
    // positive and finite, a non-positive resolution or a material without
    // lattice record.
    struct MatrixFluid {
        double density = 0.0;         // kg/m3
        double flowCoefficient = 0.0; // 1 / (12 viscosity) for a Newtonian fluid, 1/(Pa s)
    };
    // Matrix sub-step of length dt (s), d the resolution, B the stiffness
    // multiplier, s the mean end size factor, L = |x1 - x2|:
    //   q = 24 f N (h1 + h2 - 2 p - rho g (z1 + z2)) / L
    //   N = (s^2 / 2) (k1 + k2), or u.(K1 + K2).u (s^2 / 2) when an end
    //       material is anisotropic, u = (x1 - x2) / L
    //   p += dt q M,  M = s (kn1 + kn2) (B / 2) / (s d)^4
    // A fixed-pressure spring (FIXED_MATRIX_PRESSURE) keeps p and adds q to
    // the negative or positive boundary flow. Then a spring whose fluid
    // joint is open (aperture > 0) takes the joint's matrix leak-off volume
    // V: p += V M. The first form reads the fluid network's active fluid
    // (Exception without a fluid network); both store the boundary flows in
    // stats_.matrixBoundaryFlows and hand them to the network when there is one.
    void matrixFlowStep(Global& model, double dt);
    void matrixFlowStep(Global& model, double dt, const MatrixFluid& fluid);
    // run_.matrixTimeStep = min over own springs outside removed cores of
    //   0.5 L (d^2 s^2)^2 / ((kn1 + kn2) s (B / 2) 12 f N), divided by 1.2
    // (1e20 / 1.2 when no spring gives a step). The first form takes f from
    // the fluid network (Exception without one).
    void computeMatrixTimeStep(const Global& model);
    void computeMatrixTimeStep(const Global& model, double flowCoefficient);
    // Thermal sub-step of length dt (s): intact springs sum T at their ends
    // outside removed cores; then every spring (broken or not)
    //   q = (T1 + T2 - 2 T) (lambda1 + lambda2) s^2 / L - H / dt
    //   dT = q dt / ((C1 + C2) s^3 / 2),  T += dT, thermalValue_ += dT
    // H the heat its fluid joint took from the rock since the last sub-step
    // (FJoint::rockHeat_, taken, set to 0); no change for a
    // FIXED_TEMPERATURE spring, for one whose
    // fluid joint governs its temperature, and for ends without heat
    // capacity.
    void thermalStep(double dt);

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
    // SetupPasses::applySeams with the current model (mechanics/LatticeSeams.cpp),
    // for the sub-lattice build.
    void applySeams(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes, double xMin,
                    double xMax, double yMin, double yMax, double zMin, double zMax, ZoneSB* zone);
    // Index of the first material of the current model's table named
    // exactly name; Exception "Unknown seam property name" for none
    // (mechanics/LatticeSeams.cpp).
    int32_t materialIndex(const std::string& name) const;

    // ---- ILattice ----
    const Lattice* lattice() const override { return this; }
    bool isSubLattice() const override { return false; }
    const ISpring* spring(int64_t i) const override;
    int64_t springCount() const override { return int64_t(stores_.springs.size()); }
    int32_t brokenSpringCount() const override { return stats_.brokenSpringCount.load(); }
    const std::vector<Clust*>& clusters() const override { return wells_.clusters; }
    int64_t nodeCount() const override { return int64_t(stores_.nodes.size()); }
    DVect3 nodePosition(int64_t i, bool fieldUnits) const override;
    bool bothInCluster(int64_t i, int64_t j) const override;
    bool crossesClusterBoundary(int64_t i, int64_t j) const override;
    bool bothOnClusterBoundary(int64_t i, int64_t j) const override;
    const INode* node(int64_t i) const override;
    int32_t tensionEventCount() const override { return int32_t(acousticEmission_.tensionEvents_.size()); }
    int32_t slipEventCount() const override { return int32_t(acousticEmission_.slipEvents_.size()); }
    const AETensionEvent* tensionEvent(const int& i) const override;
    const AESlipJoint* slipEvent(const int& i) const override;
    double localSpringTensor(const double& gate, const ISpring* spring, const double& radius) const override;
    double springRadius(const ISpring* spring) const override;
    double springArea(const ISpring* spring) const override;
    double springAreaValue(const ISpring* spring) const override;
    double springFluidFlag(const ISpring* spring) const override;
    bool accumulateSpringStress(const ISpring* spring, int endSelection, double* tensorSums, double* volumeSum,
                                bool normalOnly) const override;
    void applyCalibrationVelocity(const IGlobal* model, const DVect3& velocity) override; // Calibration.cpp
    const double& nodeMaterialMass(int32_t node) const override;
    const double& nodeMaterialStiffness(int32_t node) const override;
    bool hasActiveFluidJoint(const ISpring* spring) const override;
    // Forwarded with the current model to the lattice's parts
    // (mechanics/LatticeSeams.cpp): removeCore, removeCoreFromBoreholes and
    // installLiner to Excavation; applyProppantFines,
    // applyProppantConcentration, applyProppantAreaConcentration,
    // setFluidNodeAperture, applyDepletion and applyDepletionFile to
    // FluidNodeLoads; reinstallJointStrength, initializeReferencePressure,
    // jointStressNear, importTarqaBlockModel and healMicrocracks to
    // ResetServices.
    void removeCore(bool openHole, bool tunnels) override;
    void removeCoreFromBoreholes(ModelData* model) override;
    void installLiner(const QString& casingMaterial, const QString& cementMaterial, int& segments, int& innerSprings,
                      int& interfaces, bool resetCasingTemperature, bool resetCementTemperature,
                      double casingTemperature, double cementTemperature) override;
    bool applyPluggingBalls(int balls, QStringList& lines) override; // mechanics/ClusterPlugging.cpp
    bool combineMicroseismicEvents(QStringList& messages, int magnitudeWindow) override;
    bool removeDiversionBalls(QStringList& lines) override; // mechanics/ClusterPlugging.cpp
    bool applyProppantFines(bool feet, double volume, QString& text) override;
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
                               bool feet, bool uniformGrid) override;
    void initializeReferencePressure() override;
    void jointStressNear(const ISpring* spring, double radius, double& normalStress, DVect3& shearStress) override;
    // Stimulated area of the spring (m2), StimulatedArea.h; current model's resolution.
    double springStimulatedArea(const ISpring* spring) const override;
    QString importTarqaBlockModel(QString& resultText, bool globalCoordinates) override;
    void healMicrocracks() override;
    // HeatTransfer::setSegmentTemperatures with the current model (mechanics/LatticeSeams.cpp).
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

    // Nodes, springs and joint properties with their indices, the pass
    // buffers over them and the two cell spaces.
    struct Stores {
        std::vector<PbrickNode> brickNodes; // the periodic brick's node records
        Pbrick brickHeader;
        NodeArray nodes;    // owned nodes
        SpringList springs; // owned springs
        OwnedPart<NodeBucket> nodeCells;
        OwnedPart<SpringBucket> springCells;
        SpringIncidence incidence; // the springs of each node, for the gathering passes
        SpringGather gather;       // force slots of the force pass
        // One value per spring and whether it counts, for the node sums of the
        // matrix-flow and thermal sub-steps.
        std::vector<double> springValues;
        std::vector<uint8_t> springValueUsed;
        QVector<JointProp*> jointProps; // owned
        QHash<int64_t, SpringML*> springIndex;
        // Global spring id -> the spring's number in the state file, filled on
        // rank 0 by the lattice section when a split run is stored; an id
        // without entry (or -1) was not written. Empty in a single process.
        QHash<int64_t, int64_t> savedSpringIds;
        std::unordered_set<int> cellScratch; // scratch set of spring-cell numbers
    };
    // The perforation clusters and lattice boreholes, and the buffers that
    // sum and exchange the cluster values of the force pass.
    struct Wells {
        std::vector<Borehole*> boreholes;    // owned, in creation order
        std::vector<Clust*> clusters;        // owned, in creation order
        GuardedSprings clusterSprings;       // inside springs of the open clusters (collectOpenClusterSprings)
        WorkerClusterLogs workerClusterLogs; // volume changes of the pass, per worker
        std::vector<ClusterVolumeChange> clusterChangeOrder;  // the logs merged in spring order
        std::vector<double> clusterVolumeTotals;              // m3, per cluster list index
        MPI_Datatype pairType = MPI_DATATYPE_NULL;            // two doubles, committed under a process domain
        std::vector<std::pair<double, double>> sendBuffer;    // one pair per cluster
        std::vector<std::pair<double, double>> receiveBuffer; // one pair per cluster and process
    };
    // The springs broken in the force pass and the failure-latency lists.
    struct Failures {
        int32_t maxSpringCandidates = 0;
        int32_t maxLatencyListSize = 0;
        GuardedFailures failureLatencyList;
        std::vector<SpringML*> brokenSprings;              // in break order; not owned
        std::vector<GlobalLatencyEntry> globalLatencyList; // rank 0 of a decomposed run
    };
    // Counters and the sums the passes collect.
    struct Statistics {
        std::atomic<int32_t> brokenSpringCount{0}; // atomic increments only
        int32_t changeCounter = 1;
        int32_t nextSpringId = 0;
        // Negative and positive flux sums (m3/s) through the fixed-pressure
        // springs in the last matrix sub-step.
        double matrixBoundaryFlows[2] = {0.0, 0.0};
        // Model time at the last fluid step, conduction step bound, thermal time,
        // the part of it covered by conduction steps and by advection steps (s).
        double stepClocks[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
        // Stimulated-area sums (mechanics/StimulatedArea.cpp): per layer (m2)
        // and per cluster and layer (m2).
        LayerValues layerSums[4];
        ClusterValues clusterAreas[2];
        double stimulatedVolume = 0.0; // m3, volume of the nodes around slipped joints
    };
    // What the run set: model link, output, time steps, material table and
    // calibration.
    struct RunSettings {
        ModelData* modelData = nullptr; // not owned; set by the model initialisation (assembly/ModelDataLink.h)
        morvel::IKernelOutput* output = nullptr; // not owned
        bool spin = true;
        double timeStepEstimate = 0.0; // s, mechanical time step
        double matrixTimeStep = 0.0;   // s
        std::vector<LatticeMaterial> materials;
        FacetScales facetScales; // with the table, not saved
        int32_t materialCount = 0;
        std::unique_ptr<CalibrationState> calibrationState;
        OwnedPart<SourceElement> sourceElement; // velocity source of a calibration test; null for none
        DVect3 vectorA;                         // two vectors the lattice section carries
        DVect3 vectorB;
        // Resolution (m) of each specification createVarResNodes was given, by
        // index; the region number of a specification node minus
        // Node::secondRegionFamily indexes it. Generation scratch, not saved.
        std::vector<double> specificationResolutions;
    };

    Stores& stores() { return stores_; }
    const Stores& stores() const { return stores_; }
    Wells& wells() { return wells_; }
    const Wells& wells() const { return wells_; }
    std::vector<Clust*>& clusters() { return wells_.clusters; }
    Failures& failures() { return failures_; }
    const Failures& failures() const { return failures_; }
    Statistics& statistics() { return stats_; }
    const Statistics& statistics() const { return stats_; }
    RunSettings& runSettings() { return run_; }
    const RunSettings& runSettings() const { return run_; }
    // Delete every node or every spring, with progress ("Deleting nodes",
    // "Deleting springs"); a restore empties the lattice so before it reads.
    void destroyNodes();
    void destroySprings();
    // Acoustic-emission events: the microseismicity switch, the recorded
    // kinds and both event lists (events/AEContainer.h).
    AEContainer& acousticEmission() { return acousticEmission_; }
    const AEContainer& acousticEmission() const { return acousticEmission_; }
    // The lattice's operation parts in mechanics/ (their headers there),
    // each handed the lattice and the model parts of every call.
    const CrackTransfer& crackTransfer() const { return *crackTransfer_.get(); }
    const Excavation& excavation() const { return *excavation_.get(); }
    const FluidNodeLoads& fluidNodeLoads() const { return *fluidNodeLoads_.get(); }
    const ResetServices& resetServices() const { return *resetServices_.get(); }
    const SetupPasses& setupPasses() const { return *setupPasses_.get(); }
    // The boreholes' and clusters' operations (fluid/PerforationClusters.h).
    const PerforationClusters& perforationClusters() const { return *perforationClusters_.get(); }
    // The writer and reader of the lattice section of the state file (cycle/LatticeSection.h).
    const LatticeSection& section() const { return *section_.get(); }
    // The critical time step and the velocities of a change of step (cycle/MechanicalTimeStep.h).
    const MechanicalTimeStep& timeStep() const { return *timeStep_.get(); }
    // The fixed values at the model's faces (fluid/FaceConditions.h).
    const FaceConditions& faceConditions() const { return *faceConditions_.get(); }
    // Progress to sink when it is set: code -1 opens a line with text, 0..100
    // updates it, 101 closes it.
    void progress(morvel::IKernelOutput* sink, int code, const QString& text) const;

private:
    Stores stores_;
    Wells wells_;
    Failures failures_;
    Statistics stats_;
    RunSettings run_;
    RunControl quietRunControl_;
    RunControl* runControl_ = &quietRunControl_;
    AEContainer acousticEmission_{*this};
    OwnedPart<ClusterPlugging> plugging_;  // the diversion-ball operations
    OwnedPart<JointCutting> jointCutting_; // the joint-set passes
    OwnedPart<CrackTransfer> crackTransfer_;
    OwnedPart<Excavation> excavation_;
    OwnedPart<FluidNodeLoads> fluidNodeLoads_;
    OwnedPart<ResetServices> resetServices_;
    OwnedPart<SetupPasses> setupPasses_;
    OwnedPart<PerforationClusters> perforationClusters_;
    OwnedPart<LatticeSection> section_;
    OwnedPart<MechanicalTimeStep> timeStep_;
    OwnedPart<FaceConditions> faceConditions_;

    // The parts of cycle/ and fluid/ made, and the clusters and events dropped (cycle/LatticeParts.cpp).
    void createParts();
    void destroyParts();
    void createPlugging();       // mechanics/ClusterPlugging.cpp
    void createMechanicsParts(); // mechanics/LatticeSeams.cpp
    void createJointCutting();   // generation/LatticeJointDriver.cpp
};

} // namespace morvellattice
