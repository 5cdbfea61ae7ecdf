#pragma once
// How the open fluid joints are connected: from every open joint one
// segment along each of its pipes to the joint at the other end (open or
// not), coloured by the mean aperture of the two joints (m, in in field
// units). A pipe between two open joints is drawn twice, once from each
// end, each copy with its own record.
//
// Save block "PlotItemConnectedPipes" version 4, no fields.

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2LineContoursSolid.h"
#include "cassel/PlotItem.h"

#include <vector>

class PlotItemConnectedPipes : public FluidRecordItem<PipeSegmentRecord> {
    Q_OBJECT

public:
    explicit PlotItemConnectedPipes(QObject* parent);
    ~PlotItemConnectedPipes() override;

    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    morvel3d::AttMap& map() { return map_; }
    const morvel3d::DI2LineContoursSolid& lines() const { return lines_; }

private:
    void walk() override;
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2LineContoursSolid lines_;
    morvel3d::AttMap map_;
};
