// dravo_cons_4.0: the console engine that cluster job scripts start. It runs
// a project file's batch steps and writes the state and results beside it
// (ConsoleRun.h). Exit code 2 with the usage for a refused command line, or
// for -doms that does not make one box per MPI process. Under mpirun only
// rank 0 prints and writes files, and a failure on any rank ends them all.

#include "ConsoleRun.h"
#include "EngineCommandLine.h"
#include "EngineProcesses.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

int runEngine(const morvellattice::EngineProcesses& processes, const QStringList& arguments) {
    using morvellattice::EngineCommandLine;
    EngineCommandLine options;
    const bool speaks = processes.rank() == 0;
    // The reason and the usage from rank 0, exit code 2 on every rank.
    auto refuse = [speaks](const QString& reason) {
        if (speaks)
            std::fprintf(stderr, "dravo_cons_4.0: %s\n%s", reason.toLocal8Bit().constData(),
                         EngineCommandLine::usage().toLocal8Bit().constData());
        return 2;
    };
    switch (options.parse(arguments)) {
    case EngineCommandLine::Outcome::Help:
        if (speaks) std::fputs(EngineCommandLine::usage().toLocal8Bit().constData(), stdout);
        return 0;
    case EngineCommandLine::Outcome::Refused:
        return refuse(options.error);
    case EngineCommandLine::Outcome::Run:
        break;
    }
    const QString mismatch = options.processMismatch(processes.size());
    if (!mismatch.isEmpty()) return refuse(mismatch);
    morvellattice::ConsoleRun run(options, processes);
    return run.exec();
}

} // namespace

int main(int argc, char** argv) {
    // Before MPI starts: -doms with a box count other than 1 needs it.
    bool split = false;
    for (int i = 1; i < argc; ++i)
        if (QLatin1String(argv[i]) == QLatin1String("-doms"))
            for (int k = i + 1; k < argc && k <= i + 3; ++k)
                split = split || QLatin1String(argv[k]) != QLatin1String("1");
    morvellattice::EngineProcesses processes(argc, argv, split);
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    return runEngine(processes, arguments);
}
