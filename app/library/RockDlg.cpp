/*
 * Moves one rock record into a form and, after OK, back again. The constructor installs the
 * validators, loads the distribution list, then fills the form from the record and sets the
 * captions. From then on the widgets hold the working values and the record stays untouched. OK
 * runs acceptEntries, which checks the number texts, the name and the permeability directions in
 * this order and stops at the first failure with the dialog still open. Only when all have passed
 * does store() write the widgets back, so a new record field needs a line in both fill() and
 * store().
 */
#include "RockDlg.h"
#include "ui_RockDlg.h"

#include "RecordEntry.h"

#include "model/ModelData.h"
#include "validation/ModelChecks.h"

#include <QDoubleValidator>
#include <QMessageBox>

#include <cmath>

// The record is borrowed and must outlive the dialog. It may be the library's own entry
// (LibraryItem passes &it->second for an edit), so what store() writes is in the library at once.
RockDlg::RockDlg(morvellattice::ModelData* model, int row, morvellattice::MaterialProperty* record, bool fieldUnits,
                 QWidget* parent)
    : QDialog(parent), model_(model), row_(row), record_(record), ui_(std::make_unique<Ui::MaterialsDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &RockDlg::acceptEntries);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &RockDlg::cancel);
    // Connected before fill(), so a setChecked() there that changes the box already runs the slot.
    connect(ui_->anisotropyActiveChk, &QCheckBox::toggled, this, &RockDlg::applyAnisotropyActive);
    ui_->hideGb->hide();

    // What differs between the number fields; the lower bound is 0 for all of them, so a negative
    // number is refused everywhere in this list.
    struct Spec {
        QLineEdit* edit;
        double top;
        int decimals;
        const char* field;
    };
    // The order here is the order of the checks on OK: with both the density and the UCS wrong,
    // the density is reported and focused first. The fields with 5 decimals are those fill()
    // writes with e5, whose texts have exactly five. A line edit that store() reads with
    // entryValue must be listed here, or its text reaches the record unchecked.
    const Spec specs[] = {
        {ui_->densityEdt, 1e21, 3, "Density"},
        {ui_->youngsEdt, 1e21, 3, "Young's modulus"},
        {ui_->youngsStdDevEdt, 1e21, 3, "Young's modulus standard deviation"},
        {ui_->ucsEdt, 1e20, 3, "UCS"},
        {ui_->ucsStdDevEdt, 1e20, 3, "UCS standard deviation"},
        {ui_->tensileStrengthEdt, 1e20, 3, "Tensile strength"},
        {ui_->tensileStrengthStdDevEdt, 1e20, 3, "Tensile strength standard deviation"},
        {ui_->fractureToughnessEdt, 1e20, 3, "Fracture toughness"},
        {ui_->fractureToughnessStdDevEdt, 1e20, 3, "Fracture toughness standard deviation"},
        {ui_->permeabilityEdt, 1e20, 5, "Permeability"},
        {ui_->thermConductivityEdt, 1e20, 5, "Thermal conductivity"},
        {ui_->specificHeatEdt, 1e20, 5, "Specific heat"},
        {ui_->thermExpansionCoefEdt, 1e20, 5, "Coefficient of thermal expansion"},
        {ui_->anisotropyModulusEdt, 1e21, 3, "Anisotropy Young's modulus"},
        {ui_->anisotropyTensileStrengthEdt, 1e20, 3, "Tensile strength"},
        {ui_->anisotropyFractureToughnessEdt, 1e20, 3, "Fracture toughness"},
        {ui_->permeabilityK1MagEdt, 1e21, 3, "Permeablity K1"},
        {ui_->permeabilityK2MagEdt, 1e21, 3, "Permeablity K2"},
        {ui_->permeabilityK3MagEdt, 1e21, 3, "Permeablity K3"},
        {ui_->youngsStdDevSpecialVarEdt, 1e20, 3, "Young's modulus spacial variability standard deviation"},
        {ui_->ucsStdDevSpecialVarEdt, 1e20, 3, "UCS spacial variability standard deviation"},
        {ui_->tensileStrengthStdDevSpecialVarEdt, 1e20, 3, "Tensile strength spacial variability standard deviation"},
        {ui_->fractureToughnessStdDevSpecialVarEdt, 1e20, 3,
         "Fracture toughness spacial variability standard deviation"},
        {ui_->carterLeakOffCoefEdt, 1e20, 5, "Carter leak-off coefficient"},
        {ui_->carterSpurrLossCoefEdt, 1e20, 5, "Carter spurr-loss coefficient"},
    };
    // Keeps the validator beside its edit, since validateEntry needs both, and the field text for
    // the warning. The validator belongs to the edit, so entries_ has nothing to delete.
    for (const Spec& s : specs)
        entries_.push_back({s.edit, installValidator(s.edit, 0.0, s.top, s.decimals), QString::fromUtf8(s.field)});

    // Has to come before fill(), which looks up the record's distribution by its text in this
    // list. Without a model no names are added.
    if (model_)
        for (const auto& distribution : model_->distributions)
            ui_->spacialVarDistributionCb->addItem(QString::fromStdString(distribution.second));
    fill();
    setUnitTexts(fieldUnits);
}

