// The borehole, segment, cluster and schedule-entry dialogs with the tables
// they own: first values and unit texts, the records Save writes, the
// refusals, Cancel, and the form's borehole table running the dialog.

#include "HfBoreholeGuiItem.h"
#include "HfGui.h"

#include "ModalAnswer.h"
#include "NamedWidget.h"
#include "OkAnswer.h"
#include "TableCells.h"

#include "core/KernelTestSupport.h"
#include "cycle/FacadeModelSupport.h"
#include "dialogs/ClusterDlg.h"
#include "dialogs/ClusterGuiItem.h"
#include "dialogs/HfBoreholeDlg.h"
#include "dialogs/HfBoreholeSegmentDlg.h"
#include "dialogs/HfBoreholeSegmentGuiItem.h"
#include "dialogs/InjectionRateDlg.h"
#include "dialogs/InjectionRateHistGuiItem.h"
#include "model/JointSet.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

#include <functional>

namespace ml = morvellattice;

namespace {

// The model-input form as the dialogs call it: its change reports counted.
class CountingForm : public QWidget {
    Q_OBJECT

public:
    // One count serves both slots, so a test that expects an exact number adds up the immediate
    // marks of single fields and the one from Save.
    int changes = 0;

public slots:
    void guiChanged() { ++changes; }
    void valueChanged(double) { ++changes; }
};

// These short forms take the dialog by const reference but hand back a pointer that can be written
// through, so a test can both read and change the widget. The name is the widget's object name,
// and the template type must match its class.
QDoubleSpinBox* number(const QWidget& d, const char* name) { return namedChild<QDoubleSpinBox>(d, name); }
QCheckBox* box(const QWidget& d, const char* name) { return namedChild<QCheckBox>(d, name); }
QLabel* label(const QWidget& d, const char* name) { return namedChild<QLabel>(d, name); }
QPushButton* button(const QWidget& d, const char* name) { return namedChild<QPushButton>(d, name); }
QRadioButton* radio(const QWidget& d, const char* name) { return namedChild<QRadioButton>(d, name); }
QTableView* table(const QWidget& d, const char* name) { return namedChild<QTableView>(d, name); }
QLineEdit* edit(const QWidget& d, const char* name) { return namedChild<QLineEdit>(d, name); }

// Clicks Save and answers the warning it raises with OK; the warning's
// text, empty when none came.
QString saveAndReadWarning(QWidget& d) {
    // Declared before the answer, which fills it by reference while the click runs; in this order
    // the text outlives the object that writes to it. It stays empty when Save raises no warning,
    // so tests compare with QString() to say that Save went through without a message.
    QString text;
    // The answer has to be in place before the click, because a modal warning holds up click()
    // until something closes it. The named variable keeps it alive until the function returns.
    const modal::Answer answer = answerOk(text);
    button(d, "saveBt")->click();
    return text;
}

// Sets the two values the tests vary and leaves the rest at the record's defaults. Later checks
// rely on those: 12 perforations, a perforation factor of 0.807249 and an origin of 0 until a
// cluster dialog saves it.
ml::ClusterSpecification clusterAt(double distance, const char* stage) {
    ml::ClusterSpecification c;
    c.distanceFromSegmentStart = distance;
    c.stageName = QString::fromLatin1(stage);
    return c;
}

// The kind is a plain int so that a test can store a number directly. Several pass 2, for which
// the schedule table shows no text while the entry dialog checks its pressure button.
ml::InjectionRate interval(const char* stage, double start, double finish, int kind = ml::InjectionRate::Rate) {
    ml::InjectionRate r;
    r.stageName = QString::fromLatin1(stage);
    r.startTime = start;
    r.finishTime = finish;
    r.boundaryConditionType = kind;
    return r;
}

struct BoreholeDialogs : testing::Test {
    void SetUp() override {
        ml::Segment s;
        s.start = DVect3(0, 0, -100);
        // East 30 and north 40 at one depth give a segment of length 50, so cluster positions come
        // out round: a distance of 25 is (15, 20, -100).
        s.end = DVect3(30, 40, -100);
        // The same name as the first cluster's stage on purpose: the segment table lists both,
        // while the stage choice of the entry dialog offers the name once.
        s.tunnelStageName = QStringLiteral("S1");
        s.clusters = {clusterAt(10, "S1"), clusterAt(20, "S2")};
        ml::HfBorehole b;
        b.name = QStringLiteral("W1");
        b.radius = 0.1;
        // A value the borehole form has no field for. A Save must carry it over from the stored
        // record and not reset it.
        b.pipingRate = 2.0;
        b.injectionRate = 0.05;
        // Not zero, so a test can tell a Save that clears the link (editable geometry) from one
        // that keeps it (lattice present).
        b.latticeLink = 3;
        b.segments = {s};
        // The first interval ends where the second starts, and having rows at all is what disables
        // the borehole's own injection rate field.
        b.injectionRates = {interval("S1", 0, 600), interval("S2", 600, 900)};
        model.boreholes.push_back(b);
        // The segment dialog compares the liner resolution with this number, so the refusal case
        // that enters 10 sits exactly on the limit.
        model.resolution() = 10.0;
        // The form is registered for all table items at once and not passed to each. Items built
        // in the tests report to it through this pointer even when their own parent argument is
        // null.
        GuiItem::setInputForm(&form);
        // Two ids that differ from their row numbers: row 0 holds id 4 and row 1 holds id 9. A
        // mix-up of row and id in the include list would therefore show.
        for (int id : {4, 9}) {
            auto* set = new ml::JointSet;
            set->description = id == 4 ? "natural" : "induced";
            set->itemId = id;
            set->label = QStringLiteral("L%1").arg(id);
            set->referencePoint = DVect3(1, 2, 3);
            set->setAperture(ml::Distribution(0.001, 0, "Constant"));
            model.jointSets.push_back(set);
        }
    }
    // The registered pointer is shared beyond this fixture while the form is a member of it, so it
    // is cleared before the form is destroyed. Otherwise items of a later test would report to a
    // dead widget.
    void TearDown() override { GuiItem::setInputForm(nullptr); }
    // Looks the record up anew at each call, so a check after Save reads what the model holds then
    // and not a copy taken earlier.
    ml::HfBorehole& stored() { return model.boreholes.front(); }
    ml::ModelData model;
    CountingForm form;
};

} // namespace

// ---- borehole dialog

TEST_F(BoreholeDialogs, theBoreholeDialogShowsTheRecordInTheUnitsLabels) {
    const struct {
        bool fieldUnits;
        const char *radius, *rate;
    } cases[] = {{false, "Radius (m)", "Injection rate (m3/s)"}, {true, "Radius (in)", "Injection rate (Bbl/min)"}};
    for (const auto& c : cases) {
        // The first argument says whether the geometry may be edited, which is false once a
        // lattice exists. The index -1 opens a new record, and 0 or more opens the stored one at
        // that place.
        HfBoreholeDlg fresh(true, &model, -1, c.fieldUnits);
        EXPECT_EQ(QStringLiteral("Borehole"), fresh.windowTitle());
        EXPECT_EQ(QString::fromLatin1(c.radius), label(fresh, "radiusLbl")->text());
        EXPECT_EQ(QString::fromLatin1(c.rate), label(fresh, "injectionRateLbl")->text());
        // The same 0.2 is expected under both unit settings: the flag changes the label texts, not
        // the number.
        EXPECT_EQ(0.2, number(fresh, "radiusDsb")->value());
        EXPECT_TRUE(number(fresh, "injectionRateDsb")->isEnabled()) << "no schedule rows";
        EXPECT_FALSE(button(fresh, "injectionRateUpBt")->isEnabled());
        EXPECT_EQ(QStringLiteral("Import"), button(fresh, "importInjScheduleBt")->text());
        EXPECT_EQ(0, table(fresh, "hbBoreholeSegmentstableView")->model()->rowCount());
    }
    // Changed before the dialog is built, because the fields are filled from the record on
    // opening. With field units on, 4.5 still has to appear as 4.5, which rules out a conversion
    // on the way in.
    stored().radius = 4.5;
    HfBoreholeDlg d(true, &model, 0, true);
    EXPECT_EQ(4.5, number(d, "radiusDsb")->value()) << "shown as stored";
    EXPECT_EQ(QStringLiteral("W1"), edit(d, "nameEdt")->text());
    EXPECT_FALSE(number(d, "injectionRateDsb")->isEnabled()) << "the schedule has rows";
    EXPECT_TRUE(button(d, "injectionRateDownBt")->isEnabled());
    EXPECT_EQ(1, table(d, "hbBoreholeSegmentstableView")->model()->rowCount());
    QTableView* schedule = table(d, "InjectionRateView");
    // An assertion that ends the test, since the checks below address cells of rows 0 and 1.
    ASSERT_EQ(2, schedule->model()->rowCount());
    EXPECT_EQ(QStringLiteral("Start time(min)"), schedule->model()->headerData(2, Qt::Horizontal).toString());
    EXPECT_EQ(QStringLiteral("InjectionRate (Bbl/min)"), cellText(*schedule, 0, 1));
    // The start time is shown with five decimals and unconverted: a stored 600 stays 600 although
    // the header reads minutes.
    EXPECT_EQ(QStringLiteral("600.00000"), cellText(*schedule, 1, 2));
}

