#include "mechanics/SpringGather.h"

#include "core/NodeArray.h"
#include "mechanics/SpringIncidence.h"

#include "worrin/Accumulator.h"

#include <cmath>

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

} // namespace

SpringGather::~SpringGather() { completeDue(); }

void SpringGather::completeDue() {
    if (!dueIn_) return;
    dueIn_->completeGather();
    dueIn_->release();
    dueIn_ = nullptr;
}

void SpringGather::beginPass(int64_t springCount, bool spin) {
    completeDue();
    const size_t n = size_t(springCount);
    spin_ = spin;
    if (forces_.size() != n) forces_.assign(n, DVect3());
    if (spin && moments_.size() != n) moments_.assign(n, Moments());
    if (!spin) {
        moments_.clear();
        moments_.shrink_to_fit();
    }
}

void SpringGather::gather(NodeArray& nodes, SpringIncidence& incidence, morvel::ThreadPool* pool) {
    if (nodes.empty()) return;
    nodes.bind();
    incidence.refresh(int64_t(nodes.size()));
    GatherPass pass;
    pass.begin = nodes.begin();
    pass.terms.offsets = incidence.offsets();
    pass.terms.entries = incidence.entries();
    pass.terms.forces = forces_.data();
    pass.terms.moments = spin_ ? moments_.data() : nullptr;
    pass.terms.nodeCount = int64_t(nodes.size());
    pass.store = &nodes.store();
    nodes.run(&gatherChunk, &pass, true, pool);
}

void SpringGather::defer(NodeArray& nodes, SpringIncidence& incidence) {
    completeDue();
    if (nodes.empty()) return;
    nodes.bind();
    incidence.refresh(int64_t(nodes.size()));
    GatherSlots terms;
    terms.offsets = incidence.offsets();
    terms.entries = incidence.entries();
    terms.forces = forces_.data();
    terms.moments = spin_ ? moments_.data() : nullptr;
    terms.nodeCount = int64_t(nodes.size());
    dueIn_ = &nodes.store();
    dueIn_->retain();
    dueIn_->deferGather(terms);
}

} // namespace morvellattice
