/*
 * Checks three kinds of sum: fixed point under a positive limit, compensated at limit zero, and
 * plain after setPlain. The tests feed in chosen terms and compare the value, limit, kind or
 * state, often across a reset or a change of kind. The last test holds the rounding to fixed-point
 * units against a nearbyint reference. Random terms come from fixed seeds, so a failure can be
 * repeated.
 */
#include "worrin/Accumulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

TEST(Accumulator, fixedPointSumDoesNotDependOnOrder) {
    std::mt19937 g(7);
    std::uniform_real_distribution<double> d(-1e6, 1e6);
    std::vector<double> terms(10000);
    for (double& t : terms)
        t = d(g);
    // The limit leaves ample room: 10000 terms of at most 1e6 in size cannot pass 1e10, so
    // saturation plays no part.
    morvel::Accumulator a(1e12), b(1e12);
    for (double t : terms)
        a.accumulate(t);
    std::shuffle(terms.begin(), terms.end(), g);
    for (double t : terms)
        b.accumulate(t);
    // Exact equality is meant: whole units add without rounding, whereas a sum of doubles could
    // differ in its last bits after the shuffle.
    EXPECT_EQ(a.toDouble(), b.toDouble());
}

TEST(Accumulator, compensatedSumKeepsSmallTerms) {
    morvel::Accumulator a;
    // Doubles near 1e16 are 2 apart, so 1e16 + 1 rounds back to 1e16, and an uncompensated sum
    // would end at 0 instead of 1000.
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
    // The terms add up to 10000.75 against a limit of 1; an integer that wrapped could come out
    // negative or small.
    for (int i = 0; i < 10; ++i)
        limited.accumulate(1e3);
    EXPECT_GT(limited.toDouble(), 1.0); // saturates, never wraps negative
}

// The two modes share their slots: a fixed-point sum keeps its limit through
// reset, sums and mode changes, a compensated one its compensation.
TEST(Accumulator, modesKeepTheirLimitAndValueThroughResetAndModeChanges) {
    // None of these limits is a power of two, so a limit worked back from a rounded scale could be
    // off in its last bit; the exact comparisons would show it.
    for (double limit : {6e6, 7e7, 0.1, 3.3e-7, 1e300}) {
        morvel::Accumulator a(limit);
        a.accumulate(0.25 * limit);
        a.reset();
        // Had reset left the first term, the value would now be 0.75 of the limit instead of 0.5.
        a.accumulate(0.5 * limit);
        EXPECT_EQ(a.limit(), limit);
        EXPECT_NEAR(a.toDouble(), 0.5 * limit, 1e-15 * limit);
        a.fromDouble(-0.125 * limit);
        EXPECT_EQ(a.limit(), limit);
        EXPECT_DOUBLE_EQ(a.toDouble(), -0.125 * limit);

        const double v = a.toDouble();
        a.setLimit(0.0); // to a compensated sum, same value
        EXPECT_EQ(a.limit(), 0.0);
        EXPECT_EQ(a.toDouble(), v);
        // The ones survive only if compensation is really in use, and 1e16 is far beyond most of
        // the limits above, so a fixed-point range still in force would show as well.
        a.reset();
        a.accumulate(1e16);
        for (int i = 0; i < 100; ++i)
            a.accumulate(1.0);
        a.accumulate(-1e16);
        EXPECT_DOUBLE_EQ(a.toDouble(), 100.0);

        a.setLimit(limit); // and back
        EXPECT_EQ(a.limit(), limit);
        a.reset();
        EXPECT_EQ(a.toDouble(), 0.0);
        EXPECT_EQ(a.limit(), limit);
    }
    EXPECT_LE(sizeof(morvel::Accumulator), 24u);
}

// A plain sum adds as doubles do, in the order given, and keeps its kind
// and value through reset, restores and a change of kind.
TEST(Accumulator, aPlainSumAddsAsDoublesAndKeepsItsKind) {
    using Kind = morvel::Accumulator::Kind;
    // The sum starts as fixed point with a value in it, so setPlain has something to convert.
    morvel::Accumulator a(1e3);
    a.accumulate(0.75);
    a.setPlain();
    EXPECT_EQ(a.kind(), Kind::plain);
    EXPECT_EQ(a.limit(), 0.0);
    EXPECT_EQ(a.scale(), 0.0);
    EXPECT_NEAR(a.toDouble(), 0.75, 1e-12);
    a.reset();
    double expected = 0.0;
    // The expected value ends near 0.3, where a compensated sum would give about 2.3; equality
    // therefore tells the kinds apart.
    for (double t : {1e16, 1.0, 1.0, -1e16, 0.1, 0.2}) {
        a.accumulate(t);
        expected += t;
    }
    EXPECT_EQ(a.toDouble(), expected); // 1e16 + 1 + 1 - 1e16 loses the ones
    EXPECT_EQ(a.kind(), Kind::plain);

    morvel::Accumulator copy;
    // The kind is set before the state, since a state of another kind would be taken by its value
    // alone.
    copy.setPlain();
    copy.setState(a.state());
    copy.accumulate(0.3);
    a.accumulate(0.3);
    EXPECT_EQ(copy.toDouble(), a.toDouble());
    copy.fromDouble(2.5);
    EXPECT_EQ(copy.kind(), Kind::plain);
    EXPECT_EQ(copy.toDouble(), 2.5);
    // setLimit leaves the plain kind in both directions: zero gives a compensated sum, a positive
    // limit a fixed-point one.
    copy.setLimit(0.0);
    EXPECT_EQ(copy.kind(), Kind::compensated);
    EXPECT_EQ(copy.toDouble(), 2.5);
    copy.setLimit(10.0);
    EXPECT_EQ(copy.kind(), Kind::fixedPoint);
    EXPECT_NEAR(copy.toDouble(), 2.5, 1e-15);
}

