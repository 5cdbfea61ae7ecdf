// The kernel's checks before a run and its tools for test drivers: each
// member hands the call to the object that does the work (kernel/validation,
// kernel/testtools) or to the facade.

#include "core/Kernel.h"

#include "core/IGlobal.h"
#include "cycle/LatticeInterface.h"
#include "testtools/HistoryComparison.h"
#include "validation/ModelChecks.h"

namespace morvellattice {

bool Kernel::verifyModelData(ModelData* model, QStringList& errors, QStringList& /*warnings*/) {
    return ModelChecks::model(model, errors);
}

bool Kernel::verifyBatchItemData(ModelData* model, BatchSimulationData* step, QStringList& errors,
                                 QStringList& /*warnings*/) {
    return ModelChecks::batchStep(model, step, errors);
}

void Kernel::rebuildInjectionSchedule(int index) { lattice_->rebuildInjectionSchedule(index); }

void Kernel::compareHistory(const QString& fileName, QStringList& messages) {
    HistoryComparison::run(const_cast<IGlobal*>(lattice_->getGlobal()), fileName, messages);
}

void Kernel::compareTextFile(const QString& file1, const QString& file2, const double& tolerance) {
    LatticeInterface::compareTextFile(file1, file2, tolerance);
}

} // namespace morvellattice
