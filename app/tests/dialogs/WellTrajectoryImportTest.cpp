// The well-trajectory text import: its form in SI and field units, the
// parse of survey tables (columns, conversions, separators, malformed
// lines), Reset, files read through the clipboard, Save's refusals, and the
// model-input form's Import button.

#include "support/RecordDialogAnswers.h"

#include "HfGui.h"
#include "TableCells.h"

#include "dialogs/DragLabel.h"
#include "dialogs/DropTableView.h"
#include "dialogs/WellGeometryImportDlg.h"

#include "NamedWidget.h"
#include "model/ModelData.h"
#include "model/WellGeometry.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ml = morvellattice;
using Station = std::vector<double>; // MD, TVD, azimuth, inclination, northing, easting

namespace {

// Flattens a station into the fixed order of Station, so expected results can be written as brace
// lists. That order is independent of the order in which a test drops its columns: a value read
// under "Inclination" lands at index 3 wherever its column stands.
Station values(const ml::SurveyStation& s) {
    return {s.measuredDepth, s.trueVerticalDepth, s.azimuth, s.inclination, s.northing, s.easting};
}

// Copies the target's stations for a whole-list comparison. That comparison is exact, so it suits
// values stored as read; converted lengths are compared with a tolerance instead.
std::vector<Station> stations(const ml::WellGeometry& w) {
    std::vector<Station> all;
    for (const ml::SurveyStation& s : w.surveyStations)
        all.push_back(values(s));
    return all;
}

// Names the table's columns by dropping labels in the order of the captions, so the first caption
// names the first column. Labels are matched by their visible text and not by object name. An
// unknown caption ends this helper early with a recorded failure, but the calling test runs on,
// because a gtest ASSERT returns just from the function it stands in.
void dropLabels(WellGeometryImportDlg& dialog, const QStringList& captions) {
    for (const QString& caption : captions) {
        QLabel* label = nullptr;
        for (DragLabel* l : dialog.findChildren<DragLabel*>())
            if (l->text() == caption) label = l;
        ASSERT_NE(nullptr, label) << caption.toStdString();
        dialog.table()->dropLabel(label);
    }
}

// Reads the row as the table displays it. A cell that was never filled gives an invalid variant
// and so an empty string, which is how a short line shows up in the expected cells.
QStringList rowCells(const WellGeometryImportDlg& dialog, int row) {
    QStringList cells;
    for (int c = 0; c < dialog.items()->columnCount(); ++c)
        cells << dialog.items()->index(row, c).data().toString();
    return cells;
}

// The import over a model that holds the trajectory "W1".
struct Import {
    explicit Import(bool fieldUnits = false) : dialog(&model, &target, fieldUnits, nullptr) {}
    // Runs one import through the real button: the text goes onto the clipboard first, since the
    // button reads it from there. The returned box has an empty title and text when the dialog
    // showed no message. The default answer "Yes" lets an import go on past a short line.
    Box paste(const QString& text, const QString& button = QStringLiteral("Yes")) {
        QApplication::clipboard()->setText(text);
        return answerBox([this] { namedChild<QPushButton>(dialog, "pasteBt")->click(); }, button);
    }
    // Built in place by a lambda that is called at once. The map key and the name are both "W1",
    // the entry that the test of Save runs into.
    ml::ModelData model = [] {
        ml::ModelData m;
        m.wellGeometries["W1"].name = "W1";
        return m;
    }();
    ml::WellGeometry target;
    // Must stay declared after model and target: members are initialised in declaration order and
    // destroyed in reverse, and the dialog is given pointers to both.
    WellGeometryImportDlg dialog;
};

} // namespace

