// A chain of block passes in one pool region (JointBlocks::runChain).

#include "fluid/JointBlocks.h"

#include "gorsk/Exception.h"
#include "worrin/SpinWait.h"
#include "worrin/ThreadPool.h"
#include "worrin/WorkerTeam.h"

#include <atomic>

namespace morvellattice {

namespace {

// The chain's stages: a phase and the phases beside it after it
// (Phase::besidePrevious). Participant m of n takes the m-th of n runs of
// neighbouring blocks of each phase of a stage first, so that from step to
// step a block's elements are written by the same core, then any block of
// the stage still left, from the last; it moves on to the next stage once
// every block of this one is done.
struct ChainRegion : morvel::ThreadObject {
    const JointBlocks::Phase* phases = nullptr;
    size_t count = 0;
    size_t blocks[JointBlocks::maxPhases] = {};
    // Each phase's claims and done count on lines of their own: the
    // participants wait on one stage's counts while they take the next.
    struct alignas(64) PhaseState {
        std::atomic<size_t> done{0};
        std::atomic<bool> taken[JointBlocks::maxBlocks];
    };
    PhaseState state[JointBlocks::maxPhases];
    std::atomic<bool> failed{false};

    void run(uint32_t participant, uint32_t participants) override {
        for (size_t first = 0, before = 0; first < count;) {
            size_t last = first + 1;
            while (last < count && phases[last].besidePrevious)
                ++last;
            if (first > 0 && !awaitPhases(before, first)) return;
            for (size_t p = first; p < last; ++p) {
                const size_t n = blocks[p];
                for (size_t b = n * participant / participants, end = n * (participant + 1) / participants; b < end;
                     ++b)
                    take(p, b);
            }
            for (size_t p = first; p < last; ++p)
                for (size_t b = blocks[p]; b-- > 0;)
                    take(p, b);
            before = first;
            first = last;
        }
    }

    void take(size_t p, size_t b) {
        std::atomic<bool>& taken = state[p].taken[b];
        if (taken.load(std::memory_order_relaxed) || taken.exchange(true, std::memory_order_acq_rel)) return;
        const JointBlocks::Phase& phase = phases[p];
        try {
            phase.blocks->runBlock(b, phase.first, phase.firstData, phase.then, phase.thenData);
        } catch (...) {
            failed.store(true, std::memory_order_relaxed);
            throw;
        }
        state[p].done.fetch_add(1, std::memory_order_release);
    }

    // Every block of phases [first, last) done; false when a block failed.
    bool awaitPhases(size_t first, size_t last) {
        for (size_t p = first; p < last; ++p)
            for (morvel::SpinWait wait; state[p].done.load(std::memory_order_acquire) < blocks[p]; wait.pause())
                if (failed.load(std::memory_order_relaxed)) return false;
        return true;
    }
};

// A phase's blocks on the leader and helpers of a team: member m of n
// takes the m-th of n runs of neighbouring blocks first, so that a block's
// joints stay in one core's cache from pass to pass while the team stands
// and few neighbours lie in another's, then any block still left, from the
// last.
struct TeamPhase : morvel::ThreadObject {
    const JointBlocks::Phase* phase = nullptr;
    size_t blocks = 0;
    std::atomic<bool> taken[JointBlocks::maxBlocks];

    void run(uint32_t member, uint32_t members) override {
        for (size_t b = blocks * member / members, end = blocks * (member + 1) / members; b < end; ++b)
            take(b);
        for (size_t b = blocks; b-- > 0;)
            take(b);
    }
    void take(size_t b) {
        if (taken[b].load(std::memory_order_relaxed) || taken[b].exchange(true, std::memory_order_acq_rel)) return;
        phase->blocks->runBlock(b, phase->first, phase->firstData, phase->then, phase->thenData);
    }
};

} // namespace

bool JointBlocks::runOnTeam(const Phase& phase) {
    morvel::WorkerTeam* team = morvel::WorkerTeam::current();
    if (!team) return false;
    JointBlocks& self = *phase.blocks;
    if (self.planned_ >= teamFrom && self.size() > 1 && team->helpers() > 0) {
        TeamPhase unit;
        unit.phase = &phase;
        unit.blocks = self.size();
        for (size_t b = 0; b < unit.blocks; ++b)
            unit.taken[b].store(false, std::memory_order_relaxed);
        team->run(unit);
    } else {
        self.blocks_.run(&JointBlocks::forward, const_cast<Phase*>(&phase), false, nullptr);
    }
    return true;
}

void JointBlocks::run(const Phase& phase, morvel::ThreadPool* pool, uint64_t poolFrom) {
    if (runOnTeam(phase)) return;
    JointBlocks& self = *phase.blocks;
    self.blocks_.run(&JointBlocks::forward, const_cast<Phase*>(&phase), self.planned_ >= poolFrom, pool);
}

void JointBlocks::runChain(const Phase* phases, size_t count, morvel::ThreadPool* pool, uint64_t poolFrom) {
    if (count > maxPhases)
        throw Exception("JointBlocks::runChain: %1 phases, more than %2", int(count), int(maxPhases));
    bool threaded = false;
    for (size_t p = 0; p < count; ++p)
        threaded = threaded || phases[p].blocks->planned() >= poolFrom;
    // On a team the phases one after the other, each on its own.
    if (morvel::WorkerTeam::current()) threaded = false;
    if (!threaded || !pool || pool->getNumberOfThreads() == 0) {
        for (size_t p = 0; p < count; ++p)
            run(phases[p], nullptr);
        return;
    }
    ChainRegion region;
    region.phases = phases;
    region.count = count;
    for (size_t p = 0; p < count; ++p) {
        region.blocks[p] = phases[p].blocks->size();
        for (size_t b = 0; b < region.blocks[p]; ++b)
            region.state[p].taken[b].store(false, std::memory_order_relaxed);
    }
    pool->runRegion(region);
}

} // namespace morvellattice
