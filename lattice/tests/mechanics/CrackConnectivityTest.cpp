// Path distance and path cluster carried across cracks, and the cluster a
// crack's fluid joint is attached to.

#include "../core/PoolScope.h"
#include "ContactTestSupport.h"
#include "cycle/LatticeParts.h"

#include "core/JointProp.h"
#include "mechanics/CrackConnectivity.h"
#include "mechanics/ListRuns.h"
#include "sublattice/GridSB.h"
#include "sublattice/SBLattice.h"
#include "sublattice/ZoneSB.h"

#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace contacttest;

namespace {

enum ClusterState { None, ActiveA, ActiveB, PluggedA, InactiveA };

struct Crack : HandModel {
    Clust* a = nullptr;       // active
    Clust* b = nullptr;       // active
    Clust* plugged = nullptr; // active, all 4 perforations plugged
    Clust* inactive = nullptr;
    SpringML* spring = nullptr;
    Crack() {
        a = &cluster(true);
        b = &cluster(true);
        plugged = &cluster(true, 4, 4);
        inactive = &cluster(false);
        node({0, 0, 0});
        node({0.1, 0, 0});
        spring = &join(0, 1);
        spring->setBrokenState(1);
    }
    Clust* of(ClusterState s) const {
        switch (s) {
        case ActiveA:
            return a;
        case ActiveB:
            return b;
        case PluggedA:
            return plugged;
        case InactiveA:
            return inactive;
        default:
            return nullptr;
        }
    }
    void set(int64_t i, int32_t d, ClusterState c) {
        nodeAt(i).mark_ = d;
        nodeAt(i).boreholeLink_ = of(c);
    }
    void update(const CrackConnectivitySettings& settings = {}) {
        CrackConnectivity::update(*spring, nodeAt(0), nodeAt(1), settings, true);
    }
};

} // namespace

TEST(CrackConnectivity, usableClustersAreActiveAndNotFullyPlugged) {
    Crack m;
    EXPECT_TRUE(CrackConnectivity::isUsable(m.a));
    EXPECT_FALSE(CrackConnectivity::isUsable(m.plugged));
    EXPECT_FALSE(CrackConnectivity::isUsable(m.inactive));
    EXPECT_FALSE(CrackConnectivity::isUsable(nullptr));
    Clust& partly = m.cluster(true, 4, 3);
    EXPECT_TRUE(CrackConnectivity::isUsable(&partly));
}

