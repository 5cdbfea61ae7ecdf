// Reset services of a batch step and the queries beside them: leak-off
// reference pressures, healed microcracks, the stress of a spring set,
// joint stresses near a spring and segment temperatures.

#include "../cycle/FacadeModelSupport.h"
#include "../fluid/ClusterFinesSupport.h"

#include "core/JointProp.h"
#include "mechanics/ResetServices.h"
#include "zones/ZoneData.h"

#include "gorsk/Exception.h"
#include "gorsk/SymTensor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace flowtest;

namespace {
constexpr double pi = 3.14159265358979323846;
}

// A spring takes the pressure of its element only if it has a joint, has an element and is not
// flagged SKIP_MECH. Each of the other three cases breaks exactly one of these conditions.
TEST(ReferencePressure, jointedSpringsWithAFluidElementTakeItsPressure) {
    FlowModel m;
    JointProp* joint = new JointProp;
    m.lattice->jointProps().push_back(joint);
    const struct {
        const char* name;
        bool jointed;
        bool skipped;
        bool element;
        double reference; // Pa, after the call
    } cases[] = {
        {"a spring without joint keeps its pore pressure", false, false, true, 1e5},
        {"a jointed spring takes its element's pressure", true, false, true, 7e6},
        {"a skipped jointed spring keeps its reference", true, true, true, 1e5},
        {"a jointed spring without element keeps its reference", true, false, false, 1e5},
    };
    std::vector<SpringML*> springs;
    for (const auto& c : cases) {
        // The number of springs so far serves as the x position, so every joint has its own place.
        // The element holds 7e6 Pa against the 1e5 Pa set on the spring below, so the final value
        // tells which of the two was kept.
        FJoint& j = m.addJoint({double(springs.size()), 0, 0}, 1e-4, 7e6);
        SpringML* s = m.lattice->springs().back();
        s->setRelativeMatrixPressure(1e5);
        if (c.jointed) s->setJointProp(joint);
        if (c.skipped) s->addFlags(Spring::SKIP_MECH);
        // Cuts the link from the spring to its element; the joint, if any, stays on the spring.
        if (!c.element) s->setFluidElement(nullptr);
        (void)j;
        springs.push_back(s);
    }
    // One call handles all four springs in the same model, so the decision has to be made spring
    // by spring.
    m.lattice->initializeReferencePressure();
    for (size_t i = 0; i < springs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(cases[i].reference, springs[i]->relativeMatrixPressureValue());
    }
}

// A crack counts as isolated when its fluid element is connected to no other. All springs are
// broken alike, so the connection between a and b is the only thing that keeps those two open.
TEST(HealMicrocracks, onlyIsolatedCracksCloseAndHoldTheirNodesAgain) {
    FlowModel m;
    FJoint& isolated = m.addJoint({0, 0, 0}, 1e-4);
    FJoint& a = m.addJoint({1, 0, 0}, 1e-4);
    FJoint& b = m.addJoint({2, 0, 0}, 1e-4);
    m.connect(a, b, 1e-4, 1.0);
    for (SpringML* s : m.lattice->springs())
        s->setBrokenState(1);
    // The spring is taken from the element before healing, because healing parts the two and the
    // checks need the spring afterwards.
    SpringML& healed = *isolated.spring_;
    m.lattice->healMicrocracks();
    EXPECT_EQ(nullptr, healed.getFluidElement());
    EXPECT_EQ(0, healed.brokenState());
    // The healed spring counts again as a connection at both of its end nodes.
    EXPECT_EQ(1, m.lattice->nodeAt(healed.end1()).connectionCount());
    EXPECT_EQ(1, m.lattice->nodeAt(healed.end2()).connectionCount());
    for (FJoint* connected : {&a, &b}) {
        EXPECT_EQ(connected, connected->spring_->getFluidElement());
        EXPECT_EQ(1, connected->spring_->brokenState());
    }
    EXPECT_EQ(3u, m.network->getNumberFJoints()); // the network keeps its elements
}

