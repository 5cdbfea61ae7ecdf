// Closest old nodes per octant and the interpolation of total displacements
// from an old lattice onto a new one.

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "core/NeighboringNode.h"
#include "core/Node.h"
#include "cycle/LatticeParts.h"
#include "cycle/ModelCarryOver.h"
#include "zones/Grid.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

using namespace morvellattice;

namespace {

// Compared character by character with the text of the thrown exception in
// refuseASearchThatFillsItsBuffer, so its spelling has to follow the thrown message exactly.
const char* const overflowText = "'createClosetNeighborList()' buffer overflow!";

// Keeps the progress calls and drops the other kinds of message. Besides the arguments it samples
// the model's ready flag at the moment of each call, which a test could not see after the
// operation has returned.
class RecordingOutput : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    void progress(int percent, const QString& text) override {
        calls.emplace_back(percent, text);
        // The sink holds no pointer to the model and asks for the current one on each call.
        // Without a model the entry is false, the same value as for a model that is not ready.
        const Global* g = Global::instance();
        readyDuringProgress.push_back(g && g->isModelReady());
    }
    void waitNotice(const QString&) override {}

    std::vector<std::pair<int, QString>> calls;
    // Runs parallel to calls: entry k is the ready state seen during call k.
    std::vector<bool> readyDuringProgress;
};

// The process-wide worker pool with n threads for one scope.
class PoolScope {
public:
    explicit PoolScope(uint32_t n) { morvel::ThreadPool::createGlobal(n); }
    ~PoolScope() { morvel::ThreadPool::destroyGlobal(); }
};

// The node's position in the array is its number from here on: the cell space stores that index,
// and the neighbour lists name old nodes by it. Tests therefore rely on the order of their addNode
// calls.
Node* addNode(Lattice& lattice, const DVect3& position, const DVect3& totalDisplacement = DVect3(),
              bool loose = false) {
    Node* n = new Node;
    n->pos() = position;
    n->totalDisp() = totalDisplacement;
    n->loose() = loose ? 1 : 0;
    lattice.nodeArray().push_back(n);
    return n;
}

// Fills the lattice's node cell space over [min, max] with its nodes.
void buildCells(Lattice& lattice, const DVect3& min, const DVect3& max, double nodeVolume) {
    // A fresh cell space replaces the previous one. It has to be set up before nodes go in, and it
    // knows just the nodes present now: one added to the lattice later is not found by a search
    // until the cells are built again.
    lattice.nodeCellsSlot().reset(new NodeBucket);
    NodeBucket& cells = *lattice.nodeCells();
    cells.setup(nodeVolume, min, max);
    for (size_t i = 0; i < lattice.nodeArray().size(); ++i)
        cells.addNode(int(i), lattice.nodeArray()[i]->pos());
}

// The new model (the process's one Global) with an empty lattice.
struct NewModel {
    // The resolution set here also fixes the reach of the neighbour search, which extends 1.05
    // resolutions from the new node along each axis. A test picks it to suit the spacing of its
    // old nodes.
    explicit NewModel(double resolution, morvel::IKernelOutput* output = nullptr) : global(output) {
        global.adoptLattice(newLattice(nullptr));
        global.geometry().resolution = resolution;
    }
    Lattice& lattice() { return *global.L(); }
    Global global;
};

// The coordinates are drawn in the fixed order x, y, z, so a given seed yields the same cloud of
// points on each run.
DVect3 randomPoint(std::mt19937& rng, double lo, double hi) {
    std::uniform_real_distribution<double> u(lo, hi);
    const double x = u(rng);
    const double y = u(rng);
    return {x, y, u(rng)};
}

// The new nodes come from the model's own lattice and the old ones from the argument, whose cell
// space must have been built before. The result has one list per new node, in node order.
NeighborLists buildLists(Global& global, const Lattice& old) {
    NeighborLists lists;
    ModelCarryOver(global).createClosetNeighborList(lists, old);
    return lists;
}

