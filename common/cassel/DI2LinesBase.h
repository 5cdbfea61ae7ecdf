#pragma once
// The base of the line display items: each object a polyline of the
// vertices added since the last object (one vertex draws a point of the
// point attribute's size), in the line attribute's width and style.
// Subclasses colour a whole line (by label or value) or each vertex by its
// own value along the contour scale.

#include "cassel/DI2Vertex.h"

#include "gorsk/FArray.h"

namespace morvel3d {

class DI2LinesBase : public DI2Vertex {
    Q_OBJECT

public:
    DI2LinesBase(AttList* list, AttContour* contour, QObject* parent);
    ~DI2LinesBase() override;

    void renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) override;
    // The point of line index nearest the pick ray.
    bool getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const override;

protected:
    // Each vertex coloured by its own value.
    virtual bool colourByVertex() const { return false; }
    // An object of the points (the vertices added before it are dropped).
    int addLine(const DVect3* points, std::size_t count, int label, double value, quint64 id);
};

} // namespace morvel3d
