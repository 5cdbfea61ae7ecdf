/*
 * Builds small lattices, runs markClusters on boreholes described in the model, and checks which
 * clusters appear and which springs and nodes they claim. Each test fills in wells, segments and
 * cluster records first, then marks, then reads results from the lattice, from the input model
 * (ids are written back into it) and from the recorded progress output. Geometry is checked on a
 * cube of nodes against point tests written here independently, while exact boundaries and joint
 * filters use a few hand-placed nodes. Failures are compared as exception text, and the cluster
 * list can still be read after a failed run.
 */
#include "ClusterTestSupport.h"

#include "core/JointProp.h"
#include "fluid/PerforationClusters.h"
#include "model/PerfTunnelDesign.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace clustertest;

namespace {

// These are masks, not bit numbers, so they can be ANDed with a node's state or compared with the
// whole word. The hand-placed tests compare the whole word, so a stray extra bit fails there too.
constexpr uint64_t inside = Node::bit(Node::InCluster);
constexpr uint64_t boundary = Node::bit(Node::ClusterBoundary);
constexpr uint64_t wall = Node::bit(24);

// Turns both outcomes into one string, so a test can compare success and failure in the same
// EXPECT_EQ. Only Exception is caught; anything else passes through to the test framework and
// fails the test there.
std::string failureOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.what();
    }
    return "no exception";
}

// Where a point lies with respect to a region: 0 outside, 1 inside.
using Region = std::function<int(const DVect3&)>;

// Independent frustum test: radius r1 at a falling linearly to r2 at b,
// strictly between the end planes.
Region frustum(const DVect3& a, const DVect3& b, double r1, double r2) {
    // Captures by value because the returned function outlives the parameters it was made from.
    return [=](const DVect3& p) {
        const double length = (b - a).mag();
        const DVect3 u = (b - a) / length;
        // t is the distance of p along the axis from a, and r the radius at that distance. For the
        // open hole below, 0.8 falling to 0.4 over a length of 2, a point halfway has t = 1 and r
        // = 0.8 - 0.4 * 1 / 2 = 0.6.
        const double t = (p - a).dot(u);
        // Written as a negated range so that a NaN t also counts as outside.
        if (!(t > 0.0 && t < length)) return 0;
        const double r = r1 + (r2 - r1) * t / length;
        return (p - a - u * t).mag() < r ? 1 : 0;
    };
}

// The comparison is strict, as in the frustum, so a point exactly at the radius gives 0.
Region sphere(const DVect3& c, double r) {
    return [=](const DVect3& p) { return (p - c).mag() < r ? 1 : 0; };
}

// What a cluster over region must hold in the cube: every spring with both
// ends inside (and nothing else) in springsIn, every spring with one end
// inside in springsIntersect; inside ends carry bit 37, outside ends of
// crossing springs bit 38 (and the wall bit 24 for a frustum), no other
// node any of these bits.
void expectClaims(const CubeLattice& cube, const Clust& cluster, const Region& region, bool frustumWall) {
    Pairs in, crossing;
    std::set<int64_t> insideNodes, outsideNodes;
    for (const SpringML* s : cube.lattice->springs()) {
        // The sum of the two results sorts the spring: 0 is not claimed, 1 crosses the surface, 2
        // lies inside. Only the ends count, so a spring that cuts through the region with both
        // ends outside must stay unclaimed.
        const int a = region(cube.at(s->end1()));
        const int b = region(cube.at(s->end2()));
        if (a + b == 0) continue;
        (a + b == 2 ? in : crossing).emplace(s->end1(), s->end2());
        (a ? insideNodes : outsideNodes).insert(s->end1());
        (b ? insideNodes : outsideNodes).insert(s->end2());
    }
    // Without these two checks a region that misses the lattice would pass, as empty lists equal
    // empty lists. A failing ASSERT leaves only this helper, not the test that called it.
    ASSERT_FALSE(in.empty());
    ASSERT_FALSE(crossing.empty());
    EXPECT_EQ(pairsOf(cluster.springsIn()), in);
    EXPECT_EQ(pairsOf(cluster.springsIntersect()), crossing);
    // Goes over all nodes, not just the claimed ones, so that missing marks and marks on the wrong
    // node both fail. Node ids serve as indices into nodeArray here.
    for (int64_t i = 0; i < cube.lattice->nodeCount(); ++i) {
        const uint64_t s = cube.lattice->nodeArray()[size_t(i)]->state();
        EXPECT_EQ((s & inside) != 0, insideNodes.count(i) == 1) << "node " << i;
        EXPECT_EQ((s & boundary) != 0, outsideNodes.count(i) == 1) << "node " << i;
        EXPECT_EQ((s & wall) != 0, frustumWall && outsideNodes.count(i) == 1) << "node " << i;
    }
    // Each inside spring must also lead back to its cluster through its data part, so the link is
    // checked in both directions.
    for (const ISpring* s : cluster.springsIn())
        EXPECT_EQ(Clust::ofSpring(s->spring()->dataPart("test")), &cluster);
    // Claimed in spring id order, so that the lists do not depend on memory addresses.
    for (const QVector<ISpring*>* list : {&cluster.springsIn(), &cluster.springsIntersect()})
        for (int i = 1; i < list->size(); ++i)
            EXPECT_LT((*list)[i - 1]->id(), (*list)[i]->id());
}

} // namespace

