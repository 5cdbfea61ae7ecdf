#include "BatchStepTimes.h"

#include <QLocale>

namespace BatchStepTimes {

namespace {

const QString startFormat = QStringLiteral("ddd MMMM d, yy h:m:s ap");
const QString endFormat = QStringLiteral("ddd MMMM d,yy h:m:s ap");

} // namespace

QString startStamp(const QDateTime& when) { return QLocale::c().toString(when, startFormat); }

QString endStamp(const QDateTime& when) { return QLocale::c().toString(when, endFormat); }

QDateTime parse(const QString& text) {
    QDateTime t = QDateTime::fromString(text, Qt::ISODate);
    if (t.isValid()) return t;
    // Read without the day's name, which Qt checks against a year of the
    // 1900s; the two-digit year is of this century.
    const QString rest = text.section(QLatin1Char(' '), 1);
    for (const QString& format : {startFormat, endFormat}) {
        t = QLocale::c().toDateTime(rest, format.section(QLatin1Char(' '), 1));
        if (t.isValid()) return t.date().year() < 2000 ? t.addYears(100) : t;
    }
    return t;
}

} // namespace BatchStepTimes
