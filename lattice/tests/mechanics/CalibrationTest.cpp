// Calibration mode: platen selection and ramp, the compression and bending
// set-ups, and the elastic response of a lattice driven by repeated
// mechanical steps (force-displacement step, law of motion, platen).

#include "../core/PoolScope.h"
#include "../core/SpringTestModel.h"
#include "../generation/LatticeBuildSupport.h"
#include "generation/NodeBrick.h"

#include "assembly/ModelBuildStages.h"
#include "core/CalibrationState.h"
#include "core/SpringML.h"
#include "generation/ExclusionRegions.h"
#include "generation/NodeGeneration.h"
#include "generation/SpringGeneration.h"
#include "generation/VoronoiSprings.h"
#include "mechanics/ForceDisplacement.h"
#include "mechanics/LawOfMotion.h"
#include "model/ModelData.h"
#include "model/ModelInSI.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace morvellattice;

namespace {

using pooltest::PoolScope;

constexpr uint64_t fixedBits = Node::bit(16) | Node::bit(17) | Node::bit(18);

// Ramp period T = 2 s, V = -0.1 m/s: v(0.5) = -0.05, v(1) = -0.1, v(2) = 0,
// v(3) = 0; without a period the velocity is V at any time.
// The platen area scales with the description's resolution in m: entered
// in cm in SI, in ft in field units.
TEST(Calibration, resolutionInSI) {
    struct Case {
        bool field;
        double entered, metres;
    } const cases[] = {{false, 20.0, 0.2}, {false, 0.0, 0.0}, {true, 2.0, 0.6096}, {true, 0.5, 0.1524}};
    for (const Case& c : cases) {
        ModelData model;
        model.useFieldUnits = c.field;
        model.modelResolution = c.entered;
        EXPECT_NEAR(c.metres, ModelInSI::modelResolution(model), 1e-15) << c.field << " " << c.entered;
    }
}

TEST(Calibration, rampedPlatenVelocity) {
    CalibrationState s;
    s.velocity = -0.1;
    s.pulsePeriod = 2.0;
    const std::pair<double, double> cases[] = {{0.5, -0.05}, {1.0, -0.1}, {2.0, 0.0}, {3.0, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(s.rampedVelocity(c.first), c.second, 1e-15) << c.first;
    s.pulsePeriod = 0.0;
    EXPECT_EQ(s.rampedVelocity(7.0), -0.1);
}

// Nodes within one resolution of the plane become platen nodes with the
// axis velocity prescribed; an axis outside 0..2 touches no velocity; a
// plane with no node near it leaves the platen empty (mode off).
TEST(Calibration, platenSelectionAndVelocity) {
    springtest::TestModel t({{0, 0, 0.95}, {0, 0, 1.0}, {1, 0, 0.2}, {0, 1, 1.04}});
    t.global.geometry().resolution = 0.1;
    t.global.clock().time = 0.0;
    CalibrationState s;
    s.selectPlatenNodes(t.global, t.lattice->nodeArray(), 2, DVect3(0, 0, 1), DVect3(0, 0, 1), -0.5, 0.0, nullptr);
    EXPECT_EQ(s.nodes, (std::vector<int64_t>{0, 1, 3}));
    EXPECT_TRUE(t.node(1).hasState(18));
    EXPECT_FALSE(t.node(2).hasState(18));
    s.applyPlatenVelocity(t.global, t.lattice->nodeArray());
    EXPECT_EQ(t.node(3).vel().z(), -0.5);
    EXPECT_EQ(t.node(2).vel().z(), 0.0);

    s.direction = 5;
    t.node(3).vel() = DVect3();
    s.applyPlatenVelocity(t.global, t.lattice->nodeArray());
    EXPECT_EQ(t.node(3).vel(), DVect3());

    CalibrationState none;
    none.selectPlatenNodes(t.global, t.lattice->nodeArray(), 2, DVect3(0, 0, 10), DVect3(0, 0, 1), -0.5, 0.0, nullptr);
    EXPECT_TRUE(none.nodes.empty());
}

// Lattice box x from -5.2 to 5.2 (Lx = 10), Ly = Lz = 2, P = 10 MPa:
// x-fixed nodes at x > 0 go to the +x side and the others to the -x side
// (or stay fixed with symmetry); 40 nodes on +x share -P Ly Lz: -1e6 N
// each. Without pressure the side bits stay clear and no force is written.
TEST(Calibration, compressionSetUpSidesAndConfinement) {
    for (const bool symmetry : {false, true})
        for (const double P : {10e6, 0.0}) {
            SCOPED_TRACE(testing::Message() << "symmetry " << symmetry << " P " << P);
            springtest::TestModel t({});
            t.global.geometry().resolution = 0.5;
            t.global.geometry().outerMin = DVect3(-5.2, -1.04, -1.04);
            t.global.geometry().outerMax = DVect3(5.2, 1.04, 1.04);
            t.global.calibration().calibrationConfinement = P;
            t.global.calibration().calibrationSymmetry = symmetry;
            t.global.calibration().calibrationState[0] = 7.0;
            for (int i = 0; i < 40; ++i)
                t.addNode(DVect3(5.0, -0.9 + 0.045 * i, 0.0)).state() = Node::bit(16);
            for (int i = 0; i < 20; ++i)
                t.addNode(DVect3(-5.0, -0.9 + 0.09 * i, 0.0)).state() = Node::bit(16);
            t.addNode(DVect3(0, 0, 1.0)).state() = Node::bit(18);  // top: freed, becomes the platen
            t.addNode(DVect3(0, 0, -1.0)).state() = Node::bit(18); // bottom: stays fixed
            t.lattice->motion().setupCalibration(t.lattice->nodeArray(), t.lattice->runSettings().modelData, t.global);

            const Node& plus = t.node(0);
            const Node& minus = t.node(40);
            EXPECT_FALSE(plus.hasState(16));
            EXPECT_EQ(minus.hasState(16), symmetry);
            EXPECT_EQ(plus.hasState(19), P != 0.0);
            EXPECT_EQ(minus.hasState(20), P != 0.0 && !symmetry);
            if (P != 0.0) {
                EXPECT_NEAR(t.global.calibration().calibrationState[0], -(10e6 * 2.0 * 2.0) / 40.0, 1e-6);
                if (!symmetry) {
                    EXPECT_NEAR(t.global.calibration().calibrationState[1], 10e6 * 4.0 / 20.0, 1e-6);
                }
            } else {
                EXPECT_EQ(t.global.calibration().calibrationState[0], 7.0);
            }
            const CalibrationState& c = t.lattice->motion().calibrationState();
            EXPECT_EQ(c.direction, 2);
            EXPECT_EQ(c.nodes, (std::vector<int64_t>{60}));
            EXPECT_TRUE(t.node(61).hasState(18));
        }
}

// A generated calibration sample: roller bits per face, one elastic rock
// with Young's modulus E and Poisson's ratio nu, no breakage.
struct Sample : buildtest::BareModel {
    double E = 0.0, nu = 0.0;
    Sample(double length, double width, double height, double resolutionCm, double youngs, double poisson, bool bending,
           bool voronoi = false)
        : E(youngs), nu(poisson) {
        model.modelType = 1;
        model.length = length;
        model.width = width;
        model.height = height;
        model.modelResolution = resolutionCm;
        model.calibrationBendingTest = bending;
        model.calibrationAreaResolutionFactor = 1.0;
        global.calibration().calibrationMode = true;
        model.useVoronoi = voronoi;
        global.geometry().useVoronoi = voronoi;
        if (voronoi) {
            global.springModel().springProperty1 = 2.634;
            global.constants().latticeConstantF = 0.32;
            global.springModel().springProperty3 = 1.7;
            global.fluid().fluidVolumeFactor = 0.81;
        }
        const double volume = readPBrick(lattice->nodeBrickSlot(), QString(), lattice->runSettings().output);
        const double scale = resolutionCm * 0.01 / 0.2;
        global.geometry().resolution = std::cbrt(volume) * scale;
        std::vector<ResolutionSpecification> working;
        ExclusionRegions::buildExclusionRegions(global, model, working);
        generation::setupNodeCellSpace(lattice->nodeCellsSlot(), lattice->runSettings().modelData, global, voronoi);
        NodeGeneration().createNodesFromBricks(*lattice, global, 0, scale);
        if (voronoi)
            VoronoiSprings().addVoronoiSprings(*lattice, global);
        else
            SpringGeneration().addLatticeSprings(SpringGeneration::Target::of(*lattice), global);

        global.resetMaterialTable(1);
        MaterialRecord& rock = global.material(0);
        rock.bulkModulus() = E / (3.0 * (1.0 - 2.0 * nu));
        rock.shearModulus() = E / (2.0 * (1.0 + nu));
        rock.density = 2600.0;
        rock.tensileStrength = 1e12;
        rock.ucs = 1e13;
        rock.fractureToughness = 1e12;
        lattice->buildMaterialTable(global);
        for (Node* n : lattice->nodeArray()) {
            n->material() = 0;
            n->connectionCount() = 50;
        }
        lattice->setSpin(true);
        global.run().runOptionFlags[0] = true; // elastic mode
        global.calibration().calibrationVelocity = -1e-3;
        global.clock().time = 0.0;
        global.computeTimestep(voronoi);
        lattice->motion().setupCalibration(lattice->nodeArray(), lattice->runSettings().modelData, global);
    }
    // One mechanical step; returns the z force of the springs on the
    // platen nodes before the law of motion consumes it.
    double step() {
        lattice->forcePass().forceDisplacementStep(*lattice, global, false, false, false, false);
        double fz = 0.0;
        for (int64_t i : lattice->motion().calibrationState().nodes)
            fz += lattice->nodeArray()[size_t(i)]->forceSum()[2].toDouble();
        lattice->motion().lawOfMotion(lattice->nodeArray(), lattice->runSettings(), global);
        global.clock().time += lattice->runSettings().timeStepEstimate;
        lattice->motion().calibrationState().applyPlatenVelocity(global, lattice->nodeArray());
        return fz;
    }
    double platenDisplacement() const {
        const CalibrationState& c = lattice->motion().calibrationState();
        double sum = 0.0;
        for (int64_t i : c.nodes)
            sum += lattice->nodeArray()[size_t(i)]->disp().z();
        return sum / double(c.nodes.size());
    }
    // Mean x displacement of the nodes within one resolution of the face x = at.
    double faceDisplacementX(double at) const {
        double sum = 0.0;
        int n = 0;
        for (const Node* node : lattice->nodeArray())
            if (std::fabs(node->pos().x() - at) < global.geometry().resolution) {
                sum += node->disp().x();
                ++n;
            }
        return n ? sum / n : 0.0;
    }
};

} // namespace

// Uniaxial compression of a 2 m cube at 20 cm: the stress-strain slope of
// the quasi-static loading gives Young's modulus within 15 % of the rock's;
// the lateral strain gives the lattice's Poisson's ratio (printed).
TEST(Calibration, uniaxialCompressionGivesTheRocksYoungsModulus) {
    PoolScope pool;
    PoolScope::use(3);
    Sample s(2.0, 2.0, 2.0, 20.0, 20e9, 0.25, false);
    const double L = 2.0;
    const CalibrationState& c = s.lattice->motion().calibrationState();
    ASSERT_GT(c.nodes.size(), 10u);
    const double dt = s.lattice->runSettings().timeStepEstimate;
    ASSERT_GT(dt, 0.0);
    // Strain rate low enough for a quasi-static response: 1e-4 over 4000 steps.
    s.global.calibration().calibrationVelocity = -1e-4 * L / (4000.0 * dt);
    s.lattice->motion().calibrationState().velocity = s.global.calibration().calibrationVelocity;

    double force = 0.0, strain = 0.0, force1 = 0.0, strain1 = 0.0, lateral1 = 0.0;
    for (int i = 1; i <= 4000; ++i) {
        force = s.step();
        strain = -s.platenDisplacement() / L;
        if (i == 2000) {
            force1 = force;
            strain1 = strain;
            lateral1 = (s.faceDisplacementX(0.0) - s.faceDisplacementX(-L)) / L;
        }
    }
    const double lateral = (s.faceDisplacementX(0.0) - s.faceDisplacementX(-L)) / L;
    const double measuredE = (force - force1) / (L * L) / (strain - strain1);
    const double measuredNu = (lateral - lateral1) / (strain - strain1);
    std::printf("  uniaxial compression: E = %.4g Pa (rock %.4g Pa, ratio %.3f), Poisson's ratio %.3f (rock %.2f)\n",
                measuredE, s.E, measuredE / s.E, measuredNu, s.nu);
    EXPECT_NEAR(measuredE / s.E, 1.0, 0.15);
    EXPECT_GT(measuredNu, 0.0);
    EXPECT_LT(measuredNu, 0.5);
}

// Cantilever 2.5 m x 0.5 m x 0.5 m at 5 cm (ten node layers through the
// depth), clamped at x = -2.5 and pushed down at its free end by a smooth
// pulse of the platen, then held until the beam is at rest: the tip force
// and deflection follow beam theory, delta = F L^3 / (3 E I), I = b h^3 /
// 12, within 20 %. (Shear deformation and the softer outer node layers
// make the lattice beam slightly more compliant; five layers at 10 cm
// give about 0.65 of the beam-theory stiffness.)
TEST(Calibration, bendingTestFollowsBeamTheory) {
    PoolScope pool;
    PoolScope::use(7);
    const double length = 2.5, b = 0.5, h = 0.5;
    Sample s(length, b, h, 5.0, 20e9, 0.25, true);
    CalibrationState& c = s.lattice->motion().calibrationState();
    ASSERT_GT(c.nodes.size(), 2u);
    const double d = s.global.geometry().resolution;
    // The clamp holds x < -(Lx - d); the load acts half a resolution from the end.
    const double arm = length - d - 0.5 * d;
    const double dt = s.lattice->runSettings().timeStepEstimate;
    const int ramp = 4000, hold = 4000;
    // The pulse V (1 - cos(2 pi t / T)) / 2 moves the platen by V T / 2.
    c.pulsePeriod = ramp * dt;
    c.velocity = -2.0 * 1e-4 * arm / c.pulsePeriod;
    double force = 0.0;
    for (int i = 0; i < ramp + hold; ++i)
        force = s.step();
    const double deflection = -s.platenDisplacement();
    const double I = b * h * h * h / 12.0;
    const double beam = force * arm * arm * arm / (3.0 * s.E * I);
    std::printf("  bending test: tip force %.4g N, deflection %.4g m, beam theory %.4g m (ratio %.3f)\n", force,
                deflection, beam, beam / deflection);
    EXPECT_NEAR(beam / deflection, 1.0, 0.2);
}

// The bending set-up clamps the -x end (all three bits) and frees every
// other node before selecting the platen near the free end's top.
TEST(Calibration, bendingSetUpClampsTheFarEnd) {
    Sample s(4.0, 0.8, 0.8, 20.0, 20e9, 0.25, true);
    const double d = s.global.geometry().resolution;
    const std::vector<int64_t>& platen = s.lattice->motion().calibrationState().nodes;
    for (size_t i = 0; i < s.lattice->nodeArray().size(); ++i) {
        const Node& n = *s.lattice->nodeArray()[i];
        if (n.pos().x() < -(4.0 - d)) {
            EXPECT_EQ(n.state() & fixedBits, fixedBits) << i;
        } else if (std::find(platen.begin(), platen.end(), int64_t(i)) == platen.end()) {
            EXPECT_EQ(n.state() & fixedBits, 0u) << i;
        }
    }
    for (int64_t i : s.lattice->motion().calibrationState().nodes) {
        const Node& n = *s.lattice->nodeArray()[size_t(i)];
        EXPECT_GE(n.pos().x(), -(1.0 * s.model.modelResolution * 0.01));
        EXPECT_TRUE(n.hasState(18));
    }
}
