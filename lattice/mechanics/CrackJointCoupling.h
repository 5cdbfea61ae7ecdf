#pragma once
// What the contact laws of cracks and joints share about a spring's fluid
// joint: whether the joint can be reached, its aperture and volume update
// after a step of opening, and the proppant pack test.
//
// Aperture and volume: the fluid network keeps them itself for a joint in
// full coupling (fluid switch on, simplified regime off) that belongs to no
// group and whose pressure is free; otherwise, with "allow aperture change":
//   ja = max(ja + du, 1e-6), minus L dT alpha with the thermal switch (again
//        at least 1e-6), at most the "loose node aperture limit", at least
//        1e-4 m when the caller holds the joint open;
//   V' = V, V = pi l^2 ja f (l the joint's mean pipe length, f the
//        fluid-volume factor).
// The volume change goes to the worker's sum of the joint's cluster when
// the approximate pressure gradient is off or the joint has a linked
// entity, and this process owns the joint.
//
// Runs on the worker that owns the spring; writes only the spring's joint
// and the worker's cluster sums.

#include "fluid/FluidElementAccess.h"
#include "mechanics/ContactLaw.h"
#include "mechanics/SpringWorkRecord.h"

#include <vector>

namespace morvellattice {

class FJoint;

class CrackJointCoupling {
public:
    static constexpr double minimumAperture = 1e-6;     // m
    static constexpr double minimumOpenAperture = 1e-4; // m, a joint held open

    // Every crack operation of ops is installed.
    static bool reachable(const FluidElementOps& ops);

    // The network keeps the joint's aperture and volume (the update is skipped).
    static bool networkKeepsGeometry(const SpringWorkRecord& r, const FluidCrackState& st) {
        return r.fluidActive && !r.simplifiedRegime && !st.inGroup && st.pressureFree;
    }

    // The joint's aperture moved by opening du (m) and its volume, as above;
    // st (the joint's state read before) is updated alike. thermalStrain =
    // L dT alpha, used with r.thermalActive. clusterVolumeChange: the
    // worker's sums by cluster list index (null adds nothing).
    static void moveAperture(const ContactLawSettings& cs, const FluidElementOps& ops, FJoint& joint,
                             FluidCrackState& st, const SpringWorkRecord& r, double du, double thermalStrain,
                             bool holdOpen, std::vector<double>* clusterVolumeChange);

    // V' = V, V = pi l^2 ja f for the joint's aperture st.aperture; stored
    // with the aperture and added to the cluster sum as above.
    static void storeVolume(const ContactLawSettings& cs, const FluidElementOps& ops, FJoint& joint,
                            FluidCrackState& st, const SpringWorkRecord& r, std::vector<double>* clusterVolumeChange);

    // Proppant concentration / limit >= 1 (any proppant without a limit).
    static bool isPacked(const FluidElementOps& ops, const FJoint& joint);
};

} // namespace morvellattice
