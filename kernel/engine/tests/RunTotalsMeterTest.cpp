// The wells' delivery the console meter integrates, against the plain walk
// of the wells' nodes and the clusters' inside joints.

#include "../RunTotals.h"

#include "assembly/Global.h"
#include "core/FixedSum.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"

#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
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

class MeterTest : public ::testing::Test {
protected:
    MeterTest() {
        global.adoptFluidNetwork(new FluidJoint);
        wells = new FluidBHContainer(1000.0);
        global.adoptBoreholeNetwork(wells);
    }

    // A cluster of a kind with its inside joints.
    Clust& cluster(int32_t kind, int inside) {
        clusters.push_back(std::make_unique<Clust>(nullptr, DVect3(), 0.5, int32_t(clusters.size()) + 1, false, 0, 0.0,
                                                   0.0, 0.0, kind, 0, DVect3(), DVect3(), QString(),
                                                   int32_t(clusters.size())));
        Clust& c = *clusters.back();
        for (int i = 0; i < inside; ++i) {
            joints.push_back(std::make_unique<FJoint>(int64_t(joints.size()) + 1));
            c.addFJointIn(*joints.back());
        }
        return c;
    }

    // A well whose nodes after the head lie in the clusters given.
    FluidBorehole& well(const std::vector<Clust*>& along) {
        wells->boreholes_.push_back(std::make_unique<FluidBorehole>(wells, 0.0, 0.1, false));
        FluidBorehole& w = *wells->boreholes_.back();
        w.appendRestoredNode();
        for (Clust* c : along)
            w.appendRestoredNode()->cluster_ = c;
        return w;
    }

    // What the wells send now, walked as the meter's definition reads:
    // every well node in order, each kind-0 cluster once (at its first
    // node), the open-hole and tunnel clusters through their nodes' rates;
    // each the exact sum of its rates, rounded once.
    void plainRates(double& nextRate, double& sameRate) const {
        FixedSum next, same;
        std::vector<const Clust*> seen;
        for (const auto& w : wells->boreholes_)
            for (int i = 0; i < w->nodeCount(); ++i) {
                const FluidBHNode& node = w->node(i);
                const Clust* c = node.cluster_;
                if (!c) continue;
                if (c->kind_ == Clust::OpenHole || c->kind_ == Clust::PerforationTunnel) {
                    same.add(node.clusterRate_);
                    continue;
                }
                if (std::find(seen.begin(), seen.end(), c) != seen.end()) continue;
                seen.push_back(c);
                for (const IFJoint* joint : c->fJointsIn_) {
                    const FJoint& j = *static_cast<const FJoint*>(joint);
                    if (!j.isGhost_) next.add(j.injectionRate_);
                }
            }
        nextRate = next.value();
        sameRate = same.value();
    }

    QuietOutput output;
    Global global{&output};
    FluidBHContainer* wells = nullptr;
    std::vector<std::unique_ptr<FJoint>> joints;
    std::vector<std::unique_ptr<Clust>> clusters;
};

} // namespace

// Rates whose plain sums depend on the order they are added in: the
// meter's delivery equals, bit for bit, the plain walk's over several steps, with a
// cluster met by two wells counted once and the joints of an open-hole
// cluster not counted.
TEST_F(MeterTest, deliveryIsThePlainWalksSumStepByStep) {
    Clust& a = cluster(Clust::ClusterRecord, 4);
    Clust& b = cluster(Clust::ClusterRecord, 3);
    Clust& c = cluster(Clust::OpenHole, 2);
    FluidBorehole& w1 = well({&a, &b, &c});
    well({&b}); // the second well meets cluster B again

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
        w1.node(3).clusterRate_ = s.openHoleRate;
    };

    global.clock().time = 0.0;
    setRates(steps[0]);
    RunTotals::Meter meter;
    meter.start();
    double next = 0.0, same = 0.0;
    plainRates(next, same);
    double lastRate = next, delivered = 0.0, until = 0.0;
    for (const Step& s : steps) {
        // The step just done ran at the rates read before it; the open
        // hole's node rate is read at its end.
        setRates(s);
        global.clock().time = s.time;
        plainRates(next, same);
        if (s.time - until > 0.0) delivered += (lastRate + same) * (s.time - until);
        until = s.time;
        lastRate = next;
        meter.step();
        EXPECT_EQ(delivered, meter.injected()) << "at t = " << s.time;
    }
    EXPECT_NE(0.0, delivered);
}

