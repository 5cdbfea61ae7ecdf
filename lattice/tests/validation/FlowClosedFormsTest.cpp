// The fluid network against closed forms: the cubic law's steady flow
// through a sheet of pipes (linear and radial pressure profiles, reached by
// the explicit fluid step) and Carter leak-off over a decade of time through
// both leak-off paths.
//
// A pipe between joints with N1 and N2 pipes conducts
//   C = 8 G w^3 / (12 mu (N1 + N2)),
// so in a square sheet of spacing L, where every joint has four pipes, one
// pipe carries the flow of a strip of width L:
//   q = G w^3 / (12 mu) dp/dx per unit width (the cubic law with the flow
// calibration factor G). Joints at the sheet's edge have fewer pipes and
// their pipes conduct more; the cases below keep edges out of the figures
// or state their share.

#include "../fluid/FlowNetworkSupport.h"
#include "fluid/PerforationClusters.h"

#include "fluid/Clust.h"
#include "fluid/LeakOff.h"
#include "fluid/Pipe.h"
#include "fluid/SimplifiedLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace morvellattice;
using flowtest::FlowModel;

namespace {

constexpr double pi = 3.14159265358979323846;

// An nx x ny sheet of joints spacing L in z = 0 (joint i ny + j at
// (i L, j L, 0)), every pipe w wide; with periodicY the last row is joined to
// the first, so that no joint sits on a side edge.
void buildSheet(FlowModel& m, int nx, int ny, double L, double w, bool periodicY, double pressure) {
    m.global.fluid().fluidVolumeFactor = 1.18;
    m.global.fluid().fluidResolution = L;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j)
            m.addJoint(DVect3(i * L, j * L, 0.0), w, pressure);
    auto at = [&](int i, int j) -> FJoint& { return m.joint(size_t(i * ny + j)); };
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            if (i + 1 < nx) m.connect(at(i, j), at(i + 1, j), w, L);
            if (j + 1 < ny) m.connect(at(i, j), at(i, j + 1), w, L);
            if (periodicY && j + 1 == ny) m.connect(at(i, j), at(i, 0), w, L);
        }
    m.prepare();
    m.network->computeConductances();
    m.network->computeTimeStep(); // volumes and reference apertures
}

// Explicit fluid steps at the stable step until the heads stand still: the
// steady state of the network, the flows of the final heads.
void solveSteadyState(FlowModel& m, int steps) {
    m.network->computeTimeStep();
    const double dt = m.network->timeStep_;
    m.global.fluid().fluidTimeStepFactor = 1.0;
    for (int step = 0; step < steps; ++step) {
        m.network->timeStep_ = dt;
        m.network->computeFlowRates(false, false);
        m.network->updatePressures({}, true, false, false);
        m.global.clock().time += dt;
    }
    m.network->computeFlowRates(false, false);
}

} // namespace

TEST(CubicLawValidation, linearSheetCarriesTheCubicLawFlowPerUnitWidth) {
    // A sheet 20 L long, periodic across, its first and last columns held
    // at P0 and P1. Steady state: the pressure falls linearly along x (the
    // end pipes, N = 7, take 7/8 of an inner pipe's drop) and the flow per
    // unit width is G w^3 (P0 - P1) / (12 mu l), l = 20 L, times
    // 8 (nx - 1) / (8 (nx - 1) - 2) = 1.0127 for the end pipes: within 1e-6
    // of that discrete figure, within 1.5 % of the cubic law.
    const int nx = 21, ny = 8;
    const double L = 0.5, w = 2e-4, mu = 1e-3, G = 1.0;
    const double P0 = 3e6, P1 = 1e6;
    FlowModel m(mu);
    buildSheet(m, nx, ny, L, w, true, P1);
    m.network->flowCalibrationFactor_ = G;
    for (int j = 0; j < ny; ++j) {
        m.joint(size_t(j)).pressure_ = P0;
        m.joint(size_t(j)).pressureFree_ = false;
        m.joint(size_t((nx - 1) * ny + j)).pressureFree_ = false;
    }
    m.network->computeConductances();
    solveSteadyState(m, 4000);

    const double l = (nx - 1) * L, width = ny * L;
    const double cubic = G * w * w * w * (P0 - P1) / (12.0 * mu * l);
    const double discrete = cubic * 8.0 * (nx - 1) / (8.0 * (nx - 1) - 2.0);
    double inflow = 0.0; // out of the held column at P0
    for (int j = 0; j < ny; ++j)
        inflow -= m.joint(size_t(j)).flowRate_.toDouble();
    EXPECT_NEAR(inflow / width, discrete, 1e-6 * discrete);
    EXPECT_NEAR(inflow / width, cubic, 0.015 * cubic);

    // The profile: p(x) = P0 - (P0 - P1) (x - L/8) / (l - L/4) inside.
    const double drop = (P0 - P1) / (l - 0.25 * L);
    for (int i = 1; i + 1 < nx; ++i)
        for (int j = 0; j < ny; ++j) {
            const double expected = P0 - drop * (i * L - 0.125 * L);
            EXPECT_NEAR(m.joint(size_t(i * ny + j)).pressure_, expected, 1e-6 * (P0 - P1)) << i << "," << j;
        }
    // Every inner joint passes on what it receives.
    for (int i = 1; i + 1 < nx; ++i)
        EXPECT_NEAR(m.joint(size_t(i * ny)).flowRate_.toDouble(), 0.0, 1e-6 * discrete * L);
}

