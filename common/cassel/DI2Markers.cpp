/*
 * Draws one marker per object, as a point, a sphere or a box depending on the mark attribute.
 * Sizes sit in sizes_ beside the base's objects under the same index, so adding and clearing must
 * treat both together. Solid markers get their size from the value, from the mean of the sizes or
 * from their own entry, with a fallback tied to the model's size.
 */
#include "cassel/DI2Markers.h"

#include "cassel/GlConstants.h"
#include "cassel/RenderShapes.h"
#include "cassel/RenderTarget.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>

namespace morvel3d {

DI2Markers::DI2Markers(AttList* list, QObject* parent) : DI2Vertex(list, nullptr, nullptr, parent) {
    mark_.setName(QStringLiteral("Markers"));
    insertEntityPrivate(nullptr, &mark_);
    // The attribute is copied, saved and restored by this class's own methods below, hence the
    // skip flags.
    mark_.setSkipOperation(SkipSave | SkipRestore | SkipCopy, true);
    connect(&mark_, &Entity::changed, this, &Entity::changed);
    connect(&mark_, &Entity::renderRequired, this, &Entity::renderRequired);
    setUses(UsesList | UsesContour | UsesPoint | UsesScale);
    setUsesColorByMagnitude(true);
}

DI2Markers::~DI2Markers() = default;

int DI2Markers::addMarker(const DVect3& position, int label, double value, double size) {
    return addMarkerWithID(position, label, value, size, 0);
}

int DI2Markers::addMarkerWithID(const DVect3& position, int label, double value, double size, quint64 id) {
    const int n = addSingle(position, label, value, id);
    // A refused marker adds no size, which keeps sizes_[n] belonging to object n.
    if (n >= 0) sizes_.push_back(size);
    return n;
}

void DI2Markers::clear() {
    DI2Vertex::clear();
    sizes_.clear();
}

void DI2Markers::setScaleByMagnitude(bool on) {
    if (on == scaleByMagnitude_) return;
    scaleByMagnitude_ = on;
    emit changed();
    emit renderRequired();
}

void DI2Markers::setUsesMagnitude(bool on) {
    // Switching the magnitude off also clears both switches that depend on it; switching it on
    // leaves them as they are.
    if (!on) {
        setColorByMagnitude(false);
        setScaleByMagnitude(false);
    }
    setUsesColorByMagnitude(on);
}

// Scaling by value goes before the shared size: with scale 0.5, a value of -3 gives 1.5, since the
// sign is dropped.
double DI2Markers::drawnSize(int n, double scale, double mean, double fallback) const {
    double size = sizes_[n];
    if (scaleByMagnitude_)
        size = scale * std::abs(objects_[n].value);
    else if (usesSameSize)
        size = mean;
    // NaN fails size > 0, so it takes the fallback along with zero, negative and infinite sizes.
    return size > 0 && std::isfinite(size) ? size : fallback;
}

void DI2Markers::renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) {
    target->setState(glLighting, false);
    const int type = mark_.drawnType();
    // Points are drawn in one batch at the point attribute's size; the markers' own sizes and the
    // scaling by value play no part here.
    if (type == AttMark3D::Point) {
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
    double largest = 0, sum = 0;
    // Hidden markers count in both figures, so hiding some does not resize the rest.
    for (int n = 0; n < objects_.size(); ++n) {
        largest = std::max(largest, std::abs(objects_[n].value));
        sum += sizes_[n];
    }
    const double scale = scaleByMagnitude_ ? drawingScale(largest, target) : 1.0;
    // With no objects the mean is 0 / 0, but the loop below then does not run and the result goes
    // unused. The fallback is a hundredth of the model size, such as 5 for a model of 500.
    const double mean = sum / objects_.size(), fallback = modelSize(target) / 100.0;
    rendershapes::light(target);
    for (int n = 0; n < objects_.size(); ++n) {
        if (!shown(n)) continue;
        setObjectColour(target, n, firstNumber + unsigned(n), alpha);
        const double size = drawnSize(n, scale, mean, fallback);
        // The size is a full width, so half of it is passed on as the reach from the centre.
        if (type == AttMark3D::Sphere)
            rendershapes::sphere(target, vertices_[objects_[n].first], size / 2, 8);
        else
            rendershapes::box(target, vertices_[objects_[n].first], size / 2);
    }
}

DCube DI2Markers::getExtent() const {
    DCube extent;
    // The extent covers the positions alone, because drawn sizes depend on the target and are not
    // known here.
    for (int n = 0; n < objects_.size(); ++n)
        extent.expand(vertices_[objects_[n].first]);
    return extent;
}

void DI2Markers::copy(const Entity* other) {
    DI2Vertex::copy(other);
    const auto* o = qobject_cast<const DI2Markers*>(other);
    if (!o) return;
    mark_.copy(&o->mark_);
    usesSameSize = o->usesSameSize;
    setScaleByMagnitude(o->scaleByMagnitude_);
}

void DI2Markers::saveFields(QDataStream& stream) const {
    stream << scaleByMagnitude_ << usesSameSize;
    mark_.save(stream);
}

void DI2Markers::restoreFields(QDataStream& stream, quint32) {
    bool scale = scaleByMagnitude_, same = usesSameSize;
    stream >> scale >> same;
    // After a failed read the method stops before touching the mark attribute or the two switches.
    if (stream.status() != QDataStream::Ok) return;
    mark_.restore(stream);
    usesSameSize = same;
    setScaleByMagnitude(scale);
}

} // namespace morvel3d
