/*
 * Fills a form with starting values and turns the user's entries into one checked set of options.
 * The constructor connects the signals, then seeds the widgets from options_, whose resolution it
 * first derives from the model. Accepting gathers the widgets into a separate set and copies it to
 * options_ only when its check returns no message, so a refused entry never reaches the caller.
 * Two slots keep the dependent inputs enabled or disabled as the domain count and the flat-joint
 * box change.
 */
#include "tunnels/AddPerfTunnelResolutionDlg.h"

#include "ui_AddPerfTunnelResolutionDlg.h"

#include "model/ModelData.h"

#include <QMessageBox>

AddPerfTunnelResolutionDlg::AddPerfTunnelResolutionDlg(const morvellattice::ModelData* model, bool fieldUnits,
                                                       QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::AddPerfTunnelResolutionDlg>()) {
    ui_->setupUi(this);
    connect(ui_->okButton, &QPushButton::clicked, this, &AddPerfTunnelResolutionDlg::acceptEntries);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &AddPerfTunnelResolutionDlg::cancel);
    connect(ui_->numberOfResolutionsSb, qOverload<int>(&QSpinBox::valueChanged), this,
            &AddPerfTunnelResolutionDlg::applyNumberOfResolutions);
    connect(ui_->flatJointChk, &QCheckBox::toggled, this, &AddPerfTunnelResolutionDlg::applyFlatJoint);
    // A null model starts the resolution at 0; a model resolution of 40 starts it at 20.
    options_.resolution = (model ? model->modelResolution : 0.0) * 0.5;
    ui_->resolutionDsb->setValue(options_.resolution);
    ui_->radiusFactorDsb->setValue(options_.radiusFactor);
    ui_->resolutionLbl->setText(fieldUnits ? tr("Resolution (ft)") : tr("Resolution (cm)"));
    ui_->numberOfResolutionsSb->setValue(options_.numberOfResolutions);
    ui_->outerRadiusFactorDsb->setValue(options_.outerRadiusFactor);
    ui_->resolutionFactorDsb->setValue(options_.resolutionFactor);
    ui_->flatJointChk->setChecked(options_.flatJoint);
    ui_->fjDiskRadiusMultiplierDsb->setValue(options_.diskRadiusMultiplier);
    ui_->fjNumberContactPointsSb->setValue(options_.numberOfContactPoints);
    // Qt emits valueChanged and toggled only on an actual change, so widgets already holding these
    // values would not run the slots; the direct calls set the enabled states in either case.
    applyNumberOfResolutions(ui_->numberOfResolutionsSb->value());
    applyFlatJoint(ui_->flatJointChk->isChecked());
}

AddPerfTunnelResolutionDlg::~AddPerfTunnelResolutionDlg() = default;

void AddPerfTunnelResolutionDlg::acceptEntries() {
    PerfTunnelResolutionOptions taken;
    taken.flatJoint = ui_->flatJointChk->isChecked();
    taken.diskRadiusMultiplier = ui_->fjDiskRadiusMultiplierDsb->value();
    taken.numberOfContactPoints = ui_->fjNumberContactPointsSb->value();
    taken.numberOfResolutions = ui_->numberOfResolutionsSb->value();
    taken.resolution = ui_->resolutionDsb->value();
    taken.radiusFactor = ui_->radiusFactorDsb->value();
    taken.outerRadiusFactor = ui_->outerRadiusFactorDsb->value();
    taken.resolutionFactor = ui_->resolutionFactorDsb->value();
    const QString refused = taken.check();
    if (!refused.isEmpty()) {
        // The dialog stays open with the entries intact. Focus follows the order of the tests in
        // check(): a positive radius factor means the outer one was refused.
        QMessageBox::warning(this, QStringLiteral("Error"), refused);
        (taken.radiusFactor > 0.0 ? ui_->outerRadiusFactorDsb : ui_->radiusFactorDsb)->setFocus();
        return;
    }
    options_ = taken;
    accept();
}

void AddPerfTunnelResolutionDlg::cancel() { reject(); }

// A disabled box keeps its value and acceptEntries still reads it; with one domain the outer
// factors are neither checked nor applied.
void AddPerfTunnelResolutionDlg::applyNumberOfResolutions(int count) {
    const bool nested = count >= 2;
    ui_->outerRadiusFactorLbl->setEnabled(nested);
    ui_->outerRadiusFactorDsb->setEnabled(nested);
    ui_->resolutionFactorLbl->setEnabled(nested);
    ui_->resolutionFactorDsb->setEnabled(nested);
}

void AddPerfTunnelResolutionDlg::applyFlatJoint(bool on) {
    ui_->fjDiskRadiusMultiplierDsb->setEnabled(on);
    ui_->fjNumberContactPointsSb->setEnabled(on);
}