TEST_F(BoreholeDialogs, saveWritesTheFormAndTheListsAndKeepsThePressure) {
    {
        // The two arguments after the unit flag are the parent and the form that hears of changes.
        // Passing the fixture's form lets the test count the marks.
        HfBoreholeDlg d(true, &model, 0, false, nullptr, &form);
        EXPECT_EQ(0, form.changes) << "opening marks nothing";
        edit(d, "nameEdt")->setText(QStringLiteral("W_2"));
        // Passes the check for a radius above zero only if the field keeps six decimals; with
        // fewer the value would round to 0 and Save would refuse it.
        number(d, "radiusDsb")->setValue(0.000001);
        EXPECT_EQ(1, form.changes) << "a radius change marks the dataset at once";
        box(d, "globalCordinateCkb")->setChecked(true);
        box(d, "applyProppantIntoClustersCkb")->setChecked(true);
        // The field is disabled because the schedule has rows, but setValue works on a disabled
        // spin box. The 0.3 is there to show that Save drops it.
        number(d, "injectionRateDsb")->setValue(0.3);
        selectRows(*table(d, "hbBoreholeSegmentstableView"), {0});
        // The copy goes into the dialog's own list and does not add to the change count. It
        // reaches the model with Save, where the one stored segment becomes two.
        button(d, "segmentCloneBt")->click();
        EXPECT_EQ(QString(), saveAndReadWarning(d));
        EXPECT_EQ(QDialog::Accepted, d.result());
    }
    ASSERT_EQ(1u, model.boreholes.size());
    const ml::HfBorehole& b = stored();
    EXPECT_EQ(QStringLiteral("W_2"), b.name);
    EXPECT_EQ(0.000001, b.radius);
    EXPECT_TRUE(b.usesGlobalCoordinate);
    EXPECT_TRUE(b.applyProppantIntoClusters);
    // Neither the stored 0.05 nor the typed 0.3 survives. With schedule rows Save writes 0, so
    // that a borehole has a single source for its rate.
    EXPECT_EQ(0.0, b.injectionRate) << "the schedule drives the borehole";
    EXPECT_EQ(2.0, b.pipingRate) << "the pressure the form does not show stays";
    // The fixture stored 3. A Save with editable geometry clears the link, whereas a Save over an
    // existing lattice keeps it.
    EXPECT_EQ(0, b.latticeLink) << "ids come with the next lattice build";
    EXPECT_EQ(2u, b.segments.size());
    EXPECT_EQ(2u, b.injectionRates.size());
    // One for the radius and one for Save. The name, the two boxes, the rate and the cloned
    // segment add nothing by themselves.
    EXPECT_EQ(2, form.changes);

    // With index -1 Save appends to the list instead of replacing an entry, so the new record is
    // read with back() below.
    HfBoreholeDlg fresh(true, &model, -1, false, nullptr, &form);
    edit(fresh, "nameEdt")->setText(QStringLiteral("W3"));
    number(fresh, "injectionRateDsb")->setValue(0.02);
    EXPECT_EQ(QString(), saveAndReadWarning(fresh));
    ASSERT_EQ(2u, model.boreholes.size());
    EXPECT_EQ(QStringLiteral("W3"), model.boreholes.back().name);
    // The radius was not touched, so this is the value a new dialog starts with.
    EXPECT_EQ(0.2, model.boreholes.back().radius);
    EXPECT_EQ(0.02, model.boreholes.back().injectionRate) << "kept without schedule rows";
    EXPECT_EQ(0.0, model.boreholes.back().pipingRate);
}

TEST_F(BoreholeDialogs, theBoreholeRefusalsKeepTheDialogOpenAndTheModelAsItWas) {
    const struct {
        const char* name;
        double radius;
        const char* message;
        const char* focus;
    } cases[] = {
        {"A-1", 0.3, "Borehole name cannot contain character '-'", "nameEdt"},
        {"A_1", 0.0, "Borehole radius must be greater tham ZERO", "radiusDsb"},
        {"A-1", 0.0, "Borehole name cannot contain character '-'", "nameEdt"},
    };
    // The third case breaks both rules and expects the name's message, which fixes the order of
    // the checks: name first, then radius. The second shows that an underscore is accepted in a
    // name.
    for (const auto& c : cases) {
        HfBoreholeDlg d(true, &model, 0, false, nullptr, &form);
        d.show();
        edit(d, "nameEdt")->setText(QString::fromLatin1(c.name));
        number(d, "radiusDsb")->setValue(c.radius);
        EXPECT_EQ(QString::fromLatin1(c.message), saveAndReadWarning(d)) << c.name;
        // Compared with Accepted and not with Rejected, because a dialog that was never closed
        // already has the result 0, which is the value of Rejected.
        EXPECT_NE(QDialog::Accepted, d.result());
        // focusWidget() gives the child that last took the focus inside this dialog, so the check
        // does not depend on the window being active. The assertion protects the objectName() call
        // that follows.
        ASSERT_NE(nullptr, d.focusWidget());
        EXPECT_EQ(QString::fromLatin1(c.focus), d.focusWidget()->objectName()) << c.name;
        EXPECT_EQ(QStringLiteral("W1"), stored().name);
    }
}

TEST_F(BoreholeDialogs, cancelLeavesTheStoredListsAsTheyWere) {
    HfBoreholeDlg d(true, &model, 0, false, nullptr, &form);
    selectRows(*table(d, "hbBoreholeSegmentstableView"), {0});
    button(d, "segmentDeleteBt")->click();
    // Both rows have to go: the rate field comes back only when the schedule is empty, and a
    // single remaining row would keep it disabled.
    selectRows(*table(d, "InjectionRateView"), {0, 1});
    button(d, "injectionrateDeleteBt")->click();
    EXPECT_TRUE(number(d, "injectionRateDsb")->isEnabled()) << "the schedule is empty now";
    EXPECT_FALSE(button(d, "injectionRateUpBt")->isEnabled());
    // The segment delete before it adds nothing to the count, so the single mark comes from the
    // schedule.
    EXPECT_EQ(1, form.changes) << "a schedule delete marks the dataset at once";
    button(d, "cancelBt")->click();
    EXPECT_EQ(QDialog::Rejected, d.result());
    // Both deletes worked on lists the dialog had copied at opening. Cancel drops those copies,
    // although the mark already sent to the form stays.
    EXPECT_EQ(1u, stored().segments.size());
    EXPECT_EQ(2u, stored().injectionRates.size());
}

