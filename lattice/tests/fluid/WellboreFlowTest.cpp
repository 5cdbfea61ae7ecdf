#include "WarningOutputSupport.h"
#include "WaterWellSupport.h"
#include "cycle/LatticeParts.h"
#include "fluid/PerforationClusters.h"

#include "assembly/Global.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBHSegment.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "model/ModelData.h"

#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace morvellattice;
using fluidtest::RecordingOutput;

namespace {

// A model with a fluid network (water, K_f = 2e9 Pa) and one container; a
// well is built down the z axis with one node per cluster, 10 m apart.
class WellboreFlow : public ::testing::Test {
protected:
    WellboreFlow() { fluidtest::adoptWaterWell(global, lattice, network, container, model); }

    // A cluster of kind with joints inside fluid joints at pressure (Pa).
    Clust& cluster(int joints, double pressure, int32_t kind = Clust::ClusterRecord) {
        Clust& c = *lattice->perforationClusters().addCluster(nullptr, DVect3(), 1.0, Lattice::nextClusterId(), false,
                                                              0, 0.0, 0.0, 0.0, kind, 0, DVect3(), DVect3(), QString());
        for (int i = 0; i < joints; ++i) {
            auto* j = new FJoint(network->nextFJointSeq());
            network->fjoints_.push_back(j);
            j->pressure_ = pressure;
            c.addFJointIn(*j);
        }
        return c;
    }

    // Head at z = 0 driven by rate or rows; node k at z = -10 k with the
    // stage names of names[k - 1] and cluster clusters[k - 1] (may be null).
    FluidBorehole& well(double rate, const std::vector<InjectionRate>* rows, const std::vector<Clust*>& clusters,
                        const std::vector<QString>& names = {}) {
        FluidBorehole& w = *container->createBorehole(0.1, false);
        FluidBHNode* previous = w.createNode({0, 0, 0}, false, QString(), 0.0, rate, rows, nullptr, &model);
        for (size_t k = 0; k < clusters.size(); ++k) {
            const QString stage = k < names.size() ? names[k] : QString("S");
            FluidBHNode* node =
                w.createNode({0, 0, -10.0 * double(k + 1)}, false, stage, 0.0, 0.0, nullptr, clusters[k], &model);
            w.createSegment(previous, node);
            previous = node;
        }
        return w;
    }

    // Two clusters at pressures pa and pb (Pa) on a frictionless horizontal
    // well pumped at 0.2 m3/s: every drop is zero.
    FluidBorehole& levelWell(double pa, double pb) {
        Clust& a = cluster(1, pa);
        Clust& b = cluster(1, pb);
        FluidBorehole& w = well(0.2, nullptr, {&a, &b});
        for (FluidBHSegment* s = w.firstSegment(); s; s = s->next_) {
            s->resistance_ = 0.0;
            s->elevationDrop_ = 0.0;
        }
        return w;
    }

    static std::vector<double> clusterRates(const FluidBorehole& w) {
        std::vector<double> rates;
        for (int i = 1; i < w.nodeCount(); ++i)
            rates.push_back(w.node(i).clusterRate_);
        return rates;
    }
    static double injection(const Clust& c) { return static_cast<const FJoint*>(c.fJointsIn_.at(0))->injectionRate_; }

    RecordingOutput output;
    Global global{&output};
    Lattice* lattice = newLattice(nullptr);
    FluidJoint* network = new FluidJoint;
    FluidBHContainer* container = new FluidBHContainer(1000.0);
    ModelData model;
};

InjectionRate row(double t0, double t1, double r0, double r1, const QString& stage, double c0 = 0.0, double c1 = 0.0) {
    InjectionRate r;
    r.startTime = t0;
    r.finishTime = t1;
    r.initialValue = r0;
    r.finalValue = r1;
    r.initialProppantConcentration = c0;
    r.finalProppantConcentration = c1;
    r.stageName = stage;
    return r;
}

} // namespace

TEST_F(WellboreFlow, aConstantRateIsSharedEquallyAndReachesTheJoints) {
    // clusters along the well -> share of each; the head rate is 0.3 m3/s.
    struct Case {
        int clusters;
        std::vector<double> shares;
    };
    const Case cases[] = {{0, {}}, {1, {0.3}}, {2, {0.15, 0.15}}, {3, {0.1, 0.1, 0.1}}};
    for (const Case& c : cases) {
        std::vector<Clust*> clusters;
        for (int i = 0; i < c.clusters; ++i)
            clusters.push_back(&cluster(2, 1e6));
        FluidBorehole& w = well(0.3, nullptr, clusters);
        const FluidBorehole::FlowContext ctx = container->flowContext(0.0);
        w.initializeFlow(ctx);
        EXPECT_EQ(c.clusters, w.activeNodeCount_);
        EXPECT_EQ(c.clusters ? 0.3 : 0.0, w.headNode()->flowRate_) << "no node to feed";
        w.applyClusterInjection(1.0, ctx);
        const std::vector<double> rates = clusterRates(w);
        ASSERT_EQ(c.shares.size(), rates.size()) << c.clusters;
        for (size_t i = 0; i < rates.size(); ++i) {
            EXPECT_NEAR(c.shares[i], rates[i], 1e-15) << c.clusters << " " << i;
            EXPECT_TRUE(clusters[i]->active_);
            EXPECT_NEAR(c.shares[i] / 2.0, injection(*clusters[i]), 1e-15) << "split over the inside joints";
        }
        container->boreholes_.clear();
    }
}

