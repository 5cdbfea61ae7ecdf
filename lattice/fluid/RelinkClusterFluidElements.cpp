// After a restore: the clusters' fluid joints resolved to the network's.

#include "core/ILattice.h"
#include "fluid/Clust.h"
#include "fluid/PerforationClusters.h"

namespace morvellattice {

void PerforationClusters::relinkClusterFluidElements(const ILattice& lattice,
                                                     const QHash<int64_t, FJoint*>& lookup) const {
    for (Clust* cluster : lattice.clusters())
        if (cluster) cluster->relinkFluidJoints(lookup);
}

} // namespace morvellattice
