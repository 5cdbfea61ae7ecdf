#include "ParametricStudyDlg.h"

#include "Param0SimSequenceItems.h"
#include "Param0StageDesignGuiItem.h"
#include "ParamDfnGuiItem.h"
#include "ParamFluidGuiItem.h"
#include "ParamRockGuiItem.h"
#include "ParamStressGuiItem.h"

#include "dialogs/GuiItem.h"
#include "dialogs/InputFormAccess.h"

#include "model/ModelData.h"
#include "study/BatchSimulation.h"
#include "study/ParametricStudyData.h"

#include "gorsk/Exception.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QStandardItemModel>
#include <QTimer>

using morvellattice::ParametricStudyRun;
using morvellattice::PostProcess;

namespace {

// The post-processing switches of the "Post-process Setup" tab.
struct OutputSwitch {
    QCheckBox* Ui::ParametricStudy::*box;
    bool PostProcess::*field;
};

const OutputSwitch outputSwitches[] = {
    {&Ui::ParametricStudy::usesGlobalCoordinatesCbx, &PostProcess::useGlobalCoordinates},
    {&Ui::ParametricStudy::outputMicrocrackCbx, &PostProcess::outputMicrocracks},
    {&Ui::ParametricStudy::connectedCkb, &PostProcess::outputMcConnected},
    {&Ui::ParametricStudy::proppedCkb, &PostProcess::outputMcPropped},
    {&Ui::ParametricStudy::useSubGridCkb, &PostProcess::outputMcUseSubGrid},
    {&Ui::ParametricStudy::useThisApertureCap, &PostProcess::useThisApertureForConductivity},
    {&Ui::ParametricStudy::outputMicrocracksUsingGridCbx, &PostProcess::outputMcUsingGrid},
    {&Ui::ParametricStudy::includeNaturalFracturesCbx, &PostProcess::outputMcIncludeNaturalFractures},
    {&Ui::ParametricStudy::includeOpenFracturesCbx, &PostProcess::outputMcIncludeOpenFractures},
    {&Ui::ParametricStudy::outputMicroseismicEventsCbx, &PostProcess::outputMicroseismicity},
    {&Ui::ParametricStudy::outputJointNormalDisplacementsCbx, &PostProcess::outputJointNormalDisplacement},
    {&Ui::ParametricStudy::outputMatrixCbx, &PostProcess::outputMatrix},
    {&Ui::ParametricStudy::outputFluidElementsCbx, &PostProcess::outputFluidElements},
    {&Ui::ParametricStudy::outputHistoriesCbx, &PostProcess::outputHistories},
    {&Ui::ParametricStudy::outputHistInjectionPressureCbx, &PostProcess::outputPressure},
    {&Ui::ParametricStudy::outputClusterFractureAreaCbx, &PostProcess::outputClustFractureArea},
    {&Ui::ParametricStudy::outputHistClusterInjectionRateCbx, &PostProcess::outputInjectionRate},
};

} // namespace

