#pragma once
// Short waits for another thread's store: a pause instruction a round, then,
// once a wait has gone on a while, a yield a round, so that on a loaded core
// the threads being waited for get to run.

#include <cstdint>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace morvel {

// One round of a spin: a pause where the CPU has one, else a yield.
inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}

// Pause instructions a microsecond on this machine, timed once (the fastest
// of a few runs): a pause lasts from a few to some 140 cycles by CPU.
double pausesPerMicrosecond();

// The rounds of one wait: for (SpinWait wait; !ready(); wait.pause()).
class SpinWait {
public:
    static constexpr uint32_t kPauses = 256;

    void pause() {
        if (rounds_ < kPauses) {
            ++rounds_;
            cpuRelax();
        } else {
            std::this_thread::yield();
        }
    }

private:
    uint32_t rounds_ = 0;
};

} // namespace morvel
