/*
 * Gives checked access to the nodes of an array and deletes or compacts them while keeping nodes
 * and store records in step. In a bound array, entry i uses record i of the array's store.
 * Deletion gives up that binding first, whereas keepInOrder establishes it, moves pointers and
 * records together and declares the array bound again at the end.
 */
#include "core/NodeArray.h"

#include "core/BlockPass.h"
#include "core/Compaction.h"
#include "core/PooledDelete.h"

#include "gorsk/Exception.h"

#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace morvellattice {

template class BoundStoreSequence<NodeArray, Node, NodeStore>;

Node& NodeArray::checkedNode(int64_t i) const {
    const int64_t n = int64_t(size());
    if (i < 0 || i >= n)
        throw std::out_of_range("Node index " + std::to_string(i) + " is not below the count " + std::to_string(n));
    Node* node = (*this)[size_t(i)];
    if (!node) throw std::out_of_range("Node " + std::to_string(i) + " is null");
    return *node;
}

bool NodeArray::isGhost(const const_iterator& it) const {
    // Ghosts follow the local nodes in the array: with 100 local nodes, index 99 is local and
    // index 100 a ghost. Without a domain no node is a ghost.
    const morvelxd::IMPIDomain* d = domain();
    if (!d) return false;
    return int64_t(it - cbegin()) >= d->localNodeCount();
}

void NodeArray::deleteNodes(size_t from, size_t to) {
    if (to <= from) return;
    // The null entries take default records at the next bind.
    markUnbound();
    NodeStore* const mine = store_;
    // Nodes in this array's store lose their store pointer, so their destructors skip the release
    // and the references go back together here. A node in another store keeps its pointer and
    // releases that store itself.
    mine->release(deletePooled(
        data() + from, to - from, Node::pool(), [](const Node* node) { return typeid(*node) == typeid(Node); },
        [mine](Node* node) {
            if (node->store_ != mine) return false;
            node->store_ = nullptr;
            return true;
        }));
}

void NodeArray::keepInOrder(const std::vector<char>& keep, void (*destroy)(Node*)) {
    const size_t n = size();
    if (keep.size() != n)
        throw Exception("NodeArray::keepInOrder: %1 keep flags for %2 nodes", uint64_t(keep.size()), uint64_t(n));
    // Binding makes record i belong to node i, which the index-based moves below depend on. It has
    // to come before nodes are destroyed and their entries nulled.
    bind();
    store_->completeGather();
    bool keptNull = false;
    for (size_t i = 0; i < n; ++i) {
        Node* node = (*this)[i];
        if (!keep[i]) {
            destroy(node);
            (*this)[i] = nullptr;
        } else if (!node) {
            keptNull = true;
        }
    }
    if (keptNull) {
        // A kept null entry gets a fresh record: the array is rebuilt.
        const NodeArray old = *this;
        clear();
        for (size_t i = 0; i < n; ++i)
            if (keep[i]) push_back(old[i]);
        return;
    }
    Node** const nodes = data();
    NodeStore& store = *store_;
    // Every kept record settled, as a copy into a fresh store would settle it.
    runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (keep[i]) {
                store.settleOwned(int64_t(i));
                store.restart[i] = uint8_t(store.restart[i] & ~NodeStore::commonLimits);
            }
        return n;
    });
    NodeStore* aside = NodeStore::create();
    std::vector<Node*> asideNodes;
    // Order is preserved: keep flags 1, 0, 1, 1 bring nodes 0, 2 and 3 to places 0, 1 and 2. Each
    // move takes the record, the pointer and slot_ along; store_ stays the same, so no reference
    // count changes.
    const size_t kept = compactInPlace(
        n, [&](size_t i) { return keep[i] != 0; },
        [&](size_t to, size_t from) {
            store.copySettled(int64_t(to), store, int64_t(from));
            nodes[to] = nodes[from];
            nodes[to]->slot_ = int32_t(to);
        },
        [&](size_t count) {
            aside->reserve(count);
            for (size_t k = 0; k < count; ++k)
                aside->appendNew();
            asideNodes.assign(count, nullptr);
        },
        [&](size_t k, size_t from) {
            aside->copySettled(int64_t(k), store, int64_t(from));
            asideNodes[k] = nodes[from];
        },
        [&](size_t to, size_t k) {
            store.copySettled(int64_t(to), *aside, int64_t(k));
            nodes[to] = asideNodes[k];
            nodes[to]->slot_ = int32_t(to);
        });
    // No node's store_ was ever set to the side store, as its records were only copies in transit,
    // so it can go now.
    aside->release();
    MultiContainer::resize(kept);
    // The store is cut to the array's new length before markBound, so that entries and records
    // match one to one again.
    store.truncate(kept);
    MultiContainer::resetChunks();
    markBound();
}

} // namespace morvellattice
