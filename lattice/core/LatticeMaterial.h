#pragma once
// Per-material lattice parameters, one record per material of the model's
// material table, indexed by a node's material number. Built from the
// material table at initialisation (res = the model's resolution):
//   mass = density res^3, normalStiffness = res K p1,
//   tensileStrength = res^2 T p2, toughness = KIc res sqrt(res) p2 / p3,
//   permeability(Tensor) = k f res^2.

#include "gorsk/SymTensor.h"

namespace morvellattice {

struct LatticeMaterial {
    double poissonRatio = 0.0;    // (3K - 2G) / (2 (3K + G))
    double normalStiffness = 0.0; // N/m
    double tensileStrength = 0.0; // N
    double mass = 0.0;            // kg
    double permeability = 0.0;
    bool anisotropic = false;
    SymTensor permeabilityTensor;
    double toughness = 0.0;
    // Terms kept with the lattice in the state file; the thermal pair are
    // those of the conduction time step (conductivity, heat capacity).
    double extraTerms[2] = {0.0, 0.0};
    double conductivityTerm = 0.0;
    double heatCapacityTerm = 0.0;
    double thermalTerm = 0.0;
};

} // namespace morvellattice
