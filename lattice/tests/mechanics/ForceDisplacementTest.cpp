#include "../core/AccumulatorScope.h"
#include "../core/SpringTestModel.h"
#include "ForceDisplacementSupport.h"
#include "events/AEContainer.h"

#include "core/FlatJoint.h"
#include "core/MpiReduce.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/PerforationClusters.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/SpringForceWorkers.h"

#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <tuple>
#include <vector>

using namespace morvellattice;
using fdtest::PoolScope;
using fdtest::setUnitModel;
using fdtest::StretchedCube;

namespace {

struct SpringModel : springtest::TestModel {
    explicit SpringModel(std::initializer_list<DVect3> positions) : TestModel(positions) {
        setUnitModel(global, *lattice);
        for (Node* n : lattice->nodeArray())
            n->connectionCount() = 10;
    }
    SpringML& addSpring(int64_t id, int64_t end1, int64_t end2) {
        auto* s = new SpringML;
        s->id_ = id;
        s->setEnd1(end1);
        s->setEnd2(end2);
        lattice->springs().push_back(s);
        return *s;
    }
    void step() {
        lattice->forcePass().pruneLatencyLists(lattice->failures(), global);
        lattice->forcePass().forceDisplacementStep(*lattice, global, false, false, false, false);
        global.clock().time += global.clock().timeStep;
    }
    double fx(int i) { return node(i).forceSum()[0].toDouble(); }
    void clearForces() {
        for (Node* n : lattice->nodeArray())
            for (auto& f : n->forceSum())
                f.reset();
    }
};

} // namespace

// One spring pulled at 1 um/s: Fn = 3e3 N > 2e3 N. It breaks once: broken
// byte, break time, one merged tension event holding it with radius
// 3 x res (s1 = s2 = 1, one spring), one broken spring, both intact counts lowered, aperture a = Fn / kn = 1 um
// and no force left on the nodes. The next step does not break it again.
TEST(ForceDisplacement, springPastItsStrengthBreaksOnceIntoAMicrocrack) {
    PoolScope pool;
    PoolScope::use(3);
    SpringModel t({{1, 0, 0}, {0, 0, 0}});
    AEContainer& events = t.lattice->acousticEmission();
    events.active_ = true;
    events.mode_ = 1;
    SpringML& s = t.addSpring(5, 0, 1);
    t.node(0).vel() = DVect3(1e-6, 0, 0);
    t.global.clock().time = 2.5;

    t.step();
    EXPECT_EQ(s.brokenState(), 1);
    EXPECT_EQ(s.breakTime(), 2.5);
    EXPECT_EQ(t.lattice->brokenSpringCount(), 1);
    EXPECT_EQ(t.node(0).connectionCount(), 9);
    EXPECT_EQ(t.node(1).connectionCount(), 9);
    EXPECT_NEAR(s.apertureValue(), 1e-6, 1e-15);
    EXPECT_EQ(t.fx(0), 0.0);
    EXPECT_EQ(t.fx(1), 0.0);
    ASSERT_EQ(events.tensionEvents_.size(), 1u);
    const AETensionEvent& e = *events.tensionEvents_[0];
    EXPECT_EQ(e.springs_, QList<SpringML*>{&s});
    EXPECT_EQ(e.time_, 2.5);
    EXPECT_DOUBLE_EQ(e.radius_, 3.0);
    EXPECT_EQ(s.tensionEvent(), &e);
    ASSERT_EQ(t.lattice->failures().brokenSprings.size(), 1u);

    t.step();
    EXPECT_EQ(t.lattice->brokenSpringCount(), 1);
    EXPECT_EQ(t.node(0).connectionCount(), 9);
    EXPECT_EQ(t.lattice->failures().brokenSprings.size(), 1u);
    EXPECT_EQ(events.tensionEvents_.size(), 1u);
}

