// The sub-lattice ghost exchange under mpirun on a split along x: the maps
// that boundary springs create, the ghost flags, the adds that are refused,
// removal, and the exchange of force and moment sums and intact-spring
// counts from each node's owner to its copies.
#include "SplitRunTestSupport.h"

#include "decomposition/DomainCommGhost.h"
#include "decomposition/MPIDomainSimple.h"
#include "decomposition/SBCommGhost.h"

#include "core/NodeArray.h"
#include "core/NodeSB.h"
#include "core/SpringSB.h"

#include "core/SpringList.h"
#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

using morvellattice::NodeSB;
using morvellattice::SpringSB;
using morvelxd::DomainCommGhost;
using morvelxd::MPIDomainSimple;
using morvelxd::SBCommGhost;
using splittest::worldRank;
using splittest::worldSize;

namespace {

// Boxes 10 m wide along x, one per rank. Chain node i sits at x(i), five per
// box (global id 500 + i); the first chain node of every box but the first
// has a twin at y = 1 (global id 900 + i). This rank holds its own nodes,
// the neighbours' nodes next to its faces, and one node beyond the right
// neighbour's face node (the far end of a spring that is not this rank's).
struct SplitChain {
    int p = worldSize();
    int me = worldRank();
    bool left = me > 0;
    bool right = me + 1 < p;
    MPIDomainSimple domain{p, 1, 1, 10.0 * p, 4.0, 2.0};
    std::vector<std::unique_ptr<NodeSB>> owned;
    std::vector<std::unique_ptr<SpringSB>> springs;
    morvellattice::NodeArray nodes;
    std::map<int64_t, int64_t> localOf; // global id -> local id
    SpringSB* foreignSpring = nullptr;
    int64_t farNode = -1;

    double x(int i) const { return -10.0 * p + 1.0 + 2.0 * i; }
    void addNode(int64_t global, double at, double y) {
        owned.push_back(std::make_unique<NodeSB>());
        owned.back()->pos() = DVect3(at, y, -1.0);
        owned.back()->flag_ = 1;
        nodes.push_back(owned.back().get());
        const int64_t local = int64_t(nodes.size()) - 1;
        domain.addNodeSBId(local, global);
        localOf[global] = local;
    }
    SpringSB* link(int64_t a, int64_t b) {
        springs.push_back(std::make_unique<SpringSB>());
        SpringSB* s = springs.back().get();
        s->setEnd1(localOf.at(a));
        s->setEnd2(localOf.at(b));
        s->id_ = int64_t(springs.size()) - 1;
        return s;
    }

    SplitChain() {
        if (right) { // listed first so that local and global order differ
            addNode(505 + 5 * me, x(5 * me + 5), 0.0);
            addNode(905 + 5 * me, x(5 * me + 5), 1.0);
            addNode(506 + 5 * me, x(5 * me + 6), 0.0);
            farNode = localOf.at(506 + 5 * me);
        }
        for (int i = 5 * me; i < 5 * me + 5; ++i)
            addNode(500 + i, x(i), 0.0);
        if (left) {
            addNode(900 + 5 * me, x(5 * me), 1.0);
            addNode(499 + 5 * me, x(5 * me - 1), 0.0);
        }
        domain.setSubLatticeNodes(&nodes);
        for (int i = 5 * me; i < 5 * me + 4; ++i)
            link(500 + i, 500 + i + 1);
        if (left) {
            link(499 + 5 * me, 500 + 5 * me);
            link(900 + 5 * me, 499 + 5 * me); // the owned end second
        }
        if (right) {
            link(504 + 5 * me, 505 + 5 * me);
            link(504 + 5 * me, 905 + 5 * me); // the same own node again
            foreignSpring = link(505 + 5 * me, 506 + 5 * me);
        }
    }
};

} // namespace

