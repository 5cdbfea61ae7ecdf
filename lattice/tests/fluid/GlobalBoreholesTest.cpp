#include "core/Global.h"
#include "core/Lattice.h"
#include "core/Node.h"
#include "core/SpringML.h"
#include "fluid/FluidBHContainer.h"
#include "fluid/FluidBHNode.h"
#include "fluid/FluidBHSegment.h"
#include "fluid/FluidBorehole.h"
#include "fluid/IBoreholeFlowServices.h"
#include "model/ModelData.h"

#include "gorsk/Exception.h"
#include "morvel/IKernelOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace morvellattice;

namespace {

// Stand-ins for the lattice's clusters and the fluid network's joints. The
// set-up handles them only as pointers and through the services, so the
// fakes travel as Clust* and FJoint* and are cast back here.
struct FakeJoint {
    double apertureFactor = -1.0;
    double pressure = 0.0;
    int active = 0;
    double value = -1.0;
};

struct FakeCluster {
    DVect3 centre;
    double radius = 0.5;
    int32_t kind = 0;
    QString index;
    std::vector<SpringML*> inside, crossing;
    std::vector<FakeJoint*> insideJoints, crossingJoints; // as registered
    int32_t insideCount = 0;
};

Clust* asClust(FakeCluster& c) { return reinterpret_cast<Clust*>(&c); }
FakeCluster& fake(const Clust& c) { return reinterpret_cast<FakeCluster&>(const_cast<Clust&>(c)); }
FakeJoint& fake(FJoint& j) { return reinterpret_cast<FakeJoint&>(j); }

class FakeServices : public IBoreholeFlowServices {
public:
    Clust* findCluster(const DVect3& point) const override {
        for (const auto& c : clusters)
            if ((point - c->centre).mag() <= c->radius) return asClust(*c);
        return nullptr;
    }
    int32_t clusterKind(const Clust& c) const override { return fake(c).kind; }
    std::vector<SpringML*> clusterSprings(const Clust& c, bool crossing) const override {
        return crossing ? fake(c).crossing : fake(c).inside;
    }
    void registerFluidJoint(Clust& c, FJoint& joint, bool crossing) override {
        FakeCluster& f = fake(c);
        if (crossing) {
            f.crossingJoints.push_back(&fake(joint));
        } else {
            f.insideJoints.push_back(&fake(joint));
            f.insideCount = int32_t(f.insideJoints.size());
        }
    }
    int32_t insideFluidJointCount(const Clust& c) const override { return fake(c).insideCount; }
    QString printableIndex(const Clust& c) const override { return fake(c).index; }
    DVect3 clusterPosition(const Clust& c, bool fieldUnits) const override {
        return fieldUnits ? fake(c).centre * 3.280839895013123 : fake(c).centre;
    }
    void setFluidJointValues(FJoint& joint, double apertureFactor, double pressure, uint8_t active,
                             double value) override {
        FakeJoint& j = fake(joint);
        j.apertureFactor = apertureFactor;
        j.pressure = pressure;
        j.active = active;
        j.value = value;
    }
    double currentFluidDensity() const override { return density; }

    double density = 1000.0;
    std::vector<std::unique_ptr<FakeCluster>> clusters;
    std::vector<std::unique_ptr<FakeJoint>> joints;
};

class RecordingOutput : public morvel::IKernelOutput {
public:
    void information(const QString&) override {}
    void warning(const QString& text) override { warnings.push_back(text); }
    void error(const QString&) override {}
    void progress(int, const QString&) override {}
    void waitNotice(const QString&) override {}
    std::vector<QString> warnings;
};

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

HfBorehole well(const QString& name, double pressure, double rate, std::vector<Segment> segments) {
    HfBorehole w;
    w.name = name;
    w.radius = 0.1;
    w.pipingRate = pressure;
    w.injectionRate = rate;
    w.segments = std::move(segments);
    return w;
}

class BoreholeFlowSetup : public ::testing::Test {
protected:
    BoreholeFlowSetup() {
        lattice = new Lattice(nullptr);
        global.adoptLattice(lattice);
        global.state.gravity = 9.81;
        model.overrideMinStressReference = 1.0; // MPa
    }

