#include "../core/AccumulatorScope.h"
#include "../core/PoolScope.h"
#include "../core/SpringTestModel.h"
#include "../generation/LatticeBuildSupport.h"
#include "ForceDisplacementSupport.h"
#include "SplitRunSupport.h"
#include "cycle/MechanicalTimeStep.h"

#include "core/CalibrationState.h"
#include "mechanics/LawOfMotion.h"

#include "gorsk/Exception.h"
#include "gorsk/Random.h"
#include "worrin/ThreadPool.h"
#include "worrin/Timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

using namespace morvellattice;

namespace {

constexpr uint64_t bit(int n) { return Node::bit(n); }

// One node of lattice mass 2 kg at 1 ms steps, no gravity, well connected.
struct OneNode : springtest::TestModel {
    OneNode() : TestModel({{0, 0, 0}}) {
        editTerms(0, [&](LatticeMaterial& row) { row.mass = 2.0; });
        lattice->setMechanicalTimeStep(1e-3);
        global.mechanics().gravity = 0.0;
        global.geometry().resolution = 0.5;
        n().connectionCount() = 10;
    }
    Node& n() { return node(0); }
    void push(const DVect3& f) {
        for (int a = 0; a < 3; ++a)
            n().forceSum()[a] += f[a];
    }
    void step() { lattice->motion().lawOfMotion(lattice->nodeArray(), lattice->runSettings(), global); }
};

} // namespace

// Local damping 0.7: the velocity change is F dt / m scaled by 1 (v = 0),
// 0.3 (F along v) or 1.7 (F against v), on each axis separately.
TEST(LawOfMotion, localDampingScalesTheVelocityChange) {
    struct Case {
        double v, f, factor;
    };
    const Case cases[] = {{0.0, 4.0, 1.0}, {1.0, 4.0, 0.3}, {1.0, -4.0, 1.7}, {-1.0, 4.0, 1.7}, {-1.0, -4.0, 0.3}};
    for (const Case& c : cases) {
        OneNode t;
        t.n().vel() = DVect3(c.v, c.v, c.v);
        t.push(DVect3(c.f, c.f, c.f));
        t.step();
        const double expected = c.v + c.factor * c.f * 1e-3 / 2.0;
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(t.n().vel()[a], expected, 1e-15) << c.v << " " << c.f;
    }
}

// A free node pushed by a constant 10 N along x from rest: the first step
// takes the full F/m, every later one 0.3 F/m; u = sum v dt; the sums are
// cleared after each pass. Mass = mass scale x lattice mass x size factor.
TEST(LawOfMotion, freeNodeUnderConstantForceAcceleratesAsDampedForceOverMass) {
    OneNode t;
    t.n().sizeFactor() = 2.0;
    t.global.clock().massScaleFactor = 4.0;
    const double m = 4.0 * 2.0 * 2.0, dt = 1e-3, F = 10.0;
    double v = 0.0, u = 0.0;
    for (int k = 0; k < 5; ++k) {
        t.push(DVect3(F, 0, 0));
        t.step();
        v += (k == 0 ? 1.0 : 0.3) * F * dt / m;
        u += v * dt;
        EXPECT_NEAR(t.n().vel().x(), v, 1e-15) << k;
        EXPECT_NEAR(t.n().disp().x(), u, 1e-18) << k;
        EXPECT_NEAR(t.n().totalDisp().x(), u, 1e-18) << k;
        EXPECT_EQ(t.n().forceSum()[0].toDouble(), 0.0);
    }
    EXPECT_EQ(t.n().vel().y(), 0.0);
    EXPECT_EQ(t.n().vel().z(), 0.0);
    const std::vector<std::string> timers = morvel::Timer::names();
    EXPECT_NE(std::find(timers.begin(), timers.end(), "MOT time"), timers.end());
}

