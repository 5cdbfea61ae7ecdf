/*
 * Checks how the stages of a well design become clusters on a borehole's segments.
 * createBoreholeClusters takes the stages in order, looks up their designs by name in the model,
 * and moves a cursor along the segments by measured depth. It writes clusters into the borehole,
 * histories and joints into the model, and pieces of well into a map keyed by stage name. Its
 * return value is the number of clusters created, or -1 when a design is missing. Most tests build
 * a fresh model and a straight borehole, run it once and read those results.
 */
#include "WellTestSupport.h"

#include "../geometry/VectorExpect.h"

#include "model/JointSetStat.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace welltest;

namespace {

// Clusters sit 0.0001 past their measured depth (the window margin); this
// tolerance only absorbs rounding.
constexpr double tol = 1e-9;

// The full text for five clusters created out of six designed; it is compared as a whole, so both
// numbers and the line break count.
const QString shortfall56 =
    "The number of clusters created for this borehole (5) is less than the number specified in the well design "
    "(6)\nThe well was built, but please check the well design";

std::vector<double> distances(const Segment& s) {
    std::vector<double> d;
    for (const ClusterSpecification& c : s.clusters)
        d.push_back(c.distanceFromSegmentStart);
    return d;
}

void expectDistances(const Segment& s, const std::vector<double>& expected) {
    const std::vector<double> d = distances(s);
    // Stops this helper when the counts differ, so the loop below cannot index past the end of
    // expected. The calling test itself carries on.
    ASSERT_EQ(d.size(), expected.size());
    for (size_t i = 0; i < d.size(); ++i)
        EXPECT_NEAR(d[i], expected[i], tol) << "cluster " << i;
}

} // namespace

TEST(ClusterPlacement, placesClustersAlongASegmentByMeasuredDepth) {
    ModelData m = designModel(3, 10.0);
    HfBorehole b = straightBorehole({{100.0, 150.0}});
    ResolutionSegmentMap pieces;
    RecordingOutput out;

    // The stage starts at 110 and the design asks for three clusters 10 apart, so they belong at
    // 110, 120 and 130. On a segment starting at 100, with the margin added, their distances are
    // 10.0001, 20.0001 and 30.0001.
    EXPECT_EQ(m.createBoreholeClusters(&out, "W1", {stage("Stage 1", 110.0)}, pieces, b), 3);
    EXPECT_TRUE(out.messages.isEmpty());

    const Segment& s = b.segments[0];
    expectDistances(s, {10.0001, 20.0001, 30.0001});
    for (size_t i = 0; i < 3; ++i) {
        const ClusterSpecification& c = s.clusters[i];
        const double depth = 110.0001 + 10.0 * double(i);
        // This borehole runs straight down from the origin, so a cluster's up coordinate is its
        // depth with the sign reversed.
        EXPECT_TRUE(vectorNear(DVect3(c.originEast, c.originNorth, c.originUp), DVect3(0, 0, -depth), tol));
        EXPECT_EQ(c.stageName, "Stage 1");
        EXPECT_EQ(c.numberOfPerforations, 8); // the rest comes from the prototype
        EXPECT_EQ(c.radius, 2.0);
    }

    // One piece of well of +-spacing about each cluster, for the stage's domain.
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_EQ(pieces["Stage 1"].first, "SD");
    const QList<Segment>& list = pieces["Stage 1"].second;
    ASSERT_EQ(list.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const double depth = 110.0001 + 10.0 * i;
        // The first piece runs from 100.0001 to 120.0001, so pieces of neighbouring clusters
        // overlap by one spacing.
        EXPECT_TRUE(vectorNear(list[i].start, DVect3(0, 0, -(depth - 10.0)), tol));
        EXPECT_TRUE(vectorNear(list[i].end, DVect3(0, 0, -(depth + 10.0)), tol));
    }
}

TEST(ClusterPlacement, refusesTheSixthClusterBeyondTheSegmentEnd) {
    ModelData m = designModel(6, 10.0);
    HfBorehole b = straightBorehole({{100.0, 150.0}});
    ResolutionSegmentMap pieces;
    RecordingOutput out;

    // 110 .. 150 fit (the window ends at 150.0001), 160 does not.
    EXPECT_EQ(m.createBoreholeClusters(&out, "W1", {stage("Stage 1", 110.0)}, pieces, b), 5);
    expectDistances(b.segments[0], {10.0001, 20.0001, 30.0001, 40.0001, 50.0001});
    EXPECT_EQ(out.messages, QStringList{shortfall56});

    // Without an output the same shortfall is simply not shown.
    ModelData quiet = designModel(6, 10.0);
    HfBorehole b2 = straightBorehole({{100.0, 150.0}});
    // Only the count matters here; pieces still holds the entries of the first run.
    EXPECT_EQ(quiet.createBoreholeClusters(nullptr, "W1", {stage("Stage 1", 110.0)}, pieces, b2), 5);
}