    // A spring between two new nodes, with a fluid joint when wet.
    SpringML* spring(bool wet) {
        lattice->nodes_.push_back(new Node);
        lattice->nodes_.push_back(new Node);
        auto* s = new SpringML;
        s->id_ = lattice->springCount();
        s->end1_ = lattice->nodeCount() - 2;
        s->end2_ = lattice->nodeCount() - 1;
        if (wet) {
            services.joints.push_back(std::make_unique<FakeJoint>());
            s->setFluidElement(reinterpret_cast<FJoint*>(services.joints.back().get()));
        }
        lattice->springs_.push_back(s);
        return s;
    }

    FakeCluster& cluster(const QString& index, const DVect3& centre, int32_t kind, int wetInside, int dryInside = 0,
                         int wetCrossing = 0) {
        auto c = std::make_unique<FakeCluster>();
        c->index = index;
        c->centre = centre;
        c->kind = kind;
        for (int i = 0; i < wetInside; ++i)
            c->inside.push_back(spring(true));
        for (int i = 0; i < dryInside; ++i)
            c->inside.push_back(spring(false));
        for (int i = 0; i < wetCrossing; ++i)
            c->crossing.push_back(spring(true));
        services.clusters.push_back(std::move(c));
        return *services.clusters.back();
    }

    Node& end1(const SpringML* s) { return lattice->nodeAt(s->end1_); }
    Node& end2(const SpringML* s) { return lattice->nodeAt(s->end2_); }

    RecordingOutput output;
    Global global{&output};
    Lattice* lattice = nullptr;
    FakeServices services;
    ModelData model;
};

} // namespace

TEST_F(BoreholeFlowSetup, injectingWellsBecomeChainsOfClusterNodes) {
    FakeCluster& a = cluster("1-1-1", {10, 0, -5}, 0, 3);
    FakeCluster& b = cluster("1-1-3", {20, 0, -5}, 0, 3);
    FakeCluster& c = cluster("1-2-1", {45, 0, -5}, 1, 0, 0, 11);
    FakeCluster& d = cluster("4-1-1", {0, 0, -10}, 0, 3);

    Segment openHole;
    openHole.type = Segment::OpenHole;
    openHole.start = {40, 0, -5};
    openHole.end = {50, 0, -5};
    HfBorehole scheduled = well("W5", 0, 0, {clusterSegment({}, {7, 7, 7})});
    scheduled.injectionRates.resize(3);
    model.boreholes = {
        // same point twice (one node), a point in no cluster (skipped), then B
        well("W1", 2e6, 0, {clusterSegment({{10, 0, -5}, {10, 0, -5}, {30, 0, -5}, {20, 0, -5}}), openHole}),
        well("W2", 2e6, 0, {clusterSegment({{10, 0, -5}})}), // radius 0 below
        well("W3", 0, 0, {clusterSegment({{10, 0, -5}})}),   // nothing drives it
        well("W4", 0, 0.05, {clusterSegment({{0, 0, -10}})}),
        scheduled,
    };
    model.boreholes[1].radius = 0.0;

    FluidBHContainer* network = global.setupBoreholes(&model, services);
    ASSERT_NE(nullptr, network);
    EXPECT_EQ(network, global.boreholeNetwork());
    ASSERT_EQ(3, network->getNumberBoreholes());

    const FluidBorehole& w1 = network->borehole(0);
    EXPECT_EQ("W1", w1.name());
    ASSERT_EQ(4, w1.nodeCount());
    ASSERT_EQ(3, w1.segmentCount());
    const FluidBHNode& head = w1.node(0);
    EXPECT_FALSE(head.rateControlled_);
    EXPECT_EQ(2e6, head.pressure_);
    EXPECT_EQ(nullptr, head.getKey());
    EXPECT_EQ(DVect3(0, 0, 0), head.position_);

    // p = (head z - z) g rho + P - reference stress
    const double p = 5.0 * 9.81 * 1000.0 + 2e6 - 1e6;
    struct Expect {
        FakeCluster* cluster;
        DVect3 position;
    };
    const Expect along[] = {{&a, {10, 0, -5}}, {&b, {20, 0, -5}}, {&c, {45, 0, -5}}};
    for (int i = 1; i < 4; ++i) {
        const FluidBHNode& n = w1.node(i);
        const Expect& e = along[i - 1];
        EXPECT_EQ(asClust(*e.cluster), n.getKey()) << i;
        EXPECT_EQ(e.position, n.position_) << i;
        EXPECT_EQ(e.cluster->index, n.name_) << i;
        EXPECT_TRUE(n.rateControlled_) << i;
        EXPECT_DOUBLE_EQ(p, n.pressure_) << i;
        EXPECT_EQ(&w1.node(i - 1), w1.segment(i - 1).node1_) << i;
        EXPECT_EQ(&n, w1.segment(i - 1).node2_) << i;
    }
    EXPECT_EQ(4, w1.node(3).id_);

    const FluidBorehole& w4 = network->borehole(1);
    EXPECT_EQ("W4", w4.name());
    ASSERT_EQ(2, w4.nodeCount());
    EXPECT_TRUE(w4.node(0).rateControlled_);
    EXPECT_EQ(0.05, w4.node(0).fixedRate_);
    EXPECT_EQ(asClust(d), w4.node(1).getKey());
    EXPECT_DOUBLE_EQ(10.0 * 9.81 * 1000.0 - 1e6, w4.node(1).pressure_); // no head pressure
    EXPECT_EQ(5, w4.node(0).id_);

    const FluidBorehole& w5 = network->borehole(2);
    ASSERT_EQ(1, w5.nodeCount());
    ASSERT_NE(nullptr, w5.node(0).schedule_);
    EXPECT_EQ(3u, w5.node(0).schedule_->size());
    EXPECT_EQ(DVect3(7, 7, 7), w5.node(0).position_);

    // Closing step indexed the nodes; every cluster had enough elements.
    EXPECT_EQ(7u, network->nodes_.size());
    EXPECT_EQ(4u, network->clusterNodes_.size());
    EXPECT_TRUE(output.warnings.empty());
}

