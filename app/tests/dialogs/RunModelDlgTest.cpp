// The start-simulation dialog: its opening states from the model and the
// remembered choices, the rules of OK, the run options it writes and the
// summary of the model's settings.

#include "FakeInputForm.h"
#include "ModalAnswer.h"
#include "NamedWidget.h"

#include "dialogs/RunModelDlg.h"

#include "cycle/SimulationOptions.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QRadioButton>

using morvellattice::HfBorehole;
using morvellattice::ModelData;

namespace {

// The remembered choices are static and outlive a dialog, so they are reset before and after each
// test; otherwise the boxes of one test would set the opening state of the next.
class RunModelDlgTest : public testing::Test {
protected:
    void SetUp() override {
        RunModelDlg::remembered() = RunModelDlg::Choices();
        model.fluidFlowOption = true;
    }
    void TearDown() override { RunModelDlg::remembered() = RunModelDlg::Choices(); }

    static QCheckBox* box(QDialog& d, const char* name) { return namedChild<QCheckBox>(d, name); }
    // The first borehole has no rates and only the second has one, so the schedule is found only
    // if the search goes on past the first borehole.
    static void withSchedule(ModelData& m) {
        HfBorehole b;
        b.injectionRates.resize(1);
        m.boreholes.push_back(HfBorehole());
        m.boreholes.push_back(b);
    }

