#pragma once
// The microcracks of the sub-lattice as disks: one per broken spring of
// every zone (active or not) and, for "all" and "flat joints", one per
// flat-joint spring with broken contacts, centred between the end nodes
// (through the coordinate map), facing along the spring, of the spring's
// radius (the sub-lattice resolution, in the position unit). A flat-joint
// spring's disk is labelled "FJ <share> % broken" (share of its broken
// contacts, two decimals), the others carry the empty label; a label
// switched off hides its disks. Keyword "sb-microCracks", menu entry
// "Sub-lattice/Microcracks/Disks".
//
// Mouse-over: "Spring id = <id + 1> " and "End1 (x,y,z) End2 (x,y,z)".
// Save block "PlotItemSbMicroCracks" version 0 after the base's: jointType
// (int32: 0 all, 1 flat joints, 2 broken springs; another draws nothing).
// A refused block leaves the item as it was.

#include "plotitems/sublattice/SbPlotItem.h"
#include "plotitems/sublattice/SbRecords.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Disks.h"

#include "gorsk/FArray.h"

class PlotItemSbMicroCracks : public SbPlotItem {
    Q_OBJECT

public:
    explicit PlotItemSbMicroCracks(QObject* parent = nullptr);
    ~PlotItemSbMicroCracks() override;

    void copy(const morvel3d::Entity* other) override;
    // The first item of the class a program run initialises switches its
    // target to sketch mode.
    void initialize(morvel3d::RenderTarget* target) override;
    void reset(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    QString getTypeName() const override { return QStringLiteral("SB-Micro Cracks"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemSbMicroCracks(parent); }
    QString getKeyword() const override { return QStringLiteral("sb-microCracks"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Sub-lattice/Microcracks/Disks"), QString(), 0, 0}};
    }

    int jointType() const { return jointType_; }
    morvel3d::DI2Disks* disks() { return &disks_; }
    morvel3d::AttMap* map() { return &map_; }
    const FArray<SbCrackRecord, 32>& records() const { return records_; }

public slots:
    void setJointType(int type);

signals:
    void jointTypeChanged(int type);

private:
    void walk();

    morvel3d::DI2Disks disks_;
    morvel3d::AttMap map_;
    FArray<SbCrackRecord, 32> records_;
    int jointType_ = 0;
    bool fieldUnits_ = false;
};
