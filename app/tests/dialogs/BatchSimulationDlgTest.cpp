// The batch step dialog: its form, the captions of both unit systems, the
// step loaded and saved back (with the reset pressures in MPa), Cancel, the
// refusals of Save, the enabling rules, the segment-temperature table, and
// the batch table adding and editing steps through it.

#include "FakeInputForm.h"
#include "NamedWidget.h"
#include "support/FilePrompt.h"
#include "support/RecordDialogAnswers.h"

#include "dialogs/BatchSimulationDlg.h"
#include "dialogs/BatchSimulationGuiItem.h"
#include "dialogs/GuiItem.h"
#include "dialogs/ResolutionEditorDlg.h"
#include "dialogs/SegmentTemperatureDlg.h"

#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include <functional>
#include <memory>

using morvellattice::BatchSimulation;
using morvellattice::BatchSimulationData;
using morvellattice::HfBorehole;
using morvellattice::ModelData;
using morvellattice::ResetLattice;
using morvellattice::Segment;

namespace {

// Shorthands for namedChild by control type. A name that is absent or belongs to another type is
// recorded as a test failure and comes back as null.
QCheckBox* box(const QWidget& d, const char* name) { return namedChild<QCheckBox>(d, name); }
QRadioButton* radio(const QWidget& d, const char* name) { return namedChild<QRadioButton>(d, name); }
QDoubleSpinBox* dsb(const QWidget& d, const char* name) { return namedChild<QDoubleSpinBox>(d, name); }
QLineEdit* edit(const QWidget& d, const char* name) { return namedChild<QLineEdit>(d, name); }
QComboBox* combo(const QWidget& d, const char* name) { return namedChild<QComboBox>(d, name); }
QWidget* widget(const QWidget& d, const char* name) { return namedChild<QWidget>(d, name); }

// Makes a segment from its mode, "Loose" or "Fixed", and a temperature. The tests give loose
// segments 0.0, as the table shows no number for them.
Segment segment(const char* mode, double temperature) {
    Segment s;
    s.temperatureMode = mode;
    s.temperature = temperature;
    return s;
}

// Two boreholes of three and two segments; two rocks, two fluids.
ModelData wellModel() {
    ModelData m;
    HfBorehole a;
    a.name = "A";
    // The step's temperature list counts segments across boreholes, so these are entries 0 to 2
    // and the two of B are entries 3 and 4. Several tests depend on that numbering and on which
    // segments are fixed.
    a.segments = {segment("Loose", 0.0), segment("Fixed", 85.0), segment("Loose", 0.0)};
    HfBorehole b;
    b.name = "B";
    b.segments = {segment("Fixed", 12.5), segment("Fixed", 30.0)};
    m.boreholes = {a, b};
    // The bare subscript creates an entry with default values; the dialog's combo boxes need the
    // names alone.
    m.materials["granite"];
    m.materials["shale"];
    // The model's own material and fluid are what the combo boxes fall back to when a step names
    // none, as in the plain dialog of the load test.
    m.material = "shale";
    m.fluids["oil"];
    m.fluids["water"];
    m.fluid.fluidType = "water";
    // With "none" as base fluid the dialog offers the model's fluids, here oil and water. Another
    // name would narrow the choice to the base fluid and the high-viscosity one.
    m.fluid.baseFluidType = "none";
    // These give the default grid box: length from -40 to 0, width from -10 to 10 and height from
    // -30 to 0. The tests compare against those numbers.
    m.length = 40.0;
    m.width = 20.0;
    m.height = 30.0;
    return m;
}

// A step every control of which differs from the form's default.
BatchSimulationData fullStep() {
    BatchSimulationData s;
    s.description = "frac 1";
    s.simulationTime = 30.0;
    // Code 1 is "Minutes" in the time unit box.
    s.simulationTimeType = 1;
    // Mechanical, fluid and thermal are on together, a combination in which the dialog keeps no
    // elastic sub-options. The elastic flags therefore stay unset here, otherwise the step could
    // not come back from Save unchanged.
    s.mechanicalFlag = true;
    s.fluidFlag = true;
    s.fluidFlowType = 1;
    s.approximatePressureGradient = true;
    s.thermalFlag = true;
    s.equilibriumFrequency = 2.0;
    s.equilibriumTime = 3.0;
    s.fluidSteadyStateTime = 4.0;
    s.equilibriumFluidTimeStepFactor = 0.5;
    s.saveState = true;
    s.saveStateProjectName = true;
    s.saveStateResultsFile = true;
    ResetLattice& r = s.reset;
    r.resetNodeDisplacement = r.resetSubGrid = r.incrementCrackCounter = r.initializeReferencePressure = true;
    r.removeCoreOpenHole = r.removeCorePerfTunnel = r.removeCoreBoreholes = true;
    r.installLiner = r.installCement = r.resetCasingTemperature = r.resetCementTemperature = true;
    r.linerMaterial = "granite";
    r.linerCementMaterial = "granite";
    r.casingTemperature = 60.0;
    r.cementTemperature = 70.0;
    r.toggleMicroseismicity = true;
    // 1 selects the "off" radio button and 0 the "on" one.
    r.microseismicityChoice = 1;
    r.eventMinimumActive = true;
    r.eventMinimumMagnitude = -3.5;
    r.allowApertureChange = false;
    r.addPluggingBalls = r.removeDiversionBalls = true;
    r.pluggingBallCount = 12;
    r.applyProppantFines = true;
    r.finesVolume = 0.25;
    r.reinstallSlipStrength = true;
    r.fluidTimeStepFactor = 0.75;
    r.fluidMaxTimeStepActive = true;
    r.fluidMaxTimeStep = 2.5;
    r.simpPressureDropRelaxActive = true;
    r.simpPressureDropRelaxFactor = 0.001;
    r.applyProppantConcentration = true;
    r.proppantMode = 1;
    r.jointVolumeFraction = 0.3;
    r.jointProppantConcentration = 4.5;
    r.resetSimulationTime = true;
    r.newSimulationTime = 10.0;
    r.resetThermalTimeStep = true;
    r.thermalTimeStepFactor = 3.0;
    r.simpRelaxFactorActive = true;
    r.simpRelaxFactor = 0.5;
    r.simpMaxMechStepsActive = true;
    r.simpMaxMechSteps = 8.0;
    r.healMicrocracks = true;
    r.implicitConvergenceActive = true;
    r.implicitConvergenceFactor = 0.01;
    r.resetPressure = true;
    r.resetPressureType = 6;
    r.jointLabels = "All";
    r.applyPressureGradient = true;
    // Stored in Pa and Pa/m for a model in SI units. The dialog shows MPa, so 2.5e7 appears as 25
    // and the gradient of 1.0e4 as 0.01.
    r.uniformPressure = 2.5e7;
    r.gradientPressure = 1.0e4;
    r.gradientElevation = -100.0;
    // Selects the grid-file entry of the depletion box, index 2, for which Save insists on valid
    // file names; both are given below.
    r.depletionGridFileActive = true;
    r.depletionGridFile = "grid.cor";
    r.depletionPressureFile = "pres.csv";
    r.depletionTranslation = DVect3(1.0, 2.0, 3.0);
    r.depletionGridRotation = 15.0;
    r.depletionUniformGrid = r.depletionConversion = true;
    r.depletionPressureFactor = 6894.757;
    r.depletionInitialPressure = 100.0;
    r.importInitialState = true;
    r.initialStateFile = "before.xml";
    r.initialStateConnectedOnly = true;
    r.importFluidData = true;
    r.fluidDataFile = "fluid.csv";
    r.fluidDataKind = 1;
    r.importConvertFactor = true;
    r.importConnectedOnly = false;
    r.importExtent = DCube(DVect3(-4.0, -5.0, -6.0), DVect3(1.0, 2.0, 3.0));
    r.importTranslation = DVect3(7.0, 8.0, 9.0);
    r.importRotation = 30.0;
    r.switchFluidType = true;
    r.newFluidType = "oil";
    r.historySamplingActive = true;
    r.historySamplingInterval = 250;
    r.resetSegmentTemperature = true;
    // One entry per segment in borehole order, text for loose and a number for fixed. The last
    // entry says "Loose" although the model's segment is fixed at 30, so the list and the model
    // can be told apart.
    r.segmentTemperatureValues = {std::string("Loose"), 85.0, std::string("Loose"), 12.5, std::string("Loose")};
    auto& p = s.postProcess;
    p.useGlobalCoordinates = p.outputMicrocracks = p.outputMcConnected = p.outputMcPropped = true;
    p.outputConnectivityThreshold = 0.25;
    p.useThisApertureForConductivity = true;
    p.apertureForConductivity = 0.002;
    p.outputMcUsingGrid = p.outputMcIncludeNaturalFractures = p.outputMcIncludeOpenFractures = true;
    p.gridFileName = "mc.grid";
    p.outputMcGridGenerate = true;
    p.outputMcGridEdge = 2.0;
    p.outputMcGridDivideBySeam = true;
    // The same box that wellModel's length, width and height lead to.
    p.outputMcGridExtent = DCube(DVect3(-40.0, -10.0, -30.0), DVect3(0.0, 10.0, 0.0));
    p.outputClustFractureArea = p.outputHistories = p.outputJointNormalDisplacement = true;
    p.outputPressure = p.outputInjectionRate = p.outputMicroseismicity = p.outputMatrix = true;
    p.outputFluidElements = true;
    p.outputFluidElemFileName = "fe.csv";
    p.outputFilterFluidElemMinCreationTime = 1.0;
    p.outputFilterFluidElemMaxCreationTime = 500.0;
    p.outputFilterFluidElemConnectedOnly = true;
    return s;
}

// click runs the connected slots before it returns, so the step is written, or the refusal has
// been shown and answered, by the time this returns. A caller that expects a refusal has to wrap
// it in an answer, since the message box blocks.
void save(BatchSimulationDlg& d) { namedChild<QPushButton>(d, "saveBt")->click(); }

// The fields of a step that the dialog writes, as text, for comparing two
// steps whole.
QStringList fields(const BatchSimulationData& s) {
    const ResetLattice& r = s.reset;
    const auto& p = s.postProcess;
    QStringList f;
    // Writes each entry as name=value, so a failed comparison of two lists shows which setting
    // differs. Numbers go through QString's default formatting with six significant digits, which
    // is enough for the values used here.
    auto add = [&f](const char* name, const QVariant& v) { f << QStringLiteral("%1=%2").arg(name, v.toString()); };
    auto vec = [](const DVect3& v) { return QStringLiteral("%1,%2,%3").arg(v.x()).arg(v.y()).arg(v.z()); };
    add("description", s.description);
    add("time", s.simulationTime);
    add("timeType", s.simulationTimeType);
    // Flags print as 0 or 1 next to each other. fullStep gives 1000111: mechanical on, the three
    // elastic options off, then fluid, pressure gradient and thermal on.
    add("flags", QStringLiteral("%1%2%3%4%5%6%7")
                     .arg(s.mechanicalFlag)
                     .arg(s.elasticFlag)
                     .arg(s.preventMicrocracks)
                     .arg(s.reduceMatrixStiffness)
                     .arg(s.fluidFlag)
                     .arg(s.approximatePressureGradient)
                     .arg(s.thermalFlag));
    add("flowType", s.fluidFlowType);
    add("equil", QStringLiteral("%1 %2 %3 %4")
                     .arg(s.equilibriumFrequency)
                     .arg(s.equilibriumTime)
                     .arg(s.fluidSteadyStateTime)
                     .arg(s.equilibriumFluidTimeStepFactor));
    add("save", QStringLiteral("%1%2%3").arg(s.saveState).arg(s.saveStateProjectName).arg(s.saveStateResultsFile));
    add("reset", QStringLiteral("%1%2%3%4")
                     .arg(r.resetNodeDisplacement)
                     .arg(r.resetSubGrid)
                     .arg(r.incrementCrackCounter)
                     .arg(r.initializeReferencePressure));
    add("core",
        QStringLiteral("%1%2%3").arg(r.removeCoreOpenHole).arg(r.removeCorePerfTunnel).arg(r.removeCoreBoreholes));
    // The two material names go into one arg call, which fills %5 and %6 in a single pass. Chained
    // calls would search the first name for place markers as well.
    add("liner", QStringLiteral("%1%2%3%4 %5 %6 %7 %8")
                     .arg(r.installLiner)
                     .arg(r.installCement)
                     .arg(r.resetCasingTemperature)
                     .arg(r.resetCementTemperature)
                     .arg(r.linerMaterial, r.linerCementMaterial)
                     .arg(r.casingTemperature)
                     .arg(r.cementTemperature));
    add("ms", QStringLiteral("%1 %2 %3 %4")
                  .arg(r.toggleMicroseismicity)
                  .arg(r.microseismicityChoice)
                  .arg(r.eventMinimumActive)
                  .arg(r.eventMinimumMagnitude));
    add("aperture", r.allowApertureChange);
    add("balls",
        QStringLiteral("%1%2 %3").arg(r.addPluggingBalls).arg(r.removeDiversionBalls).arg(r.pluggingBallCount));
    add("fines", QStringLiteral("%1 %2").arg(r.applyProppantFines).arg(r.finesVolume));
    add("slip", r.reinstallSlipStrength);
    add("ftsf", r.fluidTimeStepFactor);
    add("maxStep", QStringLiteral("%1 %2").arg(r.fluidMaxTimeStepActive).arg(r.fluidMaxTimeStep));
    add("relaxDrop", QStringLiteral("%1 %2").arg(r.simpPressureDropRelaxActive).arg(r.simpPressureDropRelaxFactor));
    add("proppant", QStringLiteral("%1 %2 %3 %4")
                        .arg(r.applyProppantConcentration)
                        .arg(r.proppantMode)
                        .arg(r.jointVolumeFraction)
                        .arg(r.jointProppantConcentration));
    add("simTime", QStringLiteral("%1 %2").arg(r.resetSimulationTime).arg(r.newSimulationTime));
    add("thermal", QStringLiteral("%1 %2").arg(r.resetThermalTimeStep).arg(r.thermalTimeStepFactor));
    add("relax", QStringLiteral("%1 %2").arg(r.simpRelaxFactorActive).arg(r.simpRelaxFactor));
    add("mechSteps", QStringLiteral("%1 %2").arg(r.simpMaxMechStepsActive).arg(r.simpMaxMechSteps));
    add("heal", r.healMicrocracks);
    add("implicit", QStringLiteral("%1 %2").arg(r.implicitConvergenceActive).arg(r.implicitConvergenceFactor));
    add("pressure", QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                        .arg(r.resetPressure)
                        .arg(r.resetPressureType)
                        .arg(r.jointLabels)
                        .arg(r.applyPressureGradient)
                        .arg(r.uniformPressure)
                        .arg(r.gradientPressure)
                        .arg(r.gradientElevation));
    add("depletion", QStringLiteral("%1%2 %3 %4 %5 %6 %7%8 %9")
                         .arg(r.depletionBuiltIn)
                         .arg(r.depletionGridFileActive)
                         .arg(r.depletionGridFile, r.depletionPressureFile)
                         .arg(vec(r.depletionTranslation))
                         .arg(r.depletionGridRotation)
                         .arg(r.depletionUniformGrid)
                         .arg(r.depletionConversion)
                         .arg(r.depletionPressureFactor));
    add("depletionInitial", r.depletionInitialPressure);
    add("state",
        QStringLiteral("%1 %2 %3").arg(r.importInitialState).arg(r.initialStateFile).arg(r.initialStateConnectedOnly));
    // The three vectors are passed in one call and fill %6 to %8. Each is already a
    // comma-separated text, so the extent appears as its lower and then its upper corner.
    add("import", QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                      .arg(r.importFluidData)
                      .arg(r.fluidDataFile)
                      .arg(r.fluidDataKind)
                      .arg(r.importConvertFactor)
                      .arg(r.importConnectedOnly)
                      .arg(vec(r.importExtent.lower()), vec(r.importExtent.upper()), vec(r.importTranslation))
                      .arg(r.importRotation));
    add("fluidType", QStringLiteral("%1 %2").arg(r.switchFluidType).arg(r.newFluidType));
    add("history", QStringLiteral("%1 %2").arg(r.historySamplingActive).arg(r.historySamplingInterval));
    // Compares the switch alone. The temperature list holds a mix of text and numbers, so the
    // tests look at its entries separately.
    add("segments", r.resetSegmentTemperature);
    // Compares the number of resolution domains, not their contents; the resolution test follows a
    // single domain's value through the dialog.
    add("resolution", QStringLiteral("%1 %2").arg(r.resolutionGroupActive).arg(r.resolutionSpecifications.size()));
    add("postFlags", QStringLiteral("%1%2%3%4%5%6%7%8%9")
                         .arg(p.useGlobalCoordinates)
                         .arg(p.outputMicrocracks)
                         .arg(p.outputMcConnected)
                         .arg(p.outputMcPropped)
                         .arg(p.outputMcUseSubGrid)
                         .arg(p.useThisApertureForConductivity)
                         .arg(p.outputMcUsingGrid)
                         .arg(p.outputMcIncludeNaturalFractures)
                         .arg(p.outputMcIncludeOpenFractures));
    add("postValues", QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                          .arg(p.outputConnectivityThreshold)
                          .arg(p.apertureForConductivity)
                          .arg(p.gridFileName)
                          .arg(p.outputMcGridGenerate)
                          .arg(p.outputMcGridEdge)
                          .arg(p.outputMcGridDivideBySeam)
                          .arg(vec(p.outputMcGridExtent.lower()) + ' ' + vec(p.outputMcGridExtent.upper())));
    add("postHist", QStringLiteral("%1%2%3%4%5%6%7")
                        .arg(p.outputClustFractureArea)
                        .arg(p.outputHistories)
                        .arg(p.outputJointNormalDisplacement)
                        .arg(p.outputPressure)
                        .arg(p.outputInjectionRate)
                        .arg(p.outputMicroseismicity)
                        .arg(p.outputMatrix));
    add("fluidElements", QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(p.outputFluidElements)
                             .arg(p.outputFluidElemFileName)
                             .arg(p.outputFilterFluidElemMinCreationTime)
                             .arg(p.outputFilterFluidElemMaxCreationTime)
                             .arg(p.outputFilterFluidElemConnectedOnly));
    return f;
}

} // namespace

