// The ghost-node exchange under mpirun on a split along x: the send and
// receive lists that boundary lattice springs and the sub-lattice margin
// make, the three value sets from each node's owner to its copies, and the
// builds that are refused.
#include "SplitRunTestSupport.h"

#include "decomposition/DomainCommGhost.h"
#include "decomposition/MPIDomainSimple.h"

#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "decomposition/FJointCommGhost.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidElementArray.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using morvellattice::Clust;
using morvellattice::FJoint;
using morvellattice::Node;
using morvellattice::SpringML;
using morvelxd::DomainCommGhost;
using morvelxd::IDomainInterComm;
using morvelxd::MPIDomainSimple;
using splittest::worldRank;
using splittest::worldSize;

namespace {

// Boxes 10 m wide along x, one per rank. Chain node i sits at x(i), five per
// box (global id 500 + i); the first chain node of every box but the first
// has a twin at y = 1 (global id 900 + i) linked to the last node of the box
// before. This rank holds its own nodes and the neighbours' nodes at its
// faces: toward the right it sends its last chain node once although two
// boundary springs share it, toward the left its first node and its twin.
// More twins (global id 900 + i + 10000 k, at y = 1 + k / twins) make the message
// toward the left long enough to travel by rendezvous.
struct SplitLattice {
    int p = worldSize();
    int me = worldRank();
    bool left = me > 0;
    bool right = me + 1 < p;
    MPIDomainSimple domain{p, 1, 1, 10.0 * p, 4.0, 2.0};
    morvellattice::NodeArray nodes;
    morvellattice::SpringList springs;
    std::vector<std::unique_ptr<SpringML>> owned;
    std::map<int64_t, int64_t> localOf; // global id -> local index
    std::set<int64_t> ghosts;           // global ids of the neighbours' nodes here
    std::vector<std::unique_ptr<Clust>> clusterStore;
    std::vector<Clust*> clusters;

    double x(int i) const { return -10.0 * p + 1.0 + 2.0 * i; }
    void addNode(int64_t global, double at, double y, bool ghost, bool registered = true) {
        nodes.push_back(new Node);
        nodes.back()->pos() = DVect3(at, y, -1.0);
        const int64_t local = int64_t(nodes.size()) - 1;
        if (registered) domain.addNodeId(local, global);
        localOf[global] = local;
        if (ghost) ghosts.insert(global);
    }
    void link(int64_t a, int64_t b) {
        owned.push_back(std::make_unique<SpringML>());
        owned.back()->setEnd1(localOf.at(a));
        owned.back()->setEnd2(localOf.at(b));
        springs.push_back(owned.back().get());
    }

