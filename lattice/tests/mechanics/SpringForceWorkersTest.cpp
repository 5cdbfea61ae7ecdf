#include "../core/MaterialTerms.h"
#include "../core/PoolScope.h"
#include "../core/SpringTestModel.h"
#include "../fluid/NetworkTestSupport.h"
#include "../generation/LatticeBuildSupport.h"

#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidNetworkBuilder.h"
#include "fluid/PerforationClusters.h"
#include "mechanics/CompanionJointSprings.h"
#include "mechanics/SpringForceWorkers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>

using namespace morvellattice;

namespace {

using pooltest::PoolScope;

// One material with unit normal stiffness kn0 and strengths far above the
// loads of the tests.
void setMaterial(Global& global, Lattice& lattice, double kn0, double tensile) {
    global.resetMaterialTable(1);
    lattice.setMaterialTable(std::vector<LatticeMaterial>(1, LatticeMaterial()));
    global.material(0).tensileStrength = 1e6;
    global.material(0).ucs = 1e7;
    global.material(0).shearModulus() = 1e10;
    materialterms::edit(lattice, 0, [&](LatticeMaterial& row) {
        row.normalStiffness = kn0;
        row.tensileStrength = tensile;
        row.toughness = tensile;
    });
}

SpringForceSettings unitStepSettings(Lattice& lattice, const Global& global) {
    SpringForceSettings s = SpringForceWorkers::currentSettings(lattice, global);
    s.unitStep = true;
    s.spin = false;
    return s;
}

// A generated 2 m cube whose nodes move with v = E p (E the strain rate),
// one pass of unit time step: every spring stretches by E d, d = p1 - p2.
struct StrainedCube {
    buildtest::CubeModel cube;
    Lattice& lattice = *cube.lattice;
    BreakCandidateLists candidates;
    double E[3][3] = {{2e-6, 5e-7, 0.0}, {5e-7, -1e-6, 3e-7}, {0.0, 3e-7, 1.5e-6}};
    static constexpr double kn0 = 1e9; // N/m

    explicit StrainedCube(double resolutionCm = 50.0) : cube(2.0, resolutionCm, false) {
        setMaterial(cube.global, lattice, kn0, 1e12);
        lattice.setSpin(false);
        for (Node* n : lattice.nodeArray()) {
            n->material() = 0;
            n->connectionCount() = 10;
            DVect3 v;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    v[i] += E[i][j] * n->pos()[j];
            n->vel() = v;
        }
    }
    DVect3 strained(const DVect3& d) const {
        DVect3 out;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                out[i] += E[i][j] * d[j];
        return out;
    }
    // With a companion: runPass beside it, then its node phase.
    std::vector<DVect3> run(PassCompanion* companion = nullptr) {
        const SpringForceSettings s = unitStepSettings(lattice, cube.global);
        if (companion) {
            SpringForceWorkers::runPass(lattice, cube.global, s, candidates, nullptr, companion);
            SpringForceWorkers::finishPass(lattice.nodeArray(), lattice.forcePass());
        } else {
            SpringForceWorkers::run(lattice, cube.global, s, candidates);
        }
        std::vector<DVect3> forces;
        for (const Node* n : lattice.nodeArray())
            forces.push_back(
                DVect3(n->forceSum()[0].toDouble(), n->forceSum()[1].toDouble(), n->forceSum()[2].toDouble()));
        return forces;
    }
};

} // namespace

