#pragma once
// Sums of doubles kept exactly in fixed point: a signed integer count of a
// quantum in 32-bit limbs. A sum does not depend on the order of its terms,
// on how they are split into partial sums, nor on how many processes hold
// them; it is rounded once, to the nearest double, when read. Two widths:
//
//   FixedSum, for the run sums a split run must make as one process does
//   (areas, volumes, pressure drops): quantum 2^-112 (1.9e-34 of the term's
//   unit), six limbs (192 bits, 48 bytes, so that many sums reduce in one
//   call). A term is exact when |x| >= 2^-60 (8.7e-19); a smaller one is
//   rounded to the nearest quantum (ties away from zero). Range: terms
//   |x| < 2^63 (9.2e18), sums |S| < 2^79 (6.0e23).
//   ExactSum, for the implicit fluid step's dot products: the whole double
//   range (2^-1126 to 2^1024, 70 limbs), every finite term exact.
//
// A term beyond the range or not finite makes the sum the plain double sum
// of such terms (inf, NaN or a huge value). Each term adds to three limbs
// without carrying; the limbs are brought back to 32 bits every 2^30 terms
// and when they are merged, reduced over the processes or read.
//
// ExactSum carries, merges and reads only the run of its non-zero limbs (a
// dot product's terms reach a few of the 70), found from both ends: the
// limbs outside it stay zero, its top limb holds the sign and stays within
// 32 bits, a larger carry widening the run.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace morvellattice {

template <int Limbs, int LowestExponent, int RangeExponent> class BasicFixedSum {
public:
    static constexpr int limbCount = Limbs;
    // Bit 0 of limb 0 weighs 2^lowestExponent.
    static constexpr int lowestExponent = LowestExponent;
    // Terms of magnitude 2^rangeExponent and more are beyond the range.
    static constexpr int rangeExponent = RangeExponent;
    // Whether the sum works on the run of its non-zero limbs (else on all).
    static constexpr bool inRun = Limbs > 8;

    // Adds one term; inline, as a pass adds one per element.
    void add(double x);
    // Adds another partial sum.
    void merge(const BasicFixedSum& other);
    // The exact sum rounded to the nearest double.
    double value() const;
    // No term added since the sum was made or cleared, or only terms that
    // cancelled exactly.
    bool isZero() const;
    void clear() { *this = BasicFixedSum(); }

    // Each of the count sums becomes its sum over every process of
    // MPI_COMM_WORLD, on every process (collective, with the same count on
    // every process); nothing without MPI. A failed reduction throws
    // Exception.
    static void allReduce(BasicFixedSum* sums, size_t count);
    void allReduce() { allReduce(this, 1); }
    // The same, and in the same reduction each of the maxCount values in
    // maxima becomes the largest of every process's (one collective where a
    // pass needs a sum and a largest value at once).
    static void allReduce(BasicFixedSum* sums, size_t count, double* maxima, int maxCount);

private:
    void normalize();
    // Every limb of [low, end - 1) into [0, 2^32), the carries into end - 1.
    static void carry(int64_t* limbs, int low, int end);
    // The limbs outside [low, end) are zero (all limbs where not inRun).
    void run(int& low, int& end) const;
    // Takes the reduced limbs and outside flags (limbCount + 1 values a sum),
    // then sums the terms beyond the range in rank order where any holds one.
    static void takeReduced(BasicFixedSum* sums, size_t count, const int64_t* flat);

    int64_t limbs_[limbCount] = {};
    double outside_ = 0.0; // sum of the terms beyond the range
    bool hasOutside_ = false;
    uint32_t pending_ = 0; // terms added since the limbs were last carried

    static constexpr uint32_t carryEvery = 1u << 30;
    static constexpr int64_t limbMask = 0xffffffff;
};

using FixedSum = BasicFixedSum<6, -112, 63>;
using ExactSum = BasicFixedSum<70, -1126, 1024>;

template <int Limbs, int LowestExponent, int RangeExponent>
inline void BasicFixedSum<Limbs, LowestExponent, RangeExponent>::add(double x) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = int((bits >> 52) & 0x7ff);
    // |x| >= 2^rangeExponent (or inf, NaN): biased exponent 1023 +
    // rangeExponent and above
    if (biased >= 1023 + rangeExponent) {
        outside_ += x;
        hasOutside_ = true;
        return;
    }
    // |x| = M 2^(max(biased, 1) - 1075) with M < 2^53 the significand (the
    // implicit bit set for a normal x), exactly
    uint64_t M = bits & ((uint64_t(1) << 52) - 1);
    if (biased != 0) M |= uint64_t(1) << 52;
    int bit = (biased != 0 ? biased : 1) - 1075 - lowestExponent;
    if (bit < 0) {
        // below the quantum: M 2^bit rounded to a whole quantum
        M = -bit < 64 ? (M + (uint64_t(1) << (-bit - 1))) >> -bit : 0;
        bit = 0;
    }
    if (M == 0) return;
    const unsigned limb = unsigned(bit) / 32, shift = unsigned(bit) % 32;
    // M 2^shift < 2^85 in three 32-bit pieces: its low 64 bits and the rest,
    // M / 2 shifted by 63 - shift (M < 2^53: no shift by 64 where shift is 0)
    const uint64_t low = M << shift;
    const uint64_t high = (M >> 1) >> (63 - shift);
    // -x as (x ^ -1) + 1
    const int64_t negate = -int64_t(bits >> 63);
    limbs_[limb] += (int64_t(low & limbMask) ^ negate) - negate;
    limbs_[limb + 1] += (int64_t(low >> 32) ^ negate) - negate;
    limbs_[limb + 2] += (int64_t(high) ^ negate) - negate;
    if (++pending_ >= carryEvery) normalize();
}

extern template class BasicFixedSum<6, -112, 63>;
extern template class BasicFixedSum<70, -1126, 1024>;

} // namespace morvellattice
