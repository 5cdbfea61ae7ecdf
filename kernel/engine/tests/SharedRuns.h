#pragma once
// Engine runs that later cases of a test program compare, kept in folders
// of one work folder: CTest runs each run as an entry of its own, side by
// side, and the comparison once they have all ended (CTest fixtures); run
// on its own, the program makes each run the first time a case needs it.
// Each folder records its run's exit code and output, and is complete only
// once the run has succeeded.

#include "../../../common/tests/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace sharedruns {

// $DRAVO_SHARED_RUNS when set (the CTest entries of one program share a
// folder of the build tree), else a temporary folder of this process.
inline QString workFolder() {
    static std::unique_ptr<QTemporaryDir> temporary;
    const QString shared = QProcessEnvironment::systemEnvironment().value(QStringLiteral("DRAVO_SHARED_RUNS"));
    if (!shared.isEmpty()) {
        QDir().mkpath(shared);
        return shared;
    }
    if (!temporary) temporary = std::make_unique<QTemporaryDir>();
    return temporary->path();
}

inline QString folderOf(const QString& name) { return workFolder() + "/" + name; }

// The folder of a run made anew, empty.
inline QString freshFolder(const QString& name) {
    const QString folder = folderOf(name);
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

inline bool isComplete(const QString& name) { return QFile::exists(folderOf(name) + "/complete"); }

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& data) {
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size();
}

// Runs the program for the run `name` (its folder already filled), keeps its
// output in run.out and run.err, and marks the folder complete when it ends
// with exit code 0.
inline programtest::ProgramResult
runIn(const QString& name, const QString& program, const QStringList& arguments,
      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    const QString folder = folderOf(name);
    const programtest::ProgramResult r = programtest::runProgram(program, arguments, environment);
    const bool kept = writeFile(folder + "/run.out", QByteArray::fromStdString(r.out)) &&
                      writeFile(folder + "/run.err", QByteArray::fromStdString(r.err));
    if (kept && r.started && !r.crashed && r.exitCode == 0) writeFile(folder + "/complete", QByteArray());
    return r;
}

// The output a complete run kept.
inline std::string keptOut(const QString& name) { return readFile(folderOf(name) + "/run.out").toStdString(); }
inline std::string keptErr(const QString& name) { return readFile(folderOf(name) + "/run.err").toStdString(); }

} // namespace sharedruns
