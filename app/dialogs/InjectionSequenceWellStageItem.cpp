/*
 * Keeps a list of name pairs and a table of them in step, so that row n of the table is element n
 * of wellStages. Add and edit both go through choose, which runs the dialog and tells whether a
 * pair was accepted; the list and the table are changed only after that.
 */
#include "InjectionSequenceWellStageItem.h"

#include "InjectionSequenceWellStageDlg.h"
#include "dialogs/NoLatticeModel.h"

#include <QStandardItem>
#include <QTableView>

void InjectionSequenceWellStageItem::setupTable(QWidget* view) {
    headerLabels << QStringList{tr("Well"), tr("Stage")};
    GuiItem::setupTable(view);
    setColumnWidths({100, 100});
}

QList<QStandardItem*> InjectionSequenceWellStageItem::buildRow(const QPair<QString, QString>& pair) const {
    return {cell(pair.first), cell(pair.second)};
}

void InjectionSequenceWellStageItem::populate() {
    for (const auto& pair : wellStages)
        appendRow(buildRow(pair));
}

bool InjectionSequenceWellStageItem::choose(QPair<QString, QString>& pair) {
    // The first argument decides whether Save is enabled, so while noLatticeModel() returns false
    // the dialog can only be cancelled.
    InjectionSequenceWellStageDlg dialog(morvellattice::noLatticeModel(), modelData, pair.first, pair.second,
                                         tableView);
    if (dialog.exec() != QDialog::Accepted) return false;
    pair = {dialog.wellName, dialog.stageName};
    return true;
}

void InjectionSequenceWellStageItem::addRow() {
    QPair<QString, QString> pair;
    if (!choose(pair)) return;
    wellStages.push_back(pair);
    appendRow(buildRow(pair));
}

void InjectionSequenceWellStageItem::editRow(const QModelIndex& idx) {
    // The row indexes wellStages directly, so an index past its end is ignored.
    if (!idx.isValid() || idx.row() >= wellStages.size()) return;
    QPair<QString, QString> pair = wellStages[idx.row()];
    if (!choose(pair)) return;
    wellStages[idx.row()] = pair;
    replaceRow(idx.row(), buildRow(pair));
}

void InjectionSequenceWellStageItem::deleteRows() {
    eraseSelected(wellStages, [](int) {});
}

void InjectionSequenceWellStageItem::cloneRows() {
    appendCopiesOfSelected(
        wellStages, [this](const QPair<QString, QString>& p) { return buildRow(p); }, [](auto&) {});
}
