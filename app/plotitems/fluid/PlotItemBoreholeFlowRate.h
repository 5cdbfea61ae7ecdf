#pragma once
// A marker at every node of every flow borehole after its head, coloured
// by the flow rate leaving the well there (m3/s, bbl/min). The ids number
// the markers of one generation from 1, on across boreholes.
//
// Save block "PlotItemBoreholeFlowRate" version 0.

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Markers.h"
#include "cassel/PlotItem.h"

#include <vector>

class PlotItemBoreholeFlowRate : public FluidRecordItem<MarkerValueRecord> {
    Q_OBJECT

public:
    explicit PlotItemBoreholeFlowRate(QObject* parent);
    ~PlotItemBoreholeFlowRate() override;

    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    morvel3d::AttMap& map() { return map_; }
    morvel3d::DI2Markers& markers() { return markers_; }

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2Markers markers_;
    morvel3d::AttMap map_;
};
