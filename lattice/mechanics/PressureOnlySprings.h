#pragma once
// The force pass's own loop for pressure-only springs (Spring::CORE_EDGE,
// the wall springs of a removed core): neither skipped, inactive,
// flat-jointed nor plugged-in. It does in one pass over the spring and
// node stores what Lattice::prepareSpring,
// SpringForceWorkers::pressureOnlySpring and applySpringForce do for such
// a spring, with the same arithmetic in the same order, so forces are the
// same bits; no work record is filled.
//
// Per spring of end nodes 1, 2 (s the mean size factor, a the pass's
// contact-area scale, n the unit vector from end 2 to end 1 or the stored
// normal, v the relative velocity at the contact, p the pressure of the
// spring's fluid joint, L its mean pipe length):
//   Ac = a s^2,  Ap = plainPressureAreaScale Ac (facet of A > 0:
//   voronoiPressureAreaScale Ac),
//   Fn = -p Ap (0 without a fluid joint),  pm = p,  F' = Fn n,
//   with "allow aperture change": aperture w += (v . n) dt within
//   [1e-6 m, loose-node limit], joint volume pi L^2 w x volume factor, the
//   fluid of a joint that keeps it held at the new volume (p before Fn);
//   slot k: F' (end 2), -F' (end 1), with spin the moments b1 x F' and
//   b2 x F' (b1 = p1 - c, b2 = c - p2 at an intact facet of A > 0, else
//   the half branch for both).
// Unlike the other loops, an end in the removed core does not leave the
// spring out: its wall carries the borehole pressure. Such an end is not
// counted for low connectivity. The variability factors still at 0 are
// drawn.
//
// What goes the general way: pressure-only springs with a plug-in model
// (it fills the work record) or a flat joint (its node forces come from
// the record), ends of an unknown material or one without model record
// (reported there), and every spring of a pass with the thermal switch (on
// a stimulated-area sample the force pass lists the springs applied here).

#include "core/JointProp.h"
#include "fluid/FluidPassSupport.h"
#include "mechanics/CrackJointCoupling.h"
#include "mechanics/OwnSpringLoop.h"
#include "mechanics/SpringGather.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

namespace morvellattice {

class Global;
class Lattice;
struct SpringForceSettings;

// The law of a pressure-only spring with a fluid joint, from a pass's settings.
struct PressureOnlyLaw {
    static constexpr double minimumAperture = 1e-6; // m

    static PressureOnlyLaw of(const SpringForceSettings& settings);

    // Fn = -p Ap for relative velocity v along n, facet area A and contact
    // area Ac; stores the aperture and volume with aperture change and
    // p as matrixPressure.
    double normalForce(FJoint& joint, const DVect3& v, const DVect3& n, double A, double Ac,
                       double& matrixPressure) const {
        const FluidCrackState st = CrackJointCoupling::stateOf(joint);
        if (allowApertureChange) {
            // A joint that keeps its fluid holds it at the new volume.
            const double c = fluidpass::heldFluid(joint, CrackJointCoupling::modulus(*contact, joint));
            double w = st.aperture + v.dot(n) * dt;
            w = std::min(std::max(w, minimumAperture), looseNodeApertureLimit);
            const double volume = fluidpass::storageArea(st.averagePipeLength, fluidVolumeFactor, st.faceArea) * w;
            CrackJointCoupling::storeGeometry(joint, w, volume, st.volume);
            if (fluidpass::keepsItsFluid(joint) && volume != st.volume)
                fluidpass::holdFluid(joint, c, CrackJointCoupling::modulus(*contact, joint),
                                     contact->cavitationPressure);
        }
        const double Ap = (A > 0.0 ? voronoiPressureAreaScale : plainPressureAreaScale) * Ac;
        matrixPressure = joint.pressure_;
        return -joint.pressure_ * Ap;
    }

    double dt = 0.0; // s, 1 for a unit step
    double looseNodeApertureLimit = 0.0;
    double fluidVolumeFactor = 0.0;
    double voronoiPressureAreaScale = 0.0;
    const ContactLawSettings* contact = nullptr; // the joints' modulus and cavitation setting
    double plainPressureAreaScale = 0.0;
    bool allowApertureChange = false;
    uint8_t unused_[7] = {}; // the bytes up to the record's end, defined
};
// The law is compared as bytes (worrin/SharedStore.h): no padding.
static_assert(sizeof(PressureOnlyLaw) == 5 * sizeof(double) + sizeof(void*) + sizeof(bool) + 7,
              "the law is compared as bytes: no padding");

class PressureOnlySprings : public OwnSpringLoop {
public:
    // Before a pass, on the model thread: the pass's settings.
    // With like, a loop begun for the same pass, its shared tables are taken from it.
    void beginPass(Lattice& lattice, const Global& model, const SpringForceSettings& settings,
                   const OwnSpringLoop* like = nullptr);

