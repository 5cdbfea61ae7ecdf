// The pumping-schedule dialogs: the row table and row dialog, the schedule
// dialog with its totals, the text import with its drop table, and the
// library dialog with its imports and launcher.

#include "support/FilePrompt.h"
#include "support/RecordDialogAnswers.h"
#include "support/ShellFixture.h"

#include "ModalAnswer.h"
#include "TableCells.h"

#include "dialogs/DelimitedText.h"
#include "dialogs/DragLabel.h"
#include "dialogs/DropTableView.h"
#include "dialogs/PumpingSchedule2SimSeqDlg.h"
#include "dialogs/PumpingScheduleDlg.h"
#include "dialogs/PumpingScheduleImportDlg.h"
#include "dialogs/PumpingScheduleItemDlg.h"
#include "dialogs/PumpingScheduleItems.h"
#include "library/EditPumpingScheduleDlg.h"
#include "library/EditPumpingScheduleItem.h"

#include "model/ModelData.h"
#include "model/SimSequence.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>

// Lets a QVariant carry this pointer type. The drop table test needs it to read the argument of a
// recorded changed signal with value<const QMimeData*>(). The macro has to stand at global scope,
// outside the namespaces below.
Q_DECLARE_METATYPE(const QMimeData*)

namespace ml = morvellattice;
using ml::InjectionRate;
using ml::PumpingSchedule;

namespace {

// Stands in for the model-input form: counts its guiChanged calls.
class ChangeCounter : public QWidget {
    Q_OBJECT
public:
    // Stays 0 after a refused save and is 1 after an accepted one, so a test can tell whether the
    // dialog told the form and how often.
    int changes = 0;
public slots:
    // A slot needs Q_OBJECT, and a Q_OBJECT class defined in a .cpp file needs its moc output
    // compiled along with it. That is why the file ends by including PumpingScheduleDlgTest.moc.
    void guiChanged() { ++changes; }
};

// The fluids are Water and Gel, the materials SandWater and SandGel. Water goes in first, yet the
// combo boxes list Gel first, so the tests that pick index 1 get Water or SandWater. Adding a name
// that sorts earlier would shift those indexes.
ml::ModelData smallModel() {
    ml::ModelData model;
    for (const char* name : {"Water", "Gel"}) {
        model.fluids[name].name = name;
        model.materials[std::string("Sand") + name].name = std::string("Sand") + name;
    }
    return model;
}

// Sets four fields and leaves the rest at the defaults of InjectionRate. The tests rely on the
// default boundary condition being an injection rate; a pressure row has to set its kind
// afterwards. The time goes to finishTime, not startTime.
InjectionRate rateRow(double time, double initial, double final, double volume) {
    InjectionRate r;
    r.finishTime = time;
    r.initialValue = initial;
    r.finalValue = final;
    r.fluidVolume = volume;
    return r;
}

// A row table over rows, bound to its own view.
struct RowTable {
    RowTable(ml::ModelData* model, bool fieldUnits, std::vector<InjectionRate> rows)
        : items(true, model, fieldUnits, nullptr), spy(&items, &PumpingScheduleItems::changed) {
        // The rows must be in place before populate, which fills the table from scheduleRows. The
        // double click is connected by hand here, so a test can open the row dialog by emitting
        // the view's signal.
        items.scheduleRows = std::move(rows);
        QObject::connect(&view, &QTableView::doubleClicked, &items, &PumpingScheduleItems::editRow);
        items.setupTable(&view);
        items.populate();
    }
    // The member order matters: the view is built first and destroyed last, so it outlives the
    // items bound to it, and the spy comes last because it attaches to items.
    QTableView view;
    PumpingScheduleItems items;
    QSignalSpy spy;
};

} // namespace

// A row of zeros and a pressure row go through the table in both unit systems. The pressure row
// covers the rounding (1234.5678 shows as 1234.568, 0.0004 as 0.000) and the volume cell, which
// reads N/a although the row holds 77.
TEST(PumpingScheduleRows, headersAndCellsInBothUnitSystems) {
    InjectionRate pressure = rateRow(12.5, 1234.5678, 0.0004, 77);
    pressure.boundaryConditionType = InjectionRate::Pressure;
    pressure.initialProppantConcentration = 1;
    pressure.finalProppantConcentration = 2;
    pressure.fluidType = "Water";
    pressure.proppantType = "Sand";
    pressure.proppantSize = "40/70";
    const std::vector<InjectionRate> rows{rateRow(0, 0, 0, 0), pressure};
    const struct {
        bool fieldUnits;
        QStringList headers;
        QString rate;
        QString pressure;
    } cases[] = {
        {false,
         {"Pump Time(sec)", "Bound.Cond", "Initial BC", "Final BC", "Fluid Volume(m3)", "Int. Propp Concent.(Kg/m3)",
          "Final Propp Concent.", "Fluid Type", "Proppant Type", "Proppant Size"},
         "Inj. Rate (m3/s)",
         "Pressure (pa)"},
        {true,
         {"Pump Time(min)", "Bound.Cond", "Initial BC", "Final BC", "Fluid Volume(M-Gal)", "Ini. Propp Conc.(lbm/gal)",
          "Final Propp Conc.", "Fluid Type", "Proppant Type", "Proppant Size"},
         "Inj. Rate (bbl/min)",
         "Pressure (psi)"},
    };
    for (const auto& c : cases) {
        // The same rows are expected to show the same numbers in both systems: the unit flag
        // changes the headers and the kind text, but converts no value. The model may be null,
        // since showing the rows takes nothing from it.
        RowTable table(nullptr, c.fieldUnits, rows);
        QTableView* view = &table.view;
        ASSERT_EQ(10, view->model()->columnCount());
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(c.headers[i], headerText(view, i)) << i;
        // the given widths, widened where the title needs more
        EXPECT_EQ(std::max(90, view->horizontalHeader()->sectionSizeHint(0)), view->columnWidth(0));
        EXPECT_EQ(std::max(140, view->horizontalHeader()->sectionSizeHint(5)), view->columnWidth(5));
        ASSERT_EQ(2, view->model()->rowCount());
        const QStringList first{"0.000", c.rate, "0.000", "0.000", "0.000", "0.000", "0.000", "", "", ""};
        const QStringList second{"12.500", c.pressure, "1234.568", "0.000", "N/a",
                                 "1.000",  "2.000",    "Water",    "Sand",  "40/70"};
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(first[i], cellText(view, 0, i)) << i;
            EXPECT_EQ(second[i], cellText(view, 1, i)) << i;
        }
        // Cells cannot be typed into. A row is changed through the row dialog, so that its checks
        // are not bypassed.
        EXPECT_FALSE(view->model()->flags(view->model()->index(1, 2)) & Qt::ItemIsEditable);
    }
}

// One table goes through a chain of operations, so the expected strings build on each other. The
// spy count goes up by one for an operation that changed the rows, however many rows it touched,
// and stays put otherwise.
TEST(PumpingScheduleRows, deleteCloneEditAndAddKeepTableAndRowsInStep) {
    std::vector<InjectionRate> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(rateRow(i + 1, 0, 1, 0));
    ml::ModelData model = smallModel();
    RowTable table(&model, false, rows);
    QTableView* view = &table.view;
    // Reads the pump times twice, from the cells and from scheduleRows, and expects the same
    // values in the same order. Calling it therefore checks that table and data still match,
    // besides returning the shown times for the comparison.
    auto times = [&] {
        QStringList shown, held;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            shown << cellText(view, r, 0);
        for (const InjectionRate& row : table.items.scheduleRows)
            held << QString::number(row.finishTime, 'f', 3);
        EXPECT_EQ(shown, held);
        return shown.join(' ');
    };
    // nothing selected, or single cells only: nothing happens, nothing is told
    table.items.deleteRows();
    // Selects one cell rather than a row. cloneRows works on fully selected rows, so this must
    // count as no selection.
    view->selectionModel()->select(view->model()->index(0, 1), QItemSelectionModel::Select);
    table.items.cloneRows();
    EXPECT_EQ(0, table.spy.count());
    // clone rows 1 and 3: copies of 3, then of 1
    selectOnlyRows(view, {1, 3});
    // The start is 1 2 3 4. Row 3 (time 4) is copied to the end first, then row 1 (time 2), which
    // gives 1 2 3 4 4 2 and a single changed signal.
    table.items.cloneRows();
    EXPECT_EQ(QStringLiteral("1.000 2.000 3.000 4.000 4.000 2.000"), times());
    EXPECT_EQ(1, table.spy.count());
    // delete rows 0 and 2
    selectOnlyRows(view, {0, 2});
    // Rows 0 and 2 hold the times 1 and 3. Both must go in one call, although removing one shifts
    // the index of the other.
    table.items.deleteRows();
    EXPECT_EQ(QStringLiteral("2.000 4.000 4.000 2.000"), times());
    EXPECT_EQ(2, table.spy.count());
    // an edit cancelled changes nothing, an accepted one replaces its row in place
    {
        // The double click opens a modal dialog and does not return until that is closed, so the
        // answer has to be set up first. The braces end its life before the next answer is made.
        auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); });
        emit view->doubleClicked(view->model()->index(1, 0));
    }
    EXPECT_EQ(2, table.spy.count());
    {
        auto answer = modal::answer([](QWidget* w) {
            auto* d = qobject_cast<PumpingScheduleItemDlg*>(w);
            // ASSERT_NE returns from the enclosing function, which here is the lambda and not the
            // test. The checks after the double click still run.
            ASSERT_NE(nullptr, d);
            namedChild<QDoubleSpinBox>(*d, "pumpTimeDsb")->setValue(9);
            namedChild<QPushButton>(*d, "saveBt")->click();
        });
        // Row 1 shows 4.000 and becomes 9.000 while its neighbours stay. The click is on column 4
        // this time, since a double click on another cell of the row must open the same row.
        emit view->doubleClicked(view->model()->index(1, 4));
    }
    EXPECT_EQ(QStringLiteral("2.000 9.000 4.000 2.000"), times());
    EXPECT_EQ(3, table.spy.count());
    // an add cancelled changes nothing, an accepted one appends
    {
        auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); });
        table.items.addRow();
    }
    EXPECT_EQ(3, table.spy.count());
    {
        auto answer = modal::answer([](QWidget* w) {
            auto* d = qobject_cast<PumpingScheduleItemDlg*>(w);
            ASSERT_NE(nullptr, d);
            namedChild<QDoubleSpinBox>(*d, "pumpTimeDsb")->setValue(5);
            // The new row has no rate, so the volume is needed: with a pump time alone the dialog
            // would refuse to save.
            namedChild<QDoubleSpinBox>(*d, "fluidVolumeDsb")->setValue(3);
            namedChild<QPushButton>(*d, "saveBt")->click();
        });
        table.items.addRow();
    }
    EXPECT_EQ(QStringLiteral("2.000 9.000 4.000 2.000 5.000"), times());
    EXPECT_EQ(4, table.spy.count());
}

