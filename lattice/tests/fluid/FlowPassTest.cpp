// The conductance and flow passes and the joint passes of leak-off and
// preparation on small hand-built networks.

#include "FlowNetworkSupport.h"
#include "fluid/PerforationClusters.h"

#include "fluid/Clust.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/LeakOff.h"
#include "fluid/SimplifiedLogic.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace morvellattice;
using flowtest::expectSameBitsAtOneAndEightThreads;
using flowtest::FlowModel;

namespace {

// n joints along x at spacing L, one pipe of aperture w between neighbours.
void buildChain(FlowModel& m, int n, double w, double L) {
    for (int i = 0; i < n; ++i)
        m.addJoint(DVect3(i * L, 0.0, 0.0), w);
    for (int i = 0; i + 1 < n; ++i)
        m.connect(m.joint(size_t(i)), m.joint(size_t(i + 1)), w, L);
    m.prepare();
}

} // namespace

TEST(FlowPass, chainBetweenFixedPressuresCarriesTheCubicLawFlow) {
    // Steady flow through n - 1 equal pipes in series, ends fixed at P0 and
    // Pn. Pipe k conducts C_k = 8 G w^3 / (12 mu N_k), N_k the pipe counts
    // of its ends (3 at the chain ends, 4 inside), so
    // q = w^3 dP / (12 mu L_total) x 8 G L_total / sum N_k.
    const int n = 12;
    const double w = 3e-4, L = 0.25, mu = 0.002, G = 1.3;
    const double P0 = 5e6, Pn = 1e6;
    FlowModel m(mu);
    buildChain(m, n, w, L);
    m.network->flowCalibrationFactor_ = G;
    std::vector<double> N;
    for (int k = 0; k + 1 < n; ++k)
        N.push_back(double(m.joint(size_t(k)).pipeCount_ + m.joint(size_t(k + 1)).pipeCount_));
    double sumN = 0.0;
    for (double v : N)
        sumN += v;
    EXPECT_EQ(sumN, 3.0 + 3.0 + 4.0 * (n - 3));

    // Steady pressures: the drop over pipe k is proportional to N_k.
    double p = P0;
    for (int i = 0; i < n; ++i) {
        m.joint(size_t(i)).pressure_ = p;
        if (i + 1 < n) p -= (P0 - Pn) * N[size_t(i)] / sumN;
    }
    m.joint(0).pressureFree_ = false;
    m.joint(size_t(n - 1)).pressureFree_ = false;

    m.network->computeFlowRates(false, true);
    const double Ltotal = L * (n - 1);
    const double cubic = w * w * w * (P0 - Pn) / (12.0 * mu * Ltotal);
    const double expected = cubic * 8.0 * G * Ltotal / sumN;
    for (int k = 0; k + 1 < n; ++k) {
        // fjoint1 is upstream: the flow leaves it (negative).
        EXPECT_NEAR(-m.pipe(size_t(k)).flowRate_, expected, 1e-9 * expected) << "pipe " << k;
    }
    for (int i = 1; i + 1 < n; ++i)
        EXPECT_NEAR(m.joint(size_t(i)).flowRate_.toDouble(), 0.0, 1e-9 * expected) << "joint " << i;
    EXPECT_NEAR(m.joint(0).flowRate_.toDouble(), -expected, 1e-9 * expected);
    EXPECT_NEAR(m.joint(size_t(n - 1)).flowRate_.toDouble(), expected, 1e-9 * expected);
    EXPECT_NEAR(m.network->maxFlowRate_, expected, 1e-9 * expected);
    // Newtonian: the apparent-viscosity term S / (12 C) is mu / 12 on every pipe.
    EXPECT_NEAR(m.global.fluid().apparentViscosity, mu / 12.0, 1e-15);
}

