#pragma once
// One marker at every fluid joint whose spring a perforation cluster
// claimed, coloured by the joint's aperture (m, in); the filter keeps all
// joints, those at or above their cluster's average aperture, or those
// below it. Marker size: the joint's mean pipe length, in the position
// unit.
//
// Save block "PlotitemClusterFJoints" version 0: filterBy (int, 0 to 2;
// another value refuses the block).

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Markers.h"
#include "cassel/PlotItem.h"

#include <vector>

class PlotitemClusterFJoints : public FluidRecordItem<MarkerValueRecord> {
    Q_OBJECT

public:
    enum Filter { All = 0, AboveAverage = 1, BelowAverage = 2 };

    explicit PlotitemClusterFJoints(QObject* parent);
    ~PlotitemClusterFJoints() override;

    void copy(const morvel3d::Entity* other) override;
    void reset(morvel3d::RenderTarget* target) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    int filterBy() const { return filterBy_; }
    morvel3d::AttMap& map() { return map_; }
    morvel3d::DI2Markers& markers() { return markers_; }

public slots:
    void setFilterBy(int filter);

signals:
    void filterByChanged(int filter);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2Markers markers_;
    morvel3d::AttMap map_;
    int filterBy_ = All;
};
