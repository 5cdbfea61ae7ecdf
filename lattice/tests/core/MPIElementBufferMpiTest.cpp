// Gathers of element records to rank 0: records of every process by key,
// copies of one element kept once (the lowest rank's), pipes by their pair
// of joint numbers; a process with a bad record index, and two elements
// under one key, make every process fail, and the next gather still works;
// records travel in whole blocks and come out in key order.

#include "MpiRankDomain.h"

#include "core/MPIElementBuffer.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <QDataStream>

#include <algorithm>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

using Index = std::vector<MPIElementBuffer::IndexEntry>;

void add(QByteArray& send, Index& index, int64_t key, const QByteArray& bytes) {
    send.append(bytes);
    index.push_back({key, int32_t(bytes.size())});
}

std::string text(const MPIElementBuffer::Record& r) { return std::string(r.bytes, size_t(r.length)); }

// A pipe record's leading numbers: key, first joint, second joint.
QByteArray pipeRecord(qint64 key, qint64 g1, qint64 g2, char tag) {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    s << key << g1 << g2;
    bytes.append(tag);
    return bytes;
}

} // namespace

TEST(ElementRecordGather, rankZeroHoldsEveryRecordByKeyWithTheLowestRankFirst) {
    const int rank = mpitest::worldRank(), size = mpitest::worldSize();
    QByteArray send;
    Index index;
    // An empty record, a long one crossing blocks, and an element every
    // rank holds a copy of.
    add(send, index, 1000 + rank, QByteArray());
    add(send, index, 2000 + rank, QByteArray(300 + rank, char('a' + rank)));
    add(send, index, 7, QByteArray("shared"));
    MPIElementBuffer buffer;
    std::map<int64_t, MPIElementBuffer::Record> out;
    buffer.gatherToMap(send, index, out);
    if (rank != 0) {
        EXPECT_TRUE(out.empty());
        return;
    }
    ASSERT_EQ(out.size(), size_t(2 * size + 1));
    EXPECT_EQ(text(out.at(7)), "shared");
    for (int r = 0; r < size; ++r) {
        EXPECT_EQ(out.at(1000 + r).length, 0);
        EXPECT_EQ(text(out.at(2000 + r)), std::string(size_t(300 + r), char('a' + r)));
    }
}

TEST(ElementRecordGather, pipesAreKeyedBySmallerAndLargerJointAndSentOnce) {
    const int rank = mpitest::worldRank(), size = mpitest::worldSize();
    QByteArray send;
    Index index;
    // Every rank sends the pipe between joints 10 + rank and 11 + rank, the
    // next rank the same pipe with its joints the other way round.
    add(send, index, 500 + rank, pipeRecord(500 + rank, 10 + rank, 11 + rank, char('a' + rank)));
    if (rank > 0) add(send, index, 499 + rank, pipeRecord(499 + rank, 10 + rank, 9 + rank, char('A' + rank)));
    MPIElementBuffer buffer;
    std::map<MPIElementBuffer::PipeKey, MPIElementBuffer::Record> out;
    buffer.gatherPipesToMap(send, index, out);
    if (rank != 0) return;
    ASSERT_EQ(out.size(), size_t(size));
    for (int r = 0; r < size; ++r)
        EXPECT_EQ(out.at({10 + r, 11 + r}).bytes[24], char('a' + r)) << r;
}

TEST(ElementRecordGather, aBadIndexOnOneProcessFailsEverywhereAndTheNextGatherWorks) {
    const int rank = mpitest::worldRank(), last = mpitest::worldSize() - 1;
    MPIElementBuffer buffer;
    std::map<int64_t, MPIElementBuffer::Record> out;
    QByteArray send("abcd");
    // The last rank claims more bytes than it has.
    Index index{{rank, rank == last ? 5 : 4}};
    std::string message = "no failure";
    try {
        buffer.gatherToMap(send, index, out);
    } catch (const Exception& e) {
        message = e.what();
    }
    EXPECT_EQ(message,
              rank == 0
                  ? QString("rank %1 handed over a record index that does not match its buffer").arg(last).toStdString()
                  : QString("Gathering the records of the state file was refused by rank 0: rank %1 handed over a "
                            "record index that does not match its buffer")
                        .arg(last)
                        .toStdString());

    index = {{rank, 4}};
    buffer.gatherToMap(send, index, out);
    if (rank == 0) {
        EXPECT_EQ(out.size(), size_t(mpitest::worldSize()));
    }
}

// More bytes than the gather's limit are refused on every process before
// they travel; within it they arrive.
TEST(ElementRecordGather, moreBytesThanTheLimitAreRefusedEverywhere) {
    const int rank = mpitest::worldRank(), size = mpitest::worldSize();
    // Every rank one record that fills one block.
    QByteArray send;
    Index index;
    add(send, index, rank, QByteArray(MPIElementBuffer::blockBytes - 12, 'r'));
    for (const int64_t limit : {int64_t(size) * MPIElementBuffer::blockBytes, int64_t(size - 1) * 128}) {
        SCOPED_TRACE(limit);
        MPIElementBuffer buffer(limit);
        std::map<int64_t, MPIElementBuffer::Record> out;
        std::string message;
        try {
            buffer.gatherToMap(send, index, out);
        } catch (const Exception& e) {
            message = e.what();
        }
        if (limit == int64_t(size) * MPIElementBuffer::blockBytes) {
            EXPECT_EQ(message, "");
            EXPECT_EQ(out.size(), rank == 0 ? size_t(size) : 0u);
            continue;
        }
        const std::string refusal = QString("%1 bytes of records to gather, more than the %2 one gather carries")
                                        .arg(size * 128)
                                        .arg(limit)
                                        .toStdString();
        EXPECT_EQ(message,
                  rank == 0 ? refusal : "Gathering the records of the state file was refused by rank 0: " + refusal);
    }
}

