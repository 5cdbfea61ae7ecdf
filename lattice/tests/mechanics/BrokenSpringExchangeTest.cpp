// The broken-spring exchange in one process (MPI never initialised): the
// wire record, rank 0's checks of received counts and bytes, the selection,
// and the mapping of the selection to local springs.

#include "mechanics/BrokenSpringExchange.h"

#include "BreakCandidateSupport.h"

#include "gorsk/Exception.h"
#include "worrin/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

using namespace morvellattice;

namespace {

template <typename T> T readAt(const unsigned char* bytes, size_t offset) {
    T v;
    std::memcpy(&v, bytes + offset, sizeof(T));
    return v;
}

const unsigned char* bytesOf(const std::vector<BreakCandidateRecord>& v) {
    return reinterpret_cast<const unsigned char*>(v.data());
}

} // namespace

TEST(BreakCandidateRecord, travelsAsEightyBytesInFieldOrder) {
    BreakCandidateRecord r;
    EXPECT_EQ(-1, r.springId);
    EXPECT_EQ(-1, r.crossingRank);

    r.midpointX = 1.25;
    r.midpointY = -2.5;
    r.midpointZ = 3.0e-3;
    r.latencyRadiusSquared = 0.0625;
    r.inverseForce = 1.0 / 3.0e6;
    r.springId = (int64_t(1) << 40) + 7;
    r.node1Id = (int64_t(1) << 33) + 1;
    r.node2Id = 42;
    r.node1IntactCount = 11;
    r.node2IntactCount = -3;
    r.senderRank = 5;
    r.crossingRank = 2;
    unsigned char b[80];
    std::memcpy(b, &r, sizeof b);
    EXPECT_EQ(1.25, readAt<double>(b, 0));
    EXPECT_EQ(-2.5, readAt<double>(b, 8));
    EXPECT_EQ(3.0e-3, readAt<double>(b, 16));
    EXPECT_EQ(0.0625, readAt<double>(b, 24));
    EXPECT_EQ(1.0 / 3.0e6, readAt<double>(b, 32));
    EXPECT_EQ((int64_t(1) << 40) + 7, readAt<int64_t>(b, 40));
    EXPECT_EQ((int64_t(1) << 33) + 1, readAt<int64_t>(b, 48));
    EXPECT_EQ(42, readAt<int64_t>(b, 56));
    EXPECT_EQ(11, readAt<int32_t>(b, 64));
    EXPECT_EQ(-3, readAt<int32_t>(b, 68));
    EXPECT_EQ(5, readAt<int32_t>(b, 72));
    EXPECT_EQ(2, readAt<int32_t>(b, 76));
}

TEST(BreakCandidateRecord, latencyRadiusUsesTheMeanSizeFactorOfTheEnds) {
    // m = 5, res = 0.1 m, size factors 1 and 3: R = 0.2 m, (m R)^2 = 1 m^2
    EXPECT_NEAR(1.0, latencyRadiusSquared(5.0, 0.1, 1.0, 3.0), 1e-14);
    EXPECT_EQ(0.0, latencyRadiusSquared(0.0, 0.1, 1.0, 3.0));
}

TEST(BreakKey, largestForceFirstThenSmallerId) {
    std::vector<BreakKey> keys{{1.0 / 2.0, 9}, {1.0 / 5.0, 30}, {1.0 / 2.0, 4}, {1.0 / 7.0, 50}};
    std::sort(keys.begin(), keys.end());
    std::vector<int64_t> ids;
    for (const BreakKey& k : keys)
        ids.push_back(k.springId);
    EXPECT_EQ((std::vector<int64_t>{50, 30, 4, 9}), ids);
}

