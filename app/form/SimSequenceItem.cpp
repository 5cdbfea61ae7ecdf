#include "SimSequenceItem.h"

#include "HfGui.h"

#include "model/ModelData.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTableView>
#include <QWidget>

#include <algorithm>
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
    double pumpingTime = 0.0;
    if (!sequence.injectionSequences.isEmpty()) {
        // Distinct "well-stage" texts, in first-seen order.
        QStringList stages;
        for (const auto& wellStage : sequence.injectionSequences.first().wellStages) {
            const QString text = wellStage.first + QLatin1Char('-') + wellStage.second;
            if (!stages.contains(text)) stages << text;
        }
        if (stages.isEmpty()) stages << QStringLiteral("No well-stage defined");
        name += stages.join(QLatin1Char(','));
    }
    for (const morvellattice::InjectionSequence& injection : sequence.injectionSequences)
        pumpingTime = std::max(pumpingTime, injection.startTime + injection.pumpingTime);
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
