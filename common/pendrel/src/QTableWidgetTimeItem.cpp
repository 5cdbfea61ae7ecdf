/*
 * Compares cells by the QDateTime kept beside the text, as the locale's text need not sort in time
 * order.
 */
#include "QTableWidgetTimeItem.h"

#include <QLocale>

namespace morvel3d {

QTableWidgetTimeItem::QTableWidgetTimeItem(const QDateTime& time)
    : QTableWidgetItem(QLocale().toString(time, QLocale::ShortFormat)), time_(time) {}

bool QTableWidgetTimeItem::operator<(const QTableWidgetItem& other) const {
    const auto* time = dynamic_cast<const QTableWidgetTimeItem*>(&other);
    // Against a cell of another type the result is false.
    return time && time_ < time->time_;
}

} // namespace morvel3d
