// The broken-spring exchange across MPI processes (run on 2 and 4): every
// process must apply the breaks that one process deciding over all
// candidates would apply.

#include "mechanics/BrokenSpringExchange.h"

#include "BreakCandidateSupport.h"

#include "gorsk/Exception.h"
#include "worrin/Timer.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

using namespace morvellattice;

namespace {

int worldRank() {
    int r = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &r);
    return r;
}

int worldSize() {
    int s = 1;
    MPI_Comm_size(MPI_COMM_WORLD, &s);
    return s;
}

void sortByKey(std::vector<BreakCandidateRecord>& v) {
    std::sort(v.begin(), v.end(), [](const BreakCandidateRecord& a, const BreakCandidateRecord& b) {
        return BreakKey{a.inverseForce, a.springId, a.midpointX, a.midpointY, a.midpointZ} <
               BreakKey{b.inverseForce, b.springId, b.midpointX, b.midpointY, b.midpointZ};
    });
}

// A chain of springs along x, spring k joining nodes k and k + 1, split over
// the ranks: spring k belongs to rank k mod size, and every fifth spring also
// reaches into the next rank, which holds it too. Intact counts of 3 to 6
// against a loose-node criterion of 2, latency radii on every third spring
// and repeated forces make the order, the counts and the latency all matter.
struct Chain {
    static constexpr int64_t springs = 61;
    static constexpr int32_t criterion = 2;
    int size = 1;
    std::vector<int32_t> intact = std::vector<int32_t>(springs + 1);
    std::vector<bool> broken = std::vector<bool>(springs, false);

    explicit Chain(int worldSize) : size(worldSize) {
        for (int64_t n = 0; n <= springs; ++n)
            intact[size_t(n)] = 3 + int32_t(n % 4);
    }
    int owner(int64_t k) const { return int(k % size); }
    bool crossing(int64_t k) const { return size > 1 && k % 5 == 0; }
    bool holds(int rank, int64_t k) const { return owner(k) == rank || (crossing(k) && (owner(k) + 1) % size == rank); }
    bool fails(int64_t k, int step) const { return !broken[size_t(k)] && (k + step) % 4 != 3; }
    double force(int64_t k, int step) const { return 1.0 + double((k * 37 + step * 13) % 11); }
    DVect3 midpoint(int64_t k) const { return DVect3(0.3 * double(k), 0.01 * double(k % 2), 0.0); }
    double radius2(int64_t k) const { return k % 3 == 0 ? 0.25 : 0.0; }

    BreakCandidateRecord candidate(int64_t k, int step, int32_t sender) const {
        BreakCandidateRecord r = makeCandidate(k, force(k, step), k, k + 1, intact[size_t(k)], intact[size_t(k + 1)],
                                               midpoint(k), radius2(k), sender);
        if (crossing(k)) r.crossingRank = (owner(k) + 1) % size;
        return r;
    }
    // The candidates one rank owns, in key order.
    std::vector<BreakCandidateRecord> localCandidates(int rank, int step) const {
        std::vector<BreakCandidateRecord> v;
        for (int64_t k = 0; k < springs; ++k)
            if (owner(k) == rank && fails(k, step)) v.push_back(candidate(k, step, rank));
        sortByKey(v);
        return v;
    }
    // Local ids: the held springs in ascending global id.
    std::vector<int64_t> heldSprings(int rank) const {
        std::vector<int64_t> v;
        for (int64_t k = 0; k < springs; ++k)
            if (holds(rank, k)) v.push_back(k);
        return v;
    }
    // What one process would decide from all candidates.
    std::set<int64_t> decideInOneProcess(int step, double now, std::vector<GlobalLatencyEntry>& latency) const {
        std::vector<BreakCandidateRecord> all;
        for (int64_t k = 0; k < springs; ++k)
            if (fails(k, step)) all.push_back(candidate(k, step, 0));
        sortByKey(all);
        GatheredBreakCandidates g;
        BrokenSpringExchange::addReceivedRecords(reinterpret_cast<const unsigned char*>(all.data()),
                                                 all.size() * sizeof(BreakCandidateRecord), {int64_t(all.size())}, g);
        return BrokenSpringExchange::selectBreaks(g, criterion, now, latency);
    }
    void applyBreaks(const std::set<int64_t>& ids) {
        for (const int64_t k : ids) {
            broken[size_t(k)] = true;
            --intact[size_t(k)];
            --intact[size_t(k + 1)];
        }
    }
};

std::set<int64_t> unionOverRanks(const std::set<int64_t>& globalIds, int64_t range) {
    std::vector<int> mine(size_t(range), 0), all(size_t(range), 0);
    for (const int64_t id : globalIds)
        mine[size_t(id)] = 1;
    MPI_Allreduce(mine.data(), all.data(), int(range), MPI_INT, MPI_MAX, MPI_COMM_WORLD);
    std::set<int64_t> out;
    for (int64_t i = 0; i < range; ++i)
        if (all[size_t(i)]) out.insert(i);
    return out;
}

} // namespace

