// Statistical joint sets: placement of parallel joints, single joints,
// global coordinates, field units, seeded draws and cancellation.

#include "JointTestSupport.h"

#include "core/JointProp.h"
#include "model/JointSetStat.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

using namespace morvellattice;
using jointtest::GridLattice;

namespace {

// Vertical planes facing east (dip 90, dip direction 90): normal +x.
JointSetStat eastFacingSet() {
    JointSetStat set;
    // A second parameter of 0.0 takes the spread out of each draw, so every joint of this set gets
    // the first value exactly and the tests can predict positions and normals without seeding.
    set.dipAngle = Distribution(90.0, 0.0, QStringLiteral("Gauss"));
    set.dipDirection = Distribution(90.0, 0.0, QStringLiteral("Gauss"));
    set.radius = Distribution(0.0, 0.0, QStringLiteral("Gauss")); // infinite planes
    set.aperture = Distribution(1e-4, 0.0, QStringLiteral("Gauss"));
    set.label = QStringLiteral("east");
    return set;
}

// Belongs to one run and must outlive the call, since applyStatisticalJointSet takes both lists as
// arguments. The tests read generated, which gains one set per placed joint with that joint's own
// reference point.
struct SetRun {
    std::vector<JointCandidate> candidates;
    std::vector<JointSetStat> generated;
};

// The defaults are chosen to be recognisable in the results: jointNumber 2 comes back as
// jointNumber_, and idSource 77 comes back as the joint index only when the set places a single
// joint.
void apply(GridLattice& g, SetRun& run, const JointSetStat& set, int32_t total, int32_t jointNumber = 2,
           int32_t idSource = 77) {
    g.lattice->applyStatisticalJointSet(&g.lattice->springs(), nullptr, g.nodes(), run.candidates, set, total,
                                        jointNumber, run.generated, idSource);
}

} // namespace

TEST(StatisticalJointSet, parallelJointsAreCentredOnTheReferencePoint) {
    GridLattice g(8);
    JointSetStat set = eastFacingSet();
    set.number = 4;
    set.spacing = Distribution(2.0, 0.0, QStringLiteral("Gauss"));
    // Grid nodes lie at whole metres, so with a spacing of 2 every plane falls halfway between two
    // node layers and cuts the x springs of exactly one layer.
    set.referencePoint = {4.5, 3.0, 3.0};
    SetRun run;
    apply(g, run, set, 4);

    // origin - 4u, origin - 2u, origin, origin + 2u with u = +x.
    ASSERT_EQ(4u, run.generated.size());
    // An even number cannot be symmetric about the reference point: two joints lie before it, one
    // on it and one after. The first is at 4.5 - (4 / 2) * 2 = 0.5.
    const double x[] = {0.5, 2.5, 4.5, 6.5};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(x[k], run.generated[size_t(k)].referencePoint.x(), 1e-12);
        const JointProp& j = *g.lattice->jointProps()[k];
        EXPECT_EQ(k + 1, j.jointId()); // fracture number
        EXPECT_EQ(k, j.jointIndex());  // joint id k - 1
        EXPECT_EQ(2, j.jointNumber_);
        EXPECT_EQ("east", j.name());
        EXPECT_NEAR(1.0, j.normal_.x(), 1e-12);
        EXPECT_EQ(64u, g.cut(&j).size()); // 8 x 8 springs per plane
    }
}

TEST(StatisticalJointSet, oneJointTakesTheSetsIdAndSingleJointsReplaceTheNumber) {
    {
        GridLattice g;
        JointSetStat set = eastFacingSet();
        set.number = 1;
        set.referencePoint = {1.5, 2.0, 2.0};
        SetRun run;
        apply(g, run, set, 1);
        ASSERT_EQ(1, g.lattice->jointProps().size());
        EXPECT_EQ(77, g.lattice->jointProps()[0]->jointIndex()); // the set's id
        EXPECT_EQ(1, g.lattice->jointProps()[0]->jointId());
    }
    GridLattice g;
    JointSetStat set = eastFacingSet();
    set.number = 3;
    set.aperture = Distribution(3e-4, 0.0, QStringLiteral("Gauss"));
    JointSetStat inherits = eastFacingSet();
    inherits.aperture = Distribution(0.0, 0.0, QString()); // takes the set's aperture
    // The two single joints stand at x = 0.5 and x = 2.5, so they cut different springs and each
    // aperture can be read back from a spring that only its own joint crosses.
    inherits.referencePoint = {0.5, 2.0, 2.0};
    JointSetStat own = eastFacingSet();
    own.aperture = Distribution(5e-4, 0.0, QStringLiteral("Gauss"));
    own.referencePoint = {2.5, 2.0, 2.0};
    set.singleJoints = {inherits, own};
    SetRun run;
    apply(g, run, set, 5);

    ASSERT_EQ(2, g.lattice->jointProps().size()); // the "number" 3 is ignored
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(j, g.lattice->jointProps()[j]->jointIndex()); // the single joint's index
        EXPECT_EQ(2, g.lattice->jointProps()[j]->jointNumber_);
    }
    EXPECT_DOUBLE_EQ(3e-4, g.xSpring(0, 1, 1)->jointValue());
    EXPECT_DOUBLE_EQ(5e-4, g.xSpring(2, 1, 1)->jointValue());
    EXPECT_EQ(2u, run.generated.size());
    // Progress of the lattice's output: one joint of five per single joint.
    EXPECT_TRUE(g.output.saw(-1, QStringLiteral("Processing joint set 3, joint 2 ...")));
    // The percentage is measured against the total of 5 handed to apply, not against the two
    // joints present: 100 * 1 / 5 = 20.
    EXPECT_TRUE(g.output.saw(20, QString()));
}

