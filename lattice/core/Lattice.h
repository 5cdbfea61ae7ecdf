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
// 100000 nodes, "Deleting springs" (through the facade's output when one is
// installed) with an update every 250000 springs against nextSpringId (1
// when 0; capped at 100), "Finishing deleting lattice"; then the material
// table, calibration record, joint properties, cell spaces, brick records,
// boreholes and clusters go, the back-links written into the model
// description are cleared, and the events are dropped.
//
// Built, changed and destroyed on the thread that drives the model. Workers
// of the entity containers lock only the guarded members (each with its
// own spin lock); brokenSpringCount_ changes by atomic increments only.

#include "core/Borehole.h"
#include "core/CalibrationState.h"
#include "core/ILattice.h"
#include "core/JointProp.h"
#include "core/LatticeMaterial.h"
#include "core/MultiContainer.h"
#include "core/NodeArray.h"
#include "core/OwnedPart.h"
#include "core/SpringList.h"
#include "generation/Pbrick.h"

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
class SourceElement;
struct ResolutionSpecification;
struct SpringWorkRecord;

class Lattice : public ILattice {
public:
    // A lattice-wide value array or cluster map that workers fill under its lock.
    struct GuardedValues {
        CheapSpinLock lock;
        QVector<double> values;
    };
    struct GuardedClusterMap {
        CheapSpinLock lock;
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
    using TensionEventVector = morvel::MultiContainer<AETensionEvent>;

    // output: progress and message sink, not owned; may be null.
    explicit Lattice(morvel::IKernelOutput* output);
    ~Lattice() override;
    Lattice(const Lattice&) = delete;
    Lattice& operator=(const Lattice&) = delete;

    // The lattice of the current model. caller names the operation in the
    // Exception raised when there is no model or it has no lattice.
    static Lattice& ofModel(const char* caller);
    // Where "Deleting springs" goes; the lattice's own output while none is
    // installed (null removes it).
    static void setFacadeOutput(morvel::IKernelOutput* output);
    // Next id of the process-wide cluster id counter (atomic; 1 after construction).
    static int32_t nextClusterId();

    // Node i; std::out_of_range at or beyond the count or for a null entry.
    const Node& nodeAt(int64_t i) const;
    Node& nodeAt(int64_t i);

    // A borehole record (SI values) numbered after those before it, appended
    // to boreholes_.
    Borehole* createBorehole(double length, double pressure, double rate);
    // The joint property record of one joint (generation/LatticeJointProps.cpp):
    // normal, friction and strengths (Pa) as given; jointNumber (the set's
    // position), jointId (the joint's 1-based number in its set, "fracture
    // number"), jointIndex (its identity in the set, the "JID") and name as
    // given; the set's stiffnesses x 22620.5709 (field units, psi/ft) or x
    // 1e9 (GPa/m); tan of its dilation angle; aperture_ = its zero-dilation
    // slip x 0.0254 (in) or x 0.001 (mm). A new record has area factor 1.0
    // and is appended to jointProps_ (listIndex_ = its position). With an
    // active sub-lattice the sub-lattice's record of (jointNumber,
    // jointIndex) is filled and returned instead (listIndex_ = its registry
    // index); Exception "Mismatch with lattice and sublattice joints: JNum =
    // %1 JID = %2" when it has none, appending nothing. Never null.
    JointProp* createJointProp(const DVect3& normal, double friction, double tensileStrength, double cohesion,
                               int32_t jointNumber, int32_t jointId, const JointSet& set, const std::string& name,
                               int32_t jointIndex, bool fieldUnits);
    // Empties the tension and slip event lists.
    void clearEvents();
    // Reads the periodic node brick for directory (generation/NodeBrick.h)
    // into brickHeader_ and brickNodes_, replacing both, and returns its
    // volume per distinct node in brick units cubed. On failure (Exception)
    // both stay as they were.
    double readPBrick(const QString& directory);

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
    // dropped with that node, leaving gaps in the ids; nextSpringId_ ends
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
    // resolution (m) in specificationResolutions_. True when one was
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
    // from nextSpringId_, which ends one above the last; the springs enter
    // the spring cell space. True when a spring was made.
    //
    // Nodes are classified by regionNumber_ alone: seam nodes are looked up
    // in the model's seam list, specification nodes in the resolution specifications
    // (the seam pass uses specificationResolutions_, recorded by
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

