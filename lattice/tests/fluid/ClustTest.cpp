#include "../generation/ClusterPathSupport.h"
#include "../generation/ClusterTestSupport.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace clustertest;

TEST(ClustFrictionCoefficient, isFactorOverNSquaredDToTheFourthCdSquared) {
    struct Case {
        bool withDrop;
        int32_t n;
        double d, cd, factor, expected;
    };
    const Case cases[] = {
        {true, 12, 0.01, 0.89, 0.807249, 0.807249 / (144.0 * 1e-8 * 0.89 * 0.89)},
        {true, 100000, 0.01, 1.0, 1.0, 1.0 / (1e10 * 1e-8)}, // n^2 beyond 32 bits
        {true, 0, 0.01, 0.89, 0.807249, 0.0},                // no perforations
        {false, 12, 0.01, 0.89, 0.807249, 0.0},
    };
    for (const Case& k : cases) {
        const Clust c(nullptr, {}, 0.5, 1, k.withDrop, k.n, k.d, k.cd, k.factor, 0, 0, {}, {}, {}, 0);
        EXPECT_NEAR(c.perfFrictionCoefficient_, k.expected, 1e-12 * std::fabs(k.expected)) << k.n;
    }
}

TEST(ClustReaders, convertOnTheWayOutAndKeepTheFirstPrintableIndex) {
    Clust c(nullptr, {1, 2, 3}, 0.5, 7, false, 0, 0, 0, 0, Clust::OpenHole, 1, {}, {}, {}, 0);
    c.pressure_ = 6894.757;
    c.avgAperture_ = 0.0254;
    EXPECT_EQ(c.getPosition(false), DVect3(1, 2, 3));
    EXPECT_NEAR(c.getPosition(true).z(), 3 / 0.3048, 1e-12);
    EXPECT_NEAR(c.getPressure(true), 1.0, 1e-9);
    EXPECT_NEAR(c.getAverageAperture(true), 1.0, 1e-12);
    EXPECT_EQ(c.getID(), 7u);
    c.wellIndex_ = 1;
    c.segmentIndex_ = 0;
    c.clusterIndex_ = 11;
    EXPECT_EQ(c.getPrintableIndex(), QStringLiteral("2-1-12"));
    c.clusterIndex_ = 0;
    EXPECT_EQ(c.getPrintableIndex(), QStringLiteral("2-1-12"));
}

TEST(ClustActivation, needsInsideFluidNodesAndBuildsThePathOnce) {
    FakeJointScope fluid;
    HandLattice h;
    Clust& c = *h.lattice->addCluster(nullptr, {}, 1.0, 1, false, 0, 0, 0, 0, Clust::OpenHole, 0, {}, {}, {});
    SpringML& s = h.spring({0, 0, 0}, {0.1, 0, 0});
    c.springsIn_.push_back(&s);

    try {
        c.setActive(true, *h.lattice);
        FAIL() << "a cluster without fluid nodes was activated";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Error: Active cluster has 0 fluid nodes");
    }
    EXPECT_TRUE(c.isActive());
    EXPECT_EQ(h.nodeAt(s.end1_).mark_, 0);

    FakeJoint joint;
    c.addFJointIn(*joint.asJoint());
    EXPECT_EQ(c.globalFluidJointCount_, 1);
    c.setActive(true, *h.lattice);
    EXPECT_EQ(h.nodeAt(s.end1_).mark_, 1);
    EXPECT_FALSE(c.pathPending_);
    h.lattice->nodes_[size_t(s.end1_)]->mark_ = 0;
    c.setActive(false, *h.lattice);
    c.setActive(true, *h.lattice);
    EXPECT_EQ(h.nodeAt(s.end1_).mark_, 0); // not seeded again
}

TEST(ClustInside, cylindersIncludeTheirEndPlanesAndSpheresTheirSurface) {
    const Clust ball(nullptr, {0, 0, 0}, 1.0, 1, false, 0, 0, 0, 0, 0, 0, {}, {}, {}, 0);
    const Clust tube(nullptr, {0, 0, 0}, 1.0, 2, false, 0, 0, 0, 0, 0, Clust::cylinderShape, {-1, 0, 0}, {1, 0, 0}, {},
                     0);
    EXPECT_TRUE(ball.isInside({1, 0, 0}));
    EXPECT_FALSE(ball.isInside({1, 0.01, 0}));
    EXPECT_TRUE(tube.isInside({1, 0.5, 0}));
    EXPECT_TRUE(tube.isInside({0, 0.99, 0}));
    EXPECT_FALSE(tube.isInside({1.01, 0, 0}));
}
