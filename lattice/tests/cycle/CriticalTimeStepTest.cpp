// Stiffness sums and the critical mechanical time step of the lattice
// (Lattice::accumulateSpringGeometry).

#include "../mechanics/MatrixTestSupport.h"
#include "cycle/MechanicalTimeStep.h"

#include "core/FlatJoint.h"
#include "core/IMPIDomain.h"
#include "core/JointProp.h"
#include "fluid/FJoint.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace morvellattice;
using matrixtest::Chain;
using matrixtest::CubeGrid;

namespace {

constexpr double kn = 2e9;    // N/m, lattice normal stiffness term
constexpr double mass = 50.0; // kg, lattice mass term
constexpr double bulk = 3e9;  // Pa, first elastic modulus of the material

void setRock(springtest::TestModel& m) {
    m.editTerms(0, [&](LatticeMaterial& row) {
        row.normalStiffness = kn;
        row.mass = mass;
    });
    m.material(0).moduli[0] = bulk;
}

// The own entities of a split run: the first nodes and springs.
struct OwnFirst : morvelxd::IMPIDomain {
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return nodes; }
    int64_t ownSpringCount() const override { return springs; }
    int64_t nodes = 0, springs = 0;
};

// The process-wide worker pool with n threads (none for 0) for one scope.
class PoolScope {
public:
    explicit PoolScope(uint32_t n) {
        if (n > 0) morvel::ThreadPool::createGlobal(n);
    }
    ~PoolScope() { morvel::ThreadPool::destroyGlobal(); }
};

// A 16^3 grid (11,520 springs, several pool blocks) with jittered nodes of
// mixed size, and springs of every kind: lattice form, Voronoi with contact
// points off centre, flat joints, broken. Seeded, so every build is alike.
struct MixedGrid : CubeGrid {
    MixedGrid() : CubeGrid(16) {
        setRock(*this);
        global.constants().latticeConstantJ = 0.8;
        global.springModel().springProperty1 = 1.3;
        std::mt19937_64 random(2718);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (size_t i = 0; i < lattice->nodeArray().size(); ++i) {
            Node& n = node(int(i));
            n.pos() += DVect3(u(random), u(random), u(random)) * 0.2;
            n.sizeFactor() = 0.5 + u(random);
        }
        for (size_t j = 0; j < lattice->springs().size(); ++j) {
            SpringML& s = spring(int(j));
            const double kind = u(random);
            if (kind < 0.2) continue; // lattice form
            s.setArea(0.1 + u(random));
            const DVect3 a = node(int(s.end1())).pos(), b = node(int(s.end2())).pos();
            s.setContactPoint(a + (b - a) * u(random));
            if (kind > 0.9) s.setBrokenState(1);
            if (kind > 0.8 && kind <= 0.9) {
                auto* f = new FlatJoint;
                f->diskRadius_ = 0.3 * u(random);
                s.setFlatJoint(f);
            }
        }
    }
};

// Every node's stiffness sum and the step, bit for bit, after one pass.
struct Outcome {
    double step = 0.0;
    std::vector<double> sums;
    std::string failure;
};