TEST_F(BoreholeDialogs, withALatticeOnlyTheNameAndFlagsChangeAndTheIdStays) {
    // False in the first place stands for a model that already has its lattice: geometry, lists
    // and rates are locked, while name, flags and schedule import stay open.
    HfBoreholeDlg d(false, &model, 0, false, nullptr, &form);
    for (const char* name :
         {"segmentAddBt", "segmentDeleteBt", "segmentCloneBt", "injectionrateAddBt", "injectionrateDeleteBt",
          "injectionrateCloneBt", "injectionRateUpBt", "injectionRateDownBt"})
        EXPECT_FALSE(button(d, name)->isEnabled()) << name;
    EXPECT_FALSE(number(d, "radiusDsb")->isEnabled());
    EXPECT_FALSE(number(d, "injectionRateDsb")->isEnabled());
    EXPECT_TRUE(edit(d, "nameEdt")->isEnabled());
    EXPECT_TRUE(box(d, "globalCordinateCkb")->isEnabled());
    // Import stays available because schedule rows can still be added over a lattice; the other
    // schedule buttons are locked.
    EXPECT_TRUE(button(d, "importInjScheduleBt")->isEnabled());
    edit(d, "nameEdt")->setText(QStringLiteral("W9"));
    EXPECT_EQ(QString(), saveAndReadWarning(d));
    EXPECT_EQ(QStringLiteral("W9"), stored().name);
    // Keeping the link matters here, since the lattice that gave the borehole this id still
    // exists.
    EXPECT_EQ(3, stored().latticeLink);
    EXPECT_EQ(0.1, stored().radius);
}

TEST_F(BoreholeDialogs, importedRowsGoAfterTheFirstSelectedRowOrAtTheEnd) {
    // Added before the dialog opens, because the dialog copies the schedule once. A third row is
    // needed to tell an insertion after row 1 from one at the end.
    stored().injectionRates.push_back(interval("S3", 900, 1000));
    const std::vector<ml::InjectionRate> imported = {interval("I1", 0, 1), interval("I2", 1, 2)};
    {
        HfBoreholeDlg d(true, &model, 0, false);
        selectRows(*table(d, "InjectionRateView"), {1});
        // With S2 selected at row 1 the two rows land at 2 and 3 and push S3 from 2 to 4. The
        // imported rows keep their own order.
        d.insertScheduleRows(imported);
        EXPECT_FALSE(d.rebuildsSchedule());
        QTableView* view = table(d, "InjectionRateView");
        QStringList stages;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            stages << cellText(*view, r, 0);
        EXPECT_EQ(QStringList({"S1", "S2", "I1", "I2", "S3"}), stages);
        EXPECT_EQ(QString(), saveAndReadWarning(d));
    }
    ASSERT_EQ(5u, stored().injectionRates.size());
    // Index 3 is the second imported row, so Save stored the order the table showed.
    EXPECT_EQ(QStringLiteral("I2"), stored().injectionRates[3].stageName);

    HfBoreholeDlg fresh(true, &model, -1, false);
    EXPECT_TRUE(number(fresh, "injectionRateDsb")->isEnabled());
    // With no selection the rows go to the end, which for an empty schedule means they become its
    // first rows. This also switches the rate field off and the move buttons on.
    fresh.insertScheduleRows(imported);
    EXPECT_FALSE(fresh.rebuildsSchedule()) << "no lattice: nothing to rebuild";
    EXPECT_EQ(2, table(fresh, "InjectionRateView")->model()->rowCount());
    EXPECT_FALSE(number(fresh, "injectionRateDsb")->isEnabled());
    EXPECT_TRUE(button(fresh, "injectionRateUpBt")->isEnabled());
    fresh.insertScheduleRows({});
    EXPECT_EQ(2, table(fresh, "InjectionRateView")->model()->rowCount()) << "an empty import changes nothing";
}

TEST_F(BoreholeDialogs, theFormsBoreholeTableAddsAndEditsThroughTheDialog) {
    QTableView view;
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    // Unlike the segment table inside the borehole dialog, this item works directly on the model's
    // borehole list, so the checks read the model right after each action.
    HfBoreholeGuiItem boreholes(&model, false, nullptr);
    // The view gets its model here, so this comes before populate() and before any call to
    // view.model().
    boreholes.setupTable(&view);
    boreholes.populate();
    // Runs one table action with its dialog answered. A null name leaves the name field alone, so
    // an edit can show that only the radius changed.
    const auto run = [](std::function<void()> action, const char* name, double radius, const char* press) {
        // Installed before the action, because addRow() and editRow() do not return until their
        // dialog is closed. The values are captured by copy, and the fields are filled before the
        // button is pressed, since the press ends the dialog.
        const modal::Answer answer = modal::answer([=](QWidget* w) {
            if (name) namedChild<QLineEdit>(*w, "nameEdt")->setText(QString::fromLatin1(name));
            namedChild<QDoubleSpinBox>(*w, "radiusDsb")->setValue(radius);
            modal::press(w, QString::fromLatin1(press));
        });
        action();
    };
    run([&] { boreholes.addRow(); }, "W2", 0.15, "Cancel");
    EXPECT_EQ(1u, model.boreholes.size());
    // The row count is checked together with the model, so a cancelled add must leave no stray row
    // in the view either.
    EXPECT_EQ(1, view.model()->rowCount());
    run([&] { boreholes.addRow(); }, "W2", 0.15, "Save");
    ASSERT_EQ(2u, model.boreholes.size());
    ASSERT_EQ(2, view.model()->rowCount());
    EXPECT_EQ(QStringLiteral("W2"), cellText(view, 1, 0));
    EXPECT_EQ(QStringLiteral("0.150"), cellText(view, 1, 2));
    // The index is taken from the view's model at the time of the call; its row picks the borehole
    // to edit, here 0 for W1.
    run([&] { boreholes.editRow(view.model()->index(0, 0)); }, nullptr, 0.25, "Save");
    EXPECT_EQ(0.25, stored().radius);
    EXPECT_EQ(QStringLiteral("0.250"), cellText(view, 0, 2));
    EXPECT_EQ(QStringLiteral("W1"), cellText(view, 0, 0));
    EXPECT_EQ(2, view.model()->rowCount());
}

TEST_F(BoreholeDialogs, theFormsAddButtonAndDoubleClickRunTheDialogAndMarkTheDataset) {
    HfGui gui(&model, nullptr);
    // Counts how often the whole form reports a change. The dialog's own marks pass through the
    // form, so they are included.
    QSignalSpy changed(&gui, &HfGui::setChanged);
    namedChild<QTabWidget>(gui, "mainTab")->setCurrentIndex(3);
    {
        const modal::Answer answer = modal::answer([](QWidget* w) {
            namedChild<QLineEdit>(*w, "nameEdt")->setText(QStringLiteral("W5"));
            modal::press(w, QStringLiteral("Save"));
        });
        // In the main form the button of this name adds a borehole, as the model's list shows
        // below. The segment dialog has another button of the same name, which adds a cluster.
        namedChild<QPushButton>(gui, "clusterAddBt")->click();
    }
    ASSERT_EQ(2u, model.boreholes.size());
    EXPECT_EQ(QStringLiteral("W5"), cellText(*namedChild<QTableView>(gui, "hfBoreholeTableView"), 1, 0));
    // Typing a name marks nothing, so this one report comes from Save.
    EXPECT_EQ(1, changed.count());
    {
        const modal::Answer answer = modal::answer([](QWidget* w) {
            namedChild<QDoubleSpinBox>(*w, "radiusDsb")->setValue(0.3);
            modal::press(w, QStringLiteral("Save"));
        });
        QTableView* view = namedChild<QTableView>(gui, "hfBoreholeTableView");
        // Emits the signal by its name through the meta-object, so no mouse position or visible
        // view is needed. Row 1 is the W5 added above.
        QMetaObject::invokeMethod(view, "doubleClicked", Q_ARG(QModelIndex, view->model()->index(1, 0)));
    }
    EXPECT_EQ(0.3, model.boreholes[1].radius);
    EXPECT_EQ(QStringLiteral("0.300"), cellText(*namedChild<QTableView>(gui, "hfBoreholeTableView"), 1, 2));
    // The earlier add gave 1; the radius change and the Save of this edit add one each, which
    // makes 3.
    EXPECT_EQ(3, changed.count()) << "the radius typed and the save";
}

