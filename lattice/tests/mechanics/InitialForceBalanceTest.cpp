// A cube under an in-situ stress alone, below the rock's strength, on the
// plain and the Voronoi lattice: the tractions the springs take from the
// stress do not sum to zero at the nodes of the plain packing, nor at the
// nodes near the faces, until the build balances them; balanced, the cube
// starts at rest and a run breaks no spring.

#include "../core/PoolScope.h"
#include "../core/RockCubeSupport.h"
#include "../cycle/FacadeScope.h"

#include "assembly/Global.h"
#include "assembly/InitializationReport.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/ModelBuild.h"
#include "cycle/SimulationOptions.h"
#include "mechanics/InitialForceBalance.h"
#include "mechanics/SetupPasses.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace morvellattice;

namespace {

struct Case {
    const char* name;
    bool voronoi;
    DVect3 sigma1, sigma2, sigma3; // MPa (magnitude, dip direction, dip)
    double gradient = 0.0;         // MPa/m of each principal stress, with the rock's weight
    bool roller = false;           // the faces hold only their normal axis
    bool spin = true;              // rotations (moments balanced too)
};

constexpr double youngsModulus = 3e10; // Pa
constexpr double edge = 1.6;           // m

// The cube of sandstone (E 30 GPa, nu 0.25, tensile strength 5 MPa) at
// 20 cm under the case's stress, initialised without fluid on the
// facade's worker pool of the given size.
struct StressedCube {
    facadetest::FacadeScope scope;
    ModelData model;
    Global* global = nullptr;

    explicit StressedCube(const Case& c, int poolThreads = 12, double side = edge) {
        rockcube::describeOneRockCube(model);
        model.length = model.width = model.height = side;
        model.useVoronoi = c.voronoi;
        model.rollerFarFieldBoundary = c.roller;
        model.spin = c.spin;
        MaterialProperty& rock = model.materials["rock"];
        rock.density = 2500.0;
        rock.youngsModulus = youngsModulus;
        rock.poissonsRatio = 0.25;
        rock.tensileStrength = 5e6;
        rock.fractureToughness = 1e6;
        rock.ucs = 100.0;
        model.sigma1 = c.sigma1;
        model.sigma2 = c.sigma2;
        model.sigma3 = c.sigma3;
        model.sigma1Gradient = model.sigma2Gradient = model.sigma3Gradient = c.gradient;
        model.gravity = c.gradient != 0.0 ? 9.81 : 0.0;
        scope.facade.setNoThreads(poolThreads);
        global = new Global(nullptr);
        scope.facade.setGlobal(global, true);
        InitializationReport report;
        report.continuePastMissing = true;
        try {
            ModelBuild(*global).initialize(scope.facade.runControl(), &model, false, QString(), {}, true, &report);
        } catch (const Exception&) {
            if (report.waitingStages().isEmpty()) throw; // only stages of other subsystems may be missing
        }
    }
    Lattice& lattice() { return *global->L(); }
    double resolution() const { return global->geometry().resolution; }
    // Distance of node i to the nearest face, in resolutions.
    double depth(int64_t i) {
        const DVect3& p = lattice().nodeAt(i).pos();
        double d = 1e30;
        for (int a = 0; a < 3; ++a)
            d = std::min({d, p[a] - global->extentMin()[a], global->extentMax()[a] - p[a]});
        return d / resolution();
    }
    std::vector<DVect3> springForces() {
        std::vector<DVect3> f;
        for (const SpringML* s : lattice().springs())
            f.push_back(s->normalForceRef());
        return f;
    }
    void run(int steps) {
        SimulationOptions o;
        o.mechanical = true;
        o.duration = (steps - 0.5) * global->clock().computedTimeStep;
        o.label = QStringLiteral("in-situ stress alone");
        testing::internal::CaptureStdout();
        scope.facade.cycle(1.0, false, o);
        testing::internal::GetCapturedStdout();
    }
};

// The largest sum of spring forces on the free axes of the nodes that no
// axis holds, among those with depth in [from, to) resolutions, over the
// mean spring force.
double largestSum(StressedCube& cube, double from, double to) {
    Lattice& lattice = cube.lattice();
    std::vector<DVect3> sum(size_t(lattice.nodeCount()));
    double mean = 0.0;
    for (const SpringML* s : lattice.springs()) {
        sum[size_t(s->end1())] -= s->normalForceRef();
        sum[size_t(s->end2())] += s->normalForceRef();
        mean += s->normalForceRef().mag();
    }
    mean /= double(lattice.springs().size());
    constexpr uint64_t held = Node::bit(16) | Node::bit(17) | Node::bit(18);
    double largest = 0.0;
    for (int64_t i = 0; i < lattice.nodeCount(); ++i) {
        const double d = cube.depth(i);
        if (!(lattice.nodeAt(i).state() & held) && d >= from && d < to)
            largest = std::max(largest, sum[size_t(i)].mag());
    }
    return largest / mean;
}

const Case cases[] = {
    {"plain, 40/30/20 MPa", false, {40, 0, 90}, {30, 0, 0}, {20, 90, 0}},
    {"plain, 50/45/20 MPa", false, {50, 0, 90}, {45, 0, 0}, {20, 90, 0}},
    {"plain, oblique 40/30/20 MPa", false, {40, 30, 60}, {30, 30, -30}, {20, 120, 0}},
    {"plain, rollers", false, {40, 0, 90}, {30, 0, 0}, {20, 90, 0}, 0.0, true},
    {"plain, gradients and weight", false, {40, 0, 90}, {30, 0, 0}, {20, 90, 0}, 0.025},
    {"plain, no rotations", false, {40, 0, 90}, {30, 0, 0}, {20, 90, 0}, 0.0, false, false},
    {"Voronoi, 40/30/20 MPa", true, {40, 0, 90}, {30, 0, 0}, {20, 90, 0}},
    {"Voronoi, rollers", true, {40, 0, 90}, {30, 0, 0}, {20, 90, 0}, 0.0, true},
    {"Voronoi, gradients and weight", true, {40, 0, 90}, {30, 0, 0}, {20, 90, 0}, 0.025},
};

} // namespace