    // withRightTwin false: the right neighbour's twin stays without id here;
    // marginGhosts: the neighbours' nodes 3 m inside their faces are here.
    explicit SplitLattice(bool withRightTwin = true, bool marginGhosts = false, int twins = 1) {
        if (marginGhosts && right) addNode(506 + 5 * me, x(5 * me + 6), 0.0, true);
        if (marginGhosts && left) addNode(498 + 5 * me, x(5 * me - 2), 0.0, true);
        if (right) { // listed first so that local and global order differ
            addNode(505 + 5 * me, x(5 * me + 5), 0.0, true);
            for (int k = 0; k < twins; ++k)
                addNode(905 + 5 * me + 10000 * k, x(5 * me + 5), 1.0 + double(k) / twins, true, withRightTwin);
        }
        for (int i = 5 * me; i < 5 * me + 5; ++i)
            addNode(500 + i, x(i), 0.0, false);
        if (left) {
            for (int k = 0; k < twins; ++k)
                addNode(900 + 5 * me + 10000 * k, x(5 * me), 1.0 + double(k) / twins, false);
            addNode(499 + 5 * me, x(5 * me - 1), 0.0, true);
        }
        for (int i = 5 * me; i < 5 * me + 4; ++i)
            link(500 + i, 501 + i);
        if (right) {
            link(504 + 5 * me, 505 + 5 * me);
            for (int k = 0; k < twins; ++k)
                link(504 + 5 * me, 905 + 5 * me + 10000 * k);
        }
        if (left) {
            link(499 + 5 * me, 500 + 5 * me);
            for (int k = 0; k < twins; ++k)
                link(900 + 5 * me + 10000 * k, 499 + 5 * me);
        }
        domain.setLatticeNodes(&nodes);
        for (int32_t id = 1; id <= 3; ++id) {
            clusterStore.push_back(std::make_unique<Clust>(nullptr, DVect3(), 1.0, id, false, 0, 0.0, 0.0, 0.0, 0, 0,
                                                           DVect3(), DVect3(), QString(), id - 1));
            clusters.push_back(clusterStore.back().get());
        }
    }
    ~SplitLattice() {
        for (Node* n : nodes)
            delete n;
    }
    Node& node(int64_t global) { return *nodes[size_t(localOf.at(global))]; }
};

int64_t globalOf(const SplitLattice& c, int64_t local) { return c.domain.nodeGlobalId(local); }

// Values a node's owner gives it, from its global id.
void setOwnValues(SplitLattice& c) {
    for (const auto& [g, local] : c.localOf) {
        Node& n = *c.nodes[size_t(local)];
        const double v = double(g);
        const bool ghost = c.ghosts.count(g) > 0;
        for (int k = 0; k < 3; ++k) {
            n.forceSum()[k].fromDouble(ghost ? -1.0 : v + 0.25 * k);
            n.momentSum()[k].fromDouble(ghost ? -1.0 : -v * (k + 1));
        }
        n.connectionCount() = ghost ? -1 : int32_t(g % 7);
        if (ghost || g % 2) n.state() |= Node::bit(Node::InCluster); // ghosts must lose it when even
        n.boreholeLink_ = ghost || g % 3 ? (ghost ? c.clusters[0] : nullptr) : c.clusters[2];
        n.setPathDistance(ghost ? -1 : int32_t(g % 4));
        n.temperature_ = ghost ? -1.0 : v / 10.0;
        n.valueSum_ = ghost ? -1.0 : v * 1e6;
        n.sumCount_ = ghost ? -1 : int32_t(g % 5) + 300; // beyond one byte
    }
}

std::vector<int> ranksOf(const std::vector<DomainCommGhost::RankCount>& list) {
    std::vector<int> r;
    for (const auto& e : list)
        r.push_back(e.rank);
    return r;
}

TEST(DomainCommGhost, listsAgreeByGlobalIdAndNameEachNodeOncePerNeighbour) {
    SplitLattice c;
    ASSERT_TRUE(c.domain.isInitialized()) << c.domain.errorText().toStdString();
    DomainCommGhost comm(&c.domain, nullptr, nullptr);
    comm.setLattice(&c.nodes, &c.springs, &c.clusters);
    ASSERT_TRUE(comm.buildGhostMaps(nullptr)) << comm.errorMessage().toStdString();

    std::vector<int> neighbours;
    std::vector<int> sendCounts;
    std::vector<int> receiveCounts;
    if (c.left) {
        neighbours.push_back(c.me - 1);
        sendCounts.push_back(2);
        receiveCounts.push_back(1);
    }
    if (c.right) {
        neighbours.push_back(c.me + 1);
        sendCounts.push_back(1);
        receiveCounts.push_back(2);
    }
    EXPECT_EQ(ranksOf(comm.sendRanks()), neighbours);
    EXPECT_EQ(ranksOf(comm.receiveRanks()), neighbours);
    for (size_t k = 0; k < neighbours.size(); ++k) {
        EXPECT_EQ(comm.sendRanks()[k].count, sendCounts[k]) << "toward rank " << neighbours[k];
        EXPECT_EQ(comm.receiveRanks()[k].count, receiveCounts[k]) << "from rank " << neighbours[k];
    }

    // Sends: this rank's own face nodes; receives: every ghost once, each
    // from its owner.
    std::multiset<int64_t> sent;
    for (int64_t local : comm.sendNodes())
        sent.insert(globalOf(c, local));
    std::multiset<int64_t> expectedSent;
    if (c.left) expectedSent.insert({500 + 5 * c.me, 900 + 5 * c.me});
    if (c.right) expectedSent.insert(504 + 5 * c.me);
    EXPECT_EQ(sent, expectedSent);
    std::multiset<int64_t> received;
    size_t at = 0;
    for (const auto& r : comm.receiveRanks())
        for (int j = 0; j < r.count; ++j, ++at) {
            const int64_t local = comm.receiveNodes()[at];
            received.insert(globalOf(c, local));
            EXPECT_EQ(c.domain.rankOfPoint(c.nodes[size_t(local)]->pos()), r.rank);
        }
    EXPECT_EQ(received, std::multiset<int64_t>(c.ghosts.begin(), c.ghosts.end()));

    // With a margin of 3 m the neighbours' widened boxes reach this rank's
    // nodes 1 m and 3 m (exactly on the widened face) inside its faces;
    // they travel besides the spring ends, a node already listed is not
    // listed twice, and the receivers' margin copies get them.
    SplitLattice m(true, true);
    DomainCommGhost wide(&m.domain, nullptr, nullptr);
    wide.setLattice(&m.nodes, &m.springs, &m.clusters);
    const double margin = 3.0;
    ASSERT_TRUE(wide.buildGhostMaps(&margin)) << wide.errorMessage().toStdString();
    sent.clear();
    for (int64_t local : wide.sendNodes())
        sent.insert(globalOf(m, local));
    expectedSent.clear();
    if (m.left) expectedSent.insert({500 + 5 * m.me, 501 + 5 * m.me, 900 + 5 * m.me});
    if (m.right) expectedSent.insert({503 + 5 * m.me, 504 + 5 * m.me});
    EXPECT_EQ(sent, expectedSent);
    received.clear();
    for (int64_t local : wide.receiveNodes())
        received.insert(globalOf(m, local));
    EXPECT_EQ(received, std::multiset<int64_t>(m.ghosts.begin(), m.ghosts.end()));
}

// The split lattice's ghost exchange on a pool of `threads` (none for 0),
// its maps built (built false when they were not).
struct PooledExchange {
    explicit PooledExchange(int threads) : comm(&c.domain, nullptr, nullptr) {
        if (threads) pool = std::make_unique<morvel::ThreadPool>(threads);
        comm.setPool(pool.get());
        comm.setLattice(&c.nodes, &c.springs, &c.clusters);
        built = comm.buildGhostMaps(nullptr);
    }
    SplitLattice c;
    DomainCommGhost comm;
    std::unique_ptr<morvel::ThreadPool> pool;
    bool built = false;
};

TEST(DomainCommGhost, ownersValuesArriveInTheGhostsExactly) {
    for (int threads : {0, 2}) {
        SCOPED_TRACE(threads);
        PooledExchange x(threads);
        ASSERT_TRUE(x.built) << x.comm.errorMessage().toStdString();
        SplitLattice& c = x.c;
        DomainCommGhost& comm = x.comm;
        setOwnValues(c);

        morvel::Timer::resetAll();
        comm.communicateNodeForces(IDomainInterComm::Forces);
        const std::vector<std::string> timers = morvel::Timer::names();
        EXPECT_NE(std::find(timers.begin(), timers.end(), "MPI comm time"), timers.end());
        for (int64_t g : c.ghosts) {
            SCOPED_TRACE(g);
            const Node& n = c.node(g);
            const double v = double(g);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(n.forceSum()[k].toDouble(), v + 0.25 * k);
                EXPECT_EQ(n.momentSum()[k].toDouble(), -v * (k + 1));
            }
            EXPECT_EQ(n.connectionCount(), g % 7);
            EXPECT_EQ(n.isInCluster(), g % 2 == 1);
            // The sender's third cluster is the receiver's third; no cluster
            // clears the ghost's.
            EXPECT_EQ(n.boreholeLink_, g % 3 ? nullptr : c.clusters[2]);
            // ... and its connectivity-path distance, which a crack across
            // the cut carries on from.
            EXPECT_EQ(n.mark(), g % 4);
            EXPECT_EQ(n.temperature_, -1.0); // not part of this set
        }

        // The node sums leave the forces alone.
        for (int64_t g : c.ghosts)
            c.node(g).forceSum()[0].fromDouble(7.0);
        comm.communicateNodeForces(IDomainInterComm::Temperature);
        for (int64_t g : c.ghosts) {
            EXPECT_EQ(c.node(g).temperature_, double(g) / 10.0);
            EXPECT_EQ(c.node(g).sumCount_, g % 5 + 300);
            EXPECT_EQ(c.node(g).valueSum_, -1.0);
            c.node(g).sumCount_ = -1;
        }
        comm.communicateNodeForces(IDomainInterComm::Pressure);
        for (int64_t g : c.ghosts) {
            EXPECT_EQ(c.node(g).valueSum_, double(g) * 1e6);
            EXPECT_EQ(c.node(g).sumCount_, g % 5 + 300);
            EXPECT_EQ(c.node(g).forceSum()[0].toDouble(), 7.0);
        }
    }
}

