#include "worrin/ThreadPool.h"

#include "gorsk/Exception.h"
#include "worrin/SpinWait.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cxxabi.h>
#include <map>
#include <string>
#include <system_error>
#include <typeindex>

#if defined(__linux__)
#include <climits>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace morvel {

namespace {

// Yields after the spin before an idle thread sleeps: on a loaded core the
// other threads run, the caller among them, and the yielding thread is awake
// again after their turns. The yields end once the thread itself has run
// about kSpinMicroseconds more, its clock read every kYieldsPerLook yields.
constexpr uint32_t kYieldsPerLook = 32;

// The calling thread's own run time (ns): time it spent preempted or
// waiting does not count.
int64_t threadTimeNs() {
#if defined(__linux__)
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
#else
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
#endif
}

#if defined(__linux__)
// The low half of the ticket is the word idle threads sleep on: it changes
// with every ticket, and 2^31 tickets never pass within one wait.
uint32_t* ticketWord(std::atomic<uint64_t>& ticket) {
    static_assert(sizeof(std::atomic<uint64_t>) == sizeof(uint64_t), "a plain 64-bit ticket");
    uint32_t* const halves = reinterpret_cast<uint32_t*>(&ticket);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return halves + 1;
#else
    return halves;
#endif
}

uint32_t* wordOf(std::atomic<uint32_t>& word) {
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t), "a futex word is 32 bits");
    return reinterpret_cast<uint32_t*>(&word);
}

// Sleeps while *word holds expected (returns at once when it does not, on
// a wake, or spuriously).
void futexWait(uint32_t* word, uint32_t expected) {
    syscall(SYS_futex, word, FUTEX_WAIT_PRIVATE, expected, nullptr, nullptr, 0);
}

void futexWake(uint32_t* word, int count) { syscall(SYS_futex, word, FUTEX_WAKE_PRIVATE, count, nullptr, nullptr, 0); }
#endif

using StatClock = std::chrono::steady_clock;

int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(StatClock::now().time_since_epoch()).count();
}

// The processor time of the thread that exits the process (the one that
// ran the regions): with the regions' wall time it bounds the serial work.
void reportExitThreadTime() {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0)
        std::fprintf(stderr, "pool stats: exiting thread on a processor %.3f s\n",
                     double(t.tv_sec) + double(t.tv_nsec) * 1e-9);
}

bool statsWanted() {
    static const bool wanted = [] {
        if (std::getenv("DRAVO_POOL_STATS") == nullptr) return false;
        std::atexit(&reportExitThreadTime);
        return true;
    }();
    return wanted;
}

} // namespace

// Pause instructions a microsecond, the fastest of a few timed runs (a run
// that was preempted counts fewer).
double pausesPerMicrosecond() {
    static const double rate = [] {
        double best = 0.0;
        for (int trial = 0; trial < 5; ++trial) {
            constexpr int pauses = 2048;
            const auto t0 = std::chrono::steady_clock::now();
            for (int k = 0; k < pauses; ++k)
                cpuRelax();
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
            if (us > 0.0) best = std::max(best, pauses / us);
        }
        return best > 0.0 ? best : 100.0;
    }();
    return rate;
}

// Per unit type: regions, pool threads that joined, regions that found a
// sleeper or whose caller slept for the last pool thread, and the caller's
// times (ns): to publish, from publishing to the first pool thread's entry
// (regions with one), its own share, its wait for the last pool thread;
// the pool threads' time inside the unit, summed over them, and the
// region's time from publishing to its close.
struct ThreadPool::PoolStats {
    struct Entry {
        uint64_t regions = 0, joined = 0, woke = 0, firstJoins = 0, closerSlept = 0;
        int64_t publishNs = 0, dispatchNs = 0, callerNs = 0, tailNs = 0;
        // Serial gaps before this unit's regions and after them.
        int64_t gapBeforeNs = 0, gapAfterNs = 0;
        int64_t poolNs = 0, openNs = 0;
    };
    std::map<std::type_index, Entry> byType;
    // Serial gaps before a region (from the last region's end), by bucket.
    static constexpr int kGapBuckets = 7;
    uint64_t gaps[kGapBuckets] = {};
    int64_t gapNs = 0, firstNs = 0, lastEndNs = 0;
    Entry* last = nullptr; // the unit of the region that ended last
    // The longest gaps: start (ns after the first region), length, units around.
    struct LongGap {
        int64_t atNs, ns;
        const Entry *before, *after;
    };
    static constexpr size_t kLongGaps = 12;
    std::vector<LongGap> longest;
    std::atomic<int64_t> firstEntryNs{0};
    std::atomic<uint32_t> joined{0};
    std::atomic<int64_t> poolNs{0};
    bool closerSlept = false;

