#pragma once
// Springs by their id, for a restore's lookup of the file's spring
// references: ids from 0 up to a bound in a plain array (8 bytes an id),
// any other id in a hash. prepare sizes the array for springs whose ids lie
// mostly below a count's small multiple, as a state's do; with no array
// every id goes to the hash. A later insert of an id replaces the earlier.
// Reads (value, contains) may run on any thread while nothing writes. The
// tables sit behind one pointer, made on the first write: the lattice's
// records keep the layout of a bare hash.

#include <QHash>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace morvellattice {

class SpringML;

class SpringIdIndex {
public:
    // An empty index with an array for the ids 0 .. largestId when
    // largestId is below about twice count.
    void prepare(int64_t largestId, size_t count);
    void insert(int64_t id, SpringML* spring);
    void remove(int64_t id);
    SpringML* value(int64_t id, SpringML* missing = nullptr) const {
        if (!tables_) return missing;
        const std::vector<SpringML*>& dense = tables_->dense;
        if (id >= 0 && uint64_t(id) < dense.size()) return dense[size_t(id)] ? dense[size_t(id)] : missing;
        return tables_->sparse.value(id, missing);
    }
    bool contains(int64_t id) const { return value(id) != nullptr; }
    // Empty, its memory given back.
    void clear();

private:
    struct Tables {
        std::vector<SpringML*> dense;
        QHash<int64_t, SpringML*> sparse;
    };
    Tables& tables();

    std::unique_ptr<Tables> tables_;
};

} // namespace morvellattice
