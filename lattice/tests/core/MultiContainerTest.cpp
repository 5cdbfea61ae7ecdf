/*
 * Checks how a MultiContainer cuts its elements into a plan of chunks, runs a function over them
 * on the caller and a ThreadPool, and keeps, extends or drops that plan as it changes. The
 * containers hold pointers to Item objects owned elsewhere, so a test counts the visits per item
 * and compares them with the number of runs it made. Chunk bounds are iterators into the
 * container's own storage, which is why copying, growth and resets matter to the plan. The last
 * test covers the process domain a sequence picks up when it is constructed.
 */
#include "../cycle/DomainScope.h"

#include "core/MultiContainer.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <thread>
#include <vector>

// Counts heap allocations while enabled, to check that steady-state runs
// allocate nothing.
namespace {
std::atomic<bool> countAllocations{false};
// Atomic, as pool threads allocate through the same operator new as the caller.
std::atomic<long> allocations{0};
} // namespace

// Sanitizer runtimes define operator new/delete themselves to track every
// heap block: a second definition fails to link against the static
// ThreadSanitizer runtime and would hide ASan's new/free mismatch checks, so
// sanitizer builds keep theirs and do not count.
#ifndef DRAVO_SANITIZED
void* operator new(std::size_t n) {
    if (countAllocations.load(std::memory_order_relaxed)) allocations.fetch_add(1);
    // malloc(0) may return null, which would be taken for exhausted memory here, so a request for
    // zero bytes asks for one.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Blocks come from malloc above, so both the plain and the sized delete must hand them to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

// The atomic makes an Item neither copyable nor movable: a vector of them is created at its final
// size and never grows, which also keeps the pointers held by containers valid.
struct Item {
    std::atomic<int> visits{0};
};

using Container = morvel::MultiContainer<Item>;
using It = Container::Iterator;

// A container over count items that it does not own. storage is declared first, so it is built
// before the pointers to it are taken and outlives the container.
struct Items {
    explicit Items(size_t n, uint64_t chunkSize = 200) : storage(n) {
        container.setChunkSize(chunkSize);
        for (Item& i : storage)
            container.push_back(&i);
    }
    bool eachVisitedOnce() const {
        for (const Item& i : storage)
            if (i.visits != 1) return false;
        return true;
    }
    std::vector<Item> storage;
    Container container;
};

// Per-chunk function for runs that need no thread data. The increment is atomic, so an element
// handed to two threads at once shows as a count of 2 instead of a lost update.
void visit(It& first, It& last, uint32_t, uint32_t) {
    for (It i = first; i != last; ++i)
        ++(*i)->visits;
}

// Holds every participant in its first chunk until all have one, so that
// each of them is known to have claimed work.
struct Rendezvous {
    explicit Rendezvous(uint32_t participants) : expected(participants) {}
    void arrive(uint32_t threadNumber) {
        // Only a thread's first chunk waits; on later ones exchange returns true and the call
        // returns at once. Thread numbers must stay below the 16 entries of seen.
        if (seen[threadNumber].exchange(true)) return;
        ++arrived;
        // If a participant never claims a chunk, the wait ends after 20 seconds and the test's own
        // checks can fail, where an unbounded wait would hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (arrived < expected && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
    }
    uint32_t expected;
    std::atomic<uint32_t> arrived{0};
    std::atomic<bool> seen[16] = {};
};

} // namespace

TEST(MultiContainerPlan, cutsIntoAtLeastTwentyChunksOrConfiguredSize) {
    struct Case {
        size_t count;
        int32_t chunks;
        long firstLength;
        long lastLength;
    };
    // The rows follow a chunk length of count / 20 in whole numbers, at least 1 and at most the
    // chunk size of 200, with the remainder in a chunk of its own. For 3999 the length is 199: 20
    // chunks cover 3980 and the 21st holds 19. For 19 the quotient is 0, so the length is 1 and
    // there are 19 chunks.
    const Case cases[] = {
        {3999, 21, 199, 19}, {4000, 20, 200, 200}, {4001, 21, 200, 1}, {19, 19, 1, 1},
        {20, 20, 1, 1},      {40, 20, 2, 2},       {1, 1, 1, 1},       {100000, 500, 200, 200},
    };
    morvel::ThreadPool pool(2);
    for (const Case& c : cases) {
        Items items(c.count);
        items.container.run(visit, true, &pool);
        const Container& ct = items.container;
        SCOPED_TRACE(c.count);
        ASSERT_EQ(ct.chunkCount(), c.chunks);
        // n chunks have n + 1 bounds, the last being the end of the container.
        ASSERT_EQ(ct.chunkBounds().size(), size_t(c.chunks) + 1);
        EXPECT_EQ(ct.chunkBounds()[1] - ct.chunkBounds()[0], c.firstLength);
        EXPECT_EQ(ct.chunkBounds()[size_t(c.chunks)] - ct.chunkBounds()[size_t(c.chunks) - 1], c.lastLength);
        // The two pool threads and the calling thread.
        EXPECT_EQ(ct.planThreadCount(), 3);
        EXPECT_TRUE(items.eachVisitedOnce());
    }
}