TEST(FlowPass, hydrostaticColumnCarriesNoFlow) {
    const double rho = 1000.0, g = 9.81;
    FlowModel m(0.001, rho);
    m.global.mechanics().gravity = g;
    const int n = 8;
    for (int i = 0; i < n; ++i)
        m.addJoint(DVect3(0.0, 0.0, -100.0 - 2.0 * i), 1e-3);
    for (int i = 0; i + 1 < n; ++i)
        m.connect(m.joint(size_t(i)), m.joint(size_t(i + 1)), 1e-3, 2.0);
    m.prepare();
    // Pressures by elevation with the fluid's own gradient.
    QString message;
    m.network->setPressureByElevation(message, false, 2e6, rho * g, 0.0, 0, QString(), false, false, false, false, 0.0);
    m.network->computeConductances();
    m.network->computeFlowRates(false, true);
    for (int k = 0; k + 1 < n; ++k) {
        EXPECT_GT(m.pipe(size_t(k)).conductance_, 0.0);
        EXPECT_NEAR(m.pipe(size_t(k)).flowRate_, 0.0, 1e-20) << "pipe " << k;
    }
    EXPECT_NEAR(m.network->maxFlowRate_, 0.0, 1e-20);
}

TEST(FlowPass, zeroGravityDropsTheElevationTerm) {
    FlowModel m;
    FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 1e6);
    FJoint& b = m.addJoint(DVect3(0.0, 0.0, -50.0), 1e-3, 1e6);
    m.connect(a, b, 1e-3, 50.0);
    m.prepare();
    m.network->computeFlowRates(false, true);
    EXPECT_EQ(m.pipe(0).flowRate_, 0.0);
    m.global.mechanics().gravity = 9.81; // the upper joint's head is now larger
    m.network->computeFlowRates(false, true);
    EXPECT_LT(m.pipe(0).flowRate_, 0.0);
}

TEST(FlowPass, noFlowFromADryJointOrThroughClosedPipes) {
    FlowModel m;
    FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 1e6);
    FJoint& b = m.addJoint(DVect3(1.0, 0.0, 0.0), 1e-3, 2e6);
    FJoint& c = m.addJoint(DVect3(2.0, 0.0, 0.0), 1e-3, 3e6);
    FJoint& d = m.addJoint(DVect3(3.0, 0.0, 0.0), 1e-3, 4e6);
    Pipe& ab = m.connect(a, b, 1e-3, 1.0);
    Pipe& bc = m.connect(b, c, 0.0, 1.0);
    Pipe& cd = m.connect(c, d, 1e-3, 1.0);
    m.prepare();
    b.saturation_ = 0.0; // dry upstream joint of ab
    cd.plugged_ = true;  // impermeable
    m.network->computeConductances();
    EXPECT_GT(cd.conductance_, 0.0); // the conductance pass keeps impermeable pipes
    EXPECT_EQ(bc.conductance_, 0.0); // zero aperture: skipped
    m.network->computeFlowRates(false, true);
    EXPECT_EQ(ab.flowRate_, 0.0);
    EXPECT_EQ(bc.flowRate_, 0.0);
    EXPECT_EQ(cd.flowRate_, 0.0);
    // A half-saturated upstream joint passes (3 - 2 s) s^2 of the flow.
    b.saturation_ = 0.5;
    m.network->computeFlowRates(false, true);
    const double full = ab.conductance_ * 1e6;
    EXPECT_NEAR(ab.flowRate_, 0.5 * full, 1e-12 * full);
}

TEST(FlowPass, storedConductancesServeAPassWithoutUpdate) {
    FlowModel m;
    FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 1e6);
    FJoint& b = m.addJoint(DVect3(1.0, 0.0, 0.0), 1e-3, 3e6);
    Pipe& p = m.connect(a, b, 1e-3, 1.0);
    m.prepare();
    m.network->computeFlowRates(false, true);
    const double C = p.conductance_;
    EXPECT_NEAR(p.flowRate_, C * 2e6, 1e-12 * C * 2e6);
    p.conductance_ = 2.0 * C;
    m.network->computeFlowRates(false, false);
    EXPECT_NEAR(p.flowRate_, 2.0 * C * 2e6, 1e-12 * C * 2e6);
    EXPECT_NEAR(p.previousFlowRate_, C * 2e6, 1e-12 * C * 2e6);
    EXPECT_NEAR(a.flowRate_.toDouble(), 2.0 * C * 2e6, 1e-12 * C * 2e6);
    EXPECT_NEAR(a.inflowRate_.toDouble(), 2.0 * C * 2e6, 1e-12 * C * 2e6);
    EXPECT_NEAR(b.outflowRate_.toDouble(), -2.0 * C * 2e6, 1e-12 * C * 2e6);
}

