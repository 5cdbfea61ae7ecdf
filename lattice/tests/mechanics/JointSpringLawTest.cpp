// Smooth-joint law of a jointed spring: series stiffness, opening in
// tension, Coulomb slip scaled back to the friction limit, dilation with
// accumulated slip, elastic mode and the slip-event calls.

#include "ContactTestSupport.h"

#include "core/JointProp.h"
#include "mechanics/JointSpringLaw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace contacttest;

namespace {

constexpr double rel = 1e-12;
constexpr double kn = 3e9;        // N/m
constexpr double dt = 1e-4;       // s
constexpr double area = 0.01;     // m2 contact area
constexpr double o = 1.07 * area; // joint area with area value 1

// Spring end 1 at (1, 0, 0), end 2 at the origin (n = (1, 0, 0)), cut by a
// joint whose normal points the other way; a positive x velocity opens it.
struct JointedSpring : HandModel {
    JointSpringLawSettings settings;
    SpringWorkRecord base;
    SpringML* spring = nullptr;
    std::unique_ptr<JointProp> joint = std::make_unique<JointProp>();
    SpringWorkRecord last;

    explicit JointedSpring(int32_t intact = 10) {
        node({1, 0, 0}, intact);
        node({0, 0, 0}, intact);
        spring = &join(0, 1);
        joint->normal_ = {-1, 0, 0};
        joint->friction_ = 0.5;
        spring->jointProp_ = joint.get();
        spring->flags_ |= Spring::IMPERMEABLE_JOINT; // intact joint
        spring->jointCohesion_ = 1e6;
        spring->jointTensileStrength_ = 1e6;
        settings.timeStep = dt;
        base.spring = spring;
        base.normal = {1, 0, 0};
        base.length = 1.0;
        base.normalStiffness = kn;
        base.contactArea = area;
        base.materialMean = 2e10;
        base.workerIndex = 3;
    }
    ~JointedSpring() { spring->jointProp_ = nullptr; }
    // One step at relative velocity v; the force is stored on the spring as
    // the force workers do.
    void step(const DVect3& v) {
        SpringWorkRecord r = base;
        r.relativeVelocity = v;
        JointSpringLaw::apply(settings, lattice->nodes_, r, false);
        spring->normalForce_ = r.normal * r.normalForce + r.shearForce;
        last = r;
    }
    void compress(double force) { spring->normalForce_ = {-force, 0, 0}; }
    bool intact() const { return spring->hasFlag(Spring::IMPERMEABLE_JOINT); }
};

void expectRel(double expected, double actual, const char* what) {
    EXPECT_NEAR(expected, actual, rel * std::fabs(expected) + 1e-9) << what;
}

TEST(JointSpringLaw, StiffnessesInSeriesWithTheRockSpring) {
    const double ks = 0.333 * kn;
    struct Case {
        double knj, ksj, kN, kS;
    } cases[] = {
        {0.0, 0.0, kn, ks},              // no joint stiffness: rock values
        {1.3 * kn / o, 0.0, kn / 2, ks}, // equal joint and rock stiffness
        {0.0, ks / o, kn, ks / 2},       // equal joint and rock shear stiffness
        {2.6 * kn / o, 3 * ks / o, kn * 2 / 3, ks * 3 / 4},
    };
    for (const Case& c : cases) {
        JointedSpring j;
        j.spring->normalStiffness_ = c.knj;
        j.spring->shearStiffness_ = c.ksj;
        j.step({-1.0, 0.0, 0.2}); // compression and shear, far below the limits
        SCOPED_TRACE(c.knj);
        EXPECT_EQ(DVect3(1, 0, 0), j.last.normal); // joint normal turned towards the spring
        expectRel(-c.kN * dt, j.last.normalForce, "normal force");
        expectRel(c.kS * 0.2 * dt, j.last.shearForce.z(), "shear force");
        EXPECT_TRUE(j.intact());
    }
}

TEST(JointSpringLaw, OpeningInTensionClearsCohesionAndTensileStrength) {
    struct Case {
        double pm, velocity;
        bool opens;
    } cases[] = {
        {0.0, 1.0, true},   // Fn = 3e5 N > S = 1.5e6 o
        {1e6, 1.0, true},   // S = (1.5e6 + 0.5e6) o, carries -pm o
        {0.0, 0.05, false}, // Fn = 1.5e4 N < S = 16050 N
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity);
        JointedSpring j;
        j.spring->matrixPressure_ = c.pm;
        j.step({c.velocity, 0.0, 0.1}); // shear 9990 N, below the Coulomb limit
        const double Fn = kn * c.velocity * dt;
        EXPECT_EQ(c.opens, !j.intact());
        EXPECT_EQ(c.opens, j.spring->hasFlag(Spring::JOINT_OPEN));
        if (c.opens) {
            expectRel(-c.pm * o, j.last.normalForce, "open joint carries the pressure");
            EXPECT_EQ(0.0, j.last.shearForce.mag());
            expectRel((c.pm * o + Fn) / kn, j.spring->aperture_, "aperture");
            EXPECT_EQ(0.0, j.spring->jointCohesion_);
            EXPECT_EQ(0.0, j.spring->jointTensileStrength_);
        } else {
            expectRel(Fn, j.last.normalForce, "intact joint loads");
            EXPECT_EQ(1e6, j.spring->jointCohesion_);
        }
    }
}

