/*
 * Asks for a run's time, physics and sub-options and turns the answers into a SimulationOptions.
 * The constructor loads the widgets from the one shared Choices object and connects the slots
 * afterwards; from then on the slots write the user's changes back to it and enable or disable the
 * dependent widgets. On OK, accept() calls check(), which refreshes the physics choices from the
 * widgets and may refuse, then passes the fluid time-step factor to the model and the input form
 * and lets fill() build the options. fill() takes part of its values from Choices, so check() has
 * to run before it.
 */
#include "RunModelDlg.h"

#include "InputFormAccess.h"

#include "ui_RunModelDlg.h"

#include "cycle/SimulationOptions.h"
#include "model/ModelData.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

using morvellattice::ModelData;

// The function-local static is built on the first call and lives until the program ends, so the
// references held by the constructor and the slots stay valid. What a slot writes here is kept
// even when the dialog is then cancelled.
RunModelDlg::Choices& RunModelDlg::remembered() {
    static Choices choices;
    return choices;
}

RunModelDlg::RunModelDlg(ModelData* model, SimulationOptions* options, bool simplifiedAvailable, QWidget* parent,
                         QWidget* inputForm)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::RunModelDlg>()), model_(model), options_(options), inputForm_(inputForm),
      fieldUnits_(model && model->useFieldUnits) {
    Choices& c = remembered();
    const bool thermalOption = model_ && model_->thermalActive;
    const bool fluidOption = model_ && model_->fluidFlowOption;
    // A model with thermal active switches the remembered thermal choice on. Fluid works the other
    // way: a model without the fluid option switches it off, and one with the option leaves the
    // user's last choice.
    if (thermalOption) c.thermal = true;
    if (c.fluid) c.fluid = fluidOption;

    ui_->setupUi(this);
    if (fieldUnits_) {
        ui_->timeLbl->setText(tr("Simulation Time in minutes: "));
        ui_->equilibriumTimeLbl->setText(tr("Mechanical equilibrium time (min):"));
        ui_->steadyStateLbl->setText(tr("Time to fluid steady state (min)"));
    }
    const double ftsf = InputFormAccess::value(inputForm_, "fluidTimeStepFactorDsb", 1.0);
    // Elastic is offered for a purely mechanical run. Its two sub-options depend on elasticOn, and
    // the stiffness factor on the reduce choice as well, so with fluid remembered all four widgets
    // open disabled.
    const bool elasticFree = c.mechanical && !c.fluid && !c.thermal;
    const bool elasticOn = elasticFree && c.elastic;
    ui_->timeDsb->setValue(c.time);
    ui_->mechanicalChk->setChecked(c.mechanical);
    ui_->elasticChk->setChecked(elasticOn);
    ui_->elasticChk->setEnabled(elasticFree);
    ui_->preventChk->setChecked(c.preventMicroCracking);
    ui_->preventChk->setEnabled(elasticOn);
    ui_->reduceChk->setChecked(c.reduceMatrixStiffness);
    ui_->reduceChk->setEnabled(elasticOn);
    ui_->stiffnessFactorDsb->setEnabled(elasticOn && c.reduceMatrixStiffness);
    ui_->fluidChk->setChecked(c.fluid);
    ui_->fluidChk->setEnabled(fluidOption);
    ui_->fluidOptionsGb->setEnabled(fluidOption && c.fluid);
    ui_->fullFlowRb->setChecked(c.fluid && c.fullFlow);
    ui_->ftsfDsb->setValue(ftsf);
    ui_->simplifiedRb->setChecked(c.fluid && c.simplified);
    ui_->simplifiedRb->setEnabled(simplifiedAvailable && c.fluid);
    ui_->gradientChk->setChecked(c.fluid && c.approximateGradient && fluidOption && ui_->simplifiedRb->isChecked());
    ui_->gradientChk->setEnabled(ui_->simplifiedRb->isEnabled() && ui_->simplifiedRb->isChecked());
    ui_->thermalChk->setChecked(thermalOption);
    ui_->thermalChk->setEnabled(thermalOption);
    ui_->equilibrationFtsfDsb->setValue(ftsf);

    addSummary(InputFormAccess::checked(inputForm_, "useFieldUnitsChk"));

    // Connected after the widgets are loaded, so that loading fires no slot of this class.
    // Otherwise a remembered time that differs from the spin box's initial one would reach
    // setTime, be marked as entered by the user and stop offerDatasetTime from working.
    connect(ui_->timeDsb, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &RunModelDlg::setTime);
    connect(ui_->mechanicalChk, &QCheckBox::toggled, this, &RunModelDlg::setMechActive);
    connect(ui_->elasticChk, &QCheckBox::toggled, this, &RunModelDlg::setElastic);
    connect(ui_->preventChk, &QCheckBox::toggled, this, &RunModelDlg::setPreventMCAfterElasticEqu);
    connect(ui_->reduceChk, &QCheckBox::toggled, this, &RunModelDlg::setReduceMatrixStiff);
    connect(ui_->fluidChk, &QCheckBox::toggled, this, &RunModelDlg::setFluidActive);
    connect(ui_->thermalChk, &QCheckBox::toggled, this, &RunModelDlg::setThermalActive);
    connect(ui_->simplifiedRb, &QRadioButton::toggled, this, &RunModelDlg::setSimplifiedActive);
    connect(ui_->fullFlowRb, &QRadioButton::toggled, this, &RunModelDlg::setFullFlowActive);
    connect(ui_->gradientChk, &QCheckBox::toggled, this, &RunModelDlg::setSimplifiedPresGrad);
    connect(ui_->fluidChk, &QCheckBox::toggled, ui_->fluidOptionsGb, &QGroupBox::setEnabled);
    connect(ui_->buttonBox, &QDialogButtonBox::accepted, this, &RunModelDlg::accept);
    connect(ui_->buttonBox, &QDialogButtonBox::rejected, this, &RunModelDlg::reject);

    updateEquilibration();
    ui_->ftsfDsb->setEnabled(ui_->fullFlowRb->isChecked());
    ui_->ftsfLbl->setEnabled(ui_->fullFlowRb->isChecked());
}

