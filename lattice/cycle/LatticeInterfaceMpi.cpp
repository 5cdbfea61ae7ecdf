// The process decomposition held by the facade: dropped when a split model
// is gathered into one process, built again before it is split anew.

#include "assembly/NotAvailable.h"
#include "core/IMPIDomain.h"
#include "core/ProcessDomain.h"
#include "cycle/LatticeInterface.h"

namespace morvellattice {

void LatticeInterface::deleteMpi() {
    setProcessDomain(nullptr, nullptr);
    delete mpiCommunicator_;
    mpiCommunicator_ = nullptr;
    delete mpiDomain_;
    mpiDomain_ = nullptr;
}

void LatticeInterface::createMPIDomainAndCommunicator(ModelData* model) {
    (void)model;
    notAvailable(PendingStage::DecompositionRebuild);
}

} // namespace morvellattice
