/*
 * Gives a face its corner rectangle and keeps one record for each of the two zones it separates,
 * found by zone index. A zone has to be added before its flag or node list can change; for a zone
 * on neither side the calls do nothing or return null. The count of active sides moves together
 * with the flags, which lets the boundary test be a single comparison.
 */
#include "sublattice/Face.h"

#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "core/NodeSB.h"

#include "gorsk/Exception.h"

#include <mutex>

namespace morvellattice {

Face::Face(GridSB* grid, const DCube& box, Axis axis, bool upper) : grid_(grid) {
    const DVect3& lo = box.lower();
    const DVect3& hi = box.upper();
    const double c = upper ? hi[axis] : lo[axis];
    // Each step around the rectangle changes one coordinate, so consecutive corners, and the last
    // with the first, share an edge.
    switch (axis) {
    case X:
        corners_[0] = DVect3(c, lo.y(), lo.z());
        corners_[1] = DVect3(c, hi.y(), lo.z());
        corners_[2] = DVect3(c, hi.y(), hi.z());
        corners_[3] = DVect3(c, lo.y(), hi.z());
        break;
    case Y:
        corners_[0] = DVect3(lo.x(), c, lo.z());
        corners_[1] = DVect3(hi.x(), c, lo.z());
        corners_[2] = DVect3(hi.x(), c, hi.z());
        corners_[3] = DVect3(lo.x(), c, hi.z());
        break;
    case Z:
        corners_[0] = DVect3(lo.x(), lo.y(), c);
        corners_[1] = DVect3(hi.x(), lo.y(), c);
        corners_[2] = DVect3(hi.x(), hi.y(), c);
        corners_[3] = DVect3(lo.x(), hi.y(), c);
        break;
    }
}

FaceSide* Face::sideOf(int32_t zoneIndex) {
    // A free side holds -1, so without this test an index of -1 would match a side that has no
    // zone.
    if (zoneIndex < 0) return nullptr;
    if (a_.zone == zoneIndex) return &a_;
    if (b_.zone == zoneIndex) return &b_;
    return nullptr;
}

const FaceSide* Face::sideOf(int32_t zoneIndex) const { return const_cast<Face*>(this)->sideOf(zoneIndex); }

const std::vector<int32_t>* Face::getSide(const IZoneSB& zone) const {
    const FaceSide* side = sideOf(static_cast<const ZoneSB&>(zone).index());
    return side ? &side->nodes : nullptr;
}

const INode* Face::getNode(uint32_t index) const { return grid_->gridNode(index); }

void Face::addZone(const ZoneSB& zone) {
    FaceSide side;
    side.zone = zone.index();
    populateSide(side);
}

void Face::populateSide(const FaceSide& side) {
    // Adding one zone twice to an empty face would take both sides, and sideOf would then reach
    // side A only.
    if (a_.zone == -1)
        a_ = side;
    else if (b_.zone == -1)
        b_ = side;
    else
        throw Exception("Error polulating face side");
}

std::vector<int32_t>* Face::sideNodes(const ZoneSB& zone) {
    FaceSide* side = sideOf(zone.index());
    return side ? &side->nodes : nullptr;
}

void Face::setSideActive(bool active, const ZoneSB& zone) {
    FaceSide* side = sideOf(zone.index());
    // Leaving early on an unchanged flag keeps the count true: activating the same zone twice
    // still gives 1, so the face stays a boundary.
    if (!side || bool(side->active) == active) return;
    side->active = active ? 1 : 0;
    activeSides_ += active ? 1 : -1;
}

void Face::clearSideNodes(const ZoneSB& zone) {
    if (FaceSide* side = sideOf(zone.index())) side->nodes.clear();
}

void Face::addSideNode(const ZoneSB& zone, int32_t index) {
    FaceSide* side = sideOf(zone.index());
    if (!side) return;
    // gridNode throws for an index beyond the nodes, and -1 becomes 4294967295 in the cast, so a
    // bad index leaves the list as it was.
    const DVect3 p = grid_->gridNode(uint32_t(index))->pos();
    {
        std::lock_guard<CheapSpinLock> guard(side->lock);
        side->nodes.push_back(index);
    }
    nodeBox_.expand(p);
}

void Face::resetSides() {
    activeSides_ = 0;
    // The zone indices have to survive, because sideOf finds a side by them when its zone is
    // activated again.
    for (FaceSide* side : {&a_, &b_}) {
        side->nodes.clear();
        side->active = 0;
    }
    nodeBox_ = DCube();
}

} // namespace morvellattice
