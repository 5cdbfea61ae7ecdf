#include "worrin/Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using morvel::ScopedTimer;
using morvel::Timer;
using morvel::TimerId;

namespace {

void wait() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

// Leaves early when asked; the timer stops on the way out either way.
void timedWork(bool early) {
    ScopedTimer timer("work");
    wait();
    if (early) return;
    wait();
}

} // namespace

// A scope timer stops on every way out of its scope and once only: after a
// return, an exception or an explicit stop() no more time is added, and a
// later scope adds its own interval to the same total.
TEST(ScopedTimer, stopsOnEveryWayOutOfItsScope) {
    Timer::resetAll();
    timedWork(true);
    const double afterReturn = Timer::total("work");
    EXPECT_GT(afterReturn, 0.0);
    wait();
    EXPECT_EQ(Timer::total("work"), afterReturn) << "left running after an early return";

    try {
        ScopedTimer timer("work");
        wait();
        throw std::runtime_error("stop");
    } catch (const std::runtime_error&) {
    }
    const double afterThrow = Timer::total("work");
    EXPECT_GT(afterThrow, afterReturn);
    wait();
    EXPECT_EQ(Timer::total("work"), afterThrow) << "left running after an exception";

    {
        ScopedTimer outer("outer");
        ScopedTimer inner("inner");
        wait();
        inner.stop();
        const double stopped = Timer::total("inner");
        EXPECT_GT(stopped, 0.0);
        wait();
        inner.stop();
        EXPECT_EQ(Timer::total("inner"), stopped);
    }
    EXPECT_GT(Timer::total("outer"), Timer::total("inner"));
    const std::vector<std::string> names = Timer::names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "work");
    EXPECT_EQ(names[1], "outer");
    EXPECT_EQ(names[2], "inner");
    Timer::resetAll();
}

// take hands over a report's interval and starts the total again, and
// endIntervals ends every report's interval and stops what runs; overall
// keeps every interval until resetAll.
TEST(Timer, overallKeepsWhatTakeHandsOver) {
    Timer::resetAll();
    timedWork(false);
    const double first = Timer::take("work");
    EXPECT_GT(first, 0.0);
    EXPECT_EQ(Timer::total("work"), 0.0);
    timedWork(false);
    const double second = Timer::total("work");
    EXPECT_DOUBLE_EQ(Timer::overall("work"), first + second);
    EXPECT_EQ(Timer::overall("none"), 0.0);
    Timer::start("open");
    wait();
    Timer::endIntervals();
    EXPECT_EQ(Timer::total("work"), 0.0);
    const double open = Timer::overall("open");
    EXPECT_GT(open, 0.0);
    wait();
    EXPECT_EQ(Timer::overall("open"), open) << "left running";
    EXPECT_DOUBLE_EQ(Timer::overall("work"), first + second);
    Timer::resetAll();
    EXPECT_EQ(Timer::overall("work"), 0.0);
}

