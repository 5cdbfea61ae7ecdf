#pragma once
// Reductions of single values over all MPI processes (MPI_COMM_WORLD).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

namespace morvellattice {

// Throws Exception("<call> failed (MPI code <rc>: <MPI's text for it>)")
// unless rc is MPI_SUCCESS (0 by the MPI standard). Every MPI call of the
// model checks its code through it: the console engine has MPI return its
// errors, and the exception ends the run of every process (ConsoleRun's
// abort), where an unchecked failure would pass as success.
[[noreturn]] void mpiFailed(int rc, const char* call);
inline void mpiCheck(int rc, const char* call) {
    if (rc != 0) mpiFailed(rc, call);
}

// Collective: every process must call it. On process 0 the value becomes the
// maximum over all processes; on every other process it becomes -1. Without
// an initialised (and not yet finalised) MPI the value is left unchanged, as
// for a single process.
void mpiReduceMax(int64_t& value);

// Collective: every process must call it. True on every process when value
// is true on all of them (MPI_MIN of the flag over MPI_COMM_WORLD), so that
// all take the same branch. Without MPI the value itself.
bool mpiAllTrue(bool value);

// Collective: every process must call it. One answer on every process after
// a step each may have failed: a local failure is rethrown where it
// happened; a process without one throws Exception(elsewhere) when some
// other process failed, and returns when none did. Without MPI only the
// local failure is rethrown.
void mpiAgree(const std::exception_ptr& failure, const char* elsewhere);

// Collective: every process must call it with the same count. Each of the
// count values becomes its sum over all processes (MPI_SUM over
// MPI_COMM_WORLD). Without MPI the values are left as they are. A failed
// reduction throws Exception.
void mpiSumInPlace(double* values, int count);

// Collective, as mpiSumInPlace: each value becomes its minimum over all
// processes (MPI_MIN), or, of integers, its maximum (MPI_MAX).
void mpiMinInPlace(double* values, int count);
void mpiMaxInPlace(int32_t* values, int count);

// Collective, as mpiSumInPlace, but the same bits on every process and in
// every run of one split: each value becomes the sum of the processes'
// values added in rank order (rank 0 first). A failed gather throws
// Exception.
void mpiSumInRankOrder(double* values, int count);

// Sums, one per slot, that come out the same whatever the order of their
// terms and however the terms are spread over the processes of a split run,
// in the deterministic accumulation modes (morvel::Accumulator::config_):
// every term in fixed point on a scale all processes agree on (a power of
// two from the largest term and the number of terms over all processes),
// the units added exactly. In mode 0, or with a term that is not finite,
// plain double sums. Usage: add the terms this process owns, then sums().
// The scale of an order-free sum's units, from its largest magnitude and
// its number of terms (over all processes): |sum| <= count x largest <
// 2^(e + n) <= 2^61 units. 0 when largest is 0 (the sum is then 0).
inline double orderFreeScale(double largest, double count) {
    if (largest == 0.0) return 0.0;
    int e = 0, n = 0;
    std::frexp(largest, &e);
    std::frexp(count, &n);
    return std::ldexp(1.0, 61 - e - n);
}

// A term in units of scale, rounded to nearest.
inline int64_t orderFreeUnits(double term, double scale) { return int64_t(std::nearbyint(term * scale)); }

class OrderFreeSums {
public:
    OrderFreeSums() = default;
    // count slots ("slots" would be Qt's keyword macro here).
    explicit OrderFreeSums(size_t count) : terms_(count) {}
    // Empties the slots and makes them count many, keeping the room their
    // terms took: a member reused from call to call allocates no more once
    // its slots have grown.
    void reset(size_t count) {
        terms_.resize(count);
        for (std::vector<double>& t : terms_)
            t.clear();
    }
    void add(size_t slot, double term) { terms_[slot].push_back(term); }
    // The sums over the processes when split (collective then: every
    // process calls it with the same number of slots), else this process's.
    std::vector<double> sums(bool split) const;
    // The same into out, with the working lists kept for the next call.
    void sums(bool split, std::vector<double>& out) const;

private:
    std::vector<std::vector<double>> terms_;
    mutable std::vector<double> mine_, all_, scale_;
    mutable std::vector<char> plain_;
    mutable std::vector<int64_t> units_;
};

} // namespace morvellattice
