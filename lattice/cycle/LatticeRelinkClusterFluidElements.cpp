/*
 * Passes one table of fluid joints to every non-null cluster, which relinks its own.
 */
#include "assembly/Lattice.h"
#include "fluid/Clust.h"

namespace morvellattice {

void Lattice::relinkClusterFluidElements(const QHash<int64_t, FJoint*>& lookup) {
    for (Clust* cluster : wells_.clusters)
        if (cluster) cluster->relinkFluidJoints(lookup);
}

} // namespace morvellattice
