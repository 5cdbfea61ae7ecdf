// The kernel object: singleton and facade, neutral answers without a model,
// output and log routing, cancel flags, relayed signals and the refresh of
// plot items by steps and by a timer.

#include "KernelTestSupport.h"

#include "core/Kernel.h"
#include "cycle/ImportedMicroseismicEvent.h"
#include "cycle/LatticeInterface.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <string>
#include <vector>

using namespace morvellattice;
using kerneltest::KernelScope;

namespace {

// The values of every updatePlot the kernel emits while this lives.
struct PlotRefreshes {
    explicit PlotRefreshes(Kernel& k) {
        // The connection is bound to context, so it ends with this object and the captured pointer
        // is never used after that.
        QObject::connect(&k, &Kernel::updatePlot, &context, [this](int n) { steps.push_back(n); });
    }
    std::vector<int> steps;
    // Declared after steps and therefore destroyed first: the connection is gone before the vector
    // it writes to.
    QObject context;
};

} // namespace

TEST(Kernel, isTheProcessSingletonAndOwnsTheFacade) {
    {
        // The inner block ends the scope early, so that the pointers can be checked after the
        // kernel's destruction.
        KernelScope s;
        Kernel& k = *s.kernel;
        EXPECT_EQ(&k, Kernel::me_);
        EXPECT_EQ(&k, &Kernel::instance());
        EXPECT_EQ(&k, Kernel::instancePtr());
        ASSERT_NE(nullptr, k.latticeInterface());
        EXPECT_EQ(k.latticeInterface(), LatticeInterface::me_);
        EXPECT_TRUE(k.isSafeState());
        EXPECT_FALSE(k.canceled());
        EXPECT_EQ(nullptr, k.modelData());
        EXPECT_EQ(nullptr, s.kernel->plotTimer_);
        EXPECT_EQ(QStringLiteral("Not Connected"), k.notConnectedText());
        EXPECT_TRUE(k.mpiTempFile().isEmpty());
        EXPECT_TRUE(k.runMessage().isEmpty());
        EXPECT_FALSE(k.isLogActive());

        // A second kernel would own a second facade: refused, the first untouched.
        EXPECT_THROW(Kernel second, Exception);
        // The refused constructor must not have replaced or cleared either pointer on its way out.
        EXPECT_EQ(&k, Kernel::me_);
        EXPECT_EQ(k.latticeInterface(), LatticeInterface::me_);
    }
    // Both pointers are cleared with the kernel, which lets the next test in this process create
    // its own.
    EXPECT_EQ(nullptr, Kernel::me_);
    EXPECT_EQ(nullptr, LatticeInterface::me_);
}

TEST(Kernel, answersNeutralValuesWithoutAModelAndRefusesTheModelFlags) {
    KernelScope s;
    Kernel& k = *s.kernel;
    EXPECT_EQ(nullptr, k.getGlobal());
    EXPECT_EQ(0, k.getNNodes());
    EXPECT_EQ(0, k.getSpringCount());
    EXPECT_EQ(0, k.getSBNodeCount());
    EXPECT_EQ(0, k.getSBSpringCount());
    EXPECT_FALSE(k.isSubLatticeActive());
    EXPECT_EQ(0.0, k.getFluidTimeStep());
    EXPECT_EQ(0.0, k.getMatrixTimeStep());
    EXPECT_EQ(0.0, k.simulationTime());
    EXPECT_EQ(0ul, k.stepCount());
    EXPECT_TRUE(k.allowGuiAcess());
    EXPECT_EQ(nullptr, k.getSubLatticeGrid());
    // These two flags are fixed values that need no model: bit 29 and bit 30, so they can be
    // combined without overlap.
    EXPECT_EQ(0x20000000ULL, k.seamFlag());
    EXPECT_EQ(0x40000000ULL, k.excavationFlag());
    for (auto flag : {&Kernel::allowApertureChange, &Kernel::microseismicityActive}) {
        try {
            (k.*flag)();
            // Reached only when the call returns instead of throwing. The explicit try block is
            // used because the text of the exception is checked as well as its type.
            ADD_FAILURE() << "a model flag was answered without a model";
        } catch (const Exception& e) {
            EXPECT_STREQ("Must run a simulation first", e.what());
        }
    }
}

