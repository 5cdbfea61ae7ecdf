#pragma once
// The rock matrix's pore pressure: one contoured point at the mid-point of
// every spring of the main lattice, intact or broken, valued by the
// spring's relative matrix pressure (Pa, psi in field units) plus the
// reference pressure, kept within [lowerLimit, upperLimit] (both
// inclusive, acting on the raised value; a NaN never).
//
// The reference pressure follows the description's "override min. stress
// reference value" until the user sets it.
//
// Save block "PlotItemsPressureMatrix" version 2, the base's data inside
// it after the header: lowerLimit and upperLimit (doubles, from 1; NaN
// reads as unset), the reference pressure's fields (from 2).

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "plotitems/attributes/OverrideRefMinStress.h"

#include "cassel/AttMap.h"
#include "cassel/DI2PointsContour.h"
#include "cassel/PlotItem.h"

class PlotItemsPressureMatrix : public FluidRecordItem<SpringReadingRecord> {
    Q_OBJECT

public:
    explicit PlotItemsPressureMatrix(QObject* parent);
    ~PlotItemsPressureMatrix() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    double lowerLimit() const { return lowerLimit_; }
    double upperLimit() const { return upperLimit_; }
    morvellattice::OverrideRefMinStress& refMinStress() { return refMinStress_; }
    morvel3d::AttMap& map() { return map_; }
    morvel3d::DI2PointsContour& points() { return points_; }

public slots:
    // NaN limits are refused.
    void setLowerLimit(const double& value);
    void setUpperLimit(const double& value);

signals:
    void lowerLimitChanged(const double& value);
    void upperLimitChanged(const double& value);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2PointsContour points_{1};
    morvel3d::AttMap map_;
    double lowerLimit_ = -1e30;
    double upperLimit_ = 1e30;
    morvellattice::OverrideRefMinStress refMinStress_;
};
