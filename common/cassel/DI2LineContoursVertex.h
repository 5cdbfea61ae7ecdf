#pragma once
// The vertex line contours display item: polylines whose vertices each
// carry a value, coloured smoothly along the contour scale (whose
// automatic range takes every value added since the last clear). A line
// is the vertices added since the last one, closed by markObject; addPoint
// makes an object of one vertex, drawn as a point.
//
// Save block "DI2LineContoursVertex" version 1: the base's fields.

#include "cassel/DI2LinesBase.h"

namespace morvel3d {

class DI2LineContoursVertex : public DI2LinesBase {
    Q_OBJECT

public:
    explicit DI2LineContoursVertex(AttContour* contour = nullptr, QObject* parent = nullptr);
    ~DI2LineContoursVertex() override;

    using DI2Vertex::addVertex;
    // A vertex of the line being built, with its value.
    void addVertex(const DVect3& position, double value);
    // Ends the line; its object index, -1 when no vertex was added.
    int markObject(quint64 id);
    int addPoint(const DVect3& position, double value, quint64 id);
    // The value along line n at the point of it nearest to point: the
    // values of its nearest segment's ends interpolated; 0 outside.
    double getContourValue(int n, const DVect3& point) const;

protected:
    bool colourByVertex() const override { return true; }
    QString blockName() const override { return QStringLiteral("DI2LineContoursVertex"); }
};

} // namespace morvel3d
