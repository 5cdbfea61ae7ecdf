/*
 * Finds the elevation of a layer boundary at a plan position, either from a plane equation or from
 * the first triangle that covers the point. The argument p carries x and y in and takes z out, so
 * one point can be tried against one surface after another.
 */
#include "exports/BoundarySurface.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {

SurfaceTriangle::SurfaceTriangle(const DVect3& a_, const DVect3& b_, const DVect3& c_)
    : a(a_), b(b_), c(c_), lowerX(std::min({a_.x(), b_.x(), c_.x()})), upperX(std::max({a_.x(), b_.x(), c_.x()})),
      lowerY(std::min({a_.y(), b_.y(), c_.y()})), upperY(std::max({a_.y(), b_.y(), c_.y()})) {}

bool SurfaceTriangle::elevationAt(DVect3& p) const {
    const double x = p.x(), y = p.y();
    if (x < lowerX || x > upperX || y < lowerY || y > upperY) return false;
    // Twice the signed plan area of (A, B, C) and of the sub-triangles
    // opposite each corner: (p, A, B) weighs C, (p, B, C) weighs A,
    // (p, C, A) weighs B.
    const double area = (c.y() - a.y()) * (b.x() - a.x()) - (c.x() - a.x()) * (b.y() - a.y());
    if (area == 0.0) return false;
    // Corners (0,0,0), (4,0,0), (0,4,8) and p at (1,1) give area 16, d 4 and f 8, so wc is 0.25,
    // wa is 0.5 and z becomes 8 * 0.25 = 2.
    const double d = (a.x() - x) * (b.y() - y) - (a.y() - y) * (b.x() - x);
    const double f = (b.x() - x) * (c.y() - y) - (b.y() - y) * (c.x() - x);
    const double g = (c.x() - x) * (a.y() - y) - (c.y() - y) * (a.x() - x);
    // Multiplying by area makes the test independent of whether the corners run clockwise or
    // anticlockwise.
    if (d * area < 0.0 || f * area < 0.0 || g * area < 0.0) return false;
    const double wc = d / area, wa = f / area;
    p.z() = c.z() * wc + a.z() * wa + (1.0 - wa - wc) * b.z();
    return true;
}

std::unique_ptr<BoundarySurface> BoundarySurface::plane(const DVect3& normal, const DVect3& point) {
    auto s = std::make_unique<BoundarySurface>();
    s->normal = normal;
    s->point = point;
    s->isPlane = true;
    return s;
}

std::unique_ptr<BoundarySurface> BoundarySurface::triangulated() { return std::make_unique<BoundarySurface>(); }

bool BoundarySurface::elevationAt(DVect3& p) const {
    if (isPlane) {
        if (std::fabs(normal.z()) < 1e-12) return false;
        p.z() = (point.z() * normal.z() - ((p.x() - point.x()) * normal.x() + (p.y() - point.y()) * normal.y())) /
                normal.z();
        return true;
    }
    for (const SurfaceTriangle& t : triangles)
        if (t.elevationAt(p)) return true;
    return false;
}

const SurfaceTriangle* BoundarySurface::addTriangle(const DVect3& a, const DVect3& b, const DVect3& c) {
    if (a == b || b == c || a == c) return nullptr;
    triangles.emplace_back(a, b, c);
    // The pointer holds only until triangles grows again, since the vector may then move its
    // elements.
    return &triangles.back();
}

} // namespace morvellattice
