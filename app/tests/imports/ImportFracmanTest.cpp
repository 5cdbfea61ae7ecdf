// The FracMan file scan and the FracMan import dialog: count, property
// columns and extent found by the scan, its refusals, and the joint set an
// import adds.

#include "imports/FracmanScan.h"
#include "imports/ImportFracmanDlg.h"
#include "imports/ImportLines.h"

#include "ModalAnswer.h"
#include "NamedWidget.h"
#include "support/MessageBoxNotices.h"

#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>

using morvellattice::JointSetFracman;
using morvellattice::ModelData;

namespace {

// A fracture starts with its id, its vertex count and one more number, followed by the values in
// the order of the properties: 0.5, 0.001 and 40. Then come the numbered vertices and a line
// numbered 0 for the normal. Over both fractures x runs from 0 to 11, y from 0 to 21 and z from 0
// to 31. The spelling "Stiffiness" is the one the scan looks for, so it must be kept.
const char fab[] = "BEGIN FORMAT\n"
                   "\tNo_Fractures = 2\n"
                   "END FORMAT\n"
                   "BEGIN PROPERTIES\n"
                   "\tProp1\t=\t(Real*4)\t\"Transmissivity\"\n"
                   "\tProp2\t=\t(Real*4)\t\"Hydraulic Aperture\"\n"
                   "\tProp3\t=\t(Real*4)\t\"Normal Stiffiness\"\n"
                   "END PROPERTIES\n"
                   "BEGIN FRACTURE\n"
                   "\t1\t3\t1\t0.5\t0.001\t40\n"
                   "\t1\t10\t20\t30\n"
                   "\t2\t11\t20\t30\n"
                   "\t3\t10\t21\t31\n"
                   "\t0\t0\t0\t1\n"
                   "\t2\t3\t1\t0.5\t0.002\t50\n"
                   "\t1\t0\t0\t0\n"
                   "\t2\t1\t0\t0\n"
                   "\t3\t0\t1\t0\n"
                   "\t0\t0\t0\t1\n"
                   "END FRACTURE\n";

FracmanScan scan(const QByteArray& text) {
    QBuffer buffer;
    // setData() has no effect on an open buffer, so it comes before open(). The name passed to the
    // scan appears in its messages; no such file is needed.
    buffer.setData(text);
    buffer.open(QIODevice::ReadOnly);
    return scanFracmanFile(buffer, QStringLiteral("f.fab"));
}

// Works on a copy and replaces all occurrences. If from does not occur, the text comes back
// unchanged without any notice, so an edit to fab must keep the strings searched for in the tests.
QByteArray replaced(QByteArray text, const char* from, const char* to) { return text.replace(from, to); }

} // namespace

TEST(FracmanScan, findsTheCountThePropertyColumnsAndTheExtent) {
    // Vertex fields split at commas and semicolons as at blanks.
    const FracmanScan s = scan(replaced(fab, "\t2\t11\t20\t30", "\t2\t11;20,30"));
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    EXPECT_EQ(2, s.fractureCount);
    // Columns count from 0 among the properties, not among the fields of the line: the aperture is
    // Prop2 and so 1. A property the file lacks has -1.
    EXPECT_EQ(1, s.columns[FracmanScan::Aperture]);
    EXPECT_EQ(2, s.columns[FracmanScan::NormalStiffness]);
    EXPECT_EQ(-1, s.columns[FracmanScan::Permeability]);
    EXPECT_TRUE(s.checked[FracmanScan::Aperture]);
    EXPECT_TRUE(s.checked[FracmanScan::NormalStiffness]);
    EXPECT_FALSE(s.found[FracmanScan::ShearStiffness]);
    EXPECT_EQ(0.0, s.minimum[0]);
    // The 11 comes from the vertex written with the semicolon and comma, so it also shows that
    // this line was split correctly.
    EXPECT_EQ(11.0, s.maximum[0]);
    EXPECT_EQ(31.0, s.maximum[2]);

    // Blank lines are skipped anywhere, and the normal line is optional: the
    // scan finds the same columns and extent in both layouts.
    const QByteArray blanks = replaced(replaced(fab, "\n", "\n\n"), "\t0\t0\t0\t1\n", "");
    // The first text has lines holding a single blank, the second has empty lines and no normals.
    // Without the normal, the scan meets the next fracture or END FRACTURE right after the last
    // vertex.
    for (const QByteArray& text : {replaced(fab, "\n", "\n \n"), blanks}) {
        const FracmanScan other = scan(text);
        ASSERT_TRUE(other.ok) << other.error.toStdString();
        EXPECT_EQ(s.columns, other.columns);
        EXPECT_EQ(s.maximum, other.maximum);
        EXPECT_EQ(0.0, other.minimum[0]);
    }
    // "Normal Stiffness" is not the keyword; 0 fractures scan successfully.
    const FracmanScan none = scan(replaced(replaced(fab, "Stiffiness", "Stiffness"), "= 2", "= 0"));
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(0, none.fractureCount);
    EXPECT_EQ(-1, none.columns[FracmanScan::NormalStiffness]);
}

