#include "SimSequenceItem.h"

#include "HfGui.h"

#include "dialogs/InjectionSequenceItem.h"
#include "dialogs/SimSequenceDlg.h"
#include "dialogs/SimSequenceSelectionDlg.h"

#include "model/ModelData.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

#include <utility>

SimSequenceItem::~SimSequenceItem() {
    if (modified) emit simSequencePropertyChanged();
}

void SimSequenceItem::setupTable(QWidget* view) {
    headerLabels << QStringList{tr("Name"), tr("Pumping Time"), tr("VAR"), tr("Equi. Ph (2)"), tr("Equi. Ph (4)")};
    GuiItem::setupTable(view);
    setColumnWidths({140, 110, 60, 100, 100});
}

QList<QStandardItem*> SimSequenceItem::buildRow(const morvellattice::SimSequence& sequence) const {
    const auto yesNo = [](bool on) { return cell(on ? QStringLiteral("Yes") : QStringLiteral("No")); };
    QString name = sequence.name + QLatin1Char('-');
    if (!sequence.injectionSequences.isEmpty())
        name += wellStageNames(sequence.injectionSequences.first()).join(QLatin1Char(','));
    const double pumpingTime = injectionPhaseEnd(sequence.injectionSequences);
    return {cell(name), cell(QString::number(pumpingTime, 'f', 6)), yesNo(sequence.resolutionGroupActive),
            yesNo(sequence.equilibrateActivePhase2), yesNo(sequence.equilibrateActivePhase4)};
}

void SimSequenceItem::enableMoveButtons() {
    const bool enable = HfGui::noLatticeModel() && modelData && !modelData->simSequences.isEmpty();
    if (moveUpButton) moveUpButton->setEnabled(enable);
    if (moveDownButton) moveDownButton->setEnabled(enable);
}

void SimSequenceItem::populate() {
    if (!modelData) return;
    enableMoveButtons();
    for (const morvellattice::SimSequence& sequence : modelData->simSequences)
        appendRow(buildRow(sequence));
}

void SimSequenceItem::addRow() {
    if (!modelData) return;
    morvellattice::SimSequence sequence;
    SimSequenceSelectionDlg selection(modelData, &sequence, nullptr);
    selection.exec();
    sequence.name = QString::number(modelData->simSequences.size() + 1);
    sequence.batchResolutionSpecifications = modelData->resolutionSpecifications;
    SimSequenceDlg dialog(HfGui::noLatticeModel(), modelData->useFieldUnits, modelData, &sequence, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    modelData->simSequences.push_back(sequence);
    modified = true;
    appendRow(buildRow(sequence));
    const bool enable = HfGui::noLatticeModel();
    if (moveUpButton) moveUpButton->setEnabled(enable);
    if (moveDownButton) moveDownButton->setEnabled(enable);
}

// The dialog reports its save to the form itself. Its captions follow the
// model's unit system, in which the sequence's times are held (the form
// makes this table with SI headers).
void SimSequenceItem::editRow(const QModelIndex& idx) {
    if (!modelData || !idx.isValid() || idx.row() >= modelData->simSequences.size()) return;
    morvellattice::SimSequence sequence = modelData->simSequences[idx.row()];
    SimSequenceDlg dialog(HfGui::noLatticeModel(), modelData->useFieldUnits, modelData, &sequence, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    modelData->simSequences[idx.row()] = sequence;
    replaceRow(idx.row(), buildRow(sequence));
    modified = true;
}

void SimSequenceItem::deleteRows() {
    if (!modelData) return;
    if (!selectedRows().isEmpty()) modified = true;
    eraseSelected(modelData->simSequences, [](int) {});
    enableMoveButtons();
    reportChange();
}

void SimSequenceItem::cloneRows() {
    if (!modelData) return;
    appendCopiesOfSelected(
        modelData->simSequences, [this](const morvellattice::SimSequence& s) { return buildRow(s); }, [](auto&) {});
    reportChange();
}

void SimSequenceItem::moveUp() {
    const QList<int> rows = selectedRowsDescending();
    if (rows.isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Move item up"),
                             QStringLiteral("Please select a 'Simulation Sequence' item to move up"));
        return;
    }
    const int r = rows.first();
    if (r == 0 || !modelData || r >= modelData->simSequences.size()) return;
    std::swap(modelData->simSequences[r - 1], modelData->simSequences[r]);
    modified = true;
    // The moved row goes in above its neighbour, which thereby moves down.
    removeRow(r);
    auto* items = qobject_cast<QStandardItemModel*>(tableView->model());
    items->insertRow(r - 1, buildRow(modelData->simSequences[r - 1]));
    tableView->selectionModel()->select(
        items->index(r - 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Current | QItemSelectionModel::Rows);
}

void SimSequenceItem::moveDown() {
    const QList<int> rows = selectedRowsDescending();
    if (rows.isEmpty()) {
        QMessageBox::warning(nullptr, QStringLiteral("Move item down"),
                             QStringLiteral("Please select a 'Simulation Sequence' item to move down"));
        return;
    }
    const int r = rows.first();
    if (!modelData || r + 1 >= modelData->simSequences.size()) return;
    std::swap(modelData->simSequences[r], modelData->simSequences[r + 1]);
    modified = true;
    replaceRow(r, buildRow(modelData->simSequences[r]));
    replaceRow(r + 1, buildRow(modelData->simSequences[r + 1]));
    tableView->selectionModel()->select(tableView->model()->index(r + 1, 0), QItemSelectionModel::Select |
                                                                                 QItemSelectionModel::Current |
                                                                                 QItemSelectionModel::Rows);
}
