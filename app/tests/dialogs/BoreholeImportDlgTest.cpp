// The borehole stage-schedule text import: columns named by dropped labels,
// the kind of a line choosing the value conversion, the field-count
// question, Reset, a dropped file, and the borehole dialog's Import button
// inserting the entries read.

#include "ModalAnswer.h"
#include "OkAnswer.h"
#include "TableCells.h"

#include "NamedWidget.h"
#include "dialogs/BoreholeImportPumpingScheduleDlg.h"
#include "dialogs/DragLabel.h"
#include "dialogs/DropTableView.h"
#include "dialogs/HfBoreholeDlg.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>

namespace ml = morvellattice;

namespace {

// The captions follow the order of the fields in a full line such as A;P;0;10;100;200;0;1. The
// dialog has a ninth label, Skip, which is left out here, so a test that needs it adds it to its
// own list.
const QStringList allColumns{"Stage Name",    "Bound. Cond*", "Initial Time",      "Final Time",
                             "Initial Value", "Final Value",  "Initial Prop Conc", "Final Prop Conc"};

// Drops the labels with these captions on the dialog's table, in order.
void nameColumns(BoreholeImportPumpingScheduleDlg& dialog, const QStringList& captions) {
    // Each drop adds one column, so the position of a caption in the list decides which field of a
    // pasted line it names.
    for (const QString& caption : captions) {
        QLabel* label = nullptr;
        for (DragLabel* l : dialog.findChildren<DragLabel*>())
            if (l->text() == caption) label = l;
        // A failed ASSERT returns from this helper only, which is why the helper returns void. The
        // calling test goes on with the columns named so far.
        ASSERT_NE(nullptr, label) << caption.toStdString();
        dialog.table()->dropLabel(label);
    }
}

// What a message box showed. Both strings stay empty when no box came, and the tests use that to
// prove that nothing was asked.
struct Box {
    QString title, text;
};

// Pastes text, answering a message box, if one comes, with button.
Box paste(BoreholeImportPumpingScheduleDlg& dialog, const QString& text, const QString& button = "Yes") {
    QApplication::clipboard()->setText(text);
    // Declared before the answer object, so it outlives the handler that writes to it by
    // reference. A second box would overwrite the first, so a pasted text should raise one box at
    // most.
    Box seen;
    // The handler has to be in place before the click below: a modal box holds up the click until
    // somebody presses one of its buttons.
    auto answer = modal::answer([&](QWidget* w) {
        seen = {w->windowTitle(), modal::text(w)};
        modal::press(w, button);
    });
    // click() runs the connected slots before it returns, so by the next line the text has been
    // read and a box, if one came, has been answered.
    namedChild<QPushButton>(dialog, "pasteBt")->click();
    return seen;
}

// Collects the display texts of one table row from left to right, one for each column of the
// model. These are the formatted strings, so they check the rounding shown to the user and not the
// stored values.
QStringList rowCells(const BoreholeImportPumpingScheduleDlg& dialog, int row) {
    QStringList cells;
    for (int c = 0; c < dialog.items()->columnCount(); ++c)
        cells << dialog.items()->index(row, c).data().toString();
    return cells;
}

} // namespace

