/*
 * Edits one fluid record through a form. The constructor attaches a range check to each numeric
 * field, copies the record into the fields and sets labels and enabled states. Accepting runs in
 * two stages: all checks come first, and any failure returns with the dialog open; only then is
 * the whole record written. Cancelling therefore leaves the caller's record as it was. The fields
 * hold the record's own numbers, and the unit system changes just the labels and the smallest
 * viscosity.
 */
#include "FluidDlg.h"
#include "ui_FluidDlg.h"

#include "RecordEntry.h"

#include "model/ModelData.h"

#include <QDoubleValidator>

// The record is dereferenced here and again on acceptance, so it must not be null and must outlive
// the dialog. The model may be null, which drops the check for duplicate names.
FluidDlg::FluidDlg(morvellattice::ModelData* model, int row, morvellattice::FluidProperty* record, bool fieldUnits,
                   QWidget* parent)
    : QDialog(parent), model_(model), row_(row), record_(record), ui_(std::make_unique<Ui::FluidDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &FluidDlg::acceptEntries);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &FluidDlg::cancel);
    // clicked answers the user alone; setChecked does not emit it, which is why the constructor
    // calls applyNewtonian itself further down.
    connect(ui_->newtonianCkb, &QCheckBox::clicked, this, &FluidDlg::applyNewtonian);
    // textChanged fires for setText as well as for typing, so this slot can already run while the
    // constructor fills the field.
    connect(ui_->flowBehaviorIndexEdt, &QLineEdit::textChanged, this, &FluidDlg::applyFlowBehaviorIndex);
    // the same smallest viscosity in both systems: 1e-13 Pa*s, 1e-10 cP
    const double vmin = fieldUnits ? 1e-10 : 1e-13;
    // One numeric field: its edit, the allowed range, the number of decimals and the name used
    // when the entry is rejected.
    struct Spec {
        QLineEdit* edit;
        double bottom;
        double top;
        int decimals;
        const char* field;
    };
    // The table's order is also the order in which acceptEntries checks the fields, so the first
    // bad entry from the top is the one reported. Apart from vmin the limits are the same numbers
    // in both unit systems.
    const Spec specs[] = {
        {ui_->densityEdt, 0, 1e21, 3, "Density"},
        {ui_->bulkEdt, 0, 1e21, 3, "Bulk modulus"},
        {ui_->viscosityEdt, vmin, 1e13, 12, "Viscosity"},
        {ui_->viscosityStdDevEdt, 0, 1e13, 12, "Viscosity standard deviation"},
        {ui_->flowConsistencyIndexEdt, 0, 1e13, 5, "Flow Consistency index"},
        {ui_->flowConsistencyIndexStdDevEdt, 0, 1e13, 5, "Flow Consistency index standard deviation"},
        {ui_->flowBehaviorIndexEdt, 0, 1e13, 5, "Flow behavior index"},
        {ui_->flowBehaviorIndexStdDevEdt, 0, 1e13, 5, "Flow behavior index standard deviation"},
        {ui_->lowerBoundViscosityEdt, vmin, 1e13, 5, "Lower bound viscosity"},
        {ui_->upperBoundViscosityEdt, vmin, 1e30, 5, "Upper bound viscosity"},
        {ui_->thermConductivityEdt, 0, 1e20, 5, "Thermal conductivity"},
        {ui_->convectHeatXfrCoefEdt, 0, 1e20, 5, "Convection Heat Xfr Coef."},
        {ui_->thermalCalibFactorBetaEdt, 0, 1e20, 5, "Thermal calibration factor(Beta)"},
        {ui_->specificHeatEdt, 0, 1e20, 5, "Specific heat"},
        {ui_->thermExpansionCoefEdt, 0, 1e20, 5, "Coefficient of thermal expansion"},
        {ui_->inertialFactorEdt, 0, 1e13, 5, "Inertial Factor"},
        {ui_->carterLeakOffCoefEdt, 0, 1e20, 5, "Carter leak-off coefficient"},
        {ui_->carterSpurrLossCoefEdt, 0, 1e20, 5, "Carter spurr-loss coefficient"},
    };
    // The validator is kept beside its edit because acceptEntries checks the text again; a line
    // edit's validator alone does not stop a half-typed number from being there when OK is
    // pressed.
    for (const Spec& s : specs)
        entries_.push_back({s.edit, installValidator(s.edit, s.bottom, s.top, s.decimals), QString::fromUtf8(s.field)});

    // A new fluid passes through here too, so its form starts with whatever values the caller's
    // record holds.
    const morvellattice::FluidProperty& r = *record_;
    ui_->materialNameEdt->setText(QString::fromStdString(r.name));
    // Fields shown in general notation; the next group, with quantities that can be very small or
    // very large, uses exponent notation. A field added to the form needs an entry in one of these
    // groups, one in specs and a line in acceptEntries.
    const std::pair<QLineEdit*, double> general[] = {
        {ui_->densityEdt, r.density},
        {ui_->bulkEdt, r.bulkModulus},
        {ui_->flowBehaviorIndexEdt, r.flowBehaviorIndex},
        {ui_->flowBehaviorIndexStdDevEdt, r.flowBehaviorIndexStdDev},
        {ui_->viscosityEdt, r.viscosity},
        {ui_->viscosityStdDevEdt, r.viscosityStdDev},
        {ui_->flowConsistencyIndexEdt, r.flowConsistencyIndex},
        {ui_->flowConsistencyIndexStdDevEdt, r.flowConsistencyIndexStdDev},
        {ui_->lowerBoundViscosityEdt, r.lowerBoundViscosity},
    };
    for (const auto& g : general)
        g.first->setText(g6(g.second));
    const std::pair<QLineEdit*, double> scientific[] = {
        {ui_->upperBoundViscosityEdt, r.upperBoundViscosity},
        {ui_->inertialFactorEdt, r.inertialFactor},
        {ui_->thermConductivityEdt, r.thermalConductivity},
        {ui_->specificHeatEdt, r.specificHeat},
        {ui_->thermExpansionCoefEdt, r.thermalExpansion},
        {ui_->convectHeatXfrCoefEdt, r.convectionCoefficient},
        {ui_->thermalCalibFactorBetaEdt, r.thermalCalibrationFactor},
        {ui_->carterLeakOffCoefEdt, r.carterLeakOff},
        {ui_->carterSpurrLossCoefEdt, r.carterSpurtLoss},
    };
    for (const auto& s : scientific)
        s.first->setText(e5(s.second));
    ui_->newtonianCkb->setChecked(r.newtonian);
    // Runs after the fields are filled, so the enabled states follow the stored flag whatever the
    // text changes did before.
    applyNewtonian(r.newtonian);
    setUnitTexts(fieldUnits);
}

