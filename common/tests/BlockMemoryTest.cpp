#include "worrin/BlockMemory.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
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

// Objects of 64 bytes, 8 to a block: after 6 handed out and 3 of them
// released, 12 from allocMany are what 12 alloc calls give, the released
// ones newest first, the rest of the block, then a new block; objects from
// operator new (1024 bytes and more) are counted as live too.
TEST(BlockMemory, allocManyHandsOutWhatAsManyAllocsWould) {
    // Each address as the index of the earlier object it reuses, or as its
    // place in its block (block number * 100 + object number).
    auto pattern = [](bool many) {
        morvel::BlockMemory pool(512, "manyMemory");
        std::vector<void*> first(6);
        for (void*& p : first)
            p = pool.alloc(64);
        for (const size_t i : {1u, 4u, 2u})
            pool.free(first[i], 64);
        std::vector<void*> out(12);
        if (many) {
            pool.allocMany(64, out.size(), out.data());
        } else {
            for (void*& p : out)
                p = pool.alloc(64);
        }
        EXPECT_EQ(pool.liveCount(), 15u);
        std::vector<std::ptrdiff_t> seen;
        for (void* p : out) {
            const auto reused = std::find(first.begin(), first.end(), p);
            if (reused != first.end()) {
                seen.push_back(-1 - (reused - first.begin()));
                continue;
            }
            const std::ptrdiff_t fromFirst = static_cast<char*>(p) - static_cast<char*>(first[0]);
            seen.push_back(fromFirst >= 0 && fromFirst < 512
                               ? fromFirst / 64
                               : 100 + (static_cast<char*>(p) - static_cast<char*>(out[5])) / 64);
        }
        void* large[2];
        pool.allocMany(2000, 2, large);
        EXPECT_NE(large[0], large[1]);
        EXPECT_EQ(pool.liveCount(), 17u);
        for (void* p : large)
            pool.free(p, 2000);
        return seen;
    };
    const std::vector<std::ptrdiff_t> single = pattern(false);
    EXPECT_EQ((std::vector<std::ptrdiff_t>{-3, -5, -2, 6, 7, 100, 101, 102, 103, 104, 105, 106}), single);
    EXPECT_EQ(single, pattern(true));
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

// An emptied pool gives its blocks back and starts afresh: the next object
// takes a new block (a free list kept from before would hand out released
// memory without one); live objects, pooled or from operator new, keep it.
TEST(BlockMemory, releaseIfEmptyGivesBackOnlyAnEmptyPool) {
    struct Case {
        std::size_t pooled, large; // objects left alive
    } cases[] = {{0, 0}, {1, 0}, {0, 1}, {30, 2}};
    for (const Case& c : cases) {
        morvel::BlockMemory pool(512, "releaseMemory");
        std::vector<void*> small, large;
        for (int i = 0; i < 40; ++i)
            small.push_back(pool.alloc(48));
        for (int i = 0; i < 3; ++i)
            large.push_back(pool.alloc(3000));
        const std::size_t blocks = pool.blockCount();
        ASSERT_GT(blocks, 1u);
        while (small.size() > c.pooled) {
            pool.free(small.back(), 48);
            small.pop_back();
        }
        while (large.size() > c.large) {
            pool.free(large.back(), 3000);
            large.pop_back();
        }
        for (std::size_t i = 0; i < small.size(); ++i)
            *static_cast<std::size_t*>(small[i]) = i;
        const bool empty = small.empty() && large.empty();
        EXPECT_EQ(pool.releaseIfEmpty(), empty ? blocks : 0u) << c.pooled << " " << c.large;
        EXPECT_EQ(pool.blockCount(), empty ? 0u : blocks);
        EXPECT_EQ(pool.liveCount(), small.size() + large.size());
        for (std::size_t i = 0; i < small.size(); ++i)
            EXPECT_EQ(*static_cast<std::size_t*>(small[i]), i);
        // Used again, the pool hands out fresh objects of every size.
        std::vector<void*> again;
        for (int i = 0; i < 20; ++i) {
            again.push_back(pool.alloc(i % 2 ? 48 : 200));
            if (empty && i == 0) {
                EXPECT_EQ(pool.blockCount(), 1u);
            }
        }
        std::set<void*> distinct(again.begin(), again.end());
        distinct.insert(small.begin(), small.end());
        EXPECT_EQ(distinct.size(), again.size() + small.size());
        for (std::size_t i = 0; i < again.size(); ++i)
            pool.free(again[i], i % 2 ? 48 : 200);
        for (void* p : small)
            pool.free(p, 48);
        for (void* p : large)
            pool.free(p, 3000);
        const std::size_t held = pool.blockCount();
        EXPECT_EQ(pool.releaseIfEmpty(), held);
        EXPECT_EQ(pool.blockCount(), 0u);
        EXPECT_EQ(pool.liveCount(), 0u);
    }
}

TEST(BlockMemory, releaseEmptyPoolsSkipsThePoolsInUse) {
    morvel::BlockMemory empty(512, "emptiedMemory"), used(512, "usedMemory");
    std::vector<void*> objects;
    for (int i = 0; i < 30; ++i) {
        objects.push_back(empty.alloc(64));
        objects.push_back(used.alloc(64));
    }
    for (std::size_t i = 0; i < objects.size(); i += 2)
        empty.free(objects[i], 64);
    const std::size_t emptyBlocks = empty.blockCount(), usedBlocks = used.blockCount();
    EXPECT_GE(morvel::BlockMemory::releaseEmptyPools(), emptyBlocks);
    EXPECT_EQ(empty.blockCount(), 0u);
    EXPECT_EQ(used.blockCount(), usedBlocks);
    EXPECT_EQ(morvel::BlockMemory::find("emptiedMemory"), &empty);
    for (std::size_t i = 1; i < objects.size(); i += 2)
        used.free(objects[i], 64);
}

// Releases tried while other threads take and give back objects never take
// the memory of an object that is out: each thread finds its own values.
TEST(BlockMemory, releaseIsSafeUnderConcurrentUse) {
    morvel::BlockMemory pool(1024, "raceMemory");
    std::atomic<bool> done{false};
    std::atomic<int> corrupted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 4000; ++i) {
                const std::size_t bytes = 32 + std::size_t(i % 4) * 16;
                std::size_t* a = static_cast<std::size_t*>(pool.alloc(bytes));
                std::size_t* b = static_cast<std::size_t*>(pool.alloc(bytes));
                a[0] = b[1] = std::size_t(t * 100000 + i);
                std::this_thread::yield();
                if (a[0] != std::size_t(t * 100000 + i) || b[1] != a[0]) ++corrupted;
                pool.free(a, bytes);
                pool.free(b, bytes);
            }
        });
    std::thread releaser([&] {
        while (!done.load())
            pool.releaseIfEmpty();
    });
    for (auto& t : threads)
        t.join();
    done = true;
    releaser.join();
    EXPECT_EQ(corrupted.load(), 0);
    EXPECT_EQ(pool.liveCount(), 0u);
    pool.releaseIfEmpty();
    EXPECT_EQ(pool.blockCount(), 0u);
}

