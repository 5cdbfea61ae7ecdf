/*
 * Checks how BoreholeFlowSetup turns a model's wells into chains of flow nodes bound to the
 * perforation clusters of a lattice. The fixture supplies a Global with a lattice, a fluid network
 * and a fluid table; a test then adds clusters with their springs, fills in the wells and runs
 * setupBoreholes. Clusters have to exist before that call, because a well location is matched to a
 * cluster by its position. The results are read from the returned network, from the joints,
 * springs and nodes the clusters claimed, and from the warnings recorded by the output object that
 * Global was given.
 */
#include "WarningOutputSupport.h"
#include "cycle/LatticeParts.h"

#include "assembly/Global.h"
#include "assembly/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/BoreholeFlowSetup.h"
#include "fluid/Clust.h"
#include "fluid/FJoint.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBHSegment.h"
#include "fluid/FluidBorehole.h"
#include "fluid/FluidJoint.h"
#include "fluid/PerforationClusters.h"
#include "mechanics/ResetServices.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace morvellattice;
using fluidtest::RecordingOutput;

namespace {

// Origins are taken as given, not as offsets from the start. When the segment is the first of a
// well, its start is where the well head stands.
Segment clusterSegment(const std::vector<DVect3>& origins, const DVect3& start = {0, 0, 0}) {
    Segment s;
    s.type = Segment::ClusterSegment;
    s.start = start;
    s.end = start + DVect3(100, 0, 0);
    for (const DVect3& o : origins) {
        ClusterSpecification c;
        c.originEast = o.x();
        c.originNorth = o.y();
        c.originUp = o.z();
        s.clusters.push_back(c);
    }
    return s;
}

// The pressure goes into pipingRate, which the setup reads as the head pressure in Pa. Zero for
// both pressure and rate leaves the well without a drive unless a test adds a schedule.
HfBorehole well(const QString& name, double pressure, double rate, std::vector<Segment> segments) {
    HfBorehole w;
    w.name = name;
    w.radius = 0.1;
    w.pipingRate = pressure;
    w.injectionRate = rate;
    w.segments = std::move(segments);
    return w;
}

class BoreholeFlowSetupTest : public ::testing::Test {
protected:
    BoreholeFlowSetupTest() {
        // The raw pointers are handed to global through the adopt calls and are not deleted here;
        // the members only give the tests short access.
        lattice = newLattice(nullptr);
        global.adoptLattice(lattice);
        network = new FluidJoint;
        global.adoptFluidNetwork(network);
        global.mechanics().gravity = 9.81;
        // Becomes 1e6 Pa, the reference stress subtracted in the expected pressures.
        model.overrideMinStressReference = 1.0; // MPa
        model.proppant.particleDensity = 2650.0;
        FluidProperty water;
        water.density = 1000.0;
        water.viscosity = 0.001;
        model.fluids["Water"] = water;
        model.fluid.fluidType = "Water";
        // The fluid has to be in the model and selected before this call, which refuses a fluid
        // type it cannot find. The setup later takes the density from the current fluid of this
        // table.
        network->buildFluidTable(model);
    }

    // A spring between two new nodes, with a fluid joint when wet. The joint
    // starts dry, at a pressure of its own, held and injected into, so that
    // the cluster's start values show.
    SpringML* spring(bool wet) {
        // Every spring gets its own two nodes, so a mark on one spring's ends cannot come from a
        // neighbour. After both pushes they sit at nodeCount - 2 and nodeCount - 1.
        lattice->nodeArray().push_back(new Node);
        lattice->nodeArray().push_back(new Node);
        auto* s = new SpringML;
        // Ids start at 1: the count is read before the spring is added.
        s->id_ = lattice->springCount() + 1;
        s->setEnd1(lattice->nodeCount() - 2);
        s->setEnd2(lattice->nodeCount() - 1);
        if (wet) {
            auto* j = new FJoint(network->nextFJointSeq());
            network->fjoints_.push_back(j);
            // Spring and joint are linked in both directions; the tests reach the joint of a
            // claimed spring through getFluidElement.
            j->setSpring(s);
            s->setFluidElement(j);
            j->pressure_ = -7.0;
            j->pressureFree_ = false;
            j->injectionRate_ = 5.0;
        }
        lattice->springs().push_back(s);
        return s;
    }

