#pragma once
// A face of the sub-lattice grid: the rectangle between two neighbouring
// zones (or a zone and the outside), shared by both. Side A holds the lower
// zone (filled first), side B the upper one; a face on the grid boundary has
// side A only. Each side keeps an active flag and the grid node indices of
// its zone's nodes near the face; activeSides counts the set flags, so the
// face is a boundary face exactly when one of its zones is active and the
// other inactive or absent.
//
// Corners of a face at constant c on its axis (0/1: lower/upper value of
// the other two coordinates):
//   x faces (c, y0, z0), (c, y1, z0), (c, y1, z1), (c, y0, z1);
//   y faces (x0, c, z0), (x1, c, z0), (x1, c, z1), (x0, c, z1);
//   z faces (x0, y0, c), (x1, y0, c), (x1, y1, c), (x0, y1, c).
//
// Built, switched and cleared on the thread that drives the model; the
// per-side lock guards appends to a side's node list from the per-zone
// passes.

#include "sublattice/IFace.h"

#include "gorsk/CheapSpinLock.h"
#include "gorsk/Vector.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class Archive;
class GridSB;
class ZoneSB;

struct FaceSide {
    FaceSide() = default;
    // Copies flag, list and zone index; each side keeps its own lock.
    FaceSide(const FaceSide& o) : active(o.active), nodes(o.nodes), zone(o.zone) {}
    FaceSide& operator=(const FaceSide& o) {
        active = o.active;
        nodes = o.nodes;
        zone = o.zone;
        return *this;
    }

    uint8_t active = 0;
    std::vector<int32_t> nodes; // grid node indices
    int32_t zone = -1;          // zone index, -1 while the side is free
    CheapSpinLock lock;
};

class Face final : public IFace {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };

    // The face of box on axis at its lower (upper = false) or upper side.
    Face(GridSB* grid, const DCube& box, Axis axis, bool upper);
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
    ~Face() = default;

    // IFace
    bool isBoundary() const override { return activeSides_ == 1; }
    const std::vector<int32_t>* getSide(const IZoneSB& zone) const override;
    const INode* getNode(uint32_t index) const override;

    // A free side for zone: side A while it is free, else side B; Exception
    // "Error polulating face side" when both are taken.
    void addZone(const ZoneSB& zone);
    void populateSide(const FaceSide& side);
    // The node list of zone's side; null when zone is on neither side.
    std::vector<int32_t>* sideNodes(const ZoneSB& zone);
    // Sets the active flag of zone's side to active, counting the change in
    // activeSides; nothing when zone is on neither side or the flag has
    // that value.
    void setSideActive(bool active, const ZoneSB& zone);
    void clearSideNodes(const ZoneSB& zone);
    // Appends grid node index to zone's side list under the side's lock and
    // widens the node box by its position (outside the lock); nothing when
    // zone is on neither side.
    void addSideNode(const ZoneSB& zone, int32_t index);
    // Both sides: flags clear, lists empty, count 0; zone indices kept.
    void resetSides();
    // The face in the state file (GridSBArchive.cpp): active sides, the
    // four corners, the node box, then each side's zone index and flag; the
    // side lists are not stored. A restore checks the count (0 to 2) and
    // that each zone index is -1 or one of zoneCount zones.
    void archive(Archive& ar, int32_t zoneCount);

    const FaceSide& sideA() const { return a_; }
    const FaceSide& sideB() const { return b_; }
    int32_t activeSides() const { return activeSides_; }
    const DVect3* corners() const { return corners_; }
    const DCube& nodeBox() const { return nodeBox_; }
    GridSB* grid() const { return grid_; }

private:
    FaceSide* sideOf(int32_t zoneIndex);
    const FaceSide* sideOf(int32_t zoneIndex) const;

    FaceSide a_;
    FaceSide b_;
    int32_t activeSides_ = 0;
    DVect3 corners_[4];
    DCube nodeBox_; // of the nodes in the side lists
    GridSB* grid_;
};

} // namespace morvellattice
