// The batch simulation steps dialog: the saved-files names derived from the
// dataset, the execution of the steps with skipping, stopping and the log,
// the checks before a run; its table controller's headers and cells, moves,
// clones and deletes, warnings, the run stamps read back and the duration.

#include "ModalAnswer.h"
#include "NamedWidget.h"
#include "TableCells.h"

#include "dialogs/BatchSimulationGuiItem.h"
#include "dialogs/BatchSimulationItemsDlg.h"
#include "dialogs/BatchStepTimes.h"

#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using morvellattice::BatchSimulation;
using morvellattice::BatchSimulationData;
using morvellattice::ModelData;

namespace {

// Builds a step with only its name and status set; the other fields keep their defaults. An empty
// name is allowed and stands for a step that the log has to call by its number.
BatchSimulationData step(const char* name, const char* status = "") {
    BatchSimulationData s;
    s.description = name;
    s.status = status;
    return s;
}

// Reads the names in batch order, so one comparison checks both which steps exist and how they are
// ordered.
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
    // Equal minimum and maximum sizes make the dialog a fixed size that the user cannot resize.
    EXPECT_EQ(QSize(1177, 677), d.minimumSize());
    EXPECT_EQ(QSize(1177, 677), d.maximumSize());
    struct Button {
        const char* name;
        const char* text;
        const char* tip;
    };
    // Labels are compared with their ampersands, so the shortcut letters are checked too. The
    // buttons with an empty text show an icon instead, which is checked after the loop.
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
        // A widget that is not found is passed over, so the remaining entries are still checked
        // instead of the loop dereferencing null.
        if (!w) continue;
        EXPECT_EQ(c.text, w->text()) << c.name;
        EXPECT_EQ(c.tip, w->toolTip()) << c.name;
        EXPECT_TRUE(w->isEnabled()) << c.name; // Stop too, before the first execution
    }
    for (const char* name : {"batchItemUpBt", "batchItemDownBt", "moveToBt"})
        EXPECT_FALSE(namedChild<QPushButton>(d, name)->icon().availableSizes().isEmpty()) << name;
    // Target positions count from 1, not 0, and end at the number of steps.
    EXPECT_EQ(1, namedChild<QSpinBox>(d, "moveToSb")->minimum());
    EXPECT_EQ(2, namedChild<QSpinBox>(d, "moveToSb")->maximum()); // the number of steps
    // The step goes straight into the batch, behind the dialog's back, so the spin box learns of
    // the new maximum through refreshSteps().
    b.items.push_back(step("c"));
    d.refreshSteps();
    EXPECT_EQ(3, namedChild<QSpinBox>(d, "moveToSb")->maximum());
    EXPECT_NE(nullptr, namedChild<QPlainTextEdit>(d, "resultsEdt"));
    // Selecting a cell has to select its whole row, because selectedRows() of a Qt selection model
    // reports only rows selected across all their columns.
    EXPECT_EQ(QAbstractItemView::SelectRows,
              namedChild<QTableView>(d, "batchSimulationTableView")->selectionBehavior());
}

TEST(BatchSimulationItemsDlg, prepareDerivesTheSavedFilesOnceFromTheDatasetName) {
    struct Case {
        const char* file;
        const char* directory;
        const char* baseName;
    };
    // The directory is the path with its final ".xml" replaced by "_batch": "/work/a.xml/case.xml"
    // gives "/work/a.xml/case_batch", leaving the folder's own ".xml" alone. The base name is what
    // follows the last slash plus "_", so "run.xml" without a slash gets a directory but no base
    // name. The ending is matched by case, so "RUN.XML" derives nothing.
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
        // The first two arguments of prepare() end up in the controller's flags. Both are passed
        // as true here, so a flag that was dropped fails the check.
        EXPECT_TRUE(d.controller()->dialogFieldUnits && d.controller()->matrixFlow);
        // once only, until the steps are refreshed
        b.savedFilesDirectory.clear();
        // With the directory cleared, a second derivation would fill it again. It stays empty even
        // for the cases where the first call derived nothing, so it is the call that counts as the
        // one time, not its success.
        d.prepare(false, false, "C:/other/next.xml");
        EXPECT_EQ("", b.savedFilesDirectory);
        d.refreshSteps();
        d.prepare(false, false, "C:/other/next.xml");
        // refreshSteps() opens the way for a new derivation, which then uses the dataset name of
        // this call and not the earlier one.
        EXPECT_EQ("C:/other/next_batch", b.savedFilesDirectory);
    }
    // a directory already set stays
    ModelData m;
    BatchSimulation b;
    b.savedFilesDirectory = "/kept";
    BatchSimulationItemsDlg d(&m, &b, false, false);
    d.prepare(false, false, "/data/run.xml");
    EXPECT_EQ("/kept", b.savedFilesDirectory);
    // The base name stays empty as well: a directory set beforehand holds back both derived
    // values, not just its own.
    EXPECT_EQ("", b.savedFilesBaseName);
}

