/*
 * Combines flags, counts and arrays of values over MPI_COMM_WORLD, and falls back to the caller's
 * own values when MPI is not available. A failed MPI call becomes an Exception. mpiAgree builds on
 * mpiAllTrue so that the processes leave a step that may fail together. The order-free sums first
 * gather a summary of each slot, derive the same scale from it on every process, and only then add
 * integer units, so all processes must make the same calls in the same order.
 */
#include "core/MpiReduce.h"

#include "core/ProcessDomain.h"

#include "gorsk/Exception.h"
#include "worrin/Accumulator.h"

#include <mpi.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace morvellattice {

void mpiFailed(int rc, const char* call) {
    char text[MPI_MAX_ERROR_STRING] = {};
    int length = 0;
    // Only the standard classes are looked up: an unknown code would be a
    // fault of MPI_Error_string itself.
    if (rc < 0 || rc > MPI_ERR_LASTCODE || MPI_Error_string(rc, text, &length) != MPI_SUCCESS) length = 0;
    if (length > 0) throw Exception("%1 failed (MPI code %2: %3)", call, rc, std::string(text, size_t(length)));
    throw Exception("%1 failed (MPI code %2)", call, rc);
}

void mpiReduceMax(int64_t& value) {
    if (!mpiAvailable()) return;

    // MPI_LONG_LONG_INT describes a long long, which int64_t need not be, so the value travels
    // through long long variables.
    long long send = value;
    long long result = -1; // filled at the root only
    mpiCheck(MPI_Reduce(&send, &result, 1, MPI_LONG_LONG_INT, MPI_MAX, 0, MPI_COMM_WORLD), "MPI_Reduce");
    value = int64_t(result);
}

bool mpiAllTrue(bool value) {
    if (!mpiAvailable()) return value;

    int flag = value ? 1 : 0;
    // The minimum of 0/1 flags is a logical and: 1, 0, 1 gives 0 on every process.
    mpiCheck(MPI_Allreduce(MPI_IN_PLACE, &flag, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD), "MPI_Allreduce");
    return flag == 1;
}

void mpiAgree(const std::exception_ptr& failure, const char* elsewhere) {
    // The collective comes before the rethrow: a process that threw first would leave the others
    // waiting in the reduction.
    const bool everywhere = mpiAllTrue(!failure);
    if (failure) std::rethrow_exception(failure);
    if (!everywhere) throw Exception(elsewhere);
}

namespace {

void allReduceInPlace(void* values, int count, MPI_Datatype type, MPI_Op op) {
    if (!mpiAvailable() || count <= 0) return;
    const int rc = MPI_Allreduce(MPI_IN_PLACE, values, count, type, op, MPI_COMM_WORLD);
    if (rc != MPI_SUCCESS) throw Exception("A reduction over the processes failed (MPI code %1)", rc);
}

} // namespace

void mpiSumInPlace(double* values, int count) { allReduceInPlace(values, count, MPI_DOUBLE, MPI_SUM); }

void mpiMinInPlace(double* values, int count) { allReduceInPlace(values, count, MPI_DOUBLE, MPI_MIN); }

void mpiMaxInPlace(int32_t* values, int count) { allReduceInPlace(values, count, MPI_INT32_T, MPI_MAX); }

void mpiSumInRankOrder(double* values, int count) {
    if (!mpiAvailable() || count <= 0) return;
    int ranks = 1;
    int rc = MPI_Comm_size(MPI_COMM_WORLD, &ranks);
    if (rc != MPI_SUCCESS) throw Exception("A reduction over the processes failed (MPI code %1)", rc);
    // Laid out rank by rank: with count 3, value 1 of rank 2 sits at 2 * 3 + 1 = 7.
    std::vector<double> all(size_t(count) * size_t(ranks), 0.0);
    rc = MPI_Allgather(values, count, MPI_DOUBLE, all.data(), count, MPI_DOUBLE, MPI_COMM_WORLD);
    if (rc != MPI_SUCCESS) throw Exception("A reduction over the processes failed (MPI code %1)", rc);
    for (int i = 0; i < count; ++i) {
        double sum = 0.0;
        for (int r = 0; r < ranks; ++r)
            sum += all[size_t(r) * size_t(count) + size_t(i)];
        values[i] = sum;
    }
}

