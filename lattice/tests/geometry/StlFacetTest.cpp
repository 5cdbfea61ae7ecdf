#include "geometry/StlFacet.h"

#include "VectorExpect.h"

#include <gtest/gtest.h>

#include <cmath>

using morvellattice::StlFacet;

TEST(StlFacet, planeEdgesAndBoxFollowTheCorners) {
    const double r = 1.0 / std::sqrt(2.0);
    // Counter-clockwise seen from +z, lifted to z = 2: normal +z, D = 2.
    const StlFacet f({0, 0, 2}, {3, 0, 2}, {0, 3, 2});
    EXPECT_TRUE(vectorNear(f.normal, {0, 0, 1}, 1e-15));
    EXPECT_DOUBLE_EQ(f.D, 2.0);
    EXPECT_TRUE(vectorNear(f.e1, {1, 0, 0}, 1e-15));
    EXPECT_TRUE(vectorNear(f.e2, {-r, r, 0}, 1e-15));
    EXPECT_TRUE(vectorNear(f.e3, {0, -1, 0}, 1e-15));
    const double box[6] = {0, 3, 0, 3, 2, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.box[i], box[i]) << i;

    // The other winding flips the normal and the plane constant.
    const StlFacet g({0, 0, 2}, {0, 3, 2}, {3, 0, 2});
    EXPECT_TRUE(vectorNear(g.normal, {0, 0, -1}, 1e-15));
    EXPECT_DOUBLE_EQ(g.D, -2.0);

    // A tilted facet: the plane holds all three corners.
    const StlFacet h({1, 2, 3}, {4, -1, 0}, {-2, 5, 7});
    EXPECT_NEAR(h.normal.mag(), 1.0, 1e-15);
    for (const DVect3& t : {h.t1, h.t2, h.t3})
        EXPECT_NEAR(h.normal.dot(t), h.D, 1e-12);
    EXPECT_EQ(h.t2, DVect3(4, -1, 0));
}

TEST(StlFacet, degenerateCornersGiveZeroVectorsNotNaN) {
    // Two equal corners: that edge and the normal stay zero.
    const StlFacet twoEqual({1, 1, 1}, {1, 1, 1}, {2, 1, 1});
    EXPECT_EQ(twoEqual.e1, DVect3(0, 0, 0));
    EXPECT_EQ(twoEqual.e2, DVect3(1, 0, 0));
    EXPECT_EQ(twoEqual.normal, DVect3(0, 0, 0));
    EXPECT_EQ(twoEqual.D, 0.0);
    // Collinear corners: unit edges, zero normal.
    const StlFacet collinear({0, 0, 0}, {1, 0, 0}, {3, 0, 0});
    EXPECT_EQ(collinear.normal, DVect3(0, 0, 0));
    EXPECT_EQ(collinear.e3, DVect3(-1, 0, 0));
    const StlFacet point({5, 5, 5}, {5, 5, 5}, {5, 5, 5});
    for (const DVect3& v : {point.normal, point.e1, point.e2, point.e3})
        EXPECT_EQ(v, DVect3(0, 0, 0));
    EXPECT_EQ(point.box[0], 5.0);
    EXPECT_EQ(point.box[5], 5.0);
}
