// The cluster-design and stage-design record dialogs, their library dialogs
// and table controllers over a small model, the import of both libraries
// from the project template and the main window's launchers.

#include "support/FilePrompt.h"
#include "support/LibraryLauncher.h"
#include "support/RecordDialogAnswers.h"
#include "support/ShellFixture.h"

#include "ModalAnswer.h"

#include "dialogs/ClusterDesignDlg.h"
#include "dialogs/StageDesignDlg.h"
#include "form/DatasetFile.h"
#include "library/EditClusterDesignDlg.h"
#include "library/EditClusterDesignItem.h"
#include "library/EditResourceStageDlg.h"
#include "library/StageItem.h"

#include "NamedWidget.h"
#include "model/ModelData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <functional>

namespace ml = morvellattice;

namespace {

// Goes through the view's model with the default display role, so the tests compare the header
// text as the table shows it, unit included.
QString header(QTableView* view, int column) { return view->model()->headerData(column, Qt::Horizontal).toString(); }

// Selects exactly these whole rows.
void selectOnly(QTableView* view, std::initializer_list<int> rows) {
    // Cleared first, so that rows an earlier step left selected are not cloned or deleted together
    // with the ones named here.
    view->selectionModel()->clearSelection();
    selectRows(view, rows);
}

// A clone's name carries digits that change from run to run, so the tests compare its form: for
// the source B, a name such as B-12:34:56.789-clone passes. The match is case-sensitive, so a
// clone of b does not pass for one of B. The source is escaped, so a dot or bracket in a design
// name stands for itself.
bool isCloneOf(const QString& name, const QString& source) {
    return QRegularExpression(
               QStringLiteral("^%1-\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d-clone$").arg(QRegularExpression::escape(source)))
        .match(name)
        .hasMatch();
}

// Sets just the name and the radius; the other fields keep the defaults of the record type, which
// the tests rely on for the joint switch and the joint radius factor.
ml::ClusterDesign clusterDesign(const char* name, double radius) {
    ml::ClusterDesign d;
    d.name = name;
    d.cluster.radius = radius;
    return d;
}

// The user-input direction needs no stress tensor, so a dialog on this record can be accepted over
// a model whose stresses were not set. A new record starts on the least-stress direction, which OK
// refuses without stresses.
ml::StageDesign stageDesign(const char* name) {
    ml::StageDesign d;
    d.name = name;
    d.resolutionDipDirectionType = ml::StageDesign::Input;
    return d;
}

// Joint conditions, cluster designs b, B, A and stage designs b, B, A.
ml::ModelData smallModel() {
    // The names b and B differ in case alone and are two separate keys in both maps. Upper case
    // sorts before lower case, so the library tables list the designs as A, B, b, although they
    // are put in here in the order b, B, A. The row numbers in the library tests count on that
    // order.
    ml::ModelData model;
    model.jointConditions = {"Weak= (0.10)", "Strong= (1.50)"};
    for (const char* name : {"b", "B", "A"}) {
        // The map key and the name inside the record must agree; the library tests check that a
        // rename or a clone keeps both in step.
        model.clusterDesigns[name] = clusterDesign(name, 0.25);
        model.stageDesigns[QString::fromLatin1(name)] = stageDesign(name);
    }
    // For the stage dialog, x is the magnitude and y the dip direction. The least magnitude here
    // is the 10 of sigma3, so the direction shown is 90.
    model.sigma1 = DVect3(30, 45, 0);
    model.sigma2 = DVect3(20, 135, 0);
    model.sigma3 = DVect3(10, 90, 90);
    return model;
}

// Stands in for the main window: a parent without the library slots.
class Parent : public QWidget {};

} // namespace

// Two dialogs are built on one default record, one in SI and one in field units. The first is then
// switched step by step to see which fields each choice opens, so the checks depend on the order
// of the steps above them.
TEST(ClusterDesignDialog, firstValuesLabelsAndEnabledFields) {
    ml::ModelData model = smallModel();
    ml::ClusterDesign record;
    // The second argument tells an edit from an add, the fourth picks field units. Both are plain
    // flags, so swapping them compiles without a word.
    ClusterDesignDlg si(&model, false, &record, false, nullptr);
    EXPECT_EQ(QStringLiteral("Cluster Design Dialog"), si.windowTitle());
    EXPECT_TRUE(namedChild<QLineEdit>(si, "clusterDesignNameEdt")->text().isEmpty());
    EXPECT_TRUE(namedChild<QRadioButton>(si, "sphericalRb")->isChecked());
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(si, "cylLengthDsb")->isEnabled());
    EXPECT_EQ(12, namedChild<QSpinBox>(si, "numberOfPerforationsSb")->value());
    EXPECT_EQ(QStringLiteral("0.807249"), namedChild<QLineEdit>(si, "perforationFactorEdt")->text());
    EXPECT_DOUBLE_EQ(0.01, namedChild<QDoubleSpinBox>(si, "perforationDiamterDsb")->value());
    EXPECT_DOUBLE_EQ(0.89, namedChild<QDoubleSpinBox>(si, "dischargeCoefficientDsb")->value());
    // The perforation factor and the discharge coefficient wait for the pressure-loss switch,
    // which is off in a new record and is ticked near the end of this block.
    EXPECT_FALSE(namedChild<QLineEdit>(si, "perforationFactorEdt")->isEnabled());
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(si, "dischargeCoefficientDsb")->isEnabled());
    EXPECT_DOUBLE_EQ(1.0, namedChild<QDoubleSpinBox>(si, "jointRadiusFactorDsb")->value());
    EXPECT_DOUBLE_EQ(0.0, namedChild<QDoubleSpinBox>(si, "apertureDsb")->value());
    // The list is the model's two joint conditions followed by "User Defined", so index 2 is the
    // user-defined entry and indexes 0 and 1 are presets. The index steps below rest on this.
    ASSERT_EQ(3, namedChild<QComboBox>(si, "descriptionCb")->count());
    EXPECT_EQ(QStringLiteral("User Defined"), namedChild<QComboBox>(si, "descriptionCb")->itemText(2));
    EXPECT_EQ(QStringLiteral("Weak= (0.10)"), namedChild<QComboBox>(si, "descriptionCb")->currentText());
    EXPECT_TRUE(namedChild<QComboBox>(si, "descriptionCb")->isEnabled());
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(si, "tensileStrengthDsb")->isEnabled());
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(si, "frictionDsb")->isEnabled());
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(si, "cohesionDsb")->isEnabled());
    // a user-defined joint takes strengths; a preset again does not
    namedChild<QComboBox>(si, "descriptionCb")->setCurrentIndex(2);
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(si, "tensileStrengthDsb")->isEnabled());
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(si, "cohesionDsb")->isEnabled());
    namedChild<QComboBox>(si, "descriptionCb")->setCurrentIndex(1);
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(si, "frictionDsb")->isEnabled());
    // the install-joint switch enables all six, preset or not
    namedChild<QCheckBox>(si, "installJointChk")->setChecked(false);
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(si, "apertureDsb")->isEnabled());
    namedChild<QCheckBox>(si, "installJointChk")->setChecked(true);
    // Index 1, a preset, is still current and had friction disabled a few lines up. Switching the
    // joint off and on again opens the field all the same, so the last of the two controls to act
    // decides.
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(si, "frictionDsb")->isEnabled());
    namedChild<QRadioButton>(si, "cylindricalRb")->setChecked(true);
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(si, "cylLengthDsb")->isEnabled());
    EXPECT_TRUE(namedChild<QLabel>(si, "cylLengthLbl")->isEnabled());
    namedChild<QCheckBox>(si, "pressureLossCalculationChk")->setChecked(true);
    EXPECT_TRUE(namedChild<QLineEdit>(si, "perforationFactorEdt")->isEnabled());

    // Built on the same record as the first dialog, so a difference between the two can come only
    // from the unit flag.
    ClusterDesignDlg field(&model, false, &record, true, nullptr);
    // Each row gives the SI widget, the field widget and the text expected of each. Not every
    // length in metres turns into feet: the perforation diameter and the aperture are labelled in
    // inches.
    expectUnitTexts({
        {namedChild<QLabel>(si, "cylLengthLbl"), namedChild<QLabel>(field, "cylLengthLbl"), "Cylinder length (m)",
         "Cylinder length (ft)"},
        {namedChild<QLabel>(si, "radiusLbl"), namedChild<QLabel>(field, "radiusLbl"), "Radius (m)", "Radius (ft)"},
        {namedChild<QLabel>(si, "perfurationDiamterLbl"), namedChild<QLabel>(field, "perfurationDiamterLbl"),
         "Perforation Diameter (m)", "Perforation Diameter (in)"},
        {namedChild<QLabel>(si, "tensileStrengthLbl"), namedChild<QLabel>(field, "tensileStrengthLbl"),
         "Tensile strength (MPa)", "Tensile strength (psi)"},
        {namedChild<QLabel>(si, "cohesionLbl"), namedChild<QLabel>(field, "cohesionLbl"), "Cohesion (MPa)",
         "Cohesion (psi)"},
        {namedChild<QLabel>(si, "apertureLbl"), namedChild<QLabel>(field, "apertureLbl"), "Aperture (m)",
         "Aperture (in)"},
    });
    // No conversion takes place: the number in the record is shown as it is under either label, so
    // whoever sets the flag must supply values already in that unit.
    EXPECT_EQ(namedChild<QDoubleSpinBox>(si, "radiusDsb")->value(),
              namedChild<QDoubleSpinBox>(field, "radiusDsb")->value())
        << "the flag picks texts only";

    // a description not offered: nothing current, strengths off; a model
    // without conditions offers "User Defined" alone
    ml::ClusterDesign odd;
    // Differs from the model's "Weak= (0.10)" by the case of one letter, which is enough for the
    // lookup to find nothing.
    odd.installedJoint.description = "weak= (0.10)";
    odd.installJoint = false;
    odd.cluster.shape = 2;
    ClusterDesignDlg unknown(&model, false, &odd, false, nullptr);
    EXPECT_EQ(-1, namedChild<QComboBox>(unknown, "descriptionCb")->currentIndex());
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(unknown, "tensileStrengthDsb")->isEnabled());
    // Shape 2 belongs to neither button, and the dialog leaves both unchecked instead of falling
    // back to the sphere. What OK then stores is checked in the next test.
    EXPECT_FALSE(namedChild<QRadioButton>(unknown, "sphericalRb")->isChecked());
    EXPECT_FALSE(namedChild<QRadioButton>(unknown, "cylindricalRb")->isChecked());
    ml::ModelData bare;
    // The same record is used again with the joint still not installed, so only the description
    // and the model differ from the case above.
    odd.installedJoint.description = "User Defined";
    ClusterDesignDlg userDefined(&bare, false, &odd, false, nullptr);
    EXPECT_EQ(1, namedChild<QComboBox>(userDefined, "descriptionCb")->count());
    EXPECT_FALSE(namedChild<QComboBox>(userDefined, "descriptionCb")->isEnabled()) << "joint not installed";
    // The strengths follow the description when the dialog opens and the combo box follows the
    // switch, so here the box is closed while the strengths are open.
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(userDefined, "tensileStrengthDsb")->isEnabled())
        << "user defined, whatever the switch";
}