TEST(SBCommGhost, boundarySpringsMapEachOwnEndOncePerNeighbourAndClearTheFlagsTheyNeed) {
    SplitChain c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    ASSERT_TRUE(c.domain.isInitialized()) << c.domain.errorText().toStdString();
    SBCommGhost comm(&c.domain, &c.nodes);
    ASSERT_TRUE(comm.isValid()) << comm.errorText().toStdString();
    for (const auto& s : c.springs)
        comm.addSpringSB(s.get());
    comm.addSpringSB(nullptr);
    EXPECT_TRUE(comm.errorText().isEmpty()) << comm.errorText().toStdString();

    using Key = SBCommGhost::Key;
    QMap<Key, int64_t> send;
    QMap<Key, int64_t> receive;
    const int me = c.me;
    if (c.left) {
        send.insert(Key(me - 1, 500 + 5 * me), c.localOf.at(500 + 5 * me));
        send.insert(Key(me - 1, 900 + 5 * me), c.localOf.at(900 + 5 * me));
        receive.insert(Key(me - 1, 499 + 5 * me), c.localOf.at(499 + 5 * me));
    }
    if (c.right) {
        send.insert(Key(me + 1, 504 + 5 * me), c.localOf.at(504 + 5 * me));
        receive.insert(Key(me + 1, 505 + 5 * me), c.localOf.at(505 + 5 * me));
        receive.insert(Key(me + 1, 905 + 5 * me), c.localOf.at(905 + 5 * me));
    }
    EXPECT_EQ(comm.sendMap(), send);
    EXPECT_EQ(comm.receiveMap(), receive);
    for (const int r : {me - 1, me + 1}) {
        if (r < 0 || r >= c.p) continue;
        EXPECT_EQ(comm.nodeSend()[r].size(), size_t(r < me ? 2 : 1)) << "to " << r;
        EXPECT_EQ(comm.nodeReceive()[r].size(), size_t(r < me ? 1 : 2)) << "from " << r;
    }
    EXPECT_EQ(comm.nodeSend().size(), comm.nodeReceive().size());

    // Flags: only the far node stays a ghost; only the foreign spring is one.
    for (size_t n = 0; n < c.nodes.size(); ++n)
        EXPECT_EQ(int(static_cast<NodeSB*>(c.nodes[n])->flag_), int64_t(n) == c.farNode ? 1 : 0) << "node " << n;
    for (const auto& s : c.springs)
        EXPECT_EQ(int(s->flag_), s.get() == c.foreignSpring ? 1 : 0) << "spring " << s->id_;

    // The lists follow the maps: per rank in ascending global id, counters
    // from 0.
    comm.updateSendMultiMap();
    comm.updatReceiveMultiMap();
    auto expectList = [&](const SBCommGhost::BuffSBMapMulti& list, const QMap<Key, int64_t>& map) {
        ASSERT_EQ(list.size(), size_t(map.size()));
        size_t k = 0;
        std::map<int32_t, int32_t> next;
        for (auto it = map.constBegin(); it != map.constEnd(); ++it, ++k) {
            EXPECT_EQ(list[k].rank, it.key().first);
            EXPECT_EQ(list[k].counter, next[it.key().first]++);
            EXPECT_EQ(list[k].pointer, c.nodes[size_t(it.value())]);
        }
    };
    expectList(comm.sendMultiMap(), send);
    expectList(comm.receiveMultiMap(), receive);

    comm.clearMaps();
    EXPECT_TRUE(comm.sendMap().isEmpty());
    EXPECT_TRUE(comm.nodeReceive().isEmpty());
    EXPECT_EQ(comm.sendMultiMap().size(), size_t(send.size())) << "the lists wait for the next update";
}

// Every copy takes its owner's sums and count exactly; nodes nobody sends
// keep theirs. Inline and on a pool of three threads.
TEST(SBCommGhost, exchangeCopiesTheOwnersSumsAndCountsIntoTheReceivedNodes) {
    for (const uint32_t threads : {0u, 3u}) {
        SCOPED_TRACE(threads);
        SplitChain c;
        if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
        SBCommGhost comm(&c.domain, &c.nodes);
        for (const auto& s : c.springs)
            comm.addSpringSB(s.get());
        comm.updateSendMultiMap();
        comm.updatReceiveMultiMap();
        // Own nodes carry values made from their global id, copies -1.
        for (size_t n = 0; n < c.nodes.size(); ++n) {
            NodeSB* node = static_cast<NodeSB*>(c.nodes[n]);
            const bool own = c.domain.isIn(node, nullptr, nullptr) == 1;
            const double g = double(c.domain.nodeSBGlobalId(int64_t(n)));
            for (int a = 0; a < 3; ++a) {
                node->forceSum()[a].fromDouble(own ? g * (a + 1) + 0.125 : -1.0);
                node->momentSum()[a].fromDouble(own ? -g / (a + 3) : -1.0);
            }
            node->connectionCount() = own ? int32_t(g) % 13 : -1;
        }
        std::unique_ptr<morvel::ThreadPool> pool;
        if (threads) pool = std::make_unique<morvel::ThreadPool>(threads);
        comm.communicate(pool.get());
        for (size_t n = 0; n < c.nodes.size(); ++n) {
            NodeSB* node = static_cast<NodeSB*>(c.nodes[n]);
            const bool has = c.domain.isIn(node, nullptr, nullptr) == 1 || int64_t(n) != c.farNode;
            const double g = double(c.domain.nodeSBGlobalId(int64_t(n)));
            for (int a = 0; a < 3; ++a) {
                EXPECT_EQ(node->forceSum()[a].toDouble(), has ? g * (a + 1) + 0.125 : -1.0) << "node " << g;
                EXPECT_EQ(node->momentSum()[a].toDouble(), has ? -g / (a + 3) : -1.0) << "node " << g;
            }
            EXPECT_EQ(node->connectionCount(), has ? int32_t(g) % 13 : -1) << "node " << g;
        }
    }
}

