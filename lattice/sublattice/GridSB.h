#pragma once
// The sub-lattice grid: nx x ny x nz box-shaped zones over the sub-lattice
// box of the model description ("subgrid extent", x 0.3048 in field units),
// the faces between them, and the sub-lattice nodes. Zone (i, j, k) is zone
// i + nx (j + ny k), created x fastest; its box runs from origin + (i, j, k)
// x cell to that plus one cell.
//
// Per axis n = floor(L / zone size), 1 when that is below 2, so a zone is at
// least the zone size wide and less than twice as wide (one zone of width L
// when L is below the zone size); cell = L / n.
//
// Lookup: a point belongs to the zone whose half-open box [lower, upper)
// holds it, the grid's upper faces to the last zone of their axis; a point
// outside the closed grid box (or NaN) has none (-1).
//
// Faces: zone (i, j, k) takes its x-min, y-min and z-min faces from the
// lower neighbour (created when it has none) and creates its three upper
// faces, so an interior face is one object with the lower zone on side A and
// the upper on side B: (nx + 1) ny nz + nx (ny + 1) nz + nx ny (nz + 1) faces.
//
// Built, switched and cleared on the thread that drives the model; the
// zones' per-zone passes run through zones().runPerZone.

#include "sublattice/NodeConnectivity.h"
#include "sublattice/ZoneVector.h"

#include "zones/IGrid.h"

#include "cells/NodeBucket.h"
#include "core/NodeArray.h"

#include "gorsk/Vector.h"

#include <cstdint>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Archive;
class Face;
class Global;
class JointProp;
class Lattice;
class ModelData;
class NodeSB;
class SpringSB;
class ZoneSB;

class GridSB final : public IGrid {
public:
    using ZoneSet = std::unordered_set<ZoneSB*>;

    GridSB() = default;
    GridSB(const GridSB&) = delete;
    GridSB& operator=(const GridSB&) = delete;
    // Full clear.
    ~GridSB();

    // IGrid
    // std::out_of_range "invalid vector subscript" outside the zone list.
    IZone* zone(int32_t index) const override;
    int32_t zoneCount() const override { return int32_t(zones_.size()); }
    int32_t locateZone(const DVect3& point) const override { return findZoneIndex(point); }
    // Springs of zoneA that join the same two nodes as a spring of zoneB:
    // test 3 (opposite order, first 29 listed) and test 4 (either order,
    // pair by pair, stops after 31), lines joined by "\n". A null zone
    // counts as one without springs.
    QString checkConnectivity(const IZone* zoneA, const IZone* zoneB) const override;
    // The sub-lattice zones keep no computed data.
    void resetZoneData() override {}
    int32_t nodeCount() const override { return int32_t(nodes_.size()); }
    // No range check; a null entry gives null.
    const INode* node(int32_t index) const override;

    // The model's "subgrid resolution" in metres: x 0.3048 (feet) with
    // "use field units", else x 0.01 (centimetres).
    static double subLatticeResolution(const ModelData& model);

    // Full clear, then the zones and faces over the model's sub-lattice box,
    // cut to global's model box (Exception when nothing is left; no cut
    // without global), with
    // zone size (m); then, unless skipNodes, the nodes and their
    // connectivity (createNodesAndConnectivityGraph). Progress "Creating
    // Sub-Lattice zones" per zone goes to output (may be null). Exception
    // for a zone size that is not a positive number, an empty or non-finite
    // box, or more zones than a 32-bit index reaches; any failure leaves the
    // grid empty.
    void createZones(const Global* global, bool skipNodes, const ModelData& model, double zoneSize,
                     morvel::IKernelOutput* output);
    // Zones and faces over box (m) with zone size (m), as createZones.
    void createZones(const DCube& box, double zoneSize, morvel::IKernelOutput* output);
    // Full (construction, restore, destruction): zones, faces, nodes,
    // connectivity and node cell space deleted; cell size, counts and
    // spring counter kept. Soft (the model's sub-lattice reset): every zone
    // inactive and without springs, counters 0, faces without side lists
    // or flags, every contact record and node flag unused again; zones,
    // faces, nodes and contact records kept, so a zone activated later
    // builds its springs anew.
    void clear(bool full);