// Three dialogs cover the ways out: OK with every kind of field filled in, OK over record values
// the widgets cannot hold, and Cancel after changes.
TEST(ClusterDesignDialog, okWritesTheRecordAndCancelNothing) {
    ml::ModelData model = smallModel();
    ml::ClusterDesign record;
    // Starts with a spread and a distribution name the dialog has no use for, so the checks below
    // can tell whether OK replaces the whole distribution or just its value. It replaces it: the
    // spread comes back 0 and the name empty.
    record.installedJoint.aperture = ml::Distribution(0.5, 0.1, "Gauss");
    // The dialog has no field for this value. It must still be 7 after OK, which means the dialog
    // writes its fields into the given record and does not replace the record with a new one.
    record.installedJoint.normalStiffness = 7.0;
    ClusterDesignDlg dialog(&model, false, &record, false, nullptr);
    // Only an empty name is refused; the text is neither trimmed nor checked for blanks.
    namedChild<QLineEdit>(dialog, "clusterDesignNameEdt")->setText(QStringLiteral("  "));
    namedChild<QRadioButton>(dialog, "cylindricalRb")->setChecked(true);
    namedChild<QDoubleSpinBox>(dialog, "cylLengthDsb")->setValue(2.5);
    namedChild<QDoubleSpinBox>(dialog, "radiusDsb")->setValue(0.125);
    namedChild<QSpinBox>(dialog, "numberOfPerforationsSb")->setValue(6);
    namedChild<QCheckBox>(dialog, "pressureLossCalculationChk")->setChecked(true);
    namedChild<QDoubleSpinBox>(dialog, "perforationDiamterDsb")->setValue(0.02);
    // The field takes scientific notation: 1.5e3 is accepted and stored as 1500.
    namedChild<QLineEdit>(dialog, "perforationFactorEdt")->setText(QStringLiteral("1.5e3"));
    namedChild<QDoubleSpinBox>(dialog, "dischargeCoefficientDsb")->setValue(0.7);
    namedChild<QDoubleSpinBox>(dialog, "jointRadiusFactorDsb")->setValue(2.0);
    // Picks "User Defined", which opens the strength fields and is also the text stored as the
    // description.
    namedChild<QComboBox>(dialog, "descriptionCb")->setCurrentIndex(2);
    namedChild<QDoubleSpinBox>(dialog, "tensileStrengthDsb")->setValue(3.0);
    namedChild<QDoubleSpinBox>(dialog, "frictionDsb")->setValue(30.0);
    namedChild<QDoubleSpinBox>(dialog, "cohesionDsb")->setValue(4.0);
    // A double spin box rounds to its number of decimals, so this value survives only while the
    // aperture box shows four decimals or more; with three it would be stored as 0.
    namedChild<QDoubleSpinBox>(dialog, "apertureDsb")->setValue(1e-4);
    namedChild<QCheckBox>(dialog, "installClusterPressureDropHistoryChk")->setChecked(true);
    namedChild<QCheckBox>(dialog, "installFlowRateHistoryChk")->setChecked(true);
    // The returned box holds the message that OK brought up, with an empty text if there was none.
    // It goes into the failure output below, so a refusal there names its reason.
    const Box box = pressOk(dialog);
    ASSERT_EQ(QDialog::Accepted, dialog.result()) << box.text.toStdString();
    EXPECT_EQ("  ", record.name) << "blanks are a name, stored as typed";
    // Integers and flags are cast to double so that one loop can compare them with the real
    // numbers; a ticked box reads as 1. To cover a new field, add a row here and set its widget
    // above to something other than the default.
    const struct {
        const char* field;
        double stored;
        double expected;
    } numbers[] = {
        {"shape", double(record.cluster.shape), 1},
        {"cylinder length", record.cluster.cylinderLength, 2.5},
        {"radius", record.cluster.radius, 0.125},
        {"perforations", double(record.cluster.numberOfPerforations), 6},
        {"pressure loss", double(record.cluster.pressureLossActive), 1},
        {"perforation diameter", record.cluster.perforationDiameter, 0.02},
        {"perforation factor", record.cluster.perforationFactor, 1500},
        {"discharge coefficient", record.cluster.dischargeCoefficient, 0.7},
        {"joint radius factor", record.jointRadiusFactor, 2.0},
        {"tensile strength", record.installedJoint.tensileStrength, 3.0},
        {"friction", record.installedJoint.friction, 30.0},
        {"cohesion", record.installedJoint.cohesion, 4.0},
        {"aperture", record.installedJoint.aperture.val(), 1e-4},
        {"aperture spread", record.installedJoint.aperture.stdDev(), 0},
        {"pressure history", double(record.clusterPressureHistory), 0},
        {"pressure drop history", double(record.clusterPressureDropHistory), 1},
        {"flow rate history", double(record.clusterFlowRateHistory), 1},
        {"fracture area history", double(record.clusterFractureAreaHistory), 0},
        {"volume history", double(record.clusterVolumeHistory), 0},
        {"stiffness not shown", record.installedJoint.normalStiffness, 7.0},
    };
    for (const auto& n : numbers)
        EXPECT_DOUBLE_EQ(n.expected, n.stored) << n.field;
    EXPECT_TRUE(record.installedJoint.aperture.distribution().isEmpty());
    EXPECT_EQ("User Defined", record.installedJoint.description);

    // out-of-range record values come back clamped and rounded; an
    // unknown shape is stored cylindrical, an unknown description empty
    ml::ClusterDesign odd = clusterDesign("A", 0.25);
    odd.installedJoint.aperture = ml::Distribution(3.0, 0, "");
    odd.installedJoint.description = "Gone";
    odd.cluster.shape = 5;
    odd.jointRadiusFactor = 1.1234567;
    model.clusterDesigns["A"] = odd;
    // Opened as an edit of an entry in the map, and the name stays A. The design's own entry does
    // not count as a clash, otherwise OK would be refused here.
    ClusterDesignDlg clamp(&model, true, &model.clusterDesigns["A"], false, nullptr);
    pressOk(clamp);
    ASSERT_EQ(QDialog::Accepted, clamp.result());
    const ml::ClusterDesign& stored = model.clusterDesigns["A"];
    EXPECT_DOUBLE_EQ(1.0, stored.installedJoint.aperture.val());
    EXPECT_DOUBLE_EQ(1.12346, stored.jointRadiusFactor);
    // With neither radio button checked, OK stores 1, the cylinder. Opening and accepting such a
    // record therefore changes its shape even if nobody touches it.
    EXPECT_EQ(1, stored.cluster.shape);
    // With nothing current in the combo box its text is empty, and that replaces "Gone".
    EXPECT_TRUE(stored.installedJoint.description.empty());

    // Cancel writes nothing
    ml::ClusterDesign kept = clusterDesign("kept", 0.5);
    // A text, a number and a switch are changed before Cancel, so a widget that wrote straight to
    // the record would show up in the checks below.
    ClusterDesignDlg cancelled(&model, false, &kept, false, nullptr);
    namedChild<QLineEdit>(cancelled, "clusterDesignNameEdt")->setText(QStringLiteral("other"));
    namedChild<QDoubleSpinBox>(cancelled, "radiusDsb")->setValue(9.0);
    namedChild<QCheckBox>(cancelled, "installJointChk")->setChecked(false);
    namedChild<QPushButton>(cancelled, "cancelBt")->click();
    EXPECT_EQ(QDialog::Rejected, cancelled.result());
    EXPECT_EQ("kept", kept.name);
    EXPECT_DOUBLE_EQ(0.5, kept.cluster.radius);
    EXPECT_TRUE(kept.installJoint);
}

