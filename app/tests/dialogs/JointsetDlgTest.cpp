// The joint-set dialog, the FracMan override dialog it opens, and the
// joint-set table and form button that run it: first values and unit texts,
// the joint-condition rule, the record Save writes and Cancel leaves, the
// refusals, edits of statistical, FracMan and DXF sets, the crack sets at
// the clusters, and the change reports to the form.

#include "HfGui.h"
#include "JointsetGuiItem.h"

#include "ModalAnswer.h"
#include "NamedWidget.h"
#include "OkAnswer.h"

#include "dialogs/JointFracmanDlg.h"
#include "dialogs/JointsetDlg.h"
#include "model/ImportedJointSets.h"
#include "model/JointSetStat.h"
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
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>

#include <functional>
#include <set>

namespace ml = morvellattice;

// The model-input form as the dialog sees it: the two slots it calls.
class ReportingForm : public QWidget {
    Q_OBJECT

public:
    // Plain counters that the last wiring test reads directly: values grows with a single spin box
    // change, changes with a save. Both start at zero, so a report sent while the dialog is still
    // loading would show up as a nonzero count.
    int values = 0;
    int changes = 0;

public slots:
    // The new value is dropped on purpose; the tests care how often the form is told, not what it
    // is told. The double parameter matches the valueChanged signal of QDoubleSpinBox.
    void valueChanged(double) { ++values; }
    void guiChanged() { ++changes; }
};

namespace {

// Short forms of namedChild for the widget types used most. The tests reach the widgets through
// their object names, so renaming a widget in the dialog means renaming it here too.
QDoubleSpinBox* number(const QWidget& d, const char* name) { return namedChild<QDoubleSpinBox>(d, name); }
QCheckBox* box(const QWidget& d, const char* name) { return namedChild<QCheckBox>(d, name); }
QComboBox* combo(const QWidget& d, const char* name) { return namedChild<QComboBox>(d, name); }
QGroupBox* group(const QWidget& d, const char* name) { return namedChild<QGroupBox>(d, name); }
QPushButton* saveButton(const QWidget& d) { return namedChild<QPushButton>(d, "jointSetSaveBt"); }

// The area ratio has no entry here: the dialog offers it no distribution, and a saved set gets an
// empty distribution name for it.
const char* const distributionCombos[] = {"jointSetDipDistributionCb", "jointSetDipDirectionDistributionCb",
                                          "jointSetSpacingDistributionCb", "jointSetRadiusDistributionCb",
                                          "jointSetApertureDistributionCb"};
// The five values that depend on the joint condition. They can be edited while "User Defined" is
// selected and are locked under any condition taken from the table.
const char* const propertyFields[] = {"tensileStrengthDsb", "frictionDsb", "cohesionDsb", "dilationAngleDsb",
                                      "zeroDilationSlipDsb"};

// Saves, answering a refusal with OK; the refusal's title and text, empty
// when none came.
std::pair<QString, QString> saveAnswering(QDialog& d) {
    // Both strings stay empty if no message box appears, so a caller that compares the second one
    // with QString() is checking that the save went through without a refusal.
    QString title, text;
    {
        // The answer has to be in place before the click, because a modal box keeps click() from
        // returning until somebody closes it. Title and text are read before OK is pressed, while
        // the box is still open.
        const modal::Answer answer = modal::answer(
            [&](QWidget* w) {
                title = w->windowTitle();
                text = modal::text(w);
                modal::press(w, QStringLiteral("OK"));
            },
            &d);
        saveButton(d)->click();
    }
    return {title, text};
}

// Gives each test its own model holding one user-defined set with id 7 at row 0. Tests that add
// sets count from there: the first one saved becomes row 1 with id 8.
struct JointsetDialog : testing::Test {
    void SetUp() override {
        // The number in parentheses is a friction coefficient, from which the dialog derives the
        // friction angle. The texts must stay as they are, since tests select the entries by their
        // full text.
        model.jointConditions = {"Very weak (0.01)", "Weak= (0.10)",         "Medium-weak (0.25)",
                                 "Medium (0.50)",    "Medium-strong (0.75)", "Strong (0.90)"};
        // The names are what a Distribution stores and what the combo boxes list, so the names
        // given to the set below have to match these for the dialog to select them again.
        model.distributions = {{1, "Gauss"}, {2, "Log-Normal"}, {3, "Uniform"}};
        auto* stat = new ml::JointSetStat;
        stat->label = QStringLiteral("north set");
        stat->description = "User Defined";
        // The components are East, North and Up in that order, so this set lies 30 below zero.
        stat->referencePoint = DVect3(10, 20, -30);
        stat->dipAngle = ml::Distribution(60, 5, "Uniform");
        stat->dipDirection = ml::Distribution(120, 0, "Gauss");
        stat->spacing = ml::Distribution(2.5, 0.5, "Log-Normal");
        stat->radius = ml::Distribution(4, 1, "Gauss");
        stat->areaRatio = ml::Distribution(0.5, 0, "");
        stat->aperture = ml::Distribution(1e-4, 1e-5, "Gauss");
        stat->tensileStrength = 1.5;
        stat->friction = 30;
        stat->cohesion = 2;
        stat->dilationAngle = 5;
        stat->zeroDilationSlip = 3;
        // One stiffness is set and the other is zero, deliberately: finite stiffness needs both,
        // so an edit must open with the check box clear and still keep the 5.
        stat->normalStiffness = 5;
        stat->shearStiffness = 0;
        stat->number = 12;
        stat->gap = 0.25;
        stat->impermeable = true;
        // The id, file name, translation and dip rotation have no widget in the dialog. They get
        // recognisable values here so that the edit test can tell whether a save carried them
        // over.
        stat->itemId = 7;
        stat->filename = QStringLiteral("editor");
        stat->translation = DVect3(1, 2, 3);
        stat->dipRotation = 15;
        model.jointSets.push_back(stat);
        // The counter of ids handed out, in step with the set above. A save that adds a set takes
        // the next number, here 8.
        model.lastJointSetId = 7;
    }
    // Looks the set up in the list on each call, so it gives the current object at row 0 even if a
    // save put another one there. The cast is unchecked and holds as long as row 0 is a
    // statistical set.
    ml::JointSetStat& stored() { return *static_cast<ml::JointSetStat*>(model.jointSets[0]); }
    ml::ModelData model;
};

} // namespace

