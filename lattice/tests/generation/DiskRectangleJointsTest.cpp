// Disk and rectangle joints cutting a hand-built grid lattice (spacing and
// resolution 1 m), and the seam filter of a joint set.

#include "JointTestSupport.h"

#include "core/JointProp.h"
#include "model/JointSetStat.h"
#include "model/Seam.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvellattice;
using jointtest::GridLattice;

namespace {

const DVect3 xNormal(1.0, 0.0, 0.0);

// A statistical set whose joints take aperture mean m (m) and stiffnesses
// of 1 GPa/m.
JointSetStat setWithAperture(double m) {
    JointSetStat set;
    // With a deviation of 0 every draw equals the mean, which lets the tests compare the aperture
    // on a spring exactly.
    set.aperture = Distribution(m, 0.0, QStringLiteral("Gauss"));
    set.normalStiffness = 1.0;
    set.shearStiffness = 1.0;
    return set;
}

// What one call of applyDiskJoint reports back; each run uses a fresh one, so the counts belong to
// that run.
struct DiskRun {
    std::vector<JointCandidate> candidates;
    std::vector<JointSetStat> generated;
};

// Hands the springs over in one of two forms, the lattice's own vector or a plain list, with the
// other pointer null. The dip and dip direction of 90 degrees describe the same plane as xNormal
// and must change together with it.
void disk(GridLattice& g, DiskRun& run, JointProp* joint, const JointSetStat& set, const DVect3& centre,
          const Distribution& radius, double areaRatio, bool springVector = true) {
    std::vector<Spring*> list(g.lattice->springs().begin(), g.lattice->springs().end());
    g.lattice->applyDiskJoint(springVector ? &g.lattice->springs() : nullptr, springVector ? nullptr : &list, g.nodes(),
                              run.candidates, centre, xNormal, radius, areaRatio, joint, run.generated, set, 90.0,
                              90.0);
}

// Normal of a plane turned by degrees about z from the plane x = const.
DVect3 turned(double degrees) {
    // Degrees to radians, pi / 180. An angle of 0 gives xNormal.
    const double a = degrees * 0.017453292519943295;
    return {std::cos(a), std::sin(a), 0.0};
}

} // namespace

TEST(DiskJoint, infinitePlaneCutsEverySpringWhoseEndsItSeparates) {
    struct Case {
        const char* name;
        bool voronoi;
        double planeX;
        size_t cut;
        double scale;
    };
    const Case cases[] = {
        {"between node layers", false, 1.5, 25, 1.0}, // 50 end nodes / (2 x 25 springs)
        {"Voronoi lattice", true, 1.5, 25, 0.85},
        {"through a node layer", false, 2.0, 0, 1.0}, // ends on the plane are not separated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new grid for each case, because springs cut by one case would still carry its joint in
        // the next.
        GridLattice g;
        g.model.useVoronoi = c.voronoi;
        JointSetStat set = setWithAperture(1e-4);
        JointProp* joint = g.joint(xNormal);
        DiskRun run;
        const DVect3 centre(c.planeX, 2.0, 2.0);
        // The Distribution without parameters stands for the radius and makes the disk an infinite
        // plane.
        disk(g, run, joint, set, centre, Distribution(), 0.0);
        EXPECT_EQ(c.cut, g.cut(joint).size());
        // The case through a node layer cuts nothing, so comparing it with the 25 springs of the
        // layer would fail.
        if (c.cut) {
            EXPECT_EQ(g.xSprings(1, [](int, int) { return true; }), g.cut(joint));
        }
        EXPECT_NEAR(c.scale, joint->areaFactor_, 1e-12);
        ASSERT_EQ(1u, run.generated.size()); // recorded once, at its centre
        EXPECT_EQ(centre, run.generated[0].referencePoint);
        EXPECT_TRUE(run.candidates.empty());
    }
}

