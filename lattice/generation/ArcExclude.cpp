/*
 * Turns dip angles into a cylinder sector and tests points against it, first along the axis, then
 * by distance, then by angle. testPoint relies on the axis, radius and normal that setGeometry
 * stores, and reports a hit through bits alone, since it returns false either way.
 */
#include "generation/ArcExclude.h"

#include "geometry/Util.h"
#include "gorsk/Orientation3.h"
#include "model/UnitFactors.h"

#include <cmath>

namespace morvellattice {

namespace {
using units::degreesToRadians;
constexpr double twoPi = 6.283185307179586;
} // namespace

void ArcExclude::setGeometry(double dip, double dipDirection, const DVect3& origin, double rotation, double len,
                             double angleDeg, double thickness, bool own, const void* ownerRecord) {
    Util::getDipDDVect(len, dip, dipDirection, origin, rotation, axisStart, axisEnd);
    length = len;
    angle = angleDeg * degreesToRadians;
    radius = thickness * 0.5;
    // The scaling makes the normal vanish for radius 0, so testPoint rejects even points on the
    // axis, which the distance test would let through.
    planeNormal = Orientation3::getNormFromDipDD(dip, dipDirection) * radius;
    ownResolution = own;
    owner = ownerRecord;
}

bool ArcExclude::testPoint(const DVect3& p, uint64_t& bits, double, bool) {
    // Axial position t along a, 0 <= t <= |a|.
    const DVect3 a = axisEnd - axisStart;
    const double L = a.mag();
    if (L == 0.0) return false;
    const DVect3 d = p - axisStart;
    const double t = a.dot(d) / L;
    if (t < 0.0 || t > L) return false;

    // Distance from the axis.
    const DVect3 r = d - (a / L) * t;
    if (r.mag() > radius) return false;

    // Angle about the axis from a x planeNormal towards planeNormal.
    const DVect3 m = planeNormal.cross(a);
    const double mm = m.mag();
    const double nn = planeNormal.mag();
    if (mm == 0.0 || nn == 0.0) return false;
    const double s = planeNormal.dot(d) / nn;
    const double c = -m.dot(d) / mm;
    // atan2 gives -pi to pi; s = -1, c = 0 yields -90 degrees, lifted to 270.
    double phi = std::atan2(s, c);
    if (phi < 0.0) phi += twoPi;
    if (phi > angle) return false;

    bits = ownResolution ? ownLattice : excavated;
    return false;
}

} // namespace morvellattice
