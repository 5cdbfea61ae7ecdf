/*
 * Builds small hand-made lattices and checks how perforation clusters seed their connectivity
 * path, fold their areas and keep their step volumes. A test adds springs to a cluster's inside
 * list and hands that list to the path build, which marks end nodes, attaches fluid joints and
 * gathers their cross sections in an area increment. The exchange then moves that increment into
 * the cluster's area, but only in a split run. For this reason a split-run scope has to be alive
 * during the calls that depend on it.
 */
#include "ClusterPathSupport.h"
#include "ClusterTestSupport.h"

#include "core/JointProp.h"
#include "fluid/PerforationClusters.h"
#include "history/HistContainer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace clustertest;

namespace {

// Cross-section a fluid joint adds to its first cluster: pi (s/2)^2, s =
// resolution x mean size factor = 1 m.
const double crossSection = M_PI * 0.25; // m2

// A cluster of the given kind whose inside springs the test adds.
struct PathModel : HandLattice {
    // Owns the fluid joints, while springs hold raw pointers to them. An index here matches the
    // spring's index only if every spring of the model was added with a joint.
    std::vector<std::unique_ptr<FJoint>> joints;
    JointProp* joint = nullptr;
    PathModel() {
        joint = new JointProp;
        lattice->jointProps().push_back(joint);
    }
    Clust& cluster(int32_t kind, const DVect3& at = {}) {
        return *lattice->perforationClusters().addCluster(nullptr, at, 1.0, Lattice::nextClusterId(), false, 0, 0, 0, 0,
                                                          kind, 0, {}, {}, {});
    }
    // The number of springs already in the lattice becomes y, which keeps springs added this way
    // apart with no common end point. The third one runs from (0, 2, 0) to (0.1, 2, 0), its joint
    // halfway at (0.05, 2, 0).
    SpringML& inside(Clust& c, bool broken, bool jointed, bool impermeable, bool withJoint = true) {
        const double y = double(lattice->springs().size());
        SpringML& s = spring({0, y, 0}, {0.1, y, 0});
        s.setBrokenState(broken ? 1 : 0);
        if (jointed) s.setJointProp(joint);
        if (impermeable) s.addFlags(Spring::IMPERMEABLE_JOINT);
        if (withJoint) {
            joints.emplace_back(new FJoint(int64_t(joints.size())));
            joints.back()->setSpring(&s);
            joints.back()->position_ = DVect3(0.05, y, 0);
            s.setFluidElement(joints.back().get());
        }
        c.springsIn_.push_back(&s);
        return s;
    }
};

} // namespace

// Clusters of cluster records start their path only at cracks and at
// permeable joints; open holes and tunnels at every inside spring.
TEST(ClusterPath, seedsFollowTheClusterKindAndTheSpringState) {
    // The last field is the expected outcome for a cluster record: broken, or jointed and not
    // impermeable. The impermeable flag therefore blocks a joint but not a crack.
    struct Variant {
        bool broken, jointed, impermeable;
        bool seedsRecordCluster;
    };
    const Variant variants[] = {
        {false, false, false, false}, {false, true, false, true}, {false, true, true, false},
        {false, false, true, false},  {true, false, false, true}, {true, true, true, true},
    };
    for (const int32_t kind : {Clust::ClusterRecord, Clust::OpenHole, Clust::PerforationTunnel}) {
        SCOPED_TRACE(kind);
        PathModel m;
        Clust& c = m.cluster(kind);
        std::vector<SpringML*> springs;
        for (const Variant& v : variants)
            springs.push_back(&m.inside(c, v.broken, v.jointed, v.impermeable));

        // A cluster record seeds three of the six variants, giving an area increment of 3 x pi/4,
        // about 2.356 m2; the other two kinds seed all six, about 4.712 m2.
        int32_t expected = 0;
        for (const Variant& v : variants)
            expected += kind != Clust::ClusterRecord || v.seedsRecordCluster;
        EXPECT_EQ(m.lattice->perforationClusters().buildClusterPath(m.lattice->nodeArray(), c, c.springsIn_), expected);
        EXPECT_EQ(c.fluidJointCount_, expected);
        EXPECT_DOUBLE_EQ(c.areaIncrement_.value(), crossSection * expected);
        for (size_t i = 0; i < springs.size(); ++i) {
            const bool seeded = kind != Clust::ClusterRecord || variants[i].seedsRecordCluster;
            for (const int64_t e : {springs[i]->end1(), springs[i]->end2()}) {
                EXPECT_EQ(m.nodeAt(e).mark_, seeded ? 1 : 0) << "spring " << i;
                EXPECT_EQ(m.nodeAt(e).boreholeLink_, seeded ? &c : nullptr) << "spring " << i;
            }
            EXPECT_EQ(m.joints[i]->cluster_, seeded ? &c : nullptr) << "spring " << i;
        }
    }
}

TEST(ClusterPath, springsWithoutFluidJointsMarkTheirNodesAndTheLastClusterWins) {
    PathModel m;
    Clust& first = m.cluster(Clust::OpenHole);
    Clust& second = m.cluster(Clust::OpenHole, {5, 0, 0});
    SpringML& a = m.inside(first, false, false, false, false);
    // Starts at the end node of the first spring, so that node belongs to the inside springs of
    // both clusters.
    SpringML& b = m.join(a.end2(), m.addNode({0.2, 0, 0}));
    second.springsIn_.push_back(&b);

    // The order of the two builds decides the result: the second overwrites the link of the shared
    // node, while its mark stays 1 instead of counting up. Both return 0 because no fluid joint is
    // attached.
    EXPECT_EQ(m.lattice->perforationClusters().buildClusterPath(m.lattice->nodeArray(), first, first.springsIn_), 0);
    EXPECT_EQ(m.lattice->perforationClusters().buildClusterPath(m.lattice->nodeArray(), second, second.springsIn_), 0);
    EXPECT_EQ(m.nodeAt(a.end1()).boreholeLink_, &first);
    EXPECT_EQ(m.nodeAt(a.end2()).boreholeLink_, &second);
    EXPECT_EQ(m.nodeAt(a.end2()).mark_, 1);
}

