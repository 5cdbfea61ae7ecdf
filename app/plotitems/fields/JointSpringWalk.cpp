/*
 * Walks the springs that have a joint property and hands each to a visitor with its drawing point;
 * the other functions compute what a visitor may show. splitForce and splitMovement part a vector
 * into a signed normal value and a shear vector, and jointMovement feeds the latter from a spring.
 * find serves later lookups, when only a stored index and id are left.
 */
#include "JointSpringWalk.h"

#include "core/IGlobal.h"
#include "core/IJointProp.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "core/Kernel.h"
#include "fluid/IFJoint.h"
#include "model/UnitFactors.h"

using namespace morvellattice;

namespace {

// v / |v|, v itself when its length is 0.
DVect3 unitOrSelf(const DVect3& v) {
    // The zero test avoids a division by 0. A zero direction then gives a normal part of 0 and
    // leaves the whole vector as shear.
    const double length = v.mag();
    return length > 0.0 ? v / length : v;
}

} // namespace

void JointSpringWalk::run(IGlobal* global, const Settings& settings, const Pause& pause, const Visit& visit) {
    if (!global || !global->isModelReady()) return;
    const ILattice* lattice = global->getLattice();
    if (!lattice) return;
    const int64_t n = lattice->springCount();
    for (int64_t i = 0; i < n; ++i) {
        if (!global->isModelReady()) return;
        // A false from pause ends the whole walk, as a false from visit does; neither just skips a
        // spring. An empty pause is allowed.
        if (pause && !pause(i)) return;
        const ISpring* spring = lattice->spring(i);
        if (!spring || !spring->jointProp()) continue;
        if (settings.permeableOnly) {
            const IFJoint* element = spring->fluidElement();
            // Only a flagged element excludes the spring; a spring without a fluid element is
            // still visited.
            if (element && element->isSpringFlagged()) continue;
        }
        const DVect3 p1 = lattice->nodePosition(spring->end1(), false);
        const DVect3 p2 = lattice->nodePosition(spring->end2(), false);
        if (!visit(i, *spring, point(*spring, p1, p2, settings.atCentre, settings.fieldUnits))) return;
    }
}

DVect3 JointSpringWalk::point(const ISpring& spring, const DVect3& p1, const DVect3& p2, bool atCentre,
                              bool fieldUnits) {
    // Positions come in metres and are converted last, so pointAlong works in metres whatever the
    // display unit.
    const DVect3 p = atCentre ? (p1 + p2) * 0.5 : spring.pointAlong(p1, p2);
    return fieldUnits ? p * units::feetPerMetre : p;
}

JointSpringWalk::ForceParts JointSpringWalk::splitForce(const DVect3& force, const DVect3& storedDirection,
                                                        const DVect3& p1, const DVect3& p2) {
    const DVect3 n = storedDirection.mag() > 0.0 ? storedDirection : unitOrSelf(p1 - p2);
    ForceParts parts;
    parts.normal = force.dot(n);
    // n is used as given and must have unit length for the parts to add up to the force. Force (3,
    // 4, 0) with n (1, 0, 0) gives normal 3 and shear (0, 4, 0).
    parts.shear = force - n * parts.normal;
    return parts;
}

JointSpringWalk::MovementParts JointSpringWalk::splitMovement(const DVect3& delta, const DVect3& jointNormal,
                                                              const DVect3& storedDirection, const DVect3& p1,
                                                              const DVect3& p2) {
    const DVect3 d = storedDirection.mag() > 0.0 ? storedDirection : unitOrSelf(p2 - p1);
    // Turns the joint normal to the side of d, so the sign of the result does not depend on which
    // way the joint's normal was stored. With d (1, 0, 0), normal (-1, 0, 0) and delta (0.2, 0.1,
    // 0), the normal part is 0.2 and the shear (0, 0.1, 0).
    const DVect3 normal = jointNormal.dot(d) > 0.0 ? jointNormal : -jointNormal;
    MovementParts parts;
    parts.normal = normal.dot(delta);
    parts.shear = delta - normal * parts.normal;
    return parts;
}

JointSpringWalk::MovementParts JointSpringWalk::jointMovement(const ILattice& lattice, const ISpring& spring,
                                                              const DVect3& delta, bool fieldUnits) {
    const DVect3 p1 = lattice.nodePosition(spring.end1(), fieldUnits);
    const DVect3 p2 = lattice.nodePosition(spring.end2(), fieldUnits);
    // The spring must have a joint property, as those handed out by run do. The positions supply
    // only a direction, so the parts keep the unit of delta.
    return splitMovement(delta, spring.jointProp()->normal(), spring.normalDirection(), p1, p2);
}

DVect3 JointSpringWalk::relativeMovement(const ILattice& lattice, const ISpring& spring, bool total, bool fieldUnits) {
    const INode* a = lattice.node(spring.end1());
    const INode* b = lattice.node(spring.end2());
    // A missing end node counts as no movement.
    if (!a || !b) return DVect3(0, 0, 0);
    return total ? a->totalDisplacement(fieldUnits) - b->totalDisplacement(fieldUnits)
                 : a->displacement(fieldUnits) - b->displacement(fieldUnits);
}

const ISpring* JointSpringWalk::find(int64_t index, int64_t id) {
    Kernel* kernel = Kernel::me_;
    IGlobal* global = kernel ? const_cast<IGlobal*>(kernel->getGlobal()) : nullptr;
    if (!global || !global->isModelReady()) return nullptr;
    const ILattice* lattice = global->getLattice();
    // An index of -1, the default in the records, ends here as well.
    if (!lattice || index < 0 || index >= lattice->springCount()) return nullptr;
    const ISpring* spring = lattice->spring(index);
    // After a model change another spring may sit at this index; the id comparison keeps an old
    // record from describing it.
    return spring && spring->id() == id ? spring : nullptr;
}