TEST(JointSpringLaw, OpenJointMovesAndClosesUnderCompression) {
    JointedSpring j;
    j.step({1.0, 0.0, 0.0}); // opens with a = 1e-4 m
    ASSERT_NEAR(1e-4, j.spring->aperture_, 1e-16);
    j.step({0.5, 0.0, 0.0}); // widens by 0.5 dt
    EXPECT_NEAR(1.5e-4, j.spring->aperture_, 1e-16);
    EXPECT_EQ(0.0, j.last.normalForce);
    j.step({-2.0, 0.0, 0.0}); // closes past contact: a = -0.5e-4 m
    EXPECT_EQ(0.0, j.spring->aperture_);
    expectRel(-0.5e-4 * kn, j.last.normalForce, "overlap loads the closed joint");
}

TEST(JointSpringLaw, ShearBeyondTheCoulombLimitSlidesAtTheFrictionForce) {
    // Fn = -1e5 N: P = 2.4 cj o + 1e5 mu = 25680 + 5e4 N; kS = 0.333 kn.
    const double kS = 0.333 * kn;
    JointedSpring j;
    j.compress(1e5);
    j.step({0.0, 7e4 / (kS * dt), 0.0}); // 7e4 N < P: sticks
    expectRel(7e4, j.last.shearForce.y(), "below the limit");
    EXPECT_TRUE(j.intact());
    EXPECT_FALSE(j.spring->hasFlag(Spring::JOINT_SLIPPED));

    j.step({0.0, 0.0, 1e5 / (kS * dt)}); // |Fs| = |(7e4, 1e5)| > P: slips
    EXPECT_TRUE(j.spring->hasFlag(Spring::JOINT_SLIPPED));
    EXPECT_FALSE(j.intact());
    EXPECT_EQ(0.0, j.spring->jointCohesion_);
    EXPECT_EQ(0.0, j.spring->jointTensileStrength_);
    expectRel(5e4, j.last.shearForce.mag(), "scaled to the friction force");
    expectRel(0.7 / std::hypot(0.7, 1.0), j.last.shearForce.y() / 5e4, "direction kept");
    expectRel(-1e5, j.last.normalForce, "no dilation");

    // Cohesion is gone: the next small push slides at the friction force.
    j.step({0.0, 1e3 / (kS * dt), 0.0});
    expectRel(5e4, j.last.shearForce.mag(), "friction only after the first slip");
}

TEST(JointSpringLaw, DilationUntilTheZeroDilationSlip) {
    // Every step slips by ds = 1e-4 m; dilation lowers Fn by kn ds tan = 3e4 N.
    const double v = 1.0; // m/s, ds = v dt
    struct Case {
        double limit;
        double slip[3];
        double normal[3];
    } cases[] = {
        {2.5e-4, {1e-4, 2e-4, 3e-4}, {-1.3e5, -1.6e5, -1.6e5}},
        {0.0, {0.0, 0.0, 0.0}, {-1.3e5, -1.6e5, -1.9e5}}, // no limit: always dilates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        JointedSpring j;
        j.joint->tanDilation_ = 0.1;
        j.joint->aperture_ = c.limit;
        j.spring->jointCohesion_ = 0.0;
        j.compress(1e5);
        double before = -1e5;
        for (int k = 0; k < 3; ++k) {
            j.step({0.0, v, 0.0}); // shear push kS ds = 99900 N: slips
            EXPECT_NEAR(c.slip[k], j.spring->accumulatedSlip_, 1e-16) << k;
            expectRel(c.normal[k], j.last.normalForce, "dilated normal force");
            // The friction limit is taken before the step's dilation.
            expectRel(-0.5 * before, j.last.shearForce.mag(), "friction force");
            before = j.last.normalForce;
        }
    }
}

