// The application object, the main window's settings, title, actions and
// menus, and the project page.

#include "support/ShellFixture.h"

#include "shell/RaVizozezoroz.h"

#include "form/HfGui.h"
#include "model/ModelGlobals.h"

#include "ModalAnswer.h"

#include "ControlPanelEntryPlotPage.h"
#include "ControlSetItem.h"
#include "ControlSetView.h"
#include "Legend.h"
#include "PlotItemList.h"
#include "PlotModule.h"
#include "PlotPage.h"
#include "PlotPageProperties.h"

#include "brandol/ControlPanel2.h"

#include "NamedWidget.h"
#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QToolBar>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

// The cast is unchecked, so every test that calls this relies on the process's application
// instance really being a RaVizozezoroz.
RaVizozezoroz* application() { return static_cast<RaVizozezoroz*>(morvel3d::MorvelApplication::instance); }

// Separators are dropped but menu order and the ampersands that mark shortcut keys are kept, so an
// expected list must spell "&Quit", not "Quit".
QStringList entries(const QMenu* menu) {
    QStringList texts;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    return texts;
}

// Only the menu's own actions are searched, not those of submenus, and the text must match
// exactly, ampersand included. The first match wins; without one the result is null, so callers
// assert on it before they use the action.
QAction* entry(const QMenu* menu, const QString& text) {
    for (QAction* a : menu->actions())
        if (a->text() == text) return a;
    return nullptr;
}

} // namespace

// The numbers handed to setup() come back from the getters only. The name under which the settings
// are stored stays fixed, so a new build number does not move the user to another settings store.
TEST(RaVizozezoroz, namesItselfDravo4036WhateverTheNumbersGivenToSetup) {
    RaVizozezoroz* app = application();
    // For example 1, 2, 3 must come back as major 1, minor 2 and build 3, while the application
    // name still reads "Dravo 4.0.36".
    const struct { int version, minor, build; } cases[] = {{9, 0, 36}, {1, 2, 3}, {100, 99, 0}};
    for (const auto& c : cases) {
        app->setup(QStringLiteral("Dravo"), c.version, c.minor, c.build);
        EXPECT_EQ(QStringLiteral("Dravo 4.0.36"), QCoreApplication::applicationName()) << c.version;
        EXPECT_EQ(QStringLiteral("Morvel"), QCoreApplication::organizationName());
        EXPECT_EQ(c.version, app->getMajorVersion());
        EXPECT_EQ(c.minor, app->getMinorVersion());
        EXPECT_EQ(c.build, app->getBuild());
    }
    // The application object is shared by the tests of this process, so the numbers of the last
    // row are replaced before the name and version texts are read.
    app->setup(QStringLiteral("Dravo"), 9, 0, 36);
    EXPECT_EQ(QStringLiteral("Dravo"), app->getName());
    EXPECT_EQ(QStringLiteral("Dravo 4.0.36"), app->getApplicationName());
    EXPECT_EQ(QStringLiteral("Dravo 4.0.36"), app->getVersionText(true));
    EXPECT_EQ(QStringLiteral("Dravo 4.0.36"), app->getVersionText(false));
}

// setup() reads both switches anew at each call, which lets one application object go through all
// the rows.
TEST(RaVizozezoroz, readsTheSplashSwitchAndTheStartUpProject) {
    RaVizozezoroz* app = application();
    // The choice is kept here and put back at the end, because the object outlives the test and
    // later code would otherwise see the choice of the last row, 1.
    const int choice = app->startupProjectChoice();
    // An invalid QVariant stands for a key that is not stored. The first row therefore checks the
    // defaults: splash on and project choice 0.
    const struct {
        QVariant splash, project;
        bool splashOn;
        int projectChoice;
    } cases[] = {{QVariant(), QVariant(), true, 0}, {false, 3, false, 3}, {true, 1, true, 1}};
    for (const auto& c : cases) {
        QSettings settings;
        // Without this removal the values of the row before would remain, and a row with absent
        // keys would not test the defaults.
        settings.remove(QStringLiteral("startup"));
        if (c.splash.isValid()) settings.setValue(QStringLiteral("startup/splash enable"), c.splash);
        if (c.project.isValid()) settings.setValue(QStringLiteral("startup/project"), c.project);
        // setup() is given no settings object, so the values can reach it only through the store;
        // they are written out before the call.
        settings.sync();
        app->setup(QStringLiteral("Dravo"), 9, 0, 36);
        EXPECT_EQ(c.splashOn, app->isSplashEnabled());
        EXPECT_EQ(c.projectChoice, app->startupProjectChoice());
    }
    // The stored keys go first, then the values held by the application object, since removing the
    // keys does not change what setup() has already read.
    QSettings().remove(QStringLiteral("startup"));
    app->setSplashEnabled(true);
    app->setStartupProjectChoice(choice);
}

