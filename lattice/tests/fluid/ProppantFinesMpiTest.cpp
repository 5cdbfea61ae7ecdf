// Fines plugging across processes (run on 2 and 4): the requested volume is
// placed once for the whole model, narrowest joints of all processes first.

#include "ClusterFinesSupport.h"

#include "../mechanics/ServicesTestSupport.h"

#include <gtest/gtest.h>
#include <mpi.h>

namespace {

using namespace morvellattice;
using namespace flowtest;

// Rank r owns joints k = 0..2 of aperture (k n + r + 1) 1e-5 m, 1 m3 each,
// so that the ranks interleave in aperture order, and holds a ghost copy
// narrower than all of them that must stay unplugged.
TEST(ProppantFinesMpi, placesTheRequestedVolumeOnceOverAllProcesses) {
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    FlowModel m;
    Clust& c = addCluster(m);
    for (int k = 0; k < 3; ++k)
        clusterJoint(m, &c, (k * size + rank + 1) * 1e-5, 1.0);
    FJoint& ghost = clusterJoint(m, &c, 1e-6, 1.0);
    servicestest::disown(ghost);
    servicestest::SplitRunScope split;

    const FinesPlacement placed = m.network->applyProppantFines(2.5);
    const QString message = proppantFinesText(false, 2.5, placed);

    // The three narrowest owned joints of the model: global order k n + r < 3.
    int plugged = 0;
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(k * size + rank < 3, m.joint(size_t(k)).pluggedWithFines_) << "joint " << k;
        plugged += m.joint(size_t(k)).pluggedWithFines_ ? 1 : 0;
    }
    EXPECT_FALSE(ghost.pluggedWithFines_);
    MPI_Allreduce(MPI_IN_PLACE, &plugged, 1, MPI_INT, MPI_SUM, MPI_COMM_WORLD);
    EXPECT_EQ(3, plugged);
    EXPECT_DOUBLE_EQ(3.0, c.placedFines_) << "every process's copy takes the whole placed volume";
    EXPECT_EQ(QString("Proppant fines: Volume Requested 2.5m3. Volume applied 3m3. Plugged 3 fluid elemenst out of %1")
                  .arg(3 * size),
              message);
}

} // namespace
