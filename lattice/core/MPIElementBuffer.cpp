/*
 * Packs this process's records into whole blocks, collects the blocks at rank 0 and enters them in
 * a map there. gather calls settle once the counts are known, so a refused gather stops before
 * MPI_Gatherv. Failures found later, while walking the received bytes or entering keys, stay in
 * refusal_ until the closing settle of gatherToMap or gatherPipesToMap. Each rank has to reach
 * both settles, because each is a broadcast. The output map points into receive_, so it is emptied
 * before a settle that would clear that buffer.
 */
#include "core/MPIElementBuffer.h"

#include "core/BigEndian.h"
#include "core/ProcessDomain.h"

#include "core/MpiReduce.h"
#include "gorsk/Exception.h"

#include <mpi.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace morvellattice {

namespace {

// Twelve bytes: the sum of the two fields, not the size of a struct, which could carry padding. It
// is signed so that it compares directly with the signed byte counts below.
constexpr int32_t headerBytes = int32_t(sizeof(int64_t) + sizeof(int32_t));

} // namespace

void MPIElementBuffer::Outgoing::add(int64_t key, const char* data, size_t length) {
    // Compares with the room left instead of adding first, so the sum cannot overflow: with
    // 2147483000 bytes held, 647 more still fit and 648 throw. The test precedes both appends, so
    // a refused record leaves bytes and index as they were.
    if (length > size_t(INT_MAX - bytes.size()))
        throw Exception("Unable to save model state: the %1 records of one process exceed one send buffer", what);
    bytes.append(data, int(length));
    index.push_back({key, int32_t(length)});
}

// The limit is clamped to 0..maxBytes. A negative one becomes 0, which refuses a gather holding
// even one block but lets an empty gather pass.
MPIElementBuffer::MPIElementBuffer(int64_t byteLimit)
    : byteLimit_(std::min(std::max<int64_t>(byteLimit, 0), maxBytes)) {
    // Without MPI the defaults of rank 0 and size 1 stand, so the process acts as its own root.
    if (!mpiAvailable()) return;
    int rank = 0, size = 1;
    mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank");
    mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size");
    rank_ = rank;
    size_ = size;
}

