/*
 * Looks up the two end nodes of a spring and derives its geometry from them. The constructors that
 * take a spring go through resolve, then delegate to the one taking two nodes, which computes the
 * values. When no lattice is given, ownerOf picks the main lattice or the sub-lattice by the
 * spring's flag. A failed lookup throws with the caller's operation name before any member is set.
 */
#include "core/SpringEnds.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/INode.h"
#include "core/LatticeMaterial.h"
#include "core/Node.h"
#include "core/Spring.h"

#include "gorsk/Exception.h"

namespace morvellattice {

// Carries both ends through one delegating constructor, so each is looked up once; resolve fills
// it with non-null pointers that own nothing.
struct SpringEnds::Resolved {
    const Lattice* lattice;
    const Node* a;
    const Node* b;
};

namespace {
// Through ILattice::node, which a sub-lattice answers from its own grid.
const Node& endNode(const Lattice& lattice, int64_t index, const Spring& spring, const char* operation) {
    const INode* node = lattice.node(index);
    if (!node) throw Exception("%1: end node %2 of spring %3 is missing", operation, index, spring.id());
    return *node->node();
}
} // namespace

SpringEnds::Resolved SpringEnds::resolve(const Lattice& lattice, const Spring& spring, const char* operation) {
    const Node& a = endNode(lattice, spring.end1(), spring, operation);
    const Node& b = endNode(lattice, spring.end2(), spring, operation);
    return {&lattice, &a, &b};
}

const Lattice& SpringEnds::ownerOf(const Spring& spring, const char* operation) {
    // Global hands out non-const views only; nothing is changed through them.
    Global& model = const_cast<Global&>(modelOf(operation));
    const bool sub = spring.hasFlag(Spring::SUB_LATTICE);
    const ILattice* lattice = sub ? model.getSubLattice() : model.getLattice();
    if (!lattice || !lattice->lattice())
        throw Exception("%1: Global::instance()->%2 returns null!", operation, sub ? "getSubLattice()" : "L()");
    return *lattice->lattice();
}

SpringEnds::SpringEnds(const Resolved& r) : SpringEnds(*r.lattice, *r.a, *r.b) {}

SpringEnds::SpringEnds(const Spring& spring, const char* operation)
    : SpringEnds(resolve(ownerOf(spring, operation), spring, operation)) {}

SpringEnds::SpringEnds(const Lattice& l, const Spring& spring, const char* operation)
    : SpringEnds(resolve(l, spring, operation)) {}

SpringEnds::SpringEnds(const Lattice& l, const Node& end1, const Node& end2) : lattice(l), a(end1), b(end2) {
    s = (a.sizeFactor() + b.sizeFactor()) * 0.5;
    const DVect3 d = a.pos() - b.pos();
    length = d.mag();
    // Unit vector from end 2 towards end 1: ends at x = 3 and x = 1 give length 2 and u = (1, 0,
    // 0). Coincident ends keep the zero vector, which avoids a division by zero.
    u = length > 0.0 ? d / length : d;
}

const Global& SpringEnds::modelOf(const char* operation) {
    const Global* model = Global::instance();
    if (!model) throw Exception("%1: Global::instance() returns null!", operation);
    return *model;
}

const LatticeMaterial& SpringEnds::terms(const Lattice& lattice, const Node& n) {
    // A sub-lattice keeps no material records: its nodes take the main
    // lattice's, as its mechanics does.
    const Lattice* owner = &lattice;
    // Without a global model or main lattice the owner stays the given lattice, whose empty table
    // makes the range check below throw for every index.
    if (lattice.runSettings().materials.empty())
        if (const Global* model = Global::instance())
            if (const Lattice* main = model->L()) owner = main;
    const auto& materials = owner->runSettings().materials;
    const int32_t i = n.material();
    if (i < 0 || size_t(i) >= materials.size())
        throw Exception("Material %1 of a node is outside the lattice's %2 material records", i, int(materials.size()));
    return materials[size_t(i)];
}

} // namespace morvellattice
