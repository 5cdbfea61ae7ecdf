// The parametric study's merge-file sets: the stage-design set table with
// its file dialog, that dialog's stage table and stage dialog; the
// simulation-sequence set table with its file dialog and sequence table.
// First values and captions in both unit systems, the records OK and Save
// write, Cancel, the refusals, and the rows the tables build.

#include "NamedWidget.h"
#include "support/RecordDialogAnswers.h"
#include "support/StageDesigns.h"

#include "Param0SimSequenceBoreholeItem.h"
#include "Param0SimSequenceDlg.h"
#include "Param0SimSequenceItems.h"
#include "Param0StageDesignDlg.h"
#include "Param0StageDesignGuiItem.h"
#include "Param0WellStageDesignDlg.h"
#include "Param0WellStageDesignItem.h"
#include "support/InTurn.h"

#include "dialogs/SimSequenceDlg.h"
#include "dialogs/SimSequenceSelectionDlg.h"

#include "model/ModelData.h"
#include "study/ParametricStudy.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

namespace ml = morvellattice;

namespace {

// Gives the cells of one row from left to right, with the empty cells at its end dropped. An empty
// cell between filled ones stays, so positions still match the columns. A row of thirteen columns
// with text in the first two compares as two strings, and a row without text gives an empty list.
QStringList rowTexts(const QTableView& view, int row) {
    QStringList texts;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        texts << cellText(view, row, c);
    // The test for an empty list has to come first: last() may not be called on an empty list,
    // which is what remains once a blank row has been trimmed.
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast();
    return texts;
}

// Keeps empty captions, unlike rowTexts, so the length of the result is the column count and a
// comparison with a full list also checks the number of columns.
QStringList headers(const QTableView& view) {
    QStringList texts;
    for (int c = 0; c < view.model()->columnCount(); ++c)
        texts << headerText(&view, c);
    return texts;
}

// Builds one stage of a set with its borehole. The names are plain text and need not exist in the
// model; several tests pass "Gone" to get a reference that leads nowhere. The depth is stored as
// given, without a unit.
ml::Param0BoreholeStageDesign placed(const char* borehole, const char* stage, const char* design, double depth) {
    ml::Param0BoreholeStageDesign p;
    p.boreholeName = QString::fromUtf8(borehole);
    p.stageMeasureDepth.stageName = QString::fromUtf8(stage);
    p.stageMeasureDepth.stageDesignName = QString::fromUtf8(design);
    p.stageMeasureDepth.measuredDepth = depth;
    return p;
}

// Builds one file's record. The id is text, not a number, so "x" is as good as "1", and without a
// second argument the set has no stages.
ml::Param0StageDesign stageSet(const char* id, QVector<ml::Param0BoreholeStageDesign> stages = {}) {
    ml::Param0StageDesign s;
    s.fileId = QString::fromUtf8(id);
    s.boreholeStageDesign = stages;
    return s;
}

// Boreholes "A" and "B"; the stage designs Beta (with its width and the
// override on) and alpha (support/StageDesigns.h); the trajectory "W1" with
// three stages and "W2" without.
struct StudyModel : testing::Test {
    // GoogleTest makes a new fixture and runs this before each test, so a test may clear or change
    // the model without touching the next one.
    void SetUp() override {
        for (const char* name : {"A", "B"}) {
            ml::HfBorehole b;
            b.name = QString::fromUtf8(name);
            model.boreholes.push_back(b);
        }
        // Has to run before the two lines below, which change the Beta entry it adds. The tests
        // rely on the stage dialog listing Beta at index 0 and alpha at index 1.
        addBetaAndAlpha(model);
        // The width and the flag reach the last two columns of the stage table as "yes" and
        // "20.000". Alpha is left without the override, so its row shows "no" there.
        model.stageDesigns[QStringLiteral("Beta")].resolutionWidth() = 20;
        model.stageDesigns[QStringLiteral("Beta")].overrideWidth = true;
        // The depths rise by 100 from 1500, a pattern the test of getStageDesignBt recomputes. S3
        // names a design the model lacks, so copying the stages must not depend on the design
        // being found.
        model.wellGeometries["W1"].stages = {stage("S1", "Beta", 1500), stage("S2", "alpha", 1600),
                                             stage("S3", "Gone", 1700)};
        // The subscript alone inserts the entry, with default values and so without stages.
        model.wellGeometries["W2"];
    }
    ml::ModelData model;
};

// --- the stage dialog ---------------------------------------------------

TEST_F(StudyModel, aNewStageOpensWithoutBoreholeOnTheFirstDesignInTheUnitCaption) {
    for (bool fieldUnits : {false, true}) {
        // Declared inside the loop, so that each unit system starts from an untouched record.
        ml::Param0BoreholeStageDesign record;
        Param0WellStageDesignDlg d(&model, &record, fieldUnits, nullptr);
        EXPECT_EQ(QStringLiteral("Stage-Borehole Dialog"), d.windowTitle());
        EXPECT_EQ(fieldUnits ? QStringLiteral("Measure depth (ft)") : QStringLiteral("Measure depth (m)"),
                  namedChild<QLabel>(d, "measureDepthLbl")->text());
        ASSERT_EQ(2, namedChild<QComboBox>(d, "boreholesCb")->count());
        EXPECT_EQ(QStringLiteral("B"), namedChild<QComboBox>(d, "boreholesCb")->itemText(1));
        // The item data holds the borehole's position in the model, here 1 for the second
        // borehole.
        EXPECT_EQ(1, namedChild<QComboBox>(d, "boreholesCb")->itemData(1).toInt());
        // An index of -1 is Qt's value for no current item. The user has to choose a borehole,
        // while the first design is already chosen; this is why OK has a borehole refusal to show
        // on a new stage.
        EXPECT_EQ(-1, namedChild<QComboBox>(d, "boreholesCb")->currentIndex());
        EXPECT_EQ((QStringList{"Beta", "alpha"}),
                  (QStringList{namedChild<QComboBox>(d, "wellStageDesignCb")->itemText(0),
                               namedChild<QComboBox>(d, "wellStageDesignCb")->itemText(1)}));
        EXPECT_EQ(QStringLiteral("Beta"), namedChild<QComboBox>(d, "wellStageDesignCb")->currentText());
        EXPECT_TRUE(namedChild<QLineEdit>(d, "stageNameEdt")->text().isEmpty());
        EXPECT_EQ(0.0, namedChild<QDoubleSpinBox>(d, "measureDepthDsb")->value());
    }
}

TEST_F(StudyModel, aStageOpensWithItsOwnValuesMatchedExactly) {
    // The expected values are combo box indices, with -1 for a name that has no exact match. The
    // first row finds "B" at 1 and "alpha" at 1. In the last row neither "a" nor "beta" matches
    // "A" or "Beta".
    const struct {
        ml::Param0BoreholeStageDesign record;
        int borehole, design;
        double depth;
    } cases[] = {
        {placed("B", "S1", "alpha", 2500.25), 1, 1, 2500.25},
        {placed("Gone", "S1", "alpha", 10), -1, 1, 10},
        {placed("Please enter borehole name", "S1", "Beta", 10), -1, 0, 10},
        {placed("a", "S1", "beta", -50), -1, -1, 0}, // case counts; a negative depth shows 0
    };
    for (const auto& c : cases) {
        // The table is const and the dialog wants a pointer to a record it can write, so each case
        // works on a copy.
        ml::Param0BoreholeStageDesign record = c.record;
        // Field units are on, yet 2500.25 is expected back as 2500.25: the unit system changes the
        // caption, not the number. The value has an exact binary form, so comparing doubles with
        // EXPECT_EQ is sound.
        Param0WellStageDesignDlg d(&model, &record, true, nullptr);
        EXPECT_EQ(c.borehole, namedChild<QComboBox>(d, "boreholesCb")->currentIndex())
            << c.record.boreholeName.toStdString();
        EXPECT_EQ(c.design, namedChild<QComboBox>(d, "wellStageDesignCb")->currentIndex())
            << c.record.boreholeName.toStdString();
        EXPECT_EQ(c.depth, namedChild<QDoubleSpinBox>(d, "measureDepthDsb")->value());
        EXPECT_EQ(QStringLiteral("S1"), namedChild<QLineEdit>(d, "stageNameEdt")->text());
    }
}

TEST_F(StudyModel, stageOkRefusesInOrderAndOtherwiseWritesTheRecord) {
    ml::ModelData bare; // no boreholes, no stage designs
    // Copying the boreholes lets the last refusal get past the borehole check. The design list
    // stays empty, so the design box has nothing to select.
    bare.boreholes = model.boreholes;
    const struct {
        ml::ModelData* model;
        const char* borehole;
        const char* name;
        const char *title, *text, *focus;
    } refusals[] = {
        {&model, "", "S1", "Borehole name", "Please select a borehole", "boreholesCb"},
        {&model, "", "", "Borehole name", "Please select a borehole", "boreholesCb"},
        {&model, "A", "", "Stage name", "Must have a valid name for 'stage name'", "stageNameEdt"},
        {&bare, "A", "S1", "Stage design name", "Must have a valid name for 'stage design name'", "wellStageDesignCb"},
    };
    // The order of the checks is borehole, stage name, design. The second row leaves borehole and
    // name both empty and gets the borehole message. In the third the design "z" is unknown as
    // well, yet the stage name is what is reported.
    for (const auto& r : refusals) {
        // None of these names is in the model and the depth is not zero, so a refusal that had
        // already written part of the record would show in the comparisons below.
        const ml::Param0BoreholeStageDesign before = placed("x", "y", "z", 7);
        ml::Param0BoreholeStageDesign record = before;
        Param0WellStageDesignDlg d(r.model, &record, false, nullptr);
        // For the empty borehole text findText finds nothing and returns -1, and setting index -1
        // clears the selection. That is how the first two rows get a dialog without a borehole.
        namedChild<QComboBox>(d, "boreholesCb")
            ->setCurrentIndex(namedChild<QComboBox>(d, "boreholesCb")->findText(QString::fromUtf8(r.borehole)));
        namedChild<QLineEdit>(d, "stageNameEdt")->setText(QString::fromUtf8(r.name));
        const Box box = pressOk(d);
        EXPECT_EQ(QString::fromUtf8(r.title), box.title);
        EXPECT_EQ(QString::fromUtf8(r.text), box.text);
        // An ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(nullptr, d.focusWidget());
        EXPECT_EQ(QString::fromUtf8(r.focus), d.focusWidget()->objectName());
        // A QDialog that has not finished already has the result 0, the same value as Rejected.
        // Comparing with Rejected would prove nothing, so the check is that it is not Accepted.
        EXPECT_NE(QDialog::Accepted, d.result()) << "stays open";
        EXPECT_EQ(before.boreholeName, record.boreholeName);
        EXPECT_EQ(before.stageMeasureDepth.stageName, record.stageMeasureDepth.stageName);
        EXPECT_EQ(7.0, record.stageMeasureDepth.measuredDepth);
    }

    ml::Param0BoreholeStageDesign record;
    Param0WellStageDesignDlg d(&model, &record, false, nullptr);
    // A new stage has no borehole until one is set, and OK would refuse it. Index 1 picks "B"
    // here, and index 1 in the design box below picks "alpha".
    namedChild<QComboBox>(d, "boreholesCb")->setCurrentIndex(1);
    namedChild<QLineEdit>(d, "stageNameEdt")->setText(QStringLiteral("S9"));
    namedChild<QComboBox>(d, "wellStageDesignCb")->setCurrentIndex(1);
    // The fraction .125 needs three decimals in the spin box and is exact in binary, so the record
    // can be compared for equality after OK.
    namedChild<QDoubleSpinBox>(d, "measureDepthDsb")->setValue(2750.125);
    // With no refusal there is no message box, and pressOk then gives a Box with an empty title.
    EXPECT_TRUE(pressOk(d).title.isEmpty());
    EXPECT_EQ(QDialog::Accepted, d.result());
    EXPECT_EQ(QStringLiteral("B"), record.boreholeName);
    EXPECT_EQ(QStringLiteral("S9"), record.stageMeasureDepth.stageName);
    EXPECT_EQ(QStringLiteral("alpha"), record.stageMeasureDepth.stageDesignName);
    EXPECT_EQ(2750.125, record.stageMeasureDepth.measuredDepth);

    // Starts from a filled record, so that Cancel can be seen to keep the old name and depth and
    // not just leave blanks.
    ml::Param0BoreholeStageDesign kept = placed("A", "S1", "Beta", 5);
    Param0WellStageDesignDlg cancelled(&model, &kept, false, nullptr);
    namedChild<QLineEdit>(cancelled, "stageNameEdt")->setText(QStringLiteral("S2"));
    namedChild<QDoubleSpinBox>(cancelled, "measureDepthDsb")->setValue(9);
    namedChild<QPushButton>(cancelled, "cancelBt")->click();
    EXPECT_EQ(QDialog::Rejected, cancelled.result());
    EXPECT_EQ(QStringLiteral("S1"), kept.stageMeasureDepth.stageName);
    EXPECT_EQ(5.0, kept.stageMeasureDepth.measuredDepth);
}

// --- the stage table ----------------------------------------------------

TEST_F(StudyModel, theStageTableShowsTheDesignValuesInBothUnitSystems) {
    // The three rows cover a design with the width override, a design name that is not in the
    // model, and a design without the override.
    ml::Param0StageDesign file = stageSet(
        "1", {placed("A", "S1", "Beta", 1500), placed("B", "S2", "Gone", 1600), placed("A", "S3", "alpha", 1700)});
    for (bool fieldUnits : {false, true}) {
        Param0WellStageDesignItem item(&model, &file, fieldUnits, nullptr);
        QTableView view;
        item.setupTable(&view);
        item.populate();
        const QStringList expected =
            fieldUnits
                ? QStringList{"Borehole Name", "Stage Name", "Stage Design", "Measuerd Depth (ft)", "Cluster design",
                              "# clusters",    "Spacing",    "Apply VAR",    "Resolution(in)",      "Res. Len(ft)",
                              "Res. Hgt(ft)",  "Over. wid.", "Res. Wid(ft)"}
                : QStringList{"Borehole Name", "Stage Name", "Stage Design", "Measuerd Depth (m)", "Cluster design",
                              "# clusters",    "Spacing",    "Apply VAR",    "Resolution(cm)",     "Res. Len(m)",
                              "Res. Hgt(m)",   "Over. wid.", "Res. Wid(m)"};
        EXPECT_EQ(expected, headers(view));
        // The depth 1500 reads "1500.000" under both the metre and the foot caption, and so do the
        // lengths taken from Beta. Nothing is converted for display.
        EXPECT_EQ((QStringList{"A", "S1", "Beta", "1500.000", "CD", "3", "12.500", "yes", "4.000", "60.000", "30.000",
                               "yes", "20.000"}),
                  rowTexts(view, 0))
            << "values as held in both unit systems";
        // When the design cannot be found, the message takes the place of the stage name in column
        // 1 and the rest of the row stays empty. rowTexts trims that rest, which leaves two
        // strings.
        EXPECT_EQ((QStringList{"B", "Invalid stage design name"}), rowTexts(view, 1));
        // Columns count from 0, so 7 is "Apply VAR" and 11 is "Over. wid.". Row 2 is the alpha
        // stage.
        EXPECT_EQ(QStringLiteral("no"), cellText(view, 2, 7));
        EXPECT_EQ(QStringLiteral("no"), cellText(view, 2, 11));
        // The cells refuse typing in place; a row is changed through the stage dialog, which holds
        // the checks.
        EXPECT_FALSE(view.model()->index(0, 0).flags() & Qt::ItemIsEditable);
    }
}

TEST_F(StudyModel, theStageTableDeletesClonesAndSlidesTheSelectedStages) {
    ml::Param0StageDesign file;
    // Gives S0 to S4 at the depths 1000, 1100, 1200, 1300 and 1400, so name and depth both tell
    // which row a stage came from.
    for (int i = 0; i < 5; ++i)
        file.boreholeStageDesign << placed("A", qPrintable(QStringLiteral("S%1").arg(i)), "Beta", 1000 + 100 * i);
    Param0WellStageDesignItem item(&model, &file, false, nullptr);
    QTableView view;
    item.setupTable(&view);
    item.populate();

    selectOnlyRows(&view, {1, 3});
    // Copies go to the end of the list, the higher selected row first. From S0 to S4 with rows 1
    // and 3 selected the list becomes S0, S1, S2, S3, S4, S3, S1.
    item.cloneRows();
    ASSERT_EQ(7, file.boreholeStageDesign.size());
    EXPECT_EQ(QStringLiteral("S3"), file.boreholeStageDesign[5].stageMeasureDepth.stageName) << "exact copies";
    EXPECT_EQ(QStringLiteral("S1"), file.boreholeStageDesign[6].stageMeasureDepth.stageName);
    EXPECT_EQ(QStringLiteral("S1"), cellText(view, 6, 1));

    // Leaves rows 1 and 3, the original S1 and S3. The selected rows lie on both sides of the kept
    // ones, so a deletion that let the later indices shift would remove the wrong stages.
    selectOnlyRows(&view, {0, 2, 4, 5, 6});
    item.deleteRows();
    ASSERT_EQ(2, file.boreholeStageDesign.size());
    EXPECT_EQ(QStringLiteral("S1"), file.boreholeStageDesign[0].stageMeasureDepth.stageName);
    EXPECT_EQ(QStringLiteral("S3"), cellText(view, 1, 1));
    EXPECT_EQ(2, view.model()->rowCount());

    // The stage goes straight into the list, which the table does not notice. refresh has to
    // follow before row 2 can be selected.
    file.boreholeStageDesign << placed("B", "S5", "Beta", 2000);
    item.refresh();
    selectOnlyRows(&view, {0, 2});
    // The value is added to the depth of the selected rows: 1100 becomes 1075 and 2000 becomes
    // 1975, while the unselected 1300 in row 1 stays.
    item.slideSelectedStages(-25);
    EXPECT_EQ(1075.0, file.boreholeStageDesign[0].stageMeasureDepth.measuredDepth);
    EXPECT_EQ(1300.0, file.boreholeStageDesign[1].stageMeasureDepth.measuredDepth);
    EXPECT_EQ(1975.0, file.boreholeStageDesign[2].stageMeasureDepth.measuredDepth);
    EXPECT_EQ(QStringLiteral("1975.000"), cellText(view, 2, 3));
    // Rebuilding the rows drops the selection. The three calls that follow depend on this, as they
    // are meant to run with nothing selected.
    EXPECT_TRUE(item.selectedRows().isEmpty()) << "the table is rebuilt";

    item.deleteRows(); // no selection
    item.cloneRows();
    item.slideSelectedStages(10);
    EXPECT_EQ(3, file.boreholeStageDesign.size());
    EXPECT_EQ(1975.0, file.boreholeStageDesign[2].stageMeasureDepth.measuredDepth);
}

TEST_F(StudyModel, theStageTableAddsAndEditsThroughTheStageDialog) {
    ml::Param0StageDesign file = stageSet("1", {placed("A", "S1", "Beta", 1500)});
    Param0WellStageDesignItem item(&model, &file, false, nullptr);
    QTableView view;
    item.setupTable(&view);
    item.populate();
    {
        // The answer has to be in place before the call that opens the dialog, because a modal
        // dialog holds that call until it is closed. The braces end this answer before the next
        // one is set up.
        auto answer = answerWith<Param0WellStageDesignDlg>([](Param0WellStageDesignDlg& d) {
            EXPECT_EQ(QStringLiteral("S1"), namedChild<QLineEdit>(d, "stageNameEdt")->text());
            namedChild<QComboBox>(d, "wellStageDesignCb")->setCurrentText(QStringLiteral("alpha"));
            namedChild<QDoubleSpinBox>(d, "measureDepthDsb")->setValue(1550);
            namedChild<QPushButton>(d, "okBt")->click();
        });
        // The index points at column 4, not at the first. The row of the index decides which stage
        // is edited.
        item.editRow(view.model()->index(0, 4));
    }
    EXPECT_EQ(QStringLiteral("alpha"), file.boreholeStageDesign[0].stageMeasureDepth.stageDesignName);
    // Cuts the row to the four columns that come from the stage itself; the others come from its
    // design.
    EXPECT_EQ((QStringList{"A", "S1", "alpha", "1550.000"}), rowTexts(view, 0).mid(0, 4));
    EXPECT_EQ(1, view.model()->rowCount());

    {
        // Sets no design and no depth, so the new row must carry the dialog's first values, "Beta"
        // and "0.000".
        auto answer = answerWith<Param0WellStageDesignDlg>([](Param0WellStageDesignDlg& d) {
            namedChild<QComboBox>(d, "boreholesCb")->setCurrentIndex(1);
            namedChild<QLineEdit>(d, "stageNameEdt")->setText(QStringLiteral("S2"));
            namedChild<QPushButton>(d, "okBt")->click();
        });
        item.addRow();
    }
    ASSERT_EQ(2, file.boreholeStageDesign.size());
    EXPECT_EQ((QStringList{"B", "S2", "Beta", "0.000"}), rowTexts(view, 1).mid(0, 4));

    // Cancelled edits and adds change nothing; with an empty library the
    // dialog still opens.
    model.stageDesigns.clear();
    for (int pass = 0; pass < 2; ++pass) {
        // Without this flag the pass would also succeed if the dialog did not open, since the
        // stages would be unchanged in that case too.
        bool opened = false;
        auto answer = answerWith<Param0WellStageDesignDlg>([&opened](Param0WellStageDesignDlg& d) {
            opened = true;
            namedChild<QLineEdit>(d, "stageNameEdt")->setText(QStringLiteral("S7"));
            namedChild<QPushButton>(d, "cancelBt")->click();
        });
        // The first pass cancels an added stage and the second cancels an edit of row 1, both
        // after a name has been typed.
        if (pass == 0)
            item.addRow();
        else
            item.editRow(view.model()->index(1, 0));
        EXPECT_TRUE(opened);
    }
    EXPECT_EQ(2, file.boreholeStageDesign.size());
    EXPECT_EQ(QStringLiteral("S2"), file.boreholeStageDesign[1].stageMeasureDepth.stageName);
    EXPECT_EQ(2, view.model()->rowCount());
}

// --- the stage-design file dialog ---------------------------------------

TEST_F(StudyModel, theFileDialogOpensOnAWorkingCopyWithItsCaptions) {
    for (bool fieldUnits : {false, true}) {
        ml::Param0StageDesign record = stageSet("7", {placed("A", "S1", "Beta", 1500)});
        Param0StageDesignDlg d(&record, &model, fieldUnits, nullptr);
        EXPECT_EQ(QStringLiteral("Stage Design - File Dialog"), d.windowTitle());
        EXPECT_EQ(fieldUnits ? QStringLiteral("feet") : QStringLiteral("meters"),
                  namedChild<QLabel>(d, "slideMeasureDepthLbl")->text());
        // The id is shown as the record holds it. Saving can change it, so the field is more than
        // a caption.
        EXPECT_EQ(QStringLiteral("7"), namedChild<QLineEdit>(d, "fileIDEdt")->text());
        EXPECT_EQ(QStringLiteral("A"), namedChild<QComboBox>(d, "boreholesCb")->currentText());
        EXPECT_EQ(1, namedChild<QComboBox>(d, "boreholesCb")->itemData(1).toInt());
        EXPECT_EQ(QStringLiteral("W1"), namedChild<QComboBox>(d, "wellTrajectoryCb")->currentText());
        EXPECT_EQ(2, namedChild<QComboBox>(d, "wellTrajectoryCb")->count());
        EXPECT_TRUE(namedChild<QPushButton>(d, "getStageDesignBt")->isEnabled());
        EXPECT_EQ(fieldUnits ? QStringLiteral("Measuerd Depth (ft)") : QStringLiteral("Measuerd Depth (m)"),
                  headerText(namedChild<QTableView>(d, "param0wellStageDesignTableView"), 3));
        // The stage already in the record is listed at once, before any button is pressed.
        EXPECT_EQ(1, namedChild<QTableView>(d, "param0wellStageDesignTableView")->model()->rowCount());
        EXPECT_EQ(0.0, namedChild<QDoubleSpinBox>(d, "slideMeasureDepthDsb")->value());
        EXPECT_EQ(4, namedChild<QDoubleSpinBox>(d, "slideMeasureDepthDsb")->decimals());
        // The lower limit is far below zero because a slide may go either way; a negative value
        // moves stages to smaller depths.
        EXPECT_EQ(-999999999.0, namedChild<QDoubleSpinBox>(d, "slideMeasureDepthDsb")->minimum());
    }
    // An empty model has no trajectory to copy stages from, and the button is disabled from the
    // start.
    ml::ModelData bare;
    ml::Param0StageDesign record;
    Param0StageDesignDlg d(&record, &bare, false, nullptr);
    EXPECT_FALSE(namedChild<QPushButton>(d, "getStageDesignBt")->isEnabled()) << "no trajectory";
}

TEST_F(StudyModel, getStageDesignAppendsTheTrajectoryStagesOnTheBorehole) {
    ml::Param0StageDesign record = stageSet("1", {placed("A", "S0", "Beta", 900)});
    Param0StageDesignDlg d(&record, &model, false, nullptr);
    // Choosing "B" shows that the copied stages take the borehole from this box. The stage already
    // there stays on "A".
    namedChild<QComboBox>(d, "boreholesCb")->setCurrentIndex(1);
    namedChild<QPushButton>(d, "getStageDesignBt")->click();
    const QVector<ml::Param0BoreholeStageDesign>& stages = d.workingCopy().boreholeStageDesign;
    // One stage was there and W1 brings three. The count includes S3, whose design is not in the
    // model.
    ASSERT_EQ(4, stages.size());
    EXPECT_EQ(QStringLiteral("S0"), stages[0].stageMeasureDepth.stageName) << "kept";
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(QStringLiteral("B"), stages[i].boreholeName);
        EXPECT_EQ(QStringLiteral("S%1").arg(i), stages[i].stageMeasureDepth.stageName);
        // For i from 1 to 3 this gives 1500, 1600 and 1700, the depths the fixture gave W1.
        EXPECT_EQ(1400.0 + 100 * i, stages[i].stageMeasureDepth.measuredDepth);
    }
    EXPECT_EQ(QStringLiteral("alpha"), stages[2].stageMeasureDepth.stageDesignName);
    EXPECT_EQ(4, namedChild<QTableView>(d, "param0wellStageDesignTableView")->model()->rowCount());
    // A second press appends the same three stages again, 4 + 3 = 7. Nothing looks for duplicates.
    namedChild<QPushButton>(d, "getStageDesignBt")->click();
    EXPECT_EQ(7, d.workingCopy().boreholeStageDesign.size()) << "the same stages again";

