#include "../core/PoolScope.h"
#include "LatticeBuildSupport.h"

#include "cells/SpringBucket.h"
#include "core/ISpringModel.h"
#include "core/SpringModelLookup.h"

#include "generation/SpringGeneration.h"
#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace buildtest;

namespace {

constexpr uint64_t excavated = uint64_t(1) << 30;

// Nodes placed by hand at resolution 1 m (search radius 1.2874 m) in a
// cell space over [-5, 5]^3.
struct HandLattice : BareModel {
    HandLattice() {
        global.geometry().resolution = 1.0;
        setCells(1.0, {-5, -5, -5}, {5, 5, 5});
    }
    double radius() const { return global.geometry().resolution * global.springModel().springSearchFactor; }
    std::set<std::pair<int64_t, int64_t>> pairs() const {
        std::set<std::pair<int64_t, int64_t>> out;
        for (const SpringML* s : lattice->springs())
            out.emplace(s->end1(), s->end2());
        return out;
    }
};

std::string messageOf(HandLattice& m) {
    try {
        SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(*m.lattice), m.global);
    } catch (const Exception& e) {
        return e.what();
    }
    return std::string();
}

} // namespace

// d < R joins, d = R does not; an excavated end gets no spring.
TEST(NeighbourSprings, joinPairsStrictlyInsideTheSearchRadiusExceptExcavated) {
    HandLattice m;
    const double R = m.radius();
    m.addNode({0, 0, 0});
    m.addNode({R, 0, 0});                      // exactly R from 0
    m.addNode({0, std::nextafter(R, 0.0), 0}); // just inside R from 0
    m.addNode({0, 0, -0.5 * R}, excavated);    // near 0, 1 and 2
    m.addNode({0.5 * R, 0.5 * R, 0.5 * R});    // inside R of 0, 1 and 2
    SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(*m.lattice), m.global);
    const std::set<std::pair<int64_t, int64_t>> expected = {{0, 2}, {0, 4}, {1, 4}, {2, 4}};
    EXPECT_EQ(expected, m.pairs());
}

// Ids from 1 in creation order (by first end), first end the lower index,
// nextSpringId one past the last; default model: no model, no state.
TEST(NeighbourSprings, idsFollowCreationOrderWithTheLowerIndexFirst) {
    HandLattice m;
    for (double x : {2.0, 0.0, 3.0, 1.0})
        m.addNode({x, 0, 0}); // neighbours 1 m apart along x
    m.model.springModel = QString::fromLatin1(ModelData::defaultSpringModel);
    SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(*m.lattice), m.global);

    ASSERT_EQ(3u, m.lattice->springs().size());
    const std::set<std::pair<int64_t, int64_t>> expected = {{0, 2}, {0, 3}, {1, 3}};
    EXPECT_EQ(expected, m.pairs());
    for (size_t i = 0; i < 3; ++i) {
        const SpringML& s = *m.lattice->springs()[i];
        EXPECT_EQ(int64_t(i) + 1, s.id_);
        EXPECT_LT(s.end1(), s.end2());
        EXPECT_EQ(nullptr, s.getSpringModel());
        EXPECT_EQ(nullptr, s.modelState());
    }
    EXPECT_EQ(0, m.lattice->springs()[1]->end1());
    EXPECT_EQ(1, m.lattice->springs()[2]->end1());
    EXPECT_EQ(4, m.lattice->statistics().nextSpringId);
}

namespace {
struct CountingModel : ISpringModel {
    int live = 0;
    const char* name() const override { return "Test Model"; }
    void* createSpringState() override {
        ++live;
        return new int(live);
    }
    int32_t springStateSize() const override { return int32_t(sizeof(int)); }
    void releaseSpringState(void* state) override {
        --live;
        delete static_cast<int*>(state);
    }
};
CountingModel countingModel;
} // namespace

// A loaded spring model gives every spring the model and a state block of
// its own, handed back when the spring goes.
TEST(NeighbourSprings, aLoadedSpringModelGivesEachSpringItsOwnState) {
    SpringModelLookup::models().insert(QStringLiteral("Test Model"), &countingModel);
    {
        HandLattice m;
        for (double x : {0.0, 1.0, 2.0})
            m.addNode({x, 0, 0});
        m.model.springModel = QStringLiteral("Test Model");
        SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(*m.lattice), m.global);
        ASSERT_EQ(2u, m.lattice->springs().size());
        std::set<const void*> states;
        for (const SpringML* s : m.lattice->springs()) {
            EXPECT_EQ(&countingModel, s->getSpringModel());
            states.insert(s->modelState());
        }
        EXPECT_EQ(2u, states.size());
        EXPECT_EQ(0u, states.count(nullptr));
        EXPECT_EQ(2, countingModel.live);
    }
    EXPECT_EQ(0, countingModel.live);
    SpringModelLookup::models().clear();
}

// Two nodes closer than 1e-10 m fail the step, excavated or not.
TEST(NeighbourSprings, coincidentNodesFailEvenWhenExcavated) {
    for (uint64_t state : {uint64_t(0), excavated}) {
        HandLattice m;
        m.addNode({0.5, 0.5, 0.5});
        m.addNode({0.5, 0.5, 0.5 + 5e-11}, state);
        EXPECT_EQ("Coincident nodes!", messageOf(m)) << "state " << state;
    }
    HandLattice apart;
    apart.addNode({0.5, 0.5, 0.5});
    apart.addNode({0.5, 0.5, 0.5 + 2e-10});
    EXPECT_EQ("", messageOf(apart));
    EXPECT_EQ(1u, apart.lattice->springs().size());
}

