#include "core/ProcessDomain.h"

#include "core/IMPIDomain.h"
#include "cycle/LatticeInterface.h"

#include "gorsk/Exception.h"

#include <mpi.h>

namespace morvellattice {

morvelxd::IMPIDomain* defaultProcessDomain() {
    return LatticeInterface::me_ ? LatticeInterface::me_->MPIDomain() : nullptr;
}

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
    return LatticeInterface::me_ ? LatticeInterface::me_->MPIDomainCommunicator() : nullptr;
}

void exchangeNodeSums(int kind) {
    LatticeInterface* facade = LatticeInterface::me_;
    if (facade && facade->MPIDomainCommunicator()) {
        facade->mpiCommunicateMechNode(kind);
        return;
    }
    if (splitRun()) throw Exception("A run split over processes has no ghost communicator for its node sums");
}

} // namespace morvellattice
