/*
 * Turns one box zone of the sub-lattice on and off and frees what it owns. setActive is the
 * driver: on the way up it runs buildSprings first, then flips the flag, then tells the faces. The
 * springs belong to the zone and die in deleteSprings, while faces and grid are borrowed and must
 * outlive it.
 */
#include "sublattice/ZoneSB.h"

#include "sublattice/Face.h"
#include "sublattice/GridSB.h"

#include "core/NodeSB.h"
#include "core/SpringSB.h"
#include "model/UnitFactors.h"

namespace morvellattice {

ZoneSB::ZoneSB(GridSB* grid) : grid_(grid) {}

ZoneSB::~ZoneSB() {
    nodeIndices_.clear();
    deleteSprings();
}

// The cast matters: the IZoneSB part sits at its own address inside the object, so a void pointer
// to it must not be taken from plain this.
const void* ZoneSB::convertToType(uint32_t type) const {
    if (type == typeCode) return this;
    if (type == interfaceTypeCode) return static_cast<const IZoneSB*>(this);
    return Thing::convertToType(type);
}

double ZoneSB::getVolume(bool fieldUnits) const {
    const DVect3 size = box_.size();
    const double volume = size.x() * size.y() * size.z();
    return units::shown(volume, fieldUnits, units::cubicFeetPerCubicMetre);
}

// Leaves out untouched for an index above 5 or a missing face.
void ZoneSB::getFaceData(uint32_t i, FaceCorners& out) const {
    if (i > 5 || !faces_[i]) return;
    for (int c = 0; c < 4; ++c)
        out.corner[c] = faces_[i]->corners()[c];
}

IFace* ZoneSB::getFace(uint32_t i) const { return faces_[i]; }

void ZoneSB::getGridIndices(int32_t& i, int32_t& j, int32_t& k) const {
    const int32_t* n = grid_ ? grid_->zoneCounts() : nullptr;
    if (!n || index_ < 0 || n[0] <= 0 || n[1] <= 0) {
        i = j = k = -1;
        return;
    }
    // With 4 x 3 zones per layer, index 17 gives i = 1, j = 4 % 3 = 1, k = 17 / 12 = 1.
    i = index_ % n[0];
    j = (index_ / n[0]) % n[1];
    k = index_ / (n[0] * n[1]);
}

const INode* ZoneSB::getNode(uint32_t index) const { return grid_->gridNode(index); }

NodeSB* ZoneSB::getGridNode(uint32_t index) const { return grid_->gridNode(index); }

void ZoneSB::setActive(bool active, std::vector<SpringSB*>* newSprings) {
    if (active_ == active) return;
    if (active) buildSprings(newSprings);
    active_ = active;
    for (Face* f : faces_)
        if (f) f->setSideActive(active, *this);
}

void ZoneSB::reset() {
    active_ = false;
    strainedSprings_.store(0);
    totalSprings_ = 0;
    clearNodeLists();
    deleteSprings();
}

void ZoneSB::deleteSprings() {
    for (const ISpring* s : springs_)
        delete static_cast<const SpringSB*>(s);
    springs_.clear();
}

void ZoneSB::clearNodeLists() {
    nodeIndices_.clear();
    for (Face* f : faces_)
        if (f) f->clearSideNodes(*this);
}

} // namespace morvellattice
