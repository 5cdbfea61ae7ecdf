// Matrix flow: pore pressure diffusing along springs through the node
// averages, its boundary flows and leak-off coupling, and its stable step.

#include "MatrixTestSupport.h"

#include "assembly/ModelBuildStages.h"
#include "fluid/FJoint.h"
#include "mechanics/MatrixFlow.h"

#include "gorsk/Exception.h"
#include "worrin/ThreadPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace morvellattice;
using matrixtest::Chain;
using matrixtest::CubeGrid;

namespace {

// Unit-spring values of the test rock: kn (N/m), k; water: 1000 kg/m3,
// f = 1 / (12 x 1e-3 Pa s).
constexpr double kn = 1e9;
constexpr double k = 1e-12;
const MatrixFlow::Fluid water{1000.0, 1.0 / 12e-3};

void setRock(LatticeMaterial& m) {
    m.normalStiffness = kn;
    m.permeability = k;
}

} // namespace

// A chain of ten springs (1 m each, resolution 1 m) whose end springs hold
// 1 MPa and 3 MPa: the free springs settle on the straight line between
// them, and the boundary flows balance at 12 f k dp / L per spring step dp.
// Along z with gravity the hydrostatic terms cancel: p is the pressure
// relative to hydrostatic, so the profile is the same straight line.
// Tolerance: 1e-4 Pa on a 2 MPa drop; flows to 1e-9 relative.
TEST(MatrixFlow, pressureBetweenTwoFixedPressureSpringsReachesTheLinearSteadyProfile) {
    struct Case {
        const char* name;
        DVect3 step;
        double gravity;
    };
    const Case cases[] = {{"horizontal", {1, 0, 0}, 0.0}, {"vertical with gravity", {0, 0, -1}, 9.81}};
    constexpr int springs = 10;
    constexpr double p0 = 1e6, p1 = 3e6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain(springs, c.step);
        chain.global.mechanics().gravity = c.gravity;
        setRock(chain.terms(0));
        chain.fix(0, p0);
        chain.fix(springs - 1, p1);
        chain.lattice->matrixFlow().computeMatrixTimeStep(*chain.lattice, chain.global, water.flowCoefficient);
        const double dt = chain.lattice->matrixTimeStep();
        for (int step = 0; step < 3000; ++step)
            chain.lattice->matrixFlow().matrixFlowStep(*chain.lattice, chain.global, dt, water);

        const double dp = (p1 - p0) / (springs - 1);
        for (int j = 0; j < springs; ++j)
            EXPECT_NEAR(chain.spring(j).relativeMatrixPressureValue(), p0 + dp * j, 1e-4) << "spring " << j;
        const double flux = 12.0 * water.flowCoefficient * k * dp / 1.0;
        EXPECT_NEAR(chain.lattice->statistics().matrixBoundaryFlows[1], flux, 1e-9 * flux);
        EXPECT_NEAR(chain.lattice->statistics().matrixBoundaryFlows[0], -flux, 1e-9 * flux);
    }
}

// Equal pressures everywhere, any permeability (isotropic or along a
// tensor): nothing flows and no pressure changes.
TEST(MatrixFlow, uniformPressureStaysUnchanged) {
    for (const bool anisotropic : {false, true}) {
        SCOPED_TRACE(anisotropic);
        CubeGrid grid(4);
        setRock(grid.terms(0));
        grid.terms(0).anisotropic = anisotropic;
        grid.terms(0).permeabilityTensor = SymTensor(3e-12, 5e-12, 7e-12, 1e-12, 2e-12, 1e-12);
        for (SpringML* s : grid.lattice->springs())
            s->setRelativeMatrixPressure(2.5e6);
        grid.lattice->matrixFlow().matrixFlowStep(*grid.lattice, grid.global, 0.1, water);
        for (const SpringML* s : grid.lattice->springs())
            EXPECT_EQ(s->relativeMatrixPressureValue(), 2.5e6);
        EXPECT_EQ(grid.lattice->statistics().matrixBoundaryFlows[0], 0.0);
        EXPECT_EQ(grid.lattice->statistics().matrixBoundaryFlows[1], 0.0);
    }
}

// A coarse node joined to 300 springs of a finer region: its counter holds
// 300 (an 8-bit counter wraps to 44 and turns a uniform field into a false
// gradient), so a uniform pressure stays uniform.
TEST(MatrixFlow, nodeWithHundredsOfSpringsAveragesThemAll) {
    Chain star(0, DVect3(1, 0, 0));
    setRock(star.terms(0));
    constexpr int arms = 300;
    for (int i = 0; i < arms; ++i) {
        const double a = 2.0 * 3.14159265358979 * i / arms;
        star.addNode(DVect3(std::cos(a), std::sin(a), 0.01 * i));
        star.join(0, i + 1).setRelativeMatrixPressure(1e6);
    }
    star.lattice->matrixFlow().matrixFlowStep(*star.lattice, star.global, 0.1, water);
    EXPECT_EQ(arms, star.node(0).sumCount_);
    for (const SpringML* s : star.lattice->springs())
        ASSERT_NEAR(s->relativeMatrixPressureValue(), 1e6, 1e-6);
}

