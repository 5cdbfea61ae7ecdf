#include "model/Distribution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace morvellattice;

namespace {

struct Moments {
    double mean = 0.0;
    double stdDev = 0.0;
    double min = 1e300;
    double max = -1e300;
};

Moments draw(const Distribution& d, int n) {
    std::vector<double> v(static_cast<size_t>(n));
    for (double& x : v)
        x = d.ranValue();
    Moments m;
    for (double x : v) {
        m.mean += x;
        m.min = std::min(m.min, x);
        m.max = std::max(m.max, x);
    }
    m.mean /= n;
    for (double x : v)
        m.stdDev += (x - m.mean) * (x - m.mean);
    m.stdDev = std::sqrt(m.stdDev / (n - 1));
    return m;
}

double twice(const double& x) { return 2.0 * x; }

} // namespace

// 200000 seeded draws: mean within 5 standard errors, spread within 2 %.
TEST(Distribution, drawsHaveTheNominalMeanAndSpread) {
    const int n = 200000;
    Distribution::setSeed(12345);
    const struct {
        const char* name;
        double mean;
        double sd;
    } cases[] = {{"Uniform", 10.0, 1.0},
                 {"Gauss", -3.0, 0.5},
                 {"gauss", 7.0, 2.0},
                 {"Log-Normal", 2e-4, 5e-5},
                 {"LOG-NORMAL", 10.0, 4.0}};
    for (const auto& c : cases) {
        const Moments m = draw(Distribution(c.mean, c.sd, c.name), n);
        EXPECT_NEAR(m.mean, c.mean, 5.0 * c.sd / std::sqrt(double(n))) << c.name;
        EXPECT_NEAR(m.stdDev, c.sd, 0.02 * c.sd) << c.name;
    }
}

TEST(Distribution, uniformStaysWithinSqrt3Deviations) {
    Distribution::setSeed(7);
    const Moments m = draw(Distribution(10.0, 1.0, "Uniform"), 100000);
    EXPECT_GE(m.min, 10.0 - std::sqrt(3.0));
    EXPECT_LE(m.max, 10.0 + std::sqrt(3.0));
    EXPECT_LT(m.min, 8.27); // the range is used to its ends
    EXPECT_GT(m.max, 11.73);

    Distribution::setSeed(8);
    EXPECT_GT(draw(Distribution(1e-4, 1e-4, "Log-Normal"), 10000).min, 0.0);
}

TEST(Distribution, sameSeedRepeatsTheDraws) {
    const Distribution d(5.0, 1.0, "Gauss");
    Distribution::setSeed(99);
    EXPECT_EQ(Distribution::Seed(), 99);
    std::vector<double> first;
    for (int i = 0; i < 10; ++i)
        first.push_back(d.ranValue());
    Distribution::setSeed(99);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(d.ranValue(), first[size_t(i)]);
}

TEST(Distribution, nothingIsDrawnWithoutSpreadOrKnownName) {
    const Distribution gauss(5.0, 1.0, "Gauss");
    Distribution::setSeed(3);
    const double expected = gauss.ranValue();

    Distribution::setSeed(3);
    EXPECT_EQ(Distribution(4.0, 0.0, "Gauss").ranValue(), 4.0);
    EXPECT_EQ(Distribution(4.0, -1.0, "Uniform").ranValue(twice), 8.0);
    EXPECT_EQ(Distribution(4.0, 1.0, "Normal").ranValue(), 4.0);
    EXPECT_EQ(Distribution(4.0, 1.0, "").ranValue(), 4.0);
    EXPECT_EQ(Distribution(-1.0, 1.0, "Log-Normal").ranValue(), -1.0);
    EXPECT_EQ(gauss.ranValue(), expected); // no random number was used above
}

TEST(Distribution, functionOverloadDrawsAroundTheFunctionValue) {
    const Distribution d(5.0, 1.0, "Gauss");
    Distribution::setSeed(11);
    const double plain = d.ranValue();
    Distribution::setSeed(11);
    EXPECT_DOUBLE_EQ(d.ranValue(twice), plain + 5.0);
    Distribution::setSeed(11);
    EXPECT_DOUBLE_EQ(d.ranValue(nullptr), plain);
}

// A scaled draw scales mean and spread alike: it is the plain draw x factor
// (to rounding), so a spread given in inches is not taken as metres; factor 1
// is the plain draw bit for bit.
TEST(Distribution, scaledDrawScalesMeanAndSpread) {
    const char* names[] = {"Gauss", "Uniform", "Log-Normal", "none"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const Distribution d(0.3, 0.004, name);
        Distribution::setSeed(5);
        const double plain = d.ranValue();
        Distribution::setSeed(5);
        EXPECT_NEAR(d.ranValueScaled(0.0254), plain * 0.0254, 1e-12 * plain * 0.0254);
        Distribution::setSeed(5);
        EXPECT_EQ(d.ranValueScaled(1.0), plain);
    }
}

