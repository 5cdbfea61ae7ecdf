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
    NodeStore* store = nullptr;
};

// The three components of entry e's term: +v or -v of the entry's spring
// for the forces, m1 or m2 for the moments.
inline DVect3 forceTerm(const DVect3* forces, uint32_t e) {
    const DVect3& f = forces[SpringIncidence::spring(e)];
    return SpringIncidence::isEnd2(e) ? f : DVect3(-f.x(), -f.y(), -f.z());
}

inline const DVect3& momentTerm(const SpringGather::Moments* moments, uint32_t e) {
    const SpringGather::Moments& m = moments[SpringIncidence::spring(e)];
    return SpringIncidence::isEnd2(e) ? m.end2 : m.end1;
}

// acc[a] += sum of term(e)[a] over [first, last), in the accumulators'
// mode: fixed-point units term by term, or a compensated sum (the exact
// rounding error of every addition, by TwoSum, carried in c).
template <typename Term>
inline void addTerms(morvel::Accumulator* acc, const uint32_t* first, const uint32_t* last, Term term) {
    const double scale = acc[0].scale();
    if (acc[1].scale() != scale || acc[2].scale() != scale) {
        for (int a = 0; a < 3; ++a)
            for (const uint32_t* e = first; e != last; ++e)
                acc[a] += term(*e)[a];
        return;
    }
    if (scale > 0.0) {
        int64_t u[3] = {0, 0, 0};
        for (const uint32_t* e = first; e != last; ++e) {
            const DVect3 v = term(*e);
            for (int a = 0; a < 3; ++a)
                u[a] = morvel::Accumulator::addUnits(u[a], morvel::Accumulator::units(v[a], scale));
        }
        for (int a = 0; a < 3; ++a)
            acc[a].accumulateUnits(u[a]);
        return;
    }
    double s[3] = {0.0, 0.0, 0.0}, c[3] = {0.0, 0.0, 0.0};
    for (const uint32_t* e = first; e != last; ++e) {
        const DVect3 v = term(*e);
        for (int a = 0; a < 3; ++a) {
            const double t = s[a] + v[a];
            const double z = t - s[a];
            c[a] += (s[a] - (t - z)) + (v[a] - z);
            s[a] = t;
        }
    }
    for (int a = 0; a < 3; ++a)
        acc[a] += s[a] + c[a];
}

void gatherChunk(NodeArray::Iterator& first, NodeArray::Iterator& last, uint32_t, uint32_t, void* data) {
    const GatherPass& p = *static_cast<const GatherPass*>(data);
    const int64_t begin = first - p.begin, end = last - p.begin;
    const int64_t* const offsets = p.offsets;
    const uint32_t* const entries = p.entries;
    const DVect3* const forces = p.forces;
    const SpringGather::Moments* const moments = p.moments;
    auto force = [forces](uint32_t e) { return forceTerm(forces, e); };
    auto moment = [moments](uint32_t e) { return momentTerm(moments, e); };
    // The slots of the node ahead are asked for while this node is summed.
    constexpr int64_t ahead = 2;
    for (int64_t i = begin; i < end; ++i) {
        if (i + ahead < end) {
            for (const uint32_t* e = entries + offsets[i + ahead]; e != entries + offsets[i + ahead + 1]; ++e) {
                const int64_t k = SpringIncidence::spring(*e);
                __builtin_prefetch(&forces[k]);
                if (moments) __builtin_prefetch(&moments[k]);
            }
        }
        // The sums start where the law of motion left them.
        p.store->settleOwned(i);
        const uint32_t* e0 = entries + offsets[i];
        const uint32_t* e1 = entries + offsets[i + 1];
        if (e0 == e1) continue;
        NodeStore::Sums& S = p.store->sums[size_t(i)];
        addTerms(S.force, e0, e1, force);
        if (moments) addTerms(S.moment, e0, e1, moment);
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
    pass.store = &nodes.store();
    nodes.run(&gatherChunk, &pass, true, pool);
}

} // namespace morvellattice