// Objects released in stretches that threads link at once go back as the
// same frees one after another would: on top of what was free before, the
// allocations after hand them out newest first. Empty stretches change
// nothing; objects from operator new go back as well.
TEST(BlockMemory, freeChainedLeavesThePoolAsFreesInOrderWould) {
    struct Case {
        std::size_t bytes;
        std::vector<std::size_t> stretches;
    } cases[] = {{64, {10}}, {64, {3, 0, 7, 1, 9}}, {48, {0, 40, 0}}, {2000, {2, 3}}};
    for (const Case& c : cases) {
        std::size_t n = 0;
        for (std::size_t s : c.stretches)
            n += s;
        // Which object each allocation after the release takes, by index
        // (-1: the one freed before them).
        auto reuse = [&](bool chained) {
            morvel::BlockMemory pool(4096, "chainMemory");
            std::vector<void*> objects(n);
            for (void*& p : objects)
                p = pool.alloc(c.bytes);
            void* earlier = pool.alloc(c.bytes);
            pool.free(earlier, c.bytes);
            if (chained) {
                struct Stretch {
                    void* first = nullptr;
                    void* last = nullptr;
                };
                std::vector<Stretch> linked(c.stretches.size());
                std::vector<std::thread> threads;
                std::size_t from = 0;
                for (std::size_t s = 0; s < c.stretches.size(); ++s) {
                    threads.emplace_back([&, s, from] {
                        for (std::size_t i = from; i < from + c.stretches[s]; ++i) {
                            morvel::BlockMemory::chainFreed(objects[i], linked[s].last);
                            if (!linked[s].first) linked[s].first = objects[i];
                            linked[s].last = objects[i];
                        }
                    });
                    from += c.stretches[s];
                }
                for (std::thread& t : threads)
                    t.join();
                for (std::size_t s = 0; s < c.stretches.size(); ++s)
                    pool.freeChained(linked[s].first, linked[s].last, c.stretches[s], c.bytes);
            } else {
                for (void* p : objects)
                    pool.free(p, c.bytes);
            }
            EXPECT_EQ(pool.liveCount(), 0u);
            std::vector<std::ptrdiff_t> taken;
            std::vector<void*> again(n + 1);
            for (void*& p : again) {
                p = pool.alloc(c.bytes);
                const auto at = std::find(objects.begin(), objects.end(), p);
                taken.push_back(p == earlier ? -1 : at == objects.end() ? -2 : at - objects.begin());
            }
            for (void* p : again)
                pool.free(p, c.bytes);
            return taken;
        };
        const std::vector<std::ptrdiff_t> serial = reuse(false);
        const std::vector<std::ptrdiff_t> chained = reuse(true);
        // Objects from operator new come back in whatever order the
        // allocator's bins give them: only the pooled sizes have an order.
        if (c.bytes < 1024) {
            EXPECT_EQ(serial, chained) << c.bytes;
            std::vector<std::ptrdiff_t> newestFirst;
            for (std::size_t i = n; i-- > 0;)
                newestFirst.push_back(std::ptrdiff_t(i));
            newestFirst.push_back(-1);
            EXPECT_EQ(newestFirst, serial);
        }
    }
}