// Changes label texts only and converts no value, so the record must already be in the chosen unit
// system.
void FluidDlg::setUnitTexts(bool fieldUnits) {
    // Takes the SI text first and the field text second; swapping them would mislabel the numbers
    // without any other sign.
    const auto text = [fieldUnits](const char* si, const char* field) {
        return QString::fromUtf8(fieldUnits ? field : si);
    };
    ui_->densityLbl->setText(text("Density (kg/m^3)", "Density (lb/gal)"));
    ui_->bulkLbl->setText(text("Bulk modulus (Pa)", "Bulk modulus (psi)"));
    ui_->flowConsistencyIndexLbl->setText(
        text("Flow Consistancy Index( Pa.s^n)", "Flow Consistancy Index (lbf*sec^n/ft2)"));
    ui_->viscosityLbl->setText(text("Viscosity (Pa*s)", "Viscosity (cP)"));
    ui_->lowerBoundViscosityLbl->setText(text("Lower Bound Viscosity (Pa*s)", "Lower Bound Viscosity (cP)"));
    ui_->upperBoundViscosityLbl->setText(text("Upper Bound Viscosity (Pa*s)", "Upper Bound Viscosity (cP)"));
    ui_->inertialFactorLbl->setText(text("Inertial factor (1/m)", "Inertial factor (1/f)"));
    ui_->thermConductivityLbl->setText(
        text("Thermal Conductivity (W/m*degC)", "Thermal Conductivity (BTU/hr*ft*degree F)"));
    ui_->specificHeatLbl->setText(text("Specific Heat (J/Kg*degC)", "Specific Heat (BTU/lbm*degree F)"));
    ui_->convectHeatXfrCoefLbl->setText(
        text("Convection Heat Xfr Coef. (W/m2/C)", "Convection Heat Xfr Coef. (Btu/ft2/F)"));
    ui_->thermExpansionCoefLbl->setText(text("Thermal expansion coef. (1/C)", "Thermal expansion coef. (1/F)"));
    ui_->carterLeakOffCoefLbl->setText(
        text("Carter leak-off coefficient (m/sqrt(sec))", "Carter leak-off coefficient (ft/sqrt(sec))"));
    ui_->carterSpurrLossCoefLbl->setText(
        text("Carter spurr-loss coefficient (m)", "Carter spurr-loss coefficient (ft)"));
}

