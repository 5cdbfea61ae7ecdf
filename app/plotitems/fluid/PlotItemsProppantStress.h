#pragma once
// One contoured point at every open fluid joint of the main lattice,
// valued by the joint's proppant stress capped at the model's proppant
// stress limit (Pa, psi in field units); with connected only joints whose
// spring's fluid joint is attached to a cluster, and with byCluster too
// only those whose spring touches a node on a cluster's path to the well.
// A NaN stress is never drawn.
//
// Save block "PlotItemsProppantStress" version 0: connected, byCluster
// (bools).

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidPointsItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2PointsContour.h"
#include "cassel/PlotItem.h"

class PlotItemsProppantStress : public FluidPointsItem<JointReadingRecord> {
    Q_OBJECT

public:
    explicit PlotItemsProppantStress(QObject* parent);
    ~PlotItemsProppantStress() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    bool connected() const { return connected_; }
    bool byCluster() const { return byCluster_; }

public slots:
    void setConnected(bool on);
    void setByCluster(bool on);

signals:
    void connectedChanged(bool on);
    void byClusterChanged(bool on);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    bool connected_ = false;
    bool byCluster_ = false;
};