// Plain springs under a uniform strain: each spring carries
//   Fn = kn (n . E d),  Fs = 0.1 kn (E d - (n . E d) n),  kn = kn0 s,
// end 1 gets -F and end 2 +F. The node sums match the sum over their
// springs to 1e-9 of the largest force; all forces sum to zero.
TEST(SpringForceWorkers, uniformStrainGivesStrainTimesStiffnessAtTheNodes) {
    PoolScope pool;
    PoolScope::use(3);
    StrainedCube c;
    ASSERT_GT(c.lattice.springs().size(), 200u);
    std::vector<DVect3> expected(c.lattice.nodeArray().size());
    double largest = 0.0;
    for (const SpringML* s : c.lattice.springs()) {
        const Node& n1 = *c.lattice.nodeArray()[size_t(s->end1())];
        const Node& n2 = *c.lattice.nodeArray()[size_t(s->end2())];
        const DVect3 d = n1.pos() - n2.pos();
        const DVect3 n = d / d.mag();
        const double kn = StrainedCube::kn0 * 0.5 * (n1.sizeFactor() + n2.sizeFactor());
        const DVect3 ed = c.strained(d);
        const double stretch = n.dot(ed);
        const DVect3 F = n * (kn * stretch) + (ed - n * stretch) * (0.1 * kn);
        expected[size_t(s->end1())] -= F;
        expected[size_t(s->end2())] += F;
        largest = std::max(largest, F.mag());
    }
    const std::vector<DVect3> got = c.run();
    ASSERT_GT(largest, 0.0);
    DVect3 total;
    for (size_t i = 0; i < got.size(); ++i) {
        total += got[i];
        for (int a = 0; a < 3; ++a)
            ASSERT_NEAR(got[i][a], expected[i][a], 1e-9 * largest) << "node " << i << " axis " << a;
    }
    EXPECT_LT(total.mag(), 1e-9 * largest);
    for (const auto& list : c.candidates)
        EXPECT_TRUE(list.empty());
    // The applied force is stored as the spring's total force.
    const SpringML& s0 = *c.lattice.springs().front();
    EXPECT_GT(s0.normalForceRef().mag(), 0.0);
}

TEST(SpringForceWorkers, sameNodeForcesAtOneAndEightThreads) {
    PoolScope pool;
    PoolScope::use(0);
    const std::vector<DVect3> one = StrainedCube().run();
    PoolScope::use(7);
    const std::vector<DVect3> eight = StrainedCube().run();
    ASSERT_EQ(one.size(), eight.size());
    for (size_t i = 0; i < one.size(); ++i)
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(one[i][a], eight[i][a], 1e-12 * (1.0 + std::fabs(one[i][a]))) << i;
}

namespace {

struct CountingCompanion : PassCompanion {
    int runs = 0;
    void run() override { ++runs; }
};

} // namespace

// Beside a companion the pool runs the intact springs in runs of 1024 of
// the pool threads' shares, each participant noting the others (here the microcracks, every n-th
// spring) for after the companion: on the calling thread below 64 of them,
// on the pool from 64, there with a cluster whose path the cracks carry in
// the region that moves the paths. Every spring's force reaches the nodes
// once: the node sums (and paths) of the pass without companion, bit for bit.
TEST(SpringForceWorkers, aPassBesideACompanionGivesTheNodeSumsOfThePassWithout) {
    PoolScope pool;
    const struct {
        uint32_t poolThreads;
        size_t every;
        bool cluster;
    } rows[] = {{7, 7, false}, {7, 997, false}, {3, 7, false}, {1, 31, false}, {7, 7, true}, {3, 5, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.poolThreads << " pool threads, every " << row.every << "th cracked"
                                        << (row.cluster ? ", a cluster's path" : ""));
        // One cube at a time (the model is a singleton).
        std::vector<int32_t> paths;
        auto sums = [&row, &paths](uint32_t poolThreads, PassCompanion* companion) {
            PoolScope::use(poolThreads);
            StrainedCube c(20.0);
            EXPECT_GT(c.lattice.springs().size(), 4 * 1024u);
            for (size_t k = 3; k < c.lattice.springs().size(); k += row.every)
                c.lattice.springs()[k]->setBrokenState(1);
            if (row.cluster) {
                Clust* well = c.lattice.perforationClusters().addCluster(nullptr, {}, 1.0, Lattice::nextClusterId(),
                                                                         false, 0, 0, 0, 0, 0, 0, {}, {}, {});
                well->active_ = true;
                for (size_t k = 3; k < c.lattice.springs().size(); k += 10 * row.every) {
                    Node& n = *c.lattice.nodeArray()[size_t(c.lattice.springs()[k]->end1())];
                    n.mark_ = 1;
                    n.boreholeLink_ = well;
                }
            }
            const std::vector<DVect3> forces = c.run(companion);
            paths.clear();
            for (const Node* n : c.lattice.nodeArray())
                paths.push_back(n->mark_);
            size_t loaded = 0; // cracks closed by the strain carry a contact force
            for (size_t k = 3; k < c.lattice.springs().size(); k += row.every)
                loaded += c.lattice.springs()[k]->normalForceRef().mag() > 0.0 ? 1 : 0;
            EXPECT_GT(loaded, 1u);
            return forces;
        };
        const std::vector<DVect3> expected = sums(0, nullptr);
        const std::vector<int32_t> expectedPaths = paths;
        CountingCompanion companion;
        const std::vector<DVect3> got = sums(row.poolThreads, &companion);
        EXPECT_EQ(companion.runs, 1);
        EXPECT_EQ(paths, expectedPaths);
        if (row.cluster) {
            EXPECT_GT(std::count_if(paths.begin(), paths.end(), [](int32_t d) { return d > 1; }), 10);
        }
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            for (int a = 0; a < 3; ++a)
                ASSERT_EQ(got[i][a], expected[i][a]) << "node " << i << " axis " << a;
    }
}

