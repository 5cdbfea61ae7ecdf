#include "mechanics/IntactPlainSprings.h"

#include "core/WideLanes.h"

#include "mechanics/SpringForceWorkers.h"

#include "worrin/SharedStore.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>

namespace morvellattice {

namespace {

constexpr int lanes = IntactPlainSprings::blockSize;

// A block's inputs and results, one array per value, lane j for spring j.
struct BlockLanes {
    alignas(64) double dx[lanes], dy[lanes], dz[lanes]; // p1 - p2
    alignas(64) double vx[lanes], vy[lanes], vz[lanes]; // v1 - v2
    alignas(64) double wx[lanes], wy[lanes], wz[lanes]; // w1 + w2
    alignas(64) double fx[lanes], fy[lanes], fz[lanes]; // last total force, then the new one
    alignas(64) double mx[lanes], my[lanes], mz[lanes]; // moment
    alignas(64) double sf[lanes];                       // mean size factor
    alignas(64) double knSum[lanes];                    // kn1 + kn2
    alignas(64) double tSum[lanes];                     // T1 + T2
    alignas(64) double pm[lanes];                       // matrix pressure
    alignas(64) double fn[lanes];                       // Fn + pm Ap
    alignas(64) double t[lanes];                        // strength T
    alignas(64) int64_t hold[lanes];                    // -1 where elastic mode's hold may apply
};

using gather::loadPair;
using gather::Pair;

// Lane j of x and y from the pair (x, y).
inline void putPair(double* x, double* y, int j, Pair v) {
    x[j] = v[0];
    y[j] = v[1];
}

// The pass's constants of the law.
struct LawConstants {
    double pressureAreaScale, stiffness, dt, shearScale; // pressureAreaScale: Ap / s^2
};

// A full block (blockSize intact plain springs from k0, all admitted) as
// the checks leave it for the law in registers: each lane's end records,
// mean size factor, stiffness and strength sums and breakable bit.
// An end's records are found by one byte offset: e x 24 in the position
// and state arrays, twice that in the motion array.
struct FullBlock {
    const char* position; // the node arrays
    const char* motion;
    size_t o1[lanes]; // the ends' offsets
    size_t o2[lanes];
    alignas(64) double sf[lanes];
    alignas(64) double knSum[lanes];
    alignas(64) double tSum[lanes];
    unsigned breakable = 0;
};

// The law on a block's lanes, pack by pack, at three widths (the same
// operations on every lane, so the same bits at any).
#if defined(__SSE2__)
namespace pairs {
using Pack = __m128d;
using Mask = __m128i;
constexpr int packWidth = 2;
inline Pack load(const double* p) { return _mm_load_pd(p); }
inline void store(double* p, Pack v) { _mm_store_pd(p, v); }
inline Pack splat(double v) { return _mm_set1_pd(v); }
inline Pack root(Pack v) { return _mm_sqrt_pd(v); }
inline Pack where(Mask mask, Pack a, Pack b) {
    const Pack m = _mm_castsi128_pd(mask);
    return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b));
}
inline Mask greater(Pack a, Pack b) { return _mm_castpd_si128(_mm_cmpgt_pd(a, b)); }
inline Mask loadMask(const int64_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
inline Mask both(Mask a, Mask b) { return _mm_and_si128(a, b); }
#include "mechanics/IntactPlainLaw.inc"
} // namespace pairs

#if defined(DRAVO_WIDE_LANES)
DRAVO_WIDE_LANES_BEGIN
namespace quads {
using Pack = __m256d;
using Mask = __m256i;
constexpr int packWidth = 4;
inline Pack load(const double* p) { return _mm256_load_pd(p); }
inline void store(double* p, Pack v) { _mm256_store_pd(p, v); }
inline Pack splat(double v) { return _mm256_set1_pd(v); }
inline Pack root(Pack v) { return _mm256_sqrt_pd(v); }
inline Pack where(Mask mask, Pack a, Pack b) {
    const Pack m = _mm256_castsi256_pd(mask);
    return _mm256_or_pd(_mm256_and_pd(m, a), _mm256_andnot_pd(m, b));
}
inline Mask greater(Pack a, Pack b) { return _mm256_castpd_si256(_mm256_cmp_pd(a, b, _CMP_GT_OS)); }
inline Mask loadMask(const int64_t* p) { return _mm256_load_si256(reinterpret_cast<const __m256i*>(p)); }
inline Mask both(Mask a, Mask b) { return _mm256_and_si256(a, b); }
#include "mechanics/IntactPlainLaw.inc"

// Rows r0 .. r3 of four lanes as columns: c0 = (r0[0], r1[0], r2[0], r3[0]) and so on.
[[gnu::always_inline]] inline void transpose(const __m256d& r0, const __m256d& r1, const __m256d& r2, const __m256d& r3,
                                             __m256d& c0, __m256d& c1, __m256d& c2, __m256d& c3) {
    const __m256d t0 = _mm256_unpacklo_pd(r0, r1), t1 = _mm256_unpackhi_pd(r0, r1);
    const __m256d t2 = _mm256_unpacklo_pd(r2, r3), t3 = _mm256_unpackhi_pd(r2, r3);
    c0 = _mm256_permute2f128_pd(t0, t2, 0x20);
    c1 = _mm256_permute2f128_pd(t1, t3, 0x20);
    c2 = _mm256_permute2f128_pd(t0, t2, 0x31);
    c3 = _mm256_permute2f128_pd(t1, t3, 0x31);
}

// Lane l's p1 - p2 as the filling loop takes it: x and y a pair, z alone.
[[gnu::always_inline]] inline const double* positionAt(const FullBlock& in, size_t o) {
    return reinterpret_cast<const double*>(in.position + o);
}
[[gnu::always_inline]] inline const double* velocityAt(const FullBlock& in, size_t o) {
    return reinterpret_cast<const double*>(in.motion + 2 * o);
}
[[gnu::always_inline]] inline __m128d endsXY(const FullBlock& in, int l) {
    return _mm_sub_pd(_mm_loadu_pd(positionAt(in, in.o1[l])), _mm_loadu_pd(positionAt(in, in.o2[l])));
}
[[gnu::always_inline]] inline double endsZ(const FullBlock& in, int l) {
    return positionAt(in, in.o1[l])[2] - positionAt(in, in.o2[l])[2];
}
// Lane l's v1 - v2 in lanes 0 .. 2 of (vx, vy, vz, wx), w1 + w2 in lanes 1 .. 3 of (vz, wx, wy, wz).
[[gnu::always_inline]] inline __m256d velocityDifference(const FullBlock& in, int l) {
    return _mm256_sub_pd(_mm256_loadu_pd(velocityAt(in, in.o1[l])), _mm256_loadu_pd(velocityAt(in, in.o2[l])));
}
[[gnu::always_inline]] inline __m256d spinSum(const FullBlock& in, int l) {
    return _mm256_add_pd(_mm256_loadu_pd(velocityAt(in, in.o1[l]) + 2), _mm256_loadu_pd(velocityAt(in, in.o2[l]) + 2));
}

// The law's inputs of lanes j .. j + 3 of a full block.
[[gnu::always_inline]] inline void fullBlockIn(const FullBlock& in, int j, const SpringStore::Load* loads,
                                               const double* pressures, int64_t holdMask, LawIn& v) {
    const __m128d xy0 = endsXY(in, j), xy1 = endsXY(in, j + 1), xy2 = endsXY(in, j + 2), xy3 = endsXY(in, j + 3);
    const __m256d d02 = _mm256_insertf128_pd(_mm256_castpd128_pd256(xy0), xy2, 1);
    const __m256d d13 = _mm256_insertf128_pd(_mm256_castpd128_pd256(xy1), xy3, 1);
    v.dx = _mm256_unpacklo_pd(d02, d13);
    v.dy = _mm256_unpackhi_pd(d02, d13);
    v.dz = _mm256_set_pd(endsZ(in, j + 3), endsZ(in, j + 2), endsZ(in, j + 1), endsZ(in, j));
    __m256d unused;
    transpose(velocityDifference(in, j), velocityDifference(in, j + 1), velocityDifference(in, j + 2),
              velocityDifference(in, j + 3), v.vx, v.vy, v.vz, unused);
    transpose(spinSum(in, j), spinSum(in, j + 1), spinSum(in, j + 2), spinSum(in, j + 3), unused, v.wx, v.wy, v.wz);
    // The four load records' (Fx, Fy, Fz) as three rows, (x0 y0 z0 x1), (y1 z1 x2 y2),
    // (z2 x3 y3 z3), into columns; pm from its own array.
    static_assert(sizeof(SpringStore::Load) == 3 * sizeof(double), "load records of three doubles, side by side");
    const double* const r = &loads[j].force.x();
    const __m256d a = _mm256_loadu_pd(r), b = _mm256_loadu_pd(r + 4), c = _mm256_loadu_pd(r + 8);
    const __m256d p = _mm256_blend_pd(a, b, 0xC);         // x0 y0 x2 y2
    const __m256d q = _mm256_permute2f128_pd(a, c, 0x21); // z0 x1 z2 x3
    const __m256d t = _mm256_blend_pd(b, c, 0xC);         // y1 z1 y3 z3
    v.fx = _mm256_blend_pd(p, q, 0xA);
    v.fy = _mm256_shuffle_pd(p, t, 0x5);
    v.fz = _mm256_blend_pd(q, t, 0xA);
    v.pm = _mm256_loadu_pd(pressures + j);
    v.sf = _mm256_load_pd(in.sf + j);
    v.knSum = _mm256_load_pd(in.knSum + j);
    v.tSum = _mm256_load_pd(in.tSum + j);
    const __m256i laneBits = _mm256_set_epi64x(8, 4, 2, 1);
    const __m256i bits = _mm256_set1_epi64x(int64_t((in.breakable >> j) & 15u));
    v.hold =
        _mm256_and_si256(_mm256_cmpeq_epi64(_mm256_and_si256(bits, laneBits), laneBits), _mm256_set1_epi64x(holdMask));
}

// Lanes j .. j + 3's results: four slots (Fx, Fy, Fz, mx, my, mz) from
// six rows of four, streamed (s on 32 bytes), and the four springs' load
// records (Fx, Fy, Fz) as three rows.
[[gnu::always_inline]] inline void fullBlockOut(const LawOut& o, SpringStore::Load* loads, double* s) {
    const __m256d a0 = _mm256_unpacklo_pd(o.tx, o.ty), a1 = _mm256_unpackhi_pd(o.tx, o.ty);
    const __m256d b0 = _mm256_unpacklo_pd(o.tz, o.mx), b1 = _mm256_unpackhi_pd(o.tz, o.mx);
    const __m256d c0 = _mm256_unpacklo_pd(o.my, o.mz), c1 = _mm256_unpackhi_pd(o.my, o.mz);
    const __m256d row0 = _mm256_permute2f128_pd(a0, b0, 0x20); // slot 0: Fx Fy Fz mx
    const __m256d row1 = _mm256_permute2f128_pd(c0, a1, 0x20); // slot 0: my mz, slot 1: Fx Fy
    const __m256d row2 = _mm256_permute2f128_pd(b1, c1, 0x20); // slot 1: Fz mx my mz
    const __m256d row3 = _mm256_permute2f128_pd(a0, b0, 0x31); // slots 2 and 3 alike
    const __m256d row4 = _mm256_permute2f128_pd(c0, a1, 0x31);
    const __m256d row5 = _mm256_permute2f128_pd(b1, c1, 0x31);
    _mm256_stream_pd(s, row0);
    _mm256_stream_pd(s + 4, row1);
    _mm256_stream_pd(s + 8, row2);
    _mm256_stream_pd(s + 12, row3);
    _mm256_stream_pd(s + 16, row4);
    _mm256_stream_pd(s + 20, row5);
    const __m256d q = _mm256_shuffle_pd(o.tz, o.tx, 0xA); // z0 x1 z2 x3
    const __m256d t = _mm256_unpackhi_pd(o.ty, o.tz);     // y1 z1 y3 z3
    double* const l = &loads[0].force.x();
    _mm256_storeu_pd(l, _mm256_permute2f128_pd(a0, q, 0x20));     // x0 y0 z0 x1
    _mm256_storeu_pd(l + 4, _mm256_permute2f128_pd(t, a0, 0x30)); // y1 z1 x2 y2
    _mm256_storeu_pd(l + 8, _mm256_permute2f128_pd(q, t, 0x31));  // z2 x3 y3 z3
}

// A full block with spin, its lanes filled in registers from the records
// (4 x 4 transposes) instead of through BlockLanes: each lane's operations
// those of the filling loop and the law, so the same bits. With no lane
// failing (breakable lanes whose Fn + pm Ap > T) it streams the block's
// slots (on 32 bytes) and writes its springs' total forces, and returns 0; else it
// writes nothing, leaves the results in b as applyLaw does and returns
// the failing lanes.
inline unsigned fullBlock(const FullBlock& in, const LawConstants& c, bool mayFail, int64_t holdMask,
                          SpringStore::Load* loads, const double* pressures, SpringSlot* slots, BlockLanes& b) {
    LawOut out0, out1;
    {
        LawIn v;
        fullBlockIn(in, 0, loads, pressures, holdMask, v);
        lawPack<true>(v, out0, c);
    }
    {
        LawIn v;
        fullBlockIn(in, 4, loads, pressures, holdMask, v);
        lawPack<true>(v, out1, c);
    }
    unsigned fail = 0;
    if (mayFail) {
        const unsigned over0 = unsigned(_mm256_movemask_pd(_mm256_cmp_pd(out0.fn, out0.t, _CMP_GT_OS)));
        const unsigned over1 = unsigned(_mm256_movemask_pd(_mm256_cmp_pd(out1.fn, out1.t, _CMP_GT_OS)));
        fail = (over0 | over1 << 4) & in.breakable;
    }
    if (fail != 0) {
        const LawOut* const outs[2] = {&out0, &out1};
        for (int q = 0; q < 2; ++q) {
            const int j = 4 * q;
            const LawOut& o = *outs[q];
            store(b.fn + j, o.fn);
            store(b.t + j, o.t);
            store(b.fx + j, o.tx);
            store(b.fy + j, o.ty);
            store(b.fz + j, o.tz);
            store(b.mx + j, o.mx);
            store(b.my + j, o.my);
            store(b.mz + j, o.mz);
        }
        return fail;
    }
    fullBlockOut(out0, loads, &slots[0].force.x());
    fullBlockOut(out1, loads + 4, &slots[4].force.x());
    return 0;
}
} // namespace quads
DRAVO_WIDE_LANES_END

#if defined(DRAVO_WIDE512_LANES)
DRAVO_WIDE512_LANES_BEGIN
namespace octs {
using Pack = __m512d;
using Mask = __mmask8;
constexpr int packWidth = 8;
inline Pack load(const double* p) { return _mm512_load_pd(p); }
inline void store(double* p, Pack v) { _mm512_store_pd(p, v); }
inline Pack splat(double v) { return _mm512_set1_pd(v); }
// The masked root and the shuffles of joined and split below: the plain
// intrinsics trip a false uninitialised warning in some compilers' headers.
inline Pack root(Pack v) { return _mm512_maskz_sqrt_pd(0xFF, v); }
inline Pack where(Mask mask, Pack a, Pack b) { return _mm512_mask_blend_pd(mask, b, a); }
inline Mask greater(Pack a, Pack b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OS); }
inline Mask loadMask(const int64_t* p) {
    const __m512i v = _mm512_load_si512(p);
    return _mm512_test_epi64_mask(v, v);
}
inline Mask both(Mask a, Mask b) { return Mask(a & b); }
#include "mechanics/IntactPlainLaw.inc"

// Two 256-bit packs as one of eight lanes, and back.
[[gnu::always_inline]] inline __m512d joined(__m256d lo, __m256d hi) {
    return __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
}
[[gnu::always_inline]] inline void split(__m512d v, __m256d& lo, __m256d& hi) {
    lo = __builtin_shufflevector(v, v, 0, 1, 2, 3);
    hi = __builtin_shufflevector(v, v, 4, 5, 6, 7);
}

// quads::fullBlock with the law on one pack of eight lanes: its lanes
// filled and its results stored four by four as there (512-bit fills and
// stores measured slower), each lane's operations the same, so the same bits.
inline unsigned fullBlock(const FullBlock& in, const LawConstants& c, bool mayFail, int64_t holdMask,
                          SpringStore::Load* loads, const double* pressures, SpringSlot* slots, BlockLanes& b) {
    LawOut out;
    {
        quads::LawIn lo, hi;
        quads::fullBlockIn(in, 0, loads, pressures, holdMask, lo);
        quads::fullBlockIn(in, 4, loads, pressures, holdMask, hi);
        LawIn v;
        v.dx = joined(lo.dx, hi.dx);
        v.dy = joined(lo.dy, hi.dy);
        v.dz = joined(lo.dz, hi.dz);
        v.vx = joined(lo.vx, hi.vx);
        v.vy = joined(lo.vy, hi.vy);
        v.vz = joined(lo.vz, hi.vz);
        v.wx = joined(lo.wx, hi.wx);
        v.wy = joined(lo.wy, hi.wy);
        v.wz = joined(lo.wz, hi.wz);
        v.fx = joined(lo.fx, hi.fx);
        v.fy = joined(lo.fy, hi.fy);
        v.fz = joined(lo.fz, hi.fz);
        v.sf = joined(lo.sf, hi.sf);
        v.knSum = joined(lo.knSum, hi.knSum);
        v.tSum = joined(lo.tSum, hi.tSum);
        v.pm = joined(lo.pm, hi.pm);
        v.hold = Mask(holdMask ? in.breakable : 0u);
        lawPack<true>(v, out, c);
    }
    const unsigned fail = mayFail ? unsigned(_mm512_cmp_pd_mask(out.fn, out.t, _CMP_GT_OS)) & in.breakable : 0u;
    if (fail != 0) {
        store(b.fn, out.fn);
        store(b.t, out.t);
        store(b.fx, out.tx);
        store(b.fy, out.ty);
        store(b.fz, out.tz);
        store(b.mx, out.mx);
        store(b.my, out.my);
        store(b.mz, out.mz);
        return fail;
    }
    quads::LawOut lo, hi;
    split(out.tx, lo.tx, hi.tx);
    split(out.ty, lo.ty, hi.ty);
    split(out.tz, lo.tz, hi.tz);
    split(out.mx, lo.mx, hi.mx);
    split(out.my, lo.my, hi.my);
    split(out.mz, lo.mz, hi.mz);
    quads::fullBlockOut(lo, loads, &slots[0].force.x());
    quads::fullBlockOut(hi, loads + 4, &slots[4].force.x());
    return 0;
}
} // namespace octs
DRAVO_WIDE512_LANES_END
#endif
#endif
#else
namespace pairs {
using Pack = double;
using Mask = bool;
constexpr int packWidth = 1;
inline Pack load(const double* p) { return *p; }
inline void store(double* p, Pack v) { *p = v; }
inline Pack splat(double v) { return v; }
inline Pack root(Pack v) { return std::sqrt(v); }
inline Pack where(bool mask, Pack a, Pack b) { return mask ? a : b; }
inline bool greater(Pack a, Pack b) { return a > b; }
inline bool loadMask(const int64_t* p) { return *p != 0; }
inline bool both(bool a, bool b) { return a && b; }
#include "mechanics/IntactPlainLaw.inc"
} // namespace pairs
#endif

