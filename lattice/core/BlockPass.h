#pragma once
// A pass over the indices [0, count) in blocks claimed from a counter, on
// the worker pool when there is one (and more than one block), else on the
// calling thread. body(from, to) handles one block and returns the first
// index of it that failed, or count when none did; the pass returns the
// lowest such index over all blocks (count when nothing failed), the index
// a serial pass would have stopped at. Later indices of a failing block
// need not be handled: they cannot come first.
//
// The blocks may run in any order and on any thread, so body writes only
// the entries of its own block (results meant to be reduced go to a slot
// per block, read back in block order).

#include "worrin/ThreadPool.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace morvellattice {

// Indices per block for a pass over count: some 16 blocks per thread, and
// at least 4096 so that claiming a block stays cheap beside its work.
inline size_t blockFor(size_t count) {
    constexpr size_t minimumBlock = 4096;
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    const size_t threads = pool ? size_t(pool->getNumberOfThreads()) + 1 : 1;
    return std::max(minimumBlock, count / (16 * threads));
}

template <typename Body> struct BlockPass final : morvel::ThreadObject {
    BlockPass(size_t n, size_t b, Body& f) : count(n), block(b), body(f) { firstBad.store(n); }
    void run(uint32_t, uint32_t) override {
        for (;;) {
            const size_t from = nextBlock.fetch_add(1) * block;
            if (from >= count) return;
            const size_t bad = body(from, std::min(count, from + block));
            size_t seen = firstBad.load(std::memory_order_relaxed);
            while (bad < seen && !firstBad.compare_exchange_weak(seen, bad, std::memory_order_relaxed)) {
            }
        }
    }
    const size_t count, block;
    Body& body;
    std::atomic<size_t> nextBlock{0};
    std::atomic<size_t> firstBad;
};

template <typename Body> size_t runBlocks(size_t count, size_t block, Body body) {
    BlockPass<Body> pass(count, block, body);
    morvel::ThreadPool* const pool = morvel::ThreadPool::global_;
    if (pool && pool->getNumberOfThreads() > 0 && count > block)
        pool->runRegion(pass);
    else
        pass.run(0, 1);
    return pass.firstBad.load();
}

// Running totals by blocks of [0, count), block indices each: bases[b] is
// the sum of value(i) over the blocks before block b, bases.back() the whole
// sum. Each block is summed on the worker pool, the blocks' sums are added
// in block order.
template <typename Value> auto blockBases(size_t count, size_t block, Value value) {
    using T = std::decay_t<decltype(value(size_t(0)))>;
    const size_t blocks = (count + block - 1) / block;
    std::vector<T> bases(blocks + 1, T(0));
    runBlocks(count, block, [&](size_t from, size_t to) {
        T sum = T(0);
        for (size_t i = from; i < to; ++i)
            sum += value(i);
        bases[from / block + 1] = sum;
        return count;
    });
    for (size_t b = 0; b < blocks; ++b)
        bases[b + 1] += bases[b];
    return bases;
}

// v holding n copies of value, written on the worker pool: with an
// UntouchedAllocator the resize writes nothing, and the pages of a fresh
// buffer are first touched by the pass.
template <typename T, typename A> void assignOnPool(std::vector<T, A>& v, size_t n, const T& value) {
    v.clear();
    v.resize(n);
    T* const data = v.data();
    runBlocks(n, blockFor(n), [&](size_t from, size_t to) {
        std::fill(data + from, data + to, value);
        return n;
    });
}

// The entries of items (indexable, with size()) for which keep(entry)
// holds, in index order: found on the worker pool a list per block and
// joined in block order, so the result is the serial walk's.
template <typename Items, typename Keep> auto keptInOrder(const Items& items, Keep keep) {
    using T = std::decay_t<decltype(items[0])>;
    const size_t count = items.size();
    const size_t block = blockFor(count);
    std::vector<std::vector<T>> found((count + block - 1) / block);
    runBlocks(count, block, [&](size_t from, size_t to) {
        std::vector<T>& mine = found[from / block];
        for (size_t i = from; i < to; ++i)
            if (keep(items[i])) mine.push_back(items[i]);
        return count;
    });
    size_t total = 0;
    for (const std::vector<T>& part : found)
        total += part.size();
    std::vector<T> kept;
    kept.reserve(total);
    for (const std::vector<T>& part : found)
        kept.insert(kept.end(), part.begin(), part.end());
    return kept;
}

} // namespace morvellattice
