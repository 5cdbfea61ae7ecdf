#pragma once
// The markers display item: one glyph per object (AttMark3D: a point of
// the point attribute's size in pixels, a sphere or a cube) at a model
// position with a value and a size (model units, the glyph's diameter or
// edge). A size of 0 or below takes a hundredth of the model's size. With
// scale by magnitude the size is the scale attribute's length of |value|;
// with sameSize every marker takes the mean of the sizes given. Colour by
// magnitude colours by the value on the contour scale, else by label.
//
// Save block "DI2Markers" version 1: scale by magnitude, same size, the
// marker attribute's block, then the base's fields.

#include "cassel/AttMark3D.h"
#include "cassel/DI2Vertex.h"

namespace morvel3d {

class DI2Markers : public DI2Vertex {
    Q_OBJECT

public:
    explicit DI2Markers(AttList* list = nullptr, QObject* parent = nullptr);
    ~DI2Markers() override;

    AttMark3D* getAttMark3D() { return &mark_; }
    // The marker's object index.
    int addMarker(const DVect3& position, int label, double value, double size);
    int addMarkerWithID(const DVect3& position, int label, double value, double size, quint64 id);
    double getValue(int n) const { return getObjectValue(n); }
    double getSize(int n) const { return n >= 0 && n < sizes_.size() ? sizes_[n] : 0.0; }
    bool getScaleByMagnitude() const { return scaleByMagnitude_; }
    // Every marker drawn with one size.
    bool usesSameSize = false;

    void clear() override;
    void renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) override;
    DCube getExtent() const override;
    void copy(const Entity* other) override;

public slots:
    void setScaleByMagnitude(bool on);
    // Neither colour nor size follows the value.
    void setUsesMagnitude(bool on);

protected:
    QString blockName() const override { return QStringLiteral("DI2Markers"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    // The drawn size of marker n, given the drawing's scale, the mean size
    // and the size for markers of none.
    double drawnSize(int n, double scale, double mean, double fallback) const;

    AttMark3D mark_;
    QVector<double> sizes_;
    bool scaleByMagnitude_ = false;
};

} // namespace morvel3d
