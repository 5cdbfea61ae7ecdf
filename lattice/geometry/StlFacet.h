#pragma once
// One triangle of a triangulated surface, with the plane and edge data that
// the point-in-volume and ray tests read, computed once from the corners.

#include "gorsk/Vector.h"

namespace morvellattice {

class StlFacet {
public:
    StlFacet() = default;
    // normal = unit(e1 x e2); D = normal . t1;
    // e1 = unit(t2 - t1), e2 = unit(t3 - t2), e3 = unit(t1 - t3).
    // A zero edge or a zero cross product (degenerate triangle) is kept as
    // computed, i.e. the zero vector; nothing fails.
    StlFacet(const DVect3& t1, const DVect3& t2, const DVect3& t3);

    DVect3 normal;
    DVect3 t1, t2, t3; // corners in the order given
    double D = 0.0;    // plane: normal . x = D
    DVect3 e1, e2, e3;
    // Bounding box of the corners: min x, max x, min y, max y, min z, max z.
    double box[6] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
};

} // namespace morvellattice
