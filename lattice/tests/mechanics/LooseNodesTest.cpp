// Intact counts, loose-node deletion with renumbering, and the cell spaces
// after it, on small hand-built lattices.

#include "../core/PoolScope.h"
#include "../generation/EventCheckScope.h"
#include "../generation/RecordingOutput.h"
#include "cycle/LatticeParts.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "assembly/ModelBuildStages.h"
#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/JointProp.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "mechanics/SetupPasses.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace morvellattice;
using gentest::EventCheckScope;
using gentest::RecordingOutput;

namespace {

// A model whose lattice the test builds node by node, with a node cell
// space over [-1, 10]^3 and a resolution of 1 m.
struct LooseModel {
    RecordingOutput output;
    JointProp joint; // cuts the springs made with jointed
    Global global{&output};
    Lattice* lattice = nullptr;

    explicit LooseModel(int32_t criterion) {
        global.adoptLattice(newLattice(&output));
        lattice = global.L();
        global.mechanics().looseNodeCriterion = criterion;
        global.geometry().resolution = 1.0;
        lattice->nodeCellsSlot().reset(new NodeBucket);
        lattice->nodeCells()->setup(1.0, DVect3(-1.0, -1.0, -1.0), DVect3(10.0, 10.0, 10.0));
    }
    int64_t node(const DVect3& p, int32_t count = 0) {
        auto* n = new Node;
        n->pos() = p;
        n->connectionCount() = count;
        lattice->nodeArray().push_back(n);
        return int64_t(lattice->nodeArray().size()) - 1;
    }
    SpringML& spring(int64_t a, int64_t b, bool jointed = false, uint8_t broken = 0) {
        auto* s = new SpringML;
        s->id_ = int64_t(lattice->springs().size()) + 1;
        s->setEnd1(a);
        s->setEnd2(b);
        s->setBrokenState(broken);
        if (jointed) s->setJointProp(&joint);
        lattice->springs().push_back(s);
        return *s;
    }
    std::vector<int32_t> counts() const {
        std::vector<int32_t> c;
        for (const Node* n : lattice->nodeArray())
            c.push_back(n->connectionCount());
        return c;
    }
    std::vector<std::pair<int64_t, int64_t>> ends() const {
        std::vector<std::pair<int64_t, int64_t>> e;
        for (const SpringML* s : lattice->springs())
            e.emplace_back(s->end1(), s->end2());
        return e;
    }
    // Every spring listed in the spring cells, with how often.
    std::multiset<const Spring*> springsInCells() const {
        std::multiset<const Spring*> in;
        const SpringBucket& cells = *lattice->springCells();
        for (int32_t i = 0; i < cells.cellCount(); ++i)
            for (const Spring* s : cells.cell(i))
                in.insert(s);
        return in;
    }
    // Node indices found by the node cells within 0.1 m of p.
    std::set<int> nodesNear(const DVect3& p) const {
        int buffer[64];
        const int n = lattice->nodeCells()->findNodesInRange(lattice->nodeArray(), 0.0, p, 0.1, buffer, 64);
        std::set<int> out;
        for (int i = 0; i < n; ++i)
            if ((lattice->nodeArray()[size_t(buffer[i])]->pos() - p).mag() < 0.1) out.insert(buffer[i]);
        return out;
    }
};

} // namespace

// Only springs without joint and not broken hold their ends; the counts add
// to what the nodes hold already.
TEST(IntactCounts, countOnlyIntactSpringsWithoutJointOnTopOfTheStoredCounts) {
    LooseModel m(2);
    m.node({0, 0, 0}, 5);
    m.node({1, 0, 0});
    m.node({2, 0, 0});
    m.node({3, 0, 0});
    m.spring(0, 1);
    m.spring(1, 2, true);     // jointed
    m.spring(2, 3, false, 1); // broken
    m.spring(3, 1);
    m.lattice->setupPasses().updateIntactCounts(m.lattice->springs(), m.lattice->nodeArray(),
                                                m.lattice->runSettings().output);
    EXPECT_EQ((std::vector<int32_t>{6, 2, 0, 1}), m.counts());
    EXPECT_TRUE(m.output.saw(-1, QStringLiteral("Checking for loose nodes: Updating solid count ...")));
}

