#pragma once
// The main lattice's springs. Holds pointers only; the lattice frees the
// springs through their pool.
//
// The list keeps the hot state of its springs in its SpringStore, record k
// for the spring at index k, so the force pass runs over plain arrays.
// push_back moves the spring's record there at once; other edits of the
// sequence (assign, insert, erase, writes through iterators or operator[])
// leave the springs where they are until bind(), which every pass over the
// store calls first. bind() notices a changed length or moved storage by
// itself; an edit that keeps both (a reordering in place) must be followed
// by resetChunks, orderChanged or elementsChanged, as the container requires
// anyway. Null entries get a default record. A spring is bound to one list
// at a time; a copy of a list holds the same pointers but binds none of them.

#include "core/MultiContainer.h"
#include "core/SpringML.h"
#include "core/SpringStore.h"

#include <new>
#include <vector>

namespace morvellattice {

class SpringList : public morvel::MultiContainer<SpringML> {
public:
    SpringList();
    SpringList(const SpringList& o);
    SpringList(SpringList&& o);
    SpringList& operator=(const SpringList& o);
    SpringList& operator=(SpringList&& o);
    ~SpringList() override;

    // False without a process domain or for a null entry; otherwise whether
    // the spring's own index (its id, its position after the shrink) is at
    // or beyond the domain's count of own springs (-1: none is a ghost).
    virtual bool isGhost(const const_iterator& it) const;

    // Appends spring and moves its record to the new index (spring may be null).
    void push_back(SpringML* spring);
    // Empties the sequence; the springs keep their values in the old store.
    void clear();
    // clear() for a list whose springs are gone: when the list holds the
    // old store's last reference, the store's pages go back to the system
    // on the worker pool first.
    void clearDropping();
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
    size_t appendForMade(size_t n);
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
    void reserve(size_t n);
    void resetChunks();
    void elementsChanged() override;
    void orderChanged() override;

    // Moves every spring's record to its index; nothing to do while bound,
    // and no record copied when every entry is a spring that holds the
    // record at its index already.
    void bind() {
        if (!isBound()) rebind();
    }
    bool isBound() const { return bound_ && boundSize_ == size() && boundData_ == (empty() ? nullptr : data()); }
    // The records, index for index; valid after bind() until the next edit.
    SpringStore& store() { return *store_; }
    const SpringStore& store() const { return *store_; }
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
    void rebind();
    void requireKeepFlags(size_t flags) const;
    // Moves the springs left (the entries not null) down to their ranks,
    // records with them; returns how many.
    size_t compactKept();
    // Ends keepInOrder with the first kept entries in place.
    void keptInOrder(size_t kept);
    void markBound() {
        bound_ = true;
        boundSize_ = size();
        boundData_ = empty() ? nullptr : data();
    }

    SpringStore* store_ = nullptr; // one reference held
    bool bound_ = true;
    size_t boundSize_ = 0;
    SpringML* const* boundData_ = nullptr;
};

} // namespace morvellattice