TEST(BoreholeDialogOverALattice, appendedRowsAreRebuiltInTheRunningModelOnSave) {
    kerneltest::KernelScope s;
    ml::ModelData model;
    facadetest::describeCubeWithWell(model);
    // The run comes before the dialog because it builds the lattice and gives the borehole its id.
    // Without that, a rebuild on Save would have nothing to work on.
    ASSERT_EQ(QString(), s.kernel->run(&model, s.mechanical(1e-4), {}));
    // Kept to compare after Save: rebuilding the schedule must not give the borehole another id.
    const int id = model.boreholes[0].latticeLink;
    ASSERT_NE(0, id) << "the lattice build names its borehole";
    // A copy of the existing entry, so stage and kind fit the well. Only the times are changed, to
    // 100 until 200.
    ml::InjectionRate more = model.boreholes[0].injectionRates[0];
    more.startTime = 100.0;
    more.finishTime = 200.0;
    {
        HfBoreholeDlg d(false, &model, 0, false);
        // The same button reads Import while the geometry can be edited and Append once a lattice
        // exists.
        EXPECT_EQ(QStringLiteral("Append"), button(d, "importInjScheduleBt")->text());
        // A selected row turns the import into an insertion, which does not ask for a rebuild even
        // over a lattice. The rows are still kept and saved.
        selectRows(*table(d, "InjectionRateView"), {0});
        d.insertScheduleRows({more});
        EXPECT_FALSE(d.rebuildsSchedule()) << "an insertion after a selected row rebuilds nothing";
        // Clearing the selection sends the next rows to the end of the schedule, the one case here
        // in which Save has to rebuild.
        table(d, "InjectionRateView")->clearSelection();
        d.insertScheduleRows({more});
        EXPECT_TRUE(d.rebuildsSchedule());
        // No warning text means that the rebuild in the running model was accepted too, not just
        // the form's own checks.
        EXPECT_EQ(QString(), saveAndReadWarning(d));
        EXPECT_EQ(QDialog::Accepted, d.result());
    }
    // One entry from the described well, one inserted after the selected row and one appended.
    EXPECT_EQ(3u, model.boreholes[0].injectionRates.size());
    EXPECT_EQ(id, model.boreholes[0].latticeLink);
}

// ---- segment dialog and the segment table

TEST_F(BoreholeDialogs, aNewSegmentStartsWhereTheLastEndsAndShowsTheUnitsLabels) {
    HfBoreholeSegmentGuiItem segments(true, &model, false, nullptr);
    // Set before newSegment(), which copies it into the casing wall thickness. A new segment
    // therefore starts with a thickness that Save refuses until it is made smaller than the
    // radius.
    segments.boreholeRadius = 0.1;
    const ml::Segment first = segments.newSegment();
    // With an empty list there is no previous end to continue from, so the segment starts at the
    // origin.
    EXPECT_EQ(0.0, first.start.x());
    EXPECT_EQ(0.1, first.linerThickness) << "the casing wall starts at the borehole radius";
    EXPECT_EQ(90.0, first.tunnelInitialOrientation);
    EXPECT_EQ(QStringLiteral("Loose"), first.temperatureMode);
    // The list now ends at (30, 40), and the next new segment starts there. newSegment() returns a
    // value and adds nothing, so calling it twice gives the same start.
    segments.segments = stored().segments;
    EXPECT_EQ(30.0, segments.newSegment().start.x());
    EXPECT_EQ(40.0, segments.newSegment().start.y());

    const struct {
        bool fieldUnits;
        const char *start, *thickness, *resolution, *tunnels, *openHole;
    } cases[] = {
        {false, "Start location (m)", "Casing wall thickness (m)", "Liner Resolution (cm)",
         "Number of tunnels per meter", "Radius (m)"},
        {true, "Start location (ft)", "Casing wall thickness (in)", "Liner Resolution (ft)",
         "Number of tunnels per foot", "Radius (in)"},
    };
    for (const auto& c : cases) {
        // Each dialog works on its own copy, since it is handed a pointer to the segment and may
        // write through it.
        ml::Segment s = first;
        // A fraction is stored on purpose: the field shows whole tunnels, so 2.6 has to appear as
        // 3.
        s.tunnelsPerLength = 2.6;
        // Passed by address, so it has to outlive the dialog. The value 0.3 differs from the usual
        // default of 0.2, which proves that the bottom radius below comes from this argument.
        const double radius = 0.3;
        HfBoreholeSegmentDlg d(true, &model, &s, &radius, c.fieldUnits);
        EXPECT_EQ(QStringLiteral("Borehole Segment"), d.windowTitle());
        EXPECT_EQ(QString::fromLatin1(c.start), namedChild<QGroupBox>(d, "startLocationGb")->title());
        EXPECT_EQ(QString::fromLatin1(c.thickness), label(d, "linerThicknessLbl")->text());
        EXPECT_EQ(QString::fromLatin1(c.resolution), label(d, "linerResolutionLbl")->text());
        EXPECT_EQ(QString::fromLatin1(c.tunnels), label(d, "noTunnelsLbl")->text());
        EXPECT_EQ(QString::fromLatin1(c.openHole), namedChild<QGroupBox>(d, "openHoleCompletionGb")->title());
        EXPECT_TRUE(radio(d, "boreholeRbt")->isChecked());
        EXPECT_EQ(0, namedChild<QTabWidget>(d, "segmentTypeTab")->currentIndex());
        EXPECT_FALSE(namedChild<QGroupBox>(d, "perforationTunnelsGb")->isEnabled());
        EXPECT_FALSE(edit(d, "perfTunnelStageEdt")->isEnabled());
        EXPECT_EQ(3.0, number(d, "noTunnelsDsb")->value()) << "whole tunnels per length";
        EXPECT_EQ(0.3, number(d, "openHoleBottomRadiusDsb")->value()) << "no bottom radius: the borehole's";
        EXPECT_EQ(8, table(d, "clusterTableView")->model()->columnCount());
    }
}

