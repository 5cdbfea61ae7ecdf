// Proppant and second-fluid transport along the well: advection between
// in-stage nodes, mixing with the clusters, the values taken back from the
// clusters, mass balance over a few segments and the saved node values.

#include "WaterWellSupport.h"
#include "cycle/LatticeParts.h"
#include "fluid/PerforationClusters.h"

#include "assembly/Global.h"
#include "core/Archive.h"
#include "core/StateVersion.h"
#include "cycle/ModelCarryOver.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/PumpingState.h"
#include "model/ModelData.h"

#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace morvellattice;

namespace {

// Keeps the progress calls in the order they arrive, as code and text, and drops the other kinds
// of message. The rebuild test reads the first and the last entry.
class ProgressLog : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString&) override {}
    void error(const QString&) override {}
    void progress(int code, const QString& text) override { calls.emplace_back(code, text); }
    void waitNotice(const QString&) override {}
    std::vector<std::pair<int, QString>> calls;
};

// A fluid joint of a cluster: volume (m3), proppant and second-fluid
// fractions; listed inside the cluster unless crossing. Expected to keep its
// values unless gives() says otherwise.
struct J {
    // Unless gives() is called, the expected values equal the starting ones, so a case also checks
    // that an operation leaves a joint alone.
    J(double volume, double proppant, double fluid) : v(volume), c(proppant), f(fluid), wantC(c), wantF(f) {}
    J& crossing() { return inOut = true, *this; }
    J& gives(double proppant, double fluid) { return wantC = proppant, wantF = fluid, *this; }

    // Must stay declared before wantC and wantF: members are initialised in declaration order, and
    // the constructor copies c and f into those two.
    double v, c, f;
    bool inOut = false;
    double wantC, wantF;
};

// A flow node after the head: volume (m3), fractions, pending increments,
// the flow arriving at it (m3/s), its stage and its cluster's joints; with
// the values it is expected to end with (by default those it starts with).
struct N {
    explicit N(double volume) : v(volume) {}
    // The setters for fractions and increments also write the matching entry of want, so gives()
    // has to come after them in a chain; a later conc() would overwrite the expected proppant
    // fraction.
    N& conc(double x) { return c = want[0] = x, *this; }
    N& frac(double x) { return f = want[2] = x, *this; }
    N& incs(double p, double fl) { return pinc = want[1] = p, finc = want[3] = fl, *this; }
    N& flow(double x) { return q = x, *this; }
    N& outOfStage() { return stage = false, *this; }
    // Marks the node as having a cluster even if the list is empty. List the inside joints before
    // the crossing ones: the checks compare by position, and joint() counts the inside list first.
    N& with(std::vector<J> js) { return cluster = true, joints = std::move(js), *this; }
    // Proppant fraction, its increment, fluid fraction, its increment.
    N& gives(double wc, double wpinc, double wf, double wfinc) { return want = {wc, wpinc, wf, wfinc}, *this; }

    double v;
    double c = 0.0;
    double f = 0.0;
    double pinc = 0.0;
    double finc = 0.0;
    // Positive flow brings proppant down from the node above; negative flow carries this node's
    // own proppant up to the node above.
    double q = 0.0;
    bool stage = true;
    bool cluster = false;
    std::vector<J> joints;
    std::array<double, 4> want = {0.0, 0.0, 0.0, 0.0};
};

// Each value stands for one call on the container, picked in the switch of the table test.
enum class Op { Transport, Mix, Pull, Reset };

// One operation on a well of a head and nodes, in single-fluid mode unless
// twoFluids().
struct Case {
    // A case starts with a zero time step, one fluid, proppant carried by the well and nothing
    // pumped. The step length matters only to Transport and the pumped fraction is read from the
    // global pumping state, so the other cases leave them at zero.
    Case(const char* text, Op operation) : what(text), op(operation) {}
    Case& step(double s) { return dt = s, *this; }
    Case& twoFluids() { return singleFluid = false, *this; }
    Case& intoClusters() { return direct = true, *this; }
    Case& pumping(double fraction) { return pumped = fraction, *this; }
    Case& head(double volume, double proppant, double fluid) { return headValues = {volume, proppant, fluid}, *this; }
    Case& node(const N& n) { return nodes.push_back(n), *this; }

    const char* what;
    Op op;
    double dt = 0.0;
    bool singleFluid = true;
    bool direct = false;
    double pumped = 0.0;
    std::array<double, 3> headValues = {0.05, 0.2, 0.0}; // volume, proppant, fluid
    std::vector<N> nodes;
};