    // The grid's section of the state file, stored or restored by the
    // archive's flag (GridSBArchive.cpp): spring counter, nodes, the
    // connectivity lists (points not yet used), every zone's box, active
    // flag and springs, every face's geometry and sides. A restore first
    // rebuilds the zones and faces from model with zoneSize, reads every
    // count and index against the bytes left and the tables it indexes
    // (Exception naming the part of the section otherwise), sets the spring
    // counter to 1 plus the springs restored, then completes the grid: node
    // cell space (not for a results file), the zones' node lists, full
    // springs for the placeholders and every zone's links to the main
    // lattice (refreshZoneSprings), the active zones' face nodes. Needs
    // global and its main lattice. The springs' joint properties are
    // global's main lattice's. In a run split over processes (collective: every process
    // calls it) each process saves its own nodes, their contact lists and
    // the springs ending in its box through rank 0 (GridSBSplitSave), or
    // reads the whole section, keeps its own and its neighbours' boxes
    // under the file positions as global ids and shrinks the grid to its
    // box before the completion; a failure on one process fails all.
    // global (may be null) gives the main lattice, the run control and the
    // model box.
    void archive(Global* global, const ModelData* model, double zoneSize, Archive& ar);
    // Node count and records; returns the count.
    int32_t archiveNodes(Archive& ar);
    void archiveConnectivity(Archive& ar);
    // The longest distance between two nodes joined by a contact (the
    // longest spring the grid has or may make), m; 0 without contacts.
    double longestContact() const;
    // Files every node index into the node list of the zone holding it;
    // Exception for a node in no zone.
    void rebuildZoneNodeLists();

    // ---- Nodes and their Voronoi contacts (GridSBNodes.cpp) ----
    //
    // makeModel, createConnectivityGraph and buildNodeCellSpace in turn; an
    // Exception is raised again as "Sub-lattice grid error creating Nodes
    // And Connectivity Graph: <its message>" (the caller clears the grid).
    // Needs the model (global; Exception "<operation> needs a model" when
    // null) and the owner's brick.
    void createNodesAndConnectivityGraph(const Global* global, const ModelData& model, morvel::IKernelOutput* output);
    // Tiles the bounding box with replicas of the owner's brick scaled by
    // s = r_sb / 0.2 (r_sb = subLatticeResolution), m = floor(L / (s edge))
    // + 1 per axis, replicas i outermost, records in file order; an image
    // record only in the outermost replica on its side of each axis it lies
    // across. A position inside the closed bounding box becomes a NodeSB
    // (material of the model's main rock, size factor r_sb / model
    // resolution, state bit 31) filed into its zone; one empty contact list
    // per node. Progress "Creating Sub-Lattice nodes".
    void makeModel(const Global* global, const ModelData& model, morvel::IKernelOutput* output);
    // The Voronoi cells of all nodes over the bounding box (not periodic):
    // every face between nodes G < I is a record on both, area and centroid
    // of the face. Progress "Creating connectivity graph" and "Adding
    // connectivity points"; Exception "Cancel by user" when the model's
    // event check reports a cancel afterwards.
    void createConnectivityGraph(const Global* global, morvel::IKernelOutput* output);
    // Appends point to node index's contact list.
    void appendConnectivityPoint(uint64_t index, const ConnectivityPoint& point);
    // Refills the node cell space over the bounding box (node volume r^3,
    // r the model's finest resolution). Progress "Building sub-lattice node
    // cell space".
    void buildNodeCellSpace(const Global* global, morvel::IKernelOutput* output);