    // W2 has no stages, so the press leaves the count at 7.
    namedChild<QComboBox>(d, "wellTrajectoryCb")->setCurrentText(QStringLiteral("W2"));
    namedChild<QPushButton>(d, "getStageDesignBt")->click();
    EXPECT_EQ(7, d.workingCopy().boreholeStageDesign.size());
    EXPECT_EQ(1, record.boreholeStageDesign.size()) << "the record waits for Save";

    // A copy of the model, so that the trajectories stay while the boreholes go. The borehole box
    // is then empty, and the copied stages get a prompt text for a name.
    ml::ModelData noBoreholes = model;
    noBoreholes.boreholes.clear();
    ml::Param0StageDesign empty;
    Param0StageDesignDlg placeholder(&empty, &noBoreholes, false, nullptr);
    namedChild<QPushButton>(placeholder, "getStageDesignBt")->click();
    // That prompt is stored like a borehole name. When such a stage is opened later, the stage
    // dialog finds no match and selects no borehole, so its OK refuses until one is chosen.
    ASSERT_EQ(3, placeholder.workingCopy().boreholeStageDesign.size());
    EXPECT_EQ(QStringLiteral("Please enter borehole name"),
              placeholder.workingCopy().boreholeStageDesign[0].boreholeName);
}

TEST_F(StudyModel, theFileDialogSlidesOnlyByANonZeroValueAndSaveWritesTheWorkingCopy) {
    ml::Param0StageDesign record = stageSet(
        "3", {placed("A", "S1", "Beta", 1000), placed("A", "S2", "Beta", 1100), placed("B", "S3", "Beta", 1200)});
    {
        // The block closes this dialog before a second one opens on the same record.
        Param0StageDesignDlg d(&record, &model, false, nullptr);
        selectOnlyRows(namedChild<QTableView>(d, "param0wellStageDesignTableView"), {0, 2});
        namedChild<QPushButton>(d, "stagesSlideBt")->click(); // 0: nothing, the selection stays
        EXPECT_EQ(2,
                  namedChild<QTableView>(d, "param0wellStageDesignTableView")->selectionModel()->selectedRows().size());
        // Rows 0 and 2 are still selected from before. Their depths go from 1000 to 950 and from
        // 1200 to 1150, and the 1100 between them stays. The field keeps -50, so another press
        // would slide by the same amount again.
        namedChild<QDoubleSpinBox>(d, "slideMeasureDepthDsb")->setValue(-50);
        namedChild<QPushButton>(d, "stagesSlideBt")->click();
        EXPECT_EQ(-50.0, namedChild<QDoubleSpinBox>(d, "slideMeasureDepthDsb")->value()) << "kept";
        // An empty id is accepted by Save, unlike an id with a path in it, which the last test
        // shows being refused.
        namedChild<QLineEdit>(d, "fileIDEdt")->setText(QString());
        namedChild<QPushButton>(d, "saveBt")->click();
        EXPECT_EQ(QDialog::Accepted, d.result());
    }
    EXPECT_TRUE(record.fileId.isEmpty()) << "saved unchecked";
    ASSERT_EQ(3, record.boreholeStageDesign.size());
    EXPECT_EQ(950.0, record.boreholeStageDesign[0].stageMeasureDepth.measuredDepth);
    EXPECT_EQ(1100.0, record.boreholeStageDesign[1].stageMeasureDepth.measuredDepth);
    EXPECT_EQ(1150.0, record.boreholeStageDesign[2].stageMeasureDepth.measuredDepth);

    // Every kind of edit, then Cancel: the record as it was.
    const ml::Param0StageDesign before = record;
    Param0StageDesignDlg d(&record, &model, false, nullptr);
    namedChild<QLineEdit>(d, "fileIDEdt")->setText(QStringLiteral("9"));
    // The record holds three stages at this point and W1 adds three, which makes six. Two clones
    // make eight, one deletion seven, and the stage added through the dialog eight again. The
    // slide changes a depth, not the count.
    namedChild<QPushButton>(d, "getStageDesignBt")->click();
    selectOnlyRows(namedChild<QTableView>(d, "param0wellStageDesignTableView"), {0, 1});
    namedChild<QPushButton>(d, "stagesCloneBt")->click();
    // Each change rebuilds the table, so rows are selected again before the next button.
    selectOnlyRows(namedChild<QTableView>(d, "param0wellStageDesignTableView"), {1});
    namedChild<QPushButton>(d, "stagesDeleteBt")->click();
    selectOnlyRows(namedChild<QTableView>(d, "param0wellStageDesignTableView"), {0});
    namedChild<QDoubleSpinBox>(d, "slideMeasureDepthDsb")->setValue(10);
    namedChild<QPushButton>(d, "stagesSlideBt")->click();
    {
        auto answer = answerWith<Param0WellStageDesignDlg>([](Param0WellStageDesignDlg& s) {
            // A new stage opens without a borehole, and OK would stay open with a message if none
            // were set.
            namedChild<QComboBox>(s, "boreholesCb")->setCurrentIndex(0);
            namedChild<QLineEdit>(s, "stageNameEdt")->setText(QStringLiteral("S8"));
            namedChild<QPushButton>(s, "okBt")->click();
        });
        namedChild<QPushButton>(d, "stagesAddBt")->click();
    }
    EXPECT_EQ(8, d.workingCopy().boreholeStageDesign.size());
    // This dialog names its button cancelButton, while the stage dialog and the sequence file
    // dialog use cancelBt. The lookup goes by object name, so the two cannot be exchanged.
    namedChild<QPushButton>(d, "cancelButton")->click();
    EXPECT_EQ(QDialog::Rejected, d.result());
    EXPECT_EQ(before.fileId, record.fileId);
    ASSERT_EQ(3, record.boreholeStageDesign.size());
    EXPECT_EQ(950.0, record.boreholeStageDesign[0].stageMeasureDepth.measuredDepth);
    EXPECT_EQ(QStringLiteral("S2"), record.boreholeStageDesign[1].stageMeasureDepth.stageName);
}

