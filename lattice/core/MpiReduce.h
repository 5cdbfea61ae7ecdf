#pragma once
// Reductions of single values over all MPI processes (MPI_COMM_WORLD).

#include <cstdint>

namespace morvellattice {

// Collective: every process must call it. On process 0 the value becomes the
// maximum over all processes; on every other process it becomes -1. Without
// an initialised (and not yet finalised) MPI the value is left unchanged, as
// for a single process. The MPI result code is not checked.
void mpiReduceMax(int64_t& value);

// Collective: every process must call it. True on every process when value
// is true on all of them (MPI_MIN of the flag over MPI_COMM_WORLD), so that
// all take the same branch. Without MPI the value itself.
bool mpiAllTrue(bool value);

// Collective: every process must call it with the same count. Each of the
// count values becomes its sum over all processes (MPI_SUM over
// MPI_COMM_WORLD). Without MPI the values are left as they are.
void mpiSumInPlace(double* values, int count);

} // namespace morvellattice
