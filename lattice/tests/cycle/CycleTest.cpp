// The time loop on a small rock cube held by the facade: the facade's
// refusals, the step sequence and its end, cancels, the reports and the
// same result at any thread count.

#include "cycle/FluidSubSteps.h"
#include "cycle/LatticeInterface.h"
#include "cycle/ModelBuild.h"
#include "cycle/ModelCycle.h"
#include "cycle/SimulationOptions.h"
#include "cycle/Trace.h"
#include "fluid/FaceConditions.h"

#include "../core/PoolScope.h"
#include "../core/QuietRunListener.h"
#include "../core/RockCubeSupport.h"
#include "FacadeModelSupport.h"
#include "FacadeScope.h"
#include "assembly/Global.h"
#include "assembly/InitializationReport.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "history/HistContainer.h"
#include "history/Hist_base.h"
#include "history/HistoryCodes.h"
#include "mechanics/HeatTransfer.h"
#include "model/ModelData.h"
#include "model/WellRecords.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"
#include "worrin/Timer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QMetaObject>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using namespace morvellattice;

namespace {

class RunOutput : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString& text) override { warnings << text; }
    void error(const QString& text) override { errors << text; }
    void progress(int percent, const QString& text) override { progressCalls.emplace_back(percent, text); }
    void waitNotice(const QString&) override {}

    QStringList warnings;
    QStringList errors;
    std::vector<std::pair<int, QString>> progressCalls;
};

// Debug lines of the run, kept while a capture exists.
QStringList* debugLines = nullptr;
void keepDebugLine(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (debugLines) debugLines->append(text);
}
struct DebugCapture {
    DebugCapture() {
        debugLines = &lines;
        previous = qInstallMessageHandler(&keepDebugLine);
    }
    ~DebugCapture() {
        qInstallMessageHandler(previous);
        debugLines = nullptr;
    }
    bool contains(const QString& start) const {
        for (const QString& l : lines)
            if (l.startsWith(start)) return true;
        return false;
    }
    QStringList lines;
    QtMessageHandler previous = nullptr;
};

// Signals of one cycle, in order.
struct SignalLog {
    explicit SignalLog(LatticeInterface& facade) {
        QObject::connect(&facade, &LatticeInterface::cycleStarted, [this](double d) {
            events << "started";
            duration = d;
        });
        QObject::connect(&facade, &LatticeInterface::stepCountChanged, [this](int n) { steps.push_back(n); });
        QObject::connect(&facade, &LatticeInterface::cycleCompleted, [this] { events << "completed"; });
    }
    QStringList events;
    double duration = 0.0;
    std::vector<int> steps;
};

SimulationOptions mechanicalRun(double duration) {
    SimulationOptions o;
    o.mechanical = true;
    o.duration = duration;
    o.label = QStringLiteral("Cycling");
    return o;
}

// Node positions, displacements and velocities, bit for bit.
std::vector<double> positions(const Lattice& lattice) {
    std::vector<double> p;
    for (int64_t i = 0; i < lattice.nodeCount(); ++i) {
        const Node& n = lattice.nodeAt(i);
        for (const DVect3& x : {n.pos(), n.disp(), n.vel()})
            p.insert(p.end(), {x.x(), x.y(), x.z()});
    }
    return p;
}

// The 1 m rock cube at 20 cm of the initialisation tests, built and held
// by a facade; gravity loads it, so its nodes move from the first step.
class RockCubeCycle : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QFile brick(dir.filePath("pbrick.bin"));
        ASSERT_TRUE(brick.open(QIODevice::WriteOnly));
        brick.write(rockcube::oneNodeBrick());
        brick.close();
        rockcube::describeOneRockCube(model);
        scope.facade.setHistSamplingInterval(4);
        build();
    }
    void build() {
        auto* global = new Global(&out);
        scope.facade.setGlobal(global, true);
        InitializationReport report;
        report.continuePastMissing = true;
        ModelBuild(*global).initialize(scope.facade.runControl(), &model, false, dir.path(), {}, true, &report);
        ASSERT_NE(global->L(), nullptr);
        ASSERT_GT(global->clock().computedTimeStep, 0.0);
    }
    Global& global() { return *Global::instance(); }
    // Model time and steps of a run of duration: ceil(duration / dt).
    uint32_t stepsFor(double duration) const {
        return uint32_t(std::ceil(duration / Global::instance()->clock().computedTimeStep));
    }

    QTemporaryDir dir;
    RunOutput out;
    ModelData model;
    facadetest::FacadeScope scope;
};

