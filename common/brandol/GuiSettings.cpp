/*
 * Keeps the session's settings in memory and writes log lines on request. The log switch and the
 * path are set independently, and logLine needs both.
 */
#include "brandol/GuiSettings.h"

#include <QFile>
#include <QTextStream>

namespace morvel3d {

GuiSettings* GuiSettings::global_ = nullptr;

GuiSettings::GuiSettings(QObject* parent) : QObject(parent) { global_ = this; }

GuiSettings::~GuiSettings() {
    if (global_ == this) global_ = nullptr;
}

void GuiSettings::setLogFile(const QString& path, QIODevice::OpenMode mode) {
    logFile_ = path;
    logMode_ = mode;
}

void GuiSettings::setLog(bool on, QIODevice::OpenMode mode) {
    log_ = on;
    logMode_ = mode;
}

bool GuiSettings::logLine(const QString& line) {
    if (!log_ || logFile_.isEmpty()) return false;
    // a log grows by appending; a session's lines are never rewritten
    QFile file(logFile_);
    // Opened anew for each line and closed on return, so a changed path takes effect with the next
    // line.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return false;
    QTextStream text(&file);
    text.setCodec("UTF-8");
    text << line << '\n';
    // Pushes the buffered text to the file before the error is read; otherwise a failed write
    // could still return true.
    text.flush();
    return file.error() == QFile::NoError;
}

} // namespace morvel3d
