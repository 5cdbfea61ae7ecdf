/*
 * Runs a ProgressReporter against a sink that records its calls and compares the whole sequence of
 * codes and texts. A reporter opens with -1 and its title, sends percentages in between and closes
 * with 101 when it is destroyed, so each test ends the reporter's life before it compares the
 * calls. The last two tests also count queued Qt events to show which reports run them, which
 * needs a QCoreApplication that outlives the reporter.
 */
#include "ProgressOutputSupport.h"

#include "core/ProgressReporter.h"

#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

using morvellattice::ProgressReporter;
using progresstest::Call;
using progresstest::RecordingOutput;

namespace {

const QString kTitle = QStringLiteral("Cycling");

// returned has one entry for each update, while sent lists just what reached the sink: 1, 2, 3 and
// 4 of 200 return 0, 1, 1, 2 but send 1, 2.
struct UpdateCase {
    const char* name;
    double total;
    std::vector<double> updates;
    std::vector<int> returned;
    std::vector<int> sent; // percentages sent between opening and closing
};

} // namespace

TEST(ProgressReporter, sendsAPercentageOnlyWhenItGrows) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const int32_t maxInt = std::numeric_limits<int32_t>::max();
    // The bar is the last stored percentage, not the highest one: after 50, the value 10 sends
    // nothing but lowers the bar, so 20 is sent. The bar starts at 0, so a first result of 0 is
    // not sent.
    const std::vector<UpdateCase> cases = {
        {"quarter steps of 200", 200.0, {1, 2, 3, 4}, {0, 1, 1, 2}, {1, 2}},
        {"zero total is silent", 0.0, {5, 1e9}, {0, 0}, {}},
        {"beyond the total goes above 100", 10.0, {25}, {250}, {250}},
        {"a smaller value is stored and raises the bar again", 100.0, {50, 10, 20, 60}, {50, 10, 20, 60}, {50, 20, 60}},
        {"floor, not rounding", 3.0, {2.0}, {66}, {66}},
        {"no number leaves the percentage", 10.0, {5, nan, 6}, {50, 50, 60}, {50, 60}},
        {"huge amounts stay within 32 bits", 1.0, {1e300}, {maxInt}, {maxInt}},
    };
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingOutput out;
        {
            ProgressReporter reporter(kTitle, c.total, &out);
            for (size_t i = 0; i < c.updates.size(); ++i)
                EXPECT_EQ(c.returned[i], reporter.update(c.updates[i]));
            EXPECT_EQ(c.returned.back(), reporter.percent());
        }
        std::vector<Call> expected = {{-1, kTitle}};
        for (int p : c.sent)
            expected.emplace_back(p, QString());
        expected.emplace_back(101, QString());
        EXPECT_EQ(expected, out.calls);
    }
}

TEST(ProgressReporter, reportPassesTheCodeThroughToReopenTheOuterLine) {
    RecordingOutput out;
    {
        ProgressReporter outer(QStringLiteral("Equilibrium"), 4.0, &out);
        outer.update(1.0);
        { ProgressReporter inner(QStringLiteral("Removing loose nodes"), 10.0, &out); }
        // 1 of 4 is 25 percent, so the code is 1025; it must arrive unchanged, together with the
        // title, after the inner reporter's 101.
        outer.report(outer.percent() + 1000, outer.text());
    }
    const std::vector<Call> expected = {{-1, "Equilibrium"}, {25, QString()},       {-1, "Removing loose nodes"},
                                        {101, QString()},    {1025, "Equilibrium"}, {101, QString()}};
    EXPECT_EQ(expected, out.calls);
}

TEST(ProgressReporter, processesPendingEventsAfterEachReportEvenWithoutASink) {
    int argc = 1;
    char name[] = "progress";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    for (bool withSink : {true, false}) {
        SCOPED_TRACE(withSink ? "with sink" : "without sink");
        RecordingOutput out;
        int ran = 0;
        // A queued call runs only when events are processed, so ran counts the posts that a report
        // has let through.
        auto post = [&] {
            QMetaObject::invokeMethod(
                &app, [&] { ++ran; }, Qt::QueuedConnection);
        };

        post();
        auto reporter = std::make_unique<ProgressReporter>(kTitle, 10.0, withSink ? &out : nullptr);
        EXPECT_EQ(1, ran) << "construction";
        post();
        reporter->update(5.0);
        EXPECT_EQ(2, ran) << "growing update";
        post();
        // 5 of 10 is 50 again, so the event posted just before stays queued until the report below
        // runs it.
        reporter->update(5.0);
        EXPECT_EQ(2, ran) << "an update that sends nothing leaves the events alone";
        reporter->report(1050, kTitle);
        EXPECT_EQ(3, ran) << "report";
        post();
        reporter.reset();
        EXPECT_EQ(4, ran) << "destruction";
        // The four calls are -1, 50, 1050 and 101; the repeated 50 adds none.
        EXPECT_EQ(withSink ? 4u : 0u, out.calls.size());
    }
}

// The reporter of a loop that pumps its driver's events itself reports
// every code as any reporter does and leaves the events to the loop.
TEST(ProgressReporter, aLoopThatPumpsItsEventsLeavesThemToItself) {
    int argc = 1;
    char name[] = "progress";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    RecordingOutput out;
    int ran = 0;
    QMetaObject::invokeMethod(
        &app, [&] { ++ran; }, Qt::QueuedConnection);
    {
        ProgressReporter reporter(kTitle, 10.0, &out, ProgressReporter::Events::pumpedByLoop);
        reporter.update(5.0);
        reporter.report(1050, kTitle);
    }
    const std::vector<Call> expected = {{-1, kTitle}, {50, QString()}, {1050, kTitle}, {101, QString()}};
    EXPECT_EQ(expected, out.calls);
    EXPECT_EQ(0, ran) << "the posted event waits for the loop's pump";
    // The event is still queued after the reporter's end, so one pump by hand runs it.
    QCoreApplication::processEvents();
    EXPECT_EQ(1, ran);
}