TEST(CycleFacade, refusesWithoutModelAndIgnoresDurationsNotAboveEpsilon) {
    facadetest::FacadeScope scope;
    SignalLog log(scope.facade);
    EXPECT_STREQ(scope.facade.cycle(1.0, false, mechanicalRun(1.0)), "Model was not initialized!");
    EXPECT_TRUE(log.events.isEmpty());
}

TEST_F(RockCubeCycle, tinyDurationsRunNothing) {
    SignalLog log(scope.facade);
    for (double duration : {0.0, 1e-20, std::numeric_limits<double>::epsilon()}) {
        SCOPED_TRACE(duration);
        EXPECT_EQ(scope.facade.cycle(1.0, false, mechanicalRun(duration)), nullptr);
        EXPECT_EQ(global().clock().stepCount, 0u);
        EXPECT_EQ(global().clock().time, 0.0);
    }
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_TRUE(log.steps.empty());
    EXPECT_EQ(global().histories()->numRecords(), 0);
}

TEST_F(RockCubeCycle, mechanicalRunStepsToTheEndTimeAndSamples) {
    SignalLog log(scope.facade);
    DebugCapture debug;
    const double dt = global().clock().computedTimeStep;
    const double duration = 10.5 * dt;
    const uint32_t steps = stepsFor(duration);
    ASSERT_EQ(steps, 11u);
    const std::vector<double> start = positions(*global().L());

    testing::internal::CaptureStdout();
    EXPECT_EQ(scope.facade.cycle(1.0, false, mechanicalRun(duration)), nullptr);
    const std::string report = testing::internal::GetCapturedStdout();

    EXPECT_EQ(global().clock().stepCount, steps);
    EXPECT_DOUBLE_EQ(global().clock().time, steps * dt);
    // Without a fluid network the step is the mechanical one, unscaled.
    EXPECT_EQ(global().clock().timeStep, dt);
    EXPECT_EQ(global().clock().massScaleFactor, 1.0);
    EXPECT_TRUE(global().run().runStarted);
    EXPECT_NE(positions(*global().L()), start); // gravity moved the free nodes

    EXPECT_EQ(log.events, QStringList({"started", "completed"}));
    EXPECT_EQ(log.duration, duration);
    std::vector<int> expected;
    for (int i = 1; i <= int(steps); ++i)
        expected.push_back(i);
    EXPECT_EQ(log.steps, expected);

    // Samples at step 1, 4 and 8, and the forced one at the end; column 0
    // is the model time.
    HistContainer& h = *global().histories();
    ASSERT_EQ(h.numRecords(), 4);
    std::vector<double> record(size_t(h.numPerRecord()));
    std::vector<double> times;
    for (int i = 0; i < h.numRecords(); ++i) {
        h.getRecord(i, record.data(), uint32_t(record.size()));
        times.push_back(record[0]);
    }
    EXPECT_EQ(times, (std::vector<double>{dt, 4 * dt, 8 * dt, 11 * dt}));

    EXPECT_TRUE(debug.contains(
        QStringLiteral("DONE. Cycling time = %1  Step Count = 11\n").arg(global().clock().time, 0, 'g')));
    EXPECT_TRUE(debug.contains(" Total cycle time =")) << debug.lines.join("|").toStdString();
    for (const char* line :
         {" FD  time                :", " MOT time                :", " Spring breakage total t= ",
          "SB update sublattice time =", " total fluid time (including pack/unpack and all-reduce fluid T-step) =",
          " Aux.info: max number of spring candidates = "})
        EXPECT_NE(report.find(line), std::string::npos) << line;
    // The timers were taken and cleared.
    EXPECT_EQ(morvel::Timer::total("MOT time"), 0.0);
}

