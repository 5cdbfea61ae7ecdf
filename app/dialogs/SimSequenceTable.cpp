/*
 * Keeps a list of simulation sequences and the rows of a table in step. The list belongs to the
 * subclass and is fetched through sequences() in each operation, because it may be null. Adding
 * and editing hand two callbacks to the GuiItem helpers, one running the dialog and one building
 * the row. Row r has to show element r of the list, since editing and moving use the row number as
 * the list index.
 */
#include "SimSequenceTable.h"

#include "InjectionSequenceItem.h"
#include "SimSequenceDlg.h"
#include "SimSequenceSelectionDlg.h"

#include "dialogs/NoLatticeModel.h"

#include "model/ModelData.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

#include <utility>

void SimSequenceTable::setHeaders() {
    const auto tr = [](const char* text) { return QCoreApplication::translate("SimSequenceTable", text); };
    // The labels are appended, so a second call would leave ten of them for five columns; their
    // order has to match the cells in buildRow.
    headerLabels << QStringList{tr("Name"), tr("Pumping Time"), tr("VAR"), tr("Equi. Ph (2)"), tr("Equi. Ph (4)")};
}

QList<QStandardItem*> SimSequenceTable::buildRow(const morvellattice::SimSequence& sequence) const {
    const auto yesNo = [](bool on) { return cell(on ? QStringLiteral("Yes") : QStringLiteral("No")); };
    // A sequence named 3 whose first entry gives the names A and B is shown as "3-A,B"; one
    // without entries is shown as "3-".
    QString name = sequence.name + QLatin1Char('-');
    if (!sequence.injectionSequences.isEmpty())
        name += wellStageNames(sequence.injectionSequences.first()).join(QLatin1Char(','));
    // The time is worked out from the entries whenever a row is built, so a row has to be rebuilt
    // after its sequence changes.
    const double pumpingTime = injectionPhaseEnd(sequence.injectionSequences);
    return {cell(name), cell(QString::number(pumpingTime, 'f', 6)), yesNo(sequence.resolutionGroupActive),
            yesNo(sequence.equilibrateActivePhase2), yesNo(sequence.equilibrateActivePhase4)};
}

void SimSequenceTable::enableMoveButtons(bool needSequences) {
    const QVector<morvellattice::SimSequence>* list = sequences();
    // Without needSequences the list plays no part, and even a null list leaves the buttons
    // enabled while there is no lattice model.
    const bool enable = morvellattice::noLatticeModel() && (!needSequences || (list && !list->isEmpty()));
    if (moveUpButton) moveUpButton->setEnabled(enable);
    if (moveDownButton) moveDownButton->setEnabled(enable);
}

void SimSequenceTable::appendSequenceRows() {
    if (const QVector<morvellattice::SimSequence>* list = sequences())
        for (const morvellattice::SimSequence& sequence : *list)
            appendRow(buildRow(sequence));
    enableMoveButtons();
}

bool SimSequenceTable::addSequence(bool dialogFieldUnits) {
    QVector<morvellattice::SimSequence>* list = sequences();
    if (!list || !modelData) return false;
    morvellattice::SimSequence sequence;
    SimSequenceSelectionDlg selection(modelData, &sequence, nullptr);
    // The result is not looked at: after Cancel the sequence keeps its defaults and the editing
    // dialog still opens.
    selection.exec();
    // The name and the resolution domains are set after the selection, because the chosen entry is
    // copied whole and would overwrite them. With three sequences in the list the new one is named
    // 4.
    sequence.name = QString::number(list->size() + 1);
    sequence.batchResolutionSpecifications = modelData->resolutionSpecifications;
    if (!appendIfAccepted(*list, sequence, sequenceDialog(dialogFieldUnits), rowBuilder())) return false;
    enableMoveButtons(false);
    return true;
}

bool SimSequenceTable::editSequence(const QModelIndex& idx, bool dialogFieldUnits) {
    QVector<morvellattice::SimSequence>* list = sequences();
    return list && replaceIfAccepted(*list, idx.row(), sequenceDialog(dialogFieldUnits), rowBuilder());
}

std::function<bool(morvellattice::SimSequence&)> SimSequenceTable::sequenceDialog(bool dialogFieldUnits) {
    // The callback holds this, so it must not outlive the table. The lattice-model condition is
    // read when the dialog opens, not when the callback is made.
    return [this, dialogFieldUnits](morvellattice::SimSequence& sequence) {
        SimSequenceDlg dialog(morvellattice::noLatticeModel(), dialogFieldUnits, modelData, &sequence, tableView);
        return dialog.exec() == QDialog::Accepted;
    };
}

std::function<QList<QStandardItem*>(const morvellattice::SimSequence&)> SimSequenceTable::rowBuilder() const {
    return [this](const morvellattice::SimSequence& s) { return buildRow(s); };
}

bool SimSequenceTable::eraseSelectedSequences() {
    QVector<morvellattice::SimSequence>* list = sequences();
    if (!list) return false;
    // Read before erasing, since the selected rows are gone afterwards.
    const bool any = !selectedRows().isEmpty();
    eraseSelected(*list, [](int) {});
    enableMoveButtons();
    return any;
}

// The empty adjuster leaves each copy as it is, name included.
void SimSequenceTable::cloneSelectedSequences() {
    if (QVector<morvellattice::SimSequence>* list = sequences())
        appendCopiesOfSelected(*list, rowBuilder(), [](auto&) {});
}

bool SimSequenceTable::moveSelected(int step, const QString& title, const QString& text) {
    // Only the selected row with the greatest number moves: with rows 1 and 4 selected and step
    // -1, row 4 changes place with row 3.
    const QList<int> rows = selectedRowsDescending();
    if (rows.isEmpty()) {
        QMessageBox::warning(nullptr, title, text);
        return false;
    }
    QVector<morvellattice::SimSequence>* list = sequences();
    const int r = rows.first();
    const int to = r + step;
    // A move past either end, such as row 0 with step -1, returns false without a warning.
    if (!list || r >= list->size() || to < 0 || to >= list->size()) return false;
    // The list is swapped first, because the rows below are built from its new order.
    std::swap((*list)[r], (*list)[to]);
    auto* items = qobject_cast<QStandardItemModel*>(tableView->model());
    if (step < 0) {
        // The moved row goes in above its neighbour, which thereby moves down.
        removeRow(r);
        items->insertRow(to, buildRow((*list)[to]));
    } else {
        replaceRow(r, buildRow((*list)[r]));
        replaceRow(to, buildRow((*list)[to]));
    }
    // Moving up inserts a new row, which starts unselected, so the selection is set here. These
    // flags add to the selection and do not clear other selected rows.
    tableView->selectionModel()->select(
        items->index(to, 0), QItemSelectionModel::Select | QItemSelectionModel::Current | QItemSelectionModel::Rows);
    return true;
}
