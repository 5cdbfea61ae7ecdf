#pragma once
// Every spring that follows the flat-joint model as a line between its end
// nodes (through the item's coordinate map), coloured by the number of the
// joint's contact elements on a contour scale of interval 1. Draws nothing
// without a model description. Keyword "flatjoint", menu entry
// "Monitor/Flat Joints"; not among the registered prototypes.
//
// Save block "PlotItemSpringFlatJoint" version 1 with the base's data
// inside it, no fields.

#include "plotitems/springs/SpringPickRecords.h"
#include "plotitems/springs/SpringRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2LineContoursSolid.h"

class PlotItemSpringFlatJoint : public SpringRecordItem<springitems::FlatJointRecord> {
    Q_OBJECT

public:
    explicit PlotItemSpringFlatJoint(QObject* parent = nullptr);
    ~PlotItemSpringFlatJoint() override;

    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    void save(QDataStream& stream) const override;
    QString getTypeName() const override { return QStringLiteral("Flat Joint"); }
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override { return new PlotItemSpringFlatJoint(parent); }
    QString getKeyword() const override { return QStringLiteral("flatjoint"); }

    morvel3d::DI2LineContoursSolid& lines() { return lines_; }
    morvel3d::AttMap& map() { return map_; }

protected:
    void walk() override;
    QStringList pickLines(const springitems::FlatJointRecord& record) const override;
    void restoreBlock(QDataStream& stream) override;
    QString treeEntry() const override { return QStringLiteral("Monitor/Flat Joints"); }

private:
    morvel3d::DI2LineContoursSolid lines_;
    morvel3d::AttMap map_;
};
