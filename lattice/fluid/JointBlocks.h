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
// than the pass. On a thread that leads a worker team (worrin/WorkerTeam.h,
// the fluid work beside the force pass) no pass takes the pool: a plan of
// two blocks or more from teamFrom elements runs on the team while it has
// helpers, any other on the calling thread. The element
// order is the container's (creation order, ascending sequence number).
// run raises a worker's error on the calling thread once all participants
// have stopped (core/MultiContainer.h).

#include "core/MultiContainer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace morvellattice {

class JointBlocks {
public:
    static constexpr uint64_t minBlock = 256;
    static constexpr size_t maxBlocks = 64;
    static constexpr uint64_t serialBelow = 2048;
    static constexpr uint64_t teamFrom = 1024;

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
        run(Phase{this, f, data, nullptr, nullptr}, pool, poolFrom);
    }

    // One pass of a chain: first, then then (when set), on each block of
    // blocks. besidePrevious: the pass reads nothing the phase before it
    // writes and writes nothing that phase reads or writes, so that in a
    // chain their blocks may run side by side.
    struct Phase {
        JointBlocks* blocks = nullptr;
        Function first = nullptr;
        void* firstData = nullptr;
        Function then = nullptr;
        void* thenData = nullptr;
        bool besidePrevious = false;
    };
    // One phase on its own blocks, as run: first, then then when set.
    static void run(const Phase& phase, morvel::ThreadPool* pool, uint64_t poolFrom = serialBelow);
    static constexpr size_t maxPhases = 4;
    // Passes of which each reads what the one before wrote, in one pool
    // region when the pool has threads and a plan reaches poolFrom
    // elements: a phase's blocks are claimed once every block of the phases
    // before is done (a thread that comes late finds nothing left), so the
    // values are those of the phases run one after the other; a phase
    // beside the one before it (besidePrevious) is claimed with it, and the
    // phase after both waits for both. Serially: phase after phase, block
    // after block. A block's failure stops the chain and is raised on the
    // calling thread. Exception for more than maxPhases phases.
    static void runChain(const Phase* phases, size_t count, morvel::ThreadPool* pool, uint64_t poolFrom);
    // Block b of the plan: f, then g when set.
    void runBlock(size_t b, Function f, void* data, Function g, void* gData) const {
        const Block& block = blocks_[b];
        f(b, block.begin, block.end, data);
        if (g) g(b, block.begin, block.end, gData);
    }
    uint64_t planned() const { return planned_; }

private:
    // Whether the phase runs on the team this thread leads; false without one.
    static bool runOnTeam(const Phase& phase);

    struct Block {
        uint64_t begin;
        uint64_t end;
    };
    using Container = morvel::MultiContainer<Block, std::vector<Block>>;
    static void forward(Container::Iterator& first, Container::Iterator& last, uint32_t, uint32_t, void* data) {
        const Phase& phase = *static_cast<const Phase*>(data);
        for (Container::Iterator it = first; it != last; ++it)
            phase.blocks->runBlock(size_t(it - phase.blocks->blocks_.begin()), phase.first, phase.firstData, phase.then,
                                   phase.thenData);
    }

    Container blocks_;
    uint64_t planned_ = 0;
    uint64_t smallest_;
};

// A block's value on its worker's stack while the block runs, swapped back
// at the block's end (a failure too): the values of neighbouring blocks
// (records, list headers) share cache lines, which a write per element
// would pass between the cores. A null shared value leaves value unused.
template <class T> class BlockLocal {
public:
    explicit BlockLocal(T* shared) : shared_(shared) {
        if (shared_) std::swap(value, *shared_);
    }
    explicit BlockLocal(T& shared) : BlockLocal(&shared) {}
    ~BlockLocal() {
        if (shared_) std::swap(value, *shared_);
    }
    BlockLocal(const BlockLocal&) = delete;
    BlockLocal& operator=(const BlockLocal&) = delete;
    T* shared() const { return shared_; }

    T value{};

private:
    T* shared_;
};

} // namespace morvellattice
