#include "../core/PoolScope.h"

#include "mechanics/ListRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <vector>

using namespace morvellattice;

namespace {

struct Claimed {
    ListRunClaims::Run run;
    uint32_t participant = 0;
};

// The runs every element fell in must be the pass's runs, each once: in
// list order by run number, back to back from 0 to count, none longer than
// length nor crossing a share's end.
void expectEveryElementOnce(std::vector<Claimed> claimed, const ListShares& shares, int64_t count, int64_t length,
                            int64_t runCount) {
    std::sort(claimed.begin(), claimed.end(),
              [](const Claimed& a, const Claimed& b) { return a.run.index < b.run.index; });
    ASSERT_EQ(int64_t(claimed.size()), runCount);
    int64_t at = 0;
    for (size_t i = 0; i < claimed.size(); ++i) {
        const ListRunClaims::Run& r = claimed[i].run;
        ASSERT_EQ(r.index, int64_t(i));
        ASSERT_EQ(r.first, at) << "run " << i;
        ASSERT_GT(r.last, r.first) << "run " << i;
        ASSERT_LE(r.last - r.first, length) << "run " << i;
        const int64_t* end = std::upper_bound(shares.bound, shares.bound + shares.shares + 1, r.first);
        ASSERT_LE(r.last, *end) << "run " << i << " crosses a share's end";
        at = r.last;
    }
    EXPECT_EQ(at, count);
}

} // namespace

// Participants claiming one run at a time in a given order (no threads):
// in turn, one taking everything, seeded random orders; with 65
// participants the last owns no share. Every element is in exactly one
// run; a participant's claims begin with its own share's runs, front to
// back. The first share's runs may be shorter (as beside a companion).
TEST(ListRuns, claimsCoverEveryElementOnceWhoeverTakesThem) {
    const struct {
        int64_t count;
        uint32_t poolThreads;
        int64_t length;
        int64_t firstLength; // 0: length
    } rows[] = {{23555, 7, 256, 0},     {1000000, 7, 7808, 0}, {100, 7, 256, 0},      {5000, 1, 256, 0},
                {64 * 3 + 1, 3, 64, 0}, {70000, 64, 256, 0},   {115572, 7, 896, 192}, {5000, 1, 256, 64}};
    for (const auto& row : rows) {
        const uint32_t participants = row.poolThreads + 1;
        const ListShares shares = ListShares::even(row.count, participants);
        ASSERT_EQ(shares.shares, std::min(participants, ListShares::most));
        for (uint32_t p = 1; p < shares.shares; ++p)
            EXPECT_EQ(shares.bound[p] % 64, 0);
        // Schedules: -1 in turn, 0 .. participants - 1 that one alone, then random.
        for (int schedule = -1; schedule < int(participants) + 3; ++schedule) {
            SCOPED_TRACE(testing::Message()
                         << row.count << " elements, " << row.poolThreads << " pool threads, schedule " << schedule);
            ListRunClaims claims;
            claims.prepare(shares, row.length, row.firstLength);
            std::vector<uint32_t> victim(participants, 0);
            std::vector<bool> done(participants, false);
            std::vector<Claimed> claimed;
            std::vector<std::vector<int64_t>> firsts(participants);
            std::mt19937 random(uint32_t(schedule + 11));
            uint32_t turn = 0, left = participants;
            while (left > 0) {
                uint32_t p = turn++ % participants;
                if (schedule >= 0 && schedule < int(participants))
                    p = done[uint32_t(schedule)] ? p : uint32_t(schedule);
                if (schedule >= int(participants)) p = uint32_t(random() % participants);
                if (done[p]) continue;
                Claimed c;
                c.participant = p;
                if (!claims.next(p, victim[p], c.run)) {
                    done[p] = true;
                    --left;
                    continue;
                }
                claimed.push_back(c);
                firsts[p].push_back(c.run.first);
            }
            const auto lengthOf = [&row](uint32_t p) {
                return p == 0 && row.firstLength > 0 ? row.firstLength : row.length;
            };
            expectEveryElementOnce(claimed, shares, row.count, std::max(row.length, row.firstLength),
                                   claims.runCount());
            for (const Claimed& c : claimed) {
                if (c.run.first < shares.bound[1]) {
                    EXPECT_LE(c.run.last - c.run.first, lengthOf(0));
                }
            }
            // A participant's claims open with its own share's runs in order.
            for (uint32_t p = 0; p < shares.shares; ++p) {
                const int64_t lo = shares.bound[p], hi = shares.bound[p + 1];
                size_t i = 0;
                for (int64_t at = lo; i < firsts[p].size() && firsts[p][i] == at; ++i)
                    at = std::min(hi, at + lengthOf(p));
                for (; i < firsts[p].size(); ++i)
                    EXPECT_FALSE(firsts[p][i] >= lo && firsts[p][i] < hi) << "participant " << p << " came back";
            }
        }
    }
}