TEST(DomainCommGhost, valuesSentAheadArriveAsPackedAtTheirPost) {
    SplitLattice c;
    DomainCommGhost comm(&c.domain, nullptr, nullptr);
    comm.setLattice(&c.nodes, &c.springs, &c.clusters);
    ASSERT_TRUE(comm.buildGhostMaps(nullptr)) << comm.errorMessage().toStdString();
    setOwnValues(c);
    auto setOwnForces = [&c](double value) {
        for (const auto& [g, local] : c.localOf)
            if (c.ghosts.count(g) == 0) c.nodes[size_t(local)]->forceSum()[0].fromDouble(value);
    };
    comm.postNodeForces(IDomainInterComm::Forces);
    setOwnForces(99.0);
    comm.postNodeForces(IDomainInterComm::Forces); // already posted: not packed again
    // An exchange of another kind is refused and leaves the post waiting.
    EXPECT_THROW(comm.communicateNodeForces(IDomainInterComm::Temperature), Exception);
    comm.communicateNodeForces(IDomainInterComm::Forces);
    for (int64_t g : c.ghosts) {
        EXPECT_EQ(c.node(g).forceSum()[0].toDouble(), double(g)) << g;
        EXPECT_EQ(c.node(g).connectionCount(), g % 7) << g;
    }
    // The next exchange packs anew.
    comm.communicateNodeForces(IDomainInterComm::Forces);
    for (int64_t g : c.ghosts)
        EXPECT_EQ(c.node(g).forceSum()[0].toDouble(), 99.0) << g;
}

