// The batch reset on the cube with its well: the summary lines, the model
// settings changed and stored, the texts of failures and warnings, the
// refusals before anything changes and the initial state of another dataset.

#include "core/KernelTestSupport.h"

#include "core/IGlobal.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudy.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>

#include <cmath>
#include <functional>
#include <string>

using namespace morvellattice;

namespace {

// A kernel whose cube with well has already run for a short time, so that a lattice exists for the
// reset to work on. The edit function changes the description before that run, which is the only
// time it can shape the lattice built from it.
struct ResetScope : kerneltest::KernelScope {
    explicit ResetScope(const std::function<void(ModelData&)>& edit = {}) {
        facadetest::describeCubeWithWell(model);
        if (edit) edit(model);
        // A non-fatal check, because a fatal one returns a value expression and cannot stand in a
        // constructor. If the run fails, the test body still goes on.
        EXPECT_EQ(QString(), kernel->run(&model, mechanical(1e-4), {}));
        // Drops what the run itself reported, so tests can compare the whole list with the reset's
        // messages. Errors and warnings are kept: one raised by the run would show up in the tests
        // that expect none.
        output.informations.clear();
        output.notices.clear();
    }
    bool reset(const ResetLattice& r, bool fieldUnits = false, bool fluidStep = false) {
        return kernel->resetLattice(fieldUnits, fluidStep, r, dir.path(), batch, study);
    }
    // The kernel hands out a pointer to const; the cast gives tests the non-const access to the
    // lattice. It dereferences without a check, so a run must have succeeded first.
    IGlobal& global() { return *const_cast<IGlobal*>(kernel->getGlobal()); }

