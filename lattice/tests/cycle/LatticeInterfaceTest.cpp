// The facade object: defaults, singleton guard, trace rule, cancel and
// abort, model swaps, version store, signals and event pumping.

#include "FacadeScope.h"
#include "cycle/LatticeParts.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/RunControl.h"
#include "core/StateVersion.h"
#include "cycle/ImportedMicroseismicEvent.h"
#include "cycle/LatticeInterface.h"
#include "cycle/Trace.h"
#include "zones/IGrid.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <QMetaMethod>
#include <QMetaObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

using namespace morvellattice;
using facadetest::FacadeScope;

// The expected values are written as plain numbers, so a changed default fails here and has to be
// changed on purpose. Before any restore the restored version pair is 10 and 35, which differs
// from the written pair 11 and 40. The version accessor test below repeats these four numbers, so
// the two must be kept in step.
TEST(LatticeFacade, aFreshFacadeHasTheDocumentedDefaults) {
    FacadeScope s;
    LatticeInterface& f = s.facade;
    EXPECT_EQ(&f, LatticeInterface::me_);
    EXPECT_EQ(&f, &LatticeInterface::instance());
    EXPECT_EQ(12, f.noThreads());
    // An ASSERT, because the next line reads through the pointer; the same holds for the trace,
    // event list and grid pointers below.
    ASSERT_NE(nullptr, morvel::ThreadPool::global_);
    EXPECT_EQ(12u, morvel::ThreadPool::global_->getNumberOfThreads());
    EXPECT_EQ(500, f.histSamplingInterval());
    EXPECT_EQ(-1.0, f.epsilon());
    EXPECT_EQ(11, f.majorVersion());
    EXPECT_EQ(10, f.majorRestoredVersion());
    EXPECT_EQ(40, f.minorVersion());
    EXPECT_EQ(35, f.minorRestoredVersion());
    EXPECT_EQ(Vector3<int>(1, 1, 1), f.domainSimple());
    EXPECT_FALSE(f.canceled());
    EXPECT_FALSE(f.isValid());
    EXPECT_EQ(nullptr, f.getGlobal());
    EXPECT_EQ(nullptr, f.latticeData());
    ASSERT_NE(nullptr, f.importedMicroseismicEvents());
    EXPECT_TRUE(f.importedMicroseismicEvents()->isEmpty());
    EXPECT_TRUE(f.importedMicroseismicEventReferenceTime().isNull());
    EXPECT_TRUE(f.springModels().isEmpty());
    EXPECT_EQ(nullptr, f.output());
    EXPECT_EQ(nullptr, f.MPIDomain());
    EXPECT_EQ(nullptr, f.MPIDomainCommunicator());
    ASSERT_NE(nullptr, f.getTrace());
    EXPECT_EQ(f.getTrace(), Trace::instance());
    EXPECT_EQ(0, f.getTrace()->interval);
    EXPECT_EQ(0.0, f.getTrace()->startTime);
    ASSERT_NE(nullptr, f.getRelaxationGrid());
    EXPECT_EQ(0, f.getRelaxationGrid()->zoneCount());
    // The two flags are neighbouring single bits, so both can be set in one mask without
    // overlapping.
    EXPECT_EQ(0x20000000ULL, f.seamFlag());
    EXPECT_EQ(0x40000000ULL, f.excavationFlag());

    // Queries without a model.
    EXPECT_EQ(0, f.getNNodes());
    EXPECT_EQ(0, f.getSpringCount());
    EXPECT_EQ(0.0, f.getFluidTimeStep());
    EXPECT_EQ(0.0, f.getMatrixTimeStep());
    EXPECT_EQ(0, f.getSBNodeCount());
    EXPECT_EQ(0, f.getSBSpringCount());
    EXPECT_FALSE(f.isSubLatticeActive());
    EXPECT_EQ(0u, f.stepCount());
    EXPECT_EQ(0.0, f.simulationTime());
    // With no model held, access is granted. It is refused only while a held model is marked not
    // ready, as the model swap test shows.
    EXPECT_TRUE(f.allowGuiAcess());
    EXPECT_EQ(nullptr, f.getSubLatticeGrid());
}