TEST(ClusterPlacement, clusterAtTheWindowEndStaysAndTheNextMovesOnWithTheSegmentNumber) {
    ModelData m = designModel(3, 10.0);
    m.clusterDesigns["CD"].clusterPressureHistory = true;
    HfBorehole b = straightBorehole({{100.0, 150.0}, {150.0, 200.0}});
    ResolutionSegmentMap pieces;

    EXPECT_EQ(m.createBoreholeClusters(nullptr, "W1", {stage("Stage 1", 140.0)}, pieces, b), 3);
    // The clusters fall at 140, 150 and 160. The second lies on the shared boundary and stays on
    // the first segment, 50.0001 from its start; 160 passes the window and lands 10.0001 into the
    // next one.
    expectDistances(b.segments[0], {40.0001, 50.0001});
    expectDistances(b.segments[1], {10.0001});

    ASSERT_EQ(m.histories.size(), 3u);
    EXPECT_EQ(m.histories[0].clusterIndex, "1-1-1");
    EXPECT_EQ(m.histories[1].clusterIndex, "1-1-2");
    // The index is borehole-segment-cluster, and the cluster number starts again at 1 on the new
    // segment.
    EXPECT_EQ(m.histories[2].clusterIndex, "1-2-1");
}

// A segment accepts depths from 0.0001 before its start to 0.0001 after its end, and the stored
// distance is depth - start + 0.0001. Depth 99.99995 therefore gives 0.00005 on the first segment.
// Depth 150.0002 is past the first window's end at 150.0001, so it goes to the second segment and
// gives 0.0002 + 0.0001 = 0.0003.
TEST(ClusterPlacement, segmentWindowReachesATenThousandthPastEachEnd) {
    struct Case {
        double depth;
        int segment; // -1: placed nowhere
        double distance;
    };
    const Case cases[] = {
        {99.99995, 0, 0.00005},   // just before the start, inside the margin
        {99.9998, -1, 0.0},       // before every window
        {150.00005, 0, 50.00015}, // just past the end, inside the margin
        {150.0002, 1, 0.0003},    // beyond the first window: on the next segment
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        ModelData m = designModel(1, 10.0);
        HfBorehole b = straightBorehole({{100.0, 150.0}, {150.0, 200.0}});
        ResolutionSegmentMap pieces;

        // The -1 in the table means that no segment takes the cluster, so the returned count is 0;
        // it is not the function's own -1 for a missing design.
        EXPECT_EQ(m.createBoreholeClusters(nullptr, "W1", {stage("Stage 1", c.depth)}, pieces, b),
                  c.segment < 0 ? 0 : 1);
        for (int i = 0; i < 2; ++i)
            expectDistances(b.segments[size_t(i)],
                            i == c.segment ? std::vector<double>{c.distance} : std::vector<double>{});
    }
}

TEST(ClusterPlacement, aStageBeforeTheCurrentWindowUsesUpTheRemainingSegments) {
    ModelData m = designModel(3, 10.0);
    m.stageDesigns["ONE"] = stageDesign(1, 10.0);
    HfBorehole b = straightBorehole({{100.0, 150.0}, {150.0, 200.0}, {200.0, 250.0}});
    ResolutionSegmentMap pieces;
    RecordingOutput out;

    // The first stage ends on the second segment (140, 150 | 160); the second
    // stage at 145 lies before that window, so the cursor runs past the end
    // and the third stage, well inside the last segment, gets nothing either.
    const int created = m.createBoreholeClusters(
        &out, "W1", {stage("A", 140.0), stage("B", 145.0, "ONE"), stage("C", 210.0, "ONE")}, pieces, b);
    // All three clusters come from stage A. The designs ask for 3 + 1 + 1 = 5, which is the total
    // quoted in the message.
    EXPECT_EQ(created, 3);
    EXPECT_EQ(b.segments[2].clusters.size(), 0u);
    ASSERT_EQ(out.messages.size(), 1);
    EXPECT_TRUE(out.messages[0].startsWith("The number of clusters created for this borehole (3) is less than the "
                                           "number specified in the well design (5)"));
}