// --- the stage-design set table -----------------------------------------

TEST_F(StudyModel, theStageDesignSetTableSummarisesEachSet) {
    ml::ParametricStudyData study;
    // A set of three stages on two boreholes, one with a depth of seven digits, and one without
    // stages.
    study.ppSetup().param0StageDesigns = {
        stageSet("1", {placed("A", "1", "D1", 2500), placed("B", "1", "D2", 2600), placed("A", "2", "D1", 2700)}),
        stageSet("2", {placed("A", "1", "D1", 1234567)}), stageSet("x")};
    for (bool fieldUnits : {false, true}) {
        Param0StageDesignGuiItem item(&study, &model, fieldUnits, nullptr);
        QTableView view;
        item.setupTable(&view);
        item.populate();
        EXPECT_EQ((QStringList{"File ID", "Borehole name", "Stage Name-Design", "Top"}), headers(view));
        EXPECT_EQ(3, view.model()->rowCount());
        // The borehole names are joined by commas in no fixed order, so they are split and sorted
        // before the comparison. "A" occurs in two stages of the set and still has to appear once.
        QStringList boreholes = cellText(view, 0, 1).split(QLatin1Char(','));
        boreholes.sort();
        EXPECT_EQ((QStringList{"A", "B"}), boreholes) << "each once, in no fixed order";
        // Stage and design names are joined by a hyphen, and the stages by commas in the order of
        // the list.
        EXPECT_EQ((QStringList{"1", "1-D1,1-D2,2-D1", "2500"}),
                  (QStringList{cellText(view, 0, 0), cellText(view, 0, 2), cellText(view, 0, 3)}));
        // The top depth is written with six significant digits. 1234567 has seven, so it is
        // rounded and shown with an exponent, while 2500 stays plain.
        EXPECT_EQ(QStringLiteral("1.23457e+06"), cellText(view, 1, 3));
        // A set without stages leaves both name cells empty but still shows 0 as its top.
        EXPECT_EQ((QStringList{"x", "", "", "0"}), (QStringList{cellText(view, 2, 0), cellText(view, 2, 1),
                                                                cellText(view, 2, 2), cellText(view, 2, 3)}));
    }
}

