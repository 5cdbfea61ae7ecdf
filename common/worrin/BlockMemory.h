#pragma once
// Named fixed-block memory pool. Memory is taken from the system in blocks of
// blockSize bytes and handed out one object at a time, each size rounded up
// to the pool's granule (16 bytes, or 8 for a pool of objects aligned to 8 at
// most); released objects go back to a free list of their size class and are
// reused. Objects of 1024 bytes or more come from operator new. Thread safe.

#include "gorsk/CheapSpinLock.h"

#include <atomic>
#include <cstddef>
#include <new>
#include <string>
#include <vector>

namespace morvel {

class ThreadPool;

class BlockMemory {
public:
    // granule: 8 or 16 (std::invalid_argument otherwise).
    BlockMemory(std::size_t blockSize, std::string name, std::size_t granule = 16);
    ~BlockMemory();
    BlockMemory(const BlockMemory&) = delete;
    BlockMemory& operator=(const BlockMemory&) = delete;

    void* alloc(std::size_t bytes);
    // count objects of bytes each, out[0] .. out[count - 1], under one lock:
    // the same addresses as count calls of alloc in a row.
    void allocMany(std::size_t bytes, std::size_t count, void** out);
    void free(void* p, std::size_t bytes);
    // Objects of one size released from several threads at once, as free
    // calls in a set order would release them: each thread links the
    // objects of its stretch of that order with chainFreed(p, previous),
    // previous being the object of the stretch released before p (null for
    // its first), and the stretches then go back in order, one lock each,
    // by freeChained(first, last, count, bytes). The pool is left as the
    // count free calls, first to last, would leave it.
    static void chainFreed(void* p, void* previous) { ::new (p) FreeNode{static_cast<FreeNode*>(previous)}; }
    void freeChained(void* first, void* last, std::size_t count, std::size_t bytes);

    const std::string& name() const { return name_; }
    std::size_t blockSize() const { return blockSize_; }
    std::size_t granule() const { return granule_; }
    // Objects handed out and not yet released.
    std::size_t liveCount() const { return live_; }
    std::size_t blockCount() const { return blocks_.size(); }

    // With no object out, the blocks go back to the system and the pool
    // starts afresh (the next object takes a new block). A pool with objects
    // alive is left as it is. The blocks given back.
    std::size_t releaseIfEmpty();
    // releaseIfEmpty on every registered pool; the blocks given back. With
    // workers, their pages and then the blocks go back on the worker pool
    // (from the thread that runs its regions, outside a region).
    static std::size_t releaseEmptyPools(ThreadPool* workers = nullptr);

    // Faults in ahead of use, on pool's threads, the pages the next objects
    // take: the rest of the current block and a spare block that the pool
    // takes as its next one, so that the caller making them later does not
    // stop on a first touch of fresh memory. Contents are left alone (the
    // pages are populated, not written): objects made meanwhile are safe.
    // Nothing (one atomic load) before the pool's first block or once both
    // are resident, without pool threads, or where the system cannot
    // populate pages. Not from inside a pool region, nor beside
    // releaseIfEmpty.
    void populateAhead(ThreadPool* pool);

    // A pool registered under this name, or null.
    static BlockMemory* find(const std::string& name);

private:
    // A released object's first bytes: the next one of its free list.
    struct FreeNode {
        FreeNode* next;
    };
    static constexpr std::size_t kBlockAlign = 16;
    static constexpr std::size_t kPooledLimit = 1024; // smallest size taken from operator new
    static constexpr std::size_t kClasses = kPooledLimit / 8;

    // One object of a pooled size class, lock held: the newest released
    // one, else the next of the current block (a new block when it is
    // used up).
    void* takeLocked(std::size_t size, std::size_t cls);
    // A fresh block becomes the current one, lock held; std::bad_alloc
    // when the system has none to give.
    void newBlockLocked();
    // p onto the free list of its class, lock held.
    void releaseLocked(void* p, std::size_t cls);
    // With no object out, the blocks move to blocks, the spare block (or
    // null) to spare, and the pool starts afresh; true when they did.
    bool takeBlocksIfEmpty(std::vector<char*>& blocks, char*& spare);
    // A block from the system; std::bad_alloc when it has none.
    char* systemBlock() const;

    std::size_t blockSize_;
    std::size_t granule_;
    std::string name_;
    CheapSpinLock lock_;
    std::vector<char*> blocks_;
    char* cursor_ = nullptr;
    std::size_t left_ = 0;
    void* free_[kClasses] = {};
    std::size_t live_ = 0;
    char* spare_ = nullptr;         // a resident block, taken before a fresh one
    char* residentBlock_ = nullptr; // the current block once its rest is resident
    // Nothing for populateAhead: no block yet, or residentBlock_ is the
    // current block and spare_ is held.
    std::atomic<bool> settled_{true};
};

} // namespace morvel

// Declares operator new/delete of a class that comes from a named pool.
#define MORVEL_POOLED(pool)                                                                                            \
    static void* operator new(std::size_t n) { return (pool).alloc(n); }                                               \
    static void operator delete(void* p, std::size_t n) { (pool).free(p, n); }