TEST(BoreholeScheduleTextImport, theFormAndAFullLine) {
    ml::ModelData model;
    BoreholeImportPumpingScheduleDlg dialog(&model, false, nullptr);
    EXPECT_EQ(QStringLiteral("Pumping Schedule Import Text Dialog"), dialog.windowTitle());
    EXPECT_EQ(QStringLiteral("pumpingScheduleTableView"), dialog.table()->objectName());
    EXPECT_EQ(dialog.table(), namedChild<QTableView>(dialog, "pumpingScheduleTableView"));
    EXPECT_TRUE(dialog.table()->acceptDrops());
    // The eight captions of allColumns and Skip.
    EXPECT_EQ(9, dialog.findChildren<DragLabel*>().size());
    EXPECT_EQ(QStringLiteral("Close"), namedChild<QPushButton>(dialog, "saveBt")->text());
    for (QRadioButton* none :
         {namedChild<QRadioButton>(dialog, "timeNoConvertRb"),
          namedChild<QRadioButton>(dialog, "fluidVoulmeNoConvertRb"),
          namedChild<QRadioButton>(dialog, "rateNoConvertRb"), namedChild<QRadioButton>(dialog, "propConcNoConvertRb")})
        EXPECT_TRUE(none->isChecked());

    // With no column named yet, the paste is refused with a warning and reads nothing. That box
    // has an OK button, hence the third argument in place of the default Yes.
    const Box warning = paste(dialog, QStringLiteral("A;P;0;10;100;200;0;1"), QStringLiteral("OK"));
    EXPECT_EQ(QStringLiteral("Warning"), warning.title);
    EXPECT_EQ(QStringLiteral("Please drag import items to table"), warning.text);
    EXPECT_TRUE(dialog.rows.empty());

    nameColumns(dialog, allColumns);
    EXPECT_EQ(allColumns.size(), dialog.items()->columnCount());
    EXPECT_TRUE(paste(dialog, QStringLiteral("A;P;0;10;100;200;0;1")).title.isEmpty());
    // A fatal check, because the next line indexes the first entry and would read past the end of
    // an empty list.
    ASSERT_EQ(1u, dialog.rows.size());
    // A reference into the dialog's rows. It must not be used after the second paste below, since
    // adding an entry may move the others in memory.
    const ml::InjectionRate& e = dialog.rows[0];
    EXPECT_EQ(QStringLiteral("A"), e.stageName);
    EXPECT_EQ(ml::InjectionRate::Pressure, e.boundaryConditionType);
    EXPECT_EQ(0.0, e.startTime);
    EXPECT_EQ(10.0, e.finishTime);
    EXPECT_EQ(100.0, e.initialValue);
    EXPECT_EQ(200.0, e.finalValue);
    EXPECT_EQ(0.0, e.initialProppantConcentration);
    EXPECT_EQ(1.0, e.finalProppantConcentration);
    EXPECT_EQ(0.0, e.fluidVolume) << "no column sets the volume";
    // Numbers are shown with five decimals, so 10 becomes 10.00000, while the name and the kind
    // appear as they were typed.
    EXPECT_EQ(QStringList({"A", "P", "0.00000", "10.00000", "100.00000", "200.00000", "0.00000", "1.00000"}),
              rowCells(dialog, 0));
    EXPECT_FALSE(dialog.items()->item(0, 2)->isEditable());

    // rows accumulate; Reset empties rows, table and names and shows the labels
    paste(dialog, QStringLiteral("A;P;0;10;100;200;0;1"));
    EXPECT_EQ(2u, dialog.rows.size());
    EXPECT_EQ(2, dialog.items()->rowCount());
    namedChild<QPushButton>(dialog, "resetBt")->click();
    EXPECT_TRUE(dialog.rows.empty());
    EXPECT_EQ(0, dialog.items()->rowCount());
    EXPECT_EQ(0, dialog.items()->columnCount());
    EXPECT_TRUE(dialog.table()->columnLabels.isEmpty());
    // isHidden() is tested and not isVisible(), because the dialog itself was never shown and its
    // children would count as not visible in any case.
    for (DragLabel* label : dialog.findChildren<DragLabel*>())
        EXPECT_FALSE(label->isHidden()) << label->text().toStdString();
}

