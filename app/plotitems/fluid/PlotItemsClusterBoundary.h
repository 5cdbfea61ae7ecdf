/*
 * Declares a plot item that turns marked lattice nodes into points, with a map applied to their
 * positions and the points' settings saved in its own block.
 */
#pragma once
// One point at every lattice node that carries the cluster-boundary mark
// and lies outside the removed core.
//
// Save block "PlotItemsClusterBoundary" version 0.

#include "plotitems/fluid/FluidItemGuard.h"

#include "cassel/AttMap.h"
#include "cassel/DI2Points.h"
#include "cassel/PlotItem.h"

#include <cstdint>
#include <vector>

class PlotItemsClusterBoundary : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemsClusterBoundary(QObject* parent);
    ~PlotItemsClusterBoundary() override;

    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void clear() override;
    QString getTypeName() const override;
    QString getTypeNameString() const override;
    // The item opts out of the cut plane but takes part in the clip box.
    bool usesCutPlane() const override { return false; }
    bool usesClipBox() const override { return true; }
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;
    QString getKeyword() const override;
    QList<Entry> getTreeNames() const override;

    morvel3d::DI2Points& points() { return points_; }
    morvel3d::AttMap& map() { return map_; }

private:
    // Adds to points_ without clearing it, so generate() must empty the points first.
    void walk();
    // The reading part of restore(), which hands it to the guard; it must follow the field order
    // of save().
    void restoreFields(QDataStream& stream);

    morvel3d::DI2Points points_{3};
    // Applied to each node position in walk(); a change of the map asks for a new generation.
    morvel3d::AttMap map_;
};