TEST_F(JointsetDialog, aNewSetShowsTheDefaultsAndTheUnitTexts) {
    // One row per unit system. The units are not uniform within a row: with field units the gap
    // and aperture are in inches while spacing, radius and reference point are in feet.
    const struct {
        bool fieldUnits;
        const char *tensile, *cohesion, *slip, *gap, *stiffness, *reference, *spacing, *radius, *aperture, *rectangle;
    } cases[] = {
        {false, "Tensile strength (MPa)", "Cohesion (MPa)", "Zero dilation slip (mm)", "Gap (m)", "Stiffness (GPa/m)",
         "Reference Point (m)", "Spacing (m)", "Radius (optional) (m)", "Aperture (fluid) (m)",
         "Rectangular Dimension (m)"},
        {true, "Tensile strength (psi)", "Cohesion (psi)", "Zero dilation slip (inch)", "Gap (in)",
         "Stiffness (psi/ft)", "Reference Point (ft)", "Spacing (ft)", "Radius (optional) (ft)",
         "Aperture (fluid) (in)", "Rectangular Dimension (ft)"},
    };
    for (const auto& c : cases) {
        // Row -1 opens the dialog for a new set; a row from 0 up would load that set from the
        // model. The first argument says whether saving is allowed.
        JointsetDlg d(true, &model, -1, c.fieldUnits, nullptr);
        EXPECT_EQ(QStringLiteral("Joint Set"), d.windowTitle());
        EXPECT_EQ(QLatin1String(c.tensile), namedChild<QLabel>(d, "tensileStrengthLbl")->text());
        EXPECT_EQ(QLatin1String(c.cohesion), namedChild<QLabel>(d, "cohesionLbl")->text());
        EXPECT_EQ(QLatin1String(c.slip), namedChild<QLabel>(d, "zeroDilationSlipLbl")->text());
        EXPECT_EQ(QLatin1String(c.gap), namedChild<QLabel>(d, "gapLbl")->text());
        EXPECT_EQ(QLatin1String(c.stiffness), group(d, "stiffnessGb")->title());
        EXPECT_EQ(QLatin1String(c.reference), group(d, "referencePointGb")->title());
        EXPECT_EQ(QLatin1String(c.spacing), group(d, "spacingGb")->title());
        EXPECT_EQ(QLatin1String(c.radius), group(d, "radiusGb")->title());
        EXPECT_EQ(QLatin1String(c.aperture), group(d, "apertureGb")->title());
        EXPECT_EQ(QLatin1String(c.rectangle), group(d, "rectangularDimensionGb")->title());

        EXPECT_EQ(QStringLiteral("Built-in"), namedChild<QLineEdit>(d, "labelLbl")->text());
        EXPECT_EQ(1.0, number(d, "jointSetNumberDsb")->value());
        EXPECT_TRUE(namedChild<QRadioButton>(d, "shapeCircularBt")->isChecked());
        EXPECT_TRUE(group(d, "radiusGb")->isEnabled());
        // The circular shape is described by a radius and the rectangular one by length and width,
        // so only the group that belongs to the chosen shape is open for input.
        EXPECT_FALSE(group(d, "rectangularDimensionGb")->isEnabled());
        EXPECT_EQ(0.0, number(d, "jointSetDipDsb")->value());
        EXPECT_EQ(0.0, number(d, "jointSetApertureDsb")->value());
        for (const char* name : distributionCombos)
            EXPECT_EQ(3, combo(d, name)->count()) << name;
        // "gauss" is the table's "Gauss"; an empty name matches nothing
        EXPECT_EQ(QStringLiteral("Gauss"), combo(d, "jointSetDipDistributionCb")->currentText());
        EXPECT_EQ(-1, combo(d, "jointSetApertureDistributionCb")->currentIndex());
        // The six conditions of the fixture plus the "User Defined" entry that the dialog adds
        // itself.
        EXPECT_EQ(7, combo(d, "jointSetDescriptionCb")->count());
        EXPECT_EQ(QStringLiteral("Very weak (0.01)"), combo(d, "jointSetDescriptionCb")->currentText());
        // The first condition is applied as soon as the dialog opens: the arctangent of 0.01 is
        // 0.573 degrees, shown with two decimals.
        EXPECT_EQ(0.57, number(d, "frictionDsb")->value());
        for (const char* name : propertyFields)
            EXPECT_FALSE(number(d, name)->isEnabled()) << name;
        EXPECT_FALSE(box(d, "useFiniteStifnessChk")->isChecked());
        EXPECT_FALSE(number(d, "normalStiffnessDsb")->isEnabled());
        EXPECT_TRUE(saveButton(d)->isEnabled());
        // In a QDialog an autoDefault button can be triggered by the Enter key. Cancel is kept out
        // of that, so Enter in a field does not throw the input away.
        EXPECT_FALSE(namedChild<QPushButton>(d, "jointSetCancelBt")->autoDefault());
    }
    // With the first argument false the set can be looked at but not saved.
    JointsetDlg lookOnly(false, &model, 0, false, nullptr);
    EXPECT_FALSE(saveButton(lookOnly)->isEnabled());

    // Without a condition table "User Defined" is the sole choice, and the property fields must
    // then be open from the start, without a change of selection to unlock them. This comes last
    // because it empties the table the dialogs above rely on.
    model.jointConditions.clear();
    JointsetDlg bare(true, &model, -1, false, nullptr);
    ASSERT_EQ(1, combo(bare, "jointSetDescriptionCb")->count());
    EXPECT_EQ(QStringLiteral("User Defined"), combo(bare, "jointSetDescriptionCb")->currentText());
    for (const char* name : propertyFields)
        EXPECT_TRUE(number(bare, name)->isEnabled()) << name;
}

