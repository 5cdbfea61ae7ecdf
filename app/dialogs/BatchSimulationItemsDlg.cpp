/*
 * Runs a batch of simulation steps from a modeless dialog and lets the user edit the list. The
 * table belongs to a controller: the list buttons are forwarded to it, and its count signal comes
 * back to bound the move-to position. Typed folder and base names stay in the edit fields until
 * execute or finish copies them to the batch. A run is a plain loop that hands each pending step
 * out through executeBatchItem and watches stopRequested_, which the receiver and the Stop button
 * can both raise. An empty status text marks a step as pending.
 */
#include "BatchSimulationItemsDlg.h"

#include "BatchDepletionWorkflowDlg.h"
#include "BatchSimulationGuiItem.h"
#include "RunModelDlg.h"

#include "ui_BatchSimulationItemsDlg.h"

#include "study/BatchSimulation.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QResizeEvent>

#include <algorithm>

using morvellattice::BatchSimulationData;

// The icons are compiled into this static library: registered at first use
// (outside any namespace, as the resource's function is global).
static void initDialogResources() { Q_INIT_RESOURCE(dialogs); }

BatchSimulationItemsDlg::BatchSimulationItemsDlg(morvellattice::ModelData* model, morvellattice::BatchSimulation* batch,
                                                 bool fieldUnits, bool matrixFlow, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::BatchSimulationItemsDlgClass>()), model_(model), batch_(batch),
      fieldUnits_(fieldUnits) {
    initDialogResources();
    ui_->setupUi(this);
    connect(ui_->browseBt, &QPushButton::clicked, this, &BatchSimulationItemsDlg::browseFolder);
    connect(ui_->stopBt, &QPushButton::clicked, this, &BatchSimulationItemsDlg::requestStop);
    connect(ui_->resetBt, &QPushButton::clicked, this, &BatchSimulationItemsDlg::resetItems);
    connect(ui_->okButton_2, &QPushButton::clicked, this, &BatchSimulationItemsDlg::finish);
    connect(ui_->cloneBt_2, &QPushButton::clicked, this, &BatchSimulationItemsDlg::cloneItems);
    connect(ui_->deleteBt_2, &QPushButton::clicked, this, &BatchSimulationItemsDlg::deleteItems);
    connect(ui_->addBt_2, &QPushButton::clicked, this, &BatchSimulationItemsDlg::addItem);
    connect(ui_->executeBt, &QPushButton::clicked, this, &BatchSimulationItemsDlg::execute);
    connect(ui_->batchItemUpBt, &QPushButton::clicked, this, &BatchSimulationItemsDlg::moveBatchItemUp);
    connect(ui_->batchItemDownBt, &QPushButton::clicked, this, &BatchSimulationItemsDlg::moveBatchItemDown);
    connect(ui_->durationBt, &QPushButton::clicked, this, &BatchSimulationItemsDlg::showTaskDuration);
    connect(ui_->moveToBt, &QPushButton::clicked, this, &BatchSimulationItemsDlg::moveItemsTo);
    connect(ui_->depletionWorkFlowBt, &QPushButton::clicked, this, &BatchSimulationItemsDlg::editDepletionWorkflow);
    // The dialog is the controller's QObject parent, so Qt deletes it with the dialog and the raw
    // pointer needs no delete.
    controller_ = new BatchSimulationGuiItem(model, batch, fieldUnits, matrixFlow, this);
    connect(ui_->batchSimulationTableView, &QTableView::doubleClicked, controller_, &BatchSimulationGuiItem::editRow);
    controller_->setupTable(ui_->batchSimulationTableView);
    controller_->populate();
    connect(controller_, &BatchSimulationGuiItem::noOfItemChanged, this, &BatchSimulationItemsDlg::setMoveToMaximum);
    // The count signal is connected only after populate, so the starting maximum is set by hand
    // here.
    setMoveToMaximum(batch_ ? int(batch_->items.size()) : 0);
}

BatchSimulationItemsDlg::~BatchSimulationItemsDlg() = default;

