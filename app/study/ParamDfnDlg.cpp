/*
 * Edits one fracture network of the study. The constructor copies the record into the form, and
 * acceptEntries copies the form back once its single check has passed. In between, the description
 * combo box decides whether the joint properties can be typed: each change of it runs
 * enableJointProperties. The two copying blocks mirror each other, so a field added to one needs
 * its counterpart in the other.
 */
#include "ParamDfnDlg.h"
#include "ui_ParamDfnDlg.h"

#include "dialogs/JointConditions.h"

#include "study/ParamDfn.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

// The record must not be null, as it is read here and written by OK without a test. The unit flag
// is not kept, because only the captions set below depend on it.
ParamDfnDlg::ParamDfnDlg(morvellattice::ParamDfn* record, morvellattice::ModelData* model, const QString& projectPath,
                         bool fieldUnits, QWidget* parent)
    : QDialog(parent), record_(record), model_(model), projectPath_(projectPath),
      ui_(std::make_unique<Ui::ParamDfnDlgClass>()) {
    ui_->setupUi(this);
    connect(ui_->okBt, &QPushButton::clicked, this, &ParamDfnDlg::acceptEntries);
    connect(ui_->cancelBt, &QPushButton::clicked, this, &ParamDfnDlg::cancel);
    // currentIndexChanged is overloaded in Qt 5, so qOverload picks the int version. The slot may
    // already run while the constructor fills and sets the combo box; it needs only ui_, which is
    // set up by then.
    connect(ui_->descriptionCb, qOverload<int>(&QComboBox::currentIndexChanged), this, &ParamDfnDlg::applyDescription);
    connect(ui_->browseBt, &QPushButton::clicked, this, &ParamDfnDlg::chooseFile);
    // The list must be filled before the record's description is looked up in it.
    fillJointConditions(*ui_->descriptionCb, model_);

    const morvellattice::ParamDfn& r = *record_;
    ui_->fileNameEdt->setText(r.filename);
    // A description that is not in the list gives index -1, so nothing is selected.
    ui_->descriptionCb->setCurrentIndex(ui_->descriptionCb->findText(r.description));
    ui_->labelEdt->setText(r.label);
    // Elements 0, 1 and 2 are east, north and up; acceptEntries writes them back in the same
    // order.
    ui_->refEastDsb->setValue(r.translation[0]);
    ui_->refNorthDsb->setValue(r.translation[1]);
    ui_->refUpDsb->setValue(r.translation[2]);
    // Spin boxes round to their decimals and clamp to their range. As OK writes every box back, a
    // value the form cannot represent would change even if the user never touched it.
    ui_->apertureDsb->setValue(r.aperture);
    ui_->tensileStrengthDsb->setValue(r.tensileStrength);
    ui_->frictionDsb->setValue(r.friction);
    ui_->cohesionDsb->setValue(r.cohesion);
    ui_->dilationAngleDsb->setValue(r.dilationAngle);
    ui_->zeroDilationSlipDsb->setValue(r.zeroDilationSlip);
    ui_->normalStiffnessDsb->setValue(r.normalStiffness);
    ui_->shearStiffnessDsb->setValue(r.shearStiffness);
    ui_->normalStiffnessOverrideFileCbx->setChecked(r.overrideKn);
    ui_->shearStiffnessOverrideFileCbx->setChecked(r.overrideKs);
    ui_->apertureOverrideFileCbx->setChecked(r.overrideApert);
    ui_->jointImpermeableCkb->setChecked(r.impermeable);
    ui_->excludeFromSubLatticeCreationCkb->setChecked(r.excludeFromSubLatticeCreation);
    ui_->rotateDipDirectionDsb->setValue(r.rotation);
    // Needed although the combo box is connected: its signal comes only when the index changes, so
    // a record whose description is already current would otherwise leave the boxes in the form's
    // initial state.
    enableJointProperties();

    ui_->tensileStrengthLbl->setText(fieldUnits ? QStringLiteral("Tensile strength (psi)")
                                                : QStringLiteral("Tensile strength (MPa)"));
    ui_->cohesionLbl->setText(fieldUnits ? QStringLiteral("Cohesion (psi)") : QStringLiteral("Cohesion (MPa)"));
    ui_->zeroDilationSlipLbl->setText(fieldUnits ? QStringLiteral("Zero dilation slip (inch)")
                                                 : QStringLiteral("Zero dilation slip (mm)"));
    ui_->stiffnessGb->setTitle(fieldUnits ? QStringLiteral("Stiffness (psi/ft)") : QStringLiteral("Stiffness (GPa/m)"));
    ui_->apertureGb->setTitle(fieldUnits ? QStringLiteral("Aperture (fluid) (in)")
                                         : QStringLiteral("Aperture (fluid) (m)"));
}