// Copies the record into the widgets: line edits get texts made by g6 or e5, spin boxes get the
// numbers themselves. The order of the pairs is free here, unlike that of the specs in the
// constructor.
void RockDlg::fill() {
    const morvellattice::MaterialProperty& r = *record_;
    ui_->materialNameEdt->setText(QString::fromStdString(r.name));
    // Each permeabilityK vector packs three separate inputs: x is the magnitude shown here, y and
    // z are the values of the DD and Dip spin boxes set further down. They are not the components
    // of a direction; permeabilityOrthogonal() has principalDirection work on the two angles.
    const std::pair<QLineEdit*, double> general[] = {
        {ui_->densityEdt, r.density},
        {ui_->youngsEdt, r.youngsModulus},
        {ui_->youngsStdDevSpecialVarEdt, r.youngsModulusSpatialStdDev},
        {ui_->youngsStdDevEdt, r.youngsModulusStdDev},
        {ui_->ucsEdt, r.ucs},
        {ui_->ucsStdDevSpecialVarEdt, r.ucsSpatialStdDev},
        {ui_->ucsStdDevEdt, r.ucsStdDev},
        {ui_->tensileStrengthEdt, r.tensileStrength},
        {ui_->tensileStrengthStdDevSpecialVarEdt, r.tensileStrengthSpatialStdDev},
        {ui_->tensileStrengthStdDevEdt, r.tensileStrengthStdDev},
        {ui_->fractureToughnessEdt, r.fractureToughness},
        {ui_->fractureToughnessStdDevSpecialVarEdt, r.fractureToughnessSpatialStdDev},
        {ui_->fractureToughnessStdDevEdt, r.fractureToughnessStdDev},
        {ui_->anisotropyModulusEdt, r.anisotropyYoungsModulus},
        {ui_->anisotropyTensileStrengthEdt, r.anisotropyTensileStrength},
        {ui_->anisotropyFractureToughnessEdt, r.anisotropyFractureToughness},
        {ui_->permeabilityK1MagEdt, r.permeabilityK1.x()},
        {ui_->permeabilityK2MagEdt, r.permeabilityK2.x()},
        {ui_->permeabilityK3MagEdt, r.permeabilityK3.x()},
    };
    for (const auto& g : general)
        g.first->setText(g6(g.second));
    // Always written with an exponent, so a very small permeability such as 1e-15 reads
    // "1.00000e-15".
    const std::pair<QLineEdit*, double> scientific[] = {
        {ui_->permeabilityEdt, r.permeability},       {ui_->thermConductivityEdt, r.thermalConductivity},
        {ui_->specificHeatEdt, r.specificHeat},       {ui_->thermExpansionCoefEdt, r.thermalExpansion},
        {ui_->carterLeakOffCoefEdt, r.carterLeakOff}, {ui_->carterSpurrLossCoefEdt, r.carterSpurtLoss},
    };
    for (const auto& s : scientific)
        s.first->setText(e5(s.second));
    // Spin boxes keep their value within their own range and decimals, so these fields have no
    // entry among the checks of OK.
    ui_->poissonsDsb->setValue(r.poissonsRatio);
    ui_->flatJointFrictionAngleDsb->setValue(r.flatJointFrictionAngle);
    ui_->porosityDsb->setValue(r.porosity);
    ui_->biotCoefDsb->setValue(r.biotCoefficient);
    ui_->anisotropyDipDsb->setValue(r.anisotropyDipAngle);
    ui_->anisotropyDipDirDsb->setValue(r.anisotropyDipDirection);
    ui_->permeabilityK1DDDsb->setValue(r.permeabilityK1.y());
    ui_->permeabilityK1DipDsb->setValue(r.permeabilityK1.z());
    ui_->permeabilityK2DDDsb->setValue(r.permeabilityK2.y());
    ui_->permeabilityK2DipDsb->setValue(r.permeabilityK2.z());
    ui_->permeabilityK3DDDsb->setValue(r.permeabilityK3.y());
    ui_->permeabilityK3DipDsb->setValue(r.permeabilityK3.z());
    ui_->dampingDsb->setValue(r.damping);
    ui_->frictionAngleDsb->setValue(r.frictionAngle);
    // exact, with case: "gauss" selects nothing in a list holding "Gauss"
    ui_->spacialVarDistributionCb->setCurrentIndex(
        ui_->spacialVarDistributionCb->findText(r.spatialDistribution, Qt::MatchExactly | Qt::MatchCaseSensitive));
    // toggled is emitted only when the state changes. A record that agrees with the box's present
    // state would not reach applyAnisotropyActive, so the two enabled states are set here directly
    // as well.
    ui_->anisotropyActiveChk->setChecked(r.anisotropyActive);
    ui_->anisotropyGb->setEnabled(r.anisotropyActive);
    ui_->permeabilityEdt->setEnabled(!r.anisotropyActive);
}