std::atomic<int> widestLanesAllowed{8};

} // namespace

void IntactPlainSprings::beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                                   const OwnSpringLoop* like) {
    if (!beginShared(lattice, model, settings, like)) return;
    // Stored where changed, as the shared tables.
    using morvel::storeChanged;
    storeChanged(halfStiffnessMultiplier_, settings.halfStiffnessMultiplier);
    storeChanged(pressureAreaScale_, settings.areaScale * settings.flatJoint.contact.plainPressureAreaScale);
    storeChanged(holdMask_, int64_t(holdBelowLimits_ ? -1 : 0));
    const int widest = widestLanesAllowed.load(std::memory_order_relaxed);
    storeChanged(octLanes_, widest >= 8 && wide512LanesAvailable());
    storeChanged(quadLanes_, widest >= 4 && wideLanesAvailable() && !octLanes_);
    storeChanged(fullBlocks_, (quadLanes_ || octLanes_) && !subLatticeActive_);
}

void IntactPlainSprings::allowWidestLanes(int doubles) { widestLanesAllowed.store(doubles, std::memory_order_relaxed); }

int IntactPlainSprings::widestLanesAvailable() { return wide512LanesAvailable() ? 8 : wideLanesAvailable() ? 4 : 2; }

bool IntactPlainSprings::applyBlock(int64_t k0, int n, SpringML* const* springs, int64_t own, SpringGather& gather,
                                    Outcome* outcome, bool plain) {
    if (spin_) return applyLanes<true>(k0, n, springs, own, gather, outcome, plain);
    return applyLanes<false>(k0, n, springs, own, gather, outcome, plain);
}

