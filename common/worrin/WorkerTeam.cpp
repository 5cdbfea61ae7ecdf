// Units handed to the helpers of a team inside a pool region.

#include "worrin/WorkerTeam.h"

#include "worrin/SpinWait.h"

namespace morvel {

namespace {
// Lets a leader thread hand work units, one at a time, to helper threads spinning in help. run
// stores the unit and its thread count, then publishes a new ticket; a helper that sees the ticket
// change enters inside_, checks active_ and calls the unit under its own number. Lead brackets
// this with open and close, while leading holds the team current on each thread.
thread_local WorkerTeam* leading = nullptr;
} // namespace

void WorkerTeam::open() {
    // Reset before open_ is set, so the first helper admitted gets number 1.
    helpers_.store(0, std::memory_order_relaxed);
    failure_ = nullptr;
    open_.store(true, std::memory_order_seq_cst);
}

void WorkerTeam::close() {
    open_.store(false, std::memory_order_seq_cst);
    // Helpers leave once they see it; none is inside a unit now.
    for (SpinWait wait; helpers_.load(std::memory_order_seq_cst) > 0; wait.pause()) {
    }
}

void WorkerTeam::run(ThreadObject& unit) {
    const uint32_t n = helpers_.load(std::memory_order_seq_cst);
    unit_.store(&unit, std::memory_order_relaxed);
    count_.store(n + 1, std::memory_order_relaxed);
    const uint64_t ticket = ticket_.load(std::memory_order_relaxed) + 1;
    // Set before the ticket is released, so a helper that sees the new ticket also sees this unit
    // and count. With two helpers the count is 3: numbers 1 and 2 join, a later number 3 does not.
    active_.store(ticket, std::memory_order_seq_cst);
    ticket_.store(ticket, std::memory_order_release);
    std::exception_ptr own;
    try {
        unit.run(0, n + 1);
    } catch (...) {
        own = std::current_exception();
    }
    // Pairs with help, which raises inside_ before it reads active_: either the helper finds the
    // unit over or the leader waits for it.
    active_.store(0, std::memory_order_seq_cst);
    for (SpinWait wait; inside_.load(std::memory_order_seq_cst) > 0; wait.pause()) {
    }
    if (own) std::rethrow_exception(own);
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(failureMutex_);
        failure = failure_;
        failure_ = nullptr;
    }
    if (failure) std::rethrow_exception(failure);
}

void WorkerTeam::help() {
    if (!open_.load(std::memory_order_seq_cst)) return;
    const uint32_t number = helpers_.fetch_add(1, std::memory_order_seq_cst) + 1;
    if (number > kMaxHelpers) {
        helpers_.fetch_sub(1, std::memory_order_seq_cst);
        return;
    }
    // A unit handed before this helper counted is not its to join.
    uint64_t seen = ticket_.load(std::memory_order_acquire);
    for (SpinWait wait;; wait.pause()) {
        const uint64_t ticket = ticket_.load(std::memory_order_acquire);
        if (ticket != seen) {
            seen = ticket;
            inside_.fetch_add(1, std::memory_order_seq_cst);
            const uint32_t count = count_.load(std::memory_order_relaxed);
            if (active_.load(std::memory_order_seq_cst) == ticket && number < count) {
                try {
                    unit_.load(std::memory_order_relaxed)->run(number, count);
                } catch (...) {
                    std::lock_guard<std::mutex> lock(failureMutex_);
                    if (!failure_) failure_ = std::current_exception();
                }
            }
            inside_.fetch_sub(1, std::memory_order_seq_cst);
            wait = SpinWait();
            continue;
        }
        if (!open_.load(std::memory_order_seq_cst)) break;
    }
    helpers_.fetch_sub(1, std::memory_order_seq_cst);
}

WorkerTeam* WorkerTeam::current() { return leading; }

WorkerTeam::Lead::Lead(WorkerTeam& team) : team_(team), previous_(leading) {
    team_.open();
    leading = &team_;
}

WorkerTeam::Lead::~Lead() {
    // Restoring the outer team lets Leads on different teams nest.
    leading = previous_;
    team_.close();
}

} // namespace morvel