TEST(DomainCommGhost, sumsTheMotionLeavesTravelWithTheValuesPackedAtThePost) {
    if (worldSize() < 2) GTEST_SKIP() << "a split needs two processes";
    for (int threads : {0, 2}) {
        SCOPED_TRACE(threads);
        PooledExchange x(threads);
        ASSERT_TRUE(x.built) << x.comm.errorMessage().toStdString();
        SplitLattice& c = x.c;
        DomainCommGhost& comm = x.comm;
        setOwnValues(c);
        // Sent nodes past the own ones: the post packs and sends the sums itself.
        c.domain.setOwnNodeCount(0);
        EXPECT_EQ(comm.sumsFromMotion(), nullptr);
        c.domain.setOwnNodeCount(int64_t(c.nodes.size()));

        IDomainInterComm::MotionSums* sums = comm.sumsFromMotion();
        ASSERT_NE(sums, nullptr);
        comm.postNodeForces(IDomainInterComm::Forces);
        // What a motion leaves after the post, while the counts change.
        for (int64_t i = sums->from; i < sums->to; ++i)
            for (int k = 0; k < 6; ++k)
                sums->sums[6 * (i - sums->from) + k] = 1000.0 * double(globalOf(c, i)) + k;
        for (const auto& [g, local] : c.localOf)
            if (c.ghosts.count(g) == 0) c.nodes[size_t(local)]->connectionCount() = 99;
        sums->taken = true;
        comm.communicateNodeForces(IDomainInterComm::Forces);
        for (int64_t g : c.ghosts) {
            SCOPED_TRACE(g);
            const Node& n = c.node(g);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(n.forceSum()[k].toDouble(), 1000.0 * double(g) + k);
                EXPECT_EQ(n.momentSum()[k].toDouble(), 1000.0 * double(g) + 3 + k);
            }
            EXPECT_EQ(n.connectionCount(), g % 7);
            EXPECT_EQ(n.boreholeLink_, g % 3 ? nullptr : c.clusters[2]);
        }

        // A motion that left no sums fails the exchange on every rank
        // before anything is sent; the next exchange packs everything.
        ASSERT_NE(comm.sumsFromMotion(), nullptr);
        comm.postNodeForces(IDomainInterComm::Forces);
        EXPECT_THROW(comm.communicateNodeForces(IDomainInterComm::Forces), Exception);
        comm.communicateNodeForces(IDomainInterComm::Forces);
        for (int64_t g : c.ghosts)
            EXPECT_EQ(c.node(g).forceSum()[0].toDouble(), double(g)) << g;
    }
}

