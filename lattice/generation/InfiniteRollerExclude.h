#pragma once
// A half-space cut off the model along one axis, with a band of boundary
// fixity just inside the plane. A point on the plane is kept.
//
// testPoint, with c the point's coordinate on `axis`:
//   bits = 0 first;
//   useModelBox: a point outside the model's closed exclusion box is
//     excluded; inside it the roller's plane is not applied (nodes in the
//     margin beyond the face are kept and all receive the fixity bits);
//   otherwise excluded when c < position (lower side) or c > position
//     (upper side);
//   with t = scale * bandWidth > 0, a kept point with c < position + t
//     (lower) or c > position - t (upper) gets the axis bit when
//     calibrationMode or rollerFarField is set, else 0x70000.
// An axis outside 0..2 never excludes or fixes by the plane; bandWidth 0
// disables the band. The builder fills the fields directly.

#include "generation/Exclude.h"

namespace morvellattice {

class Global;

class InfiniteRollerExclude : public Exclude {
public:
    // model supplies the exclusion box read under useModelBox; it must
    // outlive the region.
    explicit InfiniteRollerExclude(const Global& model);

    bool testPoint(const DVect3& point, uint64_t& bits, double scale, bool useModelBox) override;

    int32_t axis = 0;       // 0 x, 1 y, 2 z
    double position = 0.0;  // m, coordinate of the plane on the axis
    double bandWidth = 0.0; // m per unit of scale
    bool upperSide = false; // false: the half-space below the plane is cut off
    bool calibrationMode = false;
    bool rollerFarField = false;

private:
    const Global& model_;
};

} // namespace morvellattice