// The console engine makes the pool of the threads asked for first: the
// facade keeps it (and ends it with itself) instead of starting 12 threads.
TEST(LatticeFacade, aPoolMadeBeforeTheFacadeIsKeptAtItsSize) {
    // The pool has to exist before the scope makes the facade; made the other way round, the
    // facade would already have its default pool of 12.
    const morvel::ThreadPool* const pool = morvel::ThreadPool::createGlobal(3);
    {
        FacadeScope s;
        EXPECT_EQ(pool, morvel::ThreadPool::global_);
        EXPECT_EQ(3, s.facade.noThreads());
        EXPECT_EQ(3u, morvel::ThreadPool::global_->getNumberOfThreads());
    }
    // The facade has ended the pool by now, so the pointer kept above must not be followed any
    // more; only the process-wide pointer is looked at.
    EXPECT_EQ(nullptr, morvel::ThreadPool::global_);
}

// The refusal names Trace, not the facade, because it is the second facade's trace that meets an
// existing one. The destructor of a half-made object does not run, but those of its finished
// members do, so the checks after the catch make sure that this clean-up has not cleared the first
// facade's pointer, trace or pool.
TEST(LatticeFacade, aSecondFacadeIsRefusedAndTheFirstStays) {
    FacadeScope s;
    try {
        LatticeInterface second;
        FAIL() << "a second facade was made";
    } catch (const Exception& e) {
        EXPECT_STREQ("Trace is a singleton class, cannot be instanciated more than once!", e.what());
    }
    EXPECT_EQ(&s.facade, LatticeInterface::me_);
    EXPECT_EQ(s.facade.getTrace(), Trace::instance());
    EXPECT_NE(nullptr, morvel::ThreadPool::global_);
}

TEST(LatticeFacade, theLastFacadeLeavesNoProcessWideState) {
    { FacadeScope s; }
    EXPECT_EQ(nullptr, LatticeInterface::me_);
    EXPECT_EQ(nullptr, Trace::instance());
    EXPECT_EQ(nullptr, morvel::ThreadPool::global_);
    FacadeScope again; // a new facade may follow
    EXPECT_EQ(&again.facade, LatticeInterface::me_);
}

// The cases fit one rule: a step is traced when the interval is above zero, the time has reached
// the start time and the step is a multiple of the interval. With interval 10 and start 5.0, step
// 20 at time 5.0 is traced since the bound is inclusive, step 25 leaves a remainder of 5 and is
// not, and time 4.9 is too early. Step 0 counts as a multiple. An interval of -10 turns tracing
// off even at step 20.
TEST(LatticeFacade, traceFollowsIntervalAndStartTime) {
    FacadeScope s;
    LatticeInterface& f = s.facade;
    struct Case {
        int interval;
        double after;
        int step;
        double time;
        bool traced;
    } cases[] = {
        {0, 0.0, 0, 0.0, false},   {0, 0.0, 20, 100.0, false}, {-10, 0.0, 20, 5.0, false}, {10, 5.0, 20, 5.0, true},
        {10, 5.0, 25, 5.0, false}, {10, 5.0, 20, 4.9, false},  {10, 5.0, 0, 6.0, true},    {1, 0.0, 7, 0.0, true},
    };
    for (const Case& c : cases) {
        // Both settings are written for every case, so no case depends on the one before it.
        f.setTraceInterval(c.interval);
        f.setTraceAfter(c.after);
        EXPECT_EQ(c.traced, f.trace(c.step, c.time))
            << "interval " << c.interval << " after " << c.after << " step " << c.step << " time " << c.time;
    }
}

TEST(LatticeFacade, setAbortedSetsTheCancelFlagAndSignalsIt) {
    FacadeScope s;
    LatticeInterface& f = s.facade;
    std::vector<bool> signalled;
    QObject::connect(&f, &LatticeInterface::simulationAborted, [&](bool b) { signalled.push_back(b); });
    EXPECT_TRUE(f.checkGuiEvents());
    f.setAborted(true);
    EXPECT_TRUE(f.canceled());
    EXPECT_FALSE(f.checkGuiEvents());
    // The static poll finds the facade through the process-wide pointer and must give the same
    // answer as the member call.
    EXPECT_FALSE(LatticeInterface::pollGuiEvents());
    f.setAborted(false);
    EXPECT_TRUE(f.checkGuiEvents());
    // The signal goes out for clearing the flag as well as for setting it, so a receiver must look
    // at the argument.
    EXPECT_EQ(std::vector<bool>({true, false}), signalled);
}

