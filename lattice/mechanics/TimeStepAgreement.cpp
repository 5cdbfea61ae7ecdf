/*
 * Gives all processes of a split run the minimum of three clock values through a single MPI
 * reduction; without a split domain it returns before any MPI call.
 */
#include "mechanics/TimeStepAgreement.h"

#include "core/MpiReduce.h"
#include "core/ProcessDomain.h"
#include "mechanics/ForceDisplacement.h"

#include "worrin/Timer.h"

#include <mpi.h>

namespace morvellattice::mechanics {

void synchronizeTimeSteps(Global::Clock& clock) {
    if (!splitDomain()) return;
    morvel::ScopedTimer timer(ForcePass::nodeForcesCommTimer);
    // The order must match the assignments after the reduction.
    double local[3] = {clock.timeStep, clock.time, clock.computedTimeStep};
    double smallest[3] = {0.0, 0.0, 0.0};
    mpiCheck(MPI_Allreduce(local, smallest, 3, MPI_DOUBLE, MPI_MIN, MPI_COMM_WORLD), "MPI_Allreduce");
    clock.timeStep = smallest[0];
    clock.time = smallest[1];
    clock.computedTimeStep = smallest[2];
}

} // namespace morvellattice::mechanics
