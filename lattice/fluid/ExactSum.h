#pragma once
// A sum of doubles kept exactly, as a fixed-point integer over the whole
// double range (2^-1126 to 2^1024 in 32-bit limbs): the result does not
// depend on the order of the terms, on how they are split into partial
// sums, nor on how many processes hold them, and it is rounded once, to
// the nearest double, when read. A term that is not finite makes the sum
// the plain double sum of such terms (inf or NaN).
//
// Each term adds to three limbs without carrying; the limbs are brought
// back to 32 bits every 2^30 terms and before they are merged, reduced
// over the processes or read.

#include <cstdint>

namespace morvellattice {

class ExactSum {
public:
    static constexpr int limbCount = 70;

    void add(double x);
    // Adds another partial sum.
    void merge(const ExactSum& other);
    // The sum over every process of MPI_COMM_WORLD, on every process
    // (collective); a plain copy when MPI is not available.
    void allReduce();
    // The exact sum rounded to the nearest double.
    double value() const;

private:
    void normalize();

    int64_t limbs_[limbCount] = {};
    double special_ = 0.0; // sum of the terms that are not finite
    bool hasSpecial_ = false;
    uint32_t pending_ = 0; // terms added since the limbs were last carried
};

} // namespace morvellattice