TEST_F(RockCubeCycle, aSecondCycleGoesOnFromTheModelTime) {
    const double dt = global().clock().computedTimeStep;
    scope.facade.cycle(1.0, false, mechanicalRun(3 * dt - dt / 2));
    const double t1 = global().clock().time;
    scope.facade.cycle(1.0, false, mechanicalRun(2 * dt - dt / 2));
    EXPECT_EQ(global().clock().stepCount, 2u); // restarts every cycle
    EXPECT_DOUBLE_EQ(global().clock().time, t1 + 2 * dt);
}

TEST_F(RockCubeCycle, cancelBeforeTheFirstStepStillEndsTheCycle) {
    SignalLog log(scope.facade);
    scope.facade.setCanceled(true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(scope.facade.cycle(1.0, false, mechanicalRun(1.0)), nullptr);
    const std::string report = testing::internal::GetCapturedStdout();
    EXPECT_EQ(global().clock().stepCount, 0u);
    EXPECT_EQ(global().clock().time, 0.0);
    EXPECT_EQ(global().histories()->numRecords(), 1); // the forced sample
    EXPECT_EQ(log.events, QStringList({"started", "completed"}));
    EXPECT_TRUE(log.steps.empty());
    EXPECT_NE(report.find(" Aux.info:"), std::string::npos);
    EXPECT_TRUE(scope.facade.canceled());
}

// The Stop action reaches the run as an event posted from another thread;
// the loop sees it at its next event check, within the step.
TEST_F(RockCubeCycle, cancelFromAnotherThreadStopsWithinOneStep) {
    LatticeInterface& facade = scope.facade;
    const int stopAt = 5;
    QObject::connect(&facade, &LatticeInterface::stepCountChanged, [&facade](int n) {
        if (n != stopAt) return;
        std::thread stop([&facade] {
            QMetaObject::invokeMethod(
                &facade, [&facade] { facade.setCanceled(true); }, Qt::QueuedConnection);
        });
        stop.join();
    });
    facade.cycle(1.0, false, mechanicalRun(1e6 * global().clock().computedTimeStep));
    EXPECT_EQ(global().clock().stepCount, uint32_t(stopAt));
}

// A step that would not advance the model time ends the run with an
// Exception instead of repeating for ever; no timer stays running or keeps
// a total for the next run's report.
TEST_F(RockCubeCycle, aStepWithoutTimeStepIsRefused) {
    global().clock().computedTimeStep = 0.0;
    try {
        scope.facade.cycle(1.0, false, mechanicalRun(1.0));
        ADD_FAILURE() << "cycled without a time step";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Time step 0 s at step 1 of the cycle: the model time cannot advance");
    }
    for (const std::string& name : morvel::Timer::names())
        EXPECT_EQ(morvel::Timer::total(name), 0.0) << name;
}

TEST_F(RockCubeCycle, resultsFileIsNotCycled) {
    global().run().resultsFile = true;
    SignalLog log(scope.facade);
    EXPECT_EQ(scope.facade.cycle(1.0, false, mechanicalRun(1.0)), nullptr);
    EXPECT_EQ(out.warnings, QStringList{"Cannot cycle a results file"});
    EXPECT_TRUE(log.events.isEmpty());
    EXPECT_EQ(global().clock().stepCount, 0u);
}

TEST_F(RockCubeCycle, traceIntervalZeroWritesNoTraceAndThermalTraceFollowsTheInterval) {
    SimulationOptions o = mechanicalRun(6.5 * global().clock().computedTimeStep);
    {
        DebugCapture debug;
        scope.facade.cycle(1.0, false, o);
        EXPECT_FALSE(debug.contains("Thermal:"));
    }
    Trace::instance()->interval = 3;
    Global& g = global();
    g.clock().stepCount = 3;
    DebugCapture debug;
    o.thermal = true;
    g.L()->statistics().stepClocks[1] = 2.5e-3;
    ModelCycle(g).writeTrace(o, 42.0);
    EXPECT_EQ(debug.lines,
              QStringList{"Thermal: Rank= 0  stepCount= 3  completed= 42 %  Time= " +
                          QString::number(g.clock().time, 'e', 5) + "  Conduction Time Step = 2.500000e-03"});
}

TEST_F(RockCubeCycle, equilibriumFallsDueOnceTheFrequencyHasPassed) {
    Global& g = global();
    const double dt = g.clock().computedTimeStep;
    ThermalEquilibrium o;
    o.frequency = 2.5 * dt;
    o.mechanicalTime = 3 * dt;
    const HeatTransfer& heat = g.heatTransfer();
    ModelCycle steps(g);
    g.clock().timeStep = dt;
    QElapsedTimer fluidTimer, mechanicalTimer;
    double dtStep = 0.0, since = 0.0;
    DebugCapture debug;
    int equilibria = 0;
    for (int step = 0; step < 8; ++step) {
        const double before = since;
        heat.thermalMechanicalEquilibrium(g, steps, o, dtStep, 0.0, fluidTimer, false, mechanicalTimer, nullptr, 1.0,
                                          since);
        if (since == 0.0 && before != 0.0) ++equilibria;
    }
    // 0, dt, 2 dt, 3 dt: due at the fourth call, again four calls later.
    EXPECT_EQ(equilibria, 2);
    EXPECT_TRUE(debug.contains(" Thermal-mechanical equilibrium time="));
    o.frequency = 0.0;
    since = 1e9;
    heat.thermalMechanicalEquilibrium(g, steps, o, dtStep, 0.0, fluidTimer, false, mechanicalTimer, nullptr, 1.0,
                                      since);
    EXPECT_EQ(since, 1e9);
}

TEST_F(RockCubeCycle, facePressureIsAbsoluteOrRelativeToTheReference) {
    Lattice& lattice = *global().L();
    model.overrideMinStressReference = 2.0; // MPa
    struct Case {
        bool relative;
        double expected;
    } cases[] = {{false, 5e6}, {true, 3e6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        for (int64_t i = 0; i < lattice.springCount(); ++i)
            lattice.springs()[size_t(i)]->clearFlags(uint32_t(Spring::FIXED_MATRIX_PRESSURE));
        lattice.faceConditions().setFacePressure(lattice.nodeArray(), lattice.springs(), lattice.runSettings(), 5e6, 5,
                                                 c.relative);
        int marked = 0;
        for (int64_t i = 0; i < lattice.springCount(); ++i) {
            const SpringML& s = *lattice.springs()[size_t(i)];
            if (!(s.flagWord() & Spring::FIXED_MATRIX_PRESSURE)) continue;
            ++marked;
            EXPECT_EQ(s.relativeMatrixPressureValue(), c.expected);
        }
        EXPECT_GT(marked, 0);
    }
}

TEST_F(RockCubeCycle, sameResultAtOneAndEightThreads) {
    pooltest::PoolScope pool;
    const double duration = 30.5 * global().clock().computedTimeStep;
    std::vector<double> results[2];
    std::vector<double> samples[2];
    const uint32_t threads[2] = {1, 8};
    for (int run = 0; run < 2; ++run) {
        if (run == 1) {
            scope.facade.reset();
            build();
        }
        pooltest::PoolScope::use(threads[run]);
        scope.facade.cycle(1.0, false, mechanicalRun(duration));
        results[run] = positions(*global().L());
        HistContainer& h = *global().histories();
        std::vector<double> record(size_t(h.numPerRecord()));
        for (int i = 0; i < h.numRecords(); ++i) {
            h.getRecord(i, record.data(), uint32_t(record.size()));
            samples[run].insert(samples[run].end(), record.begin(), record.end());
        }
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(samples[0], samples[1]);
}

// Kinds 39 to 41, made by their code as a restore makes them, read the
// sub-step count and the wall times the loop stores.
TEST_F(RockCubeCycle, stepCounterHistoriesReadTheLoopState) {
    Global& g = global();
    scope.facade.cycle(1.0, false, mechanicalRun(2.5 * g.clock().computedTimeStep));
    g.clock().substepState = 3.0;
    g.clock().fluidStepMs = 12.0;
    const struct {
        int32_t code;
        double expected;
    } cases[] = {{39, 3.0}, {40, 12.0}, {41, g.clock().mechanicalStepMs}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::unique_ptr<Hist_base> h(createHistoryOfCode(c.code, &g, 0));
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->code(), c.code);
        h->setActive(true);
        EXPECT_EQ(h->value(), c.expected);
    }
}

SimulationOptions fullRun(double duration) {
    SimulationOptions o = mechanicalRun(duration);
    o.fluid = true;
    o.thermal = true;
    return o;
}

// Everything a run changes: nodes, fluid joints (pressure, aperture,
// temperature), spring temperatures and the history records.
std::vector<double> runState(Global& g) {
    std::vector<double> v = positions(*g.L());
    for (const FJoint* j : g.fluidNetwork()->joints())
        v.insert(v.end(), {j->pressure_, j->aperture_, j->temperature_});
    for (int64_t i = 0; i < g.L()->springCount(); ++i)
        v.push_back(g.L()->springs()[size_t(i)]->temperatureValue());
    HistContainer& h = *g.histories();
    std::vector<double> record(size_t(h.numPerRecord()));
    for (int i = 0; i < h.numRecords(); ++i) {
        h.getRecord(i, record.data(), uint32_t(record.size()));
        v.insert(v.end(), record.begin(), record.end());
    }
    v.push_back(g.clock().time);
    return v;
}

// The cube with a well, a stage, a schedule, fluid and heat, initialised
// through the facade and cycled with all three steps.
TEST(FacadeModelCycle, runsFluidThermalAndMechanicalStepsAndSamples) {
    facadetest::FacadeModel m;
    FluidProperty& water = m.model.fluids["Water"];
    water.specificHeat = 4186.0;         // J/(kg C)
    water.convectionCoefficient = 500.0; // W/(m2 C)
    ASSERT_EQ(m.init(), nullptr);
    Global& g = m.global();
    FluidJoint& network = *g.fluidNetwork();
    ASSERT_GT(network.joints().size(), 0u);
    const double dt = network.timeStep_;
    ASSERT_GT(dt, 0.0);
    // A conduction step below the fluid step (the cube's own is about
    // 2000 s), so that advection and conduction sub-steps run every step.
    g.L()->statistics().stepClocks[1] = 0.3;
    m.facade.setTraceInterval(10);
    const std::vector<double> before = runState(g);
    SignalLog log(m.facade);
    DebugCapture debug;

    testing::internal::CaptureStdout();
    EXPECT_EQ(m.facade.cycle(1.0, false, fullRun(20.5 * dt)), nullptr);
    const std::string report = testing::internal::GetCapturedStdout();

    EXPECT_GT(g.clock().stepCount, 0u);
    EXPECT_GE(g.clock().time, 20.5 * dt);
    EXPECT_EQ(log.events, QStringList({"started", "completed"}));
    EXPECT_EQ(int(log.steps.size()), int(g.clock().stepCount));
    EXPECT_GT(network.fluidStepCount_, 0);
    EXPECT_TRUE(g.run().fluidInitialised);
    EXPECT_EQ(g.run().injectionState, 1);
    // With fluid on the thermal target follows the model time; advection
    // and conduction sub-steps cover it up to less than one of their steps.
    const double* clocks = g.L()->statistics().stepClocks;
    EXPECT_DOUBLE_EQ(clocks[2], g.clock().time);
    const double dc = std::min(clocks[1], network.advectionTimeStep_);
    EXPECT_LE(clocks[2] - clocks[4], dc);
    EXPECT_GE(clocks[2] - clocks[4], 0.0);
    EXPECT_GT(clocks[3], 0.0);
    EXPECT_LE(clocks[2] - clocks[3], clocks[1]);
    // The fluid injected at 20 C cools the 80 C rock at the cluster.
    double coolest = 80.0;
    for (int64_t i = 0; i < g.L()->springCount(); ++i)
        coolest = std::min(coolest, g.L()->springs()[size_t(i)]->temperatureValue());
    EXPECT_LT(coolest, 80.0 - 1e-9);
    EXPECT_NE(runState(g), before);
    EXPECT_GE(g.histories()->numRecords(), 2);
    EXPECT_NE(report.find("(Rank zero Only) Fluid initialization (Cycle). FTimeStep="), std::string::npos);
    EXPECT_NE(report.find(" Aux.info: max number of spring candidates = "), std::string::npos);
    EXPECT_TRUE(debug.contains("DONE. Cycling time = "));
    EXPECT_EQ(debug.lines.filter(QRegularExpression("^Full flow\\(explict\\):  stpCnt= (10|20) ")).size(), 2);
    EXPECT_EQ(debug.lines.filter(QRegularExpression("^Thermal: Rank= 0  stepCount= (10|20) ")).size(), 2);
    EXPECT_TRUE(m.output.errors.isEmpty()) << m.output.errors.join("|").toStdString();
}

TEST(FacadeModelCycle, sameResultAtOneAndEightThreads) {
    pooltest::PoolScope pool;
    std::vector<double> results[2];
    const uint32_t threads[2] = {1, 8};
    for (int run = 0; run < 2; ++run) {
        facadetest::FacadeModel m;
        pooltest::PoolScope::use(threads[run]);
        ASSERT_EQ(m.init(), nullptr);
        const double dt = m.global().fluidNetwork()->timeStep_;
        m.facade.cycle(1.0, false, fullRun(30.5 * dt));
        results[run] = runState(m.global());
    }
    ASSERT_FALSE(results[0].empty());
    EXPECT_EQ(results[0], results[1]);
}

// The fluid sub-steps, sink and trace of a step on the calling thread while
// the pool runs the laws of the springs that read none of them, the other
// springs after: the run of the fluid step before the force pass, bit for
// bit at any thread count, with sub-steps and with cracks that open joints
// of their own (fluid without heat, pumped at 100 times the cube's rate).
TEST(FacadeModelCycle, fluidStepBesideTheForcePassGivesTheRunOfTheStepBeforeIt) {
    pooltest::PoolScope pool;
    struct BesideSwitch {
        ~BesideSwitch() { ModelCycle::allowBesideForcePass(true); }
    } restore;
    const struct {
        uint32_t poolThreads;
        bool beside;
    } rows[] = {{0, true}, {1, true}, {3, true}, {7, true}, {7, false}, {3, false}};
    std::vector<double> reference;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.poolThreads << " pool threads, beside " << row.beside);
        facadetest::FacadeModel m;
        m.model.thermalActive = false;
        for (HfBorehole& well : m.model.boreholes)
            for (InjectionRate& rate : well.injectionRates)
                rate.initialValue = rate.finalValue = 1.0;
        pooltest::PoolScope::use(row.poolThreads);
        ModelCycle::allowBesideForcePass(row.beside);
        ASSERT_EQ(m.init(), nullptr);
        Global& g = m.global();
        g.clock().substepActive = true;
        g.clock().substepFactor = 7.0;
        g.clock().substepMaximum = 10;
        SimulationOptions o = mechanicalRun(60.5 * g.fluidNetwork()->timeStep_);
        o.fluid = true;
        EXPECT_EQ(ModelCycle(g).besideForcePass(true, o, false), row.beside && row.poolThreads > 0);
        m.facade.cycle(1.0, false, o);
        std::vector<double> state = runState(g);
        for (int64_t i = 0; i < g.L()->springCount(); ++i) {
            const DVect3 f = g.L()->springs()[size_t(i)]->normalForceRef();
            state.insert(state.end(), {f.x(), f.y(), f.z()});
        }
        state.push_back(double(g.L()->brokenSpringCount()));
        state.push_back(double(g.fluidNetwork()->joints().size()));
        EXPECT_GT(g.clock().substepState, 1.0);
        EXPECT_GT(g.L()->brokenSpringCount(), 0);
        if (reference.empty())
            reference = state;
        else
            EXPECT_EQ(state, reference);
    }
}