// Balanced at every axis the law of motion moves (1e-6 of the mean spring
// force, moments likewise over a resolution); the first step finds the
// nodes at rest (the velocity it gives is the force it met: below 1e-3 of
// a spring force, the resolution of the engine's node sums at this load);
// 200 steps break no spring and move no node by 1e-3 of the elastic
// displacement sigma1 edge / E the stress stands for.
TEST(InitialForceBalance, inSituStressAloneStartsAtRestAndBreaksNothing) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StressedCube cube(c);
        Lattice& lattice = cube.lattice();
        ASSERT_GT(lattice.springs().size(), 1000u);

        const InitialForceBalance::Imbalance i = InitialForceBalance::measure(lattice, *cube.global);
        ASSERT_GT(i.typicalForce, 1e4);
        EXPECT_LT(i.force, 1e-6 * i.typicalForce);
        EXPECT_LT(i.moment, 1e-6 * i.typicalForce * cube.resolution());

        cube.run(1);
        double firstStep = 0.0;
        for (int64_t n = 0; n < lattice.nodeCount(); ++n) {
            const double m = lattice.runSettings().materials[size_t(lattice.nodeAt(n).material())].mass;
            firstStep = std::max(firstStep, lattice.nodeAt(n).vel().mag() * m / cube.global->clock().computedTimeStep);
        }
        EXPECT_LT(firstStep, 1e-3 * i.typicalForce);

        cube.run(200);
        EXPECT_EQ(0, lattice.brokenSpringCount());
        double moved = 0.0;
        for (int64_t n = 0; n < lattice.nodeCount(); ++n)
            moved = std::max(moved, lattice.nodeAt(n).disp().mag());
        EXPECT_LT(moved, 1e-3 * c.sigma1.x() * 1e6 * edge / youngsModulus);
    }
}