TEST(ClusterPlacement, zeroLengthSegmentPutsItsClustersAtItsStart) {
    // With a spacing of 0 both clusters ask for depth 100, the single depth this segment has.
    ModelData m = designModel(2, 0.0);
    m.clusterDesigns["CD"].installJoint = true;
    HfBorehole b;
    Segment s;
    s.start = s.end = DVect3(5.0, 6.0, -100.0);
    s.measuredDepth = 100.0;
    b.segments.push_back(s);
    ResolutionSegmentMap pieces;

    EXPECT_EQ(m.createBoreholeClusters(nullptr, "W1", {stage("Stage 1", 100.0)}, pieces, b), 2);
    // The comparison is exact: the 0.0001 margin must not shift the origin, because a segment
    // without length has no direction to shift along.
    for (const ClusterSpecification& c : b.segments[0].clusters)
        EXPECT_EQ(DVect3(c.originEast, c.originNorth, c.originUp), DVect3(5.0, 6.0, -100.0));
    // The joint of a direction-less segment still has a defined orientation.
    ASSERT_EQ(m.jointSets.size(), 2u);
    const auto* joint = dynamic_cast<const JointSetStat*>(m.jointSets[0]);
    ASSERT_NE(joint, nullptr);
    // Normalising a zero vector could put NaN into the angles, so they are tested for being
    // finite, not for a particular value.
    EXPECT_TRUE(std::isfinite(joint->dipAngle.val()));
    EXPECT_TRUE(std::isfinite(joint->dipDirection.val()));
}

TEST(ClusterHistories, installsTheDesignsHistoriesInKindOrderUnderTheBoreholeNumber) {
    for (const size_t existing : {0u, 1u}) {
        SCOPED_TRACE(existing);
        ModelData m = designModel(2, 10.0);
        ClusterDesign& cd = m.clusterDesigns["CD"];
        cd.clusterPressureHistory = cd.clusterPressureDropHistory = cd.clusterFlowRateHistory =
            cd.clusterFractureAreaHistory = cd.clusterVolumeHistory = true;
        // The borehole being built is not in the model yet, so its number is the existing count
        // plus one: 1 for an empty model, 2 after one borehole.
        m.boreholes.resize(existing);
        HfBorehole b = straightBorehole({{100.0, 150.0}});
        ResolutionSegmentMap pieces;

        m.createBoreholeClusters(nullptr, "W1", {stage("Stage 1", 110.0)}, pieces, b);
        ASSERT_EQ(m.histories.size(), 10u);
        // The order is fixed by kind and does not follow the order in which the design's flags are
        // set above.
        const History::HistType order[] = {History::ClusterFlowRate, History::ClusterPressure,
                                           History::ClusterPressureDrop, History::FractureArea, History::ClusterVolume};
        const QString number = QString::number(existing + 1);
        for (size_t i = 0; i < 10; ++i) {
            const History& h = m.histories[i];
            // Five histories per cluster, cluster by cluster: i = 7 is cluster 7 / 5 + 1 = 2 and
            // kind 7 % 5 = 2, the pressure drop.
            const int cluster = int(i / 5) + 1;
            EXPECT_EQ(h.type, order[i % 5]);
            EXPECT_EQ(h.name, QString("W1-Stage 1-CD-%1").arg(cluster));
            EXPECT_EQ(h.clusterIndex, QString("%1-1-%2").arg(number).arg(cluster));
            // Cluster 1 sits at depth 110.0001 and cluster 2 at 120.0001, the same points as the
            // clusters themselves.
            EXPECT_TRUE(vectorNear(h.location, DVect3(0, 0, -(100.0001 + 10.0 * cluster)), tol));
            EXPECT_TRUE(h.fromWellTrajectoryBuild);
            EXPECT_FALSE(h.usesGlobalCoordinate);
            EXPECT_EQ(h.stimulatedAreaType, 0u);
            EXPECT_EQ(h.stimulatedAreaLayer, -1);
            EXPECT_FALSE(h.accumulateStimulatedAreaByLayer());
            EXPECT_FALSE(h.includePreExistingJoints());
            EXPECT_TRUE(h.macrocrackAreaMethod);
            EXPECT_TRUE(h.stageName.isEmpty());
        }
    }
}

