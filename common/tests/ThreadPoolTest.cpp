#include "worrin/ThreadPool.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <thread>

namespace {
struct Recorder : morvel::ThreadObject {
    std::atomic<int> calls{0};
    std::atomic<uint32_t> numbers{0};
    std::atomic<uint32_t> count{0};
    void run(uint32_t n, uint32_t c) override {
        ++calls;
        numbers |= 1u << n;
        count = c;
    }
};
struct Thrower : morvel::ThreadObject {
    void run(uint32_t n, uint32_t) override {
        if (n == 2) throw Exception("worker %1 failed", n);
    }
};
// Makes the start of thread failAt throw as std::thread does when the
// system refuses a thread; restores the pool's normal start when done.
struct RefusedStart {
    static inline uint32_t failAt = 0;
    explicit RefusedStart(uint32_t k) {
        failAt = k;
        morvel::ThreadPool::beforeThreadStart_ = &refuse;
    }
    ~RefusedStart() { morvel::ThreadPool::beforeThreadStart_ = nullptr; }
    static void refuse(uint32_t k) {
        if (k == failAt) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
};
} // namespace

TEST(ThreadPool, runsEachAttachedObjectOncePerStartWithFixedNumbers) {
    morvel::ThreadPool pool(4);
    Recorder r;
    for (uint32_t i = 0; i < 4; ++i)
        pool.getThread(i)->setObject(&r);
    for (int round = 1; round <= 3; ++round) {
        pool.startAll();
        pool.waitTillAllDone();
        pool.checkForErrors();
        EXPECT_EQ(r.calls, 4 * round);
    }
    EXPECT_EQ(r.numbers, 0b11110u);
    EXPECT_EQ(r.count, 5u);
}

TEST(ThreadPool, reRaisesAWorkerFailureOnTheCallerOnce) {
    morvel::ThreadPool pool(3);
    Thrower t;
    for (uint32_t i = 0; i < 3; ++i)
        pool.getThread(i)->setObject(&t);
    pool.startAll();
    pool.waitTillAllDone();
    try {
        pool.checkForErrors();
        FAIL() << "no failure raised";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "worker 2 failed");
    }
    EXPECT_NO_THROW(pool.checkForErrors());
}

TEST(ThreadPool, resizesAndKeepsWorking) {
    morvel::ThreadPool pool(0);
    EXPECT_EQ(pool.getNumberOfThreads(), 0u);
    pool.startAll();
    EXPECT_TRUE(pool.waitTillAllDone(10));
    pool.setNumberOfThreads(2);
    Recorder r;
    pool.getThread(0)->setObject(&r);
    pool.getThread(1)->setObject(&r);
    pool.startAll();
    pool.waitTillAllDone();
    EXPECT_EQ(r.calls, 2);
}

// The threads started before the refused one are stopped and joined (a
// joinable thread left behind would end the process), the message names
// the thread and the count asked for, and a resized pool is left empty but
// usable.
TEST(ThreadPool, refusedThreadStopsTheStartedOnesAndRaisesClearly) {
    struct Case {
        uint32_t k, n;
    };
    for (const Case c : {Case{1, 4}, Case{3, 4}, Case{4, 4}}) {
        RefusedStart refused(c.k);
        try {
            morvel::ThreadPool pool(c.n);
            FAIL() << "thread " << c.k << " of " << c.n << " was not refused";
        } catch (const Exception& e) {
            EXPECT_EQ("Unable to start worker thread " + std::to_string(c.k) + " of " + std::to_string(c.n),
                      std::string(e.what()));
        }
    }

    morvel::ThreadPool pool(2);
    {
        RefusedStart refused(2);
        EXPECT_THROW(pool.setNumberOfThreads(5), Exception);
    }
    EXPECT_EQ(pool.getNumberOfThreads(), 0u);
    pool.startAll();
    EXPECT_TRUE(pool.waitTillAllDone());
    pool.setNumberOfThreads(3);
    Recorder r;
    for (uint32_t i = 0; i < 3; ++i)
        pool.getThread(i)->setObject(&r);
    pool.startAll();
    pool.waitTillAllDone();
    EXPECT_EQ(r.calls, 3);
}

namespace {
// A region's unit: the participants claim numbered shares from a counter,
// as the entity containers claim their chunks.
struct Shares : morvel::ThreadObject {
    explicit Shares(int n) : total(n) {}
    void run(uint32_t number, uint32_t count) override {
        if (count != expectedCount) ++badCount;
        for (int k = next++; k < total; k = next++) {
            if (number == failOn) throw Exception("share on thread %1 failed", number);
            ++done;
        }
    }
    int total;
    uint32_t expectedCount = 0;
    uint32_t failOn = 99;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::atomic<int> badCount{0};
};
} // namespace

// Regions and starts share the pool's threads: a start still runs every
// attached object exactly once, whichever threads sat out the regions
// before it, and a region's unit is never entered once the region ended.
TEST(ThreadPool, regionsAndStartsInterleaveWithoutLosingOrRepeatingWork) {
    morvel::ThreadPool pool(4);
    Recorder r;
    for (uint32_t i = 0; i < 4; ++i)
        pool.getThread(i)->setObject(&r);
    for (int round = 1; round <= 200; ++round) {
        for (int shares : {1, 3, 40}) {
            auto unit = std::make_unique<Shares>(shares);
            unit->expectedCount = 5;
            pool.runRegion(*unit);
            ASSERT_EQ(unit->done, shares);
            ASSERT_EQ(unit->badCount, 0);
            unit.reset(); // a late thread touching it would read freed memory
        }
        pool.startAll();
        pool.waitTillAllDone();
        pool.checkForErrors();
        ASSERT_EQ(r.calls, 4 * round);
    }
}

