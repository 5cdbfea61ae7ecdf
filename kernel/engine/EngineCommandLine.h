#pragma once
// The console engine's command line:
//
//   dravo_cons_4.0 -in FILE.xml [-procs N] [-doms NX NY NZ] [-acc n|d|i]
//
// -in names the project file (an existing, readable file whose name ends in
// ".xml"); -procs the number of threads that work on the model, the caller
// included (1 to threadLimit(): four per core of the machine, 16 on any
// machine, at most 1024; default 1); -doms the process boxes of a split run
// along x, y and z (1 to 4096 each; one box per MPI process, see
// processMismatch); -acc the accumulation mode of the
// model's sums: n non-deterministic, d deterministic with extended-precision
// sums, i deterministic with 64-bit integer sums (default: the project's).
// -h prints the usage. Each option at most once.

#include <QString>
#include <QStringList>

namespace morvellattice {

class EngineCommandLine {
public:
    static constexpr int maxThreads = 1024;
    static constexpr int threadsPerCore = 4;
    static constexpr int threadsOnAnyMachine = 16;
    // The most threads -procs may ask for on this machine: threadsPerCore
    // per core (threadsOnAnyMachine at least), at most maxThreads. More only
    // slows a run down, and a typing slip ("-procs 800" for 8) would start
    // them all.
    static int threadLimit();
    static constexpr int maxDomainsPerAxis = 4096;

    enum class Outcome { Run, Help, Refused };

    // Reads the arguments after the program name. Refused sets error to
    // the reason (the caller adds the usage).
    Outcome parse(const QStringList& arguments);

    static QString usage();

    QString inputFile;
    int threads = 1;
    int domains[3] = {1, 1, 1};
    int accumulationMode = -1; // 0 n, 1 d, 2 i; -1 the project's own
    // The accumulation mode a run of a project of projectMode ("deterministic
    // behavior type") takes: -acc when given, else the project's.
    int modeFor(int projectMode) const { return accumulationMode >= 0 ? accumulationMode : projectMode; }
    QString error;

    // The number of process boxes -doms asks for.
    long long boxCount() const { return static_cast<long long>(domains[0]) * domains[1] * domains[2]; }
    // Empty when -doms makes one box per process of the run, else why not.
    QString processMismatch(int processes) const;

private:
    bool refuse(const QString& reason);
    bool checkInputFile();
};

} // namespace morvellattice