TEST(RaVizozezoroz, showsThePlainSplashImageAndKeepsTheExitCode) {
    RaVizozezoroz* app = application();
    const QPixmap pixmap = app->createSplashPixmap(QStringLiteral(":/gui/splash.svg"), QStringLiteral("Loading"));
    // Images are compared by content, so the "Loading" text passed in must leave no mark on the
    // picture.
    EXPECT_EQ(QPixmap(QStringLiteral(":/gui/splash.svg")).toImage(), pixmap.toImage());
    EXPECT_EQ(0, app->errorCode());
    app->setError(7);
    EXPECT_EQ(7, app->errorCode());
    // The error code belongs to the shared application object, and a leftover 7 would still be
    // there for whatever reads it next.
    app->setError(0);
}

using MainWindowSettings = ShellFixture;

// The thread count follows the sample run's rule for the console engine:
// the machine's cores, at most 8.
TEST_F(MainWindowSettings, startWithTheirDefaultsAndAreWrittenAtExit) {
    // On 16 cores this gives 8, on 4 cores 4. The inner max keeps the result at 1 or more whatever
    // Qt reports.
    const int threads = std::min(8, std::max(1, QThread::idealThreadCount()));
    EXPECT_EQ(threads, morvellattice::LatticeInterface::me_->noThreads());
    EXPECT_EQ(threads, window->numberOfThreads());
    EXPECT_EQ(2000, window->plotRefreshInterval());
    EXPECT_EQ(0, window->plotRefreshType());
    EXPECT_FALSE(window->autoSave());
    EXPECT_EQ(QDir::currentPath(), window->filesPath());
    // The settings are written when the window is destroyed, so the store is read only after this
    // line.
    window.reset();
    QSettings settings;
    settings.beginGroup(QStringLiteral("startup"));
    const struct {
        const char* key;
        QVariant value;
    } written[] = {{"Path for Dravo files", QDir::currentPath()},
                   {"Plot items refresh interval", 2000},
                   {"Plot items update refresh type", 0},
                   {"Auto save model after simulation", false},
                   {"Number of threads", threads}};
    for (const auto& w : written) {
        // A missing key would give an invalid value with an empty text; checking for the key first
        // makes the failure name the key instead of showing a puzzling mismatch.
        ASSERT_TRUE(settings.contains(QLatin1String(w.key))) << w.key;
        // Both sides are compared as text because a settings file may hand a number or a boolean
        // back as a string: 2000 and "2000" must count as equal, as must false and "false".
        EXPECT_EQ(w.value.toString(), settings.value(QLatin1String(w.key)).toString()) << w.key;
    }
}

TEST_F(MainWindowSettings, storedValuesReachTheWindowAndTheLatticeBeforeAnyRun) {
    // The fixture's window has to go before the values are stored. Destroyed later, it would write
    // its own settings over them.
    window.reset();
    {
        // The inner block ends the life of this object, and with it the pending writes, before the
        // new window reads the store.
        QSettings settings;
        settings.beginGroup(QStringLiteral("startup"));
        settings.setValue(QStringLiteral("Number of threads"), 4);
        settings.setValue(QStringLiteral("Plot items refresh interval"), 25);
        settings.setValue(QStringLiteral("Plot items update refresh type"), 1);
        settings.setValue(QStringLiteral("Auto save model after simulation"), true);
        settings.setValue(QStringLiteral("Path for Dravo files"), QStringLiteral("/data/frac"));
    }
    makeWindow();
    EXPECT_EQ(4, morvellattice::LatticeInterface::me_->noThreads());
    EXPECT_EQ(25, window->plotRefreshInterval());
    EXPECT_EQ(1, window->plotRefreshType());
    EXPECT_TRUE(window->autoSave());
    EXPECT_EQ(QStringLiteral("/data/frac"), window->filesPath());
    // This covers the way back: the window started with the stored 4, is set to 6, and must leave
    // 6 in the store when it is destroyed.
    window->setNumberOfThreads(6);
    window.reset();
    EXPECT_EQ(6, QSettings().value(QStringLiteral("startup/Number of threads")).toInt());
}

