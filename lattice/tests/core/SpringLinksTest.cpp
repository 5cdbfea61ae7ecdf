// Links of a sub-lattice spring to the main-lattice springs around it.

#include "SpringTestModel.h"
#include "fluid/FJoint.h"

#include "cells/NodeBucket.h"
#include "cells/SpringBucket.h"
#include "core/JointProp.h"
#include "core/SpringML.h"
#include "core/SpringSB.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace morvellattice;

namespace {

// A main lattice of resolution 1 (search radius 1.5, disk radius 0.5 without
// sub-lattice) whose springs are each given by their two end positions.
struct LinkModel : springtest::TestModel {
    LinkModel() : TestModel({}) { global.geometry().resolution = 1.0; }

    // Appends the two nodes first, then ties the spring to them by index, so each call adds two
    // nodes and one spring.
    SpringML* mainSpring(const DVect3& p1, const DVect3& p2, int64_t id) {
        addNode(p1);
        addNode(p2);
        SpringML* s = new SpringML;
        s->id_ = id;
        // The ends are indices into the node array. The two nodes just added are its last entries:
        // with 6 nodes in the array the ends are 4 and 5. Adding another node before these lines
        // would shift both ends.
        s->setEnd1(int64_t(lattice->nodeArray().size()) - 2);
        s->setEnd2(int64_t(lattice->nodeArray().size()) - 1);
        lattice->springs().push_back(s);
        return s;
    }
    // A vertical main spring through the z = 0 plane with its midpoint at (x, y, 0).
    SpringML* vertical(double x, double y, int64_t id) { return mainSpring({x, y, -0.5}, {x, y, 0.5}, id); }

    // Fills the spring cells from the springs listed at the time of the call, so tests call it
    // after their last spring has been added.
    void buildCells() {
        NodeBucket nodeCells;
        // The box has to enclose the nodes the tests place; the farthest stands at x = 3. The node
        // cells are set up here but get no nodes, and serve only as an argument to the fill.
        nodeCells.setup(0.125, {-4.0, -4.0, -4.0}, {4.0, 4.0, 4.0});
        auto* cells = new SpringBucket;
        lattice->springCellsSlot().reset(cells);
        cells->fill(lattice->springs(), nodeCells, lattice->nodeArray(), 0.1, true, lattice->runControl());
    }
};

// Drops the distances and keeps the order, so that one comparison checks both which springs were
// linked and how they were ranked.
std::vector<const SpringML*> nearest(const SpringSB& s) {
    std::vector<const SpringML*> out;
    for (const SpringSB::NearestLink& l : s.nearestSprings_)
        out.push_back(l.spring);
    return out;
}

} // namespace

TEST(SpringLinksCollect, crossingAndNearestSpringsAroundTheDisk) {
    LinkModel m;
    SpringML* crossing = m.vertical(0.2, 0.0, 1);                            // crosses at r = 0.2
    SpringML* parallel = m.mainSpring({-0.3, 0.0, 0.3}, {0.3, 0.0, 0.3}, 2); // above the disk
    SpringML* outside = m.vertical(0.8, 0.0, 3);                             // crosses beyond r = 0.5
    m.vertical(2.5, 0.0, 4);                                                 // beyond the search radius
    m.buildCells();

    std::unique_ptr<SpringSB> s(new SpringSB);
    for (int pass = 0; pass < 2; ++pass) { // a second collection replaces the lists
        // These ends put the spring's midpoint at the origin and its disk in the z = 0 plane. The
        // squared distances below run from there to the main springs' midpoints: 0.2, 0.3 and 0.8
        // give 0.04, 0.09 and 0.64.
        s->collectCrossingSprings({0.0, 0.0, 0.1}, {0.0, 0.0, -0.1});
        ASSERT_EQ(1, s->crossingSprings_.size());
        EXPECT_EQ(crossing, s->crossingSprings_[0].spring);
        // The expected point is the origin, not (0.2, 0, 0), where the main spring itself passes
        // through the plane.
        EXPECT_EQ(DVect3(), s->crossingSprings_[0].point);
        EXPECT_EQ((std::vector<const SpringML*>{crossing, parallel, outside}), nearest(*s));
        EXPECT_NEAR(0.04, s->nearestSprings_[0].distance2, 1e-15);
        EXPECT_NEAR(0.09, s->nearestSprings_[1].distance2, 1e-15);
        EXPECT_NEAR(0.64, s->nearestSprings_[2].distance2, 1e-15);
    }
    EXPECT_EQ("3, 1, no", s->description().toStdString());
}

