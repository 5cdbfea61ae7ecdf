#pragma once
// A plot item that only names itself: its type name (the keyword is that in
// lower case), the name it shows (the type name unless given), its plot-menu
// entries and whether it draws through a range. It draws nothing and gives
// no clone.

#include "cassel/PlotItem.h"

#include <utility>

class StubPlotItem : public morvel3d::PlotItem {
public:
    explicit StubPlotItem(QString type, QList<Entry> entries = {}, bool ranged = false, QString shown = {})
        : type_(std::move(type)), shown_(shown.isEmpty() ? type_ : std::move(shown)), entries_(std::move(entries)),
          ranged_(ranged) {}

    QString getTypeName() const override { return type_; }
    QString getTypeNameString() const override { return shown_; }
    QList<Entry> getTreeNames() const override { return entries_; }
    PlotItem* getClone(QObject*) const override { return nullptr; }
    bool usesRange() const override { return ranged_; }

private:
    QString type_;
    QString shown_;
    QList<Entry> entries_;
    bool ranged_;
};
