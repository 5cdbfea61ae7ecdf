#pragma once
// The lattice's mechanical time step: the critical step from the springs'
// stiffness sums at the nodes, and the node velocities when the step
// changes under mass scaling. Owned by the lattice; every call is handed
// the lattice's records it reads or writes and the model it belongs to.
// Holds no state between calls.
// Loops over nodes or springs stop at the process domain's own counts (the
// own entities come first, assembly/OwnEntities.h); without an initialised
// domain every entity is visited.

#include <vector>

namespace morvellattice {

class Global;
class NodeArray;
class SpringList;
struct LatticeMaterial;

class MechanicalTimeStep {
public:
    // Lattice::accumulateSpringGeometry: stiffness sums of the critical time
    // step. Every node's stiffnessSum_ is reset, then every own spring that
    // is neither skipped nor inactive (flags 0x4001) between two nodes
    // outside removed cores (state bit 31) adds k to both ends:
    //   area 0, a joint or broken: k = (s1 + s2)/2 x (F1 / 2) x (kn1 + kn2)
    //   otherwise: k = (A / L) x (E1 + E2)/2 x F2 with the rotational terms
    //     r = k R_fj^2 at both ends with a flat joint, else k a^2 / 2 and
    //     k b^2 / 2 (a, b the end nodes' distances to the contact point)
    // F1 = latticeConstantJ, F2 = springProperty1, kn = LatticeMaterial::
    // normalStiffness, E the first elastic modulus of the end's material.
    // Returns the smallest over own nodes outside removed cores with c > 0 of
    //   t = sqrt(m / c), m = mass x size factor, and with h > 0 also
    //   sqrt(size x m x 0.1 x R^2 / h), R the resolution of model;
    // 0 when no node qualifies. Springs with coincident ends add nothing.
    // The springs' shares are found on the worker pool and added to the
    // nodes in spring order. materials: the lattice's per-material records.
    double accumulateSpringGeometry(NodeArray& nodes, const SpringList& springs,
                                    const std::vector<LatticeMaterial>& materials, const Global& model) const;
    // Lattice::scaleNodeVelocities: velocity and angular velocity x factor
    // on every node the law of motion moves (not bits 31 or 42), on the axes
    // it moves (not fixed by bits 16-18): when the step length changes from
    // dt to dt / factor at a mass scale (dt / critical step)^2, the nodes
    // keep their displacement per step, so the change itself neither feeds
    // nor drains the motion.
    void scaleNodeVelocities(NodeArray& nodes, double factor) const;
};

} // namespace morvellattice
