/*
 * Moves data between the processes of a split run over MPI_COMM_WORLD and packs keyed text rows
 * into byte blocks that can travel that way. The constructor settles once whether the run is
 * split; if it is not, the exchanges hand back their argument without touching MPI. In a split run
 * they are collective: every rank must reach them in the same order, even with nothing to give, or
 * the others wait. Blocks built by appendRow can be joined end to end, as toRankZero does, and
 * still be read by readRows and orderedRows.
 */
#include "exports/RankGather.h"

#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <mpi.h>
#include <vector>

namespace morvellattice {

namespace {

// MPI counts are int, so a piece of 2^30 bytes stays below the limit of 2^31 - 1.
constexpr int64_t pieceBytes = int64_t(1) << 30;
constexpr int blockTag = 7301;

// A failed call (where MPI returns errors, as the console engine sets it)
// ends the export on this rank instead of leaving it with made-up values.
void checked(int code) {
    if (code != MPI_SUCCESS) throw Exception("The processes of the run could not exchange an export's data");
}

} // namespace

RankGather::RankGather(const morvelxd::IMPIDomain* domain) {
    // Returning here leaves domain_ null, rank 0 of 1, which is what makes split() false and this
    // process the writer.
    if (!domain || !domain->isInitialized() || !mpiAvailable()) return;
    domain_ = domain;
    mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank_), "MPI_Comm_rank");
    mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &ranks_), "MPI_Comm_size");
}

QByteArray RankGather::toRankZero(const QByteArray& mine) const {
    if (!split()) return mine;
    const int64_t size = mine.size();
    // one byte array holds the whole table: every rank refuses together
    if (sum(size) > int64_t(std::numeric_limits<int>::max()))
        throw Exception("The rows of all processes exceed the 2 GiB one export can gather");
    // The other ranks keep one unused element, so data() has storage to point at although the
    // gather ignores it there.
    std::vector<int64_t> sizes(rank_ == 0 ? ranks_ : 1, 0);
    checked(MPI_Gather(&size, 1, MPI_INT64_T, sizes.data(), 1, MPI_INT64_T, 0, MPI_COMM_WORLD));
    if (rank_ != 0) {
        // A block of 1.5 GiB goes as 1 GiB and then 0.5 GiB; an empty block sends nothing. The
        // receiving loop must cut the same size into the same pieces.
        for (int64_t at = 0; at < size; at += pieceBytes)
            checked(MPI_Send(mine.constData() + at, static_cast<int>(std::min(pieceBytes, size - at)), MPI_BYTE, 0,
                             blockTag, MPI_COMM_WORLD));
        return QByteArray();
    }
    int64_t total = 0;
    for (int64_t s : sizes)
        total += s;
    QByteArray all;
    // The sum checked above keeps this cast in range, and reserving once avoids copying the block
    // as each rank's part is added.
    all.reserve(static_cast<int>(total));
    all.append(mine);
    for (int r = 1; r < ranks_; ++r) {
        const int start = all.size();
        all.resize(start + static_cast<int>(sizes[r]));
        // Pieces share one tag; MPI keeps messages from one sender in order, so each lands at its
        // own offset.
        for (int64_t at = 0; at < sizes[r]; at += pieceBytes)
            checked(MPI_Recv(all.data() + start + at, static_cast<int>(std::min(pieceBytes, sizes[r] - at)), MPI_BYTE,
                             r, blockTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE));
    }
    return all;
}

bool RankGather::anyRank(bool mine) const {
    if (!split()) return mine;
    int in = mine ? 1 : 0, out = 0;
    checked(MPI_Allreduce(&in, &out, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD));
    return out != 0;
}

int64_t RankGather::sum(int64_t mine) const {
    if (!split()) return mine;
    int64_t out = 0;
    checked(MPI_Allreduce(&mine, &out, 1, MPI_INT64_T, MPI_SUM, MPI_COMM_WORLD));
    return out;
}

int64_t RankGather::fromRankZero(int64_t value) const {
    if (!split()) return value;
    checked(MPI_Bcast(&value, 1, MPI_INT64_T, 0, MPI_COMM_WORLD));
    return value;
}