// Leak-off into the matrix: an open fluid joint (aperture > 0) hands its
// volume V to the spring, p += V M with M = s (kn1 + kn2) (B / 2) / (s d)^4,
// and is emptied; a closed one (aperture 0) keeps its volume and the spring
// its pressure. A fixed-pressure spring reports its flux and keeps p but
// still takes the leak-off.
TEST(MatrixFlow, openFluidJointLeaksItsVolumeIntoTheSpring) {
    struct Case {
        double aperture;
        bool fixed;
        double pressureRise, volumeLeft;
    };
    // d = 1, s = 2 (both end size factors 2): M = 2 x 2e9 x 0.5 / 16 = 1.25e8 Pa/m3.
    const Case cases[] = {{1e-4, false, 2e-6 * 1.25e8, 0.0}, {0.0, false, 0.0, 2e-6}, {1e-4, true, 2e-6 * 1.25e8, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aperture);
        Chain chain(1, DVect3(1, 0, 0));
        setRock(chain.terms(0));
        chain.node(0).sizeFactor() = 2.0;
        chain.node(1).sizeFactor() = 2.0;
        FJoint j(0);
        j.aperture_ = c.aperture;
        j.editLeakoff().matrixLeakoffVolume.fromDouble(2e-6);
        SpringML& s = chain.spring(0);
        s.setFluidElement(&j);
        if (c.fixed) s.addFlags(Spring::FIXED_MATRIX_PRESSURE);
        s.setRelativeMatrixPressure(1e5);
        chain.lattice->matrixFlow().matrixFlowStep(*chain.lattice, chain.global, 0.1, water);
        s.setFluidElement(nullptr);
        EXPECT_NEAR(s.relativeMatrixPressureValue(), 1e5 + c.pressureRise, 1e-6);
        EXPECT_EQ(j.leakoff().matrixLeakoffVolume.toDouble(), c.volumeLeft);
    }
}

// A fixed-pressure spring whose node averages sit below its pressure
// (h1 + h2 - 2 p = -2 Pa here) adds q = 24 f N (-2) / L to the negative
// boundary flow and keeps its pressure; its free neighbours move.
TEST(MatrixFlow, fixedPressureSpringReportsItsFluxAndKeepsItsPressure) {
    Chain chain(3, DVect3(1, 0, 0));
    setRock(chain.terms(0));
    chain.fix(1, 4.0);
    chain.spring(0).setRelativeMatrixPressure(2.0);
    chain.spring(2).setRelativeMatrixPressure(2.0);
    // h = 2, 3, 3, 2 at the nodes: h1 + h2 - 2p = 3 + 3 - 8 = -2.
    chain.lattice->matrixFlow().matrixFlowStep(*chain.lattice, chain.global, 0.01, water);
    const double q = 24.0 * water.flowCoefficient * k * -2.0;
    EXPECT_NEAR(chain.lattice->statistics().matrixBoundaryFlows[0], q, 1e-12 * std::fabs(q));
    EXPECT_EQ(chain.lattice->statistics().matrixBoundaryFlows[1], 0.0);
    EXPECT_EQ(chain.spring(1).relativeMatrixPressureValue(), 4.0);
    EXPECT_GT(chain.spring(0).relativeMatrixPressureValue(), 2.0);
}

