#pragma once
// The fluid joints of every fluid-joint group the network has formed,
// newest group first, one point per joint (open or not) at its position
// (not mapped). The colour index of a point is its running number over all
// groups. The only item of the family that uses the cut planes.
//
// Save block "PlotItemFJGroup" version 1, no fields.

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/DI2Points.h"
#include "cassel/PlotItem.h"

#include <vector>

class PlotItemFJGroup : public FluidRecordItem<GroupNodeRecord> {
    Q_OBJECT

public:
    explicit PlotItemFJGroup(QObject* parent);
    ~PlotItemFJGroup() override;

    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    void save(QDataStream& stream) const override;
    bool usesCutPlane() const override { return true; }
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    morvel3d::DI2Points& points() { return points_; }

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2Points points_{3};
};