// Springs that do not fail keep everything in the parallel pass: forces
// applied, nothing broken, the candidate statistic unchanged. Springs with
// bit 0 or bit 14 contribute nothing.
TEST(ForceDisplacement, noFailureAppliesEveryForceAndBreaksNothing) {
    PoolScope pool;
    PoolScope::use(0);
    SpringModel t({{1, 0, 0}, {0, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 2, 0}, {0, 2, 0}});
    t.addSpring(1, 0, 1);
    t.addSpring(2, 2, 3).setFlags(Spring::SKIP_MECH);
    t.addSpring(3, 4, 5).setFlags(Spring::INACTIVE);
    for (int i : {0, 2, 4})
        t.node(i).vel() = DVect3(1e-7, 0, 0);
    t.step();
    EXPECT_NEAR(t.fx(1), 300.0, 1e-6);
    for (int i : {2, 3, 4, 5})
        EXPECT_EQ(t.fx(i), 0.0) << i;
    EXPECT_EQ(t.lattice->brokenSpringCount(), 0);
    EXPECT_EQ(t.lattice->forcePass().maxSpringCandidates(), 0);
}

// Two failing springs with midpoints 0.1 m apart, latency radius m R = 1 m:
// only the one with the larger force breaks; the other still gets its
// force applied, stays blocked while the first break is recent
// (now - t_break <= k dt, k = 2) and breaks once the entry has expired.
TEST(ForceDisplacement, latencyHoldsBackNearbyBreaksUntilTheEntryExpires) {
    PoolScope pool;
    PoolScope::use(0);
    SpringModel t({{1, 0, 0}, {0, 0, 0}, {1, 0.1, 0}, {0, 0.1, 0}});
    t.global.mechanics().latencyRadiusMultiplier = 1.0;
    t.global.mechanics().latencyStepMultiplier = 2.0;
    SpringML& strong = t.addSpring(1, 0, 1);
    SpringML& weak = t.addSpring(2, 2, 3);
    t.node(0).vel() = DVect3(1.2e-6, 0, 0);
    t.node(2).vel() = DVect3(1.0e-6, 0, 0);

    t.step(); // t = 0
    EXPECT_EQ(strong.brokenState(), 1);
    EXPECT_EQ(weak.brokenState(), 0);
    EXPECT_NEAR(t.fx(3), 3e3, 1e-6); // refused, yet applied
    EXPECT_EQ(t.lattice->forcePass().maxSpringCandidates(), 2);
    t.node(0).vel() = DVect3();
    t.node(2).vel() = DVect3();
    t.step(); // t = 1: the break at 0 is recent
    EXPECT_EQ(weak.brokenState(), 0);
    t.step(); // t = 2: 2 - 0 = k dt, still recent
    EXPECT_EQ(weak.brokenState(), 0);
    t.step(); // t = 3: expired
    EXPECT_EQ(weak.brokenState(), 1);
    EXPECT_EQ(t.lattice->brokenSpringCount(), 2);
    ASSERT_EQ(t.lattice->failures().failureLatencyList.records.size(), 1);
    EXPECT_EQ(t.lattice->failures().failureLatencyList.records[0].spring, &weak);
}

// Pruning at t = 5 with k dt = 2 drops every entry older than 2 s, wherever
// it lies in the list (an entry without a spring too), and keeps the others
// in break order, exactly k dt old ones included.
TEST(ForceDisplacement, pruningDropsExpiredEntriesAndKeepsTheOthersInOrder) {
    SpringModel t({{0, 0, 0}, {1, 0, 0}});
    t.global.mechanics().latencyStepMultiplier = 2.0;
    t.global.clock().timeStep = 1.0;
    t.global.clock().time = 5.0;
    SpringML& a = t.addSpring(1, 0, 1);
    SpringML& b = t.addSpring(2, 0, 1);
    SpringML& c = t.addSpring(3, 0, 1);
    struct Entry {
        double time;
        SpringML* spring;
        bool kept;
    };
    const std::vector<Entry> entries = {{0.0, &a, false},      {5.0, &b, true},      {1.0, &c, false}, {3.0, &a, true},
                                        {2.5, nullptr, false}, {4.0, nullptr, true}, {2.9, &c, false}, {6.0, &b, true}};
    auto& records = t.lattice->failures().failureLatencyList.records;
    for (const Entry& e : entries) {
        Lattice::FailureRecord r;
        r.time = e.time;
        r.spring = e.spring;
        records.append(r);
    }
    t.lattice->forcePass().pruneLatencyLists(t.lattice->failures(), t.global);
    std::vector<std::pair<double, SpringML*>> expected, left;
    for (const Entry& e : entries)
        if (e.kept) expected.emplace_back(e.time, e.spring);
    for (const Lattice::FailureRecord& r : records)
        left.emplace_back(r.time, r.spring);
    EXPECT_EQ(left, expected);
    t.lattice->forcePass().pruneLatencyLists(t.lattice->failures(), t.global);
    EXPECT_EQ(records.size(), int(expected.size()));
    t.global.clock().time = 100.0;
    t.lattice->forcePass().pruneLatencyLists(t.lattice->failures(), t.global);
    EXPECT_TRUE(records.isEmpty());
}