TEST(DiskJoint, finiteDiskCutsTheCrossingSpringsWithinItsReach) {
    GridLattice g;
    JointSetStat set = setWithAperture(2e-4);
    JointProp* joint = g.joint(xNormal);
    DiskRun run;
    // Reach = radius + 0.25 x resolution x (1 + 1) = 1.1 m about (y, z) = (2, 2).
    disk(g, run, joint, set, {1.5, 2.0, 2.0}, Distribution(0.6, 0.0, QStringLiteral("Gauss")), 0.0);
    // The centre spring and its four neighbours at 1 m lie within the 1.1 m reach; the diagonal
    // ones at 1.41 m do not.
    const auto expected = g.xSprings(1, [](int y, int z) { return (y - 2) * (y - 2) + (z - 2) * (z - 2) <= 1; });
    EXPECT_EQ(5u, expected.size());
    EXPECT_EQ(expected, g.cut(joint));
    // Candidates are the springs crossing the joint's plane, whether or not the disk reaches them.
    EXPECT_EQ(25u, run.candidates.size());
    EXPECT_NEAR(1.0, joint->areaFactor_, 1e-12); // from all 25 springs of the plane
    ASSERT_EQ(1u, run.generated.size());         // area ratio 0: one disk, recorded once
    EXPECT_EQ(DVect3(1.5, 2.0, 2.0), run.generated[0].referencePoint);

    const SpringML& s = *g.xSpring(1, 2, 2);
    EXPECT_DOUBLE_EQ(2e-4, s.jointValue());     // the aperture draw
    EXPECT_DOUBLE_EQ(1e9, s.normalStiffness()); // GPa/m -> Pa/m
}

TEST(DiskJoint, areaRatioRepeatsDisksReproduciblyUntilReached) {
    auto runOnce = [](std::vector<int64_t>& cutIds, std::vector<DVect3>& centres) {
        GridLattice g;
        JointSetStat set = setWithAperture(1e-4);
        JointProp* joint = g.joint(xNormal);
        DiskRun run;
        // The seed belongs to Distribution as a whole, not to one object, so without this the
        // second run would carry on from the first one's random state and differ.
        Distribution::setSeed(12345);
        // One such disk cuts 5 of 25 springs, a ratio of 0.2, so more disks have to follow before
        // 0.5 is reached.
        disk(g, run, joint, set, {1.5, 2.0, 2.0}, Distribution(0.6, 0.0, QStringLiteral("Gauss")), 0.5);
        for (const SpringML* s : g.cut(joint))
            cutIds.push_back(s->id_);
        for (const JointSetStat& j : run.generated)
            centres.push_back(j.referencePoint);
        // The two runs have separate spring objects, so they are compared by id, sorted so that
        // the order of the cut list does not matter.
        std::sort(cutIds.begin(), cutIds.end());
    };
    std::vector<int64_t> first, second;
    std::vector<DVect3> firstCentres, secondCentres;
    runOnce(first, firstCentres);
    runOnce(second, secondCentres);
    EXPECT_GE(first.size(), 13u); // at least half of the 25 candidates
    EXPECT_FALSE(firstCentres.empty());
    // The first disk stays at the given centre; later ones may move, but within the plane x = 1.5.
    EXPECT_EQ(DVect3(1.5, 2.0, 2.0), firstCentres[0]);
    for (const DVect3& c : firstCentres)
        EXPECT_DOUBLE_EQ(1.5, c.x()); // all on the joint's plane
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstCentres, secondCentres);
}

