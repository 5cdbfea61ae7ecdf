// The parametric study dialog: its form, how it fills from the study and
// writes back, its control rules, the checks before generation, the run
// files and job script, submission, status, termination and log files
// (against stand-in scheduler tools), the existing-files list, the merge
// files, the merge-file selection and the results dialog.

#include "support/RecordDialogAnswers.h"
#include "support/ShellFixture.h"

#include "FakeInputForm.h"
#include "ModalAnswer.h"
#include "TableCells.h"

#include "dialogs/GuiItem.h"
#include "study/Param0SimSequenceDlg.h"
#include "study/Param0StageDesignDlg.h"
#include "study/ParamDfnDlg.h"
#include "study/ParamResultsDlg.h"
#include "study/ParamRockDlg.h"
#include "study/ParametricStudyDlg.h"
#include "study/SelectCompDesignMergeFilesDlg.h"

#include "model/KernelOutput.h"

#include "NamedWidget.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace ml = morvellattice;

namespace {

// A temporary folder whose path has no blank (the default template holds
// the application's name, which has one), as job scripts need.
struct Folder : QTemporaryDir {
    // QTemporaryDir replaces the six X with characters that make the name unique, so two folders
    // alive at the same time never collide. The directory and its content are removed when the
    // object is destroyed.
    Folder() : QTemporaryDir(QDir::tempPath() + QStringLiteral("/paramstudy-XXXXXX")) {}
};

// Stand-in scheduler tools: the search path holds only their folder while
// the object lives, so no real scheduler is ever asked.
struct FakeScheduler {
    // Both members are set before the constructor body runs: the folder must exist before PATH
    // points to it, and the old search path must be read before it is overwritten.
    Folder bin;
    QByteArray oldPath = qgetenv("PATH");

    FakeScheduler() {
        // The path is replaced, not extended, and the fake scripts inherit it. A tool body can
        // therefore use just what the shell has built in, such as printf, echo and the bracket
        // test; a call to grep or cat would not be found.
        qputenv("PATH", bin.path().toUtf8());
        // Partitions for "-o %P", partition CPUs for "-o %R %C".
        tool("sinfo", "if [ \"$3\" = \"%P\" ]; then printf 'debug\\nskylake_q\\nhaswell_q\\nplain\\n'; "
                      "else printf 'beta 0/8/0/8\\nalpha 2/36/0/38\\n'; fi");
    }
    // Puts back the path saved at construction, so code that runs after the fixture finds the real
    // programs again.
    ~FakeScheduler() { qputenv("PATH", oldPath); }