// Opens the dialog on an empty model and a default step and checks what the form itself brings:
// tabs, ranges, decimals, combo items and the initial values.
TEST(BatchSimulationDlgForm, opensOnThePreProcessPageWithItsRangesAndDefaults) {
    ModelData m;
    BatchSimulationData s;
    // The third argument selects field units and the fifth marks a new step, here true. The fourth
    // stays false throughout these tests.
    BatchSimulationDlg d(&m, &s, false, false, true);
    EXPECT_EQ("Batch Simulation", d.windowTitle());
    EXPECT_EQ("BatchSimulationDlgClass", d.objectName());
    auto* tabs = namedChild<QTabWidget>(d, "tabWidget");
    ASSERT_EQ(4, tabs->count());
    EXPECT_EQ((QStringList{"Simulation", "Pre-Process", "Pre-Process (Import)", "Post-process"}),
              (QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2), tabs->tabText(3)}));
    // Index 1 is "Pre-Process", so the dialog does not open on its first tab.
    EXPECT_EQ(1, tabs->currentIndex());
    EXPECT_TRUE(edit(d, "nameEdt")->text().isEmpty());
    // Push buttons in a QDialog are auto-default unless told otherwise, which could let Enter
    // trigger Cancel and drop the input.
    EXPECT_FALSE(namedChild<QPushButton>(d, "cancelBt")->autoDefault());
    struct Range {
        const char* name;
        double lo, hi;
        int decimals;
    };
    // A sample of the boxes whose limits are easy to get wrong: uneven bounds such as -1e9 to 1e8
    // for the north shift, a lower limit just above zero for the time step factor, and decimals
    // other than the usual two.
    for (const Range& r :
         {Range{"gridRotationDsb", -360, 360, 3}, Range{"volumFractDsb", 0, 1, 5}, Range{"depNorthDsb", -1e9, 1e8, 3},
          Range{"filterFluidElemMaxTimeDsb", 0, 999999999, 5},
          Range{"fluidTimeStepFactorDsb", 0.00001, 99999999.999, 5}, Range{"reduceMatrixStiffDsb_", 0, 999999.99999, 5},
          Range{"msEventMinMagDsb", -999999, 999999, 2}}) {
        QDoubleSpinBox* b = dsb(d, r.name);
        EXPECT_DOUBLE_EQ(r.lo, b->minimum()) << r.name;
        EXPECT_DOUBLE_EQ(r.hi, b->maximum()) << r.name;
        EXPECT_EQ(r.decimals, b->decimals()) << r.name;
    }
    // With a minimum of 1 a user cannot type zero balls, so the test of that refusal has to lower
    // the minimum first.
    EXPECT_EQ(1, namedChild<QSpinBox>(d, "totalInjectedBallsSb")->minimum());
    // a new record keeps the fluid-element filter open
    EXPECT_DOUBLE_EQ(0.0, dsb(d, "filterFluidElemMinTimeDsb")->value());
    EXPECT_DOUBLE_EQ(999999999.0, dsb(d, "filterFluidElemMaxTimeDsb")->value());
    EXPECT_EQ((QStringList{"Seconds", "Minutes", "Days"}),
              (QStringList{combo(d, "symTimeTypeCb")->itemText(0), combo(d, "symTimeTypeCb")->itemText(1),
                           combo(d, "symTimeTypeCb")->itemText(2)}));
    EXPECT_EQ(3, combo(d, "applyDepletionOptionsCb")->count());
    // The option's code is kept as item data: 0 at the start, and 2 for the entry that reads grid
    // files.
    EXPECT_EQ(0, combo(d, "applyDepletionOptionsCb")->currentData().toInt());
    // the segment table follows its checkable group
    EXPECT_FALSE(widget(d, "resetTemperatureSegmentTableView")->isEnabled());
    // Unchecking a checkable QGroupBox disables its children and checking it enables them again,
    // so the table needs no switch of its own.
    namedChild<QGroupBox>(d, "resetTemperatureGB")->setChecked(true);
    EXPECT_TRUE(widget(d, "resetTemperatureSegmentTableView")->isEnabled());
}