// Each cluster kind claims exactly the springs of its region, found through
// the spring cells, whatever the candidate margin.
TEST(ClusterMarking, regionsClaimTheirInsideAndCrossingSprings) {
    const DVect3 c(-2, 0, -2);
    // One row per way of describing a region: the input for the segment, then the region and the
    // cluster attributes expected from it.
    struct Case {
        const char* name;
        int32_t segmentType;
        DVect3 start, end;
        std::vector<ClusterSpecification> records;
        double topRadius, bottomRadius; // open hole
        Region region;
        bool frustumWall;
        int32_t kind;
        DVect3 centre;
        double radius;
    };
    // The cylinder record has length 1.5 centred at x = -2, hence its expected ends at -2 - 0.75 =
    // -2.75 and -2 + 0.75 = -1.25. The open hole has no record: its cluster sits at the middle of
    // the segment, and the radius it reports is 0.1, which is neither of its end radii 0.8 and
    // 0.4.
    const std::vector<Case> cases = {
        {"sphere",
         Segment::ClusterSegment,
         {-4, 0, -2},
         {0, 0, -2},
         {clusterAt(c, 1.0)},
         0,
         0,
         sphere(c, 1.0),
         false,
         Clust::ClusterRecord,
         c,
         1.0},
        {"cylinder",
         Segment::ClusterSegment,
         {-4, 0, -2},
         {0, 0, -2},
         {clusterAt(c, 0.6, ClusterSpecification::Cylindrical, 1.5)},
         0,
         0,
         frustum({-2.75, 0, -2}, {-1.25, 0, -2}, 0.6, 0.6),
         true,
         Clust::ClusterRecord,
         c,
         0.6},
        {"open hole",
         Segment::OpenHole,
         {-3, 0, -2},
         {-1, 0, -2},
         {},
         0.8,
         0.4,
         frustum({-3, 0, -2}, {-1, 0, -2}, 0.8, 0.4),
         true,
         Clust::OpenHole,
         c,
         0.1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new cube for each case, since marks on nodes and claims on springs would otherwise
        // carry over into the next one.
        CubeLattice cube;
        HfBorehole& well = addWell(cube.model, k.segmentType, k.start, k.end);
        well.segments[0].clusters = k.records;
        well.segments[0].openHoleTopRadius = k.topRadius;
        well.segments[0].openHoleBottomRadius = k.bottomRadius;
        cube.lattice->perforationClusters().markClusters(cube.lattice->springCells(), cube.lattice->nodeArray(),
                                                         cube.lattice->runControl(), cube.lattice->runSettings().output,
                                                         cube.global, cube.model);

        ASSERT_EQ(cube.lattice->clusters().size(), 1u);
        const Clust& cluster = *cube.lattice->clusters()[0];
        EXPECT_EQ(cluster.kind(), k.kind);
        EXPECT_EQ(cluster.getPosition(false), k.centre);
        EXPECT_DOUBLE_EQ(cluster.radius(), k.radius);
        EXPECT_EQ(cluster.id(), 1);
        EXPECT_EQ(cluster.getPrintableIndex(), QStringLiteral("1-1-1"));
        expectClaims(cube, cluster, k.region, k.frustumWall);
    }
}

// Field units are converted on the way into the lattice: a 4 in radius becomes 0.1016 m, 1000 psi
// becomes 6894757 Pa, 10 bbl/min becomes 0.026497882 m3/s, and the cluster at x = -6.5 ft lands at
// -1.9812 m.
TEST(ClusterMarking, wellsBecomeLatticeBoreholesInSIUnits) {
    BareModel m;
    m.model.useFieldUnits = true;
    HfBorehole& w1 = addWell(m.model, Segment::ClusterSegment, {-10, 0, -5}, {0, 0, -5}, 4.0); // ft, in
    w1.pipingRate = 1000.0;                                                                    // psi
    w1.injectionRate = 10.0;                                                                   // bbl/min
    w1.segments[0].clusters = {clusterAt({-6.5, 0, -5}, 1.0)};
    addWell(m.model, 7, {-10, 5, -5}, {0, 5, -5}); // an unknown segment type adds nothing
    m.lattice->perforationClusters().markClusters(m.lattice->springCells(), m.lattice->nodeArray(),
                                                  m.lattice->runControl(), m.lattice->runSettings().output, m.global,
                                                  m.model);

    // The well with the unknown segment type gets no cluster but still becomes a borehole. id_
    // counts from 1 and wellIndex_ from 0; the model's latticeLink holds the id, so it is one more
    // than the index.
    ASSERT_EQ(m.lattice->wells().boreholes.size(), 2u);
    const Borehole& b = *m.lattice->wells().boreholes[0];
    EXPECT_DOUBLE_EQ(b.radius_, 4.0 * 0.0254);
    EXPECT_DOUBLE_EQ(b.pressure_, 1000.0 * 6894.757);
    EXPECT_DOUBLE_EQ(b.rate_, 10.0 * 0.0026497882);
    EXPECT_EQ(b.id_, 1);
    EXPECT_EQ(b.wellIndex_, 0);
    EXPECT_EQ(m.lattice->wells().boreholes[1]->id_, 2);
    EXPECT_EQ(m.lattice->wells().boreholes[1]->wellIndex_, 1);
    EXPECT_EQ(m.model.boreholes[0].latticeLink, 1);
    EXPECT_EQ(m.model.boreholes[1].latticeLink, 2);

    ASSERT_EQ(m.lattice->clusters().size(), 1u);
    const Clust& c = *m.lattice->clusters()[0];
    EXPECT_NEAR(c.position_.x(), -6.5 * 0.3048, 1e-12);
    EXPECT_NEAR(c.position_.z(), -5 * 0.3048, 1e-12);
    EXPECT_DOUBLE_EQ(c.radius(), 0.3048);
    EXPECT_EQ(c.owner_, m.lattice->wells().boreholes[0]);
    // The id of the new cluster is written back into the input record, which is how a record can
    // be matched to its cluster afterwards.
    EXPECT_EQ(m.model.boreholes[0].segments[0].clusters[0].clusterId, 1);
    EXPECT_TRUE(b.linerRecords_.isEmpty()); // no liner

    // One update per borehole.
    const std::vector<int> codes = m.output.codesOfLine("Marking nodes and springs inside clusters ...");
    // The list depends on the number of wells: two of them give the updates 0 and 50, between the
    // leading -1 and the closing 101. Adding a well to this test changes it.
    EXPECT_EQ(codes, (std::vector<int>{-1, 0, 50, 101}));
}

// Global points are shifted by the reference point first and rotated second; the other order would
// give a different position. The expected value follows from x' = x cos - y sin and y' = x sin + y
// cos, with z only shifted.
TEST(ClusterMarking, globalWellPointsAreTakenIntoTheModelFrame) {
    BareModel m;
    m.model.referencePoint = DVect3(100, 200, 10);
    m.model.azimuth = 90.0;
    HfBorehole& w = addWell(m.model, Segment::ClusterSegment, {0, 0, 0}, {1, 0, 0});
    w.usesGlobalCoordinate = true;
    w.segments[0].clusters = {clusterAt({100, 203, 8}, 0.5)};
    m.lattice->perforationClusters().markClusters(m.lattice->springCells(), m.lattice->nodeArray(),
                                                  m.lattice->runControl(), m.lattice->runSettings().output, m.global,
                                                  m.model);
    ASSERT_EQ(m.lattice->clusters().size(), 1u);
    // (0, 3, -2) from the origin, turned by the 90 degree azimuth.
    const DVect3 expected(-3, 0, -2);
    // Compared with a tolerance because the cosine of 90 degrees does not come out as exactly zero
    // in floating point.
    const DVect3 got = m.lattice->clusters()[0]->position_;
    for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(got[a], expected[a], 1e-12);
}

// The well list is not empty here, but its one borehole is default-made and has no segments.
// Marking must then leave the lattice without boreholes and the progress display untouched,
// without even a start or an end update.
TEST(ClusterMarking, aModelWithoutSegmentsMakesNothingAndReportsNothing) {
    BareModel m;
    m.model.boreholes.push_back(HfBorehole());
    m.lattice->perforationClusters().markClusters(m.lattice->springCells(), m.lattice->nodeArray(),
                                                  m.lattice->runControl(), m.lattice->runSettings().output, m.global,
                                                  m.model);
    EXPECT_TRUE(m.lattice->wells().boreholes.empty());
    EXPECT_TRUE(m.output.progressCalls.empty());
}

TEST(ClusterMarking, cancelStopsBeforeTheNextBorehole) {
    BareModel m;
    addWell(m.model, Segment::ClusterSegment, {0, 0, 0}, {1, 0, 0});
    // The callback returning false is what requests the stop. The scope object has to stay alive
    // during the call to markClusters, so it needs a name; a temporary would be gone before
    // marking starts.
    EventCheckScope cancelled([] { return false; }, *m.lattice);
    EXPECT_EQ(failureOf([&] {
                  m.lattice->perforationClusters().markClusters(m.lattice->springCells(), m.lattice->nodeArray(),
                                                                m.lattice->runControl(),
                                                                m.lattice->runSettings().output, m.global, m.model);
              }),
              "Cancel by user");
    // The stop is noticed before the first borehole is made, so nothing is left behind in the
    // lattice.
    EXPECT_TRUE(m.lattice->wells().boreholes.empty());
}

// The second round catches ids kept in a counter that outlives the lattice: its clusters would
// then start at 4 instead of 1. Within a lattice, the ids follow the order of the records.
TEST(ClusterIds, startAtOneForEveryLatticeAndFollowCreation) {
    for (int round = 0; round < 2; ++round) {
        BareModel m;
        HfBorehole& w = addWell(m.model, Segment::ClusterSegment, {-10, 0, 0}, {0, 0, 0});
        w.segments[0].clusters = {clusterAt({-9, 0, 0}, 0.5), clusterAt({-6, 0, 0}, 0.5), clusterAt({-3, 0, 0}, 0.5)};
        m.lattice->perforationClusters().markClusters(m.lattice->springCells(), m.lattice->nodeArray(),
                                                      m.lattice->runControl(), m.lattice->runSettings().output,
                                                      m.global, m.model);
        ASSERT_EQ(m.lattice->clusters().size(), 3u);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(m.lattice->clusters()[size_t(k)]->id(), k + 1);
            EXPECT_EQ(w.segments[0].clusters[size_t(k)].clusterId, k + 1);
            EXPECT_EQ(m.lattice->clusters()[size_t(k)]->getPrintableIndex(), QStringLiteral("1-1-%1").arg(k + 1));
        }
    }
}

