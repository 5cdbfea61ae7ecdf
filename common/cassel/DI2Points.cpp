/*
 * Draws the shown objects as single vertices in one begin/end batch, with point size and smoothing
 * set up before it and only the colour changing inside. Adding goes through the base's addSingle,
 * and the mode is read afresh at each drawing.
 */
#include "cassel/DI2Points.h"

#include "cassel/CutPlaneInformation.h"
#include "cassel/GlConstants.h"
#include "cassel/RenderTarget.h"

#include <QDataStream>

namespace morvel3d {

DI2Points::DI2Points(unsigned mode, AttList* list, QObject* parent)
    : DI2Vertex(list, nullptr, nullptr, parent), mode_(mode) {
    setUses(UsesList | UsesPoint);
}

DI2Points::DI2Points(unsigned mode, AttList* list, AttContour* contour, QObject* parent)
    : DI2Vertex(list, contour, nullptr, parent), mode_(mode) {
    setUses(UsesList | UsesPoint);
}

DI2Points::~DI2Points() = default;

void DI2Points::setMode(unsigned mode) {
    if (mode == mode_) return;
    mode_ = mode;
    emit changed();
    emit renderRequired();
}

int DI2Points::addPoint(const DVect3& position, int label) { return addSingle(position, label, 0.0, 0); }

bool DI2Points::addPoint(const CutPlaneInformation& cut, const DVect3& position, int label) {
    if (!cut.keeps(position)) return false;
    return addPoint(position, label) >= 0;
}

void DI2Points::drawPoints(RenderTarget* target, quint8 alpha, unsigned firstNumber) const {
    target->setState(glLighting, false);
    // Smoothing would blend edge pixels, and in picking mode the colour has to stand for an object
    // number, so points are then drawn without it.
    target->setState(glPointSmooth, (mode_ & 1) != 0 && !target->getPickingMode());
    if (mode_ & 2) target->setState(glDepthTest, false);
    target->setPointSize(getAttPointSize());
    target->begin(RenderTarget::Points);
    for (int n = 0; n < objects_.size(); ++n) {
        // A hidden point is skipped but keeps its number: with firstNumber 10 and point 1 hidden,
        // points 0 and 2 are drawn as 10 and 12.
        if (!shown(n)) continue;
        setObjectColour(target, n, firstNumber + unsigned(n), alpha);
        target->setVertex(vertices_[objects_[n].first]);
    }
    target->end();
}

void DI2Points::renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) {
    drawPoints(target, alpha, firstNumber);
}

void DI2Points::copy(const Entity* other) {
    DI2Vertex::copy(other);
    if (const auto* o = qobject_cast<const DI2Points*>(other)) setMode(o->mode_);
}

void DI2Points::saveFields(QDataStream& stream) const { stream << quint32(mode_); }

void DI2Points::restoreFields(QDataStream& stream, quint32) {
    quint32 mode = mode_;
    stream >> mode;
    // A failed read leaves the mode as it was.
    if (stream.status() == QDataStream::Ok) setMode(mode);
}

} // namespace morvel3d
