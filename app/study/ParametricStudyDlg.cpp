/*
 * Runs the parametric study dialog: it fills tables and controls from the study and the model,
 * applies the rules between controls, and writes the form back when it closes. The constructor
 * connects the signals before it loads any data, so loading also triggers slots, and several later
 * steps set states by hand where no signal would fire. Some slots, such as those for the queue,
 * the script kind and the working directory, store their value at once; the rest waits for
 * storeToData. The six table controllers share the GuiItem interface and are driven through it.
 */
#include "ParametricStudyDlg.h"
#include "ui_ParametricStudyDlg.h"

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
    // A pointer to a member of the form class, not to a widget, so the table can be a constant
    // built before any dialog exists.
    QCheckBox* Ui::ParametricStudy::*box;
    bool PostProcess::*field;
};

// Both loadFromData and storeToData walk this table, so a switch added here is loaded and saved
// without further code. Loading sets the boxes in this order.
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
      projectFileName(projectFileName), ui_(std::make_unique<Ui::ParametricStudy>()) {
    ui_->setupUi(this);
    connect(ui_->paramStudyTabWidget, &QTabWidget::currentChanged, this, &ParametricStudyDlg::enableResetForTab);
    connect(ui_->resetBt, &QPushButton::clicked, this, &ParametricStudyDlg::resetValues);
    connect(ui_->generateScriptBt, &QPushButton::clicked, this, &ParametricStudyDlg::generateScript);
    connect(ui_->copyScriptToClipBoardBt, &QPushButton::clicked, this, &ParametricStudyDlg::copyScriptToClipBoard);
    connect(ui_->submitBt, &QPushButton::clicked, this, &ParametricStudyDlg::submitJob);
    connect(ui_->checkStatusBt, &QPushButton::clicked, this, &ParametricStudyDlg::checkStatus);
    connect(ui_->showLogFileBt, &QPushButton::clicked, this, &ParametricStudyDlg::showLogFile);
    connect(ui_->loadlLogFilesBt, &QPushButton::clicked, this, &ParametricStudyDlg::loadLogFiles);
    connect(ui_->closeBt, &QPushButton::clicked, this, &ParametricStudyDlg::closeDialog);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ParametricStudyDlg::chooseFile);
    connect(ui_->refreshBt, &QPushButton::clicked, this, &ParametricStudyDlg::refreshView);
    // qOverload selects the int version, because in Qt 5 this signal also exists with a QString
    // argument.
    connect(ui_->clusterQueueCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ParametricStudyDlg::applyClusterQueue);
    connect(ui_->gridBrowseBt, &QPushButton::clicked, this, &ParametricStudyDlg::chooseGridFile);
    connect(ui_->outputMicrocrackCbx, &QCheckBox::toggled, this, &ParametricStudyDlg::applyOutputMicrocrack);
    connect(ui_->outputMicrocracksUsingGridCbx, &QCheckBox::toggled, this,
            &ParametricStudyDlg::applyOutputMicrocracksUsingGrid);
    connect(ui_->statusRefreshIntervalSb, qOverload<int>(&QSpinBox::valueChanged), this,
            &ParametricStudyDlg::applyStatusRefreshInterval);
    connect(ui_->parallelEnvironmentCb, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &ParametricStudyDlg::applyParallelEnvironment);
    connect(ui_->dfnCloneItemsBt, &QPushButton::clicked, this, &ParametricStudyDlg::cloneDfn);
    connect(ui_->dfnAddBt, &QPushButton::clicked, this, &ParametricStudyDlg::addDfn);
    connect(ui_->dfnDeleteBt, &QPushButton::clicked, this, &ParametricStudyDlg::deleteDfn);
    connect(ui_->resultsBt, &QPushButton::clicked, this, &ParametricStudyDlg::showResults);
    connect(ui_->loadFilesBt, &QPushButton::clicked, this, &ParametricStudyDlg::loadFiles);
    connect(ui_->removeFilesBt, &QPushButton::clicked, this, &ParametricStudyDlg::removeFiles);
    connect(ui_->copyFilesBt, &QPushButton::clicked, this, &ParametricStudyDlg::copyFiles);
    connect(ui_->paramStudyFilesRb, &QRadioButton::toggled, this, &ParametricStudyDlg::applyParamStudyFiles);
    connect(ui_->terminateJobBt, &QPushButton::clicked, this, &ParametricStudyDlg::terminateJob);
    // Uses clicked rather than toggled, so setChecked during loading does not reach the slot. The
    // threshold's first state comes from applyOutputMicrocrack further down.
    connect(ui_->useSubGridCkb, &QCheckBox::clicked, this, &ParametricStudyDlg::applyUseSubGrid);
    connect(ui_->createMergeFilesBt, &QPushButton::clicked, this, &ParametricStudyDlg::createMergeFiles);
    connect(ui_->mergeFilesBt, &QPushButton::clicked, this, &ParametricStudyDlg::mergeFiles);
    connect(ui_->stageDesignAddBt, &QPushButton::clicked, this, &ParametricStudyDlg::addStageDesign);
    connect(ui_->stageDesignCloneItemsBt, &QPushButton::clicked, this, &ParametricStudyDlg::cloneStageDesign);
    connect(ui_->stageDesignDeleteBt, &QPushButton::clicked, this, &ParametricStudyDlg::deleteStageDesign);
    connect(ui_->simSeqDesignDesignAddBt, &QPushButton::clicked, this, &ParametricStudyDlg::addSimSeqDesign);
    connect(ui_->simSeqDesignDesignCloneItemsBt, &QPushButton::clicked, this, &ParametricStudyDlg::cloneSimSeqDesign);
    connect(ui_->simSeqDesignDesignDeleteBt, &QPushButton::clicked, this, &ParametricStudyDlg::deleteSimSeqDesign);
    connect(ui_->slurmScriptRb, &QRadioButton::toggled, this, &ParametricStudyDlg::applySlurmScript);
    connect(ui_->noProcessesPerNodeSb, qOverload<int>(&QSpinBox::valueChanged), this,
            &ParametricStudyDlg::applyNoProcessesPerNode);
    connect(ui_->xDomainPartition, qOverload<int>(&QSpinBox::valueChanged), this,
            &ParametricStudyDlg::applyXDomainPartition);
    connect(ui_->yDomainPartition, qOverload<int>(&QSpinBox::valueChanged), this,
            &ParametricStudyDlg::applyYDomainPartition);
    connect(ui_->zDomainPartition, qOverload<int>(&QSpinBox::valueChanged), this,
            &ParametricStudyDlg::applyZDomainPartition);
    connect(ui_->useMpiChk, &QCheckBox::toggled, this, &ParametricStudyDlg::applyUseMpi);
    // currentChanged fires on a change of tab, so the state for the tab shown at the start is set
    // directly.
    ui_->resetBt->setEnabled(ui_->paramStudyTabWidget->currentIndex() == 0);
    setupTables();

    fillClusterQueues();
    // Applies the current queue directly, which stores its name and lists the parallel
    // environments before loadFromData looks for the saved one. With no queue in the box the call
    // is skipped.
    if (ui_->clusterQueueCb->count() > 0) applyClusterQueue(ui_->clusterQueueCb->currentIndex());
    loadFromData();

    ParametricStudyRun& run = paramStudyData->ppRun();
    QString folder;
    if (!ui_->workingDirEdt->text().isEmpty()) {
        folder = QFileInfo(projectFileName).absolutePath();
    } else {
        QSettings settings;
        settings.beginGroup(QStringLiteral("HfGui"));
        folder = settings.value(QStringLiteral("path")).toString();
    }
    ui_->workingDirEdt->setText(folder);
    run.workingDir = folder;

    // Falls back to the project file's name up to its first dot: pad.v2.prj gives pad.
    if (ui_->baseFileNameEdt->text().isEmpty())
        ui_->baseFileNameEdt->setText(QFileInfo(projectFileName).fileName().section(QLatin1Char('.'), 0, 0));
    // An empty grid path becomes the project's folder, which also serves chooseGridFile as its
    // starting place.
    if (ui_->gridFileNameEdt->text().isEmpty())
        ui_->gridFileNameEdt->setText(QFileInfo(projectFileName).absolutePath());

    // No simulation files are known yet. showSimulationFiles turns these buttons on once there are
    // some.
    ui_->submitBt->setEnabled(false);
    ui_->checkStatusBt->setEnabled(false);
    ui_->loadlLogFilesBt->setEnabled(true);
    ui_->logFilesCb->clear();

    // Created after loadFromData, whose setters may already have fired applyStatusRefreshInterval;
    // that slot therefore tests the pointer before it uses the timer.
    statusTimer = new QTimer(this);
    connect(statusTimer, &QTimer::timeout, this, &ParametricStudyDlg::checkStatus);

    // A job name has to start with a letter and go on with letters, digits or underscores: run_1
    // is accepted, 1run and run-1 are not.
    ui_->jobNameEdt->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[a-zA-Z]\\w*")), this));

    ui_->statusRefreshIntervalSb->setMaximum(300);
    ui_->statusRefreshIntervalSb->setMinimum(15);
    // The timer exists by now, so if this changes the value, the slot starts it with 120 * 1000 =
    // 120000 ms.
    ui_->statusRefreshIntervalSb->setValue(120);

    // Without an input form there is no unit setting to read, and the group box keeps the title
    // from the form design.
    if (QWidget* form = GuiItem::inputForm())
        ui_->apertureCapGb->setTitle(InputFormAccess::checked(form, "useFieldUnitsChk")
                                         ? QStringLiteral("Aperture cap for conductivity computation (in)")
                                         : QStringLiteral("Aperture cap for conductivity computation (m)"));
    // toggled stays silent when loading did not change the box, so the dependent controls are
    // brought into line here once, after all switches are loaded.
    applyOutputMicrocrack(paramStudyData->ppOutput().postProcess.outputMicrocracks);

    // Called directly because spin boxes do not signal when the loaded value equals the one they
    // already had.
    updateNodeCount();
    ui_->mpiParametersGb->setEnabled(run.useMpi);
    ui_->noMPINodesSb->setEnabled(false);
}

