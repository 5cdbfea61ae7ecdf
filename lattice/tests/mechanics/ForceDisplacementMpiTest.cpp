// The force-displacement step of a split run (2 and 4 processes): every
// process holds the same stretched cube and owns all of it, so rank 0
// decides over the same candidates from every rank. Each process must
// break exactly the springs, in the order, that one process alone breaks.
//
// The crack paths of the pass before the springs' laws: a chain of cracks
// cut into one piece per rank, whose spring order runs back and forth
// along the chain, so that one process's pass carries a path a varying
// number of cracks per pass. Each rank holds its piece's nodes, the other
// ends of the cracks across its cuts as ghost copies (set from their
// owners between passes, as the node exchange sets them) and those
// cracks' fluid joints; its own nodes and its joints must follow one
// process's chain pass by pass.

#include "ContactTestSupport.h"
#include "ForceDisplacementSupport.h"

#include "../cycle/DomainScope.h"

#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "mechanics/CrackConnectivity.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

struct WholeModelDomain : morvelxd::IMPIDomain {
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return nodes; }
    int32_t getRank() const override {
        int r = 0;
        MPI_Comm_rank(MPI_COMM_WORLD, &r);
        return r;
    }
    int64_t nodes = 0;
};

WholeModelDomain domain;

// Rank 0 owns the whole cube; every other rank holds a copy but owns no
// spring and has no node in its box.
struct RankZeroOwnsAll : WholeModelDomain {
    int64_t ownSpringCount() const override { return getRank() == 0 ? -1 : 0; }
    int32_t classifySpring(const SpringML&, std::vector<int32_t>*, const double*) const override {
        return getRank() == 0 ? 1 : 0;
    }
};

RankZeroOwnsAll rankZeroDomain;

// The stretched cube after 6 steps run whole (expected) and split by the
// domain d, which owns all the cube's nodes.
struct WholeAndSplit {
    fdtest::StretchedCube::Outcome expected, got;
};
WholeAndSplit runWholeAndSplit(WholeModelDomain& d) {
    WholeAndSplit o;
    o.expected = fdtest::StretchedCube().run(6);
    fdtest::StretchedCube split;
    d.nodes = int64_t(split.lattice.nodeArray().size());
    facadetest::DomainScope splitRun(&d);
    o.got = split.run(6);
    return o;
}

} // namespace

TEST(ForceDisplacementSplitRun, everyProcessBreaksWhatOneProcessBreaks) {
    fdtest::PoolScope pool;
    fdtest::PoolScope::use(1);
    const WholeAndSplit runs = runWholeAndSplit(domain);
    const fdtest::StretchedCube::Outcome& expected = runs.expected;
    const fdtest::StretchedCube::Outcome& got = runs.got;
    ASSERT_GT(expected.broken.size(), 3u);
    EXPECT_EQ(got.broken, expected.broken);
    EXPECT_EQ(got.brokenCount, expected.brokenCount);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    if (rank == 0)
        EXPECT_GT(got.maxCandidates, 0);
    else
        EXPECT_EQ(got.maxCandidates, 0);
    // Every process ends with the same number of breaks.
    int mine = int(got.broken.size()), smallest = 0, largest = 0;
    MPI_Allreduce(&mine, &smallest, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD);
    MPI_Allreduce(&mine, &largest, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD);
    EXPECT_EQ(smallest, largest);
}

// Ranks without candidates break the selected springs they hold but did not
// evaluate (neither end in their box), found by id; only the owner counts
// them.
TEST(ForceDisplacementSplitRun, ranksWithoutCandidatesBreakTheSelectedSpringsTheyHold) {
    fdtest::PoolScope pool;
    fdtest::PoolScope::use(1);
    const WholeAndSplit runs = runWholeAndSplit(rankZeroDomain);
    const fdtest::StretchedCube::Outcome& expected = runs.expected;
    const fdtest::StretchedCube::Outcome& got = runs.got;
    ASSERT_GT(expected.broken.size(), 3u);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    if (rank == 0) {
        EXPECT_EQ(got.broken, expected.broken);
        EXPECT_EQ(got.brokenCount, expected.brokenCount);
    } else {
        std::vector<int64_t> a = got.broken, b = expected.broken;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        EXPECT_EQ(a, b);
        EXPECT_EQ(got.brokenCount, 0);
    }
}

