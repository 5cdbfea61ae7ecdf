#pragma once
// Every lattice spring as a line between its end nodes (through the item's
// coordinate map), coloured by the list of state flags it carries, each
// token with its trailing blank, in this order: "INACTIVE " (flag 0x4000),
// "INSIDE_LINER " (0x8000), "SKIP_MECH " (0x1), "BOUNDARY_LINER "
// (0x10000), "UNBREAKABLE " (0x100), "IMPERMEABLE JOINT " (its fluid
// joint's spring is marked impermeable), "INITIAL_CRACK_PROPAGATION "
// (0x2000), "DEPLETED " (0x800000), "JOINT " (a joint cuts it),
// "FLUID-NODE " (it has a fluid element). Each text is a label of the
// lines' colour list; a label switched off hides its springs. The label of
// the empty text (no flag) is created switched off. Draws nothing without a
// model description. Keyword "springstate", menu entry "Monitor/Spring
// State".
//
// Save block "PlotItemSpringState" version 1 with the base's data inside
// it, no fields.

#include "plotitems/springs/SpringPickRecords.h"
#include "plotitems/springs/SpringRecordItem.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Lines.h"

namespace morvellattice {
class ISpring;
}

class PlotItemSpringState : public SpringRecordItem<springitems::SpringStateRecord> {
    Q_OBJECT

public:
    explicit PlotItemSpringState(QObject* parent = nullptr);
    ~PlotItemSpringState() override;

    // The state tokens of a spring as bits of the token table's order.
    static unsigned stateMask(const morvellattice::ISpring& spring);
    // The label text of a mask of stateMask.
    static QString stateText(unsigned mask);

    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    void save(QDataStream& stream) const override;
    QString getTypeName() const override { return QStringLiteral("Spring State"); }
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override { return new PlotItemSpringState(parent); }
    QString getKeyword() const override { return QStringLiteral("springstate"); }

    morvel3d::DI2Lines& lines() { return lines_; }
    morvel3d::AttMap& map() { return map_; }

protected:
    void walk() override;
    QStringList pickLines(const springitems::SpringStateRecord& record) const override;
    void restoreBlock(QDataStream& stream) override;
    QString treeEntry() const override { return QStringLiteral("Monitor/Spring State"); }

private:
    morvel3d::DI2Lines lines_;
    morvel3d::AttMap map_;
};