TEST_F(BoreholeFlowSetup, wellsWithoutRadiusOrDriveGetNoFlowBorehole) {
    struct Case {
        double radius, pressure, rate;
        bool schedule, qualifies;
    };
    const Case cases[] = {
        {0.0, 2e6, 0.1, true, false}, {0.1, 0.0, 0.0, false, false}, {0.1, 1.0, 0.0, false, true},
        {0.1, 0.0, 0.1, false, true}, {0.1, 0.0, 0.0, true, true},   {-0.1, 1.0, 0.0, false, true},
    };
    for (const Case& c : cases) {
        global.adoptBoreholeNetwork(static_cast<FluidBHContainer*>(nullptr));
        model.boreholes = {well("W", c.pressure, c.rate, {})};
        model.boreholes[0].radius = c.radius;
        if (c.schedule) model.boreholes[0].injectionRates.resize(1);
        FluidBHContainer* network = global.setupBoreholes(&model, services);
        EXPECT_EQ(c.qualifies, network != nullptr) << c.radius << " " << c.pressure << " " << c.rate;
        if (network) {
            EXPECT_EQ(1, network->getNumberBoreholes());
        }
    }
    EXPECT_TRUE(output.warnings.empty());
}

TEST_F(BoreholeFlowSetup, clusterJointsGetTheirStartValuesAndTheirEndNodesTheCluster) {
    global.state.keepClusterSprings = true;
    FakeCluster& a = cluster("1-1-1", {10, 0, -5}, 0, 3, 1, 2);
    FakeCluster& hole = cluster("1-2-1", {40, 0, -5}, 1, 0, 0, 12);
    Segment openHole;
    openHole.type = Segment::OpenHole;
    openHole.start = {35, 0, -5};
    openHole.end = {45, 0, -5};
    model.boreholes = {well("W1", 2e6, 0, {clusterSegment({{10, 0, -5}}), openHole})};

    global.setupBoreholes(&model, services);

    const double p = 5.0 * 9.81 * 1000.0 + 2e6 - 1e6;
    ASSERT_EQ(3u, a.insideJoints.size());
    ASSERT_EQ(2u, a.crossingJoints.size());
    EXPECT_EQ(3, a.insideCount);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(reinterpret_cast<FakeJoint*>(a.inside[size_t(i)]->getFluidElement()), a.insideJoints[size_t(i)]);
    for (const auto& joint : services.joints) {
        const bool ofA =
            std::find(a.insideJoints.begin(), a.insideJoints.end(), joint.get()) != a.insideJoints.end() ||
            std::find(a.crossingJoints.begin(), a.crossingJoints.end(), joint.get()) != a.crossingJoints.end();
        if (!ofA) {
            EXPECT_EQ(0, joint->active) << "a joint of the open hole was touched";
            continue;
        }
        EXPECT_EQ(1.0, joint->apertureFactor);
        EXPECT_DOUBLE_EQ(p, joint->pressure);
        EXPECT_EQ(1, joint->active);
        EXPECT_EQ(0.0, joint->value);
    }

    std::vector<SpringML*> all = a.inside;
    all.insert(all.end(), a.crossing.begin(), a.crossing.end());
    for (SpringML* s : all) {
        EXPECT_TRUE(s->hasFlag(Spring::UNBREAKABLE));
        const bool wet = s->getFluidElement() != nullptr;
        for (Node* n : {&end1(s), &end2(s)}) {
            EXPECT_EQ(wet ? 1 : 0, n->mark_);
            EXPECT_EQ(wet ? asClust(a) : nullptr, n->boreholeLink_);
        }
    }
    // An open-hole cluster's springs are left to its own boundary handling.
    for (SpringML* s : hole.crossing) {
        EXPECT_FALSE(s->hasFlag(Spring::UNBREAKABLE));
        EXPECT_EQ(0, end1(s).mark_);
        EXPECT_EQ(nullptr, end1(s).boreholeLink_);
    }
    EXPECT_TRUE(hole.crossingJoints.empty());
}