// The rock, fluid and stress controllers are also QObject children of this dialog. Deleting a
// child takes it off its parent's list, so the QObject destructor does not delete it a second
// time. ui_ is still alive while this body runs.
ParametricStudyDlg::~ParametricStudyDlg() {
    for (GuiItem* c : controllers())
        delete c;
}

// Reset and the destructor both walk this list, so a controller created in setupTables has to be
// entered here as well. The pointers are valid once setupTables has run.
QList<GuiItem*> ParametricStudyDlg::controllers() const {
    return {param0StageDesignItems, param0SimSequenceItems, paramRockItems,
            paramStressItems,       paramFluidItems,        paramDfnItems};
}

void ParametricStudyDlg::setupTables() {
    // Read once and passed on by value, so the headers and the edit dialogs opened from the tables
    // use the same unit system.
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
        {paramRockItems, ui_->materialPropertiesTableView},
        {paramFluidItems, ui_->fluidPropertiesTableView},
        {paramStressItems, ui_->stressTableView},
        {paramDfnItems, ui_->dfnTableView},
        {param0StageDesignItems, ui_->stageDesignTableView},
        {param0SimSequenceItems, ui_->simSequenceDesignTableView},
    };
    for (const Table& t : tables) {
        t.view->setAlternatingRowColors(true);
        GuiItem* c = t.controller;
        // Captures the controller pointer by value. The loop variable and the tables array are
        // gone by the time a double click arrives, so a captured reference to them would dangle.
        connect(t.view, &QTableView::doubleClicked, this, [c](const QModelIndex& index) { c->editRow(index); });
        // The header and view are set up before populate appends rows. For rock, fluids and
        // stress, populate also first brings the study's list up to date with the model.
        c->setupTable(t.view);
        c->populate();
    }

    // A single column of paths, which selectedFilePaths reads back. The view is the model's parent
    // and deletes it.
    loadedFiles = new QStandardItemModel(0, 1, ui_->loadedFilesTableView);
    loadedFiles->setHorizontalHeaderLabels({QStringLiteral("Path")});
    ui_->loadedFilesTableView->setModel(loadedFiles);
    ui_->loadedFilesTableView->setColumnWidth(0, 800);
    ui_->loadedFilesTableView->setAlternatingRowColors(true);
    // setModel normally creates a selection model itself, so this covers just the case where none
    // exists.
    if (!ui_->loadedFilesTableView->selectionModel())
        ui_->loadedFilesTableView->setSelectionModel(new QItemSelectionModel(loadedFiles, ui_->loadedFilesTableView));
}

