#pragma once
// How far the sub-lattice reaches into the main lattice around it.

#include <algorithm>

namespace morvellattice {

class Global;

// A sub-lattice node follows the main nodes within this many model
// resolutions of it along every axis (the cube of its neighbour search).
constexpr double subLatticeNeighbourReach = 1.05;

// Split run: how far beyond its box a process keeps the main nodes current
// for its sub-lattice. Its nodes and their copies (the far ends of its
// boundary springs, at most the longer of a main and a sub-lattice spring
// beyond the box) follow the main nodes within the neighbour reach. 0
// without either spring (both 0).
inline double subLatticeMainMargin(double longestMainSpring, double longestSubSpring, double resolution) {
    const double longest = std::max(longestMainSpring, longestSubSpring);
    return longest > 0.0 ? longest + subLatticeNeighbourReach * resolution : 0.0;
}

// The longest sub-lattice spring a restore counts on before the grid is
// read: the main lattice's longest scaled by the sub-lattice's resolution
// over the main one's (both lattices tile the same brick); 0 when either
// resolution is not a positive number.
inline double subLatticeSpringBound(double longestMainSpring, double subResolution, double mainResolution) {
    if (!(subResolution > 0.0) || !(mainResolution > 0.0)) return 0.0;
    return longestMainSpring * subResolution / mainResolution;
}

// What a split restore keeps of the main lattice around each box for the
// sub-lattice, before the sub-lattice is read: the margin of the longer of
// the model's longest main spring and, when the model's description has
// "subgrid active", its bound (sublattice/GridSB.cpp). The sub-lattice's
// restore refuses springs longer than that.
double restoredSubLatticeMargin(const Global& global);
// The spring length that margin stands for.
double restoredSubLatticeSpringReach(const Global& global);

} // namespace morvellattice