// The cause, node by node: the tractions alone (the forces assigned again)
// leave about one spring force at the nodes of the plain packing, inside
// and near the faces; on the Voronoi lattice the cells close inside (the
// facets sum to zero) but not next to the faces, where the cells lost the
// facets towards the nodes outside. Balanced again, every free node sums
// to zero and the forces are those of the build, bit for bit, on the
// calling thread alone and with 8 pool threads.
TEST(InitialForceBalance, tractionsAloneDoNotBalanceThePackingAndTheFaces) {
    pooltest::PoolScope pool;
    struct Expectation {
        const Case& c;
        double insideAbove, insideBelow; // mean spring forces, depth >= 2
        double nearFaceAbove;            // depth in [1, 1.5)
    };
    const Expectation expectations[] = {{cases[0], 0.5, 10.0, 0.5}, {cases[6], 0.0, 1e-8, 0.2}};
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.c.name);
        std::vector<DVect3> built[2];
        for (uint32_t threads : {0u, 8u}) {
            StressedCube cube(e.c, int(threads));
            Lattice& lattice = cube.lattice();
            built[threads ? 1 : 0] = cube.springForces();
            EXPECT_LT(largestSum(cube, 1.0, 1e30), 1e-6);

            lattice.setupPasses().assignInSituStresses(*cube.global, cube.model, &lattice.springs(), nullptr,
                                                       lattice.nodeArray(), false);
            const double inside = largestSum(cube, 2.0, 1e30);
            EXPECT_GE(inside, e.insideAbove);
            EXPECT_LT(inside, e.insideBelow);
            EXPECT_GT(largestSum(cube, 1.0, 1.5), e.nearFaceAbove);

            const InitialForceBalance::Outcome o = InitialForceBalance::balance(lattice, *cube.global);
            EXPECT_TRUE(o.converged);
            EXPECT_LT(largestSum(cube, 1.0, 1e30), 1e-6);
            EXPECT_EQ(built[threads ? 1 : 0], cube.springForces());
        }
        EXPECT_EQ(built[0], built[1]);
    }
}

// The set-up (free axes, terms, node lists) runs on the worker pool: on a
// cube of more nodes and springs than a pool block, the balanced forces,
// the solve's iterations and the imbalances are the same bits with no pool
// and with 1, 2, 4 and 8 threads, with rotations and weight and without.
// Before that, two springs ending outside the nodes give the serial error,
// of the lower one, and leave every force as it was.
TEST(InitialForceBalance, sameBitsAtAnyThreadCount) {
    pooltest::PoolScope pool;
    constexpr double side = 3.6; // m: 18^3 nodes, some 40,000 springs
    for (const Case* c : {&cases[4], &cases[5]}) {
        SCOPED_TRACE(c->name);
        std::vector<DVect3> serial;
        InitialForceBalance::Outcome first;
        for (const uint32_t threads : {0u, 1u, 2u, 4u, 8u}) {
            SCOPED_TRACE(threads);
            StressedCube cube(*c, int(threads), side);
            Lattice& lattice = cube.lattice();
            const int64_t nodes = lattice.nodeCount();
            ASSERT_GT(nodes, 5000);
            SpringList& springs = lattice.springs();
            ASSERT_GT(springs.size(), 30000u);
            ASSERT_EQ(threads, morvel::ThreadPool::global_ ? morvel::ThreadPool::global_->getNumberOfThreads() : 0u);
            lattice.setupPasses().assignInSituStresses(*cube.global, cube.model, &springs, nullptr, lattice.nodeArray(),
                                                       false);
            const std::vector<DVect3> loaded = cube.springForces();

            const int64_t end1 = springs[28001]->end1(), end2 = springs[9002]->end2();
            springs[28001]->setEnd1(nodes + 7);
            springs[9002]->setEnd2(nodes + 3);
            std::string error;
            try {
                InitialForceBalance::balance(lattice, *cube.global);
            } catch (const std::out_of_range& e) {
                error = e.what();
            }
            springs[28001]->setEnd1(end1);
            springs[9002]->setEnd2(end2);
            EXPECT_EQ("Node index " + std::to_string(nodes + 3) + " is not below the count " + std::to_string(nodes),
                      error);
            EXPECT_EQ(loaded, cube.springForces());

            const InitialForceBalance::Outcome o = InitialForceBalance::balance(lattice, *cube.global);
            EXPECT_TRUE(o.converged);
            EXPECT_GT(o.iterations, 10);
            EXPECT_GT(o.balancedSprings, 30000);
            const std::vector<DVect3> balanced = cube.springForces();
            EXPECT_NE(loaded, balanced);
            if (threads == 0) {
                serial = balanced;
                first = o;
                continue;
            }
            ASSERT_EQ(serial.size(), balanced.size());
            const auto differ = std::mismatch(serial.begin(), serial.end(), balanced.begin());
            EXPECT_EQ(serial.end(), differ.first) << "spring " << (differ.first - serial.begin());
            EXPECT_EQ(first.iterations, o.iterations);
            EXPECT_EQ(first.balancedSprings, o.balancedSprings);
            for (const auto& [a, b] : {std::pair{first.before, o.before}, std::pair{first.after, o.after}}) {
                EXPECT_EQ(a.force, b.force);
                EXPECT_EQ(a.moment, b.moment);
                EXPECT_EQ(a.node, b.node);
                EXPECT_EQ(a.typicalForce, b.typicalForce);
            }
        }
    }
}

