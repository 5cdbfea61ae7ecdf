#pragma once
// Fixed blocks of a fluid-element sequence, run on the worker pool, for
// passes whose result must not depend on the thread count: each block is
// handled by exactly one call, and the caller reduces the blocks' partial
// results in block order. The plan depends only on the element count:
// blocks of at least the plan's smallest block (minBlock unless given), at
// most maxBlocks of them, so that per-block records fit in a fixed array on
// the stack.
//
// Fewer than serialBelow elements (or the run's own bound) run on the
// calling thread, block after block, where waking the pool would cost more
// than the pass. The element
// order is the container's (creation order, ascending sequence number).
// run raises a worker's error on the calling thread once all participants
// have stopped (core/MultiContainer.h).

#include "core/MultiContainer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace morvellattice {

class JointBlocks {
public:
    static constexpr uint64_t minBlock = 256;
    static constexpr size_t maxBlocks = 64;
    static constexpr uint64_t serialBelow = 2048;

    // f(block, begin, end, data): elements [begin, end) of block number
    // block (0 .. size() - 1).
    using Function = void (*)(size_t block, uint64_t begin, uint64_t end, void* data);

    explicit JointBlocks(uint64_t smallestBlock = minBlock) : smallest_(std::max<uint64_t>(smallestBlock, 1)) {
        blocks_.setChunkSize(1);
    }

    // Blocks over count elements; nothing changes when count is planned
    // already. Returns the block count (0 for no elements).
    size_t plan(uint64_t count) {
        if (count == planned_ && (count == 0 || !blocks_.empty())) return blocks_.size();
        planned_ = count;
        blocks_.clear();
        const uint64_t length = std::max<uint64_t>(smallest_, (count + maxBlocks - 1) / maxBlocks);
        for (uint64_t b = 0; b < count; b += length)
            blocks_.push_back({b, std::min(count, b + length)});
        blocks_.resetChunks();
        return blocks_.size();
    }
    size_t size() const { return blocks_.size(); }

    // Every block once, threaded when the pool has threads and the plan
    // reaches poolFrom elements (below serialBelow: see
    // FluidJoint::frontPoolBound).
    void run(Function f, void* data, morvel::ThreadPool* pool, uint64_t poolFrom = serialBelow) {
        Call call{this, f, data};
        blocks_.run(&JointBlocks::forward, &call, planned_ >= poolFrom, pool);
    }

private:
    struct Block {
        uint64_t begin;
        uint64_t end;
    };
    using Container = morvel::MultiContainer<Block, std::vector<Block>>;
    struct Call {
        JointBlocks* self;
        Function f;
        void* data;
    };

    static void forward(Container::Iterator& first, Container::Iterator& last, uint32_t, uint32_t, void* data) {
        const Call& c = *static_cast<const Call*>(data);
        for (Container::Iterator it = first; it != last; ++it)
            c.f(size_t(it - c.self->blocks_.begin()), it->begin, it->end, c.data);
    }

    Container blocks_;
    uint64_t planned_ = 0;
    uint64_t smallest_;
};

} // namespace morvellattice