void MPIElementBuffer::gather(const QByteArray& send, const std::vector<IndexEntry>& index) {
    records_.clear();
    receive_.clear();
    refusal_.clear();

    // The index must cover the buffer exactly; a bad one is reported, after
    // the counts, as a refusal on every rank.
    int64_t covered = 0;
    bool indexOk = true;
    for (const IndexEntry& e : index) {
        // Keeps each running sum within the buffer, so the packing loop cannot read past send. For
        // 100 bytes and lengths 60 and 50, the second fails because 60 > 100 - 50.
        if (e.length < 0 || covered > int64_t(send.size()) - e.length) {
            indexOk = false;
            break;
        }
        covered += e.length;
    }
    // Catches an index that stops short: lengths 60 and 30 for 100 bytes leave 10 uncovered.
    indexOk = indexOk && covered == int64_t(send.size());

    // The blocks' padding is zeroed: no stale memory reaches the file.
    std::vector<char> packed;
    bool packedOk = true;
    if (indexOk) {
        const int64_t bytes = covered + int64_t(index.size()) * headerBytes;
        try {
            // Rounds up to whole blocks: records of 50 and 60 bytes need 110 + 24 = 134 bytes,
            // hence 256, or two blocks.
            packed.assign(size_t((bytes + blockBytes - 1) / blockBytes * blockBytes), 0);
        } catch (const std::bad_alloc&) {
            // Noted instead of thrown: a rank that left here would miss the MPI_Gather below and
            // leave the others waiting in it.
            packedOk = false;
        }
    }
    if (indexOk && packedOk) {
        char* out = packed.data();
        const char* in = send.constData();
        for (const IndexEntry& e : index) {
            // Copied bytewise because payloads of odd lengths leave later headers unaligned.
            std::memcpy(out, &e.key, sizeof(int64_t));
            std::memcpy(out + sizeof(int64_t), &e.length, sizeof(int32_t));
            if (e.length > 0) std::memcpy(out + headerBytes, in, size_t(e.length));
            out += headerBytes + e.length;
            in += e.length;
        }
    }
    // The first number doubles as a status: -1 for a bad index, -2 for lack of memory, otherwise
    // the record count. In both failures packed is empty, so the block count is 0.
    const int64_t counts[2] = {!indexOk    ? -1
                               : !packedOk ? -2
                                           : int64_t(index.size()),
                               int64_t(packed.size() / blockBytes)};

    std::vector<int64_t> allCounts(size_t(2 * size_), 0);
    std::vector<int> blocks(size_t(size_), 0), displacements(size_t(size_), 0);
    QString refusal;
    const bool collective = mpiAvailable() && size_ > 1;
    if (collective)
        mpiCheck(MPI_Gather(counts, 2, MPI_INT64_T, allCounts.data(), 2, MPI_INT64_T, 0, MPI_COMM_WORLD), "MPI_Gather");
    else
        std::memcpy(allCounts.data(), counts, sizeof(counts));
    if (rank_ == 0) {
        int64_t totalRecords = 0, totalBlocks = 0;
        for (int32_t r = 0; r < size_ && refusal.isEmpty(); ++r) {
            const int64_t n = allCounts[size_t(2 * r)], b = allCounts[size_t(2 * r + 1)];
            if (n == -2)
                refusal = QString("rank %1 has no memory to pack its records").arg(r);
            else if (n < 0)
                refusal = QString("rank %1 handed over a record index that does not match its buffer").arg(r);
            else if (b > int64_t(INT_MAX) - totalBlocks || b > int64_t(INT_MAX) / blockBytes)
                refusal = QString("more than %1 blocks of records to gather").arg(INT_MAX / blockBytes);
            else {
                // Displacements count blocks, not bytes, matching the datatype of the MPI_Gatherv:
                // ranks with 2 and 3 blocks start at 0 and 2. The checks above make both
                // narrowings to int fit.
                displacements[size_t(r)] = int(totalBlocks);
                blocks[size_t(r)] = int(b);
                totalRecords += n;
                totalBlocks += b;
            }
        }
        if (refusal.isEmpty() && totalRecords > 0 && totalBlocks == 0)
            refusal = QString("Mismatch total number of elements %1 and rcv buffer size %2").arg(totalRecords).arg(0);
        // The limit applies to padded blocks, not to payload. Under the default limit the largest
        // accepted total is 16777215 blocks, or 2147483520 bytes.
        if (refusal.isEmpty() && totalBlocks * blockBytes > byteLimit_)
            refusal = QString("%1 bytes of records to gather, more than the %2 one gather carries")
                          .arg(totalBlocks * blockBytes)
                          .arg(byteLimit_);
        if (refusal.isEmpty()) {
            // The receive buffer is allocated before settle, so that a shortage is still refused
            // while no rank has begun to send its blocks.
            try {
                receive_.assign(size_t(totalBlocks * blockBytes), 0);
            } catch (const std::bad_alloc&) {
                refusal = QString("no memory for the %1 bytes of records to gather").arg(totalBlocks * blockBytes);
            }
        }
    }
    refusal_ = refusal;
    settle();

    if (collective) {
        MPI_Datatype block = MPI_DATATYPE_NULL;
        mpiCheck(MPI_Type_contiguous(blockBytes, MPI_BYTE, &block), "MPI_Type_contiguous");
        mpiCheck(MPI_Type_commit(&block), "MPI_Type_commit");
        mpiCheck(MPI_Gatherv(packed.data(), int(counts[1]), block, receive_.data(), blocks.data(), displacements.data(),
                             block, 0, MPI_COMM_WORLD),
                 "MPI_Gatherv");
        mpiCheck(MPI_Type_free(&block), "MPI_Type_free");
    } else {
        // The process's own blocks take the place of the receive buffer. blocks[0] and
        // displacements[0] were set above, so the walk below treats both cases alike.
        receive_.swap(packed);
    }
    if (rank_ != 0) return;

    // Failures in this walk are stored, not thrown: the other ranks have returned from gather and
    // go on to the closing settle, where rank 0 has to join them.
    for (int32_t r = 0; r < size_ && refusal_.isEmpty(); ++r) {
        const char* p = receive_.data() + int64_t(displacements[size_t(r)]) * blockBytes;
        // Limits the walk to this rank's blocks, so a wrong length cannot run into the next rank's
        // records. The loop counts records, so the zero padding after the last one is not parsed.
        int64_t left = int64_t(blocks[size_t(r)]) * blockBytes;
        for (int64_t k = 0; k < allCounts[size_t(2 * r)]; ++k) {
            Received received;
            received.rank = r;
            if (left < headerBytes) {
                refusal_ = QString("the gathered records of rank %1 end after %2 of %3 records")
                               .arg(r)
                               .arg(k)
                               .arg(allCounts[size_t(2 * r)]);
                break;
            }
            std::memcpy(&received.key, p, sizeof(int64_t));
            std::memcpy(&received.record.length, p + sizeof(int64_t), sizeof(int32_t));
            if (received.record.length < 0 || received.record.length > left - headerBytes) {
                refusal_ =
                    QString("gathered record %1 of rank %2 claims %3 bytes").arg(k).arg(r).arg(received.record.length);
                break;
            }
            received.record.bytes = p + headerBytes;
            records_.push_back(received);
            p += headerBytes + received.record.length;
            left -= headerBytes + received.record.length;
        }
    }
}