TEST(LatticeFacade, eventPollingIsTrueWithoutFacade) {
    // A facade left over from another test would answer the poll in place of the no-facade branch,
    // so its absence is asserted first.
    ASSERT_EQ(nullptr, LatticeInterface::me_);
    EXPECT_TRUE(LatticeInterface::pollGuiEvents());
}

TEST(LatticeFacade, checkGuiEventsDeliversPendingEventsBeforeItAnswers) {
    FacadeScope s;
    int ticks = 0;
    // The handler returns true to go on. The counter reaches 1, 2 and 3 over the three checks, so
    // the comparison with 3 gives true, true, false, and the third check is the one that cancels.
    // The final count of 3 also shows that the handler ran once per check.
    s.cancelWhen([&] { return ++ticks < 3; });
    EXPECT_TRUE(s.facade.checkGuiEvents());
    EXPECT_TRUE(s.facade.checkGuiEvents());
    EXPECT_FALSE(s.facade.checkGuiEvents()) << "the Stop handler ran inside the third check";
    EXPECT_EQ(3, ticks);
}

// Posted events (a Stop among them) are taken at every check; the loop's
// full pass, which serves the thread's timers, only once the last one is
// the event-pass interval old.
TEST(LatticeFacade, theFullPassWaitsItsIntervalAndPostedEventsDoNot) {
    FacadeScope s;
    LatticeInterface& f = s.facade;
    // With a zero interval the check below makes a full pass at once. The hour set after it then
    // counts from a pass just made, which keeps the next checks from being full ones.
    f.setEventPassInterval(std::chrono::milliseconds(0));
    EXPECT_TRUE(f.checkGuiEvents());
    f.setEventPassInterval(std::chrono::hours(1));
    int fired = 0;
    QTimer timer;
    // Single shot, so that the count of exactly 1 at the end does not depend on how often a pass
    // would serve a repeating timer.
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&] { ++fired; });
    // A zero timeout is due immediately, so whether it fires depends only on a full pass being
    // made, not on how fast the test runs.
    timer.start(0);
    int ticks = 0;
    s.cancelWhen([&] { return ++ticks < 3; });
    EXPECT_TRUE(f.checkGuiEvents());
    EXPECT_TRUE(f.checkGuiEvents());
    EXPECT_FALSE(f.checkGuiEvents()) << "the Stop posted before the third check";
    EXPECT_EQ(0, fired) << "a full pass within the interval";
    // The third check ended canceled. The true expected from the last check holds only if the
    // handler is gone and the cancel flag is clear again.
    s.cancelWhen(nullptr);
    f.setEventPassInterval(std::chrono::milliseconds(0));
    EXPECT_TRUE(f.checkGuiEvents());
    EXPECT_EQ(1, fired) << "no full pass once the interval is over";
}

// A driver that leaves the posted events to the full pass sees a Stop posted
// between two full passes at the next one, not before; by default the next
// check takes it.
TEST(LatticeFacade, postedEventsLeftToTheFullPassWaitForIt) {
    for (const bool everyPoll : {true, false}) {
        // The scope sits inside the loop because only one facade may exist at a time, and each run
        // needs default settings to start from.
        FacadeScope s;
        LatticeInterface& f = s.facade;
        f.setEventPassInterval(std::chrono::milliseconds(0));
        EXPECT_TRUE(f.checkGuiEvents());
        f.setEventPassInterval(std::chrono::hours(1));
        f.setPostedEventsAtEveryPoll(everyPoll);
        int ticks = 0;
        // This handler cancels at its first delivery, so the tick count tells whether a posted
        // event was taken at all.
        s.cancelWhen([&] {
            ++ticks;
            return false;
        });
        bool goOn = true;
        // With posted events taken at every poll, the first check returns false and the loop ends
        // with one tick. Otherwise all four checks return true and the tick count stays 0, since
        // the hour keeps the full pass away.
        for (int poll = 0; poll < 4 && goOn; ++poll)
            goOn = f.checkGuiEvents();
        EXPECT_EQ(!everyPoll, goOn) << "posted events at every poll: " << everyPoll;
        EXPECT_EQ(everyPoll ? 1 : 0, ticks) << "posted events at every poll: " << everyPoll;
        f.setEventPassInterval(std::chrono::milliseconds(0));
        EXPECT_FALSE(f.checkGuiEvents()) << "the full pass takes the posted Stop; every poll: " << everyPoll;
        // Only a lower bound: in the first run the loop has already counted one tick, and the full
        // pass may add to it.
        EXPECT_LE(1, ticks);
    }
}

