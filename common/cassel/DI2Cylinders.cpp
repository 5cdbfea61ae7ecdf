/*
 * Keeps each cylinder as an axis of two base vertices plus two entries in radii_, and draws it as
 * a line or a solid frustum. The adding methods check the input, close a base object and then
 * append the radii, so object n owns radii 2n and 2n + 1. Drawing and picking rely on that shared
 * index, and clear empties both sides together.
 */
#include "cassel/DI2Cylinders.h"

#include "cassel/CutPlaneInformation.h"
#include "cassel/GlConstants.h"
#include "cassel/RenderShapes.h"
#include "cassel/RenderTarget.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>
#include <utility>

namespace morvel3d {

DI2Cylinders::DI2Cylinders(AttList* list, AttContour* contour, AttScale* scale, QObject* parent)
    : DI2Vertex(list, contour, scale, parent) {
    setUses(UsesList | UsesContour | UsesLine | UsesScale);
}

DI2Cylinders::~DI2Cylinders() = default;

bool DI2Cylinders::addCylinder(const DVect3& from, const DVect3& to, double radiusFrom, double radiusTo, double value,
                               int label) {
    // A NaN or infinite coordinate makes the magnitude non-finite, so one test covers a whole
    // point. Written as !(r >= 0), the radius test rejects NaN as well as negatives, and the sum
    // catches an infinite radius.
    if (!std::isfinite(from.mag()) || !std::isfinite(to.mag()) || !(radiusFrom >= 0) || !(radiusTo >= 0) ||
        !std::isfinite(radiusFrom + radiusTo))
        return false;
    // Vertices left over from an object that was never closed are dropped here, or they would
    // become part of this cylinder.
    vertices_.resize(pending_);
    edges_.resize(pending_);
    values_.resize(pending_);
    addVertex(from, true);
    addVertex(to, true);
    noteValue(value);
    // The radii follow only a successful close: a refused object must not leave two entries
    // behind, which would shift the radii of later cylinders.
    if (closeObject(label, value, 0, 2) < 0) return false;
    radii_ << radiusFrom << radiusTo;
    return true;
}

bool DI2Cylinders::addCylinder(const CutPlaneInformation& cut, const DVect3& from, const DVect3& to, double radiusFrom,
                               double radiusTo, double value, int label) {
    if (!cut.cuts()) return addCylinder(from, to, radiusFrom, radiusTo, value, label);
    // The radii travel as the vertex values of the edge, so the clipped ends bring back the radii
    // to draw there.
    CPEdgeArray kept;
    if (!cut.clipEdge(CPEdge(CPVertex(from, radiusFrom), CPVertex(to, radiusTo)), &kept) || kept.size() == 0)
        return false;
    // the first kept part stands for the cylinder: one object per call;
    // the clip gives its kept end first, the cylinder keeps its direction
    CPVertex a = kept[0].first, b = kept[0].second;
    // With from at x = 0 and a kept part running from 8 to 3, 9 < 64 swaps the ends, and a is
    // again the end nearer to from.
    if ((b.position - from).mag2() < (a.position - from).mag2()) std::swap(a, b);
    return addCylinder(a.position, b.position, a.value(), b.value(), value, label);
}

double DI2Cylinders::getRadius(int n, int end) const {
    // Cylinder 3 has its radii at 6 and 7; a non-zero end means the second.
    const int i = 2 * n + (end ? 1 : 0);
    return n >= 0 && i < radii_.size() ? radii_[i] : 0.0;
}

void DI2Cylinders::clear() {
    DI2Vertex::clear();
    radii_.clear();
}

void DI2Cylinders::setLineDrawMode(int mode) {
    mode = std::clamp(mode, 0, 2);
    if (mode == lineMode_) return;
    lineMode_ = mode;
    emit changed();
    emit renderRequired();
}

void DI2Cylinders::setCylinderQuality(int sides) {
    sides = std::clamp(sides, 3, 64);
    if (sides == quality_) return;
    quality_ = sides;
    emit changed();
    emit renderRequired();
}

void DI2Cylinders::renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) {
    const bool lines = lineMode_ == 0 || (lineMode_ == 1 && target->getSketchMode());
    if (lines) {
        target->setState(glLighting, false);
        target->setLineWidth(lineAttribute().getWidth());
        target->begin(RenderTarget::Lines);
        for (int n = 0; n < objects_.size(); ++n) {
            if (!shown(n)) continue;
            // The number counts hidden cylinders too: with firstNumber 100, object 5 is 105
            // whatever is hidden, so a picked number still leads back to its index.
            setObjectColour(target, n, firstNumber + unsigned(n), alpha);
            target->setVertex(vertices_[objects_[n].first]);
            target->setVertex(vertices_[objects_[n].first + 1]);
        }
        target->end();
        return;
    }
    // Hidden cylinders count towards the largest radius, so hiding one does not rescale the
    // others.
    double largest = 0;
    for (double r : radii_)
        largest = std::max(largest, r);
    const double scale = drawingScale(largest, target);
    rendershapes::light(target);
    for (int n = 0; n < objects_.size(); ++n) {
        if (!shown(n)) continue;
        setObjectColour(target, n, firstNumber + unsigned(n), alpha);
        rendershapes::cylinder(target, vertices_[objects_[n].first], vertices_[objects_[n].first + 1],
                               scale * radii_[2 * n], scale * radii_[2 * n + 1], quality_, capped);
    }
}

bool DI2Cylinders::getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const {
    if (!target || index >= unsigned(objects_.size())) return false;
    DVect3 a, b;
    pickRay(target, point, &a, &b);
    const int first = objects_[int(index)].first;
    const DVect3 x = nearestOnSegment(vertices_[first], vertices_[first + 1], a, b, nullptr);
    if (position) *position = x;
    return true;
}

DCube DI2Cylinders::getExtent() const { return DI2Vertex::getExtent(); }

void DI2Cylinders::copy(const Entity* other) {
    DI2Vertex::copy(other);
    const auto* o = qobject_cast<const DI2Cylinders*>(other);
    if (!o) return;
    setLineDrawMode(o->lineMode_);
    setCylinderQuality(o->quality_);
    capped = o->capped;
}

void DI2Cylinders::saveFields(QDataStream& stream) const { stream << qint32(lineMode_) << qint32(quality_) << capped; }

void DI2Cylinders::restoreFields(QDataStream& stream, quint32) {
    // The locals start from the current settings and are applied only after a good read, so a
    // short stream changes nothing here. The setters clamp what was read, for example 200 sides to
    // 64.
    qint32 mode = lineMode_, quality = quality_;
    bool caps = capped;
    stream >> mode >> quality >> caps;
    if (stream.status() != QDataStream::Ok) return;
    setLineDrawMode(mode);
    setCylinderQuality(quality);
    capped = caps;
}

} // namespace morvel3d