// Only rank 0's refusal counts; the broadcast length replaces that of the other ranks, and 0 means
// success. refusal_ is cleared before the throw, so the object can gather again.
void MPIElementBuffer::settle() {
    QByteArray text = refusal_.toUtf8();
    int length = text.size();
    if (mpiAvailable() && size_ > 1) {
        mpiCheck(MPI_Bcast(&length, 1, MPI_INT, 0, MPI_COMM_WORLD), "MPI_Bcast");
        text.resize(length);
        if (length > 0) mpiCheck(MPI_Bcast(text.data(), length, MPI_CHAR, 0, MPI_COMM_WORLD), "MPI_Bcast");
    }
    refusal_.clear();
    if (length == 0) return;
    records_.clear();
    receive_.clear();
    if (rank_ == 0) throw Exception(QString::fromUtf8(text));
    throw Exception(QStringLiteral("Gathering the records of the state file was refused by rank 0: ") +
                    QString::fromUtf8(text));
}

template <typename Key>
void MPIElementBuffer::enter(std::map<Key, Record>& out, std::map<Key, int32_t>& from, const Key& key,
                             const Received& r, const SameElement& sameElement, const QString& keyText,
                             const JoinCopy& join) {
    // The first refusal is kept; the remaining records are passed over.
    if (!refusal_.isEmpty()) return;
    // emplace leaves an existing entry alone and returns it, so the first record under a key
    // stays. As records_ runs rank by rank, that is the lowest rank's.
    const auto placed = out.emplace(key, r.record);
    if (placed.second) {
        from.emplace(key, r.rank);
        return;
    }
    const Record& first = placed.first->second;
    const int32_t firstRank = from.at(key);
    // Two records from the same rank collide even if their bytes are equal: key 7 twice from rank
    // 2 is refused, while equal records from ranks 0 and 2 count as one.
    const bool copy =
        firstRank != r.rank && (sameElement ? sameElement(first, r.record)
                                            : first.length == r.record.length &&
                                                  std::memcmp(first.bytes, r.record.bytes, size_t(first.length)) == 0);
    if (copy) {
        // the kept record lies in receive_, which this object owns
        if (join && first.length == r.record.length) join(const_cast<char*>(first.bytes), r.record);
        return;
    }
    refusal_ = firstRank == r.rank ? QString("two elements of rank %1 share the key %2").arg(firstRank).arg(keyText)
                                   : QString("two different elements of ranks %1 and %2 share the key %3")
                                         .arg(firstRank)
                                         .arg(r.rank)
                                         .arg(keyText);
}

void MPIElementBuffer::gatherToMap(const QByteArray& send, const std::vector<IndexEntry>& index,
                                   std::map<int64_t, Record>& out, const SameElement& sameElement,
                                   const JoinCopy& join) {
    out.clear();
    gather(send, index);
    std::map<int64_t, int32_t> from;
    // records_ is empty on the other ranks, so they fall straight through to settle, which they
    // still have to call.
    for (const Received& r : records_)
        enter(out, from, r.key, r, sameElement, QString::number(r.key), join);
    if (!refusal_.isEmpty()) out.clear();
    settle();
}

void MPIElementBuffer::gatherPipesToMap(const QByteArray& send, const std::vector<IndexEntry>& index,
                                        std::map<PipeKey, Record>& out) {
    out.clear();
    gather(send, index);
    std::map<PipeKey, int32_t> from;
    // One joint pair is one pipe: copies from two processes need no test.
    const SameElement samePipe = [](const Record&, const Record&) { return true; };
    for (const Received& r : records_) {
        // 24 bytes are three 8-byte numbers; the joints are read at offsets 8 and 16.
        if (r.record.length < 24) {
            if (refusal_.isEmpty())
                refusal_ = QString("a gathered pipe record of %1 bytes lacks its joint numbers").arg(r.record.length);
            break;
        }
        const int64_t g1 = readBigEndian64(r.record.bytes + 8), g2 = readBigEndian64(r.record.bytes + 16);
        // Ordering the pair makes a pipe's direction irrelevant: joints (9, 4) and (4, 9) both
        // give the key (4, 9).
        const PipeKey key(std::min(g1, g2), std::max(g1, g2));
        // samePipe accepts copies from different ranks only; enter still refuses a pair that one
        // rank holds twice.
        enter(out, from, key, r, samePipe, QString("(%1, %2)").arg(key.first).arg(key.second));
    }
    if (!refusal_.isEmpty()) out.clear();
    settle();
}

} // namespace morvellattice