// A call through a pointer to a virtual member still dispatches on the object, so &GuiItem::addRow
// reaches the controller's own override.
void ParametricStudyDlg::runOn(GuiItem* controller, void (GuiItem::*operation)()) { (controller->*operation)(); }

void ParametricStudyDlg::fillClusterQueues() {
    QMap<QString, int> queues;
    try {
        paramStudyData->ppRun().availableClasterQueue(queues);
    } catch (const Exception&) {
        queues.clear(); // no scheduler answers: no queue to offer
    }
    ui_->clusterQueueCb->clear();
    // The visible text carries the count, while the bare queue name is kept as item data, which is
    // what the run stores. A queue named batch with the value 12 shows "Avail = 12" but yields
    // batch. QMap iterates by key, so the names come out sorted.
    for (auto it = queues.cbegin(); it != queues.cend(); ++it)
        ui_->clusterQueueCb->addItem(QStringLiteral("%1\t\tAvail = %2").arg(it.key()).arg(it.value()), it.key());
}

void ParametricStudyDlg::fillParallelEnvironments() {
    QStringList names;
    try {
        paramStudyData->ppRun().availablePE(names);
    } catch (const Exception&) {
        // A failed query counts as an empty list, so the box then offers the blank entry alone.
        names.clear();
    }
    ui_->parallelEnvironmentCb->clear();
    // The blank entry allows choosing no environment. As the first item added after the clear it
    // also becomes the current one, which fires applyParallelEnvironment.
    ui_->parallelEnvironmentCb->addItem(QString());
    ui_->parallelEnvironmentCb->addItems(names);
}