// Thread count, sampling interval and cancel flag all outlive a reset. A caller that wants to run
// again after a cancel must clear the flag itself.
TEST(LatticeFacade, resetWithoutModelOnlyEmptiesTheImportedEvents) {
    FacadeScope s;
    LatticeInterface& f = s.facade;
    f.importedMicroseismicEvents()->append(ImportedMicroseismicEvent(DVect3(1, 2, 3), QDateTime(), 1.5, 2));
    f.setNoThreads(3);
    f.setHistSamplingInterval(7);
    f.setCanceled(true);
    f.reset();
    EXPECT_TRUE(f.importedMicroseismicEvents()->isEmpty());
    EXPECT_FALSE(f.isValid());
    EXPECT_EQ(3, f.noThreads());
    EXPECT_EQ(3u, morvel::ThreadPool::global_->getNumberOfThreads());
    EXPECT_EQ(7, f.histSamplingInterval());
    EXPECT_TRUE(f.canceled());
}

// A count of -4 is taken as 0. The pool object stays in place with no threads, so a later call can
// fill it again.
TEST(LatticeFacade, aThreadCountBelowZeroLeavesThePoolEmpty) {
    FacadeScope s;
    s.facade.setNoThreads(-4);
    EXPECT_EQ(0, s.facade.noThreads());
    EXPECT_EQ(0u, morvel::ThreadPool::global_->getNumberOfThreads());
    s.facade.setNoThreads(2);
    EXPECT_EQ(2, s.facade.noThreads());
}

TEST(LatticeFacade, resetDeletesTheHeldModel) {
    FacadeScope s;
    // The facade takes over the model here; the reset below is what deletes it, so the test has no
    // delete of its own.
    s.facade.setGlobal(new Global(nullptr), true);
    ASSERT_NE(nullptr, Global::instance());
    s.facade.reset();
    // Deleting the model must also clear the process-wide pointer, or the singleton guard would
    // refuse the next model.
    EXPECT_EQ(nullptr, Global::instance());
    EXPECT_FALSE(s.facade.isValid());
    // A new model may be made at once.
    EXPECT_NO_THROW(Global another(nullptr));
}

TEST(LatticeFacade, setGlobalAndResetGlobalInstanceSwapModelsWithoutDeletingThem) {
    FacadeScope s;
    LatticeInterface& f = s.facade;
    // The test keeps ownership. It therefore lets go of the model with resetGlobalInstance and not
    // with reset, which would delete it a second time. Being declared after the scope, the model
    // is also destroyed before the facade, which must hold no model by then.
    auto model = std::make_unique<Global>(nullptr); // registers itself
    // Undoes the constructor's registration, so that the null instance seen after the next call
    // proves that passing false does not register the model.
    Global::setInstance(nullptr);

    f.setGlobal(model.get(), false);
    EXPECT_EQ(model.get(), f.getGlobal());
    EXPECT_EQ(model.get(), f.latticeData());
    EXPECT_TRUE(f.isValid());
    EXPECT_EQ(nullptr, Global::instance()) << "not registered";
    EXPECT_EQ(nullptr, f.getSubLatticeGrid()) << "a model without sub-lattice";
    EXPECT_TRUE(f.allowGuiAcess());
    model->setModelReady(false);
    EXPECT_FALSE(f.allowGuiAcess());
    model->setModelReady(true);

    f.resetGlobalInstance();
    EXPECT_FALSE(f.isValid());
    EXPECT_EQ(nullptr, Global::instance());
    // Reading the clock through the test's own pointer relies on the model not having been deleted
    // by the call above.
    EXPECT_EQ(0.0, model->clock().time) << "still alive";

    f.setGlobal(model.get(), true);
    EXPECT_EQ(model.get(), Global::instance());
    // For a registered model the call clears both the facade's pointer and the process-wide one.
    f.resetGlobalInstance();
    EXPECT_EQ(nullptr, Global::instance());
    EXPECT_FALSE(f.isValid());
    // resetGlobalInstance without a model leaves the process-wide instance.
    Global::setInstance(model.get());
    f.resetGlobalInstance();
    EXPECT_EQ(model.get(), Global::instance());
}