// Shares of springs by their first end: share p begins at the first spring
// whose key reaches the node share's start; unsorted keys still give
// shares in order inside the list.
TEST(ListRuns, springSharesBeginAtTheirNodeSharesFirstSpring) {
    const ListShares nodes = ListShares::even(640, 4); // 0, 128, 320, 448, 640
    std::vector<int64_t> keys;
    for (int64_t n = 0; n < 640; ++n)
        for (int64_t j = 0; j < n % 5; ++j)
            keys.push_back(n);
    const ListShares springs =
        ListShares::byKey(nodes, int64_t(keys.size()), [&keys](int64_t k) { return keys[size_t(k)]; });
    ASSERT_EQ(springs.shares, 4u);
    EXPECT_EQ(springs.bound[0], 0);
    EXPECT_EQ(springs.bound[4], int64_t(keys.size()));
    for (uint32_t p = 1; p < 4; ++p) {
        const int64_t b = springs.bound[p];
        EXPECT_GE(keys[size_t(b)], nodes.bound[p]) << p;
        EXPECT_LT(keys[size_t(b - 1)], nodes.bound[p]) << p;
    }
    std::mt19937 random(5);
    std::shuffle(keys.begin(), keys.end(), random);
    const ListShares mixed =
        ListShares::byKey(nodes, int64_t(keys.size()), [&keys](int64_t k) { return keys[size_t(k)]; });
    for (uint32_t p = 0; p < 4; ++p)
        EXPECT_LE(mixed.bound[p], mixed.bound[p + 1]) << p;
    EXPECT_EQ(mixed.bound[4], int64_t(keys.size()));
}

// Kept shares are taken again only while they are the ones a search would
// give: a moved key beside a bound, a spring more or less, or other node
// shares make them fail the check.
TEST(ListRuns, keptSpringSharesHoldOnlyWhileTheSearchWouldGiveThem) {
    const ListShares nodes = ListShares::even(640, 4);
    std::vector<int64_t> base;
    for (int64_t n = 0; n < 640; ++n)
        for (int64_t j = 0; j < n % 5; ++j)
            base.push_back(n);
    auto keyOf = [](const std::vector<int64_t>& keys) { return [&keys](int64_t k) { return keys[size_t(k)]; }; };
    const ListShares kept = ListShares::byKey(nodes, int64_t(base.size()), keyOf(base));
    const size_t atBound = size_t(kept.bound[2]);
    const struct {
        const char* change;
        std::function<void(std::vector<int64_t>&)> apply;
        ListShares nodes;
        bool holds;
    } rows[] = {
        {"none", [](std::vector<int64_t>&) {}, nodes, true},
        {"keys away from the bounds", [](std::vector<int64_t>& k) { k[1] = k[0]; }, nodes, true},
        {"first key of share 2 lowered", [atBound](std::vector<int64_t>& k) { k[atBound] = k[atBound - 1]; }, nodes,
         false},
        {"last key of share 1 raised", [atBound](std::vector<int64_t>& k) { k[atBound - 1] = k[atBound]; }, nodes,
         false},
        {"a spring more at the front", [](std::vector<int64_t>& k) { k.insert(k.begin(), 0); }, nodes, false},
        {"the last spring gone", [](std::vector<int64_t>& k) { k.pop_back(); }, nodes, false},
        {"three node shares", [](std::vector<int64_t>&) {}, ListShares::even(640, 3), false},
        {"node shares of more nodes", [](std::vector<int64_t>&) {}, ListShares::even(1280, 4), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.change);
        std::vector<int64_t> keys = base;
        row.apply(keys);
        const int64_t count = int64_t(keys.size());
        EXPECT_EQ(kept.holdByKey(row.nodes, count, keyOf(keys)), row.holds);
        // What the search gives holds, and equals the kept shares when they hold.
        const ListShares found = ListShares::byKey(row.nodes, count, keyOf(keys));
        EXPECT_TRUE(found.holdByKey(row.nodes, count, keyOf(keys)));
        if (row.holds) {
            for (uint32_t p = 0; p <= kept.shares; ++p)
                EXPECT_EQ(found.bound[p], kept.bound[p]) << p;
        }
    }
    EXPECT_FALSE(ListShares().holdByKey(nodes, int64_t(base.size()), keyOf(base)));
}