TEST(JointSpringLaw, ElasticModeNeitherOpensNorSlips) {
    JointedSpring j;
    j.settings.elasticMode = true;
    j.spring->jointCohesion_ = 0.0;
    j.spring->jointTensileStrength_ = 0.0;
    j.step({1.0, 0.0, 0.0});
    expectRel(kn * dt, j.last.normalForce, "tension carried");
    j.compress(1e5);
    j.step({0.0, 50.0, 0.0});
    expectRel(0.333 * kn * 50.0 * dt, j.last.shearForce.mag(), "shear carried");
    EXPECT_TRUE(j.intact());
    EXPECT_FALSE(j.spring->hasFlag(Spring::JOINT_SLIPPED | Spring::JOINT_OPEN));
}

// The lattice's event container recording slip events, with a list for
// each of the four workers; with an event already open for the spring
// when given.
AESlipJoint* recordSlipEvents(JointedSpring& j, bool openEvent) {
    AEContainer& events = j.lattice->acousticEmission_;
    events.active_ = true;
    events.mode_ = 0;
    events.prepareWorkerLists(4);
    return openEvent ? events.createSlipEvent(0, *j.spring, 1.0, 1.0, 0.0) : nullptr;
}

TEST(JointSpringLaw, SlipEvents) {
    const double kS = 0.333 * kn;
    struct Case {
        const char* what;
        bool hasEvent, microseismicity;
        int32_t intact;
        double compression; // N
        int added, opened;
    } cases[] = {
        {"new event", false, true, 10, 1e5, 0, 1},
        {"open event grows", true, true, 10, 1e5, 1, 0},
        {"stimulated area alone opens none", false, false, 10, 1e5, 0, 0},
        {"loose end node", false, true, 2, 1e5, 0, 0},
        {"limit below the shear scale", false, true, 10, 1.0, 0, 0}, // P = 0.5 N < kS 1e-5 L
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JointedSpring j(c.intact);
        AESlipJoint* open = recordSlipEvents(j, c.hasEvent);
        AEContainer& events = j.lattice->acousticEmission_;
        events.active_ = c.microseismicity;
        j.settings.lattice = j.lattice;
        j.settings.microseismicity = c.microseismicity;
        j.settings.stimulatedArea = true;
        j.spring->jointCohesion_ = 0.0;
        j.compress(c.compression);
        j.step({0.0, 2e5 / (kS * dt), 0.0});
        ASSERT_TRUE(j.spring->hasFlag(Spring::JOINT_SLIPPED));
        const std::vector<AESlipJoint*>& opened = events.workerSlipEvents_[3];
        ASSERT_EQ(size_t(c.opened), opened.size());
        if (open) {
            if (c.added)
                expectRel(2e5 / kS, open->slip_, "slip increment");
            else
                EXPECT_EQ(0.0, open->slip_);
        }
        if (c.opened) {
            const AESlipJoint& e = *opened[0];
            expectRel(o, e.area_, "event area");
            EXPECT_EQ(2e10, e.shearModulus_);
            expectRel(2e5 / kS, e.slip_, "slip increment");
            EXPECT_EQ(&e, events.slipEventOfSpring_.value(j.spring));
        }
    }
}

TEST(JointSpringLaw, StickingJointReleasesItsInactiveEvent) {
    JointedSpring j;
    AESlipJoint* open = recordSlipEvents(j, true);
    AEContainer& events = j.lattice->acousticEmission_;
    j.settings.lattice = j.lattice;
    j.settings.microseismicity = true;
    j.compress(1e5);
    j.step({0.0, 0.1, 0.0}); // 9990 N: sticks, still within 0.01 s of its slip
    EXPECT_EQ(open, events.slipEventOfSpring_.value(j.spring));
    j.settings.modelTime = 0.02;
    j.step({0.0, 0.1, 0.0});
    EXPECT_TRUE(events.slipEventOfSpring_.isEmpty());
    EXPECT_FALSE(open->active_);
    EXPECT_EQ(0.0, open->slip_);
}

} // namespace
