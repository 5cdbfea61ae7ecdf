// Records of every process merged on rank 0 by key, a chunk at a time: each
// key once, in ascending order, with its copies lowest rank first, over
// chunks far smaller than a process's records and again on a second pass;
// a visit that throws fails every process, and the next pass still works;
// two records under one key in one process are refused.

#include "MpiRankDomain.h"

#include "core/MPIRecordMerge.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

using namespace morvellattice;

namespace {

// Rank r holds keys r, r + size, r + 2 size, ... (records of 0 to 40
// bytes, added in descending key order) and the key -5 that every rank
// holds, its bytes naming the rank.
MPIElementBuffer::Outgoing recordsOf(int rank, int size, int count) {
    MPIElementBuffer::Outgoing out("test");
    for (int i = count - 1; i >= 0; --i) {
        const int64_t key = rank + int64_t(size) * i;
        const std::string bytes(size_t(key % 41), char('a' + key % 26));
        out.add(key, bytes.data(), bytes.size());
    }
    const std::string shared = "copy of " + std::to_string(rank);
    out.add(-5, shared.data(), shared.size());
    return out;
}

using Seen = std::vector<std::tuple<int64_t, int32_t, std::string>>;

Seen mergedOnce(MPIRecordMerge& merge) {
    Seen seen;
    merge.pass(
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
    const MPIElementBuffer::Outgoing records = recordsOf(rank, size, count);
    // Chunks of about two records: a process's records come in many.
    MPIRecordMerge merge(records, 64);
    const Seen first = mergedOnce(merge);
    const Seen second = mergedOnce(merge);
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

TEST(RecordMerge, aVisitThatThrowsFailsEveryProcessAndTheNextPassWorks) {
    const int rank = mpitest::worldRank(), size = mpitest::worldSize();
    const MPIElementBuffer::Outgoing records = recordsOf(rank, size, 200);
    MPIRecordMerge merge(records, 64);
    try {
        merge.pass(
            [](const MPIRecordMerge::Copy* copies, size_t) {
                if (copies[0].key == 57) throw Exception("refused at 57");
            },
            [] {}, "failed elsewhere");
        ADD_FAILURE() << "the pass did not fail";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()), rank == 0 ? "refused at 57" : "failed elsewhere");
    }
    const Seen again = mergedOnce(merge);
    if (rank == 0) EXPECT_EQ(again.size(), size_t(200 * size + size));
}

TEST(RecordMerge, twoRecordsUnderOneKeyInOneProcessAreRefused) {
    MPIElementBuffer::Outgoing records("spring");
    records.add(3, "a", 1);
    records.add(3, "b", 1);
    try {
        MPIRecordMerge merge(records);
        ADD_FAILURE() << "two records under key 3 were taken";
    } catch (const Exception& e) {
        EXPECT_NE(std::string(e.what()).find("two spring records of one process share the key 3"), std::string::npos)
            << e.what();
    }
}