// Two dialogs are built over one row: the first editable in SI units, the second not editable in
// field units. The second constructor argument is the edit flag and the fourth the unit flag.
TEST(PumpingScheduleRowDialog, firstValuesAndLabelsInBothUnitSystems) {
    ml::ModelData model = smallModel();
    InjectionRate row = rateRow(3, 4, 5, 6);
    // Neither 0 nor the value of a plain pressure row, to show how the dialog treats a kind it has
    // no button for.
    row.boundaryConditionType = 2;
    row.fluidType = "Gel";
    row.proppantType = "sandwater"; // not the case of SandWater
    row.proppantSize = "30/50";
    PumpingScheduleItemDlg si(&model, true, &row, false, nullptr);
    EXPECT_EQ(QStringLiteral("Pumping Schedule"), si.windowTitle());
    EXPECT_TRUE(namedChild<QRadioButton>(si, "pressureRb")->isChecked()) << "any kind but 0 is a pressure";
    EXPECT_DOUBLE_EQ(3.0, namedChild<QDoubleSpinBox>(si, "pumpTimeDsb")->value());
    EXPECT_DOUBLE_EQ(6.0, namedChild<QDoubleSpinBox>(si, "fluidVolumeDsb")->value());
    EXPECT_EQ(QStringList({"Gel", "Water"}), QStringList({namedChild<QComboBox>(si, "fluidTypeCb")->itemText(0),
                                                          namedChild<QComboBox>(si, "fluidTypeCb")->itemText(1)}));
    EXPECT_EQ(QStringLiteral("Gel"), namedChild<QComboBox>(si, "fluidTypeCb")->currentText());
    EXPECT_EQ(2, namedChild<QComboBox>(si, "proppantTypeCb")->count()) << "the rock materials";
    // The lookup is case sensitive, so "sandwater" finds no entry and the box stays without a
    // choice instead of falling back to the first material.
    EXPECT_EQ(-1, namedChild<QComboBox>(si, "proppantTypeCb")->currentIndex());
    EXPECT_TRUE(namedChild<QComboBox>(si, "proppantTypeCb")->currentText().isEmpty());
    EXPECT_EQ(QStringLiteral("30/50"), namedChild<QLineEdit>(si, "proppantSizeEdt")->text());
    EXPECT_EQ(5, namedChild<QDoubleSpinBox>(si, "pumpTimeDsb")->decimals());
    EXPECT_EQ(10, namedChild<QDoubleSpinBox>(si, "fluidVolumeDsb")->decimals());
    EXPECT_DOUBLE_EQ(999999999.0, namedChild<QDoubleSpinBox>(si, "endProppantConcDsb")->maximum());
    // In a QDialog, Enter can press a button with autoDefault set. With it off, Enter in an input
    // field cannot trigger Cancel.
    EXPECT_FALSE(namedChild<QPushButton>(si, "cancelBt")->autoDefault());

    PumpingScheduleItemDlg field(&model, false, &row, true, nullptr);
    const struct {
        QWidget* siWidget;
        QWidget* fieldWidget;
        const char* siText;
        const char* fieldText;
    } texts[] = {
        {namedChild<QLabel>(si, "pumpTimeLbl"), namedChild<QLabel>(field, "pumpTimeLbl"), "Pump Time (sec.)",
         "Pump Time (min.)"},
        {namedChild<QRadioButton>(si, "injectionRateRb"), namedChild<QRadioButton>(field, "injectionRateRb"),
         "Use injection rate (m3/sec)", "Use injection rate (Bbl/min)"},
        {namedChild<QRadioButton>(si, "pressureRb"), namedChild<QRadioButton>(field, "pressureRb"), "Use Pressure (Pa)",
         "Use Pressure (psi)"},
        {namedChild<QLabel>(si, "fluidVolumeLbl"), namedChild<QLabel>(field, "fluidVolumeLbl"), "Fluid Volume (m3)",
         "Fluid Volume (M-Gal)"},
        {namedChild<QLabel>(si, "startProppantConcetrationLbl"),
         namedChild<QLabel>(field, "startProppantConcetrationLbl"), "Start proppant concetration (Kg/m3)",
         "Start proppant concetration (lbm/gal)"},
        {namedChild<QLabel>(si, "endProppantConcetrationLbl"), namedChild<QLabel>(field, "endProppantConcetrationLbl"),
         "End proppant concetration (Kg/m3)", "End proppant concetration (lbm/gal)"},
    };
    for (const auto& t : texts) {
        // The table mixes labels and radio buttons, which share no C++ text() method. Reading the
        // Qt property "text" works for both through QWidget.
        EXPECT_EQ(QString::fromUtf8(t.siText), t.siWidget->property("text").toString());
        EXPECT_EQ(QString::fromUtf8(t.fieldText), t.fieldWidget->property("text").toString());
    }
    // the value labels follow the choice; the values stay
    EXPECT_EQ(QStringLiteral("Start pressure"), namedChild<QLabel>(si, "initialPumpRateLbl")->text());
    // Switching the kind renames the two value fields. The 4 in the initial field must survive,
    // since it is not converted between a pressure and a rate.
    namedChild<QRadioButton>(si, "injectionRateRb")->setChecked(true);
    EXPECT_EQ(QStringLiteral("Start injection rate"), namedChild<QLabel>(si, "initialPumpRateLbl")->text());
    EXPECT_EQ(QStringLiteral("Final injection rate"), namedChild<QLabel>(si, "finalPumpRateLbl")->text());
    EXPECT_DOUBLE_EQ(4.0, namedChild<QDoubleSpinBox>(si, "initialPumpRateDsb")->value());
    // not editable: the nine inputs are disabled, the choice and buttons not
    for (QWidget* w : std::initializer_list<QWidget*>{
             namedChild<QDoubleSpinBox>(field, "pumpTimeDsb"), namedChild<QDoubleSpinBox>(field, "initialPumpRateDsb"),
             namedChild<QDoubleSpinBox>(field, "finalPumpRateDsb"), namedChild<QDoubleSpinBox>(field, "fluidVolumeDsb"),
             namedChild<QDoubleSpinBox>(field, "startProppantConcDsb"),
             namedChild<QDoubleSpinBox>(field, "endProppantConcDsb"), namedChild<QComboBox>(field, "fluidTypeCb"),
             namedChild<QComboBox>(field, "proppantTypeCb"), namedChild<QLineEdit>(field, "proppantSizeEdt")})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // Leaving these enabled means that a dialog opened without editing can still be closed with
    // either button.
    EXPECT_TRUE(namedChild<QRadioButton>(field, "pressureRb")->isEnabled());
    EXPECT_TRUE(namedChild<QPushButton>(field, "saveBt")->isEnabled());
}

