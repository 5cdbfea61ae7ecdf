#include "ConsoleOutput.h"

#include <QRegularExpression>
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
    if (muted_) return;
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

QString ConsoleOutput::consoleText(const QString& text) {
    // What the desktop program's texts say of its own windows, and what
    // holds for the engine instead (in this order). A rule applies only to a
    // text holding its key (each match holds it), so most texts compile no
    // expression.
    static const struct {
        QLatin1String key;
        QRegularExpression desktop;
        QString console;
    } rules[] = {
        {QLatin1String("Note that if you continue"),
         QRegularExpression(QStringLiteral("Note that if you continue you may get spurious values for the cluster "
                                           "pressure\\.")),
         QStringLiteral("The run goes on: its cluster pressures may be spurious.")},
        {QLatin1String("Did you "),
         QRegularExpression(QStringLiteral("Did you added history records ?\\(History Page\\)\\?|Did you run a "
                                           "simulation\\?")),
         QString()},
        {QLatin1String("Fluid Option ON"),
         QRegularExpression(QStringLiteral("Make sure that you have Fluid Option ON\\.")),
         QStringLiteral("The model has no fluid flow.")},
        {QLatin1String("activated Sub-Lattice"),
         QRegularExpression(QStringLiteral("Make sure that you have activated Sub-Lattice checkbox on "
                                           "Solution/Mechanical Tab\\.")),
         QStringLiteral("The model has no sub-lattice.")},
        // "(tab 'History)'", "(Features/Proppant tab)"
        {QLatin1String("tab"), QRegularExpression(QStringLiteral("\\s*\\((?:tab '[^')]*\\)'|[\\w/ ]+ tab\\))")),
         QString()},
        // "on TAB Solution/Fluid'", "on tab 'Main Rock/Stress-Calibration'"
        {QLatin1String("tab"), QRegularExpression(QStringLiteral("\\s+(?:on|in) (?:TAB|tab) (?:'[^']*'|[\\w/-]+)")),
         QStringLiteral(" in the project file")},
        // "checkbox in the Solution tab", "on Features/Propant tab", "in 'Features/Proppant' tab"
        {QLatin1String("tab"),
         QRegularExpression(QStringLiteral("(?: check ?box)?\\s+(?:in|on) (?:the )?'?[\\w/ -]+?'? [Tt]ab\\b\\.?")),
         QStringLiteral(" in the project file")},
    };
    QString t = text;
    for (const auto& rule : rules)
        if (t.contains(rule.key, Qt::CaseInsensitive)) t.replace(rule.desktop, rule.console);
    // One line: each line a sentence, or the part of one before a colon.
    QString joined;
    for (QString line : t.split(QLatin1Char('\n'))) {
        line = line.simplified();
        if (line.isEmpty()) continue;
        if (!joined.isEmpty()) {
            const QChar last = joined.back();
            if (last.isLetterOrNumber() || last == QLatin1Char(')') || last == QLatin1Char('\'')) joined += '.';
            joined += ' ';
        }
        joined += line;
    }
    return joined;
}

void ConsoleOutput::warning(const QString& text) {
    ++warnings_;
    print(stderr, QStringLiteral("warning: ") + consoleText(text));
}

void ConsoleOutput::error(const QString& text) {
    ++errors_;
    lastError_ = consoleText(text);
    print(stderr, QStringLiteral("error: ") + lastError_);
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

void ConsoleOutput::mute() {
    if (muted_) return;
    muted_ = true;
    quiet();
}

void ConsoleOutput::quiet() {
    if (quiet_) return;
    quiet_ = true;
    previousHandler = qInstallMessageHandler(dropTraces);
}

bool ConsoleOutput::statusDue() const {
    return !muted_ && (!sinceStatus_.isValid() || sinceStatus_.elapsed() >= updateInterval_);
}

void ConsoleOutput::status(const QString& label, const RunTotals& t, bool force) {
    if (muted_) return;
    if (!force && !statusDue()) return;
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
