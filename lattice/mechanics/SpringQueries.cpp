// Stress share, fluid-joint state and stimulated area of one spring, as the
// lattice's readers (zone grid, stress histories, crack exports) query them.

#include "mechanics/SpringQueries.h"

#include "assembly/Global.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/ISpring.h"
#include "core/Node.h"
#include "core/Spring.h"
#include "core/SpringData.h"
#include "fluid/FJoint.h"
#include "mechanics/StimulatedArea.h"

#include "gorsk/Exception.h"

namespace morvellattice {

namespace {

// Velocity fixed in x, y or z (bits 16-18) or inside a removed core (bit 31).
constexpr uint64_t excludedEndBits = Node::bit(16) | Node::bit(17) | Node::bit(18) | Node::bit(Node::InRemovedCore);

} // namespace

bool SpringQueries::accumulateSpringStress(const ILattice& lattice, const Global* model, const ISpring* spring,
                                           int endSelection, double* tensorSums, double* volumeSum,
                                           bool normalOnly) const {
    if (!spring) throw Exception("ILattice::accumulateSpringStress needs a spring");
    if (!model) throw Exception("ILattice::accumulateSpringStress: Global::instance() returns null!");
    const double r = lattice.springRadius(spring);
    const INode* a = lattice.node(spring->end1());
    const INode* b = lattice.node(spring->end2());
    if (!a || !b) throw Exception("ILattice::accumulateSpringStress: spring %1 has a missing end node", spring->id());

    // Branch vector d = xA - xB, projected on the joint normal m of a jointed spring.
    DVect3 d = a->position(false) - b->position(false);
    if (spring->hasJointProp()) {
        const DVect3 m = spring->jointNormal();
        d = m * d.dot(m);
    }
    // normalForce is the whole force last applied (normal plus shear part).
    DVect3 F = spring->normalForce(false);
    if (normalOnly) F -= spring->shearForce(false);

    double w1 = 0.5, w2 = 0.5;
    if (!model->geometry().useVoronoi) {
        if (a->stateWord() & excludedEndBits) w1 = 0.0;
        if (b->stateWord() & excludedEndBits) w2 = 0.0;
    }
    if (endSelection == 1)
        w2 = 0.0;
    else if (endSelection == 2)
        w1 = 0.0;

    // sigma_ij -= W F_i d_j, symmetrised; order xx, yy, zz, xy, xz, yz.
    const double W = w1 + w2;
    if (tensorSums) {
        tensorSums[0] -= W * F.x() * d.x();
        tensorSums[1] -= W * F.y() * d.y();
        tensorSums[2] -= W * F.z() * d.z();
        tensorSums[3] -= W * (F.x() * d.y() + F.y() * d.x()) * 0.5;
        tensorSums[4] -= W * (F.x() * d.z() + F.z() * d.x()) * 0.5;
        tensorSums[5] -= W * (F.y() * d.z() + F.z() * d.y()) * 0.5;
    }
    // V += 2 r^3 (w1 / c1 + w2 / c2): each end's share of its node's volume.
    // The lattice resolution is the cube root of the volume per node, so a
    // node's springs add up to r^3, the volume that the spring stiffness and
    // the initial forces from the in-situ stress are built on (a share of
    // 0.94 r^3 would read every stress 1/0.94 = 6.4 % high). An end without
    // counted springs carries no share.
    if (volumeSum) {
        double share = 0.0;
        if (w1 != 0.0 && a->springCount() > 0) share += w1 / a->springCount();
        if (w2 != 0.0 && b->springCount() > 0) share += w2 / b->springCount();
        *volumeSum += 2.0 * r * r * r * share;
    }
    return true;
}

bool SpringQueries::hasActiveFluidJoint(const ISpring* spring) const {
    if (!spring) throw Exception("ILattice::hasActiveFluidJoint needs a spring");
    if (spring->flagWord() & Spring::SUB_LATTICE) return false;
    if (!spring->hasFluidElement() || !spring->spring()) return false;
    const FJoint* joint = spring->spring()->dataPart("ILattice::hasActiveFluidJoint").getFluidElement();
    if (!joint) return false;
    return joint->cluster_ != nullptr;
}

double SpringQueries::springStimulatedArea(const ILattice& lattice, const ISpring* spring) const {
    if (!spring || !spring->spring()) throw Exception("ILattice::springStimulatedArea needs a spring");
    const SpringData& data = spring->spring()->dataPart("ILattice::springStimulatedArea");
    // resolution x mean size factor: the spring's diameter
    return StimulatedArea::springArea(data, lattice.springRadius(spring));
}

} // namespace morvellattice