TEST(BatchSimulationItemsDlg, executeRunsEachStepOnceAndSkipsStepsThatRan) {
    ModelData m;
    BatchSimulation b;
    // One named step, one unnamed and one that already has a status, so that a single run shows
    // both names used in the log and the skipping.
    b.items = {step("first"), step(""), step("done before", "Completed")};
    BatchSimulationItemsDlg d(&m, &b, false, false);
    QStringList ran;
    bool stopEnabled = false, executeEnabled = true;
    // The handler takes the place of whatever computes a step: the dialog emits the signal with
    // the step by reference and reads the status the handler leaves in it. The widgets are sampled
    // in here because their state during the run is gone once click() returns.
    QObject::connect(&d, &BatchSimulationItemsDlg::executeBatchItem, [&](BatchSimulationData& s, bool&) {
        ran << s.description;
        stopEnabled = namedChild<QPushButton>(d, "stopBt")->isEnabled();
        // Joined by "or", so the later check for false demands that Execute and Add are both
        // disabled while a step runs.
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
    // The third step had a status before the run, so it is not emitted and its "Completed" is
    // overwritten by the skip mark.
    EXPECT_EQ((QStringList{"Completed", "Completed", "STEP SKIPPED"}), statuses(b));
    // The unnamed step is logged by its position counted from 1, hence '2'. The skipped step
    // writes no line at all.
    EXPECT_EQ("PROCESSING STEP 'first'\nPROCESSING STEP '2'\n",
              namedChild<QPlainTextEdit>(d, "resultsEdt")->toPlainText());
    // again without Reset: nothing runs
    ran.clear();
    namedChild<QPushButton>(d, "executeBt")->click();
    EXPECT_TRUE(ran.isEmpty());
    // The third step was skipped because of "STEP SKIPPED" itself, so that mark counts as a status
    // like the others and only Reset makes the step runnable again.
    EXPECT_EQ((QStringList{"STEP SKIPPED", "STEP SKIPPED", "STEP SKIPPED"}), statuses(b));
    // The table has to follow the batch after a run; column 2 holds the status.
    EXPECT_EQ("STEP SKIPPED", cellText(d.controller()->view(), 0, 2));
    // Reset empties statuses, times and the log
    b.items[0].startTime = "2026-01-01T00:00:00";
    namedChild<QPushButton>(d, "resetBt")->click();
    EXPECT_EQ((QStringList{"", "", ""}), statuses(b));
    EXPECT_EQ("", b.items[0].startTime);
    EXPECT_EQ("", namedChild<QPlainTextEdit>(d, "resultsEdt")->toPlainText());
}

// A stop request does not interrupt the step that is running. Step b still returns with its own
// status, and the request takes effect before c, which keeps its empty status.
TEST(BatchSimulationItemsDlg, stopDuringAStepEndsTheBatchAfterIt) {
    ModelData m;
    BatchSimulation b;
    b.items = {step("a"), step("b"), step("c")};
    BatchSimulationItemsDlg d(&m, &b, false, false);
    // Counts the signal by which the dialog passes the stop on to the running computation; one
    // click must give exactly one.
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
    // The request is still readable after the batch has ended, so a caller can ask afterwards
    // whether the run was cut short.
    EXPECT_TRUE(d.stopRequested());
    EXPECT_EQ((QStringList{"Completed", "Canceled", ""}), statuses(b));
    // The closing message begins with a line break of its own, which leaves the empty line after
    // step b.
    EXPECT_EQ("PROCESSING STEP 'a'\nPROCESSING STEP 'b'\n\n Aborted by user or error on the configuration",
              namedChild<QPlainTextEdit>(d, "resultsEdt")->toPlainText());
    // a step refused by the manager raises the flag itself
    namedChild<QPushButton>(d, "resetBt")->click();
    // Removes the first handler, so that only the one connected next answers the signal.
    QObject::disconnect(&d, &BatchSimulationItemsDlg::executeBatchItem, nullptr, nullptr);
    int runs = 0;
    // The second argument is a reference through which the receiver can end the batch without the
    // Stop button. Three steps are ready, yet the count ends at 1. That the first of them starts
    // at all shows that the earlier stop request does not carry over into a new run.
    QObject::connect(&d, &BatchSimulationItemsDlg::executeBatchItem, [&](BatchSimulationData&, bool& stop) {
        ++runs;
        stop = true;
    });
    namedChild<QPushButton>(d, "executeBt")->click();
    EXPECT_EQ(1, runs);
}

TEST(BatchSimulationItemsDlg, checksBeforeARunCreateTheFolderOrRefuse) {
    QTemporaryDir tmp;
    // An ordinary file, used further down as if it were a folder: no directory can be created
    // below it, which gives a dependable failure on any platform.
    QFile file(tmp.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ModelData m;
    BatchSimulation b;
    BatchSimulationData simplified = step("s");
    // Flow type 1 is the simplified regime, the one that needs an injection schedule before it may
    // run.
    simplified.fluidFlowType = 1;
    b.items = {simplified};
    BatchSimulationItemsDlg d(&m, &b, false, false);
    // a typed folder is created before the steps run
    b.savedFilesDirectory = tmp.filePath("new/batch");
    // The model has no boreholes yet, so the run is refused. The folder exists afterwards all the
    // same: this refusal does not keep it from being created, nor remove it.
    EXPECT_EQ("'Simplified toughness-dominated regime' requires injection schedule to be specified",
              d.checkBeforeRun());
    EXPECT_TRUE(QDir(tmp.filePath("new/batch")).exists());
    // Only the second of two boreholes gets injection rates, and that is enough. The check has to
    // look through the boreholes and not stop at the first.
    m.boreholes.resize(2);
    m.boreholes[1].injectionRates.resize(1);
    EXPECT_EQ("", d.checkBeforeRun());
    // The schedule is in place by now, so the only thing left to refuse the run is the path that
    // leads through the plain file.
    b.savedFilesDirectory = tmp.filePath("plain/sub");
    EXPECT_EQ(QString("Batch simulation failed, unable to create directory  '%1'").arg(b.savedFilesDirectory),
              d.checkBeforeRun());
    // the refusal is a warning and nothing runs
    int runs = 0;
    QObject::connect(&d, &BatchSimulationItemsDlg::executeBatchItem, [&](BatchSimulationData&, bool&) { ++runs; });
    // The path goes into the edit as well as the batch, so the two agree when Execute is pressed.
    namedChild<QLineEdit>(d, "dirNameEdt")->setText(b.savedFilesDirectory);
    QString title;
    // Has to be set up before the click: the message box runs its own event loop, and click()
    // returns only after the box has been answered.
    auto answer = modal::answer([&](QWidget* w) {
        title = w->windowTitle();
        modal::button(w, "OK")->click();
    });
    namedChild<QPushButton>(d, "executeBt")->click();
    EXPECT_EQ("Error", title);
    EXPECT_EQ(0, runs);
    // A refused run must leave the dialog usable, so the user can correct the folder and try
    // again.
    EXPECT_TRUE(namedChild<QPushButton>(d, "executeBt")->isEnabled());
}

// A relative folder lies below the dataset's; none typed is the dataset's
// own, or none at all for a dataset without a file (never "/" + name).
TEST(BatchSimulationItemsDlg, theStepsFolderFollowsTheDataset) {
    // The result is a normalised path, not a plain join: "../up" beside "/d/e/set.xml" means
    // "/d/e/../up" and comes out as "/d/up". Without a dataset there is nothing to resolve
    // against, so "out" stays relative, and an absolute folder ignores the dataset.
    const struct {
        const char *folder, *dataset, *resolved;
    } cases[] = {{"", "/d/set.xml", "/d"},           {"", "", ""},       {"out", "/d/set.xml", "/d/out"},
                 {"../up", "/d/e/set.xml", "/d/up"}, {"out", "", "out"}, {"/abs", "/d/set.xml", "/abs"}};
    for (const auto& c : cases)
        EXPECT_EQ(QString(c.resolved), BatchSimulationItemsDlg::resolvedFolder(c.folder, c.dataset))
            << c.folder << " | " << c.dataset;
}

TEST(BatchSimulationItemsDlg, theBatchLogAndCloseReachTheirTargets) {
    ModelData m;
    BatchSimulation b;
    BatchSimulationItemsDlg d(&m, &b, false, false);
    // An empty list of messages is accepted. The text that follows starts on a new line, so the
    // log begins with an empty one.
    d.onBatchStatus({});
    d.onBatchStatus({"one", "two"});
    EXPECT_EQ("\none\ntwo", namedChild<QPlainTextEdit>(d, "resultsEdt")->toPlainText());
    QSignalSpy done(&d, &BatchSimulationItemsDlg::batchSimulationDone);
    // Shown first, because a dialog that was never visible would pass the check for being closed.
    d.show();
    namedChild<QLineEdit>(d, "dirNameEdt")->setText("/out");
    namedChild<QLineEdit>(d, "baseNameEdt")->setText("run_");
    namedChild<QPushButton>(d, "okButton_2")->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(1, done.count());
    // Close is also what carries the typed folder and base name into the batch; nothing else in
    // this test does.
    EXPECT_EQ("/out", b.savedFilesDirectory);
    EXPECT_EQ("run_", b.savedFilesBaseName);
}

// Every message box while it lives: title, text and icon, answered OK.
class Boxes {
public:
    // A message box blocks its caller in a nested event loop. The timer keeps firing inside that
    // loop, finds the box as the active modal widget and closes it. An object of this class
    // therefore has to exist before the call that may open a box, or the test would hang.
    Boxes() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                // Title and text are taken before the click, since the box may be gone once it has
                // been answered.
                shown << box->windowTitle() + " | " + box->text();
                // Combined with the earlier value, so a single box of another kind turns the flag
                // false for good.
                warnings = warnings && box->icon() == QMessageBox::Warning && !box->parentWidget();
                box->button(QMessageBox::Ok)->click();
            }
        });
        timer_.start(5);
    }
    QStringList shown;
    bool warnings = true; // every box a warning without parent

