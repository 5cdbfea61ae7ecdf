#pragma once
// The points display item: one point per object at a model position, of
// the point attribute's size in pixels, coloured by its label. The mode
// sets how points look: bit 0 round (else square), bit 1 drawn over what
// lies in front of them (depth test off) -- items pass 1 or 3.
//
// Save block "DI2Points" version 1: the mode, then the base's fields.

#include "cassel/DI2Vertex.h"

namespace morvel3d {

class DI2Points : public DI2Vertex {
    Q_OBJECT

public:
    explicit DI2Points(unsigned mode = 1, AttList* list = nullptr, QObject* parent = nullptr);
    ~DI2Points() override;

    unsigned getMode() const { return mode_; }
    void setMode(unsigned mode);
    // The point's object index.
    int addPoint(const DVect3& position, int label);
    // Only a point the cut keeps is added; whether it was.
    bool addPoint(const CutPlaneInformation& cut, const DVect3& position, int label);

    void renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) override;
    void copy(const Entity* other) override;

protected:
    DI2Points(unsigned mode, AttList* list, AttContour* contour, QObject* parent);
    // Draws objects first .. end - 1 as points with their colours.
    void drawPoints(RenderTarget* target, quint8 alpha, unsigned firstNumber) const;
    QString blockName() const override { return QStringLiteral("DI2Points"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

    unsigned mode_;
};

} // namespace morvel3d
