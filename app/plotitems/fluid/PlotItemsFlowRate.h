#pragma once
// One arrow per open pipe at the mid-point of its two fluid joints, along
// the line between them: v = h d / |d| with d = p1 - p2 (joint 1's position
// minus joint 2's), so a positive rate (into joint 1) points at joint 1.
// h is the pipe's flow rate (m3/s, bbl/min in field units) or the shear
// rate 8 Q / (a^2 L) (1/s; Q, the pipe's aperture a and the joints'
// distance L in SI whatever the units). Only arrows longer than a
// hundredth of the largest pipe flow rate of the last flow pass (m3/s, not
// converted) are drawn; a pipe whose joints coincide is passed over.
//
// Save block "PlotItemsFlowRate" version 1: the vectors' block, property
// (int, from 1; 0 flow rate, 1 shear rate, another value refuses the
// block).

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Vectors.h"
#include "cassel/PlotItem.h"

class PlotItemsFlowRate : public FluidRecordItem<FlowArrowRecord> {
    Q_OBJECT

public:
    enum Property { FlowRate = 0, ShearRate = 1 };

    explicit PlotItemsFlowRate(QObject* parent);
    ~PlotItemsFlowRate() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    int property() const { return property_; }
    morvel3d::AttMap& map() { return map_; }
    morvel3d::DI2Vectors& vectors() { return vectors_; }

public slots:
    void setProperty(int property);

signals:
    void propertyChanged(int property);

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2Vectors vectors_;
    morvel3d::AttMap map_;
    int property_ = FlowRate;
};
