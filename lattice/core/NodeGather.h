#pragma once
// Sums of per-spring slots at the nodes, the arithmetic shared by the force
// pass's gather (mechanics/SpringGather.h), the law of motion and a node
// store's deferred gather (core/NodeStore.h).
//
// Entries list the springs of a node in a fixed order, each as 2 k + 1 for
// end 2 of spring k and 2 k for its end 1 (mechanics/SpringIncidence.h). A
// spring's force slot holds F, the force on end 2 (end 1 gets -F); with
// spin its moment slot holds m1, the moment on end 1, which is also that on
// end 2 unless the spring's second-moment mark is set and its second slot
// holds m2.
//
// A component's terms are added in the accumulators' mode: with a
// fixed-point limit in the accumulator's units, term by term (exact, so the
// result equals adding them one by one in any order), otherwise as a
// compensated sum (TwoSum of every addition carried alongside) that the
// accumulator takes in one addition.

#include "gorsk/Vector.h"
#include "worrin/Accumulator.h"

#include <cstdint>

namespace morvellattice {

// The slots of one force pass and the springs of each node.
struct GatherSlots {
    const int64_t* offsets = nullptr; // node i: entries offsets[i] .. offsets[i + 1]
    const uint32_t* entries = nullptr;
    const DVect3* forces = nullptr;
    const DVect3* moments = nullptr;       // null without spin
    const uint8_t* second = nullptr;       // null when no spring of the pass has a second moment
    const DVect3* secondMoments = nullptr; // m2 where second[k] is set
    int64_t nodeCount = 0;                 // nodes the offsets cover
};

namespace gather {

inline int64_t spring(uint32_t entry) { return int64_t(entry >> 1); }
inline bool isEnd2(uint32_t entry) { return (entry & 1) != 0; }

inline DVect3 forceTerm(const DVect3* forces, uint32_t e) {
    const DVect3& f = forces[spring(e)];
    return isEnd2(e) ? f : DVect3(-f.x(), -f.y(), -f.z());
}

inline const DVect3& momentTerm(const GatherSlots& g, uint32_t e) {
    const int64_t k = spring(e);
    if (isEnd2(e) && g.second && g.second[k]) return g.secondMoments[k];
    return g.moments[k];
}

// s += v, the rounding error of the addition (TwoSum) added to c.
inline void twoSum(double& s, double& c, double v) {
    const double t = s + v;
    const double z = t - s;
    c += (s - (t - z)) + (v - z);
    s = t;
}

// acc[a] += the sum of term(e)[a] over [first, last), in acc's mode.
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
        int64_t ux = 0, uy = 0, uz = 0;
        for (const uint32_t* e = first; e != last; ++e) {
            const DVect3 v = term(*e);
            ux = morvel::Accumulator::addUnits(ux, morvel::Accumulator::units(v.x(), scale));
            uy = morvel::Accumulator::addUnits(uy, morvel::Accumulator::units(v.y(), scale));
            uz = morvel::Accumulator::addUnits(uz, morvel::Accumulator::units(v.z(), scale));
        }
        acc[0].accumulateUnits(ux);
        acc[1].accumulateUnits(uy);
        acc[2].accumulateUnits(uz);
        return;
    }
    // Three independent chains in registers.
    double sx = 0.0, sy = 0.0, sz = 0.0, cx = 0.0, cy = 0.0, cz = 0.0;
    for (const uint32_t* e = first; e != last; ++e) {
        const DVect3 v = term(*e);
        twoSum(sx, cx, v.x());
        twoSum(sy, cy, v.y());
        twoSum(sz, cz, v.z());
    }
    acc[0] += sx + cx;
    acc[1] += sy + cy;
    acc[2] += sz + cz;
}

// Asks the caches for node i's slots (a node or two ahead of the one summed).
inline void prefetchNode(const GatherSlots& g, int64_t i) {
    for (const uint32_t* e = g.entries + g.offsets[i]; e != g.entries + g.offsets[i + 1]; ++e) {
        const int64_t k = spring(*e);
        __builtin_prefetch(&g.forces[k]);
        if (g.moments) __builtin_prefetch(&g.moments[k]);
    }
}

inline bool compensated(const morvel::Accumulator* acc) {
    return acc[0].scale() == 0.0 && acc[1].scale() == 0.0 && acc[2].scale() == 0.0;
}

// Adds node i's slots to its force and (with moment slots) moment sums.
// Compensated force and moment sums run as six chains in one loop, each
// component's terms in the same order as alone.
inline void addNode(const GatherSlots& g, int64_t i, morvel::Accumulator* force, morvel::Accumulator* moment) {
    const uint32_t* e0 = g.entries + g.offsets[i];
    const uint32_t* e1 = g.entries + g.offsets[i + 1];
    if (e0 == e1) return;
    const DVect3* const forces = g.forces;
    auto forceOf = [forces](uint32_t e) { return forceTerm(forces, e); };
    if (!g.moments) {
        addTerms(force, e0, e1, forceOf);
        return;
    }
    if (!compensated(force) || !compensated(moment)) {
        addTerms(force, e0, e1, forceOf);
        addTerms(moment, e0, e1, [&g](uint32_t e) { return momentTerm(g, e); });
        return;
    }
    // Named sums, so that all twelve stay in registers.
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0;
    double c0 = 0.0, c1 = 0.0, c2 = 0.0, c3 = 0.0, c4 = 0.0, c5 = 0.0;
    for (const uint32_t* e = e0; e != e1; ++e) {
        const DVect3 f = forceOf(*e);
        const DVect3& m = momentTerm(g, *e);
        twoSum(s0, c0, f.x());
        twoSum(s1, c1, f.y());
        twoSum(s2, c2, f.z());
        twoSum(s3, c3, m.x());
        twoSum(s4, c4, m.y());
        twoSum(s5, c5, m.z());
    }
    force[0] += s0 + c0;
    force[1] += s1 + c1;
    force[2] += s2 + c2;
    moment[0] += s3 + c3;
    moment[1] += s4 + c4;
    moment[2] += s5 + c5;
}

} // namespace gather

} // namespace morvellattice
