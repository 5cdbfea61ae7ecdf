// The sub-lattice run: its time step and the model's, the law of motion,
// the driven boundary nodes and the state it takes from the main lattice.

#include "SBLatticeTestSupport.h"
#include "cycle/LatticeParts.h"

#include "assembly/ModelBuildStages.h"
#include "core/Archive.h"
#include "core/JointProp.h"
#include "core/StateVersion.h"
#include "cycle/ModelCycle.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace sbtest;

namespace {

std::string messageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

// Two nodes 0.2 m apart in zone 0, joined by a material-path spring: each
// node has k = kn, so the critical step is sqrt(m / kn).
void pair(SubModel& m) {
    m.zones(1);
    m.activate(0);
    m.node(0, DVect3(0.4, 0.5, 0.5));
    m.node(0, DVect3(0.6, 0.5, 0.5));
    m.spring(0, 0, 1);
}

NeighboringNode* neighbour(uint64_t index, double distance) { return new NeighboringNode(index, distance); }

} // namespace

TEST(SBLatticeRun, criticalStepOfTheActiveNodes) {
    struct Case {
        const char* what;
        double mass, stiffness;
        bool zoneActive;
        bool nodeInactive;
        double expected;
    };
    const Case cases[] = {
        {"m 4, kn 1", 4.0, 1.0, true, false, 2.0},
        {"m 1, kn 100", 1.0, 100.0, true, false, 0.1},
        {"no active zone", 4.0, 1.0, false, false, 1e20},
        {"inactive nodes carry no spring", 4.0, 1.0, true, true, 1e20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubModel m(c.mass, c.stiffness);
        m.zones(1);
        if (c.zoneActive) m.activate(0);
        m.node(0, DVect3(0.4, 0.5, 0.5));
        m.node(0, DVect3(0.6, 0.5, 0.5));
        m.spring(0, 0, 1);
        if (c.nodeInactive) m.nodeAt(0).state() |= Node::bit(31);
        EXPECT_DOUBLE_EQ(c.expected, m.sub->computeTimestep(m.global));
    }
}

// dt_sb = critical x (0.9 Voronoi, else 1.08) x the mechanical factor; a
// finer sub-lattice lowers the model's steps, a coarser one scales its
// inertia by (dt_m / dt_sb)^2.
TEST(SBLatticeRun, modelStepAndMassScaleFollowTheSubLatticeStep) {
    struct Case {
        const char* what;
        bool voronoi;
        double factor;
        double mainStep; // dt_m before
        double expectStep, expectScale;
    };
    // Critical step 2 s (m 4, kn 1).
    const Case cases[] = {
        {"voronoi, main twice the sub step", true, 1.0, 3.6, 1.8, 1.0},
        {"plain, main twice the sub step", false, 1.0, 4.32, 2.16, 1.0},
        {"voronoi, main half the sub step", true, 1.0, 0.9, 0.9, 0.25},
        {"factor 0.5, main half the sub step", true, 0.5, 0.45, 0.45, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubModel m(4.0, 1.0, c.mainStep);
        pair(m);
        m.global.clock().mechanicalStepFactor = c.factor;
        m.global.computeSubLatticeTimestep(c.voronoi);
        EXPECT_DOUBLE_EQ(c.expectStep, m.global.clock().timeStep);
        EXPECT_DOUBLE_EQ(c.expectStep, m.global.clock().computedTimeStep);
        EXPECT_DOUBLE_EQ(c.expectStep, m.main->runSettings().timeStepEstimate);
        EXPECT_DOUBLE_EQ(c.expectScale, SBLattice::massScale);
    }
    // An inactive sub-lattice changes nothing.
    SubModel m(4.0, 1.0, 3.6);
    pair(m);
    m.sub->active_ = false;
    SBLattice::massScale = 0.5;
    m.global.computeSubLatticeTimestep(true);
    EXPECT_DOUBLE_EQ(3.6, m.global.clock().timeStep);
    EXPECT_DOUBLE_EQ(0.5, SBLattice::massScale);
}

// The model's answers: the active flag, the critical step and the step
// ratio through the entry points the model and the facade use.
TEST(SBLatticeRun, modelAnswersForTheSubLattice) {
    SubModel m;
    pair(m);
    EXPECT_TRUE(m.global.isSubLatticeActive());
    EXPECT_DOUBLE_EQ(2.0, sublattice::criticalTimeStep(*m.sub, m.global));
    sublattice::setStepRatio(0.36);
    EXPECT_DOUBLE_EQ(0.36, SBLattice::massScale);
    EXPECT_EQ(m.sub->resolution_, m.global.finestResolution());
    m.sub->active_ = false;
    EXPECT_FALSE(m.global.isSubLatticeActive());
}

TEST(SBLatticeRun, nodePositionsAreThoseOfTheGridsNodes) {
    SubModel m;
    pair(m);
    const ILattice& sub = *m.sub;
    ASSERT_EQ(2, sub.nodeCount());
    EXPECT_EQ(DVect3(0.6, 0.5, 0.5), sub.nodePosition(1, false));
    EXPECT_EQ(DVect3(0.6, 0.5, 0.5) * 3.280839895013123, sub.nodePosition(1, true));
    EXPECT_THROW(sub.nodePosition(2, false), std::out_of_range);
    EXPECT_THROW(sub.nodePosition(-1, false), std::out_of_range);
}

TEST(SBLatticeRun, modelWithoutSubLatticeAnswersNone) {
    Global none(nullptr);
    EXPECT_FALSE(none.isSubLatticeActive());
    EXPECT_FALSE(none.activateSubLatticeZones(true, 0, 1, 0, 1, 0, 1));
}

TEST(SBLatticeRun, zonesSwitchOnlyForBoxesInsideTheGrid) {
    struct Case {
        const char* what;
        DVect3 lo, hi;
        bool answer;
        int activeZones;
    };
    const Case cases[] = {
        {"box over zones 1 and 2", {1.2, 0.1, 0.1}, {2.5, 0.9, 0.9}, true, 2},
        {"box reaching outside the grid", {2.5, 0.1, 0.1}, {4.5, 0.9, 0.9}, false, 0},
        {"box across the whole grid", {0, 0, 0}, {4, 1, 1}, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubModel m;
        m.zones(4);
        EXPECT_EQ(c.answer,
                  m.global.activateSubLatticeZones(true, c.lo.x(), c.hi.x(), c.lo.y(), c.hi.y(), c.lo.z(), c.hi.z()));
        int active = 0;
        for (ZoneSB* z : m.grid().zones())
            active += z->isActive() ? 1 : 0;
        EXPECT_EQ(c.activeZones, active);
    }
    SubModel m;
    m.zones(2);
    m.global.activateSubLattice(true);
    EXPECT_TRUE(m.zone(0).isActive() && m.zone(1).isActive());
    m.global.deactivateSubLatticeZones();
    EXPECT_FALSE(m.zone(0).isActive() || m.zone(1).isActive());
}

// v_i += damped(F_i) dt / (s_m w), w = m s massScale; the sums restart with
// the weight -g w s^2; u and U advance by v dt and the position stays.
TEST(SBLatticeRun, lawOfMotionDampsDrivesAndRefillsGravity) {
    struct Case {
        const char* what;
        double v0, force;
        bool driven;
        double massScale;
        double expectV;
    };
    // m 4, s 1, dt 0.1: dv = damped F x 0.025 / massScale.
    const Case cases[] = {
        {"at rest: undamped force", 0.0, 8.0, false, 1.0, 0.2},
        {"moving with the force: 0.3 F", 1.0, 8.0, false, 1.0, 1.0 + 0.3 * 8.0 * 0.025},
        {"moving against the force: 1.7 F", -1.0, 8.0, false, 1.0, -1.0 + 1.7 * 8.0 * 0.025},
        {"mass scale 0.25 quadruples the change", 0.0, 8.0, false, 0.25, 0.8},
        {"driven node keeps its velocity", 1.0, 8.0, true, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubModel m(4.0, 1.0, 0.1);
        m.global.mechanics().gravity = 10.0;
        m.zones(1);
        m.activate(0);
        NodeSB& n = m.node(0, DVect3(0.5, 0.5, 0.5));
        if (c.driven) n.state() |= Node::bit(44);
        n.vel() = DVect3(c.v0, 0.0, 0.0);
        n.forceSum()[0] += c.force;
        SBLattice::massScale = c.massScale;
        m.sub->lawOfMotion(m.global);
        EXPECT_NEAR(c.expectV, n.vel().x(), 1e-12);
        EXPECT_NEAR(c.expectV * 0.1, n.disp().x(), 1e-12);
        EXPECT_NEAR(c.expectV * 0.1, n.totalDisp().x(), 1e-12);
        EXPECT_EQ(DVect3(0.5, 0.5, 0.5), n.pos());
        EXPECT_EQ(0.0, n.forceSum()[0].toDouble());
        EXPECT_NEAR(-10.0 * 4.0 * c.massScale, n.forceSum()[2].toDouble(), 1e-12);
    }
}

// Driven nodes close 20 % of the gap to the main lattice's interpolated
// total displacement each step: after n steps 0.8^n of it is left.
TEST(SBLatticeRun, drivenNodesFollowTheMainDisplacementGeometrically) {
    SubModel m(4.0, 1.0, 0.1);
    m.zones(1);
    m.activate(0);
    m.mainNode(DVect3(0.0, 0.5, 0.5), DVect3(1e-3, 0, 0));
    m.mainNode(DVect3(1.0, 0.5, 0.5), DVect3(1e-3, 0, 0));
    NodeSB& n = m.node(0, DVect3(0.1, 0.5, 0.5), {0});
    n.setNeighbours({neighbour(0, 0.1), neighbour(1, 0.9)});
    m.sub->markDrivenNodes();
    ASSERT_TRUE(n.hasState(44)) << "a node on a face of the only active zone is driven";
    for (int step = 1; step <= 10; ++step) {
        m.sub->interpolateVel(*m.main);
        m.sub->lawOfMotion(m.global);
        EXPECT_NEAR(1e-3 * std::pow(0.8, step), 1e-3 - n.totalDisp().x(), 1e-15) << "step " << step;
    }
}

TEST(SBLatticeRun, interpolationTargets) {
    struct Case {
        const char* what;
        double d0, d1; // distances of the two main nodes (U 1 mm and 3 mm)
        bool noNeighbours;
        double dt;
        double expectV;
    };
    // v = 0.2 T / dt with U = 0.
    const Case cases[] = {
        {"inverse distance", 0.1, 0.3, false, 0.1, 0.2 * (10 * 1e-3 + 10.0 / 3 * 3e-3) / (10 + 10.0 / 3) / 0.1},
        {"distance 0 weighs 1e4, as 1e-4", 0.0, 1e-4, false, 0.1, 0.2 * 2e-3 / 0.1},
        {"no neighbour: pulled to 0", 0.0, 0.0, true, 0.1, 0.0},
        {"main dt 0: no velocity", 0.1, 0.3, false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubModel m(4.0, 1.0, c.dt);
        m.zones(1);
        m.activate(0);
        m.mainNode(DVect3(0, 0, 0), DVect3(1e-3, 0, 0));
        m.mainNode(DVect3(1, 0, 0), DVect3(3e-3, 0, 0));
        NodeSB& n = m.node(0, DVect3(0.1, 0.5, 0.5), {0});
        n.vel() = DVect3(5, 5, 5);
        if (!c.noNeighbours) n.setNeighbours({neighbour(0, c.d0), neighbour(1, c.d1)});
        m.sub->markDrivenNodes();
        m.sub->interpolateVel(*m.main);
        EXPECT_NEAR(c.expectV, n.vel().x(), 1e-12);
        EXPECT_EQ(0.0, n.vel().y());
    }
}

TEST(SBLatticeRun, drivenMarksFollowTheBoundaryFaces) {
    SubModel m;
    m.zones(2);
    m.activate(0);
    NodeSB& onShared = m.node(0, DVect3(0.95, 0.5, 0.5), {3}); // x-max face, shared with zone 1
    NodeSB& inside = m.node(0, DVect3(0.5, 0.5, 0.5));
    m.sub->markDrivenNodes();
    EXPECT_TRUE(onShared.hasState(44)) << "zone 1 inactive: the shared face bounds the active region";
    EXPECT_FALSE(inside.hasState(44));
    m.activate(1);
    m.sub->markDrivenNodes();
    EXPECT_FALSE(onShared.hasState(44)) << "both zones active: an interior face";
}

TEST(SBLatticeRun, newZonesStartFromTheMainLatticeState) {
    SubModel m;
    m.zones(1);
    m.activate(0);
    m.mainNode(DVect3(0, 0, 0), DVect3(1e-3, 0, 0), DVect3(1, 0, 0));
    m.mainNode(DVect3(1, 0, 0), DVect3(3e-3, 0, 0), DVect3(3, 0, 0));
    NodeSB& a = m.node(0, DVect3(0.25, 0.5, 0.5));
    NodeSB& b = m.node(0, DVect3(0.75, 0.5, 0.5));
    a.setNeighbours({neighbour(0, 0.25), neighbour(1, 0.75)});
    b.setNeighbours({neighbour(1, 0.0)});
    a.disp() = DVect3(7, 7, 7);
    std::vector<NodeSB*> nodes = {&a, &b};
    m.sub->transferLatticeState(m.main->nodeArray(), nodes);
    // weights 4 and 4/3
    EXPECT_NEAR((4 * 1e-3 + 4.0 / 3 * 3e-3) / (4 + 4.0 / 3), a.totalDisp().x(), 1e-15);
    EXPECT_NEAR((4 * 1.0 + 4.0 / 3 * 3.0) / (4 + 4.0 / 3), a.vel().x(), 1e-12);
    EXPECT_EQ(3e-3, b.totalDisp().x());
    EXPECT_EQ(DVect3(7, 7, 7), a.disp()) << "the displacement is left alone";

    // An index beyond the main nodes is refused before any node changes.
    b.setNeighbours({neighbour(2, 0.1)});
    a.vel() = DVect3();
    EXPECT_EQ("Neighbor index out of bounds",
              messageOf([&] { m.sub->transferLatticeState(m.main->nodeArray(), nodes); }));
    EXPECT_EQ(DVect3(), a.vel());
}

// Requests activate inactive zones in the update, which consumes them; a
// zone already active is not rebuilt; a cancel stops the scan.
TEST(SBLatticeRun, updateActivatesRequestedZones) {
    SubModel m;
    m.zones(3);
    EXPECT_FALSE(m.sub->updateLattice(m.global)) << "no requests, no active zone";
    m.sub->stepsSinceActivation_ = 70;
    m.zone(1).strainedSprings_ = 2;
    m.zone(1).totalSprings_ = 5;
    EXPECT_TRUE(m.sub->updateLattice(m.global));
    EXPECT_TRUE(m.zone(1).isActive());
    EXPECT_FALSE(m.zone(0).isActive() || m.zone(2).isActive());
    EXPECT_EQ(0, m.zone(1).strainedSprings_.load());
    EXPECT_EQ(0, m.zone(1).totalSprings_);
    EXPECT_EQ(0, m.sub->stepsSinceActivation_.load());

    m.sub->stepsSinceActivation_ = 9;
    m.zone(1).strainedSprings_ = 1;
    EXPECT_TRUE(m.sub->updateLattice(m.global));
    EXPECT_EQ(9, m.sub->stepsSinceActivation_.load()) << "an active zone's request activates nothing";
    EXPECT_EQ(0, m.zone(1).strainedSprings_.load());

    // A cancel after the first activation leaves the later zones' requests.
    m.zone(0).strainedSprings_ = 1;
    m.zone(2).strainedSprings_ = 1;
    m.global.runControl().setCanceled(true);
    m.sub->updateLattice(m.global);
    m.global.runControl().setCanceled(false);
    EXPECT_TRUE(m.zone(0).isActive());
    EXPECT_FALSE(m.zone(2).isActive());
    EXPECT_EQ(1, m.zone(2).strainedSprings_.load());
}

// One iteration of the time loop's sub-lattice part: the counter, the
// update (which activates requested zones and resets the counter), then
// the steps of the active zones with the main lattice's step.
TEST(SBLatticeRun, iterationCountsUpdatesAndSteps) {
    SubModel m(4.0, 1.0, 0.1);
    m.zones(2);
    m.activate(0);
    NodeSB& a = m.node(0, DVect3(0.4, 0.5, 0.5));
    NodeSB& b = m.node(0, DVect3(0.6, 0.5, 0.5));
    m.spring(0, 0, 1);
    a.vel() = DVect3(1.0, 0, 0);
    m.global.clock().stepCount = 1;
    m.sub->stepsSinceActivation_ = 10;
    ModelCycle(m.global).subLatticeIteration(*m.sub, *m.main);
    EXPECT_EQ(11, m.sub->stepsSinceActivation_.load());
    EXPECT_NEAR(0.1, a.totalDisp().x(), 1e-3) << "moved by its velocity";
    EXPECT_GT(b.vel().x(), 0.0) << "pushed by the compressed spring";

    m.zone(1).strainedSprings_ = 1;
    ModelCycle(m.global).subLatticeIteration(*m.sub, *m.main);
    EXPECT_TRUE(m.zone(1).isActive());
    EXPECT_EQ(0, m.sub->stepsSinceActivation_.load());
}

// A contact-path sub-lattice spring stretched beyond its strength fails in
// its law only after 50 iterations since the last activation, and never
// while it touches a driven node.
TEST(SBLatticeRun, noSpringFailsWithin50IterationsOfAnActivation) {
    struct Case {
        const char* what;
        int32_t iterations;
        bool drivenEnd;
        bool fails;
    };
    const Case cases[] = {
        {"right after an activation", 0, false, false},
        {"50 iterations after", 50, false, false},
        {"51 iterations after", 51, false, true},
        {"51 iterations after, driven end", 51, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubModel m;
        pair(m);
        SpringSB& s = *static_cast<SpringSB*>(const_cast<ISpring*>(m.zone(0).springs()[0]));
        s.setArea(0.04); // a contact value: T = mean(T) A p2 = 1e6 x 0.04 x 1.15
        if (c.drivenEnd) m.nodeAt(1).state() |= Node::bit(44);
        m.nodeAt(0).vel() = DVect3(-1.0, 0, 0); // pulls the nodes apart
        m.sub->stepsSinceActivation_ = c.iterations;
        for (int step = 0; step < 20; ++step)
            m.sub->forceDisplacement(m.global);
        EXPECT_EQ(c.fails, s.brokenState() != 0);
        EXPECT_EQ(c.drivenEnd, s.isUnbreakable());
    }
}

// A zone whose springs were replaced in place (same list storage and
// length) sends the new springs' forces to their own nodes.
TEST(SBLatticeRun, springsReplacedInPlaceLoadTheirOwnNodes) {
    SubModel m;
    m.zones(1);
    m.activate(0);
    m.node(0, DVect3(0.2, 0.5, 0.5));
    m.node(0, DVect3(0.4, 0.5, 0.5));
    m.node(0, DVect3(0.6, 0.5, 0.5));
    m.spring(0, 0, 1);
    m.sub->forceDisplacement(m.global);
    m.zone(0).deleteSprings();
    m.spring(0, 1, 2);
    m.nodeAt(2).vel() = DVect3(1.0, 0, 0); // stretches the new spring
    for (int i = 0; i < 3; ++i)
        for (auto& f : m.nodeAt(i).forceSum())
            f.reset();
    m.sub->forceDisplacement(m.global);
    EXPECT_EQ(0.0, m.nodeAt(0).forceSum()[0].toDouble()) << "no spring left at node 0";
    EXPECT_EQ(-m.nodeAt(1).forceSum()[0].toDouble(), m.nodeAt(2).forceSum()[0].toDouble());
    EXPECT_NE(0.0, m.nodeAt(2).forceSum()[0].toDouble());
}

// The spring forces reach the nodes in a fixed order: the same bits at any
// thread count.
TEST(SBLatticeRun, sameResultsAtAnyThreadCount) {
    auto run = [](uint32_t threads) {
        if (threads > 0)
            morvel::ThreadPool::createGlobal(threads);
        else
            morvel::ThreadPool::destroyGlobal();
        SubModel m(4.0, 1.0, 0.05);
        m.sub->runSettings().spin = true;
        m.global.mechanics().gravity = 9.81;
        m.zones(4);
        for (int z = 0; z < 4; ++z)
            m.activate(z);
        // A chain of nodes along x, 0.1 m apart, with springs to the next two.
        for (int i = 0; i < 40; ++i) {
            NodeSB& n = m.node(i / 10, DVect3(0.05 + 0.1 * i, 0.5 + 0.01 * (i % 3), 0.5));
            n.vel() = DVect3(std::sin(i), std::cos(3.0 * i), 0.1 * i);
        }
        for (int i = 0; i < 40; ++i)
            for (int j = i + 1; j <= std::min(39, i + 2); ++j)
                m.spring(i / 10, i, j).setArea(i % 2 ? 0.01 : 0.0);
        for (int step = 0; step < 25; ++step) {
            m.sub->forceDisplacement(m.global);
            m.sub->lawOfMotion(m.global);
        }
        std::vector<double> out;
        for (int i = 0; i < 40; ++i)
            for (int a = 0; a < 3; ++a) {
                out.push_back(m.nodeAt(i).vel()[a]);
                out.push_back(m.nodeAt(i).totalDisp()[a]);
                out.push_back(m.nodeAt(i).angularVelocity()[a]);
            }
        out.push_back(m.sub->computeTimestep(m.global));
        return out;
    };
    const std::vector<double> one = run(0);
    const std::vector<double> four = run(4);
    morvel::ThreadPool::destroyGlobal();
    ASSERT_EQ(one.size(), four.size());
    for (size_t i = 0; i < one.size(); ++i)
        EXPECT_EQ(one[i], four[i]) << "value " << i;
}

// Saved and restored: resolution, mass scale, the flag and the joint
// properties of an inactive sub-lattice; a model without one saves an
// inactive one without joints and restores none.
TEST(SBLatticeRun, stateSectionOfAnInactiveSubLattice) {
    std::stringstream bytes;
    {
        SubModel m;
        m.sub->active_ = false;
        m.sub->resolution_ = 0.05;
        SBLattice::massScale = 0.64;
        int32_t index = -1;
        JointProp* j = m.sub->findOrCreateJointProp(3, 7, index);
        EXPECT_EQ(0, index);
        j->friction_ = 0.6;
        EXPECT_EQ(j, m.sub->findOrCreateJointProp(3, 7, index)) << "one record per joint";
        Archive ar(&bytes, true, true, false);
        sublattice::archiveSection(m.global, nullptr, ar, &createLatticeParts);
    }
    {
        Global g(nullptr);
        g.adoptLattice(newLattice(nullptr));
        SBLattice::massScale = 1.0;
        bytes.seekg(0);
        Archive ar(&bytes, false, true, false);
        sublattice::archiveSection(g, nullptr, ar, &createLatticeParts);
        ASSERT_NE(nullptr, g.subLattice()) << "a sub-lattice with joint properties is kept";
        EXPECT_FALSE(g.subLattice()->active_);
        EXPECT_EQ(0.05, g.subLattice()->resolution_);
        EXPECT_EQ(0.64, SBLattice::massScale);
        int32_t index = -1;
        EXPECT_EQ(0.6, g.subLattice()->findOrCreateJointProp(3, 7, index)->friction_);
        EXPECT_EQ(1, g.subLattice()->jointProps().size());
    }
    SBLattice::massScale = 1.0;
    std::stringstream empty;
    {
        Global g(nullptr);
        g.adoptLattice(newLattice(nullptr));
        Archive ar(&empty, true, true, false);
        sublattice::archiveSection(g, nullptr, ar, &createLatticeParts);
    }
    EXPECT_EQ(size_t(8 + 8 + 1 + 4), empty.str().size());
    Global g(nullptr);
    g.adoptLattice(newLattice(nullptr));
    empty.seekg(0);
    Archive ar(&empty, false, true, false);
    sublattice::archiveSection(g, nullptr, ar, &createLatticeParts);
    EXPECT_EQ(nullptr, g.subLattice());
}

// A damaged section is refused before anything is sized from it or the
// model changes: a joint count the bytes left cannot hold, a mass scale or
// (active) resolution that is not a positive number.
TEST(SBLatticeRun, damagedStateSectionIsRefused) {
    struct Case {
        const char* what;
        double resolution, massScale;
        bool active;
        int32_t joints;
        std::string message;
    };
    const std::string damaged = "Unable to restore model state: the state file is truncated or damaged in the "
                                "sub-lattice section: its sub-lattice resolution ";
    const Case cases[] = {
        {"joint count beyond the bytes left", 0.05, 1.0, false, 1000000,
         "Unable to restore model state: 1000000 joint property records cannot fit in the 0 bytes left"},
        {"mass scale 0", 0.05, 0.0, false, 0, damaged + "0.05 m or mass scale 0 is not a positive number"},
        {"active with resolution 0", 0.0, 1.0, true, 0, damaged + "0 m or mass scale 1 is not a positive number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::stringstream bytes;
        {
            Archive ar(&bytes, true, true, false);
            double resolution = c.resolution, massScale = c.massScale;
            bool active = c.active;
            int32_t joints = c.joints;
            ar.archiveDouble(resolution);
            ar.archiveDouble(massScale);
            ar.archiveBool(active);
            ar.archiveInt32(joints);
        }
        SBLattice::massScale = 0.5;
        Global g(nullptr);
        g.adoptLattice(newLattice(nullptr));
        bytes.seekg(0);
        Archive ar(&bytes, false, true, false);
        ar.setSection("sub-lattice");
        EXPECT_EQ(c.message, messageOf([&] { sublattice::archiveSection(g, nullptr, ar, &createLatticeParts); }));
        EXPECT_EQ(nullptr, g.subLattice());
        if (c.massScale <= 0.0) {
            EXPECT_EQ(0.5, SBLattice::massScale) << "the process-wide factor is kept";
        }
    }
    SBLattice::massScale = 1.0;
}

TEST(SBLatticeRun, sharedJointPropertiesComeBackAfterARebuild) {
    SubModel m;
    pair(m);
    auto* oldJoint = new JointProp;
    oldJoint->jointNumber_ = 2;
    oldJoint->jointIndex_ = 5;
    auto* lostJoint = new JointProp;
    lostJoint->jointNumber_ = 9;
    m.main->jointProps() = {oldJoint, lostJoint};
    SBLattice::JointKeyMap keys;
    SBLattice::collectLatticeJointKeys(m.main->jointProps(), keys);
    m.zone(0).springs().push_back(new SpringSB);
    auto* a = static_cast<SpringSB*>(const_cast<ISpring*>(m.zone(0).springs()[0]));
    auto* b = static_cast<SpringSB*>(const_cast<ISpring*>(m.zone(0).springs()[1]));
    a->setJointProp(oldJoint);
    b->setJointProp(lostJoint);
    // The main lattice rebuilt: a new record of (2, 5), none of (9, 0).
    auto* newJoint = new JointProp;
    newJoint->jointNumber_ = 2;
    newJoint->jointIndex_ = 5;
    m.main->jointProps() = {newJoint};
    m.sub->remapSpringJointProps(m.main->jointProps(), keys);
    EXPECT_EQ(newJoint, a->getJointProp());
    EXPECT_EQ(lostJoint, b->getJointProp()) << "a key the new lattice lacks keeps its pointer";
    a->setJointProp(nullptr);
    b->setJointProp(nullptr);
    delete oldJoint;
    delete lostJoint;
}
