#include "core/SpringStore.h"

#include "gorsk/Exception.h"

#include <cstdint>

namespace morvellattice {

namespace {

// Records of one nursery store: the springs a thread creates before a list
// takes them over. A full nursery is dropped once its springs have left it.
constexpr size_t nurseryCapacity = 16384;

// The thread's nursery; its reference goes with the thread.
struct Nursery {
    SpringStore* store = nullptr;
    ~Nursery() {
        if (store) store->release();
    }
};

} // namespace

SpringStore* SpringStore::create() { return new SpringStore; }

SpringStore* SpringStore::nursery() {
    thread_local Nursery n;
    if (!n.store || n.store->link.size() >= nurseryCapacity) {
        if (n.store) n.store->release();
        n.store = create();
        n.store->reserve(nurseryCapacity);
    }
    return n.store;
}

void SpringStore::reserve(size_t n) {
    link.reserve(n);
    load.reserve(n);
}

void SpringStore::checkRoom() const {
    if (link.size() >= size_t(INT32_MAX)) throw Exception("A spring list holds at most %1 springs", qint64(INT32_MAX));
}

int64_t SpringStore::appendNew() {
    checkRoom();
    link.emplace_back();
    load.emplace_back();
    return size() - 1;
}

int64_t SpringStore::appendCopy(const SpringStore& from, int64_t slot) {
    checkRoom();
    const size_t i = size_t(slot);
    link.push_back(from.link[i]);
    load.push_back(from.load[i]);
    return size() - 1;
}

} // namespace morvellattice
