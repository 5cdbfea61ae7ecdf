#pragma once
// The gap (aperture, m or in) of every spring that carries a fluid joint,
// at the spring's midpoint, when it is strictly below the threshold; a NaN
// aperture is never drawn.
//
// Save block "PlotItemGap" version 0: gapThreshold (double; NaN reads as
// the default 1e30, no limit).

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2PointsContour.h"
#include "cassel/PlotItem.h"

#include <vector>

class PlotItemGap : public FluidRecordItem<GapRecord> {
    Q_OBJECT

public:
    explicit PlotItemGap(QObject* parent);
    ~PlotItemGap() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    double gapThreshold() const { return gapThreshold_; }
    morvel3d::AttMap& map() { return map_; }
    morvel3d::DI2PointsContour& points() { return points_; }

public slots:
    // A NaN threshold is refused.
    void setGapThreshold(const double& value);

signals:
    void gapThresholdChanged(const double& value);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2PointsContour points_{1};
    morvel3d::AttMap map_;
    double gapThreshold_ = 1e30;
};
