/*
 * Calculates the corners of the sketch's shapes and adds them as flat polygons to one shared
 * display item. The primitives all end in addPolygon, which appends the corners and then marks
 * them with the element's number, so a polygon is complete before the next one begins. Round
 * shapes step around an axis with a pair of direction vectors across it; the cylinder side and the
 * cap derive theirs from dip and dip direction in the same way, which lets their rims meet.
 */
#include "plotitems/sketch/SketchShapes.h"

#include "cassel/DI2Polygons.h"
#include "geometry/Util.h"

#include "gorsk/Orientation3.h"

#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;

// Steps of 360/n degrees that cover the sweep: ceil(n / (360 / sweep)).
int sweepSteps(int sides, double sweepDegrees) { return int(std::ceil(sides / (360.0 / sweepDegrees))); }
} // namespace

DVect3 SketchShapes::unitOrSame(const DVect3& v) {
    // The test avoids dividing by zero; a caller that passes two equal points gets a zero
    // direction back, not an invalid one.
    const double m = v.mag();
    return m != 0.0 ? v / m : v;
}

void SketchShapes::close(int element) { polygons_.markObject(unsigned(element), 0); }

void SketchShapes::addPolygon(int element, const QVector<DVect3>& corners) {
    for (const DVect3& c : corners)
        polygons_.addVertex(c, true);
    // Marking has to follow the last corner: it ends the polygon, and later vertices belong to the
    // next one.
    close(element);
}

void SketchShapes::addBox(int element, const DVect3& p, const DVect3& q) {
    // p is not the centre but the middle of the upper edge at high x. With p = (0, 0, 0) and q =
    // (10, 4, 6) the box spans x -10 to 0, y -2 to 2 and z -6 to 0.
    const double xl = p.x() - q.x(), xh = p.x();
    const double yl = p.y() - q.y() / 2, yh = p.y() + q.y() / 2;
    const double zl = p.z() - q.z(), zh = p.z();
    const DVect3 faces[6][4] = {
        {{xl, yl, zl}, {xh, yl, zl}, {xh, yl, zh}, {xl, yl, zh}},
        {{xl, yh, zl}, {xl, yh, zh}, {xh, yh, zh}, {xh, yh, zl}},
        {{xh, yl, zl}, {xh, yh, zl}, {xh, yh, zh}, {xh, yl, zh}},
        {{xl, yl, zl}, {xl, yl, zh}, {xl, yh, zh}, {xl, yh, zl}},
        {{xl, yl, zl}, {xl, yh, zl}, {xh, yh, zl}, {xh, yl, zl}},
        {{xl, yl, zh}, {xh, yl, zh}, {xh, yh, zh}, {xl, yh, zh}},
    };
    for (const auto& face : faces)
        addPolygon(element, {face[0], face[1], face[2], face[3]});
}

void SketchShapes::addCylinder(int element, const DVect3& a, const DVect3& b, double radiusA, double radiusB,
                               int sides) {
    if (sides < 1) return;
    const DVect3 u = unitOrSame(b - a);
    // an auxiliary vector off the axis: two components of u exchanged
    const double x = u.x(), y = u.y(), z = u.z();
    DVect3 aux;
    if (x > y)
        aux = z > y ? DVect3(y, x, z) : DVect3(z, y, x);
    else if (x < y)
        aux = y > z ? DVect3(y, x, z) : DVect3(z, y, x);
    else
        aux = DVect3(x, z, y);
    const DVect3 w = unitOrSame(aux.cross(u));
    const DVect3 v = unitOrSame(w.cross(u));
    const auto offset = [&](int k) {
        const double t = k == 0 ? 0.0 : 2 * pi * k / sides;
        return v * std::cos(t) + w * std::sin(t);
    };
    for (int k = 1; k <= sides; ++k) {
        // Neighbouring quads calculate their common edge from the same step number, so they meet
        // without a gap.
        const DVect3 now = offset(k), before = offset(k - 1);
        addPolygon(element, {a + now * radiusA, a + before * radiusA, b + before * radiusB, b + now * radiusB});
    }
}

