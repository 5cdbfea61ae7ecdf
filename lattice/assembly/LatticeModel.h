#pragma once
// The model a lattice belongs to (Lattice::model), for readers that hold
// the lattice through ILattice and need nothing else of Lattice.h.

namespace morvellattice {

class Global;
class Lattice;

// Null while no model has adopted the lattice.
Global* modelOf(const Lattice& lattice);

} // namespace morvellattice