// A name is found by the address of its text first: a buffer that held
// another name times its new one, a stop of a name never started makes
// nothing, and after resetAll the names are listed again as they start.
TEST(Timer, aReusedNameBufferTimesItsOwnName) {
    Timer::resetAll();
    char name[8] = "first";
    Timer::start(name);
    wait();
    Timer::stop(name);
    const double first = Timer::total("first");
    std::strcpy(name, "second");
    Timer::start(name);
    wait();
    Timer::stop(name);
    EXPECT_GT(first, 0.0);
    EXPECT_EQ(Timer::total("first"), first) << "the second name's interval went to the first";
    EXPECT_GT(Timer::total("second"), 0.0);
    std::strcpy(name, "third");
    Timer::stop(name);
    EXPECT_EQ(Timer::names(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(Timer::total("third"), 0.0);

    Timer::start("second");
    Timer::resetAll();
    EXPECT_TRUE(Timer::names().empty());
    EXPECT_EQ(Timer::total("second"), 0.0);
    Timer::stop("second");
    EXPECT_EQ(Timer::total("second"), 0.0) << "a timer running before resetAll stopped after it";
    std::strcpy(name, "second");
    Timer::start(name);
    Timer::start("first");
    wait();
    Timer::stop("first");
    Timer::stop(name);
    EXPECT_EQ(Timer::names(), (std::vector<std::string>{"second", "first"}));
    EXPECT_GT(Timer::overall("second"), Timer::overall("first"));
    Timer::resetAll();
}

// A timer found once times the same total as its name: made, it is not
// listed until it starts (first by name or by id, in that order), and it
// keeps timing after resetAll, which keeps its entry.
TEST(TimerId, timesTheTotalOfItsName) {
    Timer::resetAll();
    const TimerId id("by id");
    EXPECT_TRUE(Timer::names().empty()) << "listed before it started";
    EXPECT_EQ(Timer::total("by id"), 0.0);
    Timer::start("by name");
    id.start();
    wait();
    id.stop();
    const double first = Timer::total("by id");
    EXPECT_GT(first, 0.0);
    wait();
    EXPECT_EQ(Timer::total("by id"), first) << "left running after stop";
    EXPECT_EQ(Timer::names(), (std::vector<std::string>{"by name", "by id"}));
    Timer::stop("by name");

    // By name and by id, one timer: a start by name is stopped by the id
    // and the other way round; a second stop adds nothing.
    Timer::start("by id");
    wait();
    id.stop();
    id.stop();
    const double second = Timer::total("by id");
    EXPECT_GT(second, first);
    id.start();
    wait();
    Timer::stop("by id");
    EXPECT_GT(Timer::total("by id"), second);
    EXPECT_DOUBLE_EQ(Timer::overall("by id"), Timer::total("by id"));

    Timer::resetAll();
    {
        ScopedTimer scoped(id);
        wait();
    }
    const double scoped = Timer::total("by id");
    EXPECT_GT(scoped, 0.0);
    wait();
    EXPECT_EQ(Timer::total("by id"), scoped) << "a scope over an id left it running";
    EXPECT_EQ(Timer::names(), (std::vector<std::string>{"by id"}));
    Timer::resetAll();
}

// A hand-over ends one interval and begins the next: a timer around both
// takes at least their sum; the first stops, the second runs on until
// stopped (once, by the scope that took it over), and a hand-over from a
// stopped scope only starts the second. The second is listed as it starts.
TEST(TimerId, handOverJoinsTwoIntervals) {
    Timer::resetAll();
    const TimerId outer("outer"), first("first"), second("second");
    outer.start();
    {
        ScopedTimer scope(first);
        wait();
        scope.handOver(second);
        wait();
        EXPECT_GT(Timer::total("first"), 0.0);
        const double firstTotal = Timer::total("first");
        wait();
        EXPECT_EQ(Timer::total("first"), firstTotal) << "the first runs on after the hand-over";
        EXPECT_EQ(Timer::total("second"), 0.0) << "the second counts once it stops";
        ScopedTimer taken(second, ScopedTimer::Running{});
        wait();
    }
    const double both = Timer::total("first") + Timer::total("second");
    const double secondTotal = Timer::total("second");
    EXPECT_GT(secondTotal, 0.0);
    wait();
    EXPECT_EQ(Timer::total("second"), secondTotal) << "the scope that took the second over left it running";
    outer.stop();
    EXPECT_LE(both, Timer::total("outer"));
    EXPECT_EQ(Timer::names(), (std::vector<std::string>{"outer", "first", "second"}));

    Timer::resetAll();
    {
        ScopedTimer scope(first);
        scope.stop();
        wait();
        scope.handOver(second);
        wait();
        second.stop();
    }
    EXPECT_GT(Timer::total("second"), 0.0) << "a hand-over from a stopped scope starts the second";
    Timer::resetAll();
}