TEST(CrackConnectivity, pathGrowsByOneCrackStepFromTheNearerUsableCluster) {
    struct Case {
        const char* what;
        int32_t d1;
        ClusterState c1;
        int32_t d2;
        ClusterState c2;
        int32_t expectD1;
        ClusterState expectC1;
        int32_t expectD2;
        ClusterState expectC2;
    };
    const Case cases[] = {
        {"connected to unconnected", 3, ActiveA, 0, None, 3, ActiveA, 4, ActiveA},
        {"unconnected to connected", 0, None, 3, ActiveA, 4, ActiveA, 3, ActiveA},
        {"shorter path of the second node wins", 5, ActiveA, 2, ActiveB, 3, ActiveB, 2, ActiveB},
        {"shorter path of the first node wins", 2, ActiveA, 6, ActiveB, 2, ActiveA, 3, ActiveA},
        {"neighbouring distances stay", 3, ActiveA, 4, ActiveB, 3, ActiveA, 4, ActiveB},
        {"fully plugged cluster does not propagate", 3, PluggedA, 0, None, 3, PluggedA, 0, None},
        {"inactive cluster does not propagate", 3, InactiveA, 0, None, 3, InactiveA, 0, None},
        {"usable cluster overrides a plugged one", 2, ActiveA, 7, PluggedA, 2, ActiveA, 3, ActiveA},
        {"plugged node is reached from a usable one", 7, PluggedA, 2, ActiveB, 3, ActiveB, 2, ActiveB},
        {"two unconnected nodes stay unconnected", 0, None, 0, None, 0, None, 0, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Crack m;
        m.set(0, c.d1, c.c1);
        m.set(1, c.d2, c.c2);
        m.update();
        EXPECT_EQ(c.expectD1, m.nodeAt(0).mark_);
        EXPECT_EQ(c.expectD2, m.nodeAt(1).mark_);
        EXPECT_EQ(m.of(c.expectC1), m.nodeAt(0).boreholeLink_);
        EXPECT_EQ(m.of(c.expectC2), m.nodeAt(1).boreholeLink_);
    }
}

TEST(CrackConnectivity, fluidJointJoinsTheNearerActiveCluster) {
    struct Case {
        const char* what;
        int32_t d1;
        ClusterState c1;
        int32_t d2;
        ClusterState c2;
        ClusterState jointBefore;
        bool connectToIntersected;
        ClusterState expectJoint;
        int expectCalls;
    };
    const Case cases[] = {
        {"joint without cluster takes the path's", 3, ActiveA, 0, None, None, false, ActiveA, 1},
        {"nearer of two active clusters", 4, ActiveA, 4, ActiveB, None, false, ActiveA, 1},
        {"active over inactive", 0, InactiveA, 0, ActiveB, None, false, ActiveB, 1},
        {"joint on an end node's cluster is left alone", 3, ActiveA, 4, ActiveB, ActiveB, true, ActiveB, 0},
        {"other cluster kept without the option", 3, ActiveA, 0, None, ActiveB, false, ActiveB, 0},
        {"other cluster replaced with the option", 3, ActiveA, 0, None, ActiveB, true, ActiveA, 1},
        {"no cluster anywhere", 0, None, 0, None, None, true, None, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Crack m;
        FJoint& j = m.jointOn(*m.spring);
        j.cluster_ = m.of(c.jointBefore);
        FJoint upstream(99); // cleared when the joint changes cluster
        j.upstream_ = &upstream;
        m.set(0, c.d1, c.c1);
        m.set(1, c.d2, c.c2);
        CrackConnectivitySettings settings;
        settings.connectToIntersected = c.connectToIntersected;
        m.update(settings);
        EXPECT_EQ(m.of(c.expectJoint), j.cluster_);
        EXPECT_EQ(c.expectCalls == 1, j.upstream_ == nullptr);
    }
}

// A chain of cracks 0-1-2-3 from a cluster node, with an intact spring
// 3-4 and jointed springs 4-5 (joint intact) and 3-5 (joint opened):
// repeated refresh passes carry the path to every node reached through
// cracks and opened joints only.
TEST(CrackConnectivity, refreshCarriesTheClusterThroughCracksAndOpenedJointsOnly) {
    HandModel m;
    Clust& a = m.cluster(true);
    for (int i = 0; i < 7; ++i)
        m.node({0.1 * i, 0, 0});
    m.nodeAt(0).mark_ = 1;
    m.nodeAt(0).boreholeLink_ = &a;
    JointProp joint;
    for (int i = 0; i < 3; ++i)
        m.join(i, i + 1).setBrokenState(1);
    m.join(3, 4);                    // intact
    SpringML& closed = m.join(4, 6); // joint still intact
    closed.setJointProp(&joint);
    closed.addFlags(Spring::IMPERMEABLE_JOINT);
    SpringML& opened = m.join(3, 5); // joint opened
    opened.setJointProp(&joint);
    FJoint& j = m.jointOn(opened);

    for (int pass = 0; pass < 4; ++pass)
        m.lattice->crackConnectivity().refreshCrackConnectivity(m.lattice->nodeArray(), m.lattice->springs(),
                                                                m.lattice->runSettings().modelData, &m.global);
    const int32_t expected[7] = {1, 2, 3, 4, 0, 5, 0};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i], m.nodeAt(i).mark_);
        EXPECT_EQ(expected[i] > 0 ? &a : nullptr, m.nodeAt(i).boreholeLink_);
    }
    EXPECT_EQ(&a, j.cluster_);
}