TEST_F(JointsetDialog, aConditionSetsItsFrictionAngleAndZerosTheOtherProperties) {
    // Two texts that do not follow the usual pattern. One has no parenthesis and gives an angle of
    // 0; the other lacks the closing one, yet its 0.6 is still read and gives 30.96.
    model.jointConditions.push_back("No number");
    model.jointConditions.push_back("Open (0.6");
    // The angle is the arctangent of the coefficient in degrees: 0.25 gives 14.036, shown as
    // 14.04. For 0.50 the dialog shows 26.56, although the exact 26.56505 would round to 26.57, so
    // do not replace these literals with a computed and rounded arctangent.
    const struct {
        const char* condition;
        double friction;
    } cases[] = {{"Very weak (0.01)", 0.57},
                 {"Weak= (0.10)", 5.71},
                 {"Medium-weak (0.25)", 14.04},
                 {"Medium (0.50)", 26.56},
                 {"Medium-strong (0.75)", 36.87},
                 {"Strong (0.90)", 41.99},
                 {"No number", 0.0},
                 {"Open (0.6", 30.96}};
    JointsetDlg d(true, &model, -1, false, nullptr);
    QComboBox* description = combo(d, "jointSetDescriptionCb");
    for (const auto& c : cases) {
        // Going through "User Defined" makes each selection below a real change. The combo box
        // already stands on the first condition, and choosing the current entry again would send
        // no signal.
        description->setCurrentText(QStringLiteral("User Defined"));
        // 7 is an angle that none of the conditions gives and is not zero either, so whatever is
        // read afterwards must have been written by the condition.
        for (const char* name : propertyFields)
            number(d, name)->setValue(7);
        description->setCurrentText(QLatin1String(c.condition));
        EXPECT_EQ(c.friction, number(d, "frictionDsb")->value()) << c.condition;
        // Friction is left out of this list because it receives the angle; the other four must
        // drop from 7 to 0.
        for (const char* name : {"tensileStrengthDsb", "cohesionDsb", "dilationAngleDsb", "zeroDilationSlipDsb"})
            EXPECT_EQ(0.0, number(d, name)->value()) << c.condition << " " << name;
        for (const char* name : propertyFields)
            EXPECT_FALSE(number(d, name)->isEnabled()) << c.condition << " " << name;
    }
    // Returning to "User Defined" unlocks the fields but resets nothing, so friction still shows
    // the angle of the last condition in the table.
    description->setCurrentText(QStringLiteral("User Defined"));
    EXPECT_TRUE(number(d, "cohesionDsb")->isEnabled());
    EXPECT_EQ(30.96, number(d, "frictionDsb")->value()) << "kept on the way back";
}

TEST_F(JointsetDialog, saveAppendsTheShownSetWithTheNextIdAndCancelWritesNothing) {
    {
        JointsetDlg d(true, &model, -1, false, nullptr);
        namedChild<QLineEdit>(d, "labelLbl")->setText(QStringLiteral("changed"));
        namedChild<QPushButton>(d, "jointSetCancelBt")->click();
        EXPECT_EQ(QDialog::Rejected, d.result());
    }
    // Rejected is also the result a QDialog starts with, so the unchanged list is the stronger
    // sign that Cancel wrote nothing.
    EXPECT_EQ(1u, model.jointSets.size());

    JointsetDlg d(true, &model, -1, false, nullptr);
    namedChild<QLineEdit>(d, "labelLbl")->setText(QStringLiteral("south"));
    // The box rounds to whole numbers, so 4.7 is stored as 5.
    number(d, "jointSetNumberDsb")->setValue(4.7);
    number(d, "jointSetGapDsb")->setValue(0.125);
    // North and East get the same value because their ranges differ. A spin box cuts a value
    // beyond its range to the limit, so North ends at 1e8 while East keeps 2e8.
    number(d, "jointSetRefNorthDsb")->setValue(2e8);
    number(d, "jointSetRefEastDsb")->setValue(2e8);
    // The choice of a rectangle makes length and width mandatory; both are filled in below,
    // otherwise the save would be refused.
    namedChild<QRadioButton>(d, "shapeRectangularBt")->setChecked(true);
    EXPECT_FALSE(group(d, "radiusGb")->isEnabled());
    number(d, "lengthDsb")->setValue(8);
    number(d, "widthDsb")->setValue(3);
    number(d, "jointSetDipDsb")->setValue(75);
    number(d, "jointSetDipStdDeviationDsb")->setValue(2);
    combo(d, "jointSetDipDistributionCb")->setCurrentText(QStringLiteral("Uniform"));
    number(d, "jointSetSpacingDsb")->setValue(1.5);
    // Fifteen decimals go in and the box keeps twelve, so 0.000123456789 is what the set must
    // hold.
    number(d, "jointSetApertureDsb")->setValue(0.000123456789012);
    // The description has to be chosen before the property values. Selecting a condition writes
    // the friction angle and zeros the rest, and "User Defined" is what opens these fields.
    combo(d, "jointSetDescriptionCb")->setCurrentText(QStringLiteral("User Defined"));
    number(d, "frictionDsb")->setValue(35);
    // Exactly the friction angle: the limit is inclusive, and the refusal test covers the value
    // just above it.
    number(d, "dilationAngleDsb")->setValue(35);
    number(d, "cohesionDsb")->setValue(1.25);
    // Ticked before the stiffnesses are entered, because the two fields belong to this box and
    // clearing it sets them back to zero.
    box(d, "useFiniteStifnessChk")->setChecked(true);
    number(d, "normalStiffnessDsb")->setValue(40);
    number(d, "shearStiffnessDsb")->setValue(20);
    box(d, "excludeFromSubLatticeCreationCkb")->setChecked(true);
    box(d, "crackInitializationChk")->setChecked(true);
    EXPECT_EQ(QString(), saveAnswering(d).second) << "equal dilation and friction angles pass";
    ASSERT_EQ(QDialog::Accepted, d.result());
    ASSERT_EQ(2u, model.jointSets.size());
    const auto* s = dynamic_cast<const ml::JointSetStat*>(model.jointSets[1]);
    ASSERT_NE(nullptr, s);
    // 8 follows the fixture's 7, which also shows that the cancelled dialog above used up no id.
    // The counter in the model must move along with it.
    EXPECT_EQ(8, s->itemId);
    EXPECT_EQ(8, model.lastJointSetId);
    EXPECT_EQ(QStringLiteral("south"), s->label);
    EXPECT_EQ(5, s->number) << "the box keeps no decimals";
    EXPECT_EQ(0.125, s->gap);
    EXPECT_EQ(1e8, s->referencePoint.y()) << "North stops at 1e8";
    EXPECT_EQ(2e8, s->referencePoint.x());
    EXPECT_EQ(1, s->jointShape);
    EXPECT_EQ(8.0, s->length);
    EXPECT_EQ(3.0, s->width);
    EXPECT_EQ(75.0, s->dipAngle.val());
    EXPECT_EQ(2.0, s->dipAngle.stdDev());
    EXPECT_EQ(QStringLiteral("Uniform"), s->dipAngle.distribution());
    // The spacing distribution was not touched, so the preselected name is saved. The aperture
    // combo has no selection, which is saved as an empty name further down.
    EXPECT_EQ(QStringLiteral("Gauss"), s->spacing.distribution());
    EXPECT_EQ(1.5, s->spacing.val());
    EXPECT_EQ(0.0, s->areaRatio.val());
    EXPECT_EQ(QString(), s->areaRatio.distribution());
    EXPECT_EQ(0.000123456789, s->aperture.val()) << "twelve decimals";
    EXPECT_EQ(QString(), s->aperture.distribution());
    EXPECT_EQ("User Defined", s->description);
    EXPECT_EQ(35.0, s->friction);
    EXPECT_EQ(35.0, s->dilationAngle);
    EXPECT_EQ(1.25, s->cohesion);
    EXPECT_EQ(40.0, s->normalStiffness);
    EXPECT_EQ(20.0, s->shearStiffness);
    EXPECT_TRUE(s->excludeFromSubLattice);
    EXPECT_TRUE(s->crackInitialization);
    EXPECT_FALSE(s->impermeable);
}