// A node with exactly criterion + 1 = 3 intact springs and two springs
// failing with equal forces: the smaller id breaks first, the second is
// refused because the count has dropped to the criterion, and keeps its
// applied force. With the latency multiplier at 0 nothing is recorded.
TEST(ForceDisplacement, looseNodeCriterionAndIdOrderDecideBetweenEqualCandidates) {
    PoolScope pool;
    PoolScope::use(2);
    SpringModel t({{0, 0, 0}, {1, 0, 0}, {-1, 0, 0}});
    t.global.mechanics().latencyRadiusMultiplier = 0.0;
    t.node(0).connectionCount() = 3;
    SpringML& later = t.addSpring(7, 1, 0);
    SpringML& first = t.addSpring(3, 2, 0);
    t.node(1).vel() = DVect3(1e-6, 0, 0);
    t.node(2).vel() = DVect3(-1e-6, 0, 0);
    t.step();
    EXPECT_EQ(first.brokenState(), 1);
    EXPECT_EQ(later.brokenState(), 0);
    EXPECT_EQ(t.node(0).connectionCount(), 2);
    EXPECT_EQ(t.node(1).connectionCount(), 10);
    EXPECT_NEAR(t.fx(0), 3e3, 1e-6); // the refused spring pulls node 0 towards node 1
    EXPECT_TRUE(t.lattice->failures().failureLatencyList.records.isEmpty());
}

// The same springs break in the same order at 1 and 8 threads.
TEST(ForceDisplacement, breaksDoNotDependOnTheThreadCount) {
    PoolScope pool;
    PoolScope::use(0);
    const StretchedCube::Outcome serial = StretchedCube().run(6);
    PoolScope::use(7);
    const StretchedCube::Outcome threaded = StretchedCube().run(6);
    ASSERT_GT(serial.broken.size(), 3u);
    EXPECT_LT(serial.broken.size(), serial.springCount);
    EXPECT_EQ(serial.broken, threaded.broken);
    EXPECT_EQ(serial.brokenCount, int32_t(serial.broken.size()));
    EXPECT_EQ(serial.brokenCount, threaded.brokenCount);
    EXPECT_EQ(serial.maxCandidates, threaded.maxCandidates);
    const std::vector<std::string> names = morvel::Timer::names();
    for (const char* timer : {"FD time", "Spring breakage time"})
        EXPECT_NE(std::find(names.begin(), names.end(), timer), names.end()) << timer;
}