// Each row opens a dialog, fills in the name and perhaps the factor, and presses OK. A refusal
// must show its message, leave the dialog unaccepted and leave the record's name alone.
TEST(ClusterDesignDialog, refusalsKeepTheDialogOpenAndTheRecordAsItWas) {
    // An add and an edit share this text; an add puts "Unable to add entry. " in front of it.
    const QString taken = QStringLiteral(
        "There is another cluster design with the same name in the database.\nPlease enter a different name or quit.");
    // An add compares names with case: "B" clashes, while "a" is accepted beside "A". The limits
    // of the factor are tested the same way: 0.0807249 has seven decimals and 2e21 lies above
    // 1e21, and both get the message that a non-number gets.
    const struct {
        const char* what;
        const char* edited; // the library's design edited, null to add
        const char* name;
        const char* factor;
        QString text; // empty: accepted
    } rows[] = {
        {"empty name", nullptr, "", nullptr, "You must enter a cluster design name"},
        {"new name taken", nullptr, "B", nullptr, QStringLiteral("Unable to add entry. ") + taken},
        {"new name in another case", nullptr, "a", nullptr, ""},
        {"edited onto another name ignoring case", "b", "A", nullptr, taken},
        {"edited onto its own name in another case", "A", "a", nullptr, ""},
        {"factor not a number", nullptr, "New", "abc",
         "Value for 'Perforation Factor' may be in wrong format or outside the range -1e+21 to 1e+21"},
        {"factor with seven decimals", nullptr, "New", "0.0807249",
         "Value for 'Perforation Factor' may be in wrong format or outside the range -1e+21 to 1e+21"},
        {"factor above the range", nullptr, "New", "2e21",
         "Value for 'Perforation Factor' may be in wrong format or outside the range -1e+21 to 1e+21"},
    };
    for (const auto& row : rows) {
        // A new model for each row, because accepted rows write into a record inside it: after the
        // row that edits A onto "a", the design under the key A carries the name "a".
        ml::ModelData model = smallModel();
        ml::ClusterDesign fresh = clusterDesign("fresh", 0.25);
        // An edited record must lie in the model's own map, as it does in the library, while a
        // record to add lies outside it. at() throws for a name the model does not have, so a
        // mistyped row fails instead of adding an entry unnoticed.
        ml::ClusterDesign* record = row.edited ? &model.clusterDesigns.at(row.edited) : &fresh;
        // Copied before the dialog opens, since an accepted dialog overwrites the name in place.
        const std::string before = record->name;
        ClusterDesignDlg dialog(&model, row.edited != nullptr, record, false, nullptr);
        namedChild<QLineEdit>(dialog, "clusterDesignNameEdt")->setText(QString::fromLatin1(row.name));
        // Without a factor in the row the field keeps the default 0.807249, whose six decimals
        // pass, so the rows about names are decided by the name alone.
        if (row.factor) namedChild<QLineEdit>(dialog, "perforationFactorEdt")->setText(QString::fromLatin1(row.factor));
        const Box box = pressOk(dialog);
        if (row.text.isEmpty()) {
            EXPECT_EQ(QDialog::Accepted, dialog.result()) << row.what << ": " << box.text.toStdString();
            EXPECT_EQ(row.name, record->name) << row.what;
            continue;
        }
        EXPECT_EQ(QStringLiteral("Invalid Entry"), box.title) << row.what;
        EXPECT_EQ(row.text, box.text) << row.what;
        EXPECT_NE(QDialog::Accepted, dialog.result()) << row.what;
        EXPECT_EQ(before, record->name) << row.what;
    }
    // a factor shown with more than six decimals is refused until retyped
    ml::ModelData model = smallModel();
    ml::ClusterDesign record = clusterDesign("New", 0.25);
    record.cluster.perforationFactor = 0.0807249;
    ClusterDesignDlg dialog(&model, false, &record, false, nullptr);
    // The field shows six significant digits. For a number below 0.1 that takes seven decimals,
    // one more than the check allows, so the dialog refuses a text it wrote itself.
    EXPECT_EQ(QStringLiteral("0.0807249"), namedChild<QLineEdit>(dialog, "perforationFactorEdt")->text());
    EXPECT_FALSE(pressOk(dialog).text.isEmpty());
    EXPECT_NE(QDialog::Accepted, dialog.result());
    namedChild<QLineEdit>(dialog, "perforationFactorEdt")->setText(QStringLiteral("0.080725"));
    // The same dialog is used again after the refusal. Six decimals pass, and the record takes the
    // retyped 0.080725 in place of 0.0807249.
    EXPECT_TRUE(pressOk(dialog).text.isEmpty());
    EXPECT_DOUBLE_EQ(0.080725, record.cluster.perforationFactor);
}

