// The clusters' counts of inside fluid joints.

#include "mechanics/ResetServices.h"

#include "assembly/ModelBuildStages.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"

#include <mpi.h>

#include <vector>

namespace morvellattice {

// In a split run each process counts just the joints it owns, so a joint held on several processes
// enters the total once. The sum then runs entry by entry over the list positions, so all
// processes must call this together with the same clusters in the same order.
void ResetServices::countClusterFluidNodes(const std::vector<Clust*>& clusters) const {
    const bool split = splitRun();
    std::vector<int> counts(clusters.size(), 0);
    for (size_t i = 0; i < clusters.size(); ++i)
        for (const IFJoint* reader : clusters[i]->fJointsIn_)
            if (!split || static_cast<const FJoint*>(reader)->isOwnedHere()) ++counts[i];

    // An empty list skips the reduce, which keeps the calls matched as long as the lists have the
    // same length everywhere.
    if (split && mpiAvailable() && !counts.empty()) {
        std::vector<int> total(counts.size(), 0);
        mpiCheck(MPI_Allreduce(counts.data(), total.data(), int(counts.size()), MPI_INT, MPI_SUM, MPI_COMM_WORLD),
                 "MPI_Allreduce");
        counts.swap(total);
    }
    for (size_t i = 0; i < clusters.size(); ++i)
        clusters[i]->globalFluidJointCount_ = int32_t(counts[i]);
}

} // namespace morvellattice
