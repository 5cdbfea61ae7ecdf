#pragma once
// An oriented box: the box of Util::calculateCubeVertices, held as a
// reference corner and three edge vectors. Faces and corners belong to the
// box; an edge of length 0 imposes no condition along it.
//
// testPoint clears bits, then for a point inside sets 0x8000000000 (with
// ownResolution: the node is kept for the region's own lattice) or
// 0x40000000 (without: the node is removed, or an existing node marked
// excavated) and returns true exactly when ownResolution is clear.

#include "generation/Exclude.h"

namespace morvellattice {

class RectExclude : public Exclude {
public:
    RectExclude() { kind = Box; }

    // Angles in radians, lengths in m; the centre lies on the box's face at
    // local y = 0 (Util::calculateCubeVertices).
    void setGeometry(const double& dip, const double& dipDirection, const DVect3& centre, const double& length,
                     const double& width, const double& thickness, const bool& ownResolution, const void* owner);

    bool testPoint(const DVect3& point, uint64_t& bits, double scale, bool useModelBox) override;

    DVect3 edge1, edge2, edge3; // from the corner, m
    DVect3 corner;

private:
    double length1_ = 0.0, length2_ = 0.0, length3_ = 0.0; // |edge_i|, kept by setGeometry
};

} // namespace morvellattice