    // Handed to the run by address, and tests read changed settings back from it, so it stays in
    // the scope beside the kernel.
    ModelData model;
    BatchSimulation batch;
    ParametricStudyData study;
};

// The baseline for the other tests: even an empty step shows the wait notice, clears it with an
// empty text and asks for one plot refresh that carries the current step count, while the clock
// stays put.
TEST(LatticeReset, withEverySwitchOffOnlyTurnsTheNoticeOnAndOffAndRefreshesThePlot) {
    ResetScope s;
    QSignalSpy plots(s.kernel.get(), &Kernel::updatePlot);
    const double time = s.kernel->simulationTime();
    EXPECT_TRUE(s.reset(ResetLattice()));
    EXPECT_EQ((QStringList{"Please wait, resetting lattice...", QString()}), s.output.notices);
    EXPECT_TRUE(s.output.informations.isEmpty());
    EXPECT_TRUE(s.output.errors.isEmpty());
    ASSERT_EQ(1, plots.size());
    EXPECT_EQ(int(s.kernel->stepCount()), plots[0][0].toInt());
    EXPECT_EQ(time, s.kernel->simulationTime());
}

// One row of the settings table. The summary is the complete text of the one information message,
// its lines joined by line breaks, and may hold %1 for the node count; check looks at the model
// afterwards and just returns true where the message is all there is to test.
struct SettingCase {
    const char* name;
    bool fieldUnits;
    std::function<void(ResetLattice&)> set;
    QString summary;                        // the information shown
    std::function<bool(ResetScope&)> check; // the change in the model
};

// Each row runs on its own scope, so no setting carries over to the next. Values are in the step's
// unit: 2.5 minutes in a field-unit step must leave the clock at 2.5 * 60 = 150 s. The history
// rows show that the line about a differing interval appears for 20 against the 500 in force, but
// not when 500 is set again.
const SettingCase settingCases[] = {
    {"clock in field units", true, [](ResetLattice& r) { r.resetSimulationTime = true, r.newSimulationTime = 2.5; },
     "Simulation time was set to 2.5 minutes", [](ResetScope& s) { return s.kernel->simulationTime() == 150.0; }},
    {"clock in seconds", false, [](ResetLattice& r) { r.resetSimulationTime = true, r.newSimulationTime = 7.0; },
     "Simulation time was set to 7 seconds", [](ResetScope& s) { return s.kernel->simulationTime() == 7.0; }},
    {"microseismicity off for any choice but 0", false,
     [](ResetLattice& r) { r.toggleMicroseismicity = true, r.microseismicityChoice = 2; }, "Microseismicity inactive",
     [](ResetScope& s) { return !s.kernel->microseismicityActive(); }},
    {"simplified logic factors stored in the description", false,
     [](ResetLattice& r) {
         // The step count is held as a double here but as a whole number in the description: 7.9
         // is reported as typed and stored as 7, cut off and not rounded.
         r.simpPressureDropRelaxActive = true, r.simpPressureDropRelaxFactor = 0.25;
         r.simpMaxMechStepsActive = true, r.simpMaxMechSteps = 7.9;
     },
     "Setting Simplified Logic Pressure drop relaxation factor to 0.25\nSetting Simplified Logic Maximum Number of "
     "Mechanical Interactions to 7.9",
     [](ResetScope& s) {
         return s.model.simplifiedPressureDropRelaxationFactor == 0.25 && s.model.simplifiedMaxMechanicalSteps == 7;
     }},
    {"history sampling", false, [](ResetLattice& r) { r.historySamplingActive = true, r.historySamplingInterval = 20; },
     "History sampling: the batch step's interval of 20 steps is used, not the 500 steps in force before the step.\n"
     "History sampling interval was set to 20",
     [](ResetScope& s) { return s.model.historySamplingInterval == 20 && s.facade().histSamplingInterval() == 20; }},
    {"history sampling at the interval held", false,
     [](ResetLattice& r) { r.historySamplingActive = true, r.historySamplingInterval = 500; },
     "History sampling interval was set to 500",
     [](ResetScope& s) { return s.facade().histSamplingInterval() == 500; }},
    {"the run's interval in place of the Solution page's", false,
     [](ResetLattice&) { LatticeInterface::me_->setHistSamplingInterval(50); },
     "History sampling: the run's interval of 50 steps is used, not the 500 steps of the Solution page.",
     [](ResetScope& s) { return s.facade().histSamplingInterval() == 50; }},
    {"the step's aperture change in place of the Solution page's", false,
     [](ResetLattice& r) { r.allowApertureChange = false; },
     "Aperture change: the batch step's \"allow aperture change\" (no) is used, not the Solution page's (yes).",
     [](ResetScope& s) { return !s.kernel->allowApertureChange() && s.model.allowApertureChange; }},
    {"node displacements", false, [](ResetLattice& r) { r.resetNodeDisplacement = true; },
     QStringLiteral("Reset node displacemnet was performed on %1 nodes"),
     [](ResetScope& s) {
         // A node slot can be null and is skipped. The comparison is exact, without a tolerance,
         // so a tiny leftover displacement fails the row.
         const ILattice* l = s.global().getLattice();
         for (int64_t i = 0; i < l->nodeCount(); ++i)
             if (l->node(i) && l->node(i)->displacement(false) != DVect3()) return false;
         return true;
     }},
    {"liner without cement material", false,
     [](ResetLattice& r) { r.installLiner = true, r.linerMaterial = QStringLiteral("steel"); },
     "To install liner requires casing material to be specified.", [](ResetScope&) { return true; }},
    {"thermal time-step factor kept for the next run", false,
     [](ResetLattice& r) { r.resetThermalTimeStep = true, r.thermalTimeStepFactor = 4.0; },
     "Thermal timestep factor was reset to 4",
     [](ResetScope& s) { return s.model.maxFluidStepsPerConductionStep == 4.0; }},
    {"fluid maximum time step in minutes", true,
     [](ResetLattice& r) { r.fluidMaxTimeStepActive = true, r.fluidMaxTimeStep = 0.5; },
     "Setting Fluid Maximum Timestep to 0.5 min.", [](ResetScope& s) { return s.model.simplifiedMaxTimeStep == 0.5; }},
};

class ResetSettings : public ::testing::TestWithParam<SettingCase> {};

// The whole list of informations is compared, so a second message, or an extra line from a setting
// the row did not touch, fails as much as a missing one.
TEST_P(ResetSettings, appliesTheSettingAndListsIt) {
    const SettingCase& c = GetParam();
    ResetScope s;
    ResetLattice r;
    c.set(r);
    EXPECT_TRUE(s.reset(r, c.fieldUnits));
    QString summary = c.summary;
    // The node count is known only once the lattice is built, so it is filled in here and not in
    // the table. Rows without the marker are left alone, since arg() on a text without one prints
    // a warning.
    if (summary.contains("%1")) summary = summary.arg(s.kernel->getNNodes());
    EXPECT_EQ(QStringList{summary}, s.output.informations);
    EXPECT_TRUE(c.check(s)) << c.name;
    EXPECT_TRUE(s.output.errors.isEmpty()) << s.output.errors.join('\n').toStdString();
}

// Test names may hold only letters, digits and underscores, and the rows' names contain spaces, so
// the index is used. Inserting a row in the middle therefore renumbers the cases after it; the
// readable name appears when a check fails.
INSTANTIATE_TEST_SUITE_P(Cases, ResetSettings, ::testing::ValuesIn(settingCases),
                         [](const ::testing::TestParamInfo<SettingCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// Three outcomes on one scope: a failure that ends the step, a warning that does not, and a
// refusal of an unknown fluid. The message lists keep growing from one reset to the next, which is
// why later checks look at the last error or at a count.
TEST(LatticeReset, failuresStopTheStepAndDropTheSummary) {
    ResetScope s;
    ResetLattice r;
    r.resetSimulationTime = true; // listed before the failure, then dropped
    r.applyProppantConcentration = true;
    // Neither of the two modes the record knows (0 and 1), which makes the proppant step fail
    // after the clock's line has been noted.
    r.proppantMode = 2;
    EXPECT_FALSE(s.reset(r));
    EXPECT_EQ(QStringList{"Reset proppant concentration failed.\n"}, s.output.errors);
    EXPECT_TRUE(s.output.informations.isEmpty());
    // The wait notice has to be cleared on the failing path too, or it would stay on screen.
    EXPECT_EQ(QString(), s.output.notices.last());

    // The same fluid again is a warning; the step goes on.
    ResetLattice same;
    same.switchFluidType = true;
    same.newFluidType = s.model.fluid.fluidType;
    EXPECT_TRUE(s.reset(same));
    ASSERT_EQ(1, s.output.warnings.size());
    EXPECT_TRUE(s.output.warnings[0].startsWith("Switch fluid type failed! Current fluid selected is Water."));

    // A fluid the model does not define is refused before the network changes.
    ResetLattice unknown;
    unknown.switchFluidType = true;
    // A name outside ASCII also shows that the text reaches the message unchanged.
    unknown.newFluidType = QStringLiteral("Öl");
    EXPECT_FALSE(s.reset(unknown));
    EXPECT_EQ(QStringLiteral("Switch fluid type failed! Fluid type 'Öl' is not defined in the model."),
              s.output.errors.last());
    EXPECT_EQ(QStringLiteral("Water"), s.model.fluid.fluidType);
}

// Here a true result does not mean that everything was applied: these problems are reported, as an
// error or as a warning, and the step still counts as done. A caller that needs to know has to
// look at the messages.
TEST(LatticeReset, reportedProblemsOfImportsAndResolutionLetTheStepSucceed) {
    ResetScope s;
    const IGlobal* before = s.kernel->getGlobal();
    ResetLattice resolution;
    resolution.resolutionGroupActive = true; // without any domain
    EXPECT_TRUE(s.reset(resolution));
    EXPECT_EQ(QStringList{"Reset Lattice failed! Invalid Variable Resolution Domain definition"}, s.output.errors);
    // The same address as before means that the lattice was not replaced by a newly built one.
    EXPECT_EQ(before, s.kernel->getGlobal());

    ResetLattice import;
    import.importFluidData = true;
    import.fluidDataFile = s.path("absent.csv");
    EXPECT_TRUE(s.reset(import));
    ASSERT_EQ(1, s.output.warnings.size());
    EXPECT_TRUE(s.output.warnings[0].contains("absent.csv"));
    // A file that exists but has a header and no data rows takes another path than a missing one
    // and gives another text.
    QFile header(s.path("header.csv"));
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.write("x,y,z,a,b,c\n");
    // Closing flushes the text to disk before the kernel opens the file by name.
    header.close();
    import.fluidDataFile = header.fileName();
    EXPECT_TRUE(s.reset(import));
    ASSERT_EQ(2, s.output.warnings.size());
    EXPECT_TRUE(s.output.warnings[1].startsWith("\tUnable to read data from file: "))
        << s.output.warnings[1].toStdString();
    // Still the single error of the resolution step above: both import problems came as warnings
    // only.
    EXPECT_EQ(1, s.output.errors.size());
}

TEST(LatticeReset, pressuresReachTheFluidNetworkInTheDescriptionsUnit) {
    // psi of the record reach the network in Pa; the report is in the MPa
    // of an SI description.
    ResetScope s;
    ResetLattice r;
    r.resetPressure = true;
    // Bit 1 alone, so the pressure goes to the fractures and not to microcracks or matrix.
    r.resetPressureType = 1;
    r.uniformPressure = 100.0;
    // The flag sets the unit of the record, while the report follows the description. 100 psi is
    // about 689476 Pa, hence 0.689 MPa; a value passed on unconverted would not give that text.
    EXPECT_TRUE(s.reset(r, true));
    ASSERT_EQ(1, s.output.informations.size());
    EXPECT_TRUE(s.output.informations[0].startsWith("Uniform pressure 0.689 MPa"))
        << s.output.informations[0].toStdString();
}

TEST(LatticeReset, proppantFinesReachTheLatticeInCubicMetres) {
    // 2 ft3 of the record reach the lattice in m3; the report is in the m3
    // of an SI description.
    const struct Case {
        bool field;
        // 2 ft3 is 2 * 0.3048^3 = 0.056633693184 m3. The digits are written out in full, so a
        // rounded conversion factor would show.
        const char* requested;
    } cases[] = {{false, "Proppant fines: Volume Requested 2m3."},
                 {true, "Proppant fines: Volume Requested 0.056633693184m3."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A new scope per case, so fines placed by the first cannot affect the second.
        ResetScope s;
        ResetLattice r;
        r.applyProppantFines = true;
        r.finesVolume = 2.0;
        EXPECT_TRUE(s.reset(r, c.field));
        ASSERT_EQ(1, s.output.informations.size());
        EXPECT_TRUE(s.output.informations[0].startsWith(QString::fromLatin1(c.requested)))
            << s.output.informations[0].toStdString();
    }
}

// The first activation sends the signal and sets the flag in the model; the second finds the flag
// set, sends nothing and leaves only a log entry. The log is switched on between the two because
// that entry is looked for there.
TEST(LatticeReset, multisteppingAlreadyActiveIsOnlyLogged) {
    ResetScope s;
    QSignalSpy multistep(s.kernel.get(), &Kernel::updateActivateMultistep);
    ResetLattice r;
    r.activateMultistepping = true;
    EXPECT_TRUE(s.reset(r));
    EXPECT_EQ(1, multistep.size());
    EXPECT_TRUE(s.model.thermalMultisteppingActive);
    s.kernel->logActive(true);
    EXPECT_TRUE(s.reset(r));
    EXPECT_EQ(1, multistep.size());
    EXPECT_TRUE(s.kernel->log().contains(QStringLiteral("Multistepping is already active")));
}

// No run takes place, so there is no lattice in either call. The second call still gets the other
// message, which shows that the state flag is tested before the missing model.
TEST(LatticeReset, refusesWithoutModelOrSafeStateBeforeTouchingTheNotice) {
    kerneltest::KernelScope s;
    BatchSimulation batch;
    ParametricStudyData study;
    EXPECT_FALSE(s.kernel->resetLattice(false, false, ResetLattice(), s.dir.path(), batch, study));
    EXPECT_EQ(QStringList{"Reset Lattice failed! You need to start a simulation before running this tool."},
              s.output.errors);
    s.kernel->safeState_ = false;
    EXPECT_FALSE(s.kernel->resetLattice(false, false, ResetLattice(), s.dir.path(), batch, study));
    EXPECT_EQ(QStringLiteral("Reset Lattice failed! Model is not in safe state.\nYou will have to reset the model to "
                             "continue to run a simulation."),
              s.output.errors.last());
    // Both refusals come before the wait notice is put up, so there is none to clear.
    EXPECT_TRUE(s.output.notices.isEmpty());
}

// Three stages with rising validity: a missing file is a warning and the step succeeds, a state
// file that is not valid is an error and the step fails, and a state saved from this very model is
// applied.
TEST(LatticeReset, initialStateFromFilesThatAreMissingOrHoldNoValidState) {
    ResetScope s;
    const IGlobal* before = s.kernel->getGlobal();
    ResetLattice r;
    r.importInitialState = true;
    r.initialStateFile = s.path("absent.xml");
    EXPECT_TRUE(s.reset(r));
    ASSERT_EQ(1, s.output.warnings.size());
    EXPECT_TRUE(s.output.warnings[0].contains("absent.xml")) << s.output.warnings[0].toStdString();

    // A project file of this model beside a state file whose digest is zero.
    QFile project(s.path("other.xml"));
    // Only the project file is written here; the state file beside it is made by hand, so the
    // project reads well and the refusal can come only from the state.
    QString error;
    ASSERT_TRUE(s.kernel->saveXmlFile(project, &s.model, nullptr, nullptr, error)) << error.toStdString();
    QFile state(s.path("other.sav"));
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write(QByteArray(64, '\0'));
    state.close();
    r.initialStateFile = s.path("other.xml");
    EXPECT_FALSE(s.reset(r));
    EXPECT_EQ(
        QStringLiteral("Unable to apply initial state. File '%1' does not have a valid state.").arg(r.initialStateFile),
        s.output.errors.last());
    EXPECT_EQ(before, s.kernel->getGlobal());

    // The saved state of this model is a valid initial state; the model in
    // memory stays the current one and takes it over.
    ASSERT_TRUE(s.kernel->saveModel(r.initialStateFile, &s.model, false));
    // Success leaves its traces in the log, so it must be active before the reset.
    s.kernel->logActive(true);
    // The error of the stage before is still in the list, so the count is compared instead of
    // asking for an empty list.
    const int errors = s.output.errors.size();
    EXPECT_TRUE(s.reset(r));
    EXPECT_EQ(errors, s.output.errors.size()) << s.output.errors.join('\n').toStdString();
    EXPECT_EQ(before, s.kernel->getGlobal());
    EXPECT_TRUE(s.kernel->log().contains(QStringLiteral("\tGeometry check passed!")));
    EXPECT_TRUE(s.kernel->log().contains(QStringLiteral("Initial state was sucessfully applied to model!")));
}

// The state of an initial-state dataset is the one saving writes beside it:
// only the file's suffix is replaced, not a ".xml" in a folder's name; a
// file not named *.xml has no state and is reported as missing.
TEST(LatticeReset, initialStateBesideAProjectInAFolderNamedLikeAProject) {
    ResetScope s;
    // The folder's name holds ".xml" as well. Replacing the first match in the path would look in
    // "set.sav.d" and miss the state; the right place is "set.xml.d/run.sav".
    ASSERT_TRUE(QDir(s.dir.path()).mkdir(QStringLiteral("set.xml.d")));
    ResetLattice r;
    r.importInitialState = true;
    r.initialStateFile = s.path("set.xml.d/run.xml");
    QFile project(r.initialStateFile);
    QString error;
    ASSERT_TRUE(s.kernel->saveXmlFile(project, &s.model, nullptr, nullptr, error)) << error.toStdString();
    ASSERT_TRUE(s.kernel->saveModel(r.initialStateFile, &s.model, false));
    ASSERT_TRUE(QFile::exists(s.path("set.xml.d/run.sav")));
    s.kernel->logActive(true);
    EXPECT_TRUE(s.reset(r));
    EXPECT_TRUE(s.output.warnings.isEmpty()) << s.output.warnings.join('\n').toStdString();
    EXPECT_TRUE(s.kernel->log().contains(QStringLiteral("Initial state was sucessfully applied to model!")));

    // A copy of the valid project under another suffix: the content is fine, so the warning can
    // come only from the name.
    r.initialStateFile = s.path("set.xml.d/run.txt");
    ASSERT_TRUE(QFile::copy(s.path("set.xml.d/run.xml"), r.initialStateFile));
    // With the log off, messages are shown, so the warning can be counted in the output.
    s.kernel->logActive(false);
    EXPECT_TRUE(s.reset(r));
    ASSERT_EQ(1, s.output.warnings.size());
    EXPECT_TRUE(s.output.warnings[0].contains("is not a project file")) << s.output.warnings[0].toStdString();
}

// Pressure and fluid temperature each report an error and are passed over, and the clock is still
// set, so the step returns true. Switching the fluid without a network, by contrast, ends the step
// with false.
TEST(LatticeReset, withoutFluidNetworkThePressureResetIsReportedAndTheStepGoesOn) {
    kerneltest::KernelScope s;
    ModelData model;
    facadetest::describeCubeWithWell(model);
    // Must be set before the run, since the run decides whether a fluid network is built.
    model.fluidFlowOption = false;
    ASSERT_EQ(QString(), s.kernel->run(&model, s.mechanical(1e-4), {}));
    ASSERT_NE(nullptr, s.kernel->getGlobal());
    BatchSimulation batch;
    ParametricStudyData study;
    ResetLattice r;
    r.resetPressure = true;
    r.setFluidToRockTemperature = true;
    r.resetSimulationTime = true;
    r.newSimulationTime = 3.0;
    EXPECT_TRUE(s.kernel->resetLattice(false, false, r, s.dir.path(), batch, study));
    EXPECT_EQ((QStringList{"Reset Pressure Failed! Make sure that 'Fluid' is active.",
                           "'Set fluid temperature to rock temperature'! failed. Make sure the model is initialized "
                           "and that 'Fluid' is active."}),
              s.output.errors);
    EXPECT_EQ(QStringList{"Simulation time was set to 3 seconds"}, s.output.informations);

    ResetLattice fluid;
    fluid.switchFluidType = true;
    fluid.newFluidType = QStringLiteral("Water2");
    EXPECT_FALSE(s.kernel->resetLattice(false, false, fluid, s.dir.path(), batch, study));
    EXPECT_EQ(QStringLiteral("Switch fluid type failed! Unable to find 'Fluid Joint Container'. Make sure that you "
                             "have Fluid Option ON.\n"),
              s.output.errors.last());
}

// The step holds its import box and shifts in the description's length
// unit: the same places typed in feet in a field-unit step and in metres in
// an SI one import the same fluid elements and deplete the same springs.
struct UnitCase {
    // The flag handed to the reset together with the factor that writes a length in metres in that
    // step's unit. Both must come from the same row, or the box and the flag disagree.
    bool field;
    double perMetre; // metres -> the step's length unit
};
const UnitCase unitCases[] = {{false, 1.0}, {true, 1.0 / 0.3048}};

// x from -0.97 to -0.47 m over the cube's whole width and height
DCube partialBox(double perMetre) {
    // With the field factor of about 3.28084 the x range becomes about -3.18 to -1.54 ft, which is
    // the same -0.97 to -0.47 m once converted. The y and z ranges reach slightly beyond the cube,
    // so only x cuts.
    return DCube(DVect3(-0.97, -0.53, -1.03) * perMetre, DVect3(-0.47, 0.53, 0.03) * perMetre);
}

// A failed open ends only this helper; the calling test goes on without the file. The file is
// closed when the object goes out of scope, so it is complete on return.
void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

TEST(LatticeReset, fluidDataImportTakesTheStepsBoxAndShiftToMetres) {
    for (const UnitCase& c : unitCases) {
        ResetScope s;
        // elements at x = -0.85, -0.55, -0.25 m, written in the step's unit;
        // shifted by -0.3 m only the first lies in the box
        QByteArray csv = "x, y, z, Layer, Dip, DipDirection, Radius, Counter, Pressure, Temperature, "
                         "ProppantConcentration, Aperture, Capped Aperture, Conductivity, Time, Connected, Cluster\n";
        // Written with 17 significant digits, which bring a double back exactly, so coordinates
        // given in feet do not drift across the box's edge through rounding.
        for (double x : {-0.85, -0.55, -0.25})
            csv += QStringLiteral("%1, 0, %2, \"Main Rock\",10,20,0.5,3, 1e6, 80, 2, 1e-3, 1e-3, 1e-12, 12.5, Yes, "
                                  "\"W1-C1\"\n")
                       .arg(x * c.perMetre, 0, 'g', 17)
                       .arg(-0.4 * c.perMetre, 0, 'g', 17)
                       .toUtf8();
        writeFile(s.path("fe.csv"), csv);
        ResetLattice r;
        r.importFluidData = true;
        r.fluidDataFile = s.path("fe.csv");
        r.importExtent = partialBox(c.perMetre);
        // The expected count fits a translation that is subtracted: -0.85 + 0.3 = -0.55 lies in
        // the box, while -0.25 and 0.05 lie outside. Ignoring the shift, or adding it, would leave
        // two elements in the box.
        r.importTranslation = DVect3(-0.3, 0.0, 0.0) * c.perMetre;
        EXPECT_TRUE(s.reset(r, c.field));
        const QString summary = s.output.informations.join('\n');
        // The four lines are the header and the three elements; the one spring is the element left
        // in the box.
        EXPECT_TRUE(summary.contains("4 lines were read from file. 1 springs were mapped using provided extent"))
            << c.field << ": " << summary.toStdString();
    }
}

// Reads the number that follows a label in a summary, with its thousands separators taken out:
// "1,234" gives 1234. The label is escaped because the ones used hold parentheses. A label that is
// not found gives -1, which fails the callers' checks for more than 0.
int countAfter(const QString& text, const char* label) {
    const QRegularExpression re(QRegularExpression::escape(QLatin1String(label)) + QStringLiteral(" ([0-9,]+)"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? QString(m.captured(1)).remove(',').toInt() : -1;
}

// The maximum proppant stress and the liner temperatures are typed in the
// step's units (psi, F in field units): both systems give the same lattice.
TEST(LatticeReset, proppantStressCapAndLinerTemperaturesReachTheLatticeInSI) {
    // The two rows describe the same state: 1000 psi is 6894757 Pa, 302 F is (302 - 32) * 5 / 9 =
    // 150 C and 140 F is 60 C. One set of expected values therefore serves both.
    struct Case {
        bool field;
        double stress, casing, cement;
    } const cases[] = {{false, 6894757.0, 150.0, 60.0}, {true, 1000.0, 302.0, 140.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The liner needs two materials that the description can find by name, so each is a copy
        // of the rock entered under its own key. The well's radius and the two thicknesses give
        // the first segment a liner and a cement layer; this has to happen before the run builds
        // the lattice.
        ResetScope s([](ModelData& m) {
            for (const char* name : {"Steel", "Cement"}) {
                MaterialProperty rock = m.materials["rock"];
                rock.name = name;
                m.materials[name] = rock;
            }
            HfBorehole& well = m.boreholes[0];
            well.radius = 0.3;
            well.segments[0].linerThickness = 0.1;
            well.segments[0].linerCementThickness = 0.05;
        });
        ResetLattice r;
        r.applyMaxProppantStress = true;
        r.maxProppantStress = c.stress;
        r.installLiner = true;
        r.linerMaterial = QStringLiteral("Steel");
        r.linerCementMaterial = QStringLiteral("Cement");
        r.resetCasingTemperature = r.resetCementTemperature = true;
        r.casingTemperature = c.casing;
        r.cementTemperature = c.cement;
        EXPECT_TRUE(s.reset(r, c.field));
        EXPECT_TRUE(s.output.errors.isEmpty()) << s.output.errors.join('\n').toStdString();
        EXPECT_NEAR(6894757.0, s.global().proppantStressLimit(), 1e-6);
        // Springs are sorted by temperature, not by place: 150 counts as casing and 60 as cement.
        // An unconverted 302 would land in "other"; an unconverted 140 would not, but it would
        // leave the cement count at 0.
        int casing = 0, cement = 0, other = 0;
        const ILattice* l = s.global().getLattice();
        for (int64_t i = 0; i < l->springCount(); ++i) {
            const double t = l->spring(i)->temperature(false);
            if (std::abs(t - 150.0) < 1e-9)
                ++casing;
            else if (std::abs(t - 60.0) < 1e-9)
                ++cement;
            else if (t > 150.0)
                ++other; // a temperature taken as C unconverted
        }
        EXPECT_GT(casing, 0);
        EXPECT_GT(cement, 0);
        EXPECT_EQ(0, other);
    }
}

// A depletion step over one grid block x 0..1, y 0..1, z -1..0 m of the
// file, first corner (0, 0, 0), shifted onto the cube by (1, 0.5, 0) m;
// file and shift are written in a unit of k per metre.
ResetLattice depletionStep(ResetScope& s, double k) {
    // Writes the two files into the scope's folder and returns a record that only names them, so
    // the record must be used with the same scope while it lives.
    auto n = [k](double v) { return QString::number(v * k, 'g', 17); };
    QByteArray grid = "C grid\nDIM ROOT 1 1 1\nC GRID BLOCK: I = 1 , J = 1 , K = 1\n";
    // Four corners at each of the two depths, going round the face: (0,0), (0,1), (1,1), (1,0).
    // The three texts are filled in by one arg() call.
    for (double z : {0.0, -1.0})
        grid += QStringLiteral("%1 %1 %3 %1 %2 %3\n%2 %2 %3 %2 %1 %3\n").arg(n(0.0), n(1.0), n(z)).toUtf8();
    writeFile(s.path("grid.cor"), grid);
    writeFile(s.path("pressure.dat"), "PRESSURE\nARRAY 1\n2\n");
    ResetLattice r;
    r.depletionGridFileActive = true;
    r.depletionGridFile = s.path("grid.cor");
    r.depletionPressureFile = s.path("pressure.dat");
    // As in the fluid import, the numbers fit a shift that is subtracted: x 0..1 becomes -1..0 and
    // y 0..1 becomes -0.5..0.5, while z already matches.
    r.depletionTranslation = DVect3(1.0, 0.5, 0.0) * k; // in the grid file's unit
    r.depletionInitialPressure = 3.0;
    r.depletionPressureFactor = 1e6;
    return r;
}

// The grid and its translation stay in metres in both steps, because the conversion switch is off;
// only the filter box changes with the step's unit. This keeps apart two unit rules that are easy
// to mix up.
TEST(LatticeReset, depletionFilterBoxOfTheStepIsTakenToMetres) {
    int mapped[2] = {-1, -1};
    for (const UnitCase& c : unitCases) {
        ResetScope s;
        ResetLattice r = depletionStep(s, 1.0);
        r.importExtent = partialBox(c.perMetre);
        EXPECT_TRUE(s.reset(r, c.field));
        const QString summary = s.output.informations.join('\n');
        mapped[c.field] = countAfter(summary, "Mapped springs (applied pore pressure to):");
        EXPECT_GT(mapped[c.field], 0) << c.field << ": " << summary.toStdString();
        // Some springs must fall outside as well, otherwise a box that is ignored would pass with
        // equal counts.
        EXPECT_GT(countAfter(summary, "Springs outside filter extent:"), 0) << summary.toStdString();
    }
    // Equal counts alone would also hold for two missing labels, at -1 each; the checks for more
    // than 0 in the loop rule that out.
    EXPECT_EQ(mapped[0], mapped[1]);
}

// With "depletion - conversion" the grid file and the translation are in
// feet: the kernel takes both to metres, the lattice reads metres only (the
// uniform grid's zone lookup applies the translation itself).
TEST(LatticeReset, depletionInFeetMapsTheSameSpringsAsInMetres) {
    int mapped[2] = {-1, -1};
    for (const bool feet : {false, true}) {
        ResetScope s;
        // File and translation are scaled together by the same factor, and the switch below tells
        // the kernel so. Scaling one without the other would move the block off the cube.
        ResetLattice r = depletionStep(s, feet ? 1.0 / 0.3048 : 1.0);
        r.depletionConversion = feet;
        r.depletionUniformGrid = true;
        // The box stays in metres for both passes, since the step itself is in SI and the
        // conversion switch concerns only the grid file and the translation.
        r.importExtent = partialBox(1.0);
        EXPECT_TRUE(s.reset(r, false));
        const QString summary = s.output.informations.join('\n');
        mapped[feet] = countAfter(summary, "Mapped springs (applied pore pressure to):");
        EXPECT_GT(mapped[feet], 0) << feet << ": " << summary.toStdString();
    }
    // The same springs are expected from both passes, compared by their number; a translation
    // converted twice or not at all would shift the block and change it.
    EXPECT_EQ(mapped[0], mapped[1]);
}

} // namespace