    // ---- Save state (core/LatticeArchive.cpp) ----
    //
    // The lattice section of the state file, one routine for both
    // directions: the minor version (its restore puts the file's version in
    // force, StateVersion), the lattice settings and material terms, the
    // nodes, joint properties and springs, the source element, the node
    // cell-space geometry, boreholes, clusters, microcrack-area histories,
    // acoustic emission, stage table and simplified-regime parameters,
    // failure latency list and spring-model states. A restore fills a
    // freshly constructed lattice, checks every count against the bytes
    // that remain and every index against its table (Exception otherwise),
    // then sets nextSpringId_ to the spring count, rebuilds the node cell
    // space over the model extent with every node and refills the spring
    // cell space. Parts whose records belong to subsystems not in this
    // build (clusters, events, the stage table, a decomposed lattice) are
    // written empty and refused with an Exception when a state holds them.
    void archive(ModelData* model, Archive& ar, Global* global);
    // Each returns the count written or read.
    int archiveNodes(Archive& ar);
    void archiveJointProps(Archive& ar);
    int archiveSprings(const int& nodeCount, Archive& ar);
    // springIndex_ = every spring by its id (a later spring of an id wins).
    void indexSpringsById(int expectedCount);
    void archiveMicrocrackAreaHistory(Archive& ar, QMap<const Clust*, QVector<double>>& map);
    void archiveFailureLatency(Archive& ar);
    void archiveSpringModels(Archive& ar);
    // After a restore: every node's restored cluster id resolved against
    // the lattice's clusters (none when no cluster has it).
    void relinkNodeClusters();

    // ---- Boreholes, perforation clusters, connectivity path ----
    // (generation/LatticeBoreholes.cpp, generation/LatticeClusters.cpp,
    // generation/LatticeConnectivity.cpp)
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

    // ---- Joint sets (generation/LatticeJointDriver.cpp) ----
    //
    // Cuts every joint set of the model description into the springs
    // (springVector: the lattice's list; springList: the sub-lattice's,
    // used when springVector is null): statistical sets (slot 52), DFN (53),
    // FracMan (55), rectangular (56) and DXF (54) sets in list order, with
    // progress "Adding joints sets..." and "Processing joint set %1 ..." on
    // MPI rank 0 for the lattice. With springVector the generated single
    // joints then replace the model's statistical sets (even when none was
    // generated). Finally, for a model with CAD data, every spring whose
    // midpoint lies inside the closed surface of an "Exclude Joint" layer
    // loses its joint link (its other joint values stay); a layer without
    // faces is skipped. Nothing at all happens without joint sets.
    // Exceptions of the set passes ("Cancel by user", a sub-lattice
    // mismatch) pass through.
    void applyJointSets(SpringList* springVector, const std::vector<Spring*>* springList, SpringBucket& cells,
                        NodeArray& nodes);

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
    // force = 0.5 x sum of |Fz| over z-fixed nodes. dt = timeStepEstimate_.
    // Exception for a node whose material has no lattice record.
    void lawOfMotion(Global& model);
    // Velocity := 0 on every node with neither bit 16 nor bit 31.
    void resetNodeVelocities();
    // The calibration record, created zeroed on first use.
    CalibrationState& calibrationState();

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