// Clusters at the same centre are shared by clusters of the same kind only.
TEST(ClusterMarking, aClusterAtAnEarlierCentreIsReusedForTheSameKind) {
    BareModel m;
    const DVect3 p(-2.5, 0, -2);
    HfBorehole& w = addWell(m.model, Segment::ClusterSegment, {-4, 0, -2}, {0, 0, -2});
    // Same centre and same kind but different shapes: the first record makes the cylinder, and the
    // second finds that cluster instead of making a sphere.
    w.segments[0].clusters = {clusterAt(p, 0.3, ClusterSpecification::Cylindrical, 1.0), clusterAt(p, 0.3)};
    Segment tunnels;
    tunnels.type = Segment::PerforationTunnel;
    tunnels.start = {-3, 0, -2};
    tunnels.end = {-2, 0, -2}; // one station, at -2.5
    // One tunnel station per unit length on a segment of length 1 gives a single station in the
    // middle, at (-3 - 2) / 2 = -2.5, exactly on the centre of the records.
    tunnels.tunnelsPerLength = 1.0;
    tunnels.tunnelLength = 0.2;
    tunnels.tunnelRadius = 0.02;
    w.segments.push_back(tunnels);

    // The tunnel station gets a cluster of its own, which then overlaps.
    EXPECT_NE(failureOf([&] {
                  m.lattice->perforationClusters().markClusters(m.lattice->springCells(), m.lattice->nodeArray(),
                                                                m.lattice->runControl(),
                                                                m.lattice->runSettings().output, m.global, m.model);
              }).find("Unable to run simulation"),
              std::string::npos);
    // The clusters are made before the overlap is reported, so both can be examined although
    // marking ended in an exception.
    ASSERT_EQ(m.lattice->clusters().size(), 2u);
    const Clust& shared = *m.lattice->clusters()[0];
    EXPECT_EQ(shared.kind(), Clust::ClusterRecord);
    EXPECT_EQ(shared.shape_, Clust::cylinderShape); // made by the first record
    // Both records point to the one shared cluster. Reuse keeps the shape from the first record
    // but overwrites the index with that of the last.
    EXPECT_EQ(w.segments[0].clusters[0].clusterId, shared.id());
    EXPECT_EQ(w.segments[0].clusters[1].clusterId, shared.id());
    EXPECT_EQ(shared.clusterIndex_, 1); // the later record's index
    const Clust& station = *m.lattice->clusters()[1];
    EXPECT_EQ(station.kind(), Clust::PerforationTunnel);
    EXPECT_EQ(station.position_, p);
    EXPECT_EQ(station.segmentIndex_, 1);
    EXPECT_EQ(station.clusterIndex_, 0);
}

