/*
 * Shows the bound list as one row per curve and keeps both in the same order, so a table row
 * number is also the index into the list. Add and edit work on a local curve and touch the list
 * only after the dialog was accepted; delete and clone pass the list to GuiItem helpers with a
 * callback that reports the change.
 */
#include "ConductivityCurvesItem.h"

#include "ConductivityCurveItemDlg.h"

#include <QTableView>

using morvellattice::ConductivityCurve;

namespace {

// Five digits after the point: 1234.5 gives 1.23450E+03.
QString eCell(double value) { return QStringLiteral("%1").arg(value, 0, 'E', 5); }

} // namespace

void ConductivityCurvesItem::setupTable(QWidget* view) {
    if (fieldUnits)
        headerLabels << tr("Concentration (lb/sft2)") << tr("Stress (psi) vs Conductivity (mD.ft)");
    else
        headerLabels << tr("Concentration (kg/m2)") << tr("Stress (MPa) vs Conductivity (m^2.m)");
    GuiItem::setupTable(view);
    setColumnWidths({140, 500});
}

// Pairs (10, 2.5) and (20, 1.5) give the second cell 1.00000E+01,2.50000E+00 |
// 2.00000E+01,1.50000E+00.
QList<QStandardItem*> ConductivityCurvesItem::buildRow(const ConductivityCurve& curve) const {
    QStringList pairs;
    for (const auto& pair : curve.stressConductivity)
        pairs << QStringLiteral("%0,%1").arg(eCell(pair.first), eCell(pair.second));
    return {cell(eCell(curve.concentration)), cell(pairs.join(QStringLiteral(" | ")))};
}

void ConductivityCurvesItem::populate() {
    if (!curves) return;
    for (const ConductivityCurve& curve : *curves)
        appendRecordRow(curve);
}

void ConductivityCurvesItem::addRow() {
    if (!curves) return;
    ConductivityCurve curve;
    // The true marks the proppant as existing: its name is shown but locked, and OK does not
    // refuse it as taken.
    ConductivityCurveItemDlg dialog(proppantName, true, modelData, &curve, fieldUnits, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    emit dataChanged(true);
    appendRecordRow(curve);
    curves->append(curve);
}

void ConductivityCurvesItem::editRow(const QModelIndex& idx) {
    if (!curves) return;
    const int row = idx.row();
    // An invalid index has row -1 and stops here.
    if (row < 0 || row >= curves->size()) return;
    ConductivityCurve curve = (*curves)[row];
    ConductivityCurveItemDlg dialog(proppantName, true, modelData, &curve, fieldUnits, tableView);
    if (dialog.exec() != QDialog::Accepted) return;
    emit dataChanged(true);
    (*curves)[row] = curve;
    replaceRow(row, buildRow(curve));
}

void ConductivityCurvesItem::deleteRows() {
    if (!curves) return;
    eraseSelected(*curves, [this](int) { emit dataChanged(true); });
}

void ConductivityCurvesItem::cloneRows() {
    if (!curves) return;
    appendCopiesOfSelected(
        *curves, [this](const ConductivityCurve& c) { return buildRow(c); },
        [this](ConductivityCurve&) { emit dataChanged(true); });
}
