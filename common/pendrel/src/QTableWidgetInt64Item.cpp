/*
 * Compares cells by number, so 900 sorts before 1000 although its text may not.
 */
#include "QTableWidgetInt64Item.h"

namespace morvel3d {

QTableWidgetInt64Item::QTableWidgetInt64Item(const QString& text, qint64 value)
    : QTableWidgetItem(text), value_(value) {}

bool QTableWidgetInt64Item::operator<(const QTableWidgetItem& other) const {
    const auto* count = dynamic_cast<const QTableWidgetInt64Item*>(&other);
    // Against a cell of another type the result is false.
    return count && value_ < count->value_;
}

} // namespace morvel3d
