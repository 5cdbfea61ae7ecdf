#pragma once
// The geometry of a wedge cut: two planes through the origin with unit
// normals N0 and N1 (built as x and y). The front region is where
// d0 >= 0 and d1 >= 0; the cut surface is the two half-planes that bound
// it and meet at the axis
//   axis01 = normalise(N1 x N0),
// with inward01 = N0 x axis01 pointing within plane 0 towards the front of
// plane 1 and inward10 = axis01 x N1 within plane 1 towards the front of
// plane 0. Parallel normals leave the axis and inward vectors zero, and a
// clip by a zero vector keeps everything.
// Up to three pieces behind (CPMultiPlane::isFaceOnBackside): in front of 0
// and behind 1, behind 0 and in front of 1, behind both.

#include "CPMultiPlane.h"

namespace morvel3d {

class CPWedge : public CPMultiPlane {
public:
    CPWedge();

    int planeCount() const override { return 2; }
    // Plane 1 for index 1, plane 0 for any other.
    Orientation3 getOrientation(int index) const override;
    void updateAxes() override;
    // N0 = a x b, N1 = a.
    void initialize(const DVect3& origin, const DVect3& a, const DVect3& b) override;

    const DVect3& axis01() const { return axis01_; }
    const DVect3& inward01() const { return inward01_; }
    const DVect3& inward10() const { return inward10_; }

protected:
    multiplane::Inward inwardVectors() const override;

private:
    DVect3 axis01_, inward01_, inward10_;
};

} // namespace morvel3d
