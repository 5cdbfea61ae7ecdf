// The parametric study's variation tables (rock materials, fluids, stress
// layers) and their record dialogs over a small model: the first values and
// captions in SI and field units, what OK writes, Cancel and Reset, the
// refusals, and the rows that follow an accepted edit.

#include "support/RecordDialogAnswers.h"

#include "NamedWidget.h"

#include "study/ParamFluidDlg.h"
#include "study/ParamFluidGuiItem.h"
#include "study/ParamRockDlg.h"
#include "study/ParamRockGuiItem.h"
#include "study/ParamStressDlg.h"
#include "study/ParamStressGuiItem.h"

#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace ml = morvellattice;

namespace {

// Builds one rock with its means and spreads. Only the name, Young's modulus and UCS vary between
// rocks; the tensile strength (4e6, spread 2.5e6) and toughness (1.2e6, spread 1e5) are the same
// for every caller, so those columns can't tell one rock from another in a test.
ml::MaterialProperty material(const char* name, double youngs, double youngsSpread, double ucs, double ucsSpread) {
    ml::MaterialProperty m;
    m.name = name;
    m.youngsModulus = youngs;
    m.youngsModulusStdDev = youngsSpread;
    m.ucs = ucs;
    m.ucsStdDev = ucsSpread;
    m.tensileStrength = 4e6;
    m.tensileStrengthStdDev = 2500000.0;
    m.fractureToughness = 1.2e6;
    m.fractureToughnessStdDev = 1e5;
    return m;
}

// A main rock of sandstone with one shale seam, two fluids, the template's
// three distribution kinds.
struct ParamStudyModel : testing::Test {
    // Runs before each test on a newly built fixture, so a test may clear seams, rename the main
    // rock or fill the study without affecting the next one.
    void SetUp() override {
        // The combo boxes are expected to offer exactly these three names. Matching is by exact
        // text, which is why records holding "gauss" are used further down as the case that finds
        // no entry.
        model.distributions = {{1, "Gauss"}, {2, "Log-Normal"}, {3, "Uniform"}};
        model.materials["sandstone"] = material("sandstone", 2e10, 2e9, 60.0, 6.0);
        model.materials["shale"] = material("shale", 1e10, 1e9, 40.0, 4.0);
        model.material = "sandstone";
        auto* seam = new ml::Seam;
        seam->setMaterial("shale");
        // The seam's magnitudes 31, 22 and 13 differ on purpose-testing grounds from the main
        // rock's 30, 20 and 10: the Reset test tells by them which layer the dialog read. The
        // first component of each vector is the magnitude the dialog shows.
        seam->setSigma1(DVect3(31.0, 0.0, 90.0));
        seam->setSigma2(DVect3(22.0, 90.0, 0.0));
        seam->setSigma3(DVect3(13.0, 0.0, 0.0));
        // A seam takes its three gradients as one vector, while the main rock has three separate
        // fields. The first ones, 0.025 here and 0.023 there, also serve to tell the layers apart.
        seam->setStressGradients(DVect3(0.025, 0.02, 0.015));
        model.seams.push_back(seam);
        model.sigma1 = DVect3(30.0, 0.0, 90.0);
        model.sigma2 = DVect3(20.0, 90.0, 0.0);
        model.sigma3 = DVect3(10.0, 0.0, 0.0);
        model.sigma1Gradient = 0.023;
        model.sigma2Gradient = 0.018;
        model.sigma3Gradient = 0.012;
        ml::FluidProperty water;
        water.name = "water";
        water.viscosity = 0.001;
        // Has more digits than the viscosity field shows. With three decimals in scientific form
        // it reads 1.235e-02, so a value that has passed through the dialog comes back as 0.01235
        // and not as 0.0123456.
        water.viscosityStdDev = 0.0123456;
        water.flowBehaviorIndex = 1.0;
        water.flowBehaviorIndexStdDev = 0.1;
        water.flowConsistencyIndex = 0.002;
        water.flowConsistencyIndexStdDev = 0.0002;
        model.fluids["water"] = water;
        // A copy of water with another name and mean viscosity. All its spreads equal water's, so
        // 1.235e-02 is the expected viscosity spread for either fluid, and the mean 0.3 is what
        // identifies gel.
        ml::FluidProperty gel = water;
        gel.name = "gel";
        gel.viscosity = 0.3;
        model.fluids["gel"] = gel;
    }
    ml::ModelData model;
    ml::BatchSimulation batch;
    // Keeps a pointer to batch, so batch has to stay declared above it: members are built in
    // declaration order and destroyed in reverse, which makes batch outlive the study.
    ml::ParametricStudyData study{&batch};
};

ml::ParamMaterial sandstoneEntry() {
    ml::ParamMaterial r(QStringLiteral("sandstone"), ml::Distribution(2e10, 0.123456789, "Gauss"),
                        ml::Distribution(60.0, 6.0, "Log-Normal"), ml::Distribution(4e6, 2.5e6, "Uniform"),
                        ml::Distribution(1.2e6, 1e5, "gauss"));
    return r;
}

// The arguments after the name are flow behavior index, viscosity and flow consistency index,
// which is not the column order of the fluid table. Swapping two of them would still compile, as
// they share one type.
ml::ParamFluid waterEntry() {
    return ml::ParamFluid(QStringLiteral("water"), ml::Distribution(1.0, 0.1, "Gauss"),
                          ml::Distribution(0.001, 0.0123456, "Uniform"), ml::Distribution(0.002, 2e-4, "Gauss"));
}

// The study's stress list as the set-up builds it from the model.
QVector<ml::ParamStress> stressEntries(ml::ModelData& model) {
    // Uses a set-up of its own, so the fixture's study stays empty. Entry 0 is the main rock and
    // entry 1 the seam, named "Layer 1 - shale". The list is returned by value, so callers can
    // change their entries freely.
    ml::ParametricStudySetup setup;
    setup.fillStressProps(&model);
    return setup.stress;
}

// Which orientation and roll buttons are checked (-1: none) and which roll
// buttons are enabled ("1 2 3" as y or n).
struct Components {
    // Index 0, 1 or 2 stands for Sigma 1, 2 or 3, the same numbering the record's orientation and
    // roll types are compared with after OK.
    int orientation;
    int roll;
    QString rollEnabled;
};

// Reads the six radio buttons into one value the tests can compare. For a dialog oriented on Sigma
// 1 with the roll on Sigma 2 it gives orientation 0, roll 1 and "nyy", as the roll button of the
// oriented component is disabled.
Components components(const ParamStressDlg& d) {
    const QRadioButton* orientation[3] = {namedChild<QRadioButton>(d, "orientationSigma1DipRb"),
                                          namedChild<QRadioButton>(d, "orientationSigma2DipRb"),
                                          namedChild<QRadioButton>(d, "orientationSigma3DipRb")};
    const QRadioButton* roll[3] = {namedChild<QRadioButton>(d, "rollSigma1Rb"),
                                   namedChild<QRadioButton>(d, "rollSigma2Rb"),
                                   namedChild<QRadioButton>(d, "rollSigma3Rb")};
    // Starts at -1 so that a group with no button checked stays distinguishable from Sigma 1,
    // which is 0.
    Components c{-1, -1, QString()};
    for (int k = 0; k < 3; ++k) {
        if (orientation[k]->isChecked()) c.orientation = k;
        if (roll[k]->isChecked()) c.roll = k;
        c.rollEnabled += roll[k]->isEnabled() ? QLatin1Char('y') : QLatin1Char('n');
    }
    return c;
}

} // namespace

