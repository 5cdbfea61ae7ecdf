/*
 * Builds the two fracture check rows and ties each to the item by slot and signal name. The names
 * are resolved at run time, so the item must declare them with exactly these signatures.
 */
#include "plotitems/attributes/FractureFilterRows.h"

#include "cassel/AttributeWidget.h"

#include <QString>

namespace fracturefilter {

// Both rows are already in the list when this returns; the returned pointer only lets the caller
// work further on the second one.
morvel3d::AttributeWidget* appendRows(morvel3d::AWList& list, QWidget* parent, QObject* item, bool natural, bool open) {
    using morvel3d::AttributeWidget;
    AttributeWidget* naturalRow =
        AttributeWidget::addRow(QStringLiteral("Include Natural Fractures"), QStringLiteral("Include DFN"), parent);
    naturalRow->addBoolTool(natural);
    naturalRow->addStretchTool(1);
    naturalRow->boolConnect(item, SLOT(setIncludeNaturalFractures(bool)), SIGNAL(includeNaturalFracturesChanged(bool)));
    list.append(naturalRow);
    AttributeWidget* openRow = AttributeWidget::addRow(QStringLiteral("Include Open Fractures"),
                                                       QStringLiteral("Include open fractures"), parent);
    openRow->addBoolTool(open);
    openRow->addStretchTool(1);
    openRow->boolConnect(item, SLOT(setIncludeOpenFractures(bool)), SIGNAL(includeOpenFracturesChanged(bool)));
    list.append(openRow);
    return openRow;
}

} // namespace fracturefilter