// With workers, the blocks of the empty pools go back on the pool threads
// and those of a pool in use stay, its objects untouched; an emptied pool
// hands out fresh memory again.
TEST(BlockMemory, releaseEmptyPoolsOnWorkersSkipsThePoolsInUse) {
    morvel::ThreadPool workers(3);
    morvel::BlockMemory empty(262144, "emptiedOnWorkers"), used(262144, "usedOnWorkers");
    std::vector<void*> gone, kept;
    for (int i = 0; i < 20000; ++i) {
        gone.push_back(empty.alloc(64));
        kept.push_back(used.alloc(64));
        *static_cast<int*>(kept.back()) = i;
    }
    for (void* p : gone)
        empty.free(p, 64);
    const std::size_t emptyBlocks = empty.blockCount(), usedBlocks = used.blockCount();
    ASSERT_GT(emptyBlocks, 2u);
    EXPECT_GE(morvel::BlockMemory::releaseEmptyPools(&workers), emptyBlocks);
    EXPECT_EQ(empty.blockCount(), 0u);
    EXPECT_EQ(used.blockCount(), usedBlocks);
    for (std::size_t i = 0; i < kept.size(); ++i)
        ASSERT_EQ(*static_cast<int*>(kept[i]), int(i));
    void* fresh = empty.alloc(64);
    EXPECT_EQ(empty.blockCount(), 1u);
    *static_cast<int*>(fresh) = 7;
    empty.free(fresh, 64);
    for (void* p : kept)
        used.free(p, 64);
    EXPECT_GE(morvel::BlockMemory::releaseEmptyPools(&workers), usedBlocks);
    EXPECT_EQ(used.blockCount(), 0u);
}

namespace {
// Whether the page of p is resident.
bool resident(const void* p) {
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    unsigned char in = 0;
    if (mincore(reinterpret_cast<void*>(uintptr_t(p) / page * page), 1, &in) != 0) return false;
    return (in & 1) != 0;
}
// AddressSanitizer's allocator maps and releases large blocks itself, so
// their pages' residency says nothing of the pool's.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool addressSanitizer = true;
#else
constexpr bool addressSanitizer = false;
#endif
#else
constexpr bool addressSanitizer = false;
#endif
// Whether the system populates pages on request.
bool populates() {
#ifdef MADV_POPULATE_WRITE
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    void* p = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    const bool ok = p != MAP_FAILED && madvise(p, page, MADV_POPULATE_WRITE) == 0;
    if (p != MAP_FAILED) munmap(p, page);
    return ok;
#else
    return false;
#endif
}
} // namespace

// Blocks larger than malloc ever takes from its heap are fresh memory. The
// pages the next objects take are resident once populated ahead: the rest
// of the current block and the block the pool takes next, whose pages no
// object touched; the objects out keep their values. The block after that
// one is fresh until populated again, and without pool threads nothing is
// populated. The spare goes back with the pool's blocks.
TEST(BlockMemory, populateAheadMakesTheNextObjectsPagesResident) {
    if (!populates()) GTEST_SKIP() << "the system does not populate pages";
    if (addressSanitizer) GTEST_SKIP() << "large blocks come from the sanitizer's allocator";
    const std::size_t block = std::size_t(33) << 20, size = 512, perBlock = block / size;
    morvel::BlockMemory pool(block, "aheadMemory");
    morvel::ThreadPool none(0), threads(3);
    std::vector<void*> objects;
    auto takeBlock = [&] {
        const std::size_t blocks = pool.blockCount();
        while (pool.blockCount() == blocks) {
            objects.push_back(pool.alloc(size));
            *static_cast<std::size_t*>(objects.back()) = objects.size();
        }
        return static_cast<char*>(objects.back());
    };
    char* first = takeBlock();
    pool.populateAhead(&none);
    EXPECT_FALSE(resident(first + block / 2));
    pool.populateAhead(&threads);
    EXPECT_TRUE(resident(first + block / 2));
    EXPECT_TRUE(resident(first + size * (perBlock - 1)));
    char* second = takeBlock();
    EXPECT_TRUE(resident(second + block / 2));
    EXPECT_TRUE(resident(second + size * (perBlock - 1)));
    char* third = takeBlock();
    EXPECT_FALSE(resident(third + block / 2));
    pool.populateAhead(&threads);
    EXPECT_TRUE(resident(third + block / 2));
    for (std::size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(i + 1, *static_cast<std::size_t*>(objects[i])) << i;
    for (void* p : objects)
        pool.free(p, size);
    EXPECT_EQ(3u, pool.releaseIfEmpty());
    EXPECT_EQ(0u, pool.blockCount());
    // Populating before the first block does nothing; the next block is fresh.
    pool.populateAhead(&threads);
    char* again = static_cast<char*>(pool.alloc(size));
    EXPECT_EQ(1u, pool.blockCount());
    EXPECT_FALSE(resident(again + block / 2));
    pool.free(again, size);
}
