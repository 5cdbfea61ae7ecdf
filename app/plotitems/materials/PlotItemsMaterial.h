#pragma once
// A marker at every lattice node, labelled by the name of the node's rock
// material, by "Excavation" for an excavated node, or by "invalid Property"
// when the model description's rock-material table has no entry of that
// name; the label list is the legend and a filter (a label switched off
// hides its nodes). Three switches show or hide material nodes, seam nodes
// and excavated nodes. Keyword "Materials", menu entry "Materials/Uniform".
//
// Save block "PlotItemsMaterial" version 1 after the base's: a bool false
// and an int32 0 (kept for older readers), Plot Seam, then (from version 1)
// Plot Excavation and Plot Material. A refused block leaves the item as it
// was.

#include "MaterialRecords.h"

#include "cassel/DI2Markers.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

class PlotItemsMaterial : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemsMaterial(QObject* parent = nullptr);
    ~PlotItemsMaterial() override;

    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Materials"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return false; }
    bool usesClipBox() const override { return true; }
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemsMaterial(parent); }
    QString getKeyword() const override { return QStringLiteral("Materials"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Materials/Uniform"), QString(), 0, 0}}; }

    bool plotSeam() const { return plotSeam_; }
    bool plotMaterial() const { return plotMaterial_; }
    bool plotExcavation() const { return plotExcavation_; }
    morvel3d::DI2Markers& markers() { return markers_; }
    const FArray<MaterialNodeRecord, 32>& records() const { return records_; }

public slots:
    void setPlotSeam(bool on);
    void setPlotMaterial(bool on);
    void setPlotExcavation(bool on);

private:
    void fill();

    morvel3d::DI2Markers markers_;
    FArray<MaterialNodeRecord, 32> records_;
    bool plotSeam_ = true;
    bool plotMaterial_ = true;
    bool plotExcavation_ = true;
};
