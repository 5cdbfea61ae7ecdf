#pragma once
// The state-file number of the springs a split save wrote (those its later
// sections name), by the spring's global id: a list sorted by id, 12 bytes
// an entry (the global ids are position keys, far apart, so no table by
// id). Filled whole from the save's merge (start, add each entry, finish:
// no second copy), or one entry at a time (a lattice set up in code); read
// by lookup. The numbers lie in [0, INT32_MAX].

#include <cstddef>
#include <cstdint>
#include <vector>

class Exception;

namespace morvellattice {

class SavedSpringIds {
public:
    // The number of spring id, or missing when the list has none.
    int64_t value(int64_t id, int64_t missing) const;
    bool contains(int64_t id) const { return value(id, -1) >= 0; }
    bool isEmpty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    // Drops every entry and frees the list.
    void clear();

    // Every entry at once: start with (at most) the entry count, add each
    // (id, number) in any order, then finish. An id given twice or a number
    // outside [0, INT32_MAX] leaves the list empty and throws Exception
    // naming it.
    void start(size_t count);
    void add(int64_t id, int64_t number);
    void finish();
    // One entry set (replacing the id's number) or dropped; a number out of
    // range throws Exception and leaves the list as it was.
    void insert(int64_t id, int64_t number);
    void remove(int64_t id);

private:
    // An id and its number in 12 bytes (4-byte alignment).
    struct Entry {
        uint32_t idLow, idHigh;
        int32_t number;
        int64_t id() const { return int64_t((uint64_t(idHigh) << 32) | idLow); }
        static Entry of(int64_t id, int64_t number) {
            return {uint32_t(uint64_t(id)), uint32_t(uint64_t(id) >> 32), int32_t(number)};
        }
    };
    std::vector<Entry>::const_iterator lowerBound(int64_t id) const;
    // Empties the list and throws failure.
    [[noreturn]] void refuse(const Exception& failure);

    std::vector<Entry> entries_; // sorted by id once finished
};

} // namespace morvellattice
