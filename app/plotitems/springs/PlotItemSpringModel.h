#pragma once
// Every lattice spring as a line between its end nodes (through the item's
// coordinate map), coloured by the spring model that governs it: "Flat
// joint, <n> contact(s)" for a flat-joint spring (whatever plug-in it also
// has), the plug-in's name for a spring of a spring-model plug-in, else
// "Default Model". Each text is a label of the lines' colour list, created
// in the order the springs meet them; a label switched off hides its
// springs. Draws nothing without a model description. Keyword "spmodel",
// menu entry "Monitor/Spring Model".
//
// Save block "PlotItemSpringModel" version 0 with the base's data inside
// it, no fields.

#include "plotitems/springs/SpringPickRecords.h"
#include "plotitems/springs/SpringRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Lines.h"

class PlotItemSpringModel : public SpringRecordItem<springitems::SpringModelRecord> {
    Q_OBJECT

public:
    explicit PlotItemSpringModel(QObject* parent = nullptr);
    ~PlotItemSpringModel() override;

    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    void save(QDataStream& stream) const override;
    QString getTypeName() const override { return QStringLiteral("Spring Model"); }
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override { return new PlotItemSpringModel(parent); }
    QString getKeyword() const override { return QStringLiteral("spmodel"); }

    morvel3d::DI2Lines& lines() { return lines_; }
    morvel3d::AttMap& map() { return map_; }

protected:
    void walk() override;
    QStringList pickLines(const springitems::SpringModelRecord& record) const override;
    void restoreBlock(QDataStream& stream) override;
    QString treeEntry() const override { return QStringLiteral("Monitor/Spring Model"); }

private:
    morvel3d::DI2Lines lines_;
    morvel3d::AttMap map_;
};
