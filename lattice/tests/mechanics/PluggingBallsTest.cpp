// Diversion balls over the clusters of a hand-built fluid network: which
// clusters take them, how many perforations and exit pipes close, and the
// report; their removal.

#include "../core/PoolScope.h"
#include "../fluid/ClusterFinesSupport.h"

#include "fluid/Clust.h"
#include "mechanics/ClusterPlugging.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace flowtest;

namespace {

// One cluster of the fixture: N perforations, P of them plugged, one
// inside joint with the given flow sum (m3/s) and volume (m3), and `exits`
// outside joints each joined to it by one pipe. The outside joints take
// growing flow rates, so the exit pipes' values grow in pipe order and the
// smallest values are the first pipes.
struct ClusterCase {
    int32_t perforations;
    int32_t plugged;
    // The regular cases rank clusters by this sum, the most negative first: -3.0 is served before
    // -1.0. The simplified cases leave it at 0 and rank by volume.
    double flowSum;
    double volume;
    int exits;
};

// Builds a network from the case table and reads the result back. Each cluster gets exactly one
// inside joint, and its exit pipes run from that joint outwards; pluggedPipes() depends on both.
struct PlugModel {
    explicit PlugModel(const std::vector<ClusterCase>& clusters) {
        for (const ClusterCase& c : clusters) {
            Clust& cluster = addCluster(m, 0, true, 1e9, c.perforations, c.plugged);
            FJoint& inside = clusterJoint(m, &cluster, 1e-4, c.volume, true);
            inside.setFlowRate(c.flowSum);
            for (int k = 0; k < c.exits; ++k) {
                FJoint& outside = clusterJoint(m, nullptr, 1e-4, 0.0);
                // Exit pipes of one cluster get 0.1, 0.2, 0.3 and so on, so no two tie and the
                // expected strings can name which pipes close.
                outside.setFlowRate(0.1 * (k + 1));
                m.connect(inside, outside, 1e-4, 1.0);
            }
        }
    }
    // Per cluster the plugged flags of its exit pipes ("1" plugged), "|"
    // between clusters.
    std::string pluggedPipes() const {
        std::string out;
        // Runs on across the clusters and is not reset: the walk needs the pipes to lie in the
        // list cluster by cluster, each with the inside joint as its first joint. A pipe a test
        // connects later, behind those of the last cluster, does not show in the string.
        size_t pipe = 0;
        for (size_t c = 0; c < m.lattice->clusters().size(); ++c) {
            if (c) out += '|';
            const Clust& cluster = *m.lattice->clusters()[c];
            // Every cluster needs at least one inside joint here; the constructor gives each
            // exactly one.
            const FJoint* inside = static_cast<const FJoint*>(cluster.fJointsIn_[0]);
            for (; pipe < m.network->pipes().size() && m.network->pipes()[pipe]->fjoint1_ == inside; ++pipe)
                out += m.network->pipes()[pipe]->plugged_ ? '1' : '0';
        }
        return out;
    }
    std::vector<int32_t> pluggedCounts() const {
        std::vector<int32_t> out;
        for (const Clust* c : m.lattice->clusters())
            out.push_back(c->ballsPlugged_);
        return out;
    }
    FlowModel m;
};

// One row of the table. The plugged counts are totals after the call, so they include perforations
// plugged before: 3 plugged and 4 balls give 7. The pipes are written as pluggedPipes() writes
// them.
struct PlugCase {
    const char* name;
    bool simplified;
    int balls;
    std::vector<ClusterCase> clusters;
    std::vector<int32_t> plugged;
    std::string pipes;
};

} // namespace