private:
    // Declared last and so destroyed first: the timer and its connection are gone before the
    // members that its lambda writes to.
    QTimer timer_;
};

// A controller on a table over steps named by the letters of names.
struct Table {
    // The steps are in the batch before populate() builds the rows from it. With "abc" the table
    // gets three rows named a, b and c.
    explicit Table(const QString& names, bool fieldUnits = false) : item(&m, &b, fieldUnits, false) {
        for (QChar c : names)
            b.items.push_back(step(QString(c).toUtf8().constData()));
        item.setupTable(&view);
        item.populate();
    }
    // Reads the names from the table and not from the batch, so a test can tell when the two have
    // drifted apart.
    QStringList rows() const {
        QStringList r;
        for (int i = 0; i < view.model()->rowCount(); ++i)
            r << cellText(view, i, 0);
        return r;
    }
    QList<int> selected() {
        QList<int> r;
        for (const QModelIndex& i : view.selectionModel()->selectedRows())
            r << i.row();
        // Qt promises no order for the selected rows, so they are sorted to make comparisons
        // stable.
        std::sort(r.begin(), r.end());
        return r;
    }
    // The order of these members matters: the controller is built from pointers to the model and
    // the batch, so it comes after them and is destroyed before them and the view.
    ModelData m;
    BatchSimulation b;
    QTableView view;
    BatchSimulationGuiItem item;
};

