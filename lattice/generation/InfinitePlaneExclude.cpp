/*
 * Derives the slab's unit normal from dip and dip direction, then tags points by their distance to
 * the mid-plane.
 */
#include "generation/InfinitePlaneExclude.h"

#include <cmath>

namespace morvellattice {

void InfinitePlaneExclude::setGeometry(double dip, double dipDirection, const DVect3& p, double half, bool own,
                                       const void* ownerRecord) {
    point = p;
    halfThickness = half;
    planeNormal = DVect3(std::sin(dip) * std::sin(dipDirection), std::sin(dip) * std::cos(dipDirection), std::cos(dip));
    ownResolution = own;
    owner = ownerRecord;
}

bool InfinitePlaneExclude::testPoint(const DVect3& p, uint64_t& bits, double, bool) {
    const double d = (point - p).dot(planeNormal);
    // bits is written only inside the slab; elsewhere the caller's value stays, unlike a region
    // that zeroes it first.
    if (ownResolution && std::fabs(d) < halfThickness) bits = ownLattice;
    return false;
}

} // namespace morvellattice
