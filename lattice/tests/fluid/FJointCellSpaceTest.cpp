// The point-query grid of fluid joints: cells, chain order, clamping and
// the closest-joint query.

#include "NetworkTestSupport.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <vector>

using namespace networktest;

TEST(FJointCellSpace, aCellListsItsHeadThenNewestFirstAndEachJointOnce) {
    NetworkModel m;
    FJointCellSpace& cells = *m.network->cellSpace_;
    cells.init(1.0, DVect3(0, 0, 0), 2, 2, 2);
    FJoint a(0), b(1), c(2);
    for (FJoint* j : {&a, &b, &c})
        j->position_ = DVect3(0.5, 0.5, 0.5);
    for (FJoint* j : {&a, &b, &c, &b, &a})
        cells.add(j);
    std::vector<FJoint*> seen;
    cells.forEachInBox(DVect3(0.1, 0.1, 0.1), DVect3(0.2, 0.2, 0.2), [&](FJoint* j) { seen.push_back(j); });
    EXPECT_EQ((std::vector<FJoint*>{&a, &c, &b}), seen);
}

TEST(FJointCellSpace, pointsOutsideTheGridFallIntoTheBorderCells) {
    NetworkModel m;
    FJointCellSpace& cells = *m.network->cellSpace_;
    cells.init(1.0, DVect3(0, 0, 0), 2, 3, 4);
    EXPECT_EQ(0, cells.cellOf(DVect3(-5, -5, -5)));
    EXPECT_EQ(1 + 2 * (2 + 3 * 3), cells.cellOf(DVect3(50, 50, 50)));
    EXPECT_EQ(1 + 2 * (1 + 3 * 2), cells.cellOf(DVect3(1.5, 1.5, 2.5)));
    EXPECT_EQ(24, cells.cellCount());
    EXPECT_THROW(cells.init(0.0, DVect3(), 1, 1, 1), Exception);
    EXPECT_THROW(cells.init(1.0, DVect3(), 0, 1, 1), Exception);
}

TEST(FJointCellSpace, closestJointIsTheLastOfEquallyNearOnesAndSinksCanBeSkipped) {
    NetworkModel m;
    FJoint& a = m.joint({-0.5, 0, 0});
    FJoint& b = m.joint({0.5, 0, 0});
    FJoint& far = m.joint({3, 0, 0});
    FJointCellSpace& cells = *m.network->cellSpace_;
    // a (x cell 7) is visited before b (x cell 8).
    EXPECT_EQ(&b, cells.findClosest({0, 0, 0}, 1.0, false));
    b.stateFlags_ |= FJoint::sinkNodeBit;
    EXPECT_EQ(&a, cells.findClosest({0, 0, 0}, 1.0, true));
    EXPECT_EQ(&b, cells.findClosest({0, 0, 0}, 1.0, false));
    EXPECT_EQ(nullptr, cells.findClosest({0, 0, 0}, 0.4, false));
    EXPECT_EQ(&far, cells.findClosest({3.2, 0, 0}, 0.5, false));
}
