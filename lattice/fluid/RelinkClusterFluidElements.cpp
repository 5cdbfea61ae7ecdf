// After a restore: the clusters' fluid joints resolved to the network's.

#include "fluid/Clust.h"
#include "fluid/PerforationClusters.h"

namespace morvellattice {

void PerforationClusters::relinkClusterFluidElements(const QHash<int64_t, FJoint*>& lookup) {
    for (Clust* cluster : wells_.clusters)
        if (cluster) cluster->relinkFluidJoints(lookup);
}

} // namespace morvellattice
