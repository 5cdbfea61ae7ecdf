/*
 * Checks the model object that exists once per process: its lifetime, its default values, what its
 * readers and setters do with and without a lattice, and its geometry helpers. Each test creates
 * its own Global and must release it before the next one starts, because a second live instance
 * throws. Many tests write through the concrete class and read through the IGlobal interface, or
 * the other way round, so that both views are tied to the same state. Destruction is observed from
 * outside, through a recording output sink and a Qt message handler. The last test covers the
 * owning pointer by itself, with small types that log their own deletion.
 */
#include "../core/ProgressOutputSupport.h"
#include "cycle/LatticeParts.h"
#include "events/AEContainer.h"

#include "../cycle/DomainScope.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/IMPIDomain.h"
#include "core/OwnedPart.h"
#include "core/ProcessDomain.h"
#include "cycle/ModelBuild.h"
#include "fluid/IFBoreholeContainer.h"
#include "fluid/IFJointContainer.h"
#include "fluid/PumpingState.h"
#include "fluid/SimplifiedLogic.h"
#include "fluid/StagePumping.h"
#include "history/IHistoryContainer.h"
#include "model/ModelData.h"
#include "zones/IGrid.h"

#include "gorsk/Exception.h"
#include "gorsk/Random.h"
#include "morvel/IKernelOutput.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using namespace morvellattice;
using progresstest::RecordingOutput;

namespace {

// The least a process domain has to answer here: it is initialized and owns no nodes. Installing
// it makes the ghost layer width depend on the resolution instead of being zero.
class FakeDomain : public morvelxd::IMPIDomain {
public:
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return 0; }
};

FakeDomain fakeDomain;

} // namespace

TEST(GlobalSingleton, refusesASecondModelAndKeepsTheFirst) {
    // Held by pointer so that the test can end the model's life midway and look at what follows.
    auto first = std::make_unique<Global>(nullptr);
    try {
        Global second(nullptr);
        FAIL() << "a second model was constructed";
    } catch (const Exception& e) {
        // The text is compared literally, including its spelling, so a change to the message has
        // to be made in both places.
        EXPECT_STREQ("Global is a singleton class, cannot be instanciated more than once!", e.what());
    }
    // The failed construction must leave the registered instance alone. Clearing it on the way out
    // would orphan the first model.
    EXPECT_EQ(first.get(), Global::instance());

    first.reset();
    EXPECT_EQ(nullptr, Global::instance());
    // Destruction frees the slot, so the rule is one model at a time and not one per run of the
    // process. The other tests depend on this.
    Global again(nullptr);
    EXPECT_EQ(&again, Global::instance());
}

namespace {
// At namespace scope because Qt takes a plain function pointer as its handler, which leaves no
// place for captured state.
int qtMessages = 0;
void countQtMessage(QtMsgType, const QMessageLogContext&, const QString&) { ++qtMessages; }
} // namespace

// Nothing goes through Qt's logging: a model may be destroyed by the exit
// handlers, after Qt's statics.
TEST(GlobalDestruction, emptyModelReportsItsStagesInOrderAndClosesTheLine) {
    RecordingOutput out;
    auto g = std::make_unique<Global>(&out);
    g->getSubLatticeZoneGrid(); // an extra owned grid must go quietly
    // Gives the destructor a material table with an owned name to release, which must produce
    // neither a progress call nor a log message.
    g->resetMaterialTable(2);
    g->material(0).setName("granite");
    // Nothing may have been reported so far; the exact list compared below would otherwise contain
    // calls from the setup.
    EXPECT_TRUE(out.calls.empty());
    qtMessages = 0;
    // The handler is installed just around the destruction and the previous one put back, so that
    // messages from other tests are neither counted nor lost.
    const QtMessageHandler previous = qInstallMessageHandler(&countQtMessage);
    g.reset();
    qInstallMessageHandler(previous);
    EXPECT_EQ(0, qtMessages);

    // The whole sequence is compared, so a missing, additional or reordered stage fails. Stages
    // open with -1, and a single 101 with empty text closes the line after the last of them.
    const std::vector<std::pair<int, QString>> expected = {
        {-1, "Deleting Lattice"},     {-1, "Deleting Excludes"}, {-1, "Deleting Histories"},
        {-1, "Deleting Fluid Joint"}, {101, QString()},
    };
    EXPECT_EQ(expected, out.calls);
    EXPECT_EQ(nullptr, Global::instance());
}

