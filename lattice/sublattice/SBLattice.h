#pragma once
// The sub-lattice: a second, finer lattice of nodes and springs inside the
// model's sub-lattice box, built zone by zone in its grid (GridSB). Only
// active zones take part in the mechanics. It is a Lattice so that readers
// walking lattices through ILattice see it like the main one, but its nodes
// (NodeSB) live in the grid's node list and its springs (SpringSB) in the
// zones' lists, not in the lattice's own containers.
//
// The model owns one from the end of its initialisation when "subgrid
// active" is on, and after a restore whose state holds an active one.
//
// One mechanical iteration with an active sub-lattice (Global's mechanical
// step): stepsSinceActivation_ += 1, updateLattice (activates the zones the
// main lattice's cracks requested), then, while some zone is active,
// interpolateVel, forceDisplacement and lawOfMotion, all with the main
// lattice's time step and after the main lattice has moved. The coupling
// is one way: no main-lattice value is ever written.
//
// Units: SI. R below is the main lattice's resolution (the model's), which
// the sub-lattice steps use; the nodes carry their own size factor s.
//
// Threads: built, switched, saved and restored on the thread that drives
// the model. The per-zone passes run on the worker pool, one zone per call
// (ZoneVector::runPerZone). A spring's force goes to its slot; each node
// then sums its springs' slots in a fixed order (the springs of the active
// zones in zone and list order), so the node sums, and every result, are
// the same bits at any thread count.

#include "assembly/Lattice.h"
#include "sublattice/JointKeyMap.h"

#include "gorsk/Vector.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace morvellattice {

class Archive;
class Global;
class Grid;
class GridSB;
class JointProp;
class ModelData;
class NodeSB;
class SpringSB;
class ZoneSB;

namespace sblatticedetail {
// Constructing a Lattice resets the process-wide cluster id counter; the
// sub-lattice is built beside a main lattice whose clusters hold ids, so
// the counter is read before and put back after (SBLattice's constructor).
struct ClusterIdKeeper {
    ClusterIdKeeper() : keptClusterId(Lattice::nextClusterId() - 1) {}
    int32_t keptClusterId;
};
} // namespace sblatticedetail

class SBLattice final : private sblatticedetail::ClusterIdKeeper, public Lattice {
public:
    // (joint number, JID) -> the shared joint property; the JID is the
    // joint's identity in its set (JointProp::jointIndex_), the key
    // Lattice::createJointProp asks for.
    using JointKey = std::pair<uint32_t, int32_t>;
    using JointKeyMap = morvellattice::JointKeyMap; // sublattice/JointKeyMap.h

    // The factor on sub-lattice node inertia (process-wide, 1.0 at start);
    // Global::computeSubLatticeTimestep sets it, the state file keeps it.
    static double massScale;

    // Empty grid, resolution 1 m, active, the model description pointer of
    // model's main lattice (none without model or main lattice).
    SBLattice(morvel::IKernelOutput* output, const Global* model);
    // "Destructing Sub-Lattice" (progress code 90), then the grid goes.
    ~SBLattice() override;

    // From the model description: resolution = "subgrid resolution" x
    // 0.3048 (field units) or x 0.01 (cm); active and the DXF-seam option.
    // Inactive: stops there with an empty grid. Active: the main lattice's
    // spin flag, the periodic brick of programDirectory (as the main
    // lattice reads it: the file beside the program, else the built-in
    // copy), then the grid's zones, nodes and connectivity with edge
    // zoneSize(global). Progress "Creating Sub-Lattice".
    void create(ModelData& model, Global& global, const QString& programDirectory);
    // e x resolution / 0.2, e the longest edge of the main lattice's brick
    // (0.2 m the brick's own resolution). 0 without a main lattice.
    double zoneSize(const Global& model) const;

    // ---- The run (SBLatticeMechanics.cpp) ----

    // Activates every inactive zone with a request (first counter > 0), in
    // zone order, resetting stepsSinceActivation_; zeroes both counters of
    // each zone visited. Pumps the driver's events after each activation
    // and every 100 zones; a cancel stops the scan (later zones keep their
    // requests). In a split run the requests are agreed first and a cancel
    // at any of those pumps on any rank stops the scan after the same zone
    // on all and cancels the run on all. After an activation: the model's time step
    // (Global::computeSubLatticeTimestep) and the driven marks. Returns
    // whether some zone is active.
    bool updateLattice(Global& global);
    // Driven nodes (bit 44) on the boundary faces of active zones:
    // v = 0.2 (T - U) / dt, T the inverse-distance mean (weight min(1e4,
    // 1/d), 1e4 at d = 0) of the nearest main nodes' total displacement (0
    // without any), U the node's own; v = 0 when the main dt <= 0.
    void interpolateVel(const Lattice& main);
    // Every intact spring of the active zones whose nodes are both active:
    // unbreakable exactly when it touches a driven node, then its law; the
    // nodes then take their springs' forces.
    void forceDisplacement(Global& global);
    // One spring's law with its forces added to both nodes at once (under
    // each node's lock, one after the other). fromDisplacement: the
    // relative total displacement is the whole increment (zone building).
    // model gives the spring law's constants.
    void springForceDisplacement(const Global& model, SpringSB& spring, NodeSB& node1, NodeSB& node2,
                                 bool fromDisplacement);
    // The same for each spring of `springs` not skipped or inactive, in
    // order, its end nodes those of `grid`, with the constants read once.
    void springForceDisplacement(const Global& model, const std::vector<Spring*>& springs, const GridSB& grid,
                                 bool fromDisplacement);
    // Per active node (not ghost, bits 31 and 42 clear), w = m s massScale
    // (m the material's lattice mass): unless driven, v += damped(F) dt /
    // (s_m w) with 0.7 local damping; sums restart with the weight -g w s^2
    // along z; u, U += v dt (p stays); with spin, omega likewise with
    // inertia w 0.1 R^2 s_m s.
    void lawOfMotion(Global& global);
    // Smallest sqrt(m s / k) (and sqrt(s m s 0.1 R^2 / kr) with rotational
    // stiffness) over the active nodes of the active zones, unscaled; 1e20
    // when no node qualifies. In a split run the minimum over all ranks
    // (collective: every rank calls it at the same point). model gives the
    // main lattice (none: 1e20), the resolution and the spring law.
    double computeTimestep(const Global& model);
    // Clears bit 44 on the nodes of every active zone, then sets it on
    // those in the zone's side list of one of its boundary faces.
    void markDrivenNodes();
    // Every node of nodes restarts from the main lattice's nodes (mainNodes):
    // velocity and total displacement = the inverse-distance means of its
    // nearest main nodes (0 without any). Exception "Neighbor index out of
    // bounds" for an index not below the main node count (before any node
    // changes).
    void transferLatticeState(const NodeArray& mainNodes, const std::vector<NodeSB*>& nodes);
    // The main lattice's request: the first counter of every zone that the
    // cube centred at centre with half edge halfEdge (m) meets goes up by
    // one (atomic; from the spring laws' workers).
    void requestZones(const DVect3& centre, double halfEdge);