TEST(BoreholeScheduleTextImport, theKindOfALineChoosesTheValueConversion) {
    const QStringList kindAndValues{"Bound. Cond*", "Initial Value", "Final Value"};
    // In kind, 1 stands for Pressure and 0 for Rate. A null conversion leaves the buttons that
    // convert nothing checked. Values convert as their column is reached: in "100,Pressure" the
    // kind is still the default rate when 100 is read, so the Bbl/min factor applies and gives
    // 0.26497882, although the entry ends up as Pressure. A lower-case p counts as pressure, but "
    // P" with a blank in front stays a rate, so its value 1 is not converted from psi.
    const struct {
        const char* what;
        QStringList columns;
        const char* conversion;
        QString line;
        int kind;
        double initial, final;
        QStringList cells;
    } cases[] = {
        {"psi to Pa on a pressure line",
         kindAndValues,
         "convertPsi2PaRb",
         "P;100;200",
         1,
         689475.7,
         1378951.4,
         {"P", "689475.70000", "1378951.40000"}},
        {"a rate conversion leaves a pressure line",
         kindAndValues,
         "convertBblMin2m3secRb",
         "P;100;200",
         1,
         100,
         200,
         {"P", "100.00000", "200.00000"}},
        {"Pa to psi",
         kindAndValues,
         "convertPa2PsiRb",
         "p;1e6;0",
         1,
         145.0377438972831,
         0,
         {"p", "145.03774", "0.00000"}},
        {"Bbl/min to m3/s on a rate line",
         kindAndValues,
         "convertBblMin2m3secRb",
         "IR;100;0",
         0,
         0.26497882,
         0,
         {"IR", "0.26498", "0.00000"}},
        {"m3/s to Bbl/min",
         kindAndValues,
         "convertm3sec2BblminRb",
         "rate;1;2",
         0,
         377.38864623,
         754.77729246,
         {"rate", "377.38865", "754.77729"}},
        {"the kind column after the values",
         {"Initial Value", "Bound. Cond*"},
         "convertBblMin2m3secRb",
         "100,Pressure",
         1,
         0.26497882,
         0,
         {"0.26498", "Pressure"}},
        {"no kind column: a rate line", {"Initial Value"}, "convertPsi2PaRb", "100", 0, 100, 0, {"100.00000"}},
        {"a blank before the P",
         {"Skip", "Bound. Cond*", "Initial Value"},
         "convertPsi2PaRb",
         "x, P,1",
         0,
         1,
         0,
         {"x", " P", "1.00000"}},
        {"ir", kindAndValues, nullptr, "ir;1;2", 0, 1, 2, {"ir", "1.00000", "2.00000"}},
        {"a word in a value column reads 0", kindAndValues, nullptr, "P;abc;2", 1, 0, 2, {"P", "0.00000", "2.00000"}},
        {"empty fields never count",
         {"Initial Value", "Final Value"},
         nullptr,
         "1,,2",
         0,
         1,
         2,
         {"1.00000", "2.00000"}},
    };
    // A new dialog for each case, so that neither columns, rows nor checked buttons carry over and
    // the entry read is at index 0.
    for (const auto& c : cases) {
        BoreholeImportPumpingScheduleDlg dialog(nullptr, false, nullptr);
        nameColumns(dialog, c.columns);
        // The button is set before the paste because the conversion happens while the text is
        // read; changing it later is no part of this check.
        if (c.conversion) namedChild<QRadioButton>(dialog, c.conversion)->setChecked(true);
        // No question is expected, since the fields of each line match its columns in number.
        // "1,,2" gives two fields for two columns, because the empty one between the commas is not
        // counted.
        EXPECT_TRUE(paste(dialog, c.line).title.isEmpty()) << c.what;
        ASSERT_EQ(1u, dialog.rows.size()) << c.what;
        EXPECT_EQ(c.kind, dialog.rows[0].boundaryConditionType) << c.what;
        // The tolerance leaves little room on the large values. Near 1378951.4 neighbouring
        // doubles lie about 2.3e-10 apart, so 1e-9 admits only a few rounding steps, and a factor
        // differing from 6894.757 Pa per psi in a late digit would fail.
        EXPECT_NEAR(c.initial, dialog.rows[0].initialValue, 1e-9) << c.what;
        EXPECT_NEAR(c.final, dialog.rows[0].finalValue, 1e-9) << c.what;
        // The table shows the converted value, not the pasted one: 100 psi appears as
        // 689475.70000.
        EXPECT_EQ(c.cells, rowCells(dialog, 0)) << c.what;
    }
}

