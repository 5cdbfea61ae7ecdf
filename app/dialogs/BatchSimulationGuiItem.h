#pragma once
// The table controller of a batch's steps: one row per step (name, run
// time, physics, status, start and end), rebuilt from the batch on every
// change, and the operations on the selected rows: delete, clone, move up,
// move down, move before a given step, and their total wall-clock duration.
// Adding and editing a step run the step dialog BatchSimulationDlg: a new
// step starts from the model's pressures, resolution domains, reference
// point, time step, sampling interval and box; an edit works on a copy that
// replaces the step only when the dialog is saved.

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class QModelIndex;
class QStandardItem;
class QStandardItemModel;
class QTableView;

namespace morvellattice {
class BatchSimulation;
class BatchSimulationData;
class ModelData;
} // namespace morvellattice

class BatchSimulationGuiItem : public QObject {
    Q_OBJECT

public:
    BatchSimulationGuiItem(morvellattice::ModelData* model, morvellattice::BatchSimulation* batch, bool fieldUnits,
                           bool matrixFlow, QObject* parent = nullptr);

    void setFieldUnits(bool on) { fieldUnits_ = on; }
    void setMatrixFlow(bool on) { matrixFlow_ = on; }
    bool fieldUnits() const { return fieldUnits_; }
    bool matrixFlow() const { return matrixFlow_; }

    // Keeps the view, gives it the item model and fills it.
    void setupTable(QTableView* view);
    QTableView* view() const { return view_; }
    QStandardItemModel* itemModel() const { return model_; }

    void reloadRows();
    void refresh() { reloadRows(); }
    // A new step pre-filled from the model (newStep()) in the step dialog;
    // appended when the dialog is saved.
    void add();
    morvellattice::BatchSimulationData newStep() const;
    void deleteSelected();
    void cloneSelected();
    void moveUp();
    void moveDown();
    // Moves the selected steps, in order, before step target (1-based; past
    // the end: to the end).
    void moveItemsTo(int target);
    // The wall-clock minutes between a step's start and end (the batch run's stamps or ISO dates), 0
    // when either is missing.
    static double durationMinutes(const morvellattice::BatchSimulationData& step);
    void showTaskDuration();

    // Selected step positions, ascending.
    std::vector<int> selectedRows() const;

public slots:
    void editRow(const QModelIndex& index);

signals:
    void noOfItemChanged(int count);

private:
    void select(const std::vector<int>& rows);
    static QList<QStandardItem*> buildRow(const morvellattice::BatchSimulationData& s);

    morvellattice::ModelData* modelData_;
    morvellattice::BatchSimulation* batch_;
    bool fieldUnits_;
    bool matrixFlow_;
    QTableView* view_ = nullptr;
    QStandardItemModel* model_ = nullptr;
};
