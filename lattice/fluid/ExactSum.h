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
#include <cstring>

namespace morvellattice {

class ExactSum {
public:
    static constexpr int limbCount = 70;
    // Bit 0 of limb 0 weighs 2^lowestExponent: a subnormal's last bit,
    // 2^-1074, is 2^52 units of it.
    static constexpr int lowestExponent = -1126;

    // Adds one term; inline, as the conjugate gradients add one per unknown
    // and iteration.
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

    static constexpr uint32_t carryEvery = 1u << 30;
    static constexpr int64_t limbMask = 0xffffffff;
};

inline void ExactSum::add(double x) {
    uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = int((bits >> 52) & 0x7ff);
    if (biased == 0x7ff) {
        special_ += x;
        hasSpecial_ = true;
        return;
    }
    // |x| = M 2^(max(biased, 1) - 1075) with M < 2^53 the significand (the
    // implicit bit set for a normal x), exactly
    uint64_t M = bits & ((uint64_t(1) << 52) - 1);
    if (biased != 0) M |= uint64_t(1) << 52;
    if (M == 0) return;
    const int bit = (biased != 0 ? biased : 1) - 1075 - lowestExponent;
    const int limb = bit / 32;
    const unsigned __int128 w = (unsigned __int128)M << (bit % 32);
    const int64_t sign = (bits >> 63) != 0 ? -1 : 1;
    limbs_[limb] += sign * int64_t(uint64_t(w) & limbMask);
    limbs_[limb + 1] += sign * int64_t(uint64_t(w >> 32) & limbMask);
    limbs_[limb + 2] += sign * int64_t(uint64_t(w >> 64) & limbMask);
    if (++pending_ >= carryEvery) normalize();
}

} // namespace morvellattice