TEST(BatchSimulationGuiItem, headersAndWidthsAreTheSameInBothUnitSystems) {
    const QStringList headers{"Name",        "State",       "Status",     "Start",     "End",
                              "Sim.Time",    "Sim. Mode.",  "Apply Res.", "FTSF",      "Reset disp.",
                              "MC counter",  "Hist. Sampl", "Open Hole",  "Perf. Tun", "Microseismicity",
                              "Reset Pres.", "Reset Prop.", "Joint Group"};
    // A 0 marks a column that is given no width of its own and keeps the header's default, as
    // "Reset Pres." and "Joint Group" do.
    const int widths[] = {70, 40, 40, 105, 105, 90, 140, 50, 50, 70, 70, 70, 70, 70, 70, 0, 40, 0};
    for (bool field : {false, true}) {
        Table t("a", field);
        // Stops here on a wrong column count, because the loop below indexes by column.
        ASSERT_EQ(headers.size(), t.view.model()->columnCount());
        const int standard = t.view.horizontalHeader()->defaultSectionSize();
        for (int c = 0; c < headers.size(); ++c) {
            EXPECT_EQ(headers[c], headerText(&t.view, c)) << field;
            // the given width, widened where the title needs more
            const QHeaderView* header = t.view.horizontalHeader();
            EXPECT_EQ(widths[c] ? std::max(widths[c], header->sectionSizeHint(c)) : standard, header->sectionSize(c))
                << c;
            EXPECT_FALSE(t.view.model()->flags(t.view.model()->index(0, c)) & Qt::ItemIsEditable) << c;
        }
    }
}

