#pragma once
// The parts a lattice owns beside its records, made where the lattice is
// made: this folder sees every part's type. A lattice (or sub-lattice)
// without them has no operations.

namespace morvel {
class IKernelOutput;
}

namespace morvellattice {

class Lattice;

// Makes every part of lattice (event store, an empty node brick, joint
// cutting, crack transfer, excavation, fluid-node loads, reset services,
// set-up passes, perforation clusters, lattice section, mechanical time
// step, face values, force pass, spring queries, and the step parts:
// diversion balls, law of motion, matrix flow, thermal step, cluster
// pressures, crack connectivity, lattice services, CAD layers) and sets it
// through the lattice's owner slots, replacing any held: the one place a
// lattice's parts are made. Returns lattice.
Lattice& createLatticeParts(Lattice& lattice);
// A new lattice with its parts (the caller owns it); output as for the
// lattice's constructor.
Lattice* newLattice(morvel::IKernelOutput* output);

} // namespace morvellattice
