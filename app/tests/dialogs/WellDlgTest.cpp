// The well trajectory dialogs: the survey station, stage placement, build
// and trajectory dialogs with their first values, unit texts, refusals and
// the records they write; the station and stage tables they own; and the
// trajectory table of the input form that adds, edits and builds through
// them.

#include "EditWellGeometryItem.h"
#include "HfGui.h"

#include "ModalAnswer.h"
#include "NamedWidget.h"
#include "OkAnswer.h"
#include "support/StageDesigns.h"

#include "dialogs/WellBuildDlg.h"
#include "dialogs/WellGeoSegmentItem.h"
#include "dialogs/WellGeometryDlg.h"
#include "dialogs/WellGeometrySegmentDlg.h"
#include "dialogs/WellStageDesignDlg.h"
#include "dialogs/WellStageDesignItem.h"
#include "model/History.h"
#include "model/JointSet.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>

#include <memory>

namespace ml = morvellattice;

namespace {

// These helpers find a child by its object name. They take a const dialog but hand back a child
// that can be changed, so tests use them for typing as well as for reading.
QDoubleSpinBox* number(const QWidget& d, const char* name) { return namedChild<QDoubleSpinBox>(d, name); }
QLineEdit* edit(const QWidget& d, const char* name) { return namedChild<QLineEdit>(d, name); }
QString labelText(const QWidget& d, const char* name) { return namedChild<QLabel>(d, name)->text(); }
// The click runs the button's handler before it returns. Where the handler opens a modal dialog,
// the answer to it must be installed before this call.
void click(const QWidget& d, const char* name) { namedChild<QPushButton>(d, name)->click(); }

// Reads the display text through the view's model, so it tests what the table shows and not the
// record behind it. A cell without content gives an empty string.
QString cellText(const QTableView& view, int row, int column) {
    return view.model()->index(row, column).data().toString();
}

// Collects the cells in column order, so comparing the list with an expected one also checks the
// number of columns.
QStringList rowTexts(const QTableView& view, int row) {
    QStringList texts;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        texts << cellText(view, row, c);
    return texts;
}

QStringList headers(const QTableView& view) {
    QStringList texts;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        texts << view.model()->headerData(c, Qt::Horizontal).toString();
    return texts;
}

// Replaces the earlier selection instead of adding to it. The Rows flag widens the index in column
// 0 to the full row, which matters to code that asks the selection model for completely selected
// rows.
void selectRows(QTableView& view, std::initializer_list<int> rows) {
    view.selectionModel()->clearSelection();
    for (int r : rows)
        view.selectionModel()->select(view.model()->index(r, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Presses OK on a dialog and answers the warning it may show; the warning's
// title and text, empty when none came.
struct Refusal {
    QString title, text;
};
// The handler is installed before the click and writes into the result by reference. The result is
// declared first and so outlives the handler. When the dialog accepts without a warning, both
// texts stay empty, and callers use that to recognise acceptance.
Refusal pressAndAnswer(const QWidget& d, const char* button) {
    Refusal r;
    const modal::Answer answer = modal::answer([&r](QWidget* w) {
        r.title = w->windowTitle();
        r.text = modal::text(w);
        modal::press(w, QStringLiteral("OK"));
    });
    click(d, button);
    return r;
}

// All six arguments are doubles, so a swapped pair compiles unnoticed. The true vertical depth
// comes second here, whereas the station table shows it in its fourth column, after azimuth and
// inclination.
ml::SurveyStation station(double md, double tvd, double azimuth, double inclination, double northing, double easting) {
    ml::SurveyStation s;
    s.measuredDepth = md;
    s.trueVerticalDepth = tvd;
    s.azimuth = azimuth;
    s.inclination = inclination;
    s.northing = northing;
    s.easting = easting;
    return s;
}

// Two stage designs, Beta and alpha (support/StageDesigns.h).
struct WellModel : testing::Test {
    // Each test gets a fresh model with the two designs, so a test may clear or extend the model
    // without affecting the others.
    void SetUp() override { addBetaAndAlpha(model); }
    ml::ModelData model;
};

} // namespace

TEST(WellStationDialog, showsTheStationWithItsUnitsAndSaveWritesTheSixValues) {
    const struct {
        bool fieldUnits;
        const char *depth, *northing, *easting;
    } units[] = {{false, "Depth (m)", "N/-S (m)", "E/-W (m)"}, {true, "Depth (ft)", "N/-S (ft)", "E/-W (ft)"}};
    for (const auto& u : units) {
        // The same station is shown under both unit settings and 1000 stays 1000: the flag changes
        // the labels and does not convert the numbers.
        ml::SurveyStation s = station(1000, 990, 45, 10, 12.5, -3);
        WellGeometrySegmentDlg d(nullptr, &s, u.fieldUnits, nullptr);
        EXPECT_EQ(QStringLiteral("True Vertical Depth - Measured Depth Segment"), d.windowTitle());
        EXPECT_EQ(QString::fromLatin1(u.depth), labelText(d, "measuredDepthLbl"));
        EXPECT_EQ(QString::fromLatin1(u.depth), labelText(d, "tvDepthLbl"));
        EXPECT_EQ(QString::fromLatin1(u.northing), labelText(d, "northingLbl"));
        EXPECT_EQ(QString::fromLatin1(u.easting), labelText(d, "eastingLbl"));
        EXPECT_EQ(1000.0, number(d, "measuredDepthDsb")->value()) << "shown as held";
        EXPECT_EQ(990.0, number(d, "tvDepthDsb")->value());
        // An auto-default button in a dialog reacts to Enter when it has the focus; Cancel is kept
        // out of that.
        EXPECT_FALSE(namedChild<QPushButton>(d, "cancelBt")->autoDefault());
    }

    // Values out of range are clamped, extra decimals rounded; a measured
    // depth above the true vertical depth is kept as entered.
    const struct {
        // In the second case azimuth -10 becomes 0, inclination 95 becomes 90, northing
        // 1.123456789 is cut to five decimals as 1.12346, and easting -2e9 stops at -999999999.
        // The third case shows that 360 and 90 are themselves still allowed.
        ml::SurveyStation stored, saved;
    } cases[] = {
        {station(0, 0, 0, 0, 0, 0), station(0, 0, 0, 0, 0, 0)},
        {station(5, 20, -10, 95, 1.123456789, -2e9), station(5, 20, 0, 90, 1.12346, -999999999)},
        {station(100, 90, 360, 90, 7, 8), station(100, 90, 360, 90, 7, 8)},
    };
    for (const auto& c : cases) {
        ml::SurveyStation s = c.stored;
        WellGeometrySegmentDlg d(nullptr, &s, false, nullptr);
        // Nothing is typed before saving. The spin boxes limit and round the values when they are
        // filled, so merely opening and saving a station can change an out-of-range record.
        click(d, "saveBt");
        EXPECT_EQ(QDialog::Accepted, d.result());
        EXPECT_EQ(c.saved.measuredDepth, s.measuredDepth);
        EXPECT_EQ(c.saved.trueVerticalDepth, s.trueVerticalDepth);
        EXPECT_EQ(c.saved.azimuth, s.azimuth);
        EXPECT_EQ(c.saved.inclination, s.inclination);
        // Northing is the one value rounded to decimals in these cases, so it is compared with a
        // small tolerance while the others must match exactly.
        EXPECT_DOUBLE_EQ(c.saved.northing, s.northing);
        EXPECT_EQ(c.saved.easting, s.easting);
    }

    // The dialog works on its widgets and writes through the pointer only on saving, so a typed
    // depth of 50 leaves the station at 1 after Cancel.
    ml::SurveyStation kept = station(1, 2, 3, 4, 5, 6);
    WellGeometrySegmentDlg d(nullptr, &kept, false, nullptr);
    number(d, "measuredDepthDsb")->setValue(50);
    click(d, "cancelBt");
    EXPECT_EQ(QDialog::Rejected, d.result());
    EXPECT_EQ(1.0, kept.measuredDepth);
}

TEST_F(WellModel, aNewStageOpensOnTheFirstDesignAndOkWritesTheRecord) {
    for (bool fieldUnits : {false, true}) {
        // A default record names no design, and the dialog then settles on the first entry of the
        // list. For a stored name that matches nothing the list stays without a choice, as the
        // refusal cases rely on.
        ml::StageMeasureDepth s;
        WellStageDesignDlg d(&model, &s, fieldUnits, nullptr);
        EXPECT_EQ(QStringLiteral("Stage-Borehole Dialog"), d.windowTitle());
        EXPECT_EQ(fieldUnits ? QStringLiteral("Measure depth (ft)") : QStringLiteral("Measure depth (m)"),
                  labelText(d, "measureDepthLbl"));
        auto* designs = namedChild<QComboBox>(d, "wellStageDesignCb");
        ASSERT_EQ(2, designs->count());
        // The capital B sorts before the small a when case counts, so Beta comes first although
        // alpha would lead an alphabetical list.
        EXPECT_EQ(QStringLiteral("Beta"), designs->itemText(0)) << "key order, case-sensitive";
        EXPECT_EQ(QStringLiteral("Beta"), designs->currentText());
        EXPECT_TRUE(edit(d, "stageNameEdt")->text().isEmpty());
        EXPECT_EQ(0.0, number(d, "measureDepthDsb")->value());
    }

    ml::StageMeasureDepth s;
    WellStageDesignDlg d(&model, &s, false, nullptr);
    edit(d, "stageNameEdt")->setText(QStringLiteral(" S 1 "));
    namedChild<QComboBox>(d, "wellStageDesignCb")->setCurrentIndex(1);
    // The depth field holds three decimals, so 1500.1234 is written to the record as 1500.123.
    number(d, "measureDepthDsb")->setValue(1500.1234);
    click(d, "okBt");
    EXPECT_EQ(QDialog::Accepted, d.result());
    EXPECT_EQ(QStringLiteral(" S 1 "), s.stageName) << "untrimmed";
    EXPECT_EQ(QStringLiteral("alpha"), s.stageDesignName);
    EXPECT_EQ(1500.123, s.measuredDepth);
}

TEST_F(WellModel, aStoredStageMatchesItsDesignIgnoringCase) {
    // Each case gives what the record holds, what the list shows and what OK writes back. ALPHA
    // finds the key alpha and is rewritten to that spelling; a depth of -5 is raised to the
    // field's minimum of 0.
    const struct {
        const char* storedDesign;
        double storedDepth;
        const char *shown, *saved;
        double savedDepth;
    } cases[] = {
        {"ALPHA", 20, "alpha", "alpha", 20},
        {"beta", -5, "Beta", "Beta", 0},
    };
    for (const auto& c : cases) {
        ml::StageMeasureDepth s = stage("S", c.storedDesign, c.storedDepth);
        WellStageDesignDlg d(&model, &s, false, nullptr);
        EXPECT_EQ(QString::fromLatin1(c.shown), namedChild<QComboBox>(d, "wellStageDesignCb")->currentText());
        click(d, "okBt");
        EXPECT_EQ(QString::fromLatin1(c.saved), s.stageDesignName) << "the key's spelling";
        EXPECT_EQ(c.savedDepth, s.measuredDepth);
    }
}

TEST_F(WellModel, stagePlacementRefusals) {
    // The first case is wrong in both fields but reports only the stage name, which fixes the
    // order of the checks: name first, design second. The third has a valid name and so reaches
    // the design check.
    const struct {
        const char *name, *design;
        const char *title, *text;
    } cases[] = {
        {"", "Gone", "Stage name", "Must have a valid name for 'stage name'"},
        {"", "alpha", "Stage name", "Must have a valid name for 'stage name'"},
        {"S", "Gone", "Stage design name", "Must have a valid name for 'stage design name'"},
    };
    for (const auto& c : cases) {
        // A copy is kept because the dialog holds a pointer to the other one. Comparing the two
        // afterwards shows that a refusal writes neither the name nor the design.
        const ml::StageMeasureDepth stored = stage(c.name, c.design, 10);
        ml::StageMeasureDepth s = stored;
        WellStageDesignDlg d(&model, &s, false, nullptr);
        const Refusal r = pressAndAnswer(d, "okBt");
        EXPECT_EQ(QString::fromLatin1(c.title), r.title) << c.name << c.design;
        EXPECT_EQ(QString::fromLatin1(c.text), r.text);
        EXPECT_NE(QDialog::Accepted, d.result());
        EXPECT_EQ(stored.stageDesignName, s.stageDesignName);
        EXPECT_EQ(stored.stageName, s.stageName);
    }
}

TEST(WellBuildDialog, returnsTheValuesItWasGivenAndWhatWasChosen) {
    for (bool fieldUnits : {false, true}) {
        // The second flag presets global coordinates. Of the start point, 10 passes unchanged, 2e8
        // stops at the limit of 1e8, and -30.12345 is rounded to -30.123.
        WellBuildDlg d(fieldUnits, true, DVect3(10, 2e8, -30.12345), QStringLiteral("W1"));
        EXPECT_EQ(QStringLiteral("Build Boreholes Dialog"), d.windowTitle());
        EXPECT_EQ(nullptr, d.parentWidget());
        EXPECT_EQ(fieldUnits ? QStringLiteral("Coordinates (ft)") : QStringLiteral("Coordinates (m)"),
                  namedChild<QGroupBox>(d, "coordinatesGb")->title());
        click(d, "okBt");
        EXPECT_EQ(QDialog::Accepted, d.result());
        EXPECT_EQ(QStringLiteral("W1"), d.name());
        // Measured depth is the choice the dialog opens with; nothing was pressed except OK.
        EXPECT_TRUE(d.useMeasureDepth());
        EXPECT_TRUE(d.useGlobalCoordinates());
        EXPECT_EQ(DVect3(10, 1e8, -30.123), d.startPoint()) << "clamped and rounded";
        EXPECT_EQ(0.0, d.rotation());
        EXPECT_FALSE(d.deleteBuiltData());
    }
    WellBuildDlg d(false, false, DVect3(0, 0, 0), QStringLiteral("   "));
    // Checking the other radio button is enough to release the measured depth choice, which the
    // result below confirms.
    namedChild<QRadioButton>(d, "useTrueVerticalDepthRb")->setChecked(true);
    // The full turn is inside the range and is returned as 360, not wrapped round to 0.
    number(d, "rotationDsb")->setValue(360);
    namedChild<QCheckBox>(d, "deleteWellTrajectoryBuiltDataChk")->setChecked(true);
    click(d, "okBt");
    EXPECT_EQ(QDialog::Accepted, d.result()) << "blanks are a name";
    EXPECT_FALSE(d.useMeasureDepth());
    EXPECT_EQ(360.0, d.rotation());
    EXPECT_TRUE(d.deleteBuiltData());
}

TEST(WellBuildDialog, refusesAnEmptyNameAndADash) {
    // A dash is refused wherever it stands, even as the whole name. The dash also joins trajectory
    // and stage in the names a build makes, such as A-S1 in the build test further down.
    const struct {
        const char *name, *text;
    } cases[] = {
        {"", "You must enter a Well Trajectory name"},
        {"W-1", "Well Trajectory name cannot contain character '-'"},
        {"-", "Well Trajectory name cannot contain character '-'"},
    };
    for (const auto& c : cases) {
        WellBuildDlg d(false, false, DVect3(0, 0, 0), QString::fromLatin1(c.name));
        const Refusal r = pressAndAnswer(d, "okBt");
        EXPECT_EQ(QStringLiteral("Invalid Entry"), r.title);
        EXPECT_EQ(QString::fromLatin1(c.text), r.text) << c.name;
        EXPECT_NE(QDialog::Accepted, d.result());
    }
}

TEST_F(WellModel, theStationTableShowsEditsDeletesAndClonesItsOwnList) {
    // This item holds the stations itself, and the table is a view of that list. The list is
    // filled first and then shown by populate, after setupTable has given the view its columns.
    WellGeoSegmentItem item(&model, false, nullptr);
    item.stations = {station(1000, 990, 45, 10, 12.5, -3), station(2000, 1900, 90, 45, 1, 2),
                     station(3000, 2500, 180, 90, 3, 4)};
    QTableView view;
    item.setupTable(&view);
    item.populate();
    EXPECT_EQ((QStringList{"MD (m)", "Azimuth (deg.)", "Inclination (deg.)", "TVD (m)", "Northing (m)", "Easting (m)"}),
              headers(view));
    EXPECT_EQ((QStringList{"1000.000", "45.000", "10.000", "990.000", "12.500", "-3.000"}), rowTexts(view, 0));

    // Copies are appended from the highest selected row down: row 1 with depth 2000 lands at index
    // 3 and row 0 with depth 1000 at index 4. The last check compares the table with the list,
    // since both must keep the same order.
    selectRows(view, {0, 1});
    item.cloneRows();
    ASSERT_EQ(5u, item.stations.size());
    EXPECT_EQ(2000.0, item.stations[3].measuredDepth) << "highest source row first";
    EXPECT_EQ(1000.0, item.stations[4].measuredDepth);
    EXPECT_EQ(QStringLiteral("1000.000"), cellText(view, 4, 0));

    // The selection has a gap on purpose. Removing a row shifts those below it, so a deletion that
    // worked upwards with unadjusted indices would hit wrong rows; only the old row 1, with depth
    // 2000, may remain.
    selectRows(view, {0, 2, 3, 4});
    item.deleteRows();
    ASSERT_EQ(1u, item.stations.size());
    EXPECT_EQ(2000.0, item.stations[0].measuredDepth);
    ASSERT_EQ(1, view.model()->rowCount());

    // Cancel comes first. The second pass expects 2000 in the field again, which proves that the
    // 2100 typed before Cancel did not reach the station.
    for (const char* button : {"Cancel", "Save"}) {
        const modal::Answer answer = modal::answer([button](QWidget* w) {
            // A failed ASSERT leaves only this handler, not the test around it.
            ASSERT_NE(nullptr, qobject_cast<WellGeometrySegmentDlg*>(w));
            EXPECT_EQ(2000.0, number(*w, "measuredDepthDsb")->value());
            number(*w, "measuredDepthDsb")->setValue(2100);
            modal::press(w, QString::fromLatin1(button));
        });
        // The index points at the fourth column, yet the station as a whole is opened: the row
        // decides what is edited.
        item.editRow(view.model()->index(0, 3));
    }
    EXPECT_EQ(2100.0, item.stations[0].measuredDepth);
    EXPECT_EQ(QStringLiteral("2100.000"), cellText(view, 0, 0));
    EXPECT_EQ(1, view.model()->rowCount());

    {
        // Saving without typing anything gives a station of zeros, shown with three decimals in
        // all six columns.
        const modal::Answer answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Save")); });
        item.addRow();
    }
    ASSERT_EQ(2u, item.stations.size());
    EXPECT_EQ(QVector<QString>(6, QStringLiteral("0.000")).toList(), rowTexts(view, 1));
    // The headers depend on the unit flag given at construction and are there after setupTable
    // alone, without populate.
    WellGeoSegmentItem feet(&model, true, nullptr);
    QTableView feetView;
    feet.setupTable(&feetView);
    EXPECT_EQ(QStringLiteral("TVD (ft)"), headers(feetView)[3]);
}

TEST_F(WellModel, theStageTableShowsTheDesignValuesAndEditsTheRecordInPlace) {
    ml::WellGeometry well;
    // The middle stage names a design that the model does not have, so the table must cope with a
    // stage whose design cannot be looked up.
    well.stages = {stage("S1", "Beta", 1500), stage("S2", "Gone", 1600), stage("S3", "alpha", 1700)};
    for (bool fieldUnits : {false, true}) {
        // Unlike the station table, this one is handed the trajectory and changes its stage list
        // directly. Deleting, cloning or editing here takes effect in the record at once.
        WellStageDesignItem item(&model, &well, fieldUnits, nullptr);
        QTableView view;
        item.setupTable(&view);
        item.populate();
        // The whole header list depends on the unit setting, including the first column, which
        // reads Stage Name in field units and Name otherwise.
        const QStringList expected =
            fieldUnits
                ? QStringList{"Stage Name", "Stg. Design", "Measuerd Depth (ft)", "Cluster design", "# clusters",
                              "Spacing",    "Apply VAR",   "Resolution(in)",      "Res. Len(ft)",   "Res. Hgt(ft)"}
                : QStringList{"Name",    "Stg. Design", "Measuerd Depth (m)", "Cluster design", "# clusters",
                              "Spacing", "Apply VAR",   "Resolution(cm)",     "Res. Len(m)",    "Res. Hgt(m)"};
        EXPECT_EQ(expected, headers(view));
        // This row is expected under both unit settings, so only the headings change and the
        // design's numbers are shown as stored.
        EXPECT_EQ((QStringList{"S1", "Beta", "1500.000", "CD", "3", "12.500", "yes", "4.000", "60.000", "30.000"}),
                  rowTexts(view, 0));
        EXPECT_EQ(QStringLiteral("Invalid stage design name"), cellText(view, 1, 1));
        EXPECT_TRUE(cellText(view, 1, 2).isEmpty()) << "two cells only";
        EXPECT_EQ(QStringLiteral("no"), cellText(view, 2, 6));
    }

    WellStageDesignItem item(&model, &well, false, nullptr);
    QTableView view;
    item.setupTable(&view);
    item.populate();
    selectRows(view, {0, 2});
    item.cloneRows();
    ASSERT_EQ(5, well.stages.size());
    // A clone is named after its source, followed by a time with milliseconds and the word clone,
    // for example S3-12:34:56.789-clone. The time differs on each run, so only the pattern can be
    // checked.
    const QRegularExpression cloneName(QStringLiteral("^S3-\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d-clone$"));
    EXPECT_TRUE(cloneName.match(well.stages[3].stageName).hasMatch()) << well.stages[3].stageName.toStdString();
    // The higher source row is copied first, so the copy of S3 is at index 3 and that of S1 at
    // index 4.
    EXPECT_TRUE(well.stages[4].stageName.startsWith(QStringLiteral("S1-")));
    EXPECT_EQ(well.stages[4].stageName, cellText(view, 4, 0));

    // The list is now S1, S2, S3, copy of S3, copy of S1. Removing rows 0, 2 and 4 leaves S2 and
    // the copy of S3, and the table must agree with the record about both.
    selectRows(view, {0, 2, 4});
    item.deleteRows();
    ASSERT_EQ(2, well.stages.size());
    EXPECT_EQ(QStringLiteral("S2"), well.stages[0].stageName);
    EXPECT_EQ(well.stages[1].stageName, cellText(view, 1, 0));

    {
        const modal::Answer answer = modal::answer([](QWidget* w) {
            ASSERT_NE(nullptr, qobject_cast<WellStageDesignDlg*>(w));
            // Row 0 is now S2, whose design Gone matches no entry, so the list opens with nothing
            // chosen and one has to be picked before OK can succeed.
            EXPECT_EQ(QString(), namedChild<QComboBox>(*w, "wellStageDesignCb")->currentText());
            namedChild<QComboBox>(*w, "wellStageDesignCb")->setCurrentText(QStringLiteral("alpha"));
            modal::press(w, QStringLiteral("OK"));
        });
        item.editRow(view.model()->index(0, 5));
    }
    EXPECT_EQ(QStringLiteral("alpha"), well.stages[0].stageDesignName);
    EXPECT_EQ(QStringLiteral("alpha"), cellText(view, 0, 1));
    EXPECT_EQ(2, view.model()->rowCount());

    {
        // Only the name is typed. The new stage takes the first design of the list, Beta, without
        // it being chosen.
        const modal::Answer answer = modal::answer([](QWidget* w) {
            edit(*w, "stageNameEdt")->setText(QStringLiteral("S9"));
            modal::press(w, QStringLiteral("OK"));
        });
        item.addRow();
    }
    ASSERT_EQ(3, well.stages.size());
    EXPECT_EQ(QStringLiteral("Beta"), well.stages[2].stageDesignName);
    EXPECT_EQ(QStringLiteral("S9"), cellText(view, 2, 0));

    // With no designs left there is nothing to place, so adding ends with a message instead of the
    // stage dialog, and the three stages stay as they are.
    model.stageDesigns.clear();
    QString text;
    {
        const modal::Answer answer = answerOk(text);
        item.addRow();
    }
    EXPECT_EQ(QStringLiteral("You must define 'Stage Design' records: select menu option 'Resources/Stage Design'"),
              text);
    EXPECT_EQ(3, well.stages.size());
}

TEST_F(WellModel, theTrajectoryDialogShowsTheRecordAndOkWritesIt) {
    ml::WellGeometry well;
    well.name = "W1";
    // These values lie outside what the fields accept, to show what OK makes of them: radius -0.5
    // becomes 0, east 1.23456 becomes 1.235 and north 2e8 becomes 1e8, while top -40 passes
    // unchanged.
    well.radius = -0.5;
    well.locationEast = 1.23456;
    well.locationNorth = 2e8;
    well.locationTop = -40;
    well.surveyStations = {station(0, 0, 0, 0, 0, 0), station(300, 290, 10, 20, 5, 6)};
    well.stages = {stage("S1", "Beta", 100)};
    for (bool fieldUnits : {false, true}) {
        // These dialogs go away without OK, so the record still holds its unlimited values when
        // the last dialog opens on it.
        WellGeometryDlg d(&model, true, &well, fieldUnits, nullptr);
        EXPECT_EQ(QStringLiteral("Well Trajectory Dialog"), d.windowTitle());
        // In field units the radius is in inches while the origin is in feet, so the two labels do
        // not share one unit.
        EXPECT_EQ(fieldUnits ? QStringLiteral("Radius (in)") : QStringLiteral("Radius (m)"), labelText(d, "radiusLbl"));
        EXPECT_EQ(fieldUnits ? QStringLiteral("Origin (ft)") : QStringLiteral("Origin (m)"),
                  namedChild<QGroupBox>(d, "startLocationGb")->title());
        EXPECT_EQ(QStringLiteral("W1"), edit(d, "nameEdt")->text());
        EXPECT_EQ(2, namedChild<QTableView>(d, "segmentTableView")->model()->rowCount());
        EXPECT_EQ(1, namedChild<QTableView>(d, "wellStageDesignTableView")->model()->rowCount());
    }

    // False means that a trajectory is being added. The name W2 passes because the model holds no
    // trajectories in this test.
    WellGeometryDlg d(&model, false, &well, false, nullptr);
    edit(d, "nameEdt")->setText(QStringLiteral("W2"));
    namedChild<QCheckBox>(d, "globalCordinateCkb")->setChecked(true);
    auto* stations = namedChild<QTableView>(d, "segmentTableView");
    // Deleting the first station through the dialog's own button leaves the one at depth 300, and
    // OK then has to replace the record's list of two with that list of one.
    selectRows(*stations, {0});
    click(d, "segmentDeleteBt");
    click(d, "okBt");
    ASSERT_EQ(QDialog::Accepted, d.result());
    EXPECT_EQ("W2", well.name);
    EXPECT_TRUE(well.usesGlobalCoordinate);
    EXPECT_EQ(0.0, well.radius) << "clamped";
    EXPECT_EQ(1.235, well.locationEast) << "rounded";
    EXPECT_EQ(1e8, well.locationNorth);
    EXPECT_EQ(-40.0, well.locationTop);
    ASSERT_EQ(1u, well.surveyStations.size());
    EXPECT_EQ(300.0, well.surveyStations[0].measuredDepth);
    EXPECT_EQ(1, well.stages.size());
}

TEST_F(WellModel, stationChangesReachTheRecordOnlyOnOk) {
    ml::WellGeometry well;
    well.name = "W1";
    well.surveyStations = {station(0, 0, 0, 0, 0, 0), station(300, 290, 10, 20, 5, 6)};
    WellGeometryDlg d(&model, false, &well, false, nullptr);
    auto* stations = namedChild<QTableView>(d, "segmentTableView");
    {
        // The station dialog's Save changes only the trajectory dialog's own list. The new azimuth
        // shows in the table at once, but the record must wait for OK.
        const modal::Answer answer = modal::answer([](QWidget* w) {
            number(*w, "azimuthDsb")->setValue(33);
            modal::press(w, QStringLiteral("Save"));
        });
        // The signal is emitted by hand, so the test needs no mouse and no visible window.
        emit stations->doubleClicked(stations->model()->index(1, 2));
    }
    EXPECT_EQ(QStringLiteral("33.000"), cellText(*stations, 1, 1)) << "a double click edits the row";
    {
        const modal::Answer answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Save")); });
        click(d, "segmentAddBt");
    }
    selectRows(*stations, {0});
    click(d, "segmentCloneBt");
    // Two stations, plus one added, plus one cloned, make four rows.
    EXPECT_EQ(4, stations->model()->rowCount());
    click(d, "cancelBt");
    EXPECT_EQ(QDialog::Rejected, d.result());
    // After Cancel the record has its two stations and the old azimuth of 10, so the edit, the
    // added row and the clone were all dropped.
    ASSERT_EQ(2u, well.surveyStations.size());
    EXPECT_EQ(10.0, well.surveyStations[1].azimuth);
}

TEST_F(WellModel, trajectoryNameRefusals) {
    model.wellGeometries["W1"].name = "W1";
    model.wellGeometries["W2"].name = "W2";
    // The wording depends on the mode: this text belongs to adding a trajectory, the next one to
    // editing.
    const char* const taken =
        "Unable to add entry. There is another Well Trajectory with the same name in the database.\n"
        "Please enter a different name or quit.";
    const char* const another =
        "There is another Well Trajectory with the same name in the database.\nPlease enter a different name or quit.";
    // The two modes compare names differently. Adding w1 beside W1 is accepted because case counts
    // there, while renaming W2 to w1 is refused because case is ignored. A trajectory being edited
    // may keep its own name, and blanks count as a name when adding.
    const struct {
        bool editMode;
        const char *name, *text; // text null: accepted
    } cases[] = {
        {false, "", "You must enter a Well Trajectory name"},
        {true, "", "You must enter a Well Trajectory name"},
        {false, "W-3", "Well Trajectory name cannot contain character '-'"},
        {false, "W1", taken},
        {false, "w1", nullptr},
        {false, "  ", nullptr},
        {true, "w1", another},
        {true, "W2", nullptr},
    };
    for (const auto& c : cases) {
        ml::WellGeometry fresh;
        // When editing, the record is the model's own entry and not a copy, so the name check must
        // not take it for a rival.
        ml::WellGeometry& record = c.editMode ? model.wellGeometries["W2"] : fresh;
        const ml::WellGeometry before = record;
        WellGeometryDlg d(&model, c.editMode, &record, false, nullptr);
        edit(d, "nameEdt")->setText(QString::fromLatin1(c.name));
        const Refusal r = pressAndAnswer(d, "okBt");
        // A null text marks a name that must be accepted. The handler then met no warning, so its
        // text must be empty as well.
        if (!c.text) {
            EXPECT_EQ(QDialog::Accepted, d.result()) << c.name;
            EXPECT_TRUE(r.text.isEmpty()) << r.text.toStdString();
            continue;
        }
        EXPECT_EQ(QStringLiteral("Invalid Entry"), r.title);
        EXPECT_EQ(QString::fromLatin1(c.text), r.text) << c.name;
        EXPECT_NE(QDialog::Accepted, d.result());
        EXPECT_EQ(before.name, record.name);
    }
}

TEST_F(WellModel, theTrajectoryTableAddsAndEditsThroughTheDialog) {
    model.wellGeometries["W1"].name = "W1";
    model.wellGeometries["W1"].stages = {stage("S1", "Beta", 100)};
    EditWellGeometryItem item(&model, false, nullptr);
    QTableView view;
    item.setupTable(&view);
    item.populate();
    {
        // The new trajectory must reach both the model under its typed name and the table. By key
        // W0 sorts before W1, yet it is shown in row 1, so table order and key order differ until
        // the table is filled again.
        const modal::Answer answer = modal::answer([](QWidget* w) {
            ASSERT_NE(nullptr, qobject_cast<WellGeometryDlg*>(w));
            edit(*w, "nameEdt")->setText(QStringLiteral("W0"));
            number(*w, "radiusDsb")->setValue(0.1);
            modal::press(w, QStringLiteral("OK"));
        });
        item.addRow();
    }
    ASSERT_EQ(1u, model.wellGeometries.count("W0"));
    EXPECT_EQ(0.1, model.wellGeometries["W0"].radius);
    ASSERT_EQ(2, view.model()->rowCount());
    EXPECT_EQ(QStringLiteral("W0"), cellText(view, 1, 0)) << "appended";

    // A cancelled edit undoes what the stage table did at once.
    {
        // Stages are removed from the record as soon as Delete is pressed, unlike stations. Cancel
        // therefore has to bring the old record back, and the checks below expect both the stage
        // and the name W1 again.
        const modal::Answer answer = modal::answer([](QWidget* w) {
            auto* stages = namedChild<QTableView>(*w, "wellStageDesignTableView");
            selectRows(*stages, {0});
            modal::press(w, QStringLiteral("Delete"));
            edit(*w, "nameEdt")->setText(QStringLiteral("X"));
            modal::press(w, QStringLiteral("Cancel"));
        });
        item.editRow(view.model()->index(0, 4));
    }
    EXPECT_EQ(1, model.wellGeometries["W1"].stages.size());
    EXPECT_EQ("W1", model.wellGeometries["W1"].name);

    {
        // Renaming also changes the key in the model: the entry W1 disappears and W5 takes over
        // with its stage. A leftover W1 would mean that the trajectory had been duplicated.
        const modal::Answer answer = modal::answer([](QWidget* w) {
            edit(*w, "nameEdt")->setText(QStringLiteral("W5"));
            modal::press(w, QStringLiteral("OK"));
        });
        item.editRow(view.model()->index(0, 2));
    }
    EXPECT_EQ(0u, model.wellGeometries.count("W1"));
    ASSERT_EQ(1u, model.wellGeometries.count("W5"));
    EXPECT_EQ("W5", model.wellGeometries["W5"].name);
    EXPECT_EQ(1, model.wellGeometries["W5"].stages.size());
    EXPECT_EQ(QStringLiteral("W5"), cellText(view, 0, 0)) << "the same row";
    EXPECT_EQ(2, view.model()->rowCount());
}

TEST_F(WellModel, buildingMakesBoreholesFromWorkingCopies) {
    // Both switches are on so that a build leaves histories and joints behind. The counts at the
    // end depend on them, and on the design Beta using this cluster design with three clusters.
    ml::ClusterDesign& cd = model.clusterDesigns["CD"];
    cd.clusterPressureHistory = true;
    cd.installJoint = true;
    for (const char* name : {"A", "B"}) {
        ml::WellGeometry& w = model.wellGeometries[name];
        w.name = name;
        w.radius = 0.1;
        w.locationTop = -10;
        w.surveyStations = {station(0, 0, 0, 0, 0, 0), station(300, 300, 0, 0, 0, 0)};
        w.stages = {stage("S1", "Beta", 100)};
    }
    // One history, one resolution entry and one joint set exist before the build and do not come
    // from it. The delete box must remove built records only, so these have to survive at the
    // front of their lists.
    ml::History own;
    own.name = QStringLiteral("own");
    model.histories.push_back(own);
    model.resolutionSpecifications.emplace_back();
    auto* ownJoint = new ml::JointSet;
    ownJoint->label = QStringLiteral("own");
    model.jointSets.push_back(ownJoint);

    EditWellGeometryItem item(&model, false, nullptr);
    QTableView view;
    item.setupTable(&view);
    item.populate();
    QSignalSpy built(&item, &EditWellGeometryItem::updateHFPage);

    QString text;
    {
        // Nothing is selected yet. The run stops with a message, makes no borehole and sends no
        // update signal.
        const modal::Answer answer = answerOk(text);
        item.buildTrajectories();
    }
    EXPECT_EQ(QStringLiteral("You must select the well geometry rows that you want to process"), text);
    EXPECT_TRUE(model.boreholes.empty());
    EXPECT_EQ(0, built.count());

    // The lower row first; its build is undone by the second dialog's delete
    // box, but its borehole stays.
    selectRows(view, {0, 1});
    QStringList asked;
    // The second answer is created inside the first handler but used after that handler has
    // returned, so it has to be held out here to live long enough.
    std::unique_ptr<modal::Answer> second;
    {
        // The first dialog belongs to B. The name, the height and the global coordinates are
        // altered here, so that the checks on the stored trajectory can show these entries went
        // into a working copy.
        const modal::Answer first = modal::answer([&asked, &second](QWidget* w) {
            asked << edit(*w, "nameEdt")->text();
            edit(*w, "nameEdt")->setText(QStringLiteral("Typed"));
            number(*w, "upStartDsb")->setValue(-20);
            namedChild<QCheckBox>(*w, "globalCordinateCkb")->setChecked(true);
            // This handler is installed before OK is pressed on the first dialog, because the next
            // dialog follows within the same build call. It keeps the name A and ticks the delete
            // box, which removes what B's build made apart from the borehole.
            second = std::make_unique<modal::Answer>(modal::answer([&asked](QWidget* next) {
                asked << edit(*next, "nameEdt")->text();
                namedChild<QCheckBox>(*next, "deleteWellTrajectoryBuiltDataChk")->setChecked(true);
                modal::press(next, QStringLiteral("OK"));
            }));
            modal::press(w, QStringLiteral("OK"));
        });
        item.buildTrajectories();
    }
    // The rows are worked from the bottom up, so B is asked for before A although A was listed
    // first in the selection.
    EXPECT_EQ((QStringList{"B", "A"}), asked);
    ASSERT_EQ(2u, model.boreholes.size());
    EXPECT_EQ("Typed", model.boreholes[0].name);
    EXPECT_TRUE(model.boreholes[0].usesGlobalCoordinate);
    EXPECT_EQ("A", model.boreholes[1].name);
    // The signal comes once for the whole run, not once for each trajectory built.
    EXPECT_EQ(1, built.count());
    // The second column shows the built mark after the run; the same column shows the radius again
    // once the table is refreshed.
    EXPECT_EQ(QStringLiteral("yes"), cellText(view, 0, 1));
    EXPECT_EQ(QStringLiteral("yes"), cellText(view, 1, 1));

    const ml::WellGeometry& stored = model.wellGeometries["B"];
    EXPECT_EQ("B", stored.name) << "the stored trajectory keeps its values";
    EXPECT_EQ(-10.0, stored.locationTop);
    EXPECT_FALSE(stored.usesGlobalCoordinate);
    // The stored trajectory is not flagged as built either, even though its table row says yes.
    EXPECT_FALSE(stored.built);

    // What is left: the own records and the second build's.
    ASSERT_EQ(4u, model.histories.size()) << "one pressure history per cluster";
    EXPECT_EQ(QStringLiteral("own"), model.histories[0].name);
    for (size_t i = 1; i < model.histories.size(); ++i)
        EXPECT_TRUE(model.histories[i].fromWellTrajectoryBuild);
    // The joints add up the same way, one own and three built. Comparing the pointer shows that
    // the own joint set was left in place and not replaced by a copy.
    ASSERT_EQ(4u, model.jointSets.size());
    EXPECT_EQ(ownJoint, model.jointSets[0]);
    // Resolution entries are made per stage, not per cluster: the own one and a single entry for
    // A's stage S1, named from trajectory and stage joined by a dash.
    ASSERT_EQ(2u, model.resolutionSpecifications.size());
    EXPECT_FALSE(model.resolutionSpecifications[0].fromWellTrajectoryBuild);
    EXPECT_EQ(QStringLiteral("A-S1"), model.resolutionSpecifications[1].resolutionName);

    item.refresh();
    EXPECT_EQ(QStringLiteral("0.10000"), cellText(view, 0, 1)) << "the mark lives only in the table";
}

TEST_F(WellModel, theFormsBuildButtonShowsTheNewBoreholeAndMarksTheDatasetChanged) {
    // This trajectory has stations but no stages, and a borehole is still built from it.
    ml::WellGeometry& w = model.wellGeometries["A"];
    w.name = "A";
    w.surveyStations = {station(0, 0, 0, 0, 0, 0), station(300, 300, 0, 0, 0, 0)};
    HfGui form(&model, nullptr);
    // Without a borehole there is nothing to start cracks from, so the button is disabled until
    // the build has made one.
    EXPECT_FALSE(namedChild<QPushButton>(form, "createInitialCracksBt")->isEnabled());
    // The spy is attached after the form is constructed, so signals sent during construction are
    // not counted and the build itself must account for exactly one.
    QSignalSpy changed(&form, &HfGui::setChanged);
    selectRows(*namedChild<QTableView>(form, "wellGeometryTableView"), {0});
    {
        const modal::Answer answer = modal::answer([](QWidget* d) {
            ASSERT_NE(nullptr, qobject_cast<WellBuildDlg*>(d));
            modal::press(d, QStringLiteral("OK"));
        });
        // The click passes through the form's own wiring, so the checks below cover the table, the
        // button and the change signal as well as the build.
        namedChild<QPushButton>(form, "buildWellTrajectoryBt")->click();
    }
    ASSERT_EQ(1u, model.boreholes.size());
    EXPECT_EQ(1, namedChild<QTableView>(form, "hfBoreholeTableView")->model()->rowCount());
    EXPECT_TRUE(namedChild<QPushButton>(form, "createInitialCracksBt")->isEnabled());
    EXPECT_EQ(1, changed.count());
}