    // Whether a spring of kind mask kind and flag word flags is of the kind
    // this loop handles: OtherFlags stands for three flags, so the flag
    // word tells pressure-only springs from skipped and inactive ones.
    static bool isPressureOnly(uint8_t kind, uint32_t flags) {
        constexpr uint8_t general = SpringStore::Model | SpringStore::FlatJoint;
        return (kind & (SpringStore::OtherFlags | general)) == SpringStore::OtherFlags &&
               (flags & Spring::otherKindFlags) == Spring::CORE_EDGE;
    }
    // The same from the fields of s.
    static bool isPressureOnly(const SpringML& s) {
        return (s.flagWord() & Spring::otherKindFlags) == Spring::CORE_EDGE && !s.getSpringModel() && !s.getFlatJoint();
    }

    // Spring phase, worker side, for spring k of the list, s, pressure-only
    // by its kind mask and flags: writes its force and moment slots, its
    // total force and (with a fluid joint) its matrix pressure, or leaves
    // everything to the general path (general).
    Outcome apply(int64_t k, SpringML& s, SpringGather& gather);

private:
    PressureOnlyLaw law_;
    double areaScale_ = 0.0;
};

inline PressureOnlySprings::Outcome PressureOnlySprings::apply(int64_t k, SpringML& s, SpringGather& gather) {
    SpringStore::Link& l = link_[size_t(k)];
    const uint8_t kind = l.kind;
    assert(isPressureOnly(kind, l.flags) && isPressureOnly(s));
    const size_t e1 = size_t(l.end1), e2 = size_t(l.end2);
    const NodeStore::State& st1 = state_[e1];
    const NodeStore::State& st2 = state_[e2];
    const bool core1 = (st1.word & inRemovedCore) != 0;
    const bool core2 = (st2.word & inRemovedCore) != 0;
    if (!(l.flags & Spring::SUB_LATTICE) &&
        ((!core1 && st1.connectionCount <= 2) || (!core2 && st2.connectionCount <= 2)))
        l.lowConnectivity = 1;
    const int32_t i1 = st1.material, i2 = st2.material;
    const uint32_t count = uint32_t(materialCount_);
    if (uint32_t(i1) >= count || uint32_t(i2) >= count) return Outcome::general;
    if ((generalMaterial_[size_t(i1)] | generalMaterial_[size_t(i2)]) & 2) return Outcome::general;
    if (kind & SpringStore::FactorsUndrawn) drawFactors(s, i1, i2);

    // Geometry: Ac = a s^2, L = |p1 - p2|, n, v1 - v2 at the contact.
    const NodeStore::Motion& k1 = motion_[e1];
    const NodeStore::Motion& k2 = motion_[e2];
    const DVect3& p1 = position_[e1];
    const DVect3& p2 = position_[e2];
    const double sf = 0.5 * (st1.sizeFactor + st2.sizeFactor);
    const double Ac = areaScale_ * sf * sf;
    DVect3 v = k1.velocity - k2.velocity;
    const DVect3 d = p1 - p2;
    const double L = d.mag();
    DVect3 n;
    if ((kind & SpringStore::StoredNormal) && s.normalDirection().mag2() > 0.0)
        n = s.normalDirection();
    else
        n = L > 0.0 ? d / L : DVect3();
    const JointProp* joint = (kind & SpringStore::Joint) ? s.getJointProp() : nullptr;
    const double A = s.area_;
    // The rotation at the contact: about a facet's point for an unjointed
    // intact facet, else about the half branch (along a joint's normal).
    const bool facet = A != 0.0 && !joint && l.brokenState == 0;
    DVect3 half, b1, b2;
    if (spin_) {
        if (joint) {
            const DVect3& m = joint->normal_;
            half = m * (0.5 * d.dot(m));
        } else {
            half = d * 0.5;
        }
        if (!facet) {
            v -= (k1.angularVelocity + k2.angularVelocity).cross(half);
        } else {
            const DVect3& c = s.contactPoint();
            b1 = p1 - c;
            b2 = c - p2;
            v -= k1.angularVelocity.cross(b1) + k2.angularVelocity.cross(b2);
        }
    }

    SpringStore::Load& load = load_[size_t(k)];
    double Fn = 0.0;
    if (FJoint* fluid = s.getFluidElement()) Fn = law_.normalForce(*fluid, v, n, A, Ac, pressure_[size_t(k)]);
    // Plus the zero shear force, which turns a -0 part into +0.
    const DVect3 F = n * Fn + DVect3();
    load.force = F;
    gather.force(k) = F;
    if (spin_) {
        // The facet branches for A > 0 and intact, even where a joint left them 0.
        const bool branches = A > 0.0 && l.brokenState == 0;
        gather.setMoments(k, (branches ? b1 : half).cross(F), (branches ? b2 : half).cross(F));
    }
    return Outcome::applied;
}

} // namespace morvellattice
