/*
 * Shows the model's depletion specifications as table rows and carries row operations back to that
 * list. A row's number is also the index of its record, so rows and records have to change in the
 * same order. For adding and editing, the dialog writes the list first and the row is then built
 * from the stored record.
 */
#include "DepletionDomainGuiItem.h"

#include "HfGui.h"

#include "dialogs/DepletionDomainDlg.h"
#include "model/ModelData.h"

#include <QStandardItem>
#include <QTableView>

void DepletionSpecGuiItem::setupTable(QWidget* view) {
    // The unit system changes the headings alone; buildRow prints the stored numbers as they are.
    if (fieldUnits)
        headerLabels << QStringList{tr("Name"),         tr("Layers"),       tr("East(ft)"),
                                    tr("North(ft)"),    tr("Up(ft)"),       tr("Height (ft)"),
                                    tr("Radius1 (ft)"), tr("Radius2 (ft)"), tr("Pressure (PSI)")};
    else
        headerLabels << QStringList{tr("Name"),        tr("Layers"),      tr("East(m)"),
                                    tr("North(m)"),    tr("Up(m)"),       tr("Height (m)"),
                                    tr("Radius1 (m)"), tr("Radius2 (m)"), tr("Pressure (MPa)")};
    GuiItem::setupTable(view);
    setColumnWidths({30, 60, 40, 40, 40, 40, 40, 40, 40});
}

QList<QStandardItem*> DepletionSpecGuiItem::buildRow(const morvellattice::DepletionSpecification& domain) const {
    // Three decimals are for display: 1234.5678 reads 1234.568 while the record keeps its digits.
    const auto fixed = [](double v) { return cell(QStringLiteral("%0").arg(v, 0, 'f', 3)); };
    return {cell(domain.name),        cell(domain.layerName),   fixed(domain.origin.x()),
            fixed(domain.origin.y()), fixed(domain.origin.z()), fixed(domain.height),
            fixed(domain.radius1),    fixed(domain.radius2),    fixed(domain.pressureDrop)};
}

void DepletionSpecGuiItem::populate() {
    if (!modelData) return;
    for (const morvellattice::DepletionSpecification& domain : modelData->depletionSpecifications)
        appendRow(buildRow(domain));
}

void DepletionSpecGuiItem::deleteRows() {
    if (!modelData) return;
    eraseSelected(modelData->depletionSpecifications, [](int) {});
    reportChange();
}

void DepletionSpecGuiItem::cloneRows() {
    if (!modelData) return;
    // A copy is named by the number of domains it makes.
    auto& domains = modelData->depletionSpecifications;
    // With four domains in the list when the callback runs, the copy is named "5".
    appendCopiesOfSelected(
        domains, [this](const morvellattice::DepletionSpecification& d) { return buildRow(d); },
        [&domains](morvellattice::DepletionSpecification& copy) { copy.name = QString::number(domains.size() + 1); });
    reportChange();
}

void DepletionSpecGuiItem::addRow() {
    if (!modelData) return;
    // Index -1 asks for a new record, which an accepted dialog has put at the end of the list; the
    // empty test protects back().
    DepletionSpecDlg dialog(HfGui::noLatticeModel(), modelData, -1, fieldUnits, tableView, hfGuiInstance);
    if (dialog.exec() != QDialog::Accepted || modelData->depletionSpecifications.empty()) return;
    appendRow(buildRow(modelData->depletionSpecifications.back()));
}

void DepletionSpecGuiItem::editRow(const QModelIndex& idx) {
    // An index left over from a longer list is refused here, before it is used on the records.
    if (!modelData || !idx.isValid() || idx.row() >= int(modelData->depletionSpecifications.size())) return;
    DepletionSpecDlg dialog(HfGui::noLatticeModel(), modelData, idx.row(), fieldUnits, tableView, hfGuiInstance);
    if (dialog.exec() != QDialog::Accepted) return;
    replaceRow(idx.row(), buildRow(modelData->depletionSpecifications[idx.row()]));
}
