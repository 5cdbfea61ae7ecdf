#pragma once
// The force pass's own loop for intact Voronoi springs: a facet of area
// A > 0 shared by two cells, neither broken, jointed, flat-jointed,
// plugged-in, given a stored normal, pressure-only, skipped nor inactive
// (kind mask Facet or Facet | FactorsUndrawn, core/SpringStore.h), between
// two ends of isotropic or singly anisotropic rocks. It does in one pass
// over the spring and node stores and the spring's facet fields what
// Lattice::prepareSpring, ContactLaw::apply and
// SpringForceWorkers::applySpringForce do for such a spring, with the same
// arithmetic in the same order, so forces are the same bits; no work record
// is filled.
//
// Per spring of end nodes 1, 2 (K, T, KIc the ends' bulk moduli, tensile
// strengths and fracture toughnesses, p1, p2, p3 the spring-model
// properties, s the mean size factor, L = |p1 - p2|, n = (p1 - p2) / L, c
// the contact point, v the relative velocity at c, pm the matrix pressure):
//   kn = p1 (K1 + K2) A / (2 L),  ks = kn (x f_r with reduced matrix stiffness),
//   T = (T1 + T2) A p2 / 2,  G = (KIc1 + KIc2) A p2 / (2 p3 sqrt(s res)),
//   v = v1 - v2 - (w1 x (p1 - c) + w2 x (c - p2))  (with spin),
//   Fn = F . n + kn dt (v . n),  Fs = F - (F . n) n + ks dt (v - (v . n) n),
//   F' = Fn n + Fs,  slot k: F' (end 2), -F' (end 1), with spin the moments
//   (p1 - c) x F' on end 1 and (c - p2) x F' on end 2;
// it fails when Fn + pm A > T or, without an active sub-lattice, > G (with
// elastic mode's holds at 0.9 (T - pm A) and 0.9 (G - pm A) first). The
// material terms come from the lattice's material table (core/LatticeMaterial.h),
// as prepareSpring takes them; the variability factors still at 0 are drawn.
//
// Whatever is not this case goes the general way: springs of another kind,
// a facet of negative area, an end in the removed core (the spring is left
// out, as prepareSpring does), ends of unknown materials, two anisotropic
// ends, a spring that fails (it is queued by the general law with its full
// work record), and every spring of a pass with the thermal switch (on a
// stimulated-area sample the force pass lists the springs applied here).

#include "mechanics/OwnSpringLoop.h"
#include "mechanics/SpringGather.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <vector>

namespace morvellattice {

class Global;
class Lattice;
struct SpringForceSettings;

class IntactVoronoiSprings : public OwnSpringLoop {
public:
    // Before a pass, on the model thread: the pass's tables.
    // With like, a loop begun for the same pass, its shared tables are taken from it.
    void beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                   const OwnSpringLoop* like = nullptr);

    // Whether s is of the kind this loop handles (the area's sign and the
    // ends are checked by apply), from its fields.
    static bool isIntactVoronoi(const SpringML& s) {
        return !s.hasFlag(Spring::otherKindFlags) && s.brokenState() == 0 && s.area_ != 0.0 && !s.getSpringModel() &&
               !s.getJointProp() && !s.getFlatJoint() && s.normalDirection().mag2() == 0.0;
    }
    // The same from the kind mask of its store record.
    static bool isIntactVoronoi(uint8_t kind) { return (kind & ~SpringStore::FactorsUndrawn) == SpringStore::Facet; }

    // Spring phase, worker side, for spring k of the list, s, intact Voronoi
    // by its kind mask: writes its force and moment slots and its total
    // force, or leaves everything to the general path (general) or to
    // nobody (skipped: an end in the removed core).
    Outcome apply(int64_t k, SpringML& s, SpringGather& gather);

    // Asks the caches for what apply reads of the spring objects ahead of
    // spring k at it, the list's iterator (end: the chunk's end index): the
    // line with the area and the side-record pointer (the 16 bytes after the
    // id) farAhead springs ahead, then, once it is in, the facet centre in
    // the side-record set nearAhead.
    template <class Iterator>
    [[gnu::always_inline]] void prefetchAhead(const Iterator& it, int64_t k, int64_t end) const {
        if (k + farAhead < end && isIntactVoronoi(link_[size_t(k + farAhead)].kind))
            if (const SpringML* s = *(it + farAhead)) {
                __builtin_prefetch(&s->area_);
            }
        if (k + nearAhead < end && isIntactVoronoi(link_[size_t(k + nearAhead)].kind))
            if (const SpringML* s = *(it + nearAhead)) __builtin_prefetch(&s->contactPoint());
    }

private:
    static constexpr int64_t nearAhead = 6, farAhead = 12;
};

