#pragma once
// A check that two vectors agree within a distance, showing the actual one.

#include "gorsk/Vector.h"

#include <gtest/gtest.h>

namespace testsupport {

inline void expectNear(const DVect3& expected, const DVect3& actual, const char* what = "", double tolerance = 1e-9) {
    EXPECT_NEAR((expected - actual).mag(), 0.0, tolerance)
        << what << ": (" << actual.x() << "," << actual.y() << "," << actual.z() << ")";
}

} // namespace testsupport
