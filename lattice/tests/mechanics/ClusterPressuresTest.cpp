/*
 * Tests the services reached through clusterPressures(): the cluster pressure update, the reset of
 * pressure drops, and the queries for stimulated and fracture area. The pressure tests fill joints
 * and counts by hand, run one update over the lattice's cluster list and read the result back from
 * the clusters. The area tests run no update: they write sums straight into the lattice
 * statistics, which the queries take as an argument. Expected values are small enough to check by
 * hand, and out-of-range or missing input is expected to give zero.
 */
#include "mechanics/ClusterPressures.h"
#include "../core/AccumulatorScope.h"
#include "ServicesTestSupport.h"
#include "cycle/LatticeParts.h"

#include <gtest/gtest.h>

namespace {

using namespace morvellattice;
using namespace servicestest;

// A cluster with inside joints of the given pressures (Pa); the first
// pathSeeds of them form its path set; pathCount as the global path count.
struct PressureCluster {
    contacttest::HandModel model;
    // Refers to a cluster obtained from model by reference and is not deleted here, so it may be
    // used only while model lives.
    Clust* cluster = nullptr;
    explicit PressureCluster(const std::vector<double>& pressures, size_t pathSeeds, int32_t pathCount) {
        cluster = &model.cluster(true);
        for (size_t i = 0; i < pressures.size(); ++i) {
            SpringML& s = model.join(0, 0);
            FJoint& j = model.jointOn(s);
            j.pressure_ = pressures[i];
            cluster->fJointsIn_.push_back(&j);
            // Joints from pathSeeds onwards stay inside the cluster but off the path. With 1, 2
            // and 9 MPa and two seeds, the 9 MPa joint must not enter the mean: (1 + 2) / 2 = 1.5
            // MPa.
            if (i < pathSeeds) cluster->fluidJointSet_.insert(&j);
        }
        // Set independently of the size of the path set, since it is the divisor of the mean: 1
        // and 2 MPa with a count of 4 give 3 / 4 = 0.75 MPa.
        cluster->fluidJointCount_ = pathCount;
    }
};

TEST(ClusterPressure, isTheMeanOverThePathSetByThePathCount) {
    struct Case {
        const char* what;
        std::vector<double> pressures;
        size_t pathSeeds;
        int32_t pathCount;
        double expected; // Pa
    };
    // The last three rows cover the empty inputs. A zero count must give 0 instead of a division
    // by zero, and a cluster without path seeds gives 0 even when its count is positive.
    const Case cases[] = {
        {"two of three joints seed the path", {1e6, 2e6, 9e6}, 2, 2, 1.5e6},
        {"path count summed over processes", {1e6, 2e6}, 2, 4, 0.75e6},
        {"no path count", {1e6, 2e6}, 2, 0, 0.0},
        {"no path seed", {4e6}, 0, 1, 0.0},
        {"no joint", {}, 0, 3, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PressureCluster pc(c.pressures, c.pathSeeds, c.pathCount);
        // A stale non-zero value, so the rows expecting 0 pass only if the update really
        // overwrites the pressure.
        pc.cluster->pressure_ = 123.0;
        pc.model.lattice->clusterPressures().updateClusterPressures(pc.model.lattice->clusters());
        EXPECT_DOUBLE_EQ(c.expected, pc.cluster->getPressure(false));
    }
}

// Clusters not activated yet (no path set) between activated ones, in
// every accumulation mode: each cluster's pressure is its own path set's
// mean, wherever it stands in the list.
TEST(ClusterPressure, clustersWithoutPathSetLeaveTheOthersTheirMeans) {
    struct Seeded {
        std::vector<double> pressures;
        size_t pathSeeds;
        int32_t pathCount;
        double expected; // Pa
    };
    // Clusters without a path set stand first, in the middle and last, so a result shifted by one
    // place would show up as a wrong value. The fourth entry gives (4 + 6 + 8) / 3 = 6 MPa.
    const Seeded seeded[] = {
        {{5e6, 7e6}, 0, 2, 0.0},      {{1e6, 2e6, 9e6}, 2, 2, 1.5e6}, {{3e6}, 0, 1, 0.0},
        {{4e6, 6e6, 8e6}, 3, 3, 6e6}, {{2e6, 2e6}, 0, 0, 0.0},
    };
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        // Constructed before the model and destroyed after it, so the model is built, updated and
        // read entirely within one mode.
        accumulatortest::AccumulatorScope config(mode, 1e10, 1e10);
        contacttest::HandModel model;
        std::vector<Clust*> clusters;
        for (const Seeded& c : seeded) {
            Clust* cluster = &model.cluster(true);
            for (size_t i = 0; i < c.pressures.size(); ++i) {
                FJoint& j = model.jointOn(model.join(0, 0));
                j.pressure_ = c.pressures[i];
                cluster->fJointsIn_.push_back(&j);
                if (i < c.pathSeeds) cluster->fluidJointSet_.insert(&j);
            }
            cluster->fluidJointCount_ = c.pathCount;
            cluster->pressure_ = 123.0;
            // Keeps the order of seeded, because the check below pairs the two by index. The
            // pointers must stay valid while further clusters are added to the model.
            clusters.push_back(cluster);
        }
        model.lattice->clusterPressures().updateClusterPressures(model.lattice->clusters());
        for (size_t k = 0; k < clusters.size(); ++k)
            EXPECT_DOUBLE_EQ(seeded[k].expected, clusters[k]->getPressure(false)) << "cluster " << k;
    }
}

TEST(ClusterPressure, splitRunCountsOnlyJointsOwnedHere) {
    PressureCluster pc({1e6, 3e6}, 2, 2);
    // Takes the 3 MPa joint out of the sum but leaves the path count at 2, so the expected
    // pressure is 1 / 2 = 0.5 MPa.
    disown(*pc.model.joints[1]);
    SplitRunScope split;
    pc.model.lattice->clusterPressures().updateClusterPressures(
        pc.model.lattice->clusters()); // one process: the reduction keeps the local sum
    EXPECT_DOUBLE_EQ(0.5e6, pc.cluster->getPressure(false));
}

TEST(ClusterPressure, worksWithoutFluidNetworkAndResetsPressureDrops) {
    contacttest::HandModel model;
    Clust& a = model.cluster(true);
    Clust& b = model.cluster(false);
    // A positive count with no joints at all: the sum is 0, so the stale pressure of 5 must become
    // 0 / 2 = 0.
    a.fluidJointCount_ = 2;
    a.pressure_ = 5.0;
    a.pressureDrop_ = 7.0;
    b.pressureDrop_ = 8.0;
    model.lattice->clusterPressures().updateClusterPressures(model.lattice->clusters());
    model.lattice->clusterPressures().resetClusterPressureDrops(model.lattice->clusters());
    EXPECT_EQ(0.0, a.pressure_);
    EXPECT_EQ(0.0, a.pressureDrop_);
    EXPECT_EQ(0.0, b.pressureDrop_);
}

// Layer sums (m2): tension connected, tension propped, shear connected, shear propped.
struct AreaLattice {
    Lattice lattice{nullptr};
    AreaLattice(QVector<double> tc, QVector<double> tp, QVector<double> sc, QVector<double> sp) {
        createLatticeParts(lattice);
        // The position in layerSums carries the meaning: type 21 reads entries 0 and 1, type 22
        // entries 2 and 3, and type 23 all four. Kind 0 takes the connected sums, 1 the propped
        // ones and 2 both.
        lattice.statistics().layerSums[0].values = tc;
        lattice.statistics().layerSums[1].values = tp;
        lattice.statistics().layerSums[2].values = sc;
        lattice.statistics().layerSums[3].values = sp;
    }
};

TEST(StimulatedArea, combinesTheLayerSumsByTypeAndKind) {
    // Each of the four sums has its own decimal place, so the digits of a result show which ones
    // were added: 2222 is 2 + 20 + 200 + 2000, layer 1 of all four.
    const AreaLattice a({1, 2}, {10, 20}, {100, 200}, {1000, 2000});
    struct Case {
        int32_t type, kind;
        bool single;
        int32_t index;
        double expected;
    };
    // With single set, index picks one layer; otherwise the layers are added up. Types 20 and 24,
    // kinds 3 and -1, and indices 2 and -1 lie just outside the valid ranges and give 0.
    const Case cases[] = {
        {21, 0, true, 1, 2},     {21, 1, false, 0, 30},  {21, 2, false, 0, 33},  {22, 0, false, 0, 300},
        {22, 1, true, 0, 1000},  {22, 2, true, 0, 1100}, {23, 0, false, 0, 303}, {23, 1, true, 1, 2020},
        {23, 2, false, 0, 3333}, {23, 2, true, 1, 2222}, {20, 0, false, 0, 0},   {24, 2, false, 0, 0},
        {21, 3, false, 0, 0},    {21, -1, true, 0, 0},   {23, 2, true, 2, 0},    {23, 2, true, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.kind << " " << c.single << " " << c.index);
        EXPECT_DOUBLE_EQ(c.expected, a.lattice.clusterPressures().stimulatedArea(a.lattice.statistics(), c.type, c.kind,
                                                                                 c.single, c.index));
    }
}

TEST(StimulatedArea, sumsOverTheTensionLayersAndReadsMissingEntriesAsZero) {
    // Shear sums shorter and longer than the tension sums.
    const AreaLattice a({1, 2}, {10, 20}, {100}, {1000, 2000, 3000});
    // Two tension layers limit the sum to layers 0 and 1: 3 + 30 + 100 + (1000 + 2000) = 3133. The
    // missing second shear connected entry adds 0, and the third propped entry of 3000 is left
    // out.
    EXPECT_DOUBLE_EQ(3133.0, a.lattice.clusterPressures().stimulatedArea(a.lattice.statistics(), 23, 2, false, 0));
    // Layer 1 has no shear connected entry, which leaves 2 + 20 + 0 + 2000 = 2022.
    EXPECT_DOUBLE_EQ(2022.0, a.lattice.clusterPressures().stimulatedArea(a.lattice.statistics(), 23, 2, true, 1));
    const AreaLattice empty({}, {}, {}, {});
    EXPECT_DOUBLE_EQ(0.0, empty.lattice.clusterPressures().stimulatedArea(empty.lattice.statistics(), 23, 2, false, 0));
    EXPECT_DOUBLE_EQ(0.0, empty.lattice.clusterPressures().stimulatedArea(empty.lattice.statistics(), 21, 0, true, 0));
}

TEST(ClusterFractureArea, addsCracksAndJointsOfTheCluster) {
    Lattice lattice(nullptr);
    createLatticeParts(lattice);
    const Clust* cluster = reinterpret_cast<const Clust*>(&lattice); // a key only
    // Needs an address different from the first key, or both clusters would share one entry.
    const Clust* other = reinterpret_cast<const Clust*>(&lattice.nodeArray());
    // Entry 0 holds the crack areas and entry 1 the joint areas, as the cases with only one flag
    // set show: 6 for cracks, 60 for joints.
    lattice.statistics().clusterAreas[0].values.insert(cluster, {1, 2, 3});
    lattice.statistics().clusterAreas[1].values.insert(cluster, {10, 20, 30});
    // This cluster has joint areas but no crack entry, so asking for both must still return 100.
    lattice.statistics().clusterAreas[1].values.insert(other, {100});
    struct Case {
        bool single;
        int32_t index;
        const Clust* cluster;
        bool joints, cracks;
        double expected; // m2
    };
    // Layer 1 of both kinds gives 2 + 20 = 22. Index 3 is one past the last layer and, like index
    // -1 and the null cluster that has no entry, yields 0.
    const Case cases[] = {
        {true, 1, cluster, true, true, 22},  {false, 0, cluster, false, true, 6},  {false, 0, cluster, true, false, 60},
        {false, 0, cluster, true, true, 66}, {false, 0, cluster, false, false, 0}, {true, 3, cluster, true, true, 0},
        {true, -1, cluster, true, true, 0},  {false, 0, other, true, true, 100},   {true, 0, nullptr, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.single << " " << c.index << " " << c.joints << c.cracks);
        EXPECT_DOUBLE_EQ(c.expected, lattice.clusterPressures().clusterFractureArea(
                                         lattice.statistics(), c.single, c.index, c.cluster, c.joints, c.cracks));
    }
}

} // namespace