TEST(FlowPass, eachPassReportsItsOwnLargestFlow) {
    // The per-block records serve pass after pass: a second pass at half
    // the pressures (flows linear in the drop, exactly halved) reports half
    // the first pass's largest flow, on one pipe and on a grid of many
    // blocks, at one thread and at eight.
    struct Case {
        const char* name;
        int grid; // 0: two joints and one pipe
    };
    for (const Case& c : {Case{"one pipe", 0}, Case{"40 x 40 grid", 40}}) {
        expectSameBitsAtOneAndEightThreads([&c] {
            FlowModel m;
            if (c.grid == 0) {
                FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 1e6);
                FJoint& b = m.addJoint(DVect3(1.0, 0.0, 0.0), 1e-3, 3e6);
                m.connect(a, b, 1e-3, 1.0);
            } else {
                m.addGrid(c.grid, 0.0, 1e6);
            }
            m.prepare();
            m.network->computeFlowRates(false, true);
            const double first = m.network->maxFlowRate_;
            EXPECT_GT(first, 0.0) << c.name;
            for (FJoint* j : m.network->fjoints_)
                j->pressure_ *= 0.5;
            m.network->computeFlowRates(false, false);
            EXPECT_EQ(m.network->maxFlowRate_, 0.5 * first) << c.name;
            return std::vector<double>{first, m.network->maxFlowRate_};
        });
    }
}

TEST(FlowPass, resultsDoNotDependOnTheThreadCount) {
    // A 40 x 40 grid with uneven pressures, run on the calling thread alone
    // and with 7 pool threads.
    expectSameBitsAtOneAndEightThreads([] {
        FlowModel m;
        m.addGrid(40, 0.0, 1e6);
        m.prepare();
        m.network->computeConductances();
        m.network->computeFlowRates(false, true);
        std::vector<double> out;
        for (FJoint* j : m.network->fjoints_) {
            out.push_back(j->flowRate_.toDouble());
            out.push_back(j->unitRate_.toDouble());
        }
        out.push_back(m.network->maxFlowRate_);
        return out;
    });
}

TEST(JointPreparation, aperturesAreFlooredAndZeroOnesMarkedInactive) {
    FlowModel m;
    FJoint& injecting = m.addJoint(DVect3(0.0, 0.0, 0.0), 5e-5);
    injecting.injectionRate_ = 1e-3;
    FJoint& closed = m.addJoint(DVect3(1.0, 0.0, 0.0), 0.0);
    FJoint& wide = m.addJoint(DVect3(2.0, 0.0, 0.0), 2e-3);
    m.connect(injecting, closed, 1e-3, 0.6);
    m.connect(closed, wide, 1e-3, 1.0);
    closed.unitRate_.fromDouble(5.0);
    m.prepare();
    EXPECT_EQ(injecting.aperture_, 1e-4);
    EXPECT_FALSE(injecting.inactive_);
    EXPECT_EQ(closed.aperture_, 1e-6);
    EXPECT_TRUE(closed.inactive_);
    EXPECT_EQ(wide.aperture_, 2e-3);
    EXPECT_EQ(closed.unitRate_.toDouble(), 0.0);
    EXPECT_EQ(closed.pipeCount_, 2);
    EXPECT_DOUBLE_EQ(closed.averageLength_.toDouble(), 0.4); // mean of 0.3 and 0.5
    EXPECT_DOUBLE_EQ(injecting.averageLength_.toDouble(), 0.3);
}