TEST_F(BoreholeFlowSetup, springsStayBreakableUnlessClusterSpringsArePreserved) {
    FakeCluster& a = cluster("1-1-1", {10, 0, -5}, 0, 3, 1);
    model.boreholes = {well("W1", 2e6, 0, {clusterSegment({{10, 0, -5}})})};
    global.setupBoreholes(&model, services);
    for (SpringML* s : a.inside)
        EXPECT_FALSE(s->hasFlag(Spring::UNBREAKABLE));
    EXPECT_EQ(3, a.insideCount);
}

TEST_F(BoreholeFlowSetup, clustersWithTooFewFluidElementsAreWarnedAbout) {
    struct Case {
        int32_t kind;
        int wetInside, wetCrossing;
        bool listed;
    };
    const Case cases[] = {
        {0, 3, 0, false}, {0, 2, 0, true},   {0, 2, 20, true}, {0, 0, 0, true},
        {1, 0, 10, true}, {1, 0, 11, false}, {2, 0, 10, true}, {2, 0, 11, false},
    };
    for (const Case& c : cases) {
        output.warnings.clear();
        services.clusters.clear();
        global.adoptBoreholeNetwork(static_cast<FluidBHContainer*>(nullptr));
        cluster("1-1-1", {10, 0, -5}, c.kind, c.wetInside, 0, c.wetCrossing);
        model.boreholes = {well("W1", 2e6, 0, {clusterSegment({{10, 0, -5}})})};
        global.setupBoreholes(&model, services);
        const QString line = QStringLiteral("has %1 internal fluid node(s)").arg(c.kind == 0 ? c.wetInside : 0);
        ASSERT_EQ(c.listed ? 1u : 0u, output.warnings.size()) << c.kind << " " << c.wetInside << " " << c.wetCrossing;
        if (c.listed) {
            EXPECT_TRUE(output.warnings[0].contains(line)) << output.warnings[0].toStdString();
        }
    }
}

