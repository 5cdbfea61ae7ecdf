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
// (friction coefficient of the joint) while closed, -pm Ap / W while open;
// with a fluid joint an open element carries -p Ap / W, p the joint's
// pressure. In full coupling with "allow aperture change" the joint's
// aperture then follows the elements' mean gap
// (CrackJointCoupling::followOpening), its pressure acting from the next
// step. The spring breaks in the step in which its last element fails.
//
// A spring whose last element fails with the fluid switch on and a fluid
// network present (settings.fluidNetwork, with a break list to carry it),
// and that has no fluid joint, counts as coupled from that element on; its
// pressure at break and pm become 0. Its fluid joint is made after the
// pass, on the calling thread (registerBreaks), because making a joint
// touches the network and its neighbours; it starts empty, with what it
// draws from the rock matrix (Lattice::startCrackFluid).
//
// Intact spring counts: a spring that breaks in a pass lowers its end
// nodes' counts only after the pass (registerBreaks, releaseEndNodes), so
// every spring of the pass tests the counts as they were at its start and
// the outcome does not depend on which worker's spring broke first. Two
// flat joints at a node one above the loose-node criterion may so both
// break in one pass. A spring stepped without a break list (outside a
// pass) lowers them at once.
//
// Writes the record's node forces and moments (moments with spin only),
// the spring's total force (sum of the element forces), its elements,
// aperture-related state and fluid joint. Runs on the worker that owns the
// spring's chunk; never throws. A joint that cannot be reached (no fluid network
// operations installed) counts as absent.

#include "mechanics/ContactLaw.h"
#include "mechanics/SpringWorkRecord.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace morvellattice {

class FluidJoint;
class Global;
class Lattice;
class NodeArray;
class SpringML;

// A flat-joint spring that broke in a pass.
struct FlatJointBreak {
    SpringML* spring = nullptr;
    bool needsFluidJoint = false; // coupled at its break, its fluid joint still to make
};
// One list per worker of the pass (index SpringWorkRecord::workerIndex).
using FlatJointBreakLists = std::vector<std::vector<FlatJointBreak>>;

struct FlatJointLawSettings {
    ContactLawSettings contact;
    bool spin = true;                             // node rotations and moments
    double modelTime = 0.0;                       // s, stored as a break time
    std::atomic<int32_t>* breakCounter = nullptr; // raised once per break; null counts nothing
    FluidJoint* fluidNetwork = nullptr;           // the model's; null: no fluid joint is made
    FlatJointBreakLists* breaks = nullptr;        // the pass's breaks; null keeps no list
};

class FlatJointLaw {
public:
    // Settings of model for a pass over lattice (model thread, before the
    // pass); see ContactLaw::currentSettings.
    static FlatJointLawSettings currentSettings(Lattice& lattice, const Global* model);

    // One step of the flat joint of r.spring (record prepared for this
    // step). dt = 1 with unitStep, else settings.contact.timeStep. nodes:
    // the lattice's nodes. clusterVolumeChange: this worker's log of cluster
    // volume changes (null adds nothing). A spring without flat joint or
    // elements gets zero forces. Returns true when the spring broke in this
    // step (broken byte, break time and counter already set); it is then
    // appended to (*settings.breaks)[r.workerIndex] when that list exists,
    // its end nodes' counts still to lower; without the list they are
    // lowered at once. The pass reaches only springs this process owns, so
    // the counter counts owned springs.
    static bool apply(const FlatJointLawSettings& settings, NodeArray& nodes, SpringWorkRecord& r, bool unitStep,
                      ClusterVolumeLog* clusterVolumeChange);

    // After the pass, on the calling thread: the breaks of all workers in
    // spring-id order (independent of the thread count) lower their end
    // nodes' intact spring counts, are appended to the lattice's broken
    // springs and raise a tension event (worker 0);
    // a spring that needs one gets its fluid joint from the model's
    // network (Lattice::startCrackFluid gives it its first fluid). Empties
    // the lists. Exception when a joint is due and the fluid network's
    // operations are not installed.
    static void registerBreaks(Lattice& lattice, Global& model, FlatJointBreakLists& breaks);
    // After a pass whose breaks are not registered: only the intact spring
    // counts of the breaks' end nodes are lowered. Empties the lists.
    static void releaseEndNodes(NodeArray& nodes, FlatJointBreakLists& breaks);
};

} // namespace morvellattice
