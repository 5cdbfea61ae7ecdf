// The seam dialog and the seam table that runs it: the first values and
// unit texts, the record written by Save, the two refusals, the DXF seam,
// the form's sub-lattice box and the table rows that follow the dialog.

#include "SeamGuiItem.h"

#include "ModalAnswer.h"
#include "NamedWidget.h"
#include "OkAnswer.h"

#include "dialogs/SeamEditDlg.h"
#include "model/ModelData.h"
#include "model/SeamDXF.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

namespace ml = morvellattice;

namespace {

// The four one-line lookups bind a widget type to an object name and pass the name on unchanged,
// so a check reads as a name and an expected value. Renaming a widget in a dialog breaks every
// test line that spells its name.
QDoubleSpinBox* number(const QWidget& d, const char* name) { return namedChild<QDoubleSpinBox>(d, name); }
QCheckBox* box(const QWidget& d, const char* name) { return namedChild<QCheckBox>(d, name); }
QComboBox* combo(const QWidget& d, const char* name) { return namedChild<QComboBox>(d, name); }
QLabel* label(const QWidget& d, const char* name) { return namedChild<QLabel>(d, name); }
// Used where a test holds the dialog itself. The table test gets its dialog as a plain QWidget
// from the modal callback and presses by the caption "Save" instead.
QPushButton* saveButton(const QWidget& d) { return namedChild<QPushButton>(d, "seamSaveBt"); }

// Every test starts from two materials and one closed-volume seam at index 0, with the seam number
// and the counter both at 7. googletest builds a new fixture for each test, so what one test saves
// doesn't reach the next. The expected sizes, indexes and numbers (8 for the next seam) all count
// from this state.
struct SeamDialog : testing::Test {
    void SetUp() override {
        ml::MaterialProperty shale;
        // Both leak-off values are non-zero so that the edit test can find them again in the label
        // texts, 2.5e-5 as "2.50000e-05" and 0.001 as "1.00000e-03".
        shale.carterLeakOff = 2.5e-5;
        shale.carterSpurtLoss = 0.001;
        model.materials["shale"] = shale;
        // Inserted after shale, yet expected at index 0 of the material list, which shows that the
        // list is sorted.
        model.materials["granite"] = ml::MaterialProperty();
        auto* seam = new ml::Seam;
        seam->setLabel(QStringLiteral("upper"));
        seam->setMaterial("shale");
        seam->setSeamType(ml::Seam::ClosedVolume);
        seam->setShape(ml::Seam::Cylinder);
        seam->setOrigin(DVect3(10, 20, -30));
        seam->setLength(40);
        // For a cylinder the dialog labels this field "Arc (a)", so the 90 appears in the width
        // spin box as an arc.
        seam->setWidth(90);
        seam->setThickness(3);
        seam->setSpringModel(QStringLiteral("Default Model"));
        seam->setSeamId(7);
        model.seams.push_back(seam);
        // The counter equals the highest number in use: a new seam gets 8, and an edit must leave
        // the counter at 7.
        model.seamIdCounter = 7;
    }
    // The seam dialog of a new seam, with a material chosen.
    static void chooseMaterial(const QWidget& d, const char* name) {
        QComboBox* materials = combo(d, "seamMaterialCb");
        // findText gives -1 for an unknown name, which would silently clear the choice, so callers
        // pass a name that SetUp put into the model.
        materials->setCurrentIndex(materials->findText(QString::fromLatin1(name)));
    }
    ml::ModelData model;
};

} // namespace

