// The lattice shrink under mpirun on a split along x: which nodes and
// springs a rank keeps and in what order, the rewritten end indices, ids
// and id tables, the counters, rank 0's report, and refusals that leave
// the lattice as it was.
#include "SplitRunTestSupport.h"

#include "decomposition/MPIDomainSimple.h"

#include "core/Node.h"
#include "core/NodeArray.h"
#include "core/NodeSB.h"
#include "core/SpringList.h"
#include "core/SpringML.h"
#include "core/SpringSB.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FJointCellSpace.h"
#include "fluid/FJointGroup.h"
#include "fluid/FluidJoint.h"
#include "fluid/FluidNetworkBuilder.h"
#include "fluid/Pipe.h"
#include "sublattice/GridSB.h"
#include "sublattice/ZoneSB.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

using morvellattice::Clust;
using morvellattice::FJgroup;
using morvellattice::FJoint;
using morvellattice::FJointCellSpace;
using morvellattice::FluidJoint;
using morvellattice::GridSB;
using morvellattice::IFJoint;
using morvellattice::Node;
using morvellattice::NodeArray;
using morvellattice::NodeSB;
using morvellattice::Pipe;
using morvellattice::SpringList;
using morvellattice::SpringML;
using morvellattice::SpringSB;
using morvellattice::ZoneSB;
using morvelxd::MPIDomainSimple;
using morvelxd::SpringSBLocation;
using splittest::worldRank;
using splittest::worldSize;

namespace {

// Boxes 10 m wide along x, box r from x = -10p + 10r. A chain of nodes at
// x = -10p + 1 + 2i (five per box) joined by springs (i, i + 1); the spring
// between the last node of a box and the first of the next crosses their
// face. What lattice generation leaves a rank: the nodes of its box and its
// neighbours', two lonely nodes of its own (the second with state bit 30)
// and one of a neighbour, its inner and boundary springs and, with a
// margin, the neighbours' springs next to its faces. Ids: node 100 + its
// input index, spring 1000 + its input index.
struct Chain {
    Chain(int p, int me, bool ghosts) : p(p), me(me) {
        first = std::max(0, me - 1) * 5;
        last = std::min(p - 1, me + 1) * 5 + 4;
        for (int i = first; i <= last; ++i)
            add(chainX(i), 0.0);
        lonely = add(chainX(5 * me + 2), 1.0);
        kept = add(chainX(5 * me + 3), 1.0);
        nodes[size_t(kept)]->state() |= Node::bit(30);
        if (me + 1 < p) add(chainX(5 * me + 7), 1.0);
        // Input order: ghosts and boundary springs around the inner ones.
        if (me + 1 < p && ghosts) link(5 * me + 5, 5 * me + 6);
        if (me + 1 < p) link(5 * me + 4, 5 * me + 5);
        for (int i = 5 * me; i < 5 * me + 4; ++i)
            link(i, i + 1);
        if (me > 0) link(5 * me - 1, 5 * me);
        if (me > 0 && ghosts) link(5 * me - 2, 5 * me - 1);
    }
    ~Chain() {
        for (Node* n : nodes)
            delete n;
        for (SpringML* s : all)
            delete s;
    }
    double chainX(int i) const { return -10.0 * p + 1.0 + 2.0 * i; }
    int add(double x, double y) {
        nodes.push_back(new Node);
        nodes.back()->pos() = DVect3(x, y, -1.0);
        return int(nodes.size()) - 1;
    }
    void link(int i, int j) {
        all.push_back(new SpringML);
        all.back()->setEnd1(i - first);
        all.back()->setEnd2(j - first);
        springs.push_back(all.back());
    }
    void registerIds(MPIDomainSimple& d) const {
        for (size_t n = 0; n < nodes.size(); ++n)
            d.addNodeId(int64_t(n), 100 + int64_t(n));
        for (size_t s = 0; s < springs.size(); ++s)
            d.addSpringId(int64_t(s), 1000 + int64_t(s));
    }
    std::vector<double> nodeXs() const {
        std::vector<double> xs;
        for (const Node* n : nodes)
            xs.push_back(n->pos().x());
        return xs;
    }

    int p, me, first, last, lonely, kept;
    NodeArray nodes;
    SpringList springs;
    std::vector<SpringML*> all;
};

} // namespace