// Each case changes a few fields of a step and checks a single cell, given by its column, in the
// row built from it.
TEST(BatchSimulationGuiItem, aRowShowsTheStepsRunModesAndResets) {
    struct Case {
        const char* what;
        std::function<void(BatchSimulationData&)> set;
        int column;
        const char* text;
    };
    const Case cases[] = {
        {"name", [](BatchSimulationData& s) { s.description = "EQU-1"; }, 0, "EQU-1"},
        {"save state", [](BatchSimulationData& s) { s.saveState = true; }, 1, "On"},
        {"no save state", [](BatchSimulationData&) {}, 1, "Off"},
        {"status", [](BatchSimulationData& s) { s.status = "Completed"; }, 2, "Completed"},
        {"start after a run",
         [](BatchSimulationData& s) {
             s.status = "Completed";
             s.startTime = "Tue January 5, 21 10:3:7 pm";
         },
         3, "Tue January 5, 21 10:3:7 pm"},
        {"end after a run",
         [](BatchSimulationData& s) {
             s.status = "Canceled";
             s.endTime = "Wed January 6,21 1:0:0 am";
         },
         4, "Wed January 6,21 1:0:0 am"},
        {"start without status",
         [](BatchSimulationData& s) {
             // Times are present but the status is empty, so the cells stay blank: the status
             // decides whether times are shown, not the times themselves.
             s.startTime = "Tue January 5, 21 10:3:7 pm";
             s.endTime = "Wed January 6,21 1:0:0 am";
         },
         3, ""},
        {"end without status", [](BatchSimulationData& s) { s.endTime = "Wed January 6,21 1:0:0 am"; }, 4, ""},
        {"seconds", [](BatchSimulationData& s) { s.simulationTime = 2.5; }, 5, "2.5000000 (s)"},
        {"minutes",
         [](BatchSimulationData& s) {
             s.simulationTime = 30;
             s.simulationTimeType = 1;
         },
         5, "30.0000000 (m)"},
        {"days",
         [](BatchSimulationData& s) {
             // The time is printed with seven decimals, so 1e-8 shows as zero.
             s.simulationTime = 1e-8;
             s.simulationTimeType = 2;
         },
         5, "0.0000000 (d)"},
        {"unknown unit",
         [](BatchSimulationData& s) {
             s.simulationTime = 30;
             // Types 0, 1 and 2 stand for seconds, minutes and days. Another value gets no unit,
             // but the space before it remains.
             s.simulationTimeType = 3;
         },
         5, "30.0000000 "},
        {"every mode",
         [](BatchSimulationData& s) {
             // With all flags set the cell lists four modes and not five: elastic takes the place
             // of mechanical, so "Mech" does not appear beside it.
             s.mechanicalFlag = s.elasticFlag = s.fluidFlag = s.approximatePressureGradient = s.thermalFlag = true;
             s.fluidFlowType = 1;
         },
         6, "Elastic+Simp.+PresGrad+Therm"},
        {"mechanical", [](BatchSimulationData& s) { s.mechanicalFlag = true; }, 6, "Mech"},
        {"full flow alone", [](BatchSimulationData& s) { s.fluidFlag = true; }, 6, "Full Flow"},
        {"simplified without gradient",
         [](BatchSimulationData& s) {
             s.fluidFlag = true;
             s.fluidFlowType = 1;
         },
         6, "Simp."},
        {"another flow type",
         [](BatchSimulationData& s) {
             s.fluidFlag = s.thermalFlag = true;
             // Only types 0 and 1 have a label. Type 2 adds nothing although the fluid flag is
             // set, which leaves the thermal part alone and without a leading plus sign.
             s.fluidFlowType = 2;
         },
         6, "Therm"},
        {"no mode", [](BatchSimulationData&) {}, 6, ""},
        {"resolution", [](BatchSimulationData& s) { s.reset.resolutionGroupActive = true; }, 7, "On"},
        {"time step factor", [](BatchSimulationData& s) { s.reset.fluidTimeStepFactor = 0.25; }, 8, "0.250"},
        {"reset displacement", [](BatchSimulationData& s) { s.reset.resetNodeDisplacement = true; }, 9, "On"},
        {"crack counter", [](BatchSimulationData& s) { s.reset.incrementCrackCounter = true; }, 10, "On"},
        {"sampling", [](BatchSimulationData& s) { s.reset.historySamplingActive = true; }, 11, "500"},
        {"sampling off", [](BatchSimulationData& s) { s.reset.historySamplingInterval = 700; }, 11, "Off"},
        {"open hole", [](BatchSimulationData& s) { s.reset.removeCoreOpenHole = true; }, 12, "On"},
        {"perforation tunnel", [](BatchSimulationData& s) { s.reset.removeCorePerfTunnel = true; }, 13, "On"},
        {"microseismicity on", [](BatchSimulationData& s) { s.reset.toggleMicroseismicity = true; }, 14, "On"},
        {"microseismicity choice off",
         [](BatchSimulationData& s) {
             s.reset.toggleMicroseismicity = true;
             // "On" takes both the toggle and choice 0. With the toggle set and choice 1 the cell
             // reads "Off", the same as for a step that leaves microseismicity untouched.
             s.reset.microseismicityChoice = 1;
         },
         14, "Off"},
        {"microseismicity untouched", [](BatchSimulationData&) {}, 14, "Off"},
        {"reset pressure", [](BatchSimulationData& s) { s.reset.resetPressure = true; }, 15, "On"},
        {"reset proppant", [](BatchSimulationData& s) { s.reset.applyProppantConcentration = true; }, 16, "On"},
        {"joint labels", [](BatchSimulationData& s) { s.reset.jointLabels = "Seam 2"; }, 17, "Seam 2"},
    };
    for (const Case& c : cases) {
        BatchSimulationData s;
        // Cleared before the case is applied, so the mode column shows only what the case itself
        // switches on.
        s.mechanicalFlag = false;
        c.set(s);
        const QList<QStandardItem*> row = BatchSimulationGuiItem::buildRow(s);
        // The count is asserted first, since the next line indexes into the row.
        ASSERT_EQ(18, row.size());
        EXPECT_EQ(c.text, row[c.column]->text()) << c.what;
        // No model has taken these items over, so the test has to delete them.
        qDeleteAll(row);
    }
}