// The distance between centres is compared with the radius of a record's cluster, and a distance
// equal to the radius is accepted. Only the text of the exception tells the cases apart, so the
// labels in it are checked as well.
TEST(ClusterSpacing, clustersOfRecordsKeepOneRadiusFromEveryCluster) {
    struct Case {
        const char* name;
        DVect3 second;       // the second record's location
        bool openHoleOnTop;  // an open hole and a tunnel segment over the first record
        std::string message; // empty: accepted
    };
    // The first record is at x = -2 with radius 1. A second one at -1.5 is 0.5 away, which would
    // satisfy its own radius of 0.5 but not the first's. At -1 the distance is exactly 1 and
    // passes. In the last case the second record is 4 away and harmless; the conflict is with the
    // hole, whose middle (-3 - 1) / 2 = -2 falls on the first record.
    const std::vector<Case> cases = {
        {"half a radius apart",
         {-1.5, 0, -2},
         false,
         "Unable to run simulation: cluster W1-S5-1-1 must be at least one radius far-away from cluster "
         "W1-S6-1-2."},
        {"exactly one radius apart", {-1, 0, -2}, false, ""},
        {"open hole over a record",
         {2, 0, -2},
         true,
         "Unable to run simulation: cluster W1-S5-1-1 must be at least one radius far-away from cluster "
         "W1-OH-2-1."},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BareModel m;
        HfBorehole& w = addWell(m.model, Segment::ClusterSegment, {-4, 0, -2}, {4, 0, -2});
        w.segments[0].clusters = {clusterAt({-2, 0, -2}, 1.0), clusterAt(k.second, 0.5)};
        // The stage names become part of the labels in the message: well, stage, segment number,
        // cluster number. Records carry their own stage name, while an open hole takes it from
        // tunnelStageName. The hole is the second segment, hence W1-OH-2-1.
        w.segments[0].clusters[0].stageName = QStringLiteral("S5");
        w.segments[0].clusters[1].stageName = QStringLiteral("S6");
        if (k.openHoleOnTop) {
            Segment hole;
            hole.type = Segment::OpenHole;
            hole.start = {-3, 0, -2};
            hole.end = {-1, 0, -2};
            hole.tunnelStageName = QStringLiteral("OH");
            w.segments.push_back(hole);
        }
        EXPECT_EQ(failureOf([&] {
                      m.lattice->perforationClusters().markClusters(m.lattice->springCells(), m.lattice->nodeArray(),
                                                                    m.lattice->runControl(),
                                                                    m.lattice->runSettings().output, m.global, m.model);
                  }),
                  k.message.empty() ? "no exception" : k.message);
    }
}