TEST(MPIDomainShrink, keepsOwnBoundaryAndGhostEntitiesInTheirOrder) {
    const int p = worldSize();
    if (p < 2) GTEST_SKIP() << "a split needs two processes";
    const int me = worldRank();
    const bool left = me > 0;
    const bool right = me + 1 < p;
    for (const double margin : {4.0, 0.0}) {
        SCOPED_TRACE(margin);
        const bool ghosts = margin != 0.0;
        MPIDomainSimple d(p, 1, 1, 10.0 * p, 4.0, 2.0);
        ASSERT_TRUE(d.isInitialized()) << d.errorText().toStdString();
        Chain c(p, me, ghosts);
        c.registerIds(d);
        const std::vector<double> inputX = c.nodeXs();
        const int lonelyIndex = c.lonely;
        d.setRealSpringCount(5 * p - 1);
        d.setRealNodeCount(6 * p);

        testing::internal::CaptureStdout();
        d.shrinkLattice(c.nodes, c.springs, margin, 0.0, false);
        const std::string printed = testing::internal::GetCapturedStdout();

        // Nodes: own ends (those of the boundary springs last), the other
        // ends of boundary springs with the flagged lonely node, then the
        // ends of the ghost springs; each group and part in input order (the
        // springs list the right boundary spring first).
        auto x = [&](int i) { return c.chainX(i); };
        std::vector<double> expected;
        const auto endsBoundary = [&](int i) { return (left && i == 5 * me) || (right && i == 5 * me + 4); };
        for (const bool boundary : {false, true})
            for (int i = 5 * me; i < 5 * me + 5; ++i)
                if (endsBoundary(i) == boundary) expected.push_back(x(i));
        const int64_t own = int64_t(expected.size());
        if (left) expected.push_back(x(5 * me - 1));
        if (right) expected.push_back(x(5 * me + 5));
        expected.push_back(x(5 * me + 3)); // the flagged lonely node (y = 1)
        const int64_t local = int64_t(expected.size());
        if (left && ghosts) expected.push_back(x(5 * me - 2));
        if (right && ghosts) expected.push_back(x(5 * me + 6));
        EXPECT_EQ(c.nodeXs(), expected);
        EXPECT_EQ(d.ownNodeCount(), own);
        EXPECT_EQ(d.localNodeCount(), local);
        // Ghost copies are the nodes beyond the local ones: the other ends of
        // boundary springs and the flagged own node are computed here.
        for (size_t i = 0; i < c.nodes.size(); ++i)
            EXPECT_EQ(c.nodes.isGhost(c.nodes.cbegin() + ptrdiff_t(i)), int64_t(i) >= local) << i;
        EXPECT_EQ(c.nodes[size_t(local - 1)]->pos().y(), 1.0);

        // Springs: inner and boundary ones in input order, then the ghosts;
        // ids are positions, ends the new node indices.
        std::vector<std::pair<int, int>> springEnds;
        if (right) springEnds.push_back({5 * me + 4, 5 * me + 5});
        for (int i = 5 * me; i < 5 * me + 4; ++i)
            springEnds.push_back({i, i + 1});
        if (left) springEnds.push_back({5 * me - 1, 5 * me});
        const int64_t localSprings = int64_t(springEnds.size());
        if (right && ghosts) springEnds.push_back({5 * me + 5, 5 * me + 6});
        if (left && ghosts) springEnds.push_back({5 * me - 2, 5 * me - 1});
        ASSERT_EQ(c.springs.size(), springEnds.size());
        EXPECT_EQ(d.localSpringCount(), localSprings);
        for (size_t s = 0; s < springEnds.size(); ++s) {
            SCOPED_TRACE(s);
            const SpringML* spring = c.springs[s];
            EXPECT_EQ(spring->idRef(), int64_t(s));
            EXPECT_EQ(c.nodes[size_t(spring->end1())]->pos().x(), x(springEnds[s].first));
            EXPECT_EQ(c.nodes[size_t(spring->end2())]->pos().x(), x(springEnds[s].second));
        }

        // Id tables: every kept node under its new index with its old id,
        // the dropped lonely node gone; springs alike.
        for (size_t n = 0; n < c.nodes.size(); ++n) {
            const int64_t id = d.nodeGlobalId(int64_t(n));
            ASSERT_GE(id, 100);
            EXPECT_EQ(inputX[size_t(id - 100)], c.nodes[n]->pos().x());
            EXPECT_EQ(d.nodeLocalIndex(id), int64_t(n));
        }
        EXPECT_EQ(d.nodeLocalIndex(100 + lonelyIndex), -1);
        EXPECT_EQ(d.nodeGlobalId(int64_t(c.nodes.size())), -1);
        const int64_t firstInner = right && ghosts ? 2 : right ? 1 : 0; // input index of spring (5me, 5me+1)
        EXPECT_EQ(d.springGlobalId(right ? 1 : 0), 1000 + firstInner);
        EXPECT_EQ(d.springLocalIndex(1000 + firstInner), right ? 1 : 0);

        // Rank 0's report: sums over ranks, percentages multiplied first.
        const int64_t realSprings = 5 * p - 1;
        const int64_t realNodes = 6 * p;
        const int64_t boundaries = 2 * (p - 1); // neighbour count summed over ranks
        const int64_t total = 4 * p + boundaries + (ghosts ? boundaries : 0);
        const int64_t totalLocal = 4 * p + boundaries;
        const int64_t nodesTotal = 6 * p + boundaries + (ghosts ? boundaries : 0);
        const int64_t nodesLocal = 6 * p + boundaries;
        std::ostringstream report;
        report << "\n Number of real springs = " << realSprings << ",   number of real Nodes = " << realNodes << ".\n"
               << " Total springs       = " << total
               << ",  total (+epsilon) springs: (total-real)/real = " << (total - realSprings) * 100 / realSprings
               << " % .\n"
               << " Total local springs (+boundary)       = " << totalLocal
               << ",  total local springs (+boundary): (total_local-real)/real = "
               << (totalLocal - realSprings) * 100 / realSprings << " % .\n"
               << " Total Nodes         = " << nodesTotal
               << ",        Nodes R:(total-real)/real = " << (nodesTotal - realNodes) * 100 / realNodes
               << " % ,   Total extra = " << nodesTotal - realNodes << ".\n"
               << " total Local Nodes (+ghosts)       = " << nodesLocal
               << ",        Nodes R:(total_local_nodes-real)/real = " << (nodesLocal - realNodes) * 100 / realNodes
               << " % ,   Total ghosts = " << nodesLocal - realNodes << ".\n";
        EXPECT_EQ(printed, me == 0 ? report.str() : std::string());
        // With two ranks and ghosts the spring excess is 3 of 9: 33 %, not
        // the 0 % of a quotient taken before the multiplication.
        if (p == 2 && ghosts && me == 0) {
            EXPECT_NE(printed.find("= 33 % ."), std::string::npos);
        }
    }
}

