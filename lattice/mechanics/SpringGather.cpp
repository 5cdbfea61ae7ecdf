#include "mechanics/SpringGather.h"

#include "core/NodeArray.h"
#include "mechanics/SpringIncidence.h"

#include "worrin/Accumulator.h"

#include <cmath>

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
    const double f = forces[SpringIncidence::spring(e)][a];
    return SpringIncidence::isEnd2(e) ? f : -f;
}

inline double momentTerm(const SpringGather::Moments* moments, uint32_t e, int a) {
    const SpringGather::Moments& m = moments[SpringIncidence::spring(e)];
    return SpringIncidence::isEnd2(e) ? m.end2[a] : m.end1[a];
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
    pass.offsets = incidence.offsets();
    pass.entries = incidence.entries();
    pass.forces = forces_.data();
    pass.moments = spin_ ? moments_.data() : nullptr;
    pass.sums = nodes.store().sums.data();
    nodes.run(&gatherChunk, &pass, true, pool);
}

} // namespace morvellattice