TEST(DomainCommGhost, aNewPackWaitsUntilTheNeighboursTookTheLastSends) {
    // Rank 0 takes its copies late: the others leave their exchange at
    // once and pack the next one meanwhile, which must not overwrite what
    // rank 0 has not taken yet (rank 1's message to it, of 201 nodes, goes
    // by rendezvous: it is read from rank 1's buffer when rank 0 takes it).
    SplitLattice c(true, false, 200);
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    DomainCommGhost comm(&c.domain, nullptr, nullptr);
    comm.setLattice(&c.nodes, &c.springs, &c.clusters);
    ASSERT_TRUE(comm.buildGhostMaps(nullptr)) << comm.errorMessage().toStdString();
    setOwnValues(c);
    if (c.me == 0) {
        comm.postNodeForces(IDomainInterComm::Forces);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        comm.communicateNodeForces(IDomainInterComm::Forces);
    } else {
        comm.communicateNodeForces(IDomainInterComm::Forces);
        for (const auto& [g, local] : c.localOf)
            if (c.ghosts.count(g) == 0) c.nodes[size_t(local)]->forceSum()[0].fromDouble(99.0);
        comm.postNodeForces(IDomainInterComm::Forces);
    }
    for (int64_t g : c.ghosts)
        EXPECT_EQ(c.node(g).forceSum()[0].toDouble(), double(g)) << g;
    if (c.me == 0)
        for (const auto& [g, local] : c.localOf)
            if (c.ghosts.count(g) == 0) c.nodes[size_t(local)]->forceSum()[0].fromDouble(99.0);
    comm.communicateNodeForces(IDomainInterComm::Forces);
    for (int64_t g : c.ghosts)
        EXPECT_EQ(c.node(g).forceSum()[0].toDouble(), 99.0) << g;
}