TEST(MPIDomainShrink, aRefusedShrinkLeavesTheLatticeAsItWas) {
    const int p = worldSize();
    if (p < 2) GTEST_SKIP() << "a split needs two processes";
    const int me = worldRank();
    struct Case {
        const char* what;
        bool farSpring;    // else an end index beyond the nodes
        bool lastRankOnly; // the other ranks' lattices are sound
        std::string message;
    } cases[] = {
        {"a spring of no class", true, false, "MPIDomainSimple::shrink: error: Never should gone here"},
        {"an end outside the nodes", false, false, "spring"},
        {"a spring of no class on the last rank", true, true, "MPIDomainSimple::shrink: error: Never should gone here"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        MPIDomainSimple d(p, 1, 1, 10.0 * p, 4.0, 2.0);
        ASSERT_TRUE(d.isInitialized()) << d.errorText().toStdString();
        Chain c(p, me, false);
        const bool sound = k.lastRankOnly && me + 1 < p;
        if (sound) {
            // No rank waits for the refusing one in the report's sums.
        } else if (k.farSpring) {
            // Two nodes in a box that is neither this rank's nor a neighbour's
            // side of a face: far beyond the model along y is outside every box.
            const int a = c.add(c.chainX(5 * me + 1), 50.0);
            const int b = c.add(c.chainX(5 * me + 2), 50.0);
            c.link(a + c.first, b + c.first);
        } else {
            c.link(5 * me, 5 * me + 1);
            c.springs[c.springs.size() - 1]->setEnd2(int64_t(c.nodes.size()) + 3);
        }
        c.registerIds(d);
        const std::vector<double> xs = c.nodeXs();
        std::vector<std::pair<int64_t, int64_t>> ends;
        for (const SpringML* s : c.springs)
            ends.push_back({s->end1(), s->end2()});

        std::string message = "no error";
        try {
            d.shrinkLattice(c.nodes, c.springs, 4.0, 0.0, false);
        } catch (const Exception& e) {
            message = e.what();
        }
        EXPECT_EQ(message.rfind(sound ? "MPIDomainSimple::shrink: refused on another rank" : k.message, 0), 0u)
            << message;
        EXPECT_EQ(c.nodeXs(), xs);
        ASSERT_EQ(c.springs.size(), ends.size());
        for (size_t s = 0; s < ends.size(); ++s) {
            EXPECT_EQ(c.springs[s]->end1(), ends[s].first);
            EXPECT_EQ(c.springs[s]->end2(), ends[s].second);
        }
        EXPECT_EQ(d.nodeGlobalId(int64_t(xs.size()) - 1), 100 + int64_t(xs.size()) - 1);
        EXPECT_EQ(d.ownNodeCount(), 0);
        EXPECT_EQ(d.localSpringCount(), 0);
    }
}

// The sub-lattice grid over the whole model box, one zone per process box,
// holding the chain of the lattice test as sub-lattice nodes (id 500 + input
// index) and springs, each spring in the zone of its midpoint (a spring on a
// face in the upper zone), plus a node of the right neighbour 0.5 m beyond
// this rank's box; every node's contact list follows it.
TEST(MPIDomainShrink, subLatticeKeepsOwnSpringsFirstAndTheEndsTheyNeed) {
    const int p = worldSize();
    if (p < 2) GTEST_SKIP() << "a split needs two processes";
    const int me = worldRank();
    const bool left = me > 0;
    const bool right = me + 1 < p;
    auto x = [&](int i) { return -10.0 * p + 1.0 + 2.0 * i; };
    for (const double margin : {0.75, 0.0}) {
        SCOPED_TRACE(margin);
        MPIDomainSimple d(p, 1, 1, 10.0 * p, 4.0, 2.0);
        ASSERT_TRUE(d.isInitialized()) << d.errorText().toStdString();
        GridSB grid;
        grid.createZones(DCube(DVect3(-10.0 * p, -2.0, -2.0), DVect3(0.0, 2.0, 0.0)), 10.0, nullptr);
        ASSERT_EQ(grid.zoneCount(), p);
        const int first = std::max(0, me - 1) * 5;
        const int last = std::min(p - 1, me + 1) * 5 + 4;
        auto addNode = [&](double at, double y) {
            NodeSB* n = new NodeSB;
            n->pos() = DVect3(at, y, -1.0);
            grid.nodes().push_back(n);
            grid.zoneSB(grid.findZoneIndex(n->pos()))->nodeIndices().push_back(int32_t(grid.nodes().size()) - 1);
        };
        for (int i = first; i <= last; ++i)
            addNode(x(i), 0.0);
        if (right) addNode(-10.0 * p + 10.0 * (me + 1) + 0.5, 1.0);
        for (size_t n = 0; n < grid.nodes().size(); ++n)
            d.addNodeSBId(int64_t(n), 500 + int64_t(n));
        std::vector<SpringSB*> dropped;
        auto link = [&](int i, int j) {
            SpringSB* s = new SpringSB;
            s->setEnd1(i - first);
            s->setEnd2(j - first);
            ZoneSB* zone = grid.zoneSB(grid.findZoneIndex(DVect3(0.5 * (x(i) + x(j)), 0.0, -1.0)));
            d.addSpringSBId(SpringSBLocation{zone->index(), int32_t(zone->springs().size())},
                            700 + 10 * int64_t(i) + (j - i));
            zone->springs().push_back(s);
            return s;
        };
        if (left) link(5 * me - 1, 5 * me); // first in this rank's zone
        for (int i = 5 * me; i < 5 * me + 4; ++i)
            link(i, i + 1);
        if (right) {
            link(5 * me + 4, 5 * me + 5);
            dropped.push_back(link(5 * me + 5, 5 * me + 6)); // the neighbour's own spring
        }
        d.setRealNodeSBCount(5 * p);
        // Contacts of every node with the nodes before and after it in the
        // input (area 1000 self + other), its flag the parity of its index.
        const size_t before = grid.nodes().size();
        grid.connectivity().resize(before);
        for (size_t n = 0; n < before; ++n) {
            grid.connectivity()[n].flag = uint8_t(n % 2);
            for (const size_t other : {n - 1, n + 1})
                if (other < before) {
                    morvellattice::ConnectivityPoint point;
                    point.other = other;
                    point.area = 1000.0 * double(n) + double(other);
                    grid.connectivity()[n].points.push_back(point);
                }
        }

        testing::internal::CaptureStdout();
        d.shrinkSubLattice(grid, margin);
        const std::string printed = testing::internal::GetCapturedStdout();

        // Nodes: own, the other ends of boundary springs by zone, then the
        // nodes within the margin.
        std::vector<double> expected;
        for (int i = 5 * me; i < 5 * me + 5; ++i)
            expected.push_back(x(i));
        if (left) expected.push_back(x(5 * me - 1));
        if (right) expected.push_back(x(5 * me + 5));
        if (right && margin != 0.0) expected.push_back(-10.0 * p + 10.0 * (me + 1) + 0.5);
        std::vector<double> xs;
        for (const morvellattice::Node* n : grid.nodes())
            xs.push_back(n->pos().x());
        EXPECT_EQ(xs, expected);
        EXPECT_EQ(d.ownNodeSBCount(), 5);
        EXPECT_EQ(d.localNodeSBCount(), 5 + int(left) + int(right));
        for (size_t n = 0; n < grid.nodes().size(); ++n) {
            const int64_t id = d.nodeSBGlobalId(int64_t(n));
            ASSERT_GE(id, 500);
            EXPECT_EQ(d.nodeSBLocalIndex(id), int64_t(n));
        }

        // Each kept node keeps its contacts with kept nodes, by their new
        // indices, and its flag.
        ASSERT_EQ(grid.connectivity().size(), grid.nodes().size());
        for (size_t n = 0; n < grid.nodes().size(); ++n) {
            const int64_t old = d.nodeSBGlobalId(int64_t(n)) - 500;
            EXPECT_EQ(grid.connectivity()[n].flag, uint8_t(old % 2)) << n;
            std::vector<double> areas, wantedAreas;
            for (const morvellattice::ConnectivityPoint& point : grid.connectivity()[n].points)
                areas.push_back(point.other < grid.nodes().size()
                                    ? point.area - double(d.nodeSBGlobalId(int64_t(point.other)) - 500)
                                    : -1.0);
            for (const int64_t other : {old - 1, old + 1})
                if (other >= 0 && other < int64_t(before) && d.nodeSBLocalIndex(500 + other) >= 0)
                    wantedAreas.push_back(1000.0 * double(old));
            EXPECT_EQ(areas, wantedAreas) << n;
        }

        // This rank's zone: the inner springs, then the left boundary spring;
        // the right neighbour's zone: the right boundary spring only.
        const ZoneSB* mine = grid.zoneSB(me);
        std::vector<std::pair<double, double>> ends;
        for (const morvellattice::ISpring* s : mine->springs()) {
            const SpringSB* sb = static_cast<const SpringSB*>(s);
            ends.push_back({grid.nodes()[size_t(sb->end1())]->pos().x(), grid.nodes()[size_t(sb->end2())]->pos().x()});
            EXPECT_EQ(sb->idRef(), int64_t(ends.size()) - 1);
        }
        std::vector<std::pair<double, double>> wanted;
        for (int i = 5 * me; i < 5 * me + 4; ++i)
            wanted.push_back({x(i), x(i + 1)});
        if (left) wanted.push_back({x(5 * me - 1), x(5 * me)});
        EXPECT_EQ(ends, wanted);
        EXPECT_EQ(d.springSBGlobalId(SpringSBLocation{me, 0}), 700 + 10 * (5 * me) + 1);
        if (left) {
            EXPECT_EQ(d.springSBLocation(700 + 10 * (5 * me - 1) + 1), (SpringSBLocation{me, 4}));
        }
        if (right) {
            EXPECT_EQ(grid.zoneSB(me + 1)->springs().size(), 1u);
            EXPECT_EQ(d.springSBGlobalId(SpringSBLocation{me + 1, 1}), -1);
        }
        // The zone's node list follows the new indices.
        std::vector<int32_t> ownIndices(mine->nodeIndices().begin(), mine->nodeIndices().end());
        EXPECT_EQ(ownIndices, (std::vector<int32_t>{0, 1, 2, 3, 4}));

        // 4 p inner and p - 1 boundary springs over all ranks.
        const int64_t real = 5 * p - 1;
        EXPECT_EQ(d.realSpringSBCount(), real);
        EXPECT_EQ(d.localSpringSBCount(), 4 + int(left) + int(right));
        const std::string mineLine = "After shrink for rank: " + std::to_string(me) +
                                     " SB Nodes = " + std::to_string(expected.size()) +
                                     " << Total number of SB Nodes = " + std::to_string(5 * p) + "\n";
        EXPECT_NE(printed.find(mineLine), std::string::npos) << printed;
        if (me == 0) {
            const int64_t local = 4 * p + 2 * (p - 1);
            // The check of what was kept first, then the sums.
            std::ostringstream head;
            head << " shring check started\nprintNodeSBConnectivityCheck()  --  ok on rank =0\n shring check ended\n"
                 << "\n Number of real springs SB = " << real << ",   number of real Nodes SB = " << 5 * p << ".\n"
                 << " SB: total local springs (+boundary)       = " << local
                 << ",  total local springs (+boundary): (total_local-real)/real = " << (local - real) * 100 / real
                 << " % .\n";
            EXPECT_EQ(printed.rfind(head.str(), 0), 0u) << printed;
        }
        for (SpringSB* s : dropped)
            delete s;
    }
}

TEST(MPIDomainShrink, aRefusedSubLatticeShrinkLeavesTheGridAsItWas) {
    const int p = worldSize();
    if (p < 2) GTEST_SKIP() << "a split needs two processes";
    const int me = worldRank();
    MPIDomainSimple d(p, 1, 1, 10.0 * p, 4.0, 2.0);
    ASSERT_TRUE(d.isInitialized()) << d.errorText().toStdString();
    GridSB grid;
    grid.createZones(DCube(DVect3(-10.0 * p, -2.0, -2.0), DVect3(0.0, 2.0, 0.0)), 10.0, nullptr);
    for (int k = 0; k < 2; ++k) {
        NodeSB* n = new NodeSB;
        n->pos() = DVect3(-10.0 * p + 10.0 * me + 2.0 + k, 0.0, -1.0);
        grid.nodes().push_back(n);
    }
    SpringSB* inner = new SpringSB;
    inner->setEnd1(0);
    inner->setEnd2(1);
    SpringSB* broken = new SpringSB;
    broken->setEnd1(1);
    broken->setEnd2(7); // beyond the two nodes
    grid.zoneSB(me)->springs() = {inner, broken};
    d.addNodeSBId(1, 42);

    EXPECT_ANY_THROW(d.shrinkSubLattice(grid, 0.0));
    EXPECT_EQ(grid.nodes().size(), 2u);
    EXPECT_EQ(grid.zoneSB(me)->springs().size(), 2u);
    EXPECT_EQ(inner->end2(), 1);
    EXPECT_EQ(broken->end2(), 7);
    EXPECT_EQ(d.nodeSBLocalIndex(42), 1);
    EXPECT_EQ(d.localSpringSBCount(), 0);
}

namespace {

// A fluid network on the shrunk chain, b the start of this rank's box:
// own joints A (b + 2), B (b + 4), C (b + 8) and a lonely E (b + 6); with a
// right neighbour its joints D (b + 12), F (b + 13), H (b + 11, on the
// boundary spring, no pipe), I (b + 12, on the ghost spring beyond it, no
// pipe) and G (b + 18, far, no pipe); pipes (with a margin) D-F (class
// 3), C-D (boundary) and A-B (inner). G is linked everywhere a joint can be:
// its spring, a group with A, a cluster's lists, the sink, A's upstream,
// the cell space. Joint numbers 10 + input position, pipes 30 + position;
// ids 500 + joint number, 900 + pipe number.
struct Network {
    Network(Chain& c, int p, int me, bool ghosts) : b(-10.0 * p + 10.0 * me) {
        const bool right = me + 1 < p;
        if (right) {
            G = joint(18.0, 'G');
            I = joint(12.0, 'I');
            if (ghosts) F = joint(13.0, 'F');
            D = joint(12.0, 'D');
        }
        C = joint(8.0, 'C');
        E = joint(6.0, 'E');
        B = joint(4.0, 'B');
        A = joint(2.0, 'A');
        if (right) {
            H = joint(11.0, 'H');
            H->setSpring(springBetween(c, 9.0, 11.0));
            if (ghosts) I->setSpring(springBetween(c, 11.0, 13.0));
            G->setSpring(springBetween(c, 1.0, 3.0));
            G->spring_->setFluidElement(G);
            if (ghosts) pipe(D, F); // first: the shrink moves it behind C-D in D's set
            pipe(C, D);
        }
        pipe(A, B);

        FJgroup* group = net.createGroup();
        for (FJoint* j : {A, G})
            if (j) {
                group->addMember(*j);
            }
        A->upstream_ = G;
        B->upstream_ = A;
        for (FJoint* j : {G, A})
            if (j) cluster.fJointsIn_.push_back(j);
        for (FJoint* j : {G, B})
            if (j) {
                cluster.fJointsInOut_.push_back(j);
                cluster.fluidJointSet_.insert(j);
            }
        for (FJoint* j : {G, E})
            if (j) net.sink_.joints.insert(j);
        net.cellSpace_.reset(new FJointCellSpace(net));
        net.cellSpace_->init(1.0, DVect3(b - 10.0, -5.0, -5.0), 40, 10, 10);
        net.reinsertCellSpace();
        A->stepLevel_ = 1;
        net.fileStepLevels();
    }
    FJoint* joint(double dx, char name) {
        FJoint* j = new FJoint(10 + int64_t(net.joints().size()));
        j->position_ = DVect3(b + dx, 0.0, -1.0);
        names[j] = name;
        morvellattice::FluidNetworkBuilder(net).append(j);
        return j;
    }
    void pipe(FJoint* first, FJoint* second) {
        Pipe* pipe = net.makePipe(*first, *second);
        pipe->seq_ = 30 + int64_t(net.pipes().size()) - 1;
        first->linkPipe(*pipe);
        second->linkPipe(*pipe);
    }
    SpringML* springBetween(Chain& c, double dx1, double dx2) const {
        for (size_t s = 0; s < c.springs.size(); ++s) {
            SpringML* spring = c.springs[s];
            if (c.nodes[size_t(spring->end1())]->pos().x() == b + dx1 &&
                c.nodes[size_t(spring->end2())]->pos().x() == b + dx2)
                return spring;
        }
        ADD_FAILURE() << "no spring from " << dx1 << " to " << dx2;
        return nullptr;
    }
    void registerIds(MPIDomainSimple& d) const {
        for (const FJoint* j : net.joints())
            d.addFJointId(j->seq_, 500 + j->seq_);
        for (const Pipe* pipe : net.pipes())
            d.addPipeId(pipe->seq_, 900 + pipe->seq_);
    }
    std::string jointNames() const {
        std::string s;
        for (const FJoint* j : net.joints())
            s += names.at(j);
        return s;
    }
    std::string pipeNames() const {
        std::string s;
        for (const Pipe* pipe : net.pipes())
            s += std::string(1, names.at(pipe->fjoint1_)) + names.at(pipe->fjoint2_) + ' ';
        return s;
    }

    double b;
    FluidJoint net;
    Clust cluster{nullptr, {}, 0.5, 1, false, 0, 0, 0, 0, 0, 0, {}, {}, {}, 0};
    std::map<const FJoint*, char> names;
    FJoint *A = nullptr, *B = nullptr, *C = nullptr, *D = nullptr, *E = nullptr, *F = nullptr, *G = nullptr,
           *H = nullptr, *I = nullptr;
};

std::string namesOf(const Network& n, const std::vector<FJoint*>& joints) {
    std::string s;
    for (const FJoint* j : joints)
        s += n.names.at(j);
    return s;
}

// The lattice shrink as lattice generation runs it before the fluid
// network exists, its report swallowed.
void shrinkQuietly(MPIDomainSimple& d, Chain& c, double margin) {
    testing::internal::CaptureStdout();
    d.shrinkLattice(c.nodes, c.springs, margin, 0.0, false);
    testing::internal::GetCapturedStdout();
}

// The fluid shrink on the network above, on every rank of a split of p.
void checkFluidShrink(int p, int me, double margin) {
    const bool right = me + 1 < p;
    const bool ghosts = margin != 0.0;
    MPIDomainSimple d(p, 1, 1, 10.0 * p, 4.0, 2.0);
    ASSERT_TRUE(d.isInitialized()) << d.errorText().toStdString();
    Chain c(p, me, ghosts);
    shrinkQuietly(d, c, margin);
    Network n(c, p, me, ghosts);
    n.registerIds(d);
    std::map<char, int64_t> oldSeq;
    for (const FJoint* j : n.net.joints())
        oldSeq[n.names.at(j)] = j->seq_;
    SpringML* gSpring = right ? n.G->spring_ : nullptr;
    d.setRealPipeCount(2 * p - 1);
    d.setRealFJointCount(5 * p);

    testing::internal::CaptureStdout();
    d.shrinkFluid(n.net, c.springs, {&n.cluster}, margin);
    const std::string printed = testing::internal::GetCapturedStdout();

    // Ends of the boundary then the inner pipe (own ends only), the other
    // own joint, the far end of the boundary pipe, the joint on the
    // boundary spring, then the ghost pipe's end and the joint on the
    // ghost spring. G, and without a margin F and I, are gone.
    const std::string expected = right ? (ghosts ? "CABEDHFI" : "CABEDH") : "ABCE";
    EXPECT_EQ(n.jointNames(), expected);
    EXPECT_EQ(d.ownFJointCount(), 4);
    EXPECT_EQ(d.localFJointCount(), right ? 6 : 4);
    EXPECT_EQ(n.pipeNames(), right ? (ghosts ? "CD AB DF " : "CD AB ") : "AB ");
    EXPECT_EQ(d.localPipeCount(), right ? 2 : 1);

    // Numbers are positions; pipe ends, pipe sets (by number) and ids follow.
    for (size_t j = 0; j < n.net.joints().size(); ++j) {
        const FJoint* joint = n.net.joints()[j];
        SCOPED_TRACE(n.names.at(joint));
        EXPECT_EQ(joint->seq_, int64_t(j));
        EXPECT_EQ(d.fjointGlobalId(int64_t(j)), 500 + oldSeq[n.names.at(joint)]);
        EXPECT_EQ(d.fjointLocalIndex(500 + oldSeq[n.names.at(joint)]), int64_t(j));
        int64_t last = -1;
        for (const Pipe* pipe : joint->pipes()) {
            EXPECT_GT(pipe->seq_, last);
            last = pipe->seq_;
            EXPECT_TRUE(pipe->fjoint1_ == joint || pipe->fjoint2_ == joint);
        }
    }
    for (size_t q = 0; q < n.net.pipes().size(); ++q) {
        const Pipe* pipe = n.net.pipes()[q];
        EXPECT_EQ(pipe->seq_, int64_t(q));
        EXPECT_EQ(pipe->seq1_, pipe->fjoint1_->seq_);
        EXPECT_EQ(pipe->seq2_, pipe->fjoint2_->seq_);
        EXPECT_EQ(d.pipeLocalIndex(d.pipeGlobalId(int64_t(q))), int64_t(q));
    }
    if (right) {
        EXPECT_EQ(n.D->pipes().size(), ghosts ? 2u : 1u);
        EXPECT_EQ(d.fjointLocalIndex(500 + oldSeq['G']), -1);
        EXPECT_EQ(d.pipeGlobalId(0), 900 + (ghosts ? 31 : 30)); // C-D
    }
    EXPECT_EQ(n.net.nextFJointSeq(), int64_t(n.net.joints().size()));
    EXPECT_EQ(n.net.nextPipeSeq(), int64_t(n.net.pipes().size()));

    // The dropped far joint left no link behind.
    if (right) {
        EXPECT_EQ(gSpring->getFluidElement(), nullptr);
    }
    EXPECT_EQ(n.A->upstream_, nullptr);
    EXPECT_EQ(n.B->upstream_, n.A);
    ASSERT_NE(n.net.groups_, nullptr);
    EXPECT_EQ(namesOf(n, n.net.groups_->members()), "A");
    std::vector<FJoint*> in, inOut;
    for (IFJoint* j : n.cluster.fJointsIn_)
        in.push_back(static_cast<FJoint*>(j));
    for (IFJoint* j : n.cluster.fJointsInOut_)
        inOut.push_back(static_cast<FJoint*>(j));
    EXPECT_EQ(namesOf(n, in), "A");
    EXPECT_EQ(namesOf(n, inOut), "B");
    EXPECT_EQ(n.cluster.fluidJointSet_, std::set<FJoint*>{n.B});
    EXPECT_EQ(n.net.sink_.joints, std::unordered_set<FJoint*>{n.E});
    EXPECT_EQ(n.net.cellSpace_->findClosest(DVect3(n.b + 18.0, 0.0, -1.0), 0.5, false), nullptr);
    EXPECT_EQ(n.net.cellSpace_->findClosest(DVect3(n.b + 2.0, 0.0, -1.0), 0.5, false), n.A);
    size_t levelled = 0;
    for (const auto& level : n.net.jointLevels_)
        levelled += level.second.size();
    EXPECT_EQ(levelled, n.net.joints().size());
    ASSERT_EQ(n.net.jointLevels_.count(1), 1u);
    EXPECT_EQ(n.net.jointLevels_.at(1).size(), 1u);

    // Rank 0 reports the sums: every rank but the last has the right
    // neighbour's joints and pipes.
    const int64_t pipes = 3 * (p - 1) + 1 - (ghosts ? 0 : p - 1);
    const int64_t allJoints = (ghosts ? 8 : 6) * (p - 1) + 4;
    if (me == 0) {
        std::ostringstream want;
        want << "\n Number of real Pipes = " << 2 * p - 1 << ",   number of real Fluid Joints = " << 5 * p
             << ".\n Total pipes       = " << pipes
             << ",  extra pipes: (total-real)/real = " << (pipes - (2 * p - 1)) * 100 / (2 * p - 1)
             << "% .\n Total FJNodes         = " << allJoints
             << ",        FJNodes R:(total-real)/real = " << (allJoints - 5 * p) * 100 / (5 * p)
             << "% ,   Total extra = " << allJoints - 5 * p << ".\n";
        EXPECT_EQ(printed, want.str());
    } else {
        EXPECT_EQ(printed, "");
    }
}

} // namespace

TEST(MPIDomainShrink, fluidNetworkKeepsOwnBoundaryAndGhostJointsAndUnlinksTheDroppedOnes) {
    const int p = worldSize();
    if (p < 2) GTEST_SKIP() << "a split needs two processes";
    for (const double margin : {4.0, 0.0}) {
        SCOPED_TRACE(margin);
        checkFluidShrink(p, worldRank(), margin);
    }
}

TEST(MPIDomainShrink, aRefusedFluidShrinkLeavesTheNetworkAsItWas) {
    const int p = worldSize();
    if (p < 2) GTEST_SKIP() << "a split needs two processes";
    const int me = worldRank();
    MPIDomainSimple d(p, 1, 1, 10.0 * p, 4.0, 2.0);
    ASSERT_TRUE(d.isInitialized()) << d.errorText().toStdString();
    Chain c(p, me, false);
    shrinkQuietly(d, c, 0.0);
    struct Case {
        const char* what;
        double dx1, dx2;   // a pipe between two extra joints, from the box start
        bool foreignEnd;   // the second end is not in the network
        bool rankZeroOnly; // the other ranks' networks are sound
        const char* message;
    };
    const Case cases[] = {
        {"a pipe outside every class", 25.0, 27.0, false, false, "Never should gone here"},
        {"a pipe to a joint elsewhere", 2.5, 3.0, true, false, "does not join two joints"},
        {"a pipe outside every class on rank 0", 25.0, 27.0, false, true, "Never should gone here"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Network n(c, p, me, false);
        const bool sound = k.rankZeroOnly && me != 0;
        FJoint stray(99);
        stray.position_ = DVect3(n.b + k.dx2, 0.0, -1.0);
        if (!sound) {
            FJoint* first = n.joint(k.dx1, 'x');
            FJoint* second = k.foreignEnd ? &stray : n.joint(k.dx2, 'y');
            n.net.makePipe(*first, *second); // the network deletes it, the stray end is not read
        }
        const std::string joints = n.jointNames();
        const size_t pipes = n.net.pipes().size();
        const int64_t aSeq = n.A->seq_;
        try {
            d.shrinkFluid(n.net, c.springs, {&n.cluster}, 0.0);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            const std::string wanted = sound ? "refused on another rank" : k.message;
            EXPECT_NE(e.message().toStdString().find(wanted), std::string::npos) << e.message().toStdString();
        }
        EXPECT_EQ(n.jointNames(), joints);
        EXPECT_EQ(n.net.pipes().size(), pipes);
        EXPECT_EQ(n.A->seq_, aSeq);
        EXPECT_EQ(d.localFJointCount(), 0);
        EXPECT_EQ(namesOf(n, n.net.groups_->members()), me + 1 < p ? "AG" : "A");
    }
}

// The check a sub-lattice shrink ends with: every kept node and every node
// its contacts name has a global id, and every node a contact list.
TEST(MPIDomainShrink, theSubLatticeConnectivityCheckNamesNodesWithoutIds) {
    const int p = worldSize();
    if (p < 2) GTEST_SKIP() << "a split needs two processes";
    const std::string rank = std::to_string(worldRank());
    const std::string prefix = "printNodeSBConnectivityCheck()  -- ";
    struct Case {
        const char* name;
        int nodes, lists;                      // three nodes, their contact lists
        std::vector<std::pair<int, int>> ties; // contact from, to (node index)
        std::vector<int> withoutId;            // nodes not in the id table
        std::string expected;                  // after the prefix, the rank appended to each line
    } cases[] = {
        {"every node and contact known", 3, 3, {{0, 1}, {1, 0}, {1, 2}, {2, 1}}, {}, " ok on rank ="},
        {"no nodes", 0, 0, {}, {}, " ok on rank ="},
        {"a node without id, named by two contacts",
         3,
         3,
         {{0, 1}, {1, 0}, {2, 1}},
         {1},
         "BAD on rank =R, rows =1, colomns=2, badGIDs.size()=1"},
        {"a contact with a node past the list",
         3,
         3,
         {{0, 7}, {1, 7}},
         {},
         "BAD on rank =R, rows =0, colomns=2, badGIDs.size()=1"},
        {"two nodes without id", 3, 3, {}, {0, 2}, "BAD on rank =R, rows =2, colomns=0, badGIDs.size()=2"},
        {"fewer lists than nodes", 3, 2, {{0, 1}, {1, 0}}, {}, "sizes don't match on rank =R\n ok on rank ="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MPIDomainSimple d(p, 1, 1, 10.0 * p, 4.0, 2.0);
        ASSERT_TRUE(d.isInitialized()) << d.errorText().toStdString();
        GridSB grid;
        for (int n = 0; n < c.nodes; ++n) {
            grid.nodes().push_back(new NodeSB);
            if (std::find(c.withoutId.begin(), c.withoutId.end(), n) == c.withoutId.end()) d.addNodeSBId(n, 300 + n);
        }
        grid.connectivity().resize(size_t(c.lists));
        for (const auto& tie : c.ties) {
            morvellattice::ConnectivityPoint point;
            point.other = uint64_t(tie.second);
            grid.connectivity()[size_t(tie.first)].points.push_back(point);
        }
        // Each line carries the prefix; "R" and a trailing "=" take the rank.
        std::string expected;
        std::istringstream lines(c.expected);
        for (std::string line; std::getline(lines, line);) {
            if (!expected.empty()) expected += "\n";
            const size_t r = line.find("=R");
            if (r != std::string::npos) line.replace(r, 2, "=" + rank);
            if (line.back() == '=') line += rank;
            expected += prefix + line;
        }
        EXPECT_EQ(d.nodeSBConnectivityCheck(grid).toStdString(), expected);
    }
    // Boxes that were not set up (one box for several processes).
    MPIDomainSimple none(1, 1, 1, 10.0, 4.0, 2.0);
    GridSB grid;
    EXPECT_EQ(none.nodeSBConnectivityCheck(grid).toStdString(),
              "MPIDomainSimple::printNodeSBConnectivityCheck()  -- not a valid MPIDomainSimple ");
}