TEST(LatticeFacade, modelQueriesReadTheHeldModel) {
    FacadeScope s;
    // Owned by the facade from setGlobal on. The model has neither lattice nor fluid network, so
    // the queries for those must answer zero without reaching into a missing part.
    auto* model = new Global(nullptr);
    model->clock().time = 12.5;
    model->clock().stepCount = 42;
    s.facade.setGlobal(model, true);
    EXPECT_EQ(12.5, s.facade.simulationTime());
    EXPECT_EQ(42u, s.facade.stepCount());
    EXPECT_EQ(0, s.facade.getNNodes()) << "no lattice yet";
    EXPECT_EQ(0.0, s.facade.getFluidTimeStep()) << "no fluid network";
}

TEST(LatticeFacade, versionAccessorsReadAndWriteTheOneProcessWideStore) {
    {
        FacadeScope s;
        LatticeInterface& f = s.facade;
        // The accessors return references, so an assignment through the facade writes straight
        // into the store that StateVersion reads, and a change made there shows in the facade.
        f.majorRestoredVersion() = 50;
        f.minorRestoredVersion() = 12;
        EXPECT_EQ(50, StateVersion::restoredMajor());
        EXPECT_EQ(12, StateVersion::restoredMinor());
        StateVersion::setRestoredMinor(20);
        EXPECT_EQ(20, f.minorRestoredVersion());
        f.minorVersion() = 30;
        EXPECT_EQ(30, StateVersion::writtenMinor());
    }
    // The 50, 20 and 30 left by the first facade must not carry over, though the store is
    // process-wide: a new facade starts from the defaults again.
    FacadeScope fresh;
    EXPECT_EQ(11, fresh.facade.majorVersion());
    EXPECT_EQ(10, fresh.facade.majorRestoredVersion());
    EXPECT_EQ(40, fresh.facade.minorVersion());
    EXPECT_EQ(35, fresh.facade.minorRestoredVersion());
}

TEST(LatticeFacade, anUnknownSpringModelIsNullAndNotAdded) {
    FacadeScope s;
    // Looking a name up with operator[] of a Qt map would insert a null entry under it; the
    // emptiness check catches that.
    EXPECT_EQ(nullptr, s.facade.springModel(QStringLiteral("Default Model")));
    EXPECT_TRUE(s.facade.springModels().isEmpty());
}

// Connections made by name depend on these exact signatures, and the index of a signal on its
// place in the declaration. Adding, renaming or reordering signals means changing the list and the
// two index checks below.
TEST(LatticeFacade, metaObjectNamesTheClassAndItsNineSignalsInOrder) {
    FacadeScope s;
    const QMetaObject* meta = s.facade.metaObject();
    EXPECT_STREQ("morvellattice::LatticeInterface", meta->className());
    EXPECT_EQ(&s.facade, s.facade.qt_metacast("morvellattice::LatticeInterface"));
    const std::vector<std::string> expected = {
        "cycleCompleted()",        "cycleStarted(double)", "stepCountChanged(int)",
        "updateJointPage()",       "updateHistoryPage()",  "updateProgress(int)",
        "simulationAborted(bool)", "sinkActive(bool)",     "multistepActive(bool)"};
    std::vector<std::string> signalNames;
    // Starting at the method offset leaves out the signals inherited from QObject, such as
    // destroyed.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            signalNames.push_back(meta->method(i).methodSignature().toStdString());
    EXPECT_EQ(expected, signalNames);
    EXPECT_EQ(0, meta->indexOfSignal("cycleCompleted()") - meta->methodOffset());
    EXPECT_EQ(8, meta->indexOfSignal("multistepActive(bool)") - meta->methodOffset());
}