// A driver that notes the model's step count at every event pump and may
// cancel at one of them.
class PumpLog : public runtest::QuietRunListener {
public:
    PumpLog(Global& model, RunControl& run, int64_t cancelAt) : model_(model), run_(run), cancelAt_(cancelAt) {}
    void pumpEvents() override {
        steps.push_back(int64_t(model_.clock().stepCount));
        if (steps.back() == cancelAt_) run_.setCanceled(true);
    }
    std::vector<int64_t> steps;

private:
    Global& model_;
    RunControl& run_;
    const int64_t cancelAt_;
};

// The time loop pumps the driver's events once before the first step and
// once after each step, the last included; a cancel seen there ends the
// cycle after that step.
TEST(FacadeModelCycle, eventsArePumpedBeforeTheFirstStepAndOnceAfterEachStep) {
    const struct {
        bool fluid;
        int64_t cancelAt;
    } rows[] = {{false, -1}, {true, -1}, {true, 2}, {false, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "fluid " << row.fluid << ", cancel after step " << row.cancelAt);
        facadetest::FacadeModel m;
        m.model.thermalActive = false;
        ASSERT_EQ(m.init(), nullptr);
        Global& g = m.global();
        RunControl& run = g.runControl();
        PumpLog log(g, run, row.cancelAt);
        run.setListener(&log);
        SimulationOptions o = mechanicalRun(5.5 * g.fluidNetwork()->timeStep_);
        o.fluid = row.fluid;
        ModelCycle(g).cycle(run, 1.0, false, o);
        run.setListener(nullptr);
        const int64_t steps = int64_t(g.clock().stepCount);
        if (row.cancelAt >= 0)
            EXPECT_EQ(steps, row.cancelAt);
        else
            EXPECT_GE(steps, 3);
        std::vector<int64_t> expected;
        for (int64_t i = 0; i <= steps; ++i)
            expected.push_back(i);
        EXPECT_EQ(log.steps, expected);
    }
}

