#pragma once
// The cylinders display item: one frustum per object between two model
// points with a radius at each end, coloured by label (colour list) or,
// with colour by magnitude, by its value. Radii are drawn through the
// scale attribute (automatic: the largest radius a share of the model's
// size, the target 0.05 at the start). Line draw mode: 0 every cylinder as
// a line of the line attribute's width, 1 as lines while the view is being
// moved (sketch mode) and solid otherwise, 2 always solid. Quality is the
// number of sides. capped closes the ends.
//
// Save block "DI2Cylinders" version 1: line draw mode, quality, capped,
// then the base's fields.

#include "cassel/DI2Vertex.h"

namespace morvel3d {

class DI2Cylinders : public DI2Vertex {
    Q_OBJECT

public:
    DI2Cylinders(AttList* list = nullptr, AttContour* contour = nullptr, AttScale* scale = nullptr,
                 QObject* parent = nullptr);
    ~DI2Cylinders() override;

    // Whether it was added (ends and radii finite, radii not negative).
    bool addCylinder(const DVect3& from, const DVect3& to, double radiusFrom, double radiusTo, double value, int label);
    // Also only when the cut keeps a part of the axis; that part is drawn.
    bool addCylinder(const CutPlaneInformation& cut, const DVect3& from, const DVect3& to, double radiusFrom,
                     double radiusTo, double value, int label);
    double getRadius(int n, int end) const;
    double getValue(int n) const { return getObjectValue(n); }
    int getLineDrawMode() const { return lineMode_; }
    int getCylinderQuality() const { return quality_; }
    bool capped = false;

    void clear() override;
    void renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) override;
    // The point of the axis of cylinder index nearest the pick ray.
    bool getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const override;
    DCube getExtent() const override;
    void copy(const Entity* other) override;

public slots:
    void setLineDrawMode(int mode);
    // 3 .. 64.
    void setCylinderQuality(int sides);

protected:
    QString blockName() const override { return QStringLiteral("DI2Cylinders"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    QVector<double> radii_; // two per cylinder
    int lineMode_ = 2;
    int quality_ = 8;
};

} // namespace morvel3d
