/*
 * Keeps a schedule vector and a table in step: row i of the table shows schedule[i], and the
 * methods that change one change the other at the same index. Adding and editing run
 * InjectionRateDlg on a local entry and store it only on acceptance. Moving swaps two neighbours
 * in the vector and then rebuilds the rows affected. The order of entries matters, since a new row
 * takes its start time from the last one.
 */
#include "InjectionRateHistGuiItem.h"

#include "InjectionRateDlg.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTableView>

#include <utility>

using morvellattice::InjectionRate;

// The eight labels, the eight widths and the eight cells of buildRow share one column order, so a
// new column has to be added in all three.
void InjectionRateHistGuiItem::setupTable(QWidget* view) {
    headerLabels << tr("Stage") << tr("Bound Cond.") << (fieldUnits ? tr("Start time(min)") : tr("Start time(sec)"))
                 << tr("Finish Time") << tr("Initial InjRate/Pres.") << tr("Final InjRate/Pres.")
                 << (fieldUnits ? tr("Initial Proppant Concent.(lbm/gal)") : tr("Initial Proppant Concent.(Kg/m3)"))
                 << tr("Final Proppant Concent.");
    GuiItem::setupTable(view);
    setColumnWidths({90, 105, 105, 90, 135, 135, 225, 170});
}

QList<QStandardItem*> InjectionRateHistGuiItem::buildRow(const InjectionRate& r) const {
    // Both use five decimals, but %L formats by the default locale: 1234.5 becomes 1234.50000 with
    // plain and, in an English locale, 1,234.50000 with local.
    const auto plain = [](double v) { return cell(QStringLiteral("%0").arg(v, 0, 'f', 5)); };
    const auto local = [](double v) { return cell(QStringLiteral("%L0").arg(v, 0, 'f', 5)); };
    // Stays empty for a type that is neither Rate nor Pressure, which leaves the cell blank.
    QString kind;
    if (r.boundaryConditionType == InjectionRate::Rate)
        kind = fieldUnits ? QStringLiteral("InjectionRate (Bbl/min)") : QStringLiteral("InjectionRate (m3/s)");
    else if (r.boundaryConditionType == InjectionRate::Pressure)
        kind = fieldUnits ? QStringLiteral("Pressure(psi)") : QStringLiteral("Pressure(Pa)");
    return {cell(r.stageName),
            cell(kind),
            plain(r.startTime),
            plain(r.finishTime),
            local(r.initialValue),
            local(r.finalValue),
            local(r.initialProppantConcentration),
            local(r.finalProppantConcentration)};
}

void InjectionRateHistGuiItem::populate() {
    for (const InjectionRate& r : schedule)
        appendRow(buildRow(r));
}

void InjectionRateHistGuiItem::addRow() {
    InjectionRate row;
    // Continues the schedule where it stops: after a last entry from 0 to 10 the new one is
    // offered a start of 10. The last entry by position counts, not the latest in time.
    if (!schedule.empty()) row.startTime = schedule.back().finishTime;
    // The dialog is handed the input form and reports an accepted entry itself, so there is no
    // reportChange call here, unlike in deleteRows and cloneRows.
    InjectionRateDlg dialog(geometryEditable, borehole, &row, fieldUnits, tableView, inputForm());
    if (dialog.exec() != QDialog::Accepted) return;
    schedule.push_back(row);
    appendRow(buildRow(row));
}

void InjectionRateHistGuiItem::editRow(const QModelIndex& idx) {
    const int r = idx.row();
    if (r < 0 || r >= int(schedule.size())) return;
    // A copy is needed because the dialog writes into its entry even on a refused Save, which may
    // be followed by Cancel.
    InjectionRate copy = schedule[r];
    InjectionRateDlg dialog(geometryEditable, borehole, &copy, fieldUnits, tableView, inputForm());
    if (dialog.exec() != QDialog::Accepted) return;
    schedule[r] = copy;
    replaceRow(r, buildRow(copy));
}

void InjectionRateHistGuiItem::deleteRows() {
    eraseSelected(schedule, [](int) {});
    reportChange();
}

void InjectionRateHistGuiItem::cloneRows() {
    appendCopiesOfSelected(
        schedule, [this](const InjectionRate& r) { return buildRow(r); }, [](auto&) {});
    reportChange();
}

// Select without Clear adds the row to the existing selection. Making the moved row current and
// selected lets a repeated click carry it further.
void InjectionRateHistGuiItem::selectRow(int row) {
    if (!tableView || !tableView->selectionModel()) return;
    tableView->selectionModel()->setCurrentIndex(tableView->model()->index(row, 0),
                                                 QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Highest means the largest row index: with rows 1 and 3 selected, it is 3. The -1 for an empty
// selection is caught by the range tests of moveUp and moveDown.
int InjectionRateHistGuiItem::highestSelectedRow(const char* direction) const {
    const QList<int> rows = selectedRowsDescending();
    if (rows.isEmpty()) {
        QMessageBox::warning(
            nullptr, QStringLiteral("Move item %1").arg(QLatin1String(direction)),
            QStringLiteral("Please select a injection rate item to move %1").arg(QLatin1String(direction)),
            QMessageBox::Ok);
        return -1;
    }
    return rows.first();
}

void InjectionRateHistGuiItem::moveUp() {
    const int r = highestSelectedRow("up");
    if (r <= 0 || r >= int(schedule.size())) return;
    // With A, B, C and r = 2 the vector becomes A, C, B. Removing table row 2 and inserting C at
    // row 1 pushes B down to row 2, so only one row has to be rebuilt.
    std::swap(schedule[r - 1], schedule[r]);
    removeRow(r);
    if (auto* items = qobject_cast<QStandardItemModel*>(tableView->model()))
        items->insertRow(r - 1, buildRow(schedule[r - 1]));
    selectRow(r - 1);
}

void InjectionRateHistGuiItem::moveDown() {
    const int r = highestSelectedRow("down");
    // The last row has nothing below it: with three entries, r = 2 gives 3 >= 3 and nothing moves.
    if (r < 0 || r + 1 >= int(schedule.size())) return;
    std::swap(schedule[r], schedule[r + 1]);
    replaceRow(r, buildRow(schedule[r]));
    replaceRow(r + 1, buildRow(schedule[r + 1]));
    selectRow(r + 1);
}
