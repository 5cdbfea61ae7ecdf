#include "core/SpringList.h"

#include "core/BlockPass.h"
#include "core/Compaction.h"
#include "core/PooledDelete.h"

#include "gorsk/Exception.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace morvellattice {

SpringList::SpringList() : store_(SpringStore::create()) {}

SpringList::SpringList(const SpringList& o) : MultiContainer(o), store_(SpringStore::create()), bound_(false) {}

SpringList::SpringList(SpringList&& o)
    : MultiContainer(std::move(o)), store_(o.store_), bound_(o.bound_), boundSize_(o.boundSize_),
      boundData_(o.boundData_) {
    o.store_ = SpringStore::create();
    o.markBound();
    o.bound_ = o.empty();
}

SpringList& SpringList::operator=(const SpringList& o) {
    if (this != &o) {
        MultiContainer::operator=(o);
        bound_ = false;
    }
    return *this;
}

SpringList& SpringList::operator=(SpringList&& o) {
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

SpringList::~SpringList() { store_->release(); }

bool SpringList::isGhost(const const_iterator& it) const {
    const morvelxd::IMPIDomain* d = domain();
    if (!d || !*it) return false;
    const int64_t own = d->ownSpringCount();
    return own >= 0 && (*it)->id_ >= own;
}

void SpringList::push_back(SpringML* spring) {
    const bool wasBound = isBound();
    MultiContainer::push_back(spring);
    if (!wasBound || int64_t(size()) - 1 != store_->size()) {
        bound_ = false;
        return;
    }
    if (spring) {
        store_->appendCopy(*spring->store_, spring->slot_);
        spring->moveTo(store_, store_->size() - 1);
    } else {
        store_->appendNew();
    }
    markBound();
}

void SpringList::clear() {
    MultiContainer::clear();
    store_->release();
    store_ = SpringStore::create();
    markBound();
}

void SpringList::clearDropping() {
    store_->releasePagesBeforeDrop();
    clear();
}

void SpringList::keepInOrder(const std::vector<char>& keep) {
    keepInOrder(keep, [this](SpringML* spring) {
        // Bound: the spring holds record slot_ of this store.
        SpringStore* nursery = SpringStore::nursery();
        spring->moveTo(nursery, nursery->appendCopy(*store_, spring->slot_));
    });
}

void SpringList::requireKeepFlags(size_t flags) const {
    if (flags != size())
        throw Exception("SpringList::keepInOrder: %1 keep flags for %2 springs", uint64_t(flags), uint64_t(size()));
}

size_t SpringList::compactKept() {
    SpringML** const springs = data();
    SpringStore& store = *store_;
    SpringStore* aside = SpringStore::create();
    std::vector<SpringML*> asideSprings;
    const size_t kept = compactInPlace(
        size(), [&](size_t i) { return springs[i] != nullptr; },
        [&](size_t to, size_t from) {
            store.copyWithin(int64_t(to), int64_t(from));
            springs[to] = springs[from];
            springs[to]->slot_ = int32_t(to);
        },
        [&](size_t count) {
            aside->appendNew(count);
            asideSprings.assign(count, nullptr);
        },
        [&](size_t k, size_t from) {
            aside->copyFrom(int64_t(k), store, int64_t(from));
            asideSprings[k] = springs[from];
        },
        [&](size_t to, size_t k) {
            store.copyFrom(int64_t(to), *aside, int64_t(k));
            springs[to] = asideSprings[k];
            springs[to]->slot_ = int32_t(to);
        });
    aside->release();
    return kept;
}

void SpringList::keptInOrder(size_t kept) {
    MultiContainer::resize(kept);
    store_->truncate(kept);
    MultiContainer::resetChunks();
    markBound();
}

size_t SpringList::appendForMade(size_t n) {
    bind();
    const size_t first = size();
    store_->appendNew(n);
    MultiContainer::resize(first + n, nullptr);
    store_->retain(int64_t(n));
    markBound();
    return first;
}

void SpringList::endMade(size_t first, size_t n) {
    int64_t unmade = 0;
    for (size_t k = first; k < first + n; ++k)
        unmade += (*this)[k] ? 0 : 1;
    store_->release(unmade);
}

void SpringList::deleteSprings(size_t from, size_t to) {
    if (to <= from) return;
    // The null entries take default records at the next bind.
    bound_ = false;
    SpringStore* const mine = store_;
    // A kind of spring derived from SpringML goes by its own destructor and
    // size, and a spring model's release of its state need not be thread
    // safe: with either among the springs, they go one by one.
    const auto plain = [](const SpringML* s) {
        return typeid(*s) == typeid(SpringML) && !(s->kindMask() & SpringStore::Model);
    };
    mine->release(deletePooled(data() + from, to - from, Spring::pool(), plain, [mine](SpringML* spring) {
        if (spring->store_ != mine) return false;
        spring->store_ = nullptr;
        return true;
    }));
}

void SpringList::reserve(size_t n) {
    const bool wasBound = isBound();
    MultiContainer::reserve(n);
    store_->reserve(n);
    if (wasBound) markBound();
}

void SpringList::resetChunks() {
    MultiContainer::resetChunks();
    bound_ = false;
}

void SpringList::elementsChanged() {
    MultiContainer::elementsChanged();
    bound_ = false;
}

void SpringList::orderChanged() {
    MultiContainer::orderChanged();
    bound_ = false;
}

void SpringList::rebind() {
    // An edit that left every spring at the index of its record (a plan
    // reset, an order reported unchanged) needs no copy; a null entry
    // always gets a fresh default record.
    if (store_->size() == int64_t(size())) {
        SpringML* const* springs = data();
        const size_t n = size();
        const SpringStore* const mine = store_;
        if (runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
                for (size_t i = from; i < to; ++i)
                    if (!springs[i] || springs[i]->store_ != mine || size_t(springs[i]->slot_) != i) return i;
                return n;
            }) == n) {
            markBound();
            return;
        }
    }
    // Copy every record first: a spring's old slot may lie in the store
    // that is being replaced, and a spring may sit at a slot another needs.
    SpringStore* fresh = SpringStore::create();
    fresh->reserve(size());
    for (SpringML* spring : *this) {
        if (spring)
            fresh->appendCopy(*spring->store_, spring->slot_);
        else
            fresh->appendNew();
    }
    for (size_t i = 0; i < size(); ++i)
        if (SpringML* spring = (*this)[i]) spring->moveTo(fresh, int64_t(i));
    store_->release();
    store_ = fresh;
    markBound();
}

} // namespace morvellattice
