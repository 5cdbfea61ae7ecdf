// dravo_cons_4.0: the console engine that cluster job scripts start. It runs
// a project file's batch steps and writes the state and results beside it
// (ConsoleRun.h). Exit code 2 with the usage for a refused command line.

#include "ConsoleRun.h"
#include "EngineCommandLine.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    using morvellattice::EngineCommandLine;
    EngineCommandLine options;
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    switch (options.parse(arguments)) {
    case EngineCommandLine::Outcome::Help:
        std::fputs(EngineCommandLine::usage().toLocal8Bit().constData(), stdout);
        return 0;
    case EngineCommandLine::Outcome::Refused:
        std::fprintf(stderr, "dravo_cons_4.0: %s\n%s", options.error.toLocal8Bit().constData(),
                     EngineCommandLine::usage().toLocal8Bit().constData());
        return 2;
    case EngineCommandLine::Outcome::Run:
        break;
    }
    morvellattice::ConsoleRun run(options);
    return run.exec();
}
