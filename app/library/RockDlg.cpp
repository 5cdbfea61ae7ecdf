#include "RockDlg.h"

#include "RecordEntry.h"

#include "model/ModelData.h"
#include "validation/ModelChecks.h"

#include <QDoubleValidator>
#include <QMessageBox>

#include <cmath>

RockDlg::RockDlg(morvellattice::ModelData* model, int row, morvellattice::MaterialProperty* record, bool fieldUnits,
                 QWidget* parent)
    : QDialog(parent), model_(model), row_(row), record_(record) {
    ui.setupUi(this);
    ui.hideGb->hide();

    struct Spec {
        QLineEdit* edit;
        double top;
        int decimals;
        const char* field;
    };
    const Spec specs[] = {
        {ui.densityEdt, 1e21, 3, "Density"},
        {ui.youngsEdt, 1e21, 3, "Young's modulus"},
        {ui.youngsStdDevEdt, 1e21, 3, "Young's modulus standard deviation"},
        {ui.ucsEdt, 1e20, 3, "UCS"},
        {ui.ucsStdDevEdt, 1e20, 3, "UCS standard deviation"},
        {ui.tensileStrengthEdt, 1e20, 3, "Tensile strength"},
        {ui.tensileStrengthStdDevEdt, 1e20, 3, "Tensile strength standard deviation"},
        {ui.fractureToughnessEdt, 1e20, 3, "Fracture toughness"},
        {ui.fractureToughnessStdDevEdt, 1e20, 3, "Fracture toughness standard deviation"},
        {ui.permeabilityEdt, 1e20, 5, "Permeability"},
        {ui.thermConductivityEdt, 1e20, 5, "Thermal conductivity"},
        {ui.specificHeatEdt, 1e20, 5, "Specific heat"},
        {ui.thermExpansionCoefEdt, 1e20, 5, "Coefficient of thermal expansion"},
        {ui.anisotropyModulusEdt, 1e21, 3, "Anisotropy Young's modulus"},
        {ui.anisotropyTensileStrengthEdt, 1e20, 3, "Tensile strength"},
        {ui.anisotropyFractureToughnessEdt, 1e20, 3, "Fracture toughness"},
        {ui.permeabilityK1MagEdt, 1e21, 3, "Permeablity K1"},
        {ui.permeabilityK2MagEdt, 1e21, 3, "Permeablity K2"},
        {ui.permeabilityK3MagEdt, 1e21, 3, "Permeablity K3"},
        {ui.youngsStdDevSpecialVarEdt, 1e20, 3, "Young's modulus spacial variability standard deviation"},
        {ui.ucsStdDevSpecialVarEdt, 1e20, 3, "UCS spacial variability standard deviation"},
        {ui.tensileStrengthStdDevSpecialVarEdt, 1e20, 3, "Tensile strength spacial variability standard deviation"},
        {ui.fractureToughnessStdDevSpecialVarEdt, 1e20, 3, "Fracture toughness spacial variability standard deviation"},
        {ui.carterLeakOffCoefEdt, 1e20, 5, "Carter leak-off coefficient"},
        {ui.carterSpurrLossCoefEdt, 1e20, 5, "Carter spurr-loss coefficient"},
    };
    for (const Spec& s : specs)
        entries_.push_back({s.edit, installValidator(s.edit, 0.0, s.top, s.decimals), QString::fromUtf8(s.field)});

    if (model_)
        for (const auto& distribution : model_->distributions)
            ui.spacialVarDistributionCb->addItem(QString::fromStdString(distribution.second));
    fill();
    setUnitTexts(fieldUnits);
}