// Passes in a row beside a companion take the springs' shares and the
// springs left for after it kept from the pass before while the springs
// and the pool stand, and find them again when either moves (a break among
// them): every pass gives the node sums of the same passes without
// companion, bit for bit.
TEST(SpringForceWorkers, passesInARowBesideACompanionFollowThePoolAndTheSprings) {
    PoolScope pool;
    enum class Edit { none, reorder, append, breakOne };
    struct Case {
        const char* edit;
        uint32_t poolThreads;
        Edit springs;
    };
    const Case cases[] = {{"first pass", 7, Edit::none},          {"nothing moved", 7, Edit::none},
                          {"fewer pool threads", 3, Edit::none},  {"springs reordered", 3, Edit::reorder},
                          {"more pool threads", 7, Edit::none},   {"a spring appended", 7, Edit::append},
                          {"a spring broken", 7, Edit::breakOne}, {"nothing moved again", 7, Edit::none}};
    auto passes = [&cases](bool beside) {
        std::vector<std::vector<DVect3>> sums;
        PoolScope::use(beside ? cases[0].poolThreads : 0);
        StrainedCube c(20.0);
        SpringList& springs = c.lattice.springs();
        for (size_t k = 3; k < springs.size(); k += 7)
            springs[k]->setBrokenState(1);
        CountingCompanion companion;
        for (const Case& e : cases) {
            if (beside) PoolScope::use(e.poolThreads);
            if (e.springs == Edit::reorder) {
                std::swap(springs[10], springs[springs.size() / 2]);
                springs.orderChanged();
            } else if (e.springs == Edit::append) {
                // Between the ends of the first spring and the middle one: stretched.
                SpringML* s = new SpringML;
                s->id_ = int64_t(springs.size()) + 1;
                s->setEnd1(springs[0]->end1());
                s->setEnd2(springs[springs.size() / 2]->end2());
                springs.push_back(s);
            } else if (e.springs == Edit::breakOne) {
                springs[springs.size() / 3]->setBrokenState(1);
            }
            sums.push_back(c.run(beside ? &companion : nullptr));
        }
        EXPECT_EQ(companion.runs, beside ? int(std::size(cases)) : 0);
        EXPECT_GT(springs.back()->normalForceRef().mag(), 0.0); // the appended spring pulls its ends
        return sums;
    };
    const std::vector<std::vector<DVect3>> expected = passes(false);
    const std::vector<std::vector<DVect3>> got = passes(true);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t p = 0; p < got.size(); ++p) {
        SCOPED_TRACE(cases[p].edit);
        ASSERT_EQ(got[p].size(), expected[p].size());
        for (size_t i = 0; i < got[p].size(); ++i)
            for (int a = 0; a < 3; ++a)
                ASSERT_EQ(got[p][i][a], expected[p][i][a]) << "node " << i << " axis " << a;
    }
}

namespace {

// Writes a spring's matrix pressure when it runs, late: a spring that ran
// beside it read the pressure before.
struct LatePressure : PassCompanion {
    SpringML* spring = nullptr;
    double pressure = 0.0;
    void run() override {
        if (!spring) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        spring->matrixPressureRef() = pressure;
    }
};

} // namespace

