// The joint items' walk over the fixture's joint springs (two horizontal
// joints at z = -0.4 and -0.2 m) and the splits of a force and of a
// relative movement at the joint plane.

#include "fields/JointSpringWalk.h"
#include "PlotItemFixture.h"

#include "core/IJointProp.h"
#include "core/ILattice.h"
#include "core/ISpring.h"

#include <cmath>

using namespace morvellattice;

namespace {

// One visit of the walk, kept after it has ended: the index lets a test look the spring up in the
// lattice again and compare the point with that spring's own ends.
struct Visited {
    int64_t index;
    DVect3 point;
};

// Runs the walk without a pause callback and records the visits in order. The current visit is
// pushed before the count is tested, so the visit that returns false is in the list too: stopAfter
// = 1 gives one entry. A negative stopAfter lets the walk run to its end.
std::vector<Visited> walk(IGlobal* g, const JointSpringWalk::Settings& s, int stopAfter = -1) {
    std::vector<Visited> seen;
    JointSpringWalk::run(g, s, nullptr, [&](int64_t i, const ISpring&, const DVect3& p) {
        seen.push_back({i, p});
        return stopAfter < 0 || int(seen.size()) < stopAfter;
    });
    return seen;
}

TEST(JointSpringWalk, visitsTheJointSpringsAtTheirIntersectionOrCentreInEitherUnitSystem) {
    plotitemtest::PlotItemFixture f;
    f.build();
    const ILattice* lattice = f.global()->getLattice();
    int64_t jointed = 0;
    for (int64_t i = 0; i < lattice->springCount(); ++i)
        jointed += lattice->spring(i)->jointProp() ? 1 : 0;
    // With no jointed spring in the fixture, the size check would pass for an empty walk and the
    // loop over the visits would check nothing.
    ASSERT_GT(jointed, 0);
    struct Case {
        bool field, atCentre;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "field " << c.field << " centre " << c.atCentre);
        JointSpringWalk::Settings s;
        s.fieldUnits = c.field;
        s.atCentre = c.atCentre;
        const std::vector<Visited> seen = walk(f.global(), s);
        ASSERT_EQ(size_t(jointed), seen.size());
        // Lattice positions are read in metres, so the expected points need the factor to feet
        // when the walk works in field units.
        const double scale = c.field ? 3.280839895013123 : 1.0;
        for (const Visited& v : seen) {
            const ISpring* spring = lattice->spring(v.index);
            ASSERT_NE(nullptr, spring->jointProp());
            const DVect3 p1 = lattice->nodePosition(spring->end1(), false);
            const DVect3 p2 = lattice->nodePosition(spring->end2(), false);
            // The two choices need different checks: ends at z = -0.5 and -0.2 have their centre
            // at -0.35, which is on neither joint plane.
            if (c.atCentre) {
                for (int a = 0; a < 3; ++a)
                    EXPECT_NEAR((p1[a] + p2[a]) * 0.5 * scale, v.point[a], 1e-12);
            } else {
                // on one of the two joint planes
                const double z = v.point.z() / scale;
                // The point is back in metres here, so one tolerance serves both unit systems. The
                // nearer plane counts: z = -0.2 gives distances 0.2 and 0, and the minimum is 0.
                EXPECT_LT(std::min(std::fabs(z + 0.4), std::fabs(z + 0.2)), 1e-9) << z;
            }
        }
    }
    // a visitor's false ends the walk
    EXPECT_EQ(1u, walk(f.global(), JointSpringWalk::Settings(), 1).size());
    EXPECT_TRUE(walk(nullptr, JointSpringWalk::Settings()).empty());
}

// The pause callback is asked for springs without a joint as well, hence the comparison with the
// whole spring count. True lets the walk go on; false from the first call on means that the
// visitor is not reached.
TEST(JointSpringWalk, pauseSeesEverySpringAndCanStopTheWalk) {
    plotitemtest::PlotItemFixture f;
    f.build();
    std::vector<int64_t> paused;
    int visits = 0;
    JointSpringWalk::run(
        f.global(), JointSpringWalk::Settings(),
        [&](int64_t i) {
            paused.push_back(i);
            return true;
        },
        [&](int64_t, const ISpring&, const DVect3&) { return ++visits > 0; });
    ASSERT_EQ(size_t(f.global()->getLattice()->springCount()), paused.size());
    EXPECT_EQ(0, paused.front());
    visits = 0;
    JointSpringWalk::run(
        f.global(), JointSpringWalk::Settings(), [](int64_t) { return false; },
        [&](int64_t, const ISpring&, const DVect3&) { return ++visits > 0; });
    EXPECT_EQ(0, visits);
}

