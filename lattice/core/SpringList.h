#pragma once
// The main lattice's springs. Holds pointers only; the lattice frees the
// springs through their pool.
//
// The list keeps the hot state of its springs in its SpringStore, record k
// for the spring at index k (BoundStoreSequence), so the force pass runs
// over plain arrays. A spring is bound to one list at a time.

#include "core/BoundStoreSequence.h"
#include "core/SpringML.h"
#include "core/SpringStore.h"

#include <new>
#include <vector>

namespace morvellattice {

class SpringList : public BoundStoreSequence<SpringList, SpringML, SpringStore> {
public:
    SpringList() = default;
    SpringList(const SpringList& o) = default;
    SpringList(SpringList&& o) = default;
    SpringList& operator=(const SpringList& o) = default;
    SpringList& operator=(SpringList&& o) = default;
    ~SpringList() override = default;

    // False without a process domain or for a null entry; otherwise whether
    // the spring's own index (its id, its position after the shrink) is at
    // or beyond the domain's count of own springs (-1: none is a ghost).
    virtual bool isGhost(const const_iterator& it) const;

    // Keeps, in their order, the springs whose flag in keep (one per entry)
    // is set; null entries go too. The kept springs' records move down
    // within the store, so the list stays bound without a copy of the
    // store; a spring that goes takes its record to its thread's nursery
    // store, as any spring outside a list. Exception, with nothing changed,
    // when keep does not hold one flag per entry.
    void keepInOrder(const std::vector<char>& keep);
    // As above, but a spring that goes is handed to destroy(SpringML*),
    // which ends it (deletes it), while it still holds its record here:
    // nothing is copied for it.
    // The springs that go are handed over in index order, all before the
    // kept records move (on the worker pool).
    template <typename Destroy> void keepInOrder(const std::vector<char>& keep, Destroy destroy) {
        requireKeepFlags(keep.size());
        bind();
        for (size_t i = 0; i < size(); ++i) {
            SpringML* spring = (*this)[i];
            if (!spring || keep[i]) continue;
            destroy(spring);
            (*this)[i] = nullptr;
        }
        keptInOrder(compactKept());
    }
    // Springs made in place on the worker pool: appendForMade(n) appends n
    // null entries with the records of new springs and takes a reference to
    // the store for each; makeAt(k, memory) then builds the spring of entry
    // k in memory (from the springs' pool, any thread, each entry once) and
    // enters it; endMade(first, n) gives back the references of the entries
    // left null. The list stays bound throughout.
    SpringML* makeAt(size_t k, void* memory) {
        SpringML* spring = ::new (memory) SpringML(store_, int32_t(k));
        (*this)[k] = spring;
        return spring;
    }
    void endMade(size_t first, size_t n);
    // Deletes the springs of entries [from, to) and nulls the entries, on
    // the worker pool. The springs' pool is left as deleting them in index
    // order leaves it (free list included), and the references they held on
    // the list's store go back with one count. With a spring of a spring
    // model among them (whose release of its state need not be thread
    // safe) they are deleted one by one, in index order.
    void deleteSprings(size_t from, size_t to);

    // The index of spring s in the bound list (the record it holds), -1
    // when s is not in it.
    int64_t indexOf(const SpringML* s) const {
        if (!s || s->store_ != store_ || size_t(s->slot_) >= size()) return -1;
        return (*this)[size_t(s->slot_)] == s ? int64_t(s->slot_) : -1;
    }
    // Whether spring k holds record k of the store (a null entry does).
    bool holdsRecord(int64_t k) const {
        const SpringML* s = (*this)[size_t(k)];
        return !s || (s->store_ == store_ && s->slot_ == k);
    }

private:
    friend class BoundStoreSequence<SpringList, SpringML, SpringStore>;
    static SpringStore* storeOf(const SpringML* spring) { return spring->store_; }
    static int64_t slotOf(const SpringML* spring) { return spring->slot_; }
    static void moveRecord(SpringML* spring, SpringStore* store, int64_t slot) { spring->moveTo(store, slot); }
    static void completePending(SpringStore&) {}

    void requireKeepFlags(size_t flags) const;
    // Moves the springs left (the entries not null) down to their ranks,
    // records with them; returns how many.
    size_t compactKept();
    // Ends keepInOrder with the first kept entries in place.
    void keptInOrder(size_t kept);
};

extern template class BoundStoreSequence<SpringList, SpringML, SpringStore>;

} // namespace morvellattice
