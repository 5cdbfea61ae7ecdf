#pragma once
// The fixity of every lattice node: a point at the node, coloured by its
// fixity code, three letters telling which of its x, y and z motions are
// fixed ("X" for state bit 16, "Y" for 17, "Z" for 18, "_" where free:
// "XYZ", "_Y_", "___"). Each code is a label of the points' colour list; a
// label switched off hides its nodes, and the records then number only the
// nodes drawn. Positions in m, ft in field units (SI without a model
// description). Keyword "fixity", menu entry "Monitor/Fixity".
//
// Save block "PlotItemsFixity" version 1 after the base's, no fields.

#include "plotitems/springs/SpringPickRecords.h"
#include "plotitems/springs/SpringRecordItem.h"

#include "cassel/DI2Points.h"

class PlotItemsFixity : public SpringRecordItem<springitems::FixityRecord> {
    Q_OBJECT

public:
    explicit PlotItemsFixity(QObject* parent = nullptr);
    ~PlotItemsFixity() override;

    // The code of code index (bit 0 x, bit 1 y, bit 2 z fixed).
    static QString codeText(int code);

    void renderCaption(QPainter& painter, morvel3d::LegendBase* legend) override;
    void save(QDataStream& stream) const override;
    QString getTypeName() const override { return QStringLiteral("Fixity"); }
    bool getSurfacePosition(morvel3d::RenderTarget* target, const QPoint& point, unsigned n, DVect3* out) override;
    morvel3d::PlotItem* getClone(QObject* parent) const override { return new PlotItemsFixity(parent); }
    QString getKeyword() const override { return QStringLiteral("fixity"); }

    morvel3d::DI2Points& points() { return points_; }

protected:
    void walk() override;
    QStringList pickLines(const springitems::FixityRecord& record) const override;
    void restoreBlock(QDataStream& stream) override;
    QString treeEntry() const override { return QStringLiteral("Monitor/Fixity"); }

private:
    morvel3d::DI2Points points_;
};