TEST(GlobalDestruction, deletesTheLatticeUnderItsOwnLine) {
    RecordingOutput out;
    auto g = std::make_unique<Global>(&out);
    g->adoptLattice(newLattice(&out));
    g.reset();

    // Whatever the lattice reports of itself lies between its line and the next.
    ASSERT_FALSE(out.calls.empty());
    EXPECT_EQ(std::make_pair(-1, QString("Deleting Lattice")), out.calls.front());
    // Zero doubles as "not found". Index 0 belongs to the opening lattice line, so a message that
    // never came leaves its index at 0 and fails the comparisons below.
    size_t excludes = 0, latticeDone = 0;
    for (size_t i = 0; i < out.calls.size(); ++i) {
        if (out.calls[i].second == "Deleting Excludes") excludes = i;
        if (out.calls[i].second == "Finishing deleting lattice") latticeDone = i;
    }
    EXPECT_GT(latticeDone, 0u);
    // The lattice has to be finished before the next stage is announced. The messages in between
    // are left open, since they are the lattice's own.
    EXPECT_GT(excludes, latticeDone);
    EXPECT_EQ(std::make_pair(101, QString()), out.calls.back());
}

TEST(GlobalDestruction, withoutOutputSinkNothingIsSent) {
    auto g = std::make_unique<Global>(nullptr);
    RecordingOutput out;
    // The sink is set and then removed again, so the destructor must go by the current setting and
    // not by a sink it was once given.
    g->setOutput(&out);
    g->setOutput(nullptr);
    g.reset();
    EXPECT_TRUE(out.calls.empty());
}

TEST(GlobalDefaults, readersSeeTheDocumentedValues) {
    Global g(nullptr);
    // Reading through the interface checks the values its callers get, not merely the fields
    // behind them.
    IGlobal& r = g;
    EXPECT_DOUBLE_EQ(0.39, r.jointLengthFactor());
    EXPECT_DOUBLE_EQ(1.18, r.fluidVolumeFactor());
    EXPECT_DOUBLE_EQ(1.0, r.maxPackingFraction());
    EXPECT_DOUBLE_EQ(1e10, r.packedProppantModulus());
    EXPECT_EQ(2, r.looseNodeCriterion());
    EXPECT_DOUBLE_EQ(0.02, r.looseNodeApertureLimit());
    EXPECT_EQ(std::numeric_limits<double>::max(), r.proppantStressLimit());
    EXPECT_DOUBLE_EQ(1500.0, r.fluidDensity(false));
    // The flag multiplies the same density by this factor, giving about 93.64 instead of 1500. The
    // tolerance allows for rounding in the product.
    EXPECT_NEAR(1500.0 * 0.062427961, r.fluidDensity(true), 1e-12);
    EXPECT_FALSE(r.allowApertureChange());
    EXPECT_EQ(0.0, r.time());
    EXPECT_EQ(0.0, r.resolution());

    // Defaults that initialisation and the save state build on.
    EXPECT_TRUE(g.geometry().useVoronoi);
    EXPECT_DOUBLE_EQ(1.42, g.springModel().springProperty1);
    EXPECT_DOUBLE_EQ(0.56, g.constants().latticeConstantF);
    EXPECT_DOUBLE_EQ(2.82, g.springModel().springProperty3);
    EXPECT_DOUBLE_EQ(1e50, g.fluid().simplifiedMaxTimeStep);
    EXPECT_EQ(500, g.fluid().maxIterations);
    EXPECT_TRUE(g.thermal().steadyStateFirstStep);
    EXPECT_EQ(1.0, g.simplifiedLogic().relaxationFactor);
    EXPECT_EQ(0.05, g.simplifiedLogic().maxUnbalancedVolume);
    EXPECT_EQ(5, g.simplifiedLogic().maxMechanicalSteps);
    EXPECT_TRUE(g.stages().empty());
    EXPECT_EQ(nullptr, g.pumping().currentStage);
}

