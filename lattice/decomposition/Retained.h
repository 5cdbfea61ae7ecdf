#pragma once
// The bookkeeping of one shrink pass: which entities of a container are
// kept and their new positions, in the order they were first retained.
// Old indices run from 0 to size() - 1; retaining one twice keeps the
// first position.

#include "decomposition/MPIDomainSimple.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace morvelxd {

class Retained {
public:
    explicit Retained(size_t count) : index_(count, -1) {}
    void retain(size_t old) {
        if (index_[old] < 0) {
            index_[old] = count_++;
            order_.push_back(old);
        }
    }
    bool has(size_t old) const { return index_[old] >= 0; }
    // New position of old, -1 when it is dropped.
    int64_t operator[](size_t old) const { return index_[old]; }
    int64_t count() const { return count_; }
    size_t size() const { return index_.size(); }
    // The kept entities at new positions from .. to - 1 put in the order of
    // their old indices.
    void sortRange(int64_t from, int64_t to) {
        std::sort(order_.begin() + from, order_.begin() + to);
        for (int64_t k = from; k < to; ++k)
            index_[order_[size_t(k)]] = k;
    }
    // The kept entities at new positions from .. to - 1 with those for
    // which last(old) holds moved behind the others, each part in the
    // order it had.
    template <typename Last> void partitionRange(int64_t from, int64_t to, Last last) {
        std::stable_partition(order_.begin() + from, order_.begin() + to, [&](size_t old) { return !last(old); });
        for (int64_t k = from; k < to; ++k)
            index_[order_[size_t(k)]] = k;
    }
    // Old indices of the kept entities by new position.
    const std::vector<size_t>& order() const { return order_; }

    // The id table of the compacted container: the entries of kept
    // entities under their new index; those of dropped entities and keys
    // outside 0 .. size() - 1 disappear.
    void remap(IdTable<int64_t>& table) const {
        remap(table, [](int64_t key) { return key; });
    }
    void remap(SortedIdTable& table) const {
        std::vector<int64_t> kept(order_.size(), SortedIdTable::none);
        for (size_t k = 0; k < order_.size(); ++k)
            if (table.has(int64_t(order_[k]))) kept[k] = table.global(int64_t(order_[k]));
        table.assign(std::move(kept));
    }
    // The same for a table keyed otherwise: oldIndex(key) gives the old
    // index of a key (negative when it has none).
    template <typename OldIndex> void remap(IdTable<int64_t>& table, OldIndex oldIndex) const {
        IdTable<int64_t> kept;
        for (auto it = table.ids.cbegin(); it != table.ids.cend(); ++it) {
            const int64_t old = oldIndex(it.key());
            if (old < 0 || uint64_t(old) >= size() || !has(size_t(old))) continue;
            kept.add(index_[size_t(old)], it.value());
        }
        table = kept;
    }

    // Replaces array by its kept elements in their new order (a fresh
    // array of chunk 1000 owned by domain); the dropped ones are handed
    // to destroy.
    template <typename Array, typename Destroy> void compact(Array& array, IMPIDomain* domain, Destroy destroy) const {
        Array kept;
        kept.setChunkSize(1000);
        kept.reserve(order_.size());
        for (const size_t old : order_)
            kept.push_back(array[old]);
        for (size_t old = 0; old < index_.size(); ++old)
            if (!has(old)) destroy(array[old]);
        array.clear();
        array = std::move(kept);
        array.setDomain(domain);
    }

private:
    std::vector<int64_t> index_;
    std::vector<size_t> order_;
    int64_t count_ = 0;
};

} // namespace morvelxd