TEST(CubicLawValidation, radialSheetFollowsTheLogarithmicProfile) {
    // A point source Q at the centre of a square sheet, every joint at
    // r >= R held at P1. Steady radial flow q(r) = Q / (2 pi r) per unit
    // width gives p(r) = P1 + b ln(R / r), b = 12 mu Q / (2 pi G w^3).
    // Fitted over the joints with R/5 <= r <= R/2 (away from the source and
    // from the stepped edge), p = a - b' ln r: b' within 0.5 % of b
    // (measured 0.08 %), and each joint within 1 % of b ln(2.5) of the
    // fitted line.
    const int n = 41, c = n / 2;
    const double L = 1.0, w = 1e-4, mu = 1e-3, G = 1.0, Q = 1e-6, P1 = 1e6;
    const double R = 19.0 * L;
    FlowModel m(mu);
    buildSheet(m, n, n, L, w, false, P1);
    m.network->flowCalibrationFactor_ = G;
    m.network->computeConductances();
    auto radius = [&](int i, int j) { return L * std::hypot(double(i - c), double(j - c)); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (radius(i, j) >= R) m.joint(size_t(i * n + j)).pressureFree_ = false;
    m.joint(size_t(c * n + c)).injectionRate_ = Q;
    solveSteadyState(m, 5000);

    double outflow = 0.0; // into the held joints
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (radius(i, j) >= R) outflow += m.joint(size_t(i * n + j)).flowRate_.toDouble();
    EXPECT_NEAR(outflow, Q, 1e-6 * Q);

    // Least squares of p against x = ln r.
    std::vector<double> x, p;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double r = radius(i, j);
            if (r < R / 5.0 || r > R / 2.0) continue;
            x.push_back(std::log(r));
            p.push_back(m.joint(size_t(i * n + j)).pressure_);
        }
    ASSERT_GT(x.size(), 100u);
    double sx = 0.0, sp = 0.0, sxx = 0.0, sxp = 0.0;
    for (size_t k = 0; k < x.size(); ++k) {
        sx += x[k];
        sp += p[k];
        sxx += x[k] * x[k];
        sxp += x[k] * p[k];
    }
    const double count = double(x.size());
    const double slope = (count * sxp - sx * sp) / (count * sxx - sx * sx);
    const double intercept = (sp - slope * sx) / count;
    const double b = 12.0 * mu * Q / (2.0 * pi * G * w * w * w);
    EXPECT_NEAR(-slope, b, 0.005 * b);
    const double span = b * std::log(2.5);
    for (size_t k = 0; k < x.size(); ++k)
        EXPECT_NEAR(p[k], intercept + slope * x[k], 0.01 * span) << std::exp(x[k]);
    // The held joints stand for a circle of radius Re = exp((a - P1) / b):
    // the stepped edge acts as one within 3 % of R (measured 1.8 % wider).
    EXPECT_NEAR(std::exp((intercept - P1) / b), R, 0.03 * R);
}

namespace {

// A joint of an active cluster on a spring with one end outside the
// cluster (the leak-off clock starts), held at 1 MPa, with a neighbour
// outside any cluster; the fluid's Carter coefficient C and spurt S.
struct LeakingJoint {
    FlowModel m;
    FJoint* held = nullptr;
    double area = 0.0; // m2, the joint's face area pi Lp^2 x area factor

