#pragma once
// A slab around a plane that carries a lattice of its own. It never removes
// a node: a point strictly closer than halfThickness to the mid-plane gets
// 0x8000000000 when ownResolution is set; without ownResolution the region
// has no effect at all.

#include "generation/Exclude.h"

namespace morvellattice {

class InfinitePlaneExclude : public Exclude {
public:
    InfinitePlaneExclude() { kind = Plane; }

    // Angles in radians; planeNormal = (sin d sin b, sin d cos b, cos d).
    void setGeometry(double dip, double dipDirection, const DVect3& point, double halfThickness, bool ownResolution,
                     const void* owner);

    bool testPoint(const DVect3& point, uint64_t& bits, double scale, bool useModelBox) override;

    DVect3 point;       // a point of the mid-plane, m
    DVect3 planeNormal; // unit
    double halfThickness = 0.0;
};

} // namespace morvellattice
