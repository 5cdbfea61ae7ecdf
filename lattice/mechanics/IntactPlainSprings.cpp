#include "mechanics/IntactPlainSprings.h"

#include "core/WideLanes.h"

#include "mechanics/SpringForceWorkers.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include <atomic>
#include <cmath>
#include <cstddef>

namespace morvellattice {

namespace {

constexpr int lanes = IntactPlainSprings::blockSize;

// A block's inputs and results, one array per value, lane j for spring j.
struct BlockLanes {
    alignas(32) double dx[lanes], dy[lanes], dz[lanes]; // p1 - p2
    alignas(32) double vx[lanes], vy[lanes], vz[lanes]; // v1 - v2
    alignas(32) double wx[lanes], wy[lanes], wz[lanes]; // w1 + w2
    alignas(32) double fx[lanes], fy[lanes], fz[lanes]; // last total force, then the new one
    alignas(32) double mx[lanes], my[lanes], mz[lanes]; // moment
    alignas(32) double sf[lanes];                       // mean size factor
    alignas(32) double knSum[lanes];                    // kn1 + kn2
    alignas(32) double tSum[lanes];                     // T1 + T2
    alignas(32) double pm[lanes];                       // matrix pressure
    alignas(32) double fn[lanes];                       // Fn + pm Ap
    alignas(32) double t[lanes];                        // strength T
    alignas(32) int64_t hold[lanes];                    // -1 where elastic mode's hold may apply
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

// The law on a block's lanes, pack by pack, at two widths (the same
// operations on every lane, so the same bits at either).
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
} // namespace quads
DRAVO_WIDE_LANES_END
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

std::atomic<bool> quadLanesAllowed{true};

} // namespace

void IntactPlainSprings::beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings) {
    if (!beginShared(lattice, model, settings)) return;
    halfStiffnessMultiplier_ = settings.halfStiffnessMultiplier;
    pressureAreaScale_ = settings.areaScale * settings.flatJoint.contact.plainPressureAreaScale;
    holdMask_ = holdBelowLimits_ ? -1 : 0;
    quadLanes_ = quadLanesAllowed.load(std::memory_order_relaxed) && wideLanesAvailable();
    streamSlots_ = settings.streamSlots;
}

void IntactPlainSprings::allowQuadLanes(bool allowed) { quadLanesAllowed.store(allowed, std::memory_order_relaxed); }

void IntactPlainSprings::applyBlock(int64_t k0, int n, SpringML* const* springs, int64_t own, SpringGather& gather,
                                    Outcome* outcome) {
    if (spin_)
        applyLanes<true>(k0, n, springs, own, gather, outcome);
    else
        applyLanes<false>(k0, n, springs, own, gather, outcome);
}

// apply for a block: the checks and loads spring by spring, the law for all
// lanes at once in packs (each lane's operations those of apply, in its
// order: the same bits), then the results spring by spring.
template <bool Spin>
void IntactPlainSprings::applyLanes(int64_t k0, int n, SpringML* const* springs, int64_t own, SpringGather& gather,
                                    Outcome* outcome) {
    BlockLanes b;
    // Bit j: spring j runs the law here; of those, the ones that may fail.
    unsigned law = 0, breakable = 0;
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
        b.pm[j] = load.matrixPressure;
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
    if (law == 0) return;
    constexpr unsigned allLanes = (1u << lanes) - 1;
    for (int j = 0; j < lanes && law != allLanes; ++j) {
        if (law & (1u << j)) continue;
        // A lane without the law: zeros, whose results are not used.
        b.dx[j] = b.dy[j] = b.dz[j] = b.vx[j] = b.vy[j] = b.vz[j] = b.wx[j] = b.wy[j] = b.wz[j] = 0.0;
        b.fx[j] = b.fy[j] = b.fz[j] = b.sf[j] = b.knSum[j] = b.tSum[j] = b.pm[j] = 0.0;
        b.hold[j] = 0;
    }

    const LawConstants constants{pressureAreaScale_, halfStiffnessMultiplier_, dt_, shearScale_};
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
    // need not be read first), unless the pass reads them while they are
    // still cached. Any other block stores them as usual, since its other
    // springs write the same lines.
    const bool stream = applied == allLanes && streamSlots_;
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
}

} // namespace morvellattice