namespace {

// Hubs 10 m apart, each a node with one intact spring more than the
// loose-node criterion (3 > 2) between two outer nodes; both of its
// springs are one-element flat joints pulled past their strength (3e3 N
// against 2e3 N). All first springs come before all second springs, so the
// two springs of a hub fall into different chunks of a threaded pass.
struct FlatJointHubs {
    static constexpr int hubs = 20;
    SpringModel t{std::initializer_list<DVect3>()};
    FlatJointHubs() {
        for (int h = 0; h < hubs; ++h) {
            const double y = 10.0 * h;
            t.addNode({2, y, 0}).vel() = DVect3(1e-6, 0, 0);
            t.addNode({1, y, 0}).connectionCount() = 3;
            t.addNode({0, y, 0}).vel() = DVect3(-1e-6, 0, 0);
        }
        for (Node* n : t.lattice->nodeArray())
            if (n->connectionCount() != 3) n->connectionCount() = 10;
        for (int second = 0; second < 2; ++second)
            for (int h = 0; h < hubs; ++h) {
                const int64_t hub = 3 * h + 1;
                SpringML& s = second ? t.addSpring(hubs + h + 1, hub, hub + 1) : t.addSpring(h + 1, hub - 1, hub);
                s.setFlatJoint(new FlatJoint);
                s.getFlatJoint()->createContacts(1);
            }
    }
    struct Outcome {
        std::vector<int32_t> counts;
        std::vector<int64_t> broken;
        int32_t brokenCount = 0;
        std::vector<double> forces;
    };
    Outcome step() {
        t.step();
        Outcome out;
        for (const Node* n : t.lattice->nodeArray()) {
            out.counts.push_back(n->connectionCount());
            out.forces.push_back(n->forceSum()[0].toDouble());
        }
        for (const SpringML* s : t.lattice->failures().brokenSprings)
            out.broken.push_back(s->id_);
        out.brokenCount = t.lattice->brokenSpringCount();
        return out;
    }
};

} // namespace

// Each spring of a pass tests the intact counts of the start of the pass:
// both flat joints of every hub break (the hub keeps 1 spring, the outer
// nodes 9), whichever broke first and on whichever thread; the breaks are
// registered in id order and the outcome is the same at 1 and 8 threads.
TEST(ForceDisplacement, flatJointsSharingANodeBothBreakByTheStartOfPassCounts) {
    PoolScope pool;
    std::vector<FlatJointHubs::Outcome> outcomes;
    for (uint32_t poolThreads : {0u, 7u}) {
        PoolScope::use(poolThreads);
        FlatJointHubs hubs;
        outcomes.push_back(hubs.step());
        for (const SpringML* s : hubs.t.lattice->springs())
            EXPECT_EQ(1, s->brokenState()) << "spring " << s->id_ << ", " << poolThreads << " pool threads";
    }
    const FlatJointHubs::Outcome& serial = outcomes[0];
    std::vector<int32_t> expectedCounts;
    std::vector<int64_t> expectedBroken;
    for (int h = 0; h < FlatJointHubs::hubs; ++h)
        expectedCounts.insert(expectedCounts.end(), {9, 1, 9});
    for (int64_t id = 1; id <= 2 * FlatJointHubs::hubs; ++id)
        expectedBroken.push_back(id);
    EXPECT_EQ(expectedCounts, serial.counts);
    EXPECT_EQ(expectedBroken, serial.broken);
    EXPECT_EQ(2 * FlatJointHubs::hubs, serial.brokenCount);
    // A tensile failure leaves no force on the nodes.
    for (double f : serial.forces)
        EXPECT_EQ(0.0, f);
    EXPECT_EQ(serial.counts, outcomes[1].counts);
    EXPECT_EQ(serial.broken, outcomes[1].broken);
    EXPECT_EQ(serial.brokenCount, outcomes[1].brokenCount);
    EXPECT_EQ(serial.forces, outcomes[1].forces);
}