TEST_F(StudyModel, theStageDesignSetTableNumbersNewSetsAndClones) {
    ml::ParametricStudyData study;
    Param0StageDesignGuiItem item(&study, &model, false, nullptr);
    QTableView view;
    item.setupTable(&view);
    item.populate();
    // Refers to the vector in the study itself, not to a copy, so it stays valid and current
    // through the adds, clones and deletions below.
    QVector<ml::Param0StageDesign>& sets = study.ppSetup().param0StageDesigns;
    // Adds one set through the file dialog and checks the id the dialog proposes before saving it.
    const auto addSaved = [&item](const char* expectedId) {
        auto answer = answerWith<Param0StageDesignDlg>([expectedId](Param0StageDesignDlg& d) {
            EXPECT_EQ(QString::fromUtf8(expectedId), namedChild<QLineEdit>(d, "fileIDEdt")->text());
            namedChild<QPushButton>(d, "saveBt")->click();
        });
        item.addRow();
    };
    // The proposed id is the number of sets plus one. A cancelled add leaves the number of sets as
    // it was, so the "3" that was dropped below is offered again.
    addSaved("1");
    addSaved("2");
    {
        auto answer = answerWith<Param0StageDesignDlg>(
            [](Param0StageDesignDlg& d) { namedChild<QPushButton>(d, "cancelButton")->click(); });
        item.addRow();
    }
    addSaved("3");
    ASSERT_EQ(3, sets.size());
    EXPECT_EQ(QStringLiteral("3"), cellText(view, 2, 0));

    // Two sets remain, "2" and "3", so the next id is again 2 + 1 = 3. The id comes from the
    // count, not from the highest id in use.
    selectOnlyRows(&view, {0});
    item.deleteRows();
    addSaved("3"); // the same id as an existing set
    EXPECT_EQ((QStringList{"2", "3", "3"}), (QStringList{sets[0].fileId, sets[1].fileId, sets[2].fileId}));

    // Gives a stage to row 0 alone, so the two clones can be told apart by their contents.
    sets[0].boreholeStageDesign = {placed("A", "S1", "Beta", 100)};
    item.refresh();
    selectOnlyRows(&view, {0, 1});
    // The clones are numbered as they are appended. Row 1 is copied when there are three sets and
    // gets 4; row 0 is copied when there are four and gets 5. The stages are copied with them.
    item.cloneRows();
    ASSERT_EQ(5, sets.size());
    EXPECT_EQ(QStringLiteral("4"), sets[3].fileId) << "the higher row first";
    EXPECT_TRUE(sets[3].boreholeStageDesign.isEmpty());
    EXPECT_EQ(QStringLiteral("5"), sets[4].fileId);
    EXPECT_EQ(1, sets[4].boreholeStageDesign.size());
    EXPECT_EQ(QStringLiteral("5"), cellText(view, 4, 0));

    {
        auto answer = answerWith<Param0StageDesignDlg>([](Param0StageDesignDlg& d) {
            EXPECT_EQ(1, namedChild<QTableView>(d, "param0wellStageDesignTableView")->model()->rowCount());
            namedChild<QLineEdit>(d, "fileIDEdt")->setText(QStringLiteral("A1"));
            namedChild<QPushButton>(d, "saveBt")->click();
        });
        // Row 4 is the clone of row 0. Saving replaces the set in place, so the number of rows
        // stays at 5 although the id changed.
        item.editRow(view.model()->index(4, 2));
    }
    EXPECT_EQ(QStringLiteral("A1"), sets[4].fileId);
    EXPECT_EQ(QStringLiteral("A1"), cellText(view, 4, 0));
    EXPECT_EQ(5, view.model()->rowCount());
}

