#pragma once
// Deletes the pool-allocated objects items[0, n) of a node array or spring
// list, nulling their entries. When every one is plain (plain(p): exactly
// type T, and nothing in it that must be released one at a time) they are
// destroyed in blocks on the worker pool and their memory goes back to pool
// as chains in index order, block after block, which leaves the pool's free
// lists as deleting them one by one in index order would. Otherwise they
// are deleted one by one on the calling thread.
//
// detach(p) takes a plain object off its store and says whether it held a
// reference on the container's own store; the references so dropped are
// returned, for the container to release at once (0 after one-by-one
// deletes, whose destructors release their own).

#include "core/BlockPass.h"

#include "worrin/BlockMemory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace morvellattice {

template <typename T, typename Plain, typename Detach>
int64_t deletePooled(T** items, size_t n, morvel::BlockMemory& pool, Plain plain, Detach detach) {
    if (n == 0) return 0;
    const size_t block = blockFor(n);
    const bool allPlain = runBlocks(n, block, [&](size_t a, size_t b) {
                              for (size_t i = a; i < b; ++i)
                                  if (items[i] && !plain(items[i])) return i;
                              return n;
                          }) == n;
    if (!allPlain) {
        for (size_t i = 0; i < n; ++i) {
            delete items[i];
            items[i] = nullptr;
        }
        return 0;
    }
    struct Freed {
        void* first = nullptr;
        void* last = nullptr;
        size_t count = 0;
        int64_t references = 0;
    };
    std::vector<Freed> blocks((n + block - 1) / block);
    runBlocks(n, block, [&](size_t a, size_t b) {
        Freed& freed = blocks[a / block];
        for (size_t i = a; i < b; ++i) {
            T* const item = items[i];
            if (!item) continue;
            items[i] = nullptr;
            if (detach(item)) ++freed.references;
            item->T::~T();
            morvel::BlockMemory::chainFreed(item, freed.last);
            if (!freed.first) freed.first = item;
            freed.last = item;
            ++freed.count;
        }
        return n;
    });
    int64_t references = 0;
    for (const Freed& freed : blocks) {
        pool.freeChained(freed.first, freed.last, freed.count, sizeof(T));
        references += freed.references;
    }
    return references;
}

} // namespace morvellattice