// Save copies the inputs into the row before it checks them, so a refused row holds the new values
// as well. A caller that wants to keep the old ones has to pass a copy. The pump time is checked
// first, then that there is a rate, a pressure or a volume.
TEST(PumpingScheduleRowDialog, saveRefusesOrWritesTheRowAndTellsTheForm) {
    ml::ModelData model = smallModel();
    const QString noTime = QStringLiteral("'Pump Time' must be greater than Zero");
    const QString noRate = QStringLiteral("'Please enter a value for 'Pump Rate' or /Fluid Volume'");
    const struct {
        const char* what;
        int kind;
        // One non-zero number among initial, final and volume is enough. A volume of 3 alone
        // passes for a rate row, and a final value of 2 alone passes for a pressure row.
        double time, initial, final, volume;
        QString refusal; // empty: accepted
    } cases[] = {
        {"no pump time", 0, 0, 1, 2, 3, noTime},
        {"no rate and no volume", 0, 5, 0, 0, 0, noRate},
        {"pressure row without values", 1, 5, 0, 0, 0, noRate},
        {"only a volume", 0, 5, 0, 0, 3, ""},
        {"only a final value", 1, 5, 0, 2, 0, ""},
    };
    for (const auto& c : cases) {
        InjectionRate row;
        // Two fields the dialog has no input for, with opposite outcomes: save sets startTime to
        // 0, so the 7 is lost, while stageName must come through untouched.
        row.startTime = 7;
        row.boundaryConditionType = c.kind;
        row.stageName = "kept";
        ChangeCounter form;
        PumpingScheduleItemDlg dialog(&model, true, &row, false, nullptr, &form);
        namedChild<QDoubleSpinBox>(dialog, "pumpTimeDsb")->setValue(c.time);
        namedChild<QDoubleSpinBox>(dialog, "initialPumpRateDsb")->setValue(c.initial);
        namedChild<QDoubleSpinBox>(dialog, "finalPumpRateDsb")->setValue(c.final);
        namedChild<QDoubleSpinBox>(dialog, "fluidVolumeDsb")->setValue(c.volume);
        // The fluid box accepts typed text, so a name outside the model's fluids is stored as
        // entered. The proppant type is chosen from the list instead.
        namedChild<QComboBox>(dialog, "fluidTypeCb")->setEditText(QStringLiteral("Typed"));
        namedChild<QComboBox>(dialog, "proppantTypeCb")->setCurrentIndex(1);
        // Clicks Save and takes the message box that may come up. An empty title in the result
        // means that no box appeared, which is how the accepted rows are told from the refused
        // ones.
        const Box box = answerBox([&] { namedChild<QPushButton>(dialog, "saveBt")->click(); });
        // the row holds the form's values either way
        EXPECT_DOUBLE_EQ(0.0, row.startTime) << c.what;
        EXPECT_DOUBLE_EQ(c.time, row.finishTime) << c.what;
        EXPECT_DOUBLE_EQ(c.final, row.finalValue) << c.what;
        EXPECT_DOUBLE_EQ(c.volume, row.fluidVolume) << c.what;
        EXPECT_EQ(c.kind, row.boundaryConditionType) << c.what;
        EXPECT_EQ(QStringLiteral("Typed"), row.fluidType) << c.what;
        EXPECT_EQ(QStringLiteral("SandWater"), row.proppantType) << c.what;
        EXPECT_EQ(QStringLiteral("kept"), row.stageName) << c.what;
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(box.title.isEmpty()) << c.what << ": " << box.text.toStdString();
            EXPECT_EQ(QDialog::Accepted, dialog.result()) << c.what;
            EXPECT_EQ(1, form.changes) << c.what;
        } else {
            EXPECT_EQ(QStringLiteral("Error"), box.title) << c.what;
            EXPECT_EQ(c.refusal, box.text) << c.what;
            EXPECT_NE(QDialog::Accepted, dialog.result()) << c.what;
            // The form hears nothing about a refused save, although the row has been written by
            // then.
            EXPECT_EQ(0, form.changes) << c.what;
        }
    }
}

// Covers the three per-row quantities that the totals are summed from. A missing time is volume
// divided by final rate and a missing volume is time multiplied by final rate; where both are
// given they are taken as they are.
TEST(PumpingScheduleTotals, rowRulesAsTable) {
    const struct {
        const char* what;
        InjectionRate row;
        // With the density 2, the proppant case takes the mean concentration (1 + 3) / 2 = 2,
        // times the volume 10, divided by 2, which is 10. The other rows have no concentration and
        // give 0.
        double time, volume, proppant; // proppant at particle density 2
    } cases[] = {
        {"no time, no final value", rateRow(0, 0, 0, 0), 0, 0, 0},
        {"time from volume and final rate", rateRow(0, 0, 4, 100), 25, 100, 0},
        {"volume from time and final rate", rateRow(10, 0, 2, 0), 10, 20, 0},
        {"time and volume given", rateRow(3, 0, 2, 7), 3, 7, 0},
        {"pressure row: its volume counts as 0",
         [] {
             // The same numbers as the case that yields 25 = 100 / 4. As a pressure row its volume
             // is ignored, so no time can be derived from it either. The lambda is called on the
             // spot because an initializer list cannot hold statements.
             InjectionRate r = rateRow(0, 0, 4, 100);
             r.boundaryConditionType = InjectionRate::Pressure;
             return r;
         }(),
         0, 0, 0},
        {"proppant volume",
         [] {
             InjectionRate r = rateRow(1, 0, 1, 10);
             r.initialProppantConcentration = 1;
             r.finalProppantConcentration = 3;
             return r;
         }(),
         1, 10, 10},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(c.time, PumpingScheduleDlg::rowPumpingTime(c.row)) << c.what;
        EXPECT_DOUBLE_EQ(c.volume, PumpingScheduleDlg::rowFluidVolume(c.row)) << c.what;
        EXPECT_DOUBLE_EQ(c.proppant, PumpingScheduleDlg::rowProppantVolume(c.row, 2.0)) << c.what;
        // A particle density of 0 must give 0 and not a division by zero.
        EXPECT_DOUBLE_EQ(0.0, PumpingScheduleDlg::rowProppantVolume(c.row, 0.0)) << c.what;
    }
    PumpingSchedule schedule;
    schedule.rows = {rateRow(10, 0, 0, 0), rateRow(20, 0, 0, 0)};
    // The finish times 10 and 20 add up to 30, so finishTime counts as the length of a row and not
    // as a point on a common clock.
    EXPECT_DOUBLE_EQ(30.0, PumpingScheduleDlg::schedulePumpingTime(schedule));
}

// First the dialog over an empty schedule, with its defaults, then one over a filled schedule
// whose edits are cancelled. The dialog works on its own copy, so the caller's schedule must come
// out unchanged.
TEST(PumpingScheduleDialog, firstValuesTotalsAndCancel) {
    ml::ModelData model = smallModel();
    // The proppant total depends on this density: 10 volume units at a mean concentration of 2
    // give 10 * 2 / 2 = 10 below.
    model.proppant.particleDensity = 2;
    PumpingSchedule schedule;
    {
        PumpingScheduleDlg dialog(&model, false, &schedule, false, nullptr);
        EXPECT_EQ(QStringLiteral("Pumping Schedule Dialog"), dialog.windowTitle());
        for (QLineEdit* total : {namedChild<QLineEdit>(dialog, "cumulativeTimeEdt"),
                                 namedChild<QLineEdit>(dialog, "cumulativeFluidVolumeEdt"),
                                 namedChild<QLineEdit>(dialog, "cumulativeFluidProppantEdt")}) {
            EXPECT_EQ(QStringLiteral("0.000"), total->text());
            EXPECT_FALSE(total->isEnabled());
            EXPECT_TRUE(total->isReadOnly());
        }
        EXPECT_DOUBLE_EQ(1.0, namedChild<QDoubleSpinBox>(dialog, "fluidTimeStepFactorDsb")->value());
        EXPECT_EQ(5, namedChild<QDoubleSpinBox>(dialog, "fluidTimeStepFactorDsb")->decimals());
        EXPECT_EQ(QStringLiteral("Pump Time(sec)"),
                  headerText(namedChild<QTableView>(dialog, "injectionRatesTableView"), 0));
    }
    InjectionRate withProppant = rateRow(1, 0, 1, 10);
    withProppant.initialProppantConcentration = 1;
    withProppant.finalProppantConcentration = 3;
    schedule.name = "Main";
    // A fluid that the model lacks leaves the box without a choice and without text, so the user
    // has to pick one again.
    schedule.fluidType = "Slick"; // not in the fluid library
    schedule.fluidTimeStepFactor = 0.5;
    schedule.rows = {rateRow(0, 0, 4, 100), withProppant};
    const PumpingSchedule before = schedule;
    PumpingScheduleDlg dialog(&model, true, &schedule, true, nullptr);
    EXPECT_EQ(QStringLiteral("Pump Time(min)"),
              headerText(namedChild<QTableView>(dialog, "injectionRatesTableView"), 0));
    EXPECT_EQ(QStringLiteral("Main"), namedChild<QLineEdit>(dialog, "pumpingScheduleNameEdt")->text());
    EXPECT_EQ(-1, namedChild<QComboBox>(dialog, "fluidTypeCb")->currentIndex());
    EXPECT_TRUE(namedChild<QComboBox>(dialog, "fluidTypeCb")->currentText().isEmpty());
    EXPECT_DOUBLE_EQ(0.5, namedChild<QDoubleSpinBox>(dialog, "fluidTimeStepFactorDsb")->value());
    // The first row has no time and counts 100 / 4 = 25, the second counts its own 1, together 26.
    // The volumes are 100 + 10. The first row has no concentration, so the proppant comes from the
    // second alone.
    EXPECT_EQ(QStringLiteral("26.000"), namedChild<QLineEdit>(dialog, "cumulativeTimeEdt")->text());
    EXPECT_EQ(QStringLiteral("110.000"), namedChild<QLineEdit>(dialog, "cumulativeFluidVolumeEdt")->text());
    EXPECT_EQ(QStringLiteral("10.000"), namedChild<QLineEdit>(dialog, "cumulativeFluidProppantEdt")->text());
    // the totals follow the rows; Cancel drops the working copy
    selectOnlyRows(namedChild<QTableView>(dialog, "injectionRatesTableView"), {0});
    // Copies the row that counts 25, which takes the time total from 26 to 51. The totals are thus
    // worked out again on a change of the rows, and not just when the dialog opens.
    namedChild<QPushButton>(dialog, "pumpScheduleCloneBt")->click();
    EXPECT_EQ(QStringLiteral("51.000"), namedChild<QLineEdit>(dialog, "cumulativeTimeEdt")->text());
    namedChild<QLineEdit>(dialog, "pumpingScheduleNameEdt")->setText(QStringLiteral("Other"));
    namedChild<QPushButton>(dialog, "cancelBt")->click();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_EQ(before.name, schedule.name);
    EXPECT_EQ(before.rows.size(), schedule.rows.size());
    EXPECT_DOUBLE_EQ(0.5, schedule.fluidTimeStepFactor);
}

