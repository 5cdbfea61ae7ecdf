#pragma once
// Runs a program of the build with exact arguments (an empty argument
// stays an argument) and collects its exit code and output.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <string>

namespace programtest {

struct ProgramResult {
    bool started = false;
    bool crashed = false; // ended by a signal
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline ProgramResult runProgram(const QString& program, const QStringList& arguments,
                                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ProgramResult r;
    r.started = process.waitForStarted(-1);
    if (!r.started) return r;
    process.waitForFinished(-1);
    r.crashed = process.exitStatus() == QProcess::CrashExit;
    r.exitCode = process.exitCode();
    r.out = process.readAllStandardOutput().toStdString();
    r.err = process.readAllStandardError().toStdString();
    return r;
}

} // namespace programtest
