#pragma once
// Fixed-length records of a restore read from the archive a block of a few
// megabytes at a time and decoded on the worker pool into objects of a class
// that comes from a pool of its own (T::pool()): the memory of a block is
// taken as one-by-one reads take it, every object is built and filled by
// one participant, and the objects are kept in record order on the calling
// thread. Only one block is held at a time. The records of a save are
// packed the same way: a round of records on the pool, each claimed block
// into a buffer of its own, then written in record order.

#include "core/Archive.h"
#include "core/BlockPass.h"
#include "core/PackedWriter.h"

#include "worrin/ThreadPool.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace morvellattice {

// Bytes of records read for one pool region.
inline constexpr size_t pooledRecordBytes = size_t(16) << 20;

// Records per claimed block of a region of n records: a few blocks per
// participant, small enough to balance and large enough to claim cheaply.
inline size_t pooledRecordChunk(size_t n) {
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    const size_t participants = pool ? size_t(pool->getNumberOfThreads()) + 1 : 1;
    return std::max<size_t>(256, n / (4 * participants));
}

// Reads count records of length bytes. Record i: make(memory, i) builds its
// object in memory and returns it, decode(object, i, bytes) fills it and may
// throw, keep(object) takes it (in record order, on this thread). The first
// failure in record order is rethrown once the records before it are kept;
// the objects after it are deleted. A short or damaged stream fails as the
// archive's reads fail.
template <typename T, typename Make, typename Decode, typename Keep>
void readPooledRecords(Archive& ar, size_t count, size_t length, Make make, Decode decode, Keep keep) {
    if (count == 0) return;
    const size_t perRegion = std::max<size_t>(1, pooledRecordBytes / std::max<size_t>(1, length));
    std::vector<char> bytes;
    std::vector<void*> memory;
    std::vector<T*> made;
    for (size_t first = 0; first < count; first += perRegion) {
        const size_t n = std::min(perRegion, count - first);
        bytes.resize(n * length);
        ar.archiveBytes(bytes.data(), int32_t(bytes.size()));
        memory.resize(n);
        made.assign(n, nullptr);
        T::pool().allocMany(sizeof(T), n, memory.data());
        const size_t chunk = pooledRecordChunk(n);
        std::vector<std::exception_ptr> failures((n + chunk - 1) / chunk);
        const size_t bad = runBlocks(n, chunk, [&](size_t from, size_t to) {
            for (size_t k = from; k < to; ++k) {
                try {
                    made[k] = make(memory[k], first + k);
                    decode(*made[k], first + k, bytes.data() + k * length);
                } catch (...) {
                    failures[from / chunk] = std::current_exception();
                    return k;
                }
            }
            return n;
        });
        for (size_t k = 0; k < n; ++k) {
            if (k < bad)
                keep(made[k]);
            else if (made[k])
                delete made[k];
            else
                T::pool().free(memory[k], sizeof(T));
        }
        if (bad < n) std::rethrow_exception(failures[bad / chunk]);
    }
}

// Bytes of packed records a save's round aims at: the stream holds a round
// or two more while they are hashed and written.
inline constexpr size_t pooledWriteBytes = size_t(4) << 20;

// Writes count records, record i appended by pack(out, i) (any thread, each
// once; it may throw), about recordBytes each: a round of them packed on the
// pool, then written in record order (a stream that takes packed bytes over
// keeps them without a copy). The first round takes a few thousand records,
// each later one as many as the last one's mean record fits in
// pooledWriteBytes, so records longer than recordBytes do not make a round
// of many times that; the bytes written do not depend on the rounds. The
// first failure in record order is rethrown before its round is written.
template <typename Pack> void writePooledRecords(Archive& ar, size_t count, size_t recordBytes, Pack pack) {
    size_t perRecord = std::max<size_t>(1, recordBytes);
    std::vector<PackedWriter> packed;
    std::vector<std::exception_ptr> failures;
    constexpr size_t firstRound = 4096;
    for (size_t first = 0, n = 0; first < count; first += n) {
        const size_t fits = std::max<size_t>(1, pooledWriteBytes / perRecord);
        n = std::min(first == 0 ? std::min(fits, firstRound) : fits, count - first);
        const size_t chunk = pooledRecordChunk(n);
        packed.resize((n + chunk - 1) / chunk);
        failures.assign(packed.size(), nullptr);
        const size_t bad = runBlocks(n, chunk, [&](size_t from, size_t to) {
            PackedWriter& out = packed[from / chunk];
            out.clear();
            out.reserve((to - from) * perRecord);
            for (size_t k = from; k < to; ++k) {
                try {
                    pack(out, first + k);
                } catch (...) {
                    failures[from / chunk] = std::current_exception();
                    return k;
                }
            }
            return n;
        });
        if (bad < n) std::rethrow_exception(failures[bad / chunk]);
        size_t bytes = 0;
        for (size_t b = 0; b * chunk < n; ++b)
            bytes += packed[b].size();
        perRecord = std::max<size_t>(1, (bytes + n - 1) / n);
        for (size_t b = 0; b * chunk < n; ++b)
            ar.archivePacked(packed[b]);
    }
}

} // namespace morvellattice