// A spring broken after a pass beside a companion (a break alone, in mid
// list, the first and the last spring) is left for after the companion
// in the next: it reads the matrix pressure the companion writes, as the
// same pass without companion does with that pressure written before.
TEST(SpringForceWorkers, aSpringBrokenBetweenPassesBesideACompanionRunsAfterIt) {
    PoolScope pool;
    enum class Which { middle, first, last };
    for (const Which which : {Which::middle, Which::first, Which::last}) {
        SCOPED_TRACE(int(which));
        auto secondPass = [which](bool beside, double pressure) {
            PoolScope::use(beside ? 7 : 0);
            StrainedCube c(20.0);
            SpringList& springs = c.lattice.springs();
            for (size_t k = 3; k < springs.size(); k += 7)
                springs[k]->setBrokenState(1);
            LatePressure companion;
            c.run(beside ? &companion : nullptr);
            size_t k = which == Which::first ? 0 : which == Which::last ? springs.size() - 1 : springs.size() / 3 + 1;
            while (springs[k]->getBrokenState() != 0)
                --k; // the last intact one
            springs[k]->setBrokenState(1);
            companion.spring = springs[k];
            companion.pressure = pressure;
            if (!beside) springs[k]->matrixPressureRef() = pressure;
            return c.run(beside ? &companion : nullptr);
        };
        const std::vector<DVect3> expected = secondPass(false, 5e7);
        EXPECT_NE(expected, secondPass(false, 0.0)); // the pressure moves the broken spring's ends
        const std::vector<DVect3> got = secondPass(true, 5e7);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            for (int a = 0; a < 3; ++a)
                ASSERT_EQ(got[i][a], expected[i][a]) << "node " << i << " axis " << a;
    }
}

namespace {

// Sets a cluster's state when it runs.
struct ClusterSwitch : PassCompanion {
    Clust* cluster = nullptr;
    bool active = false;
    void run() override { cluster->active_ = active; }
};

} // namespace

// A companion that switches a cluster on or off: the cracks after it carry
// the paths as a pass without companion does with the cluster in that state
// from the start (paths and node sums bit for bit).
TEST(SpringForceWorkers, theCracksAfterACompanionSeeTheClustersAsItLeftThem) {
    PoolScope pool;
    const struct {
        uint32_t poolThreads;
        size_t every;
        bool active; // the cluster's state after the companion
    } rows[] = {{7, 7, true}, {3, 5, true}, {7, 7, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.poolThreads << " pool threads, every " << row.every << "th cracked, "
                                        << (row.active ? "switched on" : "switched off"));
        std::vector<int32_t> paths;
        auto sums = [&row, &paths](uint32_t poolThreads, bool active, ClusterSwitch* companion) {
            PoolScope::use(poolThreads);
            StrainedCube c(20.0);
            for (size_t k = 3; k < c.lattice.springs().size(); k += row.every)
                c.lattice.springs()[k]->setBrokenState(1);
            Clust* well = c.lattice.perforationClusters().addCluster(nullptr, {}, 1.0, Lattice::nextClusterId(), false,
                                                                     0, 0, 0, 0, 0, 0, {}, {}, {});
            well->active_ = active;
            for (size_t k = 3; k < c.lattice.springs().size(); k += 10 * row.every) {
                Node& n = *c.lattice.nodeArray()[size_t(c.lattice.springs()[k]->end1())];
                n.mark_ = 1;
                n.boreholeLink_ = well;
            }
            if (companion) companion->cluster = well;
            const std::vector<DVect3> forces = c.run(companion);
            paths.clear();
            for (const Node* n : c.lattice.nodeArray())
                paths.push_back(n->mark_);
            return forces;
        };
        const std::vector<DVect3> expected = sums(0, row.active, nullptr);
        const std::vector<int32_t> expectedPaths = paths;
        const auto moved = std::count_if(paths.begin(), paths.end(), [](int32_t d) { return d > 1; });
        if (row.active)
            EXPECT_GT(moved, 10);
        else
            EXPECT_EQ(moved, 0);
        ClusterSwitch companion;
        companion.active = row.active;
        const std::vector<DVect3> got = sums(row.poolThreads, !row.active, &companion);
        EXPECT_EQ(paths, expectedPaths);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            for (int a = 0; a < 3; ++a)
                ASSERT_EQ(got[i][a], expected[i][a]) << "node " << i << " axis " << a;
    }
}

