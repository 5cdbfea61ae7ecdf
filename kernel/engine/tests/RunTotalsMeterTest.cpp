// The wells' delivery the console meter integrates, against the plain walk
// of the wells' nodes and the clusters' inside joints.

#include "../RunTotals.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "cycle/LatticeParts.h"
#include "fluid/BoreholeFlowSetup.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/PerforationClusters.h"
#include "model/ModelData.h"

#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace morvellattice;

namespace {

class QuietOutput : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
};

Segment clusterSegment(const std::vector<DVect3>& origins) {
    Segment s;
    s.type = Segment::ClusterSegment;
    s.start = {0, 0, 0};
    s.end = {100, 0, 0};
    for (const DVect3& o : origins) {
        ClusterSpecification c;
        c.originEast = o.x();
        c.originNorth = o.y();
        c.originUp = o.z();
        s.clusters.push_back(c);
    }
    return s;
}

HfBorehole well(const QString& name, std::vector<Segment> segments) {
    HfBorehole w;
    w.name = name;
    w.radius = 0.1;
    w.pipingRate = 2e6;
    w.segments = std::move(segments);
    return w;
}

class MeterTest : public ::testing::Test {
protected:
    MeterTest() {
        lattice = newLattice(nullptr);
        global.adoptLattice(lattice);
        network = new FluidJoint;
        global.adoptFluidNetwork(network);
        global.mechanics().gravity = 9.81;
        model.overrideMinStressReference = 1.0;
        FluidProperty water;
        water.density = 1000.0;
        water.viscosity = 0.001;
        model.fluids["Water"] = water;
        model.fluid.fluidType = "Water";
        network->buildFluidTable(model);
    }

    SpringML* spring() {
        lattice->nodeArray().push_back(new Node);
        lattice->nodeArray().push_back(new Node);
        auto* s = new SpringML;
        s->id_ = lattice->springCount() + 1;
        s->setEnd1(lattice->nodeCount() - 2);
        s->setEnd2(lattice->nodeCount() - 1);
        auto* j = new FJoint(network->nextFJointSeq());
        network->fjoints_.push_back(j);
        j->setSpring(s);
        s->setFluidElement(j);
        lattice->stores().springs.push_back(s);
        return s;
    }

    Clust& cluster(int well, int index, const DVect3& centre, int32_t kind, int inside, int crossing = 0) {
        Clust& c =
            *lattice->perforationClusters().addCluster(*lattice, nullptr, centre, 0.5, Lattice::nextClusterId(), false,
                                                       0, 0.0, 0.0, 0.0, kind, 0, DVect3(), DVect3(), QString());
        c.wellIndex_ = well - 1;
        c.segmentIndex_ = 0;
        c.clusterIndex_ = index - 1;
        for (int i = 0; i < inside; ++i)
            c.claim(*spring(), false);
        for (int i = 0; i < crossing; ++i)
            c.claim(*spring(), true);
        return c;
    }

    // What the wells send now, walked as the meter's definition reads:
    // every well node in order, each kind-0 cluster once (at its first
    // node), the open-hole and tunnel clusters through their nodes' rates.
    void plainRates(const FluidBHContainer& wells, double& next, double& same) const {
        next = 0.0;
        same = 0.0;
        std::vector<const Clust*> seen;
        for (const auto& w : wells.boreholes_)
            for (int i = 0; i < w->nodeCount(); ++i) {
                const FluidBHNode& node = w->node(i);
                const Clust* c = node.cluster_;
                if (!c) continue;
                if (c->kind_ == Clust::OpenHole || c->kind_ == Clust::PerforationTunnel) {
                    same += node.clusterRate_;
                    continue;
                }
                if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
                seen.push_back(c);
                for (const IFJoint* joint : c->fJointsIn_) {
                    const FJoint& j = *static_cast<const FJoint*>(joint);
                    if (!j.isGhost_) next += j.injectionRate_;
                }
            }
    }

