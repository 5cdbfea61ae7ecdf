#pragma once
// The force pass's own loop for the commonest spring: an intact plain
// lattice spring (no Voronoi facet, joint, flat joint, plug-in model or
// stored normal; neither pressure-only, skipped nor inactive: kind mask 0
// or FactorsUndrawn, core/SpringStore.h) between two ends of isotropic or
// singly anisotropic rocks. It does in one pass over the spring and node
// stores what Lattice::prepareSpring, ContactLaw::apply and
// SpringForceWorkers::applySpringForce do for such a spring, with the same
// arithmetic in the same order, so forces are the same bits; no work record
// is filled.
//
// Per spring of end nodes 1, 2 (s the mean size factor, j the stiffness
// multiplier, a the pass's contact-area scale times the plain pressure-area
// scale, n the unit vector from end 2 to end 1, v the relative velocity at
// the contact, pm the matrix pressure):
//   kn = (kn1 + kn2) j s / 2,  T = s^2 (T1 + T2) / 2,  Ap = a s^2,
//   Fn = F . n + kn dt (v . n),  Fs = F - (F . n) n + 0.1 kn dt (v - (v . n) n),
//   F' = Fn n + Fs,  slot k: F' (end 2), -F' (end 1), with spin
//   (p1 - p2) / 2 x F' as the moment on both ends; it fails when
//   Fn + pm Ap > T (with elastic mode's hold at 0.9 (T - pm Ap) first).
// Stiffness and strength are taken from the ends' materials and size
// factors in the node store each step: they cost no memory beyond what the
// law reads anyway, and an edit of a material or a size factor needs no
// refresh. The variability factors still at 0 are drawn, as prepareSpring
// draws them; once drawn they are not read: only a spring still to draw
// them, or one of a sub-lattice pass whose force turns tensile (its link
// count), touches the spring object.
//
// Whatever is not this case goes the general way: springs of another kind,
// an end in the removed core (the spring is left out, as prepareSpring
// does), ends of unknown materials, two anisotropic ends, a spring that
// fails (it is queued by the general law with its full work record), and
// every spring of a pass with the thermal switch (on a stimulated-area
// sample the force pass lists the applied springs that may add to it).

#include "core/LatticeMaterial.h"
#include "mechanics/OwnSpringLoop.h"
#include "mechanics/SpringGather.h"

#include <cassert>

#include <cstdint>
#include <vector>

namespace morvellattice {

class Global;
class Lattice;
struct SpringForceSettings;

class IntactPlainSprings : public OwnSpringLoop {
public:
    // Before a pass, on the model thread: the pass's tables.
    // With like, a loop begun for the same pass, its shared tables are taken from it.
    void beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                   const OwnSpringLoop* like = nullptr);

    // Whether s is of the kind this loop handles (the ends are checked by
    // apply), from its fields.
    static bool isIntactPlain(const SpringML& s) {
        return !s.hasFlag(Spring::otherKindFlags) && s.brokenState() == 0 && s.area_ == 0.0 && !s.getSpringModel() &&
               !s.getJointProp() && !s.getFlatJoint() && s.normalDirection().mag2() == 0.0;
    }
    // The same from the kind mask of its store record.
    static bool isIntactPlain(uint8_t kind) { return (kind & ~SpringStore::FactorsUndrawn) == 0; }
    // Whether the kind mask of s agrees with its fields.
    static bool kindAgrees(const SpringML& s) {
        const bool undrawn = s.youngsModulusFactor() == 0.0 || s.tensileStrengthFactor() == 0.0 ||
                             s.ucsFactor() == 0.0 || s.toughnessFactor() == 0.0;
        const uint8_t kind = s.kindMask();
        return isIntactPlain(kind) == isIntactPlain(s) && ((kind & SpringStore::FactorsUndrawn) != 0) == undrawn;
    }

    // Spring phase, worker side, for spring k of the list, s, intact plain
    // by its kind mask: writes its force slot and its total force, or leaves
    // everything to the general path (general) or to nobody (skipped: an
    // end in the removed core).
    Outcome apply(int64_t k, SpringML& s, SpringGather& gather);