TEST(FacadeModelCycle, cancelFromAnotherThreadStopsWithinOneStep) {
    facadetest::FacadeModel m;
    ASSERT_EQ(m.init(), nullptr);
    LatticeInterface& facade = m.facade;
    const int stopAt = 3;
    QObject::connect(&facade, &LatticeInterface::stepCountChanged, [&facade](int n) {
        if (n != stopAt) return;
        std::thread stop([&facade] {
            QMetaObject::invokeMethod(
                &facade, [&facade] { facade.setCanceled(true); }, Qt::QueuedConnection);
        });
        stop.join();
    });
    EXPECT_EQ(facade.cycle(1.0, false, fullRun(1e9)), nullptr);
    EXPECT_EQ(m.global().clock().stepCount, uint32_t(stopAt));
}

// With sub-stepping the count follows trunc(dtRef / dt x factor) / 2 but
// at most doubles per step: 1, 2, 3, 3 for a ratio of 7; the step takes
// n sub-steps of the fluid step.
TEST(FacadeModelCycle, subStepsGrowTowardsTheRatioAndLengthenTheStep) {
    facadetest::FacadeModel m;
    ASSERT_EQ(m.init(), nullptr);
    Global& g = m.global();
    g.clock().substepActive = true;
    g.clock().substepFactor = 7.0;
    g.clock().substepMaximum = 10;
    const double dt = g.fluidNetwork()->timeStep_;
    std::vector<double> counts;
    QObject::connect(&m.facade, &LatticeInterface::stepCountChanged,
                     [&g, &counts](int) { counts.push_back(g.clock().substepState); });
    m.facade.cycle(1.0, false, fullRun(8.5 * dt));
    counts.push_back(g.clock().substepState);
    // Read at the start of each step: the previous step's count.
    EXPECT_EQ(counts, (std::vector<double>{0, 1, 2, 3, 3}));
    EXPECT_EQ(g.clock().time, 9.0 * dt);
    EXPECT_EQ(g.fluidNetwork()->fluidStepCount_, 9);
}