// The name check differs by mode. A new schedule is refused when its exact name is a key of the
// model, so ALPHA passes beside Alpha. An edited one is compared without regard to case, and its
// own name is left out, so BETA is fine for Beta.
TEST(PumpingScheduleDialog, okChecksTheNameByModeAndWritesTheSchedule) {
    const QString taken = QStringLiteral(
        "There is another pumping schedule with the same name in the database.\nPlease enter a different name or "
        "quit.");
    const struct {
        const char* what;
        bool edit;
        QString name;
        QString refusal; // empty: accepted
    } cases[] = {
        {"empty name", false, "", "You must enter a pumping schedule name"},
        {"new: a key there", false, "Alpha", QStringLiteral("Unable to add entry. ") + taken},
        {"new: a key in another case", false, "ALPHA", ""},
        {"new: only spaces", false, "  ", ""},
        {"edit: another's name in another case", true, "alpha", taken},
        {"edit: its own name", true, "Beta", ""},
        {"edit: its own name in another case", true, "BETA", ""},
        {"edit: empty name", true, "", "You must enter a pumping schedule name"},
    };
    for (const auto& c : cases) {
        ml::ModelData model = smallModel();
        for (const char* name : {"Alpha", "Beta"})
            model.pumpingSchedules[name].name = name;
        PumpingSchedule fresh;
        // In edit mode the dialog gets the model's own record, which is how its present name can
        // be told from the others. In add mode the schedule lives outside the model.
        PumpingSchedule* schedule = c.edit ? &model.pumpingSchedules["Beta"] : &fresh;
        schedule->rows = {rateRow(1, 0, 1, 0)};
        const QString nameBefore = schedule->name;
        PumpingScheduleDlg dialog(&model, c.edit, schedule, false, nullptr);
        namedChild<QLineEdit>(dialog, "pumpingScheduleNameEdt")->setText(c.name);
        namedChild<QComboBox>(dialog, "fluidTypeCb")->setCurrentIndex(1);
        namedChild<QDoubleSpinBox>(dialog, "fluidTimeStepFactorDsb")->setValue(2.5);
        selectOnlyRows(namedChild<QTableView>(dialog, "injectionRatesTableView"), {0});
        // Deletes the one row in the dialog's working copy. After OK the schedule must have no
        // rows; after a refusal it must still have one, which shows that the write waits for the
        // check.
        namedChild<QPushButton>(dialog, "pumpScheduleDeleteBt")->click();
        const Box box = answerBox([&] { namedChild<QPushButton>(dialog, "okBt")->click(); });
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(box.title.isEmpty()) << c.what << ": " << box.text.toStdString();
            EXPECT_EQ(QDialog::Accepted, dialog.result()) << c.what;
            // OK writes the name into the record itself. Moving the record to a new key in the
            // model is the library dialog's part and is tested there.
            EXPECT_EQ(c.name, schedule->name) << c.what;
            EXPECT_EQ(QStringLiteral("Water"), schedule->fluidType) << c.what;
            EXPECT_DOUBLE_EQ(2.5, schedule->fluidTimeStepFactor) << c.what;
            EXPECT_TRUE(schedule->rows.empty()) << c.what;
        } else {
            EXPECT_EQ(QStringLiteral("Invalid Entry"), box.title) << c.what;
            EXPECT_EQ(c.refusal, box.text) << c.what;
            EXPECT_NE(QDialog::Accepted, dialog.result()) << c.what;
            EXPECT_EQ(nameBefore, schedule->name) << c.what;
            EXPECT_EQ(1u, schedule->rows.size()) << c.what;
        }
    }
}

// Uses the drop table directly, without a real drag: dropLabel and dropUrls are called as a drop
// would call them. Each label dropped appends a column named after its text.
TEST(DropTable, labelsNameColumnsInDropOrderAndFilesAreHandedOn) {
    QWidget box;
    DropTableView table(&box);
    QStandardItemModel items(0, 0, &table);
    table.setModel(&items);
    // Has to come before the spy is created, since QSignalSpy can record arguments only of types
    // known to the meta-object system.
    qRegisterMetaType<const QMimeData*>();
    QSignalSpy changed(&table, &DropTableView::changed);
    QSignalSpy files(&table, &DropTableView::readFile);
    DragLabel volume(QStringLiteral("Fluid Volume"), &box);
    DragLabel skip(QStringLiteral("Skip"), &box);
    box.show();
    table.dropLabel(&volume);
    table.dropLabel(&skip);
    // The same label a second time. Skip may name several columns and stays available, while a
    // quantity such as Fluid Volume fits one column and is hidden once used.
    table.dropLabel(&skip);
    EXPECT_EQ(QStringList({"Fluid Volume", "Skip", "Skip"}), table.columnLabels);
    EXPECT_EQ(3, items.columnCount());
    EXPECT_EQ(QStringLiteral("Skip"), items.headerData(2, Qt::Horizontal).toString());
    EXPECT_TRUE(volume.isHidden());
    EXPECT_FALSE(skip.isHidden());
    // clear empties the names only
    table.clear();
    EXPECT_TRUE(table.columnLabels.isEmpty());
    // The model keeps its three columns after clear. A caller that wants an empty table must reset
    // the model too, as the import dialog does on Reset.
    EXPECT_EQ(3, items.columnCount());
    EXPECT_EQ(QPalette::Dark, table.backgroundRole());
    ASSERT_EQ(1, changed.count());
    // A cleared table reports changed with a null pointer, so a receiver has to allow for missing
    // data.
    EXPECT_EQ(nullptr, changed.at(0).at(0).value<const QMimeData*>());
    // the first local file of a drop; none for other URLs
    table.dropUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.csv")), QUrl::fromLocalFile(QStringLiteral("/tmp/b"))});
    // Neither a web address nor an empty list yields a local file, so the count of readFile
    // signals stays at the 1 from the call before.
    table.dropUrls({QUrl(QStringLiteral("http://example.org/a.csv"))});
    table.dropUrls({});
    ASSERT_EQ(1, files.count());
    EXPECT_EQ(QStringLiteral("/tmp/a.csv"), files.at(0).at(0).toString());
    EXPECT_FALSE(QPixmap(QStringLiteral(":/hf/drop.png")).isNull()) << "the drag's picture";
}

// The dialog turns a library schedule into an entry of the simulation sequence. The choice of a
// schedule fills the default labels, and save copies those defaults into the entry along with the
// form's own inputs.
TEST(ScheduleToSequenceDialog, defaultsOfTheChosenScheduleAndSave) {
    ml::ModelData model = smallModel();
    model.useFieldUnits = true;
    PumpingSchedule& main = model.pumpingSchedules["Main"];
    main.name = "Main";
    main.fluidType = "Gel";
    main.fluidTimeStepFactor = 0.25;
    main.rows = {rateRow(10, 0, 0, 0), rateRow(20, 0, 0, 0)};
    model.pumpingSchedules["Empty"].name = "Empty";

    ml::InjectionSequence entry;
    entry.pumpingSchedule = "main"; // not the case of Main: the first schedule
    entry.startTime = 2;
    // 2 matches neither option, so both radio buttons start unchecked. Once the simplified one is
    // picked, save writes 1.
    entry.fluidFlowType = 2;
    entry.addClusterPluggingBalls = true;
    entry.clusterPluggingBallsNumber = 7;
    entry.wellStages = {{"W1", "S1"}};
    // A lower bound for the start time, passed by pointer; the next test passes null for no bound.
    // The entry's own start of 2 is raised to 5, and so is a later attempt to set 1.
    const double minimum = 5;
    PumpingSchedule2SimSeqDlg dialog(true, &model, &entry, &minimum, nullptr);
    EXPECT_EQ(QStringLiteral("Select pumping schedule"), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("Start time (min)"), namedChild<QLabel>(dialog, "startTimeLbl")->text());
    EXPECT_EQ(QStringLiteral("Pumping time (min)"), namedChild<QLabel>(dialog, "pumpTimeLbl")->text());
    EXPECT_EQ(QStringLiteral("Empty"), namedChild<QComboBox>(dialog, "pumpingScheduleCb")->currentText());
    EXPECT_EQ(QStringLiteral("0.00000"), namedChild<QLabel>(dialog, "defaultPumpingLbl")->text());
    EXPECT_DOUBLE_EQ(5.0, namedChild<QDoubleSpinBox>(dialog, "startTimeDsb")->value()) << "not before the minimum";
    namedChild<QDoubleSpinBox>(dialog, "startTimeDsb")->setValue(1);
    EXPECT_DOUBLE_EQ(5.0, namedChild<QDoubleSpinBox>(dialog, "startTimeDsb")->value());
    EXPECT_FALSE(namedChild<QRadioButton>(dialog, "fullFlowRb")->isChecked());
    EXPECT_FALSE(namedChild<QRadioButton>(dialog, "simplifiedFlagRb")->isChecked());
    EXPECT_FALSE(namedChild<QCheckBox>(dialog, "simplifiedPresGradFlagCbx")->isEnabled());
    EXPECT_TRUE(namedChild<QSpinBox>(dialog, "totalInjectedBallsSb")->isEnabled());
    // Index 1 is Main. Its rows last 10 and 20, so the default pumping time becomes 30, shown with
    // five decimals, and fluid and step factor follow from the same record.
    namedChild<QComboBox>(dialog, "pumpingScheduleCb")->setCurrentIndex(1);
    EXPECT_EQ(QStringLiteral("30.00000"), namedChild<QLabel>(dialog, "defaultPumpingLbl")->text());
    EXPECT_EQ(QStringLiteral("Gel"), namedChild<QLabel>(dialog, "defaultFluidTypeLbl")->text());
    EXPECT_EQ(QStringLiteral("0.250000"), namedChild<QLabel>(dialog, "defaultFluidTimeStepFactorLbl")->text());
    namedChild<QCheckBox>(dialog, "plugMostProducingClustersChk")->setChecked(false);
    EXPECT_FALSE(namedChild<QSpinBox>(dialog, "totalInjectedBallsSb")->isEnabled());
    // The pressure gradient box depends on this choice and can be ticked from here on.
    namedChild<QRadioButton>(dialog, "simplifiedFlagRb")->setChecked(true);
    EXPECT_TRUE(namedChild<QCheckBox>(dialog, "simplifiedPresGradFlagCbx")->isEnabled());
    namedChild<QCheckBox>(dialog, "simplifiedPresGradFlagCbx")->setChecked(true);
    namedChild<QDoubleSpinBox>(dialog, "startTimeDsb")->setValue(8);
    namedChild<QPushButton>(dialog, "saveBt")->click();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(QStringLiteral("Main"), entry.pumpingSchedule);
    EXPECT_DOUBLE_EQ(8.0, entry.startTime);
    EXPECT_DOUBLE_EQ(30.0, entry.pumpingTime);
    EXPECT_EQ(QStringLiteral("Gel"), entry.fluidType);
    EXPECT_DOUBLE_EQ(0.25, entry.fluidTimeStepFactor);
    EXPECT_EQ(1, entry.fluidFlowType);
    EXPECT_TRUE(entry.simplifiedPressureGradient);
    EXPECT_FALSE(entry.addClusterPluggingBalls);
    EXPECT_EQ(7, entry.clusterPluggingBallsNumber) << "taken from the disabled box too";
    // The dialog has no input for the well stages, so save must leave the list it found.
    EXPECT_EQ(1, entry.wellStages.size());
}

