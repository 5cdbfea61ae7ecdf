// The model manager's launchers and batch steps: the direct CSV exports
// behind the window's signals write what the kernel's exporters write, and
// a batch executed from its dialog gives the console engine's results.

#include "cycle/LatticeParts.h"
#include "support/FilePrompt.h"
#include "support/MessageBoxNotices.h"
#include "support/ShellFixture.h"

#include "model/ModelGlobals.h"

#include "dialogs/BatchSimulationItemsDlg.h"

#include "ModalAnswer.h"

#include "assembly/Global.h"
#include "batch/StepOptions.h"
#include "core/Kernel.h"
#include "core/NodeSB.h"
#include "core/Spring.h"
#include "core/SpringSB.h"
#include "cycle/SimulationOptions.h"
#include "model/ModelData.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/ZoneSB.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>

using morvellattice::BatchSimulation;
using morvellattice::BatchSimulationData;
using morvellattice::Kernel;

namespace {

// A missing file and an empty one both give an empty array, so two files that were never written
// compare equal. Callers that care check for existence or emptiness as well.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first line where two texts differ, with both forms; empty when equal.
std::string firstDifference(const QByteArray& a, const QByteArray& b) {
    const QList<QByteArray> x = a.split('\n'), y = b.split('\n');
    for (int i = 0; i < std::max(x.size(), y.size()); ++i)
        if (x.value(i) != y.value(i))
            return "line " + std::to_string(i + 1) + ":\n  " + x.value(i).toStdString() + "\n  " +
                   y.value(i).toStdString();
    return std::string();
}

using Launchers = ShellFixture;

} // namespace

