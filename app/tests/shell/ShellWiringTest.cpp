// The dialogs the main window and the model manager open: the
// start-simulation dialog before a run, the options dialog's pages, the
// reset-lattice and batch dialogs, the perforation-tunnel resolution, and
// the plot-item registration of the start-up.

#include "support/MessageBoxNotices.h"
#include "support/ShellFixture.h"

#include "model/ModelGlobals.h"

#include "dialogs/BatchSimulationItemsDlg.h"
#include "dialogs/HfMovieOptionsTab.h"
#include "dialogs/HfStartupOptionsTab.h"
#include "dialogs/ResetLatticeDlg.h"
#include "dialogs/RunModelDlg.h"
#include "form/HfGui.h"
#include "registration/PlotItemRegistration.h"
#include "tunnels/AddPerfTunnelResolutionDlg.h"

#include "ModalAnswer.h"

#include "DisplayOptionsTab.h"
#include "OptionsDialog.h"
#include "cassel/PlotItemRegistry.h"

#include "core/Kernel.h"
#include "model/ModelData.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolBar>

#include <algorithm>

using morvellattice::Kernel;

namespace {

using ShellWiring = ShellFixture;

// Loads a writable copy of the small sample as the current dataset.
void loadSample(ModelManager* manager, const QTemporaryDir& dir) {
    // The dataset lives in the caller's temporary directory, which QTemporaryDir deletes with
    // itself, so the shipped sample is never the file being worked on.
    const QString sample = dir.filePath(QStringLiteral("sample.xml"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml"), sample));
    // QFile::copy takes over the permissions of its source, so a read-only sample would give a
    // read-only copy without this.
    QFile::setPermissions(sample, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(manager->loadFile(sample, true, false));
}

} // namespace

TEST_F(ShellWiring, startCancelledInItsDialogRunsNothing) {
    QWidget* seen = nullptr;
    QWidget* parent = nullptr;
    {
        // trigger() does not return while the modal dialog is open, so the answer has to be in
        // place first. Both pointers are taken while the dialog lives and are only compared
        // afterwards, never followed.
        auto answer = modal::answer([&](QWidget* w) {
            seen = qobject_cast<RunModelDlg*>(w);
            parent = w->parentWidget();
            modal::escape(w);
        });
        window->startAction()->trigger();
    }
    EXPECT_NE(nullptr, seen);
    EXPECT_EQ(window.get(), parent);
    EXPECT_FALSE(window->isSimulationRunning());
    EXPECT_TRUE(window->startAction()->isEnabled());
    // No global and no steps: the cancelled dialog ends the start before the kernel has built
    // anything.
    EXPECT_EQ(nullptr, Kernel::me_->getGlobal());
    EXPECT_EQ(0u, Kernel::me_->stepCount());
    EXPECT_FALSE(manager()->isChanged());
}

TEST_F(ShellWiring, startAcceptedRunsForTheTimeChosenInItsDialog) {
    QTemporaryDir dir;
    loadSample(manager(), dir);
    // Null here makes the non-null check after the run mean that this run built the global.
    ASSERT_EQ(nullptr, Kernel::me_->getGlobal());
    const double seconds = 0.002;
    bool wasRunning = false;
    QStringList notices;
    {
        MessageBoxNotices shown;
        auto answer = modal::answer([&](QWidget* w) {
            auto* dialog = qobject_cast<RunModelDlg*>(w);
            ASSERT_NE(nullptr, dialog);
            // Read while the dialog is still open: the window already counts as running before the
            // user has accepted.
            wasRunning = window->isSimulationRunning();
            dialog->findChild<QDoubleSpinBox*>(QStringLiteral("timeDsb"))->setValue(seconds);
            dialog->accept();
        });
        window->startAction()->trigger();
        // The titles are copied out because the collector ends with this block.
        notices = shown.titles;
    }
    EXPECT_TRUE(wasRunning);
    EXPECT_FALSE(window->isSimulationRunning());
    ASSERT_NE(nullptr, Kernel::me_->getGlobal());
    EXPECT_GT(Kernel::me_->stepCount(), 0u);
    // the run ends at the first step past the chosen time
    EXPECT_GE(Kernel::me_->simulationTime(), seconds);
    // With 0.002 chosen the end time must lie in [0.002, 0.004), so the last step may overshoot by
    // less than the chosen time itself.
    EXPECT_LT(Kernel::me_->simulationTime(), 2 * seconds);
    EXPECT_TRUE(manager()->isChanged());
    EXPECT_FALSE(notices.contains(QStringLiteral("Error")));
    EXPECT_FALSE(notices.contains(QStringLiteral("Unable to perform model simulation")));
    // The run left the dataset changed, so closing the window may ask about it. The answer must be
    // waiting before reset(), or the test would hang in that question.
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
    window.reset();
    // The name is not part of the window and survives reset(), so it is cleared by hand.
    currentFileName = QString();
}

TEST_F(ShellWiring, optionsDialogOffersTheProgramsStartupAndMoviePages) {
    morvel3d::OptionsDialog dialog(window.get());
    int startup = 0, display = 0, movie = 0;
    HfStartupOptionsTab* startupTab = nullptr;
    for (morvel3d::OptionsTab* tab : dialog.tabs()) {
        if (auto* s = dynamic_cast<HfStartupOptionsTab*>(tab)) {
            startupTab = s;
            ++startup;
        }
        if (dynamic_cast<morvel3d::DisplayOptionsTab*>(tab)) ++display;
        if (dynamic_cast<HfMovieOptionsTab*>(tab)) ++movie;
    }
    // Three pages in total and one of each kind below: together the counts exclude both a repeated
    // page and a fourth kind.
    EXPECT_EQ(3, dialog.tabs().size());
    EXPECT_EQ(1, startup);
    EXPECT_EQ(1, display);
    EXPECT_EQ(1, movie);
    ASSERT_NE(nullptr, startupTab);

    // the start-up page edits the window's run settings when applied
    const int threads = window->numberOfThreads() == 3 ? 4 : 3;
    // The number always differs from the window's own: 3 becomes 4, anything else becomes 3. An
    // accept that wrote nothing would therefore be noticed.
    startupTab->setNoThreads(threads);
    startupTab->setAutosave(!window->autoSave());
    // The expected value is fixed before accept(). Afterwards the window holds the new setting,
    // and negating it again would give the old one.
    const bool autoSave = !window->autoSave();
    // Calling by name reaches the slot whatever its access in the class, and returns false if
    // there is no such slot.
    ASSERT_TRUE(QMetaObject::invokeMethod(&dialog, "accept"));
    EXPECT_EQ(threads, window->numberOfThreads());
    EXPECT_EQ(autoSave, window->autoSave());
}

TEST_F(ShellWiring, theStartUpRegistersThePlotItemsOnce) {
    // The fixture's window goes first, because the assignment alone would build the new window
    // while the old one still existed.
    window.reset();
    window = std::make_unique<HfMainWindow>(QStringList(), nullptr, false);
    morvel3d::PlotItemRegistry* registry = morvel3d::PlotItemRegistry::global_;
    ASSERT_NE(nullptr, registry);
    // Prototypes may be registered already, so the test checks the growth and not the total.
    const int before = registry->prototypes().size();
    EXPECT_TRUE(window->pageToolBar()->actions().isEmpty());
    ASSERT_TRUE(window->initializeUserInterface());
    const auto& rows = PlotItemRegistration::rows();
    // Only rows with a maker yield a prototype. With 5 present before and 10 such rows, the
    // registry must hold 15 after the first call and still 15 after the second.
    const int built = int(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return bool(row.make); }));
    ASSERT_GT(built, 0);
    EXPECT_EQ(before + built, registry->prototypes().size());
    EXPECT_FALSE(window->pageToolBar()->actions().isEmpty());
    // A repeated call reports false and must leave the registry as it is.
    EXPECT_FALSE(window->initializeUserInterface());
    EXPECT_EQ(before + built, registry->prototypes().size());
}

TEST_F(ShellWiring, resetLatticeOpensItsDialogWithTheModelActionsOff) {
    QSignalSpy notices(&manager()->output(), &KernelOutput::waitNoticeSignal);
    bool actionsOn = true;
    bool seen = false;
    {
        auto answer = modal::answer([&](QWidget* w) {
            seen = qobject_cast<ResetLatticeDlg*>(w) != nullptr;
            // The actions come back on when the dialog closes, so their off state can only be seen
            // from in here. The flag starts as true, so an answer that never ran fails the test
            // too.
            actionsOn = window->startAction()->isEnabled();
            modal::escape(w);
        });
        emit window->resetLattice();
    }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(actionsOn);
    EXPECT_TRUE(window->startAction()->isEnabled());
    // The count is asserted before the entries are indexed. Even an escaped dialog gives the pair:
    // notice on with its text, then off with an empty one.
    ASSERT_EQ(2, notices.count());
    EXPECT_EQ(QVariantList({true, QStringLiteral("Reseting lattice")}), notices.at(0));
    EXPECT_EQ(QVariantList({false, QString()}), notices.at(1));
}

TEST_F(ShellWiring, batchDialogIsModelessKeptUntilClosedAndStopsItsSteps) {
    EXPECT_EQ(nullptr, manager()->batchDialog());
    // No modal answer is needed: the dialog is modeless, so the signal returns with it still open.
    emit window->batchSimulate();
    BatchSimulationItemsDlg* dialog = manager()->batchDialog();
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());
    emit window->batchSimulate();
    EXPECT_EQ(dialog, manager()->batchDialog());