// apply for a block: the checks and loads spring by spring, the law for all
// lanes at once in packs (each lane's operations those of apply, in its
// order: the same bits), then the results spring by spring.
template <bool Spin>
bool IntactPlainSprings::applyLanes(int64_t k0, int n, SpringML* const* springs, int64_t own, SpringGather& gather,
                                    Outcome* outcome, bool plain) {
    BlockLanes b;
    // Bit j: spring j runs the law here; of those, the ones that may fail.
    unsigned law = 0, breakable = 0;
#if defined(DRAVO_WIDE_LANES)
    if (Spin && plain && fullBlocks_ && k0 + lanes <= own) {
        const Whole whole = fullBlock(k0, springs, gather, outcome);
        if (whole != Whole::declined) return whole == Whole::applied;
    }
#endif
    for (int j = 0; j < n; ++j) {
        const int64_t k = k0 + j;
        SpringML* const s = springs[j];
        SpringStore::Link& l = link_[size_t(k)];
        if (!s || k >= own) {
            outcome[j] = Outcome::skipped;
            continue;
        }
        if (l.kind != 0) {
            // Factors still to draw (the first pass): the spring alone; other kinds: the general path.
            outcome[j] = isIntactPlain(l.kind) ? apply(k, *s, gather) : Outcome::general;
            continue;
        }
        assert(kindAgrees(*s));
        Ends e;
        outcome[j] = admitEnds(k, e);
        if (outcome[j] != Outcome::applied) continue;
        const size_t e1 = e.e1, e2 = e.e2;
        const NodeStore::State& st1 = *e.st1;
        const NodeStore::State& st2 = *e.st2;
        const uint32_t flags = l.flags;
        const int32_t c1 = st1.connectionCount, c2 = st2.connectionCount;
        const int32_t i1 = e.i1, i2 = e.i2;
        const NodeStore::Motion& k1 = motion_[e1];
        const NodeStore::Motion& k2 = motion_[e2];
        const DVect3& p1 = position_[e1];
        const DVect3& p2 = position_[e2];
        // x and y a pair at a time, z alone: each lane's operation as alone.
        putPair(b.dx, b.dy, j, loadPair(&p1.x()) - loadPair(&p2.x()));
        b.dz[j] = p1.z() - p2.z();
        putPair(b.vx, b.vy, j, loadPair(&k1.velocity.x()) - loadPair(&k2.velocity.x()));
        b.vz[j] = k1.velocity.z() - k2.velocity.z();
        if (Spin) {
            putPair(b.wx, b.wy, j, loadPair(&k1.angularVelocity.x()) + loadPair(&k2.angularVelocity.x()));
            b.wz[j] = k1.angularVelocity.z() + k2.angularVelocity.z();
        }
        const SpringStore::Load& load = load_[size_t(k)];
        putPair(b.fx, b.fy, j, loadPair(&load.force.x()));
        b.fz[j] = load.force.z();
        b.pm[j] = pressure_[size_t(k)];
        b.sf[j] = 0.5 * (st1.sizeFactor + st2.sizeFactor);
        // (kn1 + kn2, T1 + T2) in one pair: the two fields are adjacent.
        static_assert(offsetof(LatticeMaterial, tensileStrength) ==
                          offsetof(LatticeMaterial, normalStiffness) + sizeof(double),
                      "stiffness and strength side by side");
        putPair(b.knSum, b.tSum, j,
                loadPair(&materials_[i1].normalStiffness) + loadPair(&materials_[i2].normalStiffness));
        // Without branches: the three tests are cheap and unpredictable.
        const bool canBreak = !(flags & Spring::UNBREAKABLE) & (c1 > looseNodeCriterion_) & (c2 > looseNodeCriterion_);
        breakable |= unsigned(canBreak) << j;
        b.hold[j] = -int64_t(canBreak) & holdMask_;
        law |= 1u << j;
    }
    if (law == 0) return false;
    constexpr unsigned allLanes = (1u << lanes) - 1;
    for (int j = 0; j < lanes && law != allLanes; ++j) {
        if (law & (1u << j)) continue;
        // A lane without the law: zeros, whose results are not used.
        b.dx[j] = b.dy[j] = b.dz[j] = b.vx[j] = b.vy[j] = b.vz[j] = b.wx[j] = b.wy[j] = b.wz[j] = 0.0;
        b.fx[j] = b.fy[j] = b.fz[j] = b.sf[j] = b.knSum[j] = b.tSum[j] = b.pm[j] = 0.0;
        b.hold[j] = 0;
    }

    const LawConstants constants{pressureAreaScale_, halfStiffnessMultiplier_, dt_, shearScale_};
#if defined(DRAVO_WIDE512_LANES)
    if (octLanes_)
        octs::applyLaw<Spin>(b, constants);
    else
#endif
#if defined(DRAVO_WIDE_LANES)
        if (quadLanes_)
        quads::applyLaw<Spin>(b, constants);
    else
#endif
        pairs::applyLaw<Spin>(b, constants);

    // The law's springs are applied (admitEnds said so) but those that fail.
    unsigned applied = law;
    if (mayFail_) {
        for (unsigned m = law & breakable; m != 0; m &= m - 1) {
            const int j = __builtin_ctz(m);
            // Fn + pm Ap > T fails: the general path's.
            const double f = b.fn[j];
            if (f > b.t[j] || (subLatticeActive_ && f > 0.0 && springs[j]->getSubLatticeLinkCount() > 0)) {
                outcome[j] = Outcome::general;
                applied &= ~(1u << j);
            }
        }
    }
    // A block whose springs all apply writes its slots' lines whole: they are
    // streamed past the caches (the gather reads them long after, so they
    // need not be read first). Any other block stores them as usual, since
    // its other springs write the same lines.
    const bool stream = applied == allLanes;
    for (unsigned m = applied; m != 0; m &= m - 1) {
        const int j = __builtin_ctz(m);
        const int64_t k = k0 + j;
        const DVect3 total(b.fx[j], b.fy[j], b.fz[j]);
        load_[size_t(k)].force = total;
#if defined(__SSE2__)
        if (Spin && stream) {
            double* const q = &gather.slot(k)->force.x();
            _mm_stream_pd(q, _mm_set_pd(b.fy[j], b.fx[j]));
            _mm_stream_pd(q + 2, _mm_set_pd(b.mx[j], b.fz[j]));
            _mm_stream_pd(q + 4, _mm_set_pd(b.mz[j], b.my[j]));
            gather.clearSecond(k);
            continue;
        }
#endif
        gather.force(k) = total;
        if (Spin) gather.setMoment(k, DVect3(b.mx[j], b.my[j], b.mz[j]));
    }
    return false;
}