TEST_F(JointsetDialog, refusalsNameTheFaultAndWriteNothing) {
    const QString invalid = QStringLiteral("Invalid Entry - Unable to save data");
    // Each row brings a fresh dialog into one faulty state and gives the box expected on Save.
    // Titles and messages are compared in full, so a change of wording in the dialog has to be
    // made here as well.
    const struct {
        const char* what;
        std::function<void(QWidget&)> fill;
        QString title, message;
    } cases[] = {
        {"rectangle without width",
         [](QWidget& d) {
             namedChild<QRadioButton>(d, "shapeRectangularBt")->setChecked(true);
             // Width is left as the dialog opened it; a length alone is not enough for a
             // rectangle.
             number(d, "lengthDsb")->setValue(5);
         },
         invalid,
         "When you specify a 'rectangular geometry for the joint' fields 'Length' and 'Width' must be greater than "
         "Zero!"},
        {"area ratio without radius", [](QWidget& d) { number(d, "jointSetAreaRatioDsb")->setValue(0.001); }, invalid,
         "When you specify a 'Radius Area Ratio' field, the 'Radius Average' field must be greater than Zero!"},
        {"user defined without friction",
         [](QWidget& d) {
             combo(d, "jointSetDescriptionCb")->setCurrentText(QStringLiteral("User Defined"));
             number(d, "frictionDsb")->setValue(0);
         },
         "Invalid entry", "Please enter a value greater that ZERO for 'Friction'"},
        {"dilation above friction",
         [](QWidget& d) {
             combo(d, "jointSetDescriptionCb")->setCurrentText(QStringLiteral("User Defined"));
             number(d, "frictionDsb")->setValue(20);
             // One hundredth above friction, the counterpart of the equal pair 35 and 35 that
             // passes in the save test.
             number(d, "dilationAngleDsb")->setValue(20.01);
         },
         invalid, "Dilation angle must be less than friction angle!"},
        {"finite stiffness without shear",
         [](QWidget& d) {
             box(d, "useFiniteStifnessChk")->setChecked(true);
             // Shear stiffness is left untouched at zero, and with finite stiffness switched on
             // both values must be above zero.
             number(d, "normalStiffnessDsb")->setValue(5);
         },
         "INVALID STIFFNESS VALUES", "You must enter stiffness values greater that Zero."},
    };
    for (const auto& c : cases) {
        // A new dialog per case, so that input from one refusal cannot trigger or hide the next.
        JointsetDlg d(true, &model, -1, false, nullptr);
        c.fill(d);
        const auto [title, text] = saveAnswering(d);
        EXPECT_EQ(c.title, title) << c.what;
        EXPECT_EQ(c.message, text) << c.what;
        EXPECT_NE(QDialog::Accepted, d.result()) << c.what;
        EXPECT_EQ(1u, model.jointSets.size()) << c.what;
        // A refused save must not use up an id either, so the counter stays at the fixture's 7
        // through the whole loop.
        EXPECT_EQ(7, model.lastJointSetId) << c.what;
    }
    // the neighbours of the refusals save
    const std::function<void(QWidget&)> passing[] = {
        [](QWidget& d) { number(d, "widthDsb")->setValue(0); },
        [](QWidget& d) {
            // The same area ratio that is refused above passes once the radius average is above
            // zero, however small.
            number(d, "jointSetAreaRatioDsb")->setValue(0.001);
            number(d, "jointSetRadiusDsb")->setValue(0.001);
        },
        [](QWidget& d) {
            box(d, "useFiniteStifnessChk")->setChecked(true);
            number(d, "normalStiffnessDsb")->setValue(5);
            // Clearing the box zeros the stiffness and locks its field, so the stiffness rule no
            // longer applies and the lone value entered before does not block the save.
            box(d, "useFiniteStifnessChk")->setChecked(false);
            EXPECT_EQ(0.0, number(d, "normalStiffnessDsb")->value());
            EXPECT_FALSE(number(d, "normalStiffnessDsb")->isEnabled());
        },
    };
    for (const auto& fill : passing) {
        JointsetDlg d(true, &model, -1, false, nullptr);
        fill(d);
        EXPECT_EQ(QString(), saveAnswering(d).second);
        EXPECT_EQ(QDialog::Accepted, d.result());
    }
    // The fixture's set and one more for each of the three passing cases; the refusals in between
    // added none.
    EXPECT_EQ(4u, model.jointSets.size());
}