// A block of 8^3 nodes joined by cracks along every grid edge, the cluster
// at one corner: repeated threaded passes settle on path distance =
// 1 + grid steps from the corner, at 1 and at 8 pool threads alike.
TEST(CrackConnectivity, threadedRefreshSettlesOnTheShortestCrackPath) {
    const bool hadPool = morvel::ThreadPool::global_ != nullptr;
    const uint32_t threads = hadPool ? morvel::ThreadPool::global_->getNumberOfThreads() : 0;
    constexpr int n = 8;
    auto index = [](int i, int j, int k) { return int64_t((i * n + j) * n + k); };
    for (const uint32_t poolThreads : {1u, 8u}) {
        SCOPED_TRACE(poolThreads);
        morvel::ThreadPool::createGlobal(poolThreads);
        HandModel m;
        Clust& a = m.cluster(true);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k)
                    m.node({0.1 * i, 0.1 * j, 0.1 * k});
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k) {
                    if (i + 1 < n) m.join(index(i, j, k), index(i + 1, j, k)).setBrokenState(1);
                    if (j + 1 < n) m.join(index(i, j, k), index(i, j + 1, k)).setBrokenState(1);
                    if (k + 1 < n) m.join(index(i, j, k), index(i, j, k + 1)).setBrokenState(1);
                }
        m.nodeAt(0).mark_ = 1;
        m.nodeAt(0).boreholeLink_ = &a;
        for (int pass = 0; pass < 3 * n; ++pass)
            CrackConnectivity::refresh(m.lattice->nodeArray(), m.lattice->springs(), {});
        int wrong = 0;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k) {
                    const Node& node = m.nodeAt(index(i, j, k));
                    if (node.mark_ != 1 + i + j + k || node.boreholeLink_ != &a) ++wrong;
                }
        EXPECT_EQ(0, wrong);
    }
    if (hadPool)
        morvel::ThreadPool::createGlobal(threads);
    else
        morvel::ThreadPool::destroyGlobal();
}

namespace {
// Zones the test expects a crack between (0, 0, 0) and (0.1, 0, 0) to
// request: those met by the cube of half edge 0.15 around (0.05, 0, 0).
std::vector<int32_t> zonesAroundCrack(const GridSB& grid) {
    std::vector<int32_t> out;
    for (const ZoneSB* z : grid.zonesInBox(DCube(DVect3(-0.1, -0.15, -0.15), DVect3(0.2, 0.15, 0.15))))
        out.push_back(z->index());
    std::sort(out.begin(), out.end());
    return out;
}
} // namespace

