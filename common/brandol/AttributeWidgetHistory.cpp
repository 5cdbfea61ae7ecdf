/*
 * Supplies the title and the history interface; fillSelection does the filling and gets
 * registered_, which outlives each call.
 */
#include "brandol/AttributeWidgetHistory.h"

#include "brandol/SelectionList.h"
#include "vessik/IHistoryList.h"

namespace morvel3d {

AttributeWidgetHistory::AttributeWidgetHistory(QWidget* parent)
    : AttributeWidgetSelection(QStringLiteral("Histories"), parent) {}

void AttributeWidgetHistory::regenerateList() { fillSelection<IHistoryList>(this, registered_); }

} // namespace morvel3d
