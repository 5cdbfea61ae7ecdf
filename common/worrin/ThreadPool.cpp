#include "worrin/ThreadPool.h"

#include "gorsk/Exception.h"

#include <chrono>
#include <system_error>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace morvel {

namespace {
inline void cpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
}
} // namespace

ThreadPool* ThreadPool::global_ = nullptr;
void (*ThreadPool::beforeThreadStart_)(uint32_t) = nullptr;

ThreadPool* ThreadPool::createGlobal(uint32_t n) {
    if (!global_)
        global_ = new ThreadPool(n);
    else if (global_->getNumberOfThreads() != n)
        global_->setNumberOfThreads(n);
    return global_;
}

void ThreadPool::destroyGlobal() {
    delete global_;
    global_ = nullptr;
}

ThreadPool::ThreadPool(uint32_t threads) { setNumberOfThreads(threads); }

ThreadPool::~ThreadPool() { stopThreads(); }

void ThreadPool::setNumberOfThreads(uint32_t n) {
    stopThreads();
    services_.assign(n, ThreadService());
    quit_.store(false);
    threads_.reserve(n);
    const uint64_t seen = ticket_.load();
    for (uint32_t k = 1; k <= n; ++k) {
        try {
            if (beforeThreadStart_) beforeThreadStart_(k);
            threads_.emplace_back(&ThreadPool::worker, this, k, seen);
        } catch (const std::system_error&) {
            // Threads 1 to k - 1 wait for work; stop them before the pool shrinks.
            stopThreads();
            services_.clear();
            throw Exception("Unable to start worker thread %1 of %2", k, n);
        }
    }
}

void ThreadPool::stopThreads() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_.store(true);
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
}

void ThreadPool::publish(uint64_t ticket) {
    ticket_.store(ticket);
    // A thread counts itself a sleeper before its last look at the ticket,
    // so either it sees the new ticket or it is seen here.
    if (sleepers_.load() > 0) {
        { std::lock_guard<std::mutex> lock(mutex_); }
        wake_.notify_all();
    }
}

void ThreadPool::startAll() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = uint32_t(threads_.size());
    }
    publish(((ticket_.load() >> 1) + 1) << 1);
}

bool ThreadPool::waitTillAllDone(uint32_t timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (timeoutMs == kNoTimeout) {
        done_.wait(lock, [this] { return running_ == 0; });
        return true;
    }
    return done_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return running_ == 0; });
}

void ThreadPool::checkForErrors() {
    std::exception_ptr e;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(e, error_);
    }
    if (e) std::rethrow_exception(e);
}

void ThreadPool::runRegion(ThreadObject& work) {
    const uint32_t count = uint32_t(threads_.size()) + 1;
    if (count > 1) {
        region_ = &work;
        const uint64_t ticket = (((ticket_.load() >> 1) + 1) << 1) | 1u;
        open_.store(ticket);
        publish(ticket);
    }
    try {
        work.run(0, count);
    } catch (...) {
        closeRegion();
        // The caller's failure wins; a pool-thread failure of this region
        // must not surface in the next one.
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = nullptr;
        throw;
    }
    closeRegion();
    checkForErrors();
}

// Set in inside_ while the caller sleeps in closeRegion for the last pool
// thread to leave; the count sits in the low bits.
constexpr uint32_t kCloserWaits = 0x80000000u;
// How long the caller spins for the last pool thread before it sleeps:
// longer than a region's usual tail (one claimed chunk), so it sleeps only
// when a pool thread was held up, typically preempted.
constexpr auto kCloserSpin = std::chrono::microseconds(1000);

void ThreadPool::closeRegion() {
    open_.store(0);
    // Threads still inside are working on a claimed share or about to find
    // none left; none of them sleeps in between. The caller spins, then
    // sleeps until the last one leaves: yielding instead hands the core to
    // other processes on a loaded machine, and the caller comes back a time
    // slice later.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + kCloserSpin;
    for (uint32_t spins = 1; inside_.load() != 0; ++spins) {
        cpuRelax();
        if (spins % 64 == 0 && Clock::now() >= until) {
            // The mark and the count share one atomic: the thread whose exit
            // takes the count to 0 sees the mark, or the caller sees 0.
            // done_ serves startAll too, never at the same time.
            std::unique_lock<std::mutex> lock(mutex_);
            inside_.fetch_or(kCloserWaits);
            done_.wait(lock, [this] { return (inside_.load() & ~kCloserWaits) == 0; });
            inside_.fetch_and(~kCloserWaits);
            break;
        }
    }
    region_ = nullptr;
}

void ThreadPool::keepFailure(std::exception_ptr failure) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The worker lets go of its failure inside the lock, so the caller that
    // takes it from error_ holds the only reference.
    if (!error_) error_ = std::move(failure);
    failure = nullptr;
}

uint64_t ThreadPool::awaitTicket(uint64_t seen) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::microseconds(kSpinMicroseconds);
    for (uint32_t spins = 1;; ++spins) {
        const uint64_t ticket = ticket_.load();
        if (ticket != seen || quit_.load()) return ticket;
        cpuRelax();
        if (spins % 64 == 0 && Clock::now() >= until) break;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    sleepers_.fetch_add(1);
    wake_.wait(lock, [&] { return quit_.load() || ticket_.load() != seen; });
    sleepers_.fetch_sub(1);
    return ticket_.load();
}

void ThreadPool::worker(uint32_t number, uint64_t seen) {
    const uint32_t count = uint32_t(services_.size()) + 1;
    for (;;) {
        const uint64_t ticket = awaitTicket(seen);
        if (quit_.load()) return;
        seen = ticket;
        std::exception_ptr failure;
        if (ticket & 1u) {
            // Entry is counted before the region is checked, and the caller
            // closes it before it checks the count: either this thread sees
            // the region closed or the caller waits for it.
            inside_.fetch_add(1);
            if (open_.load() == ticket) {
                try {
                    region_->run(number, count);
                } catch (...) {
                    failure = std::current_exception();
                }
                if (failure) keepFailure(std::move(failure));
            }
            // The last thread out wakes a caller asleep in closeRegion.
            if (inside_.fetch_sub(1) == (kCloserWaits | 1u)) {
                { std::lock_guard<std::mutex> lock(mutex_); }
                done_.notify_all();
            }
            continue;
        }
        ThreadObject* object = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            object = services_[number - 1].object();
        }
        if (object) {
            try {
                object->run(number, count);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (failure && !error_) error_ = std::move(failure);
            failure = nullptr;
            if (--running_ == 0) done_.notify_all();
        }
    }
}

} // namespace morvel