void ParametricStudyDlg::loadFromData() {
    // This refers to the live object, not a copy, and slots fired by the setters below may write
    // to it; applySlurmScript, for one, sets useSlurmScript.
    const ParametricStudyRun& run = paramStudyData->ppRun();
    ui_->projectNameEdt->setText(run.projectName);
    ui_->jobNameEdt->setText(run.jobName);
    ui_->baseFileNameEdt->setText(run.baseFileName());
    ui_->workingDirEdt->setText(run.workingDir);
    ui_->fileConnectSymbolEdt->setText(run.fileConnectSymbol);
    ui_->noRealizationsSb->setValue(run.noRealizations);
    (run.useExistingFiles ? ui_->existingFilesRb : ui_->paramStudyFilesRb)->setChecked(true);
    // Slurm is always offered first; toggling it stores the choice and
    // lists the partitions.
    const bool wasSlurm = ui_->slurmScriptRb->isChecked();
    ui_->slurmScriptRb->setChecked(true);
    // A button that was checked already emits no toggled signal, so the slot is called directly.
    // In the other case setChecked has just run it.
    if (wasSlurm) applySlurmScript(true);
    const int threads = run.noProcesses, perNode = run.noProcsPerNode;
    ui_->noThreadsPerNodeSb->setValue(threads);
    ui_->noProcessesPerNodeSb->setValue(perNode);
    const int pe =
        ui_->parallelEnvironmentCb->findText(run.paralellEnvironment, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // findText returns -1 for a name that is not in the list, and the current entry then stays
    // selected.
    if (pe >= 0) ui_->parallelEnvironmentCb->setCurrentIndex(pe);
    ui_->maxRunTimeDsb->setValue(run.maxHoursRun);
    ui_->statusRefreshIntervalSb->setValue(run.statusRefreshInterval());
    // The array index is the accumulation mode number. storeToData uses an array in the same
    // order, and the two must agree or a saved mode would come back as another one.
    QRadioButton* modes[] = {ui_->accumNonDeterministicBt, ui_->accumDeterministicFloatQuadBt,
                             ui_->accumDeterministicInteger64Bt};
    // Guards the array access: a mode outside 0 to 2 leaves the radio buttons as they are.
    if (run.accMode() >= 0 && run.accMode() <= 2) modes[run.accMode()]->setChecked(true);
    ui_->xDomainPartition->setValue(run.doms[0]);
    ui_->yDomainPartition->setValue(run.doms[1]);
    ui_->zDomainPartition->setValue(run.doms[2]);
    ui_->useMpiChk->setChecked(run.useMpi);

    const PostProcess& post = paramStudyData->ppOutput().postProcess;
    // The dot in s.box binds tighter than .* so the member pointer is fetched first and then
    // applied to the form. The outer parentheses are needed because -> would otherwise bind to
    // s.box.
    for (const OutputSwitch& s : outputSwitches)
        ((*ui_).*s.box)->setChecked(post.*s.field);
    ui_->connectivityThresholdDsb->setValue(post.outputConnectivityThreshold);
    ui_->conductivityApertureCapDsb->setValue(post.apertureForConductivity);
    ui_->gridFileNameEdt->setText(post.gridFileName);
}

void ParametricStudyDlg::storeToData(ParametricStudyRun* run) {
    run->projectName = ui_->projectNameEdt->text();
    run->jobName = ui_->jobNameEdt->text();
    run->setBaseFileName(ui_->baseFileNameEdt->text());
    run->fileConnectSymbol = ui_->fileConnectSymbolEdt->text();
    run->workingDir = ui_->workingDirEdt->text();
    run->noRealizations = ui_->noRealizationsSb->value();
    run->useExistingFiles = ui_->existingFilesRb->isChecked();
    run->useSlurmScript = ui_->slurmScriptRb->isChecked();
    // The threads box goes to noProcesses and the processes box to noProcsPerNode, the same
    // pairing as in loadFromData. Changing it on one side alone would swap the two numbers at the
    // next load.
    run->noProcesses = ui_->noThreadsPerNodeSb->value();
    run->noProcsPerNode = ui_->noProcessesPerNodeSb->value();
    run->paralellEnvironment = ui_->parallelEnvironmentCb->currentText();
    run->maxHoursRun = ui_->maxRunTimeDsb->value();
    run->setStatusRefreshInterval(ui_->statusRefreshIntervalSb->value());
    // The index is -1 when no queue is listed; the run then keeps the queue name it had instead of
    // receiving an empty one.
    if (ui_->clusterQueueCb->currentIndex() >= 0) run->clusterQueue = ui_->clusterQueueCb->currentData().toString();
    const QRadioButton* modes[] = {ui_->accumNonDeterministicBt, ui_->accumDeterministicFloatQuadBt,
                                   ui_->accumDeterministicInteger64Bt};
    // Stores the position of the first checked button; if none is checked the mode stays
    // unchanged.
    for (int m = 0; m < 3; ++m)
        if (modes[m]->isChecked()) {
            run->setAccMode(m);
            break;
        }
    run->doms = {ui_->xDomainPartition->value(), ui_->yDomainPartition->value(), ui_->zDomainPartition->value()};
    run->useMpi = ui_->useMpiChk->isChecked();

    // The run settings go to the object passed in, but the output settings go to the study's own
    // post-processing record, whatever run was given.
    PostProcess& post = paramStudyData->ppOutput().postProcess;
    for (const OutputSwitch& s : outputSwitches)
        post.*s.field = ((*ui_).*s.box)->isChecked();
    post.outputConnectivityThreshold = ui_->connectivityThresholdDsb->value();
    post.apertureForConductivity = ui_->conductivityApertureCapDsb->value();
    post.gridFileName = ui_->gridFileNameEdt->text();
}

QStringList ParametricStudyDlg::selectedFilePaths() const {
    QStringList paths;
    // Takes every row in list order; the view's selection plays no part. Each row must hold an
    // item in column 0, since the pointer is used without a test.
    for (int r = 0; r < loadedFiles->rowCount(); ++r)
        paths << loadedFiles->item(r, 0)->text();
    return paths;
}

// simulationFiles has to be filled before this call. A count of 0 disables submitting and status
// checks, enables loading of log files and leaves the list empty.
void ParametricStudyDlg::showSimulationFiles(int count) {
    ui_->submitBt->setEnabled(count > 0);
    ui_->checkStatusBt->setEnabled(count > 0);
    ui_->loadlLogFilesBt->setEnabled(count == 0);
    ui_->logFilesCb->clear();
    // mid() stops at the end of the list, so a count larger than the list shows all of it.
    ui_->logFilesCb->addItems(simulationFiles.mid(0, count));
}

void ParametricStudyDlg::updateNodeCount() {
    // Keeps the divisor at 1 or more, so a spin box value of 0 cannot cause a division by zero.
    const int perNode = std::max(1, ui_->noProcessesPerNodeSb->value());
    // The three partition counts are multiplied first and the product is then divided as integers:
    // 4 * 2 * 1 domains with 2 processes per node give 4.
    ui_->noMPINodesSb->setValue(ui_->xDomainPartition->value() * ui_->yDomainPartition->value() *
                                ui_->zDomainPartition->value() / perNode);
}

// ---- control rules ----

void ParametricStudyDlg::enableResetForTab(int index) { ui_->resetBt->setEnabled(index == 0); }

void ParametricStudyDlg::applyClusterQueue(int) {
    // Reads the item data rather than the visible text, which also holds the count. With no
    // current item the data is empty, and so is the stored name.
    paramStudyData->ppRun().clusterQueue = ui_->clusterQueueCb->currentData().toString();
    fillParallelEnvironments();
}

void ParametricStudyDlg::applySlurmScript(bool on) {
    ui_->clusterQueueCb->setEnabled(!on);
    ui_->refreshBt->setEnabled(!on);
    ui_->label_10->setText(on ? QStringLiteral("Partition") : QStringLiteral("Parallel environment"));
    // Set before the list is refilled, because availablePE is asked on this same run object.
    paramStudyData->ppRun().useSlurmScript = on;
    fillParallelEnvironments();
}

void ParametricStudyDlg::applyParallelEnvironment(int) {
    const QString pe = ui_->parallelEnvironmentCb->currentText().trimmed();
    // Matches anywhere in the name and ignores case, so "Test_SkyLake" takes the skylake branch.
    auto has = [&pe](const char* name) { return pe.contains(QLatin1String(name), Qt::CaseInsensitive); };
    if (has("haswell") || has("cascadelake")) {
        // The range comes before the value because a spin box clips to its current range: coming
        // from skylake with its maximum of 36, setting 96 first would end at 36.
        ui_->noThreadsPerNodeSb->setRange(1, 96);
        ui_->noThreadsPerNodeSb->setValue(96);
    } else if (has("skylake")) {
        ui_->noThreadsPerNodeSb->setRange(1, 36);
        ui_->noThreadsPerNodeSb->setValue(36);
    } else {
        // No value is set here, so the thread count carries over: 36 chosen before stays 36.
        ui_->noThreadsPerNodeSb->setRange(1, 200);
    }
    ui_->noProcessesPerNodeSb->setRange(1, 4);
    // A change of environment puts the processes per node back to 1. The slot also runs when the
    // list is refilled and the current index changes.
    ui_->noProcessesPerNodeSb->setValue(1);
}

void ParametricStudyDlg::applyNoProcessesPerNode(int value) {
    // The value 3 is skipped in the direction of travel. Stepping up from 2 gives 3 and lands on
    // 4; stepping down from 4 gives 3 and lands on 2.
    if (value == 3) {
        // Without the blocker, setValue would call this slot again from inside itself.
        const QSignalBlocker block(ui_->noProcessesPerNodeSb);
        ui_->noProcessesPerNodeSb->setValue(lastProcessesPerNode < 3 ? 4 : 2);
    }
    // Read from the box instead of the argument, which may still be 3. The next step needs the
    // value that really stands there to tell up from down.
    lastProcessesPerNode = ui_->noProcessesPerNodeSb->value();
    updateNodeCount();
}

void ParametricStudyDlg::applyUseMpi(bool on) {
    ui_->mpiParametersGb->setEnabled(on);
    // The node count is computed by updateNodeCount, so its box stays disabled even while its
    // group is enabled.
    ui_->noMPINodesSb->setEnabled(false);
}

void ParametricStudyDlg::applyOutputMicrocrack(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(ui_->connectedCkb), static_cast<QWidget*>(ui_->proppedCkb),
                       static_cast<QWidget*>(ui_->useSubGridCkb)})
        w->setEnabled(on);
    // The threshold needs both switches. Turning microcracks on again with the sub-grid box
    // unchecked leaves it disabled.
    const bool threshold = on && ui_->useSubGridCkb->isChecked();
    ui_->connectivityThresholdLbl->setEnabled(threshold);
    ui_->connectivityThresholdDsb->setEnabled(threshold);
    // The aperture cap also depends on a box of the input form; without that form the group keeps
    // its present state.
    if (QWidget* form = GuiItem::inputForm())
        ui_->apertureCapGb->setEnabled(on && InputFormAccess::checked(form, "allowApertureChangeCbx"));
    ui_->outputMicrocracksUsingGridCbx->setEnabled(on);
    // The grid controls follow their own box as well, so switching microcracks off and on restores
    // them just when that box is checked.
    const bool grid = on && ui_->outputMicrocracksUsingGridCbx->isChecked();
    // The casts give the braced list one element type; mixed check box, line edit and button
    // pointers would not deduce to one.
    for (QWidget* w :
         {static_cast<QWidget*>(ui_->includeNaturalFracturesCbx), static_cast<QWidget*>(ui_->includeOpenFracturesCbx),
          static_cast<QWidget*>(ui_->gridFileNameEdt), static_cast<QWidget*>(ui_->gridBrowseBt)})
        w->setEnabled(grid);
}

