#include "worrin/ThreadPool.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>

namespace {
struct Recorder : morvel::ThreadObject {
    std::atomic<int> calls{0};
    std::atomic<uint32_t> numbers{0};
    uint32_t count = 0;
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
} // namespace

TEST(ThreadPool, runsEachAttachedObjectOncePerStartWithFixedNumbers) {
    morvel::ThreadPool pool(4);
    Recorder r;
    for (uint32_t i = 0; i < 4; ++i) pool.getThread(i)->setObject(&r);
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
    for (uint32_t i = 0; i < 3; ++i) pool.getThread(i)->setObject(&t);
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