    // ---- Zone switches for the facade and the model ----

    // Switches every zone of the grid met by box whose flag differs; when
    // the set is not empty the model's time step follows. Returns whether
    // the box met a zone.
    bool activateZonesInBox(const DCube& box, bool active, Global& global);
    // Every zone in order.
    void setZonesActive(bool active);
    // The grid's placeholders made full and its springs' main-lattice links
    // rebuilt, with the nodes' neighbour lists when rebuildNeighbours.
    void refreshZones(bool rebuildNeighbours);

    // ---- State file and exports ----

    // resolution, massScale, active (doubles and bool), the joint-property
    // section of the sub-lattice's own list; on restore the joint map is
    // rebuilt from the list. When active, the grid follows (then the driven
    // marks on restore), the DXF-seam option and, from minor 38 on,
    // stepsSinceActivation_ (int32; a negative count is refused).
    void archive(ModelData* model, Archive& ar, Global& global);
    // The export grid over the model box with the model's zone-grid
    // spacing, then every spring of every zone mapped into it.
    void buildZoneExport(Grid& grid, Global& global, const ModelData& model);

    // ---- Joint properties shared with the main lattice ----

    // The property of (number, id), created with a new record's defaults
    // and appended to this lattice's list when missing; index = its place.
    JointProp* findOrCreateJointProp(uint32_t number, int32_t id, int32_t& index);
    // map[p] = (number, id) of every joint property p of main not yet in map.
    static void collectLatticeJointKeys(const QVector<JointProp*>& mainJoints, JointKeyMap& map);
    // This lattice's list replaced by copies of main's, in main's order;
    // then the grid's springs refreshed (neighbour lists rebuilt) and
    // remapped onto the copies before the old records go.
    void rebuildJointProps(const QVector<JointProp*>& mainJoints);
    // Springs pointing at a key of map point at main's property of the same
    // (number, id) when it has one.
    void remapSpringJointProps(const QVector<JointProp*>& mainJoints, const JointKeyMap& map);
    // Ties a sub-lattice that was set aside while the main lattice was
    // rebuilt to main, the rebuilt one: springs pointing at a property of
    // the old main lattice (a key of oldKeys, which may be freed by now and
    // is never read) point at main's property of the same (number, id), or
    // at none when main has no such joint; then this lattice's properties
    // become copies of main's (rebuildJointProps: the springs' links to
    // main's springs and the nodes' nearest main nodes made anew); the
    // model description and output are main's.
    void rebindToLattice(const Lattice& main, const JointKeyMap& oldKeys);

    // ---- ILattice ----
    const Lattice* lattice() const override { return this; }
    bool isSubLattice() const override { return true; }
    int64_t nodeCount() const override;
    // The grid's node i, null for an empty entry; i is not range-checked.
    const INode* node(int64_t i) const override;
    // The grid's node i (m, ft with fieldUnits); std::out_of_range outside
    // the grid's nodes or for an empty entry, as the main lattice's.
    DVect3 nodePosition(int64_t i, bool fieldUnits) const override;
    bool hasActiveFluidJoint(const ISpring* spring) const override;
    const NodeArray& nodeArray() const override;
    NodeArray& nodeArray() override;

    GridSB& grid() { return *grid_; }
    const GridSB& grid() const { return *grid_; }

    double resolution_ = 1.0; // m
    bool active_ = true;
    // Main mechanical iterations since an update last activated a zone; no
    // sub-lattice spring fails until it exceeds failureGraceIterations.
    // Saved after the grid from state minor 38 on; a restore of an older
    // file takes the zones as settled.
    std::atomic<int32_t> stepsSinceActivation_{0};
    static constexpr int32_t failureGraceIterations = 50;
    bool addDxfSeamsWithNeighborInfo_ = true;
    std::map<JointKey, JointProp*> jointPropMap_; // points into the joint-property list

    // The springs of the active zones, in zone and list order, with their
    // force slots, and each node's springs in that order (built on the
    // driving thread whenever the active zones or their spring lists
    // changed; SBLatticeMechanics.cpp).
    struct SpringSlots;

private:
    void archiveIterationsSinceActivation(Archive& ar);
    void ensureSlots();
    void gatherNodeForces();

    std::unique_ptr<GridSB> grid_;
    std::unique_ptr<SpringSlots> slots_;
};

} // namespace morvellattice