// ---- rock ----

TEST_F(ParamStudyModel, rockTableListsTheModelsMaterialsOnceWithTheirSpreads) {
    for (bool fieldUnits : {false, true}) {
        // Both passes share one study, so its records are emptied first. Without this the second
        // pass would find the first pass's records and would no longer test a fill from nothing.
        study.ppSetup().reset();
        QTableView view;
        ParamRockGuiItem item(&study, &model, fieldUnits, nullptr);
        item.setupTable(&view);
        item.populate();
        // The refresh after populate is the second fill: it has to recognise the two records
        // already listed and leave the count at 2.
        item.refresh();
        // These two checks stop the test on failure because the cells of rows 0 and 1 are read
        // further down.
        ASSERT_EQ(2, study.ppSetup().materials.size()) << "a second fill adds no record";
        ASSERT_EQ(2, view.model()->rowCount());
        const QStringList headers =
            fieldUnits
                ? QStringList{"Active",      "Name", "UCS(psi)", "Tens strength(psi)", "Fract toughness(psi-in^0.5)",
                              "Young's(psi)"}
                : QStringList{"Active", "Name", "UCS(MPa)", "Tens strength(Pa)", "Fract toughness", "Young's(Pa)"};
        for (int c = 0; c < headers.size(); ++c)
            EXPECT_EQ(headers[c], headerText(&view, c));
        // The cells hold the spreads, not the means: UCS shows 6 and not 60. The same texts are
        // expected in both passes, so the unit choice changes the captions and converts no number.
        // UCS has three decimals, the other columns five.
        const QStringList first{"No", "sandstone", "6.000e+00", "2.50000e+06", "1.00000e+05", "2.00000e+09"};
        for (int c = 0; c < first.size(); ++c)
            EXPECT_EQ(first[c], cellText(view, 0, c)) << c;
        EXPECT_EQ(QStringLiteral("shale"), cellText(view, 1, 1));
        // Cells can't be typed into; a row changes through its dialog, so the dialog's range
        // checks can't be bypassed from the table.
        EXPECT_FALSE(view.model()->flags(view.model()->index(0, 2)) & Qt::ItemIsEditable);

        // Switching the units of a table that is already set up must not relabel it, as the
        // captions are made in setupTable.
        item.setFieldUnits(!fieldUnits);
        EXPECT_EQ(headers[2], headerText(&view, 2)) << "headers stay as set up";
    }
    // The study is not reset here, so it still holds the two records of the last pass. With the
    // seams cleared the model's layers no longer use shale, yet a new item over the same study has
    // to list both records: populating adds what is lacking and removes nothing.
    model.seams.clear();
    QTableView view;
    ParamRockGuiItem item(&study, &model, false, nullptr);
    item.setupTable(&view);
    item.populate();
    EXPECT_EQ(2, view.model()->rowCount()) << "a material gone from the model keeps its row";
}

TEST_F(ParamStudyModel, rockTableReportsAMaterialMissingFromTheRockTable) {
    study.ppSetup().materials.append(sandstoneEntry());
    // No entry of the materials map has this name, so the fill meets a main rock it can't look up.
    model.material = "granite";
    QTableView view;
    ParamRockGuiItem item(&study, &model, false, nullptr);
    item.setupTable(&view);
    // The fill reports through a message box, which would wait for a user. answerBox runs the
    // action, answers the box and hands back its title and text.
    const Box seen = answerBox([&] { item.populate(); });
    EXPECT_EQ(QStringLiteral("Parametric Study"), seen.title);
    EXPECT_EQ(QStringLiteral("Invalid material type (1)"), seen.text);
    // The one row is the sandstone record appended above. The seam's shale is in the rock table
    // but gets no row, so a failure on the main rock ends the fill before the seams add anything.
    EXPECT_EQ(1, view.model()->rowCount()) << "the records listed before keep their rows";
}

TEST_F(ParamStudyModel, rockDialogShowsTheRecordAndItsUnitCaptions) {
    ml::ParamMaterial r = sandstoneEntry();
    r.active = true;
    // Two dialogs over one record, differing in the unit flag alone. Neither is accepted in this
    // test, so sharing the record is harmless.
    ParamRockDlg si(0, &r, &model, false, nullptr);
    ParamRockDlg field(0, &r, &model, true, nullptr);
    EXPECT_EQ(QStringLiteral("Material Properties for Parametric Study"), si.windowTitle());
    // Each entry pairs the same label from the two dialogs with the text expected in SI and then
    // in field units.
    expectUnitTexts(
        {{namedChild<QLabel>(si, "youngsModulusLb"), namedChild<QLabel>(field, "youngsModulusLb"),
          "Young's modulus (Pa)", "Young's modulus (psi)"},
         {namedChild<QLabel>(si, "ucsLb"), namedChild<QLabel>(field, "ucsLb"), "UCS (MPa) (*)", "UCS (psi) (*)"},
         {namedChild<QLabel>(si, "tensileStrengthLb"), namedChild<QLabel>(field, "tensileStrengthLb"),
          "Tensile strength (Pa)", "Tensile strength (psi)"},
         {namedChild<QLabel>(si, "fractureToughnessLbl"), namedChild<QLabel>(field, "fractureToughnessLbl"),
          "Fracture Toughness (Pa*m^0.5)", "Fracture Toughness (psi*in^0.5)"}});
    // The same expectations hold for both dialogs, which pins down that field units change the
    // captions while the numbers appear as the record holds them.
    for (const ParamRockDlg* d : {&si, &field}) {
        EXPECT_TRUE(namedChild<QCheckBox>(*d, "activeCBx")->isChecked());
        EXPECT_EQ(QStringLiteral("sandstone"), namedChild<QLineEdit>(*d, "materialNameEdt")->text());
        EXPECT_FALSE(namedChild<QLineEdit>(*d, "materialNameEdt")->isEnabled());
        EXPECT_FALSE(namedChild<QLineEdit>(*d, "youngsEdt")->isEnabled());
        EXPECT_EQ(QStringLiteral("2.00000e+10"), namedChild<QLineEdit>(*d, "youngsEdt")->text());
        // The held 0.123456789 is shown with five decimals, 1.23457e-01. This shortened text is
        // also what OK reads back.
        EXPECT_EQ(QStringLiteral("1.23457e-01"), namedChild<QLineEdit>(*d, "youngsStdDevEdt")->text());
        EXPECT_EQ(QStringLiteral("6.000e+00"), namedChild<QLineEdit>(*d, "ucsStdDevEdt")->text());
        EXPECT_EQ(QStringLiteral("2.50000e+06"), namedChild<QLineEdit>(*d, "tensileStrengthStdDevEdt")->text());
        EXPECT_EQ(3, namedChild<QComboBox>(*d, "youngsDistribCb")->count());
        EXPECT_EQ(QStringLiteral("Gauss"), namedChild<QComboBox>(*d, "youngsDistribCb")->currentText());
        EXPECT_EQ(QStringLiteral("Log-Normal"), namedChild<QComboBox>(*d, "ucsDistribCb")->currentText());
        EXPECT_EQ(QStringLiteral("Uniform"), namedChild<QComboBox>(*d, "tensileStrengthDistribCb")->currentText());
        EXPECT_EQ(-1, namedChild<QComboBox>(*d, "fractureToughnessDistribCb")->currentIndex())
            << "kinds match with letter case";
    }
}

