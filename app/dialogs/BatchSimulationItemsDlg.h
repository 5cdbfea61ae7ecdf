#pragma once
// "Batch Simulation Steps": the modeless dialog over the batch's steps and
// the folder their saved datasets go to. Execute runs the steps in order,
// each through the executeBatchItem signal (connected directly by the model
// manager, which runs the step and may raise the stop flag), marks steps
// that already carry a status "STEP SKIPPED", and keeps the batch log.
// Close only hides it.

#include <QDialog>
#include <QStringList>

#include <memory>

class BatchSimulationGuiItem;

namespace morvellattice {
class BatchSimulation;
class BatchSimulationData;
class ModelData;
} // namespace morvellattice
namespace Ui {
class BatchSimulationItemsDlgClass;
}

class BatchSimulationItemsDlg : public QDialog {
    Q_OBJECT

public:
    BatchSimulationItemsDlg(morvellattice::ModelData* model, morvellattice::BatchSimulation* batch, bool fieldUnits,
                            bool matrixFlow, QWidget* parent = nullptr);
    ~BatchSimulationItemsDlg() override;

    // Before every showing: derives the saved-files folder and base name
    // from the current dataset once (when no folder is set yet) and shows
    // them.
    void prepare(bool fieldUnits, bool matrixFlow, const QString& currentFileName);
    // After the batch changed underneath.
    void refreshSteps();
    void reloadAndShow();

    BatchSimulationGuiItem* controller() const { return controller_; }
    bool stopRequested() const { return stopRequested_; }

    // Execute's checks before anything runs: the warning text, empty when
    // the steps may run. Creates a missing saved-files folder.
    QString checkBeforeRun();
    // The saved-files folder the steps use: a relative one below the folder
    // of the current dataset (as is when there is none); none typed, the
    // dataset's folder (empty when the dataset has no file).
    static QString resolvedFolder(const QString& folder, const QString& currentFileName);

signals:
    void batchSimulationDone();
    // Runs one step; the receiver raises stopRequested to end the batch.
    void executeBatchItem(morvellattice::BatchSimulationData& step, bool& stopRequested);
    void stopSimulation();

public slots:
    void onSimulationStatusChanged();
    void onBatchStatus(const QStringList& lines);
    void setMoveToMaximum(int count);

private:
    void browseFolder();
    void requestStop();
    void resetItems();
    void finish();
    void cloneItems();
    void deleteItems();
    void addItem();
    void execute();
    void moveBatchItemUp();
    void moveBatchItemDown();
    void showTaskDuration();
    void moveItemsTo();
    void editDepletionWorkflow();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void storeNames();
    void stepsReloaded();
    void appendLog(const QString& text);
    void setRunning(bool running);

    std::unique_ptr<Ui::BatchSimulationItemsDlgClass> ui_;
    morvellattice::ModelData* model_;
    morvellattice::BatchSimulation* batch_;
    BatchSimulationGuiItem* controller_;
    bool stopRequested_ = false;
    bool deriveSavedFiles_ = true;
    QString currentFileName_;
    bool fieldUnits_;
};
