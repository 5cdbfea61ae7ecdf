#pragma once
// One marker at every open fluid joint, coloured by the joint's injection
// rate (m3/s, bbl/min in field units; a rate of 0 is drawn, a NaN never)
// and sized by the joint's mean pipe length / 1.5 in the position unit;
// with usesSameSize every marker takes one size.
//
// Save block "PlotItemsFluidInjectionRate" version 0: the markers' block,
// usesSameSize (bool).

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Markers.h"
#include "cassel/PlotItem.h"

class PlotItemsFluidInjectionRate : public FluidRecordItem<JointReadingRecord> {
    Q_OBJECT

public:
    explicit PlotItemsFluidInjectionRate(QObject* parent);
    ~PlotItemsFluidInjectionRate() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    bool usesSameSize() const { return usesSameSize_; }
    morvel3d::AttMap& map() { return map_; }
    morvel3d::DI2Markers& markers() { return markers_; }

public slots:
    void setUsesSameSize(bool on);

signals:
    void usesSameSizeChanged(bool on);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2Markers markers_;
    morvel3d::AttMap map_;
    bool usesSameSize_ = true;
};