std::vector<double> OrderFreeSums::sums(bool split) const {
    std::vector<double> out;
    sums(split, out);
    return out;
}

// The working lists are mutable members, so two threads must not call this on one object at the
// same time.
void OrderFreeSums::sums(bool split, std::vector<double>& out) const {
    const size_t slots = terms_.size();
    split = split && mpiAvailable();
    out.assign(slots, 0.0);
    // Per slot: the largest magnitude and the number of terms (as doubles),
    // and whether a term is not finite.
    std::vector<double>& mine = mine_;
    mine.assign(3 * slots, 0.0);
    for (size_t s = 0; s < slots; ++s) {
        for (double t : terms_[s]) {
            if (std::isfinite(t))
                mine[3 * s] = std::max(mine[3 * s], std::fabs(t));
            else
                mine[3 * s + 2] = 1.0;
        }
        mine[3 * s + 1] = double(terms_[s].size());
    }
    int ranks = 1;
    if (split) {
        mpiCheck(MPI_Comm_size(MPI_COMM_WORLD, &ranks), "MPI_Comm_size");
        all_.assign(mine.size() * size_t(ranks), 0.0);
        mpiCheck(MPI_Allgather(mine.data(), int(mine.size()), MPI_DOUBLE, all_.data(), int(mine.size()), MPI_DOUBLE,
                               MPI_COMM_WORLD),
                 "MPI_Allgather");
    }
    const std::vector<double>& all = split ? all_ : mine;
    const bool plainMode = morvel::Accumulator::config_.deterministicType == 0;
    std::vector<double>& scale = scale_;
    scale.assign(slots, 0.0);
    std::vector<char>& plain = plain_;
    plain.assign(slots, plainMode ? 1 : 0);
    for (size_t s = 0; s < slots; ++s) {
        double largest = 0.0, count = 0.0;
        for (int r = 0; r < ranks; ++r) {
            const double* at = &all[size_t(r) * 3 * slots + 3 * s];
            largest = std::max(largest, at[0]);
            count += at[1];
            // One non-finite term on one process makes the slot plain on all of them, since each
            // reads the same gathered summaries.
            if (at[2] != 0.0) plain[s] = 1;
        }
        // Example: largest 4 and count 3 have frexp exponents 3 and 2, so the scale is 2^56 and
        // the sum, at most 12 * 2^56, stays below 2^61.
        if (!plain[s]) scale[s] = orderFreeScale(largest, count);
    }
    std::vector<int64_t>& units = units_;
    units.assign(slots, 0);
    for (size_t s = 0; s < slots; ++s) {
        for (double t : terms_[s]) {
            if (plain[s])
                out[s] += t;
            else if (scale[s] > 0.0)
                units[s] += orderFreeUnits(t, scale[s]);
        }
    }
    // Both arrays are reduced whole: a slot uses one of them and holds zero in the other on every
    // process.
    if (split) {
        mpiCheck(MPI_Allreduce(MPI_IN_PLACE, out.data(), int(slots), MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD),
                 "MPI_Allreduce");
        mpiCheck(MPI_Allreduce(MPI_IN_PLACE, units.data(), int(slots), MPI_INT64_T, MPI_SUM, MPI_COMM_WORLD),
                 "MPI_Allreduce");
    }
    // Plain slots already hold their sum; the others are rounded to double only here, after the
    // exact integer addition.
    for (size_t s = 0; s < slots; ++s)
        if (!plain[s]) out[s] = scale[s] > 0.0 ? double(units[s]) / scale[s] : 0.0;
}

} // namespace morvellattice
