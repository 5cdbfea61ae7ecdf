// A dataset's batch run through the kernel: each step resets the lattice
// (the model is built first when none is held), then runs for its time.

#include "core/Kernel.h"

#include "StepOptions.h"

#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "model/ModelData.h"
#include "model/UnitFactors.h"
#include "study/BatchSimulation.h"

#include <QDateTime>

namespace morvellattice {

namespace {

constexpr double secondsPerDay = 86400.0;

QString now() { return QDateTime::currentDateTime().toString(Qt::ISODate); }

} // namespace

// Codes other than 1 and 2 fall through as seconds: a time of 0.5 with unit 2 gives 43200, with
// unit 0 it stays 0.5.
double stepSeconds(double time, int32_t unit) {
    if (unit == 1) return time * units::secondsPerMinute;
    if (unit == 2) return time * secondsPerDay;
    return time;
}

SimulationOptions stepOptions(const BatchSimulationData& step, bool fieldUnits) {
    SimulationOptions o;
    o.mechanical = step.mechanicalFlag;
    o.elastic = step.elasticFlag;
    o.preventMicroCracking = step.preventMicrocracks;
    o.reduceMatrixStiffness = step.reduceMatrixStiffness;
    o.stiffnessValue = step.matrixStiffnessValue;
    o.fluid = step.fluidFlag;
    o.fluidMode = step.fluidFlowType;
    o.approximatePressureGradient = step.approximatePressureGradient;
    o.thermal = step.thermalFlag;
    o.duration = stepSeconds(step.simulationTime, step.simulationTimeType);
    o.equilibriumFrequency = step.equilibriumFrequency * secondsPerDay;
    o.mechanicalEquilibriumTime = units::toSI(step.equilibriumTime, fieldUnits, units::secondsPerMinute);
    o.fluidSteadyStateTime = step.fluidSteadyStateTime;
    o.equilibriumFluidTimeStepFactor = step.equilibriumFluidTimeStepFactor;
    o.label = step.description;
    return o;
}

// A null model returns one status line and leaves batch untouched; otherwise one status is
// returned per item, in order, and also stored in the item with its times and log.
QStringList Kernel::runBatch(ModelData* model, BatchSimulation& batch, ParametricStudyData& study,
                             const QString& folder) {
    QStringList statuses;
    if (!model) {
        statuses << QStringLiteral("No model description was given: the batch cannot run");
        return statuses;
    }
    // The logging state found on entry is put back after the loop, because the steps switch
    // logging on and off themselves.
    const bool wasLogging = logging_;
    for (BatchSimulationData& step : batch.items) {
        // Clearing the log per step keeps the lines of earlier steps out of this step's notes.
        resetLog();
        logActive(true);
        step.startTime = now();
        const std::vector<ResolutionSpecification> resolutions = step.reset.resolutionGroupActive
                                                                     ? step.reset.resolutionSpecifications
                                                                     : std::vector<ResolutionSpecification>();
        QString status;
        // An empty status means success here. When the build fails, its text becomes the step's
        // status and reset and run are skipped; the loop goes on, and the next step tries the
        // build again if still no lattice is held.
        if (!lattice_->getGlobal()) {
            modelData_ = model;
            status = init(model, false, resolutions);
        }
        if (status.isEmpty()) {
            // Set here too for a lattice that was already held, where the branch above did not
            // run.
            modelData_ = model;
            // Flow type 0 is full fluid flow; other types, or a step without fluid, pass false to
            // the reset.
            const bool fullFlow = step.fluidFlag && step.fluidFlowType == 0;
            resetLattice(model->useFieldUnits, fullFlow, step.reset, folder, batch, study);
            status = run(model, stepOptions(step, model->useFieldUnits), resolutions);
        }
        step.status = status.isEmpty() ? QStringLiteral("Completed") : status;
        step.endTime = now();
        step.notes = logLines_;
        statuses << step.status;
        logActive(false);
    }
    logActive(wasLogging);
    return statuses;
}

} // namespace morvellattice
