#pragma once
// What the exports of a split run exchange: every rank's block of records
// brought to rank 0 in rank order, decisions all ranks agree on before any
// of them returns, process ownership by position, and the texts of fixed
// records. In a single process (no set-up domain, or MPI not running) each
// call answers for this process alone.

#include "gorsk/Vector.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace morvelxd {
class IMPIDomain;
}

namespace morvellattice {

class RankGather {
public:
    // The domain when the run is split and MPI is up, else null.
    explicit RankGather(const morvelxd::IMPIDomain* domain);

    bool split() const { return domain_ != nullptr; }
    int rank() const { return rank_; }
    int ranks() const { return ranks_; }
    bool writer() const { return rank_ == 0; }

    // Rank 0: every rank's block, rank 0's first; the others: empty. Block
    // sizes travel as 64-bit counts, blocks in pieces of at most 1 GiB.
    // Exception on every rank when all blocks together exceed 2 GiB.
    QByteArray toRankZero(const QByteArray& mine) const;
    // True on every rank when any rank passes true.
    bool anyRank(bool mine) const;
    // The sum over all ranks.
    int64_t sum(int64_t mine) const;
    // Rank 0's value on every rank.
    int64_t fromRankZero(int64_t value) const;
    // Rank 0's bytes on every rank, broadcast 1 GiB at a time at most.
    QByteArray fromRankZero(const QByteArray& bytes) const;
    void barrier() const;
    // True when this rank owns the point (m): its box holds it, or no box
    // does and this is rank 0. True for every point in a single process.
    bool ownsPoint(const DVect3& point) const;

    // Variable-length keyed rows: key (two 64-bit values) and UTF-8 text.
    static void appendRow(QByteArray& block, int64_t key1, int64_t key2, const QByteArray& text);
    // Calls row for every row of a block made by appendRow; false for a
    // block that ends inside a row.
    static bool readRows(const QByteArray& block,
                         const std::function<void(int64_t key1, int64_t key2, const QByteArray& text)>& row);

    // The texts of a block's rows in key order: a row gathered twice (same
    // key) is kept once, its last copy; a row without a global id (key1
    // negative) always, after the others of its key1 in block order. whole
    // is set false for a block that ends inside a row (the rows before it
    // are returned).
    static std::vector<QByteArray> orderedRows(const QByteArray& block, bool* whole);

    // The UTF-8 form of text, cut at a character boundary to at most
    // size - 1 bytes, into a zero-filled field of size bytes.
    static void copyText(char* field, int size, const QString& text);

private:
    const morvelxd::IMPIDomain* domain_ = nullptr;
    int rank_ = 0;
    int ranks_ = 1;
};

} // namespace morvellattice