TEST(MaterialRecord, defaultsAndOwnedNameCopy) {
    MaterialRecord m;
    EXPECT_EQ(nullptr, m.name());
    EXPECT_EQ(3.0, m.storedValueA);
    EXPECT_EQ(-1e5, m.storedValueB);
    EXPECT_EQ(1.0, m.stiffnessAnisotropyRatio);
    EXPECT_EQ(1.0, m.strengthAnisotropyRatio);
    EXPECT_EQ(1.0, m.toughnessAnisotropyRatio);
    EXPECT_EQ(0.0, m.setupConstant);
    EXPECT_TRUE(m.variabilityDistribution.empty());

    char source[] = "shale";
    m.setName(source);
    // Changing the source afterwards shows that the record holds a copy: with a stored pointer the
    // name would now read "Xhale".
    source[0] = 'X';
    EXPECT_STREQ("shale", m.name());
    // A null name is valid and clears the earlier one, returning the record to its initial unnamed
    // state.
    m.setName(nullptr);
    EXPECT_EQ(nullptr, m.name());
}

TEST(GlobalMaterials, gettersReadTheTableAndRefuseIndicesOutsideIt) {
    Global g(nullptr);
    g.resetMaterialTable(2);
    EXPECT_EQ(2, g.materialCount());
    MaterialRecord& m = g.material(1);
    m.setName("sandstone");
    // The accessor returns a reference, so this writes into the table. The bulk modulus is read
    // back below as element 0 of the elasticity and the shear modulus as element 1.
    m.bulkModulus() = 2e10;
    m.shearModulus() = 1e10;
    m.tensileStrength = 3e6;
    m.ucs = 5e7;
    m.fractureToughness = 1.5e6;
    m.density = 2650.0;

    const IGlobal& r = g;
    EXPECT_STREQ("sandstone", r.materialName(1));
    // An unnamed material yields null, which differs from an index outside the table: that one
    // throws.
    EXPECT_EQ(nullptr, r.materialName(0));
    EXPECT_EQ(2e10, r.materialElasticity(1)[0]);
    EXPECT_EQ(1e10, r.materialElasticity(1)[1]);
    EXPECT_EQ(3e6, r.materialTensileStrength(1));
    EXPECT_EQ(5e7, r.materialUCS(1));
    EXPECT_EQ(1.5e6, r.materialToughness(1));
    EXPECT_EQ(2650.0, r.materialDensity(1));

    // With two records the valid indices are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(r.materialDensity(2), Exception);
    EXPECT_THROW(r.materialName(-1), Exception);
    EXPECT_THROW(g.resetMaterialTable(-1), Exception);

    // An empty table is allowed, unlike a negative count, and then even index 0 is refused.
    g.resetMaterialTable(0);
    EXPECT_EQ(0, g.materialCount());
    EXPECT_THROW(r.materialDensity(0), Exception);
}

