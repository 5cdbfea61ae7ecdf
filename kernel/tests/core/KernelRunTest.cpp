// Resetting, initialising and running the cube with a well through the
// kernel: runs for a set time, refreshes by steps during a real cycle,
// Stop while building and while cycling, the refusal of an unsafe kernel,
// and every kind of thrown failure turned into the returned text.

#include "KernelTestSupport.h"

#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace morvellattice;
using kerneltest::KernelScope;

namespace {

constexpr double runTime = 2e-4; // s of simulated time: a handful of steps

struct CubeRun : KernelScope {
    CubeRun() { facadetest::describeCubeWithWell(model); }
    QString run(double duration = runTime) { return kernel->run(&model, mechanical(duration), resolutions); }
    ModelData model;
    std::vector<ResolutionSpecification> resolutions;
};

} // namespace

TEST(KernelRun, runsTheCubeForTheSetTimeAndContinuesTheModelInMemory) {
    CubeRun r;
    kerneltest::ProbeKernel& k = *r.kernel;
    EXPECT_EQ(QString(), r.run());
    ASSERT_NE(nullptr, k.getGlobal());
    EXPECT_EQ(&r.model, k.modelData());
    EXPECT_GT(k.getNNodes(), 0);
    ASSERT_GT(k.stepCount(), 1ul);
    // Steps of one size; the loop stops at the first step end at or past the set time.
    const double dt = k.simulationTime() / double(k.stepCount());
    EXPECT_GE(k.simulationTime(), runTime);
    EXPECT_LT(k.simulationTime() - runTime, dt * (1.0 + 1e-9));
    EXPECT_EQ(nullptr, k.plotTimer_);                  // the timer of the time refresh ended with the run
    EXPECT_TRUE(r.output.notices.contains(QString())); // the wait notice is hidden
    // A timer left by a cycle that did not complete ends with the next init.
    r.facade().emitCycleStarted(1.0);
    ASSERT_NE(nullptr, k.plotTimer_);
    EXPECT_EQ(QString(), k.init(&r.model, false, {}));
    EXPECT_EQ(nullptr, k.plotTimer_);
    const IGlobal* built = k.getGlobal();

    // A second run goes on with the model in memory.
    EXPECT_EQ(QString(), r.run());
    EXPECT_EQ(built, k.getGlobal());
    EXPECT_GE(k.simulationTime(), 2 * runTime);

    // No simulated time asked: nothing cycles, nothing fails.
    const double before = k.simulationTime();
    EXPECT_EQ(QString(), r.run(0.0));
    EXPECT_EQ(before, k.simulationTime());

    r.output.progressLines.clear();
    k.resetModel();
    EXPECT_EQ(nullptr, k.getGlobal());
    EXPECT_EQ(nullptr, k.modelData());
    EXPECT_TRUE(r.output.progressLines.contains(QStringLiteral("Resetting model...")));
}

TEST(KernelRun, refreshesPlotsEveryNStepsOfARealCycle) {
    CubeRun r;
    Kernel& k = *r.kernel;
    k.setUpdatePlotIntervalType(Kernel::IntervalSteps);
    k.setUpdatePlotInterval(3);
    std::vector<int> refreshes;
    QObject context; // ends the connection before refreshes goes
    QObject::connect(&k, &Kernel::updatePlot, &context, [&](int n) { refreshes.push_back(n); });
    ASSERT_EQ(QString(), r.run(10 * runTime));
    const int steps = int(k.stepCount());
    ASSERT_GE(steps, 6);
    std::vector<int> expected;
    for (int n = 3; n <= steps; n += 3)
        expected.push_back(n);
    EXPECT_EQ(expected, refreshes);
}

TEST(KernelRun, refusesToRunWhileNotSafeAndTouchesNothing) {
    CubeRun r;
    kerneltest::ProbeKernel& k = *r.kernel;
    ModelData other;
    k.setModelData(&other);
    k.setCanceled(true);
    k.safeState_ = false;
    EXPECT_EQ(QStringLiteral("Model is not in safe state.\nYou will have to reset the model to continue to run a "
                             "simulation."),
              r.run());
    EXPECT_EQ(&other, k.modelData());
    EXPECT_TRUE(k.canceled());
    EXPECT_EQ(nullptr, k.getGlobal());

    // A reset makes it safe again.
    k.resetModel();
    EXPECT_EQ(QString(), r.run());
    EXPECT_FALSE(k.canceled());
}

