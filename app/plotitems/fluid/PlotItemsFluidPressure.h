#pragma once
// One contoured point at every open fluid joint whose pressure (Pa, psi in
// field units) is strictly above the threshold, valued by that pressure
// plus the reference pressure; with displayActiveClusters only joints of
// active clusters. The threshold acts on the joint's own pressure, before
// the reference is added; a NaN pressure is never drawn.
//
// The reference pressure follows the description's "override min. stress
// reference value" until the user sets it.
//
// Save block "PlotItemsFluidPressure" version 5: the markers' block (kept
// for older readers, never filled), pressureThreshold (double, from 1; NaN
// reads as unset), a bool no longer used (from 2), displayActiveClusters
// (bool, from 3), the points' block (from 4), the reference pressure's
// fields (from 5).

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "plotitems/attributes/OverrideRefMinStress.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Markers.h"
#include "cassel/DI2PointsContour.h"
#include "cassel/PlotItem.h"

class PlotItemsFluidPressure : public FluidRecordItem<JointReadingRecord> {
    Q_OBJECT

public:
    explicit PlotItemsFluidPressure(QObject* parent);
    ~PlotItemsFluidPressure() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    double pressureThreshold() const { return pressureThreshold_; }
    bool displayActiveClusters() const { return displayActiveClusters_; }
    morvellattice::OverrideRefMinStress& refMinStress() { return refMinStress_; }
    morvel3d::AttMap& map() { return map_; }
    morvel3d::DI2Markers& markers() { return markers_; }
    morvel3d::DI2PointsContour& points() { return points_; }

public slots:
    // A NaN threshold is refused.
    void setPressureThreshold(const double& value);
    void setDisplayActiveClusters(bool on);

signals:
    void pressureThresholdChanged(const double& value);
    void displayActiveClustersChanged(bool on);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2Markers markers_;
    morvel3d::DI2PointsContour points_{1};
    morvel3d::AttMap map_;
    double pressureThreshold_ = -1e30;
    bool displayActiveClusters_ = false;
    morvellattice::OverrideRefMinStress refMinStress_;
};
