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
