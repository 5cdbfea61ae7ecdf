/*
 * Finds the two end nodes of a spring and derives the geometry shared by the per-spring laws.
 * Construction from a spring first resolves the model, then the main lattice or sub-lattice, then
 * both nodes, and throws at the first one absent. The result holds references, so model, lattice
 * and nodes must outlive it.
 */
#include "core/SpringEnds.h"

#include "core/Global.h"
#include "core/ILattice.h"
#include "core/INode.h"
#include "core/Lattice.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/Spring.h"

#include "gorsk/Exception.h"

namespace morvellattice {

// Carries the finished lookups to the delegated constructor, since reference members have to be
// bound at initialisation.
struct SpringEnds::Resolved {
    const Global* model;
    const Lattice* lattice;
    const Node* a;
    const Node* b;
};

namespace {
const Node& endNode(const ILattice& lattice, int64_t index, const Spring& spring, const char* operation) {
    const INode* node = lattice.node(index);
    // The message names the calling operation, the node index and the spring id, so a broken link
    // can be traced.
    if (!node) throw Exception("%1: end node %2 of spring %3 is missing", operation, index, spring.id());
    return *node->node();
}

} // namespace

SpringEnds::Resolved SpringEnds::resolve(const Spring& spring, const char* operation) {
    const Global& model = SpringEnds::modelOf(operation);
    // Global hands out const-free views only; the lattices are not changed here.
    Global& m = const_cast<Global&>(model);
    const ILattice* lattice = spring.isSubLatticeSpring() ? m.getSubLattice() : m.getLattice();
    // The inner lattice is tested too, because it is dereferenced when the references are bound.
    if (!lattice || !lattice->lattice())
        throw Exception("%1: the model has no %2", operation,
                        spring.isSubLatticeSpring() ? "sub-lattice" : "lattice");
    const Node& a = endNode(*lattice, spring.end1_, spring, operation);
    const Node& b = endNode(*lattice, spring.end2_, spring, operation);
    return {&model, lattice->lattice(), &a, &b};
}

SpringEnds::SpringEnds(const Resolved& r) : SpringEnds(*r.model, *r.lattice, *r.a, *r.b) {}

SpringEnds::SpringEnds(const Spring& spring, const char* operation) : SpringEnds(resolve(spring, operation)) {}

SpringEnds::SpringEnds(const Global& m, const Lattice& l, const Node& end1, const Node& end2)
    : model(m), lattice(l), a(end1), b(end2) {
    // Size factors of 1 and 3 give s = 2.
    s = (a.sizeFactor_ + b.sizeFactor_) * 0.5;
    const DVect3 d = a.position_ - b.position_;
    length = d.mag();
    // Coincident nodes keep the zero difference, which avoids a division by zero.
    u = length > 0.0 ? d / length : d;
}

const Global& SpringEnds::modelOf(const char* operation) {
    const Global* model = Global::instance();
    if (!model) throw Exception("%1: Global::instance() returns null!", operation);
    return *model;
}

const LatticeMaterial& SpringEnds::terms(const Node& n) const {
    const int32_t i = n.material_;
    // With 3 records the valid indexes are 0 to 2, so both -1 and 3 throw.
    if (i < 0 || size_t(i) >= lattice.materials_.size())
        throw Exception("Material %1 of a node is outside the lattice's %2 material records", i,
                        int(lattice.materials_.size()));
    return lattice.materials_[size_t(i)];
}

// Reads the model's own material record, not the lattice's derived terms.
const MaterialRecord& SpringEnds::material(const Node& n) const { return model.material(n.material_); }

} // namespace morvellattice
