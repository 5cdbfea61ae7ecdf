#pragma once
// The geometry of a single cut plane: one plane through the origin with
// unit normal N0; the front region is d0(p) = (p - origin) . N0 >= 0.
// Built at the origin with N0 = (0, 0, 1), the normal of a level plane.
// Every question is answered with CPPlane's one-plane answers.

#include "cassel/CPPlane.h"

namespace morvel3d {

class CPSimple : public CPPlane {
public:
    CPSimple();

    int planeCount() const override { return 1; }
    // Every index names the one plane.
    Orientation3 getOrientation(int) const override { return Orientation3(getNormal(0)); }
    // N0 = a (b is not used).
    void initialize(const DVect3& origin, const DVect3& a, const DVect3& b) override;
};

} // namespace morvel3d
