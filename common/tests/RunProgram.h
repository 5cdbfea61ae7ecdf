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

// The environment of an mpirun that a test starts: Open MPI allowed to run
// as root and to oversubscribe, its session directory under session (runs
// side by side do not share one), no X display for its topology probe.
inline QProcessEnvironment mpirunEnvironment(const QString& session) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OMPI_ALLOW_RUN_AS_ROOT"), QStringLiteral("1"));
    env.insert(QStringLiteral("OMPI_ALLOW_RUN_AS_ROOT_CONFIRM"), QStringLiteral("1"));
    env.insert(QStringLiteral("OMPI_MCA_rmaps_base_oversubscribe"), QStringLiteral("1"));
    env.insert(QStringLiteral("OMPI_MCA_orte_tmpdir_base"), session);
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}

} // namespace programtest
