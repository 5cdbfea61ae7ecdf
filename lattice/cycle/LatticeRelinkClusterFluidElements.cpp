#include "assembly/Lattice.h"
#include "fluid/Clust.h"

namespace morvellattice {

void Lattice::relinkClusterFluidElements(const QHash<int64_t, FJoint*>& lookup) {
    for (Clust* cluster : clusters_)
        if (cluster) cluster->relinkFluidJoints(lookup);
}

} // namespace morvellattice