    void report(uint32_t threads) const;
};

void ThreadPool::PoolStats::report(uint32_t threads) const {
    std::fprintf(stderr, "pool stats: %u threads, %.3f s from first region to last end, serial gaps %.3f s\n", threads,
                 double(lastEndNs - firstNs) * 1e-9, double(gapNs) * 1e-9);
    std::fprintf(stderr, "gaps <2us <10us <50us <200us <1ms <5ms more:");
    for (uint64_t g : gaps)
        std::fprintf(stderr, " %llu", (unsigned long long)g);
    std::fprintf(stderr, "\n%10s %8s %8s %8s %9s %9s %9s %9s %7s %8s %8s %9s %9s  unit\n", "regions", "joined/r",
                 "woke", "slept", "pub us/r", "disp us/r", "own us/r", "tail us/r", "tot s", "gapb ms", "gapa ms",
                 "pool us/r", "idle us/r");
    std::map<const Entry*, std::string> names;
    for (const auto& [type, e] : byType) {
        int status = 0;
        char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        std::string text = status == 0 && name ? name : type.name();
        std::free(name);
        if (text.size() > 150) text = text.substr(0, 150);
        names[&e] = text.substr(0, 90);
        const double r = double(e.regions);
        // The pool threads' time in the unit and their time outside it while
        // the region was open (not joined, or done and waiting for its close).
        const double poolUs = double(e.poolNs) * 1e-3 / r;
        const double idleUs = double(e.openNs) * 1e-3 / r * double(threads) - poolUs;
        std::fprintf(stderr, "%10llu %8.2f %8llu %8llu %9.2f %9.2f %9.2f %9.2f %7.3f %8.2f %8.2f %9.2f %9.2f  %s\n",
                     (unsigned long long)e.regions, double(e.joined) / r, (unsigned long long)e.woke,
                     (unsigned long long)e.closerSlept, double(e.publishNs) * 1e-3 / r,
                     e.firstJoins ? double(e.dispatchNs) * 1e-3 / double(e.firstJoins) : 0.0,
                     double(e.callerNs) * 1e-3 / r, double(e.tailNs) * 1e-3 / r,
                     double(e.publishNs + e.callerNs + e.tailNs) * 1e-9, double(e.gapBeforeNs) * 1e-6,
                     double(e.gapAfterNs) * 1e-6, poolUs, idleUs, text.c_str());
    }
    std::fprintf(stderr, "longest gaps (at s, ms, after / before):\n");
    for (const LongGap& g : longest)
        std::fprintf(stderr, "%8.3f %8.3f  %s\n%18s %s\n", double(g.atNs) * 1e-9, double(g.ns) * 1e-6,
                     g.before ? names[g.before].c_str() : "-", "", names[g.after].c_str());
}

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

ThreadPool::ThreadPool(uint32_t threads) {
    if (statsWanted()) stats_ = std::make_unique<PoolStats>();
    setNumberOfThreads(threads);
}

ThreadPool::~ThreadPool() {
    stopThreads();
    if (stats_ && !stats_->byType.empty()) stats_->report(getNumberOfThreads());
}

void ThreadPool::setNumberOfThreads(uint32_t n) {
    stopThreads();
    pausesPerMicrosecond();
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
#if defined(__linux__)
    // A new ticket moves the word a thread may be about to sleep on; the
    // threads look at the quit first.
    ticket_.fetch_add(2);
    futexWake(ticketWord(ticket_), INT_MAX);
#else
    wake_.notify_all();
#endif
    for (std::thread& t : threads_)
        t.join();
    threads_.clear();
}

