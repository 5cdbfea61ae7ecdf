// The nearest-node query.

#include "assembly/Global.h"
#include "assembly/ModelBuildStages.h"
#include "core/ILattice.h"
#include "core/IMPIDomain.h"
#include "core/LatticeMaterial.h"
#include "core/MaterialRecord.h"
#include "core/Node.h"
#include "core/NodeArray.h"

#include <algorithm>
#include <cmath>

namespace morvellattice {
namespace mechanics {

// Under a split run (the node container's domain initialised) only the
// nodes this process owns (they come first) qualify. Ties keep the lowest index; nothing at 1e20 m or beyond.
int64_t findClosestNode(const ILattice& lattice, const DVect3& position, const History&) {
    const NodeArray& nodes = lattice.nodeArray();
    int64_t count = int64_t(nodes.size());
    const morvelxd::IMPIDomain* domain = nodes.domain();
    if (domain && domain->isInitialized()) count = std::min(count, domain->ownNodeCount());
    double best = 1e20;
    int64_t index = -1;
    for (int64_t i = 0; i < count; ++i) {
        const Node* n = nodes[size_t(i)];
        if (!n) continue;
        const double distance = (n->pos() - position).mag();
        if (distance < best) {
            best = distance;
            index = i;
        }
    }
    return index;
}

} // namespace mechanics
} // namespace morvellattice