namespace {

struct Record {
    std::vector<std::atomic<uint32_t>> visits;
    std::atomic<int64_t> runsDone{0};
    int64_t runs = 0;
    uint32_t held = 2; // this pool thread holds its first run till the rest are done
    std::atomic<bool> holding{false};
    explicit Record(int64_t count) : visits(size_t(count)) {}
};

void visit(int64_t first, int64_t last, uint32_t thread, uint32_t, void* data) {
    Record& r = *static_cast<Record*>(data);
    if (thread == r.held && !r.holding.exchange(true))
        while (r.runsDone.load() < r.runs - 1)
            std::this_thread::yield();
    for (int64_t i = first; i < last; ++i)
        r.visits[size_t(i)].fetch_add(1);
    r.runsDone.fetch_add(1);
}

} // namespace

// On the pool, a thread held inside its first run until every other run is
// done (its share taken by the others) or one that never joins: every
// element is visited once; without a pool or below the serial limit the
// calling thread visits them in one call.
TEST(ListRuns, aPassOnThePoolVisitsEveryElementOnceWithAThreadHeld) {
    pooltest::PoolScope scope;
    for (uint32_t poolThreads : {0u, 1u, 7u}) {
        for (int64_t count : {int64_t(23555), int64_t(300000)}) {
            SCOPED_TRACE(testing::Message() << poolThreads << " pool threads, " << count << " elements");
            pooltest::PoolScope::use(poolThreads);
            morvel::ThreadPool* pool = morvel::ThreadPool::global_;
            for (int pass = 0; pass < 20; ++pass) {
                auto r = std::make_unique<Record>(count);
                const int64_t length = listRunLength(count, int64_t(poolThreads) + 1);
                ListRunClaims counting;
                const ListShares shares = ListShares::even(count, poolThreads + 1);
                counting.prepare(shares, length);
                r->runs = poolThreads == 0 ? 1 : counting.runCount();
                runListPass(&visit, r.get(), count, 1024, pool);
                EXPECT_EQ(r->runsDone.load(), r->runs);
                for (int64_t i = 0; i < count; ++i)
                    ASSERT_EQ(r->visits[size_t(i)].load(), 1u) << "element " << i << " pass " << pass;
            }
        }
    }
    pooltest::PoolScope::use(7);
    Record small(1000);
    small.runs = 1;
    runListPass(&visit, &small, 1000, 1024, morvel::ThreadPool::global_);
    EXPECT_EQ(small.runsDone.load(), 1);
}

namespace {

// Work beside a pass: on the calling thread, once, before its first run;
// it waits for the others to finish every run but its own share's last
// ones, so that the others take the caller's share meanwhile.
struct Beside {
    Record* record = nullptr;
    std::thread::id caller;
    std::atomic<int> calls{0};
    std::atomic<int64_t> runsBefore{-1};
    bool waitForOthers = false;
};

void besideWork(void* data) {
    Beside& b = *static_cast<Beside*>(data);
    EXPECT_EQ(std::this_thread::get_id(), b.caller);
    b.runsBefore.store(b.record->runsDone.load());
    b.calls.fetch_add(1);
    if (b.waitForOthers)
        while (b.record->runsDone.load() < b.record->runs - 1)
            std::this_thread::yield();
}

} // namespace