    // A spherical cluster with its printable key "w-s-c" (1-based) and the
    // springs it claimed.
    Clust& cluster(int well, int segment, int index, const DVect3& centre, int32_t kind, int wetInside,
                   int dryInside = 0, int wetCrossing = 0) {
        Clust& c = *lattice->perforationClusters().addCluster(nullptr, centre, 0.5, Lattice::nextClusterId(), false, 0,
                                                              0.0, 0.0, 0.0, kind, 0, DVect3(), DVect3(), QString());
        // The indexes are stored from 0, while the key in messages counts from 1.
        c.wellIndex_ = well - 1;
        c.segmentIndex_ = segment - 1;
        c.clusterIndex_ = index - 1;
        for (int i = 0; i < wetInside; ++i)
            c.claim(*spring(true), false);
        // Claimed like the wet ones but without a joint, so these springs count for the cluster's
        // springs and not for its fluid joints.
        for (int i = 0; i < dryInside; ++i)
            c.claim(*spring(false), false);
        // The second argument of claim files the spring as crossing the cluster's boundary, in
        // springsIntersect instead of springsIn.
        for (int i = 0; i < wetCrossing; ++i)
            c.claim(*spring(true), true);
        return c;
    }

    // The casts are valid because the springs and joints in these tests are created by spring() as
    // SpringML and FJoint.
    static SpringML* springOf(ISpring* s) { return static_cast<SpringML*>(s); }
    static FJoint* jointOf(IFJoint* j) { return static_cast<FJoint*>(j); }
    Node& end1(const SpringML* s) { return lattice->nodeAt(s->end1()); }
    Node& end2(const SpringML* s) { return lattice->nodeAt(s->end2()); }

    // Declared before global, which takes its address: members are built in this order and
    // destroyed in reverse, so the output outlives global.
    RecordingOutput output;
    Global global{&output};
    Lattice* lattice = nullptr;
    FluidJoint* network = nullptr;
    ModelData model;
};

} // namespace