TEST_F(BoreholeDialogs, theSegmentRefusalsNameTheFieldAndItsLimit) {
    using Set = std::function<void(QWidget&)>;
    // Uses click() because it emits the clicked signal as a user would, which setChecked() does
    // not.
    const auto kind = [](const char* name) { return [name](QWidget& d) { radio(d, name)->click(); }; };
    const auto value = [](const char* name, double v) { return [=](QWidget& d) { number(d, name)->setValue(v); }; };
    // Fills a complete tunnel entry, so that what remains to be refused is the distance or the
    // angle. The angle's limit depends on the other two numbers: it is the arctangent of length
    // over distance.
    const auto tunnels = [&](double length, double distance, double angle) {
        return [=](QWidget& d) {
            // The kind comes first: the tunnel group is disabled for a borehole segment, and
            // click() does nothing on a disabled button.
            radio(d, "perforationTunnelsRbt")->click();
            number(d, "perfTunnelLengthDsb")->setValue(length);
            number(d, "perfTunnelRadiusDsb")->setValue(0.01);
            box(d, "zedEredDesignActiveCkb")->click();
            number(d, "zedEredDistanceMainTunnelDsb")->setValue(distance);
            number(d, "zedEredAngleDsb")->setValue(angle);
        };
    };
    const struct {
        std::vector<Set> steps;
        const char* message;
    } cases[] = {
        {{}, "Field 'Casing wall thickness (m)' must have a value less than the borehole radius (0.2)"},
        {{value("linerThicknessLbDsb", 0.05), value("linerCementThicknessLbDsb", 0.2)},
         "Field 'Cement Thickness (m)' must have a value less than the borehole radius (0.2)"},
        {{value("linerThicknessLbDsb", 0.05), [](QWidget& d) { box(d, "linerInstallInterfaceChk")->click(); }},
         "Field 'Interface Aperture (m)' must have a value greater than 0.0"},
        {{kind("perforationTunnelsRbt"), value("noTunnelsDsb", 0)},
         "Field 'Number of tunnels per meter' must have a value greater than 0"},
        {{kind("perforationTunnelsRbt")}, "Field 'Perforation Tunnel Length' must have a value greater than 0.0"},
        {{tunnels(1, 0, 30)}, "Field 'ZedEred Distance from central tunnel' must have a value greater than 0.0"},
        {{tunnels(1, 1, 45.0001)}, "Field 'ZedEred Angle' must have a value less than 45 degrees"},
        {{tunnels(2, 1, 70)}, "Field 'ZedEred Angle' must have a value less than 63.4349 degrees"},
        {{kind("openHoleCompletionRbt"), value("openHoleBottomRadiusDsb", 0)},
         "Open-hole comletion 'End (Bottom) radius' field must have a value greater than 0.0"},
        {{kind("openHoleCompletionRbt")},
         "Open-hole comletion 'Start (Top) radius' field must have a value greater than 0.0"},
        {{kind("openHoleCompletionRbt"), value("openHoleTopRadiusDsb", 0.1), value("linerResolutionDsb", 10)},
         "Field 'Liner Resolution (cm)' must have a value less than the model resolution size (10)"},
    };
    // Several cases sit on the limit itself. With no steps the casing wall is 0.2, equal to the
    // radius, and is refused. Length 1 and distance 1 give atan(1) = 45 degrees, so 45.0001 fails;
    // length 2 gives atan(2) = 63.4349. A bottom radius of 0 is reported although the top is 0 as
    // well, so the bottom is checked first.
    for (const auto& c : cases) {
        // A new owner for each case supplies an unchanged segment and the radius the dialog points
        // to. It is declared before the dialog and so outlives it.
        HfBoreholeSegmentGuiItem owner(true, &model, false, nullptr);
        ml::Segment s = owner.newSegment();
        const ml::Segment before = s;
        HfBoreholeSegmentDlg d(true, &model, &s, &owner.boreholeRadius, false);
        for (const Set& step : c.steps)
            step(d);
        // The whole text is compared, because it carries the unit label and the computed limit
        // along with the field's name.
        EXPECT_EQ(QString::fromLatin1(c.message), saveAndReadWarning(d));
        EXPECT_NE(QDialog::Accepted, d.result()) << c.message;
        EXPECT_EQ(before.type, s.type) << "a refused Save writes nothing";
    }
    ml::Segment s = HfBoreholeSegmentGuiItem(true, &model, false, nullptr).newSegment();
    const double radius = 0.2;
    HfBoreholeSegmentDlg d(true, &model, &s, &radius, false);
    // The casing wall still equals the borehole radius here, and Save goes through: that limit is
    // not applied to perforation tunnels.
    tunnels(1, 1, 45)(d);
    EXPECT_EQ(QString(), saveAndReadWarning(d)) << "the limit itself passes";
    EXPECT_EQ(ml::Segment::PerforationTunnel, s.type);
}

TEST_F(BoreholeDialogs, segmentSaveWritesTheFormAndSortsTheClusters) {
    ml::Segment s = stored().segments.front();
    // In reverse order along the segment, 20 before 5, so the sort on Save is visible in the stage
    // names.
    s.clusters = {clusterAt(20, "B"), clusterAt(5, "A")};
    // These two values are not the ones typed later. They show that Save leaves the stored numbers
    // alone while pressure loss is switched off.
    s.tunnelDischargeCoefficient = 0.7;
    s.tunnelPerforationFactor = 0.6;
    const double radius = 0.3;
    HfBoreholeSegmentDlg d(true, &model, &s, &radius, false);
    // A segment with clusters cannot be turned into another kind; the clusters have to be deleted
    // first.
    EXPECT_FALSE(radio(d, "perforationTunnelsRbt")->isEnabled()) << "the segment has clusters";
    number(d, "linerThicknessLbDsb")->setValue(0.02);
    box(d, "linerInstallCementChk")->click();
    number(d, "linerCementThicknessLbDsb")->setValue(0.01);
    // Typed while pressure loss is off, so the 5 must not reach the segment, which keeps 0.7.
    number(d, "dischargeCoeffDsb")->setValue(5);
    // The field is disabled for this kind, but setText() still fills it, and Save writes the stage
    // name whatever the kind is.
    edit(d, "perfTunnelStageEdt")->setText(QStringLiteral("ignored kind"));
    EXPECT_EQ(QString(), saveAndReadWarning(d));
    ASSERT_EQ(QDialog::Accepted, d.result());
    EXPECT_EQ(ml::Segment::ClusterSegment, s.type);
    EXPECT_EQ(0.02, s.linerThickness);
    EXPECT_TRUE(s.linerInstallCement);
    EXPECT_EQ(0.01, s.linerCementThickness);
    EXPECT_EQ(0.3, s.openHoleBottomRadius) << "no bottom radius stored: the borehole's";
    EXPECT_EQ(0.7, s.tunnelDischargeCoefficient) << "pressure loss off keeps the stored values";
    EXPECT_EQ(0.6, s.tunnelPerforationFactor);
    ASSERT_EQ(2u, s.clusters.size());
    EXPECT_EQ(QStringLiteral("A"), s.clusters[0].stageName) << "sorted along the segment";
    EXPECT_EQ(QStringLiteral("ignored kind"), s.tunnelStageName);
}

TEST_F(BoreholeDialogs, movingASegmentWithClustersAsksFirst) {
    for (const char* press : {"Cancel", "Save"}) {
        ml::Segment s = stored().segments.front();
        // Kept below the radius of 0.3 so that no other refusal comes up before the question about
        // the moved ends.
        s.linerThickness = 0.01;
        const double radius = 0.3;
        HfBoreholeSegmentDlg d(true, &model, &s, &radius, false);
        // Moves the end from 30 to 31. The question appears because the segment has clusters and
        // one of its ends differs from the stored one.
        number(d, "eastEndDsb")->setValue(31);
        QString title;
        {
            // Reads the title before pressing, since the press closes the window.
            const modal::Answer answer = modal::answer([&](QWidget* w) {
                title = w->windowTitle();
                modal::press(w, QString::fromLatin1(press));
            });
            button(d, "saveBt")->click();
        }
        EXPECT_EQ(QStringLiteral("SEGMENT START and/or END location have changed!"), title);
        // The std::string makes this a comparison of text; two const char pointers would be
        // compared by address. Cancel takes back the Save, and the segment keeps its end at 30.
        EXPECT_EQ(press == std::string("Save") ? QDialog::Accepted : QDialog::Rejected, d.result()) << press;
        EXPECT_EQ(press == std::string("Save") ? 31.0 : 30.0, s.end.x()) << press;
        // The fixture's clusters have an origin of 0, and they keep it when the segment's end
        // moves to 31.
        EXPECT_EQ(0.0, s.clusters.front().originEast) << "the clusters are not moved";
    }
}

