// The desktop program: MPI with errors returned as codes, the framework's
// set-up, the application object with its identity and start-up settings,
// the splash screen, the framework's objects, the engine program object,
// the main window and the event loop, then the shut-down in reverse. An
// exception that escapes start-up or the run ends the program with the
// shutdown message.

#include "shell/HfMainWindow.h"
#include "shell/RaVizozezoroz.h"

#include "cassel/ProgramAccess.h"

#include "program/KernelLattice.h"

#include <QMessageBox>
#include <QStringList>

#include <mpi.h>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    MPI_Init(nullptr, nullptr);
    MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
    // Movies are written as numbered image frames: there is no video library
    // to bring up or down.
    int rc = 0;
    std::unique_ptr<RaVizozezoroz> app;
    try {
        morvel3d::MorvelApplication::preInitialize(QString::fromLatin1(RaVizozezoroz::programName));
        app = std::make_unique<RaVizozezoroz>(argc, argv);
        app->setup(QString::fromLatin1(RaVizozezoroz::programName), 9, 0, 36);
        app->setProductVersion(4, 0);
        app->showSplashScreen(QStringLiteral(":/gui/splash.svg"), QString());
        QStringList arguments; // collected, not acted on
        for (int i = 1; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        app->createFrameworkObjects();
        if (morvel3d::ProgramAccess* access = morvel3d::ProgramAccess::instance()) access->setProgram(app->program());
        std::unique_ptr<HfMainWindow> window;
        try {
            window = std::make_unique<HfMainWindow>(arguments, nullptr, false);
            QApplication::exec();
        } catch (...) {
            window.reset();
            throw;
        }
        window.reset();
        rc = app->errorCode();
    } catch (...) {
        if (app)
            QMessageBox::critical(nullptr, QString::fromLatin1(RaVizozezoroz::programName),
                                  QStringLiteral("System Exception - Forcing shutdown."));
        else
            std::fprintf(stderr, "%s: System Exception - Forcing shutdown.\n", RaVizozezoroz::programName);
        rc = 0;
    }
    if (morvel3d::ProgramAccess* access = morvel3d::ProgramAccess::instance()) access->setProgram(nullptr);
    app.reset();
    MPI_Finalize();
    return rc;
}
