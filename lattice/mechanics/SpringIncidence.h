#pragma once
// The springs of every node, for the passes that gather per-spring values
// at the nodes instead of adding them under node locks: entries
// offsets()[i] .. offsets()[i + 1] list the springs ending at node i in
// increasing spring-list index, each as 2 k + 1 for end 2 of spring k and
// 2 k for its end 1. A node's sum over its entries is thus made in one
// fixed order, whatever the number of threads.
//
// The passes report every spring's end indices (noteEnds) while they visit
// it; refresh rebuilds the list when the spring count, any spring's ends or
// the node count differ from those of the last build (springs removed,
// added, reordered or renumbered, nodes removed). A break keeps a spring's
// ends and place. Ends outside the node array get no entry. A pass with the
// ends as stored notes them only when their key (SpringEndsKey) differs
// from that of the last pass that noted them all, or the list is not
// current: otherwise the noted ends are the stored ones.

#include "core/NodeGather.h"
#include "core/ReleasePages.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace morvellattice {

class SpringIncidence;
class SpringStore;

// What a list's stored ends and kinds may have changed by since it was
// seen: the store's serial and edits, the incidence's builds and the
// spring and node counts. Taken on the calling thread while no writer runs.
struct SpringEndsKey {
    uint64_t store = 0, edits = 0, builds = 0;
    int64_t springs = -1, nodes = -1;
    static SpringEndsKey of(SpringStore& store, const SpringIncidence& incidence, int64_t springs, int64_t nodes);
    bool operator==(const SpringEndsKey& o) const {
        return store == o.store && edits == o.edits && builds == o.builds && springs == o.springs && nodes == o.nodes;
    }
};

class SpringIncidence {
public:
    // Spring index of an entry, and whether it is the spring's end 2.
    static int64_t spring(uint32_t entry) { return gather::spring(entry); }
    static bool isEnd2(uint32_t entry) { return gather::isEnd2(entry); }

    // Before a pass over springCount springs.
    void resize(int64_t springCount);
    // Worker side: the ends of spring k as the pass found them.
    void noteEnds(int64_t k, int64_t end1, int64_t end2) {
        const int32_t a = narrow(end1), b = narrow(end2);
        int32_t* e = &ends_[size_t(2 * k)];
        if (e[0] != a || e[1] != b) {
            e[0] = a;
            e[1] = b;
            changed_.store(true, std::memory_order_relaxed);
        }
    }
    // The same for ends kept as 32-bit node indices, kept as they are (a
    // negative one gets no entry either way).
    void noteStoredEnds(int64_t k, int32_t end1, int32_t end2) {
        const int32_t pair[2] = {end1, end2};
        uint64_t seen, kept;
        std::memcpy(&seen, pair, sizeof seen);
        int32_t* const e = &ends_[size_t(2 * k)];
        std::memcpy(&kept, e, sizeof kept);
        if (kept != seen) {
            std::memcpy(e, pair, sizeof pair);
            changed_.store(true, std::memory_order_relaxed);
        }
    }
    // After the pass, on the calling thread. Exception when the spring list
    // is too long for the 32-bit entries or the node array for 32-bit ends.
    void refresh(int64_t nodeCount);

    const uint32_t* offsets() const { return offsets_.data(); }
    const uint32_t* entries() const { return entries_.data(); }
    // Whether the list was built from the ends noted for springCount
    // springs over nodeCount nodes, none changed since, and a number that
    // rises with every build.
    bool isCurrent(int64_t springCount, int64_t nodeCount) const {
        return !changed_.load(std::memory_order_relaxed) && nodes_ == nodeCount &&
               ends_.size() == size_t(2 * springCount);
    }
    uint64_t builds() const { return builds_; }

    // Whether a pass over every spring with the ends as stored must note
    // them: not when the list is current and now is the key of the last
    // pass that noted them all (allStoredNoted, once that pass is done).
    bool mustNoteStored(const SpringEndsKey& now) const {
        return !(now == allNoted_) || !isCurrent(now.springs, now.nodes);
    }
    void allStoredNoted(const SpringEndsKey& now) {
        allNoted_ = now;
        ++storedNotings_;
    }
    // The passes that noted every stored end so far.
    int64_t storedNotings() const { return storedNotings_; }
    // The buffers, for a release of their pages before the incidence goes
    // (no pass runs in between).
    void appendPages(std::vector<PageSpan>& out) const {
        out.push_back(pagesOf(ends_));
        out.push_back(pagesOf(offsets_));
        out.push_back(pagesOf(entries_));
    }

private:
    // An end as kept: -1 (no node) for any value outside 0 .. 2^31 - 1.
    static int32_t narrow(int64_t end) {
        return end >= 0 && end <= int64_t(std::numeric_limits<int32_t>::max()) ? int32_t(end) : -1;
    }

    // Written on the worker pool: a resize leaves the new elements as they are.
    template <typename T> using Vector = std::vector<T, UntouchedAllocator<PageAllocator<T>>>;
    Vector<int32_t> ends_; // end 1, end 2 of every spring as last noted
    std::atomic<bool> changed_{true};
    Vector<uint32_t> offsets_; // entries fit in 32 bits (refresh)
    Vector<uint32_t> entries_;
    int64_t nodes_ = -1;
    uint64_t builds_ = 0;
    SpringEndsKey allNoted_;
    int64_t storedNotings_ = 0;
};

} // namespace morvellattice
