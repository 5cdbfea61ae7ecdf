#pragma once
// A disk at the middle of every spring with the unbreakable flag, facing
// along the spring, of the spring's radius (ft in field units, like the
// positions), coloured by the one label "Unbreakable springs" of its colour
// list (switched off: no disk). The disks follow the page's cut plane; a
// disk the cut drops takes no record. A broken unbreakable spring is a
// broken invariant of the lattice: generate raises Exception "Error:
// detected a broken spring with 'SPRING_UNBREAKABLE'flag" (the plot-item
// base empties the item and reports it). Draws nothing without a model
// description. Keyword "unbreakablesprings", menu entry "Cluster/Unbreakable
// springs".
//
// Save block "PlotItemUnbreakableSprings" version 0 after the base's, no
// fields.

#include "plotitems/springs/SpringPickRecords.h"
#include "plotitems/springs/SpringRecordItem.h"

#include "cassel/DI2Disks.h"

class PlotItemUnbreakableSprings : public SpringRecordItem<springitems::SpringEndsRecord> {
    Q_OBJECT

public:
    explicit PlotItemUnbreakableSprings(QObject* parent = nullptr);
    ~PlotItemUnbreakableSprings() override;

    static QString labelText() { return QStringLiteral("Unbreakable springs"); }

    bool usesCutPlane() const override { return true; }
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    void save(QDataStream& stream) const override;
    QString getTypeName() const override { return QStringLiteral("UnbreakableSprings"); }
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override { return new PlotItemUnbreakableSprings(parent); }
    QString getKeyword() const override { return QStringLiteral("unbreakablesprings"); }

    morvel3d::DI2Disks& disks() { return disks_; }

protected:
    void walk() override;
    QStringList pickLines(const springitems::SpringEndsRecord& record) const override;
    void restoreBlock(QDataStream& stream) override;
    QString treeEntry() const override { return QStringLiteral("Cluster/Unbreakable springs"); }

private:
    morvel3d::DI2Disks disks_;
};
