// Isolated microcracks closed again: ILattice slot 45.

#include "mechanics/ResetServices.h"

#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FJoint.h"

namespace morvellattice {

void ResetServices::healMicrocracks(SpringList& springs, NodeArray& nodes) const {
    for (SpringML* s : springs) {
        if (!s || !s->getFluidElement() || !s->getFluidElement()->pipes().empty()) continue;
        const bool wasIntact = Lattice::countsAsIntact(*s);
        s->setFluidElement(nullptr);
        s->setBrokenState(0);
        // A healed spring without joint holds its nodes again.
        if (!wasIntact && Lattice::countsAsIntact(*s)) {
            __atomic_fetch_add(&nodes.checkedNode(s->end1()).connectionCount(), 1, __ATOMIC_RELAXED);
            __atomic_fetch_add(&nodes.checkedNode(s->end2()).connectionCount(), 1, __ATOMIC_RELAXED);
        }
    }
}

} // namespace morvellattice