TEST(BoreholeScheduleTextImport, timesAndConcentrationsConvertByTheirGroups) {
    // The time and the concentration conversions are independent: minutes to seconds turns 2 and 3
    // into 120 and 180 and leaves the concentrations at 1 and 2. The other group works the same
    // way, 2 lbm/gal becoming 2 x 119.826427 = 239.652854 with the times unchanged.
    const struct {
        const char* what;
        const char* conversion;
        double start, finish, initialConc, finalConc;
    } cases[] = {
        {"none", nullptr, 2, 3, 1, 2},
        {"minute to second", "convertMin2SecRb", 120, 180, 1, 2},
        {"second to minute", "convertSec2MinRb", 2.0 / 60, 3.0 / 60, 1, 2},
        // the model's own factors between lbm/(US gal) and kg/m3
        {"lbm/gal to kg/m3", "convertlbmgal2kgm3Rb", 2, 3, 119.826427, 239.652854},
        {"kg/m3 to lbm/gal", "convertkgm32lbmgalRb", 2, 3, 0.0083454045, 0.016690809},
    };
    for (const auto& c : cases) {
        BoreholeImportPumpingScheduleDlg dialog(nullptr, true, nullptr);
        nameColumns(dialog, {"Initial Time", "Final Time", "Initial Prop Conc", "Final Prop Conc", "Skip"});
        if (c.conversion) namedChild<QRadioButton>(dialog, c.conversion)->setChecked(true);
        // Tabs separate fields just as the commas and semicolons of the other tests do, which is
        // the form a copied spreadsheet row takes.
        paste(dialog, QStringLiteral("2\t3\t1\t2\tword"));
        ASSERT_EQ(1u, dialog.rows.size()) << c.what;
        const ml::InjectionRate& e = dialog.rows[0];
        EXPECT_NEAR(c.start, e.startTime, 1e-12) << c.what;
        EXPECT_NEAR(c.finish, e.finishTime, 1e-12) << c.what;
        EXPECT_NEAR(c.initialConc, e.initialProppantConcentration, 1e-9) << c.what;
        EXPECT_NEAR(c.finalConc, e.finalProppantConcentration, 1e-9) << c.what;
        // A field under Skip is still shown in the table, so the text can be compared with its
        // source.
        EXPECT_EQ(QStringLiteral("word"), rowCells(dialog, 0).last()) << c.what;
    }
}