// One library dialog is taken through a cancelled add and edit, an add, a rename, a clone and a
// delete, and each step starts from the rows the last one left. The model is changed at once,
// while the signal waits until the dialog closes.
TEST(ClusterDesignLibrary, rowsAddEditDeleteCloneAndOneSignalOnClose) {
    ml::ModelData model = smallModel();
    // The table writes shape 1 as "Cylinder" and the default shape as "Sphere". Shape 2 also reads
    // "Sphere", although the record dialog checks neither button for it.
    model.clusterDesigns["A"].cluster.shape = 1;
    model.clusterDesigns["B"].cluster.shape = 2;
    model.clusterDesigns["B"].clusterVolumeHistory = true;
    // Declared outside the block because the connected lambda holds a reference to it and the
    // signal may come as late as the closing of the dialog.
    int changes = 0;
    {
        EditClusterDesignDlg dialog(&model, false, nullptr);
        QObject::connect(dialog.item(), &EditClusterDesignItem::clusterDesignPropertyChanged, [&] { ++changes; });
        EXPECT_EQ(QStringLiteral("Cluster Design Items Dialog"), dialog.windowTitle());
        QTableView* view = namedChild<QTableView>(dialog, "clusterDesignTableView");
        ASSERT_EQ(9, view->model()->columnCount());
        EXPECT_EQ(QStringLiteral("Radius(m)"), header(view, 2));
        EXPECT_EQ(QStringLiteral("Fract. Vol."), header(view, 8));
        ASSERT_EQ(3, view->model()->rowCount());
        // Rows in key order, upper case before lower case, with numbers at five decimals. The
        // "yes" in the last column of B is the volume history flag set above.
        const char* rows[3][9] = {
            {"A", "Cylinder", "0.25000", "yes", "1.00000", "no", "no", "no", "no"},
            {"B", "Sphere", "0.25000", "yes", "1.00000", "no", "no", "no", "yes"},
            {"b", "Sphere", "0.25000", "yes", "1.00000", "no", "no", "no", "no"},
        };
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 9; ++c)
                EXPECT_EQ(QString::fromLatin1(rows[r][c]), cellText(view, r, c)) << r << "," << c;

        // a cancelled add and a cancelled edit change nothing
        {
            // The answer must be in place before the click: the click opens a modal dialog and
            // does not return until that dialog has been closed.
            auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); });
            namedChild<QPushButton>(dialog, "addBt")->click();
        }
        {
            auto answer = answerWith<ClusterDesignDlg>([](ClusterDesignDlg& d) {
                namedChild<QDoubleSpinBox>(d, "radiusDsb")->setValue(7.0);
                namedChild<QPushButton>(d, "cancelBt")->click();
            });
            // Sends the view's signal directly, without mouse events. The row picks the design;
            // the column makes no difference, as the steps here use columns 4, 2 and 0.
            emit view->doubleClicked(view->model()->index(1, 4));
        }
        EXPECT_EQ(3u, model.clusterDesigns.size());
        EXPECT_DOUBLE_EQ(0.25, model.clusterDesigns["B"].cluster.radius);
        // an accepted add appends the design with the dialog's defaults
        {
            auto answer = answerWith<ClusterDesignDlg>([](ClusterDesignDlg& d) {
                // An added design starts on the model's first joint condition, and that text is
                // stored if the user leaves it.
                EXPECT_EQ(QStringLiteral("Weak= (0.10)"), namedChild<QComboBox>(d, "descriptionCb")->currentText());
                namedChild<QLineEdit>(d, "clusterDesignNameEdt")->setText(QStringLiteral("Perf"));
                namedChild<QPushButton>(d, "okBt")->click();
            });
            namedChild<QPushButton>(dialog, "addBt")->click();
        }
        // Asks with count() because operator[] on the map would insert a missing "Perf" and hide a
        // failed add.
        ASSERT_EQ(1u, model.clusterDesigns.count("Perf"));
        EXPECT_EQ("Weak= (0.10)", model.clusterDesigns["Perf"].installedJoint.description);
        EXPECT_EQ(12, model.clusterDesigns["Perf"].cluster.numberOfPerforations);
        // A new row goes to the bottom. In key order Perf would stand between B and b, so the
        // table and the map differ in order until the dialog is opened again.
        EXPECT_EQ(QStringLiteral("Perf"), cellText(view, 3, 0));
        // renaming A to C keeps its row in place and leaves one entry
        {
            auto answer = answerWith<ClusterDesignDlg>([](ClusterDesignDlg& d) {
                namedChild<QLineEdit>(d, "clusterDesignNameEdt")->setText(QStringLiteral("C"));
                namedChild<QDoubleSpinBox>(d, "radiusDsb")->setValue(0.5);
                namedChild<QPushButton>(d, "okBt")->click();
            });
            // Row 0 is A. The rename has to move the design to the key C in the map, drop the key
            // A and change the name inside the record, and the four checks below cover these
            // together with the row.
            emit view->doubleClicked(view->model()->index(0, 2));
        }
        EXPECT_EQ(QStringLiteral("C"), cellText(view, 0, 0));
        EXPECT_EQ(QStringLiteral("0.50000"), cellText(view, 0, 2));
        EXPECT_EQ(0u, model.clusterDesigns.count("A"));
        EXPECT_EQ("C", model.clusterDesigns.at("C").name);
        // clones of rows 1 and 2 come bottom up; then delete B and Perf
        selectOnly(view, {1, 2});
        // The rows are now C, B, b and Perf, so rows 1 and 2 are B and b. The clones go below
        // Perf, the lower row first: b's clone in row 4 and B's in row 5, six rows in all.
        namedChild<QPushButton>(dialog, "cloneBt")->click();
        ASSERT_EQ(6, view->model()->rowCount());
        EXPECT_TRUE(isCloneOf(cellText(view, 4, 0), QStringLiteral("b"))) << cellText(view, 4, 0).toStdString();
        EXPECT_TRUE(isCloneOf(cellText(view, 5, 0), QStringLiteral("B"))) << cellText(view, 5, 0).toStdString();
        EXPECT_EQ(1u, model.clusterDesigns.count(cellText(view, 5, 0).toStdString()));
        // B is the one design with this flag set, so finding it in the clone shows that the other
        // fields are copied along with the shape and radius.
        EXPECT_TRUE(model.clusterDesigns.at(cellText(view, 5, 0).toStdString()).clusterVolumeHistory);
        // Rows 1 and 3 are B and Perf. They are not adjacent on purpose: removing row 1 first
        // moves Perf up to row 2, so a delete that used the old row numbers from the top down
        // would take the wrong design.
        selectOnly(view, {1, 3});
        namedChild<QPushButton>(dialog, "deleteBt")->click();
        EXPECT_EQ(0u, model.clusterDesigns.count("B"));
        EXPECT_EQ(0u, model.clusterDesigns.count("Perf"));
        // Six rows less two leaves C, b and the two clones.
        EXPECT_EQ(4, view->model()->rowCount());
        EXPECT_EQ(4u, model.clusterDesigns.size());
        // The model has been changed several times by now, but nobody has been told yet; the one
        // report comes after OK.
        EXPECT_EQ(0, changes);
        namedChild<QPushButton>(dialog, "okButton")->click();
    }
    EXPECT_EQ(1, changes) << "once, however many changes";

    // field units: other headers, the same numbers; empty selections and
    // cancelled dialogs mark nothing
    changes = 0;
    {
        // A second dialog on the model the first one left, to see how the rows are rebuilt and
        // that nothing is reported when nothing is changed.
        EditClusterDesignDlg dialog(&model, true, nullptr);
        QObject::connect(dialog.item(), &EditClusterDesignItem::clusterDesignPropertyChanged, [&] { ++changes; });
        QTableView* view = namedChild<QTableView>(dialog, "clusterDesignTableView");
        EXPECT_EQ(QStringLiteral("Radius(ft)"), header(view, 2));
        EXPECT_EQ(QStringLiteral("Vol. Hist."), header(view, 8));
        // The keys now sort as B's clone, C, b and b's clone, so C has moved from row 0 to row 1.
        EXPECT_EQ(QStringLiteral("C"), cellText(view, 1, 0)) << "in key order again";
        EXPECT_EQ(QStringLiteral("0.50000"), cellText(view, 1, 2));
        // Nothing is selected in a newly opened table, so neither this click nor the next one has
        // a design to work on.
        namedChild<QPushButton>(dialog, "deleteBt")->click();
        namedChild<QPushButton>(dialog, "cloneBt")->click();
        auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("Cancel")); });
        emit view->doubleClicked(view->model()->index(0, 0));
    }
    EXPECT_EQ(0, changes);
    EXPECT_EQ(4u, model.clusterDesigns.size());
}