// A fine tail: the last 16 chunks' worth (at most half the elements) in
// quarter chunks; the same plan for every pool size, each element once,
// copied with the settings, and dropped by an append.
TEST(MultiContainerPlan, fineTailEndsOnQuarterChunksAtAnyPoolSize) {
    struct Case {
        size_t count;
        uint64_t chunkSize;
        int32_t chunks;
        long firstLength;
        long lastLength;
    };
    // The tail begins on a whole-chunk boundary, rounded up. For 23555 the half is 11777, so it
    // may start at 11778 at the earliest and starts at 12000, after 12 chunks of 1000; the other
    // 11555 elements make 46 chunks of 250 and one of 55. For 40 the chunk length is 2, and a
    // quarter of it is raised to 1.
    const Case cases[] = {
        {100000, 200, 484 + 64, 200, 50}, // the last 3200 in 64 quarters
        {23555, 1000, 12 + 47, 1000, 55}, // the last half (11777) from chunk 12 on
        {4001, 200, 11 + 37, 200, 1},     // from chunk 11 (2200) on
        {40, 200, 10 + 20, 2, 1},         // chunks of 2, then of 1
        {19, 200, 19, 1, 1},              // chunks of 1 stay
        {1, 200, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<long> expected;
        for (const uint32_t poolThreads : {1u, 2u, 7u}) {
            morvel::ThreadPool pool(poolThreads);
            Items items(c.count, c.chunkSize);
            items.container.setFineTail(true);
            items.container.run(visit, true, &pool);
            const Container& ct = items.container;
            ASSERT_EQ(ct.chunkCount(), c.chunks) << poolThreads;
            EXPECT_EQ(ct.chunkBounds()[1] - ct.chunkBounds()[0], c.firstLength);
            EXPECT_EQ(ct.chunkBounds()[size_t(c.chunks)] - ct.chunkBounds()[size_t(c.chunks) - 1], c.lastLength);
            EXPECT_TRUE(items.eachVisitedOnce());
            // Offsets from the first bound, since iterators of different containers cannot be
            // compared. The first pool size sets the expected list and the others must match it.
            std::vector<long> starts;
            for (const It& b : ct.chunkBounds())
                starts.push_back(b - ct.chunkBounds()[0]);
            if (expected.empty()) expected = starts;
            EXPECT_EQ(expected, starts) << poolThreads;

            const Container copy(ct);
            EXPECT_TRUE(copy.fineTail());
            Item extra;
            items.container.push_back(&extra);
            // Unlike a plain plan, whose last chunk can take in a few appended elements, a plan
            // with a fine tail is dropped by the update.
            items.container.updateChunks(true, &pool);
            EXPECT_EQ(items.container.chunkCount(), 0);
        }
    }
}

TEST(MultiContainerPlan, isReusedForTheSameParticipantsAndRebuiltOtherwise) {
    morvel::ThreadPool pool(3);
    Items items(4001);
    Container& c = items.container;
    c.run(visit, true, &pool);
    EXPECT_EQ(c.planThreadCount(), 4);

    // Same pool size: the plan stands and the run allocates nothing.
    allocations = 0;
    // The first run has already built the plan, so only the cost of a repeated run falls in this
    // window, on whichever thread it allocates.
    countAllocations = true;
    c.run(visit, true, &pool);
    countAllocations = false;
#ifndef DRAVO_SANITIZED
    // Sanitizer builds count nothing, so the check would pass there without testing anything.
    EXPECT_EQ(allocations, 0);
#endif
    EXPECT_EQ(c.chunkCount(), 21);

    pool.setNumberOfThreads(5);
    c.run(visit, true, &pool);
    EXPECT_EQ(c.planThreadCount(), 6);

    c.resetChunks();
    EXPECT_EQ(c.chunkCount(), 0);
    EXPECT_EQ(c.planThreadCount(), 0);
    c.run(visit, true, &pool);
    EXPECT_EQ(c.chunkCount(), 21);

    c.setChunkSize(100);
    EXPECT_EQ(c.chunkCount(), 0);
    c.run(visit, true, &pool);
    // The smaller limit of 100 now decides the length, not 4001 / 20 = 200: 40 full chunks and one
    // element over.
    EXPECT_EQ(c.chunkCount(), 41);
    for (const Item& i : items.storage)
        ASSERT_EQ(i.visits, 5);
    EXPECT_THROW(c.setChunkSize(0), Exception);
}

TEST(MultiContainerPlan, isRebuiltWhenElementsChangedWithoutReset) {
    morvel::ThreadPool pool(2);
    Items items(100);
    items.container.run(visit, true, &pool);
    Item extra;
    items.container.push_back(&extra);
    // No updateChunks or resetChunks comes between the append and this run, so run itself has to
    // notice that the plan no longer reaches the end.
    items.container.run(visit, true, &pool);
    EXPECT_EQ(extra.visits, 1);
    EXPECT_EQ(items.container.chunkBounds().back(), items.container.end());
}

TEST(MultiContainerRun, visitsEachElementOnceAcrossCallerAndPoolThreads) {
    constexpr uint32_t poolThreads = 3;
    morvel::ThreadPool pool(poolThreads);
    Items items(4000);
    // Without the meeting, a quick thread could take every chunk and the check that each thread
    // took one would fail by chance.
    Rendezvous meet(poolThreads + 1);
    std::atomic<uint32_t> counts[poolThreads + 1] = {};
    std::atomic<int> badCount{0};
    struct Context {
        Rendezvous* meet;
        std::atomic<uint32_t>* counts;
        std::atomic<int>* badCount;
    } ctx{&meet, counts, &badCount};
    // The lambda captures nothing, so its state travels through the data pointer; poolThreads is a
    // constant and needs no capture.
    items.container.run(
        [](It& first, It& last, uint32_t n, uint32_t count, void* data) {
            auto* c = static_cast<Context*>(data);
            if (count != poolThreads + 1 || n > poolThreads) ++*c->badCount;
            c->meet->arrive(n);
            for (It i = first; i != last; ++i)
                ++(*i)->visits;
            c->counts[n] += uint32_t(last - first);
        },
        &ctx, true, &pool);
    EXPECT_TRUE(items.eachVisitedOnce());
    EXPECT_EQ(badCount, 0);
    uint32_t total = 0;
    for (uint32_t n = 0; n <= poolThreads; ++n) {
        EXPECT_GT(counts[n], 0u) << "thread " << n << " took no chunk";
        total += counts[n];
    }
    EXPECT_EQ(total, 4000u);
}

// Also a container below its serial limit, which runs as without a pool.
TEST(MultiContainerRun, singleThreadPathCallsOnceWithWholeRange) {
    morvel::ThreadPool none(0);
    morvel::ThreadPool three(3);
    struct Case {
        morvel::ThreadPool* pool;
        bool threaded;
        uint64_t serialBelow;
    };
    // Five ways to a serial run: a pool without threads, threading switched off, no pool, and two
    // limits above the 500 elements, the first by just one.
    for (const Case& c : {Case{&none, true, 0}, Case{&three, false, 0}, Case{nullptr, true, 0}, Case{&three, true, 501},
                          Case{&three, true, 100000}}) {
        // Static, so that the captureless lambda can write them; calls is set back to 0 for each
        // case.
        static int calls;
        static uint32_t number, count;
        static long length;
        calls = 0;
        Items items(500);
        items.container.setSerialBelow(c.serialBelow);
        items.container.run(
            [](It& first, It& last, uint32_t n, uint32_t k) {
                ++calls;
                number = n;
                count = k;
                length = last - first;
                for (It i = first; i != last; ++i)
                    ++(*i)->visits;
            },
            c.threaded, c.pool);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(number, 0u);
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(length, 500);
        // The serial path builds no plan.
        EXPECT_EQ(items.container.chunkCount(), 0);
        EXPECT_TRUE(items.eachVisitedOnce());
    }
}

// From the serial limit on, a run is cut into its plan's chunks; the limit
// goes with copies.
TEST(MultiContainerRun, serialLimitIsReachedAtItsCountAndCopied) {
    morvel::ThreadPool pool(3);
    Items items(500);
    items.container.setSerialBelow(500);
    items.container.run(visit, true, &pool);
    // 500 elements are not below a limit of 500, so the run is cut into 20 chunks of 25.
    EXPECT_EQ(items.container.chunkCount(), 20);
    Container copy(items.container);
    Container assigned;
    assigned = items.container;
    EXPECT_EQ(copy.serialBelow(), 500u);
    EXPECT_EQ(assigned.serialBelow(), 500u);
    // 499 elements fall below the copied limit, so the run is serial and the copy, which started
    // without a plan, still has none.
    copy.pop_back();
    copy.run(visit, true, &pool);
    EXPECT_EQ(copy.chunkCount(), 0);
}

// Back-to-back runs of a container that lives for one run only, with fewer
// chunks than participants: pool threads that wake late must not reach it.
TEST(MultiContainerRun, shortLivedSmallContainersEndWithTheirChunks) {
    morvel::ThreadPool pool(7);
    std::vector<Item> storage(3);
    // The containers hold 1, 2 and 3 items in turn. Of 2000 rounds, 667 have remainder 0, 667 have
    // 1 and 666 have 2, so the second item is visited 667 + 666 = 1333 times and the third 666
    // times.
    for (int round = 0; round < 2000; ++round) {
        auto c = std::make_unique<Container>();
        for (size_t k = 0; k < size_t(1 + round % 3); ++k)
            c->push_back(&storage[k]);
        c->run(visit, true, &pool);
        ASSERT_EQ(c->chunkCount(), int32_t(1 + round % 3));
    }
    EXPECT_EQ(storage[0].visits, 2000);
    EXPECT_EQ(storage[1].visits, 1333);
    EXPECT_EQ(storage[2].visits, 666);
}

TEST(MultiContainerRun, emptyContainerNeverCalls) {
    morvel::ThreadPool none(0);
    morvel::ThreadPool three(3);
    static int calls;
    calls = 0;
    Container empty;
    for (morvel::ThreadPool* pool : {&none, &three})
        empty.run([](It&, It&, uint32_t, uint32_t) { ++calls; }, true, pool);
    EXPECT_EQ(calls, 0);
}

namespace {
// A per-chunk function that fails on the first chunk of one thread while the
// others keep working; records how many chunks ran and how many are running.
struct FailureProbe : Container {
    explicit FailureProbe(size_t n, uint32_t participants) : storage(n), meet(participants) {
        setChunkSize(200);
        for (Item& i : storage)
            push_back(&i);
    }
    void work(It& first, It& last, uint32_t n, uint32_t) {
        ++active;
        // Waiting before the failure makes sure the chosen thread gets a chunk to fail on and that
        // the others hold one at that moment.
        meet.arrive(n);
        // exchange lets a single chunk fail, even if the same thread takes more chunks later.
        if (n == failOn && !failed.exchange(true)) {
            // The throw skips the decrement at the end, so it is done here; otherwise active would
            // never return to 0.
            --active;
            throw Exception("chunk on thread %1 failed", n);
        }
        // Keeps the other threads busy while the failure is being handled, so a run that raised it
        // too early would be caught with active above 0.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        for (It i = first; i != last; ++i)
            ++(*i)->visits;
        ++done;
        --active;
    }
    std::vector<Item> storage;
    Rendezvous meet;
    uint32_t failOn = 0;
    std::atomic<bool> failed{false};
    std::atomic<int> active{0};
    std::atomic<int> done{0};
};
} // namespace

TEST(MultiContainerFailure, isRaisedOnCallerAfterEveryThreadStopped) {
    for (uint32_t failOn : {0u, 2u}) {
        SCOPED_TRACE(failOn);
        morvel::ThreadPool pool(3);
        FailureProbe probe(4000, 4);
        probe.failOn = failOn;
        try {
            probe.run(&FailureProbe::work, true, &pool);
            FAIL() << "no failure raised";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), "chunk on thread " + std::to_string(failOn) + " failed");
            EXPECT_EQ(probe.active, 0);
            // The failure cancels nothing: of the 20 chunks, the other 19 still run to their end.
            EXPECT_EQ(probe.done, probe.chunkCount() - 1);
        }
        // The failure does not leak into the next run.
        probe.failed = true;
        // With failed already set no chunk throws, and every thread has passed the meeting, so
        // this run does not wait.
        EXPECT_NO_THROW(probe.run(&FailureProbe::work, true, &pool));
    }
}