// Index -1 asks for a new seam, so the values are the dialog's own defaults. The value checks are
// the same in both passes: the unit flag changes the texts, not the numbers.
TEST_F(SeamDialog, aNewSeamShowsItsDefaultsAndTheUnitTexts) {
    const struct {
        bool fieldUnits;
        const char *stress, *constant, *elevation, *gradient, *reference;
    } cases[] = {
        {false, "In-situ stress (MPa) - Gradient (MPa/m)", "Constant pressure (MPa)", "Elevation of ref. point (m) *",
         "Gradient pressure (MPa/m)", "Reference point (m) and orientation (degree)"},
        {true, "In-situ stress (psi) - Gradient (psi/f)", "Constant pressure (psi)", "Elevation of ref. point (ft) *",
         "Gradient pressure (psi/ft)", "Reference point (ft) and orientation (degree)"},
    };
    for (const auto& c : cases) {
        SeamEditDlg d(true, &model, -1, c.fieldUnits, nullptr);
        EXPECT_EQ(QStringLiteral("Seam Properties"), d.windowTitle());
        EXPECT_EQ(QString::fromLatin1(c.stress), namedChild<QGroupBox>(d, "stressGb")->title());
        EXPECT_EQ(QString::fromLatin1(c.constant), label(d, "constantPressureLbl")->text());
        EXPECT_EQ(QString::fromLatin1(c.elevation), label(d, "presGradElevationLbl")->text());
        EXPECT_EQ(QString::fromLatin1(c.gradient), box(d, "gradientPressureChk")->text());
        EXPECT_EQ(QString::fromLatin1(c.reference), namedChild<QGroupBox>(d, "refPointAndOrientationGb")->title());

        // Nothing is preselected, so a new seam can't be saved before a material is chosen.
        EXPECT_EQ(-1, combo(d, "seamMaterialCb")->currentIndex());
        EXPECT_EQ(QStringLiteral("granite"), combo(d, "seamMaterialCb")->itemText(0)) << "sorted by name";
        // With the infinite plane checked, shape, length and width are expected to be disabled
        // while the thickness stays editable.
        EXPECT_TRUE(namedChild<QRadioButton>(d, "seamInfinitePlaneRbt")->isChecked());
        EXPECT_EQ(QStringLiteral("Retangular"), combo(d, "shapeCb")->currentText());
        EXPECT_FALSE(combo(d, "shapeCb")->isEnabled());
        EXPECT_FALSE(number(d, "lengthDsb")->isEnabled());
        EXPECT_FALSE(number(d, "widthDsb")->isEnabled());
        EXPECT_TRUE(number(d, "seamThicknessDsb")->isEnabled());
        // Dip directions 90 and 0, with a third stress dipping 90, are mutually perpendicular, so
        // an untouched form passes the direction check on Save.
        EXPECT_EQ(90.0, number(d, "stressSigma1DDDsb")->value());
        EXPECT_EQ(0.0, number(d, "stressSigma2DDDsb")->value());
        EXPECT_EQ(90.0, number(d, "stressSigma3DipDsb")->value());
        EXPECT_EQ(QStringLiteral("Default Model"), combo(d, "springModelCb")->currentText());
        EXPECT_NE(-1, combo(d, "springModelCb")->findText(QStringLiteral("Flat Joint Model")));
        // The group is disabled while the default spring model is current, but its fields already
        // hold their starting values.
        EXPECT_FALSE(namedChild<QGroupBox>(d, "flatJointModelGb")->isEnabled());
        EXPECT_EQ(0.5, number(d, "fjDiskRadiusMultiplierDsb")->value());
        EXPECT_EQ(3, namedChild<QSpinBox>(d, "fjNumberContactPointsSb")->value());
        EXPECT_FALSE(box(d, "resetJointsPresureChk")->isEnabled());
        // The dialog is never shown, so isVisible() would be false for every child. isVisibleTo
        // asks whether the label would appear if the dialog did.
        EXPECT_FALSE(label(d, "fileNameLbl")->isVisibleTo(&d));
        EXPECT_TRUE(saveButton(d)->isEnabled());
    }
    // The first argument decides whether Save is enabled; here it is off even though seam 0
    // exists.
    SeamEditDlg lookOnly(false, &model, 0, false, nullptr);
    EXPECT_FALSE(saveButton(lookOnly)->isEnabled());
}

