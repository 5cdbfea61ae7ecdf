#include "ConsoleOutput.h"

#include <QtGlobal>

#include <unistd.h>

#include <cstdio>

namespace morvellattice {

ConsoleOutput::ConsoleOutput() : terminal_(isatty(STDOUT_FILENO) == 1) {
    // Off a terminal (a log file, a pipe) a line every few seconds is plenty.
    if (!terminal_) updateInterval_ = 5000;
}

void ConsoleOutput::endLine() {
    statusShown_ = false;
    if (!lineOpen_) return;
    std::fputs("\n", stdout);
    std::fflush(stdout);
    lineOpen_ = false;
}

void ConsoleOutput::print(FILE* stream, const QString& text) {
    endLine();
    QString t = text;
    while (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    if (t.isEmpty()) return;
    if (stream == stderr) std::fflush(stdout);
    std::fprintf(stream, "%s\n", t.toLocal8Bit().constData());
    std::fflush(stream);
}

void ConsoleOutput::information(const QString& text) {
    if (!quiet_) print(stdout, text);
}

void ConsoleOutput::warning(const QString& text) {
    ++warnings_;
    print(stderr, QStringLiteral("warning: ") + text);
}

void ConsoleOutput::error(const QString& text) {
    ++errors_;
    lastError_ = text;
    print(stderr, QStringLiteral("error: ") + text);
}

void ConsoleOutput::progress(int percent, const QString& text) {
    if (quiet_) return;
    if (percent == -1) {
        progressText_ = text;
        lastPercent_ = -1;
        print(stdout, text);
        return;
    }
    // Percentages only on a terminal, in place, and not over a run's status line.
    if (!terminal_ || statusShown_ || percent < 0 || percent > 100 || percent == lastPercent_) return;
    lastPercent_ = percent;
    if (!text.isEmpty()) progressText_ = text;
    std::fprintf(stdout, "\r\033[K%s %d%%", progressText_.toLocal8Bit().constData(), percent);
    std::fflush(stdout);
    lineOpen_ = true;
}

void ConsoleOutput::waitNotice(const QString& text) {
    if (!quiet_ && !text.isEmpty()) print(stdout, text);
}

namespace {
QtMessageHandler previousHandler = nullptr;

// Debug and information traces of the libraries are dropped; warnings and
// worse still reach the previous handler.
void dropTraces(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    if (previousHandler)
        previousHandler(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
}
} // namespace

void ConsoleOutput::quiet() {
    if (quiet_) return;
    quiet_ = true;
    previousHandler = qInstallMessageHandler(dropTraces);
}

void ConsoleOutput::status(const QString& label, const RunTotals& t, bool force) {
    if (!force && sinceStatus_.isValid() && sinceStatus_.elapsed() < updateInterval_) return;
    sinceStatus_.start();
    const QString line = QStringLiteral("%1: t = %2 s, %3 steps, %4 broken springs, injected %5 m3")
                             .arg(label)
                             .arg(t.time, 0, 'g', 6)
                             .arg(t.steps)
                             .arg(t.brokenSprings)
                             .arg(t.injected, 0, 'g', 6);
    if (terminal_) {
        std::fprintf(stdout, "\r\033[K%s", line.toLocal8Bit().constData());
        lineOpen_ = true;
        statusShown_ = true;
    } else {
        std::fprintf(stdout, "%s\n", line.toLocal8Bit().constData());
    }
    std::fflush(stdout);
}

} // namespace morvellattice