TEST(ClusterSpacing, openHolesAndTunnelsMayOverlapEachOther) {
    BareModel m;
    HfBorehole& w = addWell(m.model, Segment::OpenHole, {-3, 0, -2}, {-1, 0, -2});
    Segment tunnels;
    tunnels.type = Segment::PerforationTunnel;
    tunnels.start = {-3, 0, -2};
    tunnels.end = {-1, 0, -2};
    tunnels.tunnelsPerLength = 2.0;
    tunnels.tunnelLength = 0.2;
    tunnels.tunnelRadius = 0.5;
    w.segments.push_back(tunnels);
    EXPECT_EQ(failureOf([&] {
                  m.lattice->perforationClusters().markClusters(m.lattice->springCells(), m.lattice->nodeArray(),
                                                                m.lattice->runControl(),
                                                                m.lattice->runSettings().output, m.global, m.model);
              }),
              "no exception");
    EXPECT_EQ(m.lattice->clusters().size(), 5u); // the hole and four stations
}

// Exact boundaries, joint filters and springs claimed by an earlier cluster.
TEST(ClusterMarking, handPlacedBoundaryCases) {
    HandLattice h;
    const DVect3 c(0, 0, 0);
    const int64_t centre = h.addNode(c);
    // Its distance to the centre is exactly the radius of 1. Such a node counts neither as inside
    // nor as outside, so the spring to it ends up in neither list and the node keeps a state of 0.
    const int64_t onSurface = h.addNode({0, -1, 0});
    const int64_t near = h.addNode({-0.5, 0, 0});
    const int64_t far = h.addNode({0, 1.5, 0});
    h.join(centre, onSurface); // a node exactly at the radius
    h.join(centre, near);      // inside
    h.join(near, far);         // crossing
    // Crossing the sphere, inside the open hole along x from 0.5 to 3.5
    // (radius 0.5, centre 2 from the sphere's).
    SpringML& shared = h.spring({0.9, 0.2, 0}, {1.5, 0.2, 0});
    // A node on the hole's end plane with an inside partner.
    SpringML& capped = h.spring({3.5, -0.25, 0}, {3.0, -0.25, 0});
    h.finish();

    HfBorehole& w = h.model.boreholes.emplace_back();
    w.radius = 0.1;
    Segment records;
    records.start = {-1, 0, 0};
    records.end = {1, 0, 0};
    records.clusters = {clusterAt(c, 1.0)};
    Segment hole;
    hole.type = Segment::OpenHole;
    hole.start = {0.5, 0, 0};
    hole.end = {3.5, 0, 0};
    hole.openHoleTopRadius = hole.openHoleBottomRadius = 0.5;
    w.segments = {records, hole};
    // The order of the segments matters: the sphere is marked first and so owns the shared spring
    // when the hole reaches it.
    h.lattice->perforationClusters().markClusters(h.lattice->springCells(), h.lattice->nodeArray(),
                                                  h.lattice->runControl(), h.lattice->runSettings().output, h.global,
                                                  h.model);

    ASSERT_EQ(h.lattice->clusters().size(), 2u);
    const Clust& ball = *h.lattice->clusters()[0];
    const Clust& openHole = *h.lattice->clusters()[1];
    EXPECT_EQ(pairsOf(ball.springsIn()), (Pairs{{centre, near}}));
    EXPECT_EQ(pairsOf(ball.springsIntersect()), (Pairs{{near, far}, {shared.end1(), shared.end2()}}));
    EXPECT_EQ(h.state(onSurface), 0u);
    EXPECT_EQ(h.state(near), inside);
    EXPECT_EQ(h.state(far), boundary);
    // The shared spring stays with the sphere but takes the hole's marks.
    EXPECT_EQ(h.state(shared.end1()), inside);
    // This node carries both marks: boundary as the outer end of a spring crossing the sphere, and
    // inside because it lies in the hole. The two bits do not exclude each other once clusters
    // overlap.
    EXPECT_EQ(h.state(shared.end2()), inside | boundary);
    EXPECT_EQ(Clust::ofSpring(shared), &ball);
    // Unlike a node on the sphere's surface, a node exactly on the end plane counts as inside when
    // its partner is inside, so the spring is listed as an inner one and both nodes are marked.
    EXPECT_EQ(pairsOf(openHole.springsIn()), (Pairs{{capped.end1(), capped.end2()}}));
    EXPECT_TRUE(openHole.springsIntersect().isEmpty());
    EXPECT_EQ(h.state(capped.end1()), inside);
    EXPECT_EQ(h.state(capped.end2()), inside);
}

