/*
 * Formats the captions, menu entry and end-point texts shared by the fluid items.
 */
#include "plotitems/fluid/FluidItemText.h"

#include "plotitems/fluid/FluidItemModel.h"

#include "cassel/LegendBase.h"

#include "gorsk/Format.h"

QList<morvel3d::PlotItem::Entry> FluidItemText::treeEntry(const QString& path) {
    morvel3d::PlotItem::Entry entry;
    entry.path = path;
    return {entry};
}

// Does nothing without a legend, so callers may pass on a null one.
void FluidItemText::addLine(QPainter& painter, morvel3d::LegendBase* legend, const QString& text) {
    if (legend) legend->add(painter, text, 2, true);
}

void FluidItemText::addUnitsLine(QPainter& painter, morvel3d::LegendBase* legend, const QString& metric,
                                 const QString& field) {
    if (!FluidItemModel::hasDescription()) return;
    addLine(painter, legend, FluidItemModel::fieldUnits() ? field : metric);
}

// Taking the array by reference fixes its length at six, so a shorter array does not compile.
// Elements 0 to 2 are End1 and 3 to 5 are End2.
QString FluidItemText::ends(const float (&e)[6]) {
    return qformatPercent("End1 (%1,%2,%3) End2 (%4,%5,%6)", e[0], e[1], e[2], e[3], e[4], e[5]);
}

QString FluidItemText::ends(const double (&e)[6]) {
    return qformatPercent("End1 (%1,%2,%3) End2 (%4,%5,%6)", e[0], e[1], e[2], e[3], e[4], e[5]);
}