// Each export is made twice from the same lattice, once through the window's signal with an
// answered file prompt and once by calling the kernel directly. The two files and the two sets of
// message boxes must then match, so the test needs no stored reference output.
TEST_F(Launchers, directExportsWriteTheKernelsFilesUnderTheChosenName) {
    QTemporaryDir dir;
    const QString sample = dir.filePath(QStringLiteral("sample.xml"));
    ASSERT_TRUE(loadSampleCopy(sample));
    Kernel& kernel = *Kernel::me_;
    // The exporters read the lattice that a run builds, so a short run comes first. An empty
    // string from it means success, and the next check stops the test before the kernel is used
    // without a lattice.
    ASSERT_EQ(QString(), runBriefly());
    ASSERT_NE(nullptr, kernel.getGlobal());

    using Direct = std::function<void(Kernel&, const char*)>;
    // One row per export: the name typed into the prompt, the signal, and the kernel call that
    // should do the same. A false in the last column merely skips the check for data rows; files
    // and messages are still compared.
    const struct {
        const char* name;
        void (HfMainWindow::*signal)();
        Direct direct;
        bool rows; // the file has rows beyond its header
    } rows[] = {
        {"déplacements", &HfMainWindow::exportDispHistory,
         [](Kernel& k, const char* f) { k.exportDispHistory("Export Displacement History", f); }, false},
        {"joints", &HfMainWindow::exportJointDisplacement,
         [](Kernel& k, const char* f) { k.exportJointDisplacement(f); }, false},
        {"tuyaux", &HfMainWindow::exportPipes, [](Kernel& k, const char* f) { k.exportPipes(f); }, false},
        {"næuds", &HfMainWindow::exportNodes, [](Kernel& k, const char* f) { k.exportNodes(f); }, true},
        {"grappes", &HfMainWindow::exportClusters, [](Kernel& k, const char* f) { k.exportClusters(f); }, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // no suffix is added: the name as chosen, its letters beyond ASCII
        // kept (names of Latin-1 letters, which a C locale can name too)
        const QString chosen = dir.filePath(QString::fromUtf8(r.name));
        // The direct file sits beside the chosen one under a longer name, so neither export
        // overwrites the other and the folder part of both paths is the same.
        const QString direct = dir.filePath(QString::fromUtf8(r.name) + QStringLiteral("-direct"));
        Prompt seen;
        QStringList launched, own;
        {
            // Each export gets its own collector in its own scope, so the messages of one cannot
            // be counted with those of the other. The prompt's answer is set up before the signal
            // is emitted, because the export has already finished when emit returns.
            MessageBoxNotices notices;
            auto answer = answerPrompt(seen, chosen);
            emit(window.get()->*r.signal)();
            launched = notices.texts;
        }
        {
            MessageBoxNotices notices;
            r.direct(kernel, direct.toUtf8().constData());
            own = notices.texts;
        }
        EXPECT_EQ(QStringLiteral("Save As"), seen.caption);
        EXPECT_EQ(QStringList({"Dravo v4.0 (*.csv)"}), seen.filters);
        // Equal contents would also hold if neither file were written, or if one were empty and
        // the other missing. The existence check on the next line tells those cases apart.
        EXPECT_EQ(contents(direct), contents(chosen));
        EXPECT_EQ(QFile::exists(direct), QFile::exists(chosen));
        // Messages may quote the path, and the two paths differ. The direct path is replaced by
        // the chosen one first, so "næuds-direct" becomes "næuds" and the lists can be compared
        // word for word.
        EXPECT_EQ(own.replaceInStrings(direct, chosen), launched);
        if (r.rows) {
            // More than two line ends means at least three lines, which a header alone does not
            // reach. On failure the first 200 bytes are shown instead of the whole file.
            EXPECT_GT(contents(chosen).count('\n'), 2) << contents(chosen).left(200).toStdString();
        }
        // the folder chosen is the next prompt's
        EXPECT_EQ(dir.path(), QSettings().value(QStringLiteral("HfGui/path")).toString());
    }

    // a cancelled prompt opens in the last folder, writes nothing, keeps it
    QTemporaryDir other;
    // The remembered folder is moved to a second, empty one, different from the folder used in the
    // loop. This shows that the prompt reads the setting anew, and any file written in spite of
    // the cancel would stand out.
    QSettings().setValue(QStringLiteral("HfGui/path"), other.path());
    Prompt seen;
    {
        auto answer = answerPrompt(seen, QString());
        emit window->exportNodes();
    }
    EXPECT_EQ(other.path(), seen.folder);
    EXPECT_EQ(other.path(), QSettings().value(QStringLiteral("HfGui/path")).toString());
    EXPECT_TRUE(QDir(other.path()).isEmpty());
    // The kernel is reached through a static pointer and so is shared by the tests of this
    // process. Resetting the model keeps this run's lattice from reaching the next one.
    manager()->onResetModel();
}

// Without a sub-lattice both exports refuse before any prompt; with one,
// the spring export spans every zone (its last zone's spring is written).
TEST_F(Launchers, subLatticeExportsNeedASubLatticeAndSpanAllZones) {
    // Nothing is loaded yet, so there is no sub-lattice. No prompt answer is set up here: the
    // refusal has to come as one message box, with the title and text compared as whole lists so
    // that a second box would fail too.
    for (auto signal : {&HfMainWindow::exportSBNodes, &HfMainWindow::exportSBSprings}) {
        MessageBoxNotices notices;
        emit(window.get()->*signal)();
        EXPECT_EQ(QStringList{QStringLiteral("Error")}, notices.titles);
        EXPECT_EQ(QStringList{signal == &HfMainWindow::exportSBNodes
                                  ? QStringLiteral("Unable to export nodes: Sub-lattice is not active\n")
                                  : QStringLiteral("Unable to export springs: Sub-lattice is not active\n")},
                  notices.texts);
    }

    QTemporaryDir dir;
    ASSERT_TRUE(loadSampleCopy(dir.filePath(QStringLiteral("sample.xml"))));
    // The sub-lattice built below hangs on the global lattice, and the run is what makes that
    // available.
    ASSERT_EQ(QString(), runBriefly());
    using namespace morvellattice;
    // The parts are created before grid() is used, and the sub-lattice is handed to the global
    // lattice, where the export will look for it. The zones, nodes and spring are then filled in
    // by hand through the grid reference.
    auto* sub = new SBLattice(nullptr, Global::instance());
    createLatticeParts(*sub);
    Global::instance()->adoptSubLattice(sub);
    GridSB& grid = sub->grid();
    // The box measures 1.5 by 0.125 by 0.125 and the zone size is 0.125, which gives 12 x 1 x 1 =
    // 12 zones with indices 0 to 11.
    grid.createZones(DCube(DVect3(-1.5, -0.0625, -1.0), DVect3(0.0, 0.0625, -0.875)), 0.125, nullptr);
    ASSERT_EQ(12, grid.zoneCount());
    ZoneSB& last = *grid.zoneSB(11);
    last.setActive(true, nullptr);
    // Both points lie in the box's last 0.125 along x, from -0.125 to 0, and within its y and z
    // ranges, which matches the zone they are added to.
    for (double x : {-0.08, -0.02}) {
        auto* n = new NodeSB;
        n->pos() = DVect3(x, 0.0, -0.95);
        // The index is taken from the list's size before the node is appended, so it is the
        // position the node is about to get. Swapping the two pushes would make each index one too
        // high.
        last.nodeIndices().push_back(int32_t(grid.nodes().size()));
        grid.nodes().push_back(n);
    }
    // The ends 0 and 1 are the positions of the two nodes just added to the grid's list.
    auto* spring = new SpringSB;
    spring->setEnd1(0);
    spring->setEnd2(1);
    spring->addFlags(Spring::SUB_LATTICE);
    last.springs().push_back(spring);

    const QString chosen = dir.filePath(QStringLiteral("sb-springs.csv"));
    Prompt seen;
    {
        auto answer = answerPrompt(seen, chosen);
        emit window->exportSBSprings();
    }
    EXPECT_EQ(QStringLiteral("Save As"), seen.caption);
    const QList<QByteArray> lines = contents(chosen).split('\n');
    ASSERT_GE(lines.size(), 2) << contents(chosen).toStdString();
    // The first line is the header, and the row after it begins with the zone's index. The spring
    // was put in zone 11 alone, so an export that stopped at an earlier zone would not give this
    // row.
    EXPECT_TRUE(lines[1].startsWith("11, (")) << lines[1].toStdString();
    manager()->onResetModel();
}

// The two-step fixture run by the console engine ("-acc d") and from the
// batch dialog: the same post-processing files with the same contents, both
// steps completed with their log lines.
TEST_F(Launchers, batchFromTheDialogGivesTheConsoleEnginesResults) {
    // The engine and the interface work on separate copies in separate folders, because both write
    // a post_process folder beside their project and the second step of the interface's batch
    // saves over its own dataset.
    const QString fixture = QStringLiteral(DRAVO_ENGINE_FIXTURES "/two-steps.xml");
    QTemporaryDir engineDir, guiDir;
    const QString engineProject = engineDir.filePath(QStringLiteral("two-steps.xml"));
    const QString guiProject = guiDir.filePath(QStringLiteral("two-steps.xml"));
    for (const QString& p : {engineProject, guiProject}) {
        ASSERT_TRUE(QFile::copy(fixture, p));
        // QFile::copy carries the source's permissions over. If the fixture is read-only its copy
        // would be too, and the save under the project's name could not overwrite it.
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
    }
    QProcess engine;
    // Error output is merged into standard output, so the failure message below shows both in the
    // order they were printed.
    engine.setProcessChannelMode(QProcess::MergedChannels);
    engine.start(QStringLiteral(DRAVO_ENGINE_PATH), {QStringLiteral("-in"), engineProject, QStringLiteral("-procs"),
                                                     QStringLiteral("1"), QStringLiteral("-acc"), QStringLiteral("d")});
    // The limit is in milliseconds, ten minutes here; the default of 30 seconds could cut a long
    // run short.
    ASSERT_TRUE(engine.waitForFinished(600000));
    ASSERT_EQ(0, engine.exitCode()) << engine.readAll().toStdString();

    ASSERT_TRUE(manager()->loadFile(guiProject, true, false));
    currentFileName = guiProject; // as "Load dataset" leaves it
    ASSERT_EQ(2u, manager()->batch().items.size());
    // the last step saves under the project's name: the same name on
    const QByteArray loaded = contents(guiProject);
    // These two flags make the second step write its dataset back to the project file. The
    // contents read just before serve to show later that the file really was rewritten.
    manager()->batch().items[1].saveState = true;
    manager()->batch().items[1].saveStateProjectName = true;
    // This is the interface's counterpart of the engine's "-acc d". Without the same summation
    // mode on both sides the files could differ in their last digits.
    globalModelData.deterministicBehaviorType = 1;
    emit window->batchSimulate();
    BatchSimulationItemsDlg* dialog = manager()->batchDialog();
    ASSERT_NE(nullptr, dialog);
    MessageBoxNotices notices;
    // The click runs the whole batch before it returns, so the log can be read on the next line
    // without waiting for events. The collector is already in place and must stay empty: a batch
    // that goes well opens no message box.
    dialog->findChild<QPushButton*>(QStringLiteral("executeBt"))->click();
    const QString log = dialog->findChild<QPlainTextEdit*>(QStringLiteral("resultsEdt"))->toPlainText();
    EXPECT_EQ(QStringList(), notices.texts);
    EXPECT_FALSE(window->isSimulationRunning());
    EXPECT_FALSE(Kernel::me_->isLogActive());

    // The sampling interval is filled in from the model, so this text follows the loaded fixture
    // there; the rest is fixed by the fixture's settings.
    const QString mode = QStringLiteral("                   - Mode: Mech:On  Elastic:Off  Prevent MC after elastic "
                                        "equil.:Off Reduce matrix stiffness:Off Fluid:On Fluid mode:Full Flow - using "
                                        "Implicit Solver, fluid time step factor = 1.00000E+02  Thermal:Off  History "
                                        "Sample Interval:%1 cycles\n")
                             .arg(globalModelData.historySamplingInterval);
    for (const BatchSimulationData& step : manager()->batch().items) {
        EXPECT_EQ(QStringLiteral("Completed"), step.status) << log.toStdString();
        EXPECT_FALSE(step.startTime.isEmpty());
        EXPECT_FALSE(step.endTime.isEmpty());
        EXPECT_TRUE(log.contains(
            QStringLiteral("\nBatch Item Name: %1\nStarted Simulation - Time: 0.015 seconds\n").arg(step.description)))
            << log.toStdString();
    }
    // One mode line and one closing line per step. Counting them, instead of just searching,
    // catches a step that logs twice or not at all.
    EXPECT_EQ(2, log.count(mode)) << log.toStdString();
    EXPECT_EQ(2, log.count(QStringLiteral("Completed\n\n"))) << log.toStdString();
    // Two steps of 0.015 s follow each other without the clock returning to zero, giving 0.03 s.
    // The tolerance leaves room for a run ending on a whole time step near the requested time.
    EXPECT_NEAR(0.03, Kernel::me_->simulationTime(), 1e-4);

    const QDir enginePost(engineDir.filePath(QStringLiteral("post_process")));
    const QDir guiPost(guiDir.filePath(QStringLiteral("post_process")));
    // Both listings are sorted by name, so they can be compared as lists. The check that follows
    // keeps the loop from passing over an empty folder without comparing anything.
    const QStringList files = enginePost.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    EXPECT_EQ(files, guiPost.entryList(QDir::Files, QDir::Name));
    for (const QString& f : files)
        EXPECT_EQ("", firstDifference(contents(enginePost.filePath(f)), contents(guiPost.filePath(f))))
            << f.toStdString();
    // the saved step's dataset with its state, named in the log and title
    EXPECT_EQ(guiProject, currentFileName);
    // Just one of the two steps is set to save, so the line must appear once.
    EXPECT_EQ(1, log.count(QStringLiteral("\nFile saved: '%1'").arg(guiProject))) << log.toStdString();
    EXPECT_NE(loaded, contents(guiProject));
    EXPECT_TRUE(QFile::exists(guiDir.filePath(QStringLiteral("two-steps.sav"))));
    EXPECT_TRUE(window->windowTitle().contains(guiProject)) << window->windowTitle().toStdString();

    // The dialog, the batch items and the current file name outlive the temporary folders' use
    // here, so they are put back before the next test.
    emit window->closeBatchSimulationDlg();
    manager()->batch().items.clear();
    manager()->onResetModel();
    currentFileName = QString();
}

// saveBatchItemFiles is static, so this test needs no window or model. The name goes in as the
// current dataset's path and comes out as the path to save to, in the batch's folder; a false
// result leaves it unchanged.
TEST(BatchItemFiles, namesTheStepsDatasetOrRefusesAFullFolder) {
    QTemporaryDir dir;
    BatchSimulation batch;
    batch.savedFilesBaseName = QStringLiteral("Case_");
    BatchSimulationData step;
    step.description = QStringLiteral("SIM-1");
    step.saveState = true;
    const QString folder = dir.path();
    const struct {
        bool fieldUnits;
        bool projectName;
        bool results;
        const char* taken; // a file there already
        const char* expected;
    } cases[] = {
        {false, false, false, nullptr, "Case__SIM-1_120_0.xml"},
        {false, false, false, "Case__SIM-1_120_0.xml", "Case__SIM-1_120_1.xml"},
        {true, false, false, nullptr, "Case__SIM-1_2_0.xml"},
        {false, false, true, nullptr, "Case__SIM-1_120_0_results.xml"},
        {false, true, false, "well.xml", "well.xml"},
        {false, true, true, nullptr, "well_results.xml"},
    };
    // The folder is shared by all rows, so a file made for one is still there for the later ones.
    // The fourth row still gets number 0, although "Case__SIM-1_120_0.xml" exists by then, because
    // the full name with "_results" is what has to be free. The 120 seconds appear as 2 in field
    // units, which is minutes. A project name gets no number and is reused even when its file
    // exists.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.taken) QFile(dir.filePath(QLatin1String(c.taken))).open(QIODevice::WriteOnly);
        step.saveStateProjectName = c.projectName;
        step.saveStateResultsFile = c.results;
        // The call overwrites the name, so each row starts again from the same path. Its folder
        // differs from the batch's to show that just the base name is taken from it.
        QString error, name = QStringLiteral("/elsewhere/well.xml");
        EXPECT_TRUE(ModelManager::saveBatchItemFiles(batch, folder, 120.0, c.fieldUnits, error, name, step));
        EXPECT_EQ(dir.filePath(QLatin1String(c.expected)), name);
        EXPECT_EQ(QString(), error);
    }

    // a step that does not save names nothing
    step.saveState = false;
    QString error, name = QStringLiteral("/elsewhere/well.xml");
    // False with an empty error means there is nothing to save, as opposed to the full folder
    // below, where false comes with a text.
    EXPECT_FALSE(ModelManager::saveBatchItemFiles(batch, folder, 120.0, false, error, name, step));
    EXPECT_EQ(QString(), error);
    EXPECT_EQ(QStringLiteral("/elsewhere/well.xml"), name);

    // typed names with separators stay one file in the folder
    step.saveState = true;
    step.saveStateProjectName = false;
    step.saveStateResultsFile = false;
    step.description = QStringLiteral("../up");
    batch.savedFilesBaseName = QStringLiteral("a/b\\");
    EXPECT_TRUE(ModelManager::saveBatchItemFiles(batch, folder, 1.5, false, error, name, step));
    // The slashes and the backslash each become an underscore while the dots stay: "a/b\" gives
    // "a_b_", the joining underscore follows, and "../up" gives ".._up". The result cannot climb
    // out of the folder.
    EXPECT_EQ(dir.filePath(QStringLiteral("a_b__.._up_1.5_0.xml")), name);

    // all 5000 names taken
    batch.savedFilesBaseName = QStringLiteral("F");
    step.description = QStringLiteral("s");
    // Numbers 0 to 4999 are taken, with the time 1.0 written as "1" in the name. The empty files
    // are enough, since existence is what counts.
    for (int n = 0; n < 5000; ++n)
        QFile(dir.filePath(QStringLiteral("F_s_1_%1.xml").arg(n))).open(QIODevice::WriteOnly);
    name = QStringLiteral("/elsewhere/well.xml");
    EXPECT_FALSE(ModelManager::saveBatchItemFiles(batch, folder, 1.0, false, error, name, step));
    EXPECT_EQ(QStringLiteral("\nDirectory %1 has 5000 files. Please clean directory before run a batch simulation")
                  .arg(folder),
              error);
    EXPECT_EQ(QStringLiteral("/elsewhere/well.xml"), name);
}