// A lattice large enough for the pool: the counts are the same at any
// thread count, and a bad end is named as a serial check names the first
// one, with nothing counted.
TEST(IntactCounts, areTheSameAtAnyThreadCountAndTheFirstBadEndIsNamed) {
    pooltest::PoolScope scope;
    constexpr int64_t nodes = 1500;
    std::vector<int32_t> expected;
    for (uint32_t poolThreads : {0u, 1u, 3u, 7u}) {
        SCOPED_TRACE(poolThreads);
        pooltest::PoolScope::use(poolThreads);
        LooseModel m(1);
        for (int64_t i = 0; i < nodes; ++i)
            m.node({0.001 * double(i), 0.0, 0.0}, int32_t(i % 3));
        for (int64_t i = 0; i + 1 < nodes; ++i) {
            m.spring(i, i + 1, i % 7 == 0, uint8_t(i % 11 == 0));
            m.spring(i, (i * 37) % nodes);
        }
        m.lattice->setupPasses().updateIntactCounts(m.lattice->springs(), m.lattice->nodeArray(),
                                                    m.lattice->runSettings().output);
        if (expected.empty()) {
            expected.assign(size_t(nodes), 0);
            for (int64_t i = 0; i < nodes; ++i)
                expected[size_t(i)] = int32_t(i % 3);
            for (const SpringML* s : m.lattice->springs())
                if (Lattice::countsAsIntact(*s)) {
                    ++expected[size_t(s->end1())];
                    ++expected[size_t(s->end2())];
                }
        }
        EXPECT_EQ(expected, m.counts());

        const std::vector<int32_t> before = m.counts();
        m.lattice->springs()[2500]->setEnd2(nodes + 4);
        m.lattice->springs()[1700]->setEnd1(-2);
        try {
            m.lattice->setupPasses().updateIntactCounts(m.lattice->springs(), m.lattice->nodeArray(),
                                                        m.lattice->runSettings().output);
            FAIL() << "bad ends accepted";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find("spring 1701 "), std::string::npos) << e.what();
        }
        EXPECT_EQ(before, m.counts());
    }
}

// Nodes 0..4, node 2 held only by jointed springs: it goes with both of its
// springs, nodes 3 and 4 become 2 and 3, and the spring between them
// follows; a second pass deletes nothing. Both cell spaces hold the new
// lattice afterwards.
TEST(LooseNodeRemoval, deletesTheLooseNodeWithItsSpringsAndRenumbersTheRest) {
    LooseModel m(1);
    for (int i = 0; i < 5; ++i)
        m.node({double(i), 0.0, 0.0});
    SpringML& s01 = m.spring(0, 1);
    m.spring(1, 2, true);
    m.spring(2, 3, true);
    SpringML& s34 = m.spring(3, 4);

    m.lattice->setupPasses().removeLooseNodes(*m.lattice, Global::instance(), true);

    ASSERT_EQ(4u, m.lattice->nodeArray().size());
    const double xs[] = {0.0, 1.0, 3.0, 4.0};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(xs[i], m.lattice->nodeArray()[i]->pos().x());
    EXPECT_EQ((std::vector<std::pair<int64_t, int64_t>>{{0, 1}, {2, 3}}), m.ends());
    EXPECT_EQ(&s01, m.lattice->springs()[0]);
    EXPECT_EQ(&s34, m.lattice->springs()[1]);
    EXPECT_EQ((std::vector<int32_t>{1, 1, 1, 1}), m.counts());

    EXPECT_EQ((std::set<int>{2}), m.nodesNear({3.0, 0.0, 0.0}));
    EXPECT_TRUE(m.nodesNear({2.0, 0.0, 0.0}).empty());
    EXPECT_EQ((std::multiset<const Spring*>{&s01, &s34}), m.springsInCells());

    // One pass deleted, the next found nothing: two deletion lines.
    int deletionLines = 0;
    for (const auto& c : m.output.progressCalls)
        deletionLines +=
            c.first == -1 && c.second == QStringLiteral("Checking for loose nodes: Deleting loose nodes ...");
    EXPECT_EQ(2, deletionLines);
    EXPECT_TRUE(m.output.saw(-1, QStringLiteral("Checking for loose nodes: Deleting springs with loose nodes ...")));
    EXPECT_TRUE(m.output.saw(-1, QStringLiteral("Checking for loose nodes: Rebuilding cell space...")));
}

// A node is loose below the criterion, not at it.
TEST(LooseNodeRemoval, deletesNodesBelowTheCriterionAndKeepsThoseAtIt) {
    LooseModel m(3);
    m.node({0, 0, 0}, 2);
    m.node({1, 0, 0}, 3);
    m.node({2, 0, 0}, 4);
    m.node({3, 0, 0}, 0);
    EXPECT_TRUE(m.lattice->setupPasses().deleteLooseNodes(*m.lattice, Global::instance()));
    EXPECT_EQ((std::vector<int32_t>{3, 4}), m.counts());
    EXPECT_FALSE(m.lattice->setupPasses().deleteLooseNodes(*m.lattice, Global::instance()));
}

