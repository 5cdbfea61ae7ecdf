// Heat conduction through the rock: the thermal sub-step, its time step,
// the initial temperatures and the fixed-temperature faces.

#include "MatrixTestSupport.h"

#include "fluid/FJoint.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvellattice;
using matrixtest::Chain;
using matrixtest::CubeGrid;

namespace {

// Unit conductance (W m/K) and node heat capacity (J/K) of the test rock.
constexpr double lambda = 2.0;
constexpr double heatCapacity = 1e3;

void setRock(LatticeMaterial& m) {
    m.conductivityTerm = lambda;
    m.heatCapacityTerm = heatCapacity;
}

void fixTemperature(SpringML& s, double t) {
    s.flags_ |= Spring::FIXED_TEMPERATURE;
    s.temperature_ = t;
}

} // namespace

// Ten springs between two held at 20 C and 110 C, stepped at the
// conduction time step: the free springs settle on the straight line.
// Tolerance 1e-9 C.
TEST(ThermalStep, temperatureBetweenTwoFixedSpringsReachesTheLinearSteadyProfile) {
    constexpr int springs = 10;
    Chain chain(springs, DVect3(0, 1, 0));
    setRock(chain.terms(0));
    fixTemperature(chain.spring(0), 20.0);
    fixTemperature(chain.spring(springs - 1), 110.0);
    chain.lattice->computeConductionTimestep();
    const double dt = chain.lattice->stepClocks_[1];
    for (int step = 0; step < 3000; ++step)
        chain.lattice->thermalStep(dt);
    for (int j = 0; j < springs; ++j)
        EXPECT_NEAR(chain.spring(j).temperature_, 20.0 + 10.0 * j, 1e-9) << "spring " << j;
}

// A single broken spring at 100 C between nodes of size factors 1 and 2
// (s = 1.5), 2 m long: broken springs add nothing to the node sums, so both
// averages are 0 and q = -2 T (lambda1 + lambda2) s^2 / L; then
// dT = q dt / ((C1 + C2) s^3 / 2), also added to the step's change.
TEST(ThermalStep, brokenSpringConductsTowardsNodesWithoutIntactSprings) {
    Chain chain(1, DVect3(2, 0, 0));
    setRock(chain.terms(0));
    chain.node(1).sizeFactor() = 2.0;
    SpringML& s = chain.spring(0);
    s.brokenState_ = 1;
    s.temperature_ = 100.0;
    s.thermalValue_ = 0.5;
    const double dt = 0.1, sf = 1.5;
    chain.lattice->thermalStep(dt);
    const double q = -2.0 * 100.0 * 2.0 * lambda * sf * sf / 2.0;
    const double dT = q * dt / (heatCapacity * sf * sf * sf);
    EXPECT_EQ(0, chain.node(0).sumCount_);
    EXPECT_EQ(0, chain.node(1).sumCount_);
    EXPECT_NEAR(s.temperature_, 100.0 + dT, 1e-12);
    EXPECT_NEAR(s.thermalValue_, 0.5 + dT, 1e-12);
}

// Heat the fluid took from the rock: q -= H / dt and the joint's sum is taken;
// a joint that governs its spring's temperature, or a fixed-temperature
// spring, keeps T although the heat is still taken.
TEST(ThermalStep, fluidJointHeatExchangeChangesTheSpringUnlessTheFluidGovernsIt) {
    struct Case {
        const char* name;
        bool governs, fixed;
        double dT;
    };
    // One spring whose ends see only itself: conduction q = 0; H = 50 J over
    // dt = 0.5 s: q = -100 W, dT = -100 x 0.5 / (2 C / 2) = -0.05 C.
    const Case cases[] = {
        {"free", false, false, -0.05}, {"governed by fluid", true, false, 0.0}, {"fixed", false, true, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain(1, DVect3(1, 0, 0));
        setRock(chain.terms(0));
        FJoint j(0);
        j.rockHeat_.fromDouble(50.0);
        j.governsTemperature_ = c.governs;
        SpringML& s = chain.spring(0);
        s.fluidElement_ = &j;
        s.temperature_ = 60.0;
        if (c.fixed) s.flags_ |= Spring::FIXED_TEMPERATURE;
        chain.lattice->thermalStep(0.5);
        s.fluidElement_ = nullptr;
        EXPECT_NEAR(s.temperature_, 60.0 + c.dT, 1e-12);
        EXPECT_EQ(j.rockHeat_.toDouble(), 0.0);
    }
}

// t = 0.25 L ((C1 + C2) s^3 / 2) / ((lambda1 + lambda2) s^2 / 2) / 1.2 at
// its smallest spring; 1e20 / 1.2 without springs.
TEST(ThermalStep, conductionTimeStepFollowsTheShortestSpring) {
    {
        Chain chain(2, DVect3(0, 0, 1));
        setRock(chain.terms(0));
        chain.node(2).pos() = DVect3(0, 0, 1.25); // second spring 0.25 m
        chain.node(2).sizeFactor() = 3.0;         // s = 2 for it
        chain.lattice->computeConductionTimestep();
        const double first = 0.25 * 1.0 * heatCapacity / lambda;
        const double second = 0.25 * 0.25 * heatCapacity * 8.0 / (lambda * 4.0);
        EXPECT_NEAR(chain.lattice->stepClocks_[1], std::min(first, second) / 1.2, 1e-12);
    }

    Chain none(0, DVect3(1, 0, 0));
    none.lattice->computeConductionTimestep();
    EXPECT_EQ(none.lattice->stepClocks_[1], 1e20 / 1.2);
}

// Rock and fluid temperatures from the description, with gradients below
// their elevations; field units convert F to C, ft to m and F/ft to C/m.
TEST(ThermalStep, initialTemperaturesFollowTheGradients) {
    struct Case {
        bool fieldUnits;
        double rockAtZero, rockGradient, fluidAtZero, fluidGradient; // C, C/m at z = 0
    };
    // Description: rock 212 (F or C), gradient 1 per length below elevation
    // 10 (ft or m); fluid 50, gradient 2 below elevation 0, applied.
    const double perFoot = 1.0 / 0.3048 / 1.8;
    const Case cases[] = {{false, 212.0 + 10.0, 1.0, 50.0, 2.0},
                          {true, 100.0 + 10.0 * 0.3048 * perFoot, perFoot, 10.0, 2.0 * perFoot}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fieldUnits);
        Chain chain(1, DVect3(0, 0, -4)); // midpoint z = -2
        ModelData model;
        model.useFieldUnits = c.fieldUnits;
        model.initialRockTemperature = 212.0;
        model.rockTemperatureGradientElevation = 10.0;
        model.rockTemperatureGradient = 1.0;
        model.applyRockTemperatureGradient = true;
        model.initialFluidTemperature = 50.0;
        model.fluidTemperatureGradient = 2.0;
        model.applyFluidTemperatureGradient = true;
        chain.lattice->modelData_ = &model;
        FJoint j(0);
        j.position_ = DVect3(0, 0, -3.0);
        chain.spring(0).fluidElement_ = &j;
        chain.lattice->initializeTemperatures();
        chain.spring(0).fluidElement_ = nullptr;
        EXPECT_NEAR(chain.spring(0).temperature_, c.rockAtZero + 2.0 * c.rockGradient, 1e-9);
        EXPECT_NEAR(j.temperature_, c.fluidAtZero + 3.0 * c.fluidGradient, 1e-9);
        chain.lattice->modelData_ = nullptr;
    }
}

