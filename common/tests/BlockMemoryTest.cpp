#include "worrin/BlockMemory.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {
morvel::BlockMemory testPool(4096, "testMemory");

struct Pooled {
    MORVEL_POOLED(testPool)
    virtual ~Pooled() = default;
    double value[5] = {};
};
struct Larger : Pooled {
    double more[20] = {};
};
} // namespace

TEST(BlockMemory, handsOutDistinctAlignedObjectsAndReusesReleasedOnes) {
    EXPECT_EQ(morvel::BlockMemory::find("testMemory"), &testPool);
    std::vector<Pooled*> objects;
    for (int i = 0; i < 500; ++i)
        objects.push_back(i % 3 ? new Pooled : new Larger);
    std::set<Pooled*> distinct(objects.begin(), objects.end());
    EXPECT_EQ(distinct.size(), objects.size());
    for (Pooled* p : objects)
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    EXPECT_EQ(testPool.liveCount(), 500u);
    const size_t blocks = testPool.blockCount();
    for (Pooled* p : objects)
        delete p;
    EXPECT_EQ(testPool.liveCount(), 0u);
    for (int i = 0; i < 500; ++i)
        objects[size_t(i)] = i % 3 ? new Pooled : new Larger;
    EXPECT_EQ(testPool.blockCount(), blocks);
    for (Pooled* p : objects)
        delete p;
}

TEST(BlockMemory, granuleSetsTheStepBetweenObjects) {
    struct {
        std::size_t granule;
        std::size_t bytes;
        std::ptrdiff_t step;
    } cases[] = {{16, 88, 96}, {8, 88, 88}, {8, 84, 88}, {8, 8, 8}, {16, 8, 16}};
    for (const auto& c : cases) {
        morvel::BlockMemory pool(4096, "granuleMemory", c.granule);
        EXPECT_EQ(pool.granule(), c.granule);
        char* a = static_cast<char*>(pool.alloc(c.bytes));
        char* b = static_cast<char*>(pool.alloc(c.bytes));
        EXPECT_EQ(b - a, c.step) << c.granule << " " << c.bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % c.granule, 0u);
        // A released object is handed out again for the same size.
        pool.free(a, c.bytes);
        EXPECT_EQ(pool.alloc(c.bytes), a);
        pool.free(a, c.bytes);
        pool.free(b, c.bytes);
        EXPECT_EQ(pool.liveCount(), 0u);
    }
    EXPECT_THROW(morvel::BlockMemory(4096, "badGranule", 4), std::invalid_argument);
    EXPECT_THROW(morvel::BlockMemory(4096, "badGranule", 32), std::invalid_argument);
}

TEST(BlockMemory, isSafeUnderConcurrentUse) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 2000; ++i) {
                Pooled* a = new Pooled;
                Pooled* b = new Larger;
                a->value[0] = i;
                delete a;
                delete b;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(testPool.liveCount(), 0u);
}