// Equal forces go by midpoint (x, then y, then z) before the id, which one
// process and a split run number differently.
TEST(BreakKey, equalForcesGoByMidpointBeforeId) {
    std::vector<BreakKey> keys{{0.5, 1, 0.2, 0.0, 0.0}, {0.5, 2, 0.1, 0.3, 0.0},  {0.5, 3, 0.1, 0.2, 0.5},
                               {0.5, 4, 0.1, 0.2, 0.4}, {0.25, 5, 9.0, 9.0, 9.0}, {0.5, 0, 0.2, 0.0, 0.0}};
    std::sort(keys.begin(), keys.end());
    std::vector<int64_t> ids;
    for (const BreakKey& k : keys)
        ids.push_back(k.springId);
    EXPECT_EQ((std::vector<int64_t>{5, 4, 3, 2, 0, 1}), ids);
}

TEST(BrokenSpringExchangeChecks, refusesDamagedCounts) {
    const int64_t max = BrokenSpringExchange::maxRecordsPerStep;
    EXPECT_EQ(0, BrokenSpringExchange::checkedTotal({}));
    EXPECT_EQ(7, BrokenSpringExchange::checkedTotal({3, 0, 4}));
    EXPECT_EQ(max, BrokenSpringExchange::checkedTotal({max - 1, 1}));
    EXPECT_LT(max * 80, int64_t(1) << 31);
    EXPECT_GE((max + 1) * 80, int64_t(1) << 31);

    const std::vector<std::vector<int64_t>> damaged{
        {2, -1, 3},                               // negative count
        {max, 1},                                 // one record past 2^31 bytes
        {max / 2 + 1, max / 2 + 1},               // the sum crosses the limit
        {std::numeric_limits<int64_t>::max(), 1}, // would overflow the total
        {std::numeric_limits<int64_t>::min()},
    };
    for (const auto& counts : damaged) {
        EXPECT_THROW(BrokenSpringExchange::checkedTotal(counts), Exception) << counts[0];
    }
}

TEST(BrokenSpringExchangeChecks, refusesReceivedBytesThatDisagreeWithTheCounts) {
    const std::vector<BreakCandidateRecord> records{makeCandidate(1, 2.0, 10, 11, 5, 5, DVect3(0.0), 0.0, 0),
                                                    makeCandidate(2, 3.0, 11, 12, 5, 5, DVect3(0.0), 0.0, 1),
                                                    makeCandidate(3, 4.0, 12, 13, 5, 5, DVect3(0.0), 0.0, 1)};
    struct Case {
        const char* what;
        size_t bytes;
        std::vector<int64_t> counts;
    };
    const std::vector<Case> cases{
        {"one byte short", 3 * 80 - 1, {1, 2}},       {"a record short", 2 * 80, {1, 2}},
        {"counts name more records", 3 * 80, {1, 3}}, {"counts name fewer records", 3 * 80, {1, 1}},
        {"negative count", 3 * 80, {4, -1}},          {"records under the wrong sender", 3 * 80, {2, 1}},
    };
    for (const Case& c : cases) {
        GatheredBreakCandidates out;
        EXPECT_THROW(BrokenSpringExchange::addReceivedRecords(bytesOf(records), c.bytes, c.counts, out), Exception)
            << c.what;
        EXPECT_TRUE(out.candidates.empty()) << c.what;
    }

    GatheredBreakCandidates out;
    BrokenSpringExchange::addReceivedRecords(bytesOf(records), 3 * 80, {1, 2}, out);
    EXPECT_EQ(3u, out.candidates.size());

    std::vector<BreakCandidateRecord> unfilled{BreakCandidateRecord()};
    EXPECT_THROW(BrokenSpringExchange::addReceivedRecords(bytesOf(unfilled), 80, {1}, out), Exception);
}

