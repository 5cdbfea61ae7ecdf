/*
 * Checks how a model turns stage designs into refined resolution domains, and how it edits the
 * lists that hold them. Most stage tests put a design under "SD", pass stretches of well keyed by
 * stage name to createResolutionDomain, and read the boxes back from resolutionSpecifications. The
 * layer tests follow the coarser boxes that addNestDomains puts around a base, both directly and
 * through a stage design, where they also reach the simulation sequences. The remaining tests
 * cover removing and appending sequence entries and dropping well stages by design name. Expected
 * numbers are worked out by hand from the small inputs in each test.
 */
#include "WellTestSupport.h"

#include "../geometry/VectorExpect.h"

#include "geometry/Util.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace welltest;

namespace {

// Pi / 180. Values that pass through trigonometry or sums are compared within tol, while values
// taken straight from a design are compared exactly.
constexpr double degToRad = 0.017453292519943295;
constexpr double tol = 1e-9;

// Stage design "SD" asking for a refined box: local resolution 5, length
// 30, height 8, width 12, dip direction 75, without layers.
StageDesign refinedDesign(int32_t dipDirectionType) {
    // The base design has three clusters at a spacing of 10. That spacing sets how far a stretch
    // reaches past the outer clusters in the first test. The extents below all differ, so a
    // swapped length, height or width shows up in the checks.
    StageDesign d = stageDesign(3, 10.0);
    d.installVariableResolution = true;
    d.resolutionDipDirectionType = dipDirectionType;
    d.resolution() = 5.0;
    d.resolutionLength() = 30.0;
    d.resolutionHeight() = 8.0;
    d.resolutionWidth() = 12.0;
    d.resolutionDipDirection() = 75.0;
    return d;
}

// The stretch a..b as the cluster builder would hand it over: two short
// pieces under the stage's name, the first starting at a and the last
// ending at b.
void addStretch(ResolutionSegmentMap& map, const DVect3& a, const DVect3& b, const QString& stageName,
                const QString& design = "SD") {
    Segment first, last;
    first.start = a;
    // The two inner end points are deliberately of no use as a measure. For a = (0, 0, -10) and b
    // = (0, 0, -50) the first piece ends at -30 and the last starts at -15, so the pieces overlap.
    // Adding up their lengths gives 20 + 35 = 55, while the stretch from first start to last end
    // is 40.
    first.end = (a + b) * 0.5;
    last.start = (a + b) * 0.25;
    last.end = b;
    map.insert(stageName, qMakePair(design, QList<Segment>{first, last}));
}

ResolutionSegmentMap stretch(const DVect3& a, const DVect3& b) {
    ResolutionSegmentMap map;
    addStretch(map, a, b, "Stage 1");
    return map;
}

// Unit vector for an azimuth counted clockwise from north, with x east and y north: 0 gives (0, 1,
// 0) and 90 gives (1, 0, 0).
DVect3 horizontal(double azimuthDeg) { return {std::sin(azimuthDeg * degToRad), std::cos(azimuthDeg * degToRad), 0.0}; }

ResolutionSpecification named(const char* name) {
    ResolutionSpecification r;
    r.resolutionName = name;
    return r;
}

// Keeps the list order, so one comparison of names checks count, content and order together.
QStringList names(const std::vector<ResolutionSpecification>& list) {
    QStringList n;
    for (const ResolutionSpecification& r : list)
        n << r.resolutionName;
    return n;
}

} // namespace