// Changes captions only and converts no number, so the flag has to match the units the record is
// already held in.
void RockDlg::setUnitTexts(bool fieldUnits) {
    // Takes the SI text first and the field-units text second; swapping two arguments would put
    // the wrong unit beside a correct number. With fieldUnits set, the density caption is "Density
    // (lb/ft^3)".
    const auto text = [fieldUnits](const char* si, const char* field) {
        return QString::fromUtf8(fieldUnits ? field : si);
    };
    // These four texts serve two widgets each, once for the general value and once for its
    // anisotropy or permeability group, so both show the same unit.
    const QString youngs = text("Young's modulus (Pa)", "Young's modulus (psi)");
    const QString tensile = text("Tensile strength (Pa)", "Tensile strength (psi)");
    const QString toughness = text("Fracture Toughness (Pa*m^0.5)", "Fracture Toughness (psi*in^0.5)");
    const QString permeability = text(" Permeability(m^2)", "Permeability (mD)");
    ui_->densityLbl->setText(text("Density (kg/m^3)", "Density (lb/ft^3)"));
    ui_->youngsLbl->setText(youngs);
    ui_->ucsLbl->setText(text("UCS (MPa) (*)", "UCS (psi) (*)"));
    ui_->tensileStrengthLbl->setText(tensile);
    ui_->fractureToughnessLbl->setText(toughness);
    ui_->permeabilityLbl->setText(permeability);
    ui_->thermConductivityLbl->setText(
        text("Thermal Conductivity (W/m*degree C)", "Thermal Conductivity (BTU/hr*ft*degree F)"));
    ui_->specificHeatLbl->setText(text("Specific Heat (J/(kg*degree C)", "Specific Heat (BTU/lbm*degree F)"));
    ui_->thermExpansionCoefLbl->setText(
        text("Thermal expansion coef (1/Degree C)", "Thermal expansion coef. (1/Degree F)"));
    ui_->carterLeakOffCoefLbl->setText(
        text("Carter leak-off coefficient (m/sqrt(sec))", "Carter leak-off coefficient (ft/sqrt(sec))"));
    ui_->carterSpurrLossCoefLbl->setText(
        text("Carter spurr-loss coefficient (m)", "Carter spurr-loss coefficient (ft)"));
    ui_->anisotropyModulusLbl->setText(youngs);
    ui_->anisotropyTensileStrengthLbl->setText(tensile);
    ui_->anisotropyFractureToughnessLbl->setText(toughness);
    ui_->permeabilityGb->setTitle(permeability);
}