Outcome outcomeOf(MixedGrid& grid) {
    Outcome o;
    try {
        o.step = grid.lattice->timeStep().accumulateSpringGeometry(grid.lattice->nodeArray(), grid.lattice->springs(),
                                                                   grid.lattice->runSettings().materials, grid.global);
    } catch (const Exception& e) {
        o.failure = e.what();
    }
    for (size_t i = 0; i < grid.lattice->nodeArray().size(); ++i)
        o.sums.push_back(grid.node(int(i)).stiffnessSum_);
    return o;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

// A 3 x 3 x 3 lattice of axis springs without contact area: every spring
// adds k = s x F1/2 x (kn + kn) to its ends, so the centre node (six
// springs) sets t = sqrt(m / 6k). Tolerance 1e-12 relative.
TEST(CriticalTimeStep, regularLatticeFollowsTheStiffestNode) {
    CubeGrid grid(3);
    setRock(grid);
    grid.global.constants().latticeConstantJ = 0.8;
    const double k = 1.0 * 0.8 / 2.0 * (kn + kn);
    const double t = grid.lattice->timeStep().accumulateSpringGeometry(
        grid.lattice->nodeArray(), grid.lattice->springs(), grid.lattice->runSettings().materials, grid.global);
    EXPECT_NEAR(t, std::sqrt(mass / (6.0 * k)), 1e-12 * t);
    EXPECT_DOUBLE_EQ(grid.node(0).stiffnessSum_, 3.0 * k);  // corner
    EXPECT_DOUBLE_EQ(grid.node(13).stiffnessSum_, 6.0 * k); // centre
    EXPECT_DOUBLE_EQ(grid.node(1).stiffnessSum_, 4.0 * k);  // edge
    grid.node(4).sizeFactor() = 2.0;                        // face centre (0, 1, 1)
    EXPECT_GT(grid.lattice->timeStep().accumulateSpringGeometry(grid.lattice->nodeArray(), grid.lattice->springs(),
                                                                grid.lattice->runSettings().materials, grid.global),
              0.0);
    EXPECT_DOUBLE_EQ(grid.node(0).stiffnessSum_, 3.0 * k); // sums start again from 0
}

// One Voronoi spring of area A and length L = 2 between nodes at 0 and
// (2, 0, 0), contact point at x = 0.5: k = A / L x E x F2. Rotation about
// the contact point adds k a^2 / 2 and k b^2 / 2 (a = 0.5, b = 1.5), with a
// flat joint k R^2 at both ends; t_r = sqrt(s m 0.1 R_model^2 / h). A
// broken spring (or one without area) falls back to the lattice form.
TEST(CriticalTimeStep, voronoiSpringsAddRotationalStiffness) {
    const double area = 0.5, F2 = 1.42, k = area / 2.0 * bulk * F2;
    const double lattice = 1.0 * 1.0 / 2.0 * (kn + kn);
    struct Case {
        const char* name;
        double area;
        bool broken, flatJoint;
        double expected;
    };
    const Case cases[] = {
        // node 2: h = k 1.125, sqrt(0.1 m / 1.125 k) < sqrt(m / k)
        {"rotation about the contact point", area, false, false, std::sqrt(0.1 * mass / (1.125 * k))},
        // h = k 0.25^2: sqrt(0.1 m / 0.0625 k) > sqrt(m / k)
        {"flat joint of radius 0.25", area, false, true, std::sqrt(mass / k)},
        {"broken", area, true, false, std::sqrt(mass / lattice)},
        {"no contact area", 0.0, false, false, std::sqrt(mass / lattice)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain(1, DVect3(2, 0, 0));
        setRock(chain);
        chain.global.springModel().springProperty1 = F2;
        chain.global.constants().latticeConstantJ = 1.0;
        SpringML& s = chain.spring(0);
        s.setArea(c.area);
        s.setContactPoint(DVect3(0.5, 0, 0));
        s.setBrokenState(c.broken ? 1 : 0);
        if (c.flatJoint) {
            s.setFlatJoint(new FlatJoint);
            s.getFlatJoint()->diskRadius_ = 0.25;
        }
        const double t = chain.lattice->timeStep().accumulateSpringGeometry(
            chain.lattice->nodeArray(), chain.lattice->springs(), chain.lattice->runSettings().materials, chain.global);
        EXPECT_NEAR(t, c.expected, 1e-12 * c.expected);
    }
}

// A joint's fluid stores against the joint's normal stiffness kn_j as
// well: a jointed spring with a fluid joint adds 1.07 x area value x res^2
// s^2 x kn_j (its faces' fluid stiffness beyond the rock's) to the lattice
// term; without a fluid joint, or with kn_j = 0, the lattice term alone.
TEST(CriticalTimeStep, jointFluidAddsTheJointsNormalStiffness) {
    const double lattice = 1.0 * 1.0 / 2.0 * (kn + kn), knj = 1e11, d = 0.2, value = 0.5;
    struct Case {
        const char* name;
        bool fluidJoint;
        double jointStiffness;
        double k; // N/m, the spring's share of each end's sum
    } cases[] = {
        {"fluid joint", true, knj, lattice + 1.07 * value * d * d * knj},
        {"no fluid joint", false, knj, lattice},
        {"no joint stiffness", true, 0.0, lattice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain(1, DVect3(1, 0, 0));
        setRock(chain);
        chain.global.geometry().resolution = d;
        JointProp joint;
        joint.areaFactor_ = value;
        SpringML& s = chain.spring(0);
        s.setJointProp(&joint);
        s.setNormalStiffness(c.jointStiffness);
        FJoint fluid(0);
        if (c.fluidJoint) s.setFluidElement(&fluid);
        const double t = chain.lattice->timeStep().accumulateSpringGeometry(
            chain.lattice->nodeArray(), chain.lattice->springs(), chain.lattice->runSettings().materials, chain.global);
        s.setFluidElement(nullptr);
        s.setJointProp(nullptr);
        EXPECT_NEAR(c.k, chain.node(0).stiffnessSum_, 1e-12 * c.k);
        EXPECT_NEAR(std::sqrt(mass / c.k), t, 1e-12 * t);
    }
}

// Skipped or inactive springs and nodes of a removed core add nothing; a
// lattice left without stiffness has no critical step (0).
TEST(CriticalTimeStep, isZeroWhenNoNodeHasStiffness) {
    struct Case {
        const char* name;
        uint32_t flags;
        bool coreNode;
    };
    const Case cases[] = {{"skipped", Spring::SKIP_MECH, false},
                          {"inactive", Spring::INACTIVE, false},
                          {"end in a removed core", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain(2, DVect3(1, 0, 0));
        setRock(chain);
        chain.spring(0).addFlags(c.flags);
        chain.spring(1).addFlags(c.flags);
        if (c.coreNode) chain.node(1).state() |= Node::bit(Node::InRemovedCore);
        EXPECT_EQ(
            chain.lattice->timeStep().accumulateSpringGeometry(chain.lattice->nodeArray(), chain.lattice->springs(),
                                                               chain.lattice->runSettings().materials, chain.global),
            0.0);
        EXPECT_EQ(chain.node(0).stiffnessSum_, 0.0);
    }
    Chain none(0, DVect3(1, 0, 0));
    EXPECT_EQ(none.lattice->timeStep().accumulateSpringGeometry(none.lattice->nodeArray(), none.lattice->springs(),
                                                                none.lattice->runSettings().materials, none.global),
              0.0);
}

// Under a process domain only the own springs add stiffness and only the
// own nodes bound the step: nodes 0, 1 and springs 0-1, 1-2 are own; the
// light ghost node 2 would set a far smaller step, spring 2-3 adds nothing.
TEST(CriticalTimeStep, splitRunVisitsOwnEntitiesOnly) {
    Chain chain(3, DVect3(1, 0, 0));
    setRock(chain);
    chain.node(2).sizeFactor() = 1e-6;
    OwnFirst domain;
    domain.nodes = 2;
    domain.springs = 2;
    chain.lattice->nodeArray().setDomain(&domain);
    chain.lattice->springs().setDomain(&domain);
    const double k0 = 1.0 * 0.5 * (kn + kn), k1 = (1.0 + 1e-6) / 2.0 * 0.5 * (kn + kn);
    const double t = chain.lattice->timeStep().accumulateSpringGeometry(
        chain.lattice->nodeArray(), chain.lattice->springs(), chain.lattice->runSettings().materials, chain.global);
    chain.lattice->nodeArray().setDomain(nullptr);
    chain.lattice->springs().setDomain(nullptr);
    EXPECT_NEAR(t, std::sqrt(mass / (k0 + k1)), 1e-12 * t);
    EXPECT_EQ(chain.node(3).stiffnessSum_, 0.0);
}

// A node material without lattice record is reported, not read past.
TEST(CriticalTimeStep, refusesAMaterialWithoutLatticeRecord) {
    Chain chain(1, DVect3(1, 0, 0));
    setRock(chain);
    chain.node(1).material() = 3;
    EXPECT_THROW(
        chain.lattice->timeStep().accumulateSpringGeometry(chain.lattice->nodeArray(), chain.lattice->springs(),
                                                           chain.lattice->runSettings().materials, chain.global),
        Exception);
}

// The pass shares out over the worker pool: the stiffness sums (added in
// spring order) and the step are the same bits with no pool and with 1, 2
// and 8 threads, and of two materials without record at any thread count
// the one a serial pass meets first is named.
TEST(CriticalTimeStep, sameBitsAtAnyThreadCount) {
    struct Case {
        const char* name;
        std::vector<int> badNodes; // nodes given a material without record
    };
    const Case cases[] = {
        {"every material known", {}},
        {"two nodes without lattice record", {4000, 1200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome serial;
        for (const uint32_t threads : {0u, 1u, 2u, 8u}) {
            SCOPED_TRACE(threads);
            PoolScope pool(threads);
            MixedGrid grid;
            for (const int n : c.badNodes)
                grid.node(n).material() = 3 + n;
            const Outcome o = outcomeOf(grid);
            if (threads == 0) {
                serial = o;
                if (c.badNodes.empty()) {
                    EXPECT_GT(o.step, 0.0);
                    EXPECT_TRUE(o.failure.empty());
                } else {
                    EXPECT_NE(o.failure.find("1203"), std::string::npos) << o.failure;
                }
                continue;
            }
            EXPECT_TRUE(sameBits(o.step, serial.step)) << o.step << " vs " << serial.step;
            EXPECT_EQ(o.failure, serial.failure);
            if (!c.badNodes.empty()) continue; // sums of a failed pass are left as they are
            ASSERT_EQ(o.sums.size(), serial.sums.size());
            size_t differing = 0;
            for (size_t i = 0; i < o.sums.size(); ++i)
                differing += sameBits(o.sums[i], serial.sums[i]) ? 0 : 1;
            EXPECT_EQ(differing, 0u);
        }
    }
}
