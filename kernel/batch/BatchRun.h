#pragma once
// A dataset's batch run through the kernel: every step of a batch reset
// then run, the model built first when none is held; one status per step
// ("Completed" or the failure), the step's log lines kept in its notes and
// its start and end stamped.

#include "batch/IBatchKernel.h"

namespace morvellattice {

class BatchRun {
public:
    explicit BatchRun(IBatchKernel& kernel) : kernel_(kernel) {}
    // folder is the batch folder of the resets.
    QStringList run(ModelData* model, BatchSimulation& batch, ParametricStudyData& study, const QString& folder) const;

private:
    IBatchKernel& kernel_;
};

} // namespace morvellattice