// --- the simulation sequences of one file -------------------------------

ml::InjectionSequence entry(double start, double pumping, QVector<QPair<QString, QString>> wellStages = {}) {
    ml::InjectionSequence e;
    e.startTime = start;
    e.pumpingTime = pumping;
    e.wellStages = wellStages;
    return e;
}

// A named sequence. Everything other than the name and the injections keeps its default, and a
// test that needs a certain phase flag sets it itself.
ml::SimSequence sequence(const char* name, QVector<ml::InjectionSequence> entries = {}) {
    ml::SimSequence s;
    s.name = QString::fromUtf8(name);
    s.injectionSequences = entries;
    return s;
}

QStringList names(const QVector<ml::SimSequence>& list) {
    QStringList n;
    for (const ml::SimSequence& s : list)
        n << s.name;
    return n;
}

// A sequence table over a list with its arrow buttons, as the file dialog
// sets it up.
struct SequenceTable {
    // The list and the model are held by pointer and must outlive the table. The item works on the
    // caller's list directly, so a test reads the results there.
    explicit SequenceTable(QVector<ml::SimSequence>* list, ml::ModelData* model, bool fieldUnits = false)
        : item(list, model, fieldUnits, nullptr) {
        // The buttons have to be known before populate, which sets them enabled or disabled by the
        // number of rows.
        item.setMoveButtons(&up, &down);
        item.setupTable(&view);
        item.populate();
    }
    // The order of the members matters. They are destroyed in reverse, so the item, which was
    // given the addresses of the buttons and the view, goes first while those still exist.
    QPushButton up, down;
    QTableView view;
    Param0SimSequenceBoreholeItem item;
};