void BatchSimulationItemsDlg::prepare(bool fieldUnits, bool matrixFlow, const QString& currentFileName) {
    // A folder that is already set, by the user or by the dataset, is left alone together with its
    // base name.
    if (batch_ && deriveSavedFiles_ && batch_->savedFilesDirectory.isEmpty()) {
        // For "/data/run.xml" the stem is "/data/run", the folder "/data/run_batch" and the base
        // name "run_". The match is case sensitive, and a name without ".xml" derives nothing.
        const int xml = currentFileName.lastIndexOf(QLatin1String(".xml"), -1, Qt::CaseSensitive);
        if (xml >= 0) {
            const QString stem = currentFileName.left(xml);
            batch_->savedFilesDirectory = stem + QStringLiteral("_batch");
            const int slash = stem.lastIndexOf(QLatin1Char('/'));
            if (slash >= 0) batch_->savedFilesBaseName = stem.mid(slash + 1) + QLatin1Char('_');
        }
    }
    // Cleared even when nothing was derived, so a folder the user blanks on purpose is not filled
    // in again at the next showing. Only refreshSteps arms it again.
    deriveSavedFiles_ = false;
    currentFileName_ = currentFileName;
    fieldUnits_ = fieldUnits;
    controller_->dialogFieldUnits = fieldUnits;
    controller_->matrixFlow = matrixFlow;
    if (batch_) {
        ui_->dirNameEdt->setText(batch_->savedFilesDirectory);
        ui_->baseNameEdt->setText(batch_->savedFilesBaseName);
    }
}

void BatchSimulationItemsDlg::refreshSteps() {
    controller_->refresh();
    stepsReloaded();
    // The batch may now belong to another dataset, so the next prepare may derive its names
    // afresh.
    deriveSavedFiles_ = true;
}

void BatchSimulationItemsDlg::reloadAndShow() {
    controller_->reloadRows();
    stepsReloaded();
    raise();
    // Also brings back a dialog that was hidden or minimised, which raise alone would not do.
    showNormal();
}

void BatchSimulationItemsDlg::onSimulationStatusChanged() { controller_->updateStatusRows(); }

void BatchSimulationItemsDlg::onBatchStatus(const QStringList& lines) {
    if (lines.isEmpty()) return;
    // The newline comes first, so the lines "a" and "b" append as "\na\nb" and the log is left
    // without a trailing newline.
    appendLog(QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
}

// Lowering the maximum also pulls the current value down: with 5 entered and a count of 3, the box
// shows 3.
void BatchSimulationItemsDlg::setMoveToMaximum(int count) { ui_->moveToSb->setMaximum(count); }

// A rebuild from a batch changed elsewhere emits no count: the target
// position's maximum follows it here.
void BatchSimulationItemsDlg::stepsReloaded() { setMoveToMaximum(batch_ ? int(batch_->items.size()) : 0); }

// The text is joined on as it is, with no line break added, so callers bring their own.
void BatchSimulationItemsDlg::appendLog(const QString& text) {
    ui_->resultsEdt->setPlainText(ui_->resultsEdt->toPlainText() + text);
}

void BatchSimulationItemsDlg::storeNames() {
    if (!batch_) return;
    batch_->savedFilesDirectory = ui_->dirNameEdt->text();
    batch_->savedFilesBaseName = ui_->baseNameEdt->text();
}

// Stop is enabled exactly when the others are not. Add, delete and clone would change the list
// that execute is walking by index, and Execute would start a second walk inside the first.
void BatchSimulationItemsDlg::setRunning(bool running) {
    ui_->stopBt->setEnabled(running);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->executeBt, ui_->resetBt, ui_->addBt_2, ui_->deleteBt_2, ui_->cloneBt_2})
        w->setEnabled(!running);
}

QString BatchSimulationItemsDlg::resolvedFolder(const QString& folder, const QString& currentFileName) {
    // No folder typed: the dataset's own, never the file system's root (an
    // empty folder joined with "/" + name) nor the process's current one.
    if (folder.isEmpty())
        return currentFileName.isEmpty() ? QString() : QFileInfo(currentFileName).absoluteDir().absolutePath();
    if (QDir::isAbsolutePath(folder) || currentFileName.isEmpty()) return folder;
    // With the dataset "/data/run.xml", the folder "out" gives "/data/out" and "../out" gives
    // "/out", as cleanPath removes the dots.
    return QDir::cleanPath(QFileInfo(currentFileName).absoluteDir().filePath(folder));
}

// The folder comes first, so it may already have been created when the flow type check refuses the
// run. An empty resolved folder skips the folder check.
QString BatchSimulationItemsDlg::checkBeforeRun() {
    const QString dir = batch_ ? resolvedFolder(batch_->savedFilesDirectory, currentFileName_) : QString();
    if (!dir.isEmpty() && !QDir(dir).exists() && !QDir().mkpath(dir))
        return tr("Batch simulation failed, unable to create directory  '%1'").arg(dir);
    // One step with fluidFlowType 1 is enough to ask RunModelDlg, and its answer then holds for
    // the whole batch. Steps that would be skipped count too.
    const bool simplified = batch_ && std::any_of(batch_->items.begin(), batch_->items.end(),
                                                  [](const BatchSimulationData& s) { return s.fluidFlowType == 1; });
    return simplified ? RunModelDlg::simplifiedRegimeRefusal(model_) : QString();
}

