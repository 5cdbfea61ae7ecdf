/*
 * Collects polygons with a value at each corner, coloured through a contour, and answers what
 * value a polygon has at a point by interpolating between its corners.
 */
#include "cassel/DI2ContoursVertex.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace morvel3d {

DI2ContoursVertex::DI2ContoursVertex(AttContour* contour, QObject* parent) : DI2PolygonsBase(nullptr, contour, parent) {
    setUses(UsesContour);
    setUsesColorByMagnitude(true);
    setColorByMagnitude(true);
}

DI2ContoursVertex::~DI2ContoursVertex() = default;

void DI2ContoursVertex::addVertex(const DVect3& position, double value) {
    addValuedVertex(position, value, true);
    noteValue(value);
}

bool DI2ContoursVertex::addObject(const CutPlaneInformation& cut, const QVector<DVect3>& corners,
                                  const QVector<double>& values, quint64 id) {
    // Corners beyond pending_ are dropped from all three arrays alike, because a corner, its edge
    // entry and its value share one index.
    vertices_.resize(pending_);
    edges_.resize(pending_);
    values_.resize(pending_);
    // If the lists differ in length, the surplus corners or values are ignored.
    const int n = std::min(corners.size(), values.size());
    for (int i = 0; i < n; ++i)
        addVertex(corners[i], values[i]);
    return closeClipped(cut, 0, id);
}

double DI2ContoursVertex::getContourValue(int n, const DVect3& point) const {
    if (n < 0 || n >= objects_.size()) return 0.0;
    const Object& o = objects_[n];
    const DVect3* c = vertices_.constData() + o.first;
    const double* v = values_.constData() + o.first;
    // The polygon is split into a fan around corner 0: four corners give the triangles 0, 1, 2 and
    // 0, 2, 3.
    for (int i = 1; i + 1 < o.count; ++i) {
        // barycentric weights of the projection onto triangle 0, i, i + 1
        const DVect3 e1 = c[i] - c[0], e2 = c[i + 1] - c[0], p = point - c[0];
        const double d11 = e1.dot(e1), d12 = e1.dot(e2), d22 = e2.dot(e2), p1 = p.dot(e1), p2 = p.dot(e2);
        const double det = d11 * d22 - d12 * d12;
        // A triangle without area has no weights to solve for.
        if (!(std::abs(det) > 0)) continue;
        const double s = (d22 * p1 - d12 * p2) / det, t = (d11 * p2 - d12 * p1) / det;
        const double eps = 1e-9;
        // The tolerance lets points on an edge pass despite rounding. Corner values 10, 20 and 30
        // with both weights 0.25 give 17.5.
        if (s >= -eps && t >= -eps && s + t <= 1 + eps) return v[0] + s * (v[i] - v[0]) + t * (v[i + 1] - v[0]);
    }
    // A point outside all the triangles gets the value of the nearest corner, not an extrapolated
    // one.
    int nearest = 0;
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < o.count; ++i)
        if ((c[i] - point).mag2() < best) {
            best = (c[i] - point).mag2();
            nearest = i;
        }
    return v[nearest];
}

} // namespace morvel3d
