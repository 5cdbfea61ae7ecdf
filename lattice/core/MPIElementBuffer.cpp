#include "core/MPIElementBuffer.h"

#include "core/ProcessDomain.h"

#include "gorsk/Exception.h"

#include <mpi.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace morvellattice {

namespace {

constexpr int32_t headerBytes = int32_t(sizeof(int64_t) + sizeof(int32_t));

int64_t readBigEndian64(const char* p) {
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | uint64_t(static_cast<unsigned char>(p[i]));
    return int64_t(v);
}

} // namespace

MPIElementBuffer::MPIElementBuffer() {
    if (!mpiAvailable()) return;
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    rank_ = rank;
    size_ = size;
}

void MPIElementBuffer::gather(const QByteArray& send, const std::vector<IndexEntry>& index) {
    records_.clear();
    receive_.clear();

    // The index must cover the buffer exactly; a bad one is reported, after
    // the counts, as a refusal on every rank.
    int64_t covered = 0;
    bool indexOk = true;
    for (const IndexEntry& e : index) {
        if (e.length < 0 || covered > int64_t(send.size()) - e.length) {
            indexOk = false;
            break;
        }
        covered += e.length;
    }
    indexOk = indexOk && covered == int64_t(send.size());

    std::vector<char> packed;
    if (indexOk) {
        const int64_t bytes = covered + int64_t(index.size()) * headerBytes;
        packed.assign(size_t((bytes + blockBytes - 1) / blockBytes * blockBytes), 0);
        char* out = packed.data();
        const char* in = send.constData();
        for (const IndexEntry& e : index) {
            std::memcpy(out, &e.key, sizeof(int64_t));
            std::memcpy(out + sizeof(int64_t), &e.length, sizeof(int32_t));
            if (e.length > 0) std::memcpy(out + headerBytes, in, size_t(e.length));
            out += headerBytes + e.length;
            in += e.length;
        }
    }
    const int64_t counts[2] = {indexOk ? int64_t(index.size()) : -1, int64_t(packed.size() / blockBytes)};

    std::vector<int64_t> allCounts(size_t(2 * size_), 0);
    std::vector<int> blocks(size_t(size_), 0), displacements(size_t(size_), 0);
    QString refusal;
    const bool collective = mpiAvailable() && size_ > 1;
    if (collective)
        MPI_Gather(counts, 2, MPI_INT64_T, allCounts.data(), 2, MPI_INT64_T, 0, MPI_COMM_WORLD);
    else
        std::memcpy(allCounts.data(), counts, sizeof(counts));
    if (rank_ == 0) {
        int64_t totalRecords = 0, totalBlocks = 0;
        for (int32_t r = 0; r < size_ && refusal.isEmpty(); ++r) {
            const int64_t n = allCounts[size_t(2 * r)], b = allCounts[size_t(2 * r + 1)];
            if (n < 0)
                refusal = QString("rank %1 handed over a record index that does not match its buffer").arg(r);
            else if (b > int64_t(INT_MAX) - totalBlocks || b > int64_t(INT_MAX) / blockBytes)
                refusal = QString("more than %1 blocks of records to gather").arg(INT_MAX / blockBytes);
            else {
                displacements[size_t(r)] = int(totalBlocks);
                blocks[size_t(r)] = int(b);
                totalRecords += n;
                totalBlocks += b;
            }
        }
        if (refusal.isEmpty() && totalRecords > 0 && totalBlocks == 0)
            refusal = QString("Mismatch total number of elements %1 and rcv buffer size %2").arg(totalRecords).arg(0);
        if (refusal.isEmpty() && totalBlocks * blockBytes > int64_t(INT_MAX))
            refusal = QString("more than %1 bytes of records to gather").arg(INT_MAX);
        if (refusal.isEmpty()) receive_.assign(size_t(totalBlocks * blockBytes), 0);
    }
    int refused = refusal.isEmpty() ? 0 : 1;
    if (collective) MPI_Bcast(&refused, 1, MPI_INT, 0, MPI_COMM_WORLD);
    if (refused) {
        if (rank_ == 0) throw Exception(refusal);
        throw Exception("Gathering the records of the state file was refused by rank 0");
    }

    if (collective) {
        MPI_Datatype block = MPI_DATATYPE_NULL;
        MPI_Type_contiguous(blockBytes, MPI_BYTE, &block);
        MPI_Type_commit(&block);
        MPI_Gatherv(packed.data(), int(counts[1]), block, receive_.data(), blocks.data(), displacements.data(), block,
                    0, MPI_COMM_WORLD);
        MPI_Type_free(&block);
    } else {
        receive_.swap(packed);
    }
    if (rank_ != 0) return;

    for (int32_t r = 0; r < size_; ++r) {
        const char* p = receive_.data() + int64_t(displacements[size_t(r)]) * blockBytes;
        int64_t left = int64_t(blocks[size_t(r)]) * blockBytes;
        for (int64_t k = 0; k < allCounts[size_t(2 * r)]; ++k) {
            Record record;
            int64_t key = 0;
            if (left < headerBytes)
                throw Exception("the gathered records of rank %1 end after %2 of %3 records", int64_t(r), k,
                                allCounts[size_t(2 * r)]);
            std::memcpy(&key, p, sizeof(int64_t));
            std::memcpy(&record.length, p + sizeof(int64_t), sizeof(int32_t));
            if (record.length < 0 || record.length > left - headerBytes)
                throw Exception("gathered record %1 of rank %2 claims %3 bytes", k, int64_t(r), int64_t(record.length));
            record.bytes = p + headerBytes;
            records_.emplace_back(key, record);
            p += headerBytes + record.length;
            left -= headerBytes + record.length;
        }
    }
}

void MPIElementBuffer::gatherToMap(const QByteArray& send, const std::vector<IndexEntry>& index,
                                   std::map<int64_t, Record>& out) {
    out.clear();
    gather(send, index);
    for (const auto& r : records_)
        out.emplace(r.first, r.second);
}

void MPIElementBuffer::gatherPipesToMap(const QByteArray& send, const std::vector<IndexEntry>& index,
                                        std::map<PipeKey, Record>& out) {
    out.clear();
    gather(send, index);
    for (const auto& r : records_) {
        if (r.second.length < 24)
            throw Exception("a gathered pipe record of %1 bytes lacks its joint numbers", int64_t(r.second.length));
        const int64_t g1 = readBigEndian64(r.second.bytes + 8), g2 = readBigEndian64(r.second.bytes + 16);
        out.emplace(PipeKey(std::min(g1, g2), std::max(g1, g2)), r.second);
    }
}

} // namespace morvellattice