TEST(GlobalEmptyModel, everyReaderSlotAnswers) {
    Global g(nullptr);
    IGlobal& r = g;

    EXPECT_EQ(nullptr, r.getLattice());
    EXPECT_EQ(nullptr, r.getSubLattice());
    EXPECT_EQ(nullptr, r.getFluidJoints());
    EXPECT_EQ(nullptr, r.getBoreholes());
    EXPECT_TRUE(r.isModelReady());
    // The addresses are compared, not the values: both readers return a reference to the same
    // number, so a change to one is seen through the other.
    EXPECT_EQ(&r.resolution(), &r.finestResolution());
    EXPECT_EQ(0.0, r.cavitationPressure());
    EXPECT_EQ(0.0, r.shearVolumeThreshold());
    EXPECT_EQ(DVect3(), r.extentMin());
    EXPECT_EQ(DVect3(), r.extentMax());

    IHistoryContainer* h = r.getHistories();
    ASSERT_NE(nullptr, h);
    EXPECT_EQ(0, h->numPerRecord());
    EXPECT_EQ(0, h->numRecords());
    // A marker value. Reading a record from the empty history must leave the caller's buffer as it
    // was.
    double buffer[1] = {7.0};
    h->getRecord(0, buffer, 0);
    EXPECT_EQ(7.0, buffer[0]);

    // Unlike the lattice and the fluid parts, the grids are there even in an empty model. They
    // answer with zero counts, -1 for a zone that is not found and null for a node, so callers
    // need no null check for the grid itself.
    IGrid* zones = r.getZoneGrid();
    ASSERT_NE(nullptr, zones);
    EXPECT_EQ(0, zones->zoneCount());
    EXPECT_EQ(-1, zones->locateZone(DVect3(0, 0, 0)));
    EXPECT_EQ(0, zones->nodeCount());
    EXPECT_EQ(nullptr, zones->node(0));
    EXPECT_EQ(QString("Operation not supported in this type of grid"), zones->checkConnectivity(nullptr, nullptr));
    IGrid* sub = r.getSubLatticeZoneGrid();
    ASSERT_NE(nullptr, sub);
    EXPECT_NE(zones, sub);
    // The second call must return the grid made before and not create another, so that pointers
    // obtained earlier stay usable.
    EXPECT_EQ(sub, r.getSubLatticeZoneGrid());

    EXPECT_FALSE(r.isMicroseismicityActive());
    // Without a lattice the request has no effect, and it is not remembered either: the flag still
    // reads false.
    r.setMicroseismicityActive(true);
    EXPECT_FALSE(r.isMicroseismicityActive());

    EXPECT_EQ(QStringList{"Cannot initialize sink. Fluid Simulation not active"}, r.initializeSink());
    // These three calls have no result to check. They must simply return when the parts they act
    // on are absent.
    r.deactivateSubLatticeZones();
    r.activateSubLattice(true);
    r.updateConductivityTable("curve");

    g.geometry().longestSpringLength = 4.0;
    // The stored 4.0 is held back while there is no lattice. The next test walks through the
    // conditions under which it becomes visible.
    EXPECT_EQ(0.0, r.longestSpringLength());

    EXPECT_FALSE(g.isSubLatticeActive());
    EXPECT_TRUE(g.resetPressure(false, false, false, 0, false, "All", 1.0, 1.0, 0.0, 0.0).isNull());
    EXPECT_FALSE(g.activateSubLatticeZones(true, -1, 1, -1, 1, -1, 1));
    g.stagePumping().rebuildInjectionSchedule(g.L() ? g.L()->runSettings().modelData : nullptr, g.boreholeNetwork(), 0);
    EXPECT_TRUE(g.pipeIndex().empty());
}

TEST(GlobalWithLattice, microseismicityAndLongestSpringFollowTheLattice) {
    Global g(nullptr);
    ModelData model;
    Lattice* lattice = newLattice(nullptr);
    // The model takes the lattice over. The raw pointer stays usable because the model lives until
    // the end of the test.
    g.adoptLattice(lattice);
    IGlobal& r = g;
    EXPECT_EQ(static_cast<ILattice*>(lattice), r.getLattice());
    EXPECT_EQ(lattice, g.L());

    r.setMicroseismicityActive(true);
    EXPECT_TRUE(lattice->acousticEmission().active_);
    EXPECT_TRUE(r.isMicroseismicityActive());
    r.setMicroseismicityActive(false);
    EXPECT_FALSE(r.isMicroseismicityActive());

    g.geometry().longestSpringLength = 1.25;
    EXPECT_EQ(0.0, r.longestSpringLength()); // lattice without model description
    // A model description by itself is not enough; the length appears once that description also
    // has its subgrid switched on.
    lattice->bindModelData(&model);
    EXPECT_EQ(0.0, r.longestSpringLength());
    model.subgridActive = true;
    EXPECT_EQ(1.25, r.longestSpringLength());
    // The description was declared after the model and is destroyed first. Unbinding it keeps the
    // lattice from holding a dangling pointer during its own destruction.
    lattice->bindModelData(nullptr);
}