// Exactly one of the two is open for input: the anisotropy group when on, the single permeability
// field when off. Disabling clears nothing; the values on the closed side are still checked by OK
// and stored.
void RockDlg::applyAnisotropyActive(bool on) {
    ui_->anisotropyGb->setEnabled(on);
    ui_->permeabilityEdt->setEnabled(!on);
}

// Reads the spin boxes and not the record, because store() has not run yet when OK asks. Only the
// angles count: the three magnitudes play no part.
bool RockDlg::permeabilityOrthogonal() const {
    using morvellattice::ModelChecks;
    return ModelChecks::directionsOrthogonal(
        ModelChecks::principalDirection(ui_->permeabilityK1DDDsb->value(), ui_->permeabilityK1DipDsb->value()),
        ModelChecks::principalDirection(ui_->permeabilityK2DDDsb->value(), ui_->permeabilityK2DipDsb->value()),
        ModelChecks::principalDirection(ui_->permeabilityK3DDDsb->value(), ui_->permeabilityK3DipDsb->value()), 1e-9);
}

// Every refusal returns before store(), so the record keeps its old values and the user can
// correct the form and press OK again.
void RockDlg::acceptEntries() {
    // Leaves at the first bad entry, so one click shows one warning; validateEntry has already
    // focused the field.
    for (const Entry& e : entries_)
        if (!validateEntry(e.edit, e.validator, e.field)) return;
    const std::string name = ui_->materialNameEdt->text().toStdString();
    if (name.empty()) {
        invalidEntry(this, QStringLiteral("You must enter a material name"));
        ui_->materialNameEdt->setFocus();
        return;
    }
    // Without a model there is no library to compare with, and any non-empty name passes.
    if (model_) {
        // The record at row_ is skipped so that an edited record may keep its name. With Granite
        // at 0 and Shale at 1 and row_ 1, "shale" passes while "granite" is refused, as case is
        // ignored. For a new record row_ is -1, which matches no position, so all are compared.
        const QString taken = duplicateNameMessage(model_->materials, name, row_);
        if (!taken.isEmpty()) {
            invalidEntry(this, taken);
            ui_->materialNameEdt->setFocus();
            return;
        }
    }
    // Asked whether or not the anisotropy box is ticked.
    if (!permeabilityOrthogonal()) {
        QMessageBox::warning(this, QStringLiteral("PERMEABILITY DATA"),
                             QStringLiteral("The model contains invalid permeability information. The directions "
                                            "for the stresses must be orthogonal."),
                             QMessageBox::Ok);
        ui_->permeabilityK1DDDsb->setFocus();
        return;
    }
    // The record has to be complete before accept() ends exec(), because the caller builds its
    // table row from it right afterwards.
    store();
    accept();
}

