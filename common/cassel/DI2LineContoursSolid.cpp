/*
 * Adds polylines that carry one value each, with both public ways of adding ending in add.
 */
#include "cassel/DI2LineContoursSolid.h"

#include <algorithm>
#include <cmath>

namespace morvel3d {

DI2LineContoursSolid::DI2LineContoursSolid(AttContour* contour, QObject* parent)
    : DI2LinesBase(nullptr, contour, parent) {
    setUses(UsesContour | UsesLine);
    setUsesColorByMagnitude(true);
    setColorByMagnitude(true);
}

DI2LineContoursSolid::~DI2LineContoursSolid() = default;

int DI2LineContoursSolid::add(const DVect3* corners, std::size_t count, double value, quint64 id) {
    // A NaN or infinite value is refused before it can reach noteValue and the automatic range.
    if (count == 0 || !std::isfinite(value)) return -1;
    // Corners past the 32nd are ignored: 40 corners give a line of the first 32.
    return addLine(corners, std::min<std::size_t>(count, 32), 0, value, id);
}

int DI2LineContoursSolid::addObject(const QVector<DVect3>& corners, double value, quint64 id) {
    return add(corners.constData(), std::size_t(corners.size()), value, id);
}

} // namespace morvel3d
