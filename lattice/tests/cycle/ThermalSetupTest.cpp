// Thermal set-up of the lattice: the conduction time step, the initial
// temperatures, the fixed face values and the injected-fluid temperature
// of the clusters.

#include "../mechanics/MatrixTestSupport.h"
#include "DomainScope.h"
#include "fluid/FaceConditions.h"
#include "fluid/PerforationClusters.h"

#include "assembly/ModelBuildStages.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidJoint.h"
#include "mechanics/HeatTransfer.h"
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

// The boundary bits of a CubeGrid's outer layer (16 on x faces, 17 on y,
// 18 on z) and its outer box: -0.5 .. n - 0.5 widened by 2 % on every side.
void markBoundary(CubeGrid& grid, int n) {
    const double last = n - 1;
    for (Node* node : grid.lattice->nodeArray()) {
        const DVect3& p = node->pos();
        if (p.x() == 0.0 || p.x() == last) node->state() |= Node::bit(16);
        if (p.y() == 0.0 || p.y() == last) node->state() |= Node::bit(17);
        if (p.z() == 0.0 || p.z() == last) node->state() |= Node::bit(18);
    }
    const double width = n, margin = 0.02 * width;
    grid.global.geometry().outerMin = DVect3(-0.5 - margin, -0.5 - margin, -0.5 - margin);
    grid.global.geometry().outerMax = DVect3(last + 0.5 + margin, last + 0.5 + margin, last + 0.5 + margin);
}

} // namespace

// t = 0.25 L ((C1 + C2) s^3 / 2) / ((lambda1 + lambda2) s^2 / 2) / 1.2 at
// its smallest spring; 1e20 / 1.2 without springs.
TEST(ConductionTimestep, followsTheShortestSpring) {
    {
        Chain chain(2, DVect3(0, 0, 1));
        chain.editTerms(0, setRock);
        chain.node(2).pos() = DVect3(0, 0, 1.25); // second spring 0.25 m
        chain.node(2).sizeFactor() = 3.0;         // s = 2 for it
        mechanics::computeConductionTimestep(chain.lattice->nodeArray(), chain.lattice->springs(),
                                             chain.lattice->runSettings(), chain.lattice->statistics(), chain.global);
        const double first = 0.25 * 1.0 * heatCapacity / lambda;
        const double second = 0.25 * 0.25 * heatCapacity * 8.0 / (lambda * 4.0);
        EXPECT_NEAR(chain.lattice->statistics().stepClocks[1], std::min(first, second) / 1.2, 1e-12);
    }

    Chain none(0, DVect3(1, 0, 0));
    mechanics::computeConductionTimestep(none.lattice->nodeArray(), none.lattice->springs(),
                                         none.lattice->runSettings(), none.lattice->statistics(), none.global);
    EXPECT_EQ(none.lattice->statistics().stepClocks[1], 1e20 / 1.2);
}

// Rock and fluid temperatures from the description, with gradients below
// their elevations; field units convert F to C, ft to m and F/ft to C/m.
TEST(InitialTemperatures, followTheGradients) {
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
        chain.lattice->bindModelData(&model);
        FJoint j(0);
        j.position_ = DVect3(0, 0, -3.0);
        chain.spring(0).setFluidElement(&j);
        mechanics::initializeTemperatures(chain.lattice->nodeArray(), chain.lattice->springs(),
                                          chain.lattice->runSettings(), chain.global);
        chain.spring(0).setFluidElement(nullptr);
        EXPECT_NEAR(chain.spring(0).temperatureValue(), c.rockAtZero + 2.0 * c.rockGradient, 1e-9);
        EXPECT_NEAR(j.temperature_, c.fluidAtZero + 3.0 * c.fluidGradient, 1e-9);
        chain.lattice->bindModelData(nullptr);
    }
}