TEST_F(ParamStudyModel, rockDialogOkWritesActiveSpreadsAndKindsOnly) {
    ml::ParamMaterial r = sandstoneEntry();
    ParamRockDlg d(0, &r, &model, false, nullptr);
    namedChild<QCheckBox>(d, "activeCBx")->setChecked(true);
    namedChild<QLineEdit>(d, "ucsStdDevEdt")->setText(QStringLiteral("7.5"));
    namedChild<QComboBox>(d, "ucsDistribCb")->setCurrentText(QStringLiteral("Uniform"));
    // An empty title means that no message box came up while OK was pressed, so the form was
    // accepted without complaint.
    EXPECT_TRUE(pressOk(d).title.isEmpty());
    EXPECT_EQ(QDialog::Accepted, d.result());
    EXPECT_TRUE(r.active);
    // Holds references into the record, so the loop below sees what OK has written. The
    // distributions must belong to r itself and not to a temporary.
    const struct {
        const ml::Distribution& d;
        double mean, spread;
        const char* kind;
    } fields[] = {
        {r.youngs, 2e10, 0.123457, "Gauss"}, // the shown six digits
        {r.ucs, 60.0, 7.5, "Uniform"},       // typed
        {r.tensStrength, 4e6, 2.5e6, "Uniform"},
        {r.fracToughness, 1.2e6, 1e5, ""}, // no kind selected: none stored
    };
    for (const auto& f : fields) {
        EXPECT_EQ(f.mean, f.d.val());
        // The spreads come from parsed text. The Young's field was never touched, yet its spread
        // goes from 0.123456789 to 0.123457: accepting the dialog rounds an unedited value to its
        // shown digits.
        EXPECT_DOUBLE_EQ(f.spread, f.d.stdDev());
        // A combo box at index -1 has an empty current text, so a record that came in with "gauss"
        // leaves with an empty kind and not with its old one.
        EXPECT_EQ(QString::fromLatin1(f.kind), f.d.distribution());
    }
    EXPECT_EQ(QStringLiteral("sandstone"), r.name);
}

// Gives each spread field in turn a bad text and checks which field the message names. The cases
// cover empty text, a number above the limit (2e21 against 1e20) and an unfinished exponent.
// Young's modulus has the wider limit, 1e21.
TEST_F(ParamStudyModel, rockDialogRefusesBadSpreadsInFieldOrder) {
    const struct {
        const char* edit;
        const char* text;
        const char* message;
    } cases[] = {
        {"youngsStdDevEdt", "",
         "Value for Young's modulus standard deviation may be in wrong format or outside the range 0 to 1e+21"},
        {"ucsStdDevEdt", "", "Value for UCS standard deviation may be in wrong format or outside the range 0 to 1e+20"},
        {"tensileStrengthStdDevEdt", "2e21",
         "Value for Tensile strength standard deviation may be in wrong format or outside the range 0 to 1e+20"},
        {"fractureToughnessStdDevEdt", "1e",
         "Value for Fracture toughness standard deviation may be in wrong format or outside the range 0 to 1e+20"},
    };
    for (const auto& c : cases) {
        ml::ParamMaterial r = sandstoneEntry();
        // Copied before the dialog opens, so that the record can be compared with its state before
        // the refused OK.
        const ml::ParamMaterial before = r;
        ParamRockDlg d(0, &r, &model, false, nullptr);
        // Shown here, unlike in most other tests, because the check that a refusal leaves the
        // dialog open relies on isVisible, which is false for a dialog that was never shown.
        d.show();
        namedChild<QCheckBox>(d, "activeCBx")->setChecked(true);
        // Every case has this field wrong as well. In the first three cases the message must still
        // name the earlier field, which proves the checking order; in the fourth the next line
        // sets the same text again.
        namedChild<QLineEdit>(d, "fractureToughnessStdDevEdt")
            ->setText(QStringLiteral("1e")); // bad too, but checked last
        // setText is not held back by a line edit's validator, so it can put in texts that typing
        // might not allow. OK therefore has to check the fields itself.
        namedChild<QLineEdit>(d, c.edit)->setText(QString::fromLatin1(c.text));
        const Box seen = pressOk(d);
        EXPECT_EQ(QStringLiteral("Invalid Entry"), seen.title);
        EXPECT_EQ(QString::fromUtf8(c.message), seen.text);
        // The focus has to land on the refused field, so that the user can correct it at once.
        EXPECT_EQ(namedChild<QLineEdit>(d, c.edit), d.focusWidget());
        EXPECT_TRUE(d.isVisible());
        // The box was ticked before OK, so a false here shows that the checks run before the first
        // write. Writing field by field while checking would leave a half-changed record.
        EXPECT_FALSE(r.active) << "nothing written";
        EXPECT_EQ(before.ucs, r.ucs);
    }
}