TEST_F(BoreholeFlowSetup, oneWarningNamesEveryUnderResourcedCluster) {
    cluster("1-1-1", {12.5, 0.1, -5}, 0, 2);
    cluster("1-1-2", {20, 0, -5}, 0, 3);
    cluster("1-1-3", {30, 0, -7.25}, 0, 0);
    Segment s = clusterSegment({{12.5, 0, -5}, {20, 0, -5}, {30, 0, -7.25}});
    s.clusters[0].stageName = "S1";
    model.boreholes = {well("W1", 2e6, 0, {s})};

    global.setupBoreholes(&model, services);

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

TEST_F(BoreholeFlowSetup, locationsInOneClusterShareItsJointsOnce) {
    // The head stands inside the first cluster; a later location of another
    // cluster falls twice into the second one at different points.
    FakeCluster& first = cluster("1-1-1", {0, 0, 0}, 0, 3);
    FakeCluster& second = cluster("1-1-2", {10, 0, -5}, 0, 3);
    model.boreholes = {well("W1", 2e6, 0, {clusterSegment({{0, 0, 0}, {10, 0, -5}, {10.2, 0, -5}})})};

    FluidBHContainer* network = global.setupBoreholes(&model, services);

    const FluidBorehole& w1 = network->borehole(0);
    ASSERT_EQ(3, w1.nodeCount());
    EXPECT_EQ(asClust(first), w1.node(0).getKey()); // the head itself is bound
    EXPECT_EQ(asClust(second), w1.node(1).getKey());
    EXPECT_EQ(asClust(second), w1.node(2).getKey());
    EXPECT_EQ(3u, first.insideJoints.size());
    EXPECT_EQ(3u, second.insideJoints.size());
    EXPECT_EQ(3, second.insideCount);
    EXPECT_TRUE(output.warnings.empty());
}

TEST_F(BoreholeFlowSetup, fieldUnitsAndGlobalCoordinatesReachEveryKindOfLocation) {
    constexpr double ft = 0.3048;
    model.useFieldUnits = true;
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

    const DVect3 expected[] = {
        {10 * ft, 0, -10 * ft}, {25 * ft, 0, -10 * ft}, {41 * ft, 0, -10 * ft}, {43 * ft, 0, -10 * ft}};
    const int32_t kinds[] = {0, 1, 2, 2};
    for (int i = 0; i < 4; ++i)
        cluster(QStringLiteral("1-%1-1").arg(i + 1), expected[i], kinds[i], 3, 0, 11).radius = 0.2;

    FluidBHContainer* network = global.setupBoreholes(&model, services);

    const FluidBorehole& w1 = network->borehole(0);
    ASSERT_EQ(5, w1.nodeCount());
    EXPECT_NEAR(0.0, w1.node(0).position_.mag(), 1e-12);
    EXPECT_DOUBLE_EQ(1000.0 * 6894.757, w1.node(0).pressure_);
    const double p = 10 * ft * 9.81 * 1000.0 + 1000.0 * 6894.757 - 100.0 * 6894.757;
    for (int i = 1; i < 5; ++i) {
        const DVect3 d = w1.node(i).position_ - expected[i - 1];
        EXPECT_NEAR(0.0, d.mag(), 1e-9) << i;
        EXPECT_NEAR(p, w1.node(i).pressure_, 1e-6) << i;
        EXPECT_EQ(asClust(*services.clusters[size_t(i - 1)]), w1.node(i).getKey()) << i;
    }
}

TEST_F(BoreholeFlowSetup, refusesBadInputWithoutChangingClusters) {
    EXPECT_THROW(global.setupBoreholes(nullptr, services), Exception);

    FakeCluster& a = cluster("1-1-1", {10, 0, -5}, 0, 3);
    a.inside[2]->end2_ = lattice->nodeCount() + 5; // names a node past the lattice
    model.boreholes = {well("W1", 2e6, 0, {clusterSegment({{10, 0, -5}})})};
    try {
        global.setupBoreholes(&model, services);
        FAIL() << "a spring outside the lattice was accepted";
    } catch (const Exception& e) {
        EXPECT_NE(std::string::npos, std::string(e.what()).find("outside the lattice")) << e.what();
    }
    EXPECT_TRUE(a.insideJoints.empty());
    EXPECT_EQ(0, end1(a.inside[0]).mark_);

    a.inside[2] = nullptr;
    EXPECT_THROW(global.markClusterFluidNodes(1.0, *asClust(a), a.inside, false, services), Exception);
    EXPECT_TRUE(a.insideJoints.empty());
}
