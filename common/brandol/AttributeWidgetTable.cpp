/*
 * Differs from a plain selection list in its title and in the table interface from which
 * fillSelection takes the rows.
 */
#include "brandol/AttributeWidgetTable.h"

#include "brandol/SelectionList.h"
#include "vessik/ITableList.h"

namespace morvel3d {

AttributeWidgetTable::AttributeWidgetTable(QWidget* parent)
    : AttributeWidgetSelection(QStringLiteral("Tables"), parent) {}

void AttributeWidgetTable::regenerateList() { fillSelection<morvel::ITableList>(this, registered_); }

} // namespace morvel3d