// Criterion 2. A fully joined square A..D (3 springs each), M joined to A
// and to the leaf L. L is loose at once; once it is gone M holds by one
// spring only and goes in the next pass. The survivors' counts equal a
// fresh count of the springs left.
TEST(LooseNodeRemoval, passesSeeTheCountsLeftByEarlierPasses) {
    LooseModel m(2);
    for (int i = 0; i < 4; ++i)
        m.node({double(i % 2), double(i / 2), 0.0});
    const int64_t M = m.node({3, 0, 0});
    const int64_t L = m.node({4, 0, 0});
    for (int64_t a = 0; a < 4; ++a)
        for (int64_t b = a + 1; b < 4; ++b)
            m.spring(a, b);
    m.spring(0, M);
    m.spring(M, L);
    m.spring(1, M, true); // jointed: never counted, never subtracted

    m.lattice->setupPasses().removeLooseNodes(*m.lattice, Global::instance(), true);

    ASSERT_EQ(4u, m.lattice->nodeArray().size());
    EXPECT_EQ(6u, m.lattice->springs().size());
    EXPECT_EQ((std::vector<int32_t>{3, 3, 3, 3}), m.counts());
    for (Node* n : m.lattice->nodeArray())
        n->connectionCount() = 0;
    m.lattice->setupPasses().updateIntactCounts(m.lattice->springs(), m.lattice->nodeArray(),
                                                m.lattice->runSettings().output);
    EXPECT_EQ((std::vector<int32_t>{3, 3, 3, 3}), m.counts());
}

// Without the delete flag or with criterion 0 the counts are made and the
// cell spaces rebuilt, and nothing is deleted.
TEST(LooseNodeRemoval, countsAndRebuildsCellsWithoutDeletingWhenNotAsked) {
    struct Case {
        const char* name;
        bool deleteFlag;
        int32_t criterion;
    };
    for (const Case& c : {Case{"flag clear", false, 2}, Case{"criterion 0", true, 0}}) {
        LooseModel m(c.criterion);
        m.node({0, 0, 0});
        m.node({1, 0, 0});
        m.node({5, 5, 5}); // no spring at all
        SpringML& s = m.spring(0, 1);
        m.lattice->setupPasses().removeLooseNodes(*m.lattice, Global::instance(), c.deleteFlag);
        EXPECT_EQ(3u, m.lattice->nodeArray().size()) << c.name;
        EXPECT_EQ((std::vector<int32_t>{1, 1, 0}), m.counts()) << c.name;
        EXPECT_EQ((std::set<int>{2}), m.nodesNear({5, 5, 5})) << c.name;
        EXPECT_EQ((std::multiset<const Spring*>{&s}), m.springsInCells()) << c.name;
    }
}

// A cancel during a pass, or a spring ending outside the node array, leaves
// the lattice as it was.
TEST(LooseNodeRemoval, cancelOrBadSpringLeavesTheLatticeUnchanged) {
    {
        LooseModel m(1);
        m.node({0, 0, 0}, 0);
        m.node({1, 0, 0}, 1);
        m.spring(0, 1);
        EventCheckScope cancel([] { return false; }, *m.lattice);
        try {
            m.lattice->setupPasses().deleteLooseNodes(*m.lattice, Global::instance());
            FAIL() << "no cancel";
        } catch (const InterruptException& e) {
            EXPECT_STREQ("Cancel by user", e.what());
        }
        EXPECT_EQ(2u, m.lattice->nodeArray().size());
        EXPECT_EQ((std::vector<std::pair<int64_t, int64_t>>{{0, 1}}), m.ends());
    }
    {
        LooseModel m(1);
        m.node({0, 0, 0}, 0);
        m.node({1, 0, 0}, 1);
        m.spring(1, 7);
        EXPECT_THROW(m.lattice->setupPasses().deleteLooseNodes(*m.lattice, Global::instance()), Exception);
        EXPECT_EQ(2u, m.lattice->nodeArray().size());
        EXPECT_EQ((std::vector<std::pair<int64_t, int64_t>>{{1, 7}}), m.ends());
        EXPECT_THROW(m.lattice->setupPasses().updateIntactCounts(m.lattice->springs(), m.lattice->nodeArray(),
                                                                 m.lattice->runSettings().output),
                     Exception);
        EXPECT_EQ((std::vector<int32_t>{0, 1}), m.counts());
    }
}