// Stable step dt = 0.5 L (d^2 s^2)^2 / ((kn1 + kn2) s (B / 2) 12 f v) / 1.2
// with v = (s^2 / 2)(k1 + k2), or the tensors along the spring when an end
// material is anisotropic; springs into a removed core do not count.
TEST(MatrixFlow, matrixTimeStepFollowsTheStiffestMostPermeableSpring) {
    struct Case {
        const char* name;
        DVect3 direction;
        bool anisotropic;
        double v; // for s = 1.5
    };
    const double s = 1.5;
    const SymTensor K(4e-12, 9e-12, 16e-12, 0.0, 0.0, 0.0);
    const Case cases[] = {{"isotropic", {0, 0, 1}, false, s * s * k},
                          {"anisotropic along y", {0, 1, 0}, true, s * s * 9e-12},
                          {"anisotropic along z", {0, 0, 1}, true, s * s * 16e-12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Chain chain(1, c.direction * 2.0);
        chain.global.geometry().resolution = 0.5;
        setRock(chain.terms(0));
        chain.terms(0).anisotropic = c.anisotropic;
        chain.terms(0).permeabilityTensor = K;
        chain.node(1).sizeFactor() = 2.0;
        // A much shorter spring into a removed core would give a far smaller step.
        chain.addNode(DVect3(0.01, 0, 0)).state() |= Node::bit(Node::InRemovedCore);
        chain.join(0, 2);
        chain.lattice->matrixFlow().computeMatrixTimeStep(*chain.lattice, chain.global, water.flowCoefficient);
        const double d2s2 = 0.25 * s * s;
        const double expected = 0.5 * 2.0 * d2s2 * d2s2 / (2.0 * kn * s * 0.5 * 12.0 * water.flowCoefficient * c.v);
        EXPECT_NEAR(chain.lattice->matrixTimeStep(), expected / 1.2, 1e-12 * expected);
    }
    Chain none(0, DVect3(1, 0, 0));
    none.lattice->matrixFlow().computeMatrixTimeStep(*none.lattice, none.global, water.flowCoefficient);
    EXPECT_EQ(none.lattice->matrixTimeStep(), 1e20 / 1.2);
}

// The same grid with a pressure gradient between fixed faces, stepped at 1
// and at 8 pool threads: the pressures agree to rounding (the node sums may
// add in another order), the boundary flows to 1e-12 relative.
TEST(MatrixFlow, resultDoesNotDependOnTheThreadCount) {
    const bool hadPool = morvel::ThreadPool::global_ != nullptr;
    const uint32_t threads = hadPool ? morvel::ThreadPool::global_->getNumberOfThreads() : 0;
    std::vector<std::vector<double>> results;
    std::vector<double> flows;
    for (const uint32_t poolThreads : {1u, 8u}) {
        morvel::ThreadPool::createGlobal(poolThreads);
        CubeGrid grid(12);
        setRock(grid.terms(0));
        for (size_t i = 0; i < grid.lattice->springs().size(); ++i) {
            SpringML& s = *grid.lattice->springs()[i];
            const double x = 0.5 * (grid.node(int(s.end1())).pos().x() + grid.node(int(s.end2())).pos().x());
            s.setRelativeMatrixPressure(1e6 * std::sin(double(i)));
            if (x < 0.6) grid.fixSpring(s, 1e6);
            if (x > 10.4) grid.fixSpring(s, 2e6);
        }
        for (int step = 0; step < 40; ++step)
            grid.lattice->matrixFlow().matrixFlowStep(*grid.lattice, grid.global, 0.2, water);
        std::vector<double> p;
        for (const SpringML* s : grid.lattice->springs())
            p.push_back(s->relativeMatrixPressureValue());
        results.push_back(p);
        flows.push_back(grid.lattice->statistics().matrixBoundaryFlows[1]);
    }
    ASSERT_EQ(results[0].size(), results[1].size());
    for (size_t i = 0; i < results[0].size(); ++i)
        ASSERT_NEAR(results[0][i], results[1][i], 1e-6) << i;
    EXPECT_NEAR(flows[0], flows[1], 1e-12 * std::fabs(flows[0]));
    if (hadPool)
        morvel::ThreadPool::createGlobal(threads);
    else
        morvel::ThreadPool::destroyGlobal();
}

// Without a fluid network the step takes its fluid from the caller only; a
// step that is not positive is refused before anything changes.
TEST(MatrixFlow, refusesMissingFluidAndBadStep) {
    Chain chain(2, DVect3(1, 0, 0));
    setRock(chain.terms(0));
    chain.spring(0).setRelativeMatrixPressure(7.0);
    EXPECT_THROW(chain.lattice->matrixFlow().matrixFlowStep(*chain.lattice, chain.global, 0.1), Exception);
    EXPECT_THROW(chain.lattice->matrixFlow().computeMatrixTimeStep(*chain.lattice, chain.global), Exception);
    // The build stage refuses alike: the network is missing from the model,
    // not its subsystem from the build.
    try {
        mechanics::computeMatrixTimeStep(*chain.lattice, chain.global);
        ADD_FAILURE() << "a matrix time step without a fluid network";
    } catch (const StageUnavailable& e) {
        ADD_FAILURE() << e.what();
    } catch (const Exception& e) {
        EXPECT_STREQ("Lattice::computeMatrixTimeStep needs the fluid network (the flow coefficient of its fluid)",
                     e.what());
    }
    for (const double dt : {0.0, -1.0, std::nan("")})
        EXPECT_THROW(chain.lattice->matrixFlow().matrixFlowStep(*chain.lattice, chain.global, dt, water), Exception);
    EXPECT_EQ(chain.spring(0).relativeMatrixPressureValue(), 7.0);
}
