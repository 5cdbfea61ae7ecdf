// The proppant conductivity curves: the pair dialog and table with its text
// paste, the curve dialog, the curve table, and the library dialog with its
// proppant operations, import and launcher.

#include "support/FilePrompt.h"
#include "support/LibraryLauncher.h"
#include "support/RecordDialogAnswers.h"
#include "support/ShellFixture.h"

#include "ModalAnswer.h"

#include "dialogs/DelimitedText.h"
#include "form/DatasetFile.h"
#include "form/HfGui.h"
#include "library/ConductivityCurveItemDlg.h"
#include "library/ConductivityCurvesDlg.h"
#include "library/ConductivityCurvesItem.h"
#include "library/PropNameDlg.h"
#include "library/StressConductivityDlg.h"
#include "library/StressConductivityItem.h"

#include "model/ModelData.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

namespace ml = morvellattice;
using ml::ConductivityCurve;
using Pair = QPair<double, double>;
using Pairs = QVector<Pair>;

namespace {

// Reads the header through the model, so the view must already have one. Call it only after
// setupTable, because view->model() is dereferenced unchecked.
QString header(QTableView* view, int column) { return view->model()->headerData(column, Qt::Horizontal).toString(); }

void selectOnly(QTableView* view, std::initializer_list<int> rows) {
    // Clearing first keeps rows selected by an earlier step out of the next clone or delete.
    view->selectionModel()->clearSelection();
    selectRows(view, rows);
}

// Takes the top-level items in display order, so comparing the result with a list checks the order
// of the proppants as well as their names.
QStringList treeNames(const QTreeWidget* tree) {
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    return names;
}

// Double-clicks the proppant at row of the tree, types name into the rename
// dialog and confirms; the warning it raises, if any, is answered.
Box renameTo(QTreeWidget* tree, int row, const QString& name) {
    Box box;
    std::unique_ptr<modal::Answer> warning;
    auto rename = answerWith<PropNameDlg>([&](PropNameDlg& d) {
        // The dialog must open with the name of the double-clicked row, so each rename also checks
        // that the right proppant was picked up.
        EXPECT_EQ(tree->topLevelItem(row)->text(0), namedChild<QLineEdit>(d, "proppantNameEdt")->text());
        // The answer to the warning has to be in place before OK is clicked, since a refusal opens
        // its box inside that click. It is held outside the lambda so that it lives until renameTo
        // returns.
        warning = std::make_unique<modal::Answer>(modal::answer(
            [&box](QWidget* w) {
                box = {w->windowTitle(), modal::text(w)};
                modal::press(w, QStringLiteral("OK"));
            },
            &d));
        namedChild<QLineEdit>(d, "proppantNameEdt")->setText(name);
        namedChild<QDialogButtonBox>(d, "buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    // The signal is emitted directly instead of simulating a mouse event. The rename dialog is
    // opened and answered within this call, so box is filled when it returns, or still empty if no
    // warning came up.
    emit tree->itemDoubleClicked(tree->topLevelItem(row), 0);
    return box;
}

// The middle of a clone's name changes from run to run, so only its shape is tested: "Sand"
// matches "Sand-12:34:56.789-clone". The source is escaped, so characters such as a dot or bracket
// in a proppant name match only themselves.
bool isCloneOf(const QString& name, const QString& source) {
    return QRegularExpression(
               QStringLiteral("^%1-\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d-clone$").arg(QRegularExpression::escape(source)))
        .match(name)
        .hasMatch();
}

ConductivityCurve curve(double concentration, const Pairs& pairs) {
    ConductivityCurve c;
    c.concentration = concentration;
    c.stressConductivity = pairs;
    return c;
}

// Every proppant's name, concentrations and pairs, for comparing libraries.
QStringList summary(const QMap<QString, QVector<ConductivityCurve>>& library) {
    // QMap iterates in key order, so two libraries with the same content give the same lines
    // whatever the order of insertion. A proppant without curves adds no line.
    QStringList lines;
    for (auto it = library.constBegin(); it != library.constEnd(); ++it)
        for (const ConductivityCurve& c : it.value()) {
            // 17 significant digits are enough to tell any two different doubles apart, so equal
            // summaries mean that the numbers came through bit for bit and not merely rounded
            // alike.
            QString line = QStringLiteral("%1 %2:").arg(it.key()).arg(c.concentration, 0, 'g', 17);
            for (const Pair& p : c.stressConductivity)
                line += QStringLiteral(" %1,%2").arg(p.first, 0, 'g', 17).arg(p.second, 0, 'g', 17);
            lines << line;
        }
    return lines;
}

// Proppants B (one curve) and A (two curves), given in that order.
ml::ModelData smallModel() {
    // The map sorts its keys, so A becomes row 0 of the tree and B row 1 although B goes in first.
    // A's second curve has no pairs, which gives the tests an empty pair cell to look at.
    ml::ModelData model;
    model.conductivityCurves.insert(QStringLiteral("B"), {curve(3, {{5, 6}})});
    model.conductivityCurves.insert(QStringLiteral("A"), {curve(1, {{1000, 2}, {2000, 1}}), curve(2, {})});
    return model;
}

// Stands in for the main window: counts the library's change reports.
class Parent : public QWidget {
    Q_OBJECT
public:
    // Read after the dialog's scope has ended, because the report is expected at the close.
    // Q_OBJECT in a source file is also why the matching .moc is included at the end; without it
    // the class's meta-object would be undefined.
    int reports = 0;
public slots:
    void onPermFunctionConductivityCurvesChanged() { ++reports; }
};

} // namespace

// ---- the pair dialog ------------------------------------------------------

TEST(StressConductivityDialog, firstValuesAndLabelsInBothUnitSystems) {
    // The two dialogs differ in both pair and unit flag. 1500 shows as 1.50000e+03 in the
    // field-unit dialog, so the flag changes the labels and the numbers are not converted.
    Pair fresh(0, 0), pair(1500, 2.5e-13);
    StressConductivityDlg si(&fresh, false, nullptr);
    StressConductivityDlg field(&pair, true, nullptr);
    EXPECT_EQ(QStringLiteral("Stress-Conductivity Dialog"), si.windowTitle());
    EXPECT_EQ(QStringLiteral("0.00000e+00"), namedChild<QLineEdit>(si, "stressEdt")->text());
    EXPECT_EQ(QStringLiteral("0.00000e+00"), namedChild<QLineEdit>(si, "conductivityEdt")->text());
    EXPECT_EQ(QStringLiteral("1.50000e+03"), namedChild<QLineEdit>(field, "stressEdt")->text());
    EXPECT_EQ(QStringLiteral("2.50000e-13"), namedChild<QLineEdit>(field, "conductivityEdt")->text());
    expectUnitTexts(
        {{namedChild<QLabel>(si, "stressLbl"), namedChild<QLabel>(field, "stressLbl"), "Stress (MPa)", "Stress (psi)"},
         {namedChild<QLabel>(si, "conductivityLbl"), namedChild<QLabel>(field, "conductivityLbl"),
          "Conductivity (m^2.m)", "Conductivity (mD.ft)"}});
}

// The conductivity is checked first; a refusal leaves the pair and focuses
// the field.
TEST(StressConductivityDialog, okStoresValidValuesAndRefusesTheOthers) {
    // One text serves both fields, and %1 takes the name of the field that was refused.
    const QString bounds = QStringLiteral("Value for %1 may be in wrong format or outside the range 0 to 1e+20");
    // The upper bound itself is accepted (1e20) while 2e20 is not. 1.234567 lies inside the range
    // and is still refused, so the format counts as well as the value. The last case has both
    // fields wrong and must name Conductivity, which shows the order of the checks.
    const struct {
        const char* stress;
        const char* conductivity;
        const char* refused; // the field named in the refusal, empty when accepted
        // Read for accepted cases only. The zeros in the refused rows are fillers that nothing
        // compares.
        double storedStress, storedConductivity;
    } cases[] = {
        {"0.00000e+00", "0.00000e+00", "", 0, 0}, {"1.5e3", "2", "", 1500, 2},
        {"1e20", "1e-13", "", 1e20, 1e-13},       {"-1", "1", "Stress", 0, 0},
        {"1.234567", "1", "Stress", 0, 0},        {"1", "", "Conductivity", 0, 0},
        {"1", "abc", "Conductivity", 0, 0},       {"1", "2e20", "Conductivity", 0, 0},
        {"-1", "-1", "Conductivity", 0, 0},
    };
    for (const auto& c : cases) {
        // No case types 7 or 8, so a pair that still holds them was not written, and one that
        // holds 0 and 0 was.
        Pair pair(7, 8);
        StressConductivityDlg dialog(&pair, false, nullptr);
        // The dialog has to be shown for the visibility check after a refusal to mean anything,
        // since a dialog that was never shown is not visible either.
        dialog.show();
        namedChild<QLineEdit>(dialog, "stressEdt")->setText(QString::fromLatin1(c.stress));
        namedChild<QLineEdit>(dialog, "conductivityEdt")->setText(QString::fromLatin1(c.conductivity));
        const Box box = pressOk(dialog);
        const QString refused = QString::fromLatin1(c.refused);
        if (refused.isEmpty()) {
            // An empty title means that no warning box came up while OK was pressed.
            EXPECT_TRUE(box.title.isEmpty()) << c.stress << " " << box.text.toStdString();
            EXPECT_EQ(QDialog::Accepted, dialog.result()) << c.stress;
            EXPECT_DOUBLE_EQ(c.storedStress, pair.first) << c.stress;
            EXPECT_DOUBLE_EQ(c.storedConductivity, pair.second) << c.stress;
            continue;
        }
        EXPECT_EQ(QStringLiteral("Invalid Entry"), box.title) << c.stress << " " << c.conductivity;
        EXPECT_EQ(bounds.arg(refused), box.text) << c.stress << " " << c.conductivity;
        // focusWidget() gives the child of the dialog that last took the focus and, unlike
        // hasFocus(), does not depend on the dialog being the active window.
        EXPECT_EQ(refused == QStringLiteral("Stress") ? namedChild<QLineEdit>(dialog, "stressEdt")
                                                      : namedChild<QLineEdit>(dialog, "conductivityEdt"),
                  dialog.focusWidget())
            << c.stress << " " << c.conductivity;
        EXPECT_EQ(Pair(7, 8), pair) << "the pair stays";
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays open";
    }

    Pair pair(7, 8);
    StressConductivityDlg dialog(&pair, true, nullptr);
    // A valid stress is typed before Cancel, so the unchanged pair shows that the fields are
    // written back by OK and not while typing.
    namedChild<QLineEdit>(dialog, "stressEdt")->setText(QStringLiteral("1"));
    namedChild<QPushButton>(dialog, "cancelBt")->click();
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_EQ(Pair(7, 8), pair);
}

// ---- the pair table -------------------------------------------------------

TEST(StressConductivityTable, rowsAddEditDeleteAndClone) {
    // Both items point at this one curve and change it in place, so the test reads the results
    // straight from c. Only the first item is driven; the second is there for its field-unit
    // headers.
    ConductivityCurve c = curve(1, {{1000, 2}, {2000, 1}});
    QTableView si, field;
    StressConductivityItem item(nullptr, &c, false, nullptr);
    item.setupTable(&si);
    item.populate();
    StressConductivityItem fieldItem(nullptr, &c, true, nullptr);
    // There is no populate for this item, since setupTable alone already sets the headers.
    fieldItem.setupTable(&field);
    EXPECT_EQ(QStringLiteral("Stress (MPa)"), header(&si, 0));
    EXPECT_EQ(QStringLiteral("Conductivity (m^2.m)"), header(&si, 1));
    EXPECT_EQ(QStringLiteral("Stress (psi)"), header(&field, 0));
    EXPECT_EQ(QStringLiteral("Conductivity (mD.ft)"), header(&field, 1));
    ASSERT_EQ(2, si.model()->rowCount());
    // Table cells use a capital E and the dialog fields a small one (1.00000E+03 against
    // 1.00000e+03), both with five decimals, so the expected texts differ between the two.
    EXPECT_EQ(QStringLiteral("1.00000E+03"), cellText(&si, 0, 0));
    EXPECT_EQ(QStringLiteral("2.00000E+00"), cellText(&si, 0, 1));

    {
        // The answer must be armed before addRow, which runs the dialog modally and returns only
        // once it has closed. The braces end the answer's life before the next one is armed.
        auto add = answerWith<StressConductivityDlg>([](StressConductivityDlg& d) {
            EXPECT_EQ(QStringLiteral("0.00000e+00"), namedChild<QLineEdit>(d, "stressEdt")->text());
            namedChild<QLineEdit>(d, "stressEdt")->setText(QStringLiteral("3000"));
            namedChild<QLineEdit>(d, "conductivityEdt")->setText(QStringLiteral("0.5"));
            namedChild<QPushButton>(d, "okBt")->click();
        });
        item.addRow();
    }
    EXPECT_EQ((Pairs{{1000, 2}, {2000, 1}, {3000, 0.5}}), c.stressConductivity);
    EXPECT_EQ(QStringLiteral("3.00000E+03"), cellText(&si, 2, 0));
    {
        auto edit = answerWith<StressConductivityDlg>([](StressConductivityDlg& d) {
            EXPECT_EQ(QStringLiteral("2.00000e+03"), namedChild<QLineEdit>(d, "stressEdt")->text());
            namedChild<QLineEdit>(d, "conductivityEdt")->setText(QStringLiteral("4"));
            namedChild<QPushButton>(d, "okBt")->click();
        });
        // Only the conductivity is changed in the dialog, so the stress of 2000 must come back
        // untouched from the copy shown in the other field.
        item.editRow(si.model()->index(1, 0));
    }
    EXPECT_EQ(Pair(2000, 4), c.stressConductivity[1]);
    EXPECT_EQ(QStringLiteral("4.00000E+00"), cellText(&si, 1, 1));
    {
        // Builds a fresh answer for each of the two dialogs below. The inner braces drop the first
        // one before the second is armed, so that the two never wait at the same time.
        const auto cancel = [] {
            return answerWith<StressConductivityDlg>([](StressConductivityDlg& d) {
                namedChild<QLineEdit>(d, "conductivityEdt")->setText(QStringLiteral("9"));
                namedChild<QPushButton>(d, "cancelBt")->click();
            });
        };
        {
            auto answer = cancel();
            item.editRow(si.model()->index(0, 0));
        }
        auto answer = cancel();
        item.addRow();
    }
    EXPECT_EQ(3, c.stressConductivity.size()) << "a cancelled add or edit changes nothing";
    EXPECT_EQ(Pair(1000, 2), c.stressConductivity[0]);

    // Rows 0 and 2 of three are cloned. Each copy goes to the end, so the copy of row 2 lands at
    // index 3 and that of row 0 at index 4.
    selectOnly(&si, {0, 2});
    item.cloneRows(); // highest row first
    EXPECT_EQ((Pairs{{1000, 2}, {2000, 4}, {3000, 0.5}, {3000, 0.5}, {1000, 2}}), c.stressConductivity);
    // Of the five rows, 0, 1 and 4 go, and the two equal pairs at 2 and 3 stay. Deleting upwards
    // without allowing for the shift would hit the wrong rows: once row 0 is gone, index 1 is the
    // old row 2.
    selectOnly(&si, {0, 1, 4});
    item.deleteRows();
    EXPECT_EQ((Pairs{{3000, 0.5}, {3000, 0.5}}), c.stressConductivity);
    ASSERT_EQ(2, si.model()->rowCount());
    EXPECT_EQ(QStringLiteral("5.00000E-01"), cellText(&si, 1, 1));
}

// Pairs are appended after those there, in line order; a malformed line
// other than the last ends the paste with a warning.
TEST(StressConductivityTable, pasteReadsTwoFieldLinesAndStopsAtAMalformedOne) {
    // %1 is the line number counted from 1, %2 the text of the line and %3 the number of values
    // found in it.
    const QString question =
        QStringLiteral("Line %1: %2.\nExpecting 2 values, read %3 values. Do you want to continue?");
    // Comma, semicolon and tab separate values but a space does not, so "5 6" counts as one value.
    // Empty fields are skipped ("1,,2" gives 1 and 2), spaces around a line are ignored, and a
    // value that is not a number is read as 0. A blank line between pairs counts as malformed with
    // 0 values, while blank lines at the end pass unnoticed.
    const struct {
        const char* text;
        // The pairs expected after the one already there. Those read before a malformed line are
        // kept and those after it are not: "1,2", "5 6", "3,4" appends (1, 2) alone.
        Pairs appended;
        QString warning; // empty when none
    } cases[] = {
        {"1,2\n3;4\n", {{1, 2}, {3, 4}}, {}},
        {"  1\t2  \r\n3;4\n\n", {{1, 2}, {3, 4}}, {}},
        {"1,2\n5 6\n3,4", {{1, 2}}, question.arg(2).arg(QStringLiteral("5 6")).arg(1)},
        {"1,2\n5 6", {{1, 2}}, {}},
        {"1,2\n\n3,4", {{1, 2}}, question.arg(2).arg(QString()).arg(0)},
        {"1,2,3\n4,5", {}, question.arg(1).arg(QStringLiteral("1,2,3")).arg(3)},
        {"1,,2", {{1, 2}}, {}},
        {"a,2\n1.5e3;x", {{0, 2}, {1500, 0}}, {}},
        {"", {}, {}},
    };
    for (const auto& c : cases) {
        // Starting with a pair shows that a paste appends and does not replace.
        ConductivityCurve target = curve(1, {{9, 9}});
        QTableView view;
        StressConductivityItem item(nullptr, &target, false, nullptr);
        item.setupTable(&view);
        item.populate();
        QApplication::clipboard()->setText(QString::fromLatin1(c.text));
        const Box box = answerBox([&] { item.paste(); });
        // With no box raised the title stays empty, so one comparison covers both the cases with a
        // warning and those without.
        EXPECT_EQ(c.warning.isEmpty() ? QString() : QStringLiteral("Error reading data"), box.title) << c.text;
        EXPECT_EQ(c.warning, box.text) << c.text;
        EXPECT_EQ((Pairs{{9, 9}} + c.appended), target.stressConductivity) << c.text;
        EXPECT_EQ(1 + c.appended.size(), view.model()->rowCount()) << c.text;
    }
}

// A file is read through the clipboard; one that cannot be opened pastes
// what the clipboard holds.
TEST(StressConductivityTable, readFileToClipboardPastesTheFileOrTheClipboard) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pairs.csv"));
    {
        QFile file(path);
        // The Text flag writes the platform's own line ends, yet the clipboard is expected to hold
        // plain \n afterwards, so the reading side has to translate them back.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write("10,1e-12\n20;5e-13\n");
    }
    ConductivityCurve target;
    QTableView view;
    StressConductivityItem item(nullptr, &target, false, nullptr);
    item.setupTable(&view);
    // The file replaces whatever was on the clipboard and is then pasted from there, so after an
    // import the user's earlier clipboard content is gone.
    item.readFileToClipboard(path);
    EXPECT_EQ((Pairs{{10, 1e-12}, {20, 5e-13}}), target.stressConductivity);
    EXPECT_EQ(QStringLiteral("10,1e-12\n20;5e-13\n"), QApplication::clipboard()->text());

    QApplication::clipboard()->setText(QStringLiteral("30,1"));
    // The file does not exist, so the clipboard set just above is pasted as it stands and its pair
    // is added behind the two from the first file.
    item.readFileToClipboard(dir.filePath(QStringLiteral("missing.csv")));
    EXPECT_EQ((Pairs{{10, 1e-12}, {20, 5e-13}, {30, 1}}), target.stressConductivity);

    // the prompt: the stored folder, text files
    QSettings().setValue(QStringLiteral("HfGui/path"), dir.path());
    Prompt prompt;
    {
        // The empty file name makes the prompt end as cancelled, which the unchanged pair count
        // below confirms.
        auto answer = answerPrompt(prompt, QString());
        item.importFile();
    }
    EXPECT_EQ(QStringLiteral("Open File"), prompt.caption);
    // Both sides are compared as absolute paths, so that the form in which the temporary folder is
    // given does not matter.
    EXPECT_EQ(QDir(dir.path()).absolutePath(), prompt.folder);
    EXPECT_EQ((QStringList{QStringLiteral("text files (*.csv *.dat *.txt)"), QStringLiteral("All (*.*)")}),
              prompt.filters);
    EXPECT_EQ(3, target.stressConductivity.size()) << "a cancelled prompt reads nothing";
    // The settings outlive this test, while the folder stored in them is deleted at its end.
    // Clearing them keeps later prompts from starting in a folder that no longer exists.
    QSettings().clear();
}

// A line longer than the file imports' cap, on the clipboard or in a file,
// is refused whole with its number; a line at the cap is read.
TEST(StressConductivityTable, aLineOverTheCapIsRefusedFromClipboardAndFile) {
    QTemporaryDir dir;
    // Two characters plus a full cap of zeros, so the line exceeds the cap by two.
    const QString longLine = QStringLiteral("1,") + QString(maxDelimitedLineChars, QLatin1Char('0'));
    // 2 characters for "7,", cap - 4 zeros and 2 for "8\n" add up to exactly the cap with the
    // newline counted. The second value is a long run of zeros ending in 8, so it still parses as
    // a number.
    const QString atCap = QStringLiteral("7,") + QString(maxDelimitedLineChars - 4, QLatin1Char('0')) + "8\n";
    ConductivityCurve target;
    QTableView view;
    StressConductivityItem item(nullptr, &target, false, nullptr);
    item.setupTable(&view);

    QApplication::clipboard()->setText(QStringLiteral("1,2\n") + longLine + "\n3,4\n");
    const Box pasted = answerBox([&] { item.paste(); });
    EXPECT_EQ(QStringLiteral("Error reading data"), pasted.title);
    EXPECT_EQ(QStringLiteral("Line 2 of the clipboard is too long."), pasted.text);
    // The good first line is not stored either. This differs from a malformed line, where the
    // pairs read before it stay.
    EXPECT_TRUE(target.stressConductivity.isEmpty());

    const QString path = dir.filePath(QStringLiteral("dump.csv"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The long line stands last and has no newline. A malformed last line is dropped silently,
        // but an overlong one is refused even there.
        file.write((QStringLiteral("1,2\n3,4\n") + longLine).toLatin1());
    }
    // A known clipboard text tells two failures apart. A file that cannot be opened falls back to
    // pasting the clipboard, but one with an overlong line must neither overwrite it nor paste it,
    // so 5,6 stays there and no pair appears.
    QApplication::clipboard()->setText(QStringLiteral("5,6"));
    const Box read = answerBox([&] { item.readFileToClipboard(path); });
    EXPECT_EQ(QStringLiteral("Line 3 of file %1 is too long.").arg(path), read.text);
    EXPECT_EQ(QStringLiteral("5,6"), QApplication::clipboard()->text());
    EXPECT_TRUE(target.stressConductivity.isEmpty());

    QApplication::clipboard()->setText(atCap);
    EXPECT_TRUE(answerBox([&] { item.paste(); }).title.isEmpty());
    ASSERT_EQ(1, target.stressConductivity.size());
    EXPECT_EQ(7.0, target.stressConductivity[0].first);
}

// ---- the curve dialog -----------------------------------------------------

TEST(ConductivityCurveDialog, firstValuesLabelsAndTheNameField) {
    ml::ModelData model = smallModel();
    // 2e9 lies above the spin box's maximum of 1e9, which makes the clamping visible.
    ConductivityCurve c = curve(2e9, {{1000, 2}});
    // The flag after the name says whether the proppant already exists. With true the name is
    // shown but locked; with false, as in the dialog below, it can be typed.
    ConductivityCurveItemDlg si(QStringLiteral("A"), true, &model, &c, false, nullptr);
    ConductivityCurve fresh;
    ConductivityCurveItemDlg field(QString(), false, &model, &fresh, true, nullptr);
    EXPECT_EQ(QStringLiteral("Conductivity Curve Dialog"), si.windowTitle());
    expectUnitTexts({{namedChild<QLabel>(si, "concentrationLbl"), namedChild<QLabel>(field, "concentrationLbl"),
                      "Concentration (kg/m2)", "Concentration (lb/sft2)"}});
    EXPECT_EQ(QStringLiteral("A"), namedChild<QLineEdit>(si, "proppantNameEdt")->text());
    EXPECT_FALSE(namedChild<QLineEdit>(si, "proppantNameEdt")->isEnabled());
    EXPECT_TRUE(namedChild<QLineEdit>(field, "proppantNameEdt")->isEnabled());
    EXPECT_DOUBLE_EQ(1e9, namedChild<QDoubleSpinBox>(si, "concentrationDsb")->value()) << "clamped to the range";
    // A QDoubleSpinBox rounds to its decimals, so a concentration that passes through this dialog
    // keeps at most five places.
    EXPECT_EQ(5, namedChild<QDoubleSpinBox>(si, "concentrationDsb")->decimals());
    QTableView* table = namedChild<QTableView>(si, "stressVsConductivityTableView");
    ASSERT_EQ(1, table->model()->rowCount());
    EXPECT_EQ(QStringLiteral("Stress (MPa)"), header(table, 0));
    EXPECT_EQ(QStringLiteral("Stress (psi)"),
              header(namedChild<QTableView>(field, "stressVsConductivityTableView"), 0));

    // OK writes the spin box's value back even though nobody touched it, so confirming alone turns
    // 2e9 into 1e9.
    namedChild<QPushButton>(si, "okBt")->click();
    EXPECT_EQ(QDialog::Accepted, si.result());
    EXPECT_DOUBLE_EQ(1e9, c.concentration) << "stored clamped";
}

// A new proppant's name must not be a key of the library (exact); an
// existing proppant's curve is not checked.
TEST(ConductivityCurveDialog, okRefusesATakenNewNameOnly) {
    ml::ModelData model = smallModel();
    // The check is case-sensitive, so "a" passes beside "A". An empty name passes as long as the
    // library has no empty key. "A" passes when the proppant exists, because the curve is then
    // going into it and its own name is bound to be taken.
    const struct {
        const char* name;
        bool existing;
        bool refused;
    } cases[] = {
        {"A", false, true}, {"a", false, false}, {"", false, false}, {"A", true, false}, {"C", false, false},
    };
    for (const auto& c : cases) {
        ConductivityCurve target;
        ConductivityCurveItemDlg dialog(c.existing ? QStringLiteral("A") : QString(), c.existing, &model, &target,
                                        false, nullptr);
        dialog.show();
        // The name is typed for new proppants only, since the field is disabled for an existing
        // one.
        if (!c.existing) namedChild<QLineEdit>(dialog, "proppantNameEdt")->setText(QString::fromLatin1(c.name));
        // A new curve starts with concentration 0, so 4.5 shows whether OK stored anything. After
        // a refusal the target must still hold 0.
        namedChild<QDoubleSpinBox>(dialog, "concentrationDsb")->setValue(4.5);
        const Box box = pressOk(dialog);
        if (c.refused) {
            EXPECT_EQ(QStringLiteral("Failed to add proppant"), box.title) << c.name;
            EXPECT_EQ(QStringLiteral("Proppant name must be unique"), box.text) << c.name;
            EXPECT_TRUE(dialog.isVisible()) << c.name;
            EXPECT_DOUBLE_EQ(0, target.concentration) << c.name;
        } else {
            EXPECT_TRUE(box.title.isEmpty()) << c.name;
            EXPECT_EQ(QDialog::Accepted, dialog.result()) << c.name;
            EXPECT_DOUBLE_EQ(4.5, target.concentration) << c.name;
        }
    }
    // With an empty key in the library, the untouched name field of a new proppant collides with
    // it and is refused like any other taken name.
    model.conductivityCurves.insert(QString(), {});
    ConductivityCurve target;
    ConductivityCurveItemDlg dialog(QString(), false, &model, &target, false, nullptr);
    EXPECT_EQ(QStringLiteral("Proppant name must be unique"), pressOk(dialog).text) << "a second empty name";
}

// The pair buttons act on the curve at once; Abort in the import warning
// asks for no file.
TEST(ConductivityCurveDialog, pairButtonsEditTheCurveAndAbortImportsNothing) {
    ml::ModelData model;
    ConductivityCurve c = curve(1, {{1, 2}});
    // The dialog works directly on c, and the checks below read it before OK is ever pressed. A
    // caller that wants Cancel to undo pair edits therefore has to pass a copy and store it only
    // on acceptance, as the curve table does.
    ConductivityCurveItemDlg dialog(QStringLiteral("A"), true, &model, &c, false, nullptr);
    QTableView* table = namedChild<QTableView>(dialog, "stressVsConductivityTableView");
    QApplication::clipboard()->setText(QStringLiteral("3,4\n"));
    namedChild<QPushButton>(dialog, "pasteBt")->click();
    EXPECT_EQ((Pairs{{1, 2}, {3, 4}}), c.stressConductivity);
    selectOnly(table, {0});
    namedChild<QPushButton>(dialog, "cloneBt")->click();
    EXPECT_EQ((Pairs{{1, 2}, {3, 4}, {1, 2}}), c.stressConductivity);
    selectOnly(table, {1});
    namedChild<QPushButton>(dialog, "deleteBt")->click();
    EXPECT_EQ((Pairs{{1, 2}, {1, 2}}), c.stressConductivity);
    {
        auto add = answerWith<StressConductivityDlg>([](StressConductivityDlg& d) {
            // The conductivity is left at its first value of 0, which is valid, so the new pair is
            // (5, 0).
            namedChild<QLineEdit>(d, "stressEdt")->setText(QStringLiteral("5"));
            namedChild<QPushButton>(d, "okBt")->click();
        });
        namedChild<QPushButton>(dialog, "addBt")->click();
    }
    EXPECT_EQ((Pairs{{1, 2}, {1, 2}, {5, 0}}), c.stressConductivity);
    EXPECT_EQ(3, table->model()->rowCount());

    Box warning;
    {
        // Only the warning gets an answer. No file prompt is expected after Abort, so none is
        // prepared for.
        auto abort = modal::answer([&](QWidget* w) {
            warning = {w->windowTitle(), modal::text(w)};
            modal::press(w, QStringLiteral("Abort"));
        });
        namedChild<QPushButton>(dialog, "importBt")->click();
    }
    EXPECT_EQ(QStringLiteral("Attention"), warning.title);
    EXPECT_EQ(QStringLiteral("Make sure that the tables are in the same unit standard! Press OK to continue or "
                             "Abort to cancel operation."),
              warning.text);
    EXPECT_EQ(3, c.stressConductivity.size());
}

// ---- the curve table ------------------------------------------------------

TEST(ConductivityCurvesTable, rowsAndTheUnboundTable) {
    ml::ModelData model = smallModel();
    QTableView si, field;
    // No curves are bound yet, so these items must cope with having no vector to work on.
    ConductivityCurvesItem item(&model, false, nullptr);
    ConductivityCurvesItem fieldItem(&model, true, nullptr);
    QSignalSpy changes(&item, &ConductivityCurvesItem::dataChanged);
    item.setupTable(&si);
    fieldItem.setupTable(&field);
    EXPECT_EQ(QStringLiteral("Concentration (kg/m2)"), header(&si, 0));
    EXPECT_EQ(QStringLiteral("Stress (MPa) vs Conductivity (m^2.m)"), header(&si, 1));
    EXPECT_EQ(QStringLiteral("Concentration (lb/sft2)"), header(&field, 0));
    EXPECT_EQ(QStringLiteral("Stress (psi) vs Conductivity (mD.ft)"), header(&field, 1));

    // unbound: nothing shows and nothing runs
    item.populate();
    // No dialog answer is armed here, so addRow and editRow have to return before they open a
    // dialog.
    item.addRow();
    item.editRow(QModelIndex());
    item.deleteRows();
    item.cloneRows();
    EXPECT_EQ(0, si.model()->rowCount());
    EXPECT_EQ(0, changes.count());

    // The pointer leads to the vector inside the map, so it holds only as long as this entry
    // exists. Whoever removes the proppant has to bind the item to another one or to none. Name
    // and curves must be set together, because the curve dialog shows the name.
    item.curves = &model.conductivityCurves[QStringLiteral("A")];
    item.proppantName = QStringLiteral("A");
    // Binding alone does not update the view; refresh fills it from the newly bound curves.
    item.refresh();
    ASSERT_EQ(2, si.model()->rowCount());
    EXPECT_EQ(QStringLiteral("1.00000E+00"), cellText(&si, 0, 0));
    // The pairs of a curve share one cell: a comma between stress and conductivity, and a bar
    // between pairs.
    EXPECT_EQ(QStringLiteral("1.00000E+03,2.00000E+00 | 2.00000E+03,1.00000E+00"), cellText(&si, 0, 1));
    EXPECT_EQ(QString(), cellText(&si, 1, 1)) << "a curve without pairs";
}

// Add and edit run the curve dialog on a new curve or a copy, stored only
// when accepted; each change sends dataChanged(true) first.
TEST(ConductivityCurvesTable, addEditDeleteCloneThroughTheCurveDialog) {
    ml::ModelData model = smallModel();
    // A reference to the same vector that the item changes, so results can be read without another
    // lookup. It stays valid because the entry is not removed during the test.
    QVector<ConductivityCurve>& curves = model.conductivityCurves[QStringLiteral("A")];
    QTableView view;
    ConductivityCurvesItem item(&model, false, nullptr);
    item.curves = &curves;
    item.proppantName = QStringLiteral("A");
    item.setupTable(&view);
    item.populate();
    // The spy starts after the first fill, so it counts only the operations below.
    QSignalSpy changes(&item, &ConductivityCurvesItem::dataChanged);

    {
        auto add = answerWith<ConductivityCurveItemDlg>([](ConductivityCurveItemDlg& d) {
            EXPECT_EQ(QStringLiteral("A"), namedChild<QLineEdit>(d, "proppantNameEdt")->text());
            EXPECT_FALSE(namedChild<QLineEdit>(d, "proppantNameEdt")->isEnabled());
            // An added curve starts without pairs, even though the proppant already has curves
            // with some.
            EXPECT_EQ(0, namedChild<QTableView>(d, "stressVsConductivityTableView")->model()->rowCount());
            namedChild<QDoubleSpinBox>(d, "concentrationDsb")->setValue(7);
            QApplication::clipboard()->setText(QStringLiteral("10,20"));
            namedChild<QPushButton>(d, "pasteBt")->click();
            namedChild<QPushButton>(d, "okBt")->click();
        });
        item.addRow();
    }
    ASSERT_EQ(3, curves.size());
    EXPECT_DOUBLE_EQ(7, curves[2].concentration);
    EXPECT_EQ((Pairs{{10, 20}}), curves[2].stressConductivity);
    EXPECT_EQ(QStringLiteral("1.00000E+01,2.00000E+01"), cellText(&view, 2, 1));
    // One report for the whole addition. The pair pasted inside the dialog changed only the new
    // curve and is not reported separately.
    EXPECT_EQ(1, changes.count());

    // a cancelled edit drops the working copy, pair edits included
    {
        // The paste takes effect on the dialog's curve at once, so only a working copy can protect
        // the stored curve when the dialog is cancelled.
        const auto cancel = [] {
            return answerWith<ConductivityCurveItemDlg>([](ConductivityCurveItemDlg& d) {
                QApplication::clipboard()->setText(QStringLiteral("30,40"));
                namedChild<QPushButton>(d, "pasteBt")->click();
                namedChild<QDoubleSpinBox>(d, "concentrationDsb")->setValue(99);
                namedChild<QPushButton>(d, "cancelBt")->click();
            });
        };
        {
            auto answer = cancel();
            item.editRow(view.model()->index(0, 1));
        }
        auto answer = cancel();
        item.addRow();
    }
    EXPECT_EQ(3, curves.size());
    EXPECT_EQ((Pairs{{1000, 2}, {2000, 1}}), curves[0].stressConductivity);
    EXPECT_DOUBLE_EQ(1, curves[0].concentration);
    EXPECT_EQ(1, changes.count());

    {
        auto edit = answerWith<ConductivityCurveItemDlg>([](ConductivityCurveItemDlg& d) {
            // The two pairs of the stored curve are there, so the copy has its original pairs and
            // nothing is left of the pair pasted in the cancelled edit.
            EXPECT_EQ(2, namedChild<QTableView>(d, "stressVsConductivityTableView")->model()->rowCount());
            namedChild<QDoubleSpinBox>(d, "concentrationDsb")->setValue(1.5);
            namedChild<QPushButton>(d, "okBt")->click();
        });
        item.editRow(view.model()->index(0, 1));
    }
    EXPECT_DOUBLE_EQ(1.5, curves[0].concentration);
    EXPECT_EQ(QStringLiteral("1.50000E+00"), cellText(&view, 0, 0));
    EXPECT_EQ(2, changes.count());

    // The concentrations are now 1.5, 2 and 7. Copies of rows 2 and 0 are appended in that order,
    // which gives 1.5, 2, 7, 7, 1.5. Each copy sends its own report, so the count goes from 2 to
    // 4.
    selectOnly(&view, {0, 2});
    item.cloneRows(); // highest row first
    ASSERT_EQ(5, curves.size());
    EXPECT_DOUBLE_EQ(7, curves[3].concentration);
    EXPECT_DOUBLE_EQ(1.5, curves[4].concentration);
    EXPECT_EQ(4, changes.count());
    // From 1.5, 2, 7, 7, 1.5, rows 1 and 3 go and 1.5, 7, 1.5 remain.
    selectOnly(&view, {1, 3});
    item.deleteRows();
    EXPECT_EQ(6, changes.count()) << "once per deleted curve";
    ASSERT_EQ(3, curves.size());
    EXPECT_EQ((std::vector<double>{1.5, 7, 1.5}),
              (std::vector<double>{curves[0].concentration, curves[1].concentration, curves[2].concentration}));
    EXPECT_EQ(3, view.model()->rowCount());
    // Every recorded report must carry true, whichever of the four operations sent it.
    for (const QList<QVariant>& signal : changes)
        EXPECT_TRUE(signal.at(0).toBool());
}

// ---- the library dialog ---------------------------------------------------

TEST(ConductivityCurvesLibrary, firstViewAndTheEmptyLibrary) {
    ml::ModelData model = smallModel();
    // The constructor alone fills the tree, makes the first proppant current and binds the table
    // to it; the dialog is never shown here.
    ConductivityCurvesDlg dialog(&model, false, nullptr);
    EXPECT_EQ(QStringLiteral("Conductivity Curves Dialog"), dialog.windowTitle());
    QTreeWidget* tree = namedChild<QTreeWidget>(dialog, "conductivityCurvesTree");
    EXPECT_EQ(QStringLiteral("Proppant name"), tree->headerItem()->text(0));
    EXPECT_EQ((QStringList{QStringLiteral("A"), QStringLiteral("B")}), treeNames(tree));
    ASSERT_NE(nullptr, tree->currentItem());
    EXPECT_EQ(QStringLiteral("A"), tree->currentItem()->text(0));
    // A has two curves and B one, so two rows show that the table is bound to the current
    // proppant.
    EXPECT_EQ(2, namedChild<QTableView>(dialog, "conductivityCurvesTableView")->model()->rowCount());
    for (QPushButton* b : {namedChild<QPushButton>(dialog, "addBt"), namedChild<QPushButton>(dialog, "deleteBt"),
                           namedChild<QPushButton>(dialog, "cloneBt")})
        EXPECT_TRUE(b->isEnabled());

    ml::ModelData empty;
    Parent parent;
    {
        // The dialog gets its own scope because the parent's count is read after its destruction.
        // The parent is declared outside and outlives it; the dialog, being on the stack, leaves
        // the parent's children when it is destroyed and is not deleted twice.
        ConductivityCurvesDlg none(&empty, false, &parent);
        QObject::connect(&none, &ConductivityCurvesDlg::permFunctionConductivityCurvesChanged, &parent,
                         &Parent::onPermFunctionConductivityCurvesChanged);
        EXPECT_EQ(0, namedChild<QTreeWidget>(none, "conductivityCurvesTree")->topLevelItemCount());
        EXPECT_EQ(0, namedChild<QTableView>(none, "conductivityCurvesTableView")->model()->rowCount());
        for (QPushButton* b : {namedChild<QPushButton>(none, "addBt"), namedChild<QPushButton>(none, "deleteBt"),
                               namedChild<QPushButton>(none, "cloneBt")})
            EXPECT_FALSE(b->isEnabled());
        // With no current proppant, both buttons have to do nothing and must leave the change flag
        // unset.
        namedChild<QPushButton>(none, "deleteProppantBt")->click();
        namedChild<QPushButton>(none, "cloneProppantBt")->click();
        EXPECT_TRUE(empty.conductivityCurves.isEmpty());
        EXPECT_FALSE(none.dataChanged());
    }
    EXPECT_EQ(0, parent.reports) << "closing without a change reports nothing";
}

// Add, clone, rename and delete of proppants; the table follows the bound
// proppant and the parent hears of the changes once, at the close.
TEST(ConductivityCurvesLibrary, proppantOperationsAndOneReportOnClose) {
    ml::ModelData model;
    Parent parent;
    {
        ConductivityCurvesDlg dialog(&model, false, &parent);
        QObject::connect(&dialog, &ConductivityCurvesDlg::permFunctionConductivityCurvesChanged, &parent,
                         &Parent::onPermFunctionConductivityCurvesChanged);
        QTreeWidget* tree = namedChild<QTreeWidget>(dialog, "conductivityCurvesTree");
        QTableView* table = namedChild<QTableView>(dialog, "conductivityCurvesTableView");
        {
            // The same button is used twice: once with the curve dialog rejected, which must leave
            // no half-made proppant behind, and once with it accepted.
            auto cancel = answerWith<ConductivityCurveItemDlg>([](ConductivityCurveItemDlg& d) { d.reject(); });
            namedChild<QPushButton>(dialog, "addProppantBt")->click();
        }
        EXPECT_FALSE(dialog.dataChanged()) << "a cancelled add changes nothing";
        {
            auto add = answerWith<ConductivityCurveItemDlg>([](ConductivityCurveItemDlg& d) {
                EXPECT_TRUE(namedChild<QLineEdit>(d, "proppantNameEdt")->isEnabled());
                EXPECT_EQ(QString(), namedChild<QLineEdit>(d, "proppantNameEdt")->text());
                namedChild<QLineEdit>(d, "proppantNameEdt")->setText(QStringLiteral("Sand"));
                namedChild<QDoubleSpinBox>(d, "concentrationDsb")->setValue(2);
                namedChild<QPushButton>(d, "okBt")->click();
            });
            namedChild<QPushButton>(dialog, "addProppantBt")->click();
        }
        ASSERT_EQ(1, model.conductivityCurves.size());
        // A new proppant is made together with its first curve, since one dialog takes both the
        // name and the concentration.
        EXPECT_EQ(1, model.conductivityCurves[QStringLiteral("Sand")].size()) << "with its one curve";
        EXPECT_EQ(QStringLiteral("Sand"), tree->currentItem()->text(0));
        EXPECT_EQ(1, table->model()->rowCount());
        EXPECT_TRUE(namedChild<QPushButton>(dialog, "addBt")->isEnabled()) << "the curve buttons follow the library";

        // a clone stands last, current, and takes the next curve
        namedChild<QPushButton>(dialog, "cloneProppantBt")->click();
        // The name is read back from the tree because the stamp in it cannot be predicted.
        const QString clone = tree->currentItem()->text(0);
        EXPECT_TRUE(isCloneOf(clone, QStringLiteral("Sand"))) << clone.toStdString();
        EXPECT_EQ((QStringList{QStringLiteral("Sand"), clone}), treeNames(tree));
        {
            // The curve is accepted untouched. The clone's name is already in the library, but
            // that is not checked for an existing proppant.
            auto add = answerWith<ConductivityCurveItemDlg>(
                [](ConductivityCurveItemDlg& d) { namedChild<QPushButton>(d, "okBt")->click(); });
            namedChild<QPushButton>(dialog, "addBt")->click();
        }
        // The clone has two curves and its source still one, so the copy is independent and the
        // table was bound to the clone, not to the source.
        EXPECT_EQ(2, model.conductivityCurves[clone].size());
        EXPECT_EQ(1, model.conductivityCurves[QStringLiteral("Sand")].size());

        // rename: the same or a taken name changes nothing; a new one keeps
        // the item's place
        EXPECT_TRUE(renameTo(tree, 0, QStringLiteral("Sand")).title.isEmpty());
        // The taken name is the clone's. Renaming a proppant to its own name, as just before, is
        // also a name already in the library but must not warn.
        EXPECT_EQ(QStringLiteral("Failed to change proppant name"), renameTo(tree, 0, clone).title);
        EXPECT_EQ((QStringList{QStringLiteral("Sand"), clone}), treeNames(tree)) << "a taken name changes nothing";
        // The trailing space is kept, so names are not trimmed and "Ceramic " and "Ceramic" would
        // be different keys.
        EXPECT_TRUE(renameTo(tree, 0, QStringLiteral("Ceramic ")).title.isEmpty());
        EXPECT_EQ((QStringList{QStringLiteral("Ceramic "), clone}), treeNames(tree)) << "as typed, in its place";
        // The curves move to the new key and the old one disappears, so the library keeps its
        // number of proppants.
        EXPECT_FALSE(model.conductivityCurves.contains(QStringLiteral("Sand")));
        EXPECT_EQ(1, model.conductivityCurves[QStringLiteral("Ceramic ")].size());
        // The clone, bound until now, has two curves and the renamed proppant one. A single row
        // therefore shows that the rename also switched the table.
        EXPECT_EQ(1, table->model()->rowCount()) << "the renamed proppant is shown";

        // delete: the next current item is shown; the last leaves all empty
        tree->setCurrentItem(tree->topLevelItem(1));
        // The clone is deleted first. The remaining proppant becomes current by itself, so the
        // second click deletes it without another selection.
        namedChild<QPushButton>(dialog, "deleteProppantBt")->click();
        EXPECT_EQ(QStringList{QStringLiteral("Ceramic ")}, treeNames(tree));
        namedChild<QPushButton>(dialog, "deleteProppantBt")->click();
        EXPECT_TRUE(model.conductivityCurves.isEmpty());
        EXPECT_EQ(0, tree->topLevelItemCount());
        EXPECT_EQ(0, table->model()->rowCount());
        // With the last proppant gone there is nothing to hold a curve, so the curve buttons go
        // back to disabled.
        EXPECT_FALSE(namedChild<QPushButton>(dialog, "cloneBt")->isEnabled());
        EXPECT_EQ(0, parent.reports) << "nothing before the close";
    }
    // The library ends as empty as it began and the parent is still told. The report depends on
    // whether changes were made, not on a comparison of the first and last state.
    EXPECT_EQ(1, parent.reports);
}

// The rename's refusal, and curve deletes through the dialog's buttons.
TEST(ConductivityCurvesLibrary, renameToATakenNameWarnsAndCurveDeleteRefreshes) {
    ml::ModelData model = smallModel();
    ConductivityCurvesDlg dialog(&model, false, nullptr);
    QTreeWidget* tree = namedChild<QTreeWidget>(dialog, "conductivityCurvesTree");
    const Box box = renameTo(tree, 0, QStringLiteral("B"));
    EXPECT_EQ(QStringLiteral("Failed to change proppant name"), box.title);
    EXPECT_EQ(QStringLiteral("Proppant name must be unique"), box.text);
    EXPECT_EQ((QStringList{QStringLiteral("A"), QStringLiteral("B")}), treeNames(tree));
    // A refused rename must not set the change flag, or closing the dialog would report a change
    // that never happened.
    EXPECT_FALSE(dialog.dataChanged());

    // a click makes the item current and binds its proppant
    QTableView* table = namedChild<QTableView>(dialog, "conductivityCurvesTableView");
    tree->setCurrentItem(tree->topLevelItem(1));
    // setCurrentItem does not emit itemClicked, so the signal that a real click would send is sent
    // by hand.
    emit tree->itemClicked(tree->topLevelItem(1), 0);
    ASSERT_EQ(1, table->model()->rowCount());
    selectOnly(table, {0});
    namedChild<QPushButton>(dialog, "deleteBt")->click();
    EXPECT_TRUE(model.conductivityCurves[QStringLiteral("B")].isEmpty());
    EXPECT_EQ(0, table->model()->rowCount());
    EXPECT_TRUE(dialog.dataChanged());
}

using ConductivityCurvesImport = ShellFixture;

// The project template holds one proppant. A proppant already there is
// skipped with a warning naming the file.
TEST_F(ConductivityCurvesImport, proppantsComeInWholeAndATakenNameIsSkipped) {
    const QString sample = QStringLiteral(DRAVO_TEMPLATE);
    ml::ModelData other;
    // The expected library is read from the same file with the reader itself, so the test names no
    // values and follows the template when its content changes.
    ASSERT_TRUE(readDatasetFile(sample, other));
    // The checks below use firstKey() and first(), which need an entry, and they expect exactly
    // one proppant in the tree.
    ASSERT_EQ(1, other.conductivityCurves.size());
    const QString name = other.conductivityCurves.firstKey();

    ml::ModelData model;
    Parent parent;
    {
        ConductivityCurvesDlg dialog(&model, true, &parent);
        QObject::connect(&dialog, &ConductivityCurvesDlg::permFunctionConductivityCurvesChanged, &parent,
                         &Parent::onPermFunctionConductivityCurvesChanged);
        // importFrom takes the path directly, so neither the unit warning nor the file prompt
        // appears; both are tested further down through the button.
        dialog.importFrom(sample);
        // The dialog runs in field units and still takes the numbers as they stand. That is why
        // the import button asks the user first to make sure that both sides use the same units.
        EXPECT_EQ(summary(other.conductivityCurves), summary(model.conductivityCurves))
            << "numbers unchanged, in field units too";
        EXPECT_EQ(QStringList{name}, treeNames(namedChild<QTreeWidget>(dialog, "conductivityCurvesTree")));
        EXPECT_EQ(name, namedChild<QTreeWidget>(dialog, "conductivityCurvesTree")->currentItem()->text(0));
        EXPECT_EQ(other.conductivityCurves.first().size(),
                  namedChild<QTableView>(dialog, "conductivityCurvesTableView")->model()->rowCount());
        EXPECT_TRUE(namedChild<QPushButton>(dialog, "addBt")->isEnabled());

        // Marks the proppant already present. If the second import replaced it, the template's own
        // concentration would be back in place of 42.
        model.conductivityCurves[name][0].concentration = 42;
        const Box box = answerBox([&] { dialog.importFrom(sample); });
        EXPECT_EQ(QStringLiteral("Unable to import proppant conductivity curves"), box.title);
        EXPECT_EQ(QStringLiteral("Database '%1' has proppant with the same name '%2'").arg(sample, name), box.text);
        EXPECT_DOUBLE_EQ(42, model.conductivityCurves[name][0].concentration) << "the one there stays";
        EXPECT_EQ(1, namedChild<QTreeWidget>(dialog, "conductivityCurvesTree")->topLevelItemCount());

        // Abort asks for no file; OK asks in the stored folder
        const Box abort =
            answerBox([&] { namedChild<QPushButton>(dialog, "importBt")->click(); }, QStringLiteral("Abort"));
        EXPECT_EQ(QStringLiteral("Attention"), abort.title);
        QTemporaryDir dir;
        QSettings().setValue(QStringLiteral("HfGui/path"), dir.path());
        Prompt prompt;
        {
            // The file prompt opens only after the warning is confirmed, while the button's click
            // is still running. Its answer is therefore armed inside the warning's handler, before
            // OK is pressed, and kept out here so that it outlives that handler.
            std::unique_ptr<modal::Answer> cancelled;
            auto ok = modal::answer([&](QWidget* w) {
                cancelled = std::make_unique<modal::Answer>(modal::answer(
                    [&prompt](QWidget* d) {
                        // The cast makes sure that the window following the warning really is the
                        // file prompt and not some other box.
                        auto* files = qobject_cast<QFileDialog*>(d);
                        ASSERT_NE(nullptr, files) << d->metaObject()->className();
                        // The prompt's state is recorded before reject() closes it.
                        prompt = {files->windowTitle(), files->directory().absolutePath(), files->nameFilters()};
                        files->reject();
                    },
                    w));
                modal::press(w, QStringLiteral("OK"));
            });
            namedChild<QPushButton>(dialog, "importBt")->click();
        }
        EXPECT_EQ(QStringLiteral("Open File"), prompt.caption);
        EXPECT_EQ(QDir(dir.path()).absolutePath(), prompt.folder);
        // The library imports from whole project files in XML, unlike the pair table, which reads
        // plain text files.
        EXPECT_EQ(QStringList{QStringLiteral("Dravo v4.0 (*.xml)")}, prompt.filters);
    }
    // Of all the steps above only the first import changed the library through the dialog; the
    // skipped, aborted and cancelled ones came after it. The parent gets one report in all.
    EXPECT_EQ(1, parent.reports) << "an import alone reports the change";
}

// The main window's action opens the library; an added proppant reaches the
// input form's proppant choice when it closes.
TEST_F(ConductivityCurvesImport, launcherOpensTheLibraryAndTheFormHearsOfTheChange) {
    const LaunchedLibrary seen =
        launchLibrary(*window, &HfMainWindow::emitConductivityCurves, "conductivityCurvesTableView");
    EXPECT_EQ(QStringLiteral("Conductivity Curves Dialog"), seen.title);
    EXPECT_TRUE(seen.modal);
    HfGui* form = window->page()->form();
    ASSERT_NE(nullptr, form);
    auto* combo = form->findChild<QComboBox*>(QStringLiteral("permFunctionConductivityCurveNameCb"));
    ASSERT_NE(nullptr, combo);
    // The name must be absent beforehand, otherwise finding it later would prove nothing.
    EXPECT_EQ(-1, combo->findText(QStringLiteral("Launched")));
    {
        auto answer = modal::answer([](QWidget* w) {
            auto* library = qobject_cast<ConductivityCurvesDlg*>(w);
            ASSERT_NE(nullptr, library);
            // Armed inside the library's handler, because the curve dialog opens on top of the
            // library. It has to be ready before the click on the add button, which returns only
            // when that dialog has closed.
            auto add = answerWith<ConductivityCurveItemDlg>([](ConductivityCurveItemDlg& d) {
                namedChild<QLineEdit>(d, "proppantNameEdt")->setText(QStringLiteral("Launched"));
                namedChild<QPushButton>(d, "okBt")->click();
            });
            namedChild<QPushButton>(*library, "addProppantBt")->click();
            // Closing the library is what sends the report, so the form's proppant choice can
            // change only after this click.
            namedChild<QPushButton>(*library, "okButton")->click();
        });
        // The library opens, is used and closes within this call, so the checks can follow at
        // once.
        emit window->emitConductivityCurves();
    }
    EXPECT_TRUE(globalModelData.conductivityCurves.contains(QStringLiteral("Launched")));
    EXPECT_GE(combo->findText(QStringLiteral("Launched")), 0);
    // globalModelData is shared by everything in the process, so the added proppant is taken out
    // again to keep it from showing up in other tests.
    globalModelData.conductivityCurves.remove(QStringLiteral("Launched"));
}

#include "ConductivityCurvesDlgTest.moc"
#include "NamedWidget.h"