// The first part goes through the library's add, so the dialog opens on a record the library made;
// the rest builds dialogs directly. The least stress sets both the text shown and the direction
// stored.
TEST(StageDesignDialog, firstValuesLabelsAndTheLeastStress) {
    ml::ModelData model = smallModel();
    Parent parent;
    EditResourceStageDlg library(&model, false, &parent);
    // the add opens on the new record's values, shown within the boxes' ranges
    {
        auto answer = answerWith<StageDesignDlg>([](StageDesignDlg& d) {
            EXPECT_EQ(QStringLiteral("Stage Design Dialog"), d.windowTitle());
            EXPECT_TRUE(namedChild<QLineEdit>(d, "nameEdt")->text().isEmpty());
            EXPECT_EQ(1, namedChild<QSpinBox>(d, "noOfClustersSb")->value());
            EXPECT_TRUE(namedChild<QCheckBox>(d, "installVarResChk")->isChecked());
            // The box's least value is shown and, as the check after the add proves, also stored:
            // OK writes 0.001 although nobody typed it.
            EXPECT_DOUBLE_EQ(0.001, namedChild<QDoubleSpinBox>(d, "resolutionDsb")->value());
            EXPECT_DOUBLE_EQ(0.0, namedChild<QDoubleSpinBox>(d, "lengthDsb")->value());
            EXPECT_TRUE(namedChild<QRadioButton>(d, "dipDirMinStressRb")->isChecked());
            EXPECT_FALSE(namedChild<QDoubleSpinBox>(d, "dipDirDsb")->isEnabled());
            EXPECT_TRUE(namedChild<QCheckBox>(d, "createResLayersChk")->isChecked());
            EXPECT_DOUBLE_EQ(1.33, namedChild<QDoubleSpinBox>(d, "resolutionFactorDsb")->value());
            EXPECT_FALSE(namedChild<QDoubleSpinBox>(d, "dimensionFactorDsb")->isEnabled()) << "one layer";
            EXPECT_FALSE(namedChild<QDoubleSpinBox>(d, "widthDsb")->isEnabled());
            EXPECT_EQ(QStringLiteral("90.00000"), namedChild<QLineEdit>(d, "sigma3DipDirectionEdt")->text());
            EXPECT_EQ(QStringLiteral("Spacing between clusters (m)"),
                      namedChild<QLabel>(d, "spacingBetweenClusterLbl")->text());
            namedChild<QLineEdit>(d, "nameEdt")->setText(QStringLiteral("S1"));
            // The box is disabled, but setValue still works from code. OK has to ignore the 12 and
            // store the direction of the least stress, 90.
            namedChild<QDoubleSpinBox>(d, "dipDirDsb")->setValue(12.0);
            namedChild<QPushButton>(d, "okBt")->click();
        });
        namedChild<QPushButton>(library, "stagesAddBt")->click();
    }
    // Checked before the map is read with operator[], which would otherwise insert an empty design
    // under S1 and let the test go on with it.
    ASSERT_TRUE(model.stageDesigns.contains(QStringLiteral("S1")));
    const ml::StageDesign& s1 = model.stageDesigns[QStringLiteral("S1")];
    EXPECT_DOUBLE_EQ(0.001, s1.resolution());
    EXPECT_EQ(ml::StageDesign::FromSigma3, s1.resolutionDipDirectionType);
    EXPECT_DOUBLE_EQ(90.0, s1.resolutionDipDirection()) << "the least stress's, not the typed one";
    EXPECT_TRUE(s1.createResolutionLayers);
    EXPECT_EQ(1.33, s1.layerResolutionFactor);

    ml::StageDesign record = stageDesign("x");
    record.spacingBetweenClusters = 12.5;
    // The flags come in another order than in the cluster design dialog: here field units stand
    // before the edit flag, and both follow the record. The compiler cannot tell them apart, so
    // check the order when copying a call.
    StageDesignDlg field(&model, &model.stageDesigns, &record, true, false, nullptr);
    StageDesignDlg si(&model, &model.stageDesigns, &record, false, false, nullptr);
    // Four of the lengths and the width switch go from metres to feet; the resolution goes from
    // centimetres to inches.
    expectUnitTexts({
        {namedChild<QLabel>(si, "spacingBetweenClusterLbl"), namedChild<QLabel>(field, "spacingBetweenClusterLbl"),
         "Spacing between clusters (m)", "Spacing between clusters (ft)"},
        {namedChild<QLabel>(si, "resolutionLbl"), namedChild<QLabel>(field, "resolutionLbl"), "Resolution (cm)",
         "Resolution (in)"},
        {namedChild<QLabel>(si, "lengthLb"), namedChild<QLabel>(field, "lengthLb"), "Length (m)", "Length (ft)"},
        {namedChild<QLabel>(si, "heightLb"), namedChild<QLabel>(field, "heightLb"), "Height (m)", "Height (ft)"},
        {namedChild<QLabel>(si, "firstLayerDimensionLbl"), namedChild<QLabel>(field, "firstLayerDimensionLbl"),
         "First layer thickness (m)", "First layer thickness (ft)"},
        {namedChild<QCheckBox>(si, "overrideWidthChk"), namedChild<QCheckBox>(field, "overrideWidthChk"),
         "Override calculated width (m)", "Override calculated width (ft)"},
    });
    // As with cluster designs, the flag changes the label and leaves the number alone.
    EXPECT_DOUBLE_EQ(12.5, namedChild<QDoubleSpinBox>(field, "spacingBetweenClusterDsb")->value());

    // the least principal stress gives the direction; ties fall to Sigma1
    const struct {
        double m1, m2, m3;
        const char* shown;
    } stresses[] = {
        {30, 20, 10, "90.00000"},
        {10, 5, 20, "135.00000"},
        {30, 10, 10, "45.00000"},
        {10, 10, 10, "45.00000"},
        {0, 0, 0, "Stress not initialized"},
    };
    // Only the magnitudes change; the directions stay 45, 135 and 90 from the small model. With
    // 10, 5, 20 the second stress is least and gives 135. With 30, 10, 10 no single stress is
    // least, so the text is Sigma1's 45. Three zeros count as no stress at all.
    for (const auto& s : stresses) {
        model.sigma1.x() = s.m1;
        model.sigma2.x() = s.m2;
        model.sigma3.x() = s.m3;
        // A new dialog for each row, opened after the stresses are set, so the text is worked out
        // from the values of that row.
        StageDesignDlg d(&model, &model.stageDesigns, &record, false, false, nullptr);
        EXPECT_EQ(QString::fromLatin1(s.shown), namedChild<QLineEdit>(d, "sigma3DipDirectionEdt")->text())
            << s.m1 << s.m2 << s.m3;
    }
}

// The first part shows which cluster design the dialog settles on and that OK stores it; the
// second walks through the switches that open and close the fields.
TEST(StageDesignDialog, clusterDesignChoiceAndEnabledFields) {
    // the stored name when listed, else the second entry; fewer than two, none
    const struct {
        std::vector<const char*> designs;
        const char* stored;
        const char* shown;
    } choices[] = {
        {{"A", "B", "C"}, "C", "C"},
        {{"A", "B", "C"}, "c", "B"},
        {{"A"}, "X", ""},
        {{}, "X", ""},
    };
    for (const auto& c : choices) {
        // An empty model, so the combo box offers exactly the designs of the row. It has no
        // stresses either, and OK passes because stageDesign() picks the user-input direction.
        ml::ModelData model;
        for (const char* n : c.designs)
            model.clusterDesigns[n] = clusterDesign(n, 1);
        ml::StageDesign record = stageDesign("S");
        record.clusterDesignName = c.stored;
        StageDesignDlg d(&model, &model.stageDesigns, &record, false, false, nullptr);
        // There is no blank entry in front of the designs, so the second entry is the second
        // design in key order.
        EXPECT_EQ(int(c.designs.size()), namedChild<QComboBox>(d, "clusterDesignCb")->count());
        EXPECT_EQ(QString::fromLatin1(c.shown), namedChild<QComboBox>(d, "clusterDesignCb")->currentText()) << c.stored;
        pressOk(d);
        ASSERT_EQ(QDialog::Accepted, d.result());
        // OK stores what is shown, even if the user chose nothing. A stored "c" is not found
        // beside "C" and becomes "B", the second entry; with one design or none a stored "X"
        // becomes empty.
        EXPECT_EQ(c.shown, record.clusterDesignName) << c.stored;
    }

    ml::ModelData model = smallModel();
    ml::StageDesign record = stageDesign("S");
    // With the install switch off but the width override on, the checks can tell which fields
    // follow the install switch and which follow a setting of their own.
    record.installVariableResolution = false;
    record.overrideWidth = true;
    record.createResolutionLayers = true;
    record.numberOfResolutionLayers = 1;
    StageDesignDlg d(&model, &model.stageDesigns, &record, false, false, nullptr);
    // The width field follows the override alone, so it is open while the override's own check box
    // is closed by the install switch.
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(d, "widthDsb")->isEnabled());
    EXPECT_FALSE(namedChild<QCheckBox>(d, "overrideWidthChk")->isEnabled());
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(d, "dipDirDsb")->isEnabled()) << "user input, whatever the install flag";
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(d, "resolutionDsb")->isEnabled());
    // The whole group is disabled, and Qt disables the widgets in a group box with it.
    EXPECT_FALSE(namedChild<QGroupBox>(d, "nestGb")->isEnabled());
    namedChild<QCheckBox>(d, "installVarResChk")->setChecked(true);
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(d, "resolutionDsb")->isEnabled());
    EXPECT_TRUE(namedChild<QSpinBox>(d, "numberOfResLayersSb")->isEnabled());
    // The dimension factor needs a second layer, and the record has one. The steps below raise the
    // count to 2 and lower it to 1 again to see the field follow in both directions.
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(d, "dimensionFactorDsb")->isEnabled());
    namedChild<QSpinBox>(d, "numberOfResLayersSb")->setValue(2);
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(d, "dimensionFactorDsb")->isEnabled());
    namedChild<QSpinBox>(d, "numberOfResLayersSb")->setValue(1);
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(d, "dimensionFactorDsb")->isEnabled());
    // The direction can be typed only with the user-input choice; the clusters' average closes the
    // field, as the least stress does.
    namedChild<QRadioButton>(d, "dipDirClustAvegRb")->setChecked(true);
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(d, "dipDirDsb")->isEnabled());
    namedChild<QCheckBox>(d, "createResLayersChk")->setChecked(false);
    EXPECT_FALSE(namedChild<QDoubleSpinBox>(d, "firstLayerDimensionDsb")->isEnabled());
}