// Opens two dialogs on the same target that differ just in the unit flag, so a difference in their
// captions comes from the flag and not from the data.
TEST(WellTrajectoryImport, formInSiAndFieldUnits) {
    ml::ModelData model;
    ml::WellGeometry target;
    target.name = "T";
    target.radius = 0.1;
    target.usesGlobalCoordinate = true;
    target.locationEast = 1;
    target.locationNorth = -2;
    target.locationTop = 3;
    WellGeometryImportDlg si(&model, &target, false, nullptr);
    WellGeometryImportDlg field(&model, &target, true, nullptr);
    expectUnitTexts(
        {{namedChild<QLabel>(si, "radiusLbl"), namedChild<QLabel>(field, "radiusLbl"), "Radius (m)", "Radius (in)"}});
    EXPECT_EQ(QStringLiteral("Origin (m)"), namedChild<QGroupBox>(si, "startLocationGb")->title());
    EXPECT_EQ(QStringLiteral("Origin (ft)"), namedChild<QGroupBox>(field, "startLocationGb")->title());
    EXPECT_EQ(QStringLiteral("Well Trajectory Import Text Dialog"), si.windowTitle());
    EXPECT_EQ(QStringLiteral("segmentTableView"), si.table()->objectName());
    EXPECT_TRUE(si.table()->acceptDrops());
    EXPECT_TRUE(namedChild<QRadioButton>(si, "noConvertRb")->isChecked());
    for (const char* name : {"mdLbl", "azimuthLbl", "inclinationLbl", "tvdLbl", "northingLbl", "eastingLbl", "skipLbl"})
        EXPECT_NE(nullptr, si.findChild<DragLabel*>(QString::fromLatin1(name))) << name;
    EXPECT_EQ(QStringLiteral("T"), namedChild<QLineEdit>(si, "nameEdt")->text());
    EXPECT_TRUE(namedChild<QCheckBox>(si, "globalCordinateCkb")->isChecked());
    EXPECT_DOUBLE_EQ(0.1, namedChild<QDoubleSpinBox>(si, "radiusDsb")->value());
    // Station serves here as a plain list of three doubles, which compares the whole origin at
    // once: east, north, up. The negative north value shows that signs survive.
    EXPECT_EQ(Station({1, -2, 3}), Station({namedChild<QDoubleSpinBox>(si, "eastStartDsb")->value(),
                                            namedChild<QDoubleSpinBox>(si, "northStartDsb")->value(),
                                            namedChild<QDoubleSpinBox>(si, "upStartDsb")->value()}));
    EXPECT_DOUBLE_EQ(1e12, namedChild<QDoubleSpinBox>(si, "radiusDsb")->maximum());
    EXPECT_DOUBLE_EQ(-1e9, namedChild<QDoubleSpinBox>(si, "northStartDsb")->minimum());
}