TEST(FacadeModelCycle, implicitSolverRunsAtLeastTheMinimumSweeps) {
    for (double factor : {1.0, 2.0}) {
        SCOPED_TRACE(factor);
        facadetest::FacadeModel m;
        ASSERT_EQ(m.init(), nullptr);
        Global& g = m.global();
        g.fluid().fluidTimeStepFactor = factor;
        g.fluid().minIterations = 4;
        m.facade.cycle(1.0, false, fullRun(2.5 * g.fluidNetwork()->timeStep_));
        if (factor > 1.0)
            EXPECT_GE(g.fluid().implicitIterations, 4);
        else
            EXPECT_EQ(g.fluid().implicitIterations, 0);
    }
}

TEST(FacadeModelCycle, flowInitialisationRunsInTheFirstCycleWithFluidOnly) {
    facadetest::FacadeModel m;
    ASSERT_EQ(m.init(), nullptr);
    Global& g = m.global();
    const double dt = g.fluidNetwork()->timeStep_;
    SimulationOptions dry = fullRun(1.5 * dt);
    dry.fluid = false;
    m.facade.cycle(0.5, false, dry);
    EXPECT_FALSE(g.run().fluidInitialised);
    EXPECT_EQ(g.run().injectionState, 0);
    EXPECT_EQ(g.fluidNetwork()->fluidStepCount_, 0);
    for (int cycle = 0; cycle < 2; ++cycle)
        m.facade.cycle(0.5, false, fullRun(1.5 * dt));
    EXPECT_TRUE(g.run().fluidInitialised);
    EXPECT_EQ(m.output.progressLines.count("Cycle: Fluid flow initialization"), 1);
}