    QuietOutput output;
    Global global{&output};
    Lattice* lattice = nullptr;
    FluidJoint* network = nullptr;
    ModelData model;
};

} // namespace

// Rates whose sums depend on the order they are added in: the meter's
// delivery equals, bit for bit, the plain walk's over several steps, with a
// cluster met by two wells counted once and the joints of an open-hole
// cluster not counted.
TEST_F(MeterTest, deliveryIsThePlainWalksSumStepByStep) {
    Clust& a = cluster(1, 1, {10, 0, -5}, Clust::ClusterRecord, 4);
    Clust& b = cluster(1, 2, {20, 0, -5}, Clust::ClusterRecord, 3);
    Clust& c = cluster(1, 3, {45, 0, -5}, Clust::OpenHole, 2, 3);
    Segment openHole;
    openHole.type = Segment::OpenHole;
    openHole.start = {40, 0, -5};
    openHole.end = {50, 0, -5};
    model.boreholes = {well("W1", {clusterSegment({{10, 0, -5}, {20, 0, -5}}), openHole}),
                       well("W2", {clusterSegment({{20, 0, -5}})})};
    FluidBHContainer* wells = BoreholeFlowSetup(global).setupBoreholes(&model);
    ASSERT_NE(nullptr, wells);
    ASSERT_EQ(2, wells->getNumberBoreholes());
    ASSERT_EQ(&b, wells->borehole(1).node(1).cluster_) << "the second well meets cluster B again";
    ASSERT_EQ(&c, wells->borehole(0).node(3).cluster_);

    // Per step: the model time, the rates of the inside joints of A then B
    // (in list order), the joints of the open hole and the open-hole node's rate.
    struct Step {
        double time;
        std::vector<double> a, b;
        double openHoleJoints, openHoleRate;
    };
    const Step steps[] = {
        {0.25, {0.1, 0.2, 0.3, 1e-17}, {1e-3, 1.0, 3e-5}, 7.0, 0.0},
        {0.5, {0.2, 0.1, 1e-17, 0.3}, {1e16, 1.0, -1e16}, 7.0, 0.03},
        {0.75, {1.0 / 3.0, 1e-300, -0.7, 2.5e-3}, {0.0, 0.0, 0.0}, 0.0, 0.01},
        {0.75, {9.0, 9.0, 9.0, 9.0}, {9.0, 9.0, 9.0}, 9.0, 9.0}, // no time passed: nothing delivered
        {1.125, {-0.0, 0.0, -0.0, 0.0}, {1e-9, 3e-9, 7e-9}, 1.0, 1.0 / 7.0},
    };

    auto setRates = [&](const Step& s) {
        for (int i = 0; i < a.fJointsIn_.size(); ++i)
            static_cast<FJoint*>(a.fJointsIn_[i])->injectionRate_ = s.a[size_t(i)];
        for (int i = 0; i < b.fJointsIn_.size(); ++i)
            static_cast<FJoint*>(b.fJointsIn_[i])->injectionRate_ = s.b[size_t(i)];
        for (IFJoint* j : c.fJointsIn_)
            static_cast<FJoint*>(j)->injectionRate_ = s.openHoleJoints;
        wells->borehole(0).node(3).clusterRate_ = s.openHoleRate;
    };

    global.clock().time = 0.0;
    setRates(steps[0]);
    RunTotals::Meter meter;
    meter.start();
    double next = 0.0, same = 0.0;
    plainRates(*wells, next, same);
    double lastRate = next, delivered = 0.0, until = 0.0;
    for (const Step& s : steps) {
        // The step just done ran at the rates read before it; the open
        // hole's node rate is read at its end.
        setRates(s);
        global.clock().time = s.time;
        plainRates(*wells, next, same);
        if (s.time - until > 0.0) delivered += (lastRate + same) * (s.time - until);
        until = s.time;
        lastRate = next;
        meter.step();
        EXPECT_EQ(delivered, meter.injected()) << "at t = " << s.time;
    }
    EXPECT_NE(0.0, delivered);
}