// Opens two dialogs on the same model and step that differ in the unit argument alone, and
// compares their captions widget by widget.
TEST(BatchSimulationDlgForm, captionsFollowTheUnitSystem) {
    ModelData m;
    BatchSimulationData s;
    BatchSimulationDlg si(&m, &s, false, false, false);
    BatchSimulationDlg field(&m, &s, true, false, false);
    // Looks the same object name up in both dialogs and pairs the two widgets with the text
    // expected in each.
    auto pair = [&](const char* name, const char* siText, const char* fieldText) {
        return UnitText{widget(si, name), widget(field, name), siText, fieldText};
    };
    expectUnitTexts({
        pair("maxFluidTimeStepChk", "Set fluid maximum timestep (sec)", "Set fluid maximum timestep (min)"),
        pair("constantPressureLbl", "Constant pressure (MPa)", "Constant pressure (psi)"),
        pair("resetPresGradElevationLbl", "Elevation of ref. point (m)", "Elevation of ref. point (ft)"),
        pair("gradientPressureChk", "Gradient pressure (MPa/m)", "Gradient pressure (psi/ft)"),
        pair("filterFluidElemTimeLbl", "Filter by crack creation simulation time: Minimum (secs)",
             "Filter by crack creation simulation time: Minimum (min.)"),
        pair("filterFluidElemEndTimeLb", "Maximum (secs)", "Maximum (min)"),
        pair("propConcentrationRb", "Concentration (kg/m2)", "Concentration (lbm/ft2)"),
        pair("applyProppantFinestoClustersChk", "Apply proppant fines to frac. tip (m3)",
             "Apply proppant fines to frac. tip (ft3)"),
        pair("propConcTransGb", "Shift (m)", "Shift (ft)"),
    });
    EXPECT_EQ("Extent (m)", namedChild<QGroupBox>(si, "importExtentGb")->title());
    EXPECT_EQ("Extent (ft)", namedChild<QGroupBox>(field, "importExtentGb")->title());

    // the aperture cap's unit comes from the input form's unit box
    FakeInputForm form;
    // The dialog itself is opened in SI units, so an "(in)" in its caption can have come from the
    // form's check box alone.
    form.useFieldUnits->setChecked(true);
    BatchSimulationDlg withForm(&m, &s, false, false, false, nullptr, &form);
    EXPECT_EQ("Aperture cap for conductivity computation (in)",
              namedChild<QGroupBox>(withForm, "apertureCapGb")->title());
    // Without an input form the caption stays in metres. Its double space is part of the text
    // compared.
    EXPECT_EQ("Aperture cap for conductivity  computation (m)", namedChild<QGroupBox>(si, "apertureCapGb")->title());
}