TEST(FracmanScan, malformedFilesAreRefusedWithTheirMessage) {
    struct Case {
        QByteArray text;
        const char* message;
    };
    const Case cases[] = {
        {"abc", "Unable to read from file f.fab."},
        {replaced(fab, "No_Fractures = 2", "No_Fractures=2"), "There is no no_fractures specifier in the header file"},
        {replaced(fab, "BEGIN PROPERTIES", "PROPERTIES"), "There is no BEGIN PROPERTIES specifier in the file f.fab."},
        {replaced(fab, "END PROPERTIES", "PROPERTIES"), "There is no END PROPERTIES specifier in the file f.fab."},
        {replaced(fab, "BEGIN FRACTURE", "FRACTURE"), "There is no BEGIN FRACTURE specifier in the file f.fab."},
        {replaced(fab, "= 2", "= 3"),
         "Reached the end of the fracture specification prior to the target number of fractures in file f.fab."},
        {replaced(fab, "= 2", "= -1"),
         "Reached the end of the fracture specification prior to the target number of fractures in file f.fab."},
        {replaced(fab, "\t3\t10\t21\t31\n", "\t10\t21\t31\n"),
         "Error in line 13 of file f.fab: the vertex position does not have 3 values."},
        {replaced(fab, "END FORMAT", QByteArray(int(imports::maxLineBytes), 'x').constData()),
         "Line 3 of file f.fab is too long."},
    };
    for (const Case& c : cases) {
        const FracmanScan s = scan(c.text);
        EXPECT_FALSE(s.ok) << c.message;
        EXPECT_EQ(QString::fromUtf8(c.message), s.error);
    }
}

namespace {

// Writes the sample file for each test but creates no dialog, so that a test can first prepare the
// model or rewrite the file. open() must come before child() and click(), which dereference the
// dialog.
struct FracmanDialog : testing::Test {
    void SetUp() override {
        path = dir.filePath(QStringLiteral("f.fab"));
        QFile f(path);
        ASSERT_TRUE(f.open(QFile::WriteOnly));
        f.write(fab);
    }
    template <class W> W* child(const char* name) { return namedChild<W>(*dialog, name); }
    QStringList click(const char* button) {
        MessageBoxNotices notices;
        child<QPushButton>(button)->click();
        // The titles are kept in the member until the next click, which overwrites them.
        titles = notices.titles;
        return notices.texts;
    }
    void open(bool fieldUnits = false) {
        dialog = std::make_unique<ImportFracmanDlg>(nullptr, &folder, &model, fieldUnits);
        child<QLineEdit>("filenameEdt")->setText(path);
    }

    QTemporaryDir dir;
    QString path;
    QString folder;
    ModelData model;
    // Members are destroyed in reverse order, so the dialog goes before the model and the folder
    // it has pointers to. It must stay declared after them.
    std::unique_ptr<ImportFracmanDlg> dialog;
    QStringList titles;
};

} // namespace

