#pragma once
// The contoured points display item: one point per object at a model
// position, coloured by its value on the contour scale; the scale's
// automatic range takes every value added since the last clear. The mode
// is that of DI2Points.
//
// Save block "DI2PointsContour" version 1: the mode, then the base's
// fields.

#include "cassel/DI2Points.h"

namespace morvel3d {

class DI2PointsContour : public DI2Points {
    Q_OBJECT

public:
    explicit DI2PointsContour(unsigned mode = 1, AttContour* contour = nullptr, QObject* parent = nullptr);
    ~DI2PointsContour() override;

    // The point's object index.
    int addPoint(const DVect3& position, double value);
    bool addPoint(const CutPlaneInformation& cut, const DVect3& position, double value);
    double getValue(int n) const { return getObjectValue(n); }
    // Colours follow the values at every drawing; kept for callers that
    // change what a value means.
    void invalidateColors() {}

protected:
    QString blockName() const override { return QStringLiteral("DI2PointsContour"); }
};

} // namespace morvel3d