// Steps hold their own lists of resolution domains, so adding or deleting one in the model has to
// be repeated in every step. Step 0 starts with one entry and step 1 with none, which makes their
// lists differ in length when a row is deleted.
TEST_F(Launchers, stepsResolutionDomainsFollowTheModels) {
    auto& steps = manager()->batch().items;
    steps.assign(2, BatchSimulationData());
    morvellattice::ResolutionSpecification a, b;
    a.resolutionName = QStringLiteral("a");
    b.resolutionName = QStringLiteral("b");
    steps[0].reset.resolutionSpecifications = {a};
    manager()->appendToBatchItems(b);
    ASSERT_EQ(2u, steps[0].reset.resolutionSpecifications.size());
    EXPECT_EQ(QStringLiteral("b"), steps[0].reset.resolutionSpecifications[1].resolutionName);
    ASSERT_EQ(1u, steps[1].reset.resolutionSpecifications.size());
    // row 1 goes where there is one; a step with fewer keeps its own
    manager()->deleteVARFromBatchItems(1);
    // Step 0 held a and b and loses b at row 1. Step 1 held b alone, at row 0, so there is no row
    // 1 to delete and b stays.
    ASSERT_EQ(1u, steps[0].reset.resolutionSpecifications.size());
    EXPECT_EQ(QStringLiteral("a"), steps[0].reset.resolutionSpecifications[0].resolutionName);
    EXPECT_EQ(QStringLiteral("b"), steps[1].reset.resolutionSpecifications[0].resolutionName);
    steps.clear();
}

