/*
 * Answers geometric queries between lines, segments, disks, boxes and planes, with no state kept
 * between calls. A line query without a result returns false, and t or crossing then keeps its old
 * value. The box cut works in two passes: it collects the plane's crossings with the box edges,
 * then sorts them into an outline.
 */
#include "geometry/Util.h"

#include <cmath>

namespace morvellattice {

namespace {
// Limit on |direction . normal|, which is the sine of the angle between line and plane only if
// both are unit vectors.
constexpr double kParallel = 1e-7;
} // namespace

// t counts in lengths of direction and may be negative: the plane z = 5 with normal (0, 0, 1) and
// a line from the origin along (0, 0, 2) give t = 5 / 2 = 2.5.
bool Util::linePlaneIntersect(const DVect3& planePoint, const DVect3& normal, const DVect3& linePoint,
                              const DVect3& direction, double& t) {
    const double den = direction.dot(normal);
    if (std::fabs(den) < kParallel) return false;
    t = (planePoint - linePoint).dot(normal) / den;
    return true;
}

bool Util::linePlaneIntersection(const DVect3& planePoint, const DVect3& normal, const DVect3& a, const DVect3& b) {
    return normal.dot(a - planePoint) * normal.dot(b - planePoint) <= 0.0;
}

bool Util::lineLineIntersect(const DVect3* line1, const DVect3* line2, DVect3& crossing) {
    const DVect3& p0 = line1[0];
    const DVect3& q0 = line2[0];
    const DVect3 u = p0 - line1[1];
    const DVect3 v = q0 - line2[1];
    const DVect3 c = u.cross(v);
    const double c2 = c.mag2();
    if (c2 == 0.0) return false;
    // Parameter of the point of line 1 nearest line 2, p0 + s u, with s in
    // [-1, 0] on the segment p0..p1.
    const double s = (q0 - p0).cross(v).dot(c) / c2;
    if (s < -1.0 || s > 0.0) return false;
    crossing = p0 + u * s;
    return true;
}

// direction must have unit length, since it enters twice: a length of 2 would make the offset 4
// times too long.
DVect3 Util::projectPointOnLine(const DVect3& linePoint, const DVect3& direction, const DVect3& point) {
    return linePoint + direction * direction.dot(point - linePoint);
}

bool Util::segmentDiskIntersect(const DVect3& centre, const DVect3& normal, double radius, DVect3 p1, DVect3 p2,
                                double extension) {
    const DVect3 u = (p2 - p1).unit();
    p1 -= u * extension;
    p2 += u * extension;
    const double un = u.dot(normal);
    if (std::fabs(un) < kParallel) return false;
    if (normal.dot(p2 - centre) * normal.dot(p1 - centre) > 0.0) return false;
    const DVect3 x = p1 + u * ((centre - p1).dot(normal) / un);
    return (x - centre).mag() <= radius;
}

double Util::segmentPointDistance2(const DVect3& point, DVect3 a, DVect3 b) {
    const DVect3 ab = b - a;
    const double len = ab.mag();
    // With a equal to b, u is zero and t = 0, so the result is the squared distance to a.
    const DVect3 u = len > 0.0 ? ab / len : ab;
    const double t = u.dot(point - a);
    if (t > len) return (point - b).mag2();
    if (t < 0.0) return (point - a).mag2();
    return (point - (a + u * t)).mag2();
}

void Util::findIntersectCubePoints(const DVect3& planePoint, const DVect3& normal, const Cube<double>& box,
                                   QVector<DVect3>& polygon) {
    const DVect3& lo = box.lower();
    const DVect3& hi = box.upper();
    // Unit axis directions, zero along an axis of no extent.
    DVect3 axis[3];
    for (int k = 0; k < 3; ++k) {
        DVect3 e;
        e[k] = 1.0;
        axis[k] = (e * (hi[k] - lo[k])).unit();
    }
    struct Edge {
        int along;
        DVect3 corner;
    };
    const Edge edges[12] = {
        {0, {lo.x(), lo.y(), lo.z()}}, {2, {lo.x(), lo.y(), lo.z()}}, {1, {hi.x(), lo.y(), lo.z()}},
        {2, {hi.x(), lo.y(), lo.z()}}, {0, {lo.x(), hi.y(), lo.z()}}, {2, {hi.x(), hi.y(), lo.z()}},
        {1, {lo.x(), lo.y(), lo.z()}}, {2, {lo.x(), hi.y(), lo.z()}}, {0, {lo.x(), lo.y(), hi.z()}},
        {1, {hi.x(), lo.y(), hi.z()}}, {0, {lo.x(), hi.y(), hi.z()}}, {1, {lo.x(), lo.y(), hi.z()}},
    };
    for (const Edge& edge : edges) {
        const DVect3& e = axis[edge.along];
        const double en = e.dot(normal);
        // Also skips edges along an axis of no extent, whose zero direction would make the next
        // line divide by zero.
        if (std::fabs(en) < kParallel) continue;
        const DVect3 x = edge.corner + e * ((planePoint - edge.corner).dot(normal) / en);
        // The bounds are inclusive, so a plane through a box corner adds that point once for each
        // crossing edge that meets there.
        if (x.x() >= lo.x() && x.x() <= hi.x() && x.y() >= lo.y() && x.y() <= hi.y() && x.z() >= lo.z() &&
            x.z() <= hi.z())
            polygon.append(x);
    }
    if (polygon.isEmpty()) return;

    // Clockwise about the normal as seen from where it points, by the turn
    // from the first point. Insertion sort: stable, and well defined when
    // repeats of the first point leave the order partial.
    const DVect3 p0 = polygon.first();
    // The first point keeps index 0, since a turn that involves p0 itself is 0 and so never sorts
    // before it.
    auto before = [&](const DVect3& a, const DVect3& b) { return (a - p0).cross(b - p0).dot(normal) < 0.0; };
    for (int i = 1; i < polygon.size(); ++i) {
        const DVect3 x = polygon[i];
        int j = i;
        for (; j > 0 && before(x, polygon[j - 1]); --j)
            polygon[j] = polygon[j - 1];
        polygon[j] = x;
    }
}

} // namespace morvellattice