// The simplified regime replaces the fluid step; a pressure row of the
// schedule aborts it in the first step, which still ends the cycle.
TEST(FacadeModelCycle, simplifiedRegimeRunsAndItsAbortEndsTheCycle) {
    for (bool pressureRow : {false, true}) {
        SCOPED_TRACE(pressureRow);
        facadetest::FacadeModel m;
        if (pressureRow) m.model.boreholes[0].injectionRates[0].boundaryConditionType = InjectionRate::Pressure;
        ASSERT_EQ(m.init(), nullptr);
        Global& g = m.global();
        SignalLog log(m.facade);
        SimulationOptions o = fullRun(1e6);
        o.fluidMode = 1;
        o.thermal = false;
        const int steps = 4;
        QObject::connect(&m.facade, &LatticeInterface::stepCountChanged, [&m](int n) {
            if (n == steps) m.facade.setCanceled(true);
        });
        EXPECT_EQ(m.facade.cycle(1.0, false, o), nullptr);
        EXPECT_EQ(g.run().simplifiedRegime, 1);
        EXPECT_EQ(g.run().injectionState, 2);
        EXPECT_EQ(log.events, QStringList({"started", "completed"}));
        EXPECT_TRUE(m.facade.canceled());
        if (pressureRow) {
            EXPECT_EQ(g.clock().stepCount, 1u);
            ASSERT_EQ(m.output.errors.size(), 1);
            EXPECT_TRUE(m.output.errors[0].startsWith("Error: Simulation was aborted at 0 seconds because"));
        } else {
            EXPECT_EQ(g.clock().stepCount, uint32_t(steps));
            EXPECT_GT(g.clock().time, 0.0);
            EXPECT_TRUE(m.output.errors.isEmpty()) << m.output.errors.join("|").toStdString();
        }
    }
}