    LeakingJoint(double C, double S) {
        m.model.fluids["Water"].carterLeakOff = C;
        m.model.fluids["Water"].carterSpurtLoss = S;
        m.network->buildFluidTable(m.model);
        m.global.fluid().carterLeakoffOption = true;
        m.global.fluid().fluidVolumeFactor = 1.18;
        Clust* cluster =
            m.lattice->perforationClusters().addCluster(nullptr, DVect3(50, 50, 50), 0.1, 1, false, 1, 0.01, 0.8, 1.0,
                                                        Clust::ClusterRecord, 0, DVect3(), DVect3(), QString());
        cluster->active_ = true;
        held = &m.addJoint(DVect3(), 1e-3, 1e6);
        FJoint& other = m.addJoint(DVect3(1, 0, 0), 1e-3, 1e6);
        m.connect(*held, other, 1e-3, 1.0);
        m.prepare();
        held->pressureFree_ = false;
        other.pressureFree_ = false;
        held->cluster_ = cluster;
        area = LeakOff::jointArea(held->averageLength_.toDouble(), 1.18);
        held->volume_ = area * held->aperture_;
    }
};

} // namespace

TEST(CarterLeakoffValidation, leakedVolumeGrowsWithRootTimeOverADecade) {
    // Carter: a face of area A leaks C / sqrt(t) per unit area, 2 C A sqrt(t)
    // by time t; the joint stands for a crack with two faces, after the
    // spurt S A of its first step:
    //   V(t) = S A + 4 C A sqrt(t).
    // Steps of 1e-3 s to t = 1 s and 10 s, through the flow pass's leak-off
    // (full flow) and the force law's per-joint leak-off (simplified
    // regime). Summing the rate at the start of each step leaves out
    // -2 zeta(1/2) C A sqrt(dt) = 2.921 C A sqrt(dt) of the integral (0.4 %
    // at 1 s, 0.3 % at 10 s): the closed form within 0.5 %, with that
    // offset within 0.01 %, and the growth over the decade
    // 4 C A (sqrt(10) - 1) within 0.05 %.
    const double C = 1e-5, S = 2e-4, dt = 1e-3;
    struct Path {
        const char* name;
        bool simplified;
    };
    for (const Path& path : {Path{"flow pass", false}, Path{"simplified per joint", true}}) {
        SCOPED_TRACE(path.name);
        LeakingJoint lj(C, S);
        FlowModel& m = lj.m;
        FJoint& j = *lj.held;
        const double A = lj.area;
        Node& n1 = m.lattice->nodeAt(j.spring_->end1());
        Node& n2 = m.lattice->nodeAt(j.spring_->end2());
        std::vector<double> at;
        const int steps = 10000;
        for (int step = 0; step < steps; ++step) {
            m.network->timeStep_ = dt;
            if (path.simplified) {
                SimplifiedLogic::jointLeakoff(m.global, j, n1, n2);
            } else {
                m.network->computeFlowRates(false, step == 0);
                m.network->updatePressures({}, true, false, false);
            }
            m.global.clock().time += dt;
            if (step + 1 == steps / 10 || step + 1 == steps) at.push_back(j.leakoff().leakoffVolume);
        }
        ASSERT_EQ(at.size(), 2u);
        const double v1 = S * A + 4.0 * C * A * std::sqrt(1.0);
        const double v10 = S * A + 4.0 * C * A * std::sqrt(10.0);
        const double offset = 2.0 * 1.4603545088 * C * A * std::sqrt(dt);
        const double closedForm[] = {v1, v10};
        for (size_t k = 0; k < 2; ++k) {
            EXPECT_NEAR(at[k], closedForm[k], 0.005 * closedForm[k]) << k;
            EXPECT_NEAR(at[k] + offset, closedForm[k], 1e-4 * closedForm[k]) << k;
        }
        const double growth = 4.0 * C * A * (std::sqrt(10.0) - 1.0);
        EXPECT_NEAR(at[1] - at[0], growth, 5e-4 * growth);
        EXPECT_EQ(j.cluster_->totalCarterLeakoff_, j.leakoff().leakoffVolume);
    }
}