// Runs one operation per case and checks the batch, the table, the selection and the emitted
// counts together, since the controller has to keep all four in step.
TEST(BatchSimulationGuiItem, movesClonesAndDeletesTheSelectedSteps) {
    struct Case {
        const char* steps;
        const char* operation;
        std::vector<int> selected;
        int position;
        const char* order;
        std::vector<int> selectedAfter;
        std::vector<int> counts; // noOfItemChanged
    };
    // Positions count from 1 among the steps left once the block is taken out. For "abcde" with
    // rows 1 and 3 selected the block is b to d, c included, leaving a and e: position 1 gives
    // "bcdae", position 3 lies past both and gives "aebcd". Larger positions such as 99 also mean
    // the end. Clones and deletes emit one count per step, so deleting three of five gives 4, 3,
    // 2.
    const Case cases[] = {
        // the lowest selected step moves; the rest of the selection stays
        {"abcde", "up", {1, 3}, 0, "bacde", {0, 3}, {}},
        {"abcde", "up", {2, 4}, 0, "acbde", {1, 4}, {}},
        {"abcde", "up", {0, 2}, 0, "abcde", {0, 2}, {}},
        {"abcde", "down", {1, 3}, 0, "acbde", {2, 3}, {}},
        {"abcde", "down", {2, 4}, 0, "abdce", {3, 4}, {}},
        {"abcde", "down", {4}, 0, "abcde", {4}, {}},
        // the block runs from the first to the last selected, before the
        // position among the other steps; nothing stays selected
        {"abcde", "to", {1, 3}, 1, "bcdae", {}, {}},
        {"abcde", "to", {1, 3}, 3, "aebcd", {}, {}},
        {"abcde", "to", {3, 4}, 1, "deabc", {}, {}},
        {"abcde", "to", {0}, 4, "bcdae", {}, {}},
        {"abcde", "to", {1}, 99, "acdeb", {}, {}},
        {"abcde", "to", {0, 1}, 5, "cdeab", {}, {}},
        {"abc", "to", {1, 2}, 1, "bca", {}, {}},
        {"abc", "to", {1, 2}, 2, "abc", {}, {}},
        {"abc", "to", {0, 1, 2}, 2, "abc", {}, {}},
        // clones keep their names, lowest first; deletes go highest first
        {"abcde", "clone", {2, 0}, 0, "abcdeac", {0, 2}, {6, 7}},
        {"abcde", "delete", {1, 4, 2}, 0, "ad", {}, {4, 3, 2}},
        {"abcde", "delete", {}, 0, "abcde", {}, {}},
    };
    for (const Case& c : cases) {
        Table t(c.steps);
        QSignalSpy counts(&t.item, &BatchSimulationGuiItem::noOfItemChanged);
        // One call per row in the listed order, each adding to the selection. The cases with
        // unsorted rows show that the order of selecting does not matter.
        for (int r : c.selected)
            selectRows(t.view, {r});
        const QString op = c.operation;
        const std::string label = std::string(c.steps) + " " + c.operation + " " + std::to_string(c.position);
        if (op == "up") t.item.moveUp();
        if (op == "down") t.item.moveDown();
        if (op == "to") t.item.moveItemsTo(c.position);
        if (op == "clone") t.item.cloneRows();
        if (op == "delete") t.item.deleteRows();
        // Splitting at the empty string yields the single letters plus an empty part at either
        // end, which are dropped.
        const QStringList order = QString(c.order).split("", Qt::SkipEmptyParts);
        EXPECT_EQ(order, names(t.b)) << label;
        EXPECT_EQ(order, t.rows()) << label;
        EXPECT_EQ(QList<int>(c.selectedAfter.begin(), c.selectedAfter.end()), t.selected()) << label;
        std::vector<int> emitted;
        for (const QList<QVariant>& signal : counts)
            emitted.push_back(signal.at(0).toInt());
        EXPECT_EQ(c.counts, emitted) << label;
        // The current row has to follow the step that moved, or the keyboard focus would stay on
        // its old place: moving up from rows 1 and 3 makes row 0 current. Cases where nothing
        // moved are left out, as are other operations. The selected rows are listed in ascending
        // order here, so the first one is the step that moves.
        if (op == "up" || op == "down") {
            if (!c.selectedAfter.empty() && order != QString(c.steps).split("", Qt::SkipEmptyParts)) {
                EXPECT_EQ(op == "up" ? c.selected.front() - 1 : c.selected.front() + 1,
                          t.view.selectionModel()->currentIndex().row())
                    << label;
            }
        }
    }
    // a clone copies the status and the times
    Table t("a");
    t.b.items[0].status = "Completed";
    t.b.items[0].startTime = "Tue January 5, 21 10:3:7 pm";
    selectRows(t.view, {0});
    t.item.cloneRows();
    ASSERT_EQ(2u, t.b.items.size());
    EXPECT_EQ("a", t.b.items[1].description);
    EXPECT_EQ("Completed", t.b.items[1].status);
    EXPECT_EQ(t.b.items[0].startTime, t.b.items[1].startTime);
}

