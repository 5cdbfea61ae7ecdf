#pragma once
// A triangular prism: the triangle a0, a1, a2 extruded by length along the
// dip vector to b0, b1, b2. It never removes a node and never carries its
// own lattice: a point inside (faces included) gets 0x40000000, other bits
// are left as they are.
//
// The face tests hold for interior points when (a1 - a0) x (a2 - a0)
// points against the extrusion, i.e. the triangle is counter-clockwise seen
// from the side it is not extruded towards; with the corners in the other
// order the prism contains nothing.

#include "generation/Exclude.h"

namespace morvellattice {

class TriangExclude : public Exclude {
public:
    TriangExclude() { kind = Prism; }

    // Angles in radians, length in m.
    void setGeometry(double dip, double dipDirection, const DVect3& point0, const DVect3& point1, const DVect3& point2,
                     double length, const void* owner);

    bool testPoint(const DVect3& point, uint64_t& bits, double scale, bool useModelBox) override;

    DVect3 vertices[6];  // a0, a1, a2, b0, b1, b2
    double length = 0.0; // m
};

} // namespace morvellattice