TEST(BatchSimulationDlgLoad, showsTheStepInTheModelsUnits) {
    ModelData m = wellModel();
    BatchSimulationData s = fullStep();
    // Together with the next two lines this replaces values of fullStep by ones that show a
    // conversion: a number that prints in scientific notation, a fraction shown in an integer box,
    // and a time far above the box's maximum.
    s.reset.fluidMaxTimeStep = 1.0;
    s.reset.simpMaxMechSteps = 7.9;
    s.postProcess.outputFilterFluidElemMaxCreationTime = 1e30;
    BatchSimulationDlg si(&m, &s, false, false, false);
    // Pa divided by 1e6: 2.5e7 gives 25 and 1.0e4 gives 0.01.
    EXPECT_DOUBLE_EQ(25.0, dsb(si, "resetFluidtoConstPresDsb")->value());
    EXPECT_DOUBLE_EQ(0.01, dsb(si, "gradientPresDsb")->value());
    // The line edits take free text and show numbers in scientific notation with six decimals, so
    // 0.001 reads 1.000000e-03.
    EXPECT_EQ("1.000000e+00", edit(si, "simplifiedMaxFluidTimeStepEdt")->text());
    EXPECT_EQ("1.000000e-03", edit(si, "simpPressureDropRelaxFactEdt")->text());
    // 7.9 is cut to 7, not rounded to 8.
    EXPECT_EQ(7, namedChild<QSpinBox>(si, "simplifiedMaxNoMechStepsDsb")->value());
    // 1e30 is held to the box's maximum, the value that leaves the filter open.
    EXPECT_DOUBLE_EQ(999999999.0, dsb(si, "filterFluidElemMaxTimeDsb")->value());
    EXPECT_EQ("Minutes", combo(si, "symTimeTypeCb")->currentText());
    EXPECT_TRUE(radio(si, "microseismicitOffRb")->isChecked());
    EXPECT_TRUE(radio(si, "simplifiedFlagRb")->isChecked());
    EXPECT_FALSE(radio(si, "fullFlowRb")->isChecked());
    // The stored grid-file flag selects the entry with code 2, which in turn enables the file
    // group checked next.
    EXPECT_EQ(2, combo(si, "applyDepletionOptionsCb")->currentData().toInt());
    EXPECT_TRUE(widget(si, "grdFileInfGB")->isEnabled());
    EXPECT_EQ("granite", combo(si, "linerMaterialCb")->currentText());
    EXPECT_EQ("oil", combo(si, "fluidTypeCb")->currentText());
    // mechanical, fluid and thermal at once: no equilibration interval
    EXPECT_FALSE(widget(si, "intervalForMechEquilGb")->isEnabled());

    // In field units the stored pressure is already in psi, so 500 appears as 500 and no factor of
    // 1e6 applies.
    BatchSimulationData fieldStep = fullStep();
    fieldStep.reset.uniformPressure = 500.0;
    BatchSimulationDlg field(&m, &fieldStep, true, false, false);
    EXPECT_DOUBLE_EQ(500.0, dsb(field, "resetFluidtoConstPresDsb")->value());

    // a stored code without an item leaves "Seconds"; microseismicity 0 is on
    BatchSimulationData odd;
    // Starts from a default step with two values the combo boxes do not know. An unknown time code
    // falls back to the first item, while an unknown joint label leaves its box without a
    // selection.
    odd.simulationTimeType = 7;
    odd.reset.jointLabels = "nowhere";
    BatchSimulationDlg plain(&m, &odd, false, false, false);
    EXPECT_EQ("Seconds", combo(plain, "symTimeTypeCb")->currentText());
    EXPECT_TRUE(radio(plain, "microseismicitOnRb")->isChecked());
    EXPECT_EQ(-1, combo(plain, "resetJointsPressureLabelCb")->currentIndex());
    // The step names neither a liner material nor a fluid, so both boxes show the model's own.
    EXPECT_EQ("shale", combo(plain, "linerMaterialCb")->currentText());
    EXPECT_EQ("water", combo(plain, "fluidTypeCb")->currentText());
}

// Covers two things that depend on the dialog's surroundings: the fluid list, which follows the
// model's base fluid, and the time step factor, which a new step takes from the input form.
TEST(BatchSimulationDlgLoad, theFluidChoicesFollowTheBaseFluidAndANewStepTakesTheFormsFactor) {
    ModelData m = wellModel();
    // The mixed case shows that "none" is recognised whatever its spelling in capitals, so both of
    // the model's fluids are offered.
    m.fluid.baseFluidType = "NoNe";
    BatchSimulationData s;
    BatchSimulationDlg all(&m, &s, false, false, false);
    EXPECT_EQ(2, combo(all, "fluidTypeCb")->count());
    EXPECT_EQ("oil", combo(all, "fluidTypeCb")->itemText(0));

    // With a real base fluid the list holds that fluid and the high-viscosity one, in this order
    // and with the base fluid selected. Neither is among the model's named fluids, so the list
    // cannot have come from there.
    m.fluid.baseFluidType = "brine";
    m.fluid.highViscosityFluidType = "gel";
    BatchSimulationDlg base(&m, &s, false, false, false);
    EXPECT_EQ(2, combo(base, "fluidTypeCb")->count());
    EXPECT_EQ("brine", combo(base, "fluidTypeCb")->itemText(0));
    EXPECT_EQ("gel", combo(base, "fluidTypeCb")->itemText(1));
    EXPECT_EQ("brine", combo(base, "fluidTypeCb")->currentText());
    // with a base fluid, fluid active disables the simplified logic
    box(base, "fluidFlagCbx")->setChecked(true);
    EXPECT_FALSE(radio(base, "simplifiedFlagRb")->isEnabled());
    EXPECT_FALSE(box(base, "simplifiedPresGradFlagCbx")->isEnabled());

    // Differs from the step's own factor of 1.0, so the two dialogs below show which source was
    // used: the new step reads 0.3 from the form, the stored one keeps 1.0 although the same form
    // is passed.
    FakeInputForm form;
    form.fluidTimeStepFactor->setValue(0.3);
    BatchSimulationDlg fresh(&m, &s, false, false, true, nullptr, &form);
    EXPECT_DOUBLE_EQ(0.3, dsb(fresh, "fluidTimeStepFactorDsb")->value());
    BatchSimulationDlg stored(&m, &s, false, false, false, nullptr, &form);
    EXPECT_DOUBLE_EQ(1.0, dsb(stored, "fluidTimeStepFactorDsb")->value());
}

// Saves an untouched dialog in both unit systems and expects the step back unchanged, then edits a
// dialog and cancels it.
TEST(BatchSimulationDlgSave, writesEveryFieldBackAndCancelWritesNothing) {
    for (bool fieldUnits : {false, true}) {
        ModelData m = wellModel();
        BatchSimulationData original = fullStep();
        // fullStep's pressures are in Pa. In field units the dialog takes stored values as psi
        // without conversion, so they are replaced by numbers that make sense there.
        if (fieldUnits) {
            // psi and psi/ft, within the spin boxes' ranges
            original.reset.uniformPressure = 2500.0;
            original.reset.gradientPressure = 0.65;
        }
        // The dialog writes into this copy, which leaves the original for the comparison.
        BatchSimulationData s = original;
        BatchSimulationDlg d(&m, &s, fieldUnits, false, false);
        d.show();
        save(d);
        EXPECT_EQ(QDialog::Accepted, d.result());
        // what the dialog may change: a mechanical, fluid and thermal step has
        // no elastic sub-options; the rest comes back as it went in
        EXPECT_EQ(fields(original), fields(s)) << fieldUnits;
        // ASSERT, because the entries are indexed next. Each must come back with its type as well:
        // std::get throws if a number was turned into text or the other way round.
        ASSERT_EQ(5u, s.reset.segmentTemperatureValues.size());
        EXPECT_EQ(85.0, std::get<double>(s.reset.segmentTemperatureValues[1]));
        EXPECT_EQ("Loose", std::get<std::string>(s.reset.segmentTemperatureValues[4]));
    }

    ModelData m = wellModel();
    BatchSimulationData s = fullStep();
    // Taken before the dialog opens, so the comparison at the end would also catch a write made
    // while loading.
    const QStringList before = fields(s);
    BatchSimulationDlg d(&m, &s, false, false, false);
    // Edits a text and a check box so that there is something for Cancel to throw away.
    edit(d, "nameEdt")->setText("changed");
    box(d, "saveStatesCbx")->setChecked(false);
    namedChild<QPushButton>(d, "cancelBt")->click();
    EXPECT_EQ(QDialog::Rejected, d.result());
    EXPECT_EQ(before, fields(s));
}

