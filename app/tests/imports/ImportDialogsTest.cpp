// The import dialogs offscreen: their first values, the captions of the
// unit system, and the messages of refused and completed imports.

#include "imports/ImportJointDlg.h"
#include "imports/ImportTarqaBlockModelDlg.h"
#include "imports/JointStatsInfo.h"

#include "NamedWidget.h"
#include "support/MessageBoxNotices.h"

#include "model/ImportedJointSets.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>

#include <cmath>

using morvellattice::ModelData;

namespace {

// The text reaches the disk when f goes out of scope and closes, so a caller may hand the returned
// path straight to a dialog. A failed open is only recorded, since a fatal assertion cannot be
// used in a function that returns a value; the path comes back all the same.
QString writeFile(const QTemporaryDir& dir, const char* name, const QByteArray& text) {
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QFile::WriteOnly));
    f.write(text);
    return path;
}

// Clicks the named button with a message-box watcher and returns the texts
// of the boxes shown.
QStringList clickAndCollect(QDialog& dialog, const char* button, QStringList* titles = nullptr) {
    // The watcher has to exist before the click: click() runs the connected slots before it
    // returns, so any box opens and closes within that call.
    MessageBoxNotices notices;
    namedChild<QPushButton>(dialog, button)->click();
    // The list is replaced, not appended to, so a caller can pass the same one again and see only
    // the titles of the latest click.
    if (titles) *titles = notices.titles;
    return notices.texts;
}

} // namespace

TEST(ImportJointDlg, opensWithTheModelsConditionsAndTheUnitsCaptions) {
    ModelData model;
    // Two conditions plus the entry "User Defined" make the three rows counted below, with "User
    // Defined" last at index 2.
    model.jointConditions = {"Smooth (0.6)", "Rough (0.9)"};
    QString folder;
    ImportJointDlg dialog(&folder, &model, true);
    EXPECT_EQ(QStringLiteral("Import Joint Dialog"), dialog.windowTitle());
    auto* combo = namedChild<QComboBox>(dialog, "descriptionCb");
    ASSERT_EQ(3, combo->count());
    EXPECT_EQ(QStringLiteral("Smooth (0.6)"), combo->currentText());
    EXPECT_EQ(QStringLiteral("User Defined"), combo->itemText(2));
    // The angle is locked while one of the model's conditions is selected and opens up for "User
    // Defined" alone.
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(dialog, "frictionDsb")->isEnabled());
    combo->setCurrentIndex(2);
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(dialog, "frictionDsb")->isEnabled());
    EXPECT_EQ(QStringLiteral("Tensile strength (psi)"), namedChild<QLabel>(dialog, "tensileStrengthLbl")->text());
    EXPECT_EQ(QStringLiteral("Cohesion (psi)"), namedChild<QLabel>(dialog, "cohesionLbl")->text());
    EXPECT_EQ(QStringLiteral("Aperture (in)"), namedChild<QLabel>(dialog, "apertureLbl")->text());
    EXPECT_EQ(QStringLiteral("Translation reference point (ft) and rotation (degree)"),
              namedChild<QGroupBox>(dialog, "refPointGb")->title());
    EXPECT_EQ(1e8, namedChild<QDoubleSpinBox>(dialog, "refNorthDsb")->maximum());
    // A spin box rounds its value to its decimals. With Qt's default of two, an aperture such as
    // 0.001 would become 0.
    EXPECT_EQ(12, namedChild<QDoubleSpinBox>(dialog, "apertureDsb")->decimals());
    namedChild<QCheckBox>(dialog, "useRectangularFormatCkb")->setChecked(true);
    EXPECT_FALSE(namedChild<QGroupBox>(dialog, "refPointGb")->isEnabled());
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(dialog, "apertureDsb")->isEnabled());

    // Without conditions in the model "User Defined" is the sole entry and therefore the current
    // one, so the friction field is editable from the start.
    ModelData bare;
    ImportJointDlg siDialog(&folder, &bare, false);
    EXPECT_EQ(1, namedChild<QComboBox>(siDialog, "descriptionCb")->count());
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(siDialog, "frictionDsb")->isEnabled());
    EXPECT_EQ(QStringLiteral("Aperture (m)"), namedChild<QLabel>(siDialog, "apertureLbl")->text());
}

