#pragma once
// The tensors display item: each symmetric tensor drawn at its position as
// its three principal axes, lines through the position as long as the
// scale attribute's length of each principal value's magnitude. A tensor
// takes three numbers, one per axis (largest principal value first), so
// number / 3 is its object index.
//
// Colour by (setColorBy, 0 .. 14): 0 the label's colour; otherwise a
// measure of the tensor on the contour scale: 1 to 3 the principal values
// (largest first), 4 the mean, 5 the largest shear ((s1 - s3) / 2), 6 the
// von Mises value, 7 the norm, 8 to 13 the components xx, yy, zz, xy, xz,
// yz, 14 each axis by its own principal value.
//
// Save block "DI2Tensors" version 1: colour by, then the base's fields.

#include "cassel/DI2Vertex.h"

#include "gorsk/SymTensor.h"

namespace morvel3d {

class DI2Tensors : public DI2Vertex {
    Q_OBJECT

public:
    static constexpr int colorByCount = 15;

    explicit DI2Tensors(AttList* list = nullptr, AttContour* contour = nullptr, QObject* parent = nullptr);
    ~DI2Tensors() override;

    // Whether it was added (a tensor that is not finite is not).
    bool addTensor(const DVect3& position, const SymTensor& tensor, int label);
    bool addTensor(const CutPlaneInformation& cut, const DVect3& position, const SymTensor& tensor, int label);
    SymTensor getTensor(int n) const { return n >= 0 && n < tensors_.size() ? tensors_[n] : SymTensor(); }
    // Principal values of tensor n, largest first.
    DVect3 getPrincipal(int n) const;
    int getColorBy() const { return colorBy_; }
    // The names of the colour-by modes; with withLabel false the first reads
    // "Label" as well (the list is the same, the flag kept for callers).
    static QStringList getColorByNames(bool withLabel);
    static QStringList getColorByKeywords();
    // The measure of mode (1 .. 13) of a tensor.
    static double measure(const SymTensor& tensor, int mode);

    void clear() override;
    unsigned pickCount() const override { return unsigned(3 * objects_.size()); }
    void renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) override;
    bool getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const override;
    void copy(const Entity* other) override;

public slots:
    void setColorBy(int mode);
    void setUseColorByControls(bool on) { setUsesColorByMagnitude(on); }
    void setUseColorIndex(bool on) { setUsesColorIndex(on); }

signals:
    void colorByChanged(int mode);

protected:
    QString blockName() const override { return QStringLiteral("DI2Tensors"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    // The drawn ends of axis k of tensor n.
    void axisEnds(int n, int k, DVect3* a, DVect3* b) const;

    QVector<SymTensor> tensors_;
    QVector<DVect3> principal_;
    QVector<Axes3D> axes_;
    int colorBy_ = 0;
    double drawnScale_ = 1.0;
};

} // namespace morvel3d