// The stored count is bounded as the start-up page bounds it (1 to 132)
// before it reaches the lattice; a text that is no number keeps the default.
TEST_F(MainWindowSettings, aStoredThreadCountOutOfRangeIsBoundedBeforeItReachesTheLattice) {
    // Both limits are tried from inside and outside: 132 stays 132 and 133 becomes 132, while 0
    // and -3 become 1. The text "many" must not be treated as 0, which would give 1 thread, but as
    // no value at all.
    const struct {
        QVariant stored;
        int threads;
    } cases[] = {
        {0, 1}, {-3, 1}, {1, 1}, {132, 132}, {133, 132}, {100000, 132}, {"many", HfMainWindow::defaultThreads()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        // The order in the loop matters: destroy the old window, store the value, build the new
        // one. With the first two swapped, the dying window's own count would replace the value
        // under test.
        window.reset();
        QSettings().setValue(QStringLiteral("startup/Number of threads"), c.stored);
        makeWindow();
        EXPECT_EQ(c.threads, window->numberOfThreads());
        EXPECT_EQ(c.threads, morvellattice::LatticeInterface::me_->noThreads());
    }
    // The setter keeps the same upper limit as the start-up path, so a count set while the program
    // runs cannot pass 132 either.
    window->setNumberOfThreads(500);
    EXPECT_EQ(132, window->numberOfThreads());
}

using MainWindowShell = ShellFixture;

// The window sets several process-wide pointers to objects that live and die with it. Code that
// uses them must not run before the window is built or after it is gone.
TEST_F(MainWindowShell, ownsTheKernelAndThePageAndSetsTheProcessWidePointers) {
    EXPECT_EQ(window.get(), mainWindowInstance);
    EXPECT_EQ(window->kernel(), morvellattice::Kernel::me_);
    ASSERT_NE(nullptr, window->page());
    EXPECT_EQ(window->page()->modelData(), currentModelData);
    // the page's form over the one model description, wired to the manager
    HfGui* form = window->page()->form();
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(form, hfGuiInstance);
    EXPECT_EQ(window->page(), form->parentWidget());
    EXPECT_EQ(&globalModelData, form->model());
    EXPECT_FALSE(manager()->isChanged());
    // Qt signals can be emitted from outside the class, so the test plays the part of an edit in
    // the form and sees whether the manager is connected to it.
    emit form->setChanged();
    EXPECT_TRUE(manager()->isChanged());
    // One check box stands for the fields that the window locks and unlocks through this signal;
    // both directions are tried.
    emit window->enableSimulationVariables(false);
    EXPECT_FALSE(namedChild<QCheckBox>(*form, "useFieldUnitsChk")->isEnabled());
    emit window->enableSimulationVariables(true);
    EXPECT_TRUE(namedChild<QCheckBox>(*form, "useFieldUnitsChk")->isEnabled());
    {
        // the unsaved change is dropped
        auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
        // The dataset counts as changed, so this call asks a modal question and does not return
        // until it is closed. The answer must therefore be set up beforehand and live until the
        // call is over.
        manager()->newDataset();
    }
    EXPECT_FALSE(manager()->isChanged());
    // Destroying the window must also clear the pointers, or they would point at freed objects and
    // a null check elsewhere would pass wrongly.
    window.reset();
    EXPECT_EQ(nullptr, hfGuiInstance);
    EXPECT_EQ(nullptr, mainWindowInstance);
    EXPECT_EQ(nullptr, morvellattice::Kernel::me_);
    EXPECT_EQ(nullptr, morvellattice::LatticeInterface::me_);
}

// The form covers the page up to 1250 pixels high; the designer width 5000
// is no page size.
TEST_F(MainWindowShell, thePageSizesItsForm) {
    HfPage* page = window->page();
    QWidget* formArea = namedChild<QWidget>(*page->form(), "mainWidget");
    // The row order counts. In the first row the height 2000 is cut to 1250; in the last one the
    // width 5000 is ignored, so the form keeps the 700 by 600 of the second row.
    const struct {
        QSize page, form;
    } cases[] = {{{900, 2000}, {900, 1250}}, {{700, 600}, {700, 600}}, {{5000, 800}, {700, 600}}};
    for (const auto& c : cases) {
        // The event is delivered directly and handled before sendEvent returns. The page's own
        // geometry does not change, so the form has to take its size from the event.
        QResizeEvent event(c.page, QSize());
        QApplication::sendEvent(page, &event);
        EXPECT_EQ(c.form, formArea->size()) << c.page.width() << " x " << c.page.height();
    }
}

// The kernel's plot refresh shows its step in the current page's legend.
TEST_F(MainWindowShell, theStepOfAPlotRefreshReachesTheCurrentPagesLegend) {
    morvel3d::PlotPage* page = morvel3d::PlotPage::base_;
    ASSERT_NE(nullptr, page);
    // The refresh goes to the current plot page, so the page has to be made current before the
    // kernel's signal is emitted.
    page->setActive(true);
    ASSERT_EQ(page, morvel3d::PlotModule::global_->getCurrentPlotPage());
    morvel3d::Legend* legend = page->getProperties()->getLegend();
    ASSERT_NE(nullptr, legend);
    // Each step differs from the one before, so a legend that was not updated is noticed. The 0
    // after 42 shows that step 0 is displayed like any other and not skipped as empty.
    for (const int step : {42, 0, 7}) {
        emit window->kernel()->updatePlot(step);
        EXPECT_EQ(step, legend->getStep());
    }
}

// The kernel's setting updates travel kernel -> window relay -> form.
TEST_F(MainWindowShell, kernelSettingUpdatesReachTheFormThroughTheWindow) {
    morvellattice::Kernel* kernel = window->kernel();
    HfGui* form = window->page()->form();
    ASSERT_NE(nullptr, kernel);
    ASSERT_NE(nullptr, form);
    // The value is checked in two places: the field that shows it and the model description behind
    // the form. A field updated alone would leave the run with the old factor.
    emit kernel->updateFluidTimeStepFactor(2.5);
    EXPECT_DOUBLE_EQ(2.5, namedChild<QDoubleSpinBox>(*form, "fluidTimeStepFactorDsb")->value());
    EXPECT_DOUBLE_EQ(2.5, globalModelData.fluidTimeStepFactor);
    emit kernel->updateAdvectionTimeStepFactor(0.25);
    // Line edits show numbers in scientific form with six decimals, so 0.25 reads 2.500000e-01.
    // The spin boxes are compared by value instead.
    EXPECT_EQ(QStringLiteral("2.500000e-01"), namedChild<QLineEdit>(*form, "advectionTimeStepFactorEdt")->text());
    emit kernel->updateFluidMaxTimeStep(3.0);
    EXPECT_EQ(QStringLiteral("3.000000e+00"), namedChild<QLineEdit>(*form, "simplifiedMaxFluidTimeStepEdt")->text());
    emit kernel->updateImplicitConvergenceFactor(0.001);
    EXPECT_EQ(QStringLiteral("1.000000e-03"), namedChild<QLineEdit>(*form, "implicitConvergenceFactorEdt")->text());
    emit kernel->updateSimpPressureDropRelaxFact(0.5);
    EXPECT_EQ(QStringLiteral("5.000000e-01"), namedChild<QLineEdit>(*form, "simpPressureDropRelaxFactEdt")->text());
    emit kernel->updateSimplifiedRelaxationFactor(0.75);
    EXPECT_DOUBLE_EQ(0.75, namedChild<QDoubleSpinBox>(*form, "simplifiedRelaxFactorDsb")->value());
    // The signal carries a floating-point number but the field holds whole steps: 12.7 is cut to
    // 12, not rounded to 13.
    emit kernel->updateSimplifiedMaxNoMechSteps(12.7);
    EXPECT_EQ(12, namedChild<QSpinBox>(*form, "simplifiedMaxNoMechStepsDsb")->value());
    emit kernel->updateThermalTimeStepFactor(7);
    EXPECT_EQ(7, namedChild<QSpinBox>(*form, "thermalSubstepFactorDsb")->value());
    emit kernel->updateHistorySamplingInterval(250);
    EXPECT_EQ(250, namedChild<QSpinBox>(*form, "historySamapleIntervalSb")->value());
    EXPECT_EQ(250, globalModelData.historySamplingInterval);
    // A spin box forces values into its range, so this also shows that the field's lower limit
    // lets negative magnitudes through.
    emit kernel->updateEventMinMag(-1.5);
    EXPECT_DOUBLE_EQ(-1.5, namedChild<QDoubleSpinBox>(*form, "msEventMinMagDsb")->value());
    // On comes first and off second, so each box has to change at least once in the loop whatever
    // state it started in.
    for (const bool on : {true, false}) {
        emit kernel->updateActivateSink(on);
        EXPECT_EQ(on, namedChild<QCheckBox>(*form, "sinkActiveChk")->isChecked());
        emit kernel->updateActivateMultistep(on);
        EXPECT_EQ(on, namedChild<QCheckBox>(*form, "multisteppingActiveChk")->isChecked());
        emit kernel->updateActivateMicroseismicity(on);
        // Microseismicity has no box to check here; its state is read from the title of the group.
        EXPECT_EQ(on ? QStringLiteral("Microseismicity is Active") : QStringLiteral("Microseismicity is Inactive"),
                  namedChild<QGroupBox>(*form, "microseismicityGb")->title());
    }
    EXPECT_TRUE(manager()->isChanged()) << "the sink box marks the dataset changed";
    // The dataset is still marked as changed, so destroying the window asks whether to save it.
    // The answer is declared first because the reset below waits for that dialog.
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); }); // the exit question
    window.reset();
}

