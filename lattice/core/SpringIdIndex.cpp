/*
 * Maps spring ids to springs through a dense array for ids within its size and a sparse table for
 * the others. Preparing discards all entries, so it has to come before the inserts.
 */
#include "core/SpringIdIndex.h"

namespace morvellattice {

SpringIdIndex::Tables& SpringIdIndex::tables() {
    if (!tables_) tables_ = std::make_unique<Tables>();
    return *tables_;
}

void SpringIdIndex::prepare(int64_t largestId, size_t count) {
    clear();
    // For 100 springs the limit is 1224: a largest id of 1223 gets an array, 1224 does not.
    if (largestId >= 0 && uint64_t(largestId) < 2 * uint64_t(count) + 1024)
        tables().dense.assign(size_t(largestId) + 1, nullptr);
}

void SpringIdIndex::insert(int64_t id, SpringML* spring) {
    Tables& t = tables();
    if (id >= 0 && uint64_t(id) < t.dense.size())
        t.dense[size_t(id)] = spring;
    else
        t.sparse.insert(id, spring);
}

void SpringIdIndex::remove(int64_t id) {
    if (!tables_) return;
    if (id >= 0 && uint64_t(id) < tables_->dense.size()) tables_->dense[size_t(id)] = nullptr;
    tables_->sparse.remove(id);
}

void SpringIdIndex::clear() { tables_.reset(); }

} // namespace morvellattice