// Without MPI the gather keeps this process's records as rank 0 would
// receive them: a later equal key replaces, the last record sets a node.
TEST(BrokenSpringExchangeSingleProcess, gatherBuildsRankZeroTables) {
    GatheredBreakCandidates out;
    out.nodeCounts[99] = 1; // stale entries of an earlier step go
    EXPECT_FALSE(BrokenSpringExchange::gatherBreakCandidates({}, out));
    EXPECT_TRUE(out.nodeCounts.empty());

    const std::vector<BreakCandidateRecord> local{makeCandidate(7, 2.0, 1, 2, 6, 4, DVect3(2.0, 0.0, 0.0), 0.5),
                                                  makeCandidate(8, 4.0, 2, 3, 3, 5),
                                                  makeCandidate(7, 2.0, 1, 4, 6, 2, DVect3(2.0, 0.0, 0.0), 0.7)};
    ASSERT_TRUE(BrokenSpringExchange::gatherBreakCandidates(local, out));
    ASSERT_EQ(2u, out.candidates.size());
    EXPECT_EQ(8, out.candidates.begin()->first.springId);
    const auto& replaced = out.candidates.at(BreakKey{0.5, 7, 2.0, 0.0, 0.0});
    EXPECT_EQ(2.0, replaced.midpoint.x());
    EXPECT_EQ(0.7, replaced.latencyRadiusSquared);
    EXPECT_EQ(4, out.springEnds.at(7).second);
    EXPECT_EQ(3, out.nodeCounts.at(2)); // set by spring 8's record, received after spring 7's first
    EXPECT_EQ(6, out.nodeCounts.at(1));
    EXPECT_EQ(2, out.nodeCounts.at(4));
    const std::vector<std::string> timers = morvel::Timer::names();
    EXPECT_EQ(timers.end(), std::find(timers.begin(), timers.end(), BrokenSpringExchange::timerName))
        << "no communication without MPI";
}

namespace {

std::set<int64_t> select(const std::vector<BreakCandidateRecord>& records, int32_t criterion,
                         std::vector<GlobalLatencyEntry>& latency, double now = 1.0) {
    GatheredBreakCandidates g;
    BrokenSpringExchange::gatherBreakCandidates(records, g);
    return BrokenSpringExchange::selectBreaks(g, criterion, now, latency);
}

} // namespace

TEST(BrokenSpringSelection, looseNodeCriterionCountsBreaksOfThisStep) {
    // Node 2 has criterion + 1 = 3 intact springs and two failing springs:
    // the larger force breaks, the other sees node 2 at the criterion.
    std::vector<GlobalLatencyEntry> latency;
    const auto s = select({makeCandidate(1, 5.0, 1, 2, 9, 3), makeCandidate(2, 8.0, 2, 3, 3, 9),
                           makeCandidate(3, 1.0, 4, 5, 9, 9), makeCandidate(4, 9.0, 6, 7, 2, 9)},
                          2, latency);
    // Spring 4 comes first but node 6 is already at the criterion.
    EXPECT_EQ((std::set<int64_t>{2, 3}), s);
    EXPECT_EQ(4u, latency.size()) << "no latency radius: every candidate is recorded";
}

TEST(BrokenSpringSelection, nodeWithoutCountCountsZero) {
    GatheredBreakCandidates g;
    BrokenSpringExchange::gatherBreakCandidates({makeCandidate(1, 5.0, 1, 2, 9, 9)}, g);
    g.nodeCounts.erase(2);
    std::vector<GlobalLatencyEntry> latency;
    EXPECT_TRUE(BrokenSpringExchange::selectBreaks(g, 0, 1.0, latency).empty());
    EXPECT_EQ(1u, latency.size());
}

TEST(BrokenSpringSelection, latencyHoldsBackBreaksStrictlyInsideTheRadius) {
    // Radius 1 m around each candidate (squared 1). Key order: 10, 11, 12, 13.
    // 11 lies 0.5 m from 10: held back, not recorded. 12 lies exactly 1 m from
    // 10: not strictly inside, recorded, but refused by its loose node. 13
    // lies 0.9 m from 12's record: held back even though 12 did not break.
    std::vector<GlobalLatencyEntry> latency;
    const auto s = select({makeCandidate(10, 9.0, 1, 2, 9, 9, DVect3(0.0, 0.0, 0.0), 1.0),
                           makeCandidate(11, 8.0, 3, 4, 9, 9, DVect3(0.5, 0.0, 0.0), 1.0),
                           makeCandidate(12, 7.0, 5, 6, 1, 9, DVect3(0.0, 1.0, 0.0), 1.0),
                           makeCandidate(13, 6.0, 7, 8, 9, 9, DVect3(0.0, 1.9, 0.0), 1.0)},
                          2, latency, 0.25);
    EXPECT_EQ((std::set<int64_t>{10}), s);
    ASSERT_EQ(2u, latency.size());
    EXPECT_EQ(0.25, latency[0].breakTime);
    EXPECT_EQ(1.0, latency[1].midpoint.y());

    // A later step: the kept entries still hold back a candidate near them.
    const auto next = select({makeCandidate(20, 9.0, 1, 9, 9, 9, DVect3(0.1, 0.0, 0.0), 1.0),
                              makeCandidate(21, 1.0, 3, 9, 9, 9, DVect3(5.0, 0.0, 0.0), 1.0)},
                             2, latency, 0.5);
    EXPECT_EQ((std::set<int64_t>{21}), next);
    EXPECT_EQ(3u, latency.size());
}