TEST_F(MainWindowShell, titleNamesTheProgramAndTheDataset) {
    EXPECT_EQ(QStringLiteral("Dravo 4.0.36 (64bit)"), window->windowTitle());
    // The empty name comes second on purpose: the title then still carries a dataset name, and the
    // update has to take the " - /data/Case.xml" part away again.
    const struct {
        const char* file;
        const char* title;
    } cases[] = {{"/data/Case.xml", "Dravo 4.0.36 (64bit) - /data/Case.xml"}, {"", "Dravo 4.0.36 (64bit)"}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        // The title is set through a static function that is handed the window, and an empty file
        // name means that no dataset is named.
        HfMainWindow::updateTitle(window.get(), QString::fromLatin1(c.file));
        EXPECT_EQ(QString::fromLatin1(c.title), window->windowTitle());
        // The framework's own title updates (a project saved, the project
        // prompt) keep the program's title and its case.
        ASSERT_TRUE(window->saveProject(dir.filePath(QStringLiteral("Run1.prj")), false));
        EXPECT_EQ(QString::fromLatin1(c.title), window->windowTitle());
        window->applyWindowTitle();
        EXPECT_EQ(QString::fromLatin1(c.title), window->windowTitle());
    }
}

TEST_F(MainWindowShell, projectPageAnswersAsTheProgramsOnePage) {
    HfPage* page = window->page();
    EXPECT_EQ(QStringLiteral("Dravo Controls"), page->getPageTitle());
    EXPECT_EQ(QStringLiteral("Project"), page->getGroupName());
    EXPECT_FALSE(page->canDestroy());
    ASSERT_NE(nullptr, page->getDock());
    // The object name is the group name and the page title joined by an underscore. Qt finds docks
    // by this name when it restores a saved layout, so a changed title or group would keep older
    // layouts from placing this dock.
    EXPECT_EQ(QStringLiteral("Project_Dravo Controls"), page->getDock()->objectName());
    // the page tool bar after start-up: the model actions, then a separator
    const QList<QAction*> onBar = window->pageToolBar()->actions();
    // The size is asserted first because at() below needs an element after the last model action.
    ASSERT_GE(onBar.size(), window->modelActions().size() + 1);
    EXPECT_EQ(window->modelActions(), onBar.mid(0, window->modelActions().size()));
    EXPECT_TRUE(onBar.at(window->modelActions().size())->isSeparator());
}

