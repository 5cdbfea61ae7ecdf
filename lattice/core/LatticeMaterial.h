#pragma once
// Per-material lattice parameters, one record per material of the model's
// material table, indexed by a node's material number. Built from the
// material table at initialisation (res = the model's resolution):
//   mass = density res^3, normalStiffness = res K p1,
//   tensileStrength = res^2 T p2, toughness = KIc res sqrt(res) p2 / p3,
//   permeability(Tensor) = k f res^2.
// The spring terms below are the one form of each that every spring loop
// and the general spring law use, in one order of operations.

#include "gorsk/SymTensor.h"

#include <cmath>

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
    // The rock's own terms, which a facet (Voronoi) spring scales by its
    // area: bulk modulus K (Pa), tensile strength T (Pa) and fracture
    // toughness KIc (Pa m^0.5). Filled with the table and after a restore
    // from the model's materials; not kept in the state file.
    double bulkModulus = 0.0;
    double rockTensileStrength = 0.0;
    double fractureToughness = 0.0;
};

// The spring-model properties p1, p2, p3 and the resolution as the facet
// terms take them; filled with the material table.
struct FacetScales {
    double halfStiffness = 0.0;    // p1 / 2
    double strength = 0.0;         // p2
    double toughnessDivisor = 0.0; // 2 p3
    double resolution = 0.0;       // m
};

namespace springterms {

// kn of a lattice spring: (kn1 + kn2) (j / 2) s for the ends' stiffness sum,
// half the stiffness multiplier j and the mean size factor s; V is a double
// or a pack of doubles. The pack form writes through a reference: a pack
// passed or returned by value would cross into code built without the
// pack's instruction set.
template <class V> inline void latticeStiffnessInto(V& kn, const V& stiffnessSum, const V& halfMultiplier, const V& s) {
    kn = stiffnessSum * halfMultiplier * s;
}
inline double latticeStiffness(double stiffnessSum, double halfMultiplier, double s) {
    double kn;
    latticeStiffnessInto(kn, stiffnessSum, halfMultiplier, s);
    return kn;
}
inline double latticeStiffness(const LatticeMaterial& a, const LatticeMaterial& b, double halfMultiplier, double s) {
    return latticeStiffness(a.normalStiffness + b.normalStiffness, halfMultiplier, s);
}
// kn of a facet of area A between ends L apart: p1 (K1 + K2) A / (2 L); 0 at L = 0.
inline double facetStiffness(const LatticeMaterial& a, const LatticeMaterial& b, const FacetScales& f, double A,
                             double L) {
    return L > 0.0 ? f.halfStiffness * (a.bulkModulus + b.bulkModulus) * A / L : 0.0;
}
// The tensile limit of a facet: (T1 + T2) A p2 / 2.
inline double facetStrength(const LatticeMaterial& a, const LatticeMaterial& b, const FacetScales& f, double A) {
    return 0.5 * (a.rockTensileStrength + b.rockTensileStrength) * A * f.strength;
}
// The toughness limit of a facet at mean size factor s: (KIc1 + KIc2) A p2 / (2 p3 sqrt(s res)).
inline double facetToughness(const LatticeMaterial& a, const LatticeMaterial& b, const FacetScales& f, double A,
                             double s) {
    return (a.fractureToughness + b.fractureToughness) * A * f.strength /
           (f.toughnessDivisor * std::sqrt(s * f.resolution));
}

} // namespace springterms

} // namespace morvellattice