TEST(DiskJoint, aCloseJointOfAWiderSetTakesOverAndASteepOneIsSkipped) {
    struct Case {
        const char* name;
        double angle; // degrees between the old and the new joint
        double oldMean, newMean;
        bool takesNew, skipped;
    };
    // Within the 15 degree tolerance the set with the larger mean aperture keeps the spring.
    // Beyond it the old joint stays, even against a wider set, and the spring is flagged
    // SKIP_MECH.
    const Case cases[] = {
        {"wider set within tolerance", 10.0, 1e-4, 2e-4, true, false},
        {"narrower set within tolerance", 10.0, 2e-4, 1e-4, false, false},
        {"beyond tolerance", 20.0, 1e-4, 2e-4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridLattice g; // tolerance 15 degrees
        g.model.jointSets.push_back(new JointSetStat(setWithAperture(c.oldMean)));
        g.model.jointSets.push_back(new JointSetStat(setWithAperture(c.newMean)));
        // The second argument matches the position of the joint's set in jointSets, 0 for the old
        // one and 1 for the new.
        JointProp* old = g.joint(turned(c.angle), 0);
        SpringML& s = *g.xSpring(1, 2, 2);
        s.setJointProp(old);
        JointProp* joint = g.joint(xNormal, 1);
        DiskRun run;
        // The reach is 0.2 + 0.5 = 0.7 m, less than the spacing, so the disk meets just the spring
        // prepared above.
        disk(g, run, joint, *static_cast<JointSetStat*>(g.model.jointSets[1]), {1.5, 2.0, 2.0},
             Distribution(0.2, 0.0, QStringLiteral("Gauss")), 0.0);
        EXPECT_EQ(c.takesNew ? joint : old, s.getJointProp());
        EXPECT_EQ(c.skipped, s.hasFlag(Spring::SKIP_MECH));
    }
}

TEST(DiskJoint, subLatticeLeavesTheStiffnessScaleToFirstUse) {
    GridLattice g;
    JointSetStat set = setWithAperture(1e-4);
    JointProp* joint = g.joint(xNormal);
    DiskRun run;
    disk(g, run, joint, set, {1.5, 2.0, 2.0}, Distribution(0.6, 0.0, QStringLiteral("Gauss")), 0.0, false);
    // The factor is still at -1, the mark for not yet computed, although the same five springs are
    // cut as with the full vector.
    EXPECT_EQ(-1.0, joint->areaFactor_);
    EXPECT_EQ(5u, g.cut(joint).size());
    EXPECT_TRUE(run.generated.empty());
}

TEST(RectangleJoint, cutsExactlyTheSpringsCrossingInsideTheRectangle) {
    GridLattice g;
    JointSetStat set = setWithAperture(1e-4);
    SpringML& steep = *g.xSpring(1, 2, 2);
    JointProp* old = g.joint(turned(20.0));
    // Has to be set before the rectangle is applied, so that the new joint finds this spring
    // already taken.
    steep.setJointProp(old);
    JointProp* joint = g.joint(xNormal);
    std::vector<JointSetStat> generated;
    // Dip 90, dip direction 90: length along y (2.2 m), width along z (0.2 m).
    g.lattice->applyRectangleJoint(&g.lattice->springs(), nullptr, g.nodes(), {1.5, 2.0, 2.0}, xNormal, 2.2, 0.2, joint,
                                   generated, set, 90.0, 90.0);
    // The rectangle spans y from 0.9 to 3.1 and z from 1.9 to 2.1, so it meets y = 1, 2 and 3 at z
    // = 2. The middle one keeps its old joint, as 20 degrees exceeds the tolerance of 15.
    const auto expected = g.xSprings(1, [](int y, int z) { return z == 2 && (y == 1 || y == 3); });
    EXPECT_EQ(expected, g.cut(joint));
    EXPECT_EQ(old, steep.getJointProp()); // at 20 degrees it keeps its joint
    EXPECT_TRUE(steep.hasFlag(Spring::SKIP_MECH));
    // Four end nodes over 2 x 2 springs: the skipped spring is not counted.
    EXPECT_NEAR(4.0 / (2.0 * 2.0), joint->areaFactor_, 1e-12);
    ASSERT_EQ(1u, generated.size());
    EXPECT_EQ(DVect3(1.5, 2.0, 2.0), generated[0].referencePoint);
}

TEST(SeamFilter, limitsAJointSetToTheInsideOrOutsideOfItsSeams) {
    GridLattice g;
    // Infinite-plane seam 7: the slab |x - 1.5| < 0.5.
    Seam* seam = new Seam;
    seam->setSeamType(Seam::InfinitePlane);
    seam->setSeamId(7);
    seam->setDip(90.0);
    seam->setDipDirection(90.0);
    seam->setOrigin({1.5, 0.0, 0.0});
    seam->setThickness(1.0);
    g.model.seams.push_back(seam);

    struct Case {
        const char* name;
        QList<quintptr> seams;
        bool outsideMode;
        bool inside, outside; // answers at x = 1.5 and x = 3.5
    };
    // An empty list lets every point through, but a list naming a seam the model lacks lets none
    // through in inside mode.
    const Case cases[] = {
        {"no seam listed", {}, false, true, true},
        {"inside seam 7", {7}, false, true, false},
        {"outside seam 7", {7}, true, false, true},
        {"unknown seam", {8}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JointSetStat set;
        set.auxiliaryList = c.seams;
        // True keeps points outside the listed seams, false those inside.
        set.auxiliaryFlag = c.outsideMode;
        EXPECT_EQ(c.inside, g.lattice->passesSeamFilter({1.5, 2.0, 2.0}, set));
        EXPECT_EQ(c.outside, g.lattice->passesSeamFilter({3.5, 2.0, 2.0}, set));
    }

    // A joint outside the seam cuts nothing in inside mode, everything in outside mode.
    for (bool outsideMode : {false, true}) {
        SCOPED_TRACE(outsideMode);
        JointSetStat set = setWithAperture(1e-4);
        set.auxiliaryList = {7};
        set.auxiliaryFlag = outsideMode;
        // Both passes share one grid. That works because the inside pass runs first and cuts
        // nothing, leaving the 25 springs free for the outside pass.
        JointProp* joint = g.joint(xNormal);
        DiskRun run;
        disk(g, run, joint, set, {3.5, 2.0, 2.0}, Distribution(), 0.0);
        EXPECT_EQ(outsideMode ? 25u : 0u, g.cut(joint).size());
    }
}
