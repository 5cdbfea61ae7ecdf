#pragma once
// The vertex contours display item: flat polygons (DI2PolygonsBase) whose
// corners each carry a value, coloured smoothly along the contour scale
// (whose automatic range takes every value added since the last clear).
// A polygon is the vertices added with their values since the last one,
// closed by markObject, or given whole to addObject, which keeps what the
// cut draws and interpolates the values along the cut.
//
// Save block "DI2ContoursVertex" version 1: the handedness, the polygon
// attribute's block, then the base's fields.

#include "cassel/DI2PolygonsBase.h"

namespace morvel3d {

class DI2ContoursVertex : public DI2PolygonsBase {
    Q_OBJECT

public:
    explicit DI2ContoursVertex(AttContour* contour = nullptr, QObject* parent = nullptr);
    ~DI2ContoursVertex() override;

    using DI2Vertex::addVertex;
    void addVertex(const DVect3& position, double value);
    // Whether a part was kept; corners and values pair up (the shorter list
    // decides).
    bool addObject(const CutPlaneInformation& cut, const QVector<DVect3>& corners, const QVector<double>& values,
                   quint64 id);
    template <std::size_t N, std::size_t M>
    bool addObject(const CutPlaneInformation& cut, const FArray<DVect3, N>& corners, const FArray<double, M>& values,
                   quint64 id) {
        return addObject(cut, QVector<DVect3>(corners.data(), corners.data() + corners.size()),
                         QVector<double>(values.data(), values.data() + values.size()), id);
    }
    // The value at a point of polygon n, interpolated over the triangle of
    // its fan from the first corner that holds the point's projection (the
    // nearest corner's value when none does); 0 for n out of range.
    double getContourValue(int n, const DVect3& point) const;

protected:
    bool colourByVertex() const override { return true; }
    QString blockName() const override { return QStringLiteral("DI2ContoursVertex"); }
};

} // namespace morvel3d