// The shares the wells' injection gives the inside joints are taken as the
// injection left them, and every other change of a rate or of an inside
// list since is read from the joints: after each change the meter's
// delivery equals, bit for bit, the plain walk's. Rates whose repeated
// sums round differently from their products, so that a share added for
// a joint too many or too few shows.
TEST_F(MeterTest, deliveryFollowsTheInjectedSharesAndEveryOtherChange) {
    Clust& a = cluster(Clust::ClusterRecord, 5);
    Clust& b = cluster(Clust::ClusterRecord, 3);
    FluidBorehole& w = well({&a, &b, &a}); // A fed from two nodes: the last one's share holds
    FluidJoint& network = *global.fluidNetwork();
    auto joint = [](Clust& c, int i) { return static_cast<FJoint*>(c.fJointsIn_[i]); };

    struct Step {
        const char* change;
        bool inject;
        double rateA, rateB;
        std::function<void()> edit; // after the injection, or before it with first
        bool first = false;
    };
    const Step steps[] = {
        {"injection", true, 0.1, 1.0 / 3.0, [] {}},
        {"another injection", true, 0.7, 1e-3, [] {}},
        {"no injection, a rate written directly", false, 0.0, 0.0, [&] { joint(a, 2)->injectionRate_ = 0.3; }},
        {"injection, then the inside joints made again", true, 0.2, 0.3,
         [&] {
             const QVector<IFJoint*> old = b.fJointsIn_;
             b.fJointsIn_.clear();
             for (IFJoint* j : old) {
                 b.addFJointIn(*static_cast<FJoint*>(j));
                 static_cast<FJoint*>(j)->injectionRate_ = 0.0;
             }
         }},
        {"injection", true, 0.2, 0.3, [] {}},
        {"injection, then the cluster held", true, 0.9, 0.1,
         [&] {
             global.fluid().clusterHoldMode = 1;
             global.fluid().heldClusters = {&a};
             network.holdClusterPressures();
             global.fluid().clusterHoldMode = 0;
             global.fluid().heldClusters.clear();
         }},
        {"injection, then a joint added with a rate", true, 0.3, 0.1,
         [&] {
             joints.push_back(std::make_unique<FJoint>(int64_t(joints.size()) + 1));
             a.addFJointIn(*joints.back());
             joints.back()->injectionRate_ = 0.05;
         }},
        {"injection, then a joint dropped", true, 0.3, 0.1, [&] { a.fJointsIn_.removeLast(); }},
        {"injection", true, 0.3, 0.1, [] {}},
        {"injection into a cluster with a ghost joint", true, 0.6, 0.7,
         [&] {
             joint(b, 0)->isGhost_ = true;
             joint(b, 0)->injectionRate_ = 0.0;
         },
         true},
        {"injection, ghost again", true, 0.6, 0.7, [] {}},
        {"injection, then the joints relinked", true, 0.4, 0.7,
         [&] {
             joint(b, 0)->isGhost_ = false;
             joint(a, 1)->injectionRate_ = 2.0;
             a.relinkFluidJoints({});
         }},
    };

    global.clock().time = 0.0;
    RunTotals::Meter meter;
    meter.start();
    double next = 0.0, same = 0.0;
    plainRates(next, same);
    double lastRate = next, delivered = 0.0;
    int k = 0;
    for (const Step& s : steps) {
        if (s.first) s.edit();
        if (s.inject) {
            w.node(1).clusterRate_ = s.rateA;
            w.node(2).clusterRate_ = s.rateB;
            w.node(3).clusterRate_ = 3.0 * s.rateA;
            w.applyClusterInjection(1.0, FluidBorehole::FlowContext());
        }
        if (!s.first) s.edit();
        global.clock().time = double(++k);
        plainRates(next, same);
        delivered += lastRate + same;
        lastRate = next;
        meter.step();
        EXPECT_EQ(delivered, meter.injected()) << s.change;
        // The next step's rate, delivered by the step after it.
        global.clock().time = double(++k);
        delivered += lastRate;
        meter.step();
        EXPECT_EQ(delivered, meter.injected()) << s.change << ", read again";
    }
    EXPECT_NE(0.0, delivered);
}