// The faces of a 4 x 4 x 4 grid whose boundary nodes carry the roller bits
// (16 on x faces, 17 on y, 18 on z): a spring is held when an end carries
// the face's bit and its midpoint lies in that half of the outer box; a
// spring at the corner of East and North is held by both. Mode 1 holds
// matrix pressure minus the reference stress, leaving fluid-joint springs.
TEST(FaceValues, holdTheSpringsAtTheirFace) {
    CubeGrid grid(4);
    for (Node* n : grid.lattice->nodeArray()) {
        const DVect3& p = n->pos();
        if (p.x() == 0.0 || p.x() == 3.0) n->state() |= Node::bit(16);
        if (p.y() == 0.0 || p.y() == 3.0) n->state() |= Node::bit(17);
        if (p.z() == 0.0 || p.z() == 3.0) n->state() |= Node::bit(18);
    }
    // Model box -0.5 .. 3.5 widened by 2 % on every side.
    grid.global.geometry().outerMin = DVect3(-0.58, -0.58, -0.58);
    grid.global.geometry().outerMax = DVect3(3.58, 3.58, 3.58);
    ModelData model;
    model.rollerFarFieldBoundary = true;
    model.fixEastTemperature = true;
    model.temperatureBcEast = 80.0;
    model.fixNorthTemperature = true;
    model.temperatureBcNorth = 30.0;
    model.overrideMinStressReference = 1.0; // MPa
    grid.lattice->bindModelData(&model);
    mechanics::applyFaceTemperatures(*grid.lattice, grid.global);

    int east = 0, north = 0;
    for (const SpringML* s : grid.lattice->springs()) {
        const Node& a = grid.node(int(s->end1()));
        const Node& b = grid.node(int(s->end2()));
        const DVect3 m = (a.pos() + b.pos()) * 0.5;
        const bool atEast = ((a.state() | b.state()) & Node::bit(16)) && m.x() > 1.5;
        const bool atNorth = ((a.state() | b.state()) & Node::bit(17)) && m.y() > 1.5;
        EXPECT_EQ(atEast || atNorth, s->hasFlag(Spring::FIXED_TEMPERATURE)) << m.x() << " " << m.y();
        // East is applied after North and wins on the shared corner.
        if (atEast) {
            EXPECT_EQ(s->temperatureValue(), 80.0);
        } else if (atNorth) {
            EXPECT_EQ(s->temperatureValue(), 30.0);
        }
        east += atEast;
        north += atNorth;
    }
    EXPECT_GT(east, 0);
    EXPECT_GT(north, 0);

    FJoint j(0);
    SpringML& withJoint = grid.spring(0); // from (0, 0, 0): on the bottom face
    withJoint.setFluidElement(&j);
    const unsigned bottom = 6;
    grid.lattice->faceConditions().applyFaceValue(grid.lattice->nodeArray(), grid.lattice->springs(),
                                                  grid.lattice->runSettings(), 3e6, bottom, 1);
    withJoint.setFluidElement(nullptr);
    EXPECT_FALSE(withJoint.hasFlag(Spring::FIXED_MATRIX_PRESSURE));
    int held = 0;
    for (const SpringML* s : grid.lattice->springs())
        if (s->hasFlag(Spring::FIXED_MATRIX_PRESSURE)) {
            ++held;
            EXPECT_EQ(s->relativeMatrixPressureValue(), 2e6);
        }
    EXPECT_GT(held, 0);
    grid.lattice->bindModelData(nullptr);
}

