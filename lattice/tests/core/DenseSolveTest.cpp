#include "core/DenseSolve.h"

#include "gorsk/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using morvellattice::luBackSubstitute;
using morvellattice::luDecompose;

namespace {

using Matrix = double[4][4];

// Copies the n x n rows into the 1-based layout.
void load(Matrix& a, const std::vector<std::vector<double>>& rows) {
    std::memset(a, 0, sizeof(Matrix));
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            a[i + 1][j + 1] = rows[i][j];
}

struct SolveCase {
    const char* name;
    std::vector<std::vector<double>> a;
    std::vector<double> b;
    std::vector<double> x; // exact solution
};

} // namespace

// Solutions are exact small integers; the factorisation of these
// well-conditioned systems must reproduce them to 1e-13 relative.
TEST(DenseSolve, solvesKnownSystemsOfOrderOneToThree) {
    const std::vector<SolveCase> cases = {
        {"order 1", {{4}}, {8}, {2}},
        {"order 2 needing an exchange", {{0, 1}, {1, 0}}, {3, 5}, {5, 3}},
        {"order 3 Gauss example", {{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}}, {8, -11, -3}, {2, 3, -1}},
        {"order 3 zero leading pivot", {{0, 2, 1}, {1, -2, -3}, {-1, 1, 2}}, {-1, -4, 3}, {1, -2, 3}},
        {"order 3 badly scaled rows", {{1e-8, 2e-8, 3e-8}, {4e6, 5e6, 6e6}, {7, 8, 10}}, {6e-8, 15e6, 25}, {1, 1, 1}},
        {"right-hand side with leading zeros", {{1, 0, 0}, {2, 1, 0}, {3, 4, 1}}, {0, 0, 5}, {0, 0, 5}},
        {"zero right-hand side", {{2, 1, 0}, {1, 3, 1}, {0, 1, 4}}, {0, 0, 0}, {0, 0, 0}},
    };
    for (const SolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = int(c.b.size());
        Matrix a;
        load(a, c.a);
        int32_t pivot[4] = {0, 0, 0, 0};
        double parity = 0.0;
        ASSERT_FALSE(luDecompose(a, n, pivot, parity));
        double b[4] = {0, 0, 0, 0};
        for (int i = 0; i < n; ++i)
            b[i + 1] = c.b[i];
        luBackSubstitute(a, n, pivot, b);
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(c.x[i], b[i + 1], 1e-13 * (1.0 + std::fabs(c.x[i]))) << "x" << i + 1;
    }
}

TEST(DenseSolve, oneFactorisationServesSeveralRightHandSides) {
    // Random well-conditioned matrices (diagonally dominated); the three unit
    // vectors give the inverse, A * inverse must be the identity to 1e-12.
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int trial = 0; trial < 100; ++trial) {
        Matrix a, original;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                a[i][j] = u(gen) + (i == j ? 4.0 * (u(gen) > 0 ? 1 : -1) : 0.0);
        std::memcpy(original, a, sizeof(Matrix));
        int32_t pivot[4];
        double parity;
        ASSERT_FALSE(luDecompose(a, 3, pivot, parity));
        double inverse[4][4];
        for (int col = 1; col <= 3; ++col) {
            double b[4] = {0, 0, 0, 0};
            b[col] = 1.0;
            luBackSubstitute(a, 3, pivot, b);
            for (int i = 1; i <= 3; ++i)
                inverse[i][col] = b[i];
        }
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                double s = 0.0;
                for (int k = 1; k <= 3; ++k)
                    s += original[i][k] * inverse[k][j];
                EXPECT_NEAR(i == j ? 1.0 : 0.0, s, 1e-12) << "trial " << trial << " (" << i << "," << j << ")";
            }
    }
}