namespace {

// Two nodes 1 m apart along x joined by one plain spring: kn = 3e9 N/m,
// tensile limit 2e3 N; end 1 moves at v along x for a unit step.
struct PulledSpring : springtest::TestModel {
    PulledSpring(double v) : TestModel({{1, 0, 0}, {0, 0, 0}}) {
        setMaterial(global, *lattice, 3e9, 2e3);
        lattice->setSpin(false);
        for (int i = 0; i < 2; ++i)
            node(i).connectionCount() = 10;
        node(0).vel() = DVect3(v, 0, 0);
        spring = new SpringML;
        spring->id_ = 1;
        spring->setEnd1(0);
        spring->setEnd2(1);
        lattice->springs().push_back(spring);
    }
    void run() { SpringForceWorkers::run(*lattice, global, unitStepSettings(*lattice, global), candidates); }
    double fx(int i) { return node(i).forceSum()[0].toDouble(); }
    size_t candidateCount() const {
        size_t n = 0;
        for (const auto& list : candidates)
            n += list.size();
        return n;
    }
    SpringML* spring = nullptr;
    BreakCandidateLists candidates;
};

} // namespace

// 1e-7 m stretch: Fn = 300 N, applied (end 2 pulled towards end 1).
// 1e-6 m: Fn = 3e3 N > 2e3 N: one break candidate, no force on the nodes,
// the spring keeps its old (zero) force; the next pass starts a fresh list.
TEST(SpringForceWorkers, springPastItsStrengthBecomesOneBreakCandidate) {
    PoolScope pool;
    PoolScope::use(7);
    {
        PulledSpring weak(1e-7);
        weak.run();
        EXPECT_NEAR(weak.fx(1), 300.0, 1e-6);
        EXPECT_NEAR(weak.fx(0), -300.0, 1e-6);
        EXPECT_NEAR(weak.spring->normalForceRef().x(), 300.0, 1e-6);
        EXPECT_EQ(weak.candidateCount(), 0u);
    }

    PulledSpring strong(1e-6);
    strong.run();
    ASSERT_EQ(strong.candidateCount(), 1u);
    EXPECT_EQ(strong.fx(0), 0.0);
    EXPECT_EQ(strong.fx(1), 0.0);
    EXPECT_EQ(strong.spring->normalForceRef(), DVect3());
    const SpringBreakCandidate* found = nullptr;
    for (const auto& list : strong.candidates)
        if (!list.empty()) found = &list.front();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->spring, strong.spring);
    EXPECT_EQ(found->record.spring, strong.spring);
    EXPECT_EQ(strong.spring->brokenState(), 0);

    strong.node(0).vel() = DVect3();
    strong.run();
    EXPECT_EQ(strong.candidateCount(), 0u);
}

// Inactive springs (bit 14) contribute nothing; a pressure-only spring
// (bit 11) without fluid joint carries zero force.
TEST(SpringForceWorkers, inactiveAndPressureOnlySpringsCarryNoForce) {
    PoolScope pool;
    PoolScope::use(0);
    for (uint32_t flags : {uint32_t(Spring::INACTIVE), uint32_t(Spring::CORE_EDGE)}) {
        PulledSpring t(1e-7);
        t.spring->setFlags(flags);
        t.run();
        EXPECT_EQ(t.fx(0), 0.0) << flags;
        EXPECT_EQ(t.fx(1), 0.0) << flags;
        EXPECT_EQ(t.candidateCount(), 0u);
    }
}

// Shear of 1e-7 m along y: Fs = 0.1 kn 1e-7 = 30 N. With spin both ends get
// the moment b x F, b = (p1 - p2) / 2: 15 N m about z; without spin no
// moment sum changes.
TEST(SpringForceWorkers, spinDecidesWhetherMomentsReachTheNodes) {
    PoolScope pool;
    PoolScope::use(0);
    for (bool spin : {true, false}) {
        PulledSpring t(0.0);
        t.lattice->setSpin(spin);
        t.node(0).vel() = DVect3(0, 1e-7, 0);
        SpringForceSettings s = unitStepSettings(*t.lattice, t.global);
        s.spin = spin;
        SpringForceWorkers::run(*t.lattice, t.global, s, t.candidates);
        EXPECT_NEAR(t.node(1).forceSum()[1].toDouble(), 30.0, 1e-8);
        EXPECT_NEAR(t.node(0).forceSum()[1].toDouble(), -30.0, 1e-8);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(t.node(i).momentSum()[2].toDouble(), spin ? 15.0 : 0.0, 1e-8) << spin;
            EXPECT_EQ(t.node(i).momentSum()[0].toDouble(), 0.0);
        }
    }
}

