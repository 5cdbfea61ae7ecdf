#pragma once
// Gathers serialised element records of every process to rank 0 for the
// state file. Each process hands over one send buffer of concatenated
// records and an index of (key, byte length) per record, in buffer order.
// The records travel as [key int64][length int32][bytes], padded to
// 128-byte blocks (MPI_Gather of the counts, MPI_Gatherv of the blocks).
//
// Both gathers are collective: every process of MPI_COMM_WORLD calls them in
// the same order. On rank 0 the output map points into the receive buffer
// that this object owns; the pointers stay valid until the next gather or
// the object's end. Other ranks get an empty map. Without MPI (or in a world
// of one) the process's own records are entered directly.
//
// Of two records with the same map key the first received wins: lower rank
// first, then buffer order. An index that does not match its buffer, and on
// rank 0 received bytes that do not hold the reported records, end in an
// Exception once the collective calls are complete.

#include <QByteArray>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace morvellattice {

class MPIElementBuffer {
public:
    static constexpr int32_t blockBytes = 128;

    struct IndexEntry {
        int64_t key = 0;
        int32_t length = 0;
    };
    // A record's bytes in the receive buffer.
    struct Record {
        const char* bytes = nullptr;
        int32_t length = 0;
    };
    using PipeKey = std::pair<int64_t, int64_t>;

    MPIElementBuffer();
    MPIElementBuffer(const MPIElementBuffer&) = delete;
    MPIElementBuffer& operator=(const MPIElementBuffer&) = delete;

    int32_t rank() const { return rank_; }
    int32_t size() const { return size_; }

    // Records by their index key.
    void gatherToMap(const QByteArray& send, const std::vector<IndexEntry>& index, std::map<int64_t, Record>& out);
    // Pipe records by (smaller, larger) of their second and third fields, the
    // two joint numbers (big-endian qint64 after the leading qint64 key).
    // Exception for a record shorter than those three numbers.
    void gatherPipesToMap(const QByteArray& send, const std::vector<IndexEntry>& index, std::map<PipeKey, Record>& out);

private:
    // Every process's records, rank by rank, into records_ (rank 0 only).
    void gather(const QByteArray& send, const std::vector<IndexEntry>& index);

    int32_t rank_ = 0;
    int32_t size_ = 1;
    std::vector<char> receive_;
    std::vector<std::pair<int64_t, Record>> records_;
};

} // namespace morvellattice