// Covers three uses of Reset: followed by Cancel, followed by OK, and for a material the rock
// table lacks.
TEST_F(ParamStudyModel, rockDialogResetShowsTheRockTableAndCancelKeepsTheRecord) {
    ml::ParamMaterial r = sandstoneEntry();
    const ml::ParamMaterial before = r;
    {
        ParamRockDlg d(0, &r, &model, false, nullptr);
        namedChild<QLineEdit>(d, "youngsStdDevEdt")->setText(QStringLiteral("5"));
        namedChild<QCheckBox>(d, "activeCBx")->setChecked(true);
        namedChild<QPushButton>(d, "resetBt")->click();
        // Three values compete here: 5 as typed, 0.123456789 in the record and 2e9 in the model's
        // rock table. The last one must win, so Reset reads the model and not the record.
        EXPECT_EQ(QStringLiteral("2.00000e+09"), namedChild<QLineEdit>(d, "youngsStdDevEdt")->text());
        EXPECT_EQ(QStringLiteral("6.000e+00"), namedChild<QLineEdit>(d, "ucsStdDevEdt")->text());
        EXPECT_EQ(QStringLiteral("1.00000e+05"), namedChild<QLineEdit>(d, "fractureToughnessStdDevEdt")->text());
        EXPECT_TRUE(namedChild<QCheckBox>(d, "activeCBx")->isChecked()) << "Reset changes only the numbers";
        EXPECT_EQ(QStringLiteral("Gauss"), namedChild<QComboBox>(d, "youngsDistribCb")->currentText());
        namedChild<QPushButton>(d, "cancelBt")->click();
        EXPECT_EQ(QDialog::Rejected, d.result());
    }
    // Neither the typed edits nor the Reset reached the record. For rocks, Reset works on the
    // form's fields and the record waits for OK.
    EXPECT_EQ(before.youngs, r.youngs);
    EXPECT_FALSE(r.active);

    ParamRockDlg d(0, &r, &model, false, nullptr);
    namedChild<QPushButton>(d, "resetBt")->click();
    pressOk(d);
    // The record held 0.123456789 until now. The value comes from the table by way of the field's
    // text "2.00000e+09", which loses nothing at six digits.
    EXPECT_DOUBLE_EQ(2e9, r.youngs.stdDev()) << "OK after Reset stores the table's spreads";
    EXPECT_EQ(2e10, r.youngs.val());

    // Reset looks the material up by the record's name, so renaming the record is enough to make
    // the lookup fail.
    r.name = QStringLiteral("granite");
    ParamRockDlg gone(0, &r, &model, false, nullptr);
    namedChild<QLineEdit>(gone, "youngsStdDevEdt")->setText(QStringLiteral("5"));
    const Box seen = answerBox([&] { namedChild<QPushButton>(gone, "resetBt")->click(); });
    EXPECT_EQ(QStringLiteral("Reset"), seen.title);
    EXPECT_EQ(QStringLiteral("The rock table has no material 'granite': nothing was reset."), seen.text);
    // A failed lookup must leave the form as it was, including the number the user had just typed.
    EXPECT_EQ(QStringLiteral("5"), namedChild<QLineEdit>(gone, "youngsStdDevEdt")->text());
}

// Runs an edit from table row to dialog and back, first with OK and then with Cancel, and compares
// the study's record as well as the cells.
TEST_F(ParamStudyModel, rockTableEditsARowThroughTheDialog) {
    QTableView view;
    ParamRockGuiItem item(&study, &model, true, nullptr);
    item.setupTable(&view);
    item.populate();
    {
        // The answer is prepared before editRow opens the dialog and lives until the block ends.
        // In the other order the dialog would open with nothing there to operate it.
        auto answer = answerWith<ParamRockDlg>([](ParamRockDlg& d) {
            EXPECT_EQ(QStringLiteral("shale"), namedChild<QLineEdit>(d, "materialNameEdt")->text());
            EXPECT_EQ(QStringLiteral("Young's modulus (psi)"), namedChild<QLabel>(d, "youngsModulusLb")->text());
            namedChild<QCheckBox>(d, "activeCBx")->setChecked(true);
            namedChild<QLineEdit>(d, "ucsStdDevEdt")->setText(QStringLiteral("9"));
            namedChild<QPushButton>(d, "okBt")->click();
        });
        item.editRow(view.model()->index(1, 0)); // the "Active" cell
    }
    // Row 1 of the view and entry 1 of the study's list are the same material; the edit relies on
    // this matching order.
    EXPECT_TRUE(study.ppSetup().materials[1].active);
    EXPECT_EQ(9.0, study.ppSetup().materials[1].ucs.stdDev());
    // The cells show the new values without a further populate or refresh from the test, so
    // editRow updates the row itself, and the count below shows that it adds none.
    EXPECT_EQ(QStringLiteral("Yes"), cellText(view, 1, 0));
    EXPECT_EQ(QStringLiteral("9.000e+00"), cellText(view, 1, 2));
    EXPECT_EQ(2, view.model()->rowCount());
    {
        auto answer = answerWith<ParamRockDlg>([](ParamRockDlg& d) {
            namedChild<QCheckBox>(d, "activeCBx")->setChecked(false);
            namedChild<QPushButton>(d, "cancelBt")->click();
        });
        // Another column of the same row is used this time: the row picks the record, whichever
        // cell was chosen.
        item.editRow(view.model()->index(1, 3));
    }
    // The box was unticked before Cancel, so a record that is still active shows that the edit was
    // dropped.
    EXPECT_TRUE(study.ppSetup().materials[1].active);
    EXPECT_EQ(QStringLiteral("Yes"), cellText(view, 1, 0));
}

// ---- fluid ----

TEST_F(ParamStudyModel, fluidTableListsEveryFluidOnceWithItsSpreads) {
    for (bool fieldUnits : {false, true}) {
        // Empties the list between the two passes, so that each one fills it from the model.
        study.ppSetup().reset();
        QTableView view;
        ParamFluidGuiItem item(&study, &model, fieldUnits, nullptr);
        item.setupTable(&view);
        item.populate();
        // A second fill again, which must not list the fluids twice.
        item.refresh();
        ASSERT_EQ(2, study.ppSetup().fluids.size());
        ASSERT_EQ(2, view.model()->rowCount());
        const QStringList headers = fieldUnits
                                        ? QStringList{"Active", "Name", "Viscosity(Cp)",
                                                      "Flow consistency index(lbf*sec^n/ft2)", "Flow behavior index"}
                                        : QStringList{"Active", "Name", "Viscosity (Pa.S)",
                                                      "Flow consistency index (Pa.s^n)", "Flow behavior index"};
        for (int c = 0; c < headers.size(); ++c)
            EXPECT_EQ(headers[c], headerText(&view, c));
        // Spreads in the table's own column order: viscosity with three decimals (0.0123456 gives
        // 1.235e-02), then the consistency index, then the behavior index with five. As for rocks,
        // the texts are the same in both unit systems.
        const QStringList water{"No", "water", "1.235e-02", "2.00000e-04", "1.00000e-01"};
        for (int c = 0; c < water.size(); ++c)
            EXPECT_EQ(water[c], cellText(view, 1, c)) << c; // the fluid table's order: gel, water
    }
}

