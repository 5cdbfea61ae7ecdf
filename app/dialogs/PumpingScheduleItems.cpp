/*
 * Keeps the table view and scheduleRows in step, position by position: row n of the table shows
 * element n of the vector. Adding and editing run the row dialog on a local record and touch the
 * vector and table only once it is accepted. Deleting and cloning hand the vector to the base
 * class helpers, which work from the selection. Each change that goes through ends in changed().
 */
#include "PumpingScheduleItems.h"

#include "PumpingScheduleItemDlg.h"

#include <QStandardItem>
#include <QTableView>

using morvellattice::InjectionRate;

namespace {

QString f3(double v) { return QString::number(v, 'f', 3); }

} // namespace

PumpingScheduleItems::PumpingScheduleItems(bool editable, morvellattice::ModelData* model, bool fieldUnits,
                                           QObject* parent, QWidget* inputForm)
    : QObject(parent), GuiItem(model, fieldUnits), rowsEditable(editable), inputForm_(inputForm) {}

void PumpingScheduleItems::setupTable(QWidget* view) {
    // Ten labels, in the order of the cells in buildRow() and of the widths below; a column added
    // to one must be added to all three.
    if (fieldUnits)
        headerLabels << tr("Pump Time(min)") << tr("Bound.Cond") << tr("Initial BC") << tr("Final BC")
                     << tr("Fluid Volume(M-Gal)") << tr("Ini. Propp Conc.(lbm/gal)") << tr("Final Propp Conc.")
                     << tr("Fluid Type") << tr("Proppant Type") << tr("Proppant Size");
    else
        headerLabels << tr("Pump Time(sec)") << tr("Bound.Cond") << tr("Initial BC") << tr("Final BC")
                     << tr("Fluid Volume(m3)") << tr("Int. Propp Concent.(Kg/m3)") << tr("Final Propp Concent.")
                     << tr("Fluid Type") << tr("Proppant Type") << tr("Proppant Size");
    GuiItem::setupTable(view);
    setColumnWidths({90, 90, 70, 70, 90, 140, 130, 80, 75, 80});
}

QList<QStandardItem*> PumpingScheduleItems::buildRow(const InjectionRate& r) const {
    const bool pressure = r.boundaryConditionType == InjectionRate::Pressure;
    const QString kind =
        pressure ? (fieldUnits ? QStringLiteral("Pressure (psi)") : QStringLiteral("Pressure (pa)"))
                 : (fieldUnits ? QStringLiteral("Inj. Rate (bbl/min)") : QStringLiteral("Inj. Rate (m3/s)"));
    // Fluid volume applies to rate control only, so a pressure row shows N/a there whatever
    // fluidVolume holds.
    return {cell(f3(r.finishTime)),
            cell(kind),
            cell(f3(r.initialValue)),
            cell(f3(r.finalValue)),
            cell(pressure ? QStringLiteral("N/a") : f3(r.fluidVolume)),
            cell(f3(r.initialProppantConcentration)),
            cell(f3(r.finalProppantConcentration)),
            cell(r.fluidType),
            cell(r.proppantType),
            cell(r.proppantSize)};
}

void PumpingScheduleItems::populate() {
    for (const InjectionRate& r : scheduleRows)
        appendRow(buildRow(r));
}

void PumpingScheduleItems::addRow() {
    InjectionRate row;
    PumpingScheduleItemDlg dialog(modelData, rowsEditable, &row, fieldUnits, tableView, inputForm_);
    if (dialog.exec() != QDialog::Accepted) return;
    appendRow(buildRow(row));
    // Pushed at the end to match the appended table row, since editRow() finds the record by row
    // number.
    scheduleRows.push_back(row);
    emit changed();
}

void PumpingScheduleItems::editRow(const QModelIndex& idx) {
    if (!idx.isValid() || idx.row() >= int(scheduleRows.size())) return;
    // The dialog may write into its row and then refuse it, so it gets a copy; cancelling
    // afterwards leaves the stored record as it was.
    InjectionRate copy = scheduleRows[size_t(idx.row())];
    PumpingScheduleItemDlg dialog(modelData, rowsEditable, &copy, fieldUnits, tableView, inputForm_);
    if (dialog.exec() != QDialog::Accepted) return;
    scheduleRows[size_t(idx.row())] = copy;
    replaceRow(idx.row(), buildRow(copy));
    emit changed();
}

void PumpingScheduleItems::deleteRows() {
    // Read before the erase, which can empty the selection.
    const bool any = !selectedRows().isEmpty();
    eraseSelected(scheduleRows, [](int) {});
    if (any) emit changed();
}

void PumpingScheduleItems::cloneRows() {
    const bool any = !selectedRows().isEmpty();
    appendCopiesOfSelected(
        scheduleRows, [this](const InjectionRate& r) { return buildRow(r); }, [](InjectionRate&) {});
    if (any) emit changed();
}
