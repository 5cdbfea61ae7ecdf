#include "FluidDlg.h"

#include "RecordEntry.h"

#include "model/ModelData.h"

#include <QDoubleValidator>

FluidDlg::FluidDlg(morvellattice::ModelData* model, int row, morvellattice::FluidProperty* record, bool fieldUnits,
                   QWidget* parent)
    : QDialog(parent), model_(model), row_(row), record_(record) {
    ui.setupUi(this);
    // the same smallest viscosity in both systems: 1e-13 Pa*s, 1e-10 cP
    const double vmin = fieldUnits ? 1e-10 : 1e-13;
    struct Spec {
        QLineEdit* edit;
        double bottom;
        double top;
        int decimals;
        const char* field;
    };
    const Spec specs[] = {
        {ui.densityEdt, 0, 1e21, 3, "Density"},
        {ui.bulkEdt, 0, 1e21, 3, "Bulk modulus"},
        {ui.viscosityEdt, vmin, 1e13, 12, "Viscosity"},
        {ui.viscosityStdDevEdt, 0, 1e13, 12, "Viscosity standard deviation"},
        {ui.flowConsistencyIndexEdt, 0, 1e13, 5, "Flow Consistency index"},
        {ui.flowConsistencyIndexStdDevEdt, 0, 1e13, 5, "Flow Consistency index standard deviation"},
        {ui.flowBehaviorIndexEdt, 0, 1e13, 5, "Flow behavior index"},
        {ui.flowBehaviorIndexStdDevEdt, 0, 1e13, 5, "Flow behavior index standard deviation"},
        {ui.lowerBoundViscosityEdt, vmin, 1e13, 5, "Lower bound viscosity"},
        {ui.upperBoundViscosityEdt, vmin, 1e30, 5, "Upper bound viscosity"},
        {ui.thermConductivityEdt, 0, 1e20, 5, "Thermal conductivity"},
        {ui.convectHeatXfrCoefEdt, 0, 1e20, 5, "Convection Heat Xfr Coef."},
        {ui.thermalCalibFactorBetaEdt, 0, 1e20, 5, "Thermal calibration factor(Beta)"},
        {ui.specificHeatEdt, 0, 1e20, 5, "Specific heat"},
        {ui.thermExpansionCoefEdt, 0, 1e20, 5, "Coefficient of thermal expansion"},
        {ui.inertialFactorEdt, 0, 1e13, 5, "Inertial Factor"},
        {ui.carterLeakOffCoefEdt, 0, 1e20, 5, "Carter leak-off coefficient"},
        {ui.carterSpurrLossCoefEdt, 0, 1e20, 5, "Carter spurr-loss coefficient"},
    };
    for (const Spec& s : specs)
        entries_.push_back({s.edit, installValidator(s.edit, s.bottom, s.top, s.decimals), QString::fromUtf8(s.field)});

    const morvellattice::FluidProperty& r = *record_;
    ui.materialNameEdt->setText(QString::fromStdString(r.name));
    const std::pair<QLineEdit*, double> general[] = {
        {ui.densityEdt, r.density},
        {ui.bulkEdt, r.bulkModulus},
        {ui.flowBehaviorIndexEdt, r.flowBehaviorIndex},
        {ui.flowBehaviorIndexStdDevEdt, r.flowBehaviorIndexStdDev},
        {ui.viscosityEdt, r.viscosity},
        {ui.viscosityStdDevEdt, r.viscosityStdDev},
        {ui.flowConsistencyIndexEdt, r.flowConsistencyIndex},
        {ui.flowConsistencyIndexStdDevEdt, r.flowConsistencyIndexStdDev},
        {ui.lowerBoundViscosityEdt, r.lowerBoundViscosity},
    };
    for (const auto& g : general)
        g.first->setText(g6(g.second));
    const std::pair<QLineEdit*, double> scientific[] = {
        {ui.upperBoundViscosityEdt, r.upperBoundViscosity},
        {ui.inertialFactorEdt, r.inertialFactor},
        {ui.thermConductivityEdt, r.thermalConductivity},
        {ui.specificHeatEdt, r.specificHeat},
        {ui.thermExpansionCoefEdt, r.thermalExpansion},
        {ui.convectHeatXfrCoefEdt, r.convectionCoefficient},
        {ui.thermalCalibFactorBetaEdt, r.thermalCalibrationFactor},
        {ui.carterLeakOffCoefEdt, r.carterLeakOff},
        {ui.carterSpurrLossCoefEdt, r.carterSpurtLoss},
    };
    for (const auto& s : scientific)
        s.first->setText(e5(s.second));
    ui.newtonianCkb->setChecked(r.newtonian);
    on_newtonianCkb_clicked(r.newtonian);
    setUnitTexts(fieldUnits);
}

