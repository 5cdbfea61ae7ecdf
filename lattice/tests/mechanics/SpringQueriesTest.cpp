// Radius, stress share and cluster connection of single springs on a
// hand-built lattice, against values worked out by hand.

#include "ContactTestSupport.h"

#include "core/JointProp.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

using namespace contacttest;

namespace {

constexpr double tol = 1e-12; // relative to values of order 1

// Node A at (0.3, 0.2, 0) with 4 counted springs, node B at the origin with
// 8, resolution 0.5 m, the spring carrying total force F and a shear part.
struct Pair : HandModel {
    SpringML* spring = nullptr;
    // The two ends get different spring counts, 4 and 8, so that a volume share credited to the
    // wrong end changes the sum. Resolution 0.5 with size factors left at 1 gives the radius r =
    // 0.5 used in the expected values below.
    explicit Pair(const DVect3& a = {0.3, 0.2, 0.0}, const DVect3& b = {0.0, 0.0, 0.0}) {
        global.geometry().resolution = 0.5;
        global.geometry().useVoronoi = false;
        node(a).springCount_ = 4;
        node(b).springCount_ = 8;
        spring = &join(0, 1);
        // Despite its name this holds the total force: a normal-only query subtracts the shear
        // force set on the next line from it.
        spring->normalForceRef() = {2.0, -1.0, 3.0};
        spring->setShearForce({0.5, 0.5, 0.0});
    }
    // Sums start at zero for each call, so the result is the share of this one spring. The tensor
    // order is xx, yy, zz, xy, xz, yz.
    std::array<double, 7> stress(int endSelection, bool normalOnly = false) const {
        std::array<double, 7> s{}; // six tensor sums, then the volume sum
        // EXPECT rather than ASSERT, since a fatal gtest assertion can't be used in a function
        // that returns a value.
        EXPECT_TRUE(lattice->accumulateSpringStress(spring, endSelection, s.data(), &s[6], normalOnly));
        return s;
    }
};

TEST(SpringRadius, MeanSizeFactorTimesResolutionAndSubLatticeResolution) {
    Pair m;
    EXPECT_NEAR(0.5, m.lattice->springRadius(m.spring), tol);
    m.nodeAt(1).sizeFactor() = 2.0;
    // The mean size factor is (1 + 2) / 2 = 1.5, times 0.5 m.
    EXPECT_NEAR(0.75, m.lattice->springRadius(m.spring), tol);
    // Without a sub-lattice its resolution is the model's.
    m.spring->addFlags(Spring::SUB_LATTICE);
    // Node B still has size factor 2, so this also shows that a sub-lattice spring ignores the
    // size factors; otherwise the result would be 0.75.
    EXPECT_NEAR(0.5, m.lattice->springRadius(m.spring), tol);
}

TEST(SpringStress, BothFreeEndsAddForceTimesBranchAndVolumeShare) {
    Pair m;
    // d = (0.3, 0.2, 0), F = (2, -1, 3), W = 1, r = 0.5.
    const auto s = m.stress(0);
    // Diagonal terms are -F_i d_i and shear terms the symmetric mean -(F_i d_j + F_j d_i) / 2,
    // here xy = -(0.4 - 0.3) / 2 = -0.05.
    const std::array<double, 6> expected = {
        -0.6, 0.2, 0.0, -(2.0 * 0.2 - 1.0 * 0.3) / 2, -(3.0 * 0.3) / 2, -(3.0 * 0.2) / 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(expected[size_t(i)], s[size_t(i)], tol) << "component " << i;
    // 2 r^3 (0.5 / 4 + 0.5 / 8): half of each node's share r^3 / count
    EXPECT_NEAR(2.0 * 0.125 * 0.1875, s[6], tol);
}

TEST(SpringStress, NormalOnlyDropsTheShearPart) {
    Pair m;
    // F = (1.5, -1.5, 3)
    const auto s = m.stress(0, true);
    EXPECT_NEAR(-1.5 * 0.3, s[0], tol);
    EXPECT_NEAR(1.5 * 0.2, s[1], tol);
    EXPECT_NEAR(-(1.5 * 0.2 - 1.5 * 0.3) / 2, s[3], tol);
}

// Each end weighs 0.5 if it is selected and free, else 0. The tensor scales with the sum of both
// weights, while the volume divides each weight by its own node's count. With A fixed, W = 0.5:
// s[0] = -0.3 and the volume is 0.25 x 0.5 / 8 = 0.015625.
TEST(SpringStress, EndWeightsFromFixityCoreAndSelection) {
    struct Case {
        const char* name;
        uint64_t stateA, stateB;
        bool voronoi;
        int selection;
        double w1, w2;
    };
    // One fixed axis is enough to take an end's weight away, unless the model uses Voronoi, where
    // fixed ends keep theirs.
    const uint64_t fixedX = Node::bit(16), fixedZ = Node::bit(18), core = Node::bit(Node::InRemovedCore);
    const Case cases[] = {
        {"both free, end 1", 0, 0, false, 1, 0.5, 0.0},
        {"both free, end 2", 0, 0, false, 2, 0.0, 0.5},
        {"A fixed in x", fixedX, 0, false, 0, 0.0, 0.5},
        {"both fixed", fixedX, fixedZ, false, 0, 0.0, 0.0},
        {"A in removed core, end 1", core, 0, false, 1, 0.0, 0.0},
        {"both fixed under voronoi", fixedX, fixedZ, true, 0, 0.5, 0.5},
        {"unrelated bit 30 only", Node::bit(30), 0, false, 0, 0.5, 0.5},
    };
    for (const Case& c : cases) {
        Pair m;
        m.global.geometry().useVoronoi = c.voronoi;
        m.nodeAt(0).state() = c.stateA;
        m.nodeAt(1).state() = c.stateB;
        const auto s = m.stress(c.selection);
        const double W = c.w1 + c.w2;
        EXPECT_NEAR(-W * 0.6, s[0], tol) << c.name;
        EXPECT_NEAR(-W * 0.45, s[4], tol) << c.name;
        EXPECT_NEAR(2.0 * 0.125 * (c.w1 / 4 + c.w2 / 8), s[6], tol) << c.name;
    }
}

TEST(SpringStress, JointedSpringUsesBranchProjectedOnJointNormal) {
    // Declared outside both blocks so that the address given to each spring outlasts its model.
    JointProp joint;
    {
        // Branch (0.3, 0.2, 0) on normal x: d = (0.3, 0, 0).
        Pair m;
        joint.normal_ = {1.0, 0.0, 0.0};
        m.spring->setJointProp(&joint);
        const auto s = m.stress(0);
        EXPECT_NEAR(-0.6, s[0], tol);
        EXPECT_NEAR(0.0, s[1], tol);
        // Only Fy dx is left of the xy term, since the projected branch has no y part: 0.15.
        EXPECT_NEAR(-(-1.0 * 0.3) / 2, s[3], tol);
    }
    {
        // Branch perpendicular to the normal: no tensor share, volume kept.
        Pair m;
        joint.normal_ = {0.0, 0.0, 1.0};
        m.spring->setJointProp(&joint);
        const auto s = m.stress(0);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(0.0, s[size_t(i)]) << "component " << i;
        EXPECT_NEAR(2.0 * 0.125 * 0.1875, s[6], tol);
    }
}

// Either sum may be null on its own, and the call still reports success. Results are added to what
// the caller passes in, so callers must zero their sums first.
TEST(SpringStress, NullSumsAreLeftAloneAndSumsAccumulate) {
    Pair m;
    EXPECT_TRUE(m.lattice->accumulateSpringStress(m.spring, 0, nullptr, nullptr, false));
    double volume = 1.0;
    EXPECT_TRUE(m.lattice->accumulateSpringStress(m.spring, 0, nullptr, &volume, false));
    EXPECT_NEAR(1.0 + 2.0 * 0.125 * 0.1875, volume, tol);
    std::array<double, 6> t{};
    t.fill(1.0);
    EXPECT_TRUE(m.lattice->accumulateSpringStress(m.spring, 0, t.data(), nullptr, false));
    EXPECT_TRUE(m.lattice->accumulateSpringStress(m.spring, 0, t.data(), nullptr, false));
    // Two calls of -0.6 each on a start value of 1 give -0.2.
    EXPECT_NEAR(1.0 - 2 * 0.6, t[0], tol);
}

TEST(SpringStress, EndWithoutCountedSpringsAddsNoVolumeShare) {
    Pair m;
    m.nodeAt(1).springCount_ = 0;
    const auto s = m.stress(0);
    // A count of 0 must not be divided by: B's volume term drops out and A's 0.5 / 4 remains.
    EXPECT_NEAR(2.0 * 0.125 * (0.5 / 4), s[6], tol);
    // The tensor does not depend on the counts, so B keeps its weight here and W stays 1.
    EXPECT_NEAR(-0.6, s[0], tol);
}

TEST(SpringStress, MissingSpringOrEndNodeIsAnError) {
    Pair m;
    EXPECT_THROW(m.lattice->accumulateSpringStress(nullptr, 0, nullptr, nullptr, false), Exception);
    // Only nodes 0 and 1 exist, so end 2 refers to no node.
    SpringML& dangling = m.join(0, 7);
    double v = 0.0;
    // The lattice's node lookup reports an index past the end.
    EXPECT_THROW(m.lattice->accumulateSpringStress(&dangling, 0, nullptr, &v, false), std::out_of_range);
    // The throw comes before anything is added, so the caller's sum is unchanged.
    EXPECT_EQ(0.0, v);
}

// The conditions build up on one spring: no joint, a joint without a cluster, then one with a
// cluster. The sub-lattice flag at the end overrides an otherwise complete connection.
TEST(ClusterConnection, NeedsAFluidJointAttachedToACluster) {
    Pair m;
    EXPECT_FALSE(m.lattice->hasActiveFluidJoint(m.spring));
    FJoint& j = m.jointOn(*m.spring);
    EXPECT_FALSE(m.lattice->hasActiveFluidJoint(m.spring));
    j.cluster_ = &m.cluster(true);
    EXPECT_TRUE(m.lattice->hasActiveFluidJoint(m.spring));
    m.spring->addFlags(Spring::SUB_LATTICE);
    EXPECT_FALSE(m.lattice->hasActiveFluidJoint(m.spring));
}

} // namespace
