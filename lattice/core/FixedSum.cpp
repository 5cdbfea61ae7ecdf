#include "core/FixedSum.h"

#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"

#include <mpi.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace morvellattice {

template <int Limbs, int LowestExponent, int RangeExponent>
void BasicFixedSum<Limbs, LowestExponent, RangeExponent>::carry(int64_t* limbs, int low, int end) {
    for (int i = low; i + 1 < end; ++i) {
        const int64_t c = limbs[i] >> 32; // floor division by 2^32
        limbs[i] -= c * (int64_t(1) << 32);
        limbs[i + 1] += c;
    }
}

template <int Limbs, int LowestExponent, int RangeExponent>
void BasicFixedSum<Limbs, LowestExponent, RangeExponent>::run(int& low, int& end) const {
    low = 0;
    end = limbCount;
    if (!inRun) return;
    while (low < end && limbs_[low] == 0)
        ++low;
    while (end > low && limbs_[end - 1] == 0)
        --end;
}

template <int Limbs, int LowestExponent, int RangeExponent>
void BasicFixedSum<Limbs, LowestExponent, RangeExponent>::normalize() {
    // Every limb of the run but its last into [0, 2^32); the last keeps the
    // sign.
    int low = 0, end = 0;
    run(low, end);
    carry(limbs_, low, end);
    if (inRun) {
        // the last within 32 bits, its carry into the limb above
        constexpr int64_t half = int64_t(1) << 31;
        for (; end > low && end < limbCount && (limbs_[end - 1] >= half || limbs_[end - 1] < -half); ++end) {
            const int64_t c = (limbs_[end - 1] + half) >> 32;
            limbs_[end - 1] -= c * (int64_t(1) << 32);
            limbs_[end] += c;
        }
    }
    pending_ = 0;
}

template <int Limbs, int LowestExponent, int RangeExponent>
void BasicFixedSum<Limbs, LowestExponent, RangeExponent>::merge(const BasicFixedSum& other) {
    // Each limb below (pending + 1) 2^32 in magnitude, pending < 2^30: the
    // two add without overflow.
    int low = 0, end = 0;
    other.run(low, end);
    for (int i = low; i < end; ++i)
        limbs_[i] += other.limbs_[i];
    if (other.hasOutside_) {
        outside_ += other.outside_;
        hasOutside_ = true;
    }
    normalize();
}

template <int Limbs, int LowestExponent, int RangeExponent>
bool BasicFixedSum<Limbs, LowestExponent, RangeExponent>::isZero() const {
    if (hasOutside_) return false;
    int low = 0, end = 0;
    run(low, end);
    int64_t limbs[limbCount];
    std::copy(limbs_ + low, limbs_ + end, limbs + low);
    carry(limbs, low, end);
    for (int i = low; i < end; ++i)
        if (limbs[i] != 0) return false;
    return true;
}

template <int Limbs, int LowestExponent, int RangeExponent>
double BasicFixedSum<Limbs, LowestExponent, RangeExponent>::value() const {
    if (hasOutside_) return outside_;
    // The run's limbs carried (the others are zero): the magnitude's limbs
    // in [0, 2^32) but for the run's last, which may pass 32 bits (the
    // three limbs below then hold its value whole).
    int low = 0, end = 0;
    run(low, end);
    if (low >= end) return 0.0;
    int64_t limbs[limbCount];
    std::copy(limbs_ + low, limbs_ + end, limbs + low);
    carry(limbs, low, end);
    const bool negative = limbs[end - 1] < 0;
    if (negative) {
        // The magnitude: every limb negated, carried again.
        for (int i = low; i < end; ++i)
            limbs[i] = -limbs[i];
        carry(limbs, low, end);
    }
    int top = end - 1;
    while (top >= low && limbs[top] == 0)
        --top;
    if (top < low) return 0.0;
    // a sum over the whole double range may pass its largest value
    if (rangeExponent > 1023 && top == limbCount - 1) return negative ? -HUGE_VAL : HUGE_VAL;
    // The top three limbs hold at least 65 bits; a lower bit only decides
    // a tie, so any is folded into the last of them (sticky bit).
    const int first = top >= 2 ? top - 2 : 0;
    unsigned __int128 w = 0;
    for (int i = top; i >= first; --i)
        w = (w << 32) | uint64_t(i >= low ? limbs[i] : 0);
    for (int i = low; i < first; ++i)
        if (limbs[i] != 0) {
            w |= 1;
            break;
        }
    const double magnitude = std::ldexp(double(w), 32 * first + lowestExponent);
    return negative ? -magnitude : magnitude;
}

