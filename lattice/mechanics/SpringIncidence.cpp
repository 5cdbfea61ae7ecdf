/*
 * Turns the spring ends noted during a pass into a per-node list of spring ends, built as a
 * counting sort on the worker pool. A resize sets the end table to one pair per spring and the
 * passes fill it. Refresh then counts ends per node, turns the counts into offsets, scatters the
 * entries and sorts each node's range. The changed flag links these steps: a new size or a
 * differing end sets it, and a finished build clears it.
 */
#include "mechanics/SpringIncidence.h"

#include "core/BlockPass.h"
#include "core/SpringStore.h"
#include "gorsk/Exception.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace morvellattice {

// Filled by position, so the order must follow the fields of the struct: the first three share a
// type and would swap unnoticed.
SpringEndsKey SpringEndsKey::of(SpringStore& store, const SpringIncidence& incidence, int64_t springs, int64_t nodes) {
    return SpringEndsKey{store.serial(), store.edits(), incidence.builds(), springs, nodes};
}

// An unchanged count keeps the noted ends, so a pass that finds the same ends causes no rebuild. A
// new count drops them all to -1, which gets no entry until noted.
void SpringIncidence::resize(int64_t springCount) {
    if (ends_.size() == size_t(2 * springCount)) return;
    assignOnPool(ends_, size_t(2 * springCount), int32_t(-1));
    changed_.store(true, std::memory_order_relaxed);
}

void SpringIncidence::refresh(int64_t nodeCount) {
    if (!changed_.load(std::memory_order_relaxed) && nodes_ == nodeCount) return;
    const int64_t slots = int64_t(ends_.size());
    // Entries run up to slots - 1 and offsets up to slots, both kept in 32 bits. This and the node
    // limit throw before the old list is touched.
    if (slots > int64_t(std::numeric_limits<uint32_t>::max()))
        throw Exception("The spring incidence holds at most %1 springs; the lattice has %2",
                        int64_t(std::numeric_limits<uint32_t>::max() / 2), slots / 2);
    if (nodeCount > int64_t(std::numeric_limits<int32_t>::max()))
        throw Exception("The spring incidence holds at most %1 nodes; the lattice has %2",
                        int64_t(std::numeric_limits<int32_t>::max()), nodeCount);
    const size_t n = size_t(nodeCount), e = size_t(slots);
    const int32_t* const ends = ends_.data();
    auto valid = [nodeCount](int64_t node) { return node >= 0 && node < nodeCount; };
    // Counts and fill slots taken on the worker pool in any order, then
    // each node's entries sorted: the lists of a serial pass.
    assignOnPool(offsets_, n + 1, uint32_t(0));
    uint32_t* const offsets = offsets_.data();
    const size_t endBlock = blockFor(e);
    // Node v is counted at offsets[v + 1], which leaves offsets[0] at 0 as the first start.
    runBlocks(e, endBlock, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (valid(ends[i])) __atomic_fetch_add(&offsets[size_t(ends[i]) + 1], 1, __ATOMIC_RELAXED);
        return e;
    });
    // Running sum by blocks of nodes: each block's total, their prefix in
    // block order, then each block's own prefix from its start.
    const size_t nodeBlock = blockFor(n);
    const std::vector<int64_t> base = blockBases(n, nodeBlock, [&](size_t i) { return int64_t(offsets[i + 1]); });
    // Each node's fill point, for this build only.
    UntouchedVector<uint32_t> fill(n);
    uint32_t* const next = fill.data();
    // Counts 2, 0, 3 give fill points 0, 2, 2 and offsets 0, 2, 2, 5. The count must be added
    // before its element is overwritten. A block starts from its base because offsets[from]
    // belongs to the block before.
    runBlocks(n, nodeBlock, [&](size_t from, size_t to) {
        int64_t sum = base[from / nodeBlock];
        for (size_t i = from; i < to; ++i) {
            next[i] = uint32_t(sum);
            sum += offsets[i + 1];
            offsets[i + 1] = uint32_t(sum);
        }
        return n;
    });
    // Every entry is written once below.
    entries_.clear();
    entries_.resize(size_t(offsets[n]));
    uint32_t* const entries = entries_.data();
    // The atomic add hands each entry its own place; it advances the fill points, so the offsets
    // still mark the starts.
    runBlocks(e, endBlock, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (valid(ends[i]))
                entries[size_t(__atomic_fetch_add(&next[size_t(ends[i])], 1, __ATOMIC_RELAXED))] = uint32_t(i);
        return e;
    });
    runBlocks(n, nodeBlock, [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            std::sort(entries + offsets[i], entries + offsets[i + 1]);
        return n;
    });
    releasePages(fill);
    nodes_ = nodeCount;
    ++builds_;
    changed_.store(false, std::memory_order_relaxed);
}

} // namespace morvellattice