TEST(BoreholeScheduleTextImport, linesOfAnotherFieldCountAsk) {
    QStringList nine = allColumns;
    nine << "Skip";
    const struct {
        const char* what;
        QString text, answer, question; // question empty: none asked
        size_t rows;
    } cases[] = {
        {"seven fields, go on", "A,P,0,1,2,3,4,5,x\nB,P,1,2,3,4,5\nC,P,0,1,2,3,4,5,x\n", "Yes",
         "Line 2: B,P,1,2,3,4,5.\nExpecting 9 values, read 7 values. Do you want to continue?", 3},
        {"seven fields, stop", "A,P,0,1,2,3,4,5,x\nB,P,1,2,3,4,5\nC,P,0,1,2,3,4,5,x\n", "No",
         "Line 2: B,P,1,2,3,4,5.\nExpecting 9 values, read 7 values. Do you want to continue?", 1},
        {"blank middle line, go on", "A,P,0,1,2,3,4,5,x\n\nC,P,0,1,2,3,4,5,x", "Yes",
         "Line 2: .\nExpecting 9 values, read 0 values. Do you want to continue?", 3},
        {"short last line dropped", "A,P,0,1,2,3,4,5,x\nB,P", "Yes", "", 1},
        {"only line short", "B,P", "Yes", "", 0},
        {"fields beyond the columns, go on", "A,P,0,1,2,3,4,5,x,y\nC,P,0,1,2,3,4,5,x", "Yes",
         "Line 1: A,P,0,1,2,3,4,5,x,y.\nExpecting 9 values, read 10 values. Do you want to continue?", 2},
        {"a header of words", "Stage,Kind,t0,t1,v0,v1,c0,c1,note\nA,P,0,1,2,3,4,5,x", "Yes", "", 2},
    };
    for (const auto& c : cases) {
        BoreholeImportPumpingScheduleDlg dialog(nullptr, false, nullptr);
        nameColumns(dialog, nine);
        const Box box = paste(dialog, c.text, c.answer);
        // An empty question also checks that no box came, because the text of an unseen box is
        // empty.
        EXPECT_EQ(c.question, box.text) << c.what;
        if (!c.question.isEmpty()) {
            EXPECT_EQ(QStringLiteral("Error reading data"), box.title) << c.what;
        }
        EXPECT_EQ(c.rows, dialog.rows.size()) << c.what;
        // The entries and the table rows are kept in step, so both counts are checked.
        EXPECT_EQ(int(c.rows), dialog.items()->rowCount()) << c.what;
    }
    // The entries of text read under the nine columns, a question answered Yes.
    const auto read = [&nine](const char* text) {
        BoreholeImportPumpingScheduleDlg dialog(nullptr, false, nullptr);
        nameColumns(dialog, nine);
        paste(dialog, QString::fromLatin1(text));
        // Returned by value: the dialog is destroyed at the end of the lambda, so a reference to
        // its rows would dangle.
        return dialog.rows;
    };
    // the short line taken: its fields as far as they go, the rest defaults
    const auto shortLine = read("A,P,0,1,2,3,4,5,x\nB,P,1,2,3,4,5\nC,P,0,1,2,3,4,5,x");
    ASSERT_EQ(3u, shortLine.size());
    // B,P,1,2,3,4,5 fills the columns from the left: times 1 and 2, values 3 and 4, initial
    // concentration 5. Nothing is left for the final concentration, which keeps its default 0.
    EXPECT_EQ(QStringLiteral("B"), shortLine[1].stageName);
    EXPECT_EQ(4.0, shortLine[1].finalValue);
    EXPECT_EQ(5.0, shortLine[1].initialProppantConcentration);
    EXPECT_EQ(0.0, shortLine[1].finalProppantConcentration);
    // a blank line taken: an entry of defaults
    const auto blank = read("A,P,0,1,2,3,4,5,x\n\nC,P,0,1,2,3,4,5,x");
    ASSERT_EQ(3u, blank.size());
    EXPECT_EQ(QString(), blank[1].stageName);
    EXPECT_EQ(ml::InjectionRate::Rate, blank[1].boundaryConditionType);
    EXPECT_EQ(0.0, blank[1].finishTime);
    // the header line's numbers read 0
    const auto headed = read("Stage,Kind,t0,t1,v0,v1,c0,c1,note\nA,P,0,1,2,3,4,5,x");
    // The header has nine fields like any other line, so it raises no question and is taken as an
    // entry of its own.
    ASSERT_EQ(2u, headed.size());
    EXPECT_EQ(QStringLiteral("Stage"), headed[0].stageName);
    EXPECT_EQ(0.0, headed[0].finishTime);
}

TEST(BoreholeScheduleTextImport, aDroppedFileReplacesTheClipboardTextBeforeItIsRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stages.csv"));
    {
        // The block closes the file before it is dropped. Until then the written bytes may still
        // sit in the buffer of QFile and the dialog could read an empty file.
        QFile f(path);
        ASSERT_TRUE(f.open(QFile::WriteOnly));
        f.write("S1;IR;0;60\nS2;P;60;120\n");
    }
    BoreholeImportPumpingScheduleDlg dialog(nullptr, false, nullptr);
    nameColumns(dialog, {"Stage Name", "Bound. Cond*", "Initial Time", "Final Time"});
    // A known text in the clipboard beforehand, so that the check after the drop proves the
    // replacement.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    dialog.table()->dropUrls({QUrl::fromLocalFile(path)});
    EXPECT_EQ(QStringLiteral("S1;IR;0;60\nS2;P;60;120\n"), QApplication::clipboard()->text());
    ASSERT_EQ(2u, dialog.rows.size());
    EXPECT_EQ(QStringLiteral("S2"), dialog.rows[1].stageName);
    EXPECT_EQ(ml::InjectionRate::Pressure, dialog.rows[1].boundaryConditionType);
    EXPECT_EQ(120.0, dialog.rows[1].finishTime);
    // a file that does not open: the clipboard is read as it is
    dialog.readFileToClipboard(dir.filePath(QStringLiteral("none.csv")));
    // The clipboard still holds the two lines of the dropped file, so they are read once more and
    // added: 2 + 2 = 4.
    EXPECT_EQ(4u, dialog.rows.size());
}

