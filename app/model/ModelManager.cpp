#include "ModelManager.h"

#include "ModelGlobals.h"
#include "ModelInterface.h"

#include "dialogs/BatchSimulationItemsDlg.h"
#include "dialogs/InputFormAccess.h"
#include "form/HfGui.h"
#include "shell/HfMainWindow.h"
#include "shell/HfPage.h"

#include "PlotModule.h"

#include "core/Kernel.h"
#include "model/JointSet.h"
#include "model/ModelData.h"
#include "plotitems/springs/PlotItemFracmanSelection.h"
#include "study/ParametricStudyData.h"

#include <QComboBox>
#include <QIcon>
#include <QMessageBox>
#include <QSet>

#include <exception>
#include <memory>

using morvellattice::Kernel;

ModelManager::ModelManager(QObject* parent, QObject* mainWindow)
    : QObject(parent), mainWindow_(qobject_cast<HfMainWindow*>(mainWindow)) {
    modelManagerInstance = this;
    study_ = new morvellattice::ParametricStudyData(&batch_);
    // The fracture-selection plot item edits the description only through
    // here: never while a run goes on, and the dataset is then changed.
    auto cycling = std::make_shared<bool>(false);
    if (Kernel* k = Kernel::me_) {
        connect(k, &Kernel::cycleStarted, this, [cycling] { *cycling = true; });
        connect(k, &Kernel::cycleCompleted, this, [cycling] { *cycling = false; });
    }
    PlotItemFracmanSelection::setDescriptionEditor(
        [this, cycling](const std::function<void(morvellattice::ModelData&)>& edit) {
            if (*cycling || (mainWindow_ && mainWindow_->isSimulationRunning())) return false;
            edit(globalModelData);
            setChanged();
            return true;
        });
    if (HfMainWindow* w = mainWindow_) {
        connect(w, &HfMainWindow::resetModel, this, &ModelManager::onResetModel);
        connect(w, &HfMainWindow::newDataset, this, &ModelManager::newDataset);
        connect(w, &HfMainWindow::openDatasetRequested, this, [this](const QString& file, bool& opened) {
            opened = mayReplaceDataset(QStringLiteral("Load dataset")) && openDatasetFile(file, true);
        });
        connect(w, &HfMainWindow::closeRequested, this,
                [this](bool& mayClose) { mayClose = mayReplaceDataset(QStringLiteral("Closing Dravo")); });
        connect(w, &HfMainWindow::loadDataset, this, &ModelManager::loadDataset);
        connect(w, &HfMainWindow::saveDataset, this, &ModelManager::saveDataset);
        connect(w, &HfMainWindow::saveDatasetAs, this, &ModelManager::saveDatasetAs);
        connect(w, &HfMainWindow::saveResultFile, this, &ModelManager::saveResultFile);
        if (morvel3d::PlotModule* plots = morvel3d::PlotModule::global_) {
            connect(w, &HfMainWindow::loadDataset, plots, &morvel3d::PlotModule::onDatasetLoaded);
            connect(w, &HfMainWindow::saveDatasetAs, plots, &morvel3d::PlotModule::onDatasetLoaded);
        }
        connect(w, &HfMainWindow::recordAVI, this, &ModelManager::recordAVI);
        connect(w, &HfMainWindow::captureScreen, this, &ModelManager::captureScreen);
        connect(w, &HfMainWindow::stopSimulation, this, &ModelManager::onStopSimulation);
        connect(w, &HfMainWindow::startSimulation, this, &ModelManager::startSimulation);
        connect(w, &HfMainWindow::exportDispHistory, this, &ModelManager::exportDispHistory);
        connect(w, &HfMainWindow::exportJointDisplacement, this, &ModelManager::exportJointDisplacement);
        connect(w, &HfMainWindow::exportPipes, this, &ModelManager::exportPipes);
        connect(w, &HfMainWindow::exportNodes, this, &ModelManager::exportNodes);
        connect(w, &HfMainWindow::exportSBNodes, this, &ModelManager::exportSBNodes);
        connect(w, &HfMainWindow::exportSBSprings, this, &ModelManager::exportSBSprings);
        connect(w, &HfMainWindow::exportClusters, this, &ModelManager::exportClusters);
        connect(w, &HfMainWindow::exportHistory, this, &ModelManager::exportHistory);
        connect(w, &HfMainWindow::exportMicrocracks, this, &ModelManager::exportMicrocracks);
        connect(w, &HfMainWindow::exportFracman, this, &ModelManager::exportFracman);
        connect(w, &HfMainWindow::exportMatrix, this, &ModelManager::exportMatrix);
        connect(w, &HfMainWindow::exportFluidElements, this, &ModelManager::exportFluidElements);
        connect(w, &HfMainWindow::exportAcousticEmissions, this, &ModelManager::exportAcousticEmissions);
        connect(w, &HfMainWindow::exportGemFile, this, &ModelManager::onExportGemFile);
        connect(w, &HfMainWindow::createExportGrid, this, &ModelManager::onCreateExportGrid);
        connect(w, &HfMainWindow::resetLattice, this, &ModelManager::resetLattice);
        connect(w, &HfMainWindow::batchSimulate, this, &ModelManager::onBatchSimulate);
        connect(w, &HfMainWindow::closeBatchSimulationDlg, this, &ModelManager::onCloseBatchSimulationDlg);
        connectImports();
        connectSubLatticeTests();
        connect(w, &HfMainWindow::emitEditRock, this, &ModelManager::onEditRock);
        connect(w, &HfMainWindow::emitEditResourceSimSeqDesign, this, &ModelManager::onEditResourceSimSeqDesign);
        connect(w, &HfMainWindow::emitEditFluid, this, &ModelManager::onEditFluid);
        connect(w, &HfMainWindow::emitEditPumpingSchedule, this, &ModelManager::onEditPumpingSchedule);
        connect(w, &HfMainWindow::emitEditClusterDesign, this, &ModelManager::onEditClusterDesign);
        connect(w, &HfMainWindow::emitEditResourceStageDesign, this, &ModelManager::onEditResourceStageDesign);
        connect(w, &HfMainWindow::emitConductivityCurves, this, &ModelManager::onEditConductivityCurves);
        connect(this, &ModelManager::rockLibraryChanged, w, &HfMainWindow::onRockPropertyChanged);
        connect(this, &ModelManager::fluidLibraryChanged, w, &HfMainWindow::onFluidPropertyChanged);
        connect(this, &ModelManager::conductivityCurvesChanged, w,
                &HfMainWindow::onPermFunctionConductivityCurvesChanged);
        connect(w, &HfMainWindow::emitInvokeParamStudyDlg, this, &ModelManager::callParamStudyDlg);
        connect(this, &ModelManager::enableSimulationVariables, w, &HfMainWindow::enableSimulationVariables);
        if (Kernel* k = Kernel::me_) {
            connect(k, &Kernel::updateJointPage, w, &HfMainWindow::onUpdateJointPage);
            connect(k, &Kernel::updateHistoryPage, w, &HfMainWindow::onUpdateHistoryPage);
            connect(k, &Kernel::updateFluidTimeStepFactor, w, &HfMainWindow::onUpdateFluidTimeStepFactor);
            connect(k, &Kernel::updateActivateMicroseismicity, w, &HfMainWindow::onUpdateActivateMicroseismicity);
            connect(k, &Kernel::updateEventMinMag, w, &HfMainWindow::onUpdateEventMinMag);
            connect(k, &Kernel::updateThermalTimeStepFactor, w, &HfMainWindow::onUpdateThermalTimeStepFactor);
            connect(k, &Kernel::updateActivateSink, w, &HfMainWindow::onUpdateActivateSink);
            connect(k, &Kernel::updateActivateMultistep, w, &HfMainWindow::onUpdateActivateMultistep);
            connect(k, &Kernel::updateFluidMaxTimeStep, w, &HfMainWindow::onUpdateFluidMaxTimeStep);
            connect(k, &Kernel::updateAdvectionTimeStepFactor, w, &HfMainWindow::onUpdateadvectionTimeStepFactor);
            connect(k, &Kernel::updateImplicitConvergenceFactor, w, &HfMainWindow::onUpdateImplicitConvergenceFactor);
            connect(k, &Kernel::updateSimpPressureDropRelaxFact, w, &HfMainWindow::onUpdateSimpPressureDropRelaxFact);
            connect(k, &Kernel::updateSimplifiedRelaxationFactor, w, &HfMainWindow::onUpdateSimplifiedRelaxationFactor);
            connect(k, &Kernel::updateSimplifiedMaxNoMechSteps, w, &HfMainWindow::onUpdateSimplifiedMaxNoMechSteps);
            connect(k, &Kernel::updateHistorySamplingInterval, w, &HfMainWindow::onUpdateHistorySamplingInterval);
        }
        connect(&output_, &KernelOutput::progressSignal, w, &HfMainWindow::onProgress);
        connect(&output_, &KernelOutput::waitNoticeSignal, w, &HfMainWindow::onWaitNotice);
    }
    globalModelData.gravity = 0.0;
}