TEST_F(BoreholeFlowSetupTest, injectingWellsBecomeChainsOfClusterNodes) {
    Clust& a = cluster(1, 1, 1, {10, 0, -5}, Clust::ClusterRecord, 3);
    Clust& b = cluster(1, 1, 3, {20, 0, -5}, Clust::ClusterRecord, 3);
    // An open hole is located at the middle of its segment: the one from 40 to 50 below gives 45.
    // It has only crossing joints, 11 of them, enough to avoid a warning.
    Clust& c = cluster(1, 2, 1, {45, 0, -5}, Clust::OpenHole, 0, 0, 11);
    Clust& d = cluster(4, 1, 1, {0, 0, -10}, Clust::ClusterRecord, 3);

    Segment openHole;
    openHole.type = Segment::OpenHole;
    openHole.start = {40, 0, -5};
    openHole.end = {50, 0, -5};
    HfBorehole scheduled = well("W5", 0, 0, {clusterSegment({}, {7, 7, 7})});
    // Three default rows are the only drive of this well; its pressure and rate are zero.
    scheduled.injectionRates.resize(3);
    model.boreholes = {
        // same point twice (one node), a point in no cluster (skipped), then B
        well("W1", 2e6, 0, {clusterSegment({{10, 0, -5}, {10, 0, -5}, {30, 0, -5}, {20, 0, -5}}), openHole}),
        well("W2", 2e6, 0, {clusterSegment({{10, 0, -5}})}), // radius 0 below
        well("W3", 0, 0, {clusterSegment({{10, 0, -5}})}),   // nothing drives it
        well("W4", 0, 0.05, {clusterSegment({{0, 0, -10}})}),
        scheduled,
    };
    // W2 has a pressure but no radius and W3 a radius but no drive, so three of the five wells
    // remain.
    model.boreholes[1].radius = 0.0;

    // This local hides the fixture's fluid joint network of the same name for the rest of the
    // test.
    FluidBHContainer* network = BoreholeFlowSetup(global).setupBoreholes(&model);
    ASSERT_NE(nullptr, network);
    EXPECT_EQ(network, global.boreholeNetwork());
    ASSERT_EQ(3, network->getNumberBoreholes());
    // The expected gradient uses 9.8, whereas the cluster pressures below use the 9.81 set in the
    // fixture.
    EXPECT_DOUBLE_EQ(1000.0 * 9.8, network->fluidPressureGradient_) << "from the current fluid's density";

    const FluidBorehole& w1 = network->borehole(0);
    EXPECT_EQ("W1", w1.name());
    // The head plus one node each for A, B and C; the repeated point and the point at 30 add none.
    ASSERT_EQ(4, w1.nodeCount());
    ASSERT_EQ(3, w1.segmentCount_);
    const FluidBHNode& head = w1.node(0);
    EXPECT_FALSE(head.rateControlled_);
    EXPECT_EQ(2e6 - 1e6, head.pressureBoundary_) << "less the reference stress";
    EXPECT_EQ(nullptr, head.cluster_);
    EXPECT_EQ(DVect3(0, 0, 0), head.position_);

    // p = (head z - z) g rho + P - reference stress
    const double p = 5.0 * 9.81 * 1000.0 + 2e6 - 1e6;
    struct Expect {
        Clust* cluster;
        DVect3 position;
    };
    const Expect along[] = {{&a, {10, 0, -5}}, {&b, {20, 0, -5}}, {&c, {45, 0, -5}}};
    for (int i = 1; i < 4; ++i) {
        const FluidBHNode& n = w1.node(i);
        const Expect& e = along[i - 1];
        EXPECT_EQ(e.cluster, n.cluster_) << i;
        EXPECT_EQ(e.position, n.position_) << i;
        EXPECT_TRUE(n.rateControlled_) << i;
        // The node's boundary value is the start pressure less the reference stress once more:
        // 1049050 - 1000000 = 49050 Pa.
        EXPECT_DOUBLE_EQ(p - 1e6, n.pressureBoundary_) << i;
        // Segment i - 1 runs from node i - 1 to node i, so the chain has one segment fewer than
        // nodes. The links are compared by address, since they must point at the borehole's own
        // nodes.
        EXPECT_EQ(&w1.node(i - 1), w1.segment(i - 1).node1_) << i;
        EXPECT_EQ(&n, w1.segment(i - 1).node2_) << i;
    }
    EXPECT_EQ(4, w1.node(3).id_);

    // Skipped wells leave no gap, so the fourth well of the model is borehole 1.
    const FluidBorehole& w4 = network->borehole(1);
    EXPECT_EQ("W4", w4.name());
    ASSERT_EQ(2, w4.nodeCount());
    EXPECT_TRUE(w4.node(0).rateControlled_);
    EXPECT_EQ(0.05, w4.node(0).fixedRate_);
    EXPECT_EQ(&d, w4.node(1).cluster_);
    // 98100 Pa of fluid column less the reference stress twice, which gives -1901900; a negative
    // value is expected here.
    EXPECT_DOUBLE_EQ(10.0 * 9.81 * 1000.0 - 2e6, w4.node(1).pressureBoundary_); // no head pressure
    EXPECT_EQ(1, w4.node(0).id_) << "ids count within each borehole";

    const FluidBorehole& w5 = network->borehole(2);
    // Without any location the well still gets its head node, placed at the start of its first
    // segment.
    ASSERT_EQ(1, w5.nodeCount());
    ASSERT_NE(nullptr, w5.node(0).schedule_);
    EXPECT_EQ(3u, w5.node(0).schedule_->size()) << "rows in SI";
    EXPECT_EQ(DVect3(7, 7, 7), w5.node(0).position_);

    // The closing flow initialisation activated the clusters of the
    // unscheduled wells; every cluster had enough elements.
    EXPECT_EQ(3, w1.activeNodeCount_);
    EXPECT_TRUE(a.active_ && b.active_ && c.active_ && d.active_);
    EXPECT_EQ(0.05, w4.node(1).clusterRate_) << "the one cluster takes the whole rate";
    EXPECT_TRUE(output.warnings.empty());
}

