/*
 * Keeps vectors with their positions and draws them as lines with optional cones at the tips.
 * addVector stores the magnitude as the object's value, which feeds the contour range and the
 * colour, and appends to vectors_ and fromTip_ so that both stay in step with objects_. renderMe
 * derives a scale from the longest vector and keeps it in drawnScale_, from which getIntersection
 * rebuilds the same ends for a pick. Setters that change something report it through announce.
 */
#include "cassel/DI2Vectors.h"

#include "cassel/CutPlaneInformation.h"
#include "cassel/GlConstants.h"
#include "cassel/RenderShapes.h"
#include "cassel/RenderTarget.h"

#include <QDataStream>

#include <algorithm>
#include <cmath>

namespace morvel3d {

DI2Vectors::DI2Vectors(AttList* list, AttContour* contour, QObject* parent)
    : DI2Vertex(list, contour, nullptr, parent) {
    setUses(UsesList | UsesContour | UsesLine | UsesScale);
    setUsesColorByMagnitude(true);
}

DI2Vectors::~DI2Vectors() = default;

bool DI2Vectors::addVector(const DVect3& position, const DVect3& vector, int label, bool fromTip) {
    if (!std::isfinite(vector.mag()) || !std::isfinite(position.mag())) return false;
    if (addSingle(position, label, vector.mag(), 0) < 0) return false;
    vectors_.push_back(vector);
    fromTip_.push_back(fromTip);
    return true;
}

bool DI2Vectors::addVector(const CutPlaneInformation& cut, const DVect3& position, const DVect3& vector, int label,
                           bool fromTip) {
    return cut.keeps(position) && addVector(position, vector, label, fromTip);
}

DVect3 DI2Vectors::getPosition(int n) const {
    // For an arrow added with fromTip this is the tip, not the tail.
    return n >= 0 && n < objects_.size() ? vertices_[objects_[n].first] : DVect3();
}

void DI2Vectors::clear() {
    DI2Vertex::clear();
    vectors_.clear();
    fromTip_.clear();
}

void DI2Vectors::announce() {
    emit changed();
    emit renderRequired();
}

void DI2Vectors::setArrowHead(bool on) {
    if (on == head_) return;
    head_ = on;
    announce();
}

void DI2Vectors::setArrowQuality(int sides) {
    // Clamping comes before the comparison, so asking for 100 sides when 64 are set emits nothing.
    sides = std::clamp(sides, 3, 64);
    if (sides == quality_) return;
    quality_ = sides;
    announce();
}

void DI2Vectors::setArrowSizeX(int percent) {
    percent = std::clamp(percent, 1, 1000);
    if (percent == sizeX_) return;
    sizeX_ = percent;
    emit arrowSizeXChanged(percent);
    announce();
}

void DI2Vectors::setArrowSizeY(int percent) {
    percent = std::clamp(percent, 1, 1000);
    if (percent == sizeY_) return;
    sizeY_ = percent;
    emit arrowSizeYChanged(percent);
    announce();
}

void DI2Vectors::setArrowBodySize(int percent) {
    percent = std::clamp(percent, 1, 1000);
    if (percent == body_) return;
    body_ = percent;
    announce();
}

// Along one axis, position 1, vector 4 and scale 0.5 give an arrow from 1 to 3, or from -1 to 1
// with fromTip.
void DI2Vectors::ends(int n, double scale, DVect3* tail, DVect3* tip) const {
    const DVect3 p = vertices_[objects_[n].first];
    const DVect3 drawn = vectors_[n] * scale;
    *tail = fromTip_[n] ? p - drawn : p;
    *tip = fromTip_[n] ? p : p + drawn;
}

void DI2Vectors::renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) {
    double largest = 0;
    // Hidden arrows count too, so switching a label off does not change the largest magnitude.
    for (const DVect3& v : vectors_)
        largest = std::max(largest, v.mag());
    drawnScale_ = drawingScale(largest, target);
    target->setState(glLighting, false);
    target->setLineWidth(lineAttribute().getWidth() * body_ / 100.0);
    target->begin(RenderTarget::Lines);
    for (int n = 0; n < objects_.size(); ++n) {
        if (!shown(n)) continue;
        DVect3 tail, tip;
        ends(n, drawnScale_, &tail, &tip);
        setObjectColour(target, n, firstNumber + unsigned(n), alpha);
        target->setVertex(tail);
        target->setVertex(tip);
    }
    target->end();
    if (!head_) return;
    // The heads wait until the batch of lines has ended, since they are lit solid shapes and the
    // bodies are unlit lines.
    rendershapes::light(target);
    for (int n = 0; n < objects_.size(); ++n) {
        if (!shown(n)) continue;
        DVect3 tail, tip;
        ends(n, drawnScale_, &tail, &tip);
        const DVect3 along = tip - tail;
        // A zero-length arrow has no direction to point a cone along.
        if (along.mag2() == 0) continue;
        setObjectColour(target, n, firstNumber + unsigned(n), alpha);
        // An arrow 10 long at 100 percent gets a head 2 long with a base radius of 10 * 0.1 / 2 =
        // 0.5. Body and head carry the same number, so a pick on either finds the arrow.
        const DVect3 base = tip - along * (0.2 * sizeX_ / 100.0);
        rendershapes::cylinder(target, base, tip, along.mag() * 0.1 * sizeY_ / 100.0 / 2, 0.0, quality_, false);
    }
}

bool DI2Vectors::getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const {
    if (!target || index >= unsigned(objects_.size())) return false;
    DVect3 a, b, tail, tip;
    pickRay(target, point, &a, &b);
    ends(int(index), drawnScale_, &tail, &tip);
    // The point lies on the line from tail to tip, even where the head's surface was picked.
    const DVect3 x = nearestOnSegment(tail, tip, a, b, nullptr);
    if (position) *position = x;
    return true;
}

void DI2Vectors::copy(const Entity* other) {
    DI2Vertex::copy(other);
    const auto* o = qobject_cast<const DI2Vectors*>(other);
    if (!o) return;
    // The arrows themselves are not copied, just how they look.
    setArrowHead(o->head_);
    setArrowQuality(o->quality_);
    setArrowSizeX(o->sizeX_);
    setArrowSizeY(o->sizeY_);
    setArrowBodySize(o->body_);
}

void DI2Vectors::saveFields(QDataStream& stream) const {
    stream << head_ << qint32(quality_) << qint32(sizeX_) << qint32(sizeY_) << qint32(body_);
}

void DI2Vectors::restoreFields(QDataStream& stream, quint32) {
    // The five values go into locals and the status is checked once, so a block that ends early
    // changes none of them. The setters then clamp what was read.
    bool head = head_;
    qint32 quality = quality_, x = sizeX_, y = sizeY_, body = body_;
    stream >> head >> quality >> x >> y >> body;
    if (stream.status() != QDataStream::Ok) return;
    setArrowHead(head);
    setArrowQuality(quality);
    setArrowSizeX(x);
    setArrowSizeY(y);
    setArrowBodySize(body);
}

} // namespace morvel3d
