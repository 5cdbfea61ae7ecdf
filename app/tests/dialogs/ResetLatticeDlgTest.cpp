// The reset-lattice dialog: its form (ranges, defaults, texts), what it
// takes from the model and the input form, the rules of OK with their
// messages and focus, the record it fills, the segment temperatures and the
// kernel's reset launched from it.

#include "FakeInputForm.h"
#include "ModalAnswer.h"
#include "NamedWidget.h"

#include "dialogs/ResetLatticeDlg.h"
#include "dialogs/ResetLatticeLauncher.h"
#include "dialogs/ResolutionEditorDlg.h"

#include "core/KernelTestSupport.h"

#include "model/JointSet.h"
#include "model/JointSetStat.h"
#include "model/ModelData.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include <functional>
#include <memory>

using morvellattice::HfBorehole;
using morvellattice::ModelData;
using morvellattice::ResetLattice;
using morvellattice::Segment;

namespace {

// These shorthands reach a field by its object name in the form, so the names in the tables below
// belong to what is tested. Renaming a widget in the form means renaming it here as well.
QCheckBox* box(const QWidget& d, const char* name) { return namedChild<QCheckBox>(d, name); }
QDoubleSpinBox* dsb(const QWidget& d, const char* name) { return namedChild<QDoubleSpinBox>(d, name); }
QLineEdit* edit(const QWidget& d, const char* name) { return namedChild<QLineEdit>(d, name); }

// Builds a segment that differs from a default one just in its temperature mode and temperature.
// The mode is a plain text; the tests use "Loose" and "Fixed".
Segment segment(const char* mode, double temperature) {
    Segment s;
    s.temperatureMode = mode;
    s.temperature = temperature;
    return s;
}

// Two boreholes of unequal length, so that a flat segment table can be told from one that restarts
// per borehole: A gives rows 0 and 1, B gives row 2. The loose segment has temperature 0.0 and the
// fixed ones 85 and 12.5, which lets a test see whether the temperature is shown and whether a
// wrong segment was written.
ModelData wellModel() {
    ModelData m;
    HfBorehole a;
    a.name = "A";
    a.segments = {segment("Loose", 0.0), segment("Fixed", 85.0)};
    HfBorehole b;
    b.name = "B";
    b.segments = {segment("Fixed", 12.5)};
    m.boreholes = {a, b};
    return m;
}

TEST(ResetLatticeForm, theNamedFieldsHaveTheirRangesDecimalsAndDefaults) {
    ModelData m;
    // The second argument chooses the unit system: false is SI, true is field units. The model is
    // a default one, so the values checked below are those a dialog shows when the model brings
    // nothing of its own.
    ResetLatticeDlg d(&m, false);
    EXPECT_EQ("Reset Lattice", d.windowTitle());
    EXPECT_EQ("ResetLatticeClass", d.objectName());
    EXPECT_EQ(QSize(1300, 807), d.size());
    auto* tabs = namedChild<QTabWidget>(d, "tabWidget");
    EXPECT_EQ("Mechanic, Fluid and Thermal Mode Setting", tabs->tabText(0));
    EXPECT_EQ("Import data", tabs->tabText(1));
    EXPECT_EQ(0, tabs->currentIndex());
    struct Double {
        const char* name;
        double min, max;
        int decimals;
        double value; // as the form defines it, before the model's values
    };
    // The limits and decimals matter beyond display. A QDoubleSpinBox clamps what is set outside
    // its range and rounds to its decimals, so fractionPressureIncDsb with 0 to 1 turns a 2 into
    // 1. Narrowing a range here would change what a user can enter without a message.
    const Double doubles[] = {
        {"resetTimeDsb", 0, 999999999, 6, 0},
        {"finesVolumeDsb", 0, 999999999, 4, 0},
        {"fluidTimeStepFactorDsb", 0, 99999999.999, 5, 1},
        {"casingTemperatureDsb", -99999999, 99999999, 2, 20},
        {"cementTemperatureDsb", -99999999, 99999999, 2, 20},
        {"fractionPressureIncDsb", 0, 1, 5, 0},
        {"volumFractDsb", 0, 1, 5, 0},
        {"particleConcentrationDsb", 0, 10000000, 5, 0},
        {"maxPropStressDsb", 0, 100000000000000, 4, 0},
        {"resetThermalTimeStepFactorDsb", 0, 10000000, 6, 0},
        {"msEventMinMagDsb", -999999, 999999, 2, -5},
        {"gridRotationDsb", -360, 360, 3, 0},
        {"initialPressureDsb", -999999999, 999999999, 6, 0},
        {"pressureConvFactorDsb", -999999999, 999999999, 6, 1},
        {"overrideCreationTimeDsb", 0, 1000000000, 3, 0},
        {"propConcTransEastDsb", -1000000000000, 1000000000000, 3, 0},
        {"propConcTransNorthDsb", -1000000000, 100000000, 3, 0},
        {"depNorthDsb", -1000000000, 100000000, 3, 0},
        {"propcConcTransUpDsb", -1000000000, 1000000000, 3, 0},
        {"propConcRotateDsb", -1000000000000, 1000000000000, 3, 0},
        {"propConcLengthUpperDsb", -2147483647, 2147483647, 3, 0},
        {"propConcWidthUpperDsb", -2147483647, 2147483647, 3, 0},
        {"propConcWidthLowerDsb", -10000000000000, 10000000000000, 3, 0},
        {"propConcHeightLowerDsb", -10000000000000, 10000000000000, 3, 0},
        {"restFluidtoLevelDsp", -100000000, 10000000, 3, 0},
        {"gradientPresDsb", -999999999, 10000000, 5, 0},
    };
    for (const Double& c : doubles) {
        const QDoubleSpinBox* w = dsb(d, c.name);
        // A field that is not found is skipped, so that the remaining rows are still compared
        // instead of the test ending on a null pointer.
        if (!w) continue;
        EXPECT_DOUBLE_EQ(c.min, w->minimum()) << c.name;
        EXPECT_DOUBLE_EQ(c.max, w->maximum()) << c.name;
        EXPECT_EQ(c.decimals, w->decimals()) << c.name;
        EXPECT_DOUBLE_EQ(c.value, w->value()) << c.name;
    }
    struct Int {
        const char* name;
        int min, max, value;
    };
    // These are QSpinBox widgets, also where the name ends in Dsb, as in
    // simplifiedMaxNoMechStepsDsb. They have to be looked up with the integer type, because a
    // QSpinBox is not a QDoubleSpinBox.
    const Int ints[] = {
        {"totalInjectedBallsSb", 0, 999999, 0},
        {"simplifiedMaxNoMechStepsDsb", 1, 10000, 5},
        {"maxMagSubtrahendInputSb", 0, 9999999, 3},
        {"userDefCrackCounterDsb", 0, 999999999, 100},
    };
    for (const Int& c : ints) {
        const QSpinBox* w = namedChild<QSpinBox>(d, c.name);
        if (!w) continue;
        EXPECT_EQ(c.min, w->minimum()) << c.name;
        EXPECT_EQ(c.max, w->maximum()) << c.name;
        EXPECT_EQ(c.value, w->value()) << c.name;
    }
    // states of the form the constructor keeps
    EXPECT_TRUE(namedChild<QRadioButton>(d, "microseismicitOnRb")->isChecked());
    // The button is checked and yet disabled: the choice is preset, but it can't be changed until
    // togleMicroseismicityChk is ticked, as the enable rules further down show.
    EXPECT_FALSE(namedChild<QRadioButton>(d, "microseismicitOnRb")->isEnabled());
    EXPECT_TRUE(box(d, "importConnectedOnlyChk")->isChecked());
    EXPECT_TRUE(namedChild<QRadioButton>(d, "importApertureTypeRb")->isChecked());
    EXPECT_FALSE(namedChild<QLabel>(d, "resetPresGradElevationLbl")->isEnabled());
    EXPECT_TRUE(namedChild<QGroupBox>(d, "resetTemperatureGB")->isCheckable());
    // The tick of this group is the switch for the segment temperatures. It starts off, so
    // pressing OK on a fresh dialog leaves the segments of the model as they are.
    EXPECT_FALSE(namedChild<QGroupBox>(d, "resetTemperatureGB")->isChecked());
    EXPECT_EQ(QComboBox::InsertAlphabetically, namedChild<QComboBox>(d, "applyDepletionOptionsCb")->insertPolicy());
    // the constructor checks both pressure targets
    EXPECT_TRUE(box(d, "resetJointsPresureChk")->isChecked());
    // With joints and microcracks ticked and the matrix not, a user who just turns on the pressure
    // reset gets type 3 in the record, that is 1 for the joints plus 2 for the microcracks.
    EXPECT_TRUE(box(d, "resetMicroCrackPreesureChk")->isChecked());
    EXPECT_FALSE(box(d, "resetMatrixPressureChk")->isChecked());
}

TEST(ResetLatticeDlg, unitTextsFollowTheUnitSystem) {
    struct Case {
        const char* name;
        const char* field;
        const char* si;
    };
    // The texts are compared character by character, so the two blanks that end the field text of
    // resetPresGradElevationLbl count, while its SI text has none.
    const Case cases[] = {
        {"resetLatticeGridEdgeChk", "Reset lattice grid edge (ft)", "Reset lattice grid edge (m)"},
        {"maxFluidTimeStepChk", "Set fluid maximum timestep (min)", "Set fluid maximum timestep (sec)"},
        {"resetTimeChk", "Reset time (min)", "Reset time (sec)"},
        {"applyProppantFinestoClustersChk", "Apply proppant fines to frac. tip (ft3)",
         "Apply proppant fines to frac. tip (m3)"},
        {"constantPressureLbl", "Constant pressure (psi)", "Constant pressure (MPa)"},
        {"gradientPressureChk", "Gradient pressure (psi/ft)", "Gradient pressure (MPa/m)"},
        {"resetPresGradElevationLbl", "Elevation of ref. point (ft)  ", "Elevation of ref. point (m)"},
        {"propConcentrationRb", "Concentration (lbm/ft2)", "Concentration (kg/m2)"},
        {"propConcTransGb", "Shift (ft)", "Shift (m)"},
    };
    ModelData m;
    // Both dialogs look at the same model and differ just in the unit flag, so a difference
    // between their texts can come from nothing else.
    ResetLatticeDlg field(&m, true);
    ResetLatticeDlg si(&m, false);
    for (const Case& c : cases) {
        for (auto [dialog, text] : {std::pair<ResetLatticeDlg*, const char*>{&field, c.field}, {&si, c.si}}) {
            QWidget* w = dialog->findChild<QWidget*>(c.name);
            ASSERT_NE(nullptr, w) << c.name;
            // QLabel and QAbstractButton have no common base class with text(), hence the two
            // casts. A widget named in the table has to be one of the two, since any other kind
            // would give a null pointer here. A group box has a title() instead and is therefore
            // compared after the loop.
            const QString shown =
                qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : qobject_cast<QAbstractButton*>(w)->text();
            EXPECT_EQ(text, shown) << c.name;
        }
    }
    EXPECT_EQ("Extent (ft)", namedChild<QGroupBox>(field, "propConcExtentGb")->title());
    EXPECT_EQ("Extent (m)", namedChild<QGroupBox>(si, "propConcExtentGb")->title());
}

TEST(ResetLatticeDlg, takesItsValuesFromTheModelAndTheInputForm) {
    ModelData m = wellModel();
    // The values are chosen to differ from each other and from the defaults, so a field filled
    // from the wrong member shows up as a wrong number.
    m.gridEdge = 3.5;
    m.interpolationGridFactor = 4.0;
    // This lies above the limit of 1e+06 that OK sets for the maximum fluid time step. The
    // constructor still shows it unchanged as "2.000000e+06"; the range is a matter for check(),
    // not for filling the field.
    m.simplifiedMaxTimeStep = 2e6;
    // The model holds pascals while the SI dialog shows megapascals: 2500000 becomes 2.5, and the
    // gradient of 10000 Pa/m becomes 0.01 MPa/m.
    m.fluid.uniformPressure = 2500000.0;
    m.fluid.pressureGradient = 10000.0;
    m.historySamplingInterval = 250;
    // The three sizes give the import extent in different ways. The length of 10 goes in whole, as
    // a lower bound of -10. The width of 4 is halved to -2 and 2 around the centre. The height of
    // 6 goes in whole again, as -6.
    m.length = 10.0;
    m.width = 4.0;
    m.height = 6.0;
    m.referencePoint = DVect3(1.0, 2.0, 3.0);
    // Indexing the map creates a default entry under that name, which is enough here because the
    // material boxes list just the names.
    m.materials["Granite"];
    m.materials["Shale"];
    m.material = "Shale";
    m.calibrationMode = true;
    FakeInputForm form;
    // These three controls of the input form are read by the constructor. The relaxation factor is
    // parsed and written anew, so "0.002" appears as "2.000000e-03".
    form.allowApertureChange->setChecked(false);
    form.simpPressureDropRelaxFact->setText("0.002");
    form.simplifiedRelaxFactor->setValue(0.5);
    ResetLatticeDlg d(&m, false, nullptr, &form);
    EXPECT_DOUBLE_EQ(3.5, dsb(d, "latticeGridEdgeDsb")->value());
    EXPECT_FALSE(dsb(d, "latticeGridEdgeDsb")->isEnabled());
    EXPECT_DOUBLE_EQ(4.0, dsb(d, "interGridFactorDsb")->value());
    EXPECT_FALSE(box(d, "allowApertureChangeCbx")->isChecked());
    EXPECT_TRUE(edit(d, "calibVelEdt")->isEnabled());
    EXPECT_EQ("2.000000e+06", edit(d, "simplifiedMaxFluidTimeStepEdt")->text());
    EXPECT_EQ("1.000000e+00", edit(d, "advectionTimeStepFactorEdt")->text());
    EXPECT_EQ("2.000000e-03", edit(d, "simpPressureDropRelaxFactEdt")->text());
    EXPECT_DOUBLE_EQ(0.5, dsb(d, "simplifiedRelaxFactorDsb")->value());
    EXPECT_DOUBLE_EQ(2.5, dsb(d, "resetFluidtoConstPresDsb")->value());
    EXPECT_DOUBLE_EQ(0.01, dsb(d, "gradientPresDsb")->value());
    EXPECT_EQ(250, namedChild<QSpinBox>(d, "historySamapleIntervalSb")->value());
    EXPECT_DOUBLE_EQ(-10.0, dsb(d, "propConcLengthLowerDsb")->value());
    EXPECT_DOUBLE_EQ(-2.0, dsb(d, "propConcWidthLowerDsb")->value());
    EXPECT_DOUBLE_EQ(2.0, dsb(d, "propConcWidthUpperDsb")->value());
    EXPECT_DOUBLE_EQ(-6.0, dsb(d, "propConcHeightLowerDsb")->value());
    // The north coordinate is the second component of the reference point (1, 2, 3), hence 2.
    EXPECT_DOUBLE_EQ(2.0, dsb(d, "depNorthDsb")->value());
    EXPECT_EQ("Shale", namedChild<QComboBox>(d, "linerMaterialCb")->currentText());
    EXPECT_EQ(2, namedChild<QComboBox>(d, "linerCementMaterialCb")->count());
    // no resolution domains, no conductivity curves
    EXPECT_FALSE(box(d, "resolutionGroupApplyChk")->isEnabled());
    EXPECT_FALSE(namedChild<QGroupBox>(d, "conductivityCurvesGb")->isEnabled());
    // the segment table: owners, 1-based positions, temperatures
    auto* table = namedChild<QTableView>(d, "resetTemperatureSegmentTableView");
    const QAbstractItemModel* rows = table->model();
    // The table is flat, one row per segment in the order of the boreholes. The position counts
    // from 1 within its borehole, so B's first segment is "1" again although it is the third row.
    // The temperature is added to the mode for fixed segments and left out for the loose one.
    ASSERT_EQ(3, rows->rowCount());
    const char* expected[3][3] = {{"A", "1", "Loose"}, {"A", "2", "Fixed : 85"}, {"B", "1", "Fixed : 12.5"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(expected[r][c], rows->index(r, c).data().toString()) << r << c;
    EXPECT_EQ("Temperature", rows->headerData(2, Qt::Horizontal).toString());

    // without an input form
    ResetLatticeDlg alone(&m, false);
    // With no input form the fields keep their own defaults. The text "1.0e-4" is the default as
    // typed into the form, not the six-decimal notation the constructor uses for a value it takes
    // over.
    EXPECT_EQ("1.0e-4", edit(alone, "simpPressureDropRelaxFactEdt")->text());
    EXPECT_DOUBLE_EQ(1.0, dsb(alone, "simplifiedRelaxFactorDsb")->value());
    EXPECT_FALSE(box(alone, "allowApertureChangeCbx")->isChecked());
}

TEST(ResetLatticeDlg, offersEveryFluidOnlyWithoutABaseFluid) {
    struct Case {
        const char* base;
        QStringList offered;
        QString selected;
    };
    // A base fluid of "none" means there is no base, in capitals or small letters. Then the fluids
    // of the model are offered, sorted by name and not in the order they were added, and the
    // model's Gel is selected. With Water as the base the list shrinks to Water and YF125FlexD,
    // and Water is selected although the model still says Gel.
    const Case cases[] = {
        {"NONE", {"Brine", "Gel", "Water"}, "Gel"},
        {"none", {"Brine", "Gel", "Water"}, "Gel"},
        {"Water", {"Water", "YF125FlexD"}, "Water"},
    };
    for (const Case& c : cases) {
        ModelData m;
        m.fluids["Water"];
        m.fluids["Brine"];
        m.fluids["Gel"];
        m.fluid.fluidType = "Gel";
        m.fluid.baseFluidType = c.base;
        ResetLatticeDlg d(&m, false);
        QComboBox* fluids = namedChild<QComboBox>(d, "fluidTypeCb");
        QStringList offered;
        for (int i = 0; i < fluids->count(); ++i)
            offered << fluids->itemText(i);
        EXPECT_EQ(c.offered, offered) << c.base;
        EXPECT_EQ(c.selected, fluids->currentText()) << c.base;
        // The box starts disabled whatever it offers, so filling it changes nothing the user has
        // not asked for.
        EXPECT_FALSE(fluids->isEnabled());
    }
}

TEST(ResetLatticeDlg, conductivityCurvesAndJointLabelsComeFromTheModel) {
    ModelData m;
    // The curves group is disabled for the default model, as an earlier test shows. Here the model
    // has this permeability method together with two curves to offer, and the group is enabled.
    m.proppant.permeabilityMethod = 1;
    m.conductivityCurves["low"];
    m.conductivityCurves["high"];
    m.proppant.conductivityTableName = "low";
    // Two of the three sets share the label DFN on purpose. The label box offers labels, not sets,
    // so a label used twice must appear once.
    auto* one = new morvellattice::JointSetStat;
    one->label = "DFN";
    auto* two = new morvellattice::JointSetStat;
    two->label = "DFN";
    auto* three = new morvellattice::JointSetStat;
    three->label = "Seams";
    m.jointSets.push_back(one);
    m.jointSets.push_back(two);
    m.jointSets.push_back(three);
    ResetLatticeDlg d(&m, false);
    QComboBox* curves = namedChild<QComboBox>(d, "permFunctionConductivityCurveNameCb");
    EXPECT_TRUE(namedChild<QGroupBox>(d, "conductivityCurvesGb")->isEnabled());
    EXPECT_EQ(2, curves->count());
    // The current curve is found by the table name in the model and not by its place in the list.
    EXPECT_EQ("low", curves->currentText());
    // Being in an enabled group is not enough: the list itself waits for
    // resetConductivityCurvesBox, so a curve can't be picked by accident while the reset is off.
    EXPECT_FALSE(curves->isEnabled());
    box(d, "resetConductivityCurvesBox")->setChecked(true);
    EXPECT_TRUE(curves->isEnabled());
    // "All" leads and each distinct label follows once: three sets labelled DFN, DFN and Seams
    // give three choices. The combo box is filled to the same count.
    EXPECT_EQ((QStringList{"All", "DFN", "Seams"}), ResetLatticeDlg::jointLabelChoices(m));
    EXPECT_EQ(3, namedChild<QComboBox>(d, "resetJointsPressureLabelCb")->count());
}

TEST(ResetLatticeDlg, theEnableRulesFollowTheirBoxes) {
    ModelData m;
    ResetLatticeDlg d(&m, false);
    struct Rule {
        const char* trigger;
        std::vector<const char*> enabled;
    };
    // The order of the rows matters where one box lies behind another. The gradientPressureChk row
    // needs resetPressureChk still on from the row before it, and installLinerCementChk needs
    // linerBoreholesChk. A new row for a nested box belongs after the row of the box that enables
    // it.
    const Rule rules[] = {
        {"resetPressureChk",
         {"resetJointsPresureChk", "resetMicroCrackPreesureChk", "resetMatrixPressureChk", "resetFluidtoConstPresDsb",
          "constantPressureLbl", "gradientPressureChk", "fractionPressureIncChk", "resetJointsPressureLabelCb"}},
        {"gradientPressureChk", {"gradientPresDsb", "restFluidtoLevelDsp"}},
        {"importproppantConcentrationChk",
         {"propConcBrowseBt", "propConcFilenameEdt", "importApertureTypeRb", "label_20", "propConcTransGb",
          "userDefCrackCounterChk", "overrideCreationTimeChk"}},
        {"linerBoreholesChk", {"linerMaterialCb", "linerMaterialLb", "installLinerCementChk"}},
        {"installLinerCementChk", {"linerCementMaterialCb", "resetTemperatureCementChk"}},
        {"togleMicroseismicityChk", {"microseismicitOnRb", "microseismicitOffRb"}},
        {"combineMicroseismicitySlipEventsChk", {"maxMagSubtrahendInputLbl", "maxMagSubtrahendInputSb"}},
        {"applyProppantConcJointsChk", {"volumeFractionRb", "propConcentrationRb", "volumFractDsb"}},
        {"fluidTimeStepFactorChk", {"fluidTimeStepFactorDsb"}},
        {"maxFluidTimeStepChk", {"simplifiedMaxFluidTimeStepEdt"}},
        {"advectionTimeStepFactorCbx", {"advectionTimeStepFactorEdt"}},
        {"importInitialStateChk", {"importInitialStateFileEdt", "browseImportInitialStateFileBt"}},
    };
    for (const Rule& r : rules) {
        // A box that is already off sends no signal when set to off, so the round begins with on.
        // Off then shows that the fields are disabled again, and the last on leaves the box ticked
        // for the rows and checks that follow.
        for (const bool on : {true, false, true}) {
            box(d, r.trigger)->setChecked(on);
            for (const char* name : r.enabled)
                EXPECT_EQ(on, namedChild<QWidget>(d, name)->isEnabled()) << r.trigger << " " << name;
        }
    }
    // the concentration radio moves the enabled field
    namedChild<QRadioButton>(d, "propConcentrationRb")->setChecked(true);
    EXPECT_FALSE(dsb(d, "volumFractDsb")->isEnabled());
    EXPECT_TRUE(dsb(d, "particleConcentrationDsb")->isEnabled());
    // the depletion choice of the grid file enables its group
    QComboBox* depletion = namedChild<QComboBox>(d, "applyDepletionOptionsCb");
    EXPECT_EQ(0, depletion->currentIndex());
    EXPECT_FALSE(namedChild<QGroupBox>(d, "grdFileInfGB")->isEnabled());
    // Index 2 is the grid file choice and the one that needs the file group. Index 1 is the
    // built-in depletion, so moving there must disable the group again, not leave it as it was.
    depletion->setCurrentIndex(2);
    EXPECT_TRUE(namedChild<QGroupBox>(d, "grdFileInfGB")->isEnabled());
    EXPECT_TRUE(dsb(d, "pressureConvFactorDsb")->isEnabled());
    depletion->setCurrentIndex(1);
    EXPECT_FALSE(namedChild<QGroupBox>(d, "grdFileInfGB")->isEnabled());
    EXPECT_FALSE(namedChild<QLabel>(d, "resetPresGradElevationLbl")->isEnabled()); // no rule enables it
}

TEST(ResetLatticeDlg, okRefusesAtTheFirstFailingRuleWithItsMessageAndFocus) {
    const QString range = "may be in wrong format or outside the range";
    struct Case {
        // Each case gets a fresh dialog and brings it from a state that passes into one that
        // fails.
        std::function<void(ResetLatticeDlg&)> set;
        const char* title;
        QString text;
        const char* focus; // nullptr: none
    };
    // Several rows just tick a box. That is enough to fail because the value behind it is still 0
    // and the rule asks for more than zero. The rows also fix the focus: a rule about one field
    // names that field, while the three without a focus name none.
    const Case cases[] = {
        {[](ResetLatticeDlg& d) { box(d, "resetLatticeGridEdgeChk")->setChecked(true); }, "Error",
         "Please enter a value greater than ZERO for the Lattice edge", "latticeGridEdgeDsb"},
        {[](ResetLatticeDlg& d) { box(d, "resetThermalTimeStepFactorChk")->setChecked(true); }, "Error",
         "Please enter a value greater than ZERO for 'Max. number of fluid flow steps per conduction step",
         "resetThermalTimeStepFactorDsb"},
        {[](ResetLatticeDlg& d) { box(d, "plugMostProducingClustersChk")->setChecked(true); }, "Error",
         "Please enter a value greater than ZERO for the number of balls that will be injected in the most producing "
         "clusters",
         "totalInjectedBallsSb"},
        {[](ResetLatticeDlg& d) { box(d, "applyProppantFinestoClustersChk")->setChecked(true); }, "Error",
         "Please enter a value greater than ZERO for the volume of fines that will be applied the tip of the most "
         "producing clusters",
         "finesVolumeDsb"},
        {[](ResetLatticeDlg& d) {
             // The concentration needs a particle density from the input form. This dialog was
             // made without a form, so there is none to use and the rule refuses.
             box(d, "applyProppantConcJointsChk")->setChecked(true);
             namedChild<QRadioButton>(d, "propConcentrationRb")->setChecked(true);
         },
         "Error", "Please populate Proppant Properties on Features/Proppant tab", nullptr},
        {[](ResetLatticeDlg& d) {
             // Naming a geometry file does not by itself satisfy the rule for the grid file
             // choice.
             namedChild<QComboBox>(d, "applyDepletionOptionsCb")->setCurrentIndex(2);
             edit(d, "depletionGeometryFileEdt")->setText("grid.cor");
         },
         "Error",
         "Please provide a valid path for Depletion files  or unselect 'Apply pore pressure using grid file' option",
         nullptr},
        {[](ResetLatticeDlg& d) { box(d, "importInitialStateChk")->setChecked(true); }, "Error",
         "Please provide a valid path for Initaial State file or unselect 'Import Initial State' checkbox.",
         "importInitialStateFileEdt"},
        {[](ResetLatticeDlg& d) {
             // The range ends at 1, so 2.0 is a well-formed number that fails for its size. The
             // message is the same one that a text which is no number gets.
             box(d, "simpPressureDropRelaxFactChk")->setChecked(true);
             edit(d, "simpPressureDropRelaxFactEdt")->setText("2.0");
         },
         "Invalid Entry", "Value for 'Simplified regime pressure drop relaxation factor' " + range + " 1e-08 to 1",
         "simpPressureDropRelaxFactEdt"},
        {[](ResetLatticeDlg& d) { box(d, "importproppantConcentrationChk")->setChecked(true); }, "Error",
         "Please provide a valid path for 'Import aperture/prop. conc' file or unselect 'Import Aperture or Proppant "
         "Concentration' option",
         nullptr},
        // checked although its box is not ticked
        {[](ResetLatticeDlg& d) { edit(d, "simplifiedMaxFluidTimeStepEdt")->setText("2.000000e+06"); }, "Invalid Entry",
         "Value for 'Maximum Fluid time step' " + range + " 0 to 1e+06", "simplifiedMaxFluidTimeStepEdt"},
        {[](ResetLatticeDlg& d) { edit(d, "advectionTimeStepFactorEdt")->setText("x"); }, "Invalid Entry",
         "Value for 'Advection time step factor' " + range + " 0 to 1e+06", "advectionTimeStepFactorEdt"},
        {[](ResetLatticeDlg& d) { edit(d, "implicitConvergenceFactorEdt")->setText("-1"); }, "Invalid Entry",
         "Value for 'Implicit mode convergence factor' " + range + " 0 to 1e+06", "implicitConvergenceFactorEdt"},
        // two failures: the first in the order of OK
        {[](ResetLatticeDlg& d) {
             // The failing text is set first and the box ticked second, yet the box's rule is
             // reported. What decides is the fixed order of the rules in check(), not the order in
             // which the user made the mistakes.
             edit(d, "implicitConvergenceFactorEdt")->setText("-1");
             box(d, "plugMostProducingClustersChk")->setChecked(true);
         },
         "Error",
         "Please enter a value greater than ZERO for the number of balls that will be injected in the most producing "
         "clusters",
         "totalInjectedBallsSb"},
    };
    for (const Case& c : cases) {
        ModelData m;
        ResetLatticeDlg d(&m, false);
        // A fresh dialog has to pass. Without this, a refusal below could come from the defaults
        // and not from what the case has set.
        ASSERT_FALSE(d.check().has_value());
        c.set(d);
        const std::optional<ResetLatticeDlg::Refusal> r = d.check();
        ASSERT_TRUE(r.has_value()) << c.text.toStdString();
        EXPECT_EQ(c.title, r->title);
        EXPECT_EQ(c.text, r->text);
        // The focus is compared as a pointer to the widget inside this dialog. Keep the names in
        // the table exact: findChild returns null for an unknown name, and null stands for no
        // focus here.
        EXPECT_EQ(c.focus ? d.findChild<QWidget*>(c.focus) : nullptr, r->focus) << c.text.toStdString();
    }
    // a proppant density in the form, or the volume fraction, passes the
    // proppant rule
    ModelData m;
    FakeInputForm form;
    // The same two settings were refused above without a form. The density of 2650 in the form is
    // the one thing that makes them pass.
    form.propParticleDensity->setValue(2650.0);
    ResetLatticeDlg d(&m, false, nullptr, &form);
    box(d, "applyProppantConcJointsChk")->setChecked(true);
    namedChild<QRadioButton>(d, "propConcentrationRb")->setChecked(true);
    EXPECT_FALSE(d.check().has_value());
}

TEST(ResetLatticeDlg, aRefusedOkWarnsFocusesTheFieldAndStaysOpen) {
    ModelData m = wellModel();
    ResetLatticeDlg d(&m, false);
    // The dialog has to be on screen here, because the test later checks that it is still visible
    // after the refusal.
    d.show();
    namedChild<QGroupBox>(d, "resetTemperatureGB")->setChecked(true);
    box(d, "simpPressureDropRelaxFactChk")->setChecked(true);
    edit(d, "simpPressureDropRelaxFactEdt")->setText("2.0");
    QString title;
    // The answer must be set up before OK is pressed. The warning is modal, so click() does not
    // return until something has closed the box.
    auto answer = modal::answer([&](QWidget* w) {
        title = w->windowTitle();
        modal::button(w, "OK")->click();
    });
    namedChild<QPushButton>(d, "OKButton")->click();
    EXPECT_EQ("Invalid Entry", title);
    EXPECT_TRUE(d.isVisible());
    // Rejected is also the result of a dialog that has not been closed yet, so it is the
    // visibility above that shows the dialog stayed open; this line shows that OK was not
    // accepted.
    EXPECT_EQ(QDialog::Rejected, d.result());
    // focusWidget() gives the child that last received the focus within the dialog, so the check
    // does not depend on the window being the active one on the desktop.
    EXPECT_EQ(edit(d, "simpPressureDropRelaxFactEdt"), d.focusWidget());
    // nothing of the dialog reached the model
    EXPECT_EQ("Loose", m.boreholes[0].segments[0].temperatureMode);
}

TEST(ResetLatticeDlg, okWritesTheRecordInTheUnitsShown) {
    struct Case {
        bool fieldUnits;
        bool fractures, microcracks, matrix;
        int type;
        double pressure, gradient;
    };
    // The type is a sum: 1 for joints, 2 for microcracks, 4 for the matrix. So the rows give 1 + 2
    // = 3, 1 + 2 + 4 = 7, and 4. In SI the 2.5 MPa entered is recorded as 2500000 Pa and the
    // gradient of 1.0 as 1000000; in field units both numbers go into the record as entered.
    const Case cases[] = {
        {false, true, true, false, 3, 2500000.0, 1000000.0},
        {true, true, true, true, 7, 2.5, 1.0},
        {false, false, false, true, 4, 2500000.0, 1000000.0},
    };
    for (const Case& c : cases) {
        ModelData m;
        // The materials must be in the model before the dialog is made, as the liner box is filled
        // from them and setCurrentText() on a list that can't be edited selects existing entries
        // only.
        m.materials["Steel"];
        m.materials["Cement"];
        ResetLatticeDlg d(&m, c.fieldUnits);
        box(d, "resetPressureChk")->setChecked(true);
        // The three targets are set explicitly in each case, because two of them start ticked and
        // would otherwise add to the type.
        box(d, "resetJointsPresureChk")->setChecked(c.fractures);
        box(d, "resetMicroCrackPreesureChk")->setChecked(c.microcracks);
        box(d, "resetMatrixPressureChk")->setChecked(c.matrix);
        dsb(d, "resetFluidtoConstPresDsb")->setValue(2.5);
        dsb(d, "gradientPresDsb")->setValue(1.0);
        box(d, "linerBoreholesChk")->setChecked(true);
        namedChild<QComboBox>(d, "linerMaterialCb")->setCurrentText("Steel");
        box(d, "resetLatticeGridEdgeChk")->setChecked(true);
        dsb(d, "latticeGridEdgeDsb")->setValue(0.3);
        namedChild<QRadioButton>(d, "microseismicitOffRb")->setChecked(true);
        namedChild<QComboBox>(d, "applyDepletionOptionsCb")->setCurrentIndex(1);
        namedChild<QComboBox>(d, "permFunctionConductivityCurveNameCb")->addItem("curve"); // not ticked: not taken
        box(d, "simplifiedMaxNoMechStepsChk")->setChecked(true);
        namedChild<QSpinBox>(d, "simplifiedMaxNoMechStepsDsb")->setValue(8);
        box(d, "fluidTimeStepFactorChk")->setChecked(true);
        dsb(d, "fluidTimeStepFactorDsb")->setValue(3.0);
        // An empty calibration velocity does not stop OK; it is recorded as 0.0.
        edit(d, "calibVelEdt")->setText("");
        dsb(d, "propConcLengthUpperDsb")->setValue(7.0);
        namedChild<QPushButton>(d, "OKButton")->click();
        ASSERT_EQ(QDialog::Accepted, d.result());
        // The record is a part of the dialog and is held here by reference, so it must not be used
        // after the dialog is gone.
        const ResetLattice& o = d.options();
        EXPECT_TRUE(o.resetPressure);
        EXPECT_EQ(c.type, o.resetPressureType);
        EXPECT_DOUBLE_EQ(c.pressure, o.uniformPressure);
        EXPECT_DOUBLE_EQ(c.gradient, o.gradientPressure);
        EXPECT_EQ("All", o.jointLabels);
        EXPECT_TRUE(o.installLiner);
        EXPECT_EQ("Steel", o.linerMaterial);
        EXPECT_TRUE(o.resetGridEdge);
        EXPECT_DOUBLE_EQ(0.3, o.gridEdge);
        // The choice is recorded as a number, and the off button gives 1.
        EXPECT_EQ(1, o.microseismicityChoice);
        // Depletion is one combo box in the dialog but two flags in the record. Index 1 sets the
        // built-in flag and leaves the grid file flag off.
        EXPECT_TRUE(o.depletionBuiltIn);
        EXPECT_FALSE(o.depletionGridFileActive);
        // The first item added to an empty combo box becomes its current one, so "curve" was
        // selected. The name is empty because the reset of the curves was not ticked.
        EXPECT_EQ(QString(), o.conductivityCurveName);
        EXPECT_TRUE(o.simpMaxMechStepsActive);
        // The field is an integer spin box while the record keeps a double, hence 8 becomes 8.0.
        EXPECT_DOUBLE_EQ(8.0, o.simpMaxMechSteps);
        EXPECT_TRUE(o.fluidTimeStepFactorActive);
        EXPECT_DOUBLE_EQ(3.0, o.fluidTimeStepFactor);
        EXPECT_DOUBLE_EQ(0.0, o.calibrationVelocity);
        EXPECT_DOUBLE_EQ(1.0, o.fluidMaxTimeStep);
        // The bounds of the dialog become one box in the record, with the length along x: the
        // upper length of 7 is the x of its upper corner.
        EXPECT_DOUBLE_EQ(7.0, o.importExtent.upper().x());
        EXPECT_EQ(0, o.proppantMode);
        EXPECT_EQ(0, o.fluidDataKind);
        EXPECT_TRUE(o.importConnectedOnly);
        EXPECT_FALSE(o.simpPressureDropRelaxActive);
        // The factor is recorded although its flag is off: the default text "1.0e-4" is read as
        // 0.0001. Whoever uses the record has to look at the flag first.
        EXPECT_DOUBLE_EQ(0.0001, o.simpPressureDropRelaxFactor);
        EXPECT_EQ(500, o.historySamplingInterval);
    }
}

TEST(ResetLatticeDlg, editedSegmentTemperaturesReachTheModelOnlyWithResetTemperature) {
    for (const bool reset : {true, false}) {
        // The model is built anew for each round, because the first round writes into it.
        ModelData m = wellModel();
        ResetLatticeDlg d(&m, false);
        auto* table = namedChild<QTableView>(d, "resetTemperatureSegmentTableView");
        {
            // The segment editor opens inside the emit below and blocks there, so its answer has
            // to be ready beforehand. The inner scope ends this answer before the next one is set
            // up.
            auto answer = modal::answer([](QWidget* w) {
                w->findChild<QRadioButton*>("fixedTemperatureRb")->setChecked(true);
                w->findChild<QDoubleSpinBox*>("fixedTemperatureDsb")->setValue(60.0);
                w->findChild<QPushButton*>("saveBt")->click();
            });
            // Emitting the signal directly stands in for a real double click, which would need a
            // visible table and a mouse position. The index chooses the row, here A's first
            // segment.
            emit table->doubleClicked(table->model()->index(0, 0));
        }
        // The table shows the edit at once, while the model still has the old value. Until OK the
        // new temperature lives in the dialog.
        EXPECT_EQ("Fixed : 60", table->model()->index(0, 2).data().toString());
        {
            // a cancelled edit changes neither row nor segment
            auto answer = modal::answer([](QWidget* w) {
                w->findChild<QRadioButton*>("looseTemperatureRb")->setChecked(true);
                w->findChild<QPushButton*>("cancelBt")->click();
            });
            emit table->doubleClicked(table->model()->index(1, 0));
        }
        EXPECT_EQ("Fixed : 85", table->model()->index(1, 2).data().toString());
        EXPECT_EQ("Loose", m.boreholes[0].segments[0].temperatureMode); // not before OK
        namedChild<QGroupBox>(d, "resetTemperatureGB")->setChecked(reset);
        // OK is accepted in both rounds; the tick of the group decides whether the edits are
        // written. With it A's first segment goes from Loose and 0 to Fixed and 60, without it the
        // edit is dropped.
        namedChild<QPushButton>(d, "OKButton")->click();
        ASSERT_EQ(QDialog::Accepted, d.result());
        EXPECT_EQ(reset, d.options().resetSegmentTemperature);
        EXPECT_EQ(reset ? "Fixed" : "Loose", m.boreholes[0].segments[0].temperatureMode);
        EXPECT_DOUBLE_EQ(reset ? 60.0 : 0.0, m.boreholes[0].segments[0].temperature);
        // The segments that were not edited keep their numbers in both rounds, so writing back
        // does not mix up rows and segments.
        EXPECT_DOUBLE_EQ(85.0, m.boreholes[0].segments[1].temperature);
        EXPECT_DOUBLE_EQ(12.5, m.boreholes[1].segments[0].temperature);
    }
}

TEST(ResetLatticeLauncher, aRefusedResetLeavesTheFormUntouched) {
    // The kernel of this scope has not run anything yet, and that is what makes it refuse the
    // reset.
    kerneltest::KernelScope s;
    FakeInputForm form;
    form.latticeGridEdge->setValue(1.0);
    ResetLattice r;
    r.resetGridEdge = true;
    // The record asks for 5.0 while the form shows 1.0, so a form refreshed in spite of the
    // refusal would be noticed.
    r.gridEdge = 5.0;
    EXPECT_FALSE(ResetLatticeLauncher::apply(*s.kernel, r, &form, s.dir.path()));
    EXPECT_EQ(QStringList{"Reset Lattice failed! You need to start a simulation before running this tool."},
              s.output.errors);
    EXPECT_DOUBLE_EQ(1.0, form.latticeGridEdge->value());
    // The list holds the aperture states passed on to the form. It must stay empty, as a refused
    // reset has nothing to pass on.
    EXPECT_TRUE(form.apertureToggles.isEmpty());
}

TEST(ResetLatticeLauncher, aSuccessfulResetRefreshesTheFormsControls) {
    kerneltest::KernelScope s;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    // The kernel can only switch to a fluid the model has. A copy of Water under the name Gel
    // gives it one without describing another fluid.
    model.fluids["Gel"] = model.fluids["Water"];
    // A reset needs a simulation that was started, so a short run comes first. An empty text means
    // that it succeeded; if not, the rest would test the refusal instead.
    ASSERT_EQ(QString(), s.kernel->run(&model, s.mechanical(1e-4), {}));
    struct Case {
        const char* base;
        QString selected;
    };
    // The reset asks for Gel in both cases. Without a base fluid the form follows and selects Gel;
    // with Water as the base the form shows Water.
    const Case cases[] = {{"none", "Gel"}, {"Water", "Water"}};
    for (const Case& c : cases) {
        FakeInputForm form;
        form.baseFluid->addItem(c.base);
        form.fluid->addItems({"Water", "Gel"});
        form.allowApertureChange->setChecked(false);
        ResetLattice r;
        r.resetGridEdge = true;
        r.gridEdge = 0.4;
        r.relaxationGridFactorActive = true;
        r.relaxationGridFactor = 3.0;
        r.switchFluidType = true;
        r.newFluidType = "Gel";
        // Both cases use the same kernel, so the second reset is applied on top of the first.
        EXPECT_TRUE(ResetLatticeLauncher::apply(*s.kernel, r, &form, s.dir.path()))
            << s.output.errors.join("\n").toStdString();
        EXPECT_DOUBLE_EQ(0.4, form.latticeGridEdge->value());
        EXPECT_DOUBLE_EQ(3.0, form.interGridFactor->value());
        EXPECT_EQ(c.selected, form.fluid->currentText()) << c.base;
        EXPECT_EQ(s.kernel->allowApertureChange(), form.allowApertureChange->isChecked());
        // Comparing the whole list checks the number of notifications as well as the value: the
        // form must be told exactly once, with the state the kernel has.
        EXPECT_EQ(QList<bool>{s.kernel->allowApertureChange()}, form.apertureToggles);
    }
}

namespace {

// The resolution editor over a model of resolution 2.5 with two domains,
// and a working list of other values.
struct ResolutionEditor {
    // The model's own domains have the resolutions 1.0 and 2.0, while the working list starts as a
    // copy with 0.5 throughout. The names are the same, so the number in a cell tells which of the
    // two it came from. The number of domains applies to the working list alone; 0 gives an empty
    // one.
    explicit ResolutionEditor(bool fieldUnits = false, int domains = 2) {
        m.modelResolution = 2.5;
        m.resolutionSpecifications.resize(2);
        m.resolutionSpecifications[0].resolutionName = QStringLiteral("near well");
        m.resolutionSpecifications[0].localResolution = 1.0;
        m.resolutionSpecifications[1].resolutionName = QStringLiteral("far");
        m.resolutionSpecifications[1].localResolution = 2.0;
        list = m.resolutionSpecifications;
        list.resize(size_t(domains));
        for (auto& d : list)
            d.localResolution = 0.5;
        // The dialog gets pointers to the model and to the list, so the list must have its final
        // content here and both must stay where they are while the dialog is in use.
        dialog = std::make_unique<ResolutionEditorDlg>(&m, fieldUnits, &list);
        table = namedChild<QTableView>(*dialog, "resolutionTableView");
    }
    QString cell(int row, int column) const { return table->model()->index(row, column).data().toString(); }
    // Writes into the resolution column as an edit of the cell would, without opening an editor in
    // the table.
    void type(int row, const QString& text) { table->model()->setData(table->model()->index(row, 1), text); }
    void select(int row) {
        // Adds the whole row to the selection and keeps what was selected before, so several calls
        // select several rows.
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Presses the button and returns the text of the box it showed (empty: none).
    QString press(const char* button) {
        QString shown;
        // Set up before the click, since a message box would block inside it. If no box appears
        // the lambda is not run and the text stays empty, which is how a caller sees that the
        // button went through.
        auto answer = modal::answer([&](QWidget* w) {
            shown = modal::text(w);
            modal::escape(w);
        });
        namedChild<QPushButton>(*dialog, button)->click();
        return shown;
    }
    // The order of the members matters. They are destroyed from last to first, so the dialog goes
    // before the list and the model it points to.
    ModelData m;
    std::vector<morvellattice::ResolutionSpecification> list;
    std::unique_ptr<ResolutionEditorDlg> dialog;
    QTableView* table = nullptr;
};

} // namespace

TEST(ResolutionEditorDlg, showsTheModelResolutionAndTheListInBothUnitSystems) {
    for (const bool field : {false, true}) {
        ResolutionEditor e(field);
        EXPECT_EQ(QStringLiteral("Resolution Domain"), e.dialog->windowTitle());
        // Just the unit in the text changes; the number stays 2.50000, as nothing is converted
        // between feet and centimetres here.
        EXPECT_EQ(field ? QStringLiteral("Model resolution is 2.50000 ft")
                        : QStringLiteral("Model resolution is 2.50000 cm"),
                  namedChild<QLabel>(*e.dialog, "modelResolutionLbl")->text());
        EXPECT_TRUE(namedChild<QLabel>(*e.dialog, "modelResolutionLbl")->font().bold());
        auto* spin = namedChild<QDoubleSpinBox>(*e.dialog, "setSelectedDsb");
        EXPECT_EQ(2.5, spin->value());
        // The spin box takes eight decimals while the cells show five, so a value passing from one
        // to the other can be rounded.
        EXPECT_EQ(8, spin->decimals());
        EXPECT_EQ(999999999.0, spin->maximum());
        EXPECT_EQ(QStringLiteral("Name"), e.table->model()->headerData(0, Qt::Horizontal).toString());
        EXPECT_EQ(field ? QStringLiteral("Resolution (ft)") : QStringLiteral("Resolution (cm)"),
                  e.table->model()->headerData(1, Qt::Horizontal).toString());
        ASSERT_EQ(2, e.table->model()->rowCount());
        EXPECT_EQ(QStringLiteral("near well"), e.cell(0, 0));
        // 0.5 is the value of the working list; the model's own second domain would show 2.00000.
        EXPECT_EQ(QStringLiteral("0.50000"), e.cell(1, 1));
        // The name is fixed and the resolution can be edited, so the dialog changes sizes but does
        // not rename domains.
        EXPECT_FALSE(e.table->model()->flags(e.table->model()->index(0, 0)) & Qt::ItemIsEditable);
        EXPECT_TRUE(e.table->model()->flags(e.table->model()->index(0, 1)) & Qt::ItemIsEditable);
        EXPECT_EQ(QStringLiteral("Save"), namedChild<QPushButton>(*e.dialog, "okBt")->text());
        EXPECT_EQ(QStringLiteral("Set Selected"), namedChild<QPushButton>(*e.dialog, "setSelectedBt")->text());
        // Push buttons in a QDialog are automatic default buttons unless told otherwise. Turning
        // this off keeps Enter from pressing Cancel while that button has the focus.
        EXPECT_FALSE(namedChild<QPushButton>(*e.dialog, "cancelBt")->autoDefault());
    }
}

// Save stores the cells when every one is a positive number no greater than
// the model resolution; otherwise it says why, stays open and stores nothing.
TEST(ResolutionEditorDlg, saveRefusesResolutionsAboveTheModelsAndThoseThatAreNoPositiveNumber) {
    const QString above = QStringLiteral("Please make sure that the resolution size is not greater that the model "
                                         "resolution");
    // The limit itself is allowed: 2.5 equals the model resolution and is accepted, while 2.50001,
    // one step more in the last decimal shown, is refused. Zero and negative numbers get one
    // message, and a text that is no number is quoted in another.
    const struct {
        const char* typed;
        bool accepted;
        const char* refusal; // a part of the box's text
    } cases[] = {
        {"2.5", true, ""},
        {"2.50001", false, "not greater that the model"},
        {"0", false, "must be a number greater than 0"},
        {"-1", false, "must be a number greater than 0"},
        {"fine", false, "'fine': it must be a number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ResolutionEditor e;
        e.type(1, QString::fromLatin1(c.typed));
        const QString shown = e.press("okBt");
        if (c.accepted) {
            EXPECT_TRUE(shown.isEmpty()) << shown.toStdString();
            EXPECT_EQ(QDialog::Accepted, e.dialog->result());
            EXPECT_EQ(2.5, e.list[1].localResolution);
        } else {
            EXPECT_TRUE(shown.contains(QLatin1String(c.refusal))) << shown.toStdString();
            EXPECT_TRUE(e.dialog->isVisible() || e.dialog->result() != QDialog::Accepted);
            // The first row holds a valid 0.5 and the second the refused value. Both list entries
            // are checked, because Save must test the cells before it stores any of them.
            EXPECT_EQ(0.5, e.list[0].localResolution);
            EXPECT_EQ(0.5, e.list[1].localResolution);
        }
    }
    // The cases above typed into the second row and compared a part of the message. Here the first
    // row fails, with 2.6 against 2.5, and the whole text is compared.
    ResolutionEditor e;
    e.type(0, QStringLiteral("2.6"));
    EXPECT_EQ(above, e.press("okBt"));
}

TEST(ResolutionEditorDlg, setSelectedWritesTheSpinBoxIntoTheSelectedRows) {
    ResolutionEditor e;
    EXPECT_EQ(QStringLiteral("Please select rows!"), e.press("setSelectedBt"));
    EXPECT_EQ(QStringLiteral("0.50000"), e.cell(0, 1));
    // The value is rounded twice. The spin box keeps eight decimals, 0.12345679, and the cell
    // shows five, 0.12346.
    namedChild<QDoubleSpinBox>(*e.dialog, "setSelectedDsb")->setValue(0.123456789);
    e.select(1);
    EXPECT_EQ(QString(), e.press("setSelectedBt"));
    EXPECT_EQ(QStringLiteral("0.50000"), e.cell(0, 1));
    EXPECT_EQ(QStringLiteral("0.12346"), e.cell(1, 1));
    EXPECT_EQ(0.5, e.list[1].localResolution) << "only Save stores";
    e.press("okBt");
    // Save reads the cells and not the spin box, so the list gets the rounded 0.12346.
    EXPECT_EQ(0.12346, e.list[1].localResolution);

    // With no rows there is nothing to select, so Set Selected complains as before. Save has no
    // cell to refuse and accepts the empty list.
    ResolutionEditor empty(false, 0);
    EXPECT_EQ(0, empty.table->model()->rowCount());
    EXPECT_EQ(QStringLiteral("Please select rows!"), empty.press("setSelectedBt"));
    EXPECT_EQ(QString(), empty.press("okBt"));
    EXPECT_EQ(QDialog::Accepted, empty.dialog->result());
}

TEST(ResolutionEditorDlg, resetShowsTheModelsOwnDomains) {
    // The working list has one row while the model has two domains, so a reset that merely put
    // back the old values would leave a row missing.
    ResolutionEditor e(false, 1);
    e.type(0, QStringLiteral("0.7"));
    e.press("resetBt");
    // Reset brings the working list itself to the model's two domains at once, without waiting for
    // Save. The 0.7 typed before is lost.
    ASSERT_EQ(2u, e.list.size());
    ASSERT_EQ(2, e.table->model()->rowCount());
    EXPECT_EQ(QStringLiteral("1.00000"), e.cell(0, 1));
    EXPECT_EQ(QStringLiteral("far"), e.cell(1, 0));
    EXPECT_EQ(QStringLiteral("2.00000"), e.cell(1, 1));
}

TEST(ResetLatticeForm, theFieldsCarryTheFormsTextsAndTips) {
    ModelData m;
    ResetLatticeDlg d(&m, false);
    struct Case {
        const char* name;
        const char* text;
        const char* tip; // nullptr: not checked
    };
    // The texts are compared exactly, blanks included, so any change to a text in the form has to
    // be repeated here.
    const Case cases[] = {
        {"resetDisplacementsBox", "Reset node displacements", nullptr},
        {"calibVelChk", "Reset calibration (z) velocity to:", nullptr},
        {"plugMostProducingClustersChk", "Add cluster diversion balls;  Number:", nullptr},
        {"simpPressureDropRelaxFactChk", "Simplified logic pressure drop relax. factor",
         "Simplinfied Logic  pressure drop relaxation factor"},
        {"simplifiedMaxNoMechStepsChk", "Simplified logic max. number of mech. interactions", nullptr},
        {"historySampleIntervalCbx", "History sample interval (cycles)", nullptr},
        {"removeCoreOpenholeCompletionChk", "Open-hole completion", "Open hole completion"},
        {"removeCorePerforationTunnelsChk", "Perforation tunnels  ", "Perforation tunnels  "},
        {"initializeReferencePressureBox", "Initialize Carter leakoff reference pressure", nullptr},
        {"volumeFractionRb", "Volume  Fraction", nullptr},
        {"resetThermalTimeStepFactorChk", "Reset substep factor", nullptr},
        {"combineMicroseismicitySlipEventsChk", "Combine shear events", nullptr},
        {"msEventMinMagChk", "Minimum inactive slip event magnitude", nullptr},
        {"importInitialStateChk", "  File name", nullptr},
        {"importproppantConcentrationChk",
         "Import aperture or proppant concentation from MORVEL  fluid elements file (CSV format)", nullptr},
        {"importConnectedOnlyChk", "Import only connected  fluid elements", nullptr},
        {"importPropConcTypeRb", "Proppant concentarion", nullptr},
        {"depletionGeoFileConvertChk", "Convert geometry file from foot to meter", nullptr},
        {"userDefCrackCounterChk", "Set crack counter (used for MC plotting)", nullptr},
        {"browseDepletionGeometryFileBt", "Browse ...", nullptr},
        {"editDomainResolutionBt", "Edit Resolution Domain", nullptr},
        {"OKButton", "OK", nullptr},
        {"CancelButton", "Cancel", nullptr},
    };
    for (const Case& c : cases) {
        // QAbstractButton is the common base of check boxes, radio buttons and push buttons, so
        // one table can hold them all.
        auto* w = namedChild<QAbstractButton>(d, c.name);
        if (!w) continue;
        EXPECT_EQ(c.text, w->text()) << c.name;
        if (c.tip) {
            EXPECT_EQ(c.tip, w->toolTip()) << c.name;
        }
    }
    struct Label {
        const char* name;
        const char* text;
    };
    const Label labels[] = {
        {"maxMagSubtrahendInputLbl", "Only combine events with max magnitude - X, X ="},
        {"label_21", "Horizontal Rotation (degrees,  clockwise from North) "},
        {"depletionPorePressureFileLbl", "Pore pressure file"},
        {"label_5", "Apply depletion"},
    };
    for (const Label& c : labels)
        EXPECT_EQ(c.text, namedChild<QLabel>(d, c.name)->text()) << c.name;
    struct Group {
        const char* name;
        const char* title;
    };
    const Group groups[] = {
        {"groupBox_2", "Adaptive resolution"},
        {"groupBox_5", "Remove core"},
        {"groupBox_7", "Liner"},
        {"groupBox_10", "Casing"},
        {"groupBox_11", "Cement"},
        {"groupBox_4", "Reset pressure"},
        {"propConcGb", "Proppant concentration"},
        {"conductivityCurvesGb", "Conductivity Curves"},
        {"groupBox_6", "Fluid Type"},
        {"groupBox_9", "Thermal module"},
        {"groupBox", "Microseismicity"},
        {"groupBox_3", "Import depletion"},
        {"grdFileInfGB", "Grid file info"},
        {"groupBox_8", "Import Initial State"},
        {"ImportproppantConcentrationGb", "Import Aperture or Proppant Concentration"},
        {"groupBox_17", "File format"},
    };
    for (const Group& c : groups)
        EXPECT_EQ(c.title, namedChild<QGroupBox>(d, c.name)->title()) << c.name;
    QComboBox* depletion = namedChild<QComboBox>(d, "applyDepletionOptionsCb");
    ASSERT_EQ(3, depletion->count());
    EXPECT_EQ("Apply pore pressure using grid file", depletion->itemText(2));
    // The item carries its own number as data, equal to its index here. Inserting an entry before
    // it would move the index but not the data, and the other tests choose this option by index 2.
    EXPECT_EQ(2, depletion->itemData(2).toInt());
}

} // namespace