// A node without springs goes; the two joined ones stay.
TEST(LooseNodeRemoval, removesTheUnjoinedNode) {
    LooseModel m(1);
    m.node({0, 0, 0});
    m.node({1, 0, 0});
    m.node({2, 0, 0});
    m.spring(0, 1);
    m.lattice->setupPasses().removeLooseNodes(*m.lattice, Global::instance(), true);
    EXPECT_EQ(2u, m.lattice->nodeArray().size());
}

int eventChecks = 0;
bool cancelAtFourthCheck() { return ++eventChecks != 4; }

// A lattice large enough for the pool, with loose nodes over several passes:
// the nodes, springs, counts and spring cells after the removal are the same
// with no pool and with 1, 2 and 8 threads; a cancel at the second check of
// the spring pass and a bad end after it name the same fault at any thread
// count and change nothing.
TEST(LooseNodeRemoval, sameLatticeAtAnyThreadCount) {
    pooltest::PoolScope scope;
    constexpr int64_t nodes = 20000;
    struct Snapshot {
        std::vector<DVect3> positions;
        std::vector<int32_t> counts;
        std::vector<std::pair<int64_t, int64_t>> ends;
        std::vector<int64_t> ids, cellIds;
        bool operator==(const Snapshot& o) const {
            return positions == o.positions && counts == o.counts && ends == o.ends && ids == o.ids &&
                   cellIds == o.cellIds;
        }
    };
    auto build = [](LooseModel& m) {
        for (int64_t i = 0; i < nodes; ++i)
            m.node({9.0 * double((i * 7919) % nodes) / nodes, 0.001 * double(i % 9000), 9.0 * double(i % 97) / 97.0});
        for (int64_t i = 0; i < nodes; ++i) {
            m.spring(i, (i + 1) % nodes, i % 5 == 0);
            m.spring(i, (i * 37 + 11) % nodes, i % 3 != 0);
        }
    };
    std::optional<Snapshot> serial;
    for (const uint32_t threads : {0u, 1u, 2u, 8u}) {
        SCOPED_TRACE(threads);
        pooltest::PoolScope::use(threads);
        {
            LooseModel m(2);
            build(m);
            m.lattice->setupPasses().updateIntactCounts(m.lattice->springs(), m.lattice->nodeArray(),
                                                        m.lattice->runSettings().output);
            eventChecks = 0;
            EventCheckScope cancel(cancelAtFourthCheck, *m.lattice); // the node pass makes 2
            EXPECT_THROW(m.lattice->setupPasses().deleteLooseNodes(*m.lattice, Global::instance()), InterruptException);
            EXPECT_EQ(size_t(nodes), m.lattice->nodeArray().size());
            EXPECT_EQ(size_t(2 * nodes), m.lattice->springs().size());
        }
        {
            LooseModel m(2);
            build(m);
            m.lattice->setupPasses().updateIntactCounts(m.lattice->springs(), m.lattice->nodeArray(),
                                                        m.lattice->runSettings().output);
            m.lattice->springs()[30001]->setEnd2(nodes + 5);
            m.lattice->springs()[10001]->setEnd1(nodes + 9);
            try {
                m.lattice->setupPasses().deleteLooseNodes(*m.lattice, Global::instance());
                FAIL() << "bad ends accepted";
            } catch (const Exception& e) {
                EXPECT_NE(std::string(e.what()).find("spring 10002 "), std::string::npos) << e.what();
            }
            EXPECT_EQ(size_t(nodes), m.lattice->nodeArray().size());
        }
        LooseModel m(2);
        build(m);
        m.lattice->setupPasses().removeLooseNodes(*m.lattice, Global::instance(), true);
        Snapshot s;
        for (const Node* n : m.lattice->nodeArray())
            s.positions.push_back(n->pos());
        s.counts = m.counts();
        s.ends = m.ends();
        for (const SpringML* sp : m.lattice->springs())
            s.ids.push_back(sp->id_);
        const SpringBucket& cells = *m.lattice->springCells();
        for (int32_t c = 0; c < cells.cellCount(); ++c)
            for (const Spring* sp : cells.cell(c))
                s.cellIds.push_back(sp->id_);
        if (!serial) {
            // Loose nodes went and many stayed.
            EXPECT_LT(s.positions.size(), size_t(nodes * 9 / 10));
            EXPECT_GT(s.positions.size(), size_t(nodes / 4));
            EXPECT_GT(s.ids.size(), size_t(16384));
            EXPECT_EQ(s.ids.size(), s.cellIds.size());
            serial = s;
            continue;
        }
        EXPECT_TRUE(*serial == s);
    }
}
