#pragma once
// What the contact laws of cracks and joints share about a spring's fluid
// joint: the values they read, its aperture and volume update after a step
// of opening, the pressure store and the proppant pack test.
//
// The joint holds the fluid c = V (s + p / K) (fluid/FluidPassSupport.h);
// the mechanics never changes c, only the volume it fills.
//
// Full coupling (fluid switch on, simplified regime off) with "allow
// aperture change": the joint's aperture follows the crack's mechanical
// opening a (followOpening):
//   w = max(a, 1e-6), at most the "loose node aperture limit", at least
//       1e-4 m when the caller holds the joint open;
//   V' = V, V = A w (A the joint's storage area: the face area its
//       pressure acts on, fluidpass::storageArea);
// a joint that keeps its fluid (free, in no group, not a wellbore joint)
// then holds the same c at K = beta w: its pressure falls by beta dw while
// it stays full, a constant stiffness beta Ap on the crack's faces (beta
// the spring's bulk factor). Without aperture change the joint's aperture,
// volume and pressure are the network's alone.
//
// Otherwise (no fluid flow, or the simplified regime), with "allow
// aperture change" (moveAperture):
//   ja = max(ja + du, 1e-6), minus L dT alpha with the thermal switch (again
//        at least 1e-6), at most the "loose node aperture limit", at least
//        1e-4 m when the caller holds the joint open;
//   V' = V, V = A ja.
// The volume change goes to the worker's log for the joint's cluster when
// the approximate pressure gradient is off or the joint has a linked
// entity, and this process owns the joint.
//
// Runs on the worker that owns the spring; writes only the spring's joint
// and the worker's cluster volume log.

#include "fluid/FJoint.h"
#include "mechanics/ContactLaw.h"
#include "mechanics/SpringWorkRecord.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace morvellattice {

// The run switches of a pass the coupling reads (a work record's, or the
// pass settings' for a loop without one).
struct CouplingSwitches {
    bool thermalActive = false;
    bool fluidActive = false;
    bool simplifiedRegime = false;
    bool approximatePressureGradient = false;

    static CouplingSwitches of(const SpringWorkRecord& r) {
        return {r.thermalActive, r.fluidActive, r.simplifiedRegime, r.approximatePressureGradient};
    }
};

// What the contact law of a crack reads from its fluid joint (SI).
struct FluidCrackState {
    double aperture = 0.0;              // m
    double volume = 0.0;                // m3
    double previousVolume = 0.0;        // m3
    double averagePipeLength = 0.0;     // m
    double faceArea = 0.0;              // m2, the joint's faceArea_
    double pressure = 0.0;              // Pa
    double saturation = 0.0;            // 0..1
    bool pressureFree = true;           // false: the pressure is held fixed
    bool inGroup = false;               // belongs to a fluid-joint group
    bool hasLinkedEntity = false;       // has an upstream joint
    double injectionRate = 0.0;         // m3/s
    double proppantConcentration = 0.0; // volume fraction
};

class CrackJointCoupling {
public:
    static constexpr double minimumAperture = 1e-6;     // m
    static constexpr double minimumOpenAperture = 1e-4; // m, a joint held open

    static FluidCrackState stateOf(const FJoint& j) {
        FluidCrackState st;
        st.aperture = j.aperture_;
        st.volume = j.volume_;
        st.previousVolume = j.oldVolume_;
        st.averagePipeLength = j.averageLength_.toDouble();
        st.faceArea = j.faceArea_;
        st.pressure = j.pressure_;
        st.saturation = j.saturation_;
        st.pressureFree = j.pressureFree_;
        st.inGroup = j.group_ != nullptr;
        st.hasLinkedEntity = j.upstream_ != nullptr;
        st.injectionRate = j.injectionRate_;
        st.proppantConcentration = j.proppantConcentration_;
        return st;
    }

    // Stores the joint's aperture (m), volume and previous volume (m3).
    static void storeGeometry(FJoint& j, double aperture, double volume, double previousVolume) {
        j.aperture_ = aperture;
        j.volume_ = volume;
        j.oldVolume_ = previousVolume;
    }

    // Stores the joint's pressure (Pa) under the joint's lock.
    static void storePressure(FJoint& j, double pressure) {
        std::lock_guard<CheapSpinLock> guard(j.lock_);
        j.pressure_ = pressure;
    }

