#pragma once
// A short busy-wait lock, taken only around a few field updates.

#include <atomic>
#include <thread>

class CheapSpinLock {
public:
    CheapSpinLock() = default;
    // Copies start unlocked: a lock guards its own object, not the value.
    CheapSpinLock(const CheapSpinLock&) {}
    CheapSpinLock& operator=(const CheapSpinLock&) { return *this; }

    void acquire() {
        for (int spins = 0; flag_.test_and_set(std::memory_order_acquire); ++spins) {
            if (spins > 64) std::this_thread::yield();
        }
    }
    void release() { flag_.clear(std::memory_order_release); }
    // For std::lock_guard.
    void lock() { acquire(); }
    void unlock() { release(); }

private:
    std::atomic_flag flag_ = ATOMIC_FLAG_INIT;
};
