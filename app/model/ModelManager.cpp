#include "ModelManager.h"

#include "ModelGlobals.h"
#include "ModelInterface.h"

#include "IModelWindow.h"
#include "dialogs/BatchSimulationItemsDlg.h"
#include "dialogs/InputFormAccess.h"
#include "form/HfGui.h"

#include "MorvelMainWindow.h"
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
    : QObject(parent), mainWindow_(qobject_cast<morvel3d::MorvelMainWindow*>(mainWindow)),
      modelWindow_(dynamic_cast<IModelWindow*>(mainWindow)) {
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
            if (*cycling || (modelWindow_ && modelWindow_->isSimulationRunning())) return false;
            edit(globalModelData);
            setChanged();
            return true;
        });
    if (modelWindow_) modelWindow_->connectModelManager(this);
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
    if (modelWindow_) modelWindow_->enableModelActions(enable);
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
