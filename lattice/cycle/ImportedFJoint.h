#pragma once
// One imported fluid node, mapped onto the lattice's fluid elements by the
// fluid-node import. SI units.

namespace morvellattice {

struct ImportedFJoint {
    double x = 0.0; // position in model coordinates, m
    double y = 0.0;
    double z = 0.0;
    double aperture = 0.0;              // m
    double proppantConcentration = 0.0; // kg/m2 of joint area
};

} // namespace morvellattice