// Eight corners of the cube of edge h centred on c: seen from c, one per octant.
std::vector<DVect3> cubeCorners(const DVect3& c, double h) {
    std::vector<DVect3> corners;
    // The three lowest bits of i choose the side on x, y and z. For example i = 5 (binary 101)
    // gives +h/2 on x, -h/2 on y and +h/2 on z.
    for (int i = 0; i < 8; ++i)
        corners.push_back(c + DVect3((i & 1) ? h / 2 : -h / 2, (i & 2) ? h / 2 : -h / 2, (i & 4) ? h / 2 : -h / 2));
    return corners;
}

} // namespace

// ---- Neighbour lists ----

TEST(NeighborOctant, followsTheQuadrantRuleAndSplitsOnZ) {
    const DVect3 n(1, 1, 1);
    struct Case {
        DVect3 o;
        int octant;
    };
    // An equal coordinate counts as the lower side: (2, 1, 0) falls in octant 1 like (2, 0, 0),
    // and the node's own position falls in octant 0. A higher z adds 4 to the quadrant number, so
    // (2, 2, 0) gives 2 and (2, 2, 2) gives 6.
    const std::vector<Case> cases = {
        {{2, 2, 0}, 2}, {{2, 0, 0}, 1}, {{2, 1, 0}, 1}, {{0, 2, 0}, 3}, {{1, 2, 0}, 3},
        {{0, 0, 0}, 0}, {{1, 1, 1}, 0}, {{2, 2, 2}, 6}, {{0, 0, 2}, 4}, {{1, 0, 2}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.octant, neighborOctant(n, c.o)) << c.o.x() << " " << c.o.y() << " " << c.o.z();
}

// Against a brute-force search over every old node: each octant holds the
// nearest old node of the search cube in that octant, or nothing.
TEST(NeighborLists, holdTheClosestOldNodePerOctantAtAnyThreadCount) {
    constexpr double resolution = 1.0;
    // Half the edge of the search cube. The brute-force search below must use the same reach as
    // the code under test, or the two would disagree about nodes near the cube's faces.
    constexpr double halfWidth = 1.05 * resolution;
    std::mt19937 rng(20240611);
    NewModel model(resolution);
    Lattice old(nullptr);
    createLatticeParts(old);
    // Three old nodes per unit volume on average. One octant of the search cube has a volume of
    // 1.05 cubed, about 1.16, and so holds some 3.5 candidates: enough that picking the nearest is
    // a real choice.
    for (int i = 0; i < 3000; ++i)
        addNode(old, randomPoint(rng, 0.0, 10.0));
    buildCells(old, DVect3(0.0), DVect3(10.0), 0.05);
    // Beyond the cloud too, so that some octants stay empty.
    for (int i = 0; i < 800; ++i)
        addNode(model.lattice(), randomPoint(rng, -1.5, 11.5));

    std::vector<NeighborLists> results;
    // The inputs stay the same while the pool changes. The lists are kept so that the runs can be
    // compared with one another after the pools are gone.
    for (uint32_t threads : {0u, 1u, 8u}) {
        PoolScope pool(threads);
        results.push_back(buildLists(model.global, old));
    }
    // Just the first run is checked against the brute-force search. The others are compared with
    // it at the end, which extends the result to them.
    const NeighborLists& lists = results.front();
    ASSERT_EQ(model.lattice().nodeArray().size(), lists.size());

    int emptyOctants = 0;
    for (size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(i);
        const DVect3 n = model.lattice().nodeArray()[i]->pos();
        const double inf = std::numeric_limits<double>::infinity();
        // Infinity marks an octant in which no old node lies within the cube; the isfinite test
        // further down depends on it.
        std::vector<double> nearestInCube(8, inf);
        for (const Node* o : old.nodeArray()) {
            const DVect3 d = o->pos() - n;
            const int q = neighborOctant(n, o->pos());
            // The cube is closed, so a node exactly on a face counts, and the test is made per
            // axis. A node near a corner of the cube is thus accepted although its distance
            // exceeds halfWidth.
            if (std::fabs(d.x()) <= halfWidth && std::fabs(d.y()) <= halfWidth && std::fabs(d.z()) <= halfWidth)
                nearestInCube[size_t(q)] = std::min(nearestInCube[size_t(q)], d.mag());
        }

        const QVector<NeighboringNode>& list = lists[i];
        ASSERT_EQ(8, list.size());
        std::vector<const NeighboringNode*> byOctant(8, nullptr);
        for (int k = 0; k < 8; ++k) {
            const NeighboringNode& e = list[k];
            // Entries are sorted by distance, not by octant. Empty ones carry the largest double
            // and therefore gather at the end of the list.
            if (k > 0) {
                EXPECT_LE(list[k - 1].distance(), e.distance());
            }
            if (e.isEmpty()) {
                EXPECT_EQ(std::numeric_limits<double>::max(), e.distance());
                continue;
            }
            // An assertion and not an expectation, because the next line uses the number as an
            // index.
            ASSERT_LT(e.neighbour(), old.nodeArray().size());
            const DVect3 o = old.nodeArray()[size_t(e.neighbour())]->pos();
            // Exact equality is intended: the stored distance has to be the very magnitude of this
            // difference, without any tolerance.
            EXPECT_EQ((o - n).mag(), e.distance());
            const int q = neighborOctant(n, o);
            // The octant is worked out again from the position, since the entry does not state it.
            // A slot that is already taken means that two entries share an octant.
            EXPECT_EQ(nullptr, byOctant[size_t(q)]) << "two entries in octant " << q;
            byOctant[size_t(q)] = &e;
        }
        for (int q = 0; q < 8; ++q) {
            const NeighboringNode* e = byOctant[size_t(q)];
            if (std::isfinite(nearestInCube[size_t(q)])) {
                ASSERT_NE(nullptr, e) << "octant " << q << " has a node in the search cube";
                EXPECT_EQ(nearestInCube[size_t(q)], e->distance());
            } else {
                EXPECT_EQ(nullptr, e) << "octant " << q << " has no node in the search cube";
                ++emptyOctants;
            }
        }
    }
    // Shows that the branch for empty octants did run. Without it the test could pass on data that
    // has a neighbour in each octant.
    EXPECT_GT(emptyOctants, 0);

    // Numbers and distances must match bit for bit, so neither the number of threads nor the order
    // in which they finish may influence a list.
    for (size_t r = 1; r < results.size(); ++r) {
        for (size_t i = 0; i < lists.size(); ++i) {
            for (int k = 0; k < 8; ++k) {
                ASSERT_EQ(lists[i][k].neighbour(), results[r][i][k].neighbour()) << "run " << r << " node " << i;
                ASSERT_EQ(lists[i][k].distance(), results[r][i][k].distance());
            }
        }
    }
}

TEST(NeighborLists, aCoincidentOldNodeComesFirstAndANodeFarFromAllGetsEightEmptyEntries) {
    NewModel model(1.0);
    Lattice old(nullptr);
    createLatticeParts(old);
    addNode(old, {0.3, 0.95, 0.1});
    addNode(old, {0.8, 0.9, 0.7});
    // Coarse cells: a far node's search still visits the nearest boundary cells.
    buildCells(old, DVect3(0.0), DVect3(1.0), 0.1);
    addNode(model.lattice(), {0.8, 0.9, 0.7});
    addNode(model.lattice(), {5.0, 5.0, 5.0});

    const NeighborLists lists = buildLists(model.global, old);
    ASSERT_EQ(2u, lists.size());
    // Old node 1 coincides with the new node and falls in octant 0 by the tie rule. Old node 0
    // lies at (-0.5, 0.05, -0.6) from it, inside the cube and in octant 3, at a distance of about
    // 0.78. Being in different octants, both are kept, nearest first.
    EXPECT_EQ(1u, lists[0][0].neighbour());
    EXPECT_EQ(0.0, lists[0][0].distance());
    EXPECT_EQ(0u, lists[0][1].neighbour());
    EXPECT_TRUE(lists[0][2].isEmpty());
    // From (5, 5, 5) the old nodes are more than 4 away on each axis against a reach of 1.05. What
    // the boundary cells offer must be rejected by position, leaving eight empty entries.
    for (const NeighboringNode& e : lists[1]) {
        EXPECT_EQ(NeighboringNode::noNeighbor, e.neighbour());
        EXPECT_EQ(std::numeric_limits<double>::max(), e.distance());
    }
}

TEST(NeighborLists, refuseASearchThatFillsItsBuffer) {
    struct Case {
        int entries; // cell-space entries at one point, all naming old node 0
        bool overflows;
    };
    // Pins the exact limit: 99,999 candidates pass, while 100,000 are refused already, so the last
    // slot of the buffer cannot be used.
    for (const Case& c : {Case{99999, false}, Case{100000, true}, Case{100001, true}}) {
        SCOPED_TRACE(c.entries);
        NewModel model(1.0);
        Lattice old(nullptr);
        createLatticeParts(old);
        addNode(old, {0.5, 0.5, 0.5});
        old.nodeCellsSlot().reset(new NodeBucket);
        // The cells are filled by hand because buildCells would enter the single node once.
        // Repeated entries bring the number of candidates to the limit without 100,000 real nodes.
        old.nodeCells()->setup(0.01, DVect3(0.0), DVect3(1.0));
        for (int k = 0; k < c.entries; ++k)
            old.nodeCells()->addNode(0, {0.5, 0.5, 0.5});
        addNode(model.lattice(), {0.5, 0.5, 0.5});
        NeighborLists lists;
        if (c.overflows) {
            try {
                ModelCarryOver(model.global).createClosetNeighborList(lists, old);
                FAIL() << "no overflow";
            } catch (const Exception& e) {
                EXPECT_STREQ(overflowText, e.what());
            }
        } else {
            ModelCarryOver(model.global).createClosetNeighborList(lists, old);
            EXPECT_EQ(0u, lists[0][0].neighbour());
        }
    }
}

// buildCells is left out here, and createLatticeParts alone does not provide a cell space that can
// be searched. The call has to throw even though both lattices have a node.
TEST(NeighborLists, needTheOldLatticesCellSpace) {
    NewModel model(1.0);
    Lattice old(nullptr);
    createLatticeParts(old);
    addNode(old, {0.5, 0.5, 0.5});
    addNode(model.lattice(), {0.5, 0.5, 0.5});
    NeighborLists lists;
    EXPECT_THROW(ModelCarryOver(model.global).createClosetNeighborList(lists, old), Exception);
}

// ---- Displacement interpolation ----

// Old nodes on a regular grid, new nodes at the centres of its cells: each
// centre sees one corner per octant at the same distance, so the weighted
// mean reproduces a linear field exactly.
TEST(DisplacementInterpolation, reproducesALinearFieldAtCellCentres) {
    // A centre sees its corners at h/2 = 0.25 per axis, within the reach of 1.05 h = 0.525. The
    // next grid nodes are 0.75 away on some axis and stay out, so exactly eight old nodes take
    // part.
    constexpr double h = 0.5;
    const DVect3 origin(-1.2, 0.3, -2.0);
    const DVect3 d0(1e-3, -2e-3, 5e-4);
    const double A[3][3] = {{1e-4, -3e-5, 2e-5}, {4e-5, 8e-5, -6e-5}, {-2e-5, 5e-5, 1.2e-4}};
    // Equal weights make the result the plain mean of the corner values, and for a linear function
    // that mean is the value at the centre. A field with curvature would not be reproduced this
    // way.
    auto field = [&](const DVect3& p) {
        return d0 + DVect3(A[0][0] * p.x() + A[0][1] * p.y() + A[0][2] * p.z(),
                           A[1][0] * p.x() + A[1][1] * p.y() + A[1][2] * p.z(),
                           A[2][0] * p.x() + A[2][1] * p.y() + A[2][2] * p.z());
    };

    Lattice old(nullptr);
    createLatticeParts(old);
    constexpr int n = 6;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                const DVect3 p = origin + DVect3(i * h, j * h, k * h);
                addNode(old, p, field(p));
            }
    buildCells(old, origin, origin + DVect3((n - 1) * h), 0.02);

    for (uint32_t threads : {0u, 8u}) {
        SCOPED_TRACE(threads);
        PoolScope pool(threads);
        // A new model for each pool size, because interpolation writes into the nodes and a second
        // pass would start from finished values. It is declared after the pool and so is destroyed
        // before it.
        NewModel model(h);
        // There is one cell fewer than nodes along each axis: 6 x 6 x 6 old nodes give 5 x 5 x 5
        // centres.
        for (int i = 0; i + 1 < n; ++i)
            for (int j = 0; j + 1 < n; ++j)
                for (int k = 0; k + 1 < n; ++k)
                    addNode(model.lattice(), origin + DVect3((i + 0.5) * h, (j + 0.5) * h, (k + 0.5) * h));

        const NeighborLists lists = buildLists(model.global, old);
        ModelCarryOver(model.global).interpolateDisplacements(Grid(), old.nodeArray(), lists);
        for (const Node* node : model.lattice().nodeArray()) {
            const DVect3 expected = field(node->pos());
            EXPECT_LE((node->totalDisp() - expected).mag(), 1e-12 * expected.mag());
        }
    }
}