// With an active sub-lattice a crack whose joint already belongs to a
// cluster requests the zones of the cube of half side 1.5 L around its
// midpoint; a joint attached only now, the flag off, or a spring excluded
// from the sub-lattice requests none.
TEST(CrackConnectivity, cracksOfClusterJointsRequestTheSubLatticeZonesAroundThem) {
    struct Case {
        const char* what;
        bool jointHadCluster;
        bool markZones;
        bool excluded;
        bool requests;
    };
    const Case cases[] = {
        {"joint on a cluster", true, true, false, true},
        {"joint attached by this update", false, true, false, false},
        {"mark flag off", true, false, false, false},
        {"spring excluded from the sub-lattice", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SBLattice sub(nullptr, nullptr);
        createLatticeParts(sub);
        sub.grid().createZones(DCube(DVect3(0.0, -0.3, -0.3), DVect3(0.6, 0.3, 0.3)), 0.1, nullptr);
        Crack m;
        FJoint& j = m.jointOn(*m.spring);
        if (c.jointHadCluster) j.cluster_ = m.a;
        if (c.excluded) m.spring->addFlags(Spring::EXCLUDE_FROM_SUB_LATTICE);
        m.set(0, 2, ActiveA);
        CrackConnectivitySettings settings;
        settings.subLatticeActive = true;
        settings.subLattice = &sub;
        CrackConnectivity::update(*m.spring, m.nodeAt(0), m.nodeAt(1), settings, c.markZones);
        const std::vector<int32_t> around = zonesAroundCrack(sub.grid());
        // 5 x 5 x 5 zones of 0.12 m: the cube meets 2 x 3 x 3 of them.
        ASSERT_EQ(size_t(2 * 3 * 3), around.size());
        int32_t requested = 0;
        for (ZoneSB* z : sub.grid().zones()) {
            const bool inside = std::binary_search(around.begin(), around.end(), z->index());
            EXPECT_EQ(c.requests && inside ? 1 : 0, z->strainedSprings_.load()) << "zone " << z->index();
            requested += z->strainedSprings_.load();
        }
        EXPECT_EQ(c.requests ? int32_t(around.size()) : 0, requested);
    }
}

namespace {

// A block of 11^3 nodes with a crack or a joint on most grid edges (an
// irregular network, chosen by a fixed generator), fluid joints on about
// half of them, some already on cluster b, and four clusters at the nodes:
// a and b active at two corners, one plugged and one inactive inside.
struct CrackBlock : HandModel {
    static constexpr int n = 11;
    JointProp jointProp;
    std::vector<FJoint*> fluid;

    explicit CrackBlock() {
        Clust& a = cluster(true);
        Clust& b = cluster(true);
        Clust& plugged = cluster(true, 4, 4);
        Clust& inactive = cluster(false);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k)
                    node({0.1 * i, 0.1 * j, 0.1 * k});
        uint32_t seed = 12345;
        auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return seed >> 8;
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int k = 0; k < n; ++k) {
                    const int64_t here = index(i, j, k);
                    const int64_t ahead[3] = {i + 1 < n ? index(i + 1, j, k) : -1, j + 1 < n ? index(i, j + 1, k) : -1,
                                              k + 1 < n ? index(i, j, k + 1) : -1};
                    for (const int64_t there : ahead) {
                        if (there < 0) continue;
                        const uint32_t r = next();
                        SpringML& s = join(here, there);
                        if (r % 8 == 0) continue; // intact
                        if (r % 8 == 1)
                            s.setJointProp(&jointProp);
                        else
                            s.setBrokenState(1);
                        if ((r >> 4) % 2 == 0 && r % 8 != 1) continue;
                        FJoint& j = jointOn(s);
                        if (!fluid.empty()) j.upstream_ = fluid.back();
                        if ((r >> 5) % 5 == 0) j.cluster_ = &b;
                        fluid.push_back(&j);
                    }
                }
        start(index(0, 0, 0), a);
        start(index(n - 1, n - 1, n - 1), b);
        start(index(5, 5, 5), plugged);
        start(index(2, 8, 3), inactive);
    }
    static int64_t index(int i, int j, int k) { return int64_t((i * n + j) * n + k); }
    void start(int64_t node, Clust& c) {
        nodeAt(node).mark_ = 1;
        nodeAt(node).boreholeLink_ = &c;
    }
    int clusterNumber(const Clust* c) const {
        const std::vector<Clust*>& all = lattice->clusters();
        return c ? int(std::find(all.begin(), all.end(), c) - all.begin()) : -1;
    }
    int jointNumber(const FJoint* j) const {
        return j ? int(std::find(fluid.begin(), fluid.end(), j) - fluid.begin()) : -1;
    }
};

// What one pass left: every node's distance and cluster, every fluid
// joint's cluster and upstream link, and the links held for the laws.
std::vector<int> passResult(const CrackBlock& m, const CrackConnectivity::HeldJointLinkList& held) {
    std::vector<int> r;
    for (size_t i = 0; i < m.lattice->nodeArray().size(); ++i) {
        const Node& node = *m.lattice->nodeArray()[i];
        r.push_back(node.mark_);
        r.push_back(m.clusterNumber(node.boreholeLink_));
    }
    for (const FJoint* j : m.fluid) {
        r.push_back(m.clusterNumber(j->cluster_));
        r.push_back(m.jointNumber(j->upstream_));
    }
    // Held by joint address: listed here by joint number.
    std::vector<std::array<int, 3>> links;
    for (const CrackConnectivity::HeldJointLinks& h : held)
        links.push_back({m.jointNumber(h.joint), m.clusterNumber(h.cluster), m.jointNumber(h.upstream)});
    std::sort(links.begin(), links.end());
    for (const std::array<int, 3>& l : links)
        r.insert(r.end(), l.begin(), l.end());
    return r;
}

