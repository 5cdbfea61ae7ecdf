#include "core/ProcessDomain.h"

#include "core/IMPIDomain.h"

#include <mpi.h>

#include <atomic>

namespace morvellattice {

namespace {
std::atomic<ProcessDomainSource> source{nullptr};
std::atomic<ProcessCommunicatorSource> communicatorSource{nullptr};
} // namespace

morvelxd::IMPIDomain* defaultProcessDomain() {
    const ProcessDomainSource s = source.load();
    return s ? s() : nullptr;
}

void setProcessDomainSource(ProcessDomainSource s) { source.store(s); }

morvelxd::IMPIDomain* splitDomain() {
    morvelxd::IMPIDomain* d = defaultProcessDomain();
    return d && d->isInitialized() ? d : nullptr;
}

bool splitRun() { return splitDomain() != nullptr; }

bool mpiAvailable() {
    int initialized = 0;
    int finalized = 0;
    MPI_Initialized(&initialized);
    MPI_Finalized(&finalized);
    return initialized && !finalized;
}

morvelxd::IDomainInterComm* defaultProcessCommunicator() {
    const ProcessCommunicatorSource s = communicatorSource.load();
    return s ? s() : nullptr;
}

void setProcessCommunicatorSource(ProcessCommunicatorSource s) { communicatorSource.store(s); }

} // namespace morvellattice