TEST(DomainCommGhost, aClusterBeyondTheReceiversListIsRefusedInTheUnpack) {
    // Packed at the exchange or ahead of it by a post: the exchange refuses
    // it.
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead);
        SplitLattice c;
        DomainCommGhost comm(&c.domain, nullptr, nullptr);
        const std::vector<Clust*> none;
        comm.setLattice(&c.nodes, &c.springs, &none);
        ASSERT_TRUE(comm.buildGhostMaps(nullptr));
        for (const auto& [g, local] : c.localOf)
            c.nodes[size_t(local)]->boreholeLink_ = c.clusters[1];
        if (ahead) {
            EXPECT_NO_THROW(comm.postNodeForces(IDomainInterComm::Forces));
        }
        EXPECT_THROW(comm.communicateNodeForces(IDomainInterComm::Forces), std::out_of_range);
    }
}

TEST(DomainCommGhost, refusedBuildsNameTheirReasonOnEveryRank) {
    {
        DomainCommGhost comm(nullptr, nullptr, nullptr);
        EXPECT_EQ(comm.errorMessage().toStdString(),
                  "DomainInterCommunicatorGhostNodes :error: pointer to the mpidomain implementation is zero!");
        EXPECT_EQ(comm.fjointComm(), nullptr);
        EXPECT_EQ(comm.sbComm(), nullptr);
    }
    {
        MPIDomainSimple unset(3 * worldSize(), 1, 1, 1.0, 1.0, 1.0); // split does not match the process count
        ASSERT_FALSE(unset.isInitialized());
        DomainCommGhost comm(&unset, nullptr, nullptr);
        EXPECT_EQ(comm.errorMessage().toStdString(),
                  "DomainInterCommunicatorGhostNodes :error:  mpidomain implementation is not initialized!");
        EXPECT_TRUE(comm.buildGhostMaps(nullptr)); // nothing to do without a split
        comm.communicateNodeForces(IDomainInterComm::Forces);
    }
    {
        SplitLattice c;
        DomainCommGhost comm(&c.domain, nullptr, nullptr);
        EXPECT_FALSE(comm.buildGhostMaps(nullptr));
        EXPECT_EQ(comm.errorMessage().toStdString(),
                  "DomainInterCommunicatorGhostNodes :error:boundary():  Global::instance()->L() returns null!");
    }
    {
        // The right neighbour's twin has no id here: its owner's id names
        // no node, and every rank drops its maps instead of exchanging
        // into the wrong slots.
        SplitLattice c(false);
        DomainCommGhost comm(&c.domain, nullptr, nullptr);
        comm.setLattice(&c.nodes, &c.springs, &c.clusters);
        EXPECT_FALSE(comm.buildGhostMaps(nullptr));
        const std::string text = comm.errorMessage().toStdString();
        if (c.right)
            EXPECT_EQ(text, QStringLiteral("DomainInterCommunicatorGhostNodes :error: rank %1 received node id %2 from "
                                           "rank %3, which names no node here")
                                .arg(c.me)
                                .arg(905 + 5 * c.me)
                                .arg(c.me + 1)
                                .toStdString());
        else
            EXPECT_EQ(text, QStringLiteral("DomainInterCommunicatorGhostNodes :error: rank %1 refused the ghost maps")
                                .arg(c.p - 2)
                                .toStdString());
        EXPECT_TRUE(comm.sendNodes().empty());
        EXPECT_TRUE(comm.receiveNodes().empty());
        comm.communicateNodeForces(IDomainInterComm::Forces); // no messages left to post
    }
}

// Fluid joints on the boundary springs, each 0.5 m into the box to the
// right of its face (owned there), global id 800 + the face's number. With
// oneSided, the right neighbour keeps no record of the joint on rank 0's
// right face.
struct SplitNetwork {
    SplitLattice& c;
    morvellattice::FJointArray joints;
    std::vector<std::unique_ptr<FJoint>> owned;
    std::map<int64_t, int64_t> localOf; // global id -> local id

