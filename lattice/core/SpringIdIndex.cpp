#include "core/SpringIdIndex.h"

namespace morvellattice {

void SpringIdIndex::prepare(int64_t largestId, size_t count) {
    clear();
    if (largestId >= 0 && uint64_t(largestId) < 2 * uint64_t(count) + 1024)
        dense_.assign(size_t(largestId) + 1, nullptr);
}

void SpringIdIndex::insert(int64_t id, SpringML* spring) {
    if (id >= 0 && uint64_t(id) < dense_.size()) {
        dense_[size_t(id)] = spring;
        return;
    }
    sparse_.insert(id, spring);
}

void SpringIdIndex::remove(int64_t id) {
    if (id >= 0 && uint64_t(id) < dense_.size()) dense_[size_t(id)] = nullptr;
    sparse_.remove(id);
}

void SpringIdIndex::clear() {
    std::vector<SpringML*>().swap(dense_);
    QHash<int64_t, SpringML*>().swap(sparse_);
}

} // namespace morvellattice
