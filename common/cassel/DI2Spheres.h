#pragma once
// The spheres display item: one sphere per object about a centre, of a
// radius in model units (at or below 0: a hundredth of the model's size),
// `quality` segments round; coloured by label or, with colour by contour,
// by its value. Point draw mode 1 draws each as a point of the point
// attribute's size, 2 (the start) as a solid sphere.
//
// Save block "DI2Spheres" version 1: quality, draw mode, then the base's
// fields.

#include "cassel/DI2Vertex.h"

namespace morvel3d {

class DI2Spheres : public DI2Vertex {
    Q_OBJECT

public:
    DI2Spheres(AttList* list = nullptr, AttContour* contour = nullptr, QObject* parent = nullptr,
               AttScale* scale = nullptr);
    ~DI2Spheres() override;

    // The sphere's object index; -1 for a centre that is not finite.
    int addSphere(const DVect3& centre, double radius, int label, double value, quint64 id);
    double getRadius(int n) const { return n >= 0 && n < radii_.size() ? radii_[n] : 0.0; }
    double getValue(int n) const { return getObjectValue(n); }
    int getPointDrawMode() const { return drawMode_; }

    void clear() override;
    void renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) override;
    DCube getExtent() const override;
    void copy(const Entity* other) override;

public slots:
    void setPointDrawMode(int mode);
    // 4 .. 64.
    void setQuality(int segments);

protected:
    QString blockName() const override { return QStringLiteral("DI2Spheres"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    QVector<double> radii_;
    int quality_ = 12;
    int drawMode_ = 2;
};

} // namespace morvel3d
