#pragma once
// The temperature (C, F in field units) of every open fluid joint that sits
// on a spring, is no sink joint (bit 25 of its flag word or of its
// spring's) and is not colder than the cut-off; a temperature equal to the
// cut-off is drawn, a NaN temperature never. With connected only joints
// whose spring's fluid joint is attached to a cluster.
//
// Save block "PlotItemFluidTemperature" version 0: connected (bool),
// cutoffValue (double; NaN reads as the default 0).

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidPointsItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2PointsContour.h"
#include "cassel/PlotItem.h"

#include <vector>

class PlotItemFluidTemperature : public FluidPointsItem<TemperatureRecord> {
    Q_OBJECT

public:
    explicit PlotItemFluidTemperature(QObject* parent);
    ~PlotItemFluidTemperature() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    bool connected() const { return connected_; }
    double cutoffValue() const { return cutoffValue_; }

public slots:
    void setConnected(bool on);
    // A NaN cut-off is refused.
    void setCutoffValue(const double& value);

signals:
    void connectedChanged(bool on);
    void cutoffValueChanged(const double& value);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    bool connected_ = false;
    double cutoffValue_ = 0.0;
};
