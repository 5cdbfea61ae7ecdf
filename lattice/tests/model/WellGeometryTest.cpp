/*
 * Builds well trajectories into a model and checks the boreholes that come out. The helpers turn
 * survey stations into a WellGeometry, and build() appends a borehole to a ModelData, its flag
 * choosing between minimum curvature and placement by vertical depth and offsets. Points have x to
 * the east, y to the north and z upwards, so depth is negative. The later tests add stages, which
 * refer by name to designs that must be in the model before build(), and check clusters,
 * histories, messages and refused builds.
 */
#include "WellTestSupport.h"

#include "../geometry/VectorExpect.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace welltest;

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr double degToRad = pi / 180.0;
// Three different nonzero coordinates, so an offset that is dropped, doubled or put on the wrong
// axis shows up, as does turning the wellhead when the trajectory is rotated.
const DVect3 wellhead(10.0, 20.0, 5.0);

// Angles are in degrees: inclination from the vertical, azimuth clockwise from north. Thus 90 and
// 90 runs along +x, and 90 and 0 along +y.
SurveyStation station(double md, double inclination, double azimuth) {
    SurveyStation s;
    s.measuredDepth = md;
    s.inclination = inclination;
    s.azimuth = azimuth;
    return s;
}

// Northing comes before easting here, while the point built from them starts with easting:
// surveyed(30, 0, 40) lies at (40, 0, -30) from the wellhead.
SurveyStation surveyed(double tvd, double northing, double easting) {
    SurveyStation s;
    s.trueVerticalDepth = tvd;
    s.northing = northing;
    s.easting = easting;
    // Ignored by the true-vertical-depth method.
    s.measuredDepth = 999.0;
    s.inclination = 45.0;
    s.azimuth = 45.0;
    return s;
}

WellGeometry trajectory(const std::vector<SurveyStation>& stations) {
    WellGeometry w;
    w.name = "W1";
    w.radius = 0.1;
    w.locationEast = wellhead.x();
    w.locationNorth = wellhead.y();
    w.locationTop = wellhead.z();
    w.surveyStations = stations;
    return w;
}

// Builds w into a model without stages and returns its one borehole.
HfBorehole builtBorehole(WellGeometry w, bool useMeasuredDepth, double rotation) {
    ModelData m;
    w.build(nullptr, &m, useMeasuredDepth, rotation);
    EXPECT_TRUE(w.built);
    EXPECT_EQ(m.boreholes.size(), 1u);
    // ASSERT macros return from the function and so need a void one; here EXPECT lets execution go
    // on, and the empty case must be handled before indexing.
    return m.boreholes.empty() ? HfBorehole() : m.boreholes[0];
}

} // namespace

