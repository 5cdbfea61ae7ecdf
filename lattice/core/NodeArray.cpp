#include "core/NodeArray.h"

#include "core/BlockPass.h"
#include "core/Compaction.h"
#include "core/PooledDelete.h"

#include "gorsk/Exception.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace morvellattice {

NodeArray::NodeArray() : store_(NodeStore::create()) {}

NodeArray::NodeArray(const NodeArray& o) : MultiContainer(o), store_(NodeStore::create()), bound_(false) {}

NodeArray::NodeArray(NodeArray&& o)
    : MultiContainer(std::move(o)), store_(o.store_), bound_(o.bound_), boundSize_(o.boundSize_),
      boundData_(o.boundData_) {
    o.store_ = NodeStore::create();
    o.markBound();
    o.bound_ = o.empty();
}

NodeArray& NodeArray::operator=(const NodeArray& o) {
    if (this != &o) {
        MultiContainer::operator=(o);
        bound_ = false;
    }
    return *this;
}

NodeArray& NodeArray::operator=(NodeArray&& o) {
    if (this != &o) {
        MultiContainer::operator=(std::move(o));
        std::swap(store_, o.store_);
        bound_ = o.bound_;
        boundSize_ = o.boundSize_;
        boundData_ = o.boundData_;
        o.bound_ = false;
    }
    return *this;
}

NodeArray::~NodeArray() { store_->release(); }

bool NodeArray::isGhost(const const_iterator& it) const {
    const morvelxd::IMPIDomain* d = domain();
    if (!d) return false;
    return int64_t(it - cbegin()) >= d->localNodeCount();
}

void NodeArray::push_back(Node* node) {
    const bool wasBound = isBound();
    MultiContainer::push_back(node);
    if (!wasBound) {
        bound_ = false;
        return;
    }
    if (int64_t(size()) - 1 != store_->size()) {
        bound_ = false;
        return;
    }
    if (node) {
        store_->appendCopy(*node->store_, node->slot_);
        node->moveTo(store_, store_->size() - 1);
    } else {
        store_->appendNew();
    }
    markBound();
}

void NodeArray::clear() {
    store_->completeGather();
    MultiContainer::clear();
    store_->release();
    store_ = NodeStore::create();
    markBound();
}

void NodeArray::clearDropping() {
    store_->completeGather();
    store_->releasePagesBeforeDrop();
    clear();
}

void NodeArray::deleteNodes(size_t from, size_t to) {
    if (to <= from) return;
    // The null entries take default records at the next bind.
    bound_ = false;
    NodeStore* const mine = store_;
    mine->release(deletePooled(
        data() + from, to - from, Node::pool(), [](const Node* node) { return typeid(*node) == typeid(Node); },
        [mine](Node* node) {
            if (node->store_ != mine) return false;
            node->store_ = nullptr;
            return true;
        }));
}

size_t NodeArray::appendForMade(size_t n) {
    bind();
    const size_t first = size();
    store_->appendNew(n);
    MultiContainer::resize(first + n, nullptr);
    store_->retain(int64_t(n));
    markBound();
    return first;
}

void NodeArray::keepInOrder(const std::vector<char>& keep, void (*destroy)(Node*)) {
    const size_t n = size();
    if (keep.size() != n)
        throw Exception("NodeArray::keepInOrder: %1 keep flags for %2 nodes", uint64_t(keep.size()), uint64_t(n));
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
    const size_t kept = compactInPlace(
        n, [&](size_t i) { return keep[i] != 0; },
        [&](size_t to, size_t from) {
            store.copySettled(int64_t(to), store, int64_t(from));
            nodes[to] = nodes[from];
            nodes[to]->slot_ = int64_t(to);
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
            nodes[to]->slot_ = int64_t(to);
        });
    aside->release();
    MultiContainer::resize(kept);
    store.truncate(kept);
    MultiContainer::resetChunks();
    markBound();
}

void NodeArray::reserve(size_t n) {
    const bool wasBound = isBound();
    MultiContainer::reserve(n);
    store_->reserve(n);
    if (wasBound) markBound();
}

void NodeArray::resetChunks() {
    MultiContainer::resetChunks();
    bound_ = false;
}

void NodeArray::elementsChanged() {
    MultiContainer::elementsChanged();
    bound_ = false;
}

void NodeArray::orderChanged() {
    MultiContainer::orderChanged();
    bound_ = false;
}

void NodeArray::rebind() {
    // An edit that left every node at the index of its record (a plan
    // reset) needs no copy; a null entry always gets a fresh record.
    // Otherwise copy every record first: a node's old slot may lie in the
    // store that is being replaced, and a node may sit at a slot another
    // node needs. A due gather belongs to the old indices: it is completed
    // first.
    store_->completeGather();
    if (store_->size() == int64_t(size())) {
        Node* const* nodes = data();
        const size_t n = size();
        const NodeStore* const mine = store_;
        if (runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
                for (size_t i = from; i < to; ++i)
                    if (!nodes[i] || nodes[i]->store_ != mine || nodes[i]->slot_ != int64_t(i)) return i;
                return n;
            }) == n) {
            markBound();
            return;
        }
    }
    NodeStore* fresh = NodeStore::create();
    fresh->reserve(size());
    for (Node* node : *this) {
        if (node)
            fresh->appendCopy(*node->store_, node->slot_);
        else
            fresh->appendNew();
    }
    for (size_t i = 0; i < size(); ++i)
        if (Node* node = (*this)[i]) node->moveTo(fresh, int64_t(i));
    store_->release();
    store_ = fresh;
    markBound();
}

} // namespace morvellattice