TEST(FluidSubSteps, countFollowsTheRatioThePreviousCountAndTheMaximum) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double dtRef, dt, factor;
        int32_t previous, maximum, expected;
    } cases[] = {
        {7.0, 1.0, 1.0, 2, 10, 3},       // trunc(7) / 2
        {7.0, 1.0, 1.0, 5, 10, 3},       //
        {7.0, 1.0, 1.0, 0, 10, 1},       // at most twice 0, then at least 1
        {7.0, 1.0, 1.0, 1, 10, 2},       // at most twice 1
        {3.5, 0.5, 1.0, 9, 10, 3},       // the ratio, not dtRef alone
        {7.0, 1.0, 2.0, 9, 10, 7},       // the factor scales the ratio
        {1e300, 1e-300, 1.0, 9, 10, 10}, // the maximum caps a huge ratio
        {1.0, 1.0, 1.0, 9, 10, 1},       // below 2 becomes 1
        {0.0, 1.0, 1.0, 9, 10, 1},       // no reference step
        {nan, 1.0, 1.0, 9, 10, 1},       // not a number
        {7.0, 1.0, 1.0, 9, 0, 1},        // never below 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dtRef << " / " << c.dt << " x " << c.factor << ", previous "
                                        << c.previous);
        EXPECT_EQ(fluidSubStepCount(c.dtRef, c.dt, c.factor, c.previous, c.maximum), c.expected);
    }
}

} // namespace
