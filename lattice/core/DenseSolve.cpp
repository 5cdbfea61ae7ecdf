#include "core/DenseSolve.h"

#include "gorsk/Exception.h"

#include <cmath>
#include <utility>

namespace morvellattice {

namespace {

constexpr int32_t kMaxOrder = 3;
constexpr double kTinyPivot = 1e-20;

void checkOrder(int32_t n) {
    if (n > kMaxOrder) throw Exception("Dense solve of order %1: at most 3 unknowns are supported", n);
}

} // namespace

bool luDecompose(double a[4][4], int32_t n, int32_t* pivotRows, double& parity) {
    parity = 1.0;
    if (n < 1) return false;
    checkOrder(n);

    // Implicit scaling: each row's candidate pivots are compared relative to
    // the row's largest entry.
    double scale[4] = {0.0, 0.0, 0.0, 0.0};
    for (int32_t i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int32_t j = 1; j <= n; ++j) {
            const double v = std::fabs(a[i][j]);
            if (v > big) big = v;
        }
        if (big == 0.0) return true;
        scale[i] = 1.0 / big;
    }

    for (int32_t j = 1; j <= n; ++j) {
        // U above the diagonal: u_ij = a_ij - sum_k<i l_ik u_kj
        for (int32_t i = 1; i < j; ++i) {
            double sum = a[i][j];
            for (int32_t k = 1; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        // Diagonal and below, before division by the pivot; the largest
        // scaled candidate is the pivot, a later row winning a tie.
        int32_t pivot = j;
        double best = 0.0;
        for (int32_t i = j; i <= n; ++i) {
            double sum = a[i][j];
            for (int32_t k = 1; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            const double candidate = scale[i] * std::fabs(sum);
            if (candidate >= best) {
                best = candidate;
                pivot = i;
            }
        }
        if (pivot != j) {
            for (int32_t k = 1; k <= n; ++k)
                std::swap(a[pivot][k], a[j][k]);
            parity = -parity;
            scale[pivot] = scale[j];
        }
        pivotRows[j] = pivot;
        if (a[j][j] == 0.0) a[j][j] = kTinyPivot;
        if (j < n) {
            const double inverse = 1.0 / a[j][j];
            for (int32_t i = j + 1; i <= n; ++i)
                a[i][j] *= inverse;
        }
    }
    return false;
}

void luBackSubstitute(const double a[4][4], int32_t n, const int32_t* pivotRows, double* b) {
    if (n < 1) return;
    checkOrder(n);

    // Forward: L y = P b, skipping the leading zeros of the permuted b.
    int32_t first = 0;
    for (int32_t i = 1; i <= n; ++i) {
        const int32_t p = pivotRows[i];
        double sum = b[p];
        b[p] = b[i];
        if (first != 0) {
            for (int32_t k = first; k < i; ++k)
                sum -= a[i][k] * b[k];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    // Backward: U x = y.
    for (int32_t i = n; i >= 1; --i) {
        double sum = b[i];
        for (int32_t k = i + 1; k <= n; ++k)
            sum -= a[i][k] * b[k];
        b[i] = sum / a[i][i];
    }
}

} // namespace morvellattice
