#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

TEST(Accumulator, fixedPointSumDoesNotDependOnOrder) {
    std::mt19937 g(7);
    std::uniform_real_distribution<double> d(-1e6, 1e6);
    std::vector<double> terms(10000);
    for (double& t : terms)
        t = d(g);
    morvel::Accumulator a(1e12), b(1e12);
    for (double t : terms)
        a.accumulate(t);
    std::shuffle(terms.begin(), terms.end(), g);
    for (double t : terms)
        b.accumulate(t);
    EXPECT_EQ(a.toDouble(), b.toDouble());
}

TEST(Accumulator, compensatedSumKeepsSmallTerms) {
    morvel::Accumulator a;
    a.accumulate(1e16);
    for (int i = 0; i < 1000; ++i)
        a.accumulate(1.0);
    a.accumulate(-1e16);
    EXPECT_DOUBLE_EQ(a.toDouble(), 1000.0);
}

TEST(Accumulator, fromDoubleAndResetAndSaturation) {
    morvel::Accumulator a;
    a.fromDouble(0.1);
    EXPECT_EQ(a.toDouble(), 0.1);
    a.reset();
    EXPECT_EQ(a.toDouble(), 0.0);
    morvel::Accumulator limited(1.0);
    limited.accumulate(0.75);
    EXPECT_NEAR(limited.toDouble(), 0.75, 1e-15);
    for (int i = 0; i < 10; ++i)
        limited.accumulate(1e3);
    EXPECT_GT(limited.toDouble(), 1.0); // saturates, never wraps negative
}