// A phase after a pass: what each participant that runs it finds.
struct SeenAfter : morvel::ThreadObject {
    const CrackBlock& m;
    const CrackConnectivity::HeldJointLinkList& held;
    std::mutex lock;
    std::vector<std::vector<int>> seen;
    SeenAfter(const CrackBlock& block, const CrackConnectivity::HeldJointLinkList& links) : m(block), held(links) {}
    void run(uint32_t, uint32_t) override {
        std::vector<int> r = passResult(m, held);
        std::lock_guard<std::mutex> hold(lock);
        seen.push_back(std::move(r));
    }
};

} // namespace

// The paths and joints that the passes before the force passes leave on an
// irregular crack network: the same, pass by pass, at 1, 2 and 8 threads as
// on one thread going through the springs in order, while paths spread in a
// pass across many blocks, when a new well path starts mid-run, once all
// has settled, with or without "connect to intersected", over a split
// run's own springs only, and with uneven shares of the springs that the
// participants scan first. A phase after the pass that runs in the
// threaded scan's region meets, on every participant, what the pass left.
TEST(CrackConnectivity, passesBeforeTheForcePassGiveTheSpringOrderResultAtAnyThreadCount) {
    struct Case {
        const char* what;
        bool connectToIntersected;
        int64_t ownSprings;
        bool withAfter = false;
        bool byShares = false;
    };
    const Case cases[] = {
        {"joints keep their cluster", false, -1},
        {"connect to intersected", true, -1},
        {"a split run's own springs, ghosts after them", false, 2345},
        {"a phase after the pass", false, -1, true},
        {"uneven shares scanned first, a phase after", false, -1, true, true},
    };
    pooltest::PoolScope restorePool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CrackConnectivitySettings settings;
        settings.connectToIntersected = c.connectToIntersected;
        std::vector<std::vector<int>> expected;
        for (const uint32_t poolThreads : {0u, 1u, 7u}) {
            SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
            pooltest::PoolScope::use(poolThreads);
            CrackBlock m;
            CrackConnectivity::HeldJointLinkList held;
            std::vector<std::vector<int>> passes;
            for (int pass = 0; pass < 40; ++pass) {
                if (pass == 3) m.start(CrackBlock::index(7, 1, 9), *m.lattice->clusters()[0]);
                SeenAfter after(m, held);
                // Share p of n ends at count (p + 1)^2 / n^2: the first ones hold few cracks.
                const int64_t count = int64_t(m.lattice->springs().size());
                ListShares shares;
                shares.shares = poolThreads + 1;
                for (uint32_t p = 0; p <= shares.shares; ++p)
                    shares.bound[p] = count * int64_t(p * p) / int64_t(shares.shares * shares.shares);
                const bool ran = CrackConnectivity::beforeForcePass(
                    m.lattice->clusters(), m.lattice->springs(), m.lattice->nodeArray(), settings, true, c.ownSprings,
                    held, c.withAfter ? &after : nullptr, c.byShares ? &shares : nullptr);
                passes.push_back(passResult(m, held));
                if (c.withAfter) {
                    // Where the participants find the cracks: 2 and 8 threads.
                    EXPECT_EQ(ran, poolThreads > 0) << "pass " << pass;
                    if (!ran) after.run(0, 1);
                    EXPECT_FALSE(after.seen.empty());
                    for (const std::vector<int>& seen : after.seen)
                        EXPECT_EQ(seen, passes.back()) << "pass " << pass;
                } else {
                    EXPECT_FALSE(ran);
                }
                CrackConnectivity::releaseHeldJoints(held);
            }
            if (expected.empty()) {
                expected = passes;
                // The first pass carries the paths far, joints are attached
                // and held, and the last passes change nothing.
                int reached = 0;
                for (size_t i = 0; i < m.lattice->nodeArray().size(); ++i)
                    if (m.nodeAt(int64_t(i)).mark_ > 3) ++reached;
                EXPECT_GT(reached, c.ownSprings < 0 ? 300 : 100);
                EXPECT_NE(expected[2], expected[3]);
                EXPECT_EQ(expected[38], expected[39]);
                EXPECT_GT(expected[0].size(), 2 * m.lattice->nodeArray().size() + 2 * m.fluid.size());
                continue;
            }
            for (size_t pass = 0; pass < passes.size(); ++pass)
                EXPECT_EQ(expected[pass], passes[pass]) << "pass " << pass;
        }
    }
}

