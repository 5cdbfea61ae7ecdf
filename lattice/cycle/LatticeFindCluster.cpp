// The perforation cluster at a point of a well, or named by its key.

#include "assembly/Lattice.h"
#include "fluid/Clust.h"
#include "fluid/ClusterKey.h"

namespace morvellattice {

Clust* Lattice::findCluster(const DVect3& point) const {
    // Well locations are the clusters' own centres; a centre wins over an
    // earlier cluster whose region (an open hole's, say) also holds it.
    if (Clust* centred = findClusterAt(point)) return centred;
    for (Clust* cluster : wells_.clusters)
        if (cluster->isInside(point)) return cluster;
    return nullptr;
}

Clust* Lattice::findCluster(const ClusterKey& key) const {
    for (Clust* cluster : wells_.clusters) {
        if (!cluster) continue;
        if (run_.modelData ? cluster->matchesKey(key, *run_.modelData) : cluster->key() == key) return cluster;
    }
    return nullptr;
}

} // namespace morvellattice
