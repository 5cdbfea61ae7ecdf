/*
 * Compares vectors and point lists within an absolute tolerance and, on a mismatch, returns a
 * gtest failure that carries both values, with pointsNear building on vectorNear and adding the
 * index of the failing point.
 */
#pragma once
// Component-wise comparison of vectors and point lists in tests.

#include "gorsk/Vector.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

inline std::string describe(const DVect3& v) {
    std::ostringstream s;
    // 17 significant digits tell any two different doubles apart, so a tiny mismatch stays
    // visible.
    s.precision(17);
    s << "(" << v.x() << ", " << v.y() << ", " << v.z() << ")";
    return s.str();
}

inline ::testing::AssertionResult vectorNear(const DVect3& actual, const DVect3& expected, double tol) {
    // The negated <= makes a NaN component fail; a plain > would let it pass.
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(actual[k] - expected[k]) <= tol))
            return ::testing::AssertionFailure()
                   << describe(actual) << " differs from " << describe(expected) << " by more than " << tol;
    return ::testing::AssertionSuccess();
}

// Same length and each point within tol of its counterpart.
template <typename List>
::testing::AssertionResult pointsNear(const List& actual, std::initializer_list<DVect3> expected, double tol) {
    // Checked first, so that the index below stays inside actual.
    if (static_cast<size_t>(actual.size()) != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " points, expected " << expected.size();
    size_t i = 0;
    for (const DVect3& e : expected) {
        const auto r = vectorNear(actual[static_cast<int>(i)], e, tol);
        if (!r) return ::testing::AssertionFailure() << "point " << i << ": " << r.message();
        ++i;
    }
    return ::testing::AssertionSuccess();
}