// With no schedules in the model there is nothing to choose, yet save still goes through and
// writes fallback values. The first, not editable dialog blocks Save and leaves Cancel usable.
TEST(ScheduleToSequenceDialog, anEmptyLibraryAndAnEntryNotEditable) {
    ml::ModelData model = smallModel();
    ml::InjectionSequence entry;
    entry.pumpingSchedule = "Gone";
    entry.fluidFlowType = 2;
    entry.pumpingTime = 4;
    {
        PumpingSchedule2SimSeqDlg dialog(false, &model, &entry, nullptr, nullptr);
        EXPECT_FALSE(namedChild<QPushButton>(dialog, "saveBt")->isEnabled());
        EXPECT_TRUE(namedChild<QPushButton>(dialog, "cancelBt")->isEnabled());
        EXPECT_EQ(QStringLiteral("Start time (sec)"), namedChild<QLabel>(dialog, "startTimeLbl")->text());
    }
    PumpingSchedule2SimSeqDlg dialog(true, &model, &entry, nullptr, nullptr);
    EXPECT_EQ(0, namedChild<QComboBox>(dialog, "pumpingScheduleCb")->count());
    // With no schedule chosen these labels keep the texts they have in the form, since nothing
    // replaces them with a number.
    EXPECT_EQ(QStringLiteral("Default Pumping time "), namedChild<QLabel>(dialog, "defaultPumpingLbl")->text());
    EXPECT_EQ(QStringLiteral("Def. fluid time step factor"),
              namedChild<QLabel>(dialog, "defaultFluidTimeStepFactorLbl")->text());
    // Clears the schedule name that no longer exists and stores "none" as the fluid and 1 as the
    // step factor. The pumping time stays 4, because there is no schedule to take one from.
    namedChild<QPushButton>(dialog, "saveBt")->click();
    EXPECT_TRUE(entry.pumpingSchedule.isEmpty());
    EXPECT_EQ(2, entry.fluidFlowType) << "neither option picked";
    EXPECT_EQ(QStringLiteral("none"), entry.fluidType);
    EXPECT_DOUBLE_EQ(1.0, entry.fluidTimeStepFactor);
    EXPECT_DOUBLE_EQ(4.0, entry.pumpingTime);
}

namespace {

// The text import over a model holding the schedule "Main".
struct TextImport {
    // The dialog is built before the body adds "Main" to the model. The duplicate name check
    // therefore has to look in the model at the time of saving; a list taken at construction would
    // miss it.
    TextImport() : dialog(&model, &schedule, false, nullptr) { model.pumpingSchedules["Main"].name = "Main"; }
    // Drops the labels with these captions, in order.
    void name(const QStringList& captions) {
        for (const QString& caption : captions) {
            QLabel* label = nullptr;
            for (QLabel* l : dialog.findChildren<QLabel*>())
                if (l->text() == caption && qobject_cast<DragLabel*>(l)) label = l;
            ASSERT_NE(nullptr, label) << caption.toStdString();
            // Column order is drop order, so the order of the captions decides which field of a
            // pasted line goes where.
            dialog.table()->dropLabel(label);
        }
    }
    // Pastes text, answering a question with button.
    Box paste(const QString& text, const QString& button = QStringLiteral("Yes")) {
        // The dialog reads the application's clipboard, so this overwrites what was there. The
        // text remains afterwards and can be read by a later paste.
        QApplication::clipboard()->setText(text);
        return answerBox([this] { namedChild<QPushButton>(dialog, "pasteBt")->click(); }, button);
    }
    // The cells as shown, for comparison with the stored row. They hold what was read, after
    // conversion; quantities that were computed go into the row and not into the table.
    QStringList rowCells(int row) const {
        QStringList cells;
        for (int c = 0; c < dialog.items()->columnCount(); ++c)
            cells << dialog.items()->index(row, c).data().toString();
        return cells;
    }
    // Model and schedule stand before the dialog because its constructor takes their addresses.
    // They are also destroyed after it.
    ml::ModelData model;
    PumpingSchedule schedule;
    PumpingScheduleImportDlg dialog;
};

// The nine captions that can be used once, in the order of the fields in the full test line. The
// dialog has ten labels: these and Skip.
const QStringList allColumns{"Pumping Time", "Initial Pump Rate", "Final Pump Rate",
                             "Fluid Volume", "Initial Prop Conc", "Final Prop Conc",
                             "Fluid Type",   "Proppant Type",     "Proppant Size"};

} // namespace

// Starts without columns, where a paste must warn and read nothing, then names the nine quantities
// and follows a line into the row and the table.
TEST(PumpingScheduleTextImport, formAndAFullLine) {
    TextImport t;
    t.dialog.show();
    EXPECT_EQ(QStringLiteral("Pumping Schedule Import Text Dialog"), t.dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("pumpingScheduleTableView"), t.dialog.table()->objectName());
    EXPECT_TRUE(t.dialog.table()->acceptDrops());
    EXPECT_EQ(10, t.dialog.findChildren<DragLabel*>().size());
    for (QRadioButton* none : {namedChild<QRadioButton>(t.dialog, "timeNoConvertRb"),
                               namedChild<QRadioButton>(t.dialog, "fluidVoulmeNoConvertRb"),
                               namedChild<QRadioButton>(t.dialog, "rateNoConvertRb"),
                               namedChild<QRadioButton>(t.dialog, "propConcNoConvertRb")})
        EXPECT_TRUE(none->isChecked());
    // no column named: a warning, nothing read
    const Box warning = t.paste(QStringLiteral("1,2"), QStringLiteral("OK"));
    EXPECT_EQ(QStringLiteral("Warning"), warning.title);
    EXPECT_EQ(QStringLiteral("Please drag import items to table"), warning.text);
    EXPECT_TRUE(t.schedule.rows.empty());

    t.name(allColumns);
    // After the drops the nine named labels are hidden and Skip is still there. The comparison of
    // the two flags checks both directions in one line.
    for (DragLabel* label : t.dialog.findChildren<DragLabel*>())
        EXPECT_EQ(label->text() != QLatin1String("Skip"), label->isHidden()) << label->text().toStdString();
    // The line break at the end must not count as another line: one row results and no question is
    // asked.
    EXPECT_TRUE(t.paste(QStringLiteral("10,20,25,100,0.5,1,Slickwater,Sand,40/70\n")).title.isEmpty());
    ASSERT_EQ(1u, t.schedule.rows.size());
    const InjectionRate& r = t.schedule.rows[0];
    EXPECT_DOUBLE_EQ(0.0, r.startTime);
    EXPECT_DOUBLE_EQ(10.0, r.finishTime);
    EXPECT_DOUBLE_EQ(20.0, r.initialValue);
    EXPECT_DOUBLE_EQ(25.0, r.finalValue);
    EXPECT_DOUBLE_EQ(100.0, r.fluidVolume);
    EXPECT_DOUBLE_EQ(0.5, r.initialProppantConcentration);
    EXPECT_DOUBLE_EQ(1.0, r.finalProppantConcentration);
    // No column carries the boundary condition, so imported rows keep the kind 0, an injection
    // rate.
    EXPECT_EQ(0, r.boundaryConditionType);
    EXPECT_EQ(QStringList({"Slickwater", "Sand", "40/70"}), QStringList({r.fluidType, r.proppantType, r.proppantSize}));
    EXPECT_EQ(QStringList({"10.00000", "20.00000", "25.00000", "100.00000", "0.50000", "1.00000", "Slickwater", "Sand",
                           "40/70"}),
              t.rowCells(0));
    // rows accumulate; Reset empties rows, table and names and shows the labels again
    t.paste(QStringLiteral("10;20;25;100;0.5;1;A;B;C"));
    // The second paste used semicolons where the first used commas. Both are separators, and the
    // new row is appended to the earlier one.
    EXPECT_EQ(2u, t.schedule.rows.size());
    EXPECT_EQ(2, t.dialog.items()->rowCount());
    namedChild<QPushButton>(t.dialog, "resetBt")->click();
    EXPECT_TRUE(t.schedule.rows.empty());
    EXPECT_EQ(0, t.dialog.items()->rowCount());
    EXPECT_EQ(0, t.dialog.items()->columnCount());
    EXPECT_TRUE(t.dialog.table()->columnLabels.isEmpty());
    for (DragLabel* label : t.dialog.findChildren<DragLabel*>())
        EXPECT_FALSE(label->isHidden()) << label->text().toStdString();
}

