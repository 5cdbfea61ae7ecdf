#pragma once
// The matrix flow-rate field: one arrow per zone of the main lattice's
// zone grid at the zone's centre (feet in field units, where the matrix
// contour draws the cell), the zone's matrix flow-rate vector, coloured by
// its length, without arrow heads. Every arrow the display keeps (not one
// behind the cut plane) gets a record, so that arrow n is record n. Keyword
// "matrixflowratfield", menu entry "Matrix/Flow Rate Field".
//
// Save block "PlotItemMatrixFlowRateField" version 0 after the base's, no
// fields.

#include "FieldRecords.h"

#include "cassel/DI2Vectors.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

class PlotItemMatrixFlowRateField : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemMatrixFlowRateField(QObject* parent = nullptr);
    ~PlotItemMatrixFlowRateField() override;

    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Matrix Flow Rate Field"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return true; }
    bool usesClipBox() const override { return true; }
    // Forgets what was drawn and the pick records.
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemMatrixFlowRateField(parent); }
    QString getKeyword() const override { return QStringLiteral("matrixflowratfield"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Matrix/Flow Rate Field"), QString(), 0, 0}}; }

    morvel3d::DI2Vectors* getVectorDisplay() { return &vectorDisplay_; }
    const FArray<FlowRateRecord, 32>& records() const { return records_; }

private:
    void fill();

    morvel3d::DI2Vectors vectorDisplay_;
    FArray<FlowRateRecord, 32> records_;
};