namespace {

// Two joints of an active cluster, the first on a spring with one end node
// outside the cluster; Carter coefficient 1e-5 m/s^0.5, spurt 2e-4 m.
struct LeakoffModel : FlowModel {
    LeakoffModel() {
        model.fluids["Water"].carterLeakOff = 1e-5;
        model.fluids["Water"].carterSpurtLoss = 2e-4;
        network->buildFluidTable(model);
        global.fluid().carterLeakoffOption = true;
        global.fluid().fluidVolumeFactor = 1.18;
        network->timeStep_ = 0.01;
        cluster = lattice->perforationClusters().addCluster(nullptr, DVect3(), 1.0, 1, false, 1, 0.01, 0.8, 1.0,
                                                            Clust::ClusterRecord, 0, DVect3(), DVect3(), QString());
        cluster->active_ = true;
        FJoint& a = addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 2e5);
        FJoint& b = addJoint(DVect3(1.0, 0.0, 0.0), 1e-3, 2e5);
        connect(a, b, 1e-3, 1.0);
        prepare();
        for (FJoint* j : {&a, &b}) {
            j->cluster_ = cluster;
            lattice->nodeAt(j->spring_->end1()).state() |= Node::bit(Node::InCluster);
            lattice->nodeAt(j->spring_->end2()).state() |= Node::bit(Node::InCluster);
            j->spring_->matrixPressureRef() = 1e5;
            j->spring_->setRelativeMatrixPressure(1e5);
        }
        lattice->nodeAt(a.spring_->end2()).state() &= ~Node::bit(Node::InCluster);
    }
    Clust* cluster = nullptr;
};

} // namespace

TEST(CarterLeakoffPass, startsAtTheClusterEdgeAndRemovesTheSpurtFirst) {
    LeakoffModel m;
    FJoint& edge = m.joint(0);
    FJoint& inner = m.joint(1);
    m.global.clock().time = 5.0;
    m.network->applyLeakoff();
    EXPECT_EQ(edge.leakoff().leakoffStartTime, 5.0);
    EXPECT_EQ(inner.leakoff().leakoffStartTime, -1.0); // both end nodes inside the cluster
    const double area = LeakOff::jointArea(0.5, 1.18);
    EXPECT_NEAR(edge.leakoff().leakoffVolume, area * 2e-4, 1e-18);
    EXPECT_NEAR(edge.flowRate_.toDouble(), -area * 2e-4 / 0.01, 1e-15);
    EXPECT_NEAR(m.cluster->totalCarterLeakoff_, area * 2e-4, 1e-18);

    // Four seconds on: g = A 2 C / sqrt(4).
    m.global.clock().time = 9.0;
    m.network->applyLeakoff();
    EXPECT_NEAR(edge.flowRate_.toDouble(), -area * 1e-5, 1e-18);
    EXPECT_NEAR(edge.leakoff().leakoffVolume, area * 2e-4 + area * 1e-5 * 0.01, 1e-18);
}

TEST(CarterLeakoffPass, needsTheReferencePressurePlus10kPa) {
    LeakoffModel m;
    FJoint& edge = m.joint(0);
    edge.pressure_ = 1e5 + 9999.0;
    m.network->applyLeakoff();
    EXPECT_EQ(edge.leakoff().leakoffStartTime, 0.0); // the clock starts anyway
    EXPECT_EQ(edge.leakoff().leakoffVolume, 0.0);
    EXPECT_EQ(edge.flowRate_.toDouble(), 0.0);
    edge.pressure_ = 1e5 + 10000.0;
    m.network->applyLeakoff();
    EXPECT_GT(edge.leakoff().leakoffVolume, 0.0);
}

TEST(CarterLeakoffPass, inactiveClusterOrOptionOffStartsNothing) {
    LeakoffModel m;
    m.cluster->active_ = false;
    m.network->applyLeakoff();
    EXPECT_EQ(m.joint(0).leakoff().leakoffStartTime, -1.0);
    m.cluster->active_ = true;
    m.global.fluid().carterLeakoffOption = false;
    m.joint(0).flowRate_.fromDouble(3.0);
    m.network->applyLeakoff();
    EXPECT_EQ(m.joint(0).leakoff().leakoffStartTime, -1.0);
    EXPECT_EQ(m.joint(0).flowRate_.toDouble(), 0.0); // sums are zeroed all the same
}

