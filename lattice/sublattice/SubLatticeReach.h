#pragma once
// How far the sub-lattice reaches into the main lattice around it.

namespace morvellattice {

// A sub-lattice node follows the main nodes within this many model
// resolutions of it along every axis (the cube of its neighbour search).
constexpr double subLatticeNeighbourReach = 1.05;

// Split run: how far beyond its box a process keeps the main nodes current
// for its sub-lattice. Its nodes and their copies (the far ends of its
// boundary springs, at most a sub-lattice spring beyond the box; the finer
// sub-lattice's springs are taken as no longer than the longest main one)
// follow the main nodes within the neighbour reach. 0 without a
// sub-lattice (longest 0).
inline double subLatticeMainMargin(double longestSpring, double resolution) {
    return longestSpring > 0.0 ? longestSpring + subLatticeNeighbourReach * resolution : 0.0;
}

} // namespace morvellattice
