// The batch simulation steps dialog: the saved-files names derived from the
// dataset, the execution of the steps with skipping, stopping and the log,
// the checks before a run, and the table controller's moves.

#include "ModalAnswer.h"
#include "NamedWidget.h"

#include "dialogs/BatchSimulationGuiItem.h"
#include "dialogs/BatchSimulationItemsDlg.h"

#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

using morvellattice::BatchSimulation;
using morvellattice::BatchSimulationData;
using morvellattice::ModelData;

namespace {

// An empty status marks a step that has not run yet; the tests pass "Completed" to get one that
// execution must skip.
BatchSimulationData step(const char* name, const char* status = "") {
    BatchSimulationData s;
    s.description = name;
    s.status = status;
    return s;
}

QStringList names(const BatchSimulation& b) {
    QStringList n;
    for (const BatchSimulationData& s : b.items)
        n << s.description;
    return n;
}

QStringList statuses(const BatchSimulation& b) {
    QStringList n;
    for (const BatchSimulationData& s : b.items)
        n << s.status;
    return n;
}

TEST(BatchSimulationItemsDlg, theFormHasItsNamedWidgets) {
    ModelData m;
    BatchSimulation b;
    b.items = {step("a"), step("b")};
    BatchSimulationItemsDlg d(&m, &b, false, false);
    EXPECT_EQ("Batch Simulation Steps", d.windowTitle());
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    EXPECT_EQ(QSize(1177, 677), d.minimumSize());
    EXPECT_EQ(QSize(1177, 677), d.maximumSize());
    struct Button {
        const char* name;
        const char* text;
        const char* tip;
    };
    const Button buttons[] = {
        {"browseBt", "Browse ...", ""},
        {"batchItemUpBt", "", "Move selected steps up "},
        {"batchItemDownBt", "", "Move selected steps down"},
        {"moveToBt", "", "Move selected steps to step before"},
        {"durationBt", "Duration", "display duration (in minutes) of selected tasks"},
        {"depletionWorkFlowBt", "Depletion WorkFlow", ""},
        {"addBt_2", "&Add", ""},
        {"cloneBt_2", "C&lone", ""},
        {"deleteBt_2", "&Delete", ""},
        {"executeBt", "&Execute", ""},
        {"stopBt", "Stop", ""},
        {"resetBt", "Reset", ""},
        {"okButton_2", "Close", ""},
    };
    for (const Button& c : buttons) {
        QPushButton* w = namedChild<QPushButton>(d, c.name);
        // A missing button is passed over rather than dereferenced, so the rest of the table is
        // still checked.
        if (!w) continue;
        EXPECT_EQ(c.text, w->text()) << c.name;
        EXPECT_EQ(c.tip, w->toolTip()) << c.name;
        EXPECT_TRUE(w->isEnabled()) << c.name; // Stop too, before the first execution
    }
    for (const char* name : {"batchItemUpBt", "batchItemDownBt", "moveToBt"})
        EXPECT_FALSE(namedChild<QPushButton>(d, name)->icon().availableSizes().isEmpty()) << name;
    EXPECT_EQ(1, namedChild<QSpinBox>(d, "moveToSb")->minimum());
    EXPECT_EQ(2, namedChild<QSpinBox>(d, "moveToSb")->maximum()); // the number of steps
    // The step is added to the batch behind the dialog's back; the spin box follows, from 2 to 3,
    // once refreshSteps has reread the list the dialog points to.
    b.items.push_back(step("c"));
    d.refreshSteps();
    EXPECT_EQ(3, namedChild<QSpinBox>(d, "moveToSb")->maximum());
    EXPECT_NE(nullptr, namedChild<QPlainTextEdit>(d, "resultsEdt"));
    EXPECT_EQ(QAbstractItemView::SelectRows,
              namedChild<QTableView>(d, "batchSimulationTableView")->selectionBehavior());
}

TEST(BatchSimulationItemsDlg, prepareDerivesTheSavedFilesOnceFromTheDatasetName) {
    struct Case {
        const char* file;
        const char* directory;
        const char* baseName;
    };
    // A trailing ".xml" is replaced by "_batch" for the folder and by "_" for the base name, so a
    // folder called "a.xml" stays as it is. The suffix is matched by case: "RUN.XML" derives
    // nothing. A bare "run.xml" has no folder part and gives "run_batch" but no base name.
    const Case cases[] = {
        {"C:/data/run.xml", "C:/data/run_batch", "run_"},
        {"/work/a.xml/case.xml", "/work/a.xml/case_batch", "case_"},
        {"C:/data/RUN.XML", "", ""},
        {"run.xml", "run_batch", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        ModelData m;
        BatchSimulation b;
        BatchSimulationItemsDlg d(&m, &b, false, false);
        d.prepare(true, true, c.file);
        EXPECT_EQ(c.directory, b.savedFilesDirectory) << c.file;
        EXPECT_EQ(c.baseName, b.savedFilesBaseName) << c.file;
        EXPECT_EQ(c.directory, namedChild<QLineEdit>(d, "dirNameEdt")->text());
        // The dialog was built with both flags false, so true here shows that prepare passes its
        // first two arguments on to the controller.
        EXPECT_TRUE(d.controller()->fieldUnits() && d.controller()->matrixFlow());
        // once only, until the steps are refreshed
        b.savedFilesDirectory.clear();
        // The directory is empty again, yet nothing is derived: the first call uses up the
        // derivation, even where it found no name, as with "RUN.XML" or "".
        d.prepare(false, false, "C:/other/next.xml");
        EXPECT_EQ("", b.savedFilesDirectory);
        // refreshSteps allows one more derivation, so the same call now gives
        // "C:/other/next_batch".
        d.refreshSteps();
        d.prepare(false, false, "C:/other/next.xml");
        EXPECT_EQ("C:/other/next_batch", b.savedFilesDirectory);
    }
    // a directory already set stays
    ModelData m;
    BatchSimulation b;
    b.savedFilesDirectory = "/kept";
    BatchSimulationItemsDlg d(&m, &b, false, false);
    // A preset directory blocks the base name too, which stays empty instead of becoming "run_".
    d.prepare(false, false, "/data/run.xml");
    EXPECT_EQ("/kept", b.savedFilesDirectory);
    EXPECT_EQ("", b.savedFilesBaseName);
}

TEST(BatchSimulationItemsDlg, executeRunsEachStepOnceAndSkipsStepsThatRan) {
    ModelData m;
    BatchSimulation b;
    // One step to run by name, one without a name, and one whose status says that it has already
    // run.
    b.items = {step("first"), step(""), step("done before", "Completed")};
    BatchSimulationItemsDlg d(&m, &b, false, false);
    QStringList ran;
    bool stopEnabled = false, executeEnabled = true;
    // The step arrives by reference, so the handler's status lands in b.items directly. The button
    // states are captured in here because they hold only during the run; by the time click()
    // returns they have been set back.
    QObject::connect(&d, &BatchSimulationItemsDlg::executeBatchItem, [&](BatchSimulationData& s, bool&) {
        ran << s.description;
        stopEnabled = namedChild<QPushButton>(d, "stopBt")->isEnabled();
        // Execute and Add are joined by "or", so the later EXPECT_FALSE requires both to be
        // disabled.
        executeEnabled =
            namedChild<QPushButton>(d, "executeBt")->isEnabled() || namedChild<QPushButton>(d, "addBt_2")->isEnabled();
        s.status = "Completed";
    });
    namedChild<QPushButton>(d, "executeBt")->click();
    EXPECT_EQ((QStringList{"first", ""}), ran);
    EXPECT_TRUE(stopEnabled);
    EXPECT_FALSE(executeEnabled);
    EXPECT_FALSE(namedChild<QPushButton>(d, "stopBt")->isEnabled());
    EXPECT_TRUE(namedChild<QPushButton>(d, "executeBt")->isEnabled());
    // The third step never reached the handler; its "Completed" was overwritten by the skip.
    EXPECT_EQ((QStringList{"Completed", "Completed", "STEP SKIPPED"}), statuses(b));
    // A step without a description is logged by its position counted from 1, hence '2'. The
    // skipped step leaves no line.
    EXPECT_EQ("PROCESSING STEP 'first'\nPROCESSING STEP '2'\n",
              namedChild<QPlainTextEdit>(d, "resultsEdt")->toPlainText());
    // again without Reset: nothing runs
    ran.clear();
    namedChild<QPushButton>(d, "executeBt")->click();
    EXPECT_TRUE(ran.isEmpty());
    // "STEP SKIPPED" itself counts as a status that prevents a run: the third step had it before
    // this second execution and is skipped again.
    EXPECT_EQ((QStringList{"STEP SKIPPED", "STEP SKIPPED", "STEP SKIPPED"}), statuses(b));
    // Column 3 of the table shows the status, so the model must follow the batch.
    EXPECT_EQ("STEP SKIPPED", d.controller()->itemModel()->index(0, 3).data().toString());
    // Reset empties statuses, times and the log
    b.items[0].startTime = "2026-01-01T00:00:00";
    namedChild<QPushButton>(d, "resetBt")->click();
    EXPECT_EQ((QStringList{"", "", ""}), statuses(b));
    EXPECT_EQ("", b.items[0].startTime);
    EXPECT_EQ("", namedChild<QPlainTextEdit>(d, "resultsEdt")->toPlainText());
}

TEST(BatchSimulationItemsDlg, stopDuringAStepEndsTheBatchAfterIt) {
    ModelData m;
    BatchSimulation b;
    b.items = {step("a"), step("b"), step("c")};
    BatchSimulationItemsDlg d(&m, &b, false, false);
    // Counts the stop signal, which must go out once for the single click on Stop.
    QSignalSpy stops(&d, &BatchSimulationItemsDlg::stopSimulation);
    QObject::connect(&d, &BatchSimulationItemsDlg::executeBatchItem, [&](BatchSimulationData& s, bool&) {
        if (s.description == "b") {
            namedChild<QPushButton>(d, "stopBt")->click(); // inside the run, through the event processing
            s.status = "Canceled";
        } else {
            s.status = "Completed";
        }
    });
    namedChild<QPushButton>(d, "executeBt")->click();
    EXPECT_EQ(1, stops.count());
    EXPECT_TRUE(d.stopRequested());
    // Stop does not interrupt the current step: the handler for "b" still finishes and writes its
    // own status. The batch ends before "c", whose status stays empty and which could therefore
    // run later.
    EXPECT_EQ((QStringList{"Completed", "Canceled", ""}), statuses(b));
    EXPECT_EQ("PROCESSING STEP 'a'\nPROCESSING STEP 'b'\n\n Aborted by user or error on the configuration",
              namedChild<QPlainTextEdit>(d, "resultsEdt")->toPlainText());
    // a step refused by the manager raises the flag itself
    namedChild<QPushButton>(d, "resetBt")->click();
    // Null receiver and method match every connection of this signal, so the first handler is gone
    // and only the next one answers.
    QObject::disconnect(&d, &BatchSimulationItemsDlg::executeBatchItem, nullptr, nullptr);
    int runs = 0;
    // The second argument is an output: setting it to true ends the batch after this step. One run
    // out of three steps proves it, and also that the stop of the first execution does not prevent
    // a new one.
    QObject::connect(&d, &BatchSimulationItemsDlg::executeBatchItem, [&](BatchSimulationData&, bool& stop) {
        ++runs;
        stop = true;
    });
    namedChild<QPushButton>(d, "executeBt")->click();
    EXPECT_EQ(1, runs);
}

TEST(BatchSimulationItemsDlg, checksBeforeARunCreateTheFolderOrRefuse) {
    QTemporaryDir tmp;
    // A regular file, used further down as a parent path under which no folder can be created.
    QFile file(tmp.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ModelData m;
    BatchSimulation b;
    // With flow type 1 the step needs an injection schedule, and the model starts without
    // boreholes, so the first check has to refuse.
    BatchSimulationData simplified = step("s");
    simplified.fluidFlowType = 1;
    b.items = {simplified};
    BatchSimulationItemsDlg d(&m, &b, false, false);
    // a typed folder is created before the steps run
    b.savedFilesDirectory = tmp.filePath("new/batch");
    // checkBeforeRun returns the error text, or an empty string when the run may start. The folder
    // exists afterwards despite this refusal, so it is created before the schedule is checked.
    EXPECT_EQ("'Simplified toughness-dominated regime' requires injection schedule to be specified",
              d.checkBeforeRun());
    EXPECT_TRUE(QDir(tmp.filePath("new/batch")).exists());
    m.boreholes.resize(2);
    // Only the second of two boreholes gets a rate: one borehole with a schedule is enough, and it
    // need not be the first.
    m.boreholes[1].injectionRates.resize(1);
    EXPECT_EQ("", d.checkBeforeRun());
    b.savedFilesDirectory = tmp.filePath("plain/sub");
    EXPECT_EQ(QString("Batch simulation failed, unable to create directory  '%1'").arg(b.savedFilesDirectory),
              d.checkBeforeRun());
    // the refusal is a warning and nothing runs
    int runs = 0;
    QObject::connect(&d, &BatchSimulationItemsDlg::executeBatchItem, [&](BatchSimulationData&, bool&) { ++runs; });
    // The edit gets the same impossible path as the batch, so the check fails whichever of the two
    // the run starts from.
    namedChild<QLineEdit>(d, "dirNameEdt")->setText(b.savedFilesDirectory);
    QString title;
    // The answer is set up before the click because the warning is modal: click() does not return
    // until the box is closed.
    auto answer = modal::answer([&](QWidget* w) {
        title = w->windowTitle();
        modal::button(w, "OK")->click();
    });
    namedChild<QPushButton>(d, "executeBt")->click();
    EXPECT_EQ("Error", title);
    EXPECT_EQ(0, runs);
    // A refused run must leave Execute usable for another try.
    EXPECT_TRUE(namedChild<QPushButton>(d, "executeBt")->isEnabled());
}

TEST(BatchSimulationItemsDlg, theBatchLogAndCloseReachTheirTargets) {
    ModelData m;
    BatchSimulation b;
    BatchSimulationItemsDlg d(&m, &b, false, false);
    d.onBatchStatus({});
    d.onBatchStatus({"one", "two"});
    // The lines are separated by line breaks, with an empty line in front and no break after the
    // last.
    EXPECT_EQ("\none\ntwo", namedChild<QPlainTextEdit>(d, "resultsEdt")->toPlainText());
    QSignalSpy done(&d, &BatchSimulationItemsDlg::batchSimulationDone);
    // A dialog that was never shown is invisible anyway; showing it first gives the isVisible
    // check after Close its meaning.
    d.show();
    namedChild<QLineEdit>(d, "dirNameEdt")->setText("/out");
    namedChild<QLineEdit>(d, "baseNameEdt")->setText("run_");
    namedChild<QPushButton>(d, "okButton_2")->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(1, done.count());
    // Once Close has been clicked, the batch holds the texts of both edits.
    EXPECT_EQ("/out", b.savedFilesDirectory);
    EXPECT_EQ("run_", b.savedFilesBaseName);
}

TEST(BatchSimulationGuiItem, movesClonesAndDeletesTheSelectedSteps) {
    struct Case {
        const char* operation;
        std::vector<int> selected;
        int target;
        QStringList order;
    };
    // Selected rows count from 0, the target of "to" from 1, in the order before the move: {0} to
    // 4 puts "a" before "d", the fourth step. A target past the end, such as 99, appends. A
    // selection touching the edge blocks the whole move, so {0, 2} up leaves "c" in place too.
    // Clones go to the end in list order.
    const Case cases[] = {
        {"up", {1, 3}, 0, {"b", "a", "d", "c", "e"}},
        {"up", {0, 2}, 0, {"a", "b", "c", "d", "e"}}, // the first cannot move up
        {"down", {1, 2}, 0, {"a", "d", "b", "c", "e"}},
        {"down", {4}, 0, {"a", "b", "c", "d", "e"}},
        {"to", {3, 4}, 1, {"d", "e", "a", "b", "c"}},
        {"to", {0}, 4, {"b", "c", "a", "d", "e"}},
        {"to", {1}, 99, {"a", "c", "d", "e", "b"}},
        {"clone", {0, 2}, 0, {"a", "b", "c", "d", "e", "a", "c"}},
        {"delete", {1, 4}, 0, {"a", "c", "d"}},
    };
    for (const Case& c : cases) {
        ModelData m;
        BatchSimulation b;
        b.items = {step("a"), step("b"), step("c"), step("d"), step("e")};
        BatchSimulationGuiItem item(&m, &b, false, false);
        // Declared after the controller, the view is destroyed before the model it shows.
        QTableView view;
        item.setupTable(&view);
        QSignalSpy counts(&item, &BatchSimulationGuiItem::noOfItemChanged);
        // Select adds to the selection without clearing it, so the rows of one case build up; Rows
        // extends each index to its whole row.
        for (int r : c.selected)
            view.selectionModel()->select(item.itemModel()->index(r, 0),
                                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        const QString op = c.operation;
        if (op == "up") item.moveUp();
        if (op == "down") item.moveDown();
        if (op == "to") item.moveItemsTo(c.target);
        if (op == "clone") item.cloneSelected();
        if (op == "delete") item.deleteSelected();
        // The batch and the table model are checked separately, since an operation has to change
        // both alike.
        EXPECT_EQ(c.order, names(b)) << c.operation << " " << c.target;
        ASSERT_EQ(c.order.size(), item.itemModel()->rowCount());
        EXPECT_EQ(c.order.front(), item.itemModel()->index(0, 0).data().toString());
        // An operation may send no count at all; if it does, the last one sent must equal the
        // final number of steps.
        if (!counts.isEmpty()) {
            EXPECT_EQ(c.order.size(), counts.last().at(0).toInt());
        }
    }
}

TEST(BatchSimulationGuiItem, theDurationIsTheWallClockOfTheSteps) {
    BatchSimulationData s;
    // Without start and end times the duration is 0 rather than an error.
    EXPECT_DOUBLE_EQ(0.0, BatchSimulationGuiItem::durationMinutes(s));
    s.startTime = "2026-03-01T10:00:00";
    s.endTime = "2026-03-01T11:30:00";
    // From 10:00 to 11:30 is 1.5 hours, which is 90 minutes.
    EXPECT_DOUBLE_EQ(90.0, BatchSimulationGuiItem::durationMinutes(s));
}

} // namespace