TEST(DenseSolve, pivotRowsAndParityFollowScaledPivotingWithLaterRowsWinningTies) {
    struct PivotCase {
        const char* name;
        std::vector<std::vector<double>> a;
        std::vector<int> pivots;
        double parity;
    };
    const std::vector<PivotCase> cases = {
        {"identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {1, 2, 3}, 1.0},
        {"exchange", {{0, 1}, {1, 0}}, {2, 2}, -1.0},
        // Equal scaled candidates: the later row is taken.
        {"tie", {{1, 0}, {1, 1}}, {2, 2}, -1.0},
        // Plain partial pivoting would keep row 1 (|2| > |1|); scaled by the
        // row maxima (2000 and 1) row 2 wins.
        {"implicit scaling", {{2, 2000}, {1, 1}}, {2, 2}, -1.0},
        {"two exchanges", {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {2, 3, 3}, 1.0},
        // Row 1 moves to row 2 at column 1 and keeps its own scale (1, not
        // row 2's 0.01), so at column 2 it still beats row 3.
        {"scale follows the exchanged row", {{0.1, 1, 0}, {20, 0, 100}, {0, 0.5, 1}}, {2, 2, 3}, -1.0},
    };
    for (const PivotCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = int(c.pivots.size());
        Matrix a;
        load(a, c.a);
        int32_t pivot[4] = {0, 0, 0, 0};
        double parity = 0.0;
        EXPECT_FALSE(luDecompose(a, n, pivot, parity));
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(c.pivots[j], pivot[j + 1]) << "column " << j + 1;
        EXPECT_EQ(c.parity, parity);
    }
    Matrix id;
    load(id, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    int32_t pivot[4];
    double parity;
    luDecompose(id, 3, pivot, parity);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(i == j ? 1.0 : 0.0, id[i][j]);
}

TEST(DenseSolve, onlyAZeroRowIsSingular) {
    // A zero row is reported at once and the matrix is left untouched.
    for (int zeroRow = 1; zeroRow <= 3; ++zeroRow) {
        Matrix a;
        load(a, {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}});
        for (int j = 1; j <= 3; ++j)
            a[zeroRow][j] = 0.0;
        Matrix before;
        std::memcpy(before, a, sizeof(Matrix));
        int32_t pivot[4];
        double parity = 0.0;
        EXPECT_TRUE(luDecompose(a, 3, pivot, parity)) << "zero row " << zeroRow;
        EXPECT_EQ(1.0, parity);
        EXPECT_EQ(0, std::memcmp(before, a, sizeof(Matrix))) << "zero row " << zeroRow;
    }

    // No zero row but a zero column: the last pivot becomes 1e-20 and the
    // solve yields values of order 1e20 instead of failing.
    Matrix a;
    load(a, {{1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    int32_t pivot[4];
    double parity;
    EXPECT_FALSE(luDecompose(a, 3, pivot, parity));
    EXPECT_EQ(1e-20, a[3][3]);
    EXPECT_EQ(3, pivot[1]);
    EXPECT_EQ(3, pivot[2]);
    EXPECT_EQ(3, pivot[3]);
    EXPECT_EQ(1.0, parity);
    double b[4] = {0, 1, 1, 3};
    luBackSubstitute(a, 3, pivot, b);
    EXPECT_GT(std::fabs(b[3]), 1e19);
}

TEST(DenseSolve, ordersOutsideOneToThree) {
    Matrix a;
    load(a, {{5}});
    int32_t pivot[4] = {9, 9, 9, 9};
    double parity = -1.0;
    double b[4] = {0, 7, 0, 0};
    EXPECT_FALSE(luDecompose(a, 0, pivot, parity));
    EXPECT_EQ(1.0, parity);
    luBackSubstitute(a, 0, pivot, b);
    EXPECT_EQ(5.0, a[1][1]);
    EXPECT_EQ(9, pivot[1]);
    EXPECT_EQ(7.0, b[1]);

    EXPECT_THROW(luDecompose(a, 4, pivot, parity), Exception);
    EXPECT_THROW(luBackSubstitute(a, 4, pivot, b), Exception);
}
