// After a restore: the clusters' fluid joints resolved to the network's.

#include "assembly/Lattice.h"
#include "fluid/Clust.h"
#include "fluid/PerforationClusters.h"

namespace morvellattice {

void PerforationClusters::relinkClusterFluidElements(Lattice& lattice, const QHash<int64_t, FJoint*>& lookup) const {
    for (Clust* cluster : lattice.wells().clusters)
        if (cluster) cluster->relinkFluidJoints(lookup);
}

} // namespace morvellattice
