// The desktop program: MPI with errors returned as codes, the framework's
// set-up, the application with its version and start-up settings, the
// splash screen, the framework's objects, the engine's program object, the
// main window and the event loop.

#include "MorvelApplication.h"
#include "MorvelMainWindow.h"

#include "cassel/ProgramAccess.h"

#include "program/KernelLattice.h"

#include <mpi.h>

#include <memory>

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    MPI_Comm_set_errhandler(MPI_COMM_WORLD, MPI_ERRORS_RETURN);
    int rc = 0;
    {
        morvel3d::MorvelApplication::preInitialize(QStringLiteral("Dravo"));
        morvel3d::MorvelApplication app(argc, argv);
        auto program = std::make_unique<morvellattice::KernelLattice>();
        app.setup(QStringLiteral("Dravo"), 9, 0, 36);
        app.setProductVersion(4, 0);
        app.showSplashScreen(QStringLiteral(":/gui/splash.svg"), QString());
        app.createFrameworkObjects();
        if (morvel3d::ProgramAccess* access = morvel3d::ProgramAccess::instance()) access->setProgram(program.get());
        // the program's arguments are collected, not acted on
        auto* window = new morvel3d::MorvelMainWindow(QString(), QString(), QStringList());
        rc = app.exec();
        delete window;
        if (morvel3d::ProgramAccess* access = morvel3d::ProgramAccess::instance()) access->setProgram(nullptr);
        program.reset();
    }
    MPI_Finalize();
    return rc;
}