// A Voronoi spring of area A between two nodes with stiffness sums S takes
// kV = 0.5 p1 (K1 + K2) A / L off and puts kL = j kn back:
//   S' = S + kL - kV,  dt = 0.9 f sqrt(m / S').
// tdelIntrinsic only ever decreases, and a sum that would not stay
// positive leaves everything alone.
TEST(ForceDisplacement, reduceTimestepLowersTheCriticalStepOnly) {
    SpringModel t({{1, 0, 0}, {0, 0, 0}});
    SpringML& s = t.addSpring(1, 0, 1);
    s.setArea(0.5);
    t.global.springModel().springProperty1 = 2.0;
    t.global.clock().mechanicalStepFactor = 0.5;
    t.global.material(0).bulkModulus() = 1e9;
    t.editTerms(0, [&](LatticeMaterial& row) {
        row.normalStiffness = 2e8;
        row.mass = 4.0;
    });
    const double kV = 0.5 * 2.0 * 2e9 * 0.5 / 1.0; // 1e9
    const double kL = 2e8;
    for (int i = 0; i < 2; ++i)
        t.node(i).stiffnessSum_ = 2e9;
    t.global.setTdelIntrinsic(1.0);
    t.lattice->forcePass().reduceTimestep(t.lattice->nodeArray(), t.lattice->runSettings().materials, t.global, s);
    const double sum = 2e9 + kL - kV;
    EXPECT_DOUBLE_EQ(t.node(0).stiffnessSum_, sum);
    EXPECT_DOUBLE_EQ(t.node(1).stiffnessSum_, sum);
    const double expected = 0.9 * 0.5 * std::sqrt(4.0 / sum);
    EXPECT_NEAR(t.global.tdelIntrinsic(), expected, 1e-15);

    // A larger proposal does not raise it.
    t.global.setTdelIntrinsic(expected / 10.0);
    t.lattice->forcePass().reduceTimestep(t.lattice->nodeArray(), t.lattice->runSettings().materials, t.global, s);
    EXPECT_DOUBLE_EQ(t.global.tdelIntrinsic(), expected / 10.0);

    // S + kL - kV <= 0: nothing changes.
    t.node(0).stiffnessSum_ = kV - kL;
    t.global.setTdelIntrinsic(1.0);
    t.lattice->forcePass().reduceTimestep(t.lattice->nodeArray(), t.lattice->runSettings().materials, t.global, s);
    EXPECT_DOUBLE_EQ(t.node(0).stiffnessSum_, kV - kL);
    EXPECT_EQ(t.global.tdelIntrinsic(), 1.0);

    // Plain, jointed or broken springs are skipped.
    s.setArea(0.0);
    t.node(0).stiffnessSum_ = 2e9;
    t.lattice->forcePass().reduceTimestep(t.lattice->nodeArray(), t.lattice->runSettings().materials, t.global, s);
    EXPECT_EQ(t.global.tdelIntrinsic(), 1.0);
}

TEST(ForceDisplacement, lowerTdelIntrinsicIsAnAtomicMinimumAcrossThreads) {
    springtest::TestModel t({});
    t.global.setTdelIntrinsic(1.0);
    std::vector<std::thread> threads;
    for (int k = 0; k < 8; ++k)
        threads.emplace_back([&t, k] {
            double previous = 0.0;
            for (int i = 0; i < 1000; ++i)
                t.global.lowerTdelIntrinsic(1.0 - 1e-4 * (k * 1000 + i), previous);
        });
    for (std::thread& th : threads)
        th.join();
    EXPECT_DOUBLE_EQ(t.global.tdelIntrinsic(), 1.0 - 1e-4 * 7999);
}

namespace {

Clust* makeCluster(int32_t index) {
    return new Clust(nullptr, DVect3(), 1.0, index + 1, false, 1, 0.01, 0.8, 1.0, 0, 0, DVect3(), DVect3(1, 0, 0),
                     QString("Stage 1"), index);
}

void logChange(Lattice& l, size_t worker, int64_t spring, size_t cluster, double change) {
    ClusterVolumeLog& log = l.forcePass().workerClusterLogs()[worker];
    log.setSpring(spring);
    log.add(cluster, change);
}

} // namespace

// The workers' logged volume changes reach the clusters' accumulated volume
// change; outside the simplified regime the pending area increment joins
// the area and old area = area; in the simplified regime the areas stay.
// The logs are emptied by the reset and follow the worker count.
TEST(ForceDisplacement, clusterBookkeepingAfterTheMechanicalStep) {
    springtest::TestModel t({});
    Lattice& l = *t.lattice;
    l.perforationClusters().adoptCluster(makeCluster(0));
    l.perforationClusters().adoptCluster(makeCluster(1));
    l.forcePass().resetWorkerClusterSums(3);
    ASSERT_EQ(l.forcePass().workerClusterLogs().size(), 3u);
    logChange(l, 0, 4, 0, 1.0);
    logChange(l, 2, 1, 0, 2.0);
    logChange(l, 1, 2, 1, 0.5);
    l.clusters()[0]->area_ = 10.0;
    l.clusters()[0]->areaIncrement_.add(4.0);

    l.forcePass().updateClustersAfterMechanicalStep(l, true);
    EXPECT_DOUBLE_EQ(l.clusters()[0]->accVolumeChange_, 3.0);
    EXPECT_DOUBLE_EQ(l.clusters()[1]->accVolumeChange_, 0.5);
    EXPECT_EQ(l.clusters()[0]->area_, 10.0);
    EXPECT_EQ(l.clusters()[0]->areaIncrement_.value(), 4.0);

    l.forcePass().resetWorkerClusterSums(3);
    EXPECT_TRUE(l.forcePass().workerClusterLogs()[0].changes().empty());
    l.forcePass().updateClustersAfterMechanicalStep(l, false);
    EXPECT_DOUBLE_EQ(l.clusters()[0]->accVolumeChange_, 3.0);
    EXPECT_EQ(l.clusters()[0]->area_, 14.0);
    EXPECT_EQ(l.clusters()[0]->areaIncrement_.value(), 0.0);
    EXPECT_EQ(l.clusters()[0]->oldArea_, 14.0);

    l.forcePass().resetWorkerClusterSums(5);
    EXPECT_EQ(l.forcePass().workerClusterLogs().size(), 5u);
    EXPECT_TRUE(l.forcePass().workerClusterLogs()[4].changes().empty());
}

