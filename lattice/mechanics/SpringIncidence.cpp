#include "mechanics/SpringIncidence.h"

#include "core/SpringStore.h"
#include "gorsk/Exception.h"

#include <limits>

namespace morvellattice {

SpringEndsKey SpringEndsKey::of(SpringStore& store, const SpringIncidence& incidence, int64_t springs, int64_t nodes) {
    return SpringEndsKey{store.serial(), store.edits(), incidence.builds(), springs, nodes};
}

void SpringIncidence::resize(int64_t springCount) {
    if (ends_.size() == size_t(2 * springCount)) return;
    ends_.assign(size_t(2 * springCount), -1);
    changed_.store(true, std::memory_order_relaxed);
}

void SpringIncidence::refresh(int64_t nodeCount) {
    if (!changed_.load(std::memory_order_relaxed) && nodes_ == nodeCount) return;
    const int64_t slots = int64_t(ends_.size());
    if (slots > int64_t(std::numeric_limits<uint32_t>::max()))
        throw Exception("The spring incidence holds at most %1 springs; the lattice has %2",
                        int64_t(std::numeric_limits<uint32_t>::max() / 2), slots / 2);
    if (nodeCount > int64_t(std::numeric_limits<int32_t>::max()))
        throw Exception("The spring incidence holds at most %1 nodes; the lattice has %2",
                        int64_t(std::numeric_limits<int32_t>::max()), nodeCount);
    auto valid = [nodeCount](int64_t n) { return n >= 0 && n < nodeCount; };
    offsets_.assign(size_t(nodeCount) + 1, 0);
    for (int64_t e = 0; e < slots; ++e)
        if (valid(ends_[size_t(e)])) ++offsets_[size_t(ends_[size_t(e)]) + 1];
    for (int64_t i = 0; i < nodeCount; ++i)
        offsets_[size_t(i) + 1] += offsets_[size_t(i)];
    entries_.resize(size_t(offsets_.back()));
    std::vector<int64_t>& next = next_;
    next.assign(offsets_.begin(), offsets_.end() - 1);
    // Entry e = 2 k + side rises with k: each node's springs in list order.
    for (int64_t e = 0; e < slots; ++e) {
        const int64_t n = ends_[size_t(e)];
        if (valid(n)) entries_[size_t(next[size_t(n)]++)] = uint32_t(e);
    }
    nodes_ = nodeCount;
    ++builds_;
    changed_.store(false, std::memory_order_relaxed);
}

} // namespace morvellattice
