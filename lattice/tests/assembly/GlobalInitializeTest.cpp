/*
 * Builds small rock models from project data and checks what ends up in the model's run records:
 * converted units, lattice constants, stage order, wells, histories, reference stress and time
 * steps. Most tests share a fixture that writes a brick file, describes a one-rock cube, lets the
 * test change that description and then runs the whole initialisation against a report of the
 * stages reached. The remaining tests call one build step directly on a bare model. Some state
 * outlives a single model, namely the spring model lookup, the recorded property calls, the
 * accumulator limits and the watched report, so tests reset or restore it. Where one test runs
 * several cases, the old model is destroyed before the next is created.
 */
#include "../core/RockCubeSupport.h"
#include "../cycle/FacadeScope.h"
#include "cycle/LatticeParts.h"

#include "assembly/Global.h"
#include "assembly/InitializationReport.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "core/ISpringModel.h"
#include "core/SpringML.h"
#include "core/SpringModelLookup.h"
#include "cycle/ModelBuild.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/SimplifiedLogic.h"
#include "fluid/StagePumping.h"
#include "history/HistContainer.h"
#include "history/NodeHistories.h"
#include "model/ImportedJointSets.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "zones/Grid.h"

#include "gorsk/Exception.h"
#include "gorsk/Random.h"
#include "morvel/IKernelOutput.h"
#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QVariant>

#include <cmath>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace morvellattice;
using rockcube::oneNodeBrick;

// GoogleTest finds this overload by argument-dependent lookup, which searches the namespace of
// QString. It therefore stands in the global namespace and not in the unnamed one below; moved
// there, failed comparisons would lose their readable text.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Keeps the two kinds of message the tests compare, wait notices and warnings, in the order they
// arrive, and drops the others. A case that compares the notices empties the list first when an
// earlier case has used the same output.
class NoticeOutput : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString& text) override { warnings << text; }
    void error(const QString&) override {}
    void progress(int, const QString&) override {}
    // An empty text is recorded like any other: the entry "" is how the tests see that the wait
    // notice was taken down at the end of a build.
    void waitNotice(const QString& text) override { notices << text; }

    QStringList notices;
    QStringList warnings;
};

// Relative comparison; 1e-12 covers the rounding of one product chain.
void expectNear(double expected, double actual, const char* what) {
    // Above 1 the bound grows with the expected value, so 2e8 allows a difference of 2e-4. From 1
    // downwards it stays at 1e-12 absolute, which keeps an expected value of 0 comparable after a
    // conversion such as 32 F to 0 C.
    EXPECT_NEAR(expected, actual, 1e-12 * std::max(1.0, std::fabs(expected))) << what;
}

// One recorded setProperty call. The index is kept beside the value so that the order of the calls
// can be checked as well as the numbers.
struct SpringModelCall {
    int index;
    double value;
};
// Appended to by the recording model and emptied before each run that counts calls; calls left
// from an earlier build would break the check for exactly five.
std::vector<SpringModelCall> springModelCalls;

// A loaded spring model that records the properties it is given.
class RecordingModel : public ISpringModel {
public:
    const char* name() const override { return "Loaded"; }
    void* createSpringState() override { return nullptr; }
    // A size of 0 together with the null state above describes a model that keeps no data per
    // spring.
    int32_t springStateSize() const override { return 0; }
    void releaseSpringState(void*) override {}
    void setProperty(int index, const QVariant& value) override {
        springModelCalls.push_back({index, value.toDouble()});
    }
};
// Lives at file scope because the lookup is given its address. TearDown empties the lookup, so
// that later tests don't find this model by name.
RecordingModel recordingModel;

// A 1 m cube (SI) of one rock at 20 cm resolution, generated from the
// one-node brick; no wells, seams, fluid, heat or sub-lattice.
class ModelInitialisation : public ::testing::Test {
protected:
    // The brick file has to be on disk before any test body runs, as the builds read it from this
    // directory. A failed ASSERT here makes GoogleTest skip the body, so no test goes on without
    // the file.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile brick(dir.filePath("pbrick.bin"));
        ASSERT_TRUE(brick.open(QIODevice::WriteOnly));
        brick.write(oneNodeBrick());
        // Closing flushes the buffered bytes; the build opens the file by its path, on its own.
        brick.close();

        rockcube::describeOneRockCube(model);
        // With this set, a stage whose subsystem is missing is noted as waiting and the build goes
        // on. Tests of the stopping behaviour use a report of their own, where the flag is left at
        // its default.
        report.continuePastMissing = true;

        springModelCalls.clear();
        global = std::make_unique<Global>(&out);
    }
    // The model goes first, while the spring model lookup is still filled and the output it was
    // given still exists.
    void TearDown() override {
        global.reset();
        SpringModelLookup::models().clear();
    }

    // Runs the build as far as this build can; returns the closing message.
    std::string initializeAsFarAsPossible(bool skipSubLattice = true) {
        // Three outcomes come back as text: the build's own error message, the closing message of
        // an incomplete build, or an empty string for success. The text that initialize returns is
        // not passed on, so a test that needs it, as the cancel test does, calls initialize
        // itself.
        try {
            ModelBuild(*global).initialize(global->runControl(), &model, false, dir.path(), {}, skipSubLattice,
                                           &report);
        } catch (const StageUnavailable& e) {
            // The report allows skipping, so a missing stage must not surface as an exception.
            // Control then falls through to the empty return, the same text as success, and this
            // added failure is what tells the two apart.
            ADD_FAILURE() << "a missing stage ended a build that may go on: " << e.what();
        } catch (const Exception& e) {
            return e.what();
        }
        return std::string(); // success
    }
    // True only for a stage that did its work. A stage that was reached but waits for its
    // subsystem is found by appears and not by this.
    bool ran(const QString& stage) const { return report.ranStages().contains(stage); }
    // Looks through all recorded stages, whether they ran or wait, so a false result means that
    // the build did not get to the stage or did not ask for it.
    bool appears(const QString& stage) const {
        for (const auto& s : report.stages)
            if (s.name == stage) return true;
        return false;
    }
    // The closing message a run that skipped these stages must give.
    static std::string incomplete(const QStringList& waiting) {
        // Nothing waiting means a complete model, and the empty text then equals what
        // initializeAsFarAsPossible returns on success. With stages A and B waiting, %1 becomes 2
        // and %2 becomes "A; B".
        if (waiting.isEmpty()) return std::string();
        return QStringLiteral("Model initialisation is incomplete: %1 stages wait for subsystems that are not in "
                              "this build: %2")
            .arg(waiting.size())
            .arg(waiting.join("; "))
            .toStdString();
    }

    QTemporaryDir dir;
    NoticeOutput out;
    ModelData model;
    InitializationReport report;
    // Declared last, so that it would be destroyed before the output it points to, even without
    // the reset in TearDown.
    std::unique_ptr<Global> global;
};

} // namespace

// ---- Resolution, time step and lattice constants ----

TEST_F(ModelInitialisation, resolutionAndFirstTimeStepFollowTheLengthScaleInBothUnitSystems) {
    struct Case {
        bool fieldUnits;
        double modelResolution; // cm, or ft
        // The requested resolution divided by the brick's 20 cm spacing: 20 ft is 609.6 cm, which
        // gives 30.48, and 5 cm gives 0.25.
        double h;               // length scale
    } cases[] = {
        {false, 20.0, 1.0},  // 20 cm = the brick's own spacing
        {true, 20.0, 30.48}, // 20 ft
        {false, 5.0, 0.25},
    };
    // The critical step sqrt(m / k) grows with the length scale (m ~ h^3,
    // k ~ h) for the same rock; it becomes the model's, the lattice's and
    // the mechanical critical step.
    double stepPerLength = 0.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.fieldUnits << " resolution " << c.modelResolution);
        // Assigning the new model alone would construct it while the old one still lives; the
        // reset makes sure that only one exists at a time.
        global.reset();
        // The report is shared by the cases, and emptying it keeps one case's stages from being
        // read as another's.
        report.stages.clear();
        model.useFieldUnits = c.fieldUnits;
        model.modelResolution = c.modelResolution;
        global = std::make_unique<Global>(&out);
        initializeAsFarAsPossible();

        // The three cases expect 0.2 m, 6.096 m and 0.05 m, so the record is in metres whichever
        // unit the project uses.
        expectNear(0.2 * c.h, global->geometry().resolution, "resolution = cbrt(brick volume per node) x h");
        ASSERT_NE(nullptr, global->L());
        const double step = global->clock().timeStep;
        EXPECT_GT(step, 0.0);
        // Compared exactly, because the lattice must hold the same number as the clock and not a
        // second computation of it.
        EXPECT_EQ(step, global->L()->runSettings().timeStepEstimate);
        if (c.fieldUnits) continue; // 20 ft nodes in a 1 ft cube: no spring gives a critical step
        EXPECT_EQ(step, global->clock().computedTimeStep);
        EXPECT_EQ(step, global->tdelIntrinsic());
        // The first case, with length scale 1, sets the reference. The 5 cm case is the one that
        // tests it: its step has to be a quarter of the first.
        if (stepPerLength == 0.0) stepPerLength = step / c.h;
        expectNear(stepPerLength * c.h, step, "time step proportional to the length scale");
    }
}

