#pragma once
// The zone grid of the main lattice: nx x ny x nz equal box-shaped zones
// over the model box (x from -L to 0, y from -W/2 to W/2, z from -H to 0,
// in m), the zone at axis indices (i, j, k) being zone i + nx (j + ny k).
// Building sorts the lattice's springs and/or nodes into the zones; the
// zones keep references, so the grid is rebuilt whenever the lattice's node
// or spring set changes.
//
// Per axis the zone count is floor(extent / spacing), 1 when that is below
// 2 (so also for a spacing of 0 or below); the zone edge is extent / count.
//
// A point is located per axis: a coordinate below the grid's minimum or
// beyond its maximum (or NaN) on any axis is outside (-1); the zones are
// closed-open along each axis except the last, which also holds the
// maximum face.
//
// A spring whose ends lie in one zone is listed there with end code 0 and
// the owner flag; otherwise it is listed in the zone of its first end (code
// 1) and of its second end (code 2), the owner flag in the first one when
// the spring's midpoint lies there, else in the second. A spring cut by a
// joint (joint crossing beyond 1e-30) is listed once, in the zone of the
// point where it meets the joint.
//
// Built on the calling thread, the springs placed on the worker pool with
// the serial lists at any thread count; read on the calling thread only;
// no locks.

#include "zones/IGrid.h"

#include "gorsk/Vector.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvellattice {

class Global;
class ILattice;
class ISpring;
class ModelData;
class NodeArray;
class SpringList;
class ZoneExport;

class Grid : public IGrid {
public:
    Grid() = default;
    Grid(const Grid&) = delete;
    Grid& operator=(const Grid&) = delete;

    // IGrid
    // An index outside 0..zoneCount()-1 raises Exception.
    IZone* zone(int32_t index) const override;
    int32_t zoneCount() const override { return int32_t(zones_.size()); }
    int32_t locateZone(const DVect3& point) const override;
    // Nothing to check on this grid: "Operation not supported in this type of grid".
    QString checkConnectivity(const IZone*, const IZone*) const override;
    void resetZoneData() override;
    int32_t nodeCount() const override { return 0; }
    const INode* node(int32_t) const override { return nullptr; }

    // Clears the grid. Owners delete a grid through this class.
    virtual ~Grid() { clear(); }
    // Kept for the slot layout; answers 0.
    virtual int32_t reservedSlot() const { return 0; }

    // Rebuilds the grid over the model box of model (L, W, H x 0.3048 in
    // field units) with spacing (m), then sorts the springs of the global's
    // lattice (mapSprings) and its nodes (mapNodes) into it; nothing is
    // sorted without a lattice. Throws Exception "Spring location 1 is
    // outside the zone grid!", "Spring location 2 is outside the zone
    // grid!", "Spring location is outside the zone grid!" (midpoint), "Node
    // location is outside the zone grid!", or for more zones than a 32-bit
    // index reaches; the build stops there and keeps what it made so far.
    void build(Global& global, const ModelData& model, double spacing, bool mapSprings, bool mapNodes);
    // Deletes every zone (with its data); the grid then has no zones.
    void clear();
    // Sorts one spring of lattice into the zones (rules above).
    void mapSpring(const ILattice& lattice, const ISpring& spring);
    // Sorts every spring of the lattice's list into the zones, in list
    // order, as mapSpring would (ends in nodes); the springs are placed on
    // the worker pool, with the serial lists at any thread count.
    void sortSprings(const SpringList& springs, const NodeArray& nodes);
    // Appends every node of the global's lattice, in array order, to the
    // node list of the zone holding its position.
    void mapNodes(Global& global);
    // Called after a build or restore; checks nothing.
    void debugCheck() const {}

    ZoneExport* zoneExport(int32_t index) const;
    const DVect3& zoneSize() const { return zoneSize_; }      // m
    const DVect3& origin() const { return origin_; }          // m, minimum corner
    const int32_t* zoneCounts() const { return zoneCounts_; } // nx, ny, nz

private:
    // sortSprings for one window of springs and few zones: placed once, in
    // blocks of block springs, listed on the pool at per-block offsets.
    void listByBlocks(const SpringList& springs, const NodeArray& nodes, size_t block);
    // sortSprings in windows, each listed on the pool by ranges of zones.
    void listByZoneRanges(const SpringList& springs, const NodeArray& nodes);

    std::vector<ZoneExport*> zones_; // owned
    DVect3 zoneSize_;
    DVect3 origin_;
    DVect3 upper_; // maximum corner, m
    int32_t zoneCounts_[3] = {0, 0, 0};
};

} // namespace morvellattice
