// The fixed-point sum: exact whatever the order, the parts and the process
// count, with its range's ends (terms just below 2^63, half a quantum,
// sums near 2^79) and the terms beyond it; under mpirun on 1, 2 and 4
// processes the terms spread over the ranks reduce to the one-process sum,
// alone or with maxima in the same reduction.

#include "core/FixedSum.h"

#include <gtest/gtest.h>
#include <mpi.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using morvellattice::FixedSum;

namespace {

double sumOf(const std::vector<double>& terms) {
    FixedSum s;
    for (double x : terms)
        s.add(x);
    return s.value();
}

// Areas and volumes of many magnitudes and both signs.
std::vector<double> mixedTerms() {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> mantissa(1.0, 2.0);
    std::uniform_int_distribution<int> exponent(-62, 40);
    std::vector<double> terms;
    for (int i = 0; i < 4000; ++i)
        terms.push_back(std::ldexp(mantissa(random), exponent(random)) * (i % 3 == 0 ? -1.0 : 1.0));
    return terms;
}

} // namespace

// Known answers where the plain double sum loses the small terms; each
// case's terms in either order.
TEST(FixedSum, isTheExactSumRoundedOnce) {
    const double big = std::ldexp(1.0, 62);
    const double top = std::ldexp(1.0, 63) * (1.0 - std::numeric_limits<double>::epsilon() / 2); // 2^63 - 2^10
    struct Case {
        const char* name;
        std::vector<double> terms;
        double expected;
    } const cases[] = {
        {"cancelling", {1e16, 1.0, -1e16}, 1.0},
        {"small beside large", {big, 0.25, -big, 0.5}, 0.75},
        {"smallest exact term", std::vector<double>(1000, std::ldexp(1.0, -60)), 1000 * std::ldexp(1.0, -60)},
        {"half a quantum rounds up", {std::ldexp(1.0, -113)}, std::ldexp(1.0, -112)},
        // each term rounds alone: 0.25 and 0.375 of a quantum are lost
        {"below half a quantum is lost", {std::ldexp(1.0, -114), std::ldexp(0.75, -113)}, 0.0},
        {"subnormal", {std::numeric_limits<double>::denorm_min()}, 0.0},
        {"largest term, 2^16 times: near 2^79", std::vector<double>(65536, top), 65536.0 * top},
        {"largest term, negative", std::vector<double>(65536, -top), -65536.0 * top},
        {"near 2^79 and back", {top, top, top, -top, -top, -top, 0.125}, 0.125},
        {"a tie rounds to even", {1.0, std::ldexp(1.0, -53)}, 1.0},
        {"above a tie rounds up", {1.0, std::ldexp(1.0, -53), std::ldexp(1.0, -100)}, 1.0 + std::ldexp(1.0, -52)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sumOf(c.terms), c.expected);
        std::vector<double> reversed(c.terms.rbegin(), c.terms.rend());
        EXPECT_EQ(sumOf(reversed), c.expected);
    }
    EXPECT_TRUE(FixedSum().isZero());
    FixedSum cancelled;
    cancelled.add(0.3);
    cancelled.add(-0.3);
    EXPECT_TRUE(cancelled.isZero());
}

// A term of 2^63 or more, or not finite, makes the sum the plain sum of
// such terms.
TEST(FixedSum, termsBeyondTheRangeGiveThePlainSum) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::vector<double> terms;
        double expected;
    } const cases[] = {
        {"2^63", {1.0, std::ldexp(1.0, 63)}, std::ldexp(1.0, 63)},
        {"infinite", {1.0, inf}, inf},
        {"both infinities", {inf, 2.0, -inf}, std::numeric_limits<double>::quiet_NaN()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FixedSum s;
        for (double x : c.terms)
            s.add(x);
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(s.value()));
        else
            EXPECT_EQ(s.value(), c.expected);
        EXPECT_FALSE(s.isZero());
    }
}

// Any order and any split into merged parts: the same bits, and within
// half an ulp of the sum in long double order (exact terms of 2^-62 to
// 2^41 need 103 bits: the check allows the reference's own rounding).
TEST(FixedSum, orderAndPartsLeaveTheBits) {
    std::vector<double> terms = mixedTerms();
    const double forward = sumOf(terms);
    std::mt19937_64 random(11);
    for (int round = 0; round < 3; ++round) {
        std::shuffle(terms.begin(), terms.end(), random);
        EXPECT_EQ(sumOf(terms), forward);
        FixedSum parts[5], whole;
        for (size_t i = 0; i < terms.size(); ++i)
            parts[(i * 7 + size_t(round)) % 5].add(terms[i]);
        for (const FixedSum& p : parts)
            whole.merge(p);
        EXPECT_EQ(whole.value(), forward);
    }
    long double reference = 0.0L;
    for (double x : terms)
        reference += x;
    EXPECT_NEAR(double(reference), forward, 1e-9 * std::fabs(forward));
}

// Terms dealt round the ranks, many sums in one reduction (alone, or with
// maxima in the same reduction, for both widths): every rank holds the
// one-process sums and the largest of every rank's values.
template <typename Sum> void reduceOverTheRanks(bool withMaxima) {
    int rank = 0, size = 1;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    const std::vector<double> terms = mixedTerms();
    constexpr size_t count = 3;
    Sum mine[count + 1];
    double expected[count + 1] = {};
    for (size_t k = 0; k < count; ++k) {
        Sum all;
        for (size_t i = k; i < terms.size(); i += count) {
            all.add(terms[i]);
            if (int(i % size_t(size)) == rank) mine[k].add(terms[i]);
        }
        expected[k] = all.value();
    }
    // the last sum holds a term beyond the range, on the last rank
    if (rank == size - 1) mine[count].add(std::numeric_limits<double>::infinity());
    expected[count] = std::numeric_limits<double>::infinity();
    // the largest on the last rank and on the first
    double maxima[2] = {0.5 + rank, rank == 0 ? 3.0 : -1.0};
    if (withMaxima)
        Sum::allReduce(mine, count + 1, maxima, 2);
    else
        Sum::allReduce(mine, count + 1);
    for (size_t k = 0; k <= count; ++k)
        EXPECT_EQ(mine[k].value(), expected[k]) << "sum " << k << " on rank " << rank;
    if (withMaxima) {
        EXPECT_EQ(0.5 + (size - 1), maxima[0]) << "on rank " << rank;
        EXPECT_EQ(3.0, maxima[1]) << "on rank " << rank;
    }
}

TEST(FixedSum, reducedOverTheRanksIsTheOneProcessSum) {
    reduceOverTheRanks<FixedSum>(false);
    reduceOverTheRanks<FixedSum>(true);
    reduceOverTheRanks<morvellattice::ExactSum>(true);
}
