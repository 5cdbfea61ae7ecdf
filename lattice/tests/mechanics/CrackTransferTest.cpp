/*
 * Moves crack state from a small hand-built old lattice into a new one and checks what the new
 * springs, nodes and fluid joints end up with. OldLattice is the source and NewModel the target: a
 * test adds its springs and edits the old state first, then calls transfer, which fills the new
 * cells and runs the import. OldLattice fills the old cells itself, so a test that adds an old
 * spring has to fill them again. The expected values turn on which old spring is the source: a
 * crossed crack, the nearest crack or the nearest rock. The last test asks the nearest-spring
 * search directly.
 */
#include "ServicesTestSupport.h"
#include "cycle/LatticeParts.h"
#include "fluid/PerforationClusters.h"

#include "assembly/Global.h"
#include "core/JointProp.h"
#include "mechanics/CrackTransfer.h"

#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

namespace {

using namespace morvellattice;
using namespace servicestest;

// The old lattice: one crack along z through the origin (its plane z = 0,
// old resolution 1 m and size factors 1, so it reaches 0.5 m from its
// midpoint) with a fluid joint, and an intact spring without one near x = 0.7.
struct OldLattice {
    Lattice lattice{nullptr};
    // Owned here; the crack only gets the raw pointer from get().
    std::unique_ptr<FJoint> joint{new FJoint(0)};
    SpringML* crack = nullptr;
    SpringML* rock = nullptr;
    static constexpr double resolution = 1.0; // m

