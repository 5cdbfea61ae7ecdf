// A pass over a whole list on the worker pool in long runs of consecutive
// elements claimed in list order.

#pragma once

#include "worrin/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace morvellattice {

// The runs of a list pass, claimed in list order through one counter, so
// the participants stay in one narrow window of the list (records they
// share stay in the shared cache) while each run is long enough for the
// hardware to stream the pass's sequential arrays; runs of a few hundred
// elements left it to start each stream afresh every few lines.
struct ListPass : morvel::ThreadObject {
    // Elements first .. last - 1 on participant thread of threads.
    using Body = void (*)(int64_t first, int64_t last, uint32_t thread, uint32_t threads, void* data);
    Body body = nullptr;
    void* data = nullptr;
    int64_t count = 0;
    int64_t length = 1;
    std::atomic<int64_t> next{0};

    void run(uint32_t thread, uint32_t threads) override {
        for (;;) {
            const int64_t lo = next.fetch_add(length);
            if (lo >= count) return;
            body(lo, std::min(count, lo + length), thread, threads, data);
        }
    }
};

// The run length of a list pass: at least runsPerParticipant runs each, so
// that the last ones end close together, of at most longestRun elements; a
// multiple of 64, so runs start on whole blocks and on whole lines of
// one-byte records.
inline int64_t listRunLength(int64_t count, int64_t participants) {
    constexpr int64_t longestRun = 16384, shortestRun = 256, runsPerParticipant = 16;
    return std::clamp(count / (participants * runsPerParticipant) / 64 * 64, shortestRun, longestRun);
}

// body over elements 0 .. count - 1: at once on the calling thread without
// a pool or below serialBelow elements, else as a list pass on the pool.
inline void runListPass(ListPass::Body body, void* data, int64_t count, uint64_t serialBelow,
                        morvel::ThreadPool* pool) {
    if (count <= 0) return;
    const uint32_t poolThreads = pool ? pool->getNumberOfThreads() : 0;
    if (poolThreads == 0 || uint64_t(count) < serialBelow) {
        body(0, count, 0, 1, data);
        return;
    }
    ListPass pass;
    pass.body = body;
    pass.data = data;
    pass.count = count;
    pass.length = listRunLength(count, int64_t(poolThreads) + 1);
    pool->runRegion(pass);
}

} // namespace morvellattice