// The batch steps of the fixture's one simulation sequence: the question's
// three answers, and a model without sequences.
TEST_F(Launchers, simulationSequenceBecomesBatchStepsAsAnswered) {
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("sequence.xml"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVO_ENGINE_FIXTURES "/sequence.xml"), project));
    const char* made =
        "Created 1 batch records\n   Simulation Sequence 'pump'\n\tPhase (3) - Creating batch item with simulation "
        "time=0.01.\n\nCreated injection rate records for the following wells: Well 1\n";
    // Each case starts with one step. "No" keeps it and adds the sequence's one, giving 2; "Yes"
    // deletes it first, giving 1; "Abort" changes nothing; "Yes" without sequences deletes and
    // adds none, giving 0.
    const struct {
        const char* answer;
        bool withSequences;
        size_t steps;        // afterwards, from one step before
        const char* summary; // empty: none shown
        bool schedulesKept;  // the wells' injection rates before the call
    } cases[] = {
        // the kernel's account of the sequence, then the wells
        {"No", true, 2, made, true},
        {"Yes", true, 1, made, false},
        {"Abort", true, 1, "", true},
        {"Yes", false, 0,
         "Created 0 batch records\n\nNo injection rate records were created. (No pumping schedule "
         "defined)\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.withSequences ? "" : ", no sequences"));
        // The call changes the batch and the wells' schedules, so the project is loaded afresh for
        // each case.
        ASSERT_TRUE(manager()->loadFile(project, true, false));
        if (!c.withSequences) globalModelData.simSequences.clear();
        auto& boreholes = globalModelData.boreholes;
        ASSERT_FALSE(boreholes.empty());
        // One injection record is put in place so that keeping or deleting it can be seen.
        boreholes[0].injectionRates.resize(1);
        manager()->batch().items.assign(1, BatchSimulationData());
        QStringList asked, shown;
        // The call under test blocks in its message boxes, so they are answered from a timer that
        // fires inside their event loops. Every 20 ms it looks for a visible box and presses a
        // button. The question is known by its title; any other box is recorded as shown and
        // closed with OK.
        QTimer answers;
        QObject::connect(&answers, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            if (box->windowTitle() == QLatin1String("Delete batch items and pumping schedule for all boreholes")) {
                asked << box->text();
                modal::press(box, QLatin1String(c.answer));
            } else {
                shown << box->windowTitle() + box->text();
                modal::press(box, QStringLiteral("OK"));
            }
        });
        answers.start(20);
        manager()->onBuildSimulationSequence();
        EXPECT_EQ(QStringList({"Hit either YES or NO button to delete or Abort to cancel"}), asked);
        // An empty summary stands for no box at all, as after "Abort", so an empty list is
        // expected then instead of a list with an empty text.
        EXPECT_EQ(*c.summary ? QStringList({QStringLiteral("Simulation sequence: ") + QLatin1String(c.summary)})
                             : QStringList(),
                  shown);
        EXPECT_EQ(c.steps, manager()->batch().items.size());
        if (c.schedulesKept) {
            EXPECT_FALSE(boreholes[0].injectionRates.empty());
        }
        // Emptiness is checked just for the case without sequences. After "Yes" with a sequence
        // the old records are deleted but new ones are made for the well, so the list need not be
        // empty.
        if (!c.withSequences) {
            EXPECT_TRUE(boreholes[0].injectionRates.empty());
        }
    }
    manager()->batch().items.clear();
}