bool ParamDfnDlg::userDefined() const { return ui_->descriptionCb->currentText() == userDefinedText(); }

void ParamDfnDlg::enableJointProperties() {
    // Disabling a box keeps its number, so switching to a joint condition and back to the
    // user-defined entry brings the typed values back.
    const bool typed = userDefined();
    for (QWidget* w : {static_cast<QWidget*>(ui_->tensileStrengthDsb), static_cast<QWidget*>(ui_->frictionDsb),
                       static_cast<QWidget*>(ui_->cohesionDsb), static_cast<QWidget*>(ui_->dilationAngleDsb),
                       static_cast<QWidget*>(ui_->zeroDilationSlipDsb)})
        w->setEnabled(typed);
}

void ParamDfnDlg::applyDescription(int) { enableJointProperties(); }

// absolutePath drops the file name, so a project at /data/site/run.dat starts the search in
// /data/site. Cancelling returns an empty string, and the name already entered stays.
void ParamDfnDlg::chooseFile() {
    const QString file = QFileDialog::getOpenFileName(
        this, QStringLiteral("Open File"), QFileInfo(projectPath_).absolutePath(), QStringLiteral("FRACMAN (*.fab)"));
    if (!file.isEmpty()) ui_->fileNameEdt->setText(file);
}

void ParamDfnDlg::acceptEntries() {
    // The limit is the box's own minimum: with a minimum of 0, an angle of 0 is refused and 0.5
    // passes. The message speaks of zero, so the form's minimum and this text have to stay in
    // step. With a joint condition the box is disabled and the user could not correct it, so it is
    // not checked.
    if (userDefined() && ui_->frictionDsb->value() <= ui_->frictionDsb->minimum()) {
        QMessageBox::warning(this, QStringLiteral("Invalid entry"),
                             QStringLiteral("Please enter a value greater that ZERO for 'Friction Angle'"),
                             QMessageBox::Ok);
        ui_->frictionDsb->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Writing starts only after the check, so a refused entry leaves the record untouched.
    morvellattice::ParamDfn& r = *record_;
    r.filename = ui_->fileNameEdt->text();
    r.translation = {ui_->refEastDsb->value(), ui_->refNorthDsb->value(), ui_->refUpDsb->value()};
    r.aperture = ui_->apertureDsb->value();
    r.label = ui_->labelEdt->text();
    r.description = ui_->descriptionCb->currentText();
    r.tensileStrength = ui_->tensileStrengthDsb->value();
    r.friction = ui_->frictionDsb->value();
    r.cohesion = ui_->cohesionDsb->value();
    r.dilationAngle = ui_->dilationAngleDsb->value();
    r.zeroDilationSlip = ui_->zeroDilationSlipDsb->value();
    r.normalStiffness = ui_->normalStiffnessDsb->value();
    r.shearStiffness = ui_->shearStiffnessDsb->value();
    r.impermeable = ui_->jointImpermeableCkb->isChecked();
    r.excludeFromSubLatticeCreation = ui_->excludeFromSubLatticeCreationCkb->isChecked();
    r.rotation = ui_->rotateDipDirectionDsb->value();
    r.overrideKn = ui_->normalStiffnessOverrideFileCbx->isChecked();
    r.overrideKs = ui_->shearStiffnessOverrideFileCbx->isChecked();
    r.overrideApert = ui_->apertureOverrideFileCbx->isChecked();
    accept();
}

void ParamDfnDlg::cancel() { reject(); }

// Defined here because deleting the Ui object needs its complete type.
ParamDfnDlg::~ParamDfnDlg() = default;