// One spring of 1 m gives 0.25 x 1 x 1e3 / 2 = 125 s; with a fluid network
// a conduction step spans at most the given number of fluid steps (2 s
// each) when that bound is positive and smaller. Tolerance 1e-12 s.
TEST(ConductionTimestep, isBoundedByTheFluidStepsPerConductionStep) {
    struct Case {
        const char* name;
        bool network;
        double fluidStep, stepsPerConduction, expected;
    };
    const Case cases[] = {
        {"no fluid network", false, 2.0, 30.0, 125.0 / 1.2}, {"30 fluid steps", true, 2.0, 30.0, 60.0 / 1.2},
        {"100 fluid steps", true, 2.0, 100.0, 125.0 / 1.2},  {"no bound set", true, 2.0, 0.0, 125.0 / 1.2},
        {"no fluid step yet", true, 0.0, 30.0, 125.0 / 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain(1, DVect3(0, 0, 1));
        chain.editTerms(0, setRock);
        if (c.network) {
            fluidnetwork::createFluidNetwork(chain.global);
            chain.global.fluidNetwork()->timeStep_ = c.fluidStep;
        }
        chain.global.thermal().fluidStepsPerConduction = c.stepsPerConduction;
        mechanics::computeConductionTimestep(chain.lattice->nodeArray(), chain.lattice->springs(),
                                             chain.lattice->runSettings(), chain.lattice->statistics(), chain.global);
        EXPECT_NEAR(chain.lattice->statistics().stepClocks[1], c.expected, 1e-12);
    }
}

// Field units: the face temperature 176 F is held as 80 C, and the
// minimum-stress reference of the pressure faces is in psi (100 psi =
// 689475.7 Pa). Face numbers outside 1..6 and other modes mark nothing.
TEST(FaceValues, fieldUnitsConvertTheTemperatureAndTheStressReference) {
    CubeGrid grid(3);
    markBoundary(grid, 3);
    ModelData model;
    model.useFieldUnits = true;
    model.rollerFarFieldBoundary = true;
    model.fixTopTemperature = true;
    model.temperatureBcTop = 176.0;
    model.overrideMinStressReference = 100.0;
    grid.lattice->bindModelData(&model);

    for (unsigned face : {0u, 7u})
        grid.lattice->faceConditions().applyFaceValue(grid.lattice->nodeArray(), grid.lattice->springs(),
                                                      grid.lattice->runSettings(), 50.0, face, 0);
    grid.lattice->faceConditions().applyFaceValue(grid.lattice->nodeArray(), grid.lattice->springs(),
                                                  grid.lattice->runSettings(), 50.0, 5, 2);
    for (const SpringML* s : grid.lattice->springs())
        EXPECT_EQ(s->flagWord() & (Spring::FIXED_TEMPERATURE | Spring::FIXED_MATRIX_PRESSURE), 0u);

    mechanics::applyFaceTemperatures(*grid.lattice, grid.global);
    grid.lattice->faceConditions().applyFaceValue(grid.lattice->nodeArray(), grid.lattice->springs(),
                                                  grid.lattice->runSettings(), 1e6, 6, 1);
    int top = 0, bottom = 0;
    for (const SpringML* s : grid.lattice->springs()) {
        const double z1 = grid.node(int(s->end1())).pos().z(), z2 = grid.node(int(s->end2())).pos().z();
        const bool atTop = z1 == 2.0 || z2 == 2.0, atBottom = z1 == 0.0 || z2 == 0.0;
        EXPECT_EQ(atTop, s->hasFlag(Spring::FIXED_TEMPERATURE));
        EXPECT_EQ(atBottom, s->hasFlag(Spring::FIXED_MATRIX_PRESSURE));
        if (atTop) {
            EXPECT_NEAR(s->temperatureValue(), 80.0, 1e-12);
            ++top;
        }
        if (atBottom) {
            EXPECT_NEAR(s->relativeMatrixPressureValue(), 1e6 - 689475.7, 1e-6);
            ++bottom;
        }
    }
    EXPECT_EQ(top, 12 + 9); // the springs in the top plane and those reaching it
    EXPECT_EQ(bottom, 12 + 9);
    grid.lattice->bindModelData(nullptr);
}

// The model's injected-fluid temperature goes to the inside and the
// crossing fluid joints of every cluster; other joints keep theirs.
TEST(InjectedFluidTemperature, reachesBothJointListsOfEveryCluster) {
    FJoint inside(0), crossing(1), second(2), elsewhere(3);
    for (FJoint* j : {&inside, &crossing, &second, &elsewhere})
        j->temperature_ = 20.0;
    Chain chain(0, DVect3(1, 0, 0));
    Lattice& lattice = *chain.lattice;
    Clust& a = *lattice.perforationClusters().addCluster(nullptr, {}, 1.0, 1, false, 0, 0, 0, 0, Clust::ClusterRecord,
                                                         0, {}, {}, {});
    Clust& b = *lattice.perforationClusters().addCluster(nullptr, {}, 1.0, 2, false, 0, 0, 0, 0, Clust::ClusterRecord,
                                                         0, {}, {}, {});
    a.addFJointIn(inside);
    a.addFJointInOut(crossing);
    b.addFJointIn(second);
    chain.global.thermal().injectedFluidTemperature = 65.0;
    chain.global.heatTransfer().setInjectedFluidTemperature(lattice, chain.global.thermal().injectedFluidTemperature);
    EXPECT_EQ(inside.temperature_, 65.0);
    EXPECT_EQ(crossing.temperature_, 65.0);
    EXPECT_EQ(second.temperature_, 65.0);
    EXPECT_EQ(elsewhere.temperature_, 20.0);
}

namespace {

// A split run whose box holds the points with x < 0.5.
struct WestHalf : morvelxd::IMPIDomain {
    bool isInitialized() const override { return true; }
    int64_t ownNodeCount() const override { return -1; }
    int32_t fjointOwnership(const double* point, std::vector<int32_t>*, const double*) const override {
        return point[0] < 0.5 ? 1 : 3;
    }
};
WestHalf westHalf;

} // namespace

// In a split run a ghost joint of a cluster keeps its temperature: the
// rank that owns it sets it and the exchange brings it here.
TEST(InjectedFluidTemperature, splitRunSetsOwnJointsOnly) {
    FJoint own(0), ghost(1);
    ghost.position_ = DVect3(1, 0, 0);
    own.temperature_ = ghost.temperature_ = 20.0;
    Chain chain(0, DVect3(1, 0, 0));
    Clust& c = *chain.lattice->perforationClusters().addCluster(nullptr, {}, 1.0, 1, false, 0, 0, 0, 0,
                                                                Clust::ClusterRecord, 0, {}, {}, {});
    c.addFJointIn(own);
    c.addFJointInOut(ghost);
    chain.global.thermal().injectedFluidTemperature = 65.0;
    {
        facadetest::DomainScope split(&westHalf);
        chain.global.heatTransfer().setInjectedFluidTemperature(*chain.lattice,
                                                                chain.global.thermal().injectedFluidTemperature);
    }
    EXPECT_EQ(own.temperature_, 65.0);
    EXPECT_EQ(ghost.temperature_, 20.0);
}
