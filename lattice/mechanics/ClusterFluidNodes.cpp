// The clusters' counts of inside fluid joints.

#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"

#include <mpi.h>

#include <vector>

namespace morvellattice {

void Lattice::countClusterFluidNodes() {
    const bool split = splitRun();
    std::vector<int> counts(wells_.clusters.size(), 0);
    for (size_t i = 0; i < wells_.clusters.size(); ++i)
        for (const IFJoint* reader : wells_.clusters[i]->fJointsIn_)
            if (!split || static_cast<const FJoint*>(reader)->isOwnedHere()) ++counts[i];

    if (split && mpiAvailable() && !counts.empty()) {
        std::vector<int> total(counts.size(), 0);
        mpiCheck(MPI_Allreduce(counts.data(), total.data(), int(counts.size()), MPI_INT, MPI_SUM, MPI_COMM_WORLD),
                 "MPI_Allreduce");
        counts.swap(total);
    }
    for (size_t i = 0; i < wells_.clusters.size(); ++i)
        wells_.clusters[i]->globalFluidJointCount_ = int32_t(counts[i]);
}

} // namespace morvellattice
