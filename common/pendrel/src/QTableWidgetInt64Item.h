#pragma once
// A table cell holding a byte count; it sorts by the count.

#include <QTableWidgetItem>

namespace morvel3d {

class QTableWidgetInt64Item : public QTableWidgetItem {
public:
    QTableWidgetInt64Item(const QString& text, qint64 value);
    bool operator<(const QTableWidgetItem& other) const override;
    qint64 value() const { return value_; }

private:
    qint64 value_;
};

} // namespace morvel3d