namespace {

// A row of n plain springs along x, a kept list of their joints' springs,
// and that list checked against one found afresh.
struct KeptJointSprings {
    networktest::NetworkModel m;
    SpringList& springs = m.lattice->springs();
    CompanionJointSprings kept;
    explicit KeptJointSprings(int n) {
        for (int i = 0; i < n; ++i)
            m.spring(DVect3(i - 0.5 * n, 0.0, 0.0));
    }
    SpringML& at(size_t k) { return *springs[k]; }
    std::vector<int64_t> listed(const char* edit) {
        SCOPED_TRACE(edit);
        springs.bind();
        std::vector<int64_t> fresh;
        CompanionJointSprings::find(m.network, springs, fresh);
        EXPECT_EQ(kept.of(m.network, springs), fresh);
        return fresh;
    }
};

} // namespace

// The springs of the fluid joints, kept from pass to pass, equal those
// found afresh after every edit a writer makes to what they are made of: a
// joint made, its spring link moved or cleared, its spring broken, the
// joint dropped from the list or another put in its place, the springs
// reordered or one appended; and
// the list is not made again while nothing moved.
TEST(CompanionJointSprings, theKeptListFollowsEveryWriterOfWhatItIsMadeOf) {
    KeptJointSprings f(12);
    networktest::NetworkModel& m = f.m;
    m.spring(DVect3(0.0, 3.0, 0.0), 1e-4); // jointed: runs after a companion anyway
    SpringList& springs = f.springs;
    CompanionJointSprings& kept = f.kept;
    auto at = [&f](size_t k) -> SpringML& { return f.at(k); };
    auto listed = [&f](const char* edit) { return f.listed(edit); };
    using List = std::vector<int64_t>;
    EXPECT_EQ(listed("no joint"), List{});
    FJoint& a = *m.network->createFJoint(at(2), m.global, *m.lattice, false, 1e-3);
    FJoint& b = *m.network->createFJoint(at(7), m.global, *m.lattice, false, 1e-3);
    m.network->createFJoint(at(12), m.global, *m.lattice, false, 1e-3);
    EXPECT_EQ(listed("joints made"), (List{2, 7}));
    const uint64_t builds = kept.builds();
    EXPECT_EQ(listed("nothing moved"), (List{2, 7}));
    EXPECT_EQ(kept.builds(), builds);

    a.setSpring(&at(9));
    EXPECT_EQ(listed("a link moved"), (List{7, 9}));
    a.setSpring(nullptr);
    EXPECT_EQ(listed("a link cleared"), (List{7}));
    a.setSpring(&at(4));
    at(7).setBrokenState(1);
    EXPECT_EQ(listed("a joint's spring broken"), (List{4}));
    at(7).setBrokenState(0);
    EXPECT_EQ(listed("mended"), (List{4, 7}));
    FluidNetworkBuilder builder(*m.network);
    builder.detach(a);
    EXPECT_EQ(listed("a joint dropped from the list"), (List{7}));
    builder.replace(b, &a);
    EXPECT_EQ(listed("another joint in its place"), (List{4}));
    builder.append(&b);
    EXPECT_EQ(listed("both listed"), (List{4, 7}));
    std::swap(springs[4], springs[10]);
    springs.orderChanged();
    EXPECT_EQ(listed("springs reordered"), (List{7, 10}));
    FJoint& c = *m.network->createFJoint(m.spring(DVect3(0.0, -3.0, 0.0)), m.global, *m.lattice, false, 1e-3);
    EXPECT_EQ(listed("a spring appended with a joint"), (List{7, 10, 13}));
    EXPECT_EQ(c.spring_, springs[13]);
}

