/*
 * Defines the columns of the rock variation table and turns one record into a row whose cells
 * follow the same column order.
 */
#include "ParamRockGuiItem.h"

void ParamRockGuiItem::setupTable(QWidget* view) {
    if (fieldUnits)
        headerLabels << tr("Active") << tr("Name") << tr("UCS(psi)") << tr("Tens strength(psi)")
                     << tr("Fract toughness(psi-in^0.5)") << tr("Young's(psi)");
    else
        headerLabels << tr("Active") << tr("Name") << tr("UCS(MPa)") << tr("Tens strength(Pa)") << tr("Fract toughness")
                     << tr("Young's(Pa)");
    GuiItem::setupTable(view);
    setColumnWidths({40, 80, 80, 80, 80, 80});
}

QList<QStandardItem*> ParamRockGuiItem::buildRow(const morvellattice::ParamMaterial& r) const {
    // Young's modulus comes last here, as in the header, although it is row 0 in ParamRockDlg. UCS
    // is written with 3 digits after the point, the others with 5.
    return variationRow(
        r.active, r.name,
        {spreadCell(r.ucs, 3), spreadCell(r.tensStrength, 5), spreadCell(r.fracToughness, 5), spreadCell(r.youngs, 5)});
}