TEST_F(FracmanDialog, opensWithOverridesCheckedAndImportDisabled) {
    model.jointConditions = {"Smooth (0.6)"};
    open(true);
    EXPECT_EQ(QStringLiteral("Import Fracman File"), dialog->windowTitle());
    EXPECT_FALSE(child<QPushButton>("okBt")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>("apertureOverrideFileCbx")->isChecked());
    // Nothing has been scanned yet, so there is no column to choose from. The scan below enables
    // the choice for the properties it finds.
    EXPECT_FALSE(child<QRadioButton>("apertureFilePropChk")->isEnabled());
    EXPECT_FALSE(child<QDoubleSpinBox>("frictionDsb")->isEnabled());
    EXPECT_EQ(QStringLiteral("psi/ft"), child<QLabel>("normalStiffnessUnitLbl")->text());
    EXPECT_EQ(QStringLiteral("mD"), child<QLabel>("permeabilityUnitLbl")->text());
    EXPECT_EQ(QStringLiteral("Stiffness (psi/ft)"), child<QGroupBox>("stiffnessGb")->title());
    EXPECT_EQ(1e8, child<QDoubleSpinBox>("refNorthDsb")->maximum());
    EXPECT_EQ(1e9, child<QDoubleSpinBox>("refUpDsb")->maximum());

    EXPECT_TRUE(click("infoBt").isEmpty());
    EXPECT_TRUE(child<QPushButton>("okBt")->isEnabled());
    EXPECT_EQ(QStringLiteral("Number of fractures = 2"), child<QLabel>("numberOfFracturesLbl")->text());
    // The centre is the middle of the extent, not the mean of the vertices: (0 + 11) / 2 = 5.5 for
    // x, whereas the six x values average about 5.33.
    EXPECT_EQ(QStringLiteral("Geometric center = 5.500, 10.500, 15.500"), child<QLabel>("centroidLbl")->text());
    EXPECT_TRUE(child<QRadioButton>("apertureFilePropChk")->isChecked());
    EXPECT_TRUE(child<QDoubleSpinBox>("apertureMultDsb")->isEnabled());
    // The sample has no shear stiffness column, so this choice stays off after a successful scan.
    EXPECT_FALSE(child<QRadioButton>("shearStiffnessFilePropChk")->isEnabled());

    child<QLineEdit>("filenameEdt")->setText(dir.filePath(QStringLiteral("none.fab")));
    EXPECT_EQ(QStringList{QStringLiteral("Error opening file '%1'").arg(dir.filePath("none.fab"))}, click("infoBt"));
    // A failed scan withdraws the permission to import that the earlier one gave.
    EXPECT_FALSE(child<QPushButton>("okBt")->isEnabled());
    EXPECT_FALSE(child<QRadioButton>("apertureFilePropChk")->isEnabled()); // the earlier file's choices forgotten
}

TEST_F(FracmanDialog, importAddsOneSetMovedTurnedAndValuedFromTheFile) {
    model.lastJointSetId = 2;
    open();
    click("infoBt");
    child<QDoubleSpinBox>("frictionDsb")->setValue(30);
    // The override for the normal stiffness stays checked, so 7 is used although the file offers
    // 40 and 50. The shear stiffness has no column, and its 3 comes from the override too.
    child<QDoubleSpinBox>("normalStiffnessDsb")->setValue(7);
    child<QDoubleSpinBox>("shearStiffnessDsb")->setValue(3);
    // With the override off, the apertures come from the file and are scaled by the multiplier set
    // next.
    child<QCheckBox>("apertureOverrideFileCbx")->setChecked(false);
    child<QDoubleSpinBox>("apertureMultDsb")->setValue(2);
    // The reference point is subtracted from the vertices, so -1 moves them 1 to the east: 1 -
    // (-1) = 2.
    child<QDoubleSpinBox>("refEastDsb")->setValue(-1);
    child<QDoubleSpinBox>("rotateDipDirectionDsb")->setValue(90);
    EXPECT_EQ(QStringList{QStringLiteral("Imported 2 joints")}, click("okBt"));
    EXPECT_EQ(QStringList{QStringLiteral("Task completed")}, titles);
    EXPECT_EQ(QDialog::Accepted, dialog->result());
    ASSERT_EQ(1u, model.jointSets.size());
    auto* set = dynamic_cast<JointSetFracman*>(model.jointSets[0]);
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(3, set->itemId);
    EXPECT_EQ(QStringLiteral("FRACMAN"), set->label);
    EXPECT_EQ("User Defined", set->description);
    EXPECT_EQ(30.0, set->friction);
    EXPECT_EQ(path, set->filename);
    EXPECT_EQ(-1.0, set->translation.x());
    // The set keeps the names of all three properties in the file, including the one that was not
    // imported as a value.
    EXPECT_EQ(3, set->jointPropertyNames.size());
    ASSERT_EQ(2, set->fractures.size());
    EXPECT_EQ(1, set->fractures[0].id);
    EXPECT_EQ(2, set->fractures[1].id);
    EXPECT_DOUBLE_EQ(0.002, set->fractures[0].aperture); // 0.001 times 2
    EXPECT_DOUBLE_EQ(0.004, set->fractures[1].aperture);
    EXPECT_EQ(7.0, set->fractures[0].normalStiffness); // the override wins
    EXPECT_EQ(3.0, set->fractures[1].shearStiffness);
    // (1, 0, 0) moved by 1 east, then turned 90 degrees clockwise: (0, -2, 0).
    const DVect3 v = set->fractures[1].vertexes[1];
    EXPECT_NEAR(0.0, v.x(), 1e-12);
    EXPECT_NEAR(-2.0, v.y(), 1e-12);
    EXPECT_TRUE(model.limitRangeVectBool);
}