inline IntactVoronoiSprings::Outcome IntactVoronoiSprings::apply(int64_t k, SpringML& s, SpringGather& gather) {
    SpringStore::Link& l = link_[size_t(k)];
    assert(isIntactVoronoi(l.kind) && isIntactVoronoi(s));
    Ends e;
    const Outcome admitted = admitEnds(k, e);
    if (admitted != Outcome::applied) return admitted;
    const double A = s.area_;
    if (!(A > 0.0)) return Outcome::general;
    const size_t e1 = e.e1, e2 = e.e2;
    const NodeStore::State& st1 = *e.st1;
    const NodeStore::State& st2 = *e.st2;
    const uint32_t flags = l.flags;
    const LatticeMaterial& m1 = materials_[e.i1];
    const LatticeMaterial& m2 = materials_[e.i2];
    if (l.kind & SpringStore::FactorsUndrawn) drawFactors(s, e.i1, e.i2);

    // Geometry: L = |p1 - p2|, n = (p1 - p2) / L, v1 - v2 at the facet.
    const NodeStore::Motion& k1 = motion_[e1];
    const NodeStore::Motion& k2 = motion_[e2];
    const DVect3& p1 = position_[e1];
    const DVect3& p2 = position_[e2];
    DVect3 v = k1.velocity - k2.velocity;
    const DVect3 d = p1 - p2;
    const double L = d.mag();
    const DVect3 n = L > 0.0 ? d / L : DVect3();
    const double kn = springterms::facetStiffness(m1, m2, facetScales_, A, L);
    DVect3 b1, b2;
    if (spin_) {
        const DVect3& c = s.contactPoint();
        b1 = p1 - c;
        b2 = c - p2;
        v -= k1.angularVelocity.cross(b1) + k2.angularVelocity.cross(b2);
    }

    // Old force in the current frame, then the increments of the step.
    SpringStore::Load& load = load_[size_t(k)];
    const DVect3& F = load.force;
    double Fn = F.dot(n);
    DVect3 Fs = F - n * Fn;
    const double vn = v.dot(n);
    const double thermalStrain = 0.0;
    Fn += kn * dt_ * vn - kn * thermalStrain;
    Fs += (v - n * vn) * (kn * dt_ * shearScale_);

    // Failure on Fn + pm A > T or G; a failing spring is the general path's.
    const bool unbreakable = (flags & Spring::UNBREAKABLE) != 0;
    const bool connected = st1.connectionCount > looseNodeCriterion_ && st2.connectionCount > looseNodeCriterion_;
    if ((holdBelowLimits_ || mayFail_) && !unbreakable && connected) {
        const double pm = pressure_[size_t(k)];
        const double T = springterms::facetStrength(m1, m2, facetScales_, A);
        const double sf = 0.5 * (st1.sizeFactor + st2.sizeFactor);
        const double G = springterms::facetToughness(m1, m2, facetScales_, A, sf);
        if (holdBelowLimits_) {
            if (Fn + pm * A > T) Fn = 0.9 * (T - pm * A);
            if (!subLatticeActive_ && Fn + pm * A > G) Fn = 0.9 * (G - pm * A);
        }
        if (mayFail_) {
            const double f = Fn + pm * A;
            if (f > T || (!subLatticeActive_ && f > G) ||
                (subLatticeActive_ && f > 0.0 && s.getSubLatticeLinkCount() > 0))
                return Outcome::general;
        }
    }

    // F' in scalars, stored component by component: a vector built on the
    // stack and copied whole stalls on the stores of its parts.
    const double tx = n[0] * Fn + Fs[0], ty = n[1] * Fn + Fs[1], tz = n[2] * Fn + Fs[2];
    DVect3& slot = gather.force(k);
    load.force[0] = slot[0] = tx;
    load.force[1] = slot[1] = ty;
    load.force[2] = slot[2] = tz;
    if (spin_) {
        const DVect3 total(tx, ty, tz);
        gather.setMoments(k, b1.cross(total), b2.cross(total));
    }
    return Outcome::applied;
}

} // namespace morvellattice