TEST_F(ModelInitialisation, voronoiReplacesFiveConstantsAndHandsThemToTheSpringModel) {
    // Expected constants without and with Voronoi. The value p2 is 1.15 in both rows, which checks
    // that the switch leaves it alone while the other four change.
    struct Case {
        bool voronoi;
        double p1, f, p2, p3, fluidVolume;
    } cases[] = {
        {false, 1.42, 0.56, 1.15, 2.82, 1.18},
        {true, 2.634, 0.32, 1.15, 1.7, 0.81},
    };
    // Registered before the first build, since the build looks the model up by the name that the
    // project gives on the next line.
    SpringModelLookup::models().insert(QStringLiteral("Loaded"), &recordingModel);
    model.springModel = "Loaded";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "voronoi " << c.voronoi);
        global.reset();
        // The count below covers one build, so the calls of the case before have to go.
        springModelCalls.clear();
        model.useVoronoi = c.voronoi;
        global = std::make_unique<Global>(&out);
        initializeAsFarAsPossible();

        // Exact comparison throughout: these constants are to be stored as they stand, with no
        // arithmetic that could round them.
        EXPECT_EQ(c.p1, global->springModel().springProperty1);
        EXPECT_EQ(c.f, global->constants().latticeConstantF);
        EXPECT_EQ(c.p2, global->springModel().springProperty2);
        EXPECT_EQ(c.p3, global->springModel().springProperty3);
        EXPECT_EQ(c.fluidVolume, global->fluid().fluidVolumeFactor);

        ASSERT_EQ(5u, springModelCalls.size());
        // Only three of the table's constants go to the spring model, as properties 1 to 3.
        // Property 4 is 0.175 in both cases and property 5 is the resolution in metres; the
        // lattice constant F and the fluid volume factor stay in the model's own records.
        const double expected[5] = {c.p1, c.p2, c.p3, 0.175, global->geometry().resolution};
        for (int i = 0; i < 5; ++i) {
            // Properties are numbered from 1 while the calls are stored from 0, so call 0 must
            // carry index 1 and call 4 index 5.
            EXPECT_EQ(i + 1, springModelCalls[i].index);
            EXPECT_EQ(expected[i], springModelCalls[i].value) << "property " << i + 1;
        }
    }
}

TEST_F(ModelInitialisation, aSpringModelThatIsNotLoadedGetsNoProperties) {
    // A registered model under another name makes the test meaningful: the lookup has an entry,
    // and the step must still not fall back on it.
    SpringModelLookup::models().insert(QStringLiteral("Loaded"), &recordingModel);
    model.springModel = "Elsewhere";
    // Called on its own, without a lattice or a brick file, since the choice depends only on the
    // project's model name and the lookup.
    ModelBuild(*global).applySpringModelProperties(model);
    EXPECT_TRUE(springModelCalls.empty());
}

TEST_F(ModelInitialisation, copiesAccumulatorLimitsInOrderAndSeedsTheGenerator) {
    // Set to a value that does not follow the series below, because it goes to its own field and
    // not into the array of limits.
    model.deterministicBehaviorType = 2;
    // The seven limits are numbered 1 to 7 in the order of the array, so that two swapped entries
    // show: limits[0] must read 1 and limits[6] must read 7.
    model.avgPipeLengthAccumulatorLimit = 1;
    model.unbalancedFlowRateAccumulatorLimit = 2;
    model.maxFlowRateAccumulatorLimit = 3;
    model.flowRateAccumulatorLimit = 4;
    model.proppantConcIncrementAccumulatorLimit = 5;
    model.nodalForcesAccumulatorLimit = 6;
    model.momentAccumulatorLimit = 7;
    model.seedValue = 4242;
    // The configuration is static and would carry these small limits into later tests of the same
    // process, hence the copy that is put back at the end.
    const morvel::AccumulatorConfig saved = morvel::Accumulator::config_;
    initializeAsFarAsPossible();

    const morvel::AccumulatorConfig& config = morvel::Accumulator::config_;
    EXPECT_EQ(2, config.deterministicType);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(i + 1.0, config.limits[i]) << "limit " << i;
    // Read after the build has gone as far as it can, so this also shows that no stage that ran
    // has changed the seed information.
    EXPECT_EQ(4242, Random::GetInfo());
    // The checks above are non-fatal, so a failing one still reaches this restore.
    morvel::Accumulator::config_ = saved;
}

// ---- Run parameters ----

TEST_F(ModelInitialisation, runParametersAreConvertedOnceToSI) {
    // The entered numbers are the same for both unit systems and only the flag differs. Each
    // expected value in the table below is therefore the effect of the conversion alone.
    model.calibrationVelocity = 2.0;
    model.calibrationConfinementPressure = 3.0;
    model.fixedApertureCap = 0.5;
    model.initialRockTemperature = 212.0;
    model.initialInjectedFluidTemperature = 32.0;
    model.simplifiedMaxTimeStep = 2.0;
    model.shearVolumeThreshold = 1.0;
    model.stimulatedAreaConductivityThreshold = 1.0;
    model.stimulatedAreaApertureCap = 0.3;
    model.looseNodeApertureLimit = 1.0;
    model.gravity = 32.174;
    // A zero factor is the special input here: the copy must replace it by 1, in both unit
    // systems.
    model.simplifiedFluidVelocityFactor = 0.0;

    // Expected SI values. In the SI row only the confinement changes, from 3 MPa to 3e6 Pa. In the
    // field row 2 ft/s becomes 0.6096 m/s, a cap of 0.5 in becomes 0.0127 m, 212 F becomes 100 C,
    // 2 min become 120 s, and the area threshold goes from millidarcy-feet to cubic metres.
    struct Case {
        bool fieldUnits;
        double velocity, confinement, apertureCap, rockTemperature, fluidTemperature, maxStep, shearThreshold,
            areaThreshold, looseLimit, gravity;
    } cases[] = {
        {false, 2.0, 3e6, 0.5, 212.0, 32.0, 2.0, 1.0, 1.0, 1.0, 32.174},
        {true, 0.6096, 3.0 * 6894.757, 0.0127, 100.0, 0.0, 120.0, 0.0254, 9.869233e-16 * 0.3048, 0.0254,
         32.174 * 0.3048},
    };
    // Both cases use one model and one project description. The second copy must start again from
    // the entered numbers and overwrite the first results, so a conversion applied to an already
    // converted value would fail here.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.fieldUnits);
        model.useFieldUnits = c.fieldUnits;
        // The second argument switches the calibration mode on, and the third, false, lets the
        // copy overwrite the aperture-change setting.
        ModelBuild(*global).copyRunParameters(model, true, false);
        EXPECT_TRUE(global->calibration().calibrationMode);
        expectNear(c.velocity, global->calibration().calibrationVelocity, "calibration velocity, m/s");
        expectNear(c.confinement, global->calibration().calibrationConfinement, "calibration confinement, Pa");
        expectNear(c.apertureCap, global->fluid().fixedApertureCap, "fixed aperture cap, m");
        expectNear(c.rockTemperature, global->thermal().rockTemperature, "rock temperature, C");
        expectNear(c.fluidTemperature, global->thermal().injectedFluidTemperature, "injected fluid temperature, C");
        expectNear(c.maxStep, global->fluid().simplifiedMaxTimeStep, "simplified maximum step, s");
        expectNear(c.shearThreshold, global->fluid().shearVolumeThreshold, "shear volume threshold");
        expectNear(c.areaThreshold, global->mechanics().stimulatedAreaThreshold, "stimulated-area threshold, m3");
        // Expected as the plain entered number in both rows, unlike the aperture limits around it,
        // which go from inches to metres.
        expectNear(0.3, global->mechanics().stimulatedAreaCap, "stimulated-area cap is never converted");
        expectNear(c.looseLimit, global->mechanics().looseNodeApertureLimit, "loose-node aperture limit, m");
        expectNear(c.gravity, global->mechanics().gravity, "gravity, m/s2");
        EXPECT_EQ(1.0, global->simplifiedLogic().fluidVelocityFactor) << "a vanishing factor becomes 1";
    }
}

TEST_F(ModelInitialisation, keepApertureFlagLeavesAllowApertureChangeAlone) {
    model.allowApertureChange = false;
    // Set to the opposite of the project's value, so that keeping and copying give different
    // results.
    global->fluid().allowApertureChange = true;
    // With the last argument true the project's false must be ignored; the second call, with
    // false, then takes it over on the same model.
    ModelBuild(*global).copyRunParameters(model, false, true);
    EXPECT_TRUE(global->fluid().allowApertureChange);
    ModelBuild(*global).copyRunParameters(model, false, false);
    EXPECT_FALSE(global->fluid().allowApertureChange);
}