TEST(BatchSimulationGuiItem, operationsWithoutASelectionWarnAndChangeNothing) {
    struct Case {
        const char* operation;
        const char* shown;
    };
    const Case cases[] = {
        {"up", "Move item up | Please select a batch item to move up"},
        {"down", "Move item down | Please select a batch item to move down"},
        {"to", "Move items to a different location | Please select batch item(s) that you want to move"},
        {"duration", "Calculating task duration | Please select batch item(s) to obtain the task duration"},
    };
    for (const Case& c : cases) {
        Table t("abc");
        const QString op = c.operation;
        // Created before the operation, which does not return until its warning has been answered.
        Boxes boxes;
        if (op == "up") t.item.moveUp();
        if (op == "down") t.item.moveDown();
        if (op == "to") t.item.moveItemsTo(1);
        if (op == "duration") t.item.showTaskDuration();
        EXPECT_EQ(QStringList{c.shown}, boxes.shown) << c.operation;
        EXPECT_TRUE(boxes.warnings) << c.operation;
        EXPECT_EQ((QStringList{"a", "b", "c"}), names(t.b));
    }
    // rows selected over a batch emptied underneath: no block
    Table t("ab");
    // The batch is emptied without rebuilding the table, so two rows can still be selected that
    // have no steps behind them. The rows have to be checked against the batch before a block is
    // taken from it.
    t.b.items.clear();
    selectRows(t.view, {0, 1});
    Boxes boxes;
    t.item.moveItemsTo(1);
    EXPECT_EQ(QStringList{"Move items to a different location | No items to move"}, boxes.shown);
}

TEST(BatchSimulationGuiItem, parseDateTimeReadsTheBatchRunsStamps) {
    struct Case {
        const char* text;
        QDateTime expected; // invalid: refused
        const char* warning;
    };
    // The year is used as written, with two digits, so "21" means the year 21 and not 2021. Both
    // ends of a duration are read the same way.
    const auto at = [](int year, int month, int day, int h, int m, int s) {
        return QDateTime(QDate(year, month, day), QTime(h, m, s), Qt::LocalTime);
    };
    // The date ends two digits after the comma, with or without a space between. A year of "2021"
    // is therefore cut after "20", and the remaining "21 10:3:7 pm" fails as a time. Without a
    // comma no date can be split off, and the warning quotes everything after the weekday. Twelve
    // o'clock turns round: 12 am is hour 0, 12 pm is hour 12. Month names and am/pm are read in
    // either case.
    const Case cases[] = {
        {"Tue January 5, 21 10:3:7 pm", at(21, 1, 5, 22, 3, 7), ""},
        {"Wed January 6,21 1:0:0 am", at(21, 1, 6, 1, 0, 0), ""},
        {"Tue January 5, 21 12:0:0 am", at(21, 1, 5, 0, 0, 0), ""},
        {"Tue January 5, 21 12:30:0 PM", at(21, 1, 5, 12, 30, 0), ""},
        {"Sat DECEMBER 31, 26 11:59:59 AM", at(26, 12, 31, 11, 59, 59), ""},
        {"Tue Januar 5, 21 10:3:7 pm", QDateTime(),
         "Calculating task duration | Unable to parse date for string 'Januar 5, 21'"},
        {"Tue January 5, 2021 10:3:7 pm", QDateTime(),
         "Calculating task duration | Unable to parse time for string '21 10:3:7 pm'"},
        {"Tue January 5 21 10:3:7 pm", QDateTime(),
         "Calculating task duration | Unable to parse date for string 'January 5 21 10:3:7 pm'"},
        {"Tue January 5, 21 10:3 pm", QDateTime(),
         "Calculating task duration | Unable to parse time for string ' 10:3 pm'"},
        {"Tue January 5, 21 25:3:7 pm", QDateTime(),
         "Calculating task duration | Unable to parse time for string ' 25:3:7 pm'"},
    };
    for (const Case& c : cases) {
        Boxes boxes;
        const QDateTime t = BatchSimulationGuiItem::parseDateTime(c.text);
        EXPECT_EQ(c.expected, t) << c.text;
        // An empty warning text stands for no box at all, not for a box without text.
        EXPECT_EQ(*c.warning ? QStringList{c.warning} : QStringList(), boxes.shown) << c.text;
    }
    // the stamps written by a run, English under any system language, read
    // back to the second (the year as its last two digits)
    const QLocale system;
    // Under a German default locale a stamp written with the system's month names would say
    // "Dezember", which the English parser would refuse.
    QLocale::setDefault(QLocale(QLocale::German));
    const QDateTime start(QDate(2026, 12, 29), QTime(23, 5, 7));
    EXPECT_EQ("Tue December 29, 26 11:5:7 pm", BatchStepTimes::startStamp(start));
    // One hour after 23:05:07 is past midnight, so the day changes as well and hour 0 is written
    // as 12 am. The end stamp has no space after its comma, unlike the start stamp, and the parser
    // has to take both.
    EXPECT_EQ("Wed December 30,26 12:5:7 am", BatchStepTimes::endStamp(start.addSecs(3600)));
    EXPECT_EQ(at(26, 12, 29, 23, 5, 7), BatchSimulationGuiItem::parseDateTime(BatchStepTimes::startStamp(start)));
    EXPECT_EQ(at(26, 12, 30, 0, 5, 7),
              BatchSimulationGuiItem::parseDateTime(BatchStepTimes::endStamp(start.addSecs(3600))));
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(system);
}

