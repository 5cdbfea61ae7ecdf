#pragma once
// One marker at every fluid joint a perforation cluster lists (those
// crossing its boundary, then those inside), coloured by the joint's
// pressure (Pa, psi) or injection rate (m3/s, bbl/min), labelled with the
// cluster's name or the joint's fault; the legend gives the sum of the
// values shown. Marker size: the joint's mean pipe length / 1.5, in the
// position unit.
//
// Pressures add the reference pressure, which follows the description's
// "override min. stress reference value" until the user sets it.
//
// Save block "PlotItemsClusterNodes" version 2: property (int, 0 or 1;
// another value refuses the block), displayActiveClusters (bool, from 1),
// the reference pressure's fields (from 2; a block without them keeps the
// current reference).

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "plotitems/attributes/OverrideRefMinStress.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Markers.h"
#include "cassel/PlotItem.h"

#include <QMap>

#include <vector>

namespace morvellattice {
class IFJoint;
}

class PlotItemsClusterNodes : public FluidRecordItem<ClusterNodeRecord> {
    Q_OBJECT

public:
    enum Property { Pressure = 0, InjectionRate = 1 };

    explicit PlotItemsClusterNodes(QObject* parent);
    ~PlotItemsClusterNodes() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    // The label of a joint listed by the cluster named name: the name when
    // the joint is attached to that cluster, else the fault with its id.
    static QString checkFJointCluster(const morvellattice::IFJoint& joint, const QString& name);

    QStringList pickLines(qint64 number) const override;
    int property() const { return property_; }
    bool displayActiveClusters() const { return displayActiveClusters_; }
    double accumulatedValue() const { return accumulatedValue_; }
    morvellattice::OverrideRefMinStress& refMinStress() { return refMinStress_; }
    morvel3d::AttMap& map() { return map_; }
    morvel3d::DI2Markers& markers() { return markers_; }

public slots:
    virtual void setProperty(int property);
    void setDisplayActiveClusters(bool on);

signals:
    void propertyChanged(int property);
    void displayActiveClustersChanged(bool on);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2Markers markers_;
    morvel3d::AttMap map_;
    int property_ = InjectionRate;
    QMap<int, QString> propertyNames_;
    bool displayActiveClusters_ = false;
    morvellattice::OverrideRefMinStress refMinStress_;
    double accumulatedValue_ = 0.0;
};