void BatchSimulationItemsDlg::execute() {
    if (!batch_) return;
    // Must come before the checks, which read the folder from the batch and not from the edit
    // field.
    storeNames();
    const QString refusal = checkBeforeRun();
    if (!refusal.isEmpty()) {
        QMessageBox::warning(nullptr, tr("Error"), refusal, QMessageBox::Ok);
        return;
    }
    // A stop left over from an earlier run would otherwise end this one after its first step.
    stopRequested_ = false;
    setRunning(true);
    // the list is read again at every position: a step may change the batch
    for (size_t i = 0; i < batch_->items.size(); ++i) {
        BatchSimulationData& step = batch_->items[i];
        // Any status text counts, whatever it says. The replacement is not empty either, so the
        // step is skipped in later runs as well until resetItems clears it.
        if (!step.status.isEmpty()) {
            step.status = QStringLiteral("STEP SKIPPED");
            continue;
        }
        if (stopRequested_) continue;
        // A step without a description is named by its position counted from 1, so the first one
        // logs as '1'.
        const QString name = step.description.isEmpty() ? QString::number(i + 1) : step.description;
        appendLog(QStringLiteral("PROCESSING STEP '%1'\n").arg(name));
        // Both arguments are references: the receiver works on the batch's own step and can raise
        // the flag directly. If it changes the list, step may dangle, so nothing after this line
        // may use it.
        emit executeBatchItem(step, stopRequested_);
        if (stopRequested_) break;
    }
    if (stopRequested_) appendLog(QStringLiteral("\n Aborted by user or error on the configuration"));
    setRunning(false);
    // The run has changed status texts and perhaps the number of steps, so both the rows and the
    // move-to maximum are renewed.
    controller_->reloadRows();
    stepsReloaded();
}

// The loop ends once the current step returns; the signal is for whoever is running that step. A
// click gets here during a run only if the step lets events through, because execute does not
// return in between.
void BatchSimulationItemsDlg::requestStop() {
    stopRequested_ = true;
    emit stopSimulation();
}

// Makes every step pending again, not just the selected ones. The number of steps stays the same,
// so the move-to maximum needs no update.
void BatchSimulationItemsDlg::resetItems() {
    if (batch_)
        for (BatchSimulationData& s : batch_->items) {
            s.status.clear();
            s.startTime.clear();
            s.endTime.clear();
        }
    ui_->resultsEdt->clear();
    controller_->reloadRows();
}

void BatchSimulationItemsDlg::browseFolder() {
    if (!batch_) return;
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Open Directory"), batch_->savedFilesDirectory,
                                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // A cancelled chooser returns an empty string, and the batch then keeps its folder.
    if (!dir.isEmpty()) batch_->savedFilesDirectory = dir;
    ui_->dirNameEdt->setText(batch_->savedFilesDirectory);
}

void BatchSimulationItemsDlg::finish() {
    accept();
    storeNames();
    // Sent last, so that its receivers find the typed names in the batch.
    emit batchSimulationDone();
}

// These forwarders do not touch the move-to maximum, since the controller reports a changed count
// through noOfItemChanged.
void BatchSimulationItemsDlg::addItem() { controller_->addRow(); }
void BatchSimulationItemsDlg::cloneItems() { controller_->cloneRows(); }
void BatchSimulationItemsDlg::deleteItems() { controller_->deleteRows(); }
void BatchSimulationItemsDlg::moveBatchItemUp() { controller_->moveUp(); }
void BatchSimulationItemsDlg::moveBatchItemDown() { controller_->moveDown(); }
void BatchSimulationItemsDlg::showTaskDuration() { controller_->showTaskDuration(); }
void BatchSimulationItemsDlg::moveItemsTo() { controller_->moveItemsTo(ui_->moveToSb->value()); }

void BatchSimulationItemsDlg::editDepletionWorkflow() {
    BatchDepletionWorkflowDlg dialog(fieldUnits_, model_, batch_, nullptr);
    // Only an accepted workflow calls for new rows; after a cancel the table stays as it is.
    if (dialog.exec() != QDialog::Accepted) return;
    controller_->reloadRows();
    stepsReloaded();
}

void BatchSimulationItemsDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The table and the log follow the dialog's width less 10 pixels and keep their heights: a
    // width of 900 gives 890.
    const int width = event->size().width() - 10;
    ui_->batchSimulationTableView->resize(width, ui_->batchSimulationTableView->height());
    ui_->resultsEdt->resize(width, ui_->resultsEdt->height());
}
