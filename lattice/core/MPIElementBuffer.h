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
// A key names one element. Two records under one key from one process, or
// from two processes whose records are not copies of one element (by
// default: not byte for byte equal), are a collision: the gather fails.
// Copies of one element (a boundary element that two processes hold) are
// kept once, from the lowest rank, which a join may first complete with
// what a later copy holds (marks only one of the processes sets). An index that does not match its buffer,
// more bytes than one gather carries, received bytes that do not hold the
// reported records and a collision end in an Exception on every process
// once the collective calls are complete (rank 0's text on rank 0, a
// pointer to it elsewhere), so that no process is left waiting in the next
// collective call.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace morvellattice {

class MPIElementBuffer {
public:
    static constexpr int32_t blockBytes = 128;
    static constexpr int64_t maxBytes = 2147483647; // INT_MAX

    struct IndexEntry {
        int64_t key = 0;
        int32_t length = 0;
    };
    // A record's bytes in the receive buffer.
    struct Record {
        const char* bytes = nullptr;
        int32_t length = 0;
    };
    // One process's records before a gather: the payloads back to back
    // and their index. add throws Exception "Unable to save model state:
    // the <what> records of one process exceed one send buffer" when the
    // bytes would pass what a QByteArray holds.
    struct Outgoing {
        explicit Outgoing(const char* what) : what(what) {}
        void add(int64_t key, const char* data, size_t length);
        QByteArray bytes;
        std::vector<IndexEntry> index;
        const char* what;
    };
    using PipeKey = std::pair<int64_t, int64_t>;
    // Whether two records under one key, from two processes, are copies of
    // one element.
    using SameElement = std::function<bool(const Record&, const Record&)>;
    // Completes the kept copy (its bytes in the receive buffer, the same
    // length) with what a later copy of the element holds.
    using JoinCopy = std::function<void(char* kept, const Record& copy)>;

    // byteLimit: the most bytes (in whole blocks) rank 0 receives in one
    // gather; at most, and by default, what one MPI_Gatherv addresses.
    explicit MPIElementBuffer(int64_t byteLimit = maxBytes);
    MPIElementBuffer(const MPIElementBuffer&) = delete;
    MPIElementBuffer& operator=(const MPIElementBuffer&) = delete;

    int32_t rank() const { return rank_; }
    int32_t size() const { return size_; }

    // Records by their index key; sameElement null: byte-equal records;
    // join null: the copy is dropped.
    void gatherToMap(const QByteArray& send, const std::vector<IndexEntry>& index, std::map<int64_t, Record>& out,
                     const SameElement& sameElement = nullptr, const JoinCopy& join = nullptr);
    // Pipe records by (smaller, larger) of their second and third fields, the
    // two joint numbers (big-endian qint64 after the leading qint64 key): one
    // pair is one pipe. Exception for a record shorter than those three
    // numbers.
    void gatherPipesToMap(const QByteArray& send, const std::vector<IndexEntry>& index, std::map<PipeKey, Record>& out);

private:
    struct Received {
        int64_t key = 0;
        int32_t rank = 0;
        Record record;
    };
    // Every process's records, rank by rank, into records_ (rank 0 only); a
    // failure after the gather is left in refusal_ for settle().
    void gather(const QByteArray& send, const std::vector<IndexEntry>& index);
    // Collective: rank 0's refusal (if any) thrown on every process.
    void settle();
    // Enters one received record under key; a second record under it is a
    // copy or a collision (refusal_).
    template <typename Key>
    void enter(std::map<Key, Record>& out, std::map<Key, int32_t>& from, const Key& key, const Received& r,
               const SameElement& sameElement, const QString& keyText, const JoinCopy& join = nullptr);

    int32_t rank_ = 0;
    int32_t size_ = 1;
    int64_t byteLimit_ = maxBytes;
    std::vector<char> receive_;
    std::vector<Received> records_;
    QString refusal_;
};

} // namespace morvellattice
