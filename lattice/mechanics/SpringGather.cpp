#include "mechanics/SpringGather.h"

#include "core/BlockPass.h"
#include "core/IMPIDomain.h"
#include "core/WideLanes.h"

#include "core/NodeArray.h"
#include "mechanics/SpringIncidence.h"

#include "worrin/Accumulator.h"
#include "worrin/SharedStore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace morvellattice {

namespace {

struct GatherPass {
    NodeArray::Iterator begin;
    GatherSlots terms;
    NodeStore* store = nullptr;
};

void gatherChunk(NodeArray::Iterator& first, NodeArray::Iterator& last, uint32_t, uint32_t, void* data) {
    const GatherPass& p = *static_cast<const GatherPass*>(data);
    const int64_t begin = first - p.begin, end = last - p.begin;
    // The slots of the node ahead are asked for while this node is summed.
    constexpr int64_t ahead = 2;
    for (int64_t i = begin; i < end; ++i) {
        if (i + ahead < end) gather::prefetchNode(p.terms, i + ahead);
        // The sums start where the law of motion left them.
        p.store->settleOwned(i);
        NodeStore::Sums& S = p.store->sums[size_t(i)];
        gather::addNode(p.terms, i, S.force, S.moment);
    }
}

// The nodes whose gather is still due.
void settleChunk(NodeArray::Iterator& first, NodeArray::Iterator& last, uint32_t, uint32_t, void* data) {
    const GatherPass& p = *static_cast<const GatherPass*>(data);
    const int64_t begin = first - p.begin, end = last - p.begin;
    for (int64_t i = begin; i < end; ++i)
        if (p.store->gatherDue(i)) p.store->settleOwned(i);
}

} // namespace

SpringGather::~SpringGather() {
    completeDue();
    if (held_) held_->release();
}

void SpringGather::appendPages(std::vector<PageSpan>& out) const {
    out.push_back(pagesOf(forces_));
    out.push_back(pagesOf(slots_));
    out.push_back(pagesOf(second_));
    out.push_back({secondMoments_.get(), secondCount_ * sizeof(DVect3)});
}

void SpringGather::releaseNodes() {
    completeDue();
    if (held_) held_->release();
    held_ = nullptr;
}

void SpringGather::completeDue(NodeArray& nodes, morvel::ThreadPool* pool) {
    if (!dueIn_) return;
    // Once the law of motion took the gather no node waits: no pool region.
    if (dueIn_->anyGatherDue() && nodes.isBound() && &nodes.store() == dueIn_ && !nodes.empty()) {
        GatherPass pass;
        pass.begin = nodes.begin();
        pass.store = dueIn_;
        nodes.run(&settleChunk, &pass, true, pool);
        dueIn_->gatherTaken();
    }
    completeDue();
}

void SpringGather::completeDue() {
    if (!dueIn_) return;
    dueIn_->completeGather();
    dueIn_ = nullptr;
}

void SpringGather::Free::operator()(DVect3* p) const { std::free(p); }

void SpringGather::beginPass(int64_t springCount, bool spin) {
    completeDue();
    const size_t n = size_t(springCount);
    // The workers of the last pass read these lines: stored where changed.
    morvel::storeChanged(spin_, spin);
    if (spin) {
        if (forces_.capacity() != 0) forces_ = decltype(forces_)();
        if (slots_.size() != n) assignOnPool(slots_, n, SpringSlot());
        if (second_.size() != n) second_.assign(n, 0);
        if (secondCount_ != n) {
            // calloc leaves the pages of a large buffer untouched until written.
            secondMoments_.reset(n ? static_cast<DVect3*>(std::calloc(n, sizeof(DVect3))) : nullptr);
            if (n && !secondMoments_) throw std::bad_alloc();
            secondCount_ = n;
        }
    } else {
        if (forces_.size() != n) forces_.assign(n, DVect3());
        slots_ = decltype(slots_)();
        second_ = decltype(second_)();
        secondMoments_.reset();
        secondCount_ = 0;
    }
    if (anySecond_.load(std::memory_order_relaxed)) anySecond_.store(false, std::memory_order_relaxed);
}

GatherSlots SpringGather::termsFor(const SpringIncidence& incidence, int64_t nodeCount) const {
    GatherSlots terms;
    terms.offsets = incidence.offsets();
    terms.entries = incidence.entries();
    if (spin_) {
        terms.springSlots = slots_.data();
        terms.wide = wideLanesAvailable();
        if (anySecond_.load(std::memory_order_relaxed)) {
            terms.second = second_.data();
            terms.secondMoments = secondMoments_.get();
        }
    } else {
        terms.forces = forces_.data();
    }
    terms.nodeCount = nodeCount;
    return terms;
}

void SpringGather::gather(NodeArray& nodes, SpringIncidence& incidence, morvel::ThreadPool* pool) {
    if (nodes.empty()) return;
    nodes.bind();
    incidence.refresh(int64_t(nodes.size()));
    GatherPass pass;
    pass.begin = nodes.begin();
    pass.terms = termsFor(incidence, int64_t(nodes.size()));
    pass.store = &nodes.store();
    nodes.run(&gatherChunk, &pass, true, pool);
}

void SpringGather::defer(NodeArray& nodes, SpringIncidence& incidence) {
    completeDue();
    if (nodes.empty()) {
        if (held_) held_->release();
        held_ = nullptr;
        return;
    }
    nodes.bind();
    incidence.refresh(int64_t(nodes.size()));
    // The store's reference is kept from pass to pass: no atomic update
    // per pass while the nodes stay in one store.
    if (held_ != &nodes.store()) {
        nodes.store().retain();
        if (held_) held_->release();
        held_ = &nodes.store();
    }
    dueIn_ = held_;
    // A split run's ghost copies past the exchanged ones end only ghost
    // springs, whose slots the pass leaves empty, and are not moved: their
    // sums are not gathered.
    int64_t due = int64_t(nodes.size());
    if (const morvelxd::IMPIDomain* domain = nodes.domain(); domain && domain->isInitialized())
        due = std::min(due, domain->localNodeCount());
    dueIn_->deferGather(termsFor(incidence, due));
}

} // namespace morvellattice
