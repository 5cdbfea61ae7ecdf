// A pass over a whole list on the worker pool in long runs of consecutive
// elements, each participant first in a share of the list of its own.

#pragma once

#include "worrin/SharedStore.h"
#include "worrin/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace morvellattice {

// The run length of a list pass: at least runsPerParticipant runs each, so
// that the last ones end close together, of at most longestRun elements; a
// multiple of 64, so runs start on whole blocks and on whole lines of
// one-byte records.
inline int64_t listRunLength(int64_t count, int64_t participants) {
    constexpr int64_t longestRun = 16384, shortestRun = 64, runsPerParticipant = 32;
    return std::clamp(count / (participants * runsPerParticipant) / 64 * 64, shortestRun, longestRun);
}

// How a list pass shares its elements out: participant p (0 the calling
// thread) owns elements bound[p] .. bound[p + 1] - 1 and takes those runs
// first, from the front of its share, then takes runs from the back of
// the others' shares, so the same thread runs the same elements pass after
// pass (their records stay in its cache) while a busy or preempted one
// stalls nobody (the calling thread's share is mostly taken by the others
// while it runs the companion beside the force pass). The nodes a thread
// moves are then mostly those whose springs it ran. Shares end on
// multiples of 64 elements (the node passes) or at the first spring of a
// node share (byKey).
struct ListShares {
    static constexpr uint32_t most = 64;
    uint32_t shares = 0; // participants that own a share
    int64_t bound[most + 1] = {};

    // Shares of count elements, even, for a pass of participants.
    static ListShares even(int64_t count, uint32_t participants) {
        ListShares s;
        s.shares = std::clamp(participants, 1u, most);
        for (uint32_t p = 0; p <= s.shares; ++p)
            s.bound[p] = p == s.shares ? count : std::min(count, count * int64_t(p) / int64_t(s.shares) / 64 * 64);
        return s;
    }

    // Shares of count elements whose keys ascend (a spring's first end):
    // share p begins at the first element whose key is at least keys'
    // bound p. Unsorted keys give some partition, still in order.
    template <class Key> static ListShares byKey(const ListShares& keys, int64_t count, Key key) {
        ListShares s;
        s.shares = keys.shares;
        for (uint32_t p = 1; p < s.shares; ++p) {
            int64_t lo = s.bound[p - 1], hi = count;
            while (lo < hi) {
                const int64_t mid = lo + (hi - lo) / 2;
                if (key(mid) < keys.bound[p])
                    lo = mid + 1;
                else
                    hi = mid;
            }
            s.bound[p] = lo;
        }
        s.bound[s.shares] = count;
        return s;
    }

    // Whether these are the shares byKey gives for count elements of
    // ascending keys: each inner bound at the first element whose key
    // reaches keys' bound, read from the two keys beside it.
    template <class Key> bool holdByKey(const ListShares& keys, int64_t count, Key key) const {
        if (shares != keys.shares || shares == 0 || bound[0] != 0 || bound[shares] != count) return false;
        for (uint32_t p = 1; p < shares; ++p) {
            const int64_t b = bound[p];
            if (b < bound[p - 1] || b > count) return false;
            if (b > bound[p - 1] && !(key(b - 1) < keys.bound[p])) return false;
            if (b < count && key(b) < keys.bound[p]) return false;
        }
        return true;
    }
};

// The claims of the runs of one pass. A run is numbered in list order
// across the shares; its elements and its number do not depend on who
// claims it.
class ListRunClaims {
public:
    struct Run {
        int64_t first = 0, last = 0, index = 0;
    };

    // runs of length elements over shares' elements, those of the first
    // share (the calling thread's) of firstLength (length when 0). What
    // the participants of the last pass read is stored only where it
    // changed; the claims are set anew.
    void prepare(const ListShares& shares, int64_t length, int64_t firstLength = 0) {
        morvel::storeChanged(shares_, &shares);
        int64_t runs = 0;
        for (uint32_t p = 0; p < shares.shares; ++p) {
            const int64_t runLength = p == 0 && firstLength > 0 ? firstLength : length;
            morvel::storeChanged(length_[p], runLength);
            morvel::storeChanged(firstRun_[p], runs);
            const int64_t n = (shares.bound[p + 1] - shares.bound[p] + runLength - 1) / runLength;
            claims_[p].runs.store(uint64_t(n) << 32, std::memory_order_relaxed);
            runs += n;
        }
        morvel::storeChanged(runs_, runs);
    }
    int64_t runCount() const { return runs_; }

