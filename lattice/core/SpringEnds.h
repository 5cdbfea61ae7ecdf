#pragma once
// The two end nodes of a spring with the geometry that the per-spring laws
// share: s the mean size factor, L the end-node distance and
// u = (p1 - p2) / L (the difference itself when L is 0), plus checked access
// to the table entries of the nodes' materials.

#include "gorsk/Vector.h"

namespace morvellattice {

class Global;
class Lattice;
class Node;
class Spring;
class MaterialRecord;
struct LatticeMaterial;

class SpringEnds {
public:
    // The ends of spring in the lattice that holds them: the model's
    // sub-lattice for a sub-lattice spring, else the main lattice.
    // Exception naming operation without model or lattice, or for a missing
    // node; std::out_of_range for an index outside the node array.
    SpringEnds(const Spring& spring, const char* operation);
    // Given nodes; lattice supplies the material terms.
    SpringEnds(const Global& model, const Lattice& lattice, const Node& end1, const Node& end2);

    // The model of the running process; Exception naming operation without one.
    static const Global& modelOf(const char* operation);

    // The lattice's per-material terms and the model's material record of
    // a node's material; Exception for a material outside the tables.
    const LatticeMaterial& terms(const Node& n) const;
    const MaterialRecord& material(const Node& n) const;

    const Global& model;
    const Lattice& lattice;
    const Node& a;
    const Node& b;
    double s = 1.0;
    double length = 0.0;
    DVect3 u;

private:
    struct Resolved;
    explicit SpringEnds(const Resolved& r);
    static Resolved resolve(const Spring& spring, const char* operation);
};

} // namespace morvellattice