TEST_F(WellboreFlow, relaxationMovesRateTowardTheLowerPressureCluster) {
    FluidBorehole& w = levelWell(2e6, 2e6);
    Clust& b = *w.node(2).cluster_;
    container->initializeFlow();
    for (int step = 0; step < 5; ++step)
        container->stepWellboreFlow(double(step), 1.0);
    EXPECT_NEAR(0.1, w.node(1).clusterRate_, 1e-15) << "equal pressures keep equal shares";
    EXPECT_NEAR(0.1, w.node(2).clusterRate_, 1e-15);

    static_cast<FJoint*>(b.fJointsIn_[0])->pressure_ = 1e6;
    double previous = w.node(2).clusterRate_;
    for (int step = 0; step < 200; ++step) {
        container->stepWellboreFlow(double(step), 1.0);
        const double gained = w.node(2).clusterRate_;
        EXPECT_GE(gained, previous - 1e-15) << step;
        EXPECT_LE(std::fabs(gained), 0.2 + 1e-15) << "bounded by the total rate";
        EXPECT_NEAR(0.2, w.node(1).clusterRate_ + gained, 1e-12) << "the rate is conserved";
        previous = gained;
    }
    EXPECT_GT(previous, 0.1) << "the lower-pressure cluster took more";
}

TEST_F(WellboreFlow, sharesRelaxAtTheSamePaceWhateverStepTheFluidTakes) {
    // Two clusters held at 2 and 1 MPa on a frictionless horizontal well
    // (well pressure 1.5 MPa at both): each nudge moves 0.005 x 0.1 x
    // (0.5 / 1.5) m3/s of the shares. An implicit fluid step spanning s
    // explicit ones (timeStep_ = s x explicitTimeStep_) nudges as much as s
    // explicit steps, up to the whole relative gap at once (gain 1).
    struct Case {
        const char* name;
        double span;   // explicit steps per sub-step
        int steps;     // sub-steps taken
        double gained; // by the lower-pressure cluster, m3/s
    };
    const double nudge = 0.005 * 0.1 * (0.5 / 1.5);
    const Case cases[] = {{"explicit", 1.0, 120, 120 * nudge},
                          {"implicit, 30 explicit steps each", 30.0, 4, 120 * nudge},
                          {"implicit, 120 at once", 120.0, 1, 120 * nudge},
                          {"capped at the whole gap", 1000.0, 1, 0.1 * (0.5 / 1.5)},
                          {"before any time-step pass", 0.0, 120, 120 * nudge}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FluidBorehole& w = levelWell(2e6, 1e6);
        network->explicitTimeStep_ = c.span > 0.0 ? 1e-6 : 0.0;
        network->timeStep_ = c.span > 0.0 ? c.span * 1e-6 : 1e-6;
        container->initializeFlow();
        for (int step = 0; step < c.steps; ++step)
            container->stepWellboreFlow(1.0, network->timeStep_);
        EXPECT_NEAR(0.1 + c.gained, w.node(2).clusterRate_, 1e-12);
        EXPECT_NEAR(0.2, w.node(1).clusterRate_ + w.node(2).clusterRate_, 1e-12) << "the rate is conserved";
        container->boreholes_.clear();
    }
}

TEST_F(WellboreFlow, pressureDropsFollowTheFlowBehaviourIndex) {
    Clust& a = cluster(1, 0.0);
    Clust& b = cluster(1, 0.0);
    Clust& c = cluster(1, 0.0);
    FluidBorehole& w = well(0.25, nullptr, {&a, &b, &c});
    w.initializeFlow(container->flowContext(0.0));
    // Segment 2 (node 1 -> node 2): R = 4, Z = 10 m; gradient 9800 Pa/m.
    w.segment(1).resistance_ = 4.0;
    // The first in-stage node carries the head's rate Q.
    struct Case {
        double n, q, friction;
    };
    const Case cases[] = {{1.0, 0.25, 4.0 * 0.25}, {0.5, 0.25, 4.0 * 0.5}, {0.5, -0.25, -4.0 * 0.5}};
    for (const Case& k : cases) {
        FluidBorehole::FlowContext ctx = container->flowContext(0.0);
        ctx.behaviorIndex = k.n;
        w.headNode()->flowRate_ = k.q;
        w.RelaxStep(container->fluidPressureGradient_, 1.0, ctx);
        EXPECT_NEAR(k.friction - 10.0 * 9800.0, w.pressureDrops_[0], 1e-9) << k.n << " " << k.q;
        // Two drops for three clusters: the well pressures average to the clusters' mean, 0.
        const double mean = (w.wellPressures_[0] + w.wellPressures_[1] + w.wellPressures_[2]) / 3.0;
        EXPECT_NEAR(0.0, mean, 1e-9) << k.n << " " << k.q;
    }
}