// All 27 springs lie within the search radius (the farthest has 0.16 + 1.5625 = 1.7225 against
// 2.25), so it is the limit of 20 that cuts the list, not the distance.
TEST(SpringLinksCollect, keepsTheTwentyNearestInAscendingOrderTiesByCreation) {
    LinkModel m;
    std::vector<SpringML*> byDistance;
    // Ids out of distance order; two springs at the same distance (ids 40, 41).
    for (int k = 1; k <= 25; ++k)
        byDistance.push_back(m.vertical(0.05 * k, 0.4, 100 - k));
    // Added before tieLow but expected after it: the tie is settled by the smaller id, not by the
    // place in the spring list.
    SpringML* tieHigh = m.vertical(0.0, -0.45, 41);
    SpringML* tieLow = m.vertical(0.45, 0.0, 40);
    m.buildCells();

    std::unique_ptr<SpringSB> s(new SpringSB);
    s->collectCrossingSprings({0.0, 0.0, 0.1}, {0.0, 0.0, -0.1});
    // Stops the test on a wrong size, because the loop below indexes up to entry 19.
    ASSERT_EQ(20, s->nearestSprings_.size());
    for (int i = 1; i < 20; ++i)
        EXPECT_LE(s->nearestSprings_[i - 1].distance2, s->nearestSprings_[i].distance2);
    // Distances: 0.16 + (0.05 k)^2 for the row, 0.2025 for the tie.
    std::vector<const SpringML*> expected = {byDistance[0], byDistance[1], byDistance[2],
                                             byDistance[3], tieLow,        tieHigh};
    // The tie at 0.2025 falls between k = 4 (0.2) and k = 5 (0.2225). Four row springs, the two
    // ties and fourteen more (k = 5 to 18) make 20; k = 19 at 1.0625 is the first left out.
    for (int k = 4; k < 18; ++k)
        expected.push_back(byDistance[size_t(k)]);
    EXPECT_EQ(expected, nearest(*s));
}

TEST(SpringLinksCollect, noMainSpringNearbyLeavesEmptyLinks) {
    LinkModel m;
    m.vertical(3.0, 0.0, 1);
    // The cells are needed even though the only spring is out of reach, since collecting without
    // them throws.
    m.buildCells();
    std::unique_ptr<SpringSB> s(new SpringSB);
    s->collectCrossingSprings({0.0, 0.0, 0.1}, {0.0, 0.0, -0.1});
    EXPECT_TRUE(s->crossingSprings_.isEmpty());
    EXPECT_TRUE(s->nearestSprings_.isEmpty());
    const double aperture = 0.0;
    EXPECT_EQ(0.0, s->fluidValue(false, aperture, 4));
    EXPECT_FALSE(s->hasFluidElement());
    EXPECT_EQ("None", s->boreholeName(m.lattice));
    EXPECT_EQ(0.0, s->averageNeighbourValue(true));
    // Without any linked joint the result is -1, whereas the fluid and pressure averages above
    // fall back to 0.
    EXPECT_EQ(-1.0, s->averageJointValue());
    // The 3.0 shows that interpolating over no springs resets the factor to 1 and does not leave
    // the old value standing.
    s->setYoungsModulusFactor(3.0);
    s->interpolateFactorsAt({});
    EXPECT_EQ(1.0, s->youngsModulusFactor());
    EXPECT_EQ(1.0, s->toughnessFactor());
}

TEST(SpringLinksCollect, needsTheMainLatticeSpringCellSpace) {
    // buildCells is left out on purpose: a lattice without spring cells must raise an error, not
    // pass for one with no springs nearby.
    LinkModel m;
    std::unique_ptr<SpringSB> s(new SpringSB);
    EXPECT_THROW(s->collectCrossingSprings({}, {0.0, 0.0, 1.0}), Exception);
}

TEST(SpringLinksCount, countsIntactNearSpringsOnly) {
    LinkModel m;
    SpringML* near = m.vertical(0.0, 0.0, 1);
    SpringML* atLimit = m.vertical(1.0, 0.0, 2);
    SpringML* broken = m.vertical(2.0, 0.0, 3);
    broken->setBrokenState(1);
    // The distances are entered by hand and do not follow from the positions above.
    std::unique_ptr<SpringSB> s(new SpringSB);
    // Limit: twice the sub-lattice resolution (1.0), against the squared distance.
    s->nearestSprings_ = {{near, 1.9}, {atLimit, 2.0}, {broken, 0.5}};
    s->countNearSprings();
    // The second call adds to the counts and does not restart them, hence the 2 for the near
    // spring.
    s->countNearSprings();
    EXPECT_EQ(2u, near->subLatticeLinkCount());
    EXPECT_EQ(0u, atLimit->subLatticeLinkCount());
    EXPECT_EQ(0u, broken->subLatticeLinkCount());
}