// Takes its stretch from createBoreholeClusters instead of building it by hand, so it also covers
// the hand-over between the two calls. The clusters span 110.0001 to 130.0001, and one spacing of
// 10 is added at each end.
TEST(StageDomain, inputDipDirectionOnANorthWellStartsOneSpacingBeforeTheFirstCluster) {
    for (const bool overrideWidth : {false, true}) {
        SCOPED_TRACE(overrideWidth);
        ModelData m;
        m.clusterDesigns["CD"] = clusterDesign();
        m.stageDesigns["SD"] = refinedDesign(StageDesign::Input);
        m.stageDesigns["SD"].overrideWidth = overrideWidth;
        // Horizontal well running north at depth 50: clusters at 110.0001,
        // 120.0001 and 130.0001 along it.
        HfBorehole b = straightBorehole({{100.0, 150.0}}, DVect3(0, 1, 0));
        ResolutionSegmentMap pieces;
        m.createBoreholeClusters(nullptr, "W1", {stage("Stage 1", 110.0)}, pieces, b);

        m.createResolutionDomain("W1", pieces, true);
        ASSERT_EQ(m.resolutionSpecifications.size(), 1u);
        const ResolutionSpecification& r = m.resolutionSpecifications[0];
        EXPECT_NEAR(r.dip, 90.0, tol);
        // The Input type passes the design's angle through unchanged, hence the exact comparison.
        EXPECT_EQ(r.dipDirection, 75.0);
        EXPECT_TRUE(vectorNear(r.origin, DVect3(0, 100.0001, 0), tol));
        EXPECT_EQ(r.length, 30.0);
        // With overrideWidth the design's 12 wins; without it the width is the stretch itself,
        // 140.0001 - 100.0001 = 40. Length and thickness come from the design in both runs.
        EXPECT_NEAR(r.width, overrideWidth ? 12.0 : 40.0, tol); // the stretch 100.0001 .. 140.0001
        EXPECT_EQ(r.thickness, 8.0);
        EXPECT_EQ(r.resolutionName, "W1-Stage 1");
        EXPECT_EQ(r.shape, ResolutionSpecification::Rectangular);
        EXPECT_EQ(r.seamType, ResolutionSpecification::ClosedVolume);
        EXPECT_EQ(r.localResolution, 5.0);
        EXPECT_TRUE(r.usesGlobalCoordinate);
        EXPECT_FALSE(r.usesFlatJointModel);
        EXPECT_EQ(r.flatJointDiskRadiusMultiplier, 0.5);
        EXPECT_EQ(r.flatJointNumberOfContactPoints, 3);
        EXPECT_TRUE(r.fromWellTrajectoryBuild);
        EXPECT_EQ(r.point1, DVect3());
        EXPECT_EQ(r.point2, DVect3());
    }
}