// Sender and receivers share one thread, so the connections are direct: each lambda runs inside
// its emit call, and the list holds the order of the emissions without an event loop.
TEST(LatticeFacade, emittersSendTheirSignals) {
    FacadeScope s;
    LatticeInterface& f = s.facade;
    std::vector<std::string> seen;
    QObject::connect(&f, &LatticeInterface::cycleCompleted, [&] { seen.push_back("completed"); });
    // std::to_string writes a double with six decimals, hence "started 2.000000" for 2.0.
    QObject::connect(&f, &LatticeInterface::cycleStarted,
                     [&](double d) { seen.push_back("started " + std::to_string(d)); });
    QObject::connect(&f, &LatticeInterface::stepCountChanged,
                     [&](int n) { seen.push_back("steps " + std::to_string(n)); });
    QObject::connect(&f, &LatticeInterface::updateHistoryPage, [&] { seen.push_back("history"); });
    QObject::connect(&f, &LatticeInterface::updateProgress,
                     [&](int p) { seen.push_back("progress " + std::to_string(p)); });
    QObject::connect(&f, &LatticeInterface::sinkActive, [&](bool b) { seen.push_back(b ? "sink on" : "sink off"); });
    f.emitCycleStarted(2.0);
    f.emitStepCountChanged(5);
    f.emitUpdateHistoryPageSignal();
    f.emitUpdateProgress(40);
    f.emitSinkActive(true);
    f.emitCycleCompleted();
    EXPECT_EQ(
        std::vector<std::string>({"started 2.000000", "steps 5", "history", "progress 40", "sink on", "completed"}),
        seen);
}

// What a run reports through the facade's run control reaches the facade's
// signals, as the facade's own emitters send them.
TEST(LatticeFacade, itsRunControlRelaysTheRunToItsSignals) {
    FacadeScope s;
    LatticeInterface& f = s.facade;
    RunControl& run = f.runControl();
    std::vector<std::string> seen;
    QObject::connect(&f, &LatticeInterface::cycleStarted,
                     [&](double d) { seen.push_back("started " + std::to_string(d)); });
    QObject::connect(&f, &LatticeInterface::stepCountChanged,
                     [&](int n) { seen.push_back("steps " + std::to_string(n)); });
    QObject::connect(&f, &LatticeInterface::updateHistoryPage, [&] { seen.push_back("history"); });
    QObject::connect(&f, &LatticeInterface::updateJointPage, [&] { seen.push_back("joints"); });
    QObject::connect(&f, &LatticeInterface::sinkActive, [&](bool b) { seen.push_back(b ? "sink on" : "sink off"); });
    QObject::connect(&f, &LatticeInterface::simulationAborted,
                     [&](bool b) { seen.push_back(b ? "aborted" : "resumed"); });
    QObject::connect(&f, &LatticeInterface::cycleCompleted, [&] { seen.push_back("completed"); });
    run.cycleStarted(2.0);
    run.stepCountChanged(5);
    run.historyPageChanged();
    run.jointSetsReplaced();
    run.sinkActivated(true);
    // The abort goes in through the run control and is read back from the facade, and the resume
    // below is checked the same way: both work on one cancel flag.
    run.setAborted(true);
    EXPECT_TRUE(f.canceled());
    EXPECT_FALSE(run.pollEvents());
    run.setAborted(false);
    EXPECT_TRUE(f.checkGuiEvents());
    run.cycleCompleted();
    EXPECT_EQ((std::vector<std::string>{"started 2.000000", "steps 5", "history", "joints", "sink on", "aborted",
                                        "resumed", "completed"}),
              seen);
}

// The step hooks see every step the run reports, in the order they were
// added and before the signal's receivers; a hook that cancels is seen by
// the receivers after it. The facade's own emitter calls them alike.
TEST(LatticeFacade, stepHooksRunInOrderBeforeTheStepSignal) {
    FacadeScope s;
    LatticeInterface& f = s.facade;
    RunControl& run = f.runControl();
    std::vector<std::string> seen;
    // Connected before the hooks are added, yet it must run after them: the order comes from the
    // kind of callback, not from the time of registration.
    QObject::connect(&f, &LatticeInterface::stepCountChanged,
                     [&](int n) { seen.push_back("signal " + std::to_string(n) + (f.canceled() ? " canceled" : "")); });
    f.addStepHook([&](int n) { seen.push_back("first " + std::to_string(n)); });
    f.addStepHook([&](int n) {
        seen.push_back("second " + std::to_string(n));
        // Canceling stops neither the current step's signal nor later calls. Nothing clears the
        // flag, so the signal of step 3 reports it too, although the hook acts only at step 2.
        if (n == 2) f.setCanceled(true);
    });
    run.stepCountChanged(1);
    run.stepCountChanged(2);
    f.emitStepCountChanged(3);
    EXPECT_EQ((std::vector<std::string>{"first 1", "second 1", "signal 1", "first 2", "second 2", "signal 2 canceled",
                                        "first 3", "second 3", "signal 3 canceled"}),
              seen);
}

