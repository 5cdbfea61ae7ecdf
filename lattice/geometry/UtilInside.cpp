/*
 * Decides whether a point lies inside analytic shapes or a closed triangulated surface. Cylinders
 * and cones split the point into a part along the axis and one across it, while the box and the
 * prism are rebuilt from dip and dip direction and tested against their edges or faces.
 * Triangulated surfaces go through oddCrossings(), where an odd number of ray crossings means
 * inside. Nothing is kept between calls, so each surface test walks the facet list again for each
 * ray.
 */
#include "geometry/Util.h"

#include "geometry/StlFacet.h"
#include "gorsk/Exception.h"
#include "gorsk/Orientation3.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cmath>

namespace morvellattice {

namespace {
constexpr double kTwoPi = 6.283185307179586476925286766559;
// Facet and edge threshold of the closed-surface test: ten times 2^-23.
constexpr double kFacetTol = 10.0 * 1.1920928955078125e-7;

// Position along the axis of length h (2 on an end plane or within margin
// beyond it, 0 further out, 1 between the end planes).
int axialZone(double t, double h, double margin) {
    // With h = 10 and margin = 0.5, t = -0.5 and t = 10 give 2, t = -0.6 gives 0 and t = 5 gives
    // 1. An end plane gives 2 even for a zero margin.
    if (t <= 0.0) return t >= -margin ? 2 : 0;
    if (t >= h) return t <= h + margin ? 2 : 0;
    return 1;
}

// ((a - b) x (a - c)) . (p - a) >= 0
bool onInnerSide(const DVect3& a, const DVect3& b, const DVect3& c, const DVect3& p) {
    // The product equals (b - a) x (c - a), so p passes on the side from which a, b, c run
    // counter-clockwise, or on the plane itself.
    return (a - b).cross(a - c).dot(p - a) >= 0.0;
}

// X on the facet's plane lies in the triangle or on one of its edge lines.
bool crossingInTriangle(const StlFacet& f, const DVect3& x) {
    // X lies in the facet's plane, so the three products are parallel to the normal; they point
    // the same way when X is on the same side of all three edges.
    const DVect3 c1 = (x - f.t1).unit().cross(f.e1);
    const DVect3 c2 = (x - f.t2).unit().cross(f.e2);
    const DVect3 c3 = (x - f.t3).unit().cross(f.e3);
    // Each length is the sine of the angle between an edge and the direction from its first corner
    // to X, so the threshold is an angle and does not depend on the facet's size.
    if (c1.mag() < kFacetTol || c2.mag() < kFacetTol || c3.mag() < kFacetTol) return true;
    return c1.dot(c2) >= 0.0 && c1.dot(c3) >= 0.0 && c2.dot(c3) >= 0.0;
}

// Parity of the crossings of the ray from p along +axis with the facets.
// A crossing closer than kFacetTol * |X| to one already counted (a shared
// edge or vertex, reported once by each facet meeting there) counts once.
bool oddCrossings(const QList<StlFacet>& facets, const DVect3& p, int axis) {
    // b and c are the two axes across the ray: 1 and 2 for x, 0 and 2 for y, 0 and 1 for z.
    const int b = axis == 0 ? 1 : 0;
    const int c = axis == 2 ? 1 : 2;
    QVarLengthArray<DVect3, 32> kept;
    for (const StlFacet& f : facets) {
        const double na = f.normal[axis];
        // A facet almost parallel to the ray has no well-defined crossing, and na is the divisor
        // below.
        if (std::fabs(na) < kFacetTol) continue;
        if (p[b] < f.box[2 * b] || p[b] > f.box[2 * b + 1] || p[c] < f.box[2 * c] || p[c] > f.box[2 * c + 1]) continue;
        // Ray meets the facet's plane at m along the axis.
        const double m = (f.D - f.normal[b] * p[b] - f.normal[c] * p[c]) / na;
        if (p[axis] - m > kFacetTol * std::max(p[axis], m)) continue;
        if (m < f.box[2 * axis] || m > f.box[2 * axis + 1]) continue;
        DVect3 x = p;
        x[axis] = m;
        if (!crossingInTriangle(f, x)) continue;
        const double tol = kFacetTol * x.mag();
        bool repeat = false;
        // A ray from outside that enters through an edge shared by two facets and leaves through a
        // single facet would otherwise count 3 crossings, and the point would pass as inside;
        // merged, it counts 2.
        for (const DVect3& k : kept)
            if ((x - k).mag() < tol) {
                repeat = true;
                break;
            }
        if (!repeat) kept.append(x);
    }
    return kept.size() % 2 == 1;
}
} // namespace

bool Util::checkPlane(const DVect3& p, const DVect3& a, const DVect3& b, const DVect3& d) {
    // A point on the line through a and b gives zero and passes; exchanging a and b reverses the
    // sign.
    return (p - a).cross(p - b).dot(d) >= 0.0;
}

double Util::distanceToPlane(const DVect3& normal, const DVect3& planePoint, const DVect3& point) {
    return normal.dot(point - planePoint);
}

bool Util::checkInsideSphere(const DVect3& point, const DVect3& centre, double radius) {
    return radius * radius >= (point - centre).mag2();
}

int Util::checkInsideCylinder(const DVect3& point, const DVect3& axisStart, const DVect3& axisEnd, double radius,
                              double margin) {
    const DVect3 d = axisEnd - axisStart;
    const double h = d.mag();
    if (h == 0.0) return 0;
    const DVect3 r = point - axisStart;
    // m is the distance along the axis in length units, and q what remains of r across it.
    const double m = d.dot(r) / h;
    const DVect3 q = r - d * (m / h);
    if (q.mag2() >= radius * radius) return 0;
    return axialZone(m, h, margin);
}

int Util::checkInsideConicalCylinder(const DVect3& point, const DVect3& axisStart, const DVect3& axisEnd,
                                     double startRadius, double endRadius, double margin) {
    const DVect3 d = axisEnd - axisStart;
    const double e = d.mag();
    if (e == 0.0) return 0;
    const DVect3 u = d / e;
    const DVect3 r = point - axisStart;
    const double t = u.dot(r);
    // Radius at t; the margin widens the cone as well as its ends.
    const double rt = startRadius + margin - (startRadius - endRadius) * t / e;
    // For radii 4 and 2, margin 0.5 and axis length 10, halfway along (t = 5) rt is 4.5 - 2 * 5 /
    // 10 = 3.5.
    if ((r - u * t).mag2() >= rt * rt) return 0;
    return axialZone(t, e, margin);
}

bool Util::checkInsideCylinder(const DVect3& point, double dip, double dipDirection, const DVect3& centre,
                               double length, double angle, double radius) {
    const DVect3 a = downDip(dip, dipDirection) * length;
    const double h = a.mag();
    if (h == 0.0) return false;
    const DVect3 axis = a / h;
    const DVect3 d = point - centre;
    const double t = axis.dot(d);
    if (t < 0.0 || t > h) return false;
    if ((d - axis * t).mag() > radius) return false;
    const DVect3 n = Orientation3::getNormFromDipDD(dip, dipDirection);
    const DVect3 e0 = a.cross(n).unit();
    // d can be used without removing its axial part, because n and e0 are both perpendicular to
    // the axis.
    double theta = std::atan2(d.dot(n), d.dot(e0));
    // atan2 returns negative angles for half of the turn; -pi/2 becomes 3pi/2, which a sector of
    // pi then excludes.
    if (theta < 0.0) theta += kTwoPi;
    return theta <= angle;
}

bool Util::checkInsideRectangularVolume(const DVect3& point, double dip, double dipDirection, const DVect3& centre,
                                        double length, double width, double height) {
    DVect3 c[8];
    cubeCorners(length, width, height, centre, dip, dipDirection, c);
    // Corner 3 joins corners 0, 2 and 7 by three mutually perpendicular edges, so the point is
    // inside when its projection on each falls between 0 and that edge's length.
    const DVect3 r = point - c[3];
    for (const DVect3& f : {c[0] - c[3], c[2] - c[3], c[7] - c[3]}) {
        const double len = f.mag();
        const double p = len > 0.0 ? f.dot(r) / len : 0.0;
        if (p < 0.0 || p > len) return false;
    }
    return true;
}

bool Util::checkInsideTriangularVolume(const DVect3& point, double dip, double dipDirection, const DVect3& p1,
                                       const DVect3& p2, const DVect3& p3, double thickness) {
    DVect3 v[6];
    prismCorners(thickness, p1, p2, p3, dip, dipDirection, v);
    // The two end triangles come first, then the three sides. Each triple is ordered so that its
    // normal points into the prism; swapping two corners in one call would reject the interior.
    return onInnerSide(v[2], v[1], v[0], point) && onInnerSide(v[4], v[5], v[3], point) &&
           onInnerSide(v[5], v[2], v[0], point) && onInnerSide(v[0], v[1], v[3], point) &&
           onInnerSide(v[1], v[2], v[5], point);
}

bool Util::checkInsideInfinitePlaneSeam(const DVect3& point, double dip, double dipDirection, const DVect3& planePoint,
                                        double halfThickness) {
    // The normal has unit length, so this is a true distance; a zero halfThickness contains
    // nothing.
    return std::fabs(planeNormal(dip, dipDirection).dot(planePoint - point)) < halfThickness;
}

bool Util::pointRectangleIntersect(const DVect3& point, const std::vector<DVect3>& corners) {
    if (corners.size() < 4) throw Exception("A rectangle needs 4 corners, %1 given", static_cast<int>(corners.size()));
    const DVect3& c0 = corners[0];
    const DVect3 mid = c0 + (corners[2] - c0) * 0.5;
    const DVect3 a = corners[1] - c0;
    const DVect3 b = corners[3] - c0;
    const DVect3 r = point - mid;
    // Distance of the point from the mid-line through mid along u.
    auto offLine = [&r](const DVect3& u) { return (r - u * u.dot(r)).mag(); };
    // The distance from the mid-line along one side is measured along the other, hence the crossed
    // lengths: with |a| = 6 and |b| = 4, a point 2.5 from the mid-line along a fails against 2.
    return offLine(a.unit()) <= 0.5 * b.mag() && offLine(b.unit()) <= 0.5 * a.mag();
}

bool Util::IsInVolume(const Cube<double>& box, const QList<StlFacet>& facets, const DVect3& point) {
    if (!box.contains(point)) return false;
    const bool px = oddCrossings(facets, point, 0);
    const bool py = oddCrossings(facets, point, 1);
    // When x and y disagree, the z ray necessarily sides with one of them, so the result is a
    // majority of three; the third pass over the facets is spent only then.
    if (px == py) return px;
    return IsInVolumeZ(facets, point);
}

bool Util::IsInVolumeZ(const QList<StlFacet>& facets, const DVect3& point) { return oddCrossings(facets, point, 2); }

} // namespace morvellattice
