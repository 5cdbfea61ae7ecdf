#pragma once
// The vectors display item: one arrow per object from a model position
// along a vector, drawn as long as the scale attribute's length of its
// magnitude (automatic: the longest a share of the model's size); with
// fromTip the arrow ends at the position. Arrow heads are cones of
// arrowQuality sides, arrowSizeX percent of a fifth of the arrow long and
// arrowSizeY percent of a tenth wide; the body is a line of the line
// attribute's width times arrowBodySize percent. Colour by magnitude
// colours by |vector| on the contour scale, else by label.
//
// Save block "DI2Vectors" version 1: head, quality, the three sizes, then
// the base's fields.

#include "cassel/DI2Vertex.h"

namespace morvel3d {

class DI2Vectors : public DI2Vertex {
    Q_OBJECT

public:
    explicit DI2Vectors(AttList* list = nullptr, AttContour* contour = nullptr, QObject* parent = nullptr);
    ~DI2Vectors() override;

    // Whether the arrow was added (a vector that is not finite is not).
    bool addVector(const DVect3& position, const DVect3& vector, int label, bool fromTip);
    // Also only where the cut keeps the position.
    bool addVector(const CutPlaneInformation& cut, const DVect3& position, const DVect3& vector, int label,
                   bool fromTip);
    // Start position and vector of arrow n; zero outside.
    DVect3 getPosition(int n) const;
    DVect3 getValue(int n) const { return n >= 0 && n < vectors_.size() ? vectors_[n] : DVect3(); }
    bool getArrowHead() const { return head_; }
    int getArrowQuality() const { return quality_; }
    int getArrowSizeX() const { return sizeX_; }
    int getArrowSizeY() const { return sizeY_; }
    int getArrowBodySize() const { return body_; }

    void clear() override;
    void renderMe(RenderTarget* target, quint8 alpha, unsigned firstNumber) override;
    bool getIntersection(RenderTarget* target, const QPoint& point, unsigned index, DVect3* position) const override;
    void copy(const Entity* other) override;

public slots:
    void setArrowHead(bool on);
    // 3 .. 64.
    void setArrowQuality(int sides);
    // Percent, 1 .. 1000.
    void setArrowSizeX(int percent);
    void setArrowSizeY(int percent);
    void setArrowBodySize(int percent);

signals:
    void arrowSizeXChanged(int percent);
    void arrowSizeYChanged(int percent);

protected:
    QString blockName() const override { return QStringLiteral("DI2Vectors"); }
    void saveFields(QDataStream& stream) const override;
    void restoreFields(QDataStream& stream, quint32 version) override;

private:
    void announce();
    // The drawn ends of arrow n.
    void ends(int n, double scale, DVect3* tail, DVect3* tip) const;

    QVector<DVect3> vectors_;
    QVector<bool> fromTip_;
    bool head_ = true;
    int quality_ = 8;
    int sizeX_ = 100, sizeY_ = 100, body_ = 100;
    double drawnScale_ = 1.0;
};

} // namespace morvel3d
