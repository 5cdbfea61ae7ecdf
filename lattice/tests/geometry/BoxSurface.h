#pragma once
// The closed surface of an axis-aligned box, two triangles per face, for
// the tests of the passes that mark what lies inside a surface.

#include "geometry/SurfaceSet.h"

#include "gorsk/Vector.h"

namespace boxsurface {

// The box lo .. hi.
inline void addBox(morvellattice::SurfaceSet& surface, const DVect3& lo, const DVect3& hi) {
    auto p = [&](int i, int j, int k) { return DVect3(i ? hi.x() : lo.x(), j ? hi.y() : lo.y(), k ? hi.z() : lo.z()); };
    const int faces[6][4][3] = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}}};
    for (const auto& f : faces) {
        const DVect3 c[4] = {p(f[0][0], f[0][1], f[0][2]), p(f[1][0], f[1][1], f[1][2]), p(f[2][0], f[2][1], f[2][2]),
                             p(f[3][0], f[3][1], f[3][2])};
        surface.addFace(c[0], c[1], c[2]);
        surface.addFace(c[2], c[3], c[0]);
    }
}

} // namespace boxsurface