TEST_F(BoreholeFlowSetupTest, aWellLocationFindsTheClusterCentredThereBeforeOneWhoseRegionHoldsIt) {
    // An open hole around a cluster record: the record's own location must
    // reach the record, a point off every centre the first region holding it.
    Clust& hole = cluster(1, 1, 1, {10, 0, -5}, Clust::OpenHole, 0, 0, 11);
    // Reaches from 5 to 15 along x, so it also holds the record's centre at 12.
    hole.radius_ = 5.0;
    Clust& record = cluster(1, 2, 1, {12, 0, -5}, Clust::ClusterRecord, 3);
    EXPECT_EQ(&record, lattice->perforationClusters().findCluster(DVect3(12, 0, -5)));
    // Off both centres, so the search falls back to regions, and the hole was added first.
    EXPECT_EQ(&hole, lattice->perforationClusters().findCluster(DVect3(12.5, 0, -5)));
    EXPECT_EQ(&hole, lattice->perforationClusters().findCluster(DVect3(10, 0, -5)));
    EXPECT_EQ(nullptr, lattice->perforationClusters().findCluster(DVect3(20, 0, -5)));
}

TEST_F(BoreholeFlowSetupTest, wellsWithoutRadiusOrDriveGetNoFlowBorehole) {
    struct Case {
        double radius, pressure, rate;
        bool schedule, qualifies;
    };
    // Each row gives radius, pressure, rate, schedule and the expected outcome. A zero radius
    // rules the well out even with every drive present; otherwise one drive is enough. The last
    // row shows that the radius is compared with zero only, as a negative one still qualifies.
    const Case cases[] = {
        {0.0, 2e6, 0.1, true, false}, {0.1, 0.0, 0.0, false, false}, {0.1, 1.0, 0.0, false, true},
        {0.1, 0.0, 0.1, false, true}, {0.1, 0.0, 0.0, true, true},   {-0.1, 1.0, 0.0, false, true},
    };
    for (const Case& c : cases) {
        // Drops the network of the previous case, so each case starts without one. The cast gives
        // the null a pointer type for the call.
        global.adoptBoreholeNetwork(static_cast<FluidBHContainer*>(nullptr));
        model.boreholes = {well("W", c.pressure, c.rate, {})};
        model.boreholes[0].radius = c.radius;
        // One default row is enough; its contents play no part in whether the well qualifies.
        if (c.schedule) model.boreholes[0].injectionRates.resize(1);
        FluidBHContainer* network = BoreholeFlowSetup(global).setupBoreholes(&model);
        EXPECT_EQ(c.qualifies, network != nullptr) << c.radius << " " << c.pressure << " " << c.rate;
        if (network) {
            EXPECT_EQ(1, network->getNumberBoreholes());
        }
    }
    EXPECT_TRUE(output.warnings.empty());
}

