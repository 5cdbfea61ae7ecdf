#pragma once
// The zone grid of the sub-lattice: every zone as a box ("zone" display) or
// every face of every zone as a quadrilateral ("face" display), coloured by
// the labels "Active" and "Inactive" of the polygons' list (a label
// switched off hides its zones), and with an active cut plane the boxes'
// sections on the plane. Corners in metres, feet in field units. Keyword
// "subgrid", menu entry "Sub-lattice/Grid".
//
// Outlines only, back faces included. Cut plane: with an active plane the on-plane flag draws sections, either
// side flag the solid polygons (cut by the plane); without one, solid
// polygons only. A face has no area on the plane, so the face display draws
// no sections. A polygon the cut drops gets no record: record n describes
// polygon n.
//
// Mouse-over: "Zone (<index>) - IJK = (<i>,<j>,<k>)".
// Save block "PlotItemSbGrid" version 1 after the base's: displayType
// (int32; a value outside "zone,face" draws nothing and leaves the caption
// without the display's name). A refused block leaves the item as it was.

#include "plotitems/sublattice/SbPlotItem.h"
#include "plotitems/sublattice/SbRecords.h"

#include "cassel/DI2Points.h"
#include "cassel/DI2Polygons.h"

#include "gorsk/FArray.h"

class PlotItemSbGrid : public SbPlotItem {
    Q_OBJECT

public:
    explicit PlotItemSbGrid(QObject* parent = nullptr);
    ~PlotItemSbGrid() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    morvel3d::AWList addCaptionControls(QWidget*) override { return {}; }
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void clear() override;
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    QString getTypeName() const override { return QStringLiteral("Sub-Grid"); }
    PlotItem* getClone(QObject* parent) const override { return new PlotItemSbGrid(parent); }
    QString getKeyword() const override { return QStringLiteral("subgrid"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Sub-lattice/Grid"), QString(), 0, 0}}; }

    int displayType() const { return displayType_; }
    int activeLabel() const { return activeLabel_; }
    int inactiveLabel() const { return inactiveLabel_; }
    morvel3d::DI2Polygons* polygons() { return &polygons_; }
    const FArray<SbZoneRecord, 32>& records() const { return records_; }

public slots:
    void setDisplayType(int type);

signals:
    void displayTypeChanged(int type);

private:
    void walk();

    morvel3d::DI2Polygons polygons_;
    FArray<SbZoneRecord, 32> records_;
    morvel3d::DI2Points* points_;
    int displayType_ = 0;
    int activeLabel_ = -1;
    int inactiveLabel_ = -1;
};
