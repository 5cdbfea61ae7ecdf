#include "mechanics/IntactPlainSprings.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/MaterialRecord.h"
#include "mechanics/SpringForceWorkers.h"
#include "mechanics/SpringVariability.h"

#include "gorsk/Exception.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvellattice {

void IntactPlainSprings::beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings) {
    // Thermal passes and stimulated-area samples touch every spring: the
    // general path; so does a pass whose spin switch is not the lattice's.
    const StimulatedAreaSettings& area = settings.stimulatedArea;
    const bool sampled = (area.trackStimulatedArea || area.trackMicrocrackArea) &&
                         StimulatedArea::isSampledStep(settings.stepCount, settings.historySamplingInterval);
    enabled_ = !settings.thermalActive && !sampled && settings.spin == lattice.runSettings().spin;
    if (!enabled_) return;
    model_ = &model;
    lattice.stores().springs.bind();
    bindSprings(lattice.stores().springs.store());
    lattice.nodeArray().bind();
    const NodeStore& store = lattice.nodeArray().store();
    state_ = store.state.data();
    motion_ = store.motion.data();
    position_ = store.position.data();
    nodeCount_ = store.position.size();
    materials_ = lattice.runSettings().materials.data();
    materialCount_ = int32_t(lattice.runSettings().materials.size());
    generalMaterial_.assign(size_t(materialCount_), 0);
    for (int32_t i = 0; i < materialCount_; ++i) {
        try {
            if (model.material(i).anisotropic) generalMaterial_[size_t(i)] = 1;
        } catch (const Exception&) {
            generalMaterial_[size_t(i)] = 2; // the general path reports it
        }
    }
    const ContactLawSettings& cs = settings.flatJoint.contact;
    dt_ = settings.unitStep ? 1.0 : cs.timeStep;
    halfStiffnessMultiplier_ = settings.halfStiffnessMultiplier;
    areaScale_ = settings.areaScale;
    shearScale_ = cs.reduceMatrixStiffness ? cs.matrixStiffnessFactor : 1.0;
    looseNodeCriterion_ = cs.looseNodeCriterion;
    holdBelowLimits_ = !cs.calibrationMode && cs.elasticMode && cs.preventMicrocracking;
    mayFail_ = !cs.elasticMode;
    subLatticeActive_ = cs.subLatticeActive;
    spin_ = lattice.runSettings().spin;
}

