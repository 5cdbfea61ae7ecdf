#pragma once
// For every perforation cluster, its springs as lines between their end
// nodes: those inside the cluster under the label "Inside", those crossing
// its boundary under "In-Out"; a label switched off hides its lines. No
// coordinate map; positions in m or ft.
//
// Save block "PlotItemsClusterSprings" version 0. The records are rebuilt
// by the next generation, not saved.

#include "plotitems/fluid/FluidPickRecords.h"
#include "plotitems/fluid/FluidRecordItem.h"

#include "cassel/DI2Lines.h"
#include "cassel/PlotItem.h"

#include <QVector>

#include <vector>

namespace morvellattice {
class ILattice;
class ISpring;
} // namespace morvellattice

class PlotItemsClusterSprings : public FluidRecordItem<SpringEndsRecord> {
    Q_OBJECT

public:
    explicit PlotItemsClusterSprings(QObject* parent);
    ~PlotItemsClusterSprings() override;

    void save(QDataStream& stream) const override;
    void generate(morvel3d::RenderTarget* target) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;

    QStringList pickLines(qint64 number) const override;
    morvel3d::DI2Lines& lines() { return lines_; }

private:
    void walk() override;
    void addSpringLines(const morvellattice::ILattice& lattice, const QVector<morvellattice::ISpring*>& springs,
                        int label, bool fieldUnits);
    void restoreFields(QDataStream& stream) override;

    morvel3d::DI2Lines lines_;
    // Plain values in one array: a record is a handful of numbers.
};