// The plot module's entry is the control panel's and follows every plot
// page activated; the module's tool-bar actions carry pictures (the bar
// takes them once a process, at the first plot page activated).
TEST_F(MainWindowShell, thePlotEntryShowsInTheControlPanelForEveryPlotPage) {
    morvel3d::ControlPanel2* panel = morvel3d::ControlPanel2::global_;
    ASSERT_NE(nullptr, panel);
    EXPECT_TRUE(window->isAncestorOf(panel));
    morvel3d::ControlPanelEntryPlotPage* entry = morvel3d::PlotModule::global_->getControlPanelEntry();
    ASSERT_NE(nullptr, entry);
    EXPECT_EQ(entry, panel->currentEntry());

    QTemporaryDir dir;
    morvel3d::PlotPage* page =
        morvel3d::PlotModule::global_->createPlotPage(0, dir.filePath(QStringLiteral("Second.plt")), false);
    ASSERT_NE(nullptr, page);
    // The first page is activated again at the end, so the panel has to follow a return to an
    // earlier page and not just a switch to a new one.
    for (morvel3d::PlotPage* p : {morvel3d::PlotPage::base_, page, morvel3d::PlotPage::base_}) {
        p->setActive(true);
        EXPECT_EQ(p->getTabName(), panel->caption());
        EXPECT_EQ(p->getView(), entry->viewSet()->view());
        // The cast gives null when the widget on top of the stack is not an item list, and the
        // assertion then ends the test before the list is used.
        auto* list = qobject_cast<morvel3d::PlotItemList*>(entry->itemSet()->listStack()->currentWidget());
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(QStringLiteral("Legend"), list->topLevelItem(0)->text(morvel3d::PlotItemList::TextColumn));
    }

    for (QAction* action : morvel3d::PlotModule::global_->getActions()) {
        if (action->isSeparator()) continue;
        SCOPED_TRACE(action->iconText().toStdString());
        // A checkable action can have a separate picture for its checked state, so both states are
        // looked at.
        for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
            const QImage picture = action->icon().pixmap(16, 16, QIcon::Normal, state).toImage();
            ASSERT_FALSE(picture.isNull());
            // An image can be valid and still fully transparent. One pixel with an alpha above 0
            // is enough to count as a picture, and both loops stop at the first one found.
            bool drawn = false;
            for (int y = 0; y < picture.height() && !drawn; ++y)
                for (int x = 0; x < picture.width() && !drawn; ++x)
                    drawn = qAlpha(picture.pixel(x, y)) > 0;
            EXPECT_TRUE(drawn);
        }
    }
    // The second page's dock is removed while the temporary folder still exists; the folder goes
    // when the test ends.
    delete page->getDock();
}

