/*
 * Supplies the fluid specifics to the shared library table: the model's fluid collection, ten
 * headings in either unit system and the ten cells of a row. Headings, widths and cells match by
 * position. Numbers are printed as stored, so the headings are right only while the model holds
 * values in the unit system given to the controller.
 */
#include "EditFluidGuiItem.h"

#include "model/ModelData.h"

#include <QStandardItem>

EditFluidGuiItem::~EditFluidGuiItem() {
    // Sent before the QObject base goes, so connected receivers still get it.
    if (changed) emit fluidPropertyChanged();
}

EditFluidGuiItem::Library* EditFluidGuiItem::library() const { return modelData ? &modelData->fluids : nullptr; }

void EditFluidGuiItem::setupTable(QWidget* view) {
    // Both branches must list the same quantities in the same order, since buildRow and the widths
    // below serve either one.
    if (fieldUnits)
        headerLabels << tr("Name") << tr("Density(lb/gal)") << tr("Bulk modulus(psi)") << tr("Viscosity(Cp)")
                     << tr("Flow consistency index(lbf*sec^n/ft2)") << tr("Flow behavior index")
                     << tr("Inertial factor (1/ft)") << tr("Therm. conductivity(BTU/hr-ft-F)")
                     << tr("Spec. heat(BTU/lbm-F)") << tr("Therm. expansion coef. (1/F)");
    else
        headerLabels << tr("Name") << tr("Density(kg/m3)") << tr("Bulk modulus (Pa)") << tr("Viscosity (Pa.S)")
                     << tr("Flow consistency index (Pa.s^n)") << tr("Flow behavior index")
                     << tr("Inertial factor (1/m)") << tr("Therm. conductivity(W/mC)") << tr("Spec. heat(J/kgC)")
                     << tr("Therm. expansion coef. (1/C)");
    GuiItem::setupTable(view);
    setColumnWidths({85, 91, 110, 90, 130, 115, 115, 145, 110, 155});
}

QList<QStandardItem*> EditFluidGuiItem::buildRow(const morvellattice::FluidProperty& r) const {
    // Exponent form keeps tiny and huge values readable in narrow columns: a density of 1000 with
    // 3 digits reads 1.000e+03.
    const auto e = [](double v, int digits) { return cell(QString::number(v, 'e', digits)); };
    return {cell(QString::fromStdString(r.name)),
            e(r.density, 3),
            e(r.bulkModulus, 3),
            e(r.viscosity, 5),
            e(r.flowConsistencyIndex, 5),
            e(r.flowBehaviorIndex, 3),
            e(r.inertialFactor, 3),
            e(r.thermalConductivity, 3),
            e(r.specificHeat, 3),
            e(r.thermalExpansion, 3)};
}