// The segment direction is the joint's normal. Dip is the normal's angle from the vertical, and
// dip direction is the bearing of the normal once it points upward. For 45 degrees down towards
// east, the upward normal points west, which gives dip 45 and dip direction 270.
TEST(ClusterJoints, installsAFixedDiskJointNormalToTheSegment) {
    const double s45 = std::sqrt(0.5);
    struct Case {
        DVect3 direction;
        double dip, dipDirection; // degrees
    };
    const Case cases[] = {
        {{1, 0, 0}, 90.0, 90.0},       // horizontal east: vertical joint facing east
        {{0, 1, 0}, 90.0, 0.0},        // horizontal north
        {{0, 0, -1}, 0.0, 0.0},        // vertical: horizontal joint
        {{s45, 0, -s45}, 45.0, 270.0}, // 45 degrees down towards east
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.direction));
        ModelData m = designModel(1, 10.0);
        ClusterDesign& cd = m.clusterDesigns["CD"];
        cd.installJoint = true;
        cd.jointRadiusFactor = 1.5;
        cd.joint().tensileStrength = 3.5;
        HfBorehole b = straightBorehole({{100.0, 150.0}}, c.direction);
        // Set so that the check below can tell that the joint takes this flag from the borehole.
        b.usesGlobalCoordinate = true;
        ResolutionSegmentMap pieces;

        m.createBoreholeClusters(nullptr, "W1", {stage("Stage 1", 110.0)}, pieces, b);
        ASSERT_EQ(m.jointSets.size(), 1u);
        const auto* joint = dynamic_cast<const JointSetStat*>(m.jointSets[0]);
        ASSERT_NE(joint, nullptr);
        EXPECT_NEAR(joint->dipAngle.val(), c.dip, 1e-9);
        EXPECT_NEAR(joint->dipDirection.val(), c.dipDirection, 1e-9);
        EXPECT_EQ(joint->radius.val(), 3.0); // 1.5 x the prototype's radius 2
        for (const Distribution* d : {&joint->dipAngle, &joint->dipDirection, &joint->radius}) {
            // No spread and no distribution name mean that a draw from these values returns the
            // value itself, so the joint stays fixed.
            EXPECT_EQ(d->stdDev(), 0.0);
            EXPECT_TRUE(d->distribution().isEmpty());
        }
        // The joint is centred on its cluster, whose depth includes the margin: 110 + 0.0001 along
        // the direction.
        EXPECT_TRUE(vectorNear(joint->referencePoint, c.direction * 110.0001, tol));
        EXPECT_TRUE(joint->usesGlobalCoordinate);
        EXPECT_TRUE(joint->crackInitialization);
        EXPECT_TRUE(joint->fromWellTrajectoryBuild);
        EXPECT_EQ(joint->tensileStrength, 3.5); // copied from the design's joint
    }
}

TEST(ClusterDesignLookup, aMissingDesignStopsWithMinusOneAndKeepsEarlierStages) {
    struct Case {
        const char* what;
        const char* stageDesign;
        QString message;
    };
    const Case cases[] = {
        {"stage design", "Nope",
         "Error - borehole will not be created!\n Stage Design 'Nope' cannot be found on Stage Design table."},
        {"cluster design", "SD2",
         "Error - borehole will not be created!\n Cluster Design 'Gone' of Stage Design 'SD2' cannot be found on "
         "Cluster Design table."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelData m = designModel(2, 10.0);
        // One history per cluster makes it possible to see below how far the run got.
        m.clusterDesigns["CD"].clusterVolumeHistory = true;
        m.stageDesigns["SD2"] = stageDesign(2, 10.0, "Gone");
        HfBorehole b = straightBorehole({{100.0, 200.0}});
        ResolutionSegmentMap pieces;
        RecordingOutput out;

        // Stage C has a valid design and fits on the segment, so its absence from the results
        // shows that the run stopped at stage B.
        const int r = m.createBoreholeClusters(
            &out, "W1", {stage("A", 110.0), stage("B", 140.0, c.stageDesign), stage("C", 170.0)}, pieces, b);
        // A caller must test for -1 before using the result as a count, since stage A's two
        // clusters already exist. Nothing is rolled back.
        EXPECT_EQ(r, -1);
        EXPECT_EQ(out.messages, QStringList{c.message}); // no shortfall message after it
        // The first stage's clusters and histories stay; later stages are not looked at.
        EXPECT_EQ(b.segments[0].clusters.size(), 2u);
        EXPECT_EQ(m.histories.size(), 2u);
        EXPECT_EQ(pieces.keys(), QStringList{"A"});
    }
}

TEST(ClusterPlacement, stagesOfOneNameShareOneDomainEntryUnderTheFirstDesign) {
    ModelData m = designModel(1, 10.0);
    // Same cluster count and spacing as the first design, so the two stages differ just in design
    // name and depth.
    m.stageDesigns["SD2"] = stageDesign(1, 10.0);
    HfBorehole b = straightBorehole({{100.0, 200.0}});
    ResolutionSegmentMap pieces;

    m.createBoreholeClusters(nullptr, "W1", {stage("S", 110.0), stage("S", 130.0, "SD2")}, pieces, b);
    ASSERT_EQ(pieces.size(), 1);
    // The second stage finds the entry for S already there: it adds its piece to the list but
    // leaves the design name as it was.
    EXPECT_EQ(pieces["S"].first, "SD");
    EXPECT_EQ(pieces["S"].second.size(), 2);
}