// Each case names columns, pastes text and checks both results: the stations in Station order and
// the table cells in column order. In the first case "100,2.5;45" under MD, Inclination, Azimuth
// becomes {100, 0, 45, 2.5, 0, 0}; quantities without a column stay 0.
TEST(WellTrajectoryImport, columnsConversionsAndSeparators) {
    const struct {
        const char* what;
        QStringList columns;
        // Object name of the radio button to check; nullptr leaves the dialog on its opening
        // choice of no conversion. Conversion touches lengths and leaves angles alone: 1000 30 5
        // from feet gives 1000 * 0.3048 = 304.8 for the depth, with azimuth 30 and inclination 5
        // unchanged.
        const char* conversion;
        QString text;
        std::vector<Station> stations;
        // The last row as displayed: five decimals, after conversion, skipped columns included. 1
        // metre to feet is stored as 3.280839895013123 but shown as 3.28084.
        QStringList lastCells;
    } cases[] = {
        {"blanks, commas and semicolons; a line of zeros",
         {"MD", "Inclination", "Azimuth"},
         nullptr,
         "0 0  0\n100,2.5;45",
         {{0, 0, 0, 0, 0, 0}, {100, 0, 45, 2.5, 0, 0}},
         {"100.00000", "2.50000", "45.00000"}},
        {"foot to metre: lengths only",
         {"MD", "Azimuth", "Inclination"},
         "convertFt2MRb",
         "1000 30 5",
         {{304.8, 0, 30, 5, 0, 0}},
         {"304.80000", "30.00000", "5.00000"}},
        {"metre to foot",
         {"Northing", "Easting", "TVD"},
         "convertM2FtRb",
         "1\t2\t0",
         {{0, 0, 0, 0, 3.280839895013123, 6.561679790026246}},
         {"3.28084", "6.56168", "0.00000"}},
        {"a skipped column is shown",
         {"MD", "Skip", "TVD"},
         nullptr,
         "10 999 20",
         {{10, 20, 0, 0, 0, 0}},
         {"10.00000", "999.00000", "20.00000"}},
        {"a header reads as zeros",
         {"MD", "Azimuth", "Inclination"},
         nullptr,
         "MD AZI INC\n5 6 7\n",
         {{0, 0, 0, 0, 0, 0}, {5, 0, 6, 7, 0, 0}},
         {"5.00000", "6.00000", "7.00000"}},
        {"a short last line is dropped",
         {"MD", "TVD"},
         nullptr,
         "1 2\n3",
         {{1, 2, 0, 0, 0, 0}},
         {"1.00000", "2.00000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Import t;
        dropLabels(t.dialog, c.columns);
        // Chosen before the paste, because the paste is what fills the stations that are checked
        // right after it.
        if (c.conversion) namedChild<QRadioButton>(t.dialog, c.conversion)->setChecked(true);
        EXPECT_TRUE(t.paste(c.text).title.isEmpty());
        // Fatal on purpose: the loop below indexes the target by the expected count and would run
        // past its end if fewer stations had been read.
        ASSERT_EQ(c.stations.size(), t.target.surveyStations.size());
        // Compares value by value with a tiny tolerance, since converted lengths come from
        // floating-point arithmetic. The message gives station and value index of a mismatch.
        for (size_t i = 0; i < c.stations.size(); ++i)
            for (size_t k = 0; k < 6; ++k)
                EXPECT_NEAR(c.stations[i][k], values(t.target.surveyStations[i])[k], 1e-12) << i << "," << k;
        EXPECT_EQ(int(c.stations.size()), t.dialog.items()->rowCount());
        EXPECT_EQ(c.lastCells, rowCells(t.dialog, int(c.stations.size()) - 1));
        EXPECT_TRUE(t.target.name.empty()) << "nothing but stations before Save";
    }
}

// Covers the text the import cannot take as it stands. With no columns named nothing is read; a
// short line in the middle asks whether to go on; an empty last line and an empty clipboard pass
// without a message.
TEST(WellTrajectoryImport, malformedTextIsRefusedOrAsked) {
    // Lines are counted from 1, and the offending line is quoted with commas although it was
    // pasted with a blank. Three values are expected with MD, TVD and Skip because a skipped
    // column still takes up a field.
    const QString line2 = QStringLiteral("Line 2: 4,5.\nExpecting 3 values, read 2 values. Do you want to continue?");
    const struct {
        const char* what;
        QStringList columns;
        QString text;
        QString answer;
        QString title, message; // empty: nothing shown
        size_t stations;
    } cases[] = {
        {"no column named", {}, "1 2 3", "OK", "Warning", "Please drag import items to table", 0},
        {"short middle line, stop", {"MD", "TVD", "Skip"}, "1 2 3\n4 5\n6 7 8", "No", "Error reading data", line2, 1},
        {"short middle line, go on", {"MD", "TVD", "Skip"}, "1 2 3\n4 5\n6 7 8", "Yes", "Error reading data", line2, 3},
        {"empty last line", {"MD", "TVD", "Skip"}, "1 2 3\n4 5 6\n\n", "Yes", "", "", 2},
        {"empty clipboard", {"MD"}, "", "OK", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Import t;
        dropLabels(t.dialog, c.columns);
        const Box box = t.paste(c.text, c.answer);
        EXPECT_EQ(c.title, box.title);
        EXPECT_EQ(c.message, box.text);
        EXPECT_EQ(c.stations, t.target.surveyStations.size());
        EXPECT_EQ(int(c.stations), t.dialog.items()->rowCount());
    }
    // the short line kept with the fields it has
    Import t;
    dropLabels(t.dialog, {"MD", "TVD", "Skip"});
    t.paste(QStringLiteral("1 2 3\n4 5\n6 7 8"));
    // The value missing from "4 5" belongs to the Skip column, so depth 4 and vertical depth 5 are
    // complete and just the third table cell stays empty.
    EXPECT_EQ(Station({4, 5, 0, 0, 0, 0}), values(t.target.surveyStations[1]));
    EXPECT_EQ(QStringList({"4.00000", "5.00000", ""}), rowCells(t.dialog, 1));
}

// Follows the state that outlives a single paste: stations, rows, columns and the hidden labels
// accumulate or persist, and Reset clears them together while the typed name stays.
TEST(WellTrajectoryImport, pastesAppendUntilReset) {
    Import t;
    dropLabels(t.dialog, {"MD", "Azimuth", "Skip"});
    // A dropped label disappears so that its quantity cannot be assigned twice. Skip is the
    // exception: it stays available after use, since several columns may need skipping.
    for (DragLabel* label : t.dialog.findChildren<DragLabel*>())
        EXPECT_EQ(label->text() == QLatin1String("MD") || label->text() == QLatin1String("Azimuth"), label->isHidden())
            << label->text().toStdString();
    t.paste(QStringLiteral("1 2 3\n4 5 6"));
    // The same text again is appended without any check for duplicates: 2 + 2 stations, and as
    // many rows.
    t.paste(QStringLiteral("1 2 3\n4 5 6"));
    EXPECT_EQ(4u, t.target.surveyStations.size());
    EXPECT_EQ(4, t.dialog.items()->rowCount());
    namedChild<QLineEdit>(t.dialog, "nameEdt")->setText(QStringLiteral("kept"));
    namedChild<QPushButton>(t.dialog, "resetBt")->click();
    EXPECT_TRUE(t.target.surveyStations.empty());
    EXPECT_EQ(0, t.dialog.items()->rowCount());
    // The columns go as well as the rows, so after a Reset the labels have to be dropped again
    // before the next paste can be read.
    EXPECT_EQ(0, t.dialog.items()->columnCount());
    EXPECT_TRUE(t.dialog.table()->columnLabels.isEmpty());
    for (DragLabel* label : t.dialog.findChildren<DragLabel*>())
        EXPECT_FALSE(label->isHidden()) << label->text().toStdString();
    EXPECT_EQ(QStringLiteral("kept"), namedChild<QLineEdit>(t.dialog, "nameEdt")->text());
}

TEST(WellTrajectoryImport, filesAreReadThroughTheClipboard) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("survey.txt"));
    {
        // The inner block closes the file through its destructor, which flushes the text before
        // the dialog reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QFile::WriteOnly));
        f.write("0 0 0\n1000 10 2\n");
    }
    Import t;
    // a file dropped before any column is named: the warning, its text left on the clipboard
    const Box warning = answerBox([&] { emit t.dialog.table()->readFile(path); });
    EXPECT_EQ(QStringLiteral("Please drag import items to table"), warning.text);
    EXPECT_EQ(QStringLiteral("0 0 0\n1000 10 2\n"), QApplication::clipboard()->text());
    EXPECT_TRUE(t.target.surveyStations.empty());

    dropLabels(t.dialog, {"MD", "Azimuth", "Inclination"});
    // Emitting the table's signal stands in for a real file drop. The earlier attempt stored
    // nothing, so the two stations expected below come from this read alone.
    emit t.dialog.table()->readFile(path);
    EXPECT_EQ((std::vector<Station>{{0, 0, 0, 0, 0, 0}, {1000, 0, 10, 2, 0, 0}}), stations(t.target));
    // a file that does not open: the clipboard is pasted as it is
    QApplication::clipboard()->setText(QStringLiteral("7 8 9"));
    t.dialog.readFileToClipboard(dir.filePath(QStringLiteral("none.txt")));
    // The pasted "7 8 9" is appended behind the two stations from the file, hence the look at the
    // last one: depth 7, azimuth 8, inclination 9.
    EXPECT_EQ(Station({7, 0, 8, 9, 0, 0}), values(t.target.surveyStations.back()));
}

TEST(WellTrajectoryImport, saveRefusesEmptyAndTakenNames) {
    const QString taken = QStringLiteral("Unable to add entry. There is another Well Trajectory with the same name in "
                                         "the database.\nPlease enter a different name or quit.");
    Import t;
    // Shown so that a refused Save, which leaves the dialog visible, can be told from an accepted
    // one.
    t.dialog.show();
    // Run in order on one dialog, so each refusal must leave it usable for the next try. The name
    // check is case-sensitive: "W1" is taken, while "w1" is accepted beside it.
    const struct {
        QString name;
        QString refusal;
    } cases[] = {{"", "You must enter a Well Trajectory name"}, {"W1", taken}, {"w1", ""}};
    // The other fields are filled once, before the first refusal. Finding them in the target at
    // the end shows that refused attempts do not disturb what was typed.
    namedChild<QDoubleSpinBox>(t.dialog, "radiusDsb")->setValue(0.125);
    namedChild<QCheckBox>(t.dialog, "globalCordinateCkb")->setChecked(true);
    namedChild<QDoubleSpinBox>(t.dialog, "eastStartDsb")->setValue(10);
    namedChild<QDoubleSpinBox>(t.dialog, "northStartDsb")->setValue(-20);
    namedChild<QDoubleSpinBox>(t.dialog, "upStartDsb")->setValue(30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        namedChild<QLineEdit>(t.dialog, "nameEdt")->setText(c.name);
        const Box box = answerBox([&] { namedChild<QPushButton>(t.dialog, "saveBt")->click(); });
        EXPECT_EQ(c.refusal, box.text);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(QStringLiteral("Invalid Entry"), box.title);
            EXPECT_TRUE(t.dialog.isVisible());
            // The name is still empty after a refusal, so a caller never sees a name that was
            // turned down.
            EXPECT_TRUE(t.target.name.empty());
        }
    }
    EXPECT_EQ(QDialog::Accepted, t.dialog.result());
    EXPECT_EQ("w1", t.target.name);
    EXPECT_TRUE(t.target.usesGlobalCoordinate);
    EXPECT_DOUBLE_EQ(0.125, t.target.radius);
    EXPECT_EQ(Station({10, -20, 30}), Station({t.target.locationEast, t.target.locationNorth, t.target.locationTop}));
    EXPECT_EQ(1u, t.model.wellGeometries.size()) << "the dialog itself stores nothing";
}