// One dialog is filled in completely and accepted; then a table of rows tries names and
// directions, each on a new model.
TEST(StageDesignDialog, okWritesTheRecordAndRefusalsAsATable) {
    ml::ModelData model = smallModel();
    // Must be in the model before the dialog is built, or the combo box has no "Perf" to select.
    model.clusterDesigns["Perf"] = clusterDesign("Perf", 1);
    ml::StageDesign record = stageDesign("New");
    record.numberOfResolutionLayers = 150; // clamped to 99
    StageDesignDlg dialog(&model, &model.stageDesigns, &record, false, false, nullptr);
    namedChild<QComboBox>(dialog, "clusterDesignCb")->setCurrentText(QStringLiteral("Perf"));
    namedChild<QSpinBox>(dialog, "noOfClustersSb")->setValue(3);
    // The box takes negative spacings, and the sign must reach the record unchanged.
    namedChild<QDoubleSpinBox>(dialog, "spacingBetweenClusterDsb")->setValue(-15.0);
    namedChild<QCheckBox>(dialog, "installVarResChk")->setChecked(true);
    namedChild<QCheckBox>(dialog, "overrideWidthChk")->setChecked(true);
    namedChild<QDoubleSpinBox>(dialog, "resolutionDsb")->setValue(50.0);
    namedChild<QDoubleSpinBox>(dialog, "lengthDsb")->setValue(20.0);
    namedChild<QDoubleSpinBox>(dialog, "heightDsb")->setValue(10.0);
    namedChild<QDoubleSpinBox>(dialog, "widthDsb")->setValue(5.0);
    namedChild<QRadioButton>(dialog, "dipDirUserInputRb")->setChecked(true);
    namedChild<QDoubleSpinBox>(dialog, "dipDirDsb")->setValue(33.0);
    namedChild<QCheckBox>(dialog, "createResLayersChk")->setChecked(true);
    namedChild<QDoubleSpinBox>(dialog, "resolutionFactorDsb")->setValue(1.5);
    namedChild<QDoubleSpinBox>(dialog, "firstLayerDimensionDsb")->setValue(2.0);
    namedChild<QDoubleSpinBox>(dialog, "dimensionFactorDsb")->setValue(1.25);
    pressOk(dialog);
    ASSERT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ("Perf", record.clusterDesignName);
    // Counts, flags and the direction type are cast to double for the common loop. The type 1 is
    // the user input chosen above, and the layers read 99 because the 150 in the record did not
    // fit the box.
    const struct {
        const char* field;
        double stored;
        double expected;
    } numbers[] = {
        {"clusters", double(record.numberOfClusters), 3},
        {"spacing", record.spacingBetweenClusters, -15},
        {"install", double(record.installVariableResolution), 1},
        {"override", double(record.overrideWidth), 1},
        {"resolution", record.resolution(), 50},
        {"length", record.resolutionLength(), 20},
        {"height", record.resolutionHeight(), 10},
        {"width", record.resolutionWidth(), 5},
        {"direction type", double(record.resolutionDipDirectionType), 1},
        {"direction", record.resolutionDipDirection(), 33},
        {"layers", double(record.numberOfResolutionLayers), 99},
        {"layer resolution factor", record.layerResolutionFactor, 1.5},
        {"first layer", record.firstLayerDimension, 2},
        {"dimension factor", record.layerDimensionFactor, 1.25},
    };
    for (const auto& n : numbers)
        EXPECT_DOUBLE_EQ(n.expected, n.stored) << n.field;

    const QString taken = QStringLiteral(
        "There is another Stage with the same name in the database.\nPlease enter a different name or quit.");
    const QString noStress =
        QStringLiteral("You selected 'Minimum Stress direction' but it seems that the stress tensor was not set on tab "
                       "'MainRock/Stress'.\nPlease populate the stress tensor before making this selection.");
    // The stress column says whether the stresses are set and the direction column names the radio
    // button to check. Of the three directions only the least stress is refused without stresses;
    // the other two are accepted.
    const struct {
        const char* what;
        const char* edited; // the library's design edited, null to add
        const char* name;
        bool stress;
        const char* direction;
        QString text; // empty: accepted
    } rows[] = {
        {"empty name", nullptr, "", true, "dipDirUserInputRb", "You must enter a Stage name"},
        {"new name taken", nullptr, "B", true, "dipDirUserInputRb", QStringLiteral("Unable to add entry. ") + taken},
        {"new name in another case", nullptr, "a", true, "dipDirUserInputRb", ""},
        {"edited onto another name ignoring case", "b", "A", true, "dipDirUserInputRb", taken},
        {"edited onto its own name in another case", "A", "a", true, "dipDirUserInputRb", ""},
        {"least stress without stresses", nullptr, "New", false, "dipDirMinStressRb", noStress},
        {"user input without stresses", nullptr, "New", false, "dipDirUserInputRb", ""},
        {"clusters' average without stresses", nullptr, "New", false, "dipDirClustAvegRb", ""},
    };
    for (const auto& row : rows) {
        ml::ModelData m = smallModel();
        // The magnitudes are 0 but the dip direction is 45, so the refusal has to come from the
        // magnitudes: a direction alone does not count as a stress tensor.
        if (!row.stress) m.sigma1 = m.sigma2 = m.sigma3 = DVect3(0, 45, 0);
        ml::StageDesign fresh = stageDesign("fresh");
        // The edited names exist in the small model, so operator[] finds the design and adds none.
        // The dialog works on the entry in the map itself, not on a copy.
        ml::StageDesign* target = row.edited ? &m.stageDesigns[QString::fromLatin1(row.edited)] : &fresh;
        const std::string before = target->name;
        StageDesignDlg d(&m, &m.stageDesigns, target, false, row.edited != nullptr, nullptr);
        namedChild<QLineEdit>(d, "nameEdt")->setText(QString::fromLatin1(row.name));
        // Set for each row, so the result does not depend on the direction the record came with.
        namedChild<QRadioButton>(d, row.direction)->setChecked(true);
        const Box box = pressOk(d);
        if (row.text.isEmpty()) {
            EXPECT_EQ(QDialog::Accepted, d.result()) << row.what << ": " << box.text.toStdString();
            EXPECT_EQ(row.name, target->name) << row.what;
            continue;
        }
        EXPECT_EQ(QStringLiteral("Invalid Entry"), box.title) << row.what;
        EXPECT_EQ(row.text, box.text) << row.what;
        EXPECT_NE(QDialog::Accepted, d.result()) << row.what;
        EXPECT_EQ(before, target->name) << row.what;
    }
}

