// Jointed springs given back the state of their joint assignment after
// slipping.

#include "../fluid/ClusterFinesSupport.h"

#include "core/JointProp.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace flowtest;

namespace {

constexpr double pi = 3.14159265358979323846;

struct JointModel : FlowModel {
    JointModel() {
        joint = new JointProp;
        joint->cohesion_ = 3e6;
        joint->tensileStrength_ = 1e6;
        lattice->jointProps().push_back(joint);
    }
    // A spring that slipped on the joint: weakened, opened, flagged. Its
    // set gave it the aperture setAperture (the joint value) and the gap
    // initialAperture.
    SpringML& slipped(SpringML& s, double initialAperture, double setAperture = 2e-4) {
        s.setJointProp(joint);
        s.setJointCohesion(10.0);
        s.setJointTensileStrength(0.0);
        s.setInitialJointValue(setAperture);
        s.setJointValue(9e-4);
        s.setInitialAperture(initialAperture);
        s.setAperture(5e-3);
        s.addFlags(Spring::JOINT_SLIPPED);
        s.jointFlag_ = 0;
        return s;
    }
    JointProp* joint = nullptr;
};

} // namespace

TEST(ReinstallJointStrength, aLatticeWithoutJointsIsLeftAlone) {
    JointModel m;
    FJoint& j = m.addJoint({0, 0, 0}, 3e-3);
    EXPECT_EQ(0u, m.lattice->reinstallJointStrength(1));
    EXPECT_EQ(3e-3, j.aperture_);
}

TEST(ReinstallJointStrength, aJointedSpringTakesBackStrengthGapAndAperture) {
    JointModel m;
    m.addJoint({0, 0, 0}, 1e-3);
    SpringML& s = m.slipped(*m.lattice->springs()[0], 2e-4);
    s.setFluidElement(nullptr); // without fluid element
    EXPECT_EQ(1u, m.lattice->reinstallJointStrength(1));
    EXPECT_EQ(3e6, s.jointCohesion());
    EXPECT_EQ(1e6, s.jointTensileStrength());
    EXPECT_EQ(2e-4, s.jointValue());
    EXPECT_EQ(2e-4, s.apertureValue());
    EXPECT_FALSE(s.hasFlag(Spring::JOINT_SLIPPED));
    EXPECT_FALSE(s.hasFlag(Spring::IMPERMEABLE_JOINT));
}

TEST(ReinstallJointStrength, fluidElementsReopenToTheirSetsApertureAndFloor) {
    // The set's aperture, at least the gap; V = pi L^2 a f with the model's
    // fluid-volume factor f; the joint keeps the fluid it held, V (s + p / K)
    // with K the fluid's bulk modulus.
    const struct {
        const char* name;
        double setAperture;
        double gap;
        double injectionRate;
        double aperture;
    } cases[] = {
        {"the joint set's aperture", 3e-4, 0.0, 0.0, 3e-4},
        {"a gap wider than the set's aperture", 1e-5, 2.5e-4, 0.0, 2.5e-4},
        {"an injection element keeps 0.1 mm", 5e-5, 0.0, 1e-3, 1e-4},
        {"any other element keeps 1e-6 m", 5e-7, 0.0, 0.0, 1e-6},
        {"a wider aperture of an injection element stays", 3e-4, 0.0, 1e-3, 3e-4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JointModel m;
        m.global.fluid().fluidVolumeFactor = 0.81;
        FJoint& j = m.addJoint({0, 0, 0}, 7e-3);
        j.injectionRate_ = c.injectionRate;
        j.averageLength_.fromDouble(0.5);
        j.volume_ = pi * 0.25 * 7e-3 * 0.81;
        j.pressure_ = 1e5;
        const double held = j.volume_ * (1.0 + 1e5 / 2e9);
        m.slipped(*m.lattice->springs()[0], c.gap, c.setAperture);
        EXPECT_EQ(1u, m.lattice->reinstallJointStrength(1));
        EXPECT_DOUBLE_EQ(c.aperture, j.aperture_);
        EXPECT_NEAR(pi * 0.25 * c.aperture * 0.81, j.volume_, 1e-15);
        EXPECT_NEAR(held, j.volume_ * (1.0 + j.pressure_ / 2e9), 1e-12 * held);
    }
}

TEST(ReinstallJointStrength, anImpermeableJointLeavesTheClusterPath) {
    JointModel m;
    Clust& cluster = addCluster(m);
    FJoint& j = m.addJoint({0, 0, 0}, 1e-3);
    j.cluster_ = &cluster;
    SpringML& s = m.slipped(*m.lattice->springs()[0], 1e-4);
    s.jointFlag_ = 1;
    for (int64_t end : {s.end1(), s.end2()}) {
        Node& n = m.lattice->nodeAt(end);
        n.setPathDistance(3);
        n.boreholeLink_ = &cluster;
    }
    EXPECT_EQ(1u, m.lattice->reinstallJointStrength(1));
    EXPECT_TRUE(s.hasFlag(Spring::IMPERMEABLE_JOINT));
    for (int64_t end : {s.end1(), s.end2()}) {
        EXPECT_EQ(0, m.lattice->nodeAt(end).mark_);
        EXPECT_EQ(nullptr, m.lattice->nodeAt(end).boreholeLink_);
    }
    EXPECT_EQ(nullptr, j.cluster_);
}
