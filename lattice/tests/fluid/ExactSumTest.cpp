// The exact sum of the implicit solver's dot products: the exact total,
// rounded once, whatever the order or the split into partial sums.

#include "core/FixedSum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using morvellattice::ExactSum;

namespace {

double sumOf(const std::vector<double>& terms) {
    ExactSum s;
    for (const double x : terms)
        s.add(x);
    return s.value();
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST(ExactSum, givesTheRoundedExactTotal) {
    struct Case {
        const char* name;
        std::vector<double> terms;
        double total;
    };
    const Case cases[] = {
        {"nothing", {}, 0.0},
        {"cancellation a double sum loses", {1e100, 1.0, -1e100}, 1.0},
        // 10 x 0.1 (just above 1/10) is 1 + 5.55e-17, which rounds to 1; the
        // double sum gives 0.9999999999999999
        {"ten tenths", std::vector<double>(10, 0.1), 1.0},
        {"negative total with a subnormal term", {-3.5, 1e-310, 2.0}, -1.5},
        {"subnormals alone", {4e-320, 5e-320}, 4e-320 + 5e-320},
        {"the largest doubles", {1e308, 7e307, -1e308}, 7e307},
        {"a tie rounds to even", {1.0, std::ldexp(1.0, -53)}, 1.0},
        {"above the tie rounds up", {1.0, std::ldexp(1.0, -53), std::ldexp(1.0, -200)}, 1.0 + std::ldexp(1.0, -52)},
        {"an infinite term", {1.0, std::numeric_limits<double>::infinity()}, std::numeric_limits<double>::infinity()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(sameBits(sumOf(c.terms), c.total)) << sumOf(c.terms) << " for " << c.total;
    }
}

TEST(ExactSum, orderAndPartialSumsLeaveTheBits) {
    std::vector<double> terms;
    for (int i = 0; i < 200; ++i)
        terms.push_back(std::ldexp(std::sin(1.7 * i) * (i % 3 == 0 ? -1.0 : 1.0), (i * 37) % 120 - 60));
    const double total = sumOf(terms);
    std::vector<double> reversed(terms.rbegin(), terms.rend());
    EXPECT_TRUE(sameBits(sumOf(reversed), total));
    std::sort(terms.begin(), terms.end());
    EXPECT_TRUE(sameBits(sumOf(terms), total));
    // Partial sums in blocks of 7, merged in either order.
    std::vector<ExactSum> blocks((terms.size() + 6) / 7);
    for (size_t i = 0; i < terms.size(); ++i)
        blocks[i / 7].add(terms[i]);
    ExactSum forward, backward;
    for (size_t b = 0; b < blocks.size(); ++b) {
        forward.merge(blocks[b]);
        backward.merge(blocks[blocks.size() - 1 - b]);
    }
    EXPECT_TRUE(sameBits(forward.value(), total));
    EXPECT_TRUE(sameBits(backward.value(), total));
}

// The sum carries, merges and reads only the run of its non-zero limbs:
// terms far apart, cancellations back to zero, merges of sums whose runs do
// not meet and carries past the run's top give the same bits as a sum whose
// limbs span every limb the terms can reach (a term of 2^1023 and of
// 2^-1074 added and taken away first), summed whole or in three merged
// parts.
TEST(ExactSum, theRunOfLimbsLeavesTheBits) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    const double largest = std::numeric_limits<double>::max();
    const double below2 = std::nextafter(2.0, 0.0); // 2 - 2^-52
    struct Case {
        const char* name;
        std::vector<double> terms;
        double total;
    };
    std::vector<Case> cases = {
        {"far apart", {1e300, 1e-300, -1e300}, 1e-300},
        {"a tie decided by the smallest subnormal", {1.0, std::ldexp(1.0, -53), tiny}, 1.0 + std::ldexp(1.0, -52)},
        {"negative, decided far below", {-1.0, std::ldexp(1.0, -54), tiny}, -(1.0 - std::ldexp(1.0, -53))},
        {"cancelled to zero", {0.1, 1e200, -0.1, -1e200}, 0.0},
        {"cancelled, then a term", {1e-200, 1e200, -1e-200, -1e200, 3.0}, 3.0},
        {"runs that do not meet",
         {1e-200, 2e-200, std::ldexp(5.0, 660), 1e-250, -std::ldexp(1.0, 660)},
         std::ldexp(4.0, 660)},
        {"past the largest double", {largest, largest}, std::numeric_limits<double>::infinity()},
        {"past the largest double and back", {largest, largest, -largest}, largest},
    };
    // 8192 full significands carry past the run's top limb, in either sign
    // (from 2^13, 2^45, ... a term's top bit is its top limb's 21st)
    for (const int exponent : {-915, -1, 0, 13, 621}) {
        const double x = std::ldexp(below2, exponent);
        cases.push_back({"carries past the top", std::vector<double>(8192, x), 8192.0 * x});
        cases.push_back({"carries past the top, negative", std::vector<double>(8192, -x), -8192.0 * x});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExactSum spanning, parts[3], merged;
        for (const double x : {std::ldexp(1.0, 1023), tiny, -std::ldexp(1.0, 1023), -tiny})
            spanning.add(x);
        for (size_t i = 0; i < c.terms.size(); ++i) {
            spanning.add(c.terms[i]);
            parts[i % 3].add(c.terms[i]);
        }
        for (const ExactSum& p : parts)
            merged.merge(p);
        EXPECT_TRUE(sameBits(sumOf(c.terms), c.total)) << sumOf(c.terms) << " for " << c.total;
        EXPECT_TRUE(sameBits(merged.value(), c.total)) << merged.value() << " for " << c.total;
        EXPECT_TRUE(sameBits(spanning.value(), c.total)) << spanning.value() << " for " << c.total;
        EXPECT_EQ(merged.isZero(), c.total == 0.0);
        // cleared, the sum takes new terms from nothing
        merged.clear();
        EXPECT_TRUE(merged.isZero());
        merged.add(0.5);
        EXPECT_TRUE(sameBits(merged.value(), 0.5));
    }
}
