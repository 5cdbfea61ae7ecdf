#include "core/NodeStore.h"

namespace morvellattice {

namespace {

// Indices of the nodal-force and moment limits in the accumulator settings.
constexpr int forceLimitIndex = 5;
constexpr int momentLimitIndex = 6;
// Records of one nursery store: the nodes a thread creates before an array
// takes them over. A full nursery is dropped once its nodes have left it.
constexpr size_t nurseryCapacity = 16384;

// The thread's nursery; its reference goes with the thread.
struct Nursery {
    NodeStore* store = nullptr;
    ~Nursery() {
        if (store) store->release();
    }
};

} // namespace

NodeStore* NodeStore::create() { return new NodeStore; }

NodeStore* NodeStore::nursery() {
    thread_local Nursery n;
    if (!n.store || n.store->state.size() >= nurseryCapacity) {
        if (n.store) n.store->release();
        n.store = create();
        n.store->reserve(nurseryCapacity);
    }
    return n.store;
}

void NodeStore::reserve(size_t n) {
    position.reserve(n);
    motion.reserve(n);
    travel.reserve(n);
    state.reserve(n);
    loose.reserve(n);
    sums.reserve(n);
}

int64_t NodeStore::appendNew() {
    const auto& limits = morvel::Accumulator::config_.limits;
    Sums s;
    for (int i = 0; i < 3; ++i) {
        s.force[i].setLimit(limits[forceLimitIndex]);
        s.moment[i].setLimit(limits[momentLimitIndex]);
    }
    position.emplace_back();
    motion.emplace_back();
    travel.emplace_back();
    state.emplace_back();
    loose.push_back(0);
    sums.push_back(s);
    return size() - 1;
}

int64_t NodeStore::appendCopy(const NodeStore& from, int64_t slot) {
    const size_t i = size_t(slot);
    position.push_back(from.position[i]);
    motion.push_back(from.motion[i]);
    travel.push_back(from.travel[i]);
    state.push_back(from.state[i]);
    loose.push_back(from.loose[i]);
    sums.push_back(from.sums[i]);
    return size() - 1;
}

void NodeStore::copyRecord(int64_t to, const NodeStore& from, int64_t slot) {
    const size_t t = size_t(to), i = size_t(slot);
    position[t] = from.position[i];
    motion[t] = from.motion[i];
    travel[t] = from.travel[i];
    state[t] = from.state[i];
    loose[t] = from.loose[i];
    sums[t] = from.sums[i];
}

} // namespace morvellattice