TEST_F(ModelInitialisation, proppantParametersWithFluidFlow) {
    // Entered values first, then the expected SI records. SI projects give the modulus in MPa and
    // the diameter in mm, so 200 becomes 2e8 Pa and 0.5 becomes 5e-4 m. Field projects use pounds
    // per cubic foot, psi and inches, so 1000 psi becomes 6894757 Pa.
    struct Case {
        bool fieldUnits;
        double density, modulus, fraction, diameter;
        double expectedDensity, expectedModulus, expectedFraction, expectedDiameter;
    } cases[] = {
        {false, 2650.0, 200.0, 0.995, 0.5, 2650.0, 2e8, 0.99, 5e-4}, // fraction capped at 0.99 x bound
        {true, 165.0, 1000.0, 0.6, 0.02, 165.0 * 16.0184633, 6894757.0, 0.6, 0.02 * 0.0254},
        {false, 1500.0, 1.0, 0.0, 1.0, 1500.0, 1e6, 1.0, 1e-3}, // no fraction: the bound stays
    };
    // The cases run with fluid flow on, which is why the fluid named by the project needs an entry
    // in the fluid table as well.
    model.fluidFlowOption = true;
    model.fluids[model.fluid.fluidType.toStdString()] = FluidProperty(); // the network's fluid
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "field " << c.fieldUnits << " fraction " << c.fraction);
        // The proppant records are read from the model after a build, so each row gets a model of
        // its own and no value can remain from the row before.
        global.reset();
        report.stages.clear();
        model.useFieldUnits = c.fieldUnits;
        model.proppant.particleDensity = c.density;
        model.proppant.packConfinedModulus = c.modulus;
        model.proppant.maxNoLoadPackingFraction = c.fraction;
        model.proppant.particleDiameter = c.diameter;
        global = std::make_unique<Global>(&out);
        initializeAsFarAsPossible();

        const Global::Proppant& s = global->proppant();
        expectNear(c.expectedDensity, s.particleDensity, "particle density, kg/m3");
        expectNear(c.expectedModulus, s.packedModulus, "packed modulus, Pa");
        // The bound is 1: a fraction of 0.995 is cut to 0.99, 0.6 passes unchanged, and 0 counts
        // as not given and yields 1.
        expectNear(c.expectedFraction, s.maxPackingFraction, "maximum packing fraction");
        expectNear(c.expectedDiameter, s.particleDiameter, "particle diameter, m");
    }
}

// ---- Stages ----

TEST_F(ModelInitialisation, smallCubeReachesTheStagesThatExistAndReportsTheRest) {
    // The default project is used unchanged, so optional stages such as the fluid network or the
    // Voronoi springs must not appear in the list below.
    const std::string message = initializeAsFarAsPossible();

    // Every stage in build order, whether this build has its subsystem or not.
    const QStringList order = {"Global::copyRunParameters",
                               "Global::buildMaterialTable",
                               "Lattice::readPBrick",
                               "Global::applySpringModelProperties",
                               "Global::addSegmentResolutionDomains",
                               "Global::buildExclusionRegions",
                               "TimeHist",
                               "Lattice::setupNodeCellSpace",
                               "Lattice::buildMaterialTable",
                               "Lattice::createNodesFromBricks",
                               "Lattice::addLatticeSprings",
                               "Lattice::addSeams",
                               "Lattice::addVariableResolutionRegions",
                               "Lattice::applyJointSetsToSprings",
                               "Lattice::addJointSets",
                               "Lattice::addLayerJointSets",
                               "Lattice::setupSpringModels",
                               "Lattice::finishSpringSetup",
                               "Lattice::removeLooseNodes",
                               "Lattice::assignJointProperties",
                               "Lattice::resetBulkModulus",
                               "Global::computeTimestep",
                               "Lattice::markClusterNodesAndSprings",
                               "Lattice::balanceInitialForces",
                               "Lattice::initializeConnectivityPath",
                               "IGlobal::buildZoneGrid",
                               "Global::setupStages",
                               "Global::setupHistories",
                               "Global::computeReferenceMinimumStress"};
    QStringList reached;
    for (const auto& stage : report.stages) {
        reached << stage.name;
        if (!stage.ran()) {
            // A stage that did not run has to say which subsystem it waits for, otherwise the
            // closing message could not be explained to the user.
            EXPECT_FALSE(stage.subsystem.isEmpty()) << qPrintable(stage.name);
        }
    }
    // Comparing the whole lists catches a stage that is missing, added, repeated or out of order,
    // not only one that fails to appear.
    EXPECT_EQ(order, reached);

    // The lattice core's own stages always run.
    for (const char* stage :
         {"Global::copyRunParameters", "Global::buildMaterialTable", "Lattice::readPBrick",
          "Global::applySpringModelProperties", "Global::addSegmentResolutionDomains", "Global::buildExclusionRegions",
          "Lattice::setupNodeCellSpace", "IGlobal::buildZoneGrid", "Global::computeReferenceMinimumStress"})
        EXPECT_TRUE(ran(stage)) << stage;
    // Column 0 of the histories is the model time.
    EXPECT_TRUE(ran("TimeHist"));
    // The time history is created before the lattice is, so it must head the list ahead of any
    // history that a project defines.
    const Hist_base* time = global->histories()->firstHistory();
    ASSERT_NE(nullptr, time);
    EXPECT_EQ(0, time->code());
    EXPECT_TRUE(time->isActive());
    // A build that skipped stages is never reported as a ready model.
    EXPECT_EQ(incomplete(report.waitingStages()), message);

    // What the existing stages built.
    const Global::Geometry& s = global->geometry();
    // The 1 m cube hangs below the origin: x and z run from -1 to 0, while y is centred and runs
    // from -0.5 to 0.5. Well and joint coordinates in the later tests rely on this placement.
    EXPECT_EQ(DVect3(-1.0, -0.5, -1.0), s.modelMin);
    EXPECT_EQ(DVect3(0.0, 0.5, 0.0), s.modelMax);
    ASSERT_NE(nullptr, global->L());
    ASSERT_NE(nullptr, global->L()->nodeCells());
    EXPECT_TRUE(global->L()->nodeCells()->hasCells());
    EXPECT_EQ(1, global->zoneGrid().zoneCount());
    EXPECT_EQ(nullptr, global->excludes()) << "the exclusion regions live only while the lattice is generated";
    EXPECT_TRUE(s.rollerExcludes.empty());
    // The first notice is shown at the start, and the empty one replaces it when the build comes
    // to its end. A cancelled build leaves out the second.
    EXPECT_EQ(QStringList({"Please wait, initializing model", ""}), out.notices);
}

