#include "core/SpringList.h"

#include "core/BlockPass.h"
#include "core/Compaction.h"
#include "core/PooledDelete.h"

#include "gorsk/Exception.h"

#include <typeinfo>
#include <utility>
#include <vector>

namespace morvellattice {

template class BoundStoreSequence<SpringList, SpringML, SpringStore>;

bool SpringList::isGhost(const const_iterator& it) const {
    const morvelxd::IMPIDomain* d = domain();
    if (!d || !*it) return false;
    const int64_t own = d->ownSpringCount();
    return own >= 0 && (*it)->id_ >= own;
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

void SpringList::endMade(size_t first, size_t n) {
    int64_t unmade = 0;
    for (size_t k = first; k < first + n; ++k)
        unmade += (*this)[k] ? 0 : 1;
    store_->release(unmade);
}

void SpringList::deleteSprings(size_t from, size_t to) {
    if (to <= from) return;
    // The null entries take default records at the next bind.
    markUnbound();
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

} // namespace morvellattice
