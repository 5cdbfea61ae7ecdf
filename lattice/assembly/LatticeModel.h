#pragma once
// The model a lattice belongs to (Lattice::model), for readers that hold
// the lattice through ILattice and need nothing else of Lattice.h.

#include <cstdint>

namespace morvellattice {

class Global;
class Lattice;

// Null while no model has adopted the lattice.
Global* modelOf(const Lattice& lattice);

// The lowest index in [from, to) of a spring of the lattice's list whose
// broken state is not 0, to when there is none (a null entry is not
// broken): while the list is bound a scan of its store's records.
int64_t nextBrokenSpring(const Lattice& lattice, int64_t from, int64_t to);

} // namespace morvellattice
