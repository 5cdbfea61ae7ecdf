/*
 * Defines the columns of the fluid variation table and turns one record into a row whose cells
 * follow the same column order.
 */
#include "ParamFluidGuiItem.h"

void ParamFluidGuiItem::setupTable(QWidget* view) {
    if (fieldUnits)
        headerLabels << tr("Active") << tr("Name") << tr("Viscosity(Cp)") << tr("Flow consistency index(lbf*sec^n/ft2)")
                     << tr("Flow behavior index");
    else
        headerLabels << tr("Active") << tr("Name") << tr("Viscosity (Pa.S)") << tr("Flow consistency index (Pa.s^n)")
                     << tr("Flow behavior index");
    GuiItem::setupTable(view);
    setColumnWidths({40, 70, 85, 140, 115});
}

QList<QStandardItem*> ParamFluidGuiItem::buildRow(const morvellattice::ParamFluid& r) const {
    // The cells follow the header: viscosity, consistency index, behaviour index. ParamFluidDlg
    // numbers its rows differently, starting with the behaviour index, so the two orders must not
    // be mixed.
    return variationRow(
        r.active, r.name,
        {spreadCell(r.viscosity, 3), spreadCell(r.flowConsistencyIndex, 5), spreadCell(r.flowBehaviorIndex, 5)});
}
