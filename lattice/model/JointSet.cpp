/*
 * Copies the fields common to all joint sets; derived classes call this assignment before copying
 * their own members. A field left out of operator= is lost in copy construction and clone as well,
 * since both end up there.
 */
#include "model/JointSet.h"

namespace morvellattice {

JointSet::JointSet(const JointSet& o) { *this = o; }

JointSet& JointSet::operator=(const JointSet& o) {
    if (this == &o) return *this;
    description = o.description;
    referencePoint = o.referencePoint;
    // The virtual call lets the source's dynamic type choose the aperture, so the copy's own field
    // can differ from o.aperture.
    aperture = o.distribution();
    number = o.number;
    tensileStrength = o.tensileStrength;
    cohesion = o.cohesion;
    friction = o.friction;
    normalStiffness = o.normalStiffness;
    shearStiffness = o.shearStiffness;
    dilationAngle = o.dilationAngle;
    zeroDilationSlip = o.zeroDilationSlip;
    auxiliaryList = o.auxiliaryList;
    auxiliaryFlag = o.auxiliaryFlag;
    filename = o.filename;
    usesGlobalCoordinate = o.usesGlobalCoordinate;
    itemId = o.itemId;
    label = o.label;
    crackInitialization = o.crackInitialization;
    impermeable = o.impermeable;
    excludeFromSubLattice = o.excludeFromSubLattice;
    gap = o.gap;
    fromWellTrajectoryBuild = o.fromWellTrajectoryBuild;
    return *this;
}

JointSet::~JointSet() = default;

const Distribution& JointSet::distribution() const { return aperture; }

JointSet* JointSet::clone() const { return new JointSet(*this); }

} // namespace morvellattice
