#pragma once
// Contact law of a spring with a flat joint: W contact elements on a disk
// around the spring's midpoint, each moved by the relative motion of the
// two end nodes at its point (translation plus node rotations), each
// failing on its own. Per element, with k = dt kn / W for normal and shear
// alike:
//   v = v_rel + w1 x b1 - w2 x b2,  vn = v . n,  vt = v - vn n
//   dFn = k vn (- kn L dT alpha with the thermal switch),  Fs += k vt.
// Element strengths: t = T / W, g = G / W, s = t max(0.54 R - 1, 1).
// An intact element fails in tension when pm Q / W + Fn > t (or > g for a
// Voronoi spring; its force then drops to 0), else in shear when |Fs| > s;
// equal to the limit holds. At most one element fails per spring and pass;
// no failure in elastic mode, for an unbreakable spring or when an end node
// has at most "loose node criterion" intact springs. A failed element is a
// frictional crack with its own gap: compression with Coulomb friction
// (friction coefficient of the joint) while closed, -pm Ap / W while open,
// and the pressure exchange with the spring's fluid joint when it has one.
// The spring breaks in the step in which its last element fails.
//
// Writes the record's node forces and moments (moments with spin only),
// the spring's total force (sum of the element forces), its elements,
// aperture-related state and fluid joint, and the end nodes' intact spring
// counts (atomically). Runs on the worker that owns the spring's chunk;
// never throws. A joint that cannot be reached (no fluid network
// operations installed) counts as absent.

#include "mechanics/ContactLaw.h"
#include "mechanics/SpringWorkRecord.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace morvellattice {

class Lattice;
class NodeArray;

struct FlatJointLawSettings {
    ContactLawSettings contact;
    bool spin = true;                             // node rotations and moments
    double modelTime = 0.0;                       // s, stored as a break time
    std::atomic<int32_t>* breakCounter = nullptr; // raised once per break; null counts nothing
};

class FlatJointLaw {
public:
    // Settings of the current model for a pass over lattice (model thread,
    // before the pass); see ContactLaw::currentSettings.
    static FlatJointLawSettings currentSettings(Lattice& lattice);

    // One step of the flat joint of r.spring (record prepared for this
    // step). dt = 1 with unitStep, else settings.contact.timeStep. nodes:
    // the lattice's nodes. clusterVolumeChange: this worker's volume change
    // per cluster (null adds nothing). A spring without flat joint or
    // elements gets zero forces. Returns true when the spring broke in this
    // step (broken byte, break time and counter already set); the caller
    // registers it with the lattice.
    static bool apply(const FlatJointLawSettings& settings, NodeArray& nodes, SpringWorkRecord& r, bool unitStep,
                      std::vector<double>* clusterVolumeChange);
};

} // namespace morvellattice