TEST_F(ParamStudyModel, fluidDialogShowsTheRecordAndWritesSpreadsAndKinds) {
    ml::ParamFluid r = waterEntry();
    // Both dialogs share the record. OK is pressed in the SI one; the other serves for the
    // captions and later for trying out typed input, and it is never accepted.
    ParamFluidDlg si(0, &r, &model, false, nullptr);
    ParamFluidDlg field(0, &r, &model, true, nullptr);
    EXPECT_EQ(QStringLiteral("Fluid Properties for Parametric Study"), si.windowTitle());
    expectUnitTexts(
        {{namedChild<QLabel>(si, "viscosityLb"), namedChild<QLabel>(field, "viscosityLb"), "Viscosity (Pa*s)",
          "Viscosity (cP)"},
         {namedChild<QLabel>(si, "flowConsistenceIndexLbl"), namedChild<QLabel>(field, "flowConsistenceIndexLbl"),
          "Flow Consistancy Index( Pa.s^n)", "Flow Consistancy Index (lbf*sec^n/ft2)"},
         {namedChild<QLabel>(si, "flowBehaviorIndexLbl"), namedChild<QLabel>(field, "flowBehaviorIndexLbl"),
          "Flow behavior index", "Flow behavior index"}});
    EXPECT_EQ(QStringLiteral("water"), namedChild<QLineEdit>(si, "fluidNameEdt")->text());
    EXPECT_FALSE(namedChild<QLineEdit>(si, "viscosityEdt")->isEnabled());
    EXPECT_EQ(QStringLiteral("1.000e-03"), namedChild<QLineEdit>(si, "viscosityEdt")->text());
    EXPECT_EQ(QStringLiteral("1.235e-02"), namedChild<QLineEdit>(si, "viscosityStdDevEdt")->text());
    EXPECT_EQ(QStringLiteral("Uniform"), namedChild<QComboBox>(si, "viscosityDistribCb")->currentText());

    namedChild<QCheckBox>(si, "activeCBx")->setChecked(true);
    namedChild<QComboBox>(si, "flowConsistencyIndexCb")->setCurrentText(QStringLiteral("Log-Normal"));
    namedChild<QLineEdit>(si, "flowBehaviorIndexStdDevEdt")->setText(QStringLiteral("0.25"));
    EXPECT_TRUE(pressOk(si).title.isEmpty());
    EXPECT_EQ(QDialog::Accepted, si.result());
    EXPECT_TRUE(r.active);
    EXPECT_EQ(0.25, r.flowBehaviorIndex.stdDev());
    // The untouched viscosity spread is rounded to the field's four digits, from 0.0123456 to
    // 0.01235.
    EXPECT_DOUBLE_EQ(0.01235, r.viscosity.stdDev()) << "stored as shown";
    EXPECT_EQ(QStringLiteral("Log-Normal"), r.flowConsistencyIndex.distribution());
    // The mean is shown in a disabled field and must come through OK unchanged.
    EXPECT_EQ(0.001, r.viscosity.val());
    EXPECT_EQ(QStringLiteral("water"), r.name);

    // typing is held to the field's decimals and bottom
    QLineEdit* viscosity = namedChild<QLineEdit>(field, "viscosityStdDevEdt");
    viscosity->clear();
    // Key presses pass through the field's validator one at a time, unlike setText. After "1.234"
    // the three decimals are used up, so the 5 is refused: the text is cut off and not rounded to
    // 1.235.
    QTest::keyClicks(viscosity, QStringLiteral("1.2345"));
    EXPECT_EQ(QStringLiteral("1.234"), viscosity->text());
    viscosity->clear();
    // The minus sign is refused because the range starts at 0, and the 1 that follows is then
    // accepted by itself. The field ends up with a positive number and not empty.
    QTest::keyClicks(viscosity, QStringLiteral("-1"));
    EXPECT_EQ(QStringLiteral("1"), viscosity->text());
}

TEST_F(ParamStudyModel, fluidDialogRefusesBadSpreadsAndResetShowsTheFluidTable) {
    const struct {
        const char* edit;
        const char* message;
    } cases[] = {
        {"flowBehaviorIndexStdDevEdt",
         "Value for Flow behavoir index standard deviation may be in wrong format or outside the range 0 to 1e+21"},
        {"viscosityStdDevEdt",
         "Value for Viscosity standard deviation may be in wrong format or outside the range 0 to 1e+20"},
        {"flowConsistencyIndexStdDevEdt",
         "Value for Flow consistency index standard deviation may be in wrong format or outside the range 0 to "
         "1e+20"},
    };
    for (const auto& c : cases) {
        ml::ParamFluid r = waterEntry();
        ParamFluidDlg d(0, &r, &model, false, nullptr);
        d.show();
        namedChild<QCheckBox>(d, "activeCBx")->setChecked(true);
        // An empty field is a wrong format and not a zero. One field is bad per case here, so
        // these cases say nothing about the checking order.
        namedChild<QLineEdit>(d, c.edit)->clear();
        const Box seen = pressOk(d);
        EXPECT_EQ(QStringLiteral("Invalid Entry"), seen.title);
        EXPECT_EQ(QString::fromUtf8(c.message), seen.text);
        EXPECT_EQ(namedChild<QLineEdit>(d, c.edit), d.focusWidget());
        EXPECT_FALSE(r.active);
    }

    ml::ParamFluid r = waterEntry();
    // The record now carries gel's name over water's numbers. Its mean viscosity is 0.001 while
    // the table's gel has 0.3, so the 3.000e-01 expected after Reset proves a lookup by name that
    // renews the shown mean too.
    r.name = QStringLiteral("gel");
    const ml::ParamFluid before = r;
    ParamFluidDlg d(0, &r, &model, false, nullptr);
    namedChild<QLineEdit>(d, "viscosityStdDevEdt")->setText(QStringLiteral("5"));
    namedChild<QPushButton>(d, "resetBt")->click();
    EXPECT_EQ(QStringLiteral("3.000e-01"), namedChild<QLineEdit>(d, "viscosityEdt")->text()) << "the table's mean";
    EXPECT_EQ(QStringLiteral("1.235e-02"), namedChild<QLineEdit>(d, "viscosityStdDevEdt")->text());
    EXPECT_EQ(QStringLiteral("1.00000e-01"), namedChild<QLineEdit>(d, "flowBehaviorIndexStdDevEdt")->text());
    namedChild<QPushButton>(d, "cancelBt")->click();
    // Reset changed the shown mean and spread, but after Cancel the record still has what it held
    // before.
    EXPECT_EQ(before.viscosity, r.viscosity);

    r.name = QStringLiteral("brine");
    ParamFluidDlg gone(0, &r, &model, false, nullptr);
    const Box seen = answerBox([&] { namedChild<QPushButton>(gone, "resetBt")->click(); });
    EXPECT_EQ(QStringLiteral("The fluid table has no fluid 'brine': nothing was reset."), seen.text);
}

TEST_F(ParamStudyModel, fluidTableEditsARowThroughTheDialog) {
    QTableView view;
    ParamFluidGuiItem item(&study, &model, false, nullptr);
    item.setupTable(&view);
    item.populate();
    {
        auto answer = answerWith<ParamFluidDlg>([](ParamFluidDlg& d) {
            EXPECT_EQ(QStringLiteral("gel"), namedChild<QLineEdit>(d, "fluidNameEdt")->text());
            namedChild<QCheckBox>(d, "activeCBx")->setChecked(true);
            namedChild<QLineEdit>(d, "viscosityStdDevEdt")->setText(QStringLiteral("0.05"));
            namedChild<QPushButton>(d, "okBt")->click();
        });
        // Row 0 is gel, as the fluids come in the order of their names.
        item.editRow(view.model()->index(0, 1));
    }
    EXPECT_TRUE(study.ppSetup().fluids[0].active);
    EXPECT_EQ(0.05, study.ppSetup().fluids[0].viscosity.stdDev());
    EXPECT_EQ(QStringLiteral("Yes"), cellText(view, 0, 0));
    EXPECT_EQ(QStringLiteral("5.000e-02"), cellText(view, 0, 2));
    {
        auto answer = answerWith<ParamFluidDlg>([](ParamFluidDlg& d) {
            namedChild<QLineEdit>(d, "viscosityStdDevEdt")->setText(QStringLiteral("0.07"));
            namedChild<QPushButton>(d, "cancelBt")->click();
        });
        item.editRow(view.model()->index(0, 0));
    }
    // Still the 0.05 accepted in the first edit; the 0.07 went away with Cancel.
    EXPECT_EQ(0.05, study.ppSetup().fluids[0].viscosity.stdDev());
    EXPECT_EQ(QStringLiteral("5.000e-02"), cellText(view, 0, 2));
}