// The coarse levels (rigid aggregates of nodes) take out the lattice's long
// wavelengths, which the node blocks alone leave to many iterations: the
// solve reaches the same tolerance in fewer iterations, the more so the
// larger the lattice (cubes of 18^3 nodes: 207 / 89 on rollers, 92 / 65
// without rotations, 122 / 69 on the Voronoi lattice; 30^3: 226 / 100),
// and the balanced forces differ from the node blocks' by no more than
// the tolerance allows (1e-8 of the mean spring force at every spring).
TEST(InitialForceBalance, coarseLevelsCutTheIterations) {
    pooltest::PoolScope pool;
    struct Expectation {
        const Case& c;
        double side;                     // m
        int64_t blockAbove, coarseBelow; // iterations
    };
    const Expectation expectations[] = {
        {cases[3], 3.6, 195, 95}, {cases[5], 3.6, 85, 70}, {cases[6], 3.6, 112, 75}, {cases[0], 6.0, 215, 110}};
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.c.name);
        SCOPED_TRACE(e.side);
        std::vector<DVect3> balanced[2];
        InitialForceBalance::Outcome outcome[2];
        for (const auto p :
             {InitialForceBalance::Preconditioner::nodeBlocks, InitialForceBalance::Preconditioner::coarseLevels}) {
            const int k = p == InitialForceBalance::Preconditioner::coarseLevels ? 1 : 0;
            StressedCube cube(e.c, 4, e.side);
            Lattice& lattice = cube.lattice();
            lattice.setupPasses().assignInSituStresses(*cube.global, cube.model, &lattice.springs(), nullptr,
                                                       lattice.nodeArray(), false);
            outcome[k] = InitialForceBalance::balance(lattice, *cube.global, p);
            EXPECT_TRUE(outcome[k].converged);
            EXPECT_LT(outcome[k].after.force, 1e-9 * outcome[k].before.typicalForce);
            EXPECT_EQ(k == 1, outcome[k].coarseBytes > 0);
            balanced[k] = cube.springForces();
        }
        EXPECT_GT(outcome[0].iterations, e.blockAbove);
        EXPECT_LT(outcome[1].iterations, e.coarseBelow);
        ASSERT_EQ(balanced[0].size(), balanced[1].size());
        double largest = 0.0;
        for (size_t k = 0; k < balanced[0].size(); ++k)
            largest = std::max(largest, (balanced[0][k] - balanced[1][k]).mag());
        EXPECT_LT(largest, 1e-8 * outcome[0].before.typicalForce);
    }
}