// Follows one library dialog in field units through an edit, a rename, a clone and a delete, and
// looks at the well stages after it has closed. Stages refer to a design by name, which is why a
// delete and a rename affect them differently.
TEST(StageDesignLibrary, rowsEditDeleteWithWellStagesAndClone) {
    ml::ModelData model = smallModel();
    ml::StageDesign& a = model.stageDesigns[QStringLiteral("A")];
    a.numberOfClusters = 3;
    a.spacingBetweenClusters = 15;
    a.installVariableResolution = true;
    // resolution() hands back a reference, so the value is set through the same call that reads
    // it.
    a.resolution() = 50;
    a.overrideWidth = false;
    // The small model has no cluster design of this name. The table shows the stored name as it
    // is, without looking it up.
    a.clusterDesignName = "Perf";
    ml::WellGeometry well;
    // Two stages use B and one uses A, so deleting B has to remove stages on both sides of one
    // that stays.
    for (const char* design : {"B", "A", "B"}) {
        ml::StageMeasureDepth stage;
        stage.stageDesignName = QString::fromLatin1(design);
        stage.stageName = QStringLiteral("stage");
        well.stages.push_back(stage);
    }
    model.wellGeometries["W1"] = well;
    {
        Parent parent;
        EditResourceStageDlg dialog(&model, true, &parent);
        EXPECT_EQ(QStringLiteral("Edit Stage Design Items"), dialog.windowTitle());
        EXPECT_EQ(QStringLiteral("Stages"), namedChild<QGroupBox>(dialog, "stagesGb")->title());
        QTableView* view = namedChild<QTableView>(dialog, "stagesTableView");
        ASSERT_EQ(10, view->model()->columnCount());
        EXPECT_EQ(QStringLiteral("Spacing"), header(view, 3));
        EXPECT_EQ(QStringLiteral("Resolution(in)"), header(view, 5));
        EXPECT_EQ(QStringLiteral("Res. Wid(ft)"), header(view, 9));
        ASSERT_EQ(3, view->model()->rowCount());
        // Numbers have three decimals here, five in the cluster table. The headers say inches and
        // feet, yet the spacing 15 and the resolution 50 are the stored numbers, not converted.
        const char* row0[] = {"A", "Perf", "3", "15.000", "yes", "50.000", "0.000", "0.000", "no", "0.000"};
        for (int c = 0; c < 10; ++c)
            EXPECT_EQ(QString::fromLatin1(row0[c]), cellText(view, 0, c)) << c;
        EXPECT_EQ(QStringLiteral("B"), cellText(view, 1, 0));
        EXPECT_EQ(QStringLiteral("b"), cellText(view, 2, 0));

        // a cancelled edit leaves the design exactly as it was
        {
            auto answer = answerWith<StageDesignDlg>([](StageDesignDlg& d) {
                namedChild<QDoubleSpinBox>(d, "spacingBetweenClusterDsb")->setValue(99);
                namedChild<QPushButton>(d, "cancelBt")->click();
            });
            emit view->doubleClicked(view->model()->index(0, 3));
        }
        EXPECT_DOUBLE_EQ(15.0, model.stageDesigns[QStringLiteral("A")].spacingBetweenClusters);
        // renaming A to C keeps its row in place
        {
            // Accepting writes the shown cluster design too. The list offers A, B and b but not
            // "Perf", so by the rule tested above the design now refers to B; the checks below
            // look at values that a rename leaves alone.
            auto answer = answerWith<StageDesignDlg>([](StageDesignDlg& d) {
                namedChild<QLineEdit>(d, "nameEdt")->setText(QStringLiteral("C"));
                namedChild<QPushButton>(d, "okBt")->click();
            });
            emit view->doubleClicked(view->model()->index(0, 0));
        }
        EXPECT_EQ(QStringLiteral("C"), cellText(view, 0, 0));
        EXPECT_FALSE(model.stageDesigns.contains(QStringLiteral("A")));
        EXPECT_EQ("C", model.stageDesigns[QStringLiteral("C")].name);
        EXPECT_EQ(3, model.stageDesigns[QStringLiteral("C")].numberOfClusters);
        // clones bottom up, then delete B with the well stages that use it
        selectOnly(view, {0, 2});
        // Rows 0 and 2 are C and b. The lower row is cloned first, so b's clone lands in row 3 and
        // C's in row 4.
        namedChild<QPushButton>(dialog, "stagesCloneBt")->click();
        ASSERT_EQ(5, view->model()->rowCount());
        EXPECT_TRUE(isCloneOf(cellText(view, 3, 0), QStringLiteral("b")));
        EXPECT_TRUE(isCloneOf(cellText(view, 4, 0), QStringLiteral("C")));
        EXPECT_EQ(15.0, model.stageDesigns[cellText(view, 4, 0)].spacingBetweenClusters);
        // Row 1 is still B, since clones are added below the rows already there.
        selectOnly(view, {1});
        namedChild<QPushButton>(dialog, "stagesDeleteBt")->click();
        EXPECT_FALSE(model.stageDesigns.contains(QStringLiteral("B")));
        EXPECT_EQ(4, view->model()->rowCount());
        EXPECT_EQ(4, model.stageDesigns.size());
        namedChild<QPushButton>(dialog, "okButton")->click();
    }
    // Of the three stages B, A, B the two of B went with their design. The one left still says A,
    // a name no design has had since the rename to C.
    ASSERT_EQ(1, model.wellGeometries["W1"].stages.size());
    EXPECT_EQ(QStringLiteral("A"), model.wellGeometries["W1"].stages[0].stageDesignName)
        << "stages of other designs stay, renamed designs are not followed";
}

// This library reports each change as it happens, while the cluster library waits until it closes.
// The steps share one dialog and run in order, so a new step must fit the rows and the selection
// left by the one before.
TEST(StageDesignLibrary, everyChangeOfTheLibraryIsReported) {
    ml::ModelData model = smallModel();
    EditResourceStageDlg dialog(&model, false, nullptr);
    QTableView* view = namedChild<QTableView>(dialog, "stagesTableView");
    // The spy adds up over the whole test, so the numbers in the table are running totals; a step
    // that must report nothing repeats the number before it.
    QSignalSpy changes(dialog.item(), &StageItem::stageDesignsChanged);
    const struct {
        const char* what;
        std::function<void()> act;
        int reports; // so far
    } steps[] = {
        {"a cancelled edit",
         [&] {
             auto answer =
                 answerWith<StageDesignDlg>([](StageDesignDlg& d) { namedChild<QPushButton>(d, "cancelBt")->click(); });
             emit view->doubleClicked(view->model()->index(0, 0));
         },
         0},
        {"an edit",
         [&] {
             // The dialog is accepted without a change and still counts as an edit: OK is what is
             // reported, not a difference in the values.
             auto answer =
                 answerWith<StageDesignDlg>([](StageDesignDlg& d) { namedChild<QPushButton>(d, "okBt")->click(); });
             // Sending the signal selects no row, so the clone step that follows does start
             // without a selection.
             emit view->doubleClicked(view->model()->index(0, 0));
         },
         1},
        {"a clone without a selection", [&] { namedChild<QPushButton>(dialog, "stagesCloneBt")->click(); }, 1},
        {"a clone",
         [&] {
             selectOnly(view, {0});
             namedChild<QPushButton>(dialog, "stagesCloneBt")->click();
         },
         2},
        {"a delete",
         [&] {
             selectOnly(view, {1});
             namedChild<QPushButton>(dialog, "stagesDeleteBt")->click();
         },
         3},
        {"a delete without a selection",
         [&] {
             // Cleared here so that the step does not depend on which row the view selects after
             // the delete before it.
             view->clearSelection();
             namedChild<QPushButton>(dialog, "stagesDeleteBt")->click();
         },
         3},
        {"an import", [&] { dialog.item()->importFrom(QStringLiteral(DRAVO_TEMPLATE)); }, 4},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(step.reports, changes.count()) << step.what;
    }
}

namespace {

using ClusterLibraryImport = ShellFixture;

} // namespace

