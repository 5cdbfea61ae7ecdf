/*
 * Shows the model's boreholes as table rows and applies row operations to the same list. The row
 * number is the index of the borehole, so rows are added, replaced and removed in step with the
 * records. The dialog writes the record; the row is then built from what the model holds.
 */
#include "HfBoreholeGuiItem.h"

#include "HfGui.h"

#include "dialogs/HfBoreholeDlg.h"
#include "model/ModelData.h"

#include <QStandardItem>
#include <QTableView>

void HfBoreholeGuiItem::setupTable(QWidget* view) {
    headerLabels << QStringList{tr("name"), tr("Segments"), tr("Radius"), tr("Pressure"), tr("Injec Rate")};
    GuiItem::setupTable(view);
    setColumnWidths({50, 60, 42, 60, 62});
}

QList<QStandardItem*> HfBoreholeGuiItem::buildRow(const morvellattice::HfBorehole& borehole) const {
    // Radius takes three decimals, pressure and injection rate five; the record keeps the full
    // value.
    const auto fixed = [](double v, int decimals) { return cell(QStringLiteral("%0").arg(v, 0, 'f', decimals)); };
    // The borehole's pressure is the record's piping-rate field.
    return {cell(borehole.name), cell(QStringLiteral("%0").arg(borehole.segments.size())), fixed(borehole.radius, 3),
            fixed(borehole.pipingRate, 5), fixed(borehole.injectionRate, 5)};
}

void HfBoreholeGuiItem::populate() {
    if (!modelData) return;
    for (const morvellattice::HfBorehole& borehole : modelData->boreholes)
        appendRow(buildRow(borehole));
}

void HfBoreholeGuiItem::addRow() {
    if (!modelData) return;
    // Index -1 asks the dialog for a new borehole, which is then the last in the list.
    HfBoreholeDlg dialog(HfGui::noLatticeModel(), modelData, -1, fieldUnits, tableView, hfGuiInstance);
    if (dialog.exec() == QDialog::Accepted && !modelData->boreholes.empty())
        appendRow(buildRow(modelData->boreholes.back()));
}

void HfBoreholeGuiItem::editRow(const QModelIndex& idx) {
    const int row = idx.row();
    // An invalid index has row -1, so this test also covers a click that hit no row.
    if (!modelData || row < 0 || row >= int(modelData->boreholes.size())) return;
    HfBoreholeDlg dialog(HfGui::noLatticeModel(), modelData, row, fieldUnits, tableView, hfGuiInstance);
    if (dialog.exec() == QDialog::Accepted) replaceRow(row, buildRow(modelData->boreholes[row]));
}

void HfBoreholeGuiItem::deleteRows() {
    if (!modelData) return;
    eraseSelected(modelData->boreholes, [](int) {});
    reportChange();
}

void HfBoreholeGuiItem::cloneRows() {
    if (!modelData) return;
    // The empty callback leaves a copy as it is, so it keeps the name of its source.
    appendCopiesOfSelected(
        modelData->boreholes, [this](const morvellattice::HfBorehole& b) { return buildRow(b); }, [](auto&) {});
    reportChange();
}
