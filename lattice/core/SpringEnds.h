#pragma once
// The two end nodes of a spring with the geometry that the per-spring laws
// share: s the mean size factor, L the end-node distance and
// u = (p1 - p2) / L (the difference itself when L is 0), plus checked access
// to the lattice's per-material terms of the nodes' materials.
// Defined in assembly/SpringEnds.cpp, where the model's lattice is known.

#include "gorsk/Vector.h"

namespace morvellattice {

class Global;
class Lattice;
class Node;
class Spring;
struct LatticeMaterial;

class SpringEnds {
public:
    // The ends of spring in the lattice that holds them: the current
    // model's sub-lattice for a sub-lattice spring, else its main lattice.
    // Exception naming operation without model or lattice, or for a missing
    // node; std::out_of_range for an index outside the node array.
    SpringEnds(const Spring& spring, const char* operation);
    // The ends of spring in the given lattice.
    SpringEnds(const Lattice& lattice, const Spring& spring, const char* operation);
    // Given nodes; lattice supplies the material terms.
    SpringEnds(const Lattice& lattice, const Node& end1, const Node& end2);

    // The model of the running process; Exception naming operation without one.
    static const Global& modelOf(const char* operation);
    // The lattice's per-material terms of a node's material; Exception for
    // a material outside the table.
    static const LatticeMaterial& terms(const Lattice& lattice, const Node& n);
    const LatticeMaterial& terms(const Node& n) const { return terms(lattice, n); }

    const Lattice& lattice;
    const Node& a;
    const Node& b;
    double s = 1.0;
    double length = 0.0;
    DVect3 u;

private:
    struct Resolved;
    explicit SpringEnds(const Resolved& r);
    static Resolved resolve(const Lattice& lattice, const Spring& spring, const char* operation);
    static const Lattice& ownerOf(const Spring& spring, const char* operation);
};

} // namespace morvellattice
