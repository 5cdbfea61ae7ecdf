#pragma once
// Compaction in place on the worker pool: the kept entries of [0, count)
// move down to their rank among the kept ones, in their order, where a
// serial walk moving entry i to its rank would leave them.
//
// The ranks come from per-block counts of kept entries and their prefix
// sums. Within a block the kept entries move in order, each at or below its
// own index, so a move never overwrites an entry of its block not yet read.
// The first kept entries of a block may land below the block's first index
// (at most as many as were dropped before it), over entries an earlier block
// may still have to read: those are put aside first and written once every
// block has moved its own.
//
// keep(i): whether entry i stays. move(to, from), to < from: entry from
// over entry to. stash(n): room for n put-aside entries, called once before
// any put. put(k, from): entry from into put-aside slot k. take(to, k):
// put-aside slot k into entry to. Each entry is moved at most once, by one
// thread; move, put and take touch only the entries they are given.
// Returns the number of kept entries.

#include "core/BlockPass.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace morvellattice {

template <typename Keep, typename Move, typename Stash, typename Put, typename Take>
size_t compactInPlace(size_t count, Keep keep, Move move, Stash stash, Put put, Take take) {
    if (count == 0) return 0;
    const size_t block = blockFor(count);
    const size_t blocks = (count + block - 1) / block;
    // rank[b]: kept entries before block b.
    const std::vector<size_t> rank = blockBases(count, block, [&](size_t i) { return size_t(keep(i) ? 1 : 0); });
    // firstPut[b]: put-aside slots of the blocks before b; block b puts
    // aside its kept entries whose rank is below its first index.
    std::vector<size_t> firstPut(blocks + 1, 0);
    for (size_t b = 0; b < blocks; ++b)
        firstPut[b + 1] = firstPut[b] + std::min(rank[b + 1] - rank[b], b * block - rank[b]);
    stash(firstPut[blocks]);
    runBlocks(count, block, [&](size_t from, size_t to) {
        size_t k = rank[from / block];
        size_t slot = firstPut[from / block];
        for (size_t i = from; i < to; ++i) {
            if (!keep(i)) continue;
            if (k < from)
                put(slot++, i);
            else if (k != i)
                move(k, i);
            ++k;
        }
        return count;
    });
    runBlocks(blocks, 1, [&](size_t from, size_t to) {
        for (size_t b = from; b < to; ++b)
            for (size_t j = 0; j < firstPut[b + 1] - firstPut[b]; ++j)
                take(rank[b] + j, firstPut[b] + j);
        return blocks;
    });
    return rank[blocks];
}

} // namespace morvellattice