    // ---- Zone springs (ZoneSBSprings.cpp) ----
    //
    // Rebuilds the crossing and nearest main-lattice springs of each new
    // spring, chunks of springs on the worker pool.
    void collectCrossingSprings(std::vector<SpringSB*>& springs);
    // ZoneSB::refreshSprings on every zone, one zone per pool thread.
    void refreshZoneSprings(bool withNeighbours);
    // ZoneSB::collectFaceNodes (the model's finest resolution) on every
    // active zone, in zone order on the calling thread.
    void collectActiveZoneFaceNodes();
    // ZoneSB::remapJointProperties on every zone, in zone order on the
    // calling thread (the broken marks go to shared main springs).
    void remapJointProperties(const std::map<std::pair<uint32_t, int32_t>, JointProp*>& map);

    // The sub-lattice object the grid belongs to: its brick tiles the nodes,
    // its joint-set passes cut the zones' springs. Not owned.
    void setOwner(Lattice* owner) { owner_ = owner; }
    Lattice* owner() const { return owner_; }
    NodeBucket& nodeCells() { return nodeCells_; }
    // Next spring index, then advances it.
    uint64_t takeSpringIndex() { return springCounter_++; }

    // Index of the zone holding p, -1 for none (lookup rule above).
    int32_t findZoneIndex(const DVect3& p) const;
    // Every zone whose closed box meets the closed box b.
    ZoneSet zonesInBox(const DCube& b) const;
    // The zones at the centre and along eight radii 45 degrees apart in the
    // disk's plane (normal axis), sampled at the smallest cell edge and at
    // the rim.
    ZoneSet zonesCrossedByDisk(const DVect3& centre, const DVect3& axis, double radius) const;
    // Switches the zone at p; Exception "Unable to locate zone at %1,%2,%3"
    // when p has none.
    ZoneSB* activateZoneAt(bool active, const DVect3& p);

    // Grid node; std::out_of_range "invalid vector subscript" beyond the
    // nodes.
    NodeSB* gridNode(uint32_t index) const;

    ZoneVector& zones() { return zones_; }
    const ZoneVector& zones() const { return zones_; }
    ZoneSB* zoneSB(int32_t index) const;
    const std::vector<Face*>& faces() const { return faces_; }
    NodeArray& nodes() { return nodes_; }
    const NodeArray& nodes() const { return nodes_; }
    // One list per node, same index.
    std::vector<NodeConnectivity>& connectivity() { return connectivity_; }
    const std::vector<NodeConnectivity>& connectivity() const { return connectivity_; }
    const DVect3& cellSize() const { return cell_; }
    const DVect3& origin() const { return origin_; }
    const int32_t* zoneCounts() const { return counts_; }
    const DCube& boundingBox() const { return bounds_; }
    uint64_t springCounter() const { return springCounter_; }
    void setSpringCounter(uint64_t next) { springCounter_ = next; }
    std::map<uint64_t, uint64_t>& idMap() { return idMap_; }

private:
    void buildZones(const DCube& box, double zoneSize, morvel::IKernelOutput* output);
    void createZoneFaces(ZoneSB& zone, int32_t i, int32_t j, int32_t k);
    Face* newFace(const ZoneSB& zone, int axis, bool upper);
    // Zone coordinate of x on axis: -1 outside, the last zone for the upper
    // face.
    int32_t axisCell(int axis, double x) const;

    ZoneVector zones_; // owned
    DVect3 cell_;
    DVect3 origin_;
    int32_t counts_[3] = {0, 0, 0};
    std::vector<Face*> faces_; // owned
    DCube bounds_;
    NodeArray nodes_;                            // NodeSB, owned
    std::vector<NodeConnectivity> connectivity_; // one per node
    uint64_t springCounter_ = 1;
    std::map<uint64_t, uint64_t> idMap_;
    NodeBucket nodeCells_;
    Lattice* owner_ = nullptr;
};

} // namespace morvellattice