// The changes are added in spring order, whichever worker logged them: with
// 1e17 at spring 0, 1 at spring 1 and -1e17 at spring 2 the sum of one
// worker is (1e17 + 1) - 1e17 = 0 (the 1 is lost to rounding), while
// adding per worker first would give 1. Changes of one spring keep their
// order, a spring's changes in several logs that of the logs; a change of
// a cluster beyond the list is left out. They are read from the logs in
// pieces: a run that follows the others in spring order is one piece,
// overlapping runs take turns, and so do touching ones whose shared
// spring's changes would otherwise come out of the logs' order.
TEST(ForceDisplacement, clusterVolumeChangesAddUpInSpringOrder) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::pair<int64_t, double>>> workers; // (spring, change) into cluster 0
        double total;
        size_t pieces;
    };
    const Case cases[] = {
        {"one worker in order", {{{0, 1e17}, {1, 1.0}, {2, -1e17}}}, 0.0, 1},
        {"springs 0 and 2 on one worker, 1 on another", {{{0, 1e17}, {2, -1e17}}, {{1, 1.0}}}, 0.0, 3},
        {"chunks claimed out of order", {{{2, -1e17}}, {}, {{1, 1.0}}, {{0, 1e17}}}, 0.0, 3},
        {"the changes of one spring in the order made", {{{3, -1e17}, {3, 1.0}}, {{1, 1e17}}}, 1.0, 2},
        {"runs apart, the later springs on the first worker", {{{3, -1e17}}, {{0, 1e17}, {1, 1.0}}}, 0.0, 2},
        {"a run of one worker after its run from the back of a share",
         {{{4, 1.0}, {5, -1e17}, {0, 1e17}, {1, 2.0}}},
         0.0,
         2},
        {"touching runs, the lower one first in the logs", {{{0, 1e17}, {2, -1e17}}, {{2, 1.0}}}, 1.0, 2},
        {"touching runs, the lower one later in the logs", {{{2, 1.0}}, {{0, 1e17}, {2, -1e17}}}, 0.0, 3},
        {"one spring in three logs", {{{2, -1e17}}, {{2, 1.0}}, {{2, 1e17}}}, 0.0, 3},
        {"touching runs within one log", {{{2, 1.0}, {0, 1e17}, {2, -1e17}}}, 0.0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerClusterLogs logs(c.workers.size());
        for (size_t w = 0; w < c.workers.size(); ++w) {
            for (const auto& [spring, change] : c.workers[w]) {
                logs[w].setSpring(spring);
                logs[w].add(0, change);
                logs[w].add(2, 7.0);
            }
        }
        SpringOrderScratch order;
        std::vector<double> totals(2, 9.0);
        sumInSpringOrder(logs, order, totals);
        EXPECT_EQ(totals[0], c.total);
        EXPECT_EQ(totals[1], 0.0);
        ASSERT_EQ(totals.size(), 2u);
        EXPECT_EQ(forEachInSpringOrder(logs, order, [](const ClusterVolumeChange&) {}), c.pieces);
    }
}