RunModelDlg::~RunModelDlg() = default;

void RunModelDlg::addSummary(bool fieldUnitsShown) {
    if (!model_) return;
    const ModelData& m = *model_;
    QStringList lines;
    lines << tr("Model resolution is %1 %2").arg(m.modelResolution).arg(fieldUnitsShown ? "ft" : "cm");
    lines << tr("History sampling interval is %1 cycles").arg(m.historySamplingInterval);
    // Brings the resolution to the unit of the grid edge: in metric units the first is in cm and
    // the second in m. A resolution of 20 cm and an edge of 1 m give 1 / 0.2 = 5 times. A
    // resolution of 1e-7 or less gives a ratio of 0 instead of a division by zero.
    const double perResolution = fieldUnitsShown ? m.modelResolution : m.modelResolution / 100.0;
    const double ratio = m.modelResolution > 1e-7 ? m.gridEdge / perResolution : 0.0;
    lines << (fieldUnitsShown ? tr("   Grid edge is %1 ft, %2 times the resolution (Ideal value is 5 times).")
                              : tr("   Grid edge is %1 m, %2 times the resolution (Ideal value is 5 times)."))
                 .arg(m.gridEdge)
                 .arg(ratio);
    if (m.calibrationMode) lines << tr("Calibration is ON");
    lines << (m.spin ? tr("Spin computation ON") : tr("Spin computation OFF"));
    lines << tr("Allow aperture change: %1").arg(m.allowApertureChange ? "YES" : "NO");
    if (m.allowApertureChange) {
        switch (m.applyApertureCap) {
        case 0:
            lines << tr("   Not using aperture cap");
            break;
        case 1:
            lines
                << tr("   Using fixed aperture cap = %1 %2").arg(m.fixedApertureCap).arg(fieldUnitsShown ? "ft" : "m");
            break;
        case 2:
            lines << tr("   Capping aperture with avg. cluster aperture. Factor = %1").arg(m.clusterAverageCapFactor);
            break;
        default:
            lines << QString();
            break;
        }
        QString effect = tr("   Aperture Cap Effect: ");
        if (m.apertureCapEffect == 0) effect += tr("Limit flow rate");
        if (m.apertureCapEffect == 1) effect += tr("No pressure drop");
        lines << effect;
    }
    lines << tr("(*) Explicit fluid solver: 0.0 < FTSF <= 1.0  --  Implicit fluid solver: FTSF > 1.0");
    for (const QString& line : lines)
        ui_->summaryLayout->addWidget(new QLabel(line, this));
}

QStringList RunModelDlg::summary() const {
    QStringList lines;
    for (int i = 0; i < ui_->summaryLayout->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(ui_->summaryLayout->itemAt(i)->widget())) lines << label->text();
    return lines;
}