// Sets controls one at a time and checks the step after Save, including the values that depend on
// a combination of controls. It then unchecks the elastic option and saves a second time from the
// same dialog.
TEST(BatchSimulationDlgSave, writesTheEditedControlsWithTheirRules) {
    ModelData m = wellModel();
    BatchSimulationData s;
    // A flow mode that the dialog knows. With an unknown one neither radio button is checked and
    // Save is refused.
    s.fluidFlowType = 0;
    BatchSimulationDlg d(&m, &s, false, false, false);
    edit(d, "nameEdt")->setText("step A");
    // Comes before its two sub-options, because switching elastic off clears them.
    box(d, "elasticFlagCbx")->setChecked(true);
    box(d, "preventMCAfterElasticEquChk_")->setChecked(true);
    box(d, "reduceMatrixStiffChk")->setChecked(true);
    dsb(d, "reduceMatrixStiffDsb_")->setValue(0.4);
    box(d, "resetPressureChk")->setChecked(true);
    // Joints and matrix are ticked together, and Save turns the combination into a single type
    // code, 5, which is checked below.
    box(d, "resetJointsPresureChk")->setChecked(true);
    box(d, "resetMatrixPressureChk")->setChecked(true);
    // Entered in MPa and stored in Pa, so 12.5 becomes 12.5e6.
    dsb(d, "resetFluidtoConstPresDsb")->setValue(12.5);
    // The middle entry stands for the built-in depletion data. Saving it sets that flag and leaves
    // the grid-file flag off, as the two are alternatives in one box.
    combo(d, "applyDepletionOptionsCb")->setCurrentIndex(1);
    save(d);
    EXPECT_EQ("step A", s.description);
    EXPECT_TRUE(s.preventMicrocracks);
    EXPECT_TRUE(s.reduceMatrixStiffness);
    EXPECT_DOUBLE_EQ(0.4, s.matrixStiffnessValue);
    EXPECT_EQ(5, s.reset.resetPressureType);
    EXPECT_DOUBLE_EQ(12.5e6, s.reset.uniformPressure);
    EXPECT_TRUE(s.reset.depletionBuiltIn);
    EXPECT_FALSE(s.reset.depletionGridFileActive);

    // unchecking elastic clears its two sub-options; the stiffness value stays
    box(d, "elasticFlagCbx")->setChecked(false);
    EXPECT_FALSE(box(d, "preventMCAfterElasticEquChk_")->isChecked());
    EXPECT_FALSE(box(d, "reduceMatrixStiffChk")->isChecked());
    // Typed while its check box is off, so Save skips it and the step keeps the 0.4 of the first
    // save.
    dsb(d, "reduceMatrixStiffDsb_")->setValue(0.9);
    save(d);
    EXPECT_FALSE(s.preventMicrocracks);
    EXPECT_DOUBLE_EQ(0.4, s.matrixStiffnessValue);
}

// Each case brings a fresh dialog into a state that breaks one rule and compares the title, text
// and focus widget of the refusal. The last part goes through the Save button to see that a
// refusal shows its message and stops the write.
TEST(BatchSimulationDlgSave, refusesBadInputInOrderWithItsMessageAndFocus) {
    struct Case {
        const char* what;
        // Brings the dialog from its freshly opened state to the one that must be refused.
        std::function<void(BatchSimulationDlg&)> setUp;
        const char* title;
        const char* text;
        const char* focus; // empty: none
    };
    // Makes a setup that ticks a single named box, for the rules where switching an option on
    // without its value is enough to be refused.
    auto check = [](const char* name) { return [name](BatchSimulationDlg& d) { box(d, name)->setChecked(true); }; };
    // Switches the generated microcrack grid on with a valid edge. The cases that use it then
    // spoil one number each, so the refusal can be traced to that number.
    auto generatedGrid = [](BatchSimulationDlg& d) {
        box(d, "outputMicrocrackCbx")->setChecked(true);
        box(d, "outputMicrocracksUsingGridCbx")->setChecked(true);
        box(d, "outputMicrocracksGenerateGridCbx")->setChecked(true);
        dsb(d, "edgeDsb")->setValue(1.0);
    };
    const Case cases[] = {
        {"no balls",
         [](BatchSimulationDlg& d) {
             box(d, "plugMostProducingClustersChk")->setChecked(true);
             // The form's minimum is 1, which would turn the 0 below into 1 and hide the rule
             // under test.
             namedChild<QSpinBox>(d, "totalInjectedBallsSb")->setMinimum(0);
             namedChild<QSpinBox>(d, "totalInjectedBallsSb")->setValue(0);
         },
         "Error",
         "Please enter a value greater than ZERO for the number of balls that will be injetced in the most producing "
         "clusters",
         "totalInjectedBallsSb"},
        {"grid file missing",
         [](BatchSimulationDlg& d) {
             // The external grid is switched on, but it is neither generated nor given a file
             // name.
             box(d, "outputMicrocrackCbx")->setChecked(true);
             box(d, "outputMicrocracksUsingGridCbx")->setChecked(true);
         },
         "Error", "Please valid path for 'Microcrack external grid file name'", "gridFileNameEdt"},
        {"edge 0",
         [&](BatchSimulationDlg& d) {
             generatedGrid(d);
             // Undoes the valid edge of 1.0; zero does not count as positive.
             dsb(d, "edgeDsb")->setValue(0.0);
         },
         "Error", "Please valid positive value for 'Grid Edge'", "edgeDsb"},
        {"length",
         [&](BatchSimulationDlg& d) {
             generatedGrid(d);
             // The upper bound keeps its opening value, which lies below 5. The width and height
             // cases do the same in their own direction.
             dsb(d, "lengthLowerDsb")->setValue(5.0);
         },
         "Error", "Length Upper value must be greater than Length Lower value", "lengthUpperDsb"},
        {"width",
         [&](BatchSimulationDlg& d) {
             generatedGrid(d);
             dsb(d, "widthLowerDsb")->setValue(5.0);
         },
         "Error", "Width Upper value must be greater than Width Lower value", "widthUpperDsb"},
        {"height",
         [&](BatchSimulationDlg& d) {
             generatedGrid(d);
             dsb(d, "heightLowerDsb")->setValue(5.0);
         },
         "Error", "Height Upper value must be greater than Height Lower value", "heightUpperDsb"},
        {"fines 0", check("applyProppantFinestoClustersChk"), "Error",
         "Please enter a value greater than ZERO for the volume of fines that will be applied the tip of the most "
         "producing clusters",
         "finesVolumeDsb"},
        {"depletion files",
         [](BatchSimulationDlg& d) {
             // Names the geometry file but leaves the pressure file empty, and the rule asks for
             // both. Two fields could be at fault, so this refusal names no focus widget.
             combo(d, "applyDepletionOptionsCb")->setCurrentIndex(2);
             edit(d, "depletionGeometryFileEdt")->setText("grid.cor");
         },
         "Error",
         "Please provide a valid path for Depletion files or unselect 'Apply pore pressure using grid file' option",
         ""},
        {"initial state", check("importInitialStateChk"), "Error",
         "Please provide a valid path for Initaial State file or unselect 'Import Initial State' checkbox.",
         "importInitialStateFileEdt"},
        {"relaxation factor",
         [](BatchSimulationDlg& d) {
             // The text parses as a number but lies above the upper limit of 1, so it is refused
             // for its range and not for its format.
             box(d, "simpPressureDropRelaxFactChk")->setChecked(true);
             edit(d, "simpPressureDropRelaxFactEdt")->setText("2");
         },
         "Invalid Entry on Tab Pre-Process",
         "Value for 'Simplified regime pressure drop relaxation factor' may be in wrong format or outside the range "
         "1e-08 to 1",
         "simpPressureDropRelaxFactEdt"},
        {"fluid element file", check("exportFluidElemntsFileChk"), "Error on 'Post-Process' tab",
         "Please provide a valid file name for fluid elements export or uncheck the correspondibg checkbox.",
         "exportFluidElemntsFileChk"},
        {"max time step, box unchecked",
         [](BatchSimulationDlg& d) { edit(d, "simplifiedMaxFluidTimeStepEdt")->setText("1.000000e+07"); },
         "Invalid Entry", "Value for 'Maximum Fluid time step' may be in wrong format or outside the range 0 to 1e+06",
         "simplifiedMaxFluidTimeStepEdt"},
        {"implicit factor", [](BatchSimulationDlg& d) { edit(d, "implicitConvergenceFactorEdt")->setText(""); },
         "Invalid Entry",
         "Value for 'Implicit Convergence Factor' may be in wrong format or outside the range 0 to 1e+06",
         "implicitConvergenceFactorEdt"},
    };
    // A new model, step and dialog per case keep the settings of one refusal from reaching the
    // next.
    for (const Case& c : cases) {
        ModelData m = wellModel();
        BatchSimulationData s;
        s.description = "kept";
        BatchSimulationDlg d(&m, &s, false, false, false);
        c.setUp(d);
        // check returns the refusal without showing it, so no message box has to be answered here.
        const auto refusal = d.check();
        // Stops the test when nothing was refused, since the lines below read through the
        // optional.
        ASSERT_TRUE(refusal.has_value()) << c.what;
        EXPECT_EQ(c.title, refusal->title) << c.what;
        EXPECT_EQ(c.text, refusal->text) << c.what;
        // A refusal without a focus widget compares as an empty name, which is how the table marks
        // it.
        EXPECT_EQ(QString(c.focus), refusal->focus ? refusal->focus->objectName() : QString()) << c.what;
    }

    // Save shows the refusal, writes nothing and stays open
    ModelData m = wellModel();
    BatchSimulationData s;
    s.description = "kept";
    BatchSimulationDlg d(&m, &s, false, false, false);
    d.show();
    edit(d, "nameEdt")->setText("new name");
    // The fines volume is still 0, which is the rule that Save trips over.
    box(d, "applyProppantFinestoClustersChk")->setChecked(true);
    // Save opens a modal message box, so the click runs inside the helper, which answers the box
    // and returns what it said.
    const Box seen = answerBox([&] { save(d); });
    EXPECT_EQ("Error", seen.title);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ("kept", s.description);
    // equal bounds and a small fines volume pass
    dsb(d, "finesVolumeDsb")->setValue(0.0001);
    // Generates the grid with a valid edge while the bounds stay as opened. Lower and upper are
    // equal there, which is accepted: the refusal needs a lower bound above the upper one.
    box(d, "outputMicrocrackCbx")->setChecked(true);
    box(d, "outputMicrocracksUsingGridCbx")->setChecked(true);
    box(d, "outputMicrocracksGenerateGridCbx")->setChecked(true);
    dsb(d, "edgeDsb")->setValue(1.0);
    EXPECT_FALSE(d.check().has_value());
}

