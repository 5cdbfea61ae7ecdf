#pragma once
// Streams the element records of every process to rank 0 in ascending key
// order, without gathering them: each process names its records by key and
// packs them only when they are due, rank 0 merges the processes' streams
// by key and asks a process for its next chunk of records (about
// chunkBytes, at least one record) when it has taken the last one it
// holds, so that each process holds a chunk or two besides its model. A
// chunk travels as [key int64][length int32][bytes] per record; an empty
// chunk ends a process's records.
//
// pass(pack, visit, done) is collective: every process calls it, as often
// as the others. pack(i, out) appends the bytes of the process's record i
// (its place in the keys it was made with) to out; it may throw. On rank 0
// visit(copies, n) sees each key once, in ascending order, with the n
// records under it, lowest rank first (pointers valid for the call), then
// done() runs; the other processes serve their records. A pack, visit or
// done that throws ends the pass on every process once the chunks under
// way are taken: the failure is rethrown where it happened (rank 0 names
// a process whose pack failed) and Exception(elsewhere) thrown on the
// others. Keys must be distinct within
// one process (the constructor throws, locally, naming what the records
// are). Without MPI or in a world of one, the process's own records are
// visited directly.

#include <cstdint>
#include <exception>
#include <vector>

namespace morvellattice {

class MPIRecordMerge {
public:
    static constexpr size_t defaultChunkBytes = size_t(4) << 20;

    struct Copy {
        int64_t key = 0;
        int32_t rank = 0;
        const char* bytes = nullptr;
        int32_t length = 0;
    };

    // keys: the process's records' keys, record i under keys[i].
    MPIRecordMerge(const std::vector<int64_t>& keys, const char* what, size_t chunkBytes = defaultChunkBytes);
    MPIRecordMerge(const MPIRecordMerge&) = delete;
    MPIRecordMerge& operator=(const MPIRecordMerge&) = delete;

    int32_t rank() const { return rank_; }
    // This process's record count; its largest key (INT64_MIN without any).
    size_t count() const { return order_.size(); }
    int64_t largestKey() const;

    template <typename Pack, typename Visit, typename Done>
    void pass(Pack pack, Visit visit, Done done, const char* elsewhere) {
        std::exception_ptr failure;
        if (rank_ == 0) {
            try {
                start();
                for (int32_t r = 0; r < size_; ++r)
                    advance(pack, r);
                std::vector<Copy> copies;
                while (nextKey(copies)) {
                    visit(copies.data(), copies.size());
                    for (const Copy& c : copies)
                        advance(pack, c.rank);
                    checkOrder(copies);
                }
                done();
            } catch (...) {
                failure = std::current_exception();
            }
            try {
                release();
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        } else if (size_ > 1) {
            failure = serve(pack);
        }
        finish(failure, elsewhere);
    }

private:
    // One process's stream on rank 0: its current chunk and place in it.
    struct Stream {
        std::vector<char> chunk;
        size_t at = 0;
        bool ended = false;
        bool asked = false; // a chunk asked for and not yet taken
        Copy head;
        bool hasHead = false;
    };

    // The process's next chunk from record `next` on (empty at the end; a
    // failed pack leaves a failure mark, and the failure).
    template <typename Pack> void makeChunk(Pack& pack, size_t& next, std::vector<char>& chunk) {
        chunk.clear();
        while (next < order_.size() && chunk.size() < chunkBytes_) {
            const size_t at = chunk.size();
            chunk.resize(at + headBytes);
            pack(order_[next], chunk);
            const size_t length = chunk.size() - at - headBytes;
            if (length > size_t(INT32_MAX)) refuseLength(length);
            writeHead(chunk.data() + at, keys_[next], int32_t(length));
            ++next;
        }
    }
    // Rank 0: the stream's next record into its head, its next chunk made
    // (rank 0's own) or taken (another process's) when needed; no head at
    // the stream's end.
    template <typename Pack> void advance(Pack& pack, int32_t source) {
        Stream& s = streams_[size_t(source)];
        if (source == 0 && s.at >= s.chunk.size() && !s.ended) {
            makeChunk(pack, own_, s.chunk);
            s.at = 0;
            s.ended = s.chunk.empty();
        }
        advanceStream(source);
    }
    // A server's loop until rank 0 lets it go; its own failure (it then
    // sends a failure mark and ends its stream).
    template <typename Pack> std::exception_ptr serve(Pack& pack) {
        size_t next = 0;
        std::vector<char> chunk;
        std::exception_ptr failure;
        while (asked()) {
            if (!failure) {
                try {
                    makeChunk(pack, next, chunk);
                } catch (...) {
                    failure = std::current_exception();
                    chunk.assign(headBytes, 0);
                    writeHead(chunk.data(), 0, -1);
                }
            } else {
                chunk.clear();
            }
            send(chunk);
        }
        return failure;
    }

    static constexpr size_t headBytes = sizeof(int64_t) + sizeof(int32_t);
    static void writeHead(char* at, int64_t key, int32_t length);
    [[noreturn]] void refuseLength(size_t length) const;

    // Rank 0: the streams set up, every other process asked for its first
    // chunk.
    void start();
    // Rank 0: the copies under the smallest key of the streams' heads; false
    // when every stream ended.
    bool nextKey(std::vector<Copy>& copies) const;
    // Rank 0: keys rise along each stream (else a damaged stream).
    void checkOrder(const std::vector<Copy>& copies) const;
    // Rank 0: the next record of a stream's chunk into its head, another
    // process's next chunk taken (and the one after asked for) when needed.
    void advanceStream(int32_t source);
    void ask(int32_t source);
    void take(int32_t source);
    // Rank 0 takes the chunks under way and lets the servers go.
    void release();
    // A server: whether rank 0 asks for another chunk; sends one.
    bool asked() const;
    void send(const std::vector<char>& chunk) const;
    // Every process learns of a failure.
    void finish(const std::exception_ptr& failure, const char* elsewhere);

    const char* what_;
    std::vector<size_t> order_;   // records by key
    std::vector<int64_t> keys_;   // in that order
    size_t own_ = 0;              // rank 0: its next own record
    std::vector<Stream> streams_; // rank 0: per process
    size_t chunkBytes_;
    int32_t rank_ = 0;
    int32_t size_ = 1;
};

} // namespace morvellattice
