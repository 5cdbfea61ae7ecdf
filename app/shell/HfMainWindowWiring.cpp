// The model manager's wiring: the window's commands to the manager's slots,
// the manager's, its output's and the kernel's reports to the window.

#include "HfMainWindow.h"

#include "model/KernelOutput.h"
#include "model/ModelManager.h"

#include "PlotModule.h"

#include "core/Kernel.h"

using morvellattice::Kernel;

// Call this once per manager: the connections are plain ones, so a second call would connect each
// pair again and every command would run its slot twice. Slots on one signal run in the order they
// are connected here. Qt drops a connection when either end is destroyed, so nothing is
// disconnected by hand.
void HfMainWindow::connectModelManager(ModelManager* manager) {
    // A null manager leaves the window wholly unwired, including the plot module and kernel
    // connections below that do not use it.
    if (!manager) return;
    connect(this, &HfMainWindow::resetModel, manager, &ModelManager::onResetModel);
    connect(this, &HfMainWindow::newDataset, manager, &ModelManager::newDataset);
    // The answer comes back through the signal's bool reference, so this works only as a direct
    // call in the emitter's thread; a queued call could not fill the caller's variable. With
    // manager as the context object the connection ends with it, so the captured pointer is not
    // used after the manager is gone.
    connect(this, &HfMainWindow::openDatasetRequested, manager, [manager](const QString& file, bool& opened) {
        // The && stops at a refusal: when mayReplaceDataset returns false, openDatasetFile is not
        // called and opened becomes false. It becomes true only when both calls return true.
        opened = manager->mayReplaceDataset(QStringLiteral("Load dataset")) && manager->openDatasetFile(file, true);
    });
    // mayClose holds the manager's answer by the time the emit returns. With no manager connected
    // it would keep the value the emitter gave it.
    connect(this, &HfMainWindow::closeRequested, manager,
            [manager](bool& mayClose) { mayClose = manager->mayReplaceDataset(QStringLiteral("Closing Dravo")); });
    connect(this, &HfMainWindow::loadDataset, manager, &ModelManager::loadDataset);
    connect(this, &HfMainWindow::saveDataset, manager, &ModelManager::saveDataset);
    connect(this, &HfMainWindow::saveDatasetAs, manager, &ModelManager::saveDatasetAs);
    connect(this, &HfMainWindow::saveResultFile, manager, &ModelManager::saveResultFile);
    // The pointer is read once, at wiring time. If no plot module exists yet, both connections are
    // skipped and a module created later does not get them.
    if (morvel3d::PlotModule* plots = morvel3d::PlotModule::global_) {
        // Connected after the manager's loadDataset, so on direct calls the manager's slot has
        // returned before the plot module is told. Moving this block up would reverse that; the
        // same holds for saveDatasetAs.
        connect(this, &HfMainWindow::loadDataset, plots, &morvel3d::PlotModule::onDatasetLoaded);
        connect(this, &HfMainWindow::saveDatasetAs, plots, &morvel3d::PlotModule::onDatasetLoaded);
    }
    connect(this, &HfMainWindow::recordAVI, manager, &ModelManager::recordAVI);
    connect(this, &HfMainWindow::captureScreen, manager, &ModelManager::captureScreen);
    connect(this, &HfMainWindow::stopSimulation, manager, &ModelManager::onStopSimulation);
    connect(this, &HfMainWindow::startSimulation, manager, &ModelManager::startSimulation);
    connect(this, &HfMainWindow::exportDispHistory, manager, &ModelManager::exportDispHistory);
    connect(this, &HfMainWindow::exportJointDisplacement, manager, &ModelManager::exportJointDisplacement);
    connect(this, &HfMainWindow::exportPipes, manager, &ModelManager::exportPipes);
    connect(this, &HfMainWindow::exportNodes, manager, &ModelManager::exportNodes);
    connect(this, &HfMainWindow::exportSBNodes, manager, &ModelManager::exportSBNodes);
    connect(this, &HfMainWindow::exportSBSprings, manager, &ModelManager::exportSBSprings);
    connect(this, &HfMainWindow::exportClusters, manager, &ModelManager::exportClusters);
    connect(this, &HfMainWindow::exportHistory, manager, &ModelManager::exportHistory);
    connect(this, &HfMainWindow::exportMicrocracks, manager, &ModelManager::exportMicrocracks);
    connect(this, &HfMainWindow::exportFracman, manager, &ModelManager::exportFracman);
    connect(this, &HfMainWindow::exportMatrix, manager, &ModelManager::exportMatrix);
    connect(this, &HfMainWindow::exportFluidElements, manager, &ModelManager::exportFluidElements);
    connect(this, &HfMainWindow::exportAcousticEmissions, manager, &ModelManager::exportAcousticEmissions);
    connect(this, &HfMainWindow::exportGemFile, manager, &ModelManager::onExportGemFile);
    connect(this, &HfMainWindow::createExportGrid, manager, &ModelManager::onCreateExportGrid);
    connect(this, &HfMainWindow::resetLattice, manager, &ModelManager::resetLattice);
    connect(this, &HfMainWindow::batchSimulate, manager, &ModelManager::onBatchSimulate);
    connect(this, &HfMainWindow::closeBatchSimulationDlg, manager, &ModelManager::onCloseBatchSimulationDlg);
    connect(this, &HfMainWindow::importDFN, manager, &ModelManager::onImportDFN);
    connect(this, &HfMainWindow::importJoints, manager, &ModelManager::onImportJoints);
    connect(this, &HfMainWindow::importFracman, manager, &ModelManager::onImportFracman);
    connect(this, &HfMainWindow::importDXFData, manager, &ModelManager::onImportDXFData);
    connect(this, &HfMainWindow::importTarqa3DBlockModel, manager, &ModelManager::onImportTarqa3DBlockModel);
    connect(this, &HfMainWindow::importMicroseismicEvents, manager, &ModelManager::onImportMicroseismicEvents);
    connect(this, &HfMainWindow::activateZone, manager, &ModelManager::onActivateZone);
    connect(this, &HfMainWindow::testSubConnectivity, manager, &ModelManager::onTestSubConnectivity);
    connect(this, &HfMainWindow::emitEditRock, manager, &ModelManager::onEditRock);
    connect(this, &HfMainWindow::emitEditResourceSimSeqDesign, manager, &ModelManager::onEditResourceSimSeqDesign);
    connect(this, &HfMainWindow::emitEditFluid, manager, &ModelManager::onEditFluid);
    connect(this, &HfMainWindow::emitEditPumpingSchedule, manager, &ModelManager::onEditPumpingSchedule);
    connect(this, &HfMainWindow::emitEditClusterDesign, manager, &ModelManager::onEditClusterDesign);
    connect(this, &HfMainWindow::emitEditResourceStageDesign, manager, &ModelManager::onEditResourceStageDesign);
    connect(this, &HfMainWindow::emitConductivityCurves, manager, &ModelManager::onEditConductivityCurves);
    // The direction turns here: the manager sends and the window receives, apart from the
    // parameter-study command a few lines below.
    connect(manager, &ModelManager::rockLibraryChanged, this, &HfMainWindow::onRockPropertyChanged);
    connect(manager, &ModelManager::fluidLibraryChanged, this, &HfMainWindow::onFluidPropertyChanged);
    connect(manager, &ModelManager::conductivityCurvesChanged, this,
            &HfMainWindow::onPermFunctionConductivityCurvesChanged);
    connect(this, &HfMainWindow::emitInvokeParamStudyDlg, manager, &ModelManager::callParamStudyDlg);

    // This joins a signal to a signal: the window emits its own enableSimulationVariables in turn,
    // which HfPage connects to the form. The manager's report thus reaches the form by way of the
    // window.
    connect(manager, &ModelManager::enableSimulationVariables, this, &HfMainWindow::enableSimulationVariables);
    // updateTitle takes the window as well as the name, so a lambda supplies it; the context
    // object ends the connection with the window.
    connect(manager, &ModelManager::datasetNameChanged, this, [this](const QString& name) { updateTitle(this, name); });
    connect(manager, &ModelManager::stepCountChanged, this, &HfMainWindow::onStepCountChanged);
    connect(manager, &ModelManager::jointsChanged, this, &HfMainWindow::onUpdateJointPage);
    connect(manager, &ModelManager::historiesChanged, this, &HfMainWindow::onUpdateHistoryPage);
    connect(manager, &ModelManager::stageListChanged, this, &HfMainWindow::regenerateStageList);
    // me_ is also read only once: without a kernel at this point the window gets none of the
    // kernel's reports, and one made later is not picked up.
    if (Kernel* k = Kernel::me_) {
        // The joint and history pages have two sources, the manager above and the kernel here.
        // Both end in the same slots, so a change to either slot must suit both senders.
        connect(k, &Kernel::updateJointPage, this, &HfMainWindow::onUpdateJointPage);
        connect(k, &Kernel::updateHistoryPage, this, &HfMainWindow::onUpdateHistoryPage);
        connect(k, &Kernel::updateFluidTimeStepFactor, this, &HfMainWindow::onUpdateFluidTimeStepFactor);
        connect(k, &Kernel::updateActivateMicroseismicity, this, &HfMainWindow::onUpdateActivateMicroseismicity);
        connect(k, &Kernel::updateEventMinMag, this, &HfMainWindow::onUpdateEventMinMag);
        connect(k, &Kernel::updateThermalTimeStepFactor, this, &HfMainWindow::onUpdateThermalTimeStepFactor);
        connect(k, &Kernel::updateActivateSink, this, &HfMainWindow::onUpdateActivateSink);
        connect(k, &Kernel::updateActivateMultistep, this, &HfMainWindow::onUpdateActivateMultistep);
        connect(k, &Kernel::updateFluidMaxTimeStep, this, &HfMainWindow::onUpdateFluidMaxTimeStep);
        connect(k, &Kernel::updateAdvectionTimeStepFactor, this, &HfMainWindow::onUpdateadvectionTimeStepFactor);
        connect(k, &Kernel::updateImplicitConvergenceFactor, this, &HfMainWindow::onUpdateImplicitConvergenceFactor);
        connect(k, &Kernel::updateSimpPressureDropRelaxFact, this, &HfMainWindow::onUpdateSimpPressureDropRelaxFact);
        connect(k, &Kernel::updateSimplifiedRelaxationFactor, this, &HfMainWindow::onUpdateSimplifiedRelaxationFactor);
        connect(k, &Kernel::updateSimplifiedMaxNoMechSteps, this, &HfMainWindow::onUpdateSimplifiedMaxNoMechSteps);
        connect(k, &Kernel::updateHistorySamplingInterval, this, &HfMainWindow::onUpdateHistorySamplingInterval);
    }
    // These connections are to the very object output() refers to now, not to whatever it might
    // return later.
    connect(&manager->output(), &KernelOutput::progressSignal, this, &HfMainWindow::onProgress);
    connect(&manager->output(), &KernelOutput::waitNoticeSignal, this, &HfMainWindow::onWaitNotice);
}
