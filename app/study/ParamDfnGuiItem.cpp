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

void ParamDfnGuiItem::populate() {
    for (const morvellattice::ParamDfn& r : study_->ppSetup().dfn)
        appendRow(buildRow(r));
}

void ParamDfnGuiItem::addRow() {
    morvellattice::ParamDfn record;
    appendIfAccepted(study_->ppSetup().dfn, record, runsDialog(), rowBuilder());
}

void ParamDfnGuiItem::editRow(const QModelIndex& idx) {
    replaceIfAccepted(study_->ppSetup().dfn, idx.row(), runsDialog(), rowBuilder());
}

std::function<bool(morvellattice::ParamDfn&)> ParamDfnGuiItem::runsDialog() {
    return [this](morvellattice::ParamDfn& record) {
        ParamDfnDlg dialog(&record, modelData, projectFileName_, fieldUnits, tableView);
        return dialog.exec() == QDialog::Accepted;
    };
}

std::function<QList<QStandardItem*>(const morvellattice::ParamDfn&)> ParamDfnGuiItem::rowBuilder() const {
    return [this](const morvellattice::ParamDfn& r) { return buildRow(r); };
}

void ParamDfnGuiItem::deleteRows() {
    eraseSelected(study_->ppSetup().dfn, [](int) {});
}

void ParamDfnGuiItem::cloneRows() {
    appendCopiesOfSelected(study_->ppSetup().dfn, rowBuilder(),
                           [](morvellattice::ParamDfn& copy) { copy.label = cloneName(copy.label); });
}