// ---- stress ----

TEST_F(ParamStudyModel, stressTableListsTheMainRockAndEachSeamOnce) {
    for (bool fieldUnits : {false, true}) {
        // A stress list that holds records is not filled again, so without this the second pass
        // would check the records left by the first.
        study.ppSetup().reset();
        QTableView view;
        ParamStressGuiItem item(&study, &model, fieldUnits, nullptr);
        item.setupTable(&view);
        item.populate();
        const char* unit = fieldUnits ? "psi" : "MPa";
        const QStringList headers{"Active", "Layer Name", QStringLiteral("Sigma1 std dev (%1)").arg(unit),
                                  QStringLiteral("Sigma2 std dev (%1)").arg(unit),
                                  QStringLiteral("Sigma3 std dev (%1)").arg(unit)};
        for (int c = 0; c < headers.size(); ++c)
            EXPECT_EQ(headers[c], headerText(&view, c));
        ASSERT_EQ(2, view.model()->rowCount());
        // The model gives the stresses no spread, so a new record starts at zero, inactive. The
        // magnitudes 30, 20 and 10 don't appear in the table.
        const QStringList first{"No", "Main Rock", "0.00000e+00", "0.00000e+00", "0.00000e+00"};
        for (int c = 0; c < first.size(); ++c)
            EXPECT_EQ(first[c], cellText(view, 0, c)) << c;
        EXPECT_EQ(QStringLiteral("Layer 1 - shale"), cellText(view, 1, 1));
    }
    // The study keeps the two records of the last pass while the model now has three layers. The
    // new seam gets no row, because filling is skipped as soon as the list isn't empty.
    auto* second = new ml::Seam;
    second->setMaterial("sandstone");
    model.seams.push_back(second);
    QTableView view;
    ParamStressGuiItem item(&study, &model, false, nullptr);
    item.setupTable(&view);
    item.populate();
    EXPECT_EQ(2, view.model()->rowCount()) << "a list that holds records is not rebuilt";
}

TEST_F(ParamStudyModel, stressDialogShowsTheRecordWithItsComponents) {
    QVector<ml::ParamStress> entries = stressEntries(model);
    // A reference into the list, so the list must not grow or shrink while the dialogs below point
    // at this entry.
    ml::ParamStress& r = entries[0];
    r.sigma1.setStdDev(1.5);
    r.orientationDip = ml::Distribution(30.0, 2.0, "Gauss");
    r.orientationDipDir = ml::Distribution(120.0, 5.0, "Gauss");
    r.roll = ml::Distribution(-45.0, 1.0, "Gauss");
    ParamStressDlg si(0, &r, &model, false, nullptr);
    ParamStressDlg field(0, &r, &model, true, nullptr);
    EXPECT_EQ(QStringLiteral("Stress Properties for Parametric Study"), si.windowTitle());
    EXPECT_EQ(QStringLiteral("Magnitude (MPa)"), namedChild<QGroupBox>(si, "magnitudeGb")->title());
    EXPECT_EQ(QStringLiteral("Magnitude (psi)"), namedChild<QGroupBox>(field, "magnitudeGb")->title());
    // The numbers are the same in both unit systems here too: 30 is shown under "Magnitude (psi)"
    // just as under "Magnitude (MPa)".
    for (const ParamStressDlg* d : {&si, &field}) {
        EXPECT_FALSE(namedChild<QCheckBox>(*d, "activeCBx")->isChecked());
        EXPECT_EQ(QStringLiteral("Main Rock"), namedChild<QLineEdit>(*d, "layerNameEdt")->text());
        EXPECT_FALSE(namedChild<QLineEdit>(*d, "layerNameEdt")->isEnabled());
        EXPECT_EQ(QStringLiteral("3.00000e+01"), namedChild<QLineEdit>(*d, "sigma1MagEdt")->text())
            << "the numbers as held";
        EXPECT_FALSE(namedChild<QLineEdit>(*d, "sigma1MagEdt")->isEnabled());
        EXPECT_EQ(QStringLiteral("1.50000e+00"), namedChild<QLineEdit>(*d, "sigma1StdDevEdt")->text());
        EXPECT_EQ(QStringLiteral("1.00000e+01"), namedChild<QLineEdit>(*d, "sigma3MagEdt")->text());
        EXPECT_EQ(0.023, namedChild<QDoubleSpinBox>(*d, "stressSigma1GradDsb")->value());
        EXPECT_EQ(0.012, namedChild<QDoubleSpinBox>(*d, "stressSigma3GradDsb")->value());
        EXPECT_EQ(QStringLiteral("Gauss"), namedChild<QComboBox>(*d, "distribributionCb")->currentText());
        EXPECT_EQ(30.0, namedChild<QDoubleSpinBox>(*d, "orientationMeanDipDsb")->value());
        EXPECT_EQ(5.0, namedChild<QDoubleSpinBox>(*d, "stressOrientDipDirStdDevDsb")->value());
        EXPECT_EQ(-45.0, namedChild<QDoubleSpinBox>(*d, "rollMeanDsb")->value());
        const Components c = components(*d);
        // The set-up's starting choice is orientation on Sigma 1 and roll on Sigma 2. The roll
        // can't be about the oriented component, so its first button is disabled.
        EXPECT_EQ(0, c.orientation);
        EXPECT_EQ(1, c.roll);
        EXPECT_EQ(QStringLiteral("nyy"), c.rollEnabled);
    }
}