// Water, a lattice for the clusters and one borehole container; the model
// time is 0 and every head's schedule pumps stage "S" from 0 to 1000 s.
class WellboreProppant : public ::testing::Test {
protected:
    // The members are built in declaration order before this body runs, so the output exists when
    // global takes its address, and the lattice, network and container exist when they are handed
    // over here. The fixture deletes none of them itself.
    WellboreProppant() { fluidtest::adoptWaterWell(global, lattice, network, container, model); }

    // Adds a cluster to the lattice and creates one joint per entry. Each joint goes into the
    // network's list as well as into one of the cluster's two lists, and both lists keep the order
    // of the entries.
    Clust& cluster(const std::vector<J>& joints, double pressure = 0.0) {
        Clust& c = *lattice->perforationClusters().addCluster(nullptr, DVect3(), 1.0, Lattice::nextClusterId(), false,
                                                              0, 0.0, 0.0, 0.0, Clust::ClusterRecord, 0, DVect3(),
                                                              DVect3(), QString());
        for (const J& spec : joints) {
            auto* j = new FJoint(network->nextFJointSeq());
            network->fjoints_.push_back(j);
            j->volume_ = spec.v;
            j->proppantConcentration_ = spec.c;
            j->editTwoFluid().fluidFraction = spec.f;
            j->pressure_ = pressure;
            spec.inOut ? c.addFJointInOut(*j) : c.addFJointIn(*j);
        }
        return c;
    }

    // Head (volume hv, fractions hc, hf) and nodes 10 m apart down the well,
    // with the volumes given rather than those of the segments.
    FluidBorehole& well(double hv, double hc, double hf, const std::vector<N>& nodes, bool intoClusters = false) {
        // One row covers the whole schedule: stage "S" until 1000 s. Only the head receives it;
        // the nodes below get a null pointer instead.
        std::vector<InjectionRate> rows(1);
        rows[0].finishTime = 1000.0;
        rows[0].stageName = "S";
        FluidBorehole& w = *container->createBorehole(0.1, intoClusters);
        FluidBHNode* previous = w.createNode({0, 0, 0}, false, QString(), 0.0, 0.0, &rows, nullptr, &model);
        for (size_t k = 0; k < nodes.size(); ++k) {
            const N& n = nodes[k];
            // Nodes sit at depths of 10 m, 20 m and so on. An out-of-stage node is given the stage
            // name "X", which the schedule never pumps.
            FluidBHNode* x = w.createNode({0, 0, -10.0 * double(k + 1)}, false, n.stage ? "S" : "X", 0.0, 0.0, nullptr,
                                          n.cluster ? &cluster(n.joints) : nullptr, &model);
            w.createSegment(previous, x);
            previous = x;
        }
        // The values go in only after all segments exist, so that whatever building a segment puts
        // into a node's volume is replaced by the volume of the case. Node 0 is the head, hence
        // the shift by one.
        for (size_t k = 0; k < nodes.size(); ++k) {
            FluidBHNode& x = w.node(int(k + 1));
            const N& n = nodes[k];
            x.volume_ = n.v;
            x.proppantConcentration_ = n.c;
            x.fluidFraction_ = n.f;
            x.proppantIncrement_ = n.pinc;
            x.fluidFractionIncrement_ = n.finc;
            x.flowRate_ = n.q;
        }
        FluidBHNode& head = *w.headNode();
        head.volume_ = hv;
        head.proppantConcentration_ = hc;
        head.fluidFraction_ = hf;
        return w;
    }

    // Numbers a cluster's joints through both lists, inside ones first. With one inside and one
    // crossing joint, index 1 becomes entry 0 of the crossing list. The node must have a cluster,
    // and the downcast holds because cluster() adds nothing but FJoint objects.
    static FJoint& joint(const FluidBHNode& x, int i) {
        const int inside = x.cluster_->fJointsIn_.size();
        IFJoint* j = i < inside ? x.cluster_->fJointsIn_.at(i) : x.cluster_->fJointsInOut_.at(i - inside);
        return *static_cast<FJoint*>(j);
    }
    // Zero for a node without cluster, which keeps the loops over joints from calling joint() on a
    // null cluster.
    static int jointCount(const FluidBHNode& x) {
        return x.cluster_ ? x.cluster_->fJointsIn_.size() + x.cluster_->fJointsInOut_.size() : 0;
    }