ParametricStudyDlg::ParametricStudyDlg(const QString& projectFileName, morvellattice::ModelData* model,
                                       morvellattice::BatchSimulation* batch, morvellattice::ParametricStudyData* study,
                                       QWidget* parent)
    : QDialog(parent), paramStudyData(study), modelData(model), batchSimulation(batch),
      projectFileName(projectFileName) {
    ui.setupUi(this);
    ui.resetBt->setEnabled(ui.paramStudyTabWidget->currentIndex() == 0);
    setupTables();

    fillClusterQueues();
    if (ui.clusterQueueCb->count() > 0) on_clusterQueueCb_currentIndexChanged(ui.clusterQueueCb->currentIndex());
    loadFromData();

    ParametricStudyRun& run = paramStudyData->ppRun();
    QString folder;
    if (!ui.workingDirEdt->text().isEmpty()) {
        folder = QFileInfo(projectFileName).absolutePath();
    } else {
        QSettings settings;
        settings.beginGroup(QStringLiteral("HfGui"));
        folder = settings.value(QStringLiteral("path")).toString();
    }
    ui.workingDirEdt->setText(folder);
    run.workingDir = folder;

    if (ui.baseFileNameEdt->text().isEmpty())
        ui.baseFileNameEdt->setText(QFileInfo(projectFileName).fileName().section(QLatin1Char('.'), 0, 0));
    if (ui.gridFileNameEdt->text().isEmpty()) ui.gridFileNameEdt->setText(QFileInfo(projectFileName).absolutePath());

    ui.submitBt->setEnabled(false);
    ui.checkStatusBt->setEnabled(false);
    ui.loadlLogFilesBt->setEnabled(true);
    ui.logFilesCb->clear();

    statusTimer = new QTimer(this);
    connect(statusTimer, &QTimer::timeout, this, &ParametricStudyDlg::on_checkStatusBt_clicked);

    ui.jobNameEdt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[a-zA-Z]\\w*")), this));

    ui.statusRefreshIntervalSb->setMaximum(300);
    ui.statusRefreshIntervalSb->setMinimum(15);
    ui.statusRefreshIntervalSb->setValue(120);

    if (QWidget* form = GuiItem::inputForm())
        ui.apertureCapGb->setTitle(InputFormAccess::checked(form, "useFieldUnitsChk")
                                       ? QStringLiteral("Aperture cap for conductivity computation (in)")
                                       : QStringLiteral("Aperture cap for conductivity computation (m)"));
    on_outputMicrocrackCbx_toggled(paramStudyData->ppOutput().postProcess.outputMicrocracks);

    updateNodeCount();
    ui.mpiParametersGb->setEnabled(run.useMpi);
    ui.noMPINodesSb->setEnabled(false);
}

ParametricStudyDlg::~ParametricStudyDlg() {
    for (GuiItem* c : controllers())
        delete c;
}

QList<GuiItem*> ParametricStudyDlg::controllers() const {
    return {param0StageDesignItems, param0SimSequenceItems, paramRockItems,
            paramStressItems,       paramFluidItems,        paramDfnItems};
}

void ParametricStudyDlg::setupTables() {
    const bool fieldUnits = modelData->useFieldUnits;
    paramRockItems = new ParamRockGuiItem(paramStudyData, modelData, fieldUnits, this);
    paramFluidItems = new ParamFluidGuiItem(paramStudyData, modelData, fieldUnits, this);
    paramStressItems = new ParamStressGuiItem(paramStudyData, modelData, fieldUnits, this);
    paramDfnItems = new ParamDfnGuiItem(paramStudyData, modelData, projectFileName, fieldUnits, this);
    param0StageDesignItems = new Param0StageDesignGuiItem(paramStudyData, modelData, fieldUnits, this);
    param0SimSequenceItems = new Param0SimSequenceItems(paramStudyData, modelData, fieldUnits, this);
    struct Table {
        GuiItem* controller;
        QTableView* view;
    };
    const Table tables[] = {
        {paramRockItems, ui.materialPropertiesTableView},
        {paramFluidItems, ui.fluidPropertiesTableView},
        {paramStressItems, ui.stressTableView},
        {paramDfnItems, ui.dfnTableView},
        {param0StageDesignItems, ui.stageDesignTableView},
        {param0SimSequenceItems, ui.simSequenceDesignTableView},
    };
    for (const Table& t : tables) {
        t.view->setAlternatingRowColors(true);
        GuiItem* c = t.controller;
        connect(t.view, &QTableView::doubleClicked, this, [c](const QModelIndex& index) { c->editRow(index); });
        c->setupTable(t.view);
        c->populate();
    }

    loadedFiles = new QStandardItemModel(0, 1, ui.loadedFilesTableView);
    loadedFiles->setHorizontalHeaderLabels({QStringLiteral("Path")});
    ui.loadedFilesTableView->setModel(loadedFiles);
    ui.loadedFilesTableView->setColumnWidth(0, 800);
    ui.loadedFilesTableView->setAlternatingRowColors(true);
    if (!ui.loadedFilesTableView->selectionModel())
        ui.loadedFilesTableView->setSelectionModel(new QItemSelectionModel(loadedFiles, ui.loadedFilesTableView));
}

void ParametricStudyDlg::runOn(GuiItem* controller, void (GuiItem::*operation)()) { (controller->*operation)(); }

