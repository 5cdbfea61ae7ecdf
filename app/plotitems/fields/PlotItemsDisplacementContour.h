#pragma once
// The displacement contour: one point per node of the main lattice at the
// node's position (feet in field units), coloured by the magnitude or one
// component (X, Y, Z) of the node's displacement since displacements were
// last reset, metres or inches in field units; a component outside 0..3
// draws 0 at every node and has an empty label. Excavated nodes are
// skipped, and so is a node whose displacement is longer than the
// threshold (one as long is drawn). Records count the drawn points from 1.
// A generation that drew nothing ends the caption with "No nodes to show".
// Not cut by the cut plane. A surface position is answered for a point the
// display holds only. Keyword "dispCont", menu entry "Displacement
// Contour".
//
// Save block "PlotItemsDisplacementContour" version 2 after the base's:
// the component (int32), then from version 2 the threshold (double; NaN
// reads as none).

#include "FieldRecords.h"

#include "cassel/DI2LineContoursVertex.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

class PlotItemsDisplacementContour : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemsDisplacementContour(QObject* parent = nullptr);
    ~PlotItemsDisplacementContour() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Displacement Contour"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return false; }
    bool usesClipBox() const override { return true; }
    // Forgets what was drawn and the pick records.
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsDisplacementContour(parent); }
    QString getKeyword() const override { return QStringLiteral("dispCont"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Displacement Contour"), QString(), 0, 0}}; }

    morvel3d::DI2LineContoursVertex* getContourDisplay() { return &contourDisplay_; }
    const FArray<NodeValueRecord, 32>& records() const { return records_; }
    // 0 magnitude, 1 X, 2 Y, 3 Z.
    int getComponent() const { return component_; }
    double getDisplacementThreshold() const { return threshold_; }
    // "Component: ..." of the component; empty outside 0..3.
    static QString componentLabel(int component);

public slots:
    void setComponent(int component);
    void setDisplacementThreshold(const double& threshold);

signals:
    void componentChanged(int component);
    void displacementThresholdChanged(const double& threshold);

private:
    void fill();

    morvel3d::DI2LineContoursVertex contourDisplay_;
    int component_ = 0;
    FArray<NodeValueRecord, 32> records_;
    double threshold_ = 1e30;
};