// There is no test of the microcrack box here: the sub-grid box is disabled while that one is off,
// so a user's click implies it is on.
void ParametricStudyDlg::applyUseSubGrid(bool on) {
    ui_->connectivityThresholdLbl->setEnabled(on);
    ui_->connectivityThresholdDsb->setEnabled(on);
}

void ParametricStudyDlg::applyOutputMicrocracksUsingGrid(bool on) {
    // During loading this may enable the controls although microcracks are off. The constructor's
    // later call of applyOutputMicrocrack applies the combined rule.
    for (QWidget* w :
         {static_cast<QWidget*>(ui_->includeNaturalFracturesCbx), static_cast<QWidget*>(ui_->includeOpenFracturesCbx),
          static_cast<QWidget*>(ui_->gridFileNameEdt), static_cast<QWidget*>(ui_->gridBrowseBt)})
        w->setEnabled(on);
}

void ParametricStudyDlg::applyStatusRefreshInterval(int) {
    // The box holds seconds and QTimer takes milliseconds, so 15 becomes 15000. Calling start on a
    // running timer restarts it, and the wait begins anew.
    if (statusTimer) statusTimer->start(ui_->statusRefreshIntervalSb->value() * 1000);
}

void ParametricStudyDlg::chooseFile() {
    const QString folder =
        QFileDialog::getExistingDirectory(this, QStringLiteral("Open Directory"), ui_->workingDirEdt->text(),
                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled chooser returns an empty string, which must not replace the present folder.
    if (folder.isEmpty()) return;
    ui_->workingDirEdt->setText(folder);
    // Stored at once, without waiting for the dialog to close.
    paramStudyData->ppRun().workingDir = folder;
}

void ParametricStudyDlg::chooseGridFile() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open file"), ui_->gridFileNameEdt->text(),
                                                      QStringLiteral("Export grid (*.*)"));
    // Changes the box alone; the path reaches the study through storeToData. A cancelled chooser
    // leaves the text as it was.
    if (!file.isEmpty()) ui_->gridFileNameEdt->setText(file);
}

