/*
 * Keeps a two-way map between local indices and global ids: a vector indexed by local, and pairs
 * sorted by global with each global held once. add updates both step by step, assign rebuilds the
 * pairs from a whole vector, and local answers by binary search, which depends on that order.
 */
#include "decomposition/SortedIdTable.h"

#include <algorithm>
#include <stdexcept>

namespace morvelxd {

namespace {

bool globalBelow(const std::pair<int64_t, int64_t>& entry, int64_t global) { return entry.first < global; }

} // namespace

std::vector<std::pair<int64_t, int64_t>>::iterator SortedIdTable::find(int64_t global) {
    return std::lower_bound(byGlobal_.begin(), byGlobal_.end(), global, globalBelow);
}

void SortedIdTable::add(int64_t local, int64_t global) {
    if (local < 0) throw std::out_of_range("a negative local index in an id table");
    // Skipped locals are filled with none.
    if (uint64_t(local) >= ids_.size()) ids_.resize(size_t(local) + 1, none);
    int64_t& held = ids_[size_t(local)];
    if (held != none && held != global) {
        // The old pair goes only if it still points to this local. After add(0, 7) and add(1, 7),
        // global 7 answers 1, so add(0, 9) must leave it in place.
        const auto back = find(held);
        if (back != byGlobal_.end() && back->first == held && back->second == local) byGlobal_.erase(back);
    }
    held = global;
    // Globals arriving in ascending order are appended without a search or shifting of later
    // pairs.
    if (byGlobal_.empty() || byGlobal_.back().first < global) {
        byGlobal_.emplace_back(global, local);
        return;
    }
    const auto at = find(global);
    if (at != byGlobal_.end() && at->first == global)
        at->second = local;
    else
        byGlobal_.insert(at, {global, local});
}

void SortedIdTable::assign(std::vector<int64_t> globals) {
    ids_ = std::move(globals);
    byGlobal_.clear();
    size_t held = 0;
    for (const int64_t g : ids_)
        if (g != none) ++held;
    byGlobal_.reserve(held);
    for (size_t l = 0; l < ids_.size(); ++l)
        if (ids_[l] != none) byGlobal_.emplace_back(ids_[l], int64_t(l));
    // Pairs sort by global, then local, so (5, 0) comes before (5, 3) and the pass below keeps (5,
    // 3).
    std::sort(byGlobal_.begin(), byGlobal_.end());
    // Of equal globals the last, the highest local, answers.
    size_t kept = 0;
    for (size_t k = 0; k < byGlobal_.size(); ++k) {
        if (kept > 0 && byGlobal_[kept - 1].first == byGlobal_[k].first)
            byGlobal_[kept - 1] = byGlobal_[k];
        else
            byGlobal_[kept++] = byGlobal_[k];
    }
    byGlobal_.resize(kept);
    byGlobal_.shrink_to_fit();
}

void SortedIdTable::clear() {
    // Swapping with a temporary releases the memory, which vector::clear would keep as capacity.
    std::vector<int64_t>().swap(ids_);
    std::vector<std::pair<int64_t, int64_t>>().swap(byGlobal_);
}

int64_t SortedIdTable::local(int64_t global) const {
    const auto at = std::lower_bound(byGlobal_.begin(), byGlobal_.end(), global, globalBelow);
    return at != byGlobal_.end() && at->first == global ? at->second : -1;
}

std::vector<int64_t> SortedIdTable::takeGlobals() {
    std::vector<int64_t> taken = std::move(ids_);
    // Drops the reverse pairs too, and gives the moved-from vector a definite empty state.
    clear();
    return taken;
}

} // namespace morvelxd
