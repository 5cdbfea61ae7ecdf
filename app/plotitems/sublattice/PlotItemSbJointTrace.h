#pragma once
// The sub-lattice's springs that a joint cuts, one point at the middle of
// each (through the coordinate map; m, ft in field units), walked zone by
// zone; coloured uniformly (label "Joint Set 1") or, with "Use color", by
// joint number (label "Joint Set <number + 1>"). Every joint spring gets a
// point and a record; a label switched off hides its points in the
// display. Keyword "sb-jointTrace", menu entry "Sub-lattice/Joint Trace".
//
// Mouse-over: "Joint <label index + 1>".
// Save block "PlotItemSbJointTrace" version 0 after the base's: usesColor
// (bool). A refused block leaves the item as it was.

#include "plotitems/sublattice/SbPlotItem.h"
#include "plotitems/sublattice/SbRecords.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Points.h"

#include "gorsk/FArray.h"

class PlotItemSbJointTrace : public SbPlotItem {
    Q_OBJECT

public:
    explicit PlotItemSbJointTrace(QObject* parent = nullptr);
    ~PlotItemSbJointTrace() override;

    void copy(const morvel3d::Entity* other) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    QString getTypeName() const override { return QStringLiteral("SB-Joint Trace"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemSbJointTrace(parent); }
    QString getKeyword() const override { return QStringLiteral("sb-jointTrace"); }
    QList<Entry> getTreeNames() const override {
        return {{QStringLiteral("Sub-lattice/Joint Trace"), QString(), 0, 0}};
    }

    bool usesColor() const { return usesColor_; }
    morvel3d::DI2Points* points() { return &points_; }
    morvel3d::AttMap* map() { return &map_; }
    const FArray<SbTraceRecord, 32>& records() const { return records_; }

public slots:
    void setUsesColor(bool on);

signals:
    void usesColorChanged(bool on);

private:
    void walk();

    morvel3d::DI2Points points_;
    morvel3d::AttMap map_;
    FArray<SbTraceRecord, 32> records_;
    bool usesColor_ = false;
};