// These slots tie the buttons of the three editable tables to one GuiItem operation each. Rock,
// fluids and stress have no such slots, as their shared base overrides adding, cloning and
// deleting to do nothing.
void ParametricStudyDlg::addDfn() { runOn(paramDfnItems, &GuiItem::addRow); }
void ParametricStudyDlg::cloneDfn() { runOn(paramDfnItems, &GuiItem::cloneRows); }
void ParametricStudyDlg::deleteDfn() { runOn(paramDfnItems, &GuiItem::deleteRows); }
void ParametricStudyDlg::addStageDesign() { runOn(param0StageDesignItems, &GuiItem::addRow); }
void ParametricStudyDlg::cloneStageDesign() { runOn(param0StageDesignItems, &GuiItem::cloneRows); }
void ParametricStudyDlg::deleteStageDesign() { runOn(param0StageDesignItems, &GuiItem::deleteRows); }
void ParametricStudyDlg::addSimSeqDesign() { runOn(param0SimSequenceItems, &GuiItem::addRow); }
void ParametricStudyDlg::cloneSimSeqDesign() { runOn(param0SimSequenceItems, &GuiItem::cloneRows); }
void ParametricStudyDlg::deleteSimSeqDesign() { runOn(param0SimSequenceItems, &GuiItem::deleteRows); }

// ---- Reset, Close ----

void ParametricStudyDlg::resetValues() {
    // Comes before the refresh, since the controllers take their rows from the study's lists and
    // would otherwise show the old records.
    paramStudyData->reset();
    for (GuiItem* c : controllers())
        runOn(c, &GuiItem::refresh);
    // With the file list emptied, the buttons go back to the state they have when the dialog
    // opens, the same as showSimulationFiles gives for a count of 0.
    simulationFiles.clear();
    ui_->submitBt->setEnabled(false);
    ui_->checkStatusBt->setEnabled(false);
    ui_->loadlLogFilesBt->setEnabled(true);
    ui_->logFilesCb->clear();
}

void ParametricStudyDlg::closeDialog() {
    // Saves the form before accept() ends the dialog, so the controls without a storing slot of
    // their own reach the study here.
    storeToData(&paramStudyData->ppRun());
    accept();
}