// All three springs lie well inside the sphere, so only the joint filter can tell them apart. A
// spring of another joint set and one without a joint are both left out, and their nodes stay
// unmarked.
TEST(ClusterMarking, selectedFluidNodesTakeOnlySpringsOfTheListedJointSets) {
    HandLattice h;
    SpringML& listed = h.spring({-0.2, 0, 0}, {0.2, 0, 0});
    SpringML& other = h.spring({-0.2, 0.3, 0}, {0.2, 0.3, 0});
    SpringML& plain = h.spring({-0.2, -0.3, 0}, {0.2, -0.3, 0});
    // The ids 7 and 8 differ from the positions 0 and 1 in jointProps, so a filter that went by
    // position instead of jointId_ would fail here.
    auto joint = [&](int32_t id) {
        auto* j = new JointProp;
        j->jointId_ = id;
        h.lattice->jointProps().push_back(j);
        return j;
    };
    listed.setJointProp(joint(7));
    other.setJointProp(joint(8));
    h.finish();
    HfBorehole& w = addWell(h.model, Segment::ClusterSegment, {-1, 0, 0}, {1, 0, 0});
    ClusterSpecification record = clusterAt({0, 0, 0}, 1.0);
    record.selectFluidNodes = true;
    record.jointSetIncludeList = {7};
    w.segments[0].clusters = {record};
    h.lattice->perforationClusters().markClusters(h.lattice->springCells(), h.lattice->nodeArray(),
                                                  h.lattice->runControl(), h.lattice->runSettings().output, h.global,
                                                  h.model);

    const Clust& cluster = *h.lattice->clusters()[0];
    EXPECT_EQ(pairsOf(cluster.springsIn()), (Pairs{{listed.end1(), listed.end2()}}));
    EXPECT_EQ(h.state(other.end1()), 0u);
    EXPECT_EQ(h.state(plain.end1()), 0u);
}

// SKIP_MECH is cleared only if a spring has a joint and lies wholly inside. The other two springs
// each miss one condition and keep it. Whole flag words are compared, so marking must neither drop
// UNBREAKABLE nor add a flag of its own.
TEST(ClusterMarking, jointedInsideSpringsLoseTheirMechanicalSkip) {
    HandLattice h;
    SpringML& jointed = h.spring({-0.2, 0, 0}, {0.2, 0, 0});
    SpringML& unjointed = h.spring({-0.2, 0.3, 0}, {0.2, 0.3, 0});
    SpringML& crossing = h.spring({0.5, -0.3, 0}, {1.5, -0.3, 0});
    auto* j = new JointProp;
    h.lattice->jointProps().push_back(j);
    for (SpringML* s : {&jointed, &unjointed, &crossing})
        s->setFlags(Spring::SKIP_MECH | Spring::UNBREAKABLE);
    jointed.setJointProp(j);
    crossing.setJointProp(j);
    h.finish();
    addWell(h.model, Segment::ClusterSegment, {-1, 0, 0}, {1, 0, 0}).segments[0].clusters = {clusterAt({0, 0, 0}, 1.0)};
    h.lattice->perforationClusters().markClusters(h.lattice->springCells(), h.lattice->nodeArray(),
                                                  h.lattice->runControl(), h.lattice->runSettings().output, h.global,
                                                  h.model);

    EXPECT_EQ(jointed.flagWord(), uint32_t(Spring::UNBREAKABLE));
    EXPECT_EQ(unjointed.flagWord(), uint32_t(Spring::SKIP_MECH | Spring::UNBREAKABLE));
    EXPECT_EQ(crossing.flagWord(), uint32_t(Spring::SKIP_MECH | Spring::UNBREAKABLE));
}

