#include "worrin/CompactAccumulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

using morvel::Accumulator;
using morvel::CompactAccumulator;

void expectSameState(const Accumulator& a, const CompactAccumulator& c) {
    const Accumulator::State s = a.state(), t = c.state();
    EXPECT_EQ(s.fixedPoint, t.fixedPoint);
    EXPECT_EQ(s.first, t.first);
    EXPECT_EQ(s.second, t.second);
    const double x = a.toDouble(), y = c.toDouble();
    EXPECT_EQ(0, std::memcmp(&x, &y, sizeof x));
    EXPECT_EQ(a.scale(), c.scale());
    EXPECT_EQ(a.limit(), c.limit());
    EXPECT_EQ(a.kind(), c.kind());
}

} // namespace

// Every operation gives the bits Accumulator gives, for compensated sums and
// fixed-point sums of several limits (saturation, NaN and infinite terms
// among the terms), so that records holding the compact form keep their
// histories and state files.
TEST(CompactAccumulator, givesTheBitsOfAccumulatorForEveryOperation) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double limit : {0.0, 1000.0, 1e-3, 7.5e7, 1e300, -1.0, inf}) {
        SCOPED_TRACE(limit);
        std::mt19937 g(11);
        std::uniform_real_distribution<double> d(-1.0, 1.0);
        Accumulator a(limit), b(limit);
        CompactAccumulator c(limit), e(limit);
        expectSameState(a, c);
        for (int i = 0; i < 4000; ++i) {
            const double t = d(g) * std::pow(10.0, double(i % 23) - 8.0);
            a.accumulate(t);
            c.accumulate(t);
            b += 0.5 * t;
            e += 0.5 * t;
            if (i % 997 == 0) {
                a.merge(b);
                c.merge(e);
            }
            if (i % 1499 == 0) {
                a.reset();
                c.reset();
            }
        }
        expectSameState(a, c);
        a.fromDouble(0.1);
        c.fromDouble(0.1);
        expectSameState(a, c);
        for (double t : {3e3, -7e3, 1e-20, 0.0, -0.0}) {
            a.accumulate(t);
            c.accumulate(t);
        }
        expectSameState(a, c);
        a.setLimit(250.0);
        c.setLimit(250.0);
        expectSameState(a, c);
        a.accumulateUnits(12345);
        c.accumulateUnits(12345);
        expectSameState(a, c);
        a.setLimit(0.0);
        c.setLimit(0.0);
        expectSameState(a, c);
        for (double t : {inf, -inf, nan}) {
            Accumulator x(limit);
            CompactAccumulator y(limit);
            x.accumulate(1.0);
            y.accumulate(1.0);
            x.accumulate(t);
            y.accumulate(t);
            expectSameState(x, y);
            x.accumulate(2.0);
            y.accumulate(2.0);
            expectSameState(x, y);
        }
    }
    EXPECT_EQ(16u, sizeof(CompactAccumulator));
}

// A state goes between the two forms either way, and a sum restored from
// it goes on as the original; a state of the other kind or scale gives its
// value.
TEST(CompactAccumulator, takesAndGivesStatesAsAccumulatorDoes) {
    for (double limit : {0.0, 1e3}) {
        SCOPED_TRACE(limit);
        Accumulator original(limit);
        for (int i = 0; i < 1000; ++i)
            original.accumulate(0.1 + 1e-9 * i);
        CompactAccumulator copy(limit);
        copy.setState(original.state());
        Accumulator back(limit);
        back.setState(copy.state());
        for (int i = 0; i < 1000; ++i) {
            original.accumulate(1.0 / 3.0);
            copy.accumulate(1.0 / 3.0);
            back.accumulate(1.0 / 3.0);
        }
        expectSameState(original, copy);
        expectSameState(back, copy);
    }
    for (const auto& [from, to] : {std::pair{0.0, 10.0}, {10.0, 20.0}, {10.0, 0.0}}) {
        Accumulator a(from), b(to);
        CompactAccumulator c(to);
        a.accumulate(1.0);
        a.accumulate(2.5e-3);
        b.setState(a.state());
        c.setState(a.state());
        expectSameState(b, c);
    }
}

// Limits are told apart by their bits and any number of sums shares one
// entry of a limit; a compensation read from a state that has the bits of
// the fixed-point tag stays a NaN compensation, not a fixed-point sum.
TEST(CompactAccumulator, limitsAreSharedAndAForeignTagStaysCompensated) {
    CompactAccumulator a(1000.0), b(1000.0), c(std::nextafter(1000.0, 2000.0));
    EXPECT_EQ(a.limit(), 1000.0);
    EXPECT_EQ(c.limit(), std::nextafter(1000.0, 2000.0));
    a.accumulate(1.0);
    b.accumulate(2.0);
    a.merge(b);
    EXPECT_NEAR(a.toDouble(), 3.0, 1e-15);

    Accumulator::State s;
    s.fixedPoint = false;
    const double one = 1.0;
    std::memcpy(&s.first, &one, sizeof one);
    s.second = 0xFFF4000000000000ull;
    CompactAccumulator read;
    read.setState(s);
    EXPECT_EQ(read.kind(), Accumulator::Kind::compensated);
    EXPECT_TRUE(std::isnan(read.toDouble()));
    read.fromDouble(4.0);
    EXPECT_EQ(read.toDouble(), 4.0);
}