TEST(StatisticalJointSet, globalCoordinatesTurnByTheModelRotation) {
    GridLattice g;
    g.model.azimuth = 90.0;
    g.model.referencePoint = {10.0, 20.0, 0.0};
    JointSetStat set = eastFacingSet();
    set.number = 1;
    set.usesGlobalCoordinate = true;
    // Subtracting the model's reference point gives (11.5 - 10, 20 - 20, 2 - 0). The azimuth of 90
    // then turns +x onto +y, so the expected point is (0, 1.5, 2), and the dip direction drops
    // from 90 to 0.
    set.referencePoint = {11.5, 20.0, 2.0}; // (1.5, 0, 2) from the model origin
    SetRun run;
    apply(g, run, set, 1);
    ASSERT_EQ(1u, run.generated.size());
    const JointSetStat& j = run.generated[0];
    EXPECT_NEAR(0.0, j.referencePoint.x(), 1e-12);
    EXPECT_NEAR(1.5, j.referencePoint.y(), 1e-12);
    EXPECT_NEAR(2.0, j.referencePoint.z(), 1e-12);
    EXPECT_NEAR(0.0, j.dipDirection.val(), 1e-12);
    // The recorded set already holds model coordinates, so its flag must be off; otherwise a later
    // use of the record would turn it a second time.
    EXPECT_FALSE(j.usesGlobalCoordinate);
    // Dip direction 0: planes facing north, cutting the springs along y.
    EXPECT_EQ(25u, g.cut().size());
    EXPECT_NEAR(1.0, g.lattice->jointProps()[0]->normal_.y(), 1e-12);
}

TEST(StatisticalJointSet, fieldUnitsGiveRectanglesInMetresAndRecordsInFeet) {
    GridLattice g;
    g.model.useFieldUnits = true;
    JointSetStat set = eastFacingSet();
    set.number = 1;
    set.jointShape = 1;
    set.length = 10.0; // ft: 3.048 m along y
    set.width = 1.0;   // ft: 0.3048 m along z
    // Dividing by 0.3048 states the point in feet, so that after conversion the plane stands at x
    // = 1.5 m, between the node layers x = 1 and x = 2.
    set.referencePoint = DVect3(1.5, 2.0, 2.0) / 0.3048;
    SetRun run;
    apply(g, run, set, 1);
    // y in [0.476, 3.524], z in [1.85, 2.15].
    EXPECT_EQ(g.xSprings(1, [](int y, int z) { return z == 2 && y >= 1 && y <= 3; }), g.cut());
    ASSERT_EQ(1u, run.generated.size());
    EXPECT_NEAR(1.5 / 0.3048, run.generated[0].referencePoint.x(), 1e-9);
    EXPECT_NEAR(2.0 / 0.3048, run.generated[0].referencePoint.y(), 1e-9);
}

TEST(StatisticalJointSet, seededDrawsGiveTheSameJoints) {
    auto normals = [] {
        GridLattice g;
        JointSetStat set = eastFacingSet();
        set.number = 6;
        set.dipAngle = Distribution(80.0, 5.0, QStringLiteral("Gauss"));
        set.dipDirection = Distribution(90.0, 10.0, QStringLiteral("Uniform"));
        set.spacing = Distribution(0.7, 0.1, QStringLiteral("Gauss"));
        set.referencePoint = {2.0, 2.0, 2.0};
        // The seed is shared by all distributions and every draw advances it, so it is set again
        // right before the joints are generated. Each call also builds a new lattice, leaving
        // nothing from the first run to affect the second.
        Distribution::setSeed(4242);
        SetRun run;
        apply(g, run, set, 6);
        std::vector<DVect3> out;
        for (const JointProp* j : g.lattice->jointProps())
            out.push_back(j->normal_);
        for (const JointSetStat& r : run.generated)
            out.push_back(r.referencePoint);
        return out;
    };
    const std::vector<DVect3> first = normals();
    // Six normals followed by six reference points. The later comparison has no tolerance: the
    // same seed must give bit-equal orientations and positions.
    ASSERT_EQ(12u, first.size());
    EXPECT_NE(first[0], first[1]); // the orientations were drawn
    EXPECT_EQ(first, normals());
}

TEST(StatisticalJointSet, cancelStopsAfterTheJointsPlaced) {
    GridLattice g;
    // A check that returns false asks for the cancel, so the very first check made during
    // placement ends the run.
    jointtest::EventCheckScope cancel([] { return false; }, *g.lattice);
    JointSetStat set = eastFacingSet();
    set.number = 150;
    // The close spacing keeps all 150 planes inside the grid: they start at 2 - 75 * 0.01 = 1.25
    // and end at 1.25 + 149 * 0.01 = 2.74.
    set.spacing = Distribution(0.01, 0.0, QStringLiteral("Gauss"));
    set.referencePoint = {2.0, 2.0, 2.0};
    SetRun run;
    try {
        apply(g, run, set, 150);
        FAIL() << "no cancel";
    } catch (const InterruptException& e) {
        EXPECT_STREQ("Cancel by user", e.what());
    }
    // The exception does not roll anything back: joints placed before the check stay in the
    // lattice.
    EXPECT_EQ(99, g.lattice->jointProps().size()); // checked before joint 100
}
