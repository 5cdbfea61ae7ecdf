// The inside springs of the open clusters and every cluster's count of its
// inside springs.

#include "core/IMPIDomain.h"
#include "core/ISpring.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/PerforationClusters.h"

#include <mpi.h>

#include <vector>

namespace morvellattice {

void PerforationClusters::countClusterSprings() {
    const morvelxd::IMPIDomain* domain = splitDomain();
    std::vector<int32_t> counts(wells_.clusters.size(), 0);
    for (size_t c = 0; c < wells_.clusters.size(); ++c) {
        const Clust& cluster = *wells_.clusters[c];
        // Without a split domain every inside spring is local, so the list length is the count.
        if (!domain) {
            counts[c] = int32_t(cluster.springsIn_.size());
            continue;
        }
        // Ids at or above the bound are left to other processes, so the sum below does not count a
        // shared spring twice.
        for (const ISpring* s : cluster.springsIn_)
            if (s->id() < domain->localIdBound()) ++counts[c];
    }
    // The sum goes element by element in list order, so every process must arrive here with the
    // same clusters in the same order.
    if (domain && mpiAvailable() && !counts.empty())
        mpiCheck(MPI_Allreduce(MPI_IN_PLACE, counts.data(), int(counts.size()), MPI_INT32_T, MPI_SUM, MPI_COMM_WORLD),
                 "MPI_Allreduce");
    for (size_t c = 0; c < wells_.clusters.size(); ++c)
        wells_.clusters[c]->springsInCount_ = counts[c];
}

void PerforationClusters::collectOpenClusterSprings() {
    GuardedSprings& open = wells_.clusterSprings;
    // Held from the clear to the last insert, so a holder of the lock does not meet a half-filled
    // set; released before the count, which may wait on other processes.
    open.lock.acquire();
    open.springs.clear();
    for (const Clust* cluster : wells_.clusters) {
        if (cluster->stateValue_ == 1 || cluster->stateValue_ == 2) continue;
        for (ISpring* s : cluster->springsIn_)
            if (auto* spring = dynamic_cast<SpringML*>(s->spring())) open.springs.insert(spring);
    }
    open.lock.release();
    countClusterSprings();
}

} // namespace morvellattice