void RockDlg::fill() {
    const morvellattice::MaterialProperty& r = *record_;
    ui.materialNameEdt->setText(QString::fromStdString(r.name));
    const std::pair<QLineEdit*, double> general[] = {
        {ui.densityEdt, r.density},
        {ui.youngsEdt, r.youngsModulus},
        {ui.youngsStdDevSpecialVarEdt, r.youngsModulusSpatialStdDev},
        {ui.youngsStdDevEdt, r.youngsModulusStdDev},
        {ui.ucsEdt, r.ucs},
        {ui.ucsStdDevSpecialVarEdt, r.ucsSpatialStdDev},
        {ui.ucsStdDevEdt, r.ucsStdDev},
        {ui.tensileStrengthEdt, r.tensileStrength},
        {ui.tensileStrengthStdDevSpecialVarEdt, r.tensileStrengthSpatialStdDev},
        {ui.tensileStrengthStdDevEdt, r.tensileStrengthStdDev},
        {ui.fractureToughnessEdt, r.fractureToughness},
        {ui.fractureToughnessStdDevSpecialVarEdt, r.fractureToughnessSpatialStdDev},
        {ui.fractureToughnessStdDevEdt, r.fractureToughnessStdDev},
        {ui.anisotropyModulusEdt, r.anisotropyYoungsModulus},
        {ui.anisotropyTensileStrengthEdt, r.anisotropyTensileStrength},
        {ui.anisotropyFractureToughnessEdt, r.anisotropyFractureToughness},
        {ui.permeabilityK1MagEdt, r.permeabilityK1.x()},
        {ui.permeabilityK2MagEdt, r.permeabilityK2.x()},
        {ui.permeabilityK3MagEdt, r.permeabilityK3.x()},
    };
    for (const auto& g : general)
        g.first->setText(g6(g.second));
    const std::pair<QLineEdit*, double> scientific[] = {
        {ui.permeabilityEdt, r.permeability},       {ui.thermConductivityEdt, r.thermalConductivity},
        {ui.specificHeatEdt, r.specificHeat},       {ui.thermExpansionCoefEdt, r.thermalExpansion},
        {ui.carterLeakOffCoefEdt, r.carterLeakOff}, {ui.carterSpurrLossCoefEdt, r.carterSpurtLoss},
    };
    for (const auto& s : scientific)
        s.first->setText(e5(s.second));
    ui.poissonsDsb->setValue(r.poissonsRatio);
    ui.flatJointFrictionAngleDsb->setValue(r.flatJointFrictionAngle);
    ui.porosityDsb->setValue(r.porosity);
    ui.biotCoefDsb->setValue(r.biotCoefficient);
    ui.anisotropyDipDsb->setValue(r.anisotropyDipAngle);
    ui.anisotropyDipDirDsb->setValue(r.anisotropyDipDirection);
    ui.permeabilityK1DDDsb->setValue(r.permeabilityK1.y());
    ui.permeabilityK1DipDsb->setValue(r.permeabilityK1.z());
    ui.permeabilityK2DDDsb->setValue(r.permeabilityK2.y());
    ui.permeabilityK2DipDsb->setValue(r.permeabilityK2.z());
    ui.permeabilityK3DDDsb->setValue(r.permeabilityK3.y());
    ui.permeabilityK3DipDsb->setValue(r.permeabilityK3.z());
    ui.dampingDsb->setValue(r.damping);
    ui.frictionAngleDsb->setValue(r.frictionAngle);
    // exact, with case: "gauss" selects nothing in a list holding "Gauss"
    ui.spacialVarDistributionCb->setCurrentIndex(
        ui.spacialVarDistributionCb->findText(r.spatialDistribution, Qt::MatchExactly | Qt::MatchCaseSensitive));
    ui.anisotropyActiveChk->setChecked(r.anisotropyActive);
    ui.anisotropyGb->setEnabled(r.anisotropyActive);
    ui.permeabilityEdt->setEnabled(!r.anisotropyActive);
}

void RockDlg::setUnitTexts(bool fieldUnits) {
    const auto text = [fieldUnits](const char* si, const char* field) {
        return QString::fromUtf8(fieldUnits ? field : si);
    };
    const QString youngs = text("Young's modulus (Pa)", "Young's modulus (psi)");
    const QString tensile = text("Tensile strength (Pa)", "Tensile strength (psi)");
    const QString toughness = text("Fracture Toughness (Pa*m^0.5)", "Fracture Toughness (psi*in^0.5)");
    const QString permeability = text(" Permeability(m^2)", "Permeability (mD)");
    ui.densityLbl->setText(text("Density (kg/m^3)", "Density (lb/ft^3)"));
    ui.youngsLbl->setText(youngs);
    ui.ucsLbl->setText(text("UCS (MPa) (*)", "UCS (psi) (*)"));
    ui.tensileStrengthLbl->setText(tensile);
    ui.fractureToughnessLbl->setText(toughness);
    ui.permeabilityLbl->setText(permeability);
    ui.thermConductivityLbl->setText(
        text("Thermal Conductivity (W/m*degree C)", "Thermal Conductivity (BTU/hr*ft*degree F)"));
    ui.specificHeatLbl->setText(text("Specific Heat (J/(kg*degree C)", "Specific Heat (BTU/lbm*degree F)"));
    ui.thermExpansionCoefLbl->setText(
        text("Thermal expansion coef (1/Degree C)", "Thermal expansion coef. (1/Degree F)"));
    ui.carterLeakOffCoefLbl->setText(
        text("Carter leak-off coefficient (m/sqrt(sec))", "Carter leak-off coefficient (ft/sqrt(sec))"));
    ui.carterSpurrLossCoefLbl->setText(text("Carter spurr-loss coefficient (m)", "Carter spurr-loss coefficient (ft)"));
    ui.anisotropyModulusLbl->setText(youngs);
    ui.anisotropyTensileStrengthLbl->setText(tensile);
    ui.anisotropyFractureToughnessLbl->setText(toughness);
    ui.permeabilityGb->setTitle(permeability);
}

void RockDlg::on_anisotropyActiveChk_toggled(bool on) {
    ui.anisotropyGb->setEnabled(on);
    ui.permeabilityEdt->setEnabled(!on);
}