// Perforated segment: one cluster per shot station on its first tunnel; the
// stations' well cylinders together cover the whole segment.
TEST(ClusterMarking, perforatedSegmentsMakeOneClusterPerStation) {
    CubeLattice cube;
    HfBorehole& w = addWell(cube.model, Segment::PerforationTunnel, {-3.5, 0, -2}, {-0.5, 0, -2}, 0.4);
    Segment& s = w.segments[0];
    s.tunnelsPerLength = 1.0;
    s.tunnelsPerPlane = 2;
    s.tunnelLength = 1.2;
    s.tunnelRadius = 0.25;
    s.tunnelRadiusAtTip = 0.2;
    s.tunnelPressureLossActive = true;
    s.tunnelPerforationFactor = 2.0;
    s.tunnelDischargeCoefficient = 0.5;
    s.tunnelStageName = QStringLiteral("T");
    cube.lattice->perforationClusters().markClusters(cube.lattice->springCells(), cube.lattice->nodeArray(),
                                                     cube.lattice->runControl(), cube.lattice->runSettings().output,
                                                     cube.global, cube.model);

    ASSERT_EQ(cube.lattice->clusters().size(), 3u);
    // Pools both lists of all three clusters: the checks below ask whether a spring was claimed at
    // all, not by which station. This matters for springs that run from one station's part of the
    // well into the next.
    Pairs claimed;
    for (int k = 0; k < 3; ++k) {
        const Clust& c = *cube.lattice->clusters()[size_t(k)];
        EXPECT_EQ(c.kind(), Clust::PerforationTunnel);
        // Three stations on a length of 3 sit in the middle of equal parts of length 1: -3.5 + 0.5
        // = -3, then -2 and -1.
        EXPECT_EQ(c.position_, DVect3(-3.0 + k, 0, -2));
        EXPECT_EQ(c.clusterIndex_, k);
        EXPECT_EQ(c.id(), k + 1);
        EXPECT_DOUBLE_EQ(c.radius(), 0.25);
        EXPECT_EQ(c.perforationCount_, 1);
        // 0.45 is the mean tunnel diameter, the sum of the radii 0.25 and 0.2, and 0.25 is the
        // square of the discharge coefficient 0.5. The result is about 195.1, so the tolerance is
        // scaled by the value.
        EXPECT_NEAR(c.perfFrictionCoefficient_, 2.0 / (std::pow(0.45, 4) * 0.25), 1e-12 * c.perfFrictionCoefficient_);
        EXPECT_EQ(c.stageName_, QStringLiteral("T"));
        for (const auto& p : pairsOf(c.springsIn()))
            claimed.insert(p);
        for (const auto& p : pairsOf(c.springsIntersect()))
            claimed.insert(p);
    }
    const Region well = frustum({-3.5, 0, -2}, {-0.5, 0, -2}, 0.4, 0.4);
    size_t wellSprings = 0;
    for (const SpringML* sp : cube.lattice->springs()) {
        // Only springs with both ends in the well are required to be claimed; those leaving it are
        // not counted here.
        if (!well(cube.at(sp->end1())) || !well(cube.at(sp->end2()))) continue;
        ++wellSprings;
        EXPECT_EQ(claimed.count({sp->end1(), sp->end2()}), 1u);
    }
    EXPECT_GT(wellSprings, 0u);
    // And the tunnels reach beyond the well.
    const QVector<PerfTunnelGeo> tunnels = PerfTunnelDesign().calculatePerforatedTunnels(&s, false);
    // Tests the first tunnel only, with its radius falling from 0.25 to 0.2 at the tip. Each end
    // of a spring is looked at by itself, so a spring can raise beyondWell twice; the count only
    // has to show that the check was not empty.
    const Region tunnel = frustum(tunnels[0].start(), tunnels[0].end(), 0.25, 0.2);
    size_t beyondWell = 0;
    for (const SpringML* sp : cube.lattice->springs())
        for (const int64_t e : {sp->end1(), sp->end2()})
            if (tunnel(cube.at(e)) && !well(cube.at(e))) {
                ++beyondWell;
                EXPECT_EQ(claimed.count({sp->end1(), sp->end2()}), 1u);
                EXPECT_TRUE(cube.lattice->nodeArray()[size_t(e)]->hasState(Node::InCluster));
            }
    EXPECT_GT(beyondWell, 0u);
}

