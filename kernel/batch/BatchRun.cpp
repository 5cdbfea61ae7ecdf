// A dataset's batch run through the kernel: each step resets the lattice
// (the model is built first when none is held), then runs for its time.

#include "batch/BatchRun.h"

#include "batch/StepOptions.h"

#include "cycle/SimulationOptions.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <QDateTime>

namespace morvellattice {

namespace {

// Works through the batch in order and leaves each outcome in the step itself: status, times and
// log lines. A failure text from init or from the kernel's run ends only its own step, and the
// loop goes on with the next. A model built for one step stays in the kernel, so a later step
// finds it through getGlobal and skips init.
QString now() { return QDateTime::currentDateTime().toString(Qt::ISODate); }

} // namespace

QStringList BatchRun::run(ModelData* model, BatchSimulation& batch, ParametricStudyData& study,
                          const QString& folder) const {
    QStringList statuses;
    if (!model) {
        statuses << QStringLiteral("No model description was given: the batch cannot run");
        return statuses;
    }
    // The kernel's log switch is borrowed for the steps, so its earlier state is remembered here
    // and put back after the loop.
    const bool wasLogging = kernel_.isLogActive();
    for (BatchSimulationData& step : batch.items) {
        kernel_.resetLog();
        kernel_.logActive(true);
        step.startTime = now();
        // With the resolution group off, both init and run get an empty list, even if the step
        // still carries specifications.
        const std::vector<ResolutionSpecification> resolutions = step.reset.resolutionGroupActive
                                                                     ? step.reset.resolutionSpecifications
                                                                     : std::vector<ResolutionSpecification>();
        QString status;
        if (!kernel_.getGlobal()) {
            kernel_.setModelData(model);
            status = kernel_.init(model, false, resolutions);
        }
        if (status.isEmpty()) {
            kernel_.setModelData(model);
            LatticeResetRun(kernel_, stepResetSettings(step, model->useFieldUnits))
                .run(step.reset, folder, batch, study);
            status = kernel_.run(model, stepOptions(step, model->useFieldUnits), resolutions);
        }
        step.status = status.isEmpty() ? QStringLiteral("Completed") : status;
        step.endTime = now();
        step.notes = kernel_.log();
        statuses << step.status;
        kernel_.logActive(false);
    }
    kernel_.logActive(wasLogging);
    return statuses;
}

} // namespace morvellattice