// The step signal reaches exactly the receivers connected at each step,
// however they were connected and left: by handle, by a destroyed context
// object, by name, by receiver; with none it is not sent.
TEST(LatticeFacade, stepSignalFollowsItsConnections) {
    FacadeScope s;
    LatticeInterface& f = s.facade;
    RunControl& run = f.runControl();
    std::vector<std::string> seen;
    // Makes a receiver that records its own name and the step number, so that "b3" means receiver
    // b was reached at step 3.
    auto note = [&](const char* who) { return [&seen, who](int n) { seen.push_back(who + std::to_string(n)); }; };
    int hooked = 0;
    f.addStepHook([&](int) { ++hooked; });

    run.stepCountChanged(1); // no receiver yet
    QMetaObject::Connection a = QObject::connect(&f, &LatticeInterface::stepCountChanged, note("a"));
    run.stepCountChanged(2);
    auto context = std::make_unique<QObject>();
    QObject::connect(&f, &LatticeInterface::stepCountChanged, context.get(), note("b"));
    QObject::disconnect(a);
    // Must change nothing. If the receivers were counted and the count lowered twice for one
    // handle, it would reach zero while b is still connected, and b would miss step 3.
    QObject::disconnect(a); // a second disconnection of the same handle
    run.stepCountChanged(3);
    context.reset(); // its connection goes with it
    run.stepCountChanged(4);
    run.stepCountChanged(5);
    QObject receiver;
    QObject::connect(&f, &LatticeInterface::updateJointPage, [&] { seen.push_back("relayed"); });
    // The facade is both sender and receiver here, joined signal to signal by name. This
    // connection is older than c's, so "relayed" comes before "c6".
    QObject::connect(&f, SIGNAL(stepCountChanged(int)), &f, SIGNAL(updateJointPage()));
    QObject::connect(&f, &LatticeInterface::stepCountChanged, &receiver, note("c"));
    run.stepCountChanged(6);
    // Removes c only; the relay has the facade as its receiver and needs the disconnection by name
    // that follows. Step 7 then leaves no entry.
    QObject::disconnect(&f, nullptr, &receiver, nullptr); // everything to the receiver
    QObject::disconnect(&f, SIGNAL(stepCountChanged(int)), &f, SIGNAL(updateJointPage()));
    run.stepCountChanged(7);
    QObject::connect(&f, &LatticeInterface::stepCountChanged, note("d"));
    run.stepCountChanged(8);
    EXPECT_EQ((std::vector<std::string>{"a2", "b3", "relayed", "c6", "d8"}), seen);
    EXPECT_EQ(8, hooked); // the hooks at every step, receivers or not
}

// A model runs with the run control it is handed: the facade's settings and
// cancel flag reach a model the facade does not hold only through it, and a
// model handed none keeps a quiet one of its own, which no facade reaches.
TEST(LatticeFacade, aModelSeesTheRunControlItIsHanded) {
    FacadeScope s;
    LatticeInterface& f = s.facade;
    // These values differ from the defaults on purpose, so a model that reads them can only have
    // them from the facade's run control.
    f.setEpsilon(0.5);
    f.setHistSamplingInterval(7);
    f.setCanceled(true);
    struct Case {
        const char* name;
        bool handed;
        double epsilon;
        int interval;
        bool goesOn;
    } cases[] = {
        {"handed the facade's", true, 0.5, 7, false},
        {"handed none", false, 0.0, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model lives for one pass of the loop, which lets the next case make its own under
        // the singleton guard.
        Global g(nullptr);
        if (c.handed) g.attachRunControl(f.runControl());
        g.adoptLattice(newLattice(nullptr));
        EXPECT_EQ(c.handed, &g.runControl() == &f.runControl());
        // The lattice was adopted without being given a run control, so it must take the one its
        // model uses, whether handed or its own.
        EXPECT_EQ(&g.runControl(), &g.L()->runControl()) << "the lattice follows its model";
        EXPECT_EQ(c.epsilon, g.ghostLayerWidth());
        EXPECT_EQ(c.interval, g.runControl().histSamplingInterval());
        // The facade was canceled before the loop: the model handed its control is told to stop,
        // while the other polls its own and goes on.
        EXPECT_EQ(c.goesOn, g.L()->runControl().pollEvents());
    }
    f.setCanceled(false);
}
