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
constexpr size_t headBytes = sizeof(int64_t) + sizeof(int32_t);

} // namespace

MPIRecordMerge::MPIRecordMerge(const MPIElementBuffer::Outgoing& records, size_t chunkBytes)
    : records_(records), chunkBytes_(std::max<size_t>(1, chunkBytes)) {
    if (mpiAvailable()) {
        int rank = 0, size = 1;
        mpiCheck(MPI_Comm_rank(MPI_COMM_WORLD, &rank), "MPI_Comm_rank");
        mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &size), "MPI_Comm_size");
        rank_ = rank;
        size_ = size;
    }
    const std::vector<MPIElementBuffer::IndexEntry>& index = records.index;
    offset_.resize(index.size());
    size_t at = 0;
    for (size_t i = 0; i < index.size(); ++i) {
        if (index[i].length < 0 || size_t(index[i].length) > size_t(records.bytes.size()) - at)
            throw Exception("Unable to save model state: the %1 records' index does not match their bytes",
                            records.what);
        offset_[i] = at;
        at += size_t(index[i].length);
    }
    if (at != size_t(records.bytes.size()))
        throw Exception("Unable to save model state: the %1 records' index does not match their bytes", records.what);
    order_.resize(index.size());
    for (size_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return index[a].key < index[b].key; });
    for (size_t i = 1; i < order_.size(); ++i)
        if (index[order_[i]].key == index[order_[i - 1]].key)
            throw Exception("Unable to save model state: two %1 records of one process share the key %2", records.what,
                            index[order_[i]].key);
}

int64_t MPIRecordMerge::largestKey() const { return order_.empty() ? INT64_MIN : records_.index[order_.back()].key; }

void MPIRecordMerge::start() {
    own_ = 0;
    streams_.assign(size_t(size_), Stream{});
    for (int32_t r = 1; r < size_; ++r)
        ask(r);
    for (int32_t r = 0; r < size_; ++r)
        advance(r);
}

void MPIRecordMerge::ask(int32_t source) {
    int next = 1;
    mpiCheck(MPI_Send(&next, 1, MPI_INT, source, askTag, MPI_COMM_WORLD), "MPI_Send");
    streams_[size_t(source)].asked = true;
}

void MPIRecordMerge::take(int32_t source) {
    Stream& s = streams_[size_t(source)];
    MPI_Status status;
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

void MPIRecordMerge::advance(int32_t source) {
    Stream& s = streams_[size_t(source)];
    s.hasHead = false;
    if (source == 0) {
        if (own_ >= order_.size()) return;
        const size_t i = order_[own_++];
        s.head = {records_.index[i].key, 0, records_.bytes.constData() + offset_[i], records_.index[i].length};
        s.hasHead = true;
        return;
    }
    if (s.at >= s.chunk.size()) {
        if (s.ended) return;
        take(source);
        if (s.ended) return;
        ask(source); // the next chunk is made while this one is merged
    }
    Copy& c = s.head;
    if (s.chunk.size() - s.at < headBytes)
        throw Exception("Unable to save model state: the %1 records of process %2 came cut short", records_.what,
                        source);
    std::memcpy(&c.key, s.chunk.data() + s.at, sizeof c.key);
    std::memcpy(&c.length, s.chunk.data() + s.at + sizeof c.key, sizeof c.length);
    s.at += headBytes;
    if (c.length < 0 || size_t(c.length) > s.chunk.size() - s.at)
        throw Exception("Unable to save model state: the %1 records of process %2 came cut short", records_.what,
                        source);
    c.rank = source;
    c.bytes = s.chunk.data() + s.at;
    s.at += size_t(c.length);
    s.hasHead = true;
}

bool MPIRecordMerge::nextKey(std::vector<Copy>& copies) {
    for (const Copy& c : copies) {
        const Stream& s = streams_[size_t(c.rank)];
        // Keys rise along each stream: a record under the last key again
        // or below it is a damaged stream.
        advance(c.rank);
        if (s.hasHead && s.head.key <= c.key)
            throw Exception("Unable to save model state: the %1 records of process %2 came out of order", records_.what,
                            c.rank);
    }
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

void MPIRecordMerge::serve() {
    size_t next = 0;
    std::vector<char> chunk;
    for (;;) {
        int wanted = 0;
        mpiCheck(MPI_Recv(&wanted, 1, MPI_INT, 0, askTag, MPI_COMM_WORLD, MPI_STATUS_IGNORE), "MPI_Recv");
        if (!wanted) return;
        chunk.clear();
        while (next < order_.size() && (chunk.empty() || chunk.size() < chunkBytes_)) {
            const size_t i = order_[next];
            const MPIElementBuffer::IndexEntry& e = records_.index[i];
            if (!chunk.empty() && chunk.size() + headBytes + size_t(e.length) > chunkBytes_) break;
            const size_t at = chunk.size();
            chunk.resize(at + headBytes + size_t(e.length));
            std::memcpy(chunk.data() + at, &e.key, sizeof e.key);
            std::memcpy(chunk.data() + at + sizeof e.key, &e.length, sizeof e.length);
            if (e.length > 0)
                std::memcpy(chunk.data() + at + headBytes, records_.bytes.constData() + offset_[i], size_t(e.length));
            ++next;
        }
        if (chunk.size() > size_t(INT_MAX))
            throw Exception("Unable to save model state: a %1 record exceeds one message", records_.what);
        mpiCheck(MPI_Send(chunk.data(), int(chunk.size()), MPI_BYTE, 0, chunkTag, MPI_COMM_WORLD), "MPI_Send");
    }
}

void MPIRecordMerge::finish(const std::exception_ptr& failure, const char* elsewhere) {
    std::exception_ptr local = failure;
    if (size_ > 1) {
        try {
            if (rank_ == 0) {
                // Chunks under way are taken before the servers are let go.
                streams_.resize(size_t(size_));
                for (int32_t r = 1; r < size_; ++r) {
                    if (streams_[size_t(r)].asked) take(r);
                    int done = 0;
                    mpiCheck(MPI_Send(&done, 1, MPI_INT, r, askTag, MPI_COMM_WORLD), "MPI_Send");
                }
            } else {
                serve();
            }
        } catch (...) {
            if (!local) local = std::current_exception();
        }
    }
    streams_.clear();
    mpiAgree(local, elsewhere);
}

} // namespace morvellattice
