#include "fluid/ExactSum.h"

#include "core/ProcessDomain.h"

#include "gorsk/Exception.h"

#include <mpi.h>

#include <cmath>

namespace morvellattice {

void ExactSum::normalize() {
    // Every limb but the last into [0, 2^32); the last keeps the sign.
    for (int i = 0; i + 1 < limbCount; ++i) {
        const int64_t carry = limbs_[i] >> 32; // floor division by 2^32
        limbs_[i] -= carry * (int64_t(1) << 32);
        limbs_[i + 1] += carry;
    }
    pending_ = 0;
}

void ExactSum::merge(const ExactSum& other) {
    ExactSum o = other;
    o.normalize();
    normalize();
    for (int i = 0; i < limbCount; ++i)
        limbs_[i] += o.limbs_[i];
    if (o.hasSpecial_) {
        special_ += o.special_;
        hasSpecial_ = true;
    }
    normalize();
}

void ExactSum::allReduce() {
    if (!mpiAvailable()) return;
    normalize();
    // Limbs below 2^32 sum without overflow over any realistic rank count.
    if (MPI_Allreduce(MPI_IN_PLACE, limbs_, limbCount, MPI_INT64_T, MPI_SUM, MPI_COMM_WORLD) != MPI_SUCCESS)
        throw Exception("ExactSum::allReduce: MPI_Allreduce of the limbs failed");
    int special = hasSpecial_ ? 1 : 0;
    if (MPI_Allreduce(MPI_IN_PLACE, &special, 1, MPI_INT, MPI_MAX, MPI_COMM_WORLD) != MPI_SUCCESS)
        throw Exception("ExactSum::allReduce: MPI_Allreduce of the non-finite flag failed");
    if (special) {
        if (MPI_Allreduce(MPI_IN_PLACE, &special_, 1, MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD) != MPI_SUCCESS)
            throw Exception("ExactSum::allReduce: MPI_Allreduce of the non-finite terms failed");
        hasSpecial_ = true;
    }
    normalize();
}

double ExactSum::value() const {
    if (hasSpecial_) return special_;
    ExactSum s = *this;
    s.normalize();
    const bool negative = s.limbs_[limbCount - 1] < 0;
    if (negative) {
        // The magnitude: every limb negated, carried again.
        for (int64_t& limb : s.limbs_)
            limb = -limb;
        s.normalize();
    }
    const int64_t* limbs = s.limbs_;
    int top = limbCount - 1;
    while (top >= 0 && limbs[top] == 0)
        --top;
    if (top < 0) return 0.0;
    if (top == limbCount - 1) return negative ? -HUGE_VAL : HUGE_VAL; // beyond the double range
    // The top three limbs hold at least 65 bits; a lower bit only decides
    // a tie, so any is folded into the last of them (sticky bit).
    const int low = top >= 2 ? top - 2 : 0;
    unsigned __int128 w = 0;
    for (int i = top; i >= low; --i)
        w = (w << 32) | uint64_t(limbs[i]);
    for (int i = 0; i < low; ++i)
        if (limbs[i] != 0) {
            w |= 1;
            break;
        }
    const double magnitude = std::ldexp(double(w), 32 * low + lowestExponent);
    return negative ? -magnitude : magnitude;
}

} // namespace morvellattice