// The column import's paste refuses a clipboard with a line longer than the
// file imports' cap, reading none of its rows.
TEST(PumpingScheduleTextImport, aClipboardLineOverTheCapIsRefused) {
    TextImport t;
    t.name({"Pumping Time", "Initial Pump Rate"});
    // The second line is the two characters "3," plus a run as long as the cap, so it is two over
    // it. The first line is well formed, and its absence from the rows shows that the lengths are
    // checked before reading starts.
    const Box box =
        t.paste(QStringLiteral("1,2\n3,") + QString(maxDelimitedLineChars, QLatin1Char('4')), QStringLiteral("OK"));
    EXPECT_EQ(QStringLiteral("Error reading data"), box.title);
    EXPECT_EQ(QStringLiteral("Line 2 of the clipboard is too long."), box.text);
    EXPECT_EQ(0, t.dialog.items()->rowCount());
    EXPECT_TRUE(t.schedule.rows.empty());
}

// Each case is one pasted line under its own columns. Time and volume fill in for each other
// through the final rate: 100 / 25 = 4 and 10 * 25 = 250. With an initial rate alone the time
// stays 0, not 100 / 20.
TEST(PumpingScheduleTextImport, missingQuantitiesConversionsAndSplitting) {
    const struct {
        const char* what;
        QStringList columns;
        const char* conversion;
        QString line;
        // The values expected in the row, in converted units: 2.5 minutes become 150 seconds.
        // Quantities that were neither given nor computable are 0.
        double time, initial, final, volume, concentration;
        // One cell per named column, with five decimals for numbers. A word under Skip shows as
        // 0.00000 and does no harm. In "1,,2" the empty field is dropped, so the 2 belongs to the
        // second column, and the volume becomes 1 * 2.
        QStringList cells;
    } cases[] = {
        {"time from volume",
         {"Fluid Volume", "Final Pump Rate"},
         nullptr,
         "100,25",
         4,
         0,
         25,
         100,
         0,
         {"100.00000", "25.00000"}},
        {"volume from time",
         {"Pumping Time", "Final Pump Rate"},
         nullptr,
         "10,25",
         10,
         0,
         25,
         250,
         0,
         {"10.00000", "25.00000"}},
        {"no final rate: no time",
         {"Fluid Volume", "Initial Pump Rate"},
         nullptr,
         "100,20",
         0,
         20,
         0,
         100,
         0,
         {"100.00000", "20.00000"}},
        {"minute to second", {"Pumping Time"}, "convertMin2SecRb", "2.5", 150, 0, 0, 0, 0, {"150.00000"}},
        {"bbl/min to m3/s", {"Initial Pump Rate"}, "convertBblMin2m3secRb", "100", 0, 0.26497882, 0, 0, 0, {"0.26498"}},
        {"lbm/gal to kg/m3", {"Initial Prop Conc"}, "convertlbmgal2kgm3Rb", "2", 0, 0, 0, 0, 239.652854, {"239.65285"}},
        {"a word in a skipped column",
         {"Skip", "Pumping Time"},
         nullptr,
         "word\t3",
         3,
         0,
         0,
         0,
         0,
         {"0.00000", "3.00000"}},
        {"empty fields never count",
         {"Pumping Time", "Final Pump Rate"},
         nullptr,
         "1,,2",
         1,
         0,
         2,
         2,
         0,
         {"1.00000", "2.00000"}},
        {"blanks inside a line separate nothing",
         {"Pumping Time", "Fluid Type"},
         nullptr,
         " 3;a b ",
         3,
         0,
         0,
         0,
         0,
         {"3.00000", "a b"}},
    };
    for (const auto& c : cases) {
        TextImport t;
        t.name(c.columns);
        // Must be set before the paste, since the conversion is applied while the text is read:
        // the cells show converted numbers as well. A null entry leaves the "no conversion"
        // buttons on.
        if (c.conversion) namedChild<QRadioButton>(t.dialog, c.conversion)->setChecked(true);
        const Box box = t.paste(c.line);
        EXPECT_TRUE(box.title.isEmpty()) << c.what;
        ASSERT_EQ(1u, t.schedule.rows.size()) << c.what;
        const InjectionRate& r = t.schedule.rows[0];
        EXPECT_NEAR(c.time, r.finishTime, 1e-12) << c.what;
        EXPECT_NEAR(c.initial, r.initialValue, 1e-12) << c.what;
        EXPECT_NEAR(c.final, r.finalValue, 1e-12) << c.what;
        EXPECT_NEAR(c.volume, r.fluidVolume, 1e-12) << c.what;
        // A wider tolerance than above, because the expected concentration is written with six
        // decimals.
        EXPECT_NEAR(c.concentration, r.initialProppantConcentration, 1e-6) << c.what;
        EXPECT_EQ(c.cells, t.rowCells(0)) << c.what;
    }
}

// A line in the middle with a wrong number of fields leads to a question, and the answer decides
// whether reading goes on. A short last line is dropped without asking, even when it is the one
// line there is.
TEST(PumpingScheduleTextImport, linesOfAnotherFieldCountAsk) {
    const QStringList five{"Pumping Time", "Initial Pump Rate", "Final Pump Rate", "Fluid Volume", "Skip"};
    const struct {
        const char* what;
        QString text;
        QString answer;
        QString question; // empty: none asked
        // Going on keeps the short line as a row of its own, so three lines give 3. Stopping keeps
        // what was read before it, here 1.
        size_t rows;
    } cases[] = {
        {"short middle line, go on", "1,2,3,4,5\n6,7,8\n1,2,3,4,5\n", "Yes",
         "Line 2: 6,7,8.\nExpecting 5 values, read 3 values. Do you want to continue?", 3},
        {"short middle line, stop", "1,2,3,4,5\n6,7,8\n1,2,3,4,5\n", "No",
         "Line 2: 6,7,8.\nExpecting 5 values, read 3 values. Do you want to continue?", 1},
        {"blank middle line, go on", "1,2,3,4,5\n\n1,2,3,4,5", "Yes",
         "Line 2: .\nExpecting 5 values, read 0 values. Do you want to continue?", 3},
        {"short last line dropped", "1,2,3,4,5\n6,7", "Yes", "", 1},
        {"only line short", "6,7", "Yes", "", 0},
    };
    for (const auto& c : cases) {
        TextImport t;
        t.name(five);
        const Box box = t.paste(c.text, c.answer);
        // The text is empty where no question came up, so this line also checks that a short last
        // line is dropped in silence.
        EXPECT_EQ(c.question, box.text) << c.what;
        if (!c.question.isEmpty()) {
            EXPECT_EQ(QStringLiteral("Error reading data"), box.title) << c.what;
        }
        EXPECT_EQ(c.rows, t.schedule.rows.size()) << c.what;
        EXPECT_EQ(int(c.rows), t.dialog.items()->rowCount()) << c.what;
    }
    // the short line taken: its fields as far as they go, the rest computed
    TextImport t;
    t.name(five);
    // The middle line gives time 6, initial rate 7 and final rate 8. Its volume is missing and is
    // worked out as for a complete line: 6 * 8 = 48.
    t.paste(QStringLiteral("1,2,3,4,5\n6,7,8\n1,2,3,4,5"));
    ASSERT_EQ(3u, t.schedule.rows.size());
    EXPECT_DOUBLE_EQ(6.0, t.schedule.rows[1].finishTime);
    EXPECT_DOUBLE_EQ(48.0, t.schedule.rows[1].fluidVolume) << "6 x final rate 8";
}