TEST(GlobalEmptyModel, settersReachTheValuesReadersSee) {
    Global g(nullptr);
    IGlobal& r = g;
    r.setTime(12.5);
    r.setAllowApertureChange(true);
    r.setProppantStressLimit(4e7);
    r.setFluidTimeStepFactor(0.7);
    r.setSimplifiedMaxTimeStep(60.0);
    r.setAdvectionTimeStepFactor(0.3);
    r.setPressureDropRelaxationFactor(2e-3);
    r.setSimplifiedRelaxationFactor(0.8);
    r.setImplicitConvergenceFactor(1e-6);
    r.setFluidStepsPerConduction(9.0);
    // Non-zero marks in the last two entries, so that being left alone can be told from being
    // reset to zero.
    g.fluid().fluidValues[2] = 5.0;
    g.fluid().fluidValues[3] = 6.0;
    r.resetFluidValues(3.0);

    EXPECT_EQ(12.5, r.time());
    EXPECT_TRUE(r.allowApertureChange());
    EXPECT_EQ(4e7, r.proppantStressLimit());
    EXPECT_EQ(0.7, g.fluid().fluidTimeStepFactor);
    EXPECT_EQ(60.0, g.fluid().simplifiedMaxTimeStep);
    EXPECT_EQ(0.3, g.thermal().advectionTimeStepFactor);
    EXPECT_EQ(2e-3, g.fluid().pressureDropRelaxation);
    EXPECT_EQ(0.8, g.simplifiedLogic().relaxationFactor);
    EXPECT_EQ(1e-6, g.fluid().convergenceCriterion);
    EXPECT_EQ(9.0, g.thermal().fluidStepsPerConduction);
    // Without fluid network the current fluid's value is unknown: the last
    // two stay as they were.
    EXPECT_EQ(3.0, g.fluid().fluidValues[0]);
    EXPECT_EQ(0.0, g.fluid().fluidValues[1]);
    EXPECT_EQ(5.0, g.fluid().fluidValues[2]);
    EXPECT_EQ(6.0, g.fluid().fluidValues[3]);
}

TEST(GlobalEmptyModel, maxMechanicalStepsTruncateTowardZeroInsideIntRange) {
    Global g(nullptr);
    // Values within the range lose their fraction, so -2.7 gives -2 and not -3. Converting NaN or
    // a value beyond int32_t directly is undefined in C++, hence the fixed results: 0 for NaN and
    // the nearest limit for 1e12 and -1e12.
    const std::vector<std::pair<double, int32_t>> cases = {
        {7.9, 7},
        {-2.7, -2},
        {0.4, 0},
        {std::nan(""), 0},
        {1e12, std::numeric_limits<int32_t>::max()},
        {-1e12, std::numeric_limits<int32_t>::min()},
    };
    for (const auto& c : cases) {
        g.setSimplifiedMaxMechanicalSteps(c.first);
        EXPECT_EQ(c.second, g.simplifiedLogic().maxMechanicalSteps) << c.first;
    }
}

TEST(GlobalEmptyModel, operationsOfAbsentSubsystemsRaiseClearly) {
    Global g(nullptr);
    ModelData model;
    // An empty model has no lattice to initialize. The caller is to get an Exception it can
    // handle.
    EXPECT_THROW(ModelBuild(g).initialize(g.runControl(), &model, false, QString(), {}, true), Exception);
}