// The next step's z sum starts with the weight -g m sf^3; calibration mode
// adds none.
TEST(LawOfMotion, forceSumsArePreloadedWithTheWeight) {
    OneNode t;
    t.global.mechanics().gravity = 9.81;
    t.step();
    EXPECT_NEAR(t.n().forceSum()[2].toDouble(), -19.62, 1e-12);
    EXPECT_EQ(t.n().vel().z(), 0.0); // the weight acts from the next pass on
    t.n().sizeFactor() = 0.5;
    t.n().forceSum()[2].reset();
    t.n().vel() = DVect3();
    t.step();
    EXPECT_NEAR(t.n().forceSum()[2].toDouble(), -19.62 * 0.125, 1e-12);

    t.lattice->motion().calibrationState().nodes = {0};
    t.step();
    EXPECT_EQ(t.n().forceSum()[2].toDouble(), 0.0);
}

// The sums a pass leaves to restart (force from the weight, moments from
// zero) go with their node: into another slot when the array is reordered,
// into a copy of the node, and through a second pass before any gather.
TEST(LawOfMotion, sumsLeftToRestartMoveWithTheirNodes) {
    springtest::TestModel t({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    t.editTerms(0, [&](LatticeMaterial& row) { row.mass = 2.0; });
    t.lattice->setMechanicalTimeStep(1e-3);
    t.global.mechanics().gravity = 10.0;
    for (int i = 0; i < 3; ++i) {
        t.node(i).connectionCount() = 10;
        t.node(i).sizeFactor() = 1.0 + i;
        t.node(i).forceSum()[0] += 4.0;
        t.node(i).momentSum()[1] += 1.0;
    }
    auto weight = [](const Node& n) {
        const double sf = n.sizeFactor();
        return -10.0 * 2.0 * sf * sf * sf;
    };
    t.lattice->motion().lawOfMotion(t.lattice->nodeArray(), t.lattice->runSettings(), t.global);
    NodeArray& nodes = t.lattice->nodeArray();
    std::reverse(nodes.begin(), nodes.end());
    nodes.orderChanged();
    nodes.bind();
    for (int i = 0; i < 3; ++i) {
        const Node& n = t.node(i);
        EXPECT_EQ(n.forceSum()[0].toDouble(), 0.0) << i;
        EXPECT_EQ(n.forceSum()[2].toDouble(), weight(n)) << i;
        EXPECT_EQ(n.momentSum()[1].toDouble(), 0.0) << i;
    }

    // Two passes without forces in between: the second starts from the weight.
    t.lattice->motion().lawOfMotion(t.lattice->nodeArray(), t.lattice->runSettings(), t.global);
    const Node copy(t.node(1));
    EXPECT_EQ(copy.forceSum()[2].toDouble(), weight(copy));
    t.lattice->motion().lawOfMotion(t.lattice->nodeArray(), t.lattice->runSettings(), t.global);
    for (int i = 0; i < 3; ++i) {
        const Node& n = t.node(i);
        const double h = 1e-3 / (2.0 * n.sizeFactor());
        // v: nothing, then the weight in full, then 0.3 of it (along v).
        EXPECT_DOUBLE_EQ(n.vel().z(), weight(n) * h * 1.3) << i;
        EXPECT_EQ(n.forceSum()[2].toDouble(), weight(n)) << i;
    }
}

// Nodes in a removed core (31) or cut out by a borehole core (42) keep
// velocity, displacement and sums through any number of passes.
TEST(LawOfMotion, removedNodesAreLeftAlone) {
    for (int b : {Node::InRemovedCore, Node::BoreholeCore}) {
        OneNode t;
        t.n().state() = bit(b);
        t.n().vel() = DVect3(1, 2, 3);
        t.n().disp() = DVect3(0.5, 0, 0);
        t.n().angularVelocity() = DVect3(0, 0, 7);
        t.n().momentSum()[2] += 3.0;
        t.push(DVect3(5, 5, 5));
        for (int k = 0; k < 3; ++k)
            t.step();
        EXPECT_EQ(t.n().vel(), DVect3(1, 2, 3)) << b;
        EXPECT_EQ(t.n().disp(), DVect3(0.5, 0, 0));
        EXPECT_EQ(t.n().totalDisp(), DVect3());
        EXPECT_EQ(t.n().angularVelocity(), DVect3(0, 0, 7));
        EXPECT_EQ(t.n().forceSum()[0].toDouble(), 5.0);
        EXPECT_EQ(t.n().momentSum()[2].toDouble(), 3.0);
    }
}

// A fixed axis keeps its (prescribed) velocity and still accumulates
// displacement; the other axes move.
TEST(LawOfMotion, fixedAxesKeepTheirVelocityButAccumulateDisplacement) {
    OneNode t;
    t.n().state() = bit(16) | bit(18);
    t.n().vel() = DVect3(0.2, 0, -0.1);
    t.push(DVect3(100, 100, 100));
    t.step();
    EXPECT_EQ(t.n().vel().x(), 0.2);
    EXPECT_EQ(t.n().vel().z(), -0.1);
    EXPECT_NEAR(t.n().vel().y(), 100 * 1e-3 / 2.0, 1e-15);
    EXPECT_NEAR(t.n().disp().x(), 0.2e-3, 1e-18);
    EXPECT_NEAR(t.n().disp().z(), -0.1e-3, 1e-18);
}

// Bit for bit the scalar rule on all six lanes, v += damped(F, v) dt / m
// and w += damped(M, w) dt / I with damped = F - 0.7 |F| (v > 0),
// F + 0.7 |F| (v < 0), F (v = 0): velocities of both signs, signed zeros
// and subnormals against forces of both signs; a fixed axis keeps its bits
// (-0 included).
TEST(LawOfMotion, dampedUpdateIsTheScalarRuleBitForBit) {
    auto damped = [](double f, double v) {
        if (v > 0.0) return f - 0.7 * std::fabs(f);
        if (v < 0.0) return f + 0.7 * std::fabs(f);
        return f;
    };
    auto bits = [](double x) {
        uint64_t b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    };
    const double vs[] = {0.0, -0.0, 2.5, -2.5, 1e-310, -1e-310};
    const double fs[] = {4.0, -4.0, 0.0, 3e-300, -7.25};
    const double h = 1e-3 / 2.0, hi = 1e-3 / (2.0 * (0.1 * 0.5 * 0.5));
    for (const bool fixedY : {false, true})
        for (double v : vs)
            for (double f : fs) {
                OneNode t;
                if (fixedY) t.n().state() = bit(17);
                const DVect3 v0(v, -v, v), w0(-v, v, v);
                t.n().vel() = v0;
                t.n().angularVelocity() = w0;
                t.push(DVect3(f, f, -f));
                for (int a = 0; a < 3; ++a)
                    t.n().momentSum()[a] += a == 0 ? -f : f;
                // The sums as the law reads them (a sum of -0 is +0).
                DVect3 F, M;
                for (int a = 0; a < 3; ++a) {
                    F[a] = t.n().forceSum()[a].toDouble();
                    M[a] = t.n().momentSum()[a].toDouble();
                }
                t.step();
                for (int a = 0; a < 3; ++a) {
                    const double vExpected = fixedY && a == 1 ? v0[a] : v0[a] + damped(F[a], v0[a]) * h;
                    EXPECT_EQ(bits(t.n().vel()[a]), bits(vExpected)) << v << " " << f << " axis " << a;
                    EXPECT_EQ(bits(t.n().angularVelocity()[a]), bits(w0[a] + damped(M[a], w0[a]) * hi))
                        << v << " " << f << " axis " << a;
                }
            }
}

// In calibration mode the platen force is half the |Fz| of the z-fixed
// nodes; confinement forces of bits 19-22 preload the x and y sums.
TEST(LawOfMotion, calibrationPlatenForceAndSideConfinement) {
    springtest::TestModel t({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}});
    t.editTerms(0, [&](LatticeMaterial& row) { row.mass = 1.0; });
    t.lattice->setMechanicalTimeStep(1e-3);
    for (int i = 0; i < 4; ++i)
        t.node(i).connectionCount() = 10;
    t.node(0).state() = bit(18);
    t.node(1).state() = bit(18);
    t.node(0).forceSum()[2] += -5.0;
    t.node(1).forceSum()[2] += 5.0;
    t.node(2).state() = bit(19) | bit(22);
    t.node(3).state() = bit(20) | bit(21);
    Global::Calibration& g = t.global.calibration();
    g.calibrationConfinement = 1e6;
    g.calibrationState[0] = -3.0; // +x side
    g.calibrationState[1] = 4.0;  // -x side
    g.calibrationState[2] = -6.0; // +y side
    g.calibrationState[3] = 7.0;  // -y side
    CalibrationState& c = t.lattice->motion().calibrationState();
    c.nodes = {0, 1};

    t.lattice->motion().lawOfMotion(t.lattice->nodeArray(), t.lattice->runSettings(), t.global);
    EXPECT_DOUBLE_EQ(c.platenForce, 5.0);
    EXPECT_EQ(t.node(2).forceSum()[0].toDouble(), -3.0);
    EXPECT_EQ(t.node(2).forceSum()[1].toDouble(), 7.0);
    EXPECT_EQ(t.node(3).forceSum()[0].toDouble(), 4.0);
    EXPECT_EQ(t.node(3).forceSum()[1].toDouble(), -6.0);

    // Without a confinement pressure the sides get nothing; off calibration
    // mode the platen force is not written.
    g.calibrationConfinement = 0.0;
    t.node(2).forceSum()[0].reset();
    t.lattice->motion().lawOfMotion(t.lattice->nodeArray(), t.lattice->runSettings(), t.global);
    EXPECT_EQ(t.node(2).forceSum()[0].toDouble(), 0.0);
    EXPECT_EQ(c.platenForce, 0.0);
    c.nodes.clear();
    c.platenForce = 9.0;
    t.lattice->motion().lawOfMotion(t.lattice->nodeArray(), t.lattice->runSettings(), t.global);
    EXPECT_EQ(c.platenForce, 9.0);

    // A process of a split run without platen nodes of its own keeps its
    // reactions while the model has platen nodes elsewhere.
    c.modelPlatenNodes = 2;
    for (int i = 0; i < 2; ++i) {
        t.node(i).forceSum()[2].reset();
        t.node(i).forceSum()[2] += i == 0 ? -5.0 : 5.0;
    }
    t.lattice->motion().lawOfMotion(t.lattice->nodeArray(), t.lattice->runSettings(), t.global);
    EXPECT_DOUBLE_EQ(c.platenForce, 5.0);
    EXPECT_DOUBLE_EQ(c.platenReaction.toDouble(), 10.0);
}

// Spin: w += damped(M, w) dt / I with I = massScale m sf^2 0.1 res^2; a
// node that keeps no more intact springs than the criterion turns loose
// (for good) and its spin is held at zero; without spin the moments stay.
TEST(LawOfMotion, spinAndLooseNodes) {
    OneNode t;
    t.n().sizeFactor() = 2.0;
    t.n().momentSum()[1] += 8.0;
    t.step();
    const double I = 1.0 * 2.0 * 4.0 * 0.1 * 0.25;
    EXPECT_NEAR(t.n().angularVelocity().y(), 8.0 * 1e-3 / I, 1e-14);
    EXPECT_EQ(t.n().momentSum()[1].toDouble(), 0.0);
    EXPECT_EQ(t.n().loose(), 0);

    t.n().connectionCount() = t.global.mechanics().looseNodeCriterion;
    t.n().momentSum()[1] += 8.0;
    t.step();
    EXPECT_EQ(t.n().loose(), 1);
    EXPECT_EQ(t.n().angularVelocity(), DVect3());
    EXPECT_EQ(t.n().momentSum()[1].toDouble(), 0.0);
    t.n().connectionCount() = 10;
    t.step();
    EXPECT_EQ(t.n().loose(), 1);
}

TEST(LawOfMotion, withoutSpinMomentsStayAndCoreNodesAreNeverLoose) {
    OneNode off;
    off.lattice->setSpin(false);
    off.n().momentSum()[0] += 2.0;
    off.step();
    EXPECT_EQ(off.n().angularVelocity(), DVect3());
    EXPECT_EQ(off.n().momentSum()[0].toDouble(), 2.0);

    off.n().connectionCount() = 0;
    off.n().state() = bit(Node::InRemovedCore);
    off.step();
    EXPECT_EQ(off.n().loose(), 0);
}

// Ghost nodes belong to their own process; a node without a lattice
// material record is refused.
TEST(LawOfMotion, ghostNodesStayAndUnknownMaterialsAreRefused) {
    springtest::TestModel t({{0, 0, 0}, {1, 0, 0}});
    splitrun::SplitRun split(*t.lattice, 1);
    t.editTerms(0, [&](LatticeMaterial& row) { row.mass = 1.0; });
    t.lattice->setMechanicalTimeStep(1e-3);
    for (int i = 0; i < 2; ++i) {
        t.node(i).connectionCount() = 10;
        t.node(i).forceSum()[0] += 1.0;
    }
    t.lattice->motion().lawOfMotion(t.lattice->nodeArray(), t.lattice->runSettings(), t.global);
    EXPECT_GT(t.node(0).vel().x(), 0.0);
    EXPECT_EQ(t.node(1).vel().x(), 0.0);
    EXPECT_EQ(t.node(1).forceSum()[0].toDouble(), 1.0);

    t.node(0).material() = 1;
    EXPECT_THROW(t.lattice->motion().lawOfMotion(t.lattice->nodeArray(), t.lattice->runSettings(), t.global),
                 Exception);
}

// Under mass scaling (m x (dt / dtc)^2) a step length changed with the
// velocities scaled by dt_old / dt_new moves a node pushed by a constant
// force step for step as at the old length: the change itself adds or
// takes no motion. Fixed axes and nodes left in place keep their velocity.
TEST(LawOfMotion, aChangeOfStepLengthWithScaledVelocitiesKeepsTheDisplacementPerStep) {
    const double dtc = 1e-3, F = 10.0;
    // Displacements per step at lengths[k] (dt of the step before the first: dtc).
    auto run = [&](const std::vector<double>& lengths) {
        OneNode t;
        std::vector<double> steps;
        double previous = dtc;
        for (const double dt : lengths) {
            t.lattice->timeStep().scaleNodeVelocities(t.lattice->nodeArray(), previous / dt);
            t.lattice->setMechanicalTimeStep(dt);
            t.global.clock().massScaleFactor = (dt / dtc) * (dt / dtc);
            previous = dt;
            t.push(DVect3(F, -F, 0));
            const double before = t.n().disp().x();
            t.step();
            steps.push_back(t.n().disp().x() - before);
            EXPECT_DOUBLE_EQ(-t.n().vel().x(), t.n().vel().y());
        }
        return steps;
    };
    const std::vector<double> steady = run(std::vector<double>(6, dtc));
    const std::vector<double> changed = run({1e-3, 1e-3, 4e-3, 4e-3, 1e-4, 1e-4}); // up x 4, then down x 40
    for (size_t k = 0; k < steady.size(); ++k)
        EXPECT_NEAR(steady[k], changed[k], 1e-12 * std::fabs(steady[k])) << k;

    springtest::TestModel t({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    const uint64_t states[] = {0, bit(16) | bit(18), bit(31), bit(42)};
    for (int i = 0; i < 4; ++i) {
        t.node(i).state() = states[i];
        t.node(i).vel() = DVect3(1, 2, 3);
        t.node(i).angularVelocity() = DVect3(4, 5, 6);
    }
    t.lattice->timeStep().scaleNodeVelocities(t.lattice->nodeArray(), 0.5);
    EXPECT_EQ(DVect3(0.5, 1, 1.5), t.node(0).vel());
    EXPECT_EQ(DVect3(2, 2.5, 3), t.node(0).angularVelocity());
    EXPECT_EQ(DVect3(1, 1, 3), t.node(1).vel()) << "fixed x and z";
    for (int i : {2, 3}) {
        EXPECT_EQ(DVect3(1, 2, 3), t.node(i).vel());
        EXPECT_EQ(DVect3(4, 5, 6), t.node(i).angularVelocity());
    }
}

TEST(LawOfMotion, velocityResetSparesXFixedAndRemovedCoreNodes) {
    springtest::TestModel t({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    const uint64_t states[] = {0, bit(16), bit(31), bit(17) | bit(18)};
    for (int i = 0; i < 4; ++i) {
        t.node(i).state() = states[i];
        t.node(i).vel() = DVect3(1, 1, 1);
    }
    t.lattice->motion().resetNodeVelocities(t.lattice->nodeArray());
    EXPECT_EQ(t.node(0).vel(), DVect3());
    EXPECT_EQ(t.node(1).vel(), DVect3(1, 1, 1));
    EXPECT_EQ(t.node(2).vel(), DVect3(1, 1, 1));
    EXPECT_EQ(t.node(3).vel(), DVect3());
}

namespace {

struct NodeState {
    DVect3 v, u, w;
    uint8_t loose;
    bool operator==(const NodeState& o) const { return v == o.v && u == o.u && w == o.w && loose == o.loose; }
};

// Ten passes over a generated 4 m cube with seeded forces and moments.
std::vector<NodeState> runGeneratedCube(uint32_t poolThreads) {
    if (poolThreads == 0)
        morvel::ThreadPool::destroyGlobal();
    else
        morvel::ThreadPool::createGlobal(poolThreads);
    buildtest::CubeModel cube(4.0, 50.0, false);
    Lattice& lattice = *cube.lattice;
    cube.global.resetMaterialTable(1);
    cube.global.material(0).density = 2600.0;
    lattice.buildMaterialTable(cube.global);
    lattice.setMechanicalTimeStep(1e-4);
    RandomStream random(7);
    for (size_t i = 0; i < lattice.nodeArray().size(); ++i) {
        Node& n = *lattice.nodeArray()[i];
        n.material() = 0;
        n.connectionCount() = int32_t(i % 5);
    }
    for (int step = 0; step < 10; ++step) {
        for (Node* n : lattice.nodeArray())
            for (int a = 0; a < 3; ++a) {
                n->forceSum()[a] += 1e3 * (random.uniform() - 0.5);
                n->momentSum()[a] += 1e2 * (random.uniform() - 0.5);
            }
        lattice.motion().lawOfMotion(lattice.nodeArray(), lattice.runSettings(), cube.global);
    }
    std::vector<NodeState> out;
    for (const Node* n : lattice.nodeArray())
        out.push_back({n->vel(), n->disp(), n->angularVelocity(), n->loose()});
    return out;
}

} // namespace

TEST(LawOfMotion, sameResultAtOneAndEightThreads) {
    const bool hadPool = morvel::ThreadPool::global_ != nullptr;
    const uint32_t threads = hadPool ? morvel::ThreadPool::global_->getNumberOfThreads() : 0;
    const std::vector<NodeState> one = runGeneratedCube(0);
    const std::vector<NodeState> eight = runGeneratedCube(7);
    if (hadPool)
        morvel::ThreadPool::createGlobal(threads);
    else
        morvel::ThreadPool::destroyGlobal();
    ASSERT_GT(one.size(), 500u);
    EXPECT_TRUE(one == eight);
}

namespace {

// Everything a motion step leaves behind, as bits.
std::vector<uint64_t> motionBits(Lattice& lattice, double platenForce) {
    std::vector<uint64_t> out;
    auto add = [&](double v) {
        uint64_t b;
        std::memcpy(&b, &v, sizeof b);
        out.push_back(b);
    };
    for (Node* n : lattice.nodeArray()) {
        for (int a = 0; a < 3; ++a) {
            add(n->vel()[a]);
            add(n->disp()[a]);
            add(n->totalDisp()[a]);
            add(n->angularVelocity()[a]);
            add(n->forceSum()[a].toDouble());
            add(n->momentSum()[a].toDouble());
        }
        out.push_back(n->loose());
    }
    add(platenForce);
    return out;
}

// Four steps of a stretched 8 m cube, each the force pass into the slots
// and the law of motion taking them; calibration: z-fixed platen nodes
// (their reactions summed) and confined sides.
std::vector<uint64_t> stretchedSteps(bool spin, bool calibration) {
    fdtest::StretchedCube t(8.0);
    Lattice& lattice = t.lattice;
    lattice.setSpin(spin);
    lattice.setMechanicalTimeStep(1e-5);
    t.cube.global.mechanics().gravity = 9.81;
    CalibrationState& c = lattice.motion().calibrationState();
    if (calibration) {
        Global::Calibration& g = t.cube.global.calibration();
        g.calibrationConfinement = 1e6;
        for (int i = 0; i < 4; ++i)
            g.calibrationState[i] = 1.5 * (i + 1);
        int64_t i = 0;
        for (Node* n : lattice.nodeArray()) {
            if (i % 7 == 0) n->state() |= bit(18);
            if (i % 5 == 1) n->state() |= bit(19 + int(i % 4));
            ++i;
        }
        c.nodes = {0, 7};
    }
    for (int step = 0; step < 4; ++step) {
        lattice.forcePass().forceDisplacementStep(lattice, t.cube.global, false, false, false, false);
        lattice.motion().lawOfMotion(lattice.nodeArray(), lattice.runSettings(), t.cube.global);
    }
    return motionBits(lattice, c.platenForce);
}

} // namespace

// A node list long enough for the pool (above its serial limit, the last
// run short) is moved in runs claimed by the participants: the bits of the
// calling thread alone with one pool thread and seven, in every summation
// mode, the nodes' sums from the slots, the weight preloaded or the sides
// confined and, in the order-free modes, the platen reaction summed over
// the workers.
TEST(LawOfMotion, motionInRunsOnThePoolGivesTheBitsOfTheCallingThreadAlone) {
    pooltest::PoolScope restorePool;
    for (const int mode : {0, 1, 2})
        for (const bool spin : {false, true})
            for (const bool calibration : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode << (spin ? ", spin" : "") << (calibration ? ", calibration" : ""));
                accumulatortest::AccumulatorScope config(mode, 1e10, 1e10);
                pooltest::PoolScope::use(0);
                const std::vector<uint64_t> alone = stretchedSteps(spin, calibration);
                for (const uint32_t poolThreads : {1u, 7u}) {
                    SCOPED_TRACE(poolThreads);
                    pooltest::PoolScope::use(poolThreads);
                    std::vector<uint64_t> pooled = stretchedSteps(spin, calibration);
                    ASSERT_EQ(pooled.size(), alone.size());
                    // Plain sums of the reactions go in the workers' order.
                    if (mode == 0) pooled.back() = alone.back();
                    size_t differing = 0;
                    for (size_t i = 0; i < alone.size(); ++i)
                        differing += pooled[i] != alone[i];
                    EXPECT_EQ(differing, 0u);
                    EXPECT_EQ(pooled.back(), alone.back()) << "platen reaction";
                }
            }
    fdtest::StretchedCube t(8.0);
    const size_t nodes = t.lattice.nodeArray().size();
    EXPECT_GE(nodes, 4 * t.lattice.nodeArray().serialBelow());
    EXPECT_NE(nodes % 64, 0u) << "the last run is as long as the others";
}