    // a step its verification refuses stops the batch there, its reasons in
    // the log, its status untouched
    morvellattice::BatchSimulationData endless;
    endless.simulationTime = qQNaN();
    // Two equal steps tell stopping from skipping: a batch that went on past the first refusal
    // would log "PROCESSING STEP" twice.
    manager()->batch().items.assign(2, endless);
    // The steps were changed behind the dialog's back, so it has to read them again before
    // executing.
    dialog->refreshSteps();
    dialog->findChild<QPushButton*>(QStringLiteral("executeBt"))->click();
    const QString log = dialog->findChild<QPlainTextEdit*>(QStringLiteral("resultsEdt"))->toPlainText();
    EXPECT_EQ(1, log.count(QStringLiteral("PROCESSING STEP"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Version: 4.0.36"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("'simulation time' is nan; it must be a finite number.")))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral("Aborted by user or error on the configuration"))) << log.toStdString();
    EXPECT_EQ(QString(), manager()->batch().items[0].status);
    EXPECT_FALSE(window->isSimulationRunning());
    EXPECT_FALSE(Kernel::me_->isLogActive());

    // The count is read straight after the signal, without an event loop in between, so the dialog
    // must be destroyed during the call. From then on its pointer is dead and only the spy and the
    // manager are asked.
    QSignalSpy destroyed(dialog, &QObject::destroyed);
    emit window->closeBatchSimulationDlg();
    EXPECT_EQ(1, destroyed.count());
    EXPECT_EQ(nullptr, manager()->batchDialog());
    manager()->batch().items.clear();
}

TEST_F(ShellWiring, perforationTunnelResolutionAddsDomainsOnlyWhenAccepted) {
    // one well with one perforated segment: four tunnels of 0.3 in one plane
    morvellattice::Segment segment;
    segment.type = morvellattice::Segment::PerforationTunnel;
    segment.start = {0, 0, 0};
    segment.end = {0, 0, -1};
    segment.tunnelsPerLength = 1.0;
    segment.tunnelsPerPlane = 4;
    segment.tunnelLength = 0.3;
    segment.tunnelRadius = 0.01;
    segment.tunnelRadiusAtTip = 0.005;
    segment.zedEredInclinedRadius = 0.02;
    morvellattice::HfBorehole well;
    well.segments = {segment};
    // These are copies, not references: the model data is global, and both lists are put back at
    // the end.
    const auto wells = globalModelData.boreholes;
    const auto domains = globalModelData.resolutionSpecifications;
    globalModelData.boreholes = {well};
    const struct {
        bool accept;
        bool added;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        // Taken anew for each case, since the second starts from what the first left behind.
        const size_t start = globalModelData.resolutionSpecifications.size();
        bool seen = false;
        {
            auto answer = modal::answer([&](QWidget* w) {
                seen = qobject_cast<AddPerfTunnelResolutionDlg*>(w) != nullptr;
                if (c.accept)
                    static_cast<QDialog*>(w)->accept();
                else
                    modal::escape(w);
            });
            manager()->onCreatePerfTunnelResolution();
        }
        EXPECT_TRUE(seen) << c.accept;
        // Only growth is checked, not how many domains one acceptance adds.
        EXPECT_EQ(c.added, globalModelData.resolutionSpecifications.size() > start) << c.accept;
    }
    // The loop uses only EXPECT checks, which carry on after a failure, so the lists are restored
    // even when a case fails.
    globalModelData.boreholes = wells;
    globalModelData.resolutionSpecifications = domains;
}

TEST_F(ShellWiring, theFormsSequenceButtonAsksTheModelManagerToBuildTheBatchSteps) {
    HfGui* form = window->page()->form();
    ASSERT_NE(nullptr, form);
    auto* button = form->findChild<QPushButton*>(QStringLiteral("simSequenceBatchBt"));
    ASSERT_NE(nullptr, button);
    QStringList asked;
    {
        auto answer = modal::answer([&](QWidget* w) {
            // Collecting titles in a list catches a missing question as well as a second one.
            asked << w->windowTitle();
            modal::press(w, QStringLiteral("Abort"));
        });
        // click() does nothing on a disabled button, so the test does not depend on the form's
        // state.
        button->setEnabled(true);
        button->click();
    }
    EXPECT_EQ(QStringList({"Delete batch items and pumping schedule for all boreholes"}), asked);
}