TEST_F(BoreholeDialogs, theKindButtonsFollowTheClustersAndTheLockedGeometry) {
    // A copy, because the dialog's cluster table writes into the segment it is given before any
    // Save. The model's own segment keeps its two clusters.
    ml::Segment s = stored().segments.front();
    const double radius = 0.3;
    {
        HfBoreholeSegmentDlg d(true, &model, &s, &radius, false);
        QTableView* clusters = table(d, "clusterTableView");
        ASSERT_EQ(2, clusters->model()->rowCount());
        selectRows(*clusters, {0, 1});
        button(d, "clusterDeleteBt")->click();
        // Unlike the lists in the borehole dialog, clusters have no working copy here, so leaving
        // the segment dialog without Save would not bring them back.
        EXPECT_TRUE(s.clusters.empty()) << "written into the segment at once";
        EXPECT_TRUE(radio(d, "openHoleCompletionRbt")->isEnabled());
        radio(d, "perforationTunnelsRbt")->click();
        // Choosing a kind also turns to the matching tab and switches the cluster group off, since
        // clusters belong to the borehole kind. Choosing that kind again reverses both.
        EXPECT_EQ(1, namedChild<QTabWidget>(d, "segmentTypeTab")->currentIndex());
        EXPECT_FALSE(namedChild<QGroupBox>(d, "clusterGb")->isEnabled());
        radio(d, "boreholeRbt")->click();
        EXPECT_TRUE(namedChild<QGroupBox>(d, "clusterGb")->isEnabled());
        EXPECT_EQ(0, namedChild<QTabWidget>(d, "segmentTypeTab")->currentIndex());
        // Answers the cluster dialog that Add opens. It is cancelled, so the segment still has no
        // clusters when the other kinds are found disabled.
        const modal::Answer answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); });
        button(d, "clusterAddBt")->click();
        EXPECT_FALSE(radio(d, "openHoleCompletionRbt")->isEnabled()) << "Add disables them whatever it ends in";
    }
    HfBoreholeSegmentDlg locked(false, &model, &s, &radius, false);
    for (const char* name : {"eastStartDsb", "upEndDsb"})
        EXPECT_FALSE(number(locked, name)->isEnabled()) << name;
    for (const char* name : {"clusterAddBt", "clusterDeleteBt", "clusterCloneBt"})
        EXPECT_FALSE(button(locked, name)->isEnabled()) << name;
    // Over a lattice the end points and the cluster list are locked, but the casing values can
    // still be changed.
    EXPECT_TRUE(number(locked, "linerThicknessLbDsb")->isEnabled());
}

TEST_F(BoreholeDialogs, theSegmentTableShowsStagesAndKindAndClonesFromTheLastSelected) {
    QTableView view;
    HfBoreholeSegmentGuiItem segments(true, &model, true, nullptr);
    ml::Segment open;
    open.type = ml::Segment::OpenHole;
    open.start = DVect3(1.5, 0, 0);
    // The middle cluster has no stage name. The stage column skips it and reads A,B, while the
    // count column still says 3.
    open.clusters = {clusterAt(1, "A"), clusterAt(2, ""), clusterAt(3, "B")};
    ml::Segment tunnel;
    tunnel.type = ml::Segment::PerforationTunnel;
    segments.segments = {stored().segments.front(), open, tunnel};
    segments.setupTable(&view);
    segments.populate();
    EXPECT_EQ(QStringLiteral("Start-X (ft)"), view.model()->headerData(0, Qt::Horizontal).toString());
    // The segment's own stage comes first, then those of its clusters in order. Repeated names are
    // kept, hence S1 twice.
    EXPECT_EQ(QStringLiteral("S1,S1,S2"), cellText(view, 0, 6));
    // The kind column stays empty for an ordinary cluster segment; the other two kinds are named.
    EXPECT_EQ(QString(), cellText(view, 0, 9));
    EXPECT_EQ(QStringLiteral("1.500"), cellText(view, 1, 0));
    EXPECT_EQ(QStringLiteral("A,B"), cellText(view, 1, 6));
    EXPECT_EQ(QStringLiteral("3"), cellText(view, 1, 8));
    EXPECT_EQ(QStringLiteral("Open-hole Comp."), cellText(view, 1, 9));
    EXPECT_EQ(QStringLiteral("Perf. tunnel"), cellText(view, 2, 9));
    // Two rows that are not neighbours, so the order of the copies can be seen.
    selectRows(view, {0, 2});
    segments.cloneRows();
    ASSERT_EQ(5u, segments.segments.size());
    // The copies go to the end, starting from the last selected row: the tunnel of row 2 becomes
    // entry 3, and the segment of row 0 becomes entry 4.
    EXPECT_EQ(ml::Segment::PerforationTunnel, segments.segments[3].type);
    EXPECT_EQ(QStringLiteral("S1"), segments.segments[4].tunnelStageName);
    EXPECT_EQ(5, view.model()->rowCount());
}

TEST_F(BoreholeDialogs, theSegmentTableKeepsAnAddedSegmentOnlyWhenSaved) {
    QTableView view;
    HfBoreholeSegmentGuiItem segments(true, &model, false, nullptr);
    // A copy of the stored list. The table adds to and edits this copy, and the model's borehole
    // keeps its one segment to the end.
    segments.segments = stored().segments;
    segments.boreholeRadius = 0.1;
    segments.setupTable(&view);
    segments.populate();
    const auto run = [](std::function<void()> action, double thickness, double endEast, const char* press) {
        const modal::Answer answer = modal::answer([=](QWidget* w) {
            // A new segment starts with a casing wall equal to the radius of 0.1, which Save
            // refuses, so each run enters 0.05 first.
            namedChild<QDoubleSpinBox>(*w, "linerThicknessLbDsb")->setValue(thickness);
            namedChild<QDoubleSpinBox>(*w, "eastEndDsb")->setValue(endEast);
            modal::press(w, QString::fromLatin1(press));
        });
        action();
    };
    run([&] { segments.addRow(); }, 0.05, 60, "Cancel");
    EXPECT_EQ(1u, segments.segments.size());
    run([&] { segments.addRow(); }, 0.05, 60, "Save");
    ASSERT_EQ(2u, segments.segments.size());
    EXPECT_EQ(30.0, segments.segments[1].start.x()) << "where the last segment ends";
    EXPECT_EQ(QStringLiteral("60.000"), cellText(view, 1, 3));
    // Row 1 has no clusters, so moving its end raises no question and the single prepared answer
    // is enough.
    run([&] { segments.editRow(view.model()->index(1, 0)); }, 0.05, 70, "Cancel");
    EXPECT_EQ(60.0, segments.segments[1].end.x());
    run([&] { segments.editRow(view.model()->index(1, 0)); }, 0.05, 70, "Save");
    EXPECT_EQ(70.0, segments.segments[1].end.x());
    EXPECT_EQ(QStringLiteral("70.000"), cellText(view, 1, 3));
    EXPECT_EQ(2, view.model()->rowCount());
    EXPECT_EQ(1u, stored().segments.size()) << "the table works on its own list";
}

// ---- cluster dialog and the cluster table

TEST_F(BoreholeDialogs, aNewClusterSitsAtTheSegmentEndWithItsDefaults) {
    ml::Segment& s = stored().segments.front();
    const double radius = 0.4;
    const struct {
        bool fieldUnits;
        const char *location, *radiusText, *cylinder, *diameter;
    } cases[] = {{false, "Location (m)", "Radius (m)", "Cylinder length (m)", "Perforation Diameter (m)"},
                 {true, "Location (ft)", "Radius (ft)", "Cylinder length(ft)", "Perforation Diameter (in)"}};
    for (const auto& c : cases) {
        ClusterDlg d(true, &model, -1, &s, &radius, c.fieldUnits);
        EXPECT_EQ(QStringLiteral("Cluster"), d.windowTitle());
        EXPECT_EQ(QString::fromLatin1(c.location), namedChild<QGroupBox>(d, "locationGb")->title());
        EXPECT_EQ(QString::fromLatin1(c.radiusText), label(d, "radiusLbl")->text());
        EXPECT_EQ(QString::fromLatin1(c.cylinder), label(d, "cylLengthLbl")->text());
        EXPECT_EQ(QString::fromLatin1(c.diameter), label(d, "perfurationDiamterLbl")->text());
        // The length follows from the segment's ends: the root of 30 squared plus 40 squared is
        // 50. A new cluster takes it as its distance and so sits at the end point (30, 40).
        EXPECT_EQ(50.0, number(d, "segLengthDsb")->value());
        EXPECT_EQ(50.0, number(d, "distFromTopDsb")->value());
        EXPECT_EQ(30.0, number(d, "clusterEastDsb")->value());
        EXPECT_EQ(40.0, number(d, "clusterNorthDsb")->value());
        // Taken from the radius handed to the dialog, where 0.4 is used to differ from the default
        // of 0.2.
        EXPECT_EQ(0.4, number(d, "radiusDsb")->value());
        EXPECT_EQ(12, namedChild<QSpinBox>(d, "numberOfPerforationsSb")->value());
        EXPECT_EQ(0.01, number(d, "perforationDiamterDsb")->value());
        EXPECT_EQ(QStringLiteral("0.807249"), edit(d, "perforationFactorEdt")->text());
        EXPECT_EQ(0.89, number(d, "dischargeCoefficientDsb")->value());
        EXPECT_TRUE(radio(d, "sphericalRb")->isChecked());
        EXPECT_FALSE(number(d, "cylLengthDsb")->isEnabled());
        EXPECT_FALSE(edit(d, "perforationFactorEdt")->isEnabled());
        EXPECT_FALSE(table(d, "jointSetExcludeTableView")->isEnabled());
        EXPECT_EQ(2, table(d, "jointSetExcludeTableView")->model()->rowCount());
    }
    ClusterDlg d(true, &model, -1, &s, &radius, false, nullptr, &form);
    // Halfway along the 50: east 30 * 25 / 50 = 15, north 40 * 25 / 50 = 20, and up stays at -100
    // because both ends lie at that depth.
    number(d, "distFromTopDsb")->setValue(25);
    EXPECT_EQ(15.0, number(d, "clusterEastDsb")->value());
    // Not an exact number, since one change of distance alters several coordinate fields.
    EXPECT_GT(form.changes, 0) << "a move of the centre marks the dataset at once";
    edit(d, "stageEdt")->setText(QStringLiteral("S3"));
    EXPECT_EQ(QString(), saveAndReadWarning(d));
    // The dialogs in the loop above were never saved, so there are the two stored clusters plus
    // this one. The check comes before back() is used.
    ASSERT_EQ(3u, s.clusters.size());
    const ml::ClusterSpecification& c = s.clusters.back();
    EXPECT_EQ(25.0, c.distanceFromSegmentStart);
    EXPECT_EQ(15.0, c.originEast);
    EXPECT_EQ(20.0, c.originNorth);
    EXPECT_EQ(-100.0, c.originUp);
    EXPECT_EQ(0.4, c.radius);
    EXPECT_EQ(0.807249, c.perforationFactor);
    EXPECT_EQ(QStringLiteral("S3"), c.stageName);
}

