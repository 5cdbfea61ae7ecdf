/*
 * Keeps the fracture-network table and the study's dfn list in step: row i of the table stands for
 * entry i of the list. Every operation therefore changes both, at the same position, and reads the
 * list from the study anew. The study must not be null.
 */
#include "ParamDfnGuiItem.h"

#include "ParamDfnDlg.h"

#include "study/ParametricStudyData.h"

#include <QStandardItem>
#include <QTableView>

void ParamDfnGuiItem::setupTable(QWidget* view) {
    headerLabels << tr("Label") << tr("File Name") << tr("Description");
    GuiItem::setupTable(view);
    setColumnWidths({100, 250, 100});
}

QList<QStandardItem*> ParamDfnGuiItem::buildRow(const morvellattice::ParamDfn& r) const {
    return {cell(r.label), cell(r.filename), cell(r.description)};
}

// Appends without clearing, so the table has to be empty beforehand.
void ParamDfnGuiItem::populate() {
    for (const morvellattice::ParamDfn& r : study_->ppSetup().dfn)
        appendRow(buildRow(r));
}

void ParamDfnGuiItem::addRow() {
    morvellattice::ParamDfn record;
    ParamDfnDlg dialog(&record, modelData, projectFileName_, fieldUnits, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    study_->ppSetup().dfn.push_back(record);
    appendRow(buildRow(record));
}

// The row is checked against the list before use, since it serves directly as the index. The
// dialog writes into the copy, and the list entry and its cells change together after OK.
void ParamDfnGuiItem::editRow(const QModelIndex& idx) {
    QVector<morvellattice::ParamDfn>& list = study_->ppSetup().dfn;
    const int row = idx.row();
    if (!idx.isValid() || row < 0 || row >= list.size()) return;
    morvellattice::ParamDfn copy = list[row];
    ParamDfnDlg dialog(&copy, modelData, projectFileName_, fieldUnits, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    list[row] = copy;
    replaceRow(row, buildRow(copy));
}

void ParamDfnGuiItem::deleteRows() {
    eraseSelected(study_->ppSetup().dfn, [](int) {});
}

void ParamDfnGuiItem::cloneRows() {
    // The first function builds the cells of a copy's row, the second relabels the copy; its file
    // name and properties stay those of the original.
    appendCopiesOfSelected(
        study_->ppSetup().dfn, [this](const morvellattice::ParamDfn& r) { return buildRow(r); },
        [](morvellattice::ParamDfn& copy) { copy.label = cloneName(copy.label); });
}