bool RunModelDlg::allPhysicsChecked() const {
    return ui_->mechanicalChk->isChecked() && ui_->fluidChk->isChecked() && ui_->thermalChk->isChecked();
}

void RunModelDlg::updateEquilibration() { ui_->equilibrationGb->setEnabled(!allPhysicsChecked()); }

// The value is in the unit of the time label; fill() converts it. Marking it as entered makes
// offerDatasetTime leave it alone from then on, for later dialogs too.
void RunModelDlg::setTime(double v) {
    remembered().time = v;
    remembered().timeEntered = true;
}

// Has to be called before the dialog is built, since the constructor reads the time once. With no
// time entered, an offer of 250 replaces the initial 100, while 0 or a negative time changes
// nothing.
void RunModelDlg::offerDatasetTime(double time) {
    Choices& c = remembered();
    if (!c.timeEntered && time > 0.0) c.time = time;
}

void RunModelDlg::setMechActive(bool on) {
    Choices& c = remembered();
    c.mechanical = on;
    ui_->elasticChk->setEnabled(on && !c.fluid && !c.thermal);
    ui_->preventChk->setEnabled(c.mechanical && c.elastic && !c.fluid && !c.thermal);
    updateEquilibration();
}

void RunModelDlg::setElastic(bool on) {
    Choices& c = remembered();
    c.elastic = on;
    ui_->preventChk->setEnabled(c.mechanical && on && !c.fluid && !c.thermal);
    ui_->reduceChk->setEnabled(c.mechanical && c.elastic && !c.fluid && !c.thermal);
    // Unchecking a ticked box fires its slot, which clears the remembered flag and, for the reduce
    // box, disables the stiffness factor. fill() reads both flags from the remembered choices, not
    // from the boxes.
    if (!on) {
        ui_->preventChk->setChecked(false);
        ui_->reduceChk->setChecked(false);
    }
}

void RunModelDlg::setPreventMCAfterElasticEqu(bool on) { remembered().preventMicroCracking = on; }

void RunModelDlg::setReduceMatrixStiff(bool on) {
    remembered().reduceMatrixStiffness = on;
    ui_->stiffnessFactorDsb->setEnabled(on);
}

void RunModelDlg::setFluidActive(bool on) {
    Choices& c = remembered();
    c.fluid = on;
    ui_->fluidOptionsGb->setEnabled(on);
    ui_->elasticChk->setEnabled(c.mechanical && !c.fluid && !c.thermal);
    // If elastic was ticked, turning fluid on unticks it, which runs setElastic(false) and drops
    // the remembered choice with its sub-options. Turning fluid off again therefore does not bring
    // elastic back.
    ui_->elasticChk->setChecked(c.mechanical && c.elastic && !c.fluid && !c.thermal);
    // Both buttons are unchecked when the dialog opened without fluid, so full flow becomes the
    // choice here; a regime already picked is kept.
    if (on && !ui_->fullFlowRb->isChecked() && !ui_->simplifiedRb->isChecked()) ui_->fullFlowRb->setChecked(true);
    ui_->simplifiedRb->setEnabled(on);
    ui_->gradientChk->setEnabled(on && ui_->simplifiedRb->isChecked());
    updateEquilibration();
}

void RunModelDlg::setThermalActive(bool on) {
    Choices& c = remembered();
    c.thermal = on;
    ui_->elasticChk->setEnabled(c.mechanical && !c.fluid && !on);
    ui_->elasticChk->setChecked(c.mechanical && c.elastic && !c.fluid && !c.thermal);
    ui_->equilibrationGb->setEnabled(ui_->thermalChk->isChecked() &&
                                     !(ui_->mechanicalChk->isChecked() && ui_->fluidChk->isChecked()));
}

void RunModelDlg::setSimplifiedActive(bool on) {
    remembered().simplified = on;
    ui_->gradientChk->setEnabled(on);
}

void RunModelDlg::setFullFlowActive(bool on) {
    ui_->ftsfDsb->setEnabled(on);
    ui_->ftsfLbl->setEnabled(on);
}

void RunModelDlg::setSimplifiedPresGrad(bool on) { remembered().approximateGradient = on; }