// The faces of a 4 x 4 x 4 grid whose boundary nodes carry the roller bits
// (16 on x faces, 17 on y, 18 on z): a spring is held when an end carries
// the face's bit and its midpoint lies in that half of the outer box; a
// spring at the corner of East and North is held by both. Mode 1 holds
// matrix pressure minus the reference stress, leaving fluid-joint springs.
TEST(ThermalStep, faceValuesHoldTheSpringsAtTheirFace) {
    CubeGrid grid(4);
    for (Node* n : grid.lattice->nodes_) {
        const DVect3& p = n->pos();
        if (p.x() == 0.0 || p.x() == 3.0) n->state() |= Node::bit(16);
        if (p.y() == 0.0 || p.y() == 3.0) n->state() |= Node::bit(17);
        if (p.z() == 0.0 || p.z() == 3.0) n->state() |= Node::bit(18);
    }
    // Model box -0.5 .. 3.5 widened by 2 % on every side.
    grid.global.state.outerMin = DVect3(-0.58, -0.58, -0.58);
    grid.global.state.outerMax = DVect3(3.58, 3.58, 3.58);
    ModelData model;
    model.rollerFarFieldBoundary = true;
    model.fixEastTemperature = true;
    model.temperatureBcEast = 80.0;
    model.fixNorthTemperature = true;
    model.temperatureBcNorth = 30.0;
    model.overrideMinStressReference = 1.0; // MPa
    grid.lattice->modelData_ = &model;
    grid.lattice->applyFaceTemperatures();

    int east = 0, north = 0;
    for (const SpringML* s : grid.lattice->springs_) {
        const Node& a = grid.node(int(s->end1_));
        const Node& b = grid.node(int(s->end2_));
        const DVect3 m = (a.pos() + b.pos()) * 0.5;
        const bool atEast = ((a.state() | b.state()) & Node::bit(16)) && m.x() > 1.5;
        const bool atNorth = ((a.state() | b.state()) & Node::bit(17)) && m.y() > 1.5;
        EXPECT_EQ(atEast || atNorth, s->hasFlag(Spring::FIXED_TEMPERATURE)) << m.x() << " " << m.y();
        // East is applied after North and wins on the shared corner.
        if (atEast) {
            EXPECT_EQ(s->temperature_, 80.0);
        } else if (atNorth) {
            EXPECT_EQ(s->temperature_, 30.0);
        }
        east += atEast;
        north += atNorth;
    }
    EXPECT_GT(east, 0);
    EXPECT_GT(north, 0);

    FJoint j(0);
    SpringML& withJoint = grid.spring(0); // from (0, 0, 0): on the bottom face
    withJoint.fluidElement_ = &j;
    const unsigned bottom = 6;
    grid.lattice->applyFaceValue(3e6, bottom, 1);
    withJoint.fluidElement_ = nullptr;
    EXPECT_FALSE(withJoint.hasFlag(Spring::FIXED_MATRIX_PRESSURE));
    int held = 0;
    for (const SpringML* s : grid.lattice->springs_)
        if (s->hasFlag(Spring::FIXED_MATRIX_PRESSURE)) {
            ++held;
            EXPECT_EQ(s->relativeMatrixPressure_, 2e6);
        }
    EXPECT_GT(held, 0);
    grid.lattice->modelData_ = nullptr;
}