// A copy made from the state goes on as the original: the same sum after
// the same further terms, where one made from the value alone drifts. A
// state of the other kind or scale gives its value.
TEST(Accumulator, aSumRestoredFromItsStateGoesOnAsTheOriginal) {
    for (double limit : {0.0, 1e3}) {
        SCOPED_TRACE(limit);
        morvel::Accumulator original(limit);
        // These terms come to about 100 and the later thirds to about 333, so the sum stays inside
        // the limit of 1e3.
        for (int i = 0; i < 1000; ++i)
            original.accumulate(0.1 + 1e-9 * i);
        morvel::Accumulator copy(limit);
        copy.setState(original.state());
        for (int i = 0; i < 1000; ++i) {
            original.accumulate(1.0 / 3.0);
            copy.accumulate(1.0 / 3.0);
        }
        // Both parts of the state are compared, as a difference in the smaller part could vanish
        // in the rounded value.
        EXPECT_EQ(original.state().first, copy.state().first);
        EXPECT_EQ(original.state().second, copy.state().second);
    }
    morvel::Accumulator compensated;
    compensated.accumulate(1.0);
    // Too small to change 1.0 in double arithmetic, where the next value is about 2.2e-16 away.
    compensated.accumulate(1e-17);
    morvel::Accumulator fixed(10.0);
    fixed.setState(compensated.state());
    EXPECT_NEAR(fixed.toDouble(), 1.0, 1e-15);
    morvel::Accumulator otherScale(20.0);
    fixed.accumulate(2.5);
    // With units of limit / 2^62, the raw count taken over from limit 10 to limit 20 would read as
    // 7 instead of 3.5.
    otherScale.setState(fixed.state());
    EXPECT_NEAR(otherScale.toDouble(), 3.5, 1e-15);
    morvel::Accumulator back;
    back.setState(fixed.state());
    EXPECT_NEAR(back.toDouble(), 3.5, 1e-15);
}

// Fixed-point units: nearbyint of v scale (ties to even), held at the int64
// range, NaN as 0.
namespace {
int64_t unitsByNearbyint(double v, double scale) {
    const double f = std::nearbyint(v * scale);
    // The negated comparison lets NaN in too, as it compares false with everything; it then fails
    // f > 0 and gives 0. The bound lies a little under 2^63, about 9.223e18, so the cast below
    // stays in range.
    if (!(f < 9.2e18))
        return f > 0 ? std::numeric_limits<int64_t>::max() : (std::isnan(f) ? 0 : std::numeric_limits<int64_t>::min());
    if (f < -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(f);
}
} // namespace

TEST(Accumulator, unitsRoundTermsAsNearbyintAroundTiesBoundsAndBeyond) {
    // p51 is 2^51. Doubles are 0.25 apart just below it and 0.5 apart from there to 2^52, so ties
    // still occur; from 2^52 on there are only whole numbers.
    const double p51 = 2251799813685248.0, p52 = 2 * p51, inf = std::numeric_limits<double>::infinity();
    // The third value is the largest double below 0.5: rounding by adding 0.5 and taking the floor
    // would give 1 instead of 0.
    const double values[] = {0.0,
                             -0.0,
                             0.49999999999999994,
                             0.5,
                             1.5,
                             2.5,
                             3.5,
                             -0.5,
                             -1.5,
                             -2.5,
                             1e-310,
                             p51 - 1.5,
                             p51 - 1.0,
                             p51 - 0.5,
                             p51 - 0.25,
                             -(p51 - 0.5),
                             -(p51 - 0.25),
                             p51,
                             -p51,
                             p51 + 0.5,
                             p51 + 1.5,
                             p52,
                             p52 + 1,
                             -p52,
                             9.2e18,
                             -9.2e18,
                             9.3e18,
                             1e300,
                             -1e300,
                             inf,
                             -inf,
                             std::numeric_limits<double>::quiet_NaN()};
    for (double v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(morvel::Accumulator::units(v, 1.0), unitsByNearbyint(v, 1.0));
        EXPECT_EQ(morvel::Accumulator::units(-v, 1.0), unitsByNearbyint(-v, 1.0));
    }
    // Terms of every magnitude at the scales of the model's limits.
    std::mt19937_64 g(11);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-80, 80);
    for (double limit : {1.0, 1000.0, 1e20}) {
        // A term equal to the limit gives 2^62 units, half the int64 range. Exponents up to 80 go
        // well past that range, and those near -80 give about 2^-18 units, which round to 0.
        const double scale = std::ldexp(1.0, 62) / limit;
        for (int i = 0; i < 200000; ++i) {
            const double v = std::ldexp(mantissa(g), exponent(g)) * limit;
            ASSERT_EQ(morvel::Accumulator::units(v, scale), unitsByNearbyint(v, scale)) << v << " at " << limit;
            // A product of 2.3 becomes 2.5 units and is divided back into a term; that division
            // may round, so the term falls on the tie or just beside it.
            const double half = (std::floor(v * scale) + 0.5) / scale; // near a tie
            ASSERT_EQ(morvel::Accumulator::units(half, scale), unitsByNearbyint(half, scale)) << half;
        }
    }
}