// The kernel outlives the manager at exit and still reports while it resets
// its model: it is handed no output before the output member goes.
ModelManager::~ModelManager() {
    PlotItemFracmanSelection::setDescriptionEditor(nullptr);
    delete batchDialog_;
    batchDialog_ = nullptr;
    if (Kernel* k = Kernel::me_) {
        k->setOutput(nullptr);
        k->setModelData(nullptr);
    }
    delete study_;
    study_ = nullptr;
    if (modelManagerInstance == this) modelManagerInstance = nullptr;
}

void ModelManager::initialize() {
    if (Kernel* k = Kernel::me_) {
        k->setOutput(&output_);
        k->setModelData(&globalModelData);
    }
    newDataset();
}

QWidget* ModelManager::window() const { return mainWindow_; }

QWidget* ModelManager::inputForm() const { return hfGuiInstance; }

void ModelManager::createBatchSimulationItemsDlg() {
    QWidget* form = inputForm();
    const bool fieldUnits = InputFormAccess::checked(form, "useFieldUnitsChk");
    const bool matrixFlow = InputFormAccess::checked(form, "solutionMatrixFlowRb");
    if (!batchDialog_) {
        batchDialog_ = new BatchSimulationItemsDlg(&globalModelData, &batch_, fieldUnits, matrixFlow, nullptr);
        connect(batchDialog_, &BatchSimulationItemsDlg::executeBatchItem, this, &ModelManager::executeBatchItem);
        connect(batchDialog_, &BatchSimulationItemsDlg::stopSimulation, this, &ModelManager::onStopSimulation);
        connect(batchDialog_, &BatchSimulationItemsDlg::batchSimulationDone, this,
                &ModelManager::onBatchSimulationDone);
        connect(this, &ModelManager::batchStatus, batchDialog_, &BatchSimulationItemsDlg::onBatchStatus);
        connect(this, &ModelManager::updateSimulationStatus, batchDialog_,
                &BatchSimulationItemsDlg::onSimulationStatusChanged);
        batchDialog_->setModal(false);
    }
    batchDialog_->prepare(fieldUnits, matrixFlow, currentFileName);
}