// A stored flow code that matches no radio button leaves both unchecked. Save is refused until the
// user picks one, so the unknown code is not silently replaced.
TEST(BatchSimulationDlgSave, anUnknownFlowTypeMustBePickedBeforeSaving) {
    ModelData m;
    BatchSimulationData s;
    s.fluidFlowType = 5;
    s.description = "kept";
    BatchSimulationDlg d(&m, &s, false, false, false);
    EXPECT_FALSE(radio(d, "fullFlowRb")->isChecked());
    EXPECT_FALSE(radio(d, "simplifiedFlagRb")->isChecked());
    const auto refusal = d.check();
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ("Invalid fluid flow mode type", refusal->text);
    // Picking the simplified mode clears the refusal, and Save stores it as 1.
    radio(d, "simplifiedFlagRb")->setChecked(true);
    save(d);
    EXPECT_EQ(1, s.fluidFlowType);
}

// First checks that fluid or thermal physics clears and locks the elastic option, then walks
// through combinations of the three switches to see when the equilibration interval can be edited.
TEST(BatchSimulationDlgRules, physicsSwitchesGovernTheElasticBoxAndTheInterval) {
    ModelData m;
    BatchSimulationData s;
    s.fluidFlowType = 0;
    BatchSimulationDlg d(&m, &s, false, false, false);
    QCheckBox* mech = box(d, "mechFlagCbx");
    QCheckBox* fluid = box(d, "fluidFlagCbx");
    QCheckBox* thermal = box(d, "thermalFlagCbx");
    QCheckBox* elastic = box(d, "elasticFlagCbx");
    QWidget* interval = widget(d, "intervalForMechEquilGb");

    mech->setChecked(true);
    elastic->setChecked(true);
    box(d, "reduceMatrixStiffChk")->setChecked(true);
    // Turning fluid on must clear the elastic box, disable it and take its sub-option along, in
    // one step.
    fluid->setChecked(true);
    EXPECT_FALSE(elastic->isChecked());
    EXPECT_FALSE(elastic->isEnabled());
    EXPECT_FALSE(box(d, "reduceMatrixStiffChk")->isChecked());
    EXPECT_FALSE(dsb(d, "reduceMatrixStiffDsb_")->isEnabled());
    // Thermal goes on before fluid goes off, so there is no moment at which the elastic box could
    // be released. Either of the two is enough to keep it disabled.
    thermal->setChecked(true);
    fluid->setChecked(false);
    EXPECT_FALSE(elastic->isEnabled()) << "thermal still on";

    struct Physics {
        bool mech, fluid, thermal, intervalOn;
    };
    // The last column is false exactly in the rows where mechanical and fluid are both on. Thermal
    // makes no difference to those two rows.
    for (const Physics& p :
         {Physics{false, false, true, true}, Physics{true, false, true, true}, Physics{false, true, true, true},
          Physics{true, true, true, false}, Physics{true, true, false, false}}) {
        // The switches are set one after the other and pass through other combinations, so the
        // state is read after the third.
        mech->setChecked(p.mech);
        fluid->setChecked(p.fluid);
        thermal->setChecked(p.thermal);
        EXPECT_EQ(p.intervalOn, interval->isEnabled()) << p.mech << p.fluid << p.thermal;
    }
}

// Operates one switch after another on a single dialog and checks which controls become enabled,
// filled or left alone.
TEST(BatchSimulationDlgRules, groupsFollowTheirSwitches) {
    ModelData m = wellModel();
    BatchSimulationData s;
    BatchSimulationDlg d(&m, &s, false, false, false);
    // no resolution domains in the model
    EXPECT_FALSE(box(d, "resolutionGroupChk")->isEnabled());
    EXPECT_FALSE(widget(d, "grdFileInfGB")->isEnabled());
    // Index 2 is the grid-file option. It opens the file group and the initial pressure along with
    // it.
    combo(d, "applyDepletionOptionsCb")->setCurrentIndex(2);
    EXPECT_TRUE(widget(d, "grdFileInfGB")->isEnabled());
    EXPECT_TRUE(dsb(d, "initialPressureDsb")->isEnabled());

    // Two levels: the reset switch enables the gradient check box, and that box in turn enables
    // the gradient value.
    box(d, "resetPressureChk")->setChecked(true);
    EXPECT_TRUE(box(d, "gradientPressureChk")->isEnabled());
    EXPECT_FALSE(dsb(d, "gradientPresDsb")->isEnabled());
    box(d, "gradientPressureChk")->setChecked(true);
    EXPECT_TRUE(dsb(d, "gradientPresDsb")->isEnabled());

    // The liner switch enables the liner's material but not the cement's, which waits for its own
    // check box.
    box(d, "linerBoreholesChk")->setChecked(true);
    EXPECT_TRUE(combo(d, "linerMaterialCb")->isEnabled());
    EXPECT_FALSE(combo(d, "linerCementMaterialCb")->isEnabled());
    box(d, "installLinerCementChk")->setChecked(true);
    EXPECT_TRUE(combo(d, "linerCementMaterialCb")->isEnabled());

    box(d, "simpPressureDropRelaxFactChk")->setChecked(true);
    EXPECT_TRUE(edit(d, "simpPressureDropRelaxFactEdt")->isEnabled());

    // the microcrack grid box is filled from the model only while all zero
    box(d, "importproppantConcentrationChk")->setChecked(true);
    // The box follows from the model's size: minus the length gives -40, half the width of 20
    // gives 10 and minus the height gives -30.
    EXPECT_DOUBLE_EQ(-40.0, dsb(d, "lengthLowerDsb")->value());
    EXPECT_DOUBLE_EQ(10.0, dsb(d, "widthUpperDsb")->value());
    EXPECT_DOUBLE_EQ(-30.0, dsb(d, "heightLowerDsb")->value());
    EXPECT_TRUE(dsb(d, "propConcRotateDsb")->isEnabled());
    // Switches the option off and on again after one bound was changed by hand. The box is no
    // longer all zero, so the -1 stays and is not replaced by -40.
    box(d, "importproppantConcentrationChk")->setChecked(false);
    dsb(d, "lengthLowerDsb")->setValue(-1.0);
    box(d, "importproppantConcentrationChk")->setChecked(true);
    EXPECT_DOUBLE_EQ(-1.0, dsb(d, "lengthLowerDsb")->value());

    // the sub-lattice threshold follows only a click
    box(d, "outputMicrocrackCbx")->setChecked(true);
    // setChecked emits toggled but not clicked, so the box is on while the threshold stays
    // disabled.
    box(d, "useSubGridCkb")->setChecked(true);
    EXPECT_FALSE(dsb(d, "connectivityThresholdDsb")->isEnabled());
    // Two clicks switch the box off and on again. It ends up checked as before, but this time the
    // clicked signal has run and enabled the threshold.
    box(d, "useSubGridCkb")->click();
    box(d, "useSubGridCkb")->click();
    EXPECT_TRUE(dsb(d, "connectivityThresholdDsb")->isEnabled());

    // a stored resolution group shows checked with its button even without
    // domains in the model
    BatchSimulationData withGroup;
    // The step asks for the group although the model has no domains. The box is shown checked but
    // cannot be changed, while the edit button stays usable.
    withGroup.reset.resolutionGroupActive = true;
    BatchSimulationDlg g(&m, &withGroup, false, false, false);
    EXPECT_TRUE(box(g, "resolutionGroupChk")->isChecked());
    EXPECT_FALSE(box(g, "resolutionGroupChk")->isEnabled());
    EXPECT_TRUE(widget(g, "editDomainResolutionBt")->isEnabled());
}

