#pragma once
// The table controller of a batch's steps: one row per step in batch order
// (18 read-only columns: name, save state, run status with its start and end,
// run time, physics, and the step's reset switches), the same headers in both
// unit systems. Adding and editing a step run the step dialog
// BatchSimulationDlg: a new step starts from the model's pressures,
// resolution domains, reference point, time step, sampling interval and box;
// an edit works on a copy that replaces the step only when the dialog is
// saved. Delete and clone work on the selected rows; a single step moves up
// or down, a block of steps (from the first to the last selected) moves
// before another position; the duration runs from the first selected step's
// start to the last one's end. noOfItemChanged reports every change of the
// number of steps.

#include "GuiItem.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class QStandardItem;
class QStandardItemModel;

namespace morvellattice {
class BatchSimulation;
class BatchSimulationData;
} // namespace morvellattice

class BatchSimulationGuiItem : public QObject, public GuiItem {
    Q_OBJECT

public:
    BatchSimulationGuiItem(morvellattice::ModelData* model, morvellattice::BatchSimulation* batch, bool fieldUnits,
                           bool matrixFlow, QObject* parent = nullptr);

    void setupTable(QWidget* view) override;
    void populate() override;
    void addRow() override;
    void deleteRows() override;
    void cloneRows() override;

    static QList<QStandardItem*> buildRow(const morvellattice::BatchSimulationData& step);
    // Both rebuild every row from the batch.
    void updateStatusRows();
    void reloadRows();

    // The lowest selected step swaps with its neighbour.
    void moveUp();
    void moveDown();
    // The steps from the lowest to the highest selected row go, in order,
    // before the step at position (1-based) among the others; past the last
    // of them: to the end.
    void moveItemsTo(int position);
    // Minutes from the first selected step's start to the last one's end.
    void showTaskDuration();
    // The batch run's stamps ("Tue January 5, 21 10:3:7 pm", the end without
    // the blank after the comma) in local time, the year as written; invalid
    // (after a warning) when the text does not read.
    static QDateTime parseDateTime(const QString& text);

    // A new step pre-filled from the model, as the step dialog opens it.
    morvellattice::BatchSimulationData newStep() const;

    // Handed to the step dialog; the owner sets both each time it opens.
    // setFieldUnits changes only the base flag (the table shows no unit).
    bool dialogFieldUnits;
    bool matrixFlow;

public slots:
    void editRow(const QModelIndex& idx) override;

signals:
    void noOfItemChanged(int count);

private:
    QStandardItemModel* items() const;
    int stepCount() const;
    // Selected rows that hold a step, ascending.
    QList<int> selectedSteps() const;
    // Makes row current and adds it, as a whole row, to the selection.
    void selectRow(int row);

    morvellattice::BatchSimulation* batch_;
};
