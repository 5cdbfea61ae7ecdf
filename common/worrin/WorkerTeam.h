#pragma once
// A team of threads that are inside one pool region already (ThreadPool's
// runRegion), for a leader whose own work has short passes of its own: the
// leader opens the team, hands it work units with run, and closes it; any
// other participant of the region may help meanwhile, running each unit
// handed while it waits. run calls unit.run(0, n) on the leader and
// unit.run(k, n) on the helpers waiting then (k = 1 .. n - 1, n = 1 + the
// helpers the team admits), and returns once the leader's call has
// returned and no helper is inside the unit; a helper that comes later
// leaves that unit alone. The unit therefore shares its work out itself
// (parts claimed from a counter) and the leader's call leaves none
// unclaimed.
//
// A failure of a helper is raised on the leader by run once the unit is
// over (the leader's own failure first). One leader at a time; the units
// must not open a pool region.

#include "worrin/ThreadPool.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>

namespace morvel {

class WorkerTeam {
public:
    static constexpr uint32_t kMaxHelpers = 63;

    // Leader: helpers may join from now on (numbered from 1 as they come).
    void open();
    // Leader: the helpers leave help once no unit is running.
    void close();
    // Leader: unit on this thread and on the helpers waiting (see above).
    void run(ThreadObject& unit);
    // Helpers waiting now (they may leave only at close).
    uint32_t helpers() const { return helpers_.load(std::memory_order_acquire); }

    // Helper: runs the units handed until the team closes; returns at once
    // when it is closed, or when it already holds kMaxHelpers helpers.
    void help();

    // The team this thread leads while a Lead is alive, else null.
    static WorkerTeam* current();

    // Opens the team and makes it current on this thread; closes it at
    // the end of the scope.
    class Lead {
    public:
        explicit Lead(WorkerTeam& team);
        ~Lead();
        Lead(const Lead&) = delete;
        Lead& operator=(const Lead&) = delete;

    private:
        WorkerTeam& team_;
        WorkerTeam* previous_;
    };

private:
    std::atomic<bool> open_{false};
    std::atomic<uint32_t> helpers_{0};
    alignas(64) std::atomic<uint64_t> ticket_{0};
    // Ticket of the unit under way, 0 when none is.
    std::atomic<uint64_t> active_{0};
    std::atomic<ThreadObject*> unit_{nullptr};
    std::atomic<uint32_t> count_{1};
    alignas(64) std::atomic<uint32_t> inside_{0};
    std::mutex failureMutex_;
    std::exception_ptr failure_;
};

} // namespace morvel
