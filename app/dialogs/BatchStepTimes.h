#pragma once
// The wall-clock stamps of a batch step: its start "Tue December 29, 26
// 3:4:5 pm", its end without the blank after the comma; English names
// whatever the system's language. BatchSimulationGuiItem::parseDateTime
// reads them back.

#include <QDateTime>
#include <QString>

namespace BatchStepTimes {

QString startStamp(const QDateTime& when);
QString endStamp(const QDateTime& when);

} // namespace BatchStepTimes