    // Proppant held by the nodes after the head and their clusters' joints, m3.
    static double proppantInWell(const FluidBorehole& w) {
        // Pending increments are not part of the sum, so the total is complete only after
        // mixWithClusters() has folded them in. The loop starts at 1 because the head is a source
        // whose content does not fall as it feeds the well.
        double sum = 0.0;
        for (int i = 1; i < w.nodeCount(); ++i) {
            const FluidBHNode& x = w.node(i);
            sum += x.proppantConcentration_ * x.volume_;
            for (int k = 0; k < jointCount(x); ++k)
                sum += joint(x, k).proppantConcentration_ * joint(x, k).volume_;
        }
        return sum;
    }

    ProgressLog output;
    Global global{&output};
    Lattice* lattice = newLattice(nullptr);
    FluidJoint* network = new FluidJoint;
    FluidBHContainer* container = new FluidBHContainer(1000.0);
    ModelData model;
};

} // namespace

TEST_F(WellboreProppant, eachOperationGivesItsKnownValues) {
    // Copied by N(plain) before the setters change it, so the shared node stays as it is for the
    // next case.
    const N plain(0.1);
    const std::vector<J> mixJoints = {J(0.2, 0.3, 0.2), J(0.1, 0.0, 0.0).crossing()};
    // Unequal volumes make the two kinds of mean differ: weighted by volume the proppant is 0.4,
    // as a plain mean 0.3. The Pull and Reset cases share these joints and so tell the two apart.
    const std::vector<J> pullJoints = {J(0.1, 0.1, 1.0), J(0.3, 0.5, 0.0).crossing()};
    // Transport leaves its result in the increments and does not touch the fractions. Each move
    // divides by the volume of the node concerned: 0.004 m3 going up is +0.04 in node 1 (0.1 m3)
    // but -0.02 in node 2 (0.2 m3). Amounts come from the fractions before the step, so in the
    // long step node 1 gives up half of 0.3 x 0.1, not of what it has just received. An
    // out-of-stage node is bridged, so the next node is fed by the head, whereas a node without
    // volume blocks the way.
    const Case cases[] = {
        // min(0.2 x 0.05 / 2, 0.01 x 0.2 x 1) = 0.002 m3 moved into 0.1 m3.
        Case("the head feeds the first node", Op::Transport).step(1.0).node(N(plain).flow(0.01).gives(0, 0.02, 0, 0)),
        // Head -> 1 moves 0.005 (half the head), 1 -> 2 moves 0.015 (half of node 1).
        Case("a long step moves at most half of a node's content", Op::Transport)
            .step(1000.0)
            .node(N(plain).conc(0.3).flow(0.01).gives(0.3, 0.05 - 0.15, 0, 0))
            .node(N(plain).flow(0.01).gives(0, 0.15, 0, 0)),
        // max(-0.4 x 0.2 / 2, -0.01 x 0.4 x 1) = -0.004 m3: up from node 2 to node 1.
        Case("upstream flow carries the lower node's proppant up", Op::Transport)
            .step(1.0)
            .node(N(plain).conc(0.1).gives(0.1, 0.04, 0, 0))
            .node(N(0.2).conc(0.4).flow(-0.01).gives(0.4, -0.02, 0, 0)),
        Case("the head takes what flows back and keeps its values", Op::Transport)
            .step(1.0)
            .node(N(plain).conc(0.1).flow(-0.01).gives(0.1, -0.01, 0, 0)),
        Case("without flow nothing moves", Op::Transport).step(1.0).twoFluids().head(0.05, 0.2, 1.0).node(plain),
        Case("a node out of stage is passed over", Op::Transport)
            .step(1.0)
            .node(N(plain).flow(0.01).outOfStage())
            .node(N(plain).flow(0.01).gives(0, 0.02, 0, 0)),
        // Fluid: min(1 x 0.05 / 2, 0.01 x 1 x 1) = 0.01 m3.
        Case("with two fluids the fluid fraction travels alike", Op::Transport)
            .step(1.0)
            .twoFluids()
            .head(0.05, 0.2, 1.0)
            .node(N(plain).flow(0.01).gives(0, 0.02, 0, 0.1)),
        Case("in single-fluid mode the fluid fraction stays", Op::Transport)
            .step(1.0)
            .head(0.05, 0.2, 1.0)
            .node(N(plain).flow(0.01).gives(0, 0.02, 0, 0)),
        Case("proppant straight into the clusters: the well carries nothing", Op::Transport)
            .step(1.0)
            .twoFluids()
            .intoClusters()
            .head(0.05, 0.2, 1.0)
            .node(N(plain).flow(0.01)),
        Case("a node without volume neither gives nor takes", Op::Transport)
            .step(1.0)
            .node(N(0.0).conc(0.1).flow(0.01))
            .node(N(plain).flow(0.01)),
        // (0.12 x 0.1 + 0.3 x 0.2) / 0.4 = 0.18; (0.6 x 0.1 + 0.2 x 0.2) / 0.4 = 0.25.
        Case("mixing folds the increments in and shares with the cluster", Op::Mix)
            .twoFluids()
            .node(N(plain)
                      .conc(0.1)
                      .frac(0.5)
                      .incs(0.02, 0.1)
                      .gives(0.18, 0, 0.25, 0)
                      .with({J(mixJoints[0]).gives(0.18, 0.25), J(mixJoints[1]).gives(0.18, 0.25)})),
        Case("mixing in single-fluid mode writes no fluid fraction", Op::Mix)
            .node(N(plain)
                      .conc(0.1)
                      .frac(0.5)
                      .incs(0.02, 0.1)
                      .gives(0.18, 0, 0.5, 0)
                      .with({J(mixJoints[0]).gives(0.18, 0.2), J(mixJoints[1]).gives(0.18, 0.0)})),
        Case("a node without cluster folds its increment in", Op::Mix)
            .node(N(plain).conc(0.1).incs(0.02, 0).gives(0.12, 0, 0, 0)),
        Case("a node and cluster without volume keep their values", Op::Mix)
            .twoFluids()
            .node(N(0.0).conc(0.1).frac(0.3).with({J(0.0, 0.4, 0.6)})),
        Case("proppant straight into the clusters: the joints take the pumped fraction", Op::Mix)
            .twoFluids()
            .intoClusters()
            .pumping(0.07)
            .node(N(plain)
                      .conc(0.1)
                      .frac(0.4)
                      .incs(0.02, 0.1)
                      .gives(0.1, 0, 0.4, 0)
                      .with({J(0.2, 0.3, 0.2).gives(0.07, 0.4)})),
        // (0.1 x 0.1 + 0.5 x 0.3) / 0.4 = 0.4; (1 x 0.1) / 0.4 = 0.25.
        Case("a run start takes the cluster's volume-weighted mean", Op::Pull)
            .twoFluids()
            .node(N(plain).conc(0.9).frac(0.9).gives(0.4, 0, 0.25, 0).with(pullJoints)),
        Case("a cluster of no volume leaves the node's values at a run start", Op::Pull)
            .twoFluids()
            .node(N(plain).conc(0.9).frac(0.9).with({J(0.0, 0.5, 0.5)})),
        // Plain means (0.1 + 0.5) / 2 and (1 + 0) / 2.
        Case("a rebuild takes the plain mean of both lists and clears the increments", Op::Reset)
            .twoFluids()
            .node(N(plain).conc(0.9).frac(0.9).incs(0.1, 0.1).gives(0.3, 0, 0.5, 0).with(pullJoints)),
        Case("a rebuild leaves a node without cluster its values", Op::Reset)
            .node(N(plain).conc(0.9).frac(0.9).incs(0.1, 0.1).gives(0.9, 0, 0.9, 0.1)),
    };
    // Allows for rounding only; the fractions compared are of order 1 or less.
    const double tolerance = 1e-14;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The container's operations act on all its boreholes, so the well of the previous case
        // has to go first.
        container->boreholes_.clear();
        // Both settings live in objects that outlast a case, so they are written every time,
        // defaults included; otherwise a two-fluid case would leak into the next one.
        network->singleFluid_ = c.singleFluid;
        global.pumping().currentFraction = c.pumped;
        FluidBorehole& w = well(c.headValues[0], c.headValues[1], c.headValues[2], c.nodes, c.direct);
        switch (c.op) {
        case Op::Transport:
            container->transportProppant(c.dt);
            break;
        case Op::Mix:
            container->mixWithClusters();
            break;
        case Op::Pull:
            container->pullClusterConcentrations();
            break;
        case Op::Reset:
            container->resetConcentrationsFromClusters();
            break;
        }

        // Whatever the operation, the head must come out as it went in, even where flow returns to
        // it or where the other nodes are reset.
        const FluidBHNode& head = *w.headNode();
        EXPECT_EQ(c.headValues[1], head.proppantConcentration_) << "the head is the source";
        EXPECT_EQ(c.headValues[2], head.fluidFraction_);
        EXPECT_EQ(0.0, head.proppantIncrement_);
        EXPECT_EQ(0.0, head.fluidFractionIncrement_);
        for (size_t k = 0; k < c.nodes.size(); ++k) {
            const FluidBHNode& x = w.node(int(k + 1));
            const std::array<double, 4>& want = c.nodes[k].want;
            EXPECT_NEAR(want[0], x.proppantConcentration_, tolerance) << "node " << k + 1;
            EXPECT_NEAR(want[1], x.proppantIncrement_, tolerance) << "node " << k + 1;
            EXPECT_NEAR(want[2], x.fluidFraction_, tolerance) << "node " << k + 1;
            EXPECT_NEAR(want[3], x.fluidFractionIncrement_, tolerance) << "node " << k + 1;
            // A fatal check, because the loop below uses the node's joint count to index the
            // joints of the case.
            ASSERT_EQ(int(c.nodes[k].joints.size()), jointCount(x));
            for (int i = 0; i < jointCount(x); ++i) {
                const J& j = c.nodes[k].joints[size_t(i)];
                EXPECT_NEAR(j.wantC, joint(x, i).proppantConcentration_, tolerance)
                    << "node " << k + 1 << " joint " << i;
                EXPECT_NEAR(j.wantF, joint(x, i).twoFluid().fluidFraction, tolerance)
                    << "node " << k + 1 << " joint " << i;
            }
        }
    }
}