// The removal wedges between inclined and central tunnels join the
// station's cluster, beyond what the tunnels themselves claim.
TEST(ClusterMarking, zedEredRemovalRegionsJoinTheirStationCluster) {
    // Indexed by the removal flag: the run without removal gives the number of springs the tunnels
    // claim alone, and the run with it must exceed that.
    size_t claimedCount[2] = {0, 0};
    for (const bool removal : {false, true}) {
        CubeLattice cube;
        HfBorehole& w = addWell(cube.model, Segment::PerforationTunnel, {-3, 0, -2}, {-1, 0, -2}, 0.05);
        Segment& s = w.segments[0];
        s.tunnelsPerLength = 0.5; // one station, at -2
        s.tunnelsPerPlane = 1;
        s.tunnelLength = 1.5;
        s.tunnelRadius = s.tunnelRadiusAtTip = 0.3;
        s.zedEredActive = true;
        s.zedEredRemoveMaterial = removal;
        s.zedEredDistance = 1.0;
        s.zedEredAngle = 45.0;
        s.zedEredInclinedRadius = 0.3;
        cube.lattice->perforationClusters().markClusters(cube.lattice->springCells(), cube.lattice->nodeArray(),
                                                         cube.lattice->runControl(), cube.lattice->runSettings().output,
                                                         cube.global, cube.model);

        ASSERT_EQ(cube.lattice->clusters().size(), 1u);
        const Clust& station = *cube.lattice->clusters()[0];
        Pairs claimed = pairsOf(station.springsIn());
        for (const auto& p : pairsOf(station.springsIntersect()))
            claimed.insert(p);
        claimedCount[removal] = claimed.size();
        if (!removal) continue;

        // The wedges are tested with the tunnel geometry's own isInside, as their shape is not one
        // of the regions above. Counting the springs makes sure that at least one falls into a
        // wedge.
        size_t wedgeSprings = 0;
        for (const PerfTunnelGeo& t : PerfTunnelDesign().calculatePerforatedTunnels(&s, false)) {
            if (t.type() != PerfTunnelGeo::Inclined) continue;
            for (const SpringML* sp : cube.lattice->springs()) {
                if (!t.isInside(cube.at(sp->end1())) || !t.isInside(cube.at(sp->end2()))) continue;
                ++wedgeSprings;
                EXPECT_EQ(claimed.count({sp->end1(), sp->end2()}), 1u);
                EXPECT_TRUE(cube.lattice->nodeArray()[size_t(sp->end1())]->hasState(Node::InCluster));
            }
        }
        EXPECT_GT(wedgeSprings, 0u);
    }
    EXPECT_GT(claimedCount[1], claimedCount[0]);
}

TEST(BoreholeLiner, linedSegmentsListTheirLinerSpringsAndZones) {
    CubeLattice cube;
    HfBorehole& w = addWell(cube.model, Segment::ClusterSegment, {-3.5, 0, -2}, {-0.5, 0, -2}, 0.6);
    w.segments[0].linerThickness = 0.1;
    w.segments[0].linerCementThickness = 0.15;
    w.segments[0].linerInstallInterface = true;
    w.segments[0].linerInterfaceAperture = 0.001;
    cube.lattice->perforationClusters().markClusters(cube.lattice->springCells(), cube.lattice->nodeArray(),
                                                     cube.lattice->runControl(), cube.lattice->runSettings().output,
                                                     cube.global, cube.model);

    ASSERT_EQ(cube.lattice->wells().boreholes.size(), 1u);
    ASSERT_EQ(cube.lattice->wells().boreholes[0]->linerRecords_.size(), 1);
    const Borehole::LinerRecord& liner = cube.lattice->wells().boreholes[0]->linerRecords_[0];
    EXPECT_TRUE(liner.installInterface);
    EXPECT_DOUBLE_EQ(liner.interfaceAperture, 0.001);

    const DVect3 a(-3.5, 0, -2), b(-0.5, 0, -2);
    const Region hole = frustum(a, b, 0.6, 0.6), casing = frustum(a, b, 0.45, 0.45), bore = frustum(a, b, 0.35, 0.35);
    Pairs inner, wallSprings, listedInner, listedWall;
    for (const SpringML* s : liner.innerSprings)
        listedInner.emplace(s->end1(), s->end2());
    for (const SpringML* s : liner.intersectingSprings)
        listedWall.emplace(s->end1(), s->end2());
    for (const SpringML* s : cube.lattice->springs()) {
        const DVect3 p = cube.at(s->end1()), q = cube.at(s->end2());
        const int h = hole(p) + hole(q);
        // Springs wholly outside the hole or wholly within the bore touch neither liner nor
        // cement. The mask 0x58000 is the sum of the three flags tested below, 0x8000, 0x10000 and
        // 0x40000, so none of them may be set.
        if (h == 0 || bore(p) + bore(q) == 2) {
            EXPECT_EQ(s->flagWord() & 0x58000u, 0u);
            continue;
        }
        (h == 2 ? inner : wallSprings).emplace(s->end1(), s->end2());
        // The first two flags exclude each other: both ends in the hole, or just one. The third is
        // independent of them and marks springs that cross the casing surface at 0.45, where the
        // interface lies.
        EXPECT_EQ((s->flagWord() & 0x8000u) != 0, h == 2);
        EXPECT_EQ((s->flagWord() & 0x10000u) != 0, h == 1);
        EXPECT_EQ((s->flagWord() & 0x40000u) != 0, casing(p) != casing(q));
        for (const DVect3& e : {p, q}) {
            const uint64_t state = cube.lattice->nodeArray()[size_t(e == p ? s->end1() : s->end2())]->state();
            // Order matters, since the casing cylinder lies within the hole: a node inside 0.45
            // must carry bit 40, and only one between 0.45 and 0.6 is asked for bit 43. Ends
            // outside the hole are not checked.
            if (casing(e)) {
                EXPECT_TRUE(state & Node::bit(40));
            } else if (hole(e)) {
                EXPECT_TRUE(state & Node::bit(43));
            }
        }
    }
    EXPECT_FALSE(inner.empty());
    EXPECT_EQ(listedInner, inner);
    EXPECT_EQ(listedWall, wallSprings);
}
