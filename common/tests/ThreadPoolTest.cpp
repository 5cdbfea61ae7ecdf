#include "worrin/ThreadPool.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <system_error>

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