TEST(ImportJointDlg, importsEachFileAsANewSetAndReportsRefusals) {
    QTemporaryDir dir;
    // The second line states the number of joints and the rows follow it. The other file states 0
    // and has no rows.
    const QString good = writeFile(dir, "joints.txt", "h\n2\na 1 0 0 0 10 20 3\nb 2 1 1 1 10 20 3\n");
    const QString bad = writeFile(dir, "bad.txt", "h\n0\n");
    ModelData model;
    model.lastJointSetId = 4;
    QString folder;
    ImportJointDlg dialog(&folder, &model, false);
    // The spy counts from its construction on, so it is set up before the first click. It shows
    // which clicks announce a change: none of the refused ones, then one for each import that
    // runs.
    QSignalSpy notices(&dialog, &ImportJointDlg::updateJointPage);
    auto* name = namedChild<QLineEdit>(dialog, "filenameEdt");

    // The refusals come one at a time, in a fixed order: empty name, file that cannot be opened,
    // friction of zero. The friction is 0 in all three clicks, yet each shows a single box, so the
    // first failed check ends the attempt.
    EXPECT_EQ(QStringList{QStringLiteral("Field 'File Name' must be populated")}, clickAndCollect(dialog, "okBt"));
    name->setText(dir.filePath(QStringLiteral("missing.txt")));
    EXPECT_EQ(QStringList{QStringLiteral("Error opening file '%1'").arg(name->text())},
              clickAndCollect(dialog, "okBt"));
    name->setText(good);
    QStringList titles;
    EXPECT_EQ(QStringList{QStringLiteral("Please enter a value greater that ZERO for 'Friction Angle'")},
              clickAndCollect(dialog, "okBt", &titles));
    EXPECT_EQ(QStringList{QStringLiteral("Invalid entry")}, titles);
    EXPECT_TRUE(model.jointSets.empty());
    EXPECT_EQ(0, notices.count());

    namedChild<QDoubleSpinBox>(dialog, "frictionDsb")->setValue(25);
    namedChild<QDoubleSpinBox>(dialog, "refEastDsb")->setValue(100);
    EXPECT_EQ(QStringList{QStringLiteral("Imported 2 joints")}, clickAndCollect(dialog, "okBt", &titles));
    EXPECT_EQ(QStringList{QStringLiteral("Task completed")}, titles);
    // Importing the same file again is not treated as a duplicate: it adds a second set with the
    // next id, 6 after 5, counted on from lastJointSetId = 4.
    EXPECT_EQ(QStringList{QStringLiteral("Imported 2 joints")}, clickAndCollect(dialog, "okBt"));
    ASSERT_EQ(2u, model.jointSets.size());
    EXPECT_EQ(5, model.jointSets[0]->itemId);
    EXPECT_EQ(6, model.jointSets[1]->itemId);
    EXPECT_EQ(2, notices.count());
    // The model holds its sets through a base type, so the fields read from the file need the
    // cast. The fatal assertion after it keeps a wrong type from being dereferenced.
    auto* set = dynamic_cast<morvellattice::JointSetStat*>(model.jointSets[0]);
    ASSERT_NE(nullptr, set);
    EXPECT_EQ(25.0, set->singleJoints[1].friction);
    // The reference point is added to the coordinates read: 1 from the second row plus 100 east
    // gives 101.
    EXPECT_EQ(101.0, set->singleJoints[1].referencePoint.x());
    EXPECT_EQ(good, set->filename);

    name->setText(bad);
    // A count of zero is reported but does not end the import, so a second box with the total
    // follows. The outer parentheses keep the macro from taking the comma inside the braces as an
    // argument separator.
    EXPECT_EQ((QStringList{QStringLiteral("The number of joints read from the file is zero"),
                           QStringLiteral("Imported 0 joints")}),
              clickAndCollect(dialog, "okBt"));
    // The empty import adds no set and uses up no id, but it does emit updateJointPage, which
    // makes the third notice.
    EXPECT_EQ(2u, model.jointSets.size());
    EXPECT_EQ(6, model.lastJointSetId);
    EXPECT_EQ(3, notices.count());
}

