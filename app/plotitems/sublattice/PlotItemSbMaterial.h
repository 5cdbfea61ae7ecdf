#pragma once
// The nodes of the active sub-lattice zones as points coloured by rock
// material: every node of each active zone ("zone" display) or the nodes on
// the faces of those zones ("face" display, a node once per face that
// holds it), the faces filtered by "all", "active" (on the boundary of the
// active region) or "inactive" (between two active zones). Seam nodes
// (state bit 29), the other nodes by material and excavated nodes (bit 30,
// label "Excavation") are switched separately; a material the description's
// library does not hold is labelled "invalid Property". Labels are made on
// demand, also for points their switch hides. Positions in metres, feet in
// field units. Keyword "sb-materials", menu entry "Sub-lattice/Materials".
//
// Mouse-over: "Zone <zone>, Node <number>, <material>" and
// "Position (<x>, <y>, <z>)".
// Save block "PlotItemSbMaterial" version 2 after the base's: plotSeam,
// plotExcavation, plotMaterial (bool), displayType (int32, from 1),
// displayActive (int32, from 2). A refused block leaves the item as it was.

#include "plotitems/sublattice/SbPlotItem.h"
#include "plotitems/sublattice/SbRecords.h"

#include "cassel/DI2Points.h"

#include "gorsk/FArray.h"

#include <QHash>

namespace morvellattice {
class INode;
}

class SbItemModel;

class PlotItemSbMaterial : public SbPlotItem {
    Q_OBJECT

public:
    explicit PlotItemSbMaterial(QObject* parent = nullptr);
    ~PlotItemSbMaterial() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    QString getTypeName() const override { return QStringLiteral("SB-materials"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemSbMaterial(parent); }
    QString getKeyword() const override { return QStringLiteral("sb-materials"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Sub-lattice/Materials"), QString(), 0, 0}}; }

    bool plotSeam() const { return plotSeam_; }
    bool plotMaterial() const { return plotMaterial_; }
    bool plotExcavation() const { return plotExcavation_; }
    int displayType() const { return displayType_; }
    int displayActive() const { return displayActive_; }
    morvel3d::DI2Points* points() { return &points_; }
    const FArray<SbNodeRecord, 32>& records() const { return records_; }

public slots:
    void setDisplayType(int type);
    void setDisplayActive(int filter);
    void setPlotSeam(bool on);
    void setPlotMaterial(bool on);
    void setPlotExcavation(bool on);

signals:
    void displayTypeChanged(int type);
    void displayActiveChanged(int filter);

private:
    void walk();
    void drawNode(const SbItemModel& m, int32_t zone, const morvellattice::INode& node, int32_t number);

    morvel3d::DI2Points points_;
    FArray<SbNodeRecord, 32> records_;
    uint64_t seamMask_;
    uint64_t excavationMask_;
    bool plotSeam_ = true;
    bool plotMaterial_ = true;
    bool plotExcavation_ = true;
    int displayType_ = 0;
    int displayActive_ = 0;
    QHash<int32_t, int> labels_; // material index (-1 excavation) to label, during a generate
};
