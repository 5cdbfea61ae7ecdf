/*
 * Writes a step's start and end as text in the C locale; both layouts must keep matching what
 * BatchSimulationGuiItem::parseDateTime reads.
 */
#include "BatchStepTimes.h"

#include <QLocale>

namespace BatchStepTimes {

namespace {

const QString startFormat = QStringLiteral("ddd MMMM d, yy h:m:s ap");
const QString endFormat = QStringLiteral("ddd MMMM d,yy h:m:s ap");

} // namespace

QString startStamp(const QDateTime& when) { return QLocale::c().toString(when, startFormat); }

QString endStamp(const QDateTime& when) { return QLocale::c().toString(when, endFormat); }

} // namespace BatchStepTimes