// A well of four 10 m segments (radius 0.1 m) with a cluster of two joints
// at each node. The proppant in the nodes and clusters grows by exactly
// what leaves the head, min(c_H V_H / 2, Q_1 c_H dt) per sub-step, whatever
// the direction of the flow further down; relative tolerance 1e-12.
TEST_F(WellboreProppant, proppantMassIsConservedAlongTheWell) {
    // Hides the outer Case inside this test. The flow list stays empty when the wellbore flow
    // supplies the values; otherwise it needs one entry per node, read as q[k - 1].
    struct Case {
        const char* what;
        bool wellboreFlow;     // flows from the wellbore flow of a constant-rate head
        std::vector<double> q; // else flows set by hand, node by node
    };
    // The hand-set flows need not balance from node to node, since only the transfers between
    // neighbours count. Here node 3 feeds node 2 while node 4 is still fed from node 3, and the
    // first flow stays positive so that the head keeps feeding.
    const Case cases[] = {
        {"flow from the wellbore flow", true, {}},
        {"a reversal half way down", false, {0.02, 0.01, -0.004, 0.003}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        container->boreholes_.clear();
        FluidBorehole& w = *container->createBorehole(0.1, false);
        FluidBHNode* previous = w.createNode({0, 0, 0}, false, QString(), 0.0, 0.02, nullptr, nullptr, &model);
        for (int k = 1; k <= 4; ++k) {
            // The crossing joints hold 0.02 x 0.01 x (1 + 2 + 3 + 4) = 0.002 m3 of proppant at the
            // start, so the balance has to keep existing proppant as well as what is fed.
            Clust& cl = cluster({J(0.05 * k, 0.0, 0.0), J(0.02, 0.01 * k, 0.0).crossing()}, 1e6);
            FluidBHNode* x = w.createNode({0, 0, -10.0 * k}, false, "S", 0.0, 0.0, nullptr, &cl, &model);
            w.createSegment(previous, x);
            previous = x;
        }
        FluidBHNode& head = *w.headNode();
        // The same 0.1 appears in the sum of the fed proppant below; change both together.
        head.proppantConcentration_ = 0.1;
        container->initializeFlow();

        const double start = proppantInWell(w);
        double fed = 0.0;
        const double dt = 0.5;
        for (int step = 0; step < 200; ++step) {
            if (c.wellboreFlow)
                container->stepWellboreFlow(global.clock().time, dt);
            else
                for (int k = 1; k <= 4; ++k)
                    w.node(k).flowRate_ = c.q[size_t(k - 1)];
            // Read after the flows are set and before the transport that uses them. The formula
            // for the fed amount holds only while the head feeds downwards, hence the fatal check.
            // At 0.02 m3/s the flow term is 0.02 x 0.1 x 0.5 = 0.001 m3 per sub-step.
            const double q1 = w.node(1).flowRate_;
            ASSERT_GT(q1, 0.0);
            fed += std::min(0.5 * 0.1 * head.volume_, q1 * 0.1 * dt);
            // Transport first, then mixing: the sum after the loop ignores increments, so none may
            // be left pending.
            container->transportProppant(dt);
            container->mixWithClusters();
        }
        EXPECT_NEAR(start + fed, proppantInWell(w), 1e-12 * (start + fed));
        for (int k = 1; k <= 4; ++k) {
            const FluidBHNode& x = w.node(k);
            EXPECT_GT(x.proppantConcentration_, 0.0) << "proppant reached node " << k;
            // Joint 1 is the crossing one, after the single inside joint. Exact equality is meant:
            // mixing writes the same number to the node and its joints.
            EXPECT_EQ(x.proppantConcentration_, joint(x, 1).proppantConcentration_) << "node " << k;
        }
    }
}

// The node values the transport leaves are what the state file keeps: a
// restored network has them and saves the same bytes.
TEST_F(WellboreProppant, transportedValuesAreSavedAndRestoredExactly) {
    FluidBorehole& w =
        well(0.05, 0.2, 0.0, {N(0.1).flow(0.01).with({J(0.2, 0.0, 0.0)}), N(0.1).flow(0.004).with({J(0.3, 0.0, 0.0)})});
    // These rounds bring proppant into node 1, which starts empty. Without that, the extra
    // transport below would have nothing to carry on to node 2, and its increment would be zero.
    for (int step = 0; step < 3; ++step) {
        container->transportProppant(1.0);
        container->mixWithClusters();
    }
    container->transportProppant(1.0); // increments pending

    // The second Archive argument is true for writing here and false for reading below. The
    // version scope has to be alive while the container is archived.
    auto save = [this](FluidBHContainer& c) {
        StateVersion::Scope version(StateVersion::current);
        std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
        Archive ar(&ss, true, true, false);
        c.archive(ar, lattice->clusters());
        return ss.str();
    };
    const std::string bytes = save(*container);
    FluidBHContainer back(0.0);
    {
        // The inner block ends this version scope and the reading archive before save() opens its
        // own.
        StateVersion::Scope version(StateVersion::current);
        std::stringstream ss(bytes, std::ios::in | std::ios::out | std::ios::binary);
        Archive ar(&ss, false, true, false);
        back.archive(ar, lattice->clusters());
    }
    EXPECT_EQ(bytes, save(back));
    const FluidBorehole& r = back.borehole(0);
    for (int i = 0; i < w.nodeCount(); ++i) {
        // Compared exactly, head included, since a saved value must come back bit for bit.
        EXPECT_EQ(w.node(i).proppantConcentration_, r.node(i).proppantConcentration_) << i;
        EXPECT_EQ(w.node(i).proppantIncrement_, r.node(i).proppantIncrement_) << i;
        EXPECT_EQ(w.node(i).volume_, r.node(i).volume_) << i;
    }
    EXPECT_NE(0.0, r.node(2).proppantIncrement_) << "a pending increment is kept";
}

// The joints have equal volumes, so the expected 0.3 is simply the mean of 0.2 and 0.4, in place
// of the node's 0.9. The pending increment is cleared too.
TEST_F(WellboreProppant, aRebuildOfTheNetworkResetsTheNodesFromTheirClusters) {
    FluidBorehole& w =
        well(0.05, 0.2, 0.0, {N(0.1).conc(0.9).incs(0.1, 0.0).with({J(0.1, 0.2, 0.0), J(0.1, 0.4, 0.0)})});
    ModelCarryOver(global).recreateBoreholeNodes();
    EXPECT_NEAR(0.3, w.node(1).proppantConcentration_, 1e-15);
    EXPECT_EQ(0.0, w.node(1).proppantIncrement_);
    ASSERT_FALSE(output.calls.empty());
    // Only the first and the last progress call are fixed: the title with code -1, then code 101.
    // Calls in between are free to change.
    EXPECT_EQ(std::make_pair(-1, QStringLiteral("Recreating borehole nodes")), output.calls.front());
    EXPECT_EQ(101, output.calls.back().first);

    // Without a fluid network the nodes are left alone.
    w.node(1).proppantConcentration_ = 0.9;
    // The cast gives the null pointer a FluidJoint type. The container is a separate object, so
    // the well can still be read afterwards; a reset would have put the node back to 0.3.
    global.adoptFluidNetwork(static_cast<FluidJoint*>(nullptr));
    network = nullptr;
    ModelCarryOver(global).recreateBoreholeNodes();
    EXPECT_EQ(0.9, w.node(1).proppantConcentration_);
}