// Checks the rule that roll and orientation never name the same component. When they collide the
// roll gives way and moves to the next component, from Sigma 3 round to Sigma 1.
TEST_F(ParamStudyModel, stressDialogKeepsTheRollOffTheOrientationComponent) {
    const struct {
        int openOrientation, openRoll; // the record's
        // A value of -1 means that this button group isn't clicked.
        int chooseRoll, chooseOrientation;
        Components expected;
    } cases[] = {
        {0, 1, 1, 1, {1, 2, "yny"}},   // roll Sigma 2 moves on to Sigma 3
        {0, 2, 2, 2, {2, 0, "yyn"}},   // roll Sigma 3 moves on to Sigma 1
        {0, 2, 2, 1, {1, 2, "yny"}},   // another roll stays
        {0, 0, -1, -1, {0, 1, "nyy"}}, // a record rolling its oriented component opens moved on
        {0, 1, -1, 0, {0, 1, "nyy"}},  {5, 1, -1, -1, {-1, 1, "nnn"}}, // no component: the roll cannot be chosen
    };
    const char* orientation[3] = {"orientationSigma1DipRb", "orientationSigma2DipRb", "orientationSigma3DipRb"};
    const char* roll[3] = {"rollSigma1Rb", "rollSigma2Rb", "rollSigma3Rb"};
    for (const auto& c : cases) {
        ml::ParamStress r = stressEntries(model)[0];
        // The last case passes 5, which no button stands for. The dialog then opens with no
        // orientation checked and all three roll buttons disabled.
        r.setOrientationType(c.openOrientation);
        r.setRollType(c.openRoll);
        ParamStressDlg d(0, &r, &model, false, nullptr);
        // The roll is clicked before the orientation, so the collision arises from the orientation
        // click. In the first case roll 1 is chosen, orientation 1 follows, and the roll goes to 2
        // with "yny". In the second, roll 2 under orientation 2 wraps to 0.
        if (c.chooseRoll >= 0) namedChild<QRadioButton>(d, roll[c.chooseRoll])->click();
        if (c.chooseOrientation >= 0) namedChild<QRadioButton>(d, orientation[c.chooseOrientation])->click();
        // The loop variable is a reference into the array, so the difference of the addresses is
        // the index of the case. With a copy this would be meaningless.
        const std::string where = "case " + std::to_string(&c - cases);
        const auto expectComponents = [&](const char* when) {
            const Components seen = components(d);
            EXPECT_EQ(c.expected.orientation, seen.orientation) << where << when;
            EXPECT_EQ(c.expected.roll, seen.roll) << where << when;
            EXPECT_EQ(c.expected.rollEnabled, seen.rollEnabled) << where << when;
        };
        expectComponents("");
        // Limited to the cases without a click, because Reset drops the choices made in the form.
        // It leaves the record's orientation and roll types alone, so the same buttons are
        // expected as on opening.
        if (c.chooseRoll < 0 && c.chooseOrientation < 0) {
            namedChild<QPushButton>(d, "resetBt")->click(); // shows the record again over its own orientation
            expectComponents(", after Reset");
        }
        pressOk(d);
        // With no orientation button checked, OK has nothing to store, so the 5 of the last case
        // stays in the record and isn't turned into -1.
        EXPECT_EQ(c.expected.orientation < 0 ? c.openOrientation : c.expected.orientation, int(r.orientationType))
            << where << ": no choice keeps the record's";
        EXPECT_EQ(c.expected.roll, int(r.rollType)) << where;
    }
}

TEST_F(ParamStudyModel, stressDialogOkWritesTheFormWithOneKind) {
    ml::ParamStress r = stressEntries(model)[0];
    // Has more digits than the field shows. The magnitude appears as 1.23457e+01 and OK reads that
    // text, so even a disabled field's value is rounded to 12.3457.
    r.sigma1.setValue(12.3456789);
    ParamStressDlg d(0, &r, &model, false, nullptr);
    namedChild<QCheckBox>(d, "activeCBx")->setChecked(true);
    namedChild<QComboBox>(d, "distribributionCb")->setCurrentText(QStringLiteral("Uniform"));
    namedChild<QLineEdit>(d, "sigma2StdDevEdt")->setText(QStringLiteral("2.5"));
    // The spin box keeps three decimals, so it already holds 0.023 once this is set, and that is
    // what OK stores.
    namedChild<QDoubleSpinBox>(d, "stressSigma2GradDsb")->setValue(0.0234);
    namedChild<QDoubleSpinBox>(d, "orientationMeanDipDsb")->setValue(15.0);
    namedChild<QDoubleSpinBox>(d, "orientationStdDevDipDsb")->setValue(1.0);
    namedChild<QDoubleSpinBox>(d, "stressOrientDipDirDsb")->setValue(200.0);
    namedChild<QDoubleSpinBox>(d, "rollStdDevDsb")->setValue(3.0);
    // The roll starts on Sigma 2, which doesn't collide with Sigma 3, so it is expected to remain
    // there.
    namedChild<QRadioButton>(d, "orientationSigma3DipRb")->click();
    EXPECT_TRUE(pressOk(d).title.isEmpty());
    EXPECT_EQ(QDialog::Accepted, d.result());
    EXPECT_TRUE(r.active);
    EXPECT_EQ(QStringLiteral("Uniform"), r.distribution);
    EXPECT_DOUBLE_EQ(12.3457, r.sigma1.val()) << "read back from its six digits";
    EXPECT_EQ(2.5, r.sigma2.stdDev());
    EXPECT_EQ(20.0, r.sigma2.val());
    // The dialog has a single combo box for the kind, and OK has to copy it into all six
    // distributions. One left out would keep its old kind unnoticed by the user.
    for (const ml::Distribution* k :
         {&r.sigma1, &r.sigma2, &r.sigma3, &r.orientationDip, &r.orientationDipDir, &r.roll})
        EXPECT_EQ(QStringLiteral("Uniform"), k->distribution());
    EXPECT_EQ(0.023, r.gradient[1]) << "three decimals";
    EXPECT_EQ(ml::ParamStress::sigma3Type, r.orientationType);
    EXPECT_EQ(ml::ParamStress::sigma2Type, r.rollType);
    EXPECT_EQ(ml::Distribution(15.0, 1.0, "Uniform"), r.orientationDip);
    // The spread was not set in the form, so the direction is stored with 200 and a spread of 0.
    EXPECT_EQ(ml::Distribution(200.0, 0.0, "Uniform"), r.orientationDipDir);
    EXPECT_EQ(ml::Distribution(0.0, 3.0, "Uniform"), r.roll);

    ml::ParamStress unknown = stressEntries(model)[0];
    // A kind that differs in letter case matches no entry, so the combo box opens without a
    // selection. OK then stores an empty kind, in the record as well as in its distributions.
    unknown.distribution = QStringLiteral("gauss");
    ParamStressDlg none(0, &unknown, &model, false, nullptr);
    EXPECT_EQ(-1, namedChild<QComboBox>(none, "distribributionCb")->currentIndex());
    pressOk(none);
    EXPECT_TRUE(unknown.distribution.isEmpty());
    EXPECT_TRUE(unknown.roll.distribution().isEmpty());
}

// The limits differ by component: 5e20 is accepted for Sigma1, whose range ends at 1e21, and
// refused for Sigma3, whose range ends at 1e20.
TEST_F(ParamStudyModel, stressDialogRefusesBadSpreadsWithTheirRanges) {
    const struct {
        const char* edit;
        const char* text;
        const char* message; // none: accepted
    } cases[] = {
        {"sigma1StdDevEdt", "5e20", nullptr},
        {"sigma1StdDevEdt", "",
         "Value for Sigma1 standard deviation may be in wrong format or outside the range 0 to 1e+21"},
        {"sigma2StdDevEdt", "1e",
         "Value for Sigma2 standard deviation may be in wrong format or outside the range 0 to 1e+21"},
        {"sigma3StdDevEdt", "5e20",
         "Value for Sigma3 standard deviation may be in wrong format or outside the range 0 to 1e+20"},
    };
    for (const auto& c : cases) {
        ml::ParamStress r = stressEntries(model)[0];
        ParamStressDlg d(0, &r, &model, false, nullptr);
        d.show();
        namedChild<QCheckBox>(d, "activeCBx")->setChecked(true);
        namedChild<QLineEdit>(d, c.edit)->setText(QString::fromLatin1(c.text));
        const Box seen = pressOk(d);
        // A case without a message is expected to be accepted, so the value is checked and the
        // refusal checks below are skipped.
        if (!c.message) {
            EXPECT_TRUE(seen.title.isEmpty());
            EXPECT_EQ(5e20, r.sigma1.stdDev());
            continue;
        }
        EXPECT_EQ(QStringLiteral("Invalid Entry"), seen.title);
        EXPECT_EQ(QString::fromUtf8(c.message), seen.text);
        EXPECT_EQ(namedChild<QLineEdit>(d, c.edit), d.focusWidget());
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(r.active);
    }
}

