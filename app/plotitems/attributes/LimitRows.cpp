/*
 * Builds the two limit rows of a contour and connects them to the item by slot and signal name, so
 * the item must declare those exact signatures.
 */
#include "plotitems/attributes/LimitRows.h"

#include "cassel/AttributeWidget.h"

#include <QString>

namespace limitrows {

// One bound serves both signs: largest 100 allows -100 to 100. Nothing here keeps lower below
// upper.
void appendRows(morvel3d::AWList& list, QWidget* parent, QObject* item, double lower, double upper, double largest) {
    using morvel3d::AttributeWidget;
    AttributeWidget* lowerRow = AttributeWidget::addRow(QStringLiteral("Lower Limit"), parent);
    lowerRow->addDoubleTool(lower, -largest, largest);
    lowerRow->addStretchTool(1);
    lowerRow->doubleConnect(item, SLOT(setLowerLimit(const double&)), SIGNAL(lowerLimitChanged(const double&)));
    list.append(lowerRow);
    AttributeWidget* upperRow = AttributeWidget::addRow(QStringLiteral("Upper Limit"), parent);
    upperRow->addDoubleTool(upper, -largest, largest);
    upperRow->addStretchTool(1);
    upperRow->doubleConnect(item, SLOT(setUpperLimit(const double&)), SIGNAL(upperLimitChanged(const double&)));
    list.append(upperRow);
}

} // namespace limitrows