TEST(MultiContainerCopy, runsOverItsOwnStorageAfterOriginalIsDestroyed) {
    morvel::ThreadPool pool(3);
    std::vector<Item> storage(3999);
    auto original = std::make_unique<Container>();
    original->setChunkSize(200);
    for (Item& i : storage)
        original->push_back(&i);
    original->run(visit, true, &pool);
    ASSERT_EQ(original->chunkCount(), 21);

    Container copy(*original);
    Container assigned;
    assigned = *original;
    // The plan is not copied, as its bounds point into the original's storage; the chunk size is.
    EXPECT_EQ(copy.chunkCount(), 0);
    EXPECT_EQ(assigned.chunkCount(), 0);
    original.reset();

    copy.run(visit, true, &pool);
    assigned.run(visit, true, &pool);
    for (const Container* c : {&copy, &assigned}) {
        EXPECT_EQ(c->chunkSize(), 200u);
        EXPECT_EQ(c->chunkCount(), 21);
        EXPECT_EQ(c->chunkBounds().front(), c->begin());
        EXPECT_EQ(c->chunkBounds().back(), c->end());
    }
    for (const Item& i : storage)
        ASSERT_EQ(i.visits, 3);
}

TEST(MultiContainerUpdate, extendsLastChunkUntilItIsFull) {
    morvel::ThreadPool pool(2);
    std::vector<Item> storage(4300);
    Container c;
    c.setChunkSize(200);
    // Room for the later appends, so they do not move the storage and the plan's bounds stay
    // valid.
    c.reserve(storage.size());
    for (size_t i = 0; i < 3999; ++i)
        c.push_back(&storage[i]);
    c.run(visit, true, &pool);
    ASSERT_EQ(c.chunkCount(), 21); // last chunk: 19 elements

    for (size_t i = 3999; i < 4099; ++i)
        c.push_back(&storage[i]);
    c.updateChunks(true, &pool);
    // The last chunk grows from 19 to 119 elements, still short of 200, and the number of chunks
    // stays.
    EXPECT_EQ(c.chunkCount(), 21);
    EXPECT_EQ(c.chunkBounds().back(), c.end());
    c.run(visit, true, &pool);
    for (size_t i = 0; i < 4099; ++i)
        ASSERT_EQ(storage[i].visits, i < 3999 ? 2 : 1) << i;

    // 219 elements in the last chunk: at least a chunk of 200, so re-plan.
    for (size_t i = 4099; i < 4199; ++i)
        c.push_back(&storage[i]);
    c.updateChunks(true, &pool);
    EXPECT_EQ(c.chunkCount(), 0);

    // Without a pool nothing changes.
    c.run(visit, true, &pool);
    const int32_t planned = c.chunkCount();
    c.push_back(&storage[4199]);
    c.updateChunks(true, nullptr);
    c.updateChunks(false, &pool);
    EXPECT_EQ(c.chunkCount(), planned);
}