TEST(CarterLeakoffPass, simplifiedJointLeakoffUsesTheJointFaceAndNoMargin) {
    LeakoffModel m;
    FJoint& edge = m.joint(0);
    edge.volume_ = 2e-3;
    edge.pressure_ = 1e5; // equal to the reference: enough here
    Node& n1 = m.lattice->nodeAt(edge.spring_->end1());
    Node& n2 = m.lattice->nodeAt(edge.spring_->end2());
    m.global.clock().time = 1.0;
    SimplifiedLogic::jointLeakoff(m.global, edge, n1, n2);
    EXPECT_EQ(edge.leakoff().leakoffStartTime, 1.0);
    const double area = 2e-3 / 1e-3;
    EXPECT_NEAR(edge.leakoff().leakoffVolume, area * 2e-4, 1e-15);
    EXPECT_NEAR(m.cluster->carterIncVol_, area * 2e-4, 1e-15);
    EXPECT_NEAR(m.cluster->totalCarterLeakoff_, area * 2e-4, 1e-15);
}

TEST(ClusterApertureStatistics, sumsOpenJointsOfClusterSprings) {
    FlowModel m;
    Clust* c = m.lattice->perforationClusters().addCluster(nullptr, DVect3(), 1.0, 1, false, 1, 0.01, 0.8, 1.0,
                                                           Clust::ClusterRecord, 0, DVect3(), DVect3(), QString());
    FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3);
    FJoint& b = m.addJoint(DVect3(1.0, 0.0, 0.0), 3e-3);
    FJoint& closed = m.addJoint(DVect3(2.0, 0.0, 0.0), 9e-3);
    m.addJoint(DVect3(3.0, 0.0, 0.0), 7e-3); // no cluster on its spring
    for (FJoint* j : {&a, &b, &closed})
        j->spring_->setFluidLink(c);
    closed.spring_->addFlags(Spring::INACTIVE);
    m.network->accumulateClusterApertures();
    EXPECT_EQ(c->avgApertureCount_, 2);
    EXPECT_DOUBLE_EQ(c->avgAperture_, 4e-3);
    EXPECT_EQ(c->maxAperture_, 3e-3);
}

TEST(FlowPass, saturatedJointsGroupThroughWideChannelsOnly) {
    FlowModel m;
    Global::Fluid& st = m.global.fluid();
    st.apertureCapMode = 1;
    st.apertureCapEffect = 1;
    st.fixedApertureCap = 1e-3;
    FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 2e-3, 1e6);
    FJoint& b = m.addJoint(DVect3(1.0, 0.0, 0.0), 2e-3, 1e6);
    FJoint& c = m.addJoint(DVect3(2.0, 0.0, 0.0), 2e-3, 1e6);
    FJoint& narrow = m.addJoint(DVect3(3.0, 0.0, 0.0), 2e-3, 1e6);
    FJoint& wet = m.addJoint(DVect3(4.0, 0.0, 0.0), 2e-3, 1e6);
    m.connect(a, b, 2e-3, 1.0);
    m.connect(b, c, 1e-3, 1.0);
    m.connect(c, narrow, 0.9e-3, 1.0);
    m.connect(c, wet, 2e-3, 1.0);
    m.prepare();
    wet.saturation_ = 0.99;
    a.setAuxValue(7.0);
    m.network->computeFlowRates(false, true);
    ASSERT_NE(m.network->groups_, nullptr);
    EXPECT_EQ(m.network->groups_->next_, nullptr);
    EXPECT_EQ(m.network->groups_->fjoints_.size(), 3u);
    for (FJoint* j : {&a, &b, &c})
        EXPECT_EQ(j->group_, m.network->groups_);
    EXPECT_EQ(narrow.group_, nullptr);
    EXPECT_EQ(wet.group_, nullptr);
    EXPECT_EQ(a.getAuxValue(), 0.0);

    // With groups present no further grouping happens; nor during initialisation.
    m.network->deleteGroups();
    m.network->computeFlowRates(true, true);
    EXPECT_EQ(m.network->groups_, nullptr);
}