TEST_F(BoreholeFlowSetupTest, clusterJointsGetTheirStartValuesAndTheirEndNodesTheCluster) {
    // Asks for the springs of clusters to be made unbreakable, which the checks on the flag below
    // rely on.
    global.mechanics().keepClusterSprings = true;
    // Three wet and one dry spring inside, two wet ones crossing: six springs, but five joints.
    Clust& a = cluster(1, 1, 1, {10, 0, -5}, Clust::ClusterRecord, 3, 1, 2);
    Clust& hole = cluster(1, 2, 1, {40, 0, -5}, Clust::OpenHole, 0, 0, 12);
    Segment openHole;
    openHole.type = Segment::OpenHole;
    openHole.start = {35, 0, -5};
    openHole.end = {45, 0, -5};
    model.boreholes = {well("W1", 2e6, 0, {clusterSegment({{10, 0, -5}}), openHole})};

    BoreholeFlowSetup(global).setupBoreholes(&model);

    const double p = 5.0 * 9.81 * 1000.0 + 2e6 - 1e6;
    // The dry spring adds no joint, and inside and crossing joints are kept in separate lists.
    ASSERT_EQ(3, a.fJointsIn().size());
    ASSERT_EQ(2, a.fJointsInOut().size());
    EXPECT_EQ(3, a.globalFluidJointCount_);
    // The wet springs were claimed first, so spring i and joint i correspond for the first three.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(springOf(a.springsIn()[i])->getFluidElement(), jointOf(a.fJointsIn()[i])) << i;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(springOf(a.springsIntersect()[i])->getFluidElement(), jointOf(a.fJointsInOut()[i])) << i;
    for (IFJoint* reader : a.fJointsIn() + a.fJointsInOut()) {
        const FJoint& j = *jointOf(reader);
        // These replace the values spring() gave the joint: pressure -7, a held pressure and an
        // injection of 5.
        EXPECT_EQ(1.0, j.saturation_);
        EXPECT_DOUBLE_EQ(p, j.pressure_);
        EXPECT_TRUE(j.pressureFree_);
        EXPECT_EQ(0.0, j.injectionRate_);
    }

    for (ISpring* is : a.springsIn() + a.springsIntersect()) {
        SpringML* s = springOf(is);
        // Holds for the dry spring too; the flag goes by membership in the cluster, not by the
        // presence of a joint.
        EXPECT_TRUE(s->hasFlag(Spring::UNBREAKABLE));
        const bool wet = s->getFluidElement() != nullptr;
        for (Node* n : {&end1(s), &end2(s)}) {
            // Only the ends of a wet spring are marked and linked to the cluster. The dry spring's
            // own nodes stay at 0 and null.
            EXPECT_EQ(wet ? 1 : 0, n->mark_);
            EXPECT_EQ(wet ? &a : nullptr, n->boreholeLink_);
        }
    }
    // An open-hole cluster's springs are left to its own boundary handling.
    for (ISpring* is : hole.springsIntersect()) {
        SpringML* s = springOf(is);
        EXPECT_FALSE(s->hasFlag(Spring::UNBREAKABLE));
        EXPECT_EQ(0, end1(s).mark_);
        EXPECT_EQ(nullptr, end1(s).boreholeLink_);
        // Still held, as spring() left it, so the setup did not write start values to this joint.
        EXPECT_FALSE(s->getFluidElement()->pressureFree_);
    }
    EXPECT_TRUE(hole.fJointsInOut().empty());
}

TEST_F(BoreholeFlowSetupTest, springsStayBreakableUnlessClusterSpringsArePreserved) {
    // keepClusterSprings is left at its default here, and that alone must keep the flag off; the
    // joints are still gathered and counted.
    Clust& a = cluster(1, 1, 1, {10, 0, -5}, Clust::ClusterRecord, 3, 1);
    model.boreholes = {well("W1", 2e6, 0, {clusterSegment({{10, 0, -5}})})};
    BoreholeFlowSetup(global).setupBoreholes(&model);
    for (ISpring* s : a.springsIn())
        EXPECT_FALSE(springOf(s)->hasFlag(Spring::UNBREAKABLE));
    EXPECT_EQ(3, a.globalFluidJointCount_);
}