void ThreadPool::publish(uint64_t ticket) {
    ticket_.store(ticket);
    // A thread counts itself a sleeper before its last look at the ticket,
    // so either it sees the new ticket or it is seen here.
    if (sleepers_.load() > 0) {
#if defined(__linux__)
        // One sleeper; it wakes the others (a wake can hand the waker's
        // core to the thread it wakes).
        futexWake(ticketWord(ticket_), 1);
#else
        { std::lock_guard<std::mutex> lock(mutex_); }
        wake_.notify_all();
#endif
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
    // A failure is kept before its thread leaves the region or its run (the
    // caller sees that exit), so the flag shows it here.
    if (!failed_.load(std::memory_order_acquire)) return;
    std::exception_ptr e;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(e, error_);
        failed_.store(false, std::memory_order_relaxed);
    }
    if (e) std::rethrow_exception(e);
}

void ThreadPool::runRegion(ThreadObject& work) {
    const uint32_t count = uint32_t(threads_.size()) + 1;
    PoolStats* const stats = stats_.get();
    int64_t t0 = 0, t1 = 0, t2 = 0;
    bool woke = false;
    if (stats) {
        t0 = nowNs();
        stats->firstEntryNs.store(0);
        stats->joined.store(0);
        stats->poolNs.store(0);
        stats->closerSlept = false;
        woke = sleepers_.load() > 0;
    }
    if (count > 1) {
        region_ = &work;
        const uint64_t ticket = (((ticket_.load() >> 1) + 1) << 1) | 1u;
        open_.store(ticket);
        publish(ticket);
    }
    if (stats) t1 = nowNs();
    try {
        work.run(0, count);
    } catch (...) {
        closeRegion();
        // The caller's failure wins; a pool-thread failure of this region
        // must not surface in the next one.
        std::lock_guard<std::mutex> lock(mutex_);
        error_ = nullptr;
        failed_.store(false, std::memory_order_relaxed);
        throw;
    }
    if (stats) t2 = nowNs();
    closeRegion();
    if (stats) {
        PoolStats& s = *stats;
        const int64_t t3 = nowNs();
        PoolStats::Entry& e = s.byType[std::type_index(typeid(work))];
        ++e.regions;
        e.joined += s.joined.load();
        e.woke += woke ? 1 : 0;
        e.closerSlept += s.closerSlept ? 1 : 0;
        if (const int64_t first = s.firstEntryNs.load()) {
            ++e.firstJoins;
            e.dispatchNs += first - t1;
        }
        e.publishNs += t1 - t0;
        e.poolNs += s.poolNs.load();
        e.openNs += t3 - t1;
        e.callerNs += t2 - t1;
        e.tailNs += t3 - t2;
        if (s.firstNs == 0) {
            s.firstNs = t0;
        } else {
            const int64_t gap = t0 - s.lastEndNs;
            s.gapNs += gap;
            e.gapBeforeNs += gap;
            if (s.last) s.last->gapAfterNs += gap;
            constexpr int64_t bounds[PoolStats::kGapBuckets - 1] = {2000, 10000, 50000, 200000, 1000000, 5000000};
            int b = 0;
            while (b < PoolStats::kGapBuckets - 1 && gap >= bounds[b])
                ++b;
            ++s.gaps[b];
            if (s.longest.size() < PoolStats::kLongGaps || gap > s.longest.back().ns) {
                if (s.longest.size() == PoolStats::kLongGaps) s.longest.pop_back();
                const PoolStats::LongGap g{s.lastEndNs - s.firstNs, gap, s.last, &e};
                s.longest.insert(std::upper_bound(s.longest.begin(), s.longest.end(), g,
                                                  [](const auto& x, const auto& y) { return x.ns > y.ns; }),
                                 g);
            }
        }
        s.lastEndNs = t3;
        s.last = &e;
    }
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
    // The clock is read only once the first spins did not see them leave.
    using Clock = std::chrono::steady_clock;
    Clock::time_point until = Clock::time_point::max();
    for (uint32_t spins = 1; inside_.load() != 0; ++spins) {
        cpuRelax();
        if (spins % 64 != 0) continue;
        const Clock::time_point now = Clock::now();
        if (until == Clock::time_point::max()) until = now + kCloserSpin;
        if (now >= until) {
            // The mark and the count share one atomic: the thread whose exit
            // takes the count to 0 sees the mark, or the caller sees 0.
            if (stats_) stats_->closerSlept = true;
#if defined(__linux__)
            for (uint32_t inside = inside_.fetch_or(kCloserWaits) | kCloserWaits; inside != kCloserWaits;
                 inside = inside_.load())
                futexWait(wordOf(inside_), inside);
            inside_.fetch_and(~kCloserWaits);
#else
            // done_ serves startAll too, never at the same time.
            std::unique_lock<std::mutex> lock(mutex_);
            inside_.fetch_or(kCloserWaits);
            done_.wait(lock, [this] { return (inside_.load() & ~kCloserWaits) == 0; });
            inside_.fetch_and(~kCloserWaits);
#endif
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
    failed_.store(true, std::memory_order_release);
    failure = nullptr;
}

uint64_t ThreadPool::awaitTicket(uint64_t seen) {
    // Pauses counted, so time the thread spent preempted does not count:
    // on a loaded machine it is still awake after its turn.
    const uint64_t pauses = uint64_t(pausesPerMicrosecond() * kSpinMicroseconds);
    for (uint64_t k = 0;; ++k) {
        const uint64_t ticket = ticket_.load();
        if (ticket != seen || quit_.load()) return ticket;
        if (k == pauses) break;
        cpuRelax();
    }
    // While the region this thread left is still open the caller works on
    // alone and starts the next one soon after: the yields' time counts
    // from its close.
    int64_t until = threadTimeNs() + int64_t(kSpinMicroseconds) * 1000;
    for (uint32_t k = 1;; ++k) {
        const uint64_t ticket = ticket_.load();
        if (ticket != seen || quit_.load()) return ticket;
        if (k % kYieldsPerLook == 0) {
            const int64_t now = threadTimeNs();
            if ((seen & 1u) != 0 && open_.load(std::memory_order_relaxed) == seen)
                until = now + int64_t(kSpinMicroseconds) * 1000;
            else if (now >= until)
                break;
        }
        std::this_thread::yield();
    }
#if defined(__linux__)
    for (;;) {
        sleepers_.fetch_add(1);
        const uint64_t ticket = ticket_.load();
        if (ticket != seen || quit_.load()) {
            // The first thread up wakes the others still asleep.
            if (sleepers_.fetch_sub(1) > 1) futexWake(ticketWord(ticket_), INT_MAX);
            return ticket;
        }
        // Returns at once when the ticket moved since the look above.
        futexWait(ticketWord(ticket_), uint32_t(seen));
        sleepers_.fetch_sub(1);
    }
#else
    std::unique_lock<std::mutex> lock(mutex_);
    sleepers_.fetch_add(1);
    wake_.wait(lock, [&] { return quit_.load() || ticket_.load() != seen; });
    sleepers_.fetch_sub(1);
    return ticket_.load();
#endif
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
                PoolStats* const stats = stats_.get();
                const int64_t entered = stats ? nowNs() : 0;
                if (stats) {
                    int64_t none = 0;
                    stats->firstEntryNs.compare_exchange_strong(none, entered);
                    stats->joined.fetch_add(1);
                }
                try {
                    region_->run(number, count);
                } catch (...) {
                    failure = std::current_exception();
                }
                if (stats) stats->poolNs.fetch_add(nowNs() - entered);
                if (failure) keepFailure(std::move(failure));
            }
            // The last thread out wakes a caller asleep in closeRegion.
            if (inside_.fetch_sub(1) == (kCloserWaits | 1u)) {
#if defined(__linux__)
                futexWake(wordOf(inside_), INT_MAX);
#else
                { std::lock_guard<std::mutex> lock(mutex_); }
                done_.notify_all();
#endif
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
            if (error_) failed_.store(true, std::memory_order_release);
            failure = nullptr;
            if (--running_ == 0) done_.notify_all();
        }
    }
}

} // namespace morvel