namespace {

// On 4 ranks each piece has more cracks than a pass takes to the pool.
constexpr int64_t chainNodes = 280;
constexpr int passes = 200;
constexpr int bStarts = 6; // the pass before which the far cluster starts

// The links of the chain in spring order: link i joins nodes i and i + 1.
std::vector<int64_t> linkOrder() {
    std::vector<int64_t> order;
    for (int64_t i = 0; i < chainNodes - 1; ++i)
        order.push_back((i * 5) % (chainNodes - 1));
    return order;
}

bool hasJoint(int64_t link) { return link % 3 != 1; }

// The chain's nodes [first, end) (all of them on one process) with the
// links that have an end among them, in spring order; the other ends of
// those links after the piece's nodes.
struct Chain : contacttest::HandModel {
    Clust* a = nullptr;
    Clust* b = nullptr;
    std::vector<int64_t> nodeIds; // local index -> chain node
    std::vector<int64_t> placeOf; // local spring -> place in spring order
    std::vector<int64_t> linkOf;  // local spring -> link
    std::vector<FJoint*> jointOf; // local spring -> its fluid joint or null
    int64_t own = 0;

    Chain(int64_t first, int64_t end) {
        a = &cluster(true);
        b = &cluster(true);
        a->id_ = 1;
        b->id_ = 2;
        for (int64_t n = first; n < end; ++n)
            nodeIds.push_back(n);
        own = end - first;
        if (first > 0) nodeIds.push_back(first - 1);
        if (end < chainNodes) nodeIds.push_back(end);
        for (const int64_t n : nodeIds)
            node({0.1 * double(n), 0, 0});
        const std::vector<int64_t> order = linkOrder();
        for (size_t place = 0; place < order.size(); ++place) {
            const int64_t link = order[place];
            if (link + 1 < first || link >= end) continue;
            SpringML& s = join(local(link), local(link + 1));
            s.setBrokenState(1);
            placeOf.push_back(int64_t(place));
            linkOf.push_back(link);
            jointOf.push_back(hasJoint(link) ? &jointOn(s) : nullptr);
        }
        start(0, *a);
    }
    int64_t local(int64_t chainNode) const {
        const auto it = std::find(nodeIds.begin(), nodeIds.end(), chainNode);
        return it == nodeIds.end() ? -1 : int64_t(it - nodeIds.begin());
    }
    void start(int64_t chainNode, Clust& c) {
        const int64_t n = local(chainNode);
        if (n < 0 || n >= own) return;
        nodeAt(n).mark_ = 1;
        nodeAt(n).boreholeLink_ = &c;
    }
    int32_t clusterId(const Clust* c) const { return c ? c->id_ : -1; }
    void pass() {
        CrackConnectivity::HeldJointLinkList held;
        CrackConnectivity::beforeForcePass(lattice->clusters(), lattice->springs(), lattice->nodeArray(), {}, true,
                                           own == int64_t(nodeIds.size()) ? -1 : int64_t(linkOf.size()), held);
        CrackConnectivity::releaseHeldJoints(held);
    }
};

// A rank's piece as the process domain tells it.
struct PieceDomain : morvelxd::IMPIDomain {
    const Chain* chain = nullptr;
    int32_t rank = 0;
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return chain->own; }
    int32_t getRank() const override { return rank; }
    int64_t ownSpringCount() const override { return int64_t(chain->linkOf.size()); }
    int64_t globalNodeId(int64_t local) const override { return chain->nodeIds[size_t(local)]; }
    int64_t localNodeId(int64_t global) const override { return chain->local(global); }
    int64_t springFileNumber(int64_t local) const override { return chain->placeOf[size_t(local)]; }
};

// Per pass: distance and cluster of every chain node, cluster of every
// link's joint (-2 without joint).
struct PassState {
    std::vector<int32_t> distance, cluster, joint;
};