namespace {

constexpr int lanes = IntactPlainSprings::blockSize;

// A block's inputs and results, one array per value, lane j for spring j.
struct BlockLanes {
    alignas(16) double dx[lanes], dy[lanes], dz[lanes]; // p1 - p2
    alignas(16) double vx[lanes], vy[lanes], vz[lanes]; // v1 - v2
    alignas(16) double wx[lanes], wy[lanes], wz[lanes]; // w1 + w2
    alignas(16) double fx[lanes], fy[lanes], fz[lanes]; // last total force, then the new one
    alignas(16) double mx[lanes], my[lanes], mz[lanes]; // moment
    alignas(16) double sf[lanes];                       // mean size factor
    alignas(16) double knSum[lanes];                    // kn1 + kn2
    alignas(16) double tSum[lanes];                     // T1 + T2
    alignas(16) double pm[lanes];                       // matrix pressure
    alignas(16) double fn[lanes];                       // Fn + pm Ap
    alignas(16) double t[lanes];                        // strength T
    alignas(16) int64_t hold[lanes];                    // -1 where elastic mode's hold may apply
};

#if defined(__SSE2__)
using Pack = __m128d;
constexpr int packWidth = 2;
inline Pack load(const double* p) { return _mm_load_pd(p); }
inline void store(double* p, Pack v) { _mm_store_pd(p, v); }
inline Pack splat(double v) { return _mm_set1_pd(v); }
inline Pack root(Pack v) { return _mm_sqrt_pd(v); }
inline Pack where(__m128i mask, Pack a, Pack b) {
    const Pack m = _mm_castsi128_pd(mask);
    return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b));
}
inline __m128i greater(Pack a, Pack b) { return _mm_castpd_si128(_mm_cmpgt_pd(a, b)); }
inline __m128i loadMask(const int64_t* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i both(__m128i a, __m128i b) { return _mm_and_si128(a, b); }
#else
using Pack = double;
constexpr int packWidth = 1;
inline Pack load(const double* p) { return *p; }
inline void store(double* p, Pack v) { *p = v; }
inline Pack splat(double v) { return v; }
inline Pack root(Pack v) { return std::sqrt(v); }
inline Pack where(bool mask, Pack a, Pack b) { return mask ? a : b; }
inline bool greater(Pack a, Pack b) { return a > b; }
inline bool loadMask(const int64_t* p) { return *p != 0; }
inline bool both(bool a, bool b) { return a && b; }
#endif

} // namespace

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
    bool law[lanes];
    for (int j = 0; j < lanes; ++j) {
        law[j] = false;
        const int64_t k = k0 + j;
        SpringML* s = j < n ? springs[j] : nullptr;
        Ends e;
        if (j < n) {
            if (!s || k >= own)
                outcome[j] = Outcome::skipped;
            else if (!isIntactPlain(link_[size_t(k)].kind))
                outcome[j] = Outcome::general;
            else
                outcome[j] = admit(k, *s, e);
        }
        if (j >= n || outcome[j] != Outcome::applied) {
            // A lane without the law: zeros, whose results are not used.
            b.dx[j] = b.dy[j] = b.dz[j] = b.vx[j] = b.vy[j] = b.vz[j] = b.wx[j] = b.wy[j] = b.wz[j] = 0.0;
            b.fx[j] = b.fy[j] = b.fz[j] = b.sf[j] = b.knSum[j] = b.tSum[j] = b.pm[j] = 0.0;
            b.hold[j] = 0;
            continue;
        }
        const NodeStore::Motion& k1 = motion_[e.e1];
        const NodeStore::Motion& k2 = motion_[e.e2];
        const DVect3 d = position_[e.e1] - position_[e.e2];
        const DVect3 v = k1.velocity - k2.velocity;
        b.dx[j] = d.x();
        b.dy[j] = d.y();
        b.dz[j] = d.z();
        b.vx[j] = v.x();
        b.vy[j] = v.y();
        b.vz[j] = v.z();
        if (Spin) {
            const DVect3 w = k1.angularVelocity + k2.angularVelocity;
            b.wx[j] = w.x();
            b.wy[j] = w.y();
            b.wz[j] = w.z();
        }
        const SpringStore::Load& l = load_[size_t(k)];
        b.fx[j] = l.force.x();
        b.fy[j] = l.force.y();
        b.fz[j] = l.force.z();
        b.pm[j] = l.matrixPressure;
        b.sf[j] = 0.5 * (e.st1->sizeFactor + e.st2->sizeFactor);
        b.knSum[j] = e.t1->normalStiffness + e.t2->normalStiffness;
        b.tSum[j] = e.t1->tensileStrength + e.t2->tensileStrength;
        const bool unbreakable = (link_[size_t(k)].flags & Spring::UNBREAKABLE) != 0;
        const bool connected =
            e.st1->connectionCount > looseNodeCriterion_ && e.st2->connectionCount > looseNodeCriterion_;
        b.hold[j] = holdBelowLimits_ && !unbreakable && connected ? -1 : 0;
        // A lane that may fail is decided below, spring by spring.
        law[j] = true;
        outcome[j] = mayFail_ && !unbreakable && connected ? Outcome::general : Outcome::applied;
    }

    const Pack zero = splat(0.0), half = splat(0.5), areaScale = splat(areaScale_);
    const Pack stiffness = splat(halfStiffnessMultiplier_), dt = splat(dt_);
    const Pack tenth = splat(0.1), shearScale = splat(shearScale_), holdFactor = splat(0.9);
    const Pack thermalStrain = zero;
    for (int j = 0; j < lanes; j += packWidth) {
        const Pack dx = load(b.dx + j), dy = load(b.dy + j), dz = load(b.dz + j);
        const Pack L = root(dx * dx + dy * dy + dz * dz);
        const auto positive = greater(L, zero);
        const Pack nx = where(positive, dx / L, zero);
        const Pack ny = where(positive, dy / L, zero);
        const Pack nz = where(positive, dz / L, zero);
        const Pack sf = load(b.sf + j);
        const Pack Ap = areaScale * sf * sf;
        const Pack kn = load(b.knSum + j) * stiffness * sf;
        const Pack T = half * sf * sf * load(b.tSum + j);
        Pack vx = load(b.vx + j), vy = load(b.vy + j), vz = load(b.vz + j);
        Pack ax = zero, ay = zero, az = zero;
        if (Spin) {
            ax = dx * half;
            ay = dy * half;
            az = dz * half;
            const Pack wx = load(b.wx + j), wy = load(b.wy + j), wz = load(b.wz + j);
            vx = vx - (wy * az - wz * ay);
            vy = vy - (wz * ax - wx * az);
            vz = vz - (wx * ay - wy * ax);
        }
        const Pack Fx = load(b.fx + j), Fy = load(b.fy + j), Fz = load(b.fz + j);
        Pack Fn = Fx * nx + Fy * ny + Fz * nz;
        Pack Fsx = Fx - nx * Fn, Fsy = Fy - ny * Fn, Fsz = Fz - nz * Fn;
        const Pack vn = vx * nx + vy * ny + vz * nz;
        Fn = Fn + (kn * dt * vn - kn * thermalStrain);
        const Pack shear = kn * dt * tenth * shearScale;
        Fsx = Fsx + (vx - nx * vn) * shear;
        Fsy = Fsy + (vy - ny * vn) * shear;
        Fsz = Fsz + (vz - nz * vn) * shear;
        const Pack pm = load(b.pm + j);
        Fn = where(both(loadMask(b.hold + j), greater(Fn + pm * Ap, T)), holdFactor * (T - pm * Ap), Fn);
        store(b.fn + j, Fn + pm * Ap);
        store(b.t + j, T);
        const Pack tx = nx * Fn + Fsx, ty = ny * Fn + Fsy, tz = nz * Fn + Fsz;
        store(b.fx + j, tx);
        store(b.fy + j, ty);
        store(b.fz + j, tz);
        if (Spin) {
            store(b.mx + j, ay * tz - az * ty);
            store(b.my + j, az * tx - ax * tz);
            store(b.mz + j, ax * ty - ay * tx);
        }
    }

    for (int j = 0; j < n; ++j) {
        if (!law[j]) continue;
        const int64_t k = k0 + j;
        if (outcome[j] == Outcome::general) {
            // May fail: Fn + pm Ap > T is the general path's.
            const double f = b.fn[j];
            if (f > b.t[j] || (subLatticeActive_ && f > 0.0 && springs[j]->subLatticeLinkCount_.load() > 0))
                continue;
            outcome[j] = Outcome::applied;
        }
        const DVect3 total(b.fx[j], b.fy[j], b.fz[j]);
        load_[size_t(k)].force = total;
        gather.force(k) = total;
        if (Spin) gather.setMoment(k, DVect3(b.mx[j], b.my[j], b.mz[j]));
    }
}

void IntactPlainSprings::drawFactors(SpringML& s, int32_t i1, int32_t i2) const {
    SpringVariability::drawFactors(s, model_->material(i1), model_->material(i2));
}

} // namespace morvellattice