TEST_F(BoreholeDialogs, theDistanceIsHeldOnTheSegment) {
    ml::Segment point;
    // Start and end coincide, so the length is 0 and the position cannot be found as a share of
    // it. The cluster has to land on the start and still be saved.
    point.start = point.end = DVect3(5, 6, 7);
    const double radius = 0.2;
    {
        ClusterDlg d(true, &model, -1, &point, &radius, false);
        EXPECT_EQ(0.0, number(d, "distFromTopDsb")->value());
        EXPECT_EQ(QString(), saveAndReadWarning(d));
        ASSERT_EQ(1u, point.clusters.size());
        EXPECT_EQ(5.0, point.clusters[0].originEast) << "a segment of length 0 puts it at the start";
    }
    ml::Segment& s = stored().segments.front();
    // Beyond the segment's 50. The dialog brings the distance down to 50 on opening, and Save
    // stores the corrected value along with the end point's coordinates.
    s.clusters[1].distanceFromSegmentStart = 80;
    ClusterDlg d(true, &model, 1, &s, &radius, false);
    EXPECT_EQ(50.0, number(d, "distFromTopDsb")->value());
    EXPECT_EQ(QString(), saveAndReadWarning(d));
    EXPECT_EQ(50.0, s.clusters[1].distanceFromSegmentStart);
    EXPECT_EQ(30.0, s.clusters[1].originEast);
}

TEST_F(BoreholeDialogs, aPerforationFactorTheValidatorRefusesBlocksSave) {
    ml::Segment& s = stored().segments.front();
    const double radius = 0.2;
    // An empty text, letters, seven decimals and a number above 1e+21. The third lies well inside
    // the range, so it is refused for its decimals; the default 0.807249 has six and passes.
    for (const char* text : {"", "abc", "1.1234567", "2e21"}) {
        ClusterDlg d(true, &model, 0, &s, &radius, false);
        // Setting the text from code bypasses the validator that holds back typing, so the check
        // has to be made by Save itself.
        edit(d, "perforationFactorEdt")->setText(QString::fromLatin1(text));
        EXPECT_EQ(QStringLiteral("Value for 'Perforation Factor' may be in wrong format or outside the range -1e+21 "
                                 "to 1e+21"),
                  saveAndReadWarning(d))
            << text << ": checked while the field is disabled too";
        EXPECT_NE(QDialog::Accepted, d.result());
    }
    // Each of the dialogs edited cluster 0, and none of the refused texts may have replaced its
    // factor.
    EXPECT_EQ(0.807249, s.clusters[0].perforationFactor);
}

TEST_F(BoreholeDialogs, theJointSetSelectionIsTheIncludeList) {
    ml::Segment& s = stored().segments.front();
    // Id 9 belongs to row 1, while 77 belongs to no joint set. On opening one row is selected, and
    // the unknown id is gone after Save.
    s.clusters[0].jointSetIncludeList = {9, 77};
    const double radius = 0.2;
    ClusterDlg d(false, &model, 0, &s, &radius, false);
    EXPECT_FALSE(number(d, "radiusDsb")->isEnabled());
    EXPECT_FALSE(number(d, "distFromTopDsb")->isEnabled());
    EXPECT_FALSE(namedChild<QSpinBox>(d, "numberOfPerforationsSb")->isEnabled());
    QTableView* sets = table(d, "jointSetExcludeTableView");
    EXPECT_EQ(QStringLiteral("induced"), cellText(*sets, 1, 0));
    EXPECT_EQ(QStringLiteral("0.001"), cellText(*sets, 1, 5));
    EXPECT_EQ(1, sets->selectionModel()->selectedRows().size());
    // Adds row 0 to the selection already there, so ids 4 and 9 are both stored.
    selectRows(*sets, {0});
    EXPECT_EQ(QString(), saveAndReadWarning(d));
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::set<uint32_t>{4, 9}), s.clusters[0].jointSetIncludeList)
        << "stored with the box off; an id without a set is dropped";
}

TEST_F(BoreholeDialogs, theClusterTableReportsEveryOperation) {
    ml::Segment& s = stored().segments.front();
    s.clusters.push_back(clusterAt(30, "S3"));
    s.clusters[2].shape = ml::ClusterSpecification::Cylindrical;
    QTableView view;
    ClusterGuiItem clusters(true, &model, false, nullptr);
    // The table has no list of its own: it changes this segment's clusters directly, so the
    // pointer must be set before populate().
    clusters.segment = &s;
    clusters.setupTable(&view);
    clusters.populate();
    EXPECT_EQ(QStringLiteral("North (m)"), view.model()->headerData(2, Qt::Horizontal).toString());
    EXPECT_EQ(QStringLiteral("Sphere"), cellText(view, 0, 4));
    EXPECT_EQ(QStringLiteral("Cylinder"), cellText(view, 2, 4));
    EXPECT_EQ(QStringLiteral("12"), cellText(view, 0, 7));
    clusters.cloneRows();
    // This item was given no form; the report arrives through the one registered in SetUp.
    EXPECT_EQ(1, form.changes) << "also with nothing selected";
    selectRows(view, {0, 2});
    clusters.cloneRows();
    ASSERT_EQ(5u, s.clusters.size());
    // The copies start from the last selected row, as in the segment table: S3 of row 2 comes
    // before S1 of row 0.
    EXPECT_EQ(QStringLiteral("S3"), s.clusters[3].stageName);
    EXPECT_EQ(QStringLiteral("S1"), s.clusters[4].stageName);
    {
        const modal::Answer answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); });
        clusters.addRow();
    }
    EXPECT_EQ(5u, s.clusters.size());
    // One each for the clone without a selection, the clone of two rows and the cancelled add.
    EXPECT_EQ(3, form.changes) << "a cancelled add reports too";
    {
        const modal::Answer answer = modal::answer([](QWidget* w) {
            namedChild<QSpinBox>(*w, "numberOfPerforationsSb")->setValue(4);
            modal::press(w, QStringLiteral("Save"));
        });
        clusters.addRow();
    }
    ASSERT_EQ(6u, s.clusters.size());
    EXPECT_EQ(0.2, s.clusters.back().radius) << "the default radius";
    EXPECT_EQ(QStringLiteral("4"), cellText(view, 5, 7));
    view.clearSelection();
    // Rows 0 and 1 are S1 and S2, so S3 moves up to row 0. A delete that ignored the shift after
    // the first removal would take S3 and leave S2 there.
    selectRows(view, {0, 1});
    clusters.deleteRows();
    EXPECT_EQ(4u, s.clusters.size());
    EXPECT_EQ(QStringLiteral("S3"), cellText(view, 0, 0));
}