TEST(ClusterPath, aSplitRunCountsOnlyTheJointsOwnedHere) {
    PathModel m;
    Clust& c = m.cluster(Clust::PerforationTunnel);
    m.inside(c, false, false, false);
    m.inside(c, false, false, false);
    // Joint 1 stays on its spring but no longer counts as owned here, so of two seeded springs
    // only one adds to the count and the joint set.
    disown(*m.joints[1]);
    SplitRunScope split; // MPI is not initialised: the local count stands
    EXPECT_EQ(m.lattice->perforationClusters().buildClusterPath(m.lattice->nodeArray(), c, c.springsIn_), 1);
    EXPECT_EQ(m.joints[1]->cluster_, &c); // attached all the same
    EXPECT_EQ(c.fluidJointSet_.size(), 1u);
}

TEST(ClusterExchange, foldsTheAreaIncrementsOnlyInASplitRun) {
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split);
        PathModel m;
        Clust& c = m.cluster(Clust::ClusterRecord);
        c.area_ = 2.0;
        c.areaIncrement_.add(0.75);
        // Declared after the model and destroyed at the end of each pass, so the split state lasts
        // for one pass only.
        std::unique_ptr<SplitRunScope> scope(split ? new SplitRunScope : nullptr);
        EXPECT_EQ(m.lattice->perforationClusters().exchangeClusterValues(m.lattice->clusters()), split);
        // The fold keeps the previous area as the old one, adds the increment (2.0 + 0.75 = 2.75)
        // and clears it, so a second exchange would not add it twice.
        EXPECT_DOUBLE_EQ(c.area_, split ? 2.75 : 2.0);
        EXPECT_DOUBLE_EQ(c.oldArea_, split ? 2.0 : 0.0);
        EXPECT_DOUBLE_EQ(c.areaIncrement_.value(), split ? 0.0 : 0.75);
    }
    // With no clusters the exchange still returns true: the result tells that the run is split,
    // not that something was folded.
    PathModel empty;
    SplitRunScope split;
    EXPECT_TRUE(empty.lattice->perforationClusters().exchangeClusterValues(empty.lattice->clusters()));
}

TEST(ClusterPath, initialisationSeedsEveryClusterAndExchanges) {
    PathModel m;
    Clust& a = m.cluster(Clust::OpenHole);
    Clust& b = m.cluster(Clust::ClusterRecord, {3, 0, 0});
    m.inside(a, false, false, false);
    m.inside(b, true, false, false);
    // Intact and without a joint property, so it seeds nothing in a cluster record and the count
    // of b stays at 1.
    m.inside(b, false, false, false);
    SplitRunScope split;
    m.lattice->perforationClusters().initializeConnectivityPath(m.lattice->clusters(), m.lattice->nodeArray(),
                                                                m.lattice->runSettings().output);
    EXPECT_EQ(a.fluidJointCount_, 1);
    EXPECT_EQ(b.fluidJointCount_, 1);
    // Reads the area itself, not the increment, so the exchange must have happened before the
    // initialisation returns.
    EXPECT_DOUBLE_EQ(a.area_, crossSection);
    EXPECT_DOUBLE_EQ(b.area_, crossSection);
    EXPECT_EQ(m.output.codesOfLine("Initializing Connectivity Path."), (std::vector<int>{-1, 101}));
}

TEST(ClusterVolumes, resetsAndKeepsFollowTheClusterFlowRateHistory) {
    for (const bool history : {false, true}) {
        SCOPED_TRACE(history);
        PathModel m;
        m.global.histories()->setClusterFlowNeeded(history);
        Clust& c = m.cluster(Clust::ClusterRecord);
        m.lattice->perforationClusters().resetClusterSums(m.lattice->clusters(), 3.0);
        m.lattice->perforationClusters().resetClusterVolumeChange(m.lattice->clusters(), 0.25);
        EXPECT_DOUBLE_EQ(c.propVolume_, 3.0);
        EXPECT_DOUBLE_EQ(c.placedProppant_, 3.0);
        EXPECT_DOUBLE_EQ(c.volume_, 3.0);
        EXPECT_DOUBLE_EQ(c.volumeInc_, 0.25);
        // Two accumulations of the volume 3.0 give a sum of 6.0 when the history is needed;
        // otherwise the sum stays 0.
        m.lattice->perforationClusters().accumulateClusterStepVolumes(m.lattice->clusters(),
                                                                      m.global.clusterFlowHistoriesNeeded());
        m.lattice->perforationClusters().accumulateClusterStepVolumes(m.lattice->clusters(),
                                                                      m.global.clusterFlowHistoriesNeeded());
        m.lattice->perforationClusters().keepOldClusterVolumes(m.lattice->clusters(),
                                                               m.global.clusterFlowHistoriesNeeded());
        // The old volume is kept with or without the history. The old flow sum ends at 3.0, one
        // volume behind the current sum, so keeping the old volumes must not copy the final 6.0
        // into it.
        EXPECT_DOUBLE_EQ(c.oldVolume_, 3.0);
        EXPECT_DOUBLE_EQ(c.flowVolumeSum_, history ? 6.0 : 0.0);
        EXPECT_DOUBLE_EQ(c.oldFlowVolumeSum_, history ? 3.0 : 0.0);
    }
}