TEST(KernelRun, refusesToBuildWithoutADescription) {
    CubeRun r;
    Kernel& k = *r.kernel;
    EXPECT_FALSE(k.init(nullptr, false, {}).isEmpty());
    EXPECT_FALSE(k.run(nullptr, KernelScope::mechanical(runTime), {}).isEmpty());
    EXPECT_EQ(nullptr, k.getGlobal());
}

TEST(KernelRun, aStopWhileBuildingEndsWithCancelByUserAndNoModel) {
    CubeRun r;
    kerneltest::ProbeKernel& k = *r.kernel;
    // The Stop action at the first pumping of events during the build.
    facadetest::CancelTicker stop(r.facade(), [] { return false; });
    EXPECT_EQ(QStringLiteral("Cancel by user"), r.run());
    EXPECT_EQ(nullptr, k.getGlobal());
    EXPECT_TRUE(r.facade().canceled());
    EXPECT_EQ(nullptr, k.plotTimer_);
}

TEST(KernelRun, aStopWhileCyclingEndsTheRunWithoutFailureAndKeepsTheModel) {
    CubeRun r;
    Kernel& k = *r.kernel;
    ASSERT_EQ(QString(), r.run());
    const double before = k.simulationTime();
    // Stop as soon as the second cycle has made its first step.
    QObject::connect(&k, &Kernel::updatePlot, [&](int n) {
        if (n == 1) k.setCanceled(true);
    });
    k.setUpdatePlotIntervalType(Kernel::IntervalSteps);
    k.setUpdatePlotInterval(1);
    EXPECT_EQ(QString(), r.run(1000 * runTime));
    ASSERT_NE(nullptr, k.getGlobal());
    EXPECT_EQ(1ul, k.stepCount());
    EXPECT_GT(k.simulationTime(), before);
    EXPECT_LT(k.simulationTime(), before + 2 * runTime);
}

// Lattice code throws the library's exceptions, C strings and foreign
// exceptions; the output here throws them where the build or the cycle
// reports, so they leave the facade as lattice failures do.
TEST(KernelRun, turnsEveryThrownFailureIntoTheReturnedText) {
    enum Kind { LatticeException, Interrupt, CString, Foreign, Other };
    struct Case {
        Kind kind;
        bool inCycle;
        const char* expected;
        bool cancelFlags;
    };
    const Case cases[] = {
        {LatticeException, false, "lattice refused", true},
        {Interrupt, false, "Cancel by user", true},
        {CString, false, "a C string", true},
        {Foreign, false, "Kernel::init - Caught string exception: foreign failure", false},
        {Other, false, "Kernel::init - Unknown fatal error.", false},
        {LatticeException, true, "lattice refused", true},
        {CString, true, "a C string", true},
        {Foreign, true, "Kernel::run - Caught string exception: foreign failure", false},
        {Other, true, "Kernel::run - Unknown fatal error.", false},
    };
    // The build shows this notice first; the cycle opens a progress line with the run's label.
    const QString buildNotice = QStringLiteral("Please wait, initializing model");
    const QString cycleLabel = QStringLiteral("failing cycle");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + (c.inCycle ? " in the cycle" : " in the build"));
        CubeRun r;
        kerneltest::ProbeKernel& k = *r.kernel;
        if (c.inCycle) {
            ASSERT_EQ(QString(), r.run());
        } // a model to be reset by the failure
        const QString trigger = c.inCycle ? cycleLabel : buildNotice;
        r.output.throwOn = [&](const QString& text) {
            if (text != trigger) return;
            switch (c.kind) {
            case LatticeException:
                throw Exception("lattice refused");
            case Interrupt:
                throw InterruptException("Cancel by user");
            case CString:
                throw "a C string";
            case Foreign:
                throw std::runtime_error("foreign failure");
            case Other:
                throw 7;
            }
        };
        SimulationOptions options = KernelScope::mechanical(runTime);
        options.label = cycleLabel;
        const QString result = c.inCycle ? k.run(&r.model, options, r.resolutions) : k.init(&r.model, false, {});
        EXPECT_EQ(QString::fromUtf8(c.expected), result);
        EXPECT_EQ(result, k.runMessage());
        EXPECT_EQ(nullptr, k.getGlobal());
        EXPECT_EQ(nullptr, k.modelData());
        EXPECT_EQ(nullptr, k.plotTimer_);
        EXPECT_EQ(c.cancelFlags, k.canceled());
        EXPECT_EQ(c.cancelFlags, r.facade().canceled());
        EXPECT_TRUE(k.isSafeState());

        // The kernel can build and run again.
        r.output.throwOn = nullptr;
        EXPECT_EQ(QString(), r.run());
        EXPECT_NE(nullptr, k.getGlobal());
        EXPECT_FALSE(k.canceled());
    }
}
