#pragma once
// Pieces of a Voro++ tessellation shared by the lattice's Voronoi springs and
// the sub-lattice's connectivity graph: the container's block counts and the
// area and centroid of one face of a computed cell.

#include "gorsk/Vector.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace morvellattice {

// Blocks of about six nodes over a box of edge lengths length holding count
// nodes: block edge g = (V / (count div 6))^(1/3), the division an integer
// one (below 6 nodes g is infinite: one block per axis), n = trunc(L / g) + 1
// per axis, at most INT32_MAX.
inline void voronoiBlockCounts(const DVect3& length, int64_t count, int n[3]) {
    constexpr int64_t nodesPerBlock = 6;
    const double edge = std::cbrt(length.x() * length.y() * length.z() / double(count / nodesPerBlock));
    for (int a = 0; a < 3; ++a) {
        const double blocks = std::trunc(length[a] / edge) + 1.0;
        n[a] = blocks < double(INT32_MAX) ? int(blocks) : INT32_MAX;
    }
}

// Face of m corners (indices corner[0..m-1] into the cell's vertex list v,
// x y z per vertex, relative to the particle), as a fan of triangles
// (v0, v_t, v_t+1):
//   area = sum |(v_t - v0) x (v_t+1 - v0)| / 2,
//   centroid = sum(area_t (v0 + v_t + v_t+1) / 3) / area   (relative).
// False for a degenerate face (no positive area), which joins nothing.
inline bool voronoiFace(const int* corner, int m, const double* v, double& area, DVect3& centroid) {
    const DVect3 v0(v[3 * corner[0]], v[3 * corner[0] + 1], v[3 * corner[0] + 2]);
    double twiceArea = 0.0;
    DVect3 weighted;
    for (int t = 1; t + 1 < m; ++t) {
        const DVect3 v1(v[3 * corner[t]], v[3 * corner[t] + 1], v[3 * corner[t] + 2]);
        const DVect3 v2(v[3 * corner[t + 1]], v[3 * corner[t + 1] + 1], v[3 * corner[t + 1] + 2]);
        const double a = (v1 - v0).cross(v2 - v0).mag();
        twiceArea += a;
        weighted += (v0 + v1 + v2) * a;
    }
    if (!(twiceArea > 0.0)) return false;
    area = 0.5 * twiceArea;
    centroid = weighted / (3.0 * twiceArea);
    return true;
}

} // namespace morvellattice
