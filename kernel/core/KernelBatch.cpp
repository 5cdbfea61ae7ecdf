// The kernel's simulation sequences, merge files, lattice reset and batch
// run: each member hands the call to its object in kernel/batch.

#include "core/Kernel.h"

#include "batch/BatchRun.h"
#include "batch/LatticeResetRun.h"
#include "batch/MergeFileReader.h"
#include "batch/SimulationSequenceBuilder.h"

namespace morvellattice {

// The builder gets the model from the caller and is not handed the kernel, so modelData_ plays no
// part in this call.
bool Kernel::buildSimulationSequence(ModelData* model, BatchSimulation& batch, QSet<QString>& wells, bool fieldUnits,
                                     QStringList& log, QStringList& messages, const QVector<SimSequence>& sequences) {
    return SimulationSequenceBuilder::build(model, batch, wells, fieldUnits, log, messages, sequences);
}

int Kernel::validateInjectionSequence(const QVector<InjectionSequence>& sequence) {
    return SimulationSequenceBuilder::validate(sequence);
}

// The reader is given neither kernel nor model: what it reads goes to target, and using it is up
// to the caller.
QStringList Kernel::loadXmlSimSequenceFile(QIODevice& source, Param0SimSequence& target) {
    return MergeFileReader::simSequences(source, target);
}

QStringList Kernel::loadXmlStageDesignFile(QIODevice& source, Param0StageDesign& target) {
    return MergeFileReader::stageDesigns(source, target);
}

// The run object lives for this one call and works on this kernel. The braces take two flags of
// the same type, so swapping them would still compile.
bool Kernel::resetLattice(bool fieldUnits, bool setFluidTimeStep, const ResetLattice& reset, const QString& folder,
                          BatchSimulation& batch, ParametricStudyData& study) {
    return LatticeResetRun(*this, {fieldUnits, setFluidTimeStep}).run(reset, folder, batch, study);
}

// The model is the caller's argument, not modelData_, and is handed on beside the kernel.
QStringList Kernel::runBatch(ModelData* model, BatchSimulation& batch, ParametricStudyData& study,
                             const QString& folder) {
    return BatchRun(*this).run(model, batch, study, folder);
}

// Gives the same name that loadMpiTempDataset uses to find the .sav state beside a project file.
QString Kernel::companionFile(const QString& projectFile, const QString& suffix) const {
    return companionFileName(projectFile, suffix);
}

// This is the digest that loadMpiTempDataset compares with the head of the state file.
QByteArray Kernel::projectFileHash(const QString& path) const { return getFileHash(path); }

// As with the other notify members, Qt runs directly connected slots before emit returns, so a
// slow slot holds up the caller.
void Kernel::notifyUpdatePlot(int stepCount) { emit updatePlot(stepCount); }

void Kernel::notifyUpdateActivateSink(bool active) { emit updateActivateSink(active); }

// For a queued connection Qt copies the argument, so the referenced value need not outlive the
// call.
void Kernel::notifyUpdateFluidTimeStepFactor(const double& value) { emit updateFluidTimeStepFactor(value); }

void Kernel::notifyUpdateActivateMicroseismicity(bool active) { emit updateActivateMicroseismicity(active); }

void Kernel::notifyUpdateEventMinMag(const double& value) { emit updateEventMinMag(value); }

void Kernel::notifyUpdateThermalTimeStepFactor(const int& value) { emit updateThermalTimeStepFactor(value); }

void Kernel::notifyUpdateFluidMaxTimeStep(const double& value) { emit updateFluidMaxTimeStep(value); }

void Kernel::notifyUpdateAdvectionTimeStepFactor(const double& value) { emit updateAdvectionTimeStepFactor(value); }

void Kernel::notifyUpdateImplicitConvergenceFactor(const double& value) { emit updateImplicitConvergenceFactor(value); }

void Kernel::notifyUpdateSimpPressureDropRelaxFact(const double& value) { emit updateSimpPressureDropRelaxFact(value); }

void Kernel::notifyUpdateSimplifiedRelaxationFactor(const double& value) {
    emit updateSimplifiedRelaxationFactor(value);
}

void Kernel::notifyUpdateSimplifiedMaxNoMechSteps(const double& value) { emit updateSimplifiedMaxNoMechSteps(value); }

void Kernel::notifyUpdateHistorySamplingInterval(const int& value) { emit updateHistorySamplingInterval(value); }

} // namespace morvellattice