// Follows segment temperatures from the step's list into the table, through an edit, back into the
// list and, with the group checked, on into the model.
TEST(BatchSimulationDlgSegments, rowsFollowTheBoreholesAndTheStepsList) {
    ModelData m = wellModel();
    BatchSimulationData s;
    // Four entries for five segments. 85 overrides the model's loose first segment, "hot" is
    // neither a number nor "Loose" and is shown as "Loose", 1e-05 checks the number format, and
    // the fifth segment has no entry.
    s.reset.segmentTemperatureValues = {85.0, std::string("Loose"), std::string("hot"), 1e-05};
    BatchSimulationDlg d(&m, &s, false, false, false);
    auto* view = namedChild<QTableView>(d, "resetTemperatureSegmentTableView");
    ASSERT_EQ(5, view->model()->rowCount());
    EXPECT_EQ("Borehole Name", headerText(view, 0));
    EXPECT_EQ("Segment Index", headerText(view, 1));
    EXPECT_EQ("Temperature", headerText(view, 2));
    // The index starts again at 1 for each borehole, while the rows run on across both.
    const char* expected[][3] = {{"A", "1", "Fixed : 85"},
                                 {"A", "2", "Loose"},
                                 {"A", "3", "Loose"},
                                 {"B", "1", "Fixed : 1e-05"},
                                 {"B", "2", "Loose"}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(expected[r][c], cellText(view, r, c)) << r << "," << c;
    // Cells cannot be typed into; a temperature is changed through the dialog that a double click
    // opens.
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, 2)) & Qt::ItemIsEditable);
    // a row without an entry shows "Loose" yet keeps the model segment's own
    // temperature
    EXPECT_EQ("Fixed", d.segmentRows()[4].temperatureMode);
    // This hidden value matters on Save: the row shows "Loose", yet 30 is what goes into the list
    // below.
    EXPECT_DOUBLE_EQ(30.0, d.segmentRows()[4].temperature);

    // an edit shows at once; Save writes the list and, with the group checked,
    // the model's segments
    {
        // Fills in and saves the small temperature dialog while the double click that opens it is
        // still being handled.
        auto answer = answerWith<SegmentTemperatureDlg>([](SegmentTemperatureDlg& t) {
            namedChild<QRadioButton>(t, "fixedTemperatureRb")->setChecked(true);
            namedChild<QDoubleSpinBox>(t, "fixedTemperatureDsb")->setValue(40.0);
            namedChild<QPushButton>(t, "saveBt")->click();
        });
        // Emitted directly, which spares the test a mouse position. Row 2 is the third segment of
        // borehole A; the column plays no part.
        emit view->doubleClicked(view->model()->index(2, 0));
    }
    EXPECT_EQ("Fixed : 40", cellText(view, 2, 2));
    // The edit lives in the dialog's own rows for now, so the model is still as it was.
    EXPECT_EQ("Loose", m.boreholes[0].segments[2].temperatureMode);
    save(d);
    // The saved list has one entry per segment, even though the step came with four.
    ASSERT_EQ(5u, s.reset.segmentTemperatureValues.size());
    EXPECT_EQ(40.0, std::get<double>(s.reset.segmentTemperatureValues[2]));
    EXPECT_EQ("Loose", std::get<std::string>(s.reset.segmentTemperatureValues[1]));
    EXPECT_EQ(30.0, std::get<double>(s.reset.segmentTemperatureValues[4]));
    EXPECT_EQ("Loose", m.boreholes[0].segments[2].temperatureMode) << "group unchecked";

    // Starts from the list just saved, with the group switched on this time. Saving without a
    // further edit is enough to carry the list into the model.
    BatchSimulationData checked = s;
    checked.reset.resetSegmentTemperature = true;
    BatchSimulationDlg withGroup(&m, &checked, false, false, false);
    save(withGroup);
    EXPECT_EQ("Fixed", m.boreholes[0].segments[2].temperatureMode);
    EXPECT_DOUBLE_EQ(40.0, m.boreholes[0].segments[2].temperature);
    // The model had this segment fixed at 85, so an entry of "Loose" also overwrites a fixed
    // temperature.
    EXPECT_EQ("Loose", m.boreholes[0].segments[1].temperatureMode) << "the list's Loose wins";
}