// The calling thread's work beside a pass runs once, before the pass when
// the calling thread runs it alone; on the pool the others take its share.
TEST(ListRuns, workBesideAPassRunsOnceOnTheCallingThread) {
    pooltest::PoolScope scope;
    struct Case {
        uint32_t poolThreads;
        int64_t count;
        bool alone; // the calling thread runs the pass by itself
    };
    for (const Case c : {Case{0, 300000, true}, Case{7, 1000, true}, Case{7, 0, true}, Case{7, 300000, false}}) {
        SCOPED_TRACE(testing::Message() << c.poolThreads << " pool threads, " << c.count << " elements");
        pooltest::PoolScope::use(c.poolThreads);
        Record r(c.count);
        r.held = 99; // none held
        const ListShares shares = ListShares::even(std::max<int64_t>(c.count, 1), c.poolThreads + 1);
        ListRunClaims counting;
        counting.prepare(shares, listRunLength(std::max<int64_t>(c.count, 1), int64_t(c.poolThreads) + 1));
        r.runs = c.alone ? (c.count > 0 ? 1 : 0) : counting.runCount();
        Beside b;
        b.record = &r;
        b.caller = std::this_thread::get_id();
        b.waitForOthers = !c.alone;
        runListPass(&visit, &r, c.count, 1024, morvel::ThreadPool::global_, nullptr, &besideWork, &b);
        EXPECT_EQ(b.calls.load(), 1);
        if (c.alone) {
            EXPECT_EQ(b.runsBefore.load(), 0);
        }
        EXPECT_EQ(r.runsDone.load(), r.runs);
        for (int64_t i = 0; i < c.count; ++i)
            ASSERT_EQ(r.visits[size_t(i)].load(), 1u) << "element " << i;
    }
}

namespace {

// A second body: two visits an element.
void visitTwice(int64_t first, int64_t last, uint32_t thread, uint32_t threads, void* data) {
    visit(first, last, thread, threads, data);
    visit(first, last, thread, threads, data);
}

void countBeside(void* data) { static_cast<std::atomic<int>*>(data)->fetch_add(1); }

} // namespace

// A pass the caller keeps from pass to pass takes each pass's body, data,
// shares, run length and work beside it, whichever of them changed since
// the last: every element of each pass is visited as often as its body
// visits, the work beside runs once where it is given and not where not.
TEST(ListRuns, aKeptPassTakesWhatEachPassChanged) {
    pooltest::PoolScope scope;
    const ListShares uneven = [] {
        ListShares s;
        s.shares = 3;
        const int64_t bounds[] = {0, 64 * 5, 64 * 600, 50000};
        std::copy(std::begin(bounds), std::end(bounds), s.bound);
        return s;
    }();
    const struct {
        const char* name;
        uint32_t poolThreads;
        int64_t count;
        const ListShares* shares;
        ListPass::Body body;
        uint32_t visits;
        bool beside;
    } passes[] = {
        {"even shares of 7 pool threads", 7, 300000, nullptr, &visit, 1, false},
        {"the same again", 7, 300000, nullptr, &visit, 1, false},
        {"fewer elements", 7, 23555, nullptr, &visit, 1, false},
        {"another body", 7, 23555, nullptr, &visitTwice, 2, false},
        {"shares of the caller's, fewer than the participants", 7, 50000, &uneven, &visit, 1, true},
        {"one pool thread", 1, 50000, nullptr, &visit, 1, false},
        {"seven again, work beside", 7, 300000, nullptr, &visitTwice, 2, true},
        {"no pool", 0, 5000, nullptr, &visit, 1, true},
        {"seven, nothing beside", 7, 300000, nullptr, &visit, 1, false},
    };
    ListPass kept;
    for (const auto& p : passes) {
        SCOPED_TRACE(p.name);
        pooltest::PoolScope::use(p.poolThreads);
        Record r(p.count);
        r.held = 99; // none held
        r.runs = -1;
        std::atomic<int> besideCalls{0};
        runListPass(kept, p.body, &r, p.count, 1024, morvel::ThreadPool::global_, p.shares,
                    p.beside ? &countBeside : nullptr, &besideCalls);
        EXPECT_EQ(besideCalls.load(), p.beside ? 1 : 0);
        for (int64_t i = 0; i < p.count; ++i)
            ASSERT_EQ(r.visits[size_t(i)].load(), p.visits) << "element " << i;
    }
}