void ParametricStudyDlg::fillClusterQueues() {
    QMap<QString, int> queues;
    try {
        paramStudyData->ppRun().availableClasterQueue(queues);
    } catch (const Exception&) {
        queues.clear(); // no scheduler answers: no queue to offer
    }
    ui.clusterQueueCb->clear();
    for (auto it = queues.cbegin(); it != queues.cend(); ++it)
        ui.clusterQueueCb->addItem(QStringLiteral("%1\t\tAvail = %2").arg(it.key()).arg(it.value()), it.key());
}

void ParametricStudyDlg::fillParallelEnvironments() {
    QStringList names;
    try {
        paramStudyData->ppRun().availablePE(names);
    } catch (const Exception&) {
        names.clear();
    }
    ui.parallelEnvironmentCb->clear();
    ui.parallelEnvironmentCb->addItem(QString());
    ui.parallelEnvironmentCb->addItems(names);
}

void ParametricStudyDlg::loadFromData() {
    const ParametricStudyRun& run = paramStudyData->ppRun();
    ui.projectNameEdt->setText(run.projectName);
    ui.jobNameEdt->setText(run.jobName);
    ui.baseFileNameEdt->setText(run.baseFileName());
    ui.workingDirEdt->setText(run.workingDir);
    ui.fileConnectSymbolEdt->setText(run.fileConnectSymbol);
    ui.noRealizationsSb->setValue(run.noRealizations);
    (run.useExistingFiles ? ui.existingFilesRb : ui.paramStudyFilesRb)->setChecked(true);
    // Slurm is always offered first; toggling it stores the choice and
    // lists the partitions.
    const bool wasSlurm = ui.slurmScriptRb->isChecked();
    ui.slurmScriptRb->setChecked(true);
    if (wasSlurm) on_slurmScriptRb_toggled(true);
    const int threads = run.noProcesses, perNode = run.noProcsPerNode;
    ui.noThreadsPerNodeSb->setValue(threads);
    ui.noProcessesPerNodeSb->setValue(perNode);
    const int pe =
        ui.parallelEnvironmentCb->findText(run.paralellEnvironment, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (pe >= 0) ui.parallelEnvironmentCb->setCurrentIndex(pe);
    ui.maxRunTimeDsb->setValue(run.maxHoursRun);
    ui.statusRefreshIntervalSb->setValue(run.statusRefreshInterval());
    QRadioButton* modes[] = {ui.accumNonDeterministicBt, ui.accumDeterministicFloatQuadBt,
                             ui.accumDeterministicInteger64Bt};
    if (run.accMode() >= 0 && run.accMode() <= 2) modes[run.accMode()]->setChecked(true);
    ui.xDomainPartition->setValue(run.doms[0]);
    ui.yDomainPartition->setValue(run.doms[1]);
    ui.zDomainPartition->setValue(run.doms[2]);
    ui.useMpiChk->setChecked(run.useMpi);

    const PostProcess& post = paramStudyData->ppOutput().postProcess;
    for (const OutputSwitch& s : outputSwitches)
        (ui.*s.box)->setChecked(post.*s.field);
    ui.connectivityThresholdDsb->setValue(post.outputConnectivityThreshold);
    ui.conductivityApertureCapDsb->setValue(post.apertureForConductivity);
    ui.gridFileNameEdt->setText(post.gridFileName);
}

void ParametricStudyDlg::storeToData(ParametricStudyRun* run) {
    run->projectName = ui.projectNameEdt->text();
    run->jobName = ui.jobNameEdt->text();
    run->setBaseFileName(ui.baseFileNameEdt->text());
    run->fileConnectSymbol = ui.fileConnectSymbolEdt->text();
    run->workingDir = ui.workingDirEdt->text();
    run->noRealizations = ui.noRealizationsSb->value();
    run->useExistingFiles = ui.existingFilesRb->isChecked();
    run->useSlurmScript = ui.slurmScriptRb->isChecked();
    run->noProcesses = ui.noThreadsPerNodeSb->value();
    run->noProcsPerNode = ui.noProcessesPerNodeSb->value();
    run->paralellEnvironment = ui.parallelEnvironmentCb->currentText();
    run->maxHoursRun = ui.maxRunTimeDsb->value();
    run->setStatusRefreshInterval(ui.statusRefreshIntervalSb->value());
    if (ui.clusterQueueCb->currentIndex() >= 0) run->clusterQueue = ui.clusterQueueCb->currentData().toString();
    const QRadioButton* modes[] = {ui.accumNonDeterministicBt, ui.accumDeterministicFloatQuadBt,
                                   ui.accumDeterministicInteger64Bt};
    for (int m = 0; m < 3; ++m)
        if (modes[m]->isChecked()) {
            run->setAccMode(m);
            break;
        }
    run->doms = {ui.xDomainPartition->value(), ui.yDomainPartition->value(), ui.zDomainPartition->value()};
    run->useMpi = ui.useMpiChk->isChecked();

    PostProcess& post = paramStudyData->ppOutput().postProcess;
    for (const OutputSwitch& s : outputSwitches)
        post.*s.field = (ui.*s.box)->isChecked();
    post.outputConnectivityThreshold = ui.connectivityThresholdDsb->value();
    post.apertureForConductivity = ui.conductivityApertureCapDsb->value();
    post.gridFileName = ui.gridFileNameEdt->text();
}

QStringList ParametricStudyDlg::selectedFilePaths() const {
    QStringList paths;
    for (int r = 0; r < loadedFiles->rowCount(); ++r)
        paths << loadedFiles->item(r, 0)->text();
    return paths;
}

void ParametricStudyDlg::showSimulationFiles(int count) {
    ui.submitBt->setEnabled(count > 0);
    ui.checkStatusBt->setEnabled(count > 0);
    ui.loadlLogFilesBt->setEnabled(count == 0);
    ui.logFilesCb->clear();
    ui.logFilesCb->addItems(simulationFiles.mid(0, count));
}

void ParametricStudyDlg::updateNodeCount() {
    const int perNode = std::max(1, ui.noProcessesPerNodeSb->value());
    ui.noMPINodesSb->setValue(ui.xDomainPartition->value() * ui.yDomainPartition->value() *
                              ui.zDomainPartition->value() / perNode);
}

// ---- control rules ----

void ParametricStudyDlg::on_paramStudyTabWidget_currentChanged(int index) { ui.resetBt->setEnabled(index == 0); }

void ParametricStudyDlg::on_clusterQueueCb_currentIndexChanged(int) {
    paramStudyData->ppRun().clusterQueue = ui.clusterQueueCb->currentData().toString();
    fillParallelEnvironments();
}

void ParametricStudyDlg::on_slurmScriptRb_toggled(bool on) {
    ui.clusterQueueCb->setEnabled(!on);
    ui.refreshBt->setEnabled(!on);
    ui.label_10->setText(on ? QStringLiteral("Partition") : QStringLiteral("Parallel environment"));
    paramStudyData->ppRun().useSlurmScript = on;
    fillParallelEnvironments();
}

void ParametricStudyDlg::on_parallelEnvironmentCb_currentIndexChanged(int) {
    const QString pe = ui.parallelEnvironmentCb->currentText().trimmed();
    auto has = [&pe](const char* name) { return pe.contains(QLatin1String(name), Qt::CaseInsensitive); };
    if (has("haswell") || has("cascadelake")) {
        ui.noThreadsPerNodeSb->setRange(1, 96);
        ui.noThreadsPerNodeSb->setValue(96);
    } else if (has("skylake")) {
        ui.noThreadsPerNodeSb->setRange(1, 36);
        ui.noThreadsPerNodeSb->setValue(36);
    } else {
        ui.noThreadsPerNodeSb->setRange(1, 200);
    }
    ui.noProcessesPerNodeSb->setRange(1, 4);
    ui.noProcessesPerNodeSb->setValue(1);
}

void ParametricStudyDlg::on_noProcessesPerNodeSb_valueChanged(int value) {
    if (value == 3) {
        const QSignalBlocker block(ui.noProcessesPerNodeSb);
        ui.noProcessesPerNodeSb->setValue(lastProcessesPerNode < 3 ? 4 : 2);
    }
    lastProcessesPerNode = ui.noProcessesPerNodeSb->value();
    updateNodeCount();
}

void ParametricStudyDlg::on_useMpiChk_toggled(bool on) {
    ui.mpiParametersGb->setEnabled(on);
    ui.noMPINodesSb->setEnabled(false);
}

void ParametricStudyDlg::on_outputMicrocrackCbx_toggled(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(ui.connectedCkb), static_cast<QWidget*>(ui.proppedCkb),
                       static_cast<QWidget*>(ui.useSubGridCkb)})
        w->setEnabled(on);
    const bool threshold = on && ui.useSubGridCkb->isChecked();
    ui.connectivityThresholdLbl->setEnabled(threshold);
    ui.connectivityThresholdDsb->setEnabled(threshold);
    if (QWidget* form = GuiItem::inputForm())
        ui.apertureCapGb->setEnabled(on && InputFormAccess::checked(form, "allowApertureChangeCbx"));
    ui.outputMicrocracksUsingGridCbx->setEnabled(on);
    const bool grid = on && ui.outputMicrocracksUsingGridCbx->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(ui.includeNaturalFracturesCbx), static_cast<QWidget*>(ui.includeOpenFracturesCbx),
          static_cast<QWidget*>(ui.gridFileNameEdt), static_cast<QWidget*>(ui.gridBrowseBt)})
        w->setEnabled(grid);
}

