#include "core/NodeArray.h"

#include <utility>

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
    // Copy every record first: a node's old slot may lie in the store that
    // is being replaced, and a node may sit at a slot another node needs.
    // A due gather belongs to the old indices: it is completed first.
    store_->completeGather();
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