TEST_F(JointsetDialog, anEditShowsTheSetAndKeepsWhatTheFormDoesNotShow) {
    // Row 0 loads the fixture's set. The checks below compare widget by widget with the values
    // given in SetUp.
    JointsetDlg d(true, &model, 0, false, nullptr);
    EXPECT_EQ(QStringLiteral("north set"), namedChild<QLineEdit>(d, "labelLbl")->text());
    EXPECT_EQ(12.0, number(d, "jointSetNumberDsb")->value());
    EXPECT_EQ(-30.0, number(d, "jointSetRefUpDsb")->value());
    EXPECT_EQ(60.0, number(d, "jointSetDipDsb")->value());
    EXPECT_EQ(QStringLiteral("Uniform"), combo(d, "jointSetDipDistributionCb")->currentText());
    EXPECT_EQ(QStringLiteral("Log-Normal"), combo(d, "jointSetSpacingDistributionCb")->currentText());
    EXPECT_EQ(0.5, number(d, "jointSetAreaRatioDsb")->value());
    EXPECT_EQ(1e-5, number(d, "jointSetApertureStdDeviationDsb")->value());
    EXPECT_EQ(QStringLiteral("User Defined"), combo(d, "jointSetDescriptionCb")->currentText());
    EXPECT_EQ(30.0, number(d, "frictionDsb")->value());
    EXPECT_EQ(1.5, number(d, "tensileStrengthDsb")->value());
    EXPECT_EQ(5.0, number(d, "dilationAngleDsb")->value());
    // one stiffness of 0: no finite stiffness, the other value kept
    EXPECT_FALSE(box(d, "useFiniteStifnessChk")->isChecked());
    EXPECT_FALSE(number(d, "normalStiffnessDsb")->isEnabled());
    EXPECT_EQ(5.0, number(d, "normalStiffnessDsb")->value());
    EXPECT_TRUE(box(d, "jointImpermeableCkb")->isChecked());

    // The single change made. The values checked after the save, apart from the dip, must
    // therefore be the ones the set had before.
    number(d, "jointSetDipDsb")->setValue(65);
    EXPECT_EQ(QString(), saveAnswering(d).second);
    ASSERT_EQ(QDialog::Accepted, d.result());
    ASSERT_EQ(1u, model.jointSets.size());
    // Fetched after the save, so the reference belongs to the object that is in the list now.
    const ml::JointSetStat& s = stored();
    EXPECT_EQ(65.0, s.dipAngle.val());
    EXPECT_EQ(5.0, s.dipAngle.stdDev());
    EXPECT_EQ(4.0, s.radius.val());
    // Loading with the box clear is different from clearing it by hand: the 5 survives here, while
    // a user who unticks the box gets zeros.
    EXPECT_EQ(5.0, s.normalStiffness);
    EXPECT_EQ(1.5, s.tensileStrength);
    EXPECT_EQ(7, s.itemId) << "clusters name the set by its id";
    EXPECT_EQ(QStringLiteral("editor"), s.filename);
    EXPECT_EQ(2.0, s.translation.y());
    EXPECT_EQ(15.0, s.dipRotation);
    // An edit keeps the id of its set and takes no new one. A new id would leave the include lists
    // of the clusters pointing at a set that no longer exists.
    EXPECT_EQ(7, model.lastJointSetId);

    // a description no longer in the table opens on the first condition
    stored().description = "Gone (0.3)";
    JointsetDlg gone(true, &model, 0, false, nullptr);
    EXPECT_EQ(QStringLiteral("Very weak (0.01)"), combo(gone, "jointSetDescriptionCb")->currentText());
    // Falling back to a condition also applies its rule, so the dialog shows 0.57 and 0 in place
    // of the stored friction of 30 and tensile strength of 1.5.
    EXPECT_EQ(0.57, number(gone, "frictionDsb")->value());
    EXPECT_EQ(0.0, number(gone, "tensileStrengthDsb")->value());
}