TEST_F(FracmanDialog, refusedImportsLeaveTheModelAsItWas) {
    open();
    click("infoBt");
    // "User Defined" with a friction angle of 0.
    EXPECT_EQ(QStringList{QStringLiteral("Please enter a value greater that ZERO for 'Friction Angle'")},
              click("okBt"));
    EXPECT_EQ(QStringList{QStringLiteral("Invalid entry")}, titles);
    child<QDoubleSpinBox>("frictionDsb")->setValue(30);
    // The friction is valid by now, so the next refusal comes from the limit range that this box
    // switches on.
    child<QGroupBox>("groupBox_3")->setChecked(true);
    // From and To are equal to test the boundary: the comparison is strict, so a range of no width
    // is refused.
    child<QDoubleSpinBox>("xFromDsb")->setValue(5);
    child<QDoubleSpinBox>("xToDsb")->setValue(5);
    EXPECT_EQ(QStringList{QStringLiteral("Limit range \"From\" value must be less than \"To\" value")}, click("okBt"));
    EXPECT_TRUE(model.jointSets.empty());
    // The flag is unchanged although a limit range was entered, because the refusal comes before
    // anything is written to the model.
    EXPECT_TRUE(model.limitRangeVectBool);
    EXPECT_NE(QDialog::Accepted, dialog->result());
}

TEST_F(FracmanDialog, aMissingApertureIsAskedAndOkImportsZero) {
    // Opening with WriteOnly empties the sample written by SetUp. It has to be rewritten and
    // closed before infoBt scans it.
    QFile f(path);
    ASSERT_TRUE(f.open(QFile::WriteOnly));
    f.write(replaced(fab, "Hydraulic Aperture", "Layer"));
    f.close();
    open();
    click("infoBt");
    child<QDoubleSpinBox>("frictionDsb")->setValue(30);
    // With neither an override nor a column in the file there is no source for the aperture, and
    // this leads to the question.
    child<QCheckBox>("apertureOverrideFileCbx")->setChecked(false);
    QStringList seen;
    QString answer = QStringLiteral("Cancel");
    QTimer answers;
    // The click does not return while a box is open, but the timer keeps firing in the event loop
    // of that box. The captures are references, so a new value of answer counts for the next box,
    // and the captured variables must outlive the timer.
    QObject::connect(&answers, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A tick may fall before the box is shown or when there is none, and is then ignored.
        if (!box || !box->isVisible()) return;
        seen << box->windowTitle();
        // The closing message is acknowledged with OK in any case; answer applies to the question
        // only.
        modal::press(box, box->windowTitle() == QStringLiteral("Task completed") ? QStringLiteral("OK") : answer);
    });
    answers.start(10);
    child<QPushButton>("okBt")->click();
    // Cancel leaves the question as the only box seen: no completion message follows and no set is
    // added.
    EXPECT_EQ(QStringList{QStringLiteral("Missing aperture property in FRACMAN file")}, seen);
    EXPECT_TRUE(model.jointSets.empty());
    seen.clear();
    answer = QStringLiteral("OK");
    child<QPushButton>("okBt")->click();
    answers.stop();
    EXPECT_EQ(
        (QStringList{QStringLiteral("Missing aperture property in FRACMAN file"), QStringLiteral("Task completed")}),
        seen);
    ASSERT_EQ(1u, model.jointSets.size());
    // The file has a value in that column, but under another name, so it is not taken as an
    // aperture and the result is 0.
    EXPECT_EQ(0.0, dynamic_cast<JointSetFracman*>(model.jointSets[0])->fractures[1].aperture);
}
