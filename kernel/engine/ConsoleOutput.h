#pragma once
// The console engine's kernel output: information on standard output,
// warnings and errors on standard error (each counted), the model's progress
// lines and the run's status line. On a terminal the status line is
// rewritten in place; otherwise each update is a plain line of its own.

#include "RunTotals.h"

#include "morvel/IKernelOutput.h"

#include <QElapsedTimer>
#include <QString>

namespace morvellattice {

class ConsoleOutput : public morvel::IKernelOutput {
public:
    ConsoleOutput();

    void information(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    void progress(int percent, const QString& text = QString()) override;
    void waitNotice(const QString& text) override;
    // Nothing is printed from here on, the libraries' traces included
    // (every rank but 0 of a split run); the run's failure is printed by
    // the run itself.
    void mute();

    // The run's status line, at most every updateInterval ms unless forced.
    void status(const QString& label, const RunTotals& totals, bool force);
    // Whether status without force would print now.
    bool statusDue() const;
    // Ends a status or progress line left open on the terminal.
    void endLine();
    // From here on only warnings and errors are printed, so that the run's
    // summary stays the last thing shown while the model is taken down.
    void quiet();

    // A kernel message as the console shows it: one line, its lines joined
    // into sentences with their spaces, advice for the desktop program (a
    // tab to open, "if you continue") turned into what holds for a run of
    // the engine.
    static QString consoleText(const QString& text);

    int errorCount() const { return errors_; }
    int warningCount() const { return warnings_; }
    const QString& lastError() const { return lastError_; }
    bool isTerminal() const { return terminal_; }

private:
    void print(FILE* stream, const QString& text);

    bool terminal_ = false;
    bool lineOpen_ = false;
    bool statusShown_ = false; // until endLine
    bool quiet_ = false;
    bool muted_ = false;
    int errors_ = 0;
    int warnings_ = 0;
    QString lastError_;
    QString progressText_;
    int lastPercent_ = -1;
    QElapsedTimer sinceStatus_;
    qint64 updateInterval_ = 500; // ms
};

} // namespace morvellattice