    // Writes an executable shell script under the given name. Opening for writing truncates, so a
    // second call with the same name replaces the tool's behaviour in the middle of a test. The
    // assertion needs a void function, and a failure ends this helper but not its caller.
    void tool(const QString& name, const QByteArray& body) const {
        QFile f(bin.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The call is logged before the body runs, so a body that ends with "exit 1" still leaves
        // its line. Each line is the tool's name and its arguments, for example "scancel 42".
        f.write("#!/bin/sh\necho \"" + name.toUtf8() + " $*\" >> '" + bin.path().toUtf8() + "/calls.log'\n" + body +
                "\n");
        // The file must be closed before anything runs it: buffered text would otherwise be
        // missing, and Linux refuses to execute a file that is still open for writing.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Returns one entry per tool call, in the order of the calls. The log is created by the first
    // call, so a file that cannot be opened counts as no calls; the empty part after the last
    // newline is dropped.
    QStringList calls() const {
        QFile f(bin.filePath(QStringLiteral("calls.log")));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
};

// Creates the file or overwrites an existing one; the folder must be there already, since opening
// a file does not create directories. The content reaches the disk when the local QFile is
// destroyed on return.
void touch(const QString& path, const QByteArray& content = "<x/>") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Every message box answered with OK while it lives, titles and texts kept.
using Boxes = MessageBoxNotices;

// A study over an empty model, with the form's stand-in and fake tools.
class StudyDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // The dialog takes a saved folder from the application settings, so a value left by an
        // earlier test would change the working directory it shows.
        QSettings().clear();
        // The form is reached through a static setter, not through the dialog's constructor, so it
        // has to be in place before a test calls open().
        GuiItem::setInputForm(&form);
        // a main rock the rock table holds, so the rock table fills quietly
        ml::MaterialProperty sand;
        // The name is used three times and must agree: in the material itself, as its key in the
        // map, and as the model's main rock below.
        sand.name = "Sand";
        model.materials["Sand"] = sand;
        model.material = "Sand";
    }
    // The form is a member of the fixture and dies after this call, so the shared pointer is
    // cleared before it can dangle.
    void TearDown() override { GuiItem::setInputForm(nullptr); }

    // Builds a new dialog on the fixture's own records. The dialog fills itself while it is
    // constructed, so a test changes the record before calling this, and reads it again after the
    // dialog has closed. The dialog is built but not shown.
    std::unique_ptr<ParametricStudyDlg> open(const QString& project = QStringLiteral("/data/p/well.v2.xml")) {
        return std::make_unique<ParametricStudyDlg>(project, &model, &batch, &study);
    }
    // Returns a reference to the study's run settings, so that tests can write through it as well
    // as compare.
    ml::ParametricStudyRun& run() { return study.ppRun(); }

    // Declared first, so the fake search path is in place before the other members are built and
    // is taken away after they are gone.
    FakeScheduler tools;
    FakeInputForm form;
    ml::ModelData model;
    ml::BatchSimulation batch;
    // Keeps the address of batch, which is why batch is declared above it: it is built earlier and
    // destroyed later than the study.
    ml::ParametricStudyData study{&batch};
    Folder work;
};

// Pins the state right after construction. Several other tests rely on facts checked here: the tab
// numbers, the partition numbers, and the default interval of 120.
TEST_F(StudyDialogTest, theFormOpensOnTheExistingFilesTabWithSlurmChosen) {
    // a study saved with SGE: its queues are listed before Slurm is chosen
    run().useSlurmScript = false;
    // A queue listing as SGE's qstat prints it: a header, a ruler line, then the rows. The fifth
    // column is the available count, 8 for beta.q and 36 for alpha.q, and again the rows are not
    // in alphabetical order.
    tools.tool("qstat", "printf 'CLUSTER QUEUE CQLOAD USED RES AVAIL TOTAL aoACDS cdsuE\\n-----\\n"
                        "beta.q 0.00 0 0 8 8 0 0 \\nalpha.q 0.00 2 0 36 38 0 0 \\n'");
    auto d = open();
    EXPECT_EQ("Parametric Study", d->windowTitle());
    // Tabs count from 0, so 2 is the third caption in the list below, "Select existing files".
    EXPECT_EQ(2, namedChild<QTabWidget>(*d, "paramStudyTabWidget")->currentIndex());
    const char* captions[] = {"Parameters for Completion design",
                              "Parameters for Field Conditions",
                              "Select existing files",
                              "Post-process Setup",
                              "Job Definition",
                              "Job Status"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(captions[i], namedChild<QTabWidget>(*d, "paramStudyTabWidget")->tabText(i));
    // Reset depends on the current tab: off here on tab 2, on for tab 0 and off again for tab 3,
    // as the end of the test shows.
    EXPECT_FALSE(namedChild<QPushButton>(*d, "resetBt")->isEnabled());
    EXPECT_TRUE(namedChild<QRadioButton>(*d, "slurmScriptRb")->isChecked());
    // Opening the dialog already changes the record: the false set at the top has become true
    // without a press of Close.
    EXPECT_TRUE(run().useSlurmScript);
    EXPECT_EQ("Partition", namedChild<QLabel>(*d, "label_10")->text());
    // The queue box is disabled once Slurm is chosen but keeps the SGE queues it was filled with,
    // which is why its items can still be checked further down.
    EXPECT_FALSE(namedChild<QComboBox>(*d, "clusterQueueCb")->isEnabled());
    EXPECT_FALSE(namedChild<QPushButton>(*d, "submitBt")->isEnabled());
    EXPECT_FALSE(namedChild<QPushButton>(*d, "checkStatusBt")->isEnabled());
    EXPECT_TRUE(namedChild<QPushButton>(*d, "loadlLogFilesBt")->isEnabled());
    EXPECT_EQ(15, namedChild<QSpinBox>(*d, "statusRefreshIntervalSb")->minimum());
    EXPECT_EQ(300, namedChild<QSpinBox>(*d, "statusRefreshIntervalSb")->maximum());
    EXPECT_EQ(120, namedChild<QSpinBox>(*d, "statusRefreshIntervalSb")->value());
    EXPECT_FALSE(namedChild<QSpinBox>(*d, "noMPINodesSb")->isEnabled());
    EXPECT_FALSE(namedChild<QRadioButton>(*d, "accumDeterministicInteger64Bt")->isEnabled());
    // the empty item, then the partitions as sinfo lists them
    QStringList pes;
    // The resulting positions are used as plain numbers by other tests: 0 is the empty item, 1
    // debug, 2 skylake_q, 3 haswell_q and 4 plain.
    for (int i = 0; i < namedChild<QComboBox>(*d, "parallelEnvironmentCb")->count(); ++i)
        pes << namedChild<QComboBox>(*d, "parallelEnvironmentCb")->itemText(i);
    EXPECT_EQ(QStringList({"", "debug", "skylake_q", "haswell_q", "plain"}), pes);
    // queues by name, the first current and stored
    ASSERT_EQ(2, namedChild<QComboBox>(*d, "clusterQueueCb")->count());
    // The visible text carries the available count, while the item's data holds the bare queue
    // name. The bare name is what goes into the record.
    EXPECT_EQ("alpha.q\t\tAvail = 36", namedChild<QComboBox>(*d, "clusterQueueCb")->itemText(0));
    EXPECT_EQ("alpha.q", namedChild<QComboBox>(*d, "clusterQueueCb")->itemData(0).toString());
    EXPECT_EQ("alpha.q", run().clusterQueue);
    namedChild<QTabWidget>(*d, "paramStudyTabWidget")->setCurrentIndex(0);
    EXPECT_TRUE(namedChild<QPushButton>(*d, "resetBt")->isEnabled());
    namedChild<QTabWidget>(*d, "paramStudyTabWidget")->setCurrentIndex(3);
    EXPECT_FALSE(namedChild<QPushButton>(*d, "resetBt")->isEnabled());
}

TEST_F(StudyDialogTest, theApertureCapTitleFollowsTheFormsUnits) {
    // The dialog returned by open() is a temporary that lives until the end of the full
    // expression, so its group box can still be read here. The unit is changed between two
    // dialogs, not under an open one.
    EXPECT_EQ("Aperture cap for conductivity computation (m)",
              namedChild<QGroupBox>(*open(), "apertureCapGb")->title());
    form.useFieldUnits->setChecked(true);
    EXPECT_EQ("Aperture cap for conductivity computation (in)",
              namedChild<QGroupBox>(*open(), "apertureCapGb")->title());
}

TEST_F(StudyDialogTest, theWorkingDirectoryIsTheProjectsFolderOrTheSavedPath) {
    // The saved folder has a say only while the run record has no directory of its own. The first
    // block shows that case; the second part shows that a record which already names a directory
    // gets the project's folder, and neither the saved nor the stored one.
    QSettings().setValue(QStringLiteral("HfGui/path"), QStringLiteral("/saved/folder"));
    {
        auto d = open(QStringLiteral("/data/p/well.v2.xml"));
        EXPECT_EQ("/saved/folder", namedChild<QLineEdit>(*d, "workingDirEdt")->text());
        EXPECT_EQ("/saved/folder", run().workingDir);
        // The name is cut at the first dot: "well.v2.xml" gives "well", not "well.v2".
        EXPECT_EQ("well", namedChild<QLineEdit>(*d, "baseFileNameEdt")->text());
        // With no grid file chosen yet, the edit starts with the project's folder.
        EXPECT_EQ("/data/p", namedChild<QLineEdit>(*d, "gridFileNameEdt")->text());
    }
    // Construction above has already stored "/saved/folder" in the record. A third, different path
    // makes it clear that the result comes from the project's path.
    run().workingDir = QStringLiteral("/stored/elsewhere");
    auto d = open(QStringLiteral("/data/p/well.v2.xml"));
    EXPECT_EQ("/data/p", namedChild<QLineEdit>(*d, "workingDirEdt")->text());
    EXPECT_EQ("/data/p", run().workingDir);
}

// Two dialogs over one record. The first is cancelled after two edits, the second is closed after
// many; the values that the second leaves alone are as telling as those it changes.
TEST_F(StudyDialogTest, closeStoresTheShownSettingsAndCancelKeepsTheRecord) {
    run().projectName = QStringLiteral("proj");
    run().jobName = QStringLiteral("job1");
    run().noProcesses = 12;
    run().noProcsPerNode = 2;
    run().maxHoursRun = 48;
    // Mode 1 is shown as the float-quad button; further down, the non-deterministic button is
    // stored as mode 0.
    run().setAccMode(1);
    run().doms = {4, 3, 2};
    run().useMpi = true;
    batch.savedFilesBaseName = QStringLiteral("base");
    study.ppOutput().postProcess.outputMatrix = true;
    // A quarter has an exact binary form, so the spin box value can be compared for plain
    // equality.
    study.ppOutput().postProcess.outputConnectivityThreshold = 0.25;
    {
        auto d = open();
        EXPECT_EQ("proj", namedChild<QLineEdit>(*d, "projectNameEdt")->text());
        EXPECT_EQ("job1", namedChild<QLineEdit>(*d, "jobNameEdt")->text());
        EXPECT_EQ("base", namedChild<QLineEdit>(*d, "baseFileNameEdt")->text());
        EXPECT_EQ(12, namedChild<QSpinBox>(*d, "noThreadsPerNodeSb")->value());
        EXPECT_EQ(2, namedChild<QSpinBox>(*d, "noProcessesPerNodeSb")->value());
        EXPECT_TRUE(namedChild<QRadioButton>(*d, "accumDeterministicFloatQuadBt")->isChecked());
        EXPECT_TRUE(namedChild<QGroupBox>(*d, "mpiParametersGb")->isEnabled());
        EXPECT_TRUE(namedChild<QCheckBox>(*d, "outputMatrixCbx")->isChecked());
        EXPECT_EQ(0.25, namedChild<QDoubleSpinBox>(*d, "connectivityThresholdDsb")->value());
        namedChild<QLineEdit>(*d, "projectNameEdt")->setText(QStringLiteral("changed"));
        namedChild<QCheckBox>(*d, "outputMatrixCbx")->setChecked(false);
        // The dialog is not running its own event loop here; the click alone sets the result code
        // that the next line reads.
        namedChild<QPushButton>(*d, "cancelButton")->click();
        EXPECT_EQ(QDialog::Rejected, d->result());
    }
    // Neither edit got through, and that matters later too: outputMatrix is still true when the
    // second dialog opens.
    EXPECT_EQ("proj", run().projectName);
    EXPECT_TRUE(study.ppOutput().postProcess.outputMatrix);

    auto d = open();
    namedChild<QLineEdit>(*d, "projectNameEdt")->setText(QStringLiteral("p2"));
    namedChild<QLineEdit>(*d, "jobNameEdt")->setText(QStringLiteral("j2"));
    namedChild<QLineEdit>(*d, "baseFileNameEdt")->setText(QStringLiteral("b2"));
    namedChild<QLineEdit>(*d, "fileConnectSymbolEdt")->setText(QStringLiteral("-"));
    namedChild<QLineEdit>(*d, "workingDirEdt")->setText(QStringLiteral("/w"));
    namedChild<QSpinBox>(*d, "noRealizationsSb")->setValue(7);
    namedChild<QRadioButton>(*d, "existingFilesRb")->setChecked(true);
    namedChild<QComboBox>(*d, "parallelEnvironmentCb")->setCurrentIndex(4); // "plain": 1 process per node
    // Set after the partition, because choosing a partition can rewrite the thread count or lower
    // its maximum. With haswell_q the maximum would be 96, and 150 could not be entered.
    namedChild<QSpinBox>(*d, "noThreadsPerNodeSb")->setValue(150);
    namedChild<QDoubleSpinBox>(*d, "maxRunTimeDsb")->setValue(12);
    namedChild<QSpinBox>(*d, "statusRefreshIntervalSb")->setValue(60);
    namedChild<QRadioButton>(*d, "accumNonDeterministicBt")->setChecked(true);
    // One of the three domain counts is changed. The record goes from {4, 3, 2} to {5, 3, 2}, so a
    // mix-up of the axes would show.
    namedChild<QSpinBox>(*d, "xDomainPartition")->setValue(5);
    namedChild<QCheckBox>(*d, "useMpiChk")->setChecked(false);
    namedChild<QCheckBox>(*d, "outputFluidElementsCbx")->setChecked(true);
    namedChild<QLineEdit>(*d, "gridFileNameEdt")->setText(QStringLiteral("/g/grid.txt"));
    namedChild<QPushButton>(*d, "closeBt")->click();
    EXPECT_EQ(QDialog::Accepted, d->result());
    EXPECT_EQ("p2", run().projectName);
    EXPECT_EQ("j2", run().jobName);
    EXPECT_EQ("b2", batch.savedFilesBaseName);
    EXPECT_EQ("-", run().fileConnectSymbol);
    EXPECT_EQ("/w", run().workingDir);
    EXPECT_EQ(7, run().noRealizations);
    EXPECT_TRUE(run().useExistingFiles);
    EXPECT_TRUE(run().useSlurmScript);
    EXPECT_EQ("plain", run().paralellEnvironment);
    EXPECT_EQ(150, run().noProcesses);
    // The record held 2 and the test never touches this box in the second dialog; the 1 comes from
    // choosing the "plain" partition.
    EXPECT_EQ(1, run().noProcsPerNode);
    EXPECT_EQ(12.0, run().maxHoursRun);
    EXPECT_EQ(60, run().statusRefreshInterval());
    EXPECT_EQ(0, run().accMode());
    EXPECT_EQ((std::array<int32_t, 3>{5, 3, 2}), run().doms);
    EXPECT_FALSE(run().useMpi);
    // The queue comes from the fake sinfo's CPU listing. Alpha is taken although beta is printed
    // first, since the list is ordered by name.
    EXPECT_EQ("alpha", run().clusterQueue);
    EXPECT_TRUE(study.ppOutput().postProcess.outputFluidElements);
    // Still true because the edit that cleared it belonged to the cancelled dialog.
    EXPECT_TRUE(study.ppOutput().postProcess.outputMatrix);
    EXPECT_EQ("/g/grid.txt", study.ppOutput().postProcess.gridFileName);
}

// A partition's effect depends on which one it is. The stored 50 threads become 36 with skylake_q,
// stay 50 with "plain", and stay 50 with no partition. Processes per node drop from 2 to 1 with
// "plain" and are kept with no partition.
TEST_F(StudyDialogTest, aPartitionSetsTheThreadsAndOneProcessPerNode) {
    run().noProcesses = 50;
    run().noProcsPerNode = 2;
    run().paralellEnvironment = QStringLiteral("skylake_q");
    // The rule acts on opening too: the dialog shows 36 and not the stored 50.
    EXPECT_EQ(36, namedChild<QSpinBox>(*open(), "noThreadsPerNodeSb")->value());
    run().paralellEnvironment = QStringLiteral("plain");
    {
        auto d = open();
        EXPECT_EQ(50, namedChild<QSpinBox>(*d, "noThreadsPerNodeSb")->value());
        EXPECT_EQ(1, namedChild<QSpinBox>(*d, "noProcessesPerNodeSb")->value());
    }
    // Without a partition both stored numbers are shown unchanged, which gives the remaining steps
    // a known start of 50 and 2.
    run().paralellEnvironment.clear();
    auto d = open();
    EXPECT_EQ(50, namedChild<QSpinBox>(*d, "noThreadsPerNodeSb")->value());
    EXPECT_EQ(2, namedChild<QSpinBox>(*d, "noProcessesPerNodeSb")->value());
    // skylake, then haswell; then the empty item keeps the count
    namedChild<QComboBox>(*d, "parallelEnvironmentCb")->setCurrentIndex(2);
    EXPECT_EQ(36, namedChild<QSpinBox>(*d, "noThreadsPerNodeSb")->value());
    namedChild<QComboBox>(*d, "parallelEnvironmentCb")->setCurrentIndex(3);
    EXPECT_EQ(96, namedChild<QSpinBox>(*d, "noThreadsPerNodeSb")->value());
    // The thread count of the partition is also its upper limit while that partition is selected.
    EXPECT_EQ(96, namedChild<QSpinBox>(*d, "noThreadsPerNodeSb")->maximum());
    namedChild<QComboBox>(*d, "parallelEnvironmentCb")->setCurrentIndex(0);
    // Going back to the empty item lifts the limit from 96 to 200 but does not bring back the
    // earlier 50.
    EXPECT_EQ(96, namedChild<QSpinBox>(*d, "noThreadsPerNodeSb")->value());
    EXPECT_EQ(200, namedChild<QSpinBox>(*d, "noThreadsPerNodeSb")->maximum());
    EXPECT_EQ(4, namedChild<QSpinBox>(*d, "noProcessesPerNodeSb")->maximum());
}

// The box accepts 1, 2 and 4. What a 3 turns into depends on the value before it, so the steps
// below approach 3 from both sides.
TEST_F(StudyDialogTest, processesPerNodeSkipThreeAndSetTheNodeCount) {
    auto d = open();
    QSpinBox* perNode = namedChild<QSpinBox>(*d, "noProcessesPerNodeSb");
    perNode->setValue(2);
    // Up from 2 would give 3, which becomes 4. Down from 4 would give 3 as well, and that becomes
    // 2.
    perNode->stepUp();
    EXPECT_EQ(4, perNode->value());
    perNode->stepDown();
    EXPECT_EQ(2, perNode->value());
    // Goes to 1 first, so that the 3 on the next line is reached from below and is pushed up to 4.
    // It also leaves 4 processes per node for the node count that follows.
    perNode->setValue(1);
    perNode->setValue(3);
    EXPECT_EQ(4, perNode->value());
    namedChild<QSpinBox>(*d, "xDomainPartition")->setValue(10);
    namedChild<QSpinBox>(*d, "yDomainPartition")->setValue(2);
    namedChild<QSpinBox>(*d, "zDomainPartition")->setValue(2);
    // 10 * 2 * 2 = 40 domains, shared among 4 processes per node, need 10 nodes.
    EXPECT_EQ(10, namedChild<QSpinBox>(*d, "noMPINodesSb")->value());
    namedChild<QSpinBox>(*d, "xDomainPartition")->setValue(1);
    namedChild<QSpinBox>(*d, "yDomainPartition")->setValue(1);
    namedChild<QSpinBox>(*d, "zDomainPartition")->setValue(1);
    // A single domain on 4 processes per node is a quarter of a node; the box still shows 1.
    EXPECT_EQ(1, namedChild<QSpinBox>(*d, "noMPINodesSb")->value());
}

// The outer switch is the microcrack output. The sub-grid switch governs the threshold beneath it,
// and the using-grid switch governs the grid file name. All three start checked, so every option
// in the list begins enabled.
TEST_F(StudyDialogTest, theMicrocrackSwitchesFollowTheirParents) {
    form.allowApertureChange->setChecked(true);
    study.ppOutput().postProcess.outputMicrocracks = true;
    study.ppOutput().postProcess.outputMcUseSubGrid = true;
    study.ppOutput().postProcess.outputMcUsingGrid = true;
    auto d = open();
    // The same list is walked in both states, and the object name is printed on failure because
    // the loop alone would not tell which widget is wrong.
    QWidget* options[] = {namedChild<QCheckBox>(*d, "connectedCkb"),
                          namedChild<QCheckBox>(*d, "proppedCkb"),
                          namedChild<QCheckBox>(*d, "useSubGridCkb"),
                          namedChild<QDoubleSpinBox>(*d, "connectivityThresholdDsb"),
                          namedChild<QGroupBox>(*d, "apertureCapGb"),
                          namedChild<QCheckBox>(*d, "outputMicrocracksUsingGridCbx"),
                          namedChild<QCheckBox>(*d, "includeNaturalFracturesCbx"),
                          namedChild<QLineEdit>(*d, "gridFileNameEdt"),
                          namedChild<QPushButton>(*d, "gridBrowseBt")};
    for (QWidget* w : options)
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // Turning off the outer switch disables the nested options too, although their own parents are
    // still checked.
    namedChild<QCheckBox>(*d, "outputMicrocrackCbx")->setChecked(false);
    for (QWidget* w : options)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    namedChild<QCheckBox>(*d, "outputMicrocrackCbx")->setChecked(true);
    // A click toggles, so this turns the switch off only because it was still checked: disabling
    // it through the outer switch did not clear it.
    namedChild<QCheckBox>(*d, "useSubGridCkb")->click(); // off
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(*d, "connectivityThresholdDsb")->isEnabled());
    namedChild<QCheckBox>(*d, "outputMicrocracksUsingGridCbx")->setChecked(false);
    EXPECT_FALSE(namedChild<QLineEdit>(*d, "gridFileNameEdt")->isEnabled());
    // Options that sit beside the two switches just turned off stay enabled; they depend on the
    // outer switch.
    EXPECT_TRUE(namedChild<QCheckBox>(*d, "connectedCkb")->isEnabled());
}

TEST_F(StudyDialogTest, theIntervalRuleStartsThePoll) {
    // The value is stored before the dialog opens, and the timer is examined without starting a
    // poll by hand.
    run().setStatusRefreshInterval(60);
    {
        auto d = open();
        EXPECT_TRUE(d->timer()->isActive());
        // The timer counts in milliseconds. After opening with a stored 60 it runs at 120 * 1000,
        // the box's default; an edit in the open dialog then sets the new value, 30 * 1000.
        EXPECT_EQ(120000, d->timer()->interval());
        namedChild<QSpinBox>(*d, "statusRefreshIntervalSb")->setValue(30);
        EXPECT_EQ(30000, d->timer()->interval());
    }
    run().setStatusRefreshInterval(120);
    // With a stored 120 the timer stays idle after opening, in contrast to the 60 above.
    EXPECT_FALSE(open()->timer()->isActive());
}

// One long walk through the tables: filling on opening, adding, cloning and deleting, a cancelled
// add, editing by double click, and Reset. Later steps build on the rows that earlier ones leave
// behind.
TEST_F(StudyDialogTest, theTablesFillFromTheStudyAndTheirButtonsReachTheControllers) {
    auto d = open();
    // the variation tables list the model's rock and stress layers
    ASSERT_EQ(1, namedChild<QTableView>(*d, "materialPropertiesTableView")->model()->rowCount());
    EXPECT_EQ("Sand", cellText(namedChild<QTableView>(*d, "materialPropertiesTableView"), 0, 1));
    ASSERT_EQ(1, namedChild<QTableView>(*d, "stressTableView")->model()->rowCount());
    EXPECT_EQ("Main Rock", cellText(namedChild<QTableView>(*d, "stressTableView"), 0, 1));
    // Opening the dialog has put this entry into the study; the test added none.
    EXPECT_EQ(1, study.ppSetup().materials.size());

    {
        // The answer must be armed before the click, because the click opens a modal dialog and
        // does not return until that is closed. The braces keep the answer alive for just this one
        // click.
        auto save = answerWith<Param0StageDesignDlg>(
            [](Param0StageDesignDlg& s) { namedChild<QPushButton>(s, "saveBt")->click(); });
        namedChild<QPushButton>(*d, "stageDesignAddBt")->click();
    }
    ASSERT_EQ(1, study.ppSetup().param0StageDesigns.size());
    // The first design gets the id "1" without any input.
    EXPECT_EQ("1", study.ppSetup().param0StageDesigns[0].fileId);
    ASSERT_EQ(1, namedChild<QTableView>(*d, "stageDesignTableView")->model()->rowCount());
    EXPECT_EQ("1", cellText(namedChild<QTableView>(*d, "stageDesignTableView"), 0, 0));
    selectOnlyRows(namedChild<QTableView>(*d, "stageDesignTableView"), {0});
    // Cloning works on the selected row, hence the selection just before. The study's list grows
    // along with the table, without waiting for Close.
    namedChild<QPushButton>(*d, "stageDesignCloneItemsBt")->click();
    EXPECT_EQ(2, study.ppSetup().param0StageDesigns.size());
    // Takes one of the two designs away again, so one is left for the checks on Reset below.
    namedChild<QPushButton>(*d, "stageDesignDeleteBt")->click();
    EXPECT_EQ(1, study.ppSetup().param0StageDesigns.size());
    {
        auto save = answerWith<Param0SimSequenceDlg>(
            [](Param0SimSequenceDlg& s) { namedChild<QPushButton>(s, "saveBt")->click(); });
        namedChild<QPushButton>(*d, "simSeqDesignDesignAddBt")->click();
    }
    EXPECT_EQ(1, study.ppSetup().param0SimSequences.size());
    EXPECT_EQ(1, namedChild<QTableView>(*d, "simSequenceDesignTableView")->model()->rowCount());
    {
        // Cancelling the inner dialog must leave no half-made entry in the study.
        auto cancel = answerWith<ParamDfnDlg>([](ParamDfnDlg& s) { namedChild<QPushButton>(s, "cancelBt")->click(); });
        namedChild<QPushButton>(*d, "dfnAddBt")->click();
    }
    EXPECT_TRUE(study.ppSetup().dfn.isEmpty());

    // a double click edits the row; the edit stays though the study dialog
    // is cancelled
    {
        auto activate = answerWith<ParamRockDlg>([](ParamRockDlg& r) {
            namedChild<QCheckBox>(r, "activeCBx")->setChecked(true);
            namedChild<QPushButton>(r, "okBt")->click();
        });
        const QModelIndex first = namedChild<QTableView>(*d, "materialPropertiesTableView")->model()->index(0, 0);
        // The signal is emitted directly with the first row's index, which avoids simulating a
        // mouse at screen coordinates.
        emit namedChild<QTableView>(*d, "materialPropertiesTableView")->doubleClicked(first);
    }
    EXPECT_EQ("Yes", cellText(namedChild<QTableView>(*d, "materialPropertiesTableView"), 0, 0));
    namedChild<QPushButton>(*d, "cancelButton")->click();
    // Edits made in the inner dialogs go straight to the study, so Cancel does not undo them. The
    // run settings behave differently: they are written on Close.
    EXPECT_TRUE(study.ppSetup().materials[0].active);

    // Reset empties the sets and fills the variation tables again
    auto e = open();
    // Reset is enabled on this tab and not on the one the dialog opens with; a click on a disabled
    // button does nothing.
    namedChild<QTabWidget>(*e, "paramStudyTabWidget")->setCurrentIndex(0);
    namedChild<QPushButton>(*e, "resetBt")->click();
    EXPECT_EQ(0, namedChild<QTableView>(*e, "stageDesignTableView")->model()->rowCount());
    EXPECT_EQ(0, namedChild<QTableView>(*e, "simSequenceDesignTableView")->model()->rowCount());
    EXPECT_TRUE(study.ppSetup().param0StageDesigns.isEmpty());
    ASSERT_EQ(1, namedChild<QTableView>(*e, "materialPropertiesTableView")->model()->rowCount());
    // The rock is listed again but as inactive, so the row was rebuilt from the model and the
    // earlier edit is gone.
    EXPECT_EQ("No", cellText(namedChild<QTableView>(*e, "materialPropertiesTableView"), 0, 0));
    EXPECT_EQ(1, namedChild<QTableView>(*e, "stressTableView")->model()->rowCount());
}

// Table-driven: each case brings a fresh dialog into a valid state, breaks one thing, and expects
// one message, the focus on the field at fault, and no file written.
TEST_F(StudyDialogTest, generationRefusesBadInputWithItsMessage) {
    struct Case {
        const char* label;
        // Applied to a newly opened dialog before the generate button is pressed.
        std::function<void(ParametricStudyDlg&)> set;
        const char* title;
        QString text;
        const char* focus;
    };
    const QString chars = QStringLiteral("A file name cannot contain these charactes: \\ / : * ? \" < > |. ");
    const QString dir = work.path();
    // The baseline that passes the checks. Cases that start from it fail for the one value they
    // overwrite. The folder is captured by value because the lambda is copied into the table.
    auto valid = [dir](ParametricStudyDlg& d) {
        namedChild<QComboBox>(d, "parallelEnvironmentCb")->setCurrentIndex(1);
        namedChild<QLineEdit>(d, "workingDirEdt")->setText(dir);
        namedChild<QLineEdit>(d, "baseFileNameEdt")->setText(QStringLiteral("run"));
    };
    auto withGrid = [valid](const char* grid) {
        // The inner lambda outlives this call, so it takes copies. The grid pointer stays good
        // because the callers pass string literals.
        return [valid, grid](ParametricStudyDlg& d) {
            valid(d);
            // Both boxes are switched on because the grid file name is in use only when
            // microcracks are output using the grid.
            namedChild<QCheckBox>(d, "outputMicrocrackCbx")->setChecked(true);
            namedChild<QCheckBox>(d, "outputMicrocracksUsingGridCbx")->setChecked(true);
            namedChild<QLineEdit>(d, "gridFileNameEdt")->setText(QString::fromUtf8(grid));
        };
    };
    const std::vector<Case> cases = {
        {"no partition",
         [valid](ParametricStudyDlg& d) {
             // The comma runs the valid setup first and then spoils the partition; in the other
             // order the setup would put it right again.
             valid(d), namedChild<QComboBox>(d, "parallelEnvironmentCb")->setCurrentIndex(0);
         },
         "Parallel Environment or Partition", "You must specify a 'Parallel Environment or Partition'",
         "parallelEnvironmentCb"},
        {"missing folder",
         [valid](ParametricStudyDlg& d) {
             valid(d), namedChild<QLineEdit>(d, "workingDirEdt")->setText(QStringLiteral("/no/such"));
         },
         "Invalid Directory", "Directory /no/such does not exist", "workingDirEdt"},
        {"empty base",
         [valid](ParametricStudyDlg& d) { valid(d), namedChild<QLineEdit>(d, "baseFileNameEdt")->clear(); },
         "Invalid file name", "Please provide a base file name.", "baseFileNameEdt"},
        {"colon",
         [valid](ParametricStudyDlg& d) { valid(d), namedChild<QLineEdit>(d, "baseFileNameEdt")->setText("run:1"); },
         "Invalid file name", chars + "Please provide a 'valid' base file name", "baseFileNameEdt"},
        {"backslash",
         [valid](ParametricStudyDlg& d) { valid(d), namedChild<QLineEdit>(d, "baseFileNameEdt")->setText("a\\b"); },
         "Invalid file name", chars + "Please provide a 'valid' base file name", "baseFileNameEdt"},
        {"no grid", withGrid(""), "Invalid file name", "Please provide a GRID file name.", "gridFileNameEdt"},
        {"grid name", withGrid("/data/grids/g?.txt"), "Invalid file name",
         chars + "Please provide a 'valid' GRID file name", "gridFileNameEdt"},
    };
    for (const Case& c : cases) {
        // Adds the case's label to any failure inside the loop, since the line number is the same
        // for all cases.
        SCOPED_TRACE(c.label);
        auto d = open();
        d->show();
        c.set(*d);
        // The message box is modal, so the click has to happen inside the helper, which answers
        // the box and hands back its title and text.
        const Box box = answerBox([&] { namedChild<QPushButton>(*d, "generateScriptBt")->click(); });
        EXPECT_EQ(c.title, box.title);
        EXPECT_EQ(c.text, box.text);
        // Asks for the focus within this window, which does not need the window to be the active
        // one. With no focus widget the name is empty, and the comparison fails instead of
        // crashing.
        EXPECT_EQ(c.focus, d->focusWidget() ? d->focusWidget()->objectName() : QString());
        // Tab 4 is "Job Definition". The dialog opens on tab 2, so the user is taken to the tab
        // during the refusal.
        EXPECT_EQ(4, namedChild<QTabWidget>(*d, "paramStudyTabWidget")->currentIndex());
        EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
    }
}

TEST_F(StudyDialogTest, existingFilesAreChosenRemovedAndCounted) {
    auto d = open();
    // The rows are put into the table's own model, which avoids the file chooser. The cast gives
    // null if the model is of another class, hence the fatal check after it.
    auto* files = qobject_cast<QStandardItemModel*>(namedChild<QTableView>(*d, "loadedFilesTableView")->model());
    ASSERT_NE(nullptr, files);
    EXPECT_EQ("Path", headerText(namedChild<QTableView>(*d, "loadedFilesTableView"), 0));
    for (const char* p : {"/a/0.xml", "/a/1.xml", "/a/2.xml", "/a/3.xml"})
        files->appendRow(new QStandardItem(p));
    // Two rows that are not adjacent. Taking out row 1 first moves row 3 to place 2, so a removal
    // that ignored the shift would leave the wrong files behind.
    selectOnlyRows(namedChild<QTableView>(*d, "loadedFilesTableView"), {1, 3});
    namedChild<QPushButton>(*d, "removeFilesBt")->click();
    ASSERT_EQ(2, files->rowCount());
    EXPECT_EQ("/a/0.xml", files->item(0)->text());
    EXPECT_EQ("/a/2.xml", files->item(1)->text());
    // The number of realizations follows the list: four rows less two.
    EXPECT_EQ(2, namedChild<QSpinBox>(*d, "noRealizationsSb")->value());
}

// Three sources, one for each outcome: a.xml lies elsewhere and is copied, b.xml is already in the
// target folder, and gone.xml does not exist.
TEST_F(StudyDialogTest, copyingSkipsFilesAlreadyThereAndListsTheCopies) {
    Folder elsewhere;
    touch(elsewhere.filePath("a.xml"), "new");
    // An older file of the same name in the target. It gets overwritten: what counts as already
    // there is the source's folder, not a matching name.
    touch(work.filePath("a.xml"), "old");
    touch(work.filePath("b.xml"));
    auto d = open();
    namedChild<QLineEdit>(*d, "workingDirEdt")->setText(work.path());
    auto* files = qobject_cast<QStandardItemModel*>(namedChild<QTableView>(*d, "loadedFilesTableView")->model());
    files->appendRow(new QStandardItem(elsewhere.filePath("a.xml")));
    files->appendRow(new QStandardItem(work.filePath("b.xml")));
    files->appendRow(new QStandardItem(elsewhere.filePath("gone.xml")));
    const Box box = answerBox([&] { namedChild<QPushButton>(*d, "copyFilesBt")->click(); });
    const QString target = QDir(work.path()).absolutePath();
    EXPECT_EQ("Copy files", box.title);
    // The target path stands in three places of the message; one call to arg() with both values
    // fills each %1 and the %2 in a single pass.
    EXPECT_EQ(QStringLiteral("Copied 1 files to directory %1\nFailed to copy the following (2) file(s): \n"
                             "Source directory '%1' is the same as destinaton directory '%1'\n"
                             "File '%2' does not exist")
                  .arg(target, elsewhere.filePath("gone.xml")),
              box.text);
    // After a copy the table lists what was copied, under its new path. The two failed rows are
    // dropped, so three rows become one.
    ASSERT_EQ(1, files->rowCount());
    EXPECT_EQ(target + "/a.xml", files->item(0)->text());
    EXPECT_EQ(1, namedChild<QSpinBox>(*d, "noRealizationsSb")->value());
    QFile copied(work.filePath("a.xml"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ("new", copied.readAll());
    EXPECT_TRUE(QFile::exists(work.filePath("b.xml")));

    // all already there: nothing copied, rows kept
    files->clear();
    files->appendRow(new QStandardItem(work.filePath("b.xml")));
    const Box none = answerBox([&] { namedChild<QPushButton>(*d, "copyFilesBt")->click(); });
    EXPECT_TRUE(none.text.startsWith(QStringLiteral("Copied 0 files to directory %1").arg(target)));
    // When nothing could be copied the list is left as it was, unlike in the mixed case above.
    EXPECT_EQ(1, files->rowCount());

    namedChild<QLineEdit>(*d, "workingDirEdt")->setText(QStringLiteral("/no/such/dir"));
    // A missing target is refused as a whole, with its own title and no per-file report.
    const Box missing = answerBox([&] { namedChild<QPushButton>(*d, "copyFilesBt")->click(); });
    EXPECT_EQ("Unable to copy files", missing.title);
    EXPECT_EQ("Directory '/no/such/dir' does not exist", missing.text);
}

TEST_F(StudyDialogTest, logFilesAreGatheredAndShown) {
    // Of the three possible names, run_1 to run_3, just the second exists, so the search must pass
    // over gaps in the numbering.
    touch(work.filePath("run_2.xml"));
    touch(work.filePath("run_2.out"), "step 10\ndone\n");
    batch.savedFilesBaseName = QStringLiteral("run");
    run().noRealizations = 3;
    auto d = open();
    namedChild<QLineEdit>(*d, "workingDirEdt")->setText(work.path());
    const Box found = answerBox([&] { namedChild<QPushButton>(*d, "loadlLogFilesBt")->click(); });
    EXPECT_EQ(QStringLiteral("Files on directory '%1'").arg(work.path()), found.title);
    EXPECT_EQ(QStringList{work.filePath("run_2.xml")}, d->files());
    EXPECT_TRUE(namedChild<QPushButton>(*d, "submitBt")->isEnabled());
    // The two buttons swap roles: once run files are listed the job can be submitted, and loading
    // is switched off.
    EXPECT_FALSE(namedChild<QPushButton>(*d, "loadlLogFilesBt")->isEnabled());
    ASSERT_EQ(1, namedChild<QComboBox>(*d, "logFilesCb")->count());
    namedChild<QPushButton>(*d, "showLogFileBt")->click();
    // The log is the run file's name with ".out" in place of ".xml", read from the same folder.
    EXPECT_EQ("step 10\ndone\n", namedChild<QTextEdit>(*d, "logEdt")->toPlainText());

    // existing-files mode takes every ".xml" of the folder, any case
    Folder other;
    touch(other.filePath("A.XML"));
    touch(other.filePath("b.xml"));
    touch(other.filePath("notes.txt"));
    auto e = open();
    namedChild<QLineEdit>(*e, "workingDirEdt")->setText(other.path());
    // In this mode the base name and the number of realizations play no part in the search; the
    // folder's content decides, and the count is then set from it.
    namedChild<QRadioButton>(*e, "existingFilesRb")->setChecked(true);
    const Box both = answerBox([&] { namedChild<QPushButton>(*e, "loadlLogFilesBt")->click(); });
    EXPECT_EQ(QStringList({other.filePath("A.XML"), other.filePath("b.xml")}), e->files()) << both.text.toStdString();
    EXPECT_EQ(2, namedChild<QTableView>(*e, "loadedFilesTableView")->model()->rowCount());
    EXPECT_EQ(2, namedChild<QSpinBox>(*e, "noRealizationsSb")->value());
    // A.XML has no A.out next to it. A log that cannot be opened is reported in the log field
    // itself, not in a message box.
    namedChild<QPushButton>(*e, "showLogFileBt")->click();
    EXPECT_TRUE(namedChild<QTextEdit>(*e, "logEdt")
                    ->toPlainText()
                    .startsWith(QStringLiteral("Unable to open file %1. Error:").arg(other.filePath("A.out"))));

    auto empty = open();
    Folder emptyFolder;
    namedChild<QLineEdit>(*empty, "workingDirEdt")->setText(emptyFolder.path());
    const Box none = answerBox([&] { namedChild<QPushButton>(*empty, "loadlLogFilesBt")->click(); });
    EXPECT_EQ("Simulation files", none.title);
    EXPECT_FALSE(namedChild<QPushButton>(*empty, "submitBt")->isEnabled());
    // The list of logs is empty here, so there is no current file name, and the request is refused
    // with a box.
    const Box noChoice = answerBox([&] { namedChild<QPushButton>(*empty, "showLogFileBt")->click(); });
    EXPECT_EQ("Unable to get log file", noChoice.title);
    EXPECT_EQ("Please select a file name", noChoice.text);
}

// Plays a whole job: the name check, submission, the first status check, termination, a refused
// second submission and a failed termination. The fake tools are swapped between the steps.
TEST_F(StudyDialogTest, submitReportsTheReplyChecksAndPolls) {
    // One tool, two answers. With "--me" as its sole argument it prints the job table for the
    // status field; otherwise it prints a bare header, so the check for a job of the same name
    // finds none.
    tools.tool("squeue", "if [ \"$1\" = \"--me\" ] && [ -z \"$2\" ]; then printf 'JOBID NAME\\n42 job1\\n'; "
                         "else printf 'NAME\\n'; fi");
    tools.tool("sbatch", "echo 'Submitted batch job 42'");
    tools.tool("scancel", "echo 'cancelled 42'");
    run().jobName = QStringLiteral("job1");
    run().workingDir = work.path();
    // The script file carries the job's name and lies in the working directory, where generation
    // would have put it.
    touch(work.filePath("job1"), "#!/bin/csh\n");
    // The project must lie in the same folder: the record already names a working directory, and
    // in that case the dialog takes the project's folder.
    auto d = open(work.filePath("p.xml"));
    namedChild<QPushButton>(*d, "submitBt")->setEnabled(true); // as once run files are listed
    const Box submitted = answerBox([&] { namedChild<QPushButton>(*d, "submitBt")->click(); });
    EXPECT_EQ("Job submit job1", submitted.title);
    EXPECT_EQ("Submitted batch job 42", submitted.text);
    // A successful submission runs a status check by itself. The final newline of the tool's
    // output is removed before display.
    EXPECT_EQ("JOBID NAME\n42 job1", namedChild<QTextEdit>(*d, "statusEdt")->toPlainText());
    // The default interval of 120 leaves the timer idle on opening, so it was the submission that
    // started it.
    EXPECT_TRUE(d->timer()->isActive());

    namedChild<QLineEdit>(*d, "jobNumberSb")->setText(QStringLiteral("42"));
    const Box killed = answerBox([&] { namedChild<QPushButton>(*d, "terminateJobBt")->click(); });
    EXPECT_EQ("Job 42 terminated", killed.title);
    EXPECT_EQ("cancelled 42", killed.text);
    EXPECT_TRUE(tools.calls().contains("scancel 42"));

    // a job of that name already queued: refused before sbatch
    tools.tool("squeue", "printf 'NAME\\njob1\\n'");
    // The new squeue lists job1, and the name check compares that with the job about to be sent.
    const Box refused = answerBox([&] { namedChild<QPushButton>(*d, "submitBt")->click(); });
    EXPECT_EQ("Error submiting job", refused.title);
    EXPECT_EQ("job with name job1 already running", refused.text);
    // The one recorded call is from the first submission; the refused one never reached sbatch.
    EXPECT_EQ(1, tools.calls().filter(QStringLiteral("sbatch")).size());

    // Fails in both ways a real tool would: text on the error stream and a non-zero exit code.
    tools.tool("scancel", "echo 'scancel: error: Invalid job id' >&2; exit 1");
    const Box failed = answerBox([&] { namedChild<QPushButton>(*d, "terminateJobBt")->click(); });
    EXPECT_EQ("Error killing job", failed.title);
}

TEST_F(StudyDialogTest, aStatusCheckStartsTheTimerButDoesNotRestartIt) {
    tools.tool("squeue", "printf 'JOBID\\n'");
    auto d = open();
    // Gives the test a known start, whatever opening did to the timer.
    d->timer()->stop();
    namedChild<QPushButton>(*d, "checkStatusBt")->setEnabled(true);
    namedChild<QPushButton>(*d, "checkStatusBt")->click();
    EXPECT_EQ("JOBID", namedChild<QTextEdit>(*d, "statusEdt")->toPlainText());
    ASSERT_TRUE(d->timer()->isActive());
    // A value that the interval box cannot produce, since its maximum of 300 means 300000 ms. A
    // restart of the timer would replace it and so be noticed.
    d->timer()->setInterval(777000); // running: left alone
    namedChild<QPushButton>(*d, "checkStatusBt")->click();
    EXPECT_EQ(777000, d->timer()->interval());
}

TEST_F(StudyDialogTest, existingFilesModeWritesOnlyTheScript) {
    auto d = open();
    // The two files added below are names only and are never created on disk, so the mode works
    // from the list without reading the files.
    namedChild<QLineEdit>(*d, "workingDirEdt")->setText(work.path());
    namedChild<QComboBox>(*d, "parallelEnvironmentCb")->setCurrentIndex(1);
    namedChild<QRadioButton>(*d, "existingFilesRb")->setChecked(true);
    namedChild<QLineEdit>(*d, "jobNameEdt")->setText(QStringLiteral("ex"));
    auto* files = qobject_cast<QStandardItemModel*>(namedChild<QTableView>(*d, "loadedFilesTableView")->model());
    files->appendRow(new QStandardItem(work.filePath("a.xml")));
    files->appendRow(new QStandardItem(work.filePath("b.xml")));
    {
        Boxes boxes;
        namedChild<QPushButton>(*d, "generateScriptBt")->click();
        EXPECT_EQ(QStringList{QStringLiteral("Files on directory '%1'").arg(work.path())}, boxes.titles);
    }
    EXPECT_EQ(QStringList({work.filePath("a.xml"), work.filePath("b.xml")}), d->files());
    EXPECT_TRUE(namedChild<QPushButton>(*d, "submitBt")->isEnabled());
    EXPECT_TRUE(namedChild<QPlainTextEdit>(*d, "scriptEdt")->toPlainText().startsWith("#!/bin/csh"));
    EXPECT_TRUE(QFile::exists(work.filePath("ex")));
    // The folder started empty, so this shows both that the script was written and that no run
    // file was.
    EXPECT_EQ(QStringList{"ex"}, QDir(work.path()).entryList(QDir::Files));
    namedChild<QPushButton>(*d, "copyScriptToClipBoardBt")->click();
    EXPECT_EQ(namedChild<QPlainTextEdit>(*d, "scriptEdt")->toPlainText(), QApplication::clipboard()->text());

    // MPI over two files: the script of the first is written, then refused
    namedChild<QCheckBox>(*d, "useMpiChk")->setChecked(true);
    {
        Boxes boxes;
        namedChild<QPushButton>(*d, "generateScriptBt")->click();
        // The size check is fatal because the next line reads the second title. The first box is
        // the usual list of files.
        ASSERT_EQ(2, boxes.titles.size());
        EXPECT_EQ("Error generating MPI script:", boxes.titles[1]);
    }
    // After the refusal the script field is emptied, so it does not keep showing the earlier
    // script.
    EXPECT_TRUE(namedChild<QPlainTextEdit>(*d, "scriptEdt")->toPlainText().isEmpty());
}

} // namespace

// ---- with the program's kernel and a dataset ----

namespace {

class StudyRunFilesTest : public ShellFixture {
protected:
    void SetUp() override {
        // The base class must set up first, since the loading below works on the shell it
        // prepares.
        ShellFixture::SetUp();
        // The sample goes into one folder and the dialog writes to another. Listings of the
        // working folder thus show just what the dialog wrote.
        ASSERT_TRUE(loadSampleCopy(dir.filePath("well.xml")));
        currentFileName = dir.filePath("well.xml");
    }
    // Opens the dialog on the loaded dataset and then fills in what generation demands: an
    // existing folder, a partition and a base name. These come after construction because the
    // constructor fills the same fields from the project.
    std::unique_ptr<ParametricStudyDlg> open() {
        auto d = std::make_unique<ParametricStudyDlg>(currentFileName, &globalModelData, &manager()->batch(),
                                                      manager()->study());
        namedChild<QLineEdit>(*d, "workingDirEdt")->setText(work.path());
        namedChild<QComboBox>(*d, "parallelEnvironmentCb")->setCurrentIndex(1);
        namedChild<QLineEdit>(*d, "baseFileNameEdt")->setText(QStringLiteral("well"));
        namedChild<QLineEdit>(*d, "jobNameEdt")->setText(QStringLiteral("wj"));
        return d;
    }
    QByteArray contents(const QString& name) const {
        QFile f(work.filePath(name));
        // A file that cannot be opened reads as empty, so two missing files would compare as
        // equal; check that the file exists before relying on a comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    FakeScheduler tools;
    Folder dir, work;
};

TEST_F(StudyRunFilesTest, generationWritesTheRunFilesInOrderAndTheScript) {
    manager()->study()->ppOutput().postProcess.outputMatrix = true;
    auto d = open();
    namedChild<QRadioButton>(*d, "paramStudyFilesRb")->setChecked(true);
    namedChild<QSpinBox>(*d, "noRealizationsSb")->setValue(3);
    namedChild<QCheckBox>(*d, "outputMatrixCbx")->setChecked(true);
    // The spy must be connected before the click, because generation runs to its end within it.
    QSignalSpy progress(&manager()->output(), &KernelOutput::progressSignal);
    Boxes boxes;
    namedChild<QPushButton>(*d, "generateScriptBt")->click();
    ASSERT_EQ(1, boxes.titles.size()) << boxes.texts.join('\n').toStdString();
    // opened with the count, then the share done before each file, closed
    QList<int> shares;
    for (const QList<QVariant>& p : progress)
        shares << p.at(0).toInt();
    // The share is i * 100 / 3 in whole numbers before file i, counted from 0: 0, 33 and 66. The
    // -1 opens the progress display and the 101 closes it, both outside the range of real shares.
    EXPECT_EQ((QList<int>{-1, 0, 33, 66, 101}), shares);
    EXPECT_EQ(QStringLiteral("generating 3 files"), progress.at(0).at(1).toString());
    EXPECT_EQ(QStringLiteral("Files on directory '%1'").arg(work.path()), boxes.titles[0]);
    const QStringList expected = {work.filePath("well_1.xml"), work.filePath("well_2.xml"),
                                  work.filePath("well_3.xml")};
    EXPECT_EQ(expected, d->files());
    EXPECT_EQ(expected.join('\n'), boxes.texts[0]);
    for (const QString& f : expected)
        EXPECT_TRUE(QFile::exists(f)) << f.toStdString();
    EXPECT_TRUE(namedChild<QPushButton>(*d, "submitBt")->isEnabled());
    EXPECT_EQ(3, namedChild<QComboBox>(*d, "logFilesCb")->count());
    // A job array with one task per run file, which is why the numbering of the files starts at 1.
    EXPECT_TRUE(namedChild<QPlainTextEdit>(*d, "scriptEdt")->toPlainText().contains("#SBATCH -a 1-3"));
    EXPECT_TRUE(QFile::exists(work.filePath("wj")));
    ASSERT_FALSE(manager()->batch().items.empty());
    // The setting ticked in the dialog has reached the simulation that was generated, not just the
    // study record.
    EXPECT_TRUE(manager()->batch().items.back().postProcess.outputMatrix);

    // the same seed and settings: the same files
    const QByteArray first = contents("well_2.xml");
    Boxes again;
    namedChild<QPushButton>(*d, "generateScriptBt")->click();
    EXPECT_EQ(first, contents("well_2.xml"));
}

TEST_F(StudyRunFilesTest, mpiWithoutExistingFilesGeneratesThenRefusesTheScript) {
    auto d = open();
    namedChild<QRadioButton>(*d, "paramStudyFilesRb")->setChecked(true);
    // A single file, so the refusal comes from the chosen mode and not from the number of files.
    namedChild<QSpinBox>(*d, "noRealizationsSb")->setValue(1);
    namedChild<QCheckBox>(*d, "useMpiChk")->setChecked(true);
    Boxes boxes;
    namedChild<QPushButton>(*d, "generateScriptBt")->click();
    ASSERT_EQ(2, boxes.titles.size());
    EXPECT_EQ("Error generating submit script:", boxes.titles[1]);
    EXPECT_EQ("To submit a simulation using MPI you must select option 'Existing files'", boxes.texts[1]);
    // The run file is written before the script is attempted, and it stays on disk after the
    // refusal.
    EXPECT_TRUE(QFile::exists(work.filePath("well_1.xml")));
    EXPECT_TRUE(namedChild<QPlainTextEdit>(*d, "scriptEdt")->toPlainText().isEmpty());
}

TEST_F(StudyRunFilesTest, aFailedRealizationLeavesNoRunFileButStillTheScript) {
    // An active variation of a rock the model does not hold makes generation fail for every
    // realization. It is added before opening so that the dialog works with it.
    ml::ParamMaterial unknown;
    unknown.active = true;
    unknown.name = QStringLiteral("No such rock");
    manager()->study()->ppSetup().materials.append(unknown);
    auto d = open();
    namedChild<QRadioButton>(*d, "paramStudyFilesRb")->setChecked(true);
    namedChild<QSpinBox>(*d, "noRealizationsSb")->setValue(3);
    Boxes boxes;
    namedChild<QPushButton>(*d, "generateScriptBt")->click();
    // Three realizations were asked for but one box appears, and it names the first file.
    ASSERT_EQ(1, boxes.titles.size()) << boxes.texts.join('\n').toStdString();
    EXPECT_EQ("Failure", boxes.titles[0]);
    EXPECT_TRUE(boxes.texts[0].contains("well_1.xml")) << boxes.texts[0].toStdString();
    EXPECT_TRUE(d->files().isEmpty());
    EXPECT_FALSE(namedChild<QPushButton>(*d, "submitBt")->isEnabled());
    // Both buttons stay in their state without files: nothing can be submitted, and loading
    // remains available.
    EXPECT_TRUE(namedChild<QPushButton>(*d, "loadlLogFilesBt")->isEnabled());
    EXPECT_EQ(QStringList{"wj"}, QDir(work.path()).entryList(QDir::Files));
    EXPECT_FALSE(namedChild<QPlainTextEdit>(*d, "scriptEdt")->toPlainText().isEmpty());
}

TEST_F(StudyRunFilesTest, existingFilesModeWithAnEmptyListWritesNothing) {
    auto d = open();
    namedChild<QRadioButton>(*d, "existingFilesRb")->setChecked(true);
    Boxes boxes;
    namedChild<QPushButton>(*d, "generateScriptBt")->click();
    // Two boxes in order: first that the folder offers no files, then that no script could be
    // made.
    ASSERT_EQ(2, boxes.titles.size());
    EXPECT_EQ("Simulation files", boxes.titles[0]);
    EXPECT_EQ(QStringLiteral("No files available on directory '%1'").arg(work.path()), boxes.texts[0]);
    EXPECT_EQ("Error generating script:", boxes.titles[1]);
    EXPECT_FALSE(namedChild<QPushButton>(*d, "submitBt")->isEnabled());
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(StudyRunFilesTest, resetEmptiesTheStudyAndTheFileListButKeepsTheShownSettings) {
    // Something to reset in both halves of the study: a design in the setup and a flag in the
    // output settings.
    manager()->study()->ppSetup().param0StageDesigns.append(ml::Param0StageDesign());
    manager()->study()->ppOutput().postProcess.outputMatrix = true;
    auto d = open();
    namedChild<QRadioButton>(*d, "paramStudyFilesRb")->setChecked(true);
    namedChild<QSpinBox>(*d, "noRealizationsSb")->setValue(1);
    {
        Boxes boxes;
        namedChild<QPushButton>(*d, "generateScriptBt")->click();
    }
    // A fatal check: without a generated file, the emptied list further down would prove nothing.
    ASSERT_EQ(1, d->files().size());
    // Typed but not yet stored, as the record gets it on Close. Reset must not lose it.
    namedChild<QLineEdit>(*d, "projectNameEdt")->setText(QStringLiteral("shown"));
    namedChild<QTabWidget>(*d, "paramStudyTabWidget")->setCurrentIndex(0);
    namedChild<QPushButton>(*d, "resetBt")->click();
    EXPECT_TRUE(manager()->study()->ppSetup().param0StageDesigns.isEmpty());
    EXPECT_FALSE(manager()->study()->ppOutput().postProcess.outputMatrix);
    EXPECT_TRUE(d->files().isEmpty());
    EXPECT_FALSE(namedChild<QPushButton>(*d, "submitBt")->isEnabled());
    EXPECT_TRUE(namedChild<QPushButton>(*d, "loadlLogFilesBt")->isEnabled());
    EXPECT_EQ(0, namedChild<QComboBox>(*d, "logFilesCb")->count());
    EXPECT_EQ("shown", namedChild<QLineEdit>(*d, "projectNameEdt")->text());
    namedChild<QPushButton>(*d, "closeBt")->click();
    // Close after Reset writes the shown settings into the emptied study, so the typed name
    // arrives there.
    EXPECT_EQ("shown", manager()->study()->ppRun().projectName);
}

TEST_F(StudyRunFilesTest, mergeFilesAreReportedAndTheDatasetIsLeftAlone) {
    auto d = open();
    namedChild<QLineEdit>(*d, "workingDirEdt")->setText(QStringLiteral("/no/such/folder"));
    // The folder is checked before any merge file is written, and the refusal comes in the same
    // box that reports results.
    const Box invalid = answerBox([&] { namedChild<QPushButton>(*d, "createMergeFilesBt")->click(); });
    EXPECT_EQ("Results for generating 'merge' files completion design and simulation sequence", invalid.title);
    EXPECT_EQ("Invalid directory '/no/such/folder'", invalid.text);

    // a pair that cannot be read is reported; nothing is written
    namedChild<QLineEdit>(*d, "workingDirEdt")->setText(work.path());
    // Two paths in the working folder with no files behind them, so reading the pair is bound to
    // fail.
    const QString sd = work.filePath("sd_1.xml"), ss = work.filePath("ss_1.xml");
    // Armed ahead of the click, as it answers the selection dialog that opens first. The result
    // box that follows is answered by the helper around the click.
    auto pick = answerWith<SelectCompDesignMergeFilesDlg>([&](SelectCompDesignMergeFilesDlg& s) {
        namedChild<QLineEdit>(s, "stageDesignFileNameEdt")->setText(sd);
        namedChild<QLineEdit>(s, "simSequenceFileNameEdt")->setText(ss);
        namedChild<QPushButton>(s, "addBt")->click();
        namedChild<QPushButton>(s, "saveBt")->click();
    });
    // The batch belongs to the open dataset. Its size is taken before and compared after, as a
    // merge must not add to it.
    const std::size_t steps = manager()->batch().items.size();
    const Box merged = answerBox([&] { namedChild<QPushButton>(*d, "mergeFilesBt")->click(); });
    EXPECT_EQ("Results for merging files completion design and simulation sequence", merged.title);
    EXPECT_TRUE(merged.text.startsWith(QStringLiteral("Unable to process files %1 and %2: ").arg(sd, ss)))
        << merged.text.toStdString();
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(steps, manager()->batch().items.size());
}

TEST_F(StudyRunFilesTest, aWrittenPairMergesIntoAProjectOfItsOwn) {
    ml::Param0StageDesign design;
    // The ids end up in the file names: design "1" gives sd_1.xml and sequence set "2" gives
    // ss_2.xml. Different ids make a swap of the two visible.
    design.fileId = QStringLiteral("1");
    ml::Param0SimSequence sequences;
    sequences.fileId = QStringLiteral("2");
    // Calling front() on an empty list is undefined, so a sample without sequences leaves the set
    // empty.
    if (!globalModelData.simSequences.isEmpty()) sequences.simSequenceVect << globalModelData.simSequences.front();
    manager()->study()->ppSetup().param0StageDesigns << design;
    manager()->study()->ppSetup().param0SimSequences << sequences;
    auto d = open();
    const Box written = answerBox([&] { namedChild<QPushButton>(*d, "createMergeFilesBt")->click(); });
    const QString sd = work.filePath("sd_1.xml"), ss = work.filePath("ss_2.xml");
    EXPECT_TRUE(QFile::exists(sd)) << written.text.toStdString();
    EXPECT_TRUE(QFile::exists(ss)) << written.text.toStdString();

    const std::size_t steps = manager()->batch().items.size();
    auto pick = answerWith<SelectCompDesignMergeFilesDlg>([&](SelectCompDesignMergeFilesDlg& s) {
        namedChild<QLineEdit>(s, "stageDesignFileNameEdt")->setText(sd);
        namedChild<QLineEdit>(s, "simSequenceFileNameEdt")->setText(ss);
        namedChild<QPushButton>(s, "addBt")->click();
        namedChild<QPushButton>(s, "saveBt")->click();
    });
    const Box merged = answerBox([&] { namedChild<QPushButton>(*d, "mergeFilesBt")->click(); });
    // The merged file is named from the base name and both parts: "well", "sd_1" and "ss_2".
    const QString target = work.filePath("well_sd_1_ss_2.xml");
    EXPECT_TRUE(merged.text.contains(
        QStringLiteral("Files 'sd_1' and 'ss_2' were successfully merge into file '%1'").arg(target)))
        << merged.text.toStdString();
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(steps, manager()->batch().items.size());
    // Reading the design back from its file must not add a second copy to the study.
    EXPECT_EQ(1, manager()->study()->ppSetup().param0StageDesigns.size());
    // The merge leaves no temporary file in the working folder.
    EXPECT_FALSE(QFile::exists(work.filePath("temp.xml")));
}

TEST_F(StudyRunFilesTest, theMainWindowsCommandOpensTheDialog) {
    // The answer waits for the dialog and cancels it. The title is checked inside the answer, as
    // the dialog exists only while the signal below is being handled.
    auto cancel = answerWith<ParametricStudyDlg>([](ParametricStudyDlg& d) {
        EXPECT_EQ("Parametric Study", d.windowTitle());
        namedChild<QPushButton>(d, "cancelButton")->click();
    });
    emit window->emitInvokeParamStudyDlg();
}

} // namespace

// ---- the merge-file selection and the results ----

namespace {

TEST(SelectCompDesignMergeFilesDlg, rowsBecomeASetOfPairs) {
    SelectCompDesignMergeFilesDlg d(QStringLiteral("/w"));
    EXPECT_EQ("Select files for merging  ", d.windowTitle());
    EXPECT_EQ("Stage Design Files", headerText(namedChild<QTableView>(d, "filesTableView"), 0));
    EXPECT_EQ("Sim. Sequence files", headerText(namedChild<QTableView>(d, "filesTableView"), 1));
    // An add with both edits empty is accepted and makes a row of empty cells, row 0 of the table.
    namedChild<QPushButton>(d, "addBt")->click(); // two empty cells
    // The first pair is added twice: the table keeps repeated rows, so the count reaches 1 + 3 =
    // 4.
    for (const char* s : {"/w/sd_1.xml", "/w/sd_1.xml", "/w/sd_2.xml"}) {
        namedChild<QLineEdit>(d, "stageDesignFileNameEdt")->setText(s);
        namedChild<QLineEdit>(d, "simSequenceFileNameEdt")->setText("/w/ss_1.xml");
        namedChild<QPushButton>(d, "addBt")->click();
        EXPECT_TRUE(namedChild<QLineEdit>(d, "stageDesignFileNameEdt")->text().isEmpty());
    }
    ASSERT_EQ(4, namedChild<QTableView>(d, "filesTableView")->model()->rowCount());
    EXPECT_EQ("", cellText(namedChild<QTableView>(d, "filesTableView"), 0, 0));
    // one cell is not a whole row
    namedChild<QTableView>(d, "filesTableView")
        ->selectionModel()
        ->select(namedChild<QTableView>(d, "filesTableView")->model()->index(1, 0),
                 QItemSelectionModel::ClearAndSelect);
    namedChild<QPushButton>(d, "deleteBt")->click();
    // Delete acts on fully selected rows, so a single selected cell removes nothing.
    ASSERT_EQ(4, namedChild<QTableView>(d, "filesTableView")->model()->rowCount());
    // Row 0 is the empty pair and row 2 the repeated one, which leaves one row for each of the two
    // designs.
    selectOnlyRows(namedChild<QTableView>(d, "filesTableView"), {0, 2});
    namedChild<QPushButton>(d, "deleteBt")->click();
    ASSERT_EQ(2, namedChild<QTableView>(d, "filesTableView")->model()->rowCount());
    EXPECT_EQ("/w/sd_1.xml", cellText(namedChild<QTableView>(d, "filesTableView"), 0, 0));
    EXPECT_EQ("/w/sd_2.xml", cellText(namedChild<QTableView>(d, "filesTableView"), 1, 0));
    // The edits were cleared by the last add, so this puts an empty pair back and shows that
    // saving keeps it.
    namedChild<QPushButton>(d, "addBt")->click();
    namedChild<QPushButton>(d, "saveBt")->click();
    EXPECT_EQ(QDialog::Accepted, d.result());
    using Pair = QPair<QString, QString>;
    // The result is a set, so neither the order of the rows nor repeats count.
    EXPECT_EQ((QSet<Pair>{{"/w/sd_1.xml", "/w/ss_1.xml"}, {"/w/sd_2.xml", "/w/ss_1.xml"}, {"", ""}}), d.mergeFilePairs);
}

TEST(SelectCompDesignMergeFilesDlg, anEmptyTableAsksAgainOrEnds) {
    SelectCompDesignMergeFilesDlg d(QStringLiteral("/w"));
    d.show();
    // Text that was typed but never added does not count as a row; it serves to show that the
    // dialog keeps its input after the warning.
    namedChild<QLineEdit>(d, "stageDesignFileNameEdt")->setText("kept");
    const Box again = answerBox([&] { namedChild<QPushButton>(d, "saveBt")->click(); });
    EXPECT_EQ("There are no rows of selected files added.", again.title);
    EXPECT_EQ("Hit OK to try it again or Cancel to exit dialog", again.text);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ("kept", namedChild<QLineEdit>(d, "stageDesignFileNameEdt")->text());
    // The same warning answered the other way: Cancel ends the whole dialog as rejected, not just
    // the box.
    answerBox([&] { namedChild<QPushButton>(d, "saveBt")->click(); }, QStringLiteral("Cancel"));
    EXPECT_EQ(QDialog::Rejected, d.result());
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.mergeFilePairs.isEmpty());
}

class ParamResultsTest : public testing::Test {
protected:
    void SetUp() override {
        batch.savedFilesBaseName = QStringLiteral("well");
        // Must come before the two files, since opening a file does not create its folder. The
        // assertion is fatal because the tests need the data.
        ASSERT_TRUE(QDir(dir.path()).mkpath("post_process"));
        // The name is the base name, two underscores, the run number and the kind of result. The
        // numbers differ between the two files, so a test can tell which one was read.
        touch(dir.filePath("post_process/well__1_fracArea.csv"), "c1,c2\n10,20\n");
        touch(dir.filePath("post_process/well__1_peakPress.csv"), "p1,p2\n30,40\n");
    }
    // Runs one query in a dialog of its own, so no text from an earlier query can remain. The
    // boxes are set before the click, as the click gathers the text.
    QString results(bool peak, bool area, const QString& folder) {
        ParamResultsDlg d(&study, folder);
        namedChild<QCheckBox>(d, "peakPressureCBx")->setChecked(peak);
        namedChild<QCheckBox>(d, "fractureAreaCBx")->setChecked(area);
        namedChild<QPushButton>(d, "resultsBt")->click();
        return namedChild<QPlainTextEdit>(d, "resultsEdt")->toPlainText();
    }

    ml::BatchSimulation batch;
    ml::ParametricStudyData study{&batch};
    Folder dir;
    ml::Kernel kernel;
};

TEST_F(ParamResultsTest, theStatisticsAsTheKernelGathersThem) {
    ParamResultsDlg d(&study, dir.path());
    EXPECT_EQ("Pametric Study - Results", d.windowTitle());
    EXPECT_TRUE(namedChild<QCheckBox>(d, "peakPressureCBx")->isChecked());
    EXPECT_TRUE(namedChild<QCheckBox>(d, "fractureAreaCBx")->isChecked());
    // The files are there, but with neither kind chosen the dialog reports that nothing was found.
    EXPECT_EQ("No statistics found.", results(false, false, dir.path()));
    const QString peak = results(true, false, dir.path());
    EXPECT_TRUE(peak.contains("Peak pressure for clusters:")) << peak.toStdString();
    EXPECT_TRUE(peak.contains("30,40"));
    // Asking for one kind must leave out the other, although both files lie in the folder.
    EXPECT_FALSE(peak.contains("Fracture area"));
    const QString both = results(true, true, dir.path());
    EXPECT_TRUE(both.contains("Fracture area for clusters:"));
    EXPECT_TRUE(both.contains("10,20"));
}

} // namespace
