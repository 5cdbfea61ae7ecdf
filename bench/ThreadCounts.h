#pragma once
// The participant counts (pool threads + the calling thread) at which the
// pass benchmarks run, and the global pool sized for one of them.

#include "worrin/ThreadPool.h"

#include <benchmark/benchmark.h>

#include <cstdint>

// 1, 2, 4 and 8 participants, in milliseconds of wall time.
inline void atThreadCounts(benchmark::internal::Benchmark* b) {
    b->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The global pool with participants - 1 threads (none for one participant).
inline void useParticipants(int64_t participants) {
    if (participants > 1)
        morvel::ThreadPool::createGlobal(uint32_t(participants - 1));
    else
        morvel::ThreadPool::destroyGlobal();
}
