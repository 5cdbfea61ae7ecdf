// The main of the program's shell tests: user settings in a temporary
// XDG_CONFIG_HOME, the test fonts (TestFonts.h), MPI, the program's own
// application object with the
// framework's objects and the engine program object, then the tests. The
// windows the tests make take no start-up steps (the step counter is
// process-wide); a modal dialog left unanswered fails its test.

#include "shell/RaVizozezoroz.h"

#include "MorvelMainWindow.h"
#include "TestFonts.h"
#include "UnansweredModal.h"
#include "cassel/ProgramAccess.h"

#include "program/KernelLattice.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>

#include <mpi.h>

int main(int argc, char** argv) {
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    MPI_Init(nullptr, nullptr);
    int rc = 0;
    {
        morvel3d::MorvelApplication::preInitialize(QStringLiteral("Dravo"));
        testfonts::useTestFonts();
        RaVizozezoroz app(argc, argv);
        if (const QString missing = testfonts::selectTestFont(); !missing.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(missing));
            MPI_Finalize();
            return 1;
        }
        app.setup(QStringLiteral("Dravo"), 9, 0, 36);
        app.setProductVersion(4, 0);
        app.createFrameworkObjects();
        if (morvel3d::ProgramAccess* access = morvel3d::ProgramAccess::instance()) access->setProgram(app.program());
        morvel3d::MorvelMainWindow::startupStepCounter = 1000;
        app.setStartupProjectChoice(4);
        testing::InitGoogleTest(&argc, argv);
        UnansweredModal unanswered;
        rc = RUN_ALL_TESTS();
        if (morvel3d::ProgramAccess* access = morvel3d::ProgramAccess::instance()) access->setProgram(nullptr);
    }
    MPI_Finalize();
    return rc;
}