TEST_F(JointsetDialog, importedSetsKeepTheirGeometryAndAFracmanSetOffersItsOverrides) {
    // The test keeps this pointer, and the one to the DXF set below, to read the results after
    // saving. That works because a save of an imported set writes into the existing object.
    auto* fracman = new ml::JointSetFracman;
    fracman->description = "Medium (0.50)";
    fracman->filename = QStringLiteral("field.fab");
    fracman->referencePoint = DVect3(4, 5, 6);
    fracman->number = 30;
    fracman->itemId = 3;
    fracman->aperture = ml::Distribution(2e-4, 0, "");
    fracman->fractures.resize(2);
    // The aperture of a single fracture, apart from the aperture of the set. Only the override
    // dialog may change it, which the check after the cancelled overrides relies on.
    fracman->fractures[0].aperture = 1e-3;
    model.jointSets.push_back(fracman);
    auto* dxf = new ml::JointSetDXF;
    dxf->filename = QStringLiteral("faults.dxf");
    dxf->referencePoint = DVect3(7, 8, 9);
    dxf->itemId = 4;
    dxf->translation = DVect3(1, 1, 1);
    model.jointSets.push_back(dxf);

    // Rows 1 and 2 are the FracMan and the DXF set. Their geometry comes from the imported file,
    // so the widgets for it are locked while label, aperture and condition stay open.
    for (int row : {1, 2}) {
        JointsetDlg d(true, &model, row, false, nullptr);
        for (const char* name : {"dipAngleGb", "dipDirGb", "radiusGb", "referencePointGb", "spacingGb", "shapeGb",
                                 "rectangularDimensionGb"})
            EXPECT_FALSE(group(d, name)->isEnabled()) << row << " " << name;
        for (const char* name : {"jointSetNumberDsb", "jointSetGapDsb", "jointSetApertureStdDeviationDsb"})
            EXPECT_FALSE(number(d, name)->isEnabled()) << row << " " << name;
        EXPECT_FALSE(box(d, "crackInitializationChk")->isEnabled());
        EXPECT_TRUE(number(d, "jointSetApertureDsb")->isEnabled());
        EXPECT_TRUE(combo(d, "jointSetDescriptionCb")->isEnabled());
        EXPECT_TRUE(namedChild<QLineEdit>(d, "labelLbl")->isEnabled());
        // The FracMan set has a number of 30, yet the box shows the 1 of a new set. A save must
        // therefore leave the geometry alone, or it would overwrite the imported values with
        // defaults; the checks after the save look for the 30.
        EXPECT_EQ(1.0, number(d, "jointSetNumberDsb")->value()) << "the geometry is not loaded";
    }

    JointsetDlg d(true, &model, 1, false, nullptr);
    EXPECT_EQ(26.56, number(d, "frictionDsb")->value());
    EXPECT_EQ(2e-4, number(d, "jointSetApertureDsb")->value());
    number(d, "jointSetApertureDsb")->setValue(3e-4);
    namedChild<QLineEdit>(d, "labelLbl")->setText(QStringLiteral("fab"));
    bool overridesShown = false;
    {
        const modal::Answer answer = modal::answer(
            [&](QWidget* w) {
                // Recorded inside the handler, because the override dialog exists only while Save
                // is still running.
                overridesShown = qobject_cast<JointFracmanDlg*>(w) != nullptr;
                // Ticked before Cancel so that there is something to lose: if Cancel were ignored,
                // the first fracture would no longer have its aperture of 1e-3.
                box(*w, "overrideApertureChk")->setChecked(true);
                modal::press(w, QStringLiteral("Cancel"));
            },
            &d);
        saveButton(d)->click();
    }
    EXPECT_TRUE(overridesShown);
    EXPECT_EQ(QDialog::Accepted, d.result()) << "whatever the overrides answer";
    EXPECT_EQ(3e-4, fracman->aperture.val());
    // The angle of "Medium (0.50)" as the dialog showed it. The condition was never changed by
    // hand, so the save has written the friction derived on loading.
    EXPECT_EQ(26.56, fracman->friction);
    EXPECT_EQ(QStringLiteral("fab"), fracman->label);
    EXPECT_EQ(1e-3, fracman->fractures[0].aperture) << "the overrides were cancelled";
    EXPECT_EQ(5.0, fracman->referencePoint.y());
    EXPECT_EQ(30, fracman->number);
    EXPECT_EQ(3, fracman->itemId);
    EXPECT_EQ(QStringLiteral("field.fab"), fracman->filename);

    JointsetDlg dxfDialog(true, &model, 2, false, nullptr);
    combo(dxfDialog, "jointSetDescriptionCb")->setCurrentText(QStringLiteral("Strong (0.90)"));
    box(dxfDialog, "jointImpermeableCkb")->setChecked(true);
    // For a DXF set the save must finish without any message, and the reference point and
    // translation must come through unchanged.
    EXPECT_EQ(QString(), saveAnswering(dxfDialog).second);
    EXPECT_EQ("Strong (0.90)", dxf->description);
    EXPECT_TRUE(dxf->impermeable);
    EXPECT_EQ(9.0, dxf->referencePoint.z());
    EXPECT_EQ(1.0, dxf->translation.x());
    EXPECT_EQ(4, dxf->itemId);
    // Editing rows 1 and 2 changed sets that were already there and appended none.
    EXPECT_EQ(3u, model.jointSets.size());
}

TEST(JointFracmanOverrides, onlyTheCheckedPropertiesReachEveryFracture) {
    ml::JointSetFracman set;
    set.aperture = ml::Distribution(2.5, 0, ""); // above the box's 1
    // More decimals than the box keeps. It shows 12.346, and that rounded value is what an
    // override writes to the fractures.
    set.normalStiffness = 12.34567;
    set.shearStiffness = 6.5;
    set.fractures.resize(3);
    // The fractures differ from each other in all three properties, so a value copied to the wrong
    // fracture or the wrong property cannot pass unnoticed.
    for (int i = 0; i < 3; ++i) {
        set.fractures[i].id = i + 1;
        set.fractures[i].aperture = 0.001 * (i + 1);
        set.fractures[i].normalStiffness = 100 + i;
        set.fractures[i].shearStiffness = 200 + i;
    }
    // A copy of the untouched state. It resets the set before each case and serves as the
    // reference for the values that must not change.
    const ml::JointSetFracman imported = set;
    const struct {
        // The first three flags are the check boxes; ok chooses between OK and Cancel. The last
        // row ticks everything and cancels, so nothing may be written.
        bool aperture, normal, shear, ok;
    } cases[] = {
        {false, false, false, true}, {true, false, false, true}, {false, true, true, true}, {true, true, true, false}};
    for (const auto& c : cases) {
        set = imported;
        JointFracmanDlg d(&set, false, nullptr);
        EXPECT_EQ(QStringLiteral("Override Fracman Import Data"), d.windowTitle());
        // The set's 2.5 is cut to the upper limit of the box, which is 1. An override therefore
        // writes 1.0 to the fractures, not 2.5.
        EXPECT_EQ(1.0, number(d, "jointSetApertureDsb")->value());
        EXPECT_EQ(12.346, number(d, "normalStiffnessDsb")->value());
        EXPECT_FALSE(number(d, "jointSetApertureDsb")->isEnabled());
        box(d, "overrideApertureChk")->setChecked(c.aperture);
        box(d, "overrideNormalStiffnessChk")->setChecked(c.normal);
        box(d, "overrideShearStiffnessChk")->setChecked(c.shear);
        EXPECT_EQ(c.aperture, number(d, "jointSetApertureDsb")->isEnabled());
        namedChild<QPushButton>(d, c.ok ? "okBt" : "cancelBt")->click();
        EXPECT_EQ(c.ok ? QDialog::Accepted : QDialog::Rejected, d.result());
        const bool written = c.ok;
        for (int i = 0; i < 3; ++i) {
            const ml::JointFracture& f = set.fractures[i];
            const ml::JointFracture& was = imported.fractures[i];
            // An override counts only if OK was pressed and its own box was ticked. In the second
            // case the middle fracture goes from an aperture of 0.002 to 1.0 and keeps its normal
            // stiffness of 101.
            EXPECT_EQ(written && c.aperture ? 1.0 : was.aperture, f.aperture) << i;
            EXPECT_EQ(written && c.normal ? 12.346 : was.normalStiffness, f.normalStiffness) << i;
            EXPECT_EQ(written && c.shear ? 6.5 : was.shearStiffness, f.shearStiffness) << i;
        }
        // The dialog writes to the fractures alone. The set keeps 2.5 and 12.34567, not the
        // limited and rounded numbers from the boxes.
        EXPECT_EQ(2.5, set.aperture.val()) << "the set's own values stay";
        EXPECT_EQ(12.34567, set.normalStiffness);
    }
    // A set without fractures: the override has nothing to write to and OK must leave the list
    // empty. The same dialog also covers the texts for field units.
    ml::JointSetFracman empty;
    JointFracmanDlg field(&empty, true, nullptr);
    EXPECT_EQ(QStringLiteral("Override aperture (in)"), box(field, "overrideApertureChk")->text());
    EXPECT_EQ(QStringLiteral("Override normal stiffness (psi/ft)"), box(field, "overrideNormalStiffnessChk")->text());
    EXPECT_EQ(QStringLiteral("Override shear stiffness (psi/ft)"), box(field, "overrideShearStiffnessChk")->text());
    box(field, "overrideApertureChk")->setChecked(true);
    namedChild<QPushButton>(field, "okBt")->click();
    EXPECT_TRUE(empty.fractures.isEmpty());
}

