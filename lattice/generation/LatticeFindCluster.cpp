// The perforation cluster at a point of a well.

#include "core/Lattice.h"
#include "fluid/Clust.h"

namespace morvellattice {

Clust* Lattice::findCluster(const DVect3& point) const {
    // Well locations are the clusters' own centres; a centre wins over an
    // earlier cluster whose region (an open hole's, say) also holds it.
    if (Clust* centred = findClusterAt(point)) return centred;
    for (Clust* cluster : clusters_)
        if (cluster->isInside(point)) return cluster;
    return nullptr;
}

} // namespace morvellattice