// A step whose dataset cannot be written says so in the log and leaves the
// current dataset the one before; the batch goes on (the step completes).
// A batch without a saved-files folder writes its dataset and
// post-processing files beside the dataset; with no dataset file it writes
// none, neither at the file system's root nor in the current folder.
TEST_F(Launchers, aStepWithoutAFolderWritesBesideTheDatasetOrNowhere) {
    // The passes differ in whether a current dataset name is set. The batch folder is empty in
    // both, which leaves the dataset's own folder as the sole place to fall back on.
    for (const bool named : {true, false}) {
        SCOPED_TRACE(named);
        QTemporaryDir dir, elsewhere;
        const QString sample = dir.filePath(QStringLiteral("sample.xml"));
        ASSERT_TRUE(loadSampleCopy(sample));
        currentFileName = named ? sample : QString();
        BatchSimulationData step = manager()->batch().items.at(0);
        // The lattice reset is dropped and the time cut to 1e-5 s to keep the run short; what
        // matters here is where the files go.
        step.reset = morvellattice::ResetLattice();
        step.simulationTime = 1e-5;
        step.saveState = true;
        step.saveStateProjectName = false;
        manager()->batch().items = {step};
        manager()->batch().savedFilesDirectory.clear();
        manager()->batch().savedFilesBaseName = QStringLiteral("nofolder");
        const QString current = QDir::currentPath();
        // The process is moved to an empty folder, so a file written with a relative path would
        // land there and be found. The old folder is restored right after the step, before the
        // temporary one is removed.
        ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
        QStringList lines;
        QObject receiver; // goes before lines
        QObject::connect(manager(), &ModelManager::batchStatus, &receiver, [&](const QStringList& l) { lines << l; });
        MessageBoxNotices notices;
        bool stop = false;
        manager()->executeBatchItem(manager()->batch().items[0], stop);
        QDir::setCurrent(current);
        const QString log = lines.join(QLatin1Char('\n'));
        EXPECT_EQ(QStringLiteral("Completed"), manager()->batch().items[0].status) << log.toStdString();
        EXPECT_EQ(QStringList(), QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
        EXPECT_TRUE(QDir(QStringLiteral("/")).entryList({QStringLiteral("nofolder*")}).isEmpty());
        // The number in the file name is left open by the pattern, while the count of one shows
        // that the step saved once.
        const QStringList besides = QDir(dir.path()).entryList({QStringLiteral("nofolder_*.xml")}, QDir::Files);
        const QStringList post = QDir(dir.filePath(QStringLiteral("post_process"))).entryList(QDir::Files);
        if (named) {
            EXPECT_EQ(1, besides.size()) << log.toStdString();
            EXPECT_FALSE(post.isEmpty()) << log.toStdString();
        } else {
            EXPECT_TRUE(besides.isEmpty());
            EXPECT_TRUE(post.isEmpty());
            EXPECT_TRUE(log.contains(QStringLiteral("Model will not be saved: the batch has no folder for its files")))
                << log.toStdString();
            EXPECT_TRUE(log.contains(QStringLiteral("Post-processing: skipped, the batch has no folder for its files")))
                << log.toStdString();
        }
        manager()->batch().items.clear();
        manager()->onResetModel();
        currentFileName = QString();
    }
}

// A failed save must not cost the batch its result: the step still completes, the stop flag stays
// false, and the current name remains that of the dataset last loaded, not of a file that does not
// exist.
TEST_F(Launchers, stepSaveThatFailsKeepsTheCurrentDataset) {
    QTemporaryDir dir;
    const QString sample = dir.filePath(QStringLiteral("sample.xml"));
    ASSERT_TRUE(loadSampleCopy(sample));
    currentFileName = sample;
    BatchSimulationData step = manager()->batch().items.at(0);
    step.reset = morvellattice::ResetLattice();
    step.simulationTime = 1e-5;
    step.saveState = true;
    step.saveStateProjectName = false;
    manager()->batch().items = {step};
    // the batch folder lies below a plain file: nothing can be written there
    QFile(dir.filePath(QStringLiteral("blocked"))).open(QIODevice::WriteOnly);
    // No folder can be created below a plain file, whatever the user's rights. That makes the
    // failure certain even for an account that may write anywhere, which removing write permission
    // would not.
    manager()->batch().savedFilesDirectory = dir.filePath(QStringLiteral("blocked/batch"));
    QStringList lines;
    QObject receiver; // goes before lines
    QObject::connect(manager(), &ModelManager::batchStatus, &receiver, [&](const QStringList& l) { lines << l; });
    MessageBoxNotices notices;
    bool stop = false;
    manager()->executeBatchItem(manager()->batch().items[0], stop);
    EXPECT_FALSE(stop);
    EXPECT_EQ(sample, currentFileName);
    EXPECT_EQ(QStringLiteral("Completed"), manager()->batch().items[0].status);
    const QString log = lines.join(QLatin1Char('\n'));
    // The text stops after the batch folder, because the file name that follows depends on the
    // base name, the step and the number.
    EXPECT_TRUE(log.contains(QStringLiteral("\nModel will not be saved. Failure creating file '%1/batch/")
                                 .arg(dir.filePath(QStringLiteral("blocked")))))
        << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("File saved"))) << log.toStdString();
    // The failure is also told in a message box. The list is checked first, since first() on an
    // empty one is not allowed.
    ASSERT_FALSE(notices.titles.isEmpty());
    EXPECT_EQ(QStringLiteral("Failure"), notices.titles.first());
    EXPECT_FALSE(window->isSimulationRunning());
    // The unusable folder is cleared along with the items, so that a later batch does not inherit
    // it.
    manager()->batch().items.clear();
    manager()->batch().savedFilesDirectory.clear();
    manager()->onResetModel();
    currentFileName = QString();
}