TEST(Kernel, installsItsOutputInTheFacadeAndForwardsSettings) {
    KernelScope s;
    Kernel& k = *s.kernel;
    EXPECT_EQ(&s.output, k.output());
    EXPECT_EQ(&s.output, s.facade().output());
    // A null output must be passed on like any other; otherwise the facade would keep pointing at
    // the old one. The settings below are then forwarded with no output installed.
    k.setOutput(nullptr);
    EXPECT_EQ(nullptr, s.facade().output());

    k.setHistSamplingInterval(7);
    k.setDomainSimple(Vector3<int>(2, 3, 4));
    k.setEpsilon(0.25);
    k.setNoThreads(3);
    // Checked before the change, so that the true read back later can only come from the forwarded
    // call.
    EXPECT_FALSE(s.facade().ces());
    k.setCes(true);
    EXPECT_EQ(7, s.facade().histSamplingInterval());
    EXPECT_EQ(Vector3<int>(2, 3, 4), s.facade().domainSimple());
    EXPECT_EQ(0.25, s.facade().epsilon());
    EXPECT_EQ(3, s.facade().noThreads());
    EXPECT_TRUE(s.facade().ces());
    k.setCes(false);
    EXPECT_FALSE(s.facade().ces());
}

// What each report does with logging on and off: kept in the log, shown.
TEST(Kernel, routesMessagesToTheLogWhileLoggingAndToTheOutputOtherwise) {
    struct Case {
        const char* kind;
        bool logging;
        bool logged;
        bool shown;
    };
    // While logging, information and warnings go to the log alone, but errors and progress are
    // also shown. Without logging everything is shown and nothing is kept.
    const Case cases[] = {
        {"information", true, true, false}, {"warning", true, true, false},      {"error", true, true, true},
        {"progress", true, true, true},     {"information", false, false, true}, {"warning", false, false, true},
        {"error", false, false, true},      {"progress", false, false, true},
    };
    KernelScope s;
    Kernel& k = *s.kernel;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.logging ? " while logging" : " not logging"));
        // The log outlives a case, so it is emptied here; otherwise the text of the previous case
        // would be compared too.
        k.resetLog();
        k.logActive(c.logging);
        // Assigning a fresh Output empties the recorded lists but keeps the object's address,
        // which is the one the kernel holds.
        s.output = kerneltest::Output();
        const QString text = QStringLiteral("text of %1").arg(QLatin1String(c.kind));
        const std::string kind = c.kind;
        if (kind == "information") k.information(text);
        if (kind == "warning") k.warning(text);
        if (kind == "error") k.error(text);
        // The percentage must not exceed 100, because the recording output drops progress lines
        // above that.
        if (kind == "progress") k.progress(10, text);
        EXPECT_EQ(c.logged ? QStringList{text} : QStringList(), k.log());
        const QStringList& shown = kind == "information" ? s.output.informations
                                   : kind == "warning"   ? s.output.warnings
                                   : kind == "error"     ? s.output.errors
                                                         : s.output.progressLines;
        EXPECT_EQ(c.shown ? QStringList{text} : QStringList(), shown);
    }

    // Text logged while logging is off is discarded, not held back until logging is turned on.
    k.logActive(false);
    k.resetLog();
    k.log(QStringLiteral("dropped"));
    EXPECT_TRUE(k.log().isEmpty());
    k.logActive(true);
    k.log(QStringLiteral("kept"));
    k.resetLog();
    // Reading through a const reference calls the log accessor that a const kernel offers, which
    // must see the reset as well.
    EXPECT_TRUE(static_cast<const Kernel&>(k).log().isEmpty());
}

