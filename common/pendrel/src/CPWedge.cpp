/*
 * Keeps two plane normals and derives their common axis and one trimming vector per plane, with
 * which CPMultiPlane bounds the cut surface.
 */
#include "CPWedge.h"

#include "CPMultiPlane.h"

namespace morvel3d {

CPWedge::CPWedge() {
    setNormal(0, DVect3(1, 0, 0));
    setNormal(1, DVect3(0, 1, 0));
}

Orientation3 CPWedge::getOrientation(int index) const { return Orientation3(getNormal(index == 1 ? 1 : 0)); }

void CPWedge::updateAxes() {
    axis01_ = multiplane::normalise(getNormal(1).cross(getNormal(0)));
    inward01_ = getNormal(0).cross(axis01_);
    inward10_ = axis01_.cross(getNormal(1));
}

void CPWedge::initialize(const DVect3& origin, const DVect3& a, const DVect3& b) {
    setOrigin(origin);
    // With a = x and b = y, plane 0 gets the normal z and plane 1 the normal x.
    setNormal(0, a.cross(b));
    setNormal(1, a);
}

multiplane::Inward CPWedge::inwardVectors() const {
    // The second slot of each plane stays null, and the count of 1 keeps it from being read.
    multiplane::Inward in{};
    in.vectors[0][0] = &inward01_;
    in.vectors[1][0] = &inward10_;
    in.count = 1;
    return in;
}

} // namespace morvel3d