// The weaker of sigma2 and sigma3 sets the direction, and sigma3 is taken when they are equal. The
// expected dip direction is perpendicular to that stress: azimuth 0 gives 90, 90 gives 0 and 120
// gives 30.
TEST(StageDomain, fromTheWeakerStressIsAFlatBoxEnclosingTheStretch) {
    struct Case {
        const char* what;
        // The x component is the magnitude and y the azimuth in degrees, so {20, 90, 0} is a
        // stress of 20 acting along azimuth 90.
        DVect3 sigma2, sigma3;
        double wellAzimuth; // the well runs along the weaker stress
        double dipDirection;
    };
    const Case cases[] = {
        {"sigma2 weaker, azimuth 0", {20, 0, 0}, {30, 90, 0}, 0.0, 90.0},
        {"sigma3 weaker, azimuth 90", {30, 0, 0}, {20, 90, 0}, 90.0, 0.0},
        {"tie goes to sigma3", {25, 0, 0}, {25, 90, 0}, 90.0, 0.0},
        {"sigma3 weaker, azimuth 120", {30, 0, 0}, {20, 120, 0}, 120.0, 30.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelData m;
        m.stageDesigns["SD"] = refinedDesign(StageDesign::FromSigma3);
        m.sigma2 = c.sigma2;
        m.sigma3 = c.sigma3;
        const DVect3 a(10.0, 20.0, -50.0);
        const DVect3 u = horizontal(c.wellAzimuth);
        const DVect3 b = a + u * 40.0;
        ResolutionSegmentMap pieces = stretch(a, b);

        m.createResolutionDomain("W1", pieces, false);
        ASSERT_EQ(m.resolutionSpecifications.size(), 1u);
        const ResolutionSpecification& r = m.resolutionSpecifications[0];
        EXPECT_EQ(r.dip, 0.0);
        EXPECT_NEAR(r.dipDirection, c.dipDirection, tol);
        // The extents change roles compared with the upright boxes: the length now follows the
        // stretch (40), the width takes the design's length (30), and the design's width of 12
        // does not appear.
        EXPECT_NEAR(r.length, 40.0, tol);
        EXPECT_EQ(r.width, 30.0);
        EXPECT_EQ(r.thickness, 8.0);
        EXPECT_NEAR(r.origin.z(), -50.0, tol);

        // The box of these extents, read as the region builder reads it,
        // holds the whole stretch and reaches half its width (15) and half
        // its height (4) to either side of it.
        const DVect3 mid = (a + b) * 0.5;
        // Horizontal unit vector at right angles to the well; for a well running north it points
        // east.
        const DVect3 side = u.cross(DVect3(0, 0, 1));
        auto inside = [&](const DVect3& p) {
            return Util::checkInsideRectangularVolume(p, 0.0, r.dipDirection * degToRad, r.origin, r.length, r.width,
                                                      r.thickness);
        };
        // The end points lie on the faces of the box, where rounding could decide the answer, so
        // the samples stop just short of them.
        for (const double t : {0.001, 0.5, 0.999})
            EXPECT_TRUE(inside(a + (b - a) * t)) << t;
        // Both signs are tried because a box of the right size around a wrong origin could still
        // pass on one side. The probes sit 0.1 to either side of a face. Along the well the half
        // length is 20, so 20.1 must fall outside.
        for (const double k : {-1.0, 1.0}) {
            EXPECT_TRUE(inside(mid + side * (14.9 * k)));
            EXPECT_FALSE(inside(mid + side * (15.1 * k)));
            EXPECT_TRUE(inside(mid + DVect3(0, 0, 3.9 * k)));
            EXPECT_FALSE(inside(mid + DVect3(0, 0, 4.1 * k)));
            EXPECT_FALSE(inside(mid + u * (20.1 * k)));
        }
    }
}

// A positive model azimuth lowers the well's own azimuth twice, once by turning the points and
// once by the subtraction after it. The result is brought back into 0 to 360.
TEST(StageDomain, alongTheWellTurnsWithTheModelAzimuth) {
    struct Case {
        double wellAzimuth, modelAzimuth, dipDirection;
    };
    const Case cases[] = {
        {0.0, 30.0, 300.0},  // turned to 330, less the azimuth
        {45.0, 30.0, 345.0}, // turned to 15, less the azimuth, plus 360
        {90.0, 0.0, 90.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wellAzimuth);
        ModelData m;
        m.stageDesigns["SD"] = refinedDesign(StageDesign::Calculated);
        m.azimuth = c.modelAzimuth;
        const DVect3 a(10.0, 0.0, -50.0);
        ResolutionSegmentMap pieces = stretch(a, a + horizontal(c.wellAzimuth) * 40.0);

        m.createResolutionDomain("W1", pieces, false);
        ASSERT_EQ(m.resolutionSpecifications.size(), 1u);
        const ResolutionSpecification& r = m.resolutionSpecifications[0];
        EXPECT_NEAR(r.dip, 90.0, tol);
        EXPECT_NEAR(r.dipDirection, c.dipDirection, tol);
        EXPECT_EQ(r.length, 30.0);
        EXPECT_NEAR(r.width, 40.0, tol);
        // a turned counter-clockwise by the model azimuth
        const double t = c.modelAzimuth * degToRad;
        // For a model azimuth of 30 the start (10, 0, -50) moves to about (8.66, 5, -50). The
        // depth is untouched.
        EXPECT_TRUE(vectorNear(r.origin, DVect3(10.0 * std::cos(t), 10.0 * std::sin(t), -50.0), tol));
    }
}

// The layer flag is on and one sequence exists, so a layer made in spite of the missing variable
// resolution would be seen in either list.
TEST(StageDomain, designsWithoutVariableResolutionGetNoDomain) {
    ModelData m;
    StageDesign d = refinedDesign(StageDesign::Input);
    d.installVariableResolution = false;
    d.createResolutionLayers = true;
    m.stageDesigns["SD"] = d;
    m.simSequences.resize(1);
    ResolutionSegmentMap pieces = stretch(DVect3(0, 0, -10), DVect3(0, 0, -50));

    m.createResolutionDomain("W1", pieces, false);
    EXPECT_TRUE(m.resolutionSpecifications.empty());
    EXPECT_TRUE(m.simSequences[0].batchResolutionSpecifications.empty());
}

// Entries follow the stage name and not the finished label. The empty name sorts first, so W1-SD
// comes before W1-Alpha, although sorting the labels would put it between the other two.
TEST(StageDomain, labelFallsBackToTheDesignNameAndEntriesFollowStageNameOrder) {
    ModelData m;
    m.stageDesigns["SD"] = refinedDesign(StageDesign::Input);
    ResolutionSegmentMap pieces;
    for (const char* stageName : {"Zeta", "", "Alpha"})
        addStretch(pieces, DVect3(0, 0, -10), DVect3(0, 0, -50), stageName);

    m.createResolutionDomain("W1", pieces, false);
    EXPECT_EQ(names(m.resolutionSpecifications), (QStringList{"W1-SD", "W1-Alpha", "W1-Zeta"}));
}

// Stage "A" is valid and sorts before "B". Checking each design only on reaching it would already
// have added a domain for "A" when "B" throws, so all designs have to be looked up first.
TEST(StageDomain, aDesignMissingFromTheTableIsRefusedBeforeAnyChange) {
    ModelData m;
    m.stageDesigns["SD"] = refinedDesign(StageDesign::Input);
    ResolutionSegmentMap pieces;
    addStretch(pieces, DVect3(0, 0, -10), DVect3(0, 0, -50), "A");
    addStretch(pieces, DVect3(0, 0, -10), DVect3(0, 0, -50), "B", "Nope");

    EXPECT_THROW(m.createResolutionDomain("W1", pieces, false), Exception);
    EXPECT_TRUE(m.resolutionSpecifications.empty());
}

// Layers double the resolution from 10 to 20 and 40. A third would be 80, above the model's 50, so
// the model resolution stops the growth before the count of 3 does. The sequences receive 20 and
// 40 but not the base's 10.
TEST(StageDomain, layersGoToTheModelAndEverySequenceButTheBaseOnlyToTheModel) {
    ModelData m;
    StageDesign d = refinedDesign(StageDesign::Input);
    d.resolution() = 10.0;
    d.createResolutionLayers = true;
    d.layerResolutionFactor = 2.0;
    d.layerDimensionFactor = 1.0;
    d.numberOfResolutionLayers = 3;
    d.firstLayerDimension = 1.0;
    m.stageDesigns["SD"] = d;
    m.modelResolution = 50.0;
    m.simSequences.resize(2);
    ResolutionSegmentMap pieces = stretch(DVect3(0, 0, -10), DVect3(0, 0, -50));

    m.createResolutionDomain("W1", pieces, false);
    ASSERT_EQ(m.resolutionSpecifications.size(), 3u);
    EXPECT_EQ(m.resolutionSpecifications[0].localResolution, 10.0);
    EXPECT_EQ(m.resolutionSpecifications[1].localResolution, 20.0);
    EXPECT_EQ(m.resolutionSpecifications[2].localResolution, 40.0);
    for (const SimSequence& s : m.simSequences) {
        ASSERT_EQ(s.batchResolutionSpecifications.size(), 2u);
        EXPECT_EQ(s.batchResolutionSpecifications[0].localResolution, 20.0);
        EXPECT_EQ(s.batchResolutionSpecifications[1].localResolution, 40.0);
    }
}

// The base itself is not added to out. Each layer gains its offset on both sides, so the first is
// 22 by 12 by 6 and the second 24 by 14 by 8.
TEST(NestedDomains, layersGrowAndMoveUpDipUntilCoarserThanTheModel) {
    ModelData m;
    m.modelResolution = 50.0;
    ResolutionSpecification base;
    base.localResolution = 10.0;
    base.dip = 30.0;
    base.dipDirection = 60.0;
    base.origin = DVect3(1.0, 2.0, -3.0);
    base.length = 20.0;
    base.width = 10.0;
    base.thickness = 4.0;
    base.resolutionName = "base";

    std::vector<ResolutionSpecification> out;
    m.addNestDomains(out, base, 2.0, 1.0, 3, 1.0);

    // Resolutions 20 and 40; 80 would exceed the model's 50.
    ASSERT_EQ(out.size(), 2u);
    const double d = 30.0 * degToRad, b = 60.0 * degToRad;
    // Unit vector pointing up the dip, about (-0.75, -0.433, 0.5) here. The first layer's origin
    // is therefore near (0.25, 1.567, -2.5).
    const DVect3 upDip(-std::cos(d) * std::sin(b), -std::cos(d) * std::cos(b), std::sin(d));
    const double grow[] = {1.0, 2.0};
    const double resolution[] = {20.0, 40.0};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(out[i].localResolution, resolution[i]);
        EXPECT_NEAR(out[i].length, 20.0 + 2 * grow[i], tol);
        EXPECT_NEAR(out[i].width, 10.0 + 2 * grow[i], tol);
        EXPECT_NEAR(out[i].thickness, 4.0 + 2 * grow[i], tol);
        EXPECT_TRUE(vectorNear(out[i].origin, base.origin + upDip * grow[i], tol));
        EXPECT_EQ(out[i].resolutionName, "base");
        EXPECT_EQ(out[i].dip, 30.0);
    }
}

