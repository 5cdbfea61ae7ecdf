/*
 * Supplies the rock specifics to the shared library table: the model's material collection,
 * eighteen headings per unit system and the eighteen cells of a row. The headings, the widths and
 * the cells are separate lists matched by position, so a column added or moved in one must be
 * added or moved in the others. Changes made during the controller's life are reported once, when
 * it is destroyed.
 */
#include "EditRockGuiItem.h"

#include "model/ModelData.h"

#include <QStandardItem>

namespace {

// Three digits after the point in exponent form: 2650 reads 2.650e+03.
QString e3(double v) { return QString::number(v, 'e', 3); }

} // namespace

EditRockGuiItem::~EditRockGuiItem() {
    // The QObject base is still alive in this body, so the signal reaches its receivers.
    if (changed) emit materialPropertyChanged();
}

// Null without a model, so a caller has to test the result before using it.
EditRockGuiItem::Library* EditRockGuiItem::library() const { return modelData ? &modelData->materials : nullptr; }

void EditRockGuiItem::setupTable(QWidget* view) {
    // The branches differ in unit texts only; the order of quantities is the same, because
    // buildRow does not look at the unit system and prints the stored numbers.
    if (fieldUnits)
        headerLabels << tr("Name") << tr("Density(lb/ft^3)") << tr("Flat Joint Friction Angle") << tr("UCS(psi)")
                     << tr("Tensile strength(psi)") << tr("Fracture toughness(psi-in^0.5)") << tr("Young's(psi)")
                     << tr("Poisson's") << tr("Porosity(%)") << tr("Permeability(mD)") << tr("Biot's Coeff")
                     << tr("Therm. conductivity(BTU/hr*ft*F)") << tr("Spec. heat(BTU/lbm*F)")
                     << tr("Therm. expansion coef. (1/F)") << tr("Anisotropy") << tr("Anis. Dip-dip dir.")
                     << tr("Anis. Tens. strength(psi)") << tr("Anis. Young's(psi)");
    else
        headerLabels << tr("Name") << tr("Density(kg/m3)") << tr("Flat Joint Friction Angle") << tr("UCS(MPa)")
                     << tr("Tensile strength(Pa)") << tr("Fracture toughness") << tr("Young's(Pa)") << tr("Poisson's")
                     << tr("Porosity(%)") << tr("Permeability(m2)") << tr("Biot's Coeff")
                     << tr("Therm. conductivity(W/mC)") << tr("Spec. heat(J/kgC)") << tr("Therm. expansion coef. (1/C)")
                     << tr("Anisotropy") << tr("Anis. Dip-dip dir.") << tr("Anis. Tens. strength(Pa)")
                     << tr("Anis. Young's(Pa)");
    GuiItem::setupTable(view);
    // One width for each heading, in heading order.
    setColumnWidths({85, 91, 100, 63, 118, 72, 72, 72, 72, 97, 72, 145, 110, 155, 65, 65, 65, 65});
}

QList<QStandardItem*> EditRockGuiItem::buildRow(const morvellattice::MaterialProperty& r) const {
    // The anisotropy cells are filled even when the material's anisotropy is inactive, so that the
    // row keeps its eighteen cells. Dip angle and dip direction share one cell, angle first,
    // joined by a hyphen.
    return {cell(QString::fromStdString(r.name)),
            cell(e3(r.density)),
            cell(g6(r.flatJointFrictionAngle)),
            cell(e3(r.ucs)),
            cell(e5(r.tensileStrength)),
            cell(e5(r.fractureToughness)),
            cell(e5(r.youngsModulus)),
            cell(e3(r.poissonsRatio)),
            cell(e3(r.porosity)),
            cell(e3(r.permeability)),
            cell(e3(r.biotCoefficient)),
            cell(e3(r.thermalConductivity)),
            cell(e3(r.specificHeat)),
            cell(e3(r.thermalExpansion)),
            cell(r.anisotropyActive ? QStringLiteral("Active") : QStringLiteral("Inactive")),
            cell(g6(r.anisotropyDipAngle) + QLatin1Char('-') + g6(r.anisotropyDipDirection)),
            cell(e5(r.anisotropyTensileStrength)),
            cell(e5(r.anisotropyYoungsModulus))};
}