// ---- schedule entries and the schedule table

TEST_F(BoreholeDialogs, theEntryDialogOffersTheBoreholesStagesAndShowsTheUnits) {
    ml::HfBorehole& b = stored();
    // A cluster stage with a comma in its name is left out of the choice and a repeated S1 is
    // offered once, whereas the comma in a segment's own stage, P,Q, is accepted.
    b.segments.front().clusters.push_back(clusterAt(1, "X,Y"));
    b.segments.front().clusters.push_back(clusterAt(2, "S1"));
    ml::Segment second;
    second.tunnelStageName = QStringLiteral("P,Q");
    b.segments.push_back(second);
    const struct {
        bool fieldUnits;
        const char *start, *rate, *conc;
    } cases[] = {{false, "Start time (sec)", "injection rate (m3/sec)", "Start proppant concetration (Kg/m3)"},
                 {true, "Start time (min)", "Injection rate (Bbl/min)", "Start proppant concetration (lbm/gal)"}};
    for (const auto& c : cases) {
        // Z is no stage of this borehole. It has to show as the current text without being added
        // to the three offered names.
        ml::InjectionRate entry = interval("Z", 1, 2, 2);
        InjectionRateDlg d(true, &b, &entry, c.fieldUnits);
        EXPECT_EQ(QStringLiteral("Stage Boundary Conditions "), d.windowTitle());
        EXPECT_EQ(QString::fromLatin1(c.start), label(d, "startTimeLbl")->text());
        EXPECT_EQ(QString::fromLatin1(c.rate), radio(d, "injectionRateRb")->text());
        EXPECT_EQ(QString::fromLatin1(c.conc), label(d, "startProppantConcetrationLbl")->text());
        QComboBox* stages = namedChild<QComboBox>(d, "stageNameCb");
        QStringList offered;
        for (int i = 0; i < stages->count(); ++i)
            offered << stages->itemText(i);
        EXPECT_EQ(QStringList({"S1", "S2", "P,Q"}), offered);
        EXPECT_EQ(QStringLiteral("Z"), stages->currentText()) << "a stored name stays as it is";
        EXPECT_TRUE(radio(d, "pressureRb")->isChecked());
        EXPECT_EQ(QStringLiteral("Start pressure"), label(d, "startInjectionRateLbl")->text());
    }
    ml::InjectionRate entry = interval("Z", 1, 2, 2);
    // Without a borehole the dialog still opens and simply has no stages to offer.
    InjectionRateDlg none(true, nullptr, &entry, false);
    EXPECT_EQ(0, namedChild<QComboBox>(none, "stageNameCb")->count());
}

TEST_F(BoreholeDialogs, anEntryIsSavedOnlyWithItsStartBeforeItsEnd) {
    const struct {
        double start, finish;
        bool editable;
        bool accepted;
    } cases[] = {{10, 10, true, false}, {10, 10.5, true, true}, {10, 10.5, false, true}, {12, 10, false, false}};
    // Equal times are refused, so the finish has to be strictly later. The fourth case shows that
    // the order is checked even when the time fields are locked.
    for (const auto& c : cases) {
        ml::InjectionRate entry = interval("S1", c.start, c.finish, 2);
        // A negative concentration, which Save replaces with 0.
        entry.initialProppantConcentration = -3;
        // A separate counter for each case, so the expected count is 1 for an accepted Save and 0
        // for a refused one.
        CountingForm counting;
        InjectionRateDlg d(c.editable, &stored(), &entry, false, nullptr, &counting);
        EXPECT_EQ(c.editable, number(d, "startTimeDsb")->isEnabled());
        const QString warning = saveAndReadWarning(d);
        EXPECT_EQ(c.accepted ? QString() : QStringLiteral("'Finish time' must be greater that 'Start Time'"), warning);
        EXPECT_EQ(c.accepted, d.result() == QDialog::Accepted) << c.start << " " << c.finish;
        EXPECT_EQ(c.accepted ? 1 : 0, counting.changes);
        // Holds for the refused cases as well: by the time the times are compared, the kind and
        // the concentration have been written into the entry. A caller that must not see them
        // changed has to pass a copy.
        EXPECT_EQ(int(ml::InjectionRate::Pressure), entry.boundaryConditionType) << "written by every Save";
        EXPECT_EQ(0.0, entry.initialProppantConcentration);
    }
}

TEST_F(BoreholeDialogs, theScheduleTableAddsAfterTheLastRowAndMovesTheHighestSelected) {
    QTableView view;
    InjectionRateHistGuiItem schedule(true, &model, false, nullptr);
    schedule.borehole = &stored();
    // The last row finishes at 60, although the second finishes at 1234.5. That separates the
    // finish of the last row from the latest finish, which a new entry might otherwise take as its
    // start.
    schedule.schedule = {interval("A", 0, 600), interval("B", 600, 1234.5, 1), interval("C", 0, 50, 2),
                         interval("D", 50, 60)};
    schedule.schedule[1].initialValue = 1234.5;
    schedule.setupTable(&view);
    schedule.populate();
    EXPECT_EQ(QStringLiteral("Pressure(Pa)"), cellText(view, 1, 1));
    // Row 2 has kind 2, for which the table has no text.
    EXPECT_EQ(QString(), cellText(view, 2, 1));
    EXPECT_EQ(QStringLiteral("1234.50000"), cellText(view, 1, 3));
    EXPECT_EQ(QLocale().toString(1234.5, 'f', 5), cellText(view, 1, 4)) << "the value in the default locale";

    // A start time of -1 is not expected from the dialog, so the check below also fails if the
    // answer never ran.
    double started = -1;
    {
        const modal::Answer answer = modal::answer([&](QWidget* w) {
            started = namedChild<QDoubleSpinBox>(*w, "startTimeDsb")->value();
            // Later than the start of 60, which Save requires.
            namedChild<QDoubleSpinBox>(*w, "endTimeDsb")->setValue(70);
            modal::press(w, QStringLiteral("Save"));
        });
        schedule.addRow();
    }
    EXPECT_EQ(60.0, started) << "the finish of the last row";
    ASSERT_EQ(5u, schedule.schedule.size());

    QString warning;
    {
        const modal::Answer answer = answerOk(warning);
        schedule.moveUp();
    }
    EXPECT_EQ(QStringLiteral("Please select a injection rate item to move up"), warning);
    // Only the highest selected row moves: D goes from 3 to 2 and changes places with C, while B
    // stays. The order is then A, B, D, C and the new entry.
    selectRows(view, {1, 3});
    schedule.moveUp();
    EXPECT_EQ(QStringLiteral("D"), schedule.schedule[2].stageName);
    EXPECT_EQ(QStringLiteral("C"), cellText(view, 3, 0));
    EXPECT_EQ(QStringLiteral("D"), cellText(view, 2, 0));
    view.clearSelection();
    // Again the highest one counts: C at row 3 moves to 4, behind the entry added above, and A
    // stays at 0.
    selectRows(view, {0, 3});
    schedule.moveDown();
    EXPECT_EQ(QStringLiteral("C"), schedule.schedule[4].stageName);
    EXPECT_EQ(QStringLiteral("C"), cellText(view, 4, 0));
    EXPECT_EQ(5, view.model()->rowCount());
    view.clearSelection();
    selectRows(view, {4});
    schedule.moveDown();
    EXPECT_EQ(QStringLiteral("C"), schedule.schedule[4].stageName) << "the last row stays";
}

#include "BoreholeDlgTest.moc"