TEST(MultiContainerUpdate, dropsPlanWhenStorageMoved) {
    morvel::ThreadPool pool(2);
    Items items(3999);
    Container& c = items.container;
    // With no spare capacity the next append has to reallocate. The request is not binding, so the
    // test asserts below that the storage did move.
    c.shrink_to_fit();
    c.run(visit, true, &pool);
    const void* before = c.data();
    Item extra;
    c.push_back(&extra);
    ASSERT_NE(static_cast<const void*>(c.data()), before);
    c.updateChunks(true, &pool);
    // One more element would fit the last chunk of 19, so the move alone is what costs the plan.
    EXPECT_EQ(c.chunkCount(), 0);
    c.run(visit, true, &pool);
    EXPECT_EQ(extra.visits, 1);
}

namespace {
// A domain whose initialised state the test can switch while it is installed.
struct FakeDomain : morvelxd::IMPIDomain {
    bool initialised = false;
    bool isInitialized() const override { return initialised; }
    int64_t ownNodeCount() const override { return 0; }
};
FakeDomain fakeDomain;
} // namespace

TEST(LatticeVectorDomain, takesTheInstalledDomainOnlyWhenInitialised) {
    auto domainScope = std::make_unique<facadetest::DomainScope>(&fakeDomain);
    fakeDomain.initialised = false;
    EXPECT_EQ(LatticeVector<Item*>().domain(), nullptr);
    fakeDomain.initialised = true;
    Container withDomain;
    EXPECT_EQ(withDomain.domain(), &fakeDomain);
    // The copy has the same domain as its source.
    EXPECT_EQ(Container(withDomain).domain(), &fakeDomain);
    domainScope.reset();
    // Once the scope has ended no domain is installed, so a new container gets none.
    EXPECT_EQ(Container().domain(), nullptr);

    withDomain.setDomain(nullptr);
    EXPECT_EQ(withDomain.domain(), nullptr);
    // Through the base, as owners that hold a sequence pointer call it.
    LatticeVector<Item*>& base = withDomain;
    base.setDomain(&fakeDomain);
    EXPECT_EQ(withDomain.domain(), &fakeDomain);
}
