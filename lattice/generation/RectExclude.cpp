/*
 * Turns a box's angles and sizes into a corner, three edge vectors and their lengths, then tests
 * points by projecting them on those edges. setGeometry has to run before testPoint: the lengths
 * start at 0, and a length of 0 accepts every point.
 */
#include "generation/RectExclude.h"

#include "geometry/Util.h"

#include <vector>

namespace morvellattice {

void RectExclude::setGeometry(const double& dip, const double& dipDirection, const DVect3& centre, const double& length,
                              const double& width, const double& thickness, const bool& own, const void* ownerRecord) {
    std::vector<DVect3> c;
    c.reserve(8);
    Util::calculateCubeVertices(length, width, thickness, centre, dip, dipDirection, c);
    corner = c[3];
    edge1 = c[0] - c[3];
    edge2 = c[2] - c[3];
    edge3 = c[7] - c[3];
    length1_ = edge1.mag();
    length2_ = edge2.mag();
    length3_ = edge3.mag();
    ownResolution = own;
    owner = ownerRecord;
}

namespace {

// The projection of d on edge lies within [0, |edge|]; a zero edge always does.
inline bool within(const DVect3& edge, double length, const DVect3& d) {
    // Dividing by the length gives the projection in metres: edge (4, 0, 0) and d (3, 1, 0) give
    // 12 / 4 = 3, inside [0, 4].
    const double s = length != 0.0 ? edge.dot(d) / length : 0.0;
    return s >= 0.0 && s <= length;
}

} // namespace

bool RectExclude::testPoint(const DVect3& p, uint64_t& bits, double, bool) {
    bits = 0;
    const DVect3 d = p - corner;
    if (!within(edge1, length1_, d) || !within(edge2, length2_, d) || !within(edge3, length3_, d)) return false;
    bits = ownResolution ? ownLattice : excavated;
    return !ownResolution;
}

} // namespace morvellattice
