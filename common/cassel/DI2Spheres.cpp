/*
 * Keeps a radius beside each object of the base and draws it either as a point in one batch or as
 * a lit sphere. The radii array runs parallel to the objects and is indexed by object number
 * without a check in drawing and extent, so the two have to grow and be cleared together.
 */
#include "cassel/DI2Spheres.h"

#include "cassel/GlConstants.h"
#include "cassel/RenderShapes.h"
#include "cassel/RenderTarget.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>

namespace morvel3d {

DI2Spheres::DI2Spheres(AttList* list, AttContour* contour, QObject* parent, AttScale* scale)
    : DI2Vertex(list, contour, scale, parent) {
    setUses(UsesList | UsesContour | UsesPoint);
    setUsesColorByMagnitude(true);
}

DI2Spheres::~DI2Spheres() = default;

int DI2Spheres::addSphere(const DVect3& centre, double radius, int label, double value, quint64 id) {
    // One infinite or NaN coordinate makes the length non-finite, so a single test covers all
    // three.
    if (!std::isfinite(centre.mag())) return -1;
    const int n = addSingle(centre, label, value, id);
    // Stored only when the object was really added, to keep the arrays in step; a non-finite
    // radius becomes 0 and so gets the fallback size.
    if (n >= 0) radii_.push_back(std::isfinite(radius) ? radius : 0.0);
    return n;
}

void DI2Spheres::clear() {
    DI2Vertex::clear();
    radii_.clear();
}

void DI2Spheres::setPointDrawMode(int mode) {
    if (mode == drawMode_) return;
    drawMode_ = mode;
    emit changed();
    emit renderRequired();
}

void DI2Spheres::setQuality(int segments) {
    // Clamped before the comparison: asking for 100 twice stores 64 and signals at most once.
    segments = std::clamp(segments, 4, 64);
    if (segments == quality_) return;
    quality_ = segments;
    emit changed();
    emit renderRequired();
}

void DI2Spheres::renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) {
    if (drawMode_ == 1) {
        target->setState(glLighting, false);
        target->setPointSize(getAttPointSize());
        target->begin(RenderTarget::Points);
        for (int n = 0; n < objects_.size(); ++n) {
            if (!shown(n)) continue;
            setObjectColour(target, n, firstNumber + unsigned(n), alpha);
            target->setVertex(vertices_[objects_[n].first]);
        }
        target->end();
        return;
    }
    rendershapes::light(target);
    // For a model size of 500, a sphere without a radius is drawn with radius 5.
    const double fallback = modelSize(target) / 100.0;
    for (int n = 0; n < objects_.size(); ++n) {
        if (!shown(n)) continue;
        setObjectColour(target, n, firstNumber + unsigned(n), alpha);
        rendershapes::sphere(target, vertices_[objects_[n].first], radii_[n] > 0 ? radii_[n] : fallback, quality_);
    }
}

// The fallback radius depends on the render target, so a sphere without a radius adds just its
// centre here.
DCube DI2Spheres::getExtent() const {
    DCube extent;
    for (int n = 0; n < objects_.size(); ++n)
        extent.expand(
            DCube(vertices_[objects_[n].first], vertices_[objects_[n].first]).enlarged(std::max(0.0, radii_[n])));
    return extent;
}

void DI2Spheres::copy(const Entity* other) {
    DI2Vertex::copy(other);
    const auto* o = qobject_cast<const DI2Spheres*>(other);
    if (!o) return;
    setQuality(o->quality_);
    setPointDrawMode(o->drawMode_);
}

void DI2Spheres::saveFields(QDataStream& stream) const { stream << qint32(quality_) << qint32(drawMode_); }

void DI2Spheres::restoreFields(QDataStream& stream, quint32) {
    qint32 quality = quality_, mode = drawMode_;
    stream >> quality >> mode;
    // Both numbers are read before either is applied; the setter clamps a stored quality outside
    // its range.
    if (stream.status() != QDataStream::Ok) return;
    setQuality(quality);
    setPointDrawMode(mode);
}

} // namespace morvel3d
