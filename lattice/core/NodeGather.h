#pragma once
// Sums of per-spring slots at the nodes, the arithmetic shared by the force
// pass's gather (mechanics/SpringGather.h), the law of motion and a node
// store's deferred gather (core/NodeStore.h).
//
// Entries list the springs of a node in a fixed order, each as 2 k + 1 for
// end 2 of spring k and 2 k for its end 1 (mechanics/SpringIncidence.h). A
// spring's slot holds F, the force on end 2 (end 1 gets -F); with spin the
// slot holds F and m1, the moment on end 1, in one record, m1 being also
// that on end 2 unless the spring's second-moment mark is set and its
// second slot holds m2.
//
// A component's terms are added in the accumulators' mode: with a
// fixed-point limit in the accumulator's units, term by term (exact, so the
// result equals adding them one by one in any order), otherwise as a
// compensated sum (TwoSum of every addition carried alongside) that the
// accumulator takes in one addition. The compensated chains run two
// components to a register; lane arithmetic is that of the scalar chains,
// so the sums are the same bits.

#include "gorsk/Vector.h"
#include "worrin/Accumulator.h"

#include <cstdint>
#include <cstring>

namespace morvellattice {

// The slot of a spring with spin: force and moment, 48 bytes, read together.
struct SpringSlot {
    DVect3 force;
    DVect3 moment;
};

// The slots of one force pass and the springs of each node.
struct GatherSlots {
    const int64_t* offsets = nullptr; // node i: entries offsets[i] .. offsets[i + 1]
    const uint32_t* entries = nullptr;
    const DVect3* forces = nullptr;          // without spin
    const SpringSlot* springSlots = nullptr; // with spin, instead of forces
    const uint8_t* second = nullptr;         // null when no spring of the pass has a second moment
    const DVect3* secondMoments = nullptr;   // m2 where second[k] is set
    int64_t nodeCount = 0;                   // nodes the offsets cover
    bool wide = false;                       // the compensated sums with spin in 256-bit lanes
};

namespace gather {

inline int64_t spring(uint32_t entry) { return int64_t(entry >> 1); }
inline bool isEnd2(uint32_t entry) { return (entry & 1) != 0; }

inline DVect3 forceTerm(const DVect3& f, uint32_t e) { return isEnd2(e) ? f : DVect3(-f.x(), -f.y(), -f.z()); }

inline const DVect3& momentTerm(const GatherSlots& g, uint32_t e) {
    const int64_t k = spring(e);
    if (isEnd2(e) && g.second && g.second[k]) return g.secondMoments[k];
    return g.springSlots[k].moment;
}

// s += v, the rounding error of the addition (TwoSum) added to c.
inline void twoSum(double& s, double& c, double v) {
    const double t = s + v;
    const double z = t - s;
    c += (s - (t - z)) + (v - z);
    s = t;
}

// Two lanes of doubles (SSE2), and of their bits.
typedef double Pair __attribute__((vector_size(16)));
typedef uint64_t PairBits __attribute__((vector_size(16)));

inline Pair loadPair(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline Pair flipSigns(Pair v, PairBits sign) {
    PairBits b;
    std::memcpy(&b, &v, sizeof b);
    b ^= sign;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// twoSum on both lanes.
inline void twoSum(Pair& s, Pair& c, Pair v) {
    const Pair t = s + v;
    const Pair z = t - s;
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
    // x and y in one register, z alone.
    Pair sxy = {0.0, 0.0}, cxy = {0.0, 0.0};
    double sz = 0.0, cz = 0.0;
    for (const uint32_t* e = first; e != last; ++e) {
        const DVect3 v = term(*e);
        const Pair xy = {v.x(), v.y()};
        twoSum(sxy, cxy, xy);
        twoSum(sz, cz, v.z());
    }
    acc[0] += sxy[0] + cxy[0];
    acc[1] += sxy[1] + cxy[1];
    acc[2] += sz + cz;
}

// Asks the caches for node i's slots (some nodes ahead of the one summed).
// Prefetch helpers are inlined always: GCC takes a function of loads and
// prefetches alone for a pure one and drops a call whose result is unused.
[[gnu::always_inline]] inline void prefetchNode(const GatherSlots& g, int64_t i) {
    const uint32_t* const e1 = g.entries + g.offsets[i + 1];
    if (g.springSlots) {
        for (const uint32_t* e = g.entries + g.offsets[i]; e != e1; ++e) {
            const char* const p = reinterpret_cast<const char*>(&g.springSlots[spring(*e)]);
            __builtin_prefetch(p);
            __builtin_prefetch(p + sizeof(SpringSlot) - 1);
        }
    } else {
        for (const uint32_t* e = g.entries + g.offsets[i]; e != e1; ++e)
            __builtin_prefetch(&g.forces[spring(*e)]);
    }
}

// compensatedLanes with (Fx, Fy, Fz, mx) in one register and (my, mz) in
// another: lane by lane the same chains, so the same bits.
void compensatedLanesWide(const GatherSlots& g, const uint32_t* e0, const uint32_t* e1, double v[6]);

// With spin: the compensated sums of node i's terms, force then moment,
// each as its chain's sum plus its compensation, as the accumulators take
// them; false (v untouched) for a node without springs.
inline bool compensatedLanes(const GatherSlots& g, int64_t i, double v[6]) {
    const uint32_t* e0 = g.entries + g.offsets[i];
    const uint32_t* e1 = g.entries + g.offsets[i + 1];
    if (e0 == e1) return false;
    if (g.wide) {
        compensatedLanesWide(g, e0, e1, v);
        return true;
    }
    // The slot's six doubles in three lanes pairs: (Fx, Fy), (Fz, mx),
    // (my, mz); end 1 flips the signs of the force lanes.
    const SpringSlot* const records = g.springSlots;
    constexpr uint64_t signBit = uint64_t(1) << 63;
    Pair s0 = {0.0, 0.0}, s1 = {0.0, 0.0}, s2 = {0.0, 0.0};
    Pair c0 = {0.0, 0.0}, c1 = {0.0, 0.0}, c2 = {0.0, 0.0};
    for (const uint32_t* e = e0; e != e1; ++e) {
        const int64_t k = spring(*e);
        const double* const r = &records[k].force.x();
        const Pair a = loadPair(r);
        Pair b = loadPair(r + 2), c = loadPair(r + 4);
        if (isEnd2(*e) && g.second && g.second[k]) {
            const double* const q = &g.secondMoments[k].x();
            b[1] = q[0];
            c = loadPair(q + 1);
        }
        const uint64_t sign = isEnd2(*e) ? 0 : signBit;
        const PairBits both = {sign, sign}, first = {sign, 0};
        twoSum(s0, c0, flipSigns(a, both));
        twoSum(s1, c1, flipSigns(b, first));
        twoSum(s2, c2, c);
    }
    v[0] = s0[0] + c0[0];
    v[1] = s0[1] + c0[1];
    v[2] = s1[0] + c1[0];
    v[3] = s1[1] + c1[1];
    v[4] = s2[0] + c2[0];
    v[5] = s2[1] + c2[1];
    return true;
}

inline bool compensated(const morvel::Accumulator* acc) {
    return acc[0].scale() == 0.0 && acc[1].scale() == 0.0 && acc[2].scale() == 0.0;
}

// Adds node i's slots to its force and (with spin) moment sums.
// Compensated force and moment sums run as six chains in three registers
// in one loop, each component's terms in the same order as alone.
inline void addNode(const GatherSlots& g, int64_t i, morvel::Accumulator* force, morvel::Accumulator* moment) {
    const uint32_t* e0 = g.entries + g.offsets[i];
    const uint32_t* e1 = g.entries + g.offsets[i + 1];
    if (e0 == e1) return;
    if (!g.springSlots) {
        const DVect3* const forces = g.forces;
        addTerms(force, e0, e1, [forces](uint32_t e) { return forceTerm(forces[spring(e)], e); });
        return;
    }
    const SpringSlot* const records = g.springSlots;
    if (!compensated(force) || !compensated(moment)) {
        addTerms(force, e0, e1, [records](uint32_t e) { return forceTerm(records[spring(e)].force, e); });
        addTerms(moment, e0, e1, [&g](uint32_t e) { return momentTerm(g, e); });
        return;
    }
    double v[6];
    compensatedLanes(g, i, v);
    force[0] += v[0];
    force[1] += v[1];
    force[2] += v[2];
    moment[0] += v[3];
    moment[1] += v[4];
    moment[2] += v[5];
}

} // namespace gather

} // namespace morvellattice
