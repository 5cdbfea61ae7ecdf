#pragma once
// The state-file number of each spring a split save wrote, by the spring's
// global id: a table sorted by id, 16 bytes a spring (a hash of a few
// million springs takes about four times that on the rank that writes).
// Filled whole from the save's pairs (assign), or one entry at a time (a
// lattice set up in code); read by lookup.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace morvellattice {

class SavedSpringIds {
public:
    // The number of spring id, or missing when the table has none.
    int64_t value(int64_t id, int64_t missing) const;
    bool contains(int64_t id) const;
    bool isEmpty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

    // Every entry at once, (id, number) in any order; an id given twice
    // leaves the table empty and throws Exception naming it.
    void assign(std::vector<std::pair<int64_t, int64_t>>&& entries);
    // One entry set (replacing the id's number) or dropped.
    void insert(int64_t id, int64_t number);
    void remove(int64_t id);

private:
    std::vector<std::pair<int64_t, int64_t>> entries_; // by id
};

} // namespace morvellattice