// Copies the physics and flow choices from the widgets even when it then refuses; the time and the
// elastic choices were already stored by their slots. The first rule that fails is the one
// reported.
std::optional<RunModelDlg::Refusal> RunModelDlg::check() {
    Choices& c = remembered();
    c.thermal = ui_->thermalChk->isChecked();
    c.fluid = ui_->fluidChk->isChecked();
    c.fullFlow = ui_->fullFlowRb->isChecked();
    c.simplified = ui_->simplifiedRb->isChecked();
    c.approximateGradient = ui_->gradientChk->isChecked();
    c.mechanical = ui_->mechanicalChk->isChecked();
    const QString title = tr("Error - Unable to run simulation");
    if (!c.mechanical && !c.fluid && !c.thermal)
        return Refusal{title, tr("At least of of the option 'Mechanical', 'Fluid' or 'Thermal' must be selected")};
    if (c.simplified) {
        const QString refusal = simplifiedRegimeRefusal(model_);
        if (!refusal.isEmpty()) return Refusal{title, refusal};
    }
    return std::nullopt;
}

// One borehole with a non-empty list of injection rates is enough. A null model, or one without
// boreholes, has no schedule and gives the refusal text.
QString RunModelDlg::simplifiedRegimeRefusal(const ModelData* model) {
    const bool scheduled =
        model && std::any_of(model->boreholes.begin(), model->boreholes.end(),
                             [](const morvellattice::HfBorehole& b) { return !b.injectionRates.empty(); });
    return scheduled ? QString()
                     : tr("'Simplified toughness-dominated regime' requires injection schedule to be specified");
}

void RunModelDlg::accept() {
    // A refusal returns before QDialog::accept(), so the dialog stays open with the user's
    // entries, and neither the model nor the options are touched.
    if (const std::optional<Refusal> refusal = check()) {
        QMessageBox::warning(this, refusal->title, refusal->text, QMessageBox::Ok);
        return;
    }
    const double ftsf = ui_->ftsfDsb->value();
    if (model_) model_->fluidTimeStepFactor = ftsf;
    InputFormAccess::call(inputForm_, "onUpdateFluidTimeStepFactor", ftsf);
    if (options_) fill(*options_);
    QDialog::accept();
}

void RunModelDlg::fill(SimulationOptions& o) const {
    const Choices& c = remembered();
    // Times are handed on in seconds: in field units an entered 100 (minutes) becomes 6000,
    // otherwise 100 stays 100.
    const double minutes = fieldUnits_ ? 60.0 : 1.0;
    o.init = model_ && model_->calibrationMode;
    o.duration = c.time * minutes;
    o.mechanical = ui_->mechanicalChk->isChecked();
    o.elastic = ui_->elasticChk->isChecked();
    o.preventMicroCracking = c.preventMicroCracking;
    o.reduceMatrixStiffness = c.reduceMatrixStiffness;
    o.stiffnessValue = ui_->stiffnessFactorDsb->value();
    o.fluid = ui_->fluidChk->isChecked();
    o.thermal = ui_->thermalChk->isChecked();
    // Full flow takes precedence over simplified. Without fluid, fluidMode keeps the value the
    // caller's options came with.
    if (o.fluid) {
        if (c.fullFlow)
            o.fluidMode = 0;
        else if (c.simplified)
            o.fluidMode = 1;
    }
    o.approximatePressureGradient = ui_->gradientChk->isChecked();
    if (allPhysicsChecked()) {
        // a run with all three is mechanical and fluid only
        o.thermal = false;
        o.mechanicalEquilibriumTime = 0.0;
        o.fluidSteadyStateTime = 0.0;
        o.equilibriumFluidTimeStepFactor = 1.0;
    } else {
        o.equilibriumFrequency = ui_->frequencyDsb->value() * 86400.0;
        o.mechanicalEquilibriumTime = ui_->equilibriumTimeDsb->value() * minutes;
        o.fluidSteadyStateTime = ui_->steadyStateDsb->value() * minutes;
        o.equilibriumFluidTimeStepFactor = ui_->equilibrationFtsfDsb->value();
    }
    // Built after the branch above may have cleared o.thermal, so a run with all three physics is
    // labelled without T. Mechanical and fluid without the gradient option give "Cycling
    // (MF[explicit])..." at a factor of 1.0 and "[implicit]" at 1.5.
    QString status = QStringLiteral("Cycling (");
    if (o.mechanical) status += QLatin1Char('M');
    if (o.fluid) {
        const char* solver = ui_->gradientChk->isChecked() ? "[simplified]"
                             : ui_->ftsfDsb->value() > 1.0 ? "[implicit]"
                                                           : "[explicit]";
        status += QStringLiteral("F%1").arg(QLatin1String(solver));
    }
    if (o.thermal) status += QLatin1Char('T');
    status += QStringLiteral(")...");
    o.label = status;
}
