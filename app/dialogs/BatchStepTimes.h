#pragma once
// The wall-clock stamps of a batch step: its start "Tue December 29, 26
// 3:4:5 pm", its end without the blank after the comma; read back (also
// ISO 8601 stamps) for the duration of steps. English names whatever the
// system's language.

#include <QDateTime>
#include <QString>

namespace BatchStepTimes {

QString startStamp(const QDateTime& when);
QString endStamp(const QDateTime& when);
// Invalid when text is neither form.
QDateTime parse(const QString& text);

} // namespace BatchStepTimes