TEST(PluggingBalls, ballsSeatInTheMostProducingClustersFirst) {
    // The expected number of closed pipes is exits x plugged / perforations, rounded down. Ten
    // balls fill the first cluster's 6 perforations and close its 6 pipes; the other 4 go to 4 of
    // 12 perforations and close 6 x 4 / 12 = 2 pipes. Three balls on 6 perforations with 3 exits
    // give 1.5, so one pipe closes.
    const PlugCase cases[] = {
        {"ten balls over 6 and 12 open perforations",
         false,
         10,
         {{6, 0, -3.0, 0.0, 6}, {12, 0, -1.0, 0.0, 6}},
         {6, 4},
         "111111|110000"},
        // Every ball seats: 1 x (1 / 49) rounded down would have lost it.
        {"one ball for 49 open perforations", false, 1, {{49, 0, -1.0, 0.0, 49}}, {1}, "1" + std::string(48, '0')},
        {"no balls", false, 0, {{6, 0, -3.0, 0.0, 2}}, {0}, "00"},
        {"a negative count", false, -2, {{6, 0, -3.0, 0.0, 2}}, {0}, "00"},
        {"a fully plugged cluster takes no more",
         false,
         3,
         {{4, 4, -5.0, 0.0, 2}, {6, 0, -1.0, 0.0, 3}},
         {4, 3},
         "00|100"},
        {"a cluster without perforations is never a candidate",
         false,
         5,
         {{0, 0, -9.0, 0.0, 2}, {5, 0, -1.0, 0.0, 2}},
         {0, 5},
         "00|11"},
        {"simplified: 4 balls on 10 perforations with 3 plugged", true, 4, {{10, 3, 0.0, 1.0, 10}}, {7}, "1111111000"},
        {"simplified: the larger volume first", true, 4, {{2, 0, 0.0, 1.0, 2}, {3, 0, 0.0, 5.0, 3}}, {1, 3}, "10|111"},
        {"simplified: no balls", true, 0, {{2, 0, 0.0, 1.0, 2}}, {0}, "00"},
    };
    pooltest::PoolScope pool;
    for (uint32_t threads : {0u, 8u}) {
        pooltest::PoolScope::use(threads);
        for (const PlugCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(threads) + " pool threads");
            // A new model for each case and thread count, since the balls change the counts and
            // pipes; the expected values are the same at both pool sizes.
            PlugModel model(c.clusters);
            model.m.global.run().simplifiedRegime = c.simplified ? 1 : 0;
            // The line already in the list must be gone afterwards: applying balls starts the
            // report anew, while removing them appends to it.
            QStringList lines{QStringLiteral("old line")};
            EXPECT_TRUE(model.m.lattice->applyPluggingBalls(c.balls, lines));
            EXPECT_EQ(c.plugged, model.pluggedCounts());
            EXPECT_EQ(c.pipes, model.pluggedPipes());
            ASSERT_EQ(1 + int(c.clusters.size()), lines.size()); // title and one line per cluster
            EXPECT_TRUE(
                lines[0].contains(c.simplified ? "simplified toughness dominated regime" : "regular fluid regime"));
            // A closed pipe must also have lost its flow rate, not only carry the flag.
            for (const Pipe* p : model.m.network->pipes())
                if (p->plugged_) {
                    EXPECT_EQ(0.0, p->flowRate_);
                }
        }
    }
}

TEST(PluggingBalls, aFullyPluggedClusterFreezesItsVolume) {
    // Three balls fill all three perforations, and the 5.0 expected below is the volume of the
    // cluster's single inside joint.
    PlugModel model({{3, 0, 0.0, 5.0, 1}});
    model.m.global.run().simplifiedRegime = 1;
    QStringList lines;
    ASSERT_TRUE(model.m.lattice->applyPluggingBalls(3, lines));
    EXPECT_DOUBLE_EQ(5.0, model.m.lattice->clusters()[0]->pluggedVolume_);
}

TEST(PluggingBalls, reportsOneLinePerClusterWithItsShare) {
    // Eight balls: 6 fill the first cluster, and the remaining 2 of 8 perforations make 25%. The
    // third cluster has no perforations, so its share must come out as 0.00 and not as a division
    // by zero.
    PlugModel model({{6, 0, -3.0, 0.0, 1}, {8, 0, -1.0, 0.0, 1}, {0, 0, 0.0, 0.0, 0}});
    QStringList lines;
    ASSERT_TRUE(model.m.lattice->applyPluggingBalls(8, lines));
    const std::vector<Clust*>& c = model.m.lattice->clusters();
    EXPECT_EQ((QStringList{
                  "Plugging balls - regular fluid regime (base on cluster injection rate)",
                  "Cluster " + c[0]->getPrintableIndex() + "; No. perf = 6; Diversion balls added = 6; 100.00% plugged",
                  "Cluster " + c[1]->getPrintableIndex() + "; No. perf = 8; Diversion balls added = 2; 25.00% plugged",
                  "Cluster " + c[2]->getPrintableIndex() + "; No. perf = 0; Diversion balls added = 0; 0.00% plugged"}),
              lines);
}

TEST(PluggingBalls, failuresAreReportedNotThrown) {
    {
        // No pipes and no network are separate failures with their own messages. In both, the
        // title is already in the report, so the reason is the second line.
        FlowModel empty; // fluid network without pipes
        addCluster(empty, 0, true, 1e9, 4);
        QStringList lines;
        EXPECT_FALSE(empty.lattice->applyPluggingBalls(2, lines));
        EXPECT_EQ((QStringList{"Plugging balls - regular fluid regime (base on cluster injection rate)",
                               "No balls were injected. No pipes were found on the model."}),
                  lines);
    }
    for (int simplified : {0, 1}) {
        SCOPED_TRACE(simplified);
        FlowModel model;
        model.global.run().simplifiedRegime = simplified;
        // Leaves the model without a fluid network, which fails both the plugging and the removal
        // below, in either regime.
        model.global.adoptFluidNetwork(static_cast<FluidJoint*>(nullptr));
        addCluster(model, 0, true, 1e9, 4);
        QStringList lines;
        EXPECT_FALSE(model.lattice->applyPluggingBalls(2, lines));
        ASSERT_EQ(2, lines.size());
        EXPECT_EQ("Fluid mode not initialized.", lines[1]);
        // Removal appends to the list, so the lines of the failed plugging have to go before the
        // whole list is compared.
        lines.clear();
        EXPECT_FALSE(model.lattice->removeDiversionBalls(lines));
        EXPECT_EQ(QStringList{"Failed to plug clusters"}, lines);
    }
}