// A phase after the pass that fails: the pass raises the failure with the
// paths moved as a pass without the phase moves them, and the passes after
// it run, with their phase, as they would have.
TEST(CrackConnectivity, aFailingPhaseAfterThePassIsRaisedAndThePassesAfterItRun) {
    struct Failing : morvel::ThreadObject {
        void run(uint32_t, uint32_t) override { throw std::runtime_error("the phase failed"); }
    };
    pooltest::PoolScope restorePool;
    pooltest::PoolScope::use(7);
    const CrackConnectivitySettings settings;
    constexpr int passes = 4;
    std::vector<std::vector<int>> expected;
    {
        CrackBlock reference; // one model at a time
        CrackConnectivity::HeldJointLinkList held;
        for (int pass = 0; pass < passes; ++pass) {
            EXPECT_FALSE(CrackConnectivity::beforeForcePass(reference.lattice->clusters(), reference.lattice->springs(),
                                                            reference.lattice->nodeArray(), settings, true, -1, held,
                                                            nullptr));
            expected.push_back(passResult(reference, held));
            CrackConnectivity::releaseHeldJoints(held);
        }
        EXPECT_NE(expected[0], expected[1]);
    }
    CrackBlock m;
    CrackConnectivity::HeldJointLinkList held;
    Failing failing;
    EXPECT_THROW(CrackConnectivity::beforeForcePass(m.lattice->clusters(), m.lattice->springs(), m.lattice->nodeArray(),
                                                    settings, true, -1, held, &failing),
                 std::runtime_error);
    EXPECT_EQ(expected[0], passResult(m, held));
    for (int pass = 1; pass < passes; ++pass) {
        CrackConnectivity::releaseHeldJoints(held);
        SeenAfter after(m, held);
        EXPECT_TRUE(CrackConnectivity::beforeForcePass(m.lattice->clusters(), m.lattice->springs(),
                                                       m.lattice->nodeArray(), settings, true, -1, held, &after));
        EXPECT_EQ(expected[size_t(pass)], passResult(m, held)) << "pass " << pass;
        ASSERT_FALSE(after.seen.empty());
        for (const std::vector<int>& seen : after.seen)
            EXPECT_EQ(expected[size_t(pass)], seen) << "pass " << pass;
    }
}

namespace {

// Every node's path and every fluid joint's links of a block, by number.
struct Paths {
    std::vector<int> marks, nodeClusters, jointClusters, upstreams;

    explicit Paths(const CrackBlock& m) {
        for (size_t i = 0; i < m.lattice->nodeArray().size(); ++i) {
            const Node& node = *m.lattice->nodeArray()[i];
            marks.push_back(node.mark_);
            nodeClusters.push_back(m.clusterNumber(node.boreholeLink_));
        }
        for (const FJoint* j : m.fluid) {
            jointClusters.push_back(m.clusterNumber(j->cluster_));
            upstreams.push_back(m.jointNumber(j->upstream_));
        }
    }
    void setOn(CrackBlock& m) const {
        const std::vector<Clust*>& clusters = m.lattice->clusters();
        auto cluster = [&](int c) { return c < 0 ? nullptr : clusters[size_t(c)]; };
        for (size_t i = 0; i < marks.size(); ++i) {
            m.nodeAt(int64_t(i)).mark_ = marks[i];
            m.nodeAt(int64_t(i)).boreholeLink_ = cluster(nodeClusters[i]);
        }
        for (size_t j = 0; j < jointClusters.size(); ++j) {
            m.fluid[j]->cluster_ = cluster(jointClusters[j]);
            m.fluid[j]->upstream_ = upstreams[j] < 0 ? nullptr : m.fluid[size_t(upstreams[j])];
        }
    }
};

// The first intact spring with one end on a usable path and the other off
// every path: a crack there carries the path on.
int64_t intactSpringAtThePathsEdge(CrackBlock& m) {
    const SpringList& springs = m.lattice->springs();
    for (size_t k = 0; k < springs.size(); ++k) {
        const SpringML& s = *springs[k];
        if (s.kindMask() & (SpringStore::Broken | SpringStore::Joint)) continue;
        const Node& a = m.nodeAt(s.end1());
        const Node& b = m.nodeAt(s.end2());
        const Clust* path = a.mark_ > 0 ? a.boreholeLink_ : b.boreholeLink_;
        if ((a.mark_ > 0) != (b.mark_ > 0) && CrackConnectivity::isUsable(path)) return int64_t(k);
    }
    return -1;
}

} // namespace