QByteArray RankGather::fromRankZero(const QByteArray& bytes) const {
    if (!split()) return bytes;
    // The size goes first because the other ranks cannot know it; their own bytes argument is
    // ignored.
    const int64_t size = fromRankZero(int64_t(bytes.size()));
    if (size < 0 || size > int64_t(std::numeric_limits<int>::max()))
        throw Exception("The processes of the run could not exchange an export's data");
    QByteArray out = rank_ == 0 ? bytes : QByteArray(static_cast<int>(size), '\0');
    for (int64_t at = 0; at < size; at += pieceBytes)
        checked(
            MPI_Bcast(out.data() + at, static_cast<int>(std::min(pieceBytes, size - at)), MPI_BYTE, 0, MPI_COMM_WORLD));
    return out;
}

void RankGather::barrier() const {
    if (split()) checked(MPI_Barrier(MPI_COMM_WORLD));
}

bool RankGather::ownsPoint(const DVect3& point) const {
    if (!split()) return true;
    const double p[3] = {point.x(), point.y(), point.z()};
    const int32_t owner = domain_->processOfPoint(p);
    // A point that no box holds gets a negative owner and falls to rank 0, so it is neither lost
    // nor written by several ranks.
    return owner == rank_ || (owner < 0 && rank_ == 0);
}

// A row is a 24-byte head (two keys and the text length, in the machine's byte order) and then the
// text without a terminator: "abc" takes 27 bytes.
void RankGather::appendRow(QByteArray& block, int64_t key1, int64_t key2, const QByteArray& text) {
    const int64_t length = text.size();
    block.append(reinterpret_cast<const char*>(&key1), sizeof key1);
    block.append(reinterpret_cast<const char*>(&key2), sizeof key2);
    block.append(reinterpret_cast<const char*>(&length), sizeof length);
    block.append(text);
}

bool RankGather::readRows(const QByteArray& block,
                          const std::function<void(int64_t key1, int64_t key2, const QByteArray& text)>& row) {
    constexpr int64_t head = 3 * sizeof(int64_t);
    const int64_t end = block.size();
    int64_t at = 0;
    while (at < end) {
        if (end - at < head) return false;
        int64_t k[3];
        // Texts of varying length leave later heads unaligned, so the head is copied out rather
        // than read in place.
        std::memcpy(k, block.constData() + at, head);
        at += head;
        // Comparing with the bytes left avoids adding an unchecked length to the offset. Rows
        // before this one have already been handed on.
        if (k[2] < 0 || k[2] > end - at) return false;
        // The text points into block without a copy, so a callback that keeps it must copy it.
        row(k[0], k[1], QByteArray::fromRawData(block.constData() + at, static_cast<int>(k[2])));
        at += k[2];
    }
    return true;
}

std::vector<QByteArray> RankGather::orderedRows(const QByteArray& block, bool* whole) {
    std::map<std::pair<int64_t, int64_t>, QByteArray> rows;
    int64_t unnamed = 0;
    const bool complete = readRows(block, [&](int64_t k1, int64_t k2, const QByteArray& text) {
        // A negative key1 takes a running number as second key, so such rows never replace each
        // other. Rows (-1,5), (-1,5), (3,0), (3,0) become (-1,1), (-1,2), (3,0): three texts, the
        // last from the second (3,0).
        rows[{k1, k1 < 0 ? ++unnamed : k2}] = QByteArray(text.constData(), text.size());
    });
    if (whole) *whole = complete;
    std::vector<QByteArray> texts;
    texts.reserve(rows.size());
    for (auto& r : rows)
        texts.push_back(std::move(r.second));
    return texts;
}

void RankGather::copyText(char* field, int size, const QString& text) {
    std::memset(field, 0, static_cast<size_t>(size));
    const QByteArray bytes = text.toUtf8();
    // One byte is held back so that the field ends in a zero. "aé" is 3 bytes; with size 3, n
    // starts at 2, byte 2 is a continuation byte, n drops to 1 and just "a" is copied.
    int n = std::min(bytes.size(), size - 1);
    // never end inside a multi-byte sequence: step back over continuation bytes
    if (n < bytes.size())
        while (n > 0 && (static_cast<unsigned char>(bytes[n]) & 0xC0) == 0x80)
            --n;
    if (n > 0) std::memcpy(field, bytes.constData(), static_cast<size_t>(n));
}

} // namespace morvellattice