TEST_F(ModelInitialisation, optionalStagesRunOnlyWhenTheModelAsksForThem) {
    // One row for each optional feature: how to switch it on, and which stages must run, may wait
    // or must not appear as a result. Putting a stage under mayWait keeps the row valid whether or
    // not its subsystem is present.
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer, so the table needs no
        // type erasure. Each one changes only the options of its own feature.
        void (*setUp)(ModelData&);
        // Passed on to the build. The two sub-lattice rows differ only in this flag: one must
        // raise an error, the other must build without a sub-lattice.
        bool skipSubLattice;
        QStringList mustRun;           // their subsystems are in this build
        QStringList mayWait;           // reached, run or waiting for a subsystem still to come
        QStringList absent;            // not reached
        // Null means that the build has no error of its own and the message follows from the
        // waiting stages.
        const char* failure = nullptr; // the build's own error, when it has one
    } cases[] = {
        {"voronoi",
         [](ModelData& m) { m.useVoronoi = true; },
         true,
         {"Lattice::addVoronoiSprings"},
         {},
         {"Lattice::addLatticeSprings", "FluidJoint pressure-drop weight"}},
        {"fluid flow",
         [](ModelData& m) {
             m.fluidFlowOption = true;
             // Matrix flow is a separate option. The other fluid row leaves it alone and
             // accordingly doesn't list the matrix time step among its stages.
             m.matrixFlowOption = true;
             // The key has to equal the fluid name that the project refers to, because that is how
             // the table entry and the network's fluid belong together.
             m.fluids[m.fluid.fluidType.toStdString()] = FluidProperty(); // the network's fluid
         },
         true,
         {"Global::setupBoreholes", "Lattice::countClusterFluidNodes", "Lattice::computeMatrixTimeStep",
          "FluidJoint current fluid value"},
         {"Global::setupFluidNetwork", "FluidJoint::assignPipeClusters"},
         {"Lattice::initializeTemperatures"}},
        {"voronoi with fluid flow",
         [](ModelData& m) {
             m.useVoronoi = true;
             m.fluidFlowOption = true;
             m.fluids[m.fluid.fluidType.toStdString()] = FluidProperty();
         },
         true,
         {"Lattice::addVoronoiSprings", "FluidJoint pressure-drop weight", "FluidJoint current fluid value"},
         {},
         {"Lattice::addLatticeSprings"}},
        {"thermal",
         [](ModelData& m) { m.thermalActive = true; },
         true,
         {"Lattice::initializeTemperatures", "Lattice::applyFaceTemperatures", "Lattice::computeConductionTimestep"},
         {},
         {"Global::setupFluidNetwork"}},
        // Asked for without a box: the sub-lattice's own error.
        {"sub-lattice",
         [](ModelData& m) { m.subgridActive = true; },
         false,
         {},
         {},
         {},
         "The sub-lattice box is empty or not finite on axis 1"},
        {"sub-lattice skipped",
         [](ModelData& m) { m.subgridActive = true; },
         true,
         {},
         {},
         {"SBLattice::create", "Lattice::setupCalibrationMode", "Lattice::addSeamSprings",
          "Lattice::addVarResSprings"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        global.reset();
        report.stages.clear();
        out.notices.clear();
        // The rows switch options on but not off again. This copy, put back at the end of the
        // pass, keeps Voronoi or fluid flow from leaking into the next row.
        ModelData saved = model;
        c.setUp(model);
        global = std::make_unique<Global>(&out);
        const std::string message = initializeAsFarAsPossible(c.skipSubLattice);

        for (const QString& stage : c.mustRun)
            EXPECT_TRUE(ran(stage)) << qPrintable(stage);
        // Only the row with both Voronoi and fluid flow is meant to reach this check; Voronoi
        // alone sets up no fluid network and has no weight to read.
        if (model.useVoronoi && global->fluidNetwork()) {
            EXPECT_EQ(0.5, global->fluidNetwork()->pressureDropWeight_);
        }
        for (const QString& stage : c.mayWait)
            EXPECT_TRUE(appears(stage)) << qPrintable(stage);
        for (const QString& stage : c.absent)
            EXPECT_FALSE(appears(stage)) << qPrintable(stage);
        // Waiting stages do not matter when the build raises its own error: that message ends the
        // build and is expected word for word.
        EXPECT_EQ(c.failure ? std::string(c.failure) : incomplete(report.waitingStages()), message);
        // An equality of two flags, so the notice is required when the sub-lattice is really set
        // up and forbidden in all other rows.
        EXPECT_EQ(model.subgridActive && !c.skipSubLattice, out.notices.contains("Initializing sub-lattice grid"));
        if (c.skipSubLattice) {
            EXPECT_EQ(nullptr, global->subLattice());
        }
        model = saved;
    }
}

TEST_F(ModelInitialisation, withoutReportTheFirstMissingStageEndsTheInitialisation) {
    // A first run that may skip stages finds out where a stopping build must end. The test thus
    // adapts to the subsystems that are present and needs no fixed stage name.
    initializeAsFarAsPossible();
    QString firstMissing;
    for (const auto& stage : report.stages)
        if (!stage.ran()) {
            // Takes the missing operation and not the stage's name, as this is the text that the
            // exception carries. Only the first one counts, since a stopping build gets no
            // further.
            firstMissing = stage.missing;
            break;
        }

    // Without a report, and with one that does not let the build go on.
    InitializationReport stopping;
    // The cast gives both list elements the type of a report pointer; a bare nullptr would have
    // its own type, and the loop's list type could not be deduced.
    for (InitializationReport* r : {static_cast<InitializationReport*>(nullptr), &stopping}) {
        SCOPED_TRACE(r ? "stopping report" : "no report");
        global.reset();
        global = std::make_unique<Global>(&out);
        try {
            // A null text without an exception counts as success, and the next check accepts it
            // only when the first run found no missing stage.
            EXPECT_TRUE(
                ModelBuild(*global).initialize(global->runControl(), &model, false, dir.path(), {}, true, r).isNull());
            EXPECT_TRUE(firstMissing.isEmpty()) << "initialisation reported success for a model it could not build";
        } catch (const StageUnavailable& e) {
            // Both ways of calling must stop at the operation that the skipping run noted first,
            // which also shows that a stopping build does not pass over an earlier gap.
            EXPECT_EQ(firstMissing, e.operation());
            EXPECT_EQ(QString("%1 is not available in this build (%2)").arg(e.operation(), e.subsystem()).toStdString(),
                      e.what());
        }
    }
    // When skipping is not allowed, the missing stage ends the build and is not put down as
    // waiting, while the stages before it remain in the report.
    EXPECT_TRUE(stopping.waitingStages().isEmpty());
    EXPECT_FALSE(stopping.stages.empty());
}

TEST_F(ModelInitialisation, aRealFailureEndsTheBuildEvenWhenMissingStagesAreSkipped) {
    QFile brick(dir.filePath("pbrick.bin"));
    // Truncate replaces the complete file from SetUp, so the reader finds nothing beyond the
    // shortened data.
    ASSERT_TRUE(brick.open(QIODevice::WriteOnly | QIODevice::Truncate));
    brick.write(oneNodeBrick().left(80)); // cut inside the node record
    brick.close();

    const std::string message = initializeAsFarAsPossible();
    // The error must name the file. This also separates it from the closing message about waiting
    // stages, which would mean that the damaged file had been accepted.
    EXPECT_NE(std::string::npos, message.find("pbrick.bin")) << message;
    // Reading the brick is the third stage. It failed, so it is not among the stages that ran, and
    // nothing after it was started.
    EXPECT_EQ(QStringList({"Global::copyRunParameters", "Global::buildMaterialTable"}), report.ranStages());
}

namespace {

// The cancel check is a plain function without arguments, so it can only reach the report through
// a file-scope pointer. The cancel test sets it before its loop and clears it afterwards.
const InitializationReport* watchedReport = nullptr;

// Cancels once the report's last stage is the last spring pass of the cube
// (no Voronoi, no seams, no regions): the check after the spring passes.
bool cancelAfterSpringPasses() {
    // The result means "go on": false cancels the build. With no report, or before its first
    // stage, the answer is true, which also keeps back() from being called on an empty list.
    return !(watchedReport && !watchedReport->stages.empty() &&
             watchedReport->stages.back().name == "Lattice::addVariableResolutionRegions");
}

} // namespace

TEST_F(ModelInitialisation, aCancelReturnsTheNullTextAndLeavesTheModelAsFarAsItGot) {
    struct Case {
        const char* name;
        // Returns false to cancel, as cancelAfterSpringPasses does. The first row cancels at the
        // first check that the build makes, the second lets the spring passes finish.
        bool (*check)();
        bool latticeExists;
    } cases[] = {
        {"before the lattice", [] { return false; }, false},
        {"after the spring passes", cancelAfterSpringPasses, true},
    };
    watchedReport = &report;
    // Supplies the run control through which the build asks whether to go on. It is created
    // outside the loop, so it outlives the models that the loop destroys.
    facadetest::FacadeScope events;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Installed before the model is built, as the first row has to cancel before a lattice
        // exists.
        events.cancelWhen(c.check);
        global.reset();
        report.stages.clear();
        out.notices.clear();
        global = std::make_unique<Global>(&out);
        // Starts as a non-null text, so that the null result below can only come from the build
        // and not from a string that was left untouched.
        QString result = QStringLiteral("not returned");
        // A cancel is an ordinary return and not an error. The other tests use the model's own run
        // control; this one passes the scope's, where the check is installed.
        EXPECT_NO_THROW(result = ModelBuild(*global).initialize(events.facade.runControl(), &model, false, dir.path(),
                                                                {}, true, &report));
        EXPECT_TRUE(result.isNull());

        // Fatal on a mismatch, because the checks that follow go through the lattice pointer.
        ASSERT_EQ(c.latticeExists, global->L() != nullptr);
        if (c.latticeExists) {
            EXPECT_GT(global->L()->springs().size(), 0u);
            EXPECT_TRUE(ran("Lattice::addLatticeSprings"));
            EXPECT_NE(nullptr, global->excludes()) << "the exclusion regions stay until the model is destroyed";
        }
        // Joint sets are the step right after the spring passes, so their absence in both rows
        // shows where the build stopped.
        EXPECT_FALSE(appears("Lattice::applyJointSetsToSprings")) << "the build went on after the cancel";
        EXPECT_EQ(nullptr, global->fluidNetwork());
        EXPECT_EQ(QStringList({"Please wait, initializing model"}), out.notices) << "the notice is not hidden";
    }
    // The report belongs to the fixture and ends with this test, so the pointer must not be left
    // for a later check to follow.
    watchedReport = nullptr;
    // The model runs with the scope's run control: it goes before the scope does.
    global->detachRunControl();
}

// ---- Wells and clusters with fluid flow ----

