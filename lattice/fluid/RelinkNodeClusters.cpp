// After a restore: the nodes' stored cluster ids resolved to the clusters.

#include "assembly/LatticeWells.h"
#include "core/Node.h"
#include "core/NodeArray.h"
#include "fluid/Clust.h"
#include "fluid/PerforationClusters.h"

#include <QHash>

namespace morvellattice {

void PerforationClusters::relinkNodeClusters(NodeArray& nodes) const {
    QHash<uint64_t, Clust*> byId;
    for (Clust* cluster : wells_.clusters)
        if (cluster) byId.insert(uint64_t(uint32_t(cluster->id_)), cluster);
    for (Node* node : nodes) {
        if (!node || node->restoredClusterId_ == 0) continue;
        node->boreholeLink_ = byId.value(node->restoredClusterId_, nullptr);
        node->restoredClusterId_ = 0;
    }
}

} // namespace morvellattice
