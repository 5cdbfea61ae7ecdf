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
// A component's terms are added in the accumulators' kind: fixed point in
// the accumulator's units, term by term (exact, so the result equals adding
// them one by one in any order); a compensated sum (TwoSum of every addition
// carried alongside); or a plain double sum. The accumulator takes a node's
// sum in one addition. The chains run two components to a register; lane
// arithmetic is that of the scalar chains, so the sums are the same bits.
// Fixed-point terms are rounded in the registers (fixedLanes): for
// |v scale| < 2^51, v scale + 1.5 2^52 rounds to the nearest integer, ties
// to even, as nearbyint does, and its low bits are that integer; a node with
// a larger, infinite or NaN term, or with more terms than the lanes can add
// without overflow, takes the saturating scalar units instead.

#include "gorsk/Vector.h"
#include "worrin/Accumulator.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace morvellattice {

// The slot of a spring with spin: force and moment, 48 bytes, read together.
struct SpringSlot {
    DVect3 force;
    DVect3 moment;
};
static_assert(sizeof(SpringSlot) == 6 * sizeof(double), "the gather reads a slot as six doubles");

// The slots of one force pass and the springs of each node.
struct GatherSlots {
    const uint32_t* offsets = nullptr; // node i: entries offsets[i] .. offsets[i + 1]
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

// The sign masks of an entry's lane pairs (Fx, Fy) and (Fz, mx), by the
// entry's end bit: end 1 flips the force's signs. One load each instead of
// building them from the bit; the masks of one pair 16 bytes apart, so
// that the end bit times 16 finds both.
struct EntrySigns {
    PairBits both[2], first[2];
};
inline const EntrySigns& entrySigns() {
    constexpr uint64_t signBit = uint64_t(1) << 63;
    alignas(16) static const EntrySigns signs = {{{signBit, signBit}, {0, 0}}, {{signBit, 0}, {0, 0}}};
    return signs;
}

// The six doubles of entry e's slot with spin: spring k's record at 6 k =
// 3 (e & ~1) doubles, one mask and one scaled address.
inline const double* slotRecord(const SpringSlot* records, uint32_t e) {
    return reinterpret_cast<const double*>(records) + size_t(e & ~1u) * 3;
}

// twoSum on both lanes.
inline void twoSum(Pair& s, Pair& c, Pair v) {
    const Pair t = s + v;
    const Pair z = t - s;
    c += (s - (t - z)) + (v - z);
    s = t;
}

// The compensated accumulator's addition (morvel::Accumulator::accumulate)
// on one value, beside the lanes' one below.
inline void compensatedAdd(double& s, double& c, double v) { morvel::Accumulator::compensatedAdd(s, c, v); }

// The same on both lanes without branches: both errors taken as the scalar
// takes them, one selected, so the lanes' bits are the scalar's.
inline void compensatedAdd(Pair& s, Pair& c, Pair v) {
    constexpr uint64_t magnitude = ~(uint64_t(1) << 63);
    const PairBits mask = {magnitude, magnitude};
    PairBits bs, bv;
    std::memcpy(&bs, &s, sizeof bs);
    std::memcpy(&bv, &v, sizeof bv);
    Pair as, av;
    bs &= mask;
    bv &= mask;
    std::memcpy(&as, &bs, sizeof as);
    std::memcpy(&av, &bv, sizeof av);
    const PairBits larger = PairBits(as >= av);
    const Pair t = s + v;
    const Pair p = (s - t) + v, q = (v - t) + s;
    PairBits bp, bq;
    std::memcpy(&bp, &p, sizeof bp);
    std::memcpy(&bq, &q, sizeof bq);
    const PairBits e = bq ^ (larger & (bp ^ bq));
    Pair error;
    std::memcpy(&error, &e, sizeof error);
    c += error;
    s = t;
}

// Integer lanes, and the constants of the rounding in registers.
typedef int64_t PairUnits __attribute__((vector_size(16)));
constexpr double roundingShift = morvel::Accumulator::roundingShift;
constexpr double laneBound = morvel::Accumulator::roundingBound; // |v scale| below it rounds in the lanes
constexpr int64_t laneTermLimit = 4095;                          // terms of a node whose lane sums cannot overflow

// Two terms' fixed-point units, round(f) for |f| < 2^51 (see above); ok
// keeps the lanes' mask of terms within that bound (a NaN is not).
inline PairUnits laneUnits(Pair f, PairUnits& ok) {
    constexpr uint64_t magnitude = ~(uint64_t(1) << 63);
    const PairBits mask = {magnitude, magnitude};
    PairBits b;
    std::memcpy(&b, &f, sizeof b);
    b &= mask;
    Pair a;
    std::memcpy(&a, &b, sizeof a);
    const Pair bound = {laneBound, laneBound};
    ok &= (a < bound);
    const Pair shift = {roundingShift, roundingShift};
    const Pair t = f + shift;
    PairUnits u, base;
    std::memcpy(&u, &t, sizeof u);
    std::memcpy(&base, &shift, sizeof base);
    return u - base;
}

// acc[a] += the sum of term(e)[a] over [first, last), in acc's kind.
template <typename Term>
inline void addTerms(morvel::Accumulator* acc, const uint32_t* first, const uint32_t* last, Term term) {
    using Kind = morvel::Accumulator::Kind;
    const Kind kind = acc[0].kind();
    const double scale = acc[0].scale();
    if (acc[1].kind() != kind || acc[2].kind() != kind || acc[1].scale() != scale || acc[2].scale() != scale) {
        for (int a = 0; a < 3; ++a)
            for (const uint32_t* e = first; e != last; ++e)
                acc[a] += term(*e)[a];
        return;
    }
    if (kind == Kind::fixedPoint) {
        if (last - first <= laneTermLimit) {
            // x and y in one register, z beside it.
            PairUnits uxy = {0, 0}, uz = {0, 0};
            PairUnits ok = {-1, -1};
            const Pair sc = {scale, scale};
            for (const uint32_t* e = first; e != last; ++e) {
                const DVect3 v = term(*e);
                const Pair xy = {v.x(), v.y()};
                const Pair z = {v.z(), 0.0};
                uxy += laneUnits(xy * sc, ok);
                uz += laneUnits(z * sc, ok);
            }
            if (ok[0] && ok[1]) {
                acc[0].accumulateUnits(uxy[0]);
                acc[1].accumulateUnits(uxy[1]);
                acc[2].accumulateUnits(uz[0]);
                return;
            }
        }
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
    if (kind == Kind::plain) {
        for (const uint32_t* e = first; e != last; ++e) {
            const DVect3 v = term(*e);
            const Pair xy = {v.x(), v.y()};
            sxy += xy;
            sz += v.z();
        }
    } else {
        for (const uint32_t* e = first; e != last; ++e) {
            const DVect3 v = term(*e);
            const Pair xy = {v.x(), v.y()};
            twoSum(sxy, cxy, xy);
            twoSum(sz, cz, v.z());
        }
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
#pragma GCC unroll 2
        for (const uint32_t* e = g.entries + g.offsets[i]; e != e1; ++e) {
            const char* const p = reinterpret_cast<const char*>(slotRecord(g.springSlots, *e));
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

// compensatedLanes in 128-bit lanes, over entries [e0, e1).
inline void compensatedLanesNarrow(const GatherSlots& g, const uint32_t* e0, const uint32_t* e1, double v[6]) {
    // The slot's six doubles in three lanes pairs: (Fx, Fy), (Fz, mx),
    // (my, mz); end 1 flips the signs of the force lanes.
    const SpringSlot* const records = g.springSlots;
    Pair s0 = {0.0, 0.0}, s1 = {0.0, 0.0}, s2 = {0.0, 0.0};
    Pair c0 = {0.0, 0.0}, c1 = {0.0, 0.0}, c2 = {0.0, 0.0};
    const EntrySigns& sign = entrySigns();
    for (const uint32_t* e = e0; e != e1; ++e) {
        const int64_t k = spring(*e);
        const double* const r = slotRecord(records, *e);
        const Pair a = loadPair(r);
        Pair b = loadPair(r + 2), c = loadPair(r + 4);
        if (isEnd2(*e) && g.second && g.second[k]) {
            const double* const q = &g.secondMoments[k].x();
            b[1] = q[0];
            c = loadPair(q + 1);
        }
        twoSum(s0, c0, flipSigns(a, sign.both[*e & 1]));
        twoSum(s1, c1, flipSigns(b, sign.first[*e & 1]));
        twoSum(s2, c2, c);
    }
    v[0] = s0[0] + c0[0];
    v[1] = s0[1] + c0[1];
    v[2] = s1[0] + c1[0];
    v[3] = s1[1] + c1[1];
    v[4] = s2[0] + c2[0];
    v[5] = s2[1] + c2[1];
}

// With spin: the compensated sums of node i's terms, force then moment,
// each as its chain's sum plus its compensation, as the accumulators take
// them; false (v untouched) for a node without springs.
[[gnu::always_inline]] inline bool compensatedLanes(const GatherSlots& g, int64_t i, double v[6]) {
    const uint32_t* e0 = g.entries + g.offsets[i];
    const uint32_t* e1 = g.entries + g.offsets[i + 1];
    if (e0 == e1) return false;
    if (g.wide)
        compensatedLanesWide(g, e0, e1, v);
    else
        compensatedLanesNarrow(g, e0, e1, v);
    return true;
}

// The six terms of entry e of a spring-slot pass in three lane pairs:
// (Fx, Fy), (Fz, mx), (my, mz), the force signed for the end; Second false
// for a pass without second moments (g.second null).
template <bool Second = true>
[[gnu::always_inline]] inline void slotLanes(const GatherSlots& g, uint32_t e, Pair& a, Pair& b, Pair& c) {
    const double* const r = slotRecord(g.springSlots, e);
    a = loadPair(r);
    b = loadPair(r + 2);
    c = loadPair(r + 4);
    if (Second && isEnd2(e) && g.second && g.second[spring(e)]) {
        const double* const q = &g.secondMoments[spring(e)].x();
        b[1] = q[0];
        c = loadPair(q + 1);
    }
    const EntrySigns& sign = entrySigns();
    a = flipSigns(a, sign.both[e & 1]);
    b = flipSigns(b, sign.first[e & 1]);
}

// With spin: the plain sums of node i's terms in three lane pairs (Fx, Fy),
// (Fz, mx), (my, mz); false (the pairs untouched) for a node without
// springs. The test for second moments is made once per node, not per term.
[[gnu::always_inline]] inline bool plainPairs(const GatherSlots& g, int64_t i, Pair& v0, Pair& v1, Pair& v2) {
    const uint32_t* e0 = g.entries + g.offsets[i];
    const uint32_t* e1 = g.entries + g.offsets[i + 1];
    if (e0 == e1) return false;
    // Local sums: the caller's pairs might alias the slots.
    Pair s0 = {0.0, 0.0}, s1 = {0.0, 0.0}, s2 = {0.0, 0.0};
    auto sum = [&](auto second) {
#pragma GCC unroll 2
        for (const uint32_t* e = e0; e != e1; ++e) {
            Pair a, b, c;
            slotLanes<decltype(second)::value>(g, *e, a, b, c);
            s0 += a;
            s1 += b;
            s2 += c;
        }
    };
    if (g.second)
        sum(std::true_type());
    else
        sum(std::false_type());
    v0 = s0;
    v1 = s1;
    v2 = s2;
    return true;
}

// The same sums force then moment; false (v untouched) for a node without springs.
inline bool plainLanes(const GatherSlots& g, int64_t i, double v[6]) {
    Pair s0, s1, s2;
    if (!plainPairs(g, i, s0, s1, s2)) return false;
    v[0] = s0[0];
    v[1] = s0[1];
    v[2] = s1[0];
    v[3] = s1[1];
    v[4] = s2[0];
    v[5] = s2[1];
    return true;
}

// With spin: the fixed-point units of node i's terms, force in forceScale's
// units, moment in momentScale's; false (u untouched) when the node takes
// the scalar units (a term out of the lanes' bound, too many terms).
inline bool fixedLanes(const GatherSlots& g, int64_t i, double forceScale, double momentScale, int64_t u[6]) {
    const uint32_t* e0 = g.entries + g.offsets[i];
    const uint32_t* e1 = g.entries + g.offsets[i + 1];
    if (e1 - e0 > laneTermLimit) return false;
    const Pair sa = {forceScale, forceScale}, sb = {forceScale, momentScale}, sc = {momentScale, momentScale};
    PairUnits u0 = {0, 0}, u1 = {0, 0}, u2 = {0, 0};
    PairUnits ok = {-1, -1};
    for (const uint32_t* e = e0; e != e1; ++e) {
        Pair a, b, c;
        slotLanes(g, *e, a, b, c);
        u0 += laneUnits(a * sa, ok);
        u1 += laneUnits(b * sb, ok);
        u2 += laneUnits(c * sc, ok);
    }
    if (!ok[0] || !ok[1]) return false;
    u[0] = u0[0];
    u[1] = u0[1];
    u[2] = u1[0];
    u[3] = u1[1];
    u[4] = u2[0];
    u[5] = u2[1];
    return true;
}

// Whether the three sums are all of kind k (with one scale when fixed point).
inline bool allOf(const morvel::Accumulator* acc, morvel::Accumulator::Kind k) {
    return acc[0].kind() == k && acc[1].kind() == k && acc[2].kind() == k && acc[1].scale() == acc[0].scale() &&
           acc[2].scale() == acc[0].scale();
}

inline bool compensated(const morvel::Accumulator* acc) { return allOf(acc, morvel::Accumulator::Kind::compensated); }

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
    using Kind = morvel::Accumulator::Kind;
    const SpringSlot* const records = g.springSlots;
    const Kind kind = force[0].kind();
    if (allOf(force, kind) && allOf(moment, kind)) {
        if (kind == Kind::fixedPoint) {
            int64_t u[6];
            if (fixedLanes(g, i, force[0].scale(), moment[0].scale(), u)) {
                for (int a = 0; a < 3; ++a) {
                    force[a].accumulateUnits(u[a]);
                    moment[a].accumulateUnits(u[3 + a]);
                }
                return;
            }
        } else {
            double v[6];
            if (kind == Kind::plain)
                plainLanes(g, i, v);
            else
                compensatedLanes(g, i, v);
            for (int a = 0; a < 3; ++a) {
                force[a] += v[a];
                moment[a] += v[3 + a];
            }
            return;
        }
    }
    addTerms(force, e0, e1, [records](uint32_t e) { return forceTerm(records[spring(e)].force, e); });
    addTerms(moment, e0, e1, [&g](uint32_t e) { return momentTerm(g, e); });
}

} // namespace gather

} // namespace morvellattice
