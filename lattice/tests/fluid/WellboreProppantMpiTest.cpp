// Wellbore proppant across processes (run on 2 and 4): a node's cluster
// counts the joints each process owns, summed over all processes, and every
// process writes the same result into all its joints, ghosts included.

#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <memory>
#include <vector>

namespace {

using namespace morvellattice;

// Rank r owns an inside joint of volume 0.1 (r + 1) m3 with proppant
// 0.1 (r + 1) and fluid 0.5, and holds a ghost copy of another process's
// joint that must not count. The node after the head: 0.1 m3, proppant 0.2
// with an increment of 0.1 pending.
struct SplitWell {
    SplitWell() : cluster(nullptr, DVect3(), 1.0, 1, false, 0, 0.0, 0.0, 0.0, 0, 0, DVect3(), DVect3(), QString(), 0) {
        MPI_Comm_rank(MPI_COMM_WORLD, &rank);
        MPI_Comm_size(MPI_COMM_WORLD, &size);
        owned = std::make_unique<FJoint>(1);
        owned->volume_ = 0.1 * (rank + 1);
        owned->proppantConcentration_ = 0.1 * (rank + 1);
        owned->editTwoFluid().fluidFraction = 0.5;
        ghost = std::make_unique<FJoint>(2);
        ghost->isGhost_ = true;
        ghost->volume_ = 5.0;
        ghost->proppantConcentration_ = 0.9;
        ghost->editTwoFluid().fluidFraction = 0.9;
        cluster.fJointsIn_.push_back(owned.get());
        cluster.fJointsInOut_.push_back(ghost.get());
        well.createNode({0, 0, 0}, false, QString(), 0.0, 0.01, nullptr, nullptr, nullptr);
        FluidBHNode* x = well.createNode({0, 0, -10}, false, "S", 0.0, 0.0, nullptr, &cluster, nullptr);
        x->volume_ = 0.1;
        x->proppantConcentration_ = 0.2;
        x->proppantIncrement_ = 0.1;
        ctx.mpiOn = true;
        ctx.singleFluid = false;
    }
    ~SplitWell() {
        cluster.fJointsIn_.clear();
        cluster.fJointsInOut_.clear();
    }

    // Sums over n processes: volume 0.1 n (n + 1) / 2, proppant
    // 0.01 n (n + 1) (2n + 1) / 6, fluid half the volume.
    double volume() const { return 0.1 * size * (size + 1) / 2.0; }
    double proppant() const { return 0.01 * size * (size + 1) * (2 * size + 1) / 6.0; }

    int rank = 0;
    int size = 1;
    Clust cluster;
    std::unique_ptr<FJoint> owned;
    std::unique_ptr<FJoint> ghost;
    FluidBorehole well{nullptr, 0.0, 0.1, false};
    FluidBorehole::FlowContext ctx;
};

TEST(WellboreProppantMpi, aRunStartTakesTheMeanOfTheJointsOwnedByAllProcesses) {
    SplitWell s;
    s.well.pullClusterConcentrations(s.ctx);
    const FluidBHNode& x = s.well.node(1);
    EXPECT_NEAR(s.proppant() / s.volume(), x.proppantConcentration_, 1e-15);
    EXPECT_NEAR(0.5, x.fluidFraction_, 1e-15);
    EXPECT_EQ(0.9, s.ghost->proppantConcentration_) << "a run start writes no joint";
}

TEST(WellboreProppantMpi, mixingSharesTheSumsOfAllProcessesWithEveryJoint) {
    SplitWell s;
    s.well.mixWithClusters(s.ctx);
    const FluidBHNode& x = s.well.node(1);
    // (c + dc) V = 0.03 m3 of proppant in the node, no second fluid.
    const double total = 0.1 + s.volume();
    const double c = (0.03 + s.proppant()) / total;
    const double f = 0.5 * s.volume() / total;
    EXPECT_NEAR(c, x.proppantConcentration_, 1e-15);
    EXPECT_NEAR(f, x.fluidFraction_, 1e-15);
    EXPECT_EQ(0.0, x.proppantIncrement_);
    for (const FJoint* j : {s.owned.get(), s.ghost.get()}) {
        EXPECT_EQ(x.proppantConcentration_, j->proppantConcentration_);
        EXPECT_EQ(x.fluidFraction_, j->twoFluid().fluidFraction);
    }
    double mine = x.proppantConcentration_;
    double lowest = mine;
    MPI_Allreduce(&mine, &lowest, 1, MPI_DOUBLE, MPI_MIN, MPI_COMM_WORLD);
    EXPECT_EQ(mine, lowest) << "every process holds the same well";
}

} // namespace
