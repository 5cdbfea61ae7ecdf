#include "mechanics/SpringGather.h"

#include "core/NodeArray.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <cmath>
#include <limits>

namespace morvellattice {

namespace {

struct GatherPass {
    NodeArray::Iterator begin;
    const int64_t* offsets = nullptr;
    const uint32_t* entries = nullptr;
    const DVect3* forces = nullptr;
    const SpringGather::Moments* moments = nullptr;
    NodeStore::Sums* sums = nullptr;
};

// Term of entry e for component a: +F or -F of the entry's spring.
inline double forceTerm(const DVect3* forces, uint32_t e, int a) {
    const double f = forces[e >> 1][a];
    return (e & 1) ? f : -f;
}

inline double momentTerm(const SpringGather::Moments* moments, uint32_t e, int a) {
    const SpringGather::Moments& m = moments[e >> 1];
    return (e & 1) ? m.end2[a] : m.end1[a];
}

// sum of term(e, a) over [first, last) into acc, in the accumulator's mode.
template <typename Term>
inline void addTerms(morvel::Accumulator& acc, const uint32_t* first, const uint32_t* last, int a, Term term) {
    const double scale = acc.scale();
    if (scale > 0.0) {
        int64_t u = 0;
        for (const uint32_t* e = first; e != last; ++e)
            u = morvel::Accumulator::addUnits(u, morvel::Accumulator::units(term(*e, a), scale));
        acc.accumulateUnits(u);
        return;
    }
    // Neumaier: s + c carries the rounding lost in s.
    double s = 0.0, c = 0.0;
    for (const uint32_t* e = first; e != last; ++e) {
        const double v = term(*e, a);
        const double t = s + v;
        c += std::fabs(s) >= std::fabs(v) ? (s - t) + v : (v - t) + s;
        s = t;
    }
    acc += s + c;
}

void gatherChunk(NodeArray::Iterator& first, NodeArray::Iterator& last, uint32_t, uint32_t, void* data) {
    const GatherPass& p = *static_cast<const GatherPass*>(data);
    const int64_t begin = first - p.begin, end = last - p.begin;
    const int64_t* const offsets = p.offsets;
    const uint32_t* const entries = p.entries;
    const DVect3* const forces = p.forces;
    const SpringGather::Moments* const moments = p.moments;
    auto force = [forces](uint32_t e, int a) { return forceTerm(forces, e, a); };
    auto moment = [moments](uint32_t e, int a) { return momentTerm(moments, e, a); };
    for (int64_t i = begin; i < end; ++i) {
        const uint32_t* e0 = entries + offsets[i];
        const uint32_t* e1 = entries + offsets[i + 1];
        if (e0 == e1) continue;
        NodeStore::Sums& S = p.sums[i];
        for (int a = 0; a < 3; ++a)
            addTerms(S.force[a], e0, e1, a, force);
        if (moments)
            for (int a = 0; a < 3; ++a)
                addTerms(S.moment[a], e0, e1, a, moment);
    }
}

} // namespace

void SpringGather::beginPass(int64_t springCount, bool spin) {
    const size_t n = size_t(springCount);
    spin_ = spin;
    if (forces_.size() != n) {
        forces_.assign(n, DVect3());
        ends_.assign(2 * n, -1);
        endsChanged_.store(true, std::memory_order_relaxed);
    }
    if (spin && moments_.size() != n) moments_.assign(n, Moments());
    if (!spin) {
        moments_.clear();
        moments_.shrink_to_fit();
    }
}

void SpringGather::rebuild(int64_t nodeCount) {
    const int64_t springs = int64_t(forces_.size());
    if (springs > int64_t(std::numeric_limits<uint32_t>::max() / 2))
        throw Exception("The force gather holds at most %1 springs; the lattice has %2",
                        int64_t(std::numeric_limits<uint32_t>::max() / 2), springs);
    offsets_.assign(size_t(nodeCount) + 1, 0);
    auto valid = [nodeCount](int64_t n) { return n >= 0 && n < nodeCount; };
    for (int64_t k = 0; k < springs; ++k)
        for (int side = 0; side < 2; ++side)
            if (valid(ends_[size_t(2 * k + side)])) ++offsets_[size_t(ends_[size_t(2 * k + side)]) + 1];
    for (int64_t i = 0; i < nodeCount; ++i)
        offsets_[size_t(i) + 1] += offsets_[size_t(i)];
    entries_.resize(size_t(offsets_.back()));
    std::vector<int64_t> next(offsets_.begin(), offsets_.end() - 1);
    // Increasing k: each node's entries in spring order.
    for (int64_t k = 0; k < springs; ++k)
        for (int side = 0; side < 2; ++side) {
            const int64_t n = ends_[size_t(2 * k + side)];
            if (valid(n)) entries_[size_t(next[size_t(n)]++)] = uint32_t(2 * k + side);
        }
    incidenceNodes_ = nodeCount;
    endsChanged_.store(false, std::memory_order_relaxed);
}

void SpringGather::gather(NodeArray& nodes, morvel::ThreadPool* pool) {
    if (nodes.empty()) return;
    nodes.bind();
    const int64_t nodeCount = int64_t(nodes.size());
    if (endsChanged_.load(std::memory_order_relaxed) || incidenceNodes_ != nodeCount) rebuild(nodeCount);
    GatherPass pass;
    pass.begin = nodes.begin();
    pass.offsets = offsets_.data();
    pass.entries = entries_.data();
    pass.forces = forces_.data();
    pass.moments = spin_ ? moments_.data() : nullptr;
    pass.sums = nodes.store().sums.data();
    nodes.run(&gatherChunk, &pass, true, pool);
}

} // namespace morvellattice
