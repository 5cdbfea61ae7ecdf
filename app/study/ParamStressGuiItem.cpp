/*
 * Defines the columns of the stress variation table and turns one layer's record into a row of
 * three standard deviations in the same order.
 */
#include "ParamStressGuiItem.h"

void ParamStressGuiItem::setupTable(QWidget* view) {
    if (fieldUnits)
        headerLabels << tr("Active") << tr("Layer Name") << tr("Sigma1 std dev (psi)") << tr("Sigma2 std dev (psi)")
                     << tr("Sigma3 std dev (psi)");
    else
        headerLabels << tr("Active") << tr("Layer Name") << tr("Sigma1 std dev (MPa)") << tr("Sigma2 std dev (MPa)")
                     << tr("Sigma3 std dev (MPa)");
    GuiItem::setupTable(view);
    setColumnWidths({40, 80, 110, 110, 110});
}

QList<QStandardItem*> ParamStressGuiItem::buildRow(const morvellattice::ParamStress& r) const {
    // The cells show the spreads alone; the means are visible in ParamStressDlg. A spread of 0, as
    // after Reset there, reads 0.00000e+00.
    return variationRow(r.active, r.layerName,
                        {spreadCell(r.sigma1, 5), spreadCell(r.sigma2, 5), spreadCell(r.sigma3, 5)});
}
