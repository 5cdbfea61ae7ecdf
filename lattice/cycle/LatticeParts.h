#pragma once
// The parts a lattice owns beside its records, made where the lattice is
// made: this folder sees every part's type. A lattice (or sub-lattice)
// without them has no operations.

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Lattice;

// Makes every part of lattice (event store, an empty node brick, diversion balls, joint cutting, crack
// transfer, excavation, fluid-node loads, reset services, set-up passes,
// perforation clusters, lattice section, mechanical time step, face
// values) and sets it through the lattice's owner slots, replacing any
// held. Returns lattice.
Lattice& createLatticeParts(Lattice& lattice);
// A new lattice with its parts (the caller owns it); output as for the
// lattice's constructor.
Lattice* newLattice(morvel::IKernelOutput* output);

} // namespace morvellattice