TEST(FlowPass, perforationFrictionAndPressureDropOfACrossedCluster) {
    FlowModel m;
    Clust* c = m.lattice->perforationClusters().addCluster(nullptr, DVect3(), 1.0, 1, false, 1, 0.01, 0.8, 1.0,
                                                           Clust::ClusterRecord, 0, DVect3(), DVect3(), QString());
    c->pipeCount_ = 2;
    c->perfFrictionCoefficient_ = 1e3;
    FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 1e6);
    FJoint& b = m.addJoint(DVect3(1.0, 0.0, 0.0), 1e-3, 3e6);
    Pipe& p = m.connect(a, b, 1e-3, 1.0);
    p.boundaryCluster_ = c;
    m.prepare();
    c->pressureDrop_ = 99.0;
    m.network->computeFlowRates(false, true);
    EXPECT_DOUBLE_EQ(c->pressureDrop_, 2e6 / 2); // reset, then |dH| / pipeCount
    const double C0 = p.conductance_;            // no flow yet: no friction
    EXPECT_NEAR(C0, 8.0 * 1e-9 / (12.0 * 0.001 * 2), 1e-12 * C0);
    const double q0 = p.flowRate_;
    m.network->computeFlowRates(false, true);
    // t = |q| k rho npipes^2, C = C0 / (1 + t C0)
    const double t = std::fabs(q0) * 1e3 * 1000.0 * 4.0;
    EXPECT_NEAR(p.conductance_, C0 / (1.0 + t * C0), 1e-12 * C0);
    EXPECT_DOUBLE_EQ(c->pressureDrop_, 1e6);
}

TEST(FlowPass, aperturesFollowTheJointsWhenTheyMayChange) {
    FlowModel m;
    m.global.fluid().allowApertureChange = true;
    FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 1e6);
    FJoint& b = m.addJoint(DVect3(1.0, 0.0, 0.0), 3e-3, 1e6);
    Pipe& p = m.connect(a, b, 5e-3, 1.0);
    m.prepare();
    m.network->computeFlowRates(true, true); // initialisation keeps it
    EXPECT_EQ(p.aperture_, 5e-3);
    m.network->computeFlowRates(false, true);
    EXPECT_DOUBLE_EQ(p.aperture_, 2e-3);
    // Next to a wellbore joint the pipe takes the other joint's aperture.
    Clust* hole = m.lattice->perforationClusters().addCluster(nullptr, DVect3(), 1.0, 1, false, 1, 0.01, 0.8, 1.0,
                                                              Clust::OpenHole, 0, DVect3(), DVect3(), QString());
    a.spring_->setFluidLink(hole);
    m.network->computeFlowRates(false, true);
    EXPECT_EQ(p.aperture_, 3e-3);
    b.spring_->setFluidLink(hole); // two wellbore joints: skipped
    p.aperture_ = 4e-3;
    m.network->computeFlowRates(false, true);
    EXPECT_EQ(p.aperture_, 4e-3);
    EXPECT_EQ(p.flowRate_, 0.0);
}

namespace {

// Proppant settings come with a borehole network.
struct ProppantModel : FlowModel {
    ProppantModel() {
        global.adoptBoreholeNetwork(new FluidBHContainer(1000.0));
        global.boreholeNetwork()->particleDensity_ = 2650.0;
        global.proppant().maxPackingFraction = 0.6;
        network->timeStep_ = 0.5;
    }
};

} // namespace

TEST(ProppantTransport, flowCarriesTheUpstreamConcentrationUnlessScreenedOut) {
    ProppantModel m;
    FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 1e6);
    FJoint& b = m.addJoint(DVect3(1.0, 0.0, 0.0), 1e-3, 3e6);
    Pipe& p = m.connect(a, b, 1e-3, 1.0);
    m.prepare();
    b.proppantConcentration_ = 0.2;
    b.volume_ = 1.0;
    m.network->computeFlowRates(false, true);
    const double u = p.flowRate_ * 0.5 * 0.2; // U = q dt, times conc(b)
    EXPECT_GT(u, 0.0);
    EXPECT_NEAR(a.proppant().proppantExchange.toDouble(), u, 1e-15);
    EXPECT_NEAR(b.proppant().proppantExchange.toDouble(), -u, 1e-15);

    // Never more than half of the upstream proppant.
    b.volume_ = 1e-12;
    a.editProppant().proppantExchange.reset();
    m.network->computeFlowRates(false, true);
    EXPECT_NEAR(a.proppant().proppantExchange.toDouble(), 0.5 * 0.2 * 1e-12, 1e-25);

    // Screen-out: particles as wide as the receiving joint stay behind.
    m.global.proppant().particleDiameter = 1e-3;
    a.editProppant().proppantExchange.reset();
    m.global.mechanics().gravity = 0.0;
    m.network->computeFlowRates(false, true);
    EXPECT_EQ(a.proppant().proppantExchange.toDouble(), 0.0);
    // No transport during flow initialisation.
    m.global.proppant().particleDiameter = 0.0;
    m.network->computeFlowRates(true, true);
    EXPECT_EQ(a.proppant().proppantExchange.toDouble(), 0.0);
}

