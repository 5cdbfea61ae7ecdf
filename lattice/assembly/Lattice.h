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
#include "mechanics/ExcavationSets.h"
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
class JointCutting;
class ZoneData;
class Hexahedron;
struct ImportedFJoint;
class FluidJoint;
class HistContainer;
class SourceElement;
struct ResolutionSpecification;
struct SpringWorkRecord;
struct ClusterKey;
struct StimulatedAreaSettings;
class ZoneSB;
class Seam;
class SeamDXF;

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
    // Hands code and text to sink's progress; nothing for a null sink.
    void progress(morvel::IKernelOutput* sink, int code, const QString& text) const;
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
    // Empties the tension and slip event lists.
    void clearEvents();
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

    // ---- Save state (cycle/LatticeArchive*.cpp) ----
    //
    // The lattice section of the state file, one routine for both
    // directions: the minor version (its restore puts the file's version in
    // force, StateVersion), the lattice settings and material terms, the
    // nodes, joint properties and springs, the velocity source, the node
    // cell-space geometry, boreholes, clusters, microcrack-area histories,
    // acoustic emission, stage table and simplified-regime parameters,
    // failure latency list, spring-model states and, from minor 37, the
    // stimulated volume and the matrix boundary fluxes. A restore fills a
    // freshly constructed lattice and checks every count against the bytes
    // that remain and every node material, spring end, joint-property
    // index and source node against its table (Exception otherwise); it
    // then sets stats_.nextSpringId to the spring count, rebuilds the node cell
    // space over the model extent with every node, refills the spring cell
    // space and writes every restored cluster's id into the description's
    // record of it. A lattice split over processes is refused.
    void archive(ModelData* model, Archive& ar, Global* global);
    // Each returns the count written or read.
    int archiveNodes(Archive& ar);
    void archiveJointProps(Archive& ar);
    int archiveSprings(const int& nodeCount, Archive& ar);
    // stores_.springIndex = every spring by its id (a later spring of an id wins).
    void indexSpringsById(int expectedCount);
    void archiveMicrocrackAreaHistory(Archive& ar, QMap<const Clust*, QVector<double>>& map);
    void archiveFailureLatency(Archive& ar);
    void archiveSpringModels(Archive& ar);
    // After a restore: every node's restored cluster id resolved against
    // the lattice's clusters (none when no cluster has it).
    void relinkNodeClusters();
    // After a restore with a fluid network: every cluster's fluid joints
    // resolved through the joints read by the network (by sequence number).
    void relinkClusterFluidElements(const QHash<int64_t, FJoint*>& lookup);

    // ---- Boreholes, perforation clusters, connectivity path ----
    // (fluid/LatticeBoreholes.cpp, fluid/LatticeClusters.cpp,
    // fluid/LatticeConnectivity.cpp)
    //
    // Turns the wells of model into lattice boreholes (createBorehole: id =
    // list position + 1, model index = record position, written back as the
    // record's latticeLink) and perforation clusters, marking the nodes
    // inside a cluster's region (Node::InCluster), just outside it
    // (Node::ClusterBoundary) and, for a frustum, the outside node of a
    // claimed crossing spring (bit 24); each spring is claimed by the first
    // cluster whose region holds or crosses it. Cluster records (segment
    // type 0) make spheres or cylinders around their location, open holes
    // (type 1) one frustum along the segment, perforated segments (type 2)
    // one cluster per shot station (on its first tunnel) with the well's own
    // cylinder around the station and every tunnel's frustum, plus the
    // ZedEred removal regions; other types are skipped. A cluster at exactly
    // the centre of an earlier one of the same kind is reused. After a
    // type-0 segment the borehole builds its liner record. Then SKIP_MECH is
    // cleared on jointed inside springs, and two clusters of which one is of
    // kind 0 closer than the larger radius are refused with Exception
    // "Unable to run simulation: cluster %1 must be at least one radius
    // far-away from cluster %2." (labels by ModelData::clusterLabel).
    // Lengths ft (field units) or m, radii of holes, liners and perforations
    // in or m, pressure psi or Pa, rate bbl/min or m3/s; "uses global
    // coordinate" points go through Global::fromModelCoordinates. Candidate
    // springs of a region are those of the spring cells overlapping its box,
    // taken in spring id order. No segment at all: nothing, no report.
    // Otherwise progress "Marking nodes and springs inside clusters ..." with
    // one update per borehole; InterruptException "Cancel by user" before a
    // borehole when the run is cancelled. Exception without a current Global.
    void markClusters(ModelData& model);
    // Constructs a cluster (see Clust) with the next list index and appends it.
    Clust* addCluster(Borehole* owner, const DVect3& centre, double radius, int32_t id, bool withPressureDrop,
                      int32_t perforations, double perforationDiameter, double dischargeCoefficient,
                      double perforationFactor, int32_t kind, int32_t shape, const DVect3& axisStart,
                      const DVect3& axisEnd, const QString& stageName);
    // The frustum from start along the unit direction over length, radius
    // r1 at start and r2 at the end, nodes classified by
    // Util::checkInsideConicalCylinder (margin 0): (in, in) inside; (in,
    // out) crossing; (in, on an end plane) inside, entered in springSet when
    // claimed; without endCapRule such a pair already in springSet is left
    // alone. With jointFilter only springs whose joint's id is in
    // jointSetIds are considered.
    void markConeFrustum(Clust& cluster, double r1, double r2, const DVect3& start, double length,
                         const DVect3& direction, std::unordered_set<const SpringML*>& springSet, bool endCapRule,
                         bool jointFilter, const std::set<uint32_t>& jointSetIds);
    // The cluster's sphere (its centre and radius) over the candidate cells;
    // springs already claimed are skipped; a node exactly at the radius is
    // neither inside nor outside.
    void markSphere(Clust& cluster, const std::unordered_set<int>& cells, bool jointFilter,
                    const std::set<uint32_t>& jointSetIds);
    // The removal region between an inclined tunnel's faces (given in the
    // well's frame; with usesGlobal the node positions are taken back into
    // that frame for the face test).
    void markZedEredRegion(const ModelData& model, bool usesGlobal, Clust& cluster, const PerfTunnelGeo& tunnel);
    // Adds to cells every non-empty spring cell overlapping the box of
    // a +- r and b +- r widened by the spring cells' margin.
    void springCellsNearSegment(std::unordered_set<int>& cells, double r, const DVect3& a, const DVect3& b) const;
    // The first cluster whose centre equals point (m) exactly; null for none.
    Clust* findClusterAt(const DVect3& point) const;
    // The cluster containing point (m, model frame): the one centred exactly
    // there (findClusterAt), else the first in list order whose region
    // holds it (Clust::isInside); null for none (cycle/LatticeFindCluster.cpp).
    Clust* findCluster(const DVect3& point) const;
    // The first borehole with that id takes rate and pressure (model units,
    // converted to SI); the flow borehole at the same list position, when
    // there is one, takes the rate on its head. Unknown id: nothing.
    // Exception without a model description.
    void applyBoreholeInitCondition(int32_t id, double rate, double pressure);
    // Writes every borehole's id into the latticeLink of the model's
    // borehole record at its model index (-1: none). Exception without a
    // model description or for a model index outside its borehole list.
    void restoreBoreholeIds();

    // Progress "Initializing Connectivity Path.": the path of every cluster
    // in list order, then exchangeClusterValues.
    void initializeConnectivityPath();
    // Seeds the cluster's path from springs (its inside springs): a spring
    // is skipped when it is intact, has no joint or an impermeable joint,
    // and the cluster is of kind 0. Both end nodes of the others get path
    // distance 1 and this cluster as path cluster; their fluid joints are
    // attached to the cluster and, when owned here, enter its path set.
    // Returns the path count (path set size, summed over all processes in a
    // split run), also stored in the cluster. Collective in a split run.
    int32_t buildClusterPath(Clust& cluster, const QVector<ISpring*>& springs);
    // In a split run: every cluster's pending area increment summed over all
    // processes (MPI_Allreduce; the local values without an initialised
    // MPI) and folded into its area (old area kept first), increments
    // zeroed; true. False, changing nothing, when the run is not split;
    // true at once without clusters. Collective in a split run.
    bool exchangeClusterValues();
    // Proppant volume, placed proppant and fluid volume of every cluster := value.
    void resetClusterSums(double value);
    // Volume increment of every cluster := value.
    void resetClusterVolumeChange(double value);
    // With a cluster flow-rate history: step cumulative volume += fluid volume.
    void accumulateClusterStepVolumes();
    // Old volume := fluid volume; with a cluster flow-rate history also
    // stage cumulative volume += fluid volume.
    void keepOldClusterVolumes();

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

    // ---- Excavation and core removal (mechanics/RemoveExcavatedElements.cpp,
    // mechanics/RebuildAfterExcavation.cpp, mechanics/RemoveCore.cpp,
    // mechanics/RemoveCoreFromBoreholes.cpp, mechanics/RecreateClusterFluidNodes.cpp) ----
    //
    // Takes out the springs of the removed volume (excavation mode: an end
    // node excavated, bit 30; coreMode: flag CORE), the fluid joints on
    // them and the pipes that touch those joints. The wall left behind:
    // every fluid joint on a spring of a node that keeps a spring to an
    // excavated node is held at pressure 0 and both its nodes get bit 33. A
    // removed spring that counted as intact lowers the counts of its ends
    // once. Every history bound to a removed spring is unbound and
    // inactive; a flow-rate history of a removed pipe stays active and reads
    // 0. Kept springs keep their order and take their position as id. In
    // coreMode a kept liner spring (LINER_SPRING) loses its fluid joint and
    // joint. The spring cell space is refilled; a cancel seen meanwhile is
    // left to the caller, which finishes rebuildAfterExcavation first (the
    // cancel flag stays set). network and histories may be null. The sets
    // collect what was deleted (they may already hold earlier removals).
    void removeExcavatedElements(FluidJoint* network, HistContainer* histories, bool coreMode,
                                 RemovedSprings& removedSprings, RemovedFluidJoints& removedFluidJoints);
    // The wall marking around node for spring (see above); counter += the
    // fluid joints marked. Nothing when both ends of spring are excavated.
    void markImpermeableAroundNode(const NodeSpringMap& map, const SpringML& spring, int64_t node, int32_t& counter);
    // After removeExcavatedElements, before anything else runs: clusters,
    // the fluid network's numbering, cell space, groups, sink, step levels
    // and upstream links, the events, caches of springs and the zone grid
    // (stress histories rebound to the rebuilt zones) drop or follow the
    // deleted elements.
    void rebuildAfterExcavation(const RemovedSprings& removedSprings, const RemovedFluidJoints& removedFluidJoints);
    // The inside fluid joints of a cored cluster re-made from springs: every
    // spring with a fluid joint in order, saturation 1, pressure (Pa) free,
    // no injection, aperture 1e-4 m.
    void recreateClusterFluidNodes(double pressure, Clust& cluster, const QVector<ISpring*>& springs);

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
    // Velocity and angular velocity x factor on every node the law of
    // motion moves (not bits 31 or 42), on the axes it moves (not fixed by
    // bits 16-18): when the step length changes from dt to dt / factor at a
    // mass scale (dt / critical step)^2, the nodes keep their displacement
    // per step, so the change itself neither feeds nor drains the motion
    // (cycle/LatticeScaleNodeVelocities.cpp).
    void scaleNodeVelocities(double factor);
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

    // ---- Intact counts and loose nodes (mechanics/LooseNodes.cpp) ----
    //
    // Node::connectionCount_ counts the springs that hold a node intact: a
    // spring counts while it has no joint and is not broken. An operation
    // that takes a spring out lowers its end nodes' counts by one only when
    // countsAsIntact held for it before the change (atomic decrements).
    static bool countsAsIntact(const SpringData& spring) {
        return spring.getJointProp() == nullptr && spring.brokenState() == 0;
    }
    // updateIntactCounts; then, with deleteLoose and a non-zero loose-node
    // criterion of the current model, deleteLooseNodes until a pass deletes
    // nothing, five passes at most; then the node cell space is refilled
    // (rebuildNodeCells) and the spring cell space cleared and filled again
    // with margin resolution x springSearchFactor; a zone grid already built
    // is built again when a node was deleted. Exception without a
    // current model or node cell space; InterruptException "Cancel by user"
    // (from a pass or the spring cell fill).
    void removeLooseNodes(bool deleteLoose);
    // Adds 1 to both end counts of every own spring that countsAsIntact
    // (atomic adds). Counts are not reset first. Exception for an end index
    // outside the node array, before any count changes.
    void updateIntactCounts();
    // One pass: deletes every node whose count is below the loose-node
    // criterion, with every spring that touches one; the survivors keep
    // their order and the springs' end indices follow the renumbering. A
    // destroyed spring that countsAsIntact lowers the count of its
    // surviving end, so the next pass sees true counts. A deleted spring's
    // fluid joint and that joint's pipes go with it, and every reference to
    // them is dropped as in an excavation (mechanics/ElementRemoval.h); the
    // kept springs forget their neighbourhoods; node histories follow the
    // renumbering (one of a deleted node is unbound). True when a node was
    // deleted. Everything is decided before anything changes: a cancel
    // (InterruptException "Cancel by user", polled every 10000 nodes and
    // springs) or a bad end index (Exception) leaves the lattice as it was.
    bool deleteLooseNodes();
    // Empties the node cells and enters every node by index and position.
    // Exception without a node cell space or for more nodes than 32-bit
    // cell indices hold.
    void rebuildNodeCells();

    // ---- Fluid storage stiffness (mechanics/BulkModulus.cpp) ----
    //
    // Every spring with a joint or a fluid joint gets the bulk modulus
    // (setHydraulicStart, Pa/m) that its fluid joint stores against:
    //   K = s (k1 + k2) (B / 2) / (d^2 s^2 c) + kn_joint
    // s the mean end size factor, k the end materials' unit normal
    // stiffnesses (N/m), B the stiffness multiplier, d the resolution (m),
    // c the joint's stiffness scale when positive (else 1), kn_joint the
    // spring's joint normal stiffness (Pa/m). Other springs keep theirs.
    // Progress "Bulk Modulus Reset". Exception for a non-positive
    // resolution or size factor, a bad end index or a material without
    // lattice record.
    void resetBulkModulus(const Global& model);
    // The first term of that bulk modulus for spring (c = 1, no joint
    // stiffness): the storage stiffness of a crack's fluid joint. Exception
    // as resetBulkModulus.
    double bulkFactor(const Global& model, const SpringML& spring, double stiffnessScale = 1.0) const;

    // ---- In-situ stress (mechanics/InSituStress.cpp) ----
    //
    // Gives every spring its initial force from the model's in-situ stress
    // (modelStressTensors, mechanics/InSituStress.h), zero stress in
    // calibration mode: Spring::applyInitialStress over springVector, or
    // in order over springList when springVector is null (nothing when both
    // are null). Over springVector the forces are set on the worker pool and
    // the nodes' counts added in spring order: the serial result at any
    // thread count. Exception for an end index outside nodes.
    void assignInSituStresses(const Global& model, const ModelData& description, SpringList* springVector,
                              const std::vector<Spring*>* springList, NodeArray& nodes, bool calibration);
    // The seam's own stress (description units, converted once here by
    // seamStressTensors with the units of run_.modelData) on the springs that
    // touch seam seamIndex (Spring::applyRegionInitialStress), elevations
    // measured from seamCentre (m, model frame). Nothing in calibration
    // mode. Exception without a current model or model description, or for
    // an end index outside nodes.
    void applySeamStress(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes,
                         const DVect3& sigma1, const DVect3& sigma2, const DVect3& sigma3, const DVect3& seamCentre,
                         int32_t seamIndex, const DVect3& gradients);

    // ---- Spring-model set-up (mechanics/SpringSetup.cpp) ----
    //
    // Model initialisation, after the joint sets. setupSpringModels: a
    // threaded pass that, for every spring neither skipped nor inactive and
    // without an end in a removed core (bit 31; CORE_EDGE springs are kept),
    // sets lowConnectivityFlag() when the spring is not a sub-lattice spring
    // and an end outside the core has connectionCount_ <= 2, and draws the
    // missing variability factors (SpringVariability::drawFactors); then
    // setupFlatJoints and collectOpenClusterSprings. finishSpringSetup runs
    // attachSpringModels. Results do not depend on the thread count.
    void setupSpringModels(const Global& model, const ModelData& description);
    void finishSpringSetup();
    // Threaded pass: every spring without JointProp whose two ends both use
    // the flat-joint model gets a new FlatJoint. An end uses it when it is
    // in the main rock or a resolution region and "flat joint model active"
    // is set (model contact count and radius multiplier, main rock friction
    // angle), or in a seam whose spring model is "Flat Joint Model" (the
    // seam's count, multiplier and material). Disk radius 0.5 (m1 + m2) x
    // 0.5 (s1 + s2) x resolution, W = max(W1, W2) elements at angles
    // 2 pi k / W in the plane normal to d = unit(p1 - p2), friction
    // coefficient tan(mean flat-joint friction angle). The in-plane axis is
    // drawn from the spring's own stream (SpringVariability), so the result
    // does not depend on the threads. Exception for a seam index outside
    // the seam list or a material name missing from the material table.
    void setupFlatJoints(const Global& model, const ModelData& description);
    // Threaded pass over springs without JointProp and FlatJoint whose ends
    // lie in the same seam: the spring takes the loaded spring model the
    // seam names (SpringModelLookup) with a new state block; a model of
    // another name releases its block first. Sub-lattice springs and names
    // no model is loaded under get none; an empty name changes nothing.
    void attachSpringModels();
    // Each cluster's springsInCount_ = its inside springs that this process
    // owns, summed over the processes of a decomposed run (collective).
    void countClusterSprings();
    // wells_.clusterSprings = the inside springs of every cluster whose state is
    // neither 1 nor 2; then countClusterSprings.
    void collectOpenClusterSprings();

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
    // Every cluster's inside count := the number of its inside fluid joints
    // owned here, summed over all processes in a split run (one
    // MPI_Allreduce over the whole cluster list: collective, the same list
    // on every process) (mechanics/ClusterFluidNodes.cpp).
    void countClusterFluidNodes();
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

    // ---- Crack transfer onto a rebuilt lattice (mechanics/CrackTransfer.cpp) ----
    //
    // "Recreating fluid joints": this lattice (just generated for the
    // current model) takes the cracks of oldModel's lattice. Its microcrack
    // counter becomes the old one; a spring whose segment crosses, within
    // half the old spring's radius of its midpoint, the plane of a broken
    // old spring listed in the old spring cell of the new midpoint breaks
    // (not a jointed spring, and only while both end nodes keep more intact
    // springs than the loose-node criterion; counts lowered atomically);
    // a spring that is broken or jointed then gets a fluid joint (with a
    // fluid network) and the state of the nearest old crack (nearest old
    // spring with a fluid joint, else the nearest old spring): break time,
    // matrix pressure, both aperture values, the fluid joint's state, and
    // unless initialState the connectivity path of its end nodes mapped to
    // the new clusters by printable index; every other spring gets zero
    // apertures and the matrix pressure of the nearest old spring without
    // fluid joint. connectedOnly: only old cracks connected to a cluster
    // count. Crack counters of broken springs rise to those of the old
    // cracks they cross. Break decisions follow the spring order, so the
    // result does not depend on the thread count. Progress on the current
    // model's output. Exception without a current model or an old lattice.
    void transferCracksFromOldModel(const Global& oldModel, bool initialState, bool connectedOnly);
    // The same from an old lattice held without its model; oldResolution
    // (m) is the old model's resolution. Nothing when oldLattice is this one.
    void transferCracksFromLattice(const Lattice& oldLattice, double oldResolution, bool initialState,
                                   bool connectedOnly);
    // The per-spring transfer (state, fluid joint, path) of one chunk, after
    // the break decisions; worker 0 reports progress.
    void transferCracks(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t worker, uint32_t workers);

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

    // ---- Time-step bounds, face values and spring searches (cycle/) ----
    //
    // Loops over nodes or springs stop at the process domain's own counts
    // (the own entities come first); without an initialised domain every
    // entity is visited. All run on the calling thread, except that
    // accumulateSpringGeometry computes the springs' shares on the pool and
    // adds them to the nodes in spring order.

    // Stiffness sums of the critical time step: every node's stiffnessSum_
    // is reset, then every own spring that is neither skipped nor inactive
    // (flags 0x4001) between two nodes outside removed cores (state bit 31)
    // adds k to both ends:
    //   area 0, a joint or broken: k = (s1 + s2)/2 x (F1 / 2) x (kn1 + kn2)
    //   otherwise: k = (A / L) x (E1 + E2)/2 x F2 with the rotational terms
    //     r = k R_fj^2 at both ends with a flat joint, else k a^2 / 2 and
    //     k b^2 / 2 (a, b the end nodes' distances to the contact point)
    // F1 = latticeConstantJ, F2 = springProperty1, kn = LatticeMaterial::
    // normalStiffness, E the first elastic modulus of the end's material.
    // Returns the smallest over own nodes outside removed cores with c > 0 of
    //   t = sqrt(m / c), m = mass x size factor, and with h > 0 also
    //   sqrt(size x m x 0.1 x R^2 / h), R the resolution;
    // 0 when no node qualifies. Springs with coincident ends add nothing.
    double accumulateSpringGeometry(const Global& model);
    // Marks the own springs at one face of the model's outer box, its
    // extents divided by 1.04 to L: face 1 North (an end with bit 17,
    // hi.y - M.y < 0.52 Ly), 2 South (M.y - lo.y), 3 East (bit 16, x),
    // 4 West, 5 Top (bit 18, z), 6 Bottom; M the midpoint. Mode 0:
    // FIXED_TEMPERATURE with T = value (C). Mode 1, springs without fluid
    // joint: FIXED_MATRIX_PRESSURE with p = value minus the description's
    // override minimum stress reference (psi or MPa, to Pa). Other faces and
    // modes mark nothing. Exception without a current model (or, in mode 1,
    // without model description).
    void applyFaceValue(const double& value, const unsigned& face, int mode);
    // Fixed matrix pressure (Pa) on the springs without fluid joint at face
    // 1..6 (as applyFaceValue); with relative the minimum-stress reference
    // is subtracted, otherwise the pressure is taken as it stands
    // (cycle/LatticeSetFacePressure.cpp).
    void setFacePressure(double pressure, int32_t face, bool relative);
    // The thermal set-up (initial and fixed-face temperatures, conduction
    // time step, injected-fluid temperature): mechanics/HeatTransfer.h.

    // The first cluster in list order that matches key (Clust::matchesKey
    // against the model description; without description the cluster's own
    // key must equal key); null for none.
    Clust* findCluster(const ClusterKey& key) const;
    // Among the springs of the spring cells covering the point (the cell
    // range of point widened by the cells' margin), the one whose midpoint
    // (between its end nodes) is nearest; kind 0 any spring, 1 springs with
    // a fluid joint, 2 springs without one, other kinds none; in a split run
    // only own springs (id below the domain's local id bound). Ties go to
    // the smaller id, so the answer does not depend on the cells' order.
    // Null for none or without spring cells.
    SpringML* findClosestSpring(const DVect3& point, int kind) const;

    // ---- Depletion, proppant and imported fluid nodes ----
    // (mechanics/ApplyDepletion.cpp, ApplyDepletionFile.cpp, ApplyProppant*.cpp,
    // SetFluidNodeAperture.cpp, ImportFluidNode*.cpp)
    //
    // The spring pass of applyDepletionFile over one chunk; context is the
    // pass's shared record (zones, cell space, atomic counters).
    static void applyZonePressureToSprings(SpringList::Iterator& first, SpringList::Iterator& last, uint32_t worker,
                                           uint32_t workers, void* context);
    // Fluid nodes of an earlier run, each mapped onto the nearest spring
    // (findClosestSpring, any kind; records without one are skipped). The
    // aperture import breaks a spring without fluid joint (breakSpring, which
    // may refuse) and opens it: F -= 0.4 a kn n, flat-joint contacts sharing
    // the new force. The proppant import gives the spring's fluid joint the
    // volume fraction c / (rho a) (c kg/m2, rho the proppant density, a the
    // joint's aperture > 0; joints without aperture take none) when that is
    // more than it holds. crackCounter >= 0 becomes the microcrack counter
    // (stats_.changeCounter) and stamps the matched cracks; creationTime >= 0 (s)
    // becomes their break time. Report texts; "Spring cell space is empty"
    // without spring cells, nothing changed.
    QString importFluidNodeAperture(const std::vector<ImportedFJoint>& records, int32_t crackCounter,
                                    double creationTime);
    QString importFluidNodePropConc(const std::vector<ImportedFJoint>& records, int32_t crackCounter,
                                    double creationTime);

    // ---- Seams (mechanics/LatticeSeams.cpp) ----
    //
    // Puts the model's seams (in list order, index = position) into the
    // lattice: marks the seam's nodes (state bit 29, bit 25 with "carter
    // leakoff active", the seam's material, regionNumber_ = seam index,
    // the seam's lowest node elevation lowered to the node's z) and, when
    // the seam's stress is active and the model is not in calibration mode,
    // gives its springs the seam stress about the seam centre
    // (applySeamStress with springVector / springList). A later seam wins on
    // a node both cover. Box: the model box (m). zone: the sub-lattice zone
    // being built when its DXF seams take the main lattice's marks, else null. Exception "Unknown seam property name"
    // for a marking seam whose material is not in the model's material table, raised before any of its nodes is marked
    // (earlier seams stay); without a current model or model description.
    void applySeams(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes, double xMin,
                    double xMax, double yMin, double yMax, double zMin, double zMax, ZoneSB* zone);
    // By seam type: 0 plane, 1 closed volume, 2 nothing, 3 DXF (with a zone:
    // its nodes copy the nearest main-lattice node's number and material,
    // ZoneSB::copyFromMainLattice, and the centre is the zone's centre).
    // centre: the seam's origin (m, model frame) unless the kind replaces it.
    void applySeamShape(Seam& seam, int32_t seamIndex, DVect3& centre, NodeArray& nodes, const DCube& box,
                        ZoneSB* zone);
    // Nodes with |(origin - x) . n| < thickness / 2, n the plane normal of
    // the dip and dip direction (minus the model rotation in global
    // coordinates). centre: the box centre of the marked nodes, 0 for none.
    void applyPlaneSeam(Seam& seam, int32_t seamIndex, DVect3& centre, NodeArray& nodes);
    // Nodes inside the seam's exclusion region (Exclude::createFromSeam);
    // none when it gives no region. centre as for the plane.
    void applyVolumeSeam(Seam& seam, int32_t seamIndex, DVect3& centre, NodeArray& nodes);
    // Own nodes inside the closed surface (m; field units x 0.3048; global
    // coordinates moved and turned into the model frame), every node when
    // the surface's box holds the model box, none when the boxes do not
    // meet. Threaded. centre = 0.
    void applyDxfSeam(SeamDXF& seam, int32_t seamIndex, DVect3& centre, NodeArray& nodes, const DCube& box);
    // Index of the first material of the current model's table named
    // exactly name; Exception "Unknown seam property name" for none.
    int32_t materialIndex(const std::string& name) const;

    // ---- Stress of a spring set (mechanics/LatticeSpringStressZone.cpp) ----
    //
    // A new zone record (the caller owns it) whose stress tensor (Pa) is the
    // sum of accumulateSpringStress over springs (with normalOnly, and the
    // end code of each spring: 0 both ends, 1 or 2 that end only) divided
    // by volume (m3) in a Voronoi lattice, else by the volume shares the
    // springs carry (stressVolume_); no divisor leaves the tensor zero.
    // Exception for end codes that do not match the springs or without a
    // current model.
    ZoneData* springStressZone(bool normalOnly, const std::vector<const ISpring*>& springs,
                               const std::vector<int32_t>& endCodes, double volume) const;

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
    // HeatTransfer::setSegmentTemperatures with the current model.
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
    // Acoustic-emission events: the microseismicity switch, the recorded
    // kinds and both event lists (events/AEContainer.h).
    AEContainer& acousticEmission() { return acousticEmission_; }
    const AEContainer& acousticEmission() const { return acousticEmission_; }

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

    void destroyNodes();
    void destroyClusters(); // fluid/LatticeClusters.cpp
    void destroySprings();
    void createPlugging();     // mechanics/ClusterPlugging.cpp
    void createJointCutting(); // generation/LatticeJointDriver.cpp
};

} // namespace morvellattice