#if defined(DRAVO_WIDE_LANES)
// applyLanes for a block of lanes springs from k0 below own, all present
// and of kind mask 0, with spin and 256- or 512-bit packs: when all of them are
// admitted, the law with its lanes filled in registers; declined (and
// nothing written but what admitEnds writes, which the caller repeats)
// for any other block.
IntactPlainSprings::Whole IntactPlainSprings::fullBlock(int64_t k0, [[maybe_unused]] SpringML* const* springs,
                                                        SpringGather& gather, Outcome* outcome) {
    // Slots from an odd spring (a chunk of odd length before) do not start
    // on 32 bytes: those blocks go through BlockLanes.
    SpringSlot* const slots = gather.slot(k0);
    if (reinterpret_cast<uintptr_t>(slots) & 31) return Whole::declined;
    SpringStore::Link* const links = link_ + k0;
    FullBlock in;
    // Lanes that may break (breakable, not unbreakable) and lanes marked of
    // low connectivity as admitEnds marks them, a bit per lane: built in the
    // loop, since a vector load of lanes stored one by one waits for them.
    unsigned breakable = 0, low = 0;
    // The members in locals: the link writes below might alias them.
    static_assert(sizeof(NodeStore::State) == sizeof(DVect3) && sizeof(NodeStore::Motion) == 2 * sizeof(DVect3),
                  "an end's offset in each node array");
    const char* const state = reinterpret_cast<const char*>(state_);
    in.position = reinterpret_cast<const char*>(position_);
    in.motion = reinterpret_cast<const char*>(motion_);
    const LatticeMaterial* const materials = materials_;
    const uint8_t* const general = plainMaterials_ ? nullptr : generalMaterial_.data();
    const uint32_t materialCount = uint32_t(materialCount_);
    const int32_t loose = looseNodeCriterion_;
    // The ends' state words together: a block with an end in the removed core is declined.
    uint64_t words = 0;
    // Unrolled: lane j's stores and shifts at fixed places.
#pragma GCC unroll 8
    for (int j = 0; j < lanes; ++j) {
        // admitEnds's checks (the order does not matter: any of them declines the block).
        SpringStore::Link& l = links[j];
        assert(kindAgrees(*springs[j]));
        const size_t o1 = size_t(l.end1) * sizeof(DVect3), o2 = size_t(l.end2) * sizeof(DVect3);
        const NodeStore::State& st1 = *reinterpret_cast<const NodeStore::State*>(state + o1);
        const NodeStore::State& st2 = *reinterpret_cast<const NodeStore::State*>(state + o2);
        words |= st1.word | st2.word;
        const uint32_t flags = l.flags;
        const int32_t fewest = std::min(st1.connectionCount, st2.connectionCount);
        breakable |= unsigned(!(flags & Spring::UNBREAKABLE) & (fewest > loose)) << j;
        low |= unsigned((fewest <= 2) & !(flags & Spring::SUB_LATTICE)) << j;
        const int32_t i1 = st1.material, i2 = st2.material;
        if (std::max(uint32_t(i1), uint32_t(i2)) >= materialCount) return Whole::declined;
        in.o1[j] = o1;
        in.o2[j] = o2;
        in.sf[j] = 0.5 * (st1.sizeFactor + st2.sizeFactor);
        putPair(in.knSum, in.tSum, j,
                loadPair(&materials[i1].normalStiffness) + loadPair(&materials[i2].normalStiffness));
    }
    if (words & inRemovedCore) return Whole::declined;
    if (general)
        for (int j = 0; j < lanes; ++j) {
            const uint8_t g1 = general[size_t(state_[size_t(links[j].end1)].material)];
            const uint8_t g2 = general[size_t(state_[size_t(links[j].end2)].material)];
            if ((g1 | g2) & 2 || (g1 & g2 & 1)) return Whole::declined;
        }
    in.breakable = breakable;
    for (; low != 0; low &= low - 1)
        links[__builtin_ctz(low)].lowConnectivity = 1;
    const LawConstants constants{pressureAreaScale_, halfStiffnessMultiplier_, dt_, shearScale_};
    BlockLanes b;
    const unsigned fail =
#if defined(DRAVO_WIDE512_LANES)
        octLanes_ ? octs::fullBlock(in, constants, mayFail_, holdMask_, load_ + k0, pressure_ + k0, slots, b) :
#endif
                  quads::fullBlock(in, constants, mayFail_, holdMask_, load_ + k0, pressure_ + k0, slots, b);
    for (int j = 0; j < lanes; ++j)
        outcome[j] = Outcome::applied;
    if (fail == 0) {
        gather.clearSeconds(k0, lanes);
        return Whole::applied;
    }
    // The failing springs are the general path's; the others store their results.
    for (unsigned m = fail; m != 0; m &= m - 1)
        outcome[__builtin_ctz(m)] = Outcome::general;
    for (unsigned m = ~fail & ((1u << lanes) - 1); m != 0; m &= m - 1) {
        const int j = __builtin_ctz(m);
        const int64_t k = k0 + j;
        const DVect3 total(b.fx[j], b.fy[j], b.fz[j]);
        load_[size_t(k)].force = total;
        gather.force(k) = total;
        gather.setMoment(k, DVect3(b.mx[j], b.my[j], b.mz[j]));
    }
    return Whole::partly;
}
#endif

} // namespace morvellattice