// The form's Import button: an accepted import joins the model and the
// table, in SI and in field units (values stored as typed); Cancel leaves both.
TEST(WellTrajectoryImport, theFormsImportButton) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("survey.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QFile::WriteOnly));
        f.write("TVD;Northing;Easting\n0;0;0\n1500;20;-5\n");
    }
    for (bool fieldUnits : {false, true}) {
        SCOPED_TRACE(fieldUnits ? "field units" : "SI");
        ml::ModelData model;
        // Model and form are new for each unit system, so the counts below start from zero in both
        // rounds.
        auto form = std::make_unique<HfGui>(&model, nullptr);
        namedChild<QCheckBox>(*form, "useFieldUnitsChk")->setChecked(fieldUnits);
        // A new trajectory marks the dataset changed at once (closing asks to save it).
        QSignalSpy changed(form.get(), &HfGui::setChanged);
        QString radiusText;
        {
            // The handler has to be in place before the click: the import dialog opens, is filled
            // in and closes while the click is being handled. Its results, such as radiusText, can
            // therefore be read right after this block.
            auto answer = answerWith<WellGeometryImportDlg>([&](WellGeometryImportDlg& d) {
                radiusText = namedChild<QLabel>(d, "radiusLbl")->text();
                dropLabels(d, {"TVD", "Northing", "Easting"});
                emit d.table()->readFile(path);
                namedChild<QLineEdit>(d, "nameEdt")->setText(QStringLiteral("Imported"));
                namedChild<QDoubleSpinBox>(d, "radiusDsb")->setValue(4.5);
                namedChild<QPushButton>(d, "saveBt")->click();
            });
            namedChild<QPushButton>(*form, "importWellTrajectoryBt")->click();
        }
        EXPECT_EQ(fieldUnits ? QStringLiteral("Radius (in)") : QStringLiteral("Radius (m)"), radiusText);
        ASSERT_EQ(1u, model.wellGeometries.count("Imported"));
        const ml::WellGeometry& w = model.wellGeometries.at("Imported");
        // Three lines give three stations: the header reads as zeros, "0;0;0" is a real station at
        // zero, and 1500;20;-5 lands in TVD, northing and easting. The numbers are the same in
        // both unit systems.
        EXPECT_EQ((std::vector<Station>{{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 1500, 0, 0, 20, -5}}), stations(w));
        EXPECT_DOUBLE_EQ(4.5, w.radius);
        ASSERT_EQ(1, namedChild<QTableView>(*form, "wellGeometryTableView")->model()->rowCount());
        EXPECT_EQ(QStringLiteral("Imported"), cellText(namedChild<QTableView>(*form, "wellGeometryTableView"), 0, 0));
        EXPECT_EQ(1, changed.count());

        {
            // Runs on the same form after the accepted import, so a cancelled dialog has to leave
            // one trajectory, one row and one change signal. It is filled in just as completely,
            // which makes the Cancel button the sole difference.
            auto answer = answerWith<WellGeometryImportDlg>([&](WellGeometryImportDlg& d) {
                dropLabels(d, {"TVD", "Northing", "Easting"});
                emit d.table()->readFile(path);
                namedChild<QLineEdit>(d, "nameEdt")->setText(QStringLiteral("Cancelled"));
                namedChild<QPushButton>(d, "cancelBt")->click();
            });
            namedChild<QPushButton>(*form, "importWellTrajectoryBt")->click();
        }
        EXPECT_EQ(1u, model.wellGeometries.size());
        EXPECT_EQ(1, namedChild<QTableView>(*form, "wellGeometryTableView")->model()->rowCount());
        EXPECT_EQ(1, changed.count()) << "a cancelled import changes nothing";
    }
}
