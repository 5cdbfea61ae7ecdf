#pragma once
// Engine runs that later cases of a test program compare, kept in folders
// of one work folder: CTest runs each run as an entry of its own, side by
// side, and the comparison once they have all ended (CTest fixtures); run
// on its own, the program makes each run the first time a case needs it.
// Each folder records its run's output and what the case took from it, and
// is complete only once the case has marked it so.

#include "../../../common/tests/RunProgram.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// Runs the program for the run `name` (its folder already filled) and keeps
// its output in run.out and run.err.
inline programtest::ProgramResult
runIn(const QString& name, const QString& program, const QStringList& arguments,
      const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    const QString folder = folderOf(name);
    const programtest::ProgramResult r = programtest::runProgram(program, arguments, environment);
    writeFile(folder + "/run.out", QByteArray::fromStdString(r.out));
    writeFile(folder + "/run.err", QByteArray::fromStdString(r.err));
    return r;
}

inline void markComplete(const QString& name) { writeFile(folderOf(name) + "/complete", QByteArray()); }

// Numbers a case took from a run (a restored state, flattened), kept beside it.
inline bool keepNumbers(const QString& name, const std::vector<int64_t>& numbers) {
    return writeFile(folderOf(name) + "/restored.bin",
                     QByteArray(reinterpret_cast<const char*>(numbers.data()), int(numbers.size() * sizeof(int64_t))));
}

inline std::vector<int64_t> keptNumbers(const QString& name) {
    const QByteArray bytes = readFile(folderOf(name) + "/restored.bin");
    std::vector<int64_t> numbers(size_t(bytes.size()) / sizeof(int64_t));
    if (!numbers.empty()) std::memcpy(numbers.data(), bytes.constData(), numbers.size() * sizeof(int64_t));
    return numbers;
}

// Reads a flattened list front to back; past its end, zeros.
struct NumberReader {
    const std::vector<int64_t>& numbers;
    size_t at = 0;
    int64_t next() { return at < numbers.size() ? numbers[at++] : 0; }
    bool done() const { return at >= numbers.size(); }
};

// The output a complete run kept.
inline std::string keptOut(const QString& name) { return readFile(folderOf(name) + "/run.out").toStdString(); }
inline std::string keptErr(const QString& name) { return readFile(folderOf(name) + "/run.err").toStdString(); }

} // namespace sharedruns
