// Verification, start and stop of a run from the interface. A run is
// synchronous: Kernel::run returns when the cycle ends, fails or is stopped;
// the lattice lets the interface handle its events between steps, which is
// how the Stop action reaches onStopSimulation inside the run.

#include "ModelManager.h"

#include "IModelWindow.h"
#include "ModelGlobals.h"
#include "RunEndReport.h"

#include "dialogs/InputFormAccess.h"
#include "dialogs/ResetLatticeLauncher.h"
#include "dialogs/RunModelDlg.h"
#include "tunnels/PerfTunnelResolution.h"

#include "MorvelMainWindow.h"

#include "batch/StepOptions.h"
#include "core/Kernel.h"
#include "cycle/LatticeInterface.h"
#include "cycle/SimulationOptions.h"
#include "model/ModelData.h"
#include "study/BatchSimulation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QStatusBar>

using morvellattice::Kernel;

void ModelManager::setChanged() {
    changed_ = true;
    emit updateModelData();
    if (Kernel* k = Kernel::me_) {
        k->regeneratePlotItemsTime();
        k->regenerateSketch();
    }
}

bool ModelManager::verifyModel(const char* title, morvellattice::BatchSimulationData* step, QStringList& errors,
                               bool show) {
    const QString boxTitle = title ? QString::fromLatin1(title) : QStringLiteral("Error");
    emit updateModelData();
    QStringList warnings;
    const bool stepValid = Kernel::verifyBatchItemData(&globalModelData, step, errors, warnings);
    const bool modelValid = Kernel::verifyModelData(&globalModelData, errors, warnings);
    if (!errors.isEmpty()) {
        if (show) QMessageBox::warning(window(), boxTitle, errors.join(QStringLiteral("\n")), QMessageBox::Ok);
        return false;
    }
    if (!warnings.isEmpty() && show) {
        warnings << QStringLiteral("\nPress OK to continue.");
        const auto answer =
            QMessageBox::warning(window(), QStringLiteral("Warning list:"), warnings.join(QStringLiteral("\n")),
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
        if (answer == QMessageBox::Cancel) return false;
    }
    return stepValid && modelValid;
}

// The run options are chosen in the start-simulation dialog; a cancelled
// dialog ends the run state without verifying or running.
void ModelManager::startSimulation() {
    if (Kernel* k = Kernel::me_) k->setEngineFilePath(QCoreApplication::applicationDirPath());
    QWidget* form = inputForm();
    const QString baseFluid = InputFormAccess::text(form, "baseFluidPropCb");
    SimulationOptions options;
    options.mechanical = true;
    options.stiffnessValue = 1.0;
    emit updateModelData();
    // The dataset's own time (its first batch step's) until the user enters another.
    if (!batch_.items.empty()) {
        const morvellattice::BatchSimulationData& first = batch_.items.front();
        const double seconds = morvellattice::stepSeconds(first.simulationTime, first.simulationTimeType);
        RunModelDlg::offerDatasetTime(globalModelData.useFieldUnits ? seconds / 60.0 : seconds);
    }
    RunModelDlg dialog(&globalModelData, &options, baseFluid == QLatin1String("NONE"), window(), form);
    if (dialog.exec() == QDialog::Accepted) {
        runWithOptions(options);
        return;
    }
    if (modelWindow_) modelWindow_->setSimulationRunning(false);
    if (Kernel* k = Kernel::me_) k->regeneratePlotItemsTime();
    recordAVI(false);
}

QString ModelManager::runWithOptions(const SimulationOptions& options) {
    QStringList errors;
    QString result;
    if (!verifyModel("Unable to perform model simulation", nullptr, errors, true)) {
        result = errors.isEmpty() ? QStringLiteral("The model was refused") : errors.join(QStringLiteral("\n"));
    } else {
        if (morvellattice::LatticeInterface* lattice = morvellattice::LatticeInterface::me_)
            lattice->setHistSamplingInterval(globalModelData.historySamplingInterval);
        runKernel(result, options, globalModelData.resolutionSpecifications);
        // the lattice a run leaves is unsaved work: the question at exit asks
        Kernel* k = Kernel::me_;
        if (k && k->getGlobal()) changed_ = true;
        if (!result.isEmpty()) {
            QMessageBox::warning(window(), QStringLiteral("Error"), result, QMessageBox::Ok);
        } else if (modelWindow_ && modelWindow_->autoSave()) {
            // only a run that ended without an error replaces the dataset
            if (!currentFileName.isEmpty()) {
                if (writeDataset(true, false)) changed_ = false;
            } else {
                saveDatasetAs(true);
            }
        }
    }
    if (modelWindow_) modelWindow_->setSimulationRunning(false);
    if (Kernel* k = Kernel::me_) k->regeneratePlotItemsTime();
    recordAVI(false);
    return result;
}

void ModelManager::runKernel(QString& result, const SimulationOptions& options,
                             const std::vector<morvellattice::ResolutionSpecification>& resolutions) {
    emit enableSimulationVariables(false);
    Kernel* k = Kernel::me_;
    if (!k) {
        result = QStringLiteral("No kernel");
        return;
    }
    int threads = 1;
    if (morvellattice::LatticeInterface* lattice = morvellattice::LatticeInterface::me_) threads = lattice->noThreads();
    if (modelWindow_) {
        k->setUpdatePlotInterval(modelWindow_->plotRefreshInterval());
        k->setUpdatePlotIntervalType(Kernel::PlotItemIntervalType(modelWindow_->plotRefreshType()));
        threads = modelWindow_->numberOfThreads();
        if (morvellattice::LatticeInterface* lattice = morvellattice::LatticeInterface::me_)
            lattice->setNoThreads(threads);
    }
    RunEndReport report;
    report.start();
    // a model the run would build is built first, so that the report counts
    // the fluid the run moved, not what the new joints held from the start
    if (!k->getGlobal()) result = k->init(&globalModelData, options.init, resolutions);
    if (result.isEmpty()) {
        report.modelReady();
        result = k->run(&globalModelData, options, resolutions);
    }
    // the end of the run, said without waiting: the status bar and the
    // program's console show it, a batch step's log takes it
    runReport_ = report.lines(QFileInfo(currentFileName).fileName(), result, k->canceled(), threads, options.fluid);
    for (const QString& line : runReport_)
        console_.information(line);
    if (mainWindow_) mainWindow_->statusBar()->showMessage(runReport_.first());
}

void ModelManager::onStopSimulation() {
    if (Kernel* k = Kernel::me_) k->setCanceled(true);
    recordAVI(false);
}

// Reset of the live lattice: the model actions are off and the form written
// into the model while the dialog and the kernel's reset run.
void ModelManager::resetLattice() {
    output_.waitNotice(QStringLiteral("Reseting lattice"));
    enableActions(false);
    emit updateModelData();
    if (Kernel* k = Kernel::me_) ResetLatticeLauncher::run(*k, &globalModelData, inputForm(), lastFolder);
    output_.waitNotice(QString());
    enableActions(true);
}

void ModelManager::onCreatePerfTunnelResolution() {
    PerfTunnelResolution::run(&globalModelData, Kernel::me_, inputForm());
}
