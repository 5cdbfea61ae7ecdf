/*
 * Carries the messages and the merge step behind pass. Rank 0 sends 1 to ask a process for a chunk
 * and 0 to let it go, and each 1 is answered by exactly one chunk. Stream::asked marks an answer
 * still due, which release has to take before it sends the 0. Between start and release, nextKey
 * picks the smallest head and advanceStream moves the streams that supplied it. Heads point into
 * their stream's chunk, so they hold only until that chunk is replaced.
 */
#include "core/MPIRecordMerge.h"

#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"

#include "gorsk/Exception.h"

#include <mpi.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace morvellattice {

namespace {

constexpr int askTag = 7301;
constexpr int chunkTag = 7302;

} // namespace

// Sorts positions, not records: keys 30, 10, 20 give order_ 1, 2, 0 and keys_ 10, 20, 30. Sorting
// also makes duplicates neighbours, so one comparison per key finds them. A chunk size of 0 is
// raised to 1, since makeChunk would otherwise return an empty chunk, which means the end.
MPIRecordMerge::MPIRecordMerge(const std::vector<int64_t>& keys, const char* what, size_t chunkBytes)
    : what_(what), chunkBytes_(std::max<size_t>(1, chunkBytes)) {
    if (mpiAvailable()) {
        int rank = 0, size = 1;
        mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank");
        mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size");
        rank_ = rank;
        size_ = size;
    }
    order_.resize(keys.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    keys_.resize(keys.size());
    for (size_t i = 0; i < order_.size(); ++i)
        keys_[i] = keys[order_[i]];
    for (size_t i = 1; i < keys_.size(); ++i)
        if (keys_[i] == keys_[i - 1])
            throw Exception("Unable to save model state: two %1 records of one process share the key %2", what,
                            keys_[i]);
}

int64_t MPIRecordMerge::largestKey() const { return keys_.empty() ? INT64_MIN : keys_.back(); }

void MPIRecordMerge::writeHead(char* at, int64_t key, int32_t length) {
    std::memcpy(at, &key, sizeof key);
    std::memcpy(at + sizeof key, &length, sizeof length);
}

void MPIRecordMerge::refuseLength(size_t length) const {
    throw Exception("Unable to save model state: a %1 record of %2 bytes exceeds one message", what_, int64_t(length));
}

// Resets own_ and the streams so that a pass can be repeated. Asking everyone at once lets the
// other processes pack while rank 0 makes its own chunk.
void MPIRecordMerge::start() {
    own_ = 0;
    streams_.assign(size_t(size_), Stream{});
    for (int32_t r = 1; r < size_; ++r)
        ask(r);
}

void MPIRecordMerge::ask(int32_t source) {
    int next = 1;
    mpiCheck(MPI_Send(&next, 1, MPI_INT, source, askTag, MPI_COMM_WORLD), "MPI_Send");
    streams_[size_t(source)].asked = true;
}

void MPIRecordMerge::take(int32_t source) {
    Stream& s = streams_[size_t(source)];
    MPI_Status status;
    // The probe supplies the size first, because a chunk can exceed chunkBytes_ by the rest of its
    // last record.
    mpiCheck(MPI_Probe(source, chunkTag, MPI_COMM_WORLD, &status), "MPI_Probe");
    int bytes = 0;
    mpiCheck(MPI_Get_count(&status, MPI_BYTE, &bytes), "MPI_Get_count");
    s.chunk.resize(size_t(std::max(bytes, 0)));
    mpiCheck(MPI_Recv(s.chunk.data(), bytes, MPI_BYTE, source, chunkTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE),
             "MPI_Recv");
    s.asked = false;
    s.at = 0;
    if (s.chunk.empty()) s.ended = true;
}

void MPIRecordMerge::advanceStream(int32_t source) {
    Stream& s = streams_[size_t(source)];
    // Cleared first, so that a stream which returns early below drops out of nextKey.
    s.hasHead = false;
    if (s.at >= s.chunk.size()) {
        if (s.ended || source == 0) return;
        take(source);
        if (s.ended) return;
        ask(source); // the next chunk is made while this one is merged
    }
    Copy& c = s.head;
    if (s.chunk.size() - s.at < headBytes)
        throw Exception("Unable to save model state: the %1 records of process %2 came cut short", what_, source);
    std::memcpy(&c.key, s.chunk.data() + s.at, sizeof c.key);
    std::memcpy(&c.length, s.chunk.data() + s.at + sizeof c.key, sizeof c.length);
    s.at += headBytes;
    // A negative length is the mark of a failed pack. The request sent just above is still
    // answered, with an empty chunk that release takes.
    if (c.length < 0) {
        s.ended = true;
        throw Exception("Unable to save model state: process %1 could not pack its %2 records", source, what_);
    }
    if (size_t(c.length) > s.chunk.size() - s.at)
        throw Exception("Unable to save model state: the %1 records of process %2 came cut short", what_, source);
    c.rank = source;
    c.bytes = s.chunk.data() + s.at;
    s.at += size_t(c.length);
    s.hasHead = true;
}

// With heads 5, 3 and 3 on ranks 0 to 2, the copies are those of ranks 1 and 2, and rank 0 keeps
// its 5 for a later call.
bool MPIRecordMerge::nextKey(std::vector<Copy>& copies) const {
    copies.clear();
    bool any = false;
    int64_t best = 0;
    for (const Stream& s : streams_)
        if (s.hasHead && (!any || s.head.key < best)) {
            best = s.head.key;
            any = true;
        }
    if (!any) return false;
    for (const Stream& s : streams_)
        if (s.hasHead && s.head.key == best) copies.push_back(s.head);
    return true;
}

// Runs after the streams have advanced, so each head is the record after c; an equal key fails
// too. Only key and rank of c are read, as its bytes may already be gone.
void MPIRecordMerge::checkOrder(const std::vector<Copy>& copies) const {
    for (const Copy& c : copies) {
        const Stream& s = streams_[size_t(c.rank)];
        if (s.hasHead && s.head.key <= c.key)
            throw Exception("Unable to save model state: the %1 records of process %2 came out of order", what_,
                            c.rank);
    }
}

void MPIRecordMerge::release() {
    if (size_ < 2) return;
    // Every process is let go even when one cannot be reached.
    std::exception_ptr failure;
    // If start failed before setting up the streams, this adds ones with nothing asked, so each
    // process still gets its 0.
    streams_.resize(size_t(size_));
    for (int32_t r = 1; r < size_; ++r) {
        try {
            if (streams_[size_t(r)].asked) take(r);
            int done = 0;
            mpiCheck(MPI_Send(&done, 1, MPI_INT, r, askTag, MPI_COMM_WORLD), "MPI_Send");
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    streams_.clear();
    if (failure) std::rethrow_exception(failure);
}

bool MPIRecordMerge::asked() const {
    int wanted = 0;
    mpiCheck(MPI_Recv(&wanted, 1, MPI_INT, 0, askTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE), "MPI_Recv");
    return wanted != 0;
}

void MPIRecordMerge::send(const std::vector<char>& chunk) const {
    mpiCheck(MPI_Send(chunk.data(), int(chunk.size()), MPI_BYTE, 0, chunkTag, MPI_COMM_WORLD), "MPI_Send");
}

void MPIRecordMerge::finish(const std::exception_ptr& failure, const char* elsewhere) {
    // release returns early in a world of one, so the chunks are dropped here for that case.
    streams_.clear();
    mpiAgree(failure, elsewhere);
}

} // namespace morvellattice