TEST_F(WellboreFlow, theScheduleDrivesTheHeadAndSwitchesStages) {
    Clust& a = cluster(1, 0.0);
    Clust& b = cluster(1, 0.0);
    std::vector<InjectionRate> rows = {row(10, 20, 0.1, 0.3, "A", 0.0, 0.2), row(30, 40, 0.2, 0.2, "B")};
    rows.push_back(row(40, 50, 5e6, 5e6, "B", 0.1, 0.1));
    rows.back().boundaryConditionType = InjectionRate::Pressure;
    container->particleDensity_ = 1.0; // concentrations as given
    FluidBorehole& w = well(0.0, &rows, {&a, &b}, {"A", "B"});
    container->initializeFlow();
    ASSERT_EQ(4u, w.headNode()->schedule_->size()) << "a filler row between 20 s and 30 s";

    // time -> head rate, head concentration, rates of the two clusters, stage name.
    struct Case {
        double t;
        double headRate, concentration, rateA, rateB;
        const char* stage;
        bool activeA, activeB;
    };
    const Case cases[] = {
        {5, 0, 0, 0, 0, FluidBorehole::inactiveStageName, false, false},
        {14.5, 0.2, 0.1, 0.2, 0, "A", true, false},
        {25, 0, 0, 0, 0, "", false, false},
        {35, 0.2, 0, 0, 0.2, "B", false, true},
        {44.5, 0, 0.1, 0, 0.0, "B", false, true},
        {55, 0, 0.1, 0, 0, "B", false, false},
    };
    for (const Case& c : cases) {
        container->stepWellboreFlow(c.t, 1.0);
        const FluidBHNode& head = *w.headNode();
        EXPECT_NEAR(c.headRate, head.flowRate_, 1e-15) << c.t;
        EXPECT_NEAR(c.concentration, head.proppantConcentration_, 1e-15) << c.t;
        EXPECT_NEAR(c.rateA, w.node(1).clusterRate_, 1e-15) << c.t;
        EXPECT_NEAR(c.rateB, w.node(2).clusterRate_, 1e-15) << c.t;
        EXPECT_EQ(c.stage, w.stageName_) << c.t;
        EXPECT_EQ(c.activeA, a.active_) << c.t;
        EXPECT_EQ(c.activeB, b.active_) << c.t;
        EXPECT_NEAR(c.rateA, injection(a), 1e-15) << c.t;
    }
}

TEST_F(WellboreFlow, directlyFedClustersTakeThePressureIncrementOfTheirWellVolume) {
    Clust& hole = cluster(2, 1e6, Clust::OpenHole);
    hole.radius_ = 0.1;
    hole.axisStart_ = DVect3(0, 0, -5);
    hole.axisEnd_ = DVect3(0, 0, -15);
    Clust& flat = cluster(1, 1e6, Clust::PerforationTunnel);
    flat.radius_ = 0.1; // its axis has no length
    FluidBorehole& hw = well(0.01, nullptr, {&hole});
    FluidBorehole& fw = well(0.01, nullptr, {&flat});
    container->initializeFlow();
    auto* j = static_cast<FJoint*>(hole.fJointsIn_[0]);
    j->flowRate_.fromDouble(0.002);
    j->setReservedValues(0.001, 0.0);

    hw.applyClusterInjection(2.0, container->flowContext(0.0));
    fw.applyClusterInjection(2.0, container->flowContext(0.0));
    fw.applyClusterInjection(2.0, container->flowContext(0.0));
    // dp = ((Q + F) dt - V) K_f / (pi r^2 L)
    const double dp = ((0.01 + 0.002) * 2.0 - 0.001) * 2e9 / (3.14159265358979323846 * 0.01 * 10.0);
    for (const IFJoint* joint : hole.fJointsIn_)
        EXPECT_NEAR(1e6 + dp, joint->getPressure(false), 1e-6 * dp);
    EXPECT_EQ(0.0, j->reservedValue1()) << "the volume is taken once";
    EXPECT_EQ(1e6, flat.fJointsIn_[0]->getPressure(false)) << "no volume: no increment, never infinite";
    ASSERT_EQ(1u, output.warnings.size()) << "reported once";
    EXPECT_TRUE(output.warnings[0].contains(flat.getPrintableIndex()));
}