// Mirrors fill(). Must run only after the checks of acceptEntries, since entryValue turns an
// unreadable text into 0 without complaint.
void RockDlg::store() {
    morvellattice::MaterialProperty& r = *record_;
    // Changes the name inside the record only; the library key is left to
    // LibraryItem::editLibraryRow, which compares the two after the dialog closes and files the
    // record anew if they differ.
    r.name = ui_->materialNameEdt->text().toStdString();
    r.density = entryValue(ui_->densityEdt);
    r.youngsModulus = entryValue(ui_->youngsEdt);
    r.youngsModulusSpatialStdDev = entryValue(ui_->youngsStdDevSpecialVarEdt);
    r.youngsModulusStdDev = entryValue(ui_->youngsStdDevEdt);
    r.ucs = entryValue(ui_->ucsEdt);
    r.ucsSpatialStdDev = entryValue(ui_->ucsStdDevSpecialVarEdt);
    r.ucsStdDev = entryValue(ui_->ucsStdDevEdt);
    r.tensileStrength = entryValue(ui_->tensileStrengthEdt);
    r.tensileStrengthSpatialStdDev = entryValue(ui_->tensileStrengthStdDevSpecialVarEdt);
    r.tensileStrengthStdDev = entryValue(ui_->tensileStrengthStdDevEdt);
    r.fractureToughness = entryValue(ui_->fractureToughnessEdt);
    r.fractureToughnessSpatialStdDev = entryValue(ui_->fractureToughnessStdDevSpecialVarEdt);
    r.fractureToughnessStdDev = entryValue(ui_->fractureToughnessStdDevEdt);
    r.permeability = entryValue(ui_->permeabilityEdt);
    r.thermalConductivity = entryValue(ui_->thermConductivityEdt);
    r.specificHeat = entryValue(ui_->specificHeatEdt);
    r.thermalExpansion = entryValue(ui_->thermExpansionCoefEdt);
    r.carterLeakOff = entryValue(ui_->carterLeakOffCoefEdt);
    r.carterSpurtLoss = entryValue(ui_->carterSpurrLossCoefEdt);
    r.anisotropyYoungsModulus = entryValue(ui_->anisotropyModulusEdt);
    r.anisotropyTensileStrength = entryValue(ui_->anisotropyTensileStrengthEdt);
    r.anisotropyFractureToughness = entryValue(ui_->anisotropyFractureToughnessEdt);
    r.poissonsRatio = ui_->poissonsDsb->value();
    r.flatJointFrictionAngle = ui_->flatJointFrictionAngleDsb->value();
    r.porosity = ui_->porosityDsb->value();
    r.biotCoefficient = ui_->biotCoefDsb->value();
    r.damping = ui_->dampingDsb->value();
    r.frictionAngle = ui_->frictionAngleDsb->value();
    // Keeps the text and not the index, so the record does not depend on the order of the list.
    r.spatialDistribution = ui_->spacialVarDistributionCb->currentText();
    r.anisotropyActive = ui_->anisotropyActiveChk->isChecked();
    r.anisotropyDipAngle = ui_->anisotropyDipDsb->value();
    r.anisotropyDipDirection = ui_->anisotropyDipDirDsb->value();
    // Same packing as in fill(): magnitude 1e-15 with 90 in the DD box and 0 in the Dip box gives
    // (1e-15, 90, 0).
    r.permeabilityK1 = DVect3(entryValue(ui_->permeabilityK1MagEdt), ui_->permeabilityK1DDDsb->value(),
                              ui_->permeabilityK1DipDsb->value());
    r.permeabilityK2 = DVect3(entryValue(ui_->permeabilityK2MagEdt), ui_->permeabilityK2DDDsb->value(),
                              ui_->permeabilityK2DipDsb->value());
    r.permeabilityK3 = DVect3(entryValue(ui_->permeabilityK3MagEdt), ui_->permeabilityK3DDDsb->value(),
                              ui_->permeabilityK3DipDsb->value());
    // No widget shows this field; each accepted OK sets it to 0.
    r.reservedInt = 0;
}

// Nothing to undo, as the record is first written in store().
void RockDlg::cancel() { reject(); }

// Defined here because deleting ui_ needs the complete form class, which the header only declares.
RockDlg::~RockDlg() = default;