// Two elements under one key are refused on every process, never one of
// them dropped: the same key on two ranks with different records, the same
// key twice on one rank; copies that the caller's test calls one element
// are kept once, from rank 0.
TEST(ElementRecordGather, twoElementsUnderOneKeyFailEverywhere) {
    const int rank = mpitest::worldRank(), last = mpitest::worldSize() - 1;
    struct Case {
        const char* name;
        bool twiceOnLastRank;
        bool sameByFirstByte;
        const char* rankZeroMessage; // empty: the gather succeeds
    };
    const std::string pair =
        QString("two different elements of ranks 0 and %1 share the key 42").arg(last).toStdString();
    const std::string twice = QString("two elements of rank %1 share the key 42").arg(last).toStdString();
    const Case cases[] = {
        {"differing records on two ranks", false, false, pair.c_str()},
        {"one key twice on one rank", true, false, twice.c_str()},
        {"copies by the caller's test", false, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray send;
        Index index;
        if (c.twiceOnLastRank) {
            if (rank == last) {
                add(send, index, 42, QByteArray("x"));
                add(send, index, 42, QByteArray("y"));
            }
        } else if (rank == 0 || rank == last) {
            add(send, index, 42, QByteArray("x") + QByteArray::number(rank));
        }
        MPIElementBuffer buffer;
        std::map<int64_t, MPIElementBuffer::Record> out;
        MPIElementBuffer::SameElement same;
        if (c.sameByFirstByte)
            same = [](const MPIElementBuffer::Record& a, const MPIElementBuffer::Record& b) {
                return a.length > 0 && b.length > 0 && a.bytes[0] == b.bytes[0];
            };
        std::string message;
        try {
            buffer.gatherToMap(send, index, out, same);
        } catch (const Exception& e) {
            message = e.what();
        }
        if (std::string(c.rankZeroMessage).empty()) {
            EXPECT_EQ(message, "");
            if (rank == 0) {
                ASSERT_EQ(out.size(), 1u);
                EXPECT_EQ(text(out.at(42)), "x0");
            }
            continue;
        }
        EXPECT_TRUE(out.empty());
        EXPECT_EQ(message, rank == 0 ? std::string(c.rankZeroMessage)
                                     : "Gathering the records of the state file was refused by rank 0: " +
                                           std::string(c.rankZeroMessage));
    }
}

// The records' blocks and order: 12 bytes of key and length and a record
// of 116 bytes fill one block, one of 117 takes two (the byte limit shows
// the blocks that travel); a rank without records sends none; keys come out
// ascending, negative ones first.
TEST(ElementRecordGather, recordsTravelInWholeBlocksAndComeOutInKeyOrder) {
    const int rank = mpitest::worldRank(), size = mpitest::worldSize(), last = size - 1;
    struct Case {
        const char* name;
        int payload; // -1: no records
        bool lastRankOnly;
        int64_t blocksPerSender;
    } cases[] = {
        {"116 bytes fill one block", 116, false, 1},
        {"117 bytes take two", 117, false, 2},
        {"one rank sends, the others nothing", 116, true, 1},
        {"no records anywhere", -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys size - 1, size - 3, ...: negative on the upper ranks.
        auto keyOf = [&](int r) { return int64_t(size - 2 * r - 1); };
        QByteArray send;
        Index index;
        if (c.payload >= 0 && (!c.lastRankOnly || rank == last))
            add(send, index, keyOf(rank), QByteArray(c.payload, char('a' + rank)));
        const int64_t bytes = (c.lastRankOnly ? 1 : size) * c.blocksPerSender * MPIElementBuffer::blockBytes;
        if (bytes > 0) {
            MPIElementBuffer tight(bytes - MPIElementBuffer::blockBytes);
            std::map<int64_t, MPIElementBuffer::Record> out;
            std::string message;
            try {
                tight.gatherToMap(send, index, out);
            } catch (const Exception& e) {
                message = e.what();
            }
            EXPECT_NE(message.find(QString("%1 bytes of records to gather").arg(bytes).toStdString()),
                      std::string::npos)
                << message;
        }
        MPIElementBuffer buffer(bytes);
        std::map<int64_t, MPIElementBuffer::Record> out;
        buffer.gatherToMap(send, index, out);
        if (rank != 0) {
            EXPECT_TRUE(out.empty());
            continue;
        }
        std::vector<int64_t> expected;
        for (int r = c.lastRankOnly ? last : 0; c.payload >= 0 && r < size; ++r)
            expected.push_back(keyOf(r));
        std::sort(expected.begin(), expected.end());
        std::vector<int64_t> keys;
        for (const auto& entry : out) {
            keys.push_back(entry.first);
            const int r = int(size - 1 - entry.first) / 2;
            EXPECT_EQ(text(entry.second), std::string(size_t(c.payload), char('a' + r)));
        }
        EXPECT_EQ(keys, expected);
    }
}