namespace {

// One record of a reduction of sums and maxima: {number of summed words,
// the summed words, the maxima as doubles' bits}, reduced as one element
// of a contiguous type, so that the operation sees whole records.
void sumsThenMaxima(void* in, void* inout, int* len, MPI_Datatype* type) {
    int bytes = 0;
    MPI_Type_size(*type, &bytes);
    const size_t words = size_t(bytes) / sizeof(int64_t);
    const int64_t* a = static_cast<const int64_t*>(in);
    int64_t* b = static_cast<int64_t*>(inout);
    for (int r = 0; r < *len; ++r, a += words, b += words) {
        const size_t summed = size_t(a[0]);
        for (size_t i = 1; i <= summed; ++i)
            b[i] += a[i];
        for (size_t i = summed + 1; i < words; ++i) {
            // as MPI_MAX takes them: the other's unless this one is larger
            double x = 0.0, y = 0.0;
            std::memcpy(&x, &a[i], sizeof x);
            std::memcpy(&y, &b[i], sizeof y);
            if (!(y > x)) b[i] = a[i];
        }
    }
}

MPI_Op sumsThenMaximaOp() {
    static MPI_Op op = MPI_OP_NULL;
    if (op == MPI_OP_NULL) mpiCheck(MPI_Op_create(&sumsThenMaxima, 1, &op), "MPI_Op_create");
    return op;
}

} // namespace

template <int Limbs, int LowestExponent, int RangeExponent>
void BasicFixedSum<Limbs, LowestExponent, RangeExponent>::allReduce(BasicFixedSum* sums, size_t count, double* maxima,
                                                                    int maxCount) {
    if (maxCount <= 0) {
        allReduce(sums, count);
        return;
    }
    if (!mpiAvailable()) return;
    const size_t stride = limbCount + 1;
    const size_t summed = count * stride;
    std::vector<int64_t> flat(1 + summed + size_t(maxCount));
    flat[0] = int64_t(summed);
    for (size_t i = 0; i < count; ++i) {
        sums[i].normalize();
        std::memcpy(&flat[1 + i * stride], sums[i].limbs_, sizeof sums[i].limbs_);
        flat[1 + i * stride + limbCount] = sums[i].hasOutside_ ? 1 : 0;
    }
    std::memcpy(&flat[1 + summed], maxima, size_t(maxCount) * sizeof(double));
    MPI_Datatype record = MPI_DATATYPE_NULL;
    mpiCheck(MPI_Type_contiguous(int(flat.size()), MPI_INT64_T, &record), "MPI_Type_contiguous");
    mpiCheck(MPI_Type_commit(&record), "MPI_Type_commit");
    const int rc = MPI_Allreduce(MPI_IN_PLACE, flat.data(), 1, record, sumsThenMaximaOp(), MPI_COMM_WORLD);
    MPI_Type_free(&record);
    mpiCheck(rc, "MPI_Allreduce");
    std::memcpy(maxima, &flat[1 + summed], size_t(maxCount) * sizeof(double));
    takeReduced(sums, count, &flat[1]);
}

template <int Limbs, int LowestExponent, int RangeExponent>
void BasicFixedSum<Limbs, LowestExponent, RangeExponent>::allReduce(BasicFixedSum* sums, size_t count) {
    if (!mpiAvailable() || count == 0) return;
    // Per sum its limbs (below 2^32 after the carry: they add without
    // overflow over any realistic rank count) and whether it holds a term
    // beyond the range; then those terms' sums where any does.
    const size_t stride = limbCount + 1;
    std::vector<int64_t> flat(count * stride);
    for (size_t i = 0; i < count; ++i) {
        sums[i].normalize();
        std::memcpy(&flat[i * stride], sums[i].limbs_, sizeof sums[i].limbs_);
        flat[i * stride + limbCount] = sums[i].hasOutside_ ? 1 : 0;
    }
    mpiCheck(MPI_Allreduce(MPI_IN_PLACE, flat.data(), int(flat.size()), MPI_INT64_T, MPI_SUM, MPI_COMM_WORLD),
             "MPI_Allreduce");
    takeReduced(sums, count, flat.data());
}

template <int Limbs, int LowestExponent, int RangeExponent>
void BasicFixedSum<Limbs, LowestExponent, RangeExponent>::takeReduced(BasicFixedSum* sums, size_t count,
                                                                      const int64_t* flat) {
    const size_t stride = limbCount + 1;
    bool anyOutside = false;
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(sums[i].limbs_, &flat[i * stride], sizeof sums[i].limbs_);
        sums[i].normalize();
        sums[i].hasOutside_ = flat[i * stride + limbCount] != 0;
        anyOutside = anyOutside || sums[i].hasOutside_;
    }
    if (!anyOutside) return;
    std::vector<double> outside(count);
    for (size_t i = 0; i < count; ++i)
        outside[i] = sums[i].outside_;
    mpiSumInRankOrder(outside.data(), int(outside.size()));
    for (size_t i = 0; i < count; ++i)
        sums[i].outside_ = outside[i];
}

template class BasicFixedSum<6, -112, 63>;
template class BasicFixedSum<70, -1126, 1024>;

} // namespace morvellattice