bool RockDlg::permeabilityOrthogonal() const {
    using morvellattice::ModelChecks;
    return ModelChecks::directionsOrthogonal(
        ModelChecks::principalDirection(ui.permeabilityK1DDDsb->value(), ui.permeabilityK1DipDsb->value()),
        ModelChecks::principalDirection(ui.permeabilityK2DDDsb->value(), ui.permeabilityK2DipDsb->value()),
        ModelChecks::principalDirection(ui.permeabilityK3DDDsb->value(), ui.permeabilityK3DipDsb->value()), 1e-9);
}

void RockDlg::on_okBt_clicked() {
    for (const Entry& e : entries_)
        if (!validateEntry(e.edit, e.validator, e.field)) return;
    const std::string name = ui.materialNameEdt->text().toStdString();
    if (name.empty()) {
        invalidEntry(this, QStringLiteral("You must enter a material name"));
        ui.materialNameEdt->setFocus();
        return;
    }
    if (model_) {
        const QString taken = duplicateNameMessage(model_->materials, name, row_);
        if (!taken.isEmpty()) {
            invalidEntry(this, taken);
            ui.materialNameEdt->setFocus();
            return;
        }
    }
    if (!permeabilityOrthogonal()) {
        QMessageBox::warning(this, QStringLiteral("PERMEABILITY DATA"),
                             QStringLiteral("The model contains invalid permeability information. The directions "
                                            "for the stresses must be orthogonal."),
                             QMessageBox::Ok);
        ui.permeabilityK1DDDsb->setFocus();
        return;
    }
    store();
    accept();
}

void RockDlg::store() {
    morvellattice::MaterialProperty& r = *record_;
    r.name = ui.materialNameEdt->text().toStdString();
    r.density = entryValue(ui.densityEdt);
    r.youngsModulus = entryValue(ui.youngsEdt);
    r.youngsModulusSpatialStdDev = entryValue(ui.youngsStdDevSpecialVarEdt);
    r.youngsModulusStdDev = entryValue(ui.youngsStdDevEdt);
    r.ucs = entryValue(ui.ucsEdt);
    r.ucsSpatialStdDev = entryValue(ui.ucsStdDevSpecialVarEdt);
    r.ucsStdDev = entryValue(ui.ucsStdDevEdt);
    r.tensileStrength = entryValue(ui.tensileStrengthEdt);
    r.tensileStrengthSpatialStdDev = entryValue(ui.tensileStrengthStdDevSpecialVarEdt);
    r.tensileStrengthStdDev = entryValue(ui.tensileStrengthStdDevEdt);
    r.fractureToughness = entryValue(ui.fractureToughnessEdt);
    r.fractureToughnessSpatialStdDev = entryValue(ui.fractureToughnessStdDevSpecialVarEdt);
    r.fractureToughnessStdDev = entryValue(ui.fractureToughnessStdDevEdt);
    r.permeability = entryValue(ui.permeabilityEdt);
    r.thermalConductivity = entryValue(ui.thermConductivityEdt);
    r.specificHeat = entryValue(ui.specificHeatEdt);
    r.thermalExpansion = entryValue(ui.thermExpansionCoefEdt);
    r.carterLeakOff = entryValue(ui.carterLeakOffCoefEdt);
    r.carterSpurtLoss = entryValue(ui.carterSpurrLossCoefEdt);
    r.anisotropyYoungsModulus = entryValue(ui.anisotropyModulusEdt);
    r.anisotropyTensileStrength = entryValue(ui.anisotropyTensileStrengthEdt);
    r.anisotropyFractureToughness = entryValue(ui.anisotropyFractureToughnessEdt);
    r.poissonsRatio = ui.poissonsDsb->value();
    r.flatJointFrictionAngle = ui.flatJointFrictionAngleDsb->value();
    r.porosity = ui.porosityDsb->value();
    r.biotCoefficient = ui.biotCoefDsb->value();
    r.damping = ui.dampingDsb->value();
    r.frictionAngle = ui.frictionAngleDsb->value();
    r.spatialDistribution = ui.spacialVarDistributionCb->currentText();
    r.anisotropyActive = ui.anisotropyActiveChk->isChecked();
    r.anisotropyDipAngle = ui.anisotropyDipDsb->value();
    r.anisotropyDipDirection = ui.anisotropyDipDirDsb->value();
    r.permeabilityK1 =
        DVect3(entryValue(ui.permeabilityK1MagEdt), ui.permeabilityK1DDDsb->value(), ui.permeabilityK1DipDsb->value());
    r.permeabilityK2 =
        DVect3(entryValue(ui.permeabilityK2MagEdt), ui.permeabilityK2DDDsb->value(), ui.permeabilityK2DipDsb->value());
    r.permeabilityK3 =
        DVect3(entryValue(ui.permeabilityK3MagEdt), ui.permeabilityK3DDDsb->value(), ui.permeabilityK3DipDsb->value());
    r.reservedInt = 0;
}

void RockDlg::on_cancelBt_clicked() { reject(); }