TEST(SpringLinksAverage, matrixPressureAndJointStrengthsOfTheSelectedSprings) {
    LinkModel m;
    FJoint element(0);
    SpringML* a = m.vertical(0.1, 0.0, 1);
    SpringML* b = m.vertical(0.2, 0.0, 2);
    SpringML* c = m.vertical(0.3, 0.0, 3);
    a->setFluidElement(&element);
    b->setFluidElement(&element);
    a->matrixPressureRef() = 10.0;
    b->matrixPressureRef() = 20.0;
    c->matrixPressureRef() = 30.0;
    a->setJointCohesion(1.0);
    b->setJointCohesion(3.0);
    c->setJointCohesion(7.0);
    a->setJointTensileStrength(4.0);
    b->setJointTensileStrength(8.0);
    c->setJointTensileStrength(9.0);

    std::unique_ptr<SpringSB> s(new SpringSB);
    s->crossingSprings_ = {{a, {}}, {b, {}}, {c, {}}};
    s->nearestSprings_ = {{c, 0.1}, {a, 0.2}};
    // The argument picks springs with a fluid element (true) or without (false): (10 + 20) / 2 =
    // 15 from a and b, and 30 from c alone. The nearest springs play no part while a crossing
    // spring matches.
    EXPECT_DOUBLE_EQ(15.0, s->averageNeighbourValue(true));
    EXPECT_DOUBLE_EQ(30.0, s->averageNeighbourValue(false));
    s->averageJointStrengths(true);
    EXPECT_DOUBLE_EQ(2.0, s->jointCohesion());
    EXPECT_DOUBLE_EQ(6.0, s->jointTensileStrength());

    // Without a crossing spring of the kind: the first such nearest spring.
    s->crossingSprings_ = {{c, {}}};
    // c comes first in the nearest list but has no element, so it is passed over and a supplies
    // 10.
    EXPECT_DOUBLE_EQ(10.0, s->averageNeighbourValue(true));
    s->averageJointStrengths(true);
    EXPECT_DOUBLE_EQ(1.0, s->jointCohesion());
    EXPECT_DOUBLE_EQ(4.0, s->jointTensileStrength());
    // Nothing of the kind at all: 0, and the strengths stay.
    s->nearestSprings_ = {{c, 0.1}};
    EXPECT_EQ(0.0, s->averageNeighbourValue(true));
    s->averageJointStrengths(true);
    EXPECT_DOUBLE_EQ(1.0, s->jointCohesion());
    // The element is a local declared after the model and is destroyed before it, so the springs
    // must let go of it here.
    a->setFluidElement(nullptr);
    b->setFluidElement(nullptr);
}

TEST(SpringLinksAverage, jointAreaFactorFromTheLinkedJoints) {
    LinkModel m;
    SpringML* a = m.vertical(0.1, 0.0, 1);
    SpringML* b = m.vertical(0.2, 0.0, 2);
    SpringML* c = m.vertical(0.3, 0.0, 3);
    JointProp ja, jb, jneg;
    ja.areaFactor_ = 0.5;
    jb.areaFactor_ = 1.5;
    jneg.areaFactor_ = -1.0;
    a->setJointProp(&ja);
    b->setJointProp(&jb);

    std::unique_ptr<SpringSB> s(new SpringSB);
    s->setFlags(Spring::SUB_LATTICE);
    s->crossingSprings_ = {{a, {}}, {b, {}}, {c, {}}}; // c has no joint
    // (0.5 + 1.5) / 2 = 1. The unjointed c is left out of the count as well; dividing by three
    // would give 0.67.
    EXPECT_DOUBLE_EQ(1.0, s->averageJointValue());

    // A negative factor of a main spring's joint stays negative and pulls the mean down.
    c->setJointProp(&jneg);
    s->crossingSprings_ = {{a, {}}, {c, {}}};
    // The mean would be (0.5 - 1.0) / 2 = -0.25, but the result is -1, the same as with no joint
    // at all.
    EXPECT_EQ(-1.0, s->averageJointValue());
    // Averaging only reads a main spring's joint; the negative factor is not replaced there.
    EXPECT_EQ(-1.0, jneg.areaFactor_);

    // No jointed crossing spring: the first jointed nearest spring.
    s->crossingSprings_ = {};
    // The new spring at distance 0 has no joint, so the search goes on to b and does not average
    // it with a.
    s->nearestSprings_ = {{m.vertical(0.4, 0.0, 4), 0.0}, {b, 0.1}, {a, 0.2}};
    EXPECT_DOUBLE_EQ(1.5, s->averageJointValue());

    // The joint of a sub-lattice spring computes a negative factor from its links.
    JointProp own;
    own.areaFactor_ = -1.0;
    EXPECT_DOUBLE_EQ(1.5, JointProp::valueOrNeighbourAverage(own, *s));
    // The computed factor is also stored in the joint, so later reads find a value that is no
    // longer negative.
    EXPECT_DOUBLE_EQ(1.5, own.areaFactor_);
    own.areaFactor_ = 0.7;
    EXPECT_DOUBLE_EQ(0.7, JointProp::valueOrNeighbourAverage(own, *s));
    own.areaFactor_ = -2.0;
    EXPECT_EQ(-2.0, JointProp::valueOrNeighbourAverage(own, *a)); // not a sub-lattice spring
    // The links are still in place, so this shows that the flag, not the lists, decides whether a
    // negative factor is computed.
    s->setFlags(0);
    EXPECT_EQ(-2.0, JointProp::valueOrNeighbourAverage(own, *s)); // without the mark
    for (SpringML* x : {a, b, c})
        x->setJointProp(nullptr);
}

