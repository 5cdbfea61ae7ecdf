#pragma once
// What the kelbro tests share: the child program that crashes, starts up or
// draws on request (TestChild.cpp), an X server of a chosen size and dpi,
// and the answering of message boxes.

#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <string>

namespace kelbrotest {

struct ChildResult {
    bool crashed = false; // ended by a signal
    int exitCode = -1;
    QString out;
    QString err;
    // "key value" lines of the output, by key.
    QMap<QString, QString> values() const {
        QMap<QString, QString> map;
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const int blank = line.indexOf(QLatin1Char(' '));
            map.insert(line.left(blank), blank < 0 ? QString() : line.mid(blank + 1));
        }
        return map;
    }
};

inline ChildResult runChild(const QStringList& arguments, const QString& folder,
                            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                            const QString& program = QStringLiteral(KELBRO_TEST_CHILD)) {
    QProcess process;
#ifdef DRAVO_SANITIZED
    // The X, font and Qt platform libraries of the child keep allocations
    // until exit; kelbro's own code runs under the leak check in the tests.
    QProcessEnvironment checked = environment;
    const QString options = checked.value(QStringLiteral("ASAN_OPTIONS"));
    checked.insert(QStringLiteral("ASAN_OPTIONS"), options + (options.isEmpty() ? "" : ":") + "detect_leaks=0");
    process.setProcessEnvironment(checked);
#else
    process.setProcessEnvironment(environment);
#endif
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ChildResult r;
    if (!process.waitForStarted(120000) || !process.waitForFinished(600000)) {
        process.kill();
        process.waitForFinished();
        r.err = QStringLiteral("child did not run: ") + process.errorString();
        return r;
    }
    r.crashed = process.exitStatus() == QProcess::CrashExit;
    r.exitCode = process.exitCode();
    r.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(process.readAllStandardError());
    return r;
}

// An X server (Xvfb) of one screen, ended with the object; display() is
// empty when it did not start. Without -noreset the server would reset when
// its last client leaves and refuse the next one meanwhile.
class XServer {
public:
    XServer(int width, int height, int dpi) {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) return;
        process_.start(program, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                 QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                                 QStringLiteral("-dpi"), QString::number(dpi), QStringLiteral("-nolisten"),
                                 QStringLiteral("tcp"), QStringLiteral("-noreset")});
        // The display number arrives on the descriptor once the server listens.
        QByteArray number;
        while (!number.endsWith('\n') && process_.waitForReadyRead(120000))
            number += process_.readAllStandardOutput();
        if (number.trimmed().isEmpty()) return;
        display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }
    ~XServer() {
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished();
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const QString& display() const { return display_; }

private:
    QProcess process_;
    QString display_;
};

} // namespace kelbrotest