TEST_F(MainWindowShell, refusesToCloseOrQuitDuringARun) {
    window->show();
    // No run is started. The window is only told that one is going on, which is all its refusal
    // depends on.
    window->setSimulationRunning(true);
    QSignalSpy stops(window.get(), &HfMainWindow::stopSimulation);
    QAction* quit = entry(window->getFileMenu(), QStringLiteral("&Quit"));
    ASSERT_NE(nullptr, quit);
    // Closing the window and choosing Quit are separate ways out, and both must meet the same
    // question and leave the window open.
    const std::function<void()> attempts[] = {[this] {
                                                  QCloseEvent event;
                                                  QApplication::sendEvent(window.get(), &event);
                                                  // Qt creates a close event as accepted, so a false
                                                  // here means that the window's handler turned it
                                                  // down.
                                                  EXPECT_FALSE(event.isAccepted());
                                              },
                                              [quit] { quit->trigger(); }};
    for (const auto& attempt : attempts) {
        QString title, text;
        {
            // The texts are copied while the dialog is open, since it may no longer exist once the
            // attempt returns.
            auto answer = modal::answer([&](QWidget* w) {
                title = w->windowTitle();
                text = modal::text(w);
                modal::press(w, QStringLiteral("OK"));
            });
            attempt();
        }
        EXPECT_EQ(QStringLiteral("Program is running a simulation"), title);
        EXPECT_EQ(QStringLiteral("Please cancel the Simulation before closing the program!"), text);
        EXPECT_TRUE(window->isVisible());
    }
    // A refused attempt must leave the run alone, so neither of the two may have sent the stop
    // signal.
    EXPECT_EQ(0, stops.count());
    window->setSimulationRunning(false);
}

TEST_F(MainWindowShell, closingWhenIdleStopsAndClosesTheBatchDialogFirst) {
    // An idle window sends the stop signal too when it closes, so whatever is connected to it must
    // cope with a stop while nothing runs.
    QSignalSpy stops(window.get(), &HfMainWindow::stopSimulation);
    QSignalSpy batch(window.get(), &HfMainWindow::closeBatchSimulationDlg);
    QCloseEvent event;
    QApplication::sendEvent(window.get(), &event);
    EXPECT_EQ(1, stops.count());
    EXPECT_EQ(1, batch.count());
}

using MainWindowActions = ShellFixture;

TEST_F(MainWindowActions, switchBetweenIdleAndRunning) {
    const QStringList dataset = {"Reset model",  "New dataset",       "Load dataset",
                                 "Save dataset", "&Start simulation", "&Reset spring counters, displacements"};
    // Both places are needed: "New dataset" is not in the File menu, and the entries saved by type
    // are looked up there. The return type is spelled out because the branches return an action
    // pointer and a plain nullptr, from which the compiler could not deduce one type.
    auto action = [this](const QString& text) -> QAction* {
        for (QAction* a : window->modelActions())
            if (a->text() == text) return a;
        for (QAction* a : window->getFileMenu()->actions())
            if (a->text() == text) return a;
        return nullptr;
    };
    const QStringList fileOnly = {"Save &dataset as...", "Load &state...", "Save &State...", "Save &Results file..."};
    for (const QString& t : dataset + fileOnly) {
        ASSERT_NE(nullptr, action(t)) << t.toStdString();
        EXPECT_TRUE(action(t)->isEnabled()) << t.toStdString();
    }
    EXPECT_FALSE(window->stopAction()->isEnabled());
    QSignalSpy starts(window.get(), &HfMainWindow::startSimulation);
    // The running state is noted inside the dialog because cancelling it ends the run, and after
    // the trigger there would be nothing left to see.
    bool runningInDialog = false;
    {
        auto answer = modal::answer([&](QWidget* w) {
            runningInDialog = window->isSimulationRunning();
            modal::escape(w);
        });
        // The start signal leads to a modal dialog, so this call returns only after the answer
        // above has closed it with Escape.
        window->startAction()->trigger();
    }
    EXPECT_EQ(1, starts.count());
    EXPECT_TRUE(runningInDialog);
    // a cancelled start-simulation dialog ends the run at once: take the
    // running state as the action leaves it
    window->setSimulationRunning(true);
    for (const QString& t : dataset + fileOnly)
        EXPECT_FALSE(action(t)->isEnabled()) << t.toStdString();
    EXPECT_TRUE(window->stopAction()->isEnabled());
    EXPECT_TRUE(window->recordAviAction()->isEnabled());
    window->setSimulationRunning(false);
    for (const QString& t : dataset + fileOnly)
        EXPECT_TRUE(action(t)->isEnabled()) << t.toStdString();
    EXPECT_FALSE(window->stopAction()->isEnabled());

    window->enableModelActions(false);
    for (const QString& t : dataset + fileOnly)
        EXPECT_FALSE(action(t)->isEnabled()) << t.toStdString();
    // Switching the model actions off disables the same entries as a run does, but recording stays
    // available.
    EXPECT_TRUE(window->recordAviAction()->isEnabled());
    window->enableModelActions(true);
}