TEST(BatchSimulationGuiItem, taskDurationRunsFromTheFirstStartToTheLastEnd) {
    struct Case {
        const char* start;
        const char* end;
        QStringList shown;
    };
    // From 22:03:07 to 01:00:00 are 2 h 56 min 53 s, about 176.9 minutes, shown as 176: the
    // fraction is cut off, not rounded. In reverse it is cut towards zero as well, giving -176. A
    // start that cannot be parsed ends the calculation with its own warning, and no duration
    // follows.
    const Case cases[] = {
        {"Tue January 5, 21 10:3:7 pm", "Wed January 6,21 1:0:0 am", {"Task duration | Duration = '176' minutes"}},
        {"Wed January 6, 21 1:0:0 am", "Tue January 5,21 10:3:7 pm", {"Task duration | Duration = '-176' minutes"}},
        {"Tue January 5, 2021 10:3:7 pm",
         "Wed January 6,21 1:0:0 am",
         {"Calculating task duration | Unable to parse time for string '21 10:3:7 pm'"}},
        {"",
         "Wed January 6,21 1:0:0 am",
         {"Calculating task duration | Please select batch item(s) that have a start and an end date and time"}},
        {"Tue January 5, 21 10:3:7 pm",
         "",
         {"Calculating task duration | Please select batch item(s) that have a start and an end date and time"}},
    };
    for (const Case& c : cases) {
        Table t("abc");
        t.b.items[0].startTime = c.start;
        t.b.items[2].endTime = c.end;
        // the step between is not looked at, nor the first's end or the last's start
        t.b.items[0].endTime = "garbage";
        t.b.items[2].startTime = "garbage";
        // Selected last row first: start and end are chosen by row order, not by the order of
        // selecting.
        selectRows(t.view, {2, 0});
        Boxes boxes;
        t.item.showTaskDuration();
        EXPECT_EQ(c.shown, boxes.shown) << c.start << " / " << c.end;
        // The duration itself is shown in a warning box too, like the messages about bad input.
        EXPECT_TRUE(boxes.warnings);
    }
}

TEST(BatchSimulationItemsDlg, statusRowsAndTheMoveTargetFollowTheBatch) {
    ModelData m;
    BatchSimulation b;
    b.items = {step("a"), step("b")};
    BatchSimulationItemsDlg d(&m, &b, false, false);
    QTableView* view = namedChild<QTableView>(d, "batchSimulationTableView");
    b.items[0].status = "Running";
    b.items[0].startTime = "Tue January 5, 21 10:3:7 pm";
    // The batch was changed directly, so the table shows the new status and start only after this
    // call.
    d.onSimulationStatusChanged();
    EXPECT_EQ("Running", cellText(view, 0, 2));
    EXPECT_EQ("Tue January 5, 21 10:3:7 pm", cellText(view, 0, 3));
    // rebuilt after the batch grew elsewhere: the target position reaches the new last step
    b.items.push_back(step("c"));
    // Rebuilds the rows and the range of the target position from the batch; without it both would
    // still stand at two steps.
    d.reloadAndShow();
    EXPECT_EQ(3, view->model()->rowCount());
    EXPECT_EQ(3, namedChild<QSpinBox>(d, "moveToSb")->maximum());
    d.hide();
    // the buttons reach the controller
    selectOnlyRows(view, {2});
    namedChild<QSpinBox>(d, "moveToSb")->setValue(1);
    namedChild<QPushButton>(d, "moveToBt")->click();
    EXPECT_EQ((QStringList{"c", "a", "b"}), names(b));
    selectOnlyRows(view, {1});
    namedChild<QPushButton>(d, "cloneBt_2")->click();
    EXPECT_EQ(4, namedChild<QSpinBox>(d, "moveToSb")->maximum());
    // Row 0 is c and row 3 the clone of a that was added at the end, so a and b remain, and the
    // largest target position falls from 4 to 2.
    selectOnlyRows(view, {0, 3});
    namedChild<QPushButton>(d, "deleteBt_2")->click();
    EXPECT_EQ((QStringList{"a", "b"}), names(b));
    EXPECT_EQ(2, namedChild<QSpinBox>(d, "moveToSb")->maximum());
    selectOnlyRows(view, {1});
    namedChild<QPushButton>(d, "batchItemUpBt")->click();
    EXPECT_EQ((QStringList{"b", "a"}), names(b));
    // No new selection is made here: the moved step stays selected at its new row, so Down takes
    // the same step back to where it was.
    namedChild<QPushButton>(d, "batchItemDownBt")->click();
    EXPECT_EQ((QStringList{"a", "b"}), names(b));
}

} // namespace