TEST_F(ModelInitialisation, aWellWithAStageOfClustersReachesItsRealClustersWithFluidFlow) {
    // One well down the middle of the cube with two clusters of one stage.
    // A horizontal joint at z = -0.4 cuts the vertical springs around the
    // upper cluster, whose fluid joints it gets; the lower cluster holds no
    // joint and is named in the warning.
    model.fluidFlowOption = true;
    FluidProperty water;
    water.density = 1000.0;
    water.viscosity = 0.001;
    model.fluids["Water"] = water;
    model.fluid.fluidType = "Water";
    JointSetDFN joint;
    joint.referencePoint = DVect3(-1.5, -1.0, -0.4);
    // Together with the reference point these corners form a triangle that covers the cube's whole
    // horizontal section: at y = 0.5, its narrowest place within the cube, it still reaches from x
    // = -1 to x = 0.
    joint.triangles.push_back({DVect3(0.5, -1.0, -0.4), DVect3(-0.5, 2.0, -0.4)});
    model.jointSets.push_back(new JointSetDFN(joint));

    HfBorehole well;
    well.name = "W1";
    well.radius = 0.1;
    // Acts as the constant well pressure in this test; the expected joint pressure below adds the
    // weight of the water column to it.
    well.pipingRate = 1e6; // Pa
    Segment segment;
    segment.type = Segment::ClusterSegment;
    segment.start = DVect3(-0.5, 0.0, 0.0);
    segment.end = DVect3(-0.5, 0.0, -1.0);
    // With a radius of 0.35 the upper cluster reaches from z = -0.85 to -0.15 and contains the
    // joint at -0.4. The lower one ends at -0.55 and misses it, which is what leaves it without
    // fluid joints.
    for (double z : {-0.5, -0.9}) {
        ClusterSpecification c;
        c.originEast = -0.5;
        c.originUp = z;
        c.radius = 0.35;
        c.stageName = "Stage 1";
        segment.clusters.push_back(c);
    }
    well.segments.push_back(segment);
    model.boreholes.push_back(well);

    // The start of the well's flow activates both clusters of the constant-
    // pressure well; the lower one, warned about, has no fluid joint and
    // ends the initialisation.
    const std::string message = initializeAsFarAsPossible();
    // An error of the build itself, so it takes the place of the closing message about waiting
    // stages.
    EXPECT_EQ("Error: Active cluster has 0 fluid nodes", message);
    EXPECT_TRUE(ran("Lattice::markClusterNodesAndSprings"));
    // The error comes up before this stage, so the fluid joint counts checked further down were
    // already set by earlier steps.
    EXPECT_FALSE(ran("Lattice::countClusterFluidNodes"));

    const Lattice& lattice = *global->L();
    ASSERT_EQ(2u, lattice.clusters().size());
    Clust& upper = *lattice.clusters()[0];
    Clust& lower = *lattice.clusters()[1];
    FluidBHContainer* network = global->boreholeNetwork();
    ASSERT_NE(nullptr, network);
    ASSERT_EQ(1, network->getNumberBoreholes());
    const FluidBorehole& bore = network->borehole(0);
    // One node at the head and one for each cluster, from the top down. The head belongs to no
    // cluster, which is why the cluster links start at node 1.
    ASSERT_EQ(3, bore.nodeCount());
    EXPECT_EQ(nullptr, bore.node(0).cluster_);
    EXPECT_EQ(&upper, bore.node(1).cluster_);
    EXPECT_EQ(&lower, bore.node(2).cluster_);

    // The upper cluster's inside springs cut by the joint are its fluid
    // joints, saturated at the well's pressure at their depth.
    int cut = 0;
    // Counts the cut springs straight from the lattice, so that the cluster's own lists are
    // compared with something they did not produce.
    for (const ISpring* s : upper.springsIn())
        if (static_cast<const SpringML*>(s)->getFluidElement()) ++cut;
    // Three is also the limit used by the warning, so this bound explains why the upper cluster is
    // not named there.
    EXPECT_GE(cut, 3);
    EXPECT_EQ(cut, upper.fJointsIn().size());
    EXPECT_EQ(cut, upper.globalFluidJointCount_);
    EXPECT_EQ(0, lower.globalFluidJointCount_);
    // Pressure at the upper cluster, 0.5 m below the head: depth times gravity times the water
    // density of 1000, plus the 1e6 Pa of the well.
    const double p = 0.5 * global->mechanics().gravity * 1000.0 + 1e6;
    for (const IFJoint* reader : upper.fJointsIn()) {
        const FJoint& j = *static_cast<const FJoint*>(reader);
        EXPECT_EQ(1.0, j.saturation_);
        EXPECT_DOUBLE_EQ(p, j.pressure_);
        // The node at the spring's first end must point back to this cluster, so the link is
        // checked in both directions.
        EXPECT_EQ(&upper, lattice.nodeAt(j.spring_->end1()).boreholeLink_);
    }

    // Fatal, because the next check reads the first warning. The size of 1 also shows that both
    // clusters are dealt with in a single message.
    ASSERT_EQ(1, out.warnings.size());
    EXPECT_EQ(QStringLiteral("Invalid number of fluid nodes inside clusters\n"
                             "The following cluster(s) have less than 3 internal fluid nodes:\n"
                             "Cluster W1-Stage 1-1-2 located at (-0.5,0,-0.9) has 0 internal fluid node(s).\n"
                             "\n\nNote that if you continue you may get spurious values for the cluster pressure.\n"
                             "We recommend to increase the cluster size or to create a domain with finer resolution "
                             "around the borehole and clusters.\n"),
              out.warnings[0]);
}

// ---- One unit border ----