    // The widest packs, in doubles (2, 4 or 8), in which later passes may
    // run the block law where the processor has them (8, the default: 512
    // bits with AVX-512, else 256 with AVX2); any width gives the same bits.
    static void allowWidestLanes(int doubles);
    // The widest packs this processor runs.
    static int widestLanesAvailable();

    // Springs per block of applyBlock.
    static constexpr int blockSize = 8;
    // Spring phase, worker side, for the n <= blockSize springs k0 .. k0 +
    // n - 1 of the list, springs[j] the j-th of them: what apply does for
    // each intact plain one, the law computed for the block's springs side
    // by side; outcome[j] is that of apply, or general for a spring of
    // another kind, or skipped for a null spring or one at or beyond own
    // (a split run's ghosts). The springs left general are untouched but
    // for what apply writes before it declines one. plain: the caller
    // found all blockSize springs present and of kind mask 0. True when
    // every spring of the block is known applied (outcome need not be read).
    bool applyBlock(int64_t k0, int n, SpringML* const* springs, int64_t own, SpringGather& gather, Outcome* outcome,
                    bool plain = false);

    // Asks the caches for what apply reads of spring k some places ahead in
    // the list: its end nodes' records. A copy of the arrays it reads, so
    // that a caller's loop keeps them in registers across its stores.
    struct EndPrefetch {
        const SpringStore::Link* link;
        uintptr_t state, motion, position; // the node arrays' addresses
        // The addresses are made from integers: a prefetch never faults,
        // so an end out of range needs no test.
        [[gnu::always_inline]] void operator()(int64_t k) const {
            static_assert(sizeof(NodeStore::State) == sizeof(DVect3) && sizeof(NodeStore::Motion) == 2 * sizeof(DVect3),
                          "an end's offset in each node array");
            const SpringStore::Link& l = link[size_t(k)];
            // End 1 follows the list's node order, which the hardware's
            // streams fetch; end 2's records, 24 bytes, may cross a line: both ends.
            const uintptr_t o2 = uintptr_t(uint32_t(l.end2)) * sizeof(DVect3);
            __builtin_prefetch(reinterpret_cast<const void*>(state + o2));
            __builtin_prefetch(reinterpret_cast<const void*>(state + o2 + sizeof(NodeStore::State) - 1));
            __builtin_prefetch(reinterpret_cast<const void*>(motion + 2 * o2));
            __builtin_prefetch(reinterpret_cast<const void*>(motion + 2 * o2 + sizeof(NodeStore::Motion) - 1));
            __builtin_prefetch(reinterpret_cast<const void*>(position + o2));
            __builtin_prefetch(reinterpret_cast<const void*>(position + o2 + sizeof(DVect3) - 1));
        }
        // The load records of blockSize springs from k, which the block law
        // reads and writes back.
        [[gnu::always_inline]] void loads(int64_t k) const {
            static_assert(blockSize * sizeof(SpringStore::Load) == 3 * 64, "a block's load records on three lines");
            const uintptr_t p = load + uintptr_t(k) * sizeof(SpringStore::Load);
            __builtin_prefetch(reinterpret_cast<const void*>(p), 1);
            __builtin_prefetch(reinterpret_cast<const void*>(p + 64), 1);
            __builtin_prefetch(reinterpret_cast<const void*>(p + 128), 1);
        }
        uintptr_t load; // the load records' address
    };
    EndPrefetch endPrefetch() const {
        return {link_, reinterpret_cast<uintptr_t>(state_), reinterpret_cast<uintptr_t>(motion_),
                reinterpret_cast<uintptr_t>(position_), reinterpret_cast<uintptr_t>(load_)};
    }

private:
    // The checks of apply before the law: applied when spring k, s, runs
    // the law here (with e filled and the factors drawn), else its outcome.
    Outcome admit(int64_t k, SpringML& s, Ends& e);
    template <bool Spin>
    bool applyLanes(int64_t k0, int n, SpringML* const* springs, int64_t own, SpringGather& gather, Outcome* outcome,
                    bool plain);
    enum class Whole { declined, applied, partly }; // partly: some springs failed
    Whole fullBlock(int64_t k0, SpringML* const* springs, SpringGather& gather, Outcome* outcome);

