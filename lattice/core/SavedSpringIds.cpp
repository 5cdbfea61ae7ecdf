#include "core/SavedSpringIds.h"

#include "gorsk/Exception.h"

#include <algorithm>

namespace morvellattice {

namespace {

using Entry = std::pair<int64_t, int64_t>;

bool byId(const Entry& e, int64_t id) { return e.first < id; }

} // namespace

int64_t SavedSpringIds::value(int64_t id, int64_t missing) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id, byId);
    return it != entries_.end() && it->first == id ? it->second : missing;
}

bool SavedSpringIds::contains(int64_t id) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id, byId);
    return it != entries_.end() && it->first == id;
}

void SavedSpringIds::assign(std::vector<Entry>&& entries) {
    entries_ = std::move(entries);
    std::sort(entries_.begin(), entries_.end());
    for (size_t i = 1; i < entries_.size(); ++i)
        if (entries_[i].first == entries_[i - 1].first) {
            const int64_t id = entries_[i].first;
            entries_.clear();
            throw Exception("Unable to save model state: two springs share the global id %1", id);
        }
}

void SavedSpringIds::insert(int64_t id, int64_t number) {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id, byId);
    if (it != entries_.end() && it->first == id)
        it->second = number;
    else
        entries_.insert(it, {id, number});
}

void SavedSpringIds::remove(int64_t id) {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), id, byId);
    if (it != entries_.end() && it->first == id) entries_.erase(it);
}

} // namespace morvellattice
