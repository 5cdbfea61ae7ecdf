// Cluster pressures across MPI processes (run on 2 and 4): every process
// ends with the mean over the path joints that all processes own.

#include "ServicesTestSupport.h"
#include "mechanics/ClusterPressures.h"

#include <gtest/gtest.h>
#include <mpi.h>

namespace {

using namespace morvellattice;
using namespace servicestest;

// Rank r owns one path joint at (r + 1) MPa and a ghost copy at 100 MPa
// that must not count; two clusters so that the per-cluster reductions pair up.
TEST(ClusterPressureMpi, averagesTheOwnedPathJointsOfAllProcesses) {
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    contacttest::HandModel model;
    Clust& first = model.cluster(true);
    Clust& second = model.cluster(true);
    for (Clust* c : {&first, &second}) {
        for (bool owned : {true, false}) {
            FJoint& j = model.jointOn(model.join(0, 0));
            j.pressure_ = owned ? (rank + 1) * 1e6 : 100e6;
            if (!owned) disown(j);
            c->fJointsIn_.push_back(&j);
            c->fluidJointSet_.insert(&j);
        }
        c->fluidJointCount_ = size;
    }
    second.fluidJointCount_ = 2 * size; // a path count above the joints seen halves the mean
    SplitRunScope split;
    model.lattice->clusterPressures().updateClusterPressures(model.lattice->clusters());
    // sum_r (r + 1) MPa = size (size + 1) / 2 MPa
    const double total = size * (size + 1) / 2.0 * 1e6;
    EXPECT_DOUBLE_EQ(total / size, first.getPressure(false));
    EXPECT_DOUBLE_EQ(total / (2 * size), second.getPressure(false));
}

} // namespace
