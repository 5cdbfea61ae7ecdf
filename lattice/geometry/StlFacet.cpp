/*
 * Derives a triangle's unit edges, normal, plane constant and bounding box from its corners; seen
 * counter-clockwise, the corners give a normal pointing at the viewer.
 */
#include "geometry/StlFacet.h"

#include <algorithm>

namespace morvellattice {

StlFacet::StlFacet(const DVect3& c1, const DVect3& c2, const DVect3& c3) : t1(c1), t2(c2), t3(c3) {
    e1 = (t2 - t1).unit();
    e2 = (t3 - t2).unit();
    e3 = (t1 - t3).unit();
    normal = e1.cross(e2).unit();
    D = normal.dot(t1);
    for (int i = 0; i < 3; ++i) {
        box[2 * i] = std::min({t1[i], t2[i], t3[i]});
        box[2 * i + 1] = std::max({t1[i], t2[i], t3[i]});
    }
}

} // namespace morvellattice