TEST(DisplacementInterpolation, carriesAConstantFieldAndLeavesNodesWithoutNeighbours) {
    const DVect3 c(2e-3, -1e-3, 4e-3);
    // A value far from the carried one, so that a node that was skipped can be told from one that
    // was written, even if the latter received zero.
    const DVect3 untouched(9.0, 9.0, 9.0);
    std::mt19937 rng(77);
    Lattice old(nullptr);
    createLatticeParts(old);
    for (int i = 0; i < 1500; ++i)
        addNode(old, randomPoint(rng, 0.0, 8.0), c);
    buildCells(old, DVect3(0.0), DVect3(8.0), 0.05);

    NewModel model(1.0);
    // The new cloud reaches 3 beyond the old one on each side while the search reaches 1.05, which
    // leaves some nodes without any neighbour.
    for (int i = 0; i < 600; ++i)
        addNode(model.lattice(), randomPoint(rng, -3.0, 11.0), untouched);
    const NeighborLists lists = buildLists(model.global, old);
    ModelCarryOver(model.global).interpolateDisplacements(Grid(), old.nodeArray(), lists);

    int withNeighbours = 0;
    int without = 0;
    for (size_t i = 0; i < lists.size(); ++i) {
        const DVect3& u = model.lattice().nodeArray()[i]->totalDisp();
        // Since empty entries sort last, an empty first entry means that the whole list is empty.
        if (lists[i][0].isEmpty()) {
            ++without;
            EXPECT_EQ(untouched, u);
        } else {
            ++withNeighbours;
            // The mean of equal vectors is that vector whatever the weights are, so the tolerance
            // covers rounding alone.
            EXPECT_LE((u - c).mag(), 1e-14 * c.mag());
        }
    }
    EXPECT_GT(withNeighbours, 0);
    EXPECT_GT(without, 0);
}

