#pragma once
// Threaded lattice services of the time loop and of the lattice rebuilds:
// closing the fluid joints of displaced springs and recomputing spring
// forces from the nodes' accumulated displacements. Owned by the lattice,
// holding no state between calls, handed the lattice and the model of
// every call.

namespace morvellattice {

class Global;
class Lattice;

class LatticeServices {
public:
    // Lattice::zeroDisplacedFluidJointApertures: threaded: the fluid joint
    // of every own spring whose end node moved (|displacement|) farther
    // than distance (m) gets aperture 0.
    void zeroDisplacedFluidJointApertures(Lattice& lattice, double distance) const;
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
    // nodes are left alone. Exception for a material without record.
    void recomputeSpringForces(Lattice& lattice, const Global& model) const;
};

} // namespace morvellattice
