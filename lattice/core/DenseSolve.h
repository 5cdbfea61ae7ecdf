#pragma once
// LU factorisation with scaled partial pivoting (Crout's method with
// implicit row scaling) and the matching solve, for dense systems of 1 to 3
// unknowns. Arrays are used 1-based: row 0 and column 0 of the matrix and
// entry 0 of the vectors carry no data.
//
// Factorise once, then solve for as many right-hand sides as needed:
//     int32_t pivot[4]; double parity;
//     if (!luDecompose(a, 3, pivot, parity)) luBackSubstitute(a, 3, pivot, b);

#include <cstdint>

namespace morvellattice {

// Factorises a in place into L (below the diagonal, unit diagonal implied)
// and U (on and above it) of the row-permuted matrix; pivotRows[j] is the
// row exchanged with row j at column j, parity is +1 or -1 by the number of
// exchanges. Returns true (singular) only for a row of zeros, and then
// leaves a unchanged; a zero pivot met later becomes 1e-20 and the
// factorisation goes on, so the solve gives very large values. n below 1
// does nothing and returns false; n above 3 throws Exception.
bool luDecompose(double a[4][4], int32_t n, int32_t* pivotRows, double& parity);

// Solves with the factors and pivot rows of luDecompose; b (entries 1..n)
// holds the right-hand side and receives the solution. Forward substitution
// starts at the first non-zero entry of the permuted right-hand side. n below
// 1 does nothing; n above 3 throws Exception.
void luBackSubstitute(const double a[4][4], int32_t n, const int32_t* pivotRows, double* b);

} // namespace morvellattice