TEST(GlobalGhostLayer, followsConfiguredWidthDomainAndLongestSpring) {
    Global g(nullptr);
    g.geometry().resolution = 0.25;
    EXPECT_EQ(0.0, g.ghostLayerWidth()); // single process

    LatticeInterface facade;
    // Links the model to the facade's settings, so that the later setEpsilon calls reach
    // ghostLayerWidth without attaching again.
    g.attachRunControl(facade.runControl());
    EXPECT_EQ(0.0, g.ghostLayerWidth()); // a facade without a process domain
    // Held by pointer because the domain has to disappear midway while the model and the facade
    // live on.
    auto domainScope = std::make_unique<facadetest::DomainScope>(&fakeDomain);
    EXPECT_DOUBLE_EQ(0.75, g.ghostLayerWidth()); // Voronoi: 3 resolutions
    g.geometry().useVoronoi = false;
    EXPECT_DOUBLE_EQ(0.5, g.ghostLayerWidth());
    g.geometry().longestSpringLength = 0.4;
    // The longest spring of 0.4 now exceeds the resolution of 0.25 and takes its place in the
    // product: 2 x 0.4 = 0.8.
    EXPECT_DOUBLE_EQ(0.8, g.ghostLayerWidth());

    // The facade's epsilon, when positive, is the width.
    facade.setEpsilon(0.5);
    EXPECT_DOUBLE_EQ(0.5, g.ghostLayerWidth());
    domainScope.reset();
    // A configured width applies even without a process domain; the domain matters just for the
    // computed width.
    EXPECT_DOUBLE_EQ(0.5, g.ghostLayerWidth());
    facade.setEpsilon(-1.0);
    // A negative setting returns to the computed width, which is zero again because the domain has
    // gone.
    EXPECT_EQ(0.0, g.ghostLayerWidth());
}

TEST(GlobalCoordinates, modelAndGlobalFramesAreInverse) {
    Global g(nullptr);
    ModelData model;
    model.referencePoint = DVect3(100.0, 200.0, -50.0);

    // Azimuth 90: the model's x axis points south in the global frame.
    model.azimuth = 90.0;
    DVect3 p(1.0, 0.0, 2.0);
    // The point is changed in place and its new z is also returned. Turning (1, 0, 2) by 90
    // degrees gives (0, -1, 2), and adding the reference point gives (100, 199, -48).
    const double z = g.toModelCoordinates(p, &model, true);
    EXPECT_NEAR(100.0, p.x(), 1e-12);
    EXPECT_NEAR(199.0, p.y(), 1e-12);
    EXPECT_NEAR(-48.0, p.z(), 1e-12);
    EXPECT_EQ(p.z(), z);

    const DVect3 start(3.5, -7.25, 11.0);
    // Going there and back must restore the point for no turn, an ordinary angle and one beyond
    // 180 degrees, in both unit systems. This catches a sign or unit factor applied in one
    // direction only.
    for (double azimuth : {0.0, 30.0, 271.0}) {
        for (bool field : {false, true}) {
            model.azimuth = azimuth;
            model.useFieldUnits = field;
            DVect3 q = start;
            g.toModelCoordinates(q, &model, true);
            g.fromModelCoordinates(q, &model, true);
            EXPECT_NEAR(start.x(), q.x(), 1e-9) << azimuth << field;
            EXPECT_NEAR(start.y(), q.y(), 1e-9) << azimuth << field;
            EXPECT_NEAR(start.z(), q.z(), 1e-9) << azimuth << field;
        }
    }

    // Azimuth 0 in field units: only the reference point, in metres, moves it.
    model.azimuth = 0.0;
    model.useFieldUnits = true;
    DVect3 q = start;
    g.toModelCoordinates(q, &model, true);
    // The reference point is read as feet: 100 x 0.3048 = 30.48, 200 gives 60.96 and -50 gives
    // -15.24. The point itself is not scaled.
    EXPECT_NEAR(start.x() + 30.48, q.x(), 1e-12);
    EXPECT_NEAR(start.y() + 60.96, q.y(), 1e-12);
    EXPECT_NEAR(start.z() - 15.24, q.z(), 1e-12);

    DVect3 untouched = start;
    // With the last argument false both functions leave the point as it is, and the return value
    // is simply its z.
    EXPECT_EQ(start.z(), g.toModelCoordinates(untouched, &model, false));
    g.fromModelCoordinates(untouched, &model, false);
    EXPECT_EQ(start, untouched);
}

TEST(GlobalFluidType, isWrittenIntoTheModelWithoutFluidNetwork) {
    Global g(nullptr);
    ModelData model;
    g.setFluidType("Slickwater", &model);
    // Without a fluid network the name goes straight into the description passed in, which is the
    // place to read it back from.
    EXPECT_EQ(QString("Slickwater"), model.fluid.fluidType);
}

