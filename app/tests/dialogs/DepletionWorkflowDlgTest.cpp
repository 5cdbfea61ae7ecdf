// The depletion workflow dialog: its first values and captions in both unit
// systems, the controls each check box governs, the steps OK builds (their
// fields, order and place in the batch), the refusals, Cancel, the file
// prompts, its launch from the batch items dialog, and the made steps run
// through the kernel's batch runner on the cube.

#include "NamedWidget.h"
#include "support/FilePrompt.h"
#include "support/RecordDialogAnswers.h"

#include "core/KernelTestSupport.h"

#include "dialogs/BatchDepletionWorkflowDlg.h"
#include "dialogs/BatchSimulationItemsDlg.h"

#include "core/Kernel.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <functional>
#include <vector>

using morvellattice::BatchSimulation;
using morvellattice::BatchSimulationData;
using morvellattice::ModelData;

namespace {

// Only the three box sizes are set, because the dialog derives its default import extents from
// them; everything else keeps the record's defaults.
ModelData boxModel(double length, double width, double height) {
    ModelData m;
    m.length = length;
    m.width = width;
    m.height = height;
    return m;
}

// Makes a step that can be told apart by its description alone, so a test can see where the old
// steps end up once new ones are inserted.
BatchSimulationData named(const char* name) {
    BatchSimulationData s;
    s.description = name;
    return s;
}

// Reduces a batch to its descriptions, so one list comparison checks the number, the order and the
// identity of the steps together.
QStringList names(const BatchSimulation& b) {
    QStringList n;
    for (const BatchSimulationData& s : b.items)
        n << s.description;
    return n;
}

// Holds a model and a batch together with a dialog that works on both through pointers. The steps
// must be in the batch before the dialog is built, since the limits of createItemsBeforeSb are
// read straight after construction and already have to match the number of steps.
struct Workflow {
    Workflow(bool fieldUnits = false, std::vector<BatchSimulationData> steps = {})
        : model(boxModel(1000.0, 600.0, 400.0)) {
        batch.items = std::move(steps);
        dialog = std::make_unique<BatchDepletionWorkflowDlg>(fieldUnits, &model, &batch);
    }
    // Looks a control up by type and object name. The names are those the dialog's form uses,
    // letter for letter, so renaming a control there means changing the strings here as well.
    template <class W> W* get(const char* name) const { return namedChild<W>(*dialog, name); }
    void check(const char* name, bool on = true) const { get<QCheckBox>(name)->setChecked(on); }
    // A spin box clamps a value to its range and rounds it to its decimals without complaint. A
    // test that later compares for equality therefore also relies on the control accepting the
    // number as given.
    void set(const char* name, double v) const { get<QDoubleSpinBox>(name)->setValue(v); }
    // Takes UTF-8 so that paths in a temporary folder, converted with toUtf8(), come through
    // unchanged.
    void type(const char* name, const char* text) const { get<QLineEdit>(name)->setText(QString::fromUtf8(text)); }
    // OK, with the warning it raises answered; an empty box when none.
    Box ok() const {
        // click() runs the OK handler before it returns, and a modal warning would hold it there.
        // The click is therefore handed over as a function, to be run while an answer to the box
        // is waiting.
        return answerBox([this] { get<QPushButton>("okButton")->click(); });
    }

