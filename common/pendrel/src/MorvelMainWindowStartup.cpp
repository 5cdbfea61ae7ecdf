// The staged start-up: one step per start-up event, so the event loop runs
// between the steps.

#include "MorvelMainWindow.h"

#include "GuiInterface.h"
#include "GuiProgram.h"
#include "MorvelApplication.h"
#include "StartupDialog.h"
#include "UserInterface.h"

#include "brandol/GuiModule.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QMessageBox>

namespace morvel3d {

// Starts at -1 because customEvent counts up before it runs a step, so the first event runs step
// 0.
int MorvelMainWindow::startupStepCounter = -1;
// Set in step 4 and read in step 25, where it keeps the start-up dialog away.
bool MorvelMainWindow::argumentsProcessed = false;

void MorvelMainWindow::customEvent(QEvent* event) {
    if (event->type() != QEvent::Type(startupEventType)) {
        MainWindow::customEvent(event);
        return;
    }
    ++startupStepCounter;
    // The next step is queued, not called, so pending events such as painting the splash screen
    // get their turn in between.
    if (startupStep(startupStepCounter)) postCustomEvent();
}

void MorvelMainWindow::postCustomEvent() {
    // postEvent takes ownership of the event, which therefore has to be on the heap.
    QCoreApplication::postEvent(this, new QEvent(QEvent::Type(startupEventType)));
}

// Returns true when the next step should be posted at once. False means that the sequence is over
// or that something else posts the next event.
bool MorvelMainWindow::startupStep(int step) {
    MorvelApplication* app = MorvelApplication::instance;
    auto message = [app](const char* text) {
        if (app) app->showSplashMessage(tr(text));
    };
    switch (step) {
    case 1:
        message("Loading Engine");
        // quit() only asks the event loop to end, so this step still returns normally.
        if (!loadEngine()) QCoreApplication::quit();
        return true;
    case 2:
        message("Initializing User Interface");
        if (!initializeUserInterface()) QCoreApplication::quit();
        return true;
    case 3:
        message("Loading Plugins");
        pluginList_ = getPluginList();
        return true;
    case 4:
        if (!arguments_.isEmpty()) {
            message("Processing Command Line Arguments");
            argumentsProcessed = true;
            // The arguments that remain are handed to the engine in step 11.
            arguments_ = processCommandLine(arguments_);
        }
        return true;
    case 5:
        restoreDockState();
        return true;
    case 6:
        show();
        return true;
    case 11:
        message("Starting Engine");
        if (!startEngine(arguments_)) QCoreApplication::quit();
        // startEngine arranges the next event itself. Returning true here would post a second one
        // and run step 12 too early.
        return false;
    case 12:
        if (app) app->destroySplashScreen();
        return true;
    case 13:
        windowsMenuAboutToShow();
        return true;
    case 14: {
        QString warnings;
        for (const QString& entry : pluginList_)
            if (entry.startsWith(QLatin1Char('W'))) warnings += entry.mid(1) + QLatin1Char('\n');
        if (!warnings.isEmpty()) QMessageBox::warning(this, Application::getDialogTitle(), warnings, QMessageBox::Ok);
        return true;
    }
    case 25:
        runStartupDialog(argumentsProcessed);
        if (ProgramAccess* access = ProgramAccess::instance()) access->startActivityClock();
        return false;
    default:
        // steps 0, 7 to 10 and 15 to 24 do nothing
        return step < 25;
    }
}

bool MorvelMainWindow::loadEngine() {
    GuiInterface* commands = GuiInterface::instance();
    // Running without an interface counts as success; startEngine treats that case the same way.
    if (!commands) return true;
    if (!commands->startKernel(QThread::LowPriority) || !commands->initializeKernel()) return false;
    ProgramAccess* access = ProgramAccess::instance();
    if (!access || !access->program()) return false;
    if (UserInterface::global_) UserInterface::registerWithProgram();
    return true;
}

bool MorvelMainWindow::startEngine(const QStringList& arguments) {
    if (GuiInterface* commands = GuiInterface::instance()) {
        // Connected before the launch, so a signal sent during it is not missed. UniqueConnection
        // keeps a second call from posting two events per signal.
        connect(commands, &GuiInterface::startupSignal, this, &MorvelMainWindow::postCustomEvent, Qt::UniqueConnection);
        // Nothing is posted here, since startupSignal brings step 12. The other two paths post the
        // event themselves.
        if (commands->launchKernel(arguments)) return true;
        postCustomEvent();
        return false;
    }
    postCustomEvent();
    return true;
}

QStringList MorvelMainWindow::getPluginList() { return QStringList(); }

QStringList MorvelMainWindow::processCommandLine(const QStringList& arguments) {
    QStringList left = arguments;
    for (GuiModule* module : getModuleList())
        left = module->processArguments(left);
    const QString projectSuffix = GuiInterface::getExtension(QStringLiteral("prj")).toLower();
    QStringList rest;
    for (const QString& a : left) {
        const QString suffix = QFileInfo(a).suffix().toLower();
        // Suffixes are compared in lower case, so RUN.PRJ counts as a project. If several are
        // given, the last one wins.
        if (suffix == projectSuffix || suffix == QLatin1String("prj"))
            projectFile_ = a;
        else
            rest << a;
    }
    return rest;
}

// A project named on the command line comes first, then the stored choice, and the dialog only if
// that choice is 0. Then 1 opens the most recent project, 2 asks for a file, 3 makes a new one and
// any other number does nothing.
void MorvelMainWindow::runStartupDialog(bool argumentsProcessed) {
    if (startupHandled_ || testMode_) return;
    if (!projectFile_.isEmpty()) {
        // a named project that does not open leaves the project unnamed
        if (!openProject(projectFile_)) {
            projectFile_.clear();
            checkProjectActions();
            applyWindowTitle();
        }
        return;
    }
    if (argumentsProcessed) return;
    MorvelApplication* app = MorvelApplication::instance;
    int choice = app ? app->startupProjectChoice() : 0;
    if (choice == 0) {
        StartupDialog dialog(this);
        dialog.exec();
        choice = dialog.choice();
    }
    if (choice == 3)
        onFileNew();
    else if (choice == 2)
        onFileOpen();
    else if (choice == 1)
        openMostRecentProject();
}

} // namespace morvel3d