// Values go from the widgets through Save into a new record at the end of model.seams, and each
// field is read back from there.
TEST_F(SeamDialog, saveWritesTheShownValuesAndNumbersNewSeams) {
    SeamEditDlg d(true, &model, -1, false, nullptr);
    d.findChild<QLineEdit*>(QStringLiteral("labelLbl"))->setText(QStringLiteral("lower"));
    // The material is chosen before the type is switched, so a material list that is refilled
    // without restoring the choice would be caught right after.
    chooseMaterial(d, "shale");
    namedChild<QRadioButton>(d, "seamClosedVolumeRbt")->setChecked(true);
    EXPECT_EQ(QStringLiteral("shale"), combo(d, "seamMaterialCb")->currentText()) << "remembered over the type";
    // setCurrentText on a list that can't be edited picks the matching item. The triangle turns
    // the width off and the second point on, while the length stays in use.
    combo(d, "shapeCb")->setCurrentText(QStringLiteral("Triangular"));
    EXPECT_FALSE(number(d, "widthDsb")->isEnabled());
    EXPECT_TRUE(number(d, "seamPoint2Z")->isEnabled());
    number(d, "seamRefUpDsb")->setValue(-120.5);
    number(d, "lengthDsb")->setValue(12);
    number(d, "seamPoint2Z")->setValue(4);
    number(d, "stressSigma1MagDsb")->setValue(30);
    number(d, "stressSigma2GradDsb")->setValue(0.02);
    box(d, "pressureActiveChk")->setChecked(true);
    box(d, "resetJointsPresureChk")->setChecked(true);
    box(d, "resetMatrixPressureChk")->setChecked(true);
    box(d, "gradientPressureChk")->setChecked(true);
    EXPECT_TRUE(number(d, "gradPresElevelDsp")->isEnabled());
    number(d, "constPresDsb")->setValue(12.5);
    box(d, "leakoffActiveChk")->setChecked(true);
    // click() does nothing on a disabled button, so this also needs Save to be enabled. The dialog
    // isn't run with exec(), so the outcome is read from result().
    saveButton(d)->click();
    ASSERT_EQ(QDialog::Accepted, d.result());
    // Asserted before back() is read: without a new record, back() would be the fixture's seam and
    // the checks after it would mislead.
    ASSERT_EQ(2u, model.seams.size());
    const ml::Seam& s = *model.seams.back();
    EXPECT_EQ(QStringLiteral("lower"), s.label());
    EXPECT_EQ("shale", s.material());
    EXPECT_EQ(ml::Seam::ClosedVolume, s.seamType());
    EXPECT_EQ(ml::Seam::Triangular, s.shape());
    EXPECT_EQ(-120.5, s.origin().z());
    EXPECT_EQ(12.0, s.length());
    EXPECT_EQ(4.0, s.point2().z());
    EXPECT_EQ(30.0, s.sigma1().x());
    EXPECT_EQ(0.02, s.sigma2Gradient());
    EXPECT_TRUE(s.initializePressureActive());
    // The value expected with the joint reset, matrix reset and gradient boxes all checked; the
    // gradient is also stored as a flag of its own.
    EXPECT_EQ(5, s.initializePressureType());
    EXPECT_TRUE(s.applyPressureGradient());
    EXPECT_EQ(12.5, s.constantPressure());
    EXPECT_TRUE(s.carterLeakoffActive());
    EXPECT_EQ(QStringLiteral("Default Model"), s.springModel());
    EXPECT_EQ(8, s.seamId());

    // A second new seam on the same model continues the numbering from 8 to 9. Just the material
    // is set, so the default type and stress directions must be enough for Save.
    SeamEditDlg plane(true, &model, -1, false, nullptr);
    chooseMaterial(plane, "granite");
    saveButton(plane)->click();
    ASSERT_EQ(3u, model.seams.size());
    EXPECT_EQ(9, model.seams.back()->seamId()) << "the next value of the counter";
    EXPECT_EQ(0.0, model.seams.back()->length()) << "an infinite plane has no length";
    EXPECT_EQ(0.0, model.seams.back()->width());
}