TEST(SpringLinksInterpolate, inverseDistanceWeightsOfTheNearestSprings) {
    LinkModel m;
    SpringML* one = m.vertical(1.0, 0.0, 1);   // D = 1: weight 1
    SpringML* two = m.vertical(0.0, 2.0, 2);   // D = 2: weight 0.5
    SpringML* at = m.vertical(0.0, 0.0, 3);    // D = 0: weight 10000
    SpringML* half = m.vertical(0.0, -0.5, 4); // D = 0.5: weight 2
    one->setYoungsModulusFactor(1.1);
    one->setTensileStrengthFactor(1.2);
    one->setUcsFactor(1.3);
    one->setToughnessFactor(1.4);
    two->setYoungsModulusFactor(2.0);
    two->setTensileStrengthFactor(3.0);
    two->setUcsFactor(4.0);
    two->setToughnessFactor(5.0);
    at->setYoungsModulusFactor(0.5);

    std::unique_ptr<SpringSB> s(new SpringSB);
    // The second number is the squared distance, 4.0 for D = 2. The weight is 1 / D, which gives a
    // weight sum of 1.5 here.
    s->nearestSprings_ = {{one, 1.0}, {two, 4.0}};
    s->interpolateFactorsAt({});
    // (1.1 + 1.0) / 1.5 = 1.4.
    EXPECT_DOUBLE_EQ((1.1 + 2.0 * 0.5) / 1.5, s->youngsModulusFactor());
    EXPECT_DOUBLE_EQ((1.2 + 3.0 * 0.5) / 1.5, s->tensileStrengthFactor());
    EXPECT_DOUBLE_EQ((1.3 + 4.0 * 0.5) / 1.5, s->ucsFactor());
    EXPECT_DOUBLE_EQ((1.4 + 5.0 * 0.5) / 1.5, s->toughnessFactor());
    s->nearestSprings_ = {{at, 0.0}, {one, 1.0}};
    s->interpolateFactorsAt({});
    // The weight is capped at D = 0, so a coinciding spring dominates without deciding alone: the
    // result is about 0.50006, not 0.5.
    EXPECT_DOUBLE_EQ((0.5 * 10000.0 + 1.1) / 10001.0, s->youngsModulusFactor());

    // Fluid values: springs without an element add weight only.
    FJoint e1(1), e3(3);
    e1.pressure_ = 1e6;
    e3.pressure_ = 4e6;
    e3.inactive_ = true;
    one->setFluidElement(&e1);
    half->setFluidElement(&e3);
    s->nearestSprings_ = {{one, 1.0}, {two, 4.0}, {half, 0.25}};
    const double aperture = 0.0;
    // The weights are 1, 0.5 and 2. The spring two has no element but still counts in the divisor
    // 3.5, which lowers the result to about 2.57e6; over the other two alone it would be 3e6.
    EXPECT_DOUBLE_EQ((1e6 * 1.0 + 4e6 * 2.0) / 3.5, s->fluidValueAt({}, false, aperture, 4));
    // Only e1 is active, so it adds 1 with weight 1, while the inactive e3 adds 0 with weight 2.
    EXPECT_DOUBLE_EQ(1.0 / 3.5, s->fluidValueAt({}, false, aperture, 7)); // the activity flag
    EXPECT_EQ(0.0, s->fluidValueAt({}, false, aperture, 8));
    EXPECT_TRUE(s->hasFluidElement());
    // The sub-lattice end nodes are needed for the public forms.
    EXPECT_THROW(s->fluidValue(false, aperture, 4), Exception);
    EXPECT_THROW(s->interpolateFactors(), Exception);
    // e1 and e3 are destroyed before the model, so its springs must not keep pointing at them.
    one->setFluidElement(nullptr);
    half->setFluidElement(nullptr);
}