// 999 candidates are searched; 1000 mean corruption, and the cell space
// itself refuses a 1001st.
TEST(NeighbourSprings, aFullCandidateBufferIsAModelCorruption) {
    struct Case {
        int nodes;
        const char* message; // prefix
    };
    const Case cases[] = {{999, ""},
                          {1000, "A model corruption has occurred!"},
                          {1001, "A model corruption has occurred \n Reset model"}};
    for (const Case& c : cases) {
        HandLattice m;
        // excavated, so the 999-node case makes no springs
        for (int i = 0; i < c.nodes; ++i)
            m.addNode({1e-6 * i, 0, 0}, excavated);
        const std::string message = messageOf(m);
        EXPECT_EQ(0u, message.rfind(c.message, 0)) << c.nodes << ": " << message;
        if (c.nodes != 1001) {
            EXPECT_EQ(c.message, message);
        }
        EXPECT_TRUE(m.lattice->springs().empty());
    }
}

// Every spring sits in the spring cell of its midpoint, once; the margin
// is the search radius.
TEST(NeighbourSprings, fillTheSpringCellSpaceAtTheirMidpoints) {
    CubeModel cube(4.0, 50.0, false);
    const SpringBucket& cells = *cube.lattice->springCells();
    EXPECT_DOUBLE_EQ(cube.searchRadius(), cells.margin());
    ASSERT_GT(cube.lattice->springs().size(), 0u);
    size_t listed = 0;
    for (int32_t c = 0; c < cells.cellCount(); ++c)
        listed += cells.cell(c).size();
    EXPECT_EQ(cube.lattice->springs().size(), listed);
    for (SpringML* s : cube.lattice->springs()) {
        const DVect3 mid = (cube.node(size_t(s->end1())).pos() + cube.node(size_t(s->end2())).pos()) * 0.5;
        EXPECT_EQ(1u, cells.cell(cells.grid().cellOf(mid)).count(s));
    }
}

// Progress closes at 100 then 101; a cancel at a percent step throws
// "Cancel by user!" with the springs made so far kept.
TEST(NeighbourSprings, reportProgressAndStopOnCancel) {
    {
        CubeModel cube(4.0, 50.0, false);
        const std::vector<int> codes =
            cube.output.codesOfLine(QStringLiteral("Making lattice array: Adding springs between lattice nodes .. "));
        ASSERT_GE(codes.size(), 3u);
        EXPECT_EQ(-1, codes.front());
        EXPECT_EQ(100, codes[codes.size() - 2]);
        EXPECT_EQ(101, codes.back());
    }
    CubeModel cube(4.0, 50.0, false, false);
    static int calls;
    calls = 0;
    EventCheckScope cancelAtFifthCheck([] { return ++calls < 5; }, *cube.lattice);
    try {
        SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(*cube.lattice), cube.global);
        FAIL() << "no cancel";
    } catch (const InterruptException& e) {
        EXPECT_STREQ("Cancel by user!", e.what());
    }
    const size_t made = cube.lattice->springs().size();
    EXPECT_GT(made, 0u);
    EXPECT_EQ(int64_t(made) + 1, cube.lattice->statistics().nextSpringId);
    for (const SpringML* s : cube.lattice->springs())
        EXPECT_LT(s->end1(), int64_t(cube.lattice->nodeArray().size()) / 20);
}

// A 10 x 10 x 8 grid at 1 m (many search blocks) and, after it, a fault
// that the walk in node order meets at a grid node in the middle: the
// springs made before it, and the message, are the same at 1, 2 and 8
// threads.
TEST(NeighbourSprings, aFaultMidwayLeavesTheSameSpringsAtAnyThreadCount) {
    struct Case {
        const char* what;
        int clusterNodes; // excavated nodes 1e-6 m apart next to grid node 437
        bool coincident;  // a node on grid node 437
        const char* message;
    };
    const Case cases[] = {
        {"no fault", 0, false, ""},
        {"coincident nodes", 0, true, "Coincident nodes!"},
        {"the cell space refusing a candidate", 1001, false, "A model corruption has occurred \n Reset model"},
    };
    pooltest::PoolScope restorePool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::tuple<int64_t, int64_t, int64_t>> expected;
        for (const uint32_t poolThreads : {0u, 1u, 7u}) {
            SCOPED_TRACE(std::to_string(poolThreads + 1) + " threads");
            pooltest::PoolScope::use(poolThreads);
            HandLattice m;
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j)
                    for (int k = 0; k < 8; ++k)
                        m.addNode({i - 4.5, j - 4.5, k - 3.5});
            const DVect3 mid = m.node(437).pos();
            for (int n = 0; n < c.clusterNodes; ++n)
                m.addNode(mid + DVect3(0.3 + 1e-6 * n, 0, 0), excavated);
            if (c.coincident) m.addNode(mid + DVect3(0, 0, 5e-11));
            const std::string message = messageOf(m);
            EXPECT_EQ(0u, message.rfind(c.message, 0)) << message;
            std::vector<std::tuple<int64_t, int64_t, int64_t>> springs;
            for (const SpringML* s : m.lattice->springs())
                springs.emplace_back(s->id_, s->end1(), s->end2());
            if (poolThreads == 0) {
                expected = springs;
                EXPECT_GT(springs.size(), c.clusterNodes || c.coincident ? 500u : 2000u);
                if (c.clusterNodes || c.coincident) {
                    EXPECT_LT(std::get<1>(springs.back()), 437);
                }
            } else {
                EXPECT_EQ(expected, springs);
            }
        }
    }
}