TEST_F(BoreholeFlowSetupTest, clustersWithTooFewFluidElementsAreWarnedAbout) {
    struct Case {
        int32_t kind;
        int wetInside, wetCrossing;
        bool listed;
    };
    // Kind 0 needs at least 3 inside joints, and even 20 crossing ones do not make up for having
    // 2. Kinds 1 and 2 go by the crossing joints and need more than 10, so 10 is listed and 11 is
    // not.
    const Case cases[] = {
        {0, 3, 0, false}, {0, 2, 0, true},   {0, 2, 20, true}, {0, 0, 0, true},
        {1, 0, 10, true}, {1, 0, 11, false}, {2, 0, 10, true}, {2, 0, 11, false},
    };
    for (const Case& c : cases) {
        // Warnings pile up in the fixture's output, so they are cleared to let each case count its
        // own.
        output.warnings.clear();
        global.adoptBoreholeNetwork(static_cast<FluidBHContainer*>(nullptr));
        // A fresh lattice for each case: its clusters are owned by it.
        lattice = newLattice(nullptr);
        // The fixture member was replaced just before, so cluster() and spring() below build on
        // the same lattice that global now holds.
        global.adoptLattice(lattice);
        cluster(1, 1, 1, {10, 0, -5}, c.kind, c.wetInside, 0, c.wetCrossing);
        model.boreholes = {well("W1", 2e6, 0, {clusterSegment({{10, 0, -5}})})};
        // Warned first; then the flow start cannot activate a cluster of records without inside joints.
        if (c.kind == 0 && c.wetInside == 0)
            EXPECT_THROW(BoreholeFlowSetup(global).setupBoreholes(&model), Exception);
        else
            BoreholeFlowSetup(global).setupBoreholes(&model);
        // The message reports inside joints for every kind, so an open hole listed for its 10
        // crossing joints is said to have 0.
        const QString line = QStringLiteral("has %1 internal fluid node(s)").arg(c.kind == 0 ? c.wetInside : 0);
        ASSERT_EQ(c.listed ? 1u : 0u, output.warnings.size()) << c.kind << " " << c.wetInside << " " << c.wetCrossing;
        if (c.listed) {
            EXPECT_TRUE(output.warnings[0].contains(line)) << output.warnings[0].toStdString();
        }
    }
}

TEST_F(BoreholeFlowSetupTest, oneWarningNamesEveryUnderResourcedCluster) {
    cluster(1, 1, 1, {12.5, 0.1, -5}, Clust::ClusterRecord, 2);
    cluster(1, 1, 2, {20, 0, -5}, Clust::ClusterRecord, 3);
    cluster(1, 1, 3, {30, 0, -7.25}, Clust::ClusterRecord, 0);
    Segment s = clusterSegment({{12.5, 0.1, -5}, {20, 0, -5}, {30, 0, -7.25}});
    // A stage name becomes part of the printed key, hence W1-S1-1-1 for the first cluster and
    // plain W1-1-3 for the last.
    s.clusters[0].stageName = "S1";
    model.boreholes = {well("W1", 2e6, 0, {s})};

    EXPECT_THROW(BoreholeFlowSetup(global).setupBoreholes(&model), Exception)
        << "the last cluster has no inside joint to activate";

    // The warning is on record although the setup threw: the count check comes before the
    // activation that fails. The second cluster has 3 joints and is left out of the text.
    ASSERT_EQ(1u, output.warnings.size());
    EXPECT_EQ(QStringLiteral("Invalid number of fluid nodes inside clusters\n"
                             "The following cluster(s) have less than 3 internal fluid nodes:\n"
                             "Cluster W1-S1-1-1 located at (12.5,0.1,-5) has 2 internal fluid node(s).\n"
                             "Cluster W1-1-3 located at (30,0,-7.25) has 0 internal fluid node(s).\n"
                             "\n\nNote that if you continue you may get spurious values for the cluster pressure.\n"
                             "We recommend to increase the cluster size or to create a domain with finer resolution "
                             "around the borehole and clusters.\n"),
              output.warnings[0]);
}

TEST_F(BoreholeFlowSetupTest, locationsInOneClusterShareItsJointsOnce) {
    // The head stands at the first cluster; a later location falls twice
    // into the second one, once at its centre and once off it.
    Clust& first = cluster(1, 1, 1, {0, 0, 0}, Clust::ClusterRecord, 3);
    Clust& second = cluster(1, 1, 2, {10, 0, -5}, Clust::ClusterRecord, 3);
    // The first location coincides with the head and adds no node. The other two are different
    // points, so each gets a node, though both lie in the second cluster.
    model.boreholes = {well("W1", 2e6, 0, {clusterSegment({{0, 0, 0}, {10, 0, -5}, {10.2, 0, -5}})})};

    FluidBHContainer* network = BoreholeFlowSetup(global).setupBoreholes(&model);

    const FluidBorehole& w1 = network->borehole(0);
    ASSERT_EQ(3, w1.nodeCount());
    EXPECT_EQ(&first, w1.node(0).cluster_); // the head itself is bound
    EXPECT_EQ(&second, w1.node(1).cluster_);
    EXPECT_EQ(&second, w1.node(2).cluster_);
    EXPECT_EQ(3, first.fJointsIn().size());
    // Two nodes share this cluster, yet its joints are gathered once: 3, not 6.
    EXPECT_EQ(3, second.fJointsIn().size());
    EXPECT_EQ(3, second.globalFluidJointCount_);
    EXPECT_TRUE(output.warnings.empty());
}