// Refused adds leave the maps and buffers as they were and say why; a
// repeated entry is ignored; removal drops a node's slots once.
TEST(SBCommGhost, refusedAddsAndRemovalKeepBuffersInStepWithTheMaps) {
    SplitChain c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    const int other = c.me == 0 ? 1 : 0;
    SBCommGhost comm(&c.domain, &c.nodes);
    const int64_t own = c.localOf.at(500 + 5 * c.me);
    c.nodes.push_back(c.owned.front().get()); // a local id without global id
    const int64_t noId = int64_t(c.nodes.size()) - 1;
    struct Case {
        const char* what;
        bool send;
        int32_t rank;
        int64_t local;
        QString text;
    };
    const QString me = QString::number(c.me);
    const std::vector<Case> cases = {
        {"no global id", true, other, noId,
         QStringLiteral("SBCommGhost::addToBoundarySendMap :NodeSB local id%1 has no global id").arg(noId)},
        {"no global id", false, other, noId,
         QStringLiteral("SBCommGhost::addToBoundaryReceiveMap :NodeSB local id%1 has no global id").arg(noId)},
        {"own rank", true, c.me, own, "SBCommGhost::addToBoundarySendMap : wrong rank supplied rank =" + me + "."},
        {"no rank", false, -1, own,
         QStringLiteral("SBCommGhost::addToBoundaryReceiveMap : wrong rank supplied rank =-1.")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.send)
            comm.addToBoundarySendMap(k.rank, k.local);
        else
            comm.addToBoundaryReceiveMap(k.rank, k.local);
        EXPECT_EQ(comm.errorText(), k.text);
        EXPECT_TRUE(comm.sendMap().isEmpty());
        EXPECT_TRUE(comm.receiveMap().isEmpty());
        EXPECT_TRUE(comm.nodeSend().isEmpty());
        EXPECT_TRUE(comm.nodeReceive().isEmpty());
    }

    const int64_t second = c.localOf.at(501 + 5 * c.me);
    comm.addToBoundarySendMap(other, own);
    comm.addToBoundarySendMap(other, own);
    comm.addToBoundarySendMap(other, second);
    comm.addToBoundaryReceiveMap(other, own);
    EXPECT_EQ(comm.sendMap().size(), 2);
    EXPECT_EQ(comm.nodeSend()[other].size(), 2u);
    comm.removeNodeSB(own);
    EXPECT_EQ(comm.sendMap().keys(), QList<SBCommGhost::Key>{SBCommGhost::Key(other, 501 + 5 * c.me)});
    EXPECT_TRUE(comm.receiveMap().isEmpty());
    EXPECT_EQ(comm.nodeSend()[other].size(), 1u);
    EXPECT_EQ(comm.nodeReceive()[other].size(), 0u);
    comm.removeNodeSB(own);
    EXPECT_EQ(comm.sendMap().size(), 1);
    EXPECT_EQ(comm.nodeSend()[other].size(), 1u);

    // An entry outside the node array at update time.
    while (c.nodes.size() > size_t(second))
        c.nodes.pop_back();
    EXPECT_THROW(comm.updateSendMultiMap(), std::out_of_range);

    SBCommGhost none(nullptr, &c.nodes);
    EXPECT_EQ(none.errorText(), QStringLiteral("SBCommGhost constructor : domain pointer is NULL"));
    none.addToBoundarySendMap(other, own);
    EXPECT_TRUE(none.sendMap().isEmpty());
}