    ModelData model;
    SimulationOptions options;
};

TEST_F(RunModelDlgTest, opensWithTheModelsOptionsOverTheRememberedChoices) {
    struct Case {
        bool fluidOption, thermalOption;
        bool fluidChecked, fluidEnabled, thermalChecked, thermalEnabled, rememberedFluid;
    };
    // A model option that is off leaves its box unchecked and disabled. In the second row the
    // default choice for fluid is also overwritten with false, so merely opening the dialog
    // already changes what is remembered.
    const Case cases[] = {
        {true, false, true, true, false, false, true},
        {false, false, false, false, false, false, false},
        {true, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        RunModelDlg::remembered() = RunModelDlg::Choices();
        model.fluidFlowOption = c.fluidOption;
        model.thermalActive = c.thermalOption;
        RunModelDlg d(&model, &options, true);
        EXPECT_EQ(c.fluidChecked, box(d, "fluidChk")->isChecked()) << c.fluidOption << c.thermalOption;
        EXPECT_EQ(c.fluidEnabled, box(d, "fluidChk")->isEnabled());
        EXPECT_EQ(c.thermalChecked, box(d, "thermalChk")->isChecked());
        EXPECT_EQ(c.thermalEnabled, box(d, "thermalChk")->isEnabled());
        EXPECT_EQ(c.rememberedFluid, RunModelDlg::remembered().fluid);
        EXPECT_EQ(c.thermalOption, RunModelDlg::remembered().thermal);
        // all three checked: no equilibration interval
        EXPECT_EQ(!(c.fluidChecked && c.thermalChecked), namedChild<QGroupBox>(d, "equilibrationGb")->isEnabled());
    }
}

TEST_F(RunModelDlgTest, theSimplifiedRegimeOpensOnlyOverABaseFluidOfNoneUntilTheFluidBoxIsToggled) {
    // The third constructor argument settles only the opening state of the simplified radio. With
    // false it starts disabled, and unchecking and rechecking the fluid box enables it all the
    // same.
    RunModelDlg d(&model, &options, false);
    QRadioButton* simplified = namedChild<QRadioButton>(d, "simplifiedRb");
    EXPECT_FALSE(simplified->isEnabled());
    box(d, "fluidChk")->setChecked(false);
    box(d, "fluidChk")->setChecked(true);
    EXPECT_TRUE(simplified->isEnabled());
    RunModelDlg available(&model, &options, true);
    EXPECT_TRUE(namedChild<QRadioButton>(available, "simplifiedRb")->isEnabled());
}

TEST_F(RunModelDlgTest, checkingFluidOrThermalClearsTheElasticChainAndItsRememberedChoices) {
    for (const char* name : {"fluidChk", "thermalChk"}) {
        RunModelDlg::remembered() = RunModelDlg::Choices();
        // With fluid remembered as off, the box opens unchecked although the model allows it.
        // Thermal opens checked and is cleared below, because the elastic box is enabled only when
        // neither of the two is checked.
        RunModelDlg::remembered().fluid = false;
        ModelData m;
        m.fluidFlowOption = true;
        m.thermalActive = true;
        RunModelDlg d(&m, &options, true);
        box(d, "thermalChk")->setChecked(false);
        QCheckBox* elastic = box(d, "elasticChk");
        ASSERT_TRUE(elastic->isEnabled()) << name;
        // Builds the whole chain up to an editable stiffness factor, so that the single check of
        // fluid or thermal below has every link to undo.
        elastic->setChecked(true);
        box(d, "preventChk")->setChecked(true);
        box(d, "reduceChk")->setChecked(true);
        EXPECT_TRUE(namedChild<QDoubleSpinBox>(d, "stiffnessFactorDsb")->isEnabled());
        box(d, name)->setChecked(true);
        EXPECT_FALSE(elastic->isChecked()) << name;
        EXPECT_FALSE(elastic->isEnabled()) << name;
        EXPECT_FALSE(box(d, "preventChk")->isChecked()) << name;
        EXPECT_FALSE(box(d, "reduceChk")->isChecked()) << name;
        EXPECT_FALSE(namedChild<QDoubleSpinBox>(d, "stiffnessFactorDsb")->isEnabled()) << name;
        // The dialog is still open and OK was never pressed: the remembered choices follow each
        // box as it changes.
        const RunModelDlg::Choices& c = RunModelDlg::remembered();
        EXPECT_FALSE(c.elastic || c.preventMicroCracking || c.reduceMatrixStiffness) << name;
    }
}

TEST_F(RunModelDlgTest, checkingTheFluidBoxWithNoRadioChosenChoosesFullFlow) {
    // This is what lets the dialog open with neither radio chosen; the default choices open with
    // the fluid box checked.
    RunModelDlg::remembered().fluid = false;
    RunModelDlg d(&model, &options, true);
    QRadioButton* full = namedChild<QRadioButton>(d, "fullFlowRb");
    ASSERT_FALSE(full->isChecked());
    ASSERT_FALSE(namedChild<QRadioButton>(d, "simplifiedRb")->isChecked());
    box(d, "fluidChk")->setChecked(true);
    EXPECT_TRUE(full->isChecked());
    EXPECT_TRUE(namedChild<QDoubleSpinBox>(d, "ftsfDsb")->isEnabled());
}

TEST_F(RunModelDlgTest, okRefusesARunWithoutPhysicsOrASimplifiedRunWithoutInjectionSchedule) {
    const QString none = "At least of of the option 'Mechanical', 'Fluid' or 'Thermal' must be selected";
    const QString schedule = "'Simplified toughness-dominated regime' requires injection schedule to be specified";
    struct Case {
        bool mechanical, fluid, simplified, scheduled;
        QString refusal;
    };
    // The last row breaks both rules, with no physics chosen and a simplified run without a
    // schedule, and shows that the missing physics is reported first.
    const Case cases[] = {
        {false, false, false, false, none},
        {true, false, false, false, QString()},
        {true, true, true, false, schedule},
        {true, true, true, true, QString()},
        // the rule follows the radio, also with the fluid box unchecked
        {true, false, true, false, schedule},
        {false, false, true, false, none},
    };
    for (const Case& c : cases) {
        RunModelDlg::remembered() = RunModelDlg::Choices();
        // A new model for each case, since withSchedule appends boreholes and a schedule left from
        // one row would satisfy the rule in the next.
        ModelData m;
        m.fluidFlowOption = true;
        if (c.scheduled) withSchedule(m);
        RunModelDlg d(&m, &options, true);
        // The radio is set while the fluid box is still checked. Unchecking the box afterwards
        // does not withdraw the choice, which the rows with fluid off and simplified on depend on.
        namedChild<QRadioButton>(d, c.simplified ? "simplifiedRb" : "fullFlowRb")->setChecked(true);
        box(d, "mechanicalChk")->setChecked(c.mechanical);
        box(d, "fluidChk")->setChecked(c.fluid);
        // check() returns the refusal as a value and opens no message box, so no modal answer is
        // needed here; accept() is what shows it.
        const std::optional<RunModelDlg::Refusal> r = d.check();
        EXPECT_EQ(c.refusal, r ? r->text : QString()) << c.mechanical << c.fluid << c.simplified << c.scheduled;
        if (r) {
            EXPECT_EQ("Error - Unable to run simulation", r->title);
        }
        EXPECT_EQ(c.mechanical, RunModelDlg::remembered().mechanical);
        EXPECT_EQ(c.fluid, RunModelDlg::remembered().fluid);
    }
}

TEST_F(RunModelDlgTest, aRefusedOkWarnsAndKeepsTheDialogOpenWithTheRecordUntouched) {
    RunModelDlg d(&model, &options, true);
    box(d, "mechanicalChk")->setChecked(false);
    box(d, "fluidChk")->setChecked(false);
    // A marker: if a refused OK wrote any label, this text would be gone.
    options.label = "untouched";
    QString title, text;
    // Set up before accept(), which waits inside the modal warning until its OK button is pressed.
    // Inside the lambda the local box hides the fixture's helper of the same name.
    auto answer = modal::answer([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(nullptr, box);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // Without show() the dialog would never be visible, and the isVisible() check after the
    // refusal could not tell an open dialog from a closed one. The result is weaker evidence, as a
    // QDialog starts out as Rejected.
    d.show();
    d.accept();
    EXPECT_EQ("Error - Unable to run simulation", title);
    EXPECT_TRUE(text.startsWith("At least of of the option"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(QDialog::Rejected, d.result());
    EXPECT_EQ("untouched", options.label);
    // A refused OK still leaves the changed box remembered, although the options were not written.
    EXPECT_FALSE(RunModelDlg::remembered().mechanical);
}

TEST_F(RunModelDlgTest, okWritesTheRunOptionsWithTheStatusText) {
    struct Case {
        bool fieldUnits, thermal;
        double time, frequencyDays, equilibriumTime, ftsf;
        bool gradient;
        double duration, frequency, mechanicalEquilibrium, equilibrationFtsf;
        bool thermalOut;
        QString status;
    };
    // Options are written in seconds. One day becomes 86400; in field units the times are minutes,
    // so 2 becomes 120 and 3 becomes 180. A factor of 1.0 is still explicit and 1.00001 is
    // implicit, but the pressure gradient option takes precedence: the third row has a factor of 4
    // and is labelled simplified.
    const Case cases[] = {
        {false, false, 0.0, 1.0, 3.0, 1.0, false, 0.0, 86400.0, 3.0, 1.0, false, "Cycling (MF[explicit])..."},
        {true, false, 2.0, 1.0, 3.0, 1.00001, false, 120.0, 86400.0, 180.0, 1.00001, false,
         "Cycling (MF[implicit])..."},
        {false, false, 5.0, 0.0, 0.0, 4.0, true, 5.0, 0.0, 0.0, 4.0, false, "Cycling (MF[simplified])..."},
        // all three checked: the caller's frequency stays, no thermal phase
        {false, true, 5.0, 1.0, 3.0, 1.0, false, 5.0, -7.0, 0.0, 1.0, false, "Cycling (MF[explicit])..."},
    };
    for (const Case& c : cases) {
        RunModelDlg::remembered() = RunModelDlg::Choices();
        ModelData m;
        m.fluidFlowOption = true;
        m.thermalActive = c.thermal;
        m.useFieldUnits = c.fieldUnits;
        // Units and calibration share one column, and init is expected to match it.
        m.calibrationMode = c.fieldUnits;
        withSchedule(m);
        SimulationOptions o;
        // Values the dialog would not produce for these cases. The -7 must survive when fluid,
        // thermal and mechanical are all checked and be replaced otherwise; the 5 must be replaced
        // by 0 in every case.
        o.equilibriumFrequency = -7.0;
        o.fluidMode = 5;
        FakeInputForm form;
        // The factor enters through the form, not through the dialog's own box, so it has to be
        // set before the dialog is built. On OK it goes on to the options, the model and back to
        // the form.
        form.fluidTimeStepFactor->setValue(c.ftsf);
        RunModelDlg d(&m, &o, true, nullptr, &form);
        namedChild<QDoubleSpinBox>(d, "timeDsb")->setValue(c.time);
        namedChild<QDoubleSpinBox>(d, "frequencyDsb")->setValue(c.frequencyDays);
        namedChild<QDoubleSpinBox>(d, "equilibriumTimeDsb")->setValue(c.equilibriumTime);
        // The gradient box is checked under the simplified regime, then full flow is chosen again.
        // The check stays in force: the option is written as true and the label says simplified,
        // while fluidMode is 0.
        if (c.gradient) {
            namedChild<QRadioButton>(d, "simplifiedRb")->setChecked(true);
            box(d, "gradientChk")->setChecked(true);
            namedChild<QRadioButton>(d, "fullFlowRb")->setChecked(true);
        }
        d.accept();
        // An assertion that stops the test, because the option checks after it mean nothing if OK
        // was refused.
        ASSERT_EQ(QDialog::Accepted, d.result()) << c.status.toStdString();
        EXPECT_EQ(c.fieldUnits, o.init);
        EXPECT_DOUBLE_EQ(c.duration, o.duration);
        EXPECT_DOUBLE_EQ(c.frequency, o.equilibriumFrequency);
        EXPECT_DOUBLE_EQ(c.mechanicalEquilibrium, o.mechanicalEquilibriumTime);
        EXPECT_DOUBLE_EQ(c.equilibrationFtsf, o.equilibriumFluidTimeStepFactor);
        // In the last row the thermal box is checked, yet thermal is written as false and the
        // equilibrium time as 0 despite the 3 entered.
        EXPECT_EQ(c.thermalOut, o.thermal);
        EXPECT_TRUE(o.mechanical && o.fluid);
        EXPECT_EQ(0, o.fluidMode);
        EXPECT_EQ(c.gradient, o.approximatePressureGradient);
        EXPECT_EQ(c.status, o.label);
        // the accepted factor goes to the model and to the form
        EXPECT_DOUBLE_EQ(c.ftsf, m.fluidTimeStepFactor);
        // The form must be told exactly once for each accepted dialog.
        ASSERT_EQ(1, form.updatedFactors.size());
        EXPECT_DOUBLE_EQ(c.ftsf, form.updatedFactors.first());
    }
}

TEST_F(RunModelDlgTest, reopeningShowsTheChoicesOfACancelledDialog) {
    {
        RunModelDlg d(&model, &options, true);
        namedChild<QDoubleSpinBox>(d, "timeDsb")->setValue(42.0);
        namedChild<QRadioButton>(d, "simplifiedRb")->setChecked(true);
        // Cancelling discards nothing: the time and the radio were remembered when they changed,
        // so the next dialog opens with them.
        d.reject();
    }
    RunModelDlg again(&model, &options, true);
    EXPECT_DOUBLE_EQ(42.0, namedChild<QDoubleSpinBox>(again, "timeDsb")->value());
    EXPECT_TRUE(namedChild<QRadioButton>(again, "simplifiedRb")->isChecked());
    EXPECT_FALSE(namedChild<QRadioButton>(again, "fullFlowRb")->isChecked());
}

TEST_F(RunModelDlgTest, theSummaryDescribesTheModelsSolutionSettings) {
    struct Case {
        bool formFieldUnits;
        double resolution, gridEdge;
        int cap, effect;
        bool calibration;
        QStringList lines;
    };
    const QString legend = "(*) Explicit fluid solver: 0.0 < FTSF <= 1.0  --  Implicit fluid solver: FTSF > 1.0";
    // The edge is divided by the resolution in the same unit: 1 m / 0.20 m = 5 and 0.02 m / 0.005
    // m = 4. A zero resolution gives 0 instead of a division. The calibration line appears only
    // when the mode is on. The cap 7 and effect 5 have no text of their own, so one line is empty
    // and the other ends after its colon.
    const Case cases[] = {
        {false,
         20.0,
         1.0,
         0,
         0,
         false,
         {"Model resolution is 20 cm", "History sampling interval is 500 cycles",
          "   Grid edge is 1 m, 5 times the resolution (Ideal value is 5 times).", "Spin computation ON",
          "Allow aperture change: YES", "   Not using aperture cap", "   Aperture Cap Effect: Limit flow rate",
          legend}},
        {true,
         0.0,
         3.0,
         1,
         1,
         true,
         {"Model resolution is 0 ft", "History sampling interval is 500 cycles",
          "   Grid edge is 3 ft, 0 times the resolution (Ideal value is 5 times).", "Calibration is ON",
          "Spin computation ON", "Allow aperture change: YES", "   Using fixed aperture cap = 0.25 ft",
          "   Aperture Cap Effect: No pressure drop", legend}},
        {false,
         0.5,
         0.02,
         7,
         5,
         false,
         {"Model resolution is 0.5 cm", "History sampling interval is 500 cycles",
          "   Grid edge is 0.02 m, 4 times the resolution (Ideal value is 5 times).", "Spin computation ON",
          "Allow aperture change: YES", "", "   Aperture Cap Effect: ", legend}},
    };
    for (const Case& c : cases) {
        ModelData m;
        m.modelResolution = c.resolution;
        m.gridEdge = c.gridEdge;
        m.applyApertureCap = c.cap;
        m.apertureCapEffect = c.effect;
        m.fixedApertureCap = 0.25;
        m.calibrationMode = c.calibration;
        FakeInputForm form;
        // The units of the summary come from the form's box here; the model's own flag is left at
        // its default, and the second case still reads in feet.
        form.useFieldUnits->setChecked(c.formFieldUnits);
        RunModelDlg d(&m, &options, true, nullptr, &form);
        EXPECT_EQ(c.lines, d.summary());
    }
    ModelData m;
    // With aperture change off, both aperture cap lines drop out, even though a cap mode is set.
    // No form is passed, and the zero resolution again yields a ratio of 0.
    m.allowApertureChange = false;
    m.applyApertureCap = 2;
    m.spin = false;
    RunModelDlg d(&m, &options, true);
    EXPECT_EQ(QStringList({"Model resolution is 0 cm", "History sampling interval is 500 cycles",
                           "   Grid edge is 0 m, 0 times the resolution (Ideal value is 5 times).",
                           "Spin computation OFF", "Allow aperture change: NO", legend}),
              d.summary());
}

TEST_F(RunModelDlgTest, theTimeLabelsFollowTheModelsUnits) {
    // No form is given, so the labels can take their unit only from the model: minutes for field
    // units, seconds for the default model below.
    model.useFieldUnits = true;
    RunModelDlg d(&model, &options, true);
    EXPECT_EQ("Simulation Time in minutes: ", namedChild<QLabel>(d, "timeLbl")->text());
    EXPECT_EQ("Mechanical equilibrium time (min):", namedChild<QLabel>(d, "equilibriumTimeLbl")->text());
    ModelData si;
    RunModelDlg s(&si, &options, true);
    EXPECT_EQ("Simulation Time in seconds: ", namedChild<QLabel>(s, "timeLbl")->text());
    EXPECT_EQ("Time to fluid steady state (sec):", namedChild<QLabel>(s, "steadyStateLbl")->text());
}

} // namespace

// The dialog opens with the dataset's own time until the user enters one;
// from then on it keeps what was entered.
TEST_F(RunModelDlgTest, opensWithTheDatasetsTimeUntilOneIsEntered) {
    // A static call made before any dialog exists; the offered time is kept for the next one to
    // open.
    RunModelDlg::offerDatasetTime(0.03);
    {
        RunModelDlg dialog(&model, &options, false);
        EXPECT_DOUBLE_EQ(0.03, namedChild<QDoubleSpinBox>(dialog, "timeDsb")->value());
        // Changing the box is enough to count as entering a time. The dialog is destroyed without
        // OK or Cancel, and the 2.5 is still remembered.
        namedChild<QDoubleSpinBox>(dialog, "timeDsb")->setValue(2.5);
    }
    // Neither offering the same time again nor offering zero may replace the 2.5, so loading
    // another dataset leaves an entered time alone.
    RunModelDlg::offerDatasetTime(0.03);
    RunModelDlg::offerDatasetTime(0.0);
    RunModelDlg dialog(&model, &options, false);
    EXPECT_DOUBLE_EQ(2.5, namedChild<QDoubleSpinBox>(dialog, "timeDsb")->value());
}
