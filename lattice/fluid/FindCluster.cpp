// The perforation cluster at a point of a well, or named by its key.

#include "assembly/Lattice.h"
#include "fluid/Clust.h"
#include "fluid/ClusterKey.h"
#include "fluid/PerforationClusters.h"

namespace morvellattice {

Clust* PerforationClusters::findCluster(const Lattice& lattice, const DVect3& point) const {
    // Well locations are the clusters' own centres; a centre wins over an
    // earlier cluster whose region (an open hole's, say) also holds it.
    if (Clust* centred = findClusterAt(lattice, point)) return centred;
    for (Clust* cluster : lattice.wells().clusters)
        if (cluster->isInside(point)) return cluster;
    return nullptr;
}

Clust* PerforationClusters::findCluster(const Lattice& lattice, const ClusterKey& key) const {
    const ModelData* description = lattice.runSettings().modelData;
    for (Clust* cluster : lattice.wells().clusters) {
        if (!cluster) continue;
        if (description ? cluster->matchesKey(key, *description) : cluster->key() == key) return cluster;
    }
    return nullptr;
}

} // namespace morvellattice