    double face(int f) const { return -10.0 * c.p + 10.0 * (f + 1); }
    void add(int64_t global, int64_t end1, int64_t end2, double x) {
        const auto spring = std::find_if(c.owned.begin(), c.owned.end(), [&](const auto& s) {
            return s->end1() == c.localOf.at(end1) && s->end2() == c.localOf.at(end2);
        });
        ASSERT_NE(spring, c.owned.end());
        const int64_t local = int64_t(joints.size());
        owned.push_back(std::make_unique<FJoint>(local));
        owned.back()->setSpring(spring->get());
        owned.back()->position_ = DVect3(x, 0.0, -1.0);
        joints.push_back(owned.back().get());
        c.domain.addFJointId(local, global);
        localOf[global] = local;
    }
    SplitNetwork(SplitLattice& lattice, bool oneSided) : c(lattice) {
        if (c.right) add(800 + c.me, 504 + 5 * c.me, 505 + 5 * c.me, face(c.me) + 0.5);
        if (c.left && !(oneSided && c.me == 1))
            add(800 + c.me - 1, 499 + 5 * c.me, 500 + 5 * c.me, face(c.me - 1) + 0.5);
    }
};

TEST(DomainCommGhost, buildMapsTheFluidJointsOfTheNetworkAndTheirPressureCrosses) {
    SplitLattice c;
    ASSERT_TRUE(c.domain.isInitialized()) << c.domain.errorText().toStdString();
    SplitNetwork net(c, false);
    DomainCommGhost comm(&c.domain, nullptr, nullptr);
    comm.setLattice(&c.nodes, &c.springs, &c.clusters);
    comm.setFluidNetwork(&net.joints, nullptr);
    ASSERT_TRUE(comm.buildGhostMaps(nullptr)) << comm.errorMessage().toStdString();

    const morvelxd::FJointCommGhost* fj = comm.fjointComm();
    ASSERT_NE(nullptr, fj);
    using Key = morvelxd::FJointCommGhost::Key;
    QList<Key> sends, receives;
    if (c.left) sends << Key(c.me - 1, 800 + c.me - 1);
    if (c.right) receives << Key(c.me + 1, 800 + c.me);
    EXPECT_EQ(sends, fj->sendMap().keys());
    EXPECT_EQ(receives, fj->receiveMap().keys());

    // The owner's pressure reaches its copy, and only the copy changes.
    for (const auto& [g, local] : net.localOf) {
        FJoint& j = *net.joints[size_t(local)];
        j.pressure_ = c.domain.rankOfPoint(j.getLocation()) == c.me ? 1.0e6 + g : -1.0;
    }
    comm.communicateFJPressure();
    for (const auto& [g, local] : net.localOf)
        EXPECT_EQ(1.0e6 + g, net.joints[size_t(local)]->pressure_) << "joint " << g;
}

TEST(DomainCommGhost, aJointMappedOnOneSideOnlyIsRefusedOnEveryRank) {
    SplitLattice c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    SplitNetwork net(c, true);
    DomainCommGhost comm(&c.domain, nullptr, nullptr);
    comm.setLattice(&c.nodes, &c.springs, &c.clusters);
    comm.setFluidNetwork(&net.joints, nullptr);
    EXPECT_FALSE(comm.buildGhostMaps(nullptr));
    const std::string text = comm.errorMessage().toStdString();
    if (c.me == 0)
        EXPECT_EQ(text, "DomainInterCommunicatorGhostNodes :error: rank 0 expects 1 fluid-joint slots from rank 1, "
                        "which sends 0");
    else
        EXPECT_EQ(text, "DomainInterCommunicatorGhostNodes :error: rank 0 refused the ghost maps");
    // Every map is empty on every rank: no exchange can post into a stale slot.
    EXPECT_TRUE(comm.sendNodes().empty());
    EXPECT_TRUE(comm.fjointComm()->sendMap().isEmpty());
    EXPECT_TRUE(comm.fjointComm()->receiveMap().isEmpty());
    comm.communicateFJ();
}

} // namespace
