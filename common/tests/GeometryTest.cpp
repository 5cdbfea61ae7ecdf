/*
 * Checks geometry types by round trips and small worked cases: dip and dip direction go to a unit
 * normal and back, a symmetric tensor is split into principal values and axes and rebuilt from
 * them, and a box grows from empty around points. Angles are passed in radians.
 */
#include "gorsk/Orientation3.h"
#include "gorsk/SymTensor.h"
#include "gorsk/Vector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
constexpr double kDeg = M_PI / 180.0;
}

TEST(Orientation3, normalAndDipDirectionRoundTrip) {
    for (double dip : {0.0, 10.0, 45.0, 89.0})
        for (double dd : {0.0, 30.0, 135.0, 270.0, 359.0}) {
            const DVect3 n = Orientation3::getNormFromDipDD(dip * kDeg, dd * kDeg);
            EXPECT_NEAR(n.mag(), 1.0, 1e-14);
            const DVect2 back = Orientation3::getDipDDFromNorm(-n); // downward normal flips
            EXPECT_NEAR(back.x(), dip * kDeg, 1e-12);
            // At zero dip the normal is vertical for every dip direction, so the direction cannot
            // be recovered.
            if (dip > 0) {
                EXPECT_NEAR(back.y(), dd * kDeg, 1e-12) << dip << " " << dd;
            }
        }
    // A plane dipping east has its upward normal pointing east.
    const DVect3 east = Orientation3::getNormFromDipDD(30 * kDeg, 90 * kDeg);
    EXPECT_NEAR(east.x(), 0.5, 1e-15);
    EXPECT_NEAR(east.y(), 0.0, 1e-15);
}

TEST(SymTensor, eigenDecompositionReproducesTheTensor) {
    const SymTensor t(10.0, 4.0, -2.0, 1.5, -0.7, 3.0);
    SymTensorInfo info;
    const DVect3 p = t.getEigenInfo(&info);
    EXPECT_GE(p.x(), p.y());
    EXPECT_GE(p.y(), p.z());
    EXPECT_NEAR(p.x() + p.y() + p.z(), t.trace(), 1e-12);
    for (int k = 0; k < 3; ++k) {
        const DVect3& e = info.getAxes().axis(k);
        // For an eigenvector, t * e equals e times its principal value, so the residual is only
        // rounding error.
        const DVect3 r = t * e - e * p[k];
        EXPECT_LT(r.mag(), 1e-12);
    }
    const SymTensor back = SymTensor::fromPrincipal(p, info.getAxes());
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(back(i, j), t(i, j), 1e-12);
}

TEST(Cube, growsFromEmptyAndTestsContainment) {
    DCube box;
    EXPECT_TRUE(box.isEmpty());
    box.expand(DVect3(1, 2, 3));
    box.expand(DVect3(-1, 0, 5));
    EXPECT_FALSE(box.isEmpty());
    EXPECT_TRUE(box.contains(DVect3(0, 1, 4)));
    EXPECT_FALSE(box.contains(DVect3(0, 3, 4)));
    // The two points span -1 to 1, 0 to 2 and 3 to 5, so each side is 2.
    EXPECT_DOUBLE_EQ(box.volume(), 2.0 * 2.0 * 2.0);
}
