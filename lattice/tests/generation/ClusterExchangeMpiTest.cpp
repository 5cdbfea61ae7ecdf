// The cluster exchanges of a split run, on every process of the job.

#include "ClusterPathSupport.h"
#include "cycle/LatticeParts.h"

#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/PerforationClusters.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <memory>
#include <vector>

using namespace clustertest;
using namespace morvellattice;

namespace {

// MPI has to be initialised before this or processCount is called.
int rank() {
    int r = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &r);
    return r;
}

int processCount() {
    int s = 1;
    MPI_Comm_size(MPI_COMM_WORLD, &s);
    return s;
}

} // namespace

TEST(ClusterExchangeMpi, areaIncrementsAreSummedOverAllProcesses) {
    Lattice lattice(nullptr);
    createLatticeParts(lattice);
    Clust* a = lattice.perforationClusters().addCluster(nullptr, {}, 1, 1, false, 0, 0, 0, 0, 0, 0, {}, {}, {});
    Clust* b = lattice.perforationClusters().addCluster(nullptr, {5, 0, 0}, 1, 2, false, 0, 0, 0, 0, 0, 0, {}, {}, {});
    a->area_ = 1.0;
    // Each process adds a different share. With 3 processes a receives 1 + 2 + 3 = 6 and ends at 1
    // + 6 = 7, while b ends at 60.
    a->areaIncrement_.add(rank() + 1);
    b->areaIncrement_.add(10.0 * (rank() + 1));
    SplitRunScope split;
    // Every process has built the same two clusters in the same order before it reaches this call.
    ASSERT_TRUE(lattice.perforationClusters().exchangeClusterValues(lattice.clusters()));
    const double n = processCount();
    EXPECT_DOUBLE_EQ(a->area_, 1.0 + n * (n + 1) / 2);
    EXPECT_DOUBLE_EQ(a->oldArea_, 1.0);
    EXPECT_DOUBLE_EQ(b->area_, 10.0 * n * (n + 1) / 2);
    // The increment must return to zero, or a second exchange would add the same area again.
    EXPECT_DOUBLE_EQ(a->areaIncrement_.value(), 0.0);
}

// Process r owns r + 1 of the cluster's seed joints.
TEST(ClusterExchangeMpi, pathCountsAreSummedOverAllProcesses) {
    Lattice lattice(nullptr);
    createLatticeParts(lattice);
    Clust* c =
        lattice.perforationClusters().addCluster(nullptr, {}, 1, 1, false, 0, 0, 0, 0, Clust::OpenHole, 0, {}, {}, {});
    std::vector<std::unique_ptr<FJoint>> joints; // without spring link: no area to add
    // Process r makes r + 2 joints and disowns the first by moving it to x = 2000, past the limit
    // of 1000, which leaves r + 1. Three processes thus count 1 + 2 + 3 = 6.
    for (int i = 0; i < rank() + 2; ++i) {
        for (int e = 0; e < 2; ++e) {
            auto* n = new Node;
            n->pos() = DVect3(e, i, 0);
            lattice.nodeArray().push_back(n);
        }
        auto* s = new SpringML;
        // This loop alone fills the node array, so pair i sits at indices 2i and 2i + 1.
        s->setEnd1(2 * i);
        s->setEnd2(2 * i + 1);
        lattice.springs().push_back(s);
        joints.emplace_back(new FJoint(i));
        if (i == 0) disown(*joints.back());
        s->setFluidElement(joints.back().get());
        c->springsIn_.push_back(s);
    }
    SplitRunScope split;
    const int n = processCount();
    // The returned value and the stored count are both the total of the job, not this process's
    // share.
    EXPECT_EQ(lattice.perforationClusters().buildClusterPath(lattice.nodeArray(), *c, c->springsIn_), n * (n + 1) / 2);
    EXPECT_EQ(c->fluidJointCount_, n * (n + 1) / 2);
}