TEST(ParamSequenceTable, rowsShowNameWellStagesPumpingEndAndThePhaseFlags) {
    // The injections end at 0 + 30 = 30 and 20 + 5 = 25. The table shows the later end, 30, and
    // not the 35 that adding up the pumping times would give.
    ml::SimSequence base = sequence("Base", {entry(0, 30, {{"W1", "S2"}}), entry(20, 5)});
    base.resolutionGroupActive = false;
    base.equilibrateActivePhase2 = true;
    base.equilibrateActivePhase4 = false;
    ml::SimSequence bare = sequence("Bare");
    bare.equilibrateActivePhase4 = true;
    QVector<ml::SimSequence> list{base, bare, sequence("Plain", {entry(0, 10)})};
    ml::ModelData model;
    for (bool fieldUnits : {false, true}) {
        SequenceTable t(&list, &model, fieldUnits);
        EXPECT_EQ((QStringList{"Name", "Pumping Time", "VAR", "Equi. Ph (2)", "Equi. Ph (4)"}), headers(t.view));
        // The first cell joins the sequence name with the well and stage of its injection.
        EXPECT_EQ((QStringList{"Base-W1-S2", "30.000000", "No", "Yes", "No"}), rowTexts(t.view, 0));
        // Two kinds of missing stage are kept apart. A sequence without injections ends at the
        // hyphen, while one that has an injection but no well stage, such as "Plain", says so in
        // words.
        EXPECT_EQ(QStringLiteral("Bare-"), cellText(t.view, 1, 0));
        EXPECT_EQ(QStringLiteral("0.000000"), cellText(t.view, 1, 1));
        EXPECT_EQ(QStringLiteral("Yes"), cellText(t.view, 1, 4));
        EXPECT_EQ(QStringLiteral("Plain-No well-stage defined"), cellText(t.view, 2, 0));
        EXPECT_TRUE(t.up.isEnabled() && t.down.isEnabled());
    }
}

TEST(ParamSequenceTable, buttonsFollowTheListAndCopyFromModelLeavesThem) {
    ml::ModelData model;
    model.simSequences = {sequence("M1"), sequence("M2")};
    QVector<ml::SimSequence> list;
    // Held by pointer so that the test can destroy the table early with reset() and see what its
    // destructor emits.
    auto t = std::make_unique<SequenceTable>(&list, &model);
    QSignalSpy changed(&t->item, &Param0SimSequenceBoreholeItem::simSequencePropertyChanged);
    EXPECT_FALSE(t->up.isEnabled() || t->down.isEnabled());
    // The rows appear at once, but the arrow buttons keep the state they had with an empty list.
    // The refresh below populates again and so enables them.
    t->item.copyModelSequences();
    EXPECT_EQ((QStringList{"M1", "M2"}), names(list));
    EXPECT_EQ(2, t->view.model()->rowCount());
    EXPECT_FALSE(t->up.isEnabled()) << "until the next populate, add or delete";
    t->item.refresh();
    EXPECT_TRUE(t->up.isEnabled() && t->down.isEnabled());
    selectOnlyRows(&t->view, {0, 1});
    t->item.cloneRows();
    // Cloned sequences keep their names, unlike cloned files, which get a new id. M2 in row 1 is
    // copied before M1 in row 0.
    EXPECT_EQ((QStringList{"M1", "M2", "M2", "M1"}), names(list)) << "clones keep the name, higher row first";
    selectOnlyRows(&t->view, {0, 1, 2, 3});
    t->item.deleteRows();
    EXPECT_TRUE(list.isEmpty());
    // Deleting brings the buttons up to date by itself, without a refresh.
    EXPECT_FALSE(t->up.isEnabled() || t->down.isEnabled());
    // The deletion has already happened but nothing has been signalled yet. A receiver has to stay
    // connected until the item is destroyed.
    EXPECT_EQ(0, changed.count());
    t.reset();
    EXPECT_EQ(1, changed.count()) << "once, at destruction, after a delete";
}

TEST(ParamSequenceTable, movesExchangeNeighboursInListAndTable) {
    ml::ModelData model;
    QVector<ml::SimSequence> list{sequence("A"), sequence("B"), sequence("C"), sequence("D")};
    auto t = std::make_unique<SequenceTable>(&list, &model);
    QSignalSpy changed(&t->item, &Param0SimSequenceBoreholeItem::simSequencePropertyChanged);

    selectOnlyRows(&t->view, {1, 3});
    // With rows 1 and 3 selected, row 3 alone moves: D changes places with C, and B in row 1
    // stays.
    t->item.moveUp();
    EXPECT_EQ((QStringList{"A", "B", "D", "C"}), names(list));
    EXPECT_EQ(QStringLiteral("D-"), cellText(t->view, 2, 0));
    EXPECT_EQ(QStringLiteral("C-"), cellText(t->view, 3, 0));
    QList<int> selected = t->item.selectedRows();
    // The order in which the selected rows are returned is not relied on, so they are sorted
    // first.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ((QList<int>{1, 2}), selected) << "the moved row selected, row 1 still";

    selectOnlyRows(&t->view, {0});
    // A in row 0 changes places with B below it. The selection goes along to row 1, so repeated
    // presses can carry one sequence further.
    t->item.moveDown();
    EXPECT_EQ((QStringList{"B", "A", "D", "C"}), names(list));
    EXPECT_EQ(QStringLiteral("B-"), cellText(t->view, 0, 0));
    EXPECT_EQ(QStringLiteral("A-"), cellText(t->view, 1, 0));
    EXPECT_TRUE(t->item.selectedRows().contains(1));

    selectOnlyRows(&t->view, {0});
    t->item.moveUp(); // the first row: nothing, no message
    selectOnlyRows(&t->view, {3});
    t->item.moveDown(); // the last row
    EXPECT_EQ((QStringList{"B", "A", "D", "C"}), names(list));

    // With no selection a message asks for one. This differs from the first and last row above,
    // where there is a selection but no room to move.
    t->view.selectionModel()->clearSelection();
    const Box upBox = answerBox([&] { t->item.moveUp(); });
    const Box downBox = answerBox([&] { t->item.moveDown(); });
    EXPECT_EQ(QStringLiteral("Move item up"), upBox.title);
    EXPECT_EQ(QStringLiteral("Please select a 'Simulation Sequence' item to move up"), upBox.text);
    EXPECT_EQ(QStringLiteral("Move item down"), downBox.title);
    EXPECT_EQ(QStringLiteral("Please select a 'Simulation Sequence' item to move down"), downBox.text);
    EXPECT_EQ((QStringList{"B", "A", "D", "C"}), names(list));
    t.reset();
    EXPECT_EQ(0, changed.count()) << "moves are no change of the file's sequences";
}

