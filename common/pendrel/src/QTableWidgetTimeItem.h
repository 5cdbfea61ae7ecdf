#pragma once
// A table cell showing a time in the locale's short format; it sorts by the
// time, before any time-less cell never.

#include <QDateTime>
#include <QTableWidgetItem>

namespace morvel3d {

class QTableWidgetTimeItem : public QTableWidgetItem {
public:
    explicit QTableWidgetTimeItem(const QDateTime& time);
    bool operator<(const QTableWidgetItem& other) const override;
    const QDateTime& time() const { return time_; }

private:
    QDateTime time_;
};

} // namespace morvel3d