void ParametricStudyDlg::on_useSubGridCkb_clicked(bool on) {
    ui.connectivityThresholdLbl->setEnabled(on);
    ui.connectivityThresholdDsb->setEnabled(on);
}

void ParametricStudyDlg::on_outputMicrocracksUsingGridCbx_toggled(bool on) {
    for (QWidget* w :
         {static_cast<QWidget*>(ui.includeNaturalFracturesCbx), static_cast<QWidget*>(ui.includeOpenFracturesCbx),
          static_cast<QWidget*>(ui.gridFileNameEdt), static_cast<QWidget*>(ui.gridBrowseBt)})
        w->setEnabled(on);
}

void ParametricStudyDlg::on_statusRefreshIntervalSb_valueChanged(int) {
    if (statusTimer) statusTimer->start(ui.statusRefreshIntervalSb->value() * 1000);
}

void ParametricStudyDlg::on_browseBt_clicked() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Open Directory"), ui.workingDirEdt->text(),
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty()) return;
    ui.workingDirEdt->setText(folder);
    paramStudyData->ppRun().workingDir = folder;
}

void ParametricStudyDlg::on_gridBrowseBt_clicked() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open file"), ui.gridFileNameEdt->text(),
                                                      QStringLiteral("Export grid (*.*)"));
    if (!file.isEmpty()) ui.gridFileNameEdt->setText(file);
}