// The depletion and initial-state browsers open in the folder kept under HfGui/path, and a chosen
// file moves that setting. The grid browser goes by the text of its own field and leaves the
// setting alone.
TEST(BatchSimulationDlgFiles, theFirstBrowsersShareTheLastFolderTheGridBrowserStartsAtItsText) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir root(tmp.path());
    // Three folders, so that the place where a prompt opens tells which rule chose it.
    ASSERT_TRUE(root.mkpath("start") && root.mkpath("picked") && root.mkpath("grids"));
    // An open prompt accepts existing files alone, so each file is created empty; the QFile closes
    // it at the end of the pass.
    for (const char* name : {"picked/geo.cor", "picked/state.xml", "grids/mc.grid"}) {
        QFile f(root.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QSettings settings;
    settings.setValue("HfGui/path", root.filePath("start"));

    ModelData m;
    BatchSimulationData s;
    BatchSimulationDlg d(&m, &s, false, false, false);
    // Enables the depletion file group. A click on a disabled button does nothing, and no prompt
    // would appear.
    combo(d, "applyDepletionOptionsCb")->setCurrentIndex(2);
    Prompt prompt;
    {
        auto answer = answerPrompt(prompt, root.filePath("picked/geo.cor"));
        namedChild<QPushButton>(d, "browseDepletionGeometryFileBt")->click();
    }
    EXPECT_EQ("Open File", prompt.caption);
    EXPECT_EQ(QDir(root.filePath("start")).absolutePath(), prompt.folder);
    EXPECT_EQ((QStringList{"Depletion Geometry (*.cor *.csv *.dat *.txt)", "All (*.*)"}), prompt.filters);
    EXPECT_EQ(root.filePath("picked/geo.cor"), edit(d, "depletionGeometryFileEdt")->text());
    // The setting now names the folder of the chosen file, where the next browser has to start.
    EXPECT_EQ(QDir(root.filePath("picked")).absolutePath(), settings.value("HfGui/path").toString());

    // a cancelled prompt changes neither the field nor the setting
    box(d, "importInitialStateChk")->setChecked(true);
    {
        auto answer = answerPrompt(prompt, QString());
        namedChild<QPushButton>(d, "browseImportInitialStateFileBt")->click();
    }
    // This browser belongs to another field, yet it opens where the depletion file was picked, so
    // the folder is shared.
    EXPECT_EQ(QDir(root.filePath("picked")).absolutePath(), prompt.folder);
    EXPECT_TRUE(edit(d, "importInitialStateFileEdt")->text().isEmpty());

    box(d, "outputMicrocrackCbx")->setChecked(true);
    box(d, "outputMicrocracksUsingGridCbx")->setChecked(true);
    // The field holds a folder here, not a file, and the prompt opens in it instead of in the
    // shared "picked" folder.
    edit(d, "gridFileNameEdt")->setText(root.filePath("grids"));
    {
        auto answer = answerPrompt(prompt, root.filePath("grids/mc.grid"));
        namedChild<QPushButton>(d, "gridBrowseBt")->click();
    }
    EXPECT_EQ("Open file", prompt.caption);
    EXPECT_EQ(QDir(root.filePath("grids")).absolutePath(), prompt.folder);
    EXPECT_EQ(root.filePath("grids/mc.grid"), edit(d, "gridFileNameEdt")->text());
    // The grid file came from "grids", but the shared setting still names "picked".
    EXPECT_EQ(QDir(root.filePath("picked")).absolutePath(), settings.value("HfGui/path").toString());
    // Settings outlast the test, so the key is removed before the temporary folder goes away.
    settings.remove("HfGui/path");
}

// Saves the small temperature dialog but cancels the step dialog around it. The inner save changes
// just the outer dialog's rows, so neither the step nor the model may see it.
TEST(BatchSimulationDlgSegments, editsReachNothingWhenTheStepIsCancelled) {
    ModelData m = wellModel();
    BatchSimulationData s;
    // With the group on, a Save would have written to the model too, so Cancel has more to hold
    // back.
    s.reset.resetSegmentTemperature = true;
    BatchSimulationDlg d(&m, &s, false, false, false);
    auto* view = namedChild<QTableView>(d, "resetTemperatureSegmentTableView");
    {
        auto answer = answerWith<SegmentTemperatureDlg>([](SegmentTemperatureDlg& t) {
            namedChild<QRadioButton>(t, "fixedTemperatureRb")->setChecked(true);
            namedChild<QDoubleSpinBox>(t, "fixedTemperatureDsb")->setValue(85.0);
            namedChild<QPushButton>(t, "saveBt")->click();
        });
        emit view->doubleClicked(view->model()->index(0, 0));
    }
    EXPECT_EQ("Fixed : 85", cellText(view, 0, 2));
    namedChild<QPushButton>(d, "cancelBt")->click();
    EXPECT_TRUE(s.reset.segmentTemperatureValues.empty());
    EXPECT_EQ("Loose", m.boreholes[0].segments[0].temperatureMode);
}

// The domains exist three times: in the model, in the step and in the open dialog. The test moves
// a size of 0.25 from one to the next and checks that it gets no further than it should.
TEST(BatchSimulationDlgResolution, theEditedDomainsReachTheStepOnlyWhenSaved) {
    ModelData m;
    m.modelResolution = 1.0;
    m.resolutionSpecifications.resize(1);
    m.resolutionSpecifications[0].resolutionName = "near well";
    m.resolutionSpecifications[0].localResolution = 0.5;
    BatchSimulationData s;
    // The step starts with its own copy of the model's domains, with a size of 0.5.
    s.reset.resolutionSpecifications = m.resolutionSpecifications;
    s.reset.resolutionGroupActive = true;
    BatchSimulationDlg d(&m, &s, false, false, false);
    // Opens the resolution editor, writes a size into column 1 of the first row and leaves by the
    // named button. The value goes through the table's model as text with five decimals, like
    // 0.25000.
    auto editTo = [&](double size, const char* button) {
        auto answer = answerWith<ResolutionEditorDlg>([=](ResolutionEditorDlg& e) {
            auto* table = namedChild<QTableView>(e, "resolutionTableView");
            table->model()->setData(table->model()->index(0, 1), QString::number(size, 'f', 5));
            namedChild<QPushButton>(e, button)->click();
        });
        namedChild<QPushButton>(d, "editDomainResolutionBt")->click();
    };
    // Cancelling the editor leaves the dialog's copy at 0.5.
    editTo(0.25, "cancelBt");
    EXPECT_DOUBLE_EQ(0.5, d.resolutionSpecifications()[0].localResolution);
    // OK changes the dialog's copy; the step follows with Save, and the model keeps 0.5 even then.
    editTo(0.25, "okBt");
    EXPECT_DOUBLE_EQ(0.25, d.resolutionSpecifications()[0].localResolution);
    EXPECT_DOUBLE_EQ(0.5, s.reset.resolutionSpecifications[0].localResolution);
    save(d);
    EXPECT_DOUBLE_EQ(0.25, s.reset.resolutionSpecifications[0].localResolution);
    EXPECT_DOUBLE_EQ(0.5, m.resolutionSpecifications[0].localResolution);
}

// ---- the batch table adding and editing through the dialog ----

class BatchTableFixture : public ::testing::Test {
protected:
    // Gives the model values that differ from the plain wellModel, so that a new step's fields can
    // be traced to their source. The form is registered before the controller is created and
    // before a dialog opens.
    void SetUp() override {
        model = wellModel();
        model.fluid.uniformPressure = 3.0e7;
        model.fluid.pressureGradient = 1.2e4;
        model.fluid.pressureGradientElevation = -50.0;
        model.referencePoint = DVect3(100.0, 200.0, 300.0);
        model.simplifiedMaxTimeStep = 0.5;
        model.historySamplingInterval = 800;
        model.resolutionSpecifications.resize(2);
        // Set through the public pointer, so a new step that reads this box comes out with
        // aperture change off.
        form.allowApertureChange->setChecked(false);
        form.fluidTimeStepFactor->setValue(0.2);
        // The registration is static and shared by GuiItem objects, not tied to this controller.
        GuiItem::setInputForm(&form);
        controller = std::make_unique<BatchSimulationGuiItem>(&model, &batch, false, false);
        controller->setupTable(&view);
    }
    // Withdraws the pointer before the fixture's form is destroyed, so it does not dangle into the
    // next test.
    void TearDown() override { GuiItem::setInputForm(nullptr); }

    // The controller is given the addresses of the model, the batch and the view, and the form is
    // registered for it. It is declared last and therefore destroyed first, while they still
    // exist.
    ModelData model;
    BatchSimulation batch;
    FakeInputForm form;
    QTableView view;
    std::unique_ptr<BatchSimulationGuiItem> controller;
};

// Reads the step that an add would start from without opening the dialog, and compares its fields
// with what SetUp put into the model and the form.
TEST_F(BatchTableFixture, aNewStepStartsFromTheModel) {
    const BatchSimulationData s = controller->newStep();
    EXPECT_TRUE(s.mechanicalFlag);
    EXPECT_FALSE(s.reset.allowApertureChange);
    EXPECT_EQ(1, s.reset.resetPressureType);
    EXPECT_DOUBLE_EQ(3.0e7, s.reset.uniformPressure);
    EXPECT_DOUBLE_EQ(1.2e4, s.reset.gradientPressure);
    EXPECT_DOUBLE_EQ(-50.0, s.reset.gradientElevation);
    // Both of the model's resolution domains are taken over.
    EXPECT_EQ(2u, s.reset.resolutionSpecifications.size());
    EXPECT_EQ(DVect3(100.0, 200.0, 300.0), s.reset.depletionTranslation);
    EXPECT_DOUBLE_EQ(0.5, s.reset.fluidMaxTimeStep);
    EXPECT_EQ(800, s.reset.historySamplingInterval);
    // The box comes from the model's 40 by 20 by 30 size, and the step uses it for the microcrack
    // grid and for the import extent alike.
    const DCube box(DVect3(-40.0, -10.0, -30.0), DVect3(0.0, 10.0, 0.0));
    EXPECT_EQ(box, s.postProcess.outputMcGridExtent);
    EXPECT_EQ(box, s.reset.importExtent);
}

// Goes through a cancelled add, a saved add, a cancelled edit and a saved edit on one table. The
// spy watches that the count signal is sent for the saved add alone.
TEST_F(BatchTableFixture, addAndEditOpenTheDialogAndKeepOnlyASavedStep) {
    QSignalSpy counts(controller.get(), &BatchSimulationGuiItem::noOfItemChanged);
    {
        auto answer = answerWith<BatchSimulationDlg>(
            [](BatchSimulationDlg& d) { namedChild<QPushButton>(d, "cancelBt")->click(); });
        controller->addRow();
    }
    EXPECT_TRUE(batch.items.empty());
    EXPECT_EQ(0, counts.count());

    // Noted while the dialog is up and compared after it has closed, since the dialog is gone by
    // then.
    double shownPressure = 0.0;
    double shownFactor = 0.0;
    {
        auto answer = answerWith<BatchSimulationDlg>([&](BatchSimulationDlg& d) {
            shownPressure = namedChild<QDoubleSpinBox>(d, "resetFluidtoConstPresDsb")->value();
            shownFactor = namedChild<QDoubleSpinBox>(d, "fluidTimeStepFactorDsb")->value();
            namedChild<QLineEdit>(d, "nameEdt")->setText("first");
            // Makes sure that a flow mode is selected, without which Save would be refused.
            namedChild<QRadioButton>(d, "fullFlowRb")->setChecked(true);
            namedChild<QPushButton>(d, "saveBt")->click();
        });
        controller->addRow();
    }
    // The model's 3.0e7 Pa shown in MPa. The 0.2 below is the input form's factor, taken because
    // the step is new.
    EXPECT_DOUBLE_EQ(30.0, shownPressure);
    EXPECT_DOUBLE_EQ(0.2, shownFactor);
    ASSERT_EQ(1u, batch.items.size());
    EXPECT_EQ("first", batch.items[0].description);
    EXPECT_DOUBLE_EQ(0.2, batch.items[0].reset.fluidTimeStepFactor);
    // Shown as 30 and saved as 3.0e7 again, so the two conversions cancel out.
    EXPECT_DOUBLE_EQ(3.0e7, batch.items[0].reset.uniformPressure);
    EXPECT_EQ("first", cellText(view, 0, 0));
    ASSERT_EQ(1, counts.count());
    // The signal carries the new number of steps. takeFirst also empties the spy, so the last
    // check counts from zero.
    EXPECT_EQ(1, counts.takeFirst().at(0).toInt());

    // an edit keeps the stored step's own factor and replaces it only on Save
    {
        auto answer = answerWith<BatchSimulationDlg>([&](BatchSimulationDlg& d) {
            shownFactor = namedChild<QDoubleSpinBox>(d, "fluidTimeStepFactorDsb")->value();
            namedChild<QLineEdit>(d, "nameEdt")->setText("dropped");
            namedChild<QPushButton>(d, "cancelBt")->click();
        });
        // The record is replaced after an accepted dialog, so the cancelled name must not reach
        // the batch.
        controller->editRow(view.model()->index(0, 0));
    }
    EXPECT_DOUBLE_EQ(0.2, shownFactor);
    EXPECT_EQ("first", batch.items[0].description);
    {
        auto answer = answerWith<BatchSimulationDlg>([](BatchSimulationDlg& d) {
            namedChild<QLineEdit>(d, "nameEdt")->setText("renamed");
            namedChild<QPushButton>(d, "saveBt")->click();
        });
        controller->editRow(view.model()->index(0, 0));
    }
    // The batch and the table cell are checked separately, because the table has to be refreshed
    // after the record changes.
    EXPECT_EQ("renamed", batch.items[0].description);
    EXPECT_EQ("renamed", cellText(view, 0, 0));
    EXPECT_EQ(1, view.model()->rowCount());
    EXPECT_EQ(0, counts.count()) << "an edit does not change the count";
}