TEST(Kernel, cancelSlotsSetTheKernelsAndTheFacadesFlag) {
    KernelScope s;
    Kernel& k = *s.kernel;
    using Slot = void (Kernel::*)(bool);
    // Each slot is switched on and off again, so the next one starts from false and cannot pass on
    // a flag its predecessor left set.
    for (Slot slot : {&Kernel::setCanceled, &Kernel::onSetCanceled, &Kernel::onSetAborted}) {
        (k.*slot)(true);
        EXPECT_TRUE(k.canceled());
        EXPECT_TRUE(s.facade().canceled());
        (k.*slot)(false);
        EXPECT_FALSE(k.canceled());
        EXPECT_FALSE(s.facade().canceled());
    }
    // The facade's abort reaches the kernel's flag through its signal.
    s.facade().setAborted(true);
    // This is the opposite direction from the loop above: the change starts in the facade and the
    // kernel has to follow it.
    EXPECT_TRUE(k.canceled());
    s.facade().setAborted(false);
    EXPECT_FALSE(k.canceled());
}

TEST(Kernel, relaysTheFacadesPageProgressAndSettingSignals) {
    KernelScope s;
    Kernel& k = *s.kernel;
    // One list collects all signals. Delivery is direct within the thread, so the final comparison
    // checks the order and that nothing arrives twice.
    QStringList seen;
    QObject::connect(&k, &Kernel::updateJointPage, [&] { seen << "joint page"; });
    QObject::connect(&k, &Kernel::updateHistoryPage, [&] { seen << "history page"; });
    QObject::connect(&k, &Kernel::updateProgress, [&](int i) { seen << QStringLiteral("progress %1").arg(i); });
    // A bool passed to arg() is written as a number, hence "sink 1" and "multistep 0" in the
    // expected list.
    QObject::connect(&k, &Kernel::updateActivateSink, [&](bool b) { seen << QStringLiteral("sink %1").arg(b); });
    QObject::connect(&k, &Kernel::updateActivateMultistep,
                     [&](bool b) { seen << QStringLiteral("multistep %1").arg(b); });
    QObject::connect(&k, &Kernel::updateSketch, [&] { seen << "sketch"; });
    QObject::connect(&k, &Kernel::cycleStarted, [&](double t) { seen << QStringLiteral("started %1").arg(t); });
    QObject::connect(&k, &Kernel::cycleCompleted, [&] { seen << "completed"; });
    LatticeInterface& f = s.facade();
    emit f.updateJointPage();
    emit f.updateHistoryPage();
    f.emitUpdateProgress(42);
    f.emitSinkActive(true);
    emit f.multistepActive(false);
    // The sketch signal is the one raised by a call on the kernel itself; the others start in the
    // facade.
    k.regenerateSketch();
    f.emitCycleStarted(2.5);
    f.emitCycleCompleted();
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((QStringList{"joint page", "history page", "progress 42", "sink 1", "multistep 0", "sketch",
                           "started 2.5", "completed"}),
              seen);
}