std::pair<DVect3, DVect3> SketchShapes::addCylinderSide(int element, const DVect3& p, const DVect3& q, double diameter,
                                                        int sides, double dip, double dipDirection,
                                                        double sweepDegrees) {
    // Must come before sweepSteps, which divides by the sweep.
    if (sweepDegrees == 0.0 || sides < 1) return {DVect3(), DVect3()};
    // With 24 sides a sweep of 90 gives 24 / 4 = 6 steps. The count is rounded up, so 100 degrees
    // gives 7 steps and the drawn arc reaches 105.
    const int steps = sweepSteps(sides, sweepDegrees);
    const DVect3 u = unitOrSame(q - p);
    const DVect3 m = Orientation3::getNormFromDipDD(dip, dipDirection);
    // Step 0 points along w and a quarter turn later the offset points along m: with 24 sides that
    // is step 6. Reversing p and q reverses w and so moves the start to the other side.
    const DVect3 w = m.cross(u);
    const double r = diameter / 2;
    const auto offset = [&](int k) {
        if (k == 0) return w * r;
        const double t = 2 * pi * k / sides;
        return (m * std::sin(t) + w * std::cos(t)) * r;
    };
    for (int k = 1; k <= steps; ++k) {
        const DVect3 now = offset(k), before = offset(k - 1);
        addPolygon(element, {p + now, p + before, q + before, q + now});
    }
    // A negative sweep passes the test for 0 but yields no steps; the returned points then lie on
    // the axis itself.
    if (steps < 1) return {q, p};
    return {q + offset(steps), p + offset(steps)};
}

void SketchShapes::addCap(int element, const DVect3& centre, const DVect3& axis, double radius, int sides, double dip,
                          double dipDirection, double sweepDegrees) {
    if (sweepDegrees == 0.0 || sides < 1) return;
    const int steps = sweepSteps(sides, sweepDegrees);
    const DVect3 u = unitOrSame(axis);
    const DVect3 m = Orientation3::getNormFromDipDD(dip, dipDirection);
    const DVect3 w = m.cross(u);
    // A slice begins and ends at the centre, a full ring leaves it out. With 24 sides a sweep of
    // 90 has 7 rim corners plus the centre twice, 9 in all; a full ring has 25, the last falling
    // on the first.
    const bool slice = sweepDegrees != 360.0;
    QVector<DVect3> corners;
    if (slice) corners << centre;
    for (int k = 0; k <= steps; ++k) {
        const double t = 2 * pi * k / sides;
        corners << centre + (m * std::sin(t) + w * std::cos(t)) * radius;
    }
    if (slice) corners << centre;
    addPolygon(element, corners);
}

void SketchShapes::addDisc(int element, const DVect3& centre, const DVect3& normal, double radius, int sides) {
    const DVect3 v = unitOrSame(normal);
    // The helper axis must not be nearly parallel to the normal, or the cross product would
    // vanish. Normals within about 26 degrees of the x axis use z, the others x.
    const DVect3 h = std::abs(v.x()) > 0.9 ? DVect3(0, 0, 1) : DVect3(1, 0, 0);
    const DVect3 u = unitOrSame(v.cross(h));
    const DVect3 w = unitOrSame(u.cross(v));
    QVector<DVect3> corners;
    for (int i = 0; i < sides; ++i) {
        const double t = 2 * pi * i / sides;
        corners << centre + (u * std::sin(t) + w * std::cos(t)) * radius;
    }
    addPolygon(element, corners);
}

void SketchShapes::addRectangle(int element, const DVect3& centre, double dip, double dipDirection, double width,
                                double length) {
    const std::vector<DVect3> c =
        morvellattice::Util::calculateRectangleVertices(length, width, centre, dip, dipDirection);
    addPolygon(element, QVector<DVect3>(c.begin(), c.end()));
}

DVect3 SketchShapes::pointOnSphere(int rings, int j, int i) {
    // With 12 rings, i = 6 is the equator and j = 6 a quarter turn, which gives (0, 1, 0).
    const double polar = pi * i / rings;  // from the pole (0, 0, -1)
    const double around = pi * j / rings; // 2 rings steps make the turn
    return {std::sin(polar) * std::cos(around), std::sin(polar) * std::sin(around), -std::cos(polar)};
}

void SketchShapes::addSphere(const DVect3& centre, double radius, int element) {
    constexpr int n = 12;
    const auto at = [&](int j, int i) { return centre + pointOnSphere(n, j, i) * radius; };
    const DVect3 south = centre + DVect3(0, 0, -radius), north = centre + DVect3(0, 0, radius);
    for (int j = 2 * n - 1; j >= 0; --j)
        addPolygon(element, {at(j, 1), at(j + 1, 1), south});
    // Joins ring i to ring i + 1 for rings 1 to 11. Rings 0 and 12 shrink to the poles, where a
    // quad would collapse, so triangles close both ends.
    for (int i = 1; i <= n - 2; ++i)
        for (int j = 1; j <= 2 * n; ++j)
            addPolygon(element, {at(j, i + 1), at(j, i), at(j - 1, i), at(j - 1, i + 1)});
    for (int j = 1; j <= 2 * n; ++j)
        addPolygon(element, {at(j, n - 1), at(j - 1, n - 1), north});
}