TEST_F(MainWindowActions, loadAndSaveEntriesSayWhetherThePlotPagesTakePart) {
    QMenu* file = window->getFileMenu();
    QSignalSpy loads(window.get(), &HfMainWindow::loadDataset);
    QSignalSpy saves(window.get(), &HfMainWindow::saveDatasetAs);
    // the dialogs the manager opens are cancelled
    const struct {
        const char* text;
        QSignalSpy* spy;
        // This is the argument the signal must carry: true for the dataset entries, false for the
        // state entries, for loading and saving alike.
        bool withPlotPages;
    } cases[] = {{"Load dataset", &loads, true},
                 {"Load &state...", &loads, false},
                 {"Save &dataset as...", &saves, true},
                 {"Save &State...", &saves, false}};
    for (const auto& c : cases) {
        QAction* a = entry(file, QString::fromLatin1(c.text));
        ASSERT_NE(nullptr, a) << c.text;
        auto answer = modal::answer([](QWidget* w) { modal::escape(w); });
        // Two rows share each spy, so the count is taken anew: the second load starts from 1, not
        // from 0.
        const int before = c.spy->count();
        a->trigger();
        // This has to be an assertion that ends the test, because last() on an empty spy is not
        // allowed.
        ASSERT_EQ(before + 1, c.spy->count()) << c.text;
        EXPECT_EQ(c.withPlotPages, c.spy->last().at(0).toBool()) << c.text;
    }
}

TEST_F(MainWindowActions, stopSwitchesARecordingOffBeforeItStops) {
    // Both connections append to one list, which keeps the order between the two signals. Two
    // separate spies would only give counts.
    QStringList order;
    QObject::connect(window.get(), &HfMainWindow::recordAVI,
                     [&](bool on) { order << QStringLiteral("record %1").arg(on); });
    QObject::connect(window.get(), &HfMainWindow::stopSimulation, [&] { order << QStringLiteral("stop"); });
    window->setSimulationRunning(true);
    window->stopAction()->trigger();
    // The stop before has already ended the run, so the running state is set again for the case
    // with a recording.
    window->setSimulationRunning(true);
    window->recordAviAction()->setChecked(true);
    // This drops what the first stop and the switching on of the recording have added, so that the
    // list holds the second stop alone.
    order.clear();
    window->stopAction()->trigger();
    // The boolean is written as a number, so "record 0" means recording switched off. It must come
    // first, so that a recording is closed while the run still exists.
    EXPECT_EQ(QStringList({"record 0", "stop"}), order);
    EXPECT_FALSE(window->recordAviAction()->isChecked());
    EXPECT_FALSE(window->isSimulationRunning());
}