TEST(BrokenSpringSelection, equalForcesBreakTheSmallerIdFirst) {
    std::vector<GlobalLatencyEntry> latency;
    const auto s = select({makeCandidate(31, 4.0, 1, 2, 3, 9), makeCandidate(17, 4.0, 1, 3, 3, 9)}, 2, latency);
    EXPECT_EQ((std::set<int64_t>{17}), s);
}

// The selection in break order: by failing force, equal forces by midpoint;
// a spring selected without a candidate after those; each place from 1, or
// after the places a breakage before at the same model time took.
TEST(BrokenSpringSelection, breakPlacesFollowTheCandidatesKeyOrder) {
    GatheredBreakCandidates g;
    BrokenSpringExchange::gatherBreakCandidates(
        {makeCandidate(5, 2.0, 1, 2, 9, 9, DVect3(1.0, 0.0, 0.0)), makeCandidate(9, 7.0, 3, 4, 9, 9),
         makeCandidate(2, 2.0, 5, 6, 9, 9, DVect3(3.0, 0.0, 0.0)), makeCandidate(4, 1.0, 7, 8, 9, 9)},
        g);
    const std::vector<int64_t> ordered = BrokenSpringExchange::inBreakOrder(g, {2, 5, 9, 40});
    EXPECT_EQ(ordered, (std::vector<int64_t>{9, 5, 2, 40}));
    std::set<int64_t> local;
    std::unordered_map<int64_t, int64_t> places;
    const auto held = [](int64_t id) { return id == 5 ? int64_t(-1) : id; };
    for (const int64_t taken : {0, 6}) {
        SCOPED_TRACE(taken);
        int64_t next = taken;
        EXPECT_TRUE(BrokenSpringExchange::broadcastSelectedBreaks(ordered, held, 50, local, places, next));
        EXPECT_EQ(local, (std::set<int64_t>{2, 9, 40}));
        EXPECT_EQ(places, (std::unordered_map<int64_t, int64_t>{{9, taken + 1}, {2, taken + 3}, {40, taken + 4}}));
        EXPECT_EQ(taken + 4, next);
    }
}

TEST(BrokenSpringExchangeSingleProcess, broadcastMapsTheSelectionToLocalSprings) {
    std::set<int64_t> local{123};
    const auto map = [](int64_t id) { return id >= 100 ? int64_t(-1) : id / 10; };
    EXPECT_FALSE(BrokenSpringExchange::broadcastSelectedBreaks({}, map, 10, local));
    EXPECT_TRUE(local.empty());

    EXPECT_TRUE(BrokenSpringExchange::broadcastSelectedBreaks({30, 90, 150}, map, 10, local));
    EXPECT_EQ((std::set<int64_t>{3, 9}), local);
    EXPECT_TRUE(BrokenSpringExchange::broadcastSelectedBreaks({150}, map, 10, local))
        << "selected somewhere, held nowhere here";
    EXPECT_TRUE(local.empty());

    try {
        BrokenSpringExchange::broadcastSelectedBreaks({30, 95}, map, 9, local);
        FAIL() << "local id 9 of a 9-spring list accepted";
    } catch (const Exception& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("outside the list of 9 springs")) << e.what();
    }
}
