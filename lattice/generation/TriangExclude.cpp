/*
 * Builds a triangular prism from a triangle, two angles and a length, then tests points against
 * its five faces. setGeometry fills the corners that testPoint reads, so it must run first. A hit
 * is reported through bits, since testPoint returns false on every path.
 */
#include "generation/TriangExclude.h"

#include "geometry/Util.h"

#include <vector>

namespace morvellattice {

void TriangExclude::setGeometry(double dip, double dipDirection, const DVect3& point0, const DVect3& point1,
                                const DVect3& point2, double len, const void* ownerRecord) {
    std::vector<DVect3> v;
    v.reserve(6);
    Util::calculateTriangulePrismVertices(len, point0, point1, point2, dip, dipDirection, v);
    for (int i = 0; i < 6; ++i)
        vertices[i] = v[static_cast<size_t>(i)];
    length = len;
    owner = ownerRecord;
}

bool TriangExclude::testPoint(const DVect3& p, uint64_t& bits, double, bool) {
    const DVect3& a0 = vertices[0];
    const DVect3& a1 = vertices[1];
    const DVect3& a2 = vertices[2];
    const DVect3& b0 = vertices[3];
    const DVect3& b1 = vertices[4];
    const DVect3& b2 = vertices[5];
    // Top, bottom and the three side faces, each facing outwards.
    if (!Util::checkPlane(a2, a1, a0, p - a2)) return false;
    if (!Util::checkPlane(b1, b2, b0, p - b1)) return false;
    if (!Util::checkPlane(b2, a2, a0, p - b2)) return false;
    if (!Util::checkPlane(a0, a1, b0, p - a0)) return false;
    if (!Util::checkPlane(a1, a2, b2, p - a1)) return false;
    bits = excavated;
    return false;
}

} // namespace morvellattice