TEST_F(ParamStudyModel, stressDialogResetTakesTheLayersStressesIntoTheWorkingRecord) {
    QVector<ml::ParamStress> entries = stressEntries(model);
    for (ml::ParamStress& e : entries) {
        // Makes every record differ from its layer in magnitude, spread, kind and gradient, so
        // that whatever Reset restores can be seen.
        e.sigma1 = ml::Distribution(99.0, 4.0, "Uniform");
        e.gradient = {1.0, 1.0, 1.0};
    }
    const struct {
        int row;
        const char *sigma1, *sigma3;
        double gradient1;
    } cases[] = {{0, "3.00000e+01", "1.00000e+01", 0.023}, {1, "3.10000e+01", "1.30000e+01", 0.025}};
    for (const auto& c : cases) {
        // Works on a copy, because Reset writes into the record it was given. The entries keep
        // their 99, which the last part of this test relies on.
        ml::ParamStress r = entries[c.row];
        // The first argument picks the layer: 0 is the main rock and 1 the first seam. This is why
        // the two cases expect 30 and 31 for Sigma1 after the same Reset.
        ParamStressDlg d(c.row, &r, &model, false, nullptr);
        namedChild<QCheckBox>(d, "activeCBx")->setChecked(true);
        namedChild<QLineEdit>(d, "sigma2StdDevEdt")->setText(QStringLiteral("7"));
        namedChild<QDoubleSpinBox>(d, "orientationMeanDipDsb")->setValue(40.0);
        namedChild<QPushButton>(d, "resetBt")->click();
        // A second Reset has to give the same result as one. The count of 3 kinds checked below
        // would be 6 if each Reset filled the combo box again.
        namedChild<QPushButton>(d, "resetBt")->click();
        EXPECT_EQ(QString::fromLatin1(c.sigma1), namedChild<QLineEdit>(d, "sigma1MagEdt")->text());
        EXPECT_EQ(QString::fromLatin1(c.sigma3), namedChild<QLineEdit>(d, "sigma3MagEdt")->text());
        EXPECT_EQ(QStringLiteral("0.00000e+00"), namedChild<QLineEdit>(d, "sigma1StdDevEdt")->text());
        EXPECT_EQ(QStringLiteral("0.00000e+00"), namedChild<QLineEdit>(d, "sigma2StdDevEdt")->text());
        EXPECT_EQ(c.gradient1, namedChild<QDoubleSpinBox>(d, "stressSigma1GradDsb")->value());
        // Differs from the rock dialog, where Reset leaves the tick alone. Here the whole form is
        // shown again from the record, which is inactive and has a dip of 0, so the unsaved tick
        // and the 40 disappear.
        EXPECT_FALSE(namedChild<QCheckBox>(d, "activeCBx")->isChecked()) << "unsaved edits dropped";
        EXPECT_EQ(0.0, namedChild<QDoubleSpinBox>(d, "orientationMeanDipDsb")->value());
        EXPECT_EQ(3, namedChild<QComboBox>(d, "distribributionCb")->count());
        // Checked before Cancel: the record changed from "Uniform" to "Gauss" during Reset. Cancel
        // doesn't undo that, so a caller that wants Cancel to keep its data must hand in a copy.
        EXPECT_EQ(QStringLiteral("Gauss"), r.sigma1.distribution()) << "the working record took the layer's";
        namedChild<QPushButton>(d, "cancelBt")->click();
    }

    // a layer without its seam
    ml::ParamStress r = entries[1];
    // Row 2 would need a second seam and the model has one. The message takes the layer's name
    // from the record, which still says "Layer 1 - shale".
    ParamStressDlg d(2, &r, &model, false, nullptr);
    const Box seen = answerBox([&] { namedChild<QPushButton>(d, "resetBt")->click(); });
    EXPECT_EQ(QStringLiteral("Reset"), seen.title);
    EXPECT_EQ(QStringLiteral("The model has no seam for layer 'Layer 1 - shale': nothing was reset."), seen.text);
    // The lookup has to fail before the record is touched, so the 99 is still there.
    EXPECT_EQ(99.0, r.sigma1.val());
}

TEST_F(ParamStudyModel, stressTableEditsARowThroughTheDialog) {
    QTableView view;
    ParamStressGuiItem item(&study, &model, false, nullptr);
    item.setupTable(&view);
    item.populate();
    {
        auto answer = answerWith<ParamStressDlg>([](ParamStressDlg& d) {
            EXPECT_EQ(QStringLiteral("Layer 1 - shale"), namedChild<QLineEdit>(d, "layerNameEdt")->text());
            namedChild<QCheckBox>(d, "activeCBx")->setChecked(true);
            namedChild<QLineEdit>(d, "sigma3StdDevEdt")->setText(QStringLiteral("1.25"));
            namedChild<QPushButton>(d, "okBt")->click();
        });
        item.editRow(view.model()->index(1, 0));
    }
    const ml::ParamStress& seam = study.ppSetup().stress[1];
    EXPECT_TRUE(seam.active);
    EXPECT_EQ(1.25, seam.sigma3.stdDev());
    EXPECT_EQ(QStringLiteral("Yes"), cellText(view, 1, 0));
    // Column 4 is the Sigma3 spread, after the active flag, the name, Sigma1 and Sigma2.
    EXPECT_EQ(QStringLiteral("1.25000e+00"), cellText(view, 1, 4));
    {
        auto answer = answerWith<ParamStressDlg>([](ParamStressDlg& d) {
            // Reset writes zero spreads into the dialog's record at once, so this Reset followed
            // by Cancel tests whether editRow gave the dialog a copy.
            namedChild<QPushButton>(d, "resetBt")->click();
            namedChild<QPushButton>(d, "cancelBt")->click();
        });
        item.editRow(view.model()->index(1, 2));
    }
    // Had the dialog worked on the study's own record, the spread would now be 0 and not 1.25. The
    // entry is looked up again by index, which holds even if an edit replaces it.
    EXPECT_EQ(1.25, study.ppSetup().stress[1].sigma3.stdDev()) << "Reset then Cancel keeps the study's record";
    EXPECT_TRUE(study.ppSetup().stress[1].active);
}
