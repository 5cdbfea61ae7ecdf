#pragma once
// Worker pool of persistent threads numbered 1 to n. startAll lets every
// thread run its attached work unit once; the caller works alongside as
// thread 0 and then waits with waitTillAllDone. A failure on a pool thread
// is kept and raised on the caller by checkForErrors.
//
// runRegion is the short form for work that is shared out by the work unit
// itself (chunks claimed from a counter): the caller runs the unit as thread
// 0, every pool thread that is awake while the region is open runs it too,
// and the region ends as soon as the caller's share is done and no pool
// thread is still inside; a thread that wakes later leaves the unit alone.
// Idle threads spin for about kSpinMicroseconds, then yield for about as
// long of their own run time before they sleep (counted from the close of
// a region they left while it was still open), so passes that follow one
// another find them awake.
//
// Starting threads: when the system refuses thread k of the n asked for,
// the threads already started are stopped and joined, the pool is left
// with no threads and Exception "Unable to start worker thread k of n"
// (k 1-based) is raised.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace morvel {

class ThreadObject {
public:
    virtual ~ThreadObject() = default;
    virtual void run(uint32_t threadNumber, uint32_t threadCount) = 0;
};

class ThreadService {
public:
    void setObject(ThreadObject* object) { object_ = object; }
    ThreadObject* object() const { return object_; }

private:
    ThreadObject* object_ = nullptr;
};

class ThreadPool {
public:
    static constexpr uint32_t kDefaultThreads = 12;
    static constexpr uint32_t kNoTimeout = 4294967295u;
    static constexpr uint32_t kSpinMicroseconds = 50;

    // The process-wide pool; null until a caller creates it.
    static ThreadPool* global_;
    // Creates (or resizes) the global pool with n pool threads.
    static ThreadPool* createGlobal(uint32_t n);
    static void destroyGlobal();

    // Test seam: when set, called with k (1-based) before thread k of a
    // start is created; it may throw std::system_error as std::thread does
    // when the system refuses a thread. Not called anywhere else.
    static void (*beforeThreadStart_)(uint32_t k);

    explicit ThreadPool(uint32_t threads = 0);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    uint32_t getNumberOfThreads() const { return uint32_t(services_.size()); }
    // Stops the threads and starts n new ones; not while a run is going on.
    // Exception as above when a thread cannot be started.
    void setNumberOfThreads(uint32_t n);
    ThreadService* getThread(uint32_t index) { return &services_[index]; }

    void startAll();
    // Blocks until every pool thread has returned from its object. Returns
    // false when the time-out (ms) passed first.
    bool waitTillAllDone(uint32_t timeoutMs = kNoTimeout);
    // Raises on the caller the first failure a pool thread raised in the
    // last run, and clears it.
    void checkForErrors();

    // Runs work.run(number, n + 1) on the caller (number 0) and on the pool
    // threads that join while it lasts (see above); the objects attached with
    // setObject are not used. Returns when the caller's call has returned and
    // no pool thread is inside work. A failure of the caller is raised again
    // unchanged (a pool-thread failure of the same region is dropped), else
    // the first pool-thread failure is raised. Not reentrant: one region or
    // start at a time, from one thread.
    void runRegion(ThreadObject& work);

private:
    // A ticket numbers each start; its low bit tells a region (1) from a
    // startAll (0).
    void worker(uint32_t number, uint64_t seen);
    uint64_t awaitTicket(uint64_t seen);
    void publish(uint64_t ticket);
    void closeRegion();
    void keepFailure(std::exception_ptr failure);
    void stopThreads();

    // Region counts and times by unit type, kept only with DRAVO_POOL_STATS.
    struct PoolStats;
    std::unique_ptr<PoolStats> stats_;

    std::vector<ThreadService> services_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::atomic<uint64_t> ticket_{0};
    // Ticket of the open region, 0 when none is open.
    std::atomic<uint64_t> open_{0};
    ThreadObject* region_ = nullptr;
    // Pool threads between their entry check and their exit of a region.
    std::atomic<uint32_t> inside_{0};
    std::atomic<uint32_t> sleepers_{0};
    uint32_t running_ = 0;
    std::atomic<bool> quit_{false};
    // Whether error_ holds a failure, set with it under mutex_: the check
    // after every region takes the lock only then. On a line of its own,
    // away from the counters the threads write in every region.
    alignas(64) std::atomic<bool> failed_{false};
    std::exception_ptr error_;
};

} // namespace morvel
