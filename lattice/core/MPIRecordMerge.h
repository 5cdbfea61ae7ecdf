#pragma once
// Streams the element records of every process to rank 0 in ascending key
// order, without gathering them: each process holds its own records (an
// MPIElementBuffer::Outgoing), rank 0 merges the processes' streams by key
// and asks a process for its next chunk of records (at most chunkBytes, or
// one record) when it has taken the last one it holds, so that rank 0
// holds a chunk per process besides its own records. A chunk travels as
// [key int64][length int32][bytes] per record; an empty chunk ends a
// process's records.
//
// pass(visit, done) is collective: every process calls it, as often as the
// others. On rank 0 visit(copies, n) sees each key once, in ascending order,
// with the n records under it, lowest rank first (pointers valid for the
// call), then done() runs; the other processes serve their records. A visit
// or done that throws ends the
// pass on every process once the chunks under way are taken: the failure
// is rethrown on rank 0 and Exception(elsewhere) thrown on the others. Keys
// must be distinct within one process (the constructor throws, locally,
// naming what the records are). Without MPI or in a world of one, the
// process's own records are visited directly.

#include "core/MPIElementBuffer.h"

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

    explicit MPIRecordMerge(const MPIElementBuffer::Outgoing& records, size_t chunkBytes = defaultChunkBytes);
    MPIRecordMerge(const MPIRecordMerge&) = delete;
    MPIRecordMerge& operator=(const MPIRecordMerge&) = delete;

    int32_t rank() const { return rank_; }
    // This process's record count; its largest key (INT64_MIN without any).
    size_t count() const { return order_.size(); }
    int64_t largestKey() const;

    template <typename Visit, typename Done> void pass(Visit visit, Done done, const char* elsewhere) {
        std::exception_ptr failure;
        if (rank_ == 0) {
            try {
                start();
                std::vector<Copy> copies;
                while (nextKey(copies))
                    visit(copies.data(), copies.size());
                done();
            } catch (...) {
                failure = std::current_exception();
            }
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

    // Rank 0: asks every process for its first chunk.
    void start();
    // Rank 0: the copies under the next key; false when every stream ended.
    bool nextKey(std::vector<Copy>& copies);
    // Rank 0: the stream's next record into its head (a chunk taken when
    // needed), or the stream ended.
    void advance(int32_t source);
    void ask(int32_t source);
    void take(int32_t source);
    // Rank 0 drains what is under way and releases the servers; the others
    // serve until released. Then every process learns of a failure.
    void finish(const std::exception_ptr& failure, const char* elsewhere);
    void serve();

    const MPIElementBuffer::Outgoing& records_;
    std::vector<size_t> order_;   // records by key
    std::vector<size_t> offset_;  // each record's place in the bytes
    size_t own_ = 0;              // rank 0: its next own record
    std::vector<Stream> streams_; // rank 0: per process
    size_t chunkBytes_;
    int32_t rank_ = 0;
    int32_t size_ = 1;
};

} // namespace morvellattice