void ParametricStudyDlg::on_dfnAddBt_clicked() { runOn(paramDfnItems, &GuiItem::addRow); }
void ParametricStudyDlg::on_dfnCloneItemsBt_clicked() { runOn(paramDfnItems, &GuiItem::cloneRows); }
void ParametricStudyDlg::on_dfnDeleteBt_clicked() { runOn(paramDfnItems, &GuiItem::deleteRows); }
void ParametricStudyDlg::on_stageDesignAddBt_clicked() { runOn(param0StageDesignItems, &GuiItem::addRow); }
void ParametricStudyDlg::on_stageDesignCloneItemsBt_clicked() { runOn(param0StageDesignItems, &GuiItem::cloneRows); }
void ParametricStudyDlg::on_stageDesignDeleteBt_clicked() { runOn(param0StageDesignItems, &GuiItem::deleteRows); }
void ParametricStudyDlg::on_simSeqDesignDesignAddBt_clicked() { runOn(param0SimSequenceItems, &GuiItem::addRow); }
void ParametricStudyDlg::on_simSeqDesignDesignCloneItemsBt_clicked() {
    runOn(param0SimSequenceItems, &GuiItem::cloneRows);
}
void ParametricStudyDlg::on_simSeqDesignDesignDeleteBt_clicked() {
    runOn(param0SimSequenceItems, &GuiItem::deleteRows);
}

// ---- Reset, Close ----

void ParametricStudyDlg::on_resetBt_clicked() {
    paramStudyData->reset();
    for (GuiItem* c : controllers())
        runOn(c, &GuiItem::refresh);
    simulationFiles.clear();
    ui.submitBt->setEnabled(false);
    ui.checkStatusBt->setEnabled(false);
    ui.loadlLogFilesBt->setEnabled(true);
    ui.logFilesCb->clear();
}

void ParametricStudyDlg::on_closeBt_clicked() {
    storeToData(&paramStudyData->ppRun());
    accept();
}