// A Newtonian fluid is described by its viscosity alone, so the flow indices and viscosity bounds
// are locked while the inertial factor opens. Viscosity itself is not touched here. A locked field
// keeps its text, which acceptEntries still checks and stores.
void FluidDlg::applyNewtonian(bool on) {
    ui_->inertialFactorEdt->setEnabled(on);
    for (QLineEdit* e : {ui_->flowConsistencyIndexEdt, ui_->flowConsistencyIndexStdDevEdt, ui_->flowBehaviorIndexEdt,
                         ui_->flowBehaviorIndexStdDevEdt, ui_->lowerBoundViscosityEdt, ui_->upperBoundViscosityEdt})
        e->setEnabled(!on);
}

void FluidDlg::acceptEntries() {
    // Stops at the first rejected entry, before anything is written to the record.
    for (const Entry& e : entries_)
        if (!validateEntry(e.edit, e.validator, e.field)) return;
    const std::string name = ui_->materialNameEdt->text().toStdString();
    // The empty name is caught here because the material name has no entry in the validator list.
    if (name.empty()) {
        invalidEntry(this, QStringLiteral("You must enter a material name"));
        ui_->materialNameEdt->setFocus();
        return;
    }
    // the entered index decides, not the Newtonian box
    if (entryValue(ui_->flowBehaviorIndexEdt) == 1.0) {
        // With an index of exactly 1.0 the viscosity must not be zero and the consistency index is
        // not looked at. With 0.6 it is the other way round: the consistency index must not be
        // zero, even if the Newtonian box is ticked.
        if (entryValue(ui_->viscosityEdt) == 0.0) {
            invalidEntry(this, QStringLiteral("You must enter a value for viscosity greater than 0.0"));
            ui_->viscosityEdt->setFocus();
            return;
        }
    } else if (entryValue(ui_->flowConsistencyIndexEdt) == 0.0) {
        invalidEntry(this, QStringLiteral("You must enter a value for 'Flow consistency index' greater than 0.0"));
        ui_->flowConsistencyIndexEdt->setFocus();
        return;
    }
    if (model_) {
        // The row goes along with the name because a record being edited is already in the library
        // under its own name.
        const QString taken = duplicateNameMessage(model_->fluids, name, row_);
        if (!taken.isEmpty()) {
            invalidEntry(this, taken);
            ui_->materialNameEdt->setFocus();
            return;
        }
    }
    // All checks have passed, so the record is written in one go and is not left half updated.
    morvellattice::FluidProperty& r = *record_;
    r.name = name;
    r.density = entryValue(ui_->densityEdt);
    r.bulkModulus = entryValue(ui_->bulkEdt);
    r.viscosity = entryValue(ui_->viscosityEdt);
    r.viscosityStdDev = entryValue(ui_->viscosityStdDevEdt);
    r.flowConsistencyIndex = entryValue(ui_->flowConsistencyIndexEdt);
    r.flowConsistencyIndexStdDev = entryValue(ui_->flowConsistencyIndexStdDevEdt);
    r.flowBehaviorIndex = entryValue(ui_->flowBehaviorIndexEdt);
    r.flowBehaviorIndexStdDev = entryValue(ui_->flowBehaviorIndexStdDevEdt);
    r.lowerBoundViscosity = entryValue(ui_->lowerBoundViscosityEdt);
    r.upperBoundViscosity = entryValue(ui_->upperBoundViscosityEdt);
    r.thermalConductivity = entryValue(ui_->thermConductivityEdt);
    r.convectionCoefficient = entryValue(ui_->convectHeatXfrCoefEdt);
    r.thermalCalibrationFactor = entryValue(ui_->thermalCalibFactorBetaEdt);
    r.specificHeat = entryValue(ui_->specificHeatEdt);
    r.thermalExpansion = entryValue(ui_->thermExpansionCoefEdt);
    r.inertialFactor = entryValue(ui_->inertialFactorEdt);
    r.carterLeakOff = entryValue(ui_->carterLeakOffCoefEdt);
    r.carterSpurtLoss = entryValue(ui_->carterSpurrLossCoefEdt);
    r.newtonian = ui_->newtonianCkb->isChecked();
    // Must follow the reading of the index above, which it overrides: with the box ticked, a typed
    // 0.8 is stored as 1.0. The reverse does not hold: an index of 1.0 with the box clear leaves
    // newtonian false.
    if (r.newtonian) r.flowBehaviorIndex = 1.0;
    // Comes last, so a caller that sees Accepted finds the record complete.
    accept();
}

// Closes without writing to the record, even if fields were changed.
void FluidDlg::cancel() { reject(); }

// Defined where the form's header is included, because destroying ui_ needs the complete form
// class.
FluidDlg::~FluidDlg() = default;