TEST(ImportTarqaBlockModelDlg, opensEmptyAndReadsAFileIntoTheModelsZones) {
    QTemporaryDir dir;
    // Each row has 11 columns. The two zones are placed so that the figures are easy to check: x
    // from 100 to 300 gives the length 200 and the centre 200, y gives 0, and z from -400 to -100
    // gives -250.
    const QString path = writeFile(dir, "blocks.txt",
                                   "ID X Y Z SXX SYY SZZ SXY SXZ SYZ GROUP\n"
                                   "1 100 -50 -400 1e6 2e6 3e6 0 0 0 Sandstone\n"
                                   "2 300 50 -100 1e6 2e6 3e6 0 0 0 Shale\n");
    ModelData model;
    // The subscript alone creates the entry, which makes Sandstone a known material and leaves
    // Shale as the missing one.
    model.materials["Sandstone"];
    model.overrideMinStressReference = 1.5;
    QString folder;
    {
        ImportTarqaBlockModelDlg dialog(nullptr, &folder, &model, false);
        EXPECT_EQ(QStringLiteral("Import Tarqa3D Block Model"), dialog.windowTitle());
        EXPECT_FALSE(namedChild<QPushButton>(dialog, "okBt")->isEnabled());
        EXPECT_EQ(QStringLiteral("Number of zones = 0"), namedChild<QLabel>(dialog, "numberOfZonesLbl")->text());
        EXPECT_EQ(QStringLiteral("Geometric center = 0.000, 0.000, 0.000"),
                  namedChild<QLabel>(dialog, "centroidLbl")->text());
        EXPECT_EQ(QStringLiteral("1.500000e+00"), namedChild<QLineEdit>(dialog, "referenceStressEdt")->text());
        // The reference stress must be entered before the file is read, because the read already
        // stores the zones with it subtracted.
        namedChild<QLineEdit>(dialog, "referenceStressEdt")->setText(QStringLiteral("1"));

        EXPECT_EQ(QStringList{QStringLiteral("Field 'File Name' must be populated")},
                  clickAndCollect(dialog, "infoBt"));
        namedChild<QLineEdit>(dialog, "filenameEdt")->setText(path);
        // A successful read shows no box. Its signs are the enabled import button and the filled
        // labels.
        EXPECT_TRUE(clickAndCollect(dialog, "infoBt").isEmpty());
        EXPECT_TRUE(namedChild<QPushButton>(dialog, "okBt")->isEnabled());
        ASSERT_EQ(2u, model.blockModelZones.size());
        EXPECT_EQ(0.0, model.blockModelZones[0].normalStress.x()); // 1e6 Pa less 1 MPa
        EXPECT_EQ(QStringLiteral("Number of zones = 2"), namedChild<QLabel>(dialog, "numberOfZonesLbl")->text());
        EXPECT_EQ(QStringLiteral("Geometric center = 200.000, 0.000, -250.000"),
                  namedChild<QLabel>(dialog, "centroidLbl")->text());
        EXPECT_EQ(QStringLiteral("200.000"), namedChild<QLabel>(dialog, "xLengthLbl")->text());
        EXPECT_EQ(QStringList{QStringLiteral("Shale")}, dialog.missingMaterials());
        EXPECT_EQ(QStringLiteral("Materials that must be added to the 'Materials Properties' database:\nShale\n\n "
                                 "=======================================\n\nMaterials already on 'Materials "
                                 "Properties' database:\nSandstone"),
                  namedChild<QTextEdit>(dialog, "materialsEdt")->toPlainText());

        QStringList titles;
        // Reading a file needs no initialized model, but importing does. The zones read above stay
        // in the model after this refusal, which the second dialog relies on.
        EXPECT_EQ(QStringList{QStringLiteral("You must initialize the model to import data")},
                  clickAndCollect(dialog, "okBt", &titles));
        EXPECT_EQ(QStringList{QStringLiteral("Model not initialized")}, titles);
    }
    // A later dialog shows the zones held and may import them.
    ImportTarqaBlockModelDlg again(nullptr, &folder, &model, false);
    EXPECT_TRUE(namedChild<QPushButton>(again, "okBt")->isEnabled());
    // The count label starts at 0 in a new dialog, whereas the range labels are filled from the
    // zones the model already holds, so the x range ends at 300 without a read.
    EXPECT_EQ(QStringLiteral("Number of zones = 0"), namedChild<QLabel>(again, "numberOfZonesLbl")->text());
    EXPECT_EQ(QStringLiteral("300.000"), namedChild<QLabel>(again, "xToLbl")->text());
}

