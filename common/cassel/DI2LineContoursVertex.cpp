#include "cassel/DI2LineContoursVertex.h"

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
    const double value = pending_ < values_.size() ? values_[pending_] : 0.0;
    return closeObject(0, value, id, 1);
}

int DI2LineContoursVertex::addPoint(const DVect3& position, double value, quint64 id) {
    vertices_.resize(pending_);
    edges_.resize(pending_);
    values_.resize(pending_);
    addVertex(position, value);
    return markObject(id);
}

} // namespace morvel3d