TEST(ProppantTransport, particlesSettleDownAStillColumn) {
    ProppantModel m;
    m.global.mechanics().gravity = 9.81;
    m.global.proppant().particleDiameter = 1e-4;
    FJoint& upper = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 1e6);
    FJoint& lower = m.addJoint(DVect3(0.0, 0.0, -1.0), 1e-3, 1e6 + 9810.0);
    Pipe& p = m.connect(upper, lower, 1e-3, 1.0);
    m.prepare();
    upper.proppantConcentration_ = lower.proppantConcentration_ = 0.3;
    upper.volume_ = lower.volume_ = 1.0;
    m.network->computeFlowRates(false, true);
    EXPECT_NEAR(p.flowRate_, 0.0, 1e-20);
    // vs = (rho_p - rho) (-g) d^2 / (18 mu), v = w vs (z1 - z2)
    const double vs = 1650.0 * -9.81 * 1e-8 / (18.0 * 0.001);
    const double u = 1e-3 * vs * 1.0 * 0.5 * 0.3;
    EXPECT_NEAR(upper.proppant().proppantExchange.toDouble(), u, 1e-15);
    EXPECT_NEAR(lower.proppant().proppantExchange.toDouble(), -u, 1e-15);

    // Without gravity the heads are equal at equal pressures, and particles
    // still settle at 9.81.
    m.global.mechanics().gravity = 0.0;
    lower.pressure_ = upper.pressure_;
    upper.editProppant().proppantExchange.reset();
    m.network->computeFlowRates(false, true);
    EXPECT_EQ(p.flowRate_, 0.0);
    EXPECT_NEAR(upper.proppant().proppantExchange.toDouble(), u, 1e-15);
}

TEST(FlowPass, twoFluidsMixTheViscosityByTheMeanFraction) {
    FlowModel m;
    FluidProperty gel;
    gel.density = 1000.0;
    gel.viscosity = 0.101;
    gel.bulkModulus = 2e9;
    gel.lowerBoundViscosity = 0.0;
    gel.upperBoundViscosity = 0.0;
    m.model.fluids["Gel"] = gel;
    m.model.fluids["Water"].lowerBoundViscosity = 0.0;
    m.model.fluids["Water"].upperBoundViscosity = 0.0;
    m.model.fluid.baseFluidType = "Water";
    m.model.fluid.highViscosityFluidType = "Gel";
    m.network->buildFluidTable(m.model);
    FJoint& a = m.addJoint(DVect3(0.0, 0.0, 0.0), 1e-3, 1e6);
    FJoint& b = m.addJoint(DVect3(1.0, 0.0, 0.0), 1e-3, 3e6);
    Pipe& p = m.connect(a, b, 1e-3, 1.0);
    m.prepare();
    a.editTwoFluid().fluidFraction = 0.0;
    b.editTwoFluid().fluidFraction = 0.5; // mean 0.25: mu = 0.75 x 0.001 + 0.25 x 0.101
    m.network->computeFlowRates(false, true);
    const double mu = 0.026;
    EXPECT_NEAR(p.conductance_, 8.0 * 1e-9 / (12.0 * mu * 2), 1e-12 * p.conductance_);
    // During flow initialisation the current fluid alone.
    m.network->computeFlowRates(true, true);
    EXPECT_NEAR(p.conductance_, 8.0 * 1e-9 / (12.0 * 0.001 * 2), 1e-12 * p.conductance_);
}
