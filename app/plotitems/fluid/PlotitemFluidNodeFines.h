#pragma once
// Every open fluid joint under one of two labels of the points' colour
// list, "Plugged with fines" for joints the proppant fines plugged and
// "Fluid Node" for the others; a label switched off hides its joints.
//
// Save block "PlotitemFluidNodeFines" version 0, no fields.

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/DI2Points.h"
#include "cassel/PlotItem.h"

#include <vector>

class PlotitemFluidNodeFines : public FluidRecordItem<FluidNodeRecord> {
    Q_OBJECT

public:
    explicit PlotitemFluidNodeFines(QObject* parent);
    ~PlotitemFluidNodeFines() override;

    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    void save(QDataStream& stream) const override;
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
