#pragma once
// Reductions of single values over all MPI processes (MPI_COMM_WORLD).

#include <cstdint>

namespace morvellattice {

// Collective: every process must call it. On process 0 the value becomes the
// maximum over all processes; on every other process it becomes -1. Without
// an initialised (and not yet finalised) MPI the value is left unchanged, as
// for a single process. The MPI result code is not checked.
void mpiReduceMax(int64_t& value);

} // namespace morvellattice