// Each counted end weighs w = 0.5, so W = w1 + w2. Both ends give 3 / (2 x 0.008 x (0.25 + 0.25))
// = 3 / 0.008 = 375 Pa. One end halves force sum and share alike and gives 375 Pa again, whereas
// with the fixed Voronoi volume of 2 m3 the stress drops from 1.5 to 0.75 Pa.
TEST(SpringStressZone, dividesBySharesOrByTheGivenVolume) {
    // One spring from (0,0,0) to (1,0,0) pulling 3 N along x: the force
    // times branch sum is -W F d = 3 W (W = 1 both ends, 0.5 one end); the
    // volume shares 2 r^3 (w1 / c1 + w2 / c2) with r = 0.2 m, two springs
    // counted per node.
    const struct {
        const char* name;
        bool voronoi;
        // 0 counts both ends of the spring; 1 and 2 count a single end.
        int32_t endCode;
        double sigmaXX; // Pa
    } cases[] = {
        {"Voronoi: the given volume of 2 m3", true, 0, 1.5},
        {"Voronoi: one end counted", true, 1, 0.75},
        {"the volume shares r^3", false, 0, 3.0 / 0.008},
        {"one end, half the share", false, 2, 1.5 / 0.004},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FlowModel m;
        m.global.geometry().resolution = 0.2;
        m.global.geometry().useVoronoi = c.voronoi;
        // The count is set by hand: only one spring exists, but the shares divide by the count
        // stored on the node.
        m.addNode({0, 0, 0}).springCount_ = 2;
        m.addNode({1, 0, 0}).springCount_ = 2;
        auto* s = new SpringML;
        s->setEnd1(0);
        s->setEnd2(1);
        s->normalForceRef() = DVect3(3.0, 0.0, 0.0);
        m.lattice->springs().push_back(s);
        // The zone comes back as a raw pointer that the caller has to free, hence the unique_ptr.
        // The volume of 2.0 is passed in every case but enters the result only with Voronoi.
        std::unique_ptr<ZoneData> zone(
            m.lattice->resetServices().springStressZone(*m.lattice, Global::instance(), false, {s}, {c.endCode}, 2.0));
        EXPECT_NEAR(c.sigmaXX, zone->stressTensor().xx(), 1e-9 * std::abs(c.sigmaXX));
        EXPECT_EQ(0.0, zone->stressTensor().yy());
    }
    // An empty spring list ends in an exception, not in a zone with zero stress.
    FlowModel m;
    EXPECT_THROW(m.lattice->resetServices().springStressZone(*m.lattice, Global::instance(), false, {}, {0}, 1.0),
                 Exception);
}

namespace {

// The facade cube: its joint at z = -0.4 cuts a layer of springs.
struct JointedCube {
    // The result of init is kept because a fatal gtest assertion cannot be used in a constructor.
    // Tests must assert that it is null before they use lattice, which may itself be null.
    JointedCube() {
        init = m.init();
        lattice = Global::instance() ? Global::instance()->L() : nullptr;
    }
    std::vector<SpringML*> jointSprings() const {
        std::vector<SpringML*> out;
        for (SpringML* s : lattice->springs())
            if (s->getJointProp()) out.push_back(s);
        return out;
    }
    DVect3 midpoint(const SpringML& s) const {
        return (lattice->nodeAt(s.end1()).pos() + lattice->nodeAt(s.end2()).pos()) * 0.5;
    }
    // The joint normal turned along the spring's end-to-end direction.
    DVect3 normalAlong(const SpringML& s) const {
        // Points from end 2 to end 1. Scaling the returned normal by a positive number gives a
        // force that jointStressNear reports as positive, as long as the spring's stored direction
        // is zero.
        const DVect3 d = lattice->nodeAt(s.end1()).pos() - lattice->nodeAt(s.end2()).pos();
        return d.dot(s.getJointProp()->normal_) > 0.0 ? s.getJointProp()->normal_ : -s.getJointProp()->normal_;
    }
    facadetest::FacadeModel m;
    const char* init = nullptr;
    Lattice* lattice = nullptr;
};

} // namespace

// The normal stress is the sum of normal forces over the sum of areas within the radius. With k =
// 5 springs in reach, the probe's 5 N and four times 1 N give 9 / (5 x area). The shear is 2 N on
// every spring, so its mean stays 2 / area whatever the radius.
TEST(JointStressNear, averagesTheJointsForcesOverTheirAreas) {
    JointedCube cube;
    ASSERT_EQ(nullptr, cube.init);
    const std::vector<SpringML*> joint = cube.jointSprings();
    ASSERT_GE(joint.size(), 4u);
    // Every joint spring: normal force 1 N plus a shear of 2 N along x; the
    // probed spring 5 N. Its stored direction is zero: the end nodes orient it.
    SpringML& probe = *joint[joint.size() / 2];
    for (SpringML* s : joint) {
        s->setNormalDirection(DVect3());
        s->normalForceRef() = cube.normalAlong(*s) * (s == &probe ? 5.0 : 1.0) + DVect3(2.0, 0.0, 0.0);
    }
    const double r = cube.lattice->springRadius(&probe);
    const double area = pi * (r / 2) * (r / 2) * probe.getJointProp()->areaFactor_;
    const DVect3 m = cube.midpoint(probe);

    for (double radius : {0.0, 0.25, 10.0}) {
        SCOPED_TRACE(radius);
        // Counts with <=, so the probe at distance 0 is found even with radius 0. k is thus at
        // least 1, and the unsigned k - 1 below cannot wrap round.
        size_t k = 0;
        for (const SpringML* s : joint)
            if ((cube.midpoint(*s) - m).mag() <= radius) ++k;
        // A negative start value shows up if the call leaves sigma unwritten.
        double sigma = -1.0;
        DVect3 tau;
        cube.lattice->jointStressNear(&probe, radius, sigma, tau);
        EXPECT_NEAR((5.0 + double(k - 1)) / (double(k) * area), sigma, 1e-9 * sigma);
        EXPECT_NEAR(2.0 / area, tau.x(), 1e-9 * tau.x());
    }

    // A stored direction against the end nodes turns the normal round.
    probe.setNormalDirection(cube.lattice->nodeAt(probe.end2()).pos() - cube.lattice->nodeAt(probe.end1()).pos());
    double sigma = 0.0;
    DVect3 tau;
    cube.lattice->jointStressNear(&probe, 0.0, sigma, tau);
    // The tolerance is built from 5 / area because sigma is negative here and would make a
    // negative tolerance.
    EXPECT_NEAR(-5.0 / area, sigma, 1e-9 * 5.0 / area);

    // A joint without area: zeros, not forces.
    const double areaFactor = probe.getJointProp()->areaFactor_;
    // The factor belongs to the joint and not to the spring, so it is saved before and put back
    // after the call. sigma still holds the last stress, so the zero must have been written by
    // this call.
    probe.getJointProp()->areaFactor_ = 0.0;
    cube.lattice->jointStressNear(&probe, 10.0, sigma, tau);
    EXPECT_EQ(0.0, sigma);
    EXPECT_EQ(0.0, tau.mag());
    probe.getJointProp()->areaFactor_ = areaFactor;

    // No joint: zeros.
    for (SpringML* s : cube.lattice->springs())
        if (!s->getJointProp()) {
            // Set to non-zero values first, since the previous call left zeros that would hide a
            // call that writes nothing.
            sigma = 1.0;
            tau = DVect3(1.0, 1.0, 1.0);
            cube.lattice->jointStressNear(s, 10.0, sigma, tau);
            EXPECT_EQ(0.0, sigma);
            EXPECT_EQ(0.0, tau.mag());
            break;
        }
}