TEST(PumpingScheduleTextImport, aFileIsReadThroughTheClipboardAndSaveChecksTheName) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QFile::WriteOnly));
        f.write("3,4\n5,6\n");
    }
    TextImport t;
    t.name({"Pumping Time", "Final Pump Rate"});
    // Text that must be gone afterwards, which shows that the file really passed through the
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    // Emits the table's signal by hand, as a dropped file would, and so also checks that the
    // dialog is connected to it.
    emit t.dialog.table()->readFile(path);
    EXPECT_EQ(QStringLiteral("3,4\n5,6\n"), QApplication::clipboard()->text());
    ASSERT_EQ(2u, t.schedule.rows.size());
    // The second line has time 5 and final rate 6, so its volume is computed as 30.
    EXPECT_DOUBLE_EQ(30.0, t.schedule.rows[1].fluidVolume);
    // a file that does not open: the clipboard is read as it is
    t.dialog.readFileToClipboard(dir.filePath(QStringLiteral("none.csv")));
    // The clipboard still holds the two lines of the first file. They are read a second time and
    // appended, which takes the rows from 2 to 4.
    EXPECT_EQ(4u, t.schedule.rows.size());

    const QString taken = QStringLiteral(
        "Unable to add entry. There is another Pumping Schedule with the same name in the database.\nPlease enter a "
        "different name or quit.");
    // The names are tried in turn on one dialog, so the accepted one has to come last. The check
    // is case sensitive: "main" passes although the model has "Main".
    const struct {
        QString name;
        QString refusal;
    } cases[] = {{"", "You must enter a Pumping Schedule name"}, {"Main", taken}, {"main", ""}};
    for (const auto& c : cases) {
        namedChild<QLineEdit>(t.dialog, "nameEdt")->setText(c.name);
        const Box box = answerBox([&] { namedChild<QPushButton>(t.dialog, "saveBt")->click(); });
        EXPECT_EQ(c.refusal, box.text) << c.name.toStdString();
        // The result of a QDialog starts as Rejected, so a refused save that leaves the dialog
        // open also reads as Rejected here.
        EXPECT_EQ(c.refusal.isEmpty() ? QDialog::Accepted : QDialog::Rejected, t.dialog.result())
            << c.name.toStdString();
    }
    EXPECT_EQ(QStringLiteral("main"), t.schedule.name);
}

namespace {

// Three schedules, two of which differ in case alone, so that a lookup ignoring case would mix
// them up. They go in as b, B, A and are listed as A, B, b.
ml::ModelData libraryModel() {
    ml::ModelData model = smallModel();
    model.proppant.particleDensity = 2;
    for (const char* name : {"b", "B", "A"}) {
        PumpingSchedule& s = model.pumpingSchedules[name];
        s.name = name;
        s.fluidType = "Water";
        s.fluidTimeStepFactor = 0.25;
    }
    // This row lasts 100 / 4 = 25 and the next one 10, together 35. The volumes are 100 and 10 * 2
    // = 20, together 120. The proppant is the mean 2 times 100 divided by the density 2, which is
    // 100.
    InjectionRate r = rateRow(0, 0, 4, 100);
    r.initialProppantConcentration = 1;
    r.finalProppantConcentration = 3;
    model.pumpingSchedules["A"].rows = {r, rateRow(10, 0, 2, 0)};
    return model;
}

// Answers the schedule dialog: names the schedule, adds one row of pump
// time 2 and volume 3 when addRow, and presses OK.
modal::Answer answerSchedule(const QString& name, bool addRow) {
    // Captures by value, because the lambda runs after this function has returned and its
    // parameters are gone.
    return modal::answer([name, addRow](QWidget* w) {
        auto* d = qobject_cast<PumpingScheduleDlg*>(w);
        ASSERT_NE(nullptr, d) << w->metaObject()->className();
        if (addRow) {
            // The row dialog opens on top of the schedule dialog and blocks the click on Add. Its
            // answer must exist before that click and live until it returns, hence the named
            // variable in this block.
            auto row = modal::answer(
                [](QWidget* r) {
                    auto* rd = qobject_cast<PumpingScheduleItemDlg*>(r);
                    ASSERT_NE(nullptr, rd);
                    namedChild<QDoubleSpinBox>(*rd, "pumpTimeDsb")->setValue(2);
                    namedChild<QDoubleSpinBox>(*rd, "fluidVolumeDsb")->setValue(3);
                    namedChild<QPushButton>(*rd, "saveBt")->click();
                },
                d);
            namedChild<QPushButton>(*d, "pumpScheduleAddBt")->click();
        }
        namedChild<QLineEdit>(*d, "pumpingScheduleNameEdt")->setText(name);
        namedChild<QPushButton>(*d, "okBt")->click();
    });
}

} // namespace

// A single dialog goes through add, rename, delete and clone, so the row numbers depend on the
// steps before. Both the table and the model's map are checked after a change, since the dialog
// has to keep them in step.
TEST(PumpingScheduleLibrary, rowsAddEditDeleteCloneAndOneSignalOnClose) {
    ml::ModelData model = libraryModel();
    QWidget parent;
    // Declared outside the dialog's block because the signal is sent while the dialog is being
    // destroyed, and the count is read after that.
    std::unique_ptr<QSignalSpy> closed;
    {
        EditPumpingScheduleDlg dialog(&model, false, &parent);
        closed = std::make_unique<QSignalSpy>(dialog.item(), &EditPumpingScheduleItem::pumpingSchedulePropertyChanged);
        EXPECT_EQ(QStringLiteral("Pumping Schedule Items"), dialog.windowTitle());
        // Equal minimum and maximum sizes mean that the dialog cannot be resized.
        EXPECT_EQ(QSize(770, 556), dialog.minimumSize());
        EXPECT_EQ(QSize(770, 556), dialog.maximumSize());
        QTableView* view = namedChild<QTableView>(dialog, "pumpingScheduleTableView");
        EXPECT_EQ(QStringList({"Name", "Fluid Type", "Fluid Time Stp Fctr", "# items", "Time (sec)",
                               "Fluid Volume (m3)", "Proppant Volume (m3)"}),
                  [&] {
                      QStringList h;
                      for (int c = 0; c < view->model()->columnCount(); ++c)
                          h << headerText(view, c);
                      return h;
                  }());
        ASSERT_EQ(3, view->model()->rowCount());
        // The last three cells are computed: 25 + 10, 100 + 20, and the first row's proppant of
        // 100.
        EXPECT_EQ(QStringList({"A", "Water", "0.25", "2", "35.000", "120.000", "100.000"}), [&] {
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells << cellText(view, 0, c);
            return cells;
        }());
        EXPECT_EQ(QStringLiteral("B"), cellText(view, 1, 0));
        EXPECT_EQ(QStringLiteral("b"), cellText(view, 2, 0));

        // add: cancelled, then accepted with one row
        {
            auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); });
            namedChild<QPushButton>(dialog, "addBt")->click();
        }
        EXPECT_EQ(3u, model.pumpingSchedules.size());
        {
            auto answer = answerSchedule(QStringLiteral("New"), true);
            namedChild<QPushButton>(dialog, "addBt")->click();
        }
        ASSERT_EQ(1u, model.pumpingSchedules.count("New"));
        EXPECT_EQ(1u, model.pumpingSchedules.at("New").rows.size());
        EXPECT_DOUBLE_EQ(1.0, model.pumpingSchedules.at("New").fluidTimeStepFactor);
        // The new schedule goes to the end of the table. Sorted by name it would stand before b,
        // so rows added while the dialog is open are not put in key order.
        EXPECT_EQ(QStringLiteral("New"), cellText(view, 3, 0));
        EXPECT_EQ(QStringLiteral("1"), cellText(view, 3, 3));
        // edit: renaming A to C moves the record and keeps the row in place
        {
            // Both the key and the name field must change, and the rows must move with the record.
            // The answer adds no row, so the two from A are expected under C.
            auto answer = answerSchedule(QStringLiteral("C"), false);
            emit view->doubleClicked(view->model()->index(0, 2));
        }
        EXPECT_EQ(QStringLiteral("C"), cellText(view, 0, 0));
        EXPECT_EQ(0u, model.pumpingSchedules.count("A"));
        ASSERT_EQ(1u, model.pumpingSchedules.count("C"));
        EXPECT_EQ(QStringLiteral("C"), model.pumpingSchedules.at("C").name);
        EXPECT_EQ(2u, model.pumpingSchedules.at("C").rows.size());
        // delete B and New, then clone b
        selectOnlyRows(view, {1, 3});
        // The order is C, B, b, New at this point, so rows 1 and 3 are B and New. C and b remain,
        // which makes b row 1 for the clone.
        namedChild<QPushButton>(dialog, "deleteBt")->click();
        EXPECT_EQ(0u, model.pumpingSchedules.count("B"));
        EXPECT_EQ(0u, model.pumpingSchedules.count("New"));
        ASSERT_EQ(2, view->model()->rowCount());
        selectOnlyRows(view, {1});
        namedChild<QPushButton>(dialog, "cloneBt")->click();
        ASSERT_EQ(3, view->model()->rowCount());
        const QString clone = cellText(view, 2, 0);
        // The clone's name contains the time of day down to the millisecond, so it can be matched
        // by pattern but not compared with a fixed text.
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("^b-\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d-clone$")).match(clone).hasMatch())
            << clone.toStdString();
        ASSERT_EQ(1u, model.pumpingSchedules.count(clone.toStdString()));
        EXPECT_EQ(clone, model.pumpingSchedules.at(clone.toStdString()).name);
        EXPECT_DOUBLE_EQ(0.25, model.pumpingSchedules.at(clone.toStdString()).fluidTimeStepFactor);
        // Four kinds of change have been made and no signal has been sent yet. The one signal
        // comes as the block ends.
        EXPECT_EQ(0, closed->count());
    }
    EXPECT_EQ(1, closed->count()) << "once, when the dialog closes, however many changes";
}