// A crack made after a pass, by each way one is made (a spring breaks, as in
// the force pass or on a restored state, alone or with more springs than
// the store's log of breaks holds; a spring is jointed; a broken spring
// joins the list, as a split run's unpacked springs do), is met by the next
// pass at 1 and 8 threads: that pass gives what it gives on a block that has
// had the crack from the start and the same paths.
TEST(CrackConnectivity, aCrackMadeAfterAPassIsMetByTheNext) {
    enum Way { breaks, manyBreak, jointed, appended };
    const std::pair<Way, const char*> ways[] = {{breaks, "a spring breaks"},
                                                {manyBreak, "a spring breaks with many others"},
                                                {jointed, "a spring is jointed"},
                                                {appended, "a broken spring joins the list"}};
    pooltest::PoolScope restorePool;
    for (const auto& [way, what] : ways) {
        for (const uint32_t poolThreads : {0u, 7u}) {
            SCOPED_TRACE(std::string(what) + ", " + std::to_string(poolThreads + 1) + " threads");
            pooltest::PoolScope::use(poolThreads);
            const CrackConnectivitySettings settings;
            CrackConnectivity::HeldJointLinkList held;
            auto makeCrack = [way = way](CrackBlock& b, int64_t k) {
                SpringML& s = *b.lattice->springs()[size_t(k)];
                if (way == breaks) {
                    s.setBrokenState(1);
                } else if (way == manyBreak) {
                    s.setBrokenState(1);
                    size_t more = 0;
                    for (SpringML* other : b.lattice->springs())
                        if (more <= SpringStore::breakLogSize && other->getBrokenState() == 0 &&
                            !other->getJointProp()) {
                            other->setBrokenState(1);
                            ++more;
                        }
                    ASSERT_GT(more, SpringStore::breakLogSize);
                } else if (way == jointed) {
                    s.setJointProp(&b.jointProp);
                    b.fluid.push_back(&b.jointOn(s));
                } else {
                    auto* added = new SpringML;
                    added->id_ = int64_t(b.lattice->springs().size()) + 1;
                    added->setEnd1(s.end1());
                    added->setEnd2(s.end2());
                    added->setBrokenState(1);
                    b.lattice->springs().push_back(added);
                }
            };
            int64_t k = -1;
            std::vector<int> got;
            std::unique_ptr<Paths> paths;
            {
                CrackBlock m;
                CrackConnectivity::beforeForcePass(m.lattice->clusters(), m.lattice->springs(), m.lattice->nodeArray(),
                                                   settings, true, -1, held);
                CrackConnectivity::releaseHeldJoints(held);
                k = intactSpringAtThePathsEdge(m);
                ASSERT_GE(k, 0);
                makeCrack(m, k);
                paths = std::make_unique<Paths>(m);
                CrackConnectivity::beforeForcePass(m.lattice->clusters(), m.lattice->springs(), m.lattice->nodeArray(),
                                                   settings, true, -1, held);
                got = passResult(m, held);
                CrackConnectivity::releaseHeldJoints(held);
            }
            CrackBlock fresh;
            makeCrack(fresh, k);
            paths->setOn(fresh);
            const std::vector<int> before = passResult(fresh, held);
            CrackConnectivity::beforeForcePass(fresh.lattice->clusters(), fresh.lattice->springs(),
                                               fresh.lattice->nodeArray(), settings, true, -1, held);
            const std::vector<int> expected = passResult(fresh, held);
            CrackConnectivity::releaseHeldJoints(held);
            EXPECT_NE(before, expected); // the crack carries a path on
            EXPECT_EQ(expected, got);
        }
    }
}