// The first dialog lives in its own block, so it is gone before the second opens the same seam.
TEST_F(SeamDialog, anEditShowsTheSeamAndKeepsItsNumberCancelWritesNothing) {
    {
        SeamEditDlg d(true, &model, 0, false, nullptr);
        EXPECT_EQ(QStringLiteral("shale"), combo(d, "seamMaterialCb")->currentText());
        EXPECT_TRUE(namedChild<QRadioButton>(d, "seamClosedVolumeRbt")->isChecked());
        EXPECT_EQ(QStringLiteral("Cylinder"), combo(d, "shapeCb")->currentText());
        EXPECT_EQ(QStringLiteral("Arc (a)"), label(d, "widthLbl")->text());
        EXPECT_EQ(90.0, number(d, "widthDsb")->value());
        // The comparison is exact, so the run of spaces and the five decimals of the exponent form
        // are part of what is checked.
        EXPECT_EQ(QStringLiteral("Carter leak-off coefficient:    2.50000e-05 m/sqrt(sec)"),
                  label(d, "carterLeakOffCoefLbl")->text());
        d.findChild<QLineEdit*>(QStringLiteral("labelLbl"))->setText(QStringLiteral("changed"));
        namedChild<QPushButton>(d, "seamCancelBt")->click();
        EXPECT_EQ(QDialog::Rejected, d.result());
    }
    EXPECT_EQ(QStringLiteral("upper"), model.seams[0]->label());
    // The flag on the model and the constructor argument are set alike. The spurt loss of 0.001
    // still reads 1.00000e-03, now with ft: the unit text changes, the stored number is not
    // converted.
    model.useFieldUnits = true;
    SeamEditDlg d(true, &model, 0, true, nullptr);
    EXPECT_EQ(QStringLiteral("Carter spurr-loss coefficient: 1.00000e-03  ft"),
              label(d, "carterSpurrLossCoefLbl")->text());
    number(d, "seamThicknessDsb")->setValue(6);
    saveButton(d)->click();
    // An edit writes into the existing place: the list keeps its length, the seam its 7, and the
    // counter doesn't move.
    ASSERT_EQ(1u, model.seams.size());
    EXPECT_EQ(6.0, model.seams[0]->thickness());
    EXPECT_EQ(7, model.seams[0]->seamId()) << "joint sets name the seam by its number";
    EXPECT_EQ(7, model.seamIdCounter);
}

// Each row presses Save on a new seam and captures the message box. The last row breaks both
// rules, having no material and parallel stresses, and expects the stress message, so that check
// comes first.
TEST_F(SeamDialog, refusalsNameTheFaultAndWriteNothing) {
    const struct {
        const char* material;
        double sigma1DipDirection, sigma2DipDirection;
        const char *title, *message;
    } cases[] = {
        {"", 90, 0, "MATERIAL", "You must select a Seam Material"},
        {"shale", 0, 0, "STRESS DATA",
         "The model contains invalid in-situ stress information. The directions of the stresses must be orthogonal."},
        {"", 10, 10, "STRESS DATA",
         "The model contains invalid in-situ stress information. The directions of the stresses must be orthogonal."},
    };
    for (const auto& c : cases) {
        SeamEditDlg d(true, &model, -1, false, nullptr);
        if (*c.material) chooseMaterial(d, c.material);
        // Directions 90 and 0 are a right angle apart and pass, which leaves the material as the
        // cause; 0 and 0, or 10 and 10, coincide and are refused.
        number(d, "stressSigma1DDDsb")->setValue(c.sigma1DipDirection);
        number(d, "stressSigma2DDDsb")->setValue(c.sigma2DipDirection);
        QString title, text;
        {
            // The answer has to be in place before the click, because the message box runs its own
            // loop inside Save. The callback copies title and text while the box still exists,
            // then closes it.
            const modal::Answer answer = modal::answer([&](QWidget* w) {
                title = w->windowTitle();
                text = modal::text(w);
                modal::press(w, "OK");
            });
            saveButton(d)->click();
        }
        EXPECT_EQ(QString::fromLatin1(c.title), title) << c.material;
        EXPECT_EQ(QString::fromLatin1(c.message), text) << c.material;
        EXPECT_NE(QDialog::Accepted, d.result());
        EXPECT_EQ(1u, model.seams.size());
    }
}