namespace {

// Two boreholes of one segment with two clusters each.
void addClusters(ml::ModelData& model) {
    for (const char* name : {"A", "B"}) {
        ml::HfBorehole borehole;
        borehole.name = QString::fromLatin1(name);
        ml::Segment segment;
        for (int c = 0; c < 2; ++c) {
            ml::ClusterSpecification cluster;
            // The borehole is appended only after its clusters are built, so the size is still 0
            // for A and 1 for B. That puts the clusters at East 100 and 101, then 200 and 201;
            // moving the push_back up would shift them all.
            cluster.originEast = 100 * (model.boreholes.size() + 1) + c;
            cluster.originNorth = 5;
            cluster.originUp = -c;
            // The second cluster has no stage name, which covers the shorter label form.
            cluster.stageName = c == 0 ? QStringLiteral("st1") : QString();
            // Each cluster already refers to the fixture's set, so the test can see that a new id
            // is added to the list and does not replace it.
            cluster.jointSetIncludeList = {7};
            segment.clusters.push_back(cluster);
        }
        borehole.segments.push_back(segment);
        model.boreholes.push_back(borehole);
    }
}

} // namespace

TEST_F(JointsetDialog, initialCracksPlaceOneSetAtEveryClusterWithIdsAboveAllInUse) {
    addClusters(model);
    auto* kept = new ml::JointSetStat;
    kept->itemId = 12; // a set read with a high id, the counter below it
    model.jointSets.push_back(kept);
    // The last argument switches to initial cracks: one Save creates a set for each cluster
    // instead of a single set.
    JointsetDlg d(true, &model, -1, false, nullptr, true);
    // Position and label come from the cluster in this mode, so their widgets are locked and have
    // no influence on the result.
    EXPECT_FALSE(group(d, "referencePointGb")->isEnabled());
    EXPECT_FALSE(namedChild<QLineEdit>(d, "labelLbl")->isEnabled());
    EXPECT_FALSE(namedChild<QLabel>(d, "label_4")->isEnabled());
    number(d, "jointSetDipDsb")->setValue(80);
    EXPECT_EQ(QString(), saveAnswering(d).second);
    ASSERT_EQ(QDialog::Accepted, d.result());
    // Two sets that were there before and one for each of the four clusters.
    ASSERT_EQ(6u, model.jointSets.size());
    // A label is made of borehole, stage name if there is one, segment number and cluster number,
    // both counted from 1. The first cluster of B becomes "B-st1-1-1", and the second, without a
    // stage, "B-1-2".
    const struct {
        const char* label;
        double east, up;
        size_t borehole, cluster;
    } expected[] = {
        {"A-st1-1-1", 100, 0, 0, 0}, {"A-1-2", 101, -1, 0, 1}, {"B-st1-1-1", 200, 0, 1, 0}, {"B-1-2", 201, -1, 1, 1}};
    for (size_t i = 0; i < 4; ++i) {
        // The offset skips the fixture's set and the one with id 12.
        const auto* s = dynamic_cast<const ml::JointSetStat*>(model.jointSets[i + 2]);
        ASSERT_NE(nullptr, s);
        const auto& e = expected[i];
        // The new ids start above the highest one in use, 12, and not at the counter's 7 plus 1.
        // Counting from 8 would reach 11 here and run into 12 with one more cluster.
        EXPECT_EQ(int(13 + i), s->itemId) << i;
        EXPECT_EQ(QLatin1String(e.label), s->label) << i;
        EXPECT_EQ(e.east, s->referencePoint.x()) << i;
        EXPECT_EQ(5.0, s->referencePoint.y()) << i;
        EXPECT_EQ(e.up, s->referencePoint.z()) << i;
        EXPECT_EQ(80.0, s->dipAngle.val()) << i;
        const auto& include = model.boreholes[e.borehole].segments[0].clusters[e.cluster].jointSetIncludeList;
        EXPECT_EQ((std::set<uint32_t>{7, uint32_t(13 + i)}), include) << i;
    }
    // The counter ends at the last id given out, 13 plus 3, so that the next set gets 17.
    EXPECT_EQ(16, model.lastJointSetId);

    ml::ModelData bare;
    // With the conditions copied the dialog opens on the first of them instead of on "User
    // Defined"; what is missing from this model is boreholes.
    bare.jointConditions = model.jointConditions;
    JointsetDlg none(true, &bare, -1, false, nullptr, true);
    const auto [title, text] = saveAnswering(none);
    EXPECT_EQ(QStringLiteral("No Clusters Found"), title);
    EXPECT_EQ(QStringLiteral("Warning: No clusters were found during processing."), text);
    // Finding no clusters is a warning, not a refusal: the dialog closes as accepted, but no set
    // is added.
    EXPECT_EQ(QDialog::Accepted, none.result());
    EXPECT_TRUE(bare.jointSets.empty());
}

