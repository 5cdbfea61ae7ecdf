/*
 * Keeps the entries in a vector ordered by id, so that a lookup is a binary search. A bulk fill
 * appends in the order given, and the order lookups, insert and remove rely on holds again only
 * after finish. A failed bulk fill empties the list, while insert checks the number before it
 * touches anything.
 */
#include "core/SavedSpringIds.h"

#include "gorsk/Exception.h"

#include <algorithm>

namespace morvellattice {

namespace {

bool inRange(int64_t number) { return number >= 0 && number <= int64_t(INT32_MAX); }

Exception numberOutOfRange(int64_t id, int64_t number) {
    return Exception("Unable to save model state: spring %1 has the number %2, beyond the state file's numbers", id,
                     number);
}

Exception sharedId(int64_t id) {
    return Exception("Unable to save model state: two springs share the global id %1", id);
}

} // namespace

std::vector<SavedSpringIds::Entry>::const_iterator SavedSpringIds::lowerBound(int64_t id) const {
    return std::lower_bound(entries_.begin(), entries_.end(), id,
                            [](const Entry& e, int64_t key) { return e.id() < key; });
}

void SavedSpringIds::refuse(const Exception& failure) {
    clear();
    throw failure;
}

int64_t SavedSpringIds::value(int64_t id, int64_t missing) const {
    const auto it = lowerBound(id);
    return it != entries_.end() && it->id() == id ? it->number : missing;
}

// Swapping with an empty temporary gives the memory back; the vector's own clear would keep its
// capacity.
void SavedSpringIds::clear() { std::vector<Entry>().swap(entries_); }

void SavedSpringIds::start(size_t count) {
    clear();
    entries_.reserve(count);
}

void SavedSpringIds::add(int64_t id, int64_t number) {
    if (!inRange(number)) refuse(numberOutOfRange(id, number));
    entries_.push_back(Entry::of(id, number));
}

void SavedSpringIds::finish() {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.id() < b.id(); });
    // Sorting put equal ids side by side, so comparing neighbours finds every duplicate: ids 7, 3,
    // 7 become 3, 7, 7 and the check at i = 2 refuses 7.
    for (size_t i = 1; i < entries_.size(); ++i)
        if (entries_[i].id() == entries_[i - 1].id()) refuse(sharedId(entries_[i].id()));
}

void SavedSpringIds::insert(int64_t id, int64_t number) {
    if (!inRange(number)) throw numberOutOfRange(id, number);
    // The search yields a const iterator; its offset from the start gives a writable one at the
    // same place, which is also where a new id keeps the order.
    const auto it = entries_.begin() + (lowerBound(id) - entries_.cbegin());
    if (it != entries_.end() && it->id() == id)
        it->number = int32_t(number);
    else
        entries_.insert(it, Entry::of(id, number));
}

void SavedSpringIds::remove(int64_t id) {
    const auto it = lowerBound(id);
    if (it != entries_.end() && it->id() == id) entries_.erase(it);
}

} // namespace morvellattice
