#pragma once
// A sector of a cylinder. It never removes a node; a point inside gets
// 0x8000000000 (ownResolution) or 0x40000000, other bits are left as they
// are.
//
// Inside: with a = axisEnd - axisStart, d = point - axisStart,
//   0 <= t = a.d/|a| <= |a|, the distance from the axis <= radius, and the
//   angle phi about the axis, measured from a x planeNormal (phi = 0)
//   towards planeNormal (phi = 90 deg) in [0, 2 pi), <= angle.
// Ends, mantle and phi = angle belong to the region; angle 2 pi is the
// whole cylinder. A region without volume (axis of length 0, radius 0, or
// an axis parallel to planeNormal) contains nothing.

#include "generation/Exclude.h"

namespace morvellattice {

class ArcExclude : public Exclude {
public:
    ArcExclude() { kind = Arc; }

    // dip, dipDirection in radians; rotation and angle in degrees; length
    // and thickness (the diameter) in m. The axis runs from origin to
    // origin turned about z by rotation plus length times the dip vector.
    void setGeometry(double dip, double dipDirection, const DVect3& origin, double rotation, double length,
                     double angle, double thickness, bool ownResolution, const void* owner);

    bool testPoint(const DVect3& point, uint64_t& bits, double scale, bool useModelBox) override;

    double length = 0.0; // m
    double angle = 0.0;  // radians
    double radius = 0.0; // m
    DVect3 axisStart, axisEnd;
    DVect3 planeNormal; // unit normal of the dip plane times radius
};

} // namespace morvellattice
