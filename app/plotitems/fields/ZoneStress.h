#pragma once
// The stress of one zone of the main lattice's zone grid, recomputed from
// the forces of the zone's springs (the lattice's force-times-branch sum
// over the zone's volume shares, or over its volume in a Voronoi lattice;
// Pa), and its principal stresses.
//
// Current minus stored: the springs' current forces less the force each
// keeps stored (its shear force, carried from step to step), i.e. the
// stress of the normal forces alone (the lattice's normal-only sum).
//
// Principal stresses in increasing order: s[0] the minimum, s[2] the
// maximum, axis[k] the unit direction of s[k]. A zone without springs has
// the zero tensor. The zone's computed record is left whole (its fracture
// data computed afresh), so later readers of the record see it consistent.

#include "gorsk/SymTensor.h"
#include "gorsk/Vector.h"

namespace morvellattice {
class ILattice;
class IZone;
} // namespace morvellattice

class ZoneStress {
public:
    struct Principal {
        double s[3] = {0.0, 0.0, 0.0};
        DVect3 axis[3];
    };

    // False (and out untouched) for a zone that is not one of the main
    // lattice's grids or without a lattice.
    static bool compute(const morvellattice::ILattice* lattice, const morvellattice::IZone* zone,
                        bool currentMinusStored, SymTensor* out);
    static Principal principal(const SymTensor& stress);
};