TEST_F(JointsetDialog, theNineWiredSpinBoxesReportEachChangeAndSaveReportsOnce) {
    ReportingForm form;
    // The dialog is opened for viewing only, which must not stop the reports: they follow the spin
    // boxes, not the permission to save.
    JointsetDlg d(false, &model, 0, false, nullptr, false, &form);
    EXPECT_EQ(0, form.values) << "loading reports nothing";
    const char* const wired[] = {"jointSetNumberDsb",  "jointSetRefEastDsb", "jointSetRefNorthDsb",
                                 "jointSetRefUpDsb",   "jointSetDipDsb",     "jointSetDipDirectionDsb",
                                 "jointSetSpacingDsb", "normalStiffnessDsb", "shearStiffnessDsb"};
    // Adding 1 guarantees a change, since a spin box sends no signal when it is set to the value
    // it already has. The two stiffness boxes are disabled for this set, but a setValue from code
    // still reports.
    for (const char* name : wired)
        number(d, name)->setValue(number(d, name)->value() + 1);
    EXPECT_EQ(9, form.values);
    // Gap goes from 0.25 to 0.5 and radius from 4 to 9, both real changes, yet the count must stay
    // at nine because these boxes are not connected to the form.
    number(d, "jointSetGapDsb")->setValue(0.5);
    number(d, "jointSetRadiusDsb")->setValue(9);
    EXPECT_EQ(9, form.values);
    namedChild<QPushButton>(d, "jointSetCancelBt")->click();
    EXPECT_EQ(0, form.changes);
    // The dip box stood at 61 when the dialog was cancelled; the model still has 60.
    EXPECT_EQ(60.0, stored().dipAngle.val());

    JointsetDlg editable(true, &model, 0, false, nullptr, false, &form);
    EXPECT_EQ(QString(), saveAnswering(editable).second);
    // Saving reports once even though nothing was edited before.
    EXPECT_EQ(1, form.changes);
}

TEST_F(JointsetDialog, theTableAndTheFormButtonRunTheDialog) {
    HfGui gui(&model, nullptr);
    QTableView& view = *namedChild<QTableView>(gui, "featJointSetTableView");
    JointsetGuiItem& item = *gui.jointSetController();
    // Returns an answer that fills in the label and saves. The caller holds it in a local variable
    // around the call that opens the dialog. The label is captured by value, because the handler
    // runs after this lambda has returned.
    auto saveWithLabel = [](const char* label) {
        return modal::answer([label](QWidget* w) {
            ASSERT_NE(nullptr, qobject_cast<JointsetDlg*>(w));
            w->findChild<QLineEdit*>(QStringLiteral("labelLbl"))->setText(QLatin1String(label));
            modal::press(w, QStringLiteral("Save"));
        });
    };
    QSignalSpy changed(&gui, &HfGui::setChanged);
    {
        const modal::Answer answer = saveWithLabel("added");
        item.addRow();
    }
    ASSERT_EQ(2u, model.jointSets.size());
    ASSERT_EQ(2, view.model()->rowCount());
    // Column 1 of the table is the label, and new sets appear at the end.
    EXPECT_EQ(QStringLiteral("added"), view.model()->index(1, 1).data().toString());
    // Asks for at least one report and leaves the exact number open, so extra notifications do not
    // break the test.
    EXPECT_LT(0, changed.count());
    for (const char* button : {"Cancel", "Save"}) {
        const modal::Answer answer = modal::answer([button](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("labelLbl"))->setText(QStringLiteral("edited"));
            modal::press(w, QString::fromLatin1(button));
        });
        item.editRow(view.model()->index(0, 0));
    }
    EXPECT_EQ(QStringLiteral("edited"), model.jointSets[0]->label);
    EXPECT_EQ(QStringLiteral("edited"), view.model()->index(0, 1).data().toString());
    // Editing through the table changes row 0 in place; neither run adds a row.
    EXPECT_EQ(2, view.model()->rowCount());

    // a set read from a DFN file is refused before any dialog
    auto* dfn = new ml::JointSetDFN;
    dfn->filename = QStringLiteral("net.xml");
    model.jointSets.push_back(dfn);
    // The set went straight into the model, so the table does not know about it until it is
    // refreshed.
    item.refresh();
    ASSERT_EQ(3, view.model()->rowCount());
    QString refusal;
    {
        const modal::Answer answer = answerOk(refusal);
        item.editRow(view.model()->index(2, 0));
    }
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("This joint set was imported from file net.xml.")));

    addClusters(model);
    namedChild<QPushButton>(gui, "createInitialCracksBt")->setEnabled(true);
    namedChild<QTabWidget>(gui, "mainTab")->setCurrentIndex(0);
    // No answer is prepared for this click. The first tab is showing, so the button must open no
    // dialog at all; one that did open would have nobody to close it.
    namedChild<QPushButton>(gui, "createInitialCracksBt")->click(); // only on the features tab
    EXPECT_EQ(3u, model.jointSets.size());
    namedChild<QTabWidget>(gui, "mainTab")->setCurrentIndex(2);
    {
        // The label typed here is discarded, because in this mode each set is named after its
        // cluster.
        const modal::Answer answer = saveWithLabel("ignored");
        namedChild<QPushButton>(gui, "createInitialCracksBt")->click();
    }
    ASSERT_EQ(7u, model.jointSets.size());
    // The table shows the four new sets without a call to refresh, so the button's own handling
    // has to update it.
    ASSERT_EQ(7, view.model()->rowCount());
    // The last row is the second cluster of borehole B, which confirms that the sets follow the
    // order of the boreholes and their clusters.
    EXPECT_EQ(QStringLiteral("B-1-2"), view.model()->index(6, 1).data().toString());
}

#include "JointsetDlgTest.moc"