TEST(BrokenSpringExchangeMpi, everyRankAppliesTheBreaksOfOneProcess) {
    const int rank = worldRank();
    Chain chain(worldSize());
    std::vector<GlobalLatencyEntry> latency, referenceLatency; // rank 0's list kept across steps
    const std::vector<int64_t> held = chain.heldSprings(rank);
    const auto localId = [&held](int64_t global) {
        const auto it = std::lower_bound(held.begin(), held.end(), global);
        return it != held.end() && *it == global ? int64_t(it - held.begin()) : int64_t(-1);
    };

    size_t totalBreaks = 0;
    for (int step = 0; step < 3; ++step) {
        const double now = 1.0 + step;
        const std::set<int64_t> reference = chain.decideInOneProcess(step, now, referenceLatency);
        totalBreaks += reference.size();
        if (rank == 0) std::printf("step %d: %zu breaks\n", step, reference.size());

        GatheredBreakCandidates gathered;
        ASSERT_TRUE(BrokenSpringExchange::gatherBreakCandidates(chain.localCandidates(rank, step), gathered));
        std::set<int64_t> selection;
        if (rank == 0) {
            selection = BrokenSpringExchange::selectBreaks(gathered, Chain::criterion, now, latency);
        } else {
            EXPECT_TRUE(gathered.candidates.empty());
        }
        std::set<int64_t> local;
        EXPECT_EQ(!reference.empty(),
                  BrokenSpringExchange::broadcastSelectedBreaks(selection, localId, int64_t(held.size()), local));

        std::set<int64_t> expectedLocal, appliedGlobal;
        for (const int64_t k : reference)
            if (chain.holds(rank, k)) expectedLocal.insert(localId(k));
        EXPECT_EQ(expectedLocal, local) << "rank " << rank << " step " << step;
        for (const int64_t l : local)
            appliedGlobal.insert(held[size_t(l)]);
        EXPECT_EQ(reference, unionOverRanks(appliedGlobal, Chain::springs)) << "step " << step;
        if (rank == 0) {
            EXPECT_EQ(referenceLatency.size(), latency.size()) << "step " << step;
        }
        chain.applyBreaks(reference);
    }
    EXPECT_GT(totalBreaks, 10u);
    const auto names = morvel::Timer::names();
    if (worldSize() > 1) {
        EXPECT_NE(names.end(), std::find(names.begin(), names.end(), BrokenSpringExchange::timerName));
    }
}

TEST(BrokenSpringExchangeMpi, noCandidateAnywhereEndsAfterTheCounts) {
    GatheredBreakCandidates gathered;
    gathered.nodeCounts[3] = 1;
    EXPECT_FALSE(BrokenSpringExchange::gatherBreakCandidates({}, gathered));
    EXPECT_TRUE(gathered.nodeCounts.empty());
    std::set<int64_t> local{4};
    EXPECT_FALSE(BrokenSpringExchange::broadcastSelectedBreaks(
        {}, [](int64_t id) { return id; }, 10, local));
    EXPECT_TRUE(local.empty());
}

TEST(BrokenSpringExchangeMpi, onlyTheLastRankHasCandidates) {
    const int rank = worldRank(), size = worldSize();
    std::vector<BreakCandidateRecord> mine;
    if (rank == size - 1) mine.push_back(makeCandidate(7, 2.0, 1, 2, 5, 5, DVect3(0.0), 0.0, rank));
    GatheredBreakCandidates gathered;
    EXPECT_TRUE(BrokenSpringExchange::gatherBreakCandidates(mine, gathered));
    if (rank == 0) {
        EXPECT_EQ(1u, gathered.candidates.count(BreakKey{0.5, 7}));
    }
}

// Records stand by sending rank: for a node named by several ranks the
// highest rank's last record sets the count, and an equal key from a higher
// rank replaces the earlier one.
TEST(BrokenSpringExchangeMpi, laterRanksRecordsWinOnRankZero) {
    const int rank = worldRank(), size = worldSize();
    const std::vector<BreakCandidateRecord> mine{
        makeCandidate(500, 5.0, 1000, 1001, 10 + rank, 9, DVect3(0.0), double(rank), rank),
        makeCandidate(600 + rank, 1.0, 1000, 2000 + rank, 20 + rank, 9, DVect3(0.0), 0.0, rank)};
    GatheredBreakCandidates gathered;
    ASSERT_TRUE(BrokenSpringExchange::gatherBreakCandidates(mine, gathered));
    if (rank != 0) return;
    EXPECT_EQ(size_t(1 + size), gathered.candidates.size());
    EXPECT_EQ(20 + size - 1, gathered.nodeCounts.at(1000));
    EXPECT_EQ(double(size - 1), gathered.candidates.at(BreakKey{0.2, 500}).latencyRadiusSquared);
}

