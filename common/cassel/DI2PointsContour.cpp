/*
 * Stores each point with a value under label 0 and switches on colour by magnitude, so the drawing
 * inherited from DI2Points colours by value; a cut is asked first and a refused point adds
 * nothing.
 */
#include "cassel/DI2PointsContour.h"

#include "cassel/CutPlaneInformation.h"

namespace morvel3d {

DI2PointsContour::DI2PointsContour(unsigned mode, AttContour* contour, QObject* parent)
    : DI2Points(mode, nullptr, contour, parent) {
    setUses(UsesContour | UsesPoint);
    setUsesColorByMagnitude(true);
    setColorByMagnitude(true);
}

DI2PointsContour::~DI2PointsContour() = default;

int DI2PointsContour::addPoint(const DVect3& position, double value) { return addSingle(position, 0, value, 0); }

bool DI2PointsContour::addPoint(const CutPlaneInformation& cut, const DVect3& position, double value) {
    if (!cut.keeps(position)) return false;
    return addPoint(position, value) >= 0;
}

} // namespace morvel3d
