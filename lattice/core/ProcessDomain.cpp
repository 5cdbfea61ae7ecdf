/*
 * Keeps two process-wide pointers, replaced as a pair by one setter, and derives from the first
 * whether the run is split.
 */
#include "core/ProcessDomain.h"

#include "core/IMPIDomain.h"
#include "core/MpiReduce.h"

#include <mpi.h>

namespace morvellattice {

namespace {

// The process's decomposition, set by its driver; neither is owned here.
morvelxd::IMPIDomain* processDomain = nullptr;
morvelxd::IDomainInterComm* processCommunicator = nullptr;

} // namespace

void setProcessDomain(morvelxd::IMPIDomain* domain, morvelxd::IDomainInterComm* communicator) {
    processDomain = domain;
    processCommunicator = communicator;
}

morvelxd::IMPIDomain* defaultProcessDomain() { return processDomain; }

// A domain that is registered but not yet initialised counts as no split, so callers need only a
// null test.
morvelxd::IMPIDomain* splitDomain() {
    morvelxd::IMPIDomain* d = defaultProcessDomain();
    return d && d->isInitialized() ? d : nullptr;
}

bool splitRun() { return splitDomain() != nullptr; }

// Both queries may be made before MPI_Init and after MPI_Finalize. The initialised flag stays set
// after finalising, so both are needed.
bool mpiAvailable() {
    int initialized = 0;
    int finalized = 0;
    mpiCheck(MPI_Initialized(&initialized), "MPI_Initialized");
    mpiCheck(MPI_Finalized(&finalized), "MPI_Finalized");
    return initialized && !finalized;
}

morvelxd::IDomainInterComm* defaultProcessCommunicator() { return processCommunicator; }

} // namespace morvellattice
