/*
 * Runs an external program to its end and returns what it printed, turning every failure it
 * detects into an Exception that starts with the command text. The process is polled in short
 * waits so that the output size and the time limit are checked while it still runs. Once it has
 * ended, the crash, exit code and error stream are judged in that order.
 */
#include "scheduler/SchedulerTool.h"

#include "gorsk/Exception.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

namespace morvellattice {

QString SchedulerTool::commandText(const QString& program, const QStringList& arguments) {
    // Arguments are joined without quoting, so one that contains a blank reads like two.
    return (QStringList(program) + arguments).join(QLatin1Char(' '));
}

QString SchedulerTool::run(const QString& program, const QStringList& arguments, const QString& workingDirectory,
                           int timeoutMs) {
    const QString command = commandText(program, arguments);
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) throw Exception(QStringLiteral("%1: %2 is not on the search path").arg(command, program));

    QProcess tool;
    tool.setProgram(path);
    tool.setArguments(arguments);
    tool.setWorkingDirectory(workingDirectory);
    tool.setProcessChannelMode(QProcess::SeparateChannels);
    // A tool that tries to read input meets end of file at once instead of waiting for an answer
    // until the time limit.
    tool.setStandardInputFile(QProcess::nullDevice());
    tool.start(QIODevice::ReadOnly);
    if (!tool.waitForStarted(timeoutMs))
        throw Exception(QStringLiteral("%1: the tool did not start: %2").arg(command, tool.errorString()));

    QByteArray out, err;
    QElapsedTimer clock;
    // Started only after the tool runs, so the start has a wait of timeoutMs of its own.
    clock.start();
    // Never returns: it kills the tool, gives it up to 5 s to end, then throws, so the loop below
    // cannot go on after a call.
    auto stop = [&](const QString& why) {
        tool.kill();
        tool.waitForFinished(5000);
        throw Exception(QStringLiteral("%1: %2").arg(command, why));
    };
    while (tool.state() != QProcess::NotRunning) {
        // Waits at most 50 ms a turn; one long wait would check neither limit until the tool
        // ended.
        tool.waitForFinished(50);
        out += tool.readAllStandardOutput();
        err += tool.readAllStandardError();
        if (out.size() > maxReplyBytes || err.size() > maxReplyBytes)
            stop(QStringLiteral("the reply is longer than %1 bytes").arg(maxReplyBytes));
        // The state is asked again because a tool that ended during this turn should not fail for
        // being late.
        if (tool.state() != QProcess::NotRunning && clock.elapsed() > timeoutMs)
            stop(QStringLiteral("the tool did not finish within %1 s").arg(timeoutMs / 1000.0));
    }
    // Collects anything still buffered. The size is checked once more, with a plain throw because
    // no process is left to kill.
    out += tool.readAllStandardOutput();
    err += tool.readAllStandardError();
    if (out.size() > maxReplyBytes || err.size() > maxReplyBytes)
        throw Exception(QStringLiteral("%1: the reply is longer than %2 bytes").arg(command).arg(maxReplyBytes));

    const QString errText = QString::fromUtf8(err).trimmed();
    const QString outText = QString::fromUtf8(out);
    // Tested before the exit code, which means nothing after a crash.
    if (tool.exitStatus() != QProcess::NormalExit)
        throw Exception(
            QStringLiteral("%1: the tool crashed%2").arg(command, errText.isEmpty() ? QString() : ": " + errText));
    if (tool.exitCode() != 0) {
        // Falls back to standard output, since a tool may explain its failure there.
        const QString said = errText.isEmpty() ? outText.trimmed() : errText;
        throw Exception(QStringLiteral("%1: exit code %2%3")
                            .arg(command)
                            .arg(tool.exitCode())
                            .arg(said.isEmpty() ? QString() : ": " + said));
    }
    // Even with exit code 0, anything but white space on the error stream fails the run, warnings
    // included.
    if (!errText.isEmpty()) throw Exception(QStringLiteral("%1: %2").arg(command, errText));
    return outText;
}

} // namespace morvellattice