TEST(Kernel, refreshesPlotsEveryIntervalOfSteps) {
    struct Case {
        int interval;
        std::vector<int> expected; // of steps 0 to 120
    };
    // Holds 1 to 120 and leaves out 0, since step 0 must not refresh even at an interval of one.
    std::vector<int> everyStep;
    for (int n = 1; n <= 120; ++n)
        everyStep.push_back(n);
    // Intervals below 1 are taken as 1.
    const Case cases[] = {{50, {50, 100}}, {1, everyStep}, {0, everyStep}, {-3, everyStep}, {121, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        // A new kernel per case, so no step count or timer carries over from the previous
        // interval.
        KernelScope s;
        Kernel& k = *s.kernel;
        k.setUpdatePlotIntervalType(Kernel::IntervalSteps);
        k.setUpdatePlotInterval(c.interval);
        PlotRefreshes refreshes(k);
        s.facade().emitCycleStarted(1.0);
        EXPECT_EQ(nullptr, s.kernel->plotTimer_); // no timer when refreshing by steps
        // Counting starts at 0 on purpose. At interval 50 the multiples are 0, 50 and 100, but
        // only 50 and 100 may refresh; at 121 the run ends one step short of the first refresh.
        for (int n = 0; n <= 120; ++n)
            s.facade().emitStepCountChanged(n);
        EXPECT_EQ(c.expected, refreshes.steps);
    }
}

TEST(Kernel, refreshesPlotsByOneTimerWhileACycleRuns) {
    KernelScope s;
    kerneltest::ProbeKernel& k = *s.kernel;
    k.setUpdatePlotIntervalType(Kernel::IntervalTime);
    k.setUpdatePlotInterval(2000);
    PlotRefreshes refreshes(k);

    s.facade().emitCycleStarted(1.0);
    // Kept for comparison, to show later that a second start reuses this timer and does not
    // replace it.
    QTimer* timer = k.plotTimer_;
    ASSERT_NE(nullptr, timer);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(2000, timer->interval());
    // Being the kernel's child makes the timer visible to the findChildren counts below.
    EXPECT_EQ(&k, timer->parent());

    // A second start only changes the interval of the running timer.
    k.setUpdatePlotInterval(500);
    s.facade().emitCycleStarted(1.0);
    EXPECT_EQ(timer, k.plotTimer_);
    EXPECT_EQ(500, timer->interval());
    EXPECT_EQ(1, k.findChildren<QTimer*>().size());

    // Steps do not refresh in this mode; the timer's timeout does.
    for (int n = 0; n <= 10; ++n)
        s.facade().emitStepCountChanged(n);
    EXPECT_TRUE(refreshes.steps.empty());
    // disconnect() returns true only if such a connection existed, so this proves the timeout is
    // wired to the slot. The slot is then called by hand, and the test need not wait for a real
    // timeout.
    EXPECT_TRUE(QObject::disconnect(timer, &QTimer::timeout, &k, &Kernel::regeneratePlotItemsTime));
    k.regeneratePlotItemsTime();
    // A refresh by time reports 0 instead of a step number.
    EXPECT_EQ(std::vector<int>{0}, refreshes.steps);

    s.facade().emitCycleCompleted();
    EXPECT_EQ(nullptr, k.plotTimer_);
    // The timer must be gone from the kernel's children at once, not merely stopped. The local
    // pointer must not be used from here on.
    EXPECT_TRUE(k.findChildren<QTimer*>().isEmpty());
}

TEST(Kernel, resetWithoutAModelStillRefreshesForgetsTheDescriptionAndIsSafe) {
    KernelScope s;
    kerneltest::ProbeKernel& k = *s.kernel;
    // The description lives on the stack and belongs to the test: the reset may forget the pointer
    // but must not delete it.
    ModelData model;
    k.setModelData(&model);
    // The flag, and the event appended next, are set to the opposite of what is expected
    // afterwards, so the checks cannot pass on initial values.
    k.safeState_ = false;
    s.facade().importedMicroseismicEvents()->append(ImportedMicroseismicEvent());
    // Connected only after the preparation, so that just the refreshes of the reset are counted:
    // exactly one, with the value 0.
    PlotRefreshes refreshes(k);

    k.resetModel();
    EXPECT_EQ(std::vector<int>{0}, refreshes.steps);
    EXPECT_EQ(nullptr, k.modelData());
    EXPECT_TRUE(k.isSafeState());
    EXPECT_TRUE(s.facade().importedMicroseismicEvents()->isEmpty());
    EXPECT_TRUE(s.output.progressLines.isEmpty()); // "Resetting model..." only when a model is deleted
}