namespace {

// Builds an entry with a name and times only; the other fields keep their defaults.
ml::InjectionRate stage(const char* name, double start, double finish) {
    ml::InjectionRate r;
    r.stageName = QString::fromLatin1(name);
    r.startTime = start;
    r.finishTime = finish;
    return r;
}

// Answers the import dialog: names the columns, pastes text, then presses button.
modal::Answer answerImport(const QString& text, const QString& button, bool* seen) {
    // The handler runs after this function has returned, so it captures by copy, which copies the
    // strings behind the two references. Only the pointer seen is copied, so the caller's flag
    // must outlive the answer.
    return modal::answer([=](QWidget* w) {
        auto* d = qobject_cast<BoreholeImportPumpingScheduleDlg*>(w);
        *seen = d != nullptr;
        // Some other window is closed with Escape so that the test can go on; the flag then stays
        // false and the caller reports it.
        if (!d) return modal::escape(w);
        nameColumns(*d, {"Stage Name", "Initial Time", "Final Time"});
        QApplication::clipboard()->setText(text);
        // The paste has to come before the closing button, since the entries handed over are those
        // read by then.
        namedChild<QPushButton>(*d, "pasteBt")->click();
        modal::press(w, button);
    });
}

QStringList stagesShown(const QTableView& view) {
    QStringList stages;
    for (int r = 0; r < view.model()->rowCount(); ++r)
        stages << cellText(view, r, 0);
    return stages;
}

} // namespace

TEST(BoreholeScheduleTextImport, theBoreholeDialogsImportInsertsTheEntriesOnClose) {
    ml::ModelData model;
    ml::HfBorehole b;
    b.name = QStringLiteral("W1");
    b.radius = 0.1;
    b.injectionRates = {stage("S1", 0, 10), stage("S2", 10, 20)};
    model.boreholes.push_back(b);

    HfBoreholeDlg d(true, &model, 0, false);
    auto* view = d.findChild<QTableView*>(QStringLiteral("InjectionRateView"));
    auto* import = d.findChild<QPushButton*>(QStringLiteral("importInjScheduleBt"));
    ASSERT_TRUE(view && import);
    // The cases share one dialog and build on each other, so their order matters. The second
    // leaves S1, S2, I1, I2; the third selects row 0 and inserts the two new entries behind S1,
    // which gives S1, I1, I2, S2, I1, I2.
    const struct {
        const char* what;
        QString button;
        bool selectFirst;
        QStringList stages;
    } cases[] = {
        {"Cancel keeps the schedule", "Cancel", false, {"S1", "S2"}},
        {"Close without a selection appends", "Close", false, {"S1", "S2", "I1", "I2"}},
        {"Close after the first selected row", "Close", true, {"S1", "I1", "I2", "S2", "I1", "I2"}},
    };
    for (const auto& c : cases) {
        // A selection left from an earlier case would move the place of insertion, so each case
        // starts without one.
        view->clearSelection();
        if (c.selectFirst) selectRows(*view, {0});
        bool seen = false;
        {
            // The answer must exist before the click, which returns only when the import dialog
            // has closed, and it ends with this block so that it cannot serve the next case.
            auto answer = answerImport(QStringLiteral("I1,20,30\nI2,30,40"), c.button, &seen);
            import->click();
        }
        // Without this check the Cancel case would pass even if no import dialog had opened,
        // because its expected list is the unchanged one.
        EXPECT_TRUE(seen) << c.what;
        EXPECT_EQ(c.stages, stagesShown(*view)) << c.what;
    }
    // The table shows six stages by now while the model still has its two, so the borehole dialog
    // works on its own copy of the schedule.
    EXPECT_EQ(2u, model.boreholes[0].injectionRates.size()) << "the record changes only on Save";
}