// The cases share one model and run in an order that forces a change each time: fixed to 85,
// released, then fixed again at 60 from the segment's own values.
TEST(SegmentTemperatures, wallSpringsFollowTheSegmentsMode) {
    JointedCube cube;
    ASSERT_EQ(nullptr, cube.init);
    Lattice& l = *cube.lattice;
    ModelData& model = cube.m.model;
    // The cavity wall: nodes within 0.1 m of the well's axis (x = -0.5, y = 0).
    for (size_t i = 0; i < l.nodeArray().size(); ++i) {
        Node& n = l.nodeAt(int64_t(i));
        // Distance from the axis in the xy plane only, so nodes at any height are marked. Bit 24
        // is what the wall test below reads.
        if (std::hypot(n.pos().x() + 0.5, n.pos().y()) <= 0.1) n.state() |= Node::bit(24);
    }
    auto isWall = [&](const SpringML& s) {
        // One marked end is enough to make a spring a wall spring.
        return ((l.nodeAt(s.end1()).state() | l.nodeAt(s.end2()).state()) & Node::bit(24)) != 0;
    };
    SpringML* outside = nullptr;
    for (SpringML* s : l.springs())
        if (!isWall(*s)) outside = s;
    ASSERT_NE(nullptr, outside);
    // A fixed temperature that no case uses, put on a spring without wall nodes, reveals any
    // change that reaches beyond the wall.
    outside->addFlags(Spring::FIXED_TEMPERATURE);
    outside->setTemperature(33.0);
    Segment& segment = model.boreholes[0].segments[0];

    const struct {
        const char* name;
        QStringList table;
        const char* presentMode;
        double presentValue;
        bool fixed;
        double temperature; // C, the wall springs'
    } cases[] = {
        {"a value fixes the segment", {"85"}, "Loose", 0.0, true, 85.0},
        {"Loose releases it", {"Loose"}, "Fixed", 85.0, false, 0.0},
        {"an empty table re-applies the present mode", {}, "Fixed", 60.0, true, 60.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode and value present before the call differ from the outcome in the first two
        // cases; with the empty table they are the input itself.
        segment.temperatureMode = c.presentMode;
        segment.temperature = c.presentValue;
        l.setSegmentTemperatures(&model, c.table);
        EXPECT_TRUE(cube.m.global().isModelReady());
        EXPECT_EQ(c.fixed ? "Fixed" : "Loose", segment.temperatureMode);
        int wall = 0;
        for (const SpringML* s : l.springs()) {
            if (!isWall(*s)) continue;
            ++wall;
            EXPECT_EQ(c.fixed, s->hasFlag(Spring::FIXED_TEMPERATURE));
            // A released spring is checked for its flag alone; the 0.0 in the table is not
            // compared.
            if (c.fixed) {
                EXPECT_EQ(c.temperature, s->temperatureValue());
            }
        }
        // Without this check the loop would pass even if no wall spring had been found.
        EXPECT_GT(wall, 0);
        EXPECT_TRUE(outside->hasFlag(Spring::FIXED_TEMPERATURE)); // no wall node: untouched
        EXPECT_EQ(33.0, outside->temperatureValue());
    }

    segment.temperatureMode = "Fixed";
    // Neither a number nor "Loose": the call throws, and the segment's mode and the ready state of
    // the model must be as before.
    EXPECT_THROW(l.setSegmentTemperatures(&model, {"warm"}), Exception);
    EXPECT_EQ("Fixed", segment.temperatureMode);
    EXPECT_TRUE(cube.m.global().isModelReady());
}