TEST(ParamSequenceTable, addStartsFromTheLibraryNamedByItsPlaceWithTheModelsDomains) {
    ml::ModelData model;
    // The library sequence has a name, an injection and a well stage of its own, so the checks can
    // tell which parts the new sequence takes over.
    ml::SimSequence library = sequence("Lib", {entry(0, 40, {{"W1", "S1"}})});
    model.simSequenceTable.insert(library.name, library);
    ml::ResolutionSpecification near;
    near.resolutionName = QStringLiteral("near");
    model.resolutionSpecifications = {near};
    QVector<ml::SimSequence> list{sequence("A"), sequence("B")};
    // The list starts with two sequences and the table uses field units, which the sequence dialog
    // opened from it has to follow.
    auto t = std::make_unique<SequenceTable>(&list, &model, true);
    QSignalSpy changed(&t->item, &Param0SimSequenceBoreholeItem::simSequencePropertyChanged);
    QString shownName, total;
    {
        // Adding opens two dialogs one after the other, first the choice from the library and then
        // the sequence itself. The handlers answer them in that order.
        InTurn answers({[](QWidget* w) {
                            ASSERT_NE(nullptr, qobject_cast<SimSequenceSelectionDlg*>(w));
                            modal::press(w, QStringLiteral("OK"));
                        },
                        [&](QWidget* w) {
                            auto* d = qobject_cast<SimSequenceDlg*>(w);
                            // An ASSERT inside a handler returns from that handler alone. The test
                            // goes on, and the checks after the block see the missing values.
                            ASSERT_NE(nullptr, d);
                            shownName = namedChild<QLineEdit>(*d, "nameEdt")->text();
                            total = namedChild<QGroupBox>(*d, "pumpTimeGb")->title();
                            modal::press(w, QStringLiteral("Save"));
                        }});
        t->item.addRow();
        EXPECT_EQ(2u, answers.answered());
    }
    // The name is the new place in the list, 2 + 1 = 3, and replaces the library's "Lib".
    EXPECT_EQ(QStringLiteral("3"), shownName);
    EXPECT_EQ(QStringLiteral("Total pump Time (min)"), total) << "the table's unit system";
    ASSERT_EQ(3, list.size());
    EXPECT_EQ(QStringLiteral("3"), list[2].name);
    EXPECT_EQ(1, list[2].injectionSequences.size()) << "the library entry's";
    // The library sequence was given no specification, so this one comes from the model.
    ASSERT_EQ(1u, list[2].batchResolutionSpecifications.size());
    EXPECT_EQ(QStringLiteral("near"), list[2].batchResolutionSpecifications[0].resolutionName);
    EXPECT_EQ(QStringLiteral("3-W1-S1"), cellText(t->view, 2, 0));

    // A cancelled selection starts from the defaults; a cancelled sequence
    // dialog adds nothing.
    {
        // Cancelling the first dialog does not end the add. The sequence dialog still opens, and
        // saving it appends a sequence without injections.
        InTurn answers({[](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); },
                        [](QWidget* w) { modal::press(w, QStringLiteral("Save")); }});
        t->item.addRow();
    }
    ASSERT_EQ(4, list.size());
    EXPECT_TRUE(list[3].injectionSequences.isEmpty());
    {
        // Here the second dialog is cancelled, and the list stays at four although a library entry
        // had been taken.
        InTurn answers({[](QWidget* w) { modal::press(w, QStringLiteral("OK")); },
                        [](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); }});
        t->item.addRow();
    }
    EXPECT_EQ(4, list.size());

    // An edit works on a copy: Cancel keeps, Save replaces the row in place.
    {
        auto answer = modal::answer([](QWidget* w) {
            namedChild<QLineEdit>(*qobject_cast<SimSequenceDlg*>(w), "nameEdt")->setText(QStringLiteral("Dropped"));
            modal::press(w, QStringLiteral("Cancel"));
        });
        t->item.editRow(t->view.model()->index(0, 2));
    }
    EXPECT_EQ(QStringLiteral("A"), list[0].name);
    {
        auto answer = modal::answer([](QWidget* w) {
            namedChild<QLineEdit>(*qobject_cast<SimSequenceDlg*>(w), "nameEdt")->setText(QStringLiteral("Main"));
            modal::press(w, QStringLiteral("Save"));
        });
        t->item.editRow(t->view.model()->index(0, 2));
    }
    EXPECT_EQ(QStringLiteral("Main"), list[0].name);
    // Sequence A had no injections and the edit changed just its name, so the cell still ends at
    // the hyphen.
    EXPECT_EQ(QStringLiteral("Main-"), cellText(t->view, 0, 0));
    EXPECT_EQ(4, t->view.model()->rowCount());
    EXPECT_EQ(0, changed.count());
    t.reset();
    // Two saved adds and one saved edit together give a single signal, sent at destruction.
    EXPECT_EQ(1, changed.count());
}

// --- the simulation-sequence file dialog --------------------------------

TEST(ParamSequenceFileDialog, opensOnTheRecordAndSaveWritesIdAndList) {
    ml::ModelData model;
    model.simSequences = {sequence("M1")};
    ml::Param0SimSequence record;
    record.fileId = QStringLiteral("2");
    record.simSequenceVect = {sequence("A"), sequence("B")};
    {
        Param0SimSequenceDlg d(&record, &model, false, nullptr);
        EXPECT_EQ(QStringLiteral("Sim. Sequence Design - File  Dialog"), d.windowTitle());
        EXPECT_EQ(QStringLiteral("2"), namedChild<QLineEdit>(d, "fileIDEdt")->text());
        EXPECT_EQ(2, namedChild<QTableView>(d, "simSequenceTableView")->model()->rowCount());
        // The file dialog connects its own arrow buttons to the table, and two sequences are
        // enough to enable them.
        EXPECT_TRUE(namedChild<QPushButton>(d, "simSequenceUpBt")->isEnabled() &&
                    namedChild<QPushButton>(d, "simSequenceDownBt")->isEnabled());
        namedChild<QLineEdit>(d, "fileIDEdt")->setText(QStringLiteral("7"));
        namedChild<QPushButton>(d, "saveBt")->click();
        EXPECT_EQ(QDialog::Accepted, d.result());
    }
    EXPECT_EQ(QStringLiteral("7"), record.fileId);
    EXPECT_EQ((QStringList{"A", "B"}), names(record.simSequenceVect));

    {
        Param0SimSequenceDlg d(&record, &model, false, nullptr);
        namedChild<QPushButton>(d, "simSequenceGetSequenceBt")->click();
        selectOnlyRows(namedChild<QTableView>(d, "simSequenceTableView"), {0});
        namedChild<QPushButton>(d, "simSequenceDownBt")->click();
        selectOnlyRows(namedChild<QTableView>(d, "simSequenceTableView"), {2});
        namedChild<QPushButton>(d, "simSequenceCloneBt")->click();
        // From A, B the model's M1 makes A, B, M1. Moving row 0 down gives B, A, M1, and cloning
        // row 2 appends a second M1.
        EXPECT_EQ((QStringList{"B", "A", "M1", "M1"}), names(d.working()));
        namedChild<QPushButton>(d, "cancelBt")->click();
        EXPECT_EQ(QDialog::Rejected, d.result());
    }
    EXPECT_EQ(QStringLiteral("7"), record.fileId);
    EXPECT_EQ((QStringList{"A", "B"}), names(record.simSequenceVect)) << "Cancel keeps the record";

    {
        Param0SimSequenceDlg d(&record, &model, false, nullptr);
        selectOnlyRows(namedChild<QTableView>(d, "simSequenceTableView"), {0, 1});
        namedChild<QPushButton>(d, "simSequenceDeleteBt")->click();
        // With both sequences deleted there is nothing left to move.
        EXPECT_FALSE(namedChild<QPushButton>(d, "simSequenceUpBt")->isEnabled());
        namedChild<QLineEdit>(d, "fileIDEdt")->clear();
        namedChild<QPushButton>(d, "saveBt")->click();
    }
    EXPECT_TRUE(record.fileId.isEmpty()) << "saved unchecked";
    EXPECT_TRUE(record.simSequenceVect.isEmpty());
}