    double halfStiffnessMultiplier_ = 0.0;
    double pressureAreaScale_ = 0.0; // Ap / s^2: plain pressure-area scale x contact-area scale x res^2
    int64_t holdMask_ = 0;           // -1 with holdBelowLimits_
    bool quadLanes_ = false;         // the block law in 256-bit packs (AVX2)
    bool octLanes_ = false;          // the block law in 512-bit packs (AVX-512), in place of quadLanes_
    bool fullBlocks_ = false;        // full blocks with spin filled in registers (wide packs, no sub-lattice)
};

inline IntactPlainSprings::Outcome IntactPlainSprings::admit(int64_t k, SpringML& s, Ends& e) {
    assert(kindAgrees(s) && isIntactPlain(link_[size_t(k)].kind));
    const Outcome admitted = admitEnds(k, e);
    if (admitted == Outcome::applied && (link_[size_t(k)].kind & SpringStore::FactorsUndrawn))
        drawFactors(s, e.i1, e.i2);
    return admitted;
}

inline IntactPlainSprings::Outcome IntactPlainSprings::apply(int64_t k, SpringML& s, SpringGather& gather) {
    Ends e;
    const Outcome admitted = admit(k, s, e);
    if (admitted != Outcome::applied) return admitted;
    const uint32_t flags = link_[size_t(k)].flags;
    const size_t e1 = e.e1, e2 = e.e2;
    const NodeStore::State& st1 = *e.st1;
    const NodeStore::State& st2 = *e.st2;
    const LatticeMaterial& t1 = materials_[e.i1];
    const LatticeMaterial& t2 = materials_[e.i2];

    // Geometry: s, L = |p1 - p2|, n = (p1 - p2) / L, v1 - v2 at the contact.
    const NodeStore::Motion& k1 = motion_[e1];
    const NodeStore::Motion& k2 = motion_[e2];
    const double sf = 0.5 * (st1.sizeFactor + st2.sizeFactor);
    const double Ap = pressureAreaScale_ * sf * sf;
    DVect3 v = k1.velocity - k2.velocity;
    const DVect3 d = position_[e1] - position_[e2];
    const double L = d.mag();
    const DVect3 n = L > 0.0 ? d / L : DVect3();
    const double kn = springterms::latticeStiffness(t1, t2, halfStiffnessMultiplier_, sf);
    const double T = 0.5 * sf * sf * (t1.tensileStrength + t2.tensileStrength);
    DVect3 arm;
    if (spin_) {
        arm = d * 0.5;
        v -= (k1.angularVelocity + k2.angularVelocity).cross(arm);
    }

    // Old force in the current frame, then the increments of the step.
    SpringStore::Load& load = load_[size_t(k)];
    const DVect3& F = load.force;
    double Fn = F.dot(n);
    DVect3 Fs = F - n * Fn;
    const double vn = v.dot(n);
    const double thermalStrain = 0.0;
    Fn += kn * dt_ * vn - kn * thermalStrain;
    Fs += (v - n * vn) * (kn * dt_ * 0.1 * shearScale_);

    // Failure on Fn + pm Ap > T; a failing spring is the general path's.
    const double pm = pressure_[size_t(k)];
    const bool unbreakable = (flags & Spring::UNBREAKABLE) != 0;
    const bool connected = st1.connectionCount > looseNodeCriterion_ && st2.connectionCount > looseNodeCriterion_;
    if (holdBelowLimits_ && !unbreakable && connected && Fn + pm * Ap > T) Fn = 0.9 * (T - pm * Ap);
    if (mayFail_ && !unbreakable && connected) {
        const double f = Fn + pm * Ap;
        if (f > T || (subLatticeActive_ && f > 0.0 && s.getSubLatticeLinkCount() > 0)) return Outcome::general;
    }

    const DVect3 total = n * Fn + Fs;
    load.force = total;
    gather.force(k) = total;
    if (spin_) gather.setMoment(k, arm.cross(total));
    return Outcome::applied;
}

} // namespace morvellattice