// The imbalance the balance reports after its solve is the one a fresh
// measure of the balanced lattice finds, bit for bit: with rollers, weight,
// Voronoi facets and without rotations, with no pool and with 8 threads;
// also with a node whose springs are all broken, which the solve cannot
// move but whose force the law of motion meets.
TEST(InitialForceBalance, imbalanceAfterTheSolveIsAFreshMeasure) {
    pooltest::PoolScope pool;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool isolated : {false, true}) {
            SCOPED_TRACE(isolated ? "a node with broken springs only" : "every spring intact");
            for (const uint32_t threads : {0u, 8u}) {
                SCOPED_TRACE(threads);
                StressedCube cube(c, int(threads));
                Lattice& lattice = cube.lattice();
                SpringList& springs = lattice.springs();
                lattice.setupPasses().assignInSituStresses(*cube.global, cube.model, &springs, nullptr,
                                                           lattice.nodeArray(), false);
                const int64_t lone = lattice.nodeCount() / 2;
                int broken = 0;
                if (isolated)
                    for (SpringML* s : springs)
                        if (s->end1() == lone || s->end2() == lone) {
                            s->setBrokenState(1);
                            ++broken;
                        }
                ASSERT_EQ(isolated, broken > 0);
                const InitialForceBalance::Outcome o = InitialForceBalance::balance(lattice, *cube.global);
                ASSERT_GT(o.balancedSprings, 0);
                if (!isolated) {
                    EXPECT_LT(o.after.force, o.before.force);
                }
                const InitialForceBalance::Imbalance fresh = InitialForceBalance::measure(lattice, *cube.global);
                EXPECT_EQ(fresh.force, o.after.force);
                EXPECT_EQ(fresh.moment, o.after.moment);
                EXPECT_EQ(fresh.node, o.after.node);
                EXPECT_EQ(fresh.typicalForce, o.after.typicalForce);
            }
        }
    }
}

// A slab cut free by two planes of broken springs, on rollers that leave
// it free to move along z under its weight: no force correction holds it,
// the solve diverges, and the balance leaves every spring force as it was
// rather than far from equilibrium.
TEST(InitialForceBalance, aDivergedSolveLeavesTheForcesAsTheyWere) {
    pooltest::PoolScope pool;
    const Case c{"plain, rollers, weight", false, {40, 0, 90}, {30, 0, 0}, {20, 90, 0}, 0.025, true};
    StressedCube cube(c, 0);
    Lattice& lattice = cube.lattice();
    SpringList& springs = lattice.springs();
    lattice.setupPasses().assignInSituStresses(*cube.global, cube.model, &springs, nullptr, lattice.nodeArray(), false);
    const double zMid = 0.5 * (cube.global->extentMin().z() + cube.global->extentMax().z());
    const double cuts[2] = {zMid - 1.5 * cube.resolution(), zMid + 0.5 * cube.resolution()};
    int broken = 0;
    for (SpringML* s : springs) {
        const double z1 = lattice.nodeAt(s->end1()).pos().z(), z2 = lattice.nodeAt(s->end2()).pos().z();
        for (const double cut : cuts)
            if ((z1 - cut) * (z2 - cut) < 0.0) {
                s->setBrokenState(1);
                ++broken;
                break;
            }
    }
    ASSERT_GT(broken, 0);
    const std::vector<DVect3> before = cube.springForces();
    const InitialForceBalance::Outcome o = InitialForceBalance::balance(lattice, *cube.global);
    ASSERT_GT(o.balancedSprings, 0);
    EXPECT_LE(o.after.force, o.before.force);
    if (o.undone) {
        EXPECT_FALSE(o.converged);
        EXPECT_EQ(before, cube.springForces()); // the same bits: the forces restored
    }
    EXPECT_TRUE(o.undone) << "the slab is held by no spring: the solve should not converge";
}