TEST_F(BoreholeFlowSetupTest, fieldUnitsAndGlobalCoordinatesReachEveryKindOfLocation) {
    constexpr double ft = 0.3048;
    model.useFieldUnits = true;
    // Subtracted from each location before the result is used: 110 - 100 = 10 ft, or 3.048 m.
    model.referencePoint = {100, 200, 0};     // ft
    model.overrideMinStressReference = 100.0; // psi

    Segment openHole;
    openHole.type = Segment::OpenHole;
    openHole.start = {120, 200, -10};
    openHole.end = {130, 200, -10};
    Segment tunnels;
    tunnels.type = Segment::PerforationTunnel;
    tunnels.start = {140, 200, -10};
    tunnels.end = {144, 200, -10};
    // One station every 2 ft over a length of 4 ft gives two, at 141 and 143, which are 41 and 43
    // ft from the reference point.
    tunnels.tunnelsPerLength = 0.5; // per ft: stations 1 ft and 3 ft from the start
    tunnels.tunnelsPerPlane = 2;    // only the first tunnel of a station is a location
    tunnels.tunnelLength = 1.0;
    tunnels.zedEredActive = true; // inclined tunnels rooted 0.5 ft off each station, inside its cluster
    tunnels.zedEredDistance = 0.5;
    tunnels.zedEredAngle = 45.0;
    HfBorehole w = well("W1", 1000.0, 0, {clusterSegment({{110, 200, -10}}, {100, 200, 0}), openHole, tunnels});
    w.radius = 4.0; // in
    w.usesGlobalCoordinate = true;
    model.boreholes = {w};

    // Order along the well: the cluster, the middle of the open hole (125 - 100 = 25 ft), then the
    // two tunnel stations.
    const DVect3 expected[] = {
        {10 * ft, 0, -10 * ft}, {25 * ft, 0, -10 * ft}, {41 * ft, 0, -10 * ft}, {43 * ft, 0, -10 * ft}};
    const int32_t kinds[] = {Clust::ClusterRecord, Clust::OpenHole, Clust::PerforationTunnel, Clust::PerforationTunnel};
    std::vector<Clust*> clusters;
    for (int i = 0; i < 4; ++i) {
        // 3 inside and 11 crossing joints satisfy the minimum for each kind of cluster.
        clusters.push_back(&cluster(1, i + 1, 1, expected[i], kinds[i], 3, 0, 11));
        // Wide enough for a tunnel root 0.5 ft = 0.1524 m off its station, and under half of the
        // 0.6096 m between the stations, so their clusters do not overlap.
        clusters.back()->radius_ = 0.2;
    }

    FluidBHContainer* network = BoreholeFlowSetup(global).setupBoreholes(&model);

    const FluidBorehole& w1 = network->borehole(0);
    ASSERT_EQ(5, w1.nodeCount());
    EXPECT_NEAR(0.0, w1.node(0).position_.mag(), 1e-12);
    // Pressure and reference stress are both in psi: 900 psi at 6894.757 Pa each.
    EXPECT_DOUBLE_EQ((1000.0 - 100.0) * 6894.757, w1.node(0).pressureBoundary_);
    const double p = 10 * ft * 9.81 * 1000.0 + 1000.0 * 6894.757 - 100.0 * 6894.757;
    for (int i = 1; i < 5; ++i) {
        // Compared by distance, because the conversion from feet can leave rounding differences
        // that an exact comparison would reject.
        const DVect3 d = w1.node(i).position_ - expected[i - 1];
        EXPECT_NEAR(0.0, d.mag(), 1e-9) << i;
        EXPECT_NEAR(p - 100.0 * 6894.757, w1.node(i).pressureBoundary_, 1e-6) << i;
        EXPECT_EQ(clusters[size_t(i - 1)], w1.node(i).cluster_) << i;
    }
}