// The project template holds one cluster design and one stage design.
TEST_F(ClusterLibraryImport, bothLibrariesOfTheTemplateComeInAndATakenNameIsCloned) {
    // The file is read twice over: directly into a second model, which serves as the reference,
    // and through the import of each library dialog.
    const QString sample = QStringLiteral(DRAVO_TEMPLATE);
    ml::ModelData other;
    ASSERT_TRUE(readDatasetFile(sample, other));
    // Asserted before begin() is dereferenced and the first key taken below; on an empty map
    // neither would be valid.
    ASSERT_EQ(1u, other.clusterDesigns.size());
    ASSERT_TRUE(other.clusterDesigns.begin()->second.clusterVolumeHistory);
    ASSERT_EQ(1, other.stageDesigns.size());
    // Both names refer into the second model, which is not changed by the imports, so they keep
    // the template's own values for the comparisons below.
    const auto& [clusterName, design] = *other.clusterDesigns.begin();
    const QString stageName = other.stageDesigns.firstKey();

    ml::ModelData model = smallModel();
    int changes = 0;
    {
        EditClusterDesignDlg dialog(&model, false, nullptr);
        QObject::connect(dialog.item(), &EditClusterDesignItem::clusterDesignPropertyChanged, [&] { ++changes; });
        QTableView* view = namedChild<QTableView>(dialog, "clusterDesignTableView");
        dialog.importFrom(sample);
        // The three designs of the small model and the one from the template, whose name is not
        // among them, so the first import needs no clone.
        ASSERT_EQ(4u, model.clusterDesigns.size());
        EXPECT_EQ(QString::fromStdString(clusterName), cellText(view, 3, 0)) << "below the rows there";
        // Makes the design in the model differ from the one in the file. After the second import
        // the 42 must still be there and the clone must hold the file's value, which shows that a
        // taken name neither overwrites nor copies the entry in the model.
        model.clusterDesigns.at(clusterName).jointRadiusFactor = 42.0;
        dialog.importFrom(sample);
        ASSERT_EQ(5u, model.clusterDesigns.size());
        const QString clone = cellText(view, 4, 0);
        EXPECT_TRUE(isCloneOf(clone, QString::fromStdString(clusterName))) << clone.toStdString();
        const ml::ClusterDesign& copy = model.clusterDesigns.at(clone.toStdString());
        // The clone's new name must be the key and also stand inside the record.
        EXPECT_EQ(clone.toStdString(), copy.name);
        EXPECT_DOUBLE_EQ(design.jointRadiusFactor, copy.jointRadiusFactor);
        EXPECT_EQ(design.installedJoint.description, copy.installedJoint.description);
        EXPECT_EQ(design.installedJoint.aperture, copy.installedJoint.aperture);
        EXPECT_EQ(design.clusterPressureHistory, copy.clusterPressureHistory);
        EXPECT_DOUBLE_EQ(42.0, model.clusterDesigns.at(clusterName).jointRadiusFactor) << "the one there stays";
        EXPECT_EQ(3, model.stageDesigns.size()) << "stage designs stay behind";
    }
    EXPECT_EQ(0, changes) << "an import alone marks nothing";

    EditResourceStageDlg stages(&model, false, nullptr);
    QTableView* view = namedChild<QTableView>(stages, "stagesTableView");
    stages.item()->importFrom(sample);
    stages.item()->importFrom(sample);
    // Three designs, one import under its own name and one as a clone make five.
    ASSERT_EQ(5, model.stageDesigns.size());
    EXPECT_EQ(stageName, cellText(view, 3, 0));
    EXPECT_TRUE(isCloneOf(cellText(view, 4, 0), stageName)) << cellText(view, 4, 0).toStdString();
    EXPECT_EQ(cellText(view, 4, 0).toStdString(), model.stageDesigns[cellText(view, 4, 0)].name);
    // The clone still names the cluster design that the template's stage design uses; importing a
    // stage design does not rename that reference.
    EXPECT_EQ(other.stageDesigns.first().clusterDesignName, model.stageDesigns[cellText(view, 4, 0)].clusterDesignName);
    // Still the five from the cluster part: the stage import brings in no cluster designs.
    EXPECT_EQ(5u, model.clusterDesigns.size());

    // the stage import's prompt: parented to the table, in the stored folder
    QTemporaryDir dir;
    // Stored before the import button is used, because the prompt takes its starting folder from
    // this setting. The temporary folder stands for the last one used and is deleted when the test
    // ends.
    QSettings().setValue(QStringLiteral("HfGui/path"), dir.path());
    expectDatasetPrompt(namedChild<QPushButton>(stages, "stagesImportBt"), dir.path());
    // The prompt alone brings nothing in, so the count from the two direct imports stands.
    EXPECT_EQ(5, model.stageDesigns.size());
}

// First opens and closes both libraries through the window's signals, which must leave the dataset
// unchanged, then adds a cluster design through the same route and expects the change mark.
TEST_F(ClusterLibraryImport, launchersOpenTheLibrariesAndAClusterDesignChangeMarksTheDataset) {
    // The row counts are taken from the global model when the table is built, which is early
    // enough because nothing is added until after the loop.
    const struct {
        void (HfMainWindow::*signal)();
        const char* title;
        const char* table;
        int rows;
    } rows[] = {
        {&HfMainWindow::emitEditClusterDesign, "Cluster Design Items Dialog", "clusterDesignTableView",
         int(globalModelData.clusterDesigns.size())},
        {&HfMainWindow::emitEditResourceStageDesign, "Edit Stage Design Items", "stagesTableView",
         int(globalModelData.stageDesigns.size())},
    };
    for (const auto& row : rows) {
        const LaunchedLibrary seen = launchLibrary(*window, row.signal, row.table);
        EXPECT_EQ(QString::fromLatin1(row.title), seen.title);
        EXPECT_TRUE(seen.modal) << row.title;
        EXPECT_EQ(row.rows, seen.rows) << row.title;
    }
    EXPECT_FALSE(manager()->isChanged()) << "closing alone changes nothing";

    // an added cluster design marks the dataset changed once the library closes
    const size_t before = globalModelData.clusterDesigns.size();
    {
        // Two modal dialogs are nested here. This answer runs inside the library's dialog; the one
        // for the record dialog is set up within it, before the add button opens that dialog.
        auto answer = modal::answer([](QWidget* w) {
            auto* library = qobject_cast<EditClusterDesignDlg*>(w);
            // A failed ASSERT only leaves the lambda, not the test, and needs a function returning
            // void.
            ASSERT_NE(nullptr, library);
            auto add = answerWith<ClusterDesignDlg>([](ClusterDesignDlg& d) {
                namedChild<QLineEdit>(d, "clusterDesignNameEdt")->setText(QStringLiteral("Launched"));
                namedChild<QPushButton>(d, "okBt")->click();
            });
            // Returns once the record dialog has been accepted, so the design is in the model
            // before the library is closed by the next line.
            namedChild<QPushButton>(*library, "addBt")->click();
            namedChild<QPushButton>(*library, "okButton")->click();
        });
        // Does not return until the library has closed, so the answer above must exist by then and
        // the checks below see the finished state.
        emit window->emitEditClusterDesign();
    }
    EXPECT_EQ(before + 1, globalModelData.clusterDesigns.size());
    EXPECT_TRUE(manager()->isChanged());
    // The global model outlives this window, so the added design is taken out again for the tests
    // that follow. This does not take back the change mark.
    globalModelData.clusterDesigns.erase("Launched");
    // The dataset is still marked as changed, so closing the window asks a question that something
    // has to answer. The window is therefore reset here, while this answer exists; it ends with
    // the test body, before the fixture's teardown.
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); }); // the exit question
    window.reset();
}

// The stage library is tested with a delete where the cluster library was tested with an add; here
// the mark comes from a report made during the change.
TEST_F(ClusterLibraryImport, aStageDesignChangeMarksTheDataset) {
    ml::StageDesign design;
    design.name = "Launched";
    // Put straight into the global model, past the library, so the dataset stays unmarked and a
    // mark seen later must come from the delete.
    globalModelData.stageDesigns.insert(QStringLiteral("Launched"), design);
    EXPECT_FALSE(manager()->isChanged());
    {
        auto answer = modal::answer([](QWidget* w) {
            auto* library = qobject_cast<EditResourceStageDlg*>(w);
            ASSERT_NE(nullptr, library);
            // Row 0 has to be the design inserted above, so its key must sort first among the
            // stage designs of the global model. If the model starts with designs of its own, look
            // the row up by name.
            selectOnly(namedChild<QTableView>(*library, "stagesTableView"), {0});
            namedChild<QPushButton>(*library, "stagesDeleteBt")->click();
            namedChild<QPushButton>(*library, "okButton")->click();
        });
        emit window->emitEditResourceStageDesign();
    }
    // The delete has removed what the test inserted, so no other cleaning up of the global model
    // is needed.
    EXPECT_FALSE(globalModelData.stageDesigns.contains(QStringLiteral("Launched")));
    EXPECT_TRUE(manager()->isChanged());
    // Set up before the reset for the same reason as in the test above: the marked dataset brings
    // up the question while the window is being destroyed.
    auto answer = modal::answer([](QWidget* w) { modal::press(w, QStringLiteral("No")); }); // the exit question
    window.reset();
}