    // FJoint::updateProppantConcentration with the model's packing limit.
    static void updateProppant(const ContactLawSettings& cs, FJoint& j, double normalForce, double matrixPressure,
                               double area) {
        j.updateProppantConcentration(cs.proppantLimit, normalForce, matrixPressure, area, cs.twoFluids);
    }

    // Full coupling: the joint's fluid is the network's and its pressure
    // acts on the crack's faces.
    static bool fullCoupling(const CouplingSwitches& sw) { return sw.fluidActive && !sw.simplifiedRegime; }

    // The joint's modulus K (Pa) at its current aperture, with the step
    // multiplier of the settings.
    static double modulus(const ContactLawSettings& cs, const FJoint& joint);

    // Full coupling with "allow aperture change": the joint's aperture,
    // volume and (for a joint that keeps its fluid) pressure and saturation
    // after the crack's mechanical opening a (m), as above; st is updated
    // alike. The previous volume is the volume before (also when nothing
    // moved).
    static void followOpening(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                              const CouplingSwitches& sw, double a, bool holdOpen,
                              ClusterVolumeLog* clusterVolumeChange);
    static void followOpening(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                              const SpringWorkRecord& r, double a, bool holdOpen,
                              ClusterVolumeLog* clusterVolumeChange) {
        followOpening(cs, joint, st, CouplingSwitches::of(r), a, holdOpen, clusterVolumeChange);
    }

    // Without full coupling: the joint's aperture moved by opening du (m)
    // and its volume, as above; st (the joint's state read before) is
    // updated alike. Nothing in full coupling or without aperture change. thermalStrain =
    // L dT alpha, used with sw.thermalActive. clusterVolumeChange: the
    // worker's log of cluster volume changes (null adds nothing).
    static void moveAperture(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                             const CouplingSwitches& sw, double du, double thermalStrain, bool holdOpen,
                             ClusterVolumeLog* clusterVolumeChange);
    static void moveAperture(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                             const SpringWorkRecord& r, double du, double thermalStrain, bool holdOpen,
                             ClusterVolumeLog* clusterVolumeChange) {
        moveAperture(cs, joint, st, CouplingSwitches::of(r), du, thermalStrain, holdOpen, clusterVolumeChange);
    }

    // V' = V, V = A ja for the joint's aperture st.aperture; stored with the
    // aperture and logged for the cluster as above.
    static void storeVolume(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st,
                            const CouplingSwitches& sw, ClusterVolumeLog* clusterVolumeChange);
    static void storeVolume(const ContactLawSettings& cs, FJoint& joint, FluidCrackState& st, const SpringWorkRecord& r,
                            ClusterVolumeLog* clusterVolumeChange) {
        storeVolume(cs, joint, st, CouplingSwitches::of(r), clusterVolumeChange);
    }

    // The aperture a joint is given for an opening w (m): at least 1e-6, at
    // most the "loose node aperture limit", at least 1e-4 m when held open.
    static double heldAperture(const ContactLawSettings& cs, double w, bool holdOpen) {
        w = std::min(std::max(w, minimumAperture), cs.looseNodeApertureLimit);
        return holdOpen ? std::max(w, minimumOpenAperture) : w;
    }

    // The joints' fluid at rest with the rock where the network's fluid
    // first meets the mechanics (full coupling with "allow aperture
    // change"): each joint of a lattice joint spring or a crack takes the
    // aperture its law gives it for the spring's opening as it stands (held
    // open as the law holds it) and a volume its fluid fills at the joint's
    // pressure. Without it the first step would squeeze the fluid of a
    // closed joint set at its aperture (5e-5 m, say) into 1e-6 m, and a
    // joint held open at 1e-4 m would expand its fluid to the cavitation
    // pressure and pull its faces together before anything is pumped.
    // Flat joints and sub-lattice springs keep theirs. What the joints'
    // fluid changes by is booked as pore fluid drawn from the rock (the
    // network's balance).
    static void settleAtRest(Lattice& lattice, Global& model, bool simplifiedRegime);

    // Proppant concentration / the model's limit >= 1 (any proppant without a limit).
    static bool isPacked(const ContactLawSettings& cs, const FJoint& joint) {
        const double c = joint.proppantConcentration_;
        return cs.proppantLimit > 0.0 ? c / cs.proppantLimit >= 1.0 : c > 0.0;
    }
};

} // namespace morvellattice