TEST(NestedDomains, addsNothingOrStopsAtTheLayerCount) {
    struct Case {
        const char* what;
        double baseResolution, resolutionFactor;
        int layers;
        size_t made;
    };
    // The limit is inclusive: 25 * 2 = 50 equals the model resolution and is made, while 30 * 2 =
    // 60 is not. With a factor of 1 the resolution stays at 10 and never reaches the limit, so the
    // count alone ends the loop.
    const Case cases[] = {
        {"no layers", 10.0, 2.0, 0, 0},
        {"negative count", 10.0, 2.0, -2, 0},
        {"first layer coarser than the model", 30.0, 2.0, 3, 0},
        {"a layer at the model resolution is made", 25.0, 2.0, 3, 1},
        {"count reached first", 10.0, 1.0, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ModelData m;
        m.modelResolution = 50.0;
        ResolutionSpecification base;
        base.localResolution = c.baseResolution;
        std::vector<ResolutionSpecification> out;
        m.addNestDomains(out, base, c.resolutionFactor, 1.0, c.layers, 1.0);
        EXPECT_EQ(out.size(), c.made);
    }
}

TEST(SequenceDomains, deleteRemovesTheIndexOnlyWhereItExists) {
    ModelData m;
    m.simSequences.resize(2);
    m.simSequences[0].batchResolutionSpecifications = {named("a0"), named("a1")};
    for (const char* n : {"b0", "b1", "b2", "b3", "b4"})
        m.simSequences[1].batchResolutionSpecifications.push_back(named(n));

    // Index 2 is one past the end of the first sequence, which must stay as it is, and in the
    // middle of the second, which loses b2 and closes the gap.
    m.deleteVARFromSimSequences(2);
    EXPECT_EQ(names(m.simSequences[0].batchResolutionSpecifications), (QStringList{"a0", "a1"}));
    EXPECT_EQ(names(m.simSequences[1].batchResolutionSpecifications), (QStringList{"b0", "b1", "b3", "b4"}));

    // A negative index is an error and not a request to skip, and the lists must be unchanged
    // after the throw.
    EXPECT_THROW(m.deleteVARFromSimSequences(-1), Exception);
    EXPECT_EQ(m.simSequences[1].batchResolutionSpecifications.size(), 4u);
}

TEST(SequenceDomains, appendLeavesACopyOfTheSequencesAlone) {
    ModelData m;
    m.simSequences.resize(2);
    // QVector shares its data between copies until one is written to. The append has to go through
    // a detaching access, or the new entry would also turn up here.
    const QVector<SimSequence> before = m.simSequences;

    m.appendToSimSequences(named("new"));
    for (const SimSequence& s : m.simSequences)
        EXPECT_EQ(names(s.batchResolutionSpecifications), QStringList{"new"});
    for (const SimSequence& s : before)
        EXPECT_TRUE(s.batchResolutionSpecifications.empty());
}

TEST(TrajectoryStages, deletingADesignDropsItsStagesFromEveryTrajectory) {
    ModelData m;
    WellGeometry& w1 = m.wellGeometries["W1"];
    // Design names decide, not stage names. The stage to keep stands between two that go, so
    // removal has to cope with both ends and with elements that shift.
    w1.stages = {stage("S1", 100.0, "SD"), stage("SD", 200.0, "Other"), stage("S3", 300.0, "SD")};
    WellGeometry& w2 = m.wellGeometries["W2"];
    w2.stages = {stage("T1", 100.0, "SD"), stage("T2", 150.0, "sd")};

    m.deleteWellGeometryStageRecords("SD");
    ASSERT_EQ(w1.stages.size(), 1);
    EXPECT_EQ(w1.stages[0].stageName, "SD"); // a stage named like the design, of another design
    ASSERT_EQ(w2.stages.size(), 1);
    EXPECT_EQ(w2.stages[0].stageName, "T2"); // names compare with case
}