TEST(MinimumCurvature, stepsAgreeWithHandComputedSections) {
    struct Case {
        const char* what;
        SurveyStation from, to;
        double rotation;
        DVect3 step;
        double tol;
    };
    // An arc of radius 100 through a quarter turn has length 50 pi. The 1e-6
    // added to every dogleg moves such a step by about 4e-5; straight
    // sections keep a ratio factor within 1e-12 of 1.
    const double quarter = 50.0 * pi;
    // At 30 degrees, 100 along the well gives 50 sideways and 86.60 down. Azimuth 45 splits the 50
    // into about 35.36 each to the east and north.
    const double s30 = 100.0 * std::sin(30.0 * degToRad), c30 = 100.0 * std::cos(30.0 * degToRad);
    // In the build-up row half the length, 78.54, multiplies the sum of the end directions, (1, 0,
    // -1), and the ratio factor tan(45 degrees) / (pi / 4) = 1.2732, which gives (100, 0, -100).
    const Case cases[] = {
        {"straight inclined",
         station(0, 30, 45),
         station(100, 30, 45),
         0.0,
         {s30 * std::sqrt(0.5), s30 * std::sqrt(0.5), -c30},
         1e-9},
        {"vertical, any azimuth and rotation", station(0, 0, 0), station(100, 0, 270), 37.0, {0, 0, -100}, 1e-9},
        {"horizontal east", station(0, 90, 90), station(50, 90, 90), 0.0, {50, 0, 0}, 1e-9},
        {"horizontal east turned 90 clockwise", station(0, 90, 90), station(50, 90, 90), 90.0, {0, -50, 0}, 1e-9},
        {"build-up from vertical to horizontal east",
         station(0, 0, 90),
         station(quarter, 90, 90),
         0.0,
         {100, 0, -100},
         1e-4},
        {"horizontal turn from north to east", station(0, 90, 0), station(quarter, 90, 90), 0.0, {100, 100, 0}, 1e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HfBorehole b = builtBorehole(trajectory({c.from, c.to}), true, c.rotation);
        ASSERT_EQ(b.segments.size(), 1u);
        EXPECT_EQ(b.segments[0].start, wellhead); // the wellhead is never turned
        EXPECT_TRUE(vectorNear(b.segments[0].end - wellhead, c.step, c.tol));
        EXPECT_EQ(b.segments[0].measuredDepth, c.from.measuredDepth);
    }
}

TEST(MinimumCurvature, chainsSegmentsFromStationToStation) {
    const double quarter = 50.0 * pi;
    // Down 100, a quarter arc to the east, then 50 level: x ends at 100 + 50 = 150 and z at -100 -
    // 100 = -200. Four stations give three segments, each carrying the measured depth of its upper
    // station.
    const HfBorehole b = builtBorehole(trajectory({station(0, 0, 0), station(100, 0, 0), station(100 + quarter, 90, 90),
                                                   station(150 + quarter, 90, 90)}),
                                       true, 0.0);
    ASSERT_EQ(b.segments.size(), 3u);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(b.segments[i].start, b.segments[i - 1].end);
    EXPECT_EQ(b.segments[1].measuredDepth, 100.0);
    EXPECT_EQ(b.segments[2].measuredDepth, 100.0 + quarter);
    EXPECT_TRUE(vectorNear(b.segments[2].end, wellhead + DVect3(150, 0, -200), 1e-4));
    // A default cluster segment otherwise.
    EXPECT_EQ(b.segments[0].type, Segment::ClusterSegment);
    EXPECT_TRUE(b.segments[0].clusters.empty());
    EXPECT_EQ(b.segments[0].temperatureMode, "Loose");
}

TEST(MinimumCurvature, doglegCosineRoundedAboveOneIsClamped) {
    // One direction written two ways: inclination -45.2 at azimuth 0 and
    // 45.2 at azimuth 180. The dogleg cosine is exactly 1, but rounds just
    // above it; unclamped, acos gives NaN.
    const double i1 = -45.2 * degToRad, i2 = 45.2 * degToRad, a2 = 180.0 * degToRad;
    // The first azimuth is 0, so cos(a2) stands for the cosine of the azimuth difference. By
    // numbers, cos(90.4 degrees) is about -0.00698, and subtracting -0.50349 * 2 brings it to 1.
    const double raw = std::cos(i2 - i1) - std::sin(i1) * std::sin(i2) * (1.0 - std::cos(a2));
    // Stops the test where the rounding falls otherwise, since the clamp would then not be
    // exercised and a pass would prove nothing.
    ASSERT_GT(raw, 1.0) << "the case no longer rounds above 1 on this platform";

    const HfBorehole b = builtBorehole(trajectory({station(0, -45.2, 0), station(100, 45.2, 180)}), true, 0.0);
    ASSERT_EQ(b.segments.size(), 1u);
    // A negative inclination at azimuth 0 leans south, so y is about -70.96 and z about -70.46.
    const DVect3 expected(0.0, -100.0 * std::sin(45.2 * degToRad), -100.0 * std::cos(45.2 * degToRad));
    EXPECT_TRUE(vectorNear(b.segments[0].end - wellhead, expected, 1e-9));
}

TEST(TrueVerticalDepth, placesStationsAtTheirOffsetsAndTurnsThemClockwise) {
    const std::vector<SurveyStation> stations = {surveyed(0, 0, 0), surveyed(30, 0, 40), surveyed(30, 10, 40)};
    const DVect3 offsets[] = {{0, 0, 0}, {40, 0, -30}, {40, 10, -30}};

    // Rotation 0: exactly wellhead + offset.
    const HfBorehole flat = builtBorehole(trajectory(stations), false, 0.0);
    ASSERT_EQ(flat.segments.size(), 2u);
    // Exact comparison works because these coordinates are whole numbers and no rotation rounds
    // them.
    EXPECT_EQ(flat.segments[0].start, wellhead + offsets[0]);
    EXPECT_EQ(flat.segments[0].end, wellhead + offsets[1]);
    EXPECT_EQ(flat.segments[1].start, wellhead + offsets[1]);
    EXPECT_EQ(flat.segments[1].end, wellhead + offsets[2]);
    // Measured depth: the path before the segment (30-40-50 triangle).
    EXPECT_EQ(flat.segments[0].measuredDepth, 0.0);
    // The depth is the length of the path so far, sqrt(40 * 40 + 30 * 30) = 50, and not the 999
    // stored in the stations.
    EXPECT_NEAR(flat.segments[1].measuredDepth, 50.0, 1e-12);

    // Rotation 90 about the vertical through the model origin: (x, y) -> (y, -x).
    const HfBorehole turned = builtBorehole(trajectory(stations), false, 90.0);
    ASSERT_EQ(turned.segments.size(), 2u);
    // The wellhead turns along with the offsets here, from (10, 20, 5) to (20, -10, 5), whereas
    // minimum curvature leaves it in place.
    auto quarterTurn = [](const DVect3& p) { return DVect3(p.y(), -p.x(), p.z()); };
    EXPECT_TRUE(vectorNear(turned.segments[0].start, quarterTurn(wellhead + offsets[0]), 1e-12));
    EXPECT_TRUE(vectorNear(turned.segments[1].start, quarterTurn(wellhead + offsets[1]), 1e-12));
    EXPECT_TRUE(vectorNear(turned.segments[1].end, quarterTurn(wellhead + offsets[2]), 1e-12));
    EXPECT_NEAR(turned.segments[1].measuredDepth, 50.0, 1e-12);
}

TEST(WellBuild, copiesTheTrajectoryAndAppendsOneBoreholePerBuild) {
    ModelData m = designModel(2, 10.0);
    m.clusterDesigns["CD"].clusterPressureHistory = true;
    m.stageDesigns["SD"].installVariableResolution = true;
    m.stageDesigns["SD"].resolutionDipDirectionType = StageDesign::Input;
    WellGeometry w = trajectory({station(0, 0, 0), station(300, 0, 0)});
    w.usesGlobalCoordinate = true;
    w.stages = {stage("Stage 1", 100.0)};
    RecordingOutput out;

    w.build(&out, &m, true, 0.0);
    // The built flag is already true at this point and does not prevent a second borehole.
    w.build(&out, &m, true, 0.0);
    EXPECT_TRUE(out.messages.isEmpty());
    EXPECT_TRUE(w.built);
    ASSERT_EQ(m.boreholes.size(), 2u);
    for (const HfBorehole& b : m.boreholes) {
        EXPECT_EQ(b.name, "W1");
        EXPECT_EQ(b.radius, 0.1);
        EXPECT_TRUE(b.usesGlobalCoordinate);
        EXPECT_TRUE(b.injectionRates.empty());
        ASSERT_EQ(b.segments.size(), 1u);
        EXPECT_EQ(b.segments[0].clusters.size(), 2u);
    }
    // The second build's cluster keys name the second borehole.
    ASSERT_EQ(m.histories.size(), 4u);
    // Two builds of one stage with two clusters give four histories, so index 2 is the first
    // cluster of the second build.
    EXPECT_EQ(m.histories[0].clusterIndex, "1-1-1");
    EXPECT_EQ(m.histories[2].clusterIndex, "2-1-1");
    // One stage domain per build, flagged global like the trajectory.
    ASSERT_EQ(m.resolutionSpecifications.size(), 2u);
    EXPECT_EQ(m.resolutionSpecifications[0].resolutionName, "W1-Stage 1");
    EXPECT_TRUE(m.resolutionSpecifications[0].usesGlobalCoordinate);
}

TEST(WellBuild, placesStagesInDepthOrderAndKeepsTheTrajectoryListAsGiven) {
    ModelData m = designModel(1, 10.0);
    WellGeometry w = trajectory({station(0, 0, 0), station(300, 0, 0)});
    // Given deepest first, so the clusters come out in depth order only if build() sorts, and the
    // last check shows that it does so without reordering w.stages.
    w.stages = {stage("Deep", 200.0), stage("Shallow", 100.0)};

    w.build(nullptr, &m, true, 0.0);
    ASSERT_EQ(m.boreholes.size(), 1u);
    const std::vector<ClusterSpecification>& clusters = m.boreholes[0].segments[0].clusters;
    ASSERT_EQ(clusters.size(), 2u);
    EXPECT_EQ(clusters[0].stageName, "Shallow");
    EXPECT_EQ(clusters[1].stageName, "Deep");
    EXPECT_EQ(w.stages[0].stageName, "Deep");
}

TEST(WellBuild, oneStationGivesABoreholeWithoutSegmentsAndReportsTheMissingClusters) {
    ModelData m = designModel(3, 10.0);
    WellGeometry w = trajectory({station(0, 0, 0)});
    // A single station yields no segment that could hold the three clusters of the design. That is
    // reported, but the borehole is still appended and built is set, unlike in a failed cluster
    // build.
    w.stages = {stage("Stage 1", 100.0)};
    RecordingOutput out;

    w.build(&out, &m, true, 0.0);
    ASSERT_EQ(m.boreholes.size(), 1u);
    EXPECT_TRUE(m.boreholes[0].segments.empty());
    EXPECT_TRUE(w.built);
    // RecordingOutput puts information, warnings and errors in one list, so this counts messages
    // of all three kinds.
    ASSERT_EQ(out.messages.size(), 1);
    EXPECT_TRUE(out.messages[0].startsWith("The number of clusters created for this borehole (0)"));
}

TEST(WellBuild, aFailedClusterBuildAppendsNothingAndLeavesBuiltAlone) {
    // Two ways to fail: "Nope" is not a stage design of the model, while "Orphan" is one but names
    // the cluster design "Gone", which the model lacks.
    for (const char* design : {"Nope", "Orphan"}) {
        SCOPED_TRACE(design);
        ModelData m = designModel(1, 10.0);
        m.stageDesigns["Orphan"] = stageDesign(1, 10.0, "Gone");
        m.clusterDesigns["CD"].clusterPressureHistory = true;
        WellGeometry w = trajectory({station(0, 0, 0), station(300, 0, 0)});
        // Stage A is valid and lies above B, so its cluster is handled before B fails. Its history
        // is already in the model by then and is not taken back.
        w.stages = {stage("A", 100.0), stage("B", 200.0, design)};
        RecordingOutput out;

        w.build(&out, &m, true, 0.0);
        EXPECT_TRUE(m.boreholes.empty());
        EXPECT_FALSE(w.built);
        ASSERT_EQ(out.messages.size(), 1);
        EXPECT_TRUE(out.messages[0].startsWith("Error - borehole will not be created!"));
        EXPECT_EQ(m.histories.size(), 1u); // the first stage's history stays
    }
}

TEST(WellBuild, refusesANullModel) {
    WellGeometry w = trajectory({station(0, 0, 0), station(100, 0, 0)});
    // Other tests build with a null output, so the exception here is due to the null model.
    EXPECT_THROW(w.build(nullptr, nullptr, true, 0.0), Exception);
    EXPECT_FALSE(w.built);
}
