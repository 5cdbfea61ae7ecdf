#pragma once
// How the open fluid joints are connected: from every open joint one
// segment along each of its pipes to the joint at the other end (open or
// not), coloured by the mean aperture of the two joints (m, in in field
// units). A pipe between two open joints is drawn twice, once from each
// end, each copy with its own record.
//
// Save block "PlotItemConnectedPipes" version 4, no fields.

#include "plotitems/fluid/FluidItemGuard.h"
#include "plotitems/fluid/FluidPickRecords.h"

#include "cassel/AttMap.h"
#include "cassel/DI2LineContoursSolid.h"
#include "cassel/PlotItem.h"

#include <vector>

class PlotItemConnectedPipes : public morvel3d::PlotItem {
    Q_OBJECT

public:
    explicit PlotItemConnectedPipes(QObject* parent);
    ~PlotItemConnectedPipes() override;

    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    void save(QDataStream& stream) const override;
    void restore(QDataStream& stream) override;
    void clear() override;
    QString getTypeName() const override;
    QString getTypeNameString() const override;
    bool usesCutPlane() const override { return false; }
    bool usesClipBox() const override { return true; }
    void generate(morvel3d::RenderTarget* target) override;
    QStringList processMouseOver(morvel3d::RenderTarget* target, const QPoint& point) override;
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned index, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override;
    QString getKeyword() const override;
    QList<Entry> getTreeNames() const override;

    QStringList pickLines(qint64 number) const;
    const std::vector<PipeSegmentRecord>& records() const { return records_; }
    morvel3d::AttMap& map() { return map_; }
    const morvel3d::DI2LineContoursSolid& lines() const { return lines_; }

private:
    void walk();
    void restoreFields(QDataStream& stream);

    morvel3d::DI2LineContoursSolid lines_;
    std::vector<PipeSegmentRecord> records_;
    morvel3d::AttMap map_;
};