    // ---- ILattice ----
    const Lattice* lattice() const override { return this; }
    bool isSubLattice() const override { return false; }
    const ISpring* spring(int64_t i) const override;
    int64_t springCount() const override { return int64_t(springs_.size()); }
    int32_t brokenSpringCount() const override { return brokenSpringCount_.load(); }
    const std::vector<Clust*>& clusters() const override { return clusters_; }
    int64_t nodeCount() const override { return int64_t(nodes_.size()); }
    DVect3 nodePosition(int64_t i, bool fieldUnits) const override;
    bool bothInCluster(int64_t i, int64_t j) const override;
    bool crossesClusterBoundary(int64_t i, int64_t j) const override;
    bool bothOnClusterBoundary(int64_t i, int64_t j) const override;
    const INode* node(int64_t i) const override;
    int32_t tensionEventCount() const override { return int32_t(tensionEvents_.size()); }
    int32_t slipEventCount() const override { return int32_t(slipEvents_.size()); }
    const AETensionEvent* tensionEvent(const int& i) const override;
    const AESlipJoint* slipEvent(const int& i) const override;
    bool localSpringTensor(const ISpring* spring, double radius, SymTensor& tensor) const override;
    double springRadius(const ISpring* spring) const override;
    double springArea(const ISpring* spring) const override;
    double springAreaValue(const ISpring* spring) const override;
    double springFluidFlag(const ISpring* spring) const override;
    bool accumulateSpringStress(const ISpring* spring, int endSelection, double* tensorSums, double* volumeSum,
                                bool normalOnly) const override;
    void applyCalibrationVelocity(const IGlobal* model, const DVect3& velocity) override;
    const double& nodeMaterialMass(int32_t node) const override;
    const double& nodeMaterialStiffness(int32_t node) const override;
    bool hasActiveFluidJoint(const ISpring* spring) const override;
    void removeCore(bool openHole, bool tunnels) override;
    void removeCoreFromBoreholes(ModelData* model) override;
    void replaceMaterial(ModelData* model) override;
    bool applyPluggingBalls(int balls, QStringList& lines) override;
    bool combineMicroseismicEvents(QStringList& messages, int magnitudeWindow) override;
    bool plugClusters(QStringList& lines) override;
    bool distributeClusterVolume(bool feet, double volume, QString& text) override;
    uint32_t resetSpringFluidState() override;
    bool applyProppantConcentration(bool allSprings, const QString& jointLabels, double volumeFraction,
                                    QString& text) override;
    bool screenProppantNodes(bool allSprings, const QString& jointLabels, double concentration,
                             bool clusterSpringsOnly, QString& text) override;
    bool selectFluidNodes(bool unused, const QString& jointLabels, double aperture, QString& text) override;
    const int32_t& changeCounter() const override { return changeCounter_; }
    void incrementChangeCounter() override { ++changeCounter_; }
    QString applyDepletion() override;
    QString applyDepletionFile(double initialPressure, const QVector<double>& zonePressures, int nx, int ny, int nz,
                               double dx, double dy, double dz, const DCube& gridExtent, const DCube& filterExtent,
                               double x0, double y0, double z0, const DVect3& translation, bool feet,
                               bool uniformGrid) override;
    void refreshSpringValues() override;
    void jointPlaneAverage(const ISpring* spring, double radius, double& scalar, DVect3& vector) override;
    double springJointArea(const ISpring* spring) const override;
    QString importTarqaBlockModel(QString& resultText, bool globalCoordinates) override;
    void resetInactiveFluidElements() override;
    void setSegmentTemperatures(ModelData* model, const QStringList& segmentTemperatures) override;
    double matrixTimeStep() const override { return matrixTimeStep_; }
    const uint64_t& nodeStateWord(int64_t i) const override { return nodeAt(i).state_; }
    const NodeArray& nodeArray() const override { return nodes_; }
    NodeArray& nodeArray() override { return nodes_; }
    void applyStatisticalJointSet(SpringList* springVector, const std::vector<Spring*>* springList,
                                  NodeArray& nodes, std::vector<JointCandidate>& candidates,
                                  const JointSetStat& set, int32_t totalJoints, int32_t jointNumber,
                                  std::vector<JointSetStat>& generatedJoints, const int32_t& jointIdSource) override;
    void applyTriangleJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetDFN& set, int32_t totalJoints,
                               int32_t setNumber, bool progress, bool noSpringVector) override;
    void applyDxfJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetDXF& set, int32_t totalJoints,
                          int32_t setNumber, bool progress, bool noSpringVector) override;
    void applyFracmanJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetFracman& set, int32_t totalJoints,
                              int32_t setNumber, bool progress, bool noSpringVector) override;
    void applyRectangularJointSet(SpringBucket& cells, NodeArray& nodes, const JointSetRect& set,
                                  int32_t totalJoints, int32_t setNumber, bool progress,
                                  bool noSpringVector) override;
    bool passesSeamFilter(const DVect3& point, const JointSet& set) const override;
    void applyDiskJoint(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes,
                        std::vector<JointCandidate>& candidates, const DVect3& centre, const DVect3& normal,
                        const Distribution& radius, double areaRatio, JointProp* joint,
                        std::vector<JointSetStat>& generatedJoints, const JointSetStat& set, double dip,
                        double dipDirection) override;
    void applyRectangleJoint(SpringList* springVector, const std::vector<Spring*>* springList, NodeArray& nodes,
                             const DVect3& centre, const DVect3& normal, double length, double width,
                             JointProp* joint, std::vector<JointSetStat>& generatedJoints, const JointSetStat& set,
                             double dip, double dipDirection) override;
    void applyFacetJoint(SpringBucket& cells, NodeArray& nodes, const DVect3& v1, const DVect3& v2, const DVect3& v3,
                         const DVect3& e1, const DVect3& e2, JointProp* joint, double aperture,
                         double normalStiffness, double shearStiffness, bool impermeable,
                         bool excludeFromSubLattice, bool noSpringVector) override;
    void applyFractureJoint(SpringBucket& cells, NodeArray& nodes, const JointFracture& fracture,
                            const JointSet& set, const QString& name, int32_t jointId, int32_t jointNumber,
                            int32_t fractureNumber, bool noSpringVector) override;

    // ---- State ----
    std::vector<PbrickNode> brickNodes_; // the periodic brick's node records
    ModelData* modelData_ = nullptr;     // not owned; set by the model initialisation
    NodeArray nodes_;                    // owned nodes
    SpringList springs_;                 // owned springs
    QList<QByteArray> recordList_;
    double timeStepEstimate_ = 0.0;      // s, mechanical time step
    double matrixTimeStep_ = 0.0;        // s
    // Model time at the last fluid step, conduction step bound, thermal time,
    // the part of it covered by conduction steps and by advection steps.
    double stepClocks_[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
    OwnedPart<NodeBucket> nodeCells_;
    OwnedPart<SpringBucket> springCells_;
    Pbrick brickHeader_;
    std::vector<LatticeMaterial> materials_;
    int32_t materialCount_ = 0;
    std::unique_ptr<CalibrationState> calibrationState_;
    QVector<JointProp*> jointProps_;     // owned
    DVect3 vectorA_;
    DVect3 vectorB_;
    morvel::IKernelOutput* output_ = nullptr; // not owned
    std::atomic<int32_t> brokenSpringCount_{0};
    std::vector<Clust*> clusters_;       // owned, in creation order
    std::vector<Borehole*> boreholes_;   // owned, in creation order
    QHash<int64_t, SpringML*> springIndex_;
    bool spin_ = true;
    int32_t nextSpringId_ = 0;
    bool microseismicityActive_ = false;
    int32_t microseismicEventType_ = 0;
    bool flag_ = false;
    // Acoustic-emission store.
    TensionEventVector tensionEvents_;
    std::vector<AESlipJoint*> slipEvents_;
    QHash<int64_t, AETensionEvent*> eventHash_;
    CheapSpinLock eventLock_;
    QList<AETensionEvent*> eventListA_;
    QList<AESlipJoint*> eventListB_;
    GuardedValues valueArrays_[4];
    GuardedClusterMap clusterMaps_[2];
    GuardedFailures failureLatencyList_;
    GuardedSprings clusterSprings_;
    QHash<int64_t, int64_t> hash_;
    std::vector<std::vector<double>> springGroups_;
    int32_t changeCounter_ = 1;
    int32_t maxSpringCandidates_ = 0;
    int32_t maxLatencyListSize_ = 0;
    QMap<int64_t, double> mapA_;
    QMap<int64_t, double> mapB_;
    MPI_Datatype clusterPairType_ = MPI_DATATYPE_NULL;
    std::vector<std::pair<double, double>> clusterSendBuffer_;    // one pair per cluster
    std::vector<std::pair<double, double>> clusterReceiveBuffer_; // one pair per cluster and process
    std::unordered_set<int> indexSet_;   // scratch set of spring-cell numbers
    OwnedPart<SourceElement> sourceElement_; // velocity source of a calibration test; null for none
    // Resolution (m) of each specification createVarResNodes was given, by
    // index; the region number of a specification node minus
    // Node::secondRegionFamily indexes it. Generation scratch, not saved.
    std::vector<double> specificationResolutions_;

private:
    void progress(morvel::IKernelOutput* sink, int code, const QString& text) const;
    void destroyNodes();
    void destroySprings();
    void clearModelBackLinks();
};

} // namespace morvellattice