TEST_F(MainWindowActions, menusHoldTheProgramsEntries) {
    // The whole list is compared, so an added, missing or moved entry fails here. A new entry in
    // the File menu has to be added to this list too.
    EXPECT_EQ(QStringList({"Load dataset", "Save dataset", "Save &dataset as...", "Load &state...", "Save &State...",
                           "Save &Results file...", "&Start simulation", "&Export data...", "&Create export grid...",
                           "&Import data...", "&Quit"}),
              entries(window->getFileMenu()));
    const QStringList layout = entries(window->getLayoutMenu());
    // The layout menu is checked only for single entries, so others may be added without touching
    // this test.
    EXPECT_TRUE(layout.contains(QStringLiteral("&Save Layout...")));
    EXPECT_TRUE(layout.contains(QStringLiteral("&Restore Layout...")));
    EXPECT_TRUE(layout.contains(QStringLiteral("&Restore")));
    // The framework's fixed arrangements must not appear. The texts are compared whole, with the
    // ampersand, as in "S&ingle".
    for (const char* gone : {"&Horizontal", "&Vertical", "S&ingle", "&Wide"})
        EXPECT_FALSE(layout.contains(QLatin1String(gone))) << gone;
    const QStringList tools = entries(window->getToolsMenu());
    for (const char* t : {"Batch simulation...", "Parametric study...", "Test sub-lattice activation...",
                          "Test sub-lattice connectivity..."})
        EXPECT_TRUE(tools.contains(QLatin1String(t))) << t;
    QMenu* resources = nullptr;
    // The menu is looked up by its title in the menu bar; the pointer stays null if no title
    // matches.
    for (QAction* a : window->frameworkMenuBar()->actions())
        if (a->text() == QLatin1String("&Resources")) resources = a->menu();
    ASSERT_NE(nullptr, resources);
    EXPECT_EQ(QStringList({"&Conductivity curves...", "&Cluster Design...", "&Fluid...", "&Materials...",
                           "&Pumping Schedule...", "&Simulation Sequence Design...", "&Stage Design..."}),
              entries(resources));
    // Here contains() works on one string and finds a part of it, so a longer entry with this word
    // in it is caught as well. On the lists above it matches whole entries only.
    for (const QString& help : entries(window->helpMenu()))
        EXPECT_FALSE(help.contains(QLatin1String("Modifications"))) << help.toStdString();
}

TEST_F(MainWindowActions, aboutBoxesNameTheFrameworkVersionAndTheVoroNotice) {
    const struct {
        std::function<void()> open;
        const char *title, *part;
    } cases[] = {
        {[this] { window->aboutGui(); }, "About Dravo", "009-030"},
        {[this] { window->aboutVoro(); }, "About Voro++", "Voro++ Copyright (c) 2008"},
    };
    for (const auto& c : cases) {
        QString title, text;
        {
            auto answer = modal::answer([&](QWidget* w) {
                title = w->windowTitle();
                text = modal::text(w);
                modal::press(w, QStringLiteral("OK"));
            });
            c.open();
        }
        EXPECT_EQ(QString::fromLatin1(c.title), title);
        // Only a part of the text is required, so the rest of the wording can change while the
        // version or the notice must stay.
        EXPECT_TRUE(text.contains(QLatin1String(c.part))) << text.toStdString();
    }
}

TEST_F(MainWindowActions, aClusterColourIsStoredAndAnnounced) {
    QSignalSpy announced(window.get(), &HfMainWindow::clusterColorChanged);
    const QString name = QStringLiteral("Stage 1 cluster 2");
    window->onClusterColorChanged(QColor(10, 20, 30, 40), name);
    // The same cluster name is used twice: the second colour replaces the first, and both calls
    // are announced. The four numbers all differ, so mixed-up channels would show; the alpha 4 is
    // stored as transparency 4, without being inverted.
    window->onClusterColorChanged(QColor(1, 2, 3, 4), name);
    ASSERT_TRUE(currentModelData->clusterColors.contains(name));
    const auto& c = currentModelData->clusterColors[name];
    EXPECT_EQ(1, c.red);
    EXPECT_EQ(2, c.green);
    EXPECT_EQ(3, c.blue);
    EXPECT_EQ(4, c.transparency);
    EXPECT_EQ(2, announced.count());
    // The entry is removed again so that the colour does not stay in the model data that the
    // global pointer refers to.
    currentModelData->clusterColors.remove(name);
}

TEST_F(MainWindowActions, restoreBringsBackTheDefaultLayout) {
    // Restore needs a layout recorded earlier; an empty one would leave it nothing to go back to.
    ASSERT_FALSE(window->resetLayout().isEmpty());
    QDockWidget* project = window->page()->getDock();
    ASSERT_NE(nullptr, project);
    EXPECT_EQ(Qt::LeftDockWidgetArea, window->dockWidgetArea(project));
    // The qualified name picks Qt's own function, whatever the window classes declare under the
    // same name.
    window->QMainWindow::addDockWidget(Qt::RightDockWidgetArea, project);
    // The move is confirmed first, since a dock that had never left the left side would make the
    // last check pass without any restoring.
    ASSERT_EQ(Qt::RightDockWidgetArea, window->dockWidgetArea(project));
    QAction* restore = entry(window->getLayoutMenu(), QStringLiteral("&Restore"));
    ASSERT_NE(nullptr, restore);
    restore->trigger();
    EXPECT_EQ(Qt::LeftDockWidgetArea, window->dockWidgetArea(project));
}