TEST(GlobalRandomPointOnPlane, solvesTheDominantAxisAndDrawsTheOthersInTheBox) {
    Global g(nullptr);
    g.geometry().modelMin = DVect3(0.0, 0.0, 0.0);
    g.geometry().modelMax = DVect3(1.0, 2.0, 3.0);
    // The plane passes far outside the box, so only the solved coordinate
    // leaves it.
    const DVect3 point(10.0, 10.0, 10.0);
    struct Case {
        DVect3 normal;
        int solved;
    };
    // The axis with the largest absolute component is solved for, so -3 wins over 1. On a tie z
    // goes first and then x before y: (1, 1, 1) solves z and (1, 1, 0.5) solves x. Dividing by the
    // largest component also rules out a division by zero for a valid normal.
    const std::vector<Case> cases = {
        {{0, 0, 1}, 2},   {{1, 2, 3}, 2},  {{1, 1, 1}, 2},   {{2, 0, 2}, 2},
        {{1, 2, 0.5}, 1}, {{-3, 1, 1}, 0}, {{1, 1, 0.5}, 0},
    };
    // A fixed seed makes the draws repeatable.
    Random::Seed(7);
    for (const Case& c : cases) {
        for (int draw = 0; draw < 20; ++draw) {
            const DVect3 p = g.randomPointOnPlane(point, c.normal);
            EXPECT_NEAR(0.0, c.normal.dot(p - point), 1e-9);
            for (int axis = 0; axis < 3; ++axis) {
                const bool inside = p[axis] >= g.geometry().modelMin[axis] && p[axis] <= g.geometry().modelMax[axis];
                // One comparison covers both directions: the drawn coordinates must be inside the
                // box and the solved one outside. For the normal (1, 2, 3) with x = 1 and y = 2, z
                // is 10 + (9 + 16) / 3, about 18.3, far above the box's 3.
                EXPECT_EQ(axis != c.solved, inside)
                    << "normal " << c.normal.x() << " " << c.normal.y() << " " << c.normal.z() << " axis " << axis;
            }
        }
    }
    // A zero normal describes no plane and has no component to divide by.
    EXPECT_THROW(g.randomPointOnPlane(point, DVect3()), Exception);
}

namespace {
// Writes its id to a log when it is destroyed, which makes the moment and the order of deletions
// visible. The log is held by reference and must outlive the object.
struct Counted {
    explicit Counted(std::vector<int>& log, int id) : log_(log), id_(id) {}
    virtual ~Counted() { log_.push_back(id_); }
    std::vector<int>& log_;
    int id_;
};
// The second log shows that the derived destructor ran as well and not just the base part. For one
// object it is written before the base log, as C++ destroys the derived part first.
struct Derived : Counted {
    Derived(std::vector<int>& log, int id, std::vector<int>& own) : Counted(log, id), own_(own) {}
    ~Derived() override { own_.push_back(id_); }
    std::vector<int>& own_;
};
} // namespace

TEST(OwnedPart, deletesThroughTheCreatorsTypeOnResetAndDestruction) {
    std::vector<int> log, derivedLog;
    {
        OwnedPart<Counted> part;
        EXPECT_FALSE(part);
        part.reset(new Derived(log, 1, derivedLog));
        EXPECT_TRUE(part);
        EXPECT_EQ(part.get(), part.view());
        // Replacing the content deletes the old object at once; the new one has not been logged
        // yet.
        part.reset(new Counted(log, 2)); // the first goes now
        EXPECT_EQ(std::vector<int>{1}, log);
        EXPECT_EQ(std::vector<int>{1}, derivedLog);
        // Without an argument reset deletes the object and leaves the holder empty, so it can be
        // filled again.
        part.reset();
        EXPECT_EQ((std::vector<int>{1, 2}), log);
        EXPECT_EQ(nullptr, part.get());
        // Left in place on purpose: the end of the block has to delete it, which the final log
        // confirms with exactly one entry per object.
        part.reset(new Counted(log, 3));
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3}), log);
}