    // Members are destroyed in reverse order, so the dialog goes first and its pointers to the
    // model and the batch stay valid for its whole life. Keep it declared last.
    ModelData model;
    BatchSimulation batch;
    std::unique_ptr<BatchDepletionWorkflowDlg> dialog;
};

// Two dialogs are compared side by side: one in SI units on a batch of three steps, one in field
// units on an empty batch. This covers both sets of captions and both ends of the insert
// position's range.
TEST(DepletionWorkflowDlg, opensWithTheModelBoxAndTheCaptionsOfItsUnitSystem) {
    Workflow si(false, {named("a"), named("b"), named("c")});
    Workflow field(true);
    EXPECT_EQ("batchDepletionWorkflowDlg", si.dialog->objectName());
    EXPECT_EQ("Depletion Workflow Dialog", si.dialog->windowTitle());
    EXPECT_EQ(QSize(922, 740), si.dialog->size());
    expectUnitTexts({
        {si.get<QLabel>("apertureTransGb"), field.get<QLabel>("apertureTransGb"), "Shift (m)", "Shift (ft)"},
        {si.get<QLabel>("propConcTransGb"), field.get<QLabel>("propConcTransGb"), "Shift (m)", "Shift (ft)"},
        {si.get<QLabel>("resetConstantPressureLbl"), field.get<QLabel>("resetConstantPressureLbl"),
         "Constant pressure (MPa)", "Constant pressure (PSI)"},
    });
    for (const char* box : {"apertureExtentGb", "propConcExtentGb"}) {
        EXPECT_EQ("Extent (m)", si.get<QGroupBox>(box)->title());
        EXPECT_EQ("Extent (ft)", field.get<QGroupBox>(box)->title());
    }
    // The two import pages name their extent boxes alike, so a page prefix and a suffix make up
    // the object name: "aperture" with "LengthLowerDsb" gives apertureLengthLowerDsb.
    for (const char* page : {"aperture", "propConc"}) {
        const QString p = QString::fromLatin1(page);
        // The expected limits follow from the 1000 x 600 x 400 box: the length runs from -1000 to
        // 0, the width is split evenly around zero as -300 to 300, and the height runs down from 0
        // to -400.
        const struct {
            const char* name;
            double value;
        } extents[] = {{"LengthLowerDsb", -1000}, {"LengthUpperDsb", 0},    {"WidthLowerDsb", -300},
                       {"WidthUpperDsb", 300},    {"HeightLowerDsb", -400}, {"HeightUpperDsb", 0}};
        for (const auto& e : extents)
            EXPECT_EQ(e.value, si.get<QDoubleSpinBox>((p + e.name).toLatin1().constData())->value()) << e.name;
    }
    const QTabWidget* tabs = si.get<QTabWidget>("depletionWorkflowTab");
    ASSERT_EQ(4, tabs->count());
    EXPECT_EQ(0, tabs->currentIndex());
    EXPECT_EQ((QStringList{"Step (1) Import Aperture", "Step (2) Import proppant concentration",
                           "Step (3) Import Depletion", "Step (4) Simulation Time"}),
              (QStringList{tabs->tabText(0), tabs->tabText(1), tabs->tabText(2), tabs->tabText(3)}));
    const QComboBox* unit = si.get<QComboBox>("symTimeTypeCb");
    ASSERT_EQ(3, unit->count());
    EXPECT_EQ("Seconds", unit->currentText());
    // Each unit's code travels as item data, and it is such a code that ends up in a step's
    // simulationTimeType. The third entry carries 2.
    EXPECT_EQ(2, unit->itemData(2).toInt());
    // The insert position counts from one, so its maximum equals the number of steps and 1 means
    // before the first. With no steps, 0 is the maximum.
    EXPECT_EQ(3, si.get<QSpinBox>("createItemsBeforeSb")->maximum());
    EXPECT_EQ(1, si.get<QSpinBox>("createItemsBeforeSb")->value());
    EXPECT_EQ(0, field.get<QSpinBox>("createItemsBeforeSb")->maximum()); // an empty batch
}

// Each row pairs a check box with the widgets whose enabled state follows it. Disabling a parent
// widget disables its children too, so naming a group box such as resetPressureGb also stands for
// what it contains.
TEST(DepletionWorkflowDlg, eachCheckBoxEnablesWhatItGoverns) {
    Workflow w;
    const struct {
        const char* box;
        std::vector<const char*> governed;
    } cases[] = {
        {"importApertureChk",
         {"apertureFilenameLbl", "apertureFilenameEdt", "apertureBrowseBt", "apertureUseFieldUnitsChk",
          "apertureImportConnectedOnlyChk", "apertureExtentGb", "apertureTransGb", "apertureTransEastDsb",
          "apertureTransNorthDsb", "apertureTransUpDsb", "apertureRotateLbl", "apertureRotateDsb"}},
        {"importPropConcActiveChk",
         {"propConcFilenameLbl", "propConcFilenameEdt", "propConcBrowseBt", "propConcUseFieldUnitsChk",
          "propConcImportConnectedOnlyChk", "propConcExtentGb", "propConcTransGb", "propConcTransEastDsb",
          "propConcTransNorthDsb", "propcConcTransUpDsb", "propConcRotateLbl", "propConcRotateDsb"}},
        {"apertureElasticFlagChk", {"apertureSimElaTimeLbl", "apertureSimElaTimeDsb"}},
        {"apertureMechFlagChk", {"apertureSimMechTimeLbl", "apertureSimMechTimeDsb"}},
        {"apertureSaveStatesChk", {"apertureSaveStatesUsingSameNameChk"}},
        {"propConcElasticFlagChk", {"propConcSimElaTimeLbl", "propConcSimElaTimeDsb"}},
        {"propConcMechFlagChk", {"propConcSimMechTimeLbl", "propConcSimMechTimeDsb"}},
        {"propConcSaveStatesChk", {"propConcSaveStateUsingSameNameChk"}},
        {"importDepletionFileChk",
         {"grdFileInfGB", "depletionInitialPresLbl", "initialPressureDsb", "pressureConvFactorLbl",
          "pressureConvFactorDsb"}},
        {"deplElasticFlagChk", {"deplSimElaTimeLbl", "deplSimElaTimeDsb"}},
        {"deplMechFlagChk", {"deplSimMechTimeLbl", "deplSimMechTimeDsb"}},
        {"deplSaveStatesChk", {"deplSaveStateUsingSameNameChk"}},
        {"resetPressureChk", {"resetPressureGb"}},
        {"resetSimTimeChk", {"resetSimTimeDsb"}},
    };
    for (const auto& c : cases) {
        QCheckBox* box = w.get<QCheckBox>(c.box);
        // The governing boxes must be usable from the start, without the import of their page
        // being checked: a mechanical run, for one, can be asked for on its own.
        EXPECT_TRUE(box->isEnabled()) << c.box;
        EXPECT_FALSE(box->isChecked()) << c.box;
        // The first false changes nothing, as the box starts unchecked, and so tests the state the
        // dialog opened with. The true and the second false then test the switch in both
        // directions and leave the box clear for the next row.
        for (bool on : {false, true, false}) {
            box->setChecked(on);
            for (const char* name : c.governed)
                EXPECT_EQ(on, w.get<QWidget>(name)->isEnabled()) << c.box << " " << name << " " << on;
        }
    }
    // Only the enabled state changes.
    EXPECT_TRUE(w.get<QCheckBox>("apertureImportConnectedOnlyChk")->isChecked());
    // The run times and the factor still hold their opening values after being switched on and
    // off, so unchecking a box does not reset what it governs.
    EXPECT_EQ(2.0, w.get<QDoubleSpinBox>("deplSimElaTimeDsb")->value());
    EXPECT_EQ(1.0, w.get<QDoubleSpinBox>("deplSimMechTimeDsb")->value());
    EXPECT_EQ(1.0, w.get<QDoubleSpinBox>("pressureConvFactorDsb")->value());
}

// Fills in all four pages and then reads the steps back field by field. Each of the three import
// pages gives an import step followed by its mechanical run, and the time page adds the seventh
// step.
TEST(DepletionWorkflowDlg, everyTaskMakesItsStepInTheFixedOrder) {
    Workflow w(true);
    w.check("importApertureChk");
    w.type("apertureFilenameEdt", "aperture.csv");
    w.check("apertureUseFieldUnitsChk");
    // This box starts checked, so it has to be cleared here to show that its state reaches the
    // record. The concentration page leaves its own box alone and yields true.
    w.check("apertureImportConnectedOnlyChk", false);
    // Only one of the six limits is changed. The expected corner (-900, -300, -400) then shows
    // that the typed limit and the untouched defaults are combined.
    w.set("apertureLengthLowerDsb", -900);
    w.set("apertureTransEastDsb", 10);
    w.set("apertureTransNorthDsb", 20);
    w.set("apertureTransUpDsb", 30);
    w.set("apertureRotateDsb", 15);
    w.check("apertureElasticFlagChk");
    w.set("apertureSimElaTimeDsb", 3);
    w.check("apertureMechFlagChk");
    w.set("apertureSimMechTimeDsb", 4);
    w.check("apertureSaveStatesChk");
    w.check("apertureSaveStatesUsingSameNameChk");
    // No elastic or save option is set on this page, so its two steps act as the contrast to the
    // aperture and depletion steps in the table of runs below.
    w.check("importPropConcActiveChk");
    w.type("propConcFilenameEdt", "conc.csv");
    w.check("propConcMechFlagChk");
    w.check("importDepletionFileChk");
    w.type("depletionGeometryFileEdt", "grid.cor");
    w.type("depletionPorePressureFileEdt", "pres.dat");
    w.set("depEastDsb", 1);
    w.set("depNorthDsb", 2);
    w.set("depUpDsb", 3);
    w.set("gridRotationDsb", 45);
    w.check("depletionRectUniformGridChk");
    w.check("depletionGeoFileConvertChk");
    // The factor is compared exactly later on, so the spin box has to keep three decimals.
    w.set("pressureConvFactorDsb", 6894.757);
    w.set("initialPressureDsb", 5000);
    w.check("resetPressureChk");
    // Joints without microcracks is the combination that gives reset type 1.
    w.check("resetJointsPresureChk");
    w.set("resetFluidtoConstPresDsb", 100);
    w.check("deplMechFlagChk");
    w.check("deplSaveStatesChk");
    w.check("deplSaveStateUsingSameNameChk");
    w.check("resetSimTimeChk");
    w.set("resetSimTimeDsb", 90);
    // The second entry gives unit code 1. The steps with a run time carry it, while those with a
    // time of 0 keep code 0.
    w.get<QComboBox>("symTimeTypeCb")->setCurrentIndex(1);

    // An empty text means that no warning was raised. It is checked first so that a refusal shows
    // up as its message rather than as a missing step.
    EXPECT_EQ(QString(), w.ok().text);
    EXPECT_EQ(QDialog::Accepted, w.dialog->result());
    // Has to be an assertion that stops the test, since the indices 0 to 6 used from here on rely
    // on exactly these seven steps.
    ASSERT_EQ((QStringList{"IMP_APER", "IMP_APER_MECH", "IMP_PROP_CONC", "IMP_PROP_CONC_MECH", "IMP_DEPL",
                           "IMP_DEPL_MECH", "SET_TIME"}),
              names(w.batch));
    const auto& s = w.batch.items;
    const morvellattice::ResetLattice& aper = s[0].reset;
    EXPECT_TRUE(aper.importFluidData);
    EXPECT_EQ("aperture.csv", aper.fluidDataFile);
    // The two fluid imports fill the same record fields and differ in the kind: 0 for the aperture
    // step, 1 for the concentration step.
    EXPECT_EQ(0, aper.fluidDataKind);
    EXPECT_TRUE(aper.importConvertFactor);
    EXPECT_FALSE(aper.importConnectedOnly);
    EXPECT_EQ(DVect3(-900, -300, -400), aper.importExtent.lower());
    EXPECT_EQ(DVect3(0, 300, 0), aper.importExtent.upper());
    EXPECT_EQ(DVect3(10, 20, 30), aper.importTranslation);
    EXPECT_EQ(15.0, aper.importRotation);
    EXPECT_EQ(1, s[2].reset.fluidDataKind);
    EXPECT_EQ("conc.csv", s[2].reset.fluidDataFile);
    EXPECT_TRUE(s[2].reset.importConnectedOnly);

    const morvellattice::ResetLattice& depl = s[4].reset;
    // The depletion comes from the grid and pressure files, so the file flag is set while the
    // built-in one stays off.
    EXPECT_TRUE(depl.depletionGridFileActive);
    EXPECT_FALSE(depl.depletionBuiltIn);
    EXPECT_EQ("grid.cor", depl.depletionGridFile);
    EXPECT_EQ("pres.dat", depl.depletionPressureFile);
    EXPECT_EQ(DVect3(1, 2, 3), depl.depletionTranslation);
    EXPECT_EQ(45.0, depl.depletionGridRotation);
    EXPECT_TRUE(depl.depletionUniformGrid);
    EXPECT_TRUE(depl.depletionConversion);
    EXPECT_EQ(6894.757, depl.depletionPressureFactor);
    EXPECT_EQ(5000.0, depl.depletionInitialPressure);
    // the depletion filters springs by the whole model box
    EXPECT_EQ(DVect3(-1000, -300, -400), depl.importExtent.lower());
    // The -900 typed on the aperture page does not reach this step: its extent comes from the
    // model and not from another page's limits.
    EXPECT_EQ(DVect3(0, 300, 0), depl.importExtent.upper());
    EXPECT_TRUE(depl.resetPressure);
    EXPECT_EQ(1, depl.resetPressureType);
    EXPECT_EQ(100.0, depl.uniformPressure); // psi as typed
    // The 90 goes into the reset record as the new clock value. It is not a run time, so
    // simulationTime of this step stays 0.
    EXPECT_TRUE(s[6].reset.resetSimulationTime);
    EXPECT_EQ(90.0, s[6].reset.newSimulationTime);

    // simulation time, unit, mechanical, elastic, save, save under the project's name
    struct Run {
        double time;
        int unit;
        bool elastic;
        bool save;
        bool projectName;
    };
    // In row 0 the elastic run of the aperture import brings its own time of 3, and row 1 is the
    // separate mechanical run with 4. Row 4, the depletion import, has no elastic run and so a
    // time of 0, yet it is saved because the save options of a page apply to both of its steps.
    // Rows 3 and 5 show the untouched default time of 1.
    const Run runs[] = {{3, 1, true, true, true},    {4, 1, false, true, true}, {0, 0, false, false, false},
                        {1, 1, false, false, false}, {0, 0, false, true, true}, {1, 1, false, true, true},
                        {0, 0, false, false, false}};
    // The rows match the steps by index, which the seven names asserted above guarantee. The index
    // is printed with a failure to tell which step differs.
    for (size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(runs[i].time, s[i].simulationTime) << i;
        EXPECT_EQ(runs[i].unit, s[i].simulationTimeType) << i;
        EXPECT_TRUE(s[i].mechanicalFlag) << i;
        EXPECT_EQ(runs[i].elastic, s[i].elasticFlag) << i;
        EXPECT_FALSE(s[i].fluidFlag) << i;
        EXPECT_EQ(runs[i].save, s[i].saveState) << i;
        EXPECT_EQ(runs[i].projectName, s[i].saveStateProjectName) << i;
    }
    EXPECT_FALSE(s[1].reset.importFluidData); // an equilibration imports nothing
}

TEST(DepletionWorkflowDlg, pageOptionsRideOnTheirImportAndPressuresKeepTheRecordsUnits) {
    {
        // elastic and save without the import: no step from page 1
        Workflow w;
        w.check("apertureElasticFlagChk");
        w.check("apertureSaveStatesChk");
        // The pressure reset belongs to the depletion import, so on its own it makes no step
        // either. With all three options checked the workflow still counts as empty.
        w.check("resetPressureChk");
        const Box box = w.ok();
        EXPECT_EQ("Error", box.title);
        EXPECT_EQ("No tasks assigned in the workflow", box.text);
        EXPECT_TRUE(w.batch.items.empty());
    }
    // The type is built from the two boxes as if they were bits: joints add 1 and microcracks add
    // 2, so both together give 3 and neither gives 0.
    const struct {
        bool joints, cracks;
        int type;
    } types[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};
    for (const auto& t : types) {
        // A fresh dialog and batch for each row, because an accepted OK has already put its step
        // into the batch.
        Workflow w;
        w.check("importDepletionFileChk");
        w.type("depletionGeometryFileEdt", "g");
        w.type("depletionPorePressureFileEdt", "p");
        w.check("resetPressureChk");
        // Both boxes are set explicitly, to false as well, so a row does not depend on how the
        // dialog starts.
        w.check("resetJointsPresureChk", t.joints);
        w.check("resetMicroCrackPreesureChk", t.cracks);
        w.set("resetFluidtoConstPresDsb", 10);
        EXPECT_EQ(QString(), w.ok().text);
        ASSERT_EQ(1u, w.batch.items.size());
        EXPECT_TRUE(w.batch.items[0].reset.resetPressure);
        EXPECT_EQ(t.type, w.batch.items[0].reset.resetPressureType);
        // The stored unit depends on the unit system: in SI the typed 10 is multiplied by 1e6,
        // whereas in field units the number is kept as entered.
        EXPECT_EQ(10e6, w.batch.items[0].reset.uniformPressure); // MPa typed, Pa stored
    }
}

// A refusal is all or nothing. Each row prepares a dialog over a batch with one old step, presses
// OK and then checks the message, the batch and the dialog's state.
TEST(DepletionWorkflowDlg, refusalsLeaveTheBatchAndTheDialogAsTheyWere) {
    // The messages are compared character by character, so any change of wording in the dialog has
    // to be made here too.
    const QString aperture = "Please provide a valid path for aperture file or unselect 'Import aperture...' option";
    const QString conc = "Please provide a valid path for proppant concentration file or unselect 'Import proppant "
                         "concentartion...' option";
    const QString depletion =
        "Please provide a valid path for Depletion files or unselect 'Apply pore pressure using grid file' option";
    const struct {
        const char* name;
        // std::function lets lambdas of different types share one table; each receives the dialog
        // it has to prepare.
        std::function<void(Workflow&)> setUp;
        QString message;
    } cases[] = {
        {"nothing checked", [](Workflow&) {}, "No tasks assigned in the workflow"},
        {"aperture without a file, the rest valid",
         [](Workflow& w) {
             // Two imports lack their file here, and the message names the aperture, so that page
             // is checked first. The valid time step must not slip into the batch either.
             w.check("importApertureChk");
             w.check("resetSimTimeChk");
             w.check("importPropConcActiveChk");
         },
         aperture},
        {"concentration without a file",
         [](Workflow& w) {
             // A mechanical run alone would be a valid step, so the unchanged batch shows that the
             // step from page 1 is not added when page 2 is refused.
             w.check("apertureMechFlagChk");
             w.check("importPropConcActiveChk");
         },
         conc},
        {"depletion with the geometry file only",
         [](Workflow& w) {
             w.check("importDepletionFileChk");
             w.type("depletionGeometryFileEdt", "g");
         },
         depletion},
        {"depletion with the pressure file only",
         [](Workflow& w) {
             w.check("importDepletionFileChk");
             w.type("depletionPorePressureFileEdt", "p");
         },
         depletion},
    };
    for (const auto& c : cases) {
        Workflow w(false, {named("old")});
        c.setUp(w);
        // The dialog must be shown first. One that was never shown is not visible anyway, and the
        // check that it stays open after the refusal could not pass.
        w.dialog->show();
        const Box box = w.ok();
        EXPECT_EQ("Error", box.title) << c.name;
        EXPECT_EQ(c.message, box.text) << c.name;
        EXPECT_EQ(QStringList{"old"}, names(w.batch)) << c.name;
        EXPECT_TRUE(w.dialog->isVisible()) << c.name;
        // A dialog that has not been finished also reports 0, the same value as Rejected, so this
        // only rules out acceptance. That the dialog is still open is shown by its visibility.
        EXPECT_NE(QDialog::Accepted, w.dialog->result()) << c.name;
    }
}

// The position is the one-based number of the step that the new block goes in front of. With a, b,
// c and a value of 2, the block lands between a and b, and its own steps stay together and in
// order.
TEST(DepletionWorkflowDlg, stepsGoAsOneBlockBeforeTheChosenStep) {
    const struct {
        std::vector<const char*> old;
        int before;
        QStringList expected;
    } cases[] = {
        {{}, 0, {"IMP_APER_MECH", "SET_TIME"}},
        {{"a"}, 1, {"IMP_APER_MECH", "SET_TIME", "a"}},
        {{"a", "b", "c"}, 2, {"a", "IMP_APER_MECH", "SET_TIME", "b", "c"}},
        {{"a", "b", "c"}, 3, {"a", "b", "IMP_APER_MECH", "SET_TIME", "c"}},
    };
    for (const auto& c : cases) {
        std::vector<BatchSimulationData> old;
        for (const char* n : c.old)
            old.push_back(named(n));
        Workflow w(false, old);
        w.get<QSpinBox>("createItemsBeforeSb")->setValue(c.before);
        w.check("apertureMechFlagChk");
        // A time other than the default of 1, so the check below proves that the typed value is
        // used.
        w.set("apertureSimMechTimeDsb", 7);
        w.check("resetSimTimeChk");
        EXPECT_EQ(QString(), w.ok().text);
        EXPECT_EQ(c.expected, names(w.batch));
        // The place of the mechanical step differs from row to row, so it is looked up in the
        // expected list: index 1 for the third row, 2 for the fourth.
        const BatchSimulationData& mech = w.batch.items[size_t(c.expected.indexOf("IMP_APER_MECH"))];
        EXPECT_EQ(7.0, mech.simulationTime);
        EXPECT_FALSE(mech.elasticFlag);
    }
}

TEST(DepletionWorkflowDlg, cancelChangesNothing) {
    Workflow w(false, {named("a")});
    // A valid task is checked before Cancel. Without it the batch would stay the same for lack of
    // anything to add, and the test would prove nothing.
    w.check("resetSimTimeChk");
    w.get<QPushButton>("cancelButton")->click();
    EXPECT_EQ(QDialog::Rejected, w.dialog->result());
    EXPECT_EQ(QStringList{"a"}, names(w.batch));
}

TEST(DepletionWorkflowDlg, filePromptsAndTheDepletionFolderSetting) {
    QTemporaryDir dir;
    // Opening for writing creates an empty file, and the temporary QFile closes it again at the
    // end of the statement.
    QFile(dir.filePath("grid.cor")).open(QIODevice::WriteOnly);
    QFile(dir.filePath("fe.csv")).open(QIODevice::WriteOnly);
    // QSettings objects made this way share the application's store, so the dialog sees this
    // folder. It has to be written before the first prompt opens.
    QSettings().setValue("HfGui/path", dir.path());
    Workflow w;
    w.check("importDepletionFileChk");
    Prompt prompt;
    {
        // The answer object is named so that it lives until the end of the block and covers the
        // click inside it; an unnamed one would be gone before the click.
        auto answer = answerPrompt(prompt, QString());
        w.get<QPushButton>("browseDepletionGeometryFileBt")->click();
    }
    EXPECT_EQ("Open File", prompt.caption);
    EXPECT_EQ(QDir(dir.path()).absolutePath(), prompt.folder);
    EXPECT_EQ((QStringList{"Depletion Geometry (*.cor *.csv *.dat *.txt)", "All (*.*)"}), prompt.filters);
    EXPECT_EQ(QString(), w.get<QLineEdit>("depletionGeometryFileEdt")->text());

    // The second file lies in a different folder, so that a change of the stored folder can be
    // told from its old value.
    QTemporaryDir other;
    QFile(other.filePath("pres.dat")).open(QIODevice::WriteOnly);
    {
        auto answer = answerPrompt(prompt, other.filePath("pres.dat"));
        w.get<QPushButton>("browseDepletionPorePressureFileBt")->click();
    }
    EXPECT_EQ((QStringList{"Depletion Pore Pressure (*.cor *.csv *.dat *.txt)", "All (*.*)"}), prompt.filters);
    EXPECT_EQ(other.filePath("pres.dat"), w.get<QLineEdit>("depletionPorePressureFileEdt")->text());
    // Choosing a file moves the stored folder to where that file lies.
    EXPECT_EQ(QDir(other.path()).absolutePath(), QSettings().value("HfGui/path").toString());

    // click() does nothing on a disabled button, and the aperture page's Browse button is enabled
    // only while its import is checked.
    w.check("importApertureChk");
    // The stored folder now points to the other directory, so a prompt that opens in this one
    // shows that the path in the edit was used.
    w.type("apertureFilenameEdt", dir.filePath("fe.csv").toUtf8().constData());
    {
        auto answer = answerPrompt(prompt, dir.filePath("fe.csv"));
        w.get<QPushButton>("apertureBrowseBt")->click();
    }
    EXPECT_EQ(QDir(dir.path()).absolutePath(), prompt.folder); // started at the edit's text
    // the prompt shows the filter "Fluid ElementFile  (...)" with its blanks simplified
    EXPECT_EQ((QStringList{"Fluid ElementFile (*.csv *.dat *.txt)", "All (*.*)"}), prompt.filters);
    EXPECT_EQ(dir.filePath("fe.csv"), w.get<QLineEdit>("apertureFilenameEdt")->text());
    // The setting outlives the test, so it is removed to keep later ones from starting in a folder
    // that no longer exists.
    QSettings().remove("HfGui/path");
}

TEST(DepletionWorkflowDlg, theBatchItemsButtonOpensItAndReloadsTheTableOnOk) {
    ModelData m = boxModel(10, 10, 10);
    BatchSimulation b;
    b.items = {named("a")};
    BatchSimulationItemsDlg items(&m, &b, false, false);
    QPushButton* button = namedChild<QPushButton>(items, "depletionWorkFlowBt");
    const QTableView* table = namedChild<QTableView>(items, "batchSimulationTableView");
    {
        // The answer is prepared before the click, since the button opens a modal dialog and
        // click() does not return until that is closed. The lambda operates the dialog in the
        // meantime.
        auto answer = answerWith<BatchDepletionWorkflowDlg>([](BatchDepletionWorkflowDlg& d) {
            EXPECT_EQ(nullptr, d.parentWidget());
            d.findChild<QCheckBox*>("resetSimTimeChk")->setChecked(true);
            d.findChild<QPushButton*>("okButton")->click();
        });
        button->click();
    }
    EXPECT_EQ((QStringList{"SET_TIME", "a"}), names(b));
    // Reading a cell needs its row, so the count is asserted first. Two rows also prove that the
    // table was reloaded after the batch grew.
    ASSERT_EQ(2, table->model()->rowCount());
    EXPECT_EQ("SET_TIME", cellText(table, 0, 0));
    {
        // The same task is checked again but cancelled this time. Had it been taken over, SET_TIME
        // would be in the batch twice.
        auto answer = answerWith<BatchDepletionWorkflowDlg>([](BatchDepletionWorkflowDlg& d) {
            d.findChild<QCheckBox*>("resetSimTimeChk")->setChecked(true);
            d.findChild<QPushButton*>("cancelButton")->click();
        });
        button->click();
    }
    EXPECT_EQ((QStringList{"SET_TIME", "a"}), names(b));
}

// Blocks of a unit-cube grid file (i, j, k at x = i - 1, y = j - 1, z = -k)
// and the drops of a pressure file, one per block.
QByteArray gridFile(int nx) {
    QByteArray text = QStringLiteral("C grid\nDIM ROOT %1 1 1\n").arg(nx).toUtf8();
    for (int i = 1; i <= nx; ++i) {
        const double x = i - 1;
        text += QStringLiteral("C GRID BLOCK: I = %1 , J = 1 , K = 1\n").arg(i).toUtf8();
        // Writes the block's top face at z = 0 and then its bottom face at z = -1, four corners
        // each. The numbered markers repeat, and each arg() fills every place of its number: for i
        // = 1 the top face becomes "0 1 0 1 1 0" and "1 0 0 0 0 0".
        for (double z : {0.0, -1.0})
            text += QStringLiteral("%1 1 %2 %3 1 %2\n%3 0 %2 %1 0 %2\n").arg(x).arg(z).arg(x + 1).toUtf8();
    }
    return text;
}

TEST(DepletionWorkflowDlg, madeStepsRunThroughTheBatchRunnerOnTheCube) {
    kerneltest::KernelScope s;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    const QString grid = s.path("grid.cor");
    const QString pressure = s.path("pressure.dat");
    {
        // The files are local to this block, so they are closed and their contents flushed before
        // the batch runner reads them.
        QFile g(grid), p(pressure);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly) && p.open(QIODevice::WriteOnly));
        g.write(gridFile(1));
        // One block in the grid needs one value in the array, so the two files have to be changed
        // together.
        p.write("PRESSURE\nARRAY 1\n2\n");
        // one fluid element of the microcrack export's layout, in the joint
        QFile f(s.path("fe.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The literals join into two lines, the header and one element, which is the line count
        // the import notes report later. The element is marked as connected because both imports
        // keep their default of taking connected elements only.
        f.write("x(m), y(m), z(m), Layer, Dip, DipDirection, Radius(m), Counter, Pressure(Pa), Temperature(C), "
                "ProppantConcentration(kg/m2), Aperture(m), Capped Aperture(m), Conductivity(m3), Time(s), "
                "Connected, Cluster\n"
                "-0.5, 0, -0.4, \"Main Rock\",10,20,0.5,3, 1e6, 80, 2, 1e-3, 1e-3, 1e-12, 12.5, Yes, \"W1-C1\"\n");
    }
    // Declared outside the dialog's block, because the steps are run after the dialog is gone.
    BatchSimulation batch;
    {
        BatchDepletionWorkflowDlg d(false, &model, &batch);
        auto set = [&d](const char* name, double v) { d.findChild<QDoubleSpinBox*>(name)->setValue(v); };
        for (const char* page : {"importApertureChk", "importPropConcActiveChk"})
            d.findChild<QCheckBox*>(page)->setChecked(true);
        // One file serves both imports, since its row carries an aperture as well as a proppant
        // concentration.
        d.findChild<QLineEdit*>("apertureFilenameEdt")->setText(s.path("fe.csv"));
        d.findChild<QLineEdit*>("propConcFilenameEdt")->setText(s.path("fe.csv"));
        // An elastic run is part of the import step and adds none of its own, whereas the
        // mechanical run of the depletion page adds IMP_DEPL_MECH. That makes five steps in all.
        d.findChild<QCheckBox*>("apertureElasticFlagChk")->setChecked(true);
        set("apertureSimElaTimeDsb", 1e-4);
        d.findChild<QCheckBox*>("importDepletionFileChk")->setChecked(true);
        d.findChild<QLineEdit*>("depletionGeometryFileEdt")->setText(grid);
        d.findChild<QLineEdit*>("depletionPorePressureFileEdt")->setText(pressure);
        // the file's block x 0..1, y 0..1 taken onto the cube's x -1..0, y -0.5..0.5
        set("depEastDsb", 1.0);
        set("depNorthDsb", 0.5);
        set("initialPressureDsb", 3.0);
        set("pressureConvFactorDsb", 1e6);
        d.findChild<QCheckBox*>("deplMechFlagChk")->setChecked(true);
        set("deplSimMechTimeDsb", 1e-4);
        d.findChild<QCheckBox*>("resetSimTimeChk")->setChecked(true);
        set("resetSimTimeDsb", 0.5);
        d.findChild<QPushButton*>("okButton")->click();
        // Everything below reads the made steps, so a refused OK ends the test here.
        ASSERT_EQ(QDialog::Accepted, d.result());
    }
    ASSERT_EQ((QStringList{"IMP_APER", "IMP_PROP_CONC", "IMP_DEPL", "IMP_DEPL_MECH", "SET_TIME"}), names(batch));

    morvellattice::ParametricStudyData study;
    // The batch is passed without a copy being made: the runner returns one status per step and
    // leaves its messages in the notes of the steps, which are read below.
    const QStringList statuses = s.kernel->runBatch(&model, batch, study, s.dir.path());
    EXPECT_EQ((QStringList{"Completed", "Completed", "Completed", "Completed", "Completed"}), statuses);
    // both imports read the element inside their default extent, the whole model
    for (int i : {0, 1}) {
        const QString imported = batch.items[size_t(i)].notes.join('\n');
        EXPECT_TRUE(imported.contains("2 lines were read from file. 1 springs were mapped using provided extent"))
            << imported.toStdString();
    }
    const QString notes = batch.items[2].notes.join('\n');
    // The count may contain thousands separators, so the pattern accepts commas and they are
    // removed before the conversion: "1,204" would be read as 1204.
    const QRegularExpression mapped("Mapped springs \\(applied pore pressure to\\): ([0-9,]+)");
    const QRegularExpressionMatch m = mapped.match(notes);
    ASSERT_TRUE(m.hasMatch()) << notes.toStdString();
    // Only asks that some springs were reached, so the test does not depend on how many the cube
    // is built with.
    EXPECT_GT(QString(m.captured(1)).remove(',').toLongLong(), 0) << notes.toStdString();
    EXPECT_TRUE(batch.items[4].notes.join('\n').contains("Simulation time was set to 0.5 seconds"))
        << batch.items[4].notes.join('\n').toStdString();
    // SET_TIME is the last step, so the clock still shows its value and not the time that the
    // short runs before it added.
    EXPECT_NEAR(0.5, s.kernel->simulationTime(), 1e-3);
}

} // namespace
