#pragma once
// Texts the fluid and cluster items share: their one menu entry, a legend
// line at the items' level, values in exponent form with three decimals,
// and the end-point line of segment records.

#include "cassel/PlotItem.h"

#include <QString>

class QPainter;

namespace morvel3d {
class LegendBase;
}

class FluidItemText {
public:
    static QList<morvel3d::PlotItem::Entry> treeEntry(const QString& path);
    static void addLine(QPainter& painter, morvel3d::LegendBase* legend, const QString& text);
    // The line in the model's units, none without a model description.
    static void addUnitsLine(QPainter& painter, morvel3d::LegendBase* legend, const QString& metric,
                             const QString& field);
    static QString exp3(double value) { return QString::number(value, 'e', 3); }
    // "End1 (x,y,z) End2 (x,y,z)", each number in its shortest form.
    static QString ends(const float (&ends)[6]);
    static QString ends(const double (&ends)[6]);
    // The joint's or spring's id as shown: the model's id plus 1.
    static QString shownId(int64_t id) { return QString::number(id + 1); }
};