TEST(BrokenSpringExchangeMpi, closeCandidatesOfDifferentRanksBreakOnlyTheFirst) {
    const int rank = worldRank(), size = worldSize();
    // Each rank's candidate lies 0.1 m from the next within 1 m radii; the
    // last rank's force is largest, so only its spring breaks.
    const std::vector<BreakCandidateRecord> mine{
        makeCandidate(rank, 1.0 + rank, 10 * rank, 10 * rank + 1, 9, 9, DVect3(0.1 * rank, 0.0, 0.0), 1.0, rank)};
    GatheredBreakCandidates gathered;
    ASSERT_TRUE(BrokenSpringExchange::gatherBreakCandidates(mine, gathered));
    std::vector<GlobalLatencyEntry> latency;
    std::set<int64_t> selection;
    if (rank == 0) selection = BrokenSpringExchange::selectBreaks(gathered, 2, 0.0, latency);
    std::set<int64_t> local;
    ASSERT_TRUE(BrokenSpringExchange::broadcastSelectedBreaks(
        selection, [](int64_t id) { return id; }, size, local));
    EXPECT_EQ((std::set<int64_t>{size - 1}), local);
}

TEST(BrokenSpringExchangeMpi, recordUnderTheWrongSenderIsRefusedOnRankZero) {
    const int rank = worldRank(), size = worldSize();
    const std::vector<BreakCandidateRecord> mine{
        makeCandidate(rank, 2.0, 1, 2, 5, 5, DVect3(0.0), 0.0, rank == size - 1 ? rank + 1 : rank)};
    GatheredBreakCandidates gathered;
    if (rank == 0) {
        EXPECT_THROW(BrokenSpringExchange::gatherBreakCandidates(mine, gathered), Exception);
    } else {
        EXPECT_TRUE(BrokenSpringExchange::gatherBreakCandidates(mine, gathered));
    }
}

// Rank r's candidate, spring r, fails at force 1 + r; every rank holds every
// spring. Each rank learns each break's place in the order one process
// breaks them (largest force first), also for the springs that were no
// candidate of its own; a second breakage at the same model time places
// its breaks after the first's.
TEST(BrokenSpringExchangeMpi, everyRankLearnsEachBreaksPlaceInTheStep) {
    const int rank = worldRank(), size = worldSize();
    const std::vector<BreakCandidateRecord> mine{
        makeCandidate(rank, 1.0 + rank, 10 * rank, 10 * rank + 1, 9, 9, DVect3(double(rank), 0.0, 0.0), 0.0, rank)};
    GatheredBreakCandidates gathered;
    ASSERT_TRUE(BrokenSpringExchange::gatherBreakCandidates(mine, gathered));
    std::vector<GlobalLatencyEntry> latency;
    std::vector<int64_t> ordered;
    if (rank == 0)
        ordered =
            BrokenSpringExchange::inBreakOrder(gathered, BrokenSpringExchange::selectBreaks(gathered, 2, 0.0, latency));
    std::set<int64_t> local;
    std::unordered_map<int64_t, int64_t> places;
    int64_t taken = 0;
    ASSERT_TRUE(BrokenSpringExchange::broadcastSelectedBreaks(
        ordered, [](int64_t id) { return id + 100; }, 100 + size, local, places, taken));
    ASSERT_EQ(places.size(), size_t(size));
    for (int64_t k = 0; k < size; ++k)
        EXPECT_EQ(places.at(100 + k), size - k) << "spring " << k << " on rank " << rank;
    EXPECT_EQ(size, taken);
    // The second pass breaks the springs of the last two ranks only.
    std::vector<int64_t> again;
    if (rank == 0)
        for (const int64_t id : ordered)
            if (id >= size - 2) again.push_back(id);
    ASSERT_TRUE(BrokenSpringExchange::broadcastSelectedBreaks(
        again, [](int64_t id) { return id + 100; }, 100 + size, local, places, taken));
    ASSERT_EQ(std::min<size_t>(2, size_t(size)), places.size());
    for (int64_t k = std::max(0, size - 2); k < size; ++k)
        EXPECT_EQ(places.at(100 + k), 2 * size - k) << "spring " << k << " on rank " << rank;
    EXPECT_EQ(size + std::min(2, size), taken);
}

// Each rank holds the latency entries of its springs, a spring across a cut
// on both of its ranks: rank 0 gets each entry once, by time, equal times by
// spring.
TEST(BrokenSpringExchangeMpi, latencyEntriesOfEveryRankReachRankZeroOnce) {
    const int rank = worldRank(), size = worldSize();
    std::vector<BrokenSpringExchange::HeldLatencyEntry> held;
    // spring 10 r at time 1 - 0.1 r; spring 1000 (time 0.5) on every rank
    held.push_back({10 * rank, {1.0 - 0.1 * rank, DVect3(double(rank), 0.0, 0.0)}});
    held.push_back({1000, {0.5, DVect3(-1.0, 0.0, 0.0)}});
    const std::vector<GlobalLatencyEntry> list = BrokenSpringExchange::gatherLatencyEntries(held);
    if (rank != 0) {
        EXPECT_TRUE(list.empty());
        return;
    }
    ASSERT_EQ(list.size(), size_t(size) + 1);
    EXPECT_EQ(list[0].breakTime, 0.5);
    EXPECT_EQ(list[0].midpoint.x(), -1.0);
    for (int r = 0; r < size; ++r) {
        EXPECT_EQ(list[size_t(size - r)].breakTime, 1.0 - 0.1 * r);
        EXPECT_EQ(list[size_t(size - r)].midpoint.x(), double(r));
    }
}