// A receive that comes short of its buffer is an error on the receiving
// rank, not stale slots; the sender completes.
TEST(SBCommGhost, aShortMessageIsRefusedByTheReceiver) {
    SplitChain c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    SBCommGhost comm(&c.domain, &c.nodes);
    const int64_t own = c.localOf.at(500 + 5 * c.me);
    if (c.me == 0) {
        comm.addToBoundaryReceiveMap(1, c.localOf.at(505));
        comm.addToBoundaryReceiveMap(1, c.localOf.at(905));
        comm.addToBoundarySendMap(1, own);
    } else if (c.me == 1) {
        comm.addToBoundaryReceiveMap(0, c.localOf.at(504));
        comm.addToBoundarySendMap(0, own);
    }
    comm.updateSendMultiMap();
    comm.updatReceiveMultiMap();
    if (c.me == 0) {
        try {
            comm.communicate(nullptr);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), "SBCommGhost::communicate: rank 0 expected 112 bytes from rank 1 and received 56 "
                                   "(MPI code 0)");
        }
    } else {
        EXPECT_NO_THROW(comm.communicate(nullptr));
    }
}

// The ghost-node communicator's build maps an active sub-lattice from its
// grid: every node starts as a ghost, and each zone's springs in turn make
// the entries and clear the flags of what this rank owns or receives. The
// grid set on the communicator brings its node list, also to one made
// without one (as the facade makes it, before any sub-lattice exists).
class SBCommGhostGrid : public ::testing::TestWithParam<bool> {};

TEST_P(SBCommGhostGrid, theGhostMapBuildTakesEveryZoneSpringOfTheGrid) {
    const bool madeWithNodes = GetParam();
    SplitChain c;
    if (c.p < 2) GTEST_SKIP() << "a split needs two processes";
    morvellattice::GridSB grid;
    for (auto& n : c.owned) {
        n->flag_ = 0; // the build sets them
        grid.nodes().push_back(n.release());
    }
    c.domain.setSubLatticeNodes(&grid.nodes());
    // Two zones, the springs dealt out between them; the grid owns both.
    for (int z = 0; z < 2; ++z)
        grid.zones().push_back(new morvellattice::ZoneSB(&grid));
    for (size_t k = 0; k < c.springs.size(); ++k) {
        c.springs[k]->flag_ = 1; // the build clears them
        grid.zones()[k % 2]->springs().push_back(c.springs[k].release());
    }
    morvellattice::NodeArray latticeNodes;
    morvellattice::SpringList latticeSprings;
    DomainCommGhost comm(&c.domain, nullptr, madeWithNodes ? &grid.nodes() : nullptr);
    comm.setLattice(&latticeNodes, &latticeSprings, nullptr);
    comm.setSubLatticeGrid(&grid);
    ASSERT_EQ(comm.sbComm()->elements(), &grid.nodes());
    const double margin = 0.5;
    ASSERT_TRUE(comm.buildGhostMaps(&margin)) << comm.errorMessage().toStdString();

    using Key = SBCommGhost::Key;
    QList<Key> send, receive;
    const int me = c.me;
    if (c.left) {
        send << Key(me - 1, 500 + 5 * me) << Key(me - 1, 900 + 5 * me);
        receive << Key(me - 1, 499 + 5 * me);
    }
    if (c.right) {
        send << Key(me + 1, 504 + 5 * me);
        receive << Key(me + 1, 505 + 5 * me) << Key(me + 1, 905 + 5 * me);
    }
    EXPECT_EQ(comm.sbComm()->sendMap().keys(), send);
    EXPECT_EQ(comm.sbComm()->receiveMap().keys(), receive);
    EXPECT_EQ(comm.sbComm()->sendMultiMap().size(), size_t(send.size())); // the lists follow the maps
    for (size_t n = 0; n < grid.nodes().size(); ++n)
        EXPECT_EQ(int(static_cast<NodeSB*>(grid.nodes()[n])->flag_), int64_t(n) == c.farNode ? 1 : 0) << "node " << n;
    for (int z = 0; z < 2; ++z)
        for (const morvellattice::ISpring* s : grid.zones()[size_t(z)]->springs())
            EXPECT_EQ(int(static_cast<const SpringSB*>(s)->flag_), s == c.foreignSpring ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Made, SBCommGhostGrid, ::testing::Bool());