// A project in field units and the same project in SI give the same SI run
// records. The field copy is written with the SI -> field factors of the
// table conversion, whose pairs agree to 2e-8 (bbl/min: 377.38864623 x
// 0.0026497882), hence the relative tolerance 1e-7; a value entered in MPa
// goes to psi by 145.0378911491 and back by 6894.757, a pair that agrees to
// 1.02e-6, hence 3e-6 for those. Its pressure row is written as a rate row
// is, so it must come back with the rate factor in the stage activation's
// copy and in the wellbore's alike.
TEST_F(ModelInitialisation, aProjectInFieldUnitsGivesTheSIRunRecordsOfItsSICopy) {
    using namespace units;
    model.fluidFlowOption = true;
    FluidProperty water;
    water.density = 1000.0;
    water.viscosity = 0.001;
    water.thermalExpansion = 2.07e-4; // 1/C
    water.carterLeakOff = 1e-4;       // m/s^0.5
    water.carterSpurtLoss = 1e-3;     // m
    model.fluids["Water"] = water;
    model.fluid.fluidType = "Water";
    model.proppant.particleDensity = 2650.0;
    model.gridEdge = 0.5;
    MaterialProperty& rock = model.materials["rock"];
    rock.tensileStrength = 4e6;
    // The one strength that an SI project gives in MPa and not in Pa, which is why it has its own
    // conversion factor and a wider tolerance below.
    rock.ucs = 60.0; // MPa
    rock.fractureToughness = 1.2e6;
    rock.permeability = 1e-18;
    rock.carterLeakOff = 2e-5;
    rock.carterSpurtLoss = 5e-4;
    // Run parameters the build copies into the model.
    model.fixedApertureCap = 0.003;      // m
    model.shearVolumeThreshold = 1e-5;   // m
    model.looseNodeApertureLimit = 0.02; // m
    model.calibrationVelocity = 0.02;    // m/s
    model.initialRockTemperature = 85.0; // C
    model.initialInjectedFluidTemperature = 25.0;
    model.simplifiedMaxTimeStep = 30.0;                // s
    model.stimulatedAreaConductivityThreshold = 1e-15; // m3

    HfBorehole well = rockcube::wellWithOneCluster();
    // Rows start after the model time 0, so that no cluster is pumped yet.
    InjectionRate rate;
    rate.startTime = 60.0;
    rate.finishTime = 600.0;
    rate.initialValue = 0.01;
    rate.finalValue = 0.02;
    rate.initialProppantConcentration = 100.0;
    rate.finalProppantConcentration = 200.0;
    rate.stageName = "Stage 1";
    // Copied from the rate row, so the stage name and the proppant concentrations are shared and
    // only the type, times and values differ.
    InjectionRate pressure = rate;
    pressure.boundaryConditionType = InjectionRate::Pressure;
    // The rate row ends at 600 s, so the 300 s up to this start belong to no row. The wellbore's
    // schedule gets a filler there and ends up with three rows against the stage's two.
    pressure.startTime = 900.0; // a gap before it: the wellbore fills it
    pressure.finishTime = 1200.0;
    pressure.initialValue = 2e6;
    pressure.finalValue = 3e6;
    well.injectionRates = {rate, pressure};
    model.boreholes.push_back(well);

    // Copied only after the SI project is complete. From here on just the copy is changed, and the
    // SI project stays as the reference.
    ModelData field = model;
    field.useFieldUnits = true;
    // The tables in field units, value by value (the program's unit switch
    // converts them through the project's table schemas).
    for (auto& entry : field.materials) {
        MaterialProperty& r = entry.second;
        // Rock and proppant densities are entered in pounds per cubic foot, but the fluid density
        // further down in pounds per gallon, so the factors must not be exchanged.
        r.density *= poundPerCubicFootPerKgPerCubicMetre;
        for (double* v : {&r.youngsModulus, &r.youngsModulusStdDev, &r.tensileStrength, &r.tensileStrengthStdDev})
            *v *= psiPerPascal;
        r.ucs *= psiPerMegapascal;
        r.fractureToughness *= psiRootInchPerPascalRootMetre;
        r.permeability *= millidarcyPerSquareMetre;
        for (double* v : {&r.carterLeakOff, &r.carterSpurtLoss})
            *v *= feetPerMetre;
    }
    for (auto& entry : field.fluids) {
        FluidProperty& f = entry.second;
        f.density *= poundPerGallonPerKgPerCubicMetre;
        f.bulkModulus *= psiPerPascal;
        for (double* v : {&f.viscosity, &f.viscosityStdDev, &f.lowerBoundViscosity, &f.upperBoundViscosity})
            *v *= centipoisePerPascalSecond;
        // Divided and not multiplied, since the value is per degree and a Fahrenheit degree is the
        // smaller one: 2.07e-4 per C becomes 1.15e-4 per F.
        f.thermalExpansion /= fahrenheitPerCelsiusDegree;
        f.flowConsistencyIndex *= poundForcePerSquareFootPerPascal;
        for (double* v : {&f.inertialFactor, &f.carterLeakOff, &f.carterSpurtLoss})
            *v *= feetPerMetre;
    }
    for (double* v : {&field.length, &field.width, &field.height})
        *v *= feetPerMetre;
    // Goes through metres because the SI entry is in centimetres: 20 cm is 0.2 m and about 0.656
    // ft.
    field.modelResolution = model.modelResolution * metresPerCentimetre * feetPerMetre;
    field.proppant.particleDensity *= poundPerCubicFootPerKgPerCubicMetre;
    field.gravity *= feetPerMetre;
    field.gridEdge *= feetPerMetre;
    field.fluid.cavitationPressure *= psiPerPascal;
    for (double* v : {&field.fixedApertureCap, &field.shearVolumeThreshold, &field.looseNodeApertureLimit})
        *v *= inchesPerMetre;
    field.calibrationVelocity *= feetPerMetre;
    // Temperatures need the offset as well as the factor, so they go through a function: 85 C is
    // 185 F, and the injected fluid's 25 C is 77 F.
    field.initialRockTemperature = celsiusToFahrenheit(model.initialRockTemperature);
    field.initialInjectedFluidTemperature = celsiusToFahrenheit(model.initialInjectedFluidTemperature);
    field.simplifiedMaxTimeStep /= secondsPerMinute;
    // The threshold is a permeability times a length, so it takes both factors, from square metres
    // to millidarcy and from metres to feet.
    field.stimulatedAreaConductivityThreshold *= millidarcyPerSquareMetre * feetPerMetre;
    HfBorehole& w = field.boreholes[0];
    // The well radius is in inches while the segment and cluster lengths below are in feet,
    // cluster radius included.
    w.radius *= inchesPerMetre;
    Segment& s = w.segments[0];
    s.start *= feetPerMetre;
    s.end *= feetPerMetre;
    ClusterSpecification& c = s.clusters[0];
    for (double* v : {&c.originEast, &c.originNorth, &c.originUp, &c.radius})
        *v *= feetPerMetre;
    // Both rows get the same treatment, the pressure row too. Times go to minutes, so a start at
    // 60 s becomes 1 and a finish at 600 s becomes 10.
    for (InjectionRate& row : w.injectionRates) {
        row.startTime /= secondsPerMinute;
        row.finishTime /= secondsPerMinute;
        row.initialValue *= bblPerMinPerCubicMetrePerSecond;
        row.finalValue *= bblPerMinPerCubicMetrePerSecond;
        row.initialProppantConcentration *= poundPerGallonPerKgPerCubicMetre;
        row.finalProppantConcentration *= poundPerGallonPerKgPerCubicMetre;
    }

    // The SI run records of one initialisation (one model at a time).
    struct Records {
        // Holds copies of everything that is compared, because the first model is destroyed before
        // the second is built.
        std::string message;
        double resolution = 0.0, gravity = 0.0, cavitation = 0.0, bulkModulus = 0.0, rockDensity = 0.0,
               particleDensity = 0.0, wellRadius = 0.0;
        double tensileStrength = 0.0, ucs = 0.0, toughness = 0.0, permeability = 0.0;
        double rockCarter = 0.0, rockSpurt = 0.0, fluidExpansion = 0.0, fluidCarter = 0.0, fluidSpurt = 0.0;
        double boreholeRadius = 0.0, clusterRadius = 0.0, networkParticleDensity = 0.0;
        std::vector<std::pair<std::string, double>> runParameters;
        DVect3 clusterCentre, zoneSize;
        int64_t nodes = 0;
        std::vector<InjectionRate> stageRows, wellboreRows;
        DVect3 head;
        std::vector<StageRecord> stages;
    };
    std::vector<Records> runs;
    // The SI project runs first and the field copy second, which fixes the meaning of runs[0] and
    // runs[1] below.
    for (ModelData* m : {&model, &field}) {
        global.reset();
        report.stages.clear();
        global = std::make_unique<Global>(&out);
        Records r;
        try {
            ModelBuild(*global).initialize(global->runControl(), m, false, dir.path(), {}, true, &report);
        } catch (const Exception& e) {
            // An incomplete build ends with an exception too, so the text is kept for comparison
            // and the records are still read.
            r.message = e.what();
        }
        EXPECT_TRUE(ran("Global::setupStages")) << r.message;
        // These fatal checks protect the pointer and index accesses that follow; a build that
        // stopped early ends the test here and not in a crash.
        ASSERT_NE(nullptr, global->L());
        ASSERT_NE(nullptr, global->boreholeNetwork());
        r.resolution = global->geometry().resolution;
        r.nodes = global->L()->nodeCount();
        r.gravity = global->mechanics().gravity;
        r.cavitation = global->cavitationPressure();
        r.bulkModulus = global->material(0).bulkModulus();
        r.rockDensity = global->material(0).density;
        r.particleDensity = global->proppant().particleDensity;
        r.tensileStrength = global->material(0).tensileStrength;
        r.ucs = global->material(0).ucs;
        r.toughness = global->material(0).fractureToughness;
        r.permeability = global->material(0).permeability;
        r.rockCarter = global->material(0).carterLeakoffCoefficient;
        r.rockSpurt = global->material(0).carterSpurtLossCoefficient;
        ASSERT_NE(nullptr, global->fluidNetwork());
        ASSERT_EQ(1u, global->fluidNetwork()->fluidTable_.records().size());
        const FluidRecord& fluid = global->fluidNetwork()->fluidTable_.records()[0];
        r.fluidExpansion = fluid.thermalExpansion;
        r.fluidCarter = fluid.carterCoefficient;
        r.fluidSpurt = fluid.spurtCoefficient;
        ASSERT_EQ(1u, global->L()->wells().boreholes.size());
        r.boreholeRadius = global->L()->wells().boreholes[0]->radius_;
        ASSERT_EQ(1u, global->L()->clusters().size());
        r.clusterCentre = global->L()->clusters()[0]->position_;
        r.clusterRadius = global->L()->clusters()[0]->radius_;
        r.zoneSize = global->zoneGrid().zoneSize();
        r.networkParticleDensity = global->boreholeNetwork()->particleDensity_;
        r.stageRows = global->stagePumping().schedule().rowsOf(0);
        const FluidBorehole& bore = global->boreholeNetwork()->borehole(0);
        r.wellRadius = bore.radius_;
        ASSERT_NE(nullptr, bore.node(0).schedule_);
        // Copies the rows behind the pointer, as the schedule itself goes away with the model.
        r.wellboreRows = *bore.node(0).schedule_;
        r.head = bore.node(0).position_;
        r.stages = global->stages();
        r.runParameters = {{"fixed aperture cap", global->fluid().fixedApertureCap},
                           {"shear volume threshold", global->fluid().shearVolumeThreshold},
                           {"loose node aperture limit", global->mechanics().looseNodeApertureLimit},
                           {"calibration velocity", global->calibration().calibrationVelocity},
                           {"rock temperature", global->thermal().rockTemperature},
                           {"injected fluid temperature", global->thermal().injectedFluidTemperature},
                           {"simplified max. time step", global->fluid().simplifiedMaxTimeStep},
                           {"stimulated area threshold", global->mechanics().stimulatedAreaThreshold}};
        runs.push_back(r);
    }
    const Records& si = runs[0];
    const Records& fu = runs[1];
    // Both runs must end in the same way, be it without a message or with the same stages waiting.
    EXPECT_EQ(si.message, fu.message);

    // Purely relative, without the floor that expectNear has, so that values such as a
    // permeability of 1e-18 are really compared. The price is that an expected 0 demands an exact
    // 0.
    auto near = [](double expected, double actual, const std::string& what) {
        EXPECT_NEAR(expected, actual, 1e-7 * std::fabs(expected)) << what;
    };
    near(si.resolution, fu.resolution, "resolution");
    EXPECT_EQ(si.nodes, fu.nodes);
    near(si.gravity, fu.gravity, "gravity");
    near(si.cavitation, fu.cavitation, "cavitation pressure");
    near(si.bulkModulus, fu.bulkModulus, "bulk modulus");
    near(si.rockDensity, fu.rockDensity, "rock density");
    near(si.particleDensity, fu.particleDensity, "particle density");
    near(si.wellRadius, fu.wellRadius, "well radius");
    near(si.tensileStrength, fu.tensileStrength, "tensile strength");
    EXPECT_NEAR(si.ucs, fu.ucs, 3e-6 * si.ucs) << "UCS, entered in MPa";
    near(si.toughness, fu.toughness, "fracture toughness");
    near(si.permeability, fu.permeability, "permeability");
    near(si.rockCarter, fu.rockCarter, "rock Carter leak-off");
    near(si.rockSpurt, fu.rockSpurt, "rock spurt loss");
    near(si.fluidExpansion, fu.fluidExpansion, "fluid thermal expansion");
    near(si.fluidCarter, fu.fluidCarter, "fluid Carter leak-off");
    near(si.fluidSpurt, fu.fluidSpurt, "fluid spurt loss");
    // Comparing the runs with each other would miss an error that they share, so a few SI records
    // are also held against the entered numbers.
    EXPECT_EQ(2e-5, si.rockCarter);
    EXPECT_EQ(2.07e-4, si.fluidExpansion);
    near(si.boreholeRadius, fu.boreholeRadius, "lattice borehole radius");
    near(si.clusterRadius, fu.clusterRadius, "cluster radius");
    near(si.networkParticleDensity, fu.networkParticleDensity, "wellbore particle density");
    EXPECT_EQ(0.5, si.zoneSize.x()) << "the SI project's grid edge as entered";
    for (int a = 0; a < 3; ++a) {
        // Positions use an absolute tolerance, since a coordinate can be 0 and a relative bound
        // would then leave no room for rounding.
        EXPECT_NEAR(si.clusterCentre[a], fu.clusterCentre[a], 1e-7) << "cluster centre, m";
        near(si.zoneSize[a], fu.zoneSize[a], "zone size");
    }
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(si.head[a], fu.head[a], 1e-7) << "head position, m";

    // A failed ASSERT in this lambda leaves only the lambda. It protects the indexing of the
    // second list, and the checks after the call still run.
    auto rowsNear = [&near](const std::vector<InjectionRate>& a, const std::vector<InjectionRate>& b,
                            const std::string& what) {
        ASSERT_EQ(a.size(), b.size()) << what;
        for (size_t i = 0; i < a.size(); ++i) {
            const std::string row = what + " row " + std::to_string(i);
            // The type must survive along with the numbers, as a pressure row read as a rate row
            // could still have matching values.
            EXPECT_EQ(a[i].boundaryConditionType, b[i].boundaryConditionType) << row;
            near(a[i].startTime, b[i].startTime, row + " start");
            near(a[i].finishTime, b[i].finishTime, row + " finish");
            near(a[i].initialValue, b[i].initialValue, row + " initial value");
            near(a[i].finalValue, b[i].finalValue, row + " final value");
            near(a[i].initialProppantConcentration, b[i].initialProppantConcentration, row + " initial c");
            near(a[i].finalProppantConcentration, b[i].finalProppantConcentration, row + " final c");
        }
    };
    // The stage activation's schedule, and the wellbore's: the same rows
    // (concentrations as fractions there) with one filler before the
    // pressure row.
    rowsNear(si.stageRows, fu.stageRows, "stage schedule");
    rowsNear(si.wellboreRows, fu.wellboreRows, "wellbore schedule");
    ASSERT_EQ(2u, si.stageRows.size());
    ASSERT_EQ(3u, si.wellboreRows.size());
    EXPECT_EQ(2e6, si.stageRows[1].initialValue) << "the SI project's pressure row as stored";
    // Index 1 in the stage's rows and index 2 in the wellbore's are the same pressure row, because
    // the filler sits at index 1 of the latter.
    EXPECT_EQ(si.stageRows[1].initialValue, si.wellboreRows[2].initialValue);
    // Exact even in the field run: a second conversion of its own in either schedule would differ
    // by rounding at least.
    EXPECT_EQ(fu.stageRows[1].initialValue, fu.wellboreRows[2].initialValue) << "one copy: both read the same row";

    for (size_t i = 0; i < si.runParameters.size(); ++i)
        near(si.runParameters[i].second, fu.runParameters[i].second, si.runParameters[i].first);
    // Entry 0 is the aperture cap, so this line depends on the order in which the pairs were
    // listed above.
    EXPECT_EQ(0.003, si.runParameters[0].second) << "the SI project's aperture cap as entered";

    // Checked before the loop, which uses one index for both lists.
    ASSERT_EQ(si.stages.size(), fu.stages.size());
    for (size_t i = 0; i < si.stages.size(); ++i) {
        EXPECT_EQ(si.stages[i].name, fu.stages[i].name);
        near(si.stages[i].vol, fu.stages[i].vol, "stage volume");
    }
}

