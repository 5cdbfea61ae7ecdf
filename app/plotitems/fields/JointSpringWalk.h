#pragma once
// The walk of the joint items over the lattice's joint springs (springs
// that carry a joint property), and the splits of a spring's force and of
// its end nodes' relative movement at the joint plane.
//
// Point of a joint spring, in the display unit system (feet in field
// units): at the spring's centre (p1 + p2) / 2, or where the joint cuts it
// (ISpring::pointAlong (p1, p2)). The joint crossing is a length in metres,
// so the intersection is found from the positions in metres and then
// converted.
//
// The walk asks IGlobal::isModelReady before it reads and before every
// spring and stops at the first false, keeping what it handed on; so does
// a visitor that answers false.

#include "gorsk/Vector.h"

#include <cstdint>
#include <functional>

namespace morvellattice {
class IGlobal;
class ILattice;
class ISpring;
} // namespace morvellattice

class JointSpringWalk {
public:
    struct Settings {
        bool fieldUnits = false;
        bool atCentre = false;      // else at the joint/spring intersection
        bool permeableOnly = false; // skip springs whose fluid element is flagged impermeable
    };
    // Called with every spring index before any filter (the joint contour
    // lets the interface breathe here); false stops the walk.
    using Pause = std::function<bool(int64_t index)>;
    // One joint spring that passed the filters with its point; false stops
    // the walk.
    using Visit = std::function<bool(int64_t index, const morvellattice::ISpring& spring, const DVect3& point)>;

    // Nothing without a model that is ready or without a lattice.
    static void run(morvellattice::IGlobal* global, const Settings& settings, const Pause& pause, const Visit& visit);

    // p1, p2: the end-node positions in metres.
    static DVect3 point(const morvellattice::ISpring& spring, const DVect3& p1, const DVect3& p2, bool atCentre,
                        bool fieldUnits);

    // A force F split at the joint: Fn = F.n and S = F - Fn n, n the stored
    // normal direction, or (p1 - p2) / |p1 - p2| when that is not longer
    // than 0.
    struct ForceParts {
        double normal = 0.0;
        DVect3 shear;
    };
    static ForceParts splitForce(const DVect3& force, const DVect3& storedDirection, const DVect3& p1,
                                 const DVect3& p2);

    // A relative movement delta split at the joint plane: N the joint normal
    // turned towards d (d the stored normal direction, or (P2 - P1) /
    // |P2 - P1| when that is not longer than 0); L = N.delta, S = delta - L N.
    struct MovementParts {
        double normal = 0.0;
        DVect3 shear;
    };
    static MovementParts splitMovement(const DVect3& delta, const DVect3& jointNormal, const DVect3& storedDirection,
                                       const DVect3& p1, const DVect3& p2);
    // splitMovement at the spring's joint: its joint's normal, its stored
    // direction and its end-node positions (feet in field units).
    static MovementParts jointMovement(const morvellattice::ILattice& lattice, const morvellattice::ISpring& spring,
                                       const DVect3& delta, bool fieldUnits);

    // The relative movement of the spring's end nodes: the first's
    // displacement minus the second's, since their last reset or (total)
    // overall; inches in field units, else metres.
    static DVect3 relativeMovement(const morvellattice::ILattice& lattice, const morvellattice::ISpring& spring,
                                   bool total, bool fieldUnits);

    // The spring at index of the current model when it still has id; null
    // when there is no model, it is not ready, the index is past the list
    // or the spring there is another (the lattice was rebuilt).
    static const morvellattice::ISpring* find(int64_t index, int64_t id);
};