TEST(PumpingScheduleLibrary, textImportAddsOneScheduleAndMarksNothing) {
    ml::ModelData model = libraryModel();
    // Runs the same import twice over one model, once cancelled and once saved, and returns the
    // number of rows in the library table.
    auto run = [&](bool save) {
        EditPumpingScheduleDlg dialog(&model, false, nullptr);
        auto answer = modal::answer([save](QWidget* w) {
            auto* d = qobject_cast<PumpingScheduleImportDlg*>(w);
            ASSERT_NE(nullptr, d) << w->metaObject()->className();
            // Takes the labels in the order in which findChildren returns them, not in the order
            // of the names in the condition.
            for (QLabel* l : d->findChildren<DragLabel*>())
                if (l->text() == QLatin1String("Pumping Time") || l->text() == QLatin1String("Fluid Volume"))
                    d->table()->dropLabel(l);
            QApplication::clipboard()->setText(QStringLiteral("1,2\n3,4"));
            namedChild<QPushButton>(*d, "pasteBt")->click();
            namedChild<QLineEdit>(*d, "nameEdt")->setText(QStringLiteral("Pasted"));
            (save ? namedChild<QPushButton>(*d, "saveBt") : namedChild<QPushButton>(*d, "cancelBt"))->click();
        });
        namedChild<QPushButton>(dialog, "generateBt")->click();
        // Holds for both runs: adding a schedule through the text import does not set the item's
        // change mark, although the model has a new record.
        EXPECT_FALSE(dialog.item()->isChanged());
        return namedChild<QTableView>(dialog, "pumpingScheduleTableView")->model()->rowCount();
    };
    // The import dialog had read its two lines before Cancel, so this shows that the rows stay
    // with the dialog until it is saved.
    EXPECT_EQ(3, run(false));
    EXPECT_EQ(3u, model.pumpingSchedules.size());
    EXPECT_EQ(4, run(true));
    ASSERT_EQ(1u, model.pumpingSchedules.count("Pasted"));
    const PumpingSchedule& s = model.pumpingSchedules.at("Pasted");
    EXPECT_EQ(QStringLiteral("Pasted"), s.name);
    // The text has no schedule-level fluid or step factor, so the record keeps an empty fluid and
    // the default factor 1.
    EXPECT_TRUE(s.fluidType.isEmpty());
    EXPECT_DOUBLE_EQ(1.0, s.fluidTimeStepFactor);
    ASSERT_EQ(2u, s.rows.size());
    // the labels were dropped in the form's order: Fluid Volume, then Pumping Time
    EXPECT_DOUBLE_EQ(3.0, s.rows[1].fluidVolume);
    EXPECT_DOUBLE_EQ(4.0, s.rows[1].finishTime);
}

namespace {

using PumpingScheduleLibraryShell = ShellFixture;

} // namespace

// Writes a second dataset to a file and imports its schedules. Of the two, Aside is a free name
// and keeps it, while Main is taken and comes in as a clone beside the existing one.
TEST_F(PumpingScheduleLibraryShell, importFromAnotherDatasetClonesTakenNames) {
    QTemporaryDir dir;
    ml::ModelData other;
    ml::BatchSimulation batch;
    // The sample supplies a complete dataset to put the two schedules into. It has none of its
    // own, so it serves further down as the file that adds nothing.
    QFile sample(QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml"));
    ASSERT_TRUE(sample.open(QFile::ReadOnly | QFile::Text));
    ASSERT_TRUE(ml::Kernel::loadXmlFile(sample, &other, &batch, nullptr).first().isEmpty());
    PumpingSchedule main;
    main.name = "Main";
    main.fluidType = "Slick";
    main.fluidTimeStepFactor = 0.5;
    main.rows = {rateRow(10, 1, 2, 30), rateRow(5, 0, 1, 0)};
    other.pumpingSchedules["Main"] = main;
    other.pumpingSchedules["Aside"].name = "Aside";
    const QString path = dir.filePath(QStringLiteral("other.xml"));
    QFile file(path);
    QString error;
    ASSERT_TRUE(ml::Kernel::me_->saveXmlFile(file, &other, &batch, nullptr, error)) << error.toStdString();

    ml::ModelData model = libraryModel();
    model.pumpingSchedules["Main"].name = "Main";
    // Differs from the 0.5 of the Main in the file, so the end of the test can tell whether the
    // existing record was overwritten.
    model.pumpingSchedules["Main"].fluidTimeStepFactor = 3;
    EditPumpingScheduleDlg dialog(&model, false, nullptr);
    QTableView* view = namedChild<QTableView>(dialog, "pumpingScheduleTableView");
    // a dataset without schedules adds nothing
    dialog.importFrom(QStringLiteral(DRAVO_SAMPLES "/block-well-small.xml"));
    EXPECT_EQ(4u, model.pumpingSchedules.size());
    EXPECT_EQ(4, view->model()->rowCount());
    dialog.importFrom(path);
    // Four schedules before, two more from the file.
    ASSERT_EQ(6u, model.pumpingSchedules.size());
    EXPECT_EQ(QStringLiteral("Aside"), cellText(view, 4, 0)) << "appended in the other file's order";
    const QString clone = cellText(view, 5, 0);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Main-\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d-clone$")).match(clone).hasMatch())
        << clone.toStdString();
    const PumpingSchedule& imported = model.pumpingSchedules.at(clone.toStdString());
    EXPECT_EQ(clone, imported.name);
    EXPECT_EQ(QStringLiteral("Slick"), imported.fluidType);
    EXPECT_DOUBLE_EQ(0.5, imported.fluidTimeStepFactor);
    ASSERT_EQ(2u, imported.rows.size());
    EXPECT_DOUBLE_EQ(30.0, imported.rows[0].fluidVolume);
    EXPECT_DOUBLE_EQ(3.0, model.pumpingSchedules.at("Main").fluidTimeStepFactor) << "the one there stays";
    // again: both names are taken now
    dialog.importFrom(path);
    // Aside was free the first time and is now taken as well, so both schedules come in under new
    // names, and the count goes from 6 to 8.
    EXPECT_EQ(8u, model.pumpingSchedules.size());
    EXPECT_FALSE(dialog.item()->isChanged());
}

TEST_F(PumpingScheduleLibraryShell, theTextImportAsksForAFileInTheStoredFolder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QFile::WriteOnly));
        f.write("7\n");
    }
    // The prompt opens in the folder stored under this key, so the test sets it to the temporary
    // folder and compares below.
    QSettings().setValue(QStringLiteral("HfGui/path"), dir.path());
    TextImport t;
    t.name({"Pumping Time"});
    Prompt prompt;
    {
        auto answer = answerPrompt(prompt, path);
        namedChild<QPushButton>(t.dialog, "importBt")->click();
    }
    EXPECT_EQ(QStringLiteral("Open File"), prompt.caption);
    // Compared as an absolute path, because the prompt may report the folder in another form than
    // the temporary directory does.
    EXPECT_EQ(QDir(dir.path()).absolutePath(), prompt.folder);
    EXPECT_EQ(QStringList({"text files (*.csv *.dat *.txt)", "All (*.*)"}), prompt.filters);
    ASSERT_EQ(1u, t.schedule.rows.size());
    EXPECT_DOUBLE_EQ(7.0, t.schedule.rows[0].finishTime);
    // a cancelled prompt reads nothing
    {
        // An empty path stands for a cancelled prompt.
        auto answer = answerPrompt(prompt, QString());
        namedChild<QPushButton>(t.dialog, "importBt")->click();
    }
    // The clipboard still holds the 7 of the first import. If a cancel were treated like a file
    // that does not open, that text would be read again and there would be 2 rows.
    EXPECT_EQ(1u, t.schedule.rows.size());
}

// Goes through the main window's action, with three dialogs stacked: library, schedule and row.
// Unlike the imports, a saved row marks the dataset as changed, because the row dialog reports to
// the form.
TEST_F(PumpingScheduleLibraryShell, theMainWindowActionEditsTheModelAndASavedRowMarksTheDataset) {
    globalModelData.pumpingSchedules["Main"].name = "Main";
    // Writing to the global model directly sets no mark. Without this check, a mark left from
    // earlier would make the last expectation meaningless.
    ASSERT_FALSE(manager()->isChanged());
    QString title;
    int shown = -1;
    {
        auto answer = modal::answer([&](QWidget* w) {
            title = w->windowTitle();
            auto* library = qobject_cast<EditPumpingScheduleDlg*>(w);
            ASSERT_NE(nullptr, library) << w->metaObject()->className();
            // Taken before the add, so 1 is the schedule put into the global model above, which
            // shows that the dialog works on that model.
            shown = namedChild<QTableView>(*library, "pumpingScheduleTableView")->model()->rowCount();
            {
                // The inner block ends this answer before OK is pressed on the library, so it
                // covers the schedule dialog alone.
                auto schedule = answerSchedule(QStringLiteral("Added"), true);
                namedChild<QPushButton>(*library, "addBt")->click();
            }
            namedChild<QPushButton>(*library, "okButton")->click();
        });
        // Returns after the library dialog has been closed, so the variables filled by the lambda
        // can be read from here on.
        emit window->emitEditPumpingSchedule();
    }
    EXPECT_EQ(QStringLiteral("Pumping Schedule Items"), title);
    EXPECT_EQ(1, shown);
    ASSERT_EQ(1u, globalModelData.pumpingSchedules.count("Added"));
    EXPECT_EQ(1u, globalModelData.pumpingSchedules.at("Added").rows.size());
    EXPECT_TRUE(manager()->isChanged()) << "the saved row told the form";
    // The model is global and outlives this test, so the schedules are removed for the tests that
    // follow.
    globalModelData.pumpingSchedules.clear();
    // the exit question of the unsaved dataset: not saved
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); });
    // Closing the window is what raises the question, so it has to happen here, while the answer
    // above still exists, and not later when the fixture is torn down.
    window.reset();
}

#include "NamedWidget.h"
#include "PumpingScheduleDlgTest.moc"
