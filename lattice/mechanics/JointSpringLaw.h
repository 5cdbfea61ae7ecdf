#pragma once
// Force-displacement law of a spring cut by a pre-existing joint (a spring
// with a JointProp and without a FlatJoint): a smooth joint. Normal and
// shear motion are measured on the joint normal m (turned towards the
// spring's normal), the joint stiffness acts in series with the rock spring,
// the joint opens when its effective tension exceeds its tensile strength
// and slips by Mohr-Coulomb, dilating while it slips. Normal forces are
// positive in tension; o = 1.07 x joint area value x contactArea. The
// matrix pressure pm acts on op: o, or with a fluid joint that joint's face
// area (the plane's share of a crack on the spring, which the fluid joint
// stores its fluid on); the rules below read op for o where pm appears.
//
//   kN = o kj kn / (o kj + kn), kj = knj / 1.3 (kN = kn when knj = 0)
//   kS = ksj o ks / (ks + ksj o), ks = 0.333 kn (kS = ks when ksj = 0)
//   S  = (1.5 tj + 0.5 pm) o (0 once tj = 0),  C = 2.4 cj o
//   opening:  -pm o - Fn < -S      -> Fn = -pm o, Fs = 0, cj = tj = 0
//   slipping: |Fs| > C + (-pm o - Fn) mu
//             -> |Fs| = (-pm o - Fn) mu, cj = tj = 0, ds = |ut| dt,
//                Fn -= kN ds tan(dilation) until the accumulated slip
//                reaches the joint's zero-dilation slip (always when it is 0)
//
// Flags: Spring::JOINT_OPEN while the joint is at its tensile limit,
// Spring::JOINT_SLIPPED once it has slipped; bit 0x20000 (the joint's intact
// bit, Spring::IMPERMEABLE_JOINT) is cleared when the joint opens or slips.
// In elastic mode the joint can neither open nor slip.
//
// Runs on the worker that owns the spring's chunk; writes only the spring,
// the record (normal, normalForce, shearForce) and, with a fluid joint,
// that joint and the worker's cluster sums. Never queues a break
// candidate and throws only when the lattice's event container has no
// worker list for r.workerIndex (the force-displacement step prepares them).
// Slip events go to settings.lattice's AEContainer: a slip grows the
// spring's event, or opens one above the shear scale; a joint that does not
// slip releases its inactive event. The zero-dilation slip is the joint's
// aperture_.
//
// With a fluid joint the joint takes
// no series stiffness (kN = kn); the fluid joint's aperture moves by un dt
// (CrackJointCoupling; at least 1e-4 m when it belongs to a cluster), its
// proppant is updated, the crack connectivity is carried, and the joint
// exchanges pressure with the spring, which takes the share
//   w = kn / ((kj + Ep / ja) o + kn) packed (ja != 0),
//   w = kn / (kj o + kn) not packed (kj != 0), else 0
// of a pressure change dp = p - pm: Fn += dFn - dp o w. In full coupling
// p' = p - dFn / o (p for a weakly connected spring; >= 0 without a
// cavitation pressure) is stored, under the joint's lock, as the joint's
// pressure when that is free;
// an open joint widens by (p' o + Fn) / kN when positive and a closed one
// opens when p' o + Fn > S, both then carrying -p' o. Otherwise an open
// joint moves by un dt and carries -p o (a kN - p o when it closes), a
// closed one opens with a = (p o + Fn) / kN when p o + Fn > S. pm becomes
// the joint's pressure.

#include "mechanics/ContactLaw.h"
#include "mechanics/SpringWorkRecord.h"

#include <cstdint>
#include <vector>

namespace morvellattice {

class Global;
class Lattice;
class NodeArray;
class SpringML;

struct JointSpringLawSettings {
    double timeStep = 0.0;        // s, the lattice's mechanical step
    bool elasticMode = false;     // elastic mode in effect
    double modelTime = 0.0;       // s
    bool microseismicity = false; // microseismicity active
    bool stimulatedArea = false;  // stimulated-area histories present
    Lattice* lattice = nullptr;   // owner of the slip events; null: none recorded
    // Fluid-joint values (aperture change, limits, cavitation pressure,
    // volume factor, crack connectivity); its time step is not used.
    ContactLawSettings fluid;
    // With fluid.connectivityCarried: the fluid joints whose links the pass
    // holds for their laws (CrackConnectivity::beforeForcePass); the law
    // sets its joint's at its own update point. Null: none.
    const CrackConnectivity::HeldJointLinkList* heldJoints = nullptr;
};

class JointSpringLaw {
public:
    // o = jointAreaScale x area value x contactArea.
    static constexpr double jointAreaScale = 1.07;

    // Settings of model for a pass over lattice; defaults for a null model.
    // Call on the model thread.
    // contact, when given, is the fluid's contact settings made already
    // (ContactLaw::currentSettings of the same lattice and model).
    static JointSpringLawSettings currentSettings(Lattice& lattice, const Global* model,
                                                  const ContactLawSettings* contact = nullptr);

    // One step of the jointed spring r.spring (record prepared for this
    // step). dt = 1 with unitStep, else settings.timeStep. nodes: the
    // lattice's nodes (the spring's end indices). A spring without joint is
    // left alone. The caller applies r.normal x r.normalForce + r.shearForce.
    // clusterVolumeChange: this worker's log of cluster volume changes (its
    // spring set by the caller); null adds nothing.
    static void apply(const JointSpringLawSettings& settings, NodeArray& nodes, SpringWorkRecord& r, bool unitStep,
                      ClusterVolumeLog* clusterVolumeChange = nullptr);
};

} // namespace morvellattice
