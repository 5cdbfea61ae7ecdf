#pragma once
// One entity kind's ids for the lattice's large tables (nodes, springs):
// local index to global id in a dense array, global id to local index in
// an array of pairs sorted by global id (binary search). Adds in ascending
// global order append; assign builds the whole table with one sort. add
// keeps the rules of IdTable: it inserts or overwrites both directions, and
// a local added again under another global gives up its old global unless
// that has passed to another local since.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace morvelxd {

class SortedIdTable {
public:
    // A local without a global in globals().
    static constexpr int64_t none = INT64_MIN;

    // std::out_of_range for a negative local.
    void add(int64_t local, int64_t global);
    // The table of globals by local (none where a local has none). A global
    // held by several locals answers to the highest of them, as adds in
    // local order would leave it.
    void assign(std::vector<int64_t> globals);
    void clear();

    // -1 when absent.
    int64_t global(int64_t local) const {
        return local >= 0 && uint64_t(local) < ids_.size() && ids_[size_t(local)] != none ? ids_[size_t(local)] : -1;
    }
    bool has(int64_t local) const { return local >= 0 && uint64_t(local) < ids_.size() && ids_[size_t(local)] != none; }
    // -1 when absent.
    int64_t local(int64_t global) const;
    // Globals by local, none for a local without one; locals beyond its size
    // have none.
    const std::vector<int64_t>& globals() const { return ids_; }
    // The globals by local, handed over; the table is left empty.
    std::vector<int64_t> takeGlobals();

private:
    std::vector<std::pair<int64_t, int64_t>>::iterator find(int64_t global);

    std::vector<int64_t> ids_;
    std::vector<std::pair<int64_t, int64_t>> byGlobal_; // (global, local), ascending and unique in global
};

} // namespace morvelxd