    OldLattice() {
        createLatticeParts(lattice);
        crack = &addSegment(lattice, {0.0, 0.0, -0.5}, {0.0, 0.0, 0.5});
        crack->setBrokenState(1);
        crack->setBreakTime(5.0);
        crack->matrixPressureRef() = 3e6;
        // The three apertures differ (1e-3 current, 2e-3 initial, 4e-4 on the joint), so a value
        // taken from the wrong field fails its check.
        crack->setAperture(1e-3);
        crack->setInitialAperture(2e-3);
        crack->setFluidElement(joint.get());
        joint->setSpring(crack);
        joint->aperture_ = 4e-4;
        joint->pressure_ = 2.5e6;
        rock = &addSegment(lattice, {0.7, 0.0, -0.6}, {0.7, 0.0, 0.6});
        rock->matrixPressureRef() = 7e5;
        rock->setAperture(9e-4);
        // Must come after both springs are added: the search for crossed cracks goes through these
        // cells and sees only what is listed in them.
        fillCells(lattice);
    }
    FJoint& crackJoint() { return *joint; }
};

struct NewModel {
    contacttest::HandModel m;
    Lattice& lattice() { return *m.lattice; }
    // Fills the new cells right before the import, so all new springs have to be added before this
    // call. The defaults mean an initial-state import that also accepts cracks whose fluid joint
    // has no cluster.
    void transfer(OldLattice& old, bool initialState = true, bool connectedOnly = false) {
        fillCells(lattice());
        lattice().crackTransfer().transferCracksFromLattice(lattice(), Global::instance(), old.lattice,
                                                            OldLattice::resolution, initialState, connectedOnly);
    }
};

TEST(CrackTransfer, springCrossingAnOldCrackWithinHalfItsRadiusBreaks) {
    struct Case {
        double x; // m, where the new spring crosses z = 0
        bool breaks;
    };
    // Distance is measured from the crack's midpoint: 0.5 m still breaks the spring and 0.55 m
    // does not, so the limit itself counts as a hit.
    for (const Case c : {Case{0.2, true}, Case{0.5, true}, Case{0.55, false}}) {
        SCOPED_TRACE(c.x);
        OldLattice old;
        NewModel n;
        SpringML& v = addSegment(n.lattice(), {c.x, 0.0, -0.3}, {c.x, 0.0, 0.3});
        n.transfer(old);
        EXPECT_EQ(c.breaks, v.brokenState() != 0);
        // A break takes one connection off both end nodes, 10 to 9; an intact spring leaves both
        // at 10.
        EXPECT_EQ(c.breaks ? 9 : 10, n.m.nodeAt(v.end1()).connectionCount());
        EXPECT_EQ(c.breaks ? 9 : 10, n.m.nodeAt(v.end2()).connectionCount());
        if (c.breaks) {
            // The nearest old crack with a fluid joint gives its state.
            EXPECT_EQ(5.0, v.breakTime());
            EXPECT_EQ(3e6, v.matrixPressureRef());
            EXPECT_EQ(1e-3, v.apertureValue());
            EXPECT_EQ(2e-3, v.initialAperture());
        } else {
            // Intact: closed, with the matrix pressure of the nearest old rock.
            EXPECT_EQ(0.0, v.apertureValue());
            EXPECT_EQ(0.0, v.initialAperture());
            EXPECT_EQ(7e5, v.matrixPressureRef());
        }
    }
}

// The old crack is unbroken here but keeps its fluid joint and its 3e6 Pa, and it is only 0.2 m
// away. The expected 7e5 Pa comes from the rock 0.5 m away, so being the nearest intact spring is
// not enough to supply the matrix pressure.
TEST(CrackTransfer, springWithoutBrokenOldSpringInItsCellStaysIntact) {
    OldLattice old;
    old.crack->setBrokenState(0);
    NewModel n;
    SpringML& v = addSegment(n.lattice(), {0.2, 0.0, -0.3}, {0.2, 0.0, 0.3});
    // Starting from apertures of 1e-4 shows that the transfer resets them to 0 instead of leaving
    // them untouched.
    v.setInitialAperture(1e-4);
    v.setAperture(v.initialAperture());
    n.transfer(old);
    EXPECT_EQ(0, v.brokenState());
    EXPECT_EQ(0.0, v.apertureValue());
    EXPECT_EQ(0.0, v.initialAperture());
    EXPECT_EQ(7e5, v.matrixPressureRef());
}

TEST(CrackTransfer, crackListedInAnotherCellIsNotSeen) {
    // Cells of 1.05 m from -2 m: the crack's midpoint (x = 0) and the new
    // spring's (x = 0.2) fall into different cells, though the spring
    // crosses the crack's plane 0.2 m from its midpoint.
    OldLattice old;
    // Refills the old cells only, and transfer does not touch them again. Cell borders now fall at
    // x = -0.95, 0.1 and 1.15, so x = 0 and x = 0.2 lie on opposite sides of 0.1.
    fillCells(old.lattice, 0.1);
    NewModel n;
    SpringML& v = addSegment(n.lattice(), {0.2, 0.0, -0.3}, {0.2, 0.0, 0.3});
    n.transfer(old);
    EXPECT_EQ(0, v.brokenState());
}

TEST(CrackTransfer, nodeAtTheLooseNodeCriterionBlocksTheBreak) {
    OldLattice old;
    NewModel n;
    const int32_t criterion = n.m.global.mechanics().looseNodeCriterion;
    SpringML& v = addSegment(n.lattice(), {0.2, 0.0, -0.3}, {0.2, 0.0, 0.3});
    // Only end 2 is put at the limit. One such node is enough to keep the spring whole, and then
    // neither count may change, so end 1 keeps its 10.
    n.m.nodeAt(v.end2()).connectionCount() = criterion;
    n.transfer(old);
    EXPECT_EQ(0, v.brokenState());
    EXPECT_EQ(criterion, n.m.nodeAt(v.end2()).connectionCount());
    EXPECT_EQ(10, n.m.nodeAt(v.end1()).connectionCount());
}

// A spring with a joint property needs no crossing. Its midpoint (-0.4, 0.15, 0.1) is about 0.44 m
// from the crack's and 1.1 m from the rock's, so the crack supplies the state, while the spring
// itself stays unbroken.
TEST(CrackTransfer, jointedSpringTakesTheNearestCrackStateWithoutCrossing) {
    OldLattice old;
    NewModel n;
    JointProp joint;
    // Parallel to the crack plane: it crosses nothing.
    SpringML& v = addSegment(n.lattice(), {-0.4, 0.0, 0.1}, {-0.4, 0.3, 0.1});
    v.setJointProp(&joint);
    FJoint& element = n.m.jointOn(v);
    element.averageLength_.fromDouble(1.0); // V = pi 1^2 w f
    n.transfer(old);
    EXPECT_EQ(0, v.brokenState());
    EXPECT_EQ(5.0, v.breakTime());
    EXPECT_EQ(3e6, v.matrixPressureRef());
    EXPECT_EQ(1e-3, v.apertureValue());
    // The fluid joint takes the old joint's state, its volumes from the model's volume factor.
    EXPECT_EQ(4e-4, element.aperture_);
    EXPECT_EQ(2.5e6, element.pressure_);
    EXPECT_DOUBLE_EQ(3.14159265358979323846 * 4e-4 * n.m.global.fluid().fluidVolumeFactor, element.volume_);
    // With both volumes equal, the imported aperture does not appear as a volume change.
    EXPECT_EQ(element.volume_, element.oldVolume_);
}

TEST(CrackTransfer, connectedOnlyIgnoresCracksWithoutActiveFluidJoint) {
    for (bool attached : {false, true}) {
        SCOPED_TRACE(attached);
        OldLattice old;
        Clust* cluster =
            old.lattice.perforationClusters().addCluster(nullptr, {}, 1.0, 1, false, 0, 0, 0, 0, 0, 0, {}, {}, {});
        // The crack is broken in both runs; the cluster on its fluid joint alone decides whether
        // connectedOnly lets it break the new spring.
        if (attached) old.crackJoint().cluster_ = cluster;
        NewModel n;
        SpringML& v = addSegment(n.lattice(), {0.2, 0.0, -0.3}, {0.2, 0.0, 0.3});
        n.transfer(old, true, true);
        EXPECT_EQ(attached, v.brokenState() != 0);
    }
}

TEST(CrackTransfer, brokenSpringTakesTheLargerCrackCounterOfStampedCracks) {
    struct Case {
        uint32_t oldCounter;
        bool stamped;
        uint32_t newCounter;
        uint32_t expected;
    };
    // The larger counter wins, but an old one takes part only if its crack is stamped: 7 against 1
    // gives 7, the same 7 without the stamp leaves 1, and 3 cannot lower 5.
    for (const Case c : {Case{7, true, 1, 7}, Case{7, false, 1, 1}, Case{3, true, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << c.oldCounter << c.stamped << c.newCounter);
        OldLattice old;
        old.crack->setBreakStampValue(c.oldCounter);
        // Value and flag are set separately, which allows a crack that has a counter but no stamp.
        if (c.stamped) old.crack->addFlags(Spring::BREAK_STAMPED);
        NewModel n;
        SpringML& v = addSegment(n.lattice(), {2.0, 0.0, 0.0}, {2.0, 0.1, 0.0}); // far from the crack
        v.setBrokenState(1);
        v.setBreakStampValue(c.newCounter);
        n.transfer(old);
        EXPECT_EQ(c.expected, v.breakStamp());
    }
}

// Both old cracks are within reach of the new spring, 0.2 m and 0.1 m from it. It breaks at the
// first, whose 12 is not taken, and then gets 9 from the second; a plain maximum over both would
// give 12.
TEST(CrackTransfer, springBrokenByTheTransferTakesOnlyLaterCracksCounters) {
    OldLattice old;
    // A second, stamped crack: listed after the first, it gives its counter.
    SpringML& second = addSegment(old.lattice, {0.1, 0.0, -0.5}, {0.1, 0.0, 0.5});
    second.setBrokenState(1);
    second.setBreakStamp(9, false);
    old.crack->setBreakStamp(12, false);
    // The constructor filled the cells before the second crack existed, so they are filled again
    // to list it.
    fillCells(old.lattice);
    NewModel n;
    SpringML& v = addSegment(n.lattice(), {0.2, 0.0, -0.3}, {0.2, 0.0, 0.3});
    n.transfer(old);
    ASSERT_NE(0, v.brokenState());
    EXPECT_EQ(9u, v.breakStamp()); // broken at the first crack (id order), counter of the second
}

// The old crack's ends lie on the path of cluster 1-1-2 at distances 3 and 4.
struct PathCase {
    OldLattice old;
    NewModel n;
    Clust* oldCluster = nullptr;
    Clust* newCluster = nullptr;
    SpringML* v = nullptr;
    FJoint* element = nullptr;
    FJoint upstream{99}; // the element's upstream link, cleared when it changes cluster
    JointProp joint;

    PathCase() {
        oldCluster =
            old.lattice.perforationClusters().addCluster(nullptr, {}, 1.0, 1, false, 0, 0, 0, 0, 0, 0, {}, {}, {});
        // Indices count from 0: 0, 0, 1 is the cluster written 1-1-2.
        oldCluster->wellIndex_ = 0;
        oldCluster->segmentIndex_ = 0;
        oldCluster->clusterIndex_ = 1;
        Node& a = *old.lattice.nodeArray()[size_t(old.crack->end1())];
        Node& b = *old.lattice.nodeArray()[size_t(old.crack->end2())];
        // Only end 1 is linked and the marks differ, so swapped ends or a link copied to both
        // nodes would show.
        a.mark_ = 3;
        a.boreholeLink_ = oldCluster;
        b.mark_ = 4;
        // With this cluster first in the list, the right one has to be found by its three indices,
        // not by its position.
        n.m.cluster(false); // unplaced: "0-0-0"
        newCluster = &n.m.cluster(false);
        newCluster->wellIndex_ = 0;
        newCluster->segmentIndex_ = 0;
        newCluster->clusterIndex_ = 1;
        v = &addSegment(n.lattice(), {-0.4, 0.0, 0.1}, {-0.4, 0.3, 0.1});
        v->setJointProp(&joint);
        element = &n.m.jointOn(*v);
        element->upstream_ = &upstream;
    }
};

// With initialState false, marks and links go over end by end. Both new nodes lie at z = 0.1,
// nearer to the old end 2 than to end 1, yet end 1 still takes mark 3. The link must point to the
// new model's own cluster, not to the old lattice's object.
TEST(CrackTransfer, adaptiveResolutionCarriesTheConnectivityPathOver) {
    PathCase c;
    c.n.transfer(c.old, false);
    const Node& f = c.n.m.nodeAt(c.v->end1());
    const Node& g = c.n.m.nodeAt(c.v->end2());
    EXPECT_EQ(3, f.mark_);
    EXPECT_EQ(c.newCluster, f.boreholeLink_);
    EXPECT_EQ(4, g.mark_);
    EXPECT_EQ(nullptr, g.boreholeLink_);
    EXPECT_EQ(c.newCluster, c.element->cluster_);
    EXPECT_EQ(nullptr, c.element->upstream_);
}

// The same setup with initialState true: marks stay 0, no cluster is assigned, and the upstream
// link therefore survives.
TEST(CrackTransfer, initialStateImportLeavesPathsAlone) {
    PathCase c;
    c.n.transfer(c.old, true);
    const Node& f = c.n.m.nodeAt(c.v->end1());
    EXPECT_EQ(0, f.mark_);
    EXPECT_EQ(nullptr, f.boreholeLink_);
    EXPECT_EQ(nullptr, c.element->cluster_);
    EXPECT_EQ(&c.upstream, c.element->upstream_);
}

TEST(CrackTransfer, copiesTheMicrocrackCounterAndWorksWithoutFluidNetwork) {
    OldLattice old;
    old.lattice.statistics().brokenSpringCount.store(17);
    NewModel n;
    SpringML& v = addSegment(n.lattice(), {0.2, 0.0, -0.3}, {0.2, 0.0, 0.3});
    n.transfer(old);
    // The counter is the old lattice's 17, not 18, although v breaks during the same transfer.
    EXPECT_EQ(17, n.lattice().brokenSpringCount());
    EXPECT_NE(0, v.brokenState());
    EXPECT_EQ(nullptr, v.getFluidElement());
}

// A fan of 400 new springs through one node that keeps criterion + 40
// intact springs: the first 40 crossing springs in list order break,
// whatever the number of threads.
TEST(CrackTransfer, breakDecisionsFollowTheSpringOrderAtAnyThreadCount) {
    // The global pool outlives this test, so its presence and thread count are noted here and put
    // back at the end.
    const bool hadPool = morvel::ThreadPool::global_ != nullptr;
    const uint32_t threads = hadPool ? morvel::ThreadPool::global_->getNumberOfThreads() : 0;
    for (const uint32_t poolThreads : {0u, 1u, 7u}) {
        SCOPED_TRACE(poolThreads);
        if (poolThreads == 0)
            morvel::ThreadPool::destroyGlobal();
        else
            morvel::ThreadPool::createGlobal(poolThreads);
        OldLattice old;
        NewModel n;
        const int32_t criterion = n.m.global.mechanics().looseNodeCriterion;
        // Added first, so the hub is node 0 and the far node of spring i is node i + 1. It can
        // lose 40 connections before it reaches the criterion.
        addNode(n.lattice(), {0.0, 0.0, 0.3}, criterion + 40);
        for (int i = 0; i < 400; ++i) {
            // Far nodes form a 20 x 20 grid with 0.02 m steps, up to 0.38 m. The springs meet z =
            // 0 halfway, at most (0.19, 0.19) or about 0.27 m from the crack's midpoint, so all
            // 400 cross it and only the hub's count limits the breaks.
            const double x = 0.4 * (i % 20) / 20.0, y = 0.4 * (i / 20) / 20.0;
            addNode(n.lattice(), {x, y, -0.3});
            addSpring(n.lattice(), 0, int64_t(i) + 1);
        }
        n.transfer(old);
        int broken = 0, firstIntact = -1;
        for (int i = 0; i < 400; ++i) {
            if (n.lattice().springs()[size_t(i)]->brokenState() != 0)
                ++broken;
            else if (firstIntact < 0)
                firstIntact = i;
        }
        // Together with the next check this pins the broken set to springs 0 to 39: 40 are broken
        // and none before index 40 is intact.
        EXPECT_EQ(40, broken);
        EXPECT_EQ(40, firstIntact);
        EXPECT_EQ(criterion, n.m.nodeAt(0).connectionCount());
    }
    if (hadPool)
        morvel::ThreadPool::createGlobal(threads);
    else
        morvel::ThreadPool::destroyGlobal();
}

TEST(ClosestSpring, picksTheNearestMidpointOfTheKindAsked) {
    OldLattice old;
    const Lattice& l = old.lattice;
    EXPECT_EQ(old.crack, l.findClosestSpring({0.3, 0.0, 0.0}, 0));
    EXPECT_EQ(old.rock, l.findClosestSpring({0.4, 0.0, 0.0}, 0));
    EXPECT_EQ(old.crack, l.findClosestSpring({0.6, 0.0, 0.0}, 1));
    EXPECT_EQ(old.rock, l.findClosestSpring({-0.6, 0.0, 0.0}, 2));
    Lattice empty(nullptr);
    createLatticeParts(empty);
    EXPECT_EQ(nullptr, empty.findClosestSpring({}, 0));
}

} // namespace
