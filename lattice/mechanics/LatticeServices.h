#pragma once
// Threaded lattice services of the time loop and of the lattice rebuilds:
// closing the fluid joints of displaced springs and recomputing spring
// forces from the nodes' accumulated displacements. Owned by the lattice,
// holding no state between calls, handed the lattice's springs and nodes
// (and the material table and model it needs) in every call.

#include <vector>

namespace morvellattice {

class Global;
struct LatticeMaterial;
class NodeArray;
class SpringList;

class LatticeServices {
public:
    // Lattice::zeroDisplacedFluidJointApertures: threaded: the fluid joint
    // of every own spring of springs whose end node (of nodes) moved
    // (|displacement|) farther than distance (m) gets aperture 0.
    void zeroDisplacedFluidJointApertures(SpringList& springs, const NodeArray& nodes, double distance) const;
    // Lattice::recomputeSpringForces: threaded, after a rebuild: every own
    // Voronoi spring (contact area A not 0) that is not open (aperture <=
    // 0) adds the force of its end nodes' total displacements u = u1 - u2
    // to its total force:
    //   F += k (u . m) m + S
    // m = the joint normal turned towards p1 - p2 for a jointed spring
    // (k = s 0.5 B (kn1 + kn2), s the mean size factor, B the stiffness
    // multiplier, kn the lattice materials' unit normal stiffness), else
    // unit(p1 - p2) (k = 0.5 c (K1 + K2) A / L, c the stiffness scale, K the
    // end materials' bulk moduli, L = |p1 - p2|); S = k (u - (u . m) m) for
    // an intact spring without joint, else 0. Springs with coincident end
    // nodes are left alone. Exception for a material without record in
    // materials (the lattice's table).
    void recomputeSpringForces(SpringList& springs, const NodeArray& nodes,
                               const std::vector<LatticeMaterial>& materials, const Global& model) const;
};

} // namespace morvellattice