// ranValueMin draws from the distribution truncated at factor x mean: no
// draw falls below the floor, and the mean is the truncated distribution's
// (seeded, 200000 draws, within 5 standard errors). A spread of 10 % of the
// mean leaves the mean where it was; the floor of a wide Gauss (30 -+ 15,
// floor 3 at alpha = -1.8) lifts it by sd * phi(alpha) / (1 - Phi(alpha)).
TEST(Distribution, ranValueMinDrawsFromTheDistributionTruncatedAtItsFloor) {
    const int n = 200000;
    const double phi18 = std::exp(-0.5 * 1.8 * 1.8) / std::sqrt(2.0 * M_PI);
    const double tail18 = 0.5 * std::erfc(-1.8 / std::sqrt(2.0)); // 1 - Phi(-1.8)
    const struct {
        const char* name;
        double mean;
        double sd;
        double expectedMean;
    } cases[] = {{"Gauss", 30e9, 3e9, 30e9},
                 {"Uniform", 30e9, 3e9, 30e9},
                 {"Log-Normal", 30e9, 3e9, 30e9},
                 {"Gauss", 30.0, 15.0, 30.0 + 15.0 * phi18 / tail18}};
    Distribution::setSeed(4242);
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.mean << " " << c.sd);
        const Distribution d(c.mean, c.sd, c.name);
        double sum = 0.0, min = 1e300;
        for (int i = 0; i < n; ++i) {
            const double x = d.ranValueMin(0.1);
            sum += x;
            min = std::min(min, x);
        }
        EXPECT_NEAR(sum / n, c.expectedMean, 5.0 * c.sd / std::sqrt(double(n)));
        EXPECT_GE(min, 0.1 * c.mean);
        // The low tail is drawn down to the floor, not cut at the mean.
        EXPECT_LT(min, std::max(0.1 * c.mean, c.mean - 1.5 * c.sd) + 0.01 * c.sd);
    }
}

TEST(Distribution, ranValueMinWithoutSpreadOrPositiveMean) {
    Distribution::setSeed(0);
    EXPECT_EQ(Distribution(20.0, 0.0, "Uniform").ranValueMin(0.1), 20.0);
    // A floor the uniform range cannot reach ends in the floor.
    EXPECT_EQ(Distribution(1.0, 0.1, "Uniform").ranValueMin(2.0), 2.0);
    // A mean not above zero is drawn untruncated.
    Distribution::setSeed(6);
    const double plain = Distribution(-5.0, 1.0, "Gauss").ranValue();
    Distribution::setSeed(6);
    EXPECT_EQ(Distribution(-5.0, 1.0, "Gauss").ranValueMin(0.1), plain);

    Distribution r(1.0, 2.0, "Gauss");
    r.reset();
    EXPECT_EQ(r, Distribution());
}

// The record part: the name is null until set, reset makes it null again,
// names given as char strings are UTF-8, and copies are independent.
TEST(DistributionRecord, resetLeavesANullNameAndCopiesAreIndependent) {
    Distribution unset;
    EXPECT_TRUE(unset.distribution().isNull());
    unset.reset();
    EXPECT_TRUE(unset.distribution().isNull());

    Distribution gauss(3.5, 0.25, "Gauss");
    EXPECT_EQ(gauss.distribution(), QStringLiteral("Gauss"));
    gauss.reset();
    EXPECT_TRUE(gauss.distribution().isNull());
    EXPECT_EQ(gauss.val(), 0.0);
    EXPECT_EQ(gauss.stdDev(), 0.0);

    Distribution source(2.0, 0.5, "Log-Normal");
    Distribution copy(source);
    Distribution assigned;
    assigned = source;
    copy.setDistribution("Gau\xc3\x9f");
    assigned.setValue(9.0);
    assigned.setStdDev(1.0);
    assigned.setDistribution(QStringLiteral("Uniform"));
    EXPECT_EQ(copy.distribution(), QString::fromUtf8("Gau\xc3\x9f"));
    EXPECT_EQ(source, Distribution(2.0, 0.5, QStringLiteral("Log-Normal")));
    EXPECT_EQ(assigned, Distribution(9.0, 1.0, "Uniform"));
    const Distribution& self = assigned;
    assigned = self;
    EXPECT_EQ(assigned, Distribution(9.0, 1.0, "Uniform"));
    EXPECT_TRUE(Distribution(1.0, 0.0, static_cast<const char*>(nullptr)).distribution().isNull());
}
