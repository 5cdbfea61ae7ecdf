#pragma once
// The geometry of an octant cut: three planes through the origin with unit
// normals N0, N1, N2 (built as x, y and z). The front region is where all
// three distances are >= 0; the cut surface is three quarter-planes. The
// planes meet in
//   axis01 = normalise(N1 x N0), axis02 = normalise(N2 x N0),
//   axis12 = normalise(N2 x N1),
// and within plane i the vector inward_ij points towards the front of
// plane j:
//   inward01 = N0 x axis01, inward02 = N0 x axis02,
//   inward10 = axis01 x N1, inward12 = N1 x axis12,
//   inward20 = axis02 x N2, inward21 = axis12 x N2.
// Parallel normals leave the vectors built from them zero (they then keep
// everything).
// Up to seven pieces behind (CPMultiPlane::isFaceOnBackside): FFB, FBF,
// FBB, BFF, BFB, BBF, BBB.

#include "CPMultiPlane.h"

namespace morvel3d {

class CPOctant : public CPMultiPlane {
public:
    CPOctant();

    int planeCount() const override { return 3; }
    // Plane 2 for index 2, plane 1 for 1, plane 0 for any other.
    Orientation3 getOrientation(int index) const override;
    void updateAxes() override;
    // N0 = a, N1 = b, N2 = a x b.
    void initialize(const DVect3& origin, const DVect3& a, const DVect3& b) override;

    // The two inward vectors of plane i (0..2), in clipping order.
    const DVect3& inward(int plane, int k) const { return inward_[plane][k]; }
    const DVect3& axis(int k) const { return axis_[k]; } // 01, 02, 12

protected:
    multiplane::Inward inwardVectors() const override;

private:
    DVect3 axis_[3];
    DVect3 inward_[3][2];
};

} // namespace morvel3d
