// Records of every process merged on rank 0 by key, a chunk at a time: each
// key once, in ascending order, with its copies lowest rank first, over
// chunks far smaller than a process's records and again on a second pass;
// a visit or pack that throws fails every process, and the next pass still
// works;
// two records under one key in one process are refused.

#include "MpiRankDomain.h"

#include "core/MPIRecordMerge.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace morvellattice;

namespace {

// Rank r holds keys r, r + size, r + 2 size, ... (records of 0 to 40
// bytes, listed in descending key order) and the key -5 that every rank
// holds, its bytes naming the rank.
struct Records {
    std::vector<int64_t> keys;
    std::vector<std::string> bytes;
    void add(int64_t key, std::string b) {
        keys.push_back(key);
        bytes.push_back(std::move(b));
    }
};

Records recordsOf(int rank, int size, int count) {
    Records out;
    for (int i = count - 1; i >= 0; --i) {
        const int64_t key = rank + int64_t(size) * i;
        out.add(key, std::string(size_t(key % 41), char('a' + key % 26)));
    }
    out.add(-5, "copy of " + std::to_string(rank));
    return out;
}

using Seen = std::vector<std::tuple<int64_t, int32_t, std::string>>;

Seen mergedOnce(MPIRecordMerge& merge, const Records& records) {
    Seen seen;
    merge.pass([&](size_t i,
                   std::vector<char>& out) { out.insert(out.end(), records.bytes[i].begin(), records.bytes[i].end()); },
               [&](const MPIRecordMerge::Copy* copies, size_t n) {
                   for (size_t i = 0; i < n; ++i)
                       seen.emplace_back(copies[i].key, copies[i].rank,
                                         std::string(copies[i].bytes, size_t(copies[i].length)));
               },
               [] {}, "failed elsewhere");
    return seen;
}

} // namespace

TEST(RecordMerge, rankZeroSeesEveryKeyOnceInOrderWithItsCopiesLowestRankFirst) {
    const int rank = mpitest::worldRank(), size = mpitest::worldSize();
    const int count = 300;
    const Records records = recordsOf(rank, size, count);
    // Chunks of about two records: a process's records come in many.
    MPIRecordMerge merge(records.keys, "test", 64);
    const Seen first = mergedOnce(merge, records);
    const Seen second = mergedOnce(merge, records);
    if (rank != 0) {
        EXPECT_TRUE(first.empty());
        return;
    }
    Seen expected;
    for (int r = 0; r < size; ++r)
        expected.emplace_back(-5, r, "copy of " + std::to_string(r));
    for (int64_t key = 0; key < int64_t(count) * size; ++key)
        expected.emplace_back(key, int32_t(key % size), std::string(size_t(key % 41), char('a' + key % 26)));
    EXPECT_EQ(first, expected);
    EXPECT_EQ(second, expected);
}

// A failure on rank 0 (its visit) or on another process (its pack) fails
// the pass everywhere; the next pass sees every record.
TEST(RecordMerge, aFailureInAPassFailsEveryProcessAndTheNextPassWorks) {
    const int rank = mpitest::worldRank(), size = mpitest::worldSize();
    const Records records = recordsOf(rank, size, 200);
    MPIRecordMerge merge(records.keys, "test", 64);
    const int last = size - 1;
    for (const int failing : {0, last}) {
        SCOPED_TRACE(failing);
        try {
            merge.pass(
                [&](size_t i, std::vector<char>& out) {
                    if (rank == failing && failing != 0 && records.keys[i] == 57 * size + last)
                        throw Exception("cannot pack");
                    out.insert(out.end(), records.bytes[i].begin(), records.bytes[i].end());
                },
                [&](const MPIRecordMerge::Copy* copies, size_t) {
                    if (failing == 0 && copies[0].key == 57) throw Exception("refused at 57");
                },
                [] {}, "failed elsewhere");
            ADD_FAILURE() << "the pass did not fail";
        } catch (const Exception& e) {
            // Rank 0 names the process that could not pack.
            const std::string own = failing == 0 ? "refused at 57" : "cannot pack";
            const std::string named =
                "Unable to save model state: process " + std::to_string(failing) + " could not pack its test records";
            EXPECT_EQ(std::string(e.what()), rank == failing ? own : rank == 0 ? named : "failed elsewhere");
        }
        const Seen again = mergedOnce(merge, records);
        if (rank == 0) {
            EXPECT_EQ(again.size(), size_t(200 * size + size));
        }
    }
}

TEST(RecordMerge, twoRecordsUnderOneKeyInOneProcessAreRefused) {
    try {
        MPIRecordMerge merge({3, 4, 3}, "spring");
        ADD_FAILURE() << "two records under key 3 were taken";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("two spring records of one process share the key 3"), std::string::npos)
            << e.what();
    }
}
