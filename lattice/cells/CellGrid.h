#pragma once
// Geometry shared by every cell space: a box cut into nx x ny x nz cubic
// cells of edge cellSize (m), cell (0, 0, 0) having its smallest corner at
// origin. Cell (kx, ky, kz) has the number kx + nx (ky + ny kz).
//
// Cell of a point: per axis k = floor((p - origin) / cellSize) clamped to
// [0, n - 1], so a point outside the box lands in the nearest boundary cell
// (a NaN coordinate lands in cell 0 of its axis).
//
// Cells of a search cube of half-width w around c: per axis
// lo = floor((c - origin - w) / cellSize), hi = floor((c - origin + w) /
// cellSize), both clamped to n - 1 from above. The axis is empty when lo
// exceeds max(0, hi) (a negative half-width, or NaN); otherwise lo is raised
// to 0 and hi to at least lo, so a cube wholly outside the grid still visits
// the boundary layer nearest to it. All arithmetic is done in double before
// the clamp, so far-away or infinite coordinates cannot overflow an int.
//
// A grid without cells (any count 0) answers no cell and no range.

#include "gorsk/Vector.h"

#include <cmath>
#include <cstdint>

namespace morvellattice {

struct CellGrid {
    double cellSize = 0.0; // m
    DVect3 origin;         // m
    int32_t nx = 0;
    int32_t ny = 0;
    int32_t nz = 0;

    bool hasCells() const { return nx > 0 && ny > 0 && nz > 0; }
    int32_t count(int axis) const { return axis == 0 ? nx : (axis == 1 ? ny : nz); }
    int32_t cellNumber(int32_t kx, int32_t ky, int32_t kz) const { return kx + nx * (ky + ny * kz); }

    // Clamped cell index of coordinate p along axis; requires hasCells().
    int32_t axisCell(int axis, double p) const {
        const int32_t n = count(axis);
        const double f = std::floor((p - origin[axis]) / cellSize);
        if (!(f > 0.0)) return 0;
        if (f >= double(n - 1)) return n - 1;
        return int32_t(f);
    }

    // Number of the cell holding p; requires hasCells().
    int32_t cellOf(const DVect3& p) const {
        return cellNumber(axisCell(0, p.x()), axisCell(1, p.y()), axisCell(2, p.z()));
    }

    // Inclusive cell range of the search cube along one axis; false when
    // the axis visits no cell.
    bool axisRange(int axis, double c, double halfWidth, int32_t& lo, int32_t& hi) const {
        const int32_t n = count(axis);
        if (n <= 0) return false;
        const double top = double(n - 1);
        const double t = c - origin[axis];
        double l = std::floor((t - halfWidth) / cellSize);
        double u = std::floor((t + halfWidth) / cellSize);
        if (l > top) l = top;
        if (u > top) u = top;
        if (!(l <= (u > 0.0 ? u : 0.0))) return false;
        if (l < 0.0) l = 0.0;
        if (!(u >= l)) u = l;
        lo = int32_t(l);
        hi = int32_t(u);
        return true;
    }

    // Cell ranges of the search cube on the three axes; false when empty.
    bool range(const DVect3& c, double halfWidth, int32_t lo[3], int32_t hi[3]) const {
        return axisRange(0, c.x(), halfWidth, lo[0], hi[0]) && axisRange(1, c.y(), halfWidth, lo[1], hi[1]) &&
               axisRange(2, c.z(), halfWidth, lo[2], hi[2]);
    }
};

} // namespace morvellattice
