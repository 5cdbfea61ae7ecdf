#pragma once
// A point at every lattice node, labelled by the node's scale factor (its
// size relative to the lattice resolution) written as text ("1", "1.5");
// the label list is the legend and a filter. Keyword "nscfactor", menu
// entry "Materials/Node Scale Factor". Points are cut at the page's cut
// plane.
//
// Save block "PlotItemMaterialScaleFactor" version 0 after the base's,
// without fields.

#include "MaterialRecords.h"

#include "cassel/DI2Points.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

class PlotItemMaterialScaleFactor : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemMaterialScaleFactor(QObject* parent = nullptr);
    ~PlotItemMaterialScaleFactor() override;

    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Node Scale Factor"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return false; }
    bool usesClipBox() const override { return true; }
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemMaterialScaleFactor(parent); }
    QString getKeyword() const override { return QStringLiteral("nscfactor"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Materials/Node Scale Factor"), QString(), 0, 0}};
    }

    morvel3d::DI2Points& points() { return points_; }
    const FArray<ScaleFactorRecord, 32>& records() const { return records_; }

private:
    void fill();

    morvel3d::DI2Points points_;
    FArray<ScaleFactorRecord, 32> records_;
};
