/*
 * Stores, draws and picks polylines kept as runs of consecutive base vertices, each object giving
 * its first index and count. The subclass decides through colourByVertex whether a line has one
 * colour or blends between its vertices.
 */
#include "cassel/DI2LinesBase.h"

#include "cassel/GlConstants.h"
#include "cassel/RenderTarget.h"

#include <limits>

namespace morvel3d {

DI2LinesBase::DI2LinesBase(AttList* list, AttContour* contour, QObject* parent)
    : DI2Vertex(list, contour, nullptr, parent) {}

DI2LinesBase::~DI2LinesBase() = default;

int DI2LinesBase::addLine(const DVect3* points, std::size_t count, int label, double value, quint64 id) {
    // The three arrays are parallel and are cut back together. With pending_ at 10 and three loose
    // vertices, they return to length 10 and the new line starts there.
    vertices_.resize(pending_);
    edges_.resize(pending_);
    values_.resize(pending_);
    for (std::size_t i = 0; i < count; ++i)
        addValuedVertex(points[i], value, true);
    noteValue(value);
    return closeObject(label, value, id, 1);
}

void DI2LinesBase::renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) {
    const AttLine& line = lineAttribute();
    const bool picking = target->getPickingMode();
    target->setState(glLighting, false);
    target->setLineWidth(line.getWidth());
    const bool stippled = line.getStyle() != AttLine::Solid;
    target->setState(glLineStipple, stippled);
    if (stippled) target->setLineStipple(1, AttLine::stipplePattern(line.getStyle()));
    target->setSmoothShadeModel(colourByVertex());
    target->setPointSize(getAttPointSize());
    for (int n = 0; n < objects_.size(); ++n) {
        if (!shown(n)) continue;
        const Object& o = objects_[n];
        // Set even when the vertices have their own colours, because this call carries the
        // object's number for picking.
        setObjectColour(target, n, firstNumber + unsigned(n), alpha);
        target->begin(o.count == 1 ? RenderTarget::Points : RenderTarget::LineStrip);
        for (int i = o.first; i < o.first + o.count; ++i) {
            // While picking, value colours would replace the numbered colour, so they are left
            // out.
            if (colourByVertex() && !picking) target->setColor(valueColour(values_[i]), alpha);
            target->setVertex(vertices_[i]);
        }
        target->end();
    }
}

bool DI2LinesBase::getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const {
    if (!target || index >= unsigned(objects_.size())) return false;
    const Object& o = objects_[int(index)];
    DVect3 a, b;
    pickRay(target, point, &a, &b);
    double best = std::numeric_limits<double>::infinity();
    for (int i = o.first; i < o.first + o.count; ++i) {
        // A single vertex is treated as a segment from itself to itself. A line of three vertices
        // from index 5 gives the segments 5-6 and 6-7, then j = 8 ends the loop.
        const int j = o.count == 1 ? i : i + 1;
        if (j >= o.first + o.count) break;
        double d = 0;
        const DVect3 x = nearestOnSegment(vertices_[i], vertices_[j], a, b, &d);
        // The strict comparison keeps the earlier segment when two are equally near.
        if (d < best) {
            best = d;
            if (position) *position = x;
        }
    }
    return true;
}

} // namespace morvel3d
