#pragma once
// The container code NodeArray and SpringList share: a sequence of element
// pointers whose elements keep their hot state in one store, record i for
// the element at index i, so per-element passes run over plain arrays.
//
// push_back moves the element's record there at once; other edits of the
// sequence leave the elements where they are until bind(), which every pass
// over the store calls first. bind() notices a changed length or moved
// storage by itself; an edit that keeps both (a reordering in place) must be
// followed by resetChunks, orderChanged or elementsChanged. Null entries get
// a default record. A copy holds the same pointers but binds none of them.
//
// Derived (the container, a friend of its element) supplies, as static
// members this base may call: storeOf(e) and slotOf(e), the record an
// element holds; moveRecord(e, store, slot), which hands it record slot of
// store; completePending(store), which completes work the store has due for
// its current indices before they change. All are inline: bind() and the
// passes see no virtual call and no indirection per element.

#include "core/BlockPass.h"
#include "core/MultiContainer.h"

#include <cstddef>
#include <cstdint>
#include <utility>

namespace morvellattice {

template <typename Derived, typename Element, typename Store>
class BoundStoreSequence : public morvel::MultiContainer<Element> {
    using Container = morvel::MultiContainer<Element>;

public:
    ~BoundStoreSequence() override;

    // Appends element and moves its record to the new index (element may be null).
    void push_back(Element* element);
    // Empties the sequence; the elements keep their values in the old store.
    void clear();
    // clear() for a sequence whose elements are gone: when it holds the old
    // store's last reference, the store's pages go back to the system on the
    // worker pool first.
    void clearDropping();
    // Elements made in place: appends n null entries with the records of new
    // elements and takes a reference to the store for each; returns the
    // first new index.
    size_t appendForMade(size_t n);
    void reserve(size_t n);
    void resetChunks();
    void elementsChanged() override;
    void orderChanged() override;

    // Moves every element's record to its index; nothing to do while bound,
    // and no record copied when every entry holds the record at its index.
    void bind() {
        if (!isBound()) rebind();
    }
    bool isBound() const {
        return bound_ && boundSize_ == this->size() && boundData_ == (this->empty() ? nullptr : this->data());
    }
    // The records, index for index; valid after bind() until the next edit.
    Store& store() { return *store_; }
    const Store& store() const { return *store_; }

protected:
    BoundStoreSequence();
    BoundStoreSequence(const BoundStoreSequence& o);
    BoundStoreSequence(BoundStoreSequence&& o);
    BoundStoreSequence& operator=(const BoundStoreSequence& o);
    BoundStoreSequence& operator=(BoundStoreSequence&& o);

    void markBound() {
        bound_ = true;
        boundSize_ = this->size();
        boundData_ = this->empty() ? nullptr : this->data();
    }
    void markUnbound() { bound_ = false; }

    Store* store_ = nullptr; // one reference held

private:
    void rebind();

