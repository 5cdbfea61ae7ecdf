#pragma once
// The disks display item: one disk per object about a centre, facing its
// normal, of a radius in model units, drawn as a polygon of `sides`
// corners; coloured by label or, with colour by contour, by its value.
// Point draw mode 1 draws the rims only, 2 (the start) filled disks.
// outlined draws the rim over a filled disk in the line attribute's
// colour; twoSided keeps both faces (else the back face is culled).
//
// Save block "DI2Disks" version 1: sides, draw mode, the two switches, then
// the base's fields.

#include "cassel/DI2Vertex.h"

namespace morvel3d {

class DI2Disks : public DI2Vertex {
    Q_OBJECT

public:
    DI2Disks(AttList* list = nullptr, AttContour* contour = nullptr, QObject* parent = nullptr,
             AttScale* scale = nullptr);
    ~DI2Disks() override;

    // Whether the disk was added (the cut keeps its centre, the radius is
    // finite and not negative).
    bool addDisk(const DVect3& centre, const DVect3& normal, double radius, int label, double value);
    bool addDisk(const CutPlaneInformation& cut, const DVect3& centre, const DVect3& normal, double radius, int label,
                 double value);
    double getRadius(int n) const { return n >= 0 && n < radii_.size() ? radii_[n] : 0.0; }
    DVect3 getNormal(int n) const { return n >= 0 && n < normals_.size() ? normals_[n] : DVect3(); }
    double getValue(int n) const { return getObjectValue(n); }
    int getSides() const { return sides_; }
    int getPointDrawMode() const { return drawMode_; }

    bool outlined = false;
    bool twoSided = true;

    void clear() override;
    void renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) override;
    DCube getExtent() const override;
    void copy(const Entity* other) override;

public slots:
    // 3 .. 64.
    void setSides(int sides);
    void setPointDrawMode(int mode);

protected:
    QString blockName() const override { return QStringLiteral("DI2Disks"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    QVector<DVect3> normals_;
    QVector<double> radii_;
    int sides_ = 12;
    int drawMode_ = 2;
};

} // namespace morvel3d