TEST(SeamStressDirections, orthogonalityByDipDirectionAndDip) {
    const struct {
        // In each vector y is the dip direction and z the dip, both in degrees. x takes the values
        // 0 and 5 without changing the outcome.
        DVect3 s1, s2, s3;
        bool orthogonal;
    } cases[] = {
        {{0, 90, 0}, {0, 0, 0}, {0, 0, 90}, true},     {{5, 30, 0}, {5, 120, 0}, {5, 0, 90}, true},
        {{5, 0, 45}, {5, 180, 45}, {5, 90, 0}, true},  {{0, 0, 0}, {0, 0, 0}, {0, 0, 90}, false},
        {{0, 90, 0}, {0, 0.01, 0}, {0, 0, 90}, false},
    };
    // Example: dip 45 towards 0 and dip 45 towards 180 have the dot product -0.5 + 0.5 = 0, so
    // they pass. Directions 90 and 0.01 are 89.99 degrees apart, a cosine of about 0.00017, and
    // that is already refused.
    for (const auto& c : cases)
        EXPECT_EQ(c.orthogonal, SeamEditDlg::stressDirectionsOrthogonal(c.s1, c.s2, c.s3))
            << c.s1.y() << " " << c.s2.y();
}

TEST_F(SeamDialog, aDxfSeamKeepsItsFacesAndType) {
    auto* dxf = new ml::SeamDXF;
    dxf->filename = QStringLiteral("faults.dxf");
    dxf->setMaterial("granite");
    // The number differs from the counter's 7, so a Save that renumbered the seam would show.
    dxf->setSeamId(3);
    dxf->translation = DVect3(1, 2, 3);
    model.seams.push_back(dxf);
    SeamEditDlg d(true, &model, 1, false, nullptr);
    EXPECT_TRUE(label(d, "fileNameLbl")->isVisibleTo(&d));
    EXPECT_EQ(QStringLiteral("Seam read from DXF file 'faults.dxf'"), label(d, "fileNameLbl")->text());
    // Position and orientation can't be edited and the type buttons are hidden, so Save has to
    // carry type, file name and translation over from the seam itself.
    EXPECT_FALSE(namedChild<QGroupBox>(d, "refPointAndOrientationGb")->isEnabled());
    EXPECT_FALSE(namedChild<QRadioButton>(d, "seamInfinitePlaneRbt")->isVisibleTo(&d));
    EXPECT_EQ(QStringLiteral("granite"), combo(d, "seamMaterialCb")->currentText());
    box(d, "stressActiveChk")->setChecked(true);
    saveButton(d)->click();
    ASSERT_EQ(QDialog::Accepted, d.result());
    // The cast shows that the list still holds a SeamDXF and not a plain Seam rebuilt from the
    // form. It is asserted because the checks after it dereference the result.
    const auto* saved = dynamic_cast<const ml::SeamDXF*>(model.seams[1]);
    ASSERT_NE(nullptr, saved);
    EXPECT_EQ(ml::Seam::DxfSeam, saved->seamType());
    EXPECT_EQ(QStringLiteral("faults.dxf"), saved->filename);
    EXPECT_EQ(2.0, saved->translation.y());
    EXPECT_TRUE(saved->stressActive());
    EXPECT_EQ(3, saved->seamId());
}