// ---- Segment resolution domains ----

TEST(SegmentResolutionDomains, aCylinderFollowsEveryClusterSegmentFinerThanTheModel) {
    // Inputs and the expected cylinder. A horizontal axis has dip 0 and the compass direction of
    // the segment, 90 for east and 0 for north; a vertical one has dip 90. The thickness is the
    // well's diameter, so a radius of 0.2 gives 0.4, and 2.4 in give 2 x 2.4 / 12 = 0.4 ft.
    struct Case {
        const char* name;
        bool fieldUnits;
        int32_t type;
        double linerThickness, linerResolution;
        DVect3 end;
        bool expected;
        double dip, dipDirection, thickness;
    } cases[] = {
        {"east", false, Segment::ClusterSegment, 0.1, 10.0, DVect3(10, 0, 0), true, 0.0, 90.0, 0.4},
        {"down", false, Segment::ClusterSegment, 0.1, 10.0, DVect3(0, 0, -10), true, 90.0, 0.0, 0.4},
        {"field units: radius in inches", true, Segment::ClusterSegment, 0.1, 10.0, DVect3(0, 10, 0), true, 0.0, 0.0,
         2.0 * 2.4 / 12.0},
        {"as fine as the model", false, Segment::ClusterSegment, 0.1, 20.0, DVect3(10, 0, 0), false, 0, 0, 0},
        {"no liner thickness", false, Segment::ClusterSegment, 0.0, 10.0, DVect3(10, 0, 0), false, 0, 0, 0},
        {"open hole", false, Segment::OpenHole, 0.1, 10.0, DVect3(10, 0, 0), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData model;
        model.useFieldUnits = c.fieldUnits;
        // The liner resolution is compared with this value: 10 is finer and gives a domain, while
        // 20 is equal and gives none.
        model.modelResolution = 20.0;
        model.flatJointModelActive = true;
        model.flatJointDiskRadiusMultiplier = 0.7;
        model.flatJointContactPoints = 5;
        HfBorehole well;
        well.radius = c.fieldUnits ? 2.4 : 0.2;
        well.usesGlobalCoordinate = true;
        Segment segment;
        segment.type = c.type;
        segment.linerThickness = c.linerThickness;
        segment.linerResolution = c.linerResolution;
        segment.end = c.end;
        well.segments.push_back(segment);
        model.boreholes.push_back(well);

        Global global(nullptr);
        // Starts with one entry, so that appending can be told from replacing: the result must
        // have two entries, or still one when the segment doesn't qualify.
        std::vector<ResolutionSpecification> domains(1); // the caller's domains stay first
        ModelBuild(global).addSegmentResolutionDomains(model, domains);
        ASSERT_EQ(c.expected ? 2u : 1u, domains.size());
        if (!c.expected) continue;
        const ResolutionSpecification& d = domains[1];
        // The segment's start is left at its default, so the cylinder begins at the origin, and
        // its length is that of the end vector, 10.
        EXPECT_EQ(DVect3(), d.origin);
        EXPECT_NEAR(c.dip, d.dip, 1e-12);
        EXPECT_NEAR(c.dipDirection, d.dipDirection, 1e-12);
        EXPECT_NEAR(c.thickness, d.thickness, 1e-12);
        EXPECT_EQ(10.0, d.length);
        EXPECT_EQ(360.0, d.width);
        EXPECT_EQ(ResolutionSpecification::Cylinder, d.shape);
        EXPECT_EQ(ResolutionSpecification::ClosedVolume, d.seamType);
        // Taken from the segment's liner, while the flat-joint settings below come from the model.
        EXPECT_EQ(10.0, d.localResolution);
        EXPECT_TRUE(d.usesGlobalCoordinate);
        EXPECT_TRUE(d.usesFlatJointModel);
        EXPECT_EQ(0.7, d.flatJointDiskRadiusMultiplier);
        EXPECT_EQ(5, d.flatJointNumberOfContactPoints);
    }
}

// ---- Histories ----

TEST(HistorySetup, eachTypeGoesToItsMaker) {
    // Node types become node histories on the nearest node; a definition
    // that adds no history (no fluid flow for type 7, no zone for type 77,
    // no kind of its number) keeps its column with an inactive placeholder
    // (the set-up then goes on to the seam histories).
    enum Maker { Velocity, Displacement, TotalDisplacement, None };
    struct Case {
        int32_t type;
        Maker maker;
        // Equal to the type for the low numbers but not for the later ones: type 27 gives code 29
        // and type 56 gives 58. A test of the type alone would miss that shift.
        int32_t code; // class code of the node history
    } cases[] = {
        {1, Velocity, 1},
        {3, Velocity, 3},
        {56, Velocity, 58},
        {4, Displacement, 4},
        {6, Displacement, 6},
        {57, Displacement, 59},
        {27, TotalDisplacement, 29},
        {29, TotalDisplacement, 31},
        {7, None, 0},
        {77, None, 0},
        {14, None, 0},
        {15, None, 0},
        {18, None, 0},
        {24, None, 0},
        {45, None, 0},
        {46, None, 0},
        {0, None, 0},
        {78, None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        ModelData model;
        History definition;
        // The cast lets the table pass numbers such as 0 and 78 that have no history kind, which
        // is one of the situations to be covered.
        definition.type = static_cast<History::HistType>(c.type);
        definition.location = DVect3(2, 0, 0);
        model.histories.push_back(definition);
        Global global(nullptr);
        auto* lattice = newLattice(nullptr);
        global.adoptLattice(lattice);
        // The history is placed at x = 2. The nodes lie 2, 0.1 and 3 away from it, so the nearest
        // is the middle one, with index 1; taking the first or the last would be noticed.
        for (const DVect3& p : {DVect3(0, 0, 0), DVect3(1.9, 0, 0), DVect3(5, 0, 0)}) {
            Node* n = new Node;
            n->pos() = p;
            lattice->nodeArray().push_back(n);
        }
        QString missing;
        try {
            ModelBuild(global).setupHistories(model);
        } catch (const StageUnavailable& e) {
            // The exception is remembered and not failed on at once, because the histories must
            // already be in place when a later step is found missing.
            missing = e.operation();
        }
        const Hist_base* h = global.histories()->firstHistory();
        EXPECT_TRUE(missing.isEmpty() || missing == "Lattice::prepareSeamHistories") << qPrintable(missing);
        ASSERT_NE(nullptr, h);
        // One definition must give one column. An extra history would shift the columns after it.
        EXPECT_EQ(nullptr, h->next());
        if (c.maker == None) {
            // Code 13 marks the placeholder. These rows end here, since the placeholder has no
            // node to check.
            EXPECT_EQ(13, h->code());
            EXPECT_FALSE(h->isActive());
            continue;
        }
        EXPECT_EQ(c.code, h->code());
        EXPECT_TRUE(h->isActive());
        const auto* node = dynamic_cast<const NodeHist*>(h);
        ASSERT_NE(nullptr, node);
        EXPECT_EQ(1, node->nodeIndex());
        // The classes are told apart by dynamic_cast because all three are node histories and pass
        // the cast above alike.
        const bool rightKind = c.maker == Velocity       ? dynamic_cast<const VelHist*>(h) != nullptr
                               : c.maker == Displacement ? dynamic_cast<const DispHist*>(h) != nullptr
                                                         : dynamic_cast<const TotalDispHist*>(h) != nullptr;
        EXPECT_TRUE(rightKind);
    }
}

// ---- Reference minimum stress ----

namespace {

// A rectangular closed-volume seam (2 m or ft per side, centred on centre)
// with its principal stresses; stress active.
Seam* boxSeam(const DVect3& centre, double minimum, bool stressActive = true) {
    // A box that reaches 1 unit from its centre on each axis. The three stresses are spaced by 10,
    // so a minimum of 4 gives 24, 14 and 4, and picking the wrong principal stress changes the
    // result visibly.
    auto* seam = new Seam;
    seam->setSeamType(Seam::ClosedVolume);
    seam->setShape(Seam::Rectangular);
    seam->setOrigin(centre);
    seam->setLength(2.0);
    seam->setWidth(2.0);
    seam->setThickness(2.0);
    seam->setStressActive(stressActive);
    seam->setSigmas(DVect3(minimum + 20.0, 0, 0), DVect3(minimum + 10.0, 0, 0), DVect3(minimum, 0, 0));
    return seam;
}

} // namespace

TEST(ReferenceMinimumStress, lowestPrincipalStressLoweredBySeamsAroundTheWell) {
    struct Case {
        const char* name;
        bool fieldUnits;
        Seam* seam; // null: none; owned by the model
        DVect3 referencePoint;
        // The lowest principal stress minus the project's reference of 2, then converted: 10 - 2 =
        // 8 MPa without a seam, and 4 - 2 = 2 MPa where a seam applies. Field rows read the same
        // numbers as psi.
        double expected; // Pa
    };
    // A plane 1 unit thick at z = -5, the depth of the well segment's end. It has no sides, so
    // only the depth decides whether it applies.
    auto plane = [] {
        auto* seam = new Seam;
        seam->setSeamType(Seam::InfinitePlane);
        seam->setOrigin(DVect3(0, 0, -5));
        seam->setThickness(1.0);
        seam->setStressActive(true);
        seam->setSigmas(DVect3(9, 0, 0), DVect3(8, 0, 0), DVect3(4, 0, 0));
        return seam;
    };
    // Given in global coordinates: with the reference point at x = 100, the centre at 95 becomes
    // -5 in the model, the same place as the other boxes.
    auto global = [] {
        Seam* seam = boxSeam(DVect3(95, 0, -5), 4.0);
        seam->setUsesGlobalCoordinate(true);
        return seam;
    };
    Case cases[] = {
        {"no seam", false, nullptr, DVect3(), 8e6},
        {"field units", true, nullptr, DVect3(), 8.0 * 6894.757},
        {"box around the well", false, boxSeam(DVect3(-5, 0, -5), 4.0), DVect3(), 2e6},
        {"box around the well, field units", true, boxSeam(DVect3(-5, 0, -5), 4.0), DVect3(), 2.0 * 6894.757},
        {"stress not active", false, boxSeam(DVect3(-5, 0, -5), 4.0, false), DVect3(), 8e6},
        {"higher seam stress", false, boxSeam(DVect3(-5, 0, -5), 15.0), DVect3(), 8e6},
        {"box away from the well", false, boxSeam(DVect3(-50, 0, -50), 4.0), DVect3(), 8e6},
        {"plane through the well", false, plane(), DVect3(), 2e6},
        {"box in global coordinates", false, global(), DVect3(100, 0, 0), 2e6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelData model;
        model.useFieldUnits = c.fieldUnits;
        model.overrideMinStressReference = 2.0;
        // The first component is the magnitude that counts here. Of 30, 20 and 10 the last is the
        // lowest, so a seam has to offer less than 10 to change the result; the one with 15
        // doesn't.
        model.sigma1 = DVect3(30, 0, 90);
        model.sigma2 = DVect3(20, 0, 0);
        model.sigma3 = DVect3(10, 90, 0);
        model.referencePoint = c.referencePoint;
        // The rows without a seam hold a null pointer, which must not get into the model's list.
        if (c.seam) model.seams.push_back(c.seam);
        HfBorehole well;
        Segment segment;
        // The segment starts outside the box around (-5, 0, -5) and ends at its centre, while the
        // box at -50 lies clear of both ends.
        segment.start = DVect3(-10, 0, -10);
        segment.end = DVect3(-5, 0, -5);
        well.segments.push_back(segment);
        model.boreholes.push_back(well);

        Global g(nullptr);
        ModelBuild(g).computeReferenceMinimumStress(model);
        EXPECT_NEAR(c.expected, g.mechanics().referenceMinimumStress, 1e-6);
    }
}

// ---- Time steps ----

TEST(TimeSteps, aLatticeWithoutSpringsLeavesTheTimeStep) {
    Global global(nullptr);
    global.adoptLattice(newLattice(nullptr));
    // A recognisable value, so that a step written by mistake, a zero included, would show below.
    global.clock().timeStep = 5e-6;
    try {
        // Two endings are accepted, a normal return and a missing stage. What counts is that
        // neither of them touches the clock.
        global.computeTimestep(false); // an empty lattice gives no positive step
    } catch (const StageUnavailable&) {
    }
    EXPECT_EQ(5e-6, global.clock().timeStep);
    // Without a sub-lattice the answer is 0 and not an error, and the last check makes sure that
    // this 0 isn't written to the clock.
    EXPECT_EQ(0.0, global.computeSubLatticeTimestep(false)); // no sub-lattice
    EXPECT_EQ(5e-6, global.clock().timeStep);
}