// The normal part is the signed component of the force along a unit direction n, and the shear is
// the force minus normal times n. In the oblique row, (1, 2, 3) along (0, 0, 1) gives 3, which
// leaves (1, 2, 0).
TEST(JointSpringWalk, forceSplitsIntoTheSignedNormalPartAndTheShearRest) {
    struct Case {
        const char* what;
        DVect3 force, stored, p1, p2;
        double normal;
        DVect3 shear;
    };
    const Case cases[] = {
        {"along the stored normal", {0, 0, -3}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, -3.0, {0, 0, 0}},
        {"oblique", {1, 2, 3}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, 3.0, {1, 2, 0}},
        // no stored direction: the unit vector from p2 to p1
        {"fallback p1 - p2", {0, 0, 2}, {0, 0, 0}, {0, 0, 1}, {0, 0, -1}, 2.0, {0, 0, 0}},
        {"fallback reversed", {0, 0, 2}, {0, 0, 0}, {0, 0, -1}, {0, 0, 1}, -2.0, {0, 0, 0}},
        {"coincident ends", {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, 0.0, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // In the reversed row p1 - p2 is (0, 0, -2), so n is (0, 0, -1) and the force (0, 0, 2)
        // gives -2. Coincident ends have no direction: the normal part is 0 and the whole force
        // counts as shear.
        const JointSpringWalk::ForceParts parts = JointSpringWalk::splitForce(c.force, c.stored, c.p1, c.p2);
        EXPECT_DOUBLE_EQ(c.normal, parts.normal);
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(c.shear[a], parts.shear[a], 1e-15);
    }
}

// The sign follows the stored direction, or P2 - P1 without one, so reversing the joint normal
// leaves 0.002 positive. The fallback runs opposite to that of splitForce: (0, 0, 1) against P2 -
// P1 = (0, 0, -2) gives -1.
TEST(JointSpringWalk, movementNormalPartKeepsItsSignWhateverTheJointNormalsSense) {
    struct Case {
        const char* what;
        DVect3 delta, jointNormal, stored, p1, p2;
        double normal, shearLength;
    };
    const Case cases[] = {
        {"opening", {0, 0, 0.002}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, 0.002, 0.0},
        {"opening, reversed joint normal", {0, 0, 0.002}, {0, 0, -1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, 0.002, 0.0},
        {"sliding", {0.003, 0.004, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, 0.0, 0.005},
        {"same movement of both ends", {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 1}, 0.0, 0.0},
        // no stored direction: from P1 to P2
        {"fallback P2 - P1", {0, 0, 1}, {0, 0, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, -2}, -1.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const JointSpringWalk::MovementParts parts =
            JointSpringWalk::splitMovement(c.delta, c.jointNormal, c.stored, c.p1, c.p2);
        EXPECT_DOUBLE_EQ(c.normal, parts.normal);
        // Shear is compared by length alone; sliding by (0.003, 0.004, 0) gives 0.005.
        EXPECT_NEAR(c.shearLength, parts.shear.mag(), 1e-15);
    }
}

// An index alone may come to name another spring, so find() wants the id to match as well. An
// index of -1 or one past the last spring gives null instead of a read outside the lattice.
TEST(JointSpringWalk, findGivesTheSpringOnlyWhileItIsTheSameOne) {
    plotitemtest::PlotItemFixture f;
    f.build();
    const ISpring* s = f.global()->getLattice()->spring(3);
    EXPECT_EQ(s, JointSpringWalk::find(3, s->id()));
    EXPECT_EQ(nullptr, JointSpringWalk::find(3, s->id() + 1));
    EXPECT_EQ(nullptr, JointSpringWalk::find(f.global()->getLattice()->springCount(), 0));
    EXPECT_EQ(nullptr, JointSpringWalk::find(-1, 0));
    f.kernel->resetModel();
    EXPECT_EQ(nullptr, JointSpringWalk::find(3, s ? 0 : 0));
}

} // namespace