TEST_F(BoreholeFlowSetupTest, refusesBadInputWithoutChangingClusters) {
    EXPECT_THROW(BoreholeFlowSetup(global).setupBoreholes(nullptr), Exception);

    Clust& a = cluster(1, 1, 1, {10, 0, -5}, Clust::ClusterRecord, 3);
    // The bad spring is the last of three, so a setup that checked while it worked would already
    // have changed the first two.
    springOf(a.springsIn_[2])->setEnd2(lattice->nodeCount() + 5); // names a node past the lattice
    model.boreholes = {well("W1", 2e6, 0, {clusterSegment({{10, 0, -5}})})};
    try {
        BoreholeFlowSetup(global).setupBoreholes(&model);
        FAIL() << "a spring outside the lattice was accepted";
    } catch (const Exception& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("outside the lattice")) << e.what();
    }
    // No joint gathered and no node marked on the first spring: the whole list is checked before
    // anything is written.
    EXPECT_TRUE(a.fJointsIn().isEmpty());
    EXPECT_EQ(0, end1(springOf(a.springsIn_[0])).mark_);

    // A null entry is refused the same way when the marking step is called directly.
    a.springsIn_[2] = nullptr;
    EXPECT_THROW(BoreholeFlowSetup(global).markClusterFluidNodes(1.0, a, a.springsIn_, false), Exception);
    EXPECT_TRUE(a.fJointsIn().isEmpty());
}

TEST_F(BoreholeFlowSetupTest, aQualifyingWellNeedsTheLatticeAndTheFluidNetwork) {
    model.boreholes = {well("W1", 2e6, 0, {clusterSegment({{10, 0, -5}})})};
    // The lattice is still present here, so the missing fluid network is the reason for the
    // refusal.
    global.adoptFluidNetwork(static_cast<FluidJoint*>(nullptr));
    EXPECT_THROW(BoreholeFlowSetup(global).setupBoreholes(&model), Exception);
    EXPECT_EQ(nullptr, global.boreholeNetwork());
    global.adoptLattice(static_cast<Lattice*>(nullptr));
    EXPECT_THROW(BoreholeFlowSetup(global).setupBoreholes(&model), Exception);

    model.boreholes[0].radius = 0.0; // nothing qualifies: nothing needed
    EXPECT_EQ(nullptr, BoreholeFlowSetup(global).setupBoreholes(&model));
}

TEST_F(BoreholeFlowSetupTest, clusterFluidNodeCountsAreRecountedFromTheInsideJoints) {
    Clust& a = cluster(1, 1, 1, {10, 0, -5}, Clust::ClusterRecord, 3, 1, 2);
    Clust& b = cluster(1, 1, 2, {20, 0, -5}, Clust::ClusterRecord, 0, 2);
    model.boreholes = {well("W1", 2e6, 0, {clusterSegment({{10, 0, -5}, {20, 0, -5}})})};
    // The call is needed for its effect on a, whose joints are gathered before the activation of b
    // throws.
    EXPECT_THROW(BoreholeFlowSetup(global).setupBoreholes(&model), Exception) << "b has no inside joint to activate";
    a.globalFluidJointCount_ = 99; // a stale count
    b.globalFluidJointCount_ = 7;

    // The recount overwrites the stored numbers instead of adding to them: 99 becomes 3 and 7
    // becomes 0, as b has only dry springs.
    lattice->resetServices().countClusterFluidNodes(lattice->clusters());
    EXPECT_EQ(3, a.globalFluidJointCount_) << "inside joints only, not the crossing ones";
    EXPECT_EQ(0, b.globalFluidJointCount_);
}