TEST(PluggingBalls, removingBallsOpensEveryClusterPipe) {
    // Once cluster 0 is fully plugged its joints leave the joint map: the
    // pipe between the clusters becomes an exit pipe of cluster 1 and
    // closes with it.
    PlugModel model({{2, 0, -5.0, 0.0, 1}, {2, 0, -1.0, 0.0, 1}});
    Clust& first = *model.m.lattice->clusters()[0];
    Clust& second = *model.m.lattice->clusters()[1];
    // Joins the two inside joints, so while both clusters are in the joint map this pipe leads out
    // of neither.
    Pipe& between = model.m.connect(*static_cast<FJoint*>(first.fJointsIn_[0]),
                                    *static_cast<FJoint*>(second.fJointsIn_[0]), 1e-4, 1.0);
    between.flowRate_ = -1.0;
    QStringList lines;
    // The flow sum of -5.0 puts cluster 0 first, and two balls fill its two perforations.
    ASSERT_TRUE(model.m.lattice->applyPluggingBalls(2, lines));
    EXPECT_FALSE(between.plugged_);
    // Cluster 0 has no open perforation left, so these two balls fill cluster 1 and close its own
    // exit pipe and the one between.
    ASSERT_TRUE(model.m.lattice->applyPluggingBalls(2, lines));
    for (const Pipe* p : model.m.network->pipes())
        EXPECT_TRUE(p->plugged_);

    lines = QStringList{QStringLiteral("kept")};
    EXPECT_TRUE(model.m.lattice->removeDiversionBalls(lines));
    for (const Pipe* p : model.m.network->pipes())
        EXPECT_FALSE(p->plugged_);
    EXPECT_EQ((std::vector<int32_t>{0, 0}), model.pluggedCounts());
    // The kept line and one line for each of the two clusters.
    ASSERT_EQ(3, lines.size());
    EXPECT_EQ("kept", lines[0]);
}

TEST(PluggingBalls, removingBallsWithClustersButNoPipesClearsTheCounts) {
    FlowModel model;
    // Three of four perforations start plugged. Without pipes applying balls fails, but removal
    // still succeeds and brings the count to 0.
    addCluster(model, 0, true, 1e9, 4, 3);
    QStringList lines;
    EXPECT_TRUE(model.lattice->removeDiversionBalls(lines));
    EXPECT_EQ(0, model.lattice->clusters()[0]->ballsPlugged_);
    EXPECT_EQ(1, lines.size());
}

TEST(PluggingBalls, theOperationsReadOnlyThePartsTheyAreHanded) {
    // The model's own flag and network differ from the parts handed over:
    // the parts decide.
    PlugModel model({{4, 0, -3.0, 2.0, 2}});
    model.m.global.run().simplifiedRegime = 1;
    const ClusterPlugging plugging;
    // Left at its defaults apart from the cluster list: the regular regime, as the title below
    // shows, and no network, although the model has one and is set to simplified.
    PluggingParts parts;
    // The parts point at the model's own list, so the counts can be checked on the model.
    parts.clusters = &model.m.lattice->clusters();
    QStringList lines;
    EXPECT_FALSE(plugging.applyPluggingBalls(parts, 4, lines));
    EXPECT_EQ((QStringList{"Plugging balls - regular fluid regime (base on cluster injection rate)",
                           "Fluid mode not initialized."}),
              lines);
    // The failed call must not have plugged anything.
    EXPECT_EQ((std::vector<int32_t>{0}), model.pluggedCounts());

    parts.network = model.m.network;
    EXPECT_TRUE(plugging.applyPluggingBalls(parts, 4, lines));
    EXPECT_EQ((std::vector<int32_t>{4}), model.pluggedCounts());
    EXPECT_EQ("11", model.pluggedPipes());

    // The network is still handed over, yet without clusters the removal leaves the pipes closed
    // and the counts at 4, and still returns true.
    parts.clusters = nullptr; // no cluster list: nothing to clear or report
    lines.clear();
    EXPECT_TRUE(plugging.removeDiversionBalls(parts, lines));
    EXPECT_EQ(QStringList{"No clusters defined in this model"}, lines);
    EXPECT_EQ((std::vector<int32_t>{4}), model.pluggedCounts());
    EXPECT_EQ("11", model.pluggedPipes());
}
