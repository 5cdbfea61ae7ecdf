#pragma once
// Placement and orientation of a microcrack line: the location relative to a
// reference point turned about the vertical, and the dip and dip direction
// (degrees) of the plane normal to the spring.

#include "geometry/Util.h"
#include "gorsk/Orientation3.h"
#include "gorsk/Vector.h"
#include "model/UnitFactors.h"

#include <cmath>

namespace morvellattice {
namespace microcrack {

constexpr double degree = units::degreesToRadians;

// location - reference, turned counter-clockwise by rotation (degrees; a
// negative one turns clockwise); a rotation within 1e-14 rad of zero leaves
// it unturned.
inline DVect3 placed(const DVect3& location, const DVect3& reference, const double& rotation) {
    DVect3 p = location - reference;
    const double r = rotation * degree;
    if (std::fabs(r) > 1e-14) Util::rotateZ(std::sin(r), std::cos(r), p, false);
    return p;
}

// Dip direction into [0, 360]; a dip above 90 becomes dip - 90 with the dip
// direction turned by 180.
inline void foldOrientation(double& dip, double& dipDirection) {
    if (dipDirection < 0.0) dipDirection += 360.0;
    if (dip > 90.0) {
        dip -= 90.0;
        dipDirection += 180.0;
        if (dipDirection > 360.0) dipDirection -= 360.0;
    }
}

// Dip and dip direction (degrees) of the plane normal to p2 - p1, folded.
inline void orientation(const DVect3& p1, const DVect3& p2, double& dip, double& dipDirection) {
    DVect3 n = p2 - p1;
    const double length = n.mag();
    if (length != 0.0) n /= length;
    const DVect2 dd = Orientation3::getDipDDFromNorm(n);
    dip = dd.x() / degree;
    dipDirection = dd.y() / degree;
    foldOrientation(dip, dipDirection);
}

} // namespace microcrack
} // namespace morvellattice