TEST_F(SeamDialog, anExcavationStaysOneWithItsMaterial) {
    // The checks after Save read through this reference, so the dialog must write into the same
    // Seam object rather than put a new one in the list.
    ml::Seam& seam = *model.seams[0];
    seam.setSeamType(ml::Seam::Excavation);
    SeamEditDlg d(true, &model, 0, false, nullptr);
    ASSERT_EQ(1, combo(d, "seamMaterialCb")->count());
    // The list shows "None", but Save must not write that text: the seam keeps "shale".
    EXPECT_EQ(QStringLiteral("None"), combo(d, "seamMaterialCb")->currentText());
    EXPECT_FALSE(combo(d, "seamMaterialCb")->isEnabled());
    saveButton(d)->click();
    ASSERT_EQ(QDialog::Accepted, d.result());
    EXPECT_EQ(ml::Seam::Excavation, seam.seamType());
    EXPECT_EQ("shale", seam.material());
    EXPECT_EQ(40.0, seam.length());
}

TEST_F(SeamDialog, aCheckedSubLatticeBoxWithholdsTheFlatJointModel) {
    model.seams[0]->setSpringModel(QStringLiteral("Flat Joint Model"));
    // A bare widget serves as the form. The dialog takes it as its last argument, and the check
    // box is recognised by its object name, so the name has to be exact.
    QWidget form;
    auto* subGrid = new QCheckBox(&form);
    subGrid->setObjectName(QStringLiteral("subGridActiveChk"));
    // The unchecked pass comes first and saves nothing, so the seam still has the flat joint model
    // when the checked pass opens it.
    for (bool on : {false, true}) {
        subGrid->setChecked(on);
        SeamEditDlg d(true, &model, 0, false, nullptr, &form);
        EXPECT_EQ(!on, combo(d, "springModelCb")->findText(QStringLiteral("Flat Joint Model")) != -1);
        EXPECT_EQ(!on, namedChild<QGroupBox>(d, "flatJointModelGb")->isEnabled()) << on;
        if (!on) continue;
        // The stored model isn't in the shortened list, so nothing is current, and Save then
        // writes an empty name.
        EXPECT_EQ(-1, combo(d, "springModelCb")->currentIndex());
        saveButton(d)->click();
        EXPECT_EQ(QString(), model.seams[0]->springModel());
    }
}

TEST_F(SeamDialog, theTableFollowsAnAcceptedDialogOnly) {
    SeamGuiItem item(&model, false, nullptr);
    QTableView view;
    item.setupTable(&view);
    // Loads the model's seams into the table, so the fixture's seam is row 0 and the added one
    // becomes row 1.
    item.populate();
    {
        const modal::Answer answer = modal::answer([](QWidget* w) {
            // A failed ASSERT returns from the callback alone, not from the test, which is why the
            // results are asserted again after addRow().
            ASSERT_NE(nullptr, qobject_cast<SeamEditDlg*>(w));
            w->findChild<QLineEdit*>(QStringLiteral("labelLbl"))->setText(QStringLiteral("added"));
            chooseMaterial(*w, "granite");
            modal::press(w, QStringLiteral("Save"));
        });
        item.addRow();
    }
    ASSERT_EQ(2u, model.seams.size());
    ASSERT_EQ(2, view.model()->rowCount());
    // Column 0 shows the label and column 1 the material.
    EXPECT_EQ(QStringLiteral("added"), view.model()->index(1, 0).data().toString());
    EXPECT_EQ(QStringLiteral("granite"), view.model()->index(1, 1).data().toString());
    for (const char* button : {"Cancel", "Save"}) {
        const modal::Answer answer = modal::answer([button](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("labelLbl"))->setText(QStringLiteral("edited"));
            modal::press(w, QString::fromLatin1(button));
        });
        item.editRow(view.model()->index(0, 0));
    }
    EXPECT_EQ(QStringLiteral("edited"), model.seams[0]->label());
    EXPECT_EQ(QStringLiteral("edited"), view.model()->index(0, 0).data().toString());
    EXPECT_EQ(2, view.model()->rowCount());
}