// What moves most from pass to pass, a break and joints appended on the
// springs that broke, reads the kinds again and finds the springs of the
// appended joints alone; a link of a kept joint moved finds them all.
TEST(CompanionJointSprings, aBreakOrAppendedJointsKeepTheSpringsFoundOfTheOthers) {
    KeptJointSprings f(10);
    networktest::NetworkModel& m = f.m;
    CompanionJointSprings& kept = f.kept;
    auto at = [&f](size_t k) -> SpringML& { return f.at(k); };
    auto listed = [&f](const char* edit) { return f.listed(edit); };
    using List = std::vector<int64_t>;
    m.network->createFJoint(at(4), m.global, *m.lattice, false, 1e-3);
    FJoint& b = *m.network->createFJoint(at(7), m.global, *m.lattice, false, 1e-3);
    EXPECT_EQ(listed("joints made"), (List{4, 7}));
    const uint64_t finds = kept.finds();
    struct Case {
        const char* edit;
        std::function<void()> make;
        List expected;
        uint64_t finds, appends; // more than before
    };
    const Case cases[] = {
        {"a break alone", [&] { at(4).setBrokenState(1); }, List{7}, 0, 0},
        {"joints appended",
         [&] {
             m.network->createFJoint(at(5), m.global, *m.lattice, false, 1e-3);
             m.network->createFJoint(at(1), m.global, *m.lattice, false, 1e-3);
         },
         List{1, 5, 7}, 0, 1},
        {"a joint appended on a broken spring",
         [&] {
             at(2).setBrokenState(1);
             m.network->createFJoint(at(2), m.global, *m.lattice, false, 1e-3);
         },
         List{1, 5, 7}, 0, 2},
        {"a joint appended, a kept one's link moved",
         [&] {
             m.network->createFJoint(at(3), m.global, *m.lattice, false, 1e-3);
             b.setSpring(&at(8));
         },
         List{1, 3, 5, 8}, 1, 2},
        {"nothing moved", [] {}, List{1, 3, 5, 8}, 1, 2},
    };
    for (const Case& c : cases) {
        c.make();
        EXPECT_EQ(listed(c.edit), c.expected);
        EXPECT_EQ(kept.finds(), finds + c.finds) << c.edit;
        EXPECT_EQ(kept.appends(), c.appends) << c.edit;
    }
}

// What the workers read is kept from pass to pass and stored where it
// changed: passes in a row, sampled for the stimulated area or not, beside
// a companion or not, list the springs that may add to the sums on a
// sample only (the caller's lists stay empty on the others).
TEST(SpringForceWorkers, onlyASampledPassListsTheSpringsOfTheAreaSums) {
    PoolScope pool;
    PoolScope::use(3);
    StrainedCube c(20.0);
    for (size_t k = 3; k < c.lattice.springs().size(); k += 7)
        c.lattice.springs()[k]->setBrokenState(1);
    const struct {
        const char* name;
        bool sampled, beside;
    } passes[] = {{"sampled", true, false},       {"not sampled", false, false},
                  {"sampled beside", true, true}, {"not sampled beside", false, true},
                  {"sampled again", true, false}, {"not sampled again", false, true}};
    CountingCompanion companion;
    for (const auto& p : passes) {
        SCOPED_TRACE(p.name);
        SpringForceSettings s = unitStepSettings(c.lattice, c.cube.global);
        s.stimulatedArea.trackStimulatedArea = true;
        s.historySamplingInterval = 10;
        s.stepCount = p.sampled ? 20 : 21;
        ASSERT_EQ(SpringForceWorkers::samplesArea(s), p.sampled);
        StimulatedAreaLists lists(4);
        s.areaSprings = &lists;
        SpringForceWorkers::runPass(c.lattice, c.cube.global, s, c.candidates, nullptr,
                                    p.beside ? &companion : nullptr);
        SpringForceWorkers::finishPass(c.lattice.nodeArray(), c.lattice.forcePass());
        size_t listed = 0;
        for (const std::vector<SpringML*>& list : lists)
            listed += list.size();
        if (p.sampled)
            EXPECT_GT(listed, 0u);
        else
            EXPECT_EQ(listed, 0u);
    }
}