    bool bound_ = true;
    size_t boundSize_ = 0;
    Element* const* boundData_ = nullptr;
};

// Out of line: NodeArray.cpp and SpringList.cpp instantiate them, so that
// a pass that binds first inlines no more than the bound test.
template <typename Derived, typename Element, typename Store>
BoundStoreSequence<Derived, Element, Store>::~BoundStoreSequence() {
    store_->release();
}

template <typename Derived, typename Element, typename Store>
void BoundStoreSequence<Derived, Element, Store>::push_back(Element* element) {
    const bool wasBound = isBound();
    Container::push_back(element);
    if (!wasBound || int64_t(this->size()) - 1 != store_->size()) {
        bound_ = false;
        return;
    }
    if (element) {
        Derived::moveRecord(element, store_, store_->appendCopy(*Derived::storeOf(element), Derived::slotOf(element)));
    } else {
        store_->appendNew();
    }
    markBound();
}

template <typename Derived, typename Element, typename Store>
void BoundStoreSequence<Derived, Element, Store>::clear() {
    Derived::completePending(*store_);
    Container::clear();
    store_->release();
    store_ = Store::create();
    markBound();
}

template <typename Derived, typename Element, typename Store>
void BoundStoreSequence<Derived, Element, Store>::clearDropping() {
    Derived::completePending(*store_);
    store_->releasePagesBeforeDrop();
    clear();
}

template <typename Derived, typename Element, typename Store>
size_t BoundStoreSequence<Derived, Element, Store>::appendForMade(size_t n) {
    bind();
    const size_t first = this->size();
    store_->appendNew(n);
    Container::resize(first + n, nullptr);
    store_->retain(int64_t(n));
    markBound();
    return first;
}

template <typename Derived, typename Element, typename Store>
void BoundStoreSequence<Derived, Element, Store>::reserve(size_t n) {
    const bool wasBound = isBound();
    Container::reserve(n);
    store_->reserve(n);
    if (wasBound) markBound();
}

template <typename Derived, typename Element, typename Store>
void BoundStoreSequence<Derived, Element, Store>::resetChunks() {
    Container::resetChunks();
    bound_ = false;
}

template <typename Derived, typename Element, typename Store>
void BoundStoreSequence<Derived, Element, Store>::elementsChanged() {
    Container::elementsChanged();
    bound_ = false;
}

template <typename Derived, typename Element, typename Store>
void BoundStoreSequence<Derived, Element, Store>::orderChanged() {
    Container::orderChanged();
    bound_ = false;
}

template <typename Derived, typename Element, typename Store>
BoundStoreSequence<Derived, Element, Store>::BoundStoreSequence() : store_(Store::create()) {}

template <typename Derived, typename Element, typename Store>
BoundStoreSequence<Derived, Element, Store>::BoundStoreSequence(const BoundStoreSequence& o)
    : Container(o), store_(Store::create()), bound_(false) {}

template <typename Derived, typename Element, typename Store>
BoundStoreSequence<Derived, Element, Store>::BoundStoreSequence(BoundStoreSequence&& o)
    : Container(std::move(o)), store_(o.store_), bound_(o.bound_), boundSize_(o.boundSize_), boundData_(o.boundData_) {
    o.store_ = Store::create();
    o.markBound();
    o.bound_ = o.empty();
}

template <typename Derived, typename Element, typename Store>
BoundStoreSequence<Derived, Element, Store>&
BoundStoreSequence<Derived, Element, Store>::operator=(const BoundStoreSequence& o) {
    if (this != &o) {
        Container::operator=(o);
        bound_ = false;
    }
    return *this;
}

template <typename Derived, typename Element, typename Store>
BoundStoreSequence<Derived, Element, Store>&
BoundStoreSequence<Derived, Element, Store>::operator=(BoundStoreSequence&& o) {
    if (this != &o) {
        Container::operator=(std::move(o));
        std::swap(store_, o.store_);
        bound_ = o.bound_;
        boundSize_ = o.boundSize_;
        boundData_ = o.boundData_;
        o.bound_ = false;
    }
    return *this;
}

template <typename Derived, typename Element, typename Store>
void BoundStoreSequence<Derived, Element, Store>::rebind() {
    // An edit that left every element at the index of its record (a plan
    // reset, an order reported unchanged) needs no copy; a null entry
    // always gets a fresh record. Work due for the old indices is
    // completed first.
    Derived::completePending(*store_);
    const size_t n = this->size();
    if (store_->size() == int64_t(n)) {
        Element* const* elements = this->data();
        const Store* const mine = store_;
        if (runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
                for (size_t i = from; i < to; ++i)
                    if (!elements[i] || Derived::storeOf(elements[i]) != mine ||
                        Derived::slotOf(elements[i]) != int64_t(i))
                        return i;
                return n;
            }) == n) {
            markBound();
            return;
        }
    }
    // Copy every record first: an element's old slot may lie in the store
    // that is being replaced, and an element may sit at a slot another
    // one needs.
    Store* fresh = Store::create();
    fresh->reserve(n);
    for (Element* element : *this) {
        if (element)
            fresh->appendCopy(*Derived::storeOf(element), Derived::slotOf(element));
        else
            fresh->appendNew();
    }
    for (size_t i = 0; i < n; ++i)
        if (Element* element = (*this)[i]) Derived::moveRecord(element, fresh, int64_t(i));
    store_->release();
    store_ = fresh;
    markBound();
}

} // namespace morvellattice
