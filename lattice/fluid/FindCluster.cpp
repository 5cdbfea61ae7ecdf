// The perforation cluster at a point of a well, or named by its key.

#include "assembly/LatticeRunSettings.h"
#include "assembly/LatticeWells.h"
#include "fluid/Clust.h"
#include "fluid/ClusterKey.h"
#include "fluid/PerforationClusters.h"

namespace morvellattice {

Clust* PerforationClusters::findCluster(const DVect3& point) const {
    // Well locations are the clusters' own centres; a centre wins over an
    // earlier cluster whose region (an open hole's, say) also holds it.
    if (Clust* centred = findClusterAt(point)) return centred;
    for (Clust* cluster : wells_.clusters)
        if (cluster->isInside(point)) return cluster;
    return nullptr;
}

Clust* PerforationClusters::findCluster(const LatticeRunSettings& run, const ClusterKey& key) const {
    const ModelData* description = run.modelData;
    for (Clust* cluster : wells_.clusters) {
        if (!cluster) continue;
        if (description ? cluster->matchesKey(key, *description) : cluster->key() == key) return cluster;
    }
    return nullptr;
}

} // namespace morvellattice