// --- the simulation-sequence set table ----------------------------------

TEST(ParamSequenceSetTable, rowsCountTheSequencesAndSumTheirPumpingEnds) {
    ml::ParametricStudyData study;
    ml::Param0SimSequence two;
    two.fileId = QStringLiteral("1");
    // Set 1 has ends at 600 for A, and at 100 + 200 = 300 and 300 + 900 = 1200 for B. Each
    // sequence counts with its latest end, so the total is 600 + 1200 = 1800.
    two.simSequenceVect = {sequence("A", {entry(0, 600)}), sequence("B", {entry(100, 200), entry(300, 900)})};
    ml::Param0SimSequence none;
    none.fileId = QStringLiteral("2");
    study.ppSetup().param0SimSequences = {two, none};
    // The unit system changes the word in the caption; the total of 1800 is expected under both.
    const struct {
        bool fieldUnits;
        const char* total;
    } units[] = {{false, "Total pumping time (sec)"}, {true, "Total pumping time (min)"}};
    for (const auto& u : units) {
        ml::ModelData model;
        Param0SimSequenceItems item(&study, &model, u.fieldUnits, nullptr);
        QTableView view;
        item.setupTable(&view);
        item.populate();
        EXPECT_EQ((QStringList{"File ID", "No sim. seqs", u.total}), headers(view));
        EXPECT_EQ((QStringList{"1", "2", "1800"}), rowTexts(view, 0)) << "values as held";
        EXPECT_EQ((QStringList{"2", "0", "0"}), rowTexts(view, 1));
    }
}

TEST(ParamSequenceSetTable, addEditCloneAndDeleteThroughTheFileDialog) {
    ml::ParametricStudyData study;
    ml::ModelData model;
    // One sequence ending at 50, so each press of simSequenceGetSequenceBt adds one to the count
    // and 50 to the total of a file.
    model.simSequences = {sequence("M1", {entry(0, 50)})};
    Param0SimSequenceItems item(&study, &model, false, nullptr);
    QTableView view;
    item.setupTable(&view);
    item.populate();
    QVector<ml::Param0SimSequence>& sets = study.ppSetup().param0SimSequences;
    // The proposed ids follow the number of files plus one, as they do for stage-design files.
    for (const char* id : {"1", "2"}) {
        auto answer = answerWith<Param0SimSequenceDlg>([id](Param0SimSequenceDlg& d) {
            EXPECT_EQ(QString::fromUtf8(id), namedChild<QLineEdit>(d, "fileIDEdt")->text());
            namedChild<QPushButton>(d, "simSequenceGetSequenceBt")->click();
            namedChild<QPushButton>(d, "saveBt")->click();
        });
        item.addRow();
    }
    {
        auto answer = answerWith<Param0SimSequenceDlg>(
            [](Param0SimSequenceDlg& d) { namedChild<QPushButton>(d, "cancelBt")->click(); });
        item.addRow();
    }
    ASSERT_EQ(2, sets.size());
    EXPECT_EQ((QStringList{"2", "1", "50"}), rowTexts(view, 1));
    {
        auto answer = answerWith<Param0SimSequenceDlg>([](Param0SimSequenceDlg& d) {
            EXPECT_EQ(1, namedChild<QTableView>(d, "simSequenceTableView")->model()->rowCount());
            namedChild<QPushButton>(d, "simSequenceGetSequenceBt")->click();
            namedChild<QLineEdit>(d, "fileIDEdt")->setText(QStringLiteral("B"));
            namedChild<QPushButton>(d, "saveBt")->click();
        });
        // The file already held M1 from its creation. The edit adds it once more, which gives two
        // sequences and a total of 100.
        item.editRow(view.model()->index(1, 2));
    }
    EXPECT_EQ(QStringLiteral("B"), sets[1].fileId);
    EXPECT_EQ((QStringList{"B", "2", "100"}), rowTexts(view, 1));

    selectOnlyRows(&view, {0, 1});
    // The files are "1" and "B". B is copied first with its two sequences and becomes "3", then
    // "1" becomes "4". An id that is not a number does not disturb the numbering, since the files
    // are counted.
    item.cloneRows();
    ASSERT_EQ(4, sets.size());
    EXPECT_EQ((QStringList{"3", "2"}), (QStringList{sets[2].fileId, QString::number(sets[2].simSequenceVect.size())}));
    EXPECT_EQ(QStringLiteral("4"), sets[3].fileId);
    selectOnlyRows(&view, {0, 2});
    // From "1", "B", "3", "4" the rows 0 and 2 go, which leaves "B" and "4".
    item.deleteRows();
    EXPECT_EQ((QStringList{"B", "4"}), (QStringList{sets[0].fileId, sets[1].fileId}));
    EXPECT_EQ(QStringLiteral("4"), cellText(view, 1, 0));
}

// Both file dialogs keep the id a plain file name: it names the merge file
// in the study's folder.
TEST_F(StudyModel, saveRefusesAFileIdThatIsNoPlainFileName) {
    // The ids cover a step to the parent folder, both kinds of slash, and the two names that stand
    // for a folder itself. The backslash is refused like the forward slash.
    for (const char* id : {"../x", "a/b", "..", ".", "a\\b"}) {
        ml::Param0StageDesign stages = stageSet("1");
        Param0StageDesignDlg sd(&stages, &model, false, nullptr);
        namedChild<QLineEdit>(sd, "fileIDEdt")->setText(QString::fromUtf8(id));
        ml::Param0SimSequence sequences;
        sequences.fileId = QStringLiteral("1");
        Param0SimSequenceDlg ss(&sequences, &model, false, nullptr);
        namedChild<QLineEdit>(ss, "fileIDEdt")->setText(QString::fromUtf8(id));
        const Box sdBox = answerBox([&] { namedChild<QPushButton>(sd, "saveBt")->click(); });
        const Box ssBox = answerBox([&] { namedChild<QPushButton>(ss, "saveBt")->click(); });
        for (const Box& box : {sdBox, ssBox}) {
            EXPECT_EQ(QStringLiteral("File ID"), box.title) << id;
            EXPECT_EQ(QStringLiteral("Invalid merge file id '%1': it must be a plain file name.").arg(id), box.text);
        }
        EXPECT_NE(QDialog::Accepted, sd.result());
        EXPECT_NE(QDialog::Accepted, ss.result());
        // The focus returns to the id field, so the user can correct it at once in the dialog that
        // is still open.
        EXPECT_EQ(namedChild<QLineEdit>(ss, "fileIDEdt"), ss.focusWidget());
        // The check comes before anything is written, so both records keep the id they had.
        EXPECT_EQ(QStringLiteral("1"), stages.fileId);
        EXPECT_EQ(QStringLiteral("1"), sequences.fileId);
    }
    ml::Param0SimSequence sequences;
    Param0SimSequenceDlg ss(&sequences, &model, false, nullptr);
    // A dot or a hyphen within the name is allowed. The refusal concerns path separators and the
    // names "." and "..", not dots as such.
    namedChild<QLineEdit>(ss, "fileIDEdt")->setText(QStringLiteral("run-2.b"));
    namedChild<QPushButton>(ss, "saveBt")->click();
    EXPECT_EQ(QDialog::Accepted, ss.result());
    EXPECT_EQ(QStringLiteral("run-2.b"), sequences.fileId);
}

} // namespace