// Logs as workers leave them, runs of ascending springs claimed in list
// order or from the back (in some rounds a spring met in two runs of one log,
// or in two logs, now and then; in others runs apart, or touching at a
// spring that ends one run and starts the next): the joined changes come
// out in the order of a stable sort by spring, the totals bit for bit its
// sums.
TEST(ForceDisplacement, clusterVolumeChangesInRunsComeOutAsAStableSortOfTheLogs) {
    std::mt19937_64 random(5);
    SpringOrderScratch scratch; // kept from round to round, as between passes
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        WorkerClusterLogs logs(1 + random() % 9);
        const int64_t springs = int64_t(1 + random() % 5000);
        const int64_t run = int64_t(1 + random() % 300);
        const bool strays = round % 3 == 0, touching = round % 3 == 1;
        std::vector<int64_t> chunks; // first springs, in the order claimed
        for (int64_t first = 0; first < springs; first += run)
            chunks.push_back(first);
        if (round % 2 == 1) std::reverse(chunks.begin(), chunks.end()); // each a run of its own
        for (const int64_t first : chunks) {
            ClusterVolumeLog& log = logs[random() % logs.size()];
            for (int64_t k = first; k < std::min(first + run, springs); ++k) {
                if (random() % 3 == 0) continue;
                if (strays && random() % 50 == 0)
                    log.setSpring(int64_t(random() % uint64_t(springs)));
                else
                    log.setSpring(touching && k == first && k > 0 && random() % 2 == 0 ? k - 1 : k);
                for (uint64_t n = random() % 3; n > 0; --n)
                    log.add(random() % 4, std::ldexp(double(int64_t(random() % 2001) - 1000), int(random() % 80) - 40));
            }
        }
        std::vector<ClusterVolumeChange> expected;
        for (const ClusterVolumeLog& log : logs)
            expected.insert(expected.end(), log.changes().begin(), log.changes().end());
        std::stable_sort(
            expected.begin(), expected.end(),
            [](const ClusterVolumeChange& a, const ClusterVolumeChange& b) { return a.spring < b.spring; });
        std::vector<double> expectedTotals(3, 0.0);
        for (const ClusterVolumeChange& c : expected)
            if (c.cluster < expectedTotals.size()) expectedTotals[c.cluster] += c.change;

        std::vector<ClusterVolumeChange> order;
        forEachInSpringOrder(logs, scratch, [&order](const ClusterVolumeChange& c) { order.push_back(c); });
        std::vector<double> totals(3, 1.0);
        sumInSpringOrder(logs, scratch, totals);
        ASSERT_EQ(order.size(), expected.size());
        for (size_t i = 0; i < order.size(); ++i) {
            ASSERT_EQ(order[i].spring, expected[i].spring) << i;
            ASSERT_EQ(order[i].cluster, expected[i].cluster) << i;
            ASSERT_EQ(std::memcmp(&order[i].change, &expected[i].change, sizeof(double)), 0) << i;
        }
        for (size_t c = 0; c < totals.size(); ++c)
            EXPECT_EQ(std::memcmp(&totals[c], &expectedTotals[c], sizeof(double)), 0) << "cluster " << c;
    }
}