TEST(ThreadPool, regionRunsOnTheCallerAloneWithoutThreads) {
    morvel::ThreadPool pool(0);
    Shares unit(10);
    unit.expectedCount = 1;
    pool.runRegion(unit);
    EXPECT_EQ(unit.done, 10);
    EXPECT_EQ(unit.badCount, 0);
}

// The caller's own failure wins over a pool thread's and leaves nothing
// behind for the next region; a pool thread's failure is raised once.
TEST(ThreadPool, regionRaisesTheCallersFailureElseAPoolThreads) {
    // Every pool thread fails; the caller waits until one has, then fails
    // too or returns.
    struct WorkersFailFirst : morvel::ThreadObject {
        explicit WorkersFailFirst(bool callerFails) : callerFails(callerFails) {}
        void run(uint32_t number, uint32_t) override {
            if (number != 0) {
                failed = true;
                throw Exception("worker %1 failed", number);
            }
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!failed && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            if (callerFails) throw Exception("caller failed");
        }
        const bool callerFails;
        std::atomic<bool> failed{false};
    };
    morvel::ThreadPool pool(3);
    for (const bool callerFails : {true, false}) {
        SCOPED_TRACE(callerFails ? "caller fails" : "caller returns");
        WorkersFailFirst unit(callerFails);
        try {
            pool.runRegion(unit);
            FAIL() << "no failure raised";
        } catch (const Exception& e) {
            if (callerFails) {
                EXPECT_STREQ(e.what(), "caller failed");
            } else {
                EXPECT_EQ(std::string(e.what()).rfind("worker ", 0), 0u) << e.what();
            }
        }
        EXPECT_TRUE(unit.failed);
        EXPECT_NO_THROW(pool.checkForErrors());
        Shares next(10);
        EXPECT_NO_THROW(pool.runRegion(next));
        EXPECT_EQ(next.done, 10);
    }
}

namespace {
// Shares that pool threads hold for a while before they write them.
struct SlowPoolShares : morvel::ThreadObject {
    explicit SlowPoolShares(std::chrono::microseconds d) : delay(d) {}
    void run(uint32_t number, uint32_t) override {
        // The caller starts once a pool thread holds a share, so the region
        // always ends on a pool thread.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (number == 0 && !poolHolds && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        for (int k = next++; k < kShares; k = next++) {
            if (number != 0) {
                poolHolds = true;
                std::this_thread::sleep_for(delay);
            }
            written[k] = k + 1; // plain writes, read back by the caller
        }
    }
    static constexpr int kShares = 16;
    const std::chrono::microseconds delay;
    std::atomic<int> next{0};
    std::atomic<bool> poolHolds{false};
    int written[kShares] = {};
};
} // namespace

// Pool threads that hold their share shorter and longer than the caller
// spins: the region returns only when every share's write is done, and a
// caller asleep for the last thread out is always woken (a lost wake-up
// hangs here).
TEST(ThreadPool, regionWaitsForSlowPoolThreadsShorterAndLongerThanItsSpin) {
    morvel::ThreadPool pool(3);
    for (const int us : {0, 20, 60, 200, 3000}) {
        SCOPED_TRACE(us);
        for (int round = 0; round < (us >= 3000 ? 10 : 200); ++round) {
            SlowPoolShares unit{std::chrono::microseconds(us)};
            pool.runRegion(unit);
            for (int k = 0; k < SlowPoolShares::kShares; ++k)
                ASSERT_EQ(unit.written[k], k + 1);
        }
    }
}

namespace {
// Holds the caller until every pool thread has entered, so the region
// lasts until each one was woken (a lost wake-up ends at the deadline).
struct EveryThreadEnters : morvel::ThreadObject {
    explicit EveryThreadEnters(uint32_t n) : poolThreads(n) {}
    void run(uint32_t number, uint32_t) override {
        if (number != 0) {
            entered |= 1u << number;
            return;
        }
        const uint32_t all = ((1u << poolThreads) - 1) << 1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (entered.load() != all && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    const uint32_t poolThreads;
    std::atomic<uint32_t> entered{0};
};
} // namespace

// Pauses before a region shorter and longer than the threads spin: the
// threads that went to sleep are woken by the next region (and by the next
// start), whether they were spinning, falling asleep or asleep.
TEST(ThreadPool, threadsAsleepOrSpinningJoinTheNextRegionAndStart) {
    constexpr uint32_t n = 4;
    morvel::ThreadPool pool(n);
    Recorder r;
    for (uint32_t i = 0; i < n; ++i)
        pool.getThread(i)->setObject(&r);
    int starts = 0;
    for (const int us : {0, 10, 60, 300, 3000, 10000}) {
        SCOPED_TRACE(us);
        for (int round = 0; round < (us >= 3000 ? 10 : 100); ++round) {
            std::this_thread::sleep_for(std::chrono::microseconds(us));
            EveryThreadEnters unit(n);
            pool.runRegion(unit);
            ASSERT_EQ(unit.entered.load(), 0b11110u);
            if (round % 10 == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(us));
                pool.startAll();
                ASSERT_TRUE(pool.waitTillAllDone(20000));
                ASSERT_EQ(r.calls, int(n) * ++starts);
            }
        }
    }
}
