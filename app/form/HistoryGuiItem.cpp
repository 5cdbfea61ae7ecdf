/*
 * Keeps the history table in step with modelData->histories, where a table row and its vector
 * index are the same number. The dialog or the base-class helpers change the vector, and buildRow
 * then supplies the text of the row concerned. Without a model, filling the table and the row
 * commands return at once.
 */
#include "HistoryGuiItem.h"

#include "HfGui.h"

#include "dialogs/HistoryDlg.h"
#include "model/ModelData.h"

#include <QStandardItem>
#include <QTableView>

void HistoryGuiItem::setupTable(QWidget* view) {
    headerLabels << tr("History Description");
    GuiItem::setupTable(view);
    setColumnWidths({280});
}

QList<QStandardItem*> HistoryGuiItem::buildRow(const morvellattice::History& history) const {
    const QString text = history.label(modelData, history.location, false);
    QStandardItem* description = cell(text);
    description->setToolTip(text);
    return {description};
}

void HistoryGuiItem::populate() {
    if (!modelData) return;
    for (const morvellattice::History& history : modelData->histories)
        appendRow(buildRow(history));
}

void HistoryGuiItem::addRow() {
    if (!modelData) return;
    HistoryDlg dialog(HfGui::noLatticeModel(), modelData, -1, tableView, hfGuiInstance);
    // The index -1 passed above stands for a new entry. The dialog puts it in the vector itself,
    // so the row is built from back(), which the emptiness check guards.
    if (dialog.exec() != QDialog::Accepted || modelData->histories.empty()) return;
    appendRow(buildRow(modelData->histories.back()));
}

void HistoryGuiItem::editRow(const QModelIndex& idx) {
    if (!modelData || !idx.isValid() || idx.row() >= int(modelData->histories.size())) return;
    HistoryDlg dialog(HfGui::noLatticeModel(), modelData, idx.row(), tableView, hfGuiInstance);
    if (dialog.exec() != QDialog::Accepted) return;
    replaceRow(idx.row(), buildRow(modelData->histories[size_t(idx.row())]));
}

void HistoryGuiItem::deleteRows() {
    if (!modelData) return;
    // The per-row hook is empty: this table updates no second list when a row goes.
    eraseSelected(modelData->histories, [](int) {});
    reportChange();
}

void HistoryGuiItem::cloneRows() {
    if (!modelData) return;
    appendCopiesOfSelected(
        modelData->histories, [this](const morvellattice::History& h) { return buildRow(h); }, [](auto&) {});
    reportChange();
}