// Read from the logs where they stand, the sums are bit for bit those of
// OrderFreeSums given the same terms (logs of many workers, magnitudes from
// 1e-12 to 1e6 of both signs, a cluster of zeros, one without changes, one
// beyond the list); a change that is not finite, of any cluster, refuses
// and leaves the totals as they were.
TEST(ForceDisplacement, orderFreeLogSumsAreThoseOfOrderFreeSums) {
    accumulatortest::AccumulatorScope config(1, 1e10, 1e10);
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> exponent(-12.0, 6.0), sign(-1.0, 1.0);
    const size_t clusters = 4;
    WorkerClusterLogs logs(5);
    OrderFreeSums expected;
    expected.reset(clusters);
    for (int64_t spring = 0; spring < 3000; ++spring) {
        ClusterVolumeLog& log = logs[size_t(random() % logs.size())];
        log.setSpring(spring);
        const size_t cluster = size_t(random() % 5); // 3: zeros only; 4: beyond the list
        const double change = cluster == 3 ? 0.0 : std::copysign(std::pow(10.0, exponent(random)), sign(random));
        log.add(cluster == 2 ? 1 : cluster, change);
        if (cluster < clusters) expected.add(cluster == 2 ? 1 : cluster, change);
    }
    OrderFreeLogScratch scratch;
    std::vector<double> totals(clusters, 9.0);
    for (int round = 0; round < 2; ++round) { // the kept lists give the same sums again
        ASSERT_TRUE(sumOrderFree(logs, scratch, totals));
        const std::vector<double> sums = expected.sums(false);
        for (size_t c = 0; c < clusters; ++c)
            EXPECT_EQ(totals[c], sums[c]) << "cluster " << c;
    }
    EXPECT_EQ(totals[2], 0.0);
    EXPECT_EQ(totals[3], 0.0);

    logs[2].setSpring(3000);
    logs[2].add(7, std::numeric_limits<double>::quiet_NaN());
    std::fill(totals.begin(), totals.end(), 9.0);
    EXPECT_FALSE(sumOrderFree(logs, scratch, totals));
    EXPECT_EQ(totals, std::vector<double>(clusters, 9.0));
}

// In the deterministic modes, step after step on one pass: the changes add
// up exactly whatever their order (1e17 + 1 - 1e17 = 1, where a double sum
// in spring order gives 0), no step's terms reach the next, and a step with
// a change that is not finite adds that cluster's changes as doubles in
// spring order while the other cluster stays exact.
TEST(ForceDisplacement, clusterVolumeChangesOfTheDeterministicModesStepAfterStep) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Step {
        std::vector<std::tuple<size_t, int64_t, size_t, double>> changes; // worker, spring, cluster, change
        double total0, total1;                                            // the step's sums
    };
    const std::vector<Step> steps = {
        {{{1, 2, 0, -1e17}, {0, 0, 0, 1e17}, {2, 1, 0, 1.0}, {0, 3, 1, 0.25}}, 1.0, 0.25},
        {{{0, 5, 1, 0.5}}, 0.0, 0.5},
        {{{1, 2, 0, -1e17}, {0, 0, 0, 1e17}, {2, 1, 0, 1.0}, {0, 3, 1, inf}}, 1.0, inf},
        {{{2, 1, 0, 2.0}, {0, 4, 1, 1.0}}, 2.0, 1.0},
    };
    for (const int mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        accumulatortest::AccumulatorScope config(mode, 1e10, 1e10);
        springtest::TestModel t({});
        Lattice& l = *t.lattice;
        l.perforationClusters().adoptCluster(makeCluster(0));
        l.perforationClusters().adoptCluster(makeCluster(1));
        for (size_t i = 0; i < steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i));
            const double before0 = l.clusters()[0]->accVolumeChange_;
            const double before1 = l.clusters()[1]->accVolumeChange_;
            l.forcePass().resetWorkerClusterSums(3);
            for (const auto& [worker, spring, cluster, change] : steps[i].changes)
                logChange(l, worker, spring, cluster, change);
            l.forcePass().updateClustersAfterMechanicalStep(l, true);
            EXPECT_EQ(l.clusters()[0]->accVolumeChange_ - before0, steps[i].total0);
            if (std::isinf(before1))
                EXPECT_TRUE(std::isinf(l.clusters()[1]->accVolumeChange_));
            else
                EXPECT_EQ(l.clusters()[1]->accVolumeChange_ - before1, steps[i].total1);
        }
    }
}

// Simplified regime: volume += increment, the previous volume kept.
TEST(ForceDisplacement, clusterVolumesOfTheSimplifiedRegime) {
    springtest::TestModel t({});
    Lattice& l = *t.lattice;
    l.perforationClusters().adoptCluster(makeCluster(0));
    l.clusters()[0]->volume_ = 2.0;
    l.clusters()[0]->volumeInc_ = 0.25;
    l.forcePass().updateClusterVolumes(l);
    EXPECT_EQ(l.clusters()[0]->oldVolume_, 2.0);
    EXPECT_EQ(l.clusters()[0]->volume_, 2.25);
    EXPECT_EQ(l.clusters()[0]->volumeInc_, 0.0);
}
