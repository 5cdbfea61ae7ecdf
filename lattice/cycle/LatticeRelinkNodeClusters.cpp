/*
 * Turns the cluster ids that restored nodes carry back into pointers, then zeroes them so that a
 * second call changes nothing.
 */
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "fluid/Clust.h"

#include <QHash>

namespace morvellattice {

void Lattice::relinkNodeClusters() {
    QHash<uint64_t, Clust*> byId;
    // Ids widen through uint32_t, so -1 becomes 4294967295 rather than a sign-extended 64-bit key.
    for (Clust* cluster : wells_.clusters)
        if (cluster) byId.insert(uint64_t(uint32_t(cluster->id_)), cluster);
    for (Node* node : stores_.nodes) {
        if (!node || node->restoredClusterId_ == 0) continue;
        // An id without a cluster gives a null link.
        node->boreholeLink_ = byId.value(node->restoredClusterId_, nullptr);
        node->restoredClusterId_ = 0;
    }
}

} // namespace morvellattice
