/*
 * Builds polylines with a value per vertex, entering each value in the automatic range as it
 * arrives, and reads interpolated values back along a finished line.
 */
#include "cassel/DI2LineContoursVertex.h"

#include <algorithm>
#include <limits>

#include <cmath>

namespace morvel3d {

DI2LineContoursVertex::DI2LineContoursVertex(AttContour* contour, QObject* parent)
    : DI2LinesBase(nullptr, contour, parent) {
    setUses(UsesContour | UsesLine | UsesPoint);
    setUsesColorByMagnitude(true);
    setColorByMagnitude(true);
}

DI2LineContoursVertex::~DI2LineContoursVertex() = default;

void DI2LineContoursVertex::addVertex(const DVect3& position, double value) {
    addValuedVertex(position, value, true);
    noteValue(value);
}

int DI2LineContoursVertex::markObject(quint64 id) {
    // The line's first vertex lends its value to the object as a whole; pending_ is where the
    // unfinished line starts.
    const double value = pending_ < values_.size() ? values_[pending_] : 0.0;
    return closeObject(0, value, id, 1);
}

int DI2LineContoursVertex::addPoint(const DVect3& position, double value, quint64 id) {
    // An unfinished line is dropped, so that the object holds this one vertex.
    vertices_.resize(pending_);
    edges_.resize(pending_);
    values_.resize(pending_);
    addVertex(position, value);
    return markObject(id);
}

double DI2LineContoursVertex::getContourValue(int n, const DVect3& point) const {
    if (n < 0 || n >= size()) return 0.0;
    const Object o = getObject(n);
    if (o.count == 1) return getVertexValue(o.first);
    double best = std::numeric_limits<double>::infinity(), value = 0.0;
    for (int i = o.first; i + 1 < o.first + o.count; ++i) {
        const DVect3 a = getVertex(i), b = getVertex(i + 1), ab = b - a;
        const double ll = ab.dot(ab);
        // The foot of the point on the segment, clamped to its ends. From a = (0,0,0) to b =
        // (10,0,0), the point (4,3,0) gives t = 40 / 100 = 0.4, and end values 20 and 30 give 24.
        // A segment of no length uses its first end.
        const double t = ll > 0 ? std::clamp((point - a).dot(ab) / ll, 0.0, 1.0) : 0.0;
        const DVect3 d = a + ab * t - point;
        const double dd = d.mag2();
        if (dd < best) {
            best = dd;
            value = getVertexValue(i) + t * (getVertexValue(i + 1) - getVertexValue(i));
        }
    }
    return value;
}

} // namespace morvel3d