void FluidDlg::setUnitTexts(bool fieldUnits) {
    const auto text = [fieldUnits](const char* si, const char* field) {
        return QString::fromUtf8(fieldUnits ? field : si);
    };
    ui.densityLbl->setText(text("Density (kg/m^3)", "Density (lb/gal)"));
    ui.bulkLbl->setText(text("Bulk modulus (Pa)", "Bulk modulus (psi)"));
    ui.flowConsistencyIndexLbl->setText(
        text("Flow Consistancy Index( Pa.s^n)", "Flow Consistancy Index (lbf*sec^n/ft2)"));
    ui.viscosityLbl->setText(text("Viscosity (Pa*s)", "Viscosity (cP)"));
    ui.lowerBoundViscosityLbl->setText(text("Lower Bound Viscosity (Pa*s)", "Lower Bound Viscosity (cP)"));
    ui.upperBoundViscosityLbl->setText(text("Upper Bound Viscosity (Pa*s)", "Upper Bound Viscosity (cP)"));
    ui.inertialFactorLbl->setText(text("Inertial factor (1/m)", "Inertial factor (1/f)"));
    ui.thermConductivityLbl->setText(
        text("Thermal Conductivity (W/m*degC)", "Thermal Conductivity (BTU/hr*ft*degree F)"));
    ui.specificHeatLbl->setText(text("Specific Heat (J/Kg*degC)", "Specific Heat (BTU/lbm*degree F)"));
    ui.convectHeatXfrCoefLbl->setText(
        text("Convection Heat Xfr Coef. (W/m2/C)", "Convection Heat Xfr Coef. (Btu/ft2/F)"));
    ui.thermExpansionCoefLbl->setText(text("Thermal expansion coef. (1/C)", "Thermal expansion coef. (1/F)"));
    ui.carterLeakOffCoefLbl->setText(
        text("Carter leak-off coefficient (m/sqrt(sec))", "Carter leak-off coefficient (ft/sqrt(sec))"));
    ui.carterSpurrLossCoefLbl->setText(text("Carter spurr-loss coefficient (m)", "Carter spurr-loss coefficient (ft)"));
}

void FluidDlg::on_newtonianCkb_clicked(bool on) {
    ui.inertialFactorEdt->setEnabled(on);
    for (QLineEdit* e : {ui.flowConsistencyIndexEdt, ui.flowConsistencyIndexStdDevEdt, ui.flowBehaviorIndexEdt,
                         ui.flowBehaviorIndexStdDevEdt, ui.lowerBoundViscosityEdt, ui.upperBoundViscosityEdt})
        e->setEnabled(!on);
}

void FluidDlg::on_okBt_clicked() {
    for (const Entry& e : entries_)
        if (!validateEntry(e.edit, e.validator, e.field)) return;
    const std::string name = ui.materialNameEdt->text().toStdString();
    if (name.empty()) {
        invalidEntry(this, QStringLiteral("You must enter a material name"));
        ui.materialNameEdt->setFocus();
        return;
    }
    // the entered index decides, not the Newtonian box
    if (entryValue(ui.flowBehaviorIndexEdt) == 1.0) {
        if (entryValue(ui.viscosityEdt) == 0.0) {
            invalidEntry(this, QStringLiteral("You must enter a value for viscosity greater than 0.0"));
            ui.viscosityEdt->setFocus();
            return;
        }
    } else if (entryValue(ui.flowConsistencyIndexEdt) == 0.0) {
        invalidEntry(this, QStringLiteral("You must enter a value for 'Flow consistency index' greater than 0.0"));
        ui.flowConsistencyIndexEdt->setFocus();
        return;
    }
    if (model_) {
        const QString taken = duplicateNameMessage(model_->fluids, name, row_);
        if (!taken.isEmpty()) {
            invalidEntry(this, taken);
            ui.materialNameEdt->setFocus();
            return;
        }
    }
    morvellattice::FluidProperty& r = *record_;
    r.name = name;
    r.density = entryValue(ui.densityEdt);
    r.bulkModulus = entryValue(ui.bulkEdt);
    r.viscosity = entryValue(ui.viscosityEdt);
    r.viscosityStdDev = entryValue(ui.viscosityStdDevEdt);
    r.flowConsistencyIndex = entryValue(ui.flowConsistencyIndexEdt);
    r.flowConsistencyIndexStdDev = entryValue(ui.flowConsistencyIndexStdDevEdt);
    r.flowBehaviorIndex = entryValue(ui.flowBehaviorIndexEdt);
    r.flowBehaviorIndexStdDev = entryValue(ui.flowBehaviorIndexStdDevEdt);
    r.lowerBoundViscosity = entryValue(ui.lowerBoundViscosityEdt);
    r.upperBoundViscosity = entryValue(ui.upperBoundViscosityEdt);
    r.thermalConductivity = entryValue(ui.thermConductivityEdt);
    r.convectionCoefficient = entryValue(ui.convectHeatXfrCoefEdt);
    r.thermalCalibrationFactor = entryValue(ui.thermalCalibFactorBetaEdt);
    r.specificHeat = entryValue(ui.specificHeatEdt);
    r.thermalExpansion = entryValue(ui.thermExpansionCoefEdt);
    r.inertialFactor = entryValue(ui.inertialFactorEdt);
    r.carterLeakOff = entryValue(ui.carterLeakOffCoefEdt);
    r.carterSpurtLoss = entryValue(ui.carterSpurrLossCoefEdt);
    r.newtonian = ui.newtonianCkb->isChecked();
    if (r.newtonian) r.flowBehaviorIndex = 1.0;
    accept();
}

void FluidDlg::on_cancelBt_clicked() { reject(); }