    // The next run of participant thread: its own share's front, then the
    // others' backs in turn, the next share first. False when none is left.
    bool next(uint32_t thread, uint32_t& victim, Run& run) {
        const uint32_t n = shares_->shares;
        if (thread < n && take(thread, false, run)) return true;
        for (; victim < n; ++victim) {
            const uint32_t p = (thread + 1 + victim) % n;
            if (p != thread && take(p, true, run)) return true;
        }
        return false;
    }

private:
    // Front (low half) and end (high half) of a share's unclaimed runs.
    // Set by prepare for its shares (and read for those only), so a pass's
    // claims start without a write to the lines of the others.
    struct alignas(64) Claim {
        std::atomic<uint64_t> runs;
    };

    bool take(uint32_t p, bool back, Run& run) {
        uint64_t v = claims_[p].runs.load(std::memory_order_relaxed);
        for (;;) {
            const uint32_t front = uint32_t(v), end = uint32_t(v >> 32);
            if (front >= end) return false;
            const uint32_t r = back ? end - 1 : front;
            const uint64_t rest = back ? (uint64_t(end - 1) << 32) | front : (uint64_t(end) << 32) | (front + 1);
            if (claims_[p].runs.compare_exchange_weak(v, rest, std::memory_order_relaxed)) {
                run.first = shares_->bound[p] + int64_t(r) * length_[p];
                run.last = std::min(shares_->bound[p + 1], run.first + length_[p]);
                run.index = firstRun_[p] + r;
                return true;
            }
        }
    }

    const ListShares* shares_ = nullptr;
    int64_t runs_ = 0;
    int64_t length_[ListShares::most] = {};   // per share, set by prepare
    int64_t firstRun_[ListShares::most] = {}; // set by prepare, as the claims
    Claim claims_[ListShares::most];
};

// A list pass on the pool: every participant runs body over the runs it claims.
struct ListPass : morvel::ThreadObject {
    // Elements first .. last - 1 on participant thread of threads.
    using Body = void (*)(int64_t first, int64_t last, uint32_t thread, uint32_t threads, void* data);
    Body body = nullptr;
    void* data = nullptr;
    ListRunClaims claims;
    // Run by the calling thread before it claims runs, work that touches
    // none of the pass's elements; the others take its share meanwhile.
    void (*beside)(void*) = nullptr;
    void* besideData = nullptr;

    void run(uint32_t thread, uint32_t threads) override {
        if (thread == 0 && beside) beside(besideData);
        uint32_t victim = 0;
        ListRunClaims::Run r;
        while (claims.next(thread, victim, r))
            body(r.first, r.last, thread, threads, data);
    }
};

// body over elements 0 .. count - 1: at once on the calling thread without
// a pool or below serialBelow elements, else as a list pass on the pool in
// shares (ListShares::even for count when null). beside (when set) runs on
// the calling thread first, before the pass there, beside it on the pool.
// pass: the caller's for a pass it makes again and again (its set-up is
// then stored only where it changed, ListRunClaims::prepare); it holds a
// pass's shares only while that pass runs.
inline void runListPass(ListPass& pass, ListPass::Body body, void* data, int64_t count, uint64_t serialBelow,
                        morvel::ThreadPool* pool, const ListShares* shares = nullptr, void (*beside)(void*) = nullptr,
                        void* besideData = nullptr) {
    const uint32_t poolThreads = pool ? pool->getNumberOfThreads() : 0;
    if (count <= 0 || poolThreads == 0 || uint64_t(count) < serialBelow) {
        if (beside) beside(besideData);
        if (count > 0) body(0, count, 0, 1, data);
        return;
    }
    ListShares even;
    if (!shares) even = ListShares::even(count, poolThreads + 1);
    morvel::storeChanged(pass.body, body);
    morvel::storeChanged(pass.data, data);
    pass.claims.prepare(shares ? *shares : even, listRunLength(count, int64_t(poolThreads) + 1));
    morvel::storeChanged(pass.beside, beside);
    morvel::storeChanged(pass.besideData, besideData);
    pool->runRegion(pass);
}

inline void runListPass(ListPass::Body body, void* data, int64_t count, uint64_t serialBelow, morvel::ThreadPool* pool,
                        const ListShares* shares = nullptr, void (*beside)(void*) = nullptr,
                        void* besideData = nullptr) {
    ListPass pass;
    runListPass(pass, body, data, count, serialBelow, pool, shares, beside, besideData);
}

} // namespace morvellattice