TEST(ImportTarqaBlockModelDlg, aFileThatStopsMidwayLeavesTheEarlierZones) {
    QTemporaryDir dir;
    const QString good = writeFile(dir, "good.txt", "sxx\n1 0 0 0 0 0 0 0 0 0 Rock\n");
    // The first row is valid and the third line is blank, so the read fails after one zone has
    // been parsed. That zone lies at 5, 5, 5 to tell it from the one in the good file.
    const QString bad = writeFile(dir, "bad.txt", "sxx\n1 5 5 5 0 0 0 0 0 0 Rock\n\n2 0 0 0 0 0 0 0 0 0 Rock\n");
    ModelData model;
    QString folder;
    ImportTarqaBlockModelDlg dialog(nullptr, &folder, &model, false);
    auto* name = namedChild<QLineEdit>(dialog, "filenameEdt");
    name->setText(good);
    clickAndCollect(dialog, "infoBt");
    ASSERT_EQ(1u, model.blockModelZones.size());
    name->setText(bad);
    EXPECT_EQ(
        QStringList{
            QStringLiteral("Invalid file format. File %1 has 0 columns on line 3. Expecting 11 columns").arg(bad)},
        clickAndCollect(dialog, "infoBt"));
    // The import button goes off after a failed read even though the model still holds a zone from
    // the read before.
    EXPECT_FALSE(namedChild<QPushButton>(dialog, "okBt")->isEnabled());
    ASSERT_EQ(1u, model.blockModelZones.size());
    // An x of 0 is the zone of the good file; 5 would mean that the partial read had replaced it.
    EXPECT_EQ(0.0, model.blockModelZones[0].centroid.x());
}

TEST(JointStatsInfo, aConditionGivesItsFrictionAndUserDefinedNeedsOne) {
    ModelData model;
    model.jointConditions = {"Smooth (0.6)", "Plain"};
    JointStatsInfo dialog(&model);
    EXPECT_EQ(QStringLiteral("JointStats Data"), dialog.windowTitle());
    auto* friction = namedChild<QDoubleSpinBox>(dialog, "frictionDsb");
    EXPECT_FALSE(friction->isEnabled());
    // The number in parentheses is the tangent of the friction angle: 0.6 gives about 30.964
    // degrees. The tolerance of 0.001 also covers the rounded value of pi used here.
    EXPECT_NEAR(std::atan(0.6) * 180.0 / 3.1416, friction->value(), 1e-3);
    // The five numbers all differ, so a mix-up between fields would show. The friction is the
    // second of them.
    dialog.setJointData(4, QStringLiteral("x"), 1, 2, 3, 4, 5);
    EXPECT_EQ(QStringLiteral("JointStats Data - Joint Number 4"), dialog.windowTitle());
    EXPECT_EQ(2.0, dialog.friction);
    EXPECT_EQ(4, dialog.jointNumber);
    namedChild<QComboBox>(dialog, "descriptionCb")->setCurrentIndex(1); // no factor: friction 0
    EXPECT_EQ(0.0, friction->value());
    namedChild<QComboBox>(dialog, "descriptionCb")->setCurrentIndex(2);
    // Index 2 is "User Defined", after the two conditions, and there an angle of 0 is refused
    // although the condition "Plain" was allowed to give 0.
    friction->setValue(0);
    QStringList titles;
    // The blank after the closing quote belongs to the message, and the comparison is exact.
    EXPECT_EQ(QStringList{QStringLiteral("Please enter a value greater that ZERO for 'Friction' ")},
              clickAndCollect(dialog, "okBt", &titles));
    EXPECT_EQ(QStringList{QStringLiteral("Invalid entry")}, titles);
    EXPECT_NE(QDialog::Accepted, dialog.result());
}
