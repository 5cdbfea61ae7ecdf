#pragma once
// The lattice nodes on the connectivity paths of the perforation clusters:
// one marker per node outside the removed cores, labelled "Path=<step>"
// by its step along its path (0: on no path), so that the label list is
// the legend and hides the nodes of a step. With "Has cluster" (the
// default) only nodes that belong to a cluster's borehole flow node are
// drawn. Keyword "path", menu entry "Monitor/Path".
//
// Save block "PlotItemPath" version 1 after the base's: hasCluster (bool,
// from version 1). A refused block leaves the item as it was.

#include "cassel/DI2Markers.h"
#include "cassel/PlotItem.h"

#include "gorsk/FArray.h"

#include <cstdint>

// A marker of the path item: the node's index (from 0) and its step.
struct PathNodeRecord {
    uint32_t nodeIndex = 0;
    int32_t step = 0;
};

class PlotItemPath : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemPath(QObject* parent = nullptr);
    ~PlotItemPath() override;

    void copy(const morvel3d::Entity* other) override;
    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    morvel3d::AWList addControls(QWidget* parent) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    QString getTypeName() const override { return QStringLiteral("Path"); }
    QString getTypeNameString() const override { return getTypeName(); }
    bool usesCutPlane() const override { return false; }
    bool usesClipBox() const override { return true; }
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    PlotItem* getClone(QObject* parent) const override { return new PlotItemPath(parent); }
    QString getKeyword() const override { return QStringLiteral("path"); }
    QList<Entry> getTreeNames() const override { return {{QStringLiteral("Monitor/Path"), QString(), 0, 0}}; }

    bool hasCluster() const { return hasCluster_; }
    morvel3d::DI2Markers& markers() { return markers_; }
    const FArray<PathNodeRecord, 32>& records() const { return records_; }

public slots:
    void setHasCluster(bool on);

signals:
    void hasClusterChanged(bool on);

private:
    void fill();

    morvel3d::DI2Markers markers_;
    FArray<PathNodeRecord, 32> records_;
    bool hasCluster_ = true;
};