PassState stateOf(const Chain& c) {
    PassState s{std::vector<int32_t>(chainNodes, 0), std::vector<int32_t>(chainNodes, 0),
                std::vector<int32_t>(chainNodes - 1, -2)};
    for (int64_t n = 0; n < c.own; ++n) {
        const Node& node = *c.lattice->nodeArray()[size_t(n)];
        s.distance[size_t(c.nodeIds[size_t(n)])] = node.mark_;
        s.cluster[size_t(c.nodeIds[size_t(n)])] = c.clusterId(node.boreholeLink_);
    }
    for (size_t k = 0; k < c.linkOf.size(); ++k)
        if (c.jointOf[k]) s.joint[size_t(c.linkOf[k])] = c.clusterId(c.jointOf[k]->cluster_);
    return s;
}

// The node exchange: every ghost copy takes its owner's distance and cluster.
void exchangeNodes(Chain& c, int ranks) {
    std::vector<int32_t> mine;
    for (int64_t n = 0; n < c.own; ++n) {
        const Node& node = *c.lattice->nodeArray()[size_t(n)];
        mine.insert(mine.end(), {int32_t(c.nodeIds[size_t(n)]), node.mark_, c.clusterId(node.boreholeLink_)});
    }
    std::vector<int32_t> all(mine.size() * size_t(ranks));
    ASSERT_EQ(MPI_SUCCESS, MPI_Allgather(mine.data(), int(mine.size()), MPI_INT, all.data(), int(mine.size()), MPI_INT,
                                         MPI_COMM_WORLD));
    for (size_t i = 0; i < all.size(); i += 3) {
        const int64_t n = c.local(all[i]);
        if (n < c.own) continue;
        c.nodeAt(n).mark_ = all[i + 1];
        c.nodeAt(n).boreholeLink_ = all[i + 2] == 1 ? c.a : all[i + 2] == 2 ? c.b : nullptr;
    }
}

} // namespace

TEST(CrackPathSplitRun, eachRanksNodesAndJointsFollowOneProcessPassByPass) {
    int rank = 0, ranks = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &ranks);
    ASSERT_EQ(0, chainNodes % ranks);

    std::vector<PassState> expected;
    {
        Chain whole(0, chainNodes);
        for (int p = 0; p < passes; ++p) {
            if (p == bStarts) whole.start(chainNodes - 1, *whole.b);
            whole.pass();
            expected.push_back(stateOf(whole));
        }
        // The paths take several passes to cross the chain and settle;
        // both clusters take joints.
        EXPECT_NE(expected[2].distance, expected[3].distance);
        EXPECT_EQ(expected[passes - 2].distance, expected[passes - 1].distance);
        const std::vector<int32_t>& joints = expected.back().joint;
        EXPECT_NE(joints.end(), std::find(joints.begin(), joints.end(), 1));
        EXPECT_NE(joints.end(), std::find(joints.begin(), joints.end(), 2));
    }

    const int64_t piece = chainNodes / ranks;
    pooltest::PoolScope restorePool;
    for (const uint32_t poolThreads : {0u, 3u}) {
        pooltest::PoolScope::use(poolThreads);
        Chain mine(rank * piece, (rank + 1) * piece);
        PieceDomain domain;
        domain.chain = &mine;
        domain.rank = rank;
        facadetest::DomainScope split(&domain);
        for (int p = 0; p < passes; ++p) {
            SCOPED_TRACE("pass " + std::to_string(p) + ", rank " + std::to_string(rank) + ", " +
                         std::to_string(poolThreads + 1) + " threads");
            if (p == bStarts) mine.start(chainNodes - 1, *mine.b);
            mine.pass();
            const PassState got = stateOf(mine);
            for (int64_t n = 0; n < mine.own; ++n) {
                const size_t g = size_t(mine.nodeIds[size_t(n)]);
                EXPECT_EQ(expected[size_t(p)].distance[g], got.distance[g]) << "node " << g;
                EXPECT_EQ(expected[size_t(p)].cluster[g], got.cluster[g]) << "node " << g;
            }
            for (const int64_t link : mine.linkOf)
                EXPECT_EQ(expected[size_t(p)].joint[size_t(link)], got.joint[size_t(link)]) << "link " << link;
            exchangeNodes(mine, ranks);
        }
    }
}