void ModelManager::onBatchSimulate() {
    createBatchSimulationItemsDlg();
    emit updateModelData();
    batchDialog_->reloadAndShow();
}

void ModelManager::onCloseBatchSimulationDlg() {
    delete batchDialog_;
    batchDialog_ = nullptr;
}

void ModelManager::enableActions(bool enable) const {
    if (mainWindow_) mainWindow_->enableModelActions(enable);
}

void ModelManager::regeneratePlots() const {
    if (morvel3d::PlotModule* plots = morvel3d::PlotModule::global_) plots->regenerate();
}

void ModelManager::clearModelState() {
    if (Kernel* k = Kernel::me_) k->resetModel();
    globalModelData.setExcavationState(0);
    emit enableSimulationVariables(true);
}

void ModelManager::onResetModel() {
    enableActions(false);
    clearModelState();
    enableActions(true);
}

void ModelManager::recordAVI(bool on) {
    if (!movie_) return;
    try {
        if (on)
            movie_->startMovieRecording();
        else
            movie_->stopMovieRecording();
    } catch (const std::exception& e) {
        QMessageBox::critical(window(), QStringLiteral("Unable to record AVI file"), QString::fromLocal8Bit(e.what()));
    } catch (const char* text) {
        QMessageBox::critical(window(), QStringLiteral("Unable to record AVI file"), QString::fromLocal8Bit(text));
    } catch (...) {
        QMessageBox::critical(window(), QStringLiteral("Unable to record AVI file"),
                              QStringLiteral("Unknown exception"));
    }
}

void ModelManager::captureScreen() {
    if (!movie_) return;
    morvel3d::PlotModule* plots = morvel3d::PlotModule::global_;
    movie_->captureScreen(plots ? plots->getCurrentPlotPage() : nullptr, lastFolder);
}

void ModelManager::populateResolutionGroupCombo(std::vector<morvellattice::ResolutionSpecification> specifications,
                                                QComboBox* combo) {
    if (!combo) return;
    QSet<QString> names;
    for (const auto& s : specifications)
        names.insert(s.resolutionName);
    for (const QString& name : names)
        combo->insertItem(combo->count(), QIcon(), QStringLiteral("%1").arg(name), name);
}

void ModelManager::populateJointLabelCombo(std::vector<morvellattice::JointSet*> jointSets, QComboBox* combo) {
    if (!combo) return;
    QSet<QString> labels;
    for (const morvellattice::JointSet* j : jointSets)
        if (j) labels.insert(j->label);
    if (!labels.contains(QStringLiteral("All"))) combo->insertItem(combo->count(), QStringLiteral("All"), QVariant());
    for (const QString& label : labels)
        combo->insertItem(combo->count(), QIcon(), QStringLiteral("%1").arg(label), label);
}