// One new node at the centre of a cube of eight old nodes (one per
// octant, all at the same distance) or on one of its corners.
TEST(DisplacementInterpolation, leavesOutLooseNodesAndOutliers) {
    constexpr double h = 0.4;
    const DVect3 centre(1.0, 1.0, 1.0);
    const DVect3 x(1e-3, 0.0, 0.0);
    // 2 to the power -10. Its small multiples are exact in binary, which keeps the ratio in the
    // second case at exactly 5; a decimal such as 1e-3 could round to either side of the limit.
    const DVect3 a(std::ldexp(1.0, -10), 0.0, 0.0);
    const DVect3 start(7.0, 7.0, 7.0);
    struct Case {
        const char* name;
        std::vector<DVect3> displacements; // corner k
        std::vector<bool> loose;
        DVect3 expected;
    };
    const std::vector<bool> noneLoose(8, false);
    // In the first case the mean is (7 + 100) / 8 = 13.375 x and the eighth node is about 7.5
    // times that, so it goes and x remains. In the loose case the eighth node is just 2.4 times
    // the mean of 1.25 x, so its flag alone can exclude it. In the last case the mean vector is
    // zero and gives no scale to measure outliers by.
    const std::vector<Case> cases = {
        {"more than five times the mean is left out", {x, x, x, x, x, x, x, x * 100.0}, noneLoose, x},
        // Mean 7 u, the eighth node 35 u: a ratio of exactly 5 (u a power of two).
        {"exactly five times the mean stays",
         {a * 3.0, a * 3.0, a * 3.0, a * 3.0, a * 3.0, a * 3.0, a * 3.0, a * 35.0},
         noneLoose,
         a * 7.0},
        {"a loose node is left out",
         {x, x, x, x, x, x, x, x * 3.0},
         {false, false, false, false, false, false, false, true},
         x},
        {"all loose: the node keeps its value", {x, x, x, x, x, x, x, x}, std::vector<bool>(8, true), start},
        {"a zero mean leaves out nothing", {x, -x, x, -x, x, -x, x, -x}, noneLoose, DVect3()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewModel model(h);
        Lattice old(nullptr);
        createLatticeParts(old);
        const std::vector<DVect3> corners = cubeCorners(centre, h);
        for (int k = 0; k < 8; ++k)
            addNode(old, corners[size_t(k)], c.displacements[size_t(k)], c.loose[size_t(k)]);
        buildCells(old, centre - DVect3(h), centre + DVect3(h), 0.001);
        Node* target = addNode(model.lattice(), centre, start);

        const NeighborLists lists = buildLists(model.global, old);
        // The last entry is filled just when all eight are. Otherwise a case could reach its
        // expected value because the search, and not the filter, had dropped a node.
        ASSERT_FALSE(lists[0][7].isEmpty());
        ModelCarryOver(model.global).interpolateDisplacements(Grid(), old.nodeArray(), lists);
        EXPECT_LE((target->totalDisp() - c.expected).mag(), 1e-15);
    }
}

// On an old node the weight 1e4 dominates the others (1 / distance each).
TEST(DisplacementInterpolation, aCoincidentOldNodeDominates) {
    constexpr double h = 0.4;
    const DVect3 centre(1.0, 1.0, 1.0);
    const std::vector<DVect3> corners = cubeCorners(centre, h);
    const DVect3 own(1e-3, 2e-3, 3e-3);
    const DVect3 other(2e-3, 1e-3, 2e-3);
    for (bool othersLoose : {false, true}) {
        SCOPED_TRACE(othersLoose);
        NewModel model(h);
        Lattice old(nullptr);
        createLatticeParts(old);
        // The target sits on this corner. The other corners are 0 or h away per axis, within the
        // reach of 1.05 h, and the tie rule puts each in an octant of its own, so all eight enter
        // the mean.
        addNode(old, corners[0], own);
        for (int k = 1; k < 8; ++k)
            addNode(old, corners[size_t(k)], other, othersLoose);
        buildCells(old, centre - DVect3(h), centre + DVect3(h), 0.001);
        Node* target = addNode(model.lattice(), corners[0]);

        const NeighborLists lists = buildLists(model.global, old);
        EXPECT_EQ(0u, lists[0][0].neighbour());
        ModelCarryOver(model.global).interpolateDisplacements(Grid(), old.nodeArray(), lists);
        if (othersLoose) {
            // With the other seven left out the weight cancels, and the node's own value must come
            // back exactly.
            EXPECT_EQ(own, target->totalDisp());
        } else {
            // The others weigh at most 7 / h against 1e4.
            const double bound = 7.0 / h / 1e4 * (other - own).mag();
            EXPECT_LE((target->totalDisp() - own).mag(), bound);
            // The lower limit shows that the other corners did take part. The upper one follows
            // from their weights: at most 7 / 0.4 = 17.5 against 10,000, a shift below 0.175
            // percent of the difference.
            EXPECT_GT((target->totalDisp() - own).mag(), 0.0);
        }
    }
}

TEST(DisplacementInterpolation, reportsAfterEveryTenthOfTheNodes) {
    struct Case {
        int nodes;
        std::vector<int> percentages;
    };
    const std::vector<Case> cases = {
        {3, {33, 66, 100}},
        {20, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nodes);
        // Declared before the model because the model also reports progress while it is destroyed,
        // so the sink has to outlive it.
        RecordingOutput out;
        NewModel model(1.0, &out);
        Lattice old(nullptr);
        createLatticeParts(old);
        for (int i = 0; i < c.nodes; ++i)
            addNode(model.lattice(), DVect3(double(i), 0.0, 0.0));
        // One list per new node satisfies the size check. The old lattice has no nodes, so this
        // run is about the reports and not about displacements.
        const NeighborLists lists(size_t(c.nodes), QVector<NeighboringNode>(8));
        ModelCarryOver(model.global).interpolateDisplacements(Grid(), old.nodeArray(), lists);

        // The two extra calls open and close the progress line, with -1 and 101. Between them 20
        // nodes report after each second one, and 3 nodes after each one, with the percentage cut
        // to an integer: 2 of 3 gives 66.
        ASSERT_EQ(c.percentages.size() + 2, out.calls.size());
        EXPECT_EQ(-1, out.calls.front().first);
        EXPECT_EQ(QStringLiteral("Displacement interpolation"), out.calls.front().second);
        for (size_t k = 0; k < c.percentages.size(); ++k)
            EXPECT_EQ(c.percentages[k], out.calls[k + 1].first);
        EXPECT_EQ(101, out.calls.back().first);
    }
}

TEST(DisplacementInterpolation, refusesListsOfAnotherLattice) {
    NewModel model(1.0);
    Lattice old(nullptr);
    createLatticeParts(old);
    addNode(model.lattice(), DVect3());
    addNode(model.lattice(), DVect3(1.0));
    // One list for two nodes: the number of lists has to equal the number of nodes in the new
    // lattice.
    const NeighborLists lists(1, QVector<NeighboringNode>(8));
    EXPECT_THROW(ModelCarryOver(model.global).interpolateDisplacements(Grid(), old.nodeArray(), lists), Exception);
}

// ---- The carry-over sequences ----

// The old model here is the model itself: only one model can exist in a
// process.
TEST(ModelCarryOverTest, clearsTheReadyFlagWhileRunningAndRestoresItOnEveryExit) {
    const DVect3 d(1e-3, 0.0, 0.0);
    for (bool replay : {false, true}) {
        SCOPED_TRACE(replay);
        RecordingOutput out;
        NewModel model(1.0, &out);
        addNode(model.lattice(), {0.0, 0.0, 0.0}, d);
        addNode(model.lattice(), {0.5, 0.0, 0.0}, d);
        buildCells(model.lattice(), DVect3(-1.0), DVect3(1.0), 0.01);
        const NeighborLists lists = buildLists(model.global, model.lattice());
        // The starting state. Without it the check after the run could not tell a restored flag
        // from one that was never cleared.
        ASSERT_TRUE(model.global.isModelReady());

        // Runs to the end, or stops at a stage this build lacks.
        try {
            // Both calls sit in one try block because either may end early. Just StageUnavailable
            // is accepted; another exception type leaves the test and fails it.
            replay ? ModelCarryOver(model.global).replayInitialState(Grid(), model.global, nullptr, lists, true)
                   : ModelCarryOver(model.global).adaptResolution(Grid(), model.global, nullptr, lists);
        } catch (const StageUnavailable&) {
        }
        EXPECT_TRUE(model.global.isModelReady());
        // Guards the loop below, which would pass without checking anything if no progress had
        // been reported.
        ASSERT_FALSE(out.readyDuringProgress.empty());
        for (bool ready : out.readyDuringProgress)
            EXPECT_FALSE(ready);
        // The fluid-element step opened its line and closed it on the way out.
        const auto opened = std::find(out.calls.begin(), out.calls.end(),
                                      std::make_pair(-1, QStringLiteral("Recreating fluid joints")));
        ASSERT_NE(out.calls.end(), opened);
        // Read while the model still exists, since its destruction would add further calls to the
        // sink. A final 101 shows that the line was closed even if the step was left by an
        // exception.
        EXPECT_EQ(101, out.calls.back().first);
    }
}
